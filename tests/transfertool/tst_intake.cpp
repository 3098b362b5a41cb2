// Steps 3 to 8 of the intake: subjects, activities, teachers, rooms, groups
// and class lines, and the whole intake of a small document.
#include "transfertool/Entrada.h"

#include "platform/DialogoArchivo.h"
#include "platform/IniFile.h"
#include "platform/Mensaje.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"
#include "support/DocumentoPrueba.h"
#include "support/TablaRetenida.h"
#include "platform/EjecutorDialogo.h"
#include "transfertool/TablasIntercambio.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Fila = QList<std::pair<const char *, QByteArray>>;

// A MATERIAS record with its values named as the administration system
// names them: offer, then name and code in the order asked.
struct Materia
{
    QByteArray oferta, nombre, codigo;
    // Puts the code before the name in the record, to show that values are found by their names
    // and not by their places.
    bool codigoPrimero = false;
};

// The values go in as they are, without escaping. They must be in the document's encoding, UTF-8,
// and hold no markup characters.
QByteArray registroMateria(const Materia &m)
{
    const QByteArray nombre = "<dato nombre_dato=\"D_MATERIAC\">" + m.nombre + "</dato>";
    const QByteArray codigo = "<dato nombre_dato=\"X_MATERIAOMG\">" + m.codigo + "</dato>";
    return "<grupo_datos><dato nombre_dato=\"X_OFERTAMATRIG\">" + m.oferta + "</dato>"
         + (m.codigoPrimero ? codigo + nombre : nombre + codigo) + "</grupo_datos>";
}

// The document of the groups given, with a MATERIAS group of records written
// as they come (see registroMateria).
QByteArray documento(const QList<GrupoPrueba> &grupos, const QList<QByteArray> &materias = {})
{
    QByteArray xml = documentoPrueba(grupos);
    QByteArray grupo = "<grupo_datos seq=\"MATERIAS\">";
    for (const QByteArray &r : materias)
        grupo += r;
    // Relies on documentoPrueba having written a closing BLOQUE_DATOS tag. The new group goes in
    // just before the first one, and is there even when it has no records.
    xml.insert(xml.indexOf("</BLOQUE_DATOS>"), grupo + "</grupo_datos>\n");
    return xml;
}

// Keeps the order of the list, which matters because a subject's code depends on the codes given
// before it.
QList<QByteArray> materias(const QList<Materia> &lista)
{
    QList<QByteArray> registros;
    for (const Materia &m : lista)
        registros.append(registroMateria(m));
    return registros;
}

