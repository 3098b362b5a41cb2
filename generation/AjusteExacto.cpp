#include "generation/AjusteExacto.h"

#include "generation/CeldasPropias.h"
#include "generation/Desplazamiento.h"
#include "generation/GenerationRun.h"
#include "generation/Reparto.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Patrones.h"
#include "core/Tablas.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

void OlvidarAulas(int anillo)
{
    RecorrerAnillo(anillo, [](int, Sesion &p) {
        if (PiezaReal(p))
            p.AulaElegida = Ninguno;
        return true;
    });
}

int InicioAnillo(std::span<const Sesion> piezas, int anillo)
{
    int inicio = -1;
    RecorrerAnillo(anillo, [&](int i, const Sesion &) {
        const Sesion &p = piezas[std::size_t(i)];
        if (PiezaReal(p) && p.Inicio >= 0)
            inicio = p.Inicio - (p.Desplazamiento + p.Pieza) * PasoSlots();
        return inicio < 0;
    });
    return inicio;
}

int JuzgarEnReparacion(GenerationRun &run, int s, int slot, ListaMover mover)
{
    const AjustesGeneracion &a = run.ajustes;
    const bool avanzada = a.GenAvanzada != 0;
    OlvidarAulas(s);
    run.NivelMinimoSesiones = 0;
    return SesionesAMover(run, s, slot, avanzada ? 0 : a.PonderacionMinima, avanzada ? 0 : a.AlternanciaMinima,
                          avanzada ? 0 : a.ContiguidadMinima, avanzada ? 0 : a.PreferenciasMinima, mover);
}

namespace {

bool deProfe(int anillo, std::int32_t prof)
{
    bool es = false;
    RecorrerAnillo(anillo, [&](int, const Sesion &p) {
        es = PiezaReal(p) && ProfEfectivo(p) == prof;
        return !es;
    });
    return es;
}

bool fijo(int anillo)
{
    bool es = false;
    RecorrerAnillo(anillo, [&](int, const Sesion &p) {
        es = PiezaReal(p) && (p.Flags & (FlagFijada | FlagMarcada)) != 0;
        return !es;
    });
    return es;
}

} // namespace

std::vector<std::int32_t> AnillosMoviblesProfe(std::int32_t prof)
{
    std::vector<std::int32_t> anillos;
    for (int s = UltimaSesion; s >= 0; s = AnilloAnterior(s)) {
        const int primera = PrimeraPiezaAnillo(s);
        if (deProfe(primera, prof) && !fijo(primera))
            anillos.push_back(primera);
    }
    return anillos;
}

namespace {

// A ring as it stood, to be put back exactly: its pieces, rooms and start.
struct AnilloGuardado
{
    explicit AnilloGuardado(int primera)
        : anillo(primera), inicio(InicioAnillo(Sesiones, primera))
    {
        RecorrerAnillo(primera, [&](int i, const Sesion &p) { return piezas.emplace_back(i, p), true; });
    }

    void reponer() const
    {
        for (const auto &[i, p] : piezas) {
            Sesiones[std::size_t(i)] = p;
            Sesiones[std::size_t(i)].Inicio = -1;
        }
        if (inicio >= 0)
            ColocarAnillo(anillo, inicio);
    }

    std::int32_t anillo;
    int inicio;
    std::vector<std::pair<int, Sesion>> piezas;
};

} // namespace

int FueraDeSuSitio(int primera, const std::function<int(int inicio)> &juzgar)
{
    const AnilloGuardado guardado(primera);
    QuitarAnillo(primera);
    const int respuesta = juzgar(guardado.inicio);
    guardado.reponer();
    return respuesta;
}

namespace {

class Ajuste
{
public:
    Ajuste(GenerationRun &run, std::int32_t prof, int limiteJuicios)
        : m_run(run), m_juicios(limiteJuicios), m_anillos(AnillosMoviblesProfe(prof))
    {
        for (const std::int32_t a : m_anillos)
            m_originales.emplace_back(a);
    }

