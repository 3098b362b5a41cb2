/*
 * Lays out the grids of connections (class lines taught together) from session patterns, and
 * checks the arrangement cell by cell. A test enters its lines with linea, runs asignar, which
 * fills the global Conexiones, RejillasConex and MiembrosConex, and then reads the grids back as
 * short texts. Since those tables are shared, the loops over cases clear or rebuild them before
 * entering new lines, and the line numbers in the expected texts depend on that. The rest covers
 * the helpers: the numbering of orders, the clash test within a column, and the link from pieces
 * to the teacher distribution.
 */
#include "EscuelaPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// The helpers read the global tables, so they show the grid as the last asignar, or a later change
// by hand, left it. Rows 0 to Filas - 1 hold pieces; row Filas is the summary row with the block
// numbers.
class Rejillas : public EscuelaPrueba
{
protected:
    // A row of a grid, cell by cell: "." empty, "f1/3" a filler (piece 1 of
    // a block of 3), "4:0/2s0" piece 0 of 2 of class line 4 with serial 0.
    static std::string fila(int conex, int f, int columnas)
    {
        std::string texto;
        for (int k = 0; k < columnas; ++k) {
            const CeldaConex &c = celda(conex, f, k);
            // Each cell writes at least one character, so the text is empty just before the first
            // cell; n columns give n - 1 blanks.
            if (!texto.empty())
                texto += ' ';
            // A missing line alone does not make a cell empty: the filler inside a bracketed block
            // has no line but does carry a block number. 255 marks a cell outside any block.
            if (c.Asig == Ninguno && c.Unidad == 255) {
                texto += '.';
                continue;
            }
            if (c.Asig == Ninguno)
                texto += 'f';
            else
                texto += std::to_string(c.Asig) + ':';
            texto += std::to_string(c.Pieza) + '/' + std::to_string(c.Longitud);
            // A session of one piece has no serial, so it ends at the length, as in "0:0/1".
            if (c.Serie != Ninguno)
                texto += 's' + std::to_string(c.Serie);
        }
        return texto;
    }

    // The block number of each column, "-" for none.
    static std::string bloques(int conex, int columnas)
    {
        // Block numbers are joined without a separator, so a character stands for its column just
        // while the numbers stay below 10.
        std::string texto;
        for (int k = 0; k < columnas; ++k) {
            const int b = celda(conex, filas(conex), k).Unidad;
            texto += b == 255 ? std::string("-") : std::to_string(b);
        }
        return texto;
    }

    static int filas(int conex) { return Conexiones[std::size_t(conex)].Filas; }

    // Searches from the left, so a line with several pieces in the row gives its leftmost column;
    // -1 means it is not in row f.
    static int columnaDe(int conex, int f, int asig)
    {
        for (int k = 0; k < Conexiones[std::size_t(conex)].Columnas; ++k)
            if (celda(conex, f, k).Asig == asig)
                return k;
        return -1;
    }
};

// With three or more items, number 0 gives the reversed order and the last number the items in
// their own order: 0 is "210" and 5 is "012". Two items run the other way, 0 giving {0, 1} and 1
// giving {1, 0}. A number past the last order wraps round: for two items, 5 modulo 2! is 1.
TEST(Permutacion, OrdersOfThreeAndOfTwo)
{
    const std::array<std::string, 6> tres = {"210", "120", "201", "021", "102", "012"};
    for (std::uint32_t k = 0; k < tres.size(); ++k) {
        std::array<std::uint8_t, 3> orden{};
        Permutacion(3, k, orden);
        EXPECT_EQ(std::string({char('0' + orden[0]), char('0' + orden[1]), char('0' + orden[2])}), tres[k]) << k;
    }
    struct Caso
    {
        int n;
        std::uint32_t k;
        std::vector<std::uint8_t> orden;
    } casos[] = {{2, 0, {0, 1}}, {2, 1, {1, 0}}, {2, 5, {1, 0}}, {1, 3, {0}}, {4, 23, {0, 1, 2, 3}}, {4, 0, {3, 2, 1, 0}}};
    for (const Caso &c : casos) {
        // 9 is no valid item in these cases, so a position left unwritten shows up in the
        // comparison.
        std::vector<std::uint8_t> orden(std::size_t(c.n), 9);
        Permutacion(c.n, c.k, orden);
        EXPECT_EQ(orden, c.orden) << c.n << " " << c.k;
    }
}

