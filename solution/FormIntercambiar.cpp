/*
 * Builds a two-tab dialog and turns what was typed in it into a PeticionIntercambio. The
 * constructor creates the four record selectors first, then the edits that open them, and each
 * button closes the dialog with its own result code, which tells the caller which tab was
 * confirmed. The caller sets TablaEntidad and IndiceEntidad and then runs FormActivate, which
 * opens the tables, limits the days and presets the filters. Peticion only reads the widgets, so
 * it works after the dialog has closed while the object still lives, and it fills the fields of
 * both tabs whichever was confirmed.
 */
#include "solution/FormIntercambiar.h"

#include "solution/Intercambio.h"

#include "shell/SelectorDatos.h"

#include "database/DataMod.h"

#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Patrones.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Table.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

// The constructor does not set it. As a QPointer it turns null by itself when the dialog it points
// to is destroyed, so it has to be tested before use.
QPointer<TFormIntercambiar> FormIntercambiar;

namespace {

// The translated text comes as Windows-1252 bytes and is decoded here for Qt. The default goes the
// same way, so one with accents would have to be written in that code page too.
QString traducido(const char *clave, const char *defecto)
{
    return fromCp1252(TextoTraducido(clave, defecto));
}

QLabel *etiqueta(QWidget *padre, const QString &texto)
{
    return new QLabel(texto, padre);
}

// The range starts at 0, not 1, because 0 is a real answer here: the whole band.
QSpinBox *numero(QWidget *padre, const char *nombre, int maximo)
{
    auto *edit = new QSpinBox(padre);
    edit->setObjectName(QLatin1String(nombre));
    edit->setRange(0, maximo);
    return edit;
}

QPushButton *boton(QDialog *dialogo, QWidget *padre, const char *nombre, const QString &texto, int resultado)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    // Push buttons inside a QDialog are auto-default, so without this Enter in one of the edits
    // could press a button and close the dialog.
    b->setAutoDefault(false);
    // The dialog is the context object, so the connection ends with it; resultado is captured by
    // value because the parameter is gone by the time of the click.
    QObject::connect(b, &QPushButton::clicked, dialogo, [dialogo, resultado] { dialogo->done(resultado); });
    return b;
}

std::vector<ColumnaSelector> columnas(std::initializer_list<const char *> campos)
{
    std::vector<ColumnaSelector> c;
    for (const char *campo : campos)
        c.push_back({campo, QString::fromLatin1(campo)});
    return c;
}

// The array is taken by reference so that sizeof gives its 11 bytes and not the size of a pointer;
// a field of another length does not compile.
void copiar(char (&campo)[11], const QLineEdit *edit)
{
    // Cleared first so that no byte of an earlier, longer text stays behind a shorter one.
    std::fill(std::begin(campo), std::end(campo), '\0');
    CopiarAnsiN(campo, edit->text().trimmed(), sizeof campo);
}

// A spin value counts from 1, 0 for the whole band.
int desde0(const QSpinBox *edit)
{
    // Day 3 becomes index 2, and 0 becomes -1.
    return edit->value() - 1;
}

} // namespace

