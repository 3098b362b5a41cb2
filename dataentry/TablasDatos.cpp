/*
 * Carries teachers, groups, rooms and subject names between the core's arrays and their working
 * tables. EntidadesATabla and NomAsgATabla empty a table and append the records; EntidadesAMemoria
 * and NomAsgsAMemoria post a pending edit, read the rows back by ID and then run the checks. Clase
 * lets one pair of functions serve three kinds, and the NumFila arrays remember a row number for
 * an ID. The rename functions copy a new abbreviation from the core record to whatever refers to
 * it by index, so the record must be updated first. CrearNivCur derives the level and course list
 * from the groups, and PonerNivCur copies its current row elsewhere.
 */
#include "dataentry/TablasDatos.h"
#include "dataentry/ComunDatos.h"
#include "dataentry/LlenadoTablas.h"

#include "database/Catalogo.h"
#include "database/Comprobar.h"
#include "database/DataMod.h"
#include "database/VentanaDatos.h"
#include "database/VentanaPrincipal.h"

#include "core/Estructura.h"
#include "core/Patrones.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/Cp1252Case.h"
#include "platform/dbase/RowView.h"
#include "platform/dbase/SteadyRead.h"
#include "platform/dbase/Table.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <span>

namespace {

// What tells the three kinds apart.
struct Clase
{
    dbase::Table &tabla;
    dbase::Table &lista;
    std::vector<Entidad> &registros;
    // A reference to the core's counter, so k.cuenta = 0 resets NProfes, NGrupos or NAulas even
    // through a const Clase.
    int &cuenta;
    // IDs run from 0 to limite - 1; rows and records with another ID are passed over.
    int limite;
    // Indexed by ID, not by position; the row numbers in it start at 1.
    std::span<std::int32_t> numFila;
    const char *seccion;
    // Whether EntidadesATabla ends the table with a "*" row for the undetermined teacher or room.
    bool conAsterisco;
    const char *nombreAsterisco;
    // The copy of rows into their core records, the table's fields found once.
    std::function<void(int id)> (*lector)(dbase::Table &tabla);
};

// The returned function keeps its own Campos, built once here, so a walk over many rows does not
// look the fields up by name again for each.
template <class Campos, void (*filaAMemoria)(const Campos &, int)>
std::function<void(int id)> lector(dbase::Table &tabla)
{
    return [campos = Campos(tabla)](int id) { filaAMemoria(campos, id); };
}

// The settings behind conAsterisco are read at the call, so a Clase should be asked for anew and
// not kept. Rooms leave the switch and return below it, which gives each path a return value.
Clase clase(ClaseEntidad c)
{
    TDataMod &d = dm();
    switch (c) {
    case ClaseEntidad::Prof:
        return {d.TablaProf, d.TablaProfList, Profes, NProfes, MaxProfes, NumFilaProf, "Prof", ProfIndet != 0,
                "***Asig. con Prof. indeterminado***", &lector<CamposTablaProf, &ProfAMemoria>};
    case ClaseEntidad::Grup:
        return {d.TablaGrup, d.TablaGrupList, Grupos, NGrupos, MaxGrupos, NumFilaGrup, "Grup", false, "",
                &lector<CamposTablaGrup, &GrupoAMemoria>};
    case ClaseEntidad::Aula:
        break;
    }
    return {d.TablaAula,
            d.TablaAulaList,
            Aulas,
            NAulas,
            MaxAulas,
            NumFilaAula,
            "Aula",
            AulaIndet != 0 || AulasAlter != 0,
            "***Asig. con Aula indeterminada***",
            &lector<CamposTablaAula, &AulaAMemoria>};
}

template <std::size_t N>
void escribir(dbase::Table &t, const char *campo, const char (&valor)[N])
{
    t.fieldByName(campo).setBytes(fieldBytes(valor));
}

// The grid is spread over two fields, cut where PartirCuad cuts it; both are written each time, so
// a shorter week leaves no old tail in CUAD2.
void escribirCuad(dbase::Table &t, const char (&cuad)[TamCuad])
{
    const PartesCuad partes = PartirCuad(cuad);
    t.fieldByName("CUAD1").setBytes(partes.cuad1);
    t.fieldByName("CUAD2").setBytes(partes.cuad2);
}

void escribirPref(dbase::Table &t, const char (&pref)[TamPref])
{
    char texto[TamTextoPref] = {};
    PrefATexto(pref, texto);
    escribir(t, "PREF", texto);
}

// Fills the current row, which the caller has appended and will post. The fields common to the
// three kinds stand outside the switch; a field written inside it belongs to the tables of those
// kinds.
void filaEntidad(ClaseEntidad c, dbase::Table &t, const Entidad &e)
{
    t.fieldByName("N").setInt(e.N);
    t.fieldByName("ID").setInt(e.ID);
    escribir(t, "ABREV", e.ABREV);
    switch (c) {
    case ClaseEntidad::Prof:
        escribir(t, "NOMBRE", e.NOMBRE);
        t.fieldByName("MAXHDIA").setInt(e.MAXHDIA);
        t.fieldByName("MINHDIA").setInt(e.MINHDIA);
        escribir(t, "DEPART", e.DEPART);
        escribir(t, "EMAIL", e.EMAIL);
        break;
    case ClaseEntidad::Grup:
        escribir(t, "TURNO", e.DatosGrupo.TURNO);
        escribir(t, "NIVEL", e.DatosGrupo.NIVEL);
        escribir(t, "CURSO", e.DatosGrupo.CURSO);
        escribir(t, "GRUPO", e.DatosGrupo.GRUPO);
        escribir(t, "TUTOR", e.DatosGrupo.TUTOR);
        t.fieldByName("MAXALUM").setInt(e.MAXALUM);
        escribir(t, "DESCRIP", e.DESCRIP);
        t.fieldByName("BANDAH").setBytes(QByteArray::number(e.BANDAH));
        break;
    case ClaseEntidad::Aula:
        escribir(t, "NOMBRE", e.NOMBRE);
        escribir(t, "EDIFICIO", e.EDIFICIO);
        t.fieldByName("MAXALUM").setInt(e.MAXALUM);
        break;
    }
    escribirPref(t, e.Pref);
    escribirCuad(t, e.Cuad);
}

// A whole number, or nothing for a text that is none.
std::optional<std::int64_t> numero(QByteArrayView texto)
{
    // Up to 18 digits cannot overflow 64 bits, so the sum needs no check: "255" goes 2, 25, 255.
    // Signs and longer texts go to toLongLong, which reports overflow as failure; an empty text
    // fails there too and gives nothing.
    const QByteArrayView t = texto.trimmed();
    // Mostly a few bare digits, read here; anything else as Qt reads it.
    if (!t.isEmpty() && t.size() <= 18 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::accumulate(t.begin(), t.end(), std::int64_t(0),
                               [](std::int64_t n, char c) { return n * 10 + (c - '0'); });
    bool ok = false;
    const std::int64_t n = t.toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

QByteArray mayusculas(QByteArray texto)
{
    for (char &c : texto)
        c = toUpperCp1252(c);
    return texto;
}

// Colours stored as white or more are none the grids can show.
constexpr std::int64_t Blanco = 16777215;

} // namespace

// Each hour has two half hours, so the used part is days * hours * 2 bytes, held within the array.
// 5 days of 8 hours give 80 bytes, all in the first part, and the second is empty; 7 days of 16
// hours give 224, split into 200 and 24 if TamCuad reaches that far.
PartesCuad PartirCuad(const char (&cuad)[TamCuad])
{
    const int usados = std::clamp(NumDias * NumHoras * 2, 0, int(TamCuad));
    const QByteArray todo(cuad, usados);
    return {todo.left(200), todo.mid(200)};
}

// Both tables are closed before the working one is emptied, and the list is opened again at the
// end, when the new rows are there to be seen.
void EntidadesATabla(ClaseEntidad c)
{
    const Clase k = clase(c);
    k.tabla.close();
    k.lista.close();
    dm().VaciarTabla(k.tabla);
    k.tabla.open();
    k.tabla.disableControls();
    dm().CargandoTablas = 1;
    // Runs on an exception as well, so CargandoTablas cannot stay raised nor the controls disabled
    // after a failed post.
    const auto fin = qScopeGuard([&k] {
        dm().CargandoTablas = 0;
        k.tabla.first();
        k.tabla.enableControls();
        k.lista.open();
    });
    for (int j = 0; j < std::min(k.cuenta, int(k.registros.size())); ++j) {
        const Entidad &e = k.registros[std::size_t(j)];
        // Free records and IDs past the limit get no row; numFila is indexed by the ID, so this
        // test must come first.
        if (e.ID < 0 || e.ID >= k.limite)
            continue;
        k.numFila[std::size_t(e.ID)] = j + 1;
        k.tabla.append();
        filaEntidad(c, k.tabla, e);
        k.tabla.post();
    }
    // Comes after the records, with N 0. Groups do not get this row, which is why NOMBRE can be
    // written here although filaEntidad gives groups none.
    if (k.conAsterisco) {
        k.tabla.append();
        k.tabla.fieldByName("N").setInt(0);
        k.tabla.fieldByName("ID").setInt(Indeterminado);
        k.tabla.fieldByName("ABREV").setBytes("*");
        k.tabla.fieldByName("NOMBRE").setBytes(k.nombreAsterisco);
        k.tabla.post();
    }
}

// Reads the whole table back into the core records, in the table's current order, and puts the
// cursor back where it was before the checks run.
void EntidadesAMemoria(ClaseEntidad c)
{
    const Clase k = clase(c);
    if (!k.tabla.isActive())
        k.tabla.open();
    // A row still being edited is posted first, or the walk would leave its changes behind; the
    // list is refreshed after that so that it shows them too.
    if (k.tabla.state() != dbase::Table::State::Browse)
        k.tabla.post();
    if (k.lista.isActive())
        k.lista.refresh();
    // An empty group table changes nothing in the core and skips the checks, while an empty
    // teacher or room table goes on and brings its count to 0.
    if (c == ClaseEntidad::Grup && k.tabla.isEmpty())
        return;
    const dbase::Table::Bookmark marca = k.tabla.bookmark();
    k.tabla.disableControls();
    {
        // The inner block makes this run before ComprobarEntidades, so the checks find the cursor
        // restored and the controls enabled. The bookmark is tested because its row may no longer
        // be there.
        const auto fin = qScopeGuard([&k, &marca] {
            if (!marca.isNull() && k.tabla.bookmarkValid(marca))
                k.tabla.gotoBookmark(marca);
            k.tabla.enableControls();
        });
        k.cuenta = 0;
        int fila = 1;
        // Declared after fin and so destroyed before it: the steady read covers the walk and has
        // ended when the cursor moves back.
        const dbase::SteadyRead lectura(dbase::Database::get(k.tabla.databaseName()), k.tabla.tableName());
        const dbase::Field &campoId = k.tabla.fieldByName("ID");
        std::function<void(int)> filaAMemoria;
        for (k.tabla.first(); !k.tabla.eof(); k.tabla.next()) {
            const int id = dbase::RowView(k.tabla).asInt(campoId);
            if (id < 0 || id >= k.limite)
                continue;
            // Found at the first row read, as each row's copy would find them.
            if (!filaAMemoria)
                filaAMemoria = k.lector(k.tabla);
            filaAMemoria(id);
            // Rows passed over take no number: IDs 4, -1 and 2 in table order give row 1 to ID 4
            // and row 2 to ID 2.
            k.numFila[std::size_t(id)] = fila++;
        }
    }
    ComprobarEntidades(k.seccion, -1);
    ventanaPrincipal().AjustarPaneles();
}

// Besides filling the table it corrects the core: r is a reference, so a colour or style out of
// range is replaced in the record itself before it is written.
void NomAsgATabla()
{
    TDataMod &d = dm();
    dbase::Table &t = d.TablaNomAsg;
    t.close();
    d.TablaNomAsgList.close();
    d.VaciarTabla(t);
    t.open();
    t.disableControls();
    d.CargandoTablas = 1;
    const auto fin = qScopeGuard([&] {
        d.CargandoTablas = 0;
        t.first();
        t.enableControls();
        d.TablaNomAsgList.open();
    });
    int n = 0;
    for (int i = 0; i < std::min(NNomAsgs, MaxNomAsgs); ++i) {
        NomAsg &r = NomAsgs[std::size_t(i)];
        if (r.ID < 0 || r.ID >= MaxNomAsgs)
            continue;
        NumFilaNomAsg[std::size_t(r.ID)] = i + 1;
        // The limit itself is excluded: a font colour of 16777215 becomes 0 and 16777214 stays.
        // The background falls back to a default colour instead of 0, and a fill style above 7 to
        // 0.
        if (r.COLORFUENT >= Blanco)
            r.COLORFUENT = 0;
        if (r.COLORFONDO >= Blanco)
            r.COLORFONDO = ColorDefecto(i);
        if (r.ESTILOFOND > 7)
            r.ESTILOFOND = 0;
        t.append();
        t.fieldByName("N").setInt(++n);
        t.fieldByName("ID").setInt(r.ID);
        escribir(t, "ABREV", r.ABREV);
        escribir(t, "ABREV8", r.ABREV8);
        escribir(t, "NOMBRE", r.NOMBRE);
        t.fieldByName("POND").setInt(r.POND);
        t.fieldByName("ACTIV").setInt(r.ACTIV);
        escribir(t, "DENIVEL", r.DENIVEL);
        escribir(t, "DECURSO", r.DECURSO);
        t.fieldByName("COLORFUENT").setBytes(QByteArray::number(r.COLORFUENT));
        t.fieldByName("COLORFONDO").setBytes(QByteArray::number(r.COLORFONDO));
        t.fieldByName("ESTILOFOND").setInt(r.ESTILOFOND);
        t.post();
    }
}

// Looks through the class lines until one names id as its activity; free lines do not count. It
// costs a full pass when none does, so loops over many names use ActividadesUsadas.
bool ActividadUsada(int id)
{
    for (int i = 0; i < NAsigs; ++i)
        if (const Asig *a = ObtenerAsig(i); a && a->ID != Ninguno && a->NomAsgActiv == id)
            return true;
    return false;
}

namespace {

// The subject names that some class line in use names as its activity, by ID:
// ActividadUsada for every name at once.
std::vector<bool> ActividadesUsadas()
{
    // Sized for the ID range of the names, so a caller must test its ID before indexing; activity
    // indexes outside that range mark nothing.
    std::vector<bool> usadas(std::size_t(MaxNomAsgs), false);
    for (int i = 0; i < NAsigs; ++i)
        if (const Asig *a = ObtenerAsig(i); a && a->ID != Ninguno && a->NomAsgActiv >= 0 && a->NomAsgActiv < MaxNomAsgs)
            usadas[std::size_t(a->NomAsgActiv)] = true;
    return usadas;
}

// The fields of the subject names table a row is read from, looked up once
// for many rows.
struct CamposNomAsg
{
    explicit CamposNomAsg(dbase::Table &t)
        : tabla(t), n(t.fieldByName("N")), id(t.fieldByName("ID")), abrev(t.fieldByName("ABREV")),
          nombre(t.fieldByName("NOMBRE")), abrev8(t.fieldByName("ABREV8")), pond(t.fieldByName("POND")),
          activ(t.fieldByName("ACTIV")), colorFondo(t.fieldByName("COLORFONDO")),
          estiloFondo(t.fieldByName("ESTILOFOND")), colorFuente(t.fieldByName("COLORFUENT")),
          deNivel(t.fieldByName("DENIVEL")), deCurso(t.fieldByName("DECURSO"))
    {
    }

    // References into the table, not copies, so a CamposNomAsg must not outlive it. Whatever row
    // the table stands on is the one read through them.
    const dbase::Table &tabla;
    const dbase::Field &n, &id, &abrev, &nombre, &abrev8, &pond, &activ, &colorFondo, &estiloFondo, &colorFuente,
        &deNivel, &deCurso;
};

// NomAsgAMemoria with the answer of ActividadUsada(id) already known.
void NomAsgAMemoria(const CamposNomAsg &fila, int id, bool actividadUsada)
{
    if (id < 0 || id >= MaxNomAsgs)
        return;
    NomAsg &r = NomAsgs[std::size_t(id)];
    // The record is cleared before it is filled, so nothing of the previous subject name stays
    // behind.
    r = NomAsg{};
    r.ID = id;
    // Read in place, the row found once for all its fields.
    const dbase::RowView enFila(fila.tabla);
    setField(r.ABREV, enFila.storedBytes(fila.abrev));
    NumFilaNomAsg[std::size_t(id)] = enFila.asInt(fila.n);
    setField(r.NOMBRE, enFila.storedBytes(fila.nombre));
    setField(r.ABREV8, enFila.storedBytes(fila.abrev8));
    // Only the low byte is kept: 300 becomes 44.
    r.POND = std::uint8_t(enFila.asInt(fila.pond) & 0xFF);
    // A name used as an activity by some class line is marked as one, whatever the row says; the
    // stored value counts for the others.
    r.ACTIV = actividadUsada ? 1 : enFila.asInt(fila.activ);
    // A text that is no number is treated like a colour out of range: both an empty cell and
    // "16777215" give the default colour of this ID, while "255" is kept.
    const auto fondo = numero(enFila.storedBytes(fila.colorFondo));
    r.COLORFONDO = fondo && *fondo < Blanco ? std::int32_t(*fondo) : ColorDefecto(id);
    const auto estilo = numero(enFila.storedBytes(fila.estiloFondo));
    r.ESTILOFOND = estilo && *estilo <= 7 ? std::int32_t(*estilo) : 0;
    const auto letra = numero(enFila.storedBytes(fila.colorFuente));
    r.COLORFUENT = letra && *letra < Blanco ? std::int32_t(*letra) : 0;
    setField(r.DENIVEL, enFila.storedBytes(fila.deNivel));
    setField(r.DECURSO, enFila.storedBytes(fila.deCurso));
    // One more than the highest ID read, not the number of rows: IDs 0, 5 and 2 give 6. It can
    // only grow here, so NomAsgsAMemoria sets it to 0 before its walk.
    NNomAsgs = std::max(NNomAsgs, id + 1);
}

} // namespace

// Reads the row the table stands on into record id. The row's own ID is not compared, so the
// caller must have placed the table on the right one.
void NomAsgAMemoria(int id)
{
    NomAsgAMemoria(CamposNomAsg(dm().TablaNomAsg), id, ActividadUsada(id));
}

// Rebuilds the subject names of the core from the table, then checks them. As with the other
// kinds, a pending edit is posted first and the cursor is put back before the check.
void NomAsgsAMemoria()
{
    TDataMod &d = dm();
    dbase::Table &t = d.TablaNomAsg;
    if (!t.isActive())
        t.open();
    if (t.state() != dbase::Table::State::Browse)
        t.post();
    if (d.TablaNomAsgList.isActive())
        d.TablaNomAsgList.refresh();
    const dbase::Table::Bookmark marca = t.bookmark();
    // Every record is freed before the walk, so a name whose row was deleted does not live on in
    // the core.
    for (int i = 0; i < MaxNomAsgs; ++i) {
        NomAsgs[std::size_t(i)] = NomAsg{};
        NomAsgs[std::size_t(i)].ID = Ninguno;
    }
    t.disableControls();
    {
        const auto fin = qScopeGuard([&] {
            if (!marca.isNull() && t.bookmarkValid(marca))
                t.gotoBookmark(marca);
            t.enableControls();
        });
        NNomAsgs = 0;
        // Gathered once before the walk, as it depends on the class lines and not on the rows
        // being read.
        const std::vector<bool> usadas = ActividadesUsadas();
        const dbase::SteadyRead lectura(dbase::Database::get(t.databaseName()), t.tableName());
        const CamposNomAsg fila(t);
        for (t.first(); !t.eof(); t.next()) {
            const int id = dbase::RowView(t).asInt(fila.id);
            // The range test guards the index into usadas; an ID outside it passes false and is
            // then turned away by the called function.
            NomAsgAMemoria(fila, id, id >= 0 && id < MaxNomAsgs && usadas[std::size_t(id)]);
        }
    }
    ComprobarNomAsg();
    ventanaPrincipal().AjustarPaneles();
}

// Brings only ACTIV of the core records up to date, by the same rule as the full read: 1 for a
// name some line uses as activity, else the value in its row. The other fields of the record are
// left alone, and so is the table.
void ActividadesAMemoria()
{
    dbase::Table &t = dm().TablaNomAsg;
    const std::vector<bool> usadas = ActividadesUsadas();
    const dbase::SteadyRead lectura(dbase::Database::get(t.databaseName()), t.tableName());
    CadaFila(t, [&] {
        const dbase::RowView fila(t);
        const int id = fila.asInt(t.fieldByName("ID"));
        if (id >= 0 && id < MaxNomAsgs)
            NomAsgs[std::size_t(id)].ACTIV = usadas[std::size_t(id)] ? 1 : fila.asInt(t.fieldByName("ACTIV"));
    });
}

// Makes the table anew from the groups. With modo 1 each level also gets a row without course:
// groups ESO 1, ESO 1 and ESO 2 give an empty row, ESO, ESO 1 and ESO 2. With another modo the row
// for ESO alone is missing.
void CrearNivCur(int modo)
{
    TDataMod &d = dm();
    dbase::Table &nivcur = d.TablaNivCur;
    nivcur.close();
    if (d.Database.tableExists(nivcur.tableName()))
        d.Database.deleteTable(nivcur.tableName());
    d.Database.createTable(nivcur.tableName(), ArchivoDeTrabajo(QStringLiteral("NivCur.DBF"))->definicion);
    nivcur.open();
    int n = 0;
    const auto anadir = [&](const QByteArray &nivel, const QByteArray &curso) {
        nivcur.append();
        nivcur.fieldByName("N").setInt(++n);
        nivcur.fieldByName("NIVEL").setBytes(nivel);
        nivcur.fieldByName("CURSO").setBytes(curso);
        nivcur.post();
    };
    // The empty row lets a user clear both fields, since PonerNivCur copies its empty level and
    // course like any others.
    anadir({}, {});
    dbase::Table &grupos = d.TablaGrupList;
    // Remembered so that the group list is closed at the end only if it was opened here; one
    // already open is refreshed to show the latest groups.
    const bool abierta = grupos.isActive();
    if (abierta)
        grupos.refresh();
    else
        grupos.open();
    grupos.setIndexName(QStringLiteral("ABREV"));
    QSet<QByteArray> vistas;
    for (grupos.first(); !grupos.eof(); grupos.next()) {
        const QByteArray nivel = grupos.fieldByName("NIVEL").asBytes().trimmed();
        const QByteArray curso = grupos.fieldByName("CURSO").asBytes().trimmed();
        // The keys are in capitals, so "Eso" and "ESO" count as one level, written as first met.
        // Both kinds of key share one set: with modo 1 a group with a level but no course yields
        // the same key twice and adds one row, not two.
        const QByteArray claveNivel = mayusculas(nivel);
        const QByteArray claveCurso = mayusculas(nivel + curso);
        if (modo == 1 && !vistas.contains(claveNivel)) {
            vistas.insert(claveNivel);
            anadir(nivel, {});
        }
        if (!vistas.contains(claveCurso)) {
            vistas.insert(claveCurso);
            anadir(nivel, curso);
        }
    }
    if (!abierta)
        grupos.close();
    // The index is chosen once the rows are in, so whoever walks the table next finds it in level
    // order.
    nivcur.setIndexName(QStringLiteral("NIVEL"));
}

namespace {

// Copies abrev into texto when it differs; true when it did.
template <std::size_t N>
bool reescribir(char (&texto)[N], const char (&abrev)[11])
{
    // Both texts are 11 bytes long and are compared and copied whole, so a difference after the
    // closing zero counts as a change too.
    static_assert(N == 11);
    if (std::memcmp(texto, abrev, N) == 0)
        return false;
    std::memcpy(texto, abrev, N);
    return true;
}

} // namespace

// Finds the users of the name by index, not by their old text, and copies in the abbreviation the
// record now has. The result tells the caller which of the lines, the teacher distribution and the
// department distribution were touched; an ID out of range gives a result with nothing marked.
Renombrado RenombrarNomAsg(int id)
{
    Renombrado r;
    if (id < 0 || id >= MaxNomAsgs)
        return r;
    const char(&abrev)[11] = NomAsgs[std::size_t(id)].ABREV;
    for (int i = 0; i < NAsigs; ++i) {
        Asig *a = ObtenerAsig(i);
        if (!a || a->ID == Ninguno)
            continue;
        // Every line that uses it counts, changed text or not: its table row
        // is written again from the core.
        if (a->NomAsg == id) {
            reescribir(a->ASIG, abrev);
            r.lineas = true;
        }
        if (a->NomAsgActiv == id) {
            reescribir(a->ACTIV, abrev);
            r.lineas = true;
        }
    }
    for (int i = 0; i < std::min(NAsigProfs, int(AsigProfs.size())); ++i)
        if (AsigProf &p = AsigProfs[std::size_t(i)]; p.ID != Ninguno && p.NomAsg == id) {
            reescribir(p.ASIG, abrev);
            r.reparto = true;
        }
    // Unlike the two marks above, depart is set only when a text really changed. reescribir stands
    // first in the "or" because the other order would skip the copy in every row after the first
    // change.
    for (int i = 0; i < std::min(NAsigDeparts, int(AsigDeparts.size())); ++i)
        if (AsigDepart &d = AsigDeparts[std::size_t(i)]; d.ID != Ninguno && d.NomAsg == id)
            r.depart = reescribir(d.ASIG, abrev) || r.depart;
    return r;
}

// The same for a teacher, group or room, whose new abbreviation must already be in its core
// record.
Renombrado RenombrarEntidad(ClaseEntidad c, int id)
{
    Renombrado r;
    const Clase k = clase(c);
    if (id < 0 || id >= k.limite)
        return r;
    const char(&abrev)[11] = k.registros[std::size_t(id)].ABREV;
    for (int i = 0; i < NAsigs; ++i) {
        Asig *a = ObtenerAsig(i);
        if (!a || a->ID == Ninguno)
            continue;
        const int indice = c == ClaseEntidad::Prof ? a->Prof : c == ClaseEntidad::Grup ? a->Grupo : a->Aula;
        if (indice != id)
            continue;
        // For a room just the first of the line's AULA texts is rewritten, the one paired here
        // with the index a->Aula.
        auto &texto = c == ClaseEntidad::Prof ? a->PROF : c == ClaseEntidad::Grup ? a->GRUP : a->AULA[0];
        reescribir(texto, abrev);
        r.lineas = true;
    }
    // The distributions searched below refer to teachers, so groups and rooms are done after the
    // class lines.
    if (c != ClaseEntidad::Prof)
        return r;
    for (int i = 0; i < std::min(NAsigProfs, int(AsigProfs.size())); ++i) {
        AsigProf &p = AsigProfs[std::size_t(i)];
        // The ten places are gone through to the end, as the same teacher may hold more than one;
        // a free row fails the ID test at once.
        for (int k2 = 0; p.ID != Ninguno && k2 < 10; ++k2)
            if (p.Prof[k2] == id) {
                reescribir(p.PR[k2], abrev);
                r.reparto = true;
            }
    }
    for (int i = 0; i < std::min(NAsigDeparts, int(AsigDeparts.size())); ++i) {
        AsigDepart &d = AsigDeparts[std::size_t(i)];
        for (int k2 = 0; d.ID != Ninguno && k2 < 10; ++k2)
            if (d.Prof[k2] == id)
                r.depart = reescribir(d.PR[k2], abrev) || r.depart;
    }
    return r;
}

// NivCur must stand on the picked row. Edit mode is entered only from Browse, so a row already
// being edited or inserted keeps its other changes, and posting is left to the caller.
void PonerNivCur(dbase::Table &tabla, const char *campoNivel, const char *campoCurso)
{
    dbase::Table &nivcur = dm().TablaNivCur;
    if (tabla.state() == dbase::Table::State::Browse)
        tabla.edit();
    tabla.fieldByName(campoNivel).setBytes(nivcur.fieldByName("NIVEL").asBytes());
    tabla.fieldByName(campoCurso).setBytes(nivcur.fieldByName("CURSO").asBytes());
}
