#pragma once

#include "generation/Conflictos.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// The cells a ring's first piece takes at a slot in the grids of its group
// and of its teacher (one the run does not choose), laid out once for the
// slots of a ring to be judged. Whatever else the judgement of a slot finds
// in the way, the rings holding those cells must make way for it: the
// repair reads them to know the least a slot can cost without judging it.
class CeldasPropias
{
public:
    void preparar(std::int32_t anillo)
    {
        m_n = 0;
        const Sesion &p = Sesiones[std::size_t(anillo)];
        if (!PiezaReal(p))
            return;
        m_capa = CapaDeBanda(p);
        m_desplazamiento = (p.Desplazamiento + p.Pieza) * PasoSlots();
        m_duracion = p.Duracion;
        anadir(OcupacionGrupos, GrupoEfectivo(p));
        for (const std::int32_t t : {p.ProfReasignado, p.Prof})
            if (EntidadConRejilla(Profes, OcupacionProfes, t)) {
                anadir(OcupacionProfes, t);
                break;
            }
    }

    // Calls f once with each ring of one piece holding one of the cells at
    // slot, for the first MaxMover of them; cells past the slot's day are not
    // the piece's. A ring of several pieces is left out: the judgement names
    // it by one of its pieces, and which one depends on the cell it met
    // first.
    template <class F>
    void recorrer(int slot, F &&f) const
    {
        const int porDia = 2 * NumHoras;
        const int finDia = std::min((slot / porDia + 1) * porDia, SlotsSemana());
        const int desde = std::max(slot + m_desplazamiento, 0);
        const int hasta = std::min(slot + m_desplazamiento + m_duracion, finDia);
        std::array<std::int32_t, MaxMover> vistos;
        int n = 0;
        for (int k = 0; k < m_n; ++k)
            for (int x = desde; x < hasta; ++x) {
                const std::int32_t q = m_rejillas[std::size_t(k)]->celda(m_capa, x);
                if (q < 0 || !unaPieza(q) || std::find(vistos.begin(), vistos.begin() + n, q) != vistos.begin() + n)
                    continue;
                vistos[std::size_t(n++)] = q;
                f(q);
                if (n == MaxMover)
                    return;
            }
    }

private:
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

    void anadir(const std::vector<Ocupacion> &rejillas, std::int32_t i)
    {
        if (IndiceValido(i) && std::size_t(i) < rejillas.size() && rejillas[std::size_t(i)].capas() > m_capa)
            m_rejillas[std::size_t(m_n++)] = &rejillas[std::size_t(i)];
    }

    std::array<const Ocupacion *, 2> m_rejillas{};
    int m_n = 0;
    int m_capa = 0;
    int m_desplazamiento = 0;
    int m_duracion = 0;
};
