/*
 * Sets up the tables of the working database from one list and binds their row events.
 * TablasDelModulo ties each table member to an alias, a file and an index; the constructor walks
 * it to name the tables, and Tablas walks it again to hand them out in the same order. Several
 * members share a file, often under different indexes. The handlers bound here run later, when a
 * table raises the event, and receive that table as their argument.
 */
#include "database/DataMod.h"

#include "core/Programa.h"

#include "platform/Paths.h"

#include <iterator>

namespace {

enum class Alias { Zentos, Planti };

struct TablaDelModulo
{
    // A pointer to member, not to an object: the list can be constant, and this->*t.tabla joins it
    // to a particular TDataMod.
    dbase::Table TDataMod::*tabla;
    Alias alias;
    const char *archivo;
    const char *indice;
};

// In the order the working-table reset closes them. The file names keep the
// spelling the program has always used; the layer finds them in any case.
const TablaDelModulo TablasDelModulo[] = {
    {&TDataMod::TablaNomAsg, Alias::Zentos, "Nomasg.dbf", "N"},
    {&TDataMod::TablaProf, Alias::Zentos, "prof.dbf", "N"},
    {&TDataMod::TablaGrup, Alias::Zentos, "grup.DBF", "N"},
    {&TDataMod::TablaAula, Alias::Zentos, "aula.DBF", "N"},
    {&TDataMod::TablaNomAsgList, Alias::Zentos, "NomAsg.dbf", "ABREV"},
    {&TDataMod::TablaProfList, Alias::Zentos, "prof.dbf", "ABREV"},
    {&TDataMod::TablaGrupList, Alias::Zentos, "grup.DBF", "ABREV"},
    {&TDataMod::TablaAulaList, Alias::Zentos, "aula.DBF", "ABREV"},
    {&TDataMod::TablaAsig, Alias::Zentos, "asig.dbf", "ASIG"},
    {&TDataMod::TablaAsigProf, Alias::Zentos, "AsigProf.DBF", "N"},
    {&TDataMod::TablaAsigEstruct, Alias::Zentos, "asig.DBF", "PROF"},
    {&TDataMod::TablaErrores, Alias::Zentos, "errores.dbf", ""},
    {&TDataMod::TablaConex, Alias::Zentos, "conex.dbf", "ABREV"},
    {&TDataMod::TablaTextosCelda, Alias::Zentos, "textocel.dbf", "TEXTO"},
    {&TDataMod::TablaDepart, Alias::Zentos, "Depart.dbf", "DEP"},
    {&TDataMod::TablaAsigDepart, Alias::Zentos, "AsigDepart.DBF", "N"},
    {&TDataMod::TablaProfTemp, Alias::Zentos, "proftemp.dbf", "ABREV"},
    {&TDataMod::TablaGrupTemp, Alias::Zentos, "gruptemp.dbf", "ABREV"},
    {&TDataMod::TablaAulaTemp, Alias::Zentos, "aulatemp.dbf", "ABREV"},
    {&TDataMod::TablaAsigTemp, Alias::Zentos, "asigtemp.dbf", "N"},
    {&TDataMod::TablaNomAsgPl, Alias::Planti, "NomAsgpl.dbf", "N"},
    {&TDataMod::TablaNivCurPl, Alias::Planti, "NivCurPl.dbf", "NIVCUR"},
    {&TDataMod::TablaNivCurPlList, Alias::Planti, "NivCurPl.dbf", "NIVCUR"},
    {&TDataMod::TablaAsigCurPl, Alias::Planti, "AsigCurPl.DBF", "NIVCUR"},
    {&TDataMod::TablaNomAsgPlList, Alias::Planti, "NomAsgpl.dbf", "ABREV"},
    {&TDataMod::TablaAsigEditSes, Alias::Zentos, "asig.DBF", "N"},
    {&TDataMod::TablaSoluc, Alias::Zentos, "soluc.DBF", ""},
    {&TDataMod::TablaSinColocar, Alias::Zentos, "SinColoc.DBF", "NUM"},
    {&TDataMod::TablaFijas, Alias::Zentos, "Fijas.DBF", "NUM"},
    {&TDataMod::TablaMarcadas, Alias::Zentos, "Marcadas.DBF", "NUM"},
    {&TDataMod::TablaReasig, Alias::Zentos, "Reasig.DBF", "NUM"},
    {&TDataMod::TablaColocadas, Alias::Zentos, "Coloc.DBF", "NUM"},
    {&TDataMod::TablaNoPref, Alias::Zentos, "noprefer.DBF", "NUM"},
    {&TDataMod::TablaNoProhib, Alias::Zentos, "noprohib.DBF", "NUM"},
    {&TDataMod::TablaNoAlter, Alias::Zentos, "noalter.DBF", "NUM"},
    {&TDataMod::TablaConfGen, Alias::Zentos, "confgen.DBF", ""},
    {&TDataMod::TablaInfoProf, Alias::Zentos, "infoprof.DBF", "NUM"},
    {&TDataMod::TablaProfDisp, Alias::Zentos, "profdisp.DBF", "NUM"},
    {&TDataMod::TablaAulasDisp, Alias::Zentos, "aulasdisp.DBF", "NUM"},
    {&TDataMod::TablaSTOcup, Alias::Zentos, "stocup.DBF", "ABREV"},
    {&TDataMod::TablaNivCur, Alias::Zentos, "NivCur.DBF", "NIVEL"},
    {&TDataMod::TablaConcierto, Alias::Zentos, "Concierto", "CODCONC"},
};
// Equals the number of dbase::Table members in the header. A member added there also needs a row
// here, or it gets no file name and Tablas leaves it out; the assertion counts rows only.
static_assert(std::size(TablasDelModulo) == 42);

} // namespace

