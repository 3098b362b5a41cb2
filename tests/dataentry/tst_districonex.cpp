// The connection-distribution tool: loading a connection, dragging blocks of
// a flexible one, its commands and the search of one level.

#include "FilasPrueba.h"
#include "LineaPrueba.h"
#include "MarcoDatosPrueba.h"

#include "dataentry/FormDistriConex.h"
#include "dataentry/RejillaDibujada.h"

#include "shell/NavegadorTabla.h"

#include "support/ReferenceImage.h"

#include "../../bench/EscuelaBench.h"

#include "core/AsignaClav.h"
#include "core/Colocacion.h"
#include "core/Conexiones.h"
#include "core/Numerar.h"
#include "core/Apila.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

// One cell of a hand-made grid: line, piece number and length; placed at
// inicio when not -1.
struct Pieza
{
    // Brace order matters, since the tables below fill the fields by position. Pieces of a session
    // count from 0, so {0, 1, a, 0, 2} and {0, 2, a, 1, 2} are the two columns of one session of a
    // at level 0.
    int nivel, columna, linea, pieza = 0, longitud = 1, inicio = -1;
};

// Fixture for grids written by hand: linea() makes the lines, rejilla() lays them out in a
// connection, herramienta() opens the tool on it, and nivel() or bytes() read the result back from
// RejillasConex. The grid has to be filled before the tool is opened, because loading works from
// it.
class DistriConexTest : public MarcoDatosTest
{
protected:
    // A line of teacher prof and room aula (indices), subject asig.
    static int linea(int asig, int prof, int aula = Ninguno, int ncon = Ninguno)
    {
        // The text keys are placeholders; the indices assigned below are what the tests rely on,
        // so no key assignment has to run. The ID returned serves as the index into Asigs.
        Asig &a = LineaPrueba("X", "G", "P");
        a.NomAsg = asig;
        a.Grupo = 0;
        a.Prof = prof;
        a.Aula = aula;
        a.NCON = std::int16_t(ncon);
        return a.ID;
    }

    // The grid of connection c as the key assignment leaves it: niveles level
    // rows over columnas columns, the pieces given, the blocks numbered.
    static void rejilla(int c, int tipo, int niveles, int columnas, const std::vector<Pieza> &piezas)
    {
        Conex &h = Conexiones[std::size_t(c)];
        h.Tipo = tipo;
        h.Filas = niveles;
        h.Columnas = columnas;
        CeldaConex vacia;
        VaciarCeldaConex(vacia);
        // One row more than there are levels: 2 levels over 20 columns take 60 cells. Every cell
        // is reset first, so nothing of an earlier case stays behind.
        RejillasConex[std::size_t(c)].assign(std::size_t((niveles + 1) * columnas), vacia);
        for (const Pieza &p : piezas) {
            CeldaConex &celda = *ObtenerCeldaConex(c, p.nivel, p.columna);
            celda.Asig = p.linea;
            celda.Unidad = 2;
            celda.Pieza = std::int16_t(p.pieza);
            celda.Longitud = std::int16_t(p.longitud);
            const std::int16_t ncon = Asigs[std::size_t(p.linea)].NCON;
            // A connection number outside 1 .. MaxConexiones - 1 becomes Ninguno. Lines made with
            // ncon 40 thus carry their plain connection into the cell, and the others carry none.
            celda.NCON = ncon >= 1 && ncon < MaxConexiones ? ncon : std::int16_t(Ninguno);
            // The start slot of the piece lives here; -1 marks a piece that is not placed.
            celda.Reservado[0] = p.inicio;
        }
        // Has to come after the pieces are written, since the blocks follow from the sessions
        // lying in the columns.
        AgruparColumnasConex(c);
    }

    // The line indices of level nivel over the first n columns, -1 for empty.
    static std::vector<int> nivel(int c, int nivel, int n)
    {
        // Empty cells are turned into -1 so that the expected rows can be written as plain lists.
        std::vector<int> lineas;
        for (int x = 0; x < n; ++x) {
            const int a = ObtenerCeldaConex(c, nivel, x)->Asig;
            lineas.push_back(a == Ninguno ? -1 : a);
        }
        return lineas;
    }

    // A deep copy of the raw cells, so it can be kept as a snapshot while the grid changes.
    // Comparing two of them covers every field of every cell, not just the lines.
    static QByteArray bytes(int c)
    {
        const std::vector<CeldaConex> &celdas = RejillasConex[std::size_t(c)];
        return {reinterpret_cast<const char *>(celdas.data()), qsizetype(celdas.size() * sizeof(CeldaConex))};
    }

