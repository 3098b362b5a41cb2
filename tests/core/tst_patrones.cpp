/*
 * Tests condition patterns in their three forms: four-character codes, display text and a grid
 * with one character per half-hour of the week. The first tests convert codes to text and back,
 * with limits and malformed input; the next spread codes over a grid and merge grids by mode. The
 * last ones combine the patterns of a class line with those of its teacher, group, room and
 * connection, and hold CuadrosDeLineas to the answers of CalcularCuadAsig. Expected cells rely on
 * the default week that the fixture sets, with twelve cells to a day.
 */
#include "core/Patrones.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include "support/Codigos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Reads up to the first zero byte, so a pattern compares equal only if its unused tail has been
// cleared.
std::string codigos(const Pref &p)
{
    return std::string(p.b, std::strlen(p.b));
}

struct Cuad
{
    char b[TamCuad];
    // '.' is the cell with no condition, so a new grid starts out neutral for merging.
    Cuad() { std::fill(std::begin(b), std::end(b), '.'); }
};

std::string texto(const Pref &p)
{
    char out[TamTextoPref];
    // The filler makes a missing terminator visible: without one the search below finds no zero
    // byte within the field.
    std::fill(std::begin(out), std::end(out), '#');
    PrefATexto(p.b, out);
    EXPECT_NE(std::find(std::begin(out), std::end(out), '\0'), std::end(out));
    return out;
}

// The text lies in a heap block of its exact size, so that a read outside it
// is caught by the address sanitizer.
Pref leer(std::string &entrada)
{
    std::vector<char> bloque(entrada.begin(), entrada.end());
    bloque.push_back('\0');
    Pref p;
    // TextoAPref must clear what it does not use; a leftover '#' would show up among the codes.
    std::fill(std::begin(p.b), std::end(p.b), '#');
    TextoAPref(p.b, bloque.data());
    // TextoAPref changes the text it reads, so this overload hands the changed text back to the
    // caller.
    entrada.assign(bloque.data());
    return p;
}

// Works on a copy, for callers that do not want their text changed. A named std::string would pick
// the overload above, hence the explicit std::string_view at some calls.
Pref leer(std::string_view entrada)
{
    std::string copia(entrada);
    return leer(copia);
}

class Patrones : public ::testing::Test
{
protected:
    // The structure is global. It is set before each test because the expected cells depend on it,
    // and again afterwards so that no later test inherits a changed week.
    void SetUp() override { EstructuraPorDefecto(); }
    void TearDown() override { EstructuraPorDefecto(); }
};

TEST_F(Patrones, PrefATextoWritesDayKindAndRangeInHours)
{
    // A code is day, kind, from and to, where each bound is '0' plus a number of half-hours. In
    // "Ax26" the bounds 2 and 6 print as hours 1 and 3; in "3p59" 5 and 9 print as two and a half
    // and four and a half. Past '9' the characters run on, so ':' is 10 half-hours, or hour 5, and
    // '<' is 12, or hour 6.
    const struct
    {
        const char *pref;
        const char *texto;
    } casos[] = {
        {"Ax26", "Lx(1,3)"},
        {"@x01", "x(0,\xBD)"},
        {"3p59", "3p(2\xBD,4\xBD)"},
        {"AB2@", "LB(2)"},
        {"T@@@", "Alt"},
        {"AI8:Bi:<", "LI(4,5)M(5,6)"},
        {"@I8:@i:<", "I(4,5)(5,6)"},
        {"Gz<<", "Dz(6,6)"},
        // Every third code starts a line, a stretch code always does, and a
        // window's partner follows it with no separator.
        {"Ax26Bx26Cx26Dx26", "Lx(1,3),Mx(1,3),Xx(1,3)\r\nJx(1,3)"},
        {"@x01AB2@", "x(0,\xBD)\r\nLB(2)"},
        {"@x01AI8:Bi:<@x01", "x(0,\xBD),LI(4,5)M(5,6)\r\nx(0,\xBD)"},
        {"@x01T@@@", "x(0,\xBD),Alt"},
        // The list ends at the first code not wholly written.
        {"Ax26Bx", "Lx(1,3)"},
        {"", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pref);
        EXPECT_EQ(texto(pref(c.pref)), c.texto);
    }
}

