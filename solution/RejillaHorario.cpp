/*
 * Lays out the timetable grid in proportion to clock time and turns pixels back into cells.
 * PrepararRejilla fixes the shown hours and the pixels per minute, fills PosFranja and TamFranja
 * for the single-owner or the all-owners layout, and derives row heights or column widths from
 * them. CeldaDelPunto searches those same shared tables, so it answers for the grid laid out last
 * and needs that call first, with DesplazamientoVista matching the first visible entry.
 * CeldaActual works from row, column and slot numbers instead and reads no pixel positions.
 */
#include "solution/RejillaHorario.h"

#include "solution/Soluc2.h"

#include "core/Preparacion.h"
#include "core/Tablas.h"

#include "shell/Fuentes.h"

#include "platform/Cp1252.h"

#include <QFontMetrics>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <optional>

std::int32_t PosFranja[NumMarcos][EntradasFranja];
std::int32_t TamFranja[NumMarcos][EntradasFranja];
float PixelesMinuto = 0;
float PixelesMinutoTodos = 0;
std::int32_t AnchoEtiquetas = 0;
std::int32_t DesplazamientoVista = 0;

// Matches by address, not by content: only a reference to an element of ModelosCelda itself finds
// its fonts, at the same two indices of FuentesModelos. A copied model gets nullptr.
const FuentesModelo *FuentesDe(const ModeloCelda &modelo)
{
    for (int v = 0; v < NumVistas; ++v)
        for (int m = 0; m < ModelosPorVista; ++m)
            if (&ModelosCelda[v][m] == &modelo)
                return &FuentesModelos[v][m];
    return nullptr;
}

// Tables are told apart by address, so a copy of Profes with the same records yields nullptr.
const std::vector<Ocupacion> *OcupacionesDe(const std::vector<Entidad> &tabla)
{
    if (&tabla == &Profes)
        return &OcupacionProfes;
    if (&tabla == &Grupos)
        return &OcupacionGrupos;
    if (&tabla == &Aulas)
        return &OcupacionAulas;
    return nullptr;
}

int CuentaDe(const std::vector<Entidad> &tabla)
{
    const int n = &tabla == &Profes ? NProfes : &tabla == &Grupos ? NGrupos : &tabla == &Aulas ? NAulas : 0;
    // The clamp keeps a count larger than the vector from letting an index below it run past the
    // end. An unknown table counts 0.
    return std::clamp(n, 0, int(tabla.size()));
}

int EntidadListada(const EstadoVista &v, int fila)
{
    // Row 0 is the header, so row 1 reads element 0. A listed entry may itself be -1, which is
    // passed on unchanged.
    if (fila < 1 || std::size_t(fila) > v.Listadas.size())
        return -1;
    return v.Listadas[std::size_t(fila - 1)];
}

bool MarcoActivo(int f)
{
    return MarcoEnUso[f] && (f == 0 || UsarBandas);
}

int MarcoDeTexto(const TextoLibre &t)
{
    // Any value other than 1 means frame 0, so the result can index the frame tables directly.
    return t.Lineas[4][25] == 1 ? 1 : 0;
}

int PrimerSlotVisto(const ModeloCelda &m)
{
    // Hours count from 1 and take two slots each, whether or not half hours are shown: HoraDesde 3
    // starts at slot 4.
    return 2 * (m.HoraDesde - 1);
}

int FinSlotsVistos(const ModeloCelda &m)
{
    return 2 * m.HoraHasta;
}

int AltoLetraDe(const QFont &font, int ppi)
{
    // The height as a negative pixel count, the way the font is described
    // to the system; its negation scaled back through the points gives the
    // line height the grid reserves.
    const int z = font.pointSize() > 0 ? -int(std::lround(font.pointSize() * ppi / 72.0)) : -font.pixelSize();
    // The resolution enters twice: 10 points at 96 ppi round to 13 pixels, and 13 * 96 / 72 gives
    // 17. At 72 ppi both steps leave 10.
    return -(z * ppi) / 72;
}

QFont FuenteRejilla(const EstadoVista &v)
{
    return v.Fuentes ? QFontDe((*v.Fuentes)[FuenteOtrosTextos]) : QFont();
}

