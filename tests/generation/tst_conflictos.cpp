#include "EscuelaGeneracion.h"

#include "generation/Conflictos.h"
#include "generation/Incidencias.h"

#include "support/FileSizeLimit.h"

#include "database/Catalogo.h"

#include "core/Anillos.h"
#include "core/Apila.h"
#include "core/Medidas.h"

#include "platform/Mensaje.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <tuple>

namespace {

class ConflictosTest : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        g = grupo("1A");
        otroGrupo = grupo("1B");
        t = prof("ANA");
        otroProf = prof("LUIS");
        r = aula("A1");
        a = linea({.asig = "MAT", .grup = "1A", .prof = "ANA", .aula = "A1"});
        lista.fill(-1);
    }

    Pieza pieza(int medias = 2) const
    {
        return {.asig = a, .nomAsg = 0, .grupo = g, .prof = t, .aula = r, .medias = medias};
    }

    int juzgar(int s, int slot)
    {
        lista.fill(-1);
        preparar();
        return ConflictosColocacion(run, s, slot, lista, 1);
    }

    std::vector<int> listados() const
    {
        std::vector<int> v;
        for (const std::int32_t e : lista)
            if (e >= 0)
                v.push_back(e);
        return v;
    }

    int g = 0, otroGrupo = 0, t = 0, otroProf = 0, r = 0, a = 0;
    std::array<std::int32_t, MaxMover> lista{};
};

TEST_F(ConflictosTest, APieceMustEndWithinItsDay)
{
    MediasHoras = 1;
    const int s = sesion(pieza(2));
    EXPECT_EQ(juzgar(s, slot(0, 10)), 0); // ends exactly at the end of the day
    EXPECT_EQ(juzgar(s, slot(0, 11)), ConflictoDiaOCorte);
    EXPECT_EQ(juzgar(s, slot(4, 10)), 0);
    MediasHoras = 0;
}

TEST_F(ConflictosTest, APieceMayNotStraddleACutUnlessLongerThanEveryStretch)
{
    Cortes[0] = 3; // positions 6 and 10
    Cortes[1] = 5;
    Pieza dos = pieza(2);
    dos.unidades = 2;
    Pieza cuatro = pieza(2);
    cuatro.unidades = 4;
    const int s2 = sesion(dos);
    const int s4 = sesion(cuatro);
    EXPECT_EQ(juzgar(s2, slot(1, 4)), ConflictoDiaOCorte);
    EXPECT_EQ(juzgar(s2, slot(1, 6)), 0);
    EXPECT_EQ(juzgar(s4, slot(1, 4)), 0);
    EXPECT_EQ(juzgar(s4, slot(1, 6)), ConflictoDiaOCorte); // runs past the day
}

TEST_F(ConflictosTest, AFullRoomGivesUpItsSmallestMovableRing)
{
    std::memset(Aulas[std::size_t(r)].Cuad, '2', TamCuad);
    const int otraLinea = linea({.asig = "MAT", .grup = "1B", .prof = "LUIS", .aula = "A1"});
    const int fijo = colocada({.asig = otraLinea, .grupo = otroGrupo, .prof = otroProf, .aula = r}, slot(2, 0));
    // A ring of three pieces, each with its own group and teacher.
    const int g3 = grupo("1C"), t3 = prof("EVA");
    const int tres = colocada({.asig = otraLinea, .grupo = g3, .prof = t3, .aula = r}, slot(2, 0));
    const int p2 = sesion({.asig = otraLinea, .grupo = grupo("1D"), .prof = prof("JUAN")});
    const int p3 = sesion({.asig = otraLinea, .grupo = grupo("1E"), .prof = prof("ROSA")});
    Sesiones[std::size_t(tres)].Siguiente = p3;
    Sesiones[std::size_t(p3)].Siguiente = p2;
    Sesiones[std::size_t(p2)].Siguiente = tres;
    Sesiones[std::size_t(fijo)].Flags = FlagFijada;
    const int s = sesion(pieza());
    EXPECT_EQ(juzgar(s, slot(2, 0)), 1);
    EXPECT_EQ(listados(), (std::vector{PrimeraPiezaAnillo(tres)}));
    Sesiones[std::size_t(tres)].Flags = FlagMovida; // moved in this attempt
    EXPECT_EQ(juzgar(s, slot(2, 0)), ConflictoFijada);
    EXPECT_EQ(juzgar(s, slot(2, 2)), 0);
}

