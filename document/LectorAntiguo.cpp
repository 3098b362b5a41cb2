/*
 * Turns documents in the older layouts into the core's current records. Three entry points read
 * the data, the solution and the free texts, each through a cursor over bytes it doesn't own, with
 * the signature's letter choosing record sizes and offsets. The data must be read first, because
 * pieces and free texts name their subjects, groups, teachers and rooms by abbreviation and are
 * resolved against the tables it fills. Fields a layout lacks keep the defaults of an empty
 * record. For letters below 'B', texts are also converted from code page 850 to 1252.
 */
#include "document/LectorAntiguo.h"

#include "document/EscritorDocumento.h"

#include "core/Anillos.h"
#include "core/AsignaClav.h"
#include "core/Estructura.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/BinaryStream.h"
#include "platform/Cp1252.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Reads an old file from its start: the blank-delimited head, its one
// closing blank, then records of fixed size. Every read past the end fails.
class Cursor
{
public:
    // m_registros stays empty until finCabecera has run, so a record asked for before that is
    // refused.
    explicit Cursor(QByteArrayView datos) : m_cabecera(datos) {}

    QByteArray firma() { return LeerFirma(m_cabecera); }
    bool entero(std::int32_t &valor) { return LeerEntero(m_cabecera, valor); }
    // Skips the blank after the head; the records start behind it.
    bool finCabecera()
    {
        char blanco = 0;
        if (!m_cabecera.getChar(blanco))
            return false;
        m_registros = m_cabecera.resto();
        return true;
    }

    // The next n bytes; false when fewer are left.
    bool tomar(qsizetype n, QByteArrayView &bytes)
    {
        // On a refusal nothing is consumed and bytes is left as it was, so the caller can simply
        // stop.
        if (n < 0 || m_registros.size() < n)
            return false;
        bytes = m_registros.first(n);
        m_registros = m_registros.sliced(n);
        return true;
    }

    qsizetype quedan() const { return m_registros.size(); }

private:
    // Both members only look into the caller's bytes, which must outlive the cursor and every view
    // that tomar hands out.
    TextoCabecera m_cabecera;
    QByteArrayView m_registros;
};

// One record of an old layout; its fields are taken by offset.
class RegistroViejo
{
public:
    explicit RegistroViejo(QByteArrayView bytes) : m_bytes(bytes) {}

    template <RecordScalar T>
    T numero(int pos) const
    {
        // The assertion is gone in a release build, so the offsets used must fit the size that was
        // passed to tomar for that layout.
        Q_ASSERT(pos >= 0 && pos + qsizetype(sizeof(T)) <= m_bytes.size());
        // Old records are packed and a number may start at an odd offset, such as the pupils at 31
        // in a piece of letter '9', so it is decoded from its bytes.
        return littleendian::decode<T>(reinterpret_cast<const unsigned char *>(m_bytes.data() + pos));
    }
    std::uint8_t byte(int pos) const { return numero<std::uint8_t>(pos); }

    // ancho bytes at pos up to their first zero.
    QByteArray texto(int pos, int ancho) const
    {
        Q_ASSERT(pos >= 0 && pos + ancho <= m_bytes.size());
        return fieldBytes(m_bytes.data() + pos, std::size_t(ancho));
    }

    // Into a field of the current record, cut to it and terminated.
    template <std::size_t N>
    void texto(int pos, int ancho, char (&campo)[N]) const
    {
        setField(campo, texto(pos, ancho));
    }

private:
    QByteArrayView m_bytes;
};

// Numbers count from 1, so 0 and negatives mean none, as does anything above hasta. With hasta 20,
// 20 is kept while 0 and 21 give Ninguno.
std::int16_t numeroEntre(std::int32_t v, int hasta)
{
    return v >= 1 && v <= hasta ? std::int16_t(v) : std::int16_t(Ninguno);
}

// Compared as unsigned, so a byte above 127 sorts after the letters and not before them. Digits
// sort before capitals in ASCII, which is why antes(letra, 'A') covers the layouts '2' to '9'.
bool antes(unsigned char letra, char otra)
{
    return letra < static_cast<unsigned char>(otra);
}

// Indexes the signature without a check of its own; callers test EsFirma first.
unsigned char letraDe(const QByteArray &firma)
{
    return static_cast<unsigned char>(firma[PosLetraVersion]);
}

// ---------------------------------------------------------------------------
// The data part.

enum class Tipo
{
    Grupo,
    Profesor,
    Aula,
};

// Reads the data file in a single forward pass. The header has to come first, because its counts
// and the letter kept in m_letra drive every later step; the records then follow in file order
// with no marks between them, so one wrong size would shift all that comes after.
class LectorDatos
{
public:
    explicit LectorDatos(QByteArrayView datos) : m_in(datos) {}

