/*
 * Checks the text helpers on Windows-1252 byte fields, the combination stepper, the
 * callback-driven sort and the abbreviation lookups over the shared tables. The text tests run
 * mostly on small tables of inputs and expected results, with guard bytes around some buffers to
 * catch writes outside the field. The lookup tests share a fixture that fills global tables and
 * their counts of records in use, so a table may hold records that a search must not see. Walk and
 * index are given the same queries and must agree, on fixed cases and, against a plain reference
 * walk, on random tables. An index is built only after its table and count are set.
 */
#include "core/Tablas.h"
#include "core/Textos.h"
#include "platform/Cp1252.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Turns a UTF-16 literal into single-byte text, so that 'ñ' is the one byte 0xF1 the helpers work
// on, not the two bytes it would take in UTF-8.
QByteArray cp1252(const char16_t *text)
{
    return toCp1252(QStringView(text));
}

// A star at the end asks for a prefix; a star at the start asks for the rest anywhere in the text,
// not just at its end, which is why "*ATE" matches "MATES". In "M*S" the star is at neither end
// and counts as a plain character. In "*A*" the last star is the final one, so the pattern means
// "starts with *A": "*AB" matches and "MATES" does not.
TEST(CoincideComodin, OnlyTheLastStarCountsAndOnlyAtAnEnd)
{
    // Fills the compared length exactly. A star added after it is character 128 and is cut off, so
    // that pattern becomes plain text and matches by equality, not as a prefix.
    const std::string a127(127, 'A');
    struct Case
    {
        QByteArray patron;
        QByteArray texto;
        bool mayus;
        int esperado;
    };
    const Case cases[] = {
        {"*", "MATES", false, 1},
        {"*", "", false, 1},
        {"", "", false, 1},
        {"MATES", "MATES", false, 1},
        {"MATE", "MATES", false, 0},
        {"MAT*", "MATES", false, 1},
        {"*TES", "MATES", false, 1},
        {"*ATE", "MATES", false, 1},
        {"*S", "MATES", false, 1},
        {"*X", "MATES", false, 0},
        {"M*S", "MATES", false, 0},
        {"mat*", "MATES", true, 1},
        {"mat*", "MATES", false, 0},
        {"*tes", "MATES", true, 1},
        {"MATES", "mates", true, 1},
        // An earlier '*' is an ordinary character.
        {"*A*", "MATES", false, 0},
        {"*A*", "*AB", false, 1},
        {"**", "*X", false, 1},
        {"**", "X*", false, 0},
        // Upper-casing is the Windows-1252 one.
        {cp1252(u"ál*"), cp1252(u"ÁLGEBRA"), true, 1},
        {cp1252(u"ñ*"), cp1252(u"ÑANDÚ"), true, 1},
        // Only the first 127 characters are compared.
        {QByteArray::fromStdString(a127 + "B"), QByteArray::fromStdString(a127 + "C"), false, 1},
        {QByteArray::fromStdString(a127 + "*"), QByteArray::fromStdString(a127), false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.patron.toStdString() + " / " + c.texto.toStdString() + (c.mayus ? " mayus" : ""));
        EXPECT_EQ(CoincideComodin(c.patron, c.texto, c.mayus), c.esperado);
    }
}

TEST(PasarAMayusculas, FixedWindows1252Table)
{
    struct Case
    {
        unsigned char antes;
        unsigned char despues;
    };
    const Case cases[] = {
        {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'1', '1'}, {'*', '*'},
        {0xE0, 0xC0}, // à
        {0xE1, 0xC1}, // á
        {0xF1, 0xD1}, // ñ
        {0xFE, 0xDE}, // þ
        {0xF7, 0xF7}, // ÷ stays
        {0x9A, 0x8A}, // š
        {0x9C, 0x8C}, // œ
        {0x9E, 0x8E}, // ž
        {0xFF, 0x9F}, // ÿ
        {0xDF, 0xDF}, // ß stays
        {0xB5, 0xB5}, // µ stays
        {0xC1, 0xC1}, {0xBD, 0xBD}, {0x80, 0x80},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.antes));
        // One character and its terminator, so a single byte can be converted as a complete text.
        char s[2] = {char(c.antes), '\0'};
        PasarAMayusculas(s);
        // Where char is signed, 0xC0 reads as -64 and would not equal the expected 192; the cast
        // brings both sides to the same range.
        EXPECT_EQ(static_cast<unsigned char>(s[0]), c.despues);
    }

    // A hex escape runs on for as long as hex digits follow. It ends here because 'o' is not one;
    // a letter from a to f in its place would become part of the escape.
    char texto[] = "Hola, se\xF1or";
    PasarAMayusculas(texto);
    EXPECT_STREQ(texto, "HOLA, SE\xD1OR");
}

