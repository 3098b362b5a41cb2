/*
 * Tests ComprobarColocacion, which judges one session at one slot. Its result carries the number
 * of rings to move in the low byte and problem bits in the byte above, while the rings themselves
 * go into the list passed in. The check can also write to the tables: it may choose a teacher or a
 * room for the session, asking the host about the room when it is left open. A test fills the
 * tables, calls comprobar and compares the result, the list and those choices.
 */
#include "EscuelaGeneracion.h"

#include "generation/ComprobarColocacion.h"

#include "core/Anillos.h"

#include <array>
#include <vector>

namespace {

class ComprobarColocacionTest : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        g = grupo("1A");
        otroGrupo = grupo("1B");
        t = prof("ANA");
        otroProf = prof("LUIS");
        a1 = aula("A1");
        a2 = aula("A2");
        otraMateria = materia("LEN");
        // Three class lines for three needs: one with its room set, one that leaves the room open,
        // and one of a different group, subject, teacher and room, whose sessions clash only in
        // what a test makes them share.
        a = linea({.asig = "MAT", .grup = "1A", .prof = "ANA", .aula = "A1"});
        aulaAbierta = linea({.asig = "MAT", .grup = "1A", .prof = "ANA", .aula = "A*"});
        ajena = linea({.asig = "LEN", .grup = "1B", .prof = "LUIS", .aula = "A2"});
        // -1 means the user has not been asked yet, 0 that a particular room was answered, and 1
        // that any available room will do without asking.
        AulaCualquiera = -1;
        lista.fill(-1);
    }
    void TearDown() override
    {
        AulaCualquiera = -1;
        EscuelaGeneracion::TearDown();
    }

    Pieza pieza(int medias = 2) const
    {
        return {.asig = a, .nomAsg = 0, .grupo = g, .prof = t, .aula = a1, .medias = medias};
    }
    // A one-hour class of another group, subject, teacher and room.
    Pieza otra() const { return {.asig = ajena, .nomAsg = otraMateria, .grupo = otroGrupo, .prof = otroProf, .aula = a2}; }
    // Indeterminado, on a line whose room is open, is what makes the check look for a room.
    int sinAula() { return sesion({.asig = aulaAbierta, .grupo = g, .prof = t, .aula = Indeterminado}); }

    // The check as a hand move runs it: the run prepared from the tables in hand.
    int comprobar(int s, int slot)
    {
        // The list is not cleared here: a test can fill it beforehand, and one that checks several
        // times has to empty it whenever an earlier check may have listed something.
        preparar();
        return ComprobarColocacion(run, s, slot, ListaMover(lista.data(), MaxMover));
    }
    std::vector<int> listados() const
    {
        std::vector<int> v;
        for (const std::int32_t e : lista)
            if (e >= 0)
                v.push_back(e);
        return v;
    }

    static void fijar(int s) { Sesiones[std::size_t(s)].Flags |= FlagFijada; }

    int g = 0, otroGrupo = 0, t = 0, otroProf = 0, a1 = 0, a2 = 0, otraMateria = 0;
    int a = 0, aulaAbierta = 0, ajena = 0;
    // One entry longer than the check is told, so a write past the end would show up in the array.
    std::array<std::int32_t, MaxMover + 1> lista{};
};

TEST_F(ComprobarColocacionTest, AFreeSlotHasNoProblemAndNothingToMove)
{
    const int s = sesion(pieza());
    EXPECT_EQ(comprobar(s, slot(1, 2)), 0);
    EXPECT_TRUE(listados().empty());
}

