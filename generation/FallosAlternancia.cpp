/*
 * Keeps a sum of 2 less each placed piece's alternation verdict, and corrects it by what changed.
 * preparar sorts the pieces into those without a rule, those read on a fixed grid and those whose
 * grid can change, and notes the subjects of each ring. total then works in a set order: grids
 * first, since a fixed piece is judged from their day masks, next the moved pieces, last the free
 * ones. Values change through actualizar, which keeps m_total equal to their sum.
 */
#include "generation/FallosAlternancia.h"

#include "generation/CapaLibre.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// The strict mode of the rule, the one the search's statistics ask for.
constexpr int ModoEstricto = 2;

// A cell as a read can never have found it: every day of a grid not yet
// read differs from the grid.
constexpr std::int32_t SinLeer = -2;

int piezasEnTabla()
{
    return std::clamp(UltimaSesion + 1, 0, int(Sesiones.size()));
}

// Pieces a ring walk may visit, as placement bounds them.
int piezasRecorribles()
{
    return int(std::min<std::size_t>(Sesiones.size(), MaxSesiones));
}

bool esReal(const Sesion &p)
{
    return p.Asig >= 0 && p.Asig < MaxAsigs;
}

} // namespace

void FallosAlternancia::preparar()
{
    const int n = piezasEnTabla();
    // Pieces restart at value 0 and start -1, as an unplaced piece has, so a zero m_total agrees
    // with them.
    m_piezas.assign(std::size_t(n), Pieza{});
    m_rejillas.clear();
    m_libres.clear();
    m_total = 0;
    m_notas.olvidar();
    // Pieces whose rules name the same vector and index share one Rejilla, so that grid is read
    // once for all of them. claves numbers the subject and group pairs across all grids.
    std::map<std::pair<const std::vector<Ocupacion> *, std::int32_t>, std::int32_t> porRejilla;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> claves;
    for (int s = 0; s < n; ++s) {
        const Sesion &p = Sesiones[std::size_t(s)];
        const ReglaAlternancia regla = ReglaDeAlternancia(p, ModoEstricto);
        Pieza &pieza = m_piezas[std::size_t(s)];
        if (!regla.aplica)
            continue;
        if (!regla.fija) {
            pieza.clase = Clase::Libre;
            m_libres.push_back(s);
            continue;
        }
        const auto [it, nueva] =
            porRejilla.try_emplace({regla.rejillas, regla.indice}, std::int32_t(m_rejillas.size()));
        if (nueva) {
            Rejilla &r = m_rejillas.emplace_back();
            r.rejillas = regla.rejillas;
            r.indice = regla.indice;
        }
        Rejilla &r = m_rejillas[std::size_t(it->second)];
        const std::int32_t clave =
            claves.try_emplace({p.NomAsg, p.Grupo}, std::int32_t(claves.size())).first->second;
        const auto materia = std::ranges::find(r.claves, clave);
        // Taken before push_back, which may invalidate the iterator. For a new subject the
        // distance is the present size, the very index push_back will give it.
        pieza.materia = std::int32_t(materia - r.claves.begin());
        if (materia == r.claves.end())
            r.claves.push_back(clave);
        pieza.clase = Clase::Fija;
        pieza.regla = regla;
        pieza.rejilla = it->second;
        r.piezas.push_back(s);
    }
    m_juiciosLibres.assign(m_libres.size(), Libre{});
    for (Rejilla &r : m_rejillas) {
        r.dias.assign(r.claves.size(), 0);
        std::ranges::stable_sort(r.piezas, {}, [&](std::int32_t s) { return m_piezas[std::size_t(s)].materia; });
        // Counts go one place to the right and are then summed: subjects with 3 and 2 pieces give
        // 0, 3, 2 and then 0, 3, 5.
        r.inicioMateria.assign(r.claves.size() + 1, 0);
        for (const std::int32_t s : r.piezas)
            ++r.inicioMateria[std::size_t(m_piezas[std::size_t(s)].materia) + 1];
        for (std::size_t k = 0; k < r.claves.size(); ++k)
            r.inicioMateria[k + 1] += r.inicioMateria[k];
    }
    m_materiaDe.assign(claves.size(), -1);

    std::vector<std::int32_t> claveDe(std::size_t(piezasRecorribles()), -1);
    for (std::size_t s = 0; s < claveDe.size(); ++s) {
        const Sesion &p = Sesiones[s];
        if (!esReal(p))
            continue;
        // Looked up, not added: a piece whose subject and group no fixed piece is judged by keeps
        // -1 and stays out of the lists.
        if (const auto it = claves.find({p.NomAsg, p.Grupo}); it != claves.end())
            claveDe[s] = it->second;
    }
    anotarListas(claveDe);
}

