#pragma once

// The tables of the school's data and of the timetable. In every table the
// identifier of a record in use equals its index, and records refer to each
// other by index. The tables stay empty until they are allocated at their
// full limit; none grows afterwards.

#include "core/Estructura.h"
#include "core/Registros.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// In every identifier and index field: a value below Indeterminado is a
// valid index, and a record is in use when its identifier is below Ninguno.
inline constexpr std::int32_t Ninguno = 29999;       // no entity, unused record, empty cell
inline constexpr std::int32_t Indeterminado = 29998; // still to be chosen, or a wildcard match

// A valid index points at a record: it is neither a sentinel nor negative.
inline constexpr bool IndiceValido(std::int32_t indice)
{
    return indice >= 0 && indice < Indeterminado;
}

inline constexpr int MaxNomAsgs = 4000;
inline constexpr int MaxGrupos = 1000;
inline constexpr int MaxProfes = 1000;
inline constexpr int MaxAulas = 1000;
inline constexpr int MaxAsigs = 10000;
inline constexpr int MaxAsigProfs = 1000;
inline constexpr int MaxAsigDeparts = 1000;
inline constexpr int MaxConciertos = 100;
inline constexpr int MaxSesiones = 20000;
inline constexpr int MaxTextosLibres = 3000;
inline constexpr int MaxConexiones = 1000; // numbers 1..999; index = number
inline constexpr int MaxComentariosEnt = MaxGrupos + MaxProfes + MaxAulas + 2;
inline constexpr int RegistrosCombinaciones = 205;
inline constexpr int MaxPasosDeshacer = 1000;
inline constexpr int CapasAula = 10; // simultaneous uses of a room
inline constexpr int TamComentarioSoluc = 1200;

// Which piece occupies each slot of an entity's week, layer by layer;
// -1 = free. Never stored: a reader rebuilds it from the placed pieces.
// Groups and teachers have one layer per time frame; a room has one layer
// per simultaneous use, kept packed downwards. Beside the cells each layer
// keeps a bit per slot of the week, set while the cell holds a piece, so
// that the search can read many cells at once.
class Ocupacion
{
public:
    // The bit words of one layer: bit k % 64 of word k / 64 for slot k.
    static constexpr int PalabrasCapa = (MaxSlots + 63) / 64;
    using BitsCapa = std::array<std::uint64_t, PalabrasCapa>;

    Ocupacion() = default; // an entity without a grid
    // The cells are not even allocated until a layer is first written: most
    // of the three thousand grids are never used, and allocating them all
    // cost every start a page fault per grid.
    explicit Ocupacion(int capas) : m_capas(capas) {}
    Ocupacion(const Ocupacion &otra)
        : m_capas(otra.m_capas), m_capasEscritas(otra.m_capasEscritas), m_sello(otra.m_sello)
    {
        if (m_capasEscritas == 0)
            return;
        reservar();
        std::copy_n(otra.m_celdas.get(), std::size_t(m_capasEscritas) * MaxSlots, m_celdas.get());
        std::copy_n(otra.m_bits.get(), std::size_t(m_capasEscritas), m_bits.get());
    }
    Ocupacion(Ocupacion &&otra) noexcept
        : m_capas(std::exchange(otra.m_capas, 0)), m_capasEscritas(std::exchange(otra.m_capasEscritas, 0)),
          m_sello(std::exchange(otra.m_sello, nuevoSello())), m_celdas(std::move(otra.m_celdas)),
          m_bits(std::move(otra.m_bits))
    {
    }
    Ocupacion &operator=(const Ocupacion &otra)
    {
        if (this != &otra)
            *this = Ocupacion(otra);
        return *this;
    }
    Ocupacion &operator=(Ocupacion &&otra) noexcept
    {
        m_capas = std::exchange(otra.m_capas, 0);
        m_capasEscritas = std::exchange(otra.m_capasEscritas, 0);
        m_sello = std::exchange(otra.m_sello, nuevoSello());
        m_celdas = std::move(otra.m_celdas);
        m_bits = std::move(otra.m_bits);
        return *this;
    }

    int capas() const { return m_capas; }

    // A number no other state of any grid had: it changes whenever the
    // cells may have (a cell written, the grid emptied or moved from), and a
    // copy, holding the same cells, keeps it. What is worked out from a grid
    // can be kept with it until it changes.
    std::uint64_t sello() const { return m_sello; }

