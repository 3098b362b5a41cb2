/*
 * Checks how the mail settings survive the trip into the fixed-size ConfiguracionEmail record and
 * back, and how they are written to the hand-over file for the outside mail program. completos()
 * supplies one filled set of settings and esperarIguales() compares two sets field by field. The
 * record tests probe the limits of the fields: texts that are too long, and fields with no
 * terminator. The last test writes the same file twice to show that nothing of the earlier content
 * remains.
 */
#include "exchange/AjustesEmail.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The two flags differ on purpose: if storing or reading swapped them, the comparison would fail.
AjustesEmail completos()
{
    AjustesEmail a;
    a.textoProfes = QStringLiteral("Estimado profesor:\r\nle adjuntamos su horario.");
    a.textoAdmin = QStringLiteral("Horarios del centro");
    a.asuntoProfes = QStringLiteral("Su horario");
    a.asuntoAdmin = QStringLiteral("Horarios");
    a.emailAdmin = QStringLiteral("admin@ies.es");
    a.emailCentro = QStringLiteral("jefatura@ies.es");
    a.smtp = QStringLiteral("smtp.ies.es");
    a.usuario = QStringLiteral("jefatura");
    a.clave = QStringLiteral("clave");
    a.puerto = QStringLiteral("587");
    a.entregaProgramaCorreo = true;
    a.autenticacionSegura = false;
    return a;
}

// One expectation for each field, so a failure names the field that was lost.
void esperarIguales(const AjustesEmail &a, const AjustesEmail &b)
{
    EXPECT_EQ(a.textoProfes, b.textoProfes);
    EXPECT_EQ(a.textoAdmin, b.textoAdmin);
    EXPECT_EQ(a.asuntoProfes, b.asuntoProfes);
    EXPECT_EQ(a.asuntoAdmin, b.asuntoAdmin);
    EXPECT_EQ(a.emailAdmin, b.emailAdmin);
    EXPECT_EQ(a.emailCentro, b.emailCentro);
    EXPECT_EQ(a.smtp, b.smtp);
    EXPECT_EQ(a.usuario, b.usuario);
    EXPECT_EQ(a.clave, b.clave);
    EXPECT_EQ(a.puerto, b.puerto);
    EXPECT_EQ(a.entregaProgramaCorreo, b.entregaProgramaCorreo);
    EXPECT_EQ(a.autenticacionSegura, b.autenticacionSegura);
}

TEST(AjustesEmail, StoredAndReadBackIntact)
{
    ConfiguracionEmail config{};
    GuardarAjustesEmail(completos(), config);
    // The two flags travel as characters in the tail of Password, behind the password and the
    // port: '1' for the hand-over to the mail program and '0' for secure authentication, as
    // completos() sets them.
    EXPECT_EQ(config.Password[89], '1');
    EXPECT_EQ(config.Password[90], '0');
    esperarIguales(LeerAjustesEmail(config), completos());
}

TEST(AjustesEmail, LongTextsAreCutToTheirPlacesWithoutReachingTheNext)
{
    AjustesEmail largos = completos();
    largos.clave = QString(90, u'k');
    largos.puerto = QStringLiteral("1234567890");
    largos.asuntoProfes = QString(150, u'a');
    largos.textoProfes = QString(1700, u't');
    largos.autenticacionSegura = true;
    ConfiguracionEmail config;
    // The record starts full of 'x' rather than zeros, so a missing terminator shows up: the text
    // read back would run on into the x's.
    std::memset(&config, 'x', sizeof config);
    GuardarAjustesEmail(largos, config);

    const AjustesEmail leidos = LeerAjustesEmail(config);
    // The password's place has 80 characters, one of them for the terminator, so 90 k's come back
    // as 79. The port's place has 9, so "1234567890" comes back as "12345678" and the flags right
    // behind it stay intact.
    EXPECT_EQ(leidos.clave, QString(79, u'k'));
    EXPECT_EQ(leidos.puerto, QStringLiteral("12345678"));
    EXPECT_TRUE(leidos.entregaProgramaCorreo);
    EXPECT_TRUE(leidos.autenticacionSegura);
    EXPECT_EQ(leidos.asuntoProfes, QString(99, u'a'));
    EXPECT_EQ(leidos.textoProfes, QString(1589, u't'));
    EXPECT_EQ(leidos.asuntoAdmin, completos().asuntoAdmin);
}

