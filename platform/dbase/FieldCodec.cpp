#include "platform/dbase/FieldCodec.h"

#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace dbase {

QByteArrayView storedText(QByteArrayView raw)
{
    // Eight bytes at a time from the end: blanks and NULs are the only bytes
    // that OR 0x20 leaves at 0x20, so the bytes that stay set after taking
    // 0x20 off again are those of the text, the highest of them its last.
    static_assert(std::endian::native == std::endian::little);
    constexpr std::uint64_t blanks = 0x2020202020202020;
    qsizetype n = raw.size();
    for (std::uint64_t word = 0; n >= 8; n -= 8) {
        std::memcpy(&word, raw.data() + n - 8, sizeof word);
        if (const std::uint64_t text = (word | blanks) ^ blanks)
            return raw.first(n - 8 + (std::bit_width(text) + 7) / 8);
    }
    while (n > 0 && (raw[n - 1] == ' ' || raw[n - 1] == '\0'))
        --n;
    return raw.first(n);
}

QByteArrayView storedValue(QByteArrayView raw)
{
    const auto blanco = [](char c) { return c == '\0' || c == ' ' || (c >= '\t' && c <= '\r'); };
    qsizetype from = 0;
    qsizetype to = raw.size();
    while (from < to && blanco(raw[from]))
        ++from;
    while (to > from && blanco(raw[to - 1]))
        --to;
    return raw.sliced(from, to - from);
}

