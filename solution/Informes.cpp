/*
 * Fills the report tables of the timetable windows from the sessions, teachers and rooms held in
 * memory. LlenarInforme empties a table and opens it, then llenar picks the filler: session
 * reports walk the sessions, keep those FilaDeInforme accepts and write them through
 * AnadirFilaInforme, while the teacher and room reports write a row per entity. The array Informes
 * ties each enum value to its name and table member. Durations and positions are counted in
 * half-hours and become hours only when written to a field.
 */
#include "solution/Informes.h"

#include "solution/CifrasHorario.h"

#include "generation/ComprobarCeldas.h"

#include "database/DataMod.h"
#include "database/Protegido.h"

#include "core/Ajustes.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Medidas.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <unordered_set>

int LlenandoInforme = 0;

namespace {

// Indexed by the enum's value, so the rows must keep the order of Informe: "libres" at position 4
// belongs to Informe::Reasig. A row out of place would fill another report's table.
const std::array<DatosInforme, NumInformes> Informes = {{
    {"sincolocar", "TablaSinColocar", &TDataMod::TablaSinColocar},
    {"colocadas", "TablaColocadas", &TDataMod::TablaColocadas},
    {"fijas", "TablaFijas", &TDataMod::TablaFijas},
    {"marcadas", "TablaMarcadas", &TDataMod::TablaMarcadas},
    {"libres", "TablaReasig", &TDataMod::TablaReasig},
    {"noprohib", "TablaNoProhib", &TDataMod::TablaNoProhib},
    {"nopref", "TablaNoPref", &TDataMod::TablaNoPref},
    {"noalter", "TablaNoAlter", &TDataMod::TablaNoAlter},
    {"infoprof", "TablaInfoProf", &TDataMod::TablaInfoProf},
    {"profdisp", "TablaProfDisp", &TDataMod::TablaProfDisp},
    {"aulasdisp", "TablaAulasDisp", &TDataMod::TablaAulasDisp},
}};

// The day letters of the day-hour fields, which do not follow the language.
constexpr char LetrasDias[] = "LMXJVSD";

// An index that is not valid or lies past the table gives an empty text, so the callers can pass
// an unset teacher, group or room and get a blank field.
QByteArray abrevDe(const std::vector<Entidad> &tabla, std::int32_t i)
{
    return IndiceValido(i) && std::size_t(i) < tabla.size() ? fieldBytes(tabla[std::size_t(i)].ABREV) : QByteArray();
}

// Hours with their half, '.' as the decimal point whatever the locale.
QByteArray horas(int mediasHoras)
{
    // Dividing by 2.0 keeps the half: 3 half-hours give "1.5", 4 give "2.0".
    return QByteArray::number(mediasHoras / 2.0, 'f', 1);
}

QByteArray numeroCon(std::int16_t n)
{
    // Ninguno becomes a blank field instead of showing as a number.
    return n == Ninguno ? QByteArray() : QByteArray::number(n);
}

bool colocada(const Sesion &s)
{
    // Slot 0 is a real start, the first of the week; only a negative start means unplaced.
    return s.Inicio >= 0;
}

// The half-hours a row stands for: a long piece its own, otherwise the
// pieces from this one to the end of its session.
int longitudFila(const Sesion &s)
{
    const int unidad = PasoSlots();
    // With a unit of 1, piece 1 of a session of 4 units stands for (4 - 1) * 1 = 3 half-hours;
    // piece 0 stands for all 4.
    return s.Duracion > unidad ? s.Duracion : (s.Unidades - s.Pieza) * unidad;
}

QByteArray diaHora(const Sesion &s)
{
    if (!colocada(s))
        return ".......";
    // Inicio counts slots through the whole week. With 6 hours a day there are 12 slots, so start
    // 27 is day 2, slot 3, shown as (3 + 2) / 2 = 2.5: hours count from 1 and .5 is the second
    // half.
    const int slotsDia = 2 * NumHoras;
    const int dia = s.Inicio / slotsDia;
    const QByteArray nombre = dia < MaxDias ? fieldBytes(NombresDias[dia]) : QByteArray();
    return nombre + " (" + QByteArray::number((s.Inicio % slotsDia + 2) / 2.0, 'f', 1) + ")";
}

bool algunaReasignacion(const Sesion &s)
{
    return IndiceValido(s.ProfReasignado) || IndiceValido(s.GrupoReasignado) || IndiceValido(s.AulaReasignada);
}

bool enCodigos(int codigo, std::initializer_list<int> codigos)
{
    return std::find(codigos.begin(), codigos.end(), codigo) != codigos.end();
}

bool rompeAlternancia(const Sesion &s)
{
    const AuxAsig *aux = ObtenerAuxAsig(s.Asig);
    // Only lines with 2 to NumDias - 2 weekly sessions are tested: 2 or 3 in a week of five days.
    // Others, and sessions without line data, never count as breaking the alternation.
    if (!aux || aux->SesionesSemana < 2 || aux->SesionesSemana > NumDias - 2)
        return false;
    return ComprobarAlternancia(s, s.Inicio, 2) <= 0;
}

// The class lines of which a first piece exists: a later piece of such a
// line gives no row of its own.
std::unordered_set<std::int32_t> lineasConPrimeraPieza()
{
    std::unordered_set<std::int32_t> lineas;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (const Sesion *s = ObtenerSesion(i); s && s->Asig != Ninguno && s->Pieza == 0)
            lineas.insert(s->Asig);
    return lineas;
}

void llenarSesiones(dbase::Table &tabla, Informe informe)
{
    // Collected in a full pass beforehand, so that the skip below does not depend on a first piece
    // coming earlier in the array than the later ones.
    const std::unordered_set<std::int32_t> conPrimera = lineasConPrimeraPieza();
    int fila = 0;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const Sesion *s = ObtenerSesion(i);
        // A later piece is dropped only when its line has a first piece somewhere; otherwise it
        // still gets a row, so the line does not vanish from the report.
        if (!s || s->Asig == Ninguno || (s->Pieza > 0 && conPrimera.contains(s->Asig)))
            continue;
        // fila advances only for accepted sessions, so NUM runs 1, 2, 3 without gaps while i goes
        // along as the session's own index.
        if (FilaDeInforme(informe, *s))
            AnadirFilaInforme(tabla, i, fila++);
    }
}

