/*
 * Decodes table records of older documents into the current structures, choosing the layout by
 * version letter. Each public reader hands leerTabla its table, the first letter that has the
 * present layout and a function for the earlier ones. Those functions either copy fields by fixed
 * byte offset through RegistroAntiguo or, where the old record is a cut-down present one, pad it
 * through leerPrefijo. The size functions and the readers share the same letter boundaries, so
 * both must change together. Free texts of the oldest layout need the teacher, group and room
 * tables loaded first.
 */
#include "document/RegistrosAntiguos.h"

#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// A record of an old layout held as its bytes; its fields are taken by
// offset.
class RegistroAntiguo
{
public:
    explicit RegistroAntiguo(int tam) : m_tam(std::size_t(tam)) { Q_ASSERT(m_tam <= m_bytes.size()); }

    bool leer(BinaryReader &in) { return in.readBytes(m_bytes.data(), m_tam); }

    // The width of T alone decides how many bytes are taken, so the destination field must be as
    // wide as the stored one. Decoding is little-endian whatever the host, and pos needs no
    // alignment.
    template <RecordScalar T>
    void campo(int pos, T &valor) const
    {
        Q_ASSERT(pos >= 0 && std::size_t(pos) + sizeof(T) <= m_tam);
        valor = littleendian::decode<T>(m_bytes.data() + pos);
    }

    // ancho bytes at pos into the start of destino; the rest of destino
    // stays as it was.
    template <std::size_t N>
    void texto(int pos, std::size_t ancho, char (&destino)[N]) const
    {
        // No terminator is added: a text shorter than destino ends only because the readers zero
        // the record first, and one with ancho equal to N relies on the file's own bytes.
        Q_ASSERT(ancho <= N && pos >= 0 && std::size_t(pos) + ancho <= m_tam);
        std::memcpy(destino, m_bytes.data() + pos, ancho);
    }

    QByteArray abreviatura(int pos, std::size_t ancho) const
    {
        Q_ASSERT(pos >= 0 && std::size_t(pos) + ancho <= m_tam);
        return fieldBytes(reinterpret_cast<const char *>(m_bytes.data() + pos), ancho);
    }

private:
    // Layouts of 520 and 524 bytes would not fit here; they go through leerPrefijo.
    std::array<unsigned char, 512> m_bytes{};
    std::size_t m_tam;
};

// A layout that is the current one cut short: its first `tomados` bytes are
// taken at the current offsets and the rest of the record is zero.
template <Registro R>
bool leerPrefijo(BinaryReader &in, R &r, int tamArchivo, int tomados)
{
    // Padding to the full present size lets LeerRegistro decode the old record exactly like a
    // present one.
    QByteArray bytes(qsizetype(sizeof(R)), '\0');
    // The whole old record is consumed even when fewer bytes are kept, so the stream stands at the
    // next record. tomados may exceed neither tamArchivo nor sizeof(R).
    QByteArray archivo(tamArchivo, '\0');
    if (!in.readBytes(archivo.data(), std::size_t(tamArchivo)))
        return false;
    std::copy_n(archivo.constData(), tomados, bytes.data());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BinaryReader lector(buffer);
    return LeerRegistro(lector, r);
}

template <std::size_t N>
void vaciarCuad(char (&cuad)[N])
{
    std::ranges::fill(cuad, '.');
}

// Where the fields of the three oldest class-line layouts lie; from
// EDIFICIO on they follow each other the same way.
struct FormatoAsig
{
    // The fields from edificio on take 116 bytes in all three layouts, so tam is edificio + 116:
    // 40 gives 156, 52 gives 168 and 72 gives 188.
    int tam;
    int aulas;
    int activ; // -1: no activity text
    int edificio;
};

