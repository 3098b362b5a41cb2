/*
 * Turns sessions into the text and colours of timetable cells. LlenarTablaDia and
 * LlenarTablaSemana copy an owner's occupancy into global grids, which duracion reads to see how
 * long a lesson runs, so the grid must hold the owner being drawn before its cells are painted.
 * DibujarContenidoCelda paints one line per call: it checks that the session is shown for that
 * owner, draws the connection bars and takes the text of the model's elements from TextoElemento.
 * Its return value tells the caller whether the line was drawn, belongs to someone else or ends
 * the cell.
 */
#include "solution/ContenidoCelda.h"

#include "solution/Lienzo.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Patrones.h"
#include "core/Tablas.h"

#include "shell/Fuentes.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <cstring>

// Both grids hold session indices by layer and half-hour slot, with -1 where nothing was placed.
// They are shared, so each fill replaces the previous owner's contents.
std::int32_t TablaDia[CapasAula][FilasMarco];
std::int32_t TablaSemana[CapasAula][MaxDias][FilasMarco];

namespace {

// An identifier below Indeterminado names a record of tabla.
bool real(const std::vector<Entidad> &tabla, std::int32_t i)
{
    return IndiceValido(i) && std::size_t(i) < tabla.size();
}

} // namespace

// A reassignment wins over the session's own teacher. ProfElegido counts only while the own
// teacher is Indeterminado, so a leftover choice has no effect once a real teacher is set.
std::int32_t ProfMostrado(const Sesion &p)
{
    if (real(Profes, p.ProfReasignado))
        return p.ProfReasignado;
    if (real(Profes, p.Prof))
        return p.Prof;
    if (p.Prof == Indeterminado && real(Profes, p.ProfElegido))
        return p.ProfElegido;
    return Ninguno;
}

// A group has no chosen fallback as teachers and rooms do: an undetermined group without a
// reassignment gives Ninguno.
std::int32_t GrupoMostrado(const Sesion &p)
{
    if (real(Grupos, p.GrupoReasignado))
        return p.GrupoReasignado;
    if (real(Grupos, p.Grupo))
        return p.Grupo;
    return Ninguno;
}

// Follows the same precedence as ProfMostrado: reassigned, own, then chosen if the own room is
// Indeterminado.
std::int32_t AulaMostrada(const Sesion &p)
{
    if (real(Aulas, p.AulaReasignada))
        return p.AulaReasignada;
    if (real(Aulas, p.Aula))
        return p.Aula;
    if (p.Aula == Indeterminado && real(Aulas, p.AulaElegida))
        return p.AulaElegida;
    return Ninguno;
}

std::int32_t MostradoDeVista(const Sesion &p, int vista)
{
    switch (vista) {
    case 1:
    case 4:
        return ProfMostrado(p);
    case 2:
    case 5:
        return GrupoMostrado(p);
    // Views 3 and 6 show rooms, and any number outside 1 to 6 is treated as a room view too.
    default:
        return AulaMostrada(p);
    }
}

const NomAsg *MateriaEnUso(const Sesion &p)
{
    // The index is limited by MaxNomAsgs as well as by the table's size, so entries past that
    // maximum are never used.
    if (p.NomAsg < 0 || p.NomAsg >= std::min<int>(MaxNomAsgs, int(NomAsgs.size())))
        return nullptr;
    const NomAsg &n = NomAsgs[std::size_t(p.NomAsg)];
    // An entry whose ID is Ninguno or above is not in use and counts as no subject.
    return n.ID < Ninguno ? &n : nullptr;
}

