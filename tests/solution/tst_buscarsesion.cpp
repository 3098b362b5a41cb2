/*
 * Checks the search for a session by typed abbreviations, from the dialog's fields to the session
 * found. Three tests go through buscar, which arms a callback, opens the modal dialog and lets the
 * callback fill it in and press a button; the last calls CopiarBusquedaSesion directly and looks
 * at the bytes left in CamposSesion. The search works on core globals, with SesionActual as its
 * starting point and SesionAPoner as its hit, so SetUp builds the school anew for each test and
 * TearDown frees the tables.
 */
#include "solution/BuscarSesion.h"

#include "document/support/EscuelaDocumento.h"
#include "support/DialogoModal.h"

#include "database/DataMod.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The small school of the session-field tests: 0-1 MAT 1A placed, 2 LEN 1B
// placed, 3 EF 1A placed, 4 LEN 1A unplaced; EF is renamed EDUCFISICA, ten
// characters.
class BuscarSesionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ReservarTablas());
        setMainWindowServices(&ventana);
        escuela::crear();
        setField(NomAsgs[2].ABREV, "EDUCFISICA");
        VaciarCamposSesion();
        SesionActual = 2;
    }
    void TearDown() override
    {
        // ventana is a member and outlives TearDown only briefly, so the global pointer to it is
        // cleared here before it dangles.
        setMainWindowServices(nullptr);
        LiberarTablas();
        EstructuraPorDefecto();
        MediasHoras = UsarBandas = 0;
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    // The user fills the dialog in and presses OK (or Cancel).
    int buscar(const TextosBusquedaSesion &t, bool aceptar = true)
    {
        // The callback must be armed before the call below, which returns only once the dialog has
        // closed. visto then proves that the dialog opened, since a result of -1 alone could also
        // mean that it never appeared.
        bool visto = false;
        AlAbrirse<TFormBuscarSesion>(
            [&](TFormBuscarSesion &d) {
                d.wwDBLookupComboDlgNomAsg->setText(t.Asig);
                d.wwDBLookupComboDlgProfes->setText(t.Prof);
                d.wwDBLookupComboDlgGrupos->setText(t.Grup);
                d.wwDBLookupComboDlgAulas->setText(t.Aula);
                d.EdSesion->setText(t.Duracion);
                d.wwDBComboBoxTipo->setEditText(t.Tipo);
                (aceptar ? d.BOK : d.BCancelar)->click();
            },
            visto);
        const int hallada = BuscarSesionConDialogo(datos, nullptr, SesionActual);
        EXPECT_TRUE(visto);
        return hallada;
    }

    // carpeta stands before datos because members are built in this order and datos takes the
    // folder's path.
    QTemporaryDir carpeta;
    TDataMod datos{carpeta.path()};
    HeadlessMainWindow ventana;
    ScriptedMessages mensajes;
};

TEST_F(BuscarSesionTest, TheDialogsTextsLookTheSessionUp)
{
    SesionActual = -1; // the search starts at 0, where an unplaced session comes first
    Sesiones[2].TIPO = 'B';
    Sesiones[4].TIPO = 'G';
    const QString largo = QStringLiteral("EDUCFISICA y deporte en el patio cubierto");
    struct Caso
    {
        const char *nombre;
        TextosBusquedaSesion textos;
        int hallada;
    };
    // LEN fits sessions 2 and 4, and the unplaced 4 wins until group 1B or type B leaves just 2.
    // GX finds the session of type G, and an empty type filters nothing out, as 4 is still found.
    const Caso casos[] = {
        {"subject only", {.Asig = QStringLiteral("LEN")}, 4},
        {"surrounding blanks", {.Asig = QStringLiteral("  LEN "), .Grup = QStringLiteral(" 1B  ")}, 2},
        {"ten characters whole", {.Asig = QStringLiteral("EDUCFISICA")}, 3},
        {"forty characters cut to ten", {.Asig = largo}, 3},
        {"type B", {.Asig = QStringLiteral("LEN"), .Tipo = QStringLiteral("B")}, 2},
        {"typed type GX", {.Asig = QStringLiteral("LEN"), .Tipo = QStringLiteral("GX")}, 4},
        {"empty type", {.Asig = QStringLiteral("LEN"), .Tipo = QString()}, 4},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(buscar(c.textos), c.hallada);
        EXPECT_EQ(SesionAPoner, c.hallada);
    }
    EXPECT_TRUE(mensajes.shown().empty());
}

