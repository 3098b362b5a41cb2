/*
 * Tests the data check section by section and then as a whole. Each test fills the core tables and
 * the page rows through the helpers of EscuelaDatos, runs a check and compares the rows it left in
 * the error list. In those rows linea is a grid row counted from 0, or -1 for a heading, while the
 * message texts count from 1. The list and the core tables last through a test, so the tests that
 * loop over cases empty them before each one.
 */
#include "EscuelaDatos.h"

#include "database/ComprobarSeccion.h"
#include "database/VentanaDatos.h"
#include "database/VentanaPrincipal.h"

#include "shell/support/EscuelaCompleta.h"

#include <algorithm>

#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Comprobar = EscuelaDatos;
using Filas = std::vector<FilaError>;

// Rows 0 and 4 hold the same name and both are reported, each at its own row. Row 2 brings two
// findings, told apart by the item: 0 for the abbreviation and 2 for the weight of 0, which is
// below the range of 1 to 5. "FIS   " brings none, but is left without its blanks in the core
// table.
TEST_F(Comprobar, SubjectNamesAreCheckedInTheirGridRows)
{
    materia("MAT");
    materia("LEN");
    materia("", 0);
    materia("FIS   ");
    materia("MAT");

    ComprobarNomAsg();

    EXPECT_EQ(errores(), (Filas{{"EN NOMBRES DE ASIGNATURAS", "NOMASG", -1, -1},
                                {"Abreviatura repetida en n\xBA 1", "NOMASG", 0, 0},
                                {"Sin abreviatura en l\xEDnea n\xBA 3", "NOMASG", 2, 0},
                                {"Ponderaci\xF3n err\xF3nea en l\xEDnea n\xBA 3 (entre 1 y 5)", "NOMASG", 2, 2},
                                {"Abreviatura repetida en n\xBA 5", "NOMASG", 4, 0}}));
    EXPECT_STREQ(NomAsgs[3].ABREV, "FIS");
    EXPECT_EQ(HayErrores, 1);
}

// Sixty abbreviations S0 ... S59 and then cola: enough texts that their
// counts meet in the lookup.
std::vector<const char *> trasSesenta(std::vector<const char *> cola)
{
    // Static because the vector returned holds bare pointers into these strings, which must
    // outlive the call and the table of cases built from it.
    static const std::vector<std::string> nombres = [] {
        std::vector<std::string> v;
        for (int i = 0; i < 60; ++i)
            v.push_back("S" + std::to_string(i));
        return v;
    }();
    std::vector<const char *> abrevs;
    for (const std::string &n : nombres)
        abrevs.push_back(n.c_str());
    // The texts of cola land at rows 60, 61 and so on, which is what the expected rows of the
    // cases count on.
    abrevs.insert(abrevs.end(), cola.begin(), cola.end());
    return abrevs;
}

// Each line's blanks are cut as it is checked: a later line still holding
// them does not repeat it, an earlier one already cut does. Lines not in use
// are never cut but still repeat another.
TEST_F(Comprobar, RepeatedSubjectNamesAsTheLinesAreCutInTurn)
{
    // In {"MAT  ", "MAT"} row 0 is cut and then equals row 1, and row 1 finds row 0 already cut,
    // so both are reported. In {"MAT", "MAT  "} row 0 still sees the blanks of row 1, so only row
    // 1 is. In the long case row 7 meets the "S7" of row 61, while row 59 is not reported because
    // row 62 still holds "S59  ".
    const struct
    {
        std::vector<const char *> abrevs;
        int sinUso;
        std::vector<int> repetidas;
    } casos[] = {
        {{"MAT", "MAT  "}, -1, {1}},
        {{"MAT  ", "MAT"}, -1, {0, 1}},
        {{"MAT", "LEN", "MAT ", "MAT"}, -1, {0, 2, 3}},
        {{"MAT", "MAT"}, 1, {0}},
        {{"MAT", "MAT "}, 1, {}},
        {{"MAT", "MAT ", "MAT"}, 0, {1, 2}},
        {trasSesenta({"S7 ", "S7", "S59  "}), -1, {7, 60, 61, 62}},
    };
    for (const auto &c : casos) {
        // Packs the case into one number for the failure message: two names with row 1 not in use
        // give 2 * 10 + 2 = 22.
        SCOPED_TRACE(c.abrevs.size() * 10 + std::size_t(c.sinUso + 1));
        // The cases share one fixture, so the core table, the page and the error list are all
        // emptied here. Otherwise the rows of one case would shift the grid rows of the next.
        ASSERT_TRUE(ReiniciarNucleo());
        datos.TablaNomAsg.first();
        while (!datos.TablaNomAsg.eof())
            datos.TablaNomAsg.remove();
        VaciarErrores();
        for (const char *abrev : c.abrevs)
            materia(abrev);
        // Ninguno in ID marks the line as not in use. It is set after materia() has written the
        // page row, so the row stays on the page and the slot stays inside the count.
        if (c.sinUso >= 0)
            NomAsgs[std::size_t(c.sinUso)].ID = Ninguno;

        ComprobarNomAsg();

        std::vector<int> repetidas;
        // Leaves the heading and other kinds of finding out, so only the rows of the repeated
        // names are compared.
        for (const FilaError &f : errores())
            if (f.texto.startsWith("Abreviatura repetida"))
                repetidas.push_back(f.linea);
        EXPECT_EQ(repetidas, c.repetidas);
    }
}