namespace {

const Entidad *registro(const std::vector<Entidad> &tabla, std::int32_t i)
{
    return real(tabla, i) ? &tabla[std::size_t(i)] : nullptr;
}

template <std::size_t N>
QString texto(const char (&campo)[N])
{
    return fromCp1252(fieldBytes(campo));
}

QString caracter(char c)
{
    return c == '\0' ? QString() : fromCp1252(QByteArrayView(&c, 1));
}

QString numeroONada(int n)
{
    return n == 0 ? QString() : QString::number(n);
}

// The pieces of the ring the drawn piece's teacher teaches to real groups:
// a teacher with several groups at once sees them on one line.
struct GruposJuntos
{
    QString Letras;
    int Alumnos = 0;
};

GruposJuntos gruposJuntos(int sesion)
{
    GruposJuntos juntos;
    const Sesion *p = ObtenerSesion(sesion);
    if (!p)
        return juntos;
    QStringList letras;
    RecorrerAnillo(sesion, [&](int, const Sesion &q) {
        // Pieces are matched by the assigned teacher, not the one ProfMostrado gives, so
        // reassigning one piece does not take it off the line. Groups A and B with 20 and 15
        // pupils give "A,B" and 35.
        if (real(Grupos, q.Grupo) && q.Prof == p->Prof) {
            letras << fromCp1252(fieldBytes(Grupos[std::size_t(q.Grupo)].DatosGrupo.GRUPO));
            // A piece without a lesson line still adds its letter, only no pupils.
            if (const Asig *a = ObtenerAsig(q.Asig))
                juntos.Alumnos += a->NALUM;
        }
        return true;
    });
    juntos.Letras = letras.join(u',');
    return juntos;
}

QString duracion(int sesion, int slot, int dia, const DuenoTextos &dueno)
{
    const std::vector<Entidad> &tabla = *dueno.Tabla;
    const std::int32_t(&capa0)[FilasMarco] = dueno.Semana ? TablaSemana[0][std::clamp(dia, 0, MaxDias - 1)] : TablaDia[0];
    // Slots are half-hours. Without half-hour timetables a lesson occupies every other slot, so
    // the walk goes by two.
    const int paso = MediasHoras ? 1 : 2;
    const int fin = std::min(2 * NumHoras, FilasMarco);
    // If the grid's first layer holds another piece at this slot, the count begins one slot later.
    int k = capa0[std::clamp(slot, 0, FilasMarco - 1)] == sesion ? slot : slot + 1;
    int minutos = 0;
    // Each slot's own piece starts there: the run goes on while the piece
    // there is the same lesson as the drawn one.
    while (k < fin
           && SesionesEquivalentes(sesion, capa0[k], IndiceSlot(dia, slot), IndiceSlot(dia, k), tabla,
                                   dueno.Indice)) {
        // Text that is not a number converts to 0 and adds nothing. With whole hours, two slots in
        // a row of 55 minutes each give "[110m]".
        minutos += fieldText(MarcosHorarios[0][k].DURA).trimmed().toInt();
        k += paso;
    }
    return QStringLiteral("[%1m]").arg(minutos);
}

} // namespace

QString TextoElemento(ElementoCelda e, int sesion, int n, int dia, int slot, const DuenoTextos &dueno)
{
    const Sesion *pieza = ObtenerSesion(sesion);
    // Elements meant for the first line only stay blank on the following ones, so that they are
    // not repeated for each piece in the cell.
    if (!pieza || (SoloPrimeraLinea(e) && n != 0))
        return {};
    const Sesion &p = *pieza;
    const Entidad *prof = registro(Profes, ProfMostrado(p));
    const Entidad *grupo = registro(Grupos, GrupoMostrado(p));
    const Entidad *aula = registro(Aulas, AulaMostrada(p));
    const NomAsg *materia = MateriaEnUso(p);
    const Asig *linea = ObtenerAsig(p.Asig);
    const bool acumular = dueno.Acumular;
    const int s = std::clamp(slot, 0, FilasMarco - 1);

    switch (e) {
    // The preference mark depends on the owner's pattern and not on the session, so
    // DibujarContenidoCelda draws it itself.
    case ElementoCelda::NoUsado:
    case ElementoCelda::Pref:
        return {};
    case ElementoCelda::Hora:
        return texto(MarcosHorarios[0][s].HORA);
    case ElementoCelda::Dura:
        return duracion(sesion, slot, dia, dueno);
    case ElementoCelda::As4:
        return materia ? texto(materia->ABREV) : QString();
    case ElementoCelda::As8:
        return materia ? texto(materia->ABREV8) : QString();
    case ElementoCelda::As40:
        return materia ? texto(materia->NOMBRE) : QString();
    case ElementoCelda::Pr4:
        return prof ? texto(prof->ABREV) : QString();
    case ElementoCelda::Pr40:
        return prof ? texto(prof->NOMBRE) : QString();
    case ElementoCelda::Dep:
        return prof ? texto(prof->DEPART) : QString();
    case ElementoCelda::Gr:
        return grupo ? texto(grupo->ABREV) : QString();
    case ElementoCelda::Tur:
        return grupo ? texto(grupo->DatosGrupo.TURNO) : QString();
    case ElementoCelda::Niv:
        return grupo ? texto(grupo->DatosGrupo.NIVEL) : QString();
    case ElementoCelda::Cur:
        return grupo ? texto(grupo->DatosGrupo.CURSO) : QString();
    case ElementoCelda::Gru:
        // When accumulating, the letters cover all of the teacher's groups in the ring. The other
        // group elements still describe only this piece's group.
        if (acumular)
            return gruposJuntos(sesion).Letras;
        return grupo ? texto(grupo->DatosGrupo.GRUPO) : QString();
    case ElementoCelda::Au4:
        return aula ? texto(aula->ABREV) : QString();
    case ElementoCelda::Au40:
        return aula ? texto(aula->NOMBRE) : QString();
    case ElementoCelda::Edif:
        // A building set on the lesson line wins over the room's. Both NUL and a space mean that
        // none was set.
        if (linea && linea->EDIFICIO != '\0' && linea->EDIFICIO != ' ')
            return caracter(linea->EDIFICIO);
        return aula ? caracter(aula->EDIFICIO[0]) : QString();
    case ElementoCelda::Con:
        return linea && linea->NCON != Ninguno ? QString::number(linea->NCON) : QString();
    case ElementoCelda::NAI:
        if (acumular)
            return numeroONada(gruposJuntos(sesion).Alumnos);
        return linea ? numeroONada(linea->NALUM) : QString();
    case ElementoCelda::DG:
        return grupo ? texto(grupo->DESCRIP) : QString();
    case ElementoCelda::HorD: {
        // Banda selects which time frame's labels apply. It is clamped along with the day, so a
        // stray value reads a neighbouring label rather than beyond the array.
        const int marco = std::clamp(int(p.Banda), 0, NumMarcos - 1);
        const int d = std::clamp(dia, 0, MaxDias - 1);
        return texto(DiasHoras[marco][d][s]);
    }
    }
    return {};
}