TEST(Permutacion, ManyItemsStayAPermutation)
{
    // 20! does not fit in 32 bits: every order asked for must still use
    // each item once.
    for (const std::uint32_t k : {0u, 109641727u, 2192834559u, 4294967295u}) {
        std::array<std::uint8_t, 20> orden{};
        Permutacion(20, k, orden);
        std::array<std::uint8_t, 20> ordenado = orden;
        // Sorting a permutation of 0 to 19 gives 0, 1, ... 19, so a repeated or missing item must
        // differ at some index.
        std::ranges::sort(ordenado);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(ordenado[std::size_t(i)], i) << k;
    }
}

// 12! is the last factorial that fits in 32 bits. 13! is 6227020800, and taking away 2^32 =
// 4294967296 leaves 1932053504.
TEST(Factorial, SmallAndWrapped)
{
    EXPECT_EQ(Factorial(0), 1u);
    EXPECT_EQ(Factorial(1), 1u);
    EXPECT_EQ(Factorial(5), 120u);
    EXPECT_EQ(Factorial(12), 479001600u);
    EXPECT_EQ(Factorial(13), 1932053504u); // 13! modulo 2^32
}

// A digit takes that many columns and a dot leaves one free. Brackets join what they enclose into
// one session: "(1.1)" is three pieces long, its dot becoming the filler f1/3, while the bare
// "1.1" stays two separate sessions in blocks 1 and 2.
TEST_F(Rejillas, OrdinaryRowsLaySessionsFromTheLeft)
{
    struct Caso
    {
        const char *sesicon;
        const char *fila;
        const char *bloques;
    } casos[] = {
        {"1.1", "0:0/1 . 0:0/1 .", "1-2-"},
        {"(1.1)", "0:0/3s0 f1/3 0:2/3s0 .", "111-"},
        {"2.(11)", "0:0/2s0 0:1/2s0 . 0:0/2s1", "11-2"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sesicon);
        NAsigs = 0;
        linea({.sesicon = c.sesicon, .ncon = 2});
        ASSERT_EQ(asignar(), 1);
        ASSERT_EQ(filas(2), 1);
        // The width follows the week and not the pattern: the sessions here need far fewer
        // columns.
        EXPECT_EQ(Conexiones[2].Columnas, 30);
        EXPECT_EQ(fila(2, 0, 4), c.fila);
        EXPECT_EQ(bloques(2, 4), c.bloques);
    }
}

// Line b starts in column 1, inside the two-hour session of line a, and ends with it, so columns 0
// and 1 are block 1. The one-hour session of a in column 2 starts after that block has ended and
// opens block 2.
TEST_F(Rejillas, ColumnsStartingTogetherFormOneBlock)
{
    const int a = linea({.sesicon = "21", .ncon = 3});
    const int b = linea({.sesicon = ".1", .ncon = 3});

    ASSERT_EQ(asignar(), 1);

    EXPECT_EQ(fila(3, 0, 4), "0:0/2s0 0:1/2s0 0:0/1 .");
    EXPECT_EQ(fila(3, 1, 4), ". 1:0/1 . .");
    EXPECT_EQ(bloques(3, 4), "112-");
    // Run positions: where a session starts within its block.
    EXPECT_EQ(celda(3, 0, 1).Agrupacion, 0);
    EXPECT_EQ(celda(3, 1, 1).Agrupacion, 1);
    EXPECT_EQ(celda(3, 0, 2).Agrupacion, 0);
    // The list holds the member lines and is closed by -1, which readers of it need as the end
    // mark.
    EXPECT_EQ(MiembrosConex[3], (std::vector<std::int32_t>{a, b, -1}));
}

// A session that starts inside a block and runs past its end belongs to it.
TEST_F(Rejillas, StaggeredSessionsShareOneBlock)
{
    linea({.sesicon = "12", .ncon = 3});
    linea({.sesicon = "2", .ncon = 3});

    ASSERT_EQ(asignar(), 1);

    EXPECT_EQ(bloques(3, 5), "111--");
    // Both pieces of a session carry the position where the session starts, here 1, and not their
    // own column.
    EXPECT_EQ(celda(3, 0, 1).Agrupacion, 1);
    EXPECT_EQ(celda(3, 0, 2).Agrupacion, 1);
    EXPECT_EQ(celda(3, 1, 1).Agrupacion, 0);
}

