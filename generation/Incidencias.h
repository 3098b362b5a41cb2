#pragma once

// The incidents of a generation run: problems the search met that the user
// should look at afterwards, one row per class line in Inciden.dbf of the
// working database.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// The alias of the working database, whose folder holds Inciden.dbf.
inline constexpr const char *AliasIncidencias = "Zentos";
inline constexpr const char *TablaIncidencias = "Inciden.dbf";

// Creates an empty Inciden.dbf when the working folder has none (the
// program's first run). Throws dbase::DatabaseError when it cannot.
void CrearIncidenciasSiFalta();
// Empties Inciden.dbf before a run, creating it first when missing. Throws
// dbase::DatabaseError when it cannot.
void VaciarIncidencias();

// Writes the rows. A failed write must not unwind the search: the first
// error is kept until the run has returned, then shown once.
class SumideroIncidencias
{
public:
    // A new run: no class line noted yet, no error.
    void empezar();
    // Appends (class line, texto) unless the table already has a row for
    // the class line; the file is opened at most once per class line and run.
    void anotar(int asig, QByteArrayView texto);
    const QString &error() const { return m_error; }
    // Shows the first error of the run, if any, and forgets it.
    void informarError();

private:
    std::vector<bool> m_anotadas;
    QString m_error;
};
