/*
 * Drives the timetable generator through its entry points on small schools built in memory:
 * placing, moving, stopping, failing and rebuilding. A test fills the shared session table, has
 * the run prepared by prepararLanzamiento, calls a driver directly or through EjecutarModo, and
 * then reads the outcome from the table and from what the scripted host recorded. In the host,
 * finales takes the unplaced count at each end of a run, fallos the ring a run failed on, progreso
 * the rings walked and salidas the closings of the window. The session table and the run carry
 * state from one call to the next, so tests that loop over cases rebuild the fixture by hand, and
 * tests that make a second run clear the host's lists first.
 */
#include "EscuelaGeneracion.h"

#include "generation/Busqueda.h"
#include "generation/ComprobarCambio.h"
#include "generation/Ejecucion.h"
#include "generation/Lanzamiento.h"
#include "generation/Temporizador.h"

#include "core/Anillos.h"
#include "core/Medidas.h"

#include "platform/Mensaje.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

class EjecucionTest : public EscuelaGeneracion
{
protected:
    // A fresh PonerTodas over the school in hand, drawing from the seed.
    bool ponerTodas(unsigned semilla)
    {
        // Seeding comes before the launch so that the same number gives the same run each time.
        run.IniciarAzar(semilla);
        run.ModoGeneracion = "PonerTodas";
        if (!run.prepararLanzamiento())
            return false;
        // The conditions are read after the launch is accepted and before the walk starts, the
        // same order the tests that start a run by hand follow.
        run.LeerCondiciones();
        return EmpezarPonerTodas(run);
    }
};

TEST_F(EjecucionTest, PlacingEverySessionOfASmallSchoolLeavesNoneOutAndNoClash)
{
    // The seed feeds both the school and the search, so a failure is reproduced from the one
    // number in the trace.
    for (unsigned semilla = 1; semilla <= 5; ++semilla) {
        SCOPED_TRACE(semilla);
        // GoogleTest wraps the whole test in one SetUp and TearDown, not each turn of the loop.
        // Without this pair the second school would be added on top of the first one's tables.
        TearDown();
        SetUp();
        host.finales.clear();
        host.fallos.clear();
        std::mt19937 azar(semilla);
        escuela(azar);
        ScriptedMessages mensajes;
        ASSERT_TRUE(ponerTodas(semilla));
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
        // One end with the value 0: the run finished exactly once and left nothing unplaced. A
        // second entry would mean the end was reported twice.
        EXPECT_EQ(host.finales, (std::vector<int>{0}));
        EXPECT_TRUE(host.fallos.empty());
        EXPECT_EQ(SesionesSinColocar(), 0);
        sinChoques();
        // The search's memory count must be back at zero once the run is over, whatever the search
        // used on the way.
        EXPECT_EQ(run.MemoriaBusqueda, 0);
        // Stops at the first bad seed, as the later ones would only bury its messages.
        if (HasFailure())
            return;
    }
}

} // namespace

