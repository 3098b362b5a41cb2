/*
 * Turns the stored text of table fields into numbers, with both field readers trimming it first,
 * taking blank as 0 and ending in one shared error for text they cannot accept.
 */
#include "exchange/ValoresCampo.h"

#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Field.h"
#include "platform/dbase/FieldCodec.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

[[noreturn]] void noEsNumero(const QByteArray &campo, const QByteArray &texto, const QString &tabla)
{
    throw dbase::DatabaseError(QStringLiteral("\"%1\" is not a valid number in field %2 of table %3.")
                                   .arg(fromCp1252(texto), QString::fromLatin1(campo), tabla));
}

} // namespace

double NumeroComprobado(const dbase::Field &campo, const QString &tabla)
{
    return NumeroComprobado(campo.asBytes(), campo.name(), tabla);
}

double NumeroComprobado(const QByteArray &texto, const QByteArray &campo, const QString &tabla)
{
    const QByteArray numeroEscrito = texto.trimmed();
    if (numeroEscrito.isEmpty())
        return 0;
    const std::optional<double> numero = dbase::storedNumber(numeroEscrito);
    // Infinities and NaN are refused like unreadable text, so a returned value is finite.
    if (!numero || !std::isfinite(*numero))
        noEsNumero(campo, numeroEscrito, tabla);
    return *numero;
}

int EnteroComprobado(const dbase::Field &campo, const QString &tabla)
{
    const QByteArray texto = campo.asBytes().trimmed();
    if (texto.isEmpty())
        return 0;
    // Text must be a whole number within int: "3.5" throws here, while a numeric field holding 3.5
    // rounds to 4.
    if (campo.type() == dbase::FieldType::Character) {
        bool ok = false;
        const int entero = texto.toInt(&ok);
        if (!ok)
            noEsNumero(campo.name(), texto, tabla);
        return entero;
    }
    const double numero = std::round(NumeroComprobado(campo, tabla));
    // Checked before the cast, because converting a double outside int's range is undefined.
    if (std::abs(numero) > std::numeric_limits<int>::max())
        noEsNumero(campo.name(), texto, tabla);
    return int(numero);
}

int HorasEnteras(double horas)
{
    // The cast drops the fraction after clamping: 2.75 gives 2, 1200 gives 999, -5 gives -1.
    return int(std::clamp(horas, -1.0, 999.0));
}