    // Each call replaces the form, which destroys the previous one: a reference obtained from an
    // earlier call must not be used afterwards.
    TFormDistriConex &herramienta(int c)
    {
        m_forma = std::make_unique<TFormDistriConex>(nullptr);
        m_forma->resize(300, 400);
        m_forma->show();
        m_forma->CargarConex(c);
        // Lets the pending show and layout events run before a test computes cell positions or
        // sends mouse events.
        QCoreApplication::processEvents();
        return *m_forma;
    }

    // The centre of the grid cell of connection column x at level k.
    QPoint centro(int x, int k) const { return m_forma->DGConex->rectCelda(x + 1, k + 2).center(); }
    // Only a press and a release are sent, with no move between them, so the drop must be worked
    // out from the release position alone.
    void arrastrar(QPoint desde, QPoint hasta)
    {
        QTest::mousePress(m_forma->DGConex, Qt::LeftButton, {}, desde);
        QTest::mouseRelease(m_forma->DGConex, Qt::LeftButton, {}, hasta);
    }

    // Kept as a member because centro() and arrastrar() need the form after herramienta() has
    // returned.
    std::unique_ptr<TFormDistriConex> m_forma;
};

// In the first case the session is grabbed by its second column, 2, and dropped on 3, just after
// the last used one. Both columns move and the first piece lands on the drop column, giving b . .
// a a and five used columns. The next four cases must leave the grid as it was.
TEST_F(DistriConexTest, DraggingABlockOfAFlexibleConnection)
{
    const int a = linea(0, 0), b = linea(1, 1), c = linea(2, 2), d = linea(3, 3);
    Asig &tipoB = Asigs[std::size_t(linea(1, 4))];
    struct Caso
    {
        const char *que;
        std::vector<Pieza> piezas;
        int desde, hasta; // columns; the level is 0
        std::vector<int> nivel0, nivel1;
        int usadas;
        char tipo = ' ';
    };
    // In the last two cases the three-column session of c joins columns 0 to 2 into one block.
    // Line e already starts at column 0, so dropping its other piece on column 1 would start it
    // twice in that block; that is refused unless its type is B.
    const int e = tipoB.ID;
    const Caso casos[] = {
        {"a two-column session appended after the last column",
         {{0, 0, b}, {0, 1, a, 0, 2}, {0, 2, a, 1, 2}, {1, 0, c}, {1, 2, d}},
         2, 3, {b, -1, -1, a, a}, {c, -1, d, -1, -1}, 5},
        {"a drop on a column taken in that level",
         {{0, 0, b}, {0, 1, a}, {1, 0, c}, {1, 2, d}},
         1, 0, {b, a, -1}, {c, -1, d}, 3},
        {"a placed piece", {{0, 0, b, 0, 1, 5}, {0, 1, a}, {1, 2, d}}, 0, 3, {b, a, -1}, {-1, -1, d}, 3},
        {"a session holding a placed piece",
         {{0, 0, a, 0, 2}, {0, 1, a, 1, 2, 7}, {1, 2, d}}, 0, 3, {a, a, -1}, {-1, -1, d}, 3},
        {"the line already starts in the target's block",
         {{0, 0, e}, {0, 3, e}, {1, 0, c, 0, 3}, {1, 1, c, 1, 3}, {1, 2, c, 2, 3}, {1, 3, d}},
         3, 1, {e, -1, -1, e}, {c, c, c, d}, 4},
        {"unless its lines are of type B",
         {{0, 0, e}, {0, 3, e}, {1, 0, c, 0, 3}, {1, 1, c, 1, 3}, {1, 2, c, 2, 3}, {1, 3, d}},
         3, 1, {e, e, -1, -1}, {c, c, c, d}, 4, 'B'},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.que);
        // Set for each case, blank included, so that the type of one case does not carry over into
        // the next.
        tipoB.TIPO = k.tipo;
        // Type 1 is the flexible connection, whose blocks can be moved; the fixed one tested
        // further down is type 2.
        rejilla(7, 1, 2, 20, k.piezas);
        TFormDistriConex &t = herramienta(7);
        arrastrar(centro(k.desde, 0), centro(k.hasta, 0));
        EXPECT_EQ(nivel(7, 0, k.usadas), k.nivel0);
        EXPECT_EQ(nivel(7, 1, k.usadas), k.nivel1);
        EXPECT_EQ(t.Estado().ColumnasUsadas, k.usadas);
        // The grid has one column before the connection's columns and one after the used ones.
        // That last column is where a drop appends: with three used, column 3 is drawn at grid
        // column 4 of 0 .. 4.
        EXPECT_EQ(t.DGConex->columnas(), k.usadas + 2);
    }
}

