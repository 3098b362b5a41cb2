#include "generation/Reparacion.h"

#include "generation/Desplazamiento.h"
#include "generation/GenerationRun.h"
#include "generation/Reparto.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Tablas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// A ring is judged with its rooms to be chosen afresh, as the search starts
// every attempt; its teacher stays the one its class line was given.
void olvidarAulas(int anillo)
{
    RecorrerAnillo(anillo, [](int, Sesion &p) {
        if (PiezaReal(p))
            p.AulaElegida = Ninguno;
        return true;
    });
}

int piezasReales(int anillo)
{
    int n = 0;
    RecorrerAnillo(anillo, [&](int, const Sesion &p) { return n += PiezaReal(p), true; });
    return n;
}

int piezaMasAlta(int anillo)
{
    int alta = anillo;
    RecorrerAnillo(anillo, [&](int i, const Sesion &) { return alta = std::max(alta, i), true; });
    return alta;
}

class Cadena
{
public:
    explicit Cadena(GenerationRun &run) : m_run(run), m_tabu(Sesiones.size(), -1) {}

    int reparar(int sesion)
    {
        m_fuera.push_back({PrimeraPiezaAnillo(sesion), -1});
        int sinSitio = 0; // rings in a row that had nowhere to go
        while (!m_fuera.empty() && sinSitio < int(m_fuera.size())) {
            if (m_run.EstadoGeneracion != EstadoEnMarcha)
                break;
            // Any ring still out, at random: always the last one taken out
            // sends the chain round in circles.
            std::swap(m_fuera[std::size_t(m_run.Azar(int(m_fuera.size())))], m_fuera.back());
            sinSitio = colocarUltima() ? 0 : sinSitio + 1;
        }
        if (m_fuera.empty())
            return 1;
        for (const Fuera &f : m_fuera)
            m_run.SesionReanudar = std::max(m_run.SesionReanudar, piezaMasAlta(f.anillo));
        return 0;
    }

private:
    struct Fuera
    {
        std::int32_t anillo; // by its first piece
        std::int32_t antes;  // where it stood, not to go back to at once; -1 none
    };
    struct Eleccion
    {
        int slot = -1;
        int coste = 0;
        int empates = 0;
        std::array<std::int32_t, MaxMover> mover{};
    };

    int juzgar(int s, int slot, ListaMover mover)
    {
        const AjustesGeneracion &a = m_run.ajustes;
        const bool avanzada = a.GenAvanzada != 0;
        olvidarAulas(s);
        m_run.NivelMinimoSesiones = 0;
        return SesionesAMover(m_run, s, slot, avanzada ? 0 : a.PonderacionMinima, avanzada ? 0 : a.AlternanciaMinima,
                              avanzada ? 0 : a.ContiguidadMinima, avanzada ? 0 : a.PreferenciasMinima, mover);
    }

    bool tabu(std::int32_t anillo) const { return m_tabu[std::size_t(anillo)] > m_pasos; }

    // What taking the rings of mover out costs: their pieces, and far more
    // for one that is tabu.
    int coste(ListaMover mover) const
    {
        int c = 0;
        for (const std::int32_t m : mover)
            if (m >= 0)
                c += piezasReales(m) + (tabu(m) ? 1000 : 0);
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
        const Fuera f = m_fuera.back();
        const ListaCandidatas candidatas(m_run);
        const std::span<std::int32_t> lista = candidatas.lista();
        CeldasCandidatas(m_run, f.anillo, lista);
        std::array<std::int32_t, MaxMover> mover;
        // The slot to go to, and, for a ring with none, the slot with too
        // many rings in its way to clear one of them from.
        Eleccion destino, bloqueo;
        for (const std::int32_t t : lista) {
            if (t < 0 || t == f.antes)
                continue;
            const int v = juzgar(f.anillo, t, mover);
            if (m_run.EstadoGeneracion != EstadoEnMarcha)
                return true;
            if (v == 0) {
                destino.slot = t;
                break;
            }
            if (v < SlotImposible)
                comparar(destino, t, mover);
            else if (mover[MaxMover / 2 - 1] >= 0)
                comparar(bloqueo, t, mover);
        }
        if (destino.slot >= 0)
            colocar(f.anillo, destino.slot);
        else if (bloqueo.slot >= 0)
            despejar(bloqueo.mover);
        else
            return false;
        return true;
    }

    void sacar(std::int32_t anillo)
    {
        const int antes = QuitarAnillo(anillo);
        olvidarAulas(anillo);
        m_fuera.push_back({anillo, antes});
    }

    void colocar(int s, int slot)
    {
        // Judged again at the slot chosen: the rings in its way and its
        // rooms to choose are those of that slot.
        std::array<std::int32_t, MaxMover> mover;
        if (juzgar(s, slot, mover) >= SlotImposible)
            return;
        m_fuera.pop_back();
        for (const std::int32_t m : mover)
            if (m >= 0)
                sacar(m);
        ColocarAnillo(s, slot);
        m_run.host().RefrescarCuadritos();
        ++m_pasos;
        if (Sesiones[std::size_t(s)].Inicio < 0) {
            m_fuera.push_back({s, slot});
            return;
        }
        // Long enough to stop a ring and the ones it took out from trading
        // places back and forth; varied so that no two rings fall in step.
        m_tabu[std::size_t(s)] = m_pasos + 5 + m_run.Azar(6);
    }

    // One of the rings in the way, at random and not tabu when there is a
    // choice, is taken out to be placed elsewhere.
    void despejar(ListaMover mover)
    {
        std::array<std::int32_t, MaxMover> libres;
        int n = 0;
        for (const std::int32_t m : mover)
            if (m >= 0 && !tabu(m))
                libres[std::size_t(n++)] = m;
        if (n == 0)
            for (const std::int32_t m : mover)
                if (m >= 0)
                    libres[std::size_t(n++)] = m;
        sacar(libres[std::size_t(m_run.Azar(n))]);
        ++m_pasos;
        m_run.host().RefrescarCuadritos();
    }

    GenerationRun &m_run;
    std::vector<std::int64_t> m_tabu; // per first piece: the step until which it stays
    std::vector<Fuera> m_fuera;       // the rings still out
    std::int64_t m_pasos = 0;
};

} // namespace

int Reparar(GenerationRun &run, int sesion)
{
    run.empezarIntento();
    return Cadena(run).reparar(sesion);
}
