// Timings of the transfer tool. Prints one line per measure.
//   bench_transfer carga [FILE]  loading an export document of the administration
//                                system and reading every value of every record, against
//                                a plain parse of the same bytes; without FILE a generated
//                                document at the table limits, as UTF-8 and as windows-1252
//   bench_transfer intake        the whole intake of the generated document (1,000
//                                teachers, rooms and groups, 4,000 subjects, 10,000
//                                class lines) in a temporary ZENTOS_ROOT, its dialogs
//                                answered, against a plain parse of the same file plus
//                                writing the same rows to the same tables without searching
//   bench_transfer outlet        the outlet over tables at the core's limits (1,000
//                                teachers, 20,000 sessions, 10,000 class lines, 4,000
//                                subject names, 1,000 groups, 280 slots), against reading
//                                every row of those tables once plus a plain save of the output
#include "platform/DialogoArchivo.h"
#include "platform/EventLoop.h"
#include "platform/MemoryReuse.h"
#include "platform/Mensaje.h"
#include "platform/Paths.h"
#include "platform/Xml.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"
#include "platform/EjecutorDialogo.h"
#include "transfertool/Entrada.h"
#include "transfertool/Salida.h"
#include "transfertool/TablasIntercambio.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <sstream>

namespace {

// One record of the generated document: value v is named prefijo followed by v and carries the
// record number, so registro("MAT", 7, 3) names its values MAT0 to MAT2 and the first reads "MAT
// número 7 á0". The bytes are UTF-8 with two accented letters in each value, so decoding has work
// to do in both encodings measured.
QByteArray registro(const QByteArray &prefijo, int i, int valores)
{
    QByteArray xml = "<grupo_datos>";
    for (int v = 0; v < valores; ++v)
        xml += "<dato nombre_dato=\"" + prefijo + QByteArray::number(v) + "\">" + prefijo + " n\xC3\xBAmero "
             + QByteArray::number(i) + " \xC3\xA1" + QByteArray::number(v) + "</dato>";
    return xml + "</grupo_datos>\n";
}

// Wraps the records in a group that leerTodo later finds by its seq. The first three letters of
// seq become the prefix of names and values: MATERIAS gives MAT, TRAMOS_HORARIOS gives TRA.
QByteArray grupo(const QByteArray &seq, int registros, int valores)
{
    QByteArray xml = "<grupo_datos seq=\"" + seq + "\">\n";
    for (int i = 0; i < registros; ++i)
        xml += registro(seq.left(3), i, valores);
    return xml + "</grupo_datos>\n";
}

// The limits of the tables: 4,000 subject records, 1,000 teachers, rooms and
// units, 10,000 further records.
QByteArray documentoGenerado(const QByteArray &declaracion)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"" + declaracion + "\"?>\n<SERVICIO><BLOQUE_DATOS>\n";
    // Together 17,000 records with 75,000 values, 50,000 of them from TRAMOS_HORARIOS. The seq
    // names have to agree with the list in leerTodo, or a group is generated without being read.
    xml += grupo("MATERIAS", 4000, 3) + grupo("EMPLEADOS", 1000, 6) + grupo("DEPENDENCIAS", 1000, 3)
         + grupo("UNIDADES", 1000, 4) + grupo("TRAMOS_HORARIOS", 10000, 5);
    xml += "</BLOQUE_DATOS></SERVICIO>\n";
    // The text is built as UTF-8 and turned into one byte per character for a declaration other
    // than UTF-8. Its accented letters, ú and á, have the same byte in Latin-1 and windows-1252,
    // so the declaration stays true. A character in which the two differ, such as the euro sign,
    // would break that.
    return declaracion == "UTF-8" ? xml : QString::fromUtf8(xml).toLatin1();
}