TEST_F(ComprobarColocacionTest, ATeacherToBeChosenIsChosenBeforeTheLastPositionIsTested)
{
    const int b = prof("B");
    // The row of candidate teachers, with B alone in it. The session reaches it through
    // FilaAsigProf, set further down.
    AsigProf &fila = AsigProfs[0];
    fila = AsigProfVacia();
    fila.ID = 0;
    fila.Prof[0] = b;
    fila.NGR[0] = 2;
    NAsigProfs = 1;
    const int estrella = linea({.asig = "MAT", .grup = "1A", .prof = "*"});
    struct Caso
    {
        int unidades;
        int resultado;
        int elegido;
    };
    // One hour: its one position is the last, tested before any teacher is
    // chosen. Two hours: chosen at the first position, tested at the second.
    for (const Caso c : {Caso{1, 0x80 << 8, Ninguno}, Caso{2, 0, b}}) {
        SCOPED_TRACE(c.unidades);
        const int s = sesion({.asig = estrella, .grupo = g, .prof = Indeterminado, .unidades = c.unidades});
        Sesiones[std::size_t(s)].FilaAsigProf = 0;
        // Set to none so that a teacher found afterwards was chosen by this check.
        Sesiones[std::size_t(s)].ProfElegido = Ninguno;
        lista.fill(-1);
        EXPECT_EQ(comprobar(s, slot(0, 0)), c.resultado);
        EXPECT_EQ(Sesiones[std::size_t(s)].ProfElegido, c.elegido);
        Sesiones[std::size_t(s)].Asig = Ninguno; // out of the next case's class line
    }
}

// A day has 12 half-hours, so one hour from slot 10 would just fit; the offset pushes it over the
// end. The fixed session at the start of the next day would add the 0x04 problem if its cells were
// looked at, so 0x02 alone and an empty list show that they were not.
TEST_F(ComprobarColocacionTest, AColumnOffsetIntoTheNextDayDoesNotFitAndLooksAtNoCell)
{
    const int enMedio = colocada(pieza(), slot(1, 0));
    fijar(enMedio);
    const int s = sesion(pieza());
    Sesiones[std::size_t(s)].Desplazamiento = 1;
    EXPECT_EQ(comprobar(s, slot(0, 10)), 0x02 << 8);
    EXPECT_TRUE(listados().empty());
}

// A room without use gives the same 0x04 bit as a fixed session in the way. One hour later, clear
// of the marks, nothing is reported.
TEST_F(ComprobarColocacionTest, ARoomWithNoUseAtThatTimeIsAFixedProblem)
{
    std::memset(Aulas[std::size_t(a1)].Cuad + slot(2, 0), 'z', 2);
    const int s = sesion(pieza());
    EXPECT_EQ(comprobar(s, slot(2, 0)), 0x04 << 8);
    EXPECT_EQ(comprobar(s, slot(2, 2)), 0);
}

// The sessions stand three hours apart and do not overlap, so only the rule about the same subject
// on the same day can object. It is reported as a problem bit, and the earlier session is not
// counted as one to move.
TEST_F(ComprobarColocacionTest, OnlyTwoBSessionsOfTheSubjectShareTheGroupsDay)
{
    struct Caso
    {
        char colocada, nueva;
        int resultado;
    };
    for (const Caso c : {Caso{'B', 'B', 0}, Caso{'B', ' ', 0x01 << 8}, Caso{' ', 'B', 0x01 << 8}}) {
        SCOPED_TRACE((std::string{c.colocada, '/', c.nueva}));
        Pieza p = pieza();
        p.tipo = c.colocada;
        const int antes = colocada(p, slot(3, 0));
        p.tipo = c.nueva;
        const int s = sesion(p);
        EXPECT_EQ(comprobar(s, slot(3, 6)), c.resultado);
        // Leaves the day empty, or the next case would also meet this session.
        QuitarAnillo(antes);
    }
}

