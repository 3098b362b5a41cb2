/*
 * Tests the checks that decide whether a piece may start at a slot: marks in the grids, weight of
 * the subject, hours of the teacher and contiguity. The fixture builds one class line with its
 * group, teacher and room; each test then edits the global tables, adds pieces, calls preparar so
 * that the run takes in the changes, and asks the check for its answer. An answer of 0 refuses the
 * slot and 1 accepts it, while a preferred cell can raise it to 2. Slots are written as day and
 * half-hour, so hour 2 of a day starts at half-hour 4.
 */
#include "EscuelaGeneracion.h"

#include "generation/PruebasColocacion.h"

#include <tuple>

namespace {

class PruebasColocacion : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the records made next go into the tables it prepares.
        EscuelaGeneracion::SetUp();
        g = grupo("1A");
        t = prof("ANA");
        r = aula("A1");
        a = linea({.asig = "MAT", .grup = "1A", .prof = "ANA", .aula = "A1"});
        Asigs[std::size_t(a)].NomAsg = 0;
        // Sized once the teacher and the group exist, because both vectors are indexed by their
        // numbers.
        HorasProf.assign(std::size_t(NProfes), 0);
        PonderacionGrupo.assign(std::size_t(NGrupos), 1);
    }

    // A piece of the fixture's class line. With medias left unset it covers two half-hours, so one
    // placed at slot(2, 4) also takes slot(2, 5).
    Pieza pieza(int nomAsg = 0) const
    {
        return {.asig = a, .nomAsg = nomAsg, .grupo = g, .prof = t, .aula = r};
    }

    // Indexes into Grupos, Profes, Aulas and Asigs, in that order, filled by SetUp.
    int g = 0, t = 0, r = 0, a = 0;
};

TEST_F(PruebasColocacion, CellsOfTheTeacherAndTheClassLineByLevelAndSearch)
{
    struct Caso
    {
        char celda;
        bool deLaLinea; // the cell is the class line's, else the teacher's
        int respetar, avanzada, nivel, esperado;
    };
    // With prohibitions respected in the simple search, 'p' refuses at level 1 only and 'x' at
    // level 0 too. Either one passes once respetar is 0, and 'x' also passes in the advanced
    // search at level 1. 'z' refuses under each combination listed. 'o' gives 2 in the simple
    // search with respetar 1, and 1 otherwise.
    const Caso casos[] = {
        {'p', false, 1, 0, 1, 0}, {'p', false, 1, 0, 0, 1}, {'p', false, 0, 0, 1, 1},
        {'x', false, 1, 0, 0, 0}, {'x', false, 0, 0, 1, 1}, {'x', false, 1, 1, 1, 1},
        {'z', false, 1, 0, 0, 0}, {'z', false, 1, 0, 1, 0}, {'z', false, 0, 0, 0, 0},
        {'z', false, 1, 1, 0, 0}, {'o', false, 1, 0, 1, 2}, {'o', false, 1, 1, 1, 1},
        {'o', false, 0, 0, 1, 1}, {'p', true, 1, 0, 1, 0},  {'z', true, 1, 1, 0, 0},
        {'.', false, 1, 0, 1, 1},
    };
    const int s = sesion(pieza());
    // Marking the second cell, not the start, shows that the check looks at the whole length of
    // the piece.
    const int celda = slot(2, 5); // the second cell of the piece at hour 2
    for (const Caso &c : casos) {
        char *cuad = c.deLaLinea ? Asigs[std::size_t(a)].Cuad : Profes[std::size_t(t)].Cuad;
        cuad[celda] = c.celda;
        // Run again for each case because the grid has just changed; the case's settings are put
        // into the run afterwards.
        preparar();
        run.ajustes.RespetarProhibiciones = std::uint8_t(c.respetar);
        run.ajustes.GenAvanzada = c.avanzada;
        EXPECT_EQ(CumplePreferencias(run, Sesiones[std::size_t(s)], slot(2, 4), c.nivel), c.esperado)
            << c.celda << (c.deLaLinea ? " line" : " teacher") << " respetar " << c.respetar << " avanzada "
            << c.avanzada << " nivel " << c.nivel;
        // Marks alone decide here: the search may refuse the slot on them
        // before judging it.
        EXPECT_EQ(MarcasImpidenPreferencias(run, Sesiones[std::size_t(s)], slot(2, 4), c.nivel), c.esperado == 0)
            << c.celda << (c.deLaLinea ? " line" : " teacher");
        // The cell before the piece never counts.
        EXPECT_EQ(CumplePreferencias(run, Sesiones[std::size_t(s)], slot(2, 6), c.nivel), 1);
        // Clears the mark so that the next case, which may use the other grid, is judged on its
        // own mark alone.
        cuad[celda] = '.';
    }
}

