/*
 * Checks how class lines are cut into pieces in the session table, and how the lines are ordered
 * by difficulty before that. A test fills the school's global tables through the fixture's
 * helpers, and the key assignment turns the texts into indexes and session lists. The stacking
 * tests write an order into Dificultades themselves and call Apila, which reads it, fills Sesiones
 * and leaves Dificultades empty. The ordering tests call Numerar instead, which works from the
 * same keys, weighs the lines and leaves Dificultades sorted for a later Apila. Since this state
 * is global, the fixtures set it up and release it around each test.
 */
#include "EscuelaPrueba.h"
#include "FalloMemoria.h"

#include "core/Apila.h"
#include "core/Medidas.h"
#include "core/Numerar.h"

#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

class ApilaTest : public EscuelaPrueba
{
protected:
    // The class lines of one school and the rings expected from them, in table order and written
    // as pieza() writes them.
    struct CasoAnillos
    {
        const char *nombre;
        std::vector<Linea> lineas;
        std::vector<std::string> anillos;
        bool mediasHoras = false;
    };

    // Groups, teachers and rooms are numbered from 0 in the order they are added, so 1B, LUIS and
    // A2 are index 1. The tests compare against these indexes.
    void SetUp() override
    {
        EscuelaPrueba::SetUp();
        grupo("1A");
        grupo("1B");
        prof("ANA");
        prof("LUIS");
        aula("A1");
        aula("A2");
        VaciarSolucion(true);
    }

    void TearDown() override
    {
        // Swapping with an empty temporary gives the memory back, which clear() would not. Records
        // can still be here when a test ends without a successful Apila.
        std::vector<DificultadAsig>().swap(Dificultades);
        EscuelaPrueba::TearDown();
    }

    // The key assignment, then the class lines in their own order.
    static int apilar()
    {
        EXPECT_EQ(asignar(), 1);
        // Line i stands at place i, so the expected rings follow the order in which the lines were
        // added and do not depend on any difficulty value.
        Dificultades.assign(std::size_t(NAsigs) + 5, DificultadAsig{});
        for (int i = 0; i < NAsigs; ++i)
            Dificultades[std::size_t(i)].Asig = i;
        return Apila();
    }

    // One piece: "line.piece/units x length", "s" when it has a serial;
    // "-" for a filler.
    static std::string pieza(const Sesion &s)
    {
        if (s.Asig == Ninguno)
            return "-";
        return std::to_string(s.Asig) + '.' + std::to_string(s.Pieza) + '/' + std::to_string(s.Unidades) + 'x'
            + std::to_string(s.Duracion) + (s.Serie != Ninguno ? "s" : "");
    }

    // The rings in table order, checking that each links its first piece to
    // its last and every other one to the one before it.
    static std::vector<std::string> anillos()
    {
        std::vector<std::string> lista;
        // A ring takes up neighbouring places, and its first piece gives the last one. A ring of
        // three starting at 4 has the links 6, 4 and 5, and the next ring starts at 7.
        for (int i = 0; i <= UltimaSesion;) {
            const int ultima = Sesiones[std::size_t(i)].Siguiente;
            EXPECT_GE(ultima, i);
            EXPECT_LE(ultima, UltimaSesion);
            // The expectations above only record a failure and go on. Without this exit a link
            // pointing backwards would repeat the loop for ever, and one past the end would read
            // pieces that are not in use.
            if (ultima < i || ultima > UltimaSesion)
                break;
            std::string anillo;
            for (int k = i; k <= ultima; ++k) {
                if (k > i) {
                    EXPECT_EQ(Sesiones[std::size_t(k)].Siguiente, k - 1) << "pieza " << k;
                }
                // Stacking only creates the pieces; none of them has a start time yet.
                EXPECT_EQ(Sesiones[std::size_t(k)].Inicio, -1);
                anillo += (k > i ? " " : "") + pieza(Sesiones[std::size_t(k)]);
            }
            lista.push_back(anillo);
            i = ultima + 1;
        }
        return lista;
    }
};

