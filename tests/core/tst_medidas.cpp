#include "core/Medidas.h"

#include "core/Duraciones.h"
#include "core/Estructura.h"
#include "core/Tablas.h"
#include "platform/MainWindowServices.h"

#include "support/Codigos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct Cuad
{
    char b[TamCuad];
    Cuad() { std::fill(std::begin(b), std::end(b), '.'); }
};

TEST(Duraciones, DuracionEnMediasReadsDigitsAndAFinalHalf)
{
    const struct
    {
        const char *texto;
        int medias;
    } casos[] = {
        {"1\xBD", 3}, {"12", 24}, {" 2 ", 4}, {"\xBD" "1", 0}, {"2", 4},   {"\xBD", 1},
        {"2x", 4},    {"", 0},    {"ab", 0},  {"1234", 246},   {"  7", 14}, {"1\xBD\xBD", 2},
        {"   7", 0},  {" 1 2", 2}, {"1 ", 2},  {" \xBD", 1}, {"1\xBD" "2", 2}, {"\xBD\xBD", 0},
        {"2\xBDx", 5}, {"12\xBD", 25},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(DuracionEnMedias(c.texto), c.medias);
    }
    // A terminator ends the text, whatever follows it.
    EXPECT_EQ(DuracionEnMedias(std::string_view("1\0" "2", 3)), 2);
    EXPECT_EQ(DuracionEnMedias(std::string_view("1\xBD\0" "2", 4)), 3);
}

// By number, in one pass, and summed up to the end or a length of 0.
TEST(Duraciones, ElementoSesionesWalksLengthsAndSeparators)
{
    const struct
    {
        const char *texto;
        std::vector<int> elementos; // then 0
        int suma;
    } casos[] = {
        {"2.1\xBD", {4, '.', 3}, 7},
        {"(2.2).1", {'(', 4, '.', 4, ')', '.', 2}, 10},
        {"102", {2, 0, 4}, 2},
        {"", {}, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        for (std::size_t n = 0; n < c.elementos.size(); ++n)
            EXPECT_EQ(ElementoSesiones(c.texto, int(n)), c.elementos[n]) << n;
        EXPECT_EQ(ElementoSesiones(c.texto, int(c.elementos.size())), 0);

        std::vector<int> leidos;
        for (LectorSesiones lector(c.texto); !lector.fin();)
            leidos.push_back(lector.siguiente());
        EXPECT_EQ(leidos, c.elementos);
        EXPECT_EQ(SumaSesiones(c.texto), c.suma);
    }
}

class Medidas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ReservarTablas());
        ReconstruirBloques();
    }
    void TearDown() override
    {
        LiberarTablas();
        EstructuraPorDefecto();
        ReconstruirBloques();
        MediasHoras = 0;
    }

    static void cortar(std::initializer_list<int> horas)
    {
        std::fill(std::begin(Cortes), std::end(Cortes), 0);
        std::copy(horas.begin(), horas.end(), Cortes);
        ReconstruirBloques();
    }

    // Pieces of class line asig in the cells from desde up to hasta.
    static void ocupar(Ocupacion &o, int desde, int hasta, int capa = 0, int pieza = 0)
    {
        for (int s = desde; s < hasta; ++s)
            o.poner(capa, s, pieza);
    }

    static Entidad &entidad(std::vector<Entidad> &tabla, int &cuenta, int i, const char *abrev)
    {
        Entidad &e = tabla[std::size_t(i)];
        e.ID = i;
        std::strcpy(e.ABREV, abrev);
        cuenta = std::max(cuenta, i + 1);
        return e;
    }

    static Asig &linea(int i, const char *asig, int grupo, int prof, const char *nhoras)
    {
        Asig &a = Asigs[std::size_t(i)];
        a.ID = i;
        std::strcpy(a.ASIG, asig);
        a.Grupo = grupo;
        a.Prof = prof;
        std::strcpy(a.NHORAS, nhoras);
        NAsigs = std::max(NAsigs, i + 1);
        return a;
    }
};

