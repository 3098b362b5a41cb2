#include "generation/GenerationRun.h"

#include "core/Tablas.h"

#include "platform/MainWindowServices.h"

#include <QDateTime>

#include <new>

bool GenerationRun::prepararLanzamiento()
{
    try {
        CacheHorasProf.assign(MaxProfes, -1);
        CacheDiasSinMinimo.assign(MaxProfes, -1);
        cache.preparar();
        return true;
    } catch (const std::bad_alloc &) {
        cache.liberar();
        mainWindowServices().MemoriaInsuficiente("EN GENERAR");
        return false;
    }
}

void GenerationRun::LeerCondiciones()
{
    EstadoVentanaGenerar ventana = m_host->leerVentana();
    ::LeerCondiciones(ajustes, ventana, FaseRepaso, ModoGeneracion);
    m_host->escribirVentana(ventana);
}

void GenerationRun::IniciarAzar()
{
    IniciarAzar(std::uint64_t(QDateTime::currentSecsSinceEpoch()));
}

void GenerationRun::IniciarAzar(std::uint64_t semilla)
{
    m_semilla = semilla;
    m_generador.seed(semilla);
}

int GenerationRun::Azar(int n)
{
    if (n <= 0)
        return 0;
    const std::uint64_t bruto = m_fuente ? m_fuente() : m_generador();
    return int(bruto % std::uint64_t(n));
}