// With whole hours a piece is one hour, written as length 2 because lengths count half-hours. In
// half-hour mode a piece is one half-hour, so one and a half hours give three pieces of length 1.
TEST_F(ApilaTest, ClassLinesBecomeTheirRings)
{
    const std::vector<CasoAnillos> casos = {
        {"a 2-hour and a 1-hour session",
         {{.grup = "1A", .prof = "ANA", .sesi = "21"}},
         {"0.0/2x2s 0.1/2x2s", "0.0/1x2"}},
        {"one and a half hours in half-hour mode",
         {{.grup = "1A", .prof = "ANA", .sesi = "1\xBD"}},
         {"0.0/3x1s 0.1/3x1s 0.2/3x1s"},
         true},
        {"a separator is no session",
         {{.grup = "1A", .prof = "ANA", .sesi = "2.1"}},
         {"0.0/2x2s 0.1/2x2s", "0.0/1x2"}},
        {"connected sessions go into the connection's block",
         {{.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "11", .sesicon = "1", .ncon = 5},
          {.grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "11", .sesicon = "1", .ncon = 5}},
         {"0.0/1x2 1.0/1x2", "0.0/1x2", "1.0/1x2"}},
        {"a 2-hour connected session is one block of two columns",
         {{.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "21", .sesicon = "2", .ncon = 5},
          {.grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "2", .sesicon = "2", .ncon = 5}},
         {"0.0/2x2s 1.0/2x2s 0.1/2x2s 1.1/2x2s", "0.0/1x2"}},
        {"a bracket with a gap keeps a filler in its block",
         {{.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "11", .sesicon = "(1.1)", .ncon = 5}},
         {"0.0/3x2s - 0.2/3x2s"}},
        {"staggered connected sessions are one block",
         {{.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "12", .sesicon = "12", .ncon = 5},
          {.grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "2", .sesicon = "2", .ncon = 5}},
         {"0.0/1x2 1.0/2x2s 0.0/2x2s 1.1/2x2s 0.1/2x2s -"}},
        {"separated connected sessions are two blocks",
         {{.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "11", .sesicon = "1.1", .ncon = 5}},
         {"0.0/1x2", "0.0/1x2"}},
        {"a flexible connection stacks its levels in one block",
         {{.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "1", .sesicon = "1", .nconflex = 7, .nivel = 1},
          {.grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "1", .sesicon = "1", .nconflex = 7, .nivel = 2}},
         {"0.0/1x2 1.0/1x2"}},
    };
    for (const CasoAnillos &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The framework runs SetUp and TearDown once per test, so the loop calls them itself to
        // give each case an empty school. TearDown goes first because the framework has already
        // run SetUp.
        TearDown();
        SetUp();
        // Has to be set before apilar(), since it decides how many pieces an hour is cut into.
        MediasHoras = caso.mediasHoras;
        for (const Linea &l : caso.lineas)
            linea(l);
        ASSERT_EQ(apilar(), 1);
        EXPECT_EQ(anillos(), caso.anillos);
        EXPECT_EQ(SesionesCreadas, 1);
        // The order is used up by the stacking and its memory is released.
        EXPECT_TRUE(Dificultades.empty());
    }
}

