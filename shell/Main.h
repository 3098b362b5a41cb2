#pragma once

#include "shell/MarcosTrabajo.h"
#include "shell/Respaldo.h"

#include "database/Pruebas.h"
#include "database/VentanaPrincipal.h"

#include "core/Tablas.h"

#include "platform/MainWindowServices.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class IniFile;
class QCheckBox;
class QComboBox;
class QDialog;
class QFontComboBox;
class QLabel;
class QMenuBar;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QToolButton;
class QWidget;
class ServiciosDocumento;
class TDataMod;

// A menu item or button is marked once its command is connected: windows
// that enable commands by name enable only those the program has.
void MarcarOrden(QObject &componente);
bool TieneOrden(const QObject &componente);

// The application title, also when the window shows a document.
inline constexpr char TituloAplicacion[] = "Zentowin. Generador de horarios ";

// The help file of the Help menu, in the program folder. Its contents are
// not part of the program; the program only names it.
extern QString ArchivoAyuda;

// The name of the document in hand without folder or extension, as the save
// question shows it; set by PonerTitulo.
extern QString NombreArchivo;

// The generation launcher, which lives above the shell: the program installs
// it, and the Generar menu's items launch their keyword through it.
using LanzadorGeneracion = std::function<void(const QByteArray &modo)>;
void setLanzadorGeneracion(LanzadorGeneracion lanzador);
// A run of modo through the installed launcher; nothing without one.
void LanzarGeneracionInstalada(const QByteArray &modo);

// The generation wizard, which lives above the shell too: the program
// installs it, and the wizard items of the Generar menu open it over the main
// window on the page their Tag chooses; a run it starts goes through lanzar.
class TMainForm;
using AsistenteGeneracion = std::function<void(TMainForm &principal, int tag, const LanzadorGeneracion &lanzar)>;
void setAsistenteGeneracion(AsistenteGeneracion asistente);

// The close question: when the document in hand has changes, asks whether
// to save them. True when the program may close: the user said No, or Yes
// and the document was saved.
bool ConfirmarCierre();

// What a command that replaces the document in hand does its own way; the
// rest of the sequence is the same for all.
struct Reemplazo
{
    // The buttons of the save question; 0 asks nothing.
    unsigned botones;
    // Puts the new document into the core, the windows closed and the
    // working tables reset. False stops the command there.
    std::function<bool()> cargar;
    // A new solution is built when the document has no sessions.
    bool nuevaSolucion = true;
};

