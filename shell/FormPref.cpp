/*
 * Shows and edits the hour preferences of a subject, group, teacher and room, each in a panel with
 * a grid of one-character codes and a text edit. The content lives in m_estado, shared by the form
 * and the four models; free functions change it, and the form then copies the result to its
 * widgets. Grids report focus and keys to the form, and an event filter does the same for the
 * edits, so that the state knows which owner is active. ActualizarPref brings in another row, and
 * mostrarBotones must follow any change of state that affects the buttons.
 */
#include "shell/FormPref.h"

#include "shell/Main.h"

#include "database/DataMod.h"

#include "core/Estructura.h"

#include "platform/Cp1252.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <string_view>

namespace {

constexpr int TemaAyudaPref = 1036;
constexpr int AnchoColumna = 22;
constexpr int AltoFila = 18;
constexpr int AnchoCabeceraFilas = 24;
constexpr int AltoLeyenda = 16;

// Makes a named child owned by padre. The text is set only on classes that have setText; for the
// others, such as QFrame or QPlainTextEdit, the requires test drops that line at compile time and
// the text is ignored.
template <class W>
W *componente(QWidget *padre, const char *nombre, const QString &texto = {})
{
    auto *w = new W(padre);
    w->setObjectName(QLatin1String(nombre));
    if constexpr (requires { w->setText(texto); })
        w->setText(texto);
    return w;
}

// The codes and their colours as the grids show them: the owners' codes
// in the first 82 pixels, the room capacities after them.
QPixmap dibujarLeyenda()
{
    QPixmap leyenda(AnchoLeyendaCompleta, AltoLeyenda);
    leyenda.fill(Qt::white);
    QPainter pintor(&leyenda);
    QFont letra = pintor.font();
    letra.setPixelSize(11);
    letra.setBold(true);
    pintor.setFont(letra);
    const auto tramo = [&](std::string_view codigos, int desde, int hasta) {
        const int n = int(codigos.size());
        for (int i = 0; i < n; ++i) {
            // Multiplying before dividing keeps rounding errors from adding up. Seven codes over
            // 82 pixels start at 0, 11, 23, 35, 46, 58 and 70, each 11 wide, so a white pixel
            // remains between some of them.
            const QRect celda(desde + i * (hasta - desde) / n, 0, (hasta - desde) / n, AltoLeyenda);
            pintor.fillRect(celda, ColorFondoPref(codigos[std::size_t(i)]));
            pintor.setPen(Qt::gray);
            pintor.drawRect(celda.adjusted(0, 0, -1, -1));
            pintor.setPen(ColorLetraPref(codigos[std::size_t(i)]));
            pintor.drawText(celda, Qt::AlignCenter, QString(QLatin1Char(codigos[std::size_t(i)])));
        }
    };
    // The owners' codes must come first: mostrarBotones narrows the left-aligned label, which cuts
    // the picture off on the right and so leaves the codes without the capacities.
    tramo(".pxzado", 0, AnchoLeyendaCodigos);
    tramo("123456789", AnchoLeyendaCodigos, AnchoLeyendaCompleta);
    return leyenda;
}

} // namespace

// Used by both the legend and the grids, so their colours agree. The digits 1 to 9 are black, and
// a code not listed here, 0 included, comes out light grey.
QColor ColorFondoPref(char codigo)
{
    switch (codigo) {
    case '.':
        return QColor(0xFF, 0xFF, 0xF5);
    case 'p':
        return QColor(0x80, 0x80, 0x80);
    case 'x':
        return QColor(0xFF, 0x00, 0x00);
    case 'z':
        return QColor(0x80, 0x00, 0x80);
    case 'a':
        return QColor(0xFF, 0xFF, 0x00);
    case 'd':
        return QColor(0x00, 0xFF, 0xFF);
    case 'o':
        return QColor(0x00, 0x00, 0x80);
    default:
        return codigo >= '1' && codigo <= '9' ? QColor(Qt::black) : QColor(0xC0, 0xC0, 0xC0);
    }
}

