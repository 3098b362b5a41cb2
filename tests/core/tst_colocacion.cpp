#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Deshacer.h"
#include "core/EntidadesEfectivas.h"

#include "core/Estructura.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"

#include "platform/MainWindowServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr int NumEntidades = 6;
constexpr int NumAsigs = 12;

struct Pieza
{
    int asig = 0;
    int grupo = 0;
    int prof = 0;
    int aula = 0;
    int banda = 0;
    int desplazamiento = 0;
};

// Every grid of every entity, and the pieces, as one value to compare.
struct Estado
{
    std::vector<Ocupacion> grupos, profes, aulas;
    std::vector<Sesion> sesiones;

    static Estado actual() { return {OcupacionGrupos, OcupacionProfes, OcupacionAulas, Sesiones}; }
    void restaurar() const
    {
        OcupacionGrupos = grupos;
        OcupacionProfes = profes;
        OcupacionAulas = aulas;
        Sesiones = sesiones;
    }
};

std::vector<std::int32_t> celdas(const std::vector<Ocupacion> &rejillas)
{
    std::vector<std::int32_t> todas;
    for (const Ocupacion &o : rejillas)
        for (int capa = 0; capa < o.capas(); ++capa)
            for (int slot = 0; slot < MaxSlots; ++slot)
                todas.push_back(o.celda(capa, slot));
    return todas;
}

void esperarMismasRejillas(const Estado &a, const Estado &b)
{
    EXPECT_EQ(celdas(a.grupos), celdas(b.grupos));
    EXPECT_EQ(celdas(a.profes), celdas(b.profes));
    EXPECT_EQ(celdas(a.aulas), celdas(b.aulas));
}

class Colocacion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NumDias = 5;
        NumHoras = 6;
        MediasHoras = 0;
        UsarBandas = 0;
        std::memset(SolapeMarcos, 0, sizeof SolapeMarcos);
        const auto entidades = [](std::vector<Entidad> &tabla, std::vector<Ocupacion> &rejillas, int capas) {
            tabla.assign(NumEntidades, Entidad{});
            for (int i = 0; i < NumEntidades; ++i) {
                tabla[std::size_t(i)].ID = i;
                std::memset(tabla[std::size_t(i)].Cuad, '.', sizeof(Entidad::Cuad));
            }
            rejillas.assign(NumEntidades, Ocupacion(capas));
        };
        entidades(Grupos, OcupacionGrupos, NumMarcos);
        entidades(Profes, OcupacionProfes, NumMarcos);
        entidades(Aulas, OcupacionAulas, CapasAula);
        Asigs.assign(NumAsigs, Asig{});
        for (int i = 0; i < NumAsigs; ++i)
            Asigs[std::size_t(i)].ID = i;
        AuxAsigs.assign(NumAsigs, AuxAsig{});
        Sesiones.clear();
        // The rings below are linked by hand: questions about them walk.
        OlvidarAnillos();
        UltimaSesion = 0;
        Modificado = 0;
    }

    void TearDown() override
    {
        Grupos.clear();
        Profes.clear();
        Aulas.clear();
        OcupacionGrupos.clear();
        OcupacionProfes.clear();
        OcupacionAulas.clear();
        Asigs.clear();
        AuxAsigs.clear();
        Sesiones.clear();
        Combinaciones.clear();
        UltimaSesion = 0;
        UsarBandas = 0;
        MediasHoras = 0;
        std::memset(SolapeMarcos, 0, sizeof SolapeMarcos);
    }

    // A ring at consecutive indexes, each piece linked to the one below and
    // the lowest to the top, as the session builder lays them. Pieces of one
    // class line follow each other unit by unit; returns the lowest index.
    static int anillo(std::initializer_list<Pieza> piezas, int duracion = 2)
    {
        const int base = int(Sesiones.size());
        int unidad = 0;
        int asigAnterior = -1;
        for (const Pieza &d : piezas) {
            unidad = d.asig == asigAnterior ? unidad + 1 : 0;
            asigAnterior = d.asig;
            Sesion s{};
            s.Asig = d.asig;
            s.NomAsg = d.asig;
            s.Grupo = d.grupo;
            s.Prof = d.prof;
            s.Aula = d.aula;
            s.ProfElegido = s.AulaElegida = s.Prof2 = s.Aula2 = Ninguno;
            s.GrupoReasignado = s.ProfReasignado = s.AulaReasignada = Ninguno;
            s.Inicio = -1;
            s.Duracion = std::int8_t(duracion);
            s.Banda = std::int8_t(d.banda);
            s.Desplazamiento = std::int16_t(d.desplazamiento);
            s.Pieza = std::int16_t(unidad);
            s.Siguiente = int(Sesiones.size()) - 1;
            Sesiones.push_back(s);
        }
        Sesiones[std::size_t(base)].Siguiente = int(Sesiones.size()) - 1;
        UltimaSesion = int(Sesiones.size()) - 1;
        return base;
    }

    static int sesion(int asig, int grupo, int prof, int aula, int unidades = 1)
    {
        const Pieza p{asig, grupo, prof, aula};
        switch (unidades) {
        case 1:
            return anillo({p});
        case 2:
            return anillo({p, p});
        default:
            return anillo({p, p, p});
        }
    }

    static void capacidad(int aula, int desde, int cuantas, char codigo)
    {
        std::memset(Aulas[std::size_t(aula)].Cuad + desde, codigo, std::size_t(cuantas));
    }
};

