/*
 * Measures a timetable and its data: permitted slots, gaps between classes, shortfalls against the
 * condition codes, class time per group, teacher or room, and the weekly summary of preferences.
 * The condition checks for a position share incumplimiento and differ only in what they count as a
 * taken cell. Class time goes through horasClase, which is handed its source of class lines and of
 * connection times, so that a single owner and a whole table are summed by the same rules. Times
 * are in half-hours, and the functions read the global tables and the current week shape directly,
 * so NumDias, NumHoras and Bloques must be up to date before a call.
 */
#include "core/Medidas.h"

#include "core/Duraciones.h"
#include "core/Idioma.h"
#include "core/Textos.h"
#include "platform/MainWindowServices.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <numeric>
#include <span>
#include <string_view>
#include <vector>

namespace {

// A day has two slots per hour whether or not half-hour mode is on: 6 hours give 12.
int slotsDia()
{
    return 2 * NumHoras;
}



bool enRango(int v, int desde, int hasta)
{
    return v >= desde && v < hasta;
}

// The day a stretch or window code is measured on: TodosLosDias, 0..6 for
// one weekday, or NingunDia (a day count means nothing to these codes).
constexpr int TodosLosDias = -1;
constexpr int NingunDia = -2;

// A code whose day is neither '@' nor a weekday gives NingunDia, which the callers skip for pairs
// and stretches.
int diaMedido(const CodigoPref &c)
{
    if (c.Dia == '@')
        return TodosLosDias;
    const int d = c.diaSemana();
    return d >= 0 ? d : NingunDia;
}

// The measures of IncumplePref and IncumplePrefSesion over any notion of a
// taken cell: libreEnSemana(desde, hasta) tells whether no cell of the week's
// slots desde to hasta (excluded), all of one day, is taken.
template <class LibreEnSemana>
int incumplimiento(const char (&pref)[TamPref], int posicion, char nivel, LibreEnSemana libreEnSemana,
                   bool paresSiempre)
{
    // Splits the position into day and in-day slot: with 6 hours a day, 27 is day 2, slot 3.
    // Without a position both are -1, a day outside the week.
    const int n = NumCodigosPref(pref);
    const int diaPos = posicion >= 0 ? posicion / slotsDia() : -1;
    const int v = posicion >= 0 ? posicion % slotsDia() : -1;

    const auto libre = [&](int d, int desde, int hasta) {
        const int inicio = IndiceSlot(d, 0);
        return libreEnSemana(inicio + desde, inicio + hasta);
    };
    // A window or stretch on day d is used when a piece lies in it, or
    // would lie in it if placed at posicion.
    const auto usado = [&](int d, int desde, int hasta) {
        // This also covers the -1 of a pair measured on every day when there is no position: its
        // windows then count as unused.
        if (d < 0 || d >= NumDias)
            return false;
        return !libre(d, desde, hasta) || (d == diaPos && enRango(v, desde, hasta));
    };

    // The codes are tried in order and the first one not met decides the result; later ones are
    // not looked at. 0 means that none fell short.
    for (int i = 0; i < n; ++i) {
        const CodigoPref c = CodigoDePref(pref, i);
        const int dia = diaMedido(c);

        if (c.esCuentaDias()) {
            // nivel filters day counts alone; pairs and stretch codes are measured whatever it is.
            if (c.Tipo < nivel)
                continue;
            const int pedidos = c.Dia - '0';
            const int desde = c.desde();
            const int hasta = c.hasta();
            int dias = 0;
            // A day is free when its range is empty and the piece would not land in it. With 5
            // days, 3 asked, 2 already used and the position on a third, 2 remain and the
            // shortfall is 1.
            for (int d = 0; d < NumDias; ++d)
                if (libre(d, desde, hasta) && !(d == diaPos && enRango(v, desde, hasta)))
                    ++dias;
            if (dias < pedidos)
                return pedidos - dias;
        } else if (c.Tipo == 'I' && i + 1 < n && CodigoDePref(pref, i + 1).Tipo == 'i') {
            // Advancing i consumes the 'i' half, so that the loop does not meet it again. An 'I'
            // with no 'i' after it is passed over.
            const CodigoPref par = CodigoDePref(pref, ++i);
            if (dia == NingunDia)
                continue;
            // A pair for every day is judged on the day of the position, for both of its windows;
            // otherwise each half has its own weekday.
            const int d1 = dia == TodosLosDias ? diaPos : dia;
            const int d2 = dia == TodosLosDias ? diaPos : diaMedido(par);
            const bool enVentana = (d1 == diaPos && enRango(v, c.desde(), c.hasta()))
                                   || (d2 == diaPos && enRango(v, par.desde(), par.hasta()));
            // Without paresSiempre a pair matters only when the piece would land in one of its
            // windows, so a pair already broken elsewhere does not count against this position.
            if (!paresSiempre && !enVentana)
                continue;
            // One used window is allowed. Only when both are used does libres reach 0, and the
            // result is then 2.
            const int libres = 2 - usado(d1, c.desde(), c.hasta()) - usado(d2, par.desde(), par.hasta());
            if (libres < 1)
                return 2 - libres;
        } else if (c.Tipo == 'B') {
            // Stretches are counted on the day of the position only, so without a position this
            // code is never short.
            if (dia == NingunDia || (dia != TodosLosDias && dia != diaPos) || diaPos < 0 || diaPos >= NumDias)
                continue;
            int pedidos = c.Desde - '0';
            if (pedidos > Bloques.Num)
                pedidos = Bloques.Num - 1;
            int libres = Bloques.Num;
            for (int j = 0; j < Bloques.Num; ++j) {
                // A limit that is not set is -1: the start is raised to 0, and a stretch that ends
                // at -1 is empty and counts as free.
                const int desde = std::max(0, Bloques.Limite[j]);
                const int hasta = std::min(slotsDia(), Bloques.Limite[j + 1]);
                if (usado(diaPos, desde, hasta))
                    --libres;
            }
            if (libres < pedidos)
                return pedidos - libres;
        }
    }
    return 0;
}

// A slot is taken when either of the first two layers holds a piece; -1 marks an empty cell.
bool celdaOcupada(const Ocupacion &ocupacion, int slot)
{
    for (int capa = 0; capa < std::min(ocupacion.capas(), 2); ++capa)
        if (ocupacion.celda(capa, slot) != -1)
            return true;
    return false;
}

// Stretches of day d free of pieces; a day outside the week has all of them.
int bloquesLibres(const Ocupacion &ocupacion, int d)
{
    if (d >= NumDias)
        return Bloques.Num;
    int libres = 0;
    // Uses the same clamped limits as incumplimiento, but with no position to add: only pieces
    // already placed take a stretch.
    for (int j = 0; j < Bloques.Num; ++j) {
        bool libre = true;
        for (int s = std::max(0, Bloques.Limite[j]); s < std::min(slotsDia(), Bloques.Limite[j + 1]); ++s)
            libre = libre && !celdaOcupada(ocupacion, IndiceSlot(d, s));
        libres += libre;
    }
    return libres;
}

bool rangoOcupado(const Ocupacion &ocupacion, int d, int desde, int hasta)
{
    if (d < 0 || d >= NumDias)
        return false;
    for (int s = desde; s < hasta; ++s)
        if (celdaOcupada(ocupacion, IndiceSlot(d, s)))
            return true;
    return false;
}

// What a cell adds to the permitted count, by its byte: a permitted cell
// ('.', 'p') and a mark ('o', 'a', 'd') one, a room's capacity digit its
// number, anything else nothing.
constexpr std::array<std::uint8_t, 256> PermitidasEnCelda = [] {
    std::array<std::uint8_t, 256> cuenta{};
    for (const char c : {'.', 'p', 'o', 'a', 'd'})
        cuenta[std::uint8_t(c)] = 1;
    for (char c = '1'; c <= '9'; ++c)
        cuenta[std::uint8_t(c)] = std::uint8_t(c - '0');
    return cuenta;
}();

} // namespace