    // Layers at or above m_capasEscritas are free by definition; they get
    // their -1s when next written.
    void vaciar()
    {
        m_capasEscritas = 0;
        m_sello = nuevoSello();
    }

    void poner(int capa, int slot, std::int32_t pieza)
    {
        Q_ASSERT(capa >= 0 && capa < capas() && slot >= 0 && slot < MaxSlots);
        m_sello = nuevoSello();
        prepararCapa(capa);
        m_celdas[std::size_t(capa) * MaxSlots + std::size_t(slot)] = pieza;
        const std::uint64_t bit = std::uint64_t(1) << (slot % 64);
        std::uint64_t &palabra = m_bits[std::size_t(capa)][std::size_t(slot / 64)];
        palabra = pieza >= 0 ? palabra | bit : palabra & ~bit;
    }
    // Puts pieza (0 or more) in the cells desde .. hasta - 1 of a layer that
    // admite(cell) accepts and leaves the others as they are; with parar it
    // stops at the first cell refused. False when a cell was refused. Reads
    // and writes the cells directly and changes the stamp once, if any cell
    // was written: the cells a piece takes lie side by side.
    template <class Admite>
    bool ponerTramo(int capa, int desde, int hasta, std::int32_t pieza, bool parar, Admite &&admite)
    {
        Q_ASSERT(capa >= 0 && capa < capas() && desde >= 0 && hasta <= MaxSlots && pieza >= 0);
        if (desde >= hasta)
            return true;
        prepararCapa(capa);
        std::int32_t *celdas = m_celdas.get() + std::size_t(capa) * MaxSlots;
        BitsCapa &bits = m_bits[std::size_t(capa)];
        bool todas = true;
        bool escrita = false;
        for (std::size_t x = std::size_t(desde); x < std::size_t(hasta); ++x) {
            if (!admite(celdas[x])) {
                todas = false;
                if (parar)
                    break;
                continue;
            }
            celdas[x] = pieza;
            bits[x / 64] |= std::uint64_t(1) << (x % 64);
            escrita = true;
        }
        if (escrita)
            m_sello = nuevoSello();
        return todas;
    }
    // Frees the cells of a layer that quita(cell) picks among those of bit
    // word palabra that candidatas names, reading only the cells that hold
    // a piece. The stamp changes once, if any cell was freed.
    template <class Quita>
    void quitarEnPalabra(int capa, int palabra, std::uint64_t candidatas, Quita &&quita)
    {
        Q_ASSERT(capa >= 0 && capa < capas() && palabra >= 0 && palabra < PalabrasCapa);
        if (capa >= m_capasEscritas)
            return;
        std::uint64_t &bits = m_bits[std::size_t(capa)][std::size_t(palabra)];
        std::int32_t *celdas = m_celdas.get() + std::size_t(capa) * MaxSlots + std::size_t(palabra) * 64;
        std::uint64_t quitadas = 0;
        for (std::uint64_t b = candidatas & bits; b != 0; b &= b - 1) {
            const int k = std::countr_zero(b);
            if (quita(celdas[k])) {
                celdas[k] = -1;
                quitadas |= b & -b;
            }
        }
        if (quitadas != 0) {
            bits &= ~quitadas;
            m_sello = nuevoSello();
        }
    }
    std::int32_t celda(int capa, int slot) const
    {
        Q_ASSERT(capa >= 0 && capa < capas() && slot >= 0 && slot < MaxSlots);
        return capa < m_capasEscritas ? m_celdas[std::size_t(capa) * MaxSlots + std::size_t(slot)] : -1;
    }
    // The MaxSlots cells of a layer for reading, or null when the layer
    // was never written (every cell free): scans of a day or the week read
    // them without a check per cell.
    const std::int32_t *celdasCapa(int capa) const
    {
        Q_ASSERT(capa >= 0 && capa < capas());
        return capa < m_capasEscritas ? m_celdas.get() + std::size_t(capa) * MaxSlots : nullptr;
    }
    // Takes out of slot the pieces quita(cell) picks, each time moving the
    // pieces of the layers above down one, so that layers kept packed
    // downwards (a room's) stay so. A cell is read only where it holds a
    // piece, and the stamp changes once, if any was taken.
    template <class Quita>
    void quitarApilando(int slot, Quita &&quita)
    {
        Q_ASSERT(slot >= 0 && slot < MaxSlots);
        const std::size_t palabra = std::size_t(slot / 64);
        const std::uint64_t bit = std::uint64_t(1) << (slot % 64);
        const auto tomada = [&](int capa) { return (m_bits[std::size_t(capa)][palabra] & bit) != 0; };
        const auto celda = [&](int capa) -> std::int32_t & {
            return m_celdas[std::size_t(capa) * MaxSlots + std::size_t(slot)];
        };
        const auto escribir = [&](int capa, std::int32_t pieza) {
            celda(capa) = pieza;
            std::uint64_t &bits = m_bits[std::size_t(capa)][palabra];
            bits = pieza >= 0 ? bits | bit : bits & ~bit;
        };
        // The layers from alto up are free here and stay so: moving them
        // down would only write free cells over free cells.
        int alto = m_capasEscritas;
        while (alto > 0 && !tomada(alto - 1))
            --alto;
        bool cambiada = false;
        for (int capa = 0; capa < alto; ++capa) {
            if (!tomada(capa) || !quita(celda(capa)))
                continue;
            for (int k = capa; k + 1 < alto; ++k)
                escribir(k, celda(k + 1));
            escribir(--alto, -1);
            cambiada = true;
        }
        if (cambiada)
            m_sello = nuevoSello();
    }
    // The slots of a layer whose cell holds a piece (a value of 0 or more).
    const BitsCapa &tomadas(int capa) const
    {
        Q_ASSERT(capa >= 0 && capa < capas());
        static constexpr BitsCapa libres{};
        return capa < m_capasEscritas ? m_bits[std::size_t(capa)] : libres;
    }
    // Whether the cell of a layer holds a piece, read from its bit word.
    bool tomada(int capa, int slot) const
    {
        return (tomadas(capa)[std::size_t(slot) / 64] >> (slot % 64)) & 1;
    }
    // The slots of bit word palabra where any layer holds a piece.
    std::uint64_t tomadasEnPalabra(int palabra) const
    {
        Q_ASSERT(palabra >= 0 && palabra < PalabrasCapa);
        std::uint64_t bits = 0;
        for (int capa = 0; capa < m_capasEscritas; ++capa)
            bits |= m_bits[std::size_t(capa)][std::size_t(palabra)];
        return bits;
    }
    // The slots desde .. desde + cuantos - 1 (at most 64 of them, a day or
    // less) where any of the layers below hasta holds a piece, slot desde
    // at bit 0: a scan of a day visits only the cells that hold a piece.
    std::uint64_t tomadasEntre(int hasta, int desde, int cuantos) const
    {
        Q_ASSERT(desde >= 0 && cuantos > 0 && cuantos <= 64 && desde + cuantos <= MaxSlots);
        const std::size_t palabra = std::size_t(desde / 64);
        const int desplazamiento = desde % 64;
        const bool dosPalabras = desplazamiento + cuantos > 64;
        std::uint64_t bits = 0;
        for (int capa = 0; capa < std::min(hasta, m_capasEscritas); ++capa) {
            const BitsCapa &tomadas = m_bits[std::size_t(capa)];
            bits |= tomadas[palabra] >> desplazamiento;
            if (dosPalabras)
                bits |= tomadas[palabra + 1] << (64 - desplazamiento);
        }
        return cuantos == 64 ? bits : bits & ((std::uint64_t(1) << cuantos) - 1);
    }
    // The slots where any of the layers below hasta holds a piece.
    BitsCapa tomadasEnCapas(int hasta) const
    {
        BitsCapa todas{};
        for (int capa = 0; capa < std::min(hasta, m_capasEscritas); ++capa)
            for (std::size_t w = 0; w < todas.size(); ++w)
                todas[w] |= m_bits[std::size_t(capa)][w];
        return todas;
    }

private:
    static std::uint64_t nuevoSello() { return ++s_ultimoSello; }
    // Room for every layer, kept once had: emptying the grid frees nothing.
    void reservar()
    {
        m_celdas = std::make_unique_for_overwrite<std::int32_t[]>(std::size_t(m_capas) * MaxSlots);
        m_bits = std::make_unique_for_overwrite<BitsCapa[]>(std::size_t(m_capas));
    }
    // A layer first written gets its -1s, and so do those below it.
    void prepararCapa(int capa)
    {
        if (capa < m_capasEscritas)
            return;
        if (!m_celdas)
            reservar();
        std::fill(m_celdas.get() + std::size_t(m_capasEscritas) * MaxSlots,
                  m_celdas.get() + std::size_t(capa + 1) * MaxSlots, -1);
        std::fill(m_bits.get() + m_capasEscritas, m_bits.get() + capa + 1, BitsCapa{});
        m_capasEscritas = capa + 1;
    }
    static inline std::uint64_t s_ultimoSello = 0;

