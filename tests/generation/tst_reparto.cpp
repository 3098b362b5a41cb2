/*
 * Exercises two steps of timetable generation: giving a teacher to sessions that leave theirs
 * open, and judging which placed rings a ring would have to displace to enter a slot. The first
 * fixture sets up one row with two teachers and a quota of one group each; the second adds a
 * two-session ring with one room open. Tests build sessions and placements first, call preparar,
 * and then run the function under test. Results are read back from shared tables such as Sesiones,
 * AsigProfs and OcupacionProfes, so the order of set-up and calls matters.
 */
#include "EscuelaGeneracion.h"

#include "generation/Reparto.h"

#include <array>

namespace {

class RepartoTest : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        A = prof("A");
        B = prof("B");
        AsigProf &fila = AsigProfs[0];
        fila = AsigProfVacia();
        fila.ID = 0;
        fila.Prof[0] = A;
        fila.Prof[1] = B;
        // One group each for A and B, so a third group finds the row used up.
        fila.NGR[0] = fila.NGR[1] = 1;
        NAsigProfs = 1;
        // Tests read -1 as an unused entry, so the list must not start with zeros, which could
        // pass for session 0.
        lista.fill(-1);
    }

    // A session of a '*' line of group g, taught by whoever the row gives.
    int estrella(int asig, int g, int medias = 2)
    {
        const int s = sesion({.asig = asig, .grupo = g, .prof = Indeterminado, .medias = medias});
        // Ties the session to the single row filled in SetUp; the teachers on offer come from
        // there.
        Sesiones[std::size_t(s)].FilaAsigProf = 0;
        return s;
    }

    int lineaEstrella(const char *grup) { return linea({.asig = "MAT", .grup = grup, .prof = "*"}); }

    int A = 0, B = 0;
    std::array<std::int32_t, MaxMover> lista{};
};

TEST_F(RepartoTest, TeachersAreGivenInRowOrderWithinTheirQuota)
{
    std::vector<int> sesiones;
    for (const char *g : {"G1", "G2", "G3"})
        sesiones.push_back(estrella(lineaEstrella(g), grupo(g)));
    preparar();
    // The call returns 1 for the third session too, although no quota is left and its teacher
    // stays Ninguno. The return value therefore does not tell whether a teacher was given.
    for (const int s : sesiones)
        EXPECT_EQ(RepartirProfesores(run, s), 1);
    EXPECT_EQ(Sesiones[std::size_t(sesiones[0])].ProfElegido, A);
    EXPECT_EQ(Sesiones[std::size_t(sesiones[1])].ProfElegido, B);
    EXPECT_EQ(Sesiones[std::size_t(sesiones[2])].ProfElegido, Ninguno);
    EXPECT_EQ(AsigProfs[0].GruposDados[0], 1);
    EXPECT_EQ(AsigProfs[0].GruposDados[1], 1);
}

TEST_F(RepartoTest, ATeacherAlreadyInTheRingIsPassedOver)
{
    const int g1 = grupo("G1");
    // A comes first in the row and has quota left, but already teaches this session, which is
    // joined to s. B must be chosen, and A's count must stay at 0.
    const int fijo = sesion({.asig = linea({.asig = "LEN", .grup = "G2", .prof = "A"}), .grupo = grupo("G2"), .prof = A});
    const int s = estrella(lineaEstrella("G1"), g1);
    unir({s, fijo});
    preparar();
    RepartirProfesores(run, s);
    EXPECT_EQ(Sesiones[std::size_t(s)].ProfElegido, B);
    EXPECT_EQ(AsigProfs[0].GruposDados[0], 0);
}

