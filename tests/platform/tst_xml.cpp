/*
 * Checks DocumentoXml from raw bytes to values: how the encoding is settled, how damaged input is
 * refused, and how records are found and read. Most documents come from documentoPrueba, which
 * wraps groups, their records and their values in the SERVICIO/BLOQUE_DATOS structure; the broken
 * ones are written by hand or cut from a good one. Values come back as Windows-1252 bytes whatever
 * the input encoding was, while errors arrive as XmlError with a message in Spanish.
 */
#include "platform/Xml.h"

#include "support/DocumentoPrueba.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// Gives value 1 of the first MATERIAS record, the second one, since the test documents put "1" at
// index 0. A refusal is returned as its message, so an unexpected error shows up in the comparison
// instead of ending the test.
QByteArray primerValor(const QByteArray &bytes)
{
    try {
        const auto documento = DocumentoXml::cargar(bytes);
        const auto registros = documento->registros("MATERIAS");
        return registros.empty() ? QByteArray("(sin registros)") : DocumentoXml::valor(registros.front(), 1);
    } catch (const XmlError &e) {
        return e.message().toUtf8();
    }
}

// The encoder writes the byte-order mark itself, in the byte order asked for.
QByteArray utf16(const QByteArray &utf8, bool littleEndian)
{
    QStringEncoder encoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(utf8));
}

QByteArray latin1(const QByteArray &utf8)
{
    return QString::fromUtf8(utf8).toLatin1();
}

TEST(DocumentoXml, EncodingsGiveWindows1252Values)
{
    const QByteArray mat = "Matem\xC3\xA1ticas"; // UTF-8
    // Wraps one value in a MATERIAS record, under the encoding name the document is to declare.
    // The bytes of the value are not converted, so the two can disagree on purpose.
    const auto doc = [](const QByteArray &valor, const QByteArray &declaracion) {
        return documentoPrueba({{"MATERIAS", {}, {{"1", valor}}}}, declaracion);
    };
    const QByteArray esperado = "Matem\xE1ticas";
    const struct
    {
        const char *name;
        QByteArray bytes;
        QByteArray value;
    } cases[] = {
        {"UTF-8 without mark", doc(mat, "UTF-8"), esperado},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + doc(mat, "UTF-8"), esperado},
        {"UTF-16 LE with mark", utf16(doc(mat, "UTF-16"), true), esperado},
        {"UTF-16 BE with mark", utf16(doc(mat, "UTF-16"), false), esperado},
        {"UTF-8 bytes declared ISO-8859-1", doc(mat, "ISO-8859-1"), esperado},
        {"ISO-8859-1 bytes declared ISO-8859-1", latin1(doc(mat, "ISO-8859-1")), esperado},
        {"8-bit bytes declared windows-1252", doc("Matem\xE1ticas \x80", "windows-1252"), "Matem\xE1ticas \x80"},
        {"euro sign in UTF-8", doc("5 \xE2\x82\xAC", "UTF-8"), "5 \x80"},
        {"a letter Windows-1252 lacks", doc("\xE6\xBC\xA2", "UTF-8"), "?"},
        {"invalid UTF-8, nothing 8-bit declared", doc("a\xE1" "b\xFF\xFE" "c", "UTF-8"), "a?b??c"},
        {"entities of XML itself", doc("&lt;A&amp;B&gt;", "UTF-8"), "<A&B>"},
        // Neither the DTD nor the file it names is read: the reference stays as written.
        {"an outside entity",
         "<!DOCTYPE SERVICIO [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
             + doc("&x;", "UTF-8").mid(doc("", "UTF-8").indexOf("<SERVICIO>")),
         "&x;"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(primerValor(c.bytes), c.value);
    }
}