namespace {

// Slots stay half hours throughout. Without half-hour rows the loops step over the second slot of
// an hour, which is why odd entries are not filled then.
int paso()
{
    return MediasHoras ? 1 : 2;
}

// Every later entry of the frames in use moves back by cuanto.
void retrasar(int desde, int hasta, int cuanto)
{
    for (int f = 0; f < NumMarcos; ++f) {
        if (!MarcoActivo(f))
            continue;
        // A -1 has to stay -1, since contiene and the gap search read a negative position as an
        // unused entry.
        for (int j = desde; j < hasta; ++j)
            if (PosFranja[f][j] >= 0)
                PosFranja[f][j] -= cuanto;
    }
}

// Empty time is squeezed out by whole hours: a break keeps only what is
// left of it over the last full hour.
void comprimirHorasVacias(int entradas, float pixelesMinuto)
{
    const int w = paso();
    const int unidad = int(60 * pixelesMinuto);
    if (unidad <= 0)
        return;
    for (int i = 0; i + w < entradas; i += w) {
        // Both frames move back by the same amount to stay aligned in time, so the smaller gap
        // decides. The starting value survives only when no active frame has both entries.
        int hueco = 100000;
        for (int f = 0; f < NumMarcos; ++f)
            if (MarcoActivo(f) && PosFranja[f][i] >= 0 && PosFranja[f][i + w] >= 0)
                hueco = std::min(hueco, PosFranja[f][i + w] - (PosFranja[f][i] + TamFranja[f][i]));
        // With 60 pixels an hour, a gap of 150 moves the rest back by 120 and keeps 30. A gap of
        // 59, or two slots that touch or overlap, moves nothing.
        if (hueco != 100000 && hueco / unidad > 0)
            retrasar(i + w, EntradasFranja, (hueco / unidad) * unidad);
    }
}

void vaciarPosiciones(int entradas)
{
    for (int f = 0; f < NumMarcos; ++f) {
        std::fill_n(PosFranja[f], entradas, -1);
        std::fill_n(TamFranja[f], entradas, -1);
    }
}

void posicionesUnDueno(const ModeloCelda &m)
{
    vaciarPosiciones(FilasMarco);
    int extra = 0;
    for (int f = 0; f < NumMarcos; ++f) {
        if (!MarcoActivo(f))
            continue;
        // Hours outside the shown range get positions too; subtracting DesplazamientoVista later
        // brings the first shown row to 0.
        for (int s = 0; s < 2 * NumHoras; s += paso()) {
            const FilaMarco &fila = MarcosHorarios[f][s];
            PosFranja[f][s] = int(float(fila.InicioMin) * PixelesMinuto + float(extra));
            TamFranja[f][s] = int(float(fila.DuracionMin) * PixelesMinuto);
            // A slot shorter than AltoCelda is stretched to it, and the gain pushes the following
            // slots of the frame down. At 1 pixel a minute with AltoCelda 30, a 20-minute slot
            // grows by 10 and the next starts 10 lower.
            if (TamFranja[f][s] < m.AltoCelda) {
                extra += m.AltoCelda - TamFranja[f][s];
                TamFranja[f][s] = m.AltoCelda;
            }
        }
    }
    comprimirHorasVacias(2 * NumHoras, PixelesMinuto);
}

int entradaTodos(const EstadoVista &v, int dia, int slot, const ModeloCelda &m)
{
    // Entries start at the first shown slot of day 0, two per shown hour. With HoraDesde 2 and 6
    // shown hours, slot 4 of day 1 is entry 12 + (4 - 2) = 14.
    return dia * v.HorasVistas * 2 + (slot - PrimerSlotVisto(m));
}

void posicionesTodos(const EstadoVista &v, const ModeloCelda &m)
{
    vaciarPosiciones(EntradasFranja);
    const int primero = PrimerSlotVisto(m);
    // Subtracting this puts frame 0's first shown slot at pixel 0. Frame 1 uses the same origin
    // and so keeps its clock offset against frame 0.
    const int origen = int(float(MarcosHorarios[0][primero].InicioMin) * PixelesMinutoTodos);
    const int separacion = int(10 * PixelesMinutoTodos);
    int inicioDia = 0;
    for (int d = 0; d < NumDias; ++d) {
        int finDia = inicioDia;
        for (int s = primero; s < FinSlotsVistos(m); s += paso()) {
            for (int f = 0; f < NumMarcos; ++f) {
                if (!MarcoActivo(f))
                    continue;
                const FilaMarco &fila = MarcosHorarios[f][s];
                const int e = entradaTodos(v, d, s, m);
                PosFranja[f][e] = int(float(fila.InicioMin) * PixelesMinutoTodos + float(inicioDia)) - origen
                                  + (d > 0 ? separacion : 0);
                TamFranja[f][e] = int(float(fila.DuracionMin) * PixelesMinutoTodos);
                finDia = std::max(finDia, PosFranja[f][e] + TamFranja[f][e]);
            }
        }
        // The next day is placed after the later end of the two frames, so a long frame-1 slot
        // pushes it on; frame 0 then starts ten minutes' worth of pixels further.
        inicioDia = finDia;
    }
    comprimirHorasVacias(v.HorasVistas * NumDias * 2, PixelesMinutoTodos);
}

QString etiquetaMedida(int f, int s)
{
    const QString texto = fieldText(MarcosHorarios[f][s].TEXTO);
    // A slot without text is measured as a full range of hours, so that a blank timetable still
    // reserves room for its labels.
    return texto.isEmpty() ? QStringLiteral("00:00-00:00") : texto;
}

// How far frame 1's entry e ends past frame 0's, when it does.
int sobresaleMarco1(int e)
{
    if (!MarcoActivo(0) || !MarcoActivo(1) || PosFranja[1][e] < 0)
        return 0;
    return std::max(0, PosFranja[1][e] + TamFranja[1][e] - (PosFranja[0][e] + TamFranja[0][e]));
}

int marcosActivos()
{
    return int(MarcoActivo(0)) + int(MarcoActivo(1));
}

} // namespace

