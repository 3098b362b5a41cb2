/*
 * Runs the wizard that asks which sessions to place or move and how to generate, then hands a mode
 * name to the launcher it was given. Showing the window saves the plain captions and goes to page
 * 1; the buttons change m_pagina and call MostrarPagina, which shows the page or, at page 3,
 * launches and closes. What page 1 offers follows the shared session table and the indices
 * SesionActual and SesionEditada, and launching may overwrite SesionEditada.
 */
#include "generationwindow/FormAsistenteGenerar.h"

#include "shell/Componentes.h"
#include "shell/Main.h"

#include "core/Medidas.h"
#include "core/Tablas.h"

#include "platform/Ayuda.h"
#include "platform/Cp1252.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

TFormAsistenteGenerar *FormAsistenteGenerar = nullptr;

namespace {

constexpr int ContextoAyuda = 10046;
// Pages 1 and 2 have content, 3 launches; the rest show nothing.
constexpr int UltimaPagina = 9;

// Must hold before colocada or descripcion is called, as both index Sesiones unchecked.
// UltimaSesion is itself a valid index.
bool indiceDeSesion(int s)
{
    return s >= 0 && s <= UltimaSesion;
}

bool colocada(int s)
{
    return Sesiones[std::size_t(s)].Inicio >= 0;
}

QString descripcion(int s)
{
    char texto[TamDescripcionSesion];
    DescribirSesion(Sesiones[std::size_t(s)], texto);
    return fromCp1252(texto);
}

QString conDetalle(const QString &texto, const QString &detalle)
{
    return texto + QStringLiteral(" (") + detalle + u')';
}

} // namespace

