/*
 * Runs the XML intake in temporary folders and checks what it leaves behind: dBase tables,
 * messages, form state and the ini key. EntradaTest holds the tools for this: correr writes a
 * document, queues the answers for the file dialog and the closing message, and then runs the
 * whole intake or chosen steps. Answers have to be queued before the run, in the order the run
 * will ask for them. CursosTest and TramosTest put a queue of actions in place of the dialog
 * executor, one action for each dialog shown, and fail when an action is left over.
 */
#include "transfertool/Entrada.h"

#include "platform/DialogoArchivo.h"
#include "platform/IniFile.h"
#include "platform/Mensaje.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"
#include "support/DocumentoPrueba.h"
#include "support/FileSizeLimit.h"
#include "support/TablaRetenida.h"
#include "support/UsuarioCorriente.h"
#include "transfertool/Clipper.h"
#include "transfertool/Cursos.h"
#include "platform/EjecutorDialogo.h"
#include "transfertool/Plantihoras.h"
#include "transfertool/TablasIntercambio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Trimming concerns spaces only, so tabs at either end stay. Mayusculas keeps the plain capitals,
// and the accented byte C1 does not count as one, so only "B" is left of that name. Iniciales
// expects the letter after each space: "Lengua Castellana y Literatura" gives "CyL", without the
// first word, and a space at the end adds nothing. Left and Right return the whole text when asked
// for more than it holds.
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

// A document the intake refuses, and the message it shows.
struct DocumentoRechazado
{
    const char *name;
    QByteArray doc;
    QString mensaje;
};

// How every refusal of the document's check ends.
const QString NoSeCambiaNada = QStringLiteral("\nNo se ha cambiado ninguna tabla.");

// The groups given and, empty, every other group the whole intake reads;
// one school-day frame when none is given.
QByteArray documentoEntero(QList<GrupoPrueba> grupos)
{
    // Captured by reference, so it also sees the groups appended below and looks at the list as it
    // stands at each call.
    const auto tiene = [&](const QByteArray &seq) {
        return std::any_of(grupos.begin(), grupos.end(), [&](const GrupoPrueba &g) { return g.seq == seq; });
    };
    // Appended at the end, so the caller's own groups stay first, which is where the periods step
    // looks for its values. The literal is cut in two because a hex escape takes every hex digit
    // that follows: written together, the "a" of "ana" would become part of \xB1.
    if (!tiene("JORNADAS_ESCOLARES"))
        grupos.append({"JORNADAS_ESCOLARES", {}, {{"M", "Ma\xC3\xB1" "ana", "x", "y"}}});
    for (const char *seq : {"CURSOS_DEL_CENTRO", "MATERIAS", "ACTIVIDADES", "EMPLEADOS", "DEPENDENCIAS", "UNIDADES",
                            "TRAMOS_HORARIOS"})
        if (!tiene(seq))
            grupos.append({seq, {}, {}});
    return documentoPrueba(grupos);
}