// White goes on the dark backgrounds of ColorFondoPref and black on the rest, unknown codes
// included. A code with a new dark background has to be added to this string too.
QColor ColorLetraPref(char codigo)
{
    return std::string_view("pxzo123456789").find(codigo) != std::string_view::npos ? QColor(Qt::white)
                                                                                     : QColor(Qt::black);
}

// --- ModeloPref -------------------------------------------------------------

ModeloPref::ModeloPref(EstadoPref &estado, PropietarioPref propietario, QObject *parent)
    : QAbstractTableModel(parent), m_estado(estado), m_propietario(propietario)
{
}

// For a change in the number of days or hours. A reset makes the view forget its current cell, so
// mere changes of codes go through celdasCambiadas instead.
void ModeloPref::recargar()
{
    beginResetModel();
    endResetModel();
}

// Reports the whole table as changed, so callers need not know which cells a state function
// touched; the current cell stays where it is. An empty table is skipped, as it has no first and
// last cell to name.
void ModeloPref::celdasCambiadas()
{
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int ModeloPref::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent, which is a cell, has no rows of its own.
    return parent.isValid() ? 0 : NumHoras;
}

int ModeloPref::columnCount(const QModelIndex &parent) const
{
    // Each day has two columns, so 5 days give 10. The model counts them all; AjustarRejillas
    // hides those that are not to be seen.
    return parent.isValid() ? 0 : 2 * NumDias;
}

QVariant ModeloPref::data(const QModelIndex &index, int role) const
{
    // The model counts from 0 and PosicionCelda from 1, so the top left index (0, 0) is asked for
    // as (1, 1). A negative position means there is no cell to read.
    const int pos = PosicionCelda(index.row() + 1, index.column() + 1);
    if (!index.isValid() || pos < 0)
        return {};
    const char codigo = m_estado.Celdas[m_propietario][pos];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return fromCp1252(QByteArrayView(&codigo, 1));
    case Qt::BackgroundRole:
        return ColorFondoPref(codigo);
    case Qt::ForegroundRole:
        return ColorLetraPref(codigo);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

// Takes what the cell editor typed. PonerCelda judges the text; when it refuses, the user hears a
// beep and the view is told that nothing was stored.
bool ModeloPref::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int pos = PosicionCelda(index.row() + 1, index.column() + 1);
    if (role != Qt::EditRole || pos < 0)
        return false;
    if (!PonerCelda(m_estado, m_propietario, pos, toCp1252(value.toString()))) {
        QApplication::beep();
        return false;
    }
    celdasCambiadas();
    return true;
}

QVariant ModeloPref::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return orientation == Qt::Horizontal ? QVariant(CabeceraColumna(section + 1)) : QVariant(section + 1);
}

Qt::ItemFlags ModeloPref::flags(const QModelIndex &index) const
{
    // The base class does not mark cells as editable, and without the flag neither a double click
    // nor the edit key would open an editor.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

// --- EditorCeldaPref ---------------------------------------------------------

QWidget *EditorCeldaPref::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    auto *editor = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, option, index));
    // Limits what can reach PonerCelda through setData to two characters.
    if (editor)
        editor->setMaxLength(2);
    return editor;
}

void EditorCeldaPref::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem sinFoco = option;
    // The style's own focus mark is left out, and the frame below takes its place.
    sinFoco.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, sinFoco, index);
    if (!(option.state & QStyle::State_HasFocus))
        return;
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::black, 1));
    // The black frame runs along the cell's edge and the white one just inside it, so one of them
    // stands out on any code's colour, from the black digits to the nearly white dot. The size is
    // one less because drawRect reaches one pixel past it.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->setPen(QPen(Qt::white, 1));
    painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    painter->restore();
}

// --- RejillaPref --------------------------------------------------------------