TEST_F(RepartoTest, APlacedSessionKeepsItsTeacherAndTheRestOfItsLineTakesIt)
{
    const int g1 = grupo("G1");
    const int l = lineaEstrella("G1");
    // A two-hour session of two pieces placed under A, and a one-hour one.
    const int d1 = estrella(l, g1);
    const int d2 = estrella(l, g1);
    Sesiones[std::size_t(d2)].Pieza = 1;
    Sesiones[std::size_t(d1)].Unidades = Sesiones[std::size_t(d2)].Unidades = 2;
    unir({d1, d2});
    const int una = estrella(l, g1);
    // Teacher and count are set by hand, as if the row had already been dealt out. This comes
    // before placing, because the assertion below expects the ring in A's own occupancy table.
    Sesiones[std::size_t(d1)].ProfElegido = Sesiones[std::size_t(d2)].ProfElegido = A;
    AsigProfs[0].GruposDados[0] = 1;
    ColocarAnillo(d1, slot(0, 0));
    ASSERT_EQ(OcupacionProfes[std::size_t(A)].celda(0, slot(0, 0)), d1);

    preparar();
    RepartirProfesores(run, una);
    // A's quota of 1 is already spent, yet this session gets A because it belongs to the same line
    // and group. The group is not counted twice, so the counts stay 1 and 0.
    EXPECT_EQ(Sesiones[std::size_t(una)].ProfElegido, A);
    EXPECT_EQ(Sesiones[std::size_t(d1)].ProfElegido, A);
    EXPECT_EQ(AsigProfs[0].GruposDados[0], 1);
    EXPECT_EQ(AsigProfs[0].GruposDados[1], 0);

    // Placing and then removing must leave no trace for either teacher, in any layer or slot.
    // Removing d1 also has to clear d2, which shares its ring.
    ColocarAnillo(una, slot(1, 0));
    QuitarAnillo(d1);
    QuitarAnillo(una);
    for (const int t : {A, B})
        for (int capa = 0; capa < NumMarcos; ++capa)
            for (int x = 0; x < MaxSlots; ++x)
                ASSERT_EQ(OcupacionProfes[std::size_t(t)].celda(capa, x), -1) << t << " " << x;
}

// Rings are judged through pa, but pb counts as well: an obstacle to either piece is an obstacle
// to the slot.
class SesionesAMoverTest : public RepartoTest
{
protected:
    void SetUp() override
    {
        RepartoTest::SetUp();
        g1 = grupo("G1");
        g2 = grupo("G2");
        a1 = aula("A1");
        a2 = aula("A2");
        r2 = aula("R2");
        const int l1 = linea({.asig = "MAT", .grup = "G1", .prof = "A", .aula = "A*"});
        const int l2 = linea({.asig = "LEN", .grup = "G2", .prof = "B", .aula = "R2"});
        // A block of two class lines side by side: one room to choose, one fixed.
        pa = sesion({.asig = l1, .nomAsg = 0, .grupo = g1, .prof = A, .aula = Indeterminado});
        pb = sesion({.asig = l2, .nomAsg = materia("LEN"), .grupo = g2, .prof = B, .aula = r2});
        Sesiones[std::size_t(pa)].Columna = 0;
        Sesiones[std::size_t(pb)].Columna = 1;
        unir({pa, pb});
        otra = linea({.asig = "FIS", .grup = "G3", .prof = "C"});
        materiaOtra = materia("FIS");
    }

    // Places a session that blocks only through what it is given: with Ninguno as teacher just the
    // group clashes, and with an unrelated group just the teacher does.
    int ocupar(int g, int t, int x)
    {
        return colocada({.asig = otra, .nomAsg = materiaOtra, .grupo = g, .prof = t}, x);
    }

    int mover(int x)
    {
        preparar();
        return SesionesAMover(run, pa, x, 0, 0, 0, 0, lista);
    }

    int g1 = 0, g2 = 0, a1 = 0, a2 = 0, r2 = 0, pa = 0, pb = 0, otra = 0, materiaOtra = 0;
};

TEST_F(SesionesAMoverTest, AFreeSlotNeedsNothingMovedAndChoosesTheRoom)
{
    EXPECT_EQ(mover(slot(0, 0)), 0);
    EXPECT_EQ(Sesiones[std::size_t(pa)].AulaElegida, a1);
    EXPECT_EQ(host.atenciones, 1);
}

