/*
 * Turns row and column sizes into a grid that scrolls by whole cells beside one fixed header row
 * and column. Rectangles, hit tests and painting are worked out on demand from the size vectors,
 * the top row and the left column, so no positions are cached. The clamping setters keep that
 * state in range and bring the scroll bars into line; a bar moved by the user comes back through
 * scrollContentsBy to the same setters. A key press or click moves the current cell before
 * keyPressed or mousePressed goes out.
 */
#include "solution/DrawGrid.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

DrawGrid::DrawGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent draws nothing beyond the last row and column, so the viewport fills that area
    // itself.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setColCount(5);
    setRowCount(5);
}

void DrawGrid::setColCount(int n)
{
    // The resize comes first because the clamps below read the new count. Both setters return
    // early when nothing changes, hence the explicit bar update and repaint after them.
    m_anchos.resize(std::size_t(std::max(n, 0)), m_anchoDefecto);
    setCurrentCell(m_col, m_row);
    setLeftCol(m_colIzquierda);
    actualizarBarras();
    viewport()->update();
}

void DrawGrid::setRowCount(int n)
{
    m_altos.resize(std::size_t(std::max(n, 0)), m_altoDefecto);
    setCurrentCell(m_col, m_row);
    setTopRow(m_filaSuperior);
    actualizarBarras();
    viewport()->update();
}

void DrawGrid::setColWidth(int col, int ancho)
{
    if (col < 0 || col >= colCount())
        return;
    // A width of 0 hides the column: its rectangle is empty and paintEvent skips it.
    m_anchos[std::size_t(col)] = std::max(ancho, 0);
    actualizarBarras();
    viewport()->update();
}

void DrawGrid::setRowHeight(int row, int alto)
{
    if (row < 0 || row >= rowCount())
        return;
    m_altos[std::size_t(row)] = std::max(alto, 0);
    actualizarBarras();
    viewport()->update();
}

int DrawGrid::colWidth(int col) const
{
    return col >= 0 && col < colCount() ? m_anchos[std::size_t(col)] : 0;
}

int DrawGrid::rowHeight(int row) const
{
    return row >= 0 && row < rowCount() ? m_altos[std::size_t(row)] : 0;
}

// Row 0 and column 0 are headers as soon as there is something beside them.
int DrawGrid::primeraMovil(bool filas) const
{
    // The result serves both as the number of fixed lines and as the index of the first one that
    // scrolls. A lone row or column is not a header and stays selectable.
    return (filas ? rowCount() : colCount()) > 1 ? 1 : 0;
}

void DrawGrid::setCurrentCell(int col, int row)
{
    // The bounds stay ordered even in an empty grid, since the lower one is 1 only when there are
    // at least two columns.
    const int c = std::clamp(col, primeraMovil(false), std::max(colCount() - 1, 0));
    const int r = std::clamp(row, primeraMovil(true), std::max(rowCount() - 1, 0));
    const bool cambia = c != m_col || r != m_row;
    m_col = c;
    m_row = r;
    // Into view: the top row or left column moves as little as it can.
    if (m_row < m_filaSuperior)
        setTopRow(m_row);
    else
        while (m_filaSuperior < m_row && m_row >= m_filaSuperior + visibleRowCount())
            setTopRow(m_filaSuperior + 1);
    if (m_col < m_colIzquierda)
        setLeftCol(m_col);
    else
        while (m_colIzquierda < m_col && m_col >= m_colIzquierda + visibleColCount())
            setLeftCol(m_colIzquierda + 1);
    if (cambia)
        viewport()->update();
}

int DrawGrid::ultimaFilaSuperior() const
{
    // Walks up from the last row while the one above still fits whole. With a height of 100 and
    // five rows of 24, 76 remain under the header: rows 4, 3 and 2 take 72, so the result is 2.
    const int fija = primeraMovil(true) ? rowHeight(0) : 0;
    int alto = viewport()->height() - fija;
    int fila = rowCount() - 1;
    while (fila > primeraMovil(true) && alto - rowHeight(fila) >= rowHeight(fila - 1)) {
        alto -= rowHeight(fila);
        --fila;
    }
    return std::max(fila, primeraMovil(true));
}

int DrawGrid::ultimaColIzquierda() const
{
    const int fija = primeraMovil(false) ? colWidth(0) : 0;
    int ancho = viewport()->width() - fija;
    int col = colCount() - 1;
    while (col > primeraMovil(false) && ancho - colWidth(col) >= colWidth(col - 1)) {
        ancho -= colWidth(col);
        --col;
    }
    return std::max(col, primeraMovil(false));
}

