#include "generation/Reparacion.h"

#include "generation/AjusteExacto.h"
#include "generation/CeldasPropias.h"
#include "generation/Combinaciones.h"
#include "generation/Conflictos.h"
#include "generation/Desplazamiento.h"
#include "generation/EsperaAjustes.h"
#include "generation/FotoHorario.h"
#include "generation/GenerationRun.h"
#include "generation/Reparto.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Patrones.h"
#include "core/Tablas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

// Rings are kept by their first pieces, all of them pieces in use: a table by
// ring needs a row for each of those only, not one for every record of the
// session table, and a chain builds two of them.
std::size_t piezasEnUso()
{
    return std::size_t(std::max(UltimaSesion + 1, 0));
}

int piezaMasAlta(int anillo)
{
    int alta = anillo;
    RecorrerAnillo(anillo, [&](int i, const Sesion &) { return alta = std::max(alta, i), true; });
    return alta;
}

// The best timetable a chain reached: the fewest pieces unplaced, the
// earliest of equals. A copy of the pieces is taken when it is reached,
// which is seldom, so that a chain cut off goes back to it.
class MejorEstado
{
public:
    explicit MejorEstado(const std::vector<std::int32_t> &fuera)
        : m_sinColocar(SinColocar.total()), m_fuera(fuera)
    {
        m_foto.tomar();
    }

    // After a step: fewer pieces unplaced make the timetable the new best;
    // true then.
    bool despuesDePaso(const std::vector<std::int32_t> &fuera)
    {
        if (SinColocar.total() >= m_sinColocar)
            return false;
        m_sinColocar = SinColocar.total();
        m_fuera = fuera;
        m_foto.tomar();
        return true;
    }

    // Puts every ring that changed since the best back as it stood, pieces,
    // rooms and start; gives the rings out then.
    const std::vector<std::int32_t> &restaurar()
    {
        m_foto.restaurar();
        return m_fuera;
    }

    int sinColocar() const { return m_sinColocar; }
    const std::vector<std::int32_t> &fuera() const { return m_fuera; }
    FotoHorario &foto() { return m_foto; }

private:
    int m_sinColocar;
    std::vector<std::int32_t> m_fuera;
    FotoHorario m_foto; // the timetable at the best
};

// By ring and slot, the step of a chain until which the ring may not go back
// to the slot. Asked for every slot judged, so it is a plain table: one row
// of slots for each ring the chain has taken out, and beside it the bit words
// of the few slots ever vetoed in the row, so that the others are answered
// without reading the row.
class Vetos
{
public:
    std::int64_t hasta(std::int32_t anillo, std::int32_t slot) const
    {
        const std::int32_t fila = m_filas[std::size_t(anillo)];
        if (fila < 0 || ((m_vetados[std::size_t(fila)][std::size_t(slot) / 64] >> (slot % 64)) & 1) == 0)
            return 0;
        return m_pasos[std::size_t(fila) * MaxSlots + std::size_t(slot)];
    }

    void vetar(std::int32_t anillo, std::int32_t slot, std::int64_t paso)
    {
        std::int32_t &fila = m_filas[std::size_t(anillo)];
        if (fila < 0) {
            fila = std::int32_t(m_vetados.size());
            m_vetados.emplace_back();
            m_pasos.resize(m_pasos.size() + MaxSlots, 0);
        }
        m_vetados[std::size_t(fila)][std::size_t(slot) / 64] |= std::uint64_t(1) << (slot % 64);
        m_pasos[std::size_t(fila) * MaxSlots + std::size_t(slot)] = paso;
    }

private:
    std::vector<std::int32_t> m_filas = std::vector<std::int32_t>(piezasEnUso(), -1); // by ring: its row, -1 none
    std::vector<Ocupacion::BitsCapa> m_vetados; // by row: the slots ever vetoed
    std::vector<std::int64_t> m_pasos;          // the rows, MaxSlots each
};

// The slots one exact search of a tight teacher may judge.
constexpr int JuiciosAjuste = 20000;
// A piece in the way weighs as much as that many earlier takings-out of
// its ring.
constexpr int PesoPieza = 20;

class Cadena
{
public:
    // limiteJuicios: the slots the chain may judge in all, -1 for no bound;
    // a bounded chain never gives the walk up.
    Cadena(GenerationRun &run, int sesion, std::int64_t pasosExcursion, std::int64_t limiteJuicios = -1)
        : m_run(run), m_fuera{PrimeraPiezaAnillo(sesion)}, m_mejor(m_fuera), m_pasosExcursion(pasosExcursion),
          m_excursion(pasosExcursion), m_limiteJuicios(limiteJuicios)
    {
    }