// The same for teachers, rooms and groups, over the whole page or one record.
TEST_F(Comprobar, RepeatedEntityAbbreviationsAsTheRecordsAreCutInTurn)
{
    // An indice of -1 checks the whole page, any other value that record alone. With {"ANA ",
    // "LUIS", "ANA"} and indice 2, record 0 is never cut, so nothing equals "ANA"; without the
    // blank, record 2 is reported and record 0, which was not checked, is not. Two empty
    // abbreviations do not repeat each other.
    const struct
    {
        std::vector<const char *> abrevs;
        int sinUso;
        int indice;
        std::vector<int> repetidas;
    } casos[] = {
        {{"ANA", "ANA  "}, -1, -1, {1}},
        {{"ANA  ", "ANA"}, -1, -1, {0, 1}},
        {{"ANA", "LUIS", "ANA ", "ANA"}, -1, -1, {0, 2, 3}},
        {{"ANA", "ANA"}, 1, -1, {0}},
        {{"ANA", "ANA "}, 1, -1, {}},
        {{"ANA", "ANA ", "ANA"}, 0, -1, {1, 2}},
        {{"ANA", "LUIS", "ANA"}, -1, 2, {2}},
        {{"ANA ", "LUIS", "ANA"}, -1, 2, {}},
        {{"", ""}, -1, -1, {}},
        {trasSesenta({"S7 ", "S7", "S59  "}), -1, -1, {7, 60, 61, 62}},
        {trasSesenta({"S7 ", "S7"}), -1, 60, {60}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(::testing::PrintToString(c.abrevs) + " unused " + std::to_string(c.sinUso) + " checked "
                     + std::to_string(c.indice));
        ASSERT_TRUE(ReiniciarNucleo());
        // The page is emptied as well as the core table, because fila() numbers a new row from the
        // page's record count. The loop has no next(): it relies on remove() to bring up the
        // following row.
        datos.TablaProf.first();
        while (!datos.TablaProf.eof())
            datos.TablaProf.remove();
        VaciarErrores();
        for (const char *abrev : c.abrevs)
            profesor(abrev);
        if (c.sinUso >= 0)
            Profes[std::size_t(c.sinUso)].ID = Ninguno;

        ComprobarEntidades("Prof", c.indice);

        std::vector<int> repetidas;
        for (const FilaError &f : errores())
            if (f.texto.startsWith("Abreviatura repetida"))
                repetidas.push_back(f.linea);
        EXPECT_EQ(repetidas, c.repetidas);
    }
}

// By ABREV and without LUIS the grid shows the undetermined row, ANA and ZOE. The first takes no
// number, so ANA is 1 and ZOE is 2, although ZOE was added first.
TEST_F(Comprobar, RowsAreNumberedInTheOrderAndFilterTheGridShows)
{
    profesor("ZOE");
    profesor("ANA");
    profesor("LUIS");
    // The page's row of the undetermined teacher has no number.
    fila(datos.TablaProf, Indeterminado, {{"ABREV", "*"}});
    datos.TablaProf.setIndexName(QStringLiteral("ABREV"));
    datos.TablaProf.setFilter(QStringLiteral("ABREV <> 'LUIS'"));
    datos.TablaProf.setFiltered(true);
    datos.TablaProf.last();
    const int actual = datos.TablaProf.recNo();
    // A mark to show that the record hidden by the filter is left as it was: its entry is not set
    // to 0 or to any row.
    NumFilaProf[2] = 77;

    ComprobarEntidades("Prof", -1);

    EXPECT_EQ(NumFilaProf[0], 2);
    EXPECT_EQ(NumFilaProf[1], 1);
    EXPECT_EQ(NumFilaProf[2], 77);
    // Numbering walks through the page, so it has to put the cursor back and leave the grids
    // enabled, or the user would see the selection jump.
    EXPECT_EQ(datos.TablaProf.recNo(), actual);
    EXPECT_FALSE(datos.TablaProf.controlsDisabled());
    EXPECT_FALSE(datos.TablaErrores.controlsDisabled());
    EXPECT_EQ(datos.Comprobando, 0);
}

// Each row goes by the number its ID field holds, of any number of digits; a
// blank ID reads as 0, and rows of IDs below 0 or past the limit take no number.
TEST_F(Comprobar, RowsAreNumberedByTheIdTheirRowHolds)
{
    const struct
    {
        QByteArray id;
        int numerado;
    } casos[] = {{"12", 12}, {"-4", -1}, {"305", 305}, {"400", -1}, {"7", 7}, {"", 0}, {"123456789", -1}, {"399", 399}};
    // fila() first sets ID to 0 and then writes these bytes over it, which lets the field hold
    // texts that setInt would not give, such as a blank.
    for (const auto &c : casos)
        fila(datos.TablaProf, 0, {{"ID", c.id}});

    std::vector<std::pair<int, int>> numeradas;
    // The limit of 400 is exclusive: 399 is numbered and 400 is not.
    NumerarFilas(datos.TablaProf, 400, false, [&](int id, int fila) { numeradas.emplace_back(id, fila); });

    std::vector<std::pair<int, int>> esperadas;
    // Rows left out leave no gap in the numbers. The IDs 12, 305, 7, 0 and 399 take the rows 1 to
    // 5, although others stand between them.
    for (const auto &c : casos)
        if (c.numerado >= 0)
            esperadas.emplace_back(c.numerado, int(esperadas.size()) + 1);
    EXPECT_EQ(numeradas, esperadas);
}

// concierto() writes no page row, so the position in the core table is the only row there is. Slot
// 1 brings two findings, one for being empty and one for repeating slot 3. Slot 3, which has no
// ID, brings none of its own. Here empty codes do repeat each other, unlike the abbreviations of
// teachers.
TEST_F(Comprobar, ConcertTypesUseTheirSlotAsTheirRow)
{
    concierto("C1");
    concierto("");
    concierto("C1");
    // A free slot inside the count: its empty code repeats the empty one.
    ++NConciertos;

    ComprobarConciertos();

    EXPECT_EQ(errores(), (Filas{{"EN TIPOS DE CONCIERTO", "CONCIERTO", -1, -1},
                                {"Abreviatura repetida en n\xBA 1", "CONCIERTO", 0, 0},
                                {"Sin abreviatura en l\xEDnea n\xBA 2", "CONCIERTO", 1, 0},
                                {"Abreviatura repetida en n\xBA 2", "CONCIERTO", 1, 0},
                                {"Abreviatura repetida en n\xBA 3", "CONCIERTO", 2, 0}}));
}

TEST_F(Comprobar, TeachersBelowTheUndeterminedRowShowTheirGridRow)
{
    // With this set, a record shows one row lower: record 0 is reported with linea 1 and as number
    // 2 in the text. The item is -1 in these findings.
    ProfIndet = 1;
    profesor("ANA");
    profesor("ANA");
    profesor("PEPE");
    profesor("P*"); // a wildcard that matches PEPE repeats nothing
    // Reported as repeated, in row 5, although no other record added here has this abbreviation.
    profesor("*");
    Entidad &luis = profesor("LUIS");
    // A digit is accepted in a room's timetable but not in a teacher's, and 'q' in neither. The
    // three wrong cells inside the week give one finding each and are set to '.', while the cell
    // just past the week is neither reported nor changed.
    luis.Cuad[3] = '7';
    luis.Cuad[10] = 'q';
    luis.Cuad[SlotsSemana() - 1] = 'q'; // the week's last cell, after a long run of '.'
    luis.Cuad[SlotsSemana()] = 'q';     // beyond the week

    EXPECT_EQ(ComprobarEntidades("prof", -1), 1);

    EXPECT_EQ(errores(), (Filas{{"EN PROFESORES:", "PROFES", -1, -1},
                                {"Abreviatura repetida en n\xBA 2", "PROFES", 1, -1},
                                {"Abreviatura repetida en n\xBA 3", "PROFES", 2, -1},
                                {"Abreviatura repetida en n\xBA 6", "PROFES", 5, -1},
                                {"Caracter incorrecto en el cuadro horario N\xBA 7", "PROFES", 6, -1},
                                {"Caracter incorrecto en el cuadro horario N\xBA 7", "PROFES", 6, -1},
                                {"Caracter incorrecto en el cuadro horario N\xBA 7", "PROFES", 6, -1}}));
    EXPECT_EQ(luis.Cuad[3], '.');
    EXPECT_EQ(luis.Cuad[10], '.');
    EXPECT_EQ(luis.Cuad[SlotsSemana() - 1], '.');
    EXPECT_EQ(luis.Cuad[SlotsSemana()], 'q');
}

TEST_F(Comprobar, GroupsNeedLevelCourseAndLetterAndRoomsKeepTheirCapacity)
{
    // Neither setting moves the groups: group 1 is still reported in row 1. Only the rooms shift
    // here, so room 2 is reported in row 3.
    ProfIndet = AulaIndet = 1;
    grupo("1A");
    grupo("1B", "", "", "");
    // Two blanks count as an empty abbreviation. The level, course and letter come from the
    // defaults of grupo(), so nothing else is missing.
    grupo("  ");
    Entidad &a1 = aula("A1");
    a1.Cuad[0] = '7';
    aula("A2");
    Entidad &a3 = aula("A3");
    // Five equal wrong cells in a run give five findings, one for each cell and not one for the
    // run.
    for (int k = 1; k <= 5; ++k)
        a3.Cuad[k] = 'y';

    EXPECT_EQ(ComprobarEntidades("Grup", -1), 1);
    EXPECT_EQ(ComprobarEntidades("Aula", -1), 1);

    EXPECT_EQ(errores(), (Filas{{"EN GRUPOS:", "GRUPOS", -1, -1},
                                {"Grupo n\xBA 2 sin nivel", "GRUPOS", 1, -1},
                                {"Grupo n\xBA 2 sin curso", "GRUPOS", 1, -1},
                                {"Grupo n\xBA 2 sin grupo", "GRUPOS", 1, -1},
                                {"N\xBA 3 sin abreviatura", "GRUPOS", 2, -1},
                                {"EN AULAS:", "AULAS", -1, -1},
                                {"Caracter incorrecto en el cuadro horario N\xBA 4", "AULAS", 3, -1},
                                {"Caracter incorrecto en el cuadro horario N\xBA 4", "AULAS", 3, -1},
                                {"Caracter incorrecto en el cuadro horario N\xBA 4", "AULAS", 3, -1},
                                {"Caracter incorrecto en el cuadro horario N\xBA 4", "AULAS", 3, -1},
                                {"Caracter incorrecto en el cuadro horario N\xBA 4", "AULAS", 3, -1}}));
    EXPECT_EQ(a1.Cuad[0], '7');
}

// Every byte a cell can hold, spread over the cells of a few teachers and
// rooms: the checks clear exactly the bytes outside each page's codes.
TEST_F(Comprobar, EveryByteOutsideThePageCodesIsCleared)
{
    // The rooms accept the same letters as the teachers and the ten digits besides.
    const struct
    {
        const char *tipo;
        std::string_view codigos;
    } casos[] = {
        {"Prof", ".pxzoad"},
        {"Aula", ".pxzoad0123456789"},
    };
    const int celdas = SlotsSemana();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        std::vector<Entidad *> entidades;
        // One record holds as many bytes as the week has cells, so further ones are added until
        // all 256 have a place. Byte b is found in record b / celdas at cell b % celdas.
        for (int b = 0; b < 256; b += celdas) {
            const std::string abrev = "E" + std::to_string(b);
            // The comparison goes through string_view so that it compares the text; two const char
            // pointers would compare addresses.
            Entidad &e = c.tipo == std::string_view("Aula") ? aula(abrev.c_str()) : profesor(abrev.c_str());
            for (int k = 0; k < celdas && b + k < 256; ++k)
                e.Cuad[k] = char(b + k);
            // Pointers can be kept because the fixture fills slots already present in the core
            // vector and does not make it grow.
            entidades.push_back(&e);
        }
        ComprobarEntidades(c.tipo, -1);
        for (int b = 0; b < 256; ++b) {
            const char antes = char(b);
            // A zero byte is expected to become '.' like any other byte outside the codes.
            const bool admitido = antes != '\0' && c.codigos.find(antes) != std::string_view::npos;
            EXPECT_EQ(entidades[std::size_t(b / celdas)]->Cuad[b % celdas], admitido ? antes : '.') << b;
        }
    }
}

