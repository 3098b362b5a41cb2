#include "core/Colocacion.h"

#include "core/Anillos.h"
#include "core/Estructura.h"
#include "core/Duraciones.h"
#include "core/EntidadesEfectivas.h"
#include "core/Medidas.h"
#include "core/Patrones.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>
#include <numeric>

std::array<std::int32_t, MaxAulas> CeldasUsadasAula{};

PiezasSinColocar SinColocar;
PiezasMovidas Movidas;

void PiezasSinColocar::recontar()
{
    const int n = std::max(UltimaSesion + 1, 0);
    m_cuentas.assign(std::size_t(n), 0);
    m_total = 0;
    for (int s = 0; s < n && s < int(Sesiones.size()); ++s)
        if (PiezaReal(Sesiones[std::size_t(s)]) && Sesiones[std::size_t(s)].Inicio < 0)
            sumar(s, 1);
}

void PiezasSinColocar::sumar(int sesion, int cambio)
{
    if (sesion < 0 || std::size_t(sesion) >= m_cuentas.size())
        return;
    m_total += cambio;
    m_cuentas[std::size_t(sesion)] += cambio;
}

int PiezasSinColocar::porEncimaDe(int k) const
{
    const std::size_t desde = std::size_t(std::clamp(k + 1, 0, int(m_cuentas.size())));
    return std::accumulate(m_cuentas.begin() + std::ptrdiff_t(desde), m_cuentas.end(), 0);
}

void RecontarCeldasUsadasAulas()
{
    CeldasUsadasAula.fill(0);
    for (std::size_t a = 0; a < std::min(OcupacionAulas.size(), CeldasUsadasAula.size()); ++a) {
        const Ocupacion &rejilla = OcupacionAulas[a];
        if (rejilla.capas() == 0)
            continue;
        for (int x = 0; x < MaxSlots; ++x)
            if (rejilla.celda(0, x) != -1)
                ++CeldasUsadasAula[a];
    }
}

namespace {

// Lists of pieces gathered from a ring never grow past this.
constexpr int MaxPiezasLista = 200;

Sesion *piezaEn(int i)
{
    if (i < 0 || i >= MaxSesiones || std::size_t(i) >= Sesiones.size())
        return nullptr;
    return &Sesiones[std::size_t(i)];
}

bool esReal(const Sesion &p)
{
    return p.Asig >= 0 && p.Asig < MaxAsigs;
}

// Calls f(indice, pieza) for every piece of the ring of s, s first, until
// the ring closes or f returns false. A link that leaves the table or a ring
// that never comes back to s (damaged data) ends the walk instead of
// running for ever.
template <class F>
void recorrerAnillo(int s, F &&f)
{
    int i = s;
    for (int paso = 0; paso < MaxSesiones + 5; ++paso) {
        Sesion *p = piezaEn(i);
        if (!p || !f(i, *p))
            return;
        i = p->Siguiente;
        if (i == s)
            return;
    }
}

int slotsDia()
{
    return 2 * NumHoras;
}

Ocupacion *rejillaDe(std::vector<Ocupacion> &rejillas, std::int32_t i)
{
    return i == Ninguno ? nullptr : &rejillas[std::size_t(i)];
}

// Asked for nearly every cell a placement or a removal reads: inline, the
// common answers (a free cell, the piece's own) cost no call.
[[gnu::always_inline]] inline bool delAnillo(int a, std::int32_t celda)
{
    return celda != -1 && (celda == a || MismoAnillo(a, celda));
}

// The slots of the week that removal has to look at, one bit each, so that
// a slot covered by several pieces of a ring is still visited once per piece
// as the whole-week rule does. Only the words between the first and the last
// touched are visited: a ring's cells mostly lie within one day.
class ConjuntoSlots
{
public:
    void anadir(int desde, int cuantos)
    {
        const int inicio = std::max(desde, 0);
        const int fin = std::min(desde + cuantos, SlotsSemana());
        if (inicio >= fin)
            return;
        // A word's worth of bits at a time.
        for (int x = inicio; x < fin;) {
            const int finPalabra = std::min(fin, (x / 64 + 1) * 64);
            const int n = finPalabra - x;
            const std::uint64_t bits = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
            m_bits[std::size_t(x) / 64] |= bits << (x % 64);
            x = finPalabra;
        }
        m_primera = std::min(m_primera, inicio / 64);
        m_ultima = std::max(m_ultima, (fin - 1) / 64);
    }

