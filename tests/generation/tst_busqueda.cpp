#include "EscuelaGeneracion.h"

#include "generation/Busqueda.h"
#include "generation/Combinaciones.h"
#include "generation/Desplazamiento.h"

#include "core/Anillos.h"

#include "platform/MainWindowServices.h"

#include <vector>

namespace {

class BusquedaTest : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        t = prof("ANA");
        run.setFuenteAzar([] { return std::uint64_t{0}; });
        run.ModoGeneracion = "PonerTodas";
    }

    void buscarConTodo(int nivelMinimo)
    {
        AjustesGeneracion &a = run.ajustes;
        a.PonderacionInicial = a.AlternanciaInicial = a.ContiguidadInicial = a.PreferenciasInicial = 1;
        a.PonderacionMinima = a.AlternanciaMinima = a.ContiguidadMinima = a.PreferenciasMinima = 0;
        a.MinimoSesionesProf = std::uint8_t(nivelMinimo);
    }

    // Every attempt as the labels show it, in the order of the loops.
    static std::vector<QByteArray> intentosEsperados(int potencia, int minimos)
    {
        std::vector<QByteArray> v;
        for (const char *pond : {"S", "N"})
            for (const char *alter : {"S", "N"})
                for (const char *contig : {"S", "N"})
                    for (const char *prefer : {"S", "N"})
                        for (int m = 0; m < minimos; ++m)
                            for (int p = 1; p <= potencia; ++p)
                                v.push_back(QByteArray::number(p) + ' ' + pond + ' ' + alter + ' ' + contig + ' '
                                            + prefer + " S");
        return v;
    }

    int t = 0;
};

TEST(FinGrupoAnillos, StepsPastTheRingsLinkedDownwards)
{
    std::vector<Sesion> guardadas = Sesiones;
    Sesiones.assign(10, Sesion{});
    for (int i = 0; i < 10; ++i)
        Sesiones[std::size_t(i)].Siguiente = i;
    const auto anillo = [](int desde, int hasta) {
        Sesiones[std::size_t(desde)].Siguiente = hasta;
        for (int i = desde + 1; i <= hasta; ++i)
            Sesiones[std::size_t(i)].Siguiente = i - 1;
    };
    anillo(4, 6);
    anillo(7, 9);
    EXPECT_EQ(FinGrupoAnillos(6), 8);
    EXPECT_EQ(AnilloAnterior(8), 6);
    EXPECT_EQ(FinGrupoAnillos(-3), -3);
    Sesiones[4].Siguiente = 5; // 4-5 a ring of its own, 6 alone
    Sesiones[5].Siguiente = 4;
    Sesiones[6].Siguiente = 6;
    EXPECT_EQ(FinGrupoAnillos(6), 7);
    Sesiones = guardadas;
}

TEST_F(BusquedaTest, ARingThatFitsNowhereIsTriedAtEveryLevelAndDepthInLoopOrder)
{
    const int s = anilloDe(lineaEn(t, {}));
    preparar();
    buscarConTodo(1);
    run.ajustes.Potencia = 2;
    EXPECT_EQ(BuscarSimple(run, s, -1), 0);
    EXPECT_EQ(host.intentos, intentosEsperados(2, 2));

    host.intentos.clear();
    run.ajustes.Potencia = 1;
    run.ajustes.MinimoSesionesProf = 0;
    EXPECT_EQ(BuscarSimple(run, s, -1), 0);
    EXPECT_EQ(host.intentos, intentosEsperados(1, 1));

    host.intentos.clear();
    run.ajustes.PonderacionMinima = 2; // above its start level
    EXPECT_EQ(BuscarSimple(run, s, -1), 0);
    EXPECT_TRUE(host.intentos.empty());
    EXPECT_EQ(run.MemoriaBusqueda, 0);
}

TEST_F(BusquedaTest, AHostKeepsItsHistoryOnlyWhenAsked)
{
    const int s = anilloDe(lineaEn(t, {}));
    preparar();
    buscarConTodo(1);
    run.ajustes.Potencia = 2;
    for (const bool anotar : {true, false}) {
        host.intentos.clear();
        host.anotarHistoria = anotar;
        EXPECT_EQ(BuscarSimple(run, s, -1), 0);
        EXPECT_EQ(host.intentos, anotar ? intentosEsperados(2, 2) : std::vector<QByteArray>{}) << anotar;
    }
}

