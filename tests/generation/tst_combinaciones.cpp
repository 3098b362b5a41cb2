#include <algorithm>
#include "EscuelaGeneracion.h"

#include "generation/Combinaciones.h"
#include "generation/Desplazamiento.h"

#include <tuple>

namespace {

class CombinacionesTest : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        std::copy(std::begin(PesosGeneracion), std::end(PesosGeneracion), std::begin(pesos));
        t = prof("ANA");
        g = grupo("1A");
    }
    void TearDown() override
    {
        std::copy(std::begin(pesos), std::end(pesos), std::begin(PesosGeneracion));
        MediasHoras = 0;
        EscuelaGeneracion::TearDown();
    }

    static void marcarRegistro(int k, float total)
    {
        Combinacion &c = Combinaciones[std::size_t(k)];
        c.NMovimientos = 1;
        c.Movimientos[0][0] = k;
        c.Total = total;
    }

    // A tree of one root entry with the moves given below it, one level.
    NodoDesplazamiento *arbol(int raiz, std::initializer_list<std::array<int, 3>> desplazados)
    {
        NodoDesplazamiento *r = run.nuevaRaiz(raiz, -1);
        r->Entradas[0].InicioNuevo = 0;
        if (desplazados.size() > 0) {
            NodoDesplazamiento *h = run.tomarNodo();
            r->Entradas[0].Hijo = h;
            int i = 0;
            for (const auto &m : desplazados) {
                run.ponerSesion(h->Entradas[std::size_t(i)], m[0]);
                h->Entradas[std::size_t(i)].InicioNuevo = m[1];
                h->Entradas[std::size_t(i)].InicioAnterior = m[2];
                ++i;
            }
        }
        return r;
    }

    // The tree's combination offered for recording; the tree is freed.
    void guardar(NodoDesplazamiento *raiz)
    {
        GuardarCombinacion(run, raiz);
        run.LiberarNodo(raiz);
    }

    // The one combination recorded for s standing where it stands now.
    const Combinacion &unicaCombinacion(int s)
    {
        LimpiarCombinaciones(run, 0);
        guardar(arbol(s, {}));
        EXPECT_EQ(run.NumCombinaciones, 1);
        return Combinaciones[0];
    }

    // Whether every move of c from the desde-th on is -1.
    static bool sinMovimientosDesde(const Combinacion &c, int desde)
    {
        return std::all_of(&c.Movimientos[desde][0], &c.Movimientos[0][0] + std::size(c.Movimientos) * 3,
                           [](std::int32_t v) { return v == -1; });
    }

    std::int32_t pesos[NumPesos];
    int t = 0, g = 0;
};

TEST_F(CombinacionesTest, EmptyingTheWorkingRecordKeepsTheFoundOnes)
{
    for (int k = 0; k <= RegistroTrabajo; ++k)
        marcarRegistro(k, float(k));
    run.NumCombinaciones = 7;
    LimpiarCombinaciones(run, 1);
    EXPECT_EQ(run.NumCombinaciones, 0);
    EXPECT_EQ(Combinaciones[0].Movimientos[0][0], 0);
    EXPECT_EQ(Combinaciones[199].Total, 199.0f);
    EXPECT_EQ(Combinaciones[RegistroTrabajo].NMovimientos, 0);
    EXPECT_EQ(Combinaciones[RegistroTrabajo].Movimientos[0][0], -1);
    LimpiarCombinaciones(run, 0);
    EXPECT_EQ(Combinaciones[0].Movimientos[0][0], -1);
    EXPECT_EQ(Combinaciones[199].Total, 0.0f);
}

