/*
 * Checks how the generator lists the slots where a ring of linked sessions may start, and how its
 * depth-limited search places a ring by moving others out of the way. The listing tests script the
 * random draws and compare exact slot lists, so both the order of the candidates and the number of
 * draws are pinned down. The search tests block chosen slots, run one root attempt and look at
 * where each ring ends up. Sessions, lines and occupancy tables are global state, which the
 * fixture sets up again for each test, and the run has to be prepared after the school is built
 * and before it is searched. Failed attempts are also compared with a copy of the timetable taken
 * beforehand.
 */
#include "EscuelaGeneracion.h"

#include "generation/Busqueda.h"
#include "generation/Combinaciones.h"
#include "generation/Desplazamiento.h"

#include "core/Anillos.h"
#include "core/Preparacion.h"

#include "platform/MainWindowServices.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Draws from a script, then zeros.
struct Guion
{
    std::vector<std::uint64_t> valores;
    // Counts every draw, including those past the end of the script, so a test can check the exact
    // number of draws even when it supplies fewer values.
    std::size_t usados = 0;
    std::uint64_t operator()() { return usados < valores.size() ? valores[usados++] : (++usados, 0); }
};

// Fixture with one teacher, ANA, and a scripted random source. Unless a test says otherwise the
// script is empty, so every draw gives zero.
class DesplazamientoTest : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        t = prof("ANA");
        guion = std::make_shared<Guion>();
        // The lambda holds its own share of the script, so the source stays valid as long as the
        // run keeps it. Tests fill or rewind the same object through guion after this point.
        run.setFuenteAzar([g = guion] { return (*g)(); });
    }

    void TearDown() override
    {
        // Both settings are globals that a test here switches on, so they go back to zero before
        // the next test reads them.
        SesionesMitadHora = 0;
        MediasHoras = 0;
        EscuelaGeneracion::TearDown();
    }

    // Prepares the run, lists the candidate starts of session s and returns only the filled part
    // of the list. Because it prepares again on each call, changes to lines or settings between
    // two calls are taken up.
    std::vector<int> candidatas(int s)
    {
        preparar();
        // Prefilled with 7, a value that passes for a candidate, so a tail element left unwritten
        // fails the check for -1.
        std::vector<std::int32_t> lista(std::size_t(NumDias * 2 * NumHoras), 7);
        const int cuenta = CeldasCandidatas(run, s, lista);
        // The candidates come first, every other element is -1.
        const auto fin = lista.begin() + cuenta;
        EXPECT_TRUE(std::all_of(lista.begin(), fin, [](std::int32_t x) { return x >= 0; }));
        EXPECT_TRUE(std::all_of(fin, lista.end(), [](std::int32_t x) { return x == -1; }));
        return std::vector<int>(lista.begin(), fin);
    }

    int lineaEn(std::initializer_list<int> permitidos) { return EscuelaGeneracion::lineaEn(t, permitidos); }
    int anillo(int l) { return anilloDe(l); }

    // Runs one root attempt for session s and returns the result of the search: 1 when the ring
    // was placed, 0 when not. The caller must have prepared the run. An inicioAnterior of -1 means
    // the ring has no old start to avoid.
    int desplazar(int s, int inicioAnterior, int profundidad)
    {
        NodoDesplazamiento *raiz = run.nuevaRaiz(s, inicioAnterior);
        EXPECT_NE(raiz, nullptr);
        // The level of the root and the depth handed to the search are the same number, and the
        // attempt is opened before the search begins.
        run.NivelRaiz = profundidad;
        run.empezarIntento();
        const int r = Desplazar(run, raiz, profundidad, 0, 0, 0, 0);
        // The root node belongs to the caller, so it is given back whatever the result; tests then
        // expect the search memory to be back at zero.
        run.LiberarNodo(raiz);
        return r;
    }

    int t = 0;
    std::shared_ptr<Guion> guion;
};

