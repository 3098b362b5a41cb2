/*
 * Runs the program's main window with fake data-entry and solution windows and checks the commands
 * that open, save, merge, create and recover documents. A factory hands out the fakes, which write
 * what they are asked into a shared log. Scripted messages and file dialogs answer in the order
 * queued, so answers are set before the command that needs them. The program keeps its state in
 * globals; the fixture therefore gives each test a temporary folder and puts those globals back.
 * Closed windows are deleted only later, which many tests control explicitly.
 */
#include "shell/Config.h"
#include "shell/Documento.h"
#include "shell/Estados.h"
#include "shell/Fuentes.h"
#include "shell/Main.h"
#include "shell/ParaGen.h"
#include "shell/Respaldo.h"

#include "support/QtPrinting.h"

#include "document/support/DocumentoAntiguo.h"
#include "document/support/EscuelaDocumento.h"

#include "database/DataMod.h"
#include "database/Error.h"

#include "core/Ajustes.h"
#include "core/Colocacion.h"
#include "core/Deshacer.h"
#include "core/Estructura.h"
#include "core/Programa.h"
#include "core/Tablas.h"

#include "platform/Ayuda.h"
#include "platform/Cp1252.h"
#include "platform/DialogoArchivo.h"
#include "platform/IniFile.h"
#include "platform/Mensaje.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Tests clear it just before the step they measure and compare it whole, so an unexpected extra
// call fails as surely as a missing one.
std::string registro;   // what the fake windows were asked, in order
// Kept apart from registro because destruction comes with the deferred deletion, at some point
// after the command that closed the window.
std::string destruidas; // the fake data windows gone, in order

class DatosFalsos : public QWidget, public VentanaDatos
{
public:
    explicit DatosFalsos(QWidget *parent) : QWidget(parent) { registro += "datos "; }
    // A real window may still read the core as it goes.
    ~DatosFalsos() override { destruidas += NomAsgs.empty() ? "sin-nucleo " : "con-nucleo "; }
    int ComprobarTodo() override
    {
        registro += "comprobar ";
        // Returns the global that the tests set, so a test decides the outcome of the checks by
        // writing HayErrores.
        return HayErrores;
    }
    void Renumerar() override { registro += "renumerar "; }
    int Alto() const override { return 400; }
    int PosicionSplitErrores() const override { return split; }
    void SetPosicionSplitErrores(int posicion) override { split = posicion; }
    void Cortar() override { registro += "cortar "; }
    void SuprimirLinea(bool preguntar) override { registro += preguntar ? "suprimir-preguntando " : "suprimir "; }
    void DuplicarLinea() override { registro += "duplicar "; }
    void ReplicarLinea(int en) override { registro += "replicar-" + std::to_string(en) + ' '; }
    void PonerFuente(const FuenteGuardada &f) override { fuente = f; }
    QString Pagina() const override { return pagina; }

    // Starts equal to Alto(), which is the position that leaves the list of errors closed.
    int split = 400;
    FuenteGuardada fuente{};
    // The page decides which table the solution window is synchronised with; tests assign it
    // directly instead of switching tabs.
    QString pagina = QStringLiteral("TabNomAsg");
};

class SolucFalsa : public QWidget, public VentanaSoluc
{
public:
    explicit SolucFalsa(QWidget *parent) : QWidget(parent)
    {
        // The commands of a solution window reach the core through it; a
        // freed one would be caught by AddressSanitizer.
        auto *celda = new QLineEdit(this);
        // A child that can take the focus; the focus test finds it by this name.
        celda->setObjectName(QStringLiteral("celda"));
        registro += "soluc ";
    }
    // Counted instead of logged, so refreshing does not disturb the tests that compare registro.
    void Refrescar() override { ++refrescos; }
    int Vista() const override { return vista; }
    void EditarCelda() override { registro += "editar-celda "; }
    void EditarFila() override { registro += "editar-fila "; }
    void CopiarHorarioClip() override { registro += "clip-uno "; }
    void CopiarHorariosClip() override { registro += "clip-todos "; }
    void PonerFuente(const FuenteGuardada &f) override { fuente = f; }
    QString Pagina() const override { return pagina; }
    void SituarEn(const QString &tabla, const QByteArray &abreviatura) override
    {
        // Trims the padding of the database field and records whether DataMod->Sincronizando was
        // set while the call ran. A teacher gives, for example, "TablaProf=LUIS sincronizando ".
        registro += tabla.toStdString() + '=' + abreviatura.trimmed().toStdString()
            + (DataMod->Sincronizando ? " sincronizando " : " ");
    }

    int refrescos = 0;
    // Selects which action the edit and clipboard buttons take; tests write it in place of
    // changing tabs.
    int vista = 1;
    FuenteGuardada fuente{};
    QString pagina = QStringLiteral("TabProfe");
};

// Merges as the wizard does: the core emptied, then filled with the school
// when it succeeds.
class FusionFalsa : public QDialog
{
public:
    FusionFalsa(QWidget *parent, int tag) : QDialog(parent), m_tag(tag) {}

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        // Happens whatever the outcome, so after a failed merge the previous document is no longer
        // in the core.
        VaciarTablas();
        VaciarSolucion(true);
        if (m_tag == 1)
            escuela::crear();
        // The caller learns the outcome from this property. The dialog's result cannot tell, being
        // 0 in both cases.
        setProperty("Tag", m_tag);
        registro += "asistente ";
        // Queued instead of called at once, so the dialog closes from its own event loop and not
        // from inside the event that shows it.
        QTimer::singleShot(0, this, [this] { done(0); });
    }

private:
    int m_tag;
};

class FabricaFalsa : public FabricaMarcos
{
public:
    // 1 makes the wizard succeed; a test sets 0 for a merge that fails.
    int tagFusion = 1;
    QDialog *CrearAsistenteFundirHorarios(QWidget &principal) override
    {
        // The main window becomes the parent, as it does for both work windows, so it owns what
        // the factory returns.
        return new FusionFalsa(&principal, tagFusion);
    }
    QWidget *CrearMarcoDatos(QWidget &principal) override { return new DatosFalsos(&principal); }
    QWidget *CrearMarcoSoluc(QWidget &principal) override { return new SolucFalsa(&principal); }
};

// Answers the general-parameters dialog each time it is shown, in order, and
// notes whether it was the instance of the showing before.
class RespuestasParaGen
{
public:
    explicit RespuestasParaGen(std::vector<int> respuestas) : m_respuestas(std::move(respuestas))
    {
        // The dialog blocks its caller in a modal loop, so the answers come from a timer that also
        // runs inside that loop. Ticks that find another modal window, or none, do nothing and
        // wait for the next one.
        QObject::connect(&m_reloj, &QTimer::timeout, [this] {
            auto *dialogo = dynamic_cast<TFormParaGen *>(QApplication::activeModalWidget());
            if (!dialogo || m_respuestas.empty())
                return;
            // m_anterior is a QPointer and turns null when the dialog is destroyed. A new dialog
            // that happens to get the same address therefore still counts as "nueva".
            mostrado += m_anterior == dialogo ? "misma " : "nueva ";
            m_anterior = dialogo;
            const int r = m_respuestas.front();
            // The answer is removed before the dialog closes, so a later tick cannot use it for
            // the next showing.
            m_respuestas.erase(m_respuestas.begin());
            dialogo->done(r);
        });
        // An interval of 0 fires on each pass of the event loop, so a dialog is answered soon
        // after it appears.
        m_reloj.start(0);
    }
    // An answer left over means that the dialog was shown fewer times than the test expected.
    // Scope therefore matters: the check takes place where the object goes away.
    ~RespuestasParaGen() { EXPECT_TRUE(m_respuestas.empty()); }

    std::string mostrado;

private:
    std::vector<int> m_respuestas;
    QPointer<QDialog> m_anterior;
    // Declared last and so destroyed first: the timer is gone before the answers and the pointer
    // that its handler uses.
    QTimer m_reloj;
};

// Empty for a file that cannot be opened, which the tests use to show that a missing file was not
// created.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed assertion leaves this helper only, not the test that called it.
void escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

std::string problemas(const QStringList &lista)
{
    return lista.join(u'\n').toStdString();
}