    LecturaDocumento leer()
    {
        if (!cabecera())
            return m_resultado;
        // This is the order of the file, and the lookups depend on it too: class lines and
        // distribution rows search the names, groups, teachers and rooms read before them.
        if (!leerNomAsgs() || !leerEntidades(Grupos, NGrupos, Tipo::Grupo)
            || !leerEntidades(Profes, NProfes, Tipo::Profesor) || !leerEntidades(Aulas, NAulas, Tipo::Aula)
            || !leerAsigs() || !leerAsigProfs() || !leerComentario() || !leerConexiones())
            return LecturaDocumento::Incompatible;
        DepartamentoPorDefecto();
        ForzarOpcionesDeDatos();
        // Converted only after all lookups are done. Until then both sides of each comparison are
        // in the old code page; converting the tables earlier would stop accented abbreviations in
        // the class lines from matching.
        if (antes(m_letra, 'B'))
            PasarOemAAnsi();
        // Layouts below 'C' store no order number, so the records are numbered 10, 20, 30 and so
        // on in file order.
        if (antes(m_letra, 'C')) {
            const std::pair<std::vector<Entidad> *, int> tablas[] = {
                {&Grupos, NGrupos}, {&Profes, NProfes}, {&Aulas, NAulas}};
            for (const auto &[tabla, n] : tablas)
                for (int i = 0; i < n; ++i)
                    (*tabla)[std::size_t(i)].N = 10 * (i + 1);
        }
        return LecturaDocumento::Leido;
    }

private:
    // Returns false so that a check can set the reason and leave in one statement. The reason is
    // read only when the header fails; later failures are reported as Incompatible by leer itself.
    bool falla(LecturaDocumento motivo)
    {
        m_resultado = motivo;
        return false;
    }

    bool cabecera();
    bool leerNomAsgs();
    bool leerEntidades(std::vector<Entidad> &tabla, int n, Tipo tipo);
    bool leerCuad(Entidad &e);
    void nombreDeGrupo(Entidad &g, QByteArrayView area);
    bool leerAsigs();
    bool leerAsigProfs();
    bool leerComentario();
    bool leerConexiones();

    Cursor m_in;
    unsigned char m_letra = 0;
    bool m_ceroTrasPunto = false;
    LecturaDocumento m_resultado = LecturaDocumento::Incompatible;
};

bool LectorDatos::cabecera()
{
    const QByteArray firma = m_in.firma();
    if (!EsFirma(firma))
        return falla(LecturaDocumento::Incompatible);
    m_letra = letraDe(firma);
    // The digit after the point separates two subject layouts that share a letter; leerNomAsgs
    // uses it to choose between the short and the long name.
    const qsizetype punto = firma.indexOf('.');
    m_ceroTrasPunto = punto >= 0 && punto + 1 < firma.size() && firma[punto + 1] == '0';

    std::array<std::int32_t, 15> item{};
    for (std::int32_t &v : item)
        if (!m_in.entero(v))
            return falla(LecturaDocumento::Incompatible);
    if (!m_in.finCabecera())
        return falla(LecturaDocumento::Incompatible);

    const auto en = [](std::int32_t v, int desde, int hasta) { return v >= desde && v <= hasta; };
    // Items 3 and 4 each pack two cuts as first + 21 x second.
    const auto empaquetado = [&en](std::int32_t v) { return en(v, 0, MaxHoras + 21 * MaxHoras); };
    // Every test of the header comes before the first assignment to the core, so a refused header
    // leaves the data in hand untouched.
    if (!en(item[0], 1, MaxDias) || !en(item[1], 1, MaxHoras) || !empaquetado(item[2]) || !empaquetado(item[3])
        || !en(item[11], 0, MaxHoras) || !en(item[12], 0, MaxHoras) || !en(item[13], 0, 1))
        return falla(LecturaDocumento::Incompatible);
    const std::array<std::pair<std::int32_t, int>, 6> cuentas = {{
        {item[6], MaxNomAsgs},
        {item[7], MaxGrupos},
        {item[8], MaxProfes},
        {item[9], MaxAulas},
        {item[10], MaxAsigs},
        {item[14], MaxAsigProfs},
    }};
    // Negative counts are looked for in all the tables before any limit is, so a file with both a
    // negative and an oversized count is reported as Incompatible and not as NoCabe.
    for (const auto &[n, limite] : cuentas)
        if (n < 0)
            return falla(LecturaDocumento::Incompatible);
    for (const auto &[n, limite] : cuentas)
        if (n > limite)
            return falla(LecturaDocumento::NoCabe);

    NumDias = item[0];
    NumHoras = item[1];
    // Unpacks two cuts from one number: 45 is 3 + 21 x 2, giving 3 for Cortes[0] and 2 for
    // Cortes[4].
    Cortes[0] = item[2] % 21;
    Cortes[4] = item[2] / 21;
    Cortes[1] = item[3] % 21;
    Cortes[5] = item[3] / 21;
    Cortes[2] = item[11];
    Cortes[3] = item[12];
    // The daily limits are brought into range and not refused: a stored -1 becomes 0.
    MaxHorasDia = std::clamp(item[4], 0, MaxHoras);
    MinHorasDia = std::clamp(item[5], 0, MaxHoras);
    NNomAsgs = item[6];
    NGrupos = item[7];
    NProfes = item[8];
    NAulas = item[9];
    NAsigs = item[10];
    MediasHoras = item[13];
    // Only letters from 'A' on keep the teacher distribution.
    NAsigProfs = antes(m_letra, 'A') ? 0 : item[14];
    ReconstruirBloques();
    return true;
}