int PrimeraDelAnillo(int s)
{
    // Starting from s means that the result is never above s. Since the lowest index is the same
    // from any piece, it can stand for the whole ring.
    int menor = s;
    RecorrerAnillo(s, [&](int i, const Sesion &) {
        menor = std::min(menor, i);
        return true;
    });
    return menor;
}

namespace {

// Day dia of owner indice into layer by slot, through poner(capa, slot, ocupante).
template <typename Poner>
void llenarDia(const std::vector<Entidad> &tabla, int indice, int dia, Poner poner)
{
    // Without a grid for this table, or with an index outside it, nothing is written and the cells
    // keep what the caller filled in.
    const std::vector<Ocupacion> *rejillas = OcupacionesDe(tabla);
    if (!rejillas || indice < 0 || std::size_t(indice) >= rejillas->size())
        return;
    const Ocupacion &o = (*rejillas)[std::size_t(indice)];
    const bool aulas = &tabla == &Aulas;
    const int fin = std::min(2 * NumHoras, FilasMarco);
    for (int s = 0; s < fin; ++s) {
        const int x = IndiceSlot(dia, s);
        if (x < 0 || x >= MaxSlots)
            break;
        // Counts the uses found so far in this slot. A room used in layers 1 and 3 gets them in
        // rows 0 and 1.
        int libre = 0;
        for (int capa = 0; capa < o.capas(); ++capa) {
            const std::int32_t ocupante = o.celda(capa, x);
            if (aulas) {
                // A room's uses packed downwards: the first use on top.
                if (ocupante >= 0)
                    poner(libre++, s, ocupante);
            } else if (capa < CapasAula) {
                // Teachers and groups keep their layer number, so an empty layer above a used one
                // remains as a gap. Layers from CapasAula on are left out because the grids have
                // no row for them.
                poner(capa, s, ocupante);
            }
        }
    }
}

} // namespace

void LlenarTablaDia(const std::vector<Entidad> &tabla, int indice, int dia)
{
    // Cleared first because llenarDia skips free room layers and may return early, which would
    // leave the previous owner's sessions in place.
    std::fill_n(&TablaDia[0][0], CapasAula * FilasMarco, -1);
    llenarDia(tabla, indice, dia, [](int capa, int s, std::int32_t ocupante) { TablaDia[capa][s] = ocupante; });
}

void LlenarTablaSemana(const std::vector<Entidad> &tabla, int indice)
{
    std::fill_n(&TablaSemana[0][0][0], CapasAula * MaxDias * FilasMarco, -1);
    for (int dia = 0; dia < std::min(NumDias, MaxDias); ++dia)
        llenarDia(tabla, indice, dia,
                  [dia](int capa, int s, std::int32_t ocupante) { TablaSemana[capa][dia][s] = ocupante; });
}

