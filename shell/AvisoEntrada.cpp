/*
 * Words and shows the warning for a refused entry; for example, NumerosAdmitidos(6, 2) speaks of
 * up to 6 characters, 2 of them decimals.
 */
#include "shell/AvisoEntrada.h"

#include "shell/TextosIdioma.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"

void AvisarNoAdmite(const QString &campo, const QString &admite)
{
    // Both texts are replaced in one pass, so a "%2" inside campo stays as it is.
    Mensaje(toCp1252(QStringLiteral("%1 solo admite %2.").arg(campo, admite)), TituloAtencion,
            MB_OK | MB_ICONEXCLAMATION);
}

QString NumerosAdmitidos(int caracteres, int decimales)
{
    if (decimales > 0)
        return QStringLiteral("n\u00fameros de hasta %1 caracteres, %2 de ellos decimales").arg(caracteres).arg(decimales);
    return QStringLiteral("n\u00fameros enteros de hasta %1 cifras").arg(caracteres);
}
