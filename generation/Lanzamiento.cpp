/*
 * Prepares a generation run and drives it from the window's buttons and timer, with all state kept
 * in the GenerationRun. PrepararLanzamiento comes first, then PrepararVentana puts the walk at the
 * top of the session table. BGenerarClick then starts or resumes the search, and Timer1Timer may
 * call it again after a wait.
 */
#include "generation/Lanzamiento.h"

#include "generation/Busqueda.h"
#include "generation/Ejecucion.h"
#include "generation/GenerationRun.h"
#include "generation/Incidencias.h"

#include "core/Idioma.h"
#include "core/Numerar.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/dbase/DbError.h"

bool PrepararLanzamiento(GenerationRun &run, const QByteArray &modo, std::optional<std::uint64_t> semilla)
{
    if (!run.prepararLanzamiento())
        return false;
    if (semilla)
        run.IniciarAzar(*semilla);
    else
        run.IniciarAzar();
    run.ModoGeneracion = modo;
    run.UltimaIntentada = -1;
    run.escalada.olvidar();
    PreguntarComprobaciones = modo == "PonerTodas";
    try {
        VaciarIncidencias();
    } catch (const dbase::DatabaseError &e) {
        Mensaje(toCp1252(e.message()), TextoTraducido("SAtencion", "Atenci\xF3n"), MB_OK | MB_ICONSTOP);
        return false;
    }
    // Reached only once the table is empty, so the cleared marks and the rows agree.
    run.host().incidencias().empezar();
    return true;
}

void PrepararVentana(GenerationRun &run, int sesionEditada, int sesionActual)
{
    run.EstadoGeneracion = EstadoEnMarcha;
    run.MemoriaBusqueda = 0;
    run.FaseRepaso = 0;
    run.SesionEnCurso = run.SesionReanudar = UltimaSesion;
    run.CopiaSesionEditada = sesionEditada;
    run.CopiaSesionActual = sesionActual;
    run.temporizador = Temporizador{};
}

bool BGenerarClick(GenerationRun &run)
{
    run.temporizador.sinReanudar();
    run.ParadaUsuario = 0;
    run.host().botonesEnMarcha(true);
    run.SesionEnCurso = run.SesionReanudar;
    run.host().RefrescarCuadritos();
    // PrepararVentana leaves this state set, so the first click starts from UltimaSesion; in
    // another state the walk goes on from SesionReanudar, set above.
    if (run.EstadoGeneracion == EstadoEnMarcha)
        run.SesionEnCurso = UltimaSesion;
    return EjecutarModo(run, run.CopiaSesionEditada);
}

void BSigSesClick(GenerationRun &run)
{
    run.EstadoGeneracion = EstadoSaltar;
}

Temporizador::Accion Timer1Timer(GenerationRun &run)
{
    const Temporizador::Accion accion = run.temporizador.onTick(run, run.host().RelojTotal());
    // The restart runs inside the tick, and its answer is dropped; the caller gets only the
    // timer's action.
    if (accion == Temporizador::Accion::Reanudar)
        BGenerarClick(run);
    return accion;
}