class EntradaTest : public testing::Test
{
protected:
    // The environment and the folders are ready before the form is built. The former value of
    // ZENTOS_ROOT and the former dialog executor are kept, since both are global to the program
    // and TearDown has to put them back.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid() && programa.isValid());
        savedRoot = qgetenv("ZENTOS_ROOT");
        qputenv("ZENTOS_ROOT", root.path().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(ztemp()) && QDir().mkpath(datos()));
        // The empty subject catalogue a fresh install has beside the tool.
        dbase::Database(QStringLiteral("CatalogoVacio"), programa.path())
            .createTable(QStringLiteral("RAICESMATERIAS.DBF"),
                         {{dbase::FieldDef::text("NOMBRE", 80), dbase::FieldDef::text("COD", 10),
                           dbase::FieldDef::text("CODLARGO", 10)},
                          {}});
        form = std::make_unique<TMForm>(QStringList{}, programa.path(), std::make_unique<TransferenciasRaices>());
        // Unless a test says otherwise, the course dialog is closed by its close box.
        ejecutorAnterior = setEjecutorDialogo([](QDialog &d) {
            // The executor takes the place of a modal wait: it has to finish the dialog itself and
            // hand back the result code.
            d.reject();
            return int(QDialog::Rejected);
        });
    }

    // The form is destroyed while ZENTOS_ROOT still names the test's folder; only then does the
    // variable get its old value back. The scripted answers are checked last, so messages and file
    // dialogs raised while the form goes are covered as well.
    void TearDown() override
    {
        setEjecutorDialogo(ejecutorAnterior);
        form.reset();
        qputenv("ZENTOS_ROOT", savedRoot);
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join(u'\n').toStdString();
        EXPECT_TRUE(dialogos.problems().isEmpty()) << dialogos.problems().join(u'\n').toStdString();
        // Checked here for all tests of the fixture at once: whichever run opens the file dialog,
        // its caption, filter and default extension must be these.
        for (const FileDialogRequest &d : dialogos.shown()) {
            EXPECT_EQ(d.caption, QStringLiteral("Seleccione el Archivo XML obtenido de RA\u00cdCES"));
            EXPECT_EQ(d.filter, QStringLiteral("*.xml|*.xml"));
            EXPECT_EQ(d.defaultExt, QStringLiteral("xml"));
        }
    }

    QString ztemp() const { return root.path() + QStringLiteral("/C/ZTEMP"); }
    QString datos() const { return root.path() + QStringLiteral("/C/datos"); }

    // A failed ASSERT returns from this helper only; the calling test goes on with its next line.
    void escribir(const QString &ruta, const QByteArray &bytes)
    {
        QFile file(ruta);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // A file that is absent or cannot be opened gives an empty array, just as an empty file does,
    // so a test that must tell them apart has to ask for existence too.
    static QByteArray leer(const QString &ruta)
    {
        QFile file(ruta);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // One run of the intake on the document, answering its final message:
    // the whole run by BExportar, or only the steps given.
    void correr(const QByteArray &documento, bool termina = true, const QList<Entrada::Paso> &pasos = {})
    {
        // The name is the same on each call, so a second document replaces the first.
        escribir(datos() + QStringLiteral("/raices.xml"), documento);
        // Stays set after the run: later calls of responder choose this file again until a test
        // resets it.
        respuesta = QStringLiteral("C:\\datos\\raices.xml");
        responder();
        // Joins the queue behind the answers a test has already given, so those go to the
        // questions asked earlier in the run and this one is left for the closing message or the
        // error.
        mensajes.answer(IDOK);
        if (pasos.isEmpty())
            form->findChild<QPushButton *>(QStringLiteral("BExportar"))->click();
        else
            form->EjecutarTransferencia([&] { Entrada(*form).ejecutar(pasos); });
        // With termina false the run is expected to stop early, and the caller checks the last
        // message itself.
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

    // One school-day frame with one slot, for documents that run every step.
    static GrupoPrueba jornada() { return {"JORNADAS_ESCOLARES", {}, {{"M", "Ma\xC3\xB1" "ana", "x", "y"}}}; }

    // Members are destroyed in reverse order, so the folders declared first outlive the form and
    // the scripted answers.
    QTemporaryDir root, programa;
    QByteArray savedRoot;
    ScriptedMessages mensajes;
    ScriptedFileDialogs dialogos;
    EjecutorDialogo ejecutorAnterior;
    std::unique_ptr<TMForm> form;
    // The answer of the next file dialog: a path, or nothing for a cancel.
    std::optional<QString> respuesta;

    // Queues the answer for one file dialog, so it is called again before each run that opens one.
    void responder()
    {
        if (respuesta)
            dialogos.choose(*respuesta);
        else
            dialogos.cancel();
    }
};

// The copy must hold the document's very bytes. Replacing the file between the two runs shows that
// a cancel falls back on the remembered path but reads the file afresh, and that PERIODOS is
// rebuilt: the second run leaves the single row 2019|a|b and no row for 2018.
TEST_F(EntradaTest, TheRunWritesAWorkingCopyBesideTheChosenFile)
{
    const QByteArray documento = documentoEntero({{"CURSO", {"2018", "01/09/2018", "30/06/2019"}, {}}, jornada()});
    correr(documento);
    EXPECT_EQ(leer(datos() + QStringLiteral("/raices.xml-copia")), documento);
    EXPECT_EQ(form->EstadoTransformado, 1);
    EXPECT_EQ(filas(QStringLiteral("PERIODOS")), QStringList{QStringLiteral("2018|01/09/2018|30/06/2019")});

    // Cancelled in a later run: the earlier choice again.
    const QByteArray otro = documentoEntero({{"CURSO", {"2019", "a", "b"}, {}}, jornada()});
    escribir(datos() + QStringLiteral("/raices.xml"), otro);
    respuesta.reset();
    responder();
    mensajes.answer(IDOK);
    Entrada(*form).BExportarClick();
    EXPECT_EQ(leer(datos() + QStringLiteral("/raices.xml-copia")), otro);
    EXPECT_EQ(filas(QStringLiteral("PERIODOS")), QStringList{QStringLiteral("2019|a|b")});
}

// Two different causes end in the same message, on the same form: a cancel while no earlier choice
// exists, and a path without a file. Neither may leave anything in the exchange folder or raise
// EstadoTransformado.
TEST_F(EntradaTest, NothingChosenOrAMissingFileWritesNothing)
{
    // respuesta is still empty at this point, so this queues a cancel.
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

// The working copy comes before the first table, so failing there must leave C:\ZTEMP empty. Two
// causes are tried: a folder standing at the copy's path, then a folder without write permission
// that already holds an earlier copy, which has to come through unchanged. The message starts with
// the path of the copy in both.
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

    escribir(copia, "earlier copy");
    using P = QFileDevice::Permission;
    // Read and enter for everybody, write for nobody. When the tests run as the superuser, the
    // click below runs under another identity that reaches these files only through the
    // permissions for others, and a QTemporaryDir starts out open to its owner alone.
    const QFileDevice::Permissions soloLectura =
        P::ReadOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup | P::ReadOther | P::ExeOther;
    // Everything else stays within reach of the ordinary user.
    for (const QString &carpeta : {root.path(), programa.path()})
        ASSERT_TRUE(QFile::setPermissions(carpeta, soloLectura | P::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(datos() + QStringLiteral("/raices.xml"), soloLectura));
    // The folder and raices.xml lose their write permission, while the earlier copy keeps the one
    // it was created with.
    ASSERT_TRUE(QFile::setPermissions(datos(), soloLectura));
    responder();
    mensajes.answer(IDOK);
    {
        // The scope holds nothing but the click, so the starting identity is back when permissions
        // are restored and the results are read.
        const ComoUsuarioCorriente usuario;
        form->findChild<QPushButton *>(QStringLiteral("BExportar"))->click();
    }
    // Writable again before the next ASSERT can leave the test, or the temporary folder could not
    // be emptied at the end.
    QFile::setPermissions(datos(), soloLectura | P::WriteOwner);
    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_TRUE(mensajes.shown()[1].text.startsWith(copia + QStringLiteral(": ")));
    EXPECT_EQ(leer(copia), "earlier copy");
    EXPECT_TRUE(QDir(ztemp()).isEmpty());
}

// The rows come from the groups' own values, and dates that are missing are filled from the third
// and fourth values of the first school-day record. CURSO with "2018" and two empty dates, beside
// J1 with 02/09/2019 and 19/06/2020, gives 2018|02/09/2019|19/06/2020. Two groups with values give
// two rows. With nothing usable there is still one row, with all three fields empty.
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
        // A form remembers the file chosen before, so each case gets a new one. The exchange
        // folder is shared by the cases, and PERIODOS has to be replaced each time for the rows to
        // match.
        form = std::make_unique<TMForm>(QStringList{}, programa.path(), std::make_unique<TransferenciasRaices>());
        correr(documentoPrueba(c.grupos), true, {&Entrada::ImportarPeriodos});
        EXPECT_EQ(filas(QStringLiteral("PERIODOS")), c.filas);
    }
}

// Records that are too short are passed over: of the three in ORIGENES, the one holding just
// "solo" and the empty one give no row. Blanks around a value are dropped, so " 12 " is stored as
// 12, and a negative number keeps its sign.
TEST_F(EntradaTest, CataloguesAreCopiedValueByValue)
{
    correr(documentoPrueba({{"ORIGENES", {}, {{"3", "01", "Horario lectivo"}, {"solo"}, {}}},
                            {"NIVELES", {}, {{" 12 ", "ESO", "Secundaria"}}},
                            {"CURSOS_NIVELES", {}, {{"7", "12"}}},
                            {"AUTORIZACIONES", {}, {{"1", "2", "3", "-4"}}}}),
           true, {&Entrada::ImportarCatalogos});
    EXPECT_EQ(filas(QStringLiteral("ORIGENES_C")), QStringList{QStringLiteral("3|01|Horario lectivo")});
    EXPECT_EQ(filas(QStringLiteral("NIVELES_C")), QStringList{QStringLiteral("12|ESO|Secundaria")});
    EXPECT_EQ(filas(QStringLiteral("CUR_NIV_C")), QStringList{QStringLiteral("7|12")});
    EXPECT_EQ(filas(QStringLiteral("AUTORIZA_C")), QStringList{QStringLiteral("1|2|3|-4")});
    dbase::Table niveles(QStringLiteral("C:\\ZTEMP"), QStringLiteral("CUR_NIV_C"));
    niveles.open();
    EXPECT_EQ(niveles.fieldByName("X_NIVCONPAGLEG").asInt(), 12);
}

// Without ORIGENES the step removes the earlier ORIGENES_C and touches none of the other three
// catalogues. The second document does carry a NIVELES record, 99, to show that it is not taken;
// the three files must stay the same byte for byte.
TEST_F(EntradaTest, WithoutOriginsNoOriginTableAndTheOthersStay)
{
    correr(documentoPrueba({{"ORIGENES", {}, {{"3", "01", "Horario lectivo"}}},
                            {"NIVELES", {}, {{"12", "ESO", "Secundaria"}}},
                            {"CURSOS_NIVELES", {}, {{"7", "12"}}},
                            {"AUTORIZACIONES", {}, {{"1", "2", "3", "4"}}}}),
           true, {&Entrada::ImportarCatalogos});
    QList<QByteArray> antes;
    for (const char *t : {"NIVELES_C.DBF", "CUR_NIV_C.DBF", "AUTORIZA_C.DBF"})
        antes.append(leer(ztemp() + u'/' + QLatin1String(t)));
    form = std::make_unique<TMForm>(QStringList{}, programa.path(), std::make_unique<TransferenciasRaices>());
    correr(documentoPrueba({{"NIVELES", {}, {{"99", "X", "Y"}}}}), true, {&Entrada::ImportarCatalogos});
    EXPECT_FALSE(QFileInfo::exists(ztemp() + QStringLiteral("/ORIGENES_C.DBF")));
    int i = 0;
    for (const char *t : {"NIVELES_C.DBF", "CUR_NIV_C.DBF", "AUTORIZA_C.DBF"})
        EXPECT_EQ(leer(ztemp() + u'/' + QLatin1String(t)), antes[i++]) << t;
}

// Authorisations are written record by record: the first is in the table when the empty fourth
// value of the second fails, and the third is never reached. The row stays because the step runs
// alone here; the whole intake puts its tables back when it fails, as a later test shows. The form
// must be usable again afterwards, with its button enabled and the normal cursor.
TEST_F(EntradaTest, AValueThatIsNoNumberEndsTheRunKeepingTheRowsBefore)
{
    correr(documentoPrueba({{"ORIGENES", {}, {{"3", "01", "Horario lectivo"}}},
                            {"NIVELES", {}, {}},
                            {"CURSOS_NIVELES", {}, {}},
                            {"AUTORIZACIONES", {}, {{"1", "2", "3", "4"}, {"5", "6", "7", ""}, {"8", "9", "10", "11"}}}}),
           false, {&Entrada::ImportarCatalogos});
    EXPECT_EQ(mensajes.shown().back().text, QStringLiteral("'' no es un valor entero v\u00e1lido."));
    EXPECT_EQ(mensajes.shown().back().caption, QStringLiteral("TransZentosSeneca"));
    EXPECT_EQ(filas(QStringLiteral("AUTORIZA_C")), QStringList{QStringLiteral("1|2|3|4")});
    EXPECT_EQ(form->EstadoTransformado, 0);
    EXPECT_TRUE(form->findChild<QPushButton *>(QStringLiteral("BExportar"))->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass stays after the error";
}

// The mark FF FE goes in front of the text. The encoder returns a lazy result that refers to it,
// which becomes a QByteArray on return, while the encoder still exists.
QByteArray utf16(const QByteArray &utf8)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(utf8));
}

