/*
 * Blocks a printable key press that would take a line edit past its limit; other events pass
 * through. The filter is a child of the edit and is destroyed with it.
 */
#include "dataentry/LimiteTecleo.h"

#include <QKeyEvent>
#include <QLineEdit>

LimiteTecleo::LimiteTecleo(QLineEdit &edit, int limite) : QObject(&edit), m_edit(edit), m_limite(limite)
{
    edit.installEventFilter(this);
}

bool LimiteTecleo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != &m_edit || evento->type() != QEvent::KeyPress)
        return false;
    const QString texto = static_cast<QKeyEvent *>(evento)->text();
    if (texto.isEmpty() || !texto.at(0).isPrint())
        return false;
    // Typing replaces the selection: with 10 characters, 3 selected and limit 8, one key gives 8
    // and passes.
    const qsizetype queda = m_edit.text().size() - m_edit.selectedText().size();
    return queda + texto.size() > m_limite;
}