// The program started in a folder of its own with fake work windows, its
// window 1000 x 700 on screen.
class VentanasTrabajo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        // Copied before the program starts, because a new document and the school overwrite these
        // tables and they outlive the test.
        std::memcpy(&marcos, &MarcosHorarios, sizeof marcos);
        std::memcpy(&diasHoras, &DiasHoras, sizeof diasHoras);
        std::memcpy(&dias, &NombresDias, sizeof dias);
        // Links are resolved here, so paths built from carpeta can be compared with those the
        // program takes from the current folder.
        carpeta = QDir(raiz.path()).canonicalPath() + QStringLiteral("/Escuela");
        QDir().mkpath(carpeta);
        QDir::setCurrent(carpeta);
        // Installed before any work window is created, since the main window gets its frames from
        // this factory.
        setFabricaMarcos(&fabrica);
        ventanas = std::make_unique<VentanasPrograma>();
        ASSERT_TRUE(ventanas->creadas());
        ventana().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana()));
        // 1000 x 700 from frame to frame.
        ventana().resize(QSize(1000, 700) - (ventana().frameGeometry().size() - ventana().size()));
        QCoreApplication::processEvents();
        ASSERT_EQ(ventana().frameGeometry().size(), QSize(1000, 700));
        // As every document replacement does first.
        ventana().CerrarVentanas();
        // CerrarVentanas leaves the windows to deferred deletion. Running it here makes sure that
        // none from the start-up is still among the children when a test begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        registro.clear();
    }

    void TearDown() override
    {
        EXPECT_TRUE(mensajes.problems().isEmpty()) << problemas(mensajes.problems());
        EXPECT_TRUE(dialogos.problems().isEmpty()) << problemas(dialogos.problems());
        // No unsaved changes may remain when the windows go.
        ArchivoModificado = Modificado = 0;
        // The windows are destroyed while the factory and the scripted dialogs still exist; these
        // are removed or destroyed afterwards.
        ventanas.reset();
        setFabricaMarcos(nullptr);
        // Leaves the temporary folder before raiz deletes it.
        QDir::setCurrent(anterior);
        RutaArchivo.clear();
        HayErrores = 0;
        HorarioAbierto = 0;
        // What a new document or the school set, for the tests after.
        std::memcpy(&MarcosHorarios, &marcos, sizeof marcos);
        std::memcpy(&DiasHoras, &diasHoras, sizeof diasHoras);
        std::memcpy(&NombresDias, &dias, sizeof dias);
        EstructuraPorDefecto();
        MediasHoras = UsarBandas = 0;
        VistaPrGrAs = ProfIndet = AulaIndet = AulasAlter = ConexFlex = MacrosPref = 0;
        // Comes after the structure and the flags have their default values again, so the blocks
        // are rebuilt from those.
        ReconstruirBloques();
    }

    TMainForm &ventana() { return ventanas->principal(); }

    template <typename T = QObject>
    T *componente(const char *nombre)
    {
        T *c = ventana().findChild<T *>(QLatin1String(nombre));
        // Reports a misspelt name here, since the null pointer alone would not say which component
        // was wanted.
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }

    // Reads the property because actions and widgets both have "enabled" but share no class that
    // declares it. One helper thus covers menu entries, buttons and panels.
    bool activo(const char *nombre) { return componente(nombre)->property("enabled").toBool(); }

    // The small school saved as nombre in the program folder; the core
    // emptied again.
    QString guardarEscuela(const QString &nombre)
    {
        escuela::crear();
        const QString ruta = carpeta + u'/' + nombre;
        // The path is swapped only for the save and then put back, so making a file does not
        // change which document is in hand.
        const QString enMano = std::exchange(RutaArchivo, ruta);
        EXPECT_TRUE(SalvarArchivo());
        RutaArchivo = enMano;
        // The tables are left empty, so a test that needs files and an open document creates the
        // files first. Creating one afterwards would wipe the open document from the core.
        VaciarTablas();
        VaciarSolucion(true);
        return ruta;
    }

    // Opened with the open command, as the user does.
    void abrir(const QString &ruta)
    {
        // The choice is queued first because FileOpen shows the dialog and returns only when the
        // command is complete.
        dialogos.choose(ruta);
        ventana().FileOpen();
        ASSERT_EQ(RutaArchivo, ruta);
        // Removes the windows that the command replaced, then the log starts clean, so the test's
        // next comparison does not include the opening.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        registro.clear();
    }

    int altoPanelSol() { return componente<QWidget>("PanelSol")->height(); }

    QTemporaryDir raiz;
    QString carpeta;
    // Read when the fixture is constructed, before SetUp changes the current folder.
    const QString anterior = QDir::currentPath();
    decltype(MarcosHorarios) marcos;
    decltype(DiasHoras) diasHoras;
    decltype(NombresDias) dias;
    FabricaFalsa fabrica;
    std::unique_ptr<VentanasPrograma> ventanas;
    ScriptedMessages mensajes;
    ScriptedFileDialogs dialogos;
};

TEST_F(VentanasTrabajo, DiezVentanasDeSolucionComoMaximoYCadaUnaEnSuHueco)
{
    // Eleven requests for ten slots: the last one creates nothing, and the log shows ten solution
    // windows.
    for (int i = 0; i < 11; ++i)
        ventana().CrearMarcoSoluc();
    // The first one made the data-entry window it needs.
    EXPECT_EQ(registro, "datos soluc soluc soluc soluc soluc soluc soluc soluc soluc soluc ");
    EXPECT_TRUE(activo("MMarcoSoluciones"));
    EXPECT_TRUE(activo("MSoluciones"));
    EXPECT_TRUE(activo("MExportar"));

    ASSERT_TRUE(ListaMarcoSoluc[0]);
    // Slot 0 sits inside the panel of the main window. The other nine are separate windows that
    // stay on top and have the main window as parent.
    EXPECT_EQ(ListaMarcoSoluc[0]->parentWidget(), componente<QWidget>("PanelSol"));
    EXPECT_FALSE(ListaMarcoSoluc[0]->isWindow());
    for (int i = 1; i < MaxMarcosSoluc; ++i) {
        ASSERT_TRUE(ListaMarcoSoluc[std::size_t(i)]) << i;
        EXPECT_TRUE(ListaMarcoSoluc[std::size_t(i)]->isWindow()) << i;
        EXPECT_TRUE(ListaMarcoSoluc[std::size_t(i)]->windowFlags() & Qt::WindowStaysOnTopHint) << i;
        EXPECT_EQ(ListaMarcoSoluc[std::size_t(i)]->parentWidget(), &ventana()) << i;
        EXPECT_EQ(static_cast<SolucFalsa *>(ListaMarcoSoluc[std::size_t(i)].data())->refrescos, 1);
    }
    // The window created last becomes the current one.
    EXPECT_EQ(MarcoSoluc, ListaMarcoSoluc[9]);

    // Slot 3 closed and opened again: the new window takes slot 3.
    QWidget *tercera = ListaMarcoSoluc[3];
    // Closing frees the slot at once, but the object lives until the deferred deletion. Its
    // address cannot be reused yet, so the inequality below really shows a new window.
    tercera->close();
    EXPECT_FALSE(ventana().SolucAbierta(3));
    registro.clear();
    ventana().CrearMarcoSoluc();
    EXPECT_EQ(registro, "soluc ");
    EXPECT_NE(ListaMarcoSoluc[3], tercera);
    // The slot number is kept with the window and in its object name, and both follow the slot
    // that was filled again and not the order of creation.
    EXPECT_EQ(TagMarcoSoluc(ListaMarcoSoluc[3]), 3);
    EXPECT_EQ(ListaMarcoSoluc[3]->objectName(), QStringLiteral("MarcoSoluc_3"));

    ventana().CerrarVentanas();
    // The global pointers are null as soon as the windows are closed, before any of them has been
    // deleted.
    EXPECT_FALSE(MarcoDatos);
    EXPECT_FALSE(MarcoSoluc);
    for (const QPointer<QWidget> &marco : ListaMarcoSoluc)
        EXPECT_FALSE(marco);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the deferred deletion no fake may remain below the main window, including the one
    // closed by hand.
    for (QWidget *w : ventana().findChildren<QWidget *>())
        EXPECT_FALSE(dynamic_cast<SolucFalsa *>(w) || dynamic_cast<DatosFalsos *>(w));
}

TEST_F(VentanasTrabajo, AlTerminarLasVentanasSeVanAntesQueElNucleo)
{
    ventana().CrearMarcoDatos(0);
    // The first window now waits for deletion and the second is open. The two are destroyed along
    // different paths, and each must still find the tables of the core filled.
    ventana().CerrarVentanas(); // one pending, one open
    ventana().CrearMarcoDatos(0);
    destruidas.clear();
    ventanas.reset();
    EXPECT_EQ(destruidas, "con-nucleo con-nucleo ");
}

TEST_F(VentanasTrabajo, LaVentanaActualCerradaNoSeUsaMas)
{
    ventana().CrearMarcoSoluc();
    ventana().CrearMarcoSoluc();
    QPointer<QWidget> flotante = ListaMarcoSoluc[1];
    ASSERT_EQ(MarcoSoluc, flotante);

    flotante->close();
    // The object still exists at this point, so the command layer has to recognise a closed window
    // and not rely on the pointer turning null.
    EXPECT_EQ(ventana().MarcoSolucActual(), nullptr);
    EXPECT_FALSE(ventana().SolucAbierta(1));
    // Once the event loop ran the window is gone, and so is every pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(flotante);
    EXPECT_FALSE(MarcoSoluc);
    EXPECT_FALSE(ListaMarcoSoluc[1]);
    // With no floating window the panels follow the errors again.
    HayErrores = 1;
    ventana().AjustarPaneles();
    EXPECT_EQ(AltoPanelSol, 0);
    ventana().CerrarVentanas();
}

TEST_F(VentanasTrabajo, LosBotonesDeDisposicionYDatosReparteElMarco)
{
    ventana().CrearMarcoDatos(0);
    registro.clear();
    // Besides setting the panel, the button stores the height in AltoPanelSolGuardado, the value
    // that comes back once the errors have gone, and has the data window renumber.
    componente<QAbstractButton>("SBLayout1")->click();
    EXPECT_EQ(altoPanelSol(), 331);
    EXPECT_EQ(AltoPanelSol, 331);
    EXPECT_EQ(AltoPanelSolGuardado, 331);
    EXPECT_EQ(registro, "renumerar ");

    componente<QAbstractButton>("SBLayout3")->click();
    EXPECT_EQ(altoPanelSol(), 582);
    EXPECT_EQ(AltoPanelSolGuardado, 582);
    componente<QAbstractButton>("SBLayout2")->click();
    EXPECT_EQ(altoPanelSol(), 0);
    EXPECT_EQ(AltoPanelSolGuardado, 0);
    // With errors pending the solution panel stays shut, whichever layout is asked for.
    HayErrores = 1;
    componente<QAbstractButton>("SBLayout3")->click();
    EXPECT_EQ(altoPanelSol(), 0);
    HayErrores = 0;

    // Opens the panel to 331 first, so the 0 after the command is a change and not what was there
    // before.
    componente<QAbstractButton>("SBLayout1")->click();
    componente<QAction>("MMarcoDatos")->trigger();
    // Half of the window's width of 1000, with the whole height left to the data.
    EXPECT_EQ(componente<QWidget>("PanelInfo")->width(), 500);
    EXPECT_EQ(AnchoPanelInfo, 500);
    EXPECT_EQ(altoPanelSol(), 0);
    EXPECT_EQ(AltoPanelSolGuardado, 0);

    // Settings that do not fit the window are fitted to it.
    AnchoPanelInfo = 0;
    AltoPanelSol = 900;
    LeerConfig(ConfigHorario, carpeta + QStringLiteral("/sin-ajustes.dat"));
    EXPECT_EQ(AnchoPanelInfo, 500);
    EXPECT_EQ(AltoPanelSol, 350);
    EXPECT_EQ(componente<QWidget>("PanelInfo")->width(), 500);
    EXPECT_EQ(altoPanelSol(), 350);
}

