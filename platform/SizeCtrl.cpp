/*
 * Turns mouse and key events of registered widgets into selection, movement and resizing.
 * RegisterControl installs the object as event filter; a press selects and records the start
 * rectangles in m_inicio, mouse moves go through moverOTamano, and the release reports through
 * EndSizeMove. Arrow keys take the same path in a single step. m_inicio runs parallel to
 * m_targets, and colocarAsas must follow a change of selection, geometry or enabled state to keep
 * the handles in step. AjustarElemento stands apart: it works on a plain rectangle and uses no
 * component state.
 */
#include "platform/SizeCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <QPalette>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Edges are single bits, so a corner is the sum of two: top left is 1 | 2 = 3. Mover has a bit of
// its own and is not combined with them.
constexpr int BordeIzquierdo = 1;
constexpr int BordeSuperior = 2;
constexpr int BordeDerecho = 4;
constexpr int BordeInferior = 8;
constexpr int Mover = 16;

constexpr int TamAsa = 6;
constexpr int TamMinimo = 4;

// The eight handles around a control: corners and the middles of the edges.
constexpr int BordesAsas[] = {
    BordeIzquierdo | BordeSuperior, BordeSuperior, BordeDerecho | BordeSuperior, BordeDerecho,
    BordeDerecho | BordeInferior,   BordeInferior, BordeIzquierdo | BordeInferior, BordeIzquierdo,
};

// Dynamic property holding a handle's edge bits. Its presence is also how eventFilter tells a
// handle from a control.
const char *const PropiedadBordes = "bordesAsa";

// The right and bottom edges are left + width and top + height, one past QRect::right() and
// bottom(): with left 10 and width 20 the right handle is centred on 30, not 29.
QPoint centroAsa(const QRect &r, int bordes)
{
    const int x = bordes & BordeIzquierdo ? r.left() : bordes & BordeDerecho ? r.left() + r.width() : r.center().x();
    const int y = bordes & BordeSuperior ? r.top() : bordes & BordeInferior ? r.top() + r.height() : r.center().y();
    return {x, y};
}

} // namespace

TSizeCtrl::TSizeCtrl(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("SizeCtrl1"));
}

TSizeCtrl::~TSizeCtrl()
{
    // Handles are children of the targets' parents, which may have deleted them already; the
    // QPointer is then null and the delete does nothing.
    for (const QPointer<QWidget> &asa : m_asas)
        delete asa.data();
}

void TSizeCtrl::RegisterControl(QWidget *control)
{
    if (registrado(control))
        return;
    m_controles.push_back(control);
    control->installEventFilter(this);
}

// The lists hold plain pointers, so a control has to be unregistered before it is destroyed.
// Dropping it from the selection does not call TargetChange.
void TSizeCtrl::UnRegisterControl(QWidget *control)
{
    control->removeEventFilter(this);
    std::erase(m_controles, control);
    if (std::ranges::find(m_targets, control) != m_targets.end()) {
        std::erase(m_targets, control);
        colocarAsas();
    }
}

void TSizeCtrl::UnRegisterAll()
{
    ClearTargets();
    for (QWidget *control : m_controles)
        control->removeEventFilter(this);
    m_controles.clear();
}

bool TSizeCtrl::registrado(const QWidget *control) const
{
    return std::ranges::find(m_controles, control) != m_controles.end();
}

void TSizeCtrl::setEnabled(bool enabled)
{
    m_enabled = enabled;
    colocarAsas();
}

void TSizeCtrl::setGridSize(int tamano)
{
    // Zero and negative sizes become 1, which ajustar treats as no grid.
    m_rejilla = std::max(1, tamano);
}

void TSizeCtrl::ClearTargets()
{
    m_targets.clear();
    colocarAsas();
}

int TSizeCtrl::codigoWindows(int teclaQt)
{
    switch (teclaQt) {
    case Qt::Key_Left:
        return TeclaIzquierda;
    case Qt::Key_Up:
        return TeclaArriba;
    case Qt::Key_Right:
        return TeclaDerecha;
    case Qt::Key_Down:
        return TeclaAbajo;
    default:
        break;
    }
    // For letters and digits Qt's key values equal the Windows codes, such as 65 for A, so they
    // pass unchanged.
    if ((teclaQt >= Qt::Key_A && teclaQt <= Qt::Key_Z) || (teclaQt >= Qt::Key_0 && teclaQt <= Qt::Key_9))
        return teclaQt;
    return 0;
}

void TSizeCtrl::seleccionar(QWidget *control, bool anadir)
{
    const bool yaEsta = std::ranges::find(m_targets, control) != m_targets.end();
    // A plain press on a control already selected keeps the whole selection, so that a group can
    // be dragged by any member.
    if (!anadir && yaEsta)
        return;
    if (!anadir)
        m_targets.clear();
    if (!yaEsta)
        m_targets.push_back(control);
    colocarAsas();
    if (TargetChange)
        TargetChange();
}