TEST_F(BusquedaTest, AStopDuringTheSearchEndsItAsDone)
{
    const int a = slot(1, 0);
    const int fijo = anilloDe(lineaEn(t, {a}));
    ColocarAnillo(fijo, a);
    Sesiones[std::size_t(fijo)].Flags = FlagFijada;
    const int s = anilloDe(lineaEn(t, {a}));
    preparar();
    buscarConTodo(1);
    host.alAtender = [&] { BPararClick(run); };
    EXPECT_EQ(BuscarSimple(run, s, -1), 1);
    EXPECT_EQ(run.SesionEnCurso, -111);
    EXPECT_EQ(host.atenciones, 1);
    EXPECT_EQ(host.intentos.size(), 1u);
    EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, -1);
}

TEST_F(BusquedaTest, EveryAttemptMayDisplaceARingTheSearchMarkedBefore)
{
    const int a = slot(1, 0), c = slot(2, 0);
    const int x = anilloDe(lineaEn(t, {a, c}));
    ColocarAnillo(x, a);
    const int s = anilloDe(lineaEn(t, {a}));
    preparar();
    MarcarAnillo(run, x); // left by an earlier attempt
    run.ajustes.Potencia = 2;
    EXPECT_EQ(BuscarSimple(run, s, -1), 1);
    EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, a);
    EXPECT_EQ(Sesiones[std::size_t(x)].Inicio, c);
}

TEST_F(BusquedaTest, ASkipFailsTheRingButStaysASkip)
{
    const int a = slot(1, 0);
    const int s = anilloDe(lineaEn(t, {a}));
    preparar();
    host.alAtender = [&] { run.EstadoGeneracion = EstadoSaltar; };
    EXPECT_EQ(ColocarAnilloGenerar(run, s, -1), 0);
    EXPECT_EQ(run.EstadoGeneracion, EstadoSaltar);
    EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, -1);
    EXPECT_FALSE(host.relojEnMarcha);
}

class MemoriaRecogida : public HeadlessMainWindow
{
public:
    void MemoriaInsuficiente(QByteArrayView lugar) override { lugares.push_back(lugar.toByteArray()); }
    std::vector<QByteArray> lugares;
};

TEST_F(BusquedaTest, ARootThatCannotBeHadStopsTheRun)
{
    MemoriaRecogida ventana;
    setMainWindowServices(&ventana);
    const int s = anilloDe(lineaEn(t, {slot(1, 0)}));
    preparar();
    run.limiteNodos = 0;
    EXPECT_EQ(ColocarAnilloGenerar(run, s, -1), 0);
    setMainWindowServices(nullptr);
    EXPECT_EQ(ventana.lugares, (std::vector<QByteArray>{"EN COLOCA 2"}));
    EXPECT_EQ(run.EstadoGeneracion, EstadoParar);
    EXPECT_EQ(run.ParadaUsuario, 1);
    EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, -1);
}

class AvanzadaTest : public BusquedaTest
{
protected:
    void SetUp() override
    {
        BusquedaTest::SetUp();
        std::copy(std::begin(PesosGeneracion), std::end(PesosGeneracion), std::begin(pesos));
        std::fill(std::begin(PesosGeneracion), std::end(PesosGeneracion), 0);
        PesosGeneracion[PesoHuecos] = 100;
        run.ajustes.GenAvanzada = 1;
        run.ajustes.MaxCombinaciones = 200;
        run.ajustes.Potencia = 1;
        // ANA teaches Tuesday's last hour; the ring may go at hours 1 or 4.
        const int fijo = anilloDe(lineaEn(t, {slot(1, 10)}));
        ColocarAnillo(fijo, slot(1, 10));
        Sesiones[std::size_t(fijo)].Flags = FlagFijada;
        s = anilloDe(lineaEn(t, {slot(1, 2), slot(1, 8), slot(3, 0)}));
        preparar();
    }
    void TearDown() override
    {
        std::copy(std::begin(pesos), std::end(pesos), std::begin(PesosGeneracion));
        BusquedaTest::TearDown();
    }