bool LectorDatos::leerNomAsgs()
{
    // The sizes add up from the fields: 26 is a name of 21 and an abbreviation of 5, and 27 adds
    // the weight byte. With a name of 41 that makes 47; the 9 bytes of ABREV8 bring it to 56, and
    // three 4-byte colour values to 68.
    const bool corto = antes(m_letra, '5') || (antes(m_letra, 'C') && m_ceroTrasPunto);
    const int tam = antes(m_letra, '5') ? 26 : corto ? 27 : antes(m_letra, 'C') ? 47 : m_letra == 'C' ? 56 : 68;
    const int nombre = corto ? 21 : 41;
    for (int i = 0; i < NNomAsgs; ++i) {
        QByteArrayView bytes;
        if (!m_in.tomar(tam, bytes))
            return false;
        const RegistroViejo r(bytes);
        NomAsg &n = NomAsgs[std::size_t(i)];
        n = NomAsg{};
        n.ID = i;
        r.texto(0, nombre, n.NOMBRE);
        r.texto(nombre, 5, n.ABREV);
        // The weight follows the abbreviation, at 26 or 46, except in the two largest layouts,
        // where ABREV8 comes between them and moves it to 55. Layouts below '5' have no weight and
        // get 1.
        n.POND = antes(m_letra, '5') ? 1 : r.byte(tam == 56 || tam == 68 ? 55 : nombre + 5);
        if (tam >= 56)
            r.texto(46, 9, n.ABREV8);
        if (tam == 68) {
            n.COLORFONDO = r.numero<std::int32_t>(56);
            n.ESTILOFOND = r.numero<std::int32_t>(60);
            n.COLORFUENT = r.numero<std::int32_t>(64);
        } else {
            n.COLORFONDO = ColorDefecto(i);
            n.ESTILOFOND = 4;
            n.COLORFUENT = 0;
        }
    }
    return true;
}

// The old name area of a group held its codes the way the current record
// does; each is kept within its own field.
void terminarCodigos(CamposGrupo &g)
{
    // The bytes were copied raw and may fill a field to its end; without a closing zero a reader
    // would run on into the next field.
    g.TURNO[sizeof g.TURNO - 1] = '\0';
    g.NIVEL[sizeof g.NIVEL - 1] = '\0';
    g.CURSO[sizeof g.CURSO - 1] = '\0';
    g.GRUPO[sizeof g.GRUPO - 1] = '\0';
    g.TUTOR[sizeof g.TUTOR - 1] = '\0';
}

// area is the group's old name area as it lies in the file.
void LectorDatos::nombreDeGrupo(Entidad &g, QByteArrayView area)
{
    CamposGrupo &c = g.DatosGrupo;
    // A short old name leaves the level empty: "2B" gives course "2" and group "B", since nothing
    // lies from the 7th character on.
    if (m_letra == '9') {
        // The level from the 7th character of the old name on, the course
        // all but its last character, the group its last one.
        const QByteArray t = fieldBytes(area.data(), std::size_t(area.size()));
        setField(c.NIVEL, t.mid(6));
        setField(c.CURSO, t.left(std::max<qsizetype>(t.size() - 1, 0)));
        setField(c.GRUPO, t.right(1));
    } else if (!antes(m_letra, '9')) {
        // Copied whole, not as text, because the codes are separated by zeros that a text copy
        // would stop at. It relies on DatosGrupo lying over the bytes of NOMBRE.
        std::memcpy(g.NOMBRE, area.data(), std::size_t(area.size()));
        terminarCodigos(c);
    }
    // The abbreviation is only a fallback for a group with no level, course or group code. Below
    // '9' neither branch above ran, so the fresh record always gets here.
    if (c.NIVEL[0] != '\0' || c.CURSO[0] != '\0' || c.GRUPO[0] != '\0')
        return;
    const QByteArray a = fieldBytes(g.ABREV);
    const qsizetype n = a.size();
    if (n == 0)
        return;
    // Split by length: "BA1C" gives "BA", "1" and "C"; "E1A" gives "E", "1" and "A". In "1A" the
    // first character serves as both level and course, and a single character serves for all
    // three.
    setField(c.NIVEL, a.left(n == 4 ? 2 : 1));
    const qsizetype curso = n <= 2 ? 0 : n == 3 ? 1 : 2;
    setField(c.CURSO, a.mid(curso, 1));
    setField(c.GRUPO, a.right(1));
}

bool LectorDatos::leerCuad(Entidad &e)
{
    // The file holds only the days and hours in use, so the rest of the pattern keeps the '.' set
    // here.
    std::memset(e.Cuad, '.', sizeof e.Cuad);
    const bool porMedias = !antes(m_letra, '9');
    const int n = NumDias * NumHoras * (porMedias ? 2 : 1);
    QByteArrayView cuad;
    if (!m_in.tomar(n, cuad))
        return false;
    if (porMedias) {
        std::memcpy(e.Cuad, cuad.data(), std::size_t(n));
    } else {
        // One code per hour, for both of its half-hours.
        for (int d = 0; d < NumDias; ++d) {
            for (int h = 0; h < NumHoras; ++h) {
                // With 6 hours a day, byte 8 is hour 2 of day 1 and fills half-hours 4 and 5 of
                // that day.
                const char c = cuad[d * NumHoras + h];
                e.Cuad[IndiceSlot(d, 2 * h)] = c;
                e.Cuad[IndiceSlot(d, 2 * h) + 1] = c;
            }
        }
    }
    return true;
}

