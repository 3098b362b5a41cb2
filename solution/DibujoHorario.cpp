/*
 * Paints timetables in two forms: one owner's week, with days as columns and time running down,
 * and a table with one owner per row and time running right. The call for the first visible body
 * cell of a column or row paints that whole column or row. It loads the owner's sessions into
 * TablaDia or TablaSemana, draws the empty cells, then lays blocks, lines, free texts and cut
 * lines over them, one time frame after another. Each call first sets DesplazamientoVista, because
 * the cell rectangles are measured from that scroll offset.
 */
#include "solution/DibujoHorario.h"

#include "solution/Lienzo.h"

#include "core/Ajustes.h"
#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <QFontMetrics>
#include <QTime>

#include <algorithm>

namespace {

// The label of a period: its text, or its clock time and length.
QString etiquetaHora(const FilaMarco &fila)
{
    const QString texto = fieldText(fila.TEXTO);
    if (!texto.isEmpty())
        return texto;
    // A period of 55 minutes at "8:30" gives "08:30-09:25". A time that does not parse counts as
    // midnight, so the label still shows the length, as in "00:00-00:55".
    QTime inicio = QTime::fromString(fieldText(fila.HORA).trimmed(), QStringLiteral("h:mm"));
    if (!inicio.isValid())
        inicio = QTime(0, 0);
    const QString formato = QStringLiteral("hh:mm");
    return inicio.toString(formato) + u'-' + inicio.addSecs(60 * fila.DuracionMin).toString(formato);
}

const Sesion *sesionEn(int s)
{
    // Index -1 and indices past UltimaSesion both give null, so callers can pass a table entry
    // without testing it first.
    return s >= 0 && s <= UltimaSesion ? ObtenerSesion(s) : nullptr;
}

bool dosMarcos()
{
    return UsarBandas != 0;
}

// The layers of one day of the painted owner: TablaDia, or a day of
// TablaSemana.
struct CapasDia
{
    // Points at slot 0 of layer 0 of the day; PasoCapa is the distance in elements from a slot to
    // the same slot one layer further.
    const std::int32_t *Base;
    int PasoCapa;

