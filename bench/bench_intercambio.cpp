// Timings of the importers. Prints one line per measure.
//   bench_intercambio importar     the import of the exchange tables at the
//                                  core's limits, against a plain copy by the
//                                  table layer of the working rows it writes
//   bench_intercambio organizador  the group organiser's import over 1,000
//                                  groups of 20 subjects, against the same
//   bench_intercambio comando      the whole command "Importar horarios" with
//                                  item 0, windows offscreen, over the tables
//                                  of importar until the solution window is
//                                  open, against the import alone
//   bench_intercambio asistencia   the attendance service's file for 1,000
//                                  marked teachers of 10 class lines and
//                                  20,000 placed pieces, written without the
//                                  network, against pugixml writing the same
//                                  elements from a prepared list
#include "EscuelaBench.h"

#include "exchange/DialogoParametros.h"
#include "exchange/EnvioEmail.h"
#include "exchange/ExportacionZentoControl.h"
//   bench_intercambio exportar     both writers of the export command at the
//                                  core's limits (every entity appended, 20,000
//                                  placed pieces), against a plain copy by the
//                                  table layer of the rows they write
//   bench_intercambio email        the teachers' e-mail send of 1,000 marked
//                                  teachers who each tutor a group (2,000 PDF
//                                  files and the hand-over file, handed to the
//                                  outside mail program, so without the
//                                  network), against the same 2,000 exports of
//                                  the print run alone
#include "exchange/Exportadores.h"
#include "exchange/FormAsistenteImportarDatos.h"
#include "exchange/Importadores.h"
#include "exchange/OrdenImportar.h"
#include "dataentry/FabricaDatos.h"
#include "printing/HorarioPorPagina.h"
#include "solution/FabricaSoluc.h"
#include "transfertool/TablasIntercambio.h"

#include "core/Ajustes.h"
#include "core/Estructura.h"
#include "core/Programa.h"
#include "core/Tablas.h"
#include "database/DataMod.h"
#include "database/Reinicio.h"
#include "shell/Main.h"
#include "shell/ParametrosGenerales.h"

#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "platform/EventLoop.h"
#include "platform/MemoryReuse.h"
#include "platform/SaveFile.h"
#include "platform/report/PdfEngine.h"
#include "support/EscuelaImpresion.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace {

using dbase::FieldDef;
using dbase::Table;

// Each mode builds made-up school data, runs the real import, export or mail code on it, times
// that against a simpler reference job and prints the ratio. main picks the mode from its argument
// and has the core's tables reserved first, except for comando. The core's arrays and DataMod are
// global, so the set-up must be complete before the timed call, and one process runs one mode.
// Apart from email, a time is the smallest of Runs passes. A ratio over its limit is only printed
// as EXCEEDED; the exit code becomes 1 for missing windows, failed reservation, or attendance
// files that fail or differ.
constexpr int Runs = 3;

// The number is plain decimal without padding, so numerado("A", 12) gives "A12". Tables refer to
// one another through these codes, so a key and its references must use the same prefix and
// number.
QByteArray numerado(const char *prefijo, int i)
{
    return prefijo + QByteArray::number(i);
}

// Adds filas rows to a table that must already exist. fila gets the row number from 0 and should
// only set fields, because append and post are done around it here. The local Table ends with the
// function, so it does not stay open during the measured code.
void llenar(dbase::Database &carpeta, const QString &tabla, int filas,
            const std::function<void(Table &, int)> &fila)
{
    Table t(carpeta.name(), tabla);
    t.open();
    for (int i = 0; i < filas; ++i) {
        t.append();
        fila(t, i);
        t.post();
    }
}