    int reparar()
    {
        // A walk that keeps failing and being repaired from as many pieces
        // out is given up as a chain that stalls is.
        m_run.reinicios.reparacionEmpezada();
        anotarFuera();
        if (m_run.reinicios.estancado(m_run.candidatosAtendidos())) {
            if (!acotada())
                abandonarCamino();
            return 0;
        }
        int sinSitio = 0; // rings in a row that had nowhere to go
        while (!m_fuera.empty() && sinSitio < int(m_fuera.size())) {
            if (m_run.EstadoGeneracion != EstadoEnMarcha || (acotada() && m_juicios >= m_limiteJuicios))
                break;
            // Any ring still out, at random: always the last one taken out
            // sends the chain round in circles.
            std::swap(m_fuera[std::size_t(m_run.Azar(int(m_fuera.size())))], m_fuera.back());
            sinSitio = colocarUltima() ? 0 : sinSitio + 1;
            if (m_mejor.despuesDePaso(m_fuera)) {
                anotarFuera();
                m_pasoMejor = m_pasos;
                m_juiciosMejor = m_juicios;
                m_vuelta = m_pasos;
                m_excursion = m_pasosExcursion;
            } else if (estancada()) {
                abandonarCamino();
                return 0;
            } else if (m_pasos - m_vuelta >= m_excursion) {
                volverAlMejor();
            }
        }
        if (m_fuera.empty())
            return 1;
        // Stopped, by the user or the clock, the run ends here: the chain
        // leaves the best timetable it reached. A chain with nowhere left to
        // go, or a ring skipped, leaves the timetable as it stands for the
        // walk to go on from.
        if (m_run.EstadoGeneracion == EstadoParar) {
            m_fuera = m_mejor.restaurar();
            m_run.host().RefrescarCuadritos();
        }
        for (const std::int32_t anillo : m_fuera)
            m_run.SesionReanudar = std::max(m_run.SesionReanudar, piezaMasAlta(anillo));
        return 0;
    }

private:
    struct Eleccion
    {
        int slot = -1;
        int coste = 0;
        int empates = 0;
        std::array<std::int32_t, MaxMover> mover{};
    };

    int juzgar(int s, int slot, ListaMover mover)
    {
        ++m_juicios;
        return JuzgarEnReparacion(m_run, s, slot, mover);
    }

    // The walk's pieces out now, for its own budget (ReiniciosCamino).
    void anotarFuera() { m_run.reinicios.anotarFuera(SinColocar.total(), m_run.candidatosAtendidos()); }

    // The chain has judged the walk's budget of slots since it last reached
    // a better timetable.
    bool estancada() const
    {
        const std::int64_t presupuesto = m_run.reinicios.presupuesto();
        return !acotada() && presupuesto >= 0 && m_juicios - m_juiciosMejor >= presupuesto;
    }

    // The walk is given up: the run keeps the best timetable the chain
    // reached for its end, and walks again from its start.
    void abandonarCamino()
    {
        int reanudar = m_run.SesionReanudar;
        for (const std::int32_t anillo : m_mejor.fuera())
            reanudar = std::max(reanudar, piezaMasAlta(anillo));
        m_run.reinicios.abandonar(std::move(m_mejor.foto()), m_mejor.sinColocar(), reanudar);
        m_run.EstadoGeneracion = EstadoReiniciar;
    }

    // The chain has gone as many steps from the best timetable it reached
    // as it may without reaching a better one: it goes back to it, to try
    // again from there with its memory of what it tried, and may go twice
    // as far the next time.
    void volverAlMejor()
    {
        m_fuera = m_mejor.restaurar();
        m_run.host().RefrescarCuadritos();
        m_vuelta = m_pasos;
        m_excursion *= 2;
    }

    bool acotada() const { return m_limiteJuicios >= 0; }

    bool tabu(std::int32_t anillo, std::int32_t slot) const { return m_tabu.hasta(anillo, slot) > m_pasos; }

    // Rings that can stand in for each other: equal rings, or rings of one
    // piece of the same teacher, group, subject and length from different
    // class lines.
    static bool igual(std::int32_t a, std::int32_t b)
    {
        if (AnillosEquivalentes(a, b))
            return true;
        const Sesion &p = Sesiones[std::size_t(a)];
        const Sesion &q = Sesiones[std::size_t(b)];
        return p.Siguiente == a && q.Siguiente == b && ProfEfectivo(p) == ProfEfectivo(q)
            && GrupoEfectivo(p) == GrupoEfectivo(q) && p.NomAsg == q.NomAsg && p.Duracion == q.Duracion
            && p.TIPO == q.TIPO;
    }