// Every case carries the same accented word and must end in the same row, whatever its bytes are.
// The declaration does not decide alone: UTF-8 bytes that are declared ISO-8859-1 must still be
// read as UTF-8, while real ISO-8859-1 bytes under the same declaration are read as such. The
// working copy keeps the original bytes, mark included, and is not converted.
TEST_F(EntradaTest, AccentedLettersReachTheTablesWhateverTheEncoding)
{
    const auto doc = [](const QByteArray &declaracion) {
        return documentoPrueba({{"ORIGENES", {}, {{"1", "M", "Matem\xC3\xA1ticas"}}},
                                {"NIVELES", {}, {}},
                                {"CURSOS_NIVELES", {}, {}},
                                {"AUTORIZACIONES", {}, {}}},
                               declaracion);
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
        correr(c.bytes, true, {&Entrada::ImportarCatalogos});
        EXPECT_EQ(filas(QStringLiteral("ORIGENES_C")), QStringList{QStringLiteral("1|M|Matem\u00e1ticas")});
        EXPECT_EQ(leer(datos() + QStringLiteral("/raices.xml-copia")), c.bytes);
    }
}

// A good run first leaves tables to compare with. Each unreadable document must then give a
// message of two lines, the fixed one and a reason with its position, and leave PERIODOS and
// ORIGENES_C byte for byte as they were. The window stays open after the refusal.
TEST_F(EntradaTest, ADamagedDocumentEndsTheRunBeforeAnyTable)
{
    correr(documentoEntero({{"CURSO", {"2018", "a", "b"}, {}}, jornada(), {"ORIGENES", {}, {{"1", "M", "N"}}},
                            {"NIVELES", {}, {}}, {"CURSOS_NIVELES", {}, {}}, {"AUTORIZACIONES", {}, {}}}));
    const QByteArray periodos = leer(ztemp() + QStringLiteral("/PERIODOS.DBF"));
    const QByteArray origenes = leer(ztemp() + QStringLiteral("/ORIGENES_C.DBF"));
    // Cutting this document 7 characters from its first "<dato" leaves "<dato n" at the end, so
    // the truncated case stops inside a tag.
    const QByteArray bueno = documentoPrueba({{"CURSO", {"2019", "c", "d"}, {}}});
    // The surrogate case passes its length, 10, because the bytes include zeros that would end a C
    // string: the mark, three characters of two bytes each, and the lone D800.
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
        // Made with arguments because these cases also look at the ini key after the form is
        // closed.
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
        // The fallback "x" would show that the key is absent, so "0" means a value was really
        // written.
        EXPECT_EQ(IniFile(programa.filePath(QStringLiteral("Zentowin.ini"))).readString("Transformadores", "Transformado", "x"),
                  "0");
    }
}

