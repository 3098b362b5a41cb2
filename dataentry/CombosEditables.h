#pragma once

#include <QPointer>

#include <vector>

class QComboBox;
class QWidget;

// Combos the user types into on a page not in view when the window opens.
// An editable combo carries a line edit, a completer and its popup list; a
// combo added here is made editable the first time its page comes into view
// or anything asks for all of them, and is an ordinary combo until then.
class CombosEditables
{
public:
    void anadir(QComboBox &combo);
    // Makes editable every waiting combo inside pagina.
    void editablesEn(const QWidget *pagina);
    // Makes editable every waiting combo.
    void hacerEditables();

private:
    std::vector<QPointer<QComboBox>> m_pendientes;
};