bool LectorDatos::leerEntidades(std::vector<Entidad> &tabla, int n, Tipo tipo)
{
    // From 'C' on a two-byte order number leads the record and moves the fields behind it by two:
    // the abbreviation from 41 to 43, the hours from 46 to 48. The width taken for a name is one
    // less than its field, 20 of 21 or 40 of 41, which leaves out the closing zero.
    const int tam = antes(m_letra, 'A') ? 37 : m_letra == 'A' ? 98 : m_letra == 'B' ? 100 : 144;
    const bool conN = !antes(m_letra, 'C');
    const int nombre = conN ? 2 : 0;
    const int ancho = antes(m_letra, 'A') ? 20 : 40;
    const int abrev = antes(m_letra, 'A') ? 21 : conN ? 43 : 41;
    const int horas = antes(m_letra, 'A') ? 26 : conN ? 48 : 46;
    for (int i = 0; i < n; ++i) {
        QByteArrayView bytes;
        if (!m_in.tomar(tam, bytes))
            return false;
        const RegistroViejo r(bytes);
        Entidad &e = tabla[std::size_t(i)];
        e = Entidad{};
        e.ID = i;
        if (conN)
            e.N = r.numero<std::int16_t>(0);
        r.texto(abrev, 4, e.ABREV);
        // Most hours a day in the low byte, fewest in the high one.
        const std::uint16_t h = r.numero<std::uint16_t>(horas);
        // A stored 774 is 3 x 256 + 6: at most 6 hours a day and at least 3.
        e.MAXHDIA = h % 256;
        e.MINHDIA = h / 256;
        // In a group this area holds codes and not a plain name; nombreDeGrupo takes it apart
        // further down.
        if (tipo != Tipo::Grupo)
            r.texto(nombre, ancho, e.NOMBRE);
        // The same place at 50 means something different for each kind: a description for groups,
        // a department for teachers, a building for rooms.
        if (conN) {
            if (tipo == Tipo::Grupo)
                r.texto(50, 41, e.DESCRIP);
            else if (tipo == Tipo::Profesor)
                r.texto(50, 41, e.DEPART);
            else
                r.texto(50, 4, e.EDIFICIO);
            r.texto(92, tipo == Tipo::Grupo ? 41 : 4, e.Pref);
        } else if (!antes(m_letra, 'A')) {
            r.texto(49, 41, e.Pref);
        }
        // Teachers of letter '2' take the document-wide limits, which cabecera has already set, in
        // place of the two bytes just read.
        if (tipo == Tipo::Profesor && m_letra == '2') {
            e.MAXHDIA = MaxHorasDia;
            e.MINHDIA = MinHorasDia;
        }
        // Each pattern lies directly behind its record, so it must be consumed here before the
        // next record can be found.
        if (!leerCuad(e))
            return false;
        DepurarCuad(e, tipo == Tipo::Aula);
        // Below '9' the old name area of a group is not kept.
        if (tipo == Tipo::Grupo)
            nombreDeGrupo(e, bytes.sliced(nombre, ancho));
    }
    return true;
}

// Where the fields of a class line lie in each old layout; -1 where the
// layout has none. The four abbreviations always lead, 5 bytes each.
struct FormatoLinea
{
    // The cursor advances by this size, so it must count the bytes that no field below claims as
    // well.
    int tam;
    int nhoras; // -1: the weekly hours as one byte at 20
    int sesi;
    int anchoSesi;
    int nalum;
    int tipo;
    int ncon;
    int nconflex;
    int reservado; // one byte into the reserved short
    int nivelcon;
    int sesicon;
    int pref;
};

// Letters are tested in rising order, and those past 'D' share the last layout. The figures can be
// checked against each other: for '9', SESICON at 44 takes 15 bytes up to Pref at 59, whose 41
// bytes end at 100, the record size.
FormatoLinea formatoLinea(unsigned char letra)
{
    if (antes(letra, '9'))
        return {42, -1, 21, 8, 29, 31, 32, -1, -1, -1, 34, -1};
    if (letra == '9' || letra == 'A')
        return {100, 20, 24, 15, 39, 41, 42, -1, -1, -1, 44, 59};
    if (letra == 'B')
        return {102, 20, 24, 15, 40, 42, 44, -1, -1, -1, 46, 61};
    if (letra == 'C')
        return {102, 21, 25, 15, 40, 42, 44, -1, -1, -1, 46, 61};
    if (letra == 'D')
        return {106, 21, 25, 15, 40, 42, 44, -1, 46, 48, 50, 65};
    return {136, 21, 25, 29, 54, 56, 58, 60, 62, 64, 66, 95};
}

bool LectorDatos::leerAsigs()
{
    const FormatoLinea f = formatoLinea(m_letra);
    for (int i = 0; i < NAsigs; ++i) {
        QByteArrayView bytes;
        if (!m_in.tomar(f.tam, bytes))
            return false;
        const RegistroViejo r(bytes);
        Asig &a = Asigs[std::size_t(i)];
        // Starting from an empty line matters, since a field whose offset is -1 is skipped below
        // and keeps the value set here.
        a = AsigVacia();
        a.ID = i;
        r.texto(0, 5, a.ASIG);
        r.texto(5, 5, a.GRUP);
        r.texto(10, 5, a.PROF);
        r.texto(15, 5, a.AULA[0]);
        // The hours are a text in the current record, so a byte of 3 is stored as "3".
        if (f.nhoras < 0)
            setField(a.NHORAS, QByteArray::number(r.byte(20)));
        else
            r.texto(f.nhoras, 4, a.NHORAS);
        r.texto(f.sesi, f.anchoSesi, a.SESI);
        a.NALUM = r.numero<std::int16_t>(f.nalum);
        a.TIPO = char(r.byte(f.tipo));
        // A connection number outside 1 to MaxConexiones - 1 becomes Ninguno, so the value kept
        // can be used as an index into Conexiones.
        a.NCON = numeroEntre(r.numero<std::int16_t>(f.ncon), MaxConexiones - 1);
        if (f.nconflex >= 0)
            a.NCONFLEX = numeroEntre(r.numero<std::int16_t>(f.nconflex), MaxConexiones - 1);
        if (f.reservado >= 0)
            a.Reservado = r.byte(f.reservado);
        if (f.nivelcon >= 0)
            a.NIVELCON = numeroEntre(r.numero<std::int16_t>(f.nivelcon), 20);
        r.texto(f.sesicon, f.anchoSesi, a.SESICON);
        if (f.pref >= 0)
            r.texto(f.pref, 41, a.Pref);
        // Entries are four characters long with the day first, hence the step of 4. Adding 16
        // takes '1' to 'A' and '9' to 'I'; other characters stay as they are.
        if (m_letra == '9') {
            // Days were numbered then; they are lettered now.
            for (std::size_t k = 0; k < sizeof a.Pref && a.Pref[k] != '\0'; k += 4)
                if (a.Pref[k] >= '1' && a.Pref[k] <= '9')
                    a.Pref[k] = char(a.Pref[k] + 16);
        }
        // The indices are worked out anew from the texts, which are kept in the line whether or
        // not a match is found.
        a.NomAsg = BuscarNomAsg(fieldBytes(a.ASIG), -1);
        a.Grupo = BuscarEntidad(Grupos, fieldBytes(a.GRUP), -1);
        a.Prof = BuscarEntidad(Profes, fieldBytes(a.PROF), -1);
        a.Aula = BuscarEntidad(Aulas, fieldBytes(a.AULA[0]), -1);
    }
    return true;
}