namespace {

// A repair that leaves rings out sends the walk back up to the highest of
// them, above the ring it failed on. Rings there equal to that one are
// still to be placed: only those after it in the walk go the way it went.
TEST_F(EjecucionTest, AWalkSentBackUpPlacesTheRingsEqualToTheOneItFailedOn)
{
    // Three equal rings for exactly three permitted slots of one teacher: each must be placed for
    // the count to reach zero, so wrongly skipping the middle one shows at once.
    const int l = lineaEn(prof("P"), {slot(0, 0), slot(1, 0), slot(2, 0)});
    const int fallida = anilloDe(l);
    anilloDe(l);
    // Rings are walked from the highest session down, so the last one made comes first in the walk
    // and the first one made, fallida, comes last.
    const int arriba = anilloDe(l);
    ASSERT_TRUE(run.prepararLanzamiento());
    run.LeerCondiciones();
    run.IniciarAzar(1);
    run.ModoGeneracion = "PonerTodas";
    // Sets by hand the state a repair leaves: the walk is back at the top ring while the last one
    // tried is still the bottom ring.
    run.SesionEnCurso = run.SesionReanudar = arriba;
    run.UltimaIntentada = fallida;
    host.finales.clear();
    ScriptedMessages mensajes;
    // Calls PonerTodas itself and not EmpezarPonerTodas, so that the walk takes up the position
    // set above.
    EXPECT_TRUE(PonerTodas(run));
    EXPECT_EQ(host.finales, (std::vector<int>{0}));
    EXPECT_EQ(SesionesSinColocar(), 0);
}

TEST_F(EjecucionTest, PlacingTheUnplacedWhenAllArePlacedStillEndsTheRun)
{
    std::mt19937 azar(1);
    escuela(azar);
    ASSERT_TRUE(ponerTodas(1));
    ASSERT_EQ(SesionesSinColocar(), 0);
    host.finales.clear();
    host.progreso.clear();

    run.ModoGeneracion = "PonerNoColocadas";
    // The walk starts at the top session even though nothing is left to place; it has to pass over
    // every ring and still report its end.
    run.SesionEnCurso = UltimaSesion;
    EXPECT_TRUE(PonerNoColocadas(run));
    EXPECT_TRUE(host.progreso.empty());
    EXPECT_EQ(host.finales, (std::vector<int>{0}));
    // A negative session marks a walk that has gone past the bottom of the table.
    EXPECT_LT(run.SesionEnCurso, 0);

    // Inside the review pass the walk only returns.
    run.FaseRepaso = 1;
    // The first call left the walk below zero, so it is put back on top before the second.
    run.SesionEnCurso = UltimaSesion;
    EXPECT_TRUE(PonerNoColocadas(run));
    // The list was not cleared in between: the one entry is from the first call, and the pass
    // inside the review added none.
    EXPECT_EQ(host.finales.size(), 1u);
}

TEST_F(EjecucionTest, TheWindowsTextsForProgressAndFailure)
{
    const int s = sesion({.asig = linea({.asig = "MAT", .grup = "1A"})});
    char d[TamDescripcionSesion];
    DescribirSesion(Sesiones[std::size_t(s)], d);
    // The length is bounded by the buffer, so a description that fills it without a closing zero
    // is still read within its limits.
    const QByteArray descripcion(d, qsizetype(strnlen(d, sizeof d)));
    // Colocando alone picks the verb: 1 gives COLOCAR, 0 gives MOVER, with the same ring
    // described.
    run.Colocando = 1;
    EXPECT_EQ(TextoFallo(run, s), "*\n* NO PUEDO COLOCAR *\n*  " + descripcion + " *\n*");
    run.Colocando = 0;
    EXPECT_EQ(TextoFallo(run, s), "*\n* NO PUEDO MOVER *\n*  " + descripcion + " *\n*");
    struct Caso
    {
        int fase, regenerando;
        const char *cabecera;
    };
    // The review phase wins over Regenerando: in the third case both are 1 and the heading is
    // still that of the review. Regenerando only matters while the phase is 0.
    for (const Caso &c : {Caso{0, 0, " * *     G E N E R A N D O     * *"}, {0, 1, " * *   R E G E N E R A N D O   * *"},
                          {1, 1, " * *   R E P A S A N D O   1  * *"}, {2, 0, " * *   R E P A S A N D O   2  * *"}}) {
        run.FaseRepaso = c.fase;
        run.Regenerando = c.regenerando;
        EXPECT_EQ(TextoProgreso(run, s), "*\n" + QByteArray(c.cabecera) + "\n* " + descripcion + "  *\n*");
    }
}

} // namespace