std::vector<int> TextosDelDueno(const std::vector<Entidad> &tabla, int indice)
{
    std::vector<int> textos(MaxSlots, -1);
    // The owner kind is recognised by the table's address, so a copy of Profes, Grupos or Aulas
    // finds no texts.
    std::int32_t TextoLibre::*dueno = &tabla == &Profes   ? &TextoLibre::Prof
                                      : &tabla == &Grupos ? &TextoLibre::Grupo
                                      : &tabla == &Aulas  ? &TextoLibre::Aula
                                                          : nullptr;
    if (!dueno || indice < 0 || std::size_t(indice) >= tabla.size())
        return textos;
    // Free texts refer to their owner by ID, not by position in the table.
    const std::int32_t id = tabla[std::size_t(indice)].ID;
    for (int i = 0; i < int(TextosLibres.size()); ++i) {
        const TextoLibre &t = TextosLibres[std::size_t(i)];
        // The first text found for a slot keeps it: if texts 3 and 7 both lie in slot 12, the
        // result there is 3.
        if (t.Slot >= 0 && t.Slot < MaxSlots && t.*dueno == id && textos[std::size_t(t.Slot)] < 0)
            textos[std::size_t(t.Slot)] = i;
    }
    return textos;
}

void PatronSemana(const Entidad &dueno, char (&patron)[MaxSlots])
{
    std::memset(patron, '.', sizeof patron);
    // Preferences go in first and Cuad fills only the slots still at '.', so a preference mark
    // takes precedence. Slots after the end of the week are not filled from Cuad.
    AplicarPref(patron, dueno.Pref, true);
    const int semana = std::min(SlotsSemana(), MaxSlots);
    for (int i = 0; i < semana; ++i)
        if (patron[i] == '.')
            patron[i] = dueno.Cuad[i];
}

ContenidoCelda::ContenidoCelda(const EstadoVista &vista, const QPalette &paleta) : m_vista(vista), m_paleta(paleta)
{
    for (int j = 0; j < NumElementosCelda; ++j) {
        // Codes and fonts are worked out once here, so a change of the model's element codes needs
        // a new object. Rectangles are read from the model at each drawing.
        m_elementos[std::size_t(j)].Codigo = ElementoDeCodigo(QByteArrayView(vista.Modelo->ElementoCelda[j]));
        if (vista.Fuentes)
            m_elementos[std::size_t(j)].Fuente = QFontDe((*vista.Fuentes)[std::size_t(j)]);
    }
}

char ContenidoCelda::CaracterPatron(int dueno, int dia, int slot)
{
    if (!real(*m_vista.Tabla, dueno))
        return '.';
    // The pattern is kept for the last owner asked for, which saves rebuilding it for each cell of
    // a row. Changes to that owner's preferences do not show until another owner has been asked
    // for.
    if (dueno != m_duenoPatron) {
        PatronSemana((*m_vista.Tabla)[std::size_t(dueno)], m_patron);
        m_duenoPatron = dueno;
    }
    const int x = IndiceSlot(dia, slot);
    return x >= 0 && x < MaxSlots ? m_patron[x] : '.';
}

QRect ContenidoCelda::rectElemento(int j, const QRect &linea, const QRect &bloque) const
{
    const Rectangulo &r = m_vista.Modelo->RectCelda[j];
    // The 20 pixels leave room for the two connection bars, which cover 9 to 13 and 15 to 19 from
    // the line's left edge.
    int izquierda = linea.x() + r.Izquierda + 20;
    int arriba = linea.y() + r.Arriba;
    int derecha = izquierda + (r.Derecha - r.Izquierda);
    int abajo = arriba + (r.Abajo - r.Arriba);
    // Elements stay 4 pixels inside the block, whatever the model says.
    const int limiteX = bloque.x() + bloque.width() - 4;
    const int limiteY = bloque.y() + bloque.height() - 4;
    derecha = std::min(derecha, limiteX);
    abajo = std::min(abajo, limiteY);
    // The near edges are limited too, so an element wholly outside gets size 0 instead of a
    // negative one. With a block 100 wide at x 0 the limit is 96: an element from 80 to 110 is cut
    // to a width of 16, and one from 110 to 150 to nothing.
    izquierda = std::min(izquierda, limiteX);
    arriba = std::min(arriba, limiteY);
    return QRect(izquierda, arriba, derecha - izquierda, abajo - arriba);
}

