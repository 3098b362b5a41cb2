/*
 * Builds whole documents as byte arrays: a text header holding a letter and space-separated
 * numbers, then binary records of fixed size with no tag or length between them. The letter alone
 * tells which sizes and offsets apply, so each writer picks its layout by comparing letters. Every
 * record starts as a blank Registro, is filled by offset and appended. In antiguo, documento
 * passes one Documento through the section writers in file order. In antiguo::legado, datos,
 * solucion and textos each return a separate file and take their content from small structs, so a
 * caller can vary single fields.
 */
#pragma once

// Test-only writer of documents in the layouts of older versions, written
// from the byte layouts of each version rather than from the reader's code.
// Every document holds the same small school: one record of each kind, one
// placed piece, one free text and the entity comments.

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace antiguo {

// Marks an index that points to no record. Zero cannot serve, being the index of the first record
// and also what an unwritten field holds. The value fits in 16 bits, so it goes into int16 and
// int32 fields alike.
inline constexpr std::int32_t Ninguno = 29999;

// A zero-filled buffer whose size is set once, in the constructor. The setters never enlarge it,
// so each offset plus the width written must stay within that size. They return the object itself,
// which lets a record be written as one chain.
class Registro
{
public:
    explicit Registro(int tam) : m_bytes(tam, '\0') {}

    // T decides how many bytes are written, so callers name it: en<std::int16_t>(158, 25) stores
    // 19 00 (hex) at bytes 158 and 159, while a bare 25 would be an int and overwrite four bytes.
    template <class T>
    Registro &en(int pos, T valor)
    {
        qToLittleEndian(valor, m_bytes.data() + pos);
        return *this;
    }
    // Copies the characters without a terminator. The zero after a short text is the one the blank
    // buffer already held, so over a filled area the filler follows the text directly.
    Registro &texto(int pos, std::string_view t)
    {
        std::memcpy(m_bytes.data() + pos, t.data(), t.size());
        return *this;
    }
    Registro &relleno(int pos, int n, char c)
    {
        std::memset(m_bytes.data() + pos, c, std::size_t(n));
        return *this;
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Carries the letter along with the bytes written so far, so that each section writer can both
// choose its layout and append to the end.
struct Documento
{
    char letra;
    QByteArray bytes;

    // Compares character codes. The casts keep the order the same whether char is signed or not.
    bool desde(char l) const { return static_cast<unsigned char>(letra) >= static_cast<unsigned char>(l); }
    void add(const Registro &r) { bytes.append(r.bytes()); }
};

// Has to run before the other writers, because it assigns bytes instead of appending and would
// discard records already there.
inline void cabecera(Documento &d)
{
    const bool actual = d.desde('T');
    const int items[30] = {5, 6, 1, 1, 1, 1, 1, 1, 0, 1,   // week, counts, last piece, free texts
                           0, 0, 0, 0, 0, 0, 5, 2, 0, 0,   // cuts, hours a day, half hours
                           0, 0, 0, 0, 0,                  // options
                           actual ? 2 : 0, d.desde('L') ? 1 : 0, 1, 0, 0};
    d.bytes = QByteArray("ZENTOS-V") + d.letra + ".00E";
    for (int v : items)
        d.bytes += ' ' + QByteArray::number(v);
    // This space ends the last number; the first binary record begins at the very next byte.
    d.bytes += ' ';
}

inline void nomAsg(Documento &d)
{
    if (!d.desde('O')) {
        // From 'K' the record is four bytes longer, and those four hold the int32 at offset 72.
        Registro r(d.desde('K') ? 76 : 72);
        r.en<std::int32_t>(0, 0).texto(4, "Matematicas").texto(45, "MAT").texto(50, "MATE");
        r.en<std::uint8_t>(59, 3).en<std::int32_t>(60, 0x123456).en<std::int32_t>(64, 2);
        if (d.desde('K'))
            r.en<std::int32_t>(72, 1);
        d.add(r);
    } else if (d.letra == 'O') {
        Registro r(124);
        r.en<std::int32_t>(0, 0).texto(4, "Matematicas").texto(85, "MAT").texto(96, "MATE");
        r.en<std::uint8_t>(107, 3).en<std::int32_t>(108, 0x123456).en<std::int32_t>(112, 2).en<std::int32_t>(120, 1);
        d.add(r);
    } else {
        // The int32 fields after byte 107 lie 12 bytes further on than under 'O' (108 becomes 120,
        // 112 becomes 124, 120 becomes 132), which is also the growth from 124 to 136.
        Registro r(136);
        r.en<std::int32_t>(0, 0).texto(4, "Matematicas").texto(85, "MAT").texto(96, "MATE");
        r.en<std::uint8_t>(107, 3).en<std::int32_t>(120, 0x123456).en<std::int32_t>(124, 2).en<std::int32_t>(132, 1);
        d.add(r);
    }
}

// Slot 0 forbidden, slot 1 an unknown code.
inline void entidad(Documento &d, std::string_view abrev, std::string_view texto)
{
    if (!d.desde('O')) {
        Registro r(d.desde('K') ? 440 : 432);
        r.en<std::int32_t>(0, 0).en<std::int32_t>(4, 10).texto(8, "Nombre").texto(49, abrev);
        // The dots go in before the text at the same offset; the other way round they would wipe
        // out "x#". The result is 'x', '#' and 278 dots.
        r.en<std::int32_t>(56, 30).texto(64, texto).relleno(146, 280, '.').texto(146, "x#");
        d.add(r);
        return;
    }
    // The offsets below hold for both sizes; the 104 bytes added from 'S' on stay zero.
    Registro r(d.desde('S') ? 628 : 524);
    r.en<std::int32_t>(0, 0).en<std::int32_t>(4, 10).texto(8, "Nombre").texto(89, abrev);
    r.en<std::int32_t>(100, 30).texto(108, texto).relleno(230, 280, '.').texto(230, "x#");
    d.add(r);
}

inline void asig(Documento &d)
{
    if (!d.desde('O')) {
        // Where EDIFICIO lies; the fields after it keep their distances.
        const int e = d.desde('M') ? 72 : d.desde('K') ? 52 : 40;
        // Each size is e + 116 (72 gives 188, 52 gives 168, 40 gives 156), so a change to one of
        // the two expressions calls for the same change in the other.
        Registro r(d.desde('M') ? 188 : d.desde('K') ? 168 : 156);
        r.en<std::int32_t>(0, 0).texto(4, "MAT").texto(9, "1A").texto(14, "P1").texto(19, "A1");
        // With e = 72 the value 25 lands at byte 106; with e = 40 it lands at byte 74.
        r.texto(e + 1, "4").texto(e + 5, "22").en<std::int16_t>(e + 34, 25).en<std::int16_t>(e + 38, 5);
        r.en<std::int16_t>(e + 40, 0).en<std::int16_t>(e + 44, 0);
        d.add(r);
        return;
    }
    // The smallest size, 520, is exactly where the 280 bytes filled from offset 240 end.
    Registro r(d.desde('T') ? 532 : d.letra == 'S' ? 524 : 520);
    r.en<std::int32_t>(0, 0).texto(4, "MAT").texto(15, "1A").texto(26, "P1").texto(37, "A1");
    r.en<std::int32_t>(104, 0).en<std::int32_t>(108, 0).en<std::int32_t>(112, 0).en<std::int32_t>(116, 0);
    r.en<std::int32_t>(120, Ninguno).texto(125, "4").texto(129, "22").en<std::int16_t>(158, 25);
    r.en<std::int16_t>(162, 5).en<std::int16_t>(164, Ninguno).en<std::int16_t>(168, Ninguno);
    // Past offset 239 only the current layout is read.
    r.relleno(240, 280, d.desde('T') ? '.' : 'x');
    d.add(r);
}

inline void asigProf(Documento &d)
{
    if (!d.desde('O')) {
        Registro r(136);
        r.en<std::int32_t>(0, 0).en<std::int32_t>(4, 0).texto(8, "MAT").texto(13, "ESO").texto(19, "1");
        // Ten indexes fill bytes 24 to 63, right up to the text at 64. The nine unused ones need
        // Ninguno, since a zero left there would point to record 0.
        for (int k = 0; k < 10; ++k)
            r.en<std::int32_t>(24 + 4 * k, k == 0 ? 0 : Ninguno);
        r.texto(64, "P1").en<std::uint8_t>(114, 2).en<std::uint8_t>(124, 7);
        d.add(r);
        return;
    }
    Registro r(204);
    r.en<std::int32_t>(0, 0).en<std::int32_t>(4, 0).texto(8, "MAT").texto(19, "ESO").texto(25, "1");
    for (int k = 0; k < 10; ++k)
        r.en<std::int32_t>(32 + 4 * k, k == 0 ? 0 : Ninguno);
    r.texto(72, "P1").en<std::uint8_t>(182, 2).en<std::uint8_t>(192, 7);
    d.add(r);
}

inline void asigDepart(Documento &d)
{
    // Before 'L' nothing is appended. The header switches one of its numbers from 0 to 1 at the
    // same letter, so the two conditions should stay in step.
    if (!d.desde('L'))
        return;
    if (!d.desde('O')) {
        Registro r(500);
        r.en<std::int32_t>(0, 0).texto(5, "CIENCIAS").en<std::int32_t>(48, 0).texto(52, "MAT");
        for (int k = 0; k < 10; ++k)
            r.en<std::int32_t>(156 + 4 * k, Ninguno);
        r.texto(288, "1A");
        d.add(r);
        return;
    }
    Registro r(564);
    r.en<std::int32_t>(0, 0).texto(5, "CIENCIAS").en<std::int32_t>(48, 0).texto(52, "MAT");
    for (int k = 0; k < 10; ++k)
        r.en<std::int32_t>(160 + 4 * k, Ninguno);
    r.texto(352, "1A");
    d.add(r);
}

// One piece of class line 0 at slot 2, two half-hours, fixed.
inline void sesion(Documento &d)
{
    // From 'R' on the record has four more bytes at its end, left at zero; the fields written here
    // end at byte 89 in both sizes.
    Registro r(d.desde('R') ? 104 : 100);
    const std::int32_t campos[] = {0, 0, 0, 0, Ninguno, Ninguno, 0, Ninguno, Ninguno, Ninguno, Ninguno, Ninguno, Ninguno, 0};
    // The fourteen int32 values fill bytes 0 to 55, so the position in campos fixes the offset:
    // entry 4 goes to byte 16.
    for (int k = 0; k < 14; ++k)
        r.en<std::int32_t>(4 * k, campos[k]);
    r.en<std::uint8_t>(56, 1).en<std::int32_t>(60, 2).en<std::int8_t>(64, 2).en<std::int16_t>(78, 1);
    r.en<std::int16_t>(80, Ninguno).en<std::int16_t>(84, 5).en<std::int16_t>(86, Ninguno).en<std::int16_t>(88, Ninguno);
    d.add(r);
}

inline void textoLibre(Documento &d)
{
    Registro r(148);
    r.en<std::int16_t>(0, 9);
    // 'H' names the teacher by its text at offset 2; the other letters store three int32 indexes
    // from offset 4, the first 0 and the others Ninguno, and the line of text moves from 17 to 16.
    if (d.letra == 'H') {
        r.texto(2, "P1").texto(17, "Hola");
    } else {
        r.en<std::int32_t>(4, 0).en<std::int32_t>(8, Ninguno).en<std::int32_t>(12, Ninguno).texto(16, "Hola");
    }
    d.add(r);
}

// The order of the calls is the file format: with nothing marking where a section starts, a record
// moved, dropped or resized shifts everything after it.
inline QByteArray documento(char letra)
{
    Documento d{letra, {}};
    cabecera(d);
    nomAsg(d);
    entidad(d, "1A", "Grupo A");
    entidad(d, "P1", "");
    entidad(d, "A1", "B");
    asig(d);
    asigProf(d);
    asigDepart(d);
    // The chained setters return a reference to the temporary Registro, which lives until the end
    // of the statement, long enough for add to copy its bytes.
    if (d.desde('T'))
        d.add(Registro(68).en<std::int32_t>(0, 0).texto(4, "C1").texto(15, "Concierto"));
    // A thousand equal records, 32,000 bytes in all, each with 5 at offset 8.
    for (int n = 0; n < 1000; ++n)
        d.add(Registro(32).en<std::int32_t>(8, 5));
    d.add(Registro(1200).texto(0, "datos"));
    sesion(d);
    d.add(Registro(1200).texto(0, "solucion"));
    textoLibre(d);
    d.add(Registro(308).texto(0, "G").en<std::int32_t>(4, 0).texto(8, "Comentario"));
    // The two remaining comment records carry no kind and no text, and their index is Ninguno so
    // that they do not point to entity 0.
    d.add(Registro(308).en<std::int32_t>(4, Ninguno));
    d.add(Registro(308).en<std::int32_t>(4, Ninguno));
    return d.bytes;
}

} // namespace antiguo

// The oldest family, letters '2' to 'G': the data in the document, the
// solution and the free texts in files of their own. Written from the byte
// layouts of each letter.
namespace antiguo::legado {

// In ASCII the digits come before the capitals, so '9' counts as older than 'A' and one comparison
// covers the whole range from '2' to 'G'.
inline bool desde(char letra, char l)
{
    return static_cast<unsigned char>(letra) >= static_cast<unsigned char>(l);
}

// The defaults make a complete document, so a caller sets just the fields it wants to differ. The
// string_view members own nothing: their text must outlive the call to datos.
struct Datos
{
    char letra = 'G';
    // For letters '5' to 'B' it also selects the 27-byte subject record instead of the 47-byte
    // one; for other letters it changes the header alone.
    bool ceroTrasPunto = false; // "ZENTOS-V5.0" rather than "ZENTOS-V5.1"
    // The first two, days and hours, also set the length of each entity's pattern. The others are
    // just printed in the header, so raising one adds no record.
    int items[15] = {5, 6, 0, 0, 5, 2, 1, 1, 1, 1, 1, 0, 0, 0, 1};
    std::string_view abrevGrupo = "1A";
    std::string_view nombreGrupo = "";   // the group's name area as stored
    // The default is 5 + 256 x 2: most 5, fewest 2. Stored little-endian, it becomes the byte 5
    // followed by the byte 2.
    std::uint16_t horasProf = 0x0205;    // most hours a day + 256 x fewest
    std::string_view abrevAula = "A1";
    std::string_view prefLinea = "1M01"; // a condition of the class line
    char cuadGrupo = 'x';                // in Monday's second hour
    std::int16_t ncon = 5;               // of the class line
    std::string_view sesicon = "4";      // its connected sessions (none of its "22")
};

// One subject MAT, group, teacher P1 and room, one class line, one
// teacher-distribution row, the data comment and the connection headers,
// each as far as the letter has them.
inline QByteArray datos(const Datos &o)
{
    const char l = o.letra;
    QByteArray bytes = QByteArray("ZENTOS-V") + l + (o.ceroTrasPunto ? ".00E" : ".10E");
    for (int v : o.items)
        bytes += ' ' + QByteArray::number(v);
    bytes += ' ';
    const int dias = o.items[0];
    const int horas = o.items[1];
    const auto add = [&bytes](const Registro &r) { bytes.append(r.bytes()); };

    // Subject names.
    if (!desde(l, '5')) {
        add(Registro(26).texto(0, "Matematicas").texto(21, "MAT"));
    } else if (!desde(l, 'C') && o.ceroTrasPunto) {
        add(Registro(27).texto(0, "Matematicas").texto(21, "MAT").en<std::uint8_t>(26, 3));
    } else if (!desde(l, 'C')) {
        add(Registro(47).texto(0, "Matematicas").texto(41, "MAT").en<std::uint8_t>(46, 3));
    } else {
        // The 'C' record ends with the byte at 55; the later one goes on with three int32 values
        // at 56, 60 and 64, which makes 68.
        Registro r(l == 'C' ? 56 : 68);
        r.texto(0, "Matematicas").texto(41, "MAT").texto(46, "MATE").en<std::uint8_t>(55, 3);
        if (l != 'C')
            r.en<std::int32_t>(56, 0x123456).en<std::int32_t>(60, 2).en<std::int32_t>(64, 0x0000FF);
        add(r);
    }

    // Entities, each followed by its pattern.
    const auto entidad = [&](std::string_view abrev, std::string_view nombre, std::string_view texto,
                             std::string_view pref, std::uint16_t h, char codigo) {
        // Older layouts have no place for some arguments: below 'A' both texto and pref are
        // dropped, and under 'A' and 'B' texto still is.
        if (!desde(l, 'A')) {
            add(Registro(37).texto(0, nombre).texto(21, abrev).en<std::uint16_t>(26, h));
        } else if (!desde(l, 'C')) {
            add(Registro(l == 'A' ? 98 : 100).texto(0, nombre).texto(41, abrev).en<std::uint16_t>(46, h)
                    .texto(49, pref));
        } else {
            add(Registro(144).en<std::int16_t>(0, 70).texto(2, nombre).texto(43, abrev).en<std::uint16_t>(48, h)
                    .texto(50, texto).texto(92, pref));
        }
        const bool porMedias = desde(l, '9');
        // One byte per hour below '9', one per half hour from there on: 5 days of 6 hours give 30
        // or 60 bytes. A negative product is raised to 0, giving an empty pattern.
        QByteArray cuad(std::max(dias * horas * (porMedias ? 2 : 1), 0), '.');
        // Index 3 is the highest one written below, so a shorter pattern is left as plain dots.
        if (cuad.size() >= 4) { // Monday's second hour
            cuad[porMedias ? 2 : 1] = codigo;
            if (porMedias)
                cuad[3] = codigo;
        }
        bytes += cuad;
    };
    entidad(o.abrevGrupo, o.nombreGrupo, "Grupo A", "L0ab", 30, o.cuadGrupo);
    entidad("P1", "Pepe", "CIENCIAS", "M.1.X.2.", o.horasProf, '.');
    entidad(o.abrevAula, "Aula uno", "B", "", 40, '2');

    // The class line.
    Registro a(!desde(l, '9') ? 42 : !desde(l, 'B') ? 100 : l == 'B' || l == 'C' ? 102 : l == 'D' ? 106 : 136);
    a.texto(0, "MAT").texto(5, o.abrevGrupo).texto(10, "P1").texto(15, o.abrevAula);
    if (!desde(l, '9')) {
        // Here the first count is a binary byte 4; the later layouts write it as the text "4".
        a.en<std::uint8_t>(20, 4).texto(21, "22").en<std::int16_t>(29, 25).texto(31, "G").en<std::int16_t>(32, o.ncon)
            .texto(34, o.sesicon);
    } else if (!desde(l, 'B')) {
        a.texto(20, "4").texto(24, "22").en<std::int16_t>(39, 25).texto(41, "G").en<std::int16_t>(42, o.ncon)
            .texto(44, o.sesicon).texto(59, o.prefLinea);
    } else if (l == 'B' || l == 'C') {
        // 'C' starts these two texts one byte later than 'B'; the fields from offset 40 on are the
        // same for both.
        const int h = l == 'B' ? 20 : 21;
        a.texto(h, "4").texto(h + 4, "22").en<std::int16_t>(40, 25).texto(42, "G").en<std::int16_t>(44, o.ncon)
            .texto(46, o.sesicon).texto(61, o.prefLinea);
    } else if (l == 'D') {
        a.texto(21, "4").texto(25, "22").en<std::int16_t>(40, 25).texto(42, "G").en<std::int16_t>(44, o.ncon)
            .en<std::uint8_t>(46, 9).en<std::int16_t>(48, 3).texto(50, o.sesicon).texto(65, o.prefLinea);
    } else {
        a.texto(21, "4").texto(25, "22").en<std::int16_t>(54, 25).texto(56, "G").en<std::int16_t>(58, o.ncon)
            .en<std::int16_t>(60, 7).en<std::uint8_t>(62, 9).en<std::int16_t>(64, 3).texto(66, o.sesicon)
            .texto(95, o.prefLinea);
    }
    add(a);

    if (desde(l, 'A'))
        add(Registro(85).texto(0, "MAT").texto(5, "ESO").texto(11, "1").texto(15, "P1").en<std::uint8_t>(65, 2)
                .en<std::uint8_t>(75, 7));
    if (desde(l, '4'))
        add(Registro(1200).texto(0, "datos"));
    if (desde(l, 'D')) {
        // The number of records is fixed, and all are blank except the one at index 5, which shows
        // whether a reader keeps the positions.
        for (int n = 0; n < 1000; ++n) {
            Registro c(16);
            if (n == 5)
                c.en<std::int32_t>(4, 0x00FF00).en<std::int32_t>(8, 1).en<std::int32_t>(12, 2);
            add(c);
        }
    }
    return bytes;
}

// One piece of a solution file, in the terms of the widest layout.
struct Pieza
{
    std::string_view asig = "MAT", grup = "1A", prof = "P1", profElegido = "", aula = "A1", aulaElegida = "";
    std::string_view grupoReasignado = "", profReasignado = "", aulaReasignada = "";
    std::int16_t siguiente = 0;
    std::uint8_t flags = 0;
    // The cast to one byte turns -1 into 255.
    std::int16_t inicio = -1; // below '9': one byte of whole hours, 255 not placed
    std::uint8_t longitud = 2;
    std::int16_t nalum = 25;
    char tipo = 'G';
    std::int16_t ncon = 5, pieza = 0, serie = 29999, nivelcon = 3;
    // Written under 'D' and 'O' only; the widest layout has no field for it.
    char marca = 0;
    std::int16_t desplazamiento = 0, unidades = 1, nconflex = 29999;
    std::uint8_t desagregada = 0, fila = 1, columna = 2, banda = 0;
};

inline QByteArray solucion(char l, const std::vector<Pieza> &piezas)
{
    // The header gives the index of the last piece, not the count: three pieces give 2 and an
    // empty list gives -1. The cast to a signed type comes before the subtraction, which would
    // otherwise wrap round for an empty list.
    QByteArray bytes = QByteArray("ZENTOS-V") + l + ".10S " + QByteArray::number(qsizetype(piezas.size()) - 1) + ' ';
    for (const Pieza &p : piezas) {
        // Lays the names out in columns of ancho bytes. Five names of width 5 start at 0, 5, 10,
        // 15 and 20, which leaves byte 25 for the first number.
        const auto textos = [](Registro &r, std::initializer_list<std::string_view> ts, int ancho) {
            int pos = 0;
            for (std::string_view t : ts) {
                r.texto(pos, t);
                pos += ancho;
            }
        };
        if (!desde(l, 'A')) {
            Registro r(l == '9' ? 34 : 33);
            textos(r, {p.asig, p.grup, p.prof, p.aula, p.aulaElegida}, 5);
            r.en<std::int16_t>(25, p.siguiente).en<std::uint8_t>(27, p.flags);
            // The wider inicio is the one byte by which '9' exceeds the older records, 34 against
            // 33, and it moves the fields after it by one.
            if (l == '9')
                r.en<std::int16_t>(28, p.inicio).en<std::uint8_t>(30, p.longitud).en<std::int16_t>(31, p.nalum)
                    .en<char>(33, p.tipo);
            else
                r.en<std::uint8_t>(28, std::uint8_t(p.inicio)).en<std::uint8_t>(29, p.longitud)
                    .en<std::int16_t>(30, p.nalum).en<char>(32, p.tipo);
            bytes += r.bytes();
        } else if (l == 'A') {
            Registro r(39);
            textos(r, {p.asig, p.grup, p.prof, p.profElegido, p.aula, p.aulaElegida}, 5);
            r.en<std::int16_t>(30, p.siguiente).en<std::uint8_t>(32, p.flags).en<std::int16_t>(33, p.inicio)
                .en<std::uint8_t>(35, p.longitud).en<std::int16_t>(36, p.nalum).en<char>(38, p.tipo);
            bytes += r.bytes();
        } else if (l == 'B' || l == 'C') {
            Registro r(48);
            textos(r, {p.asig, p.grup, p.prof, p.profElegido, p.aula, p.aulaElegida}, 5);
            r.en<std::int16_t>(30, p.siguiente).en<std::uint8_t>(33, p.flags).en<std::int16_t>(34, p.inicio)
                .en<std::uint8_t>(36, p.longitud).en<std::int16_t>(37, p.nalum).en<char>(39, p.tipo)
                .en<std::int16_t>(40, p.ncon).en<std::int16_t>(42, p.pieza).en<std::int16_t>(44, p.serie);
            bytes += r.bytes();
        } else if (l == 'D' || l == 'O') {
            // The two letters differ just in the width of the nine names. With 5 the numbers are
            // counted from byte 45 and the record takes 68 bytes; with 11 they are counted from 99
            // and it takes 122.
            const int w = l == 'D' ? 5 : 11;
            const int b = 9 * w;
            Registro r(b + 23);
            textos(r, {p.asig, p.grup, p.prof, p.profElegido, p.aula, p.aulaElegida, p.grupoReasignado,
                       p.profReasignado, p.aulaReasignada}, w);
            r.en<std::int16_t>(b + 1, p.siguiente).en<std::uint8_t>(b + 4, p.flags).en<std::int16_t>(b + 5, p.inicio)
                .en<std::uint8_t>(b + 7, p.longitud).en<std::int16_t>(b + 8, p.nalum).en<char>(b + 11, p.tipo)
                .en<std::int16_t>(b + 13, p.ncon).en<std::int16_t>(b + 15, p.pieza).en<std::int16_t>(b + 17, p.serie)
                .en<char>(b + 20, p.marca).en<std::int16_t>(b + 21, p.nivelcon);
            bytes += r.bytes();
        } else {
            // The nine names end at byte 98, and byte 99 stays zero so that the int16 values begin
            // at an even offset.
            Registro r(132);
            textos(r, {p.asig, p.grup, p.prof, p.profElegido, p.aula, p.aulaElegida, p.grupoReasignado,
                       p.profReasignado, p.aulaReasignada}, 11);
            r.en<std::int16_t>(100, p.siguiente).en<std::uint8_t>(102, p.flags).en<std::int16_t>(104, p.inicio)
                .en<std::uint8_t>(106, p.longitud).en<std::int16_t>(108, p.nalum).en<char>(110, p.tipo)
                .en<std::int16_t>(112, p.ncon).en<std::int16_t>(114, p.desplazamiento).en<std::int16_t>(116, p.pieza)
                .en<std::int16_t>(118, p.unidades).en<std::int16_t>(120, p.serie).en<std::int16_t>(124, p.nivelcon)
                .en<std::int16_t>(126, p.nconflex).en<std::uint8_t>(128, p.desagregada).en<std::uint8_t>(129, p.fila)
                .en<std::uint8_t>(130, p.columna).en<std::uint8_t>(131, p.banda);
            bytes += r.bytes();
        }
    }
    if (desde(l, '4'))
        bytes += Registro(1200).texto(0, "solucion").bytes();
    return bytes;
}

struct Texto
{
    int slot = 9;
    std::string_view prof = "P1", grup = "", aula = "";
    std::string_view linea = "Recreo";
};

inline QByteArray textos(char l, const std::vector<Texto> &lista)
{
    // Unlike the solution header, this one gives the number of records itself, so an empty list
    // gives 0.
    QByteArray bytes = QByteArray("ZENTOS-V") + l + ".10T " + QByteArray::number(qsizetype(lista.size())) + ' ';
    for (const Texto &t : lista) {
        // 'A' is the exception among the later letters: it keeps the older shape, with 11-byte
        // name columns and the slot in a single byte.
        if (desde(l, '9') && l != 'A') {
            bytes += Registro(148).en<std::int16_t>(0, std::int16_t(t.slot)).texto(2, t.prof).texto(7, t.grup)
                         .texto(12, t.aula).texto(17, t.linea).bytes();
            continue;
        }
        // Where the names start: byte 1 below '9', byte 2 under 'A'. Three columns of 11 and 130
        // bytes of text follow, 164 or 165 bytes in all.
        const int s = l == 'A' ? 2 : 1;
        bytes += Registro(s + 33 + 130).en<std::uint8_t>(0, std::uint8_t(t.slot)).texto(s, t.prof)
                     .texto(s + 11, t.grup).texto(s + 22, t.aula).texto(s + 33, t.linea).bytes();
    }
    return bytes;
}

} // namespace antiguo::legado