TEST_F(Comprobar, OneEntityAloneAndAnEmptyPage)
{
    // Neither group has a level, but only record 1 is checked, so the fault of record 0 must not
    // appear in the list.
    grupo("1A", "");
    grupo("1B", "");

    EXPECT_EQ(ComprobarEntidades("Grup", 1), 1);
    // A page without records returns 0 and does not even write its heading, as the list below
    // shows.
    EXPECT_EQ(ComprobarEntidades("Prof", -1), 0);

    EXPECT_EQ(errores(), (Filas{{"EN GRUPOS:", "GRUPOS", -1, -1}, {"Grupo n\xBA 2 sin nivel", "GRUPOS", 1, -1}}));
}

TEST_F(Comprobar, AFindingOfAnEarlierSectionDoesNotCountForTheEntities)
{
    grupo("1A");
    // Puts a finding of another section in the list first. Both the value returned and HayErrores
    // must then speak for the groups alone.
    AnotarError("Sin abreviatura", "NOMASG", 0, 0);

    EXPECT_EQ(ComprobarEntidades("Grup", -1), 0);
    EXPECT_EQ(HayErrores, 0);
}

class Marcos : public EscuelaDatos
{
protected:
    // Periods of an hour from 08:00 in both frames.
    void SetUp() override
    {
        EscuelaDatos::SetUp();
        // Rows start half an hour apart and last an hour, so a period ends where the second row
        // after it begins: row 0 runs from 480 to 540 and row 2 starts at 540. In whole hours,
        // hour h is therefore row 2 * (h - 1).
        for (auto &marco : MarcosHorarios)
            for (int r = 0; r < FilasMarco; ++r)
                marco[r] = {.InicioMin = 480 + 30 * r, .DuracionMin = 60};
        MarcoEnUso[0] = MarcoEnUso[1] = 1;
    }
};

