/*
 * Drives the guide from a fixed table of steps, where Paso, counted from 1, picks the sentence,
 * the data page and the help number. A step change goes through MostrarPaso, which first hides the
 * guide's pages again and then reveals the one it needs. The work on pages and menus depends on
 * the data window and is skipped when there is none. BCerrarClick puts pages, layout and menus
 * back before closing.
 */
#include "dataentry/AsistenteEntrarDatos.h"

#include "dataentry/ComunDatos.h"
#include "dataentry/Datos.h"

#include "shell/Main.h"
#include "shell/MarcosTrabajo.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>

// Becomes null by itself when the guide is destroyed; opening another guide overwrites it.
QPointer<TFormAsistenteEntrarDatos> FormAsistenteEntrarDatos;

namespace {

struct PasoGuia
{
    const char *clave;
    const char *texto; // cp1252
    PaginaMarco pagina;
    int ayuda;
};

// Array order is the order of the guide. Teachers, groups and rooms come twice, first to fill in
// and later to check hours, so a page does not identify a step. The literal split after \xED is
// needed: the next letter, a, is a hex digit and would be read as part of the escape.
constexpr PasoGuia pasos[] = {
    {"LTextoNomAsg", "Escriba las abreviaturas y los nombres de todas las asignaturas que vaya a usar.",
     PaginaMarco::TabNomAsg, 1032},
    {"LTextoProfes", "Complete la ficha de todos los profesores, incluyendo las preferencias.", PaginaMarco::TabProfes,
     1033},
    {"LTextoGrupos", "Complete la ficha de todos los grupos, incluyendo las preferencias.", PaginaMarco::TabGrupos,
     1034},
    {"LTextoAulas", "Complete la ficha de todas las aulas, incluyendo las preferencias.", PaginaMarco::TabAulas,
     1035},
    {"LTextoDepart",
     "Escriba asignaturas de los departamentos. Consulte la ayuda para elegir entre las distintas v\xED" "as posibles",
     PaginaMarco::TabDepart, 1036},
    {"LTextoAsig", "Escriba una l\xEDnea para cada asignatura de cada grupo.", PaginaMarco::TabAsig, 1038},
    {"LTextoConex", "Revise las conexiones.", PaginaMarco::TabConex, 1040},
    {"LTextoProfes2", "Revise las horas de todos los profesores, comprobando las sumas.", PaginaMarco::TabProfes,
     1033},
    {"LTextoGrupos2", "Revise las horas de todos los grupos, comprobando las sumas.", PaginaMarco::TabGrupos, 1034},
    {"LTextoAulas2", "Revise las horas de todas las aulas, comprobando las sumas.", PaginaMarco::TabAulas, 1035},
};
constexpr int PasosGuia = int(std::size(pasos));

// Every page but the concert types, whose tab follows the options.
constexpr PaginaMarco paginasGuia[] = {
    PaginaMarco::TabNomAsg, PaginaMarco::TabProfes, PaginaMarco::TabGrupos,   PaginaMarco::TabAulas,
    PaginaMarco::TabDepart, PaginaMarco::TabPGA,    PaginaMarco::TabAsig,     PaginaMarco::TabAsigProf,
    PaginaMarco::TabConex,  PaginaMarco::TabResPref, PaginaMarco::TabComent,
};

// Null when there is no data window or it is of another class, so callers test the result.
TMarcoDatos *marcoDatos()
{
    return qobject_cast<TMarcoDatos *>(MarcoDatos.data());
}

// Looks the widget up by object name; a name that is not found is ignored.
void mostrarComponente(TMainForm &principal, const char *nombre, bool visible)
{
    if (auto *w = principal.findChild<QWidget *>(QLatin1String(nombre)))
        w->setVisible(visible);
}

} // namespace

