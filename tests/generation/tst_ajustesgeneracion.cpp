/*
 * Checks how the state of the generation window becomes the search's settings, and how settings
 * lead back to the child a node shows as checked. The fixture's tests edit ventana, call leer and
 * compare the settings, the corrected window and the globals that the reading also writes. Those
 * globals outlive a test, so the fixture sets them before and resets the half-hour ones after. The
 * last two tests read through a GenerationRun, whose host supplies the window.
 */
#include "generation/AjustesGeneracion.h"
#include "generation/EngineHost.h"
#include "generation/GenerationRun.h"

#include "core/Estructura.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

namespace {

class LeerCondicionesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With half-hours off the SesionesEnMitadHora node reads as No whatever its mark, so the
        // tests start with them on.
        MediasHoras = 1;
        SesionesMitadHora = 0;
        // No expected weight is -1, so a weight that the reading leaves unwritten shows up.
        std::fill(std::begin(PesosGeneracion), std::end(PesosGeneracion), -1);
    }
    void TearDown() override
    {
        MediasHoras = 0;
        SesionesMitadHora = 0;
    }

    // Phase 0 takes the power from the window; phases 1 and 2 force it to 1.
    void leer(const char *modo = "PonerTodas", int fase = 0) { LeerCondiciones(ajustes, ventana, fase, modo); }

    AjustesGeneracion ajustes;
    EstadoVentanaGenerar ventana;
};

TEST_F(LeerCondicionesTest, EditsAreClampedAndShownBack)
{
    ventana.tiempoMaxSesion = 75;
    ventana.tiempoParada = -4;
    // Each pair is what is typed and what is read. Zero and negatives give the top value 200, not
    // the nearest limit 1, while 250 is cut down to 200.
    for (const auto &[tecleado, leido] : {std::pair{0, 200}, {250, 200}, {-3, 200}, {1, 1}, {200, 200}}) {
        ventana.maxCombinaciones = tecleado;
        leer();
        EXPECT_EQ(ajustes.MaxCombinaciones, leido) << tecleado;
        EXPECT_EQ(ventana.maxCombinaciones, leido) << tecleado;
    }
    // The 75 and -4 set before the loop are cut to the nearest limit, 59 and 0, and the window
    // shows the corrected figure too.
    EXPECT_EQ(ajustes.TiempoMaxSesion, 59);
    EXPECT_EQ(ventana.tiempoMaxSesion, 59);
    EXPECT_EQ(ajustes.TiempoParada, 0);
}

TEST_F(LeerCondicionesTest, ContiguitySiDependsOnWhetherTheModeMoves)
{
    ventana.nodo(Condicion::Contiguidad).marcado = 1;
    // Si always starts the search at 2, but only a moving mode also demands a minimum of 1. The
    // lower-case moverMarcadas counts as a mode that does not move, so the mode's spelling matters
    // down to its case.
    for (const auto &[modo, minima] : {std::pair{"MoverMarcadas", 1}, {"PonerTodas", 0}, {"MoverEditada", 1},
                                       {"moverMarcadas", 0}}) {
        leer(modo);
        EXPECT_EQ(ajustes.ContiguidadMinima, minima) << modo;
        EXPECT_EQ(ajustes.ContiguidadInicial, 2) << modo;
    }
    // Reopened in a moving mode, the window shows Si again.
    leer("MoverMarcadas");
    // A second window state, so that the mark has to come from the settings and not from the
    // window that was read.
    EstadoVentanaGenerar reabierta;
    MostrarCondiciones(ajustes, reabierta);
    EXPECT_EQ(reabierta.nodo(Condicion::Contiguidad).marcado, 1);
}

TEST_F(LeerCondicionesTest, LevelsShowTheChildThatSetThem)
{
    // Every child of every node read and shown again gives the same child.
    for (int c = 0; c < NumCondiciones; ++c)
        for (int hijo = 0; hijo < NumNivelesCondicion(Condicion(c)); ++hijo) {
            // New settings for each child, so that a level that was not written cannot pass on
            // what the previous child left.
            AjustesGeneracion a;
            AplicarNivel(a, Condicion(c), hijo, "MoverMarcadas");
            EXPECT_EQ(NivelDeAjustes(a, Condicion(c)), hijo) << NombreCondicion(Condicion(c)).constData();
        }
    // This setting is a global and not a member of AjustesGeneracion, so the walk over the levels
    // can leave it changed.
    SesionesMitadHora = 0;
}

TEST_F(LeerCondicionesTest, AlternationPairsShowTheirChild)
{
    // Each triple is minimum, initial and expected child. 0 and 2 are Si, a pair of twos
    // Obligatoria, a pair of threes Absoluta; a pair that no child sets, such as 1 and 1 or 0 and
    // 3, shows as No.
    for (const auto &[minima, inicial, hijo] :
         {std::tuple{0, 2, 1}, {2, 2, 2}, {3, 3, 3}, {1, 1, 0}, {0, 0, 0}, {0, 3, 0}}) {
        AjustesGeneracion a;
        a.AlternanciaMinima = std::uint8_t(minima);
        a.AlternanciaInicial = std::uint8_t(inicial);
        EXPECT_EQ(NivelDeAjustes(a, Condicion::Alternancia), hijo) << minima << "," << inicial;
    }
    AjustesGeneracion a;
    a.ContiguidadMinima = 1;
    a.ContiguidadInicial = 1;
    // Contiguity has no such fallback: a pair that none of its children sets gives -1, no child at
    // all.
    EXPECT_EQ(NivelDeAjustes(a, Condicion::Contiguidad), -1);
}

