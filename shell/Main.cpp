/*
 * Builds the main window in code, starts and ends the program's shared state, and shows what the
 * core and the document report. VentanasPrograma makes the data module, then the window, then
 * calls FormCreate, which reserves the tables, registers the window's services, reads the
 * configuration and loads the styles; the destructors take this down again. The constructor of
 * TMainForm makes widgets and connections but registers nothing, and the member creada tells
 * whether FormCreate got past reserving the tables. Literal texts are cp1252 bytes.
 */
#include "shell/Main.h"

#include "shell/Acercade.h"
#include "shell/CambioIdioma.h"
#include "shell/Config.h"
#include "shell/Documento.h"
#include "shell/FlowLayout.h"
#include "shell/MarcoPlanti.h"
#include "shell/Respaldo.h"
#include "shell/Solucion.h"
#include "shell/TextosIdioma.h"
#include "shell/Traduccion.h"

#include "document/ServiciosDocumento.h"

#include "database/DataMod.h"
#include "database/Reinicio.h"

#include "core/Ajustes.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Programa.h"

#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "platform/Mensaje.h"
#include "platform/Paths.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Set by VentanasPrograma once the constructor of TMainForm has returned, so it is still null
// while the window builds its widgets; cleared again before the window is destroyed.
TMainForm *MainForm = nullptr;
// The document's name without folder or extension, in its own case; PonerTitulo renews it from
// RutaArchivo.
QString NombreArchivo;
QString ArchivoAyuda;

namespace {

constexpr char TituloVentana[] = "Zentowin  ";
// The side panels' size while nothing is docked in them.
constexpr int PanelPlegado = 5;
// The idle signal comes at most once in this many milliseconds.
constexpr qint64 IntervaloInactividadMs = 1000;

QString texto(const char *cp1252)
{
    // Literals such as "Soluci\xF3n" hold cp1252 bytes, which QString would misread as UTF-8 if it
    // were given them directly.
    return fromCp1252(cp1252);
}

// A tool bar panel; hidden ones appear with the document or work window
// they serve. Its buttons wrap when the window is too narrow for them.
QWidget *panelRapido(QWidget *barra, const char *nombre, bool visible)
{
    auto *panel = new QWidget(barra);
    panel->setObjectName(QLatin1String(nombre));
    auto *fila = new FlowLayout(panel);
    fila->setContentsMargins(0, 0, 4, 0);
    fila->setSpacing(1);
    panel->setVisible(visible);
    // The bar must have its layout before a panel is made for it, since the panel joins whatever
    // layout is there: a FlowLayout in SpeedBarInicio, an AlternatingLayout in the place shared by
    // the data and solution buttons.
    barra->layout()->addWidget(panel);
    return panel;
}

// A speed button shows its icon, or its hint where no standard icon fits;
// its hint also goes to the status line. Disabled until its command exists.
QToolButton *botonRapido(QWidget *panel, const char *nombre, const char *sugerencia,
                         QStyle::StandardPixmap icono = QStyle::SP_CustomBase)
{
    auto *boton = new QToolButton(panel);
    boton->setObjectName(QLatin1String(nombre));
    boton->setAutoRaise(true);
    boton->setToolTip(texto(sugerencia));
    boton->setStatusTip(texto(sugerencia));
    // SP_CustomBase, the default argument, means that no icon was given; it is the start of the
    // range Qt leaves to custom styles, not a picture of its own.
    if (icono != QStyle::SP_CustomBase) {
        boton->setIcon(panel->style()->standardIcon(icono));
        boton->setIconSize(QSize(24, 24));
    } else {
        boton->setText(texto(sugerencia));
    }
    boton->setEnabled(false);
    panel->layout()->addWidget(boton);
    return boton;
}

QMenu *submenu(QWidget *padre, const char *nombre, const char *titulo)
{
    auto *menu = new QMenu(texto(titulo), padre);
    menu->setObjectName(QLatin1String(nombre));
    // padre is either a menu bar or a menu. The cast in the other branch is unchecked, so no other
    // kind of widget may be passed.
    if (auto *barra = qobject_cast<QMenuBar *>(padre))
        barra->addMenu(menu);
    else
        static_cast<QMenu *>(padre)->addMenu(menu);
    return menu;
}

// A command whose work is not in the program yet: present, disabled.
QAction *orden(QMenu *menu, const char *nombre, const char *titulo, const QKeySequence &atajo = {})
{
    QAction *accion = menu->addAction(texto(titulo));
    accion->setObjectName(QLatin1String(nombre));
    accion->setShortcut(atajo);
    // Callers that have something to run enable the action again, through habilitar or by hand as
    // for MSalir0.
    accion->setEnabled(false);
    return accion;
}

// A command of the program: enabled and running handler.
void habilitar(QAction *accion, TMainForm *ventana, void (TMainForm::*handler)())
{
    accion->setEnabled(true);
    // The mark stays on the action when it is disabled later, so TieneOrden can still tell it from
    // an action that never had a command.
    MarcarOrden(*accion);
    QObject::connect(accion, &QAction::triggered, ventana, handler);
}

QMenuBar *barraMenu(QWidget *padre, const char *nombre)
{
    auto *barra = new QMenuBar(padre);
    barra->setObjectName(QLatin1String(nombre));
    // crearMenus stacks two bars in one widget and hides one of them; a native bar would leave the
    // window for the system's own menu bar.
    barra->setNativeMenuBar(false);
    return barra;
}

// A panel of ancho pixels; an elastic one takes the rest of the line.
QLabel *panelLineaEstado(QStatusBar *linea, int ancho, bool elastico = false)
{
    auto *panel = new QLabel(linea);
    // A fixed width would keep the panel from growing, so an elastic one gets a minimum instead,
    // and the stretch of 1 below gives it the space left over.
    if (elastico)
        panel->setMinimumWidth(ancho);
    else
        panel->setFixedWidth(ancho);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    linea->addWidget(panel, elastico ? 1 : 0);
    return panel;
}

// The document's own window services: its caption and work windows. The
// recent files come with their menus.
class ServiciosDocumentoVentana : public ServiciosDocumentoNulos
{
public:
    explicit ServiciosDocumentoVentana(TMainForm &ventana) : m_ventana(ventana) {}
    void PonerTitulo() override
    {
        m_ventana.PonerTitulo();
        m_ventana.MarcarReorganizarAuto();
    }
    void CerrarMarcosSoluc() override { m_ventana.CerrarMarcosSoluc(); }
    void CrearMarcoDatos() override { m_ventana.CrearMarcoDatos(0); }
    void CrearMarcoSoluc() override { m_ventana.CrearMarcoSoluc(); }
    void Refrescar() override { m_ventana.RefrescarSoluc(); }
    bool HayMarcoSoluc() const override { return m_ventana.HayMarcoSoluc(); }
    void ConfigLeida() override { m_ventana.AplicarConfig(); }
    void ActualizarHistoria() override { m_ventana.ActualizarHistoria(); }
    void ConfigASalvar() override { m_ventana.TomarSincro(); }

private:
    // The window owns this object through its member serviciosDocumento, so the reference holds as
    // long as the object lives.
    TMainForm &m_ventana;
};

} // namespace