    bool ajustar(std::vector<AnilloSacado> &sacados)
    {
        for (const std::int32_t a : m_anillos) {
            if (InicioAnillo(Sesiones, a) >= 0)
                QuitarAnillo(a);
            else
                m_presupuesto += PiezasReales(a);
        }
        m_colocado.assign(m_anillos.size(), false);
        if (buscar(int(m_anillos.size()))) {
            for (const AnilloGuardado &g : m_sacados)
                sacados.push_back({g.anillo, g.inicio});
            return true;
        }
        for (const AnilloGuardado &g : m_originales)
            g.reponer();
        return false;
    }

private:
    struct Opcion
    {
        int slot;
        int coste; // the pieces in the way
    };

    bool agotado() const { return m_juicios <= 0 || m_run.EstadoGeneracion != EstadoEnMarcha; }

    bool esPropio(std::int32_t anillo) const { return std::ranges::find(m_anillos, anillo) != m_anillos.end(); }

    // The slots ring k may go to as the timetable stands, cheapest first;
    // empty also when the search is to end. Once hasta of them are found
    // that cost no more than may be spent, the rest are not judged but
    // count as judged, and those hasta are given: the ring cannot have
    // fewer. Had the slots left used up the judgements, none is given, as
    // judging them would have ended.
    std::vector<Opcion> opciones(std::size_t k, std::size_t hasta)
    {
        std::vector<Opcion> r;
        const std::int32_t s = m_anillos[k];
        const ListaCandidatas candidatas(m_run);
        const std::span<std::int32_t> todas = candidatas.lista();
        const std::span<std::int32_t> lista = todas.first(std::size_t(CeldasCandidatas(m_run, s, todas)));
        std::array<std::int32_t, MaxMover> mover;
        m_propias.preparar(s);
        std::size_t admitidas = 0;
        for (std::size_t i = 0; i < lista.size(); ++i) {
            if (admitidas == hasta) {
                m_juicios -= int(lista.size() - i);
                if (agotado())
                    return {};
                break;
            }
            const std::int32_t t = lista[i];
            if (agotado())
                return {};
            --m_juicios;
            if (!dejaSitio(t) || JuzgarEnReparacion(m_run, s, t, mover) >= SlotImposible)
                continue;
            int coste = 0;
            bool propio = false;
            for (const std::int32_t m : mover)
                if (m >= 0) {
                    propio = propio || esPropio(m);
                    coste += PiezasReales(m);
                }
            if (!propio) {
                r.push_back({t, coste});
                admitidas += coste <= m_presupuesto;
            }
        }
        if (agotado())
            return {};
        std::ranges::stable_sort(r, {}, &Opcion::coste);
        return r;
    }

    // Whether the rings in the own cells of the ring of m_propias at slot
    // leave it a place there: no ring of one piece the owner's, and no more
    // pieces than may be taken out. Every one of them would be in the way of
    // the judgement, so a slot they rule out is dropped unjudged, as the
    // judgement would drop it; it still counts as judged.
    bool dejaSitio(int slot) const
    {
        int piezas = 0;
        bool deja = true;
        m_propias.recorrerAnillos(slot, [&](std::int32_t q, bool sola) {
            piezas += sola ? 1 : PiezasReales(q);
            deja = deja && !(sola && esPropio(q));
        });
        return deja && piezas <= m_presupuesto;
    }

    bool buscar(int quedan)
    {
        if (quedan == 0)
            return true;
        // The ring with the fewest slots left goes first.
        std::size_t elegido = m_anillos.size();
        std::vector<Opcion> mejores;
        for (std::size_t k = 0; k < m_anillos.size(); ++k) {
            if (m_colocado[k])
                continue;
            const bool hayElegido = elegido < m_anillos.size();
            std::vector<Opcion> o = opciones(k, hayElegido ? mejores.size() : std::numeric_limits<std::size_t>::max());
            std::erase_if(o, [&](const Opcion &x) { return x.coste > m_presupuesto; });
            if (o.empty())
                return false;
            if (elegido == m_anillos.size() || o.size() < mejores.size()) {
                elegido = k;
                mejores = std::move(o);
            }
        }
        for (const Opcion &o : mejores) {
            if (o.coste > m_presupuesto)
                break;
            const std::size_t antes = m_sacados.size();
            m_presupuesto -= o.coste;
            if (colocar(elegido, o.slot)) {
                if (buscar(quedan - 1))
                    return true;
                QuitarAnillo(m_anillos[elegido]);
                m_colocado[elegido] = false;
            }
            m_presupuesto += o.coste;
            while (m_sacados.size() > antes) {
                m_sacados.back().reponer();
                m_sacados.pop_back();
            }
            if (agotado())
                return false;
        }
        return false;
    }

