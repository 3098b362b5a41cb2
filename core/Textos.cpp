/*
 * Trims, upper-cases and fills fixed-size Windows-1252 fields, and turns abbreviations into record
 * indices. The lookups come in two forms: BuscarEntidad and BuscarNomAsg scan the shared tables on
 * each call, while IndiceAbreviaturas hashes a table once, with anotar filling the slots that
 * ranura finds and conAbrev reads. Both forms cut patterns with comoPatron and leave wildcards to
 * CoincideComodin, so a change to the matching rules must keep them in step.
 */
#include "core/Textos.h"

#include "core/Tablas.h"
#include "platform/Cp1252.h"
#include "platform/Cp1252Case.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <iterator>

namespace {

std::size_t longitud(std::span<const char> s)
{
    return strnlen(s.data(), s.size());
}

// Ends s after length characters, unless the text fills s.
void terminar(std::span<char> s, std::size_t length)
{
    if (length < s.size())
        s[length] = '\0';
}

constexpr char16_t Acentuadas[] = u"áéíóúÁÉÍÓÚäëïöüÄËÏÖÜâêîôûÂÊÎÔÛàèìòùÀÈÌÒÙñÑçÇ";
constexpr char SinAcento[] = "aeiouAEIOUaeiouAEIOUaeiouAEIOUaeiouAEIOUnNcC";
static_assert(std::size(Acentuadas) == std::size(SinAcento));
constexpr char16_t Signos[] = u"ªº!¡|@#$~%&¬/')(=?¿][+*}{,;><:€";
static_assert(std::size(Signos) == 31 + 1);

const std::array<char, 256> &tablaAcentos()
{
    static const std::array<char, 256> tabla = [] {
        // Starts as the identity, so a byte named in neither list maps to itself.
        std::array<char, 256> t{};
        for (std::size_t b = 0; b < t.size(); ++b)
            t[b] = static_cast<char>(b);
        // Each accented letter has one Windows-1252 byte, so byte i still lines up with
        // SinAcento[i]. The index goes through unsigned char because ñ, 0xF1, would be -15 where
        // char is signed.
        const QByteArray acentuadas = toCp1252(Acentuadas);
        for (qsizetype i = 0; i < acentuadas.size(); ++i)
            t[static_cast<unsigned char>(acentuadas[i])] = SinAcento[i];
        for (const char signo : toCp1252(Signos))
            t[static_cast<unsigned char>(signo)] = '-';
        return t;
    }();
    return tabla;
}

// An index field matches a text when it is Ninguno and the text is empty, a
// valid index whose record has that abbreviation, or anything else
// (Indeterminado), whatever the text.
template <class Record>
bool coincideIndice(std::int32_t indice, const std::vector<Record> &tabla, QByteArrayView texto)
{
    if (indice == Ninguno)
        return texto.isEmpty();
    if (indice >= 0 && indice < std::ssize(tabla))
        return QByteArrayView(tabla[std::size_t(indice)].ABREV) == texto;
    return true;
}

int buscarAsig(QByteArrayView asig, QByteArrayView grup, QByteArrayView prof,
               const std::function<bool(const Asig &)> &ademas)
{
    const int n = std::min(NAsigs, int(Asigs.size()));
    for (int i = 0; i < n; ++i) {
        const Asig &a = Asigs[std::size_t(i)];
        if (coincideIndice(a.NomAsg, NomAsgs, asig) && coincideIndice(a.Grupo, Grupos, grup)
            && coincideIndice(a.Prof, Profes, prof) && ademas(a))
            return i;
    }
    return Ninguno;
}

int cuentaDe(const std::vector<Entidad> &tabla)
{
    // The table is recognised by its address, so a copy of Grupos gives 0 records. The clamp keeps
    // a count that is negative or beyond the vector out of the loops.
    const int cuenta = &tabla == &Grupos ? NGrupos
                       : &tabla == &Profes ? NProfes
                       : &tabla == &Aulas  ? NAulas
                                           : 0;
    return std::clamp(cuenta, 0, int(tabla.size()));
}

constexpr qsizetype LargoPatron = 127;

// abrev as CoincideComodin reads a pattern: cut at 127 characters and at
// its first NUL.
QByteArrayView comoPatron(QByteArrayView abrev)
{
    abrev = abrev.first(std::min(abrev.size(), LargoPatron));
    const qsizetype nul = abrev.indexOf('\0');
    return nul < 0 ? abrev : abrev.first(nul);
}

// CoincideComodin(patron, suya, false) for a pattern comoPatron gave: a
// pattern without '*' only matches itself.
bool coincide(QByteArrayView patron, bool comodin, QByteArrayView suya)
{
    // Without '*' a cut and a comparison are enough, which spares the two buffer copies
    // CoincideComodin makes for each record.
    return comodin ? CoincideComodin(patron, suya, false) != 0 : suya.first(std::min(suya.size(), LargoPatron)) == patron;
}

std::string_view vista(QByteArrayView v)
{
    return {v.data(), std::size_t(v.size())};
}

} // namespace

