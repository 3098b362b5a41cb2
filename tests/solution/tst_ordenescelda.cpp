/*
 * Tests the commands given from a timetable cell: fixing, marking and removing the session found
 * there. Each test builds a small school in the core's global tables, runs a command on an owner,
 * day, slot and frame, and reads flags, starts, occupation cells, free texts and the teacher quota
 * back from those tables. Because the tables are global, the fixture frees and rebuilds them for
 * each test. Where a command must change nothing, a byte snapshot taken before it is compared with
 * one taken after.
 */
#include "solution/OrdenesCelda.h"

#include "document/support/EscuelaDocumento.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using Orden = void (*)(const std::vector<Entidad> &, int, int, int, int);

// The core as the commands may change it, compared byte for byte.
struct Nucleo
{
    // Kept as raw bytes, so a change in a field that no test names still shows up.
    std::vector<char> sesiones, textos, repartos;
    std::vector<std::int32_t> celdas;
    bool operator==(const Nucleo &) const = default;
};

template <typename T>
std::vector<char> bytes(const std::vector<T> &tabla, std::size_t n)
{
    // n counts elements, not bytes, and must not exceed tabla.size(), as the range is read
    // straight from the vector's storage.
    const auto *p = reinterpret_cast<const char *>(tabla.data());
    return {p, p + n * sizeof(T)};
}

Nucleo nucleo()
{
    Nucleo n{bytes(Sesiones, std::size_t(UltimaSesion + 1)), bytes(TextosLibres, TextosLibres.size()),
             bytes(AsigProfs, AsigProfs.size()), {}};
    // Cells are appended in a fixed order (table, owner, layer, slot), so equal vectors mean the
    // same session in the same cell.
    for (const auto &[tabla, cuenta] : {std::pair{&Profes, NProfes}, {&Grupos, NGrupos}, {&Aulas, NAulas}})
        for (int i = 0; i < cuenta; ++i) {
            const Ocupacion &o = *OcupacionDe(*tabla, i);
            for (int capa = 0; capa < o.capas(); ++capa)
                for (int x = 0; x < SlotsSemana(); ++x)
                    n.celdas.push_back(o.celda(capa, x));
        }
    return n;
}

std::vector<int> flags()
{
    std::vector<int> f;
    // UltimaSesion is an index and is included; the vector's length therefore also checks the
    // number of sessions, five in the small school.
    for (int s = 0; s <= UltimaSesion; ++s)
        f.push_back(Sesiones[std::size_t(s)].Flags);
    return f;
}

// The small school in hand (hour mode, 12 slots a day): 0-1 MAT 1A P1 A1,
// one ring of two units at slot 0; 2 LEN 1B P2 A2 at 14, fixed and marked;
// 3 EF 1A, its teacher chosen (P3) from distribution row 0, at 26; 4 LEN 1A
// P3 A1 unplaced; free text 4 of group 1B at slot 9.
class OrdenesCeldaTest : public ::testing::Test
{
protected:
    void SetUp() override { crear(); }
    void TearDown() override
    {
        LiberarTablas();
        EstructuraPorDefecto();
        MediasHoras = UsarBandas = 0;
    }
    static void crear(const escuela::Variante &v = {})
    {
        LiberarTablas();
        // A failed ASSERT returns from crear() only, not from the test that called it.
        ASSERT_TRUE(ReservarTablas());
        escuela::crear(v);
        Sesiones[3].FilaAsigProf = 0;
        AsigProfs[0].GruposDados[0] = 1;
        Modificado = 0;
    }
    // A second EF session of 1A taught by P3, of `piezas` units, placed at
    // `inicio`: sessions 5 on.
    static int otraEF(int piezas, int inicio)
    {
        // The new ring takes the entries after the last session: with five sessions and piezas = 2
        // it gets 5 and 6, and UltimaSesion becomes 6.
        const int s = UltimaSesion + 1;
        escuela::anillo(s, piezas, 2, Sesiones[3].Duracion);
        UltimaSesion = s + piezas - 1;
        for (int i = s; i <= UltimaSesion; ++i) {
            Sesiones[std::size_t(i)].FilaAsigProf = 0;
            Sesiones[std::size_t(i)].ProfElegido = 2;
        }
        AnotarAnillos();
        ColocarAnillo(s, inicio);
        EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, inicio);
        return s;
    }
    static int grupos() { return AsigProfs[0].GruposDados[0]; }
};