RejillaPref::RejillaPref(TFormPref &form, ModeloPref *modelo, QWidget *parent)
    : QTableView(parent), m_form(form), m_modelo(modelo)
{
    setModel(modelo);
    // The cell under the cursor keeps its code's colour, with a focus frame.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Tab leaves the grid for the next control instead of walking through the cells.
    setTabKeyNavigation(false);
    // Typing does not open an editor: keyPressEvent sends characters straight to the form, and
    // only a double click or the platform's edit key starts one.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // AjustarRejillas sets a fixed size that fits all the visible cells, so neither scroll bars
    // nor Qt's own size adjustment are wanted.
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(AnchoColumna);
    // Without this the style's own minimum could be larger than 22 pixels and widen the columns.
    horizontalHeader()->setMinimumSectionSize(AnchoColumna);
    horizontalHeader()->setFixedHeight(AltoFila);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(AltoFila);
    verticalHeader()->setMinimumSectionSize(AltoFila);
    verticalHeader()->setFixedWidth(AnchoCabeceraFilas);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

void RejillaPref::keyPressEvent(QKeyEvent *event)
{
    const QString texto = event->text();
    const bool intro = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Characters typed with Ctrl are left out, so that shortcuts still reach the view.
    const bool caracter = texto.size() == 1 && texto[0].isPrint() && !(event->modifiers() & Qt::ControlModifier);
    // While a cell editor is open, and for keys such as the arrows, the view's normal handling
    // applies.
    if (state() == QAbstractItemView::EditingState || !(intro || caracter)) {
        QTableView::keyPressEvent(event);
        return;
    }
    const QByteArray tecla = intro ? QByteArray("\r") : toCp1252(texto);
    // Enter travels as a carriage return, other keys as their first CP1252 byte. If the conversion
    // gives nothing, a dot is sent instead.
    m_form.OvcTCFieldKeyPress(*this, tecla.isEmpty() ? '.' : tecla[0]);
}

void RejillaPref::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    m_form.gridPrefEnter(m_modelo->propietario());
}

// Leaving the grid makes it inactive for the buttons, except when a cell editor or a popup menu
// took the focus, since the user is then still working in it.
void RejillaPref::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    // An open cell editor keeps the grid the active one.
    if (state() != QAbstractItemView::EditingState && event->reason() != Qt::PopupFocusReason)
        m_form.gridPrefExit();
}

// --- TFormPref ----------------------------------------------------------------