TEST_F(ConflictosTest, OneSessionOfASubjectADayForAGroup)
{
    for (const auto &[nuevo, puesto, listado] :
         {std::tuple{' ', ' ', true}, {'B', ' ', false}, {'G', 'G', false}, {'G', ' ', true}, {' ', 'G', true}}) {
        UltimaSesion = -1;
        VaciarOcupaciones();
        Pieza antes = pieza();
        antes.tipo = puesto;
        antes.prof = otroProf;
        antes.aula = Ninguno;
        const int colocadaAntes = colocada(antes, slot(3, 8));
        Pieza otra = pieza();
        otra.tipo = nuevo;
        const int s = sesion(otra);
        EXPECT_EQ(juzgar(s, slot(3, 0)), listado ? 1 : 0) << nuevo << puesto;
        if (listado) {
            EXPECT_EQ(listados(), (std::vector{colocadaAntes}));
        }
    }
}

TEST_F(ConflictosTest, TheTeachersDailyMaximumFreesWhatMayMove)
{
    Profes[std::size_t(t)].MAXHDIA = 2;
    const int otraLinea = linea({.asig = "LEN", .grup = "1B", .prof = "ANA"});
    const int m1 = colocada({.asig = otraLinea, .nomAsg = 0, .grupo = otroGrupo, .prof = t}, slot(1, 0));
    const int m2 = colocada({.asig = otraLinea, .nomAsg = 0, .grupo = otroGrupo, .prof = t}, slot(1, 2));
    Pieza sinAula = pieza();
    sinAula.aula = Ninguno;
    const int s = sesion(sinAula);
    EXPECT_EQ(juzgar(s, slot(1, 6)), 2);
    EXPECT_EQ(listados(), (std::vector{m1, m2}));
    Sesiones[std::size_t(m1)].Flags = Sesiones[std::size_t(m2)].Flags = FlagFijada;
    EXPECT_EQ(juzgar(s, slot(1, 6)), ConflictoMaximoDiario);
    // No maximum: nothing to free.
    Profes[std::size_t(t)].MAXHDIA = 0;
    EXPECT_EQ(juzgar(s, slot(1, 6)), 0);
}

// The scans of the teacher's day meet a ring at each of its cells. A ring
// already in the list's first ten entries is not listed again; one that went
// in past them is listed again at each meeting while there is room.
TEST_F(ConflictosTest, ARingMetAtSeveralCellsIsListedAsOftenAsRepeatsAreMissed)
{
    const int otraLinea = linea({.asig = "LEN", .grup = "1B", .prof = "ANA"});
    std::vector<int> ya;
    for (int i = 0; i < MaxMover; ++i)
        ya.push_back(sesion({.asig = otraLinea, .grupo = otroGrupo, .prof = otroProf}));
    // Four half-hours of the teacher: over the daily maximum of two hours
    // with one more hour that day, and in the way of a two-hour piece
    // starting with it.
    const int larga = colocada({.asig = otraLinea, .grupo = otroGrupo, .prof = t, .medias = 4}, slot(1, 4));
    Pieza hora = pieza();
    hora.aula = Ninguno;
    const int unaHora = sesion(hora);
    hora.medias = 4;
    const int dosHoras = sesion(hora);

    struct Caso
    {
        int maximo;      // the teacher's most hours a day
        int pieza;       // judged at slot(1, 4) or, over the maximum, slot(1, 8)
        int antes;       // entries already in the list
        int vecesLarga;  // times the teacher's long class is then listed
    };
    const Caso casos[] = {
        {2, unaHora, 0, 1},   // freed for the maximum, met at four cells
        {2, unaHora, 9, 1},   // goes in as the tenth entry
        {2, unaHora, 10, 4},  // as the eleventh: once for each cell
        {2, unaHora, 17, 3},  // until the list is full
        {0, dosHoras, 0, 1},  // in the way of the piece, met at several of its cells
        {0, dosHoras, 10, 3},
        {0, dosHoras, 19, 1},
    };
    for (const Caso &c : casos) {
        Profes[std::size_t(t)].MAXHDIA = c.maximo;
        lista.fill(-1);
        std::copy_n(ya.begin(), c.antes, lista.begin());
        preparar();
        const int x = c.maximo > 0 ? slot(1, 8) : slot(1, 4);
        std::vector<int> esperados(ya.begin(), ya.begin() + c.antes);
        esperados.insert(esperados.end(), std::size_t(c.vecesLarga), larga);
        EXPECT_EQ(ConflictosColocacion(run, c.pieza, x, lista, 1), int(esperados.size())) << c.antes;
        EXPECT_EQ(listados(), esperados) << c.maximo << ' ' << c.antes;
    }
}

