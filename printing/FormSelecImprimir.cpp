/*
 * Edits how timetables of one view are printed: paper, margins, options, fonts and the elements of
 * the page header, which are placed by mouse on a panel. The constructor picks the view's current
 * cell model, builds the widgets and fills them from it; the size control's events then move and
 * select elements, and DialogoAModelo writes everything back into the same model. Each header
 * element is a label in a fixed slot, with its kind kept in a property; m_tipoSel holds the kind
 * selected and m_slotSel the slot that the font and delete commands act on. Several commands write
 * the model at once, without waiting for OK.
 */
#include "printing/FormSelecImprimir.h"

#include "printing/ColorImpresion.h"
#include "printing/Papeles.h"

#include "shell/Componentes.h"
#include "shell/Fuentes.h"
#include "shell/TextosIdioma.h"

#include "database/DataMod.h"

#include "core/Ajustes.h"
#include "core/Centro.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/ModeloCelda.h"

#include "platform/Cp1252.h"
#include "platform/BandaDisenador.h"
#include "platform/Mensaje.h"
#include "platform/SizeCtrl.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

// Set once the widgets exist and before they are filled from the model; the destructor resets it
// if it still points to that dialog.
TFormSelecImprimir *FormSelecImprimir = nullptr;

namespace {

// Kind 0 is an unused slot. The others are positions in CodigosElemento counted from 1, so
// inserting a code there shifts these constants and the button ids; the logos must stay together,
// as esLogo tests a range.
constexpr int TipoLibre = 0;
constexpr int TipoMarca = 1;
constexpr int TipoCentro = 2;
constexpr int TipoLogo1 = 11;
constexpr int TipoLogo4 = 14;

// The code each kind of page element stores, kind 1 first.
constexpr const char *CodigosElemento[] = {"ZWM", "Cen", "Tit", "Pag", "Num", "Abr", "Nom",
                                           "TNCG", "Dep", "Tut", "Log1", "Log2", "Log3", "Log4"};

// Turns a stored code into its kind: "Tit" is at index 2 and gives 3. Any text not in the list,
// such as the "." written for a deleted element, gives TipoLibre.
int tipoDeCodigo(const char *codigo)
{
    for (int i = 0; i < int(std::size(CodigosElemento)); ++i)
        if (std::strcmp(codigo, CodigosElemento[i]) == 0)
            return i + 1;
    return TipoLibre;
}

bool esLogo(int tipo)
{
    return tipo >= TipoLogo1 && tipo <= TipoLogo4;
}

bool esElemento(int tipo)
{
    return tipo >= TipoMarca && tipo <= TipoLogo4;
}

// Every header label carries its kind under this property, and the panel carries MarcaPanel, so a
// mouse press can tell them apart without knowing the slot.
const char *const PropiedadTag = "Tag";

int tagDe(const QObject *control)
{
    const QVariant tag = control->property(PropiedadTag);
    return tag.isValid() ? tag.toInt() : TipoLibre;
}

QString texto(const QByteArray &cp1252)
{
    return fromCp1252(cp1252);
}

// The edits of paper, columns and margins show and read numbers in the
// system's locale, without group separators.
QLocale localeNumeros()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// Seven significant digits hide the noise of single precision: 29.7 kept as a float widens to
// about 29.7000008 and is still shown as 29.7.
QString textoNumero(double valor)
{
    return localeNumeros().toString(valor, 'g', 7);
}

// Gives no value for text that is not wholly a number, and for one too large for a float, because
// the page is stored in floats. Group separators are refused: where the point groups thousands,
// "1.000" is rejected and not read as 1000.
std::optional<double> leerNumero(const QLineEdit *edit)
{
    bool ok = false;
    const double valor = localeNumeros().toDouble(edit->text().trimmed(), &ok);
    if (!ok || !std::isfinite(valor) || std::abs(valor) > std::numeric_limits<float>::max())
        return std::nullopt;
    return valor;
}

// Makes a label fit for a message by dropping the shortcut mark and the ending: "Ancho:" becomes
// "Ancho".
QString sinDosPuntos(QString texto)
{
    texto.remove(QLatin1Char('&'));
    while (texto.endsWith(QLatin1Char(':')) || texto.endsWith(QLatin1Char(' ')))
        texto.chop(1);
    return texto;
}

} // namespace

// The order matters: the model is chosen first because FormCreate reads it, and the widgets are
// made before FormCreate fills them. A view or a stored model number out of range is brought to
// the nearest valid one.
TFormSelecImprimir::TFormSelecImprimir(QWidget *owner, int vista)
    : QDialog(owner), m_vista(std::clamp(vista, 1, NumVistas))
{
    const int modelo = std::clamp(ModeloActual[m_vista - 1], 0, ModelosPorVista - 1);
    m_modelo = &ModelosCelda[m_vista - 1][modelo];
    crearComponentes();
    FormSelecImprimir = this;
    FormCreate();
}

TFormSelecImprimir::~TFormSelecImprimir()
{
    // The size control lets go of the labels and the panel here, while they still exist; Qt
    // deletes the child widgets after this body has run.
    SizeCtrl1->setEnabled(false);
    SizeCtrl1->UnRegisterAll();
    if (FormSelecImprimir == this)
        FormSelecImprimir = nullptr;
}