    int m_capas = 0;
    int m_capasEscritas = 0; // the layers below hold their cells; those above are free
    std::uint64_t m_sello = nuevoSello();
    std::unique_ptr<std::int32_t[]> m_celdas;
    std::unique_ptr<BitsCapa[]> m_bits;
};

extern std::vector<NomAsg> NomAsgs;
extern int NNomAsgs;

// The grids of the entities sit beside their tables, index for index.
extern std::vector<Entidad> Grupos;
extern std::vector<Ocupacion> OcupacionGrupos;
extern int NGrupos;
extern std::vector<Entidad> Profes;
extern std::vector<Ocupacion> OcupacionProfes;
extern int NProfes;
extern std::vector<Entidad> Aulas;
extern std::vector<Ocupacion> OcupacionAulas;
extern int NAulas;

extern std::vector<Asig> Asigs;
extern int NAsigs;
extern std::vector<AsigProf> AsigProfs;
extern int NAsigProfs;
extern std::vector<AsigDepart> AsigDeparts;
extern int NAsigDeparts;
extern std::vector<Concierto> Conciertos;
extern int NConciertos;

extern std::vector<Sesion> Sesiones;
extern int UltimaSesion; // index of the last piece in use, not a count

// A free record has slot -1 and may lie anywhere in the table.
extern std::vector<TextoLibre> TextosLibres;
extern int NTextosLibres; // records in use, recounted by the document writer

