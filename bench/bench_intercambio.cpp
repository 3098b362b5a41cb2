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
#include "exchange/DialogoParametros.h"
#include "exchange/FormAsistenteImportarDatos.h"
#include "exchange/Importadores.h"
#include "exchange/OrdenImportar.h"
#include "dataentry/FabricaDatos.h"
#include "solution/FabricaSoluc.h"
#include "transfertool/TablasIntercambio.h"

#include "core/Programa.h"
#include "core/Tablas.h"
#include "database/DataMod.h"
#include "database/Reinicio.h"
#include "shell/Main.h"
#include "shell/ParametrosGenerales.h"

#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"

#include <QApplication>
#include <QTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

using dbase::FieldDef;
using dbase::Table;

constexpr int Runs = 3;

QByteArray numerado(const char *prefijo, int i)
{
    return prefijo + QByteArray::number(i);
}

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
        t.fieldByName("CASIG").setBytes(numerado("A", i % MaxNomAsgs));
        t.fieldByName("CPROF").setBytes(numerado("P", i % MaxProfes));
        t.fieldByName("CGRUP").setBytes(numerado("G", i % MaxGrupos));
        t.fieldByName("HORAS").setInt(2);
        t.fieldByName("SESIONES").setBytes(i % 2 ? "11" : "2");
        t.fieldByName("NCONEX").setBytes(i % 10 ? QByteArray() : QByteArray::number(1 + i / 100));
    });
}

void tablasOrganizador(dbase::Database &ztemp)
{
    tablasIntercambio(ztemp);
    QList<FieldDef> tipos{FieldDef::text("TNCG", 11), FieldDef::text("TNC", 10)};
    for (int n = 1; n <= 20; ++n)
        tipos << FieldDef::text(numerado("ASIG", n), 10) << FieldDef::text(numerado("CON", n), 2)
              << FieldDef::text(numerado("DIV", n), 2);
    ztemp.createTable(QStringLiteral("TIPGRUP.DBF"), {tipos, {}});
    llenar(ztemp, QStringLiteral("TIPGRUP"), MaxGrupos, [](Table &t, int i) {
        t.fieldByName("TNCG").setBytes("M" + numerado("N", i / 10) + QByteArray::number(i % 10) + "A");
        t.fieldByName("TNC").setBytes(numerado("T", i));
        for (int n = 1; n <= 20; ++n) {
            t.fieldByName(numerado("ASIG", n)).setBytes(numerado("A", (i * 20 + n) % 100));
            t.fieldByName(numerado("CON", n)).setBytes(n == 1 ? "A" : "");
        }
    });
    ztemp.createTable(QStringLiteral("ASIGCURT.DBF"),
                      {{FieldDef::text("NIVEL", 5), FieldDef::text("CURSO", 3), FieldDef::text("ASIG", 10),
                        FieldDef::numeric("HORAS", 5, 1)},
                       {}});
    llenar(ztemp, QStringLiteral("ASIGCURT"), 2000, [](Table &t, int i) {
        t.fieldByName("NIVEL").setBytes(numerado("N", i % 100));
        t.fieldByName("CURSO").setBytes(QByteArray::number(i % 10));
        t.fieldByName("ASIG").setBytes(numerado("A", i % 100));
        t.fieldByName("HORAS").setInt(1 + i % 7);
    });
    dbase::TableDef conex{{FieldDef::text("TNCCON", 12), FieldDef::numeric("NCON", 11)},
                          {{"TNCCON", "TNCCON"}}};
    conex.productionIndex = true;
    ztemp.createTable(QStringLiteral("CONEX.DBF"), conex);
    llenar(ztemp, QStringLiteral("CONEX"), 1200, [](Table &t, int i) {
        t.fieldByName("TNCCON").setBytes(numerado("T", (i * 7) % 1200) + "A");
    });
}