void TSizeCtrl::colocarAsas()
{
    // The handles are kept while they are dragged, so they are moved and
    // recoloured rather than made again.
    std::erase_if(m_asas, [](const QPointer<QWidget> &asa) { return asa.isNull(); });
    const std::size_t necesarias = m_targets.size() * std::size(BordesAsas);
    while (m_asas.size() > necesarias) {
        // Hidden at once but deleted later, as the handle may still be in the middle of handling
        // an event.
        m_asas.back()->hide();
        m_asas.back()->deleteLater();
        m_asas.pop_back();
    }
    std::size_t n = 0;
    for (QWidget *target : m_targets) {
        // As siblings of the target, the handles share its coordinates, and its geometry() can be
        // used as it is.
        QWidget *padre = target->parentWidget();
        for (const int bordes : BordesAsas) {
            if (n == m_asas.size()) {
                auto *nueva = new QWidget(padre);
                nueva->setObjectName(QStringLiteral("AsaSizeCtrl"));
                nueva->setAutoFillBackground(true);
                nueva->installEventFilter(this);
                m_asas.emplace_back(nueva);
            }
            QWidget *asa = m_asas[n++];
            // setParent hides a widget; setVisible below brings it back.
            if (asa->parentWidget() != padre)
                asa->setParent(padre);
            asa->setProperty(PropiedadBordes, bordes);
            QPalette paleta = asa->palette();
            paleta.setColor(QPalette::Window, m_enabled ? QColor(0, 0, 128) : QColor(128, 128, 128));
            asa->setPalette(paleta);
            const QPoint centro = centroAsa(target->geometry(), bordes);
            asa->setGeometry(centro.x() - TamAsa / 2, centro.y() - TamAsa / 2, TamAsa, TamAsa);
            asa->setVisible(!target->isHidden());
            asa->raise();
        }
    }
}

int TSizeCtrl::ajustar(int valor) const
{
    if (m_rejilla <= 1)
        return valor;
    // Rounds down for negative values too, where plain division would go towards zero. With grid
    // 8, 11 has rest 3 and gives 8, 13 has rest 5 and gives 16, and -3 has -8 below it, rest 5,
    // and gives 0.
    const int abajo = valor >= 0 ? valor / m_rejilla * m_rejilla : -((-valor + m_rejilla - 1) / m_rejilla) * m_rejilla;
    return valor - abajo >= (m_rejilla + 1) / 2 ? abajo + m_rejilla : abajo;
}

void TSizeCtrl::moverOTamano(QPoint delta, int bordes)
{
    // Works from the start rectangles and the whole distance, not from the current geometry, so
    // that grid rounding does not add up over a drag.
    for (std::size_t i = 0; i < m_targets.size() && i < m_inicio.size(); ++i) {
        const QRect r = m_inicio[i];
        int izquierda = r.left();
        int arriba = r.top();
        int derecha = r.left() + r.width();
        int abajo = r.top() + r.height();
        // A move snaps only the left and top; the size stays as it was.
        if (bordes == Mover) {
            izquierda = ajustar(r.left() + delta.x());
            arriba = ajustar(r.top() + delta.y());
            derecha = izquierda + r.width();
            abajo = arriba + r.height();
        }
        // The edge stops TamMinimo short of the opposite one: without a grid, a left edge at 10
        // with the right at 30, dragged by 50, stops at 26.
        if (bordes & BordeIzquierdo)
            izquierda = std::min(ajustar(izquierda + delta.x()), derecha - TamMinimo);
        if (bordes & BordeDerecho)
            derecha = std::max(ajustar(derecha + delta.x()), izquierda + TamMinimo);
        if (bordes & BordeSuperior)
            arriba = std::min(ajustar(arriba + delta.y()), abajo - TamMinimo);
        if (bordes & BordeInferior)
            abajo = std::max(ajustar(abajo + delta.y()), arriba + TamMinimo);
        m_targets[i]->setGeometry(izquierda, arriba, derecha - izquierda, abajo - arriba);
    }
    colocarAsas();
}

bool TSizeCtrl::teclaPulsada(int teclaQt, bool mayusculas)
{
    // KeyDown is told of keys without a code as 0, and before anything moves; the selection is
    // read only afterwards.
    const int codigo = codigoWindows(teclaQt);
    if (KeyDown)
        KeyDown(codigo);
    if (codigo < TeclaIzquierda || codigo > TeclaAbajo || m_targets.empty())
        return false;
    const QPoint delta = codigo == TeclaIzquierda ? QPoint(-1, 0)
        : codigo == TeclaDerecha                 ? QPoint(1, 0)
        : codigo == TeclaArriba                  ? QPoint(0, -1)
                                                 : QPoint(0, 1);
    m_inicio.clear();
    for (QWidget *target : m_targets)
        m_inicio.push_back(target->geometry());
    // The grid is off for this step, or it would swallow the single pixel: with grid 8, 16 + 1
    // would round back to 16.
    const int rejilla = std::exchange(m_rejilla, 1);
    moverOTamano(delta, mayusculas ? (delta.x() ? BordeDerecho : BordeInferior) : Mover);
    m_rejilla = rejilla;
    if (EndSizeMove)
        EndSizeMove(mayusculas ? Dimensionando : Moviendo);
    return true;
}

