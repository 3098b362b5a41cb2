#pragma once

#include "generation/Conflictos.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// The cells a ring's pieces take at a slot in the grids of their groups and
// of their teachers (those the run does not choose), laid out once for the
// slots of a ring to be judged. Whatever else the judgement of a slot finds
// in the way, the rings holding those cells must make way for it: the
// repair reads them to know the least a slot can cost without judging it.
class CeldasPropias
{
public:
    void preparar(std::int32_t anillo)
    {
        m_n = 0;
        bool primera = true;
        RecorrerAnillo(anillo, [&](int, const Sesion &p) {
            if (PiezaReal(p))
                anadirPieza(p);
            if (std::exchange(primera, false))
                m_primera = m_n;
            return m_n + 2 <= MaxTramos;
        });
    }

    // Calls f once with each ring of one piece holding one of the cells of
    // the ring's first piece at slot, for the first MaxMover of them. A ring
    // of several pieces is left out: the judgement names it by one of its
    // pieces, and which one depends on the cell it met first.
    template <class F>
    void recorrer(int slot, F &&f) const
    {
        visitar(slot, m_primera, false, [&](std::int32_t q, bool) { f(q); });
    }

    // Calls f(q, sola) once with each ring holding one of the cells of any
    // of the ring's pieces at slot, for the first MaxMover of them: q is the
    // piece met, sola whether it is a ring by itself.
    template <class F>
    void recorrerAnillos(int slot, F &&f) const
    {
        visitar(slot, m_n, true, f);
    }

private:
    // The cells of one piece in one grid.
    struct Tramo
    {
        const Ocupacion *rejilla = nullptr;
        int capa = 0;
        int desplazamiento = 0;
        int duracion = 0;
    };
    // Two grids for each of the first pieces of a ring; the cells of pieces
    // past them are not read, which only lowers the least cost.
    static constexpr int MaxTramos = 32;

    void anadirPieza(const Sesion &p)
    {
        const Tramo tramo{nullptr, CapaDeBanda(p), (p.Desplazamiento + p.Pieza) * PasoSlots(), p.Duracion};
        anadir(tramo, OcupacionGrupos, GrupoEfectivo(p));
        for (const std::int32_t t : {p.ProfReasignado, p.Prof})
            if (EntidadConRejilla(Profes, OcupacionProfes, t)) {
                anadir(tramo, OcupacionProfes, t);
                break;
            }
    }

    void anadir(Tramo tramo, const std::vector<Ocupacion> &rejillas, std::int32_t i)
    {
        if (IndiceValido(i) && std::size_t(i) < rejillas.size() && rejillas[std::size_t(i)].capas() > tramo.capa) {
            tramo.rejilla = &rejillas[std::size_t(i)];
            m_tramos[std::size_t(m_n++)] = tramo;
        }
    }

    // f(q, sola) for each ring in the cells of the first tramos at slot;
    // rings of several pieces only with varias. Cells past the slot's day
    // are not the ring's.
    template <class F>
    void visitar(int slot, int tramos, bool varias, F &&f) const
    {
        const int porDia = 2 * NumHoras;
        const int finDia = std::min((slot / porDia + 1) * porDia, SlotsSemana());
        std::array<std::int32_t, MaxMover> vistos;
        int n = 0;
        for (const Tramo &t : std::span(m_tramos).first(std::size_t(tramos))) {
            const int desde = std::max(slot + t.desplazamiento, 0);
            const int hasta = std::min(slot + t.desplazamiento + t.duracion, finDia);
            for (int x = desde; x < hasta; ++x) {
                const std::int32_t q = t.rejilla->celda(t.capa, x);
                if (q < 0)
                    continue;
                const bool sola = unaPieza(q);
                if (!sola && !varias)
                    continue;
                const auto primeros = std::span(vistos).first(std::size_t(n));
                if (sola ? std::ranges::find(primeros, q) != primeros.end()
                         : std::ranges::any_of(primeros, [&](std::int32_t v) { return MismoAnillo(v, q); }))
                    continue;
                vistos[std::size_t(n++)] = q;
                f(q, sola);
                if (n == MaxMover)
                    return;
            }
        }
    }

    // Whether piece q is a ring by itself. The noted rings answer from a
    // packed table: the pieces of a ring lie side by side, so q is alone
    // when it is its ring's lowest piece and the piece above it is not of
    // its ring. A piece not noted is answered from its record.
    static bool unaPieza(std::int32_t q)
    {
        const int anillo = AnilloNotado(q);
        if (anillo < 0)
            return Sesiones[std::size_t(q)].Siguiente == q;
        return anillo == q && AnilloNotado(q + 1) != q;
    }

    std::array<Tramo, MaxTramos> m_tramos{};
    int m_n = 0;       // tramos laid out
    int m_primera = 0; // of them, the first piece's
};