    int en(int capa, int slot) const
    {
        // Out-of-range slots read as empty, which lets callers ask for the slot before the first
        // one, s - paso, without a test of their own.
        if (capa < 0 || capa >= CapasAula || slot < 0 || slot >= FilasMarco)
            return -1;
        return Base[capa * PasoCapa + slot];
    }
};

CapasDia capasTablaDia()
{
    return {&TablaDia[0][0], FilasMarco};
}

CapasDia capasTablaSemana(int dia)
{
    // TablaSemana is ordered by layer, day and slot, so the next layer of the same day lies a
    // whole week of slots away. Slot 5 of layer 2 is therefore at 2 * MaxDias * FilasMarco + 5
    // from Base.
    return {&TablaSemana[0][std::clamp(dia, 0, MaxDias - 1)][0], MaxDias * FilasMarco};
}

// A free text of a hidden time frame: two frames, a teacher or a room
// whose box of that frame is unchecked.
bool textoOculto(const EstadoVista &v, int t)
{
    // The test on t comes first because t indexes TextosLibres. Groups are exempt from the boxes,
    // and with one frame nothing is hidden.
    return t >= 0 && dosMarcos() && !v.deGrupos()
           && !v.VerMarco[std::size_t(MarcoDeTexto(TextosLibres[std::size_t(t)]))];
}

// A teacher's or room's slot s that its sessions or a visible free text
// take, so that no empty cell is drawn there. primero, fin and paso give
// the day's shown slots, for the frame-1 sessions over a frame-0 slot.
bool slotTomado(const EstadoVista &v, const CapasDia &capas, int s, int texto, int primero, int fin, int paso)
{
    bool tomado = false;
    if (dosMarcos() && v.deAulas()) {
        // A room's layers are packed uses and not frames, so the frame has to be read from each
        // session's Banda. The range check on Banda protects the index into VerMarco.
        for (int capa = 0; capa < CapasAula && !tomado; ++capa) {
            const Sesion *p = sesionEn(capas.en(capa, s));
            tomado = p && p->Banda >= 0 && p->Banda < NumMarcos && v.VerMarco[std::size_t(p->Banda)];
        }
    } else if (dosMarcos() && v.deProfes()) {
        // For a teacher layer 0 is frame 0, so a session there counts only while the box of that
        // frame is checked.
        tomado = v.VerMarco[0] && capas.en(0, s) >= 0;
    } else {
        tomado = capas.en(0, s) >= 0;
    }
    tomado = tomado || (texto >= 0 && !textoOculto(v, texto));
    // The two frames have their own clock times, so slot p of frame 1 need not line up with slot p
    // of frame 0. Every shown frame-1 slot is tried, and one occupied slot that overlaps s is
    // enough; otherwise an empty frame-0 cell would be drawn where that session goes.
    if (!tomado && dosMarcos() && v.deProfes() && v.VerMarco[1]) {
        for (int p = primero; p < fin && !tomado; p += paso)
            tomado = capas.en(1, p) >= 0 && SolapanMarcos(0, s, 1, p);
    }
    return tomado;
}

// The session shown in frame marco at slot s: the frame's layer, the first
// use of that frame for a room in two-frames mode, none for a hidden frame;
// -1 when none.
int ocupanteDelMarco(const EstadoVista &v, const CapasDia &capas, int s, int marco)
{
    // The layer number works as the frame number except for a room with two frames. If such a room
    // has a frame-1 session in layer 0 and a frame-0 session in layer 1, asking for frame 0 must
    // return the one in layer 1, so the layers are searched by Banda.
    int u = capas.en(marco, s);
    if (dosMarcos() && v.deAulas()) {
        u = -1;
        for (int capa = 0; capa < CapasAula && u < 0 && v.VerMarco[std::size_t(marco)]; ++capa) {
            const Sesion *p = sesionEn(capas.en(capa, s));
            if (p && p->Banda == marco)
                u = capas.en(capa, s);
        }
    } else if (dosMarcos() && v.deProfes() && !v.VerMarco[std::size_t(marco)]) {
        u = -1;
    }
    // An index without a session also becomes -1. Callers rely on this: a result of 0 or more
    // means that sesionEn gives a session.
    return sesionEn(u) ? u : -1;
}

// The sessions whose lines a cell of frame marco shows: u alone, or with
// porCapas every use of the slot in that frame, none of a hidden frame.
std::array<int, CapasAula> ocupantesConLineas(const EstadoVista &v, const CapasDia &capas, int s, int marco, int u,
                                              bool porCapas)
{
    std::array<int, CapasAula> ocupantes;
    // Entries are filled from the front and the rest stay -1, which lineasSesiones skips. With
    // porCapas and no occupant in this frame the whole array stays empty.
    ocupantes.fill(-1);
    if (!porCapas) {
        ocupantes[0] = u;
    } else if (u >= 0) {
        int k = 0;
        for (int capa = 0; capa < CapasAula; ++capa) {
            const Sesion *p = sesionEn(capas.en(capa, s));
            if (!p)
                continue;
            // The clamp only keeps the index into VerMarco in range; a session with another Banda
            // is still dropped by the comparison with marco below.
            const bool visible = !dosMarcos() || v.VerMarco[std::size_t(std::clamp<int>(p->Banda, 0, 1))];
            if (visible && p->Banda == marco)
                ocupantes[std::size_t(k++)] = capas.en(capa, s);
        }
    }
    return ocupantes;
}

// The block of a session or free text: filled with its frame's colour and
// outlined, then the marks of the selection's equivalents, of the hit
// cell, of a fixed and of a marked session. True when a thick line was
// drawn.
bool dibujarBloque(Lienzo &lienzo, const QRect &bloque, int marco, const Sesion *pu, bool equivalente, bool golpe,
                   const QColor &caraBoton, const QColor &textoGris)
{
    bool grueso = false;
    lienzo.rellenar(bloque, marco == 0 ? caraBoton : colores::FondoMarco1);
    lienzo.contorno(bloque, marco == 0 ? textoGris : colores::Granate, 1);
    const QRect interior = bloque.adjusted(2, 2, -2, -2);
    // The order of the marks decides which one shows. Equivalent and hit use the same rectangle,
    // so red covers maroon; fixed and marked share the inner rectangle, so cyan covers green. The
    // inner pair is inset by 2 pixels to leave room for the outer one.
    if (equivalente) {
        lienzo.contorno(bloque, colores::Granate, 3);
        grueso = true;
    }
    if (golpe) {
        lienzo.contorno(bloque, colores::Rojo, 3);
        grueso = true;
    }
    if (pu && (pu->Flags & FlagFijada)) {
        lienzo.contorno(interior, colores::Verde, 3);
        grueso = true;
    }
    if (pu && (pu->Flags & FlagMarcada)) {
        lienzo.contorno(interior, colores::Cian, 3);
        grueso = true;
    }
    return grueso;
}

// The selection is a placed session of a real class line equivalent to u,
// rooms aside.
bool equivaleASeleccion(const EstadoVista &v, int u, int dia, int s)
{
    const ModeloCelda &m = *v.Modelo;
    const Sesion *sel = sesionEn(m.SesionSel);
    // The comparison is made for the selection's owner, EntidadSel, and not for the owner being
    // painted, so the rows of other owners are tested against the same selection.
    return u >= 0 && sel && PiezaReal(*sel) && sel->Inicio >= 0
           && SesionesEquivalentesSinAula(u, m.SesionSel, IndiceSlot(dia, s), IndiceSlot(m.DiaSel, m.SlotSel),
                                          *v.Tabla, m.EntidadSel);
}

// The digit k (1 to 9) of the permuting list whose session is sesion or on
// its ring; 0 none.
int digitoPermutar(const std::array<int, 10> &permutar, int sesion)
{
    if (sesion < 0)
        return 0;
    // The lowest matching digit wins, and entry 0 is not looked at. If entry 3 holds session 120
    // and session 121 is on its ring, 121 also gets a 3. Entries of -1 are skipped before
    // MismoAnillo is asked.
    for (int k = 1; k <= 9; ++k)
        if (permutar[std::size_t(k)] >= 0
            && (permutar[std::size_t(k)] == sesion || MismoAnillo(permutar[std::size_t(k)], sesion)))
            return k;
    return 0;
}

// The permuting digit, white on black at the block's top-left corner.
void dibujarDigito(Lienzo &lienzo, const std::array<int, 10> &permutar, int sesion, const QRect &bloque,
                   const QFont &fuente)
{
    const int k = digitoPermutar(permutar, sesion);
    if (k == 0)
        return;
    const QString digito = QString::number(k);
    const QFontMetrics metricas(fuente);
    const QRect caja(bloque.x() + 1, bloque.y(), metricas.horizontalAdvance(digito), metricas.height());
    lienzo.rellenar(caja, Qt::black);
    lienzo.texto(caja, caja.topLeft(), digito, fuente, Qt::white);
}

// A cut hour ends at slot s: a line is drawn after it.
bool hayCorte(int s)
{
    // Slots come two to the hour, and a cut numbered c belongs to slot 2c - 2: a cut of 3 matches
    // slot 4. Odd slots match none, and entries below 1 are ignored.
    return std::ranges::any_of(Cortes, [s](std::int32_t corte) { return corte >= 1 && s + 2 == 2 * corte; });
}

// Walks the rings of ocupantes, drawing a line for each real piece that
// starts at (dia, s) while the block has room; n counts the lines drawn.
// The lowest index of the last ring walked, or u.
int lineasSesiones(Lienzo &lienzo, ContenidoCelda &contenido, const std::array<int, CapasAula> &ocupantes, int u,
                   int fila, int dia, int s, QRect linea, const QRect &bloque, int maxLineas, int altoLinea, int &n)
{
    // The caller sets n to 0 and reads it afterwards to know how many lines are taken. The
    // rectangle linea is a copy, so moving it down here leaves the caller's unchanged.
    int ultima = u;
    for (const int ocupante : ocupantes) {
        if (ocupante < 0 || n >= maxLineas)
            continue;
        // Starting from the lowest index keeps the lines in one order whichever piece of the ring
        // sits in the table, and also gives the index that dibujarDigito looks up.
        const int primera = PrimeraDelAnillo(ocupante);
        ultima = primera;
        RecorrerAnillo(primera, [&](int i, const Sesion &p) {
            // A line needs 6 pixels of block below its top. In a block 40 high at y 100 with lines
            // of 12, tops at 100, 112 and 124 pass and 136 does not, so three lines fit.
            if (PiezaReal(p) && p.Inicio == IndiceSlot(dia, s) && linea.y() <= bloque.y() + bloque.height() - 6) {
                const int r = contenido.DibujarContenidoCelda(lienzo, linea, fila, n, s, dia, i, bloque);
                if (r == FinDeLineas)
                    return false;
                // A piece answered with PiezaDeOtro drew nothing, so it neither moves the
                // rectangle nor counts as a line, and the walk goes on to the next piece.
                if (r == LineaDibujada) {
                    linea.translate(0, altoLinea);
                    ++n;
                }
            }
            return n < maxLineas;
        });
    }
    return ultima;
}

} // namespace

