/*
 * Fills the connections table from the core's connection headers and builds the class-line filter
 * for one connection. The number is the key throughout: it indexes Conexiones and MiembrosConex,
 * and ABREV is its text, from which the filter functions read it back.
 */
#include "dataentry/ListaConexiones.h"

#include "dataentry/ComunDatos.h"
#include "dataentry/LlenadoTablas.h"

#include "core/Tablas.h"

#include "platform/dbase/Table.h"

#include <algorithm>

namespace {

// Colours stored as white or more are none the grids can show.
constexpr std::int32_t Blanco = 16777215;

// Works on the core header itself, so the repaired values outlast the filling of the table.
void repararColores(Conex &c, int n)
{
    if (c.COLORFONDO >= Blanco)
        c.COLORFONDO = ColorDefecto(n);
    if (c.ESTILOFOND >= 8)
        c.ESTILOFOND = 0;
    if (c.COLORFUENT >= Blanco)
        c.COLORFUENT = 0;
}

} // namespace

void ConexATabla()
{
    dbase::Table &t = dm().TablaConex;
    const LlenadoTabla llenado(t);
    // The smallest of the three bounds keeps n valid in both vectors.
    const int numeros = std::min({MaxConexiones, int(Conexiones.size()), int(MiembrosConex.size())});
    for (int n = 0; n < numeros; ++n) {
        if (MiembrosConex[std::size_t(n)].empty())
            continue;
        Conex &c = Conexiones[std::size_t(n)];
        repararColores(c, n);
        t.append();
        t.fieldByName("ABREV").setBytes(QByteArray::number(n).rightJustified(3, '0'));
        t.fieldByName("COLORFONDO").setBytes(QByteArray::number(c.COLORFONDO));
        t.fieldByName("ESTILOFOND").setInt(c.ESTILOFOND);
        t.fieldByName("COLORFUENT").setBytes(QByteArray::number(c.COLORFUENT));
        t.post();
    }
}

bool ConexionFlexible(const QByteArray &abrev)
{
    bool ok = false;
    const int n = abrev.trimmed().toInt(&ok);
    // Text that is no number, or one out of range, counts as not flexible, so FiltroConexion falls
    // back to NCON.
    return ok && n >= 0 && n < std::min(MaxConexiones, int(Conexiones.size())) && Conexiones[std::size_t(n)].Tipo != 0;
}

QString FiltroConexion(const QByteArray &abrev)
{
    const QString campo = ConexionFlexible(abrev) ? QStringLiteral("NCONFLEX") : QStringLiteral("NCON");
    return campo + QStringLiteral("='") + QString::fromLatin1(abrev.trimmed()) + u'\'';
}
