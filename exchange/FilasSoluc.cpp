/*
 * Turns the placed pieces of the timetable into rows of a soluc table and holds the helpers both
 * export writers use. EscribirSoluc points the shared TablaSoluc at the target folder, empties it
 * and writes the real pieces that have a subject name, the FilasSoluc value deciding how SESIONES
 * is counted and which fields are added. The table must already be in that folder, put there
 * through CopiasExportacion. Destructors restore TablaSoluc and the busy state, also when an
 * exception passes.
 */
#include "exchange/FilasSoluc.h"

#include "database/DataMod.h"
#include "database/Reinicio.h"

#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/MainWindowServices.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/IndexCatalog.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/WholeTableWrite.h"

#include <QFile>
#include <QFileInfo>

#include <initializer_list>

namespace {

using dbase::Table;

// The first of the candidates that names a record of the table.
const Entidad *efectiva(const std::vector<Entidad> &tabla, std::initializer_list<std::int32_t> candidatos)
{
    // Candidates are tried in order, so a reassignment passed first wins over the piece's own
    // entity.
    for (const std::int32_t i : candidatos)
        if (IndiceValido(i) && std::size_t(i) < tabla.size())
            return &tabla[std::size_t(i)];
    return nullptr;
}

// The subject name of a piece; null when its index names none.
const NomAsg *nombreDe(const Sesion &pieza)
{
    if (!IndiceValido(pieza.NomAsg) || std::size_t(pieza.NomAsg) >= NomAsgs.size())
        return nullptr;
    const NomAsg &nombre = NomAsgs[std::size_t(pieza.NomAsg)];
    // An ID of Ninguno or above marks a record that names nothing, treated like a bad index.
    return nombre.ID < Ninguno ? &nombre : nullptr;
}

// E of a piece: its half-hour of the day plus 2; 0 when it is not placed.
int mediaHoraMas2(const Sesion &pieza)
{
    return pieza.Inicio < 0 ? 0 : pieza.Inicio % (2 * NumHoras) + 2;
}

// With half-hours, the half-hours of its session a row counts within the
// hour it starts in: the first piece on a half hour and the last on an hour
// count 1, a piece on an hour 2, a piece on a half hour inside 0.
double mediasHorasEnLaHora(const Sesion &pieza)
{
    // An even value is on the hour, an odd one on the half. Three pieces at 3, 4, 5 count 1, 2, 0
    // and three at 2, 3, 4 count 2, 0, 1, so both sessions add up to 3.
    const int e = mediaHoraMas2(pieza);
    if (pieza.Unidades <= 1)
        return 1;
    if (pieza.Pieza == 0 && e % 2 == 1)
        return 1;
    if (pieza.Pieza == pieza.Unidades - 1 && e % 2 == 0)
        return 1;
    return e % 2 == 0 ? 2 : 0;
}

double sesionesDe(const Sesion &pieza, FilasSoluc filas)
{
    if (filas == FilasSoluc::Intercambio && MediasHoras)
        return mediasHorasEnLaHora(pieza);
    // Duracion counts half-hours: 3 gives 1.5.
    return pieza.Duracion / 2.0;
}

void escribirFila(Table &soluc, const Sesion &pieza, const NomAsg &nombre, double sesiones, FilasSoluc filas)
{
    soluc.fieldByName("ASIG").setBytes(fieldBytes(nombre.ABREV));
    // When no candidate is valid the field keeps what append() left in it; groups and rooms below
    // work the same way.
    if (const Entidad *prof = efectiva(Profes, {pieza.ProfReasignado, pieza.Prof, pieza.ProfElegido}))
        soluc.fieldByName("PROF").setBytes(fieldBytes(prof->ABREV));
    if (const Entidad *grupo = efectiva(Grupos, {pieza.GrupoReasignado, pieza.Grupo})) {
        soluc.fieldByName("CODGRUPO").setBytes(fieldBytes(grupo->ABREV));
        soluc.fieldByName("TURNO").setBytes(fieldBytes(grupo->DatosGrupo.TURNO));
        soluc.fieldByName("NIVEL").setBytes(fieldBytes(grupo->DatosGrupo.NIVEL));
        soluc.fieldByName("CURSO").setBytes(fieldBytes(grupo->DatosGrupo.CURSO));
        soluc.fieldByName("GRUPO").setBytes(fieldBytes(grupo->DatosGrupo.GRUPO));
    }
    if (const Entidad *aula = efectiva(Aulas, {pieza.AulaReasignada, pieza.Aula, pieza.AulaElegida}))
        soluc.fieldByName("AULA").setBytes(fieldBytes(aula->ABREV));
    if (filas == FilasSoluc::Intercambio) {
        const Asig &linea = *ObtenerAsig(pieza.Asig);
        soluc.fieldByName("TAREA").setBytes(fieldBytes(linea.ACTIV));
        soluc.fieldByName("CCONCIERTO").setBytes(fieldBytes(linea.CCONCIERTO));
    }
    // With NumHoras 8 a day has 16 half-hours: Inicio 19 gives day 19 / 16 + 1 = 2 and HORA (3 +
    // 2) / 2 = 2.5, the second half of the second hour. A piece not placed gets 0 in both.
    soluc.fieldByName("DIA").setInt(pieza.Inicio < 0 ? 0 : pieza.Inicio / (2 * NumHoras) + 1);
    soluc.fieldByName("HORA").setDouble(mediaHoraMas2(pieza) / 2.0);
    soluc.fieldByName("SESIONES").setDouble(sesiones);
    soluc.fieldByName("NALUM").setInt(pieza.NALUM);
    soluc.fieldByName("MARCO").setBytes(pieza.Banda == 1 ? "1" : "0");
}

// TablaSoluc on another folder while this lives.
class SolucApuntada
{
public:
    // The old names are saved by the initialisers before anything changes; the table is closed
    // before it is pointed elsewhere, here and in the destructor.
    SolucApuntada(Table &tabla, const QString &alias)
        : m_tabla(tabla), m_alias(tabla.databaseName()), m_nombre(tabla.tableName())
    {
        m_tabla.close();
        m_tabla.setDatabaseName(alias);
        m_tabla.setTableName(QStringLiteral("Soluc.dbf"));
    }
    ~SolucApuntada()
    {
        m_tabla.close();
        m_tabla.setDatabaseName(m_alias);
        m_tabla.setTableName(m_nombre);
    }
    SolucApuntada(const SolucApuntada &) = delete;
    SolucApuntada &operator=(const SolucApuntada &) = delete;

private:
    Table &m_tabla;
    QString m_alias, m_nombre;
};

} // namespace