QByteArray campoDiaHora(int dia, int hora)
{
    // Day 2, hour 3 gives "X4". The day must be below 7, the number of letters.
    return QByteArray(1, LetrasDias[dia]) + QByteArray::number(hora + 1);
}

// Whether the first `capas` layers of the grid are free for the whole hour.
bool horaLibre(const Ocupacion &o, int dia, int hora, int capas)
{
    // An hour is two consecutive slots, and both must hold -1 in each layer looked at. A grid with
    // fewer layers than asked for is checked only as far as it goes.
    const int slot = IndiceSlot(dia, 2 * hora);
    for (int capa = 0; capa < std::min(capas, o.capas()); ++capa)
        if (o.celda(capa, slot) != -1 || o.celda(capa, slot + 1) != -1)
            return false;
    return true;
}

void llenarDisponibles(dbase::Table &tabla, const std::vector<Entidad> &entidades, int cuenta,
                       const std::vector<Ocupacion> &rejillas, const char *campoAbrev, const char *campoNombre,
                       int capas)
{
    for (int i = 0; i < cuenta && std::size_t(i) < entidades.size(); ++i) {
        const Entidad &e = entidades[std::size_t(i)];
        if (e.ID == Ninguno)
            continue;
        tabla.append();
        // The number is the entity's position plus one, so skipped empty entries leave gaps in
        // NUM.
        tabla.fieldByName("NUM").setInt(i + 1);
        tabla.fieldByName(campoAbrev).setBytes(fieldBytes(e.ABREV));
        tabla.fieldByName(campoNombre).setBytes(fieldBytes(e.NOMBRE));
        // Without a grid for the entity its hour fields are not written at all, instead of being
        // marked "D" as free.
        if (std::size_t(i) < rejillas.size())
            for (int d = 0; d < NumDias; ++d)
                for (int h = 0; h < NumHoras; ++h)
                    tabla.fieldByName(campoDiaHora(d, h))
                        .setBytes(horaLibre(rejillas[std::size_t(i)], d, h, capas) ? "D" : "");
        tabla.post();
    }
}

void llenarInfoProf(dbase::Table &tabla)
{
    // The class lines walked once for every teacher.
    const std::vector<std::int32_t> horasClase = HorasClaseDeTodas(2, NProfes);
    for (int i = 0; i < NProfes && std::size_t(i) < Profes.size(); ++i) {
        const Entidad &p = Profes[std::size_t(i)];
        if (p.ID == Ninguno)
            continue;
        CifrasHorario cifras;
        CalcularCifras(Profes, i, horasClase[std::size_t(i)], cifras);
        tabla.append();
        tabla.fieldByName("NUM").setInt(i + 1);
        tabla.fieldByName("PROF").setBytes(fieldBytes(p.ABREV));
        tabla.fieldByName("NOMPROF").setBytes(fieldBytes(p.NOMBRE));
        tabla.fieldByName("PUESTAS").setDouble(cifras.Puestas / 2.0);
        tabla.fieldByName("SINPONER").setDouble(cifras.SinPoner / 2.0);
        tabla.fieldByName("HUECOS").setDouble(cifras.HuecosHorario / 2.0);
        tabla.fieldByName("PERMANEN").setDouble(cifras.Permanencia / 2.0);
        // Whole hours only: the integer division drops an odd half-hour. With 5 days of 6 hours
        // and a Permanencia of 9 the result is 30 - 4 = 26, while PERMANEN shows 4.5.
        tabla.fieldByName("HDISPEXT").setInt(NumDias * NumHoras - cifras.Permanencia / 2);
        if (std::size_t(i) < OcupacionProfes.size())
            tabla.fieldByName("MAXMIN").setBytes(MaxMinProfesor(p, OcupacionProfes[std::size_t(i)]));
        tabla.post();
    }
}

