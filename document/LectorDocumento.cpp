/*
 * Loads a timetable document from bytes or a device into the program's global tables and refuses
 * one that does not hold together. LeerDocumento looks at the head, whose version letter leads to
 * the old reader or to Lector; both run inside leerEnNucleo, which remembers the options, empties
 * the core and undoes the attempt on a refusal. Lector takes a single stream in file order, so its
 * steps cannot be reordered: week and counts, tables, connections, solution, free texts, comments.
 * Bad indices refuse the document, while lesser oddities are repaired in place. Keys are assigned
 * and pieces put into the grids after all of that has been read.
 */
#include "document/LectorDocumento.h"

#include "document/EscritorDocumento.h"
#include "document/LectorAntiguo.h"
#include "document/RegistrosAntiguos.h"

#include "core/Anillos.h"
#include "core/AsignaClav.h"
#include "core/Colocacion.h"
#include "core/Conexiones.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/BinaryStream.h"
#include "platform/Cp1252.h"
#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace {

// The week and the options, as a refused document must leave them.
struct Semana
{
    // The members take their values from the globals at construction, so building a Semana is what
    // takes the snapshot. It has to happen before the globals are cleared.
    std::int32_t dias = NumDias;
    std::int32_t horas = NumHoras;
    std::int32_t maxHorasDia = MaxHorasDia;
    std::int32_t minHorasDia = MinHorasDia;
    std::array<std::int32_t, NumCortes> cortes = std::to_array(Cortes);
    std::int32_t mediasHoras = MediasHoras;
    std::int32_t sesionesMitadHora = SesionesMitadHora;
    std::int32_t usarBandas = UsarBandas;
    std::array<std::int32_t, 9> opciones = {VistaPrGrAs, ProfIndet, AulaIndet, AulasAlter, ConexFlex,
                                            MacrosPref, NoNuevosNomasgProfGrupAula, UsarNombresAsig,
                                            UsarConcierto};

    // The order must match that of opciones above: restaurar() pairs the two by index, and a new
    // option has to be added to both at the same place.
    static std::array<std::int32_t *, 9> globalesOpciones()
    {
        return {&VistaPrGrAs, &ProfIndet,  &AulaIndet, &AulasAlter, &ConexFlex, &MacrosPref,
                &NoNuevosNomasgProfGrupAula, &UsarNombresAsig, &UsarConcierto};
    }

    // Puts back the plain values alone. Whatever is derived from them has to be rebuilt by the
    // caller, which runs ReconstruirBloques() right after.
    void restaurar() const
    {
        NumDias = dias;
        NumHoras = horas;
        MaxHorasDia = maxHorasDia;
        MinHorasDia = minHorasDia;
        std::ranges::copy(cortes, Cortes);
        MediasHoras = mediasHoras;
        SesionesMitadHora = sesionesMitadHora;
        UsarBandas = usarBandas;
        const auto globales = globalesOpciones();
        for (std::size_t i = 0; i < globales.size(); ++i)
            *globales[i] = opciones[i];
    }
};