    // Calls f(w, bits) for each bit word w that holds slots of the set.
    template <class F>
    void porPalabras(F &&f) const
    {
        for (int w = m_primera; w <= m_ultima; ++w)
            if (m_bits[std::size_t(w)] != 0)
                f(w, m_bits[std::size_t(w)]);
    }

    // Calls f(x) for the slots of the set that tomadas(w), the taken slots
    // of bit word w, holds: a free cell belongs to no ring, so removal has
    // nothing to do there. Each word is read before f runs on its slots, and
    // f may clear the slots it is given.
    template <class Tomadas, class F>
    void recorrer(Tomadas &&tomadas, F &&f) const
    {
        for (int w = m_primera; w <= m_ultima; ++w) {
            for (std::uint64_t b = m_bits[std::size_t(w)] & tomadas(w); b != 0; b &= b - 1)
                f(w * 64 + std::countr_zero(b));
        }
    }

private:
    // The layout of Ocupacion's bit words, so that the two meet word by word.
    Ocupacion::BitsCapa m_bits{};
    int m_primera = Ocupacion::PalabrasCapa; // no word touched yet
    int m_ultima = -1;
};

// A ring's cells lie under its placed pieces, unless a piece left cells
// behind at an older start: then the whole week.
ConjuntoSlots celdasDelAnillo(int s)
{
    ConjuntoSlots celdas;
    bool semana = false;
    recorrerAnillo(s, [&](int, const Sesion &p) {
        if (!esReal(p))
            return true;
        if (p.Flags & FlagCeldasAntiguas) {
            semana = true;
            return false;
        }
        if (p.Inicio >= 0)
            celdas.anadir(p.Inicio, p.Duracion);
        return true;
    });
    if (semana) {
        celdas = {};
        celdas.anadir(0, SlotsSemana());
    }
    return celdas;
}

void quitarDeCapa(Ocupacion &rejilla, int capa, int a, const ConjuntoSlots &celdas)
{
    celdas.porPalabras([&](int w, std::uint64_t bits) {
        rejilla.quitarEnPalabra(capa, w, bits, [&](std::int32_t c) { return delAnillo(a, c); });
    });
}

// A room's layers stay packed downwards: the uses above a freed layer move
// down one.
void quitarDeAula(Ocupacion &rejilla, std::int32_t aula, int a, const ConjuntoSlots &celdas)
{
    // The words of every layer lie together, the cells a layer's width apart:
    // a slot is visited only where some layer's bit word shows it taken.
    celdas.recorrer([&](int w) { return rejilla.tomadasEnPalabra(w); }, [&](int x) {
        const bool usada = rejilla.tomada(0, x);
        rejilla.quitarApilando(x, [&](std::int32_t c) { return delAnillo(a, c); });
        if (usada && !rejilla.tomada(0, x))
            --CeldasUsadasAula[std::size_t(aula)];
    });
}

int quitarPieza(Sesion &p, int a, int anterior, const ConjuntoSlots &celdas)
{
    const int inicio = p.Inicio;
    if (inicio >= 0 && esReal(p))
        SinColocar.quitada(a);
    if (inicio >= 0)
        Movidas.anotar(a);
    p.Inicio = -1;
    p.Flags = 0;
    // Layer 0 always, as well as the piece's own frame.
    const auto quitarDeEntidad = [&](Ocupacion *rejilla) {
        if (!rejilla)
            return;
        quitarDeCapa(*rejilla, 0, a, celdas);
        if (CapaDeBanda(p) != 0)
            quitarDeCapa(*rejilla, CapaDeBanda(p), a, celdas);
    };
    const EntidadesPieza entidades = Efectivas.de(p, a);
    quitarDeEntidad(rejillaDe(OcupacionGrupos, entidades.grupo));
    quitarDeEntidad(rejillaDe(OcupacionProfes, entidades.prof));
    if (entidades.aula != Ninguno)
        quitarDeAula(OcupacionAulas[std::size_t(entidades.aula)], entidades.aula, a, celdas);
    return anterior == -1 ? inicio : anterior;
}

bool frameSolapa(int bandaA, int bandaB, int slotA, int slotB)
{
    if (slotA < 0 || slotA >= FilasMarco || slotB < 0 || slotB >= FilasMarco)
        return false;
    return SolapeMarcos[bandaA == 1][bandaB == 1][slotA][slotB] != 0;
}

// The layer of the room that takes piece a at slot x, or -1 when the room
// is full there. capacidad comes from the room's pattern over the ring's
// start.
int capaDeAula(const Ocupacion &aula, int a, const Sesion &p, int x, int e, int capacidad)
{
    const int capas = aula.capas();
    if (!UsarBandas) {
        if (capacidad == 1) {
            const std::int32_t c = aula.celda(0, x);
            return c == -1 || delAnillo(a, c) ? 0 : -1;
        }
        for (int capa = 0; capa < std::min(capacidad, capas); ++capa) {
            const std::int32_t c = aula.celda(capa, x);
            if (c == -1 || delAnillo(a, c))
                return capa;
        }
        return -1;
    }
    // With two time frames whose slots do not meet here, each frame has the
    // room's capacity to itself.
    const bool porMarco = !frameSolapa(0, 1, e, e);
    int ocupadas[NumMarcos] = {};
    for (int capa = 0; capa < capas; ++capa) {
        const std::int32_t c = aula.celda(capa, x);
        if (c == -1)
            continue;
        const Sesion *otra = piezaEn(c);
        ++ocupadas[porMarco && otra ? CapaDeBanda(*otra) : 0];
    }
    const int usadas = porMarco ? ocupadas[CapaDeBanda(p)] : ocupadas[0];
    for (int capa = 0; capa < capas; ++capa) {
        const std::int32_t c = aula.celda(capa, x);
        if (c == -1 ? usadas < capacidad : delAnillo(a, c))
            return capa;
    }
    return -1;
}

bool es(std::int32_t campo, int entidad)
{
    return IndiceValido(campo) && campo == entidad;
}

bool afectaA(const Sesion &p, const std::vector<Entidad> &tabla, int entidad)
{
    if (&tabla == &Profes)
        return es(p.ProfReasignado, entidad) || es(p.Prof, entidad) || es(p.ProfElegido, entidad);
    if (&tabla == &Grupos)
        return es(p.GrupoReasignado, entidad) || es(p.Grupo, entidad);
    if (&tabla == &Aulas)
        return es(p.AulaReasignada, entidad) || es(p.Aula, entidad) || es(p.AulaElegida, entidad);
    return false;
}

struct ListaPiezas
{
    std::array<const Sesion *, MaxPiezasLista> piezas;
    int n = 0;
};

// The real pieces of ring s starting at posicion that pass the filter.
template <class Filtro>
ListaPiezas piezasEn(int s, int posicion, Filtro &&filtro)
{
    ListaPiezas lista;
    recorrerAnillo(s, [&](int, const Sesion &p) {
        if (esReal(p) && p.Inicio == posicion && filtro(p))
            lista.piezas[std::size_t(lista.n++)] = &p;
        return lista.n < MaxPiezasLista;
    });
    return lista;
}

bool contiene(const ListaPiezas &lista, const Sesion &p, bool (*iguales)(const Sesion &, const Sesion &))
{
    return std::any_of(lista.piezas.begin(), lista.piezas.begin() + lista.n,
                       [&](const Sesion *q) { return iguales(p, *q); });
}

bool mismasListas(const ListaPiezas &a, const ListaPiezas &b, bool (*iguales)(const Sesion &, const Sesion &))
{
    if (a.n != b.n)
        return false;
    for (int i = 0; i < a.n; ++i) {
        if (!contiene(b, *a.piezas[std::size_t(i)], iguales) || !contiene(a, *b.piezas[std::size_t(i)], iguales))
            return false;
    }
    return true;
}

bool mismaAsig(const Sesion &p, const Sesion &q)
{
    return p.Asig == q.Asig;
}

bool mismaAsigSinAula(const Sesion &p, const Sesion &q)
{
    return p.Asig == q.Asig && GrupoEfectivo(p) == GrupoEfectivo(q) && ProfEfectivo(p) == ProfEfectivo(q);
}

bool mismaAsigYAula(const Sesion &p, const Sesion &q)
{
    return mismaAsigSinAula(p, q) && AulaEfectiva(p) == AulaEfectiva(q);
}

bool equivalentes(int a, int b, int posA, int posB, const std::vector<Entidad> &tabla, int entidad,
                  bool (*iguales)(const Sesion &, const Sesion &))
{
    if (a < 0 || b < 0 || posA < 0 || posB < 0 || entidad < 0)
        return false;
    const auto filtro = [&](const Sesion &p) { return afectaA(p, tabla, entidad); };
    return mismasListas(piezasEn(a, posA, filtro), piezasEn(b, posB, filtro), iguales);
}

bool anilloConMismaMateria(int celda, const Sesion &s)
{
    bool hallada = false;
    recorrerAnillo(celda, [&](int, const Sesion &p) {
        hallada = esReal(p) && p.NomAsg == s.NomAsg && p.Grupo == s.Grupo;
        return !hallada;
    });
    return hallada;
}

// Whether a ring of the same subject and group holds the start of an hour
// of that day in the grid.
bool diaConMismaMateria(const Ocupacion &rejilla, int dia, const Sesion &s)
{
    for (int hora = 0; hora < NumHoras; ++hora) {
        const std::int32_t c = rejilla.celda(0, IndiceSlot(dia, 2 * hora));
        if (c != -1 && anilloConMismaMateria(c, s))
            return true;
    }
    return false;
}

} // namespace

