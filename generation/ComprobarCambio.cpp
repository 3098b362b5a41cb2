/*
 * Judges one hand move and tells its consequences in lines of text. ComprobarCambio passes a free
 * text or a session ring to a Comprobacion, which adds the lines, raises the caller's abort or
 * warning flag and appends moves to the working record of Combinaciones. For a ring, its own move
 * is recorded first, then its pieces are tested, and only when none of them aborts are the rings
 * in the way recorded as taken out. ListarDesplazadas reads that same record afterwards, so it has
 * to run before the record is emptied or filled for something else.
 */
#include "generation/ComprobarCambio.h"

#include "generation/Combinaciones.h"
#include "generation/ComprobarCeldas.h"
#include "generation/ComprobarColocacion.h"

#include "core/Ajustes.h"
#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Medidas.h"
#include "core/Patrones.h"
#include "core/Tablas.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <locale.h>

// Filled with -1 from the start, since a zeroed array would name session 0 before the first
// ListarDesplazadas.
std::array<std::int32_t, MaxDesplazadas> SesionesDesplazadas = [] {
    std::array<std::int32_t, MaxDesplazadas> vacia;
    vacia.fill(-1);
    return vacia;
}();
std::int32_t CombinacionMostrada = 0;

namespace {

// printf writes the decimal point of the program's locale; the check's
// lines always show '.'.
class PuntoDecimal
{
public:
    // newlocale can fail and return null; the object then changes nothing and the text is printed
    // with the locale in force.
    PuntoDecimal() : m_c(newlocale(LC_ALL_MASK, "C", locale_t(nullptr)))
    {
        // uselocale changes the calling thread only and returns the locale to put back.
        if (m_c)
            m_antes = uselocale(m_c);
    }
    ~PuntoDecimal()
    {
        // The old locale goes back before the new one is freed, because a locale still in use by a
        // thread must not be freed.
        if (m_c) {
            uselocale(m_antes);
            freelocale(m_c);
        }
    }
    // A copy would free the same locale twice.
    PuntoDecimal(const PuntoDecimal &) = delete;
    PuntoDecimal &operator=(const PuntoDecimal &) = delete;

private:
    locale_t m_c;
    locale_t m_antes = nullptr;
};

template <std::size_t N>
QByteArray campo(const char (&texto)[N])
{
    // The search for the terminator stops at N, so a field that fills its whole array is still
    // read within bounds.
    return QByteArray(texto, qsizetype(strnlen(texto, N)));
}

// The abbreviation of record i of tabla; empty for an index of no record.
QByteArray abreviatura(const std::vector<Entidad> &tabla, std::int32_t i)
{
    const Entidad *e = EntidadValida(tabla, i);
    return e ? campo(e->ABREV) : QByteArray();
}

QByteArray descripcion(const Sesion &pieza)
{
    char texto[TamDescripcionSesion] = {};
    DescribirSesion(pieza, texto);
    return campo(texto);
}

// The conditions as one line: each line break of the display text a '-'.
QByteArray condicionesEnLinea(const char (&pref)[TamPref])
{
    char texto[TamTextoPref] = {};
    PrefATexto(pref, texto);
    QByteArray linea = campo(texto);
    // The cast keeps accented letters: where char is signed, 0xE9 is -23 and would pass for a
    // control character. Each control byte gives its own '-', so a two-byte line break gives two.
    for (char &c : linea)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '-';
    return linea;
}

// Appends one move to the working record; once the record is full, further moves are dropped
// without notice. A new slot of -1 means taken out, an old slot of -1 means it was not placed
// before.
void anotarMovimiento(std::int32_t sesion, std::int32_t nuevo, std::int32_t anterior)
{
    Combinacion &c = Combinaciones[RegistroTrabajo];
    if (c.NMovimientos >= int(std::size(c.Movimientos)))
        return;
    auto &m = c.Movimientos[c.NMovimientos++];
    m[0] = sesion;
    m[1] = nuevo;
    m[2] = anterior;
}

// Whether an owner of a free text is set and the same as the other's.
bool mismoDueno(std::int32_t a, std::int32_t b)
{
    // Two unset owners hold equal markers as well; without the bound, two texts with no room would
    // count as sharing one.
    return a < Indeterminado && a == b;
}

// The state of one check. It keeps references to the caller's results and writes straight into
// them, so it must not outlive the call that made it.
class Comprobacion
{
public:
    Comprobacion(GenerationRun &run, CambioComprobado &cambio, int slot, std::int32_t &abortar,
                 std::int32_t &avisar, ListaMover lista)
        : m_run(run), m_cambio(cambio), m_slot(slot), m_abortar(abortar), m_avisar(avisar), m_lista(lista)
    {
    }