// Line a gives pieces 0 and 1 for its 2-hour session and piece 2 for the 1-hour one. Line b gives
// the block at 3 and 4, so the last index is 4.
TEST_F(ApilaTest, PiecesCarryTheirLineAndPlaceInTheGrid)
{
    // Room index 1 is A2, the room of line a, so its pieces must show this building.
    Aulas[1].EDIFICIO[0] = 'B';
    const int a = linea({.grup = "1A", .prof = "ANA", .aula = "A2", .sesi = "21"});
    // Written into the line before the stacking, because the pieces take these values from it when
    // they are built.
    Asigs[std::size_t(a)].NALUM = 25;
    Asigs[std::size_t(a)].TIPO = 'B';
    const int b = linea({.grup = "1B", .prof = "LUIS", .aula = "A1", .sesi = "2", .sesicon = "2", .ncon = 5});
    ASSERT_EQ(apilar(), 1);
    ASSERT_EQ(UltimaSesion, 4);

    const Sesion &propia = Sesiones[1];
    EXPECT_EQ(propia.Asig, a);
    EXPECT_EQ(propia.Grupo, 0);
    EXPECT_EQ(propia.Prof, 0);
    EXPECT_EQ(propia.Aula, 1);
    EXPECT_EQ(propia.ProfElegido, Ninguno);
    EXPECT_EQ(propia.NALUM, 25);
    EXPECT_EQ(propia.TIPO, 'B');
    EXPECT_EQ(propia.Edificio, 'B');
    EXPECT_EQ(propia.NCON, Ninguno);
    EXPECT_EQ(propia.Columna, 1); // the line's second piece
    // Columna runs on through all the sessions of the line: 0 and 1 for the first, 2 for the
    // second. It does not start again with each session.
    EXPECT_EQ(Sesiones[2].Columna, 2);
    // After a fresh key assignment the numbering starts again from 0.
    EXPECT_EQ(Sesiones[0].Serie, 0);
    // Both pieces of a session share one serial.
    EXPECT_EQ(Sesiones[1].Serie, 0);

    // The second column of the connection's block. Fila and Columna are its place in that block,
    // and line b is the only row.
    const Sesion &conectada = Sesiones[4];
    EXPECT_EQ(conectada.Asig, b);
    EXPECT_EQ(conectada.NCON, 5);
    EXPECT_EQ(conectada.Fila, 0);
    EXPECT_EQ(conectada.Columna, 1);
    EXPECT_EQ(conectada.Pieza, 1);
}

// Both lines lead to connection 5, but its block already holds a piece of each. Two pieces in all,
// with last index 1, show that the second line adds nothing.
TEST_F(ApilaTest, AConnectionReachedAgainIsNotStackedTwice)
{
    linea({.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "1", .sesicon = "1", .ncon = 5});
    linea({.grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "1", .sesicon = "1", .ncon = 5});
    ASSERT_EQ(apilar(), 1);
    EXPECT_EQ(UltimaSesion, 1);
}

// An empty school is a success, not an error: the call returns 1 and the last index is -1, so
// loops up to UltimaSesion do not run.
TEST_F(ApilaTest, NoClassLinesLeaveNoPieces)
{
    ASSERT_EQ(apilar(), 1);
    EXPECT_EQ(UltimaSesion, -1);
    EXPECT_EQ(SesionesCreadas, 1);
}

// 126 pieces per line: fourteen sessions of nine hours. The school holds
// 19998 pieces before the last lines of each case.
TEST_F(ApilaTest, PiecesBeyondTheSessionTableStopBeforeAnyIsBuilt)
{
    struct Caso
    {
        const char *nombre;
        std::vector<Linea> ultimas;
        int resultado;
    };
    const std::vector<Caso> casos = {
        {"exactly the table", {{.grup = "1A", .sesi = "11"}}, 1},
        {"one piece more", {{.grup = "1A", .sesi = "111"}}, 0},
        // Their own lists are crossed out; the block of two rows is what
        // tips the table.
        {"a connection block one piece past the table",
         {{.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "11", .sesicon = "1", .ncon = 5},
          {.grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "1", .sesicon = "1", .ncon = 5}},
         0},
        {"a separator at the limit makes no piece", {{.grup = "1A", .sesi = "1.1"}}, 1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TearDown();
        SetUp();
        for (int i = 0; i < 158; ++i)
            linea({.grup = "1A", .sesi = "99999999999999"});
        linea({.grup = "1A", .sesi = "9999999999"}); // 90
        for (const Linea &l : caso.ultimas)
            linea(l);
        ScriptedMessages mensajes;
        // The answer has to be waiting before the call, because the message comes up while Apila
        // is running. No answer is queued for the cases that must stay silent.
        if (!caso.resultado)
            mensajes.answer(IDOK);

        ASSERT_EQ(apilar(), caso.resultado);
        if (caso.resultado) {
            EXPECT_EQ(UltimaSesion, MaxSesiones - 1);
        } else {
            ASSERT_EQ(mensajes.shown().size(), 1u);
            EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("MEMORIA INSUFICIENTE EN APILA"));
            // The size is checked before anything is written, so even the first place of the table
            // is still free.
            EXPECT_EQ(Sesiones[0].Asig, Ninguno);
        }
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join(u'\n').toStdString();
    }
}