TEST_F(SesionesAMoverTest, CountsTheDistinctRingsInTheWay)
{
    // The first blocks pa through its group, the second blocks pb through teacher B. Both are
    // expected once, in that order.
    const int enGrupo = ocupar(g1, Ninguno, slot(1, 2));
    const int enProf = ocupar(grupo("G3"), B, slot(1, 2));
    EXPECT_EQ(mover(slot(1, 2)), 2);
    EXPECT_EQ(std::vector<int>(lista.begin(), lista.begin() + 2), (std::vector{enGrupo, enProf}));
    EXPECT_EQ(lista[2], -1);
}

TEST_F(SesionesAMoverTest, AFailingPieceMakesTheSlotImpossibleAndForgetsTheRoomsInTheSimpleSearch)
{
    // Shares group g2 with pb, so pa's own cells are free and the failure comes from the other
    // piece. Being fixed, it cannot be listed as movable.
    const int fijo = ocupar(g2, Ninguno, slot(2, 4));
    Sesiones[std::size_t(fijo)].Flags = FlagFijada;
    EXPECT_EQ(mover(slot(2, 4)), SlotImposible);
    EXPECT_EQ(Sesiones[std::size_t(pa)].AulaElegida, Ninguno);
    run.ajustes.GenAvanzada = 1;
    EXPECT_EQ(SesionesAMover(run, pa, slot(2, 4), 0, 0, 0, 0, lista), SlotImposible);
    EXPECT_EQ(Sesiones[std::size_t(pa)].AulaElegida, a1);
    // A negative slot is answered as impossible.
    EXPECT_EQ(SesionesAMover(run, pa, -1, 0, 0, 0, 0, lista), SlotImposible);
}

TEST_F(SesionesAMoverTest, WhereOnlyAFreeSlotHelpsATakenCellAnswersAtOnceWhenJudgingWouldChangeNothingElse)
{
    const int enGrupo = ocupar(g1, Ninguno, slot(1, 2));
    const int enProf = ocupar(grupo("G3"), B, slot(3, 0));
    preparar();
    // A room still to choose is chosen by judging in full.
    EXPECT_EQ(SesionesAMover(run, pa, slot(1, 2), 0, 0, 0, 0, lista, true), 1);
    EXPECT_EQ(lista[0], enGrupo);
    EXPECT_EQ(Sesiones[std::size_t(pa)].AulaElegida, a1);

    // With the room settled there is nothing left to choose, so the final argument may now cut the
    // judging short.
    Sesiones[std::size_t(pa)].Aula = a2;
    Sesiones[std::size_t(pa)].AulaElegida = Ninguno;
    for (const auto &[x, enElCamino] : {std::pair{slot(1, 2), enGrupo}, {slot(3, 0), enProf}}) {
        EXPECT_EQ(SesionesAMover(run, pa, x, 0, 0, 0, 0, lista), 1) << x;
        EXPECT_EQ(lista[0], enElCamino) << x;
        EXPECT_EQ(SesionesAMover(run, pa, x, 0, 0, 0, 0, lista, true), SlotImposible) << x;
        // The full call just before left a ring here; the short answer must not leave that stale
        // entry behind.
        EXPECT_EQ(lista[0], -1) << x;
    }
    EXPECT_EQ(SesionesAMover(run, pa, slot(0, 0), 0, 0, 0, 0, lista, true), 0);
    // One call before the loop, four inside it and one after make 6: the short answers count as
    // well.
    EXPECT_EQ(host.atenciones, 6);
}