bool leerAsigAntigua(BinaryReader &in, const FormatoAsig &f, Asig &a)
{
    RegistroAntiguo r(f.tam);
    if (!r.leer(in))
        return false;
    // Clears what an earlier use of the record left, including rooms beyond f.aulas and ACTIV when
    // the layout has none.
    a = Asig{};
    r.campo(0, a.ID);
    r.texto(4, 5, a.ASIG);
    r.texto(9, 5, a.GRUP);
    r.texto(14, 5, a.PROF);
    for (int k = 0; k < f.aulas; ++k)
        r.texto(19 + 5 * k, 5, a.AULA[k]);
    if (f.activ >= 0)
        r.texto(f.activ, 5, a.ACTIV);
    const int e = f.edificio;
    r.campo(e, a.EDIFICIO);
    r.texto(e + 1, 4, a.NHORAS);
    r.texto(e + 5, 29, a.SESI);
    r.campo(e + 34, a.NALUM);
    r.campo(e + 36, a.TIPO);
    r.campo(e + 38, a.NCON);
    r.campo(e + 40, a.NCONFLEX);
    // One byte of the reserved short, its low one.
    std::uint8_t reservado = 0;
    r.campo(e + 42, reservado);
    a.Reservado = std::int16_t(reservado);
    r.campo(e + 44, a.NIVELCON);
    r.texto(e + 46, 29, a.SESICON);
    r.texto(e + 75, 41, a.Pref);
    return true;
}

} // namespace

// The size changes at 'K', 'O' and 'P'; LeerNomAsgs must switch to the present layout at that same
// 'P'.
int TamNomAsgArchivo(unsigned char letra)
{
    return letra <= 'J' ? 72 : letra <= 'N' ? 76 : letra == 'O' ? 124 : int(sizeof(NomAsg));
}

// The step from 432 to 440 bytes is BANDAH and Reservado, four bytes each, added after the old
// end.
int TamEntidadArchivo(unsigned char letra)
{
    return letra <= 'J' ? 432 : letra <= 'N' ? 440 : letra <= 'R' ? 524 : int(sizeof(Entidad));
}

// The step from 168 to 188 bytes is four more rooms of five bytes each.
int TamAsigArchivo(unsigned char letra)
{
    if (letra <= 'J')
        return 156;
    if (letra <= 'L')
        return 168;
    if (letra <= 'N')
        return 188;
    if (letra <= 'R')
        return 520;
    return letra == 'S' ? 524 : int(sizeof(Asig));
}

int TamAsigProfArchivo(unsigned char letra)
{
    return letra <= 'N' ? 136 : int(sizeof(AsigProf));
}

int TamAsigDepartArchivo(unsigned char letra)
{
    return letra < 'L' ? 0 : letra <= 'N' ? 500 : int(sizeof(AsigDepart));
}

int TamSesionArchivo(unsigned char letra)
{
    return letra <= 'Q' ? 100 : int(sizeof(Sesion));
}

bool TieneRejillasConex(unsigned char letra)
{
    return letra > 'J';
}

bool TieneConciertos(unsigned char letra)
{
    return letra >= 'T';
}

bool CabeceraActual(unsigned char letra)
{
    return letra >= 'T';
}

