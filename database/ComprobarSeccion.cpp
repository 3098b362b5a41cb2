/*
 * Brackets a section of the data check with objects whose destructors undo what they set, and
 * gives records the row numbers that findings can name. SeccionEnCurso sets a flag in the shared
 * DataMod, which must exist first; two of them must not overlap, as the first to end clears the
 * flag for both. NumerarFilas walks a table and hands on IDs with their rows; its span form stores
 * them by ID and then fills the gaps.
 */
#include "database/ComprobarSeccion.h"

#include "database/DataMod.h"
#include "database/Error.h"

#include "core/Idioma.h"

#include "platform/dbase/Database.h"
#include "platform/dbase/RowView.h"
#include "platform/dbase/SteadyRead.h"
#include "platform/dbase/Table.h"

namespace {

// The ID of the row the table is on, as Field::asInt reads it. IDs are
// stored as plain digits, read here in place; any other text goes through
// the field.
int idDeFila(const dbase::Table &tabla, const dbase::Field &campoId)
{
    if (campoId.type() != dbase::FieldType::Numeric || campoId.isLookup())
        return campoId.asInt();
    const QByteArrayView texto = dbase::RowView(tabla).storedBytes(campoId);
    // Nine digits at most: 999999999 fits a 32-bit int, while ten digits may not.
    if (texto.isEmpty() || texto.size() > 9)
        return campoId.asInt();
    int id = 0;
    for (const char c : texto) {
        if (c < '0' || c > '9')
            return campoId.asInt();
        id = 10 * id + (c - '0');
    }
    return id;
}

} // namespace

QByteArray EncabezadoAsig()
{
    return TextoTraducido("SErrAsig", "EN ASIGNATURAS");
}

SeccionEnCurso::SeccionEnCurso()
{
    DataMod->Comprobando = 1;
}

SeccionEnCurso::~SeccionEnCurso()
{
    if (m_controles)
        DataMod->TablaErrores.enableControls();
    DataMod->Comprobando = 0;
}

void SeccionEnCurso::Encabezar(const QByteArray &encabezado, const char *tabla)
{
    // A second heading in the same section skips this, so the single enableControls in the
    // destructor stays in balance.
    if (!m_controles) {
        DataMod->TablaErrores.disableControls();
        m_controles = true;
    }
    AnotarError(encabezado.constData(), tabla, -1, -1);
}

TablaAbierta::TablaAbierta(dbase::Table &tabla) : m_tabla(tabla), m_abrio(!tabla.isActive())
{
    if (m_abrio)
        m_tabla.open();
}

TablaAbierta::~TablaAbierta()
{
    if (m_abrio)
        m_tabla.close();
}

void NumerarFilas(dbase::Table &tabla, int limite, bool conMarca, const std::function<void(int id, int fila)> &anotar)
{
    TablaAbierta abierta(tabla);
    const dbase::SteadyRead lectura(dbase::Database::get(tabla.databaseName()), tabla.tableName());
    const dbase::Table::Bookmark marca = conMarca ? tabla.bookmark() : dbase::Table::Bookmark{};
    tabla.disableControls();

    int fila = 0;
    tabla.first();
    if (!tabla.eof()) {
        const dbase::Field &campoId = tabla.fieldByName("ID");
        for (; !tabla.eof(); tabla.next()) {
            const int id = idDeFila(tabla, campoId);
            // Rows passed over use up no number: with limite 3, IDs 2, 7, 0 give (2, 1) and (0,
            // 2).
            if (id >= 0 && id < limite)
                anotar(id, ++fila);
        }
    }

    if (!marca.isNull() && tabla.bookmarkValid(marca))
        tabla.gotoBookmark(marca);
    tabla.enableControls();
}

void NumerarFilas(dbase::Table &tabla, std::span<std::int32_t> filas)
{
    // Entries are not cleared first, so an ID this walk does not meet keeps the positive number it
    // had.
    NumerarFilas(tabla, int(filas.size()), true, [filas](int id, int fila) { filas[std::size_t(id)] = fila; });
    NumerarSinFila(filas);
}

void NumerarSinFila(std::span<std::int32_t> filas)
{
    for (std::size_t id = 0; id < filas.size(); ++id)
        if (filas[id] <= 0)
            filas[id] = std::int32_t(id) + 1;
}