TEST_F(Rejillas, ASessionCutAtTheEndOfTheWeekStaysInsideTheGrid)
{
    // 5 days of 5 hours make a grid of 25 columns, 0 to 24, too short for three sessions of nine
    // hours.
    NumDias = 5;
    NumHoras = 5;
    linea({.sesicon = "9.........9", .ncon = 1});
    linea({.sesicon = ".........9", .ncon = 1});
    // A flexible line whose third session finds no room left in the week.
    linea({.sesicon = "999", .nconflex = 2, .nivel = 1});

    ASSERT_EQ(asignar(), 1);

    EXPECT_EQ(fila(2, 0, 25).substr(0, 12), "2:0/9s0 2:1/");
    EXPECT_EQ(celda(2, 0, 17).Pieza, 8);
    // The flexible line fills columns 0 to 8 and 9 to 17. Its third session would need 18 to 26,
    // so it is left out whole, unlike the ordinary session below, which is cut at the edge.
    for (const int k : {18, 24})
        EXPECT_EQ(celda(2, 0, k).Asig, Ninguno) << k;
    EXPECT_EQ(fila(2, 1, 2), ". .");

    ASSERT_EQ(Conexiones[1].Columnas, 25);
    // Two rows of pieces and the summary row, 25 cells each, plus one cell at the end: 76.
    ASSERT_EQ(RejillasConex[1].size(), 3u * 25u + 1u);
    // The session starts in column 18 after 9 hours and 9 dots, so column 24 holds piece 24 - 18 =
    // 6. It keeps its full length of 9 although pieces 7 and 8 have no column.
    EXPECT_EQ(celda(1, 0, 24).Pieza, 6);
    EXPECT_EQ(celda(1, 0, 24).Longitud, 9);
    EXPECT_EQ(bloques(1, 25), "1111111112222222223333333");
    // What the third block would have written past the week: the start of
    // the next row and the cell after the summary row.
    for (const int k : {0, 1}) {
        EXPECT_EQ(celda(1, 1, k).Agrupacion, 0) << k;
        EXPECT_EQ(celda(1, 1, k).Asig, Ninguno) << k;
        EXPECT_EQ(celda(1, 2, k).Unidad, 1) << k;
    }
    EXPECT_EQ(RejillasConex[1].back().Unidad, 255);
    EXPECT_EQ(RejillasConex[1].back().Agrupacion, 0);
}

// The level gives the row: the two-hour line fills columns 0 and 1 of row 0, and the two one-hour
// lines of level 2 share the same two columns in row 1.
TEST_F(Rejillas, FlexibleLevelsFitSideBySide)
{
    prof("P1");
    prof("P2");
    prof("P3");
    const int x = linea({.prof = "P1", .sesicon = "2", .nconflex = 4, .nivel = 1});
    const int y = linea({.prof = "P2", .sesicon = "1", .nconflex = 4, .nivel = 2});
    const int z = linea({.prof = "P3", .sesicon = "1", .nconflex = 4, .nivel = 2});

    ASSERT_EQ(asignar(), 1);

    EXPECT_EQ(filas(4), 2) << "fits: one row per level";
    EXPECT_EQ(fila(4, 0, 3), "0:0/2s0 0:1/2s0 .");
    // Either order of y and z is accepted, as long as the two hold columns 0 and 1 between them.
    EXPECT_EQ(std::min(columnaDe(4, 1, y), columnaDe(4, 1, z)), 0);
    EXPECT_EQ(std::max(columnaDe(4, 1, y), columnaDe(4, 1, z)), 1);
    for (const int m : {x, y, z})
        EXPECT_EQ(AuxAsigs[std::size_t(m)].EnDistribucion, 1);
    EXPECT_EQ(bloques(4, 3), "11-");
}