    std::int32_t pesos[NumPesos];
    int s = 0;
};

TEST_F(AvanzadaTest, EveryCandidateIsRecordedAndTheLowestTotalApplied)
{
    EXPECT_EQ(BuscarAvanzada(run, s, -1), 1);
    EXPECT_EQ(run.NumCombinaciones, 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Combinaciones[std::size_t(k)].NMovimientos, 1);
    EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, slot(1, 8)); // beside ANA's class: no gap
    EXPECT_LE(Combinaciones[0].Total, Combinaciones[1].Total);
}

TEST_F(AvanzadaTest, OneCombinationAllowedIsTheFirstFound)
{
    run.ajustes.MaxCombinaciones = 1;
    const long long juiciosAntes = host.atenciones;
    EXPECT_EQ(BuscarAvanzada(run, s, -1), 1);
    EXPECT_EQ(run.NumCombinaciones, 1);
    EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, slot(1, 2));
    // The candidates left once the combinations are full are not judged.
    EXPECT_EQ(host.atenciones - juiciosAntes, 1);
}

// Each level of the search is one displacement here: a ring whose levels
// fit in its bound is searched whole; once a displacement past the bound is
// made with combinations found, no candidate is judged and no deeper level
// starts, and the best found is applied. Nor does a level start, with
// combinations found, when the growth seen so far (one displacement a level)
// says it cannot finish within what is left of the bound. An attempt with a
// bound of its own (one deeper than the window's strength) is held by that
// one alone.
TEST_F(AvanzadaTest, ARingStopsSearchingOnceItsBoundIsSpentAndAppliesTheBestFound)
{
    run.ajustes.Potencia = 3;
    struct Caso
    {
        std::int64_t limite;
        bool intentoLimitado;
        std::int64_t desplazamientos;
        long long juicios;
    };
    for (const Caso c : {Caso{-1, false, 3, 9}, {3, false, 3, 9}, {2, false, 2, 6}, {1, false, 2, 3}, {1, true, 3, 9}}) {
        QuitarAnillo(s);
        run.limitarIntento(c.intentoLimitado ? 100 : -1);
        run.desplazamientosAnillo = c.limite;
        const std::int64_t antes = run.llamadasDesplazar();
        const long long juiciosAntes = host.atenciones;
        EXPECT_EQ(BuscarAvanzada(run, s, -1), 1) << c.limite;
        EXPECT_EQ(run.llamadasDesplazar() - antes, c.desplazamientos) << c.limite;
        EXPECT_EQ(host.atenciones - juiciosAntes, c.juicios) << c.limite;
        EXPECT_EQ(run.NumCombinaciones, 3) << c.limite;
        EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, slot(1, 8)) << c.limite;
        EXPECT_EQ(run.EstadoGeneracion, EstadoEnMarcha) << c.limite;
    }
}

// The first three levels are searched whatever they find; a deeper one only
// after a level that found a better combination than every level before it.
TEST_F(AvanzadaTest, PastTheThirdLevelALevelIsSearchedOnlyAfterOneThatFoundABetterCombination)
{
    run.ajustes.Potencia = 5;
    const auto ultimoNivel = [&] { return host.etiquetas[std::size_t(EtiquetaGenerar::Pot)]; };
    // Every level finds the same three combinations.
    EXPECT_EQ(BuscarAvanzada(run, s, -1), 1);
    EXPECT_EQ(ultimoNivel(), "3");
    EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, slot(1, 8));

    // Now the ring may go at hour 1 or 4 only, and ANA teaches hour 4 (x,
    // which may move to hour 3) and hour 3 (y, which may move to hour 2):
    // only the third level finds her Tuesday without a gap, so the fourth is
    // searched and, finding nothing better, the fifth is not.
    QuitarAnillo(s);
    Asig &linea = Asigs[std::size_t(Sesiones[std::size_t(s)].Asig)];
    linea.Cuad[slot(3, 0)] = linea.Cuad[slot(3, 1)] = 'z';
    const int x = anilloDe(lineaEn(t, {slot(1, 8), slot(1, 6)}));
    ColocarAnillo(x, slot(1, 8));
    const int y = anilloDe(lineaEn(t, {slot(1, 6), slot(1, 4)}));
    ColocarAnillo(y, slot(1, 6));
    preparar();
    EXPECT_EQ(BuscarAvanzada(run, s, -1), 1);
    EXPECT_EQ(ultimoNivel(), "4");
    EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, slot(1, 8));
    EXPECT_EQ(Sesiones[std::size_t(x)].Inicio, slot(1, 6));
    EXPECT_EQ(Sesiones[std::size_t(y)].Inicio, slot(1, 4));
}