// ASIGT is filled with codes that the other four tables also hold: A for subjects, P for teachers,
// G for groups. A changed prefix in one place breaks those references.
void tablasIntercambio(dbase::Database &ztemp)
{
    for (const char *tabla : {"ASIGNOMT", "GRUPOST", "PROFT", "AULAT", "ASIGT"})
        CrearTablaIntercambio(ztemp, QString::fromLatin1(tabla));
    llenar(ztemp, QStringLiteral("ASIGNOMT"), MaxNomAsgs, [](Table &t, int i) {
        t.fieldByName("COD").setBytes(numerado("A", i));
        t.fieldByName("NOMBRE").setBytes(numerado("Asignatura numero ", i));
    });
    llenar(ztemp, QStringLiteral("GRUPOST"), MaxGrupos, [](Table &t, int i) {
        t.fieldByName("ABREV").setBytes(numerado("G", i));
        t.fieldByName("TURNO").setBytes("M");
        // The row number is split over two fields to keep the groups distinct: row 123 gets NIVEL
        // N12 and CURSO 3. tablasOrganizador builds the same split into TNCG and must stay in
        // step.
        t.fieldByName("NIVEL").setBytes(numerado("N", i / 10));
        t.fieldByName("CURSO").setBytes(QByteArray::number(i % 10));
        t.fieldByName("GRUPO").setBytes("A");
        t.fieldByName("MARCO").setBytes(i % 2 ? "1" : "0");
    });
    llenar(ztemp, QStringLiteral("PROFT"), MaxProfes, [](Table &t, int i) {
        t.fieldByName("ABREV").setBytes(numerado("P", i));
        t.fieldByName("NOMBRE").setBytes(numerado("Profesor numero ", i));
        t.fieldByName("EMAIL").setBytes(numerado("p", i) + "@ies.es");
    });
    llenar(ztemp, QStringLiteral("AULAT"), MaxAulas, [](Table &t, int i) {
        t.fieldByName("ABREV").setBytes(numerado("R", i));
        t.fieldByName("MAXALUM").setInt(30);
    });
    // Every group and teacher has ten lines of two hours (15,000 sessions),
    // one of them in a connection of ten groups taught at the same time.
    llenar(ztemp, QStringLiteral("ASIGT"), MaxAsigs, [](Table &t, int i) {
        // The remainders wrap back to the first code after the last one, so a line never names a
        // subject, teacher or group that was not written above.
        t.fieldByName("CASIG").setBytes(numerado("A", i % MaxNomAsgs));
        t.fieldByName("CPROF").setBytes(numerado("P", i % MaxProfes));
        t.fieldByName("CGRUP").setBytes(numerado("G", i % MaxGrupos));
        t.fieldByName("HORAS").setInt(2);
        // Odd lines split their two hours into two sessions and even lines keep one, an average of
        // one and a half per line: 10,000 lines give 15,000 sessions.
        t.fieldByName("SESIONES").setBytes(i % 2 ? "11" : "2");
        t.fieldByName("NCONEX").setBytes(i % 10 ? QByteArray() : QByteArray::number(1 + i / 100));
    });
}

// Starts from the same exchange tables as the import mode, because the organiser's groups must
// match those of GRUPOST, and adds the three tables of its own.
void tablasOrganizador(dbase::Database &ztemp)
{
    tablasIntercambio(ztemp);
    QList<FieldDef> tipos{FieldDef::text("TNCG", 11), FieldDef::text("TNC", 10)};
    // Makes ASIG1, CON1, DIV1 up to ASIG20, CON20, DIV20, which with the two keys gives 62 fields.
    // The loops that fill them must stay within the same 20.
    for (int n = 1; n <= 20; ++n)
        tipos << FieldDef::text(numerado("ASIG", n), 10) << FieldDef::text(numerado("CON", n), 2)
              << FieldDef::text(numerado("DIV", n), 2);
    ztemp.createTable(QStringLiteral("TIPGRUP.DBF"), {tipos, {}});
    llenar(ztemp, QStringLiteral("TIPGRUP"), MaxGrupos, [](Table &t, int i) {
        // Joins turn, level, year and group letter as GRUPOST holds them, so row 123 gives
        // "MN123A".
        t.fieldByName("TNCG").setBytes("M" + numerado("N", i / 10) + QByteArray::number(i % 10) + "A");
        t.fieldByName("TNC").setBytes(numerado("T", i));
        for (int n = 1; n <= 20; ++n) {
            // Each group takes 20 subjects in a row, wrapping at 100: group 0 has A1 to A20, group
            // 4 has A81 to A99 and then A0.
            t.fieldByName(numerado("ASIG", n)).setBytes(numerado("A", (i * 20 + n) % 100));
            // Only the first subject carries a connection letter. TNC followed by that letter,
            // such as T123A, is the form of the keys written to CONEX below.
            t.fieldByName(numerado("CON", n)).setBytes(n == 1 ? "A" : "");
        }
    });
    ztemp.createTable(QStringLiteral("ASIGCURT.DBF"),
                      {{FieldDef::text("NIVEL", 5), FieldDef::text("CURSO", 3), FieldDef::text("ASIG", 10),
                        FieldDef::numeric("HORAS", 5, 1)},
                       {}});
    // Level, year and subject repeat every 100 rows while the hours follow a cycle of 7, so the
    // same combination comes back with other hours: row 0 has 1 and row 100 has 3.
    llenar(ztemp, QStringLiteral("ASIGCURT"), 2000, [](Table &t, int i) {
        t.fieldByName("NIVEL").setBytes(numerado("N", i % 100));
        t.fieldByName("CURSO").setBytes(QByteArray::number(i % 10));
        t.fieldByName("ASIG").setBytes(numerado("A", i % 100));
        t.fieldByName("HORAS").setInt(1 + i % 7);
    });
    // TNCCON is both a field and the tag that indexes it, so a connection can be looked up by its
    // key.
    dbase::TableDef conex{{FieldDef::text("TNCCON", 12), FieldDef::numeric("NCON", 11)},
                          {{"TNCCON", "TNCCON"}}};
    conex.productionIndex = true;
    ztemp.createTable(QStringLiteral("CONEX.DBF"), conex);
    llenar(ztemp, QStringLiteral("CONEX"), 1200, [](Table &t, int i) {
        // 7 and 1200 have no common factor, so each number from 0 to 1199 comes up exactly once
        // but out of order: T0A, T7A, T14A. The index therefore gets its keys unsorted.
        t.fieldByName("TNCCON").setBytes(numerado("T", (i * 7) % 1200) + "A");
    });
}

