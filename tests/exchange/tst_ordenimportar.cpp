#include "ProgramaImportacion.h"

#include "shell/Documento.h"
#include "shell/Main.h"

#include "dataentry/Datos.h"

#include "database/DataMod.h"

#include "core/AsignaClav.h"
#include "core/Numerar.h"
#include "core/Preparacion.h"
#include "core/Programa.h"
#include "core/Tablas.h"

#include "platform/IniFile.h"
#include "platform/dbase/DbaseTestSupport.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>

namespace {

constexpr int Limite = 30000;

class OrdenImportarTest : public ProgramaImportacion
{
protected:
    bool menuInicio() { return menu("MenuInicio")->isVisible() && !menu("MenuDatos")->isVisible(); }
    bool importado() { return MarcoDatos && principal().HayMarcoSoluc(); }
    bool sinDocumento() { return menuInicio() && !MarcoDatos && !principal().HayMarcoSoluc(); }

    // Runs the command, the earlier document's changes forgotten.
    void importarDeNuevo()
    {
        ArchivoModificado = Modificado = 0;
        importar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool esperarRegistro()
    {
        return QTest::qWaitFor([this] { return !registro().isEmpty(); }, Limite);
    }
};

// The converter of Séneca starts from the program folder with the direction
// word and the window's handle, in the current folder, after the key an
// earlier run left was put back to 0.
TEST_F(OrdenImportarTest, AConverterStartsWithItsCommandLineAndItsKeyEndsTheWait)
{
    escuela();
    convertidor(QStringLiteral("TransZentosSeneca"), "escribir 1");
    ASSERT_TRUE(EscribirTransformado(1));
    int claveAlAbrir = -2;
    alAbrirse([&](TFormAsistenteImportarDatos &a) {
        claveAlAbrir = LeerTransformado();
        EXPECT_TRUE(registro().isEmpty());
        a.ElegirItem(9);
        a.BSiguienteClick();
    });
    importar();
    EXPECT_TRUE(vistoAsistente);
    EXPECT_EQ(claveAlAbrir, 0);
    ASSERT_EQ(registro().size(), 1);
    EXPECT_EQ(registro()[0].section(u'|', 0, 1),
              QStringLiteral("TransZentosSeneca exportar 00000000|") + QDir::currentPath());
    EXPECT_TRUE(importado());
    EXPECT_TRUE(mensajes.shown().empty());
}

// How a converter ends decides what is imported; the process never outlives
// the wait.
TEST_F(OrdenImportarTest, TheConvertersEndDecidesTheImport)
{
    escuela();
    const QString sinFin = QStringLiteral("El programa de conversi\u00F3n ha terminado sin completar el proceso.");
    const struct
    {
        QByteArray orden;
        bool importa;
        QString mensaje;
    } casos[] = {
        {"escribir 1", true, {}},
        {"escribir-salir 1", true, {}},
        {"escribir -1", false, {}},
        {"escribir-salir -1", false, {}},
        {"salir", false, sinFin},
        {"fallar", false, sinFin},
        {"escribir 1x", true, {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.orden.constData());
        const std::size_t antes = mensajes.shown().size();
        if (!caso.mensaje.isEmpty())
            mensajes.answer(IDOK);
        convertidor(QStringLiteral("TransZentosRaices"), caso.orden);
        elegir(25);
        importarDeNuevo();
        EXPECT_EQ(importado(), caso.importa);
        EXPECT_EQ(menuInicio(), !caso.importa);
        ASSERT_EQ(mensajes.shown().size(), antes + (caso.mensaje.isEmpty() ? 0 : 1));
        if (!caso.mensaje.isEmpty()) {
            EXPECT_EQ(mensajes.shown().back().text, caso.mensaje);
        }
        for (qint64 pid : procesos())
            EXPECT_NE(::kill(pid_t(pid), 0), 0);
    }
}

// Anterior ends the converter and shows the first page with the key at 0;
// the wait goes on until the key is written.
TEST_F(OrdenImportarTest, AnteriorDuringTheWaitEndsTheConverterButNotTheWait)
{
    escuela();
    convertidor(QStringLiteral("TransZentosSeneca"), "esperar");
    bool visto = false;
    elegir(9, [&](TFormAsistenteImportarDatos &a) {
        ASSERT_TRUE(esperarRegistro());
        EscribirTransformado(5);
        a.BAnteriorClick();
        visto = true;
        EXPECT_EQ(::kill(pid_t(procesos().at(0)), 0), -1);
        EXPECT_EQ(a.Pagina, 1);
        EXPECT_TRUE(a.RadioGroup1->isVisible());
        EXPECT_EQ(LeerTransformado(), 0);
        EXPECT_TRUE(a.ProcesoImportar.Esperando());
        EscribirTransformado(1);
    });
    importar();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(importado());
}

// Giving up on the first page leaves no document, from either menu, with the
// new document's path in the last folder.
TEST_F(OrdenImportarTest, GivingUpOnTheFirstPageLeavesNoDocument)
{
    escuela();
    ASSERT_TRUE(writeIniString(RutaIniPrograma(), "Path", "Path", "C:\\Horarios\\"));
    for (bool escape : {false, true})
        for (bool conDocumento : {false, true}) {
            SCOPED_TRACE(QStringLiteral("escape %1, document %2").arg(escape).arg(conDocumento).toStdString());
            if (conDocumento) {
                elegir(0);
                importarDeNuevo();
                ASSERT_TRUE(menu("MenuDatos")->isVisible());
            }
            int tag = 0;
            alAbrirse([&](TFormAsistenteImportarDatos &a) {
                if (escape)
                    QTest::keyClick(&a, Qt::Key_Escape);
                else
                    a.BCerrar->click();
                tag = a.Tag;
            });
            importarDeNuevo();
            EXPECT_EQ(tag, -1);
            EXPECT_TRUE(sinDocumento());
            EXPECT_EQ(RutaArchivo, QStringLiteral("C:\\Horarios\\anonimo.dat"));
        }
    EXPECT_TRUE(registro().isEmpty());
}

// The choices read by the program itself start nothing; each but the first
// drops the subject catalogue of the last import.
TEST_F(OrdenImportarTest, BuiltInChoicesStartNothingAndImportTheExchangeTables)
{
    escuela();
    for (int item : {0, 3, 20}) {
        SCOPED_TRACE(item);
        carpetaZtemp->createTable(QStringLiteral("MATIB.DBF"), {{dbase::FieldDef::text("ABREV", 10)}, {}});
        QFile indice(ztemp(QStringLiteral("MATIB.MDX")));
        ASSERT_TRUE(indice.open(QIODevice::WriteOnly));
        indice.close();
        elegir(item);
        importarDeNuevo();
        EXPECT_TRUE(importado());
        EXPECT_EQ(NGrupos, 2);
        EXPECT_EQ(LeerTransformado(), 0);
        EXPECT_EQ(QFile::exists(ztemp(QStringLiteral("MATIB.DBF"))), item == 0);
        EXPECT_EQ(QFile::exists(ztemp(QStringLiteral("MATIB.MDX"))), item == 0);
    }
    EXPECT_TRUE(registro().isEmpty());
}

// "IES 2000" starts in its own folder, which is current for the start only;
// its exit ends nothing, and Cerrar imports what it left.
TEST_F(OrdenImportarTest, IesTwoThousandWaitsForCerrarAndImports)
{
    escuela();
    ASSERT_TRUE(QDir().mkpath(nativePath(QStringLiteral("c:\\zentoies"))));
    convertidor(QStringLiteral("ZentoIES"), "salir");
    const QString actual = QDir::currentPath();
    elegir(6, [&](TFormAsistenteImportarDatos &a) {
        ASSERT_TRUE(esperarRegistro());
        EXPECT_EQ(QDir::currentPath(), actual);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !a.ProcesoImportar.ProcesoVivo(); }, Limite));
        a.BCerrar->click();
        EXPECT_EQ(a.Tag, 6);
    });
    importarDeNuevo();
    ASSERT_EQ(registro().size(), 1);
    EXPECT_EQ(registro()[0].section(u'|', 1, 1), QDir(nativePath(QStringLiteral("c:\\zentoies"))).canonicalPath());
    EXPECT_TRUE(mensajes.shown().empty());
    EXPECT_TRUE(importado());
}