namespace {

TEST_F(EjecucionTest, TheReviewFollowsOnlyWhenFewRingsAreLeftOut)
{
    const int l = linea({.asig = "MAT"});
    // With 200 sessions each one is half a percent, which lets the cases sit on both sides of the
    // limit: 19 left out (9.5 percent) is followed by a review and 20 (10 percent) is not.
    for (int i = 0; i < 200; ++i)
        sesion({.asig = l});
    ASSERT_EQ(UltimaSesion, 199);
    // Zero left out also gives a review, so a complete timetable is not a reason to skip it.
    for (const auto &[sinColocar, repaso] : {std::pair{19, true}, {20, false}, {0, true}}) {
        // The first sinColocar sessions get the unplaced mark, -1, and the others slot 0. Only
        // Inicio is written, without touching the occupation tables.
        for (int i = 0; i < 200; ++i)
            Sesiones[std::size_t(i)].Inicio = i < sinColocar ? -1 : 0;
        EXPECT_EQ(HayRepaso(), repaso) << sinColocar;
    }
}

TEST_F(EjecucionTest, AMoveTheSearchCannotMakeLeavesTheRingAsItWas)
{
    const int t = prof("ANA");
    const int r = aula("A1");
    const int l = lineaEn(t, {slot(1, 0)});
    // The teacher is fixed but the room is to be chosen, so the test also covers a choice that has
    // to survive the failed move.
    const int s = sesion({.asig = l, .grupo = Asigs[std::size_t(l)].Grupo, .prof = t, .aula = Indeterminado});
    // The chosen room is set before placing, because placing enters the ring in that room's
    // occupation table, as the check below confirms.
    Sesiones[std::size_t(s)].AulaElegida = r;
    ColocarAnillo(s, slot(1, 0));
    ASSERT_EQ(OcupacionAulas[std::size_t(r)].celda(0, slot(1, 0)), s);
    ASSERT_TRUE(run.prepararLanzamiento());
    EXPECT_FALSE(MoverAnillo(run, s)); // its only permitted slot is the one it leaves
    // The ring is taken out for the search, so a failure has to restore its start, its chosen room
    // and both occupation tables. Checking the start alone would miss a cell left empty.
    EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, slot(1, 0));
    EXPECT_EQ(Sesiones[std::size_t(s)].AulaElegida, r);
    EXPECT_EQ(OcupacionAulas[std::size_t(r)].celda(0, slot(1, 0)), s);
    EXPECT_EQ(OcupacionProfes[std::size_t(t)].celda(0, slot(1, 0)), s);
    EXPECT_EQ(run.EstadoGeneracion, EstadoParar);
}

} // namespace

namespace {

TEST_F(EjecucionTest, TheEditedRingFailsOnTheFailurePathAndIsPlacedOnceThereIsRoom)
{
    const int t = prof("ANA");
    const int a = slot(2, 0);
    const int bloqueo = anilloDe(lineaEn(t, {a}));
    ColocarAnillo(bloqueo, a);
    // Fixed in the only slot the second ring may use, so the search has no way to make room.
    Sesiones[std::size_t(bloqueo)].Flags = FlagFijada;
    const int s = anilloDe(lineaEn(t, {a}));
    ASSERT_TRUE(run.prepararLanzamiento());
    run.ModoGeneracion = "PonerEditada";

    // A failed search reports the ring in fallos and adds nothing to finales: the two ways of
    // ending exclude each other here.
    EXPECT_FALSE(PonerEditada(run, s));
    EXPECT_EQ(host.fallos, (std::vector<int>{s}));
    EXPECT_TRUE(host.finales.empty());
    EXPECT_EQ(run.ParadaUsuario, 1);

    // A skip pressed during the search ends the same way.
    host.fallos.clear();
    // The host runs this while the search is working, which stands for the user pressing the
    // button in the middle of it.
    host.alAtender = [&] { run.EstadoGeneracion = EstadoSaltar; };
    EXPECT_FALSE(PonerEditada(run, s));
    EXPECT_EQ(host.fallos, (std::vector<int>{s}));
    EXPECT_TRUE(host.finales.empty());

    // Room made for it: the next Generar starts afresh and places it.
    host.alAtender = nullptr;
    // The fixed flag holds back the search, not a direct removal: this frees slot a for the edited
    // ring.
    QuitarAnillo(bloqueo);
    EXPECT_TRUE(PonerEditada(run, s));
    EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, a);
    // Only the number of ends is checked, not a value of 0, as the blocking ring is itself
    // unplaced by now.
    EXPECT_EQ(host.finales.size(), 1u);
}

TEST_F(EjecucionTest, NoEditedRingOrOneInTheWrongStateIsRefused)
{
    const int s = anilloDe(lineaEn(prof("ANA"), {slot(1, 0)}));
    ASSERT_TRUE(run.prepararLanzamiento());
    ScriptedMessages mensajes;
    // One answer for each of the two messages expected, queued in advance since the calls below
    // wait for them.
    mensajes.answer(IDOK);
    mensajes.answer(IDOK);
    EXPECT_FALSE(PonerEditada(run, -1));
    EXPECT_FALSE(MoverEditada(run, s)); // not placed
    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("No hay sesi\u00f3n editada"));
    EXPECT_EQ(mensajes.shown()[1].text, QStringLiteral("La sesi\u00f3n editada no est\u00e1 colocada"));
    EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, -1);
    EXPECT_EQ(run.EstadoGeneracion, EstadoParar);
    EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
}

} // namespace