TFormAsistenteGenerar::TFormAsistenteGenerar(QWidget *owner, Lanzador lanzar)
    : QDialog(owner), m_lanzar(std::move(lanzar))
{
    setObjectName(QStringLiteral("FormAsistenteGenerar"));
    setWindowTitle(QStringLiteral("Asistente para generar horarios"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    FormAsistenteGenerar = this;

    auto *marco = new QVBoxLayout(this);
    const auto panel = [this, marco](const char *nombre) {
        auto *p = componente<QFrame>(this, nombre);
        p->setFrameShape(QFrame::StyledPanel);
        p->setMinimumWidth(480);
        marco->addWidget(p, 1);
        return p;
    };
    // Each entry gives the address of the member to fill with the new button. Radio buttons with
    // the same parent exclude each other in Qt, so each panel keeps one choice of its own.
    const auto radios = [](QFrame *p, std::initializer_list<std::pair<QRadioButton **, std::pair<const char *, QString>>>
                                          lista) {
        auto *columna = new QVBoxLayout(p);
        for (const auto &[destino, datos] : lista) {
            *destino = componente<QRadioButton>(p, datos.first, datos.second);
            columna->addWidget(*destino);
        }
        return columna;
    };

    Panel1 = panel("Panel1");
    radios(Panel1,
           {{&RBPonerTodas, {"RBPonerTodas", QStringLiteral("Poner todas las sesiones.")}},
            {&RBPonerNoColocadas, {"RBPonerNoColocadas", QStringLiteral("Poner las sesiones no colocadas.")}},
            {&RBPonerEditada, {"RBPonerEditada", QStringLiteral("Poner sesi\u00F3n editada.")}},
            {&RBPonerActual,
             {"RBPonerActual", QStringLiteral("Poner sesi\u00F3n actual (de lista de no colocadas)")}},
            {&RBMoverNoCondic,
             {"RBMoverNoCondic", QStringLiteral("Mover las sesiones que no cumplen las condiciones.")}},
            {&RBMoverMarcadas, {"RBMoverMarcadas", QStringLiteral("Mover las sesiones marcadas.")}},
            {&RBMoverEditada, {"RBMoverEditada", QStringLiteral("Mover sesi\u00F3n editada.")}},
            {&RBMoverActual, {"RBMoverActual", QStringLiteral("Mover sesi\u00F3n actual.")}}})
        ->addStretch();
    RBPonerNoColocadas->setChecked(true);

    Panel2 = panel("Panel2");
    QVBoxLayout *columna2 = radios(
        Panel2,
        {{&RBPrueba,
          {"RBPrueba", QStringLiteral("Hacer un generaci\u00F3n r\u00E1pida para comprobar incompatibilidades.")}},
         {&RBMedia1, {"RBMedia1", QStringLiteral("Generar a potencia media y condiciones normales.")}},
         {&RBMedia2, {"RBMedia2", QStringLiteral("Generar a potencia media y condiciones fuertes.")}},
         {&RBAlta, {"RBAlta", QStringLiteral("Generar a potencia alta y condiciones fuertes.")}}});
    RBMedia1->setChecked(true);
    CBMostrarCambios = componente<QCheckBox>(Panel2, "CBMostrarCambios", QStringLiteral("Mostrar cambios."));
    columna2->addSpacing(12);
    columna2->addWidget(CBMostrarCambios);
    columna2->addStretch();

    PanelAbajo = componente<QFrame>(this, "PanelAbajo");
    LTitulo = componente<QLabel>(PanelAbajo, "LTitulo", QStringLiteral("Asistente para generar horarios"));
    QFont titulo = LTitulo->font();
    titulo.setBold(true);
    LTitulo->setFont(titulo);
    BAnterior = componente<QPushButton>(PanelAbajo, "BAnterior", QStringLiteral("&Anterior"));
    BSiguiente = componente<QPushButton>(PanelAbajo, "BSiguiente", QStringLiteral("&Siguiente"));
    BCerrar = componente<QPushButton>(PanelAbajo, "BCerrar", QStringLiteral("&Cerrar"));
    BAyuda = componente<QPushButton>(PanelAbajo, "BAyuda", QStringLiteral("A&yuda"));
    BAyuda->setProperty("HelpContext", ContextoAyuda);
    auto *abajo = new QHBoxLayout(PanelAbajo);
    abajo->addWidget(LTitulo, 1);
    for (QPushButton *b : {BAnterior, BSiguiente, BCerrar, BAyuda})
        abajo->addWidget(b);
    marco->addWidget(PanelAbajo);

    // Without a frame the window moves by dragging its title or its panels.
    for (QWidget *asa : {static_cast<QWidget *>(this), static_cast<QWidget *>(PanelAbajo),
                         static_cast<QWidget *>(LTitulo), static_cast<QWidget *>(Panel1),
                         static_cast<QWidget *>(Panel2)})
        asa->installEventFilter(this);

    connect(BAnterior, &QPushButton::clicked, this, &TFormAsistenteGenerar::BAnteriorClick);
    connect(BSiguiente, &QPushButton::clicked, this, &TFormAsistenteGenerar::BSiguienteClick);
    connect(BCerrar, &QPushButton::clicked, this, &TFormAsistenteGenerar::BCerrarClick);
    connect(BAyuda, &QPushButton::clicked, this, [this] {
        BAyudaClick();
        AbrirAyuda(ArchivoAyuda, BAyuda->property("HelpContext").toInt());
    });
}

TFormAsistenteGenerar::~TFormAsistenteGenerar()
{
    // A wizard built later may have taken the global over, so it is cleared only while it still
    // points here.
    if (FormAsistenteGenerar == this)
        FormAsistenteGenerar = nullptr;
}

// The order is that of m_textos, which is filled and read by position. RBPonerTodas is left out
// because its caption never gets a detail added.
std::array<QRadioButton *, 7> TFormAsistenteGenerar::conTexto() const
{
    return {RBPonerNoColocadas, RBPonerEditada, RBPonerActual, RBMoverNoCondic,
            RBMoverMarcadas,    RBMoverEditada, RBMoverActual};
}

void TFormAsistenteGenerar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Taken now rather than when built, so that they are the translated captions.
    if (!m_textosTomados) {
        const auto radios = conTexto();
        for (std::size_t i = 0; i < radios.size(); ++i)
            m_textos[i] = radios[i]->text();
        m_textosTomados = true;
    }
    // Comes after the captions are saved, because page 1 adds details to them, and before
    // centring, because a page may enlarge the window.
    FormActivate();
    if (const QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
}

// The press stores the pointer's distance from the window's corner and each move subtracts it:
// corner (100, 50) and press (130, 60) give (30, 10), so a pointer at (200, 90) puts the corner at
// (170, 80). Events are passed on; one that climbs to a parent also filtered gives the same
// result, as the positions are global.
bool TFormAsistenteGenerar::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::MouseButtonPress: {
        const auto *raton = static_cast<QMouseEvent *>(evento);
        if (raton->button() == Qt::LeftButton) {
            m_arrastrando = true;
            m_arrastre = raton->globalPosition().toPoint() - frameGeometry().topLeft();
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_arrastrando)
            move(static_cast<QMouseEvent *>(evento)->globalPosition().toPoint() - m_arrastre);
        break;
    case QEvent::MouseButtonRelease:
        m_arrastrando = false;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormAsistenteGenerar::FormActivate()
{
    // Tag preselects the choice for the current session; other values keep whatever is checked. It
    // is read when the window is shown, so it must be set before.
    if (Tag == 2)
        RBPonerActual->setChecked(true);
    else if (Tag == 3)
        RBMoverActual->setChecked(true);
    m_pagina = 1;
    MostrarPagina();
}

void TFormAsistenteGenerar::BSiguienteClick()
{
    if (m_pagina >= UltimaPagina)
        return;
    ++m_pagina;
    MostrarPagina();
}

void TFormAsistenteGenerar::BAnteriorClick()
{
    // Going back from page 2 with no session placed ends on page 2 again, since mostrarPagina1
    // skips page 1 in that case.
    if (m_pagina <= 1)
        return;
    --m_pagina;
    MostrarPagina();
}

void TFormAsistenteGenerar::BCerrarClick()
{
    close();
}

// The button opens the help at its own context.
void TFormAsistenteGenerar::BAyudaClick() {}

// Page 1 may move m_pagina to 2 and call this method again; page 2 never calls back, so the
// nesting ends there.
void TFormAsistenteGenerar::MostrarPagina()
{
    Panel1->hide();
    Panel2->hide();
    switch (m_pagina) {
    case 1:
        mostrarPagina1();
        break;
    case 2:
        Panel2->show();
        // The quick test exists only for placing everything.
        RBPrueba->setEnabled(RBPonerTodas->isChecked());
        // A disabled button can stay checked, so coming back with another choice on page 1 would
        // leave the test selected.
        if (!RBPrueba->isEnabled() && RBPrueba->isChecked())
            RBMedia1->setChecked(true);
        break;
    case 3:
        lanzar();
        return;
    default:
        break;
    }
    // A session's description can make a caption wider than the window;
    // the window only grows, so that turning a page does not make it jump.
    resize(size().expandedTo(sizeHint()));
}

// Counts the sessions to decide what page 1 can offer. Placed and unplaced count real pieces only,
// while marked ones count every session with the flag.
void TFormAsistenteGenerar::mostrarPagina1()
{
    int colocadas = 0, sinColocar = 0, marcadas = 0;
    for (int s = 0; s <= UltimaSesion; ++s) {
        const Sesion &p = Sesiones[std::size_t(s)];
        if (PiezaReal(p))
            ++(p.Inicio >= 0 ? colocadas : sinColocar);
        marcadas += (p.Flags & FlagMarcada) != 0;
    }
    // With nothing placed there is nothing to move, and placing the rest means placing all, so the
    // choice is made here and the page skipped.
    if (colocadas == 0) {
        RBPonerTodas->setChecked(true);
        m_pagina = 2;
        MostrarPagina();
        return;
    }
    Panel1->show();

    RBPonerNoColocadas->setEnabled(sinColocar > 0);
    // The count is added to the saved caption; adding it to the current one would pile up counts
    // at each return to the page.
    if (sinColocar > 0)
        RBPonerNoColocadas->setText(conDetalle(textoGuardado(RBPonerNoColocadas), QString::number(sinColocar)));
    // A session that is there, placed or not as the choice needs it.
    const auto sesion = [this](QRadioButton *radio, int s, bool colocadaHaceFalta) {
        // Disabled unless shown to be possible. The index test comes first because colocada reads
        // the table with it. A current session with Inicio 14 enables RBMoverActual and leaves
        // RBPonerActual disabled; with -1 it is the reverse.
        radio->setEnabled(false);
        if (indiceDeSesion(s) && colocada(s) == colocadaHaceFalta) {
            radio->setText(conDetalle(textoGuardado(radio), descripcion(s)));
            radio->setEnabled(true);
        }
    };
    sesion(RBPonerActual, SesionActual, false);
    sesion(RBPonerEditada, SesionEditada, false);
    RBMoverMarcadas->setEnabled(marcadas > 0);
    if (marcadas > 0)
        RBMoverMarcadas->setText(conDetalle(textoGuardado(RBMoverMarcadas), QString::number(marcadas)));
    sesion(RBMoverEditada, SesionEditada, true);
    sesion(RBMoverActual, SesionActual, true);
}

// The button must be one of conTexto: for another, find gives the end and index 7 lies beyond the
// seven captions. They are filled by the first showEvent.
const QString &TFormAsistenteGenerar::textoGuardado(const QRadioButton *radio) const
{
    const auto radios = conTexto();
    return m_textos[std::size_t(std::find(radios.begin(), radios.end(), radio) - radios.begin())];
}

void TFormAsistenteGenerar::lanzar()
{
    const struct
    {
        QRadioButton *radio;
        bool actual; // the launch works on the session in the information window
        const char *modo;
    } modos[] = {
        {RBPonerTodas, false, "PonerTodas"},       {RBPonerNoColocadas, false, "PonerNoColocadas"},
        {RBPonerEditada, false, "PonerEditada"},   {RBPonerActual, true, "PonerEditada"},
        {RBMoverNoCondic, false, "MoverNoCondic"}, {RBMoverMarcadas, false, "MoverMarcadas"},
        {RBMoverEditada, false, "MoverEditada"},   {RBMoverActual, true, "MoverEditada"},
    };
    for (const auto &m : modos) {
        if (!m.radio->isChecked())
            continue;
        // The choices for the current session share the mode names of the edited one, so the index
        // must be copied before the launcher runs. It is not restored here.
        if (m.actual)
            SesionEditada = SesionActual;
        // The launcher runs while the wizard still exists, and the window is closed only once it
        // returns. With an empty launcher the wizard just closes.
        if (m_lanzar)
            m_lanzar(QByteArray(m.modo));
        break;
    }
    close();
}

// Tag and the translation must be in place before exec, because showing the window reads both. The
// wizard lives on the stack and is destroyed once exec returns.
void AbrirAsistenteGenerar(TMainForm &principal, int tag, const TFormAsistenteGenerar::Lanzador &lanzar)
{
    TFormAsistenteGenerar asistente(&principal, lanzar);
    asistente.Tag = tag;
    principal.TraducirForm(asistente);
    asistente.exec();
}