// Every file of the exchange folder, by name.
QMap<QString, QByteArray> contenido(const QString &carpeta)
{
    // A snapshot to compare before and after a run. The map is ordered by name, so two snapshots
    // are equal only when names and bytes all agree. Hidden files are included, so a temporary
    // file left behind shows up as a difference, and a subfolder fails at once. A file that cannot
    // be opened gets a marker text, so it is not mistaken for an empty one.
    QMap<QString, QByteArray> archivos;
    QDir dir(carpeta);
    for (const QString &nombre : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(dir.filePath(nombre));
        archivos.insert(nombre, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable"));
    }
    EXPECT_TRUE(dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty()) << "a folder left behind";
    return archivos;
}

// A school the whole intake takes: one course, subject, teacher, room, group
// and slot, and the catalogues.
QList<GrupoPrueba> escuela()
{
    // The records refer to each other by code: the group U1 names course C1 and the slot t1 names
    // frame M. Changing a code in one place only makes the whole document be refused, which is
    // what several cases below rely on.
    return {{"CURSO", {"2018", "a", "b"}, {}},
            {"CURSOS_DEL_CENTRO", {}, {{"C1", "1 ESO"}}},
            {"MATERIAS", {}, {{"C1", "Lengua", "X1"}}},
            {"ACTIVIDADES", {}, {{"N", "7", "Guardia", "S", "N"}}},
            {"EMPLEADOS", {}, {{"E1", "01/09", "Lengua", "Ana", "Gil", "Ruiz"}}},
            {"DEPENDENCIAS", {}, {{"A1", "Aula 1"}}},
            {"UNIDADES", {}, {{"U1", "x", "C1"}}},
            {"JORNADAS_ESCOLARES", {}, {{"M", "Ma\xC3\xB1" "ana", "a", "b"}}},
            {"TRAMOS_HORARIOS", {}, {{"t1", "Primera", "480", "535", "M"}}},
            {"ORIGENES", {}, {{"3", "01", "Horario lectivo"}}},
            {"NIVELES", {}, {{"12", "ESO", "Secundaria"}}},
            {"CURSOS_NIVELES", {}, {{"7", "12"}}},
            {"AUTORIZACIONES", {}, {{"1", "2", "3", "4"}}}};
}

// A document the steps cannot read whole changes nothing: one message naming
// the group and the record, the key stays 0, every table as it was.
TEST_F(EntradaTest, ADocumentTheStepsCannotReadWholeChangesNoTable)
{
    // A complete run, so that there is a full set of tables which the refused documents could
    // damage.
    correr(documentoPrueba(escuela()));
    // The codings of an earlier intake.
    CrearTablaIntercambio(dbase::Database::get(QStringLiteral("C:\\ZTEMP")), QStringLiteral("CURSOST2"));
    const QMap<QString, QByteArray> antes = contenido(ztemp());
    // Makes sure that the snapshot holds both the earlier codings and a table of the run; equal
    // but empty snapshots would prove nothing.
    ASSERT_TRUE(antes.contains(QStringLiteral("CURSOST2.DBF")) && antes.contains(QStringLiteral("ASIGT.DBF")));

    const auto sin = [](const char *seq) {
        QList<GrupoPrueba> grupos = escuela();
        grupos.removeIf([&](const GrupoPrueba &g) { return g.seq == seq; });
        return documentoPrueba(grupos);
    };
    // Replaces the group with the same seq where it stands, so the order of the groups is kept.
    // The seq must be one that escuela has, or the document comes out unchanged and is accepted.
    const auto con = [](const GrupoPrueba &cambiado) {
        QList<GrupoPrueba> grupos = escuela();
        for (GrupoPrueba &g : grupos)
            if (g.seq == cambiado.seq)
                g = cambiado;
        return documentoPrueba(grupos);
    };
    // Records are counted from 1 in the messages, so the second teacher, slot or group is
    // "registro 2". The encoding case stops earlier, at decoding, and so has no closing line about
    // tables; its position 30 is the number of characters that documentoPrueba writes before the
    // encoding's name.
    const DocumentoRechazado cases[] = {
        {"no subjects", sin("MATERIAS"), QStringLiteral("Al documento le falta el grupo MATERIAS.") + NoSeCambiaNada},
        {"no time slots", sin("TRAMOS_HORARIOS"), QStringLiteral("Al documento le falta el grupo TRAMOS_HORARIOS.") + NoSeCambiaNada},
        {"no school days", sin("JORNADAS_ESCOLARES"),
         QStringLiteral("Al documento le falta el grupo JORNADAS_ESCOLARES.") + NoSeCambiaNada},
        {"origins without authorisations", sin("AUTORIZACIONES"),
         QStringLiteral("Al documento le falta el grupo AUTORIZACIONES.") + NoSeCambiaNada},
        {"a school-day group without its record", con({"JORNADAS_ESCOLARES", {}, {}}),
         QStringLiteral("El grupo JORNADAS_ESCOLARES del documento no tiene ning\u00fan registro.") + NoSeCambiaNada},
        {"a slot of a frame the document lacks",
         con({"TRAMOS_HORARIOS", {}, {{"t1", "Primera", "480", "535", "M"}, {"t2", "Tarde", "900", "955", "T"}}}),
         QStringLiteral("El registro 2 del grupo TRAMOS_HORARIOS se refiere a \"T\", que no est\u00e1 en el grupo "
                        "JORNADAS_ESCOLARES.") + NoSeCambiaNada},
        {"a teacher without code or name",
         con({"EMPLEADOS", {}, {{"E1", "01/09", "Lengua", "Ana", "Gil", "Ruiz"}, {"E2", "01/09"}}}),
         QStringLiteral("El registro 2 del grupo EMPLEADOS tiene 2 datos y necesita 6.") + NoSeCambiaNada},
        {"a group of an unknown course", con({"UNIDADES", {}, {{"U1", "x", "C1"}, {"U2", "x", "C9"}}}),
         QStringLiteral("El registro 2 del grupo UNIDADES se refiere a \"C9\", que no est\u00e1 en el grupo "
                        "CURSOS_DEL_CENTRO.") + NoSeCambiaNada},
        {"an encoding the tool cannot decode", documentoPrueba(escuela(), "ISO-8859-15"),
         QStringLiteral("El archivo XML no es v\u00e1lido.\nCodificaci\u00f3n desconocida \"ISO-8859-15\" (posici\u00f3n 30)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form = std::make_unique<TMForm>(QStringList{QStringLiteral("exportar"), QStringLiteral("0")}, programa.path(),
                                        std::make_unique<TransferenciasRaices>());
        form->show();
        correr(c.doc, false);
        // The full text is compared, so group, record number and closing line all have to be
        // right. It is the last message shown, whatever the earlier cases left in the list.
        EXPECT_EQ(mensajes.shown().back().text, c.mensaje);
        EXPECT_EQ(form->EstadoTransformado, 0);
        EXPECT_EQ(contenido(ztemp()), antes);
        form->close();
        EXPECT_EQ(IniFile(programa.filePath(QStringLiteral("Zentowin.ini"))).readString("Transformadores", "Transformado", "x"),
                  "0");
    }
}

// Writing that fails half-way puts back every table the run had changed.
TEST_F(EntradaTest, TablesAreAllPutBackWhenWritingFailsHalfWay)
{
    // Gives the failing runs a full set of tables to change, each of which has to be back
    // afterwards.
    correr(documentoPrueba(escuela()));
    CrearTablaIntercambio(dbase::Database::get(QStringLiteral("C:\\ZTEMP")), QStringLiteral("CURSOST2"));
    const QMap<QString, QByteArray> antes = contenido(ztemp());

    // Twenty slots a day make a DIASHORAST past the limit, late in the run.
    QList<GrupoPrueba> grande = escuela();
    // The slot of escuela and the 19 added make 20, and each is written for 7 days: 140 rows. They
    // pass the limit of 8 * 1024 = 8192 bytes as soon as a record takes 59 bytes, while the
    // smaller tables before it still fit.
    for (GrupoPrueba &g : grande)
        if (g.seq == "TRAMOS_HORARIOS")
            for (int i = 1; i < 20; ++i)
                g.registros.append({"t" + QByteArray::number(i), "Hora", "480", "535", "M"});
    const struct
    {
        const char *name;
        QByteArray doc;
        // A function instead of a ready object, because the limit applies from its construction
        // and must not start while the cases are being built. A null result means that the case
        // runs without a limit.
        std::function<std::unique_ptr<FileSizeLimit>()> limite;
        const char *retenida;
    } cases[] = {
        {"a full disk", documentoPrueba(grande), [] { return std::make_unique<FileSizeLimit>(8 * 1024); }, nullptr},
        {"a table Zentowin holds", documentoPrueba(escuela()), [] { return nullptr; }, "ASIGT.DBF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TablaRetenida> zentowin;
        if (c.retenida) {
            // Held from a second process, as a running program would hold it. The constructor
            // waits for the helper's answer, so the table is already taken when the run starts.
            zentowin = std::make_unique<TablaRetenida>(ztemp(), QString::fromLatin1(c.retenida), "exclusive");
            ASSERT_TRUE(zentowin->retenida()) << zentowin->error();
        }
        form = std::make_unique<TMForm>(QStringList{}, programa.path(), std::make_unique<TransferenciasRaices>());
        {
            // Lives for the run alone: the limit applies to the whole test process, and leaving
            // this block lifts it before the results are read.
            const std::unique_ptr<FileSizeLimit> limite = c.limite();
            correr(c.doc, false);
        }
        // The other process lets the table go before the folder is read, and before the next case
        // begins.
        zentowin.reset();
        EXPECT_NE(mensajes.shown().back().text, QStringLiteral("Proceso finalizado"));
        EXPECT_EQ(form->EstadoTransformado, 0);
        // Tables written before the failure and those never reached must all match the snapshot,
        // and no extra file may remain beside them.
        EXPECT_EQ(contenido(ztemp()), antes);
    }
}

// The course dialogs of one intake, answered in turn: each action gets the
// shown dialog and fills or presses what a user would.
class CursosTest : public EntradaTest
{
protected:
    using Accion = std::function<void(TControlCursos &)>;

    // The base goes first: it keeps the former executor for TearDown and installs the one that
    // just rejects, which is then replaced here.
    void SetUp() override
    {
        EntradaTest::SetUp();
        setEjecutorDialogo([this](QDialog &d) {
            // The cast is not checked. The documents of this fixture have one school-day frame,
            // and one frame needs no frame dialog, so the dialogs arriving here are course
            // dialogs.
            auto &dialogo = static_cast<TControlCursos &>(d);
            ++mostrados;
            dialogo.show();
            // The dialog can end during show, as it does when the earlier codings cannot be read.
            // No action is taken from the queue then, and the test has to clear it itself.
            if (acciones.isEmpty()) {
                ADD_FAILURE() << "an unexpected course dialog";
            } else if (dialogo.isVisible()) {
                acciones.takeFirst()(dialogo);
            }
            // An action that leaves the dialog open is treated as a cancel, so the intake goes on
            // instead of waiting.
            if (dialogo.isVisible())
                dialogo.reject();
            return d.result();
        });
    }

    // An action left in the queue means that a dialog the test counted on was not shown, so it
    // fails the test even when the tables are right.
    void TearDown() override
    {
        EXPECT_TRUE(acciones.isEmpty()) << acciones.size() << " course dialogs never shown";
        EntradaTest::TearDown();
    }

    // The column is found by its header, which is the field name, so campo must match it exactly.
    // fila counts from 0 in the order of the grid.
    static void escribirCelda(TControlCursos &d, int fila, const char *campo, const QByteArray &valor)
    {
        auto *grid = d.findChild<QTableView *>(QStringLiteral("CursosTDBGrid"));
        auto *modelo = grid->model();
        for (int c = 0; c < modelo->columnCount(); ++c) {
            if (modelo->headerData(c, Qt::Horizontal).toString() == QString::fromLatin1(campo)) {
                ASSERT_TRUE(modelo->setData(modelo->index(fila, c), QString::fromLatin1(valor)));
            }
        }
    }

    // boton is an object name and must exist in the dialog: BitBtn1 is the OK button and BitBtn2
    // the forced exit.
    static void pulsar(TControlCursos &d, const char *boton)
    {
        d.findChild<QPushButton *>(QString::fromLatin1(boton))->click();
    }

    // The values of one column, from the top row down. They are trimmed, so a cell of blanks
    // compares equal to an empty string.
    static QStringList columna(TControlCursos &d, const char *campo)
    {
        auto *modelo = d.findChild<QTableView *>(QStringLiteral("CursosTDBGrid"))->model();
        QStringList valores;
        for (int c = 0; c < modelo->columnCount(); ++c) {
            if (modelo->headerData(c, Qt::Horizontal).toString() != QString::fromLatin1(campo))
                continue;
            for (int r = 0; r < modelo->rowCount(); ++r)
                valores.append(modelo->data(modelo->index(r, c)).toString().trimmed());
        }
        return valores;
    }

    // Lays down the codings of an earlier intake, replacing any there. Each row needs three values
    // in the order CLAVE, NIVEL, CURSO; the other fields stay empty, which is why an untouched row
    // later reads ||BCH|2|C9|.
    void cursos2(const QList<QList<QByteArray>> &filas)
    {
        dbase::Database &db = dbase::Database::get(QStringLiteral("C:\\ZTEMP"));
        db.createTable(QStringLiteral("CURSOST2.DBF"), {BuscarTablaIntercambio(QStringLiteral("CURSOST2"))->campos, {}});
        dbase::Table t(QStringLiteral("C:\\ZTEMP"), QStringLiteral("CURSOST2"));
        t.open();
        for (const auto &f : filas) {
            t.append();
            t.fieldByName("CLAVE").setBytes(f[0]);
            t.fieldByName("NIVEL").setBytes(f[1]);
            t.fieldByName("CURSO").setBytes(f[2]);
            t.post();
        }
    }

    // The third course record has a single value and gives no row, so the tests count two courses.
    // The catalogue groups are there because ORIGENES_C, written after the courses, tells whether
    // the later steps ran.
    QByteArray documentoCursos() const
    {
        return documentoEntero({{"CURSO", {"2018", "a", "b"}, {}},
                                {"CURSOS_DEL_CENTRO", {}, {{"C1", "1 ESO"}, {"C2", "2 ESO"}, {"solo"}}},
                                jornada(),
                                {"ORIGENES", {}, {{"3", "01", "Horario lectivo"}}},
                                {"NIVELES", {}, {}},
                                {"CURSOS_NIVELES", {}, {}},
                                {"AUTORIZACIONES", {}, {}}});
    }

    QList<Accion> acciones;
    int mostrados = 0;
};

// The recovery fills C1 from the earlier table; its CURSO is not typed again, so the 1 in the
// result comes from there. In CURSOST2 the row of C1 is updated in place, C9 stays although the
// document lacks it, and C2 is added at the end. CURSOST holds just the two courses of the
// document.
TEST_F(CursosTest, CompleteAtTheFirstOkSavesTheCodings)
{
    cursos2({{"C1", "ESO", "1"}, {"C9", "BCH", "2"}});
    // Queued ahead of the answer in correr, so it meets the recovery question, which is asked only
    // when CURSOST2 exists.
    mensajes.answer(IDOK); // recover the earlier codings
    acciones = {[](TControlCursos &d) {
        EXPECT_EQ(columna(d, "NIVEL"), (QStringList{QStringLiteral("ESO"), QString()})) << "NIVEL recovered for C1 only";
        escribirCelda(d, 0, "NIVEL", "BAC");
        escribirCelda(d, 1, "NIVEL", "ESO");
        escribirCelda(d, 1, "CURSO", "2");
        pulsar(d, "BitBtn1");
    }};
    correr(documentoCursos());
    EXPECT_EQ(mostrados, 1);
    EXPECT_EQ(mensajes.shown()[0].caption, QStringLiteral("Recuperaci\u00f3n de Niveles y Cursos importados anteriormente"));
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OKCANCEL | MB_ICONEXCLAMATION);
    EXPECT_EQ(filas(QStringLiteral("CURSOST")),
              (QStringList{QStringLiteral("||BAC|1|C1|1 ESO"), QStringLiteral("||ESO|2|C2|2 ESO")}));
    EXPECT_EQ(filas(QStringLiteral("CURSOST2")),
              (QStringList{QStringLiteral("||BAC|1|C1|"), QStringLiteral("||BCH|2|C9|"), QStringLiteral("||ESO|2|C2|2 ESO")}));
    EXPECT_EQ(filas(QStringLiteral("ORIGENES_C")).size(), 1) << "the later steps ran";
}

// A level of blanks counts as missing, so pressing OK brings the message and the dialog a second
// time. What was typed before is kept: the second action repairs only the level of the second row.
// The forced exit and its warning are hidden in the first dialog, shown in the second, and hidden
// again once the user moves in the grid.
TEST_F(CursosTest, AMissingLevelAsksAgainWithTheForcedExitShown)
{
    acciones = {[](TControlCursos &d) {
                    EXPECT_FALSE(d.findChild<QPushButton *>(QStringLiteral("BitBtn2"))->isVisible());
                    escribirCelda(d, 0, "NIVEL", "ESO");
                    escribirCelda(d, 0, "CURSO", "1");
                    escribirCelda(d, 1, "NIVEL", "   ");
                    escribirCelda(d, 1, "CURSO", "2");
                    pulsar(d, "BitBtn1");
                },
                [](TControlCursos &d) {
                    auto *forzar = d.findChild<QPushButton *>(QStringLiteral("BitBtn2"));
                    auto *aviso = d.findChild<QLabel *>(QStringLiteral("LabelAtencion"));
                    EXPECT_TRUE(forzar->isVisible() && aviso->isVisible());
                    EXPECT_EQ(forzar->text(), QStringLiteral("Forzar Salida Sin Terminar Proceso "));
                    auto *grid = d.findChild<QTableView *>(QStringLiteral("CursosTDBGrid"));
                    // Two moves, because setting the cell that is already current signals nothing;
                    // whatever cell the dialog starts on, at least one of them is a real change.
                    grid->setCurrentIndex(grid->model()->index(1, 0));
                    grid->setCurrentIndex(grid->model()->index(1, 3));
                    EXPECT_FALSE(forzar->isVisible() || aviso->isVisible());
                    escribirCelda(d, 1, "NIVEL", "ESO");
                    pulsar(d, "BitBtn1");
                }};
    mensajes.answer(IDOK); // "¡Atención! Falta algún Dato"
    correr(documentoCursos());
    EXPECT_EQ(mostrados, 2);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("\u00a1Atenci\u00f3n! Falta alg\u00fan Dato"));
    EXPECT_TRUE(form->result);
    EXPECT_EQ(filas(QStringLiteral("CURSOST2")).size(), 2);
}

// A cancel at the question deletes CURSOST2, and the course dialog then starts with empty levels.
// Closing it without OK writes no new codings, so the file is gone at the end although the intake
// itself finishes.
TEST_F(CursosTest, DecliningTheRecoveryDeletesTheEarlierCodings)
{
    cursos2({{"C1", "ESO", "1"}});
    mensajes.answer(IDCANCEL);
    acciones = {[](TControlCursos &d) {
        EXPECT_EQ(columna(d, "NIVEL"), (QStringList{QString(), QString()}));
        d.close();
    }};
    correr(documentoCursos());
    EXPECT_FALSE(QFileInfo::exists(ztemp() + QStringLiteral("/CURSOST2.DBF")));
}

// The forced exit comes after CURSOST is written with its two rows, but before the time slots and
// the catalogues, so neither of those tables exists. The form closes itself without a closing
// message and leaves the key at 0, as for an intake that was not completed.
TEST_F(CursosTest, TheForcedExitEndsTheIntakeAndClosesTheTool)
{
    form = std::make_unique<TMForm>(QStringList{QStringLiteral("ayuda"), QStringLiteral("0")}, programa.path(),
                                    std::make_unique<TransferenciasRaices>());
    form->show();
    acciones = {[](TControlCursos &d) {
                    escribirCelda(d, 0, "NIVEL", "ESO");
                    pulsar(d, "BitBtn1");
                },
                [](TControlCursos &d) { pulsar(d, "BitBtn2"); }};
    correr(documentoCursos(), false); // its answer goes to "Falta algún Dato"
    EXPECT_EQ(mostrados, 2);
    for (const char *tabla : {"/DIASHORAST.DBF", "/ORIGENES_C.DBF"})
        EXPECT_FALSE(QFileInfo::exists(ztemp() + QLatin1String(tabla))) << tabla;
    EXPECT_EQ(filas(QStringLiteral("CURSOST")).size(), 2);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->EstadoTransformado, 0);
    EXPECT_EQ(IniFile(programa.filePath(QStringLiteral("Zentowin.ini"))).readString("Transformadores", "Transformado", "x"),
              "0");
}

