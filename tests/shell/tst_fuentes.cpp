/*
 * Checks the conversions between FuenteGuardada, the font record kept in storage, and Qt's fonts
 * and colours, in both directions. Name, size and style must survive the trip through a QFont; the
 * colour is passed beside it, since a QFont holds none. A face that is not installed is drawn with
 * a substitute yet keeps its own name, so storing it again does not change it.
 */
#include "shell/Fuentes.h"

#include "support/QtPrinting.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Fuentes, AStoredFontSurvivesTheTripThroughAQFont)
{
    // The last name is split into two literals because the a after \xF1 would be taken as another
    // hex digit.
    const FuenteGuardada cases[] = {
        FuenteModeloDefecto,
        FuenteDefecto,
        {0x00336699, "Courier New", 12, EstiloNegrita | EstiloCursiva, {}},
        {0x00000001, "Times New Roman", 9, EstiloSubrayado | EstiloTachado, {}},
        {0xFF000005, "Se\xF1" "al", 30, EstiloNegrita | EstiloCursiva | EstiloSubrayado | EstiloTachado, {}},
    };
    for (const FuenteGuardada &f : cases) {
        SCOPED_TRACE(f.Nombre);
        const QFont font = QFontDe(f);
        const FuenteGuardada vuelta = FuenteGuardadaDe(font, f.Color);
        EXPECT_EQ(vuelta.Color, f.Color);
        EXPECT_STREQ(vuelta.Nombre, f.Nombre);
        EXPECT_EQ(vuelta.Tamano, f.Tamano);
        EXPECT_EQ(vuelta.Estilo, f.Estilo);
        EXPECT_EQ(font.pointSize(), f.Tamano);
    }
}

TEST(Fuentes, MissingFacesAreDrawnWithLiberationSansUnderTheirOwnName)
{
    for (const char *cara : {"Arial", "Tahoma", "MS Sans Serif"}) {
        SCOPED_TRACE(cara);
        FuenteGuardada f = FuenteModeloDefecto;
        std::strcpy(f.Nombre, cara);
        const QFont font = QFontDe(f);
        // family() returns the name asked for, while QFontInfo tells which face is really used.
        EXPECT_EQ(font.family(), QString::fromLatin1(cara));
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
        EXPECT_STREQ(FuenteGuardadaDe(font, f.Color).Nombre, cara);
    }
}

TEST(Fuentes, ALongFaceNameIsCutToItsField)
{
    const QFont font(QString(60, u'n'));
    const FuenteGuardada f = FuenteGuardadaDe(font, FuenteDefecto.Color);
    // The 60 letters do not fit; the cut keeps the last byte for the terminator.
    EXPECT_EQ(std::strlen(f.Nombre), sizeof f.Nombre - 1);
}

TEST(Fuentes, ColoursAreRgbOrTakenFromThePalette)
{
    QPalette paleta;
    paleta.setColor(QPalette::Active, QPalette::Text, QColor(1, 2, 3));
    paleta.setColor(QPalette::Active, QPalette::Highlight, QColor(4, 5, 6));
    paleta.setColor(QPalette::Active, QPalette::Button, QColor(7, 8, 9));
    struct Case
    {
        std::uint32_t guardado;
        QColor pantalla;
    };
    // Red is the low byte: 0x000080FF is red 255, green 128, blue 0. With 0xFF in the top byte,
    // the low byte is instead a system colour number, looked up in the palette.
    const Case cases[] = {
        {0x000080FF, QColor(255, 128, 0)},
        {0x00000000, QColor(0, 0, 0)},
        {0x00FFFFFF, QColor(255, 255, 255)},
        {ColorTextoVentana, QColor(1, 2, 3)},
        {0xFF00000D, QColor(4, 5, 6)},  // highlight
        {0xFF00000F, QColor(7, 8, 9)},  // button face
        {0xFF0000C8, QColor(1, 2, 3)},  // no such system colour: text
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.guardado);
        EXPECT_EQ(QColorDe(c.guardado, paleta), c.pantalla);
    }
    EXPECT_EQ(ColorGuardado(QColor(255, 128, 0)), 0x000080FFu);
    EXPECT_EQ(ColorGuardado(QColor::fromHsv(0, 255, 255)), 0x000000FFu);
}

} // namespace