void DrawGrid::setTopRow(int row)
{
    const int f = std::clamp(row, primeraMovil(true), ultimaFilaSuperior());
    if (f == m_filaSuperior)
        return;
    m_filaSuperior = f;
    actualizarBarras();
    viewport()->update();
    emit topLeftChanged();
}

void DrawGrid::setLeftCol(int col)
{
    const int c = std::clamp(col, primeraMovil(false), ultimaColIzquierda());
    if (c == m_colIzquierda)
        return;
    m_colIzquierda = c;
    actualizarBarras();
    viewport()->update();
    emit topLeftChanged();
}

int DrawGrid::visibleRowCount() const
{
    int alto = viewport()->height() - (primeraMovil(true) ? rowHeight(0) : 0);
    int n = 0;
    // Counts whole rows only; one cut by the bottom edge is left out, and paintEvent adds it back.
    for (int f = m_filaSuperior; f < rowCount() && alto >= rowHeight(f); ++f, ++n)
        alto -= rowHeight(f);
    return std::max(n, 1);
}

int DrawGrid::visibleColCount() const
{
    int ancho = viewport()->width() - (primeraMovil(false) ? colWidth(0) : 0);
    int n = 0;
    for (int c = m_colIzquierda; c < colCount() && ancho >= colWidth(c); ++c, ++n)
        ancho -= colWidth(c);
    return std::max(n, 1);
}

QRect DrawGrid::cellRect(int col, int row) const
{
    if (col < 0 || row < 0 || col >= colCount() || row >= rowCount())
        return {};
    const auto posicion = [](const std::vector<int> &tam, int fija, int primera, int i) -> int {
        if (i < fija)
            return 0;
        if (i < primera)
            return -1;
        int p = fija ? tam[0] : 0;
        for (int k = primera; k < i; ++k)
            p += tam[std::size_t(k)];
        return p;
    };
    const int x = posicion(m_anchos, primeraMovil(false), m_colIzquierda, col);
    const int y = posicion(m_altos, primeraMovil(true), m_filaSuperior, row);
    if (x < 0 || y < 0)
        return {};
    return {x, y, colWidth(col), rowHeight(row)};
}

bool DrawGrid::cellAt(const QPoint &punto, int &col, int &row) const
{
    const auto buscar = [](const std::vector<int> &tam, int fija, int primera, int p) -> int {
        if (p < 0 || tam.empty())
            return -1;
        if (fija) {
            if (p < tam[0])
                return 0;
            p -= tam[0];
        }
        for (int k = primera; k < int(tam.size()); ++k) {
            if (p < tam[std::size_t(k)])
                return k;
            p -= tam[std::size_t(k)];
        }
        return -1;
    };
    // Both outputs are written even on failure, with -1 for the axis that missed.
    col = buscar(m_anchos, primeraMovil(false), m_colIzquierda, punto.x());
    row = buscar(m_altos, primeraMovil(true), m_filaSuperior, punto.y());
    return col >= 0 && row >= 0;
}

void DrawGrid::actualizarBarras()
{
    // Without the blockers, setting a range or value would call scrollContentsBy and re-enter the
    // setters while the bars are only partly updated.
    const QSignalBlocker v(verticalScrollBar());
    const QSignalBlocker h(horizontalScrollBar());
    verticalScrollBar()->setRange(0, ultimaFilaSuperior() - primeraMovil(true));
    verticalScrollBar()->setPageStep(visibleRowCount());
    // Bar value 0 stands for the first row that scrolls, so the header offset is taken off here
    // and added back in scrollContentsBy.
    verticalScrollBar()->setValue(m_filaSuperior - primeraMovil(true));
    horizontalScrollBar()->setRange(0, ultimaColIzquierda() - primeraMovil(false));
    horizontalScrollBar()->setPageStep(visibleColCount());
    horizontalScrollBar()->setValue(m_colIzquierda - primeraMovil(false));
}

void DrawGrid::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    // The pixel deltas are ignored: the bars count rows and columns, so their absolute values give
    // the new origin.
    setTopRow(verticalScrollBar()->value() + primeraMovil(true));
    setLeftCol(horizontalScrollBar()->value() + primeraMovil(false));
}

void DrawGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A larger viewport lowers the last allowed top row and left column, so both are clamped again
    // to avoid blank space after the last cells.
    setTopRow(m_filaSuperior);
    setLeftCol(m_colIzquierda);
    actualizarBarras();
}