// With C = 6 the last column is 5. Two columns dropped on 5 would need 5 and 6, and three dropped
// on 4 would need 4 to 6, so both moves must be refused as a whole and not cut short.
TEST_F(DistriConexTest, ABlockThatWouldRunPastTheGridStaysWhereItIs)
{
    const int a = linea(0, 0), b = linea(1, 1), c = linea(2, 2);
    constexpr int C = 6;
    struct Caso
    {
        const char *que;
        std::vector<Pieza> piezas;
        int desde, hasta;
    };
    // Columns 0 .. C - 2 used: one free column left.
    const Caso casos[] = {
        {"two columns appended", {{0, 0, a, 0, 2}, {0, 1, a, 1, 2}, {0, 4, b}, {1, 4, c}}, 0, C - 1},
        {"three columns below the used ones",
         {{0, 0, a, 0, 3}, {0, 1, a, 1, 3}, {0, 2, a, 2, 3}, {1, 3, c}, {1, 4, b}}, 0, C - 2},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.que);
        rejilla(7, 1, 2, C, k.piezas);
        // Taken before the tool opens, so loading the connection is held to leaving the cells
        // alone as well.
        const QByteArray antes = bytes(7);
        herramienta(7);
        ASSERT_EQ(m_forma->Estado().ColumnasUsadas, C - 1);
        // The state object is driven directly here, which gives access to the result of Soltar()
        // that the mouse path does not return.
        m_forma->Estado().Pulsar(0, k.desde);
        // Confirms that the whole session was picked up; a drag one column wide would fit and
        // prove nothing.
        ASSERT_GE(m_forma->Estado().AnchoArrastre, 2);
        EXPECT_FALSE(m_forma->Estado().Soltar(k.hasta, true));
        EXPECT_EQ(bytes(7), antes);
    }
}

TEST_F(DistriConexTest, PointerInputOutsideTheLevelsMovesNothing)
{
    const int a = linea(0, 0), b = linea(1, 1);
    rejilla(7, 1, 2, 20, {{0, 0, a}, {1, 1, b}});
    TFormDistriConex &t = herramienta(7);
    const QByteArray antes = bytes(7);
    RejillaDibujada *g = t.DGConex;
    // The centre of the last grid column shifted right by three column widths, which lies beyond
    // the drawn cells.
    const QPoint pasada = g->rectCelda(g->columnas() - 1, 2).center() + QPoint(3 * RejillaDibujada::AnchoColumna, 0);
    struct Caso
    {
        const char *que;
        // Left empty when the case sends a release alone.
        std::optional<QPoint> pulsar;
        QPoint soltar;
    };
    const Caso casos[] = {
        {"press left of the grid", QPoint(-5, centro(0, 0).y()), centro(2, 0)},
        {"release past the last column", centro(0, 0), pasada},
        {"release without a press", std::nullopt, centro(2, 0)},
        {"press on the group bar", g->rectCelda(1, 1).center(), centro(2, 0)},
    };
    // The cases share one form on purpose of order: the release without a press follows a drag
    // that ended outside the grid, so a drag left pending there would show up as a moved cell.
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.que);
        if (k.pulsar)
            QTest::mousePress(g, Qt::LeftButton, {}, *k.pulsar);
        QTest::mouseRelease(g, Qt::LeftButton, {}, k.soltar);
        EXPECT_EQ(bytes(7), antes);
    }
}

TEST_F(DistriConexTest, TheLabelShowsTheDayAndHourOfAPlacedPiece)
{
    const int a = linea(0, 0);
    // Start slots are half hours counted from 0, with 2 * NumHoras to a day. Two whole days put
    // the piece on day 3, and slot 3 of that day is hour 1 + 3 / 2 = 2.5.
    const int enDia3 = 2 * (2 * NumHoras) + 3;
    rejilla(7, 1, 1, 20, {{0, 0, a, 0, 1, enDia3}, {0, 1, a, 0, 1, 0}, {0, 2, a}});
    TFormDistriConex &t = herramienta(7);
    struct Caso
    {
        int columna;
        QString texto;
    };
    // The unplaced piece is clicked last, when the label still holds the text of the piece before,
    // so the empty text shows that it gets cleared.
    for (const Caso &k : {Caso{0, QStringLiteral("D\u00EDa: 3, Hora: 2.5")}, Caso{1, QStringLiteral("D\u00EDa: 1, Hora: 1.0")},
                          Caso{2, QString()}}) {
        QTest::mouseClick(t.DGConex, Qt::LeftButton, {}, centro(k.columna, 0));
        EXPECT_EQ(t.LDiaHora->text(), k.texto);
    }
}

