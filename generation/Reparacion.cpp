#include "generation/Reparacion.h"

#include "generation/Conflictos.h"
#include "generation/Desplazamiento.h"
#include "generation/GenerationRun.h"
#include "generation/Reparto.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Tablas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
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
    explicit Cadena(GenerationRun &run) : m_run(run) {}

    int reparar(int sesion)
    {
        m_fuera.push_back(PrimeraPiezaAnillo(sesion));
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
        const AjustesGeneracion &a = m_run.ajustes;
        const bool avanzada = a.GenAvanzada != 0;
        olvidarAulas(s);
        m_run.NivelMinimoSesiones = 0;
        return SesionesAMover(m_run, s, slot, avanzada ? 0 : a.PonderacionMinima, avanzada ? 0 : a.AlternanciaMinima,
                              avanzada ? 0 : a.ContiguidadMinima, avanzada ? 0 : a.PreferenciasMinima, mover);
    }

    static std::int64_t clave(std::int32_t anillo, std::int32_t slot) { return std::int64_t(anillo) * MaxSlots + slot; }
    bool tabu(std::int32_t anillo, std::int32_t slot) const
    {
        const auto i = m_tabu.find(clave(anillo, slot));
        return i != m_tabu.end() && i->second > m_pasos;
    }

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

    // What taking the rings of mover out costs: their pieces.
    static int coste(ListaMover mover)
    {
        int c = 0;
        for (const std::int32_t m : mover)
            if (m >= 0)
                c += piezasReales(m);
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
        const std::span<std::int32_t> lista = candidatas.lista();
        CeldasCandidatas(m_run, s, lista);
        std::array<std::int32_t, MaxMover> mover;
        // The slot to go to, and, for a ring with none, the slot with too
        // many rings in its way to clear one of them from.
        Eleccion destino, bloqueo;
        // A slot reached only by taking out a ring that could stand in for
        // this one leaves the timetable as it was, with the other ring out
        // instead: the last resort.
        Eleccion igualada;
        for (const std::int32_t t : lista) {
            if (t < 0 || tabu(s, t))
                continue;
            const int v = juzgar(s, t, mover);
            if (m_run.EstadoGeneracion != EstadoEnMarcha)
                return true;
            if (v == 0) {
                destino.slot = t;
                break;
            }
            if (v < SlotImposible)
                comparar(saleIgual(s, mover) ? igualada : destino, t, mover);
            else if (mover[MaxMover / 2 - 1] >= 0 && !saleIgual(s, mover))
                comparar(bloqueo, t, mover);
        }
        if (destino.slot >= 0)
            colocar(s, destino.slot);
        else if (bloqueo.slot >= 0)
            despejar(bloqueo.mover);
        else if (igualada.slot >= 0)
            colocar(s, igualada.slot);
        else
            return false;
        return true;
    }

    // Takes a ring out; it may not go back where it stood for a while,
    // the longer the more rings are out.
    void sacar(std::int32_t anillo)
    {
        const int antes = QuitarAnillo(anillo);
        olvidarAulas(anillo);
        m_fuera.push_back(anillo);
        if (antes >= 0)
            m_tabu[clave(anillo, antes)] = m_pasos + int(m_fuera.size()) * 6 / 10 + m_run.Azar(10) + 1;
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
            m_fuera.push_back(s);
            m_tabu[clave(s, slot)] = m_pasos + 1;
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
    std::unordered_map<std::int64_t, std::int64_t> m_tabu; // (ring, slot): the step until which it may not go back
    std::vector<std::int32_t> m_fuera; // the rings still out, by their first pieces
    std::int64_t m_pasos = 0;
};

} // namespace

int Reparar(GenerationRun &run, int sesion)
{
    run.empezarIntento();
    return Cadena(run).reparar(sesion);
}