// Cuts are given in hours and slots in half-hours: a cut at 3 is slot 6, and two hours from slot 4
// cover 4 to 7, across it. Cuts at 2 and 4 split the six-hour day into stretches of two hours, so
// a three-hour session cannot avoid them and is not warned about.
TEST_F(ComprobarColocacionTest, ASessionOverACutIsWarnedUnlessLongerThanEveryStretch)
{
    struct Caso
    {
        std::array<int, 2> cortes;
        int medias;
        int inicio;
        int resultado;
    };
    const Caso casos[] = {
        {{3, 0}, 4, 4, 0x10 << 8}, // two hours starting one hour before the cut
        {{3, 0}, 4, 6, 0},         // starting at the cut
        {{2, 4}, 6, 2, 0},         // three hours, every stretch two long
        {{0, 3}, 4, 4, 0},         // a cut after an unset one: no stretches
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.inicio);
        Cortes[0] = c.cortes[0];
        Cortes[1] = c.cortes[1];
        const int s = sesion(pieza(c.medias));
        EXPECT_EQ(comprobar(s, slot(0, c.inicio)), c.resultado);
    }
}

// The session covers slots 0 to 3: the movable class is met at 0 and the fixed one at 2, where the
// check stops. The cut after the first hour adds its own bit.
TEST_F(ComprobarColocacionTest, AFixedPieceInTheWayStopsWithTheRingsListedBeforeIt)
{
    const int movible = colocada({.asig = ajena, .nomAsg = otraMateria, .grupo = g, .prof = otroProf, .aula = a2},
                                 slot(0, 0));
    const int fija = colocada({.asig = ajena, .nomAsg = otraMateria, .grupo = g, .prof = otroProf, .aula = a2},
                              slot(0, 2));
    fijar(fija);
    Cortes[0] = 1; // the two-hour session also sits over the cut
    const int s = sesion(pieza(4));
    // The count in the low byte is 0 although the list already holds a ring, so with a fixed
    // problem the list must not be judged by the count.
    EXPECT_EQ(comprobar(s, slot(0, 0)), (0x10 | 0x04) << 8);
    EXPECT_EQ(listados(), std::vector{movible});
}

// Two classes and the new one make three hours, over the maximum of two. When one of them stands
// where the session goes it will be displaced, so the total is 2 - 1 + 1 = 2 and there is no
// problem. A maximum of 0 means no limit.
TEST_F(ComprobarColocacionTest, TheTeachersHoursCountWhatTheRingsInTheWayFree)
{
    struct Caso
    {
        int maximo;
        bool enElHueco; // one of the teacher's two classes stands where the session goes
        int problema;
    };
    // A teacher without a daily maximum is never over it.
    for (const Caso c : {Caso{0, false, 0}, Caso{2, false, 0x08}, Caso{2, true, 0}}) {
        SCOPED_TRACE(c.maximo);
        Profes[std::size_t(t)].MAXHDIA = c.maximo;
        const Pieza suya{.asig = ajena, .nomAsg = otraMateria, .grupo = otroGrupo, .prof = t, .aula = a2};
        const int primera = colocada(suya, slot(4, 0));
        const int segunda = colocada(suya, slot(4, c.enElHueco ? 6 : 2));
        const int s = sesion(pieza());
        lista.fill(-1);
        // The shift drops the count of rings, which is not 0 when a class stands in the way.
        EXPECT_EQ(comprobar(s, slot(4, 6)) >> 8, c.problema);
        QuitarAnillo(primera);
        QuitarAnillo(segunda);
    }
}

// The list starts full with sessions that are not placed, so the teacher's class at the slot finds
// no room in it. The result stays at MaxMover and the earlier entries are untouched.
TEST_F(ComprobarColocacionTest, TheTwentyFirstRingInTheWayIsNotListed)
{
    std::vector<int> antes;
    for (int i = 0; i < MaxMover; ++i)
        antes.push_back(sesion(otra()));
    for (int i = 0; i < MaxMover; ++i)
        lista[std::size_t(i)] = antes[std::size_t(i)];
    const int enMedio = colocada({.asig = ajena, .nomAsg = otraMateria, .grupo = otroGrupo, .prof = t, .aula = a2},
                                 slot(2, 0));
    const int s = sesion(pieza());
    EXPECT_EQ(comprobar(s, slot(2, 0)), MaxMover);
    EXPECT_EQ(listados(), antes);
    // Searches the whole array, including the entry past the announced end.
    EXPECT_EQ(std::ranges::count(lista, enMedio), 0);
}