constexpr int F = FlagFijada, M = FlagMarcada, B2 = FlagMovida, V = FlagCeldasAntiguas;

TEST_F(OrdenesCeldaTest, FlagCommandsSetTheWholeRingsStateAndKeepTheInMemoryBits)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> antes;
        Orden orden;
        const std::vector<Entidad> *tabla;
        int titular, dia, slot;
        std::vector<int> esperados; // flags of sessions 0 to 4
    };
    // B2 and V sit on one piece each, to show that a piece keeps its own extra bit while the
    // ring's state changes as a whole.
    const auto marcarMAT = [] {
        Sesiones[0].Flags = M | B2;
        Sesiones[1].Flags = M | V;
    };
    // A cell is day * 12 + slot: day 1, slot 2 is slot 14 (LEN of 1B) and day 2, slot 2 is slot 26
    // (EF).
    const Caso casos[] = {
        {"Fijar on a marked session: fixed, not marked", marcarMAT, FijarSesion, &Profes, 0, 0, 2,
         {F | B2, F | V, F | M, 0, 0}},
        {"Fijar on a fixed session: neither", [] { Sesiones[0].Flags = Sesiones[1].Flags = F | B2; }, FijarSesion,
         &Grupos, 0, 0, 0, {B2, B2, F | M, 0, 0}},
        {"Marcar on a fixed session: marked, not fixed", [] { Sesiones[3].Flags = F; }, MarcarSesion, &Profes, 2, 2,
         2, {0, 0, F | M, M, 0}},
        {"Fijar on a fixed and marked session: neither", [] {}, FijarSesion, &Aulas, 1, 1, 2, {0, 0, 0, 0, 0}},
        {"Marcar on a fixed and marked session: neither", [] {}, MarcarSesion, &Grupos, 1, 1, 2, {0, 0, 0, 0, 0}},
        {"Fijar todo on an unfixed cell unfixes and unmarks the owner's every session",
         [] {
             // The clicked session sets the direction: EF is not fixed, so F and M are taken off
             // 1A's placed sessions, MAT included. Session 2 belongs to 1B and session 4 is
             // unplaced, so both keep their flags.
             Sesiones[0].Flags = Sesiones[1].Flags = F | V;
             Sesiones[3].Flags = M | B2;
             Sesiones[4].Flags = F;
         },
         FijarTodo, &Grupos, 0, 2, 2, {V, V, F | M, B2, F}},
        {"Marcar todo from a marked cell marks the owner's every session",
         [] {
             Sesiones[0].Flags = Sesiones[1].Flags = M;
             Sesiones[3].Flags = F | B2;
         },
         MarcarTodo, &Grupos, 0, 0, 0, {M, M, F | M, M | B2, 0}},
        {"Fijar horario fixes every placed session and no unplaced one",
         [] {
             // Nothing toggles here: MAT stays fixed, LEN of 1B swaps its mark for F although the
             // cell belongs to room A1, and unplaced session 4 keeps M.
             Sesiones[0].Flags = Sesiones[1].Flags = F;
             Sesiones[2].Flags = M | V;
             Sesiones[4].Flags = M;
         },
         FijarHorario, &Aulas, 0, 0, 0, {F, F, F | V, F, M}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        crear();
        c.antes();
        c.orden(*c.tabla, c.titular, c.dia, c.slot, 0);
        EXPECT_EQ(flags(), c.esperados);
    }
}