void MarcarOrden(QObject &componente)
{
    // Kept as a dynamic property, so it fits actions and tool buttons alike without a class of
    // their own.
    componente.setProperty("TieneOrden", true);
}

bool TieneOrden(const QObject &componente)
{
    // A property that was never set reads as an invalid QVariant, which toBool turns into false.
    return componente.property("TieneOrden").toBool();
}

bool ConfirmarCierre()
{
    // False makes closeEvent refuse to close the window.
    return PreguntarSalvar(MB_YESNOCANCEL);
}

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    // For a help viewer, as every dialog keeps its own.
    setProperty("HelpContext", 1000);
    setWindowTitle(QLatin1String(TituloVentana));
    resize(1024, 700);

    Modificado = 0;
    ArchivoModificado = 0;
    ComprobarActivo = 1;
    ClavesPendientes = 1;
    SesionActual = -1;

    // The tool bar comes first because it makes the central widget and its column layout, to which
    // crearPaneles adds the splitter. The connecting steps come last, when the buttons, menus and
    // panels have been made.
    crearBarraHerramientas();
    crearMenus();
    crearPaneles();
    crearLineaEstado();
    conectarOrdenes();
    conectarOrdenesGenerar();
}

TMainForm::~TMainForm()
{
    // Without a successful FormCreate nothing was registered or reserved, so there is nothing to
    // undo.
    if (!creada)
        return;
    // The work windows go first, now rather than with their owner: they
    // may still read the core.
    CerrarVentanas();
    // An object closed with deleteLater would otherwise wait for the event loop. This deletes
    // those still pending at once, before the tables below are freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setVentanaPrincipal(nullptr);
    SalvarConfig(ConfigPrograma, {});
    LiberarTablas();
    // FicheroIdioma points at the file owned by the member ficheroIdioma, which dies after this
    // body; the global pointers are cleared while what they point at still exists.
    FicheroIdioma = nullptr;
    setMainWindowServices(nullptr);
    setServiciosDocumento(nullptr);
    // The application outlives the window and keeps its override cursors on a stack, so a wait
    // cursor left by setBusy(true) has to be taken off here.
    if (ocupada)
        QApplication::restoreOverrideCursor();
}