// A bound spent before any combination was found cuts the attempt as the
// bound of an escalated attempt does; the failure path takes it from there.
TEST_F(BusquedaTest, AnAdvancedSearchThatSpendsItsBoundFindingNothingCutsTheAttempt)
{
    const int s = anilloDe(lineaEn(t, {}));
    preparar();
    run.ajustes.GenAvanzada = 1;
    run.ajustes.MaxCombinaciones = 200;
    run.ajustes.Potencia = 3;
    struct Caso
    {
        std::int64_t limite, desplazamientos;
        bool cortado;
    };
    for (const Caso c : {Caso{-1, 3, false}, {3, 3, false}, {1, 2, true}}) {
        run.EstadoGeneracion = EstadoEnMarcha;
        run.limitarIntento(-1);
        run.desplazamientosAnillo = c.limite;
        const std::int64_t antes = run.llamadasDesplazar();
        EXPECT_EQ(BuscarAvanzada(run, s, -1), 0) << c.limite;
        EXPECT_EQ(run.llamadasDesplazar() - antes, c.desplazamientos) << c.limite;
        EXPECT_EQ(run.intentoCortado(), c.cortado) << c.limite;
        EXPECT_EQ(run.EstadoGeneracion, c.cortado ? EstadoParar : EstadoEnMarcha) << c.limite;
        EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, -1) << c.limite;
    }
}

TEST_F(AvanzadaTest, ThePreviewsAnswerDecides)
{
    run.ajustes.MostrarCambios = 1;
    struct Caso
    {
        int respuesta, estadoEnVista, resultado, estadoDespues;
        bool colocada;
    };
    for (const Caso &c : {Caso{-2, 0, 1, 0, true}, {2, 0, 0, 0, false}, {3, 0, 0, 1, false}, {-2, 1, 1, 3, true}}) {
        QuitarAnillo(s);
        run.EstadoGeneracion = EstadoEnMarcha;
        run.ParadaUsuario = 0;
        // The window's timer may stop the run while the preview shows.
        host.alVerCambios = [&] { run.EstadoGeneracion = c.estadoEnVista; };
        host.respuestasVerCambios = {c.respuesta};
        EXPECT_EQ(BuscarAvanzada(run, s, -1), c.resultado) << c.respuesta;
        EXPECT_EQ(run.EstadoGeneracion, c.estadoDespues) << c.respuesta;
        EXPECT_EQ(Sesiones[std::size_t(s)].Inicio >= 0, c.colocada) << c.respuesta;
        if (c.respuesta == -2) {
            EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, Combinaciones[2].Movimientos[0][1]);
        }
        if (c.respuesta == 3) {
            EXPECT_EQ(run.ParadaUsuario, 1);
        }
    }
    EXPECT_EQ(host.salidas, 0);
}

class RepartoGrupoTest : public BusquedaTest
{
protected:
    void SetUp() override
    {
        BusquedaTest::SetUp();
        B = prof("LUIS");
        AsigProf &fila = AsigProfs[0];
        fila = AsigProfVacia();
        fila.ID = 0;
        fila.Prof[0] = t;
        fila.Prof[1] = B;
        fila.NGR[0] = fila.NGR[1] = 1;
        NAsigProfs = 1;
        otro = anilloDe(lineaEn(B, {slot(4, 10)})); // index 0, another class line
        estrella = lineaEn(Indeterminado, {slot(0, 0), slot(1, 0), slot(2, 0)});
        for (int i = 0; i < 3; ++i) {
            const int p = anilloDe(estrella);
            Sesiones[std::size_t(p)].FilaAsigProf = 0;
            sesiones.push_back(p);
        }
        host.ventana().nodo(Condicion::Prohibiciones).marcado = 1;
    }

