/*
 * Shows what a placement would change, as figures, as a list of moves and as small timetables of
 * the teachers, groups and rooms concerned. VerCambios takes over the waiting window, calls
 * Preparar, runs it modally and turns the button pressed into its result. CombinacionMostrada is
 * the shared state: the browsing buttons change it, then Actualiza rebuilds figures and timetables
 * from that combination and FormResize puts them in place. In each move, m[0] is a session, m[1]
 * its destination slot and m[2] its origin slot. The timetables paint themselves from the current
 * occupation with those moves laid over it.
 */
#include "generationwindow/FormVerCambios.h"

#include "generationwindow/Lanzador.h"

#include "shell/Componentes.h"
#include "shell/Main.h"

#include "solution/Soluc2.h"

#include "generation/Combinaciones.h"
#include "generation/GenerationRun.h"
#include "generation/PruebasColocacion.h"

#include "core/Ajustes.h"
#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/MainWindowServices.h"
#include "platform/Paths.h"
#include "platform/Sonido.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <memory>

TFormVerCambios *FormVerCambios = nullptr;

namespace {

constexpr int ContextoAyuda = 1065;
constexpr int MaxPorClase = 100;
constexpr int AnchoColumna = 32;
constexpr int AnchoColumnaHoras = 18;
constexpr int AltoCabecera = 16;
// These values also index the per-class arrays and the scroll boxes, so their order must match
// BaseTag and the lists in Actualiza.
enum Clase { ClaseProf, ClaseGrupo, ClaseAula };
constexpr int BaseTag[] = {1000, 2000, 3000};

const QColor Destino(0, 255, 255);
const QColor Origen(0, 255, 0);
const QColor OrigenYDestino(255, 255, 0);

// The length is bounded by the array because a field filled to its last byte has no closing zero.
template <std::size_t N>
QString texto(const char (&campo)[N])
{
    return fromCp1252(QByteArray(campo, qsizetype(strnlen(campo, N))));
}

QString traducido(const char *clave, const char *defecto)
{
    return fromCp1252(TextoTraducido(clave, defecto));
}

const std::vector<Entidad> &tablaDe(int clase)
{
    return clase == ClaseProf ? Profes : clase == ClaseGrupo ? Grupos : Aulas;
}
const std::vector<Ocupacion> &rejillasDe(int clase)
{
    return clase == ClaseProf ? OcupacionProfes : clase == ClaseGrupo ? OcupacionGrupos : OcupacionAulas;
}
// Recognises the table by its address, so it must be given one of the global tables itself; a
// copy, or anything else, counts as rooms.
int claseDe(const std::vector<Entidad> &tabla)
{
    return &tabla == &Profes ? ClaseProf : &tabla == &Grupos ? ClaseGrupo : ClaseAula;
}

// The first set index of the list; -1 when none is.
int primeraFijada(std::initializer_list<std::int32_t> indices)
{
    for (const std::int32_t i : indices)
        if (IndiceValido(i))
            return i;
    return -1;
}

// A teacher or a room owns a piece either as the one assigned or as the one chosen for it; a group
// has a single field to compare.
bool deDueno(const Sesion &p, int clase, int dueno)
{
    switch (clase) {
    case ClaseProf:
        return p.Prof == dueno || p.ProfElegido == dueno;
    case ClaseGrupo:
        return p.Grupo == dueno;
    default:
        return p.Aula == dueno || p.AulaElegida == dueno;
    }
}

// The index is clamped to the records that exist, so a stray CombinacionMostrada cannot read
// outside the array.
const Combinacion &mostrada()
{
    return Combinaciones[std::size_t(std::clamp(CombinacionMostrada, 0, RegistrosCombinaciones - 1))];
}

// The moves of the combination shown that move a ring, up to the first empty one.
template <typename F>
void recorrerMovimientos(F &&f)
{
    const Combinacion &c = mostrada();
    for (int i = 0; i < std::min(c.NMovimientos, int(std::size(c.Movimientos))); ++i) {
        const auto &m = c.Movimientos[i];
        if (m[0] < 0)
            return;
        if (m[0] != SesionTextoLibre && m[0] <= UltimaSesion)
            f(m);
    }
}

struct CambiosCelda
{
    bool origen = false;
    bool destino = false;
    int sesion = -1; // the first move that brings a piece of the owner in
};

// Tells whether the moves shown take something of this owner out of the slot, bring something in,
// or both. It walks the whole ring of each moved session, because only some of its pieces may
// belong to the owner.
CambiosCelda cambiosEnCelda(int clase, int dueno, int slot)
{
    // An hour has two slots: in whole hours a piece advances 2 slots, with half hours 1.
    const int d = 2 - MediasHoras;
    CambiosCelda r;
    // Both ends are included. With a start at 10, Desplazamiento 0 and Pieza 1, whole hours cover
    // slots 10 to 12 and half hours 10 to 11. A negative start, meaning no slot, covers nothing.
    const auto cubre = [&](int inicio, const Sesion &p) {
        return inicio >= 0 && inicio + p.Desplazamiento * d <= slot && slot <= inicio + (p.Desplazamiento + p.Pieza) * d;
    };
    recorrerMovimientos([&](const auto &m) {
        RecorrerAnillo(m[0], [&](int, const Sesion &p) {
            if (p.Asig == Ninguno || !deDueno(p, clase, dueno))
                return true;
            r.origen = r.origen || cubre(m[2], p);
            if (cubre(m[1], p)) {
                r.destino = true;
                if (r.sesion < 0)
                    r.sesion = m[0];
            }
            return true;
        });
    });
    return r;
}

QString unDecimal(double v)
{
    return QString::number(v, 'f', 1);
}

} // namespace

