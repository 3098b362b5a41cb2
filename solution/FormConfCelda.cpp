/*
 * Runs the dialog in which the elements of a cell line are arranged on a band. m_estado stands
 * between the widgets and the stored model: leerEstado fills it from the widgets, mostrarEstado
 * writes it back to them, and the load, zoom, model and save operations work on it together with
 * ModelosCelda. Each mostrarEstado is followed by registrarElementos, which hands the shown labels
 * to the resizer and clears the selection. Placing takes two steps: an element button reserves a
 * hidden label, and the next press on the band shows it there.
 */
#include "solution/FormConfCelda.h"

#include "shell/Componentes.h"
#include "shell/Fuentes.h"
#include "shell/MarcosTrabajo.h"

#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/ModeloCelda.h"

#include "platform/BandaDisenador.h"
#include "platform/Cp1252.h"
#include "platform/SizeCtrl.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Dynamic property in which each label carries its element's button number. It is the only link
// from a label to its element, and 0 means none.
const char *const PropiedadCodigo = "codigoElemento";

// The zoom button's picture: a magnifying glass.
QIcon iconoZoom()
{
    QPixmap dibujo(20, 20);
    dibujo.fill(Qt::transparent);
    QPainter painter(&dibujo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 128), 2));
    painter.setBrush(QColor(200, 230, 255));
    painter.drawEllipse(QRectF(2, 2, 11, 11));
    painter.setPen(QPen(QColor(96, 64, 0), 3));
    painter.drawLine(QPointF(12, 12), QPointF(18, 18));
    return QIcon(dibujo);
}

// Translated texts are cp1252 bytes and must be converted before a widget shows them.
QString traducido(const char *clave, const char *defecto)
{
    return fromCp1252(TextoTraducido(clave, defecto));
}

} // namespace

// Both indexes are clamped here, once, because modeloEditado and the caption table use them
// unchecked: a vista of 0 becomes 1, a modelo of -1 becomes 0.
TFormConfCelda::TFormConfCelda(QWidget *owner, int vista, int modelo)
    : QDialog(owner), m_vista(std::clamp(vista, 1, NumVistas)), m_modelo(std::clamp(modelo, 0, ModelosPorVista - 1))
{
    // The order matters: the filter compares against Panel2 and PanelCelda, and FormCreate fills
    // the widgets, so all of them have to exist first.
    crearComponentes();
    // Installed on the whole application because key events go to the focused control, not to the
    // dialog. eventFilter therefore sees other windows' events too and has to sort them out.
    qApp->installEventFilter(this);
    FormCreate();
}

TFormConfCelda::~TFormConfCelda()
{
    FormDestroy();
}