// A converter that cannot start is named; the wizard waits for Cerrar. One
// that never writes is ended by Cerrar.
TEST_F(OrdenImportarTest, CerrarEndsAWaitForAMissingOrSilentConverter)
{
    for (bool instalado : {false, true}) {
        SCOPED_TRACE(instalado);
        if (instalado)
            convertidor(QStringLiteral("TransZentosSaga"), "esperar");
        else
            mensajes.answer(IDOK);
        const std::size_t antes = mensajes.shown().size();
        elegir(7, [&](TFormAsistenteImportarDatos &a) {
            if (instalado) {
                ASSERT_TRUE(esperarRegistro());
            }
            EXPECT_EQ(mensajes.shown().size(), antes + (instalado ? 0 : 1));
            EXPECT_EQ(a.Pagina, 2);
            EXPECT_TRUE(a.isVisible());
            a.BCerrar->click();
        });
        importarDeNuevo();
        if (!instalado) {
            ASSERT_EQ(mensajes.shown().size(), antes + 1);
            EXPECT_EQ(mensajes.shown().back().text, QStringLiteral("No se puede iniciar TransZentosSaga.exe"));
        }
        EXPECT_TRUE(sinDocumento());
        EXPECT_EQ(registro().size(), instalado ? 1 : 0);
    }
}