int ContarPermitidas(const char (&cuad)[TamCuad])
{
    // Most grids are mostly '.': eight such cells are compared at once.
    constexpr std::uint64_t OchoPuntos = 0x2E2E2E2E2E2E2E2Eu;
    const auto celdas = [&cuad](int desde, int hasta) {
        int cuenta = 0;
        for (int k = desde; k < hasta; ++k)
            cuenta += PermitidasEnCelda[std::uint8_t(cuad[k])];
        return cuenta;
    };
    const int semana = SlotsSemana();
    int permitidas = 0;
    int k = 0;
    // A week of 60 slots is read as seven groups of eight and a tail of four, which the last line
    // counts cell by cell.
    for (; k + 8 <= semana; k += 8) {
        std::uint64_t ocho;
        // memcpy reads the eight chars without needing them aligned. As the bytes of OchoPuntos
        // are all alike, byte order does not matter.
        std::memcpy(&ocho, cuad + k, sizeof ocho);
        permitidas += ocho == OchoPuntos ? 8 : celdas(k, k + 8);
    }
    return permitidas + celdas(k, semana);
}

int ContarPermitidas(const char (&cuad)[TamCuad], const char (&pref)[TamPref])
{
    // The conditions are merged into a copy, because the caller's grid must stay as it is. Cells
    // past the week are set to '.' so that none is left uninitialized.
    char copia[TamCuad];
    std::fill(std::begin(copia), std::end(copia), '.');
    std::copy_n(cuad, SlotsSemana(), copia);
    FundirPref(copia, pref, 0);
    int permitidas = ContarPermitidas(copia);

    // A day count keeps its range free on that many days; where the range
    // is forbidden anyway the day costs nothing more.
    const int n = NumCodigosPref(pref);
    for (int i = 0; i < n; ++i) {
        const CodigoPref c = CodigoDePref(pref, i);
        if (!c.esCuentaDias())
            continue;
        // The day count takes its range's length on the days asked, at most the days of the week:
        // 2 days of a 4-slot range take 8. If 3 cells of that range are already forbidden
        // somewhere in the week, they were not counted as permitted and are given back, so 5 are
        // subtracted.
        const int quitadas = std::max(0, c.hasta() - c.desde()) * std::min(c.Dia - '0', int(NumDias));
        int devueltas = 0;
        for (int d = 0; d < NumDias; ++d)
            for (int s = c.desde(); s < c.hasta(); ++s) {
                const char celda = copia[IndiceSlot(d, s)];
                // Stopping at quitadas keeps a day count from ever raising the total.
                if ((celda == 'x' || celda == 'z') && devueltas < quitadas)
                    ++devueltas;
            }
        permitidas -= quitadas - devueltas;
    }
    return permitidas;
}

Huecos ContarHuecos(const Entidad &entidad, const Ocupacion &ocupacion)
{
    Huecos r;
    // An entity without layers has no classes placed, so the result stays as it was built.
    if (ocupacion.capas() == 0)
        return r;
    const MedidorHuecos medidor;
    char conCondiciones[TamCuad];
    // The marks are worked out once for the whole week. marcas may point into conCondiciones,
    // which therefore has to outlive the loop.
    const char *marcas = MedidorHuecos::marcas(entidad, conCondiciones);
    for (int d = 0; d < NumDias; ++d)
        r += medidor.dia(marcas, MedidorHuecos::tomadasDia(ocupacion, d), d);
    return r;
}