// The daily maximum counts the teacher's classes of the day, not the cells
// of pieces of type G.
TEST_F(ConflictosTest, TheDailyMaximumCountsClassesNotPiecesOfTypeG)
{
    Profes[std::size_t(t)].MAXHDIA = 2;
    const int otraLinea = linea({.asig = "LEN", .grup = "1B", .prof = "ANA"});
    Pieza hora = pieza();
    hora.aula = Ninguno;
    const int s = sesion(hora);
    for (const auto &[tipo, liberada] : {std::pair{' ', true}, {'G', false}}) {
        UltimaSesion = s;
        VaciarOcupaciones();
        Pieza dosHoras{.asig = otraLinea, .nomAsg = 1, .grupo = otroGrupo, .prof = t, .medias = 4};
        dosHoras.tipo = tipo;
        const int otra = colocada(dosHoras, slot(1, 2));
        const std::vector<int> esperados = liberada ? std::vector{otra} : std::vector<int>{};
        EXPECT_EQ(juzgar(s, slot(1, 8)), int(esperados.size())) << tipo;
        EXPECT_EQ(listados(), esperados) << tipo;
    }
}

TEST_F(ConflictosTest, TheTeachersClassAtThatTimeMustMove)
{
    const int otraLinea = linea({.asig = "LEN", .grup = "1B", .prof = "ANA"});
    const int ocupa = colocada({.asig = otraLinea, .grupo = otroGrupo, .prof = t}, slot(0, 4));
    Pieza sinAula = pieza();
    sinAula.aula = Ninguno;
    const int s = sesion(sinAula);
    EXPECT_EQ(juzgar(s, slot(0, 4)), 1);
    EXPECT_EQ(listados(), (std::vector{ocupa}));
    EXPECT_EQ(juzgar(s, slot(0, 6)), 0);
}

