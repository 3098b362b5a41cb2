/*
 * Checks that a school's data stay consistent when a period or a day is inserted into the week or
 * deleted from it, and when a session is split into one-hour pieces. Periods and days are passed
 * counting from 0, and a period takes two slots of its day, so a period inserted at index h moves
 * what starts at slot 2h or later by two. Sessions are stored as one-hour pieces, linked by
 * Siguiente into rings that are taught as a unit; construir has to make them from the class lines
 * before a ring can be placed or split. Nearly all the state is global, and the tests read the
 * results straight from it.
 */
#include "EscuelaPrueba.h"

#include "core/Apila.h"
#include "core/Colocacion.h"
#include "core/Disgregar.h"
#include "core/ModifEstruct.h"
#include "core/Numerar.h"
#include "core/Regenerar.h"

#include "platform/Mensaje.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Gives each test a school with one class, one teacher and one room, which the tests then reach as
// entry 0 of their tables. Names added later in a test follow from entry 1.
class ModifEstructTest : public EscuelaPrueba
{
protected:
    void SetUp() override
    {
        EscuelaPrueba::SetUp();
        grupo("1A");
        prof("ANA");
        aula("A1");
    }

    // Discards the earlier solution and numbers the lines anew, so a test can call it again to get
    // its sessions back whole. A failed ASSERT leaves only this function; the calling test goes
    // on.
    static void construir()
    {
        VaciarSolucion(false);
        ClavesPendientes = 1;
        ASSERT_EQ(Numerar(), 1);
        ASSERT_EQ(Apila(), 1);
    }

    // The pieces of piece i's ring, in increasing order.
    static std::vector<int> anillo(int i)
    {
        std::vector<int> piezas{i};
        // A damaged link cannot hang the walk: it stops at an index outside 0 to UltimaSesion, and
        // when the list already holds as many pieces as there are sessions.
        for (int k = Sesiones[std::size_t(i)].Siguiente; k != i && k >= 0 && k <= UltimaSesion
             && int(piezas.size()) <= UltimaSesion;
             k = Sesiones[std::size_t(k)].Siguiente)
            piezas.push_back(k);
        // The order in the ring does not matter to the tests; sorted, the list can be compared
        // directly with a column from columnasConex.
        std::ranges::sort(piezas);
        return piezas;
    }

    // The pieces of connection ncon, column by column of its grid.
    static std::map<int, std::vector<int>> columnasConex(int ncon)
    {
        // Pieces come out in increasing order because the loop runs upwards. Taken before a split,
        // the lists are the rings expected after it. Fillers carry the connection's number too and
        // are included.
        std::map<int, std::vector<int>> columnas;
        for (int i = 0; i <= UltimaSesion; ++i)
            if (Sesiones[std::size_t(i)].NCON == ncon)
                columnas[Sesiones[std::size_t(i)].Columna].push_back(i);
        return columnas;
    }

    // The condition is "@x" and two digits, so its range sits in characters 2 and 3.
    static std::string rango(const Entidad &e) { return {e.Pref[2], e.Pref[3]}; }
    static std::string cortes() { return std::to_string(Cortes[0]) + ',' + std::to_string(Cortes[1]) + ',' + std::to_string(Cortes[2]); }
};

// One character per number, counted on from '0': r(2, 6) is "26" and r(2, 10) is "2:", since ':'
// follows '9'.
std::string r(int desde, int hasta)
{
    return {char('0' + desde), char('0' + hasta)};
}

