// The outlet: the exchange tables of a finished timetable become the
// administration system's import document beside the chosen export document.
#include "transfertool/Salida.h"

#include "database/Catalogo.h"
#include "platform/Conversion.h"
#include "platform/DialogoArchivo.h"
#include "platform/Mensaje.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"
#include "support/DocumentoPrueba.h"
#include "support/TablaRetenida.h"
#include "support/UsuarioCorriente.h"
#include "transfertool/Entrada.h"
#include "transfertool/TablasIntercambio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace {

using Fila = QList<std::pair<const char *, QByteArray>>;

// The program's own name for the exchange folder. On disk it is the folder that ztemp() returns,
// because drive C: stands for the folder C below ZENTOS_ROOT.
const QString Ztemp = QStringLiteral("C:\\ZTEMP");

// A SOLUC row: teacher, day, period, subject, task, frame, group, room, concert type.
struct Sesion
{
    // The tests fill this by position, so the order of the fields matters. Trailing values left
    // out keep their defaults: day 1, period 1, frame A and empty texts.
    QByteArray prof;
    double dia = 1, hora = 1;
    QByteArray asig, tarea, marco = "A", grupo, aula, concierto;
};

// Gives each test its own pair of temporary folders, a full set of exchange tables and scripted
// answers for messages and file dialogs. A test then replaces just the tables it cares about,
// starts the outlet with correr() or lanzar() and reads the result document back.
class SalidaTest : public testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid() && programa.isValid());
        savedRoot = qgetenv("ZENTOS_ROOT");
        // Has to come before the first table is made, since paths such as C:\ZTEMP are resolved
        // through this variable.
        qputenv("ZENTOS_ROOT", root.path().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(ztemp()) && QDir().mkpath(datos()));
        form = std::make_unique<TMForm>(QStringList(), programa.path(), std::make_unique<TransferenciasRaices>());
        // These tables exist from the start, though empty, so that a run does not stop on a
        // missing one. The catalogue tables ORIGENES_C, CUR_NIV_C and AUTORIZA_C are not made
        // here, and runs succeed without them.
        for (const char *t : {"GRUPOST", "CURSOST", "PROFT", "AULAT", "ASIGNOMT", "ASIGNOMT2", "DIASHORAST", "ASIGT"})
            tabla(QString::fromLatin1(t), {});
        tabla(QStringLiteral("PERIODOS"), {{{"CURSOANNO", "2026"}, {"F_INICIO", "01/09/2026"}, {"F_FIN", "30/06/2027"}}});
        soluc({});
    }

    void TearDown() override
    {
        // The form goes first, while ZENTOS_ROOT still points to the folder its tables live in.
        form.reset();
        qputenv("ZENTOS_ROOT", savedRoot);
        // Whatever the scripted messages and dialogs noted as a problem fails the test here, even
        // when its body passed.
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join(u'\n').toStdString();
        EXPECT_TRUE(dialogos.problems().isEmpty()) << dialogos.problems().join(u'\n').toStdString();
    }

    QString ztemp() const { return root.path() + QStringLiteral("/C/ZTEMP"); }
    QString datos() const { return root.path() + QStringLiteral("/C/datos"); }
    // The result lies beside the export document and is named after it: raices.xml gives
    // ResultadoZentosraices.xml.
    QString resultado() const { return datos() + QStringLiteral("/ResultadoZentosraices.xml"); }

    // Replaces a table made earlier under the same name, so passing no rows empties it. Values are
    // set as raw bytes, which lets a test store characters in the table's own code page. Fields
    // that a row does not name are not set.
    void tabla(const QString &nombre, const QList<Fila> &filas)
    {
        CrearTablaIntercambio(dbase::Database::get(Ztemp), nombre);
        dbase::Table t(Ztemp, nombre);
        t.open();
        for (const Fila &f : filas) {
            t.append();
            for (const auto &[campo, valor] : f)
                t.fieldByName(campo).setBytes(valor);
            t.post();
        }
    }

    // Replaces SOLUC with the given sessions, in the order given. It is kept apart from tabla()
    // because its layout comes from the program's list of working files and its day and period are
    // numbers.
    void soluc(const QList<Sesion> &sesiones)
    {
        // As Zentos' export leaves it: its layout, with its production index.
        dbase::Database::get(Ztemp).createTable(QStringLiteral("SOLUC.DBF"),
                                                ArchivoDeTrabajo(QStringLiteral("soluc.DBF"))->definicion);
        dbase::Table t(Ztemp, QStringLiteral("SOLUC.DBF"));
        t.open();
        for (const Sesion &s : sesiones) {
            t.append();
            t.fieldByName("PROF").setBytes(s.prof);
            t.fieldByName("DIA").setDouble(s.dia);
            // The period may be a fraction, such as 2.5.
            t.fieldByName("HORA").setDouble(s.hora);
            t.fieldByName("ASIG").setBytes(s.asig);
            t.fieldByName("TAREA").setBytes(s.tarea);
            t.fieldByName("MARCO").setBytes(s.marco);
            t.fieldByName("CODGRUPO").setBytes(s.grupo);
            t.fieldByName("AULA").setBytes(s.aula);
            t.fieldByName("CCONCIERTO").setBytes(s.concierto);
            t.post();
        }
    }

    // Returns nothing because ASSERT_TRUE needs a void function. A failure here leaves only this
    // helper, not the test that called it. The file is closed on return, so the outlet finds the
    // whole content.
    void escribir(const QString &ruta, const QByteArray &bytes)
    {
        QFile file(ruta);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // A file that cannot be opened reads as empty, so a missing result shows up as a failed
    // comparison with the expected text.
    QByteArray leer(const QString &ruta)
    {
        QFile file(ruta);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QByteArray exportado(const QByteArray &anno = "2026/2027", const QByteArray &declaracion = "UTF-8")
    {
        return documentoPrueba({{"CURSO", {anno}, {}}}, declaracion);
    }

    // One run of the outlet on the given export document; the messages it
    // shows are answered.
    void correr(const QByteArray &doc = exportado())
    {
        // This is the same file that lanzar() picks as C:\datos\raices.xml.
        escribir(datos() + QStringLiteral("/raices.xml"), doc);
        lanzar();
    }

    // The outlet on the export document already in place.
    void lanzar()
    {
        // The answers are queued before the click because the dialog and the message come up
        // inside it. One IDOK is enough: a run ends with a single message, whether it succeeds or
        // fails.
        dialogos.choose(QStringLiteral("C:\\datos\\raices.xml"));
        mensajes.answer(IDOK);
        // A fixed locale and clock keep the dates in the result independent of the machine,
        // without which the comparison byte for byte could not hold.
        MomentoDocumento momento;
        momento.locale = QLocale(QLocale::Spanish, QLocale::Spain);
        momento.reloj = [] { return QDateTime(QDate(2026, 9, 1), QTime(8, 5, 3), QTimeZone::utc()); };
        // The click goes through the form's wrapper, so that an error raised in the outlet ends as
        // a message and a state of the form, which the tests on damaged input check.
        form->EjecutarTransferencia([&] { Salida(*form, momento).BImportarClick(); });
    }

    // Every activity of the regular (or non-regular) timetable of teacher n,
    // as "NAME=value" joined by blanks; "registros=N" first.
    QStringList actividades(const char *grupo, int n)
    {
        pugi::xml_document doc;
        const QByteArray bytes = leer(resultado());
        // A result that does not parse fails here but does not stop the helper. The lookups below
        // then work on empty nodes, and the list holds just "registros=".
        EXPECT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
        // For the regular timetable of teacher 1 this gives
        // //grupo_datos[@seq='HORARIO_REGULAR_PROFESOR_1'].
        const QByteArray ruta = QByteArray("//grupo_datos[@seq='") + grupo + QByteArray::number(n) + "']";
        const pugi::xml_node docente = doc.select_node(ruta.constData()).node();
        QStringList lista{QStringLiteral("registros=") + QString::fromUtf8(docente.attribute("registros").value())};
        // One entry for each activity, in document order, such as "X_ACTIVIDAD=a N_MINSEN=20". An
        // element without text still appears as "NAME=", so the tests can tell an empty value from
        // an absent element.
        for (pugi::xml_node a : docente.children("grupo_datos")) {
            QStringList valores;
            for (pugi::xml_node d : a.children("dato"))
                valores.append(QString::fromUtf8(d.attribute("nombre_dato").value()) + u'='
                               + QString::fromUtf8(d.text().get()));
            lista.append(valores.join(u' '));
        }
        return lista;
    }

    QTemporaryDir root, programa;
    QByteArray savedRoot;
    ScriptedMessages mensajes;
    ScriptedFileDialogs dialogos;
    // Tests that run several cases put a new form here before each run, so that no state carries
    // over from the case before.
    std::unique_ptr<TMForm> form;
};

// The number of the teacher is appended to these prefixes in actividades().
const char *const Regular = "HORARIO_REGULAR_PROFESOR_";
const char *const NoRegular = "HORARIO_NO_REGULAR_PROFESOR_";

TEST_F(SalidaTest, TheDocumentOfTwoTeachersByteForByte)
{
    tabla(QStringLiteral("PROFT"), {{{"ABREV", "GLA"}, {"X_EMPLEADO", "111"}, {"F_TOMAPOS", "01/09/2020"}},
                                    {{"ABREV", "SIN"}, {"X_EMPLEADO", "  "}, {"F_TOMAPOS", "x"}},
                                    {{"ABREV", "MRO"}, {"X_EMPLEADO", "222"}, {"F_TOMAPOS", ""}}});
    // DIHO joins day and period, so 11 is day 1, period 1. The times agree with the minutes: 9:25
    // is 565 minutes after midnight and 8:30 is 510, which leaves 55.
    tabla(QStringLiteral("DIASHORAST"),
          {{{"DIHO", "11"}, {"MARCO", "A"}, {"DIA", "1"}, {"CODDIHO", "T1"}, {"HORADESDE", "8:30"},
            {"HORAHASTA", "9:25"}, {"MINUTOS", "55"}}});
    tabla(QStringLiteral("GRUPOST"), {{{"ABREV", "1A"}, {"CLAVE", "U1"}, {"CLAVECURSO", "C1"}}});
    tabla(QStringLiteral("ASIGT"), {{{"CASIG", "MAT"}, {"CGRUP", "1A"}, {"CLAVE", "M1"}, {"CLAVECURSO", ""}}});
    // The first session belongs to the regular timetable. The second goes to the non-regular one,
    // because its subject begins with #. The third has day 0 and so no place, and the fourth
    // belongs to the teacher without an employee code.
    soluc({{"GLA", 1, 1, "MAT", "T5", "A", "1A", "A12"},
           {"GLA", 1, 1, "#GUA", "#G7"},
           {"GLA", 0, 1, "MAT", "T5", "A", "1A"},
           {"SIN", 1, 1, "MAT", "T5", "A", "1A"}});
    correr();
    // Checked before the bytes, so that a run that failed is reported by its own message and not
    // by a long difference between two documents.
    ASSERT_EQ(mensajes.shown().back().text, QStringLiteral("Proceso finalizado"));
    EXPECT_EQ(form->EstadoTransformado, 1);
    // The reference was checked by eye once: Spanish short date and long time
    // of the fixed clock, the blank employee and the unplaced session left out.
    EXPECT_EQ(leer(resultado()), leer(QStringLiteral(REFERENCIAS "/ResultadoZentos-dos-profesores.xml")));
}

TEST_F(SalidaTest, NoTeacherWithAnEmployeeCodeGivesTheHeadAndEmptyGroups)
{
    // The teacher exists and has a session, but the empty employee code keeps both out of the
    // result.
    tabla(QStringLiteral("PROFT"), {{{"ABREV", "GLA"}, {"X_EMPLEADO", ""}}});
    soluc({{"GLA", 1, 1, "MAT"}});
    correr(exportado("201"));
    const QByteArray salida = leer(resultado());
    EXPECT_TRUE(salida.contains("<dato nombre_dato=\"C_ANNO\">201</dato>")) << salida.constData();
    EXPECT_TRUE(salida.contains("<grupo_datos seq=\"HORARIOS_NO_REGULARES\" registros=\"0\"/>"));
    EXPECT_TRUE(salida.contains("<grupo_datos seq=\"HORARIOS_REGULARES\" registros=\"0\"/>"));
}

TEST_F(SalidaTest, SlotsAreFoundByDayRoundedPeriodAndFrame)
{
    tabla(QStringLiteral("PROFT"), {{{"ABREV", "GLA"}, {"X_EMPLEADO", "1"}}});
    // The row for frame B stands before those for frame A, so a search by DIHO alone would find
    // the wrong slot. The last row repeats the key 14 and A with other minutes to show that the
    // first match counts.
    tabla(QStringLiteral("DIASHORAST"), {{{"DIHO", "12"}, {"MARCO", "A"}, {"MINUTOS", "20"}},
                                         {{"DIHO", "14"}, {"MARCO", "B"}, {"MINUTOS", "40"}},
                                         {{"DIHO", "14"}, {"MARCO", "A"}, {"MINUTOS", "41"}},
                                         {{"DIHO", "14"}, {"MARCO", "A"}, {"MINUTOS", "99"}}});
    // Halves round to the even number. Period 2.5 becomes 2 and finds slot 12 with 20 minutes; 3.5
    // becomes 4 and finds slot 14, with 41 minutes in frame A and 40 in B. Day 2, period 2 looks
    // for slot 22, which has no row, and gives 0. The session on day 0 is left out, so four of the
    // five remain.
    soluc({{"GLA", 1, 2.5, "#G", "a"},
           {"GLA", 1, 3.5, "#G", "b"},
           {"GLA", 1, 3.5, "#G", "c", "B"},
           {"GLA", 2, 2, "#G", "d"},
           {"GLA", 0, 2, "#G", "e"}});
    correr();
    EXPECT_EQ(actividades(NoRegular, 1),
              QStringList({"registros=4", "X_ACTIVIDAD=a N_MINSEN=20", "X_ACTIVIDAD=b N_MINSEN=41",
                           "X_ACTIVIDAD=c N_MINSEN=40", "X_ACTIVIDAD=d N_MINSEN=0"}));
    EXPECT_EQ(actividades(Regular, 1), QStringList({"registros=0"}));
}

TEST_F(SalidaTest, TaskFlagsDropOrEmptyTheirActivities)
{
    struct Caso
    {
        const char *nombre;
        QByteArray flags, asig, grupo, tarea;
        QString esperado; // X_UNIDAD X_MATERIAOMG X_ACTIVIDAD, or "dropped"
    };
    // The first flag concerns the unit, the second the subject code. S drops the activity when its
    // code is not found. N in first place still writes a unit that is found, as in "U1|M1|T1",
    // while N in second place leaves the subject code empty even though M1 exists. A task without
    // a row, such as T9, is written without these checks. A blank task takes the one in the
    // subject's row, or 1 if there is none.
    const QList<Caso> casos{
        {"SN without group row", "SN", "MAT", "9Z", "T1", "dropped"},
        {"SN with both codes", "SN", "MAT", "1A", "T1", "U1||T1"},
        {"NN keeps an empty unit", "NN", "MAT", "9Z", "T1", "||T1"},
        {"NS without subject code", "NS", "OTRA", "1A", "T1", "dropped"},
        {"NS with subject code", "NS", "MAT", "1A", "T1", "U1|M1|T1"},
        {"task without row", "SS", "MAT", "9Z", "T9", "||T9"},
        {"blank task takes the subject's", "NN", "LEN", "1A", "", "U1||TL"},
        {"blank task, no subject row", "NN", "OTRA", "1A", " ", "U1||1"},
        {"subject from the second table", "SS", "ING", "1A", "T1", "U1|IN|T1"},
    };
    tabla(QStringLiteral("PROFT"), {{{"ABREV", "GLA"}, {"X_EMPLEADO", "1"}}});
    tabla(QStringLiteral("GRUPOST"), {{{"ABREV", "1A"}, {"CLAVE", "U1"}, {"CLAVECURSO", "C1"}}});
    tabla(QStringLiteral("ASIGT"), {{{"CASIG", "MAT"}, {"CGRUP", "1A"}, {"CLAVE", "M1"}, {"CLAVECURSO", "C1"}}});
    // ING has no row in ASIGT. Its code IN is found here because OFERTAMATRI equals C1, the
    // CLAVECURSO of group 1A.
    tabla(QStringLiteral("ASIGNOMT2"), {{{"COD", "ING"}, {"OFERTAMATRI", "C1"}, {"MATERIA", "IN"}}});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Rewritten for each case because the flags under test are stored in the row of task T1.
        // T8, the task of the neighbouring sessions, has no row, so no flag can drop them.
        tabla(QStringLiteral("ASIGNOMT"), {{{"COD", "X"}, {"CODTAREA", "T1"}, {"R_UNI_MAT", c.flags}},
                                           {{"COD", "LEN"}, {"CODTAREA", "TL"}, {"R_UNI_MAT", "NN"}}});
        // The case's session between two that are always written: numbers run on without a gap.
        soluc({{"GLA", 1, 1, "MAT", "T8", "A", "1A"}, {"GLA", 1, 1, c.asig, c.tarea, "A", c.grupo},
               {"GLA", 1, 1, "MAT", "T8", "A", "1A"}});
        form = std::make_unique<TMForm>(QStringList(), programa.path(), std::make_unique<TransferenciasRaices>());
        correr();
        const QStringList lista = actividades(Regular, 1);
        QStringList valores;
        // Skips the leading "registros=" entry and reduces each activity to unit, subject code and
        // task. Splitting at blanks works because no value in these cases contains one.
        for (const QString &a : lista.mid(1)) {
            QString u, m, x;
            for (const QString &par : a.split(u' ')) {
                if (par.startsWith(QStringLiteral("X_UNIDAD=")))
                    u = par.mid(9);
                if (par.startsWith(QStringLiteral("X_MATERIAOMG=")))
                    m = par.mid(13);
                if (par.startsWith(QStringLiteral("X_ACTIVIDAD=")))
                    x = par.mid(12);
            }
            valores.append(u + u'|' + m + u'|' + x);
        }
        // Comparing the list with its own second and third entries checks its length: exactly the
        // two neighbours may be left. In the other cases the session under test is the middle one,
        // at index 1.
        if (c.esperado == QStringLiteral("dropped"))
            EXPECT_EQ(lista, QStringList({"registros=2", lista.value(1), lista.value(2)}));
        else
            EXPECT_EQ(valores.value(1), c.esperado);
        // The declared count must agree with the number of activities actually written.
        EXPECT_EQ(lista.first(), QStringLiteral("registros=") + QString::number(lista.size() - 1));
    }
}