TEST_F(Medidas, ContarPermitidasCountsPermittedSlotsAndFreeDays)
{
    const struct
    {
        const char *nombre;
        std::string celdas; // from slot 0
        const char *pref;
        int permitidas;
    } casos[] = {
        {"empty week", "", nullptr, 60},
        {"marks permit, forbidden cells do not, rooms count capacity", "3xz9paod", nullptr, 60 - 8 + 3 + 9 + 4},
        {"a nought, a colon and a byte past 127 count nothing", "0:\x90", nullptr, 57},
        {"a cell in the middle of the week", std::string(33, '.') + "x", nullptr, 59},
        {"cells in the last, partial group of eight", std::string(58, '.') + "x9", nullptr, 60 - 2 + 9},
        {"cells past the week count nothing", std::string(60, '.') + "xxxx", nullptr, 60},
        {"a plain code forbids its cells", "", "@x02", 50},
        {"two days free from hour 0 to hour 2", "", "2x04", 52},
        {"forbidden cells in the range cost nothing more", "xx", "2x04", 52},
        {"more days than the week asks for every day", "", "9x04", 40},
        {"stretch and window codes are not day counts, whatever their day", "", "2B1@3I023i24", 60},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Cuad cuad;
        std::copy(c.celdas.begin(), c.celdas.end(), cuad.b);
        EXPECT_EQ(c.pref ? ContarPermitidas(cuad.b, pref(c.pref).b) : ContarPermitidas(cuad.b), c.permitidas);
    }
}

TEST_F(Medidas, CapacidadAulaIsTheLowestCapacityOverTheCells)
{
    const struct
    {
        std::string celdas;
        int cuantas;
        int capacidad;
    } casos[] = {
        {"35", 2, 3}, {"9", 1, 9}, {"z", 1, 0}, {".", 1, 1}, {"x4", 2, 1}, {"35", 0, 9}, {"95z", 2, 5},
        // Every mark that allows one class, and marks that limit nothing.
        {"p", 1, 1}, {"a", 1, 1}, {"d", 1, 1}, {"o", 1, 1}, {"18", 2, 1}, {"8", 1, 8},
        {"0", 1, 9}, {"Z", 1, 9}, {"P", 1, 9}, {"q", 1, 9}, {" ", 1, 9}, {std::string(1, '\0'), 1, 9},
        {"\xe1", 1, 9}, {"\xff", 1, 9},
        // A closed slot closes the room whatever comes after it.
        {"z8", 2, 0}, {"z.", 2, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.celdas);
        Cuad cuad;
        std::copy(c.celdas.begin(), c.celdas.end(), cuad.b + 10);
        EXPECT_EQ(CapacidadAula(cuad.b, 10, c.cuantas), c.capacidad);
    }
    Cuad cuad;
    EXPECT_EQ(CapacidadAula(cuad.b, TamCuad - 1, 10), 1); // stops at the end of the pattern
}

TEST_F(Medidas, ContarHuecosCountsGapsPerStretchAndBadlyPlacedClasses)
{
    Entidad &p = entidad(Profes, NProfes, 0, "ANA");
    p.Cuad[6] = 'x';
    std::strcpy(p.Pref, "Ap01");
    Ocupacion &o = OcupacionProfes[0];
    ocupar(o, 0, 2);
    ocupar(o, 6, 8);
    ocupar(o, IndiceSlot(1, 2), IndiceSlot(1, 3));
    ocupar(o, IndiceSlot(1, 5), IndiceSlot(1, 6), 1); // the second time frame does not count

    Huecos h = ContarHuecos(p, o);
    EXPECT_EQ(h.Huecos, 4);
    EXPECT_EQ(h.EnProhibidas, 1);
    EXPECT_EQ(h.EnNoPreferidas, 2);

    // Monday's gap is slots 2-5: a cut within it splits it off.
    for (const auto &[cortes, huecos] : {std::pair{std::vector<int>{2}, 0}, {{5}, 4}, {{1, 2}, 0}, {{4, 1}, 0}}) {
        std::fill(std::begin(Cortes), std::end(Cortes), 0);
        std::ranges::copy(cortes, Cortes);
        ReconstruirBloques();
        EXPECT_EQ(ContarHuecos(p, o).Huecos, huecos) << cortes.front();
    }
}

