#include "generation/ReiniciosCamino.h"

#include "core/Colocacion.h"

std::int64_t Luby(int i)
{
    // The sequence is its own first 2^(k-1) - 1 terms twice over, then
    // 2^(k-1): the term at 2^k - 1 is 2^(k-1), and a term before it is the
    // term as many places into the sequence's start.
    for (;;) {
        int k = 1;
        while ((std::int64_t(1) << k) - 1 < i)
            ++k;
        if ((std::int64_t(1) << k) - 1 == i)
            return std::int64_t(1) << (k - 1);
        i -= int((std::int64_t(1) << (k - 1)) - 1);
    }
}

void ReiniciosCamino::empezar()
{
    m_inicio.tomar();
    m_empezado = true;
}

void ReiniciosCamino::anotarFuera(int sinColocar, std::int64_t candidatos)
{
    if (m_menosFuera < 0 || sinColocar < m_menosFuera) {
        m_menosFuera = sinColocar;
        m_candidatosMenos = candidatos;
        m_reparacionesMenos = m_reparaciones;
    }
}

bool ReiniciosCamino::estancado(std::int64_t candidatos) const
{
    const std::int64_t limite = presupuesto();
    return m_menosFuera >= 0 && limite >= 0
        && (candidatos - m_candidatosMenos >= limite
            || m_reparaciones - m_reparacionesMenos >= ReparacionesPorUnidad * Luby(m_reinicios + 1));
}

void ReiniciosCamino::abandonar(FotoHorario &&mejor, int sinColocar, int reanudar)
{
    ++m_reinicios;
    m_menosFuera = -1;
    if (m_mejorSinColocar >= 0 && sinColocar >= m_mejorSinColocar)
        return;
    m_mejor = std::move(mejor);
    m_mejorSinColocar = sinColocar;
    m_mejorReanudar = reanudar;
}

int ReiniciosCamino::alPararse()
{
    if (m_mejorSinColocar < 0 || SinColocar.total() <= m_mejorSinColocar)
        return -1;
    m_mejor.restaurar();
    return m_mejorReanudar;
}