MedidorHuecos::MedidorHuecos()
{
    const int n = slotsDia();
    // Marking the cuts by slot sorts them and merges equal ones. With 6 hours and cuts 4, 2 and 4,
    // the limits are 0, 4, 8 and 12: three stretches. The limits are fixed here, so a medidor must
    // be built after NumHoras and Cortes have their values.
    std::array<bool, 2 * MaxHoras + 1> corte{};
    for (const std::int32_t h : Cortes)
        if (h > 0 && 2 * h < n)
            corte[std::size_t(2 * h)] = true;
    m_limite[0] = 0;
    for (int s = 1; s < n; ++s)
        if (corte[std::size_t(s)])
            m_limite[std::size_t(++m_tramos)] = s;
    m_limite[std::size_t(++m_tramos)] = n;
}

// The result is either the entity's own grid or the caller's buffer, so it is valid only while
// both live. The buffer is left unwritten when there are no conditions.
const char *MedidorHuecos::marcas(const Entidad &entidad, char (&conCondiciones)[TamCuad])
{
    // Most entities have no conditions, and their grid is read as it is.
    if (NumCodigosPref(entidad.Pref) == 0)
        return entidad.Cuad;
    std::fill(std::begin(conCondiciones), std::end(conCondiciones), '.');
    std::copy_n(entidad.Cuad, SlotsSemana(), conCondiciones);
    AplicarPref(conCondiciones, entidad.Pref, true);
    return conCondiciones;
}

std::uint64_t MedidorHuecos::tomadasDia(const Ocupacion &ocupacion, int d)
{
    // Bit 0 of the result stands for the first slot of day d, which is how dia reads it.
    return ocupacion.capas() == 0 ? 0 : ocupacion.tomadasEntre(1, IndiceSlot(d, 0), slotsDia());
}

Huecos MedidorHuecos::dia(const char *marcas, std::uint64_t clasesDia, int d) const
{
    static_assert(2 * MaxHoras < 64, "a day's cells fit in one bit word");
    Huecos r;
    // Each stretch is read from the day's bits: its classes, its first and
    // last, and the marks under its taken cells only.
    for (int j = 0; j < m_tramos && clasesDia != 0; ++j) {
        const int inicio = m_limite[std::size_t(j)];
        const int largo = m_limite[std::size_t(j) + 1] - inicio;
        // Moves the stretch's first slot to bit 0 and masks off what follows its last. The mask is
        // well defined because a stretch is shorter than 64 slots.
        std::uint64_t tomadas = (clasesDia >> inicio) & ((std::uint64_t(1) << largo) - 1);
        if (tomadas == 0)
            continue;
        const int desde = IndiceSlot(d, inicio);
        // Counting zeros gives the first and last class only because the empty word was skipped
        // above.
        const int primera = std::countr_zero(tomadas);
        const int ultima = 63 - std::countl_zero(tomadas);
        int clases = 0;
        // Each turn clears the lowest bit set, so only taken cells are visited.
        for (; tomadas != 0; tomadas &= tomadas - 1) {
            const char marca = marcas[desde + std::countr_zero(tomadas)];
            ++clases;
            // The comparisons rely on character order: 'x' and 'z' count in both totals, 'p' only
            // in the second, and '.', digits, 'a', 'd' and 'o' in neither.
            r.EnProhibidas += marca > 'w';
            r.EnNoPreferidas += marca > 'o';
        }
        // Gaps are the empty slots between the first and last class of one stretch. Classes at
        // slots 1, 2 and 5 span 5 slots and leave 2 gaps; an empty slot on either side of a cut,
        // with no class beyond it in its own stretch, is no gap.
        r.Huecos += ultima - primera + 1 - clases;
    }
    return r;
}

int CapacidadAula(const char (&cuad)[TamCuad], int desde, int cuantas)
{
    // The search asks this for every room it weighs, so each mark's limit
    // is looked up rather than worked out: 'z' closes the slot, a digit
    // 1-8 is its number of classes, a mark of a slot in use or barred
    // allows one, anything else limits nothing.
    static constexpr std::array<std::int8_t, 256> limite = [] {
        std::array<std::int8_t, 256> t{};
        t.fill(9);
        for (char c = '1'; c <= '8'; ++c)
            t[std::uint8_t(c)] = std::int8_t(c - '0');
        // A string_view leaves out the terminator; looping over the bare literal would also give
        // the zero byte a limit of 1.
        for (const char c : std::string_view(".pxado"))
            t[std::uint8_t(c)] = 1;
        t[std::uint8_t('z')] = 0;
        return t;
    }();
    // The tightest slot decides: '3' and '5' give 3, and a '.' among them gives 1. 9 stands for no
    // limit and is also the answer for an empty range; slots outside the grid are ignored.
    int capacidad = 9;
    for (int k = std::max(0, desde); k < std::min(TamCuad, desde + cuantas); ++k)
        capacidad = std::min<int>(capacidad, limite[std::uint8_t(cuad[k])]);
    return capacidad;
}

int IncumplePref(const Ocupacion &ocupacion, const char (&pref)[TamPref], int posicion, char nivel)
{
    // The taken cells of the two layers that celdaOcupada reads, a word at
    // a time: a range is free when its bits are clear.
    const Ocupacion::BitsCapa tomadas = ocupacion.tomadasEnCapas(2);
    const auto libreEnSemana = [&](int desde, int hasta) {
        // A range may cross words: 60 to 70 is read as bits 60 to 63 of the first word and then
        // bits 0 to 5 of the second.
        for (int x = desde; x < hasta;) {
            const std::size_t palabra = std::size_t(x / 64);
            const int fin = std::min(hasta, int(palabra + 1) * 64);
            const std::uint64_t bits = tomadas[palabra] >> (x % 64);
            const int cuantos = fin - x;
            // A full word is tested without the mask, because shifting a 64-bit value by 64 is
            // undefined.
            if ((cuantos == 64 ? bits : bits & ((std::uint64_t(1) << cuantos) - 1)) != 0)
                return false;
            x = fin;
        }
        return true;
    };
    return incumplimiento(pref, posicion, nivel, libreEnSemana, false);
}