// Headers by connection number, with what each one owns beside it: its
// class lines in class-line order followed by -1, and its grid of
// (Filas + 1) rows, the last being the summary row.
extern std::vector<Conex> Conexiones;
extern std::vector<std::vector<std::int32_t>> MiembrosConex;
extern std::vector<std::vector<CeldaConex>> RejillasConex;
extern std::vector<std::uint8_t> NMiembrosConex;
// The connections as they were before the key assignment rebuilt them, so
// that it can restore the user's arrangement; empty outside it. The copy
// keeps grids only, never member lists.
extern std::vector<Conex> CopiaConexiones;
extern std::vector<std::vector<CeldaConex>> RejillasCopiaConex;

// A spare record for work that needs an entity of its own; its Cuad is kept
// all '.'.
extern Entidad EntidadAux;

extern std::vector<ComentarioEnt> ComentariosEnt;
// [0] the comment of the solution, [1] the comment of the data.
extern char ComentarioSoluc[2][TamComentarioSoluc];

extern std::vector<Combinacion> Combinaciones;

// The undo log of hand changes; the first entry with a negative step number
// ends the used part.
extern std::vector<PasoDeshacer> ListaDeshacer;
extern int NumPasos;
extern int PasoActual;

extern ConfiguracionEmail ConfigEmail;

// Sessions selected in the solution windows and the session information
// window; -1 = none.
extern int SesionEditada;
extern int SesionActual;
// The free text of the cell picked in a solution window; -1 = none.
extern int TextoActual;
extern int SesionAPoner;

// Every record of tabla set to vacio in a few large copies: the first
// record, then the filled part doubled.
template <class R>
void LlenarTabla(std::vector<R> &tabla, const R &vacio)
{
    static_assert(std::is_trivially_copyable_v<R>);
    if (tabla.empty())
        return;
    tabla[0] = vacio;
    for (std::size_t hecho = 1; hecho < tabla.size();) {
        const std::size_t n = std::min(hecho, tabla.size() - hecho);
        std::memcpy(tabla.data() + hecho, tabla.data(), n * sizeof(R));
        hecho += n;
    }
}

