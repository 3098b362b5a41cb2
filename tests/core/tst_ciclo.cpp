/*
 * Checks that the global timetable tables can be reserved, emptied, read and freed, and that the
 * rules on half hours and stale free texts hold. The tables are global vectors with separate
 * counters, so the Ciclo fixture reserves them before a test and frees them after it.
 * cargarDocumento fills them, a core function such as VaciarTablas or VaciarSolucion runs, and the
 * expect helpers compare the outcome with the empty state. The out-of-memory test stays outside
 * the fixture because it has to start with nothing allocated.
 */
#include "FalloMemoria.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/MainWindowServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// A free slot is marked '.', so a grid that was only zeroed does not count as empty.
bool cuadVacio(const char (&cuad)[MaxSlots])
{
    return std::ranges::all_of(cuad, [](char c) { return c == '.'; });
}

bool ocupacionVacia(const Ocupacion &o, int capas)
{
    // Compared first because the loop asks for cells up to layer capas - 1, which a grid with
    // fewer layers does not have.
    if (o.capas() != capas)
        return false;
    // -1 is the free mark; 0 is a real session index.
    for (int capa = 0; capa < capas; ++capa)
        for (int slot = 0; slot < MaxSlots; ++slot)
            if (o.celda(capa, slot) != -1)
                return false;
    return true;
}

bool sesionVacia(const Sesion &s)
{
    // An empty session is not a zeroed one: its references are Ninguno, Fila and Columna are 255
    // and Unidades is 1. Inicio is 0, although an unplaced piece carries -1, so Inicio alone
    // cannot tell an empty record from a piece at slot 0.
    const std::int32_t ninguno[] = {s.Asig, s.NomAsg, s.Grupo, s.Prof, s.ProfElegido, s.Prof2,
                                    s.Aula, s.AulaElegida, s.Aula2, s.GrupoReasignado,
                                    s.ProfReasignado, s.AulaReasignada};
    return std::ranges::all_of(ninguno, [](std::int32_t v) { return v == Ninguno; })
        && s.NCON == Ninguno && s.NCONFLEX == Ninguno && s.NIVELCON == Ninguno && s.Fila == 255
        && s.Columna == 255 && s.Pieza == 0 && s.Unidades == 1 && s.Serie == Ninguno
        && s.Siguiente == 0 && s.Inicio == 0 && s.Flags == 0 && s.FilaAsigProf == 0;
}

bool textoLibreVacio(const TextoLibre &t)
{
    return t.Slot == -1 && t.Prof == Ninguno && t.Grupo == Ninguno && t.Aula == Ninguno
        && t.Lineas[0][0] == '\0';
}

// Checks an entity table with its parallel occupancy table. capas is NumMarcos for teachers and
// groups and CapasAula for rooms. A failed ASSERT leaves only this helper; the caller goes on with
// its next check.
void expectEntidadesVacias(const std::vector<Entidad> &tabla, const std::vector<Ocupacion> &ocupacion,
                           int limite, int capas)
{
    ASSERT_EQ(tabla.size(), std::size_t(limite));
    ASSERT_EQ(ocupacion.size(), std::size_t(limite));
    EXPECT_TRUE(std::ranges::all_of(tabla, [](const Entidad &e) {
        return e.ID == Ninguno && e.ABREV[0] == '\0' && e.NOMBRE[0] == '\0' && cuadVacio(e.Cuad);
    }));
    EXPECT_TRUE(std::ranges::all_of(ocupacion, [capas](const Ocupacion &o) { return ocupacionVacia(o, capas); }));
}