int IncumplePrefSesion(const Sesion &sesion, const char (&pref)[TamPref], int posicion, char nivel)
{
    const auto rejilla = [](const std::vector<Ocupacion> &rejillas, std::int32_t i) -> const Ocupacion * {
        return IndiceValido(i) && std::size_t(i) < rejillas.size() ? &rejillas[std::size_t(i)] : nullptr;
    };
    // The session is measured on the first grid there is, in the order group, teacher, room; with
    // none of them nothing can be short.
    const Ocupacion *ocupacion = rejilla(OcupacionGrupos, GrupoEfectivo(sesion));
    if (!ocupacion)
        ocupacion = rejilla(OcupacionProfes, ProfEfectivo(sesion));
    if (!ocupacion)
        ocupacion = rejilla(OcupacionAulas, AulaEfectiva(sesion));
    if (!ocupacion)
        return 0;

    // Only the session's own class line takes a cell: the conditions are
    // the class line's, not its group's.
    const auto propia = [&](int slot) {
        for (int capa = 0; capa < std::min(ocupacion->capas(), 2); ++capa) {
            const Sesion *otra = ObtenerSesion(ocupacion->celda(capa, slot));
            if (otra && otra->Asig == sesion.Asig)
                return true;
        }
        return false;
    };
    const auto libreEnSemana = [&](int desde, int hasta) {
        for (int slot = desde; slot < hasta; ++slot)
            if (propia(slot))
                return false;
        return true;
    };
    // The last argument has pairs measured even when the position lies in neither window, unlike
    // in IncumplePref.
    return incumplimiento(pref, posicion, nivel, libreEnSemana, true);
}

int IncumplePrefTotal(const Ocupacion &ocupacion, const char (&pref)[TamPref])
{
    // Adds up the whole week as it stands, with no position to try. The terms of day counts and
    // stretches are signed: 3 days asked and 4 free add -1, which offsets another code, and only
    // the final sum is held at 0.
    int total = 0;
    const int n = NumCodigosPref(pref);
    for (int i = 0; i < n; ++i) {
        const CodigoPref c = CodigoDePref(pref, i);
        const int dia = diaMedido(c);
        if (c.esCuentaDias()) {
            int libres = 0;
            for (int d = 0; d < NumDias; ++d)
                libres += !rangoOcupado(ocupacion, d, c.desde(), c.hasta());
            total += (c.Dia - '0') - libres;
        } else if (c.Tipo == 'I' && i + 1 < n && CodigoDePref(pref, i + 1).Tipo == 'i') {
            const CodigoPref par = CodigoDePref(pref, ++i);
            if (dia == NingunDia)
                continue;
            // Here each used window of a pair adds 1, even when its partner is free, whereas
            // incumplimiento reports a pair only once both are used.
            if (dia == TodosLosDias) {
                for (int d = 0; d < NumDias; ++d)
                    total += rangoOcupado(ocupacion, d, c.desde(), c.hasta())
                             + rangoOcupado(ocupacion, d, par.desde(), par.hasta());
            } else {
                total += rangoOcupado(ocupacion, dia, c.desde(), c.hasta())
                         + rangoOcupado(ocupacion, diaMedido(par), par.desde(), par.hasta());
            }
        } else if (c.Tipo == 'B' && dia != NingunDia) {
            int pedidos = c.Desde - '0';
            if (pedidos > Bloques.Num)
                pedidos = Bloques.Num - 1;
            for (int d = 0; d < MaxDias; ++d)
                if (dia == TodosLosDias || d == dia)
                    total += pedidos - bloquesLibres(ocupacion, d);
        }
    }
    return std::max(0, total);
}

void SumarCuadPorHora(const char (&cuad)[TamCuad], ResumenSemana &resumen)
{
    for (int d = 0; d < NumDias; ++d)
        for (int h = 0; h < NumHoras; ++h) {
            // Each hour has four counters: permitted and forbidden for its first half, then the
            // same for its second. Values are added to what is there, so the caller clears resumen
            // first. Room capacity digits count in neither.
            ResumenHora &hora = resumen[std::size_t(d * NumHoras + h)];
            for (int mitad = 0; mitad < 2; ++mitad) {
                const char c = cuad[IndiceSlot(d, 2 * h + mitad)];
                if (c == '.' || c == 'a' || c == 'd' || c == 'o' || c == 'p')
                    ++hora[std::size_t(2 * mitad)];
                else if (c == 'x' || c == 'z')
                    ++hora[std::size_t(2 * mitad + 1)];
            }
        }
}