void ColocarAnillo(int sesion, int posicion)
{
    const int primera = PrimeraPiezaAnillo(sesion);
    recorrerAnillo(primera, [&](int i, Sesion &p) {
        return !esReal(p) || ColocarPieza(p, i, posicion, i == primera);
    });
    Modificado = 1;
}

bool ColocarPieza(Sesion &pieza, int a, int posicion, bool estricta)
{
    if (a < 0 || a > UltimaSesion)
        return false;
    const int desplazamiento = (pieza.Desplazamiento + pieza.Pieza) * PasoSlots();
    const int inicio = posicion + desplazamiento;
    if (pieza.Inicio >= 0 && pieza.Inicio != inicio)
        pieza.Flags |= FlagCeldasAntiguas;
    if (pieza.Inicio < 0 && esReal(pieza))
        SinColocar.colocada(a);
    if (pieza.Inicio != inicio)
        Movidas.anotar(a);
    pieza.Inicio = inicio;

    // The ring's day and its place in it, from one division.
    const int n = slotsDia();
    const int dia = posicion / n;
    const int e = posicion - dia * n;
    const int capa = CapaDeBanda(pieza);
    const EntidadesPieza entidades = Efectivas.de(pieza, a);
    Ocupacion *grupo = rejillaDe(OcupacionGrupos, entidades.grupo);
    Ocupacion *prof = rejillaDe(OcupacionProfes, entidades.prof);
    const std::int32_t indiceAula = entidades.aula;
    Ocupacion *aula = rejillaDe(OcupacionAulas, indiceAula);
    // The same cells of the room's pattern for every piece of the ring: those
    // under the ring's start.
    const int capacidad =
        aula && posicion >= 0 ? CapacidadAula(Aulas[std::size_t(indiceAula)].Cuad, posicion,
                             std::clamp(MaxSlots - posicion, 0, int(pieza.Duracion)))
             : 0;

    // The piece's cells on the ring's day, as CeldaEnDia says, without
    // dividing for each.
    const int finDia = std::min((dia + 1) * n, SlotsSemana());
    const int desde = std::max(inicio, 0);
    const int hasta = std::min(inicio + int(pieza.Duracion), finDia);
    // Grid by grid rather than cell by cell: the cells of one grid do not
    // depend on those of another, and a strict placement that fails on any
    // cell takes the whole ring out, whatever was written before.
    const auto marcar = [&](Ocupacion *rejilla) {
        return !rejilla
            || rejilla->ponerTramo(capa, desde, hasta, a, estricta,
                                   [&](std::int32_t c) { return c == -1 || delAnillo(a, c); })
            || !estricta;
    };
    const auto marcarAula = [&] {
        if (!aula || (capacidad <= 0 && !UsarBandas))
            return true;
        // A room for one class at a time takes the piece on its first layer,
        // where that is free or the ring's own, as capaDeAula says.
        if (capacidad == 1 && !UsarBandas) {
            int libres = 0;
            const bool cabe = aula->ponerTramo(0, desde, hasta, a, estricta, [&](std::int32_t c) {
                libres += c == -1;
                return c == -1 || delAnillo(a, c);
            });
            CeldasUsadasAula[std::size_t(indiceAula)] += libres;
            return cabe || !estricta;
        }
        for (int x = desde; x < hasta; ++x) {
            const int capaAula = capaDeAula(*aula, a, pieza, x, e, capacidad);
            if (capaAula == 0 && aula->celda(0, x) == -1)
                ++CeldasUsadasAula[std::size_t(indiceAula)];
            if (capaAula >= 0)
                aula->poner(capaAula, x, a);
            else if (estricta)
                return false;
        }
        return true;
    };
    if (!marcar(grupo) || !marcar(prof) || !marcarAula()) {
        QuitarAnillo(a);
        return false;
    }
    return true;
}