TEST_F(SalidaTest, AuthorisationsNeedTheCataloguesAndAFullMatch)
{
    struct Caso
    {
        const char *nombre;
        QByteArray concierto, oferta;
        bool conCatalogos;
        QString autorizacion; // empty: no element
    };
    const QList<Caso> casos{
        {"match", "CONC", "7", true, "55"},
        {"no catalogue rows", "CONC", "7", false, ""},
        {"blank concert type", " ", "7", true, ""},
        {"offer without level", "CONC", "8", true, ""},
        {"unknown concert type", "OTRO", "7", true, ""},
    };
    tabla(QStringLiteral("PROFT"), {{{"ABREV", "GLA"}, {"X_EMPLEADO", "1"}}});
    tabla(QStringLiteral("CUR_NIV_C"), {{{"X_OFERTAMATRIG", "7"}, {"X_NIVCONPAGLEG", "3"}}});
    // Three keys must agree. Concert type CONC leads to category 2 through ORIGENES_C, offer 7
    // leads to level 3 through CUR_NIV_C, and the task is 4. The first row agrees in task and
    // category but has level 9, so 54 would show that the level was ignored; the second row gives
    // 55.
    tabla(QStringLiteral("AUTORIZA_C"),
          {{{"X_ACTIVIDAD", "4"}, {"X_CATORIHOR", "2"}, {"X_NIVCONPAGLEG", "9"}, {"X_ORIHORACTETP", "54"}},
           {{"X_ACTIVIDAD", "4"}, {"X_CATORIHOR", "2"}, {"X_NIVCONPAGLEG", "3"}, {"X_ORIHORACTETP", "55"}}});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.conCatalogos)
            tabla(QStringLiteral("ORIGENES_C"), {{{"C_ORIHOR", "CONC"}, {"X_CATORIHOR", "2"}}});
        else
            tabla(QStringLiteral("ORIGENES_C"), {});
        // The offer under test reaches the outlet as the CLAVECURSO of the session's group. Offer
        // 8 has no row in CUR_NIV_C, so the search ends without a level.
        tabla(QStringLiteral("GRUPOST"), {{{"ABREV", "1A"}, {"CLAVE", "U1"}, {"CLAVECURSO", c.oferta}}});
        soluc({{"GLA", 1, 1, "MAT", "4", "A", "1A", "", c.concierto}});
        form = std::make_unique<TMForm>(QStringList(), programa.path(), std::make_unique<TransferenciasRaices>());
        correr();
        // The authorisation is the last element of an activity. When nothing matches, the text
        // must end with X_ACTIVIDAD=4, which proves that the element is absent and not merely
        // empty.
        const QString actividad = actividades(Regular, 1).value(1);
        EXPECT_TRUE(actividad.endsWith(c.autorizacion.isEmpty() ? QStringLiteral("X_ACTIVIDAD=4")
                                                                : QStringLiteral("X_ORIHORACTETP=") + c.autorizacion))
            << actividad.toStdString();
    }
}