// Every row of the working tables the import wrote, copied field by field
// into a table of the same shape.
qint64 copiaPlana(dbase::Database &trabajo, dbase::Database &copias)
{
    QElapsedTimer reloj;
    // The clock starts before any table is opened, so opening and creating count in the copy's
    // time as well as the rows.
    reloj.start();
    for (const char *nombre : {"Nomasg.dbf", "grup.DBF", "prof.dbf", "aula.DBF", "asig.dbf"}) {
        Table origen(trabajo.name(), QString::fromLatin1(nombre));
        origen.open();
        dbase::TableDef def = origen.tableDef();
        // The copy has no indexes to keep up, which leaves it as the bare cost of moving the rows.
        def.indexes.clear();
        copias.createTable(QString::fromLatin1(nombre), def);
        Table destino(copias.name(), QString::fromLatin1(nombre));
        destino.open();
        for (origen.first(); !origen.eof(); origen.next()) {
            destino.append();
            // Fields are matched by position, which works because the target was created from the
            // source's own definition. Raw bytes avoid any conversion to numbers or text and back.
            for (int f = 0; f < origen.fieldCount(); ++f)
                destino.field(f).setBytes(origen.field(f).asBytes());
            destino.post();
        }
    }
    // The last pair of tables has already gone out of scope here, so closing them is part of the
    // time.
    return reloj.nsecsElapsed();
}

// Sets up an empty program folder, lets preparar fill the exchange folder, then times importar
// against copiaPlana. importar takes no arguments: it finds its data through ZENTOS_ROOT and the
// globals set here, so those must come first.
int medir(const char *nombre, void (*preparar)(dbase::Database &), const std::function<void()> &importar,
          double limite)
{
    // Declared first so that it is destroyed last: the folder is removed only after the databases
    // and tables inside it are gone.
    QTemporaryDir raiz;
    qputenv("ZENTOS_ROOT", raiz.path().toLocal8Bit());
    QDir().mkpath(raiz.filePath(QStringLiteral("C/ZTEMP")));
    QDir().mkpath(raiz.filePath(QStringLiteral("Zentos")));
    QDir().mkpath(raiz.filePath(QStringLiteral("copias")));
    TDataMod datos(raiz.filePath(QStringLiteral("Zentos")));
    // The global points to a local object, so it has to be cleared again before this function
    // returns.
    DataMod = &datos;
    CarpetaPrograma = datos.Database.folder();
    ReiniciarTablas(datos);
    dbase::Database ztemp(QStringLiteral("BenchZtemp"), raiz.filePath(QStringLiteral("C/ZTEMP")));
    dbase::Database copias(QStringLiteral("BenchCopias"), raiz.filePath(QStringLiteral("copias")));
    preparar(ztemp);
    // Answers the parameters dialog with acceptance at once, so no user is waited for and no
    // waiting enters the time.
    setDialogoParametros([] { return ParametrosAceptados; });

    // Starting from the largest value lets the first run replace both minimums without a special
    // case.
    qint64 importacion = std::numeric_limits<qint64>::max(), copia = importacion;
    QElapsedTimer reloj;
    for (int run = 0; run < Runs; ++run) {
        reloj.start();
        importar();
        importacion = std::min(importacion, reloj.nsecsElapsed());
        // Must follow the import, as it reads the working tables that this run has just written.
        // The two minimums are kept apart and may come from different runs.
        copia = std::min(copia, copiaPlana(datos.Database, copias));
    }
    Table asig(datos.Database.name(), QStringLiteral("asig.dbf"));
    asig.open();
    // Taken from the working table after the last run, so the printed line shows how many class
    // lines really arrived.
    const int lineas = asig.recordCount();
    setDialogoParametros({});
    DataMod = nullptr;
    const double ratio = double(importacion) / double(copia);
    std::printf("%-12s %6d class lines  import %8.1f ms  plain copy %8.1f ms  ratio %.2f (limit %.0f: %s)\n", nombre,
                lineas, importacion / 1e6, copia / 1e6, ratio, limite, ratio <= limite ? "ok" : "EXCEEDED");
    // Going over the limit does not change the result code; it shows only in the printed text.
    return 0;
}

