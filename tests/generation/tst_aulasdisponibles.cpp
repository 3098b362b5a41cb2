/*
 * Checks which rooms are offered to a piece whose room is still open: those matched by the texts
 * of its class line, minus the ones closed, full or held by its own ring at that time. Each test
 * lays out class lines, pieces and room grids in the global tables and asks through disponibles,
 * which rebuilds the run's caches first. Room order and repetitions are part of the expected
 * answers.
 */
#include "EscuelaGeneracion.h"

#include "generation/AulasDisponibles.h"

#include <array>
#include <span>
#include <vector>

namespace {

class AulasDisponiblesTest : public EscuelaGeneracion
{
protected:
    // The class line's text A* matches A1 and A2 but not B1, so B1 in an answer means a wrong
    // match.
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        g = grupo("1A");
        t = prof("ANA");
        a1 = aula("A1");
        a2 = aula("A2");
        b1 = aula("B1");
        a = linea({.asig = "MAT", .grup = "1A", .prof = "ANA", .aula = "A*"});
    }

    // Indeterminado marks the room as still to be chosen; a piece with a fixed room gets no list.
    int sesionSinAula(int asig)
    {
        return sesion({.asig = asig, .grupo = g, .prof = t, .aula = Indeterminado});
    }

    // The usable rooms, in list order, and the count the call answered.
    std::vector<int> disponibles(int s, int anclaje, int medias = 2)
    {
        // Rebuilt at every call, so a test may change texts, grids or pieces between two calls.
        preparar();
        // Filled with a room, so that an entry past the answer shows if it is read.
        std::array<std::int32_t, MaxAulasDisponibles> lista;
        lista.fill(b1);
        // The answer counts the entries written, including those struck out with -1, so it can be
        // larger than the number of usable rooms returned.
        respuesta = AulasDisponibles(run, Sesiones[std::size_t(s)], anclaje, medias, lista);
        std::vector<int> usables;
        for (const std::int32_t r : std::span(lista).first(std::size_t(respuesta)))
            if (r != -1)
                usables.push_back(r);
        return usables;
    }

    int g = 0, t = 0, a1 = 0, a2 = 0, b1 = 0, a = 0;
    int respuesta = -1;
};

TEST_F(AulasDisponiblesTest, RoomsMatchedByTheClassLinesTextsInRoomOrder)
{
    const int s = sesionSinAula(a);
    EXPECT_EQ(disponibles(s, slot(0, 0)), (std::vector{a1, a2}));
    EXPECT_EQ(respuesta, 2);
}

TEST_F(AulasDisponiblesTest, AFixedRoomGivesAnEmptyList)
{
    const int s = sesion({.asig = a, .grupo = g, .prof = t, .aula = b1});
    EXPECT_TRUE(disponibles(s, slot(0, 0)).empty());
    EXPECT_EQ(respuesta, 0);
}

TEST_F(AulasDisponiblesTest, ARoomMatchedByTwoTextsStandsTwice)
{
    // A2 now matches both A* and *2, and it is listed once for each text.
    std::strcpy(Asigs[std::size_t(a)].AULA[1], "*2");
    const int s = sesionSinAula(a);
    EXPECT_EQ(disponibles(s, slot(0, 0)), (std::vector{a1, a2, a2}));
}

TEST_F(AulasDisponiblesTest, EachClassLineListsTheRoomsOfItsOwnTexts)
{
    // Lines sharing a text each get its rooms; a second room named A1
    // stands as the first one.
    aula("A1");
    const int misma = linea({.asig = "LEN", .grup = "1A", .prof = "ANA", .aula = "A*"});
    const int otra = linea({.asig = "FIS", .grup = "1A", .prof = "ANA", .aula = "B*"});
    std::strcpy(Asigs[std::size_t(otra)].AULA[2], "A*");
    const int ninguna = linea({.asig = "DIB", .grup = "1A", .prof = "ANA", .aula = "C*"});
    preparar();
    const auto lista = [&](int asig) {
        const auto aulas = run.cache.aulasAsig(asig);
        return std::vector<int>(aulas.begin(), aulas.end());
    };
    EXPECT_EQ(lista(a), (std::vector{a1, a2, a1}));
    EXPECT_EQ(lista(misma), (std::vector{a1, a2, a1}));
    // The rooms are walked in table order and not text by text: B* is this line's first text, yet
    // B1 comes third. The last a1 is the second room named A1, answered with the index of the
    // first.
    EXPECT_EQ(lista(otra), (std::vector{a1, a2, b1, a1}));
    EXPECT_TRUE(lista(ninguna).empty());
}