// Gives the arriving session, -2 when something only leaves the slot, and -1 when the moves do not
// touch it. An arrival wins over a departure, as the slot ends up occupied.
int SesionEnCambio(const std::vector<Entidad> &tabla, int dueno, int slot)
{
    const CambiosCelda c = cambiosEnCelda(claseDe(tabla), dueno, slot);
    return c.destino ? c.sesion : c.origen ? -2 : -1;
}

// For 5 days and 6 hours this gives 188 by 99 pixels with rows of 12. Half hours add 12 per hour,
// so the height becomes 171 and the rows 24. The constants leave room for the headers and the
// one-pixel lines of HorarioCambio::celda and must change along with its widths.
GeometriaHorarios GeometriaActual()
{
    GeometriaHorarios g;
    g.ancho = NumDias * AnchoColumna + 28;
    g.alto = 13 * NumHoras + 21;
    g.altoFila = 12;
    if (MediasHoras) {
        g.alto += 12 * NumHoras;
        g.altoFila = 24;
    }
    return g;
}

PosicionHorario ColocarHorario(int k, int anchoPagina, const GeometriaHorarios &g)
{
    // A page narrower than one timetable still takes one per row.
    const int n = std::max(1, (anchoPagina - 20) / (g.ancho + 10));
    const int fila = k / n, columna = k % n;
    return {.left = columna * (g.ancho + 5) + 5,
            .top = fila * (g.alto + 20) + 20,
            .topTitulo = fila * (g.alto + 20) + 2};
}

HorarioCambio::HorarioCambio(TFormVerCambios &form, QWidget *padre, int tag)
    : QWidget(padre), m_form(form), m_tag(tag)
{
    // Qt need not clear the background first, because paintEvent fills the whole widget before
    // drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

int HorarioCambio::anchoColumna(int c) const
{
    return c == 0 ? AnchoColumnaHoras : AnchoColumna;
}

int HorarioCambio::altoFila(int r) const
{
    return r == 0 ? AltoCabecera : GeometriaActual().altoFila;
}

// Adds up the columns and rows before the cell, each followed by one pixel of separation. Column 2
// of row 1 starts at x = 18 + 1 + 32 + 1 = 52 and y = 16 + 1 = 17.
QRect HorarioCambio::celda(int columna, int fila) const
{
    int x = 0, y = 0;
    for (int c = 0; c < columna; ++c)
        x += anchoColumna(c) + 1;
    for (int r = 0; r < fila; ++r)
        y += altoFila(r) + 1;
    return {x, y, anchoColumna(columna), altoFila(fila)};
}

void HorarioCambio::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    // The cells leave one pixel between them, so this fill is what shows as the grid lines.
    pintor.fillRect(rect(), palette().color(QPalette::Mid));
    for (int r = 0; r <= NumHoras; ++r)
        for (int c = 0; c <= NumDias; ++c)
            m_form.DrawGridDrawCell(*this, pintor, c, r);
}

TFormVerCambios::TFormVerCambios(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormVerCambios"));
    setWindowTitle(QStringLiteral("Cambios"));
    setProperty("HelpContext", ContextoAyuda);
    setWindowState(Qt::WindowMaximized);
    crearControles();
}

TFormVerCambios::~TFormVerCambios() = default;