// A teacher or room the run chooses may change: their marks refuse the
// slot when judged, never beforehand.
TEST_F(PruebasColocacion, MarksOfAChosenTeacherOrRoomRefuseOnlyWhenJudged)
{
    Profes[std::size_t(t)].Cuad[slot(2, 4)] = 'z';
    Aulas[std::size_t(r)].Cuad[slot(3, 4)] = 'z';
    Pieza elegidos = pieza();
    // The piece itself leaves teacher and room open; the ones picked by the run go into
    // ProfElegido and AulaElegida below.
    elegidos.prof = Indeterminado;
    elegidos.aula = Indeterminado;
    const int s = sesion(elegidos);
    Sesiones[std::size_t(s)].ProfElegido = t;
    Sesiones[std::size_t(s)].AulaElegida = r;
    // The control: the same piece with teacher and room fixed, whose marks can therefore refuse
    // the slot beforehand.
    const int fijos = sesion(pieza());
    preparar();
    // The first slot meets the teacher's mark and the second the room's, so each grid is tried
    // separately.
    for (const int x : {slot(2, 4), slot(3, 4)}) {
        EXPECT_EQ(CumplePreferencias(run, Sesiones[std::size_t(s)], x, 0), 0) << x;
        EXPECT_FALSE(MarcasImpidenPreferencias(run, Sesiones[std::size_t(s)], x, 0)) << x;
        EXPECT_TRUE(MarcasImpidenPreferencias(run, Sesiones[std::size_t(fijos)], x, 0)) << x;
    }
}

// What the run keeps of the marks answers as the marks themselves do, at
// every start of the week, for each limit the settings and level give.
TEST_F(PruebasColocacion, KeptStartsRuledOutByMarksAnswerAsTheMarks)
{
    // The marks are spread over the grids of the line, group, teacher and room on different days,
    // so leaving out any one grid shows up as a mismatch. They include the first and the last
    // half-hour of a day.
    Asigs[std::size_t(a)].Cuad[slot(0, 3)] = 'x';
    Grupos[std::size_t(g)].Cuad[slot(1, 11)] = 'p';
    Profes[std::size_t(t)].Cuad[slot(2, 0)] = 'o';
    Profes[std::size_t(t)].Cuad[slot(2, 6)] = 'z';
    Aulas[std::size_t(r)].Cuad[slot(3, 5)] = 'p';
    Aulas[std::size_t(r)].Cuad[slot(4, 10)] = 'x';
    Pieza larga = pieza();
    // Three half-hours, so a mark rules out three starts: the teacher's 'z' at half-hour 6 is met
    // from starts 4, 5 and 6.
    larga.medias = 3;
    Pieza segunda = pieza();
    segunda.pieza = 1;
    segunda.unidades = 2;
    Pieza elegidos = pieza();
    elegidos.prof = Indeterminado;
    elegidos.aula = Indeterminado;
    const int piezas[] = {sesion(pieza()), sesion(larga), sesion(segunda), sesion(elegidos)};
    Sesiones[std::size_t(piezas[3])].ProfElegido = t;
    Sesiones[std::size_t(piezas[3])].AulaElegida = r;
    preparar();
    // The settings change without a new preparar, so what was kept under one limit must not answer
    // for another. The combination 1, 0, 1 comes back after others to catch an answer left over
    // from them.
    for (const auto &[respetar, avanzada, nivel] :
         {std::tuple{1, 0, 1}, {1, 0, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 0}}) {
        run.ajustes.RespetarProhibiciones = std::uint8_t(respetar);
        run.ajustes.GenAvanzada = avanzada;
        // Starts run from -1 up to and including MaxSlots, so the two functions must agree at both
        // ends as well.
        for (const int s : piezas)
            for (int x = -1; x <= MaxSlots; ++x)
                ASSERT_EQ(MarcasImpidenPreferenciasGuardadas(run, s, x, nivel),
                          MarcasImpidenPreferencias(run, Sesiones[std::size_t(s)], x, nivel))
                    << "piece " << s << " start " << x << " respetar " << respetar << " avanzada " << avanzada
                    << " nivel " << nivel;
    }
}

