/*
 * Builds condition texts for preferences from a dialog: a kind, a range of hours and the days it
 * applies to. The rules are plain functions over a ValoresAsistente, apart from the widgets. A
 * click on a day box or on the add button copies the widgets into such a value with valores(),
 * lets a rule change it and writes the result back. The constructor has to create the widgets
 * before anything calls dias(), tipos() or mostrar(), since these use the stored pointers.
 */
#include "shell/FormPrefAsist.h"

#include "core/Patrones.h"

#include "platform/Cp1252.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <string_view>

namespace {

constexpr int TemaAyudaPrefAsist = 6054;
// The day letters of condition texts, Monday first.
constexpr std::string_view LetrasDias = "LMXJVSD";

// Creates a child widget whose object name matches its member. The parent owns it, so nothing here
// deletes it. The text is set only for classes that have setText; a QGroupBox has none, which is
// why its callers set the title themselves.
template <class W>
W *componente(QWidget *padre, const char *nombre, const QString &texto = {})
{
    auto *w = new W(padre);
    w->setObjectName(QLatin1String(nombre));
    if constexpr (requires { w->setText(texto); })
        w->setText(texto);
    return w;
}

} // namespace

// The range starts as the whole day, from 0 to the NumHoras in force at the call. The values are
// text because they go straight into line edits.
ValoresAsistente ValoresIniciales()
{
    ValoresAsistente v;
    v.Desde = QStringLiteral("0");
    v.Hasta = QString::number(NumHoras);
    v.NumDias = QStringLiteral("6");
    return v;
}

// Keeps the three ways of choosing days exclusive: all days, a number of days, or single days.
// Checking this one clears the other two; unchecking it leaves them as they are, so no way at all
// may remain chosen.
void MarcarTodosDias(ValoresAsistente &v, bool marcado)
{
    v.TodosDias = marcado;
    if (!marcado)
        return;
    v.Dias.fill(false);
    v.NumeroDias = false;
}

void MarcarNumeroDias(ValoresAsistente &v, bool marcado)
{
    v.NumeroDias = marcado;
    if (!marcado)
        return;
    v.TodosDias = false;
    v.Dias.fill(false);
}

// Several single days may be marked together, so the other days stay untouched and only the two
// general choices are cleared. The index counts from Monday = 0, and one outside 0 to MaxDias - 1
// is ignored.
void MarcarDia(ValoresAsistente &v, int dia, bool marcado)
{
    if (dia < 0 || dia >= MaxDias)
        return;
    v.Dias[std::size_t(dia)] = marcado;
    if (!marcado)
        return;
    v.TodosDias = false;
    v.NumeroDias = false;
}

// Appends the chosen condition to the sample. With kind x and hours 0 to 4, all days gives
// "x(0,4)", a number of days of 3 gives "3x(0,4)", and Monday with Wednesday gives
// "Lx(0,4),Xx(0,4)", before the conversion below. The hours and the number go in as typed, with no
// check here.
void AnadirCondicion(ValoresAsistente &v)
{
    // A kind of 0 means none is chosen; it must give an empty string, not a null character inside
    // the text.
    const QString tipo = v.Tipo ? QString(QLatin1Char(v.Tipo)) : QString();
    const QString rango = tipo + u'(' + v.Desde + u',' + v.Hasta + u')';
    const auto anadir = [&v](const QString &item) {
        // The comma is added only after a closed condition, so an empty sample does not start with
        // one.
        if (v.Muestra.endsWith(u')'))
            v.Muestra += u',';
        v.Muestra += item;
    };
    if (v.TodosDias) {
        anadir(rango);
    } else if (v.NumeroDias) {
        anadir(v.NumDias + rango);
    } else {
        // With no day marked nothing is appended, yet the sample still goes through the conversion
        // below.
        for (std::size_t d = 0; d < v.Dias.size(); ++d) {
            if (v.Dias[d])
                anadir(QString(QLatin1Char(LetrasDias[d])) + rango);
        }
    }

    // The whole sample is converted and read back, not just the new condition, so earlier
    // conditions and text typed by hand are rewritten as PrefATexto words them.
    QByteArray texto = toCp1252(v.Muestra);
    char pref[TamPref];
    TextoAPref(pref, texto.data());
    char normal[TamTextoPref];
    PrefATexto(pref, normal);
    // The sample is one line; a comma parts the conditions as a line break does.
    v.Muestra = fromCp1252(QByteArrayView(normal)).replace(QLatin1String("\r\n"), QLatin1String(","));
}

