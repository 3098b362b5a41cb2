#include "core/EntidadesEfectivas.h"

#include <new>

EntidadesEfectivas Efectivas;

void EntidadesEfectivas::empezar()
{
    if (m_abiertas++ > 0)
        return;
    ++m_vuelta;
    // Sized once to the session table, which never grows; without the
    // memory every answer is simply worked out afresh.
    if (m_copias.size() < Sesiones.size()) {
        try {
            m_copias.resize(Sesiones.size());
        } catch (const std::bad_alloc &) {
            m_copias = {};
        }
    }
    m_guardables = m_copias.size();
}

void EntidadesEfectivas::terminar()
{
    if (m_abiertas > 0 && --m_abiertas == 0)
        m_guardables = 0;
}

EntidadesPieza EntidadesEfectivas::afresco(const Sesion &p)
{
    return EntidadesPieza::de(p);
}

EntidadesPieza EntidadesEfectivas::renovar(int a, const Sesion &p)
{
    Copia &copia = m_copias[std::size_t(a)];
    std::memcpy(copia.campos.data(), campos(p), TamCampos);
    copia.entidades = EntidadesPieza::de(p);
    copia.vuelta = m_vuelta;
    return copia.entidades;
}