TEST_F(Marcos, OverlappingPeriodsOfAFrameInUse)
{
    ComprobarActivo = 0; // does not hold this check back
    // Row 0 now ends at 480 + 70 = 550, after hour 2 begins at 540.
    MarcosHorarios[0][0].DuracionMin = 70;
    // Row 4 is hour 3: it starts at 600 and ends at 690, after hour 4 begins at 660. It is not
    // reported until the second run, since frame 1 is looked at only with UsarBandas set.
    MarcosHorarios[1][4].DuracionMin = 90;
    MarcosHorarios[0][10].DuracionMin = 120; // the last period of the day overlaps nothing

    ComprobarMarcos();
    EXPECT_EQ(HayErrores, 1);
    UsarBandas = 1;
    // Ten minutes before the 480 of frame 0. The period still ends at 530, before the next one
    // begins, so this adds only the finding about the first hour.
    MarcosHorarios[1][0].InicioMin = 470;
    ComprobarMarcos();

    const QByteArray h12 = "Superposici\xF3n de hora 1 con hora 2 en marco 0";
    // The list is not emptied between the two runs: the first leaves a heading and one finding,
    // and the second adds its own heading and three findings after them.
    EXPECT_EQ(errores(),
              (Filas{{"EN MARCOS HORARIOS", "", -1, -1},
                     {h12, "MARCOSHORARIOS", -1, -1},
                     {"EN MARCOS HORARIOS", "", -1, -1},
                     {"La primera hora del marco 1 empieza antes que la primera hora del marco 0", "MARCOSHORARIOS", -1, -1},
                     {h12, "MARCOSHORARIOS", -1, -1},
                     {"Superposici\xF3n de hora 3 con hora 4 en marco 1", "MARCOSHORARIOS", -1, -1}}));
}