// The room of a class line that leaves it open: chosen without asking, or
// by the user through the host.
TEST_F(ComprobarColocacionTest, AnyAvailableRoomTakesTheFirstWithoutAsking)
{
    // Three pieces of one ring with the room left open. The room found for s is also given to the
    // piece with the same teacher, but not to the one with another teacher.
    const int s = sinAula();
    const int hermana = sinAula();
    const int otroProfesor = sesion({.asig = aulaAbierta, .grupo = g, .prof = otroProf, .aula = Indeterminado});
    unir({s, hermana, otroProfesor});
    AulaCualquiera = 1;
    EXPECT_EQ(comprobar(s, slot(0, 0)), 0);
    EXPECT_TRUE(host.preguntasAula.empty());
    EXPECT_EQ(Sesiones[std::size_t(s)].AulaElegida, a1);
    EXPECT_EQ(Sesiones[std::size_t(hermana)].AulaElegida, a1);
    EXPECT_NE(Sesiones[std::size_t(otroProfesor)].AulaElegida, a1);

    // Both rooms taken at another hour: none to be had.
    colocada({.asig = ajena, .nomAsg = otraMateria, .grupo = otroGrupo, .prof = otroProf, .aula = a1}, slot(1, 0));
    colocada({.asig = ajena, .nomAsg = otraMateria, .grupo = grupo("2A"), .prof = prof("EVA"), .aula = a2}, slot(1, 0));
    // With '1' in its grid a room takes one class at that time, so the two classes just placed
    // fill both rooms.
    Aulas[std::size_t(a1)].Cuad[slot(1, 0)] = Aulas[std::size_t(a1)].Cuad[slot(1, 1)] = '1';
    Aulas[std::size_t(a2)].Cuad[slot(1, 0)] = Aulas[std::size_t(a2)].Cuad[slot(1, 1)] = '1';
    const int otraSesion = sinAula();
    lista.fill(-1);
    // Only the bit for "no room" is tested; others may be set with it.
    EXPECT_EQ(comprobar(otraSesion, slot(1, 0)) >> 8 & 0x02, 0x02);
    EXPECT_TRUE(host.preguntasAula.empty());
}