// A condition in Pref acts like a 'p' cell: it refuses at level 1 and lets the piece pass at level
// 0. The same hour on Tuesday is untouched.
TEST_F(PruebasColocacion, ConditionsOfTheTeacherCountFromTheirKind)
{
    // Monday's half-hours 6 and 7 not preferred, written into the grid.
    std::memcpy(Profes[std::size_t(t)].Pref, "Ap68", 4);
    const int s = sesion(pieza());
    preparar();
    EXPECT_EQ(CumplePreferencias(run, Sesiones[std::size_t(s)], slot(0, 6), 1), 0);
    EXPECT_EQ(CumplePreferencias(run, Sesiones[std::size_t(s)], slot(0, 6), 0), 1);
    EXPECT_EQ(CumplePreferencias(run, Sesiones[std::size_t(s)], slot(1, 6), 1), 1);
}

TEST_F(PruebasColocacion, WeightOfHeavyAndLightSubjectsByPosition)
{
    PonderacionGrupo[std::size_t(g)] = 3; // T = 3 x 12 / 5 = 7
    struct Caso
    {
        char regla;
        int pond, posicion, esperado;
    };
    // Rule 'P' wants heavy subjects early and light ones late: with T = 7, weight 4 passes at 7
    // and fails at 8, while weight 2 fails at 6 and passes at 8. Rule 'F' is the reverse, with
    // weight 4 failing at 4 and weight 2 failing at 8. Weight 3 is neither heavy nor light and
    // passes, as does any weight under an unknown rule.
    const Caso casos[] = {
        {'P', 4, 8, 0}, {'P', 4, 6, 1}, {'P', 4, 7, 1},  {'P', 2, 6, 0}, {'P', 2, 8, 1},
        {'P', 3, 0, 1}, {'P', 3, 10, 1}, {'F', 4, 4, 0}, {'F', 4, 6, 1}, {'F', 2, 4, 1}, {'F', 2, 5, 1},
        {'F', 2, 8, 0}, {'F', 3, 0, 1},  {'?', 4, 10, 1}, {'?', 2, 0, 1},
    };
    for (const Caso &c : casos) {
        const int m = materia("X");
        NomAsgs[std::size_t(m)].POND = std::uint8_t(c.pond);
        const int s = sesion(pieza(m));
        preparar();
        run.ajustes.AsigPonderacionAlta = c.regla;
        EXPECT_EQ(CumplePonderacion(run, Sesiones[std::size_t(s)], slot(1, c.posicion), 1), c.esperado)
            << c.regla << " pond " << c.pond << " at " << c.posicion;
        // Level 0 turns the check off, whatever the rule and the position.
        EXPECT_EQ(CumplePonderacion(run, Sesiones[std::size_t(s)], slot(1, c.posicion), 0), 1);
    }
}

TEST_F(PruebasColocacion, AlternatingWeightsRefuseTwoHeavyOrTwoLightSideBySide)
{
    PonderacionGrupo[std::size_t(g)] = 3;
    const int pesada = materia("FIS");
    const int ligera = materia("MUS");
    NomAsgs[std::size_t(pesada)].POND = 5;
    NomAsgs[std::size_t(ligera)].POND = 1;
    // The heavy class fills half-hours 2 and 3 and the light one 6 and 7, which leaves free slots
    // on either side of both.
    colocada(pieza(pesada), slot(0, 2));
    colocada(pieza(ligera), slot(0, 6));
    const int otraPesada = sesion(pieza(pesada));
    const int otraLigera = sesion(pieza(ligera));
    preparar();
    run.ajustes.AsigPonderacionAlta = 'A';
    const Sesion &p = Sesiones[std::size_t(otraPesada)];
    const Sesion &l = Sesiones[std::size_t(otraLigera)];
    EXPECT_EQ(CumplePonderacion(run, p, slot(0, 4), 1), 0); // right after the heavy one
    EXPECT_EQ(CumplePonderacion(run, l, slot(0, 8), 1), 0); // right after the light one
    // Unlike weights may touch: a heavy piece at 8 follows the light class, and a light one at 0
    // ends just before the heavy class.
    EXPECT_EQ(CumplePonderacion(run, p, slot(0, 8), 1), 1);
    EXPECT_EQ(CumplePonderacion(run, l, slot(0, 0), 1), 1);
}