TEST_F(Marcos, HalfHourModeComparesEveryRowAndAFrameNotInUseIsLeftOut)
{
    // Each row is now a period of its own. Row 0 ends at 540 and row 1 starts at 510, so every row
    // overlaps the next one.
    MediasHoras = 1;
    UsarBandas = 1;
    MarcoEnUso[1] = 0;
    MarcosHorarios[1][2].DuracionMin = 90;

    ComprobarMarcos();

    // The heading and one finding for each pair of neighbouring rows: 12 rows give 11 pairs, up to
    // hour 11 with hour 12. The long period in frame 1 adds nothing.
    EXPECT_EQ(errores().size(), 1 + 2 * NumHoras - 1u);
    EXPECT_EQ(errores()[1].texto, "Superposici\xF3n de hora 1 con hora 2 en marco 0");
    EXPECT_EQ(errores().back().texto, "Superposici\xF3n de hora 11 con hora 12 en marco 0");
}

TEST_F(Comprobar, NothingIsCheckedWhileTheChecksAreOff)
{
    escuelaBasica();
    materia("");
    grupo("");
    profesor("");
    aula("");
    concierto("");
    linea({.asig = "XX"});
    reparto("", "", "", {});
    ProfIndet = 1;
    ComprobarActivo = 0;
    // Both marks are set beforehand to show that a check held back does not reset them either.
    HayErrores = 1;
    ErroresAsig = 1;

    ComprobarNomAsg();
    ComprobarConciertos();
    EXPECT_EQ(ComprobarEntidades("Grup", -1), 0);
    EXPECT_EQ(ComprobarEntidades("Prof", -1), 0);
    EXPECT_EQ(ComprobarEntidades("Aula", -1), 0);
    ComprobarAsig();
    ComprobarAsigProf();

    EXPECT_TRUE(errores().empty());
    EXPECT_EQ(HayErrores, 1);
    EXPECT_EQ(ErroresAsig, 1);
}