bool TSizeCtrl::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_enabled)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *raton = static_cast<QMouseEvent *>(event);
        if (raton->button() != Qt::LeftButton)
            return false;
        const QVariant bordesAsa = widget->property(PropiedadBordes);
        if (!bordesAsa.isValid()) {
            if (MouseDown)
                MouseDown(widget, raton->position().toPoint());
            // The MouseDown callback may have unregistered the control; the press then ends here,
            // with no selection or drag.
            if (!registrado(widget))
                return true;
            seleccionar(widget, raton->modifiers() & Qt::ShiftModifier);
        }
        m_bordes = bordesAsa.isValid() ? bordesAsa.toInt() : Mover;
        m_arrastrado = false;
        // Global coordinates, because the widget under the mouse moves during the drag and its own
        // coordinates move with it.
        m_pulsado = raton->globalPosition().toPoint();
        m_inicio.clear();
        for (QWidget *target : m_targets)
            m_inicio.push_back(target->geometry());
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_bordes)
            return false;
        auto *raton = static_cast<QMouseEvent *>(event);
        const QPoint delta = raton->globalPosition().toPoint() - m_pulsado;
        // A shift of one pixel still counts as a click. Once the drag has begun the test no longer
        // applies, so the control can be brought back to its start.
        if (!m_arrastrado && delta.manhattanLength() < 2)
            return true;
        m_arrastrado = true;
        moverOTamano(delta, m_bordes);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_bordes)
            return false;
        const int estado = m_bordes == Mover ? Moviendo : Dimensionando;
        // Cleared before EndSizeMove is called, so the drag is already over for the callback. A
        // press without a drag ends without that call.
        m_bordes = 0;
        if (m_arrastrado && EndSizeMove)
            EndSizeMove(estado);
        m_arrastrado = false;
        return true;
    }
    case QEvent::KeyPress: {
        auto *tecla = static_cast<QKeyEvent *>(event);
        return teclaPulsada(tecla->key(), tecla->modifiers() & Qt::ShiftModifier);
    }
    default:
        return false;
    }
}

namespace {

// The grid line below valor and the one above it, when valor lies strictly
// between two of the first 1000 lines.
std::optional<std::pair<int, int>> entreLineas(int valor, int rejilla)
{
    // A value already on a line stays put, so snapping twice does not move an element further.
    if (valor <= 0 || valor % rejilla == 0 || valor / rejilla >= 1000)
        return std::nullopt;
    const int abajo = valor / rejilla * rejilla;
    return std::pair{abajo, abajo + rejilla};
}

} // namespace

QRect AjustarElemento(QRect r, QSize banda, int rejilla, int ultimaTecla, int estado)
{
    // The order matters: the right and bottom checks use the position already brought to 0 or
    // above. In a band 100 wide, an element 20 wide at 90 goes to 80.
    r.moveLeft(std::max(0, r.left()));
    r.moveTop(std::max(0, r.top()));
    if (r.left() + r.width() > banda.width())
        r.moveLeft(banda.width() - r.width());
    if (r.top() + r.height() > banda.height())
        r.moveTop(banda.height() - r.height());
    const bool horizontal = ultimaTecla == TeclaIzquierda || ultimaTecla == TeclaDerecha;
    const bool vertical = ultimaTecla == TeclaArriba || ultimaTecla == TeclaAbajo;
    // Towards smaller coordinates, that is left or up.
    const bool haciaAbajo = ultimaTecla == TeclaIzquierda || ultimaTecla == TeclaArriba;
    // Snapping turns the one-pixel arrow step into a grid step: with grid 8, an element at 16
    // moved left to 15 goes to 8, and one moved right to 17 goes to 24.
    if (estado == TSizeCtrl::Moviendo) {
        if (horizontal)
            if (const auto lineas = entreLineas(r.left(), rejilla))
                r.moveLeft(haciaAbajo ? lineas->first : lineas->second);
        if (vertical)
            if (const auto lineas = entreLineas(r.top(), rejilla))
                r.moveTop(haciaAbajo ? lineas->first : lineas->second);
        return r;
    }
    if (horizontal)
        if (const auto lineas = entreLineas(r.left() + r.width(), rejilla)) {
            const int ancho = (haciaAbajo ? lineas->first : lineas->second) - r.left();
            // A line at or before the left edge would leave no width, so the size is kept: left
            // 10, right edge 13 and grid 8 give 8 - 10 = -2.
            if (ancho > 0)
                r.setWidth(ancho);
        }
    if (vertical)
        if (const auto lineas = entreLineas(r.top() + r.height(), rejilla)) {
            const int alto = (haciaAbajo ? lineas->first : lineas->second) - r.top();
            if (alto > 0)
                r.setHeight(alto);
        }
    return r;
}