// Fetches every value of the five groups and adds up their sizes. The sum gives the reads a result
// that is used, and lets medir tell a document in which nothing was found.
int leerTodo(const DocumentoXml &documento)
{
    int bytes = 0;
    for (const char *seq : {"MATERIAS", "EMPLEADOS", "DEPENDENCIAS", "UNIDADES", "TRAMOS_HORARIOS"})
        for (pugi::xml_node registro : documento.registros(seq))
            for (const QByteArray &valor : DocumentoXml::valores(registro))
                bytes += int(valor.size());
    return bytes;
}

// Best of a few runs of each, so that a busy machine weighs on neither side.
constexpr int Runs = 5;

// Times both ways of reading the same bytes and prints one line. Returns 0 when some value bytes
// were read, and 1 when loading threw or nothing was read, so main can use it as exit status.
int medir(const char *nombre, const QByteArray &bytes)
{
    // Starting from the largest value lets the first run replace it without a special case.
    qint64 parse = std::numeric_limits<qint64>::max(), carga = parse;
    bool parsed = false;
    int leidos = 0;
    QElapsedTimer timer;
    for (int run = 0; run < Runs; ++run) {
        timer.start();
        {
            // The inner block ends the document's life before the clock is read, so freeing the
            // tree counts as part of the plain parse. The loaded document below is a temporary
            // that dies within its statement, so its freeing is counted as well.
            pugi::xml_document plano;
            // A failed plain parse does not stop the measure. It is noted at the end of the
            // printed line, from the outcome of the last run, and leaves the return value alone.
            parsed = bool(plano.load_buffer(bytes.constData(), std::size_t(bytes.size())));
        }
        parse = std::min(parse, timer.nsecsElapsed());

        timer.restart();
        try {
            leidos = leerTodo(*DocumentoXml::cargar(bytes));
        } catch (const XmlError &e) {
            // A document that cannot be loaded ends the measure at once: the remaining runs are
            // skipped and no timing line is printed.
            std::fprintf(stderr, "%s: %s\n", nombre, qPrintable(e.message()));
            return 1;
        }
        carga = std::min(carga, timer.nsecsElapsed());
    }
    // Each side contributes its own best time, so the two may come from different runs. The limit
    // of 3 is only reported: a higher ratio prints EXCEEDED without changing the exit status.
    const double ratio = double(carga) / double(parse);
    std::printf("%-22s %8.1f KB  plain parse %7.1f ms  load + every value %7.1f ms  ratio %.2f (limit 3: %s)%s\n",
                nombre, bytes.size() / 1024.0, parse / 1e6, carga / 1e6, ratio, ratio <= 3 ? "ok" : "EXCEEDED",
                parsed ? "" : "  [plain parse failed]");
    return leidos > 0 ? 0 : 1;
}

// --- the whole intake

constexpr int Ofertas = 400;

// Names the values by position, V0, V1 and so on, so the order of the list is what matters to a
// caller. The values go into the XML unescaped and must not hold characters such as & or <.
QByteArray datosDe(const QList<QByteArray> &valores)
{
    QByteArray xml;
    for (qsizetype i = 0; i < valores.size(); ++i)
        xml += "<dato nombre_dato=\"V" + QByteArray::number(i) + "\">" + valores[i] + "</dato>";
    return xml;
}

// The same values as a record of their own. CURSO below calls datosDe directly instead, since its
// values stand right inside the group with no inner record.
QByteArray valoresDe(const QList<QByteArray> &valores)
{
    return "<grupo_datos>" + datosDe(valores) + "</grupo_datos>\n";
}

// The key that ties courses, subjects and units together: numbers 400 apart share an offer, so
// units 0, 400 and 800 all belong to OF0.
QByteArray oferta(int i)
{
    return "OF" + QByteArray::number(i % Ofertas);
}