// Creates the controls for both modes at once; Preparar and FormActivate later hide those the mode
// does not use. The timetables are not made here but in Actualiza.
void TFormVerCambios::crearControles()
{
    Panel1 = componente<QFrame>(this, "Panel1");
    Panel1->setFixedHeight(121);
    Panel4 = componente<QFrame>(Panel1, "Panel4");
    Panel5 = componente<QFrame>(Panel1, "Panel5");

    BSalvarEstado = componente<QPushButton>(Panel4, "BSalvarEstado", QStringLiteral("Salvar &estado actual"));
    BPoner = componente<QPushButton>(Panel4, "BPoner", QStringLiteral("&Poner"));
    BNoPoner = componente<QPushButton>(Panel4, "BNoPoner", QStringLiteral("&No poner"));
    BAlto = componente<QPushButton>(Panel4, "BAlto", QStringLiteral("&Alto"));
    BPonerDesplazadas =
        componente<QPushButton>(Panel4, "BPonerDesplazadas", QStringLiteral("Poner desplazadas (&Generar)"));
    BPrimera = componente<QPushButton>(Panel4, "BPrimera", QStringLiteral("&Primera"));
    BAnterior = componente<QPushButton>(Panel4, "BAnterior", QStringLiteral("&Anterior"));
    BSiguiente = componente<QPushButton>(Panel4, "BSiguiente", QStringLiteral("&Siguiente"));
    BUltima = componente<QPushButton>(Panel4, "BUltima", QStringLiteral("&\u00DAltima"));
    LCombinaciones = componente<QLabel>(Panel4, "LCombinaciones", QStringLiteral("Combinaciones: "));
    LActual = componente<QLabel>(Panel4, "LActual", QStringLiteral("Actual: "));
    // Enter leaves things as they are unless the user has moved to another button.
    BNoPoner->setDefault(true);

    auto *botones = new QGridLayout(Panel4);
    botones->addWidget(BSalvarEstado, 0, 0, 1, 2);
    botones->addWidget(BPoner, 1, 0);
    botones->addWidget(BNoPoner, 1, 1);
    // Shares its place with the next button, which spans it. FormActivate hides one or the other
    // according to the mode, so they do not show together.
    botones->addWidget(BAlto, 2, 0);
    botones->addWidget(BPonerDesplazadas, 2, 0, 1, 2);
    botones->addWidget(BPrimera, 0, 2);
    botones->addWidget(BAnterior, 1, 2);
    botones->addWidget(BSiguiente, 1, 3);
    botones->addWidget(BUltima, 0, 3);
    botones->addWidget(LCombinaciones, 2, 2);
    botones->addWidget(LActual, 2, 3);

    LEstadoActual = componente<QLabel>(Panel5, "LEstadoActual", QStringLiteral("Estado actual"));
    LPropuesta = componente<QLabel>(Panel5, "LPropuesta", QStringLiteral("Propuesta"));
    LHuecos = componente<QLabel>(Panel5, "LHuecos", QStringLiteral("Huecos en Profesores"));
    LTotal = componente<QLabel>(Panel5, "LTotal", QStringLiteral("Total"));
    LMedia = componente<QLabel>(Panel5, "LMedia", QStringLiteral("Media"));
    LOtras = componente<QLabel>(Panel5, "LOtras", QStringLiteral("Otras condiciones no respetadas"));
    label4 = componente<QLabel>(Panel5, "label4", QStringLiteral("'x'"));
    label5 = componente<QLabel>(Panel5, "label5", QStringLiteral("'p'"));
    LAlternas = componente<QLabel>(Panel5, "LAlternas", QStringLiteral("Alternas:"));
    LPonderacion = componente<QLabel>(Panel5, "LPonderacion", QStringLiteral("Ponderaci\u00F3n:"));
    LValoracion = componente<QLabel>(Panel5, "LValoracion", QStringLiteral("Valoraci\u00F3n "));
    // Takes the addresses of the member pointers because it creates the labels and stores them
    // there.
    const auto cifras = [this](std::initializer_list<std::pair<QLabel **, const char *>> etiquetas) {
        for (const auto &[etiqueta, nombre] : etiquetas) {
            *etiqueta = componente<QLabel>(Panel5, nombre);
            (*etiqueta)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            (*etiqueta)->setFrameShape(QFrame::Panel);
            (*etiqueta)->setFrameShadow(QFrame::Sunken);
            (*etiqueta)->setMinimumWidth(56);
        }
    };
    cifras({{&labHuecosp0, "labHuecosp0"}, {&labHuecospm0, "labHuecospm0"}, {&labxp0, "labxp0"}, {&labpp0, "labpp0"},
            {&labAlter0, "labAlter0"}, {&labPonder0, "labPonder0"}, {&labValor0, "labValor0"}});
    cifras({{&labHuecosp, "labHuecosp"}, {&labHuecospm, "labHuecospm"}, {&labxp, "labxp"}, {&labpp, "labpp"},
            {&labAlter, "labAlter"}, {&labPonder, "labPonder"}, {&labValor, "labValor"}});

    // The samples use the same colour constants as pintarMitad, so the legend follows any change
    // to them.
    const auto muestra = [this](QFrame *&forma, const char *nombre, const QColor &color) {
        forma = componente<QFrame>(Panel5, nombre);
        forma->setFixedSize(16, 16);
        forma->setFrameShape(QFrame::Box);
        forma->setAutoFillBackground(true);
        QPalette p = forma->palette();
        p.setColor(QPalette::Window, color);
        forma->setPalette(p);
    };
    muestra(Shape1, "Shape1", Destino);
    muestra(Shape2, "Shape2", Origen);
    muestra(Shape3, "Shape3", OrigenYDestino);
    LDestino = componente<QLabel>(Panel5, "LDestino", QStringLiteral("Destino"));
    LOrigen = componente<QLabel>(Panel5, "LOrigen", QStringLiteral("Origen"));
    LOrigenyDestino = componente<QLabel>(Panel5, "LOrigenyDestino", QStringLiteral("Origen y destino"));

    auto *tabla = new QGridLayout(Panel5);
    tabla->addWidget(LHuecos, 0, 1, 1, 2, Qt::AlignCenter);
    tabla->addWidget(LOtras, 0, 3, 1, 4, Qt::AlignCenter);
    tabla->addWidget(LValoracion, 0, 7, Qt::AlignCenter);
    QLabel *const cabeceras[] = {LTotal, LMedia, label4, label5, LAlternas, LPonderacion};
    for (int i = 0; i < 6; ++i)
        tabla->addWidget(cabeceras[i], 1, i + 1, Qt::AlignCenter);
    tabla->addWidget(LEstadoActual, 2, 0);
    tabla->addWidget(LPropuesta, 3, 0);
    // Both rows must keep the column order of the headers; the seventh figure stands under
    // LValoracion, which is in the row above the other headers.
    QLabel *const actual[] = {labHuecosp0, labHuecospm0, labxp0, labpp0, labAlter0, labPonder0, labValor0};
    QLabel *const propuesta[] = {labHuecosp, labHuecospm, labxp, labpp, labAlter, labPonder, labValor};
    for (int i = 0; i < 7; ++i) {
        tabla->addWidget(actual[i], 2, i + 1);
        tabla->addWidget(propuesta[i], 3, i + 1);
    }
    auto *leyenda = new QVBoxLayout;
    for (const auto &[forma, etiqueta] : {std::pair{Shape1, LDestino}, {Shape2, LOrigen}, {Shape3, LOrigenyDestino}}) {
        auto *fila = new QHBoxLayout;
        fila->addWidget(forma);
        fila->addWidget(etiqueta);
        fila->addStretch();
        leyenda->addLayout(fila);
    }
    tabla->addLayout(leyenda, 0, 8, 4, 1);
    tabla->setColumnStretch(9, 1);

    auto *arriba = new QHBoxLayout(Panel1);
    arriba->setContentsMargins(4, 4, 4, 4);
    arriba->addWidget(Panel4);
    arriba->addWidget(Panel5, 1);

    Panel2 = componente<QFrame>(this, "Panel2");
    Panel3 = componente<QFrame>(Panel2, "Panel3");
    Panel3->setFixedWidth(554);
    StringGridCambios = componente<QTableWidget>(Panel3, "StringGridCambios");
    StringGridCambios->setColumnCount(10);
    // Only a starting size: MostrarCombinacion adds rows when the moves need more.
    StringGridCambios->setRowCount(50);
    StringGridCambios->horizontalHeader()->hide();
    StringGridCambios->verticalHeader()->hide();
    StringGridCambios->verticalHeader()->setDefaultSectionSize(18);
    StringGridCambios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridCambios->setTextElideMode(Qt::ElideNone);
    QFont letraRejilla(QStringLiteral("Arial"));
    letraRejilla.setPointSize(8);
    StringGridCambios->setFont(letraRejilla);
    const int anchos[] = {30, 63, 60, 59, 53, 25, 26, 25, 92, 87};
    for (int c = 0; c < 10; ++c)
        StringGridCambios->setColumnWidth(c, anchos[c]);
    ListBox = componente<QListWidget>(Panel3, "ListBox");
    auto *lista = new QVBoxLayout(Panel3);
    lista->setContentsMargins(0, 0, 0, 0);
    lista->addWidget(StringGridCambios);
    lista->addWidget(ListBox);

    PageControl1 = componente<QTabWidget>(Panel2, "PageControl1");
    const auto pagina = [this](QWidget *&tab, const char *nombre, QScrollArea *&caja, const char *nombreCaja,
                               const QString &titulo) {
        tab = componente<QWidget>(PageControl1, nombre);
        caja = componente<QScrollArea>(tab, nombreCaja);
        // The inner widget is not resized by the scroll area; FormResize gives it the size of its
        // timetables, and the scroll bars depend on that.
        caja->setWidget(new QWidget);
        caja->setWidgetResizable(false);
        auto *l = new QVBoxLayout(tab);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(caja);
        PageControl1->addTab(tab, titulo);
    };
    pagina(TabProfes, "TabProfes", ScrollBoxProfes, "ScrollBoxProfes", QStringLiteral("Profesores"));
    pagina(TabGrupos, "TabGrupos", ScrollBoxGrupos, "ScrollBoxGrupos", QStringLiteral("Grupos"));
    pagina(TabAulas, "TabAulas", ScrollBoxAulas, "ScrollBoxAulas", QStringLiteral("Aulas"));
    // The timetables are laid out again whenever the pages change width.
    PageControl1->installEventFilter(this);
    DrawGrid1 = componente<QWidget>(Panel2, "DrawGrid1");
    DrawGrid1->hide();

    auto *abajo = new QHBoxLayout(Panel2);
    abajo->setContentsMargins(0, 0, 0, 0);
    abajo->addWidget(Panel3);
    abajo->addWidget(PageControl1, 1);
    auto *todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->addWidget(Panel1);
    todo->addWidget(Panel2, 1);

    // These codes come back to VerCambios from the modal run. It turns 1 into a combination number
    // and returns 2, 3 and 6 as they are.
    connect(BPoner, &QPushButton::clicked, this, [this] { done(1); });
    connect(BNoPoner, &QPushButton::clicked, this, [this] { done(2); });
    connect(BAlto, &QPushButton::clicked, this, [this] { done(3); });
    connect(BPonerDesplazadas, &QPushButton::clicked, this, [this] { done(6); });
    connect(BPrimera, &QPushButton::clicked, this, &TFormVerCambios::BPrimeraClick);
    connect(BAnterior, &QPushButton::clicked, this, &TFormVerCambios::BAnteriorClick);
    connect(BSiguiente, &QPushButton::clicked, this, &TFormVerCambios::BSiguienteClick);
    connect(BUltima, &QPushButton::clicked, this, &TFormVerCambios::BUltimaClick);
    connect(BSalvarEstado, &QPushButton::clicked, this, &TFormVerCambios::BSalvarEstadoClick);
}