TEST_F(Patrones, PrefATextoEndsLongTextsBeforeTheFirstConditionThatWouldNotFit)
{
    // Each "3p(13\xBD,14\xBD)" takes 11 bytes. Five with their separators take
    // 60; the window pair that follows would end at 82.
    const std::string largo = "3pKM";
    const std::string cinco = "3p(13\xBD,14\xBD),3p(13\xBD,14\xBD),3p(13\xBD,14\xBD)\r\n3p(13\xBD,14\xBD),3p(13\xBD,14\xBD)";
    ASSERT_EQ(cinco.size(), 60u);

    // The closing "@x01" would need only 7 more bytes after the 60, yet it is not written: the
    // text stops at the first condition that does not fit and does not look for a shorter one.
    EXPECT_EQ(texto(pref(largo + largo + largo + largo + largo + "AIKMBiKM" + "@x01")), cinco);

    std::string diez;
    for (int i = 0; i < 10; ++i)
        diez += largo;
    // The sixth condition brings the text to 72 bytes. The seventh starts a line, so two bytes of
    // line break and 11 of text would end at 85, past the field.
    const std::string seis = cinco + ",3p(13\xBD,14\xBD)";
    EXPECT_EQ(texto(pref(diez)), seis);
}

TEST_F(Patrones, TextoAPrefReadsTheDisplayText)
{
    // Ranges are put right instead of refused: "x(3,1)" is read as 1 to 3, the end of "x(1,30)" is
    // cut to hour 6, and counts 0 and 9 of a B become 1 and 7. A window pair with a day on one
    // half only becomes every day on both. An unreadable condition also drops the valid ones after
    // it, as "2B(1)" does to "Mx(1,3)".
    const struct
    {
        const char *texto;
        const char *pref;
    } casos[] = {
        {"Lx(1,3)", "Ax26"},
        {"x(3,1)", "@x26"},
        {"B(9)", "@B7@"},
        {"B(0)", "@B1@"},
        {"Alt", "T@@@"},
        {"alt", "T@@@"},
        {"Lq(1,2)", ""},
        {"x(1,30)", "@x2<"},
        {"x(0,\xBD)", "@x01"},
        {"3p(2\xBD,4\xBD)", "3p59"},
        {"LI(4,5)M(5,6)", "AI8:Bi:<"},
        {"I(4,5)M(5,6)", "@I8:@i:<"},
        {"LI(4,5)(5,6)", "@I8:@i:<"},
        {"LI(4,5)M(5,6),x(1,3)", "AI8:Bi:<@x26"},
        {"Alt,x(1,3)", "T@@@@x26"},
        {"x(1,3)\r\nAlt", "@x26T@@@"},
        {"Dz(1,3),Sz(0,1)", "Gz26Fz02"},
        // A day count beyond the week reads as every day.
        {"6x(1,2)", "@x24"},
        // What cannot be read ends the list.
        {"(1,2)", ""},
        {"LI(4,5)", ""},
        {"Lx(1,3),2B(1),Mx(1,3)", "Ax26"},
        {"2I(4,5)M(5,6)", ""},
        {"", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(codigos(leer(std::string_view(c.texto))), c.pref);
    }
}

TEST_F(Patrones, TextoAPrefUpperCasesTheDayLettersItReads)
{
    // Only day letters change in the text: the i and the b stay in lower case there, though the
    // codes carry 'I' and 'B'.
    std::string entrada = "lx(1,3),mi(4,5)j(5,6),b(2)";
    EXPECT_EQ(codigos(leer(entrada)), "Ax26BI8:Di:<@B2@");
    EXPECT_EQ(entrada, "Lx(1,3),Mi(4,5)J(5,6),b(2)");
}

TEST_F(Patrones, TextoAPrefKeepsTenCodesAndNeverHalfAPair)
{
    std::string once;
    for (int i = 0; i < 11; ++i)
        once += "x(1,3),";
    std::string diez;
    for (int i = 0; i < 10; ++i)
        diez += "@x26";
    // Eleven conditions go in and the eleventh is dropped, since a pattern holds ten codes.
    EXPECT_EQ(codigos(leer(std::string_view(once))), diez);

    std::string nueve;
    for (int i = 0; i < 9; ++i)
        nueve += "x(1,3),";
    // Nine codes leave room for one, and a window pair needs two. Neither half is stored, so the
    // list ends at byte 9 * 4 = 36.
    const Pref p = leer(nueve + "LI(4,5)M(5,6)");
    EXPECT_EQ(NumCodigosPref(p.b), 9);
    EXPECT_EQ(p.b[36], '\0');
}

TEST_F(Patrones, TextoAPrefReadsOnlyTheFirstEightyCharacters)
{
    // 80 bytes, none of them a terminator: nothing past them may be read.
    std::vector<char> bloque(TamTextoPref, ' ');
    const std::string_view fin = "Lx(1";
    std::copy(fin.begin(), fin.end(), bloque.end() - fin.size());
    Pref p;
    TextoAPref(p.b, bloque.data());
    // The text breaks off inside the range but still gives a code, from 0 to hour 1, which is '0'
    // to '2'.
    EXPECT_EQ(codigos(p), "Ax02");

    std::string entrada(78, ' ');
    // Only "x(" falls within the first eighty characters, so no bound is read and the range comes
    // out as 0 to 0.
    entrada += "x(1,3)";
    EXPECT_EQ(codigos(leer(entrada)), "@x00");
}

TEST_F(Patrones, DisplayTextReadsBackIntoTheSameCodes)
{
    // Runs codes to text and back. The strings are in the form TextoAPref itself writes, with
    // ordered ranges and full pairs, because any other form would come back corrected and not
    // equal.
    for (const char *c : {"Ax26", "@x01", "3p59", "AB2@", "T@@@", "AI8:Bi:<@x26", "@I8:@i:<",
                          "Ax26Bp02Cz48Dx01Eo26@B3@T@@@", "@a02@d24@o461x02"}) {
        SCOPED_TRACE(c);
        std::string t = texto(pref(c));
        EXPECT_EQ(codigos(leer(t)), c);
    }
}

TEST_F(Patrones, MalformedCodesAndTextsAreBoundedAndNormalised)
{
    // A fixed seed repeats the same cases on every run, so a failure can be reproduced.
    std::mt19937 azar(4);
    // Zero is left out because a zero byte would end the pattern early.
    std::uniform_int_distribution<int> byte(1, 255);
    std::uniform_int_distribution<int> ascii(32, 126);
    const std::string dias = "@ABCDEFG12345T";
    const std::string tipos = ".pxzoad123456789BIiT@";
    for (int vuelta = 0; vuelta < 3000; ++vuelta) {
        // Any stored bytes give a text that fits its field and a pattern
        // written only in the week, only with pattern characters.
        Pref basura;
        // Forty bytes fill all ten codes of four characters.
        for (int k = 0; k < 40; ++k)
            basura.b[k] = char(byte(azar));
        const std::string t = texto(basura);
        EXPECT_LT(t.size(), std::size_t(TamTextoPref));
        Cuad c;
        AplicarPref(c.b, basura.b, true);
        // The whole block is checked, including the cells past the week, which must keep their
        // '.'.
        for (int k = 0; k < TamCuad; ++k) {
            if (k >= SlotsSemana())
                ASSERT_EQ(c.b[k], '.');
            else
                ASSERT_NE(std::string_view(".pxzoad123456789").find(c.b[k]), std::string_view::npos);
        }

        // Any text gives codes of known days and kinds with ranges in the day.
        std::string entrada;
        // Lengths run from 0 to 119, so the empty text and texts longer than the eighty characters
        // read both occur.
        const int largo = vuelta % 120;
        // Every third character comes from the condition syntax; purely random text would seldom
        // form a condition and would hardly exercise the reading of ranges and pairs.
        for (int k = 0; k < largo; ++k)
            entrada += (k % 3 == 0) ? "(,LMIBx"[std::size_t(k / 3 % 7)] : char(ascii(azar));
        const Pref leido = leer(entrada);
        const int n = NumCodigosPref(leido.b);
        // Bytes after the last code must all be zero, or strlen and later readers would run into
        // leftovers.
        ASSERT_EQ(std::count(leido.b + 4 * n, leido.b + TamPref, '\0'), TamPref - 4 * n);
        for (int i = 0; i < n; ++i) {
            const CodigoPref cod = CodigoDePref(leido.b, i);
            ASSERT_NE(dias.find(cod.Dia), std::string::npos) << entrada;
            ASSERT_NE(tipos.find(cod.Tipo), std::string::npos) << entrada;
            // A B code holds a count from 1 to 7 and no range; a T code has neither. For the other
            // kinds the bounds must be in order and end no later than the day, at two half-hours
            // per hour.
            if (cod.Tipo == 'B') {
                ASSERT_TRUE(cod.Desde >= '1' && cod.Desde <= '7');
            } else if (cod.Dia != 'T') {
                ASSERT_TRUE(cod.Desde >= '0' && cod.Desde <= cod.Hasta && cod.Hasta <= '0' + 2 * NumHoras);
            }
            // A window is stored as two codes, 'I' followed directly by 'i', and half of one must
            // never be left.
            if (cod.Tipo == 'I') {
                ASSERT_EQ(CodigoDePref(leido.b, i + 1).Tipo, 'i');
            }
        }
    }
}

TEST_F(Patrones, AplicarPrefWritesPlainCodesIntoTheirDays)
{
    const struct
    {
        const char *pref;
        bool todos;
        std::vector<int> celdas; // the cells written, all others stay '.'
        char tipo;
    } casos[] = {
        {"@a02", false, {}, 'a'},
        {"@a02", true, {0, 1, 12, 13, 24, 25, 36, 37, 48, 49}, 'a'},
        {"Bx26", false, {14, 15, 16, 17}, 'x'},
        {"Fx26", true, {}, 'x'},     // Saturday lies outside a five-day week
        {"2x04", true, {}, 'x'},     // a day count is a measure, not a cell
        {"AB2@AI01Bi01T@@@", true, {}, 'x'},
        {"Ax:~", true, {10, 11}, 'x'}, // the range ends with the day
        {"Ap20", true, {}, 'p'},       // reversed: empty
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pref);
        Cuad cuad;
        AplicarPref(cuad.b, pref(c.pref).b, c.todos);
        Cuad esperado;
        for (int s : c.celdas)
            esperado.b[s] = c.tipo;
        EXPECT_EQ(std::string(cuad.b, TamCuad), std::string(esperado.b, TamCuad));
    }
}