// The frame of the whole program: tool bars, menus, status line and the
// panels into which the work windows are docked. Built with every component
// and without side effects; FormCreate then starts the program in it.
class TMainForm : public QMainWindow, public MainWindowServices, public VentanaPrincipal
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // Allocates the core with reservarTablas, reads the settings and the
    // language file, resets the working tables of DataMod and installs the
    // window's services. False when the core could not be allocated: the
    // user has been told and the program is to end.
    bool FormCreate(bool (*reservarTablas)() = ReservarTablas);

    // Translates ventana from the language file in force, by component name.
    static void TraducirForm(QWidget &ventana);
    // Translates the components of ventana inside parte (parte too), as
    // TraducirForm does with all of them: for a part built afterwards.
    static void TraducirParte(QWidget &ventana, const QWidget &parte);
    // FicheroIdioma read again from the language file in force, after the
    // file was written or another language chosen.
    void AbrirFicheroIdioma();

    // The caption after RutaArchivo; sets NombreArchivo.
    void PonerTitulo();

    void setStatusText(QByteArrayView text) override;
    void setSessionText(QByteArrayView text) override;
    void setBusy(bool busy) override;
    void setProgress(int position, int maximum) override;
    void setUndoEnabled(bool enabled) override;
    void setRedoEnabled(bool enabled) override;
    void MemoriaInsuficiente(QByteArrayView place) override;

    // The visual style at indice of CBEstilos becomes the current one.
    void CBEstilosChange(int indice);

    // MReorganizarAutomat ticked after ReorganizarAuto.
    void MarcarReorganizarAuto();

    // "Configurar plantillas": the templates window, modal.
    void MConfigurarplantillas0Click();
    // The language editor, the terms of printed timetables and the about
    // box, each modal.
    void MCambioIdiomaClick();
    void MCambioTextosImpHorariosClick();
    void HelpAbout();

    // The generation wizard, modal: Tag 2 when sender is the solution
    // window's "MAsistentePonerGenerar", 3 for its "MAsistenteMoverGenerar"
    // and "MAsistenteMoverGenerar2", else 1.
    void MAsistenteGenerarClick(QObject *sender);
    // 1 while the wizard is shown: the launches it makes take its strength.
    int AsistenteGenerarActivo = 0;

    // "Solución nueva": throws the solution away and builds the sessions
    // again, after asking.
    void NuevaSolucClick();

    // The work windows. CrearMarcoDatos shows the data-entry window, making
    // one with modo as Tag when there is none (0: the working tables are
    // filled from the core; 1: they hold imported data). CrearMarcoSoluc
    // opens one more solution window, nothing once ten are open.
    // CerrarVentanas closes every work window of the document.
    void CrearMarcoDatos(int modo);
    void CrearMarcoSoluc();
    void CerrarVentanas();
    void CerrarMarcosSoluc();
    int Tag() const { return m_tag; }
    // Slot i holds an open solution window.
    bool SolucAbierta(int i) const;
    // The current solution window; null once it is closed.
    QWidget *MarcoSolucActual() const;
    bool HayMarcoSoluc() const;
    // The solution window in view repaints itself and shows its figures.
    void RefrescarSoluc();
    // Every open solution window paints again: its grids draw the day names
    // and terms of the language, which no widget of theirs holds.
    void RepintarSoluc();

    // What a solution window sets in this window. EntrarSoluc: the solution
    // tool bar, MenuDatos without "Editar", and the generation commands that
    // the program has. BotonesPagina: the tool bar's cell commands on a
    // timetable page, Editar and Copiar where the page has something to edit,
    // Print (SpeedButton9, MImprimir) where the page prints.
    void EntrarSoluc();
    void BotonesPagina(bool horario, bool editarCopiar, bool imprimible);
    // A side tool window into PanelInfo, filling it; a panel too narrow to
    // show it is widened.
    void AcoplarInfo(QWidget &ventana);

    // After HayErrores: the generation commands of the data window, then
    // PanelSol and the data window's error list while no solution window floats.
    void AjustarPaneles() override;
    // Why generation is unavailable, empty while it is available: the status
    // line's first panel shows it whenever nothing else is written there.
    void MotivoSinGenerar(const QString &motivo);
    // The panel sizes of the settings just read, fitted to the window.
    void AplicarConfig();
    // SBLayout1, SBLayout2 or SBLayout3 pressed.
    void LayoutClick(const QString &boton);
    // "&Datos": the data window fills the frame.
    void MMarcoDatosClick();

    // A new document's panels: PanelInfo the window's width less 500,
    // PanelSol half the height below the tool bar, both kept as the stored
    // sizes of the layout.
    void PanelesDocumentoNuevo();
    // No document in hand any more (the windows closed): the start menu, and
    // the commands that would write a document disabled.
    void SinDocumento();
    // A document entered the core: the commands that write it.
    void ConDocumento() { ordenesDocumento(true); }

    // Runs the save question, closes the windows, resets the working tables
    // and, once r has loaded a document, opens its windows. False when the
    // command stopped on the way.
    bool ReemplazarDocumento(const Reemplazo &r);
    void SpeedButtonUndoClick();
    void SpeedButtonRedoClick();
    // "Copia de seguridad": the name and interval of the autosave copy.
    void MCopiaSeguridadClick();
    // The autosave clock; a test may give it another time.
    RelojRespaldo &Reloj() { return reloj; }
    void FileNew();
    // Print: the report of what the work window shows (OrdenImprimir.h).
    void FilePrint();
    void FileOpen();
    // The general font: to the data window's grids and the current solution
    // window's; shown in the tool bar's combos; chosen there or in the font
    // dialog.
    void AplicarFuente();
    void MostrarFuenteGeneral();
    void OvcFontComboBoxChange(const QFont &fuente);
    void OvcComboSizeFontBoxChange(const QString &texto);
    void MFuenteClick();
    // The current solution window on the teacher, group or room of the data
    // window, while "Sincro" is ticked.
    void SincronizarSoluc();
    // Sincro := the tick of CBSincro.
    void TomarSincro();
    // ruta read into the core; a read that failed leaves no document open.
    bool LeerDocumento(const QString &ruta);
    // The next free state of the open document; the dialog of the states.
    void MSalvarestadoactualClick();
    void MRecuperarEstadosAnterioresClick();
    // RutaArchivo into the recent documents, both "Historia" submenus
    // rebuilt, UltimaCarpeta after it outside the cloud folder.
    void ActualizarHistoria();
    // Opens the recent document ruta.
    void MHistClick(const QString &ruta);
    // The solution of a document older than 'H': the user picks its file
    // <name>.R??, which is read over the data in hand into a new solution
    // window.
    void MAbrirSolClick();
    void MParametrosGeneralesClick();
    // The merge launcher, and its items of MenuInicio (at once) and
    // MenuDatos (after the save question).
    void CombinarHorarios();
    void MAsistenteCombinarHorarios1Click();
    void MAsistenteCombinarHorarios2Click();
    // A dialog of a command: translated, then shown modally through the
    // dialog runner (platform/EjecutorDialogo.h); its result.
    static int DialogoModal(QDialog &dialogo);
    void MSalvarDatosClick();
    void MSalvarDatosComoClick();
    // The cloud dialog: opening from MenuInicio at once, from MenuDatos after
    // the save question, whose Yes saves to the cloud first.
    void MAbrirhorariodesdelanube0Click();
    void MAbrirhorariodesdelanubeClick();
    void MSalvarhorarioenlanubeClick();

    // The milliseconds of a steady clock the idle signal is timed by; a
    // test sets its own.
    using RelojMs = std::function<qint64()>;
    void setRelojInactividad(RelojMs medida) { relojInactividad = std::move(medida); }

