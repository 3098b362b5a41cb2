#include "generation/Ejecucion.h"

#include "generation/Busqueda.h"
#include "generation/Conflictos.h"
#include "generation/GenerationRun.h"

#include "core/Anillos.h"
#include "core/Apila.h"
#include "core/AsignaClav.h"
#include "core/Colocacion.h"
#include "core/Numerar.h"
#include "core/Tablas.h"

bool EmpezarPonerTodas(GenerationRun &run)
{
    run.FaseRepaso = 0;
    SesionesCreadas = 1;
    if (MediasHoras) {
        run.ajustes.ContiguidadInicial = 2;
        run.ajustes.ContiguidadMinima = 0;
    }
    ClavesPendientes = 1;
    VaciarSolucion(true);
    if (!AsignaClav())
        return false;
    ClavesPendientes = 0;
    if (!Numerar() || !Apila()) {
        ClavesPendientes = 1;
        return false;
    }
    SesionesAlDia = 1;
    run.sesionesReconstruidas();
    RecontarCeldasUsadasAulas();
    run.prepararBusqueda();
    run.SesionEnCurso = UltimaSesion;
    run.UltimaIntentada = -1;
    PonerTodas(run);
    ClavesPendientes = 1;
    return true;
}

bool PonerTodas(GenerationRun &run)
{
    run.Colocando = 1;
    run.EstadoGeneracion = EstadoEnMarcha;
    for (;;) {
        while (run.SesionEnCurso >= 0 && !PiezaReal(Sesiones[std::size_t(run.SesionEnCurso)]))
            --run.SesionEnCurso;
        if (run.SesionEnCurso < 0) {
            FinGeneracion(run);
            return true;
        }
        run.SesionReanudar = run.SesionEnCurso;
        const Sesion &p = Sesiones[std::size_t(run.SesionEnCurso)];
        const bool repetida = run.UltimaIntentada >= 0 && Sesiones[std::size_t(run.UltimaIntentada)].Inicio < 0
                           && run.UltimaIntentada != run.SesionEnCurso
                           && AnillosEquivalentes(run.SesionEnCurso, run.UltimaIntentada);
        if ((p.Flags & FlagFijada) || p.Inicio >= 0 || repetida) {
            run.SesionEnCurso = AnilloAnterior(run.SesionEnCurso);
            continue;
        }
        run.UltimaIntentada = run.SesionEnCurso;
        run.host().MostrarProgreso(run.SesionEnCurso);
        ColocarAnilloGenerar(run, run.SesionEnCurso, -1);
        switch (run.EstadoGeneracion) {
        case EstadoParar:
            run.host().InformarFallo(run.UltimaIntentada);
            run.SesionEnCurso = AnilloAnterior(run.UltimaIntentada);
            return false;
        case EstadoTerminar:
            run.SesionEnCurso = AnilloAnterior(run.UltimaIntentada);
            return false;
        case EstadoSaltar:
            if (run.SesionEnCurso > 0)
                run.EstadoGeneracion = EstadoEnMarcha;
            run.SesionEnCurso = AnilloAnterior(run.SesionEnCurso);
            break;
        default:
            run.SesionEnCurso = AnilloAnterior(run.SesionEnCurso);
            break;
        }
    }
}

int SesionesSinColocar()
{
    int n = 0;
    for (int s = 0; s <= UltimaSesion; ++s)
        n += PiezaReal(Sesiones[std::size_t(s)]) && Sesiones[std::size_t(s)].Inicio < 0;
    return n;
}

int FinGeneracion(GenerationRun &run)
{
    int sinColocar = 0;
    for (int s = 0; s <= UltimaSesion; ++s) {
        Sesion &p = Sesiones[std::size_t(s)];
        if (!PiezaReal(p) || p.Inicio >= 0)
            continue;
        ++sinColocar;
        if (p.Aula == Indeterminado)
            p.AulaElegida = Ninguno;
        if (p.Prof == Indeterminado)
            p.ProfElegido = Ninguno;
    }
    SesionesCreadas = 1;
    Modificado = 1;
    run.host().FinGeneracion(sinColocar);
    return sinColocar;
}