TEST_F(OrdenesCeldaTest, FijarAgainTakesAFixedRingBackToNeither)
{
    Sesiones[0].Flags = Sesiones[1].Flags = M;
    // The two clicks fall on different pieces of the ring, slot 2 and then slot 0: M becomes F,
    // and F becomes 0 on both.
    FijarSesion(Profes, 0, 0, 2, 0);
    FijarSesion(Profes, 0, 0, 0, 0);
    EXPECT_EQ(flags(), (std::vector<int>{0, 0, F | M, 0, 0}));
}

TEST_F(OrdenesCeldaTest, ARoomSessionIsFoundInTheFrameItWasClickedIn)
{
    // Group 1B's LEN lies in frame 1, in room A2, beside EF of frame 0.
    crear({.bandas = true});
    ASSERT_EQ(Sesiones[2].Banda, 1);
    Sesiones[2].Flags = 0;
    QuitarAnillo(3);
    ColocarAnillo(3, Sesiones[2].Inicio);
    // Placed second, EF takes the room's second layer.
    ASSERT_EQ(OcupacionDe(Aulas, 1)->celda(1, Sesiones[2].Inicio), 3);
    ASSERT_EQ(Sesiones[3].Inicio, Sesiones[2].Inicio);
    const int dia = Sesiones[2].Inicio / (2 * NumHoras), slot = Sesiones[2].Inicio % (2 * NumHoras);
    // Layer and frame cross here: session 2 is in layer 0 but frame 1, session 3 in layer 1 but
    // frame 0. A lookup that took the frame for a layer would return the wrong one.
    ASSERT_EQ(SesionDeCelda(Aulas, 1, dia, slot, 1), 2);
    ASSERT_EQ(SesionDeCelda(Aulas, 1, dia, slot, 0), 3);

    FijarSesion(Aulas, 1, dia, slot, 1);
    EXPECT_EQ(Sesiones[2].Flags, F);
    EXPECT_EQ(Sesiones[3].Flags, 0);
}

TEST_F(OrdenesCeldaTest, RemovalKeepsTheStateForgetsTheChosenRoomAndEmptiesTheCells)
{
    Sesiones[2].AulaElegida = 0;
    Sesiones[2].Flags |= B2;
    // The final -1 names no session, so the cell decides: day 1, slot 2 is slot 14.
    QuitarSesion(Grupos, 1, 1, 2, 0, -1);
    EXPECT_EQ(Sesiones[2].Inicio, -1);
    EXPECT_EQ(Sesiones[2].Flags, F | M | B2);
    EXPECT_EQ(Sesiones[2].AulaElegida, Ninguno);
    EXPECT_EQ(Modificado, 1);
    for (const Ocupacion *o : {OcupacionDe(Grupos, 1), OcupacionDe(Profes, 1), OcupacionDe(Aulas, 1)})
        for (int capa = 0; capa < o->capas(); ++capa)
            EXPECT_EQ(o->celda(capa, 14), -1);

    // The ring of MAT, taken out by its second piece.
    QuitarSesion(Profes, 0, 0, 0, 0, 1);
    EXPECT_EQ(Sesiones[0].Inicio, -1);
    EXPECT_EQ(Sesiones[1].Inicio, -1);
    EXPECT_EQ(OcupacionDe(Aulas, 0)->celda(0, 2), -1);
}

TEST_F(OrdenesCeldaTest, RemovalOnACellWithOnlyAFreeTextEmptiesThatText)
{
    const Nucleo antes = nucleo();
    QuitarSesion(Grupos, 1, 0, 9, 0, -1);
    TextoLibre vacio;
    // Zeroed before Slot is set, so that padding bytes match in the memcmp too.
    std::memset(&vacio, 0, sizeof vacio);
    vacio.Slot = -1;
    EXPECT_EQ(std::memcmp(&TextosLibres[4], &vacio, sizeof vacio), 0);
    EXPECT_EQ(nucleo().sesiones, antes.sesiones);
    EXPECT_EQ(nucleo().celdas, antes.celdas);
}