TEST_F(VentanasTrabajo, AjustarPanelesAbreLaListaDeErroresOLaCierra)
{
    ventana().CrearMarcoDatos(0);
    auto *datos = static_cast<DatosFalsos *>(MarcoDatos.data());
    // The height to return to. The error state sets AltoPanelSol to 0 and must leave this one
    // alone.
    AltoPanelSolGuardado = 200;

    HayErrores = 1;
    ventana().AjustarPaneles();
    // The split moves up from 400, the full height, which opens the list of errors below it.
    EXPECT_EQ(datos->split, 250);
    EXPECT_EQ(AltoPanelSol, 0);
    EXPECT_EQ(altoPanelSol(), 0);

    HayErrores = 0;
    ventana().AjustarPaneles();
    EXPECT_EQ(datos->split, 400);
    EXPECT_EQ(AltoPanelSol, 200);
    EXPECT_EQ(altoPanelSol(), 200);

    // A floating solution window keeps everything where it is.
    ventana().CrearMarcoSoluc();
    ventana().CrearMarcoSoluc();
    HayErrores = 1;
    ventana().AjustarPaneles();
    EXPECT_EQ(datos->split, 400);
    EXPECT_EQ(AltoPanelSol, 200);
    ventana().CerrarVentanas();
}

TEST_F(VentanasTrabajo, ElFocoQueEntraEnLaSolucionCompruebaLosDatosUnaVez)
{
    ventana().CrearMarcoDatos(0);
    ventana().CrearMarcoSoluc();
    ventana().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana()));
    MarcoDatos->setFocusPolicy(Qt::StrongFocus);
    // The focus has to start in the data window, because only the passage from there into the
    // solution panel runs the checks.
    MarcoDatos->setFocus();
    registro.clear();

    auto *celda = ListaMarcoSoluc[0]->findChild<QLineEdit *>(QStringLiteral("celda"));
    // The move into the panel accounts for the single "comprobar"; the next one stays inside it
    // and adds nothing.
    celda->setFocus();
    ListaMarcoSoluc[0]->setFocus(); // moving within the panel checks nothing
    EXPECT_EQ(registro, "comprobar ");
}

// The two change marks are separate because either of them is enough for the question. An empty
// list of answers means that no question may appear.
struct CasoPregunta
{
    const char *nombre;
    std::uint8_t archivoModificado;
    std::uint8_t modificado;
    std::vector<int> respuestas;
    bool salvarFalla; // the document in hand lives in a folder that is gone
    // False means that the command stops before it closes a window or asks for a file.
    bool abre;
    bool salvado;
};

class PreguntaAlAbrir : public VentanasTrabajo, public ::testing::WithParamInterface<CasoPregunta>
{
};

TEST_P(PreguntaAlAbrir, SeGuardaOSeDetieneAntesDeCerrarNada)
{
    const CasoPregunta &caso = GetParam();
    // Both files are made before one is opened, as guardarEscuela empties the core.
    const QString nuevo = guardarEscuela(QStringLiteral("Nuevo.dat"));
    const QString viejo = guardarEscuela(QStringLiteral("Viejo.dat"));
    abrir(viejo);
    // Turns null if the window is deleted, so finding it equal to MarcoDatos later proves that the
    // same window is still open.
    QPointer<QWidget> datosViejos = MarcoDatos;
    if (caso.salvarFalla) {
        // The path points to a folder that does not exist, so answering yes leads to a failed
        // save. The title is set again to agree with the path.
        RutaArchivo = carpeta + QStringLiteral("/falta/Viejo.dat");
        ventana().PonerTitulo();
    }
    const QString rutaVieja = RutaArchivo;
    ArchivoModificado = caso.archivoModificado;
    Modificado = caso.modificado;
    setField(ComentarioSoluc[1], "Cambiado"); // written only by a save
    const QByteArray antes = leer(viejo);
    // The working tables are reset from their reference copies.
    escribir(carpeta + QStringLiteral("/asig.dbf"), "estropeada");
    for (int r : caso.respuestas)
        mensajes.answer(r);
    // A file is chosen only in the cases that are expected to reach the dialog.
    if (caso.abre)
        dialogos.choose(nuevo);

    ventana().FileOpen();

    if (!caso.respuestas.empty()) {
        ASSERT_FALSE(mensajes.shown().empty());
        // The question gives the document's name without folder or extension.
        EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("Archivo actual (Viejo) ha sido modificado. \u00BFSalvar?"));
        EXPECT_EQ(mensajes.shown()[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    }
    // The changed comment is written only by a save, so any difference in the old file shows that
    // one took place.
    EXPECT_EQ(leer(viejo) != antes, caso.salvado);
    if (caso.abre) {
        EXPECT_EQ(registro, "datos soluc ");
        EXPECT_EQ(RutaArchivo, nuevo);
        // The title shows the path in lower case and without its extension.
        EXPECT_EQ(ventana().windowTitle(), QStringLiteral("Zentowin  ") + (carpeta + QStringLiteral("/nuevo")).toLower());
        // The comment read from the new file replaces the "Cambiado" that was in memory.
        EXPECT_EQ(fieldBytes(ComentarioSoluc[1]), "Datos de prueba");
        EXPECT_EQ(leer(carpeta + QStringLiteral("/asig.dbf")), leer(carpeta + QStringLiteral("/DBRefer/asig.dbf")));
        EXPECT_FALSE(componente<QAbstractButton>("SpeedButtonUndo")->isEnabled());
        EXPECT_TRUE(activo("MSalvarDatos"));
        EXPECT_EQ(ventana().Tag(), 0);
    } else {
        // Nothing changed: the same windows on the same document.
        EXPECT_EQ(registro, "");
        EXPECT_EQ(MarcoDatos, datosViejos);
        EXPECT_TRUE(MarcoDatos);
        EXPECT_EQ(RutaArchivo, rutaVieja);
        EXPECT_EQ(fieldBytes(ComentarioSoluc[1]), "Cambiado");
        EXPECT_EQ(leer(carpeta + QStringLiteral("/asig.dbf")), "estropeada");
        EXPECT_TRUE(dialogos.shown().size() == 1); // the first open's only
    }
}

// SalvarFalla needs two answers, yes to the question and OK to the error. SoloLaSolucionCambiada
// sets Modificado alone, to show that a changed solution is enough to ask.
INSTANTIATE_TEST_SUITE_P(
    Casos, PreguntaAlAbrir,
    ::testing::Values(CasoPregunta{"SinCambiosNoPregunta", 0, 0, {}, false, true, false},
                      CasoPregunta{"Cancelar", 1, 0, {IDCANCEL}, false, false, false},
                      CasoPregunta{"NoSalva", 1, 0, {IDNO}, false, true, false},
                      CasoPregunta{"SiSalva", 1, 0, {IDYES}, false, true, true},
                      // "Imposible abrir archivo." and nothing is closed.
                      CasoPregunta{"SalvarFalla", 1, 0, {IDYES, IDOK}, true, false, false},
                      CasoPregunta{"SoloLaSolucionCambiada", 0, 1, {IDNO}, false, true, false}),
    [](const auto &caso) { return std::string(caso.param.nombre); });

TEST_F(VentanasTrabajo, ElDialogoEmpiezaEnLaCarpetaDelIniYCancelarSoloCierraLasVentanas)
{
    const QString viejo = guardarEscuela(QStringLiteral("Viejo.dat"));
    abrir(viejo);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].kind, FileDialogRequest::Open);
    EXPECT_EQ(dialogos.shown()[0].filter, QStringLiteral("Archivos de datos de Zentos|*.dat"));
    // The folder of the document read is the next start.
    EXPECT_EQ(IniFile(RutaIniPrograma()).readString("Path", "Path", ""), toCp1252(carpeta));

    QDir().mkpath(carpeta + QStringLiteral("/Otra"));
    // The entry now differs from the folder of the open document, so the dialog's start folder
    // shows which of the two was used.
    ASSERT_TRUE(writeIniString(RutaIniPrograma(), "Path", "Path", toCp1252(carpeta + QStringLiteral("/Otra"))));
    dialogos.cancel();
    ventana().FileOpen();
    ASSERT_EQ(dialogos.shown().size(), 2u);
    EXPECT_EQ(dialogos.shown()[1].folder, carpeta + QStringLiteral("/Otra"));
    // The windows are closed before the dialog appears. Cancelling does not bring them back, but
    // the document stays in the core and can still be saved.
    EXPECT_FALSE(MarcoDatos);
    EXPECT_FALSE(MarcoSoluc);
    EXPECT_EQ(RutaArchivo, viejo);
    EXPECT_EQ(NNomAsgs, 3);
    EXPECT_TRUE(HorarioAbierto);
    EXPECT_TRUE(activo("MSalvarDatos"));
}