    // Nothing on this path tests sessions, so desplazadas lists only what the caller already had
    // in lista.
    void texto(const TextoLibre &texto)
    {
        celdaTexto(texto);
        textosRetirados(texto);
        desplazadas();
    }

    void sesion(int s)
    {
        if (s < 0 || s > UltimaSesion) {
            abortarCon(TextoTraducido("SSesDesc", "Sesi\xF3n desconocida"));
            return;
        }
        // Only a ring that is off the timetable can be put somewhere; a placed one has to be taken
        // out first.
        if (Sesiones[std::size_t(s)].Inicio != -1) {
            abortarCon(TextoTraducido("SSesColoc", "Sesi\xF3n ya colocada."));
            return;
        }
        // Recorded before the tests, so it precedes the moves of the displaced rings, and it stays
        // in the record even if the check aborts. The ring goes by its last piece, the same naming
        // that desplazadas uses.
        anotarMovimiento(UltimaPiezaAnillo(s), m_slot, -1);
        AulaCualquiera = -1;
        bool seguir = true;
        // Only pieces numbered 0 are tested, one for each session of the ring; the first that
        // aborts ends the walk.
        RecorrerAnillo(s, [&](int i, const Sesion &pieza) {
            if (pieza.Pieza == 0)
                seguir = examinar(i);
            return seguir;
        });
        if (seguir)
            desplazadas();
    }

private:
    void linea(const QByteArray &texto) { AnadirMensajeCambio(m_cambio, texto); }
    // A line that asks for the user's attention but leaves the move possible.
    void aviso(const QByteArray &texto)
    {
        linea(texto);
        m_avisar = 1;
    }
    // Only adds the line and raises the flag; the caller has to stop by itself.
    void abortarCon(const QByteArray &texto)
    {
        linea(texto);
        m_abortar = 1;
    }

    // Tells the one code ComprobarCeldaTexto returns. A code with no entry in the table, such as
    // CeldaCorrecta, adds no line.
    void celdaTexto(const TextoLibre &texto)
    {
        struct Problema
        {
            int codigo;
            const char *clave;
            const char *defecto;
            QByteArray dueno;
        };
        const Problema problemas[] = {
            {CeldaProhibidaGrupo, "SCeldaProhibGrupo", "Celda prohibida para el grupo", abreviatura(Grupos, texto.Grupo)},
            {CeldaProhibidaProf, "SCeldaProhibProfe", "Celda prohibida para el profesor", abreviatura(Profes, texto.Prof)},
            {CeldaProhibidaAula, "SCeldaProhibAula", "Celda prohibida para el aula", abreviatura(Aulas, texto.Aula)},
            {CeldaNoPreferidaGrupo, "SCeldaNoDeseGrupo", "Celda no deseada por el grupo", abreviatura(Grupos, texto.Grupo)},
            {CeldaNoPreferidaProf, "SCeldaNoDeseProfe", "Celda no deseada por el profesor", abreviatura(Profes, texto.Prof)},
            {CeldaNoPreferidaAula, "SCeldaNoDeseAula", "Celda no deseada para el aula", abreviatura(Aulas, texto.Aula)},
        };
        const int codigo = ComprobarCeldaTexto(texto, m_slot);
        for (const Problema &p : problemas)
            if (p.codigo == codigo)
                aviso(TextoTraducido(p.clave, p.defecto) + ' ' + p.dueno);
    }