TFormPref::TFormPref(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormPref"));
    setWindowTitle(QStringLiteral("Preferencias"));
    setProperty("TemaAyuda", TemaAyudaPref);

    PanelTop = componente<QWidget>(this, "PanelTop");
    fcButtonGroup1 = componente<QWidget>(PanelTop, "fcButtonGroup1");
    auto *botones = new QGridLayout(fcButtonGroup1);
    botones->setContentsMargins(0, 0, 0, 0);
    botones->setSpacing(2);
    int columna = 0;
    // Each entry ties a member pointer to its object name and text, and the order here is the
    // order from left to right.
    for (auto [boton, nombre, texto] : {std::tuple{&BCortar, "BCortar", "Cortar"},
                                        std::tuple{&BCopiar, "BCopiar", "Copiar"},
                                        std::tuple{&BPegar, "BPegar", "Pegar"},
                                        std::tuple{&BPegarEn, "BPegarEn", "Pegar en"},
                                        std::tuple{&BAsistente, "BAsistente", "Asistente"}}) {
        *boton = componente<QPushButton>(fcButtonGroup1, nombre, QString::fromLatin1(texto));
        // The grid or edit in hand keeps the focus, so that the button works
        // on its owner.
        (*boton)->setFocusPolicy(Qt::NoFocus);
        botones->addWidget(*boton, 0, columna++);
    }
    ImagePref = componente<QLabel>(PanelTop, "ImagePref");
    ImagePref->setPixmap(dibujarLeyenda());
    ImagePref->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ImagePref->setFixedHeight(AltoLeyenda);
    auto *arriba = new QVBoxLayout(PanelTop);
    arriba->setContentsMargins(2, 2, 2, 2);
    arriba->addWidget(fcButtonGroup1, 0, Qt::AlignLeft);
    arriba->addWidget(ImagePref, 0, Qt::AlignLeft);

    ScrollBox1 = componente<QScrollArea>(this, "ScrollBox1");
    // Made without a parent; the scroll area takes ownership in setWidget below.
    auto *contenido = new QWidget;
    PanelAsigGrup = componente<QWidget>(contenido, "PanelAsigGrup");
    PanelProfAula = componente<QWidget>(contenido, "PanelProfAula");
    auto *columnas = new QHBoxLayout(contenido);
    columnas->setContentsMargins(2, 2, 2, 2);
    columnas->addWidget(PanelAsigGrup, 0, Qt::AlignTop);
    columnas->addWidget(PanelProfAula, 0, Qt::AlignTop);
    columnas->addStretch();
    for (QWidget *c : {PanelAsigGrup, PanelProfAula}) {
        // construirPanel adds each panel to its column's layout, so these layouts must exist
        // before the first call.
        auto *pila = new QVBoxLayout(c);
        pila->setContentsMargins(0, 0, 0, 0);
    }

    m_propietarios[PrefAsig] =
        construirPanel(PanelAsigGrup, PrefAsig, "", "gridPref", "OvcTCColHead1", "OvcTCRowHead1", "OvcTCField");
    m_propietarios[PrefGrup] = construirPanel(PanelAsigGrup, PrefGrup, "Grup", "gridPrefGrup", "OvcTCColHeadGrup",
                                              "OvcTCRowHeadGrup", "OvcTCSimpleFieldGrup");
    m_propietarios[PrefProf] = construirPanel(PanelProfAula, PrefProf, "Prof", "gridPrefProf", "OvcTCColHeadProf",
                                              "OvcTCRowHeadProf", "OvcTCSimpleFieldProf");
    m_propietarios[PrefAula] = construirPanel(PanelProfAula, PrefAula, "Aula", "gridPrefAula", "OvcTCColHeadAula",
                                              "OvcTCRowHeadAula", "OvcTCSimpleFieldAula");
    // The stretch goes in after the panels, so the space left over gathers below them.
    for (QWidget *c : {PanelAsigGrup, PanelProfAula})
        static_cast<QVBoxLayout *>(c->layout())->addStretch();
    ScrollBox1->setWidget(contenido);
    ScrollBox1->setWidgetResizable(true);

    // These members are second names for the widgets held in m_propietarios. They must be set
    // before FormCreate, because AjustarRejillas reads gridPref.
    PanelAsig = m_propietarios[PrefAsig].panel;
    PanelGrup = m_propietarios[PrefGrup].panel;
    PanelProf = m_propietarios[PrefProf].panel;
    PanelAula = m_propietarios[PrefAula].panel;
    LAsig = m_propietarios[PrefAsig].titulo;
    LGrup = m_propietarios[PrefGrup].titulo;
    LProf = m_propietarios[PrefProf].titulo;
    LAula = m_propietarios[PrefAula].titulo;
    stRecuento = m_propietarios[PrefAsig].recuento;
    stRecuentoGrup = m_propietarios[PrefGrup].recuento;
    stRecuentoProf = m_propietarios[PrefProf].recuento;
    stRecuentoAula = m_propietarios[PrefAula].recuento;
    EditPref = m_propietarios[PrefAsig].edicion;
    EditPrefGrup = m_propietarios[PrefGrup].edicion;
    EditPrefProf = m_propietarios[PrefProf].edicion;
    EditPrefAula = m_propietarios[PrefAula].edicion;
    gridPref = m_propietarios[PrefAsig].rejilla;
    gridPrefGrup = m_propietarios[PrefGrup].rejilla;
    gridPrefProf = m_propietarios[PrefProf].rejilla;
    gridPrefAula = m_propietarios[PrefAula].rejilla;

    auto *pagina = new QVBoxLayout(this);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->setSpacing(0);
    pagina->addWidget(PanelTop);
    pagina->addWidget(ScrollBox1, 1);

    // Translation comes before the title is kept, because MostrarFila builds each caption from
    // m_tituloBase. FormCreate is last, as it needs all the widgets.
    TMainForm::TraducirForm(*this);
    m_tituloBase = windowTitle();
    FormCreate();
}