    int B = 0, otro = 0, estrella = 0;
    std::vector<int> sesiones;
};

TEST_F(RepartoGrupoTest, AStarLinesRingsArePlacedInOneGo)
{
    preparar();
    EXPECT_EQ(ColocarAnilloGenerar(run, sesiones[2], -1), 1);
    EXPECT_EQ(host.progreso, (std::vector{sesiones[2], sesiones[1], sesiones[0]}));
    for (const int p : sesiones) {
        EXPECT_GE(Sesiones[std::size_t(p)].Inicio, 0);
        EXPECT_EQ(Sesiones[std::size_t(p)].ProfElegido, t);
    }
    EXPECT_EQ(AsigProfs[0].GruposDados[0], 1);
    EXPECT_EQ(AnilloAnterior(run.SesionEnCurso), otro); // the walk goes on below the group
}

TEST_F(RepartoGrupoTest, AGroupThatDoesNotFitIsRetriedOnceThenLeft)
{
    Asigs[std::size_t(estrella)].Cuad[slot(2, 0)] = 'z'; // room for two only
    Asigs[std::size_t(estrella)].Cuad[slot(2, 1)] = 'z';
    preparar();
    EXPECT_EQ(ColocarAnilloGenerar(run, sesiones[2], -1), 0);
    EXPECT_EQ(host.progreso, (std::vector{sesiones[2], sesiones[1], sesiones[0], sesiones[2], sesiones[1],
                                          sesiones[0]}));
    EXPECT_EQ(run.EstadoGeneracion, EstadoParar);
    EXPECT_EQ(run.SesionEnCurso, sesiones[0]);
    EXPECT_GE(Sesiones[std::size_t(sesiones[2])].Inicio, 0);
    EXPECT_GE(Sesiones[std::size_t(sesiones[1])].Inicio, 0);
    EXPECT_EQ(Sesiones[std::size_t(sesiones[0])].Inicio, -1);
    EXPECT_EQ(AsigProfs[0].GruposDados[0], 1); // given back once, taken again
}

TEST_F(RepartoGrupoTest, ALinePlacedBeforeLendsItsTeacherToTheRest)
{
    Sesiones[std::size_t(sesiones[2])].ProfElegido = B;
    ColocarAnillo(sesiones[2], slot(0, 0));
    preparar();
    EXPECT_EQ(ColocarAnilloGenerar(run, sesiones[1], -1), 1);
    EXPECT_TRUE(host.progreso.empty());
    EXPECT_EQ(Sesiones[std::size_t(sesiones[1])].ProfElegido, B);
    EXPECT_GE(Sesiones[std::size_t(sesiones[1])].Inicio, 0);
    EXPECT_EQ(Sesiones[std::size_t(sesiones[0])].ProfElegido, B);
    EXPECT_EQ(Sesiones[std::size_t(sesiones[0])].Inicio, -1);
}

TEST_F(RepartoGrupoTest, AFixedTeachersRingForgetsItsChoicesAndIsSearchedOnce)
{
    const int l = lineaEn(t, {slot(3, 4)});
    const int s = anilloDe(l);
    Sesiones[std::size_t(s)].ProfElegido = B;
    Sesiones[std::size_t(s)].AulaElegida = 3;
    preparar();
    EXPECT_EQ(ColocarAnilloGenerar(run, s, -1), 1);
    EXPECT_EQ(Sesiones[std::size_t(s)].ProfElegido, Ninguno);
    EXPECT_EQ(Sesiones[std::size_t(s)].AulaElegida, Ninguno);
    EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, slot(3, 4));
    EXPECT_TRUE(host.progreso.empty());
}

} // namespace
