/*
 * Deferrals form a chain through m_anterior, newest first, with ultima as its head; a write looks
 * its table up there once, in its constructor. The first write committed moves its own
 * WholeTableWrite into the deferral, later ones borrow it, and the deferral's destructor commits
 * it. Deferrals must therefore end in the reverse order of their creation and outlive the writes
 * that found them.
 */
#include "database/EscrituraAplazada.h"

#include "database/Protegido.h"

#include "platform/dbase/Database.h"
#include "platform/dbase/WholeTableWrite.h"

namespace {
EscrituraAplazada *ultima = nullptr;
} // namespace

EscrituraEntera::EscrituraEntera(const dbase::Database &database, const QString &tabla)
    : m_aplazada(EscrituraAplazada::de(database, tabla))
{
    if (m_aplazada && m_aplazada->m_retenida) {
        m_escritura = m_aplazada->m_retenida.get();
        return;
    }
    m_propia = std::make_unique<dbase::WholeTableWrite>(database, tabla);
    m_escritura = m_propia.get();
}

EscrituraEntera::~EscrituraEntera() = default;

void EscrituraEntera::commit()
{
    if (!m_propia)
        return;
    // Only the ownership moves, so m_escritura still points at the same write; a second commit()
    // finds m_propia empty and does nothing.
    if (m_aplazada && !m_aplazada->m_retenida)
        m_aplazada->m_retenida = std::move(m_propia);
    else
        m_propia->commit();
}

EscrituraAplazada::EscrituraAplazada(const dbase::Database &database, const QString &tabla)
    : m_ruta(database.filePath(tabla)), m_anterior(ultima)
{
    ultima = this;
}

EscrituraAplazada::~EscrituraAplazada()
{
    ultima = m_anterior;
    if (m_retenida)
        protegido([this] { m_retenida->commit(); });
}

void EscrituraAplazada::descartar(const dbase::Database &database, const QString &tabla)
{
    // Ended without commit, the write reads the rows from the file again.
    if (EscrituraAplazada *aplazada = de(database, tabla))
        aplazada->m_retenida.reset();
}

EscrituraAplazada *EscrituraAplazada::de(const dbase::Database &database, const QString &tabla)
{
    if (!ultima)
        return nullptr;
    // The program names its tables without regard to case, as their files are found.
    const QString ruta = database.filePath(tabla);
    for (EscrituraAplazada *a = ultima; a; a = a->m_anterior)
        if (a->m_ruta.compare(ruta, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}