TFormPref::Propietario TFormPref::construirPanel(QWidget *columna, PropietarioPref p, const char *sufijo,
                                                 const char *rejilla, const char *cabeceraColumnas,
                                                 const char *cabeceraFilas, const char *editor)
{
    // Adds the owner's suffix: "stRecuento" with "Prof" gives stRecuentoProf. The subject's suffix
    // is empty, so its panel and title, PanelAsig and LAsig, are named apart.
    const auto nombre = [sufijo](const char *base) { return QByteArray(base) + sufijo; };
    Propietario r;
    r.panel = componente<QFrame>(columna, (p == PrefAsig ? QByteArray("PanelAsig") : nombre("Panel")).constData());
    r.panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    r.titulo = componente<QLabel>(r.panel, (p == PrefAsig ? QByteArray("LAsig") : nombre("L")).constData());
    r.recuento = componente<QLabel>(r.panel, nombre("stRecuento").constData());
    r.edicion = componente<QPlainTextEdit>(r.panel, nombre("EditPref").constData());
    QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fija.setBold(true);
    r.edicion->setFont(fija);
    r.edicion->setTabChangesFocus(true);
    // Room for three lines of text and 10 pixels more.
    r.edicion->setFixedHeight(QFontMetrics(fija).lineSpacing() * 3 + 10);
    // Through the filter the form learns when the edit gains or loses the focus, and can replace
    // typed characters.
    r.edicion->installEventFilter(this);
    // Cuts the text back whenever RecortarTextoEdicion answers something shorter or different. The
    // signals are blocked during the replacement so that it does not call this handler again, and
    // the cursor goes to the end because setPlainText puts it at the start. The edit is captured
    // by value, since r is gone by the time the handler runs.
    connect(r.edicion, &QPlainTextEdit::textChanged, this, [edicion = r.edicion] {
        const QString texto = edicion->toPlainText();
        const QString recortado = RecortarTextoEdicion(texto);
        if (recortado == texto)
            return;
        const QSignalBlocker bloqueo(edicion);
        edicion->setPlainText(recortado);
        edicion->moveCursor(QTextCursor::End);
    });

    // Each model keeps a reference to the same m_estado and reads only its own owner's cells.
    auto *modelo = new ModeloPref(m_estado, p, this);
    r.rejilla = new RejillaPref(*this, modelo, r.panel);
    r.rejilla->setObjectName(QLatin1String(rejilla));
    r.rejilla->horizontalHeader()->setObjectName(QLatin1String(cabeceraColumnas));
    r.rejilla->verticalHeader()->setObjectName(QLatin1String(cabeceraFilas));
    auto *celdas = new EditorCeldaPref(r.rejilla);
    celdas->setObjectName(QLatin1String(editor));
    r.rejilla->setItemDelegate(celdas);

    auto *pila = new QVBoxLayout(r.panel);
    pila->setContentsMargins(3, 3, 3, 3);
    pila->setSpacing(2);
    pila->addWidget(r.titulo);
    pila->addWidget(r.recuento);
    pila->addWidget(r.edicion);
    pila->addWidget(r.rejilla, 0, Qt::AlignLeft);
    columna->layout()->addWidget(r.panel);
    return r;
}

// The starting state: nothing to paste, and every panel hidden until MostrarFila shows those the
// state asks for.
void TFormPref::FormCreate()
{
    AjustarRejillas();
    m_estado.Botones.Pegar = false;
    m_estado.Botones.PegarEn = false;
    m_estado.PortapapelesLleno = 0;
    for (const Propietario &p : m_propietarios)
        p.panel->hide();
    mostrarBotones();
}