// Esc and the window's close button count as "No poner". QDialog's own reject would give 0, which
// the caller of VerCambios could not tell from accepting the first combination.
void TFormVerCambios::reject()
{
    done(2);
}

// Must run before the window is shown. Mode 2 compares the combinations found, with a grid of
// moves and the proposal's figures; otherwise the window explains a single change through a list
// of messages.
void TFormVerCambios::Preparar(int modo)
{
    m_modo = modo;
    TMainForm::TraducirForm(*this);
    if (modo == 2) {
        // Saved after the translation and before any number is added, so that rotularCuentas can
        // rebuild the label from a clean caption.
        m_captionCombinaciones = LCombinaciones->text();
        m_captionActual = LActual->text();
        // The grid's own headers are hidden, so the titles are ordinary cells in row 0;
        // MostrarCombinacion leaves that row alone when it empties the grid.
        const std::pair<const char *, const char *> cabeceras[] = {
            {"SNum", "N\xBA"}, {"SAsig", "Asig."}, {"SGrup", "Grup"},    {"SProf", "Prof."},   {"SAula", "Aula"},
            {"SSes", "Ses"},   {"STip", "Tip"},    {"SConex", "Conex"}, {"SOrigen", "Origen"}, {"SDestino", "Destino"}};
        for (int c = 0; c < 10; ++c) {
            auto *cabecera = new QTableWidgetItem(traducido(cabeceras[c].first, cabeceras[c].second));
            cabecera->setBackground(palette().color(QPalette::Button));
            StringGridCambios->setItem(0, c, cabecera);
        }
        ListBox->hide();
        StringGridCambios->show();
    } else {
        for (QWidget *w : std::initializer_list<QWidget *>{LPropuesta, labHuecosp, labHuecospm, labxp, labpp, labAlter,
                                                          labPonder, labValor, StringGridCambios})
            w->hide();
        ListBox->show();
        ListBox->clear();
        // The count is clamped to the size of the message array before it is used as a limit.
        for (int i = 0; i < std::clamp(cambio.NumMensajesCambio, 0, MaxMensajesCambio); ++i)
            ListBox->addItem(fromCp1252(QByteArray(cambio.MensajesCambio[i])));
        if (cambio.CambioImposible) {
            BPoner->hide();
            BPonerDesplazadas->hide();
        }
        ListarDesplazadas();
    }
    // The order matters: Actualiza creates the timetables, and FormActivate ends in FormResize,
    // which gives them their positions.
    rotularCuentas();
    Actualiza();
    FormActivate();
}