// Nothing typed, or blanks only, searches nothing; Cancel changes nothing.
TEST_F(BuscarSesionTest, WithoutAnAbbreviationNothingIsSearched)
{
    // A mark that a successful search would replace. LEN does exist, so the untouched 1 shows that
    // Cancel stops the search, and a duration alone does not count as something to look for.
    SesionAPoner = 1;
    EXPECT_EQ(buscar({}), -1);
    EXPECT_EQ(buscar({.Asig = QStringLiteral("   "), .Prof = QStringLiteral(" "), .Duracion = QStringLiteral("2")}), -1);
    EXPECT_EQ(buscar({.Asig = QStringLiteral("LEN")}, false), -1);
    EXPECT_EQ(SesionAPoner, 1);
    EXPECT_TRUE(mensajes.shown().empty());
}

// Texts the data do not hold: the search's own message, the current session kept.
TEST_F(BuscarSesionTest, UnknownTextsAreToldAndKeepTheCurrentSession)
{
    struct Caso
    {
        TextosBusquedaSesion textos;
        const char *mensaje;
    };
    const Caso casos[] = {
        // A character Windows-1252 lacks becomes '?', which names no group.
        {{.Asig = QStringLiteral("LEN"), .Grup = QStringLiteral("Z\u0436")}, "Grupo desconocido."},
        {{.Asig = QStringLiteral("MATEMATICAS APLICADAS")}, "Asignatura desconocida."},
    };
    for (const Caso &c : casos) {
        mensajes.answer(IDOK);
        EXPECT_EQ(buscar(c.textos), -1);
        ASSERT_FALSE(mensajes.shown().empty());
        EXPECT_EQ(mensajes.shown().back().text, QString::fromLatin1(c.mensaje));
        EXPECT_EQ(SesionActual, 2);
    }
}

// The fields take the texts narrowed and cut, cleared behind them.
TEST_F(BuscarSesionTest, TheTextsBecomeTheSessionFields)
{
    // Filled with a letter up to DiaHora, so that a byte the copy fails to clear shows in the
    // comparison below.
    std::memset(&CamposSesion, 'Q', offsetof(CamposSesionEdicion, DiaHora));
    // Blanks are trimmed before the cut: were it the other way round, the two leading ones would
    // use up places and Asig would end at H.
    EXPECT_TRUE(CopiarBusquedaSesion({.Asig = QStringLiteral("  ABCDEFGHIJKLMNOP"),
                                      .Prof = QStringLiteral("\u00D1O\u00D1O"),
                                      .Grup = QStringLiteral("Z\u0436"),
                                      .Aula = QString(),
                                      .Duracion = QStringLiteral(" 1\u00BDxyz"),
                                      .Tipo = QStringLiteral("bx")}));
    struct Campo
    {
        const char (&campo)[11];
        QByteArray esperado;
    };
    for (const Campo &c : {Campo{CamposSesion.Asig, "ABCDEFGHIJ"}, Campo{CamposSesion.Prof, "\xD1O\xD1O"},
                           Campo{CamposSesion.Grup, "Z?"}, Campo{CamposSesion.Aula, ""},
                           Campo{CamposSesion.Duracion, "1\xBDx"}, Campo{CamposSesion.Tipo, "b"}}) {
        // All 11 bytes are compared, not just the text up to its first zero: Tipo must hold b and
        // then ten zeros.
        EXPECT_EQ(QByteArray(c.campo, 11), c.esperado + QByteArray(11 - c.esperado.size(), '\0'));
    }
    EXPECT_FALSE(CopiarBusquedaSesion({.Asig = QStringLiteral(" "), .Duracion = QStringLiteral("2")}));
}

} // namespace