void CuadResumenAsig(int i, QByteArrayView grup, QByteArrayView prof, QByteArrayView aula,
                     char (&grid)[TamCuad], std::span<std::uint8_t> marcas)
{
    // Only the cells of the current week are set; the rest of grid keeps what it held.
    std::fill_n(grid, SlotsSemana(), '.');
    const Asig *a = ObtenerAsig(i);
    if (!a)
        return;
    const Entidad *entidades[] = {EntidadValida(Profes, a->Prof), EntidadValida(Grupos, a->Grupo),
                                  EntidadValida(Aulas, a->Aula)};
    const auto marcar = [&](int k) {
        // Lines beyond the caller's span are left unmarked, so a short or empty span is accepted.
        if (k >= 0 && std::size_t(k) < marcas.size())
            marcas[std::size_t(k)] = 1;
    };
    const auto fundirEntidades = [&] {
        for (const Entidad *e : entidades)
            if (e)
                FundirCuad(grid, e->Cuad, 0);
    };

    // A line outside an ordinary connection stands alone: its entities' grids and its own
    // conditions make the result, and only that line is marked.
    if (!EnConexionOrdinaria(*a)) {
        fundirEntidades();
        FundirPref(grid, a->Pref, 0);
        marcar(i);
        return;
    }
    const auto coincide = [](const Entidad *e, QByteArrayView patron) {
        // An entity the line does not have fits whatever pattern was asked for.
        return !e || CoincideComodin(patron, TextoCampo(e->ABREV), false);
    };
    // The class lines of the connection share its time; one whose line i
    // was selected need not be summed again.
    const bool cubre = coincide(entidades[0], prof) && coincide(entidades[1], grup) && coincide(entidades[2], aula);
    for (int j = 0; j < NAsigs; ++j) {
        const Asig *otra = ObtenerAsig(j);
        if (!otra || otra->ID >= Ninguno || otra->NCON != a->NCON)
            continue;
        fundirEntidades();
        FundirPref(grid, otra->Pref, 0);
        // Lines are marked as done only when the entities of line i fit the patterns; otherwise
        // ResumenPreferencias still comes to them by itself.
        if (cubre)
            marcar(j);
    }
}

void ResumenPreferencias(QByteArrayView asig, QByteArrayView grup, QByteArrayView prof,
                         QByteArrayView aula, int tipo, ResumenSemana &resumen)
{
    char texto[TamTextoIdioma];
    const BusyStatus trabajando(TextoIdioma("STrabajando", " - Trabajando . . .", texto));

    // Cleared before tipo is looked at, so a tipo outside 0 to 3 gives a summary of zeros.
    for (ResumenHora &hora : resumen)
        hora.fill(0);

    const auto coincide = [](QByteArrayView patron, const auto &campo) {
        return CoincideComodin(patron, TextoCampo(campo), false) != 0;
    };
    if (tipo == 0) {
        // CuadResumenAsig marks here the lines whose connection has been summed, and the loop
        // skips them, so that shared time is not added once per line.
        std::vector<std::uint8_t> marcas(MaxAsigs, 0);
        char grid[TamCuad];
        for (int i = 0; i < NAsigs; ++i) {
            const Asig *a = ObtenerAsig(i);
            if (!a || a->ID >= Ninguno || marcas[std::size_t(i)])
                continue;
            if (!coincide(asig, a->ASIG) || !coincide(prof, a->PROF) || !coincide(grup, a->GRUP))
                continue;
            // A line may name several rooms, and one that fits the pattern is enough.
            if (std::none_of(std::begin(a->AULA), std::end(a->AULA), [&](const auto &c) { return coincide(aula, c); }))
                continue;
            CuadResumenAsig(i, grup, prof, aula, grid, marcas);
            SumarCuadPorHora(grid, resumen);
        }
    } else if (tipo >= 1 && tipo <= 3) {
        const std::vector<Entidad> &tabla = tipo == 1 ? Grupos : tipo == 2 ? Profes : Aulas;
        const int cuenta = tipo == 1 ? NGrupos : tipo == 2 ? NProfes : NAulas;
        const QByteArrayView patron = tipo == 1 ? grup : tipo == 2 ? prof : aula;
        for (int k = 0; k < std::min(cuenta, int(tabla.size())); ++k) {
            const Entidad &e = tabla[std::size_t(k)];
            if (e.ID < Ninguno && coincide(patron, e.ABREV))
                SumarCuadPorHora(e.Cuad, resumen);
        }
    }
}

namespace {

// Every class line in order, for a sum of one owner when the lines are not
// grouped by owner (LineasPorTitular).
struct TodasLasLineas
{
    // Offers the indexing and size of the span that LineasPorTitular::de returns, so the sums
    // below take either one.
    int operator[](int i) const { return i; }
    int size() const { return NAsigs; }
};

// The half-hours the pieces of the entity whose index field (picked by campo)
// is indice take in connection conex's block: per column its longest piece
// there, summed over the columns.
template <class Campo>
int tiempoEnConexion(int conex, Campo campo, std::int32_t indice)
{
    const Conex &cabecera = Conexiones[std::size_t(conex)];
    // The cells ObtenerCeldaConex gives, with the grid looked up once:
    // an owner's lines can take it through a whole connection's grid.
    const std::span<const CeldaConex> rejilla =
        std::size_t(conex) < RejillasConex.size() ? std::span<const CeldaConex>(RejillasConex[std::size_t(conex)])
                                                  : std::span<const CeldaConex>();
    // Pieces of one column overlap, so only the longest counts. Lengths 3 and 2 in one column and
    // 4 in the next give 3 + 4 = 7.
    int medias = 0;
    for (int col = 0; col < cabecera.Columnas; ++col) {
        int larga = 0;
        for (int fila = 0; fila < cabecera.Filas; ++fila) {
            // The grid is stored row by row. A cell beyond its end is treated as empty, as is one
            // whose Unidad is 255.
            const std::size_t i = std::size_t(fila) * std::size_t(cabecera.Columnas) + std::size_t(col);
            const CeldaConex *celda = i < rejilla.size() ? &rejilla[i] : nullptr;
            const Asig *suya = celda ? ObtenerAsig(celda->Asig) : nullptr;
            if (suya && campo(*suya) == indice && celda->Unidad != 255)
                larga = std::max(larga, int(celda->Unidad));
        }
        medias += larga;
    }
    return medias;
}

// tiempoEnConexion asked of a single entity, one grid walk each time.
template <class Campo>
struct CadaConexion
{
    Campo campo;
    int de(int conex, std::int32_t indice) const { return tiempoEnConexion(conex, campo, indice); }
};

// tiempoEnConexion of every entity below cuenta: each connection's grid is
// walked once, when first asked, for all of them.
class ConexionesPorTitular
{
public:
    // campo picks the owner and must be the one horasClase is called with. The answers are kept
    // for the object's life, so the connections and class lines must not change meanwhile.
    ConexionesPorTitular(int cuenta, std::int32_t (*campo)(const Asig &))
        : m_campo(campo)
        , m_larga(std::size_t(cuenta), -1)
        , m_suma(std::size_t(cuenta), 0)
        , m_medidas(Conexiones.size())
        , m_medida(Conexiones.size(), false)
    {
    }

