/*
 * Rebuilds a table of rooms from the search for those a session could use: the rooms found become
 * one flag per identifier, and each room whose identifier fits that range gets a row whose OCUP is
 * blank or "X". The table is closed, emptied and reopened with its controls disabled and
 * CargandoTablas set, and a scope guard undoes both on the way out, errors included.
 */
#include "solution/AulasLibres.h"

#include "solution/Reasignar.h"

#include "database/DataMod.h"
#include "database/Protegido.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"

#include <QScopeGuard>

#include <vector>

namespace {

// Room identifiers that can take the session, for a lookup per row.
std::vector<bool> libres(const Sesion &s, int inicio)
{
    // Only the units from this piece on are asked for: Unidades 3 and Pieza 1 give 2 *
    // PasoSlots().
    const int span = (s.Unidades - s.Pieza) * PasoSlots();
    std::vector<bool> libre(MaxAulas, false);
    for (const std::int32_t r : AulasLibresSesion(s, inicio, span))
        if (r >= 0 && r < MaxAulas)
            libre[std::size_t(r)] = true;
    return libre;
}

void llenar(dbase::Table &tabla, const std::vector<bool> &libre)
{
    int n = 0;
    for (std::size_t i = 0; i < Aulas.size(); ++i) {
        const Entidad &aula = Aulas[i];
        if (aula.ID < 0 || aula.ID >= MaxAulas)
            continue;
        tabla.append();
        // Counts rows written, not positions in Aulas, so N stays consecutive when a room is
        // skipped.
        tabla.fieldByName("N").setInt(++n);
        tabla.fieldByName("ID").setInt(aula.ID);
        tabla.fieldByName("OCUP").setBytes(libre[std::size_t(aula.ID)] ? "" : "X");
        tabla.fieldByName("ABREV").setBytes(fieldBytes(aula.ABREV));
        tabla.fieldByName("NOMBRE").setBytes(fieldBytes(aula.NOMBRE));
        tabla.post();
    }
}

} // namespace

void LlenarAulasLibres(TDataMod &datos, int inicioSinColocar)
{
    const Sesion *s = SesionActual >= 0 ? ObtenerSesion(SesionActual) : nullptr;
    if (!s)
        return;
    SesionEditada = SesionActual;
    const std::vector<bool> libre = libres(*s, s->Inicio >= 0 ? s->Inicio : inicioSinColocar);

    dbase::Table &tabla = datos.TablaSTOcup;
    tabla.disableControls();
    datos.CargandoTablas = 1;
    const auto fin = qScopeGuard([&] {
        datos.CargandoTablas = 0;
        tabla.enableControls();
    });
    try {
        tabla.close();
        datos.VaciarTabla(tabla);
        tabla.setIndexName(QStringLiteral("OCUP"));
        tabla.open();
        llenar(tabla, libre);
        tabla.first();
    } catch (const dbase::DatabaseError &error) {
        // Closed before the message, so that a partly filled list is not left open behind it.
        tabla.close();
        AvisarErrorTabla(error);
    }
}