    // Free texts at the slot that share a teacher, group or room with the new one give way to it:
    // each gets a warning and a move to -1.
    void textosRetirados(const TextoLibre &texto)
    {
        const int n = std::min<int>(MaxTextosLibres, int(TextosLibres.size()));
        for (int i = 0; i < n; ++i) {
            const TextoLibre &otro = TextosLibres[std::size_t(i)];
            if (otro.Slot != m_slot
                || !(mismoDueno(otro.Prof, texto.Prof) || mismoDueno(otro.Grupo, texto.Grupo)
                     || mismoDueno(otro.Aula, texto.Aula)))
                continue;
            char mensaje[TamTextoIdioma];
            {
                // The block limits the change of locale to this one formatting; the old locale is
                // back before the line is added.
                const PuntoDecimal punto;
                // With NumHoras 6 a day has 12 slots: slot 27 is day 27 / 12 + 1 = 3, and its hour
                // is (27 % 12 + 2) / 2 = 2.5.
                FormatoIdioma(mensaje, "SElimTexto",
                              "Se eliminar\xE1 un texto del prof: %s grupo: %s y aula: %s. dia: %d hora: %1.1f",
                              abreviatura(Profes, otro.Prof).constData(), abreviatura(Grupos, otro.Grupo).constData(),
                              abreviatura(Aulas, otro.Aula).constData(), otro.Slot / (2 * NumHoras) + 1,
                              HoraDeSlot(otro.Slot));
            }
            aviso(mensaje);
            // The marker stands in for a session index, and ListarDesplazadas passes over it.
            anotarMovimiento(SesionTextoLibre, -1, otro.Slot);
        }
    }

    // Steps through one first piece of the ring; false once the move must
    // not be made.
    bool examinar(int i)
    {
        const Sesion &pieza = Sesiones[std::size_t(i)];
        const bool real = PiezaReal(pieza);
        const QByteArray desc = descripcion(pieza);
        if (real) {
            // Without a target slot the line names the session alone.
            QByteArray para = TextoTraducido("SParaPoner", "Para poner") + ' ' + desc;
            if (m_slot != -1)
                para += " -> " + TextoDiaHora(m_slot);
            linea(para);
        }
        // The result packs two values: the low byte counts sessions to displace, the next byte
        // holds problem bits. 0x0203 would be 3 sessions and problem bits 0x02. A piece that is
        // not real gets 0, that is, no problem.
        const int r = real ? ComprobarColocacion(m_run, i, m_slot, m_lista) : 0;
        const int cuenta = r & 0xFF;
        const int problemas = (r >> 8) & 0xFF;

        // Nine sessions to displace are still accepted, ten are not.
        if (cuenta > 9)
            abortarCon(TextoTraducido("SExcesoSesDespl", "Exceso de sesiones para desplazar."));
        if (problemas & ProblemaNoCabe)
            abortarCon(TextoTraducido("SParteNoCabe", "Parte de la sesi\xF3n no cabe."));
        // The flag is raised here and not by fijadasEnElCamino, so the move is refused even if
        // that search finds no session to name.
        if (problemas & ProblemaFijada) {
            m_abortar = 1;
            fijadasEnElCamino(pieza);
        }
        if (problemas & ProblemaSinProfesores)
            abortarCon(TextoTraducido("SNoSufProfes", "No hay suficientes profesores para la conexi\xF3n") + ' '
                       + QByteArray::number(pieza.NCON) + '.');
        // Tested after all the aborting problems, so that each of them gets its line. A flag the
        // caller passed in already raised also stops the check here.
        m_cambio.CambioImposible = m_abortar ? 1 : 0;
        if (m_abortar)
            return false;

        const QByteArray materia = desc.left(10);
        // The literal is split after \xED because a hex escape takes in every hex digit that
        // follows, and the 'a' would become part of it.
        if (problemas & ProblemaMismaAsigDia)
            aviso(materia + TextoTraducido("SYaExiste", ", ya existe en ese d\xED" "a."));
        if (problemas & ProblemaHorasProf)
            aviso(TextoTraducido("SMasHosrasProf", "M\xE1s horas de las permitidas por profesor y d\xED" "a para ") + ' '
                  + abreviatura(Profes, pieza.Prof));
        if (problemas & ProblemaCorte)
            aviso(materia + TextoTraducido("SSobreCorte", ", se colocar\xE1 sobre un corte."));
        if (problemas & ProblemaEdificioProf)
            aviso(materia + TextoTraducido("SCambioEdifProf", ", cambiar\xE1 de edificio el profesor."));
        if (problemas & ProblemaEdificioGrupo)
            aviso(materia + TextoTraducido("SCambioEdifGrup", ", cambiar\xE1 de edificio el grupo."));

        // Alternation is judged only against sessions already placed: the first one of a class
        // line has nothing to alternate with and gets no warning.
        if (real && hayColocadaDeLaLinea(pieza.Asig) && ComprobarAlternancia(pieza, m_slot, 2) < 2)
            aviso(TextoTraducido("SAterNoCumple", "La alternancia no se cumple para") + ' ' + desc.left(9));
        celdas(pieza);
        return true;
    }