TEST_F(PruebasColocacion, GroupDayTooHeavyFails)
{
    PonderacionGrupo[std::size_t(g)] = 1;
    // Only hours 0 and 1 permitted on Tuesday: 4 cells counted twice give 8.
    std::memset(Grupos[std::size_t(g)].Cuad + slot(1, 4), 'x', 8);
    const int m = materia("EF");
    NomAsgs[std::size_t(m)].POND = 4;
    const int s = sesion(pieza(m));
    preparar();
    EXPECT_EQ(CumplePonderacion(run, Sesiones[std::size_t(s)], slot(1, 0), 1), 1); // 8 >= 4 x 2
    // Changed after preparar and still felt by the next call, so the check reads the subject's
    // weight directly from NomAsgs.
    NomAsgs[std::size_t(m)].POND = 5;
    EXPECT_EQ(CumplePonderacion(run, Sesiones[std::size_t(s)], slot(1, 0), 1), 0); // 8 < 5 x 2
}

class HorasProfesor : public PruebasColocacion
{
protected:
    // Fills half-hours 0 to 7 of Monday, so slot(0, 8) is the next free start and a piece there
    // makes the fifth hour.
    void cuatroHorasElLunes()
    {
        for (int h = 0; h < 4; ++h)
            colocada(pieza(), slot(0, 2 * h));
    }
};

TEST_F(HorasProfesor, DailyMaximumBetweenOneAndNoLimit)
{
    cuatroHorasElLunes();
    const int quinta = sesion(pieza());
    Pieza segunda = pieza();
    segunda.pieza = 1;
    segunda.unidades = 2;
    const int segundaPieza = sesion(segunda);
    // Each row gives the maximum, then the answers for a fifth hour on Monday, an hour on Tuesday
    // and the week as placed. With 3 the week already fails, since Monday holds 4, yet Tuesday is
    // still accepted because only the day of the slot is judged. A maximum of 0 means no limit.
    for (const auto &[maximo, lunes, martes, semana] :
         {std::tuple{4, 0, 1, 1}, {3, 0, 1, 0}, {0, 1, 1, 1}, {5, 1, 1, 1}}) {
        Profes[std::size_t(t)].MAXHDIA = maximo;
        preparar();
        EXPECT_EQ(CumpleHorasProfesor(run, -1, &Sesiones[std::size_t(quinta)], slot(0, 8), 1), lunes) << maximo;
        EXPECT_EQ(CumpleHorasProfesor(run, -1, &Sesiones[std::size_t(quinta)], slot(1, 8), 1), martes) << maximo;
        // The second piece of a class passes even where a first piece is refused, so it is not
        // counted against the maximum.
        EXPECT_EQ(CumpleHorasProfesor(run, -1, &Sesiones[std::size_t(segundaPieza)], slot(0, 8), 1), 1);
        EXPECT_EQ(CumpleHorasProfesor(run, -1, &Sesiones[std::size_t(quinta)], slot(0, 8), 0), 1);
        // With a teacher and no piece, the function judges the classes already placed instead of a
        // candidate.
        EXPECT_EQ(CumpleHorasProfesor(run, t, nullptr, -1, 1), semana) << maximo;
    }
    // A fifth placed on Monday: the week breaks a maximum of 4, never "none".
    colocada(pieza(), slot(0, 8));
    Profes[std::size_t(t)].MAXHDIA = 4;
    preparar();
    EXPECT_EQ(CumpleHorasProfesor(run, t, nullptr, -1, 1), 0);
    Profes[std::size_t(t)].MAXHDIA = 0;
    preparar();
    EXPECT_EQ(CumpleHorasProfesor(run, t, nullptr, -1, 1), 1);
}

