/*
 * Rebuilds a dBase work table with the unplaced sessions of a single teacher, group or room. The
 * table has to be opened and emptied first, because filling appends to whatever rows it holds.
 * Filling reads the global session table, gathers the owner's sessions as a list of indexes, and
 * then drops the later pieces whose class line has a first piece.
 */
#include "solution/SinColocar.h"

#include "solution/Informes.h"

#include "database/Catalogo.h"

#include "core/Tablas.h"

#include "platform/dbase/Database.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Table.h"

#include <unordered_set>

namespace {

const QString Archivo = QStringLiteral("SinColoc2.dbf");

bool tieneLosCampos(dbase::Table &tabla, const dbase::TableDef &def)
{
    for (const dbase::FieldDef &campo : def.fields)
        if (!tabla.findField(campo.name))
            return false;
    return true;
}

// The entity a session counts for in a table: its reassigned one, else its own.
std::int32_t titularDe(const Sesion &s, const std::vector<Entidad> &entidades)
{
    // The table is recognised by its address, so callers must pass the global vector itself; a
    // copy would yield Ninguno and list nothing.
    if (&entidades == &Profes)
        return IndiceValido(s.ProfReasignado) ? s.ProfReasignado : s.Prof;
    if (&entidades == &Grupos)
        return IndiceValido(s.GrupoReasignado) ? s.GrupoReasignado : s.Grupo;
    if (&entidades == &Aulas)
        return IndiceValido(s.AulaReasignada) ? s.AulaReasignada : s.Aula;
    return Ninguno;
}

} // namespace

void AbrirTablaSinColocar(dbase::Table &tabla)
{
    tabla.close();
    tabla.setDatabaseName(QStringLiteral("Zentos"));
    tabla.setTableName(Archivo);
    const dbase::TableDef &def = ArchivoDeTrabajo(QStringLiteral("SinColoc.DBF"))->definicion;
    dbase::Database &base = dbase::Database::get(tabla.databaseName());
    bool usable = false;
    if (base.tableExists(Archivo)) {
        try {
            tabla.setIndexName({});
            tabla.open();
            usable = tieneLosCampos(tabla, def);
        } catch (const dbase::DatabaseError &) {
        }
        // Closed after a good or a failed trial alike, before the file is emptied or created
        // again.
        tabla.close();
    }
    if (usable)
        base.emptyTable(Archivo);
    else
        base.createTable(Archivo, def);
    tabla.setIndexName(QStringLiteral("NUM"));
    tabla.open();
}

int LlenarSinColocar(dbase::Table &tabla, const std::vector<Entidad> &entidades, int indice)
{
    if (indice < 0 || std::size_t(indice) >= entidades.size())
        return 0;
    const std::int32_t titular = entidades[std::size_t(indice)].ID;
    // The owner's unplaced sessions; a later piece waits for the lines that
    // have a first piece, looked up only when one is met.
    std::vector<int> lista;
    std::unordered_set<std::int32_t> lineasDePiezas;
    for (int m = 0; m <= UltimaSesion; ++m) {
        const Sesion &s = Sesiones[std::size_t(m)];
        if (s.Inicio != -1)
            continue;
        const std::int32_t t = titularDe(s, entidades);
        if (!IndiceValido(t) || t != titular)
            continue;
        lista.push_back(m);
        if (s.Pieza > 0)
            lineasDePiezas.insert(s.Asig);
    }
    std::unordered_set<std::int32_t> conPrimera;
    if (!lineasDePiezas.empty())
        for (int m = 0; m <= UltimaSesion; ++m) {
            const Sesion &s = Sesiones[std::size_t(m)];
            if (s.Pieza == 0 && lineasDePiezas.contains(s.Asig))
                conPrimera.insert(s.Asig);
        }
    int filas = 0;
    for (const int m : lista) {
        const Sesion &s = Sesiones[std::size_t(m)];
        if (s.Pieza > 0 && conPrimera.contains(s.Asig))
            continue;
        // The number passed is the count of rows before this one, 0 for the first.
        AnadirSinColocar(tabla, m, filas++);
    }
    return filas;
}