// The order matters: the hours are corrected first because HorasVistas sizes the rest, the pixels
// per minute come next because the position functions multiply by them, and row or column sizes
// are read last from the finished positions.
TamanosRejilla PrepararRejilla(EstadoVista &v, const QPaintDevice &dispositivo, int numListadas)
{
    ModeloCelda &m = *v.Modelo;
    const QFont fuente = FuenteRejilla(v);
    m.HoraHasta = std::min(m.HoraHasta, NumHoras);
    // HoraHasta is capped before HoraDesde is held between 1 and it, so a model showing hours 3 to
    // 2 becomes 2 to 2, one hour.
    m.HoraDesde = std::clamp(m.HoraDesde, 1, std::max(1, m.HoraHasta));
    v.HorasVistas = m.HoraHasta - m.HoraDesde + 1;

    const int w = paso();
    // A sum of 0 would give PixelesMinutoTodos no scale at all, so 100 takes its place.
    const int anchoCelda = m.AnchoCelda + 20 != 0 ? m.AnchoCelda + 20 : 100;
    v.AltoLetra = AltoLetraDe(fuente, dispositivo.logicalDpiY());
    // An hour takes one row, or two with half hours, each AltoCelda * NumLineas high: 15 * 4
    // without half hours gives 60 / 60 = 1 pixel a minute.
    PixelesMinuto = float((MediasHoras + 1) * m.AltoCelda * m.NumLineas) / 60.0f;
    PixelesMinutoTodos = float((MediasHoras + 1) * anchoCelda) / 60.0f;

    if (v.unDueno()) {
        v.NumColumnas = NumDias + 1;
        v.NumFilas = v.HorasVistas * (MediasHoras + 1) + 1;
    } else {
        v.NumColumnas = v.HorasVistas * NumDias * (MediasHoras + 1) + 1;
        v.NumFilas = numListadas + 1;
    }

    TamanosRejilla tamanos;
    tamanos.AnchoColumna.assign(std::size_t(v.NumColumnas), 0);
    tamanos.AltoFila.assign(std::size_t(v.NumFilas), 0);
    const int primero = PrimerSlotVisto(m);

    if (v.unDueno()) {
        posicionesUnDueno(m);
        const QFontMetrics metricas(fuente, const_cast<QPaintDevice *>(&dispositivo));
        int ancho[NumMarcos] = {10, 10};
        for (int f = 0; f < NumMarcos; ++f) {
            if (f == 1 && !(UsarBandas && MarcoEnUso[1]))
                continue;
            for (int s = primero; s < FinSlotsVistos(m); s += w)
                ancho[f] = std::max(ancho[f], metricas.horizontalAdvance(etiquetaMedida(f, s)));
        }
        // The fixed column holds both frames' labels side by side, frame 1's beginning just past
        // the widest of frame 0.
        AnchoEtiquetas = ancho[0] + 2;
        const bool dosMarcos = UsarBandas && MarcoEnUso[1];
        tamanos.AnchoColumna[0] = m.OcultarHoras ? 0 : ancho[0] + (dosMarcos ? ancho[1] : 0) + 10;
        for (int c = 1; c < v.NumColumnas; ++c)
            tamanos.AnchoColumna[std::size_t(c)] = anchoCelda - 1;

        tamanos.AltoFila[0] = v.AltoLetra * 2;
        for (int r = 1; r < v.NumFilas; ++r) {
            const int s = primero + (r - 1) * w;
            // A row reaches to the start of the next one, so the pause between them belongs to it.
            // The last row has no successor and takes its own length plus what frame 1 adds below.
            // With frame 0 inactive the -1 entries give 0 or less, and the max holds the row at 0.
            const int alto = r + 1 < v.NumFilas ? PosFranja[0][s + w] - PosFranja[0][s]
                                                : TamFranja[0][s] + sobresaleMarco1(s);
            tamanos.AltoFila[std::size_t(r)] = std::max(0, alto);
        }
    } else {
        posicionesTodos(v, m);
        tamanos.AnchoColumna[0] = v.AltoLetra * (v.Vista == 4 ? 15 : 4);
        tamanos.AltoFila[0] = v.AltoLetra * (marcosActivos() == 2 ? 3 : 2);
        for (int r = 1; r < v.NumFilas; ++r)
            tamanos.AltoFila[std::size_t(r)] = m.AltoCelda * m.NumLineas - 1;
        for (int c = 1; c < v.NumColumnas; ++c) {
            // Columns count shown steps while entries count half hours: without half hours, column
            // 3 is entry 4. Widths then follow the same rule as the row heights above.
            const int e = (c - 1) * w;
            const int ancho = c + 1 < v.NumColumnas ? PosFranja[0][e + w] - PosFranja[0][e]
                                                    : TamFranja[0][e] + sobresaleMarco1(e);
            tamanos.AnchoColumna[std::size_t(c)] = std::max(0, ancho);
        }
    }
    return tamanos;
}