// The search judges many candidates between two moves, and the day of a
// group or a teacher read for one judgement serves the next ones: every
// placement, removal and putting back in between must still show.
TEST_F(ConflictosTest, JudgementsBetweenMovesSeeEveryChangeOfTheDay)
{
    Profes[std::size_t(t)].MAXHDIA = 2;
    const int otraLinea = linea({.asig = "LEN", .grup = "1B", .prof = "ANA"});
    const int mismaMateria = sesion({.asig = otraLinea, .nomAsg = 0, .grupo = g, .prof = otroProf});
    const int delProf = sesion({.asig = otraLinea, .nomAsg = 1, .grupo = otroGrupo, .prof = t});
    const int otraDelProf = sesion({.asig = otraLinea, .nomAsg = 2, .grupo = otroGrupo, .prof = t});
    Pieza sinAula = pieza();
    sinAula.aula = Ninguno;
    const int s = sesion(sinAula);
    preparar();

    const auto poner = [](int anillo, int x) { ColocarAnillo(anillo, x); };
    const auto quitar = [](int anillo, int) { QuitarAnillo(anillo); };
    const auto devolver = [](int anillo, int x) {
        QuitarAnillo(anillo);
        ColocarAnillo(anillo, x);
    };
    struct Paso
    {
        void (*mover)(int, int);
        int anillo;
        int x;
        int resultado;
        std::vector<int> listados;
    };
    const Paso pasos[] = {
        {nullptr, -1, 0, 0, {}},
        // The teacher's class at that time, then the day's same subject.
        {poner, delProf, slot(1, 4), 1, {delProf}},
        {poner, mismaMateria, slot(1, 8), 2, {mismaMateria, delProf}},
        {quitar, mismaMateria, 0, 1, {delProf}},
        // Elsewhere in the day: only the daily maximum sees it.
        {quitar, delProf, 0, 0, {}},
        {poner, delProf, slot(1, 0), 0, {}},
        {poner, otraDelProf, slot(1, 2), 2, {delProf, otraDelProf}},
        // Taken out and put back where it was: the same day again.
        {devolver, otraDelProf, slot(1, 2), 2, {delProf, otraDelProf}},
        {quitar, otraDelProf, 0, 0, {}},
        {poner, otraDelProf, slot(1, 2), 2, {delProf, otraDelProf}},
        // Moved to another day between two judgements: nothing in the way.
        {devolver, otraDelProf, slot(2, 4), 0, {}},
    };
    for (const Paso &paso : pasos) {
        if (paso.mover)
            paso.mover(paso.anillo, paso.x);
        lista.fill(-1);
        EXPECT_EQ(ConflictosColocacion(run, s, slot(1, 4), lista, 1), paso.resultado) << paso.anillo << ' ' << paso.x;
        EXPECT_EQ(listados(), paso.listados) << paso.anillo << ' ' << paso.x;
    }
}

// The search tries the listed rings in list order, so the order is part of
// every decision: the day's same subject first, then cell by cell the group,
// the teacher's overlapping classes and the room.
TEST_F(ConflictosTest, TheRingsInTheWayAreListedInTheOrderTheyAreMet)
{
    const int g3 = grupo("1C"), t3 = prof("EVA"), t4 = prof("JUAN");
    const int otraLinea = linea({.asig = "LEN", .grup = "1B", .prof = "LUIS"});
    const auto en = [&](int grupoDe, int profDe, int aulaDe, int nomAsg, int x, int medias = 2) {
        return colocada({.asig = otraLinea, .nomAsg = nomAsg, .grupo = grupoDe, .prof = profDe, .aula = aulaDe,
                         .medias = medias},
                        x);
    };
    const int mismaMateria = en(g, otroProf, Ninguno, 0, slot(2, 8));
    const int grupoPrimera = en(g, t3, Ninguno, 1, slot(2, 0));
    // Teacher ANA: two hours from the first cell (met again at the second),
    // half an hour after the piece would end, and later that day.
    const int profLarga = en(otroGrupo, t, Ninguno, 2, slot(2, 0), 4);
    const int profTarde = en(otroGrupo, t, Ninguno, 5, slot(2, 5));
    en(otroGrupo, t, Ninguno, 6, slot(2, 8));
    const int aulaPrimera = en(g3, t4, r, 2, slot(2, 0));
    const int grupoSegunda = en(g, t3, Ninguno, 3, slot(2, 2));
    const int aulaSegunda = en(g3, t4, r, 4, slot(2, 2));
    // A class of ANA's on another day and one of the group's on another day
    // change nothing.
    en(otroGrupo, t, Ninguno, 0, slot(3, 0));
    en(g, t4, Ninguno, 0, slot(1, 0));

    const int s = sesion(pieza(4));
    EXPECT_EQ(juzgar(s, slot(2, 0)), 6);
    EXPECT_EQ(listados(), (std::vector{mismaMateria, grupoPrimera, profLarga, aulaPrimera, grupoSegunda, aulaSegunda}));

    // A fixed ring anywhere in the way makes the slot impossible.
    Sesiones[std::size_t(aulaSegunda)].Flags = FlagFijada;
    EXPECT_EQ(juzgar(s, slot(2, 0)), ConflictoFijada);
    Sesiones[std::size_t(aulaSegunda)].Flags = 0;

    // In half-hour steps every cell is met: the teacher's long class at the
    // cell it covers, the later one at the last cell.
    MediasHoras = 1;
    EXPECT_EQ(juzgar(s, slot(2, 2)), 5);
    EXPECT_EQ(listados(), (std::vector{mismaMateria, grupoSegunda, profLarga, aulaSegunda, profTarde}));
    MediasHoras = 0;
}

