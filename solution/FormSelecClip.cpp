/*
 * Asks which timetables to copy and with which headers, and returns the answer as an OpcionesClip.
 * The constructor builds the controls and ends with FormCreate, which adapts the caption and the
 * department box to the tab given. CBMarcasClick keeps the check boxes consistent while the dialog
 * is open, and Opciones converts the typed texts when the caller asks for them, with no validation
 * on OK.
 */
#include "solution/FormSelecClip.h"

#include "platform/Cp1252.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace {

constexpr int ContextoAyuda = 1082;

// Serves widgets whose constructor takes the text first and then the parent, as QLabel, QCheckBox
// and QPushButton do.
template <class W>
W *componente(QWidget *padre, const char *nombre, const QString &texto = {})
{
    auto *w = new W(texto, padre);
    w->setObjectName(QLatin1String(nombre));
    return w;
}

QLineEdit *edicion(QWidget *padre, const char *nombre)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    return e;
}

// Trailing blanks removed, then the stored code page.
QByteArray textoDe(const QLineEdit &edit)
{
    // Only spaces at the end are removed: "  AB  " becomes "  AB", and tabs stay.
    QString texto = edit.text();
    while (texto.endsWith(u' '))
        texto.chop(1);
    return toCp1252(texto);
}

// toInt also gives 0 for an empty box and for a number too large for an int. A negative number
// passes through as typed.
int numeroDe(const QLineEdit &edit)
{
    return edit.text().trimmed().toInt();
}

} // namespace

TFormSelecClip::TFormSelecClip(const QString &pagina, QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSelecClip"));
    setWindowTitle(QStringLiteral("Selecci\u00F3n"));
    setProperty("HelpContext", ContextoAyuda);

    LTexto = componente<QLabel>(this, "LTexto",
                                QStringLiteral("Se copiar\u00E1n los horarios en el portapapeles de Windows. Para "
                                               "convertir en tabla, pegar en un documento.        Las celdas se "
                                               "separan mediante tabuladores."));
    LTexto->setWordWrap(true);
    LDesde = componente<QLabel>(this, "LDesde", QStringLiteral("Desde horario n\u00BA"));
    EdDesde = edicion(this, "EdDesde");
    LHasta = componente<QLabel>(this, "LHasta", QStringLiteral("hasta horario n\u00BA"));
    EdHasta = edicion(this, "EdHasta");
    LAbrevHorarios = componente<QLabel>(
        this, "LAbrevHorarios", QStringLiteral("Solo los siguientes horarios (abreviaturas separadas por comas)"));
    EdAbrevHorarios = edicion(this, "EdAbrevHorarios");
    LDepart = componente<QLabel>(this, "LDepart", QStringLiteral("Departamento:"));
    EdDepart = edicion(this, "EdDepart");
    CBHorActual = componente<QCheckBox>(this, "CBHorActual", QStringLiteral("Solo horario actual"));
    CBIdent = componente<QCheckBox>(this, "CBIdent", QStringLiteral("Incluir identificador de cada horario"));
    CBDias = componente<QCheckBox>(this, "CBDias", QStringLiteral("Poner encabezamiento de d\u00EDas"));
    CBHoras = componente<QCheckBox>(this, "CBHoras", QStringLiteral("Poner encabezamiento de horas"));
    CBMarcas = componente<QCheckBox>(this, "CBMarcas", QStringLiteral("Poner marcas de inicio y fin de cada horario"));
    // Checked before the connection is made, so CBMarcasClick does not run for it; the three boxes
    // it would uncheck start unchecked anyway.
    CBMarcas->setChecked(true);
    connect(CBMarcas, &QCheckBox::toggled, this, &TFormSelecClip::CBMarcasClick);
    BOK = componente<QPushButton>(this, "BOK", QStringLiteral("OK"));
    // Enter in any of the edits accepts the dialog.
    BOK->setDefault(true);
    BCancelar = componente<QPushButton>(this, "BCancelar", QStringLiteral("Cancelar"));
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *columna = new QVBoxLayout(this);
    columna->addWidget(LTexto);
    auto *numeros = new QHBoxLayout;
    columna->addLayout(numeros);
    // The element type is spelled out because labels and edits are different pointer types, from
    // which the loop could not deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{LDesde, EdDesde, LHasta, EdHasta})
        numeros->addWidget(w);
    columna->addWidget(LAbrevHorarios);
    columna->addWidget(EdAbrevHorarios);
    auto *departamento = new QHBoxLayout;
    columna->addLayout(departamento);
    departamento->addWidget(LDepart);
    departamento->addWidget(EdDepart, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{CBHorActual, CBIdent, CBDias, CBHoras, CBMarcas})
        columna->addWidget(w);
    auto *botones = new QHBoxLayout;
    columna->addLayout(botones);
    botones->addStretch();
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    botones->addStretch();
    setMinimumWidth(460);

    // Has to come last: it adds to the caption set above and shows or hides LDepart and EdDepart.
    FormCreate(pagina);
}

TFormSelecClip::~TFormSelecClip() = default;

void TFormSelecClip::FormCreate(const QString &pagina)
{
    // Said in Spanish in every language.
    static constexpr std::array<std::pair<const char *, const char *>, 6> Sufijos = {{
        {"TabProfe", " de profesores"},
        {"TabGrupo", " de grupos"},
        {"TabAula", " de horarios de aulas"},
        {"TabProfes", " de horarios de profesores"},
        {"TabGrupos", " de horarios de grupos"},
        {"TabAulas", " de horarios de aulas"},
    }};
    // The whole name is compared, so "TabProfe" does not also match "TabProfes" and at most one
    // suffix is added. "TabGrupos" gives "Selección de horarios de grupos"; a name not in the
    // table leaves the caption as it was.
    for (const auto &[tab, sufijo] : Sufijos)
        if (pagina == QLatin1String(tab))
            setWindowTitle(windowTitle() + QLatin1String(sufijo));
    const bool profesores = pagina == QLatin1String("TabProfe") || pagina == QLatin1String("TabProfes");
    // When hidden, the box stays empty, so Opciones then returns an empty department.
    EdDepart->setVisible(profesores);
    LDepart->setVisible(profesores);
}

// Works in one direction: unchecking the marks returns at once and does not bring back the boxes
// that were unchecked before.
void TFormSelecClip::CBMarcasClick()
{
    if (!CBMarcas->isChecked())
        return;
    for (QCheckBox *c : {CBIdent, CBDias, CBHoras})
        c->setChecked(false);
}

OpcionesClip TFormSelecClip::Opciones() const
{
    OpcionesClip o;
    o.Desde = numeroDe(*EdDesde);
    o.Hasta = numeroDe(*EdHasta);
    o.Lista = textoDe(*EdAbrevHorarios);
    // A comma at each end puts the first and last abbreviations between commas like the rest:
    // "A1,B2" becomes ",A1,B2,". An empty list stays empty, so it can still be told from one with
    // entries. Blanks after a comma are kept.
    if (!o.Lista.isEmpty())
        o.Lista = ',' + o.Lista + ',';
    o.Depart = textoDe(*EdDepart);
    o.HorActual = CBHorActual->isChecked();
    o.Ident = CBIdent->isChecked();
    o.Dias = CBDias->isChecked();
    o.Horas = CBHoras->isChecked();
    o.Marcas = CBMarcas->isChecked();
    return o;
}
