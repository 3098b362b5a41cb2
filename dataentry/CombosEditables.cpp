/*
 * Keeps combos waiting and makes them editable by page or all together, dropping them from the
 * list once handled.
 */
#include "dataentry/CombosEditables.h"

#include <QComboBox>

#include <algorithm>

void CombosEditables::anadir(QComboBox &combo)
{
    m_pendientes.emplace_back(&combo);
}

void CombosEditables::editablesEn(const QWidget *pagina)
{
    if (!pagina)
        return;
    // A destroyed combo reads as null and falls on the page's side, so the erase removes it too.
    const auto fueraDePagina = [pagina](const QPointer<QComboBox> &c) { return c && !pagina->isAncestorOf(c); };
    const auto enPagina = std::stable_partition(m_pendientes.begin(), m_pendientes.end(), fueraDePagina);
    for (auto it = enPagina; it != m_pendientes.end(); ++it)
        if (*it)
            (*it)->setEditable(true);
    m_pendientes.erase(enPagina, m_pendientes.end());
}

void CombosEditables::hacerEditables()
{
    for (const QPointer<QComboBox> &c : m_pendientes)
        if (c)
            c->setEditable(true);
    m_pendientes.clear();
}