TEST_F(ConflictosTest, RingsAreEqualWhenEveryPieceOfTheFirstHasItsLineAndLengthInTheSecond)
{
    const int otraLinea = linea({.asig = "LEN", .grup = "1A", .prof = "ANA"});
    const auto ring = [&](std::initializer_list<std::pair<int, int>> piezas) {
        int primera = -1, anterior = -1;
        for (const auto &[asig, medias] : piezas) {
            Pieza d = pieza(medias);
            d.asig = asig;
            const int s = sesion(d);
            if (primera < 0)
                primera = s;
            else
                Sesiones[std::size_t(anterior)].Siguiente = s;
            Sesiones[std::size_t(s)].Siguiente = primera;
            anterior = s;
        }
        return primera;
    };
    const int mat = ring({{a, 2}});
    const int matDoble = ring({{a, 4}});
    const int len = ring({{otraLinea, 2}});
    const int matLen = ring({{a, 2}, {otraLinea, 2}});
    const int lenMat = ring({{otraLinea, 2}, {a, 2}});
    const int otraMat = ring({{a, 2}});
    for (const auto &[x, y, iguales] : {std::tuple{mat, otraMat, 1}, {mat, mat, 1}, {mat, matDoble, 0}, {mat, len, 0},
                                        {mat, matLen, 1}, {matLen, mat, 0}, {matLen, lenMat, 1}, {matLen + 1, mat, 0},
                                        {-1, mat, 0}, {mat, -1, 0}})
        EXPECT_EQ(AnillosEquivalentes(x, y), iguales) << x << ' ' << y;
}

// Judging passes over a ring whose marks lack a piece's pair, so the marks
// must hold every real piece's pairs whichever piece they are read from; a
// piece on no closed ring rules nothing out.
TEST_F(ConflictosTest, ARingsMarksHoldTheSubjectsAndLinesOfEachOfItsPieces)
{
    Pieza lengua = pieza(4);
    lengua.asig = linea({.asig = "LEN", .grup = "1B", .prof = "LUIS"});
    lengua.nomAsg = 3;
    lengua.grupo = otroGrupo;
    const int matematicas = sesion(pieza());
    const int len = sesion(lengua);
    Sesiones[std::size_t(matematicas)].Siguiente = len;
    Sesiones[std::size_t(len)].Siguiente = matematicas;
    const int suelta = sesion(pieza());
    Sesiones[std::size_t(suelta)].Siguiente = matematicas; // leads into the ring, lies on none
    const int sola = sesion(pieza());
    preparar();

    const auto marcada = [&](int desde, int q) {
        const Sesion &x = Sesiones[std::size_t(q)];
        return (run.cache.materiasAnillo(desde) & CacheGeneracion::bitMateria(x.NomAsg, x.Grupo)) != 0
            && (run.cache.lineasAnillo(desde) & CacheGeneracion::bitLinea(x.Asig, x.Duracion)) != 0;
    };
    for (const int desde : {matematicas, len})
        for (const int q : {matematicas, len})
            EXPECT_TRUE(marcada(desde, q)) << desde << ' ' << q;
    EXPECT_TRUE(marcada(sola, sola));
    EXPECT_NE(run.cache.materiasAnillo(sola), run.cache.materiasAnillo(matematicas));
    for (const int nada : {suelta, UltimaSesion + 1, -1}) {
        EXPECT_EQ(run.cache.materiasAnillo(nada), ~std::uint64_t(0)) << nada;
        EXPECT_EQ(run.cache.lineasAnillo(nada), ~std::uint64_t(0)) << nada;
    }
}

