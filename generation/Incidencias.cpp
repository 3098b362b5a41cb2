/*
 * Keeps the table of problems met by a generation run, creating it from the catalogue's layout on
 * first use. A run empties the table, calls empezar to clear the marks and the error, and then
 * calls anotar for each problem. Database errors raised while noting stay in m_error until
 * informarError shows the first of them.
 */
#include "generation/Incidencias.h"

#include "database/Catalogo.h"

#include "core/Idioma.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"

void CrearIncidenciasSiFalta()
{
    dbase::Database &base = dbase::Database::get(QString::fromLatin1(AliasIncidencias));
    const QString nombre = QString::fromLatin1(TablaIncidencias);
    if (base.tableExists(nombre))
        return;
    const ArchivoCatalogo *archivo = ArchivoDeTrabajo(nombre);
    if (!archivo)
        throw dbase::DatabaseError(QStringLiteral("No layout for %1").arg(nombre));
    base.createTable(nombre, archivo->definicion);
}

void VaciarIncidencias()
{
    CrearIncidenciasSiFalta();
    dbase::Database::get(QString::fromLatin1(AliasIncidencias)).emptyTable(QString::fromLatin1(TablaIncidencias));
}

void SumideroIncidencias::empezar()
{
    m_anotadas.clear();
    m_error.clear();
}

void SumideroIncidencias::anotar(int asig, QByteArrayView texto)
{
    if (asig < 0)
        return;
    if (std::size_t(asig) >= m_anotadas.size())
        m_anotadas.resize(std::size_t(asig) + 1, false);
    if (m_anotadas[std::size_t(asig)])
        return;
    // Marked before the write is tried, so a class line whose write fails is not tried again until
    // empezar clears the marks.
    m_anotadas[std::size_t(asig)] = true;
    try {
        CrearIncidenciasSiFalta();
        dbase::Table tabla(QString::fromLatin1(AliasIncidencias), QString::fromLatin1(TablaIncidencias));
        tabla.open();
        tabla.setIndexName(QStringLiteral("NASIG"));
        // A row already there wins: its text stays and the new one is dropped.
        if (!tabla.findKey({dbase::KeyValue(asig)})) {
            tabla.append();
            tabla.fieldByName("NASIG").setInt(asig);
            tabla.fieldByName("TEXTO").setBytes(texto);
            tabla.post();
        }
        tabla.close();
    } catch (const dbase::DatabaseError &e) {
        if (m_error.isEmpty())
            m_error = e.message();
    }
}

void SumideroIncidencias::informarError()
{
    if (m_error.isEmpty())
        return;
    const QByteArray texto = toCp1252(m_error);
    m_error.clear();
    Mensaje(texto, TextoTraducido("SAtencion", "Atenci\xF3n"), MB_OK | MB_ICONSTOP);
}
