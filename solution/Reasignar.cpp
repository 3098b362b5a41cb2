/*
 * Gives one session a substitute teacher, group or room, and separately works out which rooms are
 * free over a run of half-hours. AplicarReasignacion handles teacher, group and room in that
 * order, and a No to a question stops whatever is left. Each of the three goes through reasignar,
 * which walks the session's ring once to ask about clashes and once more to write the field; the
 * callers supply what clashes, what is asked and which pieces receive the value. The questions
 * take their names from the shared CamposSesion texts. AulasLibresSesion only reads the room
 * tables and their occupation.
 */
#include "solution/Reasignar.h"

#include "solution/Soluc2.h"

#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Medidas.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"

#include <algorithm>
#include <functional>

namespace {

// The pieces of s's ring, s first, each once.
void recorrerAnillo(int s, const std::function<void(Sesion &, int)> &f)
{
    // s must be a valid index, as it is used before any check. The step count caps the walk at
    // UltimaSesion + 1 pieces, so links that never lead back to s still end; a link out of range
    // ends it too. f has no way to stop the walk early.
    int k = s;
    for (int paso = 0; paso <= UltimaSesion; ++paso) {
        f(Sesiones[std::size_t(k)], k);
        k = Sesiones[std::size_t(k)].Siguiente;
        if (k == s || k < 0 || k > UltimaSesion)
            break;
    }
}

// An index outside the table gives an empty text instead of a read past its end.
QByteArray abrev(const std::vector<Entidad> &tabla, std::int32_t i)
{
    return IndiceValido(i) && std::size_t(i) < tabla.size() ? fieldBytes(tabla[std::size_t(i)].ABREV) : QByteArray();
}

QByteArray abrevAsignatura(const Sesion &p)
{
    return IndiceValido(p.NomAsg) && p.NomAsg < MaxNomAsgs && std::size_t(p.NomAsg) < NomAsgs.size()
        ? fieldBytes(NomAsgs[std::size_t(p.NomAsg)].ABREV)
        : QByteArray();
}

// The texts a question names a piece's group and teacher by; they stay in
// the session fields afterwards.
const char *textoGrupo(const Sesion &p)
{
    // A reassigned group takes precedence over the piece's own. The result points into
    // CamposSesion.Grup, so the next call overwrites it.
    if (IndiceValido(p.GrupoReasignado))
        setField(CamposSesion.Grup, abrev(Grupos, p.GrupoReasignado));
    else if (IndiceValido(p.Grupo))
        setField(CamposSesion.Grup, abrev(Grupos, p.Grupo));
    else
        setField(CamposSesion.Grup, "----");
    return CamposSesion.Grup;
}

// The reassigned teacher comes first, then the chosen one, but that only when the class line
// leaves the teacher undetermined. As with textoGrupo, the returned pointer is to a shared field
// that the next call rewrites.
const char *textoProf(const Sesion &p)
{
    if (IndiceValido(p.ProfReasignado))
        setField(CamposSesion.Prof, abrev(Profes, p.ProfReasignado));
    else if (p.Prof == Indeterminado && IndiceValido(p.ProfElegido))
        setField(CamposSesion.Prof, abrev(Profes, p.ProfElegido));
    else if (!IndiceValido(p.Prof))
        setField(CamposSesion.Prof, "----");
    else
        setField(CamposSesion.Prof, abrev(Profes, p.Prof));
    return CamposSesion.Prof;
}

// Who teaches a piece as the dialogs see it, whether or not that teacher
// still has a grid.
std::int32_t profQueImparte(const Sesion &p)
{
    // The order decides: with both a reassigned and a fixed teacher valid, the reassigned one is
    // returned, and ProfElegido counts only when neither of the others is valid.
    for (const std::int32_t i : {p.ProfReasignado, p.Prof, p.ProfElegido})
        if (IndiceValido(i))
            return i;
    return Ninguno;
}

bool efectuar(const QByteArray &pregunta)
{
    return Mensaje(pregunta, TextoTraducido("SAdvertencia", "Advertencia"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::int32_t buscar(const std::vector<Entidad> &tabla, const QString &texto)
{
    return BuscarEntidad(tabla, toCp1252(texto), -1);
}

// The pieces of s's own session: those sharing its serial, or s alone.
bool mismaSesion(const Sesion &p, int k, const Sesion &s, int indiceS)
{
    // Pieces without a serial all hold Ninguno there, so comparing serials alone would treat them
    // as one session; for them only the index of s itself matches. With serial 7 on s, each real
    // piece of serial 7 matches.
    return p.Asig != Ninguno && p.Serie == s.Serie && (s.Serie != std::int16_t(Ninguno) || k == indiceS);
}

// Gives t to the pieces of s's ring that recibe picks, in the field campo,
// after asking about every other piece that choca finds already using t.
// Clearing a reassignment, or giving an unknown one, can clash with no
// piece: only a real entity is asked about. False after a No.
bool reasignar(int indiceS, std::int32_t t, std::int32_t Sesion::*campo,
               const std::function<bool(const Sesion &)> &choca,
               const std::function<QByteArray(const Sesion &)> &pregunta,
               const std::function<bool(const Sesion &, int)> &recibe)
{
    // All questions come before the first write, so a No leaves this field unchanged in the whole
    // ring. After a No, seguir turns the rest of the walk into empty steps, and no further
    // question appears.
    bool seguir = true;
    if (IndiceValido(t)) {
        // A piece already reassigned to t is not asked about again, and s itself is never a clash.
        recorrerAnillo(indiceS, [&](Sesion &p, int k) {
            if (seguir && k != indiceS && p.*campo != t && choca(p))
                seguir = efectuar(pregunta(p));
        });
    }
    if (!seguir)
        return false;
    // This also runs when t is no real entity, which is how a reassignment gets cleared across the
    // session.
    recorrerAnillo(indiceS, [&](Sesion &p, int k) {
        if (recibe(p, k))
            p.*campo = t;
    });
    Modificado = 1;
    return true;
}

// A piece clashes when t is its fixed or its chosen teacher; fillers are left out by PiezaReal.
bool reasignarProf(int indiceS, const QString &texto)
{
    const Sesion &s = Sesiones[std::size_t(indiceS)];
    const std::int32_t t = buscar(Profes, texto);
    return reasignar(
        indiceS, t, &Sesion::ProfReasignado,
        [t](const Sesion &p) { return PiezaReal(p) && (p.Prof == t || p.ProfElegido == t); },
        [](const Sesion &p) {
            char pregunta[TamTextoIdioma];
            return QByteArray(FormatoIdioma(
                pregunta, "SProfReasig",
                "El profesor reasignado tiene %s del grupo %s en esa misma sesi\xF3n.\\n \xBF" "Efectuar el cambio?.",
                abrevAsignatura(p).constData(), textoGrupo(p)));
        },
        [&s, indiceS](const Sesion &p, int k) { return mismaSesion(p, k, s, indiceS); });
}

// Only the piece's own group is compared. The question names the teacher, where the one in
// reasignarProf names the group.
bool reasignarGrupo(int indiceS, const QString &texto)
{
    const Sesion &s = Sesiones[std::size_t(indiceS)];
    const std::int32_t t = buscar(Grupos, texto);
    return reasignar(
        indiceS, t, &Sesion::GrupoReasignado, [t](const Sesion &p) { return p.Grupo == t; },
        [](const Sesion &p) {
            char pregunta[TamTextoIdioma];
            return QByteArray(FormatoIdioma(
                pregunta, "SGrupReasig",
                "El grupo reasignado tiene %s del profesor %s en esa misma sesi\xF3n.\\n \xBF" "Efectuar el cambio?.",
                abrevAsignatura(p).constData(), textoProf(p)));
        },
        [&s, indiceS](const Sesion &p, int k) { return mismaSesion(p, k, s, indiceS); });
}

bool reasignarAula(int indiceS, const QString &texto, VentanaSesion ventana)
{
    const Sesion &s = Sesiones[std::size_t(indiceS)];
    const std::int32_t t = buscar(Aulas, texto);
    // In the information window only pieces in the column of s can clash; in the editor the whole
    // ring is checked. This affects the questions only: which pieces receive the room is decided
    // by the last function below.
    const bool porColumna = ventana == VentanaSesion::InfoSesion;
    // The room goes with the teacher: in a flexible connection only to the
    // pieces taught at the same time.
    const std::int32_t profS = profQueImparte(s);
    return reasignar(
        indiceS, t, &Sesion::AulaReasignada,
        [&s, t, porColumna](const Sesion &p) {
            return (!porColumna || p.Columna == s.Columna) && (p.Aula == t || p.AulaElegida == t);
        },
        [](const Sesion &p) {
            char pregunta[TamTextoIdioma];
            const QByteArray prof = textoProf(p);
            return QByteArray(FormatoIdioma(pregunta, "SAulaReasig",
                                            "El aula reasignada tiene %s del profesor %s grupo %s en esa misma "
                                            "sesi\xF3n.\\n \xBF" "Efectuar el cambio?.",
                                            abrevAsignatura(p).constData(), prof.constData(), textoGrupo(p)));
        },
        [&s, indiceS, profS](const Sesion &p, int k) {
            // In a flexible connection, a piece in another column is refused even if it shares the
            // teacher or serial of s. With s in column 2, a piece of the same teacher in column 3
            // keeps its room.
            if (p.Asig == Ninguno || (p.NCONFLEX != std::int16_t(Ninguno) && p.Columna != s.Columna))
                return false;
            // The test on profS keeps two pieces that both lack a teacher from counting as taught
            // by the same one.
            return (profS != Ninguno && profQueImparte(p) == profS) || mismaSesion(p, k, s, indiceS);
        });
}

void terminar(VentanaSesion ventana, const QString &labTipo)
{
    if (CamposSesion.Duracion[0] == '.')
        CamposSesion.Duracion[0] = '\0';
    // The label is cut to three characters before trimming, so "A  B" is stored as "A".
    if (ventana == VentanaSesion::Editor)
        setField(CamposSesion.Tipo, toCp1252(labTipo.left(3).trimmed()));
}

} // namespace

// Both text sets must come from the same dialog state, since a field is applied only where combo
// and label differ.
void AplicarReasignacion(int s, const TextosReasignacion &combos, const TextosReasignacion &etiquetas,
                         VentanaSesion ventana, const QString &labTipo)
{
    Sesion *sesion = s >= 0 ? ObtenerSesion(s) : nullptr;
    // The information window may change placed sessions; the editor needs Inicio below 0. When
    // this is false, terminar still runs.
    const bool editable = sesion && (ventana == VentanaSesion::InfoSesion || sesion->Inicio < 0);
    if (editable) {
        const bool aulaVacia = ventana == VentanaSesion::InfoSesion && combos.Aula.isEmpty();
        sesion->ProfReasignado = Ninguno;
        // The nesting carries the No: if the teacher is refused, group and room are not touched,
        // while if the group is refused, the teacher just applied stays. Each field of s is
        // cleared just before its own step, so a refusal leaves s without that reassignment.
        if (combos.Prof == etiquetas.Prof || reasignarProf(s, combos.Prof)) {
            sesion->GrupoReasignado = Ninguno;
            if (combos.Grup == etiquetas.Grup || reasignarGrupo(s, combos.Grup)) {
                sesion->AulaReasignada = Ninguno;
                if (!aulaVacia && combos.Aula != etiquetas.Aula)
                    reasignarAula(s, combos.Aula, ventana);
            }
        }
    }
    terminar(ventana, labTipo);
}

// Positions in the result follow the rooms in use, not the table: rows with no ID add no entry, so
// an index into the list is not a room identifier.
std::vector<std::int32_t> AulasLibresSesion(const Sesion &sesion, int inicio, int span)
{
    std::vector<std::int32_t> lista;
    const IndiceAbreviaturas abreviaturas(Aulas);
    for (int i = 0; i < NAulas && std::size_t(i) < Aulas.size(); ++i) {
        const Entidad &aula = Aulas[std::size_t(i)];
        if (aula.ID == Ninguno)
            continue;
        // Rooms that share an abbreviation all resolve to the same identifier, which can therefore
        // appear more than once.
        const int r = abreviaturas.buscar(fieldBytes(aula.ABREV), -1);
        // The occupation is indexed by r further down, so a room without a grid must become -1 and
        // be skipped here. A span of 0 or less leaves the room listed without looking at its
        // occupation.
        lista.push_back(EntidadConRejilla(Aulas, OcupacionAulas, r) ? r : -1);
        if (lista.back() < 0 || span <= 0)
            continue;
        const Ocupacion &ocupacion = OcupacionAulas[std::size_t(r)];
        // Capacity is taken once, for the start and duration of the session, and cut to the layers
        // that exist: capacity 3 with 2 layers examines 2. Capacity 0 examines none, so the first
        // half-hour already rejects the room.
        const int capas = std::min(CapacidadAula(Aulas[std::size_t(r)].Cuad, inicio, sesion.Duracion), ocupacion.capas());
        for (int k = 0; k < span; ++k) {
            const int slot = inicio + k;
            bool libre = false;
            // One empty layer, marked -1, is enough, and it may differ between half-hours: with
            // two layers, layer 1 empty at slot 10 and layer 0 at slot 11 still leaves the room
            // free. A slot outside the week never counts as free.
            for (int capa = 0; capa < capas && !libre && slot >= 0 && slot < MaxSlots; ++capa)
                libre = ocupacion.celda(capa, slot) == -1;
            if (!libre) {
                lista.back() = -1;
                break;
            }
        }
    }
    return lista;
}
