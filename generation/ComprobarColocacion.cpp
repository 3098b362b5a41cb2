/*
 * Judges one piece at one starting slot by running a fixed series of tests over the occupancy
 * grids, gathering problem bits in m_flags and the rings that must give way in the caller's list.
 * A Comprobacion object lives for one call and holds the day, start and length that the tests
 * share. Day, cut and building tests run first; the piece is then walked step by step through
 * group, teacher and room. The teacher's daily hours come last because they subtract what the walk
 * freed. The walk can write to the tables: it may choose teachers for the ring and store a room,
 * asking the host while AulaCualquiera is not 1.
 */
#include "generation/ComprobarColocacion.h"

#include "generation/AulasDisponibles.h"
#include "generation/GenerationRun.h"
#include "generation/PruebasColocacion.h"
#include "generation/Reparto.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Medidas.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include <algorithm>
#include <array>
#include <cstring>

// Outlives each call: elegirAula overwrites it when the host's answer is accepted, so one answer
// carries over to later checks until a caller resets it.
std::int32_t AulaCualquiera = -1;

namespace {

// Guards every index into Sesiones taken from a grid: an empty cell is negative, and a number past
// the table counts as empty too.
bool ocupada(std::int32_t c)
{
    return c >= 0 && std::size_t(c) < Sesiones.size();
}

// Indexes Sesiones unchecked, so the cell must have passed ocupada first.
bool inamovible(std::int32_t c)
{
    return (Sesiones[std::size_t(c)].Flags & (FlagFijada | FlagMovida)) != 0;
}

const Ocupacion *rejilla(const std::vector<Ocupacion> &rejillas, std::int32_t i)
{
    return i == Ninguno ? nullptr : &rejillas[std::size_t(i)];
}

// The layers of the two time frames a group's or teacher's grid keeps.
int capasMarcos(const Ocupacion *o)
{
    // A missing grid has 0 layers, so loops bounded by this need no null test of their own.
    return o ? std::min(o->capas(), NumMarcos) : 0;
}

// The field may fill its whole array with no closing zero; strnlen stops at N, where a plain
// string constructor would read on.
template <std::size_t N>
QByteArray abreviatura(const char (&campo)[N])
{
    return QByteArray(campo, qsizetype(strnlen(campo, N)));
}

// The stretches of a day between its cuts, in half-hours. A cut set after
// an unset one leaves the day with none.
struct Tramos
{
    std::array<int, NumCortes + 2> limite{};
    int num = 0; // stretch j is [limite[j], limite[j + 1])

    // Cuts are hours and limits half-hours: in a day of 12 hours with one cut at 6, limite is 0,
    // 12, 24 and num is 2. When a gap is found num stays 0, so algunoCabe answers false and de
    // answers -1.
    Tramos()
    {
        int cortes = 0;
        while (cortes < NumCortes && Cortes[cortes] != 0)
            ++cortes;
        for (int k = cortes; k < NumCortes; ++k)
            if (Cortes[k] != 0)
                return;
        limite[0] = 0;
        for (int k = 0; k < cortes; ++k)
            limite[std::size_t(k) + 1] = 2 * Cortes[k];
        num = cortes + 1;
        limite[std::size_t(num)] = 2 * NumHoras;
    }
    bool algunoCabe(int n) const
    {
        for (int j = 0; j < num; ++j)
            if (n <= limite[std::size_t(j) + 1] - limite[std::size_t(j)])
                return true;
        return false;
    }
    int de(int h) const
    {
        for (int j = 0; j < num; ++j)
            if (h >= limite[std::size_t(j)] && h < limite[std::size_t(j) + 1])
                return j;
        return -1;
    }
};

// Both comparisons are strict, so touching a cut is not crossing it. With a cut at hour 4,
// half-hour 8, a piece of 4 half-hours crosses it from 6 (6 < 8 < 10) but not from 4 or from 8.
bool cruzaCorte(int h, int n)
{
    for (int k = 0; k < NumCortes; ++k) {
        const int c = 2 * Cortes[k];
        if (Cortes[k] != 0 && h < c && c < h + n)
            return true;
    }
    return false;
}

// A piece with its own building other than edificio at cell x of layer 0.
bool otroEdificio(const Ocupacion *o, int x, char edificio)
{
    if (!o || x < 0 || x >= MaxSlots)
        return false;
    const std::int32_t c = o->celda(0, x);
    if (!ocupada(c))
        return false;
    // A building of 0 means none is stated and never clashes.
    const char suyo = Sesiones[std::size_t(c)].Edificio;
    return suyo != 0 && suyo != edificio;
}

class Comprobacion
{
public:
    // m_dia0 is the first half-hour of the slot's day, while m_h is the piece's position within
    // the day its own start falls on. With 24 half-hours a day, slot 50 and a start at 52 give
    // m_dia0 48 and m_h 4. The two days differ when the piece's place in its ring carries it past
    // midnight.
    Comprobacion(GenerationRun &run, int pieza, int slot, ListaMover lista)
        : m_run(run), m_i(pieza), m_s(Sesiones[std::size_t(pieza)]), m_lista(lista), m_d(PasoSlots()),
          m_dia(2 * NumHoras), m_a(InicioReferencia(m_s, slot)), m_n(LongitudPrueba(m_s)),
          m_dia0(slot / m_dia * m_dia), m_h(m_a % m_dia), m_elegido(m_s.ProfElegido)
    {
    }