// Accepting the recovery of a table that cannot be used must stop the intake with an error, leave
// the file's bytes alone and run none of the later steps. Each case then goes on to a second
// intake that declines the recovery, which is the way out for the user: the table is deleted and
// the run finishes.
TEST_F(CursosTest, ADamagedCodingsTableEndsTheIntakeAndIsLeftAsItIs)
{
    const QString ruta = ztemp() + QStringLiteral("/CURSOST2.DBF");
    const struct
    {
        const char *name;
        std::function<void()> hacer;
    } cases[] = {
        {"truncated inside its header",
         [&] {
             cursos2({{"C1", "ESO", "1"}});
             QByteArray b = leer(ruta);
             // A dBase header starts with 32 bytes followed by field descriptors of 32 bytes each,
             // so 40 bytes end inside the first descriptor.
             escribir(ruta, b.left(40));
         }},
        {"without NIVEL",
         [&] {
             dbase::Database::get(QStringLiteral("C:\\ZTEMP"))
                 .createTable(QStringLiteral("CURSOST2.DBF"),
                              {{dbase::FieldDef::text("CLAVE", 10), dbase::FieldDef::text("CURSO", 3)}, {}});
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.hacer();
        const QByteArray antes = leer(ruta);
        form = std::make_unique<TMForm>(QStringList{}, programa.path(), std::make_unique<TransferenciasRaices>());
        mensajes.answer(IDOK); // recover: the table cannot be read
        // Meant to stay unused: the dialog should close while it is being shown. It is queued so
        // that the executor does not report an unexpected dialog, and cleared after the run so
        // that TearDown does not miss it.
        acciones = {[](TControlCursos &) { ADD_FAILURE() << "the dialog stayed open"; }};
        correr(documentoCursos(), false);
        acciones.clear();
        EXPECT_EQ(mensajes.shown().back().caption, QStringLiteral("TransZentosSeneca"));
        EXPECT_EQ(mensajes.shown().back().flags & MB_ICONMASK, MB_ICONSTOP);
        EXPECT_EQ(leer(ruta), antes);
        EXPECT_FALSE(QFileInfo::exists(ztemp() + QStringLiteral("/ORIGENES_C.DBF")));
        EXPECT_EQ(form->EstadoTransformado, 0);

        // Declined at the next intake: the damaged table goes.
        mensajes.answer(IDCANCEL);
        acciones = {[](TControlCursos &d) { d.close(); }};
        correr(documentoCursos());
        EXPECT_FALSE(QFileInfo::exists(ruta));
        // The second intake wrote this table, and the next case checks that its own failed run
        // leaves none.
        QFile::remove(ztemp() + QStringLiteral("/ORIGENES_C.DBF"));
    }
}

} // namespace

namespace {

// Step 9 on documents of school-day frames and time slots; the frame dialog
// answered in turn by actions like the course dialog's.
class TramosTest : public EntradaTest
{
protected:
    using Accion = std::function<void(TPlantillas &)>;

    // Any dialog other than the frame dialog is rejected at once, without using up an action or
    // counting in mostrados. For the frame dialog the rules are those of the course dialogs: one
    // action each, none when it closes by itself, and an open one is closed afterwards.
    void SetUp() override
    {
        EntradaTest::SetUp();
        setEjecutorDialogo([this](QDialog &d) {
            auto *plantillas = qobject_cast<TPlantillas *>(&d);
            if (!plantillas) {
                d.reject();
                return int(QDialog::Rejected);
            }
            ++mostrados;
            plantillas->show();
            if (acciones.isEmpty())
                ADD_FAILURE() << "an unexpected frame dialog";
            else if (plantillas->isVisible())
                acciones.takeFirst()(*plantillas);
            if (plantillas->isVisible())
                plantillas->close();
            return d.result();
        });
    }

    void TearDown() override
    {
        EXPECT_TRUE(acciones.isEmpty()) << acciones.size() << " frame dialogs never shown";
        EntradaTest::TearDown();
    }

    // filas are positions in ListBox2, from 0. The selection is cleared first, so that just these
    // frames are chosen whatever the dialog had selected; an empty list presses the button with
    // nothing chosen.
    static void elegir(TPlantillas &d, const QList<int> &filas)
    {
        auto *lista = d.findChild<QListWidget *>(QStringLiteral("ListBox2"));
        lista->clearSelection();
        for (int f : filas)
            lista->item(f)->setSelected(true);
        d.findChild<QPushButton *>(QStringLiteral("BitBtnContinuar"))->click();
    }

    // Frames M (morning, slots from 480) and T (afternoon, from 900), each
    // with two slots, and a third frame X; records in the order given.
    static QByteArray documento(const QList<QList<QByteArray>> &jornadas, const QList<QList<QByteArray>> &tramos)
    {
        return documentoPrueba({{"JORNADAS_ESCOLARES", {}, jornadas}, {"TRAMOS_HORARIOS", {}, tramos}});
    }

    void pasoNueve(const QByteArray &doc, bool termina = true)
    {
        correr(doc, termina, {&Entrada::ImportarTramos});
    }

    // DIA|HORA|MARCO|HORADESDE of the rows of day 1.
    QStringList dia1()
    {
        // Each entry joins MARCOXML, HORA, MARCO and HORADESDE in that order, so "T|1|1|15:00" is
        // the frame with code T, its hour 1, frame number 1, starting at 15:00. One day is enough
        // to compare, as the slots are repeated on the others.
        QStringList filas;
        dbase::Table t(QStringLiteral("C:\\ZTEMP"), QStringLiteral("DIASHORAST"));
        t.open();
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName("DIA").asBytes() == "1")
                filas.append(QString::fromLatin1(t.fieldByName("MARCOXML").asBytes() + '|' + t.fieldByName("HORA").asBytes()
                                                 + '|' + t.fieldByName("MARCO").asBytes() + '|'
                                                 + t.fieldByName("HORADESDE").asBytes()));
        return filas;
    }

    QList<Accion> acciones;
    int mostrados = 0;
};

// Each record is a code, a name and two dates, which the dialog shows as labels for the frame
// picked in the list.
const QList<QList<QByteArray>> TresMarcos{{"M", "Ma\xC3\xB1" "ana", "01/09", "30/06"},
                                          {"T", "Tarde", "02/09", "29/06"},
                                          {"X", "Otro", "", ""}};
// Each record is a code, a name, start and end in minutes of the day, and the frame's code. M and
// T alternate, so the hours have to be counted per frame and not by position. X starts at 400,
// before both others, which would make it frame 0 if frames that were not chosen took part in the
// comparison.
const QList<QList<QByteArray>> TramosMyT{{"m1", "Primera", "480", "535", "M"}, {"t1", "Tarde 1", "900", "955", "T"},
                                         {"m2", "Segunda", "535", "590", "M"}, {"t2", "Tarde 2", "955", "1010", "T"},
                                         {"x1", "Otra", "400", "460", "X"}};

// Six slots on 7 days give 42 rows, and the first field joins day and hour: 11 for the first row,
// 76 for day 7, hour 6. The last slot starts at 480 + 5 * 55 = 755 minutes, 12:35, and ends at 535
// + 275 = 810, 13:30. A single frame is number 0 in every row.
TEST_F(TramosTest, OneFrameIsWrittenForEveryDayWithoutADialog)
{
    QList<QList<QByteArray>> seis;
    for (int i = 0; i < 6; ++i)
        seis.append({"c" + QByteArray::number(i), "H" + QByteArray::number(i), QByteArray::number(480 + 55 * i),
                     QByteArray::number(535 + 55 * i), "M"});
    pasoNueve(documento({{"M", "Ma\xC3\xB1" "ana", "a", "b"}}, seis));
    EXPECT_EQ(mostrados, 0);
    const QStringList filas = this->filas(QStringLiteral("DIASHORAST"));
    ASSERT_EQ(filas.size(), 42);
    EXPECT_EQ(filas.first(), QStringLiteral("11|c0|1||1|H0|08:00|08:55|55|0|M"));
    EXPECT_EQ(filas.last(), QStringLiteral("76|c5|7||6|H5|12:35|13:30|55|0|M"));
    for (const QString &f : filas)
        EXPECT_EQ(f.section(u'|', 9, 9), QStringLiteral("0"));
}

// Hours and minutes are the quotient and remainder by 60, in two digits each: 510 is 08:30, 845 is
// 14:05, and the length is their difference, 335. Minute 0 is a valid start and gives 00:00.
TEST_F(TramosTest, TimesOfDayComeFromMinutes)
{
    pasoNueve(documento({{"M", "x", "a", "b"}}, {{"a", "A", "510", "845", "M"}, {"b", "B", "0", "59", "M"}}));
    const QStringList filas = this->filas(QStringLiteral("DIASHORAST"));
    EXPECT_EQ(filas[0].section(u'|', 6, 8), QStringLiteral("08:30|14:05|335"));
    EXPECT_EQ(filas[1].section(u'|', 6, 8), QStringLiteral("00:00|00:59|59"));
}

// The frame numbers follow the start times of the chosen frames: M from 480 is 0 and T from 900 is
// 1, in both orders of the list. Two frames with two slots on 7 days make 28 rows, so any row of X
// would show in the count.
TEST_F(TramosTest, TheEarlierFrameIsFrameZeroWhateverTheListOrder)
{
    const struct
    {
        const char *name;
        QList<QList<QByteArray>> jornadas;
        QStringList esperado;
    } cases[] = {
        {"morning listed first", TresMarcos,
         {"M|1|0|08:00", "T|1|1|15:00", "M|2|0|08:55", "T|2|1|15:55"}},
        {"afternoon listed first", {TresMarcos[1], TresMarcos[0], TresMarcos[2]},
         {"M|1|0|08:00", "T|1|1|15:00", "M|2|0|08:55", "T|2|1|15:55"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        acciones = {[](TPlantillas &d) { elegir(d, {0, 1}); }};
        pasoNueve(documento(c.jornadas, TramosMyT));
        EXPECT_EQ(dia1(), c.esperado);
        EXPECT_EQ(filas(QStringLiteral("DIASHORAST")).size(), 28) << "the frame not chosen is not written";
    }
}

// Both frames start at 480, so the order of the list decides: the second-named code stands first
// there and gets 0, although its slot comes later in the document. The rows themselves keep the
// order of the slots.
TEST_F(TramosTest, EqualStartsGiveFrameZeroToTheFirstInTheList)
{
    acciones = {[](TPlantillas &d) { elegir(d, {0, 1}); }};
    pasoNueve(documento({{"SEGUNDO_MAS", "b"}, {"PRIMERO_MAS", "a"}},
                        {{"a", "A", "480", "500", "PRIMERO_MA"}, {"b", "B", "480", "500", "SEGUNDO_MA"}}));
    // The 12-character codes are compared on their first 10.
    EXPECT_EQ(dia1(), (QStringList{QStringLiteral("PRIMERO_MA|1|1|08:00"), QStringLiteral("SEGUNDO_MA|1|0|08:00")}));
}

// Three frames and then none are refused, each with its message, and the dialog comes back both
// times. The third answer takes the afternoon alone, which is then frame 0 although it starts
// later than the morning frame left out.
TEST_F(TramosTest, TheDialogRefusesTooManyOrNoFrames)
{
    acciones = {[](TPlantillas &d) {
                    EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("LabelNombre"))->text(), QStringLiteral("Ma\u00f1ana"));
                    auto *lista = d.findChild<QListWidget *>(QStringLiteral("ListBox2"));
                    lista->setCurrentRow(1);
                    // Setting the current row from code does not emit itemClicked, so the click is
                    // signalled by hand for the labels and the hour list to follow.
                    emit lista->itemClicked(lista->item(1));
                    EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("LabelNombre"))->text(), QStringLiteral("Tarde"));
                    EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("LabelPlanFec1"))->text(), QStringLiteral("02/09"));
                    auto *horas = d.findChild<QListWidget *>(QStringLiteral("ListBox1"));
                    ASSERT_EQ(horas->count(), 2);
                    EXPECT_EQ(horas->item(1)->text(), QStringLiteral("Tarde 2"));
                    EXPECT_TRUE(d.findChild<QComboBox *>(QStringLiteral("ComboBoxPlantilla"))->isHidden());
                    elegir(d, {0, 1, 2});
                },
                [](TPlantillas &d) { elegir(d, {}); },
                [](TPlantillas &d) { elegir(d, {1}); }};
    // These two answers meet the two refusals; the one queued by correr is left for the closing
    // message.
    mensajes.answer(IDOK);
    mensajes.answer(IDOK);
    pasoNueve(documento(TresMarcos, TramosMyT));
    EXPECT_EQ(mostrados, 3);
    EXPECT_EQ(mensajes.shown()[0].text,
              QStringLiteral("Demasiados Marcos Horarios seleccionados.\r\nComo m\u00e1ximo puede seleccionar 2 Marcos Horarios"));
    EXPECT_EQ(mensajes.shown()[1].text, QStringLiteral("Debe al menos seleccionar 1 Marco Horario."));
    EXPECT_TRUE(form->result);
    EXPECT_EQ(dia1(), (QStringList{QStringLiteral("T|1|0|15:00"), QStringLiteral("T|2|0|15:55")}));
}