TEST_F(SesionesAMoverTest, WhereOnlyAFreeSlotHelpsARingInTheWayOfNoTakenCellAnswersAtOnceUnlessARoomIsToChoose)
{
    // Day 1 from half-hour 6: away from the ring's cells at half-hour 2.
    struct Caso
    {
        const char *nombre;
        Pieza enElCamino;
        int maximoDiario;
    };
    const Caso casos[] = {
        {"the group's subject that day", {.asig = otra, .nomAsg = 0, .grupo = g1, .prof = Ninguno}, 0},
        {"over the teacher's hours that day", {.asig = otra, .nomAsg = materiaOtra, .grupo = grupo("G3"), .prof = A},
         1},
    };
    for (const Caso &c : casos) {
        // In the second case A already teaches the obstacle that day, so adding pa would exceed
        // the limit of 1. The 0 of the first case does not block the slot.
        Profes[std::size_t(A)].MAXHDIA = c.maximoDiario;
        const int o = colocada(c.enElCamino, slot(1, 6));
        // Restored on each pass, because the end of the previous one leaves the room open and a1
        // chosen.
        Sesiones[std::size_t(pa)].Aula = a2;
        Sesiones[std::size_t(pa)].AulaElegida = Ninguno;
        preparar();
        EXPECT_EQ(SesionesAMover(run, pa, slot(1, 2), 0, 0, 0, 0, lista), 1) << c.nombre;
        EXPECT_EQ(lista[0], o) << c.nombre;
        EXPECT_EQ(SesionesAMover(run, pa, slot(1, 2), 0, 0, 0, 0, lista, true), SlotImposible) << c.nombre;

        // A room still to choose is chosen by judging in full.
        Sesiones[std::size_t(pa)].Aula = Indeterminado;
        EXPECT_EQ(SesionesAMover(run, pa, slot(1, 2), 0, 0, 0, 0, lista, true), 1) << c.nombre;
        EXPECT_EQ(lista[0], o) << c.nombre;
        EXPECT_EQ(Sesiones[std::size_t(pa)].AulaElegida, a1) << c.nombre;
        // Without this, the next case would meet two obstacles instead of its own.
        QuitarAnillo(o);
    }
}

TEST_F(SesionesAMoverTest, RoomsAreWeighedAgainstThePupilsOfTheRingInHandInEveryMode)
{
    // Rooms S20 (used three hours) and S30 (used one) for a class of 25.
    const int s20 = aula("S20");
    const int s30 = aula("S30");
    Aulas[std::size_t(s20)].MAXALUM = 20;
    Aulas[std::size_t(s30)].MAXALUM = 30;
    for (const int h : {0, 1, 2})
        colocada({.asig = otra, .nomAsg = materiaOtra, .grupo = grupo("X"), .prof = Ninguno, .aula = s20},
                 slot(4, 2 * h));
    colocada({.asig = otra, .nomAsg = materiaOtra, .grupo = grupo("Y"), .prof = Ninguno, .aula = s30}, slot(3, 0));
    const int l = linea({.asig = "MUS", .grup = "G3", .prof = "A", .aula = "S*"});
    const int musica = sesion({.asig = l, .nomAsg = materia("MUS"), .grupo = grupo("G3"), .prof = A,
                               .aula = Indeterminado});
    // A class of 25 fits S30 but not S20. If the 5 pupils of pa lingered from the earlier call,
    // both rooms would seem big enough.
    Sesiones[std::size_t(musica)].NALUM = 25;
    Sesiones[std::size_t(pa)].NALUM = 5;

    preparar();
    run.Colocando = 1;
    SesionesAMover(run, pa, slot(0, 0), 0, 0, 0, 0, lista); // leaves A with 5 pupils
    run.Colocando = 0;
    EXPECT_EQ(SesionesAMover(run, musica, slot(1, 0), 0, 0, 0, 0, lista), 0);
    EXPECT_EQ(Sesiones[std::size_t(musica)].AulaElegida, s30);
    EXPECT_EQ(AuxAulas[std::size_t(s30)].Prof, A);

    // The next slot starts with every room free of teachers.
    Sesiones[std::size_t(pa)].AulaElegida = Ninguno;
    // A fixed room keeps pa from choosing one, so the check below sees only whether the mark of
    // teacher A on S30 was cleared.
    Sesiones[std::size_t(pa)].Aula = a2;
    SesionesAMover(run, pa, slot(2, 0), 0, 0, 0, 0, lista);
    EXPECT_EQ(AuxAulas[std::size_t(s30)].Prof, Ninguno);
}

} // namespace