// The data part of an empty model: what VaciarTablas promises.
void expectDatosVacios()
{
    EXPECT_EQ(NNomAsgs, 0);
    EXPECT_EQ(NAsigs, 0);
    EXPECT_EQ(NGrupos, 0);
    EXPECT_EQ(NProfes, 0);
    EXPECT_EQ(NAulas, 0);
    EXPECT_EQ(NAsigProfs, 0);
    EXPECT_EQ(NAsigDeparts, 0);
    EXPECT_EQ(NConciertos, 0);
    EXPECT_EQ(NTextosLibres, 0);

    EXPECT_TRUE(std::ranges::all_of(NomAsgs, [](const NomAsg &r) { return r.ID == Ninguno && r.ABREV[0] == '\0'; }));
    expectEntidadesVacias(Profes, OcupacionProfes, MaxProfes, NumMarcos);
    expectEntidadesVacias(Grupos, OcupacionGrupos, MaxGrupos, NumMarcos);
    expectEntidadesVacias(Aulas, OcupacionAulas, MaxAulas, CapasAula);
    EXPECT_TRUE(std::ranges::all_of(Asigs, [](const Asig &a) {
        return a.ID == Ninguno && a.NomAsg == Ninguno && a.Grupo == Ninguno && a.Prof == Ninguno
            && a.Aula == Ninguno && a.NomAsgActiv == Ninguno && a.NCON == Ninguno && a.NCONFLEX == Ninguno
            && a.NIVELCON == Ninguno && a.ASIG[0] == '\0' && cuadVacio(a.Cuad);
    }));
    const auto profesNinguno = [](const auto &r) {
        return r.ID == Ninguno && r.NomAsg == Ninguno
            && std::ranges::all_of(r.Prof, [](std::int32_t p) { return p == Ninguno; });
    };
    EXPECT_TRUE(std::ranges::all_of(AsigProfs, profesNinguno));
    EXPECT_TRUE(std::ranges::all_of(AsigDeparts, profesNinguno));
    EXPECT_TRUE(std::ranges::all_of(Conciertos, [](const Concierto &c) { return c.ID == Ninguno; }));
    EXPECT_TRUE(cuadVacio(EntidadAux.Cuad));
    EXPECT_TRUE(std::ranges::all_of(ComentariosEnt, [](const ComentarioEnt &c) {
        return c.ID == Ninguno && c.Tipo == 0 && c.Texto[0] == '\0';
    }));
    EXPECT_EQ(ComentarioSoluc[0][0], '\0');
    EXPECT_EQ(ComentarioSoluc[1][0], '\0');

    EXPECT_TRUE(std::ranges::all_of(ListaDeshacer, [](const PasoDeshacer &p) { return p.Paso == -1 && p.Sesion == 0; }));
    EXPECT_EQ(NumPasos, 0);
    EXPECT_EQ(PasoActual, 0);

    // The size is asserted before the loop indexes the table. Inside the loop ASSERT stops at the
    // first bad connection, and the streamed n tells which one it was.
    ASSERT_EQ(Conexiones.size(), std::size_t(MaxConexiones));
    for (int n = 0; n < MaxConexiones; ++n) {
        const Conex &c = Conexiones[std::size_t(n)];
        // An empty connection still has a background colour, which depends on its index: 0 and 23
        // share one.
        ASSERT_EQ(c.COLORFONDO, ColorDefecto(n)) << n;
        ASSERT_TRUE(c.ESTILOFOND == 5 && c.COLORFUENT == 0 && c.Tipo == 0 && c.Filas == 0 && c.Columnas == 0) << n;
        ASSERT_TRUE(MiembrosConex[std::size_t(n)].empty() && RejillasConex[std::size_t(n)].empty()
                    && RejillasCopiaConex[std::size_t(n)].empty() && NMiembrosConex[std::size_t(n)] == 0)
            << n;
    }
}