// The first line keeps P1 busy in columns 0 and 1, so y is pushed to column 2, past the width of
// the first level, while z may stay in column 0. The three rows are the two levels and the spare
// one.
TEST_F(Rejillas, AFlexibleLineNeverSharesAColumnWithItsTeacher)
{
    prof("P1");
    prof("P3");
    linea({.prof = "P1", .sesicon = "2", .nconflex = 4, .nivel = 1});
    const int y = linea({.prof = "P1", .sesicon = "1", .nconflex = 4, .nivel = 2});
    const int z = linea({.prof = "P3", .sesicon = "1", .nconflex = 4, .nivel = 2});

    ASSERT_EQ(asignar(), 1);

    EXPECT_EQ(filas(4), 3) << "does not fit: the spare row stays";
    EXPECT_EQ(columnaDe(4, 1, y), 2);
    EXPECT_EQ(columnaDe(4, 1, z), 0);
    // The clash test looks at the lines already in the column, so it can be asked about a finished
    // grid: y may not go under its own teacher in column 0, z may.
    EXPECT_EQ(ChocaEnColumna(4, y, 0), 1);
    EXPECT_EQ(ChocaEnColumna(4, z, 0), 0);
}

TEST_F(Rejillas, AFlexibleLineJoinsItsOrdinaryPartner)
{
    for (const char *p : {"P1", "P2", "P3", "P4"})
        prof(p);
    linea({.prof = "P1", .sesicon = "1", .nconflex = 4, .nivel = 1});
    const int socio = linea({.prof = "P2", .sesicon = "1", .ncon = 9, .nconflex = 4, .nivel = 1});
    const int m = linea({.prof = "P3", .sesicon = "1", .ncon = 9, .nconflex = 4, .nivel = 2});
    linea({.prof = "P4", .sesicon = "1", .nconflex = 4, .nivel = 2});

    ASSERT_EQ(asignar(), 1);

    // columnaDe gives -1 for a line that was not laid out; without this check the next comparison
    // could hold with both lines missing.
    ASSERT_GE(columnaDe(4, 0, socio), 0);
    EXPECT_EQ(columnaDe(4, 1, m), columnaDe(4, 0, socio));
    EXPECT_EQ(celda(4, 1, columnaDe(4, 1, m)).NCON, 9);
}