// Adds to the stacking fixture what the tests of the ordering need: readers for Dificultades and
// the removal of the registered checks.
class NumerarTest : public ApilaTest
{
protected:
    void TearDown() override
    {
        // A test may register an object that lives only in its own body, so the pointer must not
        // stay behind for the next test.
        setComprobacionesPrevias(nullptr);
        ApilaTest::TearDown();
    }

    // The line numbers from first to last place, that is, in the order in which Apila will take
    // them.
    static std::vector<int> orden()
    {
        std::vector<int> o;
        for (int i = 0; i < NAsigs; ++i)
            o.push_back(Dificultades[std::size_t(i)].Asig);
        return o;
    }
    // Numerar moves the records when it sorts, so a line's value has to be searched for by its
    // number. The -1 for a missing line matches no expected value.
    static float valorDe(int asig)
    {
        for (int i = 0; i < NAsigs; ++i)
            if (Dificultades[std::size_t(i)].Asig == asig)
                return Dificultades[std::size_t(i)].Valor;
        return -1.0f;
    }
};

// 5 days of 6 hours: 60 permitted half-hours for a line without
// restrictions.
TEST_F(NumerarTest, ClassLinesAreOrderedByDifficulty)
{
    materia("LEN");
    int l = 0;
    // The weekly hours are a text of their own in the line, apart from the session list, so they
    // are written once the line exists.
    const auto nueva = [&](Linea d, const char *nhoras) {
        l = linea(d);
        poner(Asigs[std::size_t(l)].NHORAS, nhoras);
        return l;
    };
    const int a = nueva({.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "21"}, "3");
    const int b = nueva({.asig = "LEN", .grup = "1A", .prof = "*", .aula = "A1", .sesi = "11"}, "2");
    const int c = nueva({.grup = "1B", .prof = "ANA", .aula = "A1", .sesi = "2", .sesicon = "2", .ncon = 5}, "2");
    const int d = nueva({.asig = "LEN", .grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "2", .sesicon = "2", .ncon = 5},
                        "2");
    const int e = nueva({.grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "11"}, "2");
    // Four permitted half-hours for four of class: as tight as it gets.
    std::fill(std::begin(Asigs[std::size_t(e)].Cuad), std::end(Asigs[std::size_t(e)].Cuad), 'x');
    std::fill_n(Asigs[std::size_t(e)].Cuad, 4, '.');
    const int f = nueva({.grup = "1A", .prof = "LUIS", .aula = "A1", .sesi = "2", .sesicon = "(1.1)", .ncon = 6}, "2");
    poner(Asigs[std::size_t(f)].AULA[1], "A2");

    // Numerar assigns the keys itself here, and it does so only while they are marked as pending.
    ClavesPendientes = 1;
    ASSERT_EQ(Numerar(), 1);

    // base (F / E: 2F/E below one half) + connection lines + sessions
    // (n / 5 + 2 x longest x 5, x 10 x bracket entries) + teacher and room terms.
    EXPECT_FLOAT_EQ(valorDe(a), 2.0f * (6.0f / 60.0f) + (2.0f / 5.0f + 40.0f));
    // 0.13 + 20.4 + 0.5 = 21.03, the lowest of the six, so line b comes first. The 0.5 goes with
    // the teacher still to be chosen.
    EXPECT_FLOAT_EQ(valorDe(b), 2.0f * (4.0f / 60.0f) + (2.0f / 5.0f + 20.0f) + 0.5f);
    // Connection 5 has two lines, which adds 2. The longest session is 2 hours, or 4 half-hours,
    // and gives 2 x 4 x 5 = 40.
    EXPECT_FLOAT_EQ(valorDe(c), 2.0f * (4.0f / 60.0f) + 2.0f + (1.0f / 5.0f + 40.0f));
    EXPECT_FLOAT_EQ(valorDe(d), valorDe(c));
    EXPECT_FLOAT_EQ(valorDe(e), 20.0f + (2.0f / 5.0f + 20.0f));
    // The bracket multiplies the session term by 60, which takes this line to about 2413.6 and
    // puts it last. Its two rooms add the 0.5.
    EXPECT_FLOAT_EQ(valorDe(f), 2.0f * (4.0f / 60.0f) + 1.0f + (1.0f / 5.0f + 40.0f) * 60.0f + 0.5f);
    // c and d tie and keep their order.
    EXPECT_EQ(orden(), (std::vector<int>{b, e, a, c, d, f}));
    // Kept for the generation.
    EXPECT_EQ(HorasGrupo[1], 8);
    // The group weights must outlive the call, while the load table is only working memory and is
    // released.
    EXPECT_FALSE(PonderacionGrupo.empty());
    EXPECT_TRUE(CargaGrupo.empty());
    // Apila takes the lines in the order Numerar left, so the first piece belongs to the line with
    // the lowest value.
    ASSERT_EQ(Apila(), 1);
    EXPECT_EQ(Sesiones[0].Asig, b);
}