void TFormVerCambios::rotularCuentas()
{
    if (m_modo != 2)
        return;
    // Built anew from the saved caption on each call, so the numbers do not pile up.
    // CombinacionMostrada counts from 0 and the user sees it from 1.
    LCombinaciones->setText(m_captionCombinaciones + u' ' + QString::number(RunGeneracion().NumCombinaciones));
    LActual->setText(m_captionActual + u' ' + QString::number(CombinacionMostrada + 1));
}

void TFormVerCambios::FormActivate()
{
    if (m_modo == 1) {
        for (QWidget *w : std::initializer_list<QWidget *>{BAlto, BAnterior, BSiguiente, BPrimera, BUltima,
                                                          LCombinaciones, LActual})
            w->hide();
        // Offered when the working record holds more than two moves. CambioImposible is tested
        // again because setVisible would otherwise bring back the button Preparar hid.
        BPonerDesplazadas->setVisible(Combinaciones[RegistroTrabajo].NMovimientos > 2 && !cambio.CambioImposible);
    } else {
        BPonerDesplazadas->hide();
        LCombinaciones->show();
        LActual->show();
    }
    FormResize();
}

// Throws away the timetables and builds those of the combination shown. The new ones have no
// position yet, so a call to FormResize must follow, as the browsing buttons and Preparar do.
void TFormVerCambios::Actualiza()
{
    MostrarCombinacion();
    QScrollArea *const cajas[] = {ScrollBoxProfes, ScrollBoxGrupos, ScrollBoxAulas};
    // Hidden during the rebuild so that the pages are not painted while their timetables are
    // deleted and created one at a time.
    for (QScrollArea *caja : cajas)
        caja->hide();
    for (int k = 0; k < 3; ++k) {
        for (QWidget *w : m_horarios[std::size_t(k)])
            delete w;
        for (QWidget *w : m_titulos[std::size_t(k)])
            delete w;
        // The vectors still hold the deleted pointers; they are emptied together because
        // FormResize uses the same index for a timetable and its title.
        m_horarios[std::size_t(k)].clear();
        m_titulos[std::size_t(k)].clear();
        m_entidades[std::size_t(k)].clear();
    }

    // Marking flags instead of collecting indexes lists an owner once, however many moves touch
    // it, and in table order. The limit of 1000 matches the tags, which leave three digits for the
    // index.
    std::array<std::vector<bool>, 3> marcadas;
    for (auto &m : marcadas)
        m.assign(1000, false);
    const auto marcar = [&](int clase, int i) {
        if (i >= 0 && i < 1000)
            marcadas[std::size_t(clase)][std::size_t(i)] = true;
    };
    recorrerMovimientos([&](const auto &m) {
        RecorrerAnillo(m[0], [&](int, const Sesion &p) {
            // Only one teacher is marked per piece: the reassigned one if set, else the assigned
            // one, else the chosen one. With no reassignment and Prof 12, number 12 is marked.
            marcar(ClaseProf, primeraFijada({p.ProfReasignado, p.Prof, p.ProfElegido}));
            marcar(ClaseGrupo, primeraFijada({p.GrupoReasignado, p.Grupo}));
            marcar(ClaseAula, primeraFijada({p.AulaReasignada, p.Aula, p.AulaElegida}));
            return true;
        });
    });
    for (int k = 0; k < 3; ++k) {
        const std::vector<Entidad> &tabla = tablaDe(k);
        // Stops at MaxPorClase timetables per class, and drops indexes that have no row in the
        // table.
        for (int i = 0; i < 1000 && int(m_entidades[std::size_t(k)].size()) < MaxPorClase; ++i)
            if (marcadas[std::size_t(k)][std::size_t(i)] && std::size_t(i) < tabla.size())
                m_entidades[std::size_t(k)].push_back(i);
        for (const int i : m_entidades[std::size_t(k)]) {
            QWidget *pagina = cajas[k]->widget();
            // The tag carries class and owner: group 7 gets 2007, from which the drawing code
            // recovers class 2007 / 1000 - 1 = 1 and owner 2007 % 1000 = 7.
            auto *horario = new HorarioCambio(*this, pagina, BaseTag[k] + i);
            auto *titulo = new QLabel(pagina);
            const Entidad &e = tabla[std::size_t(i)];
            titulo->setText(k == ClaseProf ? QStringLiteral(" (%1)-%2").arg(texto(e.ABREV), texto(e.NOMBRE))
                                           : u' ' + texto(e.ABREV));
            PrepararRejilla(*horario, *titulo);
            m_horarios[std::size_t(k)].push_back(horario);
            m_titulos[std::size_t(k)].push_back(titulo);
            // Qt leaves a child added to an already shown parent hidden until it is shown itself,
            // which is the case whenever the user browses.
            horario->show();
            titulo->show();
            horario->update();
        }
    }
    for (QScrollArea *caja : cajas)
        caja->show();
}