// Where a flexible line may go besides its teacher: not beside a session of
// its own subject and group while a long session of another row runs on
// across that place (the two would read as one), and only in the column of
// an ordinary partner already laid out in another row.
TEST_F(Rejillas, FlexibleLinesKeepClearOfLongSessionsAndJoinTheirPartners)
{
    struct Caso
    {
        const char *nombre;
        std::vector<Linea> lineas;
        int tipoB; // the line of type "B", -1 for none
        const char *filas[2];
    };
    const Caso casos[] = {
        {"a one-hour session beside itself while a 2-hour one runs on",
         {{.prof = "P1", .sesi = "2", .sesicon = "2", .nconflex = 4, .nivel = 1},
          {.prof = "P2", .sesi = "11", .sesicon = "11", .nconflex = 4, .nivel = 2}},
         -1,
         {"0:0/2s0 0:1/2s0 . .", "1:0/1 . 1:0/1 ."}},
        {"two columns after one of its subject while a 3-hour one runs on",
         {{.prof = "P1", .sesi = "3", .sesicon = "3", .nconflex = 4, .nivel = 1},
          {.prof = "P2", .sesi = "1", .sesicon = "1", .nconflex = 4, .nivel = 2},
          {.asig = "ING", .prof = "P3", .sesi = "1", .sesicon = "1", .nconflex = 4, .nivel = 2},
          {.prof = "P4", .sesi = "1", .sesicon = "1", .nconflex = 4, .nivel = 2}},
         -1,
         {"0:0/3s0 0:1/3s0 0:2/3s0 . .", "1:0/1 2:0/1 . 3:0/1 ."}},
        {"a line of type B may sit beside its subject",
         {{.prof = "P1", .sesi = "2", .sesicon = "2", .nconflex = 4, .nivel = 1},
          {.prof = "P2", .sesi = "11", .sesicon = "11", .nconflex = 4, .nivel = 2}},
         1,
         {"0:0/2s0 0:1/2s0 . .", "1:0/1 1:0/1 . ."}},
        // In the lines' own order line 2 takes the partner's column first;
        // that trial fails, and the next order lets line 3 join line 0.
        {"an ordinary partner laid out in the row above",
         {{.prof = "P2", .sesi = "1", .sesicon = "1", .ncon = 9, .nconflex = 4, .nivel = 1},
          {.prof = "P1", .sesi = "1", .sesicon = "1", .nconflex = 4, .nivel = 1},
          {.prof = "P4", .sesi = "1", .sesicon = "1", .nconflex = 4, .nivel = 2},
          {.prof = "P3", .sesi = "1", .sesicon = "1", .ncon = 9, .nconflex = 4, .nivel = 2}},
         -1,
         {"1:0/1 0:0/1 . .", "2:0/1 3:0/1 . ."}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Runs the fixture's own cleaning and set-up between cases, so that lines are numbered
        // from 0 again. The subject and the teachers must then be entered anew, before the lines
        // that name them.
        TearDown();
        SetUp();
        materia("ING");
        for (const char *p : {"P1", "P2", "P3", "P4"})
            prof(p);
        for (const Linea &l : c.lineas)
            linea(l);
        if (c.tipoB >= 0)
            Asigs[std::size_t(c.tipoB)].TIPO = 'B';

        ASSERT_EQ(asignar(), 1);

        for (int f = 0; f < 2; ++f) {
            const std::string esperada = c.filas[f];
            // The expected text sets how many columns are read: three blanks mean four cells.
            const int n = int(std::count(esperada.begin(), esperada.end(), ' ')) + 1;
            EXPECT_EQ(fila(4, f, n), esperada) << "row " << f;
        }
    }
}

// Levels count up to the highest one used, so levels 1 and 3 give three rows plus the spare one.
TEST_F(Rejillas, FlexibleConnectionsWithMissingLevels)
{
    linea({.sesicon = "1", .nconflex = 4, .nivel = 1});
    linea({.sesicon = "1", .nconflex = 4, .nivel = 3});
    ASSERT_EQ(asignar(), 1);
    EXPECT_EQ(filas(4), 4) << "level 2 is empty, so no arrangement fits";

    for (const int nivel : {Ninguno, 0, 21}) {
        SCOPED_TRACE(nivel);
        Asigs[1].NIVELCON = std::int16_t(nivel);
        ASSERT_EQ(asignar(), 1);
        EXPECT_EQ(filas(4), 0);
        EXPECT_TRUE(RejillasConex[4].empty());
        EXPECT_EQ(CrearRejillaConex(4), 0);
    }
}

TEST_F(Rejillas, ChocaEnColumnaThroughOrdinaryConnections)
{
    // o sits in column 0; e and g are members in ordinary connections 8 and 9.
    constexpr int o = 0, m = 1, e = 2, g = 3;
    // A side left as {} belongs to no connection and has no teacher or room. Two values of Ninguno
    // never count as the same teacher or room, so such a line clashes with nothing.
    struct Lado
    {
        int ncon = Ninguno;
        int prof = Ninguno;
        int aula = Ninguno;
    };
    // Lines of one ordinary connection go together, so sharing a teacher there is no clash. Across
    // connections the partners count as well: with m in 8 and o in 9, e comes along with m and g
    // with o, and room 7 on both e and g makes m clash with o.
    struct Caso
    {
        const char *nombre;
        Lado m, o, e, g;
        int choca;
    } casos[] = {
        {"same teacher", {Ninguno, 1, Ninguno}, {Ninguno, 1, Ninguno}, {}, {}, 1},
        {"same room", {Ninguno, 1, 5}, {Ninguno, 2, 5}, {}, {}, 1},
        {"nothing shared", {Ninguno, 1, 5}, {Ninguno, 2, 6}, {}, {}, 0},
        {"no teacher on either", {Ninguno, Ninguno, Ninguno}, {Ninguno, Ninguno, Ninguno}, {}, {}, 0},
        {"one ordinary connection", {8, 1, Ninguno}, {8, 1, Ninguno}, {}, {}, 0},
        {"o's partner has m's teacher", {Ninguno, 1, Ninguno}, {8, 2, Ninguno}, {8, 1, Ninguno}, {}, 1},
        {"m's partner has o's room", {8, 1, 5}, {Ninguno, 2, 6}, {8, 3, 6}, {}, 1},
        {"partners share a room", {8, 1, Ninguno}, {9, 2, Ninguno}, {8, 3, 7}, {9, 4, 7}, 1},
        {"partners share nothing", {8, 1, Ninguno}, {9, 2, Ninguno}, {8, 3, 7}, {9, 4, 8}, 0},
    };
    for (int i = 0; i < 4; ++i)
        linea({});
    // The connection is set up by hand, without asignar, so that the cases can use plain numbers
    // for teachers and rooms.
    MiembrosConex[6] = {o, e, g, -1};
    Conexiones[6].Filas = 1;
    Conexiones[6].Columnas = 2;
    // One row of pieces and the summary row, two columns each, plus the cell at the end.
    RejillasConex[6].assign(2 * 2 + 1, CeldaConex{});
    // Empties each cell explicitly; o must be put in after this loop, or it would be wiped out
    // again.
    for (CeldaConex &c : RejillasConex[6])
        VaciarCeldaConex(c);
    RejillasConex[6][0].Asig = o;

    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Sets all three fields of a line, and each case does so for all four lines, so nothing is
        // carried over from the case before.
        const auto poner = [](int i, const Lado &l) {
            Asigs[std::size_t(i)].NCON = std::int16_t(l.ncon);
            Asigs[std::size_t(i)].Prof = l.prof;
            Asigs[std::size_t(i)].Aula = l.aula;
        };
        poner(m, c.m);
        poner(o, c.o);
        poner(e, c.e);
        poner(g, c.g);
        EXPECT_EQ(ChocaEnColumna(6, m, 0), c.choca);
        EXPECT_EQ(ChocaEnColumna(6, m, 1), 0) << "an empty column";
        EXPECT_EQ(ChocaEnColumna(6, o, 0), 0) << "a line never clashes with itself";
    }
}