PintorHorario::PintorHorario(const EstadoVista &vista, const QPalette &paleta, const GridVisible &grid)
    : m_vista(vista), m_paleta(paleta), m_grid(grid), m_contenido(vista, paleta), m_fuente(FuenteRejilla(vista)),
      m_caraBoton(paleta.color(QPalette::Button)), m_textoGris(paleta.color(QPalette::Disabled, QPalette::Text)),
      m_paso(MediasHoras ? 1 : 2)
{
    Permutar.fill(-1);
    const ModeloCelda &m = *vista.Modelo;
    // Row 0 is the heading, so row 1 is the first shown slot. With a step of 2, a top row of 4 and
    // a first shown slot of 0, painting starts at slot 6.
    m_primerSlot = PrimerSlotVisto(m) + (std::max(grid.FilaSuperior, 1) - 1) * m_paso;
    // The day tables have FilasMarco slots, so the loops over slots must not run past that.
    m_finSlots = std::min(FinSlotsVistos(m), FilasMarco);
    m_maxLineas = m.NumLineas * (MediasHoras ? 2 : 1);

    // The owner's texts are read once here, so a painter has to be built anew after the free texts
    // or the owner change.
    m_textos = TextosDelDueno(*vista.Tabla, vista.IndiceEntidad);
}

int PintorHorario::texto(int dia, int slot) const
{
    const int x = IndiceSlot(dia, slot);
    return x >= 0 && x < MaxSlots ? m_textos[std::size_t(x)] : -1;
}

int PintorHorario::marcoDelTexto(int t) const
{
    return MarcoDeTexto(TextosLibres[std::size_t(t)]);
}

int PintorHorario::capaOcupante(int capa, int slot) const
{
    // sesionYTexto asks for slot s - m_paso, which is negative at the start of the day; it must
    // read as empty and not as memory before the table.
    if (capa < 0 || capa >= CapasAula || slot < 0 || slot >= FilasMarco)
        return -1;
    return TablaDia[capa][slot];
}

bool PintorHorario::equivalentes(int a, int b, int dia, int slotA, int slotB) const
{
    return SesionesEquivalentes(a, b, IndiceSlot(dia, slotA), IndiceSlot(dia, slotB), *m_vista.Tabla,
                                m_vista.IndiceEntidad);
}

QRect PintorHorario::celdaMarco(int f, int s, const QRect &celda) const
{
    // A negative position marks a slot with no place in this frame. Callers test the result with
    // isNull before they draw.
    if (s < 0 || s >= FilasMarco || PosFranja[f][s] < 0)
        return {};
    // Positions count from the start of the day, so the scrolled part is taken off: position 120
    // with an offset of 80 in a cell at y 20 gives 60.
    const int arriba = celda.y() + PosFranja[f][s] - DesplazamientoVista;
    // One pixel of the column shows between one cell and the next.
    return QRect(celda.x(), arriba, celda.width(), TamFranja[f][s] - 1);
}

void PintorHorario::DibujarCeldaHorario(Lienzo &lienzo, int columna, int fila, const QRect &celda)
{
    // The offset is the frame-0 position of the first visible slot, and 0 when that slot has no
    // place. It must be set before columnaHoras or columnaDia, because both measure from it.
    DesplazamientoVista = m_primerSlot < FilasMarco ? std::max(PosFranja[0][m_primerSlot], 0) : 0;
    if (columna == 0 && fila == 0) {
        lienzo.rellenar(celda, colores::Crema);
        return;
    }
    // Only the top visible row paints the body, using a rectangle as high as the whole visible
    // grid; the calls for lower rows return further down.
    const bool superior = fila == std::max(m_grid.FilaSuperior, 1);
    const QRect columnaEntera(celda.x(), celda.y(), celda.width(), m_grid.AltoVisible);
    const int cuenta = CuentaDe(*m_vista.Tabla);
    if (cuenta == 0) {
        lienzo.rellenar(superior ? columnaEntera : celda, colores::Crema);
        return;
    }
    // This guards the later uses of IndiceEntidad as an index into the table; with a bad index not
    // even the day names are drawn.
    if (m_vista.IndiceEntidad < 0 || m_vista.IndiceEntidad >= cuenta)
        return;
    if (fila == 0) {
        lienzo.rellenar(celda, colores::Crema);
        if (columna - 1 < MaxDias)
            lienzo.texto(celda, celda.topLeft() + QPoint(5, 0), fieldText(NombresDias[columna - 1]), m_fuente,
                         Qt::black);
        return;
    }
    if (!superior)
        return;
    if (columna == 0)
        columnaHoras(lienzo, columnaEntera);
    else
        columnaDia(lienzo, columna - 1, columnaEntera);
}