void TFormVerCambios::PrepararRejilla(HorarioCambio &horario, QLabel &titulo)
{
    const GeometriaHorarios g = GeometriaActual();
    horario.setFixedSize(g.ancho, g.alto);
    titulo.setFixedSize(g.ancho, 16);
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPointSize(8);
    titulo.setFont(fuente);
    QPalette p = titulo.palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    titulo.setPalette(p);
    titulo.setFrameShape(QFrame::Panel);
    titulo.setFrameShadow(QFrame::Sunken);
}

// Places the existing timetables for the current page width without creating any, so it can run on
// each resize.
void TFormVerCambios::FormResize()
{
    const GeometriaHorarios g = GeometriaActual();
    const int anchoPagina = PageControl1->width();
    for (int k = 0; k < 3; ++k) {
        QSize fin(0, 0);
        const auto &horarios = m_horarios[std::size_t(k)];
        for (std::size_t i = 0; i < horarios.size(); ++i) {
            const PosicionHorario p = ColocarHorario(int(i), anchoPagina, g);
            horarios[i]->move(p.left, p.top);
            m_titulos[std::size_t(k)][i]->move(p.left, p.topTitulo);
            // Grows to hold the furthest timetable plus a margin of 5. A class without timetables
            // ends at 0 by 0, and so has nothing to scroll.
            fin = fin.expandedTo(QSize(p.left + g.ancho + 5, p.top + g.alto + 5));
        }
        QScrollArea *caja = k == ClaseProf ? ScrollBoxProfes : k == ClaseGrupo ? ScrollBoxGrupos : ScrollBoxAulas;
        caja->widget()->resize(fin);
    }
}

void TFormVerCambios::MostrarCombinacion()
{
    // takeItem gives up ownership, so the item has to be deleted here; for an empty cell it
    // returns null, which delete accepts.
    for (int r = 1; r < StringGridCambios->rowCount(); ++r)
        for (int c = 0; c < 10; ++c)
            delete StringGridCambios->takeItem(r, c);
    rotularCuentas();

    const Combinacion &c = mostrada();
    const Combinacion &estado = Combinaciones[RegistroEstadisticas];
    // Gaps per teacher: 12.5 over 40 teachers shows as 0.31. Without teachers it is 0 and not a
    // division by zero.
    const auto media = [](float huecos) { return NProfes > 0 ? double(huecos) / NProfes : 0.0; };
    const auto cifras = [&](const Combinacion &x, std::initializer_list<QLabel *> etiquetas) {
        // Seven values in the order of the labels passed below; a list in another order would put
        // figures under the wrong header, and a longer one would read past the end.
        const QString valores[] = {unDecimal(x.Huecos),       QString::number(media(x.Huecos), 'f', 2),
                                   unDecimal(x.Prohibidas),   unDecimal(x.NoPreferidas),
                                   unDecimal(x.FallosAlternancia), unDecimal(x.FallosPonderacion),
                                   unDecimal(x.Total)};
        int i = 0;
        for (QLabel *etiqueta : etiquetas)
            etiqueta->setText(valores[i++]);
    };
    cifras(c, {labHuecosp, labHuecospm, labxp, labpp, labAlter, labPonder, labValor});
    cifras(estado, {labHuecosp0, labHuecospm0, labxp0, labpp0, labAlter0, labPonder0, labValor0});

    int fila = 1;
    const auto poner = [&](int columna, const QString &valor) {
        // Adds the row when the list outgrows the grid, so long combinations are shown whole.
        if (fila >= StringGridCambios->rowCount())
            StringGridCambios->setRowCount(fila + 1);
        StringGridCambios->setItem(fila, columna, new QTableWidgetItem(valor));
    };
    const auto abrev = [](const std::vector<Entidad> &tabla, int i) {
        return i >= 0 && std::size_t(i) < tabla.size() ? texto(tabla[std::size_t(i)].ABREV) : QString();
    };
    for (int i = 0; i < std::min(c.NMovimientos, int(std::size(c.Movimientos))); ++i) {
        const auto &m = c.Movimientos[i];
        // A negative entry is skipped here and the loop goes on, unlike recorrerMovimientos, which
        // stops at it.
        if (m[0] < 0 || m[0] == SesionTextoLibre || m[0] > UltimaSesion)
            continue;
        RecorrerAnillo(m[0], [&](int, const Sesion &p) {
            // Only first pieces make a row, so a session several pieces long is listed once, while
            // each line joined in its ring gets its own row.
            if (p.Asig == Ninguno || p.Pieza != 0)
                return true;
            poner(0, QString::asprintf("%3d", fila));
            poner(1, p.NomAsg >= 0 && std::size_t(p.NomAsg) < NomAsgs.size()
                         ? texto(NomAsgs[std::size_t(p.NomAsg)].ABREV)
                         : QString());
            poner(2, abrev(Grupos, primeraFijada({p.GrupoReasignado, p.Grupo})));
            poner(3, abrev(Profes, primeraFijada({p.ProfReasignado, p.Prof, p.ProfElegido})));
            poner(4, abrev(Aulas, primeraFijada({p.AulaReasignada, p.Aula, p.AulaElegida})));
            // The length is counted in half hours: 3 shows as 1.5.
            if (LongitudPrueba(p) > 0)
                poner(5, unDecimal(LongitudPrueba(p) / 2.0));
            if (p.TIPO != 0)
                poner(6, fromCp1252(QByteArray(1, p.TIPO)));
            if (const Asig *linea = ObtenerAsig(p.Asig); linea && linea->NCON != Ninguno)
                poner(7, QString::number(linea->NCON));
            // A negative slot means there is no such place, and the cell stays empty.
            if (m[2] >= 0)
                poner(8, fromCp1252(TextoDiaHora(m[2])));
            if (m[1] >= 0)
                poner(9, fromCp1252(TextoDiaHora(m[1])));
            // fila is both the grid row and the number printed in column 0, so it advances only
            // after a listed piece.
            ++fila;
            return true;
        });
    }
}