void DrawGrid::repaintCells()
{
    if (m_pintada)
        viewport()->repaint();
    else
        viewport()->update();
}

void DrawGrid::paintEvent(QPaintEvent * /*event*/)
{
    // From the first paint on, repaintCells paints at once instead of queuing an update.
    m_pintada = true;
    QPainter pintor(viewport());
    if (onPaint) {
        onPaint(pintor);
        return;
    }
    if (!onDrawCell)
        return;
    const auto pintar = [&](int c, int f) {
        const QRect r = cellRect(c, f);
        if (r.isEmpty() || !r.intersects(viewport()->rect()))
            return;
        pintor.save();
        // Save and restore keep the clip, and any pen or font set by the callback, from leaking
        // into the next cell.
        pintor.setClipRect(r);
        onDrawCell(pintor, c, f, r);
        pintor.restore();
    };
    // One more than the whole rows, to include a partly visible one: top row 2 with three whole
    // rows gives 5, capped at the last row.
    const int ultimaFila = std::min(rowCount() - 1, m_filaSuperior + visibleRowCount());
    const int ultimaCol = std::min(colCount() - 1, m_colIzquierda + visibleColCount());
    // With a single row there is no header, and the loop below paints row 0 instead.
    if (primeraMovil(true))
        for (int c = 0; c <= ultimaCol; ++c)
            if (c == 0 || c >= m_colIzquierda)
                pintar(c, 0);
    for (int f = m_filaSuperior; f <= ultimaFila; ++f)
        for (int c = 0; c <= ultimaCol; ++c)
            if ((c == 0 && primeraMovil(false)) || c >= m_colIzquierda)
                pintar(c, f);
}

QAction *AccionDeTecla(const std::vector<QAction *> &acciones, const QKeyEvent &event)
{
    const QKeySequence tecla(event.keyCombination());
    // The first match in list order wins. A shortcut of several chords matches only partially on
    // its first key, so it is passed over.
    for (QAction *accion : acciones)
        if (accion && !accion->shortcut().isEmpty() && accion->shortcut().matches(tecla) == QKeySequence::ExactMatch)
            return accion;
    return nullptr;
}

bool DrawGrid::event(QEvent *event)
{
    // The grid's own keys win over the window's shortcuts of the same keys.
    if (event->type() == QEvent::ShortcutOverride && AccionDeTecla(m_acciones, *static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void DrawGrid::keyPressEvent(QKeyEvent *event)
{
    if (QAction *accion = AccionDeTecla(m_acciones, *event)) {
        if (accion->isEnabled())
            accion->trigger();
        event->accept();
        emit keyPressed(event);
        return;
    }
    // The moves below may ask for cells outside the grid, as setCurrentCell clamps them: page up
    // from row 2 with three visible rows asks for -1 and lands on row 1.
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrentCell(m_col - 1, m_row);
        break;
    case Qt::Key_Right:
        setCurrentCell(m_col + 1, m_row);
        break;
    case Qt::Key_Up:
        setCurrentCell(m_col, m_row - 1);
        break;
    case Qt::Key_Down:
        setCurrentCell(m_col, m_row + 1);
        break;
    case Qt::Key_PageUp:
        setCurrentCell(m_col, m_row - visibleRowCount());
        break;
    case Qt::Key_PageDown:
        setCurrentCell(m_col, m_row + visibleRowCount());
        break;
    case Qt::Key_Home:
        setCurrentCell(primeraMovil(false), m_row);
        break;
    case Qt::Key_End:
        setCurrentCell(colCount() - 1, m_row);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        emit keyPressed(event);
        return;
    }
    event->accept();
    emit keyPressed(event);
}

void DrawGrid::keyReleaseEvent(QKeyEvent *event)
{
    // A held key repeats keyPressed but gives a single keyReleased, when it is really let go.
    if (!event->isAutoRepeat())
        emit keyReleased(event);
}

void DrawGrid::mousePressEvent(QMouseEvent *event)
{
    int c = 0, f = 0;
    // A click on a header selects the nearest cell that scrolls, through the clamp. Other buttons,
    // and clicks off the cells, leave the current cell alone but are still signalled.
    if (event->button() == Qt::LeftButton && cellAt(event->position().toPoint(), c, f))
        setCurrentCell(c, f);
    emit mousePressed(event);
}

void DrawGrid::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(event);
}

void DrawGrid::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event);
}

void DrawGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit doubleClicked(event);
    // The second click's press comes only as this event: it is a press too.
    mousePressEvent(event);
}