// A damaged exchange table stops the import once, naming the table.
TEST_F(OrdenImportarTest, ADamagedTableIsShownOnceAndLeavesNoDocument)
{
    escuela();
    QFile asignaturas(ztemp(QStringLiteral("ASIGT.DBF")));
    ASSERT_TRUE(asignaturas.resize(asignaturas.size() - 60));
    mensajes.answer(IDOK);
    elegir(0);
    importarDeNuevo();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(mensajes.shown()[0].text.contains(QLatin1String("ASIGT")));
    EXPECT_EQ(mensajes.shown()[0].caption, QString::fromLatin1(TituloAplicacion));
    EXPECT_TRUE(sinDocumento());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const auto etiquetas = principal().statusBar()->findChildren<QLabel *>();
    ASSERT_FALSE(etiquetas.isEmpty());
    EXPECT_NE(etiquetas[0]->text(), QStringLiteral("Importando"));
}

// The save question: a save that fails keeps the document and its windows;
// No drops them.
TEST_F(OrdenImportarTest, TheSaveQuestionKeepsTheDocumentWhenTheSaveFails)
{
    escuela();
    for (int respuesta : {IDNO, IDYES}) {
        SCOPED_TRACE(respuesta);
        elegir(0);
        importarDeNuevo();
        ASSERT_TRUE(importado());
        const std::size_t antes = mensajes.shown().size();
        RutaArchivo = QDir(raiz.path()).filePath(QStringLiteral("no/existe/horario.dat"));
        ArchivoModificado = 1;
        mensajes.answer(respuesta);
        if (respuesta == IDYES)
            mensajes.answer(IDOK); // the failed save says why
        alAbrirse([](TFormAsistenteImportarDatos &a) { a.BCerrar->click(); });
        importar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(mensajes.shown().size(), antes + (respuesta == IDYES ? 2 : 1));
        EXPECT_EQ(vistoAsistente, respuesta == IDNO);
        EXPECT_EQ(importado(), respuesta == IDYES);
        EXPECT_EQ(ArchivoModificado, respuesta == IDYES ? 1 : 0);
    }
}

// A finished import: an unnamed modified document, its panels sized for a
// new one, the data-entry window in front and a solution window.
TEST_F(OrdenImportarTest, AFinishedImportOpensTheDataAndASolution)
{
    escuela();
    elegir(0);
    importarDeNuevo();
    ASSERT_TRUE(importado());
    const int barra = principal().findChild<QWidget *>(QStringLiteral("SpeedBarInicio"))->height();
    EXPECT_EQ(AnchoPanelInfo, principal().frameGeometry().width() - 500);
    EXPECT_EQ(AltoPanelSol, (principal().frameGeometry().height() - barra) / 2);
    EXPECT_EQ(AltoPanelSolGuardado, AltoPanelSol);
    EXPECT_TRUE(principal().windowTitle().endsWith(QLatin1String("anonimo")));
    EXPECT_EQ(ArchivoModificado, 1);
    EXPECT_EQ(Modificado, 0);
    EXPECT_EQ(PreguntarComprobaciones, 1);
    QWidget *foco = principal().focusWidget();
    EXPECT_TRUE(foco == MarcoDatos || MarcoDatos->isAncestorOf(foco));
    EXPECT_EQ(NAsigs, 3);
    EXPECT_TRUE(menu("MenuDatos")->isVisible());
}

} // namespace