    int de(int conex, std::int32_t indice)
    {
        // conex indexes the tables unchecked; horasClase tests it against Conexiones.size() before
        // it asks.
        if (!m_medida[std::size_t(conex)])
            medir(conex);
        const std::vector<Tiempo> &tiempos = m_medidas[std::size_t(conex)];
        const auto t = std::lower_bound(tiempos.begin(), tiempos.end(), indice,
                                        [](const Tiempo &x, std::int32_t i) { return x.titular < i; });
        return t != tiempos.end() && t->titular == indice ? t->medias : 0;
    }

private:
    struct Tiempo
    {
        std::int32_t titular;
        int medias;
    };

    // Entities absent from the list take nothing of the connection.
    void medir(int conex)
    {
        const Conex &cabecera = Conexiones[std::size_t(conex)];
        const std::span<const CeldaConex> rejilla =
            std::size_t(conex) < RejillasConex.size() ? std::span<const CeldaConex>(RejillasConex[std::size_t(conex)])
                                                      : std::span<const CeldaConex>();
        // m_larga and m_suma serve for each connection in turn. They must be back at -1 and 0 when
        // medir ends, and only the entries touched are reset, which spares a pass over every
        // owner.
        const int cuenta = int(m_larga.size());
        std::vector<std::int32_t> enColumna;
        std::vector<std::int32_t> titulares;
        for (int col = 0; col < cabecera.Columnas; ++col) {
            for (int fila = 0; fila < cabecera.Filas; ++fila) {
                const std::size_t i = std::size_t(fila) * std::size_t(cabecera.Columnas) + std::size_t(col);
                if (i >= rejilla.size())
                    continue;
                const CeldaConex &celda = rejilla[i];
                const Asig *suya = ObtenerAsig(celda.Asig);
                if (!suya || celda.Unidad == 255)
                    continue;
                const std::int32_t t = m_campo(*suya);
                if (t < 0 || t >= cuenta)
                    continue;
                int &larga = m_larga[std::size_t(t)];
                // -1 means not yet seen in this column, so an owner enters the list once per
                // column even if its first piece has length 0.
                if (larga < 0)
                    enColumna.push_back(t);
                larga = std::max(larga, int(celda.Unidad));
            }
            for (const std::int32_t t : enColumna) {
                int &suma = m_suma[std::size_t(t)];
                // A sum once above 0 stays so: each entity is listed once.
                if (suma == 0 && m_larga[std::size_t(t)] > 0)
                    titulares.push_back(t);
                suma += m_larga[std::size_t(t)];
                m_larga[std::size_t(t)] = -1;
            }
            enColumna.clear();
        }
        // de finds an owner by binary search, which needs this order.
        std::sort(titulares.begin(), titulares.end());
        std::vector<Tiempo> &tiempos = m_medidas[std::size_t(conex)];
        tiempos.reserve(titulares.size());
        for (const std::int32_t t : titulares) {
            tiempos.push_back({t, m_suma[std::size_t(t)]});
            m_suma[std::size_t(t)] = 0;
        }
        m_medida[std::size_t(conex)] = true;
    }

    std::int32_t (*m_campo)(const Asig &);
    std::vector<int> m_larga; // this column's longest piece, -1 for none yet
    std::vector<int> m_suma;  // over the columns walked so far
    std::vector<std::vector<Tiempo>> m_medidas;
    std::vector<bool> m_medida;
};

// Class time of the entity whose index field of its class lines (picked by
// campo) is indice, taken from lineas (in line order, holding at least every
// line of the entity in use), with each connection's share from conexiones.
template <class Campo, class Lineas, class PorConexion>
int horasClase(std::int32_t indice, Campo campo, const Lineas &lineas, PorConexion &conexiones)
{
    int medias = 0;
    if (!IndiceValido(indice))
        return medias;
    std::bitset<MaxConexiones> vistas;
    for (int k = 0; k < int(lineas.size()); ++k) {
        const Asig *a = ObtenerAsig(lineas[k]);
        if (!a || a->ID >= Ninguno || campo(*a) != indice)
            continue;
        // A valid flexible connection takes precedence over the ordinary one; 0 means the line is
        // in neither, and its time is then simply its NHORAS.
        const int conex = (a->NCONFLEX >= 1 && a->NCONFLEX < MaxConexiones) ? a->NCONFLEX
                          : EnConexionOrdinaria(*a)                         ? a->NCON
                                                                            : 0;
        if (conex == 0) {
            medias += DuracionEnMedias(TextoCampo(a->NHORAS));
            continue;
        }
        // Sessions taught outside the connection's block.
        medias += std::max(0, SumaSesiones(TextoCampo(a->SESI)) - SumaSesiones(TextoCampo(a->SESICON)));
        if (vistas.test(std::size_t(conex)) || std::size_t(conex) >= Conexiones.size())
            continue;
        // The block is added once per connection, however many of the owner's lines lie in it; de
        // already takes them all into account.
        vistas.set(std::size_t(conex));
        medias += conexiones.de(conex, indice);
    }
    return medias;
}

bool mismoTexto(std::string_view campo, QByteArrayView texto)
{
    // The comparison is exact, byte for byte: no wildcards and no folding of case.
    return QByteArrayView(campo) == texto;
}

} // namespace