bool esBlanco(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool esCifra(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// Skips leading blanks and collects bytes up to the next blank. An empty result means there was no
// signature or one longer than the limit; a signature cut off by the end of the data is still
// returned, and the callers' later checks decide on it.
QByteArray LeerFirma(TextoCabecera &d)
{
    constexpr qsizetype TamMaximo = 64;
    char c = 0;
    do {
        if (!d.getChar(c))
            return {};
    } while (esBlanco(c));
    QByteArray firma;
    while (!esBlanco(c)) {
        // A word of exactly 64 bytes passes; a 65th byte that is not blank refuses it, so data
        // without blanks is not gathered whole.
        if (firma.size() == TamMaximo)
            return {};
        firma.append(c);
        if (!d.getChar(c))
            return firma;
    }
    // The closing blank goes back to the stream, so what follows the signature is read from its
    // first byte.
    d.ungetChar();
    return firma;
}

// Reads an optional sign and at least one digit after any blanks. On failure valor keeps its
// former value, though the bytes looked at are consumed. A number may also end with the data.
bool LeerEntero(TextoCabecera &d, std::int32_t &valor)
{
    char c = 0;
    do {
        if (!d.getChar(c))
            return false;
    } while (esBlanco(c));
    const bool negativo = c == '-';
    if ((c == '-' || c == '+') && !d.getChar(c))
        return false;
    if (!esCifra(c))
        return false;
    std::int64_t n = 0;
    for (;;) {
        n = n * 10 + (c - '0');
        // The bound is 2147483648, one above the largest value, so that -2147483648 can be read.
        // Testing after every digit keeps n small: the next step reaches at most ten times the
        // bound plus 9, far inside 64 bits.
        if (n > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            return false;
        if (!d.getChar(c))
            break;
        if (!esCifra(c)) {
            // In "15 30" the blank after 15 is put back. leerCabecera relies on this to take
            // exactly one byte after the last number.
            d.ungetChar();
            break;
        }
    }
    n = negativo ? -n : n;
    // Catches +2147483648, which the loop lets through for the sake of its negative.
    if (n > std::numeric_limits<std::int32_t>::max())
        return false;
    valor = std::int32_t(n);
    return true;
}

// The size test guarantees that a version letter exists, so callers may index PosLetraVersion once
// this is true. Just the part before the letter is compared, without regard to case; the letter
// itself is left for the callers to judge.
bool EsFirma(const QByteArray &firma)
{
    return firma.size() > PosLetraVersion
        && firma.first(PosLetraVersion).compare(QByteArrayView(FirmaArchivo).first(PosLetraVersion),
                                                Qt::CaseInsensitive)
        == 0;
}

namespace {

// An index into a table of `limite` records, or one of the two sentinels.
bool indiceOTope(std::int32_t v, int limite)
{
    return (v >= 0 && v < limite) || v == Ninguno || v == Indeterminado;
}

// The identifier of a record: its place in a table, or Ninguno when unused.
bool idValido(std::int32_t id, int limite)
{
    return (id >= 0 && id < limite) || id == Ninguno;
}

// Used for numbers that are repaired rather than refused: zero, negatives and anything above hasta
// become Ninguno.
std::int16_t numeroEntre(std::int16_t v, int hasta)
{
    return v >= 1 && v <= hasta ? v : std::int16_t(Ninguno);
}

// Pieces that fail this still belong to their ring and are walked over, but the checks on position
// and the placing in the grids pass them by.
bool esReal(const Sesion &s)
{
    return s.Asig >= 0 && s.Asig < MaxAsigs;
}

// The codes a pattern may hold; anything else reads as '.'.
bool codigoCuad(char c, bool aula)
{
    // Digits are accepted in the patterns of rooms alone.
    return c == '.' || c == 'p' || c == 'x' || c == 'z' || c == 'o' || c == 'a' || c == 'd'
        || (aula && esCifra(c));
}

template <std::size_t N>
bool vacio(const char (&texto)[N])
{
    // Trimming first makes a field filled with spaces count as empty.
    return fieldBytes(texto).trimmed().isEmpty();
}

// Every record below the limit that does not carry its own index is reset;
// the count becomes one more than the last record in use.
template <class R>
int depurarTabla(std::vector<R> &tabla, int limite, const R &libre)
{
    // Runs to the table's limit, not to the number of records read, so the table must have been
    // emptied beforehand. With identifiers 0, 7, 2 and the rest unused, place 1 is reset because
    // it says 7, and the count is 3: gaps inside the used part are kept.
    int n = 0;
    for (int i = 0; i < limite; ++i) {
        R &r = tabla[std::size_t(i)];
        if (r.ID != i && r.ID != Ninguno)
            r = libre;
        if (r.ID != Ninguno)
            n = i + 1;
    }
    return n;
}

// The text head of a document: the version letter of its signature, the
// numbers after it, and the bytes it takes up to its closing blank.
struct Cabecera
{
    unsigned char letra = 0;
    std::array<std::int32_t, ItemsCabecera> item{};
    qsizetype largo = 0;
};

// The head datos start with; nothing when they do not hold a whole one.
std::optional<Cabecera> leerCabecera(QByteArrayView datos)
{
    // All the numbers must be present and fit in 32 bits; their meaning is checked later, in
    // Lector::cabecera().
    TextoCabecera texto(datos);
    const QByteArray firma = LeerFirma(texto);
    if (!EsFirma(firma))
        return std::nullopt;
    Cabecera cabecera;
    cabecera.letra = static_cast<unsigned char>(firma[PosLetraVersion]);
    for (std::int32_t &v : cabecera.item)
        if (!LeerEntero(texto, v))
            return std::nullopt;
    // The blank after the last number; the records start at the next byte.
    char blanco = 0;
    // One byte and no more: the binary records start right after it, and their first bytes may
    // happen to look like blanks, so skipping blanks here would eat into them.
    if (!texto.getChar(blanco))
        return std::nullopt;
    // Found from what is left: of 300 bytes with 180 remaining, the head took 120.
    cabecera.largo = datos.size() - texto.resto().size();
    return cabecera;
}

// Reads the records that follow a document's head from registros.
class Lector
{
public:
    // The head is kept by reference, so it must outlive the reader; both callers hold it in a
    // local until leer() returns.
    Lector(const Cabecera &cabecera, BinaryReader registros, QByteArrayView comentariosAntiguos)
        : m_cabecera(cabecera), m_comentariosAntiguos(comentariosAntiguos), m_in(std::move(registros)),
          m_letra(cabecera.letra)
    {
    }

    LecturaDocumento leer()
    {
        // The chain stops at the first step that fails, and m_resultado then tells why. Later
        // steps check their indices against counts that earlier ones stored.
        if (!(cabecera() && leerTablas() && leerConexiones() && leerSolucion() && leerTextosLibres()))
            return m_resultado;
        // Both kinds of comments fill ComentariosEnt from its first place, so those of the
        // document, read second, replace the older ones.
        leerComentariosAntiguos();
        leerComentariosEntidades();
        DepartamentoPorDefecto();
        // Its result is not looked at: a failure was shown, and the document
        // opens with the pieces as stored.
        ClavesPendientes = 1;
        AsignaClav();
        // Must come before ReponerPiezas(), which would otherwise put the pieces of such rings
        // into the grids at conflicting places.
        const int descolocados = descolocarAnillosDesiguales();
        ReponerPiezas();
        if (descolocados > 0) {
            char texto[TamTextoIdioma];
            FormatoIdioma(texto, "SAnillosDescolocados",
                          "%d sesiones se abren sin colocar: sus piezas no estaban en su sitio.", descolocados);
            char titulo[TamTextoIdioma];
            Mensaje(texto, TextoIdioma("SAtencion", "Atenci\xF3n", titulo), MB_OK | MB_ICONWARNING);
        }
        return LecturaDocumento::Leido;
    }

private:
    // Returning false lets a check end with "return falla()" or "|| falla()" and record the reason
    // at the same time.
    bool falla(LecturaDocumento motivo = LecturaDocumento::Incompatible)
    {
        m_resultado = motivo;
        return false;
    }

    bool cabecera();
    bool leerTablas();
    template <class R, class Lee>
    bool leerTabla(std::vector<R> &tabla, int n, Lee &&lee);
    bool leerRejilla(std::size_t n);
    bool leerEntidades(std::vector<Entidad> &tabla, int n, int limite, bool aulas);
    bool leerAsigs();
    bool leerAsigProfs();
    bool leerAsigDeparts();
    bool leerConciertos();
    bool leerConexiones();
    bool leerSolucion();
    bool comprobarSesion(Sesion &s) const;
    bool comprobarAnillos() const;
    int descolocarAnillosDesiguales();
    bool leerTextosLibres();
    void leerComentariosAntiguos();
    void leerComentariosEntidades();

    const Cabecera &m_cabecera;
    QByteArrayView m_comentariosAntiguos;
    BinaryReader m_in;
    unsigned char m_letra;
    // The slots a unit took when the document was written: the options the
    // data force on later may change it.
    int m_pasoGuardado = 2;
    LecturaDocumento m_resultado = LecturaDocumento::Incompatible;
};

// Checks the whole head before writing any global. Wrong values give Incompatible, while counts
// that are valid but exceed this program's tables give NoCabe; the negative counts are tested
// first, so they win when both occur.
bool Lector::cabecera()
{
    if (m_letra < 'H')
        return falla();
    const std::array<std::int32_t, ItemsCabecera> &item = m_cabecera.item;
    const auto en = [](std::int32_t v, int desde, int hasta) { return v >= desde && v <= hasta; };
    if (!en(item[0], 1, MaxDias) || !en(item[1], 1, MaxHoras))
        return falla();
    // These are the numbers copied into Cortes further down.
    for (int k = 10; k < 16; ++k)
        if (!en(item[std::size_t(k)], 0, MaxHoras))
            return falla();
    // The head has two layouts. Number 25 holds packed options in the current one and a single
    // option in the older one; number 27 is the count of Conciertos in one and the AulasAlter
    // option in the other.
    const bool actual = CabeceraActual(m_letra);
    // Item 9 is the last piece in use: -1 means none.
    const std::array<std::pair<std::int64_t, int>, 9> cuentas = {{
        {item[2], MaxNomAsgs},
        {item[3], MaxGrupos},
        {item[4], MaxProfes},
        {item[5], MaxAulas},
        {item[6], MaxAsigs},
        {item[7], MaxAsigProfs},
        {std::int64_t(item[8]) + 1, MaxSesiones},
        {item[9], MaxTextosLibres},
        {TamAsigDepartArchivo(m_letra) > 0 ? item[26] : 0, MaxAsigDeparts},
    }};
    // The piece count is the last index plus one, added in 64 bits so that the largest 32-bit
    // value cannot wrap to a negative. An index of -1 gives 0 pieces, which is valid.
    for (const auto &[n, limite] : cuentas)
        if (n < 0)
            return falla();
    const std::int32_t conciertos = actual ? item[27] : 0;
    // The packed options take five bits, hence 0 to 31.
    if (conciertos < 0 || (actual && !en(item[25], 0, 31)))
        return falla();
    for (const auto &[n, limite] : cuentas)
        if (n > limite)
            return falla(LecturaDocumento::NoCabe);
    if (conciertos > MaxConciertos)
        return falla(LecturaDocumento::NoCabe);

    const auto opcion = [](std::int32_t v) { return std::int32_t(v != 0); };
    NumDias = item[0];
    NumHoras = item[1];
    NNomAsgs = item[2];
    NGrupos = item[3];
    NProfes = item[4];
    NAulas = item[5];
    NAsigs = item[6];
    NAsigProfs = item[7];
    UltimaSesion = item[8];
    NTextosLibres = item[9];
    std::copy_n(item.begin() + 10, NumCortes, Cortes);
    // The hours per day are brought into range instead of refusing the document over them.
    MaxHorasDia = std::clamp(item[16], 0, MaxHoras);
    MinHorasDia = std::clamp(item[17], 0, MaxHoras);
    MediasHoras = opcion(item[18]);
    // Taken while MediasHoras still holds the document's own value; ForzarOpcionesDeDatos() and
    // ReponerPiezas() may set it later.
    m_pasoGuardado = PasoSlots();
    SesionesMitadHora = opcion(item[19]);
    VistaPrGrAs = opcion(item[20]);
    ProfIndet = opcion(item[21]);
    AulaIndet = opcion(item[22]);
    ConexFlex = opcion(item[23]);
    MacrosPref = opcion(item[24]);
    NAsigDeparts = std::int32_t(cuentas[8].first);
    NConciertos = conciertos;
    if (actual) {
        // One bit per option, lowest first. For example 22, which is 16 + 4 + 2, turns on
        // AulasAlter, UsarBandas and UsarConcierto and leaves the other two off.
        const std::int32_t bits = item[25];
        NoNuevosNomasgProfGrupAula = bits & 1;
        AulasAlter = (bits >> 1) & 1;
        UsarBandas = (bits >> 2) & 1;
        UsarNombresAsig = (bits >> 3) & 1;
        UsarConcierto = (bits >> 4) & 1;
    } else {
        // The older layout gives each option a number of its own. It has none for UsarConcierto,
        // which stays at the 0 set by leerEnNucleo.
        NoNuevosNomasgProfGrupAula = opcion(item[25]);
        AulasAlter = opcion(item[27]);
        UsarBandas = opcion(item[28]);
        UsarNombresAsig = opcion(item[29]);
    }
    // Has to follow the assignments above, just as the refusal path calls it after restoring the
    // week.
    ReconstruirBloques();
    return true;
}

// Fills the first n records through lee and turns its failure into a refusal. The span requires n
// to be within the table, which cabecera() has ensured by checking the counts against the limits.
template <class R, class Lee>
bool Lector::leerTabla(std::vector<R> &tabla, int n, Lee &&lee)
{
    return lee(m_in, m_letra, std::span(tabla).first(std::size_t(n))) || falla();
}

bool Lector::leerEntidades(std::vector<Entidad> &tabla, int n, int limite, bool aulas)
{
    if (!leerTabla(tabla, n, LeerEntidades))
        return false;
    for (int i = 0; i < n; ++i) {
        Entidad &e = tabla[std::size_t(i)];
        if (!idValido(e.ID, limite) || (e.BANDAH != 0 && e.BANDAH != 1))
            return falla();
        // Unknown pattern codes are repaired, not refused. The number of codes looked at depends
        // on the week, which cabecera() has already set.
        DepurarCuad(e, aulas);
    }
    return true;
}

bool Lector::leerAsigs()
{
    if (!leerTabla(Asigs, NAsigs, LeerAsigs))
        return false;
    for (int i = 0; i < NAsigs; ++i) {
        Asig &a = Asigs[std::size_t(i)];
        // These indices are later used on other tables, so one out of range refuses the document.
        // The connection numbers below are merely reset to Ninguno.
        if (!idValido(a.ID, MaxAsigs) || !indiceOTope(a.NomAsg, MaxNomAsgs) || !indiceOTope(a.Grupo, MaxGrupos)
            || !indiceOTope(a.Prof, MaxProfes) || !indiceOTope(a.Aula, MaxAulas)
            || !indiceOTope(a.NomAsgActiv, MaxNomAsgs))
            return falla();
        a.NCON = numeroEntre(a.NCON, MaxConexiones - 1);
        a.NCONFLEX = numeroEntre(a.NCONFLEX, MaxConexiones - 1);
        a.NIVELCON = numeroEntre(a.NIVELCON, 20);
        if (vacio(a.ASIG)) {
            // A line without a name is emptied whole. Its references then need Ninguno explicitly,
            // because the zeros left by Asig{} would point at record 0 of each table.
            a = Asig{};
            a.ID = a.NomAsg = a.Grupo = a.Prof = a.Aula = a.NomAsgActiv = Ninguno;
            a.NCON = a.NCONFLEX = a.NIVELCON = Ninguno;
        }
    }
    return true;
}

bool Lector::leerAsigProfs()
{
    if (!leerTabla(AsigProfs, NAsigProfs, LeerAsigProfs))
        return false;
    // Cleaning comes before the index check, so a record that is thrown away cannot cause a
    // refusal. The count from the head is replaced by the one found here.
    NAsigProfs = depurarTabla(AsigProfs, MaxAsigProfs, AsigProfVacia());
    for (int i = 0; i < NAsigProfs; ++i) {
        const AsigProf &a = AsigProfs[std::size_t(i)];
        if (!indiceOTope(a.NomAsg, MaxNomAsgs)
            || !std::ranges::all_of(a.Prof, [](std::int32_t p) { return indiceOTope(p, MaxProfes); }))
            return falla();
    }
    return true;
}

bool Lector::leerAsigDeparts()
{
    if (TamAsigDepartArchivo(m_letra) > 0 && !leerTabla(AsigDeparts, NAsigDeparts, LeerAsigDeparts))
        return false;
    // Two passes are needed: the first drops records whose identifier does not match their place,
    // the loop then empties those without a department, and the second pass counts what remains.
    // For versions without these records the table is still empty and the count ends at 0.
    depurarTabla(AsigDeparts, MaxAsigDeparts, AsigDepartVacia());
    for (int i = 0; i < MaxAsigDeparts; ++i) {
        AsigDepart &a = AsigDeparts[std::size_t(i)];
        if (vacio(a.DEPART))
            a = AsigDepartVacia();
    }
    NAsigDeparts = depurarTabla(AsigDeparts, MaxAsigDeparts, AsigDepartVacia());
    for (int i = 0; i < NAsigDeparts; ++i) {
        const AsigDepart &a = AsigDeparts[std::size_t(i)];
        if (!indiceOTope(a.NomAsg, MaxNomAsgs)
            || !std::ranges::all_of(a.Prof, [](std::int32_t p) { return indiceOTope(p, MaxProfes); }))
            return falla();
    }
    return true;
}

bool Lector::leerConciertos()
{
    // The lambda drops the version letter, since these records have a single layout. In versions
    // without them the cleaning below still runs and leaves the count at 0.
    if (TieneConciertos(m_letra)
        && !leerTabla(Conciertos, NConciertos, [](BinaryReader &in, unsigned char, std::span<Concierto> tabla) {
               return LeerRegistros(in, tabla);
           }))
        return false;
    Concierto libre{};
    libre.ID = Ninguno;
    NConciertos = depurarTabla(Conciertos, MaxConciertos, libre);
    return true;
}

bool Lector::leerTablas()
{
    if (!leerTabla(NomAsgs, NNomAsgs, LeerNomAsgs))
        return false;
    for (int i = 0; i < NNomAsgs; ++i)
        if (!idValido(NomAsgs[std::size_t(i)].ID, MaxNomAsgs))
            return falla();
    if (!leerEntidades(Grupos, NGrupos, MaxGrupos, false) || !leerEntidades(Profes, NProfes, MaxProfes, false)
        || !leerEntidades(Aulas, NAulas, MaxAulas, true) || !leerAsigs())
        return false;
    // Needs the entities and class lines just read, since it looks for options that their contents
    // require.
    ForzarOpcionesDeDatos();
    return leerAsigProfs() && leerAsigDeparts() && leerConciertos();
}

bool Lector::leerConexiones()
{
    // The whole table is stored whatever the number of connections in use. The grids follow it in
    // the same order with no marks between them, so misjudging the size of one would shift all
    // that comes after.
    if (!LeerRegistros(m_in, std::span(Conexiones)))
        return falla();
    if (!TieneRejillasConex(m_letra))
        return true;
    for (std::size_t n = 0; n < Conexiones.size(); ++n)
        if (!leerRejilla(n))
            return false;
    return true;
}

// The grid of connection n as its header announces it, if any.
bool Lector::leerRejilla(std::size_t n)
{
    const int ancho = ColumnasRejillaConex();
    Conex &c = Conexiones[n];
    // A connection without rows or columns has no grid in the stream, so nothing may be consumed
    // for it.
    if (c.Filas <= 0 || c.Columnas <= 0)
        return true;
    if (c.Filas > MaxFilasConex || c.Columnas > ancho)
        return falla(LecturaDocumento::NoCabe);
    // The document stores one row and one column more than the header says: 3 rows and 5 columns
    // mean 4 rows of 6 cells.
    const std::size_t filas = std::size_t(c.Filas) + 1;
    const std::size_t tomadas = std::size_t(c.Columnas) + 1;
    // No grid is allocated for cells the file does not hold.
    if (filas * tomadas * sizeof(CeldaConex) > std::size_t(m_in.bytesAvailable()))
        return falla();
    // One cell past the last row: the extra cell each row is stored with,
    // which the next row then reads over.
    std::vector<CeldaConex> &rejilla = RejillasConex[n];
    // Rows lie at the program's own width, not the stored one. With a width of 40 and the 4 rows
    // of that example, the grid has 161 cells and row 2 starts at cell 80. Cells that the document
    // lacks stay empty.
    rejilla.resize(filas * std::size_t(ancho) + 1);
    for (CeldaConex &celda : rejilla)
        VaciarCeldaConex(celda);
    for (std::size_t fila = 0; fila < filas; ++fila) {
        const std::span<CeldaConex> celdas = std::span(rejilla).subspan(fila * std::size_t(ancho), tomadas);
        if (!LeerRegistros(m_in, celdas)
            || !std::ranges::all_of(celdas, [](const CeldaConex &celda) { return indiceOTope(celda.Asig, MaxAsigs); }))
            return falla();
    }
    // From here on the header must describe the grid in memory, whose rows are spaced by this
    // width.
    c.Columnas = ancho;
    return true;
}

// Refuses a piece whose indices, link or band are out of range, and repairs its flags and
// connection numbers. A start outside the week is let through, because ReponerPiezas() takes such
// a piece out.
bool Lector::comprobarSesion(Sesion &s) const
{
    const bool indices = indiceOTope(s.Asig, MaxAsigs) && indiceOTope(s.NomAsg, MaxNomAsgs)
        && indiceOTope(s.Grupo, MaxGrupos) && indiceOTope(s.GrupoReasignado, MaxGrupos)
        && indiceOTope(s.Prof, MaxProfes) && indiceOTope(s.ProfElegido, MaxProfes)
        && indiceOTope(s.Prof2, MaxProfes) && indiceOTope(s.ProfReasignado, MaxProfes)
        && indiceOTope(s.Aula, MaxAulas) && indiceOTope(s.AulaElegida, MaxAulas)
        && indiceOTope(s.Aula2, MaxAulas) && indiceOTope(s.AulaReasignada, MaxAulas)
        && indiceOTope(s.FilaAsigProf, MaxAsigProfs);
    if (!indices || s.Siguiente < 0 || s.Siguiente > UltimaSesion || (s.Banda != 0 && s.Banda != 1))
        return false;
    const bool colocada = s.Inicio >= 0 && s.Inicio < SlotsSemana();
    // The length matters just for real pieces that have a place in the week; others may carry any
    // value.
    if (esReal(s) && colocada && s.Duracion != 1 && s.Duracion != 2)
        return false;
    s.Flags &= FlagsDocumento;
    s.NCON = numeroEntre(s.NCON, MaxConexiones - 1);
    s.NCONFLEX = numeroEntre(s.NCONFLEX, MaxConexiones - 1);
    s.NIVELCON = numeroEntre(s.NIVELCON, 20);
    return true;
}

bool Lector::leerSolucion()
{
    if (!m_in.read(ComentarioSoluc[1]))
        return falla();
    // The bytes come straight from the document and may lack a terminator, so one is forced.
    ComentarioSoluc[1][TamComentarioSoluc - 1] = '\0';
    // Each piece is linked to exactly one other, so that every walk along a
    // ring comes back to where it started.
    std::vector<std::uint8_t> enlazadas(std::size_t(UltimaSesion + 1), 0);
    if (!LeerSesiones(m_in, m_letra, std::span(Sesiones).first(enlazadas.size())))
        return falla();
    for (int p = 0; p <= UltimaSesion; ++p) {
        Sesion &s = Sesiones[std::size_t(p)];
        // comprobarSesion() must go first: it proves that Siguiente can be used as an index.
        // Refusing a second link to the same piece leaves every piece with one predecessor, so the
        // links form closed rings. Links 1, 2, 0 pass; with 1, 2, 1 the third piece finds piece 1
        // already linked and the document is refused.
        if (!comprobarSesion(s) || enlazadas[std::size_t(s.Siguiente)]++ != 0)
            return falla();
    }
    if (!m_in.read(ComentarioSoluc[0]))
        return falla();
    ComentarioSoluc[0][TamComentarioSoluc - 1] = '\0';
    return comprobarAnillos() || falla();
}

// Calls visitar on every piece of the ring of p. The links were checked to
// form closed rings, so the walk comes back to p.
template <class F>
void recorrerAnillo(int p, F &&visitar)
{
    int k = p;
    do {
        // The link is read after the visit, so visitar must not change Siguiente. A piece linked
        // to itself is visited once.
        visitar(k, Sesiones[std::size_t(k)]);
        k = Sesiones[std::size_t(k)].Siguiente;
    } while (k != p);
}

// The real pieces of a ring are of one class line or of one connection;
// each is a piece of its session and lies inside the widest grid of the
// week.
bool Lector::comprobarAnillos() const
{
    // Two columns per hour: 5 days of 8 hours allow offsets from 0 to 79.
    const int columnas = 2 * NumDias * NumHoras;
    std::vector<std::uint8_t> visto(std::size_t(UltimaSesion + 1), 0);
    for (int p = 0; p <= UltimaSesion; ++p) {
        if (visto[std::size_t(p)])
            continue;
        const Sesion *primera = nullptr;
        bool mismaLinea = true;
        bool mismaConex = true;
        bool mismaFlexible = true;
        bool piezasValidas = true;
        recorrerAnillo(p, [&](int k, const Sesion &s) {
            visto[std::size_t(k)] = 1;
            if (!esReal(s))
                return;
            piezasValidas = piezasValidas && s.Pieza >= 0 && s.Pieza < s.Unidades && s.Desplazamiento >= 0
                && s.Desplazamiento < columnas;
            if (!primera) {
                primera = &s;
                // The first real piece decides whether a shared connection is possible at all;
                // otherwise pieces that all have Ninguno would count as connected.
                mismaConex = s.NCON != Ninguno;
                mismaFlexible = s.NCONFLEX != Ninguno;
                return;
            }
            mismaLinea = mismaLinea && s.Asig == primera->Asig;
            mismaConex = mismaConex && s.NCON == primera->NCON;
            mismaFlexible = mismaFlexible && s.NCONFLEX == primera->NCONFLEX;
        });
        // One of the three bonds is enough. A ring without real pieces passes, since mismaLinea is
        // never cleared.
        if (!piezasValidas || !(mismaLinea || mismaConex || mismaFlexible))
            return false;
    }
    return true;
}

// A ring whose placed real pieces disagree on where it starts is taken out
// whole; returns how many were.
int Lector::descolocarAnillosDesiguales()
{
    const int semana = SlotsSemana();
    int descolocados = 0;
    std::vector<std::uint8_t> visto(std::size_t(UltimaSesion + 1), 0);
    for (int p = 0; p <= UltimaSesion; ++p) {
        if (visto[std::size_t(p)])
            continue;
        int inicio = -1;
        bool desigual = false;
        recorrerAnillo(p, [&](int k, const Sesion &s) {
            visto[std::size_t(k)] = 1;
            if (!esReal(s) || s.Inicio < 0 || s.Inicio >= semana)
                return;
            // Works back from a piece to where its ring would start. With a step of 2 and no
            // offset, piece 0 at slot 10 and piece 1 at slot 12 both give 10 and agree; piece 1 at
            // slot 14 gives 12, and the ring is taken out. The step is the one saved from the
            // head, because the stored starts were computed with it.
            const int suyo = s.Inicio - (s.Desplazamiento + s.Pieza) * m_pasoGuardado;
            desigual = desigual || (inicio != -1 && suyo != inicio);
            inicio = suyo;
        });
        if (!desigual)
            continue;
        // The pieces that are not real are taken out too, so no part of the ring keeps an old
        // start. The links stay as they are.
        recorrerAnillo(p, [](int, Sesion &s) {
            s.Inicio = -1;
            s.Flags = 0;
        });
        ++descolocados;
    }
    return descolocados;
}

bool Lector::leerTextosLibres()
{
    if (!leerTabla(TextosLibres, NTextosLibres, LeerTextosLibres))
        return false;
    for (int i = 0; i < NTextosLibres; ++i) {
        const TextoLibre &t = TextosLibres[std::size_t(i)];
        // A slot of -1 is allowed, and the upper bound is the table's limit rather than the length
        // of this document's week.
        if (t.Slot < -1 || t.Slot >= MaxSlots || !indiceOTope(t.Prof, MaxProfes)
            || !indiceOTope(t.Grupo, MaxGrupos) || !indiceOTope(t.Aula, MaxAulas))
            return falla();
    }
    return true;
}

// Records of 316 bytes after a 14-byte head: the kind, the entity's
// abbreviation at 1 (5 bytes) and the text at 6.
void Lector::leerComentariosAntiguos()
{
    constexpr qsizetype Cabeza = 14;
    constexpr qsizetype TamRegistro = 316;
    constexpr unsigned char Vacio = 255;
    const QByteArrayView datos = m_comentariosAntiguos;
    for (qsizetype k = 0; k < qsizetype(ComentariosEnt.size()); ++k) {
        const qsizetype pos = Cabeza + k * TamRegistro;
        // Stops at the first incomplete record and keeps those before it. Record 2, for instance,
        // starts at byte 646 and needs 962 bytes in all. An unknown kind ends the reading in the
        // same way.
        if (pos + TamRegistro > datos.size())
            return;
        const QByteArrayView registro = datos.sliced(pos, TamRegistro);
        const auto tipo = static_cast<unsigned char>(registro[0]);
        const std::vector<Entidad> *tabla = tipo == 'P' ? &Profes : tipo == 'G' ? &Grupos : tipo == 'A' ? &Aulas : nullptr;
        if (!tabla && tipo != Vacio)
            return;
        ComentarioEnt &c = ComentariosEnt[std::size_t(k)];
        c.Tipo = char(tipo);
        // These records name their entity by abbreviation, not by index, which is why the entity
        // tables must be read first.
        if (tabla)
            c.ID = BuscarEntidad(*tabla, fieldBytes(registro.data() + 1, 5), -1);
        setField(c.Texto, fieldBytes(registro.data() + 6, std::size_t(TamRegistro - 6)));
    }
}

// A document that ends early keeps what the records before held.
void Lector::leerComentariosEntidades()
{
    // There is one record per entity counted in the head. Reading into a local first means that a
    // cut or invalid record leaves its place in the table untouched.
    const int n = NGrupos + NProfes + NAulas;
    for (int k = 0; k < n; ++k) {
        ComentarioEnt c{};
        if (!LeerRegistro(m_in, c) || !indiceOTope(c.ID, MaxGrupos))
            return;
        ComentariosEnt[std::size_t(k)] = c;
    }
}

// Serves both to prepare a reading and to clear what a refused one left behind.
void vaciarNucleo()
{
    VaciarTablas();
    VaciarSolucion(true);
    HorarioAbierto = 0;
    SesionesCreadas = 0;
}

} // namespace

void DepurarCuad(Entidad &e, bool aula)
{
    // Only the slots of the current week are touched, so the week must be set before the call.
    std::replace_if(e.Cuad, e.Cuad + SlotsSemana(), [aula](char c) { return !codigoCuad(c, aula); }, '.');
}

// The undetermined rooms are the key assignment's to find, after the reading.
void ForzarOpcionesDeDatos()
{
    // Options are turned on here but never off: a document whose data use a feature opens with it
    // enabled, whatever its head says.
    const auto conPref = [](const auto &tabla, int n) {
        return std::any_of(tabla.begin(), tabla.begin() + n, [](const auto &r) { return r.Pref[0] != '\0'; });
    };
    for (int i = 0; i < NAsigs; ++i) {
        const Asig &a = Asigs[std::size_t(i)];
        // A second room name on the same line is what calls for alternative rooms.
        if (std::ranges::count_if(a.AULA, [](const auto &aula) { return !fieldBytes(aula).isEmpty(); }) >= 2)
            AulasAlter = 1;
        if (a.Prof == Indeterminado)
            ProfIndet = 1;
        if (a.NCONFLEX < Indeterminado)
            ConexFlex = 1;
    }
    if (UsoMediasHoras() != 0)
        MediasHoras = 1;
    if (conPref(Asigs, NAsigs) || conPref(Profes, NProfes) || conPref(Grupos, NGrupos) || conPref(Aulas, NAulas))
        MacrosPref = 1;
}

void DepartamentoPorDefecto()
{
    for (int i = 0; i < NProfes; ++i) {
        Entidad &p = Profes[std::size_t(i)];
        // Applies to teachers in use whose department is blank; unused records are left alone.
        if (p.ID != Ninguno && vacio(p.DEPART))
            setField(p.DEPART, "-");
    }
}

// Rebuilds the state that depends on where the pieces are, from the starts they carry. The links
// must already form closed rings and the keys must be assigned.
void ReponerPiezas()
{
    AnotarAnillos();
    // The counters are raised again for every placed piece below.
    for (AsigProf &a : AsigProfs)
        std::ranges::fill(a.GruposDados, 0);
    // A pass of its own, because the placing below needs the final value of MediasHoras: a single
    // piece of length 1 anywhere turns it on.
    for (int p = 0; p <= UltimaSesion; ++p)
        if (Sesiones[std::size_t(p)].Duracion == 1)
            MediasHoras = 1;

    const int semana = SlotsSemana();
    int mostrado = -1;
    for (int p = 0; p <= UltimaSesion; ++p) {
        Sesion &s = Sesiones[std::size_t(p)];
        if (s.Inicio < 0) {
            s.Flags = 0;
            s.Inicio = -1;
        } else if (s.Inicio >= semana) {
            s.Inicio = -1;
        }
        // Done for unplaced pieces as well, so it has to stay ahead of the test that skips them.
        EnlazarAsigProf(p);
        // Progress is reported once per even percentage. With 1000 pieces, 0 to 9 give 0 and
        // report once, 10 to 19 give 1 and are silent, and piece 20 reports 2. The product is
        // taken in 64 bits so it cannot overflow.
        const int porcentaje = int(std::int64_t(p) * 100 / (UltimaSesion + 1));
        if (porcentaje % 2 == 0 && porcentaje != mostrado) {
            mainWindowServices().setProgress(porcentaje, 100);
            mostrado = porcentaje;
        }
        if (s.Inicio < 0 || !esReal(s))
            continue;
        // The start of the whole ring, which ColocarPieza() expects. A piece at slot 12 with
        // offset 1, number 2 and a step of 2 gives 12 - 6 = 6. A negative result means the ring
        // would begin before the week, so the piece is left unplaced.
        const int inicioAnillo = s.Inicio - (s.Desplazamiento + s.Pieza) * PasoSlots();
        if (inicioAnillo < 0)
            s.Inicio = -1;
        else
            ColocarPieza(s, p, inicioAnillo, false);
    }
    mainWindowServices().setProgress(0, 0);
}

// Returns 0 for data without a valid signature. That is no old letter, so LeerDocumento takes the
// current path, where leerCabecera refuses it.
unsigned char LetraDeDocumento(QByteArrayView datos)
{
    TextoCabecera texto(datos);
    const QByteArray firma = LeerFirma(texto);
    return EsFirma(firma) ? static_cast<unsigned char>(firma[PosLetraVersion]) : 0;
}

namespace {

// Empties the core and reads a document into it with leer. A refused
// document leaves the core empty and the week and options as they were; a
// read one counts as open and unchanged.
template <class Leer>
LecturaDocumento leerEnNucleo(bool antiguo, Leer &&leer)
{
    // Must be the first statement, before the options are zeroed. Zeroing them makes any option
    // that a version does not store read as off instead of keeping the value of the previous
    // document.
    const Semana previa;
    for (std::int32_t *opcion : Semana::globalesOpciones())
        *opcion = 0;
    MediasHoras = 0;
    SesionesMitadHora = 0;
    UsarBandas = 0;
    vaciarNucleo();

    const LecturaDocumento resultado = leer();
    if (resultado != LecturaDocumento::Leido) {
        // The week goes back first, then the blocks are rebuilt from it, and last the tables are
        // emptied of whatever the failed reading had put there.
        previa.restaurar();
        ReconstruirBloques();
        vaciarNucleo();
        Modificado = 0;
        ArchivoModificado = 0;
        return resultado;
    }
    HorarioAbierto = 1;
    // An old document's solution lies in a file of its own.
    SesionesCreadas = antiguo ? 0 : 1;
    Modificado = 0;
    SesionesAlDia = 0;
    ArchivoModificado = 0;
    // Left pending even for a current document, although Lector::leer() has already run the
    // assignment once.
    ClavesPendientes = 1;
    return resultado;
}

// Bytes looked at for a document's head, which takes a few hundred.
constexpr qint64 TamCabezaMirada = 4096;

} // namespace

unsigned char LetraDeDocumento(QIODevice &archivo)
{
    // peek leaves the device where it was, so the document can still be read from its start
    // afterwards.
    return LetraDeDocumento(archivo.peek(TamCabezaMirada));
}

LecturaDocumento LeerDocumento(QByteArrayView datos, QByteArrayView comentariosAntiguos)
{
    const bool antiguo = EsLetraAntigua(LetraDeDocumento(datos));
    return leerEnNucleo(antiguo, [&] {
        if (antiguo)
            return LeerDatosAntiguos(datos);
        // The head is parsed inside the call, so a broken one also passes through the refusal path
        // and leaves the core empty.
        const std::optional<Cabecera> cabecera = leerCabecera(datos);
        if (!cabecera)
            return LecturaDocumento::Incompatible;
        return Lector(*cabecera, BinaryReader(datos.sliced(cabecera->largo)), comentariosAntiguos).leer();
    });
}

LecturaDocumento LeerDocumento(QIODevice &archivo, QByteArrayView comentariosAntiguos)
{
    // Nothing has been consumed by this look, so readAll() below still returns the document from
    // its first byte.
    const std::optional<Cabecera> cabecera = leerCabecera(archivo.peek(TamCabezaMirada));
    // An old document is read from its bytes, and so is anything whose head
    // does not end within the bytes looked at: no document this program
    // writes.
    if (!cabecera || EsLetraAntigua(cabecera->letra))
        return LeerDocumento(archivo.readAll(), comentariosAntiguos);
    return leerEnNucleo(false, [&] {
        // Moves past the head that was only peeked at. A device that cannot skip that far would
        // hand the records over out of step, so the document is refused.
        if (archivo.skip(cabecera->largo) != cabecera->largo)
            return LecturaDocumento::Incompatible;
        // Through a buffer of large reads: a record read straight from the
        // device would cost a call, and a table the system has not touched
        // yet costs more to fill from it than a buffer it fills again and
        // again.
        return Lector(*cabecera, BinaryReader(archivo, LargeStreamBuffer), comentariosAntiguos).leer();
    });
}