void TFormConfCelda::crearComponentes()
{
    setObjectName(QStringLiteral("FormConfCelda"));
    setWindowTitle(QStringLiteral("Configuraci\u00f3n de celda de"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(760, 600);

    ScrollBox1 = componente<QScrollArea>(this, "ScrollBox1");
    ScrollBox1->setGeometry(4, 4, 752, 136);
    // The content keeps the size it is given; eventFilter sets that size from the band, which lets
    // the scroll bars follow it.
    ScrollBox1->setWidgetResizable(false);
    auto *contenido = new QWidget;
    auto *banda = new BandaDisenador(contenido);
    banda->setObjectName(QStringLiteral("PanelCelda"));
    banda->setFrameStyle(QFrame::Box | QFrame::Plain);
    banda->setAutoFillBackground(true);
    QPalette azul = banda->palette();
    azul.setColor(QPalette::Window, QColor(166, 202, 240));
    banda->setPalette(azul);
    banda->setFocusPolicy(Qt::ClickFocus);
    banda->pintar = [this](QPainter &painter) { PanelCeldaPaint(painter); };
    banda->installEventFilter(this);
    PanelCelda = banda;
    // The scroll area takes ownership of contenido, and with it of the band and the labels created
    // inside the band.
    ScrollBox1->setWidget(contenido);

    Panel2 = componente<QFrame>(this, "Panel2");
    Panel2->setGeometry(4, 144, 752, 452);
    Panel2->installEventFilter(this);

    crearBotonesElemento();

    LExplicacion = componente<QLabel>(Panel2, "LExplicacion",
                                      QStringLiteral("Pulsar en los botones para seleccionar un elemento.\r\n"
                                                     "A continuaci\u00f3n hacer click en la banda azul para situar "
                                                     "el elemento.\r\n"
                                                     "Los elementos se pueden cambiar de posici\u00f3n y "
                                                     "redimensionar.\r\n"
                                                     "Se pueden usar un m\u00e1ximo de 10.\r\n"
                                                     "La banda azul indica el tama\u00f1o de cada l\u00ednea de una "
                                                     "celda.\r\n"
                                                     "Tambi\u00e9n se puede redimensionar."));
    LExplicacion->setGeometry(494, 0, 256, 150);
    LExplicacion->setWordWrap(true);
    LExplicacion->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    RGModelosCeldas = componente<QGroupBox>(Panel2, "RGModelosCeldas");
    RGModelosCeldas->setTitle(QStringLiteral("Modelos de celdas"));
    RGModelosCeldas->setGeometry(494, 152, 256, 76);
    for (int i = 0; i < ModelosPorVista; ++i) {
        // RBModeloCeldaClick reads the model back from the last character of this name, so names
        // must end in a single digit from 1 to 9. A tenth button would end in 0 and its clicks
        // would be ignored.
        const QByteArray nombre = "RBModeloCelda" + QByteArray::number(i + 1);
        QRadioButton *boton = componente<QRadioButton>(RGModelosCeldas, nombre.constData(),
                                                       QStringLiteral("Modelo %1").arg(i + 1));
        // Three buttons to a row: the fifth, i = 4, falls in column 1 of row 1, at x = 92, y = 46.
        boton->setGeometry(10 + (i % 3) * 82, 22 + (i / 3) * 24, 80, 22);
        connect(boton, &QRadioButton::clicked, this, [this, boton] { RBModeloCeldaClick(boton); });
        RBModeloCelda[std::size_t(i)] = boton;
    }

    crearOpciones();

    SizeCtrl1 = new TSizeCtrl(this);
    SizeCtrl1->MouseDown = [this](QWidget *control, QPoint punto) { SizeCtrl1MouseDown(control, punto); };
    SizeCtrl1->TargetChange = [this] { SizeCtrl1TargetChange(); };
    SizeCtrl1->KeyDown = [this](int tecla) { SizeCtrl1KeyDown(tecla); };
    SizeCtrl1->EndSizeMove = [this](int estado) { SizeCtrl1EndSizeMove(estado); };
}

void TFormConfCelda::crearBotonesElemento()
{
    fcButtonGroup1 = componente<QGroupBox>(Panel2, "fcButtonGroup1");
    fcButtonGroup1->setGeometry(0, 0, 488, 206);
    botonesElemento = new QButtonGroup(this);
    for (const BotonElemento &b : BotonesElemento) {
        auto *boton = componente<QPushButton>(fcButtonGroup1, "", b.Texto.toString());
        boton->setObjectName(b.Boton.toString());
        boton->setCheckable(true);
        // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter on
        // a focused element button would press it instead of OK.
        boton->setAutoDefault(false);
        const int orden = b.Numero - 1;
        // Numbers start at 1, places at 0. Number 5 has orden 4, which is column 1 of row 1, so x
        // = 166 and y = 36.
        boton->setGeometry(6 + (orden % 3) * 160, 8 + (orden / 3) * 28, 156, 26);
        // The group's id is the element number itself, so idClicked hands BotonElementoClick its
        // code with no lookup.
        botonesElemento->addButton(boton, b.Numero);
        m_botones[std::size_t(orden)] = boton;
    }
    connect(botonesElemento, &QButtonGroup::idClicked, this, [this](int codigo) { BotonElementoClick(codigo); });
}

void TFormConfCelda::crearOpciones()
{
    const auto spin = [this](const char *nombre, int x, int y) {
        auto *s = componente<QSpinBox>(Panel2, nombre);
        s->setGeometry(x, y, 52, 24);
        return s;
    };
    LNumLineas = componente<QLabel>(Panel2, "LNumLineas", QStringLiteral("N\u00famero de l\u00edneas:"));
    LNumLineas->setGeometry(4, 214, 112, 20);
    SpinNLin = spin("SpinNLin", 118, 212);
    // Provisional: mostrarEstado sets the range again from the model's own limits.
    SpinNLin->setRange(1, 10);
    LMostrar = componente<QLabel>(Panel2, "LMostrar", QStringLiteral("Mostrar desde hora:"));
    LMostrar->setGeometry(184, 214, 124, 20);
    SpinDesde = spin("SpinDesde", 308, 212);
    LHasta = componente<QLabel>(Panel2, "LHasta", QStringLiteral("hasta hora:"));
    LHasta->setGeometry(368, 214, 66, 20);
    SpinHasta = spin("SpinHasta", 434, 212);

    const auto casilla = [this](const char *nombre, const QString &texto, int fila) {
        auto *caja = componente<QCheckBox>(Panel2, nombre, texto);
        caja->setGeometry(4, 244 + fila * 22, 420, 20);
        return caja;
    };
    CBColor = casilla("CBColor", QStringLiteral("Ver en color"), 0);
    CBRepEnCadaCelda = casilla("CBRepEnCadaCelda",
                               QStringLiteral("Escribir en todas las celdas (en sesiones m\u00faltiples)"), 1);
    CBOcultarColumnaHoras = casilla("CBOcultarColumnaHoras", QStringLiteral("Ocultar la primera columna (horas)"), 2);
    CBAcumularGrupos = casilla("CBAcumularGrupos", QStringLiteral("Acumular grupos en una sola l\u00ednea"), 3);
    // The print flags travel through the dialog unseen.
    CBLineas = casilla("CBLineas", QStringLiteral("Dibujar l\u00edneas"), 4);
    CBComentarios = casilla("CBComentarios", QStringLiteral("A\u00f1adir comentarios"), 4);
    CBListaProf = casilla("CBListaProf", QStringLiteral("A\u00f1adir lista de profesores"), 4);
    CBUnoSolo = casilla("CBUnoSolo", QStringLiteral("Un solo horario en cada hoja"), 4);
    CBBorrador = casilla("CBBorrador", QStringLiteral("Borrador"), 4);
    for (QCheckBox *oculta : {CBLineas, CBComentarios, CBListaProf, CBUnoSolo, CBBorrador})
        oculta->hide();

    BFuente = componente<QPushButton>(Panel2, "BFuente", QStringLiteral("&Fuente"));
    BFuente->setGeometry(4, 338, 80, 26);
    FontCombo = componente<QFontComboBox>(Panel2, "FontCombo");
    FontCombo->setGeometry(88, 338, 180, 26);
    FontSizeCombo = componente<QComboBox>(Panel2, "FontSizeCombo");
    FontSizeCombo->setGeometry(272, 338, 60, 26);
    PonerTamanosFuente(*FontSizeCombo);
    BFuenteTextos = componente<QPushButton>(Panel2, "BFuenteTextos", QStringLiteral("&Fuente de otros textos"));
    BFuenteTextos->setGeometry(4, 372, 328, 30);

    BBorrar = componente<QPushButton>(Panel2, "BBorrar", QStringLiteral("&Borrar elemento"));
    BBorrar->setGeometry(494, 236, 256, 26);
    BDefecto = componente<QPushButton>(Panel2, "BDefecto", QStringLiteral("&Valores por defecto (modelo &peque\u00f1o)"));
    BDefecto->setGeometry(494, 268, 256, 26);
    LZoom = componente<QLabel>(Panel2, "LZoom", QStringLiteral("Zoom"));
    LZoom->setGeometry(494, 306, 40, 20);
    BitBtn1 = componente<QToolButton>(Panel2, "BitBtn1");
    BitBtn1->setGeometry(536, 302, 30, 28);
    BitBtn1->setIcon(iconoZoom());
    LTamRejilla = componente<QLabel>(Panel2, "LTamRejilla", QStringLiteral("Tama\u00f1o de la rejilla"));
    LTamRejilla->setGeometry(494, 342, 130, 20);
    EdTamRejilla = componente<QSpinBox>(Panel2, "EdTamRejilla");
    EdTamRejilla->setGeometry(626, 340, 52, 24);
    EdTamRejilla->setRange(2, 100);
    EdTamRejilla->setValue(5);
    CBAjustarRejilla = componente<QCheckBox>(Panel2, "CBAjustarRejilla", QStringLiteral("Ajustar a la rejilla"));
    CBAjustarRejilla->setGeometry(494, 368, 200, 20);
    CBAjustarRejilla->setChecked(true);
    BOK = componente<QPushButton>(Panel2, "BOK", QStringLiteral("&OK"));
    BOK->setGeometry(660, 412, 90, 30);
    BOK->setDefault(true);

    // Connected only after the widgets have their first values. SizeCtrl1 is created after this
    // method returns, so a setValue on the grid spin box with its handler already connected would
    // use a pointer not yet set.
    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    connect(BitBtn1, &QToolButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BFuente, &QPushButton::clicked, this, [this] { BFuente0Click(); });
    connect(BFuenteTextos, &QPushButton::clicked, this, [this] { BFuenteTextosClick(); });
    connect(FontCombo, &QFontComboBox::currentFontChanged, this, [this] { FontComboChange(); });
    connect(FontSizeCombo, &QComboBox::currentTextChanged, this, [this] { FontSizeComboChange(); });
    connect(BBorrar, &QPushButton::clicked, this, [this] { BBorrarClick(); });
    connect(BDefecto, &QPushButton::clicked, this, [this] { BDefectoClick(); });
    connect(EdTamRejilla, &QSpinBox::valueChanged, this, [this] { EdTamRejillaChange(); });
    // A repaint is enough, because PanelCeldaPaint reads the box and sets the resizer's grid size
    // as well as drawing the dots.
    connect(CBAjustarRejilla, &QCheckBox::toggled, PanelCelda, qOverload<>(&QWidget::update));
}

void TFormConfCelda::FormCreate()
{
    // The selection must be empty before mostrarEstado fills the combos: their handlers act on the
    // selected label, and no label exists yet.
    m_pendiente = -1;
    m_codigoSel = 0;
    m_slotSel = -1;
    m_estado.Zoom = 1;
    CargarModeloCelda(m_estado, modeloEditado(), FuentesModelos[m_vista - 1][m_modelo], NumHoras);
    mostrarEstado(true);
    registrarElementos();
    SizeCtrl1->setEnabled(true);
    // Checking the model's button runs its click: the model stored and
    // loaded again.
    QRadioButton *actual = RBModeloCelda[std::size_t(std::clamp(ModeloActual[m_vista - 1], 0, ModelosPorVista - 1))];
    // setChecked does not emit clicked, the signal the handler is connected to, so the handler is
    // called by hand. It also leaves m_modelo on the view's current model.
    if (!actual->isChecked()) {
        actual->setChecked(true);
        RBModeloCeldaClick(actual);
    }
    // Matches the starting value of EdTamRejilla; from the first painting of the band on,
    // PanelCeldaPaint decides the size.
    SizeCtrl1->setGridSize(5);
}

// Called from the destructor while the members still exist. The filter goes first, so that no
// application event reaches a dialog being taken apart; the override cursor belongs to the
// application and would otherwise outlive the window.
void TFormConfCelda::FormDestroy()
{
    qApp->removeEventFilter(this);
    ponerCursorArrastre(false);
    SizeCtrl1->setEnabled(false);
    SizeCtrl1->UnRegisterAll();
}

void TFormConfCelda::FormActivate()
{
    // One row for each view kind, in the order of m_vista: text key, default word, and the
    // complete caption used when the translated word is empty. The last two are cp1252.
    static constexpr const char *Palabras[NumVistas][3] = {
        {"SProfe", "Profesor", "Configuraci\xF3n de celda de profesor"},
        {"SGrupo", "Grupo", "Configuraci\xF3n de celda de grupo"},
        {"SAula", "Aula", "Configuraci\xF3n de celda de aula"},
        {"SProfes", "Profesores", "Configuraci\xF3n de celda de profesores"},
        {"SGrupos", "Grupos", "Configuraci\xF3n de celda de grupos"},
        {"SAulas", "Aulas", "Configuraci\xF3n de celda de aulas"},
    };
    // Completed from the caption as translated, however often the window
    // comes back to the front.
    if (m_titulo.isNull())
        m_titulo = windowTitle();
    const auto &palabra = Palabras[m_vista - 1];
    const QString traducida = traducido(palabra[0], palabra[1]);
    // With the caption "Configuración de celda de" and the word "Grupo", view 2 reads
    // "Configuración de celda de Grupo". m_titulo stays without the word, so a second activation
    // does not add it twice.
    setWindowTitle(traducida.isEmpty() ? fromCp1252(palabra[2]) : m_titulo + QLatin1Char(' ') + traducida);
}

void TFormConfCelda::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TFormConfCelda::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event arrives both on gaining and on losing activation; only the first matters here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

int TFormConfCelda::codigoElemento(int slot) const
{
    return elemento(slot)->property(PropiedadCodigo).toInt();
}

// Qt stacks override cursors, and each one set needs its own restore. m_cursorArrastre keeps at
// most one on the stack, so repeating a call with the same value does nothing.
void TFormConfCelda::ponerCursorArrastre(bool arrastrando)
{
    if (arrastrando && !m_cursorArrastre)
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
    else if (!arrastrando && m_cursorArrastre)
        QApplication::restoreOverrideCursor();
    m_cursorArrastre = arrastrando;
}

void TFormConfCelda::soltarBotones()
{
    // An exclusive group keeps one button down.
    botonesElemento->setExclusive(false);
    // Unchecking from code does not emit idClicked, so this cannot start another placement.
    for (QPushButton *boton : m_botones)
        boton->setChecked(false);
    botonesElemento->setExclusive(true);
}

void TFormConfCelda::FormClick()
{
    m_pendiente = -1;
    m_codigoSel = 0;
    ponerCursorArrastre(false);
    soltarBotones();
}

void TFormConfCelda::mousePressEvent(QMouseEvent *event)
{
    FormClick();
    QDialog::mousePressEvent(event);
}

// Reserves the first hidden label for the element and waits for a press on the band. The label
// stays hidden until then, so choosing another button first finds the same slot again and just
// changes its element. With all ten labels shown, nothing is reserved and the button comes back
// up.
void TFormConfCelda::BotonElementoClick(int codigo)
{
    const auto libre = std::ranges::find_if(m_elementos, [](const QLabel *e) { return e->isHidden(); });
    if (libre == m_elementos.end()) {
        FormClick();
        return;
    }
    QLabel *e = *libre;
    e->setProperty(PropiedadCodigo, codigo);
    // Dereferenced without a check: codes come from the button group, whose ids were taken from
    // the same table of elements.
    e->setText(BotonDeNumero(codigo)->Titulo.toString());
    m_pendiente = int(libre - m_elementos.begin());
    ponerCursorArrastre(true);
}

void TFormConfCelda::mostrarFuente(int slot)
{
    MostrarFuente(*FontCombo, *FontSizeCombo, elemento(slot)->font());
}

// Either drops the pending element at the point pressed or selects what was pressed. Pressing the
// band itself selects code 0, that is, no element.
void TFormConfCelda::SizeCtrl1MouseDown(QWidget *control, QPoint punto)
{
    if (m_pendiente >= 0) {
        QLabel *e = elemento(m_pendiente);
        const QSize natural = e->sizeHint();
        // The point is relative to the control pressed; when that is another label it is mapped to
        // the band, the new label's parent. The size is scaled and truncated: a 21 by 14 hint at
        // zoom 1.5 gives 31 by 21.
        e->setGeometry(QRect(control == PanelCelda ? punto : control->mapTo(PanelCelda, punto),
                             QSize(int(natural.width() * m_estado.Zoom), int(natural.height() * m_estado.Zoom))));
        e->show();
        e->raise();
        SizeCtrl1->RegisterControl(e);
        // Saved first, because FormClick resets both m_pendiente and m_codigoSel; the element just
        // placed then becomes the selected one.
        const int colocado = codigoElemento(m_pendiente);
        FormClick();
        m_codigoSel = colocado;
    } else {
        m_codigoSel = control == PanelCelda ? 0 : control->property(PropiedadCodigo).toInt();
    }
    PanelCelda->setFocus();
    SizeCtrl1TargetChange();
    if (m_slotSel >= 0)
        mostrarFuente(m_slotSel);
}

// Derives the selected slot from m_codigoSel: the lowest slot with that code, or -1 when the code
// is 0 or no label has it. The font and delete commands do nothing while it is -1.
void TFormConfCelda::SizeCtrl1TargetChange()
{
    m_slotSel = -1;
    if (m_codigoSel == 0)
        return;
    for (int i = 0; i < NumElementosCelda; ++i)
        if (codigoElemento(i) == m_codigoSel) {
            m_slotSel = i;
            return;
        }
}

void TFormConfCelda::SizeCtrl1KeyDown(int tecla)
{
    // Kept for SizeCtrl1EndSizeMove, which passes it to AjustarElemento; it stands until another
    // key arrives.
    m_ultimaTecla = tecla;
}

// Tidies up after a drag or a resize: the band is kept out of negative coordinates and the
// selected element is fitted to the grid within the band. A grid size of 1, which PanelCeldaPaint
// sets when snapping is off, leaves everything where it was dropped.
void TFormConfCelda::SizeCtrl1EndSizeMove(int estado)
{
    const int rejilla = SizeCtrl1->gridSize();
    if (rejilla <= 1)
        return;
    const std::vector<QWidget *> &objetivos = SizeCtrl1->targets();
    // A band dropped at x = -3, y = 2 goes back to 0, 2.
    if (std::ranges::find(objetivos, PanelCelda) != objetivos.end())
        PanelCelda->move(std::max(0, PanelCelda->x()), std::max(0, PanelCelda->y()));
    if (m_slotSel >= 0) {
        QLabel *e = elemento(m_slotSel);
        e->setGeometry(AjustarElemento(e->geometry(), PanelCelda->size(), rejilla, m_ultimaTecla, estado));
    }
    repintarElementos();
}

void TFormConfCelda::repintarElementos()
{
    RepintarElementos(*PanelCelda, m_elementos);
}

// Painting also keeps the resizer's grid in step with the snap box, the spin box and the zoom.
// Code that changes one of them must therefore repaint the band for the change to take effect.
void TFormConfCelda::PanelCeldaPaint(QPainter &painter)
{
    if (!CBAjustarRejilla->isChecked()) {
        SizeCtrl1->setGridSize(1);
        return;
    }
    // The grid grows with the zoom, truncated to whole pixels: 5 at zoom 1.5 gives 7.
    const int paso = int(EdTamRejilla->value() * m_estado.Zoom);
    SizeCtrl1->setGridSize(paso);
    PintarPuntosRejilla(painter, *PanelCelda, paso);
}

void TFormConfCelda::EdTamRejillaChange()
{
    // Unscaled; the repaint requested next replaces it with the zoomed step, or with 1 when
    // snapping is off.
    SizeCtrl1->setGridSize(EdTamRejilla->value());
    PanelCelda->update();
}

void TFormConfCelda::BitBtn1Click()
{
    // Takes in the edits still held by the widgets; otherwise mostrarEstado would overwrite them
    // with the older state.
    leerEstado();
    PanelCelda->setFocus();
    CambiarZoom(m_estado, modeloEditado());
    mostrarEstado(false);
    registrarElementos();
}

void TFormConfCelda::BFuente0Click()
{
    if (m_slotSel < 0)
        return;
    QLabel *e = elemento(m_slotSel);
    e->setFont(DialogoFuente(e->font()));
    mostrarFuente(m_slotSel);
}

void TFormConfCelda::FontComboChange()
{
    if (m_slotSel < 0)
        return;
    // The combo can also change from code with nothing selected, which is why the slot is tested
    // first.
    PonerNombreFuente(*elemento(m_slotSel), *FontCombo);
}

void TFormConfCelda::FontSizeComboChange()
{
    if (m_slotSel >= 0)
        PonerTamanoFuente(*elemento(m_slotSel), FontSizeCombo->currentText());
}

void TFormConfCelda::BFuenteTextosClick()
{
    // The button's own font is where this setting lives while the dialog is open: mostrarEstado
    // puts it there and leerEstado reads it back.
    BFuenteTextos->setFont(DialogoFuente(BFuenteTextos->font()));
}

// Removes the selected element from the resizer, the band and the stored model. The hidden label
// becomes free for BotonElementoClick to use again.
void TFormConfCelda::BBorrarClick()
{
    if (m_slotSel < 0)
        return;
    QLabel *e = elemento(m_slotSel);
    SizeCtrl1->UnRegisterControl(e);
    e->hide();
    // A reference to the array and not a pointer, so that sizeof gives its 5 bytes. The result, a
    // dot and four zeros, is too short to be a code and is read as NoUsado.
    char(&codigo)[5] = modeloEditado().ElementoCelda[m_slotSel];
    std::memset(codigo, 0, sizeof codigo);
    codigo[0] = '.';
    PanelCelda->setFocus();
}

// Does not call leerEstado, so edits not yet read from the widgets are dropped when mostrarEstado
// shows the state again. With no model button checked, the first model's defaults are taken.
void TFormConfCelda::BDefectoClick()
{
    const auto marcado = std::ranges::find_if(RBModeloCelda, [](const QRadioButton *b) { return b->isChecked(); });
    const int indice = marcado == RBModeloCelda.end() ? 0 : int(marcado - RBModeloCelda.begin());
    ValoresPorDefecto(m_estado, m_vista, indice);
    mostrarEstado(false);
    registrarElementos();
}

void TFormConfCelda::RBModeloCeldaClick(QRadioButton *boton)
{
    // "RBModeloCelda4" gives index 3; a name without a final digit gives -1 and is ignored.
    const int indice = boton->objectName().right(1).toInt() - 1;
    if (indice < 0 || indice >= ModelosPorVista)
        return;
    leerEstado();
    // modeloEditado still refers to the model being left, since m_modelo changes only on the next
    // line. Swapping the two would pass the new model as the old one.
    CambiarModelo(m_estado, modeloEditado(), m_vista, indice);
    m_modelo = indice;
    mostrarEstado(false);
    registrarElementos();
}

void TFormConfCelda::registrarElementos()
{
    // The labels stand for other elements now: nothing stays selected.
    SizeCtrl1->UnRegisterAll();
    m_codigoSel = 0;
    m_slotSel = -1;
    SizeCtrl1->RegisterControl(PanelCelda);
    // isHidden and not isVisible: during construction the dialog is not on screen, and isVisible
    // would be false for every label.
    for (QLabel *e : m_elementos)
        if (!e->isHidden())
            SizeCtrl1->RegisterControl(e);
    // Views 1 and 4 are the two teacher views, single and several.
    CBAcumularGrupos->setVisible(m_vista == 1 || m_vista == 4);
}

// The model is stored before the refresh, so that the window draws the new layout. An owner that
// is not a solution window is simply not refreshed.
void TFormConfCelda::BOKClick()
{
    GuardarModelo();
    if (VentanaSoluc *ventana = ventanaSolucDe(parentWidget()))
        ventana->Refrescar();
    accept();
}

bool TFormConfCelda::eventFilter(QObject *objeto, QEvent *evento)
{
    // Panel2 and the band have this filter both directly and through the application, so their
    // events pass here twice; what is done for them must bear repeating. Returning false lets the
    // press go on to the panel.
    if (objeto == Panel2 && evento->type() == QEvent::MouseButtonPress) {
        FormClick();
        return false;
    }
    // The scroll box follows the band as the resizer moves or sizes it.
    if (objeto == PanelCelda && (evento->type() == QEvent::Resize || evento->type() == QEvent::Move))
        PanelCelda->parentWidget()->resize(PanelCelda->geometry().bottomRight().x() + 3,
                                           PanelCelda->geometry().bottomRight().y() + 3);
    // The dialog sees every key of its controls first: Tab, or a key with
    // Alt, draws the band and the elements' borders again.
    if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::ShortcutOverride) {
        // The application filter also receives events for objects that are not widgets, for which
        // the cast gives null. Both event types tested above are QKeyEvent, so the next cast
        // holds.
        auto *w = qobject_cast<QWidget *>(objeto);
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (w && w->window() == this && (tecla->key() == Qt::Key_Tab || (tecla->modifiers() & Qt::AltModifier)))
            repintarElementos();
    }
    return QDialog::eventFilter(objeto, evento);
}

// Refers to the global model itself and not to a copy, so a write through it takes effect at once.
// Which model it is depends on m_modelo at the time of the call.
ModeloCelda &TFormConfCelda::modeloEditado() const
{
    return ModelosCelda[m_vista - 1][m_modelo];
}

void TFormConfCelda::GuardarModelo()
{
    leerEstado();
    GuardarModeloCelda(m_estado, modeloEditado(), FuentesModelos[m_vista - 1][m_modelo]);
}

namespace {

// A font as stored: the one the state holds while the widget still shows
// it, so that a face or size Qt cannot take goes back as it came.
FuenteGuardada fuenteDe(const QWidget *w, const FuenteGuardada &guardada)
{
    // QFont has no colour, so the stored one is carried over when the font has changed.
    return w->font() == QFontDe(guardada) ? guardada : FuenteGuardadaDe(w->font(), guardada.Color);
}

} // namespace

// Positions and sizes are read as they stand on screen, at the current zoom; Zoom itself is left
// as it was. Hidden slots are read too, with their last number and geometry.
void TFormConfCelda::leerEstado()
{
    m_estado.AnchoBanda = PanelCelda->width();
    m_estado.AltoBanda = PanelCelda->height();
    m_estado.SpinNLin = SpinNLin->value();
    m_estado.SpinDesde = SpinDesde->value();
    m_estado.SpinHasta = SpinHasta->value();
    m_estado.CBColor = CBColor->isChecked();
    m_estado.CBRepEnCadaCelda = CBRepEnCadaCelda->isChecked();
    m_estado.CBOcultarColumnaHoras = CBOcultarColumnaHoras->isChecked();
    m_estado.CBAcumularGrupos = CBAcumularGrupos->isChecked();
    m_estado.CBLineas = CBLineas->isChecked();
    m_estado.CBComentarios = CBComentarios->isChecked();
    m_estado.CBListaProf = CBListaProf->isChecked();
    m_estado.CBUnoSolo = CBUnoSolo->isChecked();
    m_estado.CBBorrador = CBBorrador->isChecked();
    m_estado.FuenteTextos = fuenteDe(BFuenteTextos, m_estado.FuenteTextos);
    for (int i = 0; i < NumElementosCelda; ++i) {
        SlotElemento &slot = m_estado.Slots[std::size_t(i)];
        const QLabel *e = elemento(i);
        slot.Numero = codigoElemento(i);
        // isHidden reports the label's own flag, which holds even while the dialog is not showing.
        slot.Visible = !e->isHidden();
        slot.Fuente = fuenteDe(e, slot.Fuente);
        slot.Izquierda = e->x();
        slot.Arriba = e->y();
        slot.Ancho = e->width();
        slot.Alto = e->height();
    }
}

void TFormConfCelda::mostrarEstado(bool crear)
{
    // Ranges go before values, because a spin box forces a value into the range it has at that
    // moment.
    SpinNLin->setRange(MinLineasCelda, MaxLineasCelda);
    SpinNLin->setValue(m_estado.SpinNLin);
    // With no hours defined the upper limit would be 0, below the lower one; max keeps the range
    // at 1 to 1.
    for (QSpinBox *hora : {SpinDesde, SpinHasta})
        hora->setRange(1, std::max(1, NumHoras));
    SpinDesde->setValue(m_estado.SpinDesde);
    SpinHasta->setValue(m_estado.SpinHasta);
    const std::pair<QCheckBox *, bool> casillas[] = {
        {CBColor, m_estado.CBColor},         {CBRepEnCadaCelda, m_estado.CBRepEnCadaCelda},
        {CBOcultarColumnaHoras, m_estado.CBOcultarColumnaHoras}, {CBAcumularGrupos, m_estado.CBAcumularGrupos},
        {CBLineas, m_estado.CBLineas},       {CBComentarios, m_estado.CBComentarios},
        {CBListaProf, m_estado.CBListaProf}, {CBUnoSolo, m_estado.CBUnoSolo},
        {CBBorrador, m_estado.CBBorrador}};
    for (const auto &[casilla, marcada] : casillas)
        casilla->setChecked(marcada);
    // Done before the labels are set: if it changes the combos, their handlers may still act on
    // the previous selection, and the loop below then gives each label its font from the state.
    MostrarFuente(*FontCombo, *FontSizeCombo, BFuente->font());
    const VentanaSoluc *ventana = ventanaSolucDe(parentWidget());
    // Without a solution window the page is an empty string, which matches none of the three
    // names, so the hours-column box is shown.
    const QString pagina = ventana ? ventana->Pagina() : QString();
    CBOcultarColumnaHoras->setVisible(pagina != QLatin1String("TabProfes") && pagina != QLatin1String("TabGrupos")
                                      && pagina != QLatin1String("TabAulas"));
    CBListaProf->hide();
    // Moving or sizing the band makes eventFilter size its parent. A width of 300 puts the right
    // edge at 301 and the parent's width at 304, leaving two pixels on each side.
    PanelCelda->setGeometry(2, 2, m_estado.AnchoBanda, m_estado.AltoBanda);
    BFuenteTextos->setFont(QFontDe(m_estado.FuenteTextos));
    for (int i = 0; i < NumElementosCelda; ++i) {
        // True only in the call from FormCreate; a second time would leave the first ten labels on
        // the band with nothing pointing to them.
        if (crear) {
            auto *nuevo = new QLabel(PanelCelda);
            nuevo->setFrameStyle(QFrame::Box | QFrame::Plain);
            nuevo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            m_elementos[std::size_t(i)] = nuevo;
        }
        QLabel *e = elemento(i);
        const SlotElemento &slot = m_estado.Slots[std::size_t(i)];
        // Null for a number that belongs to no element. The label then gets code 0 and no text and
        // stays hidden, whatever slot.Visible says, and so counts as free.
        const BotonElemento *boton = BotonDeNumero(slot.Numero);
        e->setProperty(PropiedadCodigo, boton ? slot.Numero : 0);
        e->setText(boton ? boton->Titulo.toString() : QString());
        e->setFont(QFontDe(slot.Fuente));
        e->setGeometry(slot.Izquierda, slot.Arriba, slot.Ancho, slot.Alto);
        e->setVisible(slot.Visible && boton);
        // Raised in slot order, so where elements overlap the higher slot lies on top.
        e->raise();
    }
    // Redraws the grid dots and, through PanelCeldaPaint, gives the resizer the step for the
    // current zoom.
    PanelCelda->update();
}