TEST_F(DistriConexTest, AnotherArrangementOfOneLevel)
{
    const int a = linea(0, 0), b = linea(1, 1), c = linea(2, 2), conB = linea(3, 1), e = linea(4, 4);
    const int enConexion = linea(5, 5, Ninguno, 40);
    // Opens a fresh form, works on the last level and collects its rows: the starting arrangement
    // first, then one after each successful press. It stops at the first press that finds nothing,
    // so a result shorter than veces + 1 means the search ran out.
    const auto presiones = [&](int niveles, int veces) {
        TFormDistriConex &t = herramienta(7);
        t.Estado().NivelActual = niveles - 1;
        std::vector<std::vector<int>> vistas{nivel(7, niveles - 1, t.Estado().ColumnasUsadas)};
        for (int i = 0; i < veces && t.Estado().OtraPorNivel(); ++i)
            vistas.push_back(nivel(7, niveles - 1, t.Estado().ColumnasUsadas));
        return vistas;
    };
    using V = std::vector<std::vector<int>>;
    // Cells A, B and an empty third column that another level uses.
    rejilla(7, 1, 2, 20, {{1, 0, a}, {1, 1, b}, {0, 2, c}});
    // From a b . the first exchange gives b a . and exchanging the outer columns of that gives . a
    // b. The 100 is only a ceiling, since three distinct cells have six orders.
    const V todas = presiones(2, 100);
    ASSERT_GE(todas.size(), 3u);
    EXPECT_EQ(todas[1], (std::vector<int>{b, a, -1}));
    EXPECT_EQ(todas[2], (std::vector<int>{-1, a, b}));
    EXPECT_EQ(std::set<std::vector<int>>(todas.begin(), todas.end()).size(), todas.size()) << "none shown twice";

    // B cannot go beside the other level's line of its teacher.
    rejilla(7, 1, 2, 20, {{1, 0, a}, {1, 1, b}, {0, 0, conB}, {0, 2, e}});
    // Exchanging columns 0 and 1 would put b beside conB, who shares teacher 1, so the first
    // arrangement accepted exchanges columns 0 and 2.
    EXPECT_EQ(presiones(2, 1), (V{{a, b, -1}, {-1, b, a}}));
    // Nothing goes into a column holding a placed piece, whatever its level.
    rejilla(7, 1, 2, 20, {{1, 0, a}, {1, 1, b}, {0, 2, e, 0, 1, 9}});
    // Column 2 is closed by the placed piece, which leaves the exchange of columns 0 and 1; the
    // second press then finds nothing.
    EXPECT_EQ(presiones(2, 5), (V{{a, b, -1}, {b, a, -1}}));
    // A line of a plain connection stays.
    rejilla(7, 1, 2, 20, {{1, 0, enConexion}, {1, 1, b}, {0, 2, e}});
    EXPECT_EQ(presiones(2, 5), (V{{enConexion, b, -1}, {enConexion, -1, b}}));
    // Nor when it stands beside a chosen cell, inside the block a longer session makes.
    rejilla(7, 1, 2, 20, {{1, 0, a, 0, 2}, {1, 1, a, 1, 2}, {1, 3, enConexion}, {0, 4, e}});
    // The free column 2 is too narrow for the session of a, which would also need column 3, where
    // the line of connection 40 stands. No press succeeds and only the starting row is returned.
    EXPECT_EQ(presiones(2, 5), (V{{a, a, -1, enConexion, -1}}));
    // A fixed connection does not react.
    rejilla(7, 2, 2, 20, {{1, 0, a}, {1, 1, b}, {0, 2, e}});
    EXPECT_EQ(presiones(2, 5), (V{{a, b, -1}}));
    // Twelve levels: the last one is rearranged like any other.
    std::vector<Pieza> doce{{11, 0, a}, {11, 1, b}};
    // The other eleven levels all use column 2, which gives the last level an empty third column
    // without adding any conflict of teacher.
    for (int k = 0; k < 11; ++k)
        doce.push_back({k, 2, e});
    rejilla(7, 1, 12, 20, doce);
    EXPECT_EQ(presiones(12, 1), (V{{a, b, -1}, {b, a, -1}}));
}