TEST_F(Patrones, FundirCuadMergesByStrengthAndMarksByMode)
{
    // Strengths rise as '.', 'p', 'x', 'z', and a stronger cell is never lowered. Mode 0 merges
    // strengths alone, mode 1 only the marks 'a', 'd' and 'o', and mode 2 both. In mode 1 'a' and
    // 'd' replace each other, so the last one merged stays; in mode 2 'd' does not replace 'a'.
    const struct
    {
        int modo;
        char celda;
        char nueva;
        char resultado;
    } casos[] = {
        {0, 'p', 'x', 'x'}, {0, 'x', '.', 'x'}, {0, 'x', 'z', 'z'}, {0, '.', 'a', '.'},
        {0, '.', '3', '.'}, {1, '.', 'd', '.'}, {1, 'a', 'd', 'd'}, {1, 'd', 'a', 'a'},
        {1, '.', 'a', 'a'}, {1, 'p', 'a', 'p'}, {1, 'p', 'o', 'o'}, {1, 'x', 'o', 'x'},
        {1, '.', 'x', '.'}, {2, '.', 'd', 'd'}, {2, 'a', 'd', 'a'}, {2, 'p', 'x', 'x'},
        {2, 'd', 'o', 'o'}, {2, 'z', 'p', 'z'},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.modo << " " << c.nueva << " over " << c.celda);
        Cuad grid;
        Cuad cuad;
        grid.b[7] = c.celda;
        cuad.b[7] = c.nueva;
        FundirCuad(grid.b, cuad.b, c.modo);
        EXPECT_EQ(grid.b[7], c.resultado);
    }

    // Cells past the week are not merged.
    Cuad grid;
    Cuad cuad;
    std::fill(std::begin(cuad.b), std::end(cuad.b), 'z');
    FundirCuad(grid.b, cuad.b, 2);
    // The source is 'z' in every cell, so the count shows exactly how far the merge reaches.
    EXPECT_EQ(std::count(std::begin(grid.b), std::end(grid.b), 'z'), SlotsSemana());
}