TEST(MinutosDeHoraTest, TimesBecomeMinutesAfterMidnight)
{
    // 8:30 is 8 * 60 + 30 = 510 and 14:05 is 14 * 60 + 5 = 845. A leading zero makes no
    // difference, and an empty time counts as 0 instead of being an error.
    const QList<std::pair<QByteArray, int>> casos{{"8:30", 510}, {"08:30", 510}, {"14:05", 845}, {"", 0}};
    for (const auto &[texto, minutos] : casos)
        EXPECT_EQ(MinutosDeHora(texto), minutos) << texto.constData();
    EXPECT_THROW(MinutosDeHora("8h"), ConversionError);
}

TEST_F(SalidaTest, TheOutputIsWrittenInTheDeclaredEncoding)
{
    struct Caso
    {
        QByteArray declaracion;
        QByteArray gomez, euro; // the bytes expected in the output
        QByteArray cabeza;
    };
    // The euro sign tells the encodings apart. ISO-8859-1 has no such character and gets a
    // question mark, windows-1252 keeps the single byte 80, and UTF-8 needs three bytes.
    const QList<Caso> casos{
        {"ISO-8859-1", "G\xF3mez", "?", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"},
        {"windows-1252", "G\xF3mez", "\x80", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"},
        {"UTF-8", "G\xC3\xB3mez", "\xE2\x82\xAC", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
    };
    // The table holds windows-1252 bytes: F3 is the accented o and 80 the euro sign. The outlet
    // therefore has to convert them and cannot copy them through.
    tabla(QStringLiteral("PROFT"), {{{"ABREV", "GLA"}, {"X_EMPLEADO", "G\xF3mez"}, {"F_TOMAPOS", "\x80"}}});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.declaracion.constData());
        form = std::make_unique<TMForm>(QStringList(), programa.path(), std::make_unique<TransferenciasRaices>());
        correr(exportado("2026/2027", c.declaracion));
        const QByteArray salida = leer(resultado());
        EXPECT_TRUE(salida.startsWith(c.cabeza)) << salida.left(60).constData();
        EXPECT_TRUE(salida.contains(">" + c.gomez + "</dato><dato nombre_dato=\"F_TOMAPOS\">" + c.euro + "</dato>"));
    }

    form = std::make_unique<TMForm>(QStringList(), programa.path(), std::make_unique<TransferenciasRaices>());
    const QString utf16 = QString::fromUtf8(exportado("2026/2027", "UTF-16"));
    // Writes the byte order mark FF FE and then the text as 16-bit units, two bytes each, in the
    // byte order of a little-endian machine.
    correr(QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2));
    const QByteArray salida = leer(resultado());
    // Must hold before the next step, which skips the two bytes of the mark and reads the rest as
    // 16-bit units.
    ASSERT_TRUE(salida.startsWith(QByteArray("\xFF\xFE<\0?\0x\0", 8)));
    const QString texto = QString::fromUtf16(reinterpret_cast<const char16_t *>(salida.constData() + 2),
                                             (salida.size() - 2) / 2);
    EXPECT_TRUE(texto.contains(QStringLiteral(">G\u00f3mez</dato>")));

    form = std::make_unique<TMForm>(QStringList(), programa.path(), std::make_unique<TransferenciasRaices>());
    // An export document without an XML declaration gives a result without one: the output starts
    // directly with the root element.
    correr("<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"C\">2026/2027</grupo_datos></BLOQUE_DATOS></SERVICIO>");
    EXPECT_TRUE(leer(resultado()).startsWith("<SERVICIO modulo="));
}