// Records in their empty form: identifier and index fields Ninguno, Cuad all
// '.', a free text with slot -1, a session with no position in a grid.
Asig AsigVacia();
AsigProf AsigProfVacia();
AsigDepart AsigDepartVacia();
Sesion SesionVacia();
TextoLibre TextoLibreVacio();

// Windows RGB values (0x00BBGGRR). The last one is only offered as a
// palette colour: ColorDefecto cycles through the first 23.
inline constexpr std::array<std::int32_t, 24> ColoresDefecto = {
    0xFF2020, 0xFF4040, 0xFF6060, 0xFF8080, 0x00FF00, 0x00DF00, 0x00BF00, 0x009F00,
    0x2020FF, 0x4040FF, 0x6060FF, 0x8080FF, 0xFFFF00, 0xFFFF40, 0xFFFF80, 0xFFFFC0,
    0x00FFFF, 0x40FFFF, 0x80FFFF, 0xC0FFFF, 0xFF00FF, 0xFF40FF, 0xFF80FF, 0xFFC0FF,
};

// The default colour of connection i, and of subject name i when its own
// colour is unusable.
std::int32_t ColorDefecto(int i);

// ---------------------------------------------------------------------------
// Lifecycle. The tables are allocated once at full size and never grow, so
// placing and removing pieces never allocates.

// Allocates every table, sets the default week, empties the data and the
// solution. False, with everything freed again, when memory runs out.
bool ReservarTablas();
// Safe at any time, also after a ReservarTablas that failed half-way.
void LiberarTablas();
// Every record back to its empty form, the connections freed, the undo log
// emptied and every count 0.
void VaciarTablas();
// Clears the sessions, the grids, the teacher-distribution work counters and
// the session selections; with conTextos also every free text.
void VaciarSolucion(bool conTextos);

// Why half-hour mode cannot be switched off: 1 a class line uses half
// hours, 2 a placed piece starts on a half hour, 3 a free text sits on a
// half hour (after the texts that no longer fit were dropped); 0 it can.
int UsoMediasHoras();
// Frees the free texts that lie outside the week or under a placed piece of
// their owner; sets Modificado when it frees any.
void DepurarTextosLibres();

// nullptr for an index outside the table.
Asig *ObtenerAsig(int indice);
Sesion *ObtenerSesion(int indice);
TextoLibre *ObtenerTextoLibre(int indice);
// Row Filas is the summary row. nullptr when the connection has no grid or
// the cell lies outside it.
CeldaConex *ObtenerCeldaConex(int conex, int fila, int columna);

// A piece of a class line; the others fill the empty cells of a connection
// block.
inline bool PiezaReal(const Sesion &p)
{
    return p.Asig >= 0 && p.Asig < MaxAsigs;
}

// An entity a piece can be laid on: a valid index whose record is in use
// and has a grid.
inline bool EntidadConRejilla(const std::vector<Entidad> &tabla, const std::vector<Ocupacion> &rejillas,
                              std::int32_t i)
{
    return IndiceValido(i) && std::size_t(i) < tabla.size() && std::size_t(i) < rejillas.size()
        && tabla[std::size_t(i)].ID < Ninguno && rejillas[std::size_t(i)].capas() > 0;
}

// The group, teacher and room whose grids a piece takes, the same for
// placing, removing and judging it: the reassigned one, else the assigned
// one, else (teachers and rooms) the one the generation chose, passing over
// any that cannot take it (a reassignment to an entity no longer in use
// falls back to the assigned one). Ninguno when none can. Groups have no
// chosen value.
inline std::int32_t GrupoEfectivo(const Sesion &p)
{
    for (const std::int32_t i : {p.GrupoReasignado, p.Grupo})
        if (EntidadConRejilla(Grupos, OcupacionGrupos, i))
            return i;
    return Ninguno;
}
inline std::int32_t ProfEfectivo(const Sesion &p)
{
    for (const std::int32_t i : {p.ProfReasignado, p.Prof, p.ProfElegido})
        if (EntidadConRejilla(Profes, OcupacionProfes, i))
            return i;
    return Ninguno;
}
inline std::int32_t AulaEfectiva(const Sesion &p)
{
    for (const std::int32_t i : {p.AulaReasignada, p.Aula, p.AulaElegida})
        if (EntidadConRejilla(Aulas, OcupacionAulas, i))
            return i;
    return Ninguno;
}