// datos has to outlive the dialog: the selectors are given its tables, and m_datos is a reference
// that FormActivate uses later.
TFormIntercambiar::TFormIntercambiar(TDataMod &datos, QWidget *owner) : QDialog(owner), m_datos(datos)
{
    setObjectName(QStringLiteral("FormIntercambiar"));
    setWindowTitle(QStringLiteral("Intercambiar"));
    // The captions of the subject, teacher and group lists start empty and are set by
    // TraducirListas; the rooms' list gets its caption right here.
    ListaNomAsg = new SelectorDatos(QStringLiteral("ListaNomAsg"), QString(), datos.TablaNomAsgList,
                                    columnas({"ABREV", "NOMBRE"}), this);
    ListaProfes = new SelectorDatos(QStringLiteral("ListaProfes"), QString(), datos.TablaProfList,
                                    columnas({"ABREV", "NOMBRE"}), this);
    ListaGrupos = new SelectorDatos(QStringLiteral("ListaGrupos"), QString(), datos.TablaGrupList,
                                    columnas({"ABREV", "NIVEL", "CURSO", "GRUPO"}), this);
    ListaAulas = new SelectorDatos(QStringLiteral("ListaAulas"), traducido("SListaAulas", "Lista de aulas"),
                                   datos.TablaAulaList, columnas({"ABREV", "NOMBRE"}), this);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabDiasHoras = new QWidget(PageControl);
    TabDiasHoras->setObjectName(QStringLiteral("TabDiasHoras"));
    PageControl->addTab(TabDiasHoras, QStringLiteral("D\u00EDas y horas"));
    TabTextoLibre = new QWidget(PageControl);
    TabTextoLibre->setObjectName(QStringLiteral("TabTextoLibre"));
    PageControl->addTab(TabTextoLibre, QStringLiteral("Profesores"));
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(PageControl);

    // Days and hours.
    EdDia1 = numero(TabDiasHoras, "EdDia1", MaxDias);
    EdHora1 = numero(TabDiasHoras, "EdHora1", MaxHoras);
    EdDia2 = numero(TabDiasHoras, "EdDia2", MaxDias);
    EdHora2 = numero(TabDiasHoras, "EdHora2", MaxHoras);
    // A selector is shared by the edits of its kind: ListaProfes serves this filter and both
    // teacher boxes on the other tab.
    wwDBLookupComboDlgProfes = EditConSelector(TabDiasHoras, "wwDBLookupComboDlgProfes", ListaProfes);
    wwDBLookupComboDlgGrupos = EditConSelector(TabDiasHoras, "wwDBLookupComboDlgGrupos", ListaGrupos);
    wwDBLookupComboDlgAulas = EditConSelector(TabDiasHoras, "wwDBLookupComboDlgAulas", ListaAulas);
    // The OK of this tab answers 1 and that of the teachers' tab 6, so the result has to be
    // compared with the enum: a test for QDialog::Accepted, which is 1, would catch only this tab.
    BOKdh = boton(this, TabDiasHoras, "BOKdh", QStringLiteral("&OK"), DiasHoras);
    // This button answers 2, but Escape ends the dialog with QDialog::Rejected, 0, so a caller has
    // to take both values as cancelled.
    BCancelardh = boton(this, TabDiasHoras, "BCancelardh", QStringLiteral("&Cancelar"), Cancelar);
    auto *dh = new QGridLayout(TabDiasHoras);
    dh->addWidget(etiqueta(TabDiasHoras, QStringLiteral("D\u00EDa:")), 0, 0);
    dh->addWidget(EdDia1, 0, 1);
    dh->addWidget(etiqueta(TabDiasHoras, QStringLiteral("Hora:")), 0, 2);
    dh->addWidget(EdHora1, 0, 3);
    dh->addWidget(etiqueta(TabDiasHoras, QStringLiteral("para:")), 0, 4);
    dh->addWidget(etiqueta(TabDiasHoras, QStringLiteral("D\u00EDa:")), 0, 5);
    dh->addWidget(EdDia2, 0, 6);
    dh->addWidget(etiqueta(TabDiasHoras, QStringLiteral("Hora:")), 0, 7);
    dh->addWidget(EdHora2, 0, 8);
    dh->addWidget(etiqueta(TabDiasHoras, QStringLiteral("Prof:")), 1, 0);
    dh->addWidget(wwDBLookupComboDlgProfes, 1, 1, 1, 2);
    dh->addWidget(etiqueta(TabDiasHoras, QStringLiteral("Grupo:")), 1, 3);
    dh->addWidget(wwDBLookupComboDlgGrupos, 1, 4, 1, 2);
    dh->addWidget(etiqueta(TabDiasHoras, QStringLiteral("Aula:")), 1, 6);
    dh->addWidget(wwDBLookupComboDlgAulas, 1, 7, 1, 2);
    auto *pista = new QLabel(QStringLiteral("Poner 0 en d\u00EDas o en horas para que el cambio afecte a toda la banda"),
                             TabDiasHoras);
    pista->setObjectName(QStringLiteral("LBanda"));
    dh->addWidget(pista, 2, 0, 1, 9);
    auto *botonesDh = new QHBoxLayout;
    botonesDh->addStretch();
    botonesDh->addWidget(BOKdh);
    botonesDh->addWidget(BCancelardh);
    dh->addLayout(botonesDh, 3, 0, 1, 9);

    // Teachers.
    wwDBLookupComboDlgNomAsg1 = EditConSelector(TabTextoLibre, "wwDBLookupComboDlgNomAsg1", ListaNomAsg);
    wwDBLookupComboDlgGrupos1 = EditConSelector(TabTextoLibre, "wwDBLookupComboDlgGrupos1", ListaGrupos);
    wwDBLookupComboDlgProfes1 = EditConSelector(TabTextoLibre, "wwDBLookupComboDlgProfes1", ListaProfes);
    wwDBLookupComboDlgNomAsg2 = EditConSelector(TabTextoLibre, "wwDBLookupComboDlgNomAsg2", ListaNomAsg);
    wwDBLookupComboDlgGrupos2 = EditConSelector(TabTextoLibre, "wwDBLookupComboDlgGrupos2", ListaGrupos);
    wwDBLookupComboDlgProfes2 = EditConSelector(TabTextoLibre, "wwDBLookupComboDlgProfes2", ListaProfes);
    BOKProfes = boton(this, TabTextoLibre, "BOKProfes", QStringLiteral("&OK"), Profesores);
    BCancelarProfes = boton(this, TabTextoLibre, "BCancelarProfes", QStringLiteral("&Cancelar"), Cancelar);
    auto *pr = new QGridLayout(TabTextoLibre);
    // One row per class line, in the order subject, group, teacher; the loop below relies on that
    // order to put each edit beside its label.
    QLineEdit *const lineas[2][3] = {
        {wwDBLookupComboDlgNomAsg1, wwDBLookupComboDlgGrupos1, wwDBLookupComboDlgProfes1},
        {wwDBLookupComboDlgNomAsg2, wwDBLookupComboDlgGrupos2, wwDBLookupComboDlgProfes2}};
    for (int l = 0; l < 2; ++l) {
        const int fila = 3 * l;
        if (l == 1)
            pr->addWidget(etiqueta(TabTextoLibre, QStringLiteral("con")), fila - 1, 0);
        pr->addWidget(etiqueta(TabTextoLibre, QStringLiteral("Asignatura:")), fila, 0);
        pr->addWidget(lineas[l][0], fila, 1);
        pr->addWidget(etiqueta(TabTextoLibre, QStringLiteral("Grupo:")), fila, 2);
        pr->addWidget(lineas[l][1], fila, 3);
        pr->addWidget(etiqueta(TabTextoLibre, QStringLiteral("de profesor:")), fila + 1, 0);
        pr->addWidget(lineas[l][2], fila + 1, 1);
    }
    auto *botonesPr = new QHBoxLayout;
    botonesPr->addStretch();
    botonesPr->addWidget(BOKProfes);
    botonesPr->addWidget(BCancelarProfes);
    pr->addLayout(botonesPr, 5, 0, 1, 4);

    // Connected after both tabs are in, because adding the first tab already emits currentChanged.
    connect(PageControl, &QTabWidget::currentChanged, this, &TFormIntercambiar::TraducirListas);
}

