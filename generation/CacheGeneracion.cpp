/*
 * Gathers at the start of a run what the placement search reads repeatedly, and keeps later
 * figures up to date at little cost. preparar() builds the grids and room lists from the tables
 * and ends in reconstruirSesiones(), which renews what is indexed by piece and has to run again
 * after the sessions are rebuilt. Candidate positions are filled in when first asked for. Figures
 * read from an entity's grid are counted again when its stamp differs, while the marked cells
 * follow the notes placement leaves in Movidas.
 */
#include "generation/CacheGeneracion.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Duraciones.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

template <typename Construir>
void rejillas(std::vector<RejillaCuad> &destino, int n, Construir construir)
{
    // A negative n is raised to 0 before the cast, which would otherwise turn it into an enormous
    // size; the loop below then does nothing.
    destino.assign(std::size_t(std::max(n, 0)), RejillaCuad{});
    for (int i = 0; i < n; ++i)
        construir(i, destino[std::size_t(i)].c);
}

void rejillasEntidad(std::vector<RejillaCuad> &destino, const std::vector<Entidad> &tabla, int n)
{
    rejillas(destino, std::min(n, int(tabla.size())), [&](int i, char(&cuad)[TamCuad]) {
        const Entidad &e = tabla[std::size_t(i)];
        std::memcpy(cuad, e.Cuad, TamCuad);
        AplicarPref(cuad, e.Pref, true);
    });
}

// Groups the items by key: counts, running starts, then the items in the
// order given.
template <typename Clave>
void agrupar(std::vector<std::int32_t> &inicio, std::vector<std::int32_t> &elementos, int claves, int items,
             Clave clave)
{
    // The count of key k goes into entry k + 1, so that the running sum leaves each list's start
    // in entry k and the grand total in the last. Keys 1, 0, 1 with claves = 2 count as 0, 1, 2,
    // become 0, 1, 3, and the items come out as 1, 0, 2.
    inicio.assign(std::size_t(claves) + 1, 0);
    for (int s = 0; s < items; ++s)
        if (const int k = clave(s); k >= 0 && k < claves)
            ++inicio[std::size_t(k) + 1];
    for (int k = 0; k < claves; ++k)
        inicio[std::size_t(k) + 1] += inicio[std::size_t(k)];
    elementos.assign(std::size_t(inicio.back()), 0);
    // One write position per key, moved on as items are laid down; inicio itself must stay as it
    // is, since tramo() reads the limits from it. The final total is no key's start and is left
    // out.
    std::vector<std::int32_t> siguiente(inicio.begin(), inicio.end() - 1);
    // The key test must be the same as in the counting pass, or items would be written over the
    // next list. Going through s upwards is what makes each list ascending.
    for (int s = 0; s < items; ++s)
        if (const int k = clave(s); k >= 0 && k < claves)
            elementos[std::size_t(siguiente[std::size_t(k)]++)] = s;
}

} // namespace

std::span<const std::int32_t> CacheGeneracion::tramo(const Listas &l, int i)
{
    // List i ends where entry i + 1 says, so the last entry is a limit and not a list. Lists not
    // built yet have no entries and also give an empty span.
    if (i < 0 || std::size_t(i) + 1 >= l.inicio.size())
        return {};
    const auto desde = std::size_t(l.inicio[std::size_t(i)]);
    const auto hasta = std::size_t(l.inicio[std::size_t(i) + 1]);
    return std::span<const std::int32_t>(l.elementos).subspan(desde, hasta - desde);
}