namespace {


// The end is exclusive, so where two slots touch the pixel belongs to the later one. An entry at
// 120 of length 60, with the view shifted by 100, covers 20 to 79.
bool contiene(int f, int e, int p)
{
    return PosFranja[f][e] >= 0 && PosFranja[f][e] - DesplazamientoVista <= p
           && p < PosFranja[f][e] + TamFranja[f][e] - DesplazamientoVista;
}

// What lies at one cell of an owner: the session of one layer and the free
// text, each with its time frame.
struct Contenido
{
    int Sesion = -1;
    bool HayTexto = false;
    int MarcoTexto = 0;

    // The cell belongs to frame f: by its session, or by its free text when
    // no session is there.
    bool esDeMarco(int f) const
    {
        // A session settles the frame alone; a free text in the same cell is then ignored, even
        // one of the other frame.
        if (Sesion >= 0)
            return Sesiones[std::size_t(Sesion)].Banda == f;
        return HayTexto && MarcoTexto == f;
    }
};

// Reads one owner's timetable for the hit tests. A table or index without a grid leaves m_rejilla
// null, and en can then report only free text. The table is held by reference and must outlive the
// object.
class Dueno
{
public:
    Dueno(const std::vector<Entidad> &tabla, int indice) : m_tabla(tabla), m_indice(indice)
    {
        const std::vector<Ocupacion> *rejillas = OcupacionesDe(tabla);
        if (rejillas && indice >= 0 && std::size_t(indice) < rejillas->size())
            m_rejilla = &(*rejillas)[std::size_t(indice)];
    }

