#pragma once

// The distribution grid of the session dialogs: a grid without fixed rows
// or columns, grid lines 2 pixels wide, drawn and picked by RejillaConex.

#include "solution/RejillaConex.h"

#include <QWidget>

class DGConex : public QWidget
{
    Q_OBJECT

public:
    DGConex(VentanaSesion ventana, QWidget *parent = nullptr);

    // Lays the grid out for session sesion, hidden when the information
    // window has nothing to draw.
    void Preparar(int sesion);

    RejillaConex &rejilla() { return m_rejilla; }
    int rowCount() const { return m_tamano.Filas; }
    int colCount() const { return m_tamano.Columnas; }
    QRect cellRect(int col, int row) const;

    QSize sizeHint() const override;

signals:
    // A click picked a session: SesionActual holds it.
    void sesionElegida();
    // A double click on the grid.
    void dobleClic();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int altoFila(int row) const;

    RejillaConex m_rejilla;
    TamanoRejillaConex m_tamano;
};