// Every row of the working tables the import wrote, copied field by field
// into a table of the same shape.
qint64 copiaPlana(dbase::Database &trabajo, dbase::Database &copias)
{
    QElapsedTimer reloj;
    reloj.start();
    for (const char *nombre : {"Nomasg.dbf", "grup.DBF", "prof.dbf", "aula.DBF", "asig.dbf"}) {
        Table origen(trabajo.name(), QString::fromLatin1(nombre));
        origen.open();
        dbase::TableDef def = origen.tableDef();
        def.indexes.clear();
        copias.createTable(QString::fromLatin1(nombre), def);
        Table destino(copias.name(), QString::fromLatin1(nombre));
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

int medir(const char *nombre, void (*preparar)(dbase::Database &), const std::function<void()> &importar,
          double limite)
{
    QTemporaryDir raiz;
    qputenv("ZENTOS_ROOT", raiz.path().toLocal8Bit());
    QDir().mkpath(raiz.filePath(QStringLiteral("C/ZTEMP")));
    QDir().mkpath(raiz.filePath(QStringLiteral("Zentos")));
    QDir().mkpath(raiz.filePath(QStringLiteral("copias")));
    TDataMod datos(raiz.filePath(QStringLiteral("Zentos")));
    DataMod = &datos;
    CarpetaPrograma = datos.Database.folder();
    ReiniciarTablas(datos);
    dbase::Database ztemp(QStringLiteral("BenchZtemp"), raiz.filePath(QStringLiteral("C/ZTEMP")));
    dbase::Database copias(QStringLiteral("BenchCopias"), raiz.filePath(QStringLiteral("copias")));
    preparar(ztemp);
    setDialogoParametros([] { return ParametrosAceptados; });

    qint64 importacion = std::numeric_limits<qint64>::max(), copia = importacion;
    QElapsedTimer reloj;
    for (int run = 0; run < Runs; ++run) {
        reloj.start();
        importar();
        importacion = std::min(importacion, reloj.nsecsElapsed());
        copia = std::min(copia, copiaPlana(datos.Database, copias));
    }
    Table asig(datos.Database.name(), QStringLiteral("asig.dbf"));
    asig.open();
    const int lineas = asig.recordCount();
    setDialogoParametros({});
    DataMod = nullptr;
    const double ratio = double(importacion) / double(copia);
    std::printf("%-12s %6d class lines  import %8.1f ms  plain copy %8.1f ms  ratio %.2f (limit %.0f: %s)\n", nombre,
                lineas, importacion / 1e6, copia / 1e6, ratio, limite, ratio <= limite ? "ok" : "EXCEEDED");
    return 0;
}

// The program's work windows, as Zentowin makes them.
class FabricaComando : public FabricaDatos
{
public:
    QWidget *CrearMarcoSoluc(QWidget &principal) override { return NuevoMarcoSoluc(principal); }
};

int comando()
{
    QTemporaryDir raiz;
    qputenv("ZENTOS_ROOT", raiz.filePath(QStringLiteral("unidades")).toLocal8Bit());
    QDir().mkpath(raiz.filePath(QStringLiteral("unidades/C/ZTEMP")));
    QDir().mkpath(raiz.filePath(QStringLiteral("Escuela")));
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(raiz.filePath(QStringLiteral("Escuela")));
    {
        dbase::Database ztemp(QStringLiteral("BenchZtemp"), raiz.filePath(QStringLiteral("unidades/C/ZTEMP")));
        tablasIntercambio(ztemp);
    }
    InstalarVentanaDatos();
    FabricaComando fabrica;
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
            ArchivoModificado = Modificado = 0;
            QTimer::singleShot(0, [] {
                if (auto *a = qobject_cast<TFormAsistenteImportarDatos *>(QApplication::activeModalWidget()))
                    a->BSiguienteClick();
            });
            reloj.start();
            MImportardatosClick(principal);
            orden = std::min(orden, reloj.nsecsElapsed());
            abierta = abierta && principal.HayMarcoSoluc();
            // The import alone, as the command runs it: no work window open.
            principal.CerrarVentanas();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ReiniciarTablas(*DataMod);
            reloj.start();
            ImportardatosGestion();
            importacion = std::min(importacion, reloj.nsecsElapsed());
        }
    }
    setDialogoParametros({});
    setFabricaMarcos(nullptr);
    QDir::setCurrent(anterior);
    const double ratio = double(orden) / double(importacion);
    std::printf("%-12s %6d class lines  command %8.1f ms  import alone %8.1f ms  ratio %.2f (limit 3: %s)%s\n",
                "comando", MaxAsigs, orden / 1e6, importacion / 1e6, ratio, ratio <= 3 ? "ok" : "EXCEEDED",
                abierta ? "" : "  NO SOLUTION WINDOW");
    return abierta ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray what = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (what == "comando" && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (what == "comando")
        return comando();
    if (!ReservarTablas())
        return 1;
    if (what == "importar")
        return medir("importar", tablasIntercambio, [] { ImportardatosGestion(); }, 2);
    if (what == "organizador")
        return medir("organizador", tablasOrganizador, [] { ImportarDatosGrupos(); }, 3);
    std::fprintf(stderr, "usage: bench_intercambio importar|organizador|comando\n");
    return 2;
}