    Contenido en(int capa, int dia, int slot) const
    {
        Contenido c;
        if (m_rejilla && capa < m_rejilla->capas()) {
            const std::int32_t s = m_rejilla->celda(capa, IndiceSlot(dia, slot));
            // A value outside this range counts as an empty cell, which lets esDeMarco index
            // Sesiones without a further check.
            if (s >= 0 && s <= UltimaSesion)
                c.Sesion = s;
        }
        // Free text is looked up by owner, not by layer, so the same text is reported for
        // whichever layer is asked.
        const int t = BuscarTextoLibre(dia, slot, m_tabla, m_indice);
        if (t >= 0) {
            c.HayTexto = true;
            c.MarcoTexto = MarcoDeTexto(TextosLibres[std::size_t(t)]);
        }
        return c;
    }

private:
    const std::vector<Entidad> &m_tabla;
    int m_indice;
    const Ocupacion *m_rejilla = nullptr;
};

// Outcome of a hit search. Sesion stays -1 when the hit is a free text, an empty slot, or comes
// from a search limited to one given frame.
struct Acierto
{
    int Dia = 0;
    int Slot = 0;
    int Marco = 0;
    int Sesion = -1;
};

bool duenoUsado(const std::vector<Entidad> &tabla, int indice)
{
    return indice >= 0 && indice < CuentaDe(tabla);
}

// A negative marco means two passes: first for something that lies under p in either frame, then
// for the bare slot of one frame. With a given frame only the second runs, so no session is
// reported even over an occupied cell.
std::optional<Acierto> aciertoUnDueno(const EstadoVista &v, int marco, int dia, int p)
{
    const ModeloCelda &m = *v.Modelo;
    const int w = paso();
    const Dueno dueno(*v.Tabla, v.IndiceEntidad);
    const auto primerSlot = [&](int f) -> std::optional<int> {
        for (int s = PrimerSlotVisto(m); s < FinSlotsVistos(m); s += w)
            if (contiene(f, s, p))
                return s;
        return std::nullopt;
    };

    if (marco < 0) {
        const int capas = v.deAulas() ? CapasAula : 1;
        for (int f = 0; f < NumMarcos; ++f) {
            for (int s = PrimerSlotVisto(m); s < FinSlotsVistos(m); s += w) {
                if (!contiene(f, s, p))
                    continue;
                for (int n = 0; n < capas; ++n) {
                    // For rooms the layer does not tell the frame, so the layers are tried in turn
                    // and esDeMarco decides. Other owners are read at layer f.
                    const Contenido c = dueno.en(v.deAulas() ? n : f, dia, s);
                    if (c.esDeMarco(f))
                        return Acierto{dia, s, f, c.Sesion};
                }
            }
        }
        // An empty spot goes to the group's own frame, or to frame 0 for other owners. Indexing
        // the table here relies on CeldaDelPunto having checked the owner; the clamp keeps the
        // frame a valid index.
        marco = v.deGrupos() ? std::clamp((*v.Tabla)[std::size_t(v.IndiceEntidad)].BANDAH, 0, 1) : 0;
    }
    if (const auto s = primerSlot(marco))
        return Acierto{dia, *s, marco, -1};
    return std::nullopt;
}

// Columns follow frame 0's slots, and a frame-1 slot need not line up with them. The visible
// columns are therefore searched by pixel position instead of taking the one under the point.
std::optional<Acierto> aciertoTodos(const EstadoVista &v, int marco, const PuntoRejilla &punto, int p)
{
    const ModeloCelda &m = *v.Modelo;
    const int w = paso();
    const int porDia = 2 * v.HorasVistas;
    if (porDia <= 0)
        return std::nullopt;
    const Dueno dueno(*v.Tabla, v.IndiceEntidad);
    // Turns a column back into day and slot: without half hours and with 6 shown hours, column 8
    // gives k = 14, which is day 1 and two slots after the first shown.
    const auto columna = [&](int j) {
        const int k = (j - 1) * w;
        return Acierto{k / porDia, PrimerSlotVisto(m) + k % porDia, 0, -1};
    };
    const auto entrada = [&](const Acierto &a) { return a.Dia * porDia + (a.Slot - PrimerSlotVisto(m)); };
    const auto primeraColumna = [&](int f) -> std::optional<Acierto> {
        for (int j = std::max(1, punto.PrimeraColumna); j <= punto.UltimaColumna; ++j) {
            Acierto a = columna(j);
            if (contiene(f, entrada(a), p)) {
                a.Marco = f;
                return a;
            }
        }
        return std::nullopt;
    };

    if (marco < 0) {
        for (int j = std::max(1, punto.PrimeraColumna); j <= punto.UltimaColumna; ++j) {
            Acierto a = columna(j);
            for (int f = 0; f < NumMarcos; ++f) {
                if (!contiene(f, entrada(a), p))
                    continue;
                const Contenido c = dueno.en(f, a.Dia, a.Slot);
                if (c.esDeMarco(f)) {
                    a.Marco = f;
                    a.Sesion = c.Sesion;
                    return a;
                }
            }
        }
        marco = 0;
    }
    return primeraColumna(marco);
}

} // namespace