TEST(PasarAMayusculas, StaysInsideAFullField)
{
    // No terminator anywhere: the conversion has to stop at the length of the span, 3, and leave
    // 'd' and 'e' as they are.
    char campo[5] = {'a', 'b', 'c', 'd', 'e'};
    PasarAMayusculas(std::span<char>(campo, 3));
    EXPECT_EQ(QByteArray(campo, 5), QByteArray("ABCde"));
}

TEST(QuitarBlancos, TrimsInPlace)
{
    struct Case
    {
        const char *texto;
        const char *der;
        const char *izq;
    };
    const Case cases[] = {
        {"  ab c  ", "  ab c", "ab c  "},
        {"abc", "abc", "abc"},
        {"", "", ""},
        {"   ", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.texto);
        // Room for the longest case, eight characters and the terminator.
        char s[16];
        std::strcpy(s, c.texto);
        EXPECT_EQ(QuitarBlancosDer(s), s);
        EXPECT_STREQ(s, c.der);
        // The first trim changed the buffer in place, so the text is copied again before the other
        // side is tried.
        std::strcpy(s, c.texto);
        // The returned pointer is the start of the buffer even when blanks are removed on the
        // left: the text moves down instead of the pointer moving up.
        EXPECT_EQ(QuitarBlancosIzq(s), s);
        EXPECT_STREQ(s, c.izq);
    }
}

// The comparison reads up to a NUL and the arrays start without one, so it holds only if trimming
// writes one inside the four bytes. In both cases "ab" ends up at indices 0 and 1 and the
// terminator at index 2.
TEST(QuitarBlancos, AFullFieldGetsItsTerminatorInside)
{
    char der[4] = {'a', 'b', ' ', ' '};
    QuitarBlancosDer(der);
    EXPECT_STREQ(der, "ab");

    char izq[4] = {' ', ' ', 'a', 'b'};
    QuitarBlancosIzq(izq);
    EXPECT_STREQ(izq, "ab");
}

// The dots left after the copied text show that no terminator is written. A text that does not fit
// is cut, as "XYZ" at position 4 of 6 leaves only "XY", and a position at or past the end writes
// nothing.
TEST(CopiarEn, PutsBytesWithoutTerminatorAndStaysInside)
{
    struct Case
    {
        const char *src;
        std::size_t pos;
        const char *resultado;
    };
    const Case cases[] = {
        {"XYZ", 0, "XYZ..."},
        {"XYZ", 2, "..XYZ."},
        {"XYZ", 4, "....XY"},
        {"XYZ", 6, "......"},
        {"XYZ", 100, "......"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pos);
        // Only the first six bytes are handed over; the two '#' behind them reveal a write past
        // the field.
        char buf[8] = {'.', '.', '.', '.', '.', '.', '#', '#'};
        CopiarEn(std::span<char>(buf, 6), c.src, c.pos);
        EXPECT_EQ(QByteArray(buf, 6), QByteArray(c.resultado));
        EXPECT_EQ(QByteArray(buf + 6, 2), QByteArray("##"));
    }
}

// Folding replaces one byte by one byte, so the length stays the same: 'ñ' gives 'n' and a listed
// symbol gives one '-'. Accented letters outside the table, such as ã and õ, are left alone.
TEST(QuitarAcentos, FoldsExactlyTheTable)
{
    struct Case
    {
        const char16_t *texto;
        const char16_t *plano;
    };
    const Case cases[] = {
        {u"Tomás Núñez", u"Tomas Nunez"},
        {u"A/B", u"A-B"},
        {u"ÁÉÍÓÚ äëïöü ÂÊÎÔÛ àèìòù çÇ", u"AEIOU aeiou AEIOU aeiou cC"},
        {u"ªº!¡|@#$~%&¬/')(=?¿][+*}{,;><:€", u"-------------------------------"},
        // Everything else is kept.
        {u"ã õ ß ÿ ½ _-.\" ", u"ã õ ß ÿ ½ _-.\" "},
        {u"", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.texto).toStdString());
        EXPECT_EQ(QuitarAcentos(cp1252(c.texto)), cp1252(c.plano));
    }
}