void PintorHorario::columnaHoras(Lienzo &lienzo, const QRect &celda)
{
    lienzo.rellenar(celda, colores::Crema);
    const bool grupo = m_vista.deGrupos();
    // A group follows one frame, its BANDAH, and shows only those hours. Teachers and rooms get
    // the hours of both active frames side by side, frame 1 shifted right by AnchoEtiquetas.
    const int marcoGrupo = grupo ? std::clamp((*m_vista.Tabla)[std::size_t(m_vista.IndiceEntidad)].BANDAH, 0, 1) : 0;
    for (int s = m_primerSlot; s < m_finSlots; s += m_paso) {
        for (int f = 0; f < NumMarcos; ++f) {
            if (!MarcoActivo(f) || (grupo && f != marcoGrupo) || PosFranja[f][s] < 0)
                continue;
            const int izquierda = f == 1 && !grupo ? celda.x() + AnchoEtiquetas : celda.x();
            const int arriba = celda.y() + PosFranja[f][s] - DesplazamientoVista;
            const QRect caja(izquierda, arriba, celda.x() + celda.width() - izquierda, m_vista.AltoLetra);
            // The offset comes from frame 0, so a frame-1 label can fall above the cell even at
            // the first visible slot; it is skipped to keep it off the heading.
            if (arriba >= celda.y())
                lienzo.texto(caja, QPoint(izquierda + 2, arriba), etiquetaHora(MarcosHorarios[f][s]), m_fuente,
                             f == 0 ? QColor(Qt::black) : colores::Granate);
        }
    }
}

void PintorHorario::columnaDia(Lienzo &lienzo, int dia, const QRect &celda)
{
    lienzo.rellenar(celda, Qt::white);
    // Column 0 holds the hours, so day d is column d + 1: day 4 needs at least 6 columns. A day
    // beyond that stays white.
    if (dia >= NumDias || dia + 1 >= m_vista.NumColumnas)
        return;
    // Loading comes first because both steps after it read TablaDia. Empty cells come before
    // sessions because a group gets one for every slot, occupied or not, and the blocks must cover
    // them.
    LlenarTablaDia(*m_vista.Tabla, m_vista.IndiceEntidad, dia);
    celdasVacias(lienzo, dia, celda);
    for (int s = m_primerSlot; s < m_finSlots; s += m_paso)
        for (int marco = 0; marco < NumMarcos; ++marco)
            if (MarcoActivo(marco))
                sesionYTexto(lienzo, dia, s, marco, celda);
}

void PintorHorario::celdasVacias(Lienzo &lienzo, int dia, const QRect &celda)
{
    const ModeloCelda &m = *m_vista.Modelo;
    const auto vacia = [&](int marco, int s, const QColor &contorno) {
        const QRect c = celdaMarco(marco, s, celda);
        if (c.isNull())
            return;
        lienzo.rellenar(c, Qt::white);
        lienzo.contorno(c, contorno, 1);
        // The thick selection outline is for a slot with neither session nor text; an occupied one
        // gets its mark from dibujarBloque.
        if (m.DiaSel == dia && m.SlotSel == s && capaOcupante(marco, s) < 0 && texto(dia, s) < 0)
            lienzo.contorno(c, m_textoGris, 3);
        m_contenido.DibujarContenidoCelda(lienzo, QRect(c.x(), c.y(), c.width(), m.AltoCelda), 0, 0, s, dia, -1, c);
    };

    if (m_vista.deGrupos()) {
        const int b = std::clamp((*m_vista.Tabla)[std::size_t(m_vista.IndiceEntidad)].BANDAH, 0, 1);
        for (int s = m_primerSlot; s < m_finSlots; s += m_paso)
            vacia(b, s, b == 1 ? colores::Granate : m_textoGris);
        return;
    }
    // Teachers and rooms have their empty cells in frame 0 alone, so a slot that a session of
    // either frame covers has to be left out here.
    for (int s = m_primerSlot; s < m_finSlots; s += m_paso)
        if (!slotTomado(m_vista, capasTablaDia(), s, texto(dia, s), m_primerSlot, m_finSlots, m_paso))
            vacia(0, s, m_textoGris);
}

void PintorHorario::lineasTexto(Lienzo &lienzo, int t, int n, int arriba, const QRect &bloque, const QColor &fondo)
{
    const ModeloCelda &m = *m_vista.Modelo;
    const TextoLibre &texto = TextosLibres[std::size_t(t)];
    const int izquierda = bloque.x() + 20;
    const int derecha = bloque.x() + m.AnchoCelda + 15;
    const int limite = bloque.y() + bloque.height() - 2;
    // The n session lines above already use part of the limit: with n at 2 and a limit of 4, only
    // the first two text lines are tried. An empty line takes no height but still counts in k.
    for (int k = 0; k < 5 && n + k < m_maxLineas; ++k) {
        // The last line field is one byte shorter than the others, 25 against 26, and the length
        // passed must match it.
        const QString linea = fromCp1252(fieldBytes(texto.Lineas[k], k == 4 ? 25 : 26));
        if (linea.isEmpty())
            continue;
        // Each box is cut at 2 pixels above the block's end, and the next one starts where this
        // one stopped.
        const int abajo = std::min(arriba + m_vista.AltoLetra, limite);
        const QRect caja(izquierda, arriba, derecha - izquierda, abajo - arriba);
        lienzo.rellenar(caja, fondo);
        lienzo.texto(caja, caja.topLeft(), linea, m_fuente, Qt::black);
        arriba = abajo;
    }
}

