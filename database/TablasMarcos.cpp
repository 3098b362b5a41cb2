/*
 * Creates, fills and reads back the working tables in which the two time frames are edited.
 * Loading and saving both walk SlotsConFila and pair rows with slots purely by position, so
 * NumHoras and PasoSlots must not change between the two calls. The horas flag of the TablaMarco
 * entry decides which core array takes part: MarcosHorarios for the periods, DiasHoras for the
 * weekday names. Start times are brought into one shape on the way back, not on the way out.
 */
#include "database/TablasMarcos.h"

#include "database/Catalogo.h"

#include "core/Estructura.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/WholeTableWrite.h"

#include <algorithm>
#include <cstring>

namespace {

template <std::size_t N>
QByteArray texto(const char (&campo)[N])
{
    return fieldBytes(campo);
}

// HORA and DURA may fill their ten bytes; the length byte beside them says how many are text.
template <std::size_t N>
void ponerConLongitud(char (&campo)[N], std::uint8_t &longitud, QByteArrayView valor)
{
    // A longer value is cut to the field's size, so longitud never exceeds N and the copy stays
    // inside campo.
    const std::size_t n = std::min<std::size_t>(std::size_t(valor.size()), N);
    std::memset(campo, 0, N);
    std::memcpy(campo, valor.data(), n);
    longitud = std::uint8_t(n);
}

// An empty part fails, so ":30" does not count as a time; neither does a part with a blank or a
// sign in it.
bool soloDigitos(QByteArrayView parte)
{
    return !parte.isEmpty() && parte.size() <= 2
        && std::ranges::all_of(parte, [](char c) { return c >= '0' && c <= '9'; });
}

QByteArray dosCifras(QByteArrayView parte)
{
    return parte.size() == 1 ? '0' + parte.toByteArray() : parte.toByteArray();
}

} // namespace

std::vector<int> SlotsConFila()
{
    std::vector<int> filas;
    // With NumHoras 7, a step of 2 gives slots 0, 2, ... 12 and a step of 1 gives 0 to 13.
    // FilasMarco caps the walk at the rows the core arrays have.
    for (int i = 0; i < std::min(2 * NumHoras, FilasMarco); i += PasoSlots())
        filas.push_back(i);
    return filas;
}

void CrearTablaMarco(dbase::Database &database, const TablaMarco &cual)
{
    const QString nombre = QString::fromLatin1(cual.archivo);
    if (database.tableExists(nombre))
        database.deleteTable(nombre);
    database.createTable(nombre, ArchivoDeTrabajo(nombre)->definicion);
}

void CargarTablaMarco(dbase::Table &tabla, const TablaMarco &cual)
{
    // The table is closed while its file is emptied and opened again only to receive the new rows.
    tabla.close();
    dbase::WholeTableWrite escritura(dbase::Database::get(tabla.databaseName()), tabla.tableName());
    dbase::Database::get(tabla.databaseName()).emptyTable(tabla.tableName());
    tabla.open();
    tabla.disableControls();
    for (const int i : SlotsConFila()) {
        const FilaMarco &fila = MarcosHorarios[cual.marco][i];
        tabla.append();
        tabla.fieldByName("N").setBytes(texto(fila.N));
        if (cual.horas) {
            tabla.fieldByName("TEXTO").setBytes(texto(fila.TEXTO));
            // What the key assignment reads: the text up to its terminator or the field's end.
            tabla.fieldByName("HORA").setBytes(texto(fila.HORA));
            tabla.fieldByName("DURA").setBytes(texto(fila.DURA));
        } else {
            for (int d = 0; d < MaxDias; ++d)
                tabla.fieldByName(CamposDias[d]).setBytes(texto(DiasHoras[cual.marco][d][i]));
        }
        tabla.post();
    }
    escritura.commit();
    tabla.enableControls();
}

void GuardarTablaMarco(dbase::Table &tabla, const TablaMarco &cual)
{
    tabla.disableControls();
    tabla.first();
    for (const int i : SlotsConFila()) {
        if (tabla.eof())
            break;
        FilaMarco &fila = MarcosHorarios[cual.marco][i];
        if (cual.horas) {
            setField(fila.TEXTO, tabla.fieldByName("TEXTO").asBytes());
            // The hour is normalised before it is measured: "8:5" is stored as "08:05" with
            // LongHora 5.
            ponerConLongitud(fila.HORA, fila.LongHora, HoraConCeros(tabla.fieldByName("HORA").asBytes()));
            ponerConLongitud(fila.DURA, fila.LongDura, tabla.fieldByName("DURA").asBytes());
        } else {
            for (int d = 0; d < MaxDias; ++d)
                setField(DiasHoras[cual.marco][d][i], tabla.fieldByName(CamposDias[d]).asBytes());
        }
        tabla.next();
    }
    tabla.enableControls();
}

QByteArray HoraConCeros(QByteArrayView hora)
{
    // The text is split at the first colon, so "8:5:0" leaves "5:0" as minutes, fails the digit
    // test and comes back unchanged.
    const qsizetype dosPuntos = hora.indexOf(':');
    if (dosPuntos < 0)
        return hora.toByteArray();
    const QByteArrayView horas = hora.first(dosPuntos);
    const QByteArrayView minutos = hora.sliced(dosPuntos + 1);
    if (!soloDigitos(horas) || !soloDigitos(minutos))
        return hora.toByteArray();
    return dosCifras(horas) + ':' + dosCifras(minutos);
}