    // True when a ring in the way could stand in for anillo.
    static bool saleIgual(std::int32_t anillo, ListaMover mover)
    {
        return std::ranges::any_of(mover, [&](std::int32_t m) { return m >= 0 && m != anillo && igual(anillo, m); });
    }

    // What taking the rings of mover out costs: their pieces, and then how
    // often the chain already took each out. A ring taken out again and
    // again is one the chain keeps trading places with: leaving it where it
    // stands sends the chain elsewhere instead of round the same few rings.
    int coste(ListaMover mover) const
    {
        int c = 0;
        for (const std::int32_t m : mover)
            if (m >= 0)
                c += costeAnillo(m);
        return c;
    }

    int costeAnillo(std::int32_t anillo) const
    {
        return PesoPieza * PiezasReales(anillo) + m_sacadas[std::size_t(anillo)];
    }

    // The least that placing the ring of m_propias at slot costs, as its
    // first piece's cells show: the rings of one piece there (a grid holds
    // real pieces only). Cheap enough to work out for every slot, to order
    // them by.
    int costeMinimo(int slot) const
    {
        int c = 0;
        m_propias.recorrer(slot, [&](std::int32_t anillo) { c += PesoPieza + m_sacadas[std::size_t(anillo)]; });
        return c;
    }

    // The least that placing the ring at slot costs, read from the cells of
    // all its pieces: the rings there, those of several pieces counted by
    // their pieces alone (a judgement may name such a ring by any of them,
    // and the chain counts its takings-out under the one named).
    int costeAnillos(int slot) const
    {
        int c = 0;
        m_propias.recorrerAnillos(slot, [&](std::int32_t q, bool sola) {
            c += sola ? PesoPieza + m_sacadas[std::size_t(q)] : PesoPieza * PiezasReales(q);
        });
        return c;
    }

    // Keeps the cheaper of e and slot, any at random among equals.
    void comparar(Eleccion &e, int slot, ListaMover mover)
    {
        const int c = coste(mover);
        if (e.slot < 0 || c < e.coste) {
            e.coste = c;
            e.empates = 1;
        } else if (c > e.coste || m_run.Azar(++e.empates) != 0) {
            return;
        }
        e.slot = slot;
        std::ranges::copy(mover, e.mover.begin());
    }

    // Places the last ring out, or clears the way for it; false when it had
    // nowhere to go and waits.
    bool colocarUltima()
    {
        const std::int32_t s = m_fuera.back();
        const ListaCandidatas candidatas(m_run);
        const std::span<std::int32_t> todas = candidatas.lista();
        const std::span<std::int32_t> lista = todas.first(std::size_t(CeldasCandidatas(m_run, s, todas)));
        std::array<std::int32_t, MaxMover> mover;
        // The slot to go to, and, for a ring with none, the slot with too
        // many rings in its way to clear one of them from.
        Eleccion destino, bloqueo;
        // A slot reached only by taking out a ring that could stand in for
        // this one leaves the timetable as it was, with the other ring out
        // instead: the last resort.
        Eleccion igualada;
        bool libre = false;
        int ultimo = -1; // the slot judged last, whose judgement mover holds
        // The slots cheapest at least first, in the list's order among
        // equals: a free slot costs nothing at least, so the first free one
        // is still the list's first. Once a slot to go to is found, the
        // slots that must cost more are not judged: they could be neither
        // free nor chosen. Each slot is kept as its least cost above its
        // place in the list, one number to sort on.
        m_propias.preparar(s);
        // A ring with one slot goes back to it whatever the tabu says: kept
        // from its only slot, it could only stay out.
        const bool unSlot = lista.size() == 1;
        std::array<std::uint64_t, MaxSlots> orden;
        int n = 0;
        for (int k = 0; k < int(lista.size()); ++k)
            if (unSlot || !tabu(s, lista[std::size_t(k)]))
                orden[std::size_t(n++)] = std::uint64_t(costeMinimo(lista[std::size_t(k)])) << 32 | std::uint32_t(k);
        std::sort(orden.begin(), orden.begin() + n);
        for (const std::uint64_t o : std::span(orden).first(std::size_t(n))) {
            if (destino.slot >= 0 && int(o >> 32) > destino.coste)
                break;
            const std::int32_t t = lista[std::size_t(o & 0xffffffffu)];
            // Past the first piece's cells, the rings of a connection's
            // other pieces may already cost more than the slot found: such a
            // slot is left unjudged. It still counts as judged, so that the
            // chain's bounds stay what they were.
            if (destino.slot >= 0 && costeAnillos(t) > destino.coste) {
                ++m_juicios;
                continue;
            }
            const int v = juzgar(s, t, mover);
            ultimo = t;
            if (m_run.EstadoGeneracion != EstadoEnMarcha)
                return true;
            if (v == 0) {
                destino.slot = t;
                libre = true;
                break;
            }
            // The last resorts count only while there is no slot to go to,
            // and so draw nothing once there is one.
            if (v < SlotImposible) {
                if (!saleIgual(s, mover))
                    comparar(destino, t, mover);
                else if (destino.slot < 0)
                    comparar(igualada, t, mover);
            } else if (destino.slot < 0 && mover[MaxMover / 2 - 1] >= 0 && !saleIgual(s, mover)) {
                comparar(bloqueo, t, mover);
            }
        }
        bool ajusteIntentado = false;
        if ((!libre && ajustarJusto(s, ajusteIntentado)) || m_run.EstadoGeneracion != EstadoEnMarcha)
            return true;
        // The judgement of the slot judged last still holds when no fit was
        // tried since: nothing else changes the timetable.
        const auto juzgado = [&](int slot) { return slot == ultimo && !ajusteIntentado ? &mover : nullptr; };
        if (destino.slot >= 0)
            colocar(s, destino.slot, juzgado(destino.slot));
        else if (bloqueo.slot >= 0)
            despejar(bloqueo.mover);
        else if (igualada.slot >= 0)
            colocar(s, igualada.slot, juzgado(igualada.slot));
        else
            return despejarDiasProfe(s);
        return true;
    }