// Null until the program sets it: EntidadesATablas then does nothing, while SeccionEnCurso
// requires it to be set.
TDataMod *DataMod = nullptr;

// Members are initialised in the order the header declares them, so Database must stay declared
// before the other two, which build their paths from Database.folder(). If that is /z, they get
// /z/plantillas/general, in the form nativePath gives it, and /z/Departamentos.
TDataMod::TDataMod(const QString &directorioActual)
    : Database(QStringLiteral("Zentos"), CarpetaProgramaDe(directorioActual)),
      DatabasePlanti(QStringLiteral("ZentosPl"), nativePath(Database.folder() + QStringLiteral("/plantillas/general"))),
      DatabaseDepart(QStringLiteral("ZentosDepart"), Database.folder() + QStringLiteral("/Departamentos"))
{
    for (const TablaDelModulo &t : TablasDelModulo) {
        dbase::Table &tabla = this->*t.tabla;
        tabla.setDatabaseName(t.alias == Alias::Zentos ? Database.name() : DatabasePlanti.name());
        tabla.setTableName(QString::fromLatin1(t.archivo));
        tabla.setIndexName(QString::fromLatin1(t.indice));
    }
    // The class lines under an entity page: the data-entry window sets the filter.
    TablaAsigEstruct.setFiltered(true);

    // Wraps a member function as an event handler. The stored lambda keeps this, so the TDataMod
    // must stay in place while its tables can raise events; the header deletes its copy
    // operations.
    const auto enlazar = [this](dbase::Table::Event &evento, void (TDataMod::*manejador)(dbase::Table &)) {
        evento = [this, manejador](dbase::Table &tabla) { (this->*manejador)(tabla); };
    };
    enlazar(TablaNomAsg.onNewRecord, &TDataMod::TablaNomAsgNewRecord);
    enlazar(TablaNomAsg.beforeDelete, &TDataMod::TablaNomAsgBeforeDelete);
    enlazar(TablaConcierto.onNewRecord, &TDataMod::TablaConciertoNewRecord);
    enlazar(TablaProf.onNewRecord, &TDataMod::TablaProfNewRecord);
    enlazar(TablaGrup.onNewRecord, &TDataMod::TablaGrupNewRecord);
    enlazar(TablaAula.onNewRecord, &TDataMod::TablaAulaNewRecord);
    enlazar(TablaProf.beforeDelete, &TDataMod::TablaProfBeforeDelete);
    enlazar(TablaGrup.beforeDelete, &TDataMod::TablaGrupBeforeDelete);
    enlazar(TablaAula.beforeDelete, &TDataMod::TablaAulaBeforeDelete);
    enlazar(TablaAsig.onNewRecord, &TDataMod::TablaAsigNewRecord);
    // Events belong to a table object, not to its file: TablaAsig and TablaAsigEstruct are both
    // over asig.dbf and each needs its own handlers, while TablaAsigEditSes, over the same file,
    // is given none here.
    enlazar(TablaAsigEstruct.onNewRecord, &TDataMod::TablaAsigEstructNewRecord);
    enlazar(TablaAsig.beforeDelete, &TDataMod::TablaAsigBeforeDelete);
    enlazar(TablaAsigEstruct.beforeDelete, &TDataMod::TablaAsigEstructBeforeDelete);
    enlazar(TablaAsigProf.onNewRecord, &TDataMod::TablaAsigProfNewRecord);
    enlazar(TablaAsigProf.beforeDelete, &TDataMod::TablaAsigProfBeforeDelete);
    enlazar(TablaAsigDepart.onNewRecord, &TDataMod::TablaAsigDepartNewRecord);
    enlazar(TablaAsigDepart.beforeDelete, &TDataMod::TablaAsigDepartBeforeDelete);
    enlazar(TablaAsigDepart.afterDelete, &TDataMod::TablaAsigDepartAfterDelete);
    enlazar(TablaNomAsgPl.onNewRecord, &TDataMod::TablaNomAsgPlNewRecord);
    enlazar(TablaNomAsgPl.beforePost, &TDataMod::TablaNomAsgPlBeforePost);
    enlazar(TablaNivCurPl.beforePost, &TDataMod::TablaNivCurPlBeforePost);
    enlazar(TablaAsigCurPl.onNewRecord, &TDataMod::TablaAsigCurPlNewRecord);
    enlazar(TablaAsigCurPl.beforePost, &TDataMod::TablaAsigCurPlBeforePost);

    // The course subjects show each subject's name from the template's list.
    TablaAsigCurPl.addLookupField("NOMBRE", QStringLiteral("ABREV"), TablaNomAsgPlList, QStringLiteral("ABREV"),
                                  "NOMBRE", 40);
}

// tabla supplies only its alias and file name, so its filter, index and current row do not limit
// what is removed.
void TDataMod::VaciarTabla(dbase::Table &tabla)
{
    dbase::Database::get(tabla.databaseName()).emptyTable(tabla.tableName());
}

// The pointers lead into this object and are valid only while it lives; the vector itself is built
// afresh for the caller.
std::vector<dbase::Table *> TDataMod::Tablas()
{
    std::vector<dbase::Table *> tablas;
    for (const TablaDelModulo &t : TablasDelModulo)
        tablas.push_back(&(this->*t.tabla));
    return tablas;
}