// Groups i go to offer i % 400: 200 offers of three groups and 200 of two;
// ten subjects per offer then give 10,000 class lines.
QByteArray documentoIntake()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SERVICIO><BLOQUE_DATOS>\n";
    xml += "<grupo_datos seq=\"CURSO\">" + datosDe({"2024", "01/09/2024", "30/06/2025"});
    xml += "</grupo_datos>\n<grupo_datos seq=\"CURSOS_DEL_CENTRO\">";
    for (int i = 0; i < Ofertas; ++i)
        xml += valoresDe({oferta(i), "Curso " + QByteArray::number(i)});
    xml += "</grupo_datos>\n<grupo_datos seq=\"MATERIAS\">";
    // Subject i goes to offer i % 400, which gives each offer its ten subjects. Counting from
    // 100000 keeps the codes distinct and all six digits long, 100000 to 103999.
    for (int i = 0; i < 4000; ++i)
        xml += "<grupo_datos><dato nombre_dato=\"X_OFERTAMATRIG\">" + oferta(i)
             + "</dato><dato nombre_dato=\"D_MATERIAC\">Materia n\xC3\xBAmero " + QByteArray::number(i)
             + "</dato><dato nombre_dato=\"X_MATERIAOMG\">" + QByteArray::number(100000 + i) + "</dato></grupo_datos>\n";
    xml += "</grupo_datos>\n<grupo_datos seq=\"ACTIVIDADES\">";
    for (int i = 0; i < 50; ++i)
        xml += valoresDe({i % 2 ? "S" : "N", QByteArray::number(i), "Actividad " + QByteArray::number(i), "S", "N"});
    xml += "</grupo_datos>\n<grupo_datos seq=\"EMPLEADOS\">";
    // The literal is cut after \xAD because a hex escape takes in every hex digit that follows,
    // and the next letter, a, is one. The same holds for \xB1 in JORNADAS_ESCOLARES below.
    for (int i = 0; i < 1000; ++i)
        xml += valoresDe({"E" + QByteArray::number(i), "01/09/2024", "Departamento", "Garc\xC3\xAD" "a", "L\xC3\xB3pez",
                          "Ana " + QByteArray::number(i % 7)});
    xml += "</grupo_datos>\n<grupo_datos seq=\"DEPENDENCIAS\">";
    for (int i = 0; i < 1000; ++i)
        xml += valoresDe({"D" + QByteArray::number(i), "Aula " + QByteArray::number(i)});
    xml += "</grupo_datos>\n<grupo_datos seq=\"UNIDADES\">";
    for (int i = 0; i < 1000; ++i)
        xml += valoresDe({"U" + QByteArray::number(i), "x", oferta(i)});
    xml += "</grupo_datos>\n<grupo_datos seq=\"JORNADAS_ESCOLARES\">" + valoresDe({"M", "Ma\xC3\xB1" "ana", "a", "b"});
    xml += "</grupo_datos>\n<grupo_datos seq=\"TRAMOS_HORARIOS\">";
    // Each slot starts where the one before ends: 480 to 535, then 535 to 590, up to 755 to 810
    // for the sixth. The last value, M, is the first value of the JORNADAS_ESCOLARES record.
    for (int i = 0; i < 6; ++i)
        xml += valoresDe({"T" + QByteArray::number(i), "Hora", QByteArray::number(480 + 55 * i),
                          QByteArray::number(535 + 55 * i), "M"});
    xml += "</grupo_datos>\n";
    return xml + "</BLOQUE_DATOS></SERVICIO>\n";
}

// The rows the intake writes, written straight: each table made anew and
// filled with rows of its size, no search.
void escribirFilas()
{
    dbase::Database &carpeta = dbase::Database::get(QStringLiteral("C:\\ZTEMP"));
    // The row counts are written by hand and have to follow documentoIntake: change the generator
    // and the baseline no longer stands for the same amount of writing. The 4,050 rows of ASIGNOMT
    // match its 4,000 subjects plus 50 activities.
    const std::pair<const char *, int> tablas[] = {{"PERIODOS", 1},  {"CURSOST", Ofertas}, {"ASIGNOMT", 4050},
                                                   {"ASIGNOMT2", 4000}, {"PROFT", 1000},   {"AULAT", 1000},
                                                   {"GRUPOST", 1000}, {"ASIGT", 10000},    {"DIASHORAST", 42}};
    for (const auto &[nombre, filas] : tablas) {
        CrearTablaIntercambio(carpeta, QString::fromLatin1(nombre));
        dbase::Table tabla(QStringLiteral("C:\\ZTEMP"), QString::fromLatin1(nombre));
        tabla.open();
        for (int r = 0; r < filas; ++r) {
            tabla.append();
            for (int f = 0; f < tabla.fieldCount(); ++f) {
                dbase::Field &campo = tabla.field(f);
                // Only character fields get a value, the row number behind a V. Fields of other
                // types stay as append left them.
                if (campo.type() == dbase::FieldType::Character)
                    campo.setBytes("V" + QByteArray::number(r));
            }
            tabla.post();
        }
    }
}