void expectSolucionVacia(bool conTextos)
{
    EXPECT_EQ(UltimaSesion, 0);
    EXPECT_TRUE(std::ranges::all_of(Sesiones, sesionVacia));
    // Each grid is asked for its own layer count, so only the cells are judged here;
    // expectEntidadesVacias checks the number of layers.
    for (const auto *ocupacion : {&OcupacionProfes, &OcupacionGrupos, &OcupacionAulas})
        EXPECT_TRUE(std::ranges::all_of(*ocupacion, [](const Ocupacion &o) { return ocupacionVacia(o, o.capas()); }));
    // GruposDados sits in a data table but belongs to the solution: it goes back to 0 while the
    // Prof list of the same record stays.
    EXPECT_TRUE(std::ranges::all_of(AsigProfs, [](const AsigProf &a) {
        return std::ranges::all_of(a.GruposDados, [](std::uint8_t g) { return g == 0; });
    }));
    if (conTextos) {
        EXPECT_TRUE(std::ranges::all_of(TextosLibres, textoLibreVacio));
    }
    EXPECT_EQ(SesionEditada, -1);
    EXPECT_EQ(SesionActual, -1);
    EXPECT_EQ(SesionAPoner, -1);
}

// A little of everything a loaded document leaves behind, solution included.
void cargarDocumento()
{
    // Records are written by index without resizing, so the tables must already be reserved.
    NNomAsgs = 2;
    NomAsgs[1].ID = 1;
    std::strcpy(NomAsgs[1].ABREV, "MAT");
    for (auto *t : {&Profes, &Grupos, &Aulas}) {
        (*t)[0].ID = 0;
        std::strcpy((*t)[0].ABREV, "X");
        (*t)[0].Cuad[3] = 'N';
    }
    NProfes = NGrupos = NAulas = 1;
    // The value stored is session 0, not the free mark. Teacher and room use layers 1 and 9, so a
    // clear that reached only layer 0 would be noticed.
    OcupacionProfes[0].poner(1, 3, 0);
    OcupacionGrupos[0].poner(0, 3, 0);
    OcupacionAulas[0].poner(9, 3, 0);
    NAsigs = 1;
    Asigs[0].ID = 0;
    Asigs[0].NomAsg = 1;
    Asigs[0].NCON = 4;
    Asigs[0].Cuad[0] = 'P';
    NAsigProfs = 1;
    AsigProfs[0].ID = 0;
    AsigProfs[0].Prof[0] = 0;
    AsigProfs[0].GruposDados[2] = 3;
    NAsigDeparts = 1;
    AsigDeparts[0].ID = 0;
    NConciertos = 1;
    Conciertos[0].ID = 0;
    EntidadAux.Cuad[7] = 'N';
    // An index, not a count: session 0 is the last one in use.
    UltimaSesion = 0;
    Sesiones[0].Asig = 0;
    Sesiones[0].Inicio = 3;
    NTextosLibres = 1;
    // Record 5 is filled although the count is 1, so a clear that walked only NTextosLibres
    // records would leave this text behind.
    TextosLibres[5].Slot = 8;
    TextosLibres[5].Prof = 0;
    std::strcpy(ComentarioSoluc[0], "solucion");
    std::strcpy(ComentarioSoluc[1], "datos");
    ComentariosEnt[0] = {'P', {}, 0, "un comentario"};
    // Step 0 takes session 0 from nowhere (-1) to slot 3, which agrees with its Inicio above.
    ListaDeshacer[0] = {0, 1, 0, -1, 3, -1};
    NumPasos = 1;
    PasoActual = 0;
    Conexiones[4].Filas = 1;
    Conexiones[4].Columnas = 1;
    Conexiones[4].Tipo = 1;
    // The closing -1 is stored but not counted: two elements, one member.
    MiembrosConex[4] = {0, -1};
    NMiembrosConex[4] = 1;
    // One row and one column need (1 + 1) * 1 = 2 cells, because a grid also carries a summary
    // row.
    RejillasConex[4].assign(2, CeldaConex{});
    RejillasCopiaConex[4].assign(2, CeldaConex{});
    SesionEditada = SesionActual = SesionAPoner = 0;
}

// googletest calls TearDown even when SetUp failed or the test has freed the tables itself, so
// LiberarTablas has to cope with tables that are already empty.
class Ciclo : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ReservarTablas()); }
    void TearDown() override { LiberarTablas(); }
};