TEST_F(DesplazamientoTest, CandidatesRunDayByDayFromARandomEvenStart)
{
    const int l = linea({.asig = "MAT", .grup = "", .prof = "ANA"});
    // A two-hour session of two one-hour pieces.
    const int p0 = sesion({.asig = l, .prof = t, .unidades = 2});
    const int p1 = sesion({.asig = l, .prof = t, .unidades = 2, .pieza = 1});
    // Siguiente closes the two pieces into a ring, p0 to p1 and back to p0. The ring needs two
    // hours in a row, so the last hour of a day, such as 22 on day 1, is missing from the expected
    // list.
    Sesiones[std::size_t(p0)].Serie = Sesiones[std::size_t(p1)].Serie = 1;
    Sesiones[std::size_t(p0)].Siguiente = p1;
    Sesiones[std::size_t(p1)].Siguiente = p0;
    // The first draw picks day 1, and the scan then steps by two days: 1, 3, 0, 2, 4. Each later
    // draw gives the position where a day's list begins, rounded down to even: 7 becomes 6, so day
    // 1 starts at 12 + 6 = 18, goes on to 20 and wraps round to 12. On day 2 the draw 11 becomes
    // 10, where the ring does not fit, so the list begins at 24.
    guion->valores = {1, 7, 0, 4, 11, 2};
    EXPECT_EQ(candidatas(p0), (std::vector{18, 20, 12, 14, 16, 36, 38, 40, 42, 44, 4,  6,  8,
                                           0,  2,  24, 26, 28, 30, 32, 50, 52, 54, 56, 48}));
    EXPECT_EQ(guion->usados, 6u);
}

// A list shorter than the week's slots takes the candidates a full one
// starts with, as many as it holds.
TEST_F(DesplazamientoTest, AShorterListTakesTheFirstCandidates)
{
    const int s = sesion({.asig = linea({.asig = "MAT", .prof = "ANA"}), .prof = t});
    guion->valores = {1, 7, 0, 4, 11, 2};
    const std::vector<int> todas = candidatas(s);
    ASSERT_EQ(todas.size(), 30u);
    // Length 0 checks an empty list, 13 cuts in the middle of the third day visited (6 + 6 + 1),
    // and 30 is the full week.
    for (const std::size_t largo : {0u, 1u, 13u, 30u}) {
        // Rewinding replays the same draws, without which the short list could not be compared
        // with the full one.
        guion->usados = 0;
        std::vector<std::int32_t> lista(largo, 7);
        ASSERT_EQ(CeldasCandidatas(run, s, lista), int(largo));
        EXPECT_EQ(lista, std::vector<std::int32_t>(todas.begin(), todas.begin() + std::ptrdiff_t(largo))) << largo;
    }
}

TEST_F(DesplazamientoTest, WithAnEvenNumberOfDaysEveryDayIsVisitedTwice)
{
    NumDias = 4;
    const int s = sesion({.asig = linea({.asig = "MAT", .prof = "ANA"}), .prof = t});
    guion->valores = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    // Days 1, 3, 1, 3, 2, 0, 2, 0: the repeat visits add nothing.
    EXPECT_EQ(candidatas(s), (std::vector{12, 14, 16, 18, 20, 22, 36, 38, 40, 42, 44, 46, 24, 26, 28, 30, 32, 34,
                                          0,  2,  4,  6,  8,  10}));
    // One draw for the start day and one for each of the eight visits: a repeat visit lists
    // nothing new but still draws.
    EXPECT_EQ(guion->usados, 9u);
}

