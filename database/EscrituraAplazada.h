#pragma once

#include <QString>

#include <memory>

namespace dbase {
class Database;
class WholeTableWrite;
} // namespace dbase

// A whole write of a working table (see dbase::WholeTableWrite). While an
// EscrituraAplazada of the same table lives, the first one committed is held
// open instead of writing the file, and those begun after it join it: the
// file is then written once, when the deferral ends, with every change made
// to the rows meanwhile. Ended without commit(), a write of its own drops its
// changes; one that joined leaves them to the deferral. A write of any other
// table is written at its commit, as ever.
class EscrituraEntera
{
public:
    // Throws DatabaseError as dbase::WholeTableWrite.
    EscrituraEntera(const dbase::Database &database, const QString &tabla);
    ~EscrituraEntera();
    EscrituraEntera(const EscrituraEntera &) = delete;
    EscrituraEntera &operator=(const EscrituraEntera &) = delete;

    dbase::WholeTableWrite &escritura() { return *m_escritura; }
    // Writes the file, or leaves the rows to the deferral.
    void commit();

private:
    std::unique_ptr<dbase::WholeTableWrite> m_propia;
    dbase::WholeTableWrite *m_escritura = nullptr;
    class EscrituraAplazada *m_aplazada = nullptr;
};

// Holds the whole writes of one table while it lives. Made around an import
// and the data window and checks that follow it, each of which would
// otherwise write the class lines whole once more.
class EscrituraAplazada
{
public:
    // The table as the database finds it on disk, whatever the case of its name.
    EscrituraAplazada(const dbase::Database &database, const QString &tabla);
    // Writes the rows held; a table error is told to the user.
    ~EscrituraAplazada();
    EscrituraAplazada(const EscrituraAplazada &) = delete;
    EscrituraAplazada &operator=(const EscrituraAplazada &) = delete;

    // Drops the rows a deferral of the table holds, leaving the table as its
    // file has it: for a table about to be made again from the core.
    static void descartar(const dbase::Database &database, const QString &tabla);

private:
    friend class EscrituraEntera;
    static EscrituraAplazada *de(const dbase::Database &database, const QString &tabla);

    QString m_ruta;
    std::unique_ptr<dbase::WholeTableWrite> m_retenida;
    EscrituraAplazada *m_anterior;
};