bool CeldaEnDia(int posicion, int x)
{
    return x >= 0 && x < SlotsSemana() && x / slotsDia() <= posicion / slotsDia();
}

int QuitarAnillo(int sesion)
{
    const ConjuntoSlots celdas = celdasDelAnillo(sesion);
    int resultado = -1;
    recorrerAnillo(sesion, [&](int i, Sesion &p) {
        if (esReal(p))
            resultado = quitarPieza(p, i, resultado, celdas);
        return true;
    });
    Modificado = 1;
    return resultado;
}

int QuitarPieza(Sesion &pieza, int a, int anterior)
{
    return quitarPieza(pieza, a, anterior, celdasDelAnillo(a));
}

void AplicarCombinacion(int n)
{
    if (n < 0 || std::size_t(n) >= Combinaciones.size())
        return;
    const Combinacion &comb = Combinaciones[std::size_t(n)];
    const int m = std::clamp(comb.NMovimientos, 0, int(std::size(comb.Movimientos)));
    const auto esSesion = [](int s) { return s >= 0 && s <= UltimaSesion && piezaEn(s); };
    for (int i = m - 1; i >= 0; --i) {
        const auto &mov = comb.Movimientos[i];
        if (esSesion(mov[0]) && mov[2] >= 0)
            QuitarAnillo(mov[0]);
    }
    for (int i = m - 1; i >= 0; --i) {
        const auto &mov = comb.Movimientos[i];
        if (esSesion(mov[0]) && mov[1] >= 0)
            ColocarAnillo(mov[0], mov[1]);
    }
}