bool LectorDatos::leerAsigProfs()
{
    for (int i = 0; i < NAsigProfs; ++i) {
        QByteArrayView bytes;
        if (!m_in.tomar(85, bytes))
            return false;
        const RegistroViejo r(bytes);
        AsigProf &a = AsigProfs[std::size_t(i)];
        a = AsigProfVacia();
        a.ID = i;
        // The old abbreviation is used only for the search. On a match the row takes the one from
        // the names table; otherwise ASIG stays as AsigProfVacia left it.
        a.NomAsg = BuscarNomAsg(r.texto(0, 5), -1);
        if (IndiceValido(a.NomAsg))
            std::memcpy(a.ASIG, NomAsgs[std::size_t(a.NomAsg)].ABREV, sizeof a.ASIG);
        r.texto(5, 6, a.NIVEL);
        r.texto(11, 4, a.CURSO);
        for (int k = 0; k < 10; ++k) {
            // Ten abbreviations of 5 bytes start at 15, followed by two runs of ten bytes at 65
            // and 75, which end the record at 85. For k = 2 the places are 25, 67 and 77. A
            // teacher who is not found leaves his place empty, and the others don't move up.
            const QByteArray abrev = r.texto(15 + 5 * k, 5);
            const int p = abrev.isEmpty() ? Ninguno : BuscarEntidad(Profes, abrev, -1);
            if (!IndiceValido(p))
                continue;
            a.Prof[k] = p;
            std::memcpy(a.PR[k], Profes[std::size_t(p)].ABREV, sizeof a.PR[k]);
            a.NGR[k] = r.byte(65 + k);
            a.GruposDados[k] = r.byte(75 + k);
        }
    }
    return true;
}

bool LectorDatos::leerComentario()
{
    // A layout without the comment is no failure: reading goes on and ComentarioSoluc[1] keeps
    // what it had.
    if (antes(m_letra, '4'))
        return true;
    QByteArrayView bytes;
    if (!m_in.tomar(TamComentarioSoluc, bytes))
        return false;
    setField(ComentarioSoluc[1], fieldBytes(bytes.data(), TamComentarioSoluc));
    return true;
}

bool LectorDatos::leerConexiones()
{
    if (antes(m_letra, 'D'))
        return true;
    // The file gives no count, so one record is read for each element of Conexiones, and the size
    // of that vector must match the file. The first four bytes of each record are stepped over.
    for (Conex &c : Conexiones) {
        QByteArrayView bytes;
        if (!m_in.tomar(16, bytes))
            return false;
        const RegistroViejo r(bytes);
        c = Conex{};
        c.COLORFONDO = r.numero<std::int32_t>(4);
        c.ESTILOFOND = r.numero<std::int32_t>(8);
        c.COLORFUENT = r.numero<std::int32_t>(12);
    }
    return true;
}

// ---------------------------------------------------------------------------
// The solution file.

// One piece as every old layout holds it at most, with the values of what a
// layout lacks.
struct PiezaAntigua
{
    // ASIG, GRUP, PROF, chosen teacher, room, chosen room, reassigned group,
    // teacher and room.
    std::array<QByteArray, 9> textos;
    // The index of the next piece in the same ring; anillosCerrados checks these links once all
    // pieces are read.
    std::int32_t siguiente = 0;
    std::uint8_t flags = 0;
    // A half-hour slot of the week, or -1 for a piece that is not placed.
    std::int32_t inicio = -1;
    std::int32_t longitud = 0; // half-hours
    std::int16_t nalum = 0;
    char tipo = 0;
    std::int32_t ncon = Ninguno;
    std::int16_t desplazamiento = 0;
    std::int16_t pieza = 0;
    std::int16_t unidades = 1;
    std::int16_t serie = Ninguno;
    std::int32_t nivelcon = Ninguno;
    std::int32_t nconflex = Ninguno;
    std::uint8_t desagregada = 0;
    std::uint8_t fila = 255;
    std::uint8_t columna = 255;
    std::uint8_t banda = 0;
    // Read in layouts 'D' and 'O'. In 'D' an 'F' here says that ncon is the number of a flexible
    // connection.
    char marca = 0;
};

// The bytes of one piece in the solution file of that letter.
int tamPieza(unsigned char letra)
{
    if (antes(letra, '9'))
        return 33;
    if (letra == '9')
        return 34;
    if (letra == 'A')
        return 39;
    if (letra == 'B' || letra == 'C')
        return 48;
    if (letra == 'D')
        return 68;
    // Layout 'O' is 'D' with nine texts of 11 bytes in place of 5: 68 + 9 x 6 = 122.
    return letra == 'O' ? 122 : 132;
}