void ContenidoCelda::barras(Lienzo &lienzo, const Sesion &p, const QRect &linea, int n, const QRect &bloque) const
{
    // Only the first line leaves a gap at the top. Later lines start at their own edge, so the
    // bars of consecutive lines join up.
    const int arriba = linea.y() + (n == 0 ? 4 : 0);
    const int abajo = std::min(linea.y() + linea.height(), bloque.y() + bloque.height() - 4);
    const auto barra = [&](int conex, int desde) {
        if (conex == Ninguno || conex < 0 || std::size_t(conex) >= Conexiones.size() || abajo <= arriba)
            return;
        const QColor color = QColorDe(std::uint32_t(Conexiones[std::size_t(conex)].COLORFONDO), m_paleta);
        lienzo.rellenar(QRect(linea.x() + desde, arriba, 5, abajo - arriba), color);
    };
    barra(p.NCONFLEX, 9);
    barra(p.NCON, 15);
}

int ContenidoCelda::DibujarContenidoCelda(Lienzo &lienzo, const QRect &linea, int fila, int n, int slot, int dia,
                                          int sesion, const QRect &bloque)
{
    // With a single owner the row plays no part; otherwise fila tells which listed owner the cell
    // belongs to.
    const int dueno = m_vista.unDueno() ? m_vista.IndiceEntidad : EntidadListada(m_vista, fila);
    // A free cell shows only the owner's preference mark, on its first line, in black and with no
    // background fill.
    if (sesion < 0) {
        if (n == 0) {
            for (int j = 0; j < NumElementosCelda; ++j) {
                const Elemento &e = m_elementos[std::size_t(j)];
                if (e.Codigo != ElementoCelda::Pref)
                    continue;
                const QRect r = rectElemento(j, linea, bloque);
                lienzo.texto(r, r.topLeft(), caracter(CaracterPatron(dueno, dia, slot)), e.Fuente, Qt::black);
            }
        }
        return FinDeLineas;
    }
    // The first line already gathers the groups of the whole ring, so further lines would repeat
    // them.
    if (m_vista.deProfes() && m_vista.Modelo->AcumularGrupos && n > 0)
        return FinDeLineas;
    const Sesion *p = ObtenerSesion(sesion);
    // A session given to another teacher, group or room is not drawn for its former owner, even if
    // the grid still has it there.
    if (!p || dueno < 0 || MostradoDeVista(*p, m_vista.Vista) != dueno)
        return PiezaDeOtro;

    const bool enColor = m_vista.Modelo->Color & ColorEnPantalla;
    if (enColor)
        barras(lienzo, *p, linea, n, bloque);
    QColor fondo = Qt::white;
    QColor tinta = Qt::black;
    // Without screen colours or a subject in use, the cell stays black on white.
    if (const NomAsg *materia = enColor ? MateriaEnUso(*p) : nullptr) {
        fondo = QColorDe(std::uint32_t(materia->COLORFONDO), m_paleta);
        tinta = QColorDe(std::uint32_t(materia->COLORFUENT), m_paleta);
    }
    const DuenoTextos textos{m_vista.Tabla, dueno, m_vista.deProfes() && m_vista.Modelo->AcumularGrupos,
                             !m_vista.unDueno()};
    for (int j = 0; j < NumElementosCelda; ++j) {
        const Elemento &e = m_elementos[std::size_t(j)];
        const QRect r = rectElemento(j, linea, bloque);
        // Elements cut down to nothing by rectElemento are skipped before anything is painted.
        if (r.width() <= 0 || r.height() <= 0 || e.Codigo == ElementoCelda::NoUsado)
            continue;
        // The fill comes before the text and covers whatever lies below, so where elements overlap
        // the later slot wins.
        lienzo.rellenar(r, fondo);
        // After the first line a preference element gets an empty text from TextoElemento, so only
        // its background is painted.
        const bool patron = e.Codigo == ElementoCelda::Pref && n == 0;
        const QString texto = patron ? caracter(CaracterPatron(dueno, dia, slot))
                                     : TextoElemento(e.Codigo, sesion, n, dia, slot, textos);
        lienzo.texto(r, r.topLeft(), texto, e.Fuente, tinta);
    }
    return LineaDibujada;
}