// The checks of a complete check, in its order, on a school without faults.
TEST_F(Comprobar, ACleanSchoolWritesNoRowWithALine)
{
    // The lines that follow use only the names entered here, and '*' where no teacher is fixed.
    escuelaBasica();
    ProfIndet = 1;
    reparto("MAT", "ESO", "1", {{"ANA", 1}, {"LUIS", 1}});
    linea({});
    linea({.asig = "LEN", .grup = "1B", .prof = "LUIS", .aula = "A2"});
    // This line and the next share ncon 5 and have equal sesi and sesicon, with different groups
    // and teachers.
    linea({.grup = "1B", .prof = "*", .sesi = "2", .sesicon = "2", .ncon = 5});
    linea({.asig = "LEN", .prof = "LUIS", .aula = "A2", .sesi = "2", .sesicon = "2", .ncon = 5});
    // This line and the next share nconflex 7 but have different levels, 1 and 2.
    linea({.prof = "LUIS", .nhoras = "1", .sesi = "1", .sesicon = "1", .nconflex = 7, .nivel = 1});
    linea({.asig = "LEN", .grup = "1B", .prof = "ANA", .nhoras = "1", .sesi = "1", .sesicon = "1", .nconflex = 7,
           .nivel = 2});
    // The concert code must be one that escuelaBasica() has entered; C1 is the only one.
    linea({.prof = "*", .nhoras = "1", .sesi = "1", .tipo = 'G', .concierto = "C1"});
    // Periods of an hour from 08:00.
    for (int r = 0; r < FilasMarco; r += 2)
        std::snprintf(MarcosHorarios[0][r].HORA, sizeof MarcosHorarios[0][r].HORA, "%02d:00", 8 + r / 2);
    // Comes once all the lines are in, because it works on the data in hand, and before the checks
    // that look at them.
    asignarClaves();
    // Emptied after the keys are assigned, so that the list compared below holds only what the
    // checks write.
    VaciarErrores();

    ComprobarNomAsg();
    ComprobarConciertos();
    for (const char *tipo : {"Prof", "Grup", "Aula"})
        EXPECT_EQ(ComprobarEntidades(tipo, -1), 0);
    ComprobarAsig();
    ComprobarAsigProf();
    ComprobarMarcos();

    // The empty row of the emptied list, then the headings alone.
    EXPECT_EQ(errores(), (Filas{{"", "", 0, 0},
                                {"EN NOMBRES DE ASIGNATURAS", "NOMASG", -1, -1},
                                {"EN TIPOS DE CONCIERTO", "CONCIERTO", -1, -1},
                                {"EN PROFESORES:", "PROFES", -1, -1},
                                {"EN GRUPOS:", "GRUPOS", -1, -1},
                                {"EN AULAS:", "AULAS", -1, -1},
                                {"EN ASIGNATURAS", "ASIG", -1, -1},
                                {"EN ASIGNATURAS DE PROFESORES", "ASIGPROF", -1, -1},
                                {"EN MARCOS HORARIOS", "", -1, -1}}));
    EXPECT_EQ(HayErrores, 0);
    EXPECT_EQ(ErroresAsig, 0);
}

} // namespace