namespace {

bool leerNomAsgAntiguo(BinaryReader &in, unsigned char letra, NomAsg &n)
{
    RegistroAntiguo r(TamNomAsgArchivo(letra));
    if (!r.leer(in))
        return false;
    n = NomAsg{};
    r.campo(0, n.ID);
    // Wider texts push the later fields back in 'O': NOMBRE takes 81 bytes instead of 41, and POND
    // moves from 59 to 107.
    if (letra == 'O') {
        r.texto(4, 81, n.NOMBRE);
        r.texto(85, 11, n.ABREV);
        r.texto(96, 11, n.ABREV8);
        r.campo(107, n.POND);
        r.campo(108, n.COLORFONDO);
        r.campo(112, n.ESTILOFOND);
        r.campo(116, n.COLORFUENT);
        r.campo(120, n.ACTIV);
        return true;
    }
    r.texto(4, 41, n.NOMBRE);
    r.texto(45, 5, n.ABREV);
    r.texto(50, 9, n.ABREV8);
    r.campo(59, n.POND);
    r.campo(60, n.COLORFONDO);
    r.campo(64, n.ESTILOFOND);
    r.campo(68, n.COLORFUENT);
    // Records up to 'J' end at byte 72, so ACTIV would lie past their end.
    if (letra > 'J')
        r.campo(72, n.ACTIV);
    return true;
}

bool leerEntidadAntigua(BinaryReader &in, unsigned char letra, Entidad &e)
{
    // Only 'O' to 'R' get here, as leerTabla reads 'S' and later itself; their 524 bytes are all
    // kept.
    if (letra >= 'O')
        return leerPrefijo(in, e, 524, 524);
    RegistroAntiguo r(TamEntidadArchivo(letra));
    if (!r.leer(in))
        return false;
    e = Entidad{};
    r.campo(0, e.ID);
    r.campo(4, e.N);
    r.texto(8, 40, e.NOMBRE);
    r.texto(49, 4, e.ABREV);
    r.campo(56, e.MAXALUM);
    r.campo(60, e.MINHDIA);
    r.texto(64, 41, e.DESCRIP);
    r.texto(105, 41, e.Pref);
    r.texto(146, 280, e.Cuad);
    // Up to 'J' the record is 432 bytes long and these two fields do not exist; they stay zero.
    if (letra > 'J') {
        r.campo(432, e.BANDAH);
        r.campo(436, e.Reservado);
    }
    return true;
}

bool leerAsigPrevia(BinaryReader &in, unsigned char letra, Asig &a)
{
    bool leida = false;
    if (letra >= 'O') {
        // ID, the nine texts and the fields from the indices to Pref.
        leida = leerPrefijo(in, a, TamAsigArchivo(letra), int(offsetof(Asig, Cuad)));
    } else {
        static constexpr FormatoAsig hastaJ{156, 1, -1, 40};
        static constexpr FormatoAsig hastaL{168, 1, 24, 52};
        static constexpr FormatoAsig hastaN{188, 5, 44, 72};
        leida = leerAsigAntigua(in, letra <= 'J' ? hastaJ : letra <= 'L' ? hastaL : hastaN, a);
    }
    // Set after the read, because leerAsigAntigua resets the whole record and would wipe values
    // put in earlier.
    a.NomAsgActiv = Ninguno;
    vaciarCuad(a.Cuad);
    return leida;
}

bool leerAsigProfAntigua(BinaryReader &in, unsigned char letra, AsigProf &a)
{
    RegistroAntiguo r(TamAsigProfArchivo(letra));
    if (!r.leer(in))
        return false;
    a = AsigProf{};
    r.campo(0, a.ID);
    r.campo(4, a.NomAsg);
    r.texto(8, 5, a.ASIG);
    r.texto(13, 6, a.NIVEL);
    r.texto(19, 4, a.CURSO);
    // The ten teachers lie in four parallel arrays, not in ten groups. For k = 9 the index is at
    // 60, the abbreviation at 109 and the two counts at 123 and 133, all inside the 136 bytes.
    for (int k = 0; k < 10; ++k) {
        r.campo(24 + 4 * k, a.Prof[k]);
        r.texto(64 + 5 * k, 5, a.PR[k]);
        r.campo(114 + k, a.NGR[k]);
        r.campo(124 + k, a.GruposDados[k]);
    }
    return true;
}

bool leerAsigDepartAntigua(BinaryReader &in, unsigned char letra, AsigDepart &a)
{
    RegistroAntiguo r(TamAsigDepartArchivo(letra));
    if (!r.leer(in))
        return false;
    a = AsigDepart{};
    r.campo(0, a.ID);
    r.campo(4, a.MARCA);
    // The department lies where the current layout keeps it; without it
    // every record of these letters would count as unused.
    r.texto(5, 43, a.DEPART);
    r.campo(48, a.NomAsg);
    r.texto(52, 5, a.ASIG);
    r.texto(57, 6, a.NIVEL);
    r.texto(63, 4, a.CURSO);
    r.texto(67, 4, a.NHORAS);
    r.texto(71, 29, a.SESI);
    r.campo(100, a.TIPO);
    r.campo(104, a.NGRUPOS);
    r.campo(108, a.THORAS);
    r.texto(112, 41, a.GRUPOS);
    r.campo(153, a.PROFINDET);
    for (int k = 0; k < 10; ++k) {
        r.campo(156 + 4 * k, a.Prof[k]);
        r.texto(196 + 5 * k, 5, a.PR[k]);
        r.campo(248 + 4 * k, a.NGR[k]);
        // Each group text has a place of 21 bytes, of which the first 11 are taken. The last place
        // starts at 288 + 189 = 477 and ends at 498, within the 500 bytes.
        r.texto(288 + 21 * k, 11, a.GR[k]);
    }
    return true;
}


// Everything but the time frame, which these documents did not have.
bool leerSesionSinBanda(BinaryReader &in, unsigned char, Sesion &s)
{
    return leerPrefijo(in, s, 100, 100);
}

// The layout of 'H', the one before the current.
bool leerTextoLibreAntiguo(BinaryReader &in, unsigned char, TextoLibre &t)
{
    RegistroAntiguo r(sizeof(TextoLibre));
    if (!r.leer(in))
        return false;
    t = TextoLibre{};
    r.campo(0, t.Slot);
    // The abbreviations become indices here, so Profes, Grupos and Aulas must already hold this
    // document's records; otherwise the search runs over the wrong tables.
    t.Prof = BuscarEntidad(Profes, r.abreviatura(2, 5), -1);
    t.Grupo = BuscarEntidad(Grupos, r.abreviatura(7, 5), -1);
    t.Aula = BuscarEntidad(Aulas, r.abreviatura(12, 5), -1);
    for (int k = 0; k < 5; ++k)
        r.texto(17 + 26 * k, 26, t.Lineas[k]);
    return true;
}

// The table in one piece when the letter keeps the current layout, else
// record by record through the reader of the old one.
template <Registro R>
bool leerTabla(BinaryReader &in, unsigned char letra, std::span<R> tabla, unsigned char primeraActual,
               bool (*antigua)(BinaryReader &, unsigned char, R &))
{
    if (letra >= primeraActual)
        return LeerRegistros(in, tabla);
    // Stops at the first short read, leaving the earlier records filled and the later ones
    // untouched. An empty table succeeds without reading anything.
    return std::ranges::all_of(tabla, [&](R &r) { return antigua(in, letra, r); });
}

} // namespace