TEST_F(Rejillas, AHandMadeArrangementSurvivesWhileItsLinesStayTheSame)
{
    prof("P1");
    prof("P2");
    const int a = linea({.prof = "P1", .sesicon = "1.1", .ncon = 2});
    linea({.prof = "P2", .sesicon = "1", .ncon = 2});
    ASSERT_EQ(asignar(), 1);
    ASSERT_EQ(fila(2, 1, 3), "1:0/1 . .");
    // Both cells belong to row 1, which holds a single one-hour piece, so the swap moves that
    // piece to column 1 or back without breaking up a session.
    const auto moverB = [] { std::swap(celda(2, 1, 0), celda(2, 1, 1)); };

    moverB();
    ASSERT_EQ(asignar(), 1);
    EXPECT_EQ(fila(2, 1, 3), ". 1:0/1 .") << "restored";
    EXPECT_EQ(bloques(2, 3), "123");

    // The request holds for one run: asignar lays the connection out from scratch and sets the
    // number back to Ninguno.
    ConexARedistribuir = 2;
    ASSERT_EQ(asignar(), 1);
    EXPECT_EQ(fila(2, 1, 3), "1:0/1 . .") << "asked to be laid out again";
    EXPECT_EQ(ConexARedistribuir, Ninguno);

    moverB();
    poner(Asigs[std::size_t(a)].SESICON, "2");
    ASSERT_EQ(asignar(), 1);
    EXPECT_EQ(fila(2, 0, 3), "0:0/2s0 0:1/2s0 .") << "a changed line rebuilds the grid";
    EXPECT_EQ(fila(2, 1, 3), "1:0/1 . .");
}

// A line whose sessions change keeps their columns but not their pieces:
// the hand-made arrangement around it is given up.
TEST_F(Rejillas, AnArrangementIsKeptOnlyWhileEveryRowHoldsTheSamePieces)
{
    const struct
    {
        const char *antes;
        const char *despues;
        const char *fila0;
        const char *fila1;
    } casos[] = {
        {"11", "11", "0:0/1 0:0/1 .", ". 1:0/1 ."},
        {"11", "2", "0:0/2s0 0:1/2s0 .", "1:0/1 . ."},
        {"2", "11", "0:0/1 0:0/1 .", "1:0/1 . ."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.antes) + " -> " + c.despues);
        // Starts from empty tables, so that asignar finds no grid of the case before to keep; the
        // subject and teachers are then entered again.
        LiberarNucleo();
        ASSERT_TRUE(ReiniciarNucleo());
        materia("MAT");
        prof("P1");
        prof("P2");
        const int a = linea({.prof = "P1", .sesicon = c.antes, .ncon = 2});
        linea({.prof = "P2", .sesicon = "1", .ncon = 2});
        ASSERT_EQ(asignar(), 1);
        ASSERT_EQ(fila(2, 1, 3), "1:0/1 . .");
        // The move comes before the change of sessions, so that the next asignar finds a hand-made
        // arrangement to keep or to give up.
        std::swap(celda(2, 1, 0), celda(2, 1, 1));

        poner(Asigs[std::size_t(a)].SESICON, c.despues);
        ASSERT_EQ(asignar(), 1);
        EXPECT_EQ(fila(2, 0, 3), c.fila0);
        EXPECT_EQ(fila(2, 1, 3), c.fila1);
    }
}