// Both the field size and n count the terminator: ten letters with n = 3 give "ab", and n = 1
// gives an empty text. The smaller limit wins, so a field of 4 with n = 6 gives "abc". A character
// the code page lacks becomes one '?', even one that takes two UTF-16 units.
TEST(CopiarAnsi, Windows1252BoundedByTheField)
{
    struct Case
    {
        const char16_t *texto;
        std::size_t campo;
        int n; // 0: CopiarAnsi
        QByteArray bytes;
    };
    const Case cases[] = {
        {u"año", 8, 0, "a\xF1o"},
        {u"2€ ½", 8, 0, "2\x80 \xBD"},
        {u"a中b", 8, 0, "a?b"},
        {u"a\U0001F600b", 8, 0, "a?b"},
        {u"abcdefghij", 4, 0, "abc"},
        {u"abcdefghij", 8, 3, "ab"},
        {u"abcdefghij", 4, 6, "abc"},
        {u"abc", 8, 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.texto).toStdString());
        char buf[10];
        // Filling with '#' first lets the last check see that nothing was written between the end
        // of the field and the end of the buffer.
        std::memset(buf, '#', sizeof buf);
        const std::span<char> campo(buf, c.campo);
        char *r = c.n == 0 ? CopiarAnsi(campo, QStringView(c.texto)) : CopiarAnsiN(campo, QStringView(c.texto), c.n);
        EXPECT_EQ(r, buf);
        EXPECT_EQ(QByteArray(buf), c.bytes);
        EXPECT_EQ(QByteArray(buf + c.campo, 10 - qsizetype(c.campo)), QByteArray(10 - qsizetype(c.campo), '#'));
    }
}

// The caller supplies the first selection, 0 to k-1 in ascending order, and each call rewrites it
// in place. A positive result means a new selection is ready; zero or less means the one passed in
// was the last. With 3 items taken 2 at a time the steps are {0,1}, {0,2}, {1,2}, end.
TEST(SiguienteCombinacion, StepsFromTheFirstSelection)
{
    std::uint8_t sel[2] = {0, 1};
    EXPECT_GT(SiguienteCombinacion(sel, 3, 2), 0);
    EXPECT_EQ(sel[0], 0);
    EXPECT_EQ(sel[1], 2);
    EXPECT_GT(SiguienteCombinacion(sel, 3, 2), 0);
    EXPECT_EQ(sel[0], 1);
    EXPECT_EQ(sel[1], 2);
    EXPECT_LE(SiguienteCombinacion(sel, 3, 2), 0);
}

// Every selection seen is strictly ascending, below n and new, so it is a distinct valid subset;
// reaching the binomial count, such as 10 for 3 out of 5, then proves that none was missed.
TEST(SiguienteCombinacion, EnumeratesEverySubsetOnce)
{
    struct Case
    {
        int n;
        int k;
        std::size_t subconjuntos;
    };
    const Case cases[] = {{5, 3, 10}, {6, 2, 15}, {4, 1, 4}, {4, 4, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " " + std::to_string(c.k));
        std::uint8_t sel[8];
        for (int i = 0; i < c.k; ++i)
            sel[i] = std::uint8_t(i);
        std::set<std::vector<int>> vistos;
        // The body runs before the first step because the starting selection counts too. With k
        // equal to n it is the only one.
        do {
            std::vector<int> actual(sel, sel + c.k);
            ASSERT_TRUE(std::is_sorted(actual.begin(), actual.end()));
            ASSERT_EQ(std::adjacent_find(actual.begin(), actual.end()), actual.end());
            ASSERT_LT(actual.back(), c.n);
            ASSERT_TRUE(vistos.insert(actual).second);
        } while (SiguienteCombinacion(sel, c.n, c.k) > 0);
        EXPECT_EQ(vistos.size(), c.subconjuntos);
    }
}

TEST(OrdenarShell, FewerThanTwoItemsCallNothing)
{
    for (const int n : {0, 1}) {
        int llamadas = 0;
        OrdenarShell(n, [&](int, int) { ++llamadas; return 1; }, [&](int, int) { ++llamadas; });
        EXPECT_EQ(llamadas, 0) << n;
    }
}