void llenar(dbase::Table &tabla, Informe informe)
{
    switch (informe) {
    case Informe::InfoProf:
        llenarInfoProf(tabla);
        return;
    case Informe::ProfDisp:
        // Both time frames.
        llenarDisponibles(tabla, Profes, NProfes, OcupacionProfes, "PROF", "NOMPROF", 2);
        return;
    case Informe::AulasDisp:
        llenarDisponibles(tabla, Aulas, NAulas, OcupacionAulas, "AULA", "NOMAULA", 6);
        return;
    // The reports that list sessions share one filler, which passes the report on to FilaDeInforme
    // as its filter.
    default:
        llenarSesiones(tabla, informe);
        return;
    }
}

} // namespace

const DatosInforme &DatosDe(Informe informe)
{
    // The index is not checked, so the value must be one of the enum's reports.
    return Informes[std::size_t(informe)];
}

std::optional<Informe> InformePorNombre(QByteArrayView nombre)
{
    // The position found is the enum value itself. The comparison is exact, upper and lower case
    // included.
    for (int i = 0; i < NumInformes; ++i)
        if (nombre == Informes[std::size_t(i)].nombre)
            return Informe(i);
    return std::nullopt;
}

dbase::Table &TablaDeInforme(TDataMod &datos, Informe informe)
{
    return datos.*DatosDe(informe).miembro;
}

bool FilaDeInforme(Informe informe, const Sesion &s)
{
    // The tests on the start come first because the cell and alternation checks are made at
    // s.Inicio, which is negative for an unplaced session. Reassigned sessions need no start, so
    // one session can be in both the unplaced and the reassigned report.
    switch (informe) {
    case Informe::NoColocadas:
        return !colocada(s);
    case Informe::Colocadas:
        return colocada(s);
    case Informe::Fijas:
        return colocada(s) && (s.Flags & FlagFijada);
    case Informe::Marcadas:
        return colocada(s) && (s.Flags & FlagMarcada);
    case Informe::Reasig:
        return algunaReasignacion(s);
    case Informe::NoProhib:
        return colocada(s)
            && enCodigos(ComprobarCeldaPref(s, s.Inicio),
                         {CeldaProhibidaGrupo, CeldaProhibidaProf, CeldaProhibidaAula, CeldaProhibidaAsig});
    case Informe::NoPref:
        return colocada(s)
            && enCodigos(ComprobarCeldaPref(s, s.Inicio),
                         {CeldaNoPreferidaGrupo, CeldaNoPreferidaProf, CeldaNoPreferidaAula, CeldaNoPreferidaAsig});
    case Informe::NoAlter:
        return colocada(s) && rompeAlternancia(s);
    default:
        return false;
    }
}

namespace {

// The fields of a session's row that the reports and the information
// window's unplaced list share, on the row being appended.
void escribirFilaSesion(dbase::Table &tabla, int sesion, const Sesion &s, int fila)
{
    const Asig *linea = ObtenerAsig(s.Asig);
    // NomAsg must be within both the fixed limit and the table's present size before it is used as
    // an index; otherwise the subject stays blank.
    const bool materia = s.NomAsg >= 0 && s.NomAsg < MaxNomAsgs && std::size_t(s.NomAsg) < NomAsgs.size();
    const int longitud = longitudFila(s);
    tabla.fieldByName("NUM").setInt(fila + 1);
    // The session's index, unlike NUM, leads from the row back to the session.
    tabla.fieldByName("POSICION").setInt(sesion);
    tabla.fieldByName("ASIG").setBytes(materia ? fieldBytes(NomAsgs[std::size_t(s.NomAsg)].ABREV) : QByteArray());
    // The line's own teacher comes first and the elected one only fills in when there is none; the
    // room follows the same rule.
    tabla.fieldByName("PROF").setBytes(IndiceValido(s.Prof) ? abrevDe(Profes, s.Prof) : abrevDe(Profes, s.ProfElegido));
    tabla.fieldByName("GRUP").setBytes(abrevDe(Grupos, s.Grupo));
    tabla.fieldByName("AULA").setBytes(IndiceValido(s.Aula) ? abrevDe(Aulas, s.Aula) : abrevDe(Aulas, s.AulaElegida));
    tabla.fieldByName("SESION").setBytes(longitud > 0 ? horas(longitud) : QByteArray());
    tabla.fieldByName("TIPO").setBytes(s.TIPO ? QByteArray(1, s.TIPO) : QByteArray());
    tabla.fieldByName("CON").setBytes(linea ? numeroCon(linea->NCON) : QByteArray());
    tabla.fieldByName("CONFLEX").setBytes(linea ? numeroCon(linea->NCONFLEX) : QByteArray());
    tabla.fieldByName("NIVELCON").setBytes(linea ? numeroCon(linea->NIVELCON) : QByteArray());
}

} // namespace