TEST(DocumentoXml, DamagedDocumentsAreRefusedWithTheReasonAndOffset)
{
    const QByteArray bueno = documentoPrueba({{"MATERIAS", {}, {{"1", "x"}}}});
    // The surrogate case needs its explicit length of 18, because the zero bytes of UTF-16 would
    // end a plain string. It is not refused for the surrogate: it parses with root S and then
    // fails for want of SERVICIO.
    const struct
    {
        const char *name;
        QByteArray bytes;
        // The user reads the reason: in Spanish, never the parser's English.
        const char *reason;
    } cases[] = {
        {"empty", "", "El documento no tiene ning\u00fan elemento"},
        {"malformed", "<SERVICIO><BLOQUE_DATOS></SERVICIO>", "La etiqueta de cierre no corresponde a la abierta"},
        {"truncated mid-element", bueno.left(bueno.indexOf("<dato") + 9), "Atributo mal formado"},
        {"another root", "<OTRO><BLOQUE_DATOS/></OTRO>", "Falta SERVICIO/BLOQUE_DATOS"},
        {"no BLOQUE_DATOS", "<SERVICIO><DATOS/></SERVICIO>", "Falta SERVICIO/BLOQUE_DATOS"},
        {"a lone UTF-16 surrogate", QByteArray("\xFF\xFE<\0S\0>\0\x00\xD8<\0/\0S\0>\0", 18),
         "Falta SERVICIO/BLOQUE_DATOS"},
        {"a byte-order mark alone", "\xEF\xBB\xBF", "El documento no tiene ning\u00fan elemento"},
        {"a broken comment", "<SERVICIO><!- x --></SERVICIO>", "Comentario mal formado"},
        // Read as UTF-8 its letters would be lost without a word.
        {"an encoding the reader cannot decode", documentoPrueba({{"MATERIAS", {}, {{"1", "Matem\xE1ticas"}}}}, "ISO-8859-15"),
         "Codificaci\u00f3n desconocida \"ISO-8859-15\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DocumentoXml::cargar(c.bytes);
            // This failure does not stop the loop, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const XmlError &e) {
            // The message has two lines, a fixed one for the user and the reason followed by its
            // position. The position itself is not compared, just that it is there.
            const QStringList lines = e.message().split(u'\n');
            ASSERT_EQ(lines.size(), 2);
            EXPECT_EQ(lines[0], QStringLiteral("El archivo XML no es v\u00e1lido."));
            EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8(c.reason) + QStringLiteral(" (posici\u00f3n ")))
                << lines[1].toStdString();
        }
    }
}

TEST(DocumentoXml, RecordsValuesAndNames)
{
    const QByteArray bytes = documentoPrueba({{"A", {"2018", "x"}, {{"1", " dos "}, {}}},
                                              {"B", {}, {{"b1", "b2", "b3"}}},
                                              {"A']|//*", {}, {{"no"}}}});
    const auto documento = DocumentoXml::cargar(bytes);
    const auto a = documento->registros("A");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(DocumentoXml::datos(a[0]).size(), 2u);
    EXPECT_EQ(DocumentoXml::valor(a[0], 1), " dos ");
    // An index past the last value gives an empty result, and so does index 0 of a record without
    // values.
    EXPECT_EQ(DocumentoXml::valor(a[0], 2), "");
    EXPECT_EQ(DocumentoXml::valor(a[1], 0), "");
    EXPECT_EQ(DocumentoXml::nombreDato(DocumentoXml::datos(a[0])[1]), "V1");
    EXPECT_EQ(documento->registros("C").size(), 0u);
    // The quote in this name would end a string literal inside an XPath expression. Finding
    // exactly one record shows that the name is matched as text.
    EXPECT_EQ(documento->registros("A']|//*").size(), 1u);
    const auto grupos = documento->seleccionar("/SERVICIO/BLOQUE_DATOS/grupo_datos");
    ASSERT_EQ(grupos.size(), 3u);
    // The group's own values are read apart from those of its records: value 0 here is the 2018 of
    // its heading, not the "1" of its first record.
    EXPECT_EQ(DocumentoXml::valor(grupos[0], 0), "2018");
    EXPECT_EQ(DocumentoXml::texto(documento->seleccionar("//grupo_datos[@seq='B']/grupo_datos")[0]), "b1b2b3");
}

} // namespace