int medirIntake(int argc, char **argv)
{
    // Qt picks its platform plugin when the application object is built, so this has to come
    // before it. With offscreen the dialogs need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir raiz, programa;
    qputenv("ZENTOS_ROOT", raiz.path().toLocal8Bit());
    QDir().mkpath(raiz.path() + QStringLiteral("/C/ZTEMP"));
    QDir().mkpath(raiz.path() + QStringLiteral("/C/datos"));
    // A subject catalogue without rows, placed in the folder that is also handed to the form as
    // its program folder.
    dbase::Database(QStringLiteral("CatalogoBench"), programa.path())
        .createTable(QStringLiteral("RAICESMATERIAS.DBF"),
                     {{dbase::FieldDef::text("NOMBRE", 80), dbase::FieldDef::text("COD", 10),
                       dbase::FieldDef::text("CODLARGO", 10)},
                      {}});
    const QByteArray bytes = documentoIntake();
    const QString ruta = raiz.path() + QStringLiteral("/C/datos/raices.xml");
    {
        QFile file(ruta);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    // The course dialog: every course gets a level of its own and course 1.
    setEjecutorDialogo([](QDialog &d) {
        // The answers go straight into the CURSOST table instead of through the dialog's controls.
        // The count starts at 0 on each call, so the 400 courses get the distinct levels N0 to
        // N399 in every run.
        dbase::Table cursos(QStringLiteral("C:\\ZTEMP"), QStringLiteral("CURSOST"));
        cursos.open();
        int n = 0;
        for (cursos.first(); !cursos.eof(); cursos.next()) {
            cursos.edit();
            cursos.fieldByName("NIVEL").setBytes("N" + QByteArray::number(n++));
            cursos.fieldByName("CURSO").setBytes("1");
            cursos.post();
        }
        d.reject();
        return int(QDialog::Rejected);
    });

    // The tool's window knows the exchange folder.
    TMForm form(QStringList{}, programa.path(), nullptr);
    qint64 parse = std::numeric_limits<qint64>::max(), escritura = parse, intake = parse;
    QElapsedTimer timer;
    for (int run = 0; run < 3; ++run) {
        // Reading the file is timed along with the parse, since the intake also starts from the
        // file and not from bytes in memory.
        timer.start();
        {
            QFile file(ruta);
            file.open(QIODevice::ReadOnly);
            const QByteArray leidos = file.readAll();
            pugi::xml_document plano;
            if (!plano.load_buffer(leidos.constData(), std::size_t(leidos.size())))
                return 1;
        }
        parse = std::min(parse, timer.nsecsElapsed());
        timer.restart();
        escribirFilas();
        escritura = std::min(escritura, timer.nsecsElapsed());

        // The scripted answers are made anew for each run, before the clock is restarted, so
        // preparing them is not timed and the messages checked afterwards are those of this run.
        ScriptedMessages mensajes;
        ScriptedFileDialogs dialogos;
        dialogos.choose(QStringLiteral("C:\\datos\\raices.xml"));
        mensajes.answer(IDOK);
        timer.restart();
        // Entrada is built and destroyed inside the callback, so both count towards the intake's
        // time.
        form.EjecutarTransferencia([&] { Entrada(form).BExportarClick(); });
        intake = std::min(intake, timer.nsecsElapsed());
        // The emptiness test has to come first, as back() needs at least one message. The run
        // counts as finished only if the last message has exactly this text, so a change to the
        // tool's wording has to be made here too.
        if (mensajes.shown().empty() || mensajes.shown().back().text != QStringLiteral("Proceso finalizado")) {
            std::fprintf(stderr, "the intake did not finish: %s\n",
                         mensajes.shown().empty() ? "no message" : qPrintable(mensajes.shown().back().text));
            return 1;
        }
        dbase::Table lineas(QStringLiteral("C:\\ZTEMP"), QStringLiteral("ASIGT"));
        lineas.open();
        if (lineas.recordCount() != 10000) {
            std::fprintf(stderr, "%d class lines, not 10000\n", lineas.recordCount());
            return 1;
        }
    }
    // The baseline is the best parse plus the best writing, possibly from different runs. Passing
    // the limit of 5 shows in the printed line; the function still returns 0.
    const double ratio = double(intake) / double(parse + escritura);
    std::printf("intake %8.1f KB  plain parse %7.1f ms  rows written %7.1f ms  intake %7.1f ms  ratio %.2f "
                "(limit 5: %s)\n",
                bytes.size() / 1024.0, parse / 1e6, escritura / 1e6, intake / 1e6, ratio, ratio <= 5 ? "ok" : "EXCEEDED");
    return 0;
}

// --- the outlet

void escribirTabla(const QString &nombre, int filas, const std::function<void(dbase::Table &, int)> &fila)
{
    // Appends rows to a table that must already exist. The callback runs between append and post
    // with the row number from 0, so it only sets fields and leaves moving and saving to this
    // loop.
    dbase::Table tabla(QStringLiteral("C:\\ZTEMP"), nombre);
    tabla.open();
    for (int r = 0; r < filas; ++r) {
        tabla.append();
        fila(tabla, r);
        tabla.post();
    }
}

void tablasSalida()
{
    dbase::Database &carpeta = dbase::Database::get(QStringLiteral("C:\\ZTEMP"));
    for (const char *t : {"GRUPOST", "CURSOST", "PROFT", "AULAT", "ASIGNOMT", "ASIGNOMT2", "DIASHORAST", "ASIGT",
                          "PERIODOS"})
        CrearTablaIntercambio(carpeta, QString::fromLatin1(t));
    // Builds the keys shared between tables: n("P", 7) is P7. Rows refer to each other through
    // equal prefixes and matching remainders, so a change to one of them must be checked against
    // the other tables.
    const auto n = [](const char *prefijo, int i) { return prefijo + QByteArray::number(i); };
    escribirTabla(QStringLiteral("PERIODOS"), 1, [](dbase::Table &t, int) {
        t.fieldByName("F_INICIO").setBytes("01/09/2026");
        t.fieldByName("F_FIN").setBytes("30/06/2027");
    });
    escribirTabla(QStringLiteral("PROFT"), 1000, [&](dbase::Table &t, int i) {
        t.fieldByName("ABREV").setBytes(n("P", i));
        t.fieldByName("X_EMPLEADO").setBytes(n("E", i));
        t.fieldByName("F_TOMAPOS").setBytes("01/09/2020");
    });
    escribirTabla(QStringLiteral("GRUPOST"), 1000, [&](dbase::Table &t, int i) {
        t.fieldByName("ABREV").setBytes(n("G", i));
        t.fieldByName("CLAVE").setBytes(n("U", i));
        t.fieldByName("CLAVECURSO").setBytes(n("C", i % 100));
    });
    escribirTabla(QStringLiteral("ASIGNOMT"), 4000, [&](dbase::Table &t, int i) {
        t.fieldByName("COD").setBytes(n("A", i));
        t.fieldByName("CODTAREA").setBytes(n("T", i % 50));
        t.fieldByName("R_UNI_MAT").setBytes(i % 2 ? "SS" : "NN");
    });
    escribirTabla(QStringLiteral("ASIGT"), 10000, [&](dbase::Table &t, int i) {
        t.fieldByName("CASIG").setBytes(n("A", i % 4000));
        t.fieldByName("CGRUP").setBytes(n("G", i % 1000));
        t.fieldByName("CLAVE").setBytes(n("M", i));
        t.fieldByName("CLAVECURSO").setBytes(n("C", i % 100));
    });
    // Five days of 56 hours make the 280 slots. DIHO is the day followed by the hour, so row 57 is
    // day 2, hour 2, written 22. The day is a single digit, which keeps the joined keys distinct.
    escribirTabla(QStringLiteral("DIASHORAST"), 280, [&](dbase::Table &t, int i) {
        t.fieldByName("DIHO").setBytes(QByteArray::number(1 + i / 56) + QByteArray::number(1 + i % 56));
        t.fieldByName("MARCO").setBytes("A");
        t.fieldByName("DIA").setBytes(QByteArray::number(1 + i / 56));
        t.fieldByName("CODDIHO").setBytes(n("T", i));
        t.fieldByName("HORADESDE").setBytes("8:30");
        t.fieldByName("HORAHASTA").setBytes("9:25");
        t.fieldByName("MINUTOS").setBytes("55");
    });
    // createTable then starts without an earlier file of that name. If there is none, remove just
    // returns false, and nothing depends on its result.
    QFile::remove(QDir(nativePath(QStringLiteral("C:\\ZTEMP"))).filePath(QStringLiteral("SOLUC.DBF")));
    using dbase::FieldDef;
    carpeta.createTable(QStringLiteral("SOLUC.DBF"),
                        {{FieldDef::text("ASIG", 10), FieldDef::text("PROF", 10), FieldDef::text("CODGRUPO", 10),
                          FieldDef::text("AULA", 10), FieldDef::text("TAREA", 10), FieldDef::text("CCONCIERTO", 20),
                          FieldDef::numeric("DIA", 2), FieldDef::numeric("HORA", 5, 1), FieldDef::text("MARCO", 1)},
                         {}});
    escribirTabla(QStringLiteral("SOLUC"), 20000, [&](dbase::Table &t, int i) {
        t.fieldByName("PROF").setBytes(n("P", i % 1000));
        // Every tenth session gets one of seven codes, #N0 to #N6, that are not in ASIGNOMT.
        // Session 20, for example, has #N6.
        t.fieldByName("ASIG").setBytes(i % 10 ? n("A", i % 4000) : n("#N", i % 7));
        // Every third session, starting with the first, has an empty task.
        t.fieldByName("TAREA").setBytes(i % 3 ? n("T", i % 50) : QByteArray());
        t.fieldByName("CODGRUPO").setBytes(n("G", i % 1000));
        t.fieldByName("AULA").setBytes(n("R", i % 300));
        // The day changes with each session and the hour with every fifth, so 280 sessions in a
        // row cover each slot of DIASHORAST once. Session 7 falls on day 3, hour 2.
        t.fieldByName("DIA").setDouble(1 + i % 5);
        t.fieldByName("HORA").setDouble(1 + (i / 5) % 56);
        t.fieldByName("MARCO").setBytes("A");
    });
}

// Every row of the outlet's tables read once through the layer.
qint64 leerTablas()
{
    qint64 bytes = 0;
    for (const char *nombre : {"SOLUC", "GRUPOST", "PROFT", "ASIGNOMT", "DIASHORAST", "ASIGT"}) {
        dbase::Table tabla(QStringLiteral("C:\\ZTEMP"), QString::fromLatin1(nombre));
        tabla.open();
        for (tabla.first(); !tabla.eof(); tabla.next())
            for (int f = 0; f < tabla.fieldCount(); ++f)
                bytes += tabla.field(f).asBytes().size();
    }
    return bytes;
}

int medirSalida(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir raiz, programa;
    qputenv("ZENTOS_ROOT", raiz.path().toLocal8Bit());
    QDir().mkpath(raiz.path() + QStringLiteral("/C/ZTEMP"));
    QDir().mkpath(raiz.path() + QStringLiteral("/C/datos"));
    {
        // The outlet is given an export document as well, here reduced to the school year. It is
        // the file the scripted dialog chooses further down.
        QFile file(raiz.path() + QStringLiteral("/C/datos/raices.xml"));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"C\">"
                   "<dato nombre_dato=\"C_ANNO\">2026/2027</dato></grupo_datos></BLOQUE_DATOS></SERVICIO>");
    }
    // The tool's window knows the exchange folder.
    TMForm form(QStringList{}, programa.path(), nullptr);
    // Filled once, outside the timing, so all three runs start from the same rows.
    tablasSalida();
    // The outlet's result lies beside the chosen file, with ResultadoZentos in front of its name.
    // Renaming the input means changing the path here and the dialog's answer too.
    const QString resultado = raiz.path() + QStringLiteral("/C/datos/ResultadoZentosraices.xml");
    qint64 lectura = std::numeric_limits<qint64>::max(), guardado = lectura, salida = lectura;
    QElapsedTimer timer;
    qsizetype tamano = 0;
    for (int run = 0; run < 3; ++run) {
        ScriptedMessages mensajes;
        ScriptedFileDialogs dialogos;
        dialogos.choose(QStringLiteral("C:\\datos\\raices.xml"));
        mensajes.answer(IDOK);
        timer.start();
        form.EjecutarTransferencia([&] { Salida(form).BImportarClick(); });
        salida = std::min(salida, timer.nsecsElapsed());
        if (mensajes.shown().empty() || mensajes.shown().back().text != QStringLiteral("Proceso finalizado")) {
            std::fprintf(stderr, "the outlet did not finish: %s\n",
                         mensajes.shown().empty() ? "no message" : qPrintable(mensajes.shown().back().text));
            return 1;
        }
        timer.restart();
        leerTablas();
        lectura = std::min(lectura, timer.nsecsElapsed());

        // The outlet's own output is loaded again, untimed, so that the plain save handles the
        // very same document. A missing or empty result fails to parse and ends the measure with
        // 1.
        QFile file(resultado);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        tamano = bytes.size();
        pugi::xml_document documento;
        if (!documento.load_buffer(bytes.constData(), std::size_t(bytes.size())))
            return 1;
        // Saving into memory, without indentation, leaves the disk out of this part of the
        // baseline.
        std::ostringstream guardados;
        timer.restart();
        documento.save(guardados, "", pugi::format_raw);
        guardado = std::min(guardado, timer.nsecsElapsed());
    }
    const double ratio = double(salida) / double(lectura + guardado);
    std::printf("outlet %8.1f KB  rows read %7.1f ms  plain save %7.1f ms  outlet %7.1f ms  ratio %.2f "
                "(limit 5: %s)\n",
                tamano / 1024.0, lectura / 1e6, guardado / 1e6, salida / 1e6, ratio, ratio <= 5 ? "ok" : "EXCEEDED");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // These two calls come before either measure builds its QApplication. The carga measure builds
    // none.
    keepFreedMemoryForReuse();
    useQtEventLoop();
    const QByteArray what = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (what == "intake")
        return medirIntake(argc, argv);
    if (what == "outlet")
        return medirSalida(argc, argv);
    // Without an argument the name is empty and ends up here as well. Wrong usage exits with 2, a
    // failed measure with 1.
    if (what != "carga") {
        std::fprintf(stderr, "usage: bench_transfer carga [FILE] | intake | outlet\n");
        return 2;
    }
    if (argc > 2) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        return medir(argv[2], file.readAll());
    }
    // The bitwise or runs both measures even if one fails, where a logical or would skip the
    // second after a failure. The result is 1 if either returned 1.
    return medir("generated, UTF-8", documentoGenerado("UTF-8"))
         | medir("generated, windows-1252", documentoGenerado("windows-1252"));
}