bool MismoAnilloRecorrido(int a, int b)
{
    const Sesion *pa = piezaEn(a);
    const Sesion *pb = piezaEn(b);
    if (!pa || !pb || pa->Siguiente == a || pb->Siguiente == b)
        return false;
    bool hallada = false;
    recorrerAnillo(a, [&](int i, const Sesion &) {
        hallada = i == b;
        return !hallada;
    });
    return hallada;
}

bool MismasAsigsEnPosiciones(int a, int b, int posA, int posB)
{
    if (a < 0 || b < 0 || posA < 0 || posB < 0)
        return false;
    const auto todas = [](const Sesion &) { return true; };
    return mismasListas(piezasEn(a, posA, todas), piezasEn(b, posB, todas), mismaAsig);
}

bool SesionesEquivalentes(int a, int b, int posA, int posB, const std::vector<Entidad> &tabla, int entidad)
{
    return equivalentes(a, b, posA, posB, tabla, entidad, mismaAsigYAula);
}

bool SesionesEquivalentesSinAula(int a, int b, int posA, int posB, const std::vector<Entidad> &tabla,
                                 int entidad)
{
    return equivalentes(a, b, posA, posB, tabla, entidad, mismaAsigSinAula);
}

ReglaAlternancia ReglaDeAlternancia(const Sesion &s, int modo)
{
    ReglaAlternancia regla;
    const Asig *asig = esReal(s) ? ObtenerAsig(s.Asig) : nullptr;
    const AuxAsig *aux = esReal(s) ? ObtenerAuxAsig(s.Asig) : nullptr;
    if (!asig || !aux)
        return regla;
    // The alternate-days code is the one whose day is 'T'; a range ending at
    // hour 18 also stores a 'T', as its bound.
    for (int i = 0; i < NumCodigosPref(asig->Pref) && !regla.codigoT; ++i)
        regla.codigoT = CodigoDePref(asig->Pref, i).Dia == 'T';
    regla.modo = regla.codigoT ? 3 : modo;
    regla.sesionesSemana = aux->SesionesSemana;
    // Most judgements ask for no rule: that is settled before the grid is
    // looked for.
    const int n = regla.sesionesSemana;
    if (s.TIPO == 'G' || regla.modo == 0 || n <= 1 || NumDias <= 2 || (NumDias == 3 && n != 2))
        return regla;

    regla.aplica = true;

    const struct
    {
        const std::vector<Ocupacion> &rejillas;
        std::int32_t indice;
    } candidatos[] = {
        {OcupacionGrupos, s.GrupoReasignado}, {OcupacionGrupos, s.Grupo},
        {OcupacionProfes, s.ProfReasignado},  {OcupacionProfes, s.Prof},
        {OcupacionProfes, s.ProfElegido},     {OcupacionAulas, s.AulaReasignada},
        {OcupacionAulas, s.Aula},             {OcupacionAulas, s.AulaElegida},
    };
    // The first four are fields no run changes.
    constexpr int fijos = 4;
    for (int k = 0; k < int(std::size(candidatos)); ++k) {
        if (IndiceValido(candidatos[k].indice)) {
            regla.rejillas = &candidatos[k].rejillas;
            regla.indice = candidatos[k].indice;
            regla.fija = k < fijos;
            break;
        }
    }
    return regla;
}