void PintorHorario::sesionYTexto(Lienzo &lienzo, int dia, int s, int marco, const QRect &celda)
{
    const ModeloCelda &m = *m_vista.Modelo;
    const bool grupo = m_vista.deGrupos();
    const int t = texto(dia, s);
    const int marcoTexto = t >= 0 ? marcoDelTexto(t) : -1;
    const int u = ocupanteDelMarco(m_vista, capasTablaDia(), s, marco);
    const Sesion *pu = sesionEn(u);
    // A hidden text alone leaves nothing to draw, but a session at the same slot still has to be
    // painted.
    if (u < 0 && textoOculto(m_vista, t))
        return;

    QRect bloque = celdaMarco(marco, s, celda);
    if (bloque.isNull() || bloque.y() < celda.y() || (u < 0 && t < 0))
        return;
    QRect linea(bloque.x(), bloque.y(), bloque.width(), m.AltoCelda);
    // True for a later piece whose session already began one step earlier. The block drawn at that
    // first piece reaches down over this slot, and filling it again would erase the lines already
    // written there.
    const bool continuaAnterior = !m.EscribirTodas && pu && pu->Pieza != 0 && t < 0
                                  && equivalentes(u, capaOcupante(marco, s - m_paso), dia, s, s - m_paso);
    bool grueso = false;

    if (u >= 0 || marcoTexto == marco) {
        if (!m.EscribirTodas && pu && pu->Pieza == 0) {
            // The block runs down over the later pieces of its session;
            // the day's table ends with the day.
            int c = s;
            const int fin = std::min(2 * NumHoras, FilasMarco);
            // With a step of 1 and pieces 0, 1 and 2 of a session at slots 4, 5 and 6, c goes from
            // 4 to 6 and the block ends at the bottom of slot 6. A piece 0 stops the run, so two
            // equal lessons in a row stay two blocks in this view.
            while (c + m_paso < fin) {
                const int siguiente = capaOcupante(marco, c + m_paso);
                const Sesion *ps = sesionEn(siguiente);
                if (!ps || ps->Pieza == 0
                    || !SesionesEquivalentes(capaOcupante(marco, c), siguiente, IndiceSlot(dia, s),
                                             IndiceSlot(dia, c + m_paso), *m_vista.Tabla, m_vista.IndiceEntidad))
                    break;
                c += m_paso;
            }
            const QRect ultima = celdaMarco(marco, c, celda);
            if (!ultima.isNull())
                bloque.setBottom(ultima.bottom());
        }
        if (!continuaAnterior)
            grueso = dibujarBloque(lienzo, bloque, marco, pu, pu && equivaleASeleccion(m_vista, u, dia, s),
                                   pu && m.DiaSel == dia && m.SlotSel == s && m.MarcoSel == pu->Banda, m_caraBoton,
                                   m_textoGris);
    }

    // Unlike the test for the block, this one also needs a slot after the first one shown: at the
    // start of the shown day the lines are written out, since the earlier piece is outside the
    // view.
    const bool continuacion = !m.EscribirTodas && pu && s > PrimerSlotVisto(m) && t < 0 && pu->Pieza != 0
                              && equivalentes(u, capaOcupante(marco, s - m_paso), dia, s, s - m_paso);
    if (continuacion) {
        if (marco == 0)
            m_contenido.DibujarContenidoCelda(lienzo, linea, 0, 0, s, dia, -1, bloque);
    } else {
        // A group shows what its own layer holds; a teacher or a room every
        // use of the slot in this frame, none when the frame is hidden.
        const std::array<int, CapasAula> ocupantes =
            ocupantesConLineas(m_vista, capasTablaDia(), s, marco, grupo ? capaOcupante(marco, s) : u, !grupo);
        int n = 0;
        const int ultima =
            lineasSesiones(lienzo, m_contenido, ocupantes, u, 0, dia, s, linea, bloque, m_maxLineas, m.AltoCelda, n);
        // The text goes below the session lines: with n at 2 and lines of 12 it starts 27 pixels
        // down. For a group it must also be in the group's own frame.
        if (t >= 0 && marcoTexto == marco
            && (!grupo || marcoTexto == (*m_vista.Tabla)[std::size_t(m_vista.IndiceEntidad)].BANDAH)) {
            const QRect celdaTexto = celdaMarco(marcoTexto, s, celda);
            lineasTexto(lienzo, t, n, celdaTexto.y() + 3 + n * m.AltoCelda, bloque,
                        marco == 0 ? m_caraBoton : colores::FondoMarco1);
        }
        // The digit is drawn after the lines so that it stays on top of them in the corner.
        dibujarDigito(lienzo, Permutar, ultima, bloque, m_fuente);
    }

    if (m.DibujarLineas && hayCorte(s)) {
        // This is the first pixel row below the block, in the gap between cells. The line is 3
        // wide after a thick outline, so that it still stands out.
        const int y = bloque.y() + bloque.height();
        lienzo.linea(QPoint(bloque.x() - 1, y), QPoint(bloque.x() + bloque.width() + 1, y), Qt::black, grueso ? 3 : 1);
    }
}

void PintarHorario(Lienzo &lienzo, PintorHorario &pintor, int numColumnas, int filaSuperior,
                   const std::function<QRect(int columna, int fila)> &rectCelda)
{
    // Two rows are enough, because the call for filaSuperior paints each column to the bottom. It
    // must be the top row the painter was built with, or that call returns without drawing the
    // body.
    for (int fila : {0, filaSuperior}) {
        for (int c = 0; c < numColumnas; ++c) {
            const QRect r = rectCelda(c, fila);
            if (!r.isEmpty())
                pintor.DibujarCeldaHorario(lienzo, c, fila, r);
        }
    }
}