void CacheGeneracion::preparar()
{
    const int nAsigs = std::min(NAsigs, int(Asigs.size()));
    rejillas(m_cuadAsigs, nAsigs, [](int i, char(&cuad)[TamCuad]) {
        const Asig &a = Asigs[std::size_t(i)];
        std::memcpy(cuad, a.Cuad, TamCuad);
        FundirPref(cuad, a.Pref, 0);
    });
    m_posicionesCandidatas.assign(std::size_t(nAsigs), {});
    m_posicionesCandidatasHechas.assign(std::size_t(nAsigs), false);
    // m_posicionesPieza holds pointers into this map. They dangle from here until
    // reconstruirSesiones() resets them at the end, so posicionesCandidatas() must not be called
    // in between.
    m_posicionesConexion.clear();
    rejillasEntidad(m_cuadGrupos, Grupos, NGrupos);
    rejillasEntidad(m_cuadProfes, Profes, NProfes);
    rejillasEntidad(m_cuadAulas, Aulas, NAulas);
    // The value of Titular is the index into m_figuras and m_huecos, so a new kind of entity needs
    // both arrays made longer.
    for (const Titular t : {Titular::Grupo, Titular::Prof, Titular::Aula}) {
        const int n = t == Titular::Grupo ? NGrupos : t == Titular::Prof ? NProfes : NAulas;
        m_figuras[std::size_t(t)].assign(std::size_t(std::max(n, 0)), FigurasGuardadas{});
        m_huecos[std::size_t(t)].olvidar();
    }

    const int nAulas = std::min(NAulas, int(Aulas.size()));
    m_primeraAula.clear();
    m_primeraAula.reserve(nAulas);
    for (int r = 0; r < nAulas; ++r) {
        const QByteArray abrev = QByteArrayView(TextoCampo(Aulas[std::size_t(r)].ABREV)).toByteArray();
        // Only the first room met is entered: if rooms 2 and 5 share an abbreviation, it leads to
        // 2.
        if (!abrev.isEmpty() && !m_primeraAula.contains(abrev))
            m_primeraAula.insert(abrev, r);
    }

    // Each room stands in the lists as the first room of its abbreviation,
    // the same for every subject: it is looked up once per room, not once
    // per subject and room. A room with no abbreviation cannot be found
    // again by it.
    std::vector<std::int32_t> idAulas(std::size_t(nAulas), Ninguno);
    for (int r = 0; r < nAulas; ++r) {
        const Entidad &aula = Aulas[std::size_t(r)];
        if (aula.ID != Ninguno)
            idAulas[std::size_t(r)] = primeraAula(QByteArrayView(TextoCampo(aula.ABREV)));
    }
    // Many subjects name the same room texts: each text is matched against
    // every room once, and each subject naming it reads the answers.
    std::unordered_map<std::string_view, std::vector<bool>> coincidencias;
    // References to the values of an unordered_map survive later insertions, so the pointers kept
    // in textos stay good while other texts are added. The keys only view the text and must not
    // outlive it.
    const auto coincidenciasDe = [&](std::string_view texto) -> const std::vector<bool> & {
        const auto [it, nueva] = coincidencias.try_emplace(texto);
        if (nueva) {
            it->second.resize(std::size_t(nAulas));
            for (int r = 0; r < nAulas; ++r)
                it->second[std::size_t(r)] =
                    CoincideComodin(texto, TextoCampo(Aulas[std::size_t(r)].ABREV), false) != 0;
        }
        return it->second;
    };
    m_aulasAsig.inicio.assign(std::size_t(nAsigs) + 1, 0);
    m_aulasAsig.elementos.clear();
    for (int i = 0; i < nAsigs; ++i) {
        const Asig &a = Asigs[std::size_t(i)];
        std::array<const std::vector<bool> *, 5> textos{};
        for (std::size_t k = 0; k < textos.size(); ++k)
            if (const std::string_view texto = TextoCampo(a.AULA[k]); !texto.empty())
                textos[k] = &coincidenciasDe(texto);
        int anadidas = 0;
        // The limit is on entries, not rooms: a room matched by two texts uses up two. Both loops
        // test it, so a line stops exactly at the limit even halfway through a room's texts.
        for (int r = 0; r < nAulas && anadidas < MaxAulasCandidatas; ++r) {
            const std::int32_t id = idAulas[std::size_t(r)];
            if (id == Ninguno)
                continue;
            for (std::size_t k = 0; k < textos.size() && anadidas < MaxAulasCandidatas; ++k) {
                if (textos[k] && (*textos[k])[std::size_t(r)]) {
                    m_aulasAsig.elementos.push_back(id);
                    ++anadidas;
                }
            }
        }
        // Written even when the line added no room: its list then starts and ends at the same
        // place, and the next line starts there.
        m_aulasAsig.inicio[std::size_t(i) + 1] = std::int32_t(m_aulasAsig.elementos.size());
    }

    reconstruirSesiones();
}