// Lines with a teacher "*" or alternative rooms belong to no teacher or
// room; connected lines share their connection's columns.
TEST_F(NumerarTest, EveryGroupTeacherAndRoomGetsItsClassTimeAndEveryGroupItsWeight)
{
    materia("LEN");
    aula("A3");
    linea({.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "11"});
    linea({.asig = "LEN", .grup = "1A", .prof = "*", .aula = "A2", .sesi = "11"});
    linea({.grup = "1B", .prof = "ANA", .aula = "A1", .sesi = "2", .sesicon = "1", .ncon = 5});
    linea({.asig = "LEN", .grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "2", .sesicon = "2", .ncon = 5});
    const int alternativas = linea({.grup = "1B", .prof = "LUIS", .aula = "A1", .sesi = "11"});
    poner(Asigs[std::size_t(alternativas)].AULA[1], "A2");

    ClavesPendientes = 1;
    ASSERT_EQ(Numerar(), 1);

    // Compares a table that Numerar fills in one go with HorasClase asked for each index in turn.
    // The two ways of counting must agree.
    const auto cadaUna = [](int tipo, const std::vector<std::int32_t> &horas) {
        std::vector<std::int32_t> esperadas;
        for (int i = 0; i < int(horas.size()); ++i)
            esperadas.push_back(HorasClase(tipo, i));
        EXPECT_EQ(horas, esperadas) << "kind " << tipo;
    };
    cadaUna(1, HorasGrupo);
    cadaUna(2, HorasProf);
    cadaUna(3, HorasAula);
    // Guards against a comparison that would pass because both sides hold nothing but zeros.
    EXPECT_NE(HorasGrupo[1], 0);
    EXPECT_NE(HorasProf[1], 0);
    // Room A3 is in no line, so its place exists and stays at zero.
    EXPECT_EQ(HorasAula[2], 0);
    for (int g = 0; g < NGrupos; ++g)
        EXPECT_EQ(PonderacionGrupo[std::size_t(g)], std::uint8_t(PonderarHorasGrupo(g, HorasGrupo[std::size_t(g)])))
            << "group " << g;
}

// Both lists have two sessions, the longest of 4 half-hours: 2 / 5 + 2 x 4 x 5 = 40.4, with or
// without the dot.
TEST_F(NumerarTest, SeparatorsWeighNothingInTheSessionTerm)
{
    linea({.grup = "1A", .sesi = "21"});
    linea({.grup = "1A", .sesi = "2.1"});
    ASSERT_EQ(asignar(), 1);
    EXPECT_FLOAT_EQ(TerminoDistribucion(0), 2.0f / 5.0f + 40.0f);
    EXPECT_FLOAT_EQ(TerminoDistribucion(1), TerminoDistribucion(0));
}

