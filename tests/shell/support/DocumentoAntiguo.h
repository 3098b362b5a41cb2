/*
 * Builds one whole document in memory for a given version letter and returns its bytes.
 * documento() runs the helpers in a fixed order, and each compares the letter to choose record
 * size and field offsets, then fills a zeroed Registro and appends it to the Documento. Nothing
 * but position tells the records apart, so moving, adding or dropping a call shifts every byte
 * after it. cabecera() has to run first because it assigns the bytes instead of appending to them.
 */
#pragma once

// Test-only writer of documents in the layouts of older versions, written
// from the byte layouts of each version rather than from the reader's code.
// Every document holds the same small school: one record of each kind, one
// placed piece, one free text and the entity comments.

#include <QByteArray>
#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace antiguo {

// Goes into index fields that name no record, since the zero a fresh Registro holds would name
// record 0. It is written at 16 as well as 32 bits, and 29999 fits both.
inline constexpr std::int32_t Ninguno = 29999;

class Registro
{
public:
    // The size is fixed here and every byte starts at zero, so whatever a helper leaves unwritten
    // reads as zero, including the bytes after a short text.
    explicit Registro(int tam) : m_bytes(tam, '\0') {}

    // The explicit T sets how many bytes are written: en<std::int32_t>(4, 10) puts 0A 00 00 00 at
    // offsets 4 to 7. The position is not checked, so pos plus the size of T must stay within the
    // record.
    template <class T>
    Registro &en(int pos, T valor)
    {
        qToLittleEndian(valor, m_bytes.data() + pos);
        return *this;
    }
    // Copies the characters alone, with no terminator; the end of the text comes from the zeros
    // already there. An empty text changes nothing.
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

struct Documento
{
    char letra;
    QByteArray bytes;

    // Versions are ordered by their letter, so desde('K') holds for K and everything after it. The
    // casts keep the comparison independent of whether char is signed.
    bool desde(char l) const { return static_cast<unsigned char>(letra) >= static_cast<unsigned char>(l); }
    void add(const Registro &r) { bytes.append(r.bytes()); }
};

inline void cabecera(Documento &d)
{
    const bool actual = d.desde('T');
    // The item at index 26 becomes 1 from L on, the same letter from which asigDepart() writes its
    // record, so the two conditions must change together.
    const int items[30] = {5, 6, 1, 1, 1, 1, 1, 1, 0, 1,   // week, counts, last piece, free texts
                           0, 0, 0, 0, 0, 0, 5, 2, 0, 0,   // cuts, hours a day, half hours
                           0, 0, 0, 0, 0,                  // options
                           actual ? 2 : 0, d.desde('L') ? 1 : 0, 1, 0, 0};
    d.bytes = QByteArray("ZENTOS-V") + d.letra + ".00E";
    for (int v : items)
        d.bytes += ' ' + QByteArray::number(v);
    // Closes the last number, so that the binary records start right after a space.
    d.bytes += ' ';
}

inline void nomAsg(Documento &d)
{
    if (!d.desde('O')) {
        // From K on a four-byte integer at offset 72 takes the record from 72 to 76 bytes.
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
        // After O the last three integers lie 12 bytes further on, 108 to 120, 112 to 124 and 120
        // to 132, which is also the growth from 124 to 136.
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
        // The fill must come before "x#", which replaces its first two cells; the other way round
        // the dots would erase it.
        r.en<std::int32_t>(56, 30).texto(64, texto).relleno(146, 280, '.').texto(146, "x#");
        d.add(r);
        return;
    }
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
        // Each size is e plus 116: 72 gives 188, 52 gives 168 and 40 gives 156.
        Registro r(d.desde('M') ? 188 : d.desde('K') ? 168 : 156);
        r.en<std::int32_t>(0, 0).texto(4, "MAT").texto(9, "1A").texto(14, "P1").texto(19, "A1");
        r.texto(e + 1, "4").texto(e + 5, "22").en<std::int16_t>(e + 34, 25).en<std::int16_t>(e + 38, 5);
        r.en<std::int16_t>(e + 40, 0).en<std::int16_t>(e + 44, 0);
        d.add(r);
        return;
    }
    // The 280 bytes from offset 240 end at 520, exactly the smallest size. Before T they hold 'x',
    // so that a reader taking them for data would show it.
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
        // Ten integers from 24 to 63, the first naming record 0, end just where the next text
        // starts at 64.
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
    Registro r(d.desde('R') ? 104 : 100);
    // Fourteen integers fill offsets 0 to 55, right up to the byte at 56.
    const std::int32_t campos[] = {0, 0, 0, 0, Ninguno, Ninguno, 0, Ninguno, Ninguno, Ninguno, Ninguno, Ninguno, Ninguno, 0};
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
    // H names the owner by text at offset 2, while the others use integers from offset 4; both
    // layouts take 148 bytes.
    if (d.letra == 'H') {
        r.texto(2, "P1").texto(17, "Hola");
    } else {
        r.en<std::int32_t>(4, 0).en<std::int32_t>(8, Ninguno).en<std::int32_t>(12, Ninguno).texto(16, "Hola");
    }
    d.add(r);
}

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
    // The temporary Registro lives until the end of the statement, long enough for add() to copy
    // its bytes.
    if (d.desde('T'))
        d.add(Registro(68).en<std::int32_t>(0, 0).texto(4, "C1").texto(15, "Concierto"));
    for (int n = 0; n < 1000; ++n)
        d.add(Registro(32).en<std::int32_t>(8, 5));
    d.add(Registro(1200).texto(0, "datos"));
    sesion(d);
    d.add(Registro(1200).texto(0, "solucion"));
    textoLibre(d);
    d.add(Registro(308).texto(0, "G").en<std::int32_t>(4, 0).texto(8, "Comentario"));
    d.add(Registro(308).en<std::int32_t>(4, Ninguno));
    d.add(Registro(308).en<std::int32_t>(4, Ninguno));
    return d.bytes;
}

} // namespace antiguo