// The first number of an answer is the button, 1 for OK and 2 for Cancelar. Cancelling is the one
// answer here that raises a problem and leaves AulaCualquiera undecided. A name that no longer
// exists is accepted but chooses nothing, and "any room" takes the first candidate, A1, although
// the answer names A2.
TEST_F(ComprobarColocacionTest, TheChoosersAnswers)
{
    struct Caso
    {
        const char *nombre;
        RespuestaAula respuesta;
        int problema;
        // 0 stands for a1 and 1 for a2, translated in the comparison below; they are not table
        // indexes.
        int aula;
        int cualquiera;
    };
    const Caso casos[] = {
        {"Cancelar", {2, "A2", false}, 0x02, Ninguno, -1},
        {"OK A2", {1, "A2", false}, 0, 1, 0},
        {"trailing blanks", {1, "A1   ", false}, 0, 0, 0},
        {"a room renamed meanwhile", {1, "Z9", false}, 0, Ninguno, 0},
        {"any room", {1, "A2", true}, 0, 0, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A 1 left by an earlier case would keep the question from being asked.
        AulaCualquiera = -1;
        const int s = sinAula();
        Sesiones[std::size_t(s)].AulaElegida = Ninguno;
        host.respuestasAula = {c.respuesta};
        host.preguntasAula.clear();
        lista.fill(-1);
        EXPECT_EQ(comprobar(s, slot(0, 4)) >> 8, c.problema);
        EXPECT_EQ(Sesiones[std::size_t(s)].AulaElegida, c.aula == Ninguno ? Ninguno : (c.aula == 0 ? a1 : a2));
        EXPECT_EQ(AulaCualquiera, c.cualquiera);
        ASSERT_EQ(host.preguntasAula.size(), 1u);
        const PreguntaAula &q = host.preguntasAula[0];
        EXPECT_EQ(q.aulaActual, "La asignatura MAT 1A ANA no tiene aula:\n");
        EXPECT_EQ(q.aulasDisponibles, "Puede intentar poner MAT en una de las siguientes:\nA1, A2, ");
        EXPECT_EQ(q.candidatas, (std::vector<std::int32_t>{a1, a2}));
        // The host is given the value from before the answer.
        EXPECT_EQ(q.aulaCualquiera, -1);
        Sesiones[std::size_t(s)].Asig = Ninguno;
    }
}

// The session already has A1 chosen, so the text says that room is occupied, where the previous
// test had no room at all. Cancelling keeps the old choice.
TEST_F(ComprobarColocacionTest, AChooserWithoutCandidatesCanOnlyBeCancelled)
{
    const int s = sinAula();
    const int chosen = a1;
    Sesiones[std::size_t(s)].AulaElegida = chosen;
    for (const int r : {a1, a2}) {
        Aulas[std::size_t(r)].Cuad[slot(0, 0)] = Aulas[std::size_t(r)].Cuad[slot(0, 1)] = '1';
        // Each class has its own group and teacher, different from the session's, so the rooms are
        // all they take from it.
        colocada({.asig = ajena, .nomAsg = otraMateria, .grupo = grupo(r == a1 ? "2A" : "2B"),
                  .prof = prof(r == a1 ? "X" : "Y"), .aula = r},
                 slot(0, 0));
    }
    // The occupied room is in the way and listed; the chooser offers none,
    // so Cancelar is its only way out.
    EXPECT_EQ(comprobar(s, slot(0, 0)) >> 8, 0x02);
    ASSERT_EQ(host.preguntasAula.size(), 1u);
    EXPECT_EQ(host.preguntasAula[0].aulaActual, "El aula A1 est\xE1 ocupada.");
    EXPECT_EQ(host.preguntasAula[0].aulasDisponibles, "A esa hora, no hay aula disponible para la asignatura MAT");
    EXPECT_TRUE(host.preguntasAula[0].candidatas.empty());
    EXPECT_EQ(Sesiones[std::size_t(s)].AulaElegida, chosen);
}

// The same ring fills 10 layers of 12 half-hours, far more meetings than the list has entries, and
// must still come out once.
TEST_F(ComprobarColocacionTest, AFullScratchListOfTheRoomStopsAppending)
{
    UsarBandas = 1;
    MediasHoras = 1;
    const int enMedio = sesion(otra());
    // Set by hand, because the cells are written directly below and the ring is not placed in the
    // usual way.
    Sesiones[std::size_t(enMedio)].Inicio = slot(0, 0);
    // Every layer of every half-hour of the day holds it: 120 cells.
    Ocupacion &o = OcupacionAulas[std::size_t(a1)];
    for (int capa = 0; capa < o.capas(); ++capa)
        for (int x = slot(0, 0); x < slot(1, 0); ++x)
            o.poner(capa, x, enMedio);
    const int s = sesion(pieza(1));
    EXPECT_EQ(comprobar(s, slot(0, 0)), 1);
    EXPECT_EQ(listados(), std::vector{enMedio});
    // Both are globals and would change how the next tests run.
    UsarBandas = 0;
    MediasHoras = 0;
}

} // namespace

namespace {

// The teacher's class covers slots 0 to 3 and the new one 2 and 3. They start at different slots
// and share nothing but the teacher, so it is found by its length, not by its start.
TEST_F(ComprobarColocacionTest, ATeachersLongerClassStartedEarlierIsInTheWay)
{
    const int larga = colocada({.asig = ajena, .nomAsg = otraMateria, .grupo = otroGrupo, .prof = t, .aula = a2,
                                .medias = 4},
                               slot(2, 0));
    const int s = sesion(pieza());
    EXPECT_EQ(comprobar(s, slot(2, 2)), 1);
    EXPECT_EQ(listados(), std::vector{larga});
}

} // namespace