void CacheGeneracion::reconstruirSesiones()
{
    // UltimaSesion is an index, so -1 gives no pieces.
    const int piezas = std::clamp(UltimaSesion + 1, 0, int(Sesiones.size()));
    m_celdasPiezas.assign(std::size_t(piezas), CeldasGuardadas{});
    m_iniciosImpedidos.assign(std::size_t(piezas), IniciosImpedidos{});
    m_posicionesPieza.assign(std::size_t(piezas), nullptr);
    // The total is only ever corrected by differences against the counts kept per piece, so both
    // must be cleared together.
    m_celdasTotal = {};
    m_notasLeidas = SinNotasLeidas;
    m_alternancia.preparar();
    m_ponderacion.preparar();
    m_clasesProfes.olvidar();
    agrupar(m_sesionesAsig.inicio, m_sesionesAsig.elementos, std::min(NAsigs, MaxAsigs), piezas,
            [](int s) { return Sesiones[std::size_t(s)].Asig; });
    // A number below 1 becomes -1, which agrupar() skips, so list 0 stays empty.
    agrupar(m_sesionesConex.inicio, m_sesionesConex.elementos, MaxConexiones, piezas, [](int s) {
        const int n = Sesiones[std::size_t(s)].NCON;
        return n >= 1 ? n : -1;
    });

    // Each closed ring is walked twice: once for its marks, once to hand
    // them to its pieces. A piece on no closed ring keeps every bit.
    m_materiasAnillo.assign(std::size_t(piezas), ~std::uint64_t(0));
    m_lineasAnillo.assign(std::size_t(piezas), ~std::uint64_t(0));
    std::vector<bool> hecha(std::size_t(piezas), false);
    for (int s = 0; s < piezas; ++s) {
        if (hecha[std::size_t(s)])
            continue;
        std::uint64_t materias = 0, lineas = 0;
        int i = s;
        for (int pasos = 0; pasos < piezas && i >= 0 && i < piezas; ++pasos) {
            const Sesion &q = Sesiones[std::size_t(i)];
            if (PiezaReal(q)) {
                materias |= bitMateria(q.NomAsg, q.Grupo);
                lineas |= bitLinea(q.Asig, q.Duracion);
            }
            i = q.Siguiente;
            if (i == s)
                break;
        }
        // The walk did not come back to s: it left the range, or used up its steps in a loop that
        // s only leads into. Its pieces keep every bit, so the marks rule nothing out for them.
        if (i != s)
            continue;
        do {
            hecha[std::size_t(i)] = true;
            m_materiasAnillo[std::size_t(i)] = materias;
            m_lineasAnillo[std::size_t(i)] = lineas;
            i = Sesiones[std::size_t(i)].Siguiente;
        } while (i != s);
    }
    m_iniciosCerrados.calcular(*this);
}

void CacheGeneracion::calcularPosiciones(std::span<const std::int32_t> lineas, PosicionesSemana &posiciones)
{
    RejillaCuad cuad;
    std::memset(cuad.c, '.', TamCuad);
    CalcularCuadLineas(lineas, cuad.c, 0);
    CalcularCuadLineas(lineas, cuad.c, 1);
    const int n = 2 * NumHoras;
    for (int dia = 0; dia < std::min(NumDias, MaxDias); ++dia)
        for (int pos = 0; pos < n; ++pos) {
            // A code not in OrdenCodigos gives the end position, 6, and the cell is dropped by the
            // test below. A cell 'a' at position 3 sets bit 3 of entry 2. Bits are only added, so
            // posiciones must come in empty.
            const auto lugar = std::ranges::find(OrdenCodigos, cuad.c[dia * n + pos]) - OrdenCodigos.begin();
            if (std::size_t(lugar) < OrdenCodigos.size())
                posiciones[std::size_t(dia)][std::size_t(lugar)] |= std::uint64_t(1) << pos;
        }
}

const CacheGeneracion::PosicionesSemana *CacheGeneracion::posicionesCandidatas(int pieza)
{
    if (pieza < 0 || std::size_t(pieza) >= Sesiones.size())
        return nullptr;
    const std::int32_t asig = Sesiones[std::size_t(pieza)].Asig;
    const Asig *a = asig >= 0 && std::size_t(asig) < m_posicionesCandidatas.size() ? ObtenerAsig(asig) : nullptr;
    if (!a)
        return nullptr;
    if (!EnConexionOrdinaria(*a)) {
        PosicionesSemana &posiciones = m_posicionesCandidatas[std::size_t(asig)];
        if (!m_posicionesCandidatasHechas[std::size_t(asig)]) {
            calcularPosiciones(std::span(&asig, 1), posiciones);
            m_posicionesCandidatasHechas[std::size_t(asig)] = true;
        }
        return &posiciones;
    }
    // A piece past those noted has no place to keep the pointer; its ring is walked on each call,
    // but the map still spares working out the grid.
    const PosicionesSemana **buscadas =
        std::size_t(pieza) < m_posicionesPieza.size() ? &m_posicionesPieza[std::size_t(pieza)] : nullptr;
    if (buscadas && *buscadas)
        return *buscadas;
    // A line of the connection with no piece in this ring has no say in
    // where the ring goes.
    m_lineasDelAnillo.clear();
    RecorrerAnillo(pieza, [&](int, const Sesion &p) {
        const Asig *otra = PiezaReal(p) ? ObtenerAsig(p.Asig) : nullptr;
        if (otra && otra->ID < Ninguno && otra->NCON == a->NCON)
            m_lineasDelAnillo.push_back(p.Asig);
        return true;
    });
    // Sorted and without repeats, the same lines give the same key whatever piece the walk began
    // at: 7, 3, 7 becomes 3, 7.
    std::ranges::sort(m_lineasDelAnillo);
    m_lineasDelAnillo.erase(std::ranges::unique(m_lineasDelAnillo).begin(), m_lineasDelAnillo.end());
    // Entries of a std::map do not move when others are inserted, which is why their addresses can
    // be kept by piece and handed out.
    const auto [hecha, nueva] = m_posicionesConexion.try_emplace(m_lineasDelAnillo);
    if (nueva)
        calcularPosiciones(m_lineasDelAnillo, hecha->second);
    if (buscadas)
        *buscadas = &hecha->second;
    return &hecha->second;
}