namespace {

// A small school placed whole, then three rings taken out again.
class ModoTest : public EjecucionTest
{
protected:
    // Leaves each test with a run that looks as if Generar had just been pressed on a partly
    // placed timetable. The order matters: the whole school is placed first, then the rings come
    // out, and the traces of that first run are wiped last.
    void SetUp() override
    {
        EjecucionTest::SetUp();
        std::mt19937 azar(3);
        escuela(azar);
        run.IniciarAzar(3);
        run.ModoGeneracion = "PonerTodas";
        ASSERT_TRUE(run.prepararLanzamiento());
        run.LeerCondiciones();
        ASSERT_TRUE(EjecutarModo(run, -1));
        ASSERT_EQ(SesionesSinColocar(), 0);
        // AnilloAnterior steps from ring to ring rather than from piece to piece, so this takes
        // out three whole rings from the top of the walk.
        for (int s = UltimaSesion, n = 0; n < 3; s = AnilloAnterior(s), ++n)
            QuitarAnillo(s);
        // Read back from the table and not assumed to be 3; the tests compare against this figure.
        sinColocar = SesionesSinColocar();
        ASSERT_GT(sinColocar, 0);
        // The placing run above has already recorded its own end and progress, which would
        // otherwise be counted as the test's.
        host.finales.clear();
        host.progreso.clear();
        host.fallos.clear();
        host.salidas = 0;
        run.EstadoGeneracion = EstadoEnMarcha;
        run.SesionEnCurso = UltimaSesion;
    }

    // Unplaced count once SetUp has taken the rings out. A mode that places nothing must leave it
    // unchanged.
    int sinColocar = 0;
};

TEST_F(ModoTest, EachKeywordRunsItsDriverAfterTheSessionsAreRebuilt)
{
    struct Caso
    {
        const char *modo;
        std::int32_t estado;    // EstadoGeneracion when Generar is pressed
        bool reconstruye;       // the sessions are rebuilt first
        bool colocaTodo;        // every ring ends placed
        bool termina;           // the run ends (FinGeneracion)
    };
    // The keyword is matched with its exact case: "Ponertodas" finds no driver, yet the sessions
    // are still rebuilt and EjecutarModo returns true. PonerDesplazadas has an empty list here, so
    // it reports no end either.
    const Caso casos[] = {
        {"PonerNoColocadas", EstadoEnMarcha, true, true, true},
        {"PonerNoColocadas", EstadoParar, false, true, true}, // a continuation rebuilds nothing
        {"PonerAsigMarcadas", EstadoEnMarcha, true, false, true},
        {"PonerDesplazadas", EstadoEnMarcha, true, false, false},
        {"MoverMarcadas", EstadoEnMarcha, true, false, true},
        {"MoverNoCondic", EstadoEnMarcha, true, false, true},
        {"Ponertodas", EstadoEnMarcha, true, false, false}, // no driver has this keyword
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.modo);
        TearDown();
        SetUp();
        // Set after SetUp, which writes its own mode and state for the first run.
        run.ModoGeneracion = c.modo;
        run.EstadoGeneracion = c.estado;
        ScriptedMessages mensajes;
        EXPECT_TRUE(EjecutarModo(run, -1));
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
        // Regenerando tells whether the rebuild took place: 1 when the state was running, 0 for a
        // continuation from a stopped state.
        EXPECT_EQ(run.Regenerando, c.reconstruye ? 1 : 0);
        EXPECT_EQ(SesionesSinColocar(), c.colocaTodo ? 0 : sinColocar);
        EXPECT_EQ(host.finales.size(), c.termina ? 1u : 0u);
        EXPECT_TRUE(host.fallos.empty());
        EXPECT_EQ(host.salidas, 0);
        if (c.colocaTodo)
            sinChoques();
        if (HasFailure())
            return;
    }
}

