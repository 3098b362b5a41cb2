/*
 * Cuts typed text to the byte room of a free text's lines, stores it there, and records typed
 * lines once each for later choice.
 */
#include "solution/LineasTexto.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"

#include <cstring>

int LargoLineaTexto(int linea)
{
    return linea == 4 ? int(sizeof TextoLibre::Lineas[0]) - 2 : int(sizeof TextoLibre::Lineas[0]) - 1;
}

QByteArray LineaTexto(QStringView texto, int linea)
{
    return toCp1252(texto).left(LargoLineaTexto(linea));
}

void PonerLineaTexto(TextoLibre &t, int linea, QStringView texto)
{
    const QByteArray bytes = LineaTexto(texto, linea);
    char *destino = t.Lineas[linea];
    // Clears the terminator too, 26 bytes or 25 for the fifth line, so a shorter text leaves no
    // old tail.
    std::memset(destino, 0, std::size_t(LargoLineaTexto(linea)) + 1);
    std::memcpy(destino, bytes.constData(), std::size_t(bytes.size()));
}

void PonerMarcoTexto(TextoLibre &t, int marco)
{
    t.Lineas[4][sizeof t.Lineas[4] - 1] = char(marco);
}

void AnadirTextoCelda(dbase::Table &tabla, const QByteArray &linea)
{
    if (linea.isEmpty() || !tabla.isActive())
        return;
    // The key search runs on the current index; only a miss reaches append.
    tabla.editKey();
    tabla.fieldByName("TEXTO").setBytes(linea);
    if (tabla.gotoKey())
        return;
    tabla.append();
    tabla.fieldByName("TEXTO").setBytes(linea);
    tabla.post();
}
