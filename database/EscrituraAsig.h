#pragma once

#include <QString>

#include <memory>

namespace dbase {
class Database;
class WholeTableWrite;
} // namespace dbase

// A whole write of the class-line table (see dbase::WholeTableWrite). While
// an EscrituraAsigAplazada lives, the first one is held open at its commit()
// instead of writing the file, and those begun after it join it: the file is
// then written once, when the deferral ends, with every change made to the
// rows meanwhile. Ended without commit(), a write of its own drops its
// changes; one that joined leaves them to the deferral.
class EscrituraAsig
{
public:
    // Throws DatabaseError as dbase::WholeTableWrite.
    EscrituraAsig(const dbase::Database &database, const QString &tabla);
    ~EscrituraAsig();
    EscrituraAsig(const EscrituraAsig &) = delete;
    EscrituraAsig &operator=(const EscrituraAsig &) = delete;

    dbase::WholeTableWrite &escritura() { return *m_escritura; }
    // Writes the file, or leaves the rows to the deferral.
    void commit();

private:
    std::unique_ptr<dbase::WholeTableWrite> m_propia;
    dbase::WholeTableWrite *m_escritura = nullptr;
};

// Holds the whole writes of the class-line table while it lives. Made around
// the data window's creation from an import and the checks after it, whose
// numbering in the page's order would otherwise write the table whole a
// second time.
class EscrituraAsigAplazada
{
public:
    EscrituraAsigAplazada();
    // Writes the rows held; a table error is told to the user.
    ~EscrituraAsigAplazada();
    EscrituraAsigAplazada(const EscrituraAsigAplazada &) = delete;
    EscrituraAsigAplazada &operator=(const EscrituraAsigAplazada &) = delete;

private:
    friend class EscrituraAsig;
    std::unique_ptr<dbase::WholeTableWrite> m_retenida;
    EscrituraAsigAplazada *m_anterior;
};