// The program's work windows, as Zentowin makes them.
class FabricaComando : public FabricaDatos
{
public:
    // Adds the solution window to what FabricaDatos supplies. comando needs it because it later
    // checks that this window is open.
    QWidget *CrearMarcoSoluc(QWidget &principal) override { return NuevoMarcoSoluc(principal); }
};

// Runs the menu command with the real main window and then the bare import, both in each pass.
// Fails if the windows cannot be made or if a single run ends without the solution window.
int comando()
{
    QTemporaryDir raiz;
    qputenv("ZENTOS_ROOT", raiz.filePath(QStringLiteral("unidades")).toLocal8Bit());
    QDir().mkpath(raiz.filePath(QStringLiteral("unidades/C/ZTEMP")));
    QDir().mkpath(raiz.filePath(QStringLiteral("Escuela")));
    const QString anterior = QDir::currentPath();
    // The program's folder becomes the current one before any window is made, so relative paths
    // resolve inside the temporary tree.
    QDir::setCurrent(raiz.filePath(QStringLiteral("Escuela")));
    {
        // The inner block ends this database object before the program's windows are created; the
        // tables stay on disk.
        dbase::Database ztemp(QStringLiteral("BenchZtemp"), raiz.filePath(QStringLiteral("unidades/C/ZTEMP")));
        tablasIntercambio(ztemp);
    }
    InstalarVentanaDatos();
    FabricaComando fabrica;
    // Only a pointer is handed over, so fabrica is declared outside the block of the windows,
    // outlives them, and is unset afterwards.
    setFabricaMarcos(&fabrica);
    InstalarVentanasSoluc();
    setDialogoParametros([] { return ParametrosAceptados; });
    qint64 orden = std::numeric_limits<qint64>::max(), importacion = orden;
    bool abierta = true;
    {
        VentanasPrograma ventanas;
        if (!ventanas.creadas())
            return 1;
        TMainForm &principal = ventanas.principal();
        principal.resize(1000, 700);
        principal.show();
        QElapsedTimer reloj;
        for (int run = 0; run < Runs; ++run) {
            // Clears both modified marks so that each pass starts from the same state as the
            // first.
            ArchivoModificado = Modificado = 0;
            // Queued before the command because the assistant is modal: the click has to come from
            // the event loop that runs inside it. If another window, or none, is active by then,
            // nothing is clicked.
            QTimer::singleShot(0, [] {
                if (auto *a = qobject_cast<TFormAsistenteImportarDatos *>(QApplication::activeModalWidget()))
                    a->BSiguienteClick();
            });
            reloj.start();
            MImportardatosClick(principal);
            orden = std::min(orden, reloj.nsecsElapsed());
            // Once false it stays false, so a later good run cannot hide an earlier one without
            // the window.
            abierta = abierta && principal.HayMarcoSoluc();
            // The import alone, as the command runs it: no work window open.
            principal.CerrarVentanas();
            // Objects marked with deleteLater normally wait for the event loop. Delivering those
            // events now makes the windows really go before the tables are reset and the bare
            // import is timed.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Empties the working tables that the command has just filled, outside the timed part.
            ReiniciarTablas(*DataMod);
            reloj.start();
            ImportardatosGestion();
            importacion = std::min(importacion, reloj.nsecsElapsed());
        }
    }
    setDialogoParametros({});
    setFabricaMarcos(nullptr);
    // The old folder is restored before raiz is destroyed, so the process is not standing in a
    // folder that is being removed.
    QDir::setCurrent(anterior);
    const double ratio = double(orden) / double(importacion);
    std::printf("%-12s %6d class lines  command %8.1f ms  import alone %8.1f ms  ratio %.2f (limit 3: %s)%s\n",
                "comando", MaxAsigs, orden / 1e6, importacion / 1e6, ratio, ratio <= 3 ? "ok" : "EXCEEDED",
                abierta ? "" : "  NO SOLUTION WINDOW");
    return abierta ? 0 : 1;
}

// An element of the prepared list: its values, then its own elements.
struct Elemento
{
    // The pointer is kept, not the text, so names must outlive the list; string literals do.
    const char *nombre;
    std::vector<std::pair<const char *, QByteArray>> valores;
    std::vector<Elemento> hijos;
};

// Adds the element under padre, first its values as child elements in list order and then its own
// elements by recursion. The order matters because the finished file is compared byte by byte.
void anadir(pugi::xml_node padre, const Elemento &e)
{
    pugi::xml_node nodo = padre.append_child(e.nombre);
    for (const auto &[nombre, valor] : e.valores) {
        pugi::xml_node v = nodo.append_child(nombre);
        // An empty value gets an element without a text node, which the save flags in
        // escribirLista write as an opening and a closing tag.
        if (!valor.isEmpty())
            v.append_child(pugi::node_pcdata).set_value(valor.constData());
    }
    for (const Elemento &h : e.hijos)
        anadir(nodo, h);
}

