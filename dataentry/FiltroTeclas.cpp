/*
 * Passes each printable key through TeclaLinea, which lets it by, blocks it or swaps it for
 * another character.
 */
#include "dataentry/FiltroTeclas.h"

#include "dataentry/Lineas.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

bool FiltroTeclas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto *tecla = static_cast<QKeyEvent *>(evento);
    if (tecla->text().size() != 1 || tecla->key() == Qt::Key_Backspace || !tecla->text().front().isPrint())
        return false;
    const std::optional<QChar> paso = TeclaLinea(m_campo, tecla->text().front());
    if (!paso)
        return true;
    if (*paso == tecla->text().front())
        return false;
    // The substitute goes in at the cursor and the original key is swallowed, so only one
    // character lands.
    if (auto *edit = qobject_cast<QLineEdit *>(objeto))
        edit->insert(QString(*paso));
    return true;
}