namespace {

// Class lines the preparation refuses leave the data-entry window open on
// the imported data, without a solution window, the optional checks still
// not offered.
TEST_F(OrdenImportarTest, LinesThatCannotBeNumberedLeaveOnlyTheDataWindow)
{
    escuela();
    intercambio(QStringLiteral("ASIGT"), {{{"CASIG", "MAT"}, {"CPROF", "ANA"}, {"CGRUP", "1A"}, {"HORAS", "40"},
                                           {"SESIONES", "1111111111111111111111111111111111111111"}}});
    elegir(0);
    importarDeNuevo();
    EXPECT_TRUE(MarcoDatos);
    EXPECT_FALSE(principal().HayMarcoSoluc());
    EXPECT_EQ(PreguntarComprobaciones, 0);
    PreguntarComprobaciones = 1;
}

// The class lines as the file on disk holds them, in its order: subject,
// subject name, N and N2, read without the table layer.
QList<QByteArray> LineasEnArchivo()
{
    QFile archivo(DataMod->Database.filePath(QStringLiteral("Asig")));
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    const PlainTable tabla = readPlain(archivo.readAll());
    const auto campo = [&tabla](const QByteArray &registro, const QByteArray &nombre) {
        int desde = 1;
        for (const PlainField &f : tabla.fields) {
            if (f.name == nombre)
                return registro.mid(desde, f.length).trimmed();
            desde += f.length;
        }
        return QByteArray("?");
    };
    QList<QByteArray> lineas;
    for (const QByteArray &registro : tabla.records)
        lineas << campo(registro, "ASIG") + '|' + campo(registro, "NOMASIG") + '|' + campo(registro, "N") + '|'
                      + campo(registro, "N2");
    return lineas;
}

// The imported lines reach the file with the subject names the data window
// gives them, numbered by the checks as the page shows them (by subject),
// also when the checks refuse them and no solution follows.
TEST_F(OrdenImportarTest, TheImportedLinesReachTheFileWithTheWindowsNamesAndTheChecksNumbers)
{
    const struct
    {
        const char *caso;
        std::vector<FilaIntercambio> lineas;
        QList<QByteArray> enArchivo;
    } casos[] = {
        {"numbered",
         {{{"CASIG", "MAT"}, {"CPROF", "ANA"}, {"CGRUP", "1A"}, {"HORAS", "2"}, {"SESIONES", "11"}},
          {{"CASIG", "LEN"}, {"CPROF", "LUIS"}, {"CGRUP", "1A"}, {"HORAS", "2"}, {"SESIONES", "11"}},
          {{"CASIG", "MAT"}, {"CPROF", "ANA"}, {"CGRUP", "1B"}, {"HORAS", "2"}, {"SESIONES", "11"}}},
         {"MAT|Matematicas|2|2", "LEN|Lengua|1|1", "MAT|Matematicas|3|3"}},
        {"refused",
         {{{"CASIG", "MAT"}, {"CPROF", "ANA"}, {"CGRUP", "1A"}, {"HORAS", "40"},
           {"SESIONES", "1111111111111111111111111111111111111111"}}},
         {"MAT|Matematicas|1|1"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        escuela();
        intercambio(QStringLiteral("ASIGT"), c.lineas);
        elegir(0);
        importarDeNuevo();
        ASSERT_TRUE(MarcoDatos);
        EXPECT_EQ(LineasEnArchivo(), c.enArchivo);
    }
    PreguntarComprobaciones = 1;
}

// An import stopped after the class lines were read leaves them in their
// working table as the importer wrote them, as when they reached the file
// before the next table was read.
TEST_F(OrdenImportarTest, AnImportStoppedAfterTheClassLinesLeavesThemInTheirFile)
{
    escuela();
    intercambio(QStringLiteral("ORIGENES_C"),
                {{{"C_ORIHOR", "01"}, {"D_ORIHOR", "Uno"}}, {{"C_ORIHOR", "02"}, {"D_ORIHOR", "Dos"}}});
    QFile conciertos(ztemp(QStringLiteral("ORIGENES_C.DBF")));
    ASSERT_TRUE(conciertos.resize(conciertos.size() - 20));
    mensajes.answer(IDOK);
    elegir(0);
    importarDeNuevo();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(mensajes.shown()[0].text.contains(QLatin1String("ORIGENES_C"))) << mensajes.shown()[0].text.toStdString();
    EXPECT_TRUE(sinDocumento());
    EXPECT_EQ(LineasEnArchivo(), (QList<QByteArray>{"MAT||1|", "LEN||2|", "MAT||3|"}));
}

} // namespace

namespace {

// The class lines with their keys and working records, the teacher
// distribution rows and the connections' members and grids, each as bytes
// under a name that tells which one differs.
std::map<std::string, QByteArray> EstadoNucleo()
{
    std::map<std::string, QByteArray> estado;
    const auto bytes = [](const auto &registro) {
        return QByteArray(reinterpret_cast<const char *>(&registro), qsizetype(sizeof registro));
    };
    const auto todos = [](const auto &registros) {
        return QByteArray(reinterpret_cast<const char *>(registros.data()),
                          qsizetype(registros.size() * sizeof registros[0]));
    };
    for (int i = 0; i < NAsigs; ++i) {
        estado["Asigs " + std::to_string(i)] = bytes(Asigs[std::size_t(i)]);
        estado["AuxAsigs " + std::to_string(i)] = bytes(AuxAsigs[std::size_t(i)]);
    }
    for (int i = 0; i < NAsigProfs; ++i)
        estado["AsigProfs " + std::to_string(i)] = bytes(AsigProfs[std::size_t(i)]);
    estado["NAsigs NAsigProfs"] = QByteArray::number(NAsigs) + ' ' + QByteArray::number(NAsigProfs);
    estado["Conexiones"] = todos(Conexiones);
    estado["NMiembrosConex"] = todos(NMiembrosConex);
    for (std::size_t c = 0; c < MiembrosConex.size(); ++c) {
        if (!MiembrosConex[c].empty())
            estado["MiembrosConex " + std::to_string(c)] = todos(MiembrosConex[c]);
        if (!RejillasConex[c].empty())
            estado["RejillasConex " + std::to_string(c)] = todos(RejillasConex[c]);
    }
    return estado;
}

// The data-entry window as the program makes it; once made, the core it
// carried in is noted, its lines are read again as the window reads them,
// and the core is noted again.
class FabricaQueRelee : public FabricaDatos
{
public:
    QWidget *CrearMarcoDatos(QWidget &principal) override
    {
        QWidget *ventana = FabricaDatos::CrearMarcoDatos(principal);
        leido = EstadoNucleo();
        dynamic_cast<TMarcoDatos &>(*ventana).AsigsAMemoria();
        AsignaClav();
        releido = EstadoNucleo();
        return ventana;
    }

    std::map<std::string, QByteArray> leido;
    std::map<std::string, QByteArray> releido;
};

// The imported lines enter the core in one reading: reading them once more
// changes none of the lines, their keys, the teacher distribution rows the
// reading added or the connections. The school has a line whose teacher is
// "*", whose distribution row the reading adds, and a connection of two
// groups.
TEST_F(OrdenImportarTest, ReadingTheImportedLinesAgainChangesNothingInTheCore)
{
    escuela();
    intercambio(QStringLiteral("ASIGT"),
                {{{"CASIG", "MAT"}, {"CPROF", "ANA"}, {"CGRUP", "1A"}, {"CAULA", "A1"}, {"HORAS", "2"}, {"SESIONES", "11"}},
                 {{"CASIG", "LEN"}, {"CPROF", "*"}, {"CGRUP", "1A"}, {"HORAS", "2"}, {"SESIONES", "11"}},
                 {{"CASIG", "LEN"}, {"CPROF", "LUIS"}, {"CGRUP", "1B"}, {"HORAS", "3"}, {"SESIONES", "21"}, {"NCONEX", "1"}},
                 {{"CASIG", "MAT"}, {"CPROF", "ANA"}, {"CGRUP", "1A"}, {"HORAS", "3"}, {"SESIONES", "21"}, {"NCONEX", "1"}}});
    FabricaQueRelee releer;
    setFabricaMarcos(&releer);
    const auto restaurar = qScopeGuard([this] { setFabricaMarcos(&fabrica); });
    elegir(0);
    importarDeNuevo();
    ASSERT_TRUE(MarcoDatos);

    ASSERT_EQ(NAsigs, 4);
    EXPECT_EQ(NMiembrosConex[1], 2);
    EXPECT_NE(AuxAsigs[1].FilaAsigProf, Ninguno);
    ASSERT_EQ(releer.leido.size(), releer.releido.size());
    for (const auto &[parte, bytes] : releer.leido)
        EXPECT_EQ(bytes, releer.releido[parte]) << parte;
}

} // namespace