// The longest week (days running across the 64-slot words) filled at random
// on both time frames, under random marks, with and without cuts: the gaps and
// the classes on barred or not-preferred cells are those a plain count of the
// first frame's cells finds, stretch by stretch.
TEST_F(Medidas, ContarHuecosMatchesACountOfTheCellsOnRandomWeeks)
{
    NumDias = MaxDias;
    NumHoras = MaxHoras;
    const int n = 2 * NumHoras;
    std::mt19937 azar(7);
    Entidad &p = entidad(Profes, NProfes, 0, "ANA");
    for (const std::vector<int> &cortes : {std::vector<int>{}, {3}, {4, 9, 15}}) {
        std::fill(std::begin(Cortes), std::end(Cortes), 0);
        std::ranges::copy(cortes, Cortes);
        ReconstruirBloques();
        std::vector<int> limites{0};
        for (const int h : cortes)
            limites.push_back(2 * h);
        limites.push_back(n);
        for (int ronda = 0; ronda < 20; ++ronda) {
            SCOPED_TRACE(testing::Message() << cortes.size() << " cuts, round " << ronda);
            for (int x = 0; x < SlotsSemana(); ++x)
                p.Cuad[x] = ".opx"[azar() % 4];
            Ocupacion o(2);
            const unsigned llenas = azar() % 4; // out of four cells, on average
            for (int capa = 0; capa < 2; ++capa)
                for (int x = 0; x < SlotsSemana(); ++x)
                    if (azar() % 4 < llenas)
                        o.poner(capa, x, int(azar() % 50));

            Huecos esperado;
            for (int d = 0; d < NumDias; ++d)
                for (std::size_t j = 0; j + 1 < limites.size(); ++j) {
                    std::vector<int> clases;
                    for (int s = limites[j]; s < limites[j + 1]; ++s)
                        if (o.celda(0, IndiceSlot(d, s)) >= 0)
                            clases.push_back(IndiceSlot(d, s));
                    if (clases.empty())
                        continue;
                    esperado.Huecos += clases.back() - clases.front() + 1 - int(clases.size());
                    for (const int x : clases) {
                        esperado.EnProhibidas += p.Cuad[x] == 'x';
                        esperado.EnNoPreferidas += p.Cuad[x] == 'p' || p.Cuad[x] == 'x';
                    }
                }
            const Huecos h = ContarHuecos(p, o);
            EXPECT_EQ(h.Huecos, esperado.Huecos);
            EXPECT_EQ(h.EnProhibidas, esperado.EnProhibidas);
            EXPECT_EQ(h.EnNoPreferidas, esperado.EnNoPreferidas);
        }
    }
}

TEST_F(Medidas, IncumplePrefWeighsFreeDaysAtTheLevelAsked)
{
    Ocupacion o(2);
    const Pref p = pref("2p04");
    EXPECT_EQ(IncumplePref(o, p.b, IndiceSlot(0, 6), 'p'), 0);

    for (int d = 0; d < 4; ++d)
        ocupar(o, IndiceSlot(d, 0), IndiceSlot(d, 2), d % 2); // either time frame takes a cell
    EXPECT_EQ(IncumplePref(o, p.b, IndiceSlot(4, 6), 'p'), 1);
    EXPECT_EQ(IncumplePref(o, p.b, IndiceSlot(4, 1), 'p'), 2); // the piece would take the last free day
    EXPECT_EQ(IncumplePref(o, p.b, IndiceSlot(4, 6), 'x'), 0); // below the level asked
    EXPECT_EQ(IncumplePref(o, pref("").b, IndiceSlot(4, 1), 'p'), 0);
}