TEST_F(Ciclo, ReservarTablasGivesFullSizeEmptyTablesAndTheDefaultWeek)
{
    // The document and the unusual week move the state away from its defaults; otherwise the
    // checks could pass on what SetUp had left.
    cargarDocumento();
    NumDias = 7;
    NumHoras = 20;
    Cortes[2] = 4;
    MaxHorasDia = 9;
    MinHorasDia = 0;

    ASSERT_TRUE(ReservarTablas()); // also over tables already reserved

    // The first six tables carry 5 spare records past their limit; the other five have exactly the
    // size named.
    const struct
    {
        const char *tabla;
        std::size_t tam;
        std::size_t esperado;
    } tams[] = {
        {"NomAsgs", NomAsgs.size(), MaxNomAsgs + 5},
        {"Asigs", Asigs.size(), MaxAsigs + 5},
        {"AsigProfs", AsigProfs.size(), MaxAsigProfs + 5},
        {"AsigDeparts", AsigDeparts.size(), MaxAsigDeparts + 5},
        {"Conciertos", Conciertos.size(), MaxConciertos + 5},
        {"Sesiones", Sesiones.size(), MaxSesiones + 5},
        {"TextosLibres", TextosLibres.size(), MaxTextosLibres},
        {"CopiaConexiones", CopiaConexiones.size(), MaxConexiones},
        {"ComentariosEnt", ComentariosEnt.size(), MaxComentariosEnt},
        {"Combinaciones", Combinaciones.size(), RegistrosCombinaciones},
        {"ListaDeshacer", ListaDeshacer.size(), MaxPasosDeshacer},
    };
    for (const auto &t : tams)
        EXPECT_EQ(t.tam, t.esperado) << t.tabla;

    expectDatosVacios();
    expectSolucionVacia(true);
    EXPECT_EQ(NumDias, 5);
    EXPECT_EQ(NumHoras, 6);
    EXPECT_TRUE(std::ranges::all_of(Cortes, [](std::int32_t c) { return c == 0; }));
    EXPECT_EQ(MaxHorasDia, 5);
    EXPECT_EQ(MinHorasDia, 2);
}

TEST_F(Ciclo, VaciarTablasAfterADocumentEmptiesTheDataAndDisablesUndo)
{
    HeadlessMainWindow ventana;
    // Both start enabled, so finding them disabled later shows the work of VaciarTablas.
    ventana.undoEnabled = ventana.redoEnabled = true;
    setMainWindowServices(&ventana);
    cargarDocumento();

    VaciarTablas();
    // ventana is local, so the global pointer to it is cleared before it goes out of scope.
    setMainWindowServices(nullptr);

    expectDatosVacios();
    EXPECT_FALSE(ventana.undoEnabled);
    EXPECT_FALSE(ventana.redoEnabled);
}

TEST_F(Ciclo, VaciarSolucionClearsTheSolutionAndKeepsTheData)
{
    for (const bool conTextos : {false, true}) {
        SCOPED_TRACE(conTextos);
        // Loaded anew in each round, since the first round has already emptied the solution.
        cargarDocumento();

        VaciarSolucion(conTextos);

        expectSolucionVacia(conTextos);
        EXPECT_EQ(TextosLibres[5].Slot, conTextos ? -1 : 8);
        EXPECT_EQ(NAsigs, 1);
        EXPECT_EQ(Asigs[0].NomAsg, 1);
        EXPECT_EQ(AsigProfs[0].Prof[0], 0);
        EXPECT_EQ(Profes[0].Cuad[3], 'N');
        EXPECT_EQ(RejillasConex[4].size(), 2u);
    }
}

