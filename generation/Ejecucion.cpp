/*
 * Runs the timetable search from start to end. EjecutarModo picks a driver by keyword, the
 * sessions are built or rebuilt, and a walk goes down the session table, handing each chosen ring
 * to ColocarAnilloGenerar, directly or through MoverAnillo. The search answers through
 * run.EstadoGeneracion, which the walk reads to step down, start again or stop; SesionEnCurso,
 * SesionReanudar and UltimaIntentada hold its place between calls. A walk that reaches the bottom
 * normally ends in FinGeneracion, while a stopped one returns false. After each rebuild,
 * sesionesReconstruidas, RecontarCeldasUsadasAulas and prepararBusqueda run in that order before a
 * ring is searched.
 */
#include "generation/Ejecucion.h"

#include "generation/Busqueda.h"
#include "generation/Combinaciones.h"
#include "generation/ComprobarCambio.h"
#include "generation/Conflictos.h"
#include "generation/GenerationRun.h"
#include "generation/PruebasColocacion.h"

#include "core/Anillos.h"
#include "core/Apila.h"
#include "core/Ajustes.h"
#include "core/AsignaClav.h"
#include "core/Colocacion.h"
#include "core/Idioma.h"
#include "core/Medidas.h"
#include "core/Numerar.h"
#include "core/Regenerar.h"
#include "core/Tablas.h"

#include "platform/Mensaje.h"

#include <algorithm>
#include <cstring>