    // One line for every fixed session starting at the slot that shares the
    // piece's group, teacher or room.
    void fijadasEnElCamino(const Sesion &pieza)
    {
        for (int j = 0; j <= UltimaSesion; ++j) {
            const Sesion &otra = Sesiones[std::size_t(j)];
            if (!(otra.Flags & FlagFijada) || otra.Inicio != m_slot
                || !(otra.Grupo == pieza.Grupo || otra.Prof == pieza.Prof || otra.Aula == pieza.Aula))
                continue;
            char mensaje[TamTextoIdioma];
            FormatoIdioma(mensaje, "SDesplazarSesFija", "Es necesario desplazar una sesi\xF3n fija: (%s)",
                          descripcion(otra).constData());
            linea(mensaje);
        }
    }

    static bool hayColocadaDeLaLinea(std::int32_t asig)
    {
        for (int j = 0; j <= UltimaSesion; ++j)
            if (Sesiones[std::size_t(j)].Asig == asig && Sesiones[std::size_t(j)].Inicio >= 0)
                return true;
        return false;
    }

    // Adds at most one warning per piece, for the first rule ComprobarCeldaPref finds broken,
    // naming the owner it belongs to.
    void celdas(const Sesion &pieza)
    {
        const int codigo = ComprobarCeldaPref(pieza, m_slot);
        if (codigo == CeldaCorrecta)
            return;
        // These give -1 when there is no owner, and abreviatura turns that into an empty name.
        const std::int32_t g = GrupSesion(pieza), t = ProfSesion(pieza), a = AulaSesion(pieza);
        const QByteArray grupo = abreviatura(Grupos, g), prof = abreviatura(Profes, t), aula = abreviatura(Aulas, a);
        const QByteArray materia =
            pieza.NomAsg >= 0 && std::size_t(pieza.NomAsg) < NomAsgs.size() ? campo(NomAsgs[std::size_t(pieza.NomAsg)].ABREV)
                                                                            : QByteArray();
        const auto simple = [&](const char *clave, const char *defecto, const QByteArray &dueno) {
            aviso(TextoTraducido(clave, defecto) + ' ' + dueno);
        };
        const auto condiciones = [&](const char *clave, const char *defecto, const char (&pref)[TamPref],
                                     const QByteArray &dueno) {
            char mensaje[TamTextoIdioma];
            FormatoIdioma(mensaje, clave, defecto, condicionesEnLinea(pref).constData(), dueno.constData());
            aviso(mensaje);
        };
        // Static because the lambda below returns a reference to it, which must stay valid after
        // the lambda ends.
        static const char vacia[TamPref] = {};
        // Returns a reference to the array, not a pointer, since condicionesEnLinea accepts only
        // an array of exactly TamPref characters.
        const auto pref = [](const std::vector<Entidad> &tabla, std::int32_t i) -> const char (&)[TamPref] {
            const Entidad *e = EntidadValida(tabla, i);
            return e ? e->Pref : vacia;
        };
        const Asig *linea = ObtenerAsig(pieza.Asig);
        switch (codigo) {
        case CeldaProhibidaGrupo:
            return simple("SCeldaProhibGrupo", "Celda prohibida para el grupo", grupo);
        case CeldaProhibidaProf:
            return simple("SCeldaProhibProfe", "Celda prohibida para el profesor", prof);
        case CeldaProhibidaAula:
            return simple("SCeldaProhibAula", "Celda prohibida para el aula", aula);
        case CeldaNoPreferidaGrupo:
            return simple("SCeldaNoDeseGrupo", "Celda no deseada por el grupo", grupo);
        case CeldaNoPreferidaProf:
            return simple("SCeldaNoDeseProfe", "Celda no deseada por el profesor", prof);
        case CeldaNoPreferidaAula:
            return simple("SCeldaNoDeseAula", "Celda no deseada para el aula", aula);
        case CeldaProhibidaAsig:
            return simple("SCeldaProhibAsig", "Celda prohibida para la asignatura", materia);
        case CeldaNoPreferidaAsig:
            return simple("SCeldaNoDeseAsig", "Celda no deseada para la asignatura", materia);
        case CondicionGrupo:
            return condiciones("SNoPrefGrup", "No se cumplen pref (%s) del grupo %s", pref(Grupos, g), grupo);
        case CondicionProf:
            return condiciones("SNoPrefProf", "No se cumplen pref (%s) del profesor %s", pref(Profes, t), prof);
        case CondicionAula:
            return condiciones("SNoPrefAula", "No se cumplen pref (%s) del aula %s", pref(Aulas, a), aula);
        case CondicionAsig:
            return condiciones("SNoPrefAsig", "No se cumplen pref (%s) de la asignatura %s",
                               linea ? linea->Pref : vacia, materia);
        default:
            return;
        }
    }