TEST_F(ModoTest, TheRingsAHandChangeTookOutArePlacedAgainAndNothingElseMoves)
{
    std::vector<int> fuera;
    // Collects the same three rings SetUp removed, by repeating its walk from the top.
    for (int s = UltimaSesion; fuera.size() < 3; s = AnilloAnterior(s))
        fuera.push_back(s);
    // A copy of every start, with -1 for the pieces that are out, to prove afterwards that the
    // placed ones stayed put.
    std::vector<std::int32_t> inicios;
    for (int s = 0; s <= UltimaSesion; ++s)
        inicios.push_back(Sesiones[std::size_t(s)].Inicio);
    run.ModoGeneracion = "PonerDesplazadas";

    // An empty list returns at once.
    EXPECT_FALSE(PonerDesplazadas(run));
    EXPECT_TRUE(host.progreso.empty());
    EXPECT_TRUE(host.finales.empty());

    // The list names a ring by any of its pieces: the lowest of the first.
    SesionesDesplazadas.fill(-1);
    SesionesDesplazadas[0] = PrimeraPiezaAnillo(fuera[0]);
    // fuera[1] is deliberately left off the list: it must still be unplaced at the end, which
    // shows the driver goes by the list and not by what is unplaced.
    SesionesDesplazadas[1] = fuera[2];
    EXPECT_TRUE(PonerDesplazadas(run));
    SesionesDesplazadas.fill(-1);
    EXPECT_EQ(host.finales.size(), 1u);
    EXPECT_GE(Sesiones[std::size_t(fuera[0])].Inicio, 0);
    EXPECT_GE(Sesiones[std::size_t(fuera[2])].Inicio, 0);
    EXPECT_EQ(Sesiones[std::size_t(fuera[1])].Inicio, -1);
    for (int s = 0; s <= UltimaSesion; ++s) {
        // Pieces that had no start are skipped, as two of the three rings are expected to gain
        // one.
        if (inicios[std::size_t(s)] >= 0) {
            EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, inicios[std::size_t(s)]) << s;
        }
    }
}

TEST_F(ModoTest, AFreshPlacingRunRebuildsEveryRingAndPlacesThemAll)
{
    // SetUp took this ring out, so the fixed flag sits on a ring with no place. It must not keep
    // the fresh run from placing it.
    Sesiones[std::size_t(UltimaSesion)].Flags |= FlagFijada;
    // A stale value from an earlier run: a fresh PonerTodas has to set it back to 0 itself.
    run.Regenerando = 1;
    ASSERT_TRUE(EjecutarModo(run, -1));
    EXPECT_EQ(run.Regenerando, 0);
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_EQ(host.finales, (std::vector<int>{0}));
    sinChoques();
}

TEST_F(ModoTest, NothingToRebuildOrACancelledQuestionRunsNothingAndClosesTheWindow)
{
    ASSERT_FALSE(TextosLibres.empty());
    TextosLibres[0].Slot = 3;
    struct Caso
    {
        const char *modo;
        bool sesionesCreadas;
        int respuesta;        // to the free-text question, 0 when none is asked
        bool ejecuta;         // the driver runs
        std::int16_t slotTexto; // the free text afterwards
    };
    // Cancel runs nothing and keeps the text in slot 3, No runs and takes the text out (-1), Yes
    // runs and leaves it where it was.
    const Caso casos[] = {
        {"PonerNoColocadas", false, 0, false, 3},
        {"PonerNoColocadas", true, IDCANCEL, false, 3},
        {"PonerNoColocadas", true, IDNO, true, -1},
        {"PonerNoColocadas", true, IDYES, true, 3},
        {"MoverMarcadas", true, 0, true, 3}, // only the placing modes ask
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(::testing::Message() << c.modo << ' ' << c.sesionesCreadas << ' ' << c.respuesta);
        TearDown();
        SetUp();
        TextosLibres[0].Slot = 3;
        SesionesCreadas = c.sesionesCreadas;
        run.ModoGeneracion = c.modo;
        ScriptedMessages mensajes;
        // With no sessions created the run only shows a message, which needs its OK.
        if (!c.sesionesCreadas)
            mensajes.answer(IDOK);
        if (c.respuesta)
            mensajes.answer(c.respuesta);
        EXPECT_EQ(EjecutarModo(run, -1), c.ejecuta);
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
        EXPECT_EQ(host.salidas, c.ejecuta ? 0 : 1);
        EXPECT_EQ(host.finales.size(), c.ejecuta ? 1u : 0u);
        // Only a placing mode that ran reaches zero. MoverMarcadas runs too, but has no question
        // (respuesta 0), so the rings taken out stay out.
        EXPECT_EQ(SesionesSinColocar(), c.ejecuta && c.respuesta ? 0 : sinColocar);
        EXPECT_EQ(TextosLibres[0].Slot, c.slotTexto);
        if (HasFailure())
            return;
    }
}

} // namespace