// Links from 4 to 7 to 9 and back to 4 make one list shared by the three. If piece 2 links to 4,
// its walk is 2, 4, 7, 9 and does not return to 2, so that list serves piece 2 alone.
void FallosAlternancia::anotarListas(const std::vector<std::int32_t> &claveDe)
{
    const int n = int(claveDe.size());
    m_listaDe.assign(claveDe.size(), -1);
    m_inicioListas.assign(1, 0);
    m_clavesListas.clear();
    // The walk of placement: from s along the links until they come back to
    // s or leave the table; a piece met again only repeats what was met.
    std::vector<std::uint32_t> vista(claveDe.size(), 0);
    std::vector<std::int32_t> camino;
    for (int s = 0; s < n; ++s) {
        if (m_listaDe[std::size_t(s)] >= 0)
            continue;
        // A different mark for each start saves clearing vista between walks; adding 1 keeps piece
        // 0's mark apart from the initial 0.
        const auto marca = std::uint32_t(s) + 1;
        camino.clear();
        bool cerrado = false;
        for (int i = s; i >= 0 && i < n && vista[std::size_t(i)] != marca;
             i = Sesiones[std::size_t(i)].Siguiente) {
            vista[std::size_t(i)] = marca;
            camino.push_back(i);
            cerrado = Sesiones[std::size_t(i)].Siguiente == s;
        }
        const auto desde = std::ptrdiff_t(m_clavesListas.size());
        for (const std::int32_t i : camino) {
            const std::int32_t clave = claveDe[std::size_t(i)];
            if (clave >= 0 && std::find(m_clavesListas.begin() + desde, m_clavesListas.end(), clave)
                                  == m_clavesListas.end())
                m_clavesListas.push_back(clave);
        }
        const auto lista = std::int32_t(m_inicioListas.size() - 1);
        m_inicioListas.push_back(std::int32_t(m_clavesListas.size()));
        // Every piece of a closed ring walks it whole; any other piece only
        // from where it stands.
        if (cerrado)
            for (const std::int32_t i : camino)
                m_listaDe[std::size_t(i)] = lista;
        else
            m_listaDe[std::size_t(s)] = lista;
    }
}

// When the grid appears or vanishes, all its pieces are judged again even if the masks are equal,
// because without a grid the verdict is 3 whatever the days.
const Ocupacion *FallosAlternancia::leer(Rejilla &r)
{
    const ReglaAlternancia regla{.rejillas = r.rejillas, .indice = r.indice};
    const Ocupacion *rejilla = regla.rejilla();
    const std::uint64_t sello = rejilla ? rejilla->sello() : 0;
    if (sello == r.sello && r.existe == (rejilla != nullptr))
        return rejilla;
    const bool existia = std::exchange(r.existe, rejilla != nullptr);
    r.sello = sello;
    m_diasAntes.assign(r.dias.begin(), r.dias.end());
    if (rejilla) {
        leerDias(r, *rejilla);
    } else {
        std::ranges::fill(r.dias, 0u);
        // With no cells kept, leerDias starts afresh if the grid returns, and does not subtract
        // pieces whose days were wiped here.
        r.celdas.clear();
    }
    // A piece whose subject holds the same days as before keeps its verdict.
    for (std::size_t materia = 0; materia < r.claves.size(); ++materia)
        if (existia != r.existe || r.dias[materia] != m_diasAntes[materia])
            for (auto i = r.inicioMateria[materia]; i < r.inicioMateria[materia + 1]; ++i)
                actualizar(r.piezas[std::size_t(i)]);
    return rejilla;
}

void FallosAlternancia::leerDias(Rejilla &r, const Ocupacion &rejilla)
{
    const int dias = std::min(NumDias, MaxDias);
    const int mediasHoras = 2 * NumHoras;
    const auto celdas = std::size_t(dias) * std::size_t(mediasHoras);
    // Cells, counters and masks are reset together: contarHora ignores SinLeer, so the first pass
    // only adds to zeroed counters.
    if (r.celdas.size() != celdas) {
        r.celdas.assign(celdas, SinLeer);
        r.horas.assign(std::size_t(dias) * r.claves.size(), 0);
        std::ranges::fill(r.dias, 0u);
    }
    // Only the hours whose starts now hold another piece, on a day whose
    // cells changed, are counted again: the ring that left and the one that
    // came.
    const std::int32_t *capa0 = rejilla.celdasCapa(0); // null: every cell free
    bool materias = false;
    for (int dia = 0; dia < dias; ++dia) {
        std::int32_t *copia = r.celdas.data() + std::size_t(dia) * std::size_t(mediasHoras);
        const std::int32_t *celdasDia = capa0 ? capa0 + IndiceSlot(dia, 0) : celdasLibres();
        if (std::equal(celdasDia, celdasDia + mediasHoras, copia))
            continue;
        // Only even half hours are counted. A change in an odd one alters no counter, yet it is
        // copied below so that the day compares equal next time.
        for (int media = 0; media < mediasHoras; media += 2) {
            if (celdasDia[media] == copia[media])
                continue;
            if (!std::exchange(materias, true))
                for (std::size_t k = 0; k < r.claves.size(); ++k)
                    m_materiaDe[std::size_t(r.claves[k])] = std::int32_t(k);
            contarHora(r, dia, copia[media], -1);
            contarHora(r, dia, celdasDia[media], 1);
        }
        std::copy(celdasDia, celdasDia + mediasHoras, copia);
    }
    // Back to -1, or the next grid would take this one's indexes for its own.
    if (materias)
        for (const std::int32_t clave : r.claves)
            m_materiaDe[std::size_t(clave)] = -1;
}