namespace {

std::int32_t grupoDe(const Asig &a)
{
    return a.Grupo;
}

std::int32_t profDe(const Asig &a)
{
    return a.Prof;
}

std::int32_t aulaDe(const Asig &a)
{
    return a.Aula;
}

// The class lines in use of each of the first cuenta owners, in line order:
// one pass over the lines instead of one per owner.
class LineasPorTitular
{
public:
    LineasPorTitular(int cuenta, std::int32_t (*campo)(const Asig &))
        : m_inicio(std::size_t(cuenta) + 1, 0)
    {
        const auto titular = [&](int i) {
            const Asig *a = ObtenerAsig(i);
            // Unused lines and owners outside 0 to cuenta - 1 give Ninguno and go into no list.
            return a && a->ID < Ninguno && campo(*a) >= 0 && campo(*a) < cuenta ? campo(*a) : Ninguno;
        };
        // Each line's owner, worked out once for both passes.
        std::vector<int> titulares(std::size_t(std::max(NAsigs, 0)));
        // A counting sort: the lines of owner t are counted one place up, so that the running sum
        // leaves their start at t. Lines owned by 1, 0, 1 and nobody, with two owners, give starts
        // 0, 1, 3 and the list 1, 0, 2.
        for (int i = 0; i < NAsigs; ++i)
            if (const int t = titulares[std::size_t(i)] = titular(i); t != Ninguno)
                ++m_inicio[std::size_t(t) + 1];
        std::partial_sum(m_inicio.begin(), m_inicio.end(), m_inicio.begin());
        m_lineas.resize(std::size_t(m_inicio.back()));
        // The writing places advance in a copy, because m_inicio must keep the starts for de.
        std::vector<int> siguiente(m_inicio.begin(), m_inicio.end() - 1);
        for (int i = 0; i < NAsigs; ++i)
            if (const int t = titulares[std::size_t(i)]; t != Ninguno)
                m_lineas[std::size_t(siguiente[std::size_t(t)]++)] = i;
    }

    std::span<const int> de(int titular) const
    {
        // titular must be below the cuenta of the constructor; the extra last entry of m_inicio
        // closes the last owner's list.
        const int desde = m_inicio[std::size_t(titular)];
        const int hasta = m_inicio[std::size_t(titular) + 1];
        return std::span(m_lineas).subspan(std::size_t(desde), std::size_t(hasta - desde));
    }

private:
    std::vector<int> m_inicio;
    std::vector<int> m_lineas;
};

// Classes teacher t takes among those whose teacher is still "*".
int horasRepartidas(int t)
{
    int medias = 0;
    const Entidad *prof = EntidadValida(Profes, t);
    if (!prof)
        return medias;
    for (int f = 0; f < std::min(NAsigProfs, int(AsigProfs.size())); ++f) {
        const AsigProf &fila = AsigProfs[std::size_t(f)];
        if (fila.ID >= Ninguno)
            continue;
        // Each place that names the teacher adds the class's length times its NGR: a 3-hour class
        // with NGR 2 adds 12 half-hours. A teacher named in two places of a row gets both.
        for (int k = 0; k < 10; ++k)
            if (mismoTexto(TextoCampo(fila.PR[k]), TextoCampo(prof->ABREV)))
                medias += int(DuracionAsigNivelCurso(TextoCampo(fila.ASIG), TextoCampo(fila.NIVEL),
                                                     TextoCampo(fila.CURSO))
                              * fila.NGR[k]);
    }
    return medias;
}

} // namespace

namespace {

// Suits a single question: it passes over all the class lines and walks a connection's grid anew.
// HorasClaseDeTodas shares that work when a whole table is wanted.
int horasClaseDeUna(std::int32_t indice, std::int32_t (*campo)(const Asig &))
{
    CadaConexion<std::int32_t (*)(const Asig &)> conexiones{campo};
    return horasClase(indice, campo, TodasLasLineas{}, conexiones);
}

} // namespace

int HorasClaseGrupo(int g)
{
    return horasClaseDeUna(g, grupoDe);
}

int HorasClaseAula(int a)
{
    return horasClaseDeUna(a, aulaDe);
}

int HorasClaseProf(int t)
{
    // Lines with teacher "*" do not carry this teacher's index, so the share given through
    // AsigProfs is added apart.
    return horasClaseDeUna(t, profDe) + horasRepartidas(t);
}

// Gives per index what HorasClase gives for one, with the lines grouped once and each connection
// measured at most once. A negative cuenta gives an empty list, and an unknown tipo zeros.
std::vector<std::int32_t> HorasClaseDeTodas(int tipo, int cuenta)
{
    std::vector<std::int32_t> horas(std::size_t(std::max(cuenta, 0)), 0);
    if (tipo < 1 || tipo > 3)
        return horas;
    const auto campo = tipo == 1 ? grupoDe : tipo == 2 ? profDe : aulaDe;
    const LineasPorTitular lineas(int(horas.size()), campo);
    ConexionesPorTitular conexiones(int(horas.size()), campo);
    for (int i = 0; i < int(horas.size()); ++i)
        horas[std::size_t(i)] =
            horasClase(i, campo, lineas.de(i), conexiones) + (tipo == 2 ? horasRepartidas(i) : 0);
    return horas;
}

int HorasClase(int tipo, int indice)
{
    switch (tipo) {
    case 1:
        return HorasClaseGrupo(indice);
    case 2:
        return HorasClaseProf(indice);
    case 3:
        return HorasClaseAula(indice);
    default:
        return 0;
    }
}

