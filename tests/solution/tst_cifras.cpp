/*
 * Checks the figures shown for a teacher, group or room: hours placed and unplaced, gaps, time
 * spent at school and reassigned sessions. CalcularCifras takes the first four from the occupation
 * grids and the class lines, RecorrerSesiones counts reassignments in the session table, and
 * TextoCifras turns the numbers into the text on screen. The tests feed each step by hand, so none
 * depends on another's result. Grid figures are in half-hour cells, which the text shows as hours.
 */
#include "solution/CifrasHorario.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One teacher P1 "Ana Ruiz", one group 1A, one room A1, each with a class
// line of two hours; five days of six hours, no cuts.
class CifrasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ReservarTablas());
        NumDias = 5;
        NumHoras = 6;
        std::fill(std::begin(Cortes), std::end(Cortes), 0);
        for (auto *t : {&Profes, &Grupos, &Aulas}) {
            Entidad &e = (*t)[0];
            e.ID = 0;
        }
        setField(Profes[0].ABREV, "P1");
        setField(Profes[0].NOMBRE, "Ana Ruiz");
        setField(Grupos[0].ABREV, "1A");
        setField(Aulas[0].ABREV, "A1");
        NProfes = NGrupos = NAulas = 1;
        Asig &a = Asigs[0];
        a.ID = 0;
        a.Grupo = a.Prof = a.Aula = 0;
        // Two hours make four half-hour cells, the total from which the cases below get SinPoner.
        setField(a.NHORAS, "2");
        NAsigs = 1;
    }
    void TearDown() override
    {
        LiberarTablas();
        EstructuraPorDefecto();
        std::fill(std::begin(Cortes), std::end(Cortes), 0);
        // The text test switches the process-wide locale to German, which would otherwise carry
        // over into later tests.
        QLocale::setDefault(QLocale::c());
    }
};

TEST_F(CifrasTest, LosBloquesDelDiaCuentanHuecosYPermanencia)
{
    struct Caso
    {
        const char *nombre;
        std::vector<Entidad> *tabla;
        std::vector<Ocupacion> *rejillas;
        std::vector<std::pair<int, int>> celdas; // layer, slot
        int corte;
        CifrasHorario esperadas; // half-hour cells
    };
    // Cells 2, 3, 6 and 7 leave 4 and 5 as gaps and span 2 to 7, six cells. A cut at hour 3 falls
    // at cell 6 and splits the day into two blocks of two, so no gap is left and the stay is 4.
    // Two uses of a room in one cell count twice as placed but once in the stay. The group has
    // five cells placed out of four, and SinPoner stops at 0 instead of going to -1.
    const Caso casos[] = {
        {"dos clases sin cortes", &Profes, &OcupacionProfes, {{0, 2}, {0, 3}, {0, 6}, {0, 7}}, 0, {4, 0, 2, 6}},
        {"un corte a la hora 3", &Profes, &OcupacionProfes, {{0, 2}, {0, 3}, {0, 6}, {0, 7}}, 3, {4, 0, 0, 4}},
        {"aula con dos usos a la vez", &Aulas, &OcupacionAulas, {{0, 4}, {1, 4}}, 0, {2, 2, 0, 1}},
        {"grupo con mas de lo que tiene", &Grupos, &OcupacionGrupos, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 5}}, 0,
         {5, 0, 1, 6}},
        {"nada puesto", &Profes, &OcupacionProfes, {}, 0, {0, 4, 0, 0}},
    };
    for (const Caso &c : casos) {
        for (auto *r : {&OcupacionProfes, &OcupacionGrupos, &OcupacionAulas})
            (*r)[0].vaciar();
        // Written in every case, 0 included, so the cut of one case does not reach the next.
        Cortes[0] = c.corte;
        for (auto [capa, slot] : c.celdas)
            (*c.rejillas)[0].poner(capa, slot, 1);
        // Starting from 9 shows up a figure that is left unwritten where 0 is expected.
        CifrasHorario cifras{9, 9, 9, 9};
        CalcularCifras(*c.tabla, 0, cifras);
        EXPECT_EQ(cifras.Puestas, c.esperadas.Puestas) << c.nombre;
        EXPECT_EQ(cifras.SinPoner, c.esperadas.SinPoner) << c.nombre;
        EXPECT_EQ(cifras.HuecosHorario, c.esperadas.HuecosHorario) << c.nombre;
        EXPECT_EQ(cifras.Permanencia, c.esperadas.Permanencia) << c.nombre;
    }
}