// Runs the intake inside the test process. The exchange folder and the documents lie under root,
// where the C: paths lead through ZENTOS_ROOT, while programa plays the folder of the program with
// its catalogue and ini file. File dialogs, messages and modal dialogs are answered by scripts, so
// no run waits for a user.
class IntakeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid() && programa.isValid());
        savedRoot = qgetenv("ZENTOS_ROOT");
        qputenv("ZENTOS_ROOT", root.path().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(ztemp()) && QDir().mkpath(datos()));
        // With an empty catalogue the codes come from the subject names, unless a test fills it.
        catalogo({});
        nuevaVentana();
        // Stands in for the modal loop: a dialog that would be shown is rejected at once. A test
        // that needs a dialog's work done sets its own executor, and TearDown puts the earlier one
        // back in either case.
        ejecutorAnterior = setEjecutorDialogo([](QDialog &d) {
            d.reject();
            return int(QDialog::Rejected);
        });
    }

    void TearDown() override
    {
        // The window goes while ZENTOS_ROOT still names the temporary folder, so whatever its
        // destructor touches stays inside it.
        setEjecutorDialogo(ejecutorAnterior);
        form.reset();
        qputenv("ZENTOS_ROOT", savedRoot);
        // What the scripts noted as problems fails the test here, even when its own checks passed.
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join(u'\n').toStdString();
        EXPECT_TRUE(dialogos.problems().isEmpty()) << dialogos.problems().join(u'\n').toStdString();
    }

    // Replaces the window with a fresh one. The new window is built before the old one is
    // destroyed, so for a moment both exist.
    void nuevaVentana(const QStringList &argumentos = {})
    {
        form = std::make_unique<TMForm>(argumentos, programa.path(), std::make_unique<TransferenciasRaices>());
    }

    QString ztemp() const { return root.path() + QStringLiteral("/C/ZTEMP"); }
    QString datos() const { return root.path() + QStringLiteral("/C/datos"); }

    // The subject catalogue beside the program: NOMBRE, COD, CODLARGO.
    void catalogo(const QList<QList<QByteArray>> &filas)
    {
        const QString ruta = programa.filePath(QStringLiteral("RAICESMATERIAS.DBF"));
        // Each call starts from no file, so rows of an earlier catalogue cannot remain.
        QFile::remove(ruta);
        dbase::Database db(QStringLiteral("CatalogoPrueba"), programa.path());
        // NOTA is a column beyond the three that the build creates. The intake has to work with a
        // catalogue that carries more fields than it needs.
        db.createTable(QStringLiteral("RAICESMATERIAS.DBF"),
                       {{dbase::FieldDef::text("NOMBRE", 80), dbase::FieldDef::text("COD", 10),
                         dbase::FieldDef::text("CODLARGO", 10), dbase::FieldDef::text("NOTA", 20)},
                        {}});
        dbase::Table t(QStringLiteral("CatalogoPrueba"), QStringLiteral("RAICESMATERIAS.DBF"));
        t.open();
        // Each row must hold three values, as the indexes are not checked. They are written as the
        // table's own bytes, in Latin-1, unlike the UTF-8 of the documents.
        for (const auto &f : filas) {
            t.append();
            t.fieldByName("NOMBRE").setBytes(f[0]);
            t.fieldByName("COD").setBytes(f[1]);
            t.fieldByName("CODLARGO").setBytes(f[2]);
            t.post();
        }
    }

    // An exchange table made anew with the rows given.
    void tabla(const QString &nombre, const QList<Fila> &filas)
    {
        // The columns come from the tool's own definition of the table. A row sets just the fields
        // it names, so tests list only what the step under test reads.
        CrearTablaIntercambio(dbase::Database::get(QStringLiteral("C:\\ZTEMP")), nombre);
        dbase::Table t(QStringLiteral("C:\\ZTEMP"), nombre);
        t.open();
        for (const Fila &f : filas) {
            t.append();
            for (const auto &[campo, valor] : f)
                t.fieldByName(campo).setBytes(valor);
            t.post();
        }
    }

    // The file is closed when the helper returns, before the intake opens it. Truncating keeps the
    // tail of a longer earlier document out of a shorter one.
    void escribir(const QString &ruta, const QByteArray &bytes)
    {
        QFile file(ruta);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // One run of the intake, the whole of it or the steps given; the final
    // message answered.
    void correr(const QByteArray &doc, const QList<Entrada::Paso> &pasos = {}, bool termina = true)
    {
        // The intake runs to its end inside the click or the call below, so the chosen file and
        // the answer to the message must be queued beforehand.
        escribir(datos() + QStringLiteral("/raices.xml"), doc);
        dialogos.choose(QStringLiteral("C:\\datos\\raices.xml"));
        mensajes.answer(IDOK);
        // No steps means the whole intake, started by its button as a user would. Given steps run
        // through the same EjecutarTransferencia, but the tables they read must already be there.
        // Pass false for termina when the run should end with an error, and check the message in
        // the test.
        if (pasos.isEmpty())
            form->findChild<QPushButton *>(QStringLiteral("BExportar"))->click();
        else
            form->EjecutarTransferencia([&] { Entrada(*form).ejecutar(pasos); });
        if (termina) {
            ASSERT_FALSE(mensajes.shown().empty());
            EXPECT_EQ(mensajes.shown().back().text, QStringLiteral("Proceso finalizado"));
        }
    }

    // The named fields of every row, joined by '|', as Latin-1 for reading.
    QStringList filas(const QString &nombre, const QList<const char *> &campos)
    {
        // Opens the table afresh, so it reads what the intake left on disk and not what the window
        // holds.
        dbase::Table t(QStringLiteral("C:\\ZTEMP"), nombre);
        t.open();
        QStringList filas;
        for (t.first(); !t.eof(); t.next()) {
            QStringList valores;
            for (const char *c : campos)
                valores.append(QString::fromLatin1(t.fieldByName(c).asBytes()));
            // Latin-1 turns each byte into the character of the same number, so accented letters
            // are compared exactly.
            filas.append(valores.join(u'|'));
        }
        return filas;
    }

    QTemporaryDir root, programa;
    QByteArray savedRoot;
    ScriptedMessages mensajes;
    ScriptedFileDialogs dialogos;
    EjecutorDialogo ejecutorAnterior;
    // Declared last and so destroyed first, before the scripts and folders it may use, even if
    // TearDown did not get to reset it.
    std::unique_ptr<TMForm> form;
};

const QList<Entrada::Paso> PasoMaterias{&Entrada::ImportarMaterias};