TEST_F(LeerCondicionesTest, SecondReviewPassForcesContiguityAndPowerOne)
{
    ventana.potencia = 5;
    ventana.nodo(Condicion::Contiguidad).marcado = 0;
    // Phase 2 overrides the node's No with the pair 1 and 2. Phase 1 forces the power alone, so
    // the initial contiguity falls back to the node's 0.
    leer("PonerTodas", 2);
    EXPECT_EQ(ajustes.Potencia, 1);
    EXPECT_EQ(ajustes.ContiguidadMinima, 1);
    EXPECT_EQ(ajustes.ContiguidadInicial, 2);
    leer("PonerTodas", 1);
    EXPECT_EQ(ajustes.Potencia, 1);
    EXPECT_EQ(ajustes.ContiguidadInicial, 0);
    // The forced power never reached the window: its 5 is still there for phase 0.
    leer("PonerTodas", 0);
    EXPECT_EQ(ajustes.Potencia, 5);
}

TEST_F(LeerCondicionesTest, HalfHourSessionsReadNoWithoutHalfHours)
{
    ventana.nodo(Condicion::SesionesEnMitadHora).marcado = 1;
    leer();
    EXPECT_EQ(SesionesMitadHora, 1);
    // The node is still marked from the first reading; the second one must both read No and clear
    // the mark.
    MediasHoras = 0;
    leer();
    EXPECT_EQ(SesionesMitadHora, 0);
    EXPECT_EQ(ventana.nodo(Condicion::SesionesEnMitadHora).marcado, 0);
}

TEST_F(LeerCondicionesTest, ShowingChangesSwitchesTheAdvancedSearchOn)
{
    leer();
    EXPECT_EQ(ajustes.GenAvanzada, 0);
    ventana.nodo(Condicion::MostrarCambios).marcado = 1;
    leer();
    EXPECT_TRUE(ventana.avanzada);
    EXPECT_EQ(ajustes.GenAvanzada, 1);
    EXPECT_EQ(ajustes.MostrarCambios, 1);
}

TEST_F(LeerCondicionesTest, AbsentNodesAndUncheckedNodesKeepTheirSettings)
{
    ajustes.PreferenciasInicial = 1;
    ajustes.AsigPonderacionAlta = 'F';
    // One node is absent, the other present with no child checked (-1). Neither may overwrite the
    // values set above.
    ventana.nodo(Condicion::Preferencias) = {false, 0};
    ventana.nodo(Condicion::AsigPonderacionAlta).marcado = -1;
    leer();
    EXPECT_EQ(ajustes.PreferenciasInicial, 1);
    EXPECT_EQ(ajustes.AsigPonderacionAlta, 'F');
}

TEST_F(LeerCondicionesTest, WeightsComeFromTheirColumnsByName)
{
    ventana.filaConfGen = FilaConfGen{{"HUECOS", 100}, {"PROHIB", 80}, {"PREFER", 50}, {"ALTER", 50}, {"PONDER", 100}};
    leer();
    EXPECT_EQ(PesosGeneracion[PesoHuecos], 100);
    EXPECT_EQ(PesosGeneracion[PesoProhib], 80);
    EXPECT_EQ(PesosGeneracion[PesoPrefer], 50);
    EXPECT_EQ(PesosGeneracion[PesoPonder], 100);
    EXPECT_EQ(PesosGeneracion[PesoAlter], 50);

    // An empty weights table leaves the search with the starting weights, not
    // blind to what a timetable fails.
    ventana.filaConfGen.reset();
    leer();
    // The whole array is compared, so no weight may keep a value from the row read before.
    EXPECT_EQ(std::vector<std::int32_t>(std::begin(PesosGeneracion), std::end(PesosGeneracion)),
              (std::vector<std::int32_t>{50, 20, 10, 5, 50}));
}

TEST(HeadlessHost, ReadsBackWhatTheUserChoseAfterTheSearchChangedTheSettings)
{
    HeadlessHost host;
    host.ventana().nodo(Condicion::Alternancia).marcado = 2;
    GenerationRun run(host);
    run.ModoGeneracion = "PonerTodas";
    run.LeerCondiciones();
    EXPECT_EQ(run.ajustes.AlternanciaInicial, 2);
    // The search relaxes the rule while it explores; the window still
    // shows Obligatoria, and so the next ring starts from it.
    run.ajustes.AlternanciaInicial = run.ajustes.AlternanciaMinima = 0;
    run.LeerCondiciones();
    EXPECT_EQ(run.ajustes.AlternanciaMinima, 2);
    EXPECT_EQ(run.ajustes.AlternanciaInicial, 2);
}

TEST(HeadlessHost, StartsShowingTheInitialSettings)
{
    // Nothing is marked here, so these are the values a run without a window starts from.
    HeadlessHost host;
    GenerationRun run(host);
    run.LeerCondiciones();
    EXPECT_EQ(run.ajustes.Potencia, 2);
    EXPECT_EQ(run.ajustes.RespetarProhibiciones, 1);
    EXPECT_EQ(run.ajustes.EdificioSoloCortes, 1);
    EXPECT_EQ(run.ajustes.AsigPonderacionAlta, '?');
    EXPECT_EQ(run.ajustes.TiempoParada, 10);
    EXPECT_EQ(run.ajustes.MaxCombinaciones, 200);
}

} // namespace