TEST_F(Colocacion, StrictPlacementOnAnotherRingsCellTakesTheWholeRingOut)
{
    const struct
    {
        const char *caso;
        int grupo, prof, aula; // of the second ring; the first uses 0, 0, 0
    } casos[] = {{"teacher", 1, 0, 1}, {"group", 0, 1, 1}, {"room", 1, 1, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        SetUp();
        const int primero = sesion(0, 0, 0, 0);
        const int segundo = sesion(1, c.grupo, c.prof, c.aula, 2);
        ColocarAnillo(primero, 2);
        const Estado antes = Estado::actual();
        Modificado = 0;

        ColocarAnillo(segundo, 2);

        EXPECT_EQ(Sesiones[std::size_t(segundo)].Inicio, -1);
        EXPECT_EQ(Sesiones[std::size_t(segundo + 1)].Inicio, -1);
        esperarMismasRejillas(Estado::actual(), antes);
        EXPECT_EQ(Modificado, 1);
    }
}

TEST_F(Colocacion, OnlyTheFirstPieceIsPlacedStrictly)
{
    const int primero = sesion(0, 0, 0, 0);
    const int segundo = sesion(1, 1, 0, 1, 2);
    ColocarAnillo(primero, 4);

    ColocarAnillo(segundo, 2); // its second unit falls on the teacher's class at 4

    EXPECT_EQ(Sesiones[std::size_t(segundo)].Inicio, 2);
    EXPECT_EQ(Sesiones[std::size_t(segundo + 1)].Inicio, 4);
    EXPECT_EQ(OcupacionProfes[0].celda(0, 4), primero);
    EXPECT_EQ(OcupacionGrupos[1].celda(0, 4), segundo + 1);
}

TEST_F(Colocacion, RoomLayersFillUpToTheCapacityOfItsPattern)
{
    const struct
    {
        char codigo;
        int colocadas; // of four rings sharing room 0
        int capas;     // layers of the room they fill
    } casos[] = {{'.', 1, 1}, {'3', 3, 3}, {'9', 4, 4}, {'z', 4, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        SetUp();
        capacidad(0, 0, 2, c.codigo);
        int colocadas = 0;
        for (int i = 0; i < 4; ++i) {
            const int s = sesion(i, i, i, 0);
            ColocarAnillo(s, 0);
            colocadas += Sesiones[std::size_t(s)].Inicio == 0;
        }
        EXPECT_EQ(colocadas, c.colocadas);
        for (int capa = 0; capa < CapasAula; ++capa) {
            EXPECT_EQ(OcupacionAulas[0].celda(capa, 0), capa < c.capas ? capa : -1) << capa;
            EXPECT_EQ(OcupacionAulas[0].celda(capa, 1), capa < c.capas ? capa : -1) << capa;
        }
    }
}

TEST_F(Colocacion, TheTwoTimeFramesShareARoomOnlyWhereTheirSlotsDoNotMeet)
{
    for (const bool solapan : {false, true}) {
        SCOPED_TRACE(solapan);
        SetUp();
        UsarBandas = 1;
        SolapeMarcos[0][1][2][2] = solapan;
        const int manana = anillo({{0, 0, 0, 0, 0}});
        const int tarde = anillo({{1, 1, 0, 0, 1}});
        ColocarAnillo(manana, 2);
        ColocarAnillo(tarde, 2);

        // Each frame has its own layer of the teacher's grid.
        EXPECT_EQ(OcupacionProfes[0].celda(0, 2), manana);
        EXPECT_EQ(OcupacionProfes[0].celda(1, 2), solapan ? -1 : tarde);
        EXPECT_EQ(OcupacionGrupos[1].celda(1, 2), solapan ? -1 : tarde);
        EXPECT_EQ(OcupacionAulas[0].celda(0, 2), manana);
        EXPECT_EQ(OcupacionAulas[0].celda(1, 2), solapan ? -1 : tarde);
        EXPECT_EQ(Sesiones[std::size_t(tarde)].Inicio, solapan ? -1 : 2);
    }
}

TEST_F(Colocacion, APiecePastTheEndOfTheDayMarksOnlyTheRingsDay)
{
    const int s = sesion(0, 0, 0, 0, 2);
    ColocarAnillo(s, 10); // the last period of Monday

    EXPECT_EQ(Sesiones[std::size_t(s + 1)].Inicio, 12);
    for (const auto *rejillas : {&OcupacionGrupos, &OcupacionProfes, &OcupacionAulas}) {
        const Ocupacion &o = (*rejillas)[0];
        EXPECT_EQ(o.celda(0, 10), s);
        EXPECT_EQ(o.celda(0, 11), s);
        EXPECT_EQ(o.celda(0, 12), -1);
        EXPECT_EQ(o.celda(0, 13), -1);
    }
}

// In a connection block each class line's pieces go to their own columns.
TEST_F(Colocacion, ConnectionPiecesLandAtTheirColumnInTheBlock)
{
    for (const int medias : {0, 1}) {
        SCOPED_TRACE(medias ? "half-hour mode" : "whole-hour mode");
        SetUp();
        MediasHoras = medias;
        const int paso = 2 - medias;
        const int s = anillo({{0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 1}, {1, 1, 1, 1, 0, 1}}, paso);
        const int inicio = IndiceSlot(1, 2);

        ColocarAnillo(s, inicio);

        for (const int k : {0, 1, 2}) {
            EXPECT_EQ(Sesiones[std::size_t(s + k)].Inicio, inicio + k * paso) << k;
        }
        EXPECT_EQ(OcupacionGrupos[0].celda(0, inicio), s);
        EXPECT_EQ(OcupacionGrupos[0].celda(0, inicio + paso), -1);
        EXPECT_EQ(OcupacionGrupos[1].celda(0, inicio), -1);
        EXPECT_EQ(OcupacionGrupos[1].celda(0, inicio + paso), s + 1);
        EXPECT_EQ(OcupacionProfes[1].celda(0, inicio + 2 * paso), s + 2);
        EXPECT_EQ(OcupacionAulas[1].celda(0, inicio + 3 * paso - 1), s + 2);
        EXPECT_EQ(OcupacionAulas[1].celda(0, inicio + 3 * paso), -1);
    }
}

TEST_F(Colocacion, PlacingARingAgainWhereItIsAcceptsItsOwnCells)
{
    capacidad(0, 0, 4, '2');
    const int s = sesion(0, 0, 0, 0, 2);
    ColocarAnillo(s, 0);
    const Estado colocado = Estado::actual();

    ColocarAnillo(s, 0);

    EXPECT_EQ(Sesiones[std::size_t(s)].Inicio, 0);
    esperarMismasRejillas(Estado::actual(), colocado);
}

TEST_F(Colocacion, PlaceThenRemoveLeavesEveryGridAsBefore)
{
    capacidad(2, 0, MaxSlots, '3');
    const int fijo = sesion(0, 0, 0, 2);
    ColocarAnillo(fijo, 6);
    const Estado antes = Estado::actual();

    // A two-unit session, a connection block of two class lines in one
    // room, and a piece of the second frame.
    const int doble = sesion(1, 1, 1, 2, 2);
    const int bloque = anillo({{2, 2, 2, 2}, {3, 3, 3, 2}});
    const int tarde = anillo({{4, 4, 4, 4, 1}});
    ColocarAnillo(doble, 4);
    ColocarAnillo(bloque, 6);
    ColocarAnillo(tarde, 20);
    Sesiones[std::size_t(bloque)].Flags = FlagFijada | FlagMarcada;
    Modificado = 0;

    EXPECT_EQ(QuitarAnillo(bloque), 6);
    EXPECT_EQ(QuitarAnillo(doble + 1), 6); // the first placed piece met from there
    EXPECT_EQ(QuitarAnillo(tarde), 20);
    EXPECT_EQ(QuitarAnillo(tarde), -1);

    esperarMismasRejillas(Estado::actual(), antes);
    EXPECT_EQ(Sesiones[std::size_t(bloque)].Flags, 0);
    EXPECT_EQ(Sesiones[std::size_t(doble)].Inicio, -1);
    EXPECT_EQ(Modificado, 1);
}

TEST_F(Colocacion, RemovingAMiddleLayerMovesTheUpperUsesDown)
{
    capacidad(0, 0, MaxSlots, '3');
    const int s[] = {sesion(0, 0, 0, 0), sesion(1, 1, 1, 0), sesion(2, 2, 2, 0)};
    for (const int r : s)
        ColocarAnillo(r, 0);

    QuitarAnillo(s[1]);

    EXPECT_EQ(OcupacionAulas[0].celda(0, 0), s[0]);
    EXPECT_EQ(OcupacionAulas[0].celda(1, 0), s[2]);
    EXPECT_EQ(OcupacionAulas[0].celda(2, 0), -1);
}

// The occupied cells of the first layer of every room, counted afresh.
std::vector<std::int32_t> usoCapa0()
{
    std::vector<std::int32_t> uso;
    for (const Ocupacion &o : OcupacionAulas) {
        uso.push_back(0);
        for (int x = 0; x < MaxSlots; ++x)
            uso.back() += o.celda(0, x) != -1;
    }
    return uso;
}

std::vector<std::int32_t> usoLlevado()
{
    return {CeldasUsadasAula.begin(), CeldasUsadasAula.begin() + std::ptrdiff_t(OcupacionAulas.size())};
}

// The removal rule in its plain form: for every real piece of the ring,
// every cell of the week that the ring holds in the grids of the piece's
// group and teacher (layer 0 and the piece's frame) and room (every layer,
// the uses above moving down).
void quitarAnilloPorSemana(int s)
{
    const auto delAnillo = [s](std::int32_t c) { return c != -1 && MismoAnillo(s, c); };
    // The grids placement would have used: a reassignment to an entity no
    // longer in use falls back to the assigned one.
    const auto primeraValida = [](const std::vector<Entidad> &tabla, const std::vector<Ocupacion> &rejillas,
                                  std::initializer_list<std::int32_t> candidatos) {
        for (const std::int32_t i : candidatos)
            if (EntidadConRejilla(tabla, rejillas, i))
                return int(i);
        return -1;
    };
    int i = s;
    do {
        Sesion &p = Sesiones[std::size_t(i)];
        if (p.Asig < MaxAsigs) {
            p.Inicio = -1;
            p.Flags = 0;
            const auto limpiar = [&](Ocupacion &o) {
                for (const int capa : {0, int(p.Banda)})
                    for (int x = 0; x < SlotsSemana(); ++x)
                        if (delAnillo(o.celda(capa, x)))
                            o.poner(capa, x, -1);
            };
            if (const int g = primeraValida(Grupos, OcupacionGrupos, {p.GrupoReasignado, p.Grupo}); g >= 0 && g < NumEntidades)
                limpiar(OcupacionGrupos[std::size_t(g)]);
            if (const int t = primeraValida(Profes, OcupacionProfes, {p.ProfReasignado, p.Prof, p.ProfElegido}); t >= 0 && t < NumEntidades)
                limpiar(OcupacionProfes[std::size_t(t)]);
            if (const int a = primeraValida(Aulas, OcupacionAulas, {p.AulaReasignada, p.Aula, p.AulaElegida}); a >= 0 && a < NumEntidades) {
                Ocupacion &o = OcupacionAulas[std::size_t(a)];
                for (int capa = 0; capa < CapasAula; ++capa)
                    for (int x = 0; x < SlotsSemana(); ++x)
                        if (delAnillo(o.celda(capa, x))) {
                            for (int k = capa; k < CapasAula - 1; ++k)
                                o.poner(k, x, o.celda(k + 1, x));
                            o.poner(CapasAula - 1, x, -1);
                        }
            }
        }
        i = p.Siguiente;
    } while (i != s);
}

TEST_F(Colocacion, RemovalMatchesTheWholeWeekRuleOnRandomSequences)
{
    for (unsigned semilla = 1; semilla <= 20; ++semilla) {
        SCOPED_TRACE(semilla);
        SetUp();
        std::mt19937 azar(semilla);
        const auto entre = [&](int desde, int hasta) {
            return std::uniform_int_distribution<int>(desde, hasta)(azar);
        };
        MediasHoras = semilla % 3 == 0;
        UsarBandas = semilla % 2;
        // A week within one bit word, and the longest one: a ring's cells
        // then lie in any of the words, or across two.
        if (semilla % 4 >= 2) {
            NumDias = MaxDias;
            NumHoras = MaxHoras;
        }
        for (int e = 0; e < FilasMarco; ++e)
            SolapeMarcos[0][1][e][e] = std::uint8_t(entre(0, 1));
        const char codigos[] = ".123z";
        for (int a = 0; a < NumEntidades; ++a)
            for (int x = 0; x < SlotsSemana(); ++x)
                Aulas[std::size_t(a)].Cuad[x] = codigos[entre(0, 4)];
        Grupos[5].ID = Ninguno; // a reassignment to it is placed in the group instead

        std::vector<int> anillos;
        for (int r = 0; r < 14; ++r) {
            const int n = entre(1, 4);
            const int base = int(Sesiones.size());
            for (int k = 0; k < n; ++k) {
                // Units of one class line, or a block of class lines in
                // columns that often share a room.
                Pieza p{entre(0, NumAsigs - 1), entre(0, 4), entre(0, 4), entre(0, 3), entre(0, 1),
                        entre(0, 1)};
                anillo({p}, entre(1, 3) - MediasHoras);
                Sesion &s = Sesiones.back();
                s.Pieza = std::int16_t(k);
                s.Siguiente = k == 0 ? base : int(Sesiones.size()) - 2;
                if (entre(0, 5) == 0)
                    s.GrupoReasignado = entre(0, 5);
                if (entre(0, 5) == 0)
                    s.AulaReasignada = entre(0, 3);
                if (entre(0, 7) == 0)
                    s.Asig = Ninguno; // a filler
            }
            Sesiones[std::size_t(base)].Siguiente = int(Sesiones.size()) - 1;
            anillos.push_back(base);
        }
        UltimaSesion = int(Sesiones.size()) - 1;
        RecontarCeldasUsadasAulas();

        for (int paso = 0; paso < 300; ++paso) {
            if (entre(0, 5) == 0) {
                // A use freed under another leaves a room's layers unpacked
                // at that slot, as a grid written cell by cell may be:
                // removal must still move down every use above.
                Ocupacion &o = OcupacionAulas[std::size_t(entre(0, NumEntidades - 1))];
                std::vector<int> bajoOtra;
                for (int x = 0; x < SlotsSemana(); ++x)
                    if (o.celda(1, x) != -1)
                        bajoOtra.push_back(x);
                if (!bajoOtra.empty()) {
                    o.poner(0, bajoOtra[std::size_t(entre(0, int(bajoOtra.size()) - 1))], -1);
                    RecontarCeldasUsadasAulas();
                }
            }
            const int r = anillos[std::size_t(entre(0, int(anillos.size()) - 1))];
            if (entre(0, 2) != 0) {
                // Any piece of a ring may name it, and a placed ring may be
                // placed again elsewhere.
                const int s = MismoAnillo(r, r + 1) && entre(0, 1) ? r + 1 : r;
                ColocarAnillo(s, entre(0, SlotsSemana() - 1));
                ASSERT_EQ(usoLlevado(), usoCapa0()) << "placing at step " << paso;
                continue;
            }
            const Estado antes = Estado::actual();
            quitarAnilloPorSemana(r);
            const Estado esperado = Estado::actual();
            antes.restaurar();

            QuitarAnillo(r);

            SCOPED_TRACE(paso);
            esperarMismasRejillas(Estado::actual(), esperado);
            ASSERT_EQ(usoLlevado(), usoCapa0());
            for (std::size_t i = 0; i < Sesiones.size(); ++i) {
                ASSERT_EQ(Sesiones[i].Inicio, esperado.sesiones[i].Inicio) << i;
                ASSERT_EQ(Sesiones[i].Flags & FlagsDocumento, esperado.sesiones[i].Flags & FlagsDocumento) << i;
            }
            if (HasFailure())
                return;
        }
    }
}

// Everything placing and removing leaves behind, as one value per step.
std::vector<std::int32_t> huella()
{
    std::vector<std::int32_t> h = celdas(OcupacionGrupos);
    for (const auto *rejillas : {&OcupacionProfes, &OcupacionAulas}) {
        const std::vector<std::int32_t> otras = celdas(*rejillas);
        h.insert(h.end(), otras.begin(), otras.end());
    }
    for (const Sesion &p : Sesiones)
        h.push_back(p.Inicio);
    return h;
}

TEST_F(Colocacion, KeptEffectiveEntitiesFollowEveryChangeOfAPiecesFields)
{
    // The same random steps, once with the effective entities kept and once
    // worked out afresh, must leave the same grids after every step; and a
    // kept answer must always be the one worked out afresh.
    const auto recorrer = [this](unsigned semilla, bool guardadas) {
        SetUp();
        std::mt19937 azar(semilla);
        const auto entre = [&](int desde, int hasta) {
            return std::uniform_int_distribution<int>(desde, hasta)(azar);
        };
        UsarBandas = semilla % 2;
        capacidad(0, 0, MaxSlots, '2');
        capacidad(1, 0, MaxSlots, '3');
        std::vector<int> anillos;
        for (int r = 0; r < 12; ++r)
            anillos.push_back(sesion(entre(0, NumAsigs - 1), entre(0, 4), entre(0, 4), entre(0, 4), entre(1, 3)));
        // Entities 5 are out of use: a piece that names one falls back to
        // its next field.
        Grupos[5].ID = Profes[5].ID = Aulas[5].ID = Ninguno;
        RecontarCeldasUsadasAulas();

        // What a field may be set to: an entity in use, one out of use, one
        // past the tables, none, or still to be chosen.
        const std::int32_t valores[] = {0, 1, 2, 3, 4, 5, NumEntidades + 3, Ninguno, Indeterminado};
        std::int32_t Sesion::*const campos[] = {&Sesion::Grupo,           &Sesion::GrupoReasignado,
                                                &Sesion::Prof,            &Sesion::ProfReasignado,
                                                &Sesion::ProfElegido,     &Sesion::Aula,
                                                &Sesion::AulaReasignada,  &Sesion::AulaElegida};
        std::vector<std::vector<std::int32_t>> huellas;
        std::optional<ConEntidadesEfectivas> abiertas;
        if (guardadas)
            abiertas.emplace();
        for (int paso = 0; paso < 400; ++paso) {
            const int r = anillos[std::size_t(entre(0, int(anillos.size()) - 1))];
            switch (entre(0, 4)) {
            case 0:
            case 1:
                ColocarAnillo(r + entre(0, 2) % (Sesiones[std::size_t(r)].Siguiente - r + 1),
                              entre(0, SlotsSemana() - 1));
                break;
            case 2:
                QuitarAnillo(r);
                break;
            case 3: {
                Sesion &p = Sesiones[std::size_t(entre(0, UltimaSesion))];
                p.*campos[entre(0, int(std::size(campos)) - 1)] = valores[entre(0, int(std::size(valores)) - 1)];
                break;
            }
            default:
                // Between two searches an entity may come into use or go
                // out of it.
                if (entre(0, 3) == 0) {
                    if (guardadas)
                        abiertas.reset();
                    std::vector<Entidad> *const tablas[] = {&Grupos, &Profes, &Aulas};
                    Entidad &e = (*tablas[entre(0, 2)])[std::size_t(entre(0, NumEntidades - 1))];
                    e.ID = e.ID == Ninguno ? 0 : Ninguno;
                    if (guardadas)
                        abiertas.emplace();
                }
                break;
            }
            for (int i = 0; i <= UltimaSesion; ++i) {
                const Sesion &p = Sesiones[std::size_t(i)];
                const EntidadesPieza kept = Efectivas.de(p, i);
                const EntidadesPieza fresh = EntidadesPieza::de(p);
                EXPECT_TRUE(kept.grupo == fresh.grupo && kept.prof == fresh.prof && kept.aula == fresh.aula)
                    << "piece " << i << " at step " << paso;
            }
            huellas.push_back(huella());
        }
        return huellas;
    };
    for (unsigned semilla = 1; semilla <= 8; ++semilla) {
        SCOPED_TRACE(semilla);
        const std::vector<std::vector<std::int32_t>> afresco = recorrer(semilla, false);
        const std::vector<std::vector<std::int32_t>> guardadas = recorrer(semilla, true);
        ASSERT_EQ(afresco.size(), guardadas.size());
        for (std::size_t paso = 0; paso < afresco.size(); ++paso)
            ASSERT_EQ(afresco[paso], guardadas[paso]) << "step " << paso;
        if (HasFailure())
            return;
    }
}

TEST_F(Colocacion, AlternateDays)
{
    // Sessions of subject 0 in group 0 lie on the days given; the piece
    // tried comes from another class line of that subject and group.
    const struct
    {
        const char *pref;
        int semana; // weekly sessions
        int modo;
        std::vector<int> dias;
        int dia;
        int veredicto;
    } casos[] = {
        {"", 2, 0, {0}, 1, 3},       // no rule asked for
        {"", 1, 2, {0}, 1, 3},       // a single weekly session
        {"", 2, 2, {0}, 1, -1},      // next to a used day
        {"", 2, 2, {0}, 2, 3},       // a day apart
        {"T@@@", 2, 0, {0}, 2, 2},   // the code asks for the rule whatever the mode
        {"T@@@", 2, 1, {2}, 3, -1},  // ... in its strict form
        {"@x0T", 2, 0, {0}, 2, 3},   // a range up to hour 18 asks for no rule
        {"", 3, 2, {}, 2, 3},        // NumDias - n = 2 on an odd week: even day
        {"", 3, 2, {}, 1, -1},       // ... odd day
        {"", 4, 2, {1, 2}, 0, 3},    // NumDias - n = 1: first day
        {"", 4, 2, {1, 3}, 2, -1},   // ... every other inner day used
        {"", 4, 2, {1}, 2, 4},       // ... not yet
        {"", 2, 1, {2}, 3, 0},       // the day before used, two before not
        {"", 2, 1, {3}, 4, 0},       // ... also on the last day
        {"", 2, 1, {1, 2}, 3, 3},    // the two days before used
        {"", 2, 1, {2, 3}, 1, 1},    // the two days after used
        {"", 2, 1, {3}, 2, 0},       // the day after used, two after not
        {"", 2, 1, {2, 3}, 4, 1},    // the last day
        {"", 2, 1, {}, 3, 1},        // nothing near
        {"", 2, 1, {0}, 1, 0},       // next to the first day
        {"", 2, 1, {4}, 3, 0},       // next to the last day
        {"", 2, 1, {0, 4}, 2, 1},    // no neighbour used
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(::testing::Message() << c.pref << " n=" << c.semana << " modo=" << c.modo << " d=" << c.dia);
        SetUp();
        std::strcpy(Asigs[1].Pref, c.pref);
        AuxAsigs[1].SesionesSemana = c.semana;
        for (const int d : c.dias)
            ColocarAnillo(sesion(0, 0, 1 + d % 4, 1), IndiceSlot(d, 4));
        Sesion probada = Sesiones[std::size_t(sesion(1, 0, 5, 5))];
        probada.NomAsg = 0;

        EXPECT_EQ(ComprobarAlternancia(probada, IndiceSlot(c.dia, 0), c.modo), c.veredicto);
    }
}

TEST_F(Colocacion, AlternateDaysDoNotApplyToTypeGNorToShortWeeks)
{
    AuxAsigs[0].SesionesSemana = 2;
    ColocarAnillo(sesion(0, 0, 0, 0), 0);
    Sesion probada = Sesiones[std::size_t(sesion(0, 0, 1, 1))];
    EXPECT_EQ(ComprobarAlternancia(probada, IndiceSlot(1, 0), 2), -1);
    probada.TIPO = 'G';
    EXPECT_EQ(ComprobarAlternancia(probada, IndiceSlot(1, 0), 2), 3);
    probada.TIPO = 0;
    NumDias = 2;
    EXPECT_EQ(ComprobarAlternancia(probada, IndiceSlot(1, 0), 2), 3);
}

TEST_F(Colocacion, RingComparisons)
{
    const int solo = sesion(0, 0, 0, 0);
    const int otro = sesion(0, 0, 0, 0);
    const int doble = sesion(1, 1, 1, 1, 2);
    const int bloque = anillo({{2, 2, 2, 2}, {3, 3, 3, 3}});
    const int gemelo = anillo({{3, 3, 3, 3}, {2, 2, 2, 2}});
    ColocarAnillo(solo, 0);
    ColocarAnillo(otro, 2);
    ColocarAnillo(bloque, 4);
    ColocarAnillo(gemelo, 6);

    EXPECT_FALSE(MismoAnillo(solo, otro));
    EXPECT_TRUE(MismoAnillo(doble, doble + 1));
    EXPECT_TRUE(MismoAnillo(doble + 1, doble));
    EXPECT_TRUE(MismoAnillo(solo, solo));
    EXPECT_FALSE(MismoAnillo(doble, bloque));
    EXPECT_FALSE(MismoAnillo(-1, solo));

    EXPECT_TRUE(MismasAsigsEnPosiciones(bloque, gemelo, 4, 6));
    EXPECT_TRUE(MismasAsigsEnPosiciones(solo, otro, 0, 2));
    EXPECT_FALSE(MismasAsigsEnPosiciones(bloque, gemelo, 4, 4));
    EXPECT_FALSE(MismasAsigsEnPosiciones(solo, bloque, 0, 4));
    EXPECT_FALSE(MismasAsigsEnPosiciones(solo, otro, -1, 2));

    EXPECT_TRUE(SesionesEquivalentes(bloque, gemelo, 4, 6, Profes, 3));
    EXPECT_TRUE(SesionesEquivalentes(solo, otro, 0, 2, Aulas, 0));
    EXPECT_FALSE(SesionesEquivalentes(solo, bloque, 0, 4, Grupos, 0));
    // Another room for one of them: only the comparison without rooms holds.
    Sesiones[std::size_t(otro)].AulaReasignada = 4;
    EXPECT_FALSE(SesionesEquivalentes(solo, otro, 0, 2, Grupos, 0));
    EXPECT_TRUE(SesionesEquivalentesSinAula(solo, otro, 0, 2, Grupos, 0));
    EXPECT_FALSE(SesionesEquivalentesSinAula(solo, otro, 0, 2, Profes, -1));
}

TEST_F(Colocacion, TimeFrameOverlaps)
{
    EXPECT_TRUE(SolapanMarcos(0, 3, 1, 3));
    EXPECT_FALSE(SolapanMarcos(0, 3, 1, 4));

    UsarBandas = 1;
    SolapeMarcos[0][1][2][4] = 1;
    const struct
    {
        int bandaA, slotA, bandaB, slotB;
        bool solapan;
    } casos[] = {{0, 2, 1, 4, true}, {1, 4, 0, 2, false}, {0, 2, 1, 2, false}, {1, 3, 1, 3, true},
                 {0, 3, 0, 4, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(::testing::Message() << c.bandaA << c.slotA << c.bandaB << c.slotB);
        EXPECT_EQ(SolapanMarcos(c.bandaA, c.slotA, c.bandaB, c.slotB), c.solapan);

        Sesion a{}, b{};
        a.Banda = std::int8_t(c.bandaA);
        b.Banda = std::int8_t(c.bandaB);
        a.Inicio = IndiceSlot(1, c.slotA);
        b.Inicio = IndiceSlot(1, c.slotB);
        EXPECT_EQ(MismaPosicion(a, b), c.solapan);
        EXPECT_EQ(SolapanHoras(a, b, IndiceSlot(3, c.slotA)), c.solapan); // days not compared
        b.Inicio = IndiceSlot(2, c.slotB);
        EXPECT_FALSE(MismaPosicion(a, b));
    }
}

TEST_F(Colocacion, ACombinationTakesEveryRingOutBeforePlacingAny)
{
    const int x = sesion(0, 0, 0, 0);
    const int y = sesion(1, 0, 1, 1);
    ColocarAnillo(x, 0);
    ColocarAnillo(y, 4);
    Combinaciones.assign(2, Combinacion{});
    Combinacion &c = Combinaciones[1];
    const std::int32_t movimientos[][3] = {{x, 4, 0}, {y, 0, 4}, {-3, 2, 0}, {UltimaSesion + 1, 2, 0}};
    std::memcpy(c.Movimientos, movimientos, sizeof movimientos);
    c.NMovimientos = 4;

    AplicarCombinacion(1);

    EXPECT_EQ(Sesiones[std::size_t(x)].Inicio, 4);
    EXPECT_EQ(Sesiones[std::size_t(y)].Inicio, 0);
    EXPECT_EQ(OcupacionGrupos[0].celda(0, 0), y);
    EXPECT_EQ(OcupacionGrupos[0].celda(0, 4), x);
}

TEST_F(Colocacion, BrokenRingsEndTheirWalks)
{
    const int fuera = sesion(0, 0, 0, 0, 2);
    Sesiones[std::size_t(fuera + 1)].Siguiente = MaxSesiones + 100;
    const int abierto = sesion(1, 1, 1, 1, 3); // top -> middle -> bottom -> middle -> ...
    Sesiones[std::size_t(abierto)].Siguiente = abierto + 1;

    for (const int s : {fuera, fuera + 1, abierto, abierto + 2}) {
        SCOPED_TRACE(s);
        ColocarAnillo(s, 0);
        QuitarAnillo(s);
        EXPECT_FALSE(MismoAnillo(s, fuera == s ? abierto : fuera));
    }
    EXPECT_EQ(celdas(OcupacionGrupos), std::vector<std::int32_t>(std::size_t(NumEntidades * NumMarcos * MaxSlots), -1));
}

} // namespace

namespace {

// Hand changes recorded as the solution windows record them, and replayed by
// the main window's Deshacer and Rehacer.
class Deshacer : public Colocacion
{
protected:
    void SetUp() override
    {
        Colocacion::SetUp();
        setMainWindowServices(&ventana);
        PasoDeshacer libre{};
        libre.Paso = -1;
        ListaDeshacer.assign(MaxPasosDeshacer, libre);
        NumPasos = 0;
        PasoActual = 0;
        a = sesion(0, 0, 0, 0);
        b = sesion(1, 0, 1, 1);
    }
    void TearDown() override
    {
        ListaDeshacer.clear();
        NumPasos = PasoActual = 0;
        setMainWindowServices(nullptr);
        Colocacion::TearDown();
    }

    // One step of moves {session, from, to}, applied and recorded.
    struct Movimiento
    {
        int sesion, origen, destino;
    };
    static void paso(std::initializer_list<Movimiento> movimientos)
    {
        for (const Movimiento &m : movimientos)
            if (m.origen >= 0)
                QuitarAnillo(m.sesion);
        for (const Movimiento &m : movimientos) {
            if (m.destino >= 0)
                ColocarAnillo(m.sesion, m.destino);
            AnotarDeshacer(1, m.sesion, -1, m.origen, m.destino);
        }
        ++NumPasos;
    }

    void esperarBotones(bool deshacer, bool rehacer) const
    {
        EXPECT_EQ(ventana.undoEnabled, deshacer);
        EXPECT_EQ(ventana.redoEnabled, rehacer);
    }

    HeadlessMainWindow ventana;
    int a = 0, b = 0;
};

TEST_F(Deshacer, ThreeStepsBackAndForthAndNoFurther)
{
    const Estado e0 = Estado::actual();
    paso({{a, -1, 0}});
    const Estado e1 = Estado::actual();
    paso({{a, 0, 4}});
    const Estado e2 = Estado::actual();
    paso({{b, -1, 8}});
    const Estado e3 = Estado::actual();
    esperarBotones(true, false);

    ASSERT_TRUE(DeshacerPaso());
    esperarMismasRejillas(Estado::actual(), e2);
    ASSERT_TRUE(DeshacerPaso());
    esperarMismasRejillas(Estado::actual(), e1);
    esperarBotones(true, true);
    ASSERT_TRUE(DeshacerPaso()); // the first step too
    esperarMismasRejillas(Estado::actual(), e0);
    esperarBotones(false, true);
    EXPECT_FALSE(DeshacerPaso());

    ASSERT_TRUE(RehacerPaso());
    esperarMismasRejillas(Estado::actual(), e1);
    ASSERT_TRUE(RehacerPaso());
    ASSERT_TRUE(RehacerPaso());
    esperarMismasRejillas(Estado::actual(), e3);
    esperarBotones(true, false);
    EXPECT_FALSE(RehacerPaso());
    esperarMismasRejillas(Estado::actual(), e3);
}

TEST_F(Deshacer, ANewStepDropsTheUndoneOnes)
{
    const Estado e0 = Estado::actual();
    paso({{a, -1, 0}});
    const Estado e1 = Estado::actual();
    paso({{b, -1, 4}});
    ASSERT_TRUE(DeshacerPaso());
    paso({{b, -1, 8}}); // C

    EXPECT_EQ(NumPasos, 2);
    const auto deB = std::ranges::count_if(ListaDeshacer, [&](const PasoDeshacer &e) { return e.Destino == 4; });
    EXPECT_EQ(deB, 0);
    esperarBotones(true, false);
    ASSERT_TRUE(DeshacerPaso());
    esperarMismasRejillas(Estado::actual(), e1);
    ASSERT_TRUE(DeshacerPaso());
    esperarMismasRejillas(Estado::actual(), e0);
}

TEST_F(Deshacer, ASwapTakesEveryRingOutBeforePlacingAny)
{
    ColocarAnillo(a, 0);
    ColocarAnillo(b, 4);
    const Estado antes = Estado::actual();
    // Both of group 0: each goes where the other was.
    paso({{a, 0, 4}, {b, 4, 0}});
    const Estado despues = Estado::actual();
    ASSERT_EQ(Sesiones[std::size_t(a)].Inicio, 4);
    ASSERT_EQ(Sesiones[std::size_t(b)].Inicio, 0);

    ASSERT_TRUE(DeshacerPaso());
    esperarMismasRejillas(Estado::actual(), antes);
    EXPECT_EQ(Sesiones[std::size_t(a)].Inicio, 0);
    ASSERT_TRUE(RehacerPaso());
    esperarMismasRejillas(Estado::actual(), despues);
}

TEST_F(Deshacer, EntriesWithoutAnEndOrWithoutASession)
{
    ColocarAnillo(b, 8);
    const Estado e0 = Estado::actual();
    // One step: a placed from nowhere, b taken out, a free text moved.
    QuitarAnillo(b);
    ColocarAnillo(a, 0);
    AnotarDeshacer(1, a, -1, -1, 0);
    AnotarDeshacer(1, b, -1, 8, -1);
    AnotarDeshacer(1, -1, 7, 2, 6);
    ++NumPasos;
    const Estado e1 = Estado::actual();

    ASSERT_TRUE(DeshacerPaso());
    esperarMismasRejillas(Estado::actual(), e0);
    EXPECT_EQ(Sesiones[std::size_t(a)].Inicio, -1);
    ASSERT_TRUE(RehacerPaso());
    esperarMismasRejillas(Estado::actual(), e1);
    EXPECT_EQ(Sesiones[std::size_t(b)].Inicio, -1);
}

TEST_F(Deshacer, AFreeTextsEntryAndARingTakenOutFromNowhereMoveNothingOnReplay)
{
    const auto inicios = [] {
        std::vector<std::int32_t> v;
        for (int s = 0; s <= UltimaSesion; ++s)
            v.push_back(Sesiones[std::size_t(s)].Inicio);
        return v;
    };
    const Estado e0 = Estado::actual();
    const std::vector<std::int32_t> antes = inicios();
    // One step as a hand placement writes it: a placed, a free text removed
    // from slot 4, and b, which stood nowhere, taken out "from 1000".
    ColocarAnillo(a, 0);
    AnotarDeshacer(1, a, -1, -1, 0);
    AnotarDeshacer(1, 20000, -1, 4, -1);
    AnotarDeshacer(1, b, -1, 1000, -1);
    ++NumPasos;
    const Estado e1 = Estado::actual();
    const std::vector<std::int32_t> despues = inicios();

    ASSERT_TRUE(DeshacerPaso());
    esperarMismasRejillas(Estado::actual(), e0);
    EXPECT_EQ(inicios(), antes);
    ASSERT_TRUE(RehacerPaso());
    esperarMismasRejillas(Estado::actual(), e1);
    EXPECT_EQ(inicios(), despues);
    EXPECT_EQ(ListaDeshacer[2].Origen, 1000); // the entries stay as written
}

TEST_F(Deshacer, AFullLogCountsTheStepButRecordsNothing)
{
    ColocarAnillo(a, 4);
    for (int i = 0; i < MaxPasosDeshacer; ++i)
        ListaDeshacer[std::size_t(i)] = {i, 1, -1, 3, 2, 0};
    ListaDeshacer.back() = {MaxPasosDeshacer - 1, 1, a, -1, 4, -1};
    NumPasos = PasoActual = MaxPasosDeshacer;

    QuitarAnillo(b);
    ColocarAnillo(b, 8);
    EXPECT_EQ(AnotarDeshacer(1, b, -1, -1, 8), LogDeshacerLleno);
    ++NumPasos;
    EXPECT_EQ(NumPasos, MaxPasosDeshacer + 1);
    EXPECT_EQ(PasoActual, MaxPasosDeshacer + 1);
    const Estado conB = Estado::actual();

    ASSERT_TRUE(DeshacerPaso()); // the step that took no entry
    esperarMismasRejillas(Estado::actual(), conB);
    ASSERT_TRUE(DeshacerPaso()); // the one before
    EXPECT_EQ(Sesiones[std::size_t(a)].Inicio, -1);
    EXPECT_EQ(Sesiones[std::size_t(b)].Inicio, 8);
}

TEST_F(Deshacer, EmptyingTheSolutionEmptiesTheLog)
{
    paso({{a, -1, 0}});
    paso({{a, 0, 4}});
    ASSERT_TRUE(DeshacerPaso());
    esperarBotones(true, true);
    Sesiones.resize(std::size_t(MaxSesiones));

    VaciarSolucion(false);

    EXPECT_EQ(NumPasos, 0);
    EXPECT_EQ(PasoActual, 0);
    EXPECT_TRUE(std::ranges::all_of(ListaDeshacer, [](const PasoDeshacer &e) { return e.Paso == -1; }));
    esperarBotones(false, false);
    EXPECT_FALSE(DeshacerPaso());
    EXPECT_FALSE(RehacerPaso());
}

} // namespace
