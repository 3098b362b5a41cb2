/*
 * Checks the default cell and page layouts of print models, the resets that restore them part by
 * part, and the binary reading of one record. The resets work on the global tables ModelosCelda
 * and FuentesModelos, so most tests first plant marks or chosen values there, call the reset for a
 * view, a model and a part, and then compare what changed with what stayed. Views count from 1 and
 * models from 0, in the calls and in the case tables alike. NumHoras is global too, so a test that
 * changes it has to put the structure back.
 */
#include "core/ModeloCelda.h"

#include "core/Estructura.h"
#include "platform/Cp1252.h"
#include "printing/Papeles.h"
#include "support/QtPrinting.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// The table has one entry more than NumPapeles, a last one of width 0 after the real papers. A new
// paper goes before it, with NumPapeles raised to match, or the build stops here.
static_assert(NumPapeles == TablaPapeles.size() - 1 && TablaPapeles[NumPapeles].Ancho == 0);
static_assert(TablaPapeles[PapelA4].Ancho == 210 && TablaPapeles[PapelA4].Alto == 297);

namespace {

// EXPECT_EQ would not find this operator, because argument-dependent lookup does not reach into
// the unnamed namespace. That is why rectangles are compared with == inside EXPECT_TRUE.
bool operator==(const Rectangulo &a, const Rectangulo &b)
{
    return a.Izquierda == b.Izquierda && a.Arriba == b.Arriba && a.Derecha == b.Derecha && a.Abajo == b.Abajo;
}

// Names are compared up to their terminator, so leftover bytes behind it do not count, and neither
// does the record's last member, which elegida sets to {}.
bool mismaFuente(const FuenteGuardada &a, const FuenteGuardada &b)
{
    return a.Color == b.Color && std::strcmp(a.Nombre, b.Nombre) == 0 && a.Tamano == b.Tamano
        && a.Estilo == b.Estilo;
}

// Returns a reference into the global table, so what a test writes is what the reset finds. View 1
// is row 0; a view of 0 would index before the table.
ModeloCelda &modelo(int vista, int m)
{
    return ModelosCelda[vista - 1][m];
}

// The page slots in use, as "slot:code" in slot order.
std::vector<std::string> cabecera(const ModeloCelda &m)
{
    std::vector<std::string> usados;
    // A lone "." is the code of an empty slot and is left out, while slot 10 holding "Log1" gives
    // "10:Log1".
    for (int i = 0; i < NumElementosPagina; ++i)
        if (std::strcmp(m.ElementoPagina[i], ".") != 0)
            usados.push_back(std::to_string(i) + ":" + m.ElementoPagina[i]);
    return usados;
}

// The pointer slots are never taken from a file.
TEST(ModeloCelda, ReadingDropsStoredFontAndTableReferences)
{
    // Zero-initialized, so its reference slots are zero and the final memcmp demands that the
    // patched ones are read back as zero.
    ModeloCelda original{};
    original.AnchoPapel = 215.9f;
    setField(original.ElementoCelda[3], "Pref");
    QByteArray bytes;
    {
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        BinaryWriter writer(out);
        ASSERT_TRUE(EscribirRegistro(writer, original));
    }
    ASSERT_EQ(bytes.size(), 956);
    // The replacement is read as a zero-terminated string, so neither value may contain a zero
    // byte: it would shorten the record and shift all that follows. The font references start at
    // 812, four bytes each.
    bytes.replace(792, 4, "\x78\x56\x34\x12");
    bytes.replace(812 + 4 * FuenteListados, 4, "\xEF\xBE\xAD\xDE");

    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    BinaryReader reader(in);
    ModeloCelda leido{};
    ASSERT_TRUE(LeerRegistro(reader, leido));
    EXPECT_EQ(std::memcmp(&leido, &original, sizeof leido), 0);
}

// Expected first four elements of a cell; the rectangles give left, top, right and bottom. In
// these cases ancho is the furthest right edge plus 4: 88 gives 92, 164 gives 168.
struct CeldaCase
{
    int vista;
    int modelo;
    const char *codigos[4];
    Rectangulo rects[4];
    int ancho;
    int alto;
    int orientacion;
};

constexpr Rectangulo Vacio{0, 0, 0, 0};

TEST(ModeloCeldaDefecto, CellLayoutOfEachKindOfView)
{
    const CeldaCase cases[] = {
        {1, 0, {"As4", ".", "Gr", "."}, {{4, 4, 44, 20}, Vacio, {48, 4, 88, 20}, Vacio}, 92, 24, 0},
        {4, 1, {"As4", ".", "Gr", "Au4"}, {{4, 4, 44, 20}, Vacio, {48, 4, 88, 20}, {92, 4, 132, 20}}, 136, 24, 0},
        {1, 3, {"As40", ".", "Gr", "Au4"}, {{4, 4, 164, 20}, Vacio, {4, 22, 44, 38}, {48, 22, 88, 38}}, 168, 40, 1},
        {4, 4, {"As4", ".", "Gr", "."}, {{4, 4, 84, 20}, Vacio, {88, 4, 168, 20}, Vacio}, 172, 24, 0},
        {2, 2, {"As4", "Pr4", ".", "Pref"}, {{4, 4, 44, 20}, {48, 4, 88, 20}, Vacio, {92, 4, 112, 20}}, 116, 24, 0},
        {5, 3, {"As40", ".", ".", "Au4"}, {{4, 4, 164, 20}, Vacio, Vacio, {4, 22, 44, 38}}, 168, 40, 1},
        {2, 4, {"As40", ".", ".", "."}, {{4, 4, 132, 20}, Vacio, Vacio, Vacio}, 136, 24, 1},
        {3, 1, {"As4", "Pr4", "Gr", "."}, {{4, 4, 44, 20}, {48, 4, 88, 20}, {92, 4, 132, 20}, Vacio}, 136, 24, 0},
        {6, 3, {"As40", ".", ".", "Pr40"}, {{4, 4, 164, 20}, Vacio, Vacio, {4, 22, 164, 38}}, 168, 40, 1},
        {6, 4, {"Pr40", ".", ".", "."}, {{4, 4, 164, 20}, Vacio, Vacio, Vacio}, 168, 24, 1},
    };
    for (const CeldaCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "vista " << c.vista << " modelo " << c.modelo);
        ModeloCelda &m = modelo(c.vista, c.modelo);
        // A field that the reset forgets keeps the 0x5A pattern and fails below. Orientacion is
        // then set to 0, so that a 1 afterwards can only come from the call.
        std::memset(static_cast<void *>(&m), 0x5A, sizeof m);
        m.Orientacion = 0;
        ModeloCeldaDefecto(c.vista, c.modelo, ParteTodo);
        for (int i = 0; i < 4; ++i) {
            EXPECT_STREQ(m.ElementoCelda[i], c.codigos[i]) << "element " << i;
            EXPECT_TRUE(m.RectCelda[i] == c.rects[i]) << "element " << i;
        }
        for (int i = 4; i < NumElementosCelda; ++i)
            EXPECT_STREQ(m.ElementoCelda[i], ".");
        EXPECT_EQ(m.AnchoCelda, c.ancho);
        EXPECT_EQ(m.AltoCelda, c.alto);
        EXPECT_EQ(m.Orientacion, c.orientacion);
        EXPECT_EQ(m.NumLineas, 2);
        EXPECT_EQ(m.Color, ColorEnPantalla);
        EXPECT_EQ(m.SesionSel, -11);
        EXPECT_EQ(m.Papel, PapelA4);
        EXPECT_EQ(m.AnchoPapel, c.orientacion ? 297.0f : 210.0f);
        EXPECT_EQ(m.AltoPapel, c.orientacion ? 210.0f : 297.0f);
        EXPECT_EQ(m.MargenDerecho, 10.0f);
    }
}