TEST_F(IntakeTest, SubjectCodesAreMadeFromTheirNamesAndNeverGivenTwice)
{
    // Names are UTF-8 as in the document, expected codes Latin-1 as in the table. Two or more
    // capitals form the code, wherever they stand, so the small y of the first case is left out.
    // With fewer, the first six characters serve. When a code is taken, a number replaces its end:
    // MI gives M1, then M2, and after ABCDEFGHI9 the number needs two places, giving ABCDEFGH10.
    // The long code is the first ten characters and may repeat.
    const QList<std::pair<QByteArray, QByteArray>> casos{
        {"Lengua Castellana y Literatura", "LCL|Lengua Cas"},
        {"Tecnolog\xC3\xAD" "a", "Tecnol|Tecnol"},
        {"Ciencias Naturales", "CN|Ciencias N"},
        {"ingl\xC3\xA9s", "ingl\xE9s|ingl\xE9s"},
        {"Matem\xC3\xA1ticas I", "MI|Matem\xE1tica"},
        {"Mec\xC3\xA1nica I", "M1|Mec\xE1nica I"},
        {"M\xC3\xBAsica I", "M2|M\xFAsica I"},
        {"ABCDEFGHIJ", "ABCDEFGHIJ|ABCDEFGHIJ"},
        {"ABCDEFGHIJ a", "ABCDEFGHI1|ABCDEFGHIJ"},
        {"ABCDEFGHIJ b", "ABCDEFGHI2|ABCDEFGHIJ"},
        {"ABCDEFGHIJ c", "ABCDEFGHI3|ABCDEFGHIJ"},
        {"ABCDEFGHIJ d", "ABCDEFGHI4|ABCDEFGHIJ"},
        {"ABCDEFGHIJ e", "ABCDEFGHI5|ABCDEFGHIJ"},
        {"ABCDEFGHIJ f", "ABCDEFGHI6|ABCDEFGHIJ"},
        {"ABCDEFGHIJ g", "ABCDEFGHI7|ABCDEFGHIJ"},
        {"ABCDEFGHIJ h", "ABCDEFGHI8|ABCDEFGHIJ"},
        {"ABCDEFGHIJ i", "ABCDEFGHI9|ABCDEFGHIJ"},
        {"ABCDEFGHIJ j", "ABCDEFGH10|ABCDEFGHIJ"},
        {"ABCDEFGHIJ k", "ABCDEFGH11|ABCDEFGHIJ"},
    };
    QList<Materia> lista;
    QStringList esperado;
    for (int i = 0; i < casos.size(); ++i) {
        // Offer and subject code carry the row number, so a row of the result can be traced to its
        // case.
        lista.append({"O" + QByteArray::number(i), casos[i].first, "M" + QByteArray::number(i)});
        esperado.append(QString::fromLatin1(casos[i].second));
    }
    correr(documento({}, materias(lista)), PasoMaterias);
    EXPECT_EQ(filas(QStringLiteral("ASIGNOMT"), {"COD", "CODLARGO"}), esperado);
    // A plain subject is no task: it has no task code, and its task mark is F.
    EXPECT_EQ(filas(QStringLiteral("ASIGNOMT"), {"CODTAREA", "ESTAREA", "R_UNI_MAT"}).first(), QStringLiteral("|F|"));
    // Row 5 is the sixth case, whose code was changed from MI to M1. The second table must carry
    // the changed code too.
    EXPECT_EQ(filas(QStringLiteral("ASIGNOMT2"), {"COD", "MATERIA", "OFERTAMATRI", "ESTAREA"}).at(5),
              QStringLiteral("M1|M5|O5|F"));
}

TEST_F(IntakeTest, TheCatalogueGivesTheCodesOfTheNamesItKnows)
{
    // Of two rows with the same name the first counts, so CNAT wins over OTRO. The row for Lengua
    // has blank codes and must act as if it were absent, leaving the code to be made from the
    // name.
    catalogo({{"Ciencias Naturales", "CNAT", "CIENCIAS"}, {"Ciencias Naturales", "OTRO", "OTRO"},
              {"Lengua", "", ""}, {"ciencias naturales", "MIN", "MIN"}});
    correr(documento({}, materias({{"1", "Ciencias Naturales", "A"}, {"1", "Lengua", "B"}, {"1", "Dibujo", "C"}})),
           PasoMaterias);
    EXPECT_EQ(filas(QStringLiteral("ASIGNOMT"), {"COD", "CODLARGO", "NOMBRE"}),
              (QStringList{QStringLiteral("CNAT|CIENCIAS|Ciencias Naturales"), QStringLiteral("Lengua|Lengua|Lengua"),
                           QStringLiteral("Dibujo|Dibujo|Dibujo")}));
}

TEST_F(IntakeTest, OneSubjectInSeveralOffersIsWrittenOnceWithEachOffer)
{
    // The fourth record repeats the first with its values in the other order. It is the same
    // subject, code and offer, so it must not give a second row.
    QList<QByteArray> registros = materias({{"O1", "Lengua", "L1"},
                                            {"O2", "Lengua", "L2", true},
                                            {"O3", "Lengua", "L3"},
                                            {"O1", "Lengua", "L1", true},
                                            {"O4", "Dibujo", "D4", true}});
    // Another attribute before the name and other quotes change nothing.
    registros.append("<grupo_datos><dato nombre_dato='X_OFERTAMATRIG'>O5</dato>"
                     "<dato orden=\"2\" nombre_dato='X_MATERIAOMG'>D5</dato>"
                     "<dato id='x' nombre_dato = \"D_MATERIAC\" >Dibujo</dato></grupo_datos>");
    // A record with one value, and a subject without a name, write nothing.
    registros.append("<grupo_datos><dato nombre_dato=\"X_OFERTAMATRIG\">O6</dato></grupo_datos>");
    // A name of blanks counts as no name.
    registros.append(registroMateria({"O7", "  ", "X7"}));
    correr(documento({}, registros), PasoMaterias);
    // The first table has one row for each name. The second has one for each different offer: of
    // the eight records, the repeated one, the one with a single value and the nameless one are
    // dropped, which leaves five.
    EXPECT_EQ(filas(QStringLiteral("ASIGNOMT"), {"COD", "NOMBRE"}),
              (QStringList{QStringLiteral("Lengua|Lengua"), QStringLiteral("Dibujo|Dibujo")}));
    EXPECT_EQ(filas(QStringLiteral("ASIGNOMT2"), {"COD", "CODLARGO", "NOMBRE", "MATERIA", "OFERTAMATRI"}),
              (QStringList{QStringLiteral("Lengua|Lengua|Lengua|L1|O1"), QStringLiteral("Lengua|Lengua|Lengua|L2|O2"),
                           QStringLiteral("Lengua|Lengua|Lengua|L3|O3"), QStringLiteral("Dibujo|Dibujo|Dibujo|D4|O4"),
                           QStringLiteral("Dibujo|Dibujo|Dibujo|D5|O5")}));
}