// Paints one slot of a timetable: the colour of its change, the owner's mark for that slot, and
// then the session or free text. sesion is what the slot will hold after the change, negative for
// nothing.
void TFormVerCambios::pintarMitad(HorarioCambio &horario, QPainter &pintor, const QRect &rect, int slot, int sesion,
                                  bool escribir)
{
    const int clase = horario.tag() / 1000 - 1;
    const int dueno = horario.tag() % 1000;
    const CambiosCelda cambios = cambiosEnCelda(clase, dueno, slot);
    QColor fondo = Qt::white;
    if (cambios.origen && cambios.destino)
        fondo = OrigenYDestino;
    else if (cambios.origen)
        fondo = Origen;
    else if (cambios.destino)
        fondo = Destino;
    pintor.fillRect(rect, fondo);

    const Entidad &e = tablaDe(clase)[std::size_t(dueno)];
    const QRect texto1 = rect.adjusted(0, -1, 0, 0);
    // Drawn before the test of escribir, so a half that continues the session above still shows
    // its own mark. It starts at 2 pixels and the subject at 8, which leaves them side by side.
    if (slot >= 0 && slot < TamCuad)
        pintor.drawText(texto1.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                        fromCp1252(QByteArray(1, e.Cuad[slot])));
    if (!escribir)
        return;
    if (sesion >= 0 && sesion <= UltimaSesion && PiezaReal(Sesiones[std::size_t(sesion)])) {
        int pieza = sesion;
        // The ring may join pieces of different owners, so it looks for one that belongs to this
        // timetable and stops there; the piece given serves if none does.
        RecorrerAnillo(sesion, [&](int i, const Sesion &p) {
            if (p.Asig != Ninguno && deDueno(p, clase, dueno)) {
                pieza = i;
                return false;
            }
            return true;
        });
        const Sesion &p = Sesiones[std::size_t(pieza)];
        if (p.NomAsg >= 0 && std::size_t(p.NomAsg) < NomAsgs.size())
            pintor.drawText(texto1.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                            texto(NomAsgs[std::size_t(p.NomAsg)].ABREV));
        // A session takes precedence: the free text is looked up only for a slot without one.
        return;
    }
    // Splits the slot into day and half hour: with 6 hours a day, slot 27 is day 2, half 3.
    const int dia = slot / (2 * NumHoras), media = slot % (2 * NumHoras);
    const int t = BuscarTextoLibre(dia, media, tablaDe(clase), dueno);
    if (t >= 0 && TextosLibres[std::size_t(t)].Lineas[0][0] != '\0')
        pintor.drawText(texto1.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                        texto(TextosLibres[std::size_t(t)].Lineas[0]));
}