// The sort sees only positions: one callback compares two of them, with a positive result when the
// first belongs after the second, and the other swaps them. The values are small enough for the
// subtraction not to overflow.
TEST(OrdenarShell, SortsWhatTheCallerKeeps)
{
    const std::vector<std::vector<int>> cases = {
        {2, 1},
        {5, 4, 3, 2, 1, 0},
        {3, 1, 3, 0, 2, 1, 3, 0, 9, -4, 7},
        {1, 2, 3, 4, 5, 6, 7},
        {4, 4, 4, 4},
    };
    // Taken by value because the swaps change it, while the cases are const.
    for (std::vector<int> datos : cases) {
        std::vector<int> esperado = datos;
        std::sort(esperado.begin(), esperado.end());
        OrdenarShell(
            int(datos.size()),
            [&](int i, int j) { return datos.at(std::size_t(i)) - datos.at(std::size_t(j)); },
            [&](int i, int j) { std::swap(datos.at(std::size_t(i)), datos.at(std::size_t(j))); });
        EXPECT_EQ(datos, esperado);
    }
}

// Counts are set below the table sizes on purpose, so that a search going by the size of the
// vector finds records it should not.
class Busquedas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Grupos.assign(6, Entidad{});
        Profes.assign(3, Entidad{});
        Aulas.assign(2, Entidad{});
        NomAsgs.assign(4, NomAsg{});
        Asigs.assign(6, Asig{});
        const char *grupos[] = {"1A", "A1", "B2", "1A", "Z9", "G5"};
        for (std::size_t i = 0; i < 6; ++i)
            setField(Grupos[i].ABREV, grupos[i]);
        NGrupos = 4; // "Z9" and "G5" lie past the groups in use
        setField(Profes[0].ABREV, "P1");
        setField(Profes[1].ABREV, "P2");
        NProfes = 2;
        // Two rooms are allocated but none is in use, so even "*" has nothing to match.
        NAulas = 0;
        const char *asignaturas[] = {"MAT", "LEN", "MAT", "HIS"};
        for (std::size_t i = 0; i < 4; ++i)
            setField(NomAsgs[i].ABREV, asignaturas[i]);
        NNomAsgs = 3;
    }

    // The tables and counts are globals that outlive the fixture, so they are emptied together and
    // no count is left speaking for records that are gone.
    void TearDown() override
    {
        Grupos.clear();
        Profes.clear();
        Aulas.clear();
        NomAsgs.clear();
        Asigs.clear();
        NGrupos = NProfes = NAulas = NNomAsgs = NAsigs = 0;
    }

    // Writes one record without touching NAsigs; the test has to set that count itself, and i must
    // stay below the six records SetUp allocates.
    static void linea(int i, std::int32_t nomAsg, std::int32_t grupo, std::int32_t prof, std::int16_t ncon)
    {
        Asig &a = Asigs[std::size_t(i)];
        a.NomAsg = nomAsg;
        a.Grupo = grupo;
        a.Prof = prof;
        a.NCON = ncon;
    }
};

// An exact match gives its index, a match by wildcard only gives Indeterminado, and neither gives
// Ninguno. Skipping a record moves the search to the next equal one: "1A" is at 0, and with 0
// skipped the answer is 3.
TEST_F(Busquedas, BuscarEntidad)
{
    struct Case
    {
        const std::vector<Entidad> *tabla;
        const char *abrev;
        int saltar;
        int esperado;
    };
    const Case cases[] = {
        {&Grupos, "A1", -1, 1},
        {&Grupos, "1A", -1, 0},
        {&Grupos, "1A", 0, 3},
        {&Grupos, "A*", -1, Indeterminado},
        {&Grupos, "*", -1, Indeterminado},
        {&Grupos, "*2", -1, Indeterminado},
        {&Grupos, "A1", 1, Ninguno},
        {&Grupos, "C1", -1, Ninguno},
        {&Grupos, "", -1, Ninguno},
        {&Grupos, "Z9", -1, Ninguno},
        {&Grupos, "Z*", -1, Ninguno},
        {&Grupos, "a1", -1, Ninguno},
        {&Profes, "P2", -1, 1},
        {&Profes, "A1", -1, Ninguno},
        {&Grupos, "P1", -1, Ninguno},
        {&Aulas, "*", -1, Ninguno},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.abrev) + " skip " + std::to_string(c.saltar));
        EXPECT_EQ(BuscarEntidad(*c.tabla, c.abrev, c.saltar), c.esperado);
        EXPECT_EQ(IndiceAbreviaturas(*c.tabla).buscar(c.abrev, c.saltar), c.esperado);
    }
}