TEST_F(IntakeTest, ANameLongerThanItsFieldIsCutAndStillFindsItsClassLines)
{
    // 98 characters for a field of 80. The document keeps the long name and the table the cut one,
    // so the class-lines step has to compare the cut form or it would find no subject.
    const QByteArray largo = "Proyecto" + QByteArray(90, 'x');
    // The groups step does not run here, so its table is made by hand with the offer of the
    // subject.
    tabla(QStringLiteral("GRUPOST"), {{{"ABREV", "ESO1A"}, {"CLAVECURSO", "O1"}, {"CLAVE", "G1"}}});
    correr(documento({}, materias({{"O1", largo, "P"}})), {&Entrada::ImportarMaterias, &Entrada::ImportarAsignaciones});
    EXPECT_EQ(filas(QStringLiteral("ASIGNOMT"), {"COD", "NOMBRE"}),
              QStringList{QStringLiteral("Proyec|") + QString::fromLatin1(largo.left(80))});
    EXPECT_EQ(filas(QStringLiteral("ASIGT"), {"CASIG", "CGRUP"}), QStringList{QStringLiteral("Proyec|ESO1A")});
}

TEST_F(IntakeTest, ActivitiesAreAppendedAsTasksAndTheSetsReleased)
{
    // The first value decides the code: N puts a # before it, S leaves it bare. Blanks around the
    // code are dropped, and the record with a single value writes nothing.
    correr(documento({{"ACTIVIDADES", {}, {{"N", "123", "Guardia", "S", "N"}, {"S", " 123 ", "Guardia de recreo larga", "N", "S"}, {"N"}}}},
                     materias({{"1", "Lengua", "L"}})),
           {&Entrada::ImportarMaterias, &Entrada::ImportarActividades});
    // The tasks follow the subjects in the same table, marked T. R_UNI_MAT joins the last two
    // values of the record, so S and N give SN.
    EXPECT_EQ(filas(QStringLiteral("ASIGNOMT"), {"COD", "CODLARGO", "NOMBRE", "CODTAREA", "ESTAREA", "R_UNI_MAT"}),
              (QStringList{QStringLiteral("Lengua|Lengua|Lengua||F|"), QStringLiteral("#123|Guardia|Guardia|#123|T|SN"),
                           QStringLiteral("123|Guardia de|Guardia de recreo larga|123|T|NS")}));
    // These sets keep the codes and names already given while both steps run. Once the activities
    // are in they must be empty, or a later run in the same window would number its codes against
    // old ones.
    EXPECT_TRUE(form->CodigosDados.empty() && form->CodigosLargosVistos.empty() && form->NombresVistos.empty()
                && form->CodigoLargoNombreVistos.empty());
}

