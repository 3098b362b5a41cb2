#pragma once

// A bound on what the user types into a line edit: a key that would make the
// text longer than the limit is refused. Unlike QLineEdit's maxLength it
// leaves a longer text set from code whole.

#include <QObject>

class QLineEdit;

class LimiteTecleo : public QObject
{
public:
    // Installed on edit, which owns it.
    LimiteTecleo(QLineEdit &edit, int limite);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QLineEdit &m_edit;
    int m_limite;
};