TEST_F(SalidaTest, DamagedInputsEndTheRunWithNothingWritten)
{
    struct Caso
    {
        const char *nombre;
        QByteArray documento;
        // Damages the tables of the fixture just before the run; null where the document itself is
        // the damaged input.
        std::function<void(SalidaTest &)> preparar;
        QString mensaje; // a part of the message shown
    };
    const QString xmlNoValido = QStringLiteral("El archivo XML no es v\u00e1lido.");
    const QList<Caso> casos{
        {"malformed", "<SERVICIO><BLOQUE_DATOS>", nullptr, xmlNoValido},
        {"root-less", "<?xml version=\"1.0\"?>", nullptr, xmlNoValido},
        {"empty data block", "<SERVICIO><BLOQUE_DATOS/></SERVICIO>", nullptr, xmlNoValido},
        {"ISO-8859-15", exportado("2026", "iso-8859-15"), nullptr, xmlNoValido + QStringLiteral("\nCodificaci\u00f3n desconocida \"iso-8859-15\"")},
        {"PERIODOS missing", exportado(),
         [](SalidaTest &t) { QFile::remove(t.ztemp() + QStringLiteral("/PERIODOS.DBF")); },
         QStringLiteral("ATENCI\u00d3N - PERIODOS.DBF No encontrado - Importe de nuevo XML de S\u00c9NECA.")},
        {"AULAT missing", exportado(), [](SalidaTest &t) { QFile::remove(t.ztemp() + QStringLiteral("/AULAT.DBF")); },
         QStringLiteral("AULAT")},
        {"SOLUC truncated in its header", exportado(),
         [](SalidaTest &t) { QFile(t.ztemp() + QStringLiteral("/SOLUC.DBF")).resize(20); }, QStringLiteral("SOLUC")},
        {"PERIODOS truncated in its header", exportado(),
         [](SalidaTest &t) { QFile(t.ztemp() + QStringLiteral("/PERIODOS.DBF")).resize(20); },
         QStringLiteral("PERIODOS")},
        {"MINUTOS x", exportado(),
         [](SalidaTest &t) {
             // Replaces the empty slot table. The slot is 11 in frame A, the one both sessions of
             // this test fall into, so the bad value is certain to be looked up.
             t.tabla(QStringLiteral("DIASHORAST"), {{{"DIHO", "11"}, {"MARCO", "A"}, {"MINUTOS", "x"}}});
         },
         QStringLiteral("'x'")},
        {"HORADESDE 8h", exportado(),
         [](SalidaTest &t) {
             t.tabla(QStringLiteral("DIASHORAST"), {{{"DIHO", "11"}, {"MARCO", "A"}, {"MINUTOS", "5"}, {"HORADESDE", "8h"}}});
         },
         QStringLiteral("'8h'")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The tables are built anew in each pass because the case before may have removed one, cut
        // it short or filled it with bad values.
        tabla(QStringLiteral("PROFT"), {{{"ABREV", "GLA"}, {"X_EMPLEADO", "1"}}});
        tabla(QStringLiteral("PERIODOS"), {});
        tabla(QStringLiteral("AULAT"), {});
        tabla(QStringLiteral("DIASHORAST"), {});
        soluc({{"GLA", 1, 1, "MAT"}, {"GLA", 1, 1, "#G"}});
        // A known content in the place of the result. Finding it unchanged after the run proves
        // that the outlet did not touch the file.
        escribir(resultado(), "earlier");
        if (c.preparar)
            c.preparar(*this);
        form = std::make_unique<TMForm>(QStringList(), programa.path(), std::make_unique<TransferenciasRaices>());
        // Messages pile up over the cases, so the count before the run is needed to see that this
        // one showed exactly one more.
        const std::size_t antes = mensajes.shown().size();
        correr(c.documento);
        ASSERT_EQ(mensajes.shown().size(), antes + 1);
        EXPECT_TRUE(mensajes.shown().back().text.contains(c.mensaje)) << mensajes.shown().back().text.toStdString();
        EXPECT_EQ(leer(resultado()), QByteArray("earlier"));
        // The state is 0 after a failed run, 1 after a finished one and -1 when no file was
        // chosen.
        EXPECT_EQ(form->EstadoTransformado, 0);
        // From here on the checks concern what a failed run must undo: the form accepts input
        // again, the tables are closed and no wait cursor is left.
        EXPECT_TRUE(form->isEnabled());
        EXPECT_FALSE(form->wwTableSoluc.isActive());
        EXPECT_FALSE(form->wwTableProfesor.isActive());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(SalidaTest, ATableAnotherProgramHoldsEndsTheRunWithNothingWritten)
{
    // Even a shared hold ends the run, so the outlet needs SOLUC to itself.
    for (const char *modo : {"shared", "exclusive"}) {
        SCOPED_TRACE(modo);
        tabla(QStringLiteral("PROFT"), {{{"ABREV", "GLA"}, {"X_EMPLEADO", "1"}}});
        tabla(QStringLiteral("PERIODOS"), {});
        tabla(QStringLiteral("AULAT"), {});
        tabla(QStringLiteral("DIASHORAST"), {});
        soluc({{"GLA", 1, 1, "MAT"}});
        escribir(resultado(), "earlier");
        // Taken after SOLUC is filled and held during the run. It goes out of scope at the end of
        // the pass, before the next one builds the table again.
        TablaRetenida otro(ztemp(), QStringLiteral("SOLUC.DBF"), modo);
        ASSERT_TRUE(otro.retenida()) << otro.error();

        form = std::make_unique<TMForm>(QStringList(), programa.path(), std::make_unique<TransferenciasRaices>());
        const std::size_t antes = mensajes.shown().size();
        correr(exportado());
        ASSERT_EQ(mensajes.shown().size(), antes + 1);
        EXPECT_TRUE(mensajes.shown().back().text.contains(QStringLiteral("SOLUC")))
            << mensajes.shown().back().text.toStdString();
        EXPECT_EQ(leer(resultado()), QByteArray("earlier"));
        EXPECT_EQ(form->EstadoTransformado, 0);
    }
}

// A folder the user may read but not write to: the save fails with the
// system's reason naming the result, and the earlier result stays whole.
TEST_F(SalidaTest, AFolderThatCannotBeWrittenKeepsTheEarlierResult)
{
    tabla(QStringLiteral("PROFT"), {{{"ABREV", "GLA"}, {"X_EMPLEADO", "1"}}});
    soluc({{"GLA", 1, 1, "MAT"}});
    escribir(resultado(), "earlier");
    // Written while the folder still allows it. That is why this test calls lanzar() and not
    // correr(), which would write the document itself.
    escribir(datos() + QStringLiteral("/raices.xml"), exportado());
    using P = QFileDevice::Permission;
    // The execute bits stay set because without them the files in a folder cannot be reached, and
    // the run would already fail on reading the export document.
    const QFileDevice::Permissions soloLectura =
        P::ReadOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup | P::ReadOther | P::ExeOther;
    // Everything else stays within reach of the ordinary user.
    for (const QString &carpeta : {root.path(), programa.path()})
        ASSERT_TRUE(QFile::setPermissions(carpeta, soloLectura | P::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(datos(), soloLectura));
    const std::size_t antes = mensajes.shown().size();
    {
        // Permission bits do not stop an administrator, so the run takes place as an ordinary
        // user. The block limits this to the run itself.
        const ComoUsuarioCorriente usuario;
        lanzar();
    }
    // Comes before the assertions, which may leave the test early, so that the temporary folder
    // can be removed in any case.
    QFile::setPermissions(datos(), soloLectura | P::WriteOwner);
    ASSERT_EQ(mensajes.shown().size(), antes + 1);
    EXPECT_TRUE(mensajes.shown().back().text.contains(QStringLiteral("ResultadoZentosraices.xml")))
        << mensajes.shown().back().text.toStdString();
    EXPECT_EQ(leer(resultado()), QByteArray("earlier"));
    // Besides the export document and the earlier result nothing may remain, so a failed save must
    // not leave a partial file behind. Sorting puts the capital R before the small r.
    QStringList archivos = QDir(datos()).entryList(QDir::Files);
    archivos.sort();
    EXPECT_EQ(archivos, (QStringList{QStringLiteral("ResultadoZentosraices.xml"), QStringLiteral("raices.xml")}));
    EXPECT_EQ(form->EstadoTransformado, 0);
    EXPECT_FALSE(form->wwTableSoluc.isActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SalidaTest, EmptyPeriodsGiveEmptyDatesAndTheOutputIsOverwritten)
{
    // Replaces the row with the school year from SetUp(). The run must still finish, with both
    // dates written as empty elements.
    tabla(QStringLiteral("PERIODOS"), {});
    tabla(QStringLiteral("PROFT"), {{{"ABREV", "GLA"}, {"X_EMPLEADO", "1"}}});
    soluc({{"GLA", 1, 1, "MAT"}});
    escribir(resultado(), "earlier");
    correr();
    EXPECT_TRUE(actividades(Regular, 1).value(1).contains(QStringLiteral("F_INICIO= F_FIN= ")));
}

TEST_F(SalidaTest, CancelOnTheFirstRunFindsNoFile)
{
    form->NumParametros = 2;
    dialogos.cancel();
    mensajes.answer(IDOK);
    // Uses the outlet's default locale and clock, which do not matter here because no document is
    // written.
    form->EjecutarTransferencia([&] { Salida(*form).BImportarClick(); });
    ASSERT_FALSE(mensajes.shown().empty());
    EXPECT_EQ(mensajes.shown().back().text, QStringLiteral("No existe archivo"));
    EXPECT_EQ(form->EstadoTransformado, -1);
}

} // namespace