    // The rings in the way, each recorded as taken out, then listed.
    void desplazadas()
    {
        const auto enCamino = [&] {
            return std::any_of(m_lista.begin(), m_lista.end(), [](std::int32_t e) { return e >= 0; });
        };
        // Without this test the heading would appear with nothing under it.
        if (!enCamino())
            return;
        linea(TextoTraducido("SNecDespl", "Es necesario desplazar:") + ' ');
        // Negative entries are skipped, not taken as the end of the list.
        for (const std::int32_t e : m_lista) {
            if (e < 0 || e > UltimaSesion)
                continue;
            // The list may name a ring by any of its pieces. Starting from the lowest index found
            // makes the recorded piece independent of which one was listed.
            int menor = e;
            // Lowered to the earliest start of the placed pieces: starts 14 and 9 give 9. If none
            // is placed, the marker itself is recorded.
            int inicio = InicioDesconocido;
            RecorrerAnillo(e, [&](int, const Sesion &p) {
                if (PiezaReal(p)) {
                    menor = std::min(menor, p.Siguiente);
                    if (p.Inicio >= 0)
                        inicio = std::min(inicio, p.Inicio);
                }
                return true;
            });
            anotarMovimiento(UltimaPiezaAnillo(menor), -1, inicio);
            RecorrerAnillo(e, [&](int, const Sesion &p) {
                if (p.Asig != Ninguno && p.Pieza == 0)
                    aviso(" - " + descripcion(p));
                return true;
            });
        }
    }