namespace {

TEST_F(ModoTest, NodesRunningOutEndOnTheFailurePathWithNoEndAndNoRestart)
{
    // No nodes at all, so the search runs out of them at its first need.
    run.limiteNodos = 0;
    run.ModoGeneracion = "PonerNoColocadas";
    run.ajustes.TiempoParada = 10;
    ScriptedMessages mensajes;
    mensajes.answer(IDOK); // memory ran out
    ASSERT_TRUE(EjecutarModo(run, -1));
    EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    EXPECT_EQ(host.fallos.size(), 1u);
    EXPECT_TRUE(host.finales.empty());
    // The failed search left nothing half done: as many sessions are unplaced as before it.
    EXPECT_EQ(SesionesSinColocar(), sinColocar);
    EXPECT_EQ(run.EstadoGeneracion, EstadoParar);

    EXPECT_TRUE(TextoFallo(run, host.fallos[0]).startsWith("*\n* NO PUEDO COLOCAR *")) << TextoFallo(run, host.fallos[0]).constData();

    // The window's timer leaves it stopped.
    host.reloj = 60 * 1000;
    // The clock has moved on and a stop time is set, yet the timer must neither restart the run
    // nor report the failure again.
    EXPECT_EQ(Timer1Timer(run), Temporizador::Accion::Nada);
    EXPECT_EQ(host.fallos.size(), 1u);
}

} // namespace

namespace {

// The progress counts follow every placement and removal without a walk
// over the sessions: they match a count of the table at any moment.
TEST_F(EjecucionTest, TheProgressCountsFollowEveryPlacementAndRemoval)
{
    std::mt19937 azar(5);
    escuela(azar);
    run.IniciarAzar(5);
    run.ModoGeneracion = "PonerTodas";
    ASSERT_TRUE(run.prepararLanzamiento());
    run.LeerCondiciones();
    ASSERT_TRUE(EmpezarPonerTodas(run));
    ASSERT_EQ(SesionesSinColocar(), 0);

    // Counts the slow way, straight from the table, the real unplaced pieces above session k.
    // Filler pieces have no start either and must not be counted.
    const auto sinColocarDesde = [](int k) {
        int n = 0;
        for (int s = k + 1; s <= UltimaSesion; ++s)
            n += PiezaReal(Sesiones[std::size_t(s)]) && Sesiones[std::size_t(s)].Inicio < 0;
        return n;
    };
    std::vector<std::pair<int, int>> quitadas; // ring, start
    for (int paso = 0; paso < 60; ++paso) {
        // Picks any session, not just the head of a ring, so that removal is also asked for
        // through inner pieces.
        const int s = std::uniform_int_distribution<int>(0, UltimaSesion)(azar);
        if (!PiezaReal(Sesiones[std::size_t(s)]))
            continue;
        if (Sesiones[std::size_t(s)].Inicio >= 0) {
            const Sesion &p = Sesiones[std::size_t(s)];
            // Works back from the piece picked to the start of its ring: a piece with
            // Desplazamiento 0 and Pieza 2 lies two steps in, so two PasoSlots() are taken off.
            // Read before removal, which clears Inicio.
            quitadas.emplace_back(s, p.Inicio - (p.Desplazamiento + p.Pieza) * PasoSlots());
            QuitarAnillo(s);
        } else if (!quitadas.empty()) {
            // Puts back the last ring removed, not the one picked. Its place is still free, since
            // rings only ever return to the start they left.
            ColocarAnillo(quitadas.back().first, quitadas.back().second);
            quitadas.pop_back();
        }
        for (const char *modo : {"PonerTodas", "PonerNoColocadas"}) {
            run.ModoGeneracion = modo;
            const Progreso p = DatosProgreso(run, s);
            EXPECT_EQ(p.total, UltimaSesion + 1) << "every session, counted from 1";
            EXPECT_EQ(p.actual, s + 1);
            // In PonerTodas the sessions from s down are still ahead of the walk and count whether
            // placed or not. With s = 4 and two real unplaced pieces above it, the count is 4 + 1
            // + 2 = 7. The other mode counts just what is unplaced.
            EXPECT_EQ(p.sinColocar,
                      run.ModoGeneracion == "PonerTodas" ? s + 1 + sinColocarDesde(s) : SesionesSinColocar())
                << modo << " paso " << paso;
            EXPECT_EQ(p.texto, TextoProgreso(run, s));
        }
        if (HasFailure())
            return;
    }
    // A negative session is shown as the first one, not as a negative number.
    EXPECT_EQ(DatosProgreso(run, -111).actual, 1);
}

} // namespace

