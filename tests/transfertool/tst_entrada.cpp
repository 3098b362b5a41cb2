#include "transfertool/Entrada.h"

#include "platform/DialogoArchivo.h"
#include "platform/IniFile.h"
#include "platform/Mensaje.h"
#include "platform/dbase/Table.h"
#include "support/DocumentoPrueba.h"
#include "transfertool/Clipper.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(Clipper, StringFunctions)
{
    EXPECT_EQ(AllTrim("    "), "");
    EXPECT_EQ(AllTrim("\t a b \t"), "\t a b \t");
    EXPECT_EQ(AllTrim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    EXPECT_EQ(Mayusculas("Lengua Castellana y Literatura"), "LCL");
    EXPECT_EQ(Mayusculas("\xC1rbol Bueno"), "B");
    EXPECT_EQ(Iniciales("Lengua Castellana y Literatura"), "CyL");
    EXPECT_EQ(Iniciales("Lengua "), "");
    EXPECT_EQ(Left("abc", 5), "abc");
    EXPECT_EQ(Left("abcdef", 2), "ab");
    EXPECT_EQ(Right("abcdef", 2), "ef");
    EXPECT_EQ(Right("ab", 7), "ab");
}

class EntradaTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid() && programa.isValid());
        savedRoot = qgetenv("ZENTOS_ROOT");
        qputenv("ZENTOS_ROOT", root.path().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(ztemp()) && QDir().mkpath(datos()));
        form = std::make_unique<TMForm>(QStringList{}, programa.path(), std::make_unique<TransferenciasRaices>());
    }

    void TearDown() override
    {
        form.reset();
        qputenv("ZENTOS_ROOT", savedRoot);
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join(u'\n').toStdString();
        EXPECT_TRUE(dialogos.problems().isEmpty()) << dialogos.problems().join(u'\n').toStdString();
        for (const FileDialogRequest &d : dialogos.shown()) {
            EXPECT_EQ(d.caption, QStringLiteral("Seleccione el Archivo XML obtenido de RA\u00cdCES"));
            EXPECT_EQ(d.filter, QStringLiteral("*.xml|*.xml"));
            EXPECT_EQ(d.defaultExt, QStringLiteral("xml"));
        }
    }

    QString ztemp() const { return root.path() + QStringLiteral("/C/ZTEMP"); }
    QString datos() const { return root.path() + QStringLiteral("/C/datos"); }

    void escribir(const QString &ruta, const QByteArray &bytes)
    {
        QFile file(ruta);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    static QByteArray leer(const QString &ruta)
    {
        QFile file(ruta);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // One run of the intake on the document with the steps built, answering
    // its final message.
    void correr(const QByteArray &documento, bool termina = true)
    {
        escribir(datos() + QStringLiteral("/raices.xml"), documento);
        respuesta = QStringLiteral("C:\\datos\\raices.xml");
        responder();
        mensajes.answer(IDOK);
        form->findChild<QPushButton *>(QStringLiteral("BExportar"))->click();
        if (termina) {
            EXPECT_EQ(mensajes.shown().back().text, QStringLiteral("Proceso finalizado"));
        }
    }

    // Every row of a table of C:\ZTEMP, its fields' texts joined by '|'.
    QStringList filas(const QString &tabla)
    {
        dbase::Table t(QStringLiteral("C:\\ZTEMP"), tabla);
        t.open();
        QStringList filas;
        for (t.first(); !t.eof(); t.next()) {
            QStringList campos;
            for (int i = 0; i < t.fieldCount(); ++i)
                campos.append(QString::fromLatin1(t.field(i).asBytes()));
            filas.append(campos.join(u'|'));
        }
        return filas;
    }

    QTemporaryDir root, programa;
    QByteArray savedRoot;
    ScriptedMessages mensajes;
    ScriptedFileDialogs dialogos;
    std::unique_ptr<TMForm> form;
    // The answer of the next file dialog: a path, or nothing for a cancel.
    std::optional<QString> respuesta;

    void responder()
    {
        if (respuesta)
            dialogos.choose(*respuesta);
        else
            dialogos.cancel();
    }
};

TEST_F(EntradaTest, TheRunWritesAWorkingCopyBesideTheChosenFile)
{
    const QByteArray documento = documentoPrueba({{"CURSO", {"2018", "01/09/2018", "30/06/2019"}, {}}});
    correr(documento);
    EXPECT_EQ(leer(datos() + QStringLiteral("/raices.xml-copia")), documento);
    EXPECT_EQ(form->EstadoTransformado, 1);
    EXPECT_EQ(filas(QStringLiteral("PERIODOS")), QStringList{QStringLiteral("2018|01/09/2018|30/06/2019")});

    // Cancelled in a later run: the earlier choice again.
    const QByteArray otro = documentoPrueba({{"CURSO", {"2019", "a", "b"}, {}}});
    escribir(datos() + QStringLiteral("/raices.xml"), otro);
    respuesta.reset();
    responder();
    mensajes.answer(IDOK);
    Entrada(*form).BExportarClick();
    EXPECT_EQ(leer(datos() + QStringLiteral("/raices.xml-copia")), otro);
    EXPECT_EQ(filas(QStringLiteral("PERIODOS")), QStringList{QStringLiteral("2019|a|b")});
}

TEST_F(EntradaTest, NothingChosenOrAMissingFileWritesNothing)
{
    responder();
    mensajes.answer(IDOK);
    form->findChild<QPushButton *>(QStringLiteral("BExportar"))->click();
    respuesta = QStringLiteral("C:\\datos\\falta.xml");
    responder();
    mensajes.answer(IDOK);
    form->findChild<QPushButton *>(QStringLiteral("BExportar"))->click();
    ASSERT_EQ(mensajes.shown().size(), 2u);
    for (const ShownMessage &m : mensajes.shown())
        EXPECT_EQ(m.text, QStringLiteral("No existe archivo"));
    EXPECT_TRUE(QDir(ztemp()).isEmpty());
    EXPECT_EQ(form->EstadoTransformado, 0);
}

TEST_F(EntradaTest, AWorkingCopyThatCannotBeWrittenEndsTheRunBeforeAnyTable)
{
    const QString copia = datos() + QStringLiteral("/raices.xml-copia");
    escribir(datos() + QStringLiteral("/raices.xml"), documentoPrueba({{"CURSO", {"2018", "a", "b"}, {}}}));
    respuesta = QStringLiteral("C:\\datos\\raices.xml");
    // A folder in the copy's place: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(copia));
    responder();
    mensajes.answer(IDOK);
    form->findChild<QPushButton *>(QStringLiteral("BExportar"))->click();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(mensajes.shown()[0].text.startsWith(copia + QStringLiteral(": "))) << mensajes.shown()[0].text.toStdString();
    EXPECT_TRUE(QDir(ztemp()).isEmpty());
    ASSERT_TRUE(QDir(copia).removeRecursively());

    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    escribir(copia, "earlier copy");
    QFile::setPermissions(datos(), QFile::ReadOwner | QFile::ExeOwner);
    responder();
    mensajes.answer(IDOK);
    form->findChild<QPushButton *>(QStringLiteral("BExportar"))->click();
    QFile::setPermissions(datos(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_TRUE(mensajes.shown()[1].text.startsWith(copia + QStringLiteral(": ")));
    EXPECT_EQ(leer(copia), "earlier copy");
    EXPECT_TRUE(QDir(ztemp()).isEmpty());
}

TEST_F(EntradaTest, PeriodsComeFromTheFirstTwoGroupsOrTheFirstSchoolDay)
{
    const GrupoPrueba jornadas{"JORNADAS_ESCOLARES", {}, {{"J1", "x", "02/09/2019", "19/06/2020"}}};
    const struct
    {
        const char *name;
        QList<GrupoPrueba> grupos;
        QStringList filas;
    } cases[] = {
        {"year and dates", {{"CURSO", {"2018", "01/09/2018", "30/06/2019"}, {}}, jornadas},
         {"2018|01/09/2018|30/06/2019"}},
        {"a second group without values of its own", {{"CURSO", {" 2018 ", "a", "b"}, {}}, {"X", {}, {{"r", "s"}}}},
         {"2018|a|b"}},
        {"two groups with values", {{"A", {"2017", "c", "d"}, {}}, {"B", {"2018", "e", "f"}, {}}},
         {"2017|c|d", "2018|e|f"}},
        {"empty dates", {{"CURSO", {"2018", "", ""}, {}}, jornadas}, {"2018|02/09/2019|19/06/2020"}},
        {"no group with values", {{"X", {}, {}}, jornadas}, {"|02/09/2019|19/06/2020"}},
        {"nothing at all", {{"X", {"solo"}, {}}}, {"||"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form = std::make_unique<TMForm>(QStringList{}, programa.path(), std::make_unique<TransferenciasRaices>());
        correr(documentoPrueba(c.grupos));
        EXPECT_EQ(filas(QStringLiteral("PERIODOS")), c.filas);
    }
}

TEST_F(EntradaTest, CataloguesAreCopiedValueByValue)
{
    correr(documentoPrueba({{"ORIGENES", {}, {{"3", "01", "Horario lectivo"}, {"solo"}, {}}},
                            {"NIVELES", {}, {{" 12 ", "ESO", "Secundaria"}}},
                            {"CURSOS_NIVELES", {}, {{"7", "12"}}},
                            {"AUTORIZACIONES", {}, {{"1", "2", "3", "-4"}}}}));
    EXPECT_EQ(filas(QStringLiteral("ORIGENES_C")), QStringList{QStringLiteral("3|01|Horario lectivo")});
    EXPECT_EQ(filas(QStringLiteral("NIVELES_C")), QStringList{QStringLiteral("12|ESO|Secundaria")});
    EXPECT_EQ(filas(QStringLiteral("CUR_NIV_C")), QStringList{QStringLiteral("7|12")});
    EXPECT_EQ(filas(QStringLiteral("AUTORIZA_C")), QStringList{QStringLiteral("1|2|3|-4")});
    dbase::Table niveles(QStringLiteral("C:\\ZTEMP"), QStringLiteral("CUR_NIV_C"));
    niveles.open();
    EXPECT_EQ(niveles.fieldByName("X_NIVCONPAGLEG").asInt(), 12);
}

TEST_F(EntradaTest, WithoutOriginsNoOriginTableAndTheOthersStay)
{
    correr(documentoPrueba({{"ORIGENES", {}, {{"3", "01", "Horario lectivo"}}},
                            {"NIVELES", {}, {{"12", "ESO", "Secundaria"}}},
                            {"CURSOS_NIVELES", {}, {{"7", "12"}}},
                            {"AUTORIZACIONES", {}, {{"1", "2", "3", "4"}}}}));
    QList<QByteArray> antes;
    for (const char *t : {"NIVELES_C.DBF", "CUR_NIV_C.DBF", "AUTORIZA_C.DBF"})
        antes.append(leer(ztemp() + u'/' + QLatin1String(t)));
    form = std::make_unique<TMForm>(QStringList{}, programa.path(), std::make_unique<TransferenciasRaices>());
    correr(documentoPrueba({{"NIVELES", {}, {{"99", "X", "Y"}}}}));
    EXPECT_FALSE(QFileInfo::exists(ztemp() + QStringLiteral("/ORIGENES_C.DBF")));
    int i = 0;
    for (const char *t : {"NIVELES_C.DBF", "CUR_NIV_C.DBF", "AUTORIZA_C.DBF"})
        EXPECT_EQ(leer(ztemp() + u'/' + QLatin1String(t)), antes[i++]) << t;
}

TEST_F(EntradaTest, AValueThatIsNoNumberEndsTheRunKeepingTheRowsBefore)
{
    correr(documentoPrueba({{"ORIGENES", {}, {{"3", "01", "Horario lectivo"}}},
                            {"AUTORIZACIONES", {}, {{"1", "2", "3", "4"}, {"5", "6", "7", ""}, {"8", "9", "10", "11"}}}}),
           false);
    EXPECT_EQ(mensajes.shown().back().text, QStringLiteral("'' no es un valor entero v\u00e1lido."));
    EXPECT_EQ(mensajes.shown().back().caption, QStringLiteral("TransZentosSeneca"));
    EXPECT_EQ(filas(QStringLiteral("AUTORIZA_C")), QStringList{QStringLiteral("1|2|3|4")});
    EXPECT_EQ(form->EstadoTransformado, 0);
    EXPECT_TRUE(form->findChild<QPushButton *>(QStringLiteral("BExportar"))->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass stays after the error";
}

QByteArray utf16(const QByteArray &utf8)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(utf8));
}

TEST_F(EntradaTest, AccentedLettersReachTheTablesWhateverTheEncoding)
{
    const auto doc = [](const QByteArray &declaracion) {
        return documentoPrueba({{"ORIGENES", {}, {{"1", "M", "Matem\xC3\xA1ticas"}}}}, declaracion);
    };
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 without mark", doc("UTF-8")},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + doc("UTF-8")},
        {"UTF-16 with mark", utf16(doc("UTF-16"))},
        {"UTF-8 bytes declared ISO-8859-1", doc("ISO-8859-1")},
        {"ISO-8859-1 bytes declared ISO-8859-1", QString::fromUtf8(doc("ISO-8859-1")).toLatin1()},
        {"ISO-8859-1 bytes declared windows-1252", QString::fromUtf8(doc("windows-1252")).toLatin1()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form = std::make_unique<TMForm>(QStringList{}, programa.path(), std::make_unique<TransferenciasRaices>());
        correr(c.bytes);
        EXPECT_EQ(filas(QStringLiteral("ORIGENES_C")), QStringList{QStringLiteral("1|M|Matem\u00e1ticas")});
        EXPECT_EQ(leer(datos() + QStringLiteral("/raices.xml-copia")), c.bytes);
    }
}

TEST_F(EntradaTest, ADamagedDocumentEndsTheRunBeforeAnyTable)
{
    correr(documentoPrueba({{"CURSO", {"2018", "a", "b"}, {}}, {"ORIGENES", {}, {{"1", "M", "N"}}}}));
    const QByteArray periodos = leer(ztemp() + QStringLiteral("/PERIODOS.DBF"));
    const QByteArray origenes = leer(ztemp() + QStringLiteral("/ORIGENES_C.DBF"));
    const QByteArray bueno = documentoPrueba({{"CURSO", {"2019", "c", "d"}, {}}});
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty file", ""},
        {"malformed", "<SERVICIO><BLOQUE_DATOS></SERVICIO>"},
        {"truncated mid-element", bueno.left(bueno.indexOf("<dato") + 7)},
        {"another root", "<OTRO><BLOQUE_DATOS/></OTRO>"},
        {"no BLOQUE_DATOS", "<SERVICIO/>"},
        {"a lone UTF-16 surrogate", QByteArray("\xFF\xFE<\0S\0>\0\x00\xD8", 10)},
        {"a byte-order mark alone", "\xEF\xBB\xBF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form = std::make_unique<TMForm>(QStringList{QStringLiteral("exportar"), QStringLiteral("0")}, programa.path(),
                                        std::make_unique<TransferenciasRaices>());
        form->show();
        correr(c.bytes, false);
        const QStringList lines = mensajes.shown().back().text.split(u'\n');
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], QStringLiteral("El archivo XML no es v\u00e1lido."));
        EXPECT_TRUE(lines[1].contains(QStringLiteral("posici\u00f3n"))) << lines[1].toStdString();
        EXPECT_EQ(form->EstadoTransformado, 0);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(leer(ztemp() + QStringLiteral("/PERIODOS.DBF")), periodos);
        EXPECT_EQ(leer(ztemp() + QStringLiteral("/ORIGENES_C.DBF")), origenes);
        form->close();
        EXPECT_EQ(IniFile(programa.filePath(QStringLiteral("Zentowin.ini"))).readString("Transformadores", "Transformado", "x"),
                  "0");
    }
}

} // namespace