char *QuitarBlancosDer(std::span<char> s)
{
    std::size_t n = longitud(s);
    while (n > 0 && s[n - 1] == ' ')
        --n;
    terminar(s, n);
    return s.data();
}

char *QuitarBlancosIzq(std::span<char> s)
{
    const std::size_t n = longitud(s);
    std::size_t blancos = 0;
    while (blancos < n && s[blancos] == ' ')
        ++blancos;
    if (blancos > 0) {
        // Source and destination overlap, hence memmove. For "  AB", blancos is 2 and n is 4: two
        // bytes move to the front and the terminator goes to position 2.
        std::memmove(s.data(), s.data() + blancos, n - blancos);
        terminar(s, n - blancos);
    }
    return s.data();
}

void CopiarEn(std::span<char> buf, QByteArrayView src, std::size_t pos)
{
    // Also keeps the unsigned buf.size() - pos below from wrapping round.
    if (pos >= buf.size())
        return;
    const std::size_t n = std::min(std::size_t(src.size()), buf.size() - pos);
    std::memcpy(buf.data() + pos, src.data(), n);
}

void PasarAMayusculas(std::span<char> s)
{
    const std::size_t n = longitud(s);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = toUpperCp1252(s[i]);
}

int CoincideComodin(QByteArrayView patron, QByteArrayView texto, bool mayus)
{
    constexpr qsizetype Max = 127;
    // One byte more than the longest copy and zero-filled, so both texts stay terminated although
    // CopiarEn writes no terminator.
    char p[Max + 1] = {};
    char t[Max + 1] = {};
    CopiarEn(p, patron.first(std::min(patron.size(), Max)), 0);
    CopiarEn(t, texto.first(std::min(texto.size(), Max)), 0);
    if (mayus) {
        PasarAMayusculas(p);
        PasarAMayusculas(t);
    }
    const QByteArrayView pv(p);
    const QByteArrayView tv(t);
    if (pv == tv || pv == "*")
        return 1;
    // With "*TES*" the last '*' is at the end, so the text must begin with the literal "*TES".
    // With "M*T" it is in the middle, and nothing but the identical text, caught above, matches.
    const qsizetype estrella = pv.lastIndexOf('*');
    if (estrella < 0)
        return 0;
    if (estrella == 0)
        return tv.contains(pv.sliced(1)) ? 1 : 0;
    if (estrella == pv.size() - 1)
        return tv.startsWith(pv.first(estrella)) ? 1 : 0;
    return 0;
}

QByteArray QuitarAcentos(QByteArrayView texto)
{
    const auto &tabla = tablaAcentos();
    QByteArray plano(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i)
        plano[i] = tabla[static_cast<unsigned char>(texto[i])];
    return plano;
}

char *CopiarAnsi(std::span<char> dst, QStringView texto)
{
    setField(dst.data(), dst.size(), toCp1252(texto));
    return dst.data();
}

char *CopiarAnsiN(std::span<char> dst, QStringView texto, int n)
{
    // A negative n becomes 0 before the cast, which would otherwise turn it into a huge size.
    return CopiarAnsi(dst.first(std::min(dst.size(), std::size_t(std::max(n, 0)))), texto);
}

int SiguienteCombinacion(std::uint8_t *sel, int n, int k)
{
    if (k <= 0)
        return 0;
    int i = 0;
    // Finds the end of the first run of consecutive values, resetting those before it to 0, 1, 2
    // and so on. With n = 5, {0,1,3} becomes {0,2,3} and gives 5 - 2 = 3; the last subset {2,3,4}
    // becomes {0,1,5} and gives 0, after which sel is no longer a valid subset.
    while (i < k - 1 && sel[i + 1] == sel[i] + 1) {
        sel[i] = std::uint8_t(i);
        ++i;
    }
    ++sel[i];
    return n - sel[i];
}

int BuscarEntidad(const std::vector<Entidad> &tabla, QByteArrayView abrev, int saltar)
{
    if (abrev.isEmpty())
        return Ninguno;
    const QByteArrayView patron = comoPatron(abrev);
    const bool comodin = patron.contains('*');
    const int n = cuentaDe(tabla);
    int hallada = Ninguno;
    for (int i = 0; i < n; ++i) {
        if (i == saltar)
            continue;
        const QByteArrayView suya(tabla[std::size_t(i)].ABREV);
        // An exact match wins even after an earlier wildcard hit, so the scan goes on once hallada
        // is Indeterminado.
        if (suya == abrev)
            return i;
        if (hallada == Ninguno && coincide(patron, comodin, suya))
            hallada = Indeterminado;
    }
    return hallada;
}