// cuales gives the places in textos in the order the file holds them. With {0, 1, 2, 4, 5} the
// fourth text, at byte 15, is the room, and the chosen teacher left out stays empty and later
// resolves to Ninguno.
void leerTextos(const RegistroViejo &r, PiezaAntigua &p, std::initializer_list<int> cuales, int ancho)
{
    int pos = 0;
    for (int k : cuales) {
        p.textos[std::size_t(k)] = r.texto(pos, ancho);
        pos += ancho;
    }
}

// Takes one whole record and spreads it over the common piece, so that sesionDe needs few cases of
// its own. p must come in freshly made: what a layout lacks is not written here and keeps its
// default.
bool LeerPiezaAntigua(Cursor &in, unsigned char letra, PiezaAntigua &p)
{
    QByteArrayView bytes;
    if (!in.tomar(tamPieza(letra), bytes))
        return false;
    const RegistroViejo r(bytes);
    if (antes(letra, 'A')) {
        leerTextos(r, p, {0, 1, 2, 4, 5}, 5);
        p.siguiente = r.numero<std::int16_t>(25);
        p.flags = r.byte(27);
        if (letra == '9') {
            p.inicio = r.numero<std::int16_t>(28);
            p.longitud = r.byte(30);
            p.nalum = r.numero<std::int16_t>(31);
            p.tipo = char(r.byte(33));
        } else {
            // Whole hours then: 255 not placed.
            const std::uint8_t inicio = r.byte(28);
            // Hours become half-hours: hour 5 starts at 10, and a length of 2 becomes 4.
            p.inicio = inicio == 255 ? -1 : 2 * inicio;
            p.longitud = 2 * r.byte(29);
            p.nalum = r.numero<std::int16_t>(30);
            p.tipo = char(r.byte(32));
        }
    } else if (letra == 'A') {
        leerTextos(r, p, {0, 1, 2, 3, 4, 5}, 5);
        p.siguiente = r.numero<std::int16_t>(30);
        p.flags = r.byte(32);
        p.inicio = r.numero<std::int16_t>(33);
        p.longitud = r.byte(35);
        p.nalum = r.numero<std::int16_t>(36);
        p.tipo = char(r.byte(38));
    } else if (letra == 'B' || letra == 'C') {
        leerTextos(r, p, {0, 1, 2, 3, 4, 5}, 5);
        p.siguiente = r.numero<std::int16_t>(30);
        p.flags = r.byte(33);
        p.inicio = r.numero<std::int16_t>(34);
        p.longitud = r.byte(36);
        p.nalum = r.numero<std::int16_t>(37);
        p.tipo = char(r.byte(39));
        p.ncon = r.numero<std::int16_t>(40);
        p.pieza = r.numero<std::int16_t>(42);
        p.serie = r.numero<std::int16_t>(44);
    } else if (letra == 'D' || letra == 'O') {
        const int ancho = letra == 'D' ? 5 : 11;
        leerTextos(r, p, {0, 1, 2, 3, 4, 5, 6, 7, 8}, ancho);
        // This is 45 for 'D' and 99 for 'O', so one set of relative offsets serves both: the link
        // lies at 46 or at 100.
        const int b = 9 * ancho; // where the numbers start
        p.siguiente = r.numero<std::int16_t>(b + 1);
        p.flags = r.byte(b + 4);
        p.inicio = r.numero<std::int16_t>(b + 5);
        p.longitud = r.byte(b + 7);
        p.nalum = r.numero<std::int16_t>(b + 8);
        p.tipo = char(r.byte(b + 11));
        p.ncon = r.numero<std::int16_t>(b + 13);
        p.pieza = r.numero<std::int16_t>(b + 15);
        p.serie = r.numero<std::int16_t>(b + 17);
        p.marca = char(r.byte(b + 20));
        p.nivelcon = r.numero<std::int16_t>(b + 21);
    } else {
        leerTextos(r, p, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 11);
        p.siguiente = r.numero<std::int16_t>(100);
        p.flags = r.byte(102);
        p.inicio = r.numero<std::int16_t>(104);
        p.longitud = r.byte(106);
        p.nalum = r.numero<std::int16_t>(108);
        p.tipo = char(r.byte(110));
        p.ncon = r.numero<std::int16_t>(112);
        p.desplazamiento = r.numero<std::int16_t>(114);
        p.pieza = r.numero<std::int16_t>(116);
        p.unidades = r.numero<std::int16_t>(118);
        p.serie = r.numero<std::int16_t>(120);
        p.nivelcon = r.numero<std::int16_t>(124);
        p.nconflex = r.numero<std::int16_t>(126);
        p.desagregada = r.byte(128);
        p.fila = r.byte(129);
        p.columna = r.byte(130);
        p.banda = r.byte(131);
    }
    return true;
}

// Trailing blanks are cut before the search, and a text left empty gives Ninguno without
// searching, so that it can't match a record with an empty abbreviation.
int buscar(const std::vector<Entidad> &tabla, QByteArray abrev)
{
    while (abrev.endsWith(' '))
        abrev.chop(1);
    return abrev.isEmpty() ? Ninguno : BuscarEntidad(tabla, abrev, -1);
}

