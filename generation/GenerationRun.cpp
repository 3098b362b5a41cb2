#include "generation/GenerationRun.h"

#include "core/Colocacion.h"
#include "core/Numerar.h"
#include "core/Tablas.h"

#include "platform/MainWindowServices.h"

#include <QDateTime>

#include <algorithm>
#include <new>

bool GenerationRun::prepararLanzamiento()
{
    try {
        CacheHorasProf.assign(MaxProfes, -1);
        CacheDiasSinMinimo.assign(MaxProfes, -1);
        cache.preparar();
        RecontarCeldasUsadasAulas();
        const std::size_t aulas = std::size_t(std::clamp(NAulas, 0, MaxAulas));
        AuxAulas.resize(std::max(AuxAulas.size(), aulas));
        std::ranges::fill(AuxAulas, UsoAula{Ninguno, 30000, 30000});
        AuxProfes.resize(std::max(AuxProfes.size(), std::size_t(std::clamp(NProfes, 0, MaxProfes))));
        std::ranges::fill(AuxProfes, 0);
        m_aulasConProf.clear();
        m_aulasConProf.reserve(AuxAulas.size());
        m_aulasConUso.clear();
        m_aulasConUso.reserve(AuxAulas.size());
        m_profesConAlumnos.clear();
        m_profesConAlumnos.reserve(AuxProfes.size());
        return true;
    } catch (const std::bad_alloc &) {
        cache.liberar();
        mainWindowServices().MemoriaInsuficiente("EN GENERAR");
        return false;
    }
}

void GenerationRun::ponerProfAula(std::int32_t aula, std::int32_t prof)
{
    UsoAula &uso = AuxAulas[std::size_t(aula)];
    if (uso.Prof == Ninguno && prof != Ninguno)
        m_aulasConProf.push_back(aula);
    uso.Prof = prof;
}

void GenerationRun::ponerPlazasAula(std::int32_t aula, std::int32_t plazas)
{
    UsoAula &u = AuxAulas[std::size_t(aula)];
    if (u.PlazasLibres == 30000 && u.Uso == 30000)
        m_aulasConUso.push_back(aula);
    u.PlazasLibres = plazas;
}

void GenerationRun::ponerUsoAula(std::int32_t aula, std::int32_t uso)
{
    UsoAula &u = AuxAulas[std::size_t(aula)];
    if (u.PlazasLibres == 30000 && u.Uso == 30000)
        m_aulasConUso.push_back(aula);
    u.Uso = uso;
}

void GenerationRun::sumarAlumnos(std::int32_t prof, std::int32_t alumnos)
{
    std::int32_t &n = AuxProfes[std::size_t(prof)];
    if (n == 0 && alumnos != 0)
        m_profesConAlumnos.push_back(prof);
    n += alumnos;
}

void GenerationRun::borrarProfesAulas()
{
    for (const std::int32_t a : m_aulasConProf)
        AuxAulas[std::size_t(a)].Prof = Ninguno;
    m_aulasConProf.clear();
}

void GenerationRun::borrarUsosAulas()
{
    for (const std::int32_t a : m_aulasConUso)
        AuxAulas[std::size_t(a)].PlazasLibres = AuxAulas[std::size_t(a)].Uso = 30000;
    m_aulasConUso.clear();
}

void GenerationRun::borrarAlumnos()
{
    for (const std::int32_t t : m_profesConAlumnos)
        AuxProfes[std::size_t(t)] = 0;
    m_profesConAlumnos.clear();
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