// The arrangements the presses walk through, one after another, stay those of
// the plain search: make each exchange, look the whole level up in the history.
TEST_F(DistriConexTest, PressesByLevelWalkTheSameArrangementsAsEver)
{
    const int a = linea(0, 0), b = linea(1, 1), c = linea(2, 2), conB = linea(3, 1), e = linea(4, 4);
    const int enConexion = linea(5, 5, Ninguno, 40);
    // Only the lines of level 1 have a letter. If conB or e turned up there, at() would throw
    // instead of printing a misleading row.
    const std::map<int, char> letras{{Ninguno, '.'}, {a, 'a'}, {b, 'b'}, {c, 'c'}, {enConexion, 'x'}};
    // A session of two columns, a line of a plain connection, a column with a
    // piece placed, and a block of two columns where b's teacher teaches in
    // the other level and where c would start twice.
    rejilla(7, 1, 2, 20,
            {{1, 0, a, 0, 2}, {1, 1, a, 1, 2}, {1, 4, b}, {1, 5, c}, {1, 6, enConexion}, {1, 7, c},
             {0, 2, conB, 0, 2}, {0, 3, conB, 1, 2}, {0, 8, e, 0, 1, 9}});
    // The state is used without a form, so this pins down the search itself.
    DistribucionConex d;
    d.CargarConex(7);
    d.NivelActual = 1;
    std::vector<std::string> vistas;
    for (int i = 0; i < 40; ++i) {
        // A leading dash records a press that returned false; the row after it is read all the
        // same, to show what such a press leaves in the grid.
        std::string vista = d.OtraPorNivel() ? "" : "-";
        for (int x = 0; x < d.ColumnasUsadas; ++x)
            vista += letras.at(ObtenerCeldaConex(7, 1, x)->Asig);
        vistas.push_back(vista);
    }
    // A failed press leaves the row as it was, as in cb..aaxc. and -cb..aaxc. Between two dashes
    // no row repeats, but after a dash earlier ones may return: b..caaxc. appears in each of the
    // first three runs. The order is part of the expectation, so a faster search must try its
    // exchanges in the same sequence.
    EXPECT_EQ(vistas, (std::vector<std::string>{
                          "..aabcxc.", "b.aa.cxc.", "b..caaxc.", "c..caaxb.", "cb.caax..",  "cb..aaxc.",  "-cb..aaxc.",
                          "bc..aaxc.", "b.c.aaxc.", "b..caaxc.", "aa.cb.xc.", "aa..bcxc.",  "aa..cbxc.",  "aac.cbx..",
                          "aac..bxc.", "aac..cxb.", "-aac..cxb.", "c.aa.cxb.", ".caa.cxb.", ".c.caaxb.", "bc.caax..",
                          "b..caaxc.", "b.c.aaxc.", "-b.c.aaxc.", ".bc.aaxc.", "cb..aaxc.", ".b.caaxc.", "aac..bxc.",
                          "aa..cbxc.", "aa.c.bxc.", "aa.cb.xc.", "aac.b.xc.", "aac.c.xb.", "aac.cbx..", "-aac.cbx..",
                          "c.aacbx..", ".c.baaxc.", ".ccbaax..", ".cc.aaxb.", "-.cc.aaxb."}));

    // The bench's connection of the full school, every press until the
    // history is full: the whole grid after each press, digested.
    escuela(1000);
    constexpr int C = 999;
    conexionPorNiveles(C, 12, 5);
    d.CargarConex(C);
    d.NivelActual = 11;
    std::uint64_t resumen = 1469598103934665603ull;
    // Each byte is xored in and the sum multiplied by the 64-bit FNV prime, wrapping on overflow,
    // so both the values and their order affect the digest.
    const auto digerir = [&](const void *datos, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            resumen = (resumen ^ static_cast<const unsigned char *>(datos)[i]) * 1099511628211ull;
    };
    int pulsaciones = 0;
    // The second condition keeps the loop finite should the history stop growing.
    while (d.Historial().Entradas() < HistorialConex::Capacidad && pulsaciones < 100000) {
        const bool otra = d.OtraPorNivel();
        // The result of the press is digested along with the grid, so a press that wrongly reports
        // success changes the digest even when the cells agree.
        digerir(&otra, 1);
        digerir(RejillasConex[C].data(), RejillasConex[C].size() * sizeof(CeldaConex));
        ++pulsaciones;
    }
    EXPECT_EQ(pulsaciones, 999);
    // The digest runs over raw cells, so a change to the layout of CeldaConex alters it even if
    // the search behaves the same.
    EXPECT_EQ(resumen, 10326675174002064124ull);
}