TEST_F(VentanasTrabajo, OtraExtensionSeRechazaSinCambiarLaRuta)
{
    const QString viejo = guardarEscuela(QStringLiteral("Viejo.dat"));
    abrir(viejo);
    // The rejected file lies in another folder, so a change of UltimaCarpeta before the check of
    // the extension would show.
    const QByteArray carpetaAntes = fieldBytes(UltimaCarpeta);
    QDir().mkpath(carpeta + QStringLiteral("/Otra"));
    dialogos.choose(carpeta + QStringLiteral("/Otra/x.txt"));
    mensajes.answer(IDOK);

    ventana().FileOpen();

    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("La extensi\u00F3n debe ser  'DAT'"));
    EXPECT_EQ(mensajes.shown()[0].caption, QStringLiteral("Atenci\u00F3n"));
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(RutaArchivo, viejo);
    EXPECT_EQ(fieldBytes(UltimaCarpeta), carpetaAntes);
    EXPECT_TRUE(activo("MSalvarDatos"));
}

// An old document keeps its solution beside it: the open command asks for
// that file and reads it, or builds a new solution when the user declines.
TEST_F(VentanasTrabajo, UnDocumentoAntiguoPideSuSolucionOHaceUnaNueva)
{
    antiguo::legado::Datos datos;
    // The letter of an older format, which makes the open command ask for a solution file after
    // the document.
    datos.letra = 'G';
    // A class line the checks before a new solution accept.
    datos.sesicon = "22";
    const QString documento = carpeta + QStringLiteral("/HORARIO.DAT");
    escribir(documento, antiguo::legado::datos(datos));
    antiguo::legado::Pieza pieza;
    // The start written into the solution file. Finding 6 in Sesiones[0] shows that the placement
    // was read and not built anew.
    pieza.inicio = 6;
    escribir(carpeta + QStringLiteral("/horario.r01"), antiguo::legado::solucion('G', {pieza}));

    // Two choices in the order of the dialogs: first the document, then its solution.
    dialogos.choose(documento);
    dialogos.choose(carpeta + QStringLiteral("/horario.r01"));
    ventana().FileOpen();
    ASSERT_EQ(dialogos.shown().size(), 2u);
    EXPECT_EQ(dialogos.shown()[1].filter,
              QStringLiteral("Archivos de soluciones de Zentos (HORARIO.R?\?)|HORARIO.R?\?"));
    EXPECT_EQ(registro, "datos soluc ");
    EXPECT_TRUE(SesionesCreadas);
    EXPECT_EQ(Sesiones[0].Inicio, 6);
    EXPECT_EQ(RutaSolucion, carpeta + QStringLiteral("/horario.r01"));

    // Declined: a new solution, after its question.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    registro.clear();
    dialogos.choose(documento);
    // Cancelling the second dialog leads to the question of NuevaSolucion, and the yes below lets
    // it build the pieces.
    dialogos.cancel();
    mensajes.answer(IDYES);
    ventana().FileOpen();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("La soluci\u00F3n actual ser\u00E1 eliminada. \u00BF" "Continuar?"));
    EXPECT_TRUE(SesionesCreadas);
    // Not placed: the pieces are new, and the 6 from the solution file has not been carried over.
    EXPECT_EQ(Sesiones[0].Inicio, -1);
}

// The damage is applied to a copy of the file's bytes: first the cut, then the letter. A missing
// file fails before the core is emptied, which is why conservaNucleo is true only there.
struct CasoIlegible
{
    const char *nombre;
    const char *mensaje;
    bool existe;
    int cortarA;     // bytes kept; -1 all
    char letra;      // the version letter written, 0 as saved
    bool conservaNucleo; // the document before is still in the core
};

class Ilegible : public VentanasTrabajo, public ::testing::WithParamInterface<CasoIlegible>
{
};

TEST_P(Ilegible, NoQuedaDocumentoQueSalvar)
{
    const CasoIlegible &caso = GetParam();
    const QString roto = guardarEscuela(QStringLiteral("Roto.dat"));
    const QString viejo = guardarEscuela(QStringLiteral("Viejo.dat"));
    QByteArray bytes = leer(roto);
    if (caso.cortarA >= 0)
        bytes.truncate(caso.cortarA);
    // Byte 8 of the file is where the version letter is kept.
    if (caso.letra)
        bytes[8] = caso.letra;
    escribir(roto, bytes);
    if (!caso.existe)
        QFile::remove(roto);
    abrir(viejo);
    Modificado = 1;
    // Two messages are expected: the question about the changed document, answered with no, and
    // then the error about the unreadable file.
    mensajes.answer(IDNO);
    mensajes.answer(IDOK);
    dialogos.choose(roto);

    ventana().FileOpen();

    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_EQ(mensajes.shown()[1].text, QString::fromUtf8(caso.mensaje));
    EXPECT_EQ(mensajes.shown()[1].flags, MB_OK | MB_ICONSTOP);
    // The three subjects remain when the file could not even be opened. When its content was
    // rejected the tables are already empty.
    EXPECT_EQ(NNomAsgs, caso.conservaNucleo ? 3 : 0);
    // No document counts as open in any of the cases, even where the old tables are still in
    // memory. A save could otherwise write them under a path that no longer belongs to them.
    EXPECT_FALSE(HorarioAbierto || Modificado || ArchivoModificado);
    for (const char *orden : {"MSalvarDatos", "SpeedButton3", "MSalvarDatosComo", "MNuevaSoluc", "SpeedButton5",
                              "MMarcoSoluciones"})
        EXPECT_FALSE(activo(orden)) << orden;
    EXPECT_TRUE(componente<QWidget>("MenuDatos")->isVisible());
    EXPECT_FALSE(MarcoDatos);
    // The failed open neither changed the bad file nor created the missing one.
    EXPECT_EQ(leer(roto), caso.existe ? bytes : QByteArray());
    // Closing has nothing to ask.
    EXPECT_TRUE(ventana().close());
}

// The truncated file keeps 2000 bytes and the other keeps them all with '1' as its letter. Both
// give the message about incompatibility, unlike the file that is missing.
INSTANTIATE_TEST_SUITE_P(
    Casos, Ilegible,
    ::testing::Values(CasoIlegible{"Truncado", "Archivo incompatible.", true, 2000, 0, false},
                      CasoIlegible{"LetraAnteriorADos", "Archivo incompatible.", true, -1, '1', false},
                      CasoIlegible{"NoExiste", "Imposible abrir archivo.", false, -1, 0, true}),
    [](const auto &caso) { return std::string(caso.param.nombre); });

TEST_F(VentanasTrabajo, SalvarAnonimoPideNombreYLlevaLosComentariosAntiguosAlDocumento)
{
    const QString anonimo = carpeta + QStringLiteral("/anonimo.dat");
    ASSERT_TRUE(QFile::rename(guardarEscuela(QStringLiteral("a.dat")), anonimo));
    // guardarEscuela emptied the core, so the school is created again as the document in hand.
    escuela::crear();
    RutaArchivo = anonimo;
    ventana().PonerTitulo();
    setField(UltimaCarpeta, toCp1252(carpeta));
    const QString zom = carpeta + QStringLiteral("/anonimo.ZOM");
    escribir(zom, "comentarios");
    ArchivoModificado = 1;

    // Declined at the ANONIMO question: nothing written.
    dialogos.choose(carpeta + QStringLiteral("/ANONIMO"));
    mensajes.answer(IDNO);
    const QByteArray antes = leer(anonimo);
    ventana().MSalvarDatosClick();
    EXPECT_EQ(leer(anonimo), antes);
    EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("/ANONIMO.DAT")));
    EXPECT_TRUE(QFile::exists(zom));
    EXPECT_TRUE(ArchivoModificado);

    // The second attempt starts from the anonymous document, whatever path the declined one left
    // behind.
    RutaArchivo = anonimo;
    ventana().PonerTitulo();
    dialogos.choose(carpeta + QStringLiteral("/x"));
    ventana().MSalvarDatosClick();

    ASSERT_EQ(dialogos.shown().size(), 2u);
    const FileDialogRequest &pedido = dialogos.shown()[1];
    EXPECT_EQ(pedido.kind, FileDialogRequest::Save);
    EXPECT_EQ(pedido.folder, carpeta);
    EXPECT_EQ(pedido.filter, QStringLiteral("Archivos de datos de Zentos  (anonimo.dat)|*.dat"));
    EXPECT_EQ(pedido.name, anonimo);
    // The name was typed without an extension, and .DAT is added.
    EXPECT_EQ(RutaArchivo, carpeta + QStringLiteral("/x.DAT"));
    EXPECT_TRUE(QFile::exists(RutaArchivo));
    EXPECT_FALSE(ArchivoModificado);
    EXPECT_EQ(IniFile(RutaIniPrograma()).readString("Path", "Path", ""), toCp1252(carpeta));
    EXPECT_EQ(ventana().windowTitle(), QStringLiteral("Zentowin  ") + (carpeta + QStringLiteral("/x")).toLower());
    // The file of old comments belonged to the anonymous document and is removed once the document
    // has been saved under its name.
    EXPECT_FALSE(QFile::exists(zom));

    // A named document is saved where it is, without a dialog.
    ArchivoModificado = 1;
    ventana().MSalvarDatosClick();
    // Still the two dialogs from before: a document with a name goes straight to its file.
    EXPECT_EQ(dialogos.shown().size(), 2u);
    EXPECT_FALSE(ArchivoModificado);
}