    // Takes the rings in the way out and places ring k at slot.
    bool colocar(std::size_t k, int slot)
    {
        const std::int32_t s = m_anillos[k];
        std::array<std::int32_t, MaxMover> mover;
        if (JuzgarEnReparacion(m_run, s, slot, mover) >= SlotImposible)
            return false;
        for (const std::int32_t m : mover)
            if (m >= 0) {
                m_sacados.emplace_back(m);
                QuitarAnillo(m);
            }
        ColocarAnillo(s, slot);
        if (Sesiones[std::size_t(s)].Inicio < 0)
            return false;
        m_colocado[k] = true;
        return true;
    }

    GenerationRun &m_run;
    CeldasPropias m_propias; // of the ring whose options are judged
    int m_juicios;
    std::vector<std::int32_t> m_anillos; // the owner's rings, by their first pieces
    std::vector<AnilloGuardado> m_originales;
    std::vector<bool> m_colocado;
    // The pieces of other owners that may still be taken out: no more than
    // the owner's pieces that were out, so that no fit leaves more out.
    int m_presupuesto = 0;
    std::vector<AnilloGuardado> m_sacados; // rings of other owners taken out, in order
};

} // namespace

namespace {

// The whole days a hard condition of teacher prof keeps free: the most that
// any one code asks for.
int diasLibresProfe(std::int32_t prof)
{
    if (!IndiceValido(prof) || std::size_t(prof) >= Profes.size())
        return 0;
    const auto &pref = Profes[std::size_t(prof)].Pref;
    int dias = 0;
    for (int i = 0; i < NumCodigosPref(pref); ++i) {
        const CodigoPref c = CodigoDePref(pref, i);
        if (c.esCuentaDias() && (c.Tipo == 'x' || c.Tipo == 'z') && c.desde() == 0 && c.hasta() == 2 * NumHoras)
            dias = std::max(dias, c.Dia - '0');
    }
    return std::min(dias, NumDias);
}

// Whether the half-hours medias of teacher t's pieces make t tight.
bool profeJusto(GenerationRun &run, std::int32_t t, int medias)
{
    const RejillaCuad *cuad = run.cache.cuadProf(t);
    const int n = 2 * NumHoras;
    std::vector<int> semana(std::size_t(NumDias), n);
    if (cuad)
        for (int d = 0; d < NumDias; ++d)
            semana[std::size_t(d)] =
                int(std::count_if(cuad->c + d * n, cuad->c + (d + 1) * n, [](char x) { return x <= 'w'; }));
    const int libres = diasLibresProfe(t);
    if (libres == 0)
        return medias >= std::accumulate(semana.begin(), semana.end(), 0);
    // A teacher who keeps days free may teach on the days with the most
    // usable cells at best. Which days stay free is the teacher's whole
    // week to rearrange: the chain, moving one ring at a time, seldom
    // empties a day, so such a teacher is fitted as tight once its pieces
    // fill half of the cells of the days left.
    std::ranges::sort(semana);
    return 2 * medias >= std::accumulate(semana.begin() + libres, semana.end(), 0);
}

} // namespace

std::vector<std::int32_t> ProfesJustos(GenerationRun &run, int sesion)
{
    std::vector<std::int32_t> profes;
    RecorrerAnillo(sesion, [&](int, const Sesion &p) {
        if (const std::int32_t t = ProfEfectivo(p);
            PiezaReal(p) && t != Ninguno && std::ranges::find(profes, t) == profes.end())
            profes.push_back(t);
        return true;
    });
    std::erase_if(profes, [&](std::int32_t t) {
        int medias = 0;
        for (int s = 0; s <= UltimaSesion; ++s) {
            const Sesion &p = Sesiones[std::size_t(s)];
            if (PiezaReal(p) && ProfEfectivo(p) == t)
                medias += p.Duracion;
        }
        return medias == 0 || !profeJusto(run, t, medias);
    });
    return profes;
}

bool AjustarProfe(GenerationRun &run, std::int32_t prof, int limiteJuicios, std::vector<AnilloSacado> &sacados)
{
    return Ajuste(run, prof, limiteJuicios).ajustar(sacados);
}
