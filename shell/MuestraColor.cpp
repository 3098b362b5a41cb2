/*
 * Draws a colour sample and builds the pair of samples of a colour panel. The setters for
 * background and style store their value and ask for a repaint, and paintEvent draws from what is
 * stored. The letter colour is kept only in the palette of the label laid over the sample, which
 * draws itself.
 */
#include "shell/MuestraColor.h"

#include "shell/Componentes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <array>

Qt::BrushStyle EstiloPincel(int estilo)
{
    // The position in this array is the stored style number, so the order must stay: 4 gives
    // FDiagPattern, while -1 and 8 fall outside and give solid.
    static constexpr std::array Estilos{Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,   Qt::VerPattern,
                                        Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return estilo >= 0 && estilo < int(Estilos.size()) ? Estilos[std::size_t(estilo)] : Qt::SolidPattern;
}

MuestraColor::MuestraColor(QWidget *padre, const char *nombre, QLabel *rotulo) : QWidget(padre), m_rotulo(rotulo)
{
    setObjectName(QString::fromLatin1(nombre));
    setMinimumSize(48, 32);
    auto *capa = new QVBoxLayout(this);
    // The layout makes the label a child of this sample, whatever parent it had, so it is also
    // destroyed with it.
    capa->addWidget(rotulo, 0, Qt::AlignCenter);
    QFont letra(QStringLiteral("Arial"));
    letra.setPixelSize(13);
    rotulo->setFont(letra);
}

void MuestraColor::ponerFondo(const QColor &color)
{
    m_fondo = color;
    update();
}

void MuestraColor::ponerEstilo(Qt::BrushStyle estilo)
{
    m_estilo = estilo;
    update();
}

void MuestraColor::ponerLetra(const QColor &color)
{
    // The palette is changed as a copy and set back, which makes the label redraw; the sample
    // itself needs no update.
    QPalette paleta = m_rotulo->palette();
    paleta.setColor(QPalette::WindowText, color);
    m_rotulo->setPalette(paleta);
}

QColor MuestraColor::letra() const
{
    return m_rotulo->palette().color(QPalette::WindowText);
}

void MuestraColor::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    // The base colour goes first because a pattern brush leaves gaps and NoBrush paints nothing.
    pintor.fillRect(rect(), palette().color(QPalette::Base));
    pintor.fillRect(rect(), QBrush(m_fondo, m_estilo));
    pintor.setPen(palette().color(QPalette::Mid));
    // A one-pixel outline extends one pixel past the rectangle given: at width 48 its right side
    // would fall on column 48, outside the widget, so it is drawn one smaller.
    pintor.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CrearMuestras(QWidget &panel, QLabel *&LabelMuestra, QLabel *&LabelMuestraSolido, MuestraColor *&ShapeMuestra,
                   MuestraColor *&ShapeMuestraSolido)
{
    LabelMuestra = componente<QLabel>(&panel, "LabelMuestra", QStringLiteral("Texto"));
    LabelMuestraSolido = componente<QLabel>(&panel, "LabelMuestraSolido", QStringLiteral("Texto"));
    ShapeMuestra = new MuestraColor(&panel, "ShapeMuestra", LabelMuestra);
    ShapeMuestraSolido = new MuestraColor(&panel, "ShapeMuestraSolido", LabelMuestraSolido);
    auto *fila = new QHBoxLayout(&panel);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    fila->addWidget(ShapeMuestra);
    fila->addWidget(ShapeMuestraSolido);
}