// "Salvar horario como..." into a folder that cannot take the file: the
// document keeps its place, its title and its changes to save, and the
// message adds where and why.
TEST_F(VentanasTrabajo, SalvarComoFallidoDejaElDocumentoDondeEstaba)
{
    const QString viejo = guardarEscuela(QStringLiteral("Viejo.dat"));
    abrir(viejo);
    const QString titulo = ventana().windowTitle();
    const QByteArray carpetaAntes = fieldBytes(UltimaCarpeta);
    ArchivoModificado = 1;
    // Passes the check of the extension but lies in a folder that does not exist, so the failure
    // comes from writing.
    dialogos.choose(carpeta + QStringLiteral("/NoHay/Nuevo.dat"));
    mensajes.answer(IDOK);

    ventana().MSalvarDatosComoClick();
    // The window becomes active again once the message has gone.
    QEvent activacion(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&ventana(), &activacion);

    ASSERT_EQ(mensajes.shown().size(), 1u);
    const QStringList lineas = mensajes.shown()[0].text.split(u'\n');
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(lineas[0], QStringLiteral("Imposible abrir archivo."));
    // The path carries the extension as the program writes it, .DAT. The reason after the colon
    // comes from the system and is not compared.
    EXPECT_TRUE(lineas[1].startsWith(carpeta + QStringLiteral("/NoHay/Nuevo.DAT: "))) << lineas[1].toStdString();
    EXPECT_EQ(RutaArchivo, viejo);
    EXPECT_EQ(fieldBytes(UltimaCarpeta), carpetaAntes);
    EXPECT_EQ(ventana().windowTitle(), titulo);
    EXPECT_TRUE(ArchivoModificado);
    // The next save writes the document where it is.
    ventana().MSalvarDatosClick();
    EXPECT_FALSE(ArchivoModificado);
    // One dialog for opening and one for saving as; the last save needed none.
    EXPECT_EQ(dialogos.shown().size(), 2u);
}

TEST_F(VentanasTrabajo, LasOrdenesDeDatosSoloConSuBarraYLasDeSolucionConUnaVentanaActual)
{
    auto *barraDatos = componente<QWidget>("PanelSBDatos");
    ventana().CrearMarcoDatos(0);
    ventana().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana()));
    registro.clear();

    // With the bar hidden, cutting and deleting a line must do nothing, whether they come from the
    // keyboard or from the menu.
    barraDatos->hide();
    QTest::keyClick(&ventana(), Qt::Key_X, Qt::ControlModifier);
    componente<QAction>("MSuprimirLinea")->trigger();
    // Duplicating and replicating need only the window.
    componente<QAction>("MDuplicarLinea")->trigger();
    componente<QAction>("MReplicarLineaGrupos")->trigger();
    componente<QAction>("MReplicarLineaProfes")->trigger();
    // The argument tells the targets apart: 2 for groups and 1 for teachers.
    EXPECT_EQ(registro, "duplicar replicar-2 replicar-1 ");
    registro.clear();
    barraDatos->show();
    QTest::keyClick(&ventana(), Qt::Key_X, Qt::ControlModifier);
    componente<QAction>("MSuprimirLinea")->trigger();
    EXPECT_EQ(registro, "cortar suprimir-preguntando ");

    // No solution window: nothing.
    registro.clear();
    componente<QAbstractButton>("SpeedButtonEditar")->click();
    EXPECT_EQ(registro, "");
    ventana().CrearMarcoSoluc();
    auto *soluc = static_cast<SolucFalsa *>(MarcoSoluc.data());
    registro.clear();
    struct Caso
    {
        int vista;
        const char *boton;
        const char *orden;
    };
    // The view decides what the same button does: 5 edits a cell and 0 a row, while 3 copies one
    // timetable and 4 copies all.
    for (const Caso &c : {Caso{5, "SpeedButtonEditar", "editar-celda "}, // TabGrupos
                          Caso{0, "SpeedButtonEditar", "editar-fila "},  // a report tab
                          Caso{3, "SpeedButtonCopiaClip", "clip-uno "},
                          Caso{4, "SpeedButtonCopiaClip", "clip-todos "}}) {
        soluc->vista = c.vista;
        componente<QAbstractButton>(c.boton)->click();
        EXPECT_EQ(registro, c.orden) << c.boton << ' ' << c.vista;
        registro.clear();
    }
    // Closed but not yet deleted, so the button has to ignore a window whose object still exists.
    soluc->close();
    componente<QAbstractButton>("SpeedButtonEditar")->click();
    EXPECT_EQ(registro, "");
}

TEST_F(VentanasTrabajo, DeshacerYRehacerRefrescanLaVentanaActual)
{
    ventana().CrearMarcoSoluc();
    auto *soluc = static_cast<SolucFalsa *>(MarcoSoluc.data());
    auto *deshacer = componente<QAbstractButton>("SpeedButtonUndo");
    auto *rehacer = componente<QAbstractButton>("SpeedButtonRedo");
    escuela::crear();
    ColocarAnillo(0, 0);
    // The caller records the step and then raises NumPasos itself. Both are needed before there is
    // something to undo.
    AnotarDeshacer(1, 0, -1, -1, 0);
    ++NumPasos;
    EXPECT_TRUE(deshacer->isEnabled());
    EXPECT_FALSE(rehacer->isEnabled());
    const int antes = soluc->refrescos;

    deshacer->click();
    // Undoing takes the piece back to unplaced. With a single step recorded, undo is then
    // exhausted and only redo remains.
    EXPECT_EQ(Sesiones[0].Inicio, -1);
    EXPECT_FALSE(deshacer->isEnabled());
    EXPECT_TRUE(rehacer->isEnabled());
    rehacer->click();
    EXPECT_EQ(Sesiones[0].Inicio, 0);
    EXPECT_FALSE(rehacer->isEnabled());
    // One refresh for the undo and one for the redo.
    EXPECT_EQ(soluc->refrescos, antes + 2);
    VaciarSolucion(true);
    // The redone step could be undone again, so this shows that emptying the solution also
    // discards the recorded steps.
    EXPECT_FALSE(deshacer->isEnabled());
}

TEST_F(VentanasTrabajo, CombinarTomaElResultadoDelAsistenteConElNombreAnonimo)
{
    struct Caso
    {
        const char *nombre;
        const char *ultimaCarpeta; // null: as the new document leaves it
        QString ruta;
    };
    const QString actual = QDir::currentPath();
    // The result always gets the name anonimo.dat; the cases vary only the folder. An empty one
    // stands for the current folder, and the one left by a new document ends in a slash that must
    // not be doubled.
    for (const Caso &c : {Caso{"VaciaLaCarpetaActual", "", actual + QStringLiteral("/anonimo.dat")},
                          Caso{"TrasNuevoHorario", nullptr, actual + QStringLiteral("/anonimo.dat")},
                          Caso{"OtraCarpeta", "/otra/sitio", QStringLiteral("/otra/sitio/anonimo.dat")}}) {
        SCOPED_TRACE(c.nombre);
        // Without pending changes neither the new document nor the wizard asks about saving, and
        // the script has no answer for such a question.
        ArchivoModificado = Modificado = 0;
        if (c.ultimaCarpeta) {
            setField(UltimaCarpeta, c.ultimaCarpeta);
        } else {
            mensajes.answer(IDOK);
            // Lives until the end of this block, where its destructor confirms that the dialog was
            // shown.
            RespuestasParaGen parametros({ParametrosAceptados});
            ventana().FileNew();
        }
        ArchivoModificado = Modificado = 0;
        registro.clear();
        ventana().MAsistenteCombinarHorarios1Click();

        EXPECT_EQ(registro, "asistente datos soluc ");
        EXPECT_EQ(RutaArchivo, c.ruta);
        if (c.ultimaCarpeta && !*c.ultimaCarpeta) {
            // An empty folder is not only understood as the current one but also filled in with
            // it.
            EXPECT_EQ(fieldText(UltimaCarpeta), actual);
        }
        // The merge produced data that are in no file yet, so the document counts as changed from
        // the start.
        EXPECT_TRUE(HorarioAbierto && SesionesCreadas && Modificado && ArchivoModificado && ClavesPendientes);
        EXPECT_FALSE(SesionesAlDia);
        EXPECT_EQ(NNomAsgs, 3);
        EXPECT_EQ(ModelosCelda[2][0].HoraHasta, NumHoras);
        EXPECT_TRUE(activo("MSalvarDatos"));
    }
}

TEST_F(VentanasTrabajo, UnaFusionFallidaNoDejaDocumentoQueSalvar)
{
    abrir(guardarEscuela(QStringLiteral("Viejo.dat")));
    // The wizard then empties the core and reports failure, so there is nothing left to show or to
    // save.
    fabrica.tagFusion = 0;
    ArchivoModificado = 1;
    mensajes.answer(IDNO);
    ventana().MAsistenteCombinarHorarios2Click();

    // No work windows are opened after the wizard.
    EXPECT_EQ(registro, "asistente ");
    EXPECT_FALSE(HorarioAbierto || ArchivoModificado || Modificado);
    EXPECT_FALSE(activo("MSalvarDatos"));
    EXPECT_FALSE(MarcoDatos);
    // Closing must not ask: the changes declined before the merge are gone along with the old
    // document.
    EXPECT_TRUE(ventana().close());
}

