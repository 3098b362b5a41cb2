#include "EscuelaPrueba.h"

#include "core/Apila.h"
#include "core/Colocacion.h"
#include "core/ModifEstruct.h"
#include "core/Numerar.h"
#include "core/Regenerar.h"

#include "platform/Mensaje.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

class ModifEstructTest : public EscuelaPrueba
{
protected:
    void SetUp() override
    {
        EscuelaPrueba::SetUp();
        grupo("1A");
        prof("ANA");
        aula("A1");
    }

    static void construir()
    {
        VaciarSolucion(false);
        ClavesPendientes = 1;
        ASSERT_EQ(Numerar(), 1);
        ASSERT_EQ(Apila(), 1);
    }

    static std::string rango(const Entidad &e) { return {e.Pref[2], e.Pref[3]}; }
    static std::string cortes() { return std::to_string(Cortes[0]) + ',' + std::to_string(Cortes[1]) + ',' + std::to_string(Cortes[2]); }
};

std::string r(int desde, int hasta)
{
    return {char('0' + desde), char('0' + hasta)};
}

TEST_F(ModifEstructTest, AConditionRangeFollowsTheInsertedOrDeletedPeriod)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> operacion;
        int desde, hasta;  // before
        int desde2, hasta2; // after
    };
    const Caso casos[] = {
        {"insert before period 1", [] { InsertarHora(0); }, 2, 6, 4, 8},
        {"insert before period 2", [] { InsertarHora(1); }, 2, 6, 4, 8},
        {"insert before period 3", [] { InsertarHora(2); }, 2, 6, 2, 8},
        {"insert before period 4", [] { InsertarHora(3); }, 2, 6, 2, 6},
        {"delete period 4", [] { EliminarHora(3); }, 2, 10, 2, 8},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TearDown();
        SetUp();
        poner(Profes[0].Pref, "@x" + r(caso.desde, caso.hasta));
        caso.operacion();
        EXPECT_EQ(rango(Profes[0]), r(caso.desde2, caso.hasta2));
    }
}

TEST_F(ModifEstructTest, CutsFollowThePeriods)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> operacion;
        std::int32_t antes[2];
        const char *despues;
    };
    const Caso casos[] = {
        {"insert before period 1", [] { InsertarHora(0); }, {3, 5}, "4,6,0"},
        {"delete period 2", [] { EliminarHora(1); }, {4, 5}, "3,4,0"},
        // A break after the deleted first period, or two breaks that meet,
        // leave one cut fewer.
        {"delete period 1 under a cut", [] { EliminarHora(0); }, {1, 3}, "2,0,0"},
        {"delete period 3 between two cuts", [] { EliminarHora(2); }, {2, 3}, "2,0,0"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TearDown();
        SetUp();
        Cortes[0] = caso.antes[0];
        Cortes[1] = caso.antes[1];
        ReconstruirBloques();
        caso.operacion();
        EXPECT_EQ(cortes(), caso.despues);
        EXPECT_EQ(Bloques.Num, 1 + int(std::count_if(std::begin(Cortes), std::end(Cortes), [](int c) { return c > 0; })));
        EXPECT_EQ(Bloques.Limite[1], 2 * Cortes[0]);
    }
}

TEST_F(ModifEstructTest, PatternsKeepTheirPeriodsAndDays)
{
    for (int dia = 0; dia < NumDias; ++dia) {
        Profes[0].Cuad[IndiceSlot(dia, 2)] = 'x';
        Profes[0].Cuad[IndiceSlot(dia, 3)] = 'x';
    }
    InsertarHora(1);
    ASSERT_EQ(NumHoras, 7);
    for (int dia = 0; dia < NumDias; ++dia) {
        EXPECT_EQ(Profes[0].Cuad[IndiceSlot(dia, 2)], '.');
        EXPECT_EQ(Profes[0].Cuad[IndiceSlot(dia, 4)], 'x');
        EXPECT_EQ(Profes[0].Cuad[IndiceSlot(dia, 5)], 'x');
    }

    for (int x = 0; x < MaxSlots; ++x)
        Aulas[0].Cuad[x] = '.';
    Aulas[0].Cuad[IndiceSlot(3, 0)] = '3';
    Aulas[0].Cuad[IndiceSlot(4, 1)] = 'z';
    Aulas[0].Cuad[IndiceSlot(2, 0)] = 'x';
    EliminarDia(2);
    ASSERT_EQ(NumDias, 4);
    EXPECT_EQ(Aulas[0].Cuad[IndiceSlot(2, 0)], '3');
    EXPECT_EQ(Aulas[0].Cuad[IndiceSlot(3, 1)], 'z');
    EXPECT_EQ(std::count(Aulas[0].Cuad, Aulas[0].Cuad + MaxSlots, 'x'), 0);
}