// The piece as a session of the data in hand.
Sesion sesionDe(PiezaAntigua &p, unsigned char letra)
{
    // The tables were already converted when the data was read, so these texts must be converted
    // before they are searched. Layouts below 'B' hold only the first six.
    if (antes(letra, 'B')) {
        for (std::size_t k = 0; k < 6; ++k)
            oem850ToCp1252(p.textos[k].data(), std::size_t(p.textos[k].size()));
    }
    const auto &t = p.textos;
    Sesion s = SesionVacia();
    // From 'B' on the piece carries its connection, which joins the three texts in finding its
    // class line. Before that the texts stand alone, and the connection is taken from the line
    // found, further down.
    s.Asig = antes(letra, 'B') ? BuscarAsig(t[0], t[1], t[2]) : BuscarAsigConex(t[0], t[1], t[2], std::int16_t(p.ncon));
    s.NomAsg = BuscarNomAsg(t[0], -1);
    s.Grupo = buscar(Grupos, t[1]);
    s.Prof = buscar(Profes, t[2]);
    s.ProfElegido = s.Prof2 = buscar(Profes, t[3]);
    s.Aula = buscar(Aulas, t[4]);
    s.AulaElegida = s.Aula2 = buscar(Aulas, t[5]);
    s.GrupoReasignado = buscar(Grupos, t[6]);
    s.ProfReasignado = buscar(Profes, t[7]);
    s.AulaReasignada = buscar(Aulas, t[8]);

    std::int32_t ncon = p.ncon;
    std::int32_t nconflex = p.nconflex;
    if (antes(letra, 'B'))
        ncon = IndiceValido(s.Asig) ? Asigs[std::size_t(s.Asig)].NCON : Ninguno;
    // A marked piece with ncon 7 ends with NCONFLEX 7 and no NCON. This must come before the two
    // range checks below.
    if (letra == 'D' && p.marca == 'F') {
        nconflex = ncon;
        ncon = Ninguno;
    }
    s.NCON = numeroEntre(ncon, MaxConexiones - 1);
    s.NCONFLEX = numeroEntre(nconflex, MaxConexiones - 1);
    s.NIVELCON = numeroEntre(p.nivelcon, 20);
    s.Siguiente = p.siguiente;
    // Flag bits outside FlagsDocumento are dropped, the same mask the writer applies.
    s.Flags = p.flags & FlagsDocumento;
    s.Inicio = p.inicio < 0 ? -1 : p.inicio;
    // A doubled old length reaches 510 half-hours; no piece runs past a day.
    s.Duracion = std::int8_t(std::clamp(p.longitud, 0, 2 * MaxHoras));
    s.NALUM = p.nalum;
    s.TIPO = p.tipo;
    s.Desplazamiento = p.desplazamiento;
    s.Pieza = p.pieza;
    s.Unidades = p.unidades;
    s.Serie = p.serie;
    s.Desagregada = p.desagregada;
    s.Fila = p.fila;
    s.Columna = p.columna;
    // A legacy document has one time frame.
    s.Banda = std::int8_t(p.banda == 1 ? 1 : 0);
    return s;
}

// Each piece is linked to by exactly one other, so that every walk along a
// ring comes back to where it started.
bool anillosCerrados()
{
    // One mark per piece is enough: if every link is in range and none repeats, each piece is
    // reached exactly once. Links 0 to 1, 1 to 0 and 2 to itself pass; 0 to 1 and 1 to itself
    // fail, as piece 1 is reached twice. With no pieces the test passes.
    std::vector<std::uint8_t> enlazadas(std::size_t(UltimaSesion + 1), 0);
    for (int p = 0; p <= UltimaSesion; ++p) {
        const std::int32_t siguiente = Sesiones[std::size_t(p)].Siguiente;
        if (siguiente < 0 || siguiente > UltimaSesion || enlazadas[std::size_t(siguiente)]++ != 0)
            return false;
    }
    return true;
}

LecturaDocumento leerSolucion(Cursor &in)
{
    const QByteArray firma = in.firma();
    std::int32_t ultima = 0;
    // A last index of -1 is valid and means a solution without pieces; only lower values are
    // refused. Letters up to '3' are not read as solutions.
    if (!EsFirma(firma) || !antes('3', char(letraDe(firma))) || !in.entero(ultima) || ultima < -1)
        return LecturaDocumento::Incompatible;
    if (ultima >= MaxSesiones)
        return LecturaDocumento::NoCabe;
    const unsigned char letra = letraDe(firma);
    if (!in.finCabecera())
        return LecturaDocumento::Incompatible;
    // Pieces are checked before any of them is read into the table.
    if (in.quedan() / tamPieza(letra) < qsizetype(ultima) + 1)
        return LecturaDocumento::Incompatible;

    // From here on the solution in hand is overwritten; if a later step fails, LeerSolucionAntigua
    // empties it again.
    UltimaSesion = ultima;
    for (int p = 0; p <= UltimaSesion; ++p) {
        PiezaAntigua pieza;
        if (!LeerPiezaAntigua(in, letra, pieza))
            return LecturaDocumento::Incompatible;
        Sesiones[std::size_t(p)] = sesionDe(pieza, letra);
    }
    // Must pass before AnotarAnillos is given the links: a chain that never returned to its start
    // would keep a walk along it from ending.
    if (!anillosCerrados())
        return LecturaDocumento::Incompatible;
    AnotarAnillos();
    if (antes('3', char(letra))) {
        QByteArrayView comentario;
        if (!in.tomar(TamComentarioSoluc, comentario))
            return LecturaDocumento::Incompatible;
        // Index 0 is the comment of the solution file, index 1 that of the data file.
        setField(ComentarioSoluc[0], fieldBytes(comentario.data(), TamComentarioSoluc));
        if (antes(letra, 'B'))
            oem850ToCp1252(ComentarioSoluc[0]);
    }
    ReponerPiezas();
    return LecturaDocumento::Leido;
}

} // namespace

// After a good header the tables are filled in place, so on a result other than Leido they may
// hold part of the new file and the caller must not go on with them.
LecturaDocumento LeerDatosAntiguos(QByteArrayView datos)
{
    return LectorDatos(datos).leer();
}