// The lookup as it first was, one wildcard comparison per record: the
// hashed index and the quicker walk must answer as it does.
int buscarComoAntes(const std::vector<Entidad> &tabla, int n, QByteArrayView abrev, int saltar)
{
    // Without this an empty text would equal the first record with a blank abbreviation.
    if (abrev.isEmpty())
        return Ninguno;
    // A wildcard match is only remembered, because a later exact one beats it: with records "AB"
    // and "A*", searching "A*" notes the first and then returns index 1.
    int comodin = Ninguno;
    for (int i = 0; i < n; ++i) {
        if (i == saltar)
            continue;
        // The view ends at the first NUL of the field, so a searched text with a NUL inside is
        // never equal to a record.
        const QByteArrayView suya(tabla[std::size_t(i)].ABREV);
        if (suya == abrev)
            return i;
        if (comodin == Ninguno && CoincideComodin(abrev, suya, false))
            comodin = Indeterminado;
    }
    return comodin;
}

TEST_F(Busquedas, IndiceAbreviaturasAnswersAsTheWalkOnRandomTables)
{
    // Few letters, so that abbreviations repeat and prefixes meet; a NUL
    // inside a searched text and texts longer than a pattern's 127
    // characters are the odd cases.
    const char piezas[] = {'A', 'B', '1', '*'};
    std::mt19937 azar(18);
    const auto texto = [&](int largo, bool conEstrella) {
        QByteArray t;
        for (int k = 0; k < largo; ++k)
            t.append(piezas[azar() % (conEstrella ? 4 : 3)]);
        return t;
    };
    for (int ronda = 0; ronda < 200; ++ronda) {
        const int n = int(azar() % 12);
        // Two records more than the count in use, with texts of their own, so that reading too far
        // can change an answer.
        Grupos.assign(std::size_t(n) + 2, Entidad{});
        for (int i = 0; i < n + 2; ++i)
            setField(Grupos[std::size_t(i)].ABREV, texto(int(azar() % 4), false));
        NGrupos = n;
        // One index serves the whole round because the queries change neither the table nor its
        // count.
        const IndiceAbreviaturas indice(Grupos);
        for (int consulta = 0; consulta < 40; ++consulta) {
            QByteArray abrev = texto(int(azar() % 4), true);
            switch (azar() % 8) {
            case 0:
                abrev = QByteArray(Grupos[azar() % Grupos.size()].ABREV);
                break;
            case 1:
                abrev.insert(qsizetype(azar() % (abrev.size() + 1)), '\0');
                break;
            case 2:
                abrev = QByteArray(Grupos[azar() % Grupos.size()].ABREV) + QByteArray(130, 'B');
                // Inserts at index 125, 126 or 127, around the last compared character at index
                // 126, so the difference falls before, across or after the cut.
                abrev.insert(127 - qsizetype(azar() % 3), QByteArray(Grupos[azar() % Grupos.size()].ABREV));
                break;
            default:
                break;
            }
            // Ranges from -1, which skips nothing, to n, the first record past those in use.
            const int saltar = int(azar() % (n + 2)) - 1;
            const int esperado = buscarComoAntes(Grupos, n, abrev, saltar);
            SCOPED_TRACE(abrev.toHex().toStdString() + " skip " + std::to_string(saltar));
            ASSERT_EQ(BuscarEntidad(Grupos, abrev, saltar), esperado);
            ASSERT_EQ(indice.buscar(abrev, saltar), esperado);
        }
    }
}