// When MacrosPref is 0, the condition edits and the assistant button are not shown. It runs at
// each show and after AjustarRejillas, so that a changed setting takes effect.
void TFormPref::FormActivate()
{
    for (const Propietario &p : m_propietarios)
        p.edicion->setVisible(MacrosPref != 0);
    BAsistente->setVisible(MacrosPref != 0);
}

void TFormPref::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TFormPref::AjustarRejillas()
{
    for (const Propietario &p : m_propietarios) {
        RejillaPref &r = *p.rejilla;
        // The models are reset first, so that the views already have the new number of columns
        // when some are hidden below.
        r.modelo()->recargar();
        int ancho = r.verticalHeader()->width();
        for (int c = 1; c <= 2 * NumDias; ++c) {
            r.setColumnHidden(c - 1, !ColumnaVisible(c));
            if (ColumnaVisible(c))
                ancho += r.columnWidth(c - 1);
        }
        // All the grids take the header height of gridPref, which equals the row height: 6 hours
        // give 18 * 7 + 5 = 131 pixels. Hidden columns add no width, so ten visible ones give 24 +
        // 220 + 5 = 249.
        r.setFixedSize(ancho + 5, gridPref->horizontalHeader()->height() * (NumHoras + 1) + 5);
        // A very narrow grid would leave the edit unusable: with one visible column it is 51
        // pixels wide, and the edit takes 120.
        p.edicion->setFixedWidth(std::max(ancho + 5, 120));
    }
    FormActivate();
}

// The global function of the same name brings the state up to date first; the leading :: is needed
// because this method hides it. What follows copies the state to the panels.
void TFormPref::MostrarFila()
{
    ::MostrarFila(m_estado);
    for (int i = 0; i < NumPropietariosPref; ++i) {
        const Propietario &p = m_propietarios[std::size_t(i)];
        const bool mostrado = PropietarioMostrado(m_estado, PropietarioPref(i));
        if (mostrado) {
            // Keeps this text from setting off the trimming handler, which is meant for typing.
            const QSignalBlocker bloqueo(p.edicion);
            p.edicion->setPlainText(TextoEdicionPref(m_estado.Texto[i]));
            p.rejilla->modelo()->celdasCambiadas();
        }
        p.panel->setVisible(mostrado);
    }
    // Built from the kept title each time, so that repeated calls do not lengthen the caption.
    setWindowTitle(m_tituloBase + QStringLiteral(": "));
    MostrarRecuento();
}

// Titles and counts come in the order of the owners, so one index serves both lists. It ends with
// the buttons, which is how MostrarFila refreshes them too.
void TFormPref::MostrarRecuento()
{
    const RecuentoPref recuento = ::MostrarRecuento(m_estado);
    for (std::size_t i = 0; i < m_propietarios.size(); ++i) {
        m_propietarios[i].titulo->setText(fromCp1252(recuento.Titulo[i]));
        m_propietarios[i].recuento->setText(fromCp1252(recuento.Recuento[i]));
    }
    mostrarBotones();
}

void TFormPref::ActualizarPref(PaginaPref pagina, int indice, int aulaAlternativa)
{
    // A call while the tables are loading or the window is hidden is dropped and not remembered,
    // so the row has to be announced again once the window is visible.
    if ((DataMod && DataMod->CargandoTablas) || !isVisible())
        return;
    // When the state has no row to show for this page, the window hides itself.
    if (!::ActualizarPref(m_estado, pagina, indice, aulaAlternativa)) {
        hide();
        return;
    }
    MostrarFila();
}