PintorHorarios::PintorHorarios(const EstadoVista &vista, const QPalette &paleta, const GridVisible &grid)
    : m_vista(vista), m_grid(grid), m_contenido(vista, paleta), m_fuente(FuenteRejilla(vista)),
      m_caraBoton(paleta.color(QPalette::Button)), m_textoGris(paleta.color(QPalette::Disabled, QPalette::Text)),
      m_paso(MediasHoras ? 1 : 2), m_maxLineas(vista.Modelo->NumLineas * (MediasHoras ? 2 : 1)),
      m_textosFila(MaxSlots, -1)
{
    Permutar.fill(-1);
    // One pass over the free texts for the whole paint; each row then
    // takes its own, the first record of a cell winning.
    std::int32_t TextoLibre::*dueno = vista.deProfes()   ? &TextoLibre::Prof
                                      : vista.deGrupos() ? &TextoLibre::Grupo
                                      : vista.deAulas()  ? &TextoLibre::Aula
                                                         : nullptr;
    if (dueno)
        for (int i = 0; i < int(TextosLibres.size()); ++i)
            if (const TextoLibre &t = TextosLibres[std::size_t(i)]; t.Slot >= 0 && t.Slot < MaxSlots)
                m_textos.emplace_back(t.*dueno, i);
    // filaDueno finds an owner's texts by binary search, which needs this order. The sort has to
    // be stable: records of one owner keep their table order, and that is what makes the first
    // record of a cell win.
    std::ranges::stable_sort(m_textos, {}, &std::pair<std::int32_t, int>::first);
}

PintorHorarios::Columna PintorHorarios::columna(int k) const
{
    // Columns run through the week day after day. With 6 shown hours, a step of 2 and days
    // starting at slot 0, column 8 is entry 14, which is day 1, slot 2. With no shown hours the
    // divisions are avoided.
    const int porDia = 2 * m_vista.HorasVistas;
    Columna c;
    c.Entrada = (k - 1) * m_paso;
    c.Dia = porDia > 0 ? c.Entrada / porDia : 0;
    c.Slot = (porDia > 0 ? c.Entrada % porDia : 0) + PrimerSlotVisto(*m_vista.Modelo);
    return c;
}

std::vector<PintorHorarios::Columna> PintorHorarios::columnasVisibles(const QRect &celda) const
{
    std::vector<Columna> columnas;
    const int derecha = celda.x() + m_grid.AnchoVisible;
    for (int k = std::max(m_grid.ColumnaIzquierda, 1); k < m_vista.NumColumnas; ++k) {
        const Columna c = columna(k);
        if (c.Entrada >= EntradasFranja || c.Dia >= std::min(NumDias, MaxDias) || c.Slot >= FilasMarco)
            break;
        // Columns go rightwards, so the first one that starts at or past the right edge ends the
        // list. A column without a frame-0 position does not end it.
        if (PosFranja[0][c.Entrada] >= 0 && celda.x() + PosFranja[0][c.Entrada] - DesplazamientoVista >= derecha)
            break;
        columnas.push_back(c);
    }
    return columnas;
}

QRect PintorHorarios::celdaMarco(int f, int e, const QRect &rect) const
{
    // Here the second index of PosFranja is an entry counted over the whole week, not a slot
    // within the day as in the other painter. Passing Columna::Slot instead of Columna::Entrada
    // would put each day on top of the first.
    if (e < 0 || e >= EntradasFranja || PosFranja[f][e] < 0)
        return {};
    // Positions start after the column of names: a width of 80, a position of 300 and an offset of
    // 240 give x 140.
    const int izquierda = m_grid.AnchoColumna0 + PosFranja[f][e] - DesplazamientoVista;
    // One pixel of the row shows between one cell and the next.
    return QRect(izquierda, rect.y(), TamFranja[f][e] - 1, rect.height());
}

int PintorHorarios::ocupante(int capa, int dia, int slot) const
{
    return capasTablaSemana(dia).en(capa, slot);
}

bool PintorHorarios::equivalentes(int dueno, int a, int b, int dia, int slotA, int slotB) const
{
    return SesionesEquivalentes(a, b, IndiceSlot(dia, slotA), IndiceSlot(dia, slotB), *m_vista.Tabla, dueno);
}

void PintorHorarios::DibujarCeldaHorarios(Lienzo &lienzo, int columna, int fila, const QRect &celda)
{
    // Column 0 holds the names, so the left visible column 5 with a step of 2 is entry 8.
    const int primera = (std::max(m_grid.ColumnaIzquierda, 1) - 1) * m_paso;
    DesplazamientoVista = primera < EntradasFranja ? std::max(PosFranja[0][primera], 0) : 0;
    if (columna == 0 && fila == 0) {
        lienzo.rellenar(celda, colores::Crema);
        return;
    }
    const int cuenta = CuentaDe(*m_vista.Tabla);
    if (cuenta == 0 || columna >= m_vista.NumColumnas || fila >= m_vista.NumFilas)
        return;
    // As with the top row in the other painter, the leftmost visible column paints the heading or
    // the owner's whole row, and calls for the columns to its right draw nothing.
    const bool izquierda = columna == std::max(m_grid.ColumnaIzquierda, 1);
    const QRect filaEntera(celda.x(), celda.y(), m_grid.AnchoVisible, celda.height());
    if (fila == 0) {
        if (izquierda)
            cabecera(lienzo, filaEntera);
        return;
    }
    // The row number is not an index into the table; EntidadListada translates it, and a row that
    // yields no valid owner is left undrawn.
    const int dueno = EntidadListada(m_vista, fila);
    if (dueno < 0 || dueno >= cuenta)
        return;
    if (columna == 0) {
        const Entidad &e = (*m_vista.Tabla)[std::size_t(dueno)];
        const QString nombre = m_vista.deProfes() ? fieldText(e.NOMBRE) : fieldText(e.ABREV);
        lienzo.texto(celda, celda.topLeft() + QPoint(5, 0), nombre, m_fuente, Qt::black);
    } else if (izquierda) {
        filaDueno(lienzo, fila, dueno, filaEntera);
    }
}