TEST_F(ModifEstructTest, AClassLinesOwnPatternAndConditionMoveWithTheWeek)
{
    const int l = linea({"MAT", "1A", "ANA", "A1", "2"});
    Asig &a = Asigs[std::size_t(l)];
    for (int dia = 0; dia < NumDias; ++dia)
        a.Cuad[IndiceSlot(dia, 4)] = 'x';
    std::memcpy(a.Pref, "@x26", 4);

    InsertarHora(1);
    ASSERT_EQ(NumHoras, 7);
    for (int dia = 0; dia < NumDias; ++dia) {
        SCOPED_TRACE(dia);
        EXPECT_EQ(a.Cuad[IndiceSlot(dia, 4)], '.');
        EXPECT_EQ(a.Cuad[IndiceSlot(dia, 6)], 'x');
    }
    EXPECT_EQ((std::string{a.Pref[2], a.Pref[3]}), r(4, 8));

    EliminarDia(0);
    ASSERT_EQ(NumDias, 4);
    EXPECT_EQ(std::count(a.Cuad, a.Cuad + IndiceSlot(NumDias, 0), 'x'), 4);
}

TEST_F(ModifEstructTest, AtTheLimitsNothingChanges)
{
    struct Caso
    {
        const char *nombre;
        int dias, horas;
        std::function<void()> operacion;
    };
    const Caso casos[] = {
        {"a 21st period", 5, 20, [] { InsertarHora(3); }},
        {"an 8th day", 7, 6, [] { InsertarDia(0); }},
        {"the only period", 5, 1, [] { EliminarHora(0); }},
        {"the only day", 1, 6, [] { EliminarDia(0); }},
        {"a period past the last", 5, 6, [] { EliminarHora(6); }},
        {"a day past the last", 5, 6, [] { EliminarDia(5); }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        NumDias = caso.dias;
        NumHoras = caso.horas;
        Profes[0].Cuad[0] = 'x';
        caso.operacion();
        EXPECT_EQ(NumDias, caso.dias);
        EXPECT_EQ(NumHoras, caso.horas);
        EXPECT_EQ(Profes[0].Cuad[0], 'x');
    }
}

// A two-hour session over periods 2 and 3 of Monday, and a free text on
// Tuesday.
TEST_F(ModifEstructTest, PlacementsAndFreeTextsMove)
{
    linea({.grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "2"});
    construir();
    ColocarAnillo(0, IndiceSlot(0, 2));
    TextoLibre &texto = TextosLibres[MaxTextosLibres - 1];
    texto = TextoLibreVacio();
    texto.Slot = std::int16_t(IndiceSlot(1, 4));
    TextoLibre &otro = TextosLibres[3];
    otro = TextoLibreVacio();
    otro.Slot = std::int16_t(IndiceSlot(2, 4));

    ScriptedMessages mensajes;
    InsertarHora(2);
    // The session started on the new period's place was split: its pieces
    // move on their own.
    EXPECT_EQ(Sesiones[0].Inicio, IndiceSlot(0, 2));
    EXPECT_EQ(Sesiones[1].Inicio, IndiceSlot(0, 6));
    EXPECT_EQ(OcupacionProfes[0].celda(0, IndiceSlot(0, 6)), 1);
    EXPECT_EQ(OcupacionProfes[0].celda(0, IndiceSlot(0, 4)), -1);
    EXPECT_EQ(texto.Slot, IndiceSlot(1, 6));

    EliminarHora(2); // the new period again
    EXPECT_EQ(Sesiones[1].Inicio, IndiceSlot(0, 4));
    EXPECT_EQ(texto.Slot, IndiceSlot(1, 4));

    EliminarDia(2);
    EXPECT_EQ(otro.Slot, -1);
    EXPECT_EQ(texto.Slot, IndiceSlot(1, 4));
    EliminarHora(1);
    EXPECT_EQ(texto.Slot, IndiceSlot(1, 2));
    EXPECT_EQ(Sesiones[0].Inicio, -1) << "in the deleted period";
    EXPECT_EQ(Sesiones[1].Inicio, IndiceSlot(0, 2));
    EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
}

} // namespace