    // Every slot of the ring refused outright, with no ring in its way to
    // take out: when its teacher's conditions keep days free, the teacher's
    // other rings may hold every day it may teach on, and no ring in the
    // ring's own cells is to blame. One of those rings, at random, is taken
    // out to be placed elsewhere; without it the walk would meet the same
    // refusal from the same timetable again and again.
    bool despejarDiasProfe(std::int32_t s)
    {
        const std::int32_t prof = ProfEfectivo(Sesiones[std::size_t(s)]);
        if (!guardaDiasLibres(prof))
            return false;
        std::vector<std::int32_t> colocados = AnillosMoviblesProfe(prof);
        std::erase_if(colocados, [](std::int32_t a) { return InicioAnillo(Sesiones, a) < 0; });
        if (colocados.empty())
            return false;
        sacar(colocados[std::size_t(m_run.Azar(int(colocados.size())))]);
        ++m_pasos;
        m_run.host().RefrescarCuadritos();
        return true;
    }

    // Whether one of the teacher's conditions asks for days kept free.
    static bool guardaDiasLibres(std::int32_t prof)
    {
        if (!IndiceValido(prof) || std::size_t(prof) >= Profes.size())
            return false;
        const auto &pref = Profes[std::size_t(prof)].Pref;
        for (int i = 0; i < NumCodigosPref(pref); ++i)
            if (CodigoDePref(pref, i).esCuentaDias())
                return true;
        return false;
    }

    // A ring with no free slot whose teacher is tight has all that teacher's
    // rings placed together by the exact search; the rings of other
    // teachers taken out for them wait for the chain. Only a chain that has
    // stalled tries a fit, and a teacher is tried again only after a wait,
    // longer each time the chain gained nothing.
    bool ajustarJusto(std::int32_t s, bool &intentado)
    {
        auto justos = m_justos.find(s);
        if (justos == m_justos.end())
            justos = m_justos.emplace(s, ProfesJustos(m_run, s)).first;
        for (const std::int32_t t : justos->second) {
            if (!m_esperas.puede(t, m_pasos, m_pasoMejor))
                continue;
            std::vector<AnilloSacado> sacados;
            intentado = true;
            if (!AjustarProfe(m_run, t, JuiciosAjuste, sacados))
                continue;
            std::erase_if(m_fuera, [](std::int32_t a) { return InicioAnillo(Sesiones, a) >= 0; });
            for (const AnilloSacado &a : sacados) {
                m_fuera.push_back(a.anillo);
                vetar(a.anillo, a.inicio);
            }
            ++m_pasos;
            m_run.host().RefrescarCuadritos();
            return true;
        }
        return false;
    }