// The range is in slots, so 2 to 6 covers periods 2 and 3. A period inserted at slot 0 or 2 moves
// both ends, to 4 and 8; at slot 4 it falls inside and moves only the end, to 8; at slot 6 it
// touches nothing. Deleting period 4, slots 6 and 7, brings an end of 10 down to 8.
TEST_F(ModifEstructTest, AConditionRangeFollowsTheInsertedOrDeletedPeriod)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> operacion;
        int desde, hasta;  // before
        int desde2, hasta2; // after
    };
    const Caso casos[] = {
        {"insert before period 1", [] { InsertarHora(0); }, 2, 6, 4, 8},
        {"insert before period 2", [] { InsertarHora(1); }, 2, 6, 4, 8},
        {"insert before period 3", [] { InsertarHora(2); }, 2, 6, 2, 8},
        {"insert before period 4", [] { InsertarHora(3); }, 2, 6, 2, 6},
        {"delete period 4", [] { EliminarHora(3); }, 2, 10, 2, 8},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A fresh school for each case. The framework has already run SetUp once, so TearDown
        // comes first to keep the calls paired.
        TearDown();
        SetUp();
        poner(Profes[0].Pref, "@x" + r(caso.desde, caso.hasta));
        caso.operacion();
        EXPECT_EQ(rango(Profes[0]), r(caso.desde2, caso.hasta2));
    }
}

// A cut is the number of periods before a break, 0 meaning none. Deleting period 1 turns cuts 1
// and 3 into 0 and 2; the 0 is dropped and the 2 moves to the front. Deleting period 3 turns 2 and
// 3 into 2 and 2, which become one.
TEST_F(ModifEstructTest, CutsFollowThePeriods)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> operacion;
        std::int32_t antes[2];
        const char *despues;
    };
    const Caso casos[] = {
        {"insert before period 1", [] { InsertarHora(0); }, {3, 5}, "4,6,0"},
        {"delete period 2", [] { EliminarHora(1); }, {4, 5}, "3,4,0"},
        // A break after the deleted first period, or two breaks that meet,
        // leave one cut fewer.
        {"delete period 1 under a cut", [] { EliminarHora(0); }, {1, 3}, "2,0,0"},
        {"delete period 3 between two cuts", [] { EliminarHora(2); }, {2, 3}, "2,0,0"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TearDown();
        SetUp();
        Cortes[0] = caso.antes[0];
        Cortes[1] = caso.antes[1];
        // The cuts were written by hand, so the blocks derived from them must be brought into line
        // before the operation runs.
        ReconstruirBloques();
        caso.operacion();
        EXPECT_EQ(cortes(), caso.despues);
        EXPECT_EQ(Bloques.Num, 1 + int(std::count_if(std::begin(Cortes), std::end(Cortes), [](int c) { return c > 0; })));
        // Block limits are in slots, cuts in periods: a first cut of 4 puts the limit at 8.
        EXPECT_EQ(Bloques.Limite[1], 2 * Cortes[0]);
    }
}

TEST_F(ModifEstructTest, PatternsKeepTheirPeriodsAndDays)
{
    for (int dia = 0; dia < NumDias; ++dia) {
        // Slots 2 and 3 are period 2. The new period goes in before it, so the marks must move to
        // slots 4 and 5 and leave the new slots at '.'.
        Profes[0].Cuad[IndiceSlot(dia, 2)] = 'x';
        Profes[0].Cuad[IndiceSlot(dia, 3)] = 'x';
    }
    InsertarHora(1);
    ASSERT_EQ(NumHoras, 7);
    for (int dia = 0; dia < NumDias; ++dia) {
        EXPECT_EQ(Profes[0].Cuad[IndiceSlot(dia, 2)], '.');
        EXPECT_EQ(Profes[0].Cuad[IndiceSlot(dia, 4)], 'x');
        EXPECT_EQ(Profes[0].Cuad[IndiceSlot(dia, 5)], 'x');
    }

    for (int x = 0; x < MaxSlots; ++x)
        Aulas[0].Cuad[x] = '.';
    // Different marks tell the days apart: those of days 3 and 4 must move down to 2 and 3, and
    // the x of the deleted day must vanish, not move.
    Aulas[0].Cuad[IndiceSlot(3, 0)] = '3';
    Aulas[0].Cuad[IndiceSlot(4, 1)] = 'z';
    Aulas[0].Cuad[IndiceSlot(2, 0)] = 'x';
    EliminarDia(2);
    ASSERT_EQ(NumDias, 4);
    EXPECT_EQ(Aulas[0].Cuad[IndiceSlot(2, 0)], '3');
    EXPECT_EQ(Aulas[0].Cuad[IndiceSlot(3, 1)], 'z');
    EXPECT_EQ(std::count(Aulas[0].Cuad, Aulas[0].Cuad + MaxSlots, 'x'), 0);
}