// Sessions count up to the list's end; the longest is looked for among the
// first seven entries and an odd length among all fourteen, past the end too.
TEST_F(NumerarTest, TheSessionTermReadsEachPartOfTheListItsOwnWay)
{
    linea({.grup = "1A", .sesi = "2"});
    ASSERT_EQ(asignar(), 1);
    ASSERT_EQ(NumDias, 5);
    // In {4, 0, 3, 9} the count stops at the zero, giving 1 / 5. The longest is still the 9,
    // giving 90, and the odd entries multiply the sum by 10, so the result is 902. An 8 in eighth
    // place is counted as a session but is not seen as the longest.
    const struct
    {
        std::vector<std::uint8_t> lista;
        float termino;
    } casos[] = {
        {{2, '.', 2}, 2.0f / 5.0f + 20.0f},
        {{4, 0, 3, 9}, 10.0f * (1.0f / 5.0f + 90.0f)},
        {{2, 0, 0, 0, 0, 0, 0, 0, 5}, 10.0f * (1.0f / 5.0f + 20.0f)},
        {{2, 2, 2, 2, 2, 2, 2, 8}, 8.0f / 5.0f + 20.0f},
        {{'(', 2, ')', 1}, 10.0f * (2.0f / 5.0f + 20.0f)},
        {{200}, 1.0f / 5.0f},
        {{0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}, 10.0f * 60.0f},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(::testing::PrintToString(c.lista));
        AuxAsig &x = AuxAsigs[0];
        // The term also reads past the end of the list, so entries left from the case before would
        // change the result.
        std::ranges::fill(x.ListaSesi, 0);
        std::ranges::fill(x.ListaSesiCon, 0);
        std::ranges::copy(c.lista, x.ListaSesi);
        EXPECT_FLOAT_EQ(TerminoDistribucion(0), c.termino);
    }
}

// When the checks run before the ordering return 0, Numerar gives 0 as well and leaves neither an
// order nor class times behind.
TEST_F(NumerarTest, FailedChecksLeaveNothingToStack)
{
    struct Rechazo : ComprobacionesPrevias
    {
        int Pruebas() override { return 0; }
    } rechazo;
    setComprobacionesPrevias(&rechazo);
    linea({.grup = "1A", .sesi = "1"});
    ClavesPendientes = 1;
    EXPECT_EQ(Numerar(), 0);
    EXPECT_TRUE(Dificultades.empty());
    EXPECT_TRUE(HorasGrupo.empty());
}

// The work tables in the order they are reserved, each by the words of its
// message.
TEST_F(NumerarTest, AFailedReservationTellsWhereAndEndsTheBusyState)
{
    linea({.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "1"});
    ASSERT_EQ(asignar(), 1);
    const char *lugares[] = {"6", "7", "8", "9", "10", "11", "1", "2", "3", "4", "5"};
    for (long k = 0; k < long(std::size(lugares)); ++k) {
        SCOPED_TRACE(lugares[k]);
        HeadlessMainWindow ventana;
        ventana.statusTexts.reserve(8); // so that the reservations are the first allocations
        setMainWindowServices(&ventana);
        ScriptedMessages mensajes;
        mensajes.answer(IDOK);
        // With no keys pending the assignment is skipped, so allocation number k belongs to the
        // work tables.
        ClavesPendientes = 0;

        // Lets k allocations succeed and makes the next one fail. It is set right before the call
        // and switched off right after it, so that the test's own allocations are not hit.
        fallarTras = k;
        const int resultado = Numerar();
        const long sinUsar = fallarTras.exchange(-1);
        setMainWindowServices(nullptr);

        EXPECT_EQ(resultado, 0);
        // A value of -1 shows that the failure really took place; a larger one would mean that
        // Numerar made fewer allocations than expected.
        EXPECT_EQ(sinUsar, -1);
        ASSERT_EQ(mensajes.shown().size(), 1u);
        EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("MEMORIA INSUFICIENTE EN NUMERAR ") + QLatin1StringView(lugares[k]));
        ASSERT_FALSE(ventana.statusTexts.empty());
        // The failure path must clear the status text and the busy mark just as a normal end does.
        EXPECT_EQ(ventana.statusTexts.back(), "");
        EXPECT_FALSE(ventana.busy);
        EXPECT_TRUE(Dificultades.empty());
        EXPECT_TRUE(CargaGrupo.empty());
        EXPECT_TRUE(CargaConex.empty());
    }
}

} // namespace