TEST_F(DistriConexTest, TheHistoryForgetsItsOldestEntryOnceFull)
{
    HistorialConex h;
    const auto disposicion = [](int i) { return std::vector<std::int16_t>{std::int16_t(i), 7}; };
    h.Sembrar(disposicion(0));
    // With the seed this makes Capacidad + 1 entries, one too many. The last one goes into slot 0
    // over the seed, which leaves the position at 1.
    for (int i = 1; i <= HistorialConex::Capacidad; ++i)
        h.Anotar(disposicion(i));
    EXPECT_FALSE(h.Contiene(disposicion(0))) << "entry 0 overwritten";
    EXPECT_TRUE(h.Contiene(disposicion(1)));
    EXPECT_TRUE(h.Contiene(disposicion(HistorialConex::Capacidad)));
    EXPECT_EQ(h.Posicion(), 1);
}

TEST_F(DistriConexTest, AnArrangementChangedCellByCellIsFoundLikeOneReadWhole)
{
    HistorialConex h;
    h.Sembrar(std::vector<std::int16_t>{4, 5, 6});
    // The same values as the seeded row in reverse order, so a lookup that ignored the position of
    // the values would wrongly find it.
    DisposicionNivel d(std::vector<std::int16_t>{6, 5, 4});
    EXPECT_FALSE(h.Contiene(d));
    d.Poner(0, 4);
    EXPECT_FALSE(h.Contiene(d)) << "4, 5, 4";
    d.Poner(2, 6);
    EXPECT_TRUE(h.Contiene(d));
    // A detour through another value and back must leave no trace: the row is 4, 5, 6 again and
    // has to match as if it had been read whole.
    d.Poner(1, 29999);
    d.Poner(1, 5);
    EXPECT_TRUE(h.Contiene(d)) << "emptied and filled again";
}

// --- the tool beside the connections page

class DistriConexPaginaTest : public MarcoDatosTest
{
protected:
    // MAT of 1A by ANA and LEN of 1B by LUIS, two sessions each, in plain
    // connection 5; the same subjects of the other groups in flexible 12 at
    // levels 1 and 2. Sessions built.
    void escuela()
    {
        for (const char *m : {"MAT", "LEN"})
            NomAsgs[std::size_t(MateriaPrueba(m))].POND = 1;
        // The group letter is the name without its first character: g + 1 points at "A" in "1A".
        for (const char *g : {"1A", "1B"}) {
            CamposGrupo &grupo = Grupos[std::size_t(EntidadPrueba(Grupos, NGrupos, g))].DatosGrupo;
            setField(grupo.NIVEL, "ESO");
            setField(grupo.CURSO, "1");
            setField(grupo.GRUPO, g + 1);
        }
        for (const char *p : {"ANA", "LUIS"})
            EntidadPrueba(Profes, NProfes, p);
        for (const char *a : {"A1", "A2", "A3", "A4"})
            EntidadPrueba(Aulas, NAulas, a);
        // Returns the line by reference so that the caller can attach it to a plain or a flexible
        // connection before the keys are assigned.
        const auto linea = [](const char *asig, const char *grup, const char *prof, const char *aula) -> Asig & {
            Asig &a = LineaPrueba(asig, grup, prof, "2", "11");
            setField(a.AULA[0], aula);
            setField(a.SESICON, "11");
            return a;
        };
        linea("MAT", "1A", "ANA", "A1").NCON = 5;
        linea("LEN", "1B", "LUIS", "A2").NCON = 5;
        Asig &a3 = linea("MAT", "1B", "ANA", "A3");
        a3.NCONFLEX = 12;
        a3.NIVELCON = 1;
        Asig &a4 = linea("LEN", "1A", "LUIS", "A4");
        a4.NCONFLEX = 12;
        a4.NIVELCON = 2;
        // The steps build on one another: keys, then numbering, then stacking. Each ASSERT leaves
        // the function on failure, so a later step does not run on the result of a failed one.
        ASSERT_EQ(AsignaClav(), 1);
        mensajes.answer(IDNO); // the checks before a session building
        ASSERT_EQ(Numerar(), 1);
        ASSERT_EQ(Apila(), 1);
        SesionesCreadas = 1;
    }