bool LeerNomAsgs(BinaryReader &in, unsigned char letra, std::span<NomAsg> tabla)
{
    return leerTabla(in, letra, tabla, 'P', leerNomAsgAntiguo);
}

bool LeerEntidades(BinaryReader &in, unsigned char letra, std::span<Entidad> tabla)
{
    return leerTabla(in, letra, tabla, 'S', leerEntidadAntigua);
}

bool LeerAsigs(BinaryReader &in, unsigned char letra, std::span<Asig> tabla)
{
    return leerTabla(in, letra, tabla, 'T', leerAsigPrevia);
}

bool LeerAsigProfs(BinaryReader &in, unsigned char letra, std::span<AsigProf> tabla)
{
    return leerTabla(in, letra, tabla, 'O', leerAsigProfAntigua);
}

// Letters before 'L' have a record size of 0, so tabla must be empty for them: the field offsets
// would lie outside the record.
bool LeerAsigDeparts(BinaryReader &in, unsigned char letra, std::span<AsigDepart> tabla)
{
    return leerTabla(in, letra, tabla, 'O', leerAsigDepartAntigua);
}

bool LeerSesiones(BinaryReader &in, unsigned char letra, std::span<Sesion> tabla)
{
    return leerTabla(in, letra, tabla, 'R', leerSesionSinBanda);
}

bool LeerTextosLibres(BinaryReader &in, unsigned char letra, std::span<TextoLibre> tabla)
{
    return leerTabla(in, letra, tabla, 'I', leerTextoLibreAntiguo);
}