    int resultado()
    {
        mismaAsignaturaDia();
        // The second test catches a piece whose own start has moved to a later day than the
        // slot's; m_h alone would look as if it fitted.
        if (m_h + m_n > m_dia || m_a / m_dia > m_dia0 / m_dia)
            m_flags |= ProblemaNoCabe;
        // A piece longer than every stretch must cross a cut wherever it goes, so it is not marked
        // for it. Stretches of 8 and 6 half-hours leave a piece of 10 unmarked.
        if (const Tramos tramos; tramos.algunoCabe(m_n) && cruzaCorte(m_h, m_n))
            m_flags |= ProblemaCorte;
        edificioEnTramo();
        edificioVecinos();
        // The start of the last step: a piece at 4 of length 4 with a step of 2 visits 4 and 6,
        // and ultima is 6.
        const int ultima = m_a + m_n - m_d;
        for (int p = m_a; p < m_a + m_n; p += m_d) {
            // Keeps the grid reads within the slot's day, and so within the week. A piece that
            // does not fit still lists the rings in the way of the part inside the day.
            if (p >= m_dia0 + m_dia)
                continue;
            // The answer carries a count of 0 here even when earlier steps have already put rings
            // in the list.
            if (!grupoEnMedio(p))
                return m_flags << 8;
            const Paso profesor = profEnMedio(p, p == ultima);
            if (profesor == Paso::Fin)
                return m_flags << 8;
            if (profesor == Paso::Sigue)
                elegirProfesores();
            if (!aulaEnMedio(p))
                return m_flags << 8;
            if (p == ultima && !elegirAula())
                break;
        }
        horasProfesor();
        // Problems sit above the low byte and the count in it: a piece that does not fit and
        // crosses a cut, with two rings listed, gives 0x12 * 256 + 2 = 4610.
        return m_flags << 8 | entradas();
    }

private:
    // Sigue lets the walk go on to choose teachers, SinElegir goes on without choosing them, and
    // Fin ends the judgement.
    enum class Paso { Sigue, SinElegir, Fin };

    // A list with no -1 left counts as its full size.
    int entradas() const { return int(std::ranges::find(m_lista, -1) - m_lista.begin()); }

    std::int32_t prof() const
    {
        // ProfEfectivo reads a session, so it is given a copy carrying m_elegido; the stored piece
        // is not changed by asking.
        Sesion vista = m_s;
        vista.ProfElegido = m_elegido;
        return ProfEfectivo(vista);
    }
    // The teacher the room is taken for: its own, or its chosen one.
    std::int32_t profDeLaSala() const { return m_s.Prof == Indeterminado ? m_elegido : m_s.Prof; }

