/*
 * Lets several writers share one whole write of a table. The newest living deferral, kept in
 * aplazada, takes over the first write committed; writes begun later borrow it, without using
 * their own database and table arguments, and the deferral's destructor commits it. Deferrals must
 * end in reverse order.
 */
#include "database/EscrituraAsig.h"

#include "database/Protegido.h"

#include "platform/dbase/WholeTableWrite.h"

namespace {
EscrituraAsigAplazada *aplazada = nullptr;
} // namespace

EscrituraAsig::EscrituraAsig(const dbase::Database &database, const QString &tabla)
{
    if (aplazada && aplazada->m_retenida) {
        m_escritura = aplazada->m_retenida.get();
        return;
    }
    m_propia = std::make_unique<dbase::WholeTableWrite>(database, tabla);
    m_escritura = m_propia.get();
}

EscrituraAsig::~EscrituraAsig() = default;

void EscrituraAsig::commit()
{
    if (!m_propia)
        return;
    if (aplazada && !aplazada->m_retenida)
        aplazada->m_retenida = std::move(m_propia);
    else
        m_propia->commit();
}

EscrituraAsigAplazada::EscrituraAsigAplazada()
    : m_anterior(aplazada)
{
    aplazada = this;
}

EscrituraAsigAplazada::~EscrituraAsigAplazada()
{
    aplazada = m_anterior;
    if (m_retenida)
        protegido([this] { m_retenida->commit(); });
}