    // Goes through the page as a user would: the navigator button is looked up by object name and
    // clicked. In this school First leads to connection 5 and Last to connection 12.
    TFormDistriConex &enConexion(const char *boton)
    {
        TMarcoDatos &m = crear();
        m.MostrarPagina(PaginaMarco::TabConex);
        m.wwDBNavigatorConex->findChild<QToolButton *>(QLatin1String(boton))->click();
        QCoreApplication::processEvents();
        auto *t = dynamic_cast<TFormDistriConex *>(FormDistriConex.data());
        EXPECT_NE(t, nullptr);
        return *t;
    }

    // The first piece of every session of connection c.
    static std::vector<int> piezasDe(int c)
    {
        // UltimaSesion is itself a valid index, hence the inclusive loop. The result is in
        // ascending order.
        std::vector<int> piezas;
        for (int s = 0; s <= UltimaSesion; ++s)
            if (Sesiones[std::size_t(s)].NCON == c && Sesiones[std::size_t(s)].Asig != Ninguno)
                piezas.push_back(s);
        return piezas;
    }
};

TEST_F(DistriConexPaginaTest, APlainConnectionOffersNoOtherArrangementAndNoDrag)
{
    escuela();
    TFormDistriConex &t = enConexion("First");
    ASSERT_EQ(t.Estado().ConexActual, 5);
    // isVisibleTo() tells whether a widget would show if the form did, so the check does not
    // depend on the window being on screen.
    for (QWidget *w : std::initializer_list<QWidget *>{t.BOtra, t.BOtra2, t.CBFijarConex})
        EXPECT_FALSE(w->isVisibleTo(&t)) << w->objectName().toStdString();
    EXPECT_TRUE(t.BActDistribSes->isVisibleTo(&t));
    const std::vector<CeldaConex> antes = RejillasConex[5];
    QTest::mousePress(t.DGConex, Qt::LeftButton, {}, t.DGConex->rectCelda(1, 2).center());
    // -1 means that no drag is under way; the press must not start one, and the release that
    // follows must then change nothing.
    EXPECT_EQ(t.Estado().ColumnaArrastre, -1);
    QTest::mouseRelease(t.DGConex, Qt::LeftButton, {}, t.DGConex->rectCelda(3, 2).center());
    EXPECT_TRUE(std::equal(antes.begin(), antes.end(), RejillasConex[5].begin(), MismoRegistro<CeldaConex>));

    // Its other page shows the flexible one with them.
    TFormDistriConex &flexible = enConexion("Last");
    EXPECT_EQ(flexible.Estado().ConexActual, 12);
    EXPECT_TRUE(flexible.BOtra2->isVisibleTo(&flexible));
}

TEST_F(DistriConexPaginaTest, RebuildingAConnectionTakesItsPlacedSessionsOutWhenTheUserAgrees)
{
    escuela();
    const std::vector<int> piezas = piezasDe(5);
    ASSERT_GE(piezas.size(), 2u);
    // Two separate sessions of the connection are placed, so taking out just one of them would not
    // pass.
    ColocarAnillo(piezas[0], 0);
    ColocarAnillo(piezas.back(), 6);
    ASSERT_NE(Sesiones[std::size_t(piezas.back())].Inicio, -1);
    TFormDistriConex &t = enConexion("First");
    dbase::Table &lineas = datos().TablaAsigEstruct;
    // Numbers left out of order by earlier edits.
    ++datos().CargandoTablas;
    // Gives the two lines the numbers 7 and 9; the rebuilding is expected to bring them back to 1
    // and 2.
    for (int n : {7, 9}) {
        lineas.edit();
        lineas.fieldByName("N").setInt(n);
        lineas.post();
        lineas.next();
    }
    --datos().CargandoTablas;

    const std::size_t antes = mensajes.shown().size();
    mensajes.answer(IDNO);
    t.BActDistribSesClick();
    // Fatal, because the next line indexes the message that should have been added.
    ASSERT_EQ(mensajes.shown().size(), antes + 1);
    EXPECT_TRUE(mensajes.shown()[antes].text.startsWith(QStringLiteral("Hay sesiones colocadas en esta conexi")));
    EXPECT_NE(Sesiones[std::size_t(piezas.back())].Inicio, -1) << "No leaves them";

    mensajes.answer(IDYES);
    t.BActDistribSesClick();
    EXPECT_EQ(mensajes.shown().size(), antes + 2) << "asked once";
    // Runs over the whole session table, which holds no other placed session in this test.
    for (int s = 0; s <= UltimaSesion; ++s)
        EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, -1) << s;
    EXPECT_FALSE(t.Estado().HayPiezasColocadas());
    EXPECT_EQ(piezasDe(5).size(), piezas.size()) << "the sessions rebuilt";
    EXPECT_EQ(FilasDe(lineas, {"N"}), (std::vector<QByteArray>{"1", "2"}));
}