TFormAsistenteEntrarDatos::TFormAsistenteEntrarDatos(TMainForm &principal)
    : QWidget(&principal, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_principal(principal)
{
    setObjectName(QStringLiteral("FormAsistenteEntrarDatos"));
    setWindowTitle(QStringLiteral("Asistente para entrada de datos"));
    setProperty("HelpContext", 1003);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAutoFillBackground(true);
    LTitulo = new QLabel(QStringLiteral("Asistente para entrada de datos"), panel);
    LTitulo->setObjectName(QStringLiteral("LTitulo"));
    QFont negrita = LTitulo->font();
    negrita.setBold(true);
    LTitulo->setFont(negrita);
    LTexto = new QLabel(panel);
    LTexto->setObjectName(QStringLiteral("LTexto"));
    LTexto->setWordWrap(true);
    LTexto->setFixedWidth(500);
    const auto boton = [panel](const char *nombre, const char *texto) {
        auto *b = new QPushButton(QString::fromLatin1(texto), panel);
        b->setObjectName(QLatin1String(nombre));
        return b;
    };
    BAnterior = boton("BAnterior", "&Anterior");
    BSiguiente = boton("BSiguiente", "&Siguiente");
    BAyuda = boton("BAyuda", "A&yuda");
    BAyuda->setProperty("HelpContext", 10003);
    BCerrar = boton("BCerrar", "&Cerrar");
    auto *rejilla = new QGridLayout(panel);
    rejilla->setContentsMargins(6, 4, 6, 4);
    rejilla->setVerticalSpacing(2);
    rejilla->addWidget(LTitulo, 0, 0);
    rejilla->setColumnStretch(0, 1);
    // The title takes column 0 and the four buttons 1 to 4, so columna ends at 5, the span the
    // text needs to fill the whole second row.
    int columna = 1;
    for (QPushButton *b : {BAnterior, BSiguiente, BAyuda, BCerrar})
        rejilla->addWidget(b, 0, columna++);
    rejilla->addWidget(LTexto, 1, 0, 1, columna);
    auto *todo = new QGridLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->addWidget(panel);
    // The labels serve as the handle for moving this frameless window; their mouse events reach
    // eventFilter.
    for (QLabel *etiqueta : {LTitulo, LTexto})
        etiqueta->installEventFilter(this);
    connect(BAnterior, &QPushButton::clicked, this, [this] { BAnteriorClick(); });
    connect(BSiguiente, &QPushButton::clicked, this, [this] { BSiguienteClick(); });
    connect(BCerrar, &QPushButton::clicked, this, [this] { BCerrarClick(); });

    resize(std::max(518, sizeHint().width()), std::max(69, sizeHint().height()));
    const QRect pantalla = screen()->geometry();
    // On a 1920x1080 screen a guide 518 wide lands at x = 1920 - 518 - 10 = 1392, y = 930.
    move(pantalla.width() - width() - 10, pantalla.height() - 150);
    Paso = 1;
    ActivarModoGuia();
    MostrarPaso();
}

void TFormAsistenteEntrarDatos::mostrarPestanas(bool visibles)
{
    TMarcoDatos *marco = marcoDatos();
    if (!marco)
        return;
    TDataMod &d = dm();
    d.CargandoTablas = 1;
    // Clears the flag however the function is left; it goes to 0, not to its earlier value.
    const auto fin = qScopeGuard([&d] { d.CargandoTablas = 0; });
    for (PaginaMarco pagina : paginasGuia)
        marco->PageControl->MostrarPestana(pagina, visibles);
}

// Runs again at every step, so it must stay harmless when the guide layout is already in place.
void TFormAsistenteEntrarDatos::ActivarModoGuia()
{
    if (!marcoDatos())
        return;
    mostrarPestanas(false);
    m_principal.LayoutClick(QStringLiteral("SBLayout2"));
    mostrarComponente(m_principal, "SpeedBarInicio", false);
    mostrarComponente(m_principal, "MenuInicio", false);
    mostrarComponente(m_principal, "MenuDatos", false);
}

void TFormAsistenteEntrarDatos::RestaurarVentanas()
{
    if (!marcoDatos())
        return;
    mostrarPestanas(true);
    m_principal.LayoutClick(QStringLiteral("SBLayout1"));
    mostrarComponente(m_principal, "SpeedBarInicio", true);
    // MenuInicio stays hidden here too; of the two menus, MenuDatos is the one that returns.
    mostrarComponente(m_principal, "MenuInicio", false);
    mostrarComponente(m_principal, "MenuDatos", true);
}

void TFormAsistenteEntrarDatos::MostrarPaso()
{
    // Hides the page of the step being left, so this has to come before the new page is shown.
    ActivarModoGuia();
    // Paso is public, so it is clamped before indexing: 0 gives pasos[0] and 11 gives pasos[9].
    const PasoGuia &paso = pasos[std::clamp(Paso, 1, PasosGuia) - 1];
    char buf[TamTextoIdioma] = {};
    LTexto->setText(fromCp1252(TextoIdiomaSeccion("AsistenteEntrarDatos", paso.clave, paso.texto, buf)));
    if (TMarcoDatos *marco = marcoDatos()) {
        marco->PageControl->MostrarPestana(paso.pagina, true);
        marco->MostrarPagina(paso.pagina);
    }
    setProperty("HelpContext", paso.ayuda);
}

void TFormAsistenteEntrarDatos::BAnteriorClick()
{
    if (Paso <= 1)
        return;
    --Paso;
    MostrarPaso();
}

void TFormAsistenteEntrarDatos::BSiguienteClick()
{
    if (Paso >= PasosGuia)
        return;
    ++Paso;
    MostrarPaso();
}

void TFormAsistenteEntrarDatos::BCerrarClick()
{
    m_principal.PonerTitulo();
    RestaurarVentanas();
    close();
}

// The position is relative to the pressed label. Nothing moves until the release, so the
// difference between both points is the pointer's travel.
void TFormAsistenteEntrarDatos::Draw3D1MouseDown(QPoint posicion)
{
    XPulsado = posicion.x();
    YPulsado = posicion.y();
}

// With the window at x = 1392 and 518 wide, a press at 40 and a release at 100 ask for 1452; on a
// 1920 screen the right edge limits it to 1402.
void TFormAsistenteEntrarDatos::Draw3D1MouseUp(QPoint posicion)
{
    int arriba = y() + (posicion.y() - YPulsado);
    int izquierda = x() + (posicion.x() - XPulsado);
    const QRect pantalla = screen()->geometry();
    arriba = std::max(arriba, 0);
    izquierda = std::max(izquierda, 0);
    if (izquierda + width() > pantalla.width())
        izquierda = pantalla.width() - width();
    if (arriba + height() > pantalla.height())
        arriba = pantalla.height() - height();
    move(izquierda, arriba);
}

// Only observes: the base class result is returned, so the labels still get their events.
bool TFormAsistenteEntrarDatos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonPress)
        Draw3D1MouseDown(static_cast<QMouseEvent *>(evento)->position().toPoint());
    else if (evento->type() == QEvent::MouseButtonRelease)
        Draw3D1MouseUp(static_cast<QMouseEvent *>(evento)->position().toPoint());
    return QWidget::eventFilter(objeto, evento);
}

void AbrirAsistenteEntrarDatos(TMainForm &principal, bool nuevo)
{
    // The data window must exist before the guide is built, because the constructor already
    // arranges its pages.
    if (nuevo || !marcoDatos())
        principal.FileNew();
    auto *guia = new TFormAsistenteEntrarDatos(principal);
    FormAsistenteEntrarDatos = guia;
    TMainForm::TraducirForm(*guia);
    guia->show();
}