    // 1. Another session of the subject for the group that day.
    void mismaAsignaturaDia()
    {
        if (m_s.TIPO == 'G')
            return;
        // The group's grid is preferred; a piece without a group is looked for through its
        // teacher, and failing that its room.
        const Ocupacion *o = rejilla(OcupacionGrupos, GrupoEfectivo(m_s));
        if (!o)
            o = rejilla(OcupacionProfes, ProfEfectivo(m_s));
        if (!o)
            o = rejilla(OcupacionAulas, AulaEfectiva(m_s));
        for (int y = 0; y < m_dia; y += m_d)
            for (int capa = 0; capa < capasMarcos(o); ++capa) {
                const std::int32_t c = o->celda(capa, m_dia0 + y);
                if (!ocupada(c))
                    continue;
                bool misma = false;
                // The cell holds one piece, but its ring may teach the subject through another, so
                // the whole ring is walked. Two pieces of type B do not count as a repeat.
                // Stopping at the first match keeps misma true.
                RecorrerAnillo(c, [&](int, const Sesion &q) {
                    misma = q.NomAsg == m_s.NomAsg && q.Grupo == m_s.Grupo && !(q.TIPO == 'B' && m_s.TIPO == 'B');
                    return !misma;
                });
                if (misma) {
                    m_flags |= ProblemaMismaAsigDia;
                    return;
                }
            }
    }

    // 4. A teacher keeps to the class line's building within a stretch.
    void edificioEnTramo()
    {
        const Asig *asig = ObtenerAsig(m_s.Asig);
        if (!asig || asig->EDIFICIO == 0 || !IndiceValido(m_s.Prof) || IndiceValido(m_s.ProfReasignado))
            return;
        // An anchor carried into a later day does not fit: no cell of it is read.
        if (m_a - m_h != m_dia0)
            return;
        const Ocupacion *o = rejilla(OcupacionProfes, ProfEfectivo(m_s));
        const Tramos tramos;
        const int j = tramos.de(m_h);
        if (!o || j < 0)
            return;
        const int dia0 = m_a - m_h;
        const int fin = std::min(tramos.limite[std::size_t(j) + 1], m_dia);
        for (int y = tramos.limite[std::size_t(j)]; y < fin; y += m_d) {
            const std::int32_t c = o->celda(0, dia0 + y);
            if (!ocupada(c))
                continue;
            // Only this piece is compared, not its ring, and only when its effective teacher is
            // the same one.
            const Sesion &q = Sesiones[std::size_t(c)];
            if (ProfEfectivo(q) == ProfEfectivo(m_s) && q.Edificio != 0 && q.Edificio != asig->EDIFICIO) {
                m_flags |= ProblemaEdificioProf;
                return;
            }
        }
    }

    // 5. The classes just before and just after in another building.
    void edificioVecinos()
    {
        // Once edificioEnTramo has marked the teacher, the neighbours are not examined, the
        // group's included.
        if ((m_flags & (ProblemaEdificioProf | ProblemaEdificioGrupo)) != 0 || m_s.Edificio == 0)
            return;
        // With a step of 2, a piece of 2 units starting at 4 looks at cells 3 and 8. At either
        // edge of the day that neighbour belongs to another day and is left out.
        const int despues = m_a + m_s.Unidades * m_d;
        const bool despuesEnDia = m_h + m_s.Unidades * m_d < m_dia;
        const auto vecinos = [&](const Ocupacion *o, int problema) {
            if (m_h > 0 && otroEdificio(o, m_a - 1, m_s.Edificio))
                m_flags |= problema;
            if ((m_flags & problema) == 0 && despuesEnDia && otroEdificio(o, despues, m_s.Edificio))
                m_flags |= problema;
        };
        vecinos(rejilla(OcupacionProfes, ProfEfectivo(m_s)), ProblemaEdificioProf);
        vecinos(rejilla(OcupacionGrupos, GrupoEfectivo(m_s)), ProblemaEdificioGrupo);
    }

    // 6. The group's classes at p. False when a fixed one is there.
    bool grupoEnMedio(int p)
    {
        const Ocupacion *o = rejilla(OcupacionGrupos, GrupoEfectivo(m_s));
        for (int capa = 0; capa < capasMarcos(o); ++capa) {
            const std::int32_t c = o->celda(capa, p);
            if (!ocupada(c))
                continue;
            if (inamovible(c)) {
                m_flags |= ProblemaFijada;
                return false;
            }
            AnadirAMover(m_lista, c);
        }
        return true;
    }