    // Takes a ring out; it may not go back where it stood for a while,
    // the longer the more rings are out.
    void sacar(std::int32_t anillo)
    {
        ++m_sacadas[std::size_t(anillo)];
        const int antes = QuitarAnillo(anillo);
        OlvidarAulas(anillo);
        m_fuera.push_back(anillo);
        vetar(anillo, antes);
    }

    // The ring out may not go back to where it stood for a while.
    void vetar(std::int32_t anillo, int antes)
    {
        if (antes >= 0)
            m_tabu.vetar(anillo, antes, m_pasos + int(m_fuera.size()) * 6 / 10 + m_run.Azar(10) + 1);
    }

    // Places s at slot. juzgado is the list of rings in its way from a
    // judgement of that very slot with the timetable as it stands, when
    // there is one; otherwise the slot is judged again, so that the rings in
    // its way and its rooms to choose are those of that slot.
    void colocar(int s, int slot, const std::array<std::int32_t, MaxMover> *juzgado)
    {
        std::array<std::int32_t, MaxMover> mover;
        if (juzgado)
            mover = *juzgado;
        else if (juzgar(s, slot, mover) >= SlotImposible)
            return;
        m_fuera.pop_back();
        for (const std::int32_t m : mover)
            if (m >= 0)
                sacar(m);
        ColocarAnillo(s, slot);
        m_run.host().RefrescarCuadritos();
        ++m_pasos;
        if (Sesiones[std::size_t(s)].Inicio < 0) {
            m_fuera.push_back(s);
            m_tabu.vetar(s, slot, m_pasos + 1);
        }
    }

    // One of the rings in the way, at random, is taken out to be placed
    // elsewhere.
    void despejar(ListaMover mover)
    {
        std::array<std::int32_t, MaxMover> enMedio;
        int n = 0;
        for (const std::int32_t m : mover)
            if (m >= 0)
                enMedio[std::size_t(n++)] = m;
        sacar(enMedio[std::size_t(m_run.Azar(n))]);
        ++m_pasos;
        m_run.host().RefrescarCuadritos();
    }

    GenerationRun &m_run;
    Vetos m_tabu;
    CeldasPropias m_propias; // of the ring colocarUltima judges
    std::vector<int> m_sacadas = std::vector<int>(piezasEnUso()); // by ring: the times the chain took it out
    std::vector<std::int32_t> m_fuera; // the rings still out, by their first pieces
    std::int64_t m_pasos = 0;
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> m_justos; // by ring: its tight teachers
    EsperaAjustes m_esperas;                                              // by teacher: when it may be fitted again
    MejorEstado m_mejor; // after m_fuera: starts from it
    std::int64_t m_pasoMejor = 0; // the step at which the best was reached
    std::int64_t m_pasosExcursion; // the steps a chain first goes from the best
    std::int64_t m_excursion;      // the steps it may go from the best now
    std::int64_t m_vuelta = 0;     // the step at which it last stood at the best
    std::int64_t m_juicios = 0;      // slots judged
    std::int64_t m_juiciosMejor = 0; // slots judged when the best was reached
    std::int64_t m_limiteJuicios;    // the slots it may judge in all, -1 no bound
};

} // namespace

int Reparar(GenerationRun &run, int sesion, std::int64_t pasosExcursion)
{
    run.empezarIntento();
    return Cadena(run, sesion, pasosExcursion).reparar();
}

int SondearReparacion(GenerationRun &run, int sesion)
{
    run.empezarIntento();
    FotoHorario antes;
    antes.tomar();
    const std::mt19937_64 azar = run.estadoAzar();
    const ReiniciosCamino::Cuentas cuentas = run.reinicios.cuentas();
    const std::int32_t reanudar = run.SesionReanudar;
    const std::int64_t candidatos = run.candidatosAtendidos();
    // The advanced search weighs every placement by the teachers' gaps,
    // which the repair does not see.
    const bool pesaHuecos = run.ajustes.GenAvanzada;
    const int huecos = pesaHuecos ? HuecosProfesores(run) : 0;
    if (Cadena(run, sesion, PasosExcursion, run.juiciosSondeo).reparar() == 1
        && (!pesaHuecos || HuecosProfesores(run) - huecos <= run.horasHuecoSondeo))
        return 1;
    if (run.EstadoGeneracion != EstadoEnMarcha)
        return 0;
    antes.restaurar();
    run.host().RefrescarCuadritos();
    run.restaurarAzar(azar);
    run.reinicios.restaurar(cuentas, run.candidatosAtendidos() - candidatos);
    run.SesionReanudar = reanudar;
    return -1;
}