TEST_F(AulasDisponiblesTest, TheRoomAlreadyChosenForTheClassLineComesFirstOnce)
{
    std::strcpy(Asigs[std::size_t(a)].AULA[1], "*2");
    const int colocadaAntes = sesion({.asig = a, .grupo = g, .prof = t, .aula = Indeterminado});
    Sesiones[std::size_t(colocadaAntes)].AulaElegida = a2;
    // Placed on another day, so that A2 is known as the line's choice but is not occupied at the
    // time asked for.
    ColocarAnillo(colocadaAntes, slot(1, 0));
    const int s = sesionSinAula(a);
    EXPECT_EQ(disponibles(s, slot(0, 0)), (std::vector{a2, a1, a2}));
    // The texts alone give A1, A2, A2. The chosen A2 goes in front and one of its repetitions is
    // struck out with -1, which leaves four entries and three usable rooms.
    EXPECT_EQ(respuesta, 4);
}

TEST_F(AulasDisponiblesTest, ARoomWithNoUseAtThatTimeIsNoCandidate)
{
    // Only the second half-hour of the first hour is closed; that is enough to rule the room out
    // for a piece that covers it.
    Aulas[std::size_t(a1)].Cuad[slot(0, 1)] = 'z';
    const int s = sesionSinAula(a);
    EXPECT_EQ(disponibles(s, slot(0, 0)), (std::vector{a2}));
    EXPECT_EQ(disponibles(s, slot(0, 2)), (std::vector{a1, a2}));
}

TEST_F(AulasDisponiblesTest, AFullRoomIsNoCandidateUnlessItHoldsMore)
{
    // The piece fills half-hours 2 and 3 of A1. Four half-hours from 0 run into it, two from 0 end
    // just before.
    colocada({.asig = a, .aula = a1}, slot(0, 2));
    const int s = sesionSinAula(a);
    // The whole span counts: a piece at 0 running into hour 1.
    EXPECT_EQ(disponibles(s, slot(0, 0), 4), (std::vector{a2}));
    EXPECT_EQ(disponibles(s, slot(0, 0), 2), (std::vector{a1, a2}));
    // A 2 in the cells lets the room hold two pieces at a time, so the same long piece now fits
    // beside the one placed.
    std::memset(Aulas[std::size_t(a1)].Cuad, '2', TamCuad);
    EXPECT_EQ(disponibles(s, slot(0, 0), 4), (std::vector{a1, a2}));
}

TEST_F(AulasDisponiblesTest, PiecesOfTheRingInTheSameColumnShareARoomOnlyUnderOneTeacher)
{
    const int otroProf = prof("LUIS");
    // A ring of two pieces: the second, in the same column, already has A1.
    const int s = sesionSinAula(a);
    const int q = sesion({.asig = a, .grupo = g, .prof = t, .aula = Indeterminado});
    // Linked by hand into a closed ring, s to q and back to s, so that asking for s also finds q.
    Sesiones[std::size_t(s)].Siguiente = q;
    Sesiones[std::size_t(q)].Siguiente = s;
    Sesiones[std::size_t(s)].Columna = Sesiones[std::size_t(q)].Columna = 0;
    Sesiones[std::size_t(q)].AulaElegida = a1;
    EXPECT_EQ(disponibles(s, slot(0, 0)), (std::vector{a1, a2}));
    // With the same column but another teacher, q keeps A1 to itself; moved to another column
    // below, it no longer does.
    Sesiones[std::size_t(q)].Prof = otroProf;
    EXPECT_EQ(disponibles(s, slot(0, 0)), (std::vector{a2}));
    Sesiones[std::size_t(q)].Columna = 1;
    EXPECT_EQ(disponibles(s, slot(0, 0)), (std::vector{a1, a2}));
    // A piece of the ring whose room is fixed holds it whatever its column.
    Sesiones[std::size_t(q)].AulaElegida = Ninguno;
    Sesiones[std::size_t(q)].Aula = a2;
    EXPECT_EQ(disponibles(s, slot(0, 0)), (std::vector{a1}));
}

TEST_F(AulasDisponiblesTest, TheListStopsAtFourHundred)
{
    // With the three rooms of SetUp there are 93, and five texts that match everything give 465
    // entries, well past the limit.
    for (int i = 0; i < 90; ++i)
        aula("C");
    for (int k = 0; k < 5; ++k)
        std::strcpy(Asigs[std::size_t(a)].AULA[k], "*");
    const int s = sesionSinAula(a);
    EXPECT_EQ(disponibles(s, slot(0, 0)).size(), 400u);
    EXPECT_EQ(respuesta, 400);
}

} // namespace
