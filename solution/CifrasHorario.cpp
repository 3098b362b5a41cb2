/*
 * Works out the figures of one teacher's, group's or room's timetable and formats them as text.
 * CalcularCifras walks the owner's occupation grid day by day, and within a day stretch by stretch
 * between cuts, adding up placed slots, gaps and time spanned. RecorrerSesiones makes its own pass
 * over the sessions for the reassignments and the last session owned. Time is counted in slots,
 * two to the hour, and only TextoCifras halves it into hours.
 */
#include "solution/CifrasHorario.h"

#include "solution/OrdenesCelda.h"

#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Medidas.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <algorithm>

namespace {

bool esCorte(int slot)
{
    // Cuts are stored in hours and compared in slots: a cut at hour 3 falls on slot 6. Entries of
    // 0 or less mark no cut.
    return std::ranges::any_of(Cortes, [slot](std::int32_t h) { return h > 0 && slot == 2 * h; });
}

// The kind HorasClase counts by: 1 group, 2 teacher, 3 room.
int tipoDe(const std::vector<Entidad> &tabla)
{
    // The table is recognised by its address, so callers must pass the global vector itself; a
    // copy would give 0.
    return &tabla == &Grupos ? 1 : &tabla == &Profes ? 2 : &tabla == &Aulas ? 3 : 0;
}

QByteArray valor(double v)
{
    return QByteArray::number(v, 'f', 1);
}

QByteArray etiqueta(const char *clave, const char *defecto)
{
    return TextoTraducido(clave, defecto);
}

} // namespace

void CalcularCifras(const std::vector<Entidad> &tabla, int indice, CifrasHorario &cifras)
{
    // An invalid index or an empty entry returns early and leaves the caller's cifras as they
    // were, not zeroed.
    if (indice < 0 || std::size_t(indice) >= tabla.size() || tabla[std::size_t(indice)].ID == Ninguno)
        return;
    CalcularCifras(tabla, indice, HorasClase(tipoDe(tabla), indice), cifras);
}

void CalcularCifras(const std::vector<Entidad> &tabla, int indice, int horasClase, CifrasHorario &cifras)
{
    if (indice < 0 || std::size_t(indice) >= tabla.size() || tabla[std::size_t(indice)].ID == Ninguno)
        return;
    cifras = {};
    const Ocupacion *ocupacion = OcupacionDe(tabla, indice);
    // Without an occupation grid there are no layers: the loop is skipped and all of horasClase
    // ends up as not placed.
    const int capas = ocupacion ? ocupacion->capas() : 0;
    const int slotsDia = 2 * NumHoras;
    for (int d = 0; d < NumDias && capas > 0; ++d) {
        int primera = slotsDia + 1, ultima = -1, ocupadas = 0;
        for (int s = 0; s < slotsDia; ++s) {
            // Each stretch between cuts starts afresh, so the time across a cut counts neither as
            // a gap nor as permanence.
            if (s == 0 || esCorte(s)) {
                primera = slotsDia + 1;
                ultima = -1;
                ocupadas = 0;
            }
            // A slot a room uses twice at once is one slot of its day: the
            // gaps count slots, not uses, so that they never go below 0.
            bool usada = false;
            for (int capa = 0; capa < capas; ++capa)
                if (ocupacion->celda(capa, d * slotsDia + s) >= 0) {
                    // Counted per layer, unlike ocupadas: a room used twice in one slot adds 2
                    // here and 1 there.
                    ++cifras.Puestas;
                    usada = true;
                }
            if (usada) {
                ++ocupadas;
                primera = std::min(primera, s);
                ultima = std::max(ultima, s);
            }
            // The stretch closes at its last slot, if any was used. With slots 0, 1 and 4 used,
            // the span is 5 and 3 are occupied, which adds 2 to the gaps and 5 to the permanence.
            if ((esCorte(s + 1) || s == slotsDia - 1) && ultima >= 0) {
                cifras.HuecosHorario += (ultima - primera + 1) - ocupadas;
                cifras.Permanencia += ultima - primera + 1;
            }
        }
    }
    cifras.SinPoner = std::max(horasClase - cifras.Puestas, 0);
}

SesionesDelTitular RecorrerSesiones(const std::vector<Entidad> &tabla, int indice)
{
    SesionesDelTitular r;
    for (int i = 0; i <= UltimaSesion && std::size_t(i) < Sesiones.size(); ++i) {
        const Sesion &s = Sesiones[std::size_t(i)];
        if (&tabla == &Profes) {
            // A session counts once even when the teacher is both the assigned and the chosen one.
            // Ultima below looks at Prof alone and ends as the highest matching index.
            if ((s.Prof == indice || s.ProfElegido == indice) && s.ProfReasignado < Indeterminado)
                ++r.Reasignadas;
            if (s.Prof == indice)
                r.Ultima = i;
        } else if (&tabla == &Grupos) {
            if (s.Grupo == indice && s.GrupoReasignado < Indeterminado)
                ++r.Reasignadas;
            if (s.Grupo == indice)
                r.Ultima = i;
        } else if (&tabla == &Aulas) {
            if ((s.Aula == indice || s.AulaElegida == indice) && s.AulaReasignada < Indeterminado)
                ++r.Reasignadas;
            if (s.Aula == indice)
                r.Ultima = i;
        }
    }
    return r;
}

QByteArray TextoCifras(int vista, const Entidad &titular, const CifrasHorario &cifras, int reasignadas)
{
    // Slots become hours here, so 7 slots print as "3.5". The reassignments are a number of
    // sessions and are not halved: 3 prints as "3.0".
    const QByteArray puestas = valor(cifras.Puestas / 2.0);
    const QByteArray sinPoner = valor(cifras.SinPoner / 2.0);
    const QByteArray reasig = valor(reasignadas);
    if (vista == 1 || vista == 4) {
        // The all-teachers view has its own spacing, as the users know it.
        const bool todos = vista == 4;
        QByteArray nombre = fieldBytes(titular.NOMBRE);
        while (nombre.endsWith(' '))
            nombre.chop(1);
        return etiqueta("SProfesor", "Profesor") + ": " + nombre + "\n"
            + etiqueta("SPuestas", "Puestas") + ": " + puestas + " " + "   "
            + etiqueta("SSinPoner", "Sin poner") + (todos ? " :" : ": ") + sinPoner + " " + "\n"
            + etiqueta("SHuecos", "Huecos") + ": " + valor(cifras.HuecosHorario / 2.0) + " " + "   "
            + etiqueta("SReasig", "Reasig") + " : " + reasig + " " + "\n"
            + etiqueta("SPermanencia", "Permanencia") + (todos ? " :" : ": ") + valor(cifras.Permanencia / 2.0) + " "
            + (todos ? "\n" : "");
    }
    // Views 2 and 5 are headed as a group; any other value that reaches this point is headed as a
    // room.
    const bool grupo = vista == 2 || vista == 5;
    QByteArray abrev = fieldBytes(titular.ABREV);
    while (abrev.endsWith(' '))
        abrev.chop(1);
    return (grupo ? etiqueta("SGrupo", "Grupo") : etiqueta("SAula", "Aula")) + ": " + abrev + "\n"
        + etiqueta("SPuestas", "Puestas") + ": " + puestas + " " + "\n"
        + etiqueta("SSinPoner", "Sin poner") + ": " + sinPoner + " " + "\n"
        + etiqueta("SReasig", "Reasig") + ": " + reasig + " ";
}