TEST_F(VentanasTrabajo, NuevoHorarioConLosValoresPorDefecto)
{
    QDir().mkpath(carpeta + QStringLiteral("/Otra"));
    // The folder for the new document comes from this entry, while UltimaCarpeta ends up with the
    // current folder. Making the two differ keeps them apart in the checks below.
    ASSERT_TRUE(writeIniString(RutaIniPrograma(), "Path", "Path", toCp1252(carpeta + QStringLiteral("/Otra"))));
    escuela::crear();
    // These values and the table texts below differ from the defaults, so a setting that was not
    // reset would be noticed.
    NumDias = 7;
    ProfIndet = UsarBandas = MediasHoras = 1;
    setField(MarcosHorarios[1][39].HORA, "xx");
    setField(DiasHoras[1][6][39], "x");
    LetraVersion = 'G'; // the document in hand was of an older version
    Modificado = 0;
    ArchivoModificado = 0;
    mensajes.answer(IDOK);
    // Two answers that ask for another round, then acceptance. The log must show one dialog reused
    // for the three showings.
    RespuestasParaGen parametros({ParametrosOtraVez, ParametrosOtraVez, ParametrosAceptados});

    ventana().FileNew();

    EXPECT_TRUE(dialogos.shown().empty()) << "a new document has no old solution file to open";

    EXPECT_EQ(parametros.mostrado, "nueva misma misma ");
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("Se ha habilitado espacio para un nuevo conjunto de datos. Su "
                                                       "nombre es 'ANONIMO.DAT'"));
    EXPECT_EQ(mensajes.shown()[0].caption, QStringLiteral("Información"));
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(RutaArchivo, carpeta + QStringLiteral("/Otra/anonimo.dat"));
    EXPECT_EQ(fieldText(UltimaCarpeta), carpeta + u'/');
    EXPECT_EQ(ventana().windowTitle(), QStringLiteral("Zentowin  ") + (carpeta + QStringLiteral("/Otra/anonimo")).toLower());
    EXPECT_EQ(NNomAsgs, 0);
    EXPECT_EQ(NumDias, 5);
    EXPECT_EQ(NumHoras, 6);
    // None of the breaks between hours is set.
    EXPECT_EQ(std::vector<int>(std::begin(Cortes), std::end(Cortes)), std::vector<int>(NumCortes, 0));
    EXPECT_EQ(MaxHorasDia, 5);
    EXPECT_EQ(MinHorasDia, 2);
    EXPECT_FALSE(ProfIndet || UsarBandas || MediasHoras);
    EXPECT_TRUE(HorarioAbierto && ClavesPendientes);
    EXPECT_FALSE(SesionesCreadas || Modificado || SesionesAlDia || ArchivoModificado);

    struct Fila
    {
        int marco, fila;
        const char *n, *hora, *dura;
    };
    // Rows stand for half hours. The label is row / 2 + 1, with the half sign (0xBD) on odd rows:
    // row 1 gives 1 and a half, row 39 gives 39 / 2 + 1 = 20 and a half.
    for (const Fila &f : {Fila{0, 0, "1", "00:00", "60"}, Fila{0, 1, "1\xBD", "00:30", "30"},
                          Fila{1, 39, "20\xBD", "19:45", "30"}}) {
        const FilaMarco &m = MarcosHorarios[f.marco][f.fila];
        EXPECT_EQ(fieldBytes(m.N), f.n);
        // The hour and the duration are read with their stored lengths and not up to a terminating
        // zero.
        EXPECT_EQ(QByteArray(m.HORA, m.LongHora), f.hora);
        EXPECT_EQ(m.LongHora, 5);
        EXPECT_EQ(QByteArray(m.DURA, m.LongDura), f.dura);
        EXPECT_EQ(m.LongDura, 2);
    }
    // Day and hour both count from 1: day index 6 and row 39 become 7 and 20 and a half.
    EXPECT_EQ(fieldBytes(DiasHoras[1][6][39]), "7-20\xBD");
    EXPECT_EQ(fieldBytes(DiasHoras[0][0][1]), "1-1\xBD");

    EXPECT_EQ(registro, "datos soluc ");
    EXPECT_EQ(altoPanelSol(), 331);
    EXPECT_EQ(componente<QWidget>("PanelInfo")->width(), 500);
    EXPECT_FALSE(componente<QAbstractButton>("SpeedButtonUndo")->isEnabled());
    EXPECT_TRUE(activo("MParametrosGenerales"));
}

TEST_F(VentanasTrabajo, NuevoHorarioSeDetieneAnteCancelarOUnaCopiaFallida)
{
    const QString viejo = guardarEscuela(QStringLiteral("Viejo.dat"));
    abrir(viejo);
    // Both passes can share one opened document, because the first, cancelled one must leave
    // everything as it was.
    for (const bool falla : {false, true}) {
        SCOPED_TRACE(falla);
        if (falla)
            RutaArchivo = carpeta + QStringLiteral("/falta/Viejo.dat");
        const QString ruta = RutaArchivo;
        ArchivoModificado = 1;
        // Cancelling stops at the question. Answering yes leads to a save that fails and needs a
        // second answer for its message.
        mensajes.answer(falla ? IDYES : IDCANCEL);
        if (falla)
            mensajes.answer(IDOK); // "Imposible abrir archivo."
        QPointer<QWidget> datos = MarcoDatos;

        ventana().FileNew();

        EXPECT_EQ(RutaArchivo, ruta);
        EXPECT_EQ(MarcoDatos, datos);
        EXPECT_EQ(NNomAsgs, 3);
        EXPECT_EQ(registro, "");
    }
}

TEST_F(VentanasTrabajo, ParametrosGeneralesOtraVezConUnaNuevaYAceptadosReabrenLasVentanas)
{
    abrir(guardarEscuela(QStringLiteral("Viejo.dat")));
    {
        // The block ends the helper's life here, so its check for unused answers runs before the
        // cancelled showing below.
        RespuestasParaGen parametros({ParametrosOtraVez, ParametrosAceptados});
        componente<QAction>("MParametrosGenerales")->trigger();
        // This command makes a new dialog for each round, whereas FileNew reuses one.
        EXPECT_EQ(parametros.mostrado, "nueva nueva ");
    }
    EXPECT_EQ(registro, "datos soluc ");
    registro.clear();
    QPointer<QWidget> datos = MarcoDatos;
    {
        RespuestasParaGen parametros({ParametrosCancelados});
        ventana().MParametrosGeneralesClick();
    }
    // Cancelling leaves the same windows open; only accepting closes and reopens them.
    EXPECT_EQ(registro, "");
    EXPECT_EQ(MarcoDatos, datos);
}

TEST_F(VentanasTrabajo, LaCopiaDeSeguridadLlegaPasadoElIntervaloYNoEsElDocumento)
{
    abrir(guardarEscuela(QStringLiteral("Centro.dat")));
    // Time in seconds under the control of the test, starting at 1000. The interval below is in
    // minutes, so 1 means 60.
    qint64 ahora = 1000;
    RelojRespaldo &reloj = ventana().Reloj();
    reloj.ahora = [&ahora] { return ahora; };
    // Called after the clock has been replaced, so the interval counts from 1000.
    IniciarRelojRespaldo(reloj);
    IntervaloRespaldo = 1;
    setField(NombreRespaldo, "copia");
    const QString copia = QDir::currentPath() + QStringLiteral("/copia.DAT");
    const QString documento = RutaArchivo;
    ArchivoModificado = Modificado = 1;

    ahora += 60;
    ComprobarRespaldo(reloj);
    // At 1060 exactly 60 seconds have passed, which is not yet enough: the interval has to be
    // exceeded.
    EXPECT_FALSE(QFile::exists(copia));
    // Two checks in one second count once: the document closed at the
    // first, the second comes too soon to see it open.
    ahora += 1;
    HorarioAbierto = 0;
    // At 1061 the interval has run out but no document is open. The second check falls in the same
    // second and is ignored, although the document is open again by then.
    ComprobarRespaldo(reloj);
    HorarioAbierto = 1;
    ComprobarRespaldo(reloj);
    EXPECT_FALSE(QFile::exists(copia));

    // The idle signal checks, a second later.
    ahora += 1;
    // At 1062 the signal alone brings about the copy, so the window's connection is tested
    // together with the clock.
    emit ventana().Inactiva();
    EXPECT_TRUE(QFile::exists(copia));
    // A copy is not a save: the document keeps its path and both marks of change.
    EXPECT_EQ(RutaArchivo, documento);
    EXPECT_TRUE(ArchivoModificado && Modificado);
    QFile::remove(copia);

    // A generation window at expiry: no copy, and the next a whole interval on.
    QObject generacion;
    FormGenerar = &generacion;
    // From the copy at 1062 this leads to 1123, beyond the interval. The generation window
    // suppresses the copy but the count starts again, so 1183 is still too early and 1184 produces
    // one.
    ahora += 61;
    ComprobarRespaldo(reloj);
    FormGenerar = nullptr;
    ahora += 60;
    ComprobarRespaldo(reloj);
    EXPECT_FALSE(QFile::exists(copia));
    ahora += 1;
    ComprobarRespaldo(reloj);
    EXPECT_TRUE(QFile::exists(copia));
    QFile::remove(copia);

    // No document: never.
    HorarioAbierto = 0;
    ahora += 100000;
    ComprobarRespaldo(reloj);
    EXPECT_FALSE(QFile::exists(copia));
    // The fixture does not restore the name and the interval, so the test puts the defaults back
    // itself.
    setField(NombreRespaldo, "RESPALDO");
    IntervaloRespaldo = 10;
}

TEST_F(VentanasTrabajo, ElDialogoDeCopiaCambiaNombreEIntervaloSoloConOK)
{
    setField(NombreRespaldo, "RESPALDO");
    IntervaloRespaldo = 10;
    // The rejected pass comes first. The second finds RESPALDO and 10 still in the dialog, which
    // proves that the rejected values were not kept.
    for (const bool acepta : {false, true}) {
        // Queued before the menu entry is triggered, because the trigger returns only after the
        // dialog has closed.
        QTimer::singleShot(0, [acepta] {
            auto *d = dynamic_cast<TFormRespaldo *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->EdArchivo->text(), QStringLiteral("RESPALDO"));
            EXPECT_EQ(d->SpinIntervalo->value(), 10);
            d->EdArchivo->setText(QStringLiteral("copia\u20AC\u4E00"));
            d->SpinIntervalo->setValue(25);
            acepta ? d->accept() : d->reject();
        });
        componente<QAction>("MCopiaSeguridad0")->trigger();
    }
    // The name is stored in code page 1252. The euro sign becomes 0x80, and the second character,
    // which the page does not contain, becomes a question mark.
    EXPECT_EQ(fieldBytes(NombreRespaldo), "copia\x80?");
    EXPECT_EQ(IntervaloRespaldo, 25);
    setField(NombreRespaldo, "RESPALDO");
    IntervaloRespaldo = 10;
}

