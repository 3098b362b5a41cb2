#pragma once

// A sample of a subject's colours as the timetable draws them: the
// background in its brush style with the word "Texto" in the letter colour.

#include <QColor>
#include <QWidget>

class QLabel;

// The brush of a stored style 0..7: solid, clear, horizontal, vertical,
// diagonal, backward diagonal, cross, diagonal cross. Others draw solid.
Qt::BrushStyle EstiloPincel(int estilo);

class MuestraColor : public QWidget
{
public:
    // The label is the caller's, named as the caller names it; it is laid over the sample.
    MuestraColor(QWidget *padre, const char *nombre, QLabel *rotulo);

    void ponerFondo(const QColor &color);
    void ponerEstilo(Qt::BrushStyle estilo);
    void ponerLetra(const QColor &color);

    QColor fondo() const { return m_fondo; }
    Qt::BrushStyle estilo() const { return m_estilo; }
    QColor letra() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_rotulo;
    QColor m_fondo = Qt::white;
    Qt::BrushStyle m_estilo = Qt::SolidPattern;
};

// The two samples of a colour panel side by side, filling panel, each over
// its label "Texto": ShapeMuestra takes the brush style, ShapeMuestraSolido
// stays solid.
void CrearMuestras(QWidget &panel, QLabel *&LabelMuestra, QLabel *&LabelMuestraSolido, MuestraColor *&ShapeMuestra,
                   MuestraColor *&ShapeMuestraSolido);