// The model's selection fields are written only after a hit, so a miss keeps the earlier
// selection. In the all-owners views v.IndiceEntidad changes before the search and keeps the row's
// owner even when no slot is hit.
int CeldaDelPunto(EstadoVista &v, int marco, const PuntoRejilla &punto, int x, int y)
{
    if (punto.Columna < 0 || punto.Fila < 0 || !v.Modelo || !v.Tabla)
        return 0;
    // A point on the fixed column or the header row counts as the first day or the first listed
    // owner.
    const int col = std::max(punto.Columna, 1) - 1;
    const int fila = std::max(punto.Fila, 1) - 1;
    ModeloCelda &m = *v.Modelo;

    std::optional<Acierto> acierto;
    if (v.unDueno()) {
        if (!duenoUsado(*v.Tabla, v.IndiceEntidad))
            return 0;
        // The header row stands for the first visible row.
        acierto = aciertoUnDueno(v, marco, col, punto.Fila == 0 ? 0 : y - punto.AltoFila0);
    } else {
        // A row past this window's owners may still hold another window's
        // longer list, or -1 past every list.
        const int dueno = EntidadListada(v, fila + 1);
        if (dueno < 0)
            return 0;
        // An index past the records in use is pulled back to the last of them. With no records it
        // becomes -1 and the next check gives up.
        v.IndiceEntidad = std::min(dueno, CuentaDe(*v.Tabla) - 1);
        if (!duenoUsado(*v.Tabla, v.IndiceEntidad))
            return 0;
        acierto = aciertoTodos(v, marco, punto, punto.Columna == 0 ? 0 : x - punto.AnchoColumna0);
    }
    // A point beside every slot of the frame searched names no cell: taking
    // the day's first slot would drop a session where the user did not aim.
    if (!acierto)
        return 0;
    m.EntidadSel = v.IndiceEntidad;
    m.DiaSel = acierto->Dia;
    m.SlotSel = acierto->Slot;
    m.MarcoSel = acierto->Marco;
    m.SesionSel = acierto->Sesion;
    return 1;
}

int MarcoElegido(const EstadoVista &v)
{
    // Both boxes checked and neither checked mean the same here: no frame is preferred.
    if (v.deGrupos() || v.VerMarco[0] == v.VerMarco[1])
        return -1;
    return v.VerMarco[0] ? 0 : 1;
}

// celda is written before the last checks, so its values count only when the result is true.
bool CeldaActual(const EstadoVista &v, bool enHorario, int columna, int fila, int horaPulsada, CeldaElegida &celda)
{
    if (!enHorario || !v.Modelo || !v.Tabla)
        return false;
    const ModeloCelda &m = *v.Modelo;
    const int c = paso();
    if (v.unDueno()) {
        // Rounds down to the first slot of the row: with a step of 2, slot 5 becomes 4.
        celda.Slot = horaPulsada - horaPulsada % c;
        celda.Dia = columna - 1;
        celda.Entidad = v.IndiceEntidad;
    } else {
        // Grid columns per day, not half hours: 6 shown hours without half hours make 6, so column
        // 8 is day 1 and its second column, two slots after the first shown.
        const int k = v.HorasVistas * (MediasHoras + 1);
        if (k <= 0 || columna < 1)
            return false;
        celda.Dia = (columna - 1) / k;
        celda.Slot = PrimerSlotVisto(m) + ((columna - 1) % k) * c;
        celda.Entidad = EntidadListada(v, fila);
    }
    // The -1 of a row without an owner stops here, before the table is indexed. A record whose ID
    // is Ninguno is no owner either.
    if (!duenoUsado(*v.Tabla, celda.Entidad) || (*v.Tabla)[std::size_t(celda.Entidad)].ID == Ninguno)
        return false;
    return celda.Slot >= PrimerSlotVisto(m) && celda.Slot <= FinSlotsVistos(m) - 1 && celda.Dia >= 0
           && celda.Dia < NumDias;
}
