/*
 * Refills three tables from the lists held in memory, dropping the rows they had. llenar does the
 * common work for each file and calls the function it is given to add the fields particular to
 * that list. Tables over these files should be closed beforehand, as for VaciarTabla.
 */
#include "database/EntidadesATablas.h"

#include "database/DataMod.h"

#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"

namespace {

template <std::size_t N>
void texto(dbase::Table &tabla, const char *campo, const char (&valor)[N])
{
    tabla.fieldByName(campo).setBytes(fieldBytes(valor));
}

void llenar(const QString &archivo, const std::vector<Entidad> &entidades, int cuenta,
            void (*campos)(dbase::Table &, const Entidad &))
{
    dbase::Database &base = DataMod->Database;
    if (!base.tableExists(archivo))
        return;
    base.emptyTable(archivo);
    // A table object of its own, so the handlers TDataMod binds to its tables do not run for these
    // rows.
    dbase::Table tabla(base.name(), archivo);
    tabla.open();
    // Stops at the smaller bound: with cuenta 5 and 3 entities, 3 are read.
    for (int i = 0; i < cuenta && std::size_t(i) < entidades.size(); ++i) {
        const Entidad &e = entidades[std::size_t(i)];
        if (e.ID >= Ninguno)
            continue;
        tabla.append();
        tabla.fieldByName("ID").setInt(e.ID);
        tabla.fieldByName("N").setInt(e.N);
        texto(tabla, "ABREV", e.ABREV);
        campos(tabla, e);
        tabla.post();
    }
    tabla.close();
}

} // namespace

void EntidadesATablas()
{
    if (!DataMod)
        return;
    llenar(QStringLiteral("prof.dbf"), Profes, NProfes, [](dbase::Table &t, const Entidad &e) {
        texto(t, "NOMBRE", e.NOMBRE);
        texto(t, "DEPART", e.DEPART);
    });
    llenar(QStringLiteral("grup.DBF"), Grupos, NGrupos, [](dbase::Table &t, const Entidad &e) {
        texto(t, "TURNO", e.DatosGrupo.TURNO);
        texto(t, "NIVEL", e.DatosGrupo.NIVEL);
        texto(t, "CURSO", e.DatosGrupo.CURSO);
        texto(t, "GRUPO", e.DatosGrupo.GRUPO);
        texto(t, "DESCRIP", e.DESCRIP);
    });
    llenar(QStringLiteral("aula.DBF"), Aulas, NAulas, [](dbase::Table &t, const Entidad &e) {
        texto(t, "NOMBRE", e.NOMBRE);
        // Keeps the first character only: 'B' gives one byte, and a zero gives an empty value
        // rather than a zero byte.
        t.fieldByName("EDIFICIO").setBytes(QByteArray(1, e.EDIFICIO[0]).left(e.EDIFICIO[0] ? 1 : 0));
    });
}