// Copies the state's flags to the buttons and its legend width to the picture. A width of 0 hides
// the legend, and a smaller one than the whole cuts it at the right.
void TFormPref::mostrarBotones()
{
    const BotonesPref &b = m_estado.Botones;
    BCortar->setEnabled(b.Cortar);
    BCopiar->setEnabled(b.Copiar);
    BPegar->setEnabled(b.Pegar);
    BPegarEn->setEnabled(b.PegarEn);
    BAsistente->setEnabled(b.Asistente);
    ImagePref->setFixedWidth(m_estado.AnchoLeyenda);
    ImagePref->setVisible(m_estado.AnchoLeyenda > 0);
}

// The owner becomes active in the state first, since the buttons are then set from what
// EntrarRejilla left there.
void TFormPref::gridPrefEnter(PropietarioPref propietario)
{
    EntrarRejilla(m_estado, propietario);
    mostrarBotones();
}

void TFormPref::gridPrefExit()
{
    SalirRejilla(m_estado);
    mostrarBotones();
}

void TFormPref::OvcTCFieldKeyPress(RejillaPref &rejilla, char tecla)
{
    const QModelIndex actual = rejilla.currentIndex();
    // A grid without a current cell ignores the key.
    if (!actual.isValid())
        return;
    const int fila = actual.row() + 1;
    const int columna = actual.column() + 1;
    // TeclaPref decides what the key does and whether the cursor moves on. Cells are counted from
    // 1 here, so model index (0, 0) goes in as row 1, column 1, and the next cell is turned back
    // by taking 1 from each.
    const TeclaCelda r = TeclaPref(m_estado, rejilla.modelo()->propietario(), PosicionCelda(fila, columna), tecla);
    rejilla.modelo()->celdasCambiadas();
    if (r.avanza) {
        const CeldaPref siguiente = SiguienteCelda(fila, columna);
        rejilla.setCurrentIndex(rejilla.modelo()->index(siguiente.fila - 1, siguiente.columna - 1));
    }
}

void TFormPref::EditPrefEnter(PropietarioPref propietario)
{
    EntrarCondiciones(m_estado, propietario);
    mostrarBotones();
}

void TFormPref::EditPrefExit()
{
    // The owner comes from the state and not from the edit that lost the focus, so EditPrefEnter
    // must have run before. With no active owner an empty text is handed over.
    const int p = PropietarioDeTipo(m_estado.TipoActivo);
    const QString texto = p >= 0 ? m_propietarios[std::size_t(p)].edicion->toPlainText() : QString();
    SalirCondiciones(m_estado, texto);
    // Everything is shown again, so the edit takes the text as the state now holds it.
    MostrarFila();
}

PropietarioPref TFormPref::propietarioDeEdicion(const QObject *edicion) const
{
    for (int i = 0; i < NumPropietariosPref; ++i) {
        if (m_propietarios[std::size_t(i)].edicion == edicion)
            return PropietarioPref(i);
    }
    // Stands for none, since the owners are numbered below it; eventFilter tests for this value.
    return NumPropietariosPref;
}

bool TFormPref::eventFilter(QObject *objeto, QEvent *event)
{
    const PropietarioPref p = propietarioDeEdicion(objeto);
    if (p == NumPropietariosPref)
        return QDialog::eventFilter(objeto, event);
    // Focus events are noted but not consumed, so the edit still does its own work on them, such
    // as showing the cursor.
    switch (event->type()) {
    case QEvent::FocusIn:
        EditPrefEnter(p);
        break;
    case QEvent::FocusOut:
        // A context menu of the edit is no leaving of it.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            EditPrefExit();
        break;
    case QEvent::KeyPress: {
        auto *tecla = static_cast<QKeyEvent *>(event);
        const QString texto = tecla->text();
        // When TeclaCondiciones maps the character to another one, that one is inserted and the
        // key press is swallowed, or both would appear. Characters it leaves alone go on to the
        // edit as usual.
        if (texto.size() == 1 && TeclaCondiciones(texto[0]) != texto[0]) {
            static_cast<QPlainTextEdit *>(objeto)->insertPlainText(QString(TeclaCondiciones(texto[0])));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(objeto, event);
}
