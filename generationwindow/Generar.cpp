/*
 * Drives a timetable generation from a modal window that is also the EngineHost of the run it is
 * given. The constructor builds the controls, registers the window as host and fills the controls
 * from the run's settings; the destructor gives the run its former host back. BGenerarClick calls
 * the search synchronously, and the search calls back through the host methods to read the window,
 * write labels and let the event loop in. Handlers can therefore run while the search is still on
 * the stack, so m_enCurso postpones or refuses a second start and a close until it returns.
 */
#include "generationwindow/Generar.h"

#include "generationwindow/Cuadritos.h"
#include "generationwindow/FormAsistenteGenerar.h"
#include "generationwindow/FormConfGenAv2.h"
#include "generationwindow/FormVerCambios.h"
#include "generationwindow/RelojAnalogico.h"
#include "generationwindow/VistaArbolCondiciones.h"

#include "shell/Componentes.h"
#include "shell/Documento.h"
#include "shell/ErrorAplicacion.h"
#include "shell/Main.h"

#include "document/ServiciosDocumento.h"

#include "generation/Ejecucion.h"
#include "generation/Busqueda.h"
#include "generation/GenerationRun.h"
#include "generation/Lanzamiento.h"
#include "generation/PotenciaAsistente.h"

#include "database/DataMod.h"

#include "core/Ajustes.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/Paths.h"
#include "platform/Sonido.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Field.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The pump lets the event loop in at most this often: clicks and ticks wait
// a little longer, the search decides nothing differently.
constexpr qint64 IntervaloBombeoMs = 20;
// What labMemDisp shows once a run is over.
constexpr int MemoriaLibre = 0x100000;

// The literals in this file spell accented letters as Windows-1252 bytes, such as \xE1 for á, so
// they must be converted here; read as UTF-8 those bytes would be invalid.
QString texto(const char *cp1252)
{
    return fromCp1252(cp1252);
}

QLabel *etiqueta(QWidget *padre, const char *nombre, const char *titulo = "")
{
    return componente<QLabel>(padre, nombre, texto(titulo));
}

// The range starts at 0 because the limits use 0 for "no limit". QSpinBox clamps what setValue
// gives it, so a stored 120 in a box with maximum 99 shows 99, and 99 is what leerVentana then
// returns.
QSpinBox *edicion(QWidget *padre, const char *nombre, int maximo, int paso)
{
    auto *e = componente<QSpinBox>(padre, nombre);
    e->setRange(0, maximo);
    e->setSingleStep(paso);
    e->setFixedWidth(64);
    return e;
}

void tocar(const char *archivo)
{
    TocarSonido(nativePath(QString::fromLatin1(archivo)));
}

} // namespace

// The order matters: m_hostAnterior is taken before setHost replaces it, m_reloj must be callable
// before crearControles builds clocks that read it, and FormCreate writes to widgets that
// crearControles makes. With no clock given, time counts in milliseconds from the window's
// creation.
TFormGenerar::TFormGenerar(QWidget *parent, GenerationRun &run, Reloj reloj)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_run(run),
      m_hostAnterior(&run.host()),
      m_reloj(std::move(reloj))
{
    m_desdeCreacion.start();
    if (!m_reloj)
        m_reloj = [this] { return m_desdeCreacion.elapsed(); };
    setObjectName(QStringLiteral("FormGenerar"));
    setWindowTitle(texto("Generar"));
    setProperty("HelpContext", 1043);
    setModal(true);
    m_run.setHost(*this);
    crearControles();
    FormCreate();
}

// The run is held by reference and outlives the window, so leaving this host registered would make
// the run's next callback reach a destroyed object.
TFormGenerar::~TFormGenerar()
{
    m_run.setHost(*m_hostAnterior);
}