// Two texts get the same key exactly when they are equal: every byte of a
// text of any length up to the longest counts, and no byte past its end.
TEST(ClaveAbreviatura, EqualKeysExactlyForEqualTexts)
{
    const std::string base = "ABCDEFGHIJKLMNO";
    ASSERT_EQ(base.size(), ClaveAbreviatura::Largo);
    std::vector<std::string> textos;
    // Gives 16 prefixes and 360 variants with one byte changed, 376 distinct texts. Among them are
    // "A" and "A" followed by a NUL, which a key padded with NULs must still tell apart.
    for (std::size_t largo = 0; largo <= base.size(); ++largo) {
        textos.push_back(base.substr(0, largo));
        for (std::size_t j = 0; j < largo; ++j) {
            for (const char otro : {'\0', '\xFF', 'a'}) {
                std::string cambiado = base.substr(0, largo);
                cambiado[j] = otro;
                textos.push_back(cambiado);
            }
        }
    }
    for (const std::string &a : textos) {
        // The two sides get different bytes after the end of the text, so a key that took in any
        // of them would differ for equal texts.
        const std::string enA = a + "XYZ12345678";
        const ClaveAbreviatura claveA = ClaveAbreviatura::de(std::string_view(enA).substr(0, a.size()));
        for (const std::string &b : textos) {
            const std::string enB = b + "zyx87654321";
            const bool iguales = claveA == ClaveAbreviatura::de(std::string_view(enB).substr(0, b.size()));
            if (iguales != (a == b))
                ADD_FAILURE() << QByteArray::fromStdString(a).toHex().toStdString() << " against "
                              << QByteArray::fromStdString(b).toHex().toStdString();
        }
    }
}

// With a count of 100 over six records the search is limited by the table itself, so "G5" is now
// found at 5. A vector that is none of the shared tables has no records in use: its blank records
// would otherwise match "*".
TEST_F(Busquedas, BuscarEntidadNeverReadsPastTheTable)
{
    NGrupos = 100;
    EXPECT_EQ(BuscarEntidad(Grupos, "G5", -1), 5);
    EXPECT_EQ(BuscarEntidad(Grupos, "X", -1), Ninguno);
    const std::vector<Entidad> otra(3);
    EXPECT_EQ(BuscarEntidad(otra, "*", -1), Ninguno);
}

// Only exact matches count here, so the index is asked through primera, which gives no wildcard
// answers.
TEST_F(Busquedas, BuscarNomAsg)
{
    struct Case
    {
        const char *abrev;
        int saltar;
        int esperado;
    };
    const Case cases[] = {
        {"MAT", -1, 0}, {"MAT", 0, 2}, {"LEN", -1, 1}, {"LEN", 1, Ninguno},
        {"HIS", -1, Ninguno}, // past NNomAsgs
        {"M*", -1, Ninguno},  // no wildcard here
        {"", -1, Ninguno},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.abrev) + " skip " + std::to_string(c.saltar));
        EXPECT_EQ(BuscarNomAsg(c.abrev, c.saltar), c.esperado);
        EXPECT_EQ(IndiceAbreviaturas(NomAsgs).primera(c.abrev, c.saltar), c.esperado);
    }
}

TEST_F(Busquedas, BuscarAsigConexPrefersTheConnection)
{
    linea(0, 1, 0, 0, Ninguno);          // LEN 1A P1
    linea(1, 0, 0, 0, Ninguno);          // MAT 1A P1
    linea(2, 0, 0, 0, 5);                // MAT 1A P1 in connection 5
    linea(3, 0, 1, Indeterminado, 7);    // MAT A1 *
    linea(4, 0, Ninguno, 1, Ninguno);    // MAT (no group) P2
    linea(5, 0, 2, 1, 9);                // past NAsigs
    NAsigs = 5;

    struct Case
    {
        const char *asig;
        const char *grup;
        const char *prof;
        std::int16_t ncon;
        int conex;
        int sinConex;
    };
    const Case cases[] = {
        {"MAT", "1A", "P1", 5, 2, 1},
        {"MAT", "1A", "P1", 6, 1, 1},
        {"MAT", "1A", "P1", Ninguno, 1, 1},
        {"LEN", "1A", "P1", 5, 0, 0},
        {"MAT", "A1", "P2", Ninguno, 3, 3}, // "*" takes any teacher
        {"MAT", "A1", "", 7, 3, 3},
        {"MAT", "", "P2", Ninguno, 4, 4},
        {"MAT", "1A", "P2", Ninguno, Ninguno, Ninguno},
        {"MAT", "B2", "P2", 9, Ninguno, Ninguno},
        {"HIS", "1A", "P1", 5, Ninguno, Ninguno},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.asig) + " " + c.grup + " " + c.prof + " " + std::to_string(c.ncon));
        EXPECT_EQ(BuscarAsigConex(c.asig, c.grup, c.prof, c.ncon), c.conex);
        EXPECT_EQ(BuscarAsig(c.asig, c.grup, c.prof), c.sinConex);
    }
}

} // namespace