IndiceAbreviaturas::IndiceAbreviaturas(const std::vector<Entidad> &tabla)
{
    anotar(tabla, cuentaDe(tabla));
}

IndiceAbreviaturas::IndiceAbreviaturas(const std::vector<NomAsg> &tabla)
{
    anotar(tabla, std::clamp(NNomAsgs, 0, int(tabla.size())));
}

template <class R>
void IndiceAbreviaturas::anotar(const std::vector<R> &tabla, int n)
{
    static_assert(sizeof(R::ABREV) <= ClaveAbreviatura::Largo);
    m_abrevs.reserve(std::size_t(n));
    // At least 2n + 1 slots, rounded up to a power of two: 5 records get 16, an empty table gets
    // 1. That leaves a free slot, without which the search in ranura for an absent key would not
    // end.
    m_ranuras.assign(std::bit_ceil(2 * std::size_t(n) + 1), Ranura{});
    for (int i = 0; i < n; ++i) {
        const std::string_view abrev = vista(QByteArrayView(tabla[std::size_t(i)].ABREV));
        m_abrevs.push_back(abrev);
        const ClaveAbreviatura clave = ClaveAbreviatura::de(abrev);
        Ranura &r = m_ranuras[ranura(clave)];
        // Two records are enough, since a lookup skips at most one. If 3, 7 and 9 share an
        // abbreviation, skipping 3 gives 7, and 9 is never the answer.
        if (r.una == Ninguno) {
            r.clave = clave;
            r.una = i;
        } else if (r.otra == Ninguno) {
            r.otra = i;
        }
    }
}

std::size_t IndiceAbreviaturas::ranura(const ClaveAbreviatura &clave) const
{
    const std::size_t mascara = m_ranuras.size() - 1;
    // The mask works as a modulo because the size is a power of two; a slot taken by another key
    // sends the probe to the next one, wrapping from the last to slot 0.
    for (std::size_t i = std::size_t(clave.mezcla()) & mascara;; i = (i + 1) & mascara) {
        const Ranura &r = m_ranuras[i];
        if (r.una == Ninguno || r.clave == clave)
            return i;
    }
}

int IndiceAbreviaturas::primera(QByteArrayView abrev, int saltar) const
{
    // Empty is refused here and not in conAbrev, where a record with an empty ABREV has a valid
    // key of length 0.
    return abrev.isEmpty() ? Ninguno : conAbrev(abrev, saltar);
}

int IndiceAbreviaturas::conAbrev(QByteArrayView abrev, int saltar) const
{
    // A longer text must not reach ClaveAbreviatura::de, and anotar's compile-time check rules out
    // a record that carries one.
    if (std::size_t(abrev.size()) > ClaveAbreviatura::Largo)
        return Ninguno;
    const Ranura &r = m_ranuras[ranura(ClaveAbreviatura::de(vista(abrev)))];
    if (r.una == Ninguno)
        return Ninguno;
    return r.una != saltar ? r.una : r.otra;
}

int IndiceAbreviaturas::buscar(QByteArrayView abrev, int saltar) const
{
    if (abrev.isEmpty())
        return Ninguno;
    if (const int i = conAbrev(abrev, saltar); i != Ninguno)
        return i;
    const QByteArrayView patron = comoPatron(abrev);
    if (patron.contains('*')) {
        for (std::size_t i = 0; i < m_abrevs.size(); ++i)
            if (int(i) != saltar && CoincideComodin(patron, QByteArrayView(m_abrevs[i]), false))
                return Indeterminado;
        return Ninguno;
    }
    // Without a wildcard a pattern matches only itself: only one cut
    // shorter than abrev can still match.
    return patron.size() < abrev.size() && conAbrev(patron, saltar) != Ninguno ? Indeterminado : Ninguno;
}

int BuscarNomAsg(QByteArrayView abrev, int saltar)
{
    if (abrev.isEmpty())
        return Ninguno;
    const int n = std::min(NNomAsgs, int(NomAsgs.size()));
    for (int i = 0; i < n; ++i) {
        if (i != saltar && QByteArrayView(NomAsgs[std::size_t(i)].ABREV) == abrev)
            return i;
    }
    return Ninguno;
}

int BuscarAsigConex(QByteArrayView asig, QByteArrayView grup, QByteArrayView prof, std::int16_t ncon)
{
    // The connection is required in the first pass and dropped in the second, so a line of another
    // connection is the answer just when ncon has none.
    const int enConex = buscarAsig(asig, grup, prof, [ncon](const Asig &a) { return a.NCON == ncon; });
    return enConex != Ninguno ? enConex : BuscarAsig(asig, grup, prof);
}

int BuscarAsig(QByteArrayView asig, QByteArrayView grup, QByteArrayView prof)
{
    return buscarAsig(asig, grup, prof, [](const Asig &) { return true; });
}