void TFormGenerar::crearControles()
{
    // The window has no frame of its own: a border and a shade mark it out.
    setStyleSheet(QStringLiteral("TFormGenerar { border: 2px solid #3a5a80; background: qlineargradient(x1:0, y1:0, "
                                 "x2:0, y2:1, stop:0 #e8eef6, stop:1 #c4d3e6); }"));
    auto *columnas = new QHBoxLayout(this);
    columnas->setContentsMargins(12, 12, 12, 12);
    columnas->setSpacing(14);

    // Left: the settings.
    auto *ajustes = new QGridLayout;
    ajustes->setVerticalSpacing(4);
    columnas->addLayout(ajustes);
    int fila = 0;
    ajustes->addWidget(etiqueta(this, "LCondiciones", "Condiciones:"), fila++, 0, 1, 3);
    TreeCondiciones = componente<QTreeWidget>(this, "TreeCondiciones");
    TreeCondiciones->setHeaderHidden(true);
    TreeCondiciones->setFixedWidth(290);
    TreeCondiciones->setProperty("HelpContext", 1112);
    auto *niveles = new QVBoxLayout;
    niveles->setSpacing(2);
    // Pairs the address of each member pointer with its object name, so that the loop both creates
    // the label and stores it in the member.
    const std::pair<QLabel **, const char *> etiquetasNivel[] = {
        {&labPot, "labPot"},       {&labPond, "labPond"},     {&labAlter, "labAlter"},
        {&labContig, "labContig"}, {&labPrefer, "labPrefer"}, {&labProhib, "labProhib"},
    };
    for (const auto &[l, nombre] : etiquetasNivel) {
        *l = etiqueta(this, nombre);
        (*l)->setStyleSheet(QStringLiteral("font-size: 8pt; color: #404040;"));
        niveles->addWidget(*l);
    }
    niveles->addStretch();
    // The row number advances in the second call, not here, so the tree and the column of level
    // labels share a row.
    ajustes->addWidget(TreeCondiciones, fila, 0, 1, 2);
    ajustes->addLayout(niveles, fila++, 2);

    ajustes->addWidget(etiqueta(this, "LPotencia", "Potencia:"), fila++, 0, 1, 3);
    TrackBarPotencia = componente<QSlider>(this, "TrackBarPotencia");
    TrackBarPotencia->setOrientation(Qt::Horizontal);
    TrackBarPotencia->setRange(1, 6);
    TrackBarPotencia->setSingleStep(1);
    TrackBarPotencia->setPageStep(1);
    TrackBarPotencia->setTickPosition(QSlider::TicksBelow);
    TrackBarPotencia->setTickInterval(1);
    TrackBarPotencia->setFixedWidth(200);
    TrackBarPotencia->setProperty("HelpContext", 1113);
    ajustes->addWidget(TrackBarPotencia, fila++, 0, 1, 3);
    ajustes->addWidget(etiqueta(this, "LNivelesPotencia", "  1        2        3       4        5        6 "), fila++, 0,
                       1, 3);

    EdTiempoMaxSesion = edicion(this, "EdTiempoMaxSesion", 99, 1);
    ajustes->addWidget(etiqueta(this, "LTiempoMaxSesion", "Tiempo m\xE1ximo por sesi\xF3n (en minutos):"), fila, 0);
    ajustes->addWidget(EdTiempoMaxSesion, fila++, 1);
    ajustes->addWidget(etiqueta(this, "LSinLimite1", "( 0 - Sin l\xEDmite de tiempo)"), fila++, 0, 1, 3);
    EdTiempoParada = edicion(this, "EdTiempoParada", 99, 1);
    ajustes->addWidget(etiqueta(this, "LTiempoParada", "Tiempo de parada (en segundos):"), fila, 0);
    ajustes->addWidget(EdTiempoParada, fila++, 1);

    CBGenAvanzada = componente<QCheckBox>(this, "CBGenAvanzada", texto("Generaci\xF3n avanzada"));
    CBGenAvanzada->setProperty("HelpContext", 1110);
    ajustes->addWidget(CBGenAvanzada, fila, 0);
    BConfGenAv = componente<QPushButton>(this, "BConfGenAv", texto("Modificar &configuraciones"));
    BConfGenAv->setProperty("HelpContext", 1110);
    ajustes->addWidget(BConfGenAv, fila++, 1, 1, 2);
    wwDBEditConfGen = componente<QLineEdit>(this, "wwDBEditConfGen");
    wwDBEditConfGen->setReadOnly(true);
    ajustes->addWidget(wwDBEditConfGen, fila++, 0, 1, 3);
    wwDBNavigatorConfGen = componente<QWidget>(this, "wwDBNavigatorConfGen");
    auto *navegador = new QHBoxLayout(wwDBNavigatorConfGen);
    navegador->setContentsMargins(0, 0, 0, 0);
    navegador->setSpacing(1);
    // Each button carries a pointer to the Table method it runs. No table is bound here:
    // moverConfGen looks it up at the click, so the buttons can be built before the table is open
    // or when there is no DataMod.
    const struct
    {
        const char *nombre;
        QStyle::StandardPixmap icono;
        void (dbase::Table::*paso)();
    } pasos[] = {
        {"wwDBNavigatorConfGenFirst", QStyle::SP_MediaSkipBackward, &dbase::Table::first},
        {"wwDBNavigatorConfGenPrior", QStyle::SP_MediaSeekBackward, &dbase::Table::prior},
        {"wwDBNavigatorConfGenNext", QStyle::SP_MediaSeekForward, &dbase::Table::next},
        {"wwDBNavigatorConfGenLast", QStyle::SP_MediaSkipForward, &dbase::Table::last},
    };
    for (const auto &p : pasos) {
        auto *boton = componente<QToolButton>(wwDBNavigatorConfGen, p.nombre);
        boton->setIcon(style()->standardIcon(p.icono));
        navegador->addWidget(boton);
        // paso is copied into the lambda because pasos and p are locals, gone by the time a button
        // is clicked.
        connect(boton, &QToolButton::clicked, this, [this, paso = p.paso] { moverConfGen(paso); });
    }
    navegador->addStretch();
    ajustes->addWidget(wwDBNavigatorConfGen, fila++, 0, 1, 3);
    LMaxCombi = etiqueta(this, "LMaxCombi", "N\xFAmero  m\xE1ximo  de combinaciones:");
    EdMaxCombi = edicion(this, "EdMaxCombi", 999, 10);
    ajustes->addWidget(LMaxCombi, fila, 0);
    ajustes->addWidget(EdMaxCombi, fila++, 1);
    LSinLimite2 = etiqueta(this, "LSinLimite2", "( 0 - Sin l\xEDmite)");
    ajustes->addWidget(LSinLimite2, fila++, 0, 1, 3);
    ajustes->setRowStretch(fila, 1);

    // Right: the progress, the clocks, the map and the buttons.
    auto *progreso = new QVBoxLayout;
    columnas->addLayout(progreso, 1);
    auto *cifras = new QGridLayout;
    progreso->addLayout(cifras);
    cifras->addWidget(etiqueta(this, "LSesiones", "SESIONES:"), 0, 0, 1, 2);
    const auto cifra = [&](int f, const char *nombreTitulo, const char *titulo, const char *nombre) {
        cifras->addWidget(etiqueta(this, nombreTitulo, titulo), f, 0);
        QLabel *valor = etiqueta(this, nombre);
        valor->setMinimumWidth(70);
        QFont negrita = valor->font();
        negrita.setBold(true);
        valor->setFont(negrita);
        cifras->addWidget(valor, f, 1);
        return valor;
    };
    labTotSes = cifra(1, "LTotal", "Total:", "labTotSes");
    labActSes = cifra(2, "LActual", "Actual:", "labActSes");
    labSinColSes = cifra(3, "LSinColocar", "Sin colocar:", "labSinColSes");
    labMemDisp = cifra(4, "LMemoria", "Memoria ocupada:", "labMemDisp");
    labCombEncontradas = cifra(5, "LCombEncontradas", "Combinaciones encontradas:", "labCombEncontradas");
    // cifra returns the value label, so the caption is fetched by its object name; mostrarAvanzada
    // needs both to show or hide the row.
    LCombEncontradas = findChild<QLabel *>(QStringLiteral("LCombEncontradas"));

    labTextoGen = etiqueta(this, "labTextoGen");
    labTextoGen->setAlignment(Qt::AlignCenter);
    labTextoGen->setWordWrap(true);
    labTextoGen->setMinimumSize(340, 96);
    QFont grande = labTextoGen->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    grande.setBold(true);
    labTextoGen->setFont(grande);
    labTextoGen->setStyleSheet(QStringLiteral("color: #203a60;"));
    progreso->addWidget(labTextoGen);

    auto *relojes = new QGridLayout;
    progreso->addLayout(relojes);
    // Both clocks take their time from ahora(), so a Reloj passed to the constructor also drives
    // the total that Timer1Timer hands on.
    OvcClockTotal = new RelojAnalogico(this, [this] { return ahora(); });
    OvcClockTotal->setObjectName(QStringLiteral("OvcClockTotal"));
    OvcClockSesion = new RelojAnalogico(this, [this] { return ahora(); });
    OvcClockSesion->setObjectName(QStringLiteral("OvcClockSesion"));
    relojes->addWidget(etiqueta(this, "LTiempoTotal", "Tiempo total"), 0, 0, Qt::AlignHCenter);
    relojes->addWidget(etiqueta(this, "LTiempoSesion", "Tiempo sesi\xF3n actual"), 0, 1, Qt::AlignHCenter);
    relojes->addWidget(OvcClockTotal, 1, 0, Qt::AlignHCenter);
    relojes->addWidget(OvcClockSesion, 1, 1, Qt::AlignHCenter);
    for (RelojAnalogico *r : {OvcClockTotal, OvcClockSesion})
        r->setFixedSize(80, 80);

    PanelCuadritos = componente<QFrame>(this, "PanelCuadritos");
    PanelCuadritos->setFixedSize(AnchoCajaCuadritos, AltoCajaCuadritos);
    PanelCuadritos->setStyleSheet(QStringLiteral("#PanelCuadritos { background: #203040; }"));
    DGCuadritos = new RejillaCuadritos(PanelCuadritos);
    progreso->addWidget(PanelCuadritos, 0, Qt::AlignHCenter);
    progreso->addStretch();

    auto *botones = new QHBoxLayout;
    progreso->addLayout(botones);
    BGenerar = componente<QPushButton>(this, "BGenerar", texto("&Generar"));
    BParar = componente<QPushButton>(this, "BParar", texto("&Parar"));
    BSigSes = componente<QPushButton>(this, "BSigSes", texto("S&altar Sesi\xF3n"));
    BSalir = componente<QPushButton>(this, "BSalir", texto("&Salir"));
    for (QPushButton *b : {BGenerar, BParar, BSigSes, BSalir}) {
        // QDialog can turn an auto-default button into the one that Return presses; with this off,
        // Return typed in an edit box does not trigger any of these four.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    connect(BGenerar, &QPushButton::clicked, this, &TFormGenerar::BGenerarClick);
    connect(BParar, &QPushButton::clicked, this, &TFormGenerar::BPararClick);
    connect(BSigSes, &QPushButton::clicked, this, &TFormGenerar::BSigSesClick);
    connect(BSalir, &QPushButton::clicked, this, &TFormGenerar::BSalirClick);
    // toggled fires for setChecked in code as well as for clicks. FormCreate and escribirVentana
    // count on that, and AplicarPotenciaAsistente blocks it.
    connect(CBGenAvanzada, &QCheckBox::toggled, this, &TFormGenerar::CBGenAvanzadaClick);
    connect(BConfGenAv, &QPushButton::clicked, this, &TFormGenerar::BConfGenAvClick);
    // itemChanged also fires when code changes an item, which is why the handler guards itself
    // with m_marcandoArbol.
    connect(TreeCondiciones, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *nivel) { TreeCondicionesToggleCheckbox(nivel); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormGenerar::Timer1Timer);
}

void TFormGenerar::FormCreate()
{
    for (QLabel *l : {labMemDisp, labTotSes, labActSes, labSinColSes, labPond, labAlter, labContig, labPrefer,
                      labProhib, labPot, labTextoGen, labCombEncontradas})
        l->clear();

    // The edit boxes are filled before the check box is set: with GenAvanzada on, setChecked runs
    // CBGenAvanzadaClick, whose LeerCondiciones reads the window back into these same settings,
    // and a box not yet filled would put its 0 there. With GenAvanzada at 0 the check box does not
    // change, no handler runs, and the tree built by MostrarCondiciones stays.
    const AjustesGeneracion &a = m_run.ajustes;
    TrackBarPotencia->setValue(a.Potencia);
    MostrarCondiciones();
    EdTiempoMaxSesion->setValue(a.TiempoMaxSesion);
    EdMaxCombi->setValue(a.MaxCombinaciones);
    EdTiempoParada->setValue(a.TiempoParada);
    // A change of the box runs its handler, which loads the other tree.
    CBGenAvanzada->setChecked(a.GenAvanzada != 0);

    BParar->hide();
    BSigSes->hide();
    PrepararVentana(m_run, SesionEditada, SesionActual);

    Timer1->start();
    // Only the label: letting the event loop in before the window is modal
    // would let the main window's menu start a second launch.
    labMemDisp->setText(QString::number(m_run.MemoriaBusqueda * 100));
    OvcClockTotal->Start();
    OvcClockSesion->Start();

    abrirTablaConfGen();
    DGCuadritos->dimensionar(GruposCuadritos());
}

// A failed open is not reported: mostrarFilaConfGen still runs, finds the table inactive and
// blanks the description. A second call does not reopen an active table, so
// AplicarPotenciaAsistente can call this again.
void TFormGenerar::abrirTablaConfGen()
{
    if (!DataMod)
        return;
    dbase::Table &tabla = DataMod->TablaConfGen;
    try {
        if (!tabla.isActive())
            tabla.open();
    } catch (const dbase::DatabaseError &) {
        // Without the table the weights read 0, as with an empty one.
    }
    mostrarFilaConfGen();
}

void TFormGenerar::mostrarFilaConfGen()
{
    dbase::Table *tabla = DataMod ? &DataMod->TablaConfGen : nullptr;
    const bool fila = tabla && tabla->isActive() && !tabla->isEmpty();
    wwDBEditConfGen->setText(fila ? fromCp1252(tabla->fieldByName("DESCRIP").asBytes()).trimmed() : QString());
}

// The row left current here is the one leerVentana takes the weights from, so moving through the
// table also chooses the configuration for the next reading.
void TFormGenerar::moverConfGen(void (dbase::Table::*paso)())
{
    if (!DataMod || !DataMod->TablaConfGen.isActive())
        return;
    (DataMod->TablaConfGen.*paso)();
    mostrarFilaConfGen();
}

// m_cerrada lets this body run a single time even if done() is reached again. The window is read
// before the table is closed, because leerVentana returns no weights from an inactive table.
void TFormGenerar::FormClose()
{
    if (m_cerrada)
        return;
    m_cerrada = true;
    // The next window starts with the settings shown in this one.
    LeerCondiciones();
    Timer1->stop();
    OvcClockTotal->Stop();
    OvcClockSesion->Stop();
    ClavesPendientes = 1;
    if (DataMod && DataMod->TablaConfGen.isActive())
        DataMod->TablaConfGen.close();
    serviciosDocumento().Refrescar();
}

void TFormGenerar::done(int resultado)
{
    // Closing under a live run would stop the timer and close the weights
    // table beneath the search: the window closes once the run returned.
    if (m_enCurso) {
        // A later request overwrites the result of an earlier one. BGenerarClick passes the kept
        // value to done() again once m_enCurso is false.
        m_cerrarPendiente = true;
        m_resultadoPendiente = resultado;
        return;
    }
    FormClose();
    QDialog::done(resultado);
}

// Escape during a run is dropped, not remembered as done() would. Outside a run QDialog::reject
// ends in done(Rejected), so FormClose still runs.
void TFormGenerar::reject()
{
    if (!m_enCurso)
        QDialog::reject();
}

// QDialog::closeEvent goes through reject(), so a close from the window system takes the same road
// as Escape. During a run the event is ignored here and the window stays open.
void TFormGenerar::closeEvent(QCloseEvent *event)
{
    if (m_enCurso) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFormGenerar::BGenerarClick()
{
    // Pressed inside the pump while a run unwinds (Parar shows it at once):
    // it runs once the run has returned.
    if (m_enCurso) {
        m_generarPendiente = true;
        return;
    }
    m_enCurso = true;
    // A press of Generar noted during the run makes another pass. For example, Parar and then
    // Generar inside the pump set m_generarPendiente; when ::BGenerarClick returns, the loop goes
    // round, clears the flag and starts a new run. A pending close wins over it, and so does a
    // finished generation, since FinGeneracion hides BGenerar. isHidden asks about the button
    // itself, whatever the visibility of its parent.
    do {
        m_generarPendiente = false;
        m_incidencias.empezar();
        ::BGenerarClick(m_run);
        m_incidencias.informarError();
    } while (m_generarPendiente && !m_cerrarPendiente && !BGenerar->isHidden());
    // Must be false before done() is called below, which would otherwise just postpone the close
    // again.
    m_enCurso = false;
    if (m_cerrarPendiente) {
        m_cerrarPendiente = false;
        done(m_resultadoPendiente);
    }
}

// The :: is needed in each handler that shares its name with a free function: a plain BPararClick
// would name this member, which takes no run.
void TFormGenerar::BPararClick()
{
    ::BPararClick(m_run);
}

void TFormGenerar::BSigSesClick()
{
    ::BSigSesClick(m_run);
}

void TFormGenerar::BSalirClick()
{
    m_run.CopiaSesionEditada = m_run.CopiaSesionActual = -1;
    // Calls done() rather than reject() so that a click arriving while a run still unwinds is kept
    // for later instead of being dropped.
    done(QDialog::Rejected);
}

// Ticks arrive late while a search holds the thread between pumps, so onTick is handed the elapsed
// time of the total clock with each of them.
void TFormGenerar::Timer1Timer()
{
    // The restart goes through the window's Generar, which keeps a run from
    // starting inside another and the window from closing under it.
    if (m_run.temporizador.onTick(m_run, RelojTotal()) == Temporizador::Accion::Reanudar)
        BGenerarClick();
}

// The box already has its new state here. On checking, the window is read into the settings first,
// because MostrarCondiciones replaces the tree and fills the new one from those settings; levels
// held only by the old tree would be lost. Unchecking takes no such reading and just clears
// MostrarCambios.
void TFormGenerar::CBGenAvanzadaClick()
{
    if (!CBGenAvanzada->isChecked())
        m_run.ajustes.MostrarCambios = 0;
    else
        LeerCondiciones();
    MostrarCondiciones();
}

void TFormGenerar::BConfGenAvClick()
{
    if (!DataMod)
        return;
    {
        TFormConfGenAv2 editor(this);
        TMainForm::TraducirForm(editor);
        editor.exec();
    }
    // The editor may have changed the current row or its values, so both the weights in memory and
    // the description are taken again from the table. The braces above destroy the editor before
    // this happens.
    PesosDeFila(FilaConfGenActual(DataMod->TablaConfGen), PesosGeneracion);
    mostrarFilaConfGen();
}

// Turns the wizard's radio button into a PotenciaAsistente, lets the free function work out the
// new window state in ventana, and then writes that state to the controls. Without a wizard, a
// DataMod or an active table it returns early, leaving the controls and the wizard's visibility
// alone.
void TFormGenerar::AplicarPotenciaAsistente()
{
    TFormAsistenteGenerar *asistente = FormAsistenteGenerar;
    if (!asistente || !DataMod)
        return;
    abrirTablaConfGen();
    if (!DataMod->TablaConfGen.isActive())
        return;
    TreeCondiciones->collapseAll();
    const std::pair<QRadioButton *, PotenciaAsistente> potencias[] = {
        {asistente->RBPrueba, PotenciaAsistente::Prueba},
        {asistente->RBMedia1, PotenciaAsistente::Media1},
        {asistente->RBMedia2, PotenciaAsistente::Media2},
        {asistente->RBAlta, PotenciaAsistente::Alta},
    };
    // Media1 stands when no radio button is checked.
    PotenciaAsistente potencia = PotenciaAsistente::Media1;
    for (const auto &[radio, p] : potencias)
        if (radio->isChecked()) {
            potencia = p;
            break;
        }

    EstadoVentanaGenerar ventana = leerVentana();
    // Stays empty if the free function returns no tree or throws. The check box and the tree's
    // structure are then left alone, while the values in ventana are still written to the controls
    // below.
    std::optional<ArbolCondiciones> arbol;
    try {
        arbol = ::AplicarPotenciaAsistente(potencia, asistente->CBMostrarCambios->isChecked(), m_run.ajustes,
                                           ventana, m_run.FaseRepaso, m_run.ModoGeneracion, DataMod->TablaConfGen);
    } catch (const dbase::DatabaseError &error) {
        MostrarErrorAplicacion(error.message());
    }
    if (arbol) {
        // The box changed: as its click would, the window shows that search's tree.
        const QSignalBlocker sinClick(CBGenAvanzada);
        CBGenAvanzada->setChecked(ventana.avanzada);
        mostrarAvanzada(ventana.avanzada);
        ConstruirArbolCondiciones(*TreeCondiciones, *arbol);
    }
    MostrarArbol(*TreeCondiciones, ventana);
    TrackBarPotencia->setValue(ventana.potencia);
    EdTiempoMaxSesion->setValue(ventana.tiempoMaxSesion);
    EdTiempoParada->setValue(ventana.tiempoParada);
    EdMaxCombi->setValue(ventana.maxCombinaciones);
    mostrarFilaConfGen();
    asistente->hide();
}

// Levels are children of a condition node, so an item without a parent is a condition and is
// ignored.
void TFormGenerar::TreeCondicionesToggleCheckbox(QTreeWidgetItem *nivel)
{
    QTreeWidgetItem *nodo = nivel ? nivel->parent() : nullptr;
    if (m_marcandoArbol || !nodo)
        return;
    // MarcarNivel and PonerImagen change items, which can fire itemChanged and re-enter this
    // handler; the flag makes those inner calls return at once.
    m_marcandoArbol = true;
    const int posicion = nodo->indexOfChild(nivel);
    // Levels are radio buttons: the one clicked stays checked, the others not.
    MarcarNivel(*nodo, posicion);
    // The value of c is not used: the test limits the picture to nodes that stand for a condition.
    // Such a node takes the image of its chosen level, so the choice can be seen with the branch
    // collapsed.
    if (const std::optional<Condicion> c = CondicionDeNodo(*nodo))
        PonerImagen(*nodo, ImagenNivel(*nivel));
    m_marcandoArbol = false;
}

// The tree gives up 33 pixels of height, from 177 to 144, while the extra controls are shown.
void TFormGenerar::mostrarAvanzada(bool avanzada)
{
    for (QWidget *w : std::initializer_list<QWidget *>{BConfGenAv, LCombEncontradas, labCombEncontradas,
                                                      wwDBEditConfGen, wwDBNavigatorConfGen, LMaxCombi, EdMaxCombi,
                                                      LSinLimite2})
        w->setVisible(avanzada);
    TreeCondiciones->setFixedHeight(avanzada ? 144 : 177);
}

// Builds the tree for the current state of the box, then starts from a reading of the window and
// lets the free function put the settings into it. The result goes to the tree alone; the slider
// and the edit boxes are not written here.
void TFormGenerar::MostrarCondiciones()
{
    const bool avanzada = CBGenAvanzada->isChecked();
    mostrarAvanzada(avanzada);
    ConstruirArbolCondiciones(*TreeCondiciones, CargarArbolCondiciones(avanzada));
    EstadoVentanaGenerar ventana = leerVentana();
    ::MostrarCondiciones(m_run.ajustes, ventana);
    MostrarArbol(*TreeCondiciones, ventana);
}

void TFormGenerar::LeerCondiciones()
{
    TreeCondiciones->collapseAll();
    m_run.LeerCondiciones();
}

// filaConfGen stays unset when there is no data module or the table is closed or empty, which
// tells the caller that there is no row, as distinct from a row of zeros. A column the table lacks
// is left out of the row instead of being entered as 0.
EstadoVentanaGenerar TFormGenerar::leerVentana() const
{
    EstadoVentanaGenerar v;
    LeerArbol(*TreeCondiciones, v);
    v.potencia = TrackBarPotencia->value();
    v.tiempoMaxSesion = EdTiempoMaxSesion->value();
    v.tiempoParada = EdTiempoParada->value();
    v.maxCombinaciones = EdMaxCombi->value();
    v.avanzada = CBGenAvanzada->isChecked();
    dbase::Table *tabla = DataMod ? &DataMod->TablaConfGen : nullptr;
    if (tabla && tabla->isActive() && !tabla->isEmpty()) {
        FilaConfGen fila;
        for (const char *columna : {"HUECOS", "PROHIB", "PREFER", "ALTER", "PONDER"})
            if (dbase::Field *campo = tabla->findField(columna))
                fila.emplace_back(QByteArray(columna), campo->asInt());
        v.filaConfGen = std::move(fila);
    }
    return v;
}

// The edit boxes and the tree are written before the check box, because checking it makes
// CBGenAvanzadaClick read the window into the settings, and it should find the values of v there.
// The strength and the stop time in v are not written.
void TFormGenerar::escribirVentana(const EstadoVentanaGenerar &v)
{
    EdTiempoMaxSesion->setValue(v.tiempoMaxSesion);
    EdMaxCombi->setValue(v.maxCombinaciones);
    MostrarArbol(*TreeCondiciones, v);
    // Checking the box runs its handler, as a click would.
    if (CBGenAvanzada->isChecked() != v.avanzada) {
        CBGenAvanzada->setChecked(v.avanzada);
        // Paints at once; an ordinary update would wait for the next pump.
        CBGenAvanzada->repaint();
    }
}

// The search calls this very often, so reading the clock is rationed too. The first call pumps at
// once. After that, calls only add to the counter until it reaches CandidatosPorLectura; that call
// resets it and reads the clock, and pumps if 20 ms have passed since the last pump began. If only
// 15 ms have passed, the next reading comes after another full count. Button and timer handlers
// run inside processEvents, with the search still on the stack.
void TFormGenerar::AtenderMensajes()
{
    if (m_ultimoBombeo.isValid()) {
        if (++m_candidatosSinReloj < CandidatosPorLectura)
            return;
        m_candidatosSinReloj = 0;
        if (m_ultimoBombeo.elapsed() < IntervaloBombeoMs)
            return;
    }
    m_ultimoBombeo.start();
    labMemDisp->setText(QString::number(m_run.MemoriaBusqueda * 100));
    QApplication::processEvents();
}

// Counts in one step up to hasta calls of AtenderMensajes that would have returned without reading
// the clock, and returns how many it took. The counter stops one short of the limit so that the
// next real call reads the clock. If CandidatosPorLectura were 10 with 3 already counted, hasta =
// 20 would give 10 - 1 - 3 = 6, leaving the counter at 9.
int TFormGenerar::contarSinAtender(int hasta)
{
    // Until the first read of the clock every call acts.
    if (!m_ultimoBombeo.isValid() || hasta <= 0)
        return 0;
    const int contadas = int(std::min<long long>(hasta, CandidatosPorLectura - 1 - m_candidatosSinReloj));
    m_candidatosSinReloj += contadas;
    return contadas;
}

void TFormGenerar::RefrescarCuadritos()
{
    if (DGCuadritos->isVisible())
        DGCuadritos->refrescar();
}

void TFormGenerar::CombinacionesEncontradas(int cuenta)
{
    labCombEncontradas->setText(QString::number(cuenta));
}

void TFormGenerar::ponerEtiqueta(EtiquetaGenerar e, const QByteArray &valor)
{
    // The order must follow the values of EtiquetaGenerar, which index this array directly; a new
    // value without a label here would read past its end.
    QLabel *const etiquetas[] = {labPot, labPond, labAlter, labContig, labPrefer, labProhib};
    etiquetas[int(e)]->setText(fromCp1252(valor));
}

// Swaps the two pairs of buttons. FinGeneracion sets them one by one instead, since after an end
// Generar must not come back.
void TFormGenerar::botonesEnMarcha(bool enMarcha)
{
    BParar->setVisible(enMarcha);
    BSigSes->setVisible(enMarcha);
    BGenerar->setVisible(!enMarcha);
    BSalir->setVisible(!enMarcha);
}

void TFormGenerar::relojSesion(bool enMarcha)
{
    if (enMarcha)
        OvcClockSesion->Start();
    else
        OvcClockSesion->Stop();
}

// Stops growing once FinGeneracion stops the total clock.
std::int64_t TFormGenerar::RelojTotal() const
{
    return OvcClockTotal->transcurrido();
}

void TFormGenerar::MSalvarDatosClick()
{
    if (MainForm)
        MainForm->MSalvarDatosClick();
}

void TFormGenerar::PonerTitulo()
{
    serviciosDocumento().PonerTitulo();
}

void TFormGenerar::CrearMarcoDatos()
{
    serviciosDocumento().CrearMarcoDatos();
}

// Besides the figures for k, this sets the count of combinations back to 0;
// CombinacionesEncontradas raises it again as they are found.
void TFormGenerar::MostrarProgreso(int k)
{
    // Painted at the next pump, at most 20 ms away: painting each ring's
    // labels at once would cost the run more than its search.
    const Progreso progreso = DatosProgreso(m_run, k);
    labTotSes->setText(QString::number(progreso.total));
    labActSes->setText(QString::number(progreso.actual));
    labCombEncontradas->setText(QStringLiteral("0"));
    labSinColSes->setText(QString::number(progreso.sinColocar));
    labTextoGen->setText(fromCp1252(progreso.texto));
}

// A view set with setVistaCambios answers directly and no preview window is created. Otherwise the
// new window has this one as its Qt parent, so it cannot outlive it.
int TFormGenerar::VerCambios(int modo)
{
    if (m_vistaCambios)
        return m_vistaCambios(modo);
    FormVerCambios = new TFormVerCambios(this);
    return ::VerCambios(modo);
}

// A negative session means there is nothing to report. The sound is played in every phase, but the
// text is replaced only while FaseRepaso is 0.
void TFormGenerar::InformarFallo(int sesion)
{
    if (sesion < 0)
        return;
    tocar(".\\nopuedo.wav");
    if (m_run.FaseRepaso == 0)
        labTextoGen->setText(fromCp1252(TextoFallo(m_run, sesion)));
}

void TFormGenerar::FinGeneracion(int sinColocar)
{
    tocar(".\\eureka.wav");
    tocar(".\\eureka.wav");
    labActSes->setText(QStringLiteral("0"));
    labMemDisp->setText(QString::number(MemoriaLibre));
    labSinColSes->setText(QString::number(sinColocar));
    labTextoGen->setText(QStringLiteral(" \n* * *   F I N   * * * "));
    // The total time of the run stays on the clock; no restart can follow an end.
    OvcClockTotal->Stop();
    // The finished timetable is saved under the document's name in the
    // current folder; a document that never had a name is not.
    if (!NombreArchivo.isEmpty())
        SalvarArchivo(QDir::currentPath() + u'/' + NombreArchivo + QStringLiteral(".DAT"));
    // Leaves Salir as the one button of the four. BGenerarClick's loop tests the hidden BGenerar,
    // so a Generar press still pending does not start another run.
    BParar->hide();
    BSigSes->hide();
    BGenerar->hide();
    BSalir->show();
}