int ComprobarAlternancia(const Sesion &s, int posicion, int modo)
{
    const ReglaAlternancia regla = ReglaDeAlternancia(s, modo);
    const Ocupacion *rejilla = regla.aplica ? regla.rejilla() : nullptr;
    if (!rejilla)
        return 3;
    return VeredictoAlternancia(regla, posicion, [&](int dia) { return diaConMismaMateria(*rejilla, dia, s); });
}

bool MismaPosicion(const Sesion &a, const Sesion &b)
{
    if (!UsarBandas || CapaDeBanda(a) == CapaDeBanda(b))
        return a.Inicio == b.Inicio;
    if (a.Inicio < 0 || b.Inicio < 0 || a.Inicio / slotsDia() != b.Inicio / slotsDia())
        return false;
    return frameSolapa(CapaDeBanda(a), CapaDeBanda(b), a.Inicio % slotsDia(), b.Inicio % slotsDia());
}

bool SolapanHoras(const Sesion &pieza, const Sesion &otra, int posicion)
{
    if (UsarBandas && CapaDeBanda(pieza) != CapaDeBanda(otra)) {
        if (posicion < 0 || otra.Inicio < 0)
            return false;
        return frameSolapa(CapaDeBanda(pieza), CapaDeBanda(otra), posicion % slotsDia(), otra.Inicio % slotsDia());
    }
    return posicion % slotsDia() == otra.Inicio % slotsDia();
}

bool SolapanMarcos(int bandaA, int slotA, int bandaB, int slotB)
{
    if (UsarBandas && bandaA != bandaB)
        return bandaA >= 0 && bandaA < NumMarcos && bandaB >= 0 && bandaB < NumMarcos
               && frameSolapa(bandaA, bandaB, slotA, slotB);
    return slotA == slotB;
}