TEST_F(VentanasTrabajo, LaAyudaDelDialogoDeCopiaAbreSuTema)
{
    std::vector<std::pair<QString, int>> abiertas;
    // Takes the place of the real help viewer and records the file and topic requested. The
    // previous opener is put back before the results are compared.
    const HelpOpener ayudaAnterior = setHelpOpener([&abiertas](const QString &archivo, int contexto) {
        abiertas.emplace_back(archivo, contexto);
    });
    TFormRespaldo dialogo(&ventana());
    dialogo.findChild<QAbstractButton *>(QStringLiteral("BAyuda"))->click();
    setHelpOpener(ayudaAnterior);
    EXPECT_EQ(abiertas, (std::vector<std::pair<QString, int>>{{ArchivoAyuda, 1075}}));
    EXPECT_FALSE(dialogo.result() == QDialog::Accepted) << "help leaves the dialog as it was";
}

class HistoriaReciente : public VentanasTrabajo
{
protected:
    void SetUp() override
    {
        VentanasTrabajo::SetUp();
        // The list is global and survives from test to test, so each one starts with five empty
        // entries.
        for (auto &entrada : Historia)
            entrada[0] = '\0';
    }

    QStringList menu(const char *prefijo = "MHist")
    {
        QStringList titulos;
        for (int k = 1; k <= 5; ++k) {
            auto *item = componente<QAction>((prefijo + std::to_string(k)).c_str());
            // Unused entries are hidden items, so only visible ones count. With the prefix MHist0
            // the same loop reads the second menu, MHist01 to MHist05.
            if (item->isVisible())
                titulos << item->text();
        }
        return titulos;
    }

    // Notes a path as an open document would, without needing a file, since only the text of the
    // path matters here.
    void anotar(const QString &ruta)
    {
        RutaArchivo = ruta;
        ventana().ActualizarHistoria();
    }
};

TEST_F(HistoriaReciente, ElMasNuevoPrimeroSinRepetidos)
{
    for (const char *r : {"/h/A.dat", "/h/B.dat", "/h/C.dat", "/h/D.dat", "/h/E.dat"})
        anotar(QLatin1String(r));
    // A sixth entry pushes out the oldest, A, and both menus show the same list.
    anotar(QStringLiteral("/h/F.dat"));
    EXPECT_EQ(menu(), (QStringList{"/h/F.dat", "/h/E.dat", "/h/D.dat", "/h/C.dat", "/h/B.dat"}));
    EXPECT_EQ(menu("MHist0"), menu());

    for (auto &entrada : Historia)
        entrada[0] = '\0';
    for (const char *r : {"/h/A.dat", "/h/B.dat", "/h/C.dat", "/h/D.dat", "/h/E.dat"})
        anotar(QLatin1String(r));
    anotar(QStringLiteral("/h/D.dat"));
    // The results match five slots that move down by one, after which the old copy of D is
    // blanked: D, E, blank, C, B, with A lost.
    EXPECT_EQ(menu(), (QStringList{"/h/D.dat", "/h/E.dat", "/h/C.dat", "/h/B.dat"}));
    anotar(QStringLiteral("/h/F.dat"));
    // The blank keeps its slot, so the next shift pushes out B although only four entries were
    // showing: F, D, E, blank, C.
    EXPECT_EQ(menu(), (QStringList{"/h/F.dat", "/h/D.dat", "/h/E.dat", "/h/C.dat"}));
}

TEST_F(HistoriaReciente, SoloDocumentosQueLaEntradaGuardaTalCual)
{
    setField(UltimaCarpeta, "/antes");
    struct Caso
    {
        QString ruta;
        bool anotada;
    };
    const Caso casos[] = {
        {QStringLiteral("/x/a.dat"), true},
        {QStringLiteral("/x/A.dat"), true}, // another file here
        {QStringLiteral("/x/notas.txt"), false},
        {QStringLiteral("/y/Nube/c.dat"), false},
        // The settings file keeps 260 bytes, its zero included.
        {QStringLiteral("/x/") + QString(253, u'n') + QStringLiteral(".dat"), false},
        {QStringLiteral("/x/") + QString(252, u'n') + QStringLiteral(".dat"), true},
        {QStringLiteral("/x/\u4E00.dat"), false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        const QStringList antes = menu();
        anotar(c.ruta);
        // Being first is not enough, since an unrecorded path must leave the list as it was; both
        // conditions together mean that it was added.
        EXPECT_EQ(menu().value(0) == c.ruta && menu() != antes, c.anotada);
    }
    EXPECT_TRUE(menu().contains(QStringLiteral("/x/a.dat")));
    // The cloud's document leaves the folder of the last one.
    anotar(QStringLiteral("/y/Nube/c.dat"));
    // The path under Nube is neither listed nor taken as the last folder.
    EXPECT_EQ(fieldText(UltimaCarpeta), QStringLiteral("/x"));
}

TEST_F(HistoriaReciente, UnaEntradaAbreLaRutaQueMuestra)
{
    QDir().mkpath(carpeta + QStringLiteral("/Horarios & Co"));
    const QString centro = carpeta + QStringLiteral("/Horarios & Co/Centro.DAT");
    ASSERT_TRUE(QFile::rename(guardarEscuela(QStringLiteral("c.dat")), centro));
    abrir(centro);
    abrir(guardarEscuela(QStringLiteral("otro.dat")));
    // Written straight into the table, because noting a document with this extension would leave
    // it out.
    setField(Historia[0], "/x/viejo.txt");
    ventana().ActualizarHistoria();
    // A single & in a menu text marks a shortcut key, so the item shows it doubled. Triggering the
    // entry has to lead back to the real path with one &.
    ASSERT_EQ(menu().value(1), QString(centro).replace(u'&', QStringLiteral("&&")));

    componente<QAction>("MHist2")->trigger();
    EXPECT_EQ(RutaArchivo, centro);
    EXPECT_EQ(registro, "datos soluc ");
    EXPECT_EQ(NNomAsgs, 3);

    // An entry of another kind: the extension message, nothing changed.
    const qsizetype txt = menu().indexOf(QStringLiteral("/x/viejo.txt"));
    // Opening another document reorders the list, so the position is searched for again. The menu
    // items count from 1, hence txt + 1 below.
    ASSERT_GE(txt, 0);
    mensajes.answer(IDOK);
    componente<QAction>(("MHist" + std::to_string(txt + 1)).c_str())->trigger();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("La extensi\u00F3n debe ser  'DAT'"));
    EXPECT_EQ(RutaArchivo, centro);
}

class EstadosGuardados : public VentanasTrabajo
{
protected:
    void SetUp() override
    {
        // The document is prepared after the base fixture, which creates the window and the folder
        // that it needs.
        VentanasTrabajo::SetUp();
        documento = guardarEscuela(QStringLiteral("doc.dat"));
        abrir(documento);
    }

    QString en(const char *nombre) const { return carpeta + u'/' + QLatin1String(nombre); }
    void crear(const char *nombre) { escribir(en(nombre), "estado"); }

    // The dialog of the states, acted on once it shows.
    void conDialogo(std::function<void(TFormEstados &)> accion)
    {
        // Queued before the trigger, which blocks while the dialog is open. The dialog is rejected
        // afterwards if the action left it showing, or the test would never continue.
        QTimer::singleShot(0, [accion = std::move(accion)] {
            auto *d = dynamic_cast<TFormEstados *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            accion(*d);
            if (d->isVisible())
                d->reject();
        });
        componente<QAction>("MRecuperarEstadosAnteriores")->trigger();
    }

    static QStringList lineas(const TFormEstados &d)
    {
        QStringList todas;
        for (int i = 0; i < d.ListBoxEstados->count(); ++i)
            todas << d.ListBoxEstados->item(i)->text();
        return todas;
    }

    static void elegir(TFormEstados &d, const QString &inicio)
    {
        const auto encontradas = d.ListBoxEstados->findItems(inicio, Qt::MatchStartsWith);
        // The start of the line must identify one state; with none or several the action would
        // work on the wrong one.
        ASSERT_EQ(encontradas.size(), 1);
        d.ListBoxEstados->setCurrentItem(encontradas[0]);
    }

    QString documento;
};

TEST_F(EstadosGuardados, ElSiguienteEsElPrimerNumeroLibreYNoEsElDocumento)
{
    // 01, 02 and 04 are taken, ZOM is no number, and Z03 belongs to another document, so 03 is the
    // first number free.
    for (const char *n : {"doc.Z01", "doc.Z02", "doc.Z04", "doc.ZOM", "otro.Z03"})
        crear(n);
    ArchivoModificado = Modificado = 1;
    componente<QAction>("MSalvarestadoactual")->trigger();
    EXPECT_TRUE(QFile::exists(en("doc.Z03")));
    // Saving a state writes a separate file, and the document remains changed and in place.
    EXPECT_TRUE(ArchivoModificado && Modificado);
    EXPECT_EQ(RutaArchivo, documento);

    // Fills the numbers 01 to 99, with two digits and a lower-case z, so files whose extension
    // differs in case must count as taken as well.
    for (int n = 1; n <= 99; ++n)
        escribir(carpeta + QStringLiteral("/doc.z%1").arg(n, 2, 10, QLatin1Char('0')), "estado");
    mensajes.answer(IDOK);
    const auto antes = QDir(carpeta).entryList().size();
    ventana().MSalvarestadoactualClick();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text,
              QStringLiteral("Se ha alcanzado el limite de estados \nDeben ser borrados algunos de los existentes"));
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(QDir(carpeta).entryList().size(), antes);

    // With no document open nothing is written.
    QFile::remove(en("doc.z50"));
    HorarioAbierto = 0;
    ventana().MSalvarestadoactualClick();
    EXPECT_FALSE(QFile::exists(en("doc.Z50")));
}