TEST_F(ModifEstructTest, AClassLinesOwnPatternAndConditionMoveWithTheWeek)
{
    const int l = linea({"MAT", "1A", "ANA", "A1", "2"});
    Asig &a = Asigs[std::size_t(l)];
    for (int dia = 0; dia < NumDias; ++dia)
        a.Cuad[IndiceSlot(dia, 4)] = 'x';
    // Copies just the four characters, without a terminator.
    std::memcpy(a.Pref, "@x26", 4);

    InsertarHora(1);
    ASSERT_EQ(NumHoras, 7);
    for (int dia = 0; dia < NumDias; ++dia) {
        SCOPED_TRACE(dia);
        EXPECT_EQ(a.Cuad[IndiceSlot(dia, 4)], '.');
        EXPECT_EQ(a.Cuad[IndiceSlot(dia, 6)], 'x');
    }
    EXPECT_EQ((std::string{a.Pref[2], a.Pref[3]}), r(4, 8));

    EliminarDia(0);
    ASSERT_EQ(NumDias, 4);
    // The end pointer is the first slot after the last remaining day. Five days had one mark each,
    // so four are left.
    EXPECT_EQ(std::count(a.Cuad, a.Cuad + IndiceSlot(NumDias, 0), 'x'), 4);
}

// The week holds at most 7 days of 20 periods and at least one of each. Indices count from 0, so
// period 6 of 6 and day 5 of 5 are already past the end.
TEST_F(ModifEstructTest, AtTheLimitsNothingChanges)
{
    struct Caso
    {
        const char *nombre;
        int dias, horas;
        std::function<void()> operacion;
    };
    const Caso casos[] = {
        {"a 21st period", 5, 20, [] { InsertarHora(3); }},
        {"an 8th day", 7, 6, [] { InsertarDia(0); }},
        {"the only period", 5, 1, [] { EliminarHora(0); }},
        {"the only day", 1, 6, [] { EliminarDia(0); }},
        {"a period past the last", 5, 6, [] { EliminarHora(6); }},
        {"a day past the last", 5, 6, [] { EliminarDia(5); }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        NumDias = caso.dias;
        NumHoras = caso.horas;
        // A mark in the very first slot: inserting or deleting at the front would move or drop it,
        // even if the counts stayed right.
        Profes[0].Cuad[0] = 'x';
        caso.operacion();
        EXPECT_EQ(NumDias, caso.dias);
        EXPECT_EQ(NumHoras, caso.horas);
        EXPECT_EQ(Profes[0].Cuad[0], 'x');
    }
}

// A two-hour session over periods 2 and 3 of Monday, and a free text on
// Tuesday.
TEST_F(ModifEstructTest, PlacementsAndFreeTextsMove)
{
    linea({.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "2"});
    construir();
    // Places the whole ring: piece 0 at slot 2 and piece 1 at slot 4, where the new period will go
    // in.
    ColocarAnillo(0, IndiceSlot(0, 2));
    // One text in the last entry of the table and one in entry 3, so an update that stops early or
    // looks at one entry fails.
    TextoLibre &texto = TextosLibres[MaxTextosLibres - 1];
    texto = TextoLibreVacio();
    texto.Slot = std::int16_t(IndiceSlot(1, 4));
    TextoLibre &otro = TextosLibres[3];
    otro = TextoLibreVacio();
    otro.Slot = std::int16_t(IndiceSlot(2, 4));

    ScriptedMessages mensajes;
    InsertarHora(2);
    // The session started on the new period's place was split: its pieces
    // move on their own.
    EXPECT_EQ(Sesiones[0].Inicio, IndiceSlot(0, 2));
    EXPECT_EQ(Sesiones[1].Inicio, IndiceSlot(0, 6));
    // The grid holds the number of the piece in each slot and -1 where the teacher is free, so it
    // must follow the move of Inicio.
    EXPECT_EQ(OcupacionProfes[0].celda(0, IndiceSlot(0, 6)), 1);
    EXPECT_EQ(OcupacionProfes[0].celda(0, IndiceSlot(0, 4)), -1);
    EXPECT_EQ(texto.Slot, IndiceSlot(1, 6));

    EliminarHora(2); // the new period again
    // The hours are adjacent again but remain two sessions, so the later deletion of period 2
    // unplaces piece 0 alone.
    EXPECT_EQ(Sesiones[1].Inicio, IndiceSlot(0, 4));
    EXPECT_EQ(texto.Slot, IndiceSlot(1, 4));

    EliminarDia(2);
    // A text on the deleted day loses its slot, while Tuesday's, on an earlier day, stays where it
    // is.
    EXPECT_EQ(otro.Slot, -1);
    EXPECT_EQ(texto.Slot, IndiceSlot(1, 4));
    EliminarHora(1);
    EXPECT_EQ(texto.Slot, IndiceSlot(1, 2));
    EXPECT_EQ(Sesiones[0].Inicio, -1) << "in the deleted period";
    EXPECT_EQ(Sesiones[1].Inicio, IndiceSlot(0, 2));
    EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
}

// A piece of an ordinary connection splits the whole connection: each
// column of its grid stays one ring, the pieces taught at the same time.
// Row 0 holds a 1-hour and a 2-hour session, row 1 a 2-hour one beside them.
TEST_F(ModifEstructTest, SplittingAConnectedPieceKeepsEachColumnTogether)
{
    grupo("1B");
    prof("LUIS");
    aula("A2");
    // The 1-hour session takes column 0 of the grid and the 2-hour one columns 1 and 2.
    linea({.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "12", .sesicon = "12", .ncon = 5});
    linea({.grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "2", .sesicon = "2", .ncon = 5});
    // Shares class, teacher and room with the connection but has no ncon, so the split must pass
    // it by.
    const int suelta = linea({.grup = "1A", .prof = "LUIS", .aula = "A1", .sesi = "2"});
    construir();
    const std::map<int, std::vector<int>> columnas = columnasConex(5);
    ASSERT_EQ(columnas.size(), 3u);
    // The second hour of row 0's 2-hour session, one column into its block.
    const int pieza = columnas.at(2).front();
    ASSERT_EQ(Sesiones[std::size_t(pieza)].Pieza, 1);
    // Agrupacion is the cell's offset from the first column of its block, 1 for the second hour;
    // after the split each cell is its own block and it drops to 0.
    ASSERT_EQ(celda(5, 0, 2).Agrupacion, 1);
    Modificado = 0;

    DisgregarSesion(pieza);

    for (const auto &[columna, piezas] : columnas) {
        for (const int i : piezas) {
            SCOPED_TRACE(i);
            const Sesion &s = Sesiones[std::size_t(i)];
            EXPECT_EQ(anillo(i), piezas) << "column " << columna;
            EXPECT_EQ(s.Pieza, 0);
            EXPECT_EQ(s.Unidades, 1);
            EXPECT_EQ(s.Serie, Ninguno);
            EXPECT_EQ(s.Desplazamiento, 0);
            EXPECT_EQ(s.Desagregada, 1);
        }
    }
    const CeldaConex &c = celda(5, 0, 2);
    EXPECT_EQ(c.Pieza, 0);
    EXPECT_EQ(c.Longitud, 1);
    EXPECT_EQ(c.Agrupacion, 0);
    for (int i = 0; i <= UltimaSesion; ++i) {
        if (Sesiones[std::size_t(i)].Asig == suelta) {
            EXPECT_EQ(anillo(i).size(), 2u) << "a session outside the connection stays whole";
            EXPECT_EQ(Sesiones[std::size_t(i)].Desagregada, 0);
        }
    }
    EXPECT_EQ(Modificado, 1);
}

// Two 2-hour connected sessions over periods 2 and 3 of Tuesday, and a period
// inserted before period 3: the second hour of both moves on to period 4,
// still together, and the first stays.
TEST_F(ModifEstructTest, AConnectedSessionOnTheNewPeriodMovesColumnByColumn)
{
    grupo("1B");
    prof("LUIS");
    aula("A2");
    linea({.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "2", .sesicon = "2", .ncon = 5});
    linea({.grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "2", .sesicon = "2", .ncon = 5});
    construir();
    ASSERT_EQ(UltimaSesion, 3);
    // Piece 0's ring holds both rows, so this one call places all four pieces, column 0 at slot 2
    // and column 1 at slot 4.
    ColocarAnillo(0, IndiceSlot(1, 2));

    ScriptedMessages mensajes;
    InsertarHora(2);

    const std::map<int, std::vector<int>> columnas = columnasConex(5);
    ASSERT_EQ(columnas.size(), 2u);
    // Indexed by column: column 0 lies before the new period and stays, column 1 moves from slot 4
    // to 6.
    const int inicio[] = {IndiceSlot(1, 2), IndiceSlot(1, 6)};
    for (const auto &[columna, piezas] : columnas) {
        SCOPED_TRACE(columna);
        ASSERT_EQ(piezas.size(), 2u);
        for (const int i : piezas) {
            EXPECT_EQ(Sesiones[std::size_t(i)].Inicio, inicio[columna]);
            EXPECT_EQ(anillo(i), piezas);
        }
        // Pieces are numbered line by line, so the lower one of each column is ANA's and the
        // higher one LUIS's.
        EXPECT_EQ(OcupacionProfes[0].celda(0, inicio[columna]), piezas[0]);
        EXPECT_EQ(OcupacionProfes[1].celda(0, inicio[columna]), piezas[1]);
    }
    EXPECT_EQ(OcupacionProfes[0].celda(0, IndiceSlot(1, 4)), -1) << "the new period";
    EXPECT_TRUE(mensajes.shown().empty());
    EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
}

} // namespace