// Compares capacity and not size, because clear() empties a vector but keeps its buffer. A new
// table has to be added here by hand, or memory it kept would go unnoticed.
std::vector<std::size_t> capacidades()
{
    return {Asigs.capacity(),         Sesiones.capacity(),       AsigProfs.capacity(),
            AsigDeparts.capacity(),   Conciertos.capacity(),     NomAsgs.capacity(),
            Profes.capacity(),        OcupacionProfes.capacity(), Grupos.capacity(),
            OcupacionGrupos.capacity(), Aulas.capacity(),        OcupacionAulas.capacity(),
            TextosLibres.capacity(),  Combinaciones.capacity(),  Conexiones.capacity(),
            MiembrosConex.capacity(), RejillasConex.capacity(),  NMiembrosConex.capacity(),
            CopiaConexiones.capacity(), RejillasCopiaConex.capacity(), ComentariosEnt.capacity(),
            ListaDeshacer.capacity()};
}

TEST(CicloSinMemoria, AFailedReservationLeavesNothingAllocated)
{
    // A successful run measures how many allocations one reservation makes, so the failure points
    // below move along when tables are added.
    const long antes = asignaciones;
    ASSERT_TRUE(ReservarTablas());
    const long total = asignaciones - antes;
    LiberarTablas();
    ASSERT_EQ(capacidades(), std::vector<std::size_t>(capacidades().size(), 0));

    // The first allocation, one among the entity grids, and the last.
    for (const long exitosas : {0L, total / 2, total - 1}) {
        // Built before the failure is armed, as the trace message may allocate memory itself.
        SCOPED_TRACE(exitosas);
        // The number of allocations that still succeed before one fails. With a total of 40, the
        // rounds let 0, 20 and 39 through, so the 1st, 21st and 40th fail.
        fallarTras = exitosas;
        const bool reservadas = ReservarTablas();
        // Reads the counter and disarms it in one step, before the googletest macros below can
        // allocate.
        const long sinUsar = fallarTras.exchange(-1);
        EXPECT_FALSE(reservadas);
        EXPECT_EQ(sinUsar, -1); // the failure did happen inside ReservarTablas
        EXPECT_EQ(capacidades(), std::vector<std::size_t>(capacidades().size(), 0));
    }

    // A failed reservation must leave nothing behind that blocks the next one.
    EXPECT_TRUE(ReservarTablas());
    LiberarTablas();
}