TEST_F(EstadosGuardados, LaListaEnOrdenDeEstadoConLaHoraDeCadaArchivo)
{
    // Three of these are states: the case of name and extension does not matter, while ZOM and the
    // three digits of Z100 do not qualify. They are created out of order to test the sorting.
    for (const char *n : {"doc.Z12", "doc.z07", "doc.ZOM", "doc.Z100", "DOC.Z02"})
        crear(n);
    QFile siete(en("doc.z07"));
    ASSERT_TRUE(siete.open(QIODevice::ReadWrite));
    // A fixed time allows the whole line for state 07 to be compared; the other lines are checked
    // by their number alone.
    ASSERT_TRUE(siete.setFileTime(QDateTime(QDate(2026, 5, 4), QTime(7, 8, 9)), QFileDevice::FileModificationTime));
    siete.close();

    conDialogo([&](TFormEstados &d) {
        const QStringList l = lineas(d);
        ASSERT_EQ(l.size(), 3);
        EXPECT_TRUE(l[0].startsWith(QStringLiteral("02   ")));
        EXPECT_EQ(l[1], QStringLiteral("07   2026-05-04  07:08:09"));
        EXPECT_TRUE(l[2].startsWith(QStringLiteral("12   ")));

        elegir(d, QStringLiteral("12"));
        d.BBorrarClick();
        EXPECT_EQ(lineas(d).size(), 2);
        // Deleting removes the file itself, and only the chosen one.
        EXPECT_FALSE(QFile::exists(en("doc.Z12")));
        EXPECT_TRUE(QFile::exists(en("doc.z07")));

        d.BBorrartodosClick();
        EXPECT_EQ(d.ListBoxEstados->count(), 0);
        EXPECT_TRUE(d.isVisible());
    });
    QStringList quedan = QDir(carpeta).entryList({QStringLiteral("doc.*"), QStringLiteral("DOC.*")}, QDir::Files);
    quedan.sort();
    // Deleting all the states spares the document, its settings and the two files that merely
    // resemble states.
    EXPECT_EQ(quedan, (QStringList{"doc.CFG", "doc.Z100", "doc.ZOM", "doc.dat"}));
}

TEST_F(EstadosGuardados, UnEstadoRecuperadoEsElDocumento)
{
    setField(ComentarioSoluc[1], "Estado cinco");
    const QString cinco = en("doc.Z05");
    // Saved to another path with a comment of its own, so the test can tell the state from the
    // document after recovering it.
    ASSERT_TRUE(SalvarArchivo(cinco));
    escribir(en("doc.z07"), "estado");
    ArchivoModificado = 1;
    // Recovering replaces the document in hand, so its changes bring up the usual question first.
    mensajes.answer(IDNO);

    conDialogo([&](TFormEstados &d) {
        elegir(d, QStringLiteral("05"));
        d.BRecuperarClick();
        EXPECT_FALSE(d.isVisible());
    });

    // The state file itself becomes the current path, although the title, which leaves out the
    // extension, looks the same as before.
    EXPECT_EQ(RutaArchivo, cinco);
    EXPECT_EQ(fieldBytes(ComentarioSoluc[1]), "Estado cinco");
    EXPECT_EQ(ventana().windowTitle(), QStringLiteral("Zentowin  ") + (carpeta + QStringLiteral("/doc")).toLower());
    EXPECT_EQ(registro, "datos soluc ");
    // A plain save writes the state; the next state goes beside it, named
    // after the document.
    ArchivoModificado = 1;
    setField(ComentarioSoluc[1], "Cambiado");
    componente<QAction>("MSalvarDatos")->trigger();
    EXPECT_FALSE(ArchivoModificado);
    EXPECT_NE(leer(cinco).indexOf("Cambiado"), -1);
    componente<QAction>("MSalvarestadoactual")->trigger();
    // Only 05 and 07 exist beside the document, so the first free number is 01.
    EXPECT_TRUE(QFile::exists(en("doc.Z01")));
}

TEST_F(EstadosGuardados, UnEstadoQueYaNoEstaTerminaConLasVentanasCerradas)
{
    crear("doc.Z03");
    conDialogo([&](TFormEstados &d) {
        elegir(d, QStringLiteral("03"));
        // Removed after the list was filled, so the entry is still there to choose but its file is
        // not.
        QFile::remove(en("doc.Z03"));
        d.BRecuperarClick();
    });
    EXPECT_FALSE(MarcoDatos);
    // The windows have already closed when the missing file is noticed; the document keeps its
    // path and no new window opens.
    EXPECT_EQ(RutaArchivo, documento);
    EXPECT_EQ(registro, "");
}

TEST_F(VentanasTrabajo, LaFuenteGeneralVaALosDatosYALaSolucionActual)
{
    ventana().CrearMarcoSoluc();
    // The second window becomes the current one, which leaves the first to show that other
    // solution windows are not touched.
    ventana().CrearMarcoSoluc();
    auto *datos = static_cast<DatosFalsos *>(MarcoDatos.data());
    auto *otra = static_cast<SolucFalsa *>(ListaMarcoSoluc[0].data());
    auto *actual = static_cast<SolucFalsa *>(ListaMarcoSoluc[1].data());
    auto *tamano = componente<QComboBox>("OvcComboSizeFontBox");
    FuenteGeneral.Tamano = 10;

    for (const char *texto : {"0", "abc"}) {
        // Set to 0 first, so the 10 found afterwards proves that the font in force was applied
        // again after the invalid entry.
        datos->fuente.Tamano = 0;
        tamano->setCurrentText(QLatin1String(texto));
        EXPECT_EQ(FuenteGeneral.Tamano, 10) << texto;
        EXPECT_EQ(datos->fuente.Tamano, 10) << texto; // applied again
    }
    tamano->setCurrentText(QStringLiteral("14"));
    EXPECT_EQ(datos->fuente.Tamano, 14);
    EXPECT_EQ(actual->fuente.Tamano, 14);
    EXPECT_EQ(otra->fuente.Tamano, 0);

    QFont elegida = QFontDe(FuenteGeneral);
    elegida.setPointSize(22);
    elegida.setBold(true);
    // Stands in for the font dialog: it receives the font in force as its starting point and
    // returns the one chosen.
    const PresentadorFuente previo = setPresentadorFuente([&](const QFont &inicial) {
        EXPECT_EQ(inicial.pointSize(), 14);
        return elegida;
    });
    componente<QAction>("MFuente")->trigger();
    setPresentadorFuente(previo);
    EXPECT_EQ(FuenteGeneral.Tamano, 22);
    // A size chosen in the dialog also has to appear in the toolbar's box.
    EXPECT_EQ(tamano->currentText(), QStringLiteral("22"));
    EXPECT_EQ(actual->fuente.Tamano, 22);
    EXPECT_NE(actual->fuente.Estilo, 0);
    // FuenteGeneral is a global that the fixture leaves alone, so the test restores it.
    FuenteGeneral.Tamano = 10;
    FuenteGeneral.Estilo = 0;
}

TEST_F(VentanasTrabajo, SincroSituaLaSolucionEnElProfesorDeLosDatos)
{
    ventana().CrearMarcoSoluc();
    auto *datos = static_cast<DatosFalsos *>(MarcoDatos.data());
    auto *soluc = static_cast<SolucFalsa *>(MarcoSoluc.data());
    {
        // Written past the data module's row events, as a page holds them.
        dbase::Table escritos(DataMod->Database.name(), QStringLiteral("PROF"));
        escritos.open();
        for (const char *abrev : {"ANA", "LUIS"}) {
            escritos.append();
            escritos.fieldByName("ABREV").setBytes(abrev);
            escritos.post();
        }
        escritos.close();
    }
    dbase::Table &profes = DataMod->TablaProf;
    profes.open();
    // Moves to LUIS, the second record, so that finding ANA by default could not pass for a match.
    profes.last();
    auto *sincro = componente<QCheckBox>("CBSincro");
    // Unticked first, so the click below switches the option on and triggers the synchronisation.
    sincro->setChecked(false);
    datos->pagina = QStringLiteral("TabProfes");
    registro.clear();

    sincro->click();
    EXPECT_EQ(registro, "TablaProf=LUIS sincronizando ");
    // The mark is set only while the solution window is being moved.
    EXPECT_EQ(DataMod->Sincronizando, 0);

    registro.clear();
    // Three cases follow in which nothing may move: pages that do not correspond, data with
    // errors, and the option switched off.
    datos->pagina = QStringLiteral("TabGrupos"); // no pair with TabProfe
    ventana().SincronizarSoluc();
    datos->pagina = QStringLiteral("TabProfes");
    HayErrores = 1;
    ventana().SincronizarSoluc();
    HayErrores = 0;
    sincro->setChecked(false);
    ventana().SincronizarSoluc();
    EXPECT_EQ(registro, "");
    soluc->pagina = QStringLiteral("TabComent");
    profes.close();

    // The tick goes with the document's settings.
    const QString ajustes = carpeta + QStringLiteral("/doc.dat");
    // Saved while the box is unticked. Ticking it before reading the settings back shows that the
    // stored value reaches both the box and the global.
    ASSERT_TRUE(SalvarConfig(ConfigHorario, ajustes));
    EXPECT_EQ(Sincro, 0);
    sincro->setChecked(true);
    LeerConfig(ConfigHorario, ajustes);
    EXPECT_FALSE(sincro->isChecked());
    EXPECT_EQ(Sincro, 0);
    // Ticked again for the tests that follow, as TearDown does not restore this setting.
    sincro->setChecked(true);
}

} // namespace