// True means only that the sessions were built and the walk was run: the result of PonerTodas is
// dropped, so a walk stopped half way also answers true.
bool EmpezarPonerTodas(GenerationRun &run)
{
    EngineHost &host = run.host();
    if (Modificado) {
        const QByteArray pregunta =
            TextoTraducido("SSolucActModif", "Soluci\xF3n actual han sido modificada. \xBFSalvar?");
        switch (Mensaje(pregunta, TextoTraducido("SAdvertencia", "Advertencia"), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDYES:
            host.MSalvarDatosClick();
            break;
        case IDCANCEL:
            host.botonesEnMarcha(false);
            return false;
        default:
            break;
        }
    }
    run.Regenerando = 0;
    run.FaseRepaso = 0;
    SesionesCreadas = 1;
    host.PonerTitulo();
    if (MediasHoras) {
        run.ajustes.ContiguidadInicial = 2;
        run.ajustes.ContiguidadMinima = 0;
    }
    // The flag is 1 while the keys are assigned, 0 through Numerar, Apila and the walk, and 1
    // again on each way out after that.
    ClavesPendientes = 1;
    VaciarSolucion(true);
    if (!AsignaClav())
        return false;
    ClavesPendientes = 0;
    const bool numeradas = Numerar();
    // Apila runs only when Numerar succeeded. Either failure asks the window to close, but only a
    // failed Numerar also opens the data window.
    if (!numeradas || !Apila()) {
        ClavesPendientes = 1;
        host.BSalirClick();
        if (!numeradas)
            host.CrearMarcoDatos();
        return false;
    }
    SesionesAlDia = 1;
    run.sesionesReconstruidas();
    RecontarCeldasUsadasAulas();
    run.prepararBusqueda();
    run.SesionEnCurso = UltimaSesion;
    // With -1 here the walk's test for a ring equal to the last failed one cannot hold, so nothing
    // is skipped before a first attempt.
    run.UltimaIntentada = -1;
    run.escalada.olvidar();
    PonerTodas(run);
    ClavesPendientes = 1;
    return true;
}

namespace {

enum class Seleccion { Todas, NoColocadas, AsigMarcadas, Desplazadas };

// Whether the ring of piece i is among the rings the last hand change took
// out (the first 200 entries of its list).
bool desplazada(int i)
{
    // Entries that are -1 or lie beyond UltimaSesion are passed over before MismoAnillo sees them.
    // The comparison is by ring, so one listed piece is enough to select the ring through
    // whichever of its pieces the walk meets.
    const auto fin = SesionesDesplazadas.begin() + RegistroTrabajo;
    return std::any_of(SesionesDesplazadas.begin(), fin,
                       [i](std::int32_t s) { return s >= 0 && s <= UltimaSesion && MismoAnillo(s, i); });
}

// The repair gave the walk up: a new one from the timetable the first one
// started with.
void empezarOtroCamino(GenerationRun &run)
{
    run.reinicios.caminarDeNuevo();
    run.host().RefrescarCuadritos();
    run.escalada.olvidar();
    run.UltimaIntentada = -1;
    run.SesionEnCurso = run.SesionReanudar = UltimaSesion;
    run.EstadoGeneracion = EstadoEnMarcha;
}

// Stopped by the user or the clock, the run ends with the best timetable any
// walk reached.
void pararEnElMejorCamino(GenerationRun &run)
{
    // Only a stop by the user asks the earlier walks for a better timetable. A negative answer
    // leaves SesionReanudar and the window's grid as they are.
    if (run.ParadaUsuario)
        if (const int reanudar = run.reinicios.alPararse(); reanudar >= 0) {
            run.SesionReanudar = reanudar;
            run.host().RefrescarCuadritos();
        }
    InformarFallo(run, run.UltimaIntentada);
}

// The rings with starts closed by a fully booked teacher go before the
// walk, from the top of the table down: placed early they still have room
// on the starts left open to them. A walk given up on the way starts again
// with them. False when one of them fails, which ends the walk. The search
// of a ring moves the walk's place (to the end of a group of rings, or to
// the mark of a search cut short), and the place to go on from after a
// failure may be an earlier run's: the walk, and a restart after a failure
// here, go on from where the walk stood before these rings.
bool colocarConIniciosCerrados(GenerationRun &run)
{
    const InicioReservado &cerrados = run.cache.iniciosCerrados();
    int enCurso = run.SesionEnCurso;
    for (int k = UltimaSesion; k >= 0;) {
        // r is the first real piece at or below k. The tests look at r, while the steps down are
        // taken from k.
        int r = k;
        while (r >= 0 && !PiezaReal(Sesiones[std::size_t(r)]))
            --r;
        if (r < 0 || !cerrados.tiene(r) || Sesiones[std::size_t(r)].Inicio >= 0
            || (Sesiones[std::size_t(r)].Flags & FlagFijada)) {
            k = AnilloAnterior(k);
            continue;
        }
        run.UltimaIntentada = r;
        // The search may move both places, so SesionReanudar is set before it to where the main
        // walk stood, and SesionEnCurso is put back right after it.
        run.SesionReanudar = enCurso;
        run.host().MostrarProgreso(r);
        ColocarAnilloGenerar(run, r, -1);
        run.SesionEnCurso = enCurso;
        // A search cut short by its bound also reports EstadoParar. If the ring has a start all
        // the same, the attempt counts as a success and the pass goes on.
        if (run.EstadoGeneracion == EstadoParar && run.intentoCortado() && Sesiones[std::size_t(r)].Inicio >= 0)
            run.EstadoGeneracion = EstadoEnMarcha;
        // The restart has moved SesionEnCurso to the top, so enCurso is read again; with the old
        // value the next ring would send the walk back to its place in the abandoned attempt.
        if (run.EstadoGeneracion == EstadoReiniciar) {
            empezarOtroCamino(run);
            enCurso = run.SesionEnCurso;
            k = UltimaSesion;
            continue;
        }
        if (run.EstadoGeneracion == EstadoParar)
            pararEnElMejorCamino(run);
        // EstadoSaltar is no failure here: the ring stays as the search left it and the pass goes
        // on to the next one.
        if (run.EstadoGeneracion != EstadoEnMarcha && run.EstadoGeneracion != EstadoSaltar)
            return false;
        run.EstadoGeneracion = EstadoEnMarcha;
        k = AnilloAnterior(k);
    }
    return true;
}

// The placing walk of the three placing drivers; true when it reached the
// bottom.
bool caminarColocando(GenerationRun &run, Seleccion seleccion)
{
    run.Colocando = 1;
    run.EstadoGeneracion = EstadoEnMarcha;
    // A continued run keeps the starting timetable already recorded, so a later restart still goes
    // back to the first one.
    if (!run.reinicios.empezado())
        run.reinicios.empezar();
    // Only a full PonerTodas outside the review gives these rings their turn first. The review and
    // the other placing drivers go straight to the walk.
    const bool cerradosPrimero = seleccion == Seleccion::Todas && run.FaseRepaso == 0;
    if (cerradosPrimero && !colocarConIniciosCerrados(run))
        return false;
    for (;;) {
        while (run.SesionEnCurso >= 0 && !PiezaReal(Sesiones[std::size_t(run.SesionEnCurso)]))
            --run.SesionEnCurso;
        if (run.SesionEnCurso < 0)
            return true;
        run.SesionReanudar = run.SesionEnCurso;
        // p is a reference, so the test of p.Inicio after the search sees the start the ring has
        // just been given.
        const Sesion &p = Sesiones[std::size_t(run.SesionEnCurso)];
        // A ring equal to the one left out is skipped once the walk has
        // passed that one. Above it (a repair that left rings out sends the
        // walk back up to them) the walk has yet to reach it.
        const bool repetida = run.UltimaIntentada > run.SesionEnCurso
                           && Sesiones[std::size_t(run.UltimaIntentada)].Inicio < 0
                           && AnillosEquivalentes(run.SesionEnCurso, run.UltimaIntentada);
        // The step is one piece, not one ring, because the mark belongs to the class line of the
        // piece. A ring that also holds a piece of a marked line is still found lower down.
        if (seleccion == Seleccion::AsigMarcadas && Asigs[std::size_t(p.Asig)].MARCA == 0) {
            --run.SesionEnCurso;
            continue;
        }
        // Fixed rings are left alone even when unplaced, and rings that already have a start need
        // nothing, which lets a continued walk pass quickly over what was done before.
        if ((p.Flags & FlagFijada) || p.Inicio >= 0 || repetida
            || (seleccion == Seleccion::Desplazadas && !desplazada(run.SesionEnCurso))) {
            run.SesionEnCurso = AnilloAnterior(run.SesionEnCurso);
            continue;
        }
        run.UltimaIntentada = run.SesionEnCurso;
        run.host().MostrarProgreso(run.SesionEnCurso);
        ColocarAnilloGenerar(run, run.SesionEnCurso, -1);
        if (run.FaseRepaso != 0) {
            // Inside the review nothing stops it but Parar.
            if (run.ParadaUsuario) {
                // The stop is used up here, and the false result makes Repasar leave out its
                // second phase.
                run.ParadaUsuario = 0;
                return false;
            }
            // The state the search left is overwritten, so a ring that fails in the review is
            // simply left out and the walk carries on below it.
            run.SesionEnCurso = AnilloAnterior(run.SesionReanudar);
            run.EstadoGeneracion = EstadoEnMarcha;
            continue;
        }
        // The advanced search cut short by its bound applies the best it found.
        if (run.EstadoGeneracion == EstadoParar && run.intentoCortado() && p.Inicio >= 0) {
            run.EstadoGeneracion = EstadoEnMarcha;
            // The place returns to the ring just placed, and the default case below then steps
            // past it like any other success.
            run.SesionEnCurso = run.UltimaIntentada;
        }
        switch (run.EstadoGeneracion) {
        case EstadoParar:
            pararEnElMejorCamino(run);
            run.SesionEnCurso = AnilloAnterior(run.UltimaIntentada);
            return false;
        case EstadoTerminar:
            run.SesionEnCurso = AnilloAnterior(run.UltimaIntentada);
            return false;
        case EstadoSaltar:
            // At index 0 the state stays EstadoSaltar while the place moves down; above it the
            // walk is set running again.
            if (run.SesionEnCurso > 0)
                run.EstadoGeneracion = EstadoEnMarcha;
            run.SesionEnCurso = AnilloAnterior(run.SesionEnCurso);
            break;
        case EstadoReiniciar:
            // The place is already back at the top, so there is no step down. The rings with
            // closed starts must go first again because the new walk begins from the starting
            // timetable.
            empezarOtroCamino(run);
            if (cerradosPrimero && !colocarConIniciosCerrados(run))
                return false;
            break;
        default:
            run.SesionEnCurso = AnilloAnterior(run.SesionEnCurso);
            break;
        }
    }
}

enum class Movidas { NoCondic, Marcadas };

// Tells whether the moving walk should take up the ring of piece p. For NoCondic the piece must be
// placed, not fixed, and break at least one condition; with GenAvanzada the conditions no longer
// matter, but a preference result of 2 still keeps the ring where it is.
bool seleccionada(GenerationRun &run, const Sesion &p, Movidas cuales)
{
    // The mark alone decides here, before the tests for placed and fixed pieces.
    if (cuales == Movidas::Marcadas)
        return (p.Flags & FlagMarcada) != 0;
    if (p.Inicio < 0 || (p.Flags & FlagFijada))
        return false;
    const AjustesGeneracion &a = run.ajustes;
    // Goes back from the start of this piece to the start of the whole ring. With Inicio 14,
    // Desplazamiento 1, Pieza 2 and a step of 2, the ring starts at 14 - 3 x 2 = 8. MoverAnillo
    // uses the same sum.
    const int slot = p.Inicio - (p.Desplazamiento + p.Pieza) * PasoSlots();
    if (CumplePreferencias(run, p, slot, a.PreferenciasInicial) == 2)
        return false;
    // The alternation check gives a level rather than a yes or no: with a minimum of 2, a result
    // of 1 selects the ring and a result of 2 does not. For the others, 0 means broken.
    return a.GenAvanzada || CumplePonderacion(run, p, slot, a.PonderacionInicial) == 0
        || ComprobarAlternancia(p, slot, a.AlternanciaMinima) < a.AlternanciaMinima
        || CumpleContiguidad(run, p, slot, 100) == 0 || CumplePreferencias(run, p, slot, a.PreferenciasInicial) == 0
        || CumpleHorasProfesor(run, -1, &p, slot, a.MinimoSesionesProf) == 0;
}

// The moving walk; true when it reached the bottom.
bool caminarMoviendo(GenerationRun &run, Movidas cuales)
{
    run.Colocando = 0;
    run.EstadoGeneracion = EstadoEnMarcha;
    for (;;) {
        while (run.SesionEnCurso >= 0 && !PiezaReal(Sesiones[std::size_t(run.SesionEnCurso)]))
            --run.SesionEnCurso;
        if (run.SesionEnCurso < 0)
            return true;
        run.SesionReanudar = run.SesionEnCurso;
        if (!seleccionada(run, Sesiones[std::size_t(run.SesionEnCurso)], cuales)) {
            // One piece down, not one ring, since the conditions are tested piece by piece: a ring
            // whose upper piece passes can still be selected through a lower one.
            --run.SesionEnCurso;
            continue;
        }
        run.UltimaIntentada = run.SesionEnCurso;
        run.host().MostrarProgreso(run.SesionEnCurso);
        MoverAnillo(run, run.SesionEnCurso);
        if (run.FaseRepaso != 0) {
            if (run.ParadaUsuario) {
                run.ParadaUsuario = 0;
                return false;
            }
            run.SesionEnCurso = AnilloAnterior(run.SesionReanudar);
            run.EstadoGeneracion = EstadoEnMarcha;
            continue;
        }
        switch (run.EstadoGeneracion) {
        case EstadoParar:
            InformarFallo(run, run.UltimaIntentada);
            // Both places go below the failed ring, unlike in the placing walk. MoverAnillo has
            // already put the ring back, so going on from below leaves no session out.
            run.SesionEnCurso = run.SesionReanudar = AnilloAnterior(run.UltimaIntentada);
            return false;
        case EstadoTerminar:
            run.SesionEnCurso = AnilloAnterior(run.UltimaIntentada);
            return false;
        case EstadoSaltar:
            if (run.SesionEnCurso > 0) {
                run.SesionEnCurso = run.SesionReanudar = AnilloAnterior(run.SesionEnCurso);
                run.EstadoGeneracion = EstadoEnMarcha;
            } else {
                run.SesionEnCurso = AnilloAnterior(run.SesionEnCurso);
            }
            break;
        default:
            run.SesionEnCurso = AnilloAnterior(run.SesionEnCurso);
            break;
        }
    }
}

QByteArray texto(const char *clave, const char *defecto)
{
    return TextoTraducido(clave, defecto);
}

// An index outside the table gives an empty text, so callers may pass -1 when no ring is in hand.
QByteArray descripcion(int sesion)
{
    if (sesion < 0 || sesion >= int(Sesiones.size()))
        return {};
    char d[TamDescripcionSesion];
    DescribirSesion(Sesiones[std::size_t(sesion)], d);
    // The length is bounded by the buffer, so a description that fills it without a closing zero
    // is not read past its end.
    return QByteArray(d, qsizetype(strnlen(d, sizeof d)));
}

} // namespace

bool PonerTodas(GenerationRun &run)
{
    if (!caminarColocando(run, Seleccion::Todas))
        return false;
    Repasar(run);
    FinGeneracion(run);
    return true;
}

bool MoverAnillo(GenerationRun &run, int k)
{
    const Sesion &s = Sesiones[std::size_t(k)];
    // The start must be worked out before QuitarAnillo, because s refers to the live session and
    // loses its Inicio when the ring is taken out.
    const int donde = s.Inicio - (s.Desplazamiento + s.Pieza) * PasoSlots();
    // Applies f to each piece of the ring by following Siguiente from k until it comes back to k.
    // The step limit and the range check end the loop even if the chain never closes.
    const auto recorrer = [k](auto f) {
        int i = k;
        for (int paso = 0; paso <= MaxSesiones && i >= 0 && i < int(Sesiones.size()); ++paso) {
            f(Sesiones[std::size_t(i)]);
            i = Sesiones[std::size_t(i)].Siguiente;
            if (i == k)
                return;
        }
    };
    // Prof2 and Aula2 keep the chosen teacher and room of each piece, since the search may choose
    // others before it fails.
    recorrer([](Sesion &p) {
        p.Prof2 = p.ProfElegido;
        p.Aula2 = p.AulaElegida;
    });
    QuitarAnillo(k);
    run.host().RefrescarCuadritos();
    // The search is told the start the ring has just left; the placing drivers pass -1 instead.
    ColocarAnilloGenerar(run, k, donde);
    if (Sesiones[std::size_t(k)].Inicio >= 0)
        return true;
    // A move that fails never loses a session.
    recorrer([](Sesion &p) {
        p.ProfElegido = p.Prof2;
        p.AulaElegida = p.Aula2;
    });
    ColocarAnillo(k, donde);
    run.host().RefrescarCuadritos();
    return false;
}

bool MoverNoCondic(GenerationRun &run)
{
    if (!caminarMoviendo(run, Movidas::NoCondic))
        return false;
    if (run.FaseRepaso != 2)
        FinGeneracion(run);
    return true;
}

bool MoverMarcadas(GenerationRun &run)
{
    if (!caminarMoviendo(run, Movidas::Marcadas))
        return false;
    FinGeneracion(run);
    return true;
}

bool HayRepaso()
{
    // The division is whole: with UltimaSesion 95 up to 9 unplaced pieces allow the review and 10
    // do not. With UltimaSesion below 10 the limit is 0, so everything must be placed.
    return SesionesSinColocar() <= UltimaSesion / 10;
}

void Repasar(GenerationRun &run)
{
    if (!HayRepaso())
        return;
    // The whole of the settings is copied, but only the two contiguity levels and GenAvanzada are
    // put back at the end; changes to other settings during the review remain.
    const AjustesGeneracion antes = run.ajustes;
    // The main walk ended below index 0, so each phase has to be sent back to the top or it would
    // finish at once.
    run.SesionEnCurso = UltimaSesion;
    run.FaseRepaso = 1;
    // Parar ends the whole review, not only the phase it was pressed in.
    if (PonerNoColocadas(run)) {
        run.SesionEnCurso = UltimaSesion;
        run.FaseRepaso = 2;
        run.ModoGeneracion = "MoverNoCondic";
        MoverNoCondic(run);
    }
    // Reached after a stop as well as after a full review, so PonerTodas can always go on to
    // FinGeneracion with the phase cleared and the mode it started with.
    run.FaseRepaso = 0;
    run.ModoGeneracion = "PonerTodas";
    run.ajustes.ContiguidadInicial = antes.ContiguidadInicial;
    run.ajustes.ContiguidadMinima = antes.ContiguidadMinima;
    run.ajustes.GenAvanzada = antes.GenAvanzada;
    run.Colocando = 1;
    run.EstadoGeneracion = EstadoEnMarcha;
}

bool PonerNoColocadas(GenerationRun &run)
{
    if (!caminarColocando(run, Seleccion::NoColocadas))
        return false;
    // In the first review phase the run is not over yet; PonerTodas ends it once, after both
    // phases.
    if (run.FaseRepaso != 1)
        FinGeneracion(run);
    return true;
}

bool PonerAsigMarcadas(GenerationRun &run)
{
    if (!caminarColocando(run, Seleccion::AsigMarcadas))
        return false;
    FinGeneracion(run);
    return true;
}

QByteArray TextoProgreso(const GenerationRun &run, int sesion)
{
    QByteArray cabecera;
    if (run.FaseRepaso == 1)
        cabecera = texto("SRepasando1", "*\n * *   R E P A S A N D O   1  * *\n");
    else if (run.FaseRepaso == 2)
        cabecera = texto("SRepasando2", "*\n * *   R E P A S A N D O   2  * *\n");
    else if (run.Regenerando)
        cabecera = texto("SRegenerando", "*\n * *   R E G E N E R A N D O   * *\n");
    else
        cabecera = texto("Sgenerando", "*\n * *     G E N E R A N D O     * *\n");
    return cabecera + "* " + descripcion(sesion) + "  *\n*";
}

Progreso DatosProgreso(const GenerationRun &run, int sesion)
{
    // Sessions are numbered from 0: the window counts them from 1, the one
    // being placed among those still to go.
    Progreso p;
    p.total = UltimaSesion + 1;
    // The value -111 is shown as 1; other values are the index plus one.
    p.actual = sesion == -111 ? 1 : sesion + 1;
    // With ring 40 in hand and 3 real pieces left out above it, the count is 41 + 3 = 44. A
    // negative sesion adds nothing of its own.
    p.sinColocar = run.ModoGeneracion == "PonerTodas" ? std::max(sesion + 1, 0) + SinColocar.porEncimaDe(sesion)
                                                      : SinColocar.total();
    p.texto = TextoProgreso(run, sesion);
    return p;
}

QByteArray TextoFallo(const GenerationRun &run, int sesion)
{
    const QByteArray cabecera = run.Colocando ? texto("SNoPuedoColoc", "*\n* NO PUEDO COLOCAR *\n* ")
                                              : texto("SNoPuedoMover", "*\n* NO PUEDO MOVER *\n* ");
    return cabecera + ' ' + descripcion(sesion) + " *\n*";
}

void InformarFallo(GenerationRun &run, int sesion)
{
    // Inside the review nothing restarts by itself, and the review goes on.
    if (run.FaseRepaso == 0) {
        // Only a placing failure that the user did not cause is passed to escalada. The timer is
        // told of every failure outside the review.
        if (run.Colocando == 1 && run.ParadaUsuario == 0)
            run.escalada.fallo(sesion);
        run.temporizador.fallo(run.host().RelojTotal());
        run.host().botonesEnMarcha(false);
    }
    run.host().InformarFallo(sesion);
}

int SesionesSinColocar()
{
    // Counts pieces, not rings: an unplaced ring with three real pieces adds 3, which also weighs
    // on the limit in HayRepaso.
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
        // Only a room or teacher left open in the session is cleared; one set by the data keeps
        // its chosen value even though the piece is unplaced.
        if (p.Aula == Indeterminado)
            p.AulaElegida = Ninguno;
        if (p.Prof == Indeterminado)
            p.ProfElegido = Ninguno;
    }
    run.temporizador.sinReanudar();
    SesionesCreadas = 1;
    // Makes the next fresh PonerTodas ask whether to save before it clears the solution.
    Modificado = 1;
    run.host().FinGeneracion(sinColocar);
    return sinColocar;
}