TEST(ModeloCeldaDefecto, PageHeaderNamesTheOwnerOnlyInOneEntityViews)
{
    const std::vector<std::string> comun = {"0:ZWM", "1:Cen", "2:Tit", "3:Pag", "10:Log1"};
    struct Case
    {
        int vista;
        std::vector<std::string> usados;
        int alto;
    };
    const Case cases[] = {
        {1, {"0:ZWM", "1:Cen", "2:Tit", "3:Pag", "4:Num", "5:Abr", "6:Nom", "8:Dep", "10:Log1"}, 80},
        {2, {"0:ZWM", "1:Cen", "2:Tit", "3:Pag", "4:Num", "5:Abr", "7:TNCG", "9:Tut", "10:Log1"}, 80},
        {3, {"0:ZWM", "1:Cen", "2:Tit", "3:Pag", "4:Num", "5:Abr", "6:Nom", "10:Log1"}, 60},
        {4, comun, 40},
        {5, comun, 40},
        {6, comun, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "vista " << c.vista);
        ModeloCelda &m = modelo(c.vista, 2);
        // Slot 15 belongs to none of the expected headers, so the page reset must clear its code
        // and its rectangle. Orientacion, Borrador and the cell element lie outside that reset and
        // must survive.
        setField(m.ElementoPagina[15], "Log2");
        m.RectPagina[15] = {1, 2, 3, 4};
        m.Orientacion = 1;
        m.Borrador = 1;
        setField(m.ElementoCelda[0], "Dura");
        IniciarModeloCelda(c.vista, 2, PartePagina);
        EXPECT_EQ(cabecera(m), c.usados);
        EXPECT_TRUE(m.RectPagina[15] == Vacio);
        EXPECT_TRUE(m.RectPagina[7] == (c.vista == 2 ? Rectangulo{270, 40, 440, 58} : Vacio));
        EXPECT_EQ(m.AltoCabecera, c.alto);
        EXPECT_EQ(m.AnchoCabecera, 700);
        EXPECT_EQ(m.Orientacion, 1);
        EXPECT_EQ(m.Borrador, 1);
        EXPECT_STREQ(m.ElementoCelda[0], "Dura");
    }
}