double DuracionAsigNivelCurso(QByteArrayView asig, QByteArrayView nivel, QByteArrayView curso)
{
    // The first group of that level and course with a line of the subject whose teacher is "*"
    // decides the length. A group without such a line is passed over for the next, and 0 means
    // that none had one.
    for (int g = 0; g < std::min(NGrupos, int(Grupos.size())); ++g) {
        const Entidad &grupo = Grupos[std::size_t(g)];
        if (grupo.ID >= Ninguno || !mismoTexto(TextoCampo(grupo.DatosGrupo.NIVEL), nivel)
            || !mismoTexto(TextoCampo(grupo.DatosGrupo.CURSO), curso))
            continue;
        for (int i = 0; i < NAsigs; ++i) {
            const Asig *a = ObtenerAsig(i);
            if (a && a->ID < Ninguno && a->Grupo == g && mismoTexto(TextoCampo(a->ASIG), asig)
                && mismoTexto(TextoCampo(a->PROF), "*"))
                return DuracionEnMedias(TextoCampo(a->NHORAS));
        }
    }
    return 0;
}

namespace {

// PonderarHorasGrupo from lineas (in line order, holding at least every line
// of the group in use).
template <class Lineas>
int ponderarHorasGrupo(int g, int divisor, const Lineas &lineas)
{
    // The result is the weighted sum divided by divisor, rounded down, plus 1. A weight of 3 on
    // "2" gives 12 and a weight of 1 on "1\xBD" gives 3; with divisor 4, 15 / 4 + 1 is 4. A
    // divisor of 0 or less gives 1, which also avoids the division by zero.
    if (divisor <= 0)
        return 1;
    int suma = 0;
    std::bitset<MaxConexiones> vistas;
    for (int k = 0; k < int(lineas.size()); ++k) {
        const Asig *a = ObtenerAsig(lineas[k]);
        if (!a || a->ID >= Ninguno || a->Grupo != g || a->NomAsg < 0 || a->NomAsg >= NNomAsgs
            || std::size_t(a->NomAsg) >= NomAsgs.size())
            continue;
        // Lines of one ordinary connection count once, through the first that passes the tests
        // above. The connection is marked only after them, so a line without a valid NomAsg does
        // not use up its turn.
        if (EnConexionOrdinaria(*a)) {
            if (vistas.test(std::size_t(a->NCON)))
                continue;
            vistas.set(std::size_t(a->NCON));
        }
        suma += NomAsgs[std::size_t(a->NomAsg)].POND * DuracionEnMedias(TextoCampo(a->NHORAS));
    }
    return suma / divisor + 1;
}

} // namespace

int PonderarHorasGrupo(int g, int divisor)
{
    return ponderarHorasGrupo(g, divisor, TodasLasLineas{});
}

std::vector<int> PonderarHorasGrupos(std::span<const std::int32_t> divisores)
{
    // Each group's place in divisores is its index. Grouping drops only lines that
    // ponderarHorasGrupo would skip itself, so the weights are those of PonderarHorasGrupo.
    const LineasPorTitular lineas(int(divisores.size()), grupoDe);
    std::vector<int> pesos(divisores.size());
    for (int g = 0; g < int(divisores.size()); ++g)
        pesos[std::size_t(g)] = ponderarHorasGrupo(g, divisores[std::size_t(g)], lineas.de(g));
    return pesos;
}

void DescribirSesion(const Sesion &sesion, char (&texto)[TamDescripcionSesion])
{
    // A session without a valid class line leaves the text empty.
    std::fill(std::begin(texto), std::end(texto), '\0');
    if (sesion.Asig >= Ninguno || sesion.Asig < 0)
        return;
    std::fill_n(texto, 56, ' ');
    // Text is cut at column 56 but not at the next field's column. The fields are therefore put
    // from left to right, so that a later one overwrites the tail of a long abbreviation before
    // it.
    const auto poner = [&](int columna, std::string_view s) {
        std::copy_n(s.begin(), std::min<std::size_t>(s.size(), std::size_t(56 - columna)), texto + columna);
    };
    if (IndiceValido(sesion.NomAsg) && sesion.NomAsg < NNomAsgs)
        poner(0, TextoCampo(NomAsgs[std::size_t(sesion.NomAsg)].ABREV));
    if (const Entidad *g = EntidadValida(Grupos, GrupoEfectivo(sesion)))
        poner(11, TextoCampo(g->ABREV));
    if (const Entidad *p = EntidadValida(Profes, ProfEfectivo(sesion)))
        poner(22, TextoCampo(p->ABREV));
    if (const Entidad *a = EntidadValida(Aulas, AulaEfectiva(sesion)))
        poner(33, TextoCampo(a->ABREV));

    // A piece no longer than one unit stands for the rest of its session.
    const int unidad = PasoSlots();
    // With whole periods the unit is 2 slots: a piece of duration 2 that is number 0 of 3 gives 6
    // half-hours, shown as 3.0. The number shown is in units, so in half-hour mode it counts
    // half-hours.
    const int medias = sesion.Duracion > unidad ? sesion.Duracion : (sesion.Unidades - sesion.Pieza) * unidad;
    char numero[32];
    if (medias > 0) {
        std::snprintf(numero, sizeof numero, "%1.1f", double(medias) / unidad);
        poner(44, numero);
    }
    if (sesion.TIPO != '\0')
        poner(50, {&sesion.TIPO, 1});
    // As in horasClase, a valid flexible connection is preferred to the ordinary one, and 0 leaves
    // the column blank.
    const int conex = (sesion.NCONFLEX >= 1 && sesion.NCONFLEX < MaxConexiones) ? sesion.NCONFLEX
                      : (sesion.NCON >= 1 && sesion.NCON < MaxConexiones)        ? sesion.NCON
                                                                                 : 0;
    if (conex > 0) {
        std::snprintf(numero, sizeof numero, "%d", conex);
        poner(53, numero);
    }
}
