#pragma once

// A small sizing component for designers: the controls registered with it
// are moved by dragging them and resized by dragging the navy handles around
// the selected ones (grey while the component is disabled). Several controls
// may be selected at once (Shift adds one) and move or resize together.
// Positions follow a grid. Arrow keys move the selection by one pixel, with
// Shift they resize it.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <array>
#include <functional>
#include <vector>

class QWidget;

// The Windows codes of the arrow keys the component reports.
inline constexpr int TeclaIzquierda = 37;
inline constexpr int TeclaArriba = 38;
inline constexpr int TeclaDerecha = 39;
inline constexpr int TeclaAbajo = 40;

class TSizeCtrl : public QObject
{
public:
    // The controls live on area, which is registered as well.
    explicit TSizeCtrl(QObject *parent);
    ~TSizeCtrl() override;

    static constexpr int Moviendo = 1;
    static constexpr int Dimensionando = 2;

    // A press on a registered control, the point in its own coordinates.
    std::function<void(QWidget *control, QPoint punto)> MouseDown;
    // The selection changed.
    std::function<void()> TargetChange;
    // A key pressed while the component had the focus, as a Windows key code.
    std::function<void(int tecla)> KeyDown;
    // A move (Moviendo) or resize (Dimensionando) has ended.
    std::function<void(int estado)> EndSizeMove;

    void RegisterControl(QWidget *control);
    void UnRegisterControl(QWidget *control);
    void UnRegisterAll();
    bool registrado(const QWidget *control) const;

    void setEnabled(bool enabled);
    bool enabled() const { return m_enabled; }
    // 1: free positions.
    void setGridSize(int tamano);
    int gridSize() const { return m_rejilla; }

    const std::vector<QWidget *> &targets() const { return m_targets; }
    void ClearTargets();

    // The key code of a Qt key: the arrows 37 to 40, letters and digits as
    // Windows has them, 0 for the others.
    static int codigoWindows(int teclaQt);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void seleccionar(QWidget *control, bool anadir);
    void colocarAsas();
    void moverOTamano(QPoint delta, int bordes);
    int ajustar(int valor) const;
    bool teclaPulsada(int teclaQt, bool mayusculas);

    std::vector<QWidget *> m_controles;
    std::vector<QWidget *> m_targets;
    std::vector<QPointer<QWidget>> m_asas;
    std::vector<QRect> m_inicio;
    QPoint m_pulsado;
    int m_bordes = 0; // the edges a drag changes; 0: no drag
    bool m_arrastrado = false;
    bool m_enabled = false;
    int m_rejilla = 1;
};

// Where a designer puts an element after a move or resize (estado) on a band
// of size banda with grid rejilla above 1: back inside the band at the left
// and top, then flush with its right and bottom edges when past them; and,
// when the last key was an arrow (ultimaTecla), the edge it moved goes to the
// grid line it moved towards (of the lines 0 to 999 times rejilla): a move
// snaps the left or top, a resize the right or bottom edge.
QRect AjustarElemento(QRect r, QSize banda, int rejilla, int ultimaTecla, int estado);