void AnadirFilaInforme(dbase::Table &tabla, int sesion, int fila)
{
    const Sesion *s = ObtenerSesion(sesion);
    // Tested before append, so a missing session leaves no half-written row behind.
    if (!s)
        return;
    const bool materia = s->NomAsg >= 0 && s->NomAsg < MaxNomAsgs && std::size_t(s->NomAsg) < NomAsgs.size();
    tabla.append();
    // Writes to the row that append has just started, so it must stand between append and post.
    escribirFilaSesion(tabla, sesion, *s, fila);
    tabla.fieldByName("ASIGL").setBytes(materia ? fieldBytes(NomAsgs[std::size_t(s->NomAsg)].ABREV8) : QByteArray());
    tabla.fieldByName("PROFR").setBytes(abrevDe(Profes, s->ProfReasignado));
    tabla.fieldByName("GRUPR").setBytes(abrevDe(Grupos, s->GrupoReasignado));
    tabla.fieldByName("AULAR").setBytes(abrevDe(Aulas, s->AulaReasignada));
    tabla.fieldByName("DIAHORA").setBytes(diaHora(*s));
    tabla.post();
}

void AnadirSinColocar(dbase::Table &tabla, int sesion, int fila)
{
    const Sesion *s = ObtenerSesion(sesion);
    if (!s)
        return;
    tabla.append();
    escribirFilaSesion(tabla, sesion, *s, fila);
    tabla.post();
}

QByteArray MaxMinProfesor(const Entidad &profesor, const Ocupacion &ocupacion)
{
    const int unidad = PasoSlots();
    // menor starts high so that a day's total can replace it; a day without classes brings it down
    // to 0.
    int mayor = 0, menor = 100;
    for (int d = 0; d < NumDias; ++d) {
        int clase = 0;
        for (int slot = 0; slot < 2 * NumHoras && ocupacion.capas() > 0; slot += unidad) {
            const Sesion *s = ObtenerSesion(ocupacion.celda(0, IndiceSlot(d, slot)));
            // Pieces of type 'G' and cells that yield no session add nothing to the day's total.
            if (s && s->TIPO != 'G')
                clase += s->Duracion;
        }
        mayor = std::max(mayor, clase);
        menor = std::min(menor, clase);
    }
    const QByteArray si = TextoTraducido("SSi", "Si");
    const QByteArray no = TextoTraducido("SNo", "No");
    // A maximum of 0 is no daily maximum, as the generation reads it.
    const bool maximo = profesor.MAXHDIA == 0 || profesor.MAXHDIA * unidad >= mayor;
    // The limits count units and the totals half-hours, hence the product. With a unit of 1, a
    // limit of 8 and a busiest day of 9, the maximum fails; a minimum of 2 fails as soon as one
    // day is empty.
    const bool minimo = menor >= profesor.MINHDIA * unidad;
    return (maximo ? si : no) + " / " + (minimo ? si : no);
}

bool LlenarInforme(TDataMod &datos, Informe informe)
{
    dbase::Table &tabla = TablaDeInforme(datos, informe);
    {
        tabla.disableControls();
        // Runs on every way out of the block, the failing return included, so the grids are never
        // left disabled.
        const auto reanudar = qScopeGuard([&tabla] { tabla.enableControls(); });
        try {
            tabla.close();
            // The table is closed for the emptying, and the index is chosen before it opens, so
            // the rows come in the order of NUM.
            datos.VaciarTabla(tabla);
            tabla.setIndexName(QStringLiteral("NUM"));
            tabla.open();
            llenar(tabla, informe);
            tabla.close();
        } catch (const dbase::DatabaseError &error) {
            // Closed before the user is told, so no partly filled report stays on view.
            tabla.close();
            AvisarErrorTabla(error);
            return false;
        }
    }
    // Opened again once the grids hear again: they stand on the first row.
    try {
        tabla.open();
        return true;
    } catch (const dbase::DatabaseError &error) {
        AvisarErrorTabla(error);
        return false;
    }
}
