/*
 * Hands out free record numbers in rising order and remembers them, since the core still shows
 * them as free, and warns the user when too few are left.
 */
#include "dataentry/RegistrosReservados.h"

#include "shell/TextosIdioma.h"

#include "core/Idioma.h"

#include "platform/Mensaje.h"

#include <algorithm>

ReservaRegistros::ReservaRegistros(int limite, std::function<bool(int)> libre)
    : m_limite(limite), m_libre(std::move(libre)), m_reservado(std::size_t(limite), false)
{
}

bool ReservaRegistros::disponible(int id) const
{
    return !m_reservado[std::size_t(id)] && m_libre(id);
}

int ReservaRegistros::disponibles() const
{
    int n = 0;
    for (int i = 0; i < m_limite; ++i)
        n += disponible(i);
    return n;
}

int ReservaRegistros::tomar()
{
    // The search resumes at m_desde: after record 3 is taken it starts at 4.
    for (; m_desde < m_limite; ++m_desde)
        if (disponible(m_desde)) {
            m_reservado[std::size_t(m_desde)] = true;
            return m_desde++;
        }
    return -1;
}

void ReservaRegistros::soltar(int id)
{
    if (id < 0 || id >= m_limite)
        return;
    m_reservado[std::size_t(id)] = false;
    // Moving the start back lets tomar() find a released record below it.
    m_desde = std::min(m_desde, id);
}

void AvisarSinRegistros(int faltan)
{
    // The literal is split because the "a" after \xF1 is a hex digit and would be read into the
    // escape.
    QByteArray aviso = TextoTraducido("SSinRegistrosLibres",
                                      "No hay registros libres para %d filas. No se ha a\xF1" "adido ninguna.");
    aviso.replace("%d", QByteArray::number(faltan));
    Mensaje(aviso, TituloAtencion, MB_OK | MB_ICONEXCLAMATION);
}