// The longest week: its days run across the grid's bit words, so one taken
// cell is seen at each end of a range and nowhere outside it, on every day.
TEST_F(Medidas, IncumplePrefSeesOneTakenCellAnywhereInTheWeek)
{
    NumDias = MaxDias;
    NumHoras = MaxHoras;
    const struct
    {
        const char *pref; // all seven days asked free over the range
        int desde;
        int hasta;
    } rangos[] = {{"7p0X", 0, 40}, {"7p8I", 8, 25}, {"7pHI", 24, 25}};
    for (int d = 0; d < NumDias; ++d)
        for (int s = 0; s < 2 * NumHoras; ++s) {
            Ocupacion o(2);
            o.poner((d + s) % 2, IndiceSlot(d, s), 0);
            for (const auto &r : rangos) {
                SCOPED_TRACE(testing::Message() << r.pref << " day " << d << " slot " << s);
                EXPECT_EQ(IncumplePref(o, pref(r.pref).b, -1, 'p'), s >= r.desde && s < r.hasta ? 1 : 0);
            }
        }
}

TEST_F(Medidas, IncumplePrefWeighsWindowPairsOnTheirDays)
{
    const struct
    {
        const char *nombre;
        const char *pref;
        std::vector<int> ocupadas;
        int posicion;
        int incumple;
    } casos[] = {
        {"every day: the piece in one window, the other taken", "@I02@i24", {IndiceSlot(2, 3)}, IndiceSlot(2, 0), 2},
        {"every day: the other window free", "@I02@i24", {IndiceSlot(1, 3)}, IndiceSlot(2, 0), 0},
        {"every day: a piece outside both windows is not weighed", "@I02@i24", {IndiceSlot(2, 0), IndiceSlot(2, 3)},
         IndiceSlot(2, 6), 0},
        {"Monday's window, Tuesday's taken", "AI02Bi24", {IndiceSlot(1, 3)}, IndiceSlot(0, 1), 2},
        {"Monday's window, Tuesday's free", "AI02Bi24", {IndiceSlot(0, 3)}, IndiceSlot(0, 1), 0},
        {"Tuesday's window, Monday's taken", "AI02Bi24", {IndiceSlot(0, 0)}, IndiceSlot(1, 2), 2},
        {"a day-specific pair is not weighed on other days", "AI02Bi24", {IndiceSlot(1, 3)}, IndiceSlot(2, 0), 0},
        {"a window without its partner is not a pair", "@I02", {IndiceSlot(2, 1)}, IndiceSlot(2, 0), 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Ocupacion o(2);
        for (int s : c.ocupadas)
            o.poner(0, s, 0);
        EXPECT_EQ(IncumplePref(o, pref(c.pref).b, c.posicion, 'p'), c.incumple);
    }
}

TEST_F(Medidas, IncumplePrefWeighsFreeStretches)
{
    Ocupacion o(2);
    ocupar(o, IndiceSlot(0, 0), IndiceSlot(0, 1));
    // With no cut the one stretch covers no slot: never a shortfall.
    EXPECT_EQ(IncumplePref(o, pref("@B1@").b, IndiceSlot(0, 5), 'p'), 0);

    cortar({2, 4}); // stretches 0-3, 4-7, 8-11
    const struct
    {
        const char *pref;
        int posicion;
        int incumple;
    } casos[] = {
        {"@B2@", IndiceSlot(0, 5), 1}, // stretch 0 taken, stretch 1 by the piece
        {"@B2@", IndiceSlot(0, 1), 0},
        {"@B3@", IndiceSlot(1, 0), 1},
        {"@B7@", IndiceSlot(0, 5), 1}, // more than the day has: all but one
        {"AB2@", IndiceSlot(0, 5), 1},
        {"BB2@", IndiceSlot(0, 5), 0}, // Tuesday's condition, Monday's piece
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pref);
        EXPECT_EQ(IncumplePref(o, pref(c.pref).b, c.posicion, 'p'), c.incumple);
    }
}