    GenerationRun &m_run;
    CambioComprobado &m_cambio;
    const int m_slot;
    std::int32_t &m_abortar;
    std::int32_t &m_avisar;
    // Filled by ComprobarColocacion during examinar and read by desplazadas once the whole ring
    // has passed.
    ListaMover m_lista;
};

} // namespace

void AnadirMensajeCambio(CambioComprobado &cambio, QByteArrayView texto)
{
    if (cambio.NumMensajesCambio < 0 || cambio.NumMensajesCambio >= MaxMensajesCambio)
        return;
    char(&linea)[TamMensajeCambio] = cambio.MensajesCambio[cambio.NumMensajesCambio++];
    // The view need not end in a terminator, so the length is counted and the zero written by
    // hand: a text of 120 characters keeps 99, with the zero at index 99.
    const std::size_t n = std::min<std::size_t>(std::size_t(texto.size()), TamMensajeCambio - 1);
    std::memcpy(linea, texto.data(), n);
    linea[n] = '\0';
}

void ComprobarCambio(GenerationRun &run, CambioComprobado &cambio, int sesion, const TextoLibre &texto, int slot,
                     std::int32_t &abortar, std::int32_t &avisar, ListaMover lista)
{
    cambio.CambioImposible = 0;
    Comprobacion comprobacion(run, cambio, slot, abortar, avisar, lista);
    // A negative sesion with a text that lies at no slot also goes to the session branch, which
    // reports an unknown session and aborts.
    if (sesion < 0 && texto.Slot >= 0)
        comprobacion.texto(texto);
    else
        comprobacion.sesion(sesion);
    // Set again here because sesion can abort before examinar runs, the only other place that
    // copies the flag.
    cambio.CambioImposible = abortar ? 1 : 0;
}

void ListarDesplazadas()
{
    SesionesDesplazadas.fill(-1);
    const Combinacion &c = Combinaciones[RegistroTrabajo];
    const int n = std::clamp(c.NMovimientos, 0, int(std::size(c.Movimientos)));
    std::size_t k = 0;
    for (int i = 0; i < n && k < SesionesDesplazadas.size(); ++i) {
        const std::int32_t s = c.Movimientos[i][0];
        // Keeps only sessions taken out; free texts and moves to a real slot are passed over.
        if (s < 0 || s == SesionTextoLibre || c.Movimientos[i][1] != -1)
            continue;
        bool vuelve = false;
        // With the moves (12, -1, 8), (30, -1, 4), (12, 20, -1), session 12 is named again later
        // and left out, while 30 is listed. Indexes are compared directly, so a ring must be
        // recorded under the same piece each time.
        for (int j = i + 1; j < n && !vuelve; ++j)
            vuelve = c.Movimientos[j][0] == s;
        if (!vuelve)
            SesionesDesplazadas[k++] = s;
    }
    CombinacionMostrada = RegistroTrabajo;
}

// There are two slots to an hour. With NumHoras 8 a day has 16: slot 35 gives 35 % 16 = 3 and (3 +
// 2) / 2.0 = 2.5. The lower bound of 1 avoids a division by zero when no hours are set.
double HoraDeSlot(int slot)
{
    const int dia = 2 * std::max(NumHoras, 1);
    return (slot % dia + 2) / 2.0;
}

// A day outside the week leaves the name empty and shows the hour alone. QByteArray::number
// ignores the locale, so PuntoDecimal is not needed here.
QByteArray TextoDiaHora(int slot)
{
    const int dia = slot / (2 * std::max(NumHoras, 1));
    const QByteArray nombre = dia >= 0 && dia < MaxDias ? campo(NombresDias[dia]) : QByteArray();
    return nombre + '(' + QByteArray::number(HoraDeSlot(slot), 'f', 1) + ')';
}