TEST_F(Rejillas, AnArrangementThatNowClashesIsLaidOutAgain)
{
    for (const char *p : {"P1", "P2", "P3", "P4"})
        prof(p);
    linea({.prof = "P1", .sesicon = "1", .nconflex = 4, .nivel = 1});
    linea({.prof = "P2", .sesicon = "1", .nconflex = 4, .nivel = 1});
    const int y = linea({.prof = "P3", .sesicon = "1", .nconflex = 4, .nivel = 2});
    linea({.prof = "P4", .sesicon = "1", .nconflex = 4, .nivel = 2});
    ASSERT_EQ(asignar(), 1);
    ASSERT_EQ(fila(4, 1, 2), "2:0/1 3:0/1");
    std::swap(celda(4, 1, 0), celda(4, 1, 1));
    ASSERT_EQ(asignar(), 1);
    ASSERT_EQ(fila(4, 1, 2), "3:0/1 2:0/1") << "restored";

    // Now y shares its teacher with the line above it in column 1.
    poner(Asigs[std::size_t(y)].PROF, "P2");
    // The pieces are the same as before, so it is the clash that makes the arrangement fall. Laid
    // out anew, y goes to column 0, under the line of P1, and the line of P4 to column 1.
    ASSERT_EQ(asignar(), 1);
    EXPECT_EQ(fila(4, 1, 2), "2:0/1 3:0/1");
}

// The row of the distribution is found through the subject and the level and course of the group,
// which is why these are filled in to match on both sides. A piece is linked when it is placed and
// its teacher was chosen for a line with "*".
TEST_F(Rejillas, EnlazarAsigProfTiesPiecesToTheirTeacherDistributionRow)
{
    const int g = grupo("1A");
    poner(Grupos[std::size_t(g)].DatosGrupo.NIVEL, "ESO");
    poner(Grupos[std::size_t(g)].DatosGrupo.CURSO, "1");
    AsigProf &ap = AsigProfs[0];
    ap.ID = 0;
    ap.NomAsg = 0;
    poner(ap.NIVEL, "ESO");
    poner(ap.CURSO, "1");
    // Prof and GruposDados go by the same position: teacher 3 is at position 1, so its groups are
    // counted in GruposDados[1].
    ap.Prof[0] = 2;
    ap.Prof[1] = 3;
    NAsigProfs = 1;
    const int l = linea({.grup = "1A", .prof = "*", .sesi = "1"});
    ASSERT_EQ(asignar(), 1);

    // Copies Sesiones[0] for the fields it does not set. Later calls copy the piece already stored
    // there, which does no harm because the five fields that matter here are overwritten each
    // time.
    const auto pieza = [l](int inicio, std::int32_t profe) {
        Sesion s = Sesiones[0];
        s.Asig = l;
        s.Prof = Indeterminado;
        s.ProfElegido = profe;
        s.Inicio = inicio;
        s.FilaAsigProf = Ninguno;
        return s;
    };
    Sesiones[0] = pieza(4, 3);
    Sesiones[1] = pieza(8, 3);
    Sesiones[2] = pieza(-1, 3);
    Sesiones[3] = pieza(6, 3);
    Sesiones[3].Prof = 0;
    // The index of the last piece, not the number of pieces.
    UltimaSesion = 3;

    // The order matters: piece 0 must be linked first for piece 1, of the same line and teacher,
    // to take over its row without counting the group a second time.
    for (int i = 0; i <= 3; ++i)
        EnlazarAsigProf(i);

    EXPECT_EQ(Sesiones[0].FilaAsigProf, 0);
    EXPECT_EQ(Sesiones[1].FilaAsigProf, 0) << "taken from the earlier piece";
    EXPECT_EQ(Sesiones[2].FilaAsigProf, Ninguno) << "not placed";
    EXPECT_EQ(Sesiones[3].FilaAsigProf, Ninguno) << "its teacher is known";
    EXPECT_EQ(ap.GruposDados[0], 0);
    EXPECT_EQ(ap.GruposDados[1], 1) << "the group counts once for teacher 3";
}

} // namespace