TEST_F(Medidas, IncumplePrefTotalAddsUpTheWholeGridAndIsNeverNegative)
{
    cortar({2, 4});
    Ocupacion o(2);
    ocupar(o, IndiceSlot(0, 0), IndiceSlot(0, 1));
    ocupar(o, IndiceSlot(0, 4), IndiceSlot(0, 5));
    ocupar(o, IndiceSlot(3, 2), IndiceSlot(3, 3));
    const struct
    {
        const char *pref;
        int total;
    } casos[] = {
        {"", 0},
        {"3x04", 0},         // three days free, three asked
        {"1x04", 0},         // more days free than asked: never below 0
        {"5x04", 2},         // Monday and Thursday taken
        {"@I02@i46", 2},     // both of Monday's windows taken
        {"AI02Bi46", 1},
        {"@B3@", 3},         // Monday short by 2, Thursday by 1
        {"DB3@", 1},
        {"2B3@", 0},         // a stored day count on a stretch code is ignored
        {"1x04@I02@i46", 0}, // two spare free days make up for the windows
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pref);
        EXPECT_EQ(IncumplePrefTotal(o, pref(c.pref).b), c.total);
    }
}

TEST_F(Medidas, IncumplePrefSesionSeesOnlyThePiecesOfItsOwnClassLine)
{
    entidad(Grupos, NGrupos, 3, "1A");
    Sesion &propia = Sesiones[1];
    propia.Asig = 5;
    propia.Grupo = 3;
    Sesion &ajena = Sesiones[2];
    ajena.Asig = 6;
    ajena.Grupo = 3;
    Ocupacion &o = OcupacionGrupos[3];
    ocupar(o, IndiceSlot(1, 3), IndiceSlot(1, 4), 0, 2);

    Sesion pieza = propia;
    const Pref p = pref("@I02@i24");
    EXPECT_EQ(IncumplePrefSesion(pieza, p.b, IndiceSlot(1, 0), 'p'), 0);
    ocupar(o, IndiceSlot(1, 3), IndiceSlot(1, 4), 0, 1);
    EXPECT_EQ(IncumplePrefSesion(pieza, p.b, IndiceSlot(1, 0), 'p'), 2);
    // Weighed wherever the piece would start on the day.
    EXPECT_EQ(IncumplePrefSesion(pieza, p.b, IndiceSlot(1, 8), 'p'), 0);
    ocupar(o, IndiceSlot(1, 0), IndiceSlot(1, 1), 0, 1);
    EXPECT_EQ(IncumplePrefSesion(pieza, p.b, IndiceSlot(1, 8), 'p'), 2);

    pieza.Grupo = Ninguno;
    EXPECT_EQ(IncumplePrefSesion(pieza, p.b, IndiceSlot(1, 0), 'p'), 0);
}

