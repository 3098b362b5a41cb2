/*
 * Builds the weekly timetable of one subject as a database table, one row per start slot and one
 * memo column per day, for the caller to read once it is closed. The subject is looked up first,
 * then the table is created and its rows filled with empty days, and last each placed session of
 * the subject is appended to the cell where it starts. The returned value carries the subject's
 * name and the line count of the fullest cell.
 */
#include "printing/HorarioAsignatura.h"

#include "generation/ComprobarCeldas.h"

#include "core/Estructura.h"
#include "core/Tablas.h"
#include "core/Textos.h"
#include "platform/Cp1252.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"

#include <algorithm>
#include <array>

namespace {

constexpr int DiasTabla = 7;
constexpr int SlotsDia = 40;

QByteArray CampoDia(int dia)
{
    return "Dia" + QByteArray::number(dia + 1);
}

// The ABREV (or, for teachers, the NOMBRE) of entity i of tabla; empty when i names none.
QByteArray TextoEntidad(const std::vector<Entidad> &tabla, int cuenta, int i, bool nombre)
{
    // The count and the vector's size are separate values, so the index must lie below both.
    if (i < 0 || i >= cuenta || std::size_t(i) >= tabla.size())
        return {};
    return nombre ? fieldBytes(tabla[std::size_t(i)].NOMBRE) : fieldBytes(tabla[std::size_t(i)].ABREV);
}

} // namespace

dbase::TableDef DefinicionHorarioAsig()
{
    dbase::TableDef def;
    // N is a small integer: six digits hold it as dBase keeps one.
    def.fields = {dbase::FieldDef::numeric("N", 6), dbase::FieldDef::text("Hora", 30)};
    for (int dia = 0; dia < DiasTabla; ++dia)
        def.fields.append(dbase::FieldDef::memo(CampoDia(dia)));
    // A numeric key has no place in the production index the layer writes
    // for other programs: the index serves this program alone, and an older
    // table's production index goes with the older table.
    def.indexes = {{"N", "N"}};
    return def;
}

// Gives "NAME (GROUP-ROOM)", and drops the dash or the whole bracket when the group, the room or
// both are empty.
QByteArray LineaSesionAsignatura(const Sesion &sesion)
{
    const QByteArray grupo = TextoEntidad(Grupos, NGrupos, GrupSesion(sesion), false);
    const QByteArray aula = TextoEntidad(Aulas, NAulas, AulaSesion(sesion), false);
    QByteArray linea = TextoEntidad(Profes, NProfes, ProfSesion(sesion), true);
    if (!grupo.isEmpty() && !aula.isEmpty())
        linea += " (" + grupo + '-' + aula + ')';
    else if (!grupo.isEmpty())
        linea += " (" + grupo + ')';
    else if (!aula.isEmpty())
        linea += " (" + aula + ')';
    return linea;
}

std::optional<HorarioAsignatura> CrearHorarioAsignatura(QByteArrayView abrev)
{
    // An empty or unknown abbreviation returns before the table is touched.
    const int asignatura = abrev.isEmpty() ? Ninguno : BuscarNomAsg(abrev, -1);
    if (asignatura == Ninguno)
        return std::nullopt;
    HorarioAsignatura horario;
    horario.NombreAsig = fieldText(NomAsgs[std::size_t(asignatura)].NOMBRE);

    dbase::Database::get(QStringLiteral("Zentos")).createTable(QLatin1String(TablaHorarioAsig), DefinicionHorarioAsig());
    dbase::Table tabla(QStringLiteral("Zentos"), QLatin1String(TablaHorarioAsig));
    tabla.open();
    tabla.setIndexName(QStringLiteral("N"));
    const int slotsDia = NumHoras * 2;
    int hora = 0;
    // N is counted in half hours, Hora in rows: without MediasHoras the rows are N 0, 2, 4 with
    // Hora 1, 2, 3.
    for (int s = 0; s < slotsDia; s += MediasHoras ? 1 : 2) {
        tabla.append();
        tabla.fieldByName("N").setInt(s);
        tabla.fieldByName("Hora").setBytes(QByteArray::number(++hora));
        tabla.post();
    }

    std::array<std::array<int, SlotsDia>, DiasTabla> lineas{};
    for (int i = 0; i <= UltimaSesion; ++i) {
        const Sesion *sesion = ObtenerSesion(i);
        if (!sesion || sesion->NomAsg != asignatura || sesion->Inicio < 0)
            continue;
        // With NumHoras 6 a day has 12 slots, so Inicio 27 is day 2, slot 3: field Dia3 in row N =
        // 3, which exists only with MediasHoras. The session's length plays no part.
        const int dia = sesion->Inicio / slotsDia;
        const int slot = sesion->Inicio % slotsDia;
        // findKey also moves the cursor to the row edited below, and needs the index N chosen
        // above.
        if (dia >= DiasTabla || !tabla.findKey({dbase::KeyValue(double(slot))}))
            continue;
        ++lineas[std::size_t(dia)][std::size_t(slot)];
        dbase::Field &celda = tabla.fieldByName(CampoDia(dia));
        tabla.edit();
        // Sessions sharing a cell stack up in session order, each ending its own line.
        celda.setBytes(celda.asBytes() + LineaSesionAsignatura(*sesion) + "\r\n");
        tabla.post();
    }
    tabla.close();
    for (const auto &dia : lineas)
        horario.MaxLineas = std::max(horario.MaxLineas, *std::max_element(dia.begin(), dia.end()));
    return horario;
}