namespace {

constexpr std::array<double, 16> exactPowersOfTen{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The numbers fields mostly hold, read in one pass as they are stored:
// blanks, a minus or not, then at most 15 digits with at most one point
// among them, then only bytes that storedValue trims. Their digits make a
// whole number below 2^53 and their decimals an exact power of ten, so one
// division gives the double nearest the text, as a full parse does. False
// for any other text.
bool plainDecimal(QByteArrayView raw, double &value)
{
    const char *p = raw.data();
    const char *const end = p + raw.size();
    while (p != end && *p == ' ')
        ++p;
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    std::uint64_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned('0');
        if (digit < 10) {
            digits = digits * 10 + digit;
            ++count;
            decimals += point ? 1 : 0;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (count == 0 || count > 15)
        return false;
    for (; p != end; ++p)
        if (*p != ' ' && *p != '\0' && (*p < '\t' || *p > '\r'))
            return false;
    const double magnitude = static_cast<double>(digits) / exactPowersOfTen[std::size_t(decimals)];
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

std::optional<double> storedNumber(QByteArrayView raw)
{
    if (double plain = 0; plainDecimal(raw, plain))
        return plain;
    QByteArrayView text = storedValue(raw);
    // Other writers put an explicit plus sign, or a decimal comma where the
    // number has no point; other readers take both.
    if (text.startsWith('+') && text.size() > 1 && text[1] != '-' && text[1] != '+')
        text = text.sliced(1);
    if (text.isEmpty())
        return std::nullopt;
    if (double plain = 0; plainDecimal(text, plain))
        return plain;
    QByteArray withPoint;
    if (text.count(',') == 1 && !text.contains('.')) {
        withPoint = text.toByteArray().replace(',', '.');
        text = withPoint;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<bool> storedLogical(QByteArrayView raw)
{
    raw = storedValue(raw);
    switch (raw.isEmpty() ? ' ' : raw[0]) {
    case 'T': case 't': case 'Y': case 'y':
        return true;
    case 'F': case 'f': case 'N': case 'n':
        return false;
    default:
        return std::nullopt;
    }
}

QDate storedDate(QByteArrayView raw)
{
    return QDate::fromString(QString::fromLatin1(storedValue(raw)), u"yyyyMMdd");
}

namespace {

// digits, then a point when asked and `zeros` zeros, right-aligned in the
// field, blanks before.
void putDigits(char *raw, const FieldDef &def, QByteArrayView digits, bool point, qsizetype zeros)
{
    const qsizetype size = digits.size() + (point ? 1 : 0) + zeros;
    if (size > def.length)
        throw DatabaseError(QStringLiteral("The number %1 does not fit field %2 (%3 characters).")
                                .arg(QString::fromLatin1(digits.toByteArray() + (point ? "." : "")
                                                         + QByteArray(zeros, '0')),
                                     QString::fromLatin1(def.name))
                                .arg(def.length));
    std::memset(raw, ' ', def.length - size);
    char *out = raw + def.length - size;
    std::memcpy(out, digits.data(), digits.size());
    out += digits.size();
    if (point)
        *out++ = '.';
    std::memset(out, '0', zeros);
}

// 2^53: every whole number below it is a double, and converts exactly.
constexpr double ExactIntegers = 9007199254740992.0;

// How many digits n has, counted without dividing: the bit length gives the
// digits within one, which a power of ten settles.
int digitCount(unsigned long long n)
{
    static constexpr auto powers = [] {
        std::array<unsigned long long, 20> p{1};
        for (std::size_t i = 1; i < p.size(); ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    // Odd, n has as many digits as before: every power of ten past 1 is even.
    const unsigned long long odd = n | 1;
    const int guess = (std::bit_width(odd) * 1233) >> 12;
    return guess + (odd >= powers[std::size_t(guess)] ? 1 : 0);
}

// A whole number with the field's decimals as zeros, right-aligned, blanks
// before: its digits set in place from the last back. False, the field
// untouched, when it does not fit. Kept inline in both of its writers, which
// fill tables.
[[gnu::always_inline]] inline bool putWhole(char *raw, const FieldDef &def, long long integer)
{
    const unsigned long long magnitude = integer < 0 ? 0ULL - static_cast<unsigned long long>(integer)
                                                     : static_cast<unsigned long long>(integer);
    const int size = digitCount(magnitude) + (integer < 0 ? 1 : 0);
    const int fraction = def.decimals > 0 ? def.decimals + 1 : 0;
    const int blanks = def.length - fraction - size;
    if (blanks < 0)
        return false;
    char *out = raw + def.length;
    for (int i = 0; i < def.decimals; ++i)
        *--out = '0';
    if (fraction > 0)
        *--out = '.';
    // Two digits at a time, from a table of the hundred pairs.
    static constexpr auto pairs = [] {
        std::array<char, 200> p{};
        for (std::size_t i = 0; i < 100; ++i) {
            p[2 * i] = char('0' + i / 10);
            p[2 * i + 1] = char('0' + i % 10);
        }
        return p;
    }();
    unsigned long long rest = magnitude;
    for (; rest >= 100; rest /= 100) {
        out -= 2;
        std::memcpy(out, &pairs[std::size_t(rest % 100) * 2], 2);
    }
    if (rest >= 10) {
        out -= 2;
        std::memcpy(out, &pairs[std::size_t(rest) * 2], 2);
    } else {
        *--out = char('0' + rest);
    }
    if (integer < 0)
        *--out = '-';
    while (out != raw)
        *--out = ' ';
    return true;
}

// value with exactly the field's decimals. Past the digits that tell one
// double from the next come zeros, not the binary expansion's noise: a wide
// field shows -123.456789012345000, not -123.456789012344998. Apart from the
// whole numbers that fit, so as not to weigh on their way.
[[gnu::noinline]] void putFormatted(char *raw, const FieldDef &def, double value)
{
    if (!std::isfinite(value))
        throw DatabaseError(QStringLiteral("Field %1 cannot hold this number.").arg(QString::fromLatin1(def.name)));
    char shortest[400];
    // Whole numbers print as integers: the same digits, without the search
    // for the shortest fraction. Minus zero keeps its sign.
    const long long integer = std::abs(value) < ExactIntegers ? static_cast<long long>(value) : 0;
    const bool whole = static_cast<double>(integer) == value && !(value == 0 && std::signbit(value));
    const auto [end, ec] = whole ? std::to_chars(shortest, shortest + sizeof shortest, integer)
                                 : std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::fixed);
    const QByteArrayView text(shortest, ec == std::errc() ? end - shortest : 0);
    const char *dot = std::find(text.begin(), text.end(), '.');
    const qsizetype point = dot == text.end() ? -1 : dot - text.begin();
    const qsizetype fraction = point < 0 ? 0 : text.size() - point - 1;
    if (text.isEmpty() || fraction > def.decimals)
        putDigits(raw, def, QByteArray::number(value, 'f', def.decimals), false, 0);
    else
        putDigits(raw, def, text, def.decimals > 0 && point < 0, def.decimals - fraction);
}

} // namespace

// Formatted in place: filling a table writes many numbers. Whole numbers,
// the most written, go straight into the field when they fit; minus zero
// keeps its sign, and a number that is none compares false.
void putNumber(char *raw, const FieldDef &def, double value)
{
    if (value > -ExactIntegers && value < ExactIntegers) {
        const auto integer = static_cast<long long>(value);
        if (static_cast<double>(integer) == value && !(integer == 0 && std::signbit(value))
            && putWhole(raw, def, integer))
            return;
    }
    putFormatted(raw, def, value);
}

void putInteger(char *raw, const FieldDef &def, int value)
{
    if (!putWhole(raw, def, value))
        putFormatted(raw, def, value);
}

void putLogical(char *raw, bool value)
{
    raw[0] = value ? 'T' : 'F';
}

void putDate(char *raw, QDate value)
{
    if (!value.isValid()) {
        putBlank(raw, 8);
        return;
    }
    putText(raw, 8, value.toString(u"yyyyMMdd").toLatin1());
}

void putBlank(char *raw, int length)
{
    std::memset(raw, ' ', length);
}

double KeyValue::number() const
{
    if (const double *d = std::get_if<double>(&m_value))
        return *d;
    return storedNumber(std::get<QByteArray>(m_value)).value_or(0.0);
}

QByteArray KeyValue::text() const
{
    if (const double *d = std::get_if<double>(&m_value))
        return QByteArray::number(*d, 'g', 15);
    return std::get<QByteArray>(m_value);
}

namespace {

// Primary weight of each byte: letters weigh as their unaccented capital
// (twice its code, plus one for Ñ so that it follows N); other bytes weigh
// twice their own value.
std::array<quint16, 256> makeWeights()
{
    std::array<quint16, 256> weights{};
    for (int b = 0; b < 256; ++b) {
        weights[b] = quint16(2 * b);
        const char byte = char(b);
        const QString decoded = fromCp1252(QByteArrayView(&byte, 1));
        if (decoded.size() != 1 || !decoded[0].isLetter())
            continue;
        const QChar base = decoded.normalized(QString::NormalizationForm_D)[0].toUpper();
        if (base.unicode() < 'A' || base.unicode() > 'Z')
            continue;
        const bool enye = decoded[0].toUpper() == QChar(0xD1);
        weights[b] = quint16(2 * base.unicode() + (enye ? 1 : 0));
    }
    return weights;
}

const std::array<quint16, 256> &textWeights()
{
    static const std::array<quint16, 256> weights = makeWeights();
    return weights;
}

} // namespace

int compareNumbers(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b)
        return int(a.has_value()) - int(b.has_value());
    return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

int compareText(QByteArrayView a, QByteArrayView b)
{
    // Held here, not asked for per call: a sort compares millions of times.
    static const std::array<quint16, 256> &weights = textWeights();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const quint16 wa = weights[std::uint8_t(a[i])], wb = weights[std::uint8_t(b[i])];
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int raw = std::memcmp(a.data(), b.data(), n);
    return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

// Sixteen bits for each weight, the first byte's highest, nothing (0) past
// the text's end. A missing byte weighs as a NUL, the only byte of weight 0:
// when that decides, the shorter text has the smaller lead, as compareText
// has it first.
std::uint64_t textLead(QByteArrayView text)
{
    static const std::array<quint16, 256> &weights = textWeights();
    std::uint64_t lead = 0;
    for (qsizetype i = 0; i < 4; ++i)
        lead = lead << 16 | (i < text.size() ? weights[std::uint8_t(text[i])] : 0U);
    return lead;
}

namespace {

// A whole number as this layer writes it, which most number fields hold:
// blanks, then digits up to the field's end, no zero before them but a lone
// one, and few enough of them to be read exactly. Two such numbers of one
// field order as their bytes do, and are equal only with equal bytes.
bool plainWhole(QByteArrayView raw)
{
    if (raw.size() > 15)
        return false;
    const char *p = raw.data();
    const char *const end = p + raw.size();
    while (p != end && *p == ' ')
        ++p;
    if (p == end || (*p == '0' && p + 1 != end))
        return false;
    return std::all_of(p, end, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

int compareField(const FieldDef &def, QByteArrayView a, QByteArrayView b)
{
    switch (def.type) {
    case FieldType::Numeric:
    case FieldType::Float:
        // Keys of rows this layer wrote, the most compared, are told apart without reading them.
        if (a.size() == b.size() && plainWhole(a) && plainWhole(b)) {
            const int c = std::memcmp(a.data(), b.data(), std::size_t(a.size()));
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        return compareNumbers(storedNumber(a), storedNumber(b));
    default:
        return compareText(storedText(a), storedText(b));
    }
}

int compareFieldToValue(const FieldDef &def, QByteArrayView raw, const KeyValue &value)
{
    switch (def.type) {
    case FieldType::Numeric:
    case FieldType::Float:
        return compareNumbers(storedNumber(raw),
                              value.isNumber() ? std::optional(value.number()) : storedNumber(value.text()));
    default:
        return compareText(storedText(raw), storedText(value.text()));
    }
}

} // namespace dbase