// Builds the whole document in memory and saves it in one go through SaveFile, as the measured
// side does, so both sides pay the same for the disk.
bool escribirLista(const std::vector<Elemento> &lista, const QString &ruta)
{
    pugi::xml_document documento;
    pugi::xml_node declaracion = documento.append_child(pugi::node_declaration);
    declaracion.append_attribute("version") = "1.0";
    declaracion.append_attribute("encoding") = "iso-8859-1";
    pugi::xml_node raiz = documento.append_child("zcexport");
    for (const Elemento &e : lista)
        anadir(raiz, e);
    struct Escritor : pugi::xml_writer
    {
        QByteArray bytes;
        void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), qsizetype(size)); }
    } escritor;
    // pugixml holds its text as UTF-8 and converts it to Latin-1 here, so list values with accents
    // must be UTF-8. Raw format adds no line breaks or indentation.
    documento.save(escritor, "", pugi::format_raw | pugi::format_no_empty_element_tags, pugi::encoding_latin1);
    return SaveFile(ruta).saveWhole(escritor.bytes);
}

// Fills the core's arrays directly, without any tables, and writes the same content twice: through
// DocumentoZentoControl and through escribirLista. The ratio means something only if both files
// are equal, so a difference fails the run.
int asistencia()
{
    constexpr int Profesores = 1000;
    constexpr int LineasPorProfesor = 10;
    NumDias = 5;
    NumHoras = 8;
    MediasHoras = 1;
    // One bound serves the three arrays, so each needs room for MaxProfes entries. ID equals the
    // position, which lets the pieces below refer to entities by index.
    for (auto [tabla, cuenta, prefijo] : {std::tuple{&Profes, &NProfes, "P"}, std::tuple{&Grupos, &NGrupos, "G"},
                                          std::tuple{&Aulas, &NAulas, "A"}}) {
        for (int i = 0; i < MaxProfes; ++i) {
            Entidad &e = (*tabla)[std::size_t(i)];
            e.ID = i;
            setField(e.ABREV, numerado(prefijo, i));
        }
        *cuenta = MaxProfes;
    }
    for (int i = 0; i < 100; ++i) {
        NomAsg &n = NomAsgs[std::size_t(i)];
        n.ID = i;
        setField(n.ABREV, numerado("S", i));
        // The byte FA is an accented u in code page 1252. It makes the conversion of non-ASCII
        // text part of the measure.
        setField(n.NOMBRE, numerado("Asignatura n\xFAmero ", i));
    }
    NNomAsgs = 100;
    // The week is counted in half hours: 2 x 8 x 5 = 80 possible starts, 0 to 79.
    const int semana = 2 * NumHoras * NumDias;
    for (int i = 0; i < MaxSesiones; ++i) {
        Sesion &p = Sesiones[std::size_t(i)];
        p = SesionVacia();
        p.Asig = i % MaxAsigs;
        p.NomAsg = i % 100;
        p.Grupo = i % MaxGrupos;
        p.Prof = i % MaxProfes;
        p.Aula = i % MaxAulas;
        p.Inicio = i % semana;
        p.Duracion = std::int8_t(1 + i % 4);
    }
    UltimaSesion = MaxSesiones - 1;

    ContenidoZC contenido;
    contenido.curso = "2026";
    for (int i = 0; i < Profesores; ++i) {
        contenido.profesores.push_back({numerado("P", i), numerado("Profesor n\xFAmero ", i)});
        // Teacher i gets groups i to i + 9, wrapping at the last group, and subjects S0 to S9.
        for (int l = 0; l < LineasPorProfesor; ++l)
            contenido.lineas.push_back({numerado("P", i), numerado("G", (i + l) % MaxGrupos), numerado("S", l)});
    }

    // The same elements as a list made beforehand, every value a ready text.
    const QLocale locale(QLocale::Spanish, QLocale::Spain);
    const int porDia = 2 * NumHoras;
    std::vector<Elemento> lista;
    for (const ProfesorZC &p : contenido.profesores) {
        Elemento profe{"profe", {{"idprof", p.abrev}, {"nombre", cp1252ToUtf8(p.nombre)}, {"clave", "80926"},
                                 {"ndias", "5"}, {"nhoras", "8"}, {"curso", contenido.curso}}, {}};
        // Goes through all the lines for each teacher, which is slow but happens before the clock
        // starts. The subject's name is found by the number in its code: S7 is entry 7 of NomAsgs.
        for (const LineaZC &l : contenido.lineas)
            if (l.prof == p.abrev)
                profe.hijos.push_back({"asigprof", {{"idgrup", l.grup}, {"idasig", l.asig},
                                                    {"texto", cp1252ToUtf8(fieldBytes(NomAsgs[std::size_t(l.asig.mid(1).toInt())].NOMBRE))}}, {}});
        lista.push_back(std::move(profe));
    }
    for (int i = 0; i <= UltimaSesion; ++i) {
        const Sesion &p = Sesiones[std::size_t(i)];
        // Day and hour come from the half-hour start, 16 to a day. Start 17 is day 17 / 16 + 1 = 2
        // and hour (1 + 2) / 2 = 1.5, written "1,5" with the Spanish decimal comma. Duration is
        // halved in the same way.
        lista.push_back({"sesion", {{"idprof", fieldBytes(Profes[std::size_t(p.Prof)].ABREV)},
                                    {"idgrup", fieldBytes(Grupos[std::size_t(p.Grupo)].ABREV)},
                                    {"idasig", fieldBytes(NomAsgs[std::size_t(p.NomAsg)].ABREV)},
                                    {"idaula", fieldBytes(Aulas[std::size_t(p.Aula)].ABREV)},
                                    {"dia", QByteArray::number(p.Inicio / porDia + 1)},
                                    {"hora", locale.toString((p.Inicio % porDia + 2) / 2.0).toLatin1()},
                                    {"dura", locale.toString(p.Duracion / 2.0).toLatin1()}}, {}});
    }

    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("fiexport1.xml"));
    const QString rutaLista = carpeta.filePath(QStringLiteral("lista.xml"));
    qint64 exportacion = std::numeric_limits<qint64>::max(), pugi = exportacion;
    QElapsedTimer reloj;
    bool escrito = true;
    for (int run = 0; run < Runs; ++run) {
        reloj.start();
        // The save stands before the && so that it still runs, and is still timed, after an
        // earlier failure. Building the document is inside the time.
        escrito = SaveFile(ruta).saveWhole(DocumentoZentoControl(contenido, locale)) && escrito;
        exportacion = std::min(exportacion, reloj.nsecsElapsed());
        reloj.start();
        escrito = escribirLista(lista, rutaLista) && escrito;
        pugi = std::min(pugi, reloj.nsecsElapsed());
    }
    QFile a(ruta), b(rutaLista);
    // Compares what the last run left on disk; a file that cannot be opened counts as different.
    const bool iguales = a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
    const double ratio = double(exportacion) / double(pugi);
    std::printf("%-12s %5d teachers %6d pieces  file %8.1f ms  pugixml from a list %8.1f ms  ratio %.2f (limit 2: %s)%s\n",
                "asistencia", Profesores, MaxSesiones, exportacion / 1e6, pugi / 1e6, ratio,
                ratio <= 2 ? "ok" : "EXCEEDED", escrito && iguales ? "" : "  FILES DIFFER");
    return escrito && iguales ? 0 : 1;
}