TEST_F(Medidas, HorasClaseAddsClassLinesAndEachConnectionOnce)
{
    entidad(Grupos, NGrupos, 0, "1A");
    entidad(Grupos, NGrupos, 1, "1B");
    entidad(Profes, NProfes, 0, "ANA");
    linea(0, "MAT", 0, 0, "3");
    linea(1, "LEN", 0, Ninguno, "1\xBD");
    // Connection 5: lines 2 and 3 of group 0, line 4 of group 1.
    for (int i : {2, 3, 4}) {
        Asig &a = linea(i, "OPT", i == 4 ? 1 : 0, Ninguno, "9");
        a.NCON = 5;
        std::strcpy(a.SESI, "2.2");
        std::strcpy(a.SESICON, "2");
    }
    Conexiones[5].Filas = 3;
    Conexiones[5].Columnas = 2;
    RejillasConex[5].assign(8, CeldaConex{Ninguno, 255});
    const auto celda = [](int fila, int col, int asig, int unidad) {
        RejillasConex[5][std::size_t(fila * 2 + col)] = CeldaConex{asig, std::uint8_t(unidad)};
    };
    celda(0, 0, 2, 2);
    celda(1, 0, 3, 3);
    celda(2, 0, 4, 6); // another group's longer piece
    celda(0, 1, 2, 2);
    celda(3, 1, 2, 9); // the summary row is not a row of pieces

    // 6 + 3, then each connected line's 4 taught outside, then columns 3 + 2.
    EXPECT_EQ(HorasClaseGrupo(0), 6 + 3 + 4 + 4 + 5);
    EXPECT_EQ(HorasClase(1, 0), HorasClaseGrupo(0));
    EXPECT_EQ(HorasClaseGrupo(1), 4 + 6);
    EXPECT_EQ(HorasClase(2, 0), 6);
    EXPECT_EQ(HorasClase(3, 0), 0);
    EXPECT_EQ(HorasClase(4, 0), 0);
    EXPECT_EQ(HorasClaseGrupo(Ninguno), 0);
    EXPECT_EQ(HorasClaseDeTodas(1, 2), (std::vector<std::int32_t>{6 + 3 + 4 + 4 + 5, 4 + 6}));

    // A grid cut short of what its header says: the cells past its end are
    // empty, here group 1's piece.
    RejillasConex[5].resize(4);
    EXPECT_EQ(HorasClaseDeTodas(1, 2), (std::vector<std::int32_t>{6 + 3 + 4 + 4 + 5, 4}));
    EXPECT_EQ(HorasClaseGrupo(1), 4);
}

// Every entity's class time at once must be what each asked alone gives:
// random connections whose grids hold pieces of several groups, teachers and
// rooms in one column, empty and zero-length cells, cells naming no line or
// a free one, and grids cut short of their header.
TEST_F(Medidas, HorasClaseDeTodasAnswersAsEachEntityAskedAlone)
{
    for (const unsigned semilla : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(semilla);
        VaciarTablas();
        std::mt19937 azar(semilla);
        const auto hasta = [&](int n) { return int(azar() % unsigned(n)); };
        const int entidades = 6;
        for (int i = 0; i < entidades; ++i) {
            entidad(Grupos, NGrupos, i, ("G" + std::to_string(i)).c_str());
            entidad(Profes, NProfes, i, ("P" + std::to_string(i)).c_str());
            entidad(Aulas, NAulas, i, ("A" + std::to_string(i)).c_str());
        }
        // Owner fields mostly in range, some past the table or none.
        const auto titular = [&] {
            const int r = hasta(10);
            return r < 8 ? hasta(entidades) : r == 8 ? entidades + 1 : Ninguno;
        };
        const int lineas = 40;
        const int conexiones = 4;
        for (int i = 0; i < lineas; ++i) {
            Asig &a = linea(i, "OPT", titular(), titular(), "2");
            a.Aula = titular();
            if (hasta(8) == 0)
                a.ID = Ninguno;
            const int r = hasta(4);
            if (r == 1)
                a.NCON = 1 + hasta(conexiones);
            else if (r == 2)
                a.NCONFLEX = 1 + hasta(conexiones);
            std::strcpy(a.SESI, "2.1");
            std::strcpy(a.SESICON, "1");
        }
        for (int c = 1; c <= conexiones; ++c) {
            Conexiones[std::size_t(c)].Filas = 1 + hasta(5);
            Conexiones[std::size_t(c)].Columnas = 1 + hasta(4);
            const int celdas = (Conexiones[std::size_t(c)].Filas + 1) * Conexiones[std::size_t(c)].Columnas;
            RejillasConex[std::size_t(c)].assign(std::size_t(c == conexiones ? celdas / 2 : celdas),
                                                 CeldaConex{Ninguno, 255});
            for (CeldaConex &celda : RejillasConex[std::size_t(c)]) {
                const int r = hasta(10);
                celda.Asig = r < 7 ? hasta(lineas) : r == 7 ? Ninguno : r == 8 ? -1 : lineas + 3;
                const int u = hasta(8);
                celda.Unidad = std::uint8_t(u == 0 ? 255 : u - 1);
            }
        }
        for (int tipo = 1; tipo <= 3; ++tipo) {
            SCOPED_TRACE(tipo);
            const std::vector<std::int32_t> todas = HorasClaseDeTodas(tipo, entidades);
            ASSERT_EQ(todas.size(), std::size_t(entidades));
            for (int i = 0; i < entidades; ++i)
                EXPECT_EQ(todas[std::size_t(i)], HorasClase(tipo, i)) << i;
        }
    }
}