    // 7. The teacher's classes that overlap p.
    Paso profEnMedio(int p, bool ultima)
    {
        // Tested only at the last position, since elegirProfesores may still supply a teacher
        // after an earlier one.
        if (m_s.Prof == Indeterminado && m_elegido == Ninguno && ultima) {
            m_flags |= ProblemaSinProfesores;
            return Paso::Fin;
        }
        const Ocupacion *o = rejilla(OcupacionProfes, prof());
        // Cell p of the piece's own time frame holds a class at p whatever
        // its start.
        const int capaPropia = UsarBandas && m_s.Banda == 1 ? 1 : 0;
        for (int y = 0; y < m_dia; y += m_d)
            for (int capa = 0; capa < capasMarcos(o); ++capa) {
                const int k = m_dia0 + y;
                const std::int32_t c = o->celda(capa, k);
                if (!ocupada(c))
                    continue;
                const Sesion &q = Sesiones[std::size_t(c)];
                // A piece clashes either by holding this very cell in the piece's own time frame
                // or by overlapping it in hours, which also reaches the other frame.
                if (!(k == p && capa == capaPropia) && !SolapanHoras(m_s, q, p))
                    continue;
                if (inamovible(c)) {
                    m_flags |= ProblemaFijada;
                    return Paso::Fin;
                }
                // Nothing goes in when the ring is already listed or the list is full; either ends
                // this scan of the day.
                if (!AnadirAMover(m_lista, c))
                    return Paso::SinElegir;
                // Type G is left out because horasProfesor does not count its cells either;
                // subtracting it would free hours that were never added.
                if (q.TIPO != 'G')
                    m_horasLiberadas += q.Duracion;
            }
        return Paso::Sigue;
    }

    // 8. Teachers for the ring's pieces whose teacher is still to be chosen.
    void elegirProfesores()
    {
        RecorrerAnillo(m_s.Siguiente, [&](int i, const Sesion &q) {
            // Pieces that already have a chosen or reassigned teacher are passed over, so calling
            // this at each position does not choose them again.
            if (PiezaReal(q) && q.Prof == Indeterminado && !IndiceValido(q.ProfElegido)
                && !IndiceValido(q.ProfReasignado)) {
                RepartirProfesores(m_run, i);
                // The choice is read back from the table, because m_elegido is a copy taken when
                // the check began. From here on prof() answers with the last teacher chosen.
                m_elegido = Sesiones[std::size_t(i)].ProfElegido;
            }
            return true;
        });
    }

    // 9. The room's uses at p. False when none can be had.
    bool aulaEnMedio(int p)
    {
        const std::int32_t r = AulaEfectiva(m_s);
        if (r == Ninguno)
            return true;
        const Ocupacion &o = OcupacionAulas[std::size_t(r)];
        // The uses allowed can exceed the layers the grid really has, and only existing layers may
        // be read.
        const int usos = std::min(CapacidadAula(Aulas[std::size_t(r)].Cuad, m_a, m_n), o.capas());
        return UsarBandas ? aulaEnMedioMarcos(o, usos, p) : aulaEnMedioCapas(o, usos, p);
    }

    bool aulaEnMedioCapas(const Ocupacion &o, int usos, int p)
    {
        // Picks the ring with the fewest pieces, to disturb least: movable rings of 3, 1 and 2
        // pieces score 30, 10 and 20, and the second gives way. The first movable ring stands in
        // when none scores below 100, that is, when all have ten pieces or more.
        int elegida = -1;
        int menor = 100;
        bool hayMovible = false;
        for (int capa = 0; capa < usos; ++capa) {
            const std::int32_t c = o.celda(capa, p);
            // One free layer is enough: nothing has to leave the room.
            if (!ocupada(c))
                return true;
            if (inamovible(c))
                continue;
            if (!hayMovible)
                elegida = c;
            hayMovible = true;
            int piezas = 0;
            RecorrerAnillo(c, [&](int, const Sesion &) { return ++piezas, true; });
            if (10 * piezas < menor) {
                menor = 10 * piezas;
                elegida = c;
            }
        }
        // Also reached when the room allows no use at these hours, as the loop then never runs.
        if (!hayMovible) {
            m_flags |= ProblemaFijada;
            return false;
        }
        AnadirAMover(m_lista, elegida);
        return true;
    }