TEST(AjustesEmail, FieldsWithoutTerminatorAreReadToTheirLengthOnly)
{
    // A damaged settings file: no NUL anywhere.
    ConfiguracionEmail config;
    // With no terminator to stop at, each read must end at the size of its own field: 80 for the
    // password and 9 for the port, although both lie in the same array.
    std::memset(&config, 'z', sizeof config);
    const AjustesEmail leidos = LeerAjustesEmail(config);
    EXPECT_EQ(leidos.smtp, QString(100, u'z'));
    EXPECT_EQ(leidos.clave, QString(80, u'z'));
    EXPECT_EQ(leidos.puerto, QString(9, u'z'));
    EXPECT_EQ(leidos.textoAdmin, QString(1600, u'z'));
    // The flag character is 'z' here, which does not count as set.
    EXPECT_FALSE(leidos.entregaProgramaCorreo);
}

TEST(AjustesEmail, PortIsTheNumberTheTextBeginsWith)
{
    const struct
    {
        const char *texto;
        // Digits are taken up to the first other character, so "587 (TLS)" gives 587. Text without
        // leading digits, a minus sign and a number too large for an int all give 0. 70000 comes
        // through unchanged, because the limit for ports is not applied at this step.
        int puerto;
    } casos[] = {{"25", 25}, {"587 (TLS)", 587}, {"abc", 0}, {"", 0}, {"-5", 0}, {"99999999999", 0}, {"70000", 70000}};
    for (const auto &c : casos)
        EXPECT_EQ(PuertoSmtp(QString::fromLatin1(c.texto)), c.puerto) << c.texto;
}

TEST(AjustesEmail, HandOverConfigHasTwentyBodyLinesAndIsPrivate)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("CorreoGmail.ini"));
    {
        QFile viejo(ruta);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        // An older hand-over file with a recipient in it. The section must be gone afterwards,
        // otherwise that teacher would still be listed for the next send.
        viejo.write("[PROF1]\r\nEmail=viejo@ies.es\r\n");
    }
    QStringList lineas;
    for (int i = 0; i < 25; ++i)
        lineas << QStringLiteral("l\u00EDnea %1").arg(i);
    ASSERT_TRUE(EscribirConfigEntrega(ruta, completos(), "AsuntoProfes", QStringLiteral("Su horario"), "TextoProfes",
                                      lineas));
    // The owner's bits are masked out and nothing may be left. Qt reports the User bits for the
    // current user, who owns the file here, so they are masked too.
    EXPECT_EQ(QFile::permissions(ruta) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                            | QFileDevice::WriteUser),
              QFileDevice::Permissions());
    const IniFile ini(ruta);
    EXPECT_TRUE(ini.sectionLines("PROF1").empty());
    EXPECT_EQ(ini.readString("CONFIG", "Password", "no"), "clave");
    EXPECT_EQ(ini.readString("CONFIG", "PuertoSMTP", "no"), "587");
    EXPECT_EQ(ini.readString("CONFIG", "AsuntoProfes", "no"), "Su horario");
    // The file holds one byte per character: U+00ED is written as the single byte ED, not as the
    // two bytes of UTF-8.
    EXPECT_EQ(ini.readString("CONFIG", "TextoProfes0", "no"), "l\xEDnea 0");
    EXPECT_EQ(ini.readString("CONFIG", "TextoProfes19", "no"), "l\xEDnea 19");
    EXPECT_EQ(ini.readString("CONFIG", "TextoProfes20", "no"), "no");

    ASSERT_TRUE(EscribirConfigEntrega(ruta, completos(), "AsuntoAdmin", QStringLiteral("Horarios"), "TextoAdmin",
                                      lineas.mid(0, 3)));
    const IniFile corto(ruta);
    EXPECT_EQ(corto.readString("CONFIG", "TextoAdmin2", "no"), "l\xEDnea 2");
    // With three lines given, keys 3 to 19 still exist but are empty. The default "no" tells an
    // empty value from a missing key, as with TextoProfes0 below.
    EXPECT_EQ(corto.readString("CONFIG", "TextoAdmin3", "no"), "");
    EXPECT_EQ(corto.readString("CONFIG", "TextoAdmin19", "no"), "");
    EXPECT_EQ(corto.readString("CONFIG", "TextoProfes0", "no"), "no");
}

} // namespace