namespace {

TEST_F(EjecucionTest, AConnectionsFillerPiecesAreNeverHandedToTheSearch)
{
    const int t = prof("ANA");
    const int a = anilloDe(lineaEn(t, {slot(0, 0), slot(1, 0)}));
    const int relleno = sesion({});
    const int b = anilloDe(lineaEn(t, {slot(0, 0), slot(1, 0)}));
    sesion({}); // a filler on top
    ASSERT_FALSE(PiezaReal(Sesiones[std::size_t(relleno)]));
    ASSERT_TRUE(run.prepararLanzamiento());
    run.ModoGeneracion = "PonerNoColocadas";
    // Starts on the top filler, so the walk has to pass one at its very first step and another
    // between the two rings.
    run.SesionEnCurso = UltimaSesion;
    EXPECT_TRUE(PonerNoColocadas(run));
    // Just the two real rings, highest first; a filler handed to the search would appear here as
    // well.
    EXPECT_EQ(host.progreso, (std::vector<int>{b, a}));
    EXPECT_EQ(host.finales, (std::vector<int>{0}));
}

// An unplaced piece whose teacher or room was to be chosen forgets the
// choice at the end of a run; a placed one keeps it.
TEST_F(EjecucionTest, TheEndOfARunLeavesUnplacedPiecesWithNoChosenTeacherOrRoom)
{
    const int t = prof("ANA");
    const int r = aula("A1");
    const int l = linea({.asig = "MAT"});
    struct Caso
    {
        int prof, aula;
        bool colocada;
        int profElegido, aulaElegida; // after the end
    };
    // Only the side marked Indeterminado is forgotten, and only when unplaced: in the second row
    // the room is given, so r stays while the teacher goes.
    const Caso casos[] = {
        {Indeterminado, Indeterminado, false, Ninguno, Ninguno},
        {Indeterminado, r, false, Ninguno, r},
        {t, Indeterminado, false, t, Ninguno},
        {Indeterminado, Indeterminado, true, t, r},
    };
    std::vector<int> sesiones;
    for (const Caso &c : casos) {
        const int s = sesion({.asig = l, .grupo = grupo("G"), .prof = c.prof, .aula = c.aula});
        // Every piece starts with both choices made, so a Ninguno afterwards can only come from
        // the end of the run.
        Sesiones[std::size_t(s)].ProfElegido = t;
        Sesiones[std::size_t(s)].AulaElegida = r;
        if (c.colocada)
            Sesiones[std::size_t(s)].Inicio = slot(0, 0);
        sesiones.push_back(s);
    }
    // The end returns the same number it reports to the host: three of the four pieces have no
    // start.
    EXPECT_EQ(FinGeneracion(run), 3);
    EXPECT_EQ(host.finales, (std::vector<int>{3}));
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Sesiones[std::size_t(sesiones[i])].ProfElegido, casos[i].profElegido);
        EXPECT_EQ(Sesiones[std::size_t(sesiones[i])].AulaElegida, casos[i].aulaElegida);
    }
}

} // namespace