// Every byte merged over every byte, many cells at once: in the modes that
// merge strengths '.', 'p', 'x' and 'z' replace any lower cell; in the modes
// that merge marks each mark replaces only the cells listed for it.
TEST_F(Patrones, FundirCuadMergesEveryPairOfBytesAsItsModeSays)
{
    // Each string lists the cells that the mark named in the field may replace. Mode 3 has no
    // strengths and empty lists, so it must leave every grid as it was.
    const struct
    {
        int modo;
        bool fuerza;
        std::string_view sobreA, sobreD, sobreO;
    } modos[] = {
        {0, true, "", "", ""},
        {1, false, ".d", "a", ".pad"},
        {2, true, ".d", ".", ".pad"},
        {3, false, "", "", ""},
    };
    const int semana = SlotsSemana();
    for (const auto &m : modos) {
        // The strength test compares plain char values, which works because '.', 'p', 'x' and 'z'
        // rise in that order. Where char is signed, a byte past 127 is negative and counts as
        // lower than '.'.
        const auto esperado = [&m](char g, char c) {
            const auto en = [g](std::string_view celdas) { return celdas.find(g) != std::string_view::npos; };
            const bool poner = (m.fuerza && std::string_view(".pxz").find(c) != std::string_view::npos && c > g)
                || (c == 'a' && en(m.sobreA)) || (c == 'd' && en(m.sobreD)) || (c == 'o' && en(m.sobreO));
            return poner ? c : g;
        };
        std::vector<std::string> fallos;
        for (int c = 0; c < 256; ++c)
            for (int primera = 0; primera < 256; primera += semana) {
                Cuad grid;
                Cuad cuad;
                for (int k = 0; k < semana; ++k) {
                    grid.b[k] = char((primera + k) % 256);
                    cuad.b[k] = char(c);
                }
                const Cuad antes = grid;
                FundirCuad(grid.b, cuad.b, m.modo);
                for (int k = 0; k < semana; ++k)
                    if (grid.b[k] != esperado(antes.b[k], char(c)))
                        fallos.push_back(std::to_string(c) + " over " + std::to_string(int(std::uint8_t(antes.b[k]))));
            }
        // The message is built only when the check fails, so front() is not reached on an empty
        // list.
        EXPECT_TRUE(fallos.empty()) << "mode " << m.modo << ": " << fallos.size() << " cells, first " << fallos.front();
    }
}