TEST_F(Ciclo, AccessorsGiveNoRecordOutsideTheTable)
{
    using Acceso = std::function<const void *(int)>;
    // Returning const void * lets accessors of different record types share one table. primero
    // dangles once the tables are freed, so it is used only before that.
    const struct
    {
        const char *nombre;
        Acceso obtener;
        int limite;
        const void *primero;
    } casos[] = {
        {"ObtenerAsig", [](int i) -> const void * { return ObtenerAsig(i); }, MaxAsigs, Asigs.data()},
        {"ObtenerSesion", [](int i) -> const void * { return ObtenerSesion(i); }, MaxSesiones, Sesiones.data()},
        {"ObtenerTextoLibre", [](int i) -> const void * { return ObtenerTextoLibre(i); }, MaxTextosLibres,
         TextosLibres.data()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(c.obtener(0), c.primero);
        EXPECT_NE(c.obtener(c.limite - 1), nullptr);
        EXPECT_EQ(c.obtener(c.limite), nullptr); // the spare records past the limit stay out of reach
        EXPECT_EQ(c.obtener(-1), nullptr);
    }

    // With the tables freed even index 0 is refused, so the accessors must look at the real size
    // and not just at the limit.
    LiberarTablas();
    for (const auto &c : casos)
        EXPECT_EQ(c.obtener(0), nullptr) << c.nombre;
}

TEST_F(Ciclo, ObtenerCeldaConexReachesTheSummaryRowAndNoFurther)
{
    // Connection 7: 2 rows and the summary row, 3 columns.
    Conexiones[7].Filas = 2;
    // (2 + 1) * 3 = 9 cells, stored row by row: row 1, column 2 is cell 1 * 3 + 2 = 5.
    Conexiones[7].Columnas = 3;
    RejillasConex[7].assign(9, CeldaConex{});
    // Connection 8 claims more rows than its grid holds.
    Conexiones[8].Filas = 4;
    // This size would need (4 + 1) * 3 = 15 cells, but the grid has 9. Row 2, column 2 is the last
    // one, cell 8; row 3 would start at cell 9 and gives null.
    Conexiones[8].Columnas = 3;
    RejillasConex[8].assign(9, CeldaConex{});
    // Connection 9 has a size but no grid.
    Conexiones[9].Filas = 1;
    Conexiones[9].Columnas = 1;

    const struct
    {
        int conex, fila, columna;
        const CeldaConex *celda;
    } casos[] = {
        {7, 0, 0, &RejillasConex[7][0]},
        {7, 1, 2, &RejillasConex[7][5]},
        {7, 2, 1, &RejillasConex[7][7]}, // summary row
        {7, 3, 0, nullptr},
        {7, 0, 3, nullptr},
        {7, -1, 0, nullptr},
        {7, 0, -1, nullptr},
        {8, 2, 2, &RejillasConex[8][8]},
        {8, 3, 0, nullptr},
        {9, 0, 0, nullptr},
        {MaxConexiones, 0, 0, nullptr},
        {-1, 0, 0, nullptr},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ObtenerCeldaConex(c.conex, c.fila, c.columna), c.celda)
            << c.conex << " " << c.fila << " " << c.columna;
}

TEST(ColorDefecto, CyclesThroughTheFirstTwentyThreeColours)
{
    // The index wraps at 23: 23 gives colour 0 and 999 gives colour 10. -1 gives colour 22, which
    // a bare % would not do, as it yields -1 in C++.
    const struct
    {
        int i;
        std::int32_t color;
    } casos[] = {{0, 0xFF2020}, {1, 0xFF4040}, {22, 0xFF80FF}, {23, 0xFF2020}, {24, 0xFF4040},
                 {999, ColoresDefecto[999 % 23]}, {-1, 0xFF80FF}};
    for (const auto &c : casos)
        EXPECT_EQ(ColorDefecto(c.i), c.color) << c.i;
}

// One class line with one piece placed on the hour, in a week of 5 days of
// 6 hours; each case makes something use a half hour, or not.
struct MediasHorasCase
{
    const char *nombre;
    std::function<void()> preparar;
    // Expected answer: 0 nothing, 1 a class line, 2 a placed piece, 3 a free text.
    int uso;
};

// Slots come two to the hour, so odd ones fall on a half hour. A day has 12 slots, which makes 13
// the half hour in the first hour of the second day.
const MediasHorasCase MediasHorasCases[] = {
    {"nothing uses half hours", [] {}, 0},
    {"weekly hours", [] { std::strcpy(Asigs[0].NHORAS, "2\xBD"); }, 1},
    {"sessions", [] { std::strcpy(Asigs[0].SESI, "1\xBD"); }, 1},
    {"sessions inside a connection only", [] { std::strcpy(Asigs[0].SESICON, "(\xBD)"); }, 1},
    {"a class line past the count is not looked at", [] { std::strcpy(Asigs[1].NHORAS, "\xBD"); }, 0},
    {"a piece placed on a half hour", [] { Sesiones[0].Inicio = 13; }, 2},
    {"a piece past the last session", [] { Sesiones[1].Inicio = 13; }, 0},
    {"an unplaced piece", [] { Sesiones[0].Inicio = -1; }, 0},
    {"a free text on a half hour", [] { TextosLibres[2].Slot = 13; }, 3},
    {"a free text on a half hour under its teacher's piece is dropped first",
     [] {
         // Teacher 0 gets session 0 at this same slot, so the text is stale and must go before the
         // texts are examined; the answer is then 0 and not 3.
         TextosLibres[2].Slot = 13;
         TextosLibres[2].Prof = 0;
         OcupacionProfes[0].poner(0, 13, 0);
     },
     0},
};

TEST_F(Ciclo, UsoMediasHorasSaysWhatStillUsesHalfHours)
{
    for (const MediasHorasCase &c : MediasHorasCases) {
        SCOPED_TRACE(c.nombre);
        // Both calls are needed to undo the previous case: this one resets the data, the next one
        // the pieces and free texts.
        VaciarTablas();
        VaciarSolucion(true);
        NAsigs = 1;
        Asigs[0].ID = 0;
        SesionesCreadas = 1;
        UltimaSesion = 0;
        Sesiones[0].Asig = 0;
        Sesiones[0].Inicio = 2;
        c.preparar();

        EXPECT_EQ(UsoMediasHoras(), c.uso);
    }
    // Set back by hand, as later tests share this global.
    SesionesCreadas = 0;
}

TEST_F(Ciclo, UsoMediasHorasWithoutSessionsNeverLooksAtTheFreeTexts)
{
    SesionesCreadas = 0;
    TextosLibres[0].Slot = 13;  // on a half hour
    // Slot 200 lies past the 60 slots of the week, so a clean-up would drop this text. Its
    // survival shows that none took place.
    TextosLibres[1].Slot = 200; // past the week
    EXPECT_EQ(UsoMediasHoras(), 0);
    EXPECT_EQ(TextosLibres[1].Slot, 200);
}

struct DepurarCase
{
    const char *nombre;
    std::function<void(TextoLibre &)> preparar;
    bool libre;
};

// The week has 5 * 6 * 2 = 60 slots, so 59 is the last valid one. The slots past the grids and the
// owner out of the table need a range check before a grid is read.
const DepurarCase DepurarCases[] = {
    {"inside the week, nothing under it", [](TextoLibre &) {}, false},
    {"last slot of the week", [](TextoLibre &t) { t.Slot = 59; }, false},
    {"first slot past the week", [](TextoLibre &t) { t.Slot = 60; }, true},
    {"past the grids", [](TextoLibre &t) { t.Slot = MaxSlots + 1; }, true},
    {"negative slot", [](TextoLibre &t) { t.Slot = -2; }, true},
    {"its teacher has a piece there", [](TextoLibre &t) { t.Prof = 0; }, true},
    {"its group has a piece there", [](TextoLibre &t) { t.Grupo = 0; }, true},
    {"its room has a piece there", [](TextoLibre &t) { t.Aula = 0; }, true},
    {"its teacher is busy only in the other time frame", [](TextoLibre &t) { t.Prof = 1; }, false},
    {"another teacher has a piece there", [](TextoLibre &t) { t.Prof = 2; }, false},
    {"an owner out of the table", [](TextoLibre &t) { t.Prof = Indeterminado; }, false},
};

TEST_F(Ciclo, DepurarTextosLibresDropsTheTextsThatNoLongerFit)
{
    // At slot 20: teacher 0, group 0 and room 0 busy in layer 0, teacher 1
    // only in layer 1.
    OcupacionProfes[0].poner(0, 20, 4);
    OcupacionGrupos[0].poner(0, 20, 4);
    OcupacionAulas[0].poner(0, 20, 4);
    OcupacionProfes[1].poner(1, 20, 5);
    for (const DepurarCase &c : DepurarCases) {
        SCOPED_TRACE(c.nombre);
        // Cleared in each case so that a 1 afterwards comes from this call alone.
        Modificado = 0;
        TextoLibre &t = TextosLibres[3];
        // The base text has no owner, so the busy cells at slot 20 do not affect it until a case
        // gives it one of their owners.
        t = TextoLibre{20, {}, Ninguno, Ninguno, Ninguno, {"aviso"}};
        c.preparar(t);
        const TextoLibre antes = t;

        DepurarTextosLibres();

        if (c.libre) {
            EXPECT_TRUE(textoLibreVacio(t));
            EXPECT_EQ(Modificado, 1);
        } else {
            // Compared byte for byte with the copy taken after preparar: a text that stays may not
            // change in any field.
            EXPECT_EQ(std::memcmp(&t, &antes, sizeof t), 0);
            EXPECT_EQ(Modificado, 0);
        }
    }
    Modificado = 0;
}

} // namespace