namespace {

// Swaps two session records and the links that point at them.
void intercambiarSesiones(int i, int j)
{
    std::swap(Sesiones[std::size_t(i)], Sesiones[std::size_t(j)]);
    // Each link is tested once against its old value, so i and j trade places without being
    // swapped back. Only Siguiente is corrected: swap before placing anything, as the occupancy
    // grids hold session numbers too.
    for (int k = 0; k <= UltimaSesion; ++k) {
        std::int32_t &siguiente = Sesiones[std::size_t(k)].Siguiente;
        siguiente = siguiente == i ? j : siguiente == j ? i : siguiente;
    }
}

// Lets the same checks run through both ways of splitting, with the name shown when one fails.
struct Division
{
    const char *nombre;
    void (*disgregar)(int);
};
const Division divisiones[] = {{"information window", DisgregarSesion}, {"editor", DisgregarSesionEditor}};

} // namespace

// A placed two-hour session becomes two placed one-hour sessions, each a
// ring of its own; a flexible connection's piece is left as it is.
TEST_F(ModifEstructTest, SplittingASessionLeavesItsPiecesWhereTheyWere)
{
    linea({.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "2"});
    for (const Division &d : divisiones) {
        SCOPED_TRACE(d.nombre);
        construir();
        ASSERT_EQ(UltimaSesion, 1);
        ColocarAnillo(0, IndiceSlot(1, 2));
        const int inicios[] = {Sesiones[0].Inicio, Sesiones[1].Inicio};
        Modificado = 0;
        // Splits through the second piece, so the function has to reach the whole ring from any
        // member, not just from its first hour.
        d.disgregar(1);
        for (const int i : {0, 1}) {
            const Sesion &s = Sesiones[std::size_t(i)];
            EXPECT_EQ(anillo(i), std::vector<int>{i});
            EXPECT_EQ(s.Inicio, inicios[i]);
            EXPECT_EQ(OcupacionProfes[0].celda(0, s.Inicio), i);
            EXPECT_EQ(std::make_tuple(s.Pieza, s.Unidades, s.Serie, s.Desagregada),
                      std::make_tuple(std::int16_t(0), std::int16_t(1), std::int16_t(Ninguno), std::uint8_t(1)));
        }
        EXPECT_EQ(Modificado, 1);

        // Built again because the split above is lasting. With NCONFLEX set, both records must
        // stay the same byte for byte, although Modificado is still raised.
        construir();
        for (const int i : {0, 1})
            Sesiones[std::size_t(i)].NCONFLEX = 7;
        const std::vector<Sesion> antes(Sesiones.begin(), Sesiones.begin() + 2);
        Modificado = 0;
        d.disgregar(0);
        EXPECT_EQ(std::memcmp(antes.data(), Sesiones.data(), 2 * sizeof(Sesion)), 0);
        EXPECT_EQ(Modificado, 1);
    }
}