TEST_F(Patrones, FundirPrefWritesMarksOnlyOutsideModeZero)
{
    Cuad grid;
    // In mode 0 only "Ax24" leaves a trace, in cells 2 and 3. The merge in mode 1 below then adds
    // the 'a' to the free cells 0 and 1 and to cell 12, the start of the next day.
    FundirPref(grid.b, pref("@a02Ax24").b, 0);
    EXPECT_EQ(std::string(grid.b, 6), "..xx..");
    EXPECT_EQ(grid.b[12], '.');
    FundirPref(grid.b, pref("@a02").b, 1);
    EXPECT_EQ(std::string(grid.b, 6), "aaxx..");
    EXPECT_EQ(grid.b[12], 'a');
}

TEST_F(Patrones, FundirPrefWithoutConditionsMergesAnAllDotPattern)
{
    // Cells below '.' (a blank, a byte past 127) are lifted only where
    // strengths merge; a cut-short code counts as no condition at all.
    const char celdas[] = {' ', '\x90', '.', 'p', 'x', 'z', 'a', 'd', 'o', '3'};
    for (const char *codigos : {"", "@x0"})
        for (int modo : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "\"" << codigos << "\" mode " << modo);
            Cuad grid;
            std::copy(std::begin(celdas), std::end(celdas), grid.b);
            // The expected grid comes from FundirCuad with an all-dot pattern, so this test ties
            // the two functions together in each mode and lists no results of its own.
            Cuad esperado = grid;
            FundirCuad(esperado.b, Cuad().b, modo);
            FundirPref(grid.b, pref(codigos).b, modo);
            EXPECT_EQ(std::string(grid.b, TamCuad), std::string(esperado.b, TamCuad));
        }
}

// Adds allocated tables to the default week: four class lines and one teacher, group and room. The
// lines start with none of them assigned, so a test sees only the patterns it connects itself.
class CuadAsig : public Patrones
{
protected:
    void SetUp() override
    {
        Patrones::SetUp();
        ASSERT_TRUE(ReservarTablas());
        NAsigs = 4;
        NGrupos = NProfes = NAulas = 1;
        for (int i = 0; i < NAsigs; ++i) {
            // A record counts as used when its ID is not Ninguno.
            Asigs[std::size_t(i)].ID = i;
            Asigs[std::size_t(i)].Grupo = Asigs[std::size_t(i)].Prof = Asigs[std::size_t(i)].Aula = Ninguno;
        }
        Grupos[0].ID = Profes[0].ID = Aulas[0].ID = 0;
    }
    void TearDown() override
    {
        // The tables are freed before the base class restores the structure, the reverse of the
        // order in SetUp.
        LiberarTablas();
        Patrones::TearDown();
    }
};

