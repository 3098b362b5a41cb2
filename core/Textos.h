#pragma once

// Helpers for the Windows-1252 texts of the records and the lookups by
// abbreviation. A text is zero-terminated within its buffer, or fills the
// whole buffer; every function stays inside the buffer it is given.

#include "core/Registros.h"
#include "core/Tablas.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

char *QuitarBlancosDer(std::span<char> s);
char *QuitarBlancosIzq(std::span<char> s);
// Puts src into buf from position pos on, without a terminator; what does not
// fit is left out.
void CopiarEn(std::span<char> buf, QByteArrayView src, std::size_t pos);
void PasarAMayusculas(std::span<char> s);

// 1 when text matches pattern, else 0. Only the last '*' of the pattern is a
// wildcard, and only at its start ("*TES": contains) or end ("MAT*": begins
// with); "*" matches everything. Both are cut to 127 characters, and
// upper-cased first with mayus.
int CoincideComodin(QByteArrayView patron, QByteArrayView texto, bool mayus);

// Vowels without their accents, ñ and ç without their marks, and the signs
// that may not appear in a name sent to the cloud store as '-'.
QByteArray QuitarAcentos(QByteArrayView texto);

// Into a record field: as Windows-1252 (a character it lacks becomes '?'),
// cut to leave room for the terminator, the rest of the field zero-filled.
char *CopiarAnsi(std::span<char> dst, QStringView texto);
// The same, with at most n - 1 characters.
char *CopiarAnsiN(std::span<char> dst, QStringView texto, int n);

// Advances sel, k increasing values, to the next k-element subset of
// 0 .. n - 1 and answers n minus the value just increased: 0 or less once the
// subsets have run out.
int SiguienteCombinacion(std::uint8_t *sel, int n, int k);

// Shell sort of n items the caller keeps, addressed by index: compara(i, j) > 0
// when item i must come after item j, cambia(i, j) swaps them. Written out
// here so that both calls inline into the caller's loop.
template <class Compara, class Cambia>
void OrdenarShell(int n, Compara &&compara, Cambia &&cambia)
{
    for (int salto = n / 2; salto > 0; salto /= 2) {
        for (int i = 1; i <= n - salto; ++i) {
            for (int j = i; j >= 1 && compara(j - 1, j - 1 + salto) > 0; j -= salto)
                cambia(j - 1, j - 1 + salto);
        }
    }
}

// An abbreviation as two words: its bytes, zero-filled, and its length in
// the top byte of the second, so that two keys are equal when the texts are.
// Compared and hashed without a call, for tables of abbreviations.
struct ClaveAbreviatura
{
    // Longer texts have no key; a record's ABREV is shorter.
    static constexpr std::size_t Largo = 15;

    std::uint64_t delante = 0;
    std::uint64_t detras = 0;
    bool operator==(const ClaveAbreviatura &) const = default;

    // abrev is at most Largo bytes long. Its bytes are read in two
    // overlapping fixed-size pieces, the first byte lowest, instead of a
    // copy of variable length.
    static ClaveAbreviatura de(std::string_view abrev)
    {
        static_assert(std::endian::native == std::endian::little);
        const std::size_t n = abrev.size();
        const char *texto = abrev.data();
        ClaveAbreviatura clave;
        if (n > 8) {
            std::uint64_t cola;
            std::memcpy(&clave.delante, texto, sizeof clave.delante);
            std::memcpy(&cola, texto + n - 8, sizeof cola);
            clave.detras = cola >> (8 * (16 - n));
        } else if (n >= 4) {
            std::uint32_t inicio;
            std::uint32_t fin;
            std::memcpy(&inicio, texto, sizeof inicio);
            std::memcpy(&fin, texto + n - 4, sizeof fin);
            clave.delante = inicio | std::uint64_t(fin) << (8 * (n - 4));
        } else if (n > 0) {
            clave.delante = std::uint64_t(std::uint8_t(texto[0])) | std::uint64_t(std::uint8_t(texto[n / 2])) << (8 * (n / 2))
                            | std::uint64_t(std::uint8_t(texto[n - 1])) << (8 * (n - 1));
        }
        clave.detras |= std::uint64_t(n) << 56;
        return clave;
    }

    // Both words folded into one and mixed, so that every bit of the key
    // reaches the low bits a slot is taken from.
    std::uint64_t mezcla() const
    {
        std::uint64_t h = delante ^ (detras * 0x9E3779B97F4A7C15u);
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDu;
        h ^= h >> 33;
        return h;
    }
};

// tabla is Grupos, Profes or Aulas; the count searched is that table's own
// (NGrupos, NProfes, NAulas). The index of the first record other than saltar
// whose ABREV is abrev; else Indeterminado when abrev, as a wildcard pattern,
// matches some ABREV; else Ninguno. An empty abrev gives Ninguno.
int BuscarEntidad(const std::vector<Entidad> &tabla, QByteArrayView abrev, int saltar);
// BuscarEntidad and BuscarNomAsg for many lookups in a row: the
// abbreviations of a table hashed once, each to the first two records that
// carry it. It holds views into the table: valid while the table's
// abbreviations and count stay as they were.
class IndiceAbreviaturas
{
public:
    // The records in use as BuscarEntidad counts them.
    explicit IndiceAbreviaturas(const std::vector<Entidad> &tabla);
    // The first NNomAsgs subject names.
    explicit IndiceAbreviaturas(const std::vector<NomAsg> &tabla);

    // As BuscarEntidad on the table.
    int buscar(QByteArrayView abrev, int saltar) const;
    // The first record other than saltar whose ABREV is abrev, else
    // Ninguno: BuscarNomAsg on the subject names.
    int primera(QByteArrayView abrev, int saltar) const;

private:
    template <class R>
    void anotar(const std::vector<R> &tabla, int n);
    int conAbrev(QByteArrayView abrev, int saltar) const;

    struct Ranura
    {
        ClaveAbreviatura clave;
        int una = Ninguno;
        int otra = Ninguno;
    };
    // The slot that holds clave, else the free slot where it would go.
    std::size_t ranura(const ClaveAbreviatura &clave) const;

    std::vector<std::string_view> m_abrevs;
    // Open addressing over a power of two of slots, fewer than half of them
    // taken, each by the abbreviation of its first record; a slot whose una
    // is Ninguno is free.
    std::vector<Ranura> m_ranuras;
};

// The index of the first subject name other than saltar whose ABREV is abrev;
// Ninguno when none or abrev is empty.
int BuscarNomAsg(QByteArrayView abrev, int saltar);
// The first class line of subject, group and teacher asig, grup, prof in
// connection ncon; failing that the first one in any connection; else Ninguno.
int BuscarAsigConex(QByteArrayView asig, QByteArrayView grup, QByteArrayView prof, std::int16_t ncon);
int BuscarAsig(QByteArrayView asig, QByteArrayView grup, QByteArrayView prof);