TEST_F(TramosTest, ACodeThatNamesNoFrameShowsDashes)
{
    // The combo box is hidden from the user, so the unknown code is added and its handler called
    // directly. The labels must fall back to dashes, and the run must still finish with the first
    // frame chosen.
    acciones = {[](TPlantillas &d) {
        auto *combo = d.findChild<QComboBox *>(QStringLiteral("ComboBoxPlantilla"));
        combo->addItem(QStringLiteral("NADA"));
        combo->setCurrentText(QStringLiteral("NADA"));
        d.ComboBoxPlantillaChange();
        for (const char *l : {"LabelNombre", "LabelPlanFec1", "LabelPlanFec2"})
            EXPECT_EQ(d.findChild<QLabel *>(QString::fromLatin1(l))->text(), QStringLiteral("-")) << l;
        elegir(d, {0});
    }};
    pasoNueve(documento(TresMarcos, TramosMyT));
}

// Every fault ends the step before DIASHORAST changes: a slot the step could
// not place is refused with its position, never dropped without a word.
TEST_F(TramosTest, DamagedSlotsAndDocuments)
{
    const QString tabla = ztemp() + QStringLiteral("/DIASHORAST.DBF");
    // Faults in the structure are refused with group and record number and the closing line about
    // tables. A time that is no number gives the plain conversion error, without that line. In the
    // case with two frames, the short slot is added behind the five of TramosMyT, hence "registro
    // 6". No case queues an action, so a frame dialog would fail the test.
    const DocumentoRechazado cases[] = {
        {"a slot without value 4, one frame",
         documento({{"M", "x"}}, {{"a", "A", "480", "535"}, {"c", "C", "590", "600", "M"}}),
         QStringLiteral("El registro 1 del grupo TRAMOS_HORARIOS tiene 4 datos y necesita 5.") + NoSeCambiaNada},
        {"a slot without value 4, two frames", documento(TresMarcos, TramosMyT + QList<QList<QByteArray>>{{"s", "S", "1", "2"}}),
         QStringLiteral("El registro 6 del grupo TRAMOS_HORARIOS tiene 4 datos y necesita 5.") + NoSeCambiaNada},
        {"a slot with an empty frame", documento({{"M", "x"}}, {{"c", "C", "590", "600", "M"}, {"b", "B", "535", "590", ""}}),
         QStringLiteral("El registro 2 del grupo TRAMOS_HORARIOS se refiere a \"\", que no est\u00e1 en el grupo "
                        "JORNADAS_ESCOLARES.") + NoSeCambiaNada},
        {"a record too short for a frame", documento({{"M", "x"}}, {{"a", "A"}, {"b", "B", "1", "2", "M"}}),
         QStringLiteral("El registro 1 del grupo TRAMOS_HORARIOS tiene 2 datos y necesita 5.") + NoSeCambiaNada},
        {"no school-day frame", documento({}, {{"a", "A", "480", "535", "M"}}),
         QStringLiteral("El grupo JORNADAS_ESCOLARES del documento no tiene ning\u00fan registro.") + NoSeCambiaNada},
        {"a start that is no number", documento({{"M", "x"}}, {{"a", "A", "8h", "535", "M"}}),
         QStringLiteral("'8h' no es un valor entero v\u00e1lido.")},
        {"an empty start", documento({{"M", "x"}}, {{"a", "A", "", "535", "M"}}),
         QStringLiteral("'' no es un valor entero v\u00e1lido.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier DIASHORAST, to see it kept.
        pasoNueve(documento({{"M", "x", "a", "b"}}, {{"a", "A", "480", "535", "M"}}));
        const QByteArray antes = leer(tabla);
        pasoNueve(c.doc, false);
        EXPECT_EQ(mensajes.shown().back().text, c.mensaje);
        EXPECT_EQ(leer(tabla), antes);
    }
}

// The order of the steps matters: the course step opens a dialog, whose executor deletes the
// chosen file, so the document is gone when the slots step needs it. That must end like an
// unreadable document, with the earlier DIASHORAST and the form's state unchanged.
TEST_F(TramosTest, AChosenFileRemovedMeanwhileEndsTheStep)
{
    pasoNueve(documento({{"M", "x"}}, {{"a", "A", "480", "535", "M"}}));
    const QByteArray antes = leer(ztemp() + QStringLiteral("/DIASHORAST.DBF"));
    // Compared with its own earlier value and not with 0, as the same form has already finished a
    // run.
    const int estado = form->EstadoTransformado;
    // The file goes while an earlier dialog of the run is open.
    setEjecutorDialogo([this](QDialog &d) {
        // This executor replaces the one from SetUp for the rest of the test; TearDown restores
        // the one from before the fixture, so nothing carries over.
        QFile::remove(datos() + QStringLiteral("/raices.xml"));
        d.reject();
        return int(QDialog::Rejected);
    });
    // CURSOS_DEL_CENTRO is present though empty, for the course step that runs first. The frames
    // and slots are good, so nothing but the missing file can end the run.
    escribir(datos() + QStringLiteral("/raices.xml"),
             documentoPrueba({{"CURSOS_DEL_CENTRO", {}, {}}, {"JORNADAS_ESCOLARES", {}, TresMarcos},
                              {"TRAMOS_HORARIOS", {}, TramosMyT}}));
    respuesta = QStringLiteral("C:\\datos\\raices.xml");
    responder();
    mensajes.answer(IDOK);
    form->EjecutarTransferencia(
        [&] { Entrada(*form).ejecutar({&Entrada::ImportarCursos, &Entrada::ImportarTramos}); });
    EXPECT_TRUE(mensajes.shown().back().text.startsWith(QStringLiteral("El archivo XML no es v\u00e1lido.")));
    EXPECT_EQ(leer(ztemp() + QStringLiteral("/DIASHORAST.DBF")), antes);
    EXPECT_EQ(form->EstadoTransformado, estado);
}

} // namespace