TEST_F(Medidas, HorasClaseProfAddsItsShareOfTheClassesOfTeacherStar)
{
    Entidad &g = entidad(Grupos, NGrupos, 1, "1B");
    std::strcpy(g.DatosGrupo.NIVEL, "ESO");
    std::strcpy(g.DatosGrupo.CURSO, "1");
    entidad(Grupos, NGrupos, 0, "1A"); // same subject, another level
    entidad(Profes, NProfes, 0, "ANA");
    entidad(Profes, NProfes, 1, "LUIS");
    std::strcpy(linea(0, "MAT", 0, Indeterminado, "5").PROF, "*");
    std::strcpy(linea(1, "MAT", 1, Indeterminado, "4").PROF, "*");
    linea(2, "LEN", 1, 1, "2");

    AsigProf &f = AsigProfs[0];
    f.ID = 0;
    NAsigProfs = 1;
    std::strcpy(f.ASIG, "MAT");
    std::strcpy(f.NIVEL, "ESO");
    std::strcpy(f.CURSO, "1");
    std::strcpy(f.PR[2], "ANA");
    f.NGR[2] = 2;
    std::strcpy(f.PR[3], "LUIS");
    f.NGR[3] = 1;

    EXPECT_EQ(DuracionAsigNivelCurso("MAT", "ESO", "1"), 8.0);
    EXPECT_EQ(DuracionAsigNivelCurso("MAT", "ESO", "2"), 0.0);
    EXPECT_EQ(HorasClaseProf(0), 16);
    EXPECT_EQ(HorasClaseProf(1), 4 + 8);
}

TEST_F(Medidas, PonderarHorasGrupoWeighsHoursBySubject)
{
    NNomAsgs = 2;
    NomAsgs[0].POND = 2;
    NomAsgs[1].POND = 1;
    linea(0, "MAT", 0, 0, "3").NomAsg = 0;
    for (int i : {1, 2}) {
        Asig &opt = linea(i, "OPT", 0, 0, "2");
        opt.NomAsg = 1;
        opt.NCON = 4; // counted once
    }
    linea(3, "XX", 0, 0, "5").NomAsg = 2;  // outside the subject names
    linea(4, "MAT", 1, 0, "5").NomAsg = 0; // another group

    const struct
    {
        int divisor;
        int resultado;
    } casos[] = {{1, 17}, {5, 4}, {0, 1}, {-3, 1}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.divisor);
        EXPECT_EQ(PonderarHorasGrupo(0, c.divisor), c.resultado);
    }
}