TEST_F(CuadAsig, ClassLineMergesItsOwnAndItsEntitiesPatterns)
{
    Asig &a = Asigs[0];
    a.Prof = 0;
    a.Grupo = 0;
    a.Aula = Indeterminado; // a room still to be chosen adds nothing
    a.Cuad[0] = 'p';
    std::strcpy(a.Pref, "Az12");
    Profes[0].Cuad[2] = 'x';
    std::strcpy(Grupos[0].Pref, "Ax34");
    Aulas[0].Cuad[4] = 'z';
    Asigs[1].Cuad[5] = 'z'; // another class line, not connected

    Cuad grid;
    CalcularCuadAsig(0, grid.b, 0);
    // Cell 0 is the line's own grid, cell 1 its own "Az12", cell 2 the teacher's grid and cell 3
    // the group's "Ax34". The room's 'z' in cell 4 and the other line's in cell 5 must stay out.
    EXPECT_EQ(std::string(grid.b, 6), "pzxx..");
    EXPECT_EQ(std::count(grid.b, grid.b + SlotsSemana(), '.'), SlotsSemana() - 4);
}

TEST_F(CuadAsig, ClassLineInAConnectionGetsTheConditionsOfTheWholeConnection)
{
    for (int i : {0, 2, 3})
        Asigs[std::size_t(i)].NCON = 7;
    Asigs[3].ID = Ninguno; // unused record
    std::strcpy(Asigs[0].Pref, "Ax01");
    Asigs[1].Cuad[1] = 'x'; // not in connection 7
    std::strcpy(Asigs[2].Pref, "Bp01");
    Asigs[2].Prof = 0;
    Profes[0].Cuad[2] = 'z';
    std::strcpy(Asigs[3].Pref, "Cx01");

    Cuad grid;
    CalcularCuadAsig(0, grid.b, 0);
    Cuad esperado;
    esperado.b[0] = 'x';
    esperado.b[12] = 'p';
    esperado.b[2] = 'z';
    EXPECT_EQ(std::string(grid.b, TamCuad), std::string(esperado.b, TamCuad));

    Cuad otro;
    // Asking from another line of the same connection must give the same grid.
    CalcularCuadAsig(2, otro.b, 0);
    EXPECT_EQ(std::string(otro.b, TamCuad), std::string(esperado.b, TamCuad));
}

// The grid the kept merges give line u, written over a filled grid, must be
// the one CalcularCuadAsig works out alone.
void esperarComoCalcularCuadAsig(CuadrosDeLineas &cuadros, int u, int modo)
{
    Cuad esperado;
    CalcularCuadAsig(u, esperado.b, modo);
    Cuad grid;
    // A '?' that survives shows a cell calcular did not write; the comparison covers the full
    // block, past the week too.
    std::fill(std::begin(grid.b), std::end(grid.b), '?');
    cuadros.calcular(u, grid.b);
    EXPECT_EQ(std::string(grid.b, TamCuad), std::string(esperado.b, TamCuad));
}

TEST_F(CuadAsig, CuadrosDeLineasGiveEachLineTheGridOfCalcularCuadAsig)
{
    NAsigs = 6;
    Asigs[4].ID = 4;
    Asigs[5].ID = Ninguno; // unused record, in connection 7 all the same
    const struct
    {
        int ncon;
        const char *pref;
    } lineas[] = {{7, "Ax01"}, {8, "Aa45"}, {7, "Bp01"}, {Ninguno, "Cz01"}, {8, "Dx23Ao67"}, {7, "Ex01"}};
    for (int i = 0; i < NAsigs; ++i) {
        Asigs[std::size_t(i)].NCON = lineas[i].ncon;
        std::strcpy(Asigs[std::size_t(i)].Pref, lineas[i].pref);
    }
    Asigs[1].Cuad[1] = 'x';
    Asigs[2].Prof = 0;
    Profes[0].Cuad[2] = 'z';
    for (const int modo : {0, 1}) {
        // One object answers for all the lines of a mode, so a merge kept from one line must not
        // leak into a line of another connection.
        CuadrosDeLineas cuadros(modo);
        // Out of order, a connection's later line first.
        for (const int u : {2, 0, 1, 4, 3, 5}) {
            SCOPED_TRACE(testing::Message() << "mode " << modo << " line " << u);
            esperarComoCalcularCuadAsig(cuadros, u, modo);
        }
    }
    // The fixture tells the connections apart.
    Cuad siete, ocho;
    CalcularCuadAsig(0, siete.b, 0);
    CalcularCuadAsig(1, ocho.b, 0);
    EXPECT_NE(std::string(siete.b, TamCuad), std::string(ocho.b, TamCuad));
}