// A connection of three rows: each column becomes a ring of its three
// pieces, also when the sessions do not lie in row order, and every cell of
// the grid takes its piece's new numbers; the editor writes the fillers'
// cells too and keeps every cell's column offset.
TEST_F(ModifEstructTest, SplittingAConnectionOfThreeRowsMakesThreePieceRings)
{
    grupo("1B");
    grupo("1C");
    prof("LUIS");
    prof("EVA");
    // Sessions "12" and "111" fill three columns, "2" only two, so row 1 gets one filler, a piece
    // whose Asig is Ninguno. That makes nine pieces, three in each column.
    linea({.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "12", .sesicon = "12", .ncon = 5});
    linea({.grup = "1B", .prof = "LUIS", .sesi = "2", .sesicon = "2", .ncon = 5});
    linea({.grup = "1C", .prof = "EVA", .sesi = "111", .sesicon = "111", .ncon = 5});
    for (const bool desordenadas : {false, true}) {
        for (const Division &d : divisiones) {
            SCOPED_TRACE(std::string(d.nombre) + (desordenadas ? ", out of row order" : ""));
            construir();
            ASSERT_EQ(Conexiones[5].Filas, 3);
            // With pieces 0 to 8 this swaps 0 with 8 and 1 with 4, so a split that works out a
            // piece's row from its number would fail.
            if (desordenadas) {
                intercambiarSesiones(0, UltimaSesion);
                intercambiarSesiones(1, UltimaSesion / 2);
            }
            // Taken before the split, as the editor must leave these offsets alone while the other
            // function sets them to 0: the cell in row 0, column 2 keeps its 1 in the editor only.
            std::map<std::pair<int, int>, std::int16_t> desplazamientos;
            for (int fila = 0; fila < 3; ++fila)
                for (int columna = 0; columna < Conexiones[5].Columnas; ++columna)
                    desplazamientos[std::make_pair(fila, columna)] = celda(5, fila, columna).Agrupacion;
            const std::map<int, std::vector<int>> columnas = columnasConex(5);
            ASSERT_EQ(columnas.size(), 3u);

            d.disgregar(columnas.begin()->second.front());

            const bool editor = d.disgregar == DisgregarSesionEditor;
            for (const auto &[columna, piezas] : columnas) {
                ASSERT_EQ(piezas.size(), 3u);
                for (const int i : piezas) {
                    SCOPED_TRACE(i);
                    const Sesion &s = Sesiones[std::size_t(i)];
                    EXPECT_EQ(anillo(i), piezas) << "column " << columna;
                    EXPECT_EQ(s.Desagregada, 1);
                    const CeldaConex &c = celda(5, s.Fila, s.Columna);
                    // The information window's split makes no promise about a filler's cell, so
                    // that cell is checked for the editor alone.
                    if (s.Asig == Ninguno && !editor)
                        continue;
                    EXPECT_EQ(c.Pieza, 0);
                    EXPECT_EQ(c.Longitud, 1);
                    EXPECT_EQ(c.Agrupacion, editor ? desplazamientos[std::make_pair(s.Fila, s.Columna)] : 0);
                }
            }
        }
    }
}