TEST_F(CifrasTest, UnRegistroVacioDejaLasCifrasComoEstaban)
{
    Profes[0].ID = Ninguno;
    // Four different values, so that a swapped figure would show as well as an overwritten one.
    CifrasHorario cifras{1, 2, 3, 4};
    CalcularCifras(Profes, 0, cifras);
    CalcularCifras(Profes, -1, cifras);
    CalcularCifras(Profes, MaxProfes, cifras);
    EXPECT_EQ(cifras.Puestas, 1);
    EXPECT_EQ(cifras.SinPoner, 2);
    EXPECT_EQ(cifras.HuecosHorario, 3);
    EXPECT_EQ(cifras.Permanencia, 4);
}

TEST_F(CifrasTest, LasReasignadasYLaUltimaSesionDelTitular)
{
    UltimaSesion = 3;
    for (int i = 0; i <= 3; ++i) {
        Sesiones[std::size_t(i)] = SesionVacia();
        Sesiones[std::size_t(i)].Asig = 0;
    }
    Sesiones[0].Prof = 0;
    Sesiones[0].ProfReasignado = 5; // real
    Sesiones[1].ProfElegido = 0;
    Sesiones[1].ProfReasignado = 6;
    Sesiones[2].Prof = 0;
    Sesiones[2].ProfReasignado = Indeterminado; // not a real teacher
    Sesiones[3].Aula = 0;
    Sesiones[3].AulaReasignada = 1;
    // Sessions 0 and 1 count as reassigned, one through Prof and the other through ProfElegido.
    // Session 2 does not, yet it is still the teacher's last.
    const SesionesDelTitular prof = RecorrerSesiones(Profes, 0);
    EXPECT_EQ(prof.Reasignadas, 2);
    EXPECT_EQ(prof.Ultima, 2);
    const SesionesDelTitular aula = RecorrerSesiones(Aulas, 0);
    EXPECT_EQ(aula.Reasignadas, 1);
    EXPECT_EQ(aula.Ultima, 3);
    EXPECT_EQ(RecorrerSesiones(Grupos, 0).Ultima, -1);
}

TEST_F(CifrasTest, ElTextoUneLasPiezasConPuntoDecimalEnCualquierIdioma)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const CifrasHorario cifras{4, 3, 2, 6};
    struct Caso
    {
        int vista;
        const Entidad *titular;
        const char *texto;
    };
    // Cells are halved into hours, 3 giving 1.5, while the one reassigned session passed in reads
    // 1.0. Views 1 and 4 differ in the blanks around the colons and in the final line break, which
    // are part of the expected text.
    const Caso casos[] = {
        {1, &Profes[0],
         "Profesor: Ana Ruiz\nPuestas: 2.0    Sin poner: 1.5 \nHuecos: 1.0    Reasig : 1.0 \nPermanencia: 3.0 "},
        {4, &Profes[0],
         "Profesor: Ana Ruiz\nPuestas: 2.0    Sin poner :1.5 \nHuecos: 1.0    Reasig : 1.0 \nPermanencia :3.0 \n"},
        {2, &Grupos[0], "Grupo: 1A\nPuestas: 2.0 \nSin poner: 1.5 \nReasig: 1.0 "},
        {5, &Grupos[0], "Grupo: 1A\nPuestas: 2.0 \nSin poner: 1.5 \nReasig: 1.0 "},
        {3, &Aulas[0], "Aula: A1\nPuestas: 2.0 \nSin poner: 1.5 \nReasig: 1.0 "},
        {6, &Aulas[0], "Aula: A1\nPuestas: 2.0 \nSin poner: 1.5 \nReasig: 1.0 "},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TextoCifras(c.vista, *c.titular, cifras, 1).toStdString(), std::string(c.texto)) << c.vista;
}

} // namespace