void PintorHorarios::cabecera(Lienzo &lienzo, const QRect &fila)
{
    lienzo.rellenar(fila, colores::Crema);
    const std::vector<Columna> columnas = columnasVisibles(fila);
    for (const Columna &c : columnas) {
        const QRect caja = celdaMarco(0, c.Entrada, fila);
        if (!caja.isNull())
            lienzo.texto(QRect(caja.x(), fila.y(), caja.width() + 1, m_vista.AltoLetra), QPoint(caja.x() + 5, fila.y()),
                         fieldText(NombresDias[c.Dia]), m_fuente, Qt::black);
    }
    for (int f = 0; f < NumMarcos; ++f) {
        if (!MarcoActivo(f))
            continue;
        // The day names take the first text line and each frame the one below: with letters 14
        // high, frame 0 is at 14 and frame 1 at 28.
        const int y = fila.y() + (f + 1) * m_vista.AltoLetra;
        for (const Columna &c : columnas) {
            const QRect caja = celdaMarco(f, c.Entrada, fila);
            // A cell of either frame that starts left of the names column is partly scrolled away,
            // and its label would run over the names.
            if (caja.isNull() || caja.x() < m_grid.AnchoColumna0)
                continue;
            lienzo.texto(QRect(caja.x(), y, caja.width() + 1, m_vista.AltoLetra), QPoint(caja.x() + 2, y),
                         etiquetaHora(MarcosHorarios[f][c.Slot]), m_fuente,
                         f == 0 ? QColor(Qt::black) : colores::Granate);
        }
    }
}

void PintorHorarios::filaDueno(Lienzo &lienzo, int fila, int dueno, const QRect &rect)
{
    lienzo.rellenar(rect, Qt::white);
    // TablaSemana holds one owner at a time, so it is loaded before anything in the row is drawn
    // and must not be reloaded until the row is finished.
    LlenarTablaSemana(*m_vista.Tabla, dueno);
    // Without this reset the texts of the row painted before would show up in this one.
    std::ranges::fill(m_textosFila, -1);
    const auto [desde, hasta] =
        std::ranges::equal_range(m_textos, (*m_vista.Tabla)[std::size_t(dueno)].ID, {}, &std::pair<std::int32_t, int>::first);
    for (auto i = desde; i != hasta; ++i) {
        // The constructor kept only records whose slot is inside the week, so this index is in
        // range. An entry already set is left alone, which keeps the first record.
        int &t = m_textosFila[std::size_t(TextosLibres[std::size_t(i->second)].Slot)];
        if (t < 0)
            t = i->second;
    }
    const std::vector<Columna> columnas = columnasVisibles(rect);
    celdasVacias(lienzo, fila, dueno, columnas, rect);
    for (const Columna &c : columnas)
        for (int marco = 0; marco < NumMarcos; ++marco)
            if (MarcoActivo(marco))
                sesionYTexto(lienzo, fila, dueno, c, marco, rect);
}

void PintorHorarios::celdasVacias(Lienzo &lienzo, int fila, int dueno, const std::vector<Columna> &columnas,
                                  const QRect &rect)
{
    const ModeloCelda &m = *m_vista.Modelo;
    // slotTomado gets the whole shown day and not just the visible columns, since a frame-1
    // session scrolled out of sight can still overlap a visible slot.
    const int primero = PrimerSlotVisto(m);
    const int fin = std::min(FinSlotsVistos(m), FilasMarco);
    const bool grupo = m_vista.deGrupos();
    const int b = grupo ? std::clamp((*m_vista.Tabla)[std::size_t(dueno)].BANDAH, 0, 1) : 0;
    for (const Columna &c : columnas) {
        const int t = m_textosFila[std::size_t(IndiceSlot(c.Dia, c.Slot))];
        // A group gets an empty cell even under its sessions; the blocks painted afterwards cover
        // it.
        if (!grupo && slotTomado(m_vista, capasTablaSemana(c.Dia), c.Slot, t, primero, fin, m_paso))
            continue;
        const QRect celda = celdaMarco(b, c.Entrada, rect);
        if (celda.isNull())
            continue;
        lienzo.rellenar(celda, Qt::white);
        lienzo.contorno(celda, b == 1 ? colores::Granate : m_textoGris, 1);
        // The same day and slot appear in every row, so the owner has to match too, or the
        // selection would show in all of them.
        if (m.DiaSel == c.Dia && m.SlotSel == c.Slot && m.EntidadSel == dueno && ocupante(b, c.Dia, c.Slot) < 0
            && t < 0)
            lienzo.contorno(celda, m_textoGris, 3);
        m_contenido.DibujarContenidoCelda(lienzo, QRect(celda.x(), celda.y(), celda.width(), m.AltoCelda), fila, 0,
                                          c.Slot, c.Dia, -1, celda);
    }
}

void PintorHorarios::lineasTexto(Lienzo &lienzo, int t, const QRect &caja, const QRect &bloque, const QColor &fondo)
{
    const TextoLibre &texto = TextosLibres[std::size_t(t)];
    const int abajo = bloque.y() + bloque.height();
    // The text stops 4 pixels short of the block's right edge, to stay clear of the outline. Of
    // caja only the left, top and width are used; its height is passed as 0.
    const int derecha = std::min(caja.x() + caja.width(), bloque.x() + bloque.width() - 4);
    int arriba = caja.y();
    for (int k = 0; k < 5 && k < m_maxLineas && arriba + 6 <= abajo; ++k) {
        const QString linea = fromCp1252(fieldBytes(texto.Lineas[k], k == 4 ? 25 : 26));
        if (linea.isEmpty())
            continue;
        // With the block ending at 60, a line at 50 and letters 14 high, the box is cut to 6
        // pixels. The next line would start at 56 and fails the 6-pixel test, so the loop ends.
        const QRect r(caja.x(), arriba, derecha - caja.x(), std::min(arriba + m_vista.AltoLetra, abajo - 4) - arriba);
        lienzo.rellenar(r, fondo);
        lienzo.texto(r, r.topLeft(), linea, m_fuente, Qt::black);
        arriba = r.y() + r.height();
    }
}