TEST_F(OrdenesCeldaTest, TheTeacherQuotaIsGivenBackOnceTheTeacherTeachesTheClassLineNoMore)
{
    // Two placed EF sessions of 1A with the same chosen teacher.
    const int segunda = otraEF(1, IndiceSlot(3, 0));
    QuitarSesion(Grupos, 0, 2, 2, 0, -1);
    EXPECT_EQ(grupos(), 1) << "P3 still teaches EF of 1A";
    QuitarSesion(Grupos, 0, 3, 0, 0, -1);
    EXPECT_EQ(Sesiones[std::size_t(segunda)].Inicio, -1);
    EXPECT_EQ(grupos(), 0);
    // Removed again, an unplaced ring gives nothing back.
    AsigProfs[0].GruposDados[0] = 1;
    QuitarSesion(Grupos, 0, 3, 0, 0, segunda);
    EXPECT_EQ(grupos(), 1);
}

TEST_F(OrdenesCeldaTest, ARingOfSeveralPiecesGivesItsQuotaBackOnceAndACountAtZeroStays)
{
    // EF of session 3 goes first: while it stayed placed, P3 would still teach the line and the
    // count would not drop.
    QuitarSesion(Grupos, 0, 2, 2, 0, -1);
    ASSERT_EQ(grupos(), 0);
    for (const auto &[contador, despues] : {std::pair{2, 1}, {1, 0}, {0, 0}}) {
        SCOPED_TRACE(contador);
        // Each round adds a fresh ring (5-6, 7-8, 9-10) where the last one stood; the click on
        // slot 2 hits its second piece.
        const int s = otraEF(2, IndiceSlot(3, 0));
        // The counter is cast to uint8_t; taking one from zero would wrap to 255 if stored back.
        AsigProfs[0].GruposDados[0] = std::uint8_t(contador);
        QuitarSesion(Grupos, 0, 3, 2, 0, -1);
        EXPECT_EQ(Sesiones[std::size_t(s) + 1].Inicio, -1);
        EXPECT_EQ(grupos(), despues);
    }
}

TEST_F(OrdenesCeldaTest, ACellOffTheWeekOrWithoutASessionChangesNothing)
{
    struct Celda
    {
        const char *nombre;
        const std::vector<Entidad> *tabla;
        int titular, dia, slot, marco;
    };
    // The limits used are three teachers (0 to 2), five days (0 to 4) and 12 slots a day (0 to
    // 11). MAT lies in room A1 in frame 0, so frame 1 finds nothing there.
    const Celda celdas[] = {
        {"owner past the table", &Profes, 3, 0, 0, 0},   {"no owner", &Profes, -1, 0, 0, 0},
        {"day before the week", &Profes, 0, -1, 0, 0},   {"day past the week", &Profes, 0, 5, 0, 0},
        {"slot before the day", &Grupos, 0, 0, -1, 0},   {"slot past the day", &Grupos, 0, 0, 12, 0},
        {"empty cell", &Profes, 0, 4, 0, 0},             {"frame past the grid", &Profes, 0, 0, 0, 2},
        {"another frame's room cell", &Aulas, 0, 0, 0, 1},
    };
    // The school is not rebuilt between rounds, so Modificado at 0 also speaks for the rounds
    // before.
    for (const Celda &c : celdas)
        for (const Orden orden : {FijarSesion, FijarTodo, FijarHorario, MarcarSesion, MarcarTodo}) {
            SCOPED_TRACE(c.nombre);
            const Nucleo antes = nucleo();
            orden(*c.tabla, c.titular, c.dia, c.slot, c.marco);
            EXPECT_TRUE(nucleo() == antes);
            QuitarSesion(*c.tabla, c.titular, c.dia, c.slot, c.marco, -1);
            EXPECT_TRUE(nucleo() == antes);
            EXPECT_EQ(Modificado, 0);
        }
}

} // namespace