    // With two time frames every use of the day that overlaps p counts, as
    // often as it is met, up to the scratch list's length.
    bool aulaEnMedioMarcos(const Ocupacion &o, int usos, int p)
    {
        std::array<std::int32_t, 100> solapadas;
        int m = 0;
        for (int y = 0; y < m_dia && m < int(solapadas.size()); y += m_d)
            for (int capa = 0; capa < o.capas() && m < int(solapadas.size()); ++capa) {
                const std::int32_t c = o.celda(capa, m_dia0 + y);
                if (ocupada(c) && SolapanHoras(m_s, Sesiones[std::size_t(c)], p))
                    solapadas[std::size_t(m++)] = c;
            }
        if (m < usos)
            return true;
        for (int i = 0; i < std::min(usos - 1, m); ++i)
            if (inamovible(solapadas[std::size_t(i)])) {
                m_flags |= ProblemaFijada;
                return false;
            }
        // Up to two uses are offered when the room allows three or fewer, and up to three when it
        // allows four. Meeting one ring twice spends one of these offers.
        for (int i = 0; i < std::min(std::max(2, usos - 1), m); ++i)
            AnadirAMover(m_lista, solapadas[std::size_t(i)]);
        return true;
    }

    bool aulaLibre(std::int32_t r) const
    {
        const Ocupacion &o = OcupacionAulas[std::size_t(r)];
        if (o.capas() == 0)
            return false;
        // Only layer 0 is read, over the piece's full length and cut to the bounds of the week.
        for (int x = std::max(m_a, 0); x < std::min(m_a + m_n, MaxSlots); ++x)
            if (ocupada(o.celda(0, x)))
                return false;
        return true;
    }

    // The room of the piece and of the ring's pieces of its teacher.
    void guardarAula(std::int32_t r)
    {
        // Taken before the walk so that every piece of the ring is compared with the same teacher;
        // a teacher shared across pieces gets one room.
        const std::int32_t prof = profDeLaSala();
        m_s.AulaElegida = r;
        RecorrerAnillo(m_i, [&](int, Sesion &q) {
            if (PiezaReal(q) && (IndiceValido(q.Prof) ? q.Prof : q.ProfElegido) == prof)
                q.AulaElegida = r;
            return true;
        });
    }

    // 10. The room where the class line leaves it open. False when no room
    // can be had and the walk ends.
    bool elegirAula()
    {
        if (IndiceValido(m_s.AulaReasignada) || m_s.Aula != Indeterminado)
            return true;
        // A room chosen earlier is kept only while it is still free for the whole piece; otherwise
        // the choice is made again.
        if (EntidadConRejilla(Aulas, OcupacionAulas, m_s.AulaElegida) && aulaLibre(m_s.AulaElegida))
            return true;

        const Asig *asig = ObtenerAsig(m_s.Asig);
        const QByteArray materia = asig ? abreviatura(asig->ASIG) : QByteArray();
        char buf[TamTextoIdioma];
        PreguntaAula pregunta;
        // The temporaries from abreviatura live until the end of the full expression, so their
        // constData pointers hold during the call but must not be stored.
        if (IndiceValido(m_s.AulaElegida) && std::size_t(m_s.AulaElegida) < Aulas.size())
            pregunta.aulaActual = FormatoIdioma(buf, "SAulaXOcup", "El aula %s est\xE1 ocupada.",
                                                abreviatura(Aulas[std::size_t(m_s.AulaElegida)].ABREV).constData());
        else
            pregunta.aulaActual = FormatoIdioma(buf, "SAsigXSinAula", "La asignatura %s %s %s no tiene aula:\n",
                                                materia.constData(), asig ? abreviatura(asig->GRUP).constData() : "",
                                                asig ? abreviatura(asig->PROF).constData() : "");
        QByteArray disponibles = FormatoIdioma(
            buf, "SPuedeIntentar", "Puede intentar poner %s en una de las siguientes:\n", materia.constData());

        std::array<std::int32_t, MaxAulasDisponibles> lista;
        lista.fill(-1);
        const int n = AulasDisponibles(m_run, m_s, m_a, m_n, lista);
        for (int i = 0; i < n; ++i)
            if (const std::int32_t r = lista[std::size_t(i)]; IndiceValido(r)) {
                pregunta.candidatas.push_back(r);
                disponibles += abreviatura(Aulas[std::size_t(r)].ABREV) + ", ";
            }

        QByteArray elegida;
        if (AulaCualquiera != 1) {
            if (pregunta.candidatas.empty())
                disponibles = FormatoIdioma(buf, "SAEsaHora",
                                            "A esa hora, no hay aula disponible para la asignatura %s",
                                            materia.constData());
            pregunta.aulasDisponibles = disponibles;
            pregunta.aulaCualquiera = AulaCualquiera;
            const RespuestaAula respuesta = m_run.host().SeleccionarAula(pregunta);
            // Declining marks the placement but leaves AulaCualquiera as it was, so the next check
            // can ask again.
            if (respuesta.resultado != 1) {
                m_flags |= ProblemaNoCabe;
                return true;
            }
            elegida = respuesta.aula;
            while (elegida.endsWith(' '))
                elegida.chop(1);
            AulaCualquiera = respuesta.cualquiera ? 1 : 0;
        }

        if (AulaCualquiera == 0) {
            if (elegida.isEmpty())
                return true;
            const int r = BuscarEntidad(Aulas, elegida, -1);
            // The answer is a name, so it is looked up again; one that matches no room with a grid
            // stores nothing.
            if (!EntidadConRejilla(Aulas, OcupacionAulas, r))
                return true;
            // The user's pick is stored even when it is occupied, and the problem bit then reports
            // it.
            guardarAula(r);
            if (!aulaLibre(r))
                m_flags |= ProblemaNoCabe;
            return true;
        }
        // Reached with AulaCualquiera at 1, whether set before or by the answer just given; the
        // name in that answer is then not used.
        if (pregunta.candidatas.empty()) {
            m_flags |= ProblemaNoCabe;
            return false;
        }
        // First in the order AulasDisponibles filled the list.
        guardarAula(pregunta.candidatas.front());
        return true;
    }