TEST_F(CombinacionesTest, AnEmptiedRecordHoldsNoMoveWhateverItsCount)
{
    struct Caso
    {
        int escritos; // moves written from the first
        int cuenta;   // the record's count of moves
    };
    for (const Caso caso : {Caso{0, 0}, Caso{3, 3}, Caso{200, 200}, Caso{200, -1}, Caso{200, 201}}) {
        Combinacion &r = Combinaciones[5];
        for (int i = 0; i < caso.escritos; ++i)
            std::fill(std::begin(r.Movimientos[i]), std::end(r.Movimientos[i]), i);
        r.NMovimientos = caso.cuenta;
        LimpiarCombinaciones(run, 0);
        EXPECT_EQ(r.NMovimientos, 0) << caso.escritos << " " << caso.cuenta;
        EXPECT_TRUE(sinMovimientosDesde(r, 0)) << caso.escritos << " " << caso.cuenta;
    }
}

TEST_F(CombinacionesTest, ARecordTakingThePlaceOfALongerOneHoldsOnlyItsOwnMoves)
{
    const int a = sesion({}), b = sesion({}), c = sesion({});
    preparar();
    LimpiarCombinaciones(run, 0);
    guardar(arbol(a, {{b, 4, 2}, {c, 6, 8}}));
    ASSERT_EQ(Combinaciones[0].NMovimientos, 3);

    LimpiarCombinaciones(run, 0);
    guardar(arbol(a, {}));
    const Combinacion &r = Combinaciones[0];
    ASSERT_EQ(r.NMovimientos, 1);
    EXPECT_EQ(r.Movimientos[0][0], a);
    EXPECT_TRUE(sinMovimientosDesde(r, 1));
    EXPECT_TRUE(sinMovimientosDesde(Combinaciones[RegistroTrabajo], 1));
}

TEST_F(CombinacionesTest, CombinationsSortByTotalInTheShellSortsOrder)
{
    // Equal totals come out in the order the shell sort leaves them, which
    // is not the order they were found in: the preview lists them so.
    const float totales[] = {30, 10, 20, 10, 40, 20, 10, 5, 40, 10, 20};
    const int n = int(std::size(totales));
    for (int k = 0; k < n; ++k)
        marcarRegistro(k, totales[k]);
    run.NumCombinaciones = n;
    OrdenarCombinaciones(run);
    std::vector<int> registros;
    for (int k = 0; k < n; ++k) {
        const Combinacion &c = Combinaciones[std::size_t(k)];
        EXPECT_EQ(c.Total, totales[c.Movimientos[0][0]]) << "records move whole";
        registros.push_back(c.Movimientos[0][0]);
    }
    EXPECT_EQ(registros, (std::vector<int>{7, 1, 9, 3, 6, 10, 5, 2, 0, 4, 8}));
}

TEST_F(CombinacionesTest, GapsAreHalvedDownwards)
{
    MediasHoras = 1;
    colocada({.asig = linea({.asig = "MAT"}), .grupo = g, .prof = t, .medias = 1}, slot(0, 0));
    colocada({.asig = 0, .grupo = g, .prof = t, .medias = 1}, slot(0, 6));
    preparar();
    EvaluarSolucion(run);
    EXPECT_EQ(Combinaciones[RegistroEstadisticas].Huecos, 2.0f); // 5 half-hours
}

// The gaps of a grid are counted again once a move changed it, and only
// then: each statistic below follows the pieces placed and removed since
// the last one.
TEST_F(CombinacionesTest, TheGapsFollowEveryPlacementAndRemoval)
{
    const int l = linea({.asig = "MAT"});
    const int primera = colocada({.asig = l, .grupo = g, .prof = t}, slot(0, 0));
    preparar();
    const auto huecos = [&] {
        EvaluarSolucion(run);
        return Combinaciones[RegistroEstadisticas].Huecos;
    };
    EXPECT_EQ(huecos(), 0.0f);
    const int otra = colocada({.asig = l, .grupo = g, .prof = t}, slot(0, 6));
    EXPECT_EQ(huecos(), 2.0f); // two hours between
    QuitarAnillo(otra);
    EXPECT_EQ(huecos(), 0.0f);
    ColocarAnillo(otra, slot(0, 4));
    EXPECT_EQ(huecos(), 1.0f);
    QuitarAnillo(primera);
    EXPECT_EQ(huecos(), 0.0f);
}