TEST_F(DesplazamientoTest, HalfHourSessionsStartOnWholeHoursUnlessAllowedOtherwise)
{
    MediasHoras = 1;
    const int l = linea({.asig = "MAT", .prof = "ANA"});
    // Closes the whole week first, so that only the Monday cells opened below can yield
    // candidates.
    std::memset(Asigs[std::size_t(l)].Cuad, 'z', TamCuad);
    // Monday marked 'd' (read from its end): the line's 'a' turned by its teacher's 'd'.
    Asigs[std::size_t(l)].Prof = t;
    for (int x = 0; x < 12; ++x) {
        Asigs[std::size_t(l)].Cuad[x] = 'a';
        Profes[std::size_t(t)].Cuad[x] = 'd';
    }
    const int s = sesion({.asig = l, .prof = t, .medias = 2});
    guion->valores = {0};
    // The session lasts two half hours, so slot 10 is the last start that fits in the twelve slots
    // of the day. With half-hour starts allowed, further down, the odd slots join in but 11 still
    // does not.
    EXPECT_EQ(candidatas(s), (std::vector{10, 8, 6, 4, 2, 0}));
    SesionesMitadHora = 1;
    guion->usados = 0;
    EXPECT_EQ(candidatas(s), (std::vector{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST_F(DesplazamientoTest, ADaysCellsComeByCodeTheFreeOnesFromTheRandomPositionRound)
{
    const int l = linea({.asig = "MAT", .prof = "ANA"});
    std::memset(Asigs[std::size_t(l)].Cuad, 'z', TamCuad);
    // Whole hours only: Monday's even positions count.
    const char lunes[] = "xo.opooo.oao";
    // The size less one leaves out the string's closing null, which would otherwise overwrite
    // Tuesday's first cell.
    std::memcpy(Asigs[std::size_t(l)].Cuad, lunes, sizeof lunes - 1);
    const int s = sesion({.asig = l, .prof = t});
    // Day 0 is drawn first, then 7, which rounds down to 6. Positions 6, 8 and 2 are the free ones
    // met going round from there; 10, 4 and 0 follow by their codes, wherever the round started.
    guion->valores = {0, 7, 0, 0, 0, 0};
    // 'o', '.' from position 6 round, 'a', 'p', 'x'.
    EXPECT_EQ(candidatas(s), (std::vector{6, 8, 2, 10, 4, 0}));
}

TEST_F(DesplazamientoTest, ThreeSessionsInFiveDaysStartOnTheFirstDay)
{
    const int l = linea({.asig = "MAT", .prof = "ANA"});
    AuxAsigs.assign(std::size_t(NAsigs), AuxAsig{});
    AuxAsigs[std::size_t(l)].SesionesSemana = 3;
    const int s = sesion({.asig = l, .prof = t});
    // The draw asks for day 2, yet the list must begin on day 0, because three weekly sessions in
    // a five-day week fix the start day.
    guion->valores = {2, 0};
    const auto v = candidatas(s);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.front(), 0);
    EXPECT_EQ(guion->usados, 6u); // the start day was drawn all the same
}

// The scan starts, from the drawn day on, at the first day with fewer of
// the teacher's cells taken than every day before it in the scan, counted
// cell by cell here; the drawn day when every day is full. Days are full,
// empty or half taken at random, the week is short or the longest, and each
// start day draws one number only.
TEST_F(DesplazamientoTest, TheScanStartsOnTheFirstDayFromTheDrawnOneLessBusyThanThoseBefore)
{
    std::mt19937 azar(5);
    for (const auto &[dias, horas] : {std::pair{5, 6}, std::pair{MaxDias, MaxHoras}}) {
        NumDias = dias;
        NumHoras = horas;
        const int s = sesion({.asig = linea({.asig = "MAT", .prof = "ANA"}), .prof = t});
        Ocupacion &o = OcupacionProfes[std::size_t(t)];
        ASSERT_GT(o.capas(), 0);
        const int n = 2 * NumHoras;
        for (int ronda = 0; ronda < 200; ++ronda) {
            SCOPED_TRACE(ronda);
            // The same occupancy table serves all the rounds, so the previous round's cells must
            // go first.
            o.vaciar();
            for (int dia = 0; dia < NumDias; ++dia) {
                // Two of the four values give a day taken at random, with about two cells in three
                // occupied.
                const unsigned forma = azar() % 4; // full, empty, or taken at random
                for (int e = 0; e < n; ++e)
                    if (forma == 0 || (forma >= 2 && azar() % 3 != 0))
                        o.poner(0, dia * n + e, s);
            }
            const int sorteado = int(azar() % unsigned(NumDias));
            // Starting at n means a full day never counts as less busy. With twelve slots a day
            // and counts of 12, 12 and 7 from the drawn day on, the third day is expected; if all
            // are full, the drawn day stands.
            int esperado = sorteado, menor = n;
            for (int k = 0; k < NumDias; ++k) {
                const int dia = (sorteado + k) % NumDias;
                int cuenta = 0;
                for (int e = 0; e < n; ++e)
                    cuenta += o.celda(0, dia * n + e) != -1;
                if (cuenta < menor) {
                    esperado = dia;
                    break;
                }
                menor = std::min(menor, cuenta);
            }
            // Adding a multiple of NumDias leaves the remainder, and so the drawn day, unchanged,
            // while making the raw number large.
            guion->valores = {std::uint64_t(sorteado) + std::uint64_t(NumDias) * (azar() % 1000)};
            guion->usados = 0;
            EXPECT_EQ(DiaInicial(run, s), esperado);
            EXPECT_EQ(guion->usados, 1u);
        }
    }
}

TEST_F(DesplazamientoTest, AConnectionsRingIsOfferedTheStartsOfTheLinesItHoldsAndNoOthers)
{
    // Two lines of one connection: A's own grid bars Monday, B's teacher
    // may teach on Tuesday only.
    const int luis = prof("LUIS");
    // LUIS is barred all week and then opened for Tuesday alone. Line B gets its limit from its
    // teacher, whereas line A gets its own from its grid.
    std::memset(Profes[std::size_t(luis)].Cuad, 'z', TamCuad);
    std::memset(Profes[std::size_t(luis)].Cuad + slot(1, 0), '.', std::size_t(2 * NumHoras));
    const int a = linea({.asig = "MAT", .prof = "ANA", .ncon = 1});
    const int b = linea({.asig = "MAT", .prof = "LUIS", .ncon = 1});
    Asigs[std::size_t(a)].Prof = t;
    Asigs[std::size_t(b)].Prof = luis;
    std::memset(Asigs[std::size_t(a)].Cuad, 'z', std::size_t(2 * NumHoras));
    const int ambas = sesion({.asig = a, .prof = t});
    const int deB = sesion({.asig = b, .prof = luis});
    // Joins the two sessions into one ring, which can then start only where both lines allow:
    // Tuesday, although A alone could use any day but Monday.
    unir({ambas, deB});
    const int soloA = sesion({.asig = a, .prof = t});
    const int soloB = sesion({.asig = b, .prof = luis});

    const auto horas = [](int desde, int hasta) {
        std::vector<int> v;
        for (int x = desde; x < hasta; x += 2)
            v.push_back(x);
        return v;
    };
    const auto martes = horas(slot(1, 0), slot(2, 0));
    const auto salvoLunes = horas(slot(1, 0), slot(NumDias, 0));
    struct Caso
    {
        const char *anillo;
        int pieza;
        std::vector<int> inicios;
    };
    const Caso casos[] = {{"A and B", ambas, martes}, {"A alone", soloA, salvoLunes}, {"B alone", soloB, martes}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.anillo);
        guion->usados = 0;
        std::vector<int> v = candidatas(c.pieza);
        // Sorted because only the set of starts matters here, not the order of the scan.
        std::ranges::sort(v);
        EXPECT_EQ(v, c.inicios);
    }

    // Within one run a ring's lines change only with a rebuild of the
    // sessions, and its starts follow them.
    const auto enLaMismaEjecucion = [&](int pieza) {
        guion->usados = 0;
        std::vector<std::int32_t> lista(std::size_t(NumDias * 2 * NumHoras));
        std::vector<int> v(lista.begin(), lista.begin() + CeldasCandidatas(run, pieza, lista));
        std::ranges::sort(v);
        return v;
    };
    EXPECT_EQ(enLaMismaEjecucion(ambas), martes);
    unir({ambas});
    unir({deB});
    // The ring has just been split into two single sessions. The run has to be told, so that the
    // session of line A gets its wider choice back instead of the Tuesday starts listed a moment
    // ago.
    run.sesionesReconstruidas();
    EXPECT_EQ(enLaMismaEjecucion(ambas), salvoLunes);
    EXPECT_EQ(enLaMismaEjecucion(deB), martes);
}

TEST_F(DesplazamientoTest, DepthZeroTakesTheFirstCandidateWithNothingInTheWay)
{
    const int a = slot(1, 0), b = slot(3, 0);
    const int bloqueador = anillo(lineaEn({a}));
    ColocarAnillo(bloqueador, a);
    const int r = anillo(lineaEn({a, b}));
    preparar();
    // With depth 0 nothing may be displaced, so the ring passes over the slot held by the blocker
    // and takes b.
    EXPECT_EQ(desplazar(r, -1, 0), 1);
    EXPECT_EQ(Sesiones[std::size_t(r)].Inicio, b);
    EXPECT_EQ(Sesiones[std::size_t(bloqueador)].Inicio, a);
    EXPECT_TRUE(Sesiones[std::size_t(r)].Flags & FlagMovida);
}

// A ring refused at a leaf makes the draws of listing its starts and
// attends each start but its own old one, whether the starts are refused
// as a whole (all held) or one by one up to a free one.
TEST_F(DesplazamientoTest, ALeafRefusedWholeDrawsAndAttendsAsListingAndRefusingEachWould)
{
    struct Caso
    {
        const char *nombre;
        bool libre;        // the third start is left free
        int inicioAnterior; // 0, 1 or 2: that start; -1 none
        int pararEn;       // the candidate a stop is pressed at; 0 none
        int resultado;
        int atendidos;
    };
    const Caso casos[] = {
        {"every start held", false, -1, 0, 0, 3},
        {"every start held but the old one, not offered", false, 1, 0, 0, 2},
        {"a stop while refusing ends at that start", false, -1, 2, 0, 2},
        {"the third start free", true, -1, 0, 1, 3},
    };
    // An odd number of days is visited once each, an even number twice, and each visit makes one
    // draw.
    const int visitas = NumDias % 2 == 0 ? 2 * NumDias : NumDias;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case rebuilds the school from nothing. This also brings a new script with its count
        // at zero, on which the exact number of draws checked below depends.
        TearDown();
        SetUp();
        const int inicios[] = {slot(1, 0), slot(2, 2), slot(3, 4)};
        // Blocks the first two starts in every case and the third unless it is to be left free.
        // All the rings share one teacher, which is what makes them clash.
        for (int k = 0; k < 3; ++k)
            if (k < 2 || !c.libre)
                ColocarAnillo(anillo(lineaEn({inicios[k]})), inicios[k]);
        const int r = anillo(lineaEn({inicios[0], inicios[1], inicios[2]}));
        preparar();
        run.EstadoGeneracion = EstadoEnMarcha;
        // The hook set below refers to variables of a single pass through the loop, so it must not
        // be carried into the next case.
        host.alAtender = nullptr;
        int vistos = 0;
        if (c.pararEn > 0)
            host.alAtender = [&] {
                if (++vistos == c.pararEn)
                    BPararClick(run);
            };
        const std::int64_t antes = run.candidatosAtendidos();
        const int inicioAnterior = c.inicioAnterior < 0 ? -1 : inicios[c.inicioAnterior];
        EXPECT_EQ(desplazar(r, inicioAnterior, 0), c.resultado);
        // With all draws zero the days are scanned 0, 2, 4, 1, 3, so the start on day 3 comes
        // last. The case that leaves it free therefore attends 3 candidates, a stop at the second
        // leaves the count at 2, and an old start that is not offered also brings it to 2.
        EXPECT_EQ(run.candidatosAtendidos() - antes, c.atendidos);
        EXPECT_EQ(guion->usados, std::size_t(1 + visitas));
        EXPECT_EQ(Sesiones[std::size_t(r)].Inicio, c.libre ? inicios[2] : -1);
    }
}

TEST_F(DesplazamientoTest, ADisplacedRingNeverGoesBackAndTheTreesRingsStay)
{
    const int a = slot(1, 0), c = slot(2, 0), d = slot(4, 0);
    const int x = anillo(lineaEn({a, c}));
    const int z = anillo(lineaEn({c, d}));
    const int r = anillo(lineaEn({a}));
    ColocarAnillo(x, a);
    ColocarAnillo(z, c);
    preparar();
    // Depth 2 is just enough for the chain: the root takes a from x, x cannot return there and
    // takes c from z, and z moves to d without displacing anything.
    EXPECT_EQ(desplazar(r, -1, 2), 1);
    EXPECT_EQ(Sesiones[std::size_t(r)].Inicio, a);
    EXPECT_EQ(Sesiones[std::size_t(x)].Inicio, c);
    EXPECT_EQ(Sesiones[std::size_t(z)].Inicio, d);
}

TEST_F(DesplazamientoTest, ARingOfTheTreeIsNotDisplacedAgain)
{
    const int a = slot(1, 0), c = slot(2, 0);
    const int x = anillo(lineaEn({a, c}));
    const int z = anillo(lineaEn({c, a})); // could only go where the root now is
    const int r = anillo(lineaEn({a}));
    ColocarAnillo(x, a);
    ColocarAnillo(z, c);
    preparar();
    const std::vector<Ocupacion> antes = OcupacionProfes;
    // Depth 3 leaves a level to spare, so the failure comes from the tree itself: x can go only to
    // c, and z, pushed out of c, could go only to a, which the root holds.
    EXPECT_EQ(desplazar(r, -1, 3), 0);
    EXPECT_EQ(Sesiones[std::size_t(r)].Inicio, -1);
    EXPECT_EQ(Sesiones[std::size_t(x)].Inicio, a);
    EXPECT_EQ(Sesiones[std::size_t(z)].Inicio, c);
    // The rings tried along the way must lose their moved mark as well as return to their old
    // starts.
    for (int s : {x, z})
        EXPECT_FALSE(Sesiones[std::size_t(s)].Flags & FlagMovida);
    EXPECT_EQ(run.MemoriaBusqueda, 0);
}

// Collects the places from which a memory shortage is reported, so a test can check them.
class MemoriaRecogida : public HeadlessMainWindow
{
public:
    // The view is copied because the bytes it points to may not outlast the call.
    void MemoriaInsuficiente(QByteArrayView lugar) override { lugares.push_back(lugar.toByteArray()); }
    std::vector<QByteArray> lugares;
};

TEST_F(DesplazamientoTest, ANodeThatCannotBeHadStopsTheRunAndLeavesTheTimetable)
{
    MemoriaRecogida ventana;
    setMainWindowServices(&ventana);
    const int a = slot(1, 0), c = slot(2, 0);
    const int x = anillo(lineaEn({a, c}));
    const int r = anillo(lineaEn({a}));
    ColocarAnillo(x, a);
    preparar();
    // The root uses up the only node allowed, so the one needed to displace x is refused.
    run.limiteNodos = 1; // the root only
    EXPECT_EQ(desplazar(r, -1, 2), 0);
    // The window object is local to this test, so it is withdrawn before it goes out of scope.
    setMainWindowServices(nullptr);
    EXPECT_EQ(ventana.lugares, (std::vector<QByteArray>{"EN RECURRE 2"}));
    EXPECT_EQ(run.EstadoGeneracion, EstadoParar);
    EXPECT_EQ(run.ParadaUsuario, 1);
    EXPECT_EQ(run.SesionEnCurso, -111);
    // The stop must not leave the attempt half done: the root is out again and x is back at its
    // old start.
    EXPECT_EQ(Sesiones[std::size_t(r)].Inicio, -1);
    EXPECT_EQ(Sesiones[std::size_t(x)].Inicio, a);
}

TEST_F(DesplazamientoTest, ClearingTheMarkKeepsTheOldCellsFlag)
{
    const int x = anillo(lineaEn({slot(0, 0), slot(2, 0)}));
    ColocarAnillo(x, slot(0, 0));
    ColocarAnillo(x, slot(2, 0)); // again, without taking it out
    preparar();
    // The ring is marked, a new search is prepared and the ring is marked again, so the final
    // clearing has to cope with marks made on both sides of that change.
    MarcarAnillo(run, x);
    run.prepararBusqueda();
    MarcarAnillo(run, x);
    run.empezarIntento();
    DesmarcarAnillo(x);
    QuitarAnillo(x);
    // Goes through every slot of every layer, so a cell left behind at the first placing, slot(0,
    // 0), would show up as well as one at the second.
    for (int capa = 0; capa < NumMarcos; ++capa)
        for (int s = 0; s < MaxSlots; ++s)
            ASSERT_EQ(OcupacionProfes[std::size_t(t)].celda(capa, s), -1) << s;
}

// Small random schools: whatever a root attempt does, a failure leaves the
// timetable as it found it, and the advanced exploration leaves it always.
TEST_F(DesplazamientoTest, AFailedOrExploringAttemptLeavesTheTimetableAsItWas)
{
    for (unsigned semilla = 1; semilla <= 40; ++semilla) {
        SCOPED_TRACE(semilla);
        TearDown();
        SetUp();
        std::mt19937 azar(semilla);
        const auto entre = [&](int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar); };
        NumDias = 3;
        NumHoras = 3;
        const int grupos[] = {grupo("G1"), grupo("G2")};
        const int profes[] = {t, prof("LUIS")};
        const int aulas[] = {aula("A1"), aula("A2")};
        std::vector<int> anillos;
        for (int i = 0; i < 10; ++i) {
            const int l = linea({.asig = "MAT", .aula = "A*"});
            // About one cell in five is barred, which makes some attempts fail while leaving room
            // for others.
            for (int x = 0; x < SlotsSemana(); ++x)
                Asigs[std::size_t(l)].Cuad[x] = entre(0, 4) == 0 ? 'x' : '.';
            // About one session in three leaves its room undetermined, so the chosen room becomes
            // part of what a failed attempt has to restore.
            const bool elegir = entre(0, 2) == 0;
            anillos.push_back(sesion({.asig = l, .nomAsg = 0, .grupo = grupos[entre(0, 1)],
                                      .prof = profes[entre(0, 1)],
                                      .aula = elegir ? Indeterminado : aulas[entre(0, 1)]}));
            if (entre(0, 3) == 0)
                Sesiones[std::size_t(anillos.back())].Flags = FlagFijada;
        }
        // Stops one short of the end: the last ring stays unplaced and becomes the root.
        for (int i = 0; i + 1 < int(anillos.size()); ++i) {
            // Doubling the number gives even slots only, which are whole hours.
            const int x = 2 * entre(0, SlotsSemana() / 2 - 1);
            if (OcupacionProfes[std::size_t(Sesiones[std::size_t(anillos[std::size_t(i)])].Prof)].celda(0, x) == -1
                && OcupacionGrupos[std::size_t(Sesiones[std::size_t(anillos[std::size_t(i)])].Grupo)].celda(0, x) == -1)
                ColocarAnillo(anillos[std::size_t(i)], x);
        }
        const int raiz = anillos.back();
        preparar();
        run.IniciarAzar(semilla);
        run.prepararBusqueda();
        // Full copies taken after the run is prepared. Both attempts below are compared with them,
        // so the second relies on the exploration having changed nothing.
        const std::vector<Ocupacion> g = OcupacionGrupos, p = OcupacionProfes, a = OcupacionAulas;
        const std::vector<Sesion> sesiones(Sesiones.begin(), Sesiones.begin() + UltimaSesion + 1);
        const auto comprobar = [&] {
            for (int i = 0; i < 2; ++i) {
                for (int capa = 0; capa < NumMarcos; ++capa)
                    for (int x = 0; x < MaxSlots; ++x) {
                        ASSERT_EQ(OcupacionGrupos[std::size_t(grupos[i])].celda(capa, x), g[std::size_t(grupos[i])].celda(capa, x));
                        ASSERT_EQ(OcupacionProfes[std::size_t(profes[i])].celda(capa, x), p[std::size_t(profes[i])].celda(capa, x));
                    }
                for (int capa = 0; capa < CapasAula; ++capa)
                    for (int x = 0; x < MaxSlots; ++x)
                        ASSERT_EQ(OcupacionAulas[std::size_t(aulas[i])].celda(capa, x), a[std::size_t(aulas[i])].celda(capa, x));
            }
            for (int s = 0; s <= UltimaSesion; ++s)
                if (sesiones[std::size_t(s)].Inicio >= 0) {
                    ASSERT_EQ(Sesiones[std::size_t(s)].Inicio, sesiones[std::size_t(s)].Inicio) << s;
                    ASSERT_EQ(Sesiones[std::size_t(s)].ProfElegido, sesiones[std::size_t(s)].ProfElegido) << s;
                    ASSERT_EQ(Sesiones[std::size_t(s)].AulaElegida, sesiones[std::size_t(s)].AulaElegida) << s;
                }
        };

        run.ajustes.GenAvanzada = 1;
        run.ajustes.MaxCombinaciones = 3;
        // Empties the stored combinations first, so the limit of 3 applies to this exploration
        // alone.
        LimpiarCombinaciones(run, 0);
        const int profundidad = entre(1, 3);
        // Exploring returns 0 even when combinations were found, as it records them rather than
        // keeping the ring placed.
        EXPECT_EQ(desplazar(raiz, -1, profundidad), 0);
        comprobar();
        EXPECT_LE(run.NumCombinaciones, 3);

        run.ajustes.GenAvanzada = 0;
        // A normal attempt may succeed, and then the timetable rightly differs from the copy; all
        // that is required is that the root has a start.
        if (desplazar(raiz, -1, profundidad) == 0)
            comprobar();
        else
            EXPECT_GE(Sesiones[std::size_t(raiz)].Inicio, 0);
        EXPECT_EQ(run.MemoriaBusqueda, 0);
        // A failed ASSERT inside comprobar leaves only that lambda, so the loop has to be ended
        // here.
        if (HasFailure())
            return;
    }
}

} // namespace