    // 11. The teacher's hours that day, less those of the rings that give way.
    void horasProfesor()
    {
        if (!IndiceValido(m_s.Prof) || m_s.TIPO == 'G')
            return;
        const std::int32_t t = ProfEfectivo(m_s);
        const Ocupacion *o = rejilla(OcupacionProfes, t);
        // A teacher without a daily maximum is never over it.
        if (!o || Profes[std::size_t(t)].MAXHDIA <= 0)
            return;
        int cuenta = 0;
        for (int capa = 0; capa < capasMarcos(o); ++capa)
            for (int x = m_dia0; x < m_dia0 + m_dia; ++x)
                if (const std::int32_t c = o->celda(capa, x); ocupada(c) && Sesiones[std::size_t(c)].TIPO != 'G')
                    ++cuenta;
        // Cells are half-hours, hence the doubled maximum. With MAXHDIA 5 the limit is 10: 9 cells
        // held, a piece of 4 and 2 freed give 11 and are marked; 3 freed give 10 and are not.
        if (cuenta + m_n - m_horasLiberadas > 2 * Profes[std::size_t(t)].MAXHDIA)
            m_flags |= ProblemaHorasProf;
    }

    GenerationRun &m_run;
    const int m_i;
    Sesion &m_s;
    ListaMover m_lista;
    // Members are initialised in this declared order, and each derived value uses earlier ones:
    // m_dia0 needs m_dia, and m_h needs m_a and m_dia. Moving them would read unset values.
    const int m_d;
    const int m_dia;
    const int m_a;
    const int m_n;
    const int m_dia0;
    const int m_h;
    std::int32_t m_elegido;
    int m_flags = 0;
    int m_horasLiberadas = 0;
};

} // namespace

int ComprobarColocacion(GenerationRun &run, int pieza, int slot, ListaMover lista)
{
    // The piece is checked before the start is worked out, as InicioReferencia is handed an
    // element of Sesiones. A refusal here leaves the list untouched.
    if (pieza < 0 || pieza > UltimaSesion || std::size_t(pieza) >= Sesiones.size() || slot < 0
        || slot >= SlotsSemana() || InicioReferencia(Sesiones[std::size_t(pieza)], slot) < 0)
        return ProblemaNoCabe << 8;
    return Comprobacion(run, pieza, slot, lista).resultado();
}