TEST_F(HorasProfesor, DaysLeftMustReachTheDailyMinimum)
{
    Profes[std::size_t(t)].MINHDIA = 2; // 4 half-hours a working day
    colocada(pieza(), slot(0, 0));
    colocada(pieza(), slot(0, 2));
    const int s = sesion(pieza());
    struct Caso
    {
        int horas;        // class time of the week, half-hours
        int diasCerrados; // days the teacher's pattern forbids
        int esperado;
    };
    // Monday would hold 6: 4 days left for what remains of the week.
    for (const Caso &c : {Caso{20, 0, 0}, {30, 0, 1}, {20, 2, 1}, {19, 0, 1}}) {
        // Wipes the days closed by the case before.
        std::memset(Profes[std::size_t(t)].Cuad, '.', TamCuad);
        // Closes days from the end of the week: with 2, Thursday and Friday.
        for (int d = 5 - c.diasCerrados; d < 5; ++d)
            std::memset(Profes[std::size_t(t)].Cuad + slot(d, 0), 'x', 12);
        preparar();
        // Set after preparar so that the figure of the case is the one the check reads.
        run.CacheHorasProf[std::size_t(t)] = c.horas;
        EXPECT_EQ(CumpleHorasProfesor(run, -1, &Sesiones[std::size_t(s)], slot(0, 4), 1), c.esperado)
            << c.horas << " " << c.diasCerrados;
        // A day that stays within the minimum always passes.
        EXPECT_EQ(CumpleHorasProfesor(run, -1, &Sesiones[std::size_t(s)], slot(1, 4), 1), 1);
    }
}

TEST_F(PruebasColocacion, ContiguityKeepsTheTeachersDayTogether)
{
    Cortes[0] = 3; // stretches of hours 0-2 and 3-5
    // Set once, before the first preparar, and it holds through the later ones.
    run.ajustes.ContiguidadInicial = 2;
    colocada(pieza(), slot(0, 0));
    colocada(pieza(), slot(0, 2));
    const int s = sesion(pieza());
    struct Caso
    {
        int horas, dia, hora, nivel, esperado;
    };
    const Caso casos[] = {
        {40, 0, 2, 1, 1}, // beside the others
        {40, 0, 4, 1, 0}, // alone in the afternoon stretch of a day with classes
        {40, 1, 4, 1, 1}, // a day without classes
        {40, 0, 4, 0, 1}, // level 0 passes
        {6, 0, 2, 1, 1},  // little time left: no new gap is fine at level 1
        {6, 0, 2, 2, 1},
    };
    for (const Caso &c : casos) {
        HorasProf[std::size_t(t)] = c.horas;
        preparar();
        EXPECT_EQ(CumpleContiguidad(run, Sesiones[std::size_t(s)], slot(c.dia, 2 * c.hora), c.nivel), c.esperado)
            << c.horas << " day " << c.dia << " hour " << c.hora << " level " << c.nivel;
    }
    // Without the cut a gap counts against the time left.
    Cortes[0] = 0;
    // Now the day is one stretch, and a piece at hour 4 leaves hours 2 and 3 empty after the
    // classes at 0 and 1. With 6 in HorasProf that gap is refused at both levels; with 40 it is
    // accepted.
    for (const auto &[horas, nivel, esperado] : {std::tuple{6, 1, 0}, {6, 2, 0}, {40, 1, 1}}) {
        HorasProf[std::size_t(t)] = horas;
        preparar();
        EXPECT_EQ(CumpleContiguidad(run, Sesiones[std::size_t(s)], slot(0, 8), nivel), esperado) << horas;
    }
}

// The partner half-hour depends on the position: an odd start looks at the cell before it, an even
// start at the cell after it. So slot(0, 1) completes the hour begun at 0, and slot(3, 2) the one
// whose second half is taken at 3.
TEST_F(PruebasColocacion, AnOddHalfHourPieceCompletesAnHourOfItsGroup)
{
    MediasHoras = 1;
    run.ajustes.ContiguidadInicial = 2;
    Pieza media = pieza();
    media.medias = 1;
    colocada(media, slot(0, 0));
    colocada(media, slot(3, 3));
    const int s = sesion(media);
    preparar();
    const Sesion &p = Sesiones[std::size_t(s)];
    EXPECT_EQ(CumpleContiguidad(run, p, slot(0, 1), 1), 1); // right after a class of the group
    EXPECT_EQ(CumpleContiguidad(run, p, slot(3, 2), 1), 1); // right before one
    EXPECT_EQ(CumpleContiguidad(run, p, slot(2, 1), 1), 0); // nothing before
    EXPECT_EQ(CumpleContiguidad(run, p, slot(2, 2), 1), 0); // nothing after
    // Half-hour 4 touches the class at 3 but opens the next hour, cells 4 and 5, so it completes
    // nothing.
    EXPECT_EQ(CumpleContiguidad(run, p, slot(3, 4), 1), 0); // whole hour before the class
    // MediasHoras is global, so it is put back for the tests that follow.
    MediasHoras = 0;
}

} // namespace