TEST_F(ConflictosTest, AddingToTheListRefusesNegativesRepeatsAndOverflow)
{
    std::vector<int> anillos;
    for (int i = 0; i < 22; ++i)
        anillos.push_back(sesion(pieza()));
    // A ring of two pieces: either piece names it.
    const int doble = sesion(pieza());
    const int segunda = sesion(pieza());
    Sesiones[std::size_t(doble)].Siguiente = segunda;
    Sesiones[std::size_t(segunda)].Siguiente = doble;

    EXPECT_EQ(AnadirAMover(lista, -1), 0);
    EXPECT_EQ(AnadirAMover(lista, segunda), 1);
    EXPECT_EQ(lista[0], PrimeraPiezaAnillo(segunda));
    EXPECT_EQ(AnadirAMover(lista, doble), 0);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(AnadirAMover(lista, anillos[std::size_t(i)]), 1) << i;
    EXPECT_EQ(AnadirAMover(lista, anillos[19]), 0); // a 21st entry
    EXPECT_EQ(std::ranges::count(lista, -1), 0);
}

TEST_F(ConflictosTest, RepeatsPastTheTenthEntryAreAddedAgain)
{
    std::vector<int> anillos;
    for (int i = 0; i < 12; ++i)
        anillos.push_back(sesion(pieza()));
    for (int i = 0; i < 11; ++i)
        ASSERT_EQ(AnadirAMover(lista, anillos[std::size_t(i)]), 1);
    EXPECT_EQ(AnadirAMover(lista, anillos[0]), 0);
    EXPECT_EQ(AnadirAMover(lista, anillos[10]), 1); // the eleventh entry is not looked at
}

TEST_F(ConflictosTest, AReassignmentToARoomNoLongerInUseIsJudgedPlacedAndRemovedOnOneGrid)
{
    const int vieja = aula("A9");
    Pieza p = pieza();
    const int s = sesion(p);
    Sesiones[std::size_t(s)].AulaReasignada = vieja;
    Aulas[std::size_t(vieja)].ID = Ninguno; // deleted since
    const int otraLinea = linea({.asig = "LEN", .grup = "1B", .prof = "LUIS"});
    const int enA1 = colocada({.asig = otraLinea, .grupo = otroGrupo, .prof = otroProf, .aula = r}, slot(0, 0));
    EXPECT_EQ(juzgar(s, slot(0, 0)), 1); // its room is still A1
    EXPECT_EQ(listados(), (std::vector{enA1}));
    QuitarAnillo(enA1);
    ColocarAnillo(s, slot(0, 0));
    EXPECT_EQ(OcupacionAulas[std::size_t(r)].celda(0, slot(0, 0)), s);
    EXPECT_EQ(OcupacionAulas[std::size_t(vieja)].celda(0, slot(0, 0)), -1);
    QuitarAnillo(s);
    EXPECT_EQ(OcupacionAulas[std::size_t(r)].celda(0, slot(0, 0)), -1);
}

// A connection block whose piece without teacher takes a room: the pieces
// of the block that have a teacher of their own keep none chosen (they
// would otherwise seem to bring two teachers into one room, and a rebuild
// of the document takes such a block out).
TEST_F(ConflictosTest, ARoomChosenForAPieceWithoutTeacherIsNotGivenToThePiecesWithATeacher)
{
    const int a2 = aula("A2"); // A1 is taken by a piece of the block
    const int laboratorio = linea({.asig = "LAB", .grup = "1B", .aula = "A*"});
    const int sinProf = sesion({.asig = laboratorio, .grupo = otroGrupo, .aula = Indeterminado});
    const int conProf = sesion({.asig = a, .grupo = g, .prof = t, .aula = Indeterminado});
    const int otroProfAula = sesion({.asig = a, .grupo = grupo("1C"), .prof = otroProf, .aula = r});
    Sesiones[std::size_t(otroProfAula)].Siguiente = conProf;
    Sesiones[std::size_t(conProf)].Siguiente = sinProf;
    Sesiones[std::size_t(sinProf)].Siguiente = otroProfAula;
    EXPECT_EQ(juzgar(sinProf, slot(1, 0)), 0);
    EXPECT_EQ(Sesiones[std::size_t(sinProf)].AulaElegida, a2);
    for (const int conTeacher : {conProf, otroProfAula})
        EXPECT_FALSE(IndiceValido(Sesiones[std::size_t(conTeacher)].AulaElegida)) << conTeacher;
}