namespace {

void avisar(GenerationRun &run, const char *clave, const char *defecto)
{
    Mensaje(TextoTraducido(clave, defecto), TextoTraducido("SAtencion", "Atenci\xF3n"), MB_OK | MB_ICONEXCLAMATION);
    BPararClick(run);
}

// After the single ring: a failure or a skip that left it where it was ends
// on the failure path, with no automatic restart.
bool terminarEditada(GenerationRun &run, int k, bool hecho)
{
    if (run.EstadoGeneracion == EstadoParar || (run.EstadoGeneracion == EstadoSaltar && !hecho)) {
        // Treated as a stop by the user so that InformarFallo does not pass the failure to
        // escalada.
        run.ParadaUsuario = 1;
        InformarFallo(run, k);
        return false;
    }
    FinGeneracion(run);
    return true;
}

} // namespace

bool PonerEditada(GenerationRun &run, int k)
{
    run.Colocando = 1;
    run.EstadoGeneracion = EstadoEnMarcha;
    if (k < 0 || k > UltimaSesion) {
        avisar(run, "SNoSesEdit", "No hay sesi\xF3n editada");
        return false;
    }
    // When the edited session is already placed, the first unplaced session of the same class line
    // takes its turn. If there is none, k is unchanged and the test below gives the warning.
    if (Sesiones[std::size_t(k)].Inicio >= 0)
        for (const std::int32_t i : run.cache.sesionesAsig(Sesiones[std::size_t(k)].Asig))
            if (Sesiones[std::size_t(i)].Inicio < 0) {
                k = i;
                break;
            }
    if (Sesiones[std::size_t(k)].Inicio >= 0) {
        avisar(run, "SSesEditColoc", "La sesi\xF3n editada ya est\xE1 colocada");
        return false;
    }
    run.host().MostrarProgreso(k);
    ColocarAnilloGenerar(run, k, -1);
    return terminarEditada(run, k, Sesiones[std::size_t(k)].Inicio >= 0);
}