signals:
    // The event loop has nothing to do; at most once a second. The autosave
    // clock keeps its time on it.
    void Inactiva();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void conectarOrdenes();
    // The cloud dialog with tag (1 save, 2 open), modal; its result.
    int DialogoNube(int tag);
    void conectarOrdenesGenerar();
    // A ".DAT" ruta read into the core (the extension message otherwise).
    bool LeerDocumentoDat(const QString &ruta);
    void conectarOrdenesEdicion();
    void conectarFuenteYSincro();
    void SplitHorMoved();
    void SplitVertMoved();
    void PanelSolEnter();
    void ponerAltoPanelSol(int alto);
    void ponerAnchoPanelInfo(int ancho);
    // The outer height less the tool bar's.
    int altoUtil() const;
    void acoplar(QWidget &ventana, QWidget &panel);
    // A document in the core, or none after a read that failed: the commands
    // that would write it follow.
    void ordenesDocumento(bool abierto);
    void crearBarraHerramientas();
    void crearMenus();
    void crearPaneles();
    void crearLineaEstado();
    // Panel 0 of the status line; without a text it shows why generation is unavailable.
    void ponerTextoEstado(const QString &texto);
    void FormActivate();
    void cargarEstilos();
    void AplicacionInactiva();

    QWidget *SpeedBarInicio = nullptr;
    QWidget *PanelSBAbrir = nullptr;
    QWidget *PanelSBGuardar = nullptr;
    QWidget *PanelSBDatos = nullptr;
    QWidget *PanelSBSoluc = nullptr;
    QComboBox *CBEstilos = nullptr;
    QFontComboBox *OvcFontComboBox = nullptr;
    QComboBox *OvcComboSizeFontBox = nullptr;
    QCheckBox *CBSincro = nullptr;
    QToolButton *SpeedButtonUndo = nullptr;
    QToolButton *SpeedButtonRedo = nullptr;
    QMenuBar *MenuInicio = nullptr;
    QMenuBar *MenuDatos = nullptr;
    QAction *MReorganizarAutomat = nullptr;
    QSplitter *SplitHor = nullptr;
    QSplitter *SplitVert = nullptr;
    QWidget *PanelDat = nullptr;
    QWidget *PanelSol = nullptr;
    QWidget *PanelInfo = nullptr;
    QStatusBar *StatusLine = nullptr;
    QLabel *panelEstado = nullptr;
    QString motivoSinGenerar;
    QLabel *panelSesion = nullptr;
    QProgressBar *OvcMeter1 = nullptr;

    int m_tag = 0;
    RelojRespaldo reloj;
    bool creada = false;
    bool ocupada = false;
    std::unique_ptr<IniFile> ficheroIdioma;
    std::unique_ptr<ServiciosDocumento> serviciosDocumento;
    RelojMs relojInactividad = [] {
        static const QElapsedTimer desdeInicio = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return desdeInicio.elapsed();
    };
    std::optional<qint64> ultimaInactividad;
};

extern TMainForm *MainForm;

// The three windows that live as long as the program, created in this
// order under the application title: the data module, the main window and
// the data-entry window, which stays hidden until the first document
// replaces it. They are gone again in reverse order.
class VentanasPrograma
{
public:
    // The program folder is the current directory.
    VentanasPrograma();
    ~VentanasPrograma();
    VentanasPrograma(const VentanasPrograma &) = delete;
    VentanasPrograma &operator=(const VentanasPrograma &) = delete;

    // False when the main window could not start; nothing is to be shown.
    bool creadas() const { return m_creadas; }
    TMainForm &principal() { return *m_principal; }

private:
    std::unique_ptr<TDataMod> m_datos;
    PruebasDatos m_pruebas;
    std::unique_ptr<TMainForm> m_principal;
    bool m_creadas = false;
};