LecturaDocumento LeerSolucionAntigua(QByteArrayView datos)
{
    // The old solution goes before the file is even looked at, so a refused file leaves an empty
    // solution and not the previous one.
    VaciarSolucion(true);
    ClavesPendientes = 1;
    AsignaClav();
    Cursor in(datos);
    const LecturaDocumento resultado = leerSolucion(in);
    if (resultado != LecturaDocumento::Leido) {
        // Clears the pieces that were read before the failure, whose links may be incomplete.
        VaciarSolucion(true);
        return resultado;
    }
    SesionesCreadas = 1;
    SesionesAlDia = 0;
    Modificado = 0;
    // Raised again because AsignaClav ran above, before any piece had been read.
    ClavesPendientes = 1;
    return resultado;
}

// Reads what it can and reports nothing. A bad head leaves the texts as they were, and a file cut
// short keeps the records that were whole.
void LeerTextosAntiguos(QByteArrayView datos)
{
    Cursor in(datos);
    const QByteArray firma = in.firma();
    std::int32_t n = 0;
    if (!EsFirma(firma) || !in.entero(n) || !in.finCabecera())
        return;
    const unsigned char letra = letraDe(firma);
    // The oldest layouts name the owners by abbreviations of 11 bytes after
    // a slot of one byte ('A': two).
    const bool antiguo = antes(letra, '9') || letra == 'A';
    const int slotBytes = letra == 'A' ? 2 : 1;
    // The old record is 1 + 33 + 130 = 164 bytes, or 165 for 'A'. For the other letters the size
    // is that of TextoLibre in memory, so a change to that struct would break the reading of those
    // files.
    const int tam = antiguo ? slotBytes + 3 * 11 + 130 : int(sizeof(TextoLibre));
    // A count out of range is cut and not refused: a negative one reads nothing, and records past
    // the table's limit are left unread.
    n = std::clamp(n, 0, MaxTextosLibres);
    for (int i = 0; i < n; ++i) {
        QByteArrayView bytes;
        if (!in.tomar(tam, bytes))
            break;
        const RegistroViejo r(bytes);
        TextoLibre &t = TextosLibres[std::size_t(i)];
        t = TextoLibreVacio();
        const int abrev = antiguo ? slotBytes : 2;
        const int ancho = antiguo ? 11 : 5;
        // In the old layouts a slot byte of 255 means no slot; later ones store a signed 16-bit
        // number.
        const int slot = antiguo ? (r.byte(0) == 255 ? -1 : r.byte(0)) : r.numero<std::int16_t>(0);
        t.Prof = buscar(Profes, r.texto(abrev, ancho));
        t.Grupo = buscar(Grupos, r.texto(abrev + ancho, ancho));
        t.Aula = buscar(Aulas, r.texto(abrev + 2 * ancho, ancho));
        for (int k = 0; k < 5; ++k) {
            // Five lines of 26 bytes follow the three owners: with a one-byte slot they start at
            // 34, 60, 86, 112 and 138.
            r.texto(abrev + 3 * ancho + 26 * k, 26, t.Lineas[k]);
            if (antes(letra, 'B'))
                oem850ToCp1252(t.Lineas[k]);
        }
        // A slot outside the current week becomes -1, which EscribirDocumento takes as unused, so
        // such a text is not saved. NumDias and NumHoras must therefore already be those of this
        // document.
        t.Slot = std::int16_t(slot >= 0 && slot < SlotsSemana() ? slot : -1);
        // Set after each whole record, so the count is right if the file ends early. It includes
        // texts whose slot became -1.
        NTextosLibres = i + 1;
    }
}

// Converts the data tables in place, up to their counts. It must run just once per document, since
// a second pass would garble the accented letters, and only after the abbreviations have been
// matched.
void PasarOemAAnsi()
{
    for (int i = 0; i < NNomAsgs; ++i) {
        NomAsg &n = NomAsgs[std::size_t(i)];
        oem850ToCp1252(n.NOMBRE);
        oem850ToCp1252(n.ABREV);
    }
    for (int i = 0; i < NGrupos; ++i) {
        // Group codes are converted one by one through DatosGrupo, whereas teachers and rooms have
        // a plain NOMBRE to convert.
        Entidad &g = Grupos[std::size_t(i)];
        oem850ToCp1252(g.ABREV);
        oem850ToCp1252(g.DatosGrupo.TURNO);
        oem850ToCp1252(g.DatosGrupo.NIVEL);
        oem850ToCp1252(g.DatosGrupo.CURSO);
        oem850ToCp1252(g.DatosGrupo.GRUPO);
        oem850ToCp1252(g.Pref);
    }
    for (auto [tabla, n] : {std::pair{&Profes, NProfes}, std::pair{&Aulas, NAulas}}) {
        for (int i = 0; i < n; ++i) {
            Entidad &e = (*tabla)[std::size_t(i)];
            oem850ToCp1252(e.ABREV);
            oem850ToCp1252(e.NOMBRE);
            oem850ToCp1252(e.Pref);
        }
    }
    for (int i = 0; i < NAsigs; ++i) {
        Asig *a = ObtenerAsig(i);
        oem850ToCp1252(a->ASIG);
        oem850ToCp1252(a->GRUP);
        oem850ToCp1252(a->PROF);
        // Covers every room field of the line, not just the first one that the old layouts fill.
        for (auto &aula : a->AULA)
            oem850ToCp1252(aula);
        oem850ToCp1252(a->Pref);
    }
    // Only the data file's comment is converted here; leerSolucion converts the solution's own
    // after reading it.
    oem850ToCp1252(ComentarioSoluc[1]);
}
