#pragma once

// An analogue clock in timer mode: its hands show the time elapsed since it
// was started, and it keeps showing the last elapsed time once stopped.
// Time comes from the window's clock in milliseconds, so that a test moves
// it by hand.

#include <QWidget>

#include <cstdint>
#include <functional>

class RelojAnalogico : public QWidget
{
public:
    using Ahora = std::function<std::int64_t()>;

    RelojAnalogico(QWidget *parent, Ahora ahora);

    // Starting a clock that runs changes nothing; starting a stopped one
    // sets it to zero.
    void Start();
    void Stop();
    bool enMarcha() const { return m_enMarcha; }
    // Milliseconds elapsed since the start (until the stop).
    std::int64_t transcurrido() const;

    QSize sizeHint() const override { return {72, 72}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ahora m_ahora;
    bool m_enMarcha = false;
    std::int64_t m_inicio = 0;
    std::int64_t m_parada = 0;
};