CacheGeneracion::FigurasRejilla CacheGeneracion::figuras(Titular titular, int i, const Entidad &entidad,
                                                         const Ocupacion &ocupacion)
{
    const auto contar = [&] {
        FigurasRejilla f;
        f.huecos = m_huecos[std::size_t(titular)].contar(i, entidad, ocupacion);
        if (titular == Titular::Prof)
            f.condiciones = IncumplePrefTotal(ocupacion, entidad.Pref);
        return f;
    };
    std::vector<FigurasGuardadas> &guardadas = m_figuras[std::size_t(titular)];
    if (i < 0 || std::size_t(i) >= guardadas.size())
        return contar();
    return guardadas[std::size_t(i)].figuras.de(ocupacion, contar);
}

void CacheGeneracion::actualizarCeldas(int s)
{
    const Sesion &p = Sesiones[std::size_t(s)];
    CeldasGuardadas &g = m_celdasPiezas[std::size_t(s)];
    if (g.inicio == p.Inicio && g.asig == p.Asig && g.duracion == p.Duracion)
        return;
    CeldasMarcadas celdas;
    // A piece that is not placed, or not real, counts zero, so taking one out removes its former
    // share from the total.
    if (const RejillaCuad *cuad = p.Inicio >= 0 && PiezaReal(p) ? cuadAsig(p.Asig) : nullptr) {
        for (int x = p.Inicio; x < std::min(p.Inicio + int(p.Duracion), TamCuad); ++x) {
            celdas.prohibidas += cuad->c[x] >= 'x';
            celdas.noPreferidas += cuad->c[x] >= 'p';
        }
        // Halved piece by piece, rounding down: two pieces with 3 such cells each give 1 + 1 = 2,
        // not 3. An 'x' cell has already counted in both figures, as 'x' comes after 'p'.
        celdas.prohibidas /= 2;
        celdas.noPreferidas /= 2;
    }
    m_celdasTotal.prohibidas += celdas.prohibidas - g.celdas.prohibidas;
    m_celdasTotal.noPreferidas += celdas.noPreferidas - g.celdas.noPreferidas;
    g = {p.Inicio, p.Asig, p.Duracion, celdas};
}

CacheGeneracion::CeldasMarcadas CacheGeneracion::celdasMarcadas()
{
    const int piezas = std::clamp(UltimaSesion + 1, 0, int(Sesiones.size()));
    const auto alDia = [&](int s) {
        if (s >= 0 && s < piezas)
            actualizarCeldas(s);
    };
    if (std::size_t(piezas) != m_celdasPiezas.size()) {
        m_celdasPiezas.assign(std::size_t(piezas), CeldasGuardadas{});
        m_celdasTotal = {};
        m_notasLeidas = SinNotasLeidas;
    }
    // Past as many notes as there are pieces, looking at every piece is the
    // shorter way.
    const bool todas = m_notasLeidas > Movidas.escritas() || Movidas.escritas() - m_notasLeidas > std::uint64_t(piezas)
                    || !Movidas.desde(m_notasLeidas, alDia);
    // SinNotasLeidas exceeds any real count of notes, so it leads here before the subtraction
    // could wrap round. Pieces already brought up to date by the notes return at once from
    // actualizarCeldas().
    if (todas)
        for (int s = 0; s < piezas; ++s)
            actualizarCeldas(s);
    m_notasLeidas = Movidas.escritas();
    return m_celdasTotal;
}

// Pointers, references and spans handed out earlier are no longer valid after this.
void CacheGeneracion::liberar()
{
    *this = CacheGeneracion{};
}

std::int32_t CacheGeneracion::primeraAula(QByteArrayView abrev) const
{
    const auto it = m_primeraAula.constFind(abrev.toByteArray());
    return it == m_primeraAula.cend() ? Ninguno : *it;
}