TEST_F(CombinacionesTest, RulesWeighedZeroOrSwitchedOffAddNothing)
{
    const int l = linea({.asig = "MAT"});
    AuxAsigs.assign(std::size_t(NAsigs), AuxAsig{});
    AuxAsigs[std::size_t(l)].SesionesSemana = 1; // the alternation rule does not apply: verdict 3
    const int ultima = colocada({.asig = l, .grupo = g, .prof = t}, slot(0, 0));
    ASSERT_EQ(ultima, UltimaSesion);
    PonderacionGrupo.assign(std::size_t(NGrupos), 1);
    NomAsgs[0].POND = 9; // fails the weight of a group with no room for it
    Profes[std::size_t(t)].MINHDIA = 3;
    preparar();
    run.CacheHorasProf[std::size_t(t)] = 31; // too little left for 3 hours on each remaining day
    run.ajustes.PonderacionMinima = 1;
    for (const auto &[ponder, alter, minimo, fallosPond, fallosAlter, bajoMinimo] :
         {std::tuple{0, 0, 0, 0.0f, 0.0f, 0.0f}, {5, 0, 0, 1.0f, 0.0f, 0.0f}, {0, 50, 0, 0.0f, -1.0f, 0.0f},
          {0, 0, 1, 0.0f, 0.0f, 1.0f}}) {
        PesosGeneracion[PesoPonder] = ponder;
        PesosGeneracion[PesoAlter] = alter;
        run.ajustes.MinimoSesionesProf = std::uint8_t(minimo);
        EvaluarSolucion(run);
        const Combinacion &c = Combinaciones[RegistroEstadisticas];
        EXPECT_EQ(c.FallosPonderacion, fallosPond) << ponder;
        EXPECT_EQ(c.FallosAlternancia, fallosAlter) << alter;
        EXPECT_EQ(c.ProfesBajoMinimo, bajoMinimo) << minimo;
    }
}

// The verdict on a teacher's daily minimum is kept with the teacher's grid
// and taken again once a move changed it.
TEST_F(CombinacionesTest, TheTeachersUnderTheMinimumFollowTheirPlacements)
{
    const int s = colocada({.asig = linea({.asig = "MAT"}), .grupo = g, .prof = t}, slot(0, 0));
    Profes[std::size_t(t)].MINHDIA = 3;
    preparar();
    run.CacheHorasProf[std::size_t(t)] = 31; // 6.2 half-hours a day left for five days, 5.8 after one class
    run.ajustes.MinimoSesionesProf = 1;
    const auto bajoMinimo = [&] {
        EvaluarSolucion(run);
        return Combinaciones[RegistroEstadisticas].ProfesBajoMinimo;
    };
    EXPECT_EQ(bajoMinimo(), 1.0f);
    QuitarAnillo(s);
    EXPECT_EQ(bajoMinimo(), 0.0f);
    ColocarAnillo(s, slot(1, 0));
    EXPECT_EQ(bajoMinimo(), 1.0f);
}

// The forbidden and not preferred cells of a class line under its placed
// pieces are kept with each piece's start and counted again once it moved.
TEST_F(CombinacionesTest, TheClassLinesMarkedCellsFollowEveryPlacementAndRemoval)
{
    const int l = linea({.asig = "MAT"});
    // Monday's first hour forbidden, its second not preferred.
    std::memcpy(Asigs[std::size_t(l)].Cuad, "zzpp", 4);
    const int s = colocada({.asig = l, .grupo = g, .prof = t}, slot(0, 4));
    preparar();
    for (const auto &[inicio, prohibidas, noPreferidas] :
         {std::tuple{slot(0, 0), 1.0f, 1.0f}, {slot(0, 2), 0.0f, 1.0f}, {-1, 0.0f, 0.0f}, {slot(0, 4), 0.0f, 0.0f},
          {slot(0, 0), 1.0f, 1.0f}}) {
        QuitarAnillo(s);
        if (inicio >= 0)
            ColocarAnillo(s, inicio);
        const Combinacion &c = unicaCombinacion(s);
        EXPECT_EQ(c.Prohibidas, prohibidas) << inicio;
        EXPECT_EQ(c.NoPreferidas, noPreferidas) << inicio;
    }
}