bool MoverEditada(GenerationRun &run, int k)
{
    run.Colocando = 0;
    run.EstadoGeneracion = EstadoEnMarcha;
    if (k < 0 || k > UltimaSesion) {
        avisar(run, "SNoSesEdit", "No hay sesi\xF3n editada");
        return false;
    }
    if (Sesiones[std::size_t(k)].Inicio < 0) {
        avisar(run, "SSesEditnoColoc", "La sesi\xF3n editada no est\xE1 colocada");
        return false;
    }
    run.host().MostrarProgreso(k);
    // The result of the move is needed here, because a failed move puts the ring back and its
    // Inicio would look the same as after a success.
    const bool movida = MoverAnillo(run, k);
    return terminarEditada(run, k, movida);
}

bool PonerDesplazadas(GenerationRun &run)
{
    run.Colocando = 1;
    run.EstadoGeneracion = EstadoEnMarcha;
    // An empty list places nothing and leaves the run waiting.
    if (SesionesDesplazadas[0] == -1)
        return false;
    if (!caminarColocando(run, Seleccion::Desplazadas))
        return false;
    FinGeneracion(run);
    return true;
}

bool ReorganizarSolucion(GenerationRun &run)
{
    run.Regenerando = 1;
    const QByteArray atencion = TextoTraducido("SAtencion", "Atenci\xF3n");
    if (!SesionesCreadas) {
        Mensaje(TextoTraducido("SNoHaySoluc", "No hay soluci\xF3n en memoria."), atencion, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (NAsigs <= 0) {
        Mensaje(TextoTraducido("SNoHayAsig", "No hay asignaturas para colocar."), atencion, MB_OK | MB_ICONSTOP);
        return false;
    }
    const auto enUso = [](const TextoLibre &t) { return t.Slot != -1; };
    if ((run.ModoGeneracion == "PonerNoColocadas" || run.ModoGeneracion == "PonerTodas")
        && std::any_of(TextosLibres.begin(), TextosLibres.end(), enUso)) {
        const QByteArray pregunta =
            TextoTraducido("SHayTextosLibres", "Esta soluci\xF3n contiene textos libres. \xBF" "Conservarlos?");
        switch (Mensaje(pregunta, TextoTraducido("SAdvertencia", "Advertencia"), MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDCANCEL:
            return false;
        case IDNO:
            for (TextoLibre &t : TextosLibres) {
                t = TextoLibre{};
                // A Slot of -1 is what marks an entry as unused, so it is set explicitly after the
                // rest is cleared.
                t.Slot = -1;
            }
            break;
        default:
            break;
        }
    }
    // The dropped-sessions message is about this rebuild, not the automatic one.
    const std::uint8_t automatica = ReorganizarAuto;
    ReorganizarAuto = 0;
    const bool hecho = Regenerar() != 0;
    // Put back before the result is looked at, so a failed rebuild does not leave the automatic
    // setting switched off.
    ReorganizarAuto = automatica;
    if (!hecho)
        return false;
    run.sesionesReconstruidas();
    RecontarCeldasUsadasAulas();
    run.prepararBusqueda();
    return true;
}

// True tells that the sessions were ready, not that the walk finished: the results of the drivers
// are dropped. The mode is compared before a driver runs, so the review may change
// run.ModoGeneracion without starting a second one.
bool EjecutarModo(GenerationRun &run, int editada)
{
    const QByteArray &modo = run.ModoGeneracion;
    // EstadoEnMarcha is also the state of a run at rest, so any other value means that an earlier
    // run stopped and is to be continued without a rebuild.
    const bool enCurso = run.EstadoGeneracion != EstadoEnMarcha;
    if (!enCurso)
        run.reinicios.olvidar();
    if (modo == "PonerTodas") {
        if (enCurso) {
            PonerTodas(run);
            return true;
        }
        run.host().RefrescarCuadritos();
        return EmpezarPonerTodas(run);
    }
    bool construidas = true;
    if (!enCurso && !ReorganizarSolucion(run)) {
        construidas = false;
    } else if (modo == "PonerNoColocadas") {
        PonerNoColocadas(run);
    } else if (modo == "PonerAsigMarcadas") {
        PonerAsigMarcadas(run);
    } else if (modo == "PonerEditada") {
        PonerEditada(run, editada);
    } else if (modo == "PonerDesplazadas") {
        PonerDesplazadas(run);
    } else if (modo == "MoverNoCondic") {
        MoverNoCondic(run);
    } else if (modo == "MoverMarcadas") {
        MoverMarcadas(run);
    } else if (modo == "MoverEditada") {
        MoverEditada(run, editada);
    }
    if (!construidas)
        run.host().BSalirClick();
    return construidas;
}