TFormIntercambiar::~TFormIntercambiar() = default;

// Run it each time the dialog is about to be shown, after setting the owner: it overwrites the
// three filters of the first tab but leaves the spin values and the second tab as they were.
void TFormIntercambiar::FormActivate()
{
    for (dbase::Table *t : {&m_datos.TablaNomAsgList, &m_datos.TablaProfList, &m_datos.TablaGrupList,
                            &m_datos.TablaAulaList})
        if (!t->isActive())
            t->open();
    // A spin box holding a day above the new maximum is pulled down to it by Qt.
    EdDia1->setMaximum(NumDias);
    EdDia2->setMaximum(NumDias);
    for (QLineEdit *filtro : {wwDBLookupComboDlgProfes, wwDBLookupComboDlgGrupos, wwDBLookupComboDlgAulas})
        filtro->setText(QStringLiteral("*"));
    // The kind of owner is told by the address of its table, so TablaEntidad has to point at the
    // global vector itself; a copy would match none and the three filters would stay at "*".
    QLineEdit *propio = TablaEntidad == &Profes ? wwDBLookupComboDlgProfes
                      : TablaEntidad == &Grupos ? wwDBLookupComboDlgGrupos
                      : TablaEntidad == &Aulas  ? wwDBLookupComboDlgAulas
                                                : nullptr;
    // The abbreviation is measured with strnlen because a field filled to its last byte need not
    // end in a zero. An owner that is not valid leaves the "*" in place.
    if (const Entidad *e = TablaEntidad ? EntidadValida(*TablaEntidad, IndiceEntidad) : nullptr; propio && e)
        propio->setText(fromCp1252(QByteArrayView(e->ABREV, qsizetype(strnlen(e->ABREV, sizeof e->ABREV)))));
    TraducirListas();
}

void TFormIntercambiar::TraducirListas()
{
    ListaNomAsg->setTitulo(traducido("SListaNomAsig", "Lista de nombres de asignaturas"));
    ListaGrupos->setTitulo(traducido("SListaGrup", "Lista de grupos"));
    ListaProfes->setTitulo(traducido("SListaProf", "Lista de profesores"));
}

// With day 2 and hour 0 in the first pair, Dia1 is 1 and Hora1 is -1. The texts are trimmed on
// their way into the fields, so a box holding only blanks counts as empty.
PeticionIntercambio TFormIntercambiar::Peticion() const
{
    PeticionIntercambio p;
    p.Dia1 = desde0(EdDia1);
    p.Hora1 = desde0(EdHora1);
    p.Dia2 = desde0(EdDia2);
    p.Hora2 = desde0(EdHora2);
    copiar(p.FiltroProf, wwDBLookupComboDlgProfes);
    copiar(p.FiltroGrup, wwDBLookupComboDlgGrupos);
    copiar(p.FiltroAula, wwDBLookupComboDlgAulas);
    copiar(p.Asig1, wwDBLookupComboDlgNomAsg1);
    copiar(p.Grup1, wwDBLookupComboDlgGrupos1);
    copiar(p.Prof1, wwDBLookupComboDlgProfes1);
    copiar(p.Asig2, wwDBLookupComboDlgNomAsg2);
    copiar(p.Grup2, wwDBLookupComboDlgGrupos2);
    copiar(p.Prof2, wwDBLookupComboDlgProfes2);
    return p;
}