TFormPrefAsist::TFormPrefAsist(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormPrefAsist"));
    setWindowTitle(QStringLiteral("Asistente de preferencias"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setProperty("TemaAyuda", TemaAyudaPrefAsist);

    RGTipo = componente<QGroupBox>(this, "RGTipo");
    RGTipo->setTitle(QStringLiteral("Tipo"));
    RBProhibAbs = componente<QRadioButton>(RGTipo, "RBProhibAbs", QStringLiteral("Prohibici\u00F3n absoluta (z)"));
    RBProhib = componente<QRadioButton>(RGTipo, "RBProhib", QStringLiteral("Prohibici\u00F3n (x)"));
    RBNoUsarSiPosible = componente<QRadioButton>(RGTipo, "RBNoUsarSiPosible", QStringLiteral("No usar si es posible"));
    RBPrincipioInterv =
        componente<QRadioButton>(RGTipo, "RBPrincipioInterv", QStringLiteral("Poner al principio del intervalo"));
    RBFinInterv = componente<QRadioButton>(RGTipo, "RBFinInterv", QStringLiteral("Poner al final del intervalo"));
    RBPonObli = componente<QRadioButton>(RGTipo, "RBPonObli", QStringLiteral("Poner sesi\u00F3n obligatoriamente"));
    auto *columnaTipos = new QVBoxLayout(RGTipo);
    // Taking the buttons from tipos() keeps their order on screen the same as in that table.
    for (auto [boton, tipo] : tipos())
        columnaTipos->addWidget(boton);

    GBHoras = componente<QGroupBox>(this, "GBHoras");
    GBHoras->setTitle(QStringLiteral("Horas"));
    LDesde = componente<QLabel>(GBHoras, "LDesde", QStringLiteral("Desde:"));
    EdDesde = componente<QLineEdit>(GBHoras, "EdDesde");
    LHasta = componente<QLabel>(GBHoras, "LHasta", QStringLiteral("Hasta:"));
    EdHasta = componente<QLineEdit>(GBHoras, "EdHasta");
    auto *horas = new QGridLayout(GBHoras);
    horas->addWidget(LDesde, 0, 0);
    horas->addWidget(EdDesde, 0, 1);
    horas->addWidget(LHasta, 1, 0);
    horas->addWidget(EdHasta, 1, 1);
    for (QLineEdit *e : {EdDesde, EdHasta})
        e->setMaximumWidth(60);

    GBDias = componente<QGroupBox>(this, "GBDias");
    GBDias->setTitle(QStringLiteral("D\u00EDas"));
    CBTodosDias = componente<QCheckBox>(GBDias, "CBTodosDias", QStringLiteral("Todos los d\u00EDas"));
    CBLunes = componente<QCheckBox>(GBDias, "CBLunes", QStringLiteral("Lunes"));
    CBMartes = componente<QCheckBox>(GBDias, "CBMartes", QStringLiteral("Martes"));
    CBMierc = componente<QCheckBox>(GBDias, "CBMierc", QStringLiteral("Mi\u00E9rcoles"));
    CBJueves = componente<QCheckBox>(GBDias, "CBJueves", QStringLiteral("Jueves"));
    CBViernes = componente<QCheckBox>(GBDias, "CBViernes", QStringLiteral("Viernes"));
    CBSabado = componente<QCheckBox>(GBDias, "CBSabado", QStringLiteral("S\u00E1bado"));
    CBDomingo = componente<QCheckBox>(GBDias, "CBDomingo", QStringLiteral("Domingo"));
    CBNumDias = componente<QCheckBox>(GBDias, "CBNumDias", QStringLiteral("N\u00FAmero de d\u00EDas"));
    EdNumDias = componente<QLineEdit>(GBDias, "EdNumDias");
    EdNumDias->setMaximumWidth(40);
    auto *columnaDias = new QGridLayout(GBDias);
    columnaDias->addWidget(CBTodosDias, 0, 0, 1, 2);
    int fila = 1;
    for (QCheckBox *dia : dias())
        columnaDias->addWidget(dia, fila++, 0, 1, 2);
    columnaDias->addWidget(CBNumDias, fila, 0);
    columnaDias->addWidget(EdNumDias, fila, 1);

    EdMuestra = componente<QLineEdit>(this, "EdMuestra");
    QFont grande = EdMuestra->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    EdMuestra->setFont(grande);
    BAnadir = componente<QPushButton>(this, "BAnadir", QStringLiteral("A\u00F1adir"));
    BBorrar = componente<QPushButton>(this, "BBorrar", QStringLiteral("Borrar"));
    BOK = componente<QPushButton>(this, "BOK", QStringLiteral("OK"));
    BCancelar = componente<QPushButton>(this, "BCancelar", QStringLiteral("Cancelar"));
    // Enter in a text field therefore accepts the dialog; it does not add the condition being
    // prepared.
    BOK->setDefault(true);

    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(RGTipo);
    izquierda->addWidget(GBHoras);
    izquierda->addStretch();
    auto *arriba = new QHBoxLayout;
    arriba->addLayout(izquierda);
    arriba->addWidget(GBDias);
    auto *muestra = new QHBoxLayout;
    muestra->addWidget(EdMuestra, 1);
    muestra->addWidget(BAnadir);
    muestra->addWidget(BBorrar);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    auto *pagina = new QVBoxLayout(this);
    // The window keeps to the size its contents ask for, so hidden day boxes leave no gap.
    pagina->setSizeConstraint(QLayout::SetFixedSize);
    pagina->addLayout(arriba);
    pagina->addLayout(muestra);
    pagina->addLayout(botones);

    // The boxes are connected through clicked, not toggled: mostrar() calls setChecked, which
    // emits only toggled, so refreshing the boxes does not run these handlers again.
    connect(CBTodosDias, &QCheckBox::clicked, this, &TFormPrefAsist::CBTodosDiasClick);
    connect(CBNumDias, &QCheckBox::clicked, this, &TFormPrefAsist::CBNumDiasClick);
    for (int d = 0; d < MaxDias; ++d)
        connect(dias()[std::size_t(d)], &QCheckBox::clicked, this, [this, d](bool marcado) { CBLunesClick(d, marcado); });
    connect(BAnadir, &QPushButton::clicked, this, &TFormPrefAsist::BAnadirClick);
    connect(BBorrar, &QPushButton::clicked, this, &TFormPrefAsist::BBorrarClick);
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because it fills and hides widgets created above.
    FormCreate();
}

// Monday first, the same order as LetrasDias and the Dias array, so one index serves all three: 2
// is CBMierc and the letter X.
std::array<QCheckBox *, MaxDias> TFormPrefAsist::dias() const
{
    return {CBLunes, CBMartes, CBMierc, CBJueves, CBViernes, CBSabado, CBDomingo};
}

// Pairs each button with the letter written before the range; valores() and mostrar() both use it,
// so a new kind needs an entry here to be read and shown.
std::array<std::pair<QRadioButton *, char>, 6> TFormPrefAsist::tipos() const
{
    return {{{RBProhibAbs, 'z'},
             {RBProhib, 'x'},
             {RBNoUsarSiPosible, 'p'},
             {RBPrincipioInterv, 'a'},
             {RBFinInterv, 'd'},
             {RBPonObli, 'o'}}};
}

void TFormPrefAsist::FormCreate()
{
    mostrar(ValoresIniciales());
    // Days beyond the working week are hidden but still exist, so loops up to MaxDias stay valid.
    for (int d = 0; d < MaxDias; ++d)
        dias()[std::size_t(d)]->setVisible(d < NumDias);
}

// Centres the window on the free area of its screen at each show. For an area of 1920 by 1040 at
// the origin and a window of 400 by 300, the corner goes to (959 - 199, 519 - 149) = (760, 370).
void TFormPrefAsist::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
}

// Takes a copy of what the widgets show. In a click handler the clicked box has already changed,
// so the copy includes its new state.
ValoresAsistente TFormPrefAsist::valores() const
{
    ValoresAsistente v;
    v.Tipo = 0;
    for (auto [boton, tipo] : tipos()) {
        if (boton->isChecked())
            v.Tipo = tipo;
    }
    v.Desde = EdDesde->text();
    v.Hasta = EdHasta->text();
    v.TodosDias = CBTodosDias->isChecked();
    for (int d = 0; d < MaxDias; ++d)
        v.Dias[std::size_t(d)] = dias()[std::size_t(d)]->isChecked();
    v.NumeroDias = CBNumDias->isChecked();
    v.NumDias = EdNumDias->text();
    v.Muestra = EdMuestra->text();
    return v;
}

// Writes every value back to the widgets. A kind that matches no button leaves the current choice
// alone, so 0 does not clear it.
void TFormPrefAsist::mostrar(const ValoresAsistente &v)
{
    // Checking one kind unchecks the others.
    for (auto [boton, tipo] : tipos()) {
        if (tipo == v.Tipo)
            boton->setChecked(true);
    }
    EdDesde->setText(v.Desde);
    EdHasta->setText(v.Hasta);
    CBTodosDias->setChecked(v.TodosDias);
    for (int d = 0; d < MaxDias; ++d)
        dias()[std::size_t(d)]->setChecked(v.Dias[std::size_t(d)]);
    CBNumDias->setChecked(v.NumeroDias);
    EdNumDias->setText(v.NumDias);
    // The number can be edited only while the choice that uses it is checked.
    EdNumDias->setEnabled(v.NumeroDias);
    EdMuestra->setText(v.Muestra);
}

void TFormPrefAsist::CBTodosDiasClick(bool marcado)
{
    ValoresAsistente v = valores();
    MarcarTodosDias(v, marcado);
    mostrar(v);
}

void TFormPrefAsist::CBNumDiasClick(bool marcado)
{
    ValoresAsistente v = valores();
    MarcarNumeroDias(v, marcado);
    mostrar(v);
}

void TFormPrefAsist::CBLunesClick(int dia, bool marcado)
{
    ValoresAsistente v = valores();
    MarcarDia(v, dia, marcado);
    mostrar(v);
}

void TFormPrefAsist::BAnadirClick()
{
    ValoresAsistente v = valores();
    AnadirCondicion(v);
    // AnadirCondicion changes only the sample, so the other widgets need no refresh and the same
    // choices can serve for the next condition.
    EdMuestra->setText(v.Muestra);
}

// Empties only the sample; kind, hours and days stay chosen.
void TFormPrefAsist::BBorrarClick()
{
    EdMuestra->clear();
}