// The working tables and the core at their limits, every piece placed.
void escuelaExportada(TDataMod &datos)
{
    // Old rows and placed pieces are cleared first, since llenar only appends.
    VaciarTablas();
    VaciarSolucion(true);
    NumDias = 5;
    NumHoras = 8;
    MediasHoras = 1;
    for (int u = 0; u < 2 * NumHoras; ++u) {
        FilaMarco &fila = MarcosHorarios[0][u];
        // Row u is a half hour counted from eight: 0 gives 8:00, 1 gives 8:30 and 15 gives 15:30.
        const QByteArray hora = QByteArray::number(8 + u / 2) + (u % 2 ? ":30" : ":00");
        // The text is copied without a closing zero, so the length stored beside it is what marks
        // its end.
        std::memcpy(fila.HORA, hora.constData(), std::size_t(hora.size()));
        fila.LongHora = std::uint8_t(hora.size());
        std::memcpy(fila.DURA, "30", 2);
        fila.LongDura = 2;
    }
    // Writes each entity to the table and to the core in the same step, so row i and element i
    // carry the same ABREV. nucleo must already have room for n elements.
    const auto entidades = [&](const char *tabla, std::vector<Entidad> &nucleo, int n, const char *prefijo) {
        llenar(datos.Database, QString::fromLatin1(tabla), n, [&](Table &t, int i) {
            t.fieldByName("ABREV").setBytes(numerado(prefijo, i));
            // Picks the second field by the first letter of the table name, in lower case:
            // grup.DBF gets NIVEL, the others NOMBRE.
            t.fieldByName(tabla[0] == 'g' ? "NIVEL" : "NOMBRE").setBytes(numerado("N", i));
            nucleo[std::size_t(i)].ID = i;
            setField(nucleo[std::size_t(i)].ABREV, numerado(prefijo, i));
        });
    };
    entidades("grup.DBF", Grupos, MaxGrupos, "G");
    entidades("prof.dbf", Profes, MaxProfes, "P");
    entidades("aula.DBF", Aulas, MaxAulas, "R");
    llenar(datos.Database, QStringLiteral("Nomasg.dbf"), MaxNomAsgs, [](Table &t, int i) {
        t.fieldByName("ABREV").setBytes(numerado("A", i));
        t.fieldByName("NOMBRE").setBytes(numerado("Asignatura numero ", i));
        NomAsgs[std::size_t(i)].ID = i;
        setField(NomAsgs[std::size_t(i)].ABREV, numerado("A", i));
    });
    // 5 x 8 x 2 = 80 half-hour places, so piece 80 starts again at place 0.
    const int huecos = NumDias * NumHoras * 2;
    for (int i = 0; i < MaxSesiones; ++i) {
        Sesion &s = *ObtenerSesion(i);
        s.Asig = i % MaxAsigs;
        s.NomAsg = i % MaxNomAsgs;
        s.Grupo = i % MaxGrupos;
        s.Prof = i % MaxProfes;
        s.Aula = i % MaxAulas;
        s.ProfElegido = s.AulaElegida = Ninguno;
        s.GrupoReasignado = s.ProfReasignado = s.AulaReasignada = Ninguno;
        s.Inicio = i % huecos;
        s.Duracion = 1;
        // Pieces alternate between 0 and 1, in line with the two units set just below.
        s.Pieza = std::int16_t(i % 2);
        s.Unidades = 2;
        s.NALUM = 25;
    }
    // Holds the index of the last piece, not a count; loops over the pieces run up to and
    // including it.
    UltimaSesion = MaxSesiones - 1;
}