namespace {

// Counts the calls instead of laying anything out, so the test can tell whether the check asked
// for the panels.
class PanelesContados : public VentanaPrincipal
{
public:
    void AjustarPaneles() override { ++veces; }
    int veces = 0;
};

// The full check as the data-entry window runs it: a fresh list, every
// section, and the panels laid out only when something was found.
TEST_F(Comprobar, TheFullCheckStartsAFreshListAndShowsItOnFindings)
{
    PanelesContados paneles;
    setVentanaPrincipal(&paneles);
    AnotarError("De antes", "NOMASG", 0, 0);
    // Periods of an hour from 08:00.
    for (int r = 0; r < FilasMarco; r += 2)
        std::snprintf(MarcosHorarios[0][r].HORA, sizeof MarcosHorarios[0][r].HORA, "%02d:00", 8 + r / 2);

    // With no records and a frame without overlaps there is nothing to find, so the panels stay
    // untouched. The finding noted above must be gone: the list begins again with its empty row.
    EXPECT_EQ(ventanaDatos().ComprobarTodo(), 0);
    EXPECT_EQ(paneles.veces, 0);
    EXPECT_EQ(errores().front(), (FilaError{"", "", 0, 0}));

    // The missing level is enough for a finding, and the panels are then laid out once.
    grupo("1A", "");
    EXPECT_EQ(ComprobarDatos(), 1);
    EXPECT_EQ(HayErrores, 1);
    EXPECT_EQ(paneles.veces, 1);
    EXPECT_TRUE(std::ranges::any_of(errores(), [](const FilaError &f) { return f.linea == 0; }));
    // The window is a local object, so the pointer to it must be cleared before the test ends. The
    // tests above are EXPECTs, which do not leave the function early and so cannot skip this line.
    setVentanaPrincipal(nullptr);
}

// The complete small school that the screenshots open has nothing to mend;
// without its groups' letters, as the document fixture has them, the check
// tells of both groups.
TEST_F(Comprobar, TheCompleteSchoolHasNothingToMend)
{
    // Fills the core tables only. Without the page rows added below, the records would have no
    // grid row to be reported in.
    escuela::completa();
    // Its rows on the pages, as the data-entry window fills them.
    for (int i = 0; i < NNomAsgs; ++i)
        fila(datos.TablaNomAsg, i, {{"ABREV", NomAsgs[std::size_t(i)].ABREV}});
    // The first element names its type in full because the loop takes the type of the list from
    // it; the other two are converted to the same tuple.
    for (auto [pagina, tabla, n] : {std::tuple{&datos.TablaProf, &Profes, NProfes}, {&datos.TablaGrup, &Grupos, NGrupos},
                                    {&datos.TablaAula, &Aulas, NAulas}})
        for (int i = 0; i < n; ++i)
            fila(*pagina, i, {{"ABREV", (*tabla)[std::size_t(i)].ABREV}});
    for (int i = 0; i < NAsigs; ++i)
        fila(datos.TablaAsig, i, {{"ASIG", Asigs[std::size_t(i)].ASIG}});
    EXPECT_EQ(ComprobarDatos(), 0);
    // Apart from the empty first row, only the section headings may be there, and these all begin
    // with "EN ".
    for (const FilaError &f : errores())
        EXPECT_TRUE(f.texto.startsWith("EN ") || f.texto.isEmpty()) << f.texto.toStdString();

    // Only the letter is taken away, so each of the two groups gives one finding. The second full
    // check starts a fresh list, so nothing of the first one is counted.
    for (Entidad *g : {&Grupos[0], &Grupos[1]})
        setField(g->DatosGrupo.GRUPO, "");
    EXPECT_EQ(ComprobarDatos(), 1);
    std::vector<QByteArray> sinGrupo;
    for (const FilaError &f : errores())
        if (f.texto.endsWith(" sin grupo"))
            sinGrupo.push_back(f.tabla);
    EXPECT_EQ(sinGrupo, (std::vector<QByteArray>{"GRUPOS", "GRUPOS"}));
}

} // namespace