void TFormVerCambios::DrawGridDrawCell(HorarioCambio &horario, QPainter &pintor, int columna, int fila)
{
    const QRect rect = horario.celda(columna, fila);
    // Pen and brush are put back on each way out, because the same painter goes on to the other
    // cells; the font is set anew on each call.
    const QPen pluma = pintor.pen();
    const QBrush brocha = pintor.brush();
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPointSize(7);
    pintor.setFont(fuente);
    pintor.setPen(Qt::black);
    if (fila == 0 || columna == 0) {
        pintor.fillRect(rect, horario.palette().color(QPalette::Button));
        if (fila == 0 && columna > 0)
            pintor.drawText(rect.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                            texto(NombresDias[columna - 1]).left(4));
        else if (columna == 0 && fila > 0)
            pintor.drawText(rect.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                            texto(MarcosHorarios[0][2 * (fila - 1)].TEXTO));
        pintor.setPen(pluma);
        pintor.setBrush(brocha);
        return;
    }
    const int clase = horario.tag() / 1000 - 1;
    const int dueno = horario.tag() % 1000;
    // With 6 hours a day, column 3 and row 2 give s1 = 2 * 12 + 2 = 26 and s2 = 27, the two halves
    // of that hour.
    const int s1 = (columna - 1) * 2 * NumHoras + 2 * (fila - 1);
    const int s2 = s1 + 1;
    // What the slot holds once the change is made: an arriving session if there is one, nothing if
    // the slot is only vacated, and otherwise the present occupant, from the second layer when the
    // first is empty.
    const auto despues = [&](int slot) {
        const Ocupacion &o = rejillasDe(clase)[std::size_t(dueno)];
        int s = o.capas() > 0 ? o.celda(0, slot) : -1;
        if (s < 0 && o.capas() > 1)
            s = o.celda(1, slot);
        const int llega = SesionEnCambio(tablaDe(clase), dueno, slot);
        return llega >= 0 ? llega : llega == -2 ? -1 : s;
    };
    const int ses1 = despues(s1);
    if (!MediasHoras) {
        pintarMitad(horario, pintor, rect, s1, ses1, true);
    } else {
        const QRect arriba(rect.left(), rect.top(), rect.width(), rect.height() / 2);
        // Starts just below the upper half and takes the remaining height, so the halves cover the
        // cell without a gap even when the height is odd.
        const QRect abajo(rect.left(), arriba.bottom() + 1, rect.width(), rect.height() - arriba.height());
        pintarMitad(horario, pintor, arriba, s1, ses1, true);
        const int ses2 = despues(s2);
        const int dia = s2 / (2 * NumHoras), media = s2 % (2 * NumHoras);
        const bool texto2 = BuscarTextoLibre(dia, media, tablaDe(clase), dueno) >= 0;
        // True when the lower half starts something other than the upper one. Otherwise the
        // subject is not written twice and no dividing line is drawn, so a session filling the
        // hour looks like one block.
        const bool distintas = ses2 >= 0 && (ses1 < 0 || !MismasAsigsEnPosiciones(ses1, ses2, s1, s2));
        pintarMitad(horario, pintor, abajo, s2, ses2, distintas || texto2);
        if (distintas)
            pintor.drawLine(rect.left(), arriba.bottom() + 1, rect.right(), arriba.bottom() + 1);
    }
    pintor.setPen(pluma);
    pintor.setBrush(brocha);
}

void TFormVerCambios::BPrimeraClick()
{
    CombinacionMostrada = 0;
    Actualiza();
    FormResize();
}

void TFormVerCambios::BAnteriorClick()
{
    if (CombinacionMostrada > 0)
        --CombinacionMostrada;
    Actualiza();
    FormResize();
}

void TFormVerCambios::BSiguienteClick()
{
    if (CombinacionMostrada < RunGeneracion().NumCombinaciones - 1)
        ++CombinacionMostrada;
    Actualiza();
    FormResize();
}

void TFormVerCambios::BUltimaClick()
{
    // The max keeps the index at 0 when no combination was found.
    CombinacionMostrada = std::max(0, RunGeneracion().NumCombinaciones - 1);
    Actualiza();
    FormResize();
}

void TFormVerCambios::BSalvarEstadoClick()
{
    if (MainForm)
        MainForm->MSalvarestadoactualClick();
}

void TFormVerCambios::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The modal run translates the window again: the counts go back on.
    rotularCuentas();
    // The page has its real width by now, while the layout made in Preparar used the width from
    // before the window was shown.
    FormResize();
}

bool TFormVerCambios::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only watches the event: it is still passed on, so the tab widget handles its own resize.
    if (objeto == PageControl1 && evento->type() == QEvent::Resize)
        FormResize();
    return QDialog::eventFilter(objeto, evento);
}

int VerCambios(int modo)
{
    CombinacionMostrada = 0;
    // Takes ownership of the window that must already be waiting in FormVerCambios, and deletes it
    // on the way out. Without one the answer is 2, the same as "No poner".
    std::unique_ptr<TFormVerCambios> form(FormVerCambios);
    if (!form)
        return 2;
    int resultado = 2;
    {
        // The inner block keeps the busy status on for as long as the window exists and ends it
        // once the window is deleted.
        const BusyStatus trabajando(TextoTraducido("STrabajando", " - Trabajando . . ."));
        if (modo == 2)
            for (int i = 0; i < 2; ++i)
                TocarSonido(nativePath(QStringLiteral(".\\eureka.wav")));
        form->Preparar(modo);
        resultado = TMainForm::DialogoModal(*form);
        // Cleared before the deletion so that the global pointer does not refer to a window being
        // destroyed.
        FormVerCambios = nullptr;
        form.reset();
    }
    // Accepting gives zero or a negative number in mode 2: the first combination is 0 and the
    // third -2, so they do not clash with the codes 2, 3 and 6. In mode 1 the browsing buttons are
    // hidden, so the index is still the 0 set above.
    if (resultado == 1)
        return modo == 2 ? -CombinacionMostrada : CombinacionMostrada;
    return resultado;
}