TEST_F(Medidas, DescribirSesionLaysOutFixedColumns)
{
    NNomAsgs = 1;
    std::strcpy(NomAsgs[0].ABREV, "MATEMATICA");
    entidad(Grupos, NGrupos, 0, "1A");
    entidad(Grupos, NGrupos, 1, "1B");
    entidad(Profes, NProfes, 0, "ANA");
    entidad(Aulas, NAulas, 0, "AULA1");

    Sesion s = Sesiones[0];
    s.Asig = 0;
    s.NomAsg = 0;
    s.Grupo = 0;
    s.GrupoReasignado = 1;
    s.Prof = Indeterminado;
    s.ProfElegido = 0;
    s.Aula = 0;
    s.Duracion = 2;
    s.Unidades = 3;
    s.Pieza = 1;
    s.TIPO = 'T';
    s.NCON = 12;
    s.NCONFLEX = Ninguno;

    std::string esperado(56, ' ');
    for (auto [columna, t] : {std::pair{0, "MATEMATICA"}, {11, "1B"}, {22, "ANA"}, {33, "AULA1"},
                              {44, "2.0"}, {50, "T"}, {53, "12"}})
        esperado.replace(std::size_t(columna), std::strlen(t), t);

    char texto[TamDescripcionSesion];
    DescribirSesion(s, texto);
    EXPECT_EQ(std::string(texto), esperado);

    s.Duracion = 4; // a piece longer than a unit gives its own length
    s.TIPO = '\0';
    s.NCONFLEX = 301;
    DescribirSesion(s, texto);
    EXPECT_EQ(std::string(texto).substr(44), "2.0      301");

    MediasHoras = 1;
    s.Duracion = 1;
    DescribirSesion(s, texto);
    EXPECT_EQ(std::string(texto).substr(44, 6), "2.0   ");

    s.Asig = Ninguno;
    DescribirSesion(s, texto);
    EXPECT_EQ(std::string(texto), "");
}

TEST_F(Medidas, ResumenPreferenciasCountsPermittedAndForbiddenHalvesPerHour)
{
    HeadlessMainWindow ventana;
    setMainWindowServices(&ventana);

    Entidad &a = entidad(Grupos, NGrupos, 0, "1A");
    Entidad &b = entidad(Grupos, NGrupos, 1, "1B");
    entidad(Grupos, NGrupos, 2, "2A");
    a.Cuad[0] = 'x';
    b.Cuad[1] = 'z';
    b.Cuad[2] = 'a';
    a.Cuad[IndiceSlot(4, 11)] = 'x';

    ResumenSemana resumen;
    resumen[0] = {7, 7, 7, 7};
    ResumenPreferencias("*", "1*", "*", "*", 1, resumen);
    EXPECT_EQ(resumen[0], (ResumenHora{1, 1, 1, 1}));
    EXPECT_EQ(resumen[1], (ResumenHora{2, 0, 2, 0}));
    EXPECT_EQ(resumen[std::size_t(4 * NumHoras + 5)], (ResumenHora{2, 0, 1, 1}));
    EXPECT_EQ(ventana.statusTexts, (std::vector<QByteArray>{" - Trabajando . . .", ""}));
    EXPECT_FALSE(ventana.busy);

    // Class lines: 0 and 1 share connection 3, 2 is on its own; 3 is of
    // another subject.
    for (int i = 0; i < 4; ++i) {
        Asig &l = linea(i, i == 3 ? "LEN" : "MAT", 0, Ninguno, "2");
        std::strcpy(l.GRUP, "1A");
        std::strcpy(l.PROF, "ANA");
        std::strcpy(l.AULA[1], "A1");
    }
    Asigs[0].NCON = Asigs[1].NCON = 3;
    std::strcpy(Asigs[1].Pref, "Ax24");
    std::strcpy(Asigs[2].Pref, "Bx01");
    ResumenPreferencias("MAT", "1A", "*", "A*", 0, resumen);
    // The connection is summed once, with its group's pattern and both
    // lines' conditions; line 2 with the group's pattern and its own.
    EXPECT_EQ(resumen[0], (ResumenHora{0, 2, 2, 0}));
    EXPECT_EQ(resumen[1], (ResumenHora{1, 1, 1, 1}));
    EXPECT_EQ(resumen[std::size_t(NumHoras)], (ResumenHora{1, 1, 2, 0}));

    ResumenPreferencias("MAT", "1A", "*", "B*", 0, resumen);
    EXPECT_EQ(resumen[0], (ResumenHora{0, 0, 0, 0}));
    setMainWindowServices(nullptr);
}

} // namespace