TEST_F(DistriConexPaginaTest, AnotherArrangementComesRoundToTheFirstAgain)
{
    escuela();
    TFormDistriConex &t = enConexion("Last");
    ASSERT_EQ(t.Estado().ConexActual, 12);
    std::vector<QByteArray> vistas;
    bool vuelta = false;
    // The flag is read after each press, so a state that is all zeros before the first one does
    // not count as having come round. The limit of 200 turns an endless cycle into a failure.
    for (int i = 0; i < 200 && !vuelta; ++i) {
        t.BOtraClick();
        vuelta = std::all_of(std::begin(EstadoOtra), std::end(EstadoOtra), [](int v) { return v == 0; });
        vistas.push_back(QByteArray(reinterpret_cast<const char *>(RejillasConex[12].data()),
                                    qsizetype(RejillasConex[12].size() * sizeof(CeldaConex))));
    }
    ASSERT_TRUE(vuelta) << "the arrangements run out";
    ASSERT_GE(vistas.size(), 2u);
    // The row to return to is the one the first press produced, not the arrangement the connection
    // was loaded with.
    t.BOtraClick();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(RejillasConex[12].data()),
                         qsizetype(RejillasConex[12].size() * sizeof(CeldaConex))),
              vistas.front())
        << "the next press starts from the first";
}

TEST_F(DistriConexPaginaTest, EditingALineOnTheConnectionsPageShowsTheConnectionOnView)
{
    escuela();
    Asigs[0].NCONFLEX = 12; // MAT of 1A: also at a level of 12
    Asigs[0].NIVELCON = 3;
    // Run again so that the grid of connection 12 takes in the level just given to this line.
    ASSERT_EQ(AsignaClav(), 1);
    // By subject: MAT of 1A is the last line of 5, LEN of 1A the first of 12.
    struct Caso
    {
        const char *boton;
        bool ultima;
        int conexion, niveles;
    };
    // The first line edited belongs to both connections: while 5 is on view its two levels must
    // stay, although the edit concerns 12. In the second case level 4 makes five levels, as they
    // count from 0.
    for (const Caso &k : {Caso{"First", true, 5, 2}, Caso{"Last", false, 12, 5}}) {
        SCOPED_TRACE(k.boton);
        TFormDistriConex &t = enConexion(k.boton);
        dbase::Table &lineas = datos().TablaAsigEstruct;
        k.ultima ? lineas.last() : lineas.first();
        ASSERT_EQ(lineas.fieldByName("NCONFLEX").asBytes(), "012");
        lineas.edit();
        lineas.fieldByName("NIVELCON").setBytes("4");
        lineas.post();
        QCoreApplication::processEvents();
        EXPECT_EQ(t.Estado().ConexActual, k.conexion);
        EXPECT_EQ(t.Estado().NivelesConex, k.niveles);
        // Two heading rows stand above the levels.
        EXPECT_EQ(t.DGConex->filas(), k.niveles + 2);
    }
}

TEST_F(DistriConexPaginaTest, TheGridIsDrawnLevelByLevel)
{
    escuela();
    // Different background colours make the two subjects distinguishable in the picture, so a cell
    // painted for the wrong line shows up.
    NomAsgs[0].COLORFONDO = 0x80FFFF;
    NomAsgs[1].COLORFONDO = 0xFFC080;
    TFormDistriConex &t = enConexion("Last");
    // grab() renders the widget into a pixmap, so nothing lying over the window can enter the
    // comparison.
    const QImage imagen = t.DGConex->grab().toImage();
    const QString problema = compareWithReference(imagen, ZENTOS_REFERENCES, QStringLiteral("districonex.png"));
    EXPECT_TRUE(problema.isEmpty()) << problema.toStdString();
}

} // namespace