namespace {

// Where each class line's real pieces start, by length, in order.
std::map<std::pair<int, int>, std::vector<int>> iniciosPorLinea()
{
    // Keyed by line and length rather than by session, because a rebuild can give the pieces other
    // numbers.
    std::map<std::pair<int, int>, std::vector<int>> inicios;
    for (int s = 0; s <= UltimaSesion; ++s) {
        const Sesion &p = Sesiones[std::size_t(s)];
        if (PiezaReal(p) && p.Inicio >= 0)
            inicios[{p.Asig, p.Duracion}].push_back(p.Inicio);
    }
    // Sorted so that two timetables compare equal whatever the order of their sessions.
    for (auto &[linea, lista] : inicios)
        std::ranges::sort(lista);
    return inicios;
}

// The rebuild every mode but a fresh PonerTodas starts with, on a timetable
// the engine wrote and left partly placed: with the data as they were, each
// class line keeps the places it had, teachers and rooms to choose included.
TEST_F(EjecucionTest, ARebuildWithTheDataUnchangedKeepsEveryPlacement)
{
    for (unsigned semilla = 1; semilla <= 5; ++semilla) {
        SCOPED_TRACE(semilla);
        TearDown();
        SetUp();
        std::mt19937 azar(semilla);
        escuela(azar);
        ASSERT_TRUE(ponerTodas(semilla));
        ASSERT_EQ(SesionesSinColocar(), 0);
        // Every third ring out, as a run stopped early leaves them.
        int k = 0;
        // Counting from zero, this removes the first, fourth, seventh ring and so on down the
        // walk.
        for (int s = UltimaSesion; s >= 0; s = AnilloAnterior(s))
            if (k++ % 3 == 0)
                QuitarAnillo(s);
        // Taken after the removals, so the rebuild is held to the partly placed timetable and must
        // not fill the gaps.
        const auto antes = iniciosPorLinea();
        const int sinColocar = SesionesSinColocar();
        ASSERT_GT(sinColocar, 0);

        ScriptedMessages mensajes;
        run.ModoGeneracion = "PonerNoColocadas";
        ASSERT_TRUE(ReorganizarSolucion(run));
        // The text after << is evaluated only when the check fails, so shown()[0] is not read from
        // an empty list.
        EXPECT_TRUE(mensajes.shown().empty()) << mensajes.shown()[0].text.toStdString();
        EXPECT_EQ(iniciosPorLinea(), antes);
        EXPECT_EQ(SesionesSinColocar(), sinColocar);
        for (int s = 0; s <= UltimaSesion; ++s) {
            const Sesion &p = Sesiones[std::size_t(s)];
            if (PiezaReal(p) && p.Inicio >= 0) {
                // The starts alone do not prove the occupation was rebuilt: the cell of the
                // teacher in effect, given or chosen, must name this session by its present
                // number.
                EXPECT_EQ(OcupacionProfes[std::size_t(ProfEfectivo(p))].celda(0, p.Inicio), s) << s;
            }
        }
        if (HasFailure())
            return;
    }
}

} // namespace

namespace {

// One Parar during the review ends the run: the review's second phase does
// not start, and the run ends once.
TEST_F(EjecucionTest, OneStopDuringTheReviewEndsTheRun)
{
    std::mt19937 azar(1);
    escuela(azar);
    // Two lines of one teacher that only one hour of the week suits, skipped
    // in the walk: the review tries them again.
    const int rosa = prof("ROSA");
    for (const char *g : {"1A", "1B"}) {
        Asig &a = Asigs[std::size_t(linea({.asig = "LEN", .grup = g, .prof = "ROSA", .sesi = "1"}))];
        std::strcpy(a.NHORAS, "1");
        // Bars the whole week for the line, then the next statement opens the two cells of the one
        // hour left.
        std::memset(a.Cuad, 'z', TamCuad);
        a.Cuad[slot(2, 0)] = a.Cuad[slot(2, 0) + 1] = '.';
    }
    // The advanced search moves every ring in the second phase.
    host.ventana().avanzada = true;
    int pulsaciones = 0;
    int enSegundaFase = 0;
    // Acts as the user while the search runs: it skips Rosa's rings in the first walk, so that
    // they are left for the review, and presses Parar once in the review's first phase.
    host.alAtender = [&] {
        if (run.FaseRepaso == 0 && Sesiones[std::size_t(run.SesionEnCurso)].Prof == rosa)
            BSigSesClick(run);
        if (run.FaseRepaso == 1 && pulsaciones == 0) {
            ++pulsaciones;
            BPararClick(run);
        }
        // Any call from the host during the second phase is counted, so a phase that starts and
        // ends quickly is still noticed.
        enSegundaFase += run.FaseRepaso == 2;
    };
    ScriptedMessages mensajes;
    ASSERT_TRUE(ponerTodas(1));
    EXPECT_EQ(pulsaciones, 1);
    EXPECT_EQ(enSegundaFase, 0);
    EXPECT_EQ(host.finales.size(), 1u);
    // The phase is back at 0 after a stopped review, so the next run does not begin as if still
    // inside one.
    EXPECT_EQ(run.FaseRepaso, 0);
}

} // namespace
