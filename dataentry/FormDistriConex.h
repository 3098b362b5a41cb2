#pragma once

// The connection-distribution tool docked beside the connections page: the
// grid of the connection on view, level by level, with its colours, and the
// commands that rebuild it, ask for other arrangements, fix it, and drag
// blocks of columns of a flexible connection.

#include "dataentry/DistribucionConex.h"

#include <QWidget>

#include <optional>

class MuestraColor;
class QCheckBox;
class QLabel;
class QPainter;
class QPushButton;
class RejillaDibujada;

class TFormDistriConex : public QWidget
{
public:
    explicit TFormDistriConex(QWidget *owner);

    // Shows connection c and sizes the grid for it.
    void CargarConex(int c);
    // The grid's columns and rows for the connection shown; the grid and
    // Panel1 hidden when the connection has neither rows nor columns.
    void DimensionarRejilla();

    void DGConexDrawCell(QPainter &painter, int columna, int fila, const QRect &rect) const;
    void BActDistribSesClick();
    void BOtraClick();
    void BOtra2Click();
    void BColorConexClick();
    void CBFijarConexClick();
    void MostrarDiaHora();
    void DGConexMouseDown(std::optional<QPoint> celda);
    void DGConexMouseUp(std::optional<QPoint> celda);

    DistribucionConex &Estado() { return m_estado; }

    QWidget *Panel1;
    QPushButton *BColorConex;
    QWidget *PanelMuestras;
    MuestraColor *ShapeMuestraConex;
    MuestraColor *ShapeMuestraSolidoConex;
    QLabel *LMuestraConex;
    QLabel *LMuestraSolidoConex;
    QLabel *LDistribucion;
    QPushButton *BActDistribSes;
    QPushButton *BOtra;
    QPushButton *BOtra2;
    QCheckBox *CBFijarConex;
    QLabel *LDiaHora;
    QWidget *Panel6;
    RejillaDibujada *DGConex;

private:
    DistribucionConex m_estado;
};