TEST_F(IntakeTest, ADamagedCatalogueEndsTheIntakeInTheSubjectStep)
{
    const QString ruta = programa.filePath(QStringLiteral("RAICESMATERIAS.DBF"));
    const struct
    {
        const char *name;
        // Damages the good catalogue that the loop makes anew before each case.
        std::function<void()> danar;
    } cases[] = {
        {"missing", [&] { QFile::remove(ruta); }},
        {"truncated inside its header",
         [&] {
             QFile f(ruta);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // The file still exists and can be opened, but its description of the fields is cut
             // short.
             f.resize(40);
         }},
        {"without COD",
         [&] {
             QFile::remove(ruta);
             dbase::Database(QStringLiteral("CatalogoDanado"), programa.path())
                 .createTable(QStringLiteral("RAICESMATERIAS.DBF"),
                              {{dbase::FieldDef::text("NOMBRE", 80), dbase::FieldDef::text("CODLARGO", 10)}, {}});
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        catalogo({});
        c.danar();
        // A fresh window for each case, so that no state of the failed run before it carries over.
        nuevaVentana();
        // The whole intake runs, not only the subject step, so that earlier steps have written
        // tables which the failure must then take back. The run is expected not to reach its final
        // message.
        correr(documento({{"CURSO", {"2018", "a", "b"}, {}},
                          {"CURSOS_DEL_CENTRO", {}, {{"C1", "1 ESO"}}},
                          {"ACTIVIDADES", {}, {}},
                          {"EMPLEADOS", {}, {}},
                          {"DEPENDENCIAS", {}, {}},
                          {"UNIDADES", {}, {}},
                          {"JORNADAS_ESCOLARES", {}, {{"M", "x"}}},
                          {"TRAMOS_HORARIOS", {}, {}}},
                         materias({{"C1", "Lengua", "L"}})),
               {}, false);
        EXPECT_EQ(mensajes.shown().back().caption, QStringLiteral("TransZentosSeneca"));
        // The mask leaves only the icon bits, so the buttons asked for do not matter.
        EXPECT_EQ(mensajes.shown().back().flags & MB_ICONMASK, MB_ICONSTOP);
        // The tables of the steps before are taken back: the folder had none.
        EXPECT_TRUE(QDir(ztemp()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_EQ(form->EstadoTransformado, 0);
        // The failed step must leave the catalogue closed, whether or not it managed to open it.
        EXPECT_FALSE(form->wwTableSeneMaterias.isActive());
        // The name is a plain char pointer. Without the string_view the comparison would be of
        // addresses, not of text.
        if (std::string_view(c.name) == "missing") {
            EXPECT_TRUE(mensajes.shown().back().text.contains(QStringLiteral("RAICESMATERIAS.DBF")));
            EXPECT_FALSE(QFileInfo::exists(ruta)) << "the failed open left a file behind";
        }
    }
}

TEST_F(IntakeTest, TeachersGetTheirInitialsNumberedWhenTaken)
{
    // The values are code, date, department, two surnames and first name. The initials keep their
    // case, but whether they are taken is judged without it: gla finds GLA and GLA1 in use and
    // becomes gla2, and the small accented a gives way to the capital one. The number is added at
    // the end, where subject codes have theirs replaced.
    correr(documento({{"EMPLEADOS", {}, {{"E1", "01/09", "Lengua", "Garc\xC3\xAD" "a", "L\xC3\xB3pez", "Ana"},
                                        {"E2", "", "", "Gil", "Lara", "Abel"},
                                        {"E3", "", "", "g\xC3\xB3mez", "luna", "alba"},
                                        {"E4", "", "", "\xC3\x81ngel", "", ""},
                                        {"E5", "", "", "\xC3\xA1ngel", "", ""},
                                        {"E6", "", "", "Pedro", "", "Ruiz"},
                                        {"E7"}}}}),
           {&Entrada::ImportarEmpleados});
    // The empty second surname of E6 leaves two blanks in the name but adds no initial. E7 has
    // only its code and gets no row.
    EXPECT_EQ(filas(QStringLiteral("PROFT"), {"ABREV", "NOMBRE", "DEPART", "DNI", "X_EMPLEADO", "F_TOMAPOS", "EMAIL"}),
              (QStringList{QStringLiteral("GLA|Garc\u00eda L\u00f3pez Ana|Lengua||E1|01/09|"),
                           QStringLiteral("GLA1|Gil Lara Abel|||E2||"), QStringLiteral("gla2|g\u00f3mez luna alba|||E3||"),
                           QStringLiteral("\u00c1|\u00c1ngel|||E4||"), QStringLiteral("\u00e11|\u00e1ngel|||E5||"),
                           QStringLiteral("PR|Pedro  Ruiz|||E6||")}));
}

TEST_F(IntakeTest, RoomsKeepTheirCodes)
{
    // The codes have 11 characters and the field 10, so both become AULA-0001-. Unlike teachers
    // and subjects, rooms are not numbered apart, and the two rows stay with equal codes. A record
    // with a single value writes nothing.
    correr(documento({{"DEPENDENCIAS", {}, {{"AULA-0001-A", "Aula 1 A"}, {"AULA-0001-B", "Aula 1 B"}, {"SOLO"}}}}),
           {&Entrada::ImportarDependencias});
    EXPECT_EQ(filas(QStringLiteral("AULAT"), {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "DEPCENTRO"}),
              (QStringList{QStringLiteral("AULA-0001-|Aula 1 A|||AULA-0001-"),
                           QStringLiteral("AULA-0001-|Aula 1 B|||AULA-0001-")}));
}

TEST_F(IntakeTest, GroupsAreLetteredPerLevelAndCourse)
{
    // C1 is there twice and the first row counts, so its groups are ESO and not XX.
    tabla(QStringLiteral("CURSOST"), {{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"CLAVE", "C1"}, {"ESTUD", "1 ESO"}},
                                      {{"NIVEL", "BT"}, {"CURSO", "1"}, {"CLAVE", "B1"}, {"ESTUD", "Bach 1"}},
                                      {{"NIVEL", "BT"}, {"CURSO", "10"}, {"CLAVE", "B10"}, {"ESTUD", "Bach 10"}},
                                      {{"NIVEL", "XX"}, {"CURSO", "9"}, {"CLAVE", "C1"}, {"ESTUD", "later row"}}});
    // Each unit gives its key, a value that does not reach the table, and the key of its course.
    QList<QList<QByteArray>> unidades{{"G1", "x", "C1"}, {"G2", "x", "C1"}, {"G3", "x", "C1"}, {"G4", "x", "B1"},
                                      {"G5", "x", "B10"}, {"G6", "x", "NADA"}, {"G7", "x", "NADA"}};
    correr(documento({{"UNIDADES", {}, unidades}}), {&Entrada::ImportarUnidades});
    // The abbreviation is the level, the first character of the course and a letter. Course 10
    // therefore shares BT1 with course 1, and its group gets B although it is the first of its
    // course; the CURSO field keeps the whole 10. Units whose course is unknown get the level NIV,
    // no course, and an abbreviation of the letter alone.
    EXPECT_EQ(filas(QStringLiteral("GRUPOST"),
                    {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "CLAVE", "CLAVECURSO", "DESCRIP", "MARCO"}),
              (QStringList{QStringLiteral("ESO1A||ESO|1|A|G1|C1|1 ESO|0"), QStringLiteral("ESO1B||ESO|1|B|G2|C1|1 ESO|0"),
                           QStringLiteral("ESO1C||ESO|1|C|G3|C1|1 ESO|0"), QStringLiteral("BT1A||BT|1|A|G4|B1|Bach 1|0"),
                           QStringLiteral("BT1B||BT|10|B|G5|B10|Bach 10|0"), QStringLiteral("A||NIV||A|G6|NADA||0"),
                           QStringLiteral("B||NIV||B|G7|NADA||0")}));
    EXPECT_FALSE(form->wwTableCursos.isActive());

    // The letters go on past Z, skipping those that differ only in case.
    unidades.clear();
    // The 26 letters serve the first 26 groups. The last one takes the character after Z, code 91,
    // which is the opening bracket. The lettering starts again from A because each run makes the
    // table anew.
    for (int i = 0; i < 27; ++i)
        unidades.append({"G" + QByteArray::number(i), "x", "C1"});
    correr(documento({{"UNIDADES", {}, unidades}}), {&Entrada::ImportarUnidades});
    EXPECT_EQ(filas(QStringLiteral("GRUPOST"), {"ABREV"}).at(26), QStringLiteral("ESO1["));
}

TEST_F(IntakeTest, MoreGroupsThanLettersEndTheIntake)
{
    tabla(QStringLiteral("CURSOST"), {{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"CLAVE", "C1"}}});
    QList<QList<QByteArray>> unidades;
    // More units than there are characters left to tell them apart, as all of them share the
    // prefix ESO1.
    for (int i = 0; i < 200; ++i)
        unidades.append({"G" + QByteArray::number(i), "x", "C1"});
    nuevaVentana({QStringLiteral("ayuda"), QStringLiteral("0")});
    // The class-lines step is listed only to show that it is not reached: its table must not exist
    // afterwards.
    correr(documento({{"UNIDADES", {}, unidades}}), {&Entrada::ImportarUnidades, &Entrada::ImportarAsignaciones},
           false);
    EXPECT_EQ(mensajes.shown().back().text, QStringLiteral("Demasiados grupos para formar la abreviatura ESO1"));
    EXPECT_EQ(mensajes.shown().back().flags & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_EQ(form->EstadoTransformado, 0);
    EXPECT_FALSE(QFileInfo::exists(ztemp() + QStringLiteral("/ASIGT.DBF")));
    // Every character up to code 255 once, whatever its case: 131 groups,
    // the last one ending in the division sign, which has no other case.
    const QStringList abreviaturas = filas(QStringLiteral("GRUPOST"), {"ABREV"});
    // The rows written before the failure can still be read here, as the run was one of single
    // steps. 69 of the 200 units are left without a group.
    ASSERT_EQ(abreviaturas.size(), 131);
    EXPECT_EQ(abreviaturas.last(), QStringLiteral("ESO1\u00f7"));
}

TEST_F(IntakeTest, ClassLinesJoinEachSubjectToTheGroupsOfItsOffer)
{
    // The first two names differ only in case, so either could match the records below. The first
    // row has to win.
    tabla(QStringLiteral("ASIGNOMT"), {{{"COD", "LCL"}, {"NOMBRE", "Lengua Castellana y Literatura"}},
                                       {{"COD", "OTRO"}, {"NOMBRE", "LENGUA CASTELLANA Y LITERATURA"}},
                                       {{"COD", "MAT"}, {"NOMBRE", "Matem\xE1ticas"}},
                                       {{"COD", ""}, {"NOMBRE", "Sin c\xF3" "digo"}}});
    // The groups of offer 1234 are not next to each other, so the step must look through the whole
    // table and not stop at the first group of another offer.
    tabla(QStringLiteral("GRUPOST"),
          {{{"ABREV", "ESO1A"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}, {"CLAVE", "G1"}, {"CLAVECURSO", "1234"}},
           {{"ABREV", "BT1A"}, {"NIVEL", "BT"}, {"CURSO", "1"}, {"GRUPO", "A"}, {"CLAVE", "G9"}, {"CLAVECURSO", "99"}},
           {{"ABREV", "ESO1B"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "B"}, {"CLAVE", "G2"}, {"CLAVECURSO", "1234"}},
           {{"ABREV", "ESO1C"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "C"}, {"CLAVE", "G3"}, {"CLAVECURSO", "1234"}}});
    // The first record gives a line for each of three groups and the second one for a single
    // group, found although its case differs. The third gives none: ignoring case covers plain
    // letters but not the accented one. The fourth names a subject without a code, and the fifth
    // an offer that no group has.
    correr(documento({}, materias({{"1234", "Lengua Castellana y Literatura", "X1"},
                                   {"99", "lengua CASTELLANA y literatura", "X2", true},
                                   {"99", "MATEM\xC3\x81TICAS", "X3"},
                                   {"99", "Sin c\xC3\xB3" "digo", "X4"},
                                   {"5", "Matem\xC3\xA1ticas", "X5"}})),
           {&Entrada::ImportarAsignaciones});
    // Lines come in the order of the records, and within a record in the order of the groups.
    // CLAVE is the subject's code in the document, CLAVECURSO the offer and CLAVEGRUPO the key of
    // the group. Hours and sessions are the same for all lines, 4 and 1111.
    EXPECT_EQ(filas(QStringLiteral("ASIGT"),
                    {"CASIG", "CPROF", "CGRUP", "CAULA", "TURNO", "NIVEL", "CURSO", "GRUPO", "HORAS", "SESIONES", "NCONEX",
                     "CLAVE", "CLAVECURSO", "CLAVEGRUPO", "CTAREA", "CORIGEN", "X_NIVCONPA"}),
              (QStringList{QStringLiteral("LCL||ESO1A|||ESO|1|A|4.000000|1111||X1|1234|G1|1||"),
                           QStringLiteral("LCL||ESO1B|||ESO|1|B|4.000000|1111||X1|1234|G2|1||"),
                           QStringLiteral("LCL||ESO1C|||ESO|1|C|4.000000|1111||X1|1234|G3|1||"),
                           QStringLiteral("LCL||BT1A|||BT|1|A|4.000000|1111||X2|99|G9|1||")}));
    EXPECT_FALSE(form->wwTableNomAsg.isActive() || form->wwTableGrupos.isActive());

    // Two records of one subject and offer: two lines per group.
    correr(documento({}, materias({{"99", "Matem\xC3\xA1ticas", "X3"}, {"99", "Matem\xC3\xA1ticas", "X3"}})),
           {&Entrada::ImportarAsignaciones});
    // Nothing is merged here, unlike in ASIGNOMT2, where a repeated offer is written once. The
    // four lines of the run before are gone, since the step makes its table anew.
    EXPECT_EQ(filas(QStringLiteral("ASIGT"), {"CASIG", "CGRUP"}),
              (QStringList{QStringLiteral("MAT|BT1A"), QStringLiteral("MAT|BT1A")}));
}

// The groups and class-lines steps read the window's tables, which are the
// tool's alone: a table another program has open, even only to read, ends
// the intake with the layer's error naming it, and is left closed here.
TEST_F(IntakeTest, GroupsAndClassLinesStopWhenAnotherProgramHasTheirTableOpen)
{
    // The class-lines step appears twice because it reads two tables, and each of them in turn is
    // the one held.
    const struct
    {
        const char *tabla;
        Entrada::Paso paso;
    } casos[] = {
        {"CURSOST", &Entrada::ImportarUnidades},
        {"ASIGNOMT", &Entrada::ImportarAsignaciones},
        {"GRUPOST", &Entrada::ImportarAsignaciones},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tabla);
        // All three are made anew for each case, so the held table is the only thing that can stop
        // the step.
        for (const char *nombre : {"CURSOST", "ASIGNOMT", "GRUPOST"})
            tabla(QString::fromLatin1(nombre), {});
        // Lives until the end of this round, which lets go of the table before the next round
        // makes it again.
        TablaRetenida otro(ztemp(), QString::fromLatin1(c.tabla) + QStringLiteral(".DBF"), "shared");
        // If the table were not really held, the run would succeed and the checks below would say
        // nothing about sharing.
        ASSERT_TRUE(otro.retenida()) << otro.error();
        nuevaVentana();
        correr(documento({{"UNIDADES", {}, {}}}), {c.paso}, false);
        ASSERT_FALSE(mensajes.shown().empty());
        // Case is ignored because the message may spell the file name differently.
        EXPECT_TRUE(mensajes.shown().back().text.contains(QString::fromLatin1(c.tabla), Qt::CaseInsensitive))
            << mensajes.shown().back().text.toStdString();
        EXPECT_EQ(form->EstadoTransformado, 0);
        // Also covers a table the step had opened before it met the held one.
        EXPECT_FALSE(form->wwTableCursos.isActive() || form->wwTableNomAsg.isActive() ||
                     form->wwTableGrupos.isActive());
    }
}

TEST_F(IntakeTest, TheWholeIntakeWritesEveryExchangeTable)
{
    nuevaVentana({QStringLiteral("ayuda"), QStringLiteral("0")});
    form->show();
    // Replaces the executor of SetUp, which would leave the course without a level. The groups
    // step reads these two fields, and the ESO1A and ESO1B expected below depend on them.
    setEjecutorDialogo([](QDialog &d) {
        // The course dialog: the one course gets its level and course.
        dbase::Table cursos(QStringLiteral("C:\\ZTEMP"), QStringLiteral("CURSOST"));
        cursos.open();
        cursos.first();
        cursos.edit();
        cursos.fieldByName("NIVEL").setBytes("ESO");
        cursos.fieldByName("CURSO").setBytes("1");
        cursos.post();
        d.reject();
        return int(QDialog::Rejected);
    });
    // Each kind of group has at least one record, because the loop below requires rows in the
    // tables. The keys fit together: both units and the subject point to course C1.
    const QByteArray doc = documento(
        {{"CURSO", {"2018", "01/09/2018", "30/06/2019"}, {}},
         {"CURSOS_DEL_CENTRO", {}, {{"C1", "1 ESO"}}},
         {"ACTIVIDADES", {}, {{"N", "7", "Guardia", "S", "N"}}},
         {"EMPLEADOS", {}, {{"E1", "", "Lengua", "Ana", "Gil", "Ruiz"}}},
         {"DEPENDENCIAS", {}, {{"A1", "Aula 1"}}},
         {"UNIDADES", {}, {{"U1", "x", "C1"}, {"U2", "x", "C1"}}},
         {"JORNADAS_ESCOLARES", {}, {{"M", "Ma\xC3\xB1" "ana", "a", "b"}}},
         {"TRAMOS_HORARIOS", {}, {{"t1", "Primera", "480", "535", "M"}}},
         {"ORIGENES", {}, {{"3", "01", "Horario lectivo"}}},
         {"NIVELES", {}, {{"12", "ESO", "Secundaria"}}},
         {"CURSOS_NIVELES", {}, {{"7", "12"}}},
         {"AUTORIZACIONES", {}, {{"1", "2", "3", "4"}}}},
        materias({{"C1", "Lengua Castellana y Literatura", "X1"}}));
    correr(doc);
    for (const TablaIntercambio &t : TablasIntercambio()) {
        if (t.nombre == QLatin1String("CURSOST2"))
            continue; // the dialog was closed without saving its codings
        SCOPED_TRACE(t.nombre.toStdString());
        dbase::Table tabla(QStringLiteral("C:\\ZTEMP"), t.nombre);
        tabla.open();
        // Compares the columns on disk with the definitions the tool itself uses, so a step that
        // made its table in another way would show up.
        EXPECT_EQ(tabla.tableDef().fields, t.campos);
        EXPECT_GT(tabla.recordCount(), 0);
    }
    // One subject and two units of the same course give two class lines.
    EXPECT_EQ(filas(QStringLiteral("ASIGT"), {"CASIG", "CGRUP"}),
              (QStringList{QStringLiteral("LCL|ESO1A"), QStringLiteral("LCL|ESO1B")}));
    // The activity is written after the subjects and, its first value being N, has the # before
    // its code.
    EXPECT_EQ(filas(QStringLiteral("ASIGNOMT"), {"COD"}), (QStringList{QStringLiteral("LCL"), QStringLiteral("#7")}));
    EXPECT_EQ(form->EstadoTransformado, 1);
    // The state is kept in the window and also in the ini file beside the program. The default x
    // tells a missing key from a written one.
    EXPECT_EQ(IniFile(programa.filePath(QStringLiteral("Zentowin.ini"))).readString("Transformadores", "Transformado", "x"),
              "1");
}

TEST(CatalogoMaterias, TheBuildPutsAnEmptyCatalogueWhereThereIsNone)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString ruta = carpeta.filePath(QStringLiteral("RAICESMATERIAS.DBF"));
    // Runs the separate program that creates the catalogue, as the build does. A failed start or a
    // crash also gives a value other than 0, so the checks on the result cover them.
    const auto crear = [&] { return QProcess::execute(QStringLiteral(CATALOGO_PATH), {carpeta.path()}); };
    ASSERT_EQ(crear(), 0);
    {
        // The block ends the use of the table and its database, so that the new row is in the file
        // before its bytes are read below.
        dbase::Database db(QStringLiteral("CatalogoCreado"), carpeta.path());
        dbase::Table t(QStringLiteral("CatalogoCreado"), QStringLiteral("RAICESMATERIAS.DBF"));
        t.open();
        EXPECT_EQ(t.recordCount(), 0);
        // Exactly these three fields, in this order and with these sizes.
        EXPECT_EQ(t.tableDef().fields, (QList<dbase::FieldDef>{dbase::FieldDef::text("NOMBRE", 80),
                                                               dbase::FieldDef::text("COD", 10),
                                                               dbase::FieldDef::text("CODLARGO", 10)}));
        // A school's own catalogue.
        t.append();
        t.fieldByName("NOMBRE").setBytes("Lengua");
        t.fieldByName("COD").setBytes("LEN");
        t.post();
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray propio = f.readAll();
    // Closed before the program runs again, so that the test's own handle cannot affect what it
    // does with the file.
    f.close();
    ASSERT_EQ(crear(), 0);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Comparing all the bytes also shows a rewrite that would keep the rows but touch the header.
    EXPECT_EQ(f.readAll(), propio);
}

} // namespace
