#pragma once

// The generation window's small map of the groups' timetables: one row per
// group, one column per hour (or half-hour) of the week, three pixels a
// cell; a cell takes the colour of the subject placed there.

#include <QRect>
#include <QWidget>

#include <vector>

// The box the map is centred in, and the size of one cell.
inline constexpr int AnchoCajaCuadritos = 210;
inline constexpr int AltoCajaCuadritos = 141;
inline constexpr int LadoCuadrito = 3;
// The colour of a free cell (0x00BBGGRR).
inline constexpr unsigned ColorCuadritoLibre = 14008331;

// The map's columns for the timetable structure in hand.
int ColumnasCuadritos();
// Where the map of `filas` groups and `columnas` columns sits in its box:
// at most the box, centred in it.
QRect GeometriaCuadritos(int filas, int columnas);

// The groups of the map in order, as many entries as groups exist: the IDs
// of the working groups table's rows (below MaxGrupos) when it has any,
// else the core's groups in index order.
std::vector<int> GruposCuadritos();

class RejillaCuadritos : public QWidget
{
public:
    explicit RejillaCuadritos(QWidget *parent);

    // The rows to draw and the columns of the week; the widget takes the
    // size they need, at most the box, centred in it.
    void dimensionar(std::vector<int> grupos);
    // The map is painted again at the next paint. The search asks for it at
    // every ring it moves, millions of times a run: once asked, it is not
    // asked again until the map was painted.
    void refrescar()
    {
        if (!m_pintarPedido) {
            m_pintarPedido = true;
            update();
        }
    }
    int filas() const { return int(m_grupos.size()); }
    int columnas() const { return m_columnas; }
    const std::vector<int> &grupos() const { return m_grupos; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<int> m_grupos;
    int m_columnas = 0;
    bool m_pintarPedido = false;
};
