/*
 * Keeps the recent paths in Historia as zero-terminated cp1252 text, an empty text marking a free
 * entry. AnotarEnHistoria clears older copies of the path, moves entries towards 0 and writes the
 * new one in 4; EntradasHistoria reads back from 4 and skips the free ones.
 */
#include "shell/Historia.h"

#include "shell/Config.h"

#include "platform/Cp1252.h"
#include "platform/Paths.h"

#include <cstring>

namespace {

// The bytes the settings file keeps of an entry, its zero included.
constexpr qsizetype BytesEntradaGuardada = 260;

bool vacia(int i)
{
    return Historia[i][0] == '\0';
}

bool iguales(int i, int j)
{
    return std::strcmp(Historia[i], Historia[j]) == 0;
}

void quitarRepetidas()
{
    // Of several equal entries the one with the lowest index stays; those cleared are passed over
    // when their turn as i comes.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            if (i != j && !vacia(i) && iguales(i, j))
                Historia[j][0] = '\0';
}

} // namespace

bool FueraDeLaNube(const QString &ruta)
{
    return !splitPath(ruta).dir.toUpper().contains(QLatin1String("NUBE"));
}

bool AnotarEnHistoria(const QString &ruta)
{
    if (ruta.isEmpty() || splitPath(ruta).ext.toUpper() != QLatin1String(".DAT") || !FueraDeLaNube(ruta))
        return false;
    // A cut or altered entry would open another file.
    const QByteArray bytes = toCp1252(ruta);
    // Reading the bytes back shows whether a character was lost in cp1252.
    if (bytes.size() >= BytesEntradaGuardada || fromCp1252(bytes) != ruta)
        return false;
    if (fieldBytes(Historia[4]) == bytes)
        return false;
    for (int i = 0; i < 4; ++i)
        if (fieldBytes(Historia[i]) == bytes)
            Historia[i][0] = '\0';
    quitarRepetidas();
    for (int i = 0; i < 5; ++i)
        if (!vacia(i + 1) && !iguales(i, i + 1))
            std::memcpy(Historia[i], Historia[i + 1], sizeof Historia[i]);
    setField(Historia[4], bytes);
    // The shift above can leave an entry twice.
    quitarRepetidas();
    return true;
}

QStringList EntradasHistoria()
{
    QStringList entradas;
    for (int i = 4; i >= 0; --i)
        if (!vacia(i))
            entradas << fieldText(Historia[i]);
    return entradas;
}