// With two hours of a subject on day 3 its counter is 2: the first to go leaves 1 and bit 3 stays,
// the second leaves 0 and clears it. Only pieces counted earlier are subtracted, so the unsigned
// counter does not wrap.
void FallosAlternancia::contarHora(Rejilla &r, int dia, std::int32_t pieza, int cambio)
{
    // A free cell, or one never read, holds no ring.
    if (pieza < 0 || std::size_t(pieza) >= m_listaDe.size())
        return;
    const std::uint32_t bit = std::uint32_t(1) << dia;
    std::uint16_t *horas = r.horas.data() + std::size_t(dia) * r.claves.size();
    const auto lista = std::size_t(m_listaDe[std::size_t(pieza)]);
    for (auto k = m_inicioListas[lista]; k < m_inicioListas[lista + 1]; ++k) {
        const std::int32_t materia = m_materiaDe[std::size_t(m_clavesListas[std::size_t(k)])];
        if (materia < 0)
            continue;
        std::uint16_t &h = horas[std::size_t(materia)];
        h = std::uint16_t(h + cambio);
        if (h == 0)
            r.dias[std::size_t(materia)] &= ~bit;
        else
            r.dias[std::size_t(materia)] |= bit;
    }
}

// An unplaced piece weighs 0, but a placed one with no rule, or whose grid is missing, weighs -1.
// A fixed piece needs its grid's masks up to date, so leer renews them before it judges.
int FallosAlternancia::valor(int s) const
{
    const Sesion &p = Sesiones[std::size_t(s)];
    if (p.Inicio < 0)
        return 0;
    const Pieza &pieza = m_piezas[std::size_t(s)];
    switch (pieza.clase) {
    case Clase::SinRegla:
        return 2 - 3;
    case Clase::Libre:
        return 2 - ComprobarAlternancia(p, p.Inicio, ModoEstricto);
    case Clase::Fija:
        break;
    }
    const Rejilla &r = m_rejillas[std::size_t(pieza.rejilla)];
    if (!r.existe)
        return 2 - 3;
    const std::uint32_t dias = r.dias[std::size_t(pieza.materia)];
    return 2 - VeredictoAlternancia(pieza.regla, p.Inicio,
                                    [&](int dia) { return (dias >> dia & 1) != 0; });
}

// Only the difference is added: a value going from 0 to -1 lowers m_total by 1. The start noted
// here lets total skip a piece that leer has just judged.
void FallosAlternancia::actualizar(int s)
{
    const int v = valor(s);
    Pieza &pieza = m_piezas[std::size_t(s)];
    m_total += v - pieza.valor;
    pieza.valor = v;
    pieza.inicio = Sesiones[std::size_t(s)].Inicio;
}

int FallosAlternancia::total()
{
    // Only a change in the number of pieces is noticed here; sessions rebuilt at the same count
    // need a call to preparar first.
    const int n = piezasEnTabla();
    if (std::size_t(n) != m_piezas.size())
        preparar();
    for (Rejilla &r : m_rejillas)
        leer(r);
    // The free pieces are all judged next. A noted piece put back where it
    // was judged keeps its verdict: its days were brought up to date above.
    m_notas.leer(n, [&](int s) {
        const Pieza &pieza = m_piezas[std::size_t(s)];
        if (pieza.clase != Clase::Libre && pieza.inicio != Sesiones[std::size_t(s)].Inicio)
            actualizar(s);
    });
    // Each free piece is checked at every call, because its grid can change while its start stays.
    for (std::size_t k = 0; k < m_libres.size(); ++k)
        juzgarLibre(m_juiciosLibres[k], m_libres[k]);
    return m_total;
}

// The fields are compared first because the saved rule names the right grid only while they hold;
// the stamp then tells whether that grid changed.
void FallosAlternancia::juzgarLibre(Libre &libre, int s)
{
    const Sesion &p = Sesiones[std::size_t(s)];
    const std::array<std::int32_t, 5> campos = camposLibre(p);
    if (libre.juzgada && campos == libre.campos) {
        const Ocupacion *rejilla = libre.regla.rejilla();
        if ((rejilla ? rejilla->sello() : 0) == libre.sello)
            return;
    }
    libre.juzgada = true;
    libre.campos = campos;
    libre.regla = ReglaDeAlternancia(p, ModoEstricto);
    const Ocupacion *rejilla = libre.regla.aplica ? libre.regla.rejilla() : nullptr;
    libre.sello = rejilla ? rejilla->sello() : 0;
    actualizar(s);
}