void TMainForm::crearBarraHerramientas()
{
    auto *central = new QWidget(this);
    auto *columna = new QVBoxLayout(central);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    setCentralWidget(central);

    SpeedBarInicio = new QFrame(central);
    SpeedBarInicio->setObjectName(QStringLiteral("SpeedBarInicio"));
    static_cast<QFrame *>(SpeedBarInicio)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // One row of buttons, or more where the window is too narrow for all.
    SpeedBarInicio->setMinimumHeight(38);
    auto *fila = new FlowLayout(SpeedBarInicio);
    fila->setContentsMargins(2, 2, 2, 2);
    fila->setSpacing(0);
    columna->addWidget(SpeedBarInicio);

    PanelSBAbrir = panelRapido(SpeedBarInicio, "PanelSBAbrir", true);
    botonRapido(PanelSBAbrir, "SpeedButton4", "Nuevo horario", QStyle::SP_FileIcon);
    botonRapido(PanelSBAbrir, "SpeedButton8", "Abrir horario", QStyle::SP_DialogOpenButton);
    auto *estilos = new QLabel(texto("Estilos"), PanelSBAbrir);
    estilos->setObjectName(QStringLiteral("LEstilos"));
    estilos->setContentsMargins(8, 0, 4, 0);
    PanelSBAbrir->layout()->addWidget(estilos);
    CBEstilos = new QComboBox(PanelSBAbrir);
    CBEstilos->setObjectName(QStringLiteral("CBEstilos"));
    CBEstilos->setMinimumWidth(140);
    PanelSBAbrir->layout()->addWidget(CBEstilos);
    // Runs when the user picks a style; while cargarEstilos fills the list, the signal is blocked.
    connect(CBEstilos, &QComboBox::currentIndexChanged, this, &TMainForm::CBEstilosChange);

    PanelSBGuardar = panelRapido(SpeedBarInicio, "PanelSBGuardar", false);
    botonRapido(PanelSBGuardar, "SpeedButton3", "Salvar horario", QStyle::SP_DialogSaveButton);
    // A hex escape takes in every hex digit after it. Here the n ends it; a letter from a to f
    // after the escape would need the literal split in two.
    connect(botonRapido(PanelSBGuardar, "SpeedButton5", "Soluci\xF3n nueva", QStyle::SP_BrowserReload),
            &QToolButton::clicked, this, &TMainForm::NuevaSolucClick);
    QToolButton *imprimir = botonRapido(PanelSBGuardar, "SpeedButton9", "Imprimir");
    // The button is marked and connected but stays disabled, as botonRapido leaves it.
    MarcarOrden(*imprimir);
    connect(imprimir, &QToolButton::clicked, this, &TMainForm::FilePrint);
    botonRapido(PanelSBGuardar, "SBLayout1", "Ver Datos y Soluci\xF3n", QStyle::SP_TitleBarNormalButton);
    botonRapido(PanelSBGuardar, "SBLayout2", "Ver solo Datos", QStyle::SP_TitleBarShadeButton);
    botonRapido(PanelSBGuardar, "SBLayout3", "Ver solo Soluci\xF3n", QStyle::SP_TitleBarUnshadeButton);

    // The data and the solution buttons take turns in one place, kept as
    // large as the larger of them, so that going from one work window to the
    // other moves nothing below the bar.
    auto *trabajo = new QWidget(SpeedBarInicio);
    // Needed before the two panels below are made, since panelRapido adds each to the layout of
    // its bar. The layout belongs to trabajo, its parent.
    new AlternatingLayout(trabajo);
    fila->addWidget(trabajo);

    PanelSBDatos = panelRapido(trabajo, "PanelSBDatos", false);
    botonRapido(PanelSBDatos, "SpeedButtonCorta", "Cortar");
    botonRapido(PanelSBDatos, "SpeedButtonCopia", "Copiar");
    botonRapido(PanelSBDatos, "SpeedButtonPega", "Pegar");
    botonRapido(PanelSBDatos, "SpeedButtonBusca", "Buscar");
    botonRapido(PanelSBDatos, "SpeedButtonFiltro", "Filtro");
    CBSincro = new QCheckBox(texto("Sincro"), PanelSBDatos);
    CBSincro->setObjectName(QStringLiteral("CBSincro"));
    PanelSBDatos->layout()->addWidget(CBSincro);
    OvcFontComboBox = new QFontComboBox(PanelSBDatos);
    OvcFontComboBox->setObjectName(QStringLiteral("OvcFontComboBox"));
    PanelSBDatos->layout()->addWidget(OvcFontComboBox);
    OvcComboSizeFontBox = new QComboBox(PanelSBDatos);
    OvcComboSizeFontBox->setObjectName(QStringLiteral("OvcComboSizeFontBox"));
    // Editable, so that a size missing from the list can be typed.
    OvcComboSizeFontBox->setEditable(true);
    for (int puntos : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        OvcComboSizeFontBox->addItem(QString::number(puntos));
    PanelSBDatos->layout()->addWidget(OvcComboSizeFontBox);

    PanelSBSoluc = panelRapido(trabajo, "PanelSBSoluc", false);
    botonRapido(PanelSBSoluc, "SpeedButtonEditar", "Editar");
    botonRapido(PanelSBSoluc, "SpeedButtonCopiar", "Copiar");
    botonRapido(PanelSBSoluc, "SpeedButtonQuitar", "Cortar (Quitar)");
    botonRapido(PanelSBSoluc, "SpeedButtonPoner", "Pegar (Poner)");
    botonRapido(PanelSBSoluc, "SpeedButtonFijar", "Fijar");
    botonRapido(PanelSBSoluc, "SpeedButtonfijartodo", "Fijar todo");
    botonRapido(PanelSBSoluc, "SpeedButtonFijarhorario", "Fijar horario");
    botonRapido(PanelSBSoluc, "SpeedButtonMarcar", "Marcar");
    botonRapido(PanelSBSoluc, "SpeedButtonMarcartodo", "Marcar todo");
    botonRapido(PanelSBSoluc, "SpeedButtonPermutar", "Permutar");
    botonRapido(PanelSBSoluc, "SpeedButtonIntercambiar", "Intercambiar");
    botonRapido(PanelSBSoluc, "SpeedButtonConfCelda", "Configurar celda");
    botonRapido(PanelSBSoluc, "SpeedButtonCopiaClip", "Copiar al portapapeles");
    // Kept in members because setUndoEnabled and setRedoEnabled switch these two buttons.
    SpeedButtonUndo = botonRapido(PanelSBSoluc, "SpeedButtonUndo", "Deshacer", QStyle::SP_ArrowBack);
    SpeedButtonRedo = botonRapido(PanelSBSoluc, "SpeedButtonRedo", "Rehacer", QStyle::SP_ArrowForward);

    auto *resto = new QWidget(SpeedBarInicio);
    resto->setObjectName(QStringLiteral("Panel2"));
    fila->addWidget(resto);
}

void TMainForm::crearMenus()
{
    // Both menus live in the window; one is shown at a time.
    auto *menus = new QWidget(this);
    auto *columna = new QVBoxLayout(menus);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    // The widget takes the place of the window's single menu bar. The column layout gives no room
    // to a hidden bar, so the one shown sits at the top.
    setMenuWidget(menus);

    // A command found in both bars has an action of its own in each, and the object names keep
    // them apart: MNuevo0 here, MNuevo in MenuDatos. Something that must switch a command on or
    // off everywhere has to reach both.
    MenuInicio = barraMenu(menus, "MenuInicio");
    columna->addWidget(MenuInicio);
    {
        QMenu *archivos = submenu(MenuInicio, "MArchivos0", "&Archivos");
        orden(archivos, "MNuevo0", "&Nuevo horario");
        orden(archivos, "MAbrir0", "&Abrir horario...");
        orden(archivos, "MAbrirhorariodesdelanube0", "Abrir horario desde la nube...");
        QMenu *historia = submenu(archivos, "MHistoria0", "Historia");
        // Five places, as many as EntradasHistoria can return. They start without text and hidden,
        // so an empty history shows no blank lines.
        for (const char *nombre : {"MHist01", "MHist02", "MHist03", "MHist04", "MHist05"})
            orden(historia, nombre, "")->setVisible(false);
        QMenu *asistentes = submenu(archivos, "MAsistentes0", "Asistentes");
        orden(asistentes, "MAsistenteEntrarDatos1", "Entrada de datos");
        orden(asistentes, "MAsistenteCombinarHorarios1", "Combinar horarios");
        archivos->addSeparator();
        habilitar(orden(archivos, "MImprimir0", "&Imprimir"), this, &TMainForm::FilePrint);
        archivos->addSeparator();
        orden(archivos, "MImportardatos0", "Importar horarios");
        archivos->addSeparator();
        QAction *salir = orden(archivos, "MSalir0", "Sal&ir");
        // close returns a bool and so does not fit the handler type habilitar takes; the action is
        // enabled and connected by hand. Leaving this way goes through closeEvent, with its
        // question about saving.
        salir->setEnabled(true);
        connect(salir, &QAction::triggered, this, &QWidget::close);

        QMenu *utilidades = submenu(MenuInicio, "MUtilidades0", "&Utilidades");
        orden(utilidades, "MFuente0", "&Fuente");
        orden(utilidades, "MCopiaSeguridad0", "Copia de &Seguridad");
        habilitar(orden(utilidades, "MCambioIdioma0", "Cambio de &idioma"), this, &TMainForm::MCambioIdiomaClick);
        habilitar(orden(utilidades, "MCambioTextosImpHorarios0", "Cambio de textos en impresi\xF3n de &horarios"),
                  this, &TMainForm::MCambioTextosImpHorariosClick);
        QAction *plantillas = orden(utilidades, "MConfigurarplantillas0", "&Configurar plantillas");
        plantillas->setEnabled(true);
        connect(plantillas, &QAction::triggered, this, &TMainForm::MConfigurarplantillas0Click);

        QMenu *ayuda = submenu(MenuInicio, "MAyuda0", "A&yuda");
        orden(ayuda, "MContenidos0", "&Contenidos");
        orden(ayuda, "MComoUsarAyuda0", "Como usar la ayuda");
        ayuda->addSeparator();
        habilitar(orden(ayuda, "MAcercade0", "&Acerca de..."), this, &TMainForm::HelpAbout);
    }

    MenuDatos = barraMenu(menus, "MenuDatos");
    columna->addWidget(MenuDatos);
    // The start menu is the one seen first; this bar holds the commands that work on a document.
    MenuDatos->hide();
    {
        QMenu *archivos = submenu(MenuDatos, "MArchivos", "&Archivos");
        orden(archivos, "MNuevo", "&Nuevo horario");
        orden(archivos, "MAbrir", "&Abrir horario...");
        orden(archivos, "MAbrirhorariodesdelanube", "Abrir horario desde la nube...");
        QMenu *historia = submenu(archivos, "MHistoria", "Historia");
        for (const char *nombre : {"MHist1", "MHist2", "MHist3", "MHist4", "MHist5"})
            orden(historia, nombre, "")->setVisible(false);
        orden(archivos, "MSalvarDatos", "&Salvar horario");
        orden(archivos, "MSalvarDatosComo", "Salvar horario &como...");
        orden(archivos, "MSalvarhorarioenlanube", "Salvar horario en la nube...");
        QMenu *asistentes = submenu(archivos, "MAsistentes", "Asistentes");
        orden(asistentes, "MAsistenteEntrarDatos2", "Entrada de datos");
        orden(asistentes, "MAsistenteCombinarHorarios2", "Combinar horarios");
        archivos->addSeparator();
        // Connected while still disabled: the user cannot trigger the action until something
        // enables it.
        connect(orden(archivos, "MNuevaSoluc", "N&ueva Soluci\xF3n"), &QAction::triggered, this,
                &TMainForm::NuevaSolucClick);
        archivos->addSeparator();
        orden(archivos, "MSalvarestadoactual", "Salvar &estado actual");
        orden(archivos, "MRecuperarEstadosAnteriores", "Recuperar es&tados anteriores");
        archivos->addSeparator();
        habilitar(orden(archivos, "MImprimir", "&Imprimir"), this, &TMainForm::FilePrint);
        archivos->addSeparator();
        orden(archivos, "MImportardatos", "Importar horarios");
        archivos->addSeparator();
        QAction *salir = orden(archivos, "MSalir", "Sal&ir");
        salir->setEnabled(true);
        connect(salir, &QAction::triggered, this, &QWidget::close);

        QMenu *editar = submenu(MenuDatos, "MEditar", "&Editar");
        orden(editar, "MCortar", "Cor&tar", Qt::CTRL | Qt::Key_X);
        orden(editar, "MCopiar", "&Copiar", Qt::CTRL | Qt::Key_C);
        orden(editar, "MPegar", "&Pegar", Qt::CTRL | Qt::Key_V);
        orden(editar, "MBorrar", "&Borrar", Qt::CTRL | Qt::Key_Delete);
        orden(editar, "MInsertar", "&Inserta l\xEDnea", Qt::Key_Insert);
        // Ctrl+S removes a line here and does not save; MSalvarDatos has no shortcut.
        orden(editar, "MSuprimirLinea", "&Suprimir l\xEDnea", Qt::CTRL | Qt::Key_S);
        orden(editar, "MRecuperarLinea", "&Recuperar l\xEDnea", Qt::CTRL | Qt::Key_R);
        orden(editar, "MDuplicarLinea", "Duplicar l\xEDnea");
        QMenu *replicar = submenu(editar, "MReplicarLinea", "Replicar l\xEDnea");
        orden(replicar, "MReplicarLineaProfes", "Replicar l\xEDnea en todos los profesores");
        orden(replicar, "MReplicarLineaGrupos", "Replicar l\xEDnea en todos los grupos");
        orden(editar, "MFiltro", "&Filtro", Qt::CTRL | Qt::Key_F);
        orden(editar, "MBuscar", "B&uscar", Qt::CTRL | Qt::Key_U);
        orden(editar, "MEnviaraDepart", "&Enviar selecci\xF3n a Departamentos");

        QMenu *datos = submenu(MenuDatos, "MDatos", "&Datos");
        orden(datos, "MParametrosGenerales", "&Par\xE1metros generales");
        orden(datos, "MMarcoDatos", "&Datos");

        QMenu *generar = submenu(MenuDatos, "MGenerar", "&Generar");
        orden(generar, "MAsistenteGenerar", "Asistente");
        QMenu *poner = submenu(generar, "MPoner", "&Poner");
        orden(poner, "MPonerTodas", "&Todas las sesiones");
        orden(poner, "MPonerNoColocadas", "Sesiones &no colocadas");
        orden(poner, "MPonerEditada", "Sesi\xF3n &editada");
        orden(poner, "MPonerActual", "Sesi\xF3n &actual (de lista de no colocadas)");
        orden(poner, "MPonerAsigMarcadas", "Asignaturas marcadas.");
        QMenu *mover = submenu(generar, "MMover", "&Mover");
        orden(mover, "MMoverNoCondic", "Sesiones que no cumplen las &condiciones");
        orden(mover, "MMoverMarcadas", "Sesiones &marcadas");
        orden(mover, "MMoverEditada", "Sesi\xF3n &editada");
        orden(mover, "MMoverActual", "Sesi\xF3n &actual");
        orden(generar, "MReorganizarSistema", "&Reorganizar sistema");
        MReorganizarAutomat = orden(generar, "MReorganizarAutomat", "&Reorganizar autom\xE1ticamente");
        MReorganizarAutomat->setCheckable(true);
        MReorganizarAutomat->setEnabled(true);
        // toggled also comes when MarcarReorganizarAuto changes the check mark from
        // ReorganizarAuto; the lambda then writes back the state that was just read.
        connect(MReorganizarAutomat, &QAction::toggled, this, [](bool marcada) { ReorganizarAuto = marcada; });

        QMenu *soluciones = submenu(MenuDatos, "MSoluciones", "&Soluciones");
        orden(soluciones, "MMarcoSoluciones", "Nuevo marco de &Soluciones");
        soluciones->addSeparator();
        orden(soluciones, "MExportar", "&Exportar");
        orden(soluciones, "MHorarioAsignat", "Horario por asignatura");
        orden(soluciones, "MExportaraZentoControl", "Exportar a &ZentoControl");
        orden(soluciones, "MEnviarEmail", "Enviar email");

        QMenu *utilidades = submenu(MenuDatos, "MUtilidades", "&Utilidades");
        orden(utilidades, "MFuente", "&Fuente");
        orden(utilidades, "MCopiaSeguridad", "&Copia de Seguridad");
        habilitar(orden(utilidades, "MCambioIdioma", "Cambio de &idioma"), this, &TMainForm::MCambioIdiomaClick);
        habilitar(orden(utilidades, "MCambioTextosImpHorarios", "Cambio de textos en impresi\xF3n de &horarios"),
                  this, &TMainForm::MCambioTextosImpHorariosClick);
        QAction *plantillas = orden(utilidades, "MConfigurarplantillas", "Configurar &plantillas");
        plantillas->setEnabled(true);
        connect(plantillas, &QAction::triggered, this, &TMainForm::MConfigurarplantillas0Click);

        QMenu *ayuda = submenu(MenuDatos, "MAyuda", "A&yuda");
        orden(ayuda, "MContenidos", "&Contenidos");
        orden(ayuda, "MComoUsarAyuda", "&Como usar la ayuda");
        ayuda->addSeparator();
        habilitar(orden(ayuda, "MAcercade", "&Acerca de..."), this, &TMainForm::HelpAbout);
    }
}

void TMainForm::crearPaneles()
{
    SplitVert = new QSplitter(Qt::Horizontal, centralWidget());
    SplitVert->setObjectName(QStringLiteral("SplitVert"));
    // The panels take the height the tool bar leaves, however many rows it has.
    static_cast<QBoxLayout *>(centralWidget()->layout())->addWidget(SplitVert, 1);

    auto *cliente = new QWidget(SplitVert);
    cliente->setObjectName(QStringLiteral("Panel1"));
    auto *columna = new QVBoxLayout(cliente);
    columna->setContentsMargins(0, 0, 0, 0);
    SplitHor = new QSplitter(Qt::Vertical, cliente);
    SplitHor->setObjectName(QStringLiteral("SplitHor"));
    columna->addWidget(SplitHor);

    const auto panel = [](QSplitter *divisor, const char *nombre) {
        auto *p = new QFrame(divisor);
        p->setObjectName(QLatin1String(nombre));
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        divisor->addWidget(p);
        return p;
    };
    PanelDat = panel(SplitHor, "PanelDat");
    PanelSol = panel(SplitHor, "PanelSol");
    // Index 0 is PanelDat, which takes the height gained when the window grows, while PanelSol
    // keeps its own. SplitVert below does the same with widths: the middle part grows and
    // PanelInfo stays as it is.
    SplitHor->setStretchFactor(0, 1);
    SplitHor->setStretchFactor(1, 0);

    SplitVert->addWidget(cliente);
    PanelInfo = panel(SplitVert, "PanelInfo");
    SplitVert->setStretchFactor(0, 1);
    SplitVert->setStretchFactor(1, 0);
}

void TMainForm::crearLineaEstado()
{
    StatusLine = new QStatusBar(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setSizeGripEnabled(false);
    setStatusBar(StatusLine);

    panelEstado = panelLineaEstado(StatusLine, 250);
    OvcMeter1 = new QProgressBar(StatusLine);
    OvcMeter1->setObjectName(QStringLiteral("OvcMeter1"));
    OvcMeter1->setFixedWidth(100);
    OvcMeter1->setTextVisible(false);
    // A range of 0 to 0 would make Qt show the moving bar of a task of unknown length, so an idle
    // meter has a range of 0 to 1 and the value 0.
    OvcMeter1->setRange(0, 1);
    OvcMeter1->setValue(0);
    StatusLine->addWidget(OvcMeter1);
    // The session in hand reads in full: "Asig: MAT  Grup: 1A  Prof: ...".
    panelSesion = panelLineaEstado(StatusLine, 50, true);
    QPalette rojo = panelSesion->palette();
    rojo.setColor(QPalette::WindowText, Qt::red);
    panelSesion->setPalette(rojo);
    QFont negrita = panelSesion->font();
    negrita.setBold(true);
    panelSesion->setFont(negrita);
}

bool TMainForm::FormCreate(bool (*reservarTablas)())
{
    // On failure the window stays unregistered and creada stays false, so the destructor and the
    // activation and close events leave the core alone.
    if (!reservarTablas()) {
        MemoriaInsuficiente("EN RESERVARTABLAS");
        return false;
    }
    creada = true;
    // From here on the core's status, progress and busy calls and the document's window calls
    // reach this window, so both services stand before the configuration is read.
    setMainWindowServices(this);
    setVentanaPrincipal(this);
    serviciosDocumento = std::make_unique<ServiciosDocumentoVentana>(*this);
    setServiciosDocumento(serviciosDocumento.get());

    // Set before the steps below, as the style folder and the path of the help file are built from
    // it.
    CarpetaPrograma = CarpetaProgramaDe(QDir::currentPath());
    LeerConfig(ConfigPrograma, {});
    AbrirFicheroIdioma();
    ActualizarHistoria();

    // QSplitter shares out the space it has in the proportion of these sizes, so the second panel
    // is left about PanelPlegado pixels wide or high.
    SplitHor->setSizes({SplitHor->height(), PanelPlegado});
    SplitVert->setSizes({SplitVert->width(), PanelPlegado});
    MarcarReorganizarAuto();
    MostrarFuenteGeneral();

    ReiniciarTablas(*DataMod);

    IniciarRelojRespaldo(reloj);
    connect(this, &TMainForm::Inactiva, this, [this] { ComprobarRespaldo(reloj); });
    // The dispatcher sends aboutToBlock each time it is about to wait for events, which can be
    // many times a second; AplicacionInactiva thins this out before Inactiva starts the backup
    // check.
    connect(QAbstractEventDispatcher::instance(thread()), &QAbstractEventDispatcher::aboutToBlock, this,
            &TMainForm::AplicacionInactiva);
    cargarEstilos();
    ArchivoAyuda = CarpetaPrograma + QStringLiteral("/zentowino18.chm");
    return true;
}

void TMainForm::AbrirFicheroIdioma()
{
    // The assignment below destroys the file opened before, so the global pointer is cleared first
    // and never points at a deleted one.
    FicheroIdioma = nullptr;
    ficheroIdioma = std::make_unique<IniFile>(RutaArchivoIdioma());
    FicheroIdioma = ficheroIdioma.get();
}

void TMainForm::FormActivate()
{
    // Runs at each activation of the window, so the texts are looked up again whenever the user
    // comes back to it. PonerTitulo goes last, so that the caption ends as program name and path
    // whatever the translation put there.
    TraducirForm(*this);
    CargarTextosIdioma();
    PonerTitulo();
}

bool TMainForm::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::StatusTip:
        // Taken here and not passed on: QMainWindow would show the tip as a message of the status
        // bar, which covers the panels while it lasts.
        ponerTextoEstado(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    case QEvent::WindowActivate:
        // An activation that comes before FormCreate has reserved the tables has no language file
        // to translate from.
        if (creada)
            FormActivate();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // A window whose FormCreate failed closes without a question.
    if (creada && !ConfirmarCierre())
        event->ignore();
    else
        event->accept();
}

void TMainForm::AplicacionInactiva()
{
    const qint64 ahora = relojInactividad();
    // The first call passes, as no earlier time is stored. After a signal at 5000, a call at 5900
    // is dropped and one at 6000 goes through.
    if (ultimaInactividad && ahora - *ultimaInactividad < IntervaloInactividadMs)
        return;
    // Stored before the signal goes out, so that a slot that runs an event loop of its own does
    // not set off another signal straight away.
    ultimaInactividad = ahora;
    emit Inactiva();
}

void TMainForm::PonerTitulo()
{
    const PathParts partes = splitPath(RutaArchivo);
    NombreArchivo = partes.name;
    // Only the caption is put in lower case: for /Datos/Curso.DAT it ends in /datos/curso, while
    // NombreArchivo keeps Curso.
    setWindowTitle(QLatin1String(TituloVentana) + (partes.drive + partes.dir + partes.name).toLower());
}

void TMainForm::MarcarReorganizarAuto()
{
    MReorganizarAutomat->setChecked(ReorganizarAuto != 0);
}

void TMainForm::MConfigurarplantillas0Click()
{
    TMarcoPlanti plantillas(this);
    // Translated before exec, which returns only when the dialog is closed; the other dialogs
    // opened here follow the same order.
    TraducirForm(plantillas);
    plantillas.exec();
}

void TMainForm::MCambioIdiomaClick()
{
    TFormCambioIdioma2 editor(*this);
    TraducirForm(editor);
    editor.exec();
    // The solution windows are painted again because the editor may have changed texts they show.
    RepintarSoluc();
}

void TMainForm::MCambioTextosImpHorariosClick()
{
    TFormCambioIdioma terminos(*this);
    TraducirForm(terminos);
    terminos.exec();
    // The new terms reach the grids' headings with the general font.
    AplicarFuente();
    RepintarSoluc();
}

void TMainForm::HelpAbout()
{
    TFormAcercade acercade(this);
    TraducirForm(acercade);
    acercade.exec();
}

void TMainForm::NuevaSolucClick()
{
    NuevaSolucion();
}

void TMainForm::cargarEstilos()
{
    // First the look the application starts with, as the system's own.
    QStringList estilos = QStyleFactory::keys();
    const QString inicial = QApplication::style()->name();
    // A style's name and its key may differ in case, as fusion and Fusion, and a plain indexOf
    // compares exactly. The name is escaped because it may hold characters with a meaning in an
    // expression, such as a plus sign.
    const qsizetype i = estilos.indexOf(QRegularExpression(QRegularExpression::escape(inicial),
                                                           QRegularExpression::CaseInsensitiveOption));
    // Nothing to move when the style is first already, 0, or is not in the list, -1.
    if (i > 0)
        estilos.move(i, 0);

    // The first item added to an empty combo box becomes the current one and sends
    // currentIndexChanged. CBEstilosChange would then store 0 in IndiceEstilo before the saved
    // choice is read below.
    const QSignalBlocker sinAviso(CBEstilos);
    CBEstilos->clear();
    for (const QString &estilo : estilos)
        CBEstilos->addItem(estilo);
    // Style sheets apply over the first style.
    const QDir carpeta(nativePath(CarpetaPrograma + QStringLiteral("/Estilos")));
    for (const QFileInfo &hoja : carpeta.entryInfoList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name)) {
        QFile archivo(hoja.filePath());
        // The path kept as item data is what tells a style sheet from a plain style in
        // CBEstilosChange. Empty or unreadable sheets are not listed.
        if (archivo.open(QIODevice::ReadOnly) && archivo.size() > 0)
            CBEstilos->addItem(hoja.completeBaseName(), hoja.filePath());
    }
    // The saved index can point past the end, for instance after a sheet was taken out of the
    // folder: with 4 items, 6 becomes 0.
    if (IndiceEstilo < 0 || IndiceEstilo >= CBEstilos->count())
        IndiceEstilo = 0;
    CBEstilos->setCurrentIndex(IndiceEstilo);
    // Called by hand, as the blocked signal does not announce the index just set.
    CBEstilosChange(IndiceEstilo);
}

void TMainForm::CBEstilosChange(int indice)
{
    // A combo box without a selection reports -1.
    if (indice < 0 || indice >= CBEstilos->count())
        return;
    const QString hoja = CBEstilos->itemData(indice).toString();
    QFile archivo(hoja);
    if (!hoja.isEmpty() && archivo.open(QIODevice::ReadOnly)) {
        // Item 0 is the style the application started with, the base for every sheet, so choosing
        // one sheet after another does not depend on the plain style picked in between.
        QApplication::setStyle(CBEstilos->itemText(0));
        qApp->setStyleSheet(QString::fromUtf8(archivo.readAll()));
    } else {
        // The old sheet is removed first, as it would otherwise go on covering the plain style.
        qApp->setStyleSheet({});
        QApplication::setStyle(CBEstilos->itemText(indice));
    }
    IndiceEstilo = indice;
}

void TMainForm::setStatusText(QByteArrayView text)
{
    ponerTextoEstado(fromCp1252(text));
}

void TMainForm::ponerTextoEstado(const QString &texto)
{
    // An empty text, such as the one Qt sends when the pointer leaves a button, brings back the
    // standing reason instead of a blank panel.
    panelEstado->setText(texto.isEmpty() ? motivoSinGenerar : texto);
}

void TMainForm::MotivoSinGenerar(const QString &motivo)
{
    // Has to be worked out before motivoSinGenerar changes, as it compares the panel with the old
    // reason. If some other text is showing, it stays, and the new reason appears when that text
    // is cleared.
    const bool enReposo = panelEstado->text().isEmpty() || panelEstado->text() == motivoSinGenerar;
    motivoSinGenerar = motivo;
    if (enReposo)
        panelEstado->setText(motivoSinGenerar);
}

void TMainForm::setSessionText(QByteArrayView text)
{
    // Shown at once, as the work that follows may keep the event loop
    // waiting; the same text again has nothing to show.
    const QString texto = fromCp1252(text);
    if (texto == panelSesion->text())
        return;
    panelSesion->setText(texto);
    panelSesion->repaint();
}

void TMainForm::setBusy(bool busy)
{
    // Calls are not counted: two setBusy(true) need one setBusy(false). The check keeps a single
    // cursor on Qt's stack, which must get one restore for each cursor set.
    if (busy == ocupada)
        return;
    ocupada = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TMainForm::setProgress(int position, int maximum)
{
    // A position or maximum of zero or less empties the meter.
    if (position <= 0 || maximum <= 0) {
        OvcMeter1->setRange(0, 1);
        OvcMeter1->setValue(0);
        return;
    }
    OvcMeter1->setRange(0, maximum);
    // QProgressBar ignores a value outside its range, so a position of 120 out of 100 is cut to
    // 100 and shows as full.
    OvcMeter1->setValue(std::min(position, maximum));
}

void TMainForm::setUndoEnabled(bool enabled)
{
    SpeedButtonUndo->setEnabled(enabled);
}

void TMainForm::setRedoEnabled(bool enabled)
{
    SpeedButtonRedo->setEnabled(enabled);
}

void TMainForm::MemoriaInsuficiente(QByteArrayView place)
{
    char aviso[TamTextoIdioma];
    // Key and Spanish text stand side by side as literals, the form in which ReunirMensajes finds
    // them in a source file.
    FormatoIdioma(aviso, "SMemoriaInsuf", "MEMORIA INSUFICIENTE ");
    Mensaje(QByteArray(aviso).append(place), TituloAtencion, MB_OK | MB_ICONEXCLAMATION);
}

VentanasPrograma::VentanasPrograma()
{
    QCoreApplication::setApplicationName(QLatin1String(TituloAplicacion));
    // The data module exists before the window because FormCreate resets its tables through
    // DataMod.
    m_datos = std::make_unique<TDataMod>(QDir::currentPath());
    DataMod = m_datos.get();
    setComprobacionesPrevias(&m_pruebas);
    m_principal = std::make_unique<TMainForm>();
    MainForm = m_principal.get();
    // The window and the data module stay allocated after a failure and m_creadas is not set to
    // true; the destructor below still clears both away.
    if (!m_principal->FormCreate())
        return;
    // Never shown: the first document replaces it.
    ponerMarcoDatos(fabricaMarcos().CrearMarcoDatos(*m_principal));
    MarcoDatos->hide();
    m_creadas = true;
}

VentanasPrograma::~VentanasPrograma()
{
    // Null when FormCreate failed and no frame was made, which delete accepts. The frame goes
    // before its owner, while the window and the data module are still there.
    delete MarcoDatos.data();
    MainForm = nullptr;
    // The window's destructor still closes work windows, saves the configuration and frees the
    // tables, so the data module is destroyed after it.
    m_principal.reset();
    setComprobacionesPrevias(nullptr);
    DataMod = nullptr;
    m_datos.reset();
}