// The exchange tables of entities and periods, there and empty.
void intercambioVacio(dbase::Database &ztemp)
{
    // SOLUC is not among these tables, yet exportar opens it after the writers have run.
    for (const char *tabla : {"ASIGNOMT", "GRUPOST", "PROFT", "AULAT", "DIASHORAST"})
        CrearTablaIntercambio(ztemp, QString::fromLatin1(tabla));
}

// Every row of the tables the writers wrote, copied field by field.
qint64 copiaDeLoEscrito(const std::vector<std::pair<dbase::Database *, QString>> &tablas, dbase::Database &copias)
{
    QElapsedTimer reloj;
    reloj.start();
    int n = 0;
    for (const auto &[carpeta, nombre] : tablas) {
        Table origen(carpeta->name(), nombre);
        origen.open();
        dbase::TableDef def = origen.tableDef();
        def.indexes.clear();
        // Copies are numbered because two sources, Soluc.dbf and SOLUC, differ only in case and
        // extension and could fall on the same file.
        const QString copia = QStringLiteral("copia%1.dbf").arg(n++);
        copias.createTable(copia, def);
        Table destino(copias.name(), copia);
        destino.open();
        for (origen.first(); !origen.eof(); origen.next()) {
            destino.append();
            for (int f = 0; f < origen.fieldCount(); ++f)
                destino.field(f).setBytes(origen.field(f).asBytes());
            destino.post();
        }
    }
    return reloj.nsecsElapsed();
}

// Loads a full school once, then in each run times the two writers together and copies the tables
// they leave.
int exportar()
{
    QTemporaryDir raiz;
    qputenv("ZENTOS_ROOT", raiz.path().toLocal8Bit());
    for (const char *carpeta : {"C/ZTEMP", "Zentos", "copias"})
        QDir().mkpath(raiz.filePath(QLatin1String(carpeta)));
    TDataMod datos(raiz.filePath(QStringLiteral("Zentos")));
    DataMod = &datos;
    CarpetaPrograma = datos.Database.folder();
    ReiniciarTablas(datos);
    escuelaExportada(datos);
    dbase::Database ztemp(QStringLiteral("BenchZtemp"), raiz.filePath(QStringLiteral("C/ZTEMP")));
    dbase::Database exportada(QStringLiteral("BenchExport"), QDir(CarpetaPrograma).filePath(QStringLiteral("Export")));
    dbase::Database copias(QStringLiteral("BenchCopias"), raiz.filePath(QStringLiteral("copias")));

    qint64 exportacion = std::numeric_limits<qint64>::max(), copia = exportacion;
    QElapsedTimer reloj;
    for (int run = 0; run < Runs; ++run) {
        // Fresh empty tables for each run, made before the clock starts, so a later run does not
        // meet the entities of an earlier one.
        intercambioVacio(ztemp);
        reloj.start();
        Exportar();
        Exportar2();
        exportacion = std::min(exportacion, reloj.nsecsElapsed());
        // Has to come after both writers, because it opens the tables that they fill.
        copia = std::min(copia, copiaDeLoEscrito({{&exportada, QStringLiteral("Soluc.dbf")},
                                                   {&ztemp, QStringLiteral("SOLUC")},
                                                   {&ztemp, QStringLiteral("ASIGNOMT")},
                                                   {&ztemp, QStringLiteral("GRUPOST")},
                                                   {&ztemp, QStringLiteral("PROFT")},
                                                   {&ztemp, QStringLiteral("AULAT")},
                                                   {&ztemp, QStringLiteral("DIASHORAST")}},
                                                  copias));
    }
    Table soluc(ztemp.name(), QStringLiteral("SOLUC"));
    soluc.open();
    const int filas = soluc.recordCount();
    DataMod = nullptr;
    const double ratio = double(exportacion) / double(copia);
    std::printf("%-12s %6d SOLUC rows  export %8.1f ms  plain copy %8.1f ms  ratio %.2f (limit 2: %s)\n", "exportar",
                filas, exportacion / 1e6, copia / 1e6, ratio, ratio <= 2 ? "ok" : "EXCEEDED");
    return 0;
}