class IncidenciasTest : public ConflictosTest
{
protected:
    void SetUp() override
    {
        ConflictosTest::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        host.incidencias().empezar();
    }

    // Rows of Inciden.dbf as (NASIG, TEXTO).
    std::vector<std::pair<int, QByteArray>> filas()
    {
        std::vector<std::pair<int, QByteArray>> v;
        dbase::Table tabla(QString::fromLatin1(AliasIncidencias), QString::fromLatin1(TablaIncidencias));
        tabla.open();
        for (tabla.first(); !tabla.eof(); tabla.next())
            v.emplace_back(int(tabla.fieldByName("NASIG").asDouble()), tabla.fieldByName("TEXTO").asBytes());
        return v;
    }

    int sinProfesor(int asig, int ncon = Ninguno)
    {
        const int s = sesion({.asig = asig, .grupo = g, .prof = Indeterminado});
        Sesiones[std::size_t(s)].NCON = std::int16_t(ncon);
        return s;
    }

    QTemporaryDir carpeta;
    dbase::Database base{QString::fromLatin1(AliasIncidencias), carpeta.path()};
};

TEST_F(IncidenciasTest, ATeacherToChooseWithNoneChosenWritesOneRowPerClassLine)
{
    EXPECT_FALSE(base.tableExists(QString::fromLatin1(TablaIncidencias)));
    const int estrella = linea({.asig = "MAT", .grup = "1A", .prof = "*"});
    const int s1 = sinProfesor(estrella);
    const int s2 = sinProfesor(estrella);
    for (const int s : {s1, s2})
        for (const int x : {slot(0, 0), slot(1, 4), slot(2, 2)})
            EXPECT_EQ(juzgar(s, x), ConflictoSinProfesor);
    const auto v = filas();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].first, estrella);
    char descripcion[TamDescripcionSesion];
    DescribirSesion(Sesiones[std::size_t(s1)], descripcion);
    EXPECT_EQ(v[0].second.trimmed(),
              ("Compruebe si el profesor de la asignatura "
               + QByteArray(descripcion, qsizetype(strnlen(descripcion, sizeof descripcion))) + " es correcto.")
                  .trimmed());
}

TEST_F(IncidenciasTest, AConnectionSaysItHasTooFewTeachers)
{
    const int estrella = linea({.asig = "MAT", .grup = "1A", .prof = "*", .ncon = 7});
    EXPECT_EQ(juzgar(sinProfesor(estrella, 7), slot(0, 0)), ConflictoSinProfesor);
    const auto v = filas();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_TRUE(v[0].second.trimmed().endsWith("conexi\xF3n 7.")) << v[0].second.constData();
}

TEST_F(IncidenciasTest, AFailedWriteKeepsTheSearchGoingAndIsToldOnceAfterwards)
{
    CrearIncidenciasSiFalta();
    const qint64 tamano = QFileInfo(base.filePath(QString::fromLatin1(TablaIncidencias))).size();
    const int estrella = linea({.asig = "MAT", .grup = "1A", .prof = "*"});
    const int otra = linea({.asig = "LEN", .grup = "1A", .prof = "*"});
    {
        FileSizeLimit lleno(tamano);
        EXPECT_EQ(juzgar(sinProfesor(estrella), slot(0, 0)), ConflictoSinProfesor);
        EXPECT_EQ(juzgar(sinProfesor(otra), slot(0, 0)), ConflictoSinProfesor);
    }
    EXPECT_FALSE(host.incidencias().error().isEmpty());
    ScriptedMessages mensajes;
    mensajes.answer(IDOK);
    host.incidencias().informarError();
    host.incidencias().informarError();
    EXPECT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
}

} // namespace