void PintorHorarios::sesionYTexto(Lienzo &lienzo, int fila, int dueno, const Columna &col, int marco,
                                  const QRect &rect)
{
    const ModeloCelda &m = *m_vista.Modelo;
    const int dia = col.Dia, s = col.Slot;
    const CapasDia capas = capasTablaSemana(dia);
    const int t = m_textosFila[std::size_t(IndiceSlot(dia, s))];
    const int marcoTexto = t >= 0 ? MarcoDeTexto(TextosLibres[std::size_t(t)]) : -1;
    const int u = ocupanteDelMarco(m_vista, capas, s, marco);
    const Sesion *pu = sesionEn(u);
    if (u < 0 && textoOculto(m_vista, t))
        return;

    QRect bloque = celdaMarco(marco, col.Entrada, rect);
    // A block that would begin left of the names column is skipped, so it cannot paint over the
    // names.
    if (bloque.isNull() || bloque.x() < m_grid.AnchoColumna0 || (u < 0 && t < 0))
        return;
    const QRect linea(bloque.x(), bloque.y(), bloque.width(), m.AltoCelda);
    // A column the block of an equal session before it already covers, its
    // first piece or not: two lessons of one class line in a row are one
    // block.
    const bool sigueAnterior = !m.EscribirTodas && pu && t < 0
                               && equivalentes(dueno, u, ocupante(marco, dia, s - m_paso), dia, s, s - m_paso);
    bool grueso = false;

    if (u >= 0 || marcoTexto == marco) {
        if (!m.EscribirTodas && pu && pu->Pieza == 0) {
            // The block runs right over the equal lessons after it, up to
            // the last shown slot.
            int c = s;
            const int fin = std::min(FinSlotsVistos(m), FilasMarco);
            // Neighbours are compared pair by pair and a piece 0 does not stop the run: two equal
            // lessons of two slots at 4-5 and 6-7, with a step of 1, take c from 4 to 7 and make
            // one block.
            while (c + m_paso < fin
                   && equivalentes(dueno, ocupante(marco, dia, c), ocupante(marco, dia, c + m_paso), dia, s,
                                   c + m_paso))
                c += m_paso;
            // Within a day entries and slots advance together, so the distance in slots carries
            // over: entry 14 at slot 2, run on to slot 6, ends at entry 18.
            const QRect ultima = celdaMarco(marco, col.Entrada + (c - s), rect);
            if (!ultima.isNull())
                bloque.setRight(ultima.right());
        }
        // A column already covered must not be filled again, or it would wipe out part of the
        // block to its left. The hit test compares the owner, because the same day and slot recur
        // in every row.
        if (!sigueAnterior)
            grueso = dibujarBloque(lienzo, bloque, marco, pu, pu && equivaleASeleccion(m_vista, u, dia, s),
                                   pu && m.DiaSel == dia && m.SlotSel == s && m.EntidadSel == dueno, m_caraBoton,
                                   m_textoGris);
    }

    if (sigueAnterior && s > PrimerSlotVisto(m)) {
        m_contenido.DibujarContenidoCelda(lienzo, linea, fila, 0, s, dia, -1, bloque);
    } else {
        int n = 0;
        // Only rooms list all uses of the slot here; a teacher or a group shows the lines of u
        // alone.
        const int ultima = lineasSesiones(lienzo, m_contenido,
                                          ocupantesConLineas(m_vista, capas, s, marco, u, m_vista.deAulas()), u, fila,
                                          dia, s, linea, bloque, m_maxLineas, m.AltoCelda, n);
        bool conTexto = false;
        // A free text is drawn only when this frame has no session, so it can start at the top of
        // the row without regard to n.
        if (u < 0 && t >= 0 && marcoTexto == marco
            && (!m_vista.deGrupos() || marcoTexto == (*m_vista.Tabla)[std::size_t(dueno)].BANDAH)) {
            const QRect celdaTexto = celdaMarco(marcoTexto, col.Entrada, rect);
            const int izquierda = celdaTexto.x() + 20;
            lineasTexto(lienzo, t, QRect(izquierda, rect.y() + 3, m.AnchoCelda + 15 - 20, 0), bloque,
                        marco == 0 ? m_caraBoton : colores::FondoMarco1);
            conTexto = true;
        }
        // When no session line was drawn and there was no text, the pattern character is shown so
        // that the cell is not left blank.
        if (n == 0 && !conTexto)
            m_contenido.DibujarContenidoCelda(lienzo, linea, fila, 0, s, dia, -1, bloque);
        dibujarDigito(lienzo, Permutar, ultima, bloque, m_fuente);
    }

    if (m.DibujarLineas && hayCorte(s)) {
        // The cut is vertical in this view, on the first pixel column to the right of the block.
        const int x = bloque.x() + bloque.width();
        lienzo.linea(QPoint(x, bloque.y() - 1), QPoint(x, bloque.y() + bloque.height() + 1), Qt::black, grueso ? 3 : 1);
    }
}

void PintarHorarios(Lienzo &lienzo, PintorHorarios &pintor, int filaSuperior, int ultimaFila, int columnaIzquierda,
                    const std::function<QRect(int columna, int fila)> &rectCelda)
{
    const auto pintar = [&](int c, int f) {
        const QRect r = rectCelda(c, f);
        if (!r.isEmpty())
            pintor.DibujarCeldaHorarios(lienzo, c, f, r);
    };
    // After the heading the loop jumps to the first visible row: with filaSuperior 12 and
    // ultimaFila 20 it paints 0, 12, 13 and so on to 20. The max keeps a filaSuperior of 0 from
    // repeating row 0 forever.
    for (int f = 0; f <= ultimaFila; f = f == 0 ? std::max(filaSuperior, 1) : f + 1) {
        pintar(0, f);
        // One call covers the rest of the row, provided columnaIzquierda is the left visible
        // column the painter was built with.
        pintar(columnaIzquierda, f);
    }
}