// Random schools: teachers, groups and rooms with patterns of every kind of
// cell and with conditions or none, shared by many lines; some of them all
// '.', some records named by a line outside the count or past the table.
TEST_F(CuadAsig, CuadrosDeLineasAnswerAsCalcularCuadAsigOnRandomSchools)
{
    const char celdas[] = {'.', '.', '.', 'p', 'x', 'z', 'a', 'd', 'o', '0', '\xBD'};
    const char *prefs[] = {"", "", "Az12", "Ax34", "Bp01", "Cz01Aa45", "Dx23Ao67", "Ed01"};
    // The counts are set to 5 below while records 0 to 6 are filled, so 5 and 6 name filled
    // records outside the count, and the last value lies far beyond the table.
    const std::int32_t titulares[] = {Ninguno, Indeterminado, 0, 1, 2, 3, 4, 5, 6, MaxAsigs * 100};
    // Half the entries are Ninguno, so about half the lines stand outside any connection.
    const std::int16_t conexiones[] = {Ninguno, Ninguno, Ninguno, 0, 3, 5};
    for (const unsigned semilla : {1u, 2u, 3u, 4u}) {
        std::mt19937 azar(semilla);
        const auto uno = [&azar](const auto &de) { return de[azar() % std::size(de)]; };
        NGrupos = NProfes = NAulas = 5;
        for (std::vector<Entidad> *tabla : {&Profes, &Grupos, &Aulas}) {
            for (int i = 0; i < 7; ++i) {
                Entidad &e = (*tabla)[std::size_t(i)];
                e.ID = i;
                std::fill(std::begin(e.Cuad), std::end(e.Cuad), '.');
                // About one entity in three keeps an all-dot grid.
                if (azar() % 3 != 0)
                    for (int k = 0; k < 6; ++k)
                        e.Cuad[azar() % std::size_t(SlotsSemana())] = uno(celdas);
                // The tables are reused for each seed; strcpy alone would leave the tail of a
                // longer earlier pattern behind the terminator.
                std::memset(e.Pref, 0, sizeof e.Pref);
                std::strcpy(e.Pref, uno(prefs));
            }
        }
        NAsigs = 40;
        for (int i = 0; i < NAsigs; ++i) {
            Asig &a = Asigs[std::size_t(i)];
            // About one line in eight is unused, yet it keeps its connection and is still asked
            // for below.
            a.ID = azar() % 8 == 0 ? Ninguno : i;
            a.Prof = uno(titulares);
            a.Grupo = uno(titulares);
            a.Aula = uno(titulares);
            a.NCON = uno(conexiones);
            std::fill(std::begin(a.Cuad), std::end(a.Cuad), '.');
            a.Cuad[azar() % std::size_t(SlotsSemana())] = uno(celdas);
            std::memset(a.Pref, 0, sizeof a.Pref);
            std::strcpy(a.Pref, uno(prefs));
        }
        for (const int modo : {0, 1, 2}) {
            CuadrosDeLineas cuadros(modo);
            // Going from the last line to the first, a connection is first met through its highest
            // line.
            for (int u = NAsigs - 1; u >= 0; --u) {
                SCOPED_TRACE(testing::Message() << "seed " << semilla << " mode " << modo << " line " << u);
                esperarComoCalcularCuadAsig(cuadros, u, modo);
            }
        }
    }
}

TEST_F(CuadAsig, OwnMarksWinOverThoseOfTheEntities)
{
    Asigs[0].Prof = 0;
    std::strcpy(Asigs[0].Pref, "Ad01");
    std::strcpy(Profes[0].Pref, "Aa01");
    Cuad grid;
    CalcularCuadAsig(0, grid.b, 1);
    // Both marks fall on cell 0, and in mode 1 'a' and 'd' replace each other. Getting 'd'
    // therefore depends on the line's own pattern being merged after the teacher's; the reverse
    // order would leave 'a'.
    EXPECT_EQ(grid.b[0], 'd');
}

} // namespace