void TFormSelecImprimir::crearComponentes()
{
    setObjectName(QStringLiteral("FormSelecImprimir"));
    setWindowTitle(QStringLiteral("Selecci\u00f3n"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(734, 587);

    ScrollBox1 = componente<QScrollArea>(this, "ScrollBox1");
    ScrollBox1->setGeometry(4, 4, 723, 187);
    QPalette gris = ScrollBox1->palette();
    gris.setColor(QPalette::Window, QColor(128, 128, 128));
    ScrollBox1->setPalette(gris);
    ScrollBox1->setBackgroundRole(QPalette::Window);
    auto *contenido = new QWidget;
    auto *panel = new BandaDisenador(contenido);
    panel->setObjectName(QStringLiteral("PanelCelda"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    QPalette claro = panel->palette();
    claro.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    panel->setPalette(claro);
    panel->setProperty(PropiedadTag, MarcaPanel);
    panel->setFocusPolicy(Qt::ClickFocus);
    panel->pintar = [this](QPainter &painter) { pintarRejilla(painter); };
    PanelCelda = panel;
    ScrollBox1->setWidget(contenido);

    LModeloCelda = componente<QLabel>(this, "LModeloCelda", QStringLiteral("Modelo de celda: 1"));
    LModeloCelda->setGeometry(8, 198, 140, 18);
    LTamRejilla = componente<QLabel>(this, "LTamRejilla", QStringLiteral("Tama\u00f1o de la rejilla"));
    LTamRejilla->setGeometry(150, 198, 115, 18);
    EdTamRejilla = componente<QSpinBox>(this, "EdTamRejilla");
    EdTamRejilla->setGeometry(268, 195, 48, 22);
    EdTamRejilla->setRange(2, 100);
    EdTamRejilla->setValue(5);
    CBAjustarRejilla = componente<QCheckBox>(this, "CBAjustarRejilla", QStringLiteral("Ajustar a la rejilla"));
    CBAjustarRejilla->setGeometry(324, 197, 140, 20);
    CBAjustarRejilla->setChecked(true);
    BFuente = componente<QPushButton>(this, "BFuente", QStringLiteral("&Fuente"));
    BFuente->setGeometry(466, 194, 70, 24);
    FontCombo = componente<QFontComboBox>(this, "FontCombo");
    FontCombo->setGeometry(540, 194, 130, 24);
    FontSizeCombo = componente<QComboBox>(this, "FontSizeCombo");
    FontSizeCombo->setGeometry(674, 194, 53, 24);
    PonerTamanosFuente(*FontSizeCombo);

    fcButtonGroup1 = componente<QGroupBox>(this, "fcButtonGroup1");
    fcButtonGroup1->setGeometry(4, 222, 330, 118);
    // An exclusive group would not let its last checked button be released, and FinAnadir has to
    // release them all. BotonAnadirClick keeps a single one down by hand.
    botonesAnadir = new QButtonGroup(this);
    botonesAnadir->setExclusive(false);
    const auto botonAnadir = [&](const char *nombre, const QString &texto, int tipo, int orden) {
        auto *boton = componente<QPushButton>(fcButtonGroup1, nombre, texto);
        boton->setCheckable(true);
        // Three buttons to a row: order 5 falls in column 2 of row 1, at x 218 and y 35.
        boton->setGeometry(6 + (orden % 3) * 106, 8 + (orden / 3) * 27, 104, 25);
        // The kind of element is the button's id, so a click hands BotonAnadirClick the kind
        // directly.
        botonesAnadir->addButton(boton, tipo);
        return boton;
    };
    BTitulo = botonAnadir("BTitulo", QStringLiteral("T\u00edtulo"), 3, 0);
    BPagina = botonAnadir("BPagina", QStringLiteral("P\u00e1gina"), 4, 1);
    BNumero = botonAnadir("BNumero", QStringLiteral("N\u00famero"), 5, 2);
    BAbrev = botonAnadir("BAbrev", QStringLiteral("Abreviatura"), 6, 3);
    BNombre = botonAnadir("BNombre", QStringLiteral("Nombre"), 7, 4);
    BTNCG = botonAnadir("BTNCG", QStringLiteral("Tur/Niv/Cur/Gru"), 8, 5);
    BDepartamento = botonAnadir("BDepartamento", QStringLiteral("Departamento"), 9, 6);
    BTutor = botonAnadir("BTutor", QStringLiteral("Tutor"), 10, 7);
    const char *nombresLogo[] = {"BLogo1", "BLogo2", "BLogo3", "BLogo4"};
    for (int i = 0; i < 4; ++i)
        BLogo[std::size_t(i)] = botonAnadir(nombresLogo[i], QStringLiteral("Logo%1").arg(i + 1), TipoLogo1 + i, 8 + i);
    connect(botonesAnadir, &QButtonGroup::idClicked, this, [this](int tipo) { BotonAnadirClick(tipo); });

    BBorrar = componente<QPushButton>(this, "BBorrar", QStringLiteral("&Borrar elemento"));
    BBorrar->setGeometry(340, 228, 150, 26);
    BDefecto = componente<QPushButton>(this, "BDefecto", QStringLiteral("&Volver a valores por defecto"));
    BDefecto->setGeometry(340, 260, 200, 26);
    BFuenteFila0 = componente<QPushButton>(this, "BFuenteFila0", QStringLiteral("Fuente de la fila 0"));
    BFuenteFila0->setGeometry(546, 228, 181, 30);
    BFuenteColum0 = componente<QPushButton>(this, "BFuenteColum0", QStringLiteral("Fuente de la columna 0"));
    BFuenteColum0->setGeometry(546, 262, 181, 30);
    BFuenteListados = componente<QPushButton>(this, "BFuenteListados", QStringLiteral("Fuente de los listados"));
    BFuenteListados->setGeometry(546, 296, 181, 30);

    GBPapel = componente<QGroupBox>(this, "GBPapel");
    GBPapel->setTitle(QStringLiteral("Papel"));
    GBPapel->setGeometry(4, 344, 480, 150);
    LTamPapel = componente<QLabel>(GBPapel, "LTamPapel", QStringLiteral("Tama\u00f1o del papel:"));
    LTamPapel->setGeometry(8, 22, 110, 20);
    CBTamPapel = componente<QComboBox>(GBPapel, "CBTamPapel");
    CBTamPapel->setGeometry(120, 20, 196, 24);
    LAncho = componente<QLabel>(GBPapel, "LAncho", QStringLiteral("Ancho:"));
    LAncho->setGeometry(8, 50, 44, 20);
    EditAncho = componente<QLineEdit>(GBPapel, "EditAncho");
    EditAncho->setGeometry(52, 48, 56, 22);
    LAlto = componente<QLabel>(GBPapel, "LAlto", QStringLiteral("Alto:"));
    LAlto->setGeometry(114, 50, 34, 20);
    EditAlto = componente<QLineEdit>(GBPapel, "EditAlto");
    EditAlto->setGeometry(148, 48, 56, 22);
    LColumnas = componente<QLabel>(GBPapel, "LColumnas", QStringLiteral("Columnas:"));
    LColumnas->setGeometry(212, 50, 64, 20);
    EditColumnas = componente<QLineEdit>(GBPapel, "EditColumnas", QStringLiteral("1"));
    EditColumnas->setGeometry(278, 48, 38, 22);
    GBMargenes = componente<QGroupBox>(GBPapel, "GBMargenes");
    GBMargenes->setTitle(QStringLiteral("M\u00e1rgenes"));
    GBMargenes->setGeometry(8, 74, 308, 70);
    // Makes one margin's label and edit and stores them in the two members passed by reference;
    // the edit sits 72 pixels right of its label and 2 above it.
    const auto margen = [&](const char *etiqueta, const QString &texto, const char *nombre, int x, int y,
                            QLabel *&label, QLineEdit *&edit) {
        label = componente<QLabel>(GBMargenes, etiqueta, texto);
        label->setGeometry(x, y, 70, 20);
        edit = componente<QLineEdit>(GBMargenes, nombre, QStringLiteral("10"));
        edit->setGeometry(x + 72, y - 2, 68, 22);
    };
    margen("LMargenSup", QStringLiteral("Superior:"), "EditMargenSup", 8, 20, LMargenSup, EditMargenSup);
    margen("LMargenInf", QStringLiteral("Inferior:"), "EditMargenInf", 158, 20, LMargenInf, EditMargenInf);
    margen("LMargenIzq", QStringLiteral("Izquierdo:"), "EditMargenIzq", 8, 44, LMargenIzq, EditMargenIzq);
    margen("LMargenDer", QStringLiteral("Derecho:"), "EditMargenDer", 158, 44, LMargenDer, EditMargenDer);

    RGOrienta = componente<QGroupBox>(GBPapel, "RGOrienta");
    RGOrienta->setTitle(QStringLiteral("Orientaci\u00f3n"));
    RGOrienta->setGeometry(324, 14, 148, 130);
    fcImageBtn1 = componente<QLabel>(RGOrienta, "fcImageBtn1");
    fcImageBtn2 = componente<QLabel>(RGOrienta, "fcImageBtn2");
    const auto pagina = [](int ancho, int alto) {
        QPixmap dibujo(44, 44);
        dibujo.fill(Qt::transparent);
        QPainter painter(&dibujo);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::black);
        // Centres the sheet in the 44 pixel square: the upright one, 30 by 40, starts at (7, 2).
        const QRect hoja((44 - ancho) / 2, (44 - alto) / 2, ancho, alto);
        painter.drawRect(hoja);
        painter.drawText(hoja, Qt::AlignCenter, QStringLiteral("A"));
        return dibujo;
    };
    fcImageBtn1->setPixmap(pagina(30, 40));
    fcImageBtn2->setPixmap(pagina(40, 30));
    for (int i = 0; i < 2; ++i) {
        auto *item = new QRadioButton(RGOrienta);
        item->setGeometry(12, 30 + i * 50, 20, 20);
        ItemsOrienta[std::size_t(i)] = item;
        // Uses clicked and not toggled, so only the user's choice recalculates the paper size;
        // setOrientacion, which checks a button from code, leaves the stored width and height
        // alone.
        connect(item, &QRadioButton::clicked, this, [this] { CBTamPapelChange(); });
    }
    fcImageBtn1->setGeometry(40, 18, 44, 44);
    fcImageBtn2->setGeometry(40, 68, 44, 44);

    const auto casilla = [&](const char *nombre, const QString &texto, int orden) {
        auto *caja = componente<QCheckBox>(this, nombre, texto);
        caja->setGeometry(494, 350 + orden * 20, 233, 20);
        return caja;
    };
    CBBorrador = casilla("CBBorrador", QStringLiteral("Borrador"), 0);
    CBColor = casilla("CBColor", QStringLiteral("Imprimir en color"), 1);
    CBLineas = casilla("CBLineas", QStringLiteral("Dibujar l\u00edneas"), 2);
    CBComentarios = casilla("CBComentarios", QStringLiteral("A\u00f1adir comentarios"), 3);
    CBListaProf = casilla("CBListaProf", QStringLiteral("A\u00f1adir lista de asignaturas"), 4);
    CBUnoSolo = casilla("CBUnoSolo", QStringLiteral("Un solo horario en cada hoja"), 5);
    CBAjustarCeldas = casilla("CBAjustarCeldas", QStringLiteral("Ajustar celdas en altura"), 6);

    CBHorActual = componente<QCheckBox>(this, "CBHorActual", QStringLiteral("Imprimir solo horario actual"));
    CBHorActual->setGeometry(8, 502, 220, 20);
    LDesde = componente<QLabel>(this, "LDesde", QStringLiteral("Desde horario n\u00ba"));
    LDesde->setGeometry(236, 502, 110, 20);
    EdDesde = componente<QLineEdit>(this, "EdDesde");
    EdDesde->setGeometry(348, 500, 50, 22);
    Lhasta = componente<QLabel>(this, "Lhasta", QStringLiteral("hasta horario n\u00ba"));
    Lhasta->setGeometry(408, 502, 110, 20);
    EdHasta = componente<QLineEdit>(this, "EdHasta");
    EdHasta->setGeometry(520, 500, 50, 22);
    LabAbrev = componente<QLabel>(this, "LabAbrev",
                                  QStringLiteral("Solo los siguientes horarios (abreviaturas separadas por comas)"));
    LabAbrev->setGeometry(8, 528, 430, 18);
    EdAbrevHorarios = componente<QLineEdit>(this, "EdAbrevHorarios");
    EdAbrevHorarios->setGeometry(8, 548, 430, 24);
    LDepart = componente<QLabel>(this, "LDepart", QStringLiteral("Departamento:"));
    LDepart->setGeometry(446, 528, 180, 18);
    EdDepart = componente<QComboBox>(this, "EdDepart");
    EdDepart->setGeometry(446, 548, 180, 24);
    EdDepart->setEditable(true);
    BOK = componente<QPushButton>(this, "BOK", QStringLiteral("OK"));
    BOK->setGeometry(640, 546, 87, 28);
    BOK->setDefault(true);

    SizeCtrl1 = new TSizeCtrl(this);
    SizeCtrl1->MouseDown = [this](QWidget *control, QPoint punto) { SizeCtrl1MouseDown(control, punto); };
    SizeCtrl1->TargetChange = [this] { SizeCtrl1TargetChange(); };
    SizeCtrl1->KeyDown = [this](int tecla) { SizeCtrl1KeyDown(tecla); };
    SizeCtrl1->EndSizeMove = [this](int estado) { SizeCtrl1EndSizeMove(estado); };

    // These connections come last so that the starting values given above call no handler: setting
    // the grid size earlier, for instance, would have run EdTamRejillaChange before SizeCtrl1 was
    // made.
    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    connect(BFuente, &QPushButton::clicked, this, [this] { BFuenteClick(); });
    connect(FontCombo, &QFontComboBox::currentFontChanged, this, [this] { FontComboChange(); });
    connect(FontSizeCombo, &QComboBox::currentTextChanged, this, [this] { FontSizeComboChange(); });
    connect(BFuenteFila0, &QPushButton::clicked, this, [this] { BFuenteFila0Click(); });
    connect(BFuenteColum0, &QPushButton::clicked, this, [this] { BFuenteColum0Click(); });
    connect(BFuenteListados, &QPushButton::clicked, this, [this] { BFuenteListadosClick(); });
    connect(BBorrar, &QPushButton::clicked, this, [this] { BBorrarClick(); });
    connect(BDefecto, &QPushButton::clicked, this, [this] { BDefectoClick(); });
    connect(CBTamPapel, &QComboBox::currentIndexChanged, this, [this] { CBTamPapelChange(); });
    connect(EdTamRejilla, &QSpinBox::valueChanged, this, [this] { EdTamRejillaChange(); });
    connect(CBAjustarRejilla, &QCheckBox::toggled, this, [this] { EdTamRejillaChange(); });
}

int TFormSelecImprimir::tipoElemento(int slot) const
{
    return tagDe(elemento(slot));
}

// Gives 0 for portrait, 1 for landscape and -1 when neither button is checked; DialogoAModelo
// stores that last case as portrait.
int TFormSelecImprimir::orientacion() const
{
    for (int i = 0; i < 2; ++i)
        if (ItemsOrienta[std::size_t(i)]->isChecked())
            return i;
    return -1;
}

void TFormSelecImprimir::setOrientacion(int orientacion)
{
    // Anything but landscape is read as portrait.
    ItemsOrienta[orientacion == 1 ? 1 : 0]->setChecked(true);
}

// Fills the dialog from the model. The header comes first, since the size control can only
// register labels that exist and are shown; then the controls that do not apply to this view are
// hidden, and the rest take the model's values.
void TFormSelecImprimir::FormCreate()
{
    m_tipoSel = -1;
    ConstruirCabecera(true);
    RegistrarElementos();
    SizeCtrl1->setEnabled(true);
    SizeCtrl1->setGridSize(rejillaActual());
    m_pendiente = -1;

    // Views 1 to 3 print one timetable per page and those from 4 on several, so the options about
    // a single timetable are hidden for the latter.
    const bool variosPorPagina = m_vista >= 4;
    LabAbrev->show();
    EdAbrevHorarios->show();
    for (QCheckBox *caja : {CBComentarios, CBListaProf, CBHorActual, CBUnoSolo})
        caja->setVisible(!variosPorPagina);
    // Views 1 and 4 are the teachers' ones, as terminoDeVista also has it, and only they offer the
    // departments.
    const bool profesores = m_vista == 1 || m_vista == 4;
    LDepart->setVisible(profesores);
    EdDepart->setVisible(profesores);
    EdDepart->clear();
    // The blank entry stays first and selected; it is the only one when the department table is
    // not open.
    EdDepart->addItem(QString());
    if (profesores && DataMod && DataMod->TablaDepart.isActive()) {
        dbase::Table &departamentos = DataMod->TablaDepart;
        for (departamentos.first(); !departamentos.eof(); departamentos.next())
            EdDepart->addItem(texto(departamentos.fieldByName("DEP").asBytes()).trimmed());
    }
    EdDepart->setCurrentIndex(0);
    CBAjustarCeldas->setVisible(!variosPorPagina && UsarBandas == 0);

    const ModeloCelda &m = *m_modelo;
    CBLineas->setChecked(m.DibujarLineas);
    CBBorrador->setChecked(m.Borrador);
    // The model's colour value holds more than this option, so only the ColorAlImprimir part
    // decides the check mark.
    CBColor->setChecked(m.Color & ColorAlImprimir);
    CBComentarios->setChecked(m.AnadirComentarios);
    CBListaProf->setChecked(m.AnadirLista);
    CBUnoSolo->setChecked(m.UnoPorHoja);
    CBAjustarCeldas->setChecked(m.AjustarAltura);

    // Held to the end of the method: filling the list changes its index, which would call
    // CBTamPapelChange and put the paper table's measures in the edits, while the model's own are
    // wanted.
    const QSignalBlocker sinPapel(CBTamPapel);
    CBTamPapel->clear();
    // The list ends at the first paper of width 0, or after 100. No row is skipped, so a position
    // in the combo box is also an index into TablaPapeles, and this is what the model stores.
    for (std::size_t i = 0; i < TablaPapeles.size() && i < 100 && TablaPapeles[i].Ancho != 0; ++i)
        CBTamPapel->addItem(texto(QByteArray(TablaPapeles[i].Nombre)));
    // An index outside the list selects nothing, and DialogoAModelo then leaves the stored one
    // untouched.
    CBTamPapel->setCurrentIndex(m.Papel >= 0 && m.Papel < CBTamPapel->count() ? m.Papel : -1);
    setOrientacion(m.Orientacion);
    EditAncho->setText(textoNumero(m.AnchoPapel));
    EditAlto->setText(textoNumero(m.AltoPapel));
    EditColumnas->setText(QString::number(m.Columnas));
    EditMargenSup->setText(textoNumero(m.MargenSuperior));
    EditMargenIzq->setText(textoNumero(m.MargenIzquierdo));
    EditMargenInf->setText(textoNumero(m.MargenInferior));
    EditMargenDer->setText(textoNumero(m.MargenDerecho));
}

namespace {

// The fonts of the model being edited.
FuentesModelo &fuentesDe(const ModeloCelda &m)
{
    // Finds the fonts by the model's position, so m must be the element of ModelosCelda itself and
    // never a copy. If a view had 5 models, a distance of 7 would mean view index 1, model 2.
    const std::ptrdiff_t indice = &m - &ModelosCelda[0][0];
    return FuentesModelos[indice / ModelosPorVista][indice % ModelosPorVista];
}

QString terminoDeVista(int vista)
{
    // The remainder puts the two groups of views together: 1 and 4 are teachers, 2 and 5 groups,
    // and those divisible by 3 rooms.
    switch (vista % 3) {
    case 1:
        return texto(fieldBytes(TerminoProfe));
    case 2:
        return texto(fieldBytes(TerminoGrupo));
    default:
        return texto(fieldBytes(TerminoAula));
    }
}

// What an element of kind tipo shows in the designer.
QString textoMuestra(int tipo, int vista)
{
    // Elements that make no sense for the view get an empty text below, so a model that holds one
    // still shows its box.
    const bool unoPorPagina = vista <= 3;
    switch (tipo) {
    case 1:
        return QStringLiteral("Zentowin");
    case 2:
        return texto(NombreCentro());
    case 3:
        return texto(fieldBytes(TerminoHorario)) + (unoPorPagina ? QStringLiteral(" - ") : QStringLiteral(" x "))
            + terminoDeVista(vista);
    case 4:
        return QStringLiteral("Pag: --");
    case 5:
        return unoPorPagina ? texto(TextoTraducido("SNum", "N\xBA")) + QStringLiteral(": --") : QString();
    case 6:
        return unoPorPagina ? texto(TextoTraducido("SAbrev", "Abrev")) : QString();
    case 7:
        return unoPorPagina ? texto(TextoTraducido("SNombre", "Nombre")) + QLatin1Char(' ') + terminoDeVista(vista)
                            : QString();
    case 8:
        return vista == 2 ? QStringLiteral("Tur/Niv/Cur/Gru") : QString();
    case 9: {
        if (vista != 1)
            return {};
        char buf[TamTextoIdioma] = "Departamento:";
        return texto(TextoIdiomaSeccion("SelecImprimir", "BDepartamento", "Departamento:", buf));
    }
    case 10:
        return vista == 2 ? texto(TextoTraducido("STutor", "Tutor:")) : QString();
    default:
        // The logos are numbered from 1: kind 12 shows number 2.
        return texto(TextoTraducido("SLogo", "Logo")) + QString::number(tipo - TipoLogo1 + 1);
    }
}

// What an element added by its button shows.
QString textoBoton(int tipo)
{
    static const char *const Textos[] = {"T\xEDtulo", "P\xE1gina", "N\xFAmero", "Abrev", "Nombre",
                                         "Tur/Niv/Cur/Gru", "Departamento", "Tutor"};
    if (esLogo(tipo))
        return QStringLiteral("Logo%1").arg(tipo - TipoLogo1 + 1);
    // The list starts at kind 3 because kinds 1 and 2 have no button: 3 reads index 0 and 10 reads
    // index 7. Logos must have been dealt with before this line.
    return texto(Textos[tipo - 3]);
}

void ponerGris(QLabel *elemento)
{
    elemento->setAutoFillBackground(true);
    QPalette paleta = elemento->palette();
    paleta.setColor(QPalette::Window, QColor(128, 128, 128));
    elemento->setPalette(paleta);
}

} // namespace

void TFormSelecImprimir::ponerFuenteElemento(int slot, const FuenteGuardada &fuente)
{
    elemento(slot)->setFont(QFontDe(fuente));
}

// Brings the panel, its labels and the font buttons to what the model says. With crear it makes
// new labels, as on opening; without it the existing ones are reused, as when the defaults are
// restored, so their old state has to be cleared first.
void TFormSelecImprimir::ConstruirCabecera(bool crear)
{
    const ModeloCelda &m = *m_modelo;
    FuentesModelo &fuentes = fuentesDe(m);
    PanelCelda->move(2, 2);
    // Sizes below 10 count as not set and become 650 by 100.
    PanelCelda->resize(m.AnchoCabecera < 10 ? 650 : m.AnchoCabecera, m.AltoCabecera < 10 ? 100 : m.AltoCabecera);
    // The panel stands at (2, 2), so 4 more pixels each way leave the same border of 2 on every
    // side.
    PanelCelda->parentWidget()->resize(PanelCelda->width() + 4, PanelCelda->height() + 4);
    BFuenteFila0->setFont(QFontDe(fuentes[FuenteFila0]));
    BFuenteColum0->setFont(QFontDe(fuentes[FuenteColumna0]));
    BFuenteListados->setFont(QFontDe(fuentes[FuenteListados]));

    for (int slot = 0; slot < NumElementosPagina; ++slot) {
        QLabel *&e = m_elementos[std::size_t(slot)];
        if (crear || !e)
            e = new QLabel(PanelCelda);
        // Puts the label back to an empty slot before reading the model, because a reused one may
        // still carry the kind, the grey of a logo or the font of its former element.
        e->setProperty(PropiedadTag, TipoLibre);
        e->hide();
        e->setAutoFillBackground(false);
        e->setPalette(PanelCelda->palette());
        e->setFont(QFontDe(fuentes[FuenteOtrosTextos]));
        e->setFrameStyle(QFrame::Box | QFrame::Plain);
        e->setToolTip(QStringLiteral("hintttee"));
        const int tipo = tipoDeCodigo(m.ElementoPagina[slot]);
        e->setProperty(PropiedadTag, tipo);
        if (tipo == TipoLibre) {
            e->setGeometry(0, 0, 0, 0); // sized to its text once added
            continue;
        }
        e->setText(textoMuestra(tipo, m_vista));
        if (esLogo(tipo))
            ponerGris(e);
        ponerFuenteElemento(slot, fuentes[std::size_t(FuentePagina + slot)]);
        const Rectangulo &r = m.RectPagina[slot];
        // The stored right and bottom are the edges just past the element: left 10 and right 75
        // make it 65 wide. DialogoAModelo saves them the same way.
        e->setGeometry(r.Izquierda, r.Arriba, r.Derecha - r.Izquierda, r.Abajo - r.Arriba);
        e->show();
    }
    PanelCelda->update();

    const bool variosPorPagina = m_vista >= 4;
    for (QAbstractButton *boton : botonesAnadir->buttons()) {
        const int tipo = botonesAnadir->id(boton);
        // With several timetables per page only the title, the page number and the logos can be
        // added, as the rest describe one timetable.
        bool activo = !variosPorPagina || tipo == 3 || tipo == 4 || esLogo(tipo);
        // Together with the line above, kind 8 is left enabled in view 2 alone, and kind 9, tested
        // next, in view 1 alone.
        if (tipo == 8 && (m_vista == 1 || m_vista == 3))
            activo = false;
        if (tipo == 9 && (m_vista == 2 || m_vista == 3))
            activo = false;
        boton->setEnabled(activo);
    }
    BFuenteListados->setEnabled(!variosPorPagina);
}

// Registers the panel and the visible labels only. A label added later is registered when it is
// dropped on the panel, and a deleted one is taken off by BBorrarClick.
void TFormSelecImprimir::RegistrarElementos()
{
    SizeCtrl1->RegisterControl(PanelCelda);
    for (QLabel *e : m_elementos)
        if (!e->isHidden())
            SizeCtrl1->RegisterControl(e);
}

// Leaves the adding state, whether the element was placed or no slot was free. The selected kind
// is cleared as well, so the font and delete commands do nothing until an element is pressed.
void TFormSelecImprimir::FinAnadir()
{
    m_pendiente = -1;
    m_tipoSel = TipoLibre;
    unsetCursor();
    for (QAbstractButton *boton : botonesAnadir->buttons())
        boton->setChecked(false);
}

// Prepares a new element without showing it; the next press on the panel places it. The first
// hidden label is taken, and as it stays hidden until placed, choosing another button first reuses
// the same slot with the new kind.
void TFormSelecImprimir::BotonAnadirClick(int tipo)
{
    const auto libre = std::ranges::find_if(m_elementos, [](const QLabel *e) { return e->isHidden(); });
    // With every slot in use there is nothing to prepare, and the button just pressed is released
    // again.
    if (libre == m_elementos.end()) {
        FinAnadir();
        return;
    }
    const int slot = int(libre - m_elementos.begin());
    QLabel *e = *libre;
    e->setProperty(PropiedadTag, tipo);
    e->setText(textoBoton(tipo));
    e->setToolTip(QStringLiteral("hintttee"));
    if (esLogo(tipo)) {
        ponerGris(e);
        e->resize(65, 75);
    } else if (e->size().isEmpty()) {
        e->adjustSize();
    }
    m_pendiente = slot;
    setCursor(Qt::DragMoveCursor);
    for (QAbstractButton *boton : botonesAnadir->buttons())
        boton->setChecked(botonesAnadir->id(boton) == tipo);
}

// Hidden labels are skipped because they can still carry the kind of a deleted or not yet placed
// element. If two visible ones share the kind, the lower slot is returned; -1 means none.
int TFormSelecImprimir::primerSlotDeTipo(int tipo) const
{
    for (int slot = 0; slot < NumElementosPagina; ++slot)
        if (!elemento(slot)->isHidden() && tipoElemento(slot) == tipo)
            return slot;
    return -1;
}

void TFormSelecImprimir::mostrarFuente(int slot)
{
    MostrarFuente(*FontCombo, *FontSizeCombo, elemento(slot)->font());
}

// A press either drops the element waiting to be added or selects what lies under it, and then
// shows that element's font in the combo boxes.
void TFormSelecImprimir::SizeCtrl1MouseDown(QWidget *control, QPoint punto)
{
    // The panel keeps its own kind, so a press on its background never
    // selects an element.
    m_tipoSel = tagDe(control);
    if (m_pendiente >= 0) {
        QLabel *e = elemento(m_pendiente);
        // The point comes relative to the control pressed, so a press on another element is
        // translated to the panel, the parent of all the labels.
        e->move(control == PanelCelda ? punto : control->mapTo(PanelCelda, punto));
        e->show();
        m_tipoSel = tipoElemento(m_pendiente);
        SizeCtrl1->RegisterControl(e);
        FinAnadir();
        PanelCelda->setFocus();
    }
    if (m_tipoSel >= 0 && m_tipoSel <= 21) {
        const int slot = primerSlotDeTipo(m_tipoSel);
        if (slot >= 0)
            mostrarFuente(slot);
    }
}

void TFormSelecImprimir::SizeCtrl1TargetChange()
{
    // Turns the kind noted by the mouse press into the slot that the font and delete commands use.
    // When no visible element has that kind, the earlier slot is kept.
    const int slot = primerSlotDeTipo(m_tipoSel);
    if (slot >= 0)
        m_slotSel = slot;
}

void TFormSelecImprimir::SizeCtrl1KeyDown(int tecla)
{
    // Kept for the end of the movement, when AjustarElemento takes it into account.
    m_ultimaTecla = tecla;
}

void TFormSelecImprimir::SizeCtrl1EndSizeMove(int estado)
{
    const ModeloCelda &m = *m_modelo;
    // The program mark and the centre's name cannot be moved or resized: after any attempt they
    // take back the place and font stored in the model.
    if (m_tipoSel == TipoMarca || m_tipoSel == TipoCentro) {
        QLabel *e = elemento(m_slotSel);
        ponerFuenteElemento(m_slotSel, fuentesDe(m)[std::size_t(FuentePagina + m_slotSel)]);
        const Rectangulo &r = m.RectPagina[m_slotSel];
        e->setGeometry(r.Izquierda, r.Arriba, r.Derecha - r.Izquierda, r.Abajo - r.Arriba);
        e->setVisible(tipoElemento(m_slotSel) != TipoLibre);
        return;
    }
    const int rejilla = SizeCtrl1->gridSize();
    // A grid of 1 means that snapping is off, and the element stays where it was left.
    if (rejilla <= 1)
        return;
    if (m_tipoSel == MarcaPanel) {
        // The panel may be moved right or down, but is brought back to 0 when dragged past the top
        // or left edge.
        PanelCelda->move(std::max(0, PanelCelda->x()), std::max(0, PanelCelda->y()));
    } else if (m_tipoSel >= 0 && m_tipoSel <= 21) {
        QLabel *e = elemento(m_slotSel);
        // Fits the new rectangle to the grid, given the panel's size, the last key pressed and the
        // way the movement ended.
        e->setGeometry(AjustarElemento(e->geometry(), PanelCelda->size(), rejilla, m_ultimaTecla, estado));
    } else {
        return;
    }
    repintarElementos();
}

void TFormSelecImprimir::repintarElementos()
{
    RepintarElementos(*PanelCelda, m_elementos);
}

void TFormSelecImprimir::BFuenteClick()
{
    // With the panel, an empty slot or nothing selected, m_slotSel may point to an earlier
    // element, so the kind is tested before the slot is used. The other font handlers and the
    // deletion do the same.
    if (!esElemento(m_tipoSel))
        return;
    QLabel *e = elemento(m_slotSel);
    e->setFont(DialogoFuente(e->font()));
    mostrarFuente(m_slotSel);
    // Stores the whole dialog and not just this font. The model is changed from here on, even if
    // the dialog is later closed without OK.
    DialogoAModelo();
}

void TFormSelecImprimir::FontComboChange()
{
    if (!esElemento(m_tipoSel))
        return;
    PonerNombreFuente(*elemento(m_slotSel), *FontCombo);
    DialogoAModelo();
}

void TFormSelecImprimir::FontSizeComboChange()
{
    if (!esElemento(m_tipoSel))
        return;
    PonerTamanoFuente(*elemento(m_slotSel), FontSizeCombo->currentText());
    DialogoAModelo();
}

// Each of these buttons shows its setting in its own font, and that font is where DialogoAModelo
// reads it from.
void TFormSelecImprimir::fuenteBoton(QPushButton *boton)
{
    boton->setFont(DialogoFuente(boton->font()));
    DialogoAModelo();
}

void TFormSelecImprimir::BFuenteFila0Click()
{
    fuenteBoton(BFuenteFila0);
}

void TFormSelecImprimir::BFuenteColum0Click()
{
    fuenteBoton(BFuenteColum0);
}

void TFormSelecImprimir::BFuenteListadosClick()
{
    fuenteBoton(BFuenteListados);
}

// The label is hidden and not destroyed, which makes its slot free for BotonAnadirClick. The model
// is changed at once.
void TFormSelecImprimir::BBorrarClick()
{
    if (!esElemento(m_tipoSel))
        return;
    QLabel *e = elemento(m_slotSel);
    SizeCtrl1->UnRegisterControl(e);
    e->hide();
    char(&codigo)[5] = m_modelo->ElementoPagina[m_slotSel];
    // Clears all five bytes first, so nothing of the old code is left after the dot that marks an
    // empty slot.
    std::memset(codigo, 0, sizeof codigo);
    setField(codigo, ".");
}

void TFormSelecImprimir::BDefectoClick()
{
    // The distance from the first model, taken modulo the models per view, is the model's number
    // inside its view.
    const std::ptrdiff_t indice = m_modelo - &ModelosCelda[0][0];
    IniciarModeloCelda(m_vista, int(indice % ModelosPorVista), PartePagina);
    // Everything is unregistered before the rebuild because the default header may show other
    // slots than the present one; registering afterwards picks up those now visible.
    SizeCtrl1->UnRegisterAll();
    ConstruirCabecera(false);
    RegistrarElementos();
}

// Runs for a change of paper and of orientation alike. When the paper has no measures to offer,
// the width and height typed by the user stay.
void TFormSelecImprimir::CBTamPapelChange()
{
    const std::optional<MedidaPapel> medida = MedidaDePapel(CBTamPapel->currentIndex(), orientacion());
    if (!medida)
        return;
    EditAncho->setText(textoNumero(medida->Ancho));
    EditAlto->setText(textoNumero(medida->Alto));
}

void TFormSelecImprimir::EdTamRejillaChange()
{
    SizeCtrl1->setGridSize(rejillaActual());
    PanelCelda->update();
}

// Without snapping the grid is 1, which pintarRejilla and SizeCtrl1EndSizeMove both take as no
// grid.
int TFormSelecImprimir::rejillaActual() const
{
    return CBAjustarRejilla->isChecked() ? EdTamRejilla->value() : 1;
}

void TFormSelecImprimir::pintarRejilla(QPainter &painter)
{
    const int rejilla = rejillaActual();
    // Sets the step again on painting, so the dots drawn and the step used for moving agree.
    SizeCtrl1->setGridSize(rejilla);
    if (rejilla > 1)
        PintarPuntosRejilla(painter, *PanelCelda, rejilla);
}

void TFormSelecImprimir::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Tab || (event->modifiers() & Qt::AltModifier))
        repintarElementos();
    QDialog::keyPressEvent(event);
}

namespace {

struct CampoNumero
{
    const QLineEdit *edit;
    const QLabel *etiqueta;
};

} // namespace

// Reads and checks the page fields without touching the model. If one is wrong it gives no page
// and, when campoMalo is not null, puts there the label of the first field that failed;
// DialogoAModelo passes null because it needs no message.
std::optional<TFormSelecImprimir::Pagina> TFormSelecImprimir::leerPagina(QString *campoMalo) const
{
    const auto malo = [&](const QLabel *etiqueta) {
        if (campoMalo)
            *campoMalo = sinDosPuntos(etiqueta->text());
        return std::nullopt;
    };
    // This order is the one in which the values are unpacked further down, so the two lists must
    // change together.
    const CampoNumero campos[] = {{EditAncho, LAncho},         {EditAlto, LAlto},
                                  {EditColumnas, LColumnas},   {EditMargenSup, LMargenSup},
                                  {EditMargenIzq, LMargenIzq}, {EditMargenInf, LMargenInf},
                                  {EditMargenDer, LMargenDer}};
    double valores[std::size(campos)];
    for (std::size_t i = 0; i < std::size(campos); ++i) {
        const std::optional<double> valor = leerNumero(campos[i].edit);
        if (!valor)
            return malo(campos[i].etiqueta);
        valores[i] = *valor;
    }
    const auto [ancho, alto, columnas, superior, izquierdo, inferior, derecho] = std::to_array(valores);
    // Columns must be a whole number from 1 up, so 1.5 is refused; the upper limit keeps the
    // conversion to 32 bits in range.
    if (columnas < 1 || columnas != std::floor(columnas) || columnas > std::numeric_limits<std::int32_t>::max())
        return malo(LColumnas);
    // Something must remain between the margins: with 10 on each side a width of 210 leaves 190,
    // while 20 leaves nothing and is refused. The height is checked likewise.
    if (ancho <= izquierdo + derecho)
        return malo(LAncho);
    if (alto <= superior + inferior)
        return malo(LAlto);
    return Pagina{float(ancho),    float(alto),      std::int32_t(columnas), float(superior),
                  float(izquierdo), float(inferior), float(derecho)};
}

// Copies the whole dialog into the model, which is the program's own and not a copy. It is called
// after font changes as well as by OK, so it has to cope with fields that are still half typed.
void TFormSelecImprimir::DialogoAModelo()
{
    ModeloCelda &m = *m_modelo;
    m.DibujarLineas = CBLineas->isChecked();
    m.Borrador = CBBorrador->isChecked();
    // Draft is stored just before because it takes part in the new colour value, as do the parts
    // of the old one that the check box does not show.
    m.Color = ColorTrasImpresion(m.Color, CBColor->isChecked(), m.Borrador == 1);
    m.AnadirComentarios = CBComentarios->isChecked();
    m.AnadirLista = CBListaProf->isChecked();
    m.UnoPorHoja = CBUnoSolo->isChecked();
    m.AjustarAltura = CBAjustarCeldas->isChecked();
    // A damaged paper index selects no row and stays as it was.
    if (CBTamPapel->currentIndex() >= 0)
        m.Papel = CBTamPapel->currentIndex();
    m.Orientacion = std::max(0, orientacion());
    // Paper fields that give no page stay as they were; OK names them.
    if (const std::optional<Pagina> pagina = leerPagina(nullptr)) {
        m.AnchoPapel = pagina->ancho;
        m.AltoPapel = pagina->alto;
        m.Columnas = pagina->columnas;
        m.MargenSuperior = pagina->superior;
        m.MargenIzquierdo = pagina->izquierdo;
        m.MargenInferior = pagina->inferior;
        m.MargenDerecho = pagina->derecho;
    }
    FuentesModelo &fuentes = fuentesDe(m);
    const auto guardar = [&](int slot, const QFont &fuente) {
        // A QFont has no colour, so the colour already stored in that font slot is carried over.
        fuentes[std::size_t(slot)] = FuenteGuardadaDe(fuente, fuentes[std::size_t(slot)].Color);
    };
    guardar(FuenteFila0, BFuenteFila0->font());
    guardar(FuenteColumna0, BFuenteColum0->font());
    guardar(FuenteListados, BFuenteListados->font());
    m.AltoCabecera = PanelCelda->height();
    m.AnchoCabecera = PanelCelda->width();
    for (int slot = 0; slot < NumElementosPagina; ++slot) {
        const QLabel *e = elemento(slot);
        char(&codigo)[5] = m.ElementoPagina[slot];
        // A hidden label is an empty slot: it gets the same dot as a deletion, and its font
        // returns to the general one so that no old choice stays behind. Its rectangle is left as
        // it was.
        if (e->isHidden()) {
            std::memset(codigo, 0, sizeof codigo);
            setField(codigo, ".");
            fuentes[std::size_t(FuentePagina + slot)] = fuentes[FuenteOtrosTextos];
            continue;
        }
        const int tipo = tipoElemento(slot);
        // A kind outside the known ones would index past the list of codes, so the stored code is
        // then kept.
        if (esElemento(tipo))
            setField(codigo, CodigosElemento[tipo - 1]);
        const QRect r = e->geometry();
        // Adds the width by hand because QRect::right() is one less: left 10 and width 65 give 74
        // there, but 75 is what ConstruirCabecera needs to restore the same 65.
        m.RectPagina[slot] = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        guardar(FuentePagina + slot, e->font());
    }
}

// Checks the page fields before storing anything. A wrong one is named in a message and the dialog
// stays open for another try; otherwise the model is written and the dialog accepted.
void TFormSelecImprimir::BOKClick()
{
    QString campo;
    if (!leerPagina(&campo)) {
        QByteArray mensaje = TextoTraducido("SValorNoValido", "El valor de \"%s\" no es v\xE1lido.");
        // The message is in code page 1252, so the label's text is converted to it before it takes
        // the place of the mark.
        mensaje.replace("%s", toCp1252(campo));
        Mensaje(mensaje, TituloAtencion, MB_OK | MB_ICONWARNING);
        return;
    }
    DialogoAModelo();
    accept();
}