TEST(ModeloCeldaDefecto, CellResetKeepsThePageButTurnsTheWideModelsLandscape)
{
    // Differs from the HoraHasta of 2 planted below, which shows that the cell reset takes the
    // last hour from the current structure.
    NumHoras = 9;
    for (int vista = 1; vista <= NumVistas; ++vista) {
        for (int m = 0; m < ModelosPorVista; ++m) {
            SCOPED_TRACE(testing::Message() << "vista " << vista << " modelo " << m);
            ModeloCelda &mod = modelo(vista, m);
            setField(mod.ElementoPagina[12], "Log3");
            mod.Papel = 40;
            mod.MargenIzquierdo = 3.5f;
            mod.Orientacion = 0;
            mod.AnchoPapel = 210;
            mod.AltoPapel = 297;
            mod.HoraHasta = 2;
            ModeloCeldaDefecto(vista, m, ParteCelda);
            EXPECT_STREQ(mod.ElementoPagina[12], "Log3");
            EXPECT_EQ(mod.Papel, 40);
            EXPECT_EQ(mod.MargenIzquierdo, 3.5f);
            const bool teachers = vista == 1 || vista == 4;
            // Model 3 turns in all views, model 4 in all but 1 and 4. So model 4 of view 2 goes
            // from 210 x 297 to 297 x 210, while that of view 4 stays upright.
            const bool apaisado = m == 3 || (m == 4 && !teachers);
            EXPECT_EQ(mod.Orientacion, apaisado ? 1 : 0);
            EXPECT_EQ(mod.AnchoPapel, apaisado ? 297.0f : 210.0f);
            EXPECT_EQ(mod.AltoPapel, apaisado ? 210.0f : 297.0f);
            EXPECT_EQ(mod.HoraHasta, 9);
        }
    }
    // Undoes the NumHoras of 9, which later tests in the same process would otherwise inherit.
    EstructuraPorDefecto();
}

// Width and height are the page as printed: a landscape model's A4 is
// 297 wide, also after the page part is reset again.
TEST(ModeloCeldaDefecto, LandscapeModelsPrintTheirPageWide)
{
    struct Case
    {
        int vista;
        int modelo;
        int orientacion;
        float ancho;
        float alto;
    };
    const Case cases[] = {
        {1, 3, 1, 297, 210},
        {6, 4, 1, 297, 210},
        {4, 4, 0, 210, 297},
        {2, 0, 0, 210, 297},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "vista " << c.vista << " modelo " << c.modelo);
        ModeloCelda &m = modelo(c.vista, c.modelo);
        std::memset(static_cast<void *>(&m), 0x5A, sizeof m);
        m.Orientacion = 0;
        ModeloCeldaDefecto(c.vista, c.modelo, ParteTodo);
        EXPECT_EQ(m.Orientacion, c.orientacion);
        EXPECT_EQ(m.AnchoPapel, c.ancho);
        EXPECT_EQ(m.AltoPapel, c.alto);

        // Wrong sizes, so that the page reset has to work them out again from the orientation it
        // finds: 1 gives 297 x 210, 0 gives 210 x 297.
        m.AnchoPapel = 100;
        m.AltoPapel = 100;
        IniciarModeloCelda(c.vista, c.modelo, PartePagina);
        EXPECT_EQ(m.Orientacion, c.orientacion);
        EXPECT_EQ(m.AnchoPapel, c.ancho);
        EXPECT_EQ(m.AltoPapel, c.alto);
    }
}

TEST(IniciarModeloCelda, EachPartReplacesOnlyItsOwnFonts)
{
    // Must differ from FuenteModeloDefecto in a field that mismaFuente compares, or a kept slot
    // would look the same as a renewed one.
    constexpr FuenteGuardada elegida = {0x0000FF, "Courier New", 12, EstiloNegrita, {}};
    struct Case
    {
        int parte;
        std::vector<int> renovadas;
    };
    std::vector<int> celda = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, FuenteOtrosTextos};
    std::vector<int> pagina = {FuenteFila0, FuenteColumna0, FuenteListados};
    for (int i = 0; i < NumElementosPagina; ++i)
        pagina.push_back(FuentePagina + i);
    // Just the two lists joined: a slot in neither would have to keep its font even under
    // ParteTodo.
    std::vector<int> todas = celda;
    todas.insert(todas.end(), pagina.begin(), pagina.end());
    const Case cases[] = {{ParteCelda, celda}, {PartePagina, pagina}, {ParteTodo, todas}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "parte " << c.parte);
        // Row 4 is view 5, the one reset below. It is refilled for each case, so that fonts
        // renewed by the case before do not count.
        FuentesModelo &fuentes = FuentesModelos[4][1];
        fuentes.fill(elegida);
        IniciarModeloCelda(5, 1, c.parte);
        for (int slot = 0; slot < NumFuentesModelo; ++slot) {
            const bool renovada = std::find(c.renovadas.begin(), c.renovadas.end(), slot) != c.renovadas.end();
            EXPECT_TRUE(mismaFuente(fuentes[slot], renovada ? FuenteModeloDefecto : elegida)) << "slot " << slot;
        }
    }
}

} // namespace