void CopiasExportacion::Copiar(const QString &destino, const QString &origen)
{
    if (!CopiarArchivo(destino, origen)) {
        // Remembered instead of thrown, so the remaining files are still tried; the tag list is
        // skipped for a table that was not copied.
        m_fallidas.append(origen);
        return;
    }
    if (!origen.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
        return;
    const QString lista = dbase::indexCatalogPath(origen);
    const QString listaCopia = dbase::indexCatalogPath(destino);
    // A list left from an earlier copy would describe another index, so it is removed when the
    // source has none.
    if (!QFileInfo::exists(lista))
        QFile::remove(listaCopia);
    else if (!CopiarArchivo(listaCopia, lista))
        m_fallidas.append(lista);
}

void CopiasExportacion::Comprobar() const
{
    if (m_fallidas.isEmpty())
        return;
    throw dbase::DatabaseError(fromCp1252(TextoTraducido("SCopiaFallida", "No se han podido copiar estos archivos:"))
                               + u'\n' + m_fallidas.join(u'\n'));
}

EsperaExportacion::EsperaExportacion()
{
    mainWindowServices().setBusy(true);
}

EsperaExportacion::~EsperaExportacion()
{
    mainWindowServices().setBusy(false);
}

void EscribirSoluc(dbase::Database &carpeta, FilasSoluc filas)
{
    Table &soluc = DataMod->TablaSoluc;
    // Built before the WholeTableWrite, which takes the table name set here.
    SolucApuntada apuntada(soluc, carpeta.name());
    {
        dbase::WholeTableWrite escritura(carpeta, soluc.tableName());
        DataMod->VaciarTabla(soluc);
        soluc.open();
        for (int i = 0; i <= UltimaSesion; ++i) {
            const Sesion *pieza = ObtenerSesion(i);
            if (!pieza || !PiezaReal(*pieza))
                continue;
            const NomAsg *nombre = nombreDe(*pieza);
            if (!nombre)
                continue;
            // Computed before append(), so a skipped piece leaves no started row. The int test
            // below drops 0 and also 0.5, a single half-hour when MediasHoras is off.
            const double sesiones = sesionesDe(*pieza, filas);
            // A row that reads no whole session is none of the exchange.
            if (filas == FilasSoluc::Intercambio && int(sesiones) == 0)
                continue;
            soluc.append();
            escribirFila(soluc, *pieza, *nombre, sesiones, filas);
            soluc.post();
        }
        escritura.commit();
    }
    soluc.close();
}
