/*
 * Draws a dial whose hands show elapsed time and repaints it once a second while it runs. Start
 * and Stop only store readings of the clock function passed in, and painting works out the hands
 * afresh from the difference, so a late or missed tick never adds up to an error.
 */
#include "generationwindow/RelojAnalogico.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

RelojAnalogico::RelojAnalogico(QWidget *parent, Ahora ahora)
    : QWidget(parent), m_ahora(std::move(ahora))
{
    setMinimumSize(56, 56);
    // The second hand moves while the run lets the event loop in.
    auto *tic = new QTimer(this);
    tic->setInterval(1000);
    connect(tic, &QTimer::timeout, this, [this] {
        if (m_enMarcha)
            update();
    });
    tic->start();
}

void RelojAnalogico::Start()
{
    if (m_enMarcha)
        return;
    m_enMarcha = true;
    m_inicio = m_ahora();
    update();
}

void RelojAnalogico::Stop()
{
    if (!m_enMarcha)
        return;
    m_parada = m_ahora();
    m_enMarcha = false;
    update();
}

std::int64_t RelojAnalogico::transcurrido() const
{
    // Before the first Start both stored times are 0, so this gives 0.
    return (m_enMarcha ? m_ahora() : m_parada) - m_inicio;
}

void RelojAnalogico::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int lado = std::min(width(), height()) - 2;
    p.translate(width() / 2.0, height() / 2.0);
    // The dial is drawn in units of 200 across: a 72 pixel square scales by 70 / 200 = 0.35.
    p.scale(lado / 200.0, lado / 200.0);

    p.setPen(QPen(palette().color(QPalette::Dark), 4));
    p.setBrush(palette().color(QPalette::Base));
    p.drawEllipse(QPointF(0, 0), 96, 96);
    p.setPen(QPen(palette().color(QPalette::Text), 3));
    for (int i = 0; i < 12; ++i) {
        p.drawLine(QPointF(0, -88), QPointF(0, i % 3 == 0 ? -72 : -80));
        // Twelve turns of 30 degrees bring the painter upright again for the hands.
        p.rotate(30);
    }

    const double segundos = double(transcurrido()) / 1000.0;
    const auto aguja = [&](double vueltas, double largo, double grosor, const QColor &color) {
        p.save();
        p.rotate(vueltas * 360.0);
        p.setPen(QPen(color, grosor, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, 12), QPointF(0, -largo));
        p.restore();
    };
    const QColor texto = palette().color(QPalette::Text);
    // At 5400 s this hand has made 0.125 of a turn (45 degrees) and the next one 0.5.
    aguja(std::fmod(segundos / 43200.0, 1.0), 50, 8, texto);
    aguja(std::fmod(segundos / 3600.0, 1.0), 76, 5, texto);
    // Rounded down, so the hand jumps from second to second.
    aguja(std::fmod(std::floor(segundos) / 60.0, 1.0), 84, 2, QColor(200, 0, 0));
}