// Sends once and then repeats the same exports without the mail part. Each side has a single pass,
// and no limit is applied to the ratio.
int email()
{
    EscuelaImpresion impresion;
    escuela(1000);
    qputenv("ZENTOS_ROOT", impresion.dir.filePath(QStringLiteral("raiz")).toLocal8Bit());
    const QString ztemp = impresion.dir.filePath(QStringLiteral("raiz/C/ZTEMP"));
    QDir().mkpath(ztemp);
    std::vector<ProfesorEmail> marcados;
    for (int i = 0; i < NProfes; ++i) {
        const QByteArray abrev = fieldBytes(Profes[std::size_t(i)].ABREV);
        impresion.soloEnTabla(impresion.datos.TablaProf, abrev);
        impresion.soloEnTabla(impresion.datos.TablaGrup, fieldBytes(Grupos[std::size_t(i)].ABREV));
        // Teacher i becomes tutor of group i, which gives each marked teacher two timetables to
        // send. This needs at least as many groups as teachers.
        setField(Grupos[std::size_t(i)].DatosGrupo.TUTOR, abrev);
        marcados.push_back({abrev, abrev.toLower() + "@ies.es"});
    }
    AjustesEmail ajustes;
    ajustes.emailCentro = QStringLiteral("jefatura@ies.es");
    ajustes.asuntoProfes = QStringLiteral("Su horario");
    ajustes.textoProfes = QStringLiteral("Estimado profesor:\r\nle adjuntamos su horario.\r\n");
    // Chooses the hand-over to the outside mail program, which keeps the network out of the
    // measure.
    ajustes.entregaProgramaCorreo = true;

    QElapsedTimer reloj;
    reloj.start();
    int entregados = 0;
    EnviarAProfesores(ajustes, marcados, [&] {
        // Counts the sections of the hand-over file, less one. If the callback is not called, the
        // printed number stays 0.
        entregados = int(IniFile(ztemp + QStringLiteral("/CorreoGmail.ini")).sectionNames().size()) - 1;
    });
    const qint64 envio = reloj.nsecsElapsed();

    reloj.start();
    for (int i = 0; i < NProfes; ++i) {
        // Type 1 exports the teacher's timetable and type 2 that of the group at the same
        // position, matching the pairs set up for the send.
        for (const auto &[tipo, abrev] : {std::pair(1, fieldBytes(Profes[std::size_t(i)].ABREV)),
                                          std::pair(2, fieldBytes(Grupos[std::size_t(i)].ABREV))}) {
            // The engine keeps one file name, so it is set before each export. The type in front
            // keeps a teacher and a group with the same abbreviation in separate files.
            gtPDFEngine1().setFileName(ztemp + QStringLiteral("/solo/") + QString::number(tipo) + fromCp1252(abrev));
            // The abbreviation goes between commas, as a list of one: ",P12,".
            ExportarHorarioPDF(tipo, ',' + abrev + ',');
        }
    }
    const qint64 impresiones = reloj.nsecsElapsed();
    std::printf("%-12s %6d sections  send %9.1f ms  print run alone %9.1f ms  ratio %.2f\n", "email", entregados,
                envio / 1e6, impresiones / 1e6, double(envio) / double(impresiones));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    keepFreedMemoryForReuse();
    useQtEventLoop();
    const QByteArray what = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    // Qt reads this variable when QApplication is built, so it must be set before that. A value
    // the user has already given is kept.
    if (what == "comando" && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (what == "comando")
        return comando();
    // The other modes use the core's arrays directly, so the arrays are reserved before any of
    // them runs. comando has already returned by now.
    if (!ReservarTablas())
        return 1;
    if (what == "importar")
        return medir("importar", tablasIntercambio, [] { ImportardatosGestion(); }, 2);
    if (what == "organizador")
        return medir("organizador", tablasOrganizador, [] { ImportarDatosGrupos(); }, 3);
    if (what == "asistencia")
        return asistencia();
    if (what == "exportar")
        return exportar();
    if (what == "email")
        return email();
    std::fprintf(stderr, "usage: bench_intercambio importar|organizador|comando|asistencia|exportar|email\n");
    // Reached when the argument is absent or unknown; 2 sets it apart from the 1 of a failed run.
    return 2;
}