// Between two combinations a piece may have moved a few times or more
// often than placement keeps notes of: either way its marked cells are
// those of where it stands.
TEST_F(CombinacionesTest, TheMarkedCellsHoldHoweverOftenAPieceMovedBetweenCombinations)
{
    const int l = linea({.asig = "MAT"});
    std::memcpy(Asigs[std::size_t(l)].Cuad, "zz", 2); // Monday's first hour forbidden
    const int s = colocada({.asig = l, .grupo = g, .prof = t}, slot(0, 4));
    for (int i = 0; i < 20; ++i) // more pieces than one move's notes
        sesion({.asig = l, .grupo = g, .prof = t});
    preparar();
    const int vueltas = int(PiezasMovidas::Capacidad);
    for (const auto &[idasYVueltas, destino, prohibidas] :
         {std::tuple{0, slot(0, 0), 1.0f}, {1, slot(0, 2), 0.0f}, {vueltas, slot(0, 0), 1.0f},
          {vueltas + 1, slot(0, 2), 0.0f}, {1, slot(0, 0), 1.0f}}) {
        for (int i = 0; i < idasYVueltas; ++i) {
            QuitarAnillo(s);
            ColocarAnillo(s, i % 2 == 0 ? slot(0, 0) : slot(0, 2));
        }
        QuitarAnillo(s);
        ColocarAnillo(s, destino);
        EXPECT_EQ(unicaCombinacion(s).Prohibidas, prohibidas) << idasYVueltas;
    }
}

TEST_F(CombinacionesTest, ARepeatedStartOfAnEarlierCombinationIsNotRecorded)
{
    const int a = sesion({}), b = sesion({}), c = sesion({});
    preparar();
    LimpiarCombinaciones(run, 0);
    guardar(arbol(a, {{b, 4, 2}, {c, 6, 8}}));
    EXPECT_EQ(run.NumCombinaciones, 1);
    EXPECT_EQ(Combinaciones[0].NMovimientos, 3);
    guardar(arbol(a, {{b, 4, 2}}));
    EXPECT_EQ(run.NumCombinaciones, 1);
    EXPECT_EQ(host.combinaciones, 1);
    guardar(arbol(a, {{c, 6, 8}}));
    EXPECT_EQ(run.NumCombinaciones, 2);
    EXPECT_EQ(host.combinaciones, 2);
    EXPECT_EQ(run.MemoriaBusqueda, 0);
}

TEST_F(CombinacionesTest, ATreeLargerThanARecordIsNotRecorded)
{
    std::vector<int> piezas;
    for (int i = 0; i < 211; ++i)
        piezas.push_back(sesion({}));
    preparar();
    LimpiarCombinaciones(run, 0);
    // A chain of 21 nodes of ten entries each, below the root.
    NodoDesplazamiento *raiz = run.nuevaRaiz(piezas[0], -1);
    NodoDesplazamiento *padre = raiz;
    int k = 1;
    for (int n = 0; n < 21; ++n) {
        NodoDesplazamiento *hijo = run.tomarNodo();
        padre->Entradas[0].Hijo = hijo;
        for (auto &e : hijo->Entradas)
            run.ponerSesion(e, piezas[std::size_t(k++)]);
        padre = hijo;
    }
    GuardarCombinacion(run, raiz);
    EXPECT_EQ(run.NumCombinaciones, 0);
    run.LiberarNodo(raiz);
    EXPECT_EQ(run.MemoriaBusqueda, 0);
}

} // namespace
