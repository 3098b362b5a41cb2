#include "solution/LineasConexion.h"

#include "core/Tablas.h"

#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"

namespace {

QByteArray campo(dbase::Table &tabla, const char *nombre)
{
    return tabla.fieldByName(nombre).asBytes().trimmed();
}

// A teacher or room of the line that stands for any ("*", "A*") or the one typed.
bool coincideOComodin(const QByteArray &deLinea, const char *escrito)
{
    return deLinea.contains('*') || deLinea == QByteArray(escrito);
}

bool coincide(dbase::Table &tabla, const CamposSesionEdicion &c)
{
    return campo(tabla, "ASIG") == QByteArray(c.Asig) && campo(tabla, "GRUP") == QByteArray(c.Grup)
        && coincideOComodin(campo(tabla, "PROF"), c.Prof) && coincideOComodin(campo(tabla, "AULA0"), c.Aula);
}

} // namespace

std::optional<std::int32_t> SeleccionarLineasConexion(dbase::Table &tabla, std::int32_t asig,
                                                      const CamposSesionEdicion &campos)
{
    // Every change of index orders the whole table again: the line is
    // sought by a range on "ID", which a line alone keeps.
    if (tabla.indexName() != QLatin1String("ID"))
        tabla.setIndexName(QStringLiteral("ID"));
    tabla.setRange({asig}, {asig});
    std::optional<std::int32_t> conex;
    if (tabla.eof()) {
        tabla.cancelRange();
    } else {
        // The range takes the key as it is stored; the number is read without blanks.
        const QByteArray ncon = tabla.fieldByName("NCON").asBytes();
        const QByteArray nconflex = tabla.fieldByName("NCONFLEX").asBytes();
        const auto rango = [&tabla](const char *indice, const QByteArray &valor) {
            tabla.setIndexName(QLatin1String(indice));
            tabla.setRange({valor}, {valor});
        };
        conex = Ninguno;
        if (!nconflex.trimmed().isEmpty()) {
            rango("NCONFLEX", nconflex);
            conex = nconflex.trimmed().toInt();
        } else if (!ncon.trimmed().isEmpty()) {
            rango("NCON", ncon);
            conex = ncon.trimmed().toInt();
        }
    }

    tabla.disableControls();
    tabla.first();
    while (!tabla.eof() && !coincide(tabla, campos))
        tabla.next();
    tabla.enableControls();
    return conex;
}
