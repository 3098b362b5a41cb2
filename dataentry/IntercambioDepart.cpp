/*
 * Carries one department's planning data to another program and back through dBase tables. On
 * export, EscribirTablasDepart creates the tables that TablasDepart defines, gathers the marked
 * lines once and uses them both as lines and as planning rows for each teacher. On import,
 * CopiarCarpetaDepart brings the files in, and LeerRespuestaDepart takes the names copied, opens
 * and checks the tables among them, and only then lets darProfesores and darPatrones change data.
 * The scans of the data module's shared tables end in scope guards that restore the cursor,
 * controls or index even when something throws.
 */
#include "dataentry/IntercambioDepart.h"

#include "dataentry/ComunDatos.h"
#include "dataentry/FilasDepart.h"
#include "dataentry/TablasDatos.h"

#include "database/Reinicio.h"

#include "core/Estructura.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Paths.h"
#include "platform/dbase/IndexCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

using dbase::FieldDef;
using dbase::FieldType;

namespace {

// What the departments program reads as a 16-bit integer.
FieldDef entero(const char *nombre)
{
    // Six characters hold the whole 16-bit range with its sign, as in -32768.
    return FieldDef::numeric(nombre, 6);
}

// A double-precision number.
FieldDef real(const char *nombre)
{
    return {nombre, FieldType::Float, 20, 4};
}

// Each tag is a single field, whose name serves both as the tag's name and as what it indexes.
QList<dbase::IndexDef> etiquetas(std::initializer_list<const char *> campos)
{
    QList<dbase::IndexDef> lista;
    for (const char *campo : campos)
        lista.append(dbase::IndexDef{campo, campo});
    return lista;
}

// HORA1 to HORA20 must keep these names and this count, since escribirDepart fills them by
// building the same names.
dbase::TableDef definicionDepart()
{
    dbase::TableDef def;
    def.fields = {FieldDef::text("DEPART", 40), entero("NDIAS"), entero("NHORAS"), entero("USARMH")};
    for (int k = 1; k <= 20; ++k)
        def.fields.append(FieldDef::text("HORA" + QByteArray::number(k), 20));
    return def;
}

// For the tables that carry tags; Depart has none and is built without this.
dbase::TableDef conIndice(QList<FieldDef> campos, std::initializer_list<const char *> tags)
{
    dbase::TableDef def{std::move(campos), etiquetas(tags)};
    def.productionIndex = true;
    return def;
}

// Where a pattern is split between CUAD1 and CUAD2: slot 199 is the last character of the first
// and slot 200 the first of the second. ponerCuad joins them by this width.
constexpr int AnchoCuad1 = 200;

// A number field as a whole number ("2" or "2.00"); nothing for a value that is none.
std::optional<int> entera(const dbase::Field &campo)
{
    // An empty or non-numeric field leaves ok false and gives nothing. The bound of a million
    // keeps the conversion to int in range and also turns away NaN, which fails the comparison.
    bool ok = false;
    const double n = campo.asBytes().trimmed().toDouble(&ok);
    return ok && std::abs(n) < 1e6 ? std::optional(int(n)) : std::nullopt;
}

// Character fields are padded with blanks, so the value is trimmed before it is compared, used as
// a key or copied.
QByteArray valor(dbase::Table &t, const char *campo)
{
    return t.fieldByName(campo).asBytes().trimmed();
}

// An active line of the department as the export writes it.
struct LineaActiva
{
    // Already cut to the widths of the exchange tables, so that both writers store the same text.
    QByteArray asig, texto, nivel, curso;
    int ngrupos;
    double nhoras;
};

// Takes the rows as TablaAsigDepart presents them and tests only MARCA, not DEPART, so the caller
// must have that table on the department being exported.
std::vector<LineaActiva> lineasActivas()
{
    TDataMod &d = dm();
    dbase::Table nombres(d.Database.name(), d.TablaNomAsgList.tableName());
    nombres.open();
    nombres.setIndexName(QStringLiteral("ABREV"));

    std::vector<LineaActiva> lineas;
    dbase::Table &filas = d.TablaAsigDepart;
    if (!filas.isActive())
        filas.open();
    // An edit still open is posted first, so the scan reads the values just entered.
    if (filas.state() != dbase::Table::State::Browse)
        filas.post();
    const dbase::Table::Bookmark marca = filas.bookmark();
    filas.disableControls();
    // Returns the user to the row they were on, if its bookmark still holds, and switches the
    // controls back on, also when a read below throws.
    const auto fin = qScopeGuard([&filas, &marca] {
        if (!marca.isNull() && filas.bookmarkValid(marca))
            filas.gotoBookmark(marca);
        filas.enableControls();
    });
    for (filas.first(); !filas.eof(); filas.next()) {
        if (!filas.fieldByName("MARCA").asBool())
            continue;
        LineaActiva l;
        l.asig = valor(filas, "ASIG").left(10);
        l.nivel = valor(filas, "NIVEL").left(5);
        l.curso = valor(filas, "CURSO").left(3);
        l.ngrupos = filas.fieldByName("NGRUPOS").asInt();
        l.nhoras = HorasTotalesFila(valor(filas, "NHORAS"), 1);
        // A subject not found by its abbreviation is shown by the abbreviation itself: MAT at
        // level ESO, course 1, then becomes "MAT (ESO - 1 )".
        const QByteArray nombre = nombres.findKey({dbase::KeyValue(l.asig)}) ? valor(nombres, "NOMBRE") : l.asig;
        l.texto = (nombre + " (" + l.nivel + " - " + l.curso + " )").left(100);
        lineas.push_back(std::move(l));
    }
    return lineas;
}

// The single row of Depart: department name, shape of the week and hour labels.
void escribirDepart(dbase::Table &t, const QByteArray &dep)
{
    t.append();
    t.fieldByName("DEPART").setBytes(dep);
    t.fieldByName("NDIAS").setInt(NumDias);
    t.fieldByName("NHORAS").setInt(NumHoras);
    t.fieldByName("USARMH").setInt(MediasHoras ? 1 : 0);
    // The labels are taken from every second entry of the first timetable frame: HORA1 from entry
    // 0, HORA2 from entry 2, HORA20 from entry 38.
    for (int k = 1; k <= 20; ++k)
        t.fieldByName("HORA" + QByteArray::number(k)).setBytes(fieldBytes(MarcosHorarios[0][2 * k - 2].TEXTO));
    t.post();
}

void escribirLinea(dbase::Table &t, const LineaActiva &l)
{
    t.append();
    t.fieldByName("ASIG").setBytes(l.asig);
    t.fieldByName("ASIGTEXT").setBytes(l.texto);
    t.fieldByName("NIVEL").setBytes(l.nivel);
    t.fieldByName("CURSO").setBytes(l.curso);
    t.fieldByName("NGRUPOS").setInt(l.ngrupos);
    t.fieldByName("NHORAS").setDouble(l.nhoras);
    // No group is assigned yet at export, while THORAS is the full demand of the line: 3 groups of
    // 2.5 hours give 7.5.
    t.fieldByName("NGRUPOSUSADOS").setInt(0);
    t.fieldByName("THORAS").setDouble(l.ngrupos * l.nhoras);
    t.post();
}

// The counts start at zero, and darProfesores skips rows whose NGRUPOSPROF is not above zero, so a
// row that comes back untouched assigns nobody.
void escribirPlanificacion(dbase::Table &t, const QByteArray &prof, const LineaActiva &l)
{
    t.append();
    t.fieldByName("PROF").setBytes(prof);
    t.fieldByName("ASIG").setBytes(l.asig);
    t.fieldByName("ASIGTEXT").setBytes(l.texto);
    t.fieldByName("NIVEL").setBytes(l.nivel);
    t.fieldByName("CURSO").setBytes(l.curso);
    t.fieldByName("NGRUPOSPROF").setInt(0);
    t.fieldByName("THORASPROF").setInt(0);
    t.fieldByName("NGRUPOSSIN").setInt(0);
    t.post();
}

// Writes the Profe row of the teacher TablaProfList stands on; answers its abbreviation.
QByteArray escribirProfesor(dbase::Table &t, dbase::Table &lista, const QByteArray &dep)
{
    const QByteArray abrev = valor(lista, "ABREV");
    t.append();
    t.fieldByName("NOMBRE").setBytes(valor(lista, "NOMBRE").left(40));
    t.fieldByName("ABREV").setBytes(abrev);
    t.fieldByName("THORAS").setInt(0);
    t.fieldByName("DEPART").setBytes(dep);
    const int id = lista.fieldByName("ID").asInt();
    // The table's ID is an index into Profes and is checked against both the count in use and the
    // vector's size. A teacher outside them is still written, but without patterns.
    if (id >= 0 && id < NProfes && std::size_t(id) < Profes.size()) {
        const PartesCuad cuad = PartirCuad(Profes[std::size_t(id)].Cuad);
        t.fieldByName("CUAD1").setBytes(cuad.cuad1);
        t.fieldByName("CUAD2").setBytes(cuad.cuad2);
    }
    t.post();
    return abrev;
}

[[noreturn]] void rechazar(const dbase::Table &t, const QString &por)
{
    throw dbase::DatabaseError(
        QStringLiteral("The table %1 is not a table of the departments exchange: %2").arg(t.filePath(), por));
}

// Numeric and Float count as one kind, so a program that writes one where the other was defined is
// still accepted.
bool esNumero(FieldType tipo)
{
    return tipo == FieldType::Numeric || tipo == FieldType::Float;
}

// A table another program wrote must hold the fields of def in their order,
// text where text belongs, at least as wide, and numbers where numbers do.
void comprobarCampos(const dbase::Table &t, const dbase::TableDef &def)
{
    const dbase::TableDef real = t.tableDef();
    // Must come first: equal counts are what make real.fields[i] valid in the loop below.
    if (real.fields.size() != def.fields.size())
        rechazar(t, QStringLiteral("it has %1 fields instead of %2.").arg(real.fields.size()).arg(def.fields.size()));
    for (qsizetype i = 0; i < def.fields.size(); ++i) {
        const FieldDef &tiene = real.fields[i];
        const FieldDef &pide = def.fields[i];
        const QString nombre = QString::fromLatin1(pide.name);
        if (!dbase::sameFieldName(tiene.name, pide.name))
            rechazar(t, QStringLiteral("field %1 is %2 where %3 belongs.")
                            .arg(i + 1)
                            .arg(QString::fromLatin1(tiene.name), nombre));
        // Numbers match any number type, other fields only their exact type.
        if (esNumero(pide.type) != esNumero(tiene.type) || (!esNumero(pide.type) && tiene.type != pide.type))
            rechazar(t, QStringLiteral("field %1 has the type '%2'.").arg(nombre, QString(QLatin1Char(char(tiene.type)))));
        // Wider text is accepted because nothing is lost: a DEPART of 50 characters passes, one of
        // 30 is refused. The width of number fields is not compared.
        if (pide.type == FieldType::Character && tiene.length < pide.length)
            rechazar(t, QStringLiteral("field %1 is %2 characters wide, not %3.")
                            .arg(nombre)
                            .arg(tiene.length)
                            .arg(pide.length));
    }
}

// A department line in memory: where it is, what it matches and its teachers.
struct LineaDepart
{
    // pr[0] to pr[9] mirror PR1 to PR10 and are updated with each assignment, so later planning
    // rows see the slots already taken without reading the table again.
    dbase::Table::Bookmark marca;
    int id;
    std::array<QByteArray, 10> pr;
};

// The zero bytes keep the parts apart: without them "AB" with "C" and "A" with "BC" would give the
// same key.
QByteArray claveLinea(const QByteArray &asig, const QByteArray &nivel, const QByteArray &curso)
{
    return asig + '\0' + nivel + '\0' + curso;
}

// Step 5: the planning rows into the department's active lines.
void darProfesores(dbase::Table &planes, const QByteArray &dep, RespuestaDepart &r)
{
    TDataMod &d = dm();
    dbase::Table &filas = d.TablaAsigDepart;
    if (!filas.isActive())
        filas.open();
    if (filas.state() != dbase::Table::State::Browse)
        filas.post();
    filas.disableControls();
    // Goes to the first row rather than back to the old one, and switches the controls on again
    // however the function ends.
    const auto fin = qScopeGuard([&filas] {
        filas.first();
        filas.enableControls();
    });

    // Abbreviations of the department's teachers as held in memory. Planning rows for anybody else
    // are ignored.
    QSet<QByteArray> profesores;
    for (int p = 0; p < NProfes && std::size_t(p) < Profes.size(); ++p)
        if (Profes[std::size_t(p)].ID >= 0 && fieldBytes(Profes[std::size_t(p)].DEPART) == dep)
            profesores.insert(fieldBytes(Profes[std::size_t(p)].ABREV));

    // The lines in the page's order, each key's in a list.
    std::vector<LineaDepart> lineas;
    // Several lines may share subject, level and course, so a key leads to a list of positions in
    // lineas, kept in table order.
    QHash<QByteArray, std::vector<std::size_t>> porClave;
    for (filas.first(); !filas.eof(); filas.next()) {
        if (!filas.fieldByName("MARCA").asBool() || valor(filas, "DEPART") != dep)
            continue;
        // Bookmarks are collected in a full pass before any edit, so the later jumps and posts
        // cannot disturb this scan.
        LineaDepart l{filas.bookmark(), filas.fieldByName("ID").asInt(), {}};
        for (int k = 0; k < 10; ++k)
            l.pr[std::size_t(k)] = valor(filas, ("PR" + QByteArray::number(k + 1)).constData());
        // The size before the push_back below is the index the line is about to get.
        porClave[claveLinea(valor(filas, "ASIG"), valor(filas, "NIVEL"), valor(filas, "CURSO"))].push_back(
            lineas.size());
        lineas.push_back(std::move(l));
    }

    for (planes.first(); !planes.eof(); planes.next()) {
        const QByteArray prof = valor(planes, "PROF");
        const std::optional<int> grupos = entera(planes.fieldByName("NGRUPOSPROF"));
        // Rows without a teacher, without a positive number of groups or with a teacher of another
        // department are skipped and not counted.
        if (prof.isEmpty() || !grupos || *grupos <= 0 || !profesores.contains(prof))
            continue;
        const QByteArray asig = valor(planes, "ASIG"), nivel = valor(planes, "NIVEL"), curso = valor(planes, "CURSO");
        const auto donde = porClave.constFind(claveLinea(asig, nivel, curso));
        if (donde == porClave.constEnd())
            continue;
        // Counted as soon as the key matches, even if no slot turns out to be free.
        ++r.coincidencias;
        bool dado = false;
        for (std::size_t i : *donde) {
            LineaDepart &l = lineas[i];
            // The teacher's own slot is sought before an empty one, so importing the same answer
            // again updates the groups instead of adding the teacher twice. With slots ANA, empty,
            // LUIS, a row for LUIS writes PR3 and NGR3, and one for EVA writes PR2 and NGR2.
            auto k = std::find(l.pr.begin(), l.pr.end(), prof);
            if (k == l.pr.end())
                k = std::find(l.pr.begin(), l.pr.end(), QByteArray());
            // This line is full and lacks the teacher, so the next line with the same key is
            // tried.
            if (k == l.pr.end())
                continue;
            const QByteArray n = QByteArray::number(k - l.pr.begin() + 1);
            *k = prof;
            // The cursor was left elsewhere by the scan or the last assignment, so it must return
            // to this line before edit. The post comes before AsigDepartAMemoria, which takes the
            // line by its ID.
            filas.gotoBookmark(l.marca);
            filas.edit();
            filas.fieldByName("PR" + n).setBytes(prof);
            filas.fieldByName("NGR" + n).setInt(*grupos);
            filas.post();
            ::AsigDepartAMemoria(l.id);
            dado = true;
            // One planning row goes to one line only: the first that has the teacher or room for
            // them.
            break;
        }
        if (!dado)
            r.sinHueco.push_back({prof, asig, nivel, curso});
    }
}

// The u used slots of cuad from the two texts, '.' where they fall short.
void ponerCuad(char (&cuad)[TamCuad], const QByteArray &cuad1, const QByteArray &cuad2)
{
    // Two slots per hour: 5 days of 6 hours use 60. The clamp keeps the loop inside the array, and
    // slots beyond the used ones are left as they were.
    const int usados = std::clamp(NumDias * NumHoras * 2, 0, int(TamCuad));
    // CUAD1 is padded to its full width so that CUAD2 always starts at slot 200, even when the
    // first text came back short.
    const QByteArray todo = cuad1.left(AnchoCuad1).leftJustified(AnchoCuad1, '.') + cuad2;
    for (int s = 0; s < usados; ++s)
        cuad[s] = s < todo.size() ? todo[s] : '.';
}

// A pattern's text with every character no pattern has turned into '.'.
QByteArray corregirCuad(QByteArray texto, bool &corregido)
{
    // The flag is set but never cleared here, so one flag can gather the result of both halves of
    // a pattern.
    for (char &c : texto)
        if (!CaracterCuadValido(c)) {
            c = '.';
            corregido = true;
        }
    return texto;
}

// Step 6: the teachers' patterns from Profe.
void darPatrones(dbase::Table &profe, const QByteArray &dep, RespuestaDepart &r)
{
    TDataMod &d = dm();
    dbase::Table &prof = d.TablaProf;
    if (!prof.isActive())
        prof.open();
    // A pending edit is closed before the index changes and the cursor starts to jump.
    if (prof.state() != dbase::Table::State::Browse)
        prof.post();
    // Raised for the whole pass and lowered by the guard, so an exception cannot leave it set.
    d.CargandoTablas = 1;
    const auto fin = qScopeGuard([&d, &prof] {
        d.CargandoTablas = 0;
        // A guard must not throw; the teachers' table always has its tag N.
        try {
            prof.setIndexName(QStringLiteral("N"));
        } catch (const dbase::DatabaseError &) {
        }
    });
    // findKey searches by the current index, and the rows of Profe are matched by abbreviation.
    prof.setIndexName(QStringLiteral("ABREV"));
    for (profe.first(); !profe.eof(); profe.next()) {
        if (valor(profe, "DEPART") != dep)
            continue;
        const QByteArray abrev = valor(profe, "ABREV");
        // A teacher unknown to TablaProf is passed over; the import adds no teachers.
        if (!prof.findKey({dbase::KeyValue(abrev)}))
            continue;
        // The same counter as for planning rows, so the total mixes matched rows and matched
        // teachers.
        ++r.coincidencias;
        bool corregido = false;
        // Trailing blanks are the field's padding, not slots.
        const QByteArray cuad1 = corregirCuad(profe.fieldByName("CUAD1").asBytes(), corregido);
        const QByteArray cuad2 = corregirCuad(profe.fieldByName("CUAD2").asBytes(), corregido);
        if (corregido)
            r.cuadCorregidos.append(abrev);
        prof.edit();
        prof.fieldByName("CUAD1").setBytes(cuad1);
        prof.fieldByName("CUAD2").setBytes(cuad2);
        prof.post();
        // The record in memory is found by abbreviation too and follows the posted row. If it is
        // not there, only the table changes.
        const int p = BuscarEntidad(Profes, abrev, Ninguno);
        if (p >= 0 && std::size_t(p) < Profes.size())
            ponerCuad(Profes[std::size_t(p)].Cuad, cuad1, cuad2);
    }
}

} // namespace

// The same definitions create the tables on export and check them on import. comprobarCampos
// compares by position, so reordering, adding or narrowing a field here also changes which answers
// are accepted. Built once, on first use.
const std::vector<TablaIntercambioDepart> &TablasDepart()
{
    static const std::vector<TablaIntercambioDepart> tablas{
        {"Depart", definicionDepart()},
        {"Profe", conIndice({FieldDef::text("NOMBRE", 40), FieldDef::text("ABREV", 10), real("THORAS"),
                             FieldDef::text("DEPART", 40), FieldDef::text("CUAD1", AnchoCuad1),
                             FieldDef::text("CUAD2", 200)},
                            {"NOMBRE", "ABREV"})},
        {"asigdepart", conIndice({FieldDef::text("ASIG", 10), FieldDef::text("ASIGTEXT", 100), FieldDef::text("NIVEL", 5),
                                  FieldDef::text("CURSO", 3), entero("NGRUPOS"), real("NHORAS"), entero("NGRUPOSUSADOS"),
                                  real("THORAS")},
                                 {"ASIGTEXT"})},
        {"AsigDeProf", conIndice({FieldDef::text("PROF", 10), FieldDef::text("ASIG", 10), FieldDef::text("ASIGTEXT", 100),
                                  FieldDef::text("NIVEL", 5), FieldDef::text("CURSO", 3), entero("NGRUPOSPROF"),
                                  real("THORASPROF"), entero("NGRUPOSSIN")},
                                 {"PROF", "ASIGTEXT"})},
    };
    return tablas;
}

QString CarpetaDepart()
{
    // The folder comes from the database alias, so the tables are created and read in the same
    // place. mkpath does nothing when it already exists.
    const QString carpeta = nativePath(dm().DatabaseDepart.folder());
    QDir().mkpath(carpeta);
    return carpeta;
}

void EscribirTablasDepart(const QByteArray &dep)
{
    TDataMod &d = dm();
    dbase::Database &db = d.DatabaseDepart;
    // Called for its effect: the folder has to exist before createTable writes into it.
    CarpetaDepart();
    for (const TablaIntercambioDepart &t : TablasDepart())
        db.createTable(QString::fromLatin1(t.nombre), t.def);
    {
        dbase::Table depart(db.name(), QStringLiteral("Depart"));
        depart.open();
        escribirDepart(depart, dep);
    }

    // Read once, then used for asigdepart and again for every teacher below.
    const std::vector<LineaActiva> lineas = lineasActivas();
    dbase::Table asigdepart(db.name(), QStringLiteral("asigdepart"));
    asigdepart.open();
    for (const LineaActiva &l : lineas)
        escribirLinea(asigdepart, l);

    dbase::Table &lista = d.TablaProfList;
    // The filter is switched off while its text is replaced, so the new one takes effect as a
    // whole.
    lista.setFiltered(false);
    lista.setFilter(FiltroDepart(dep));
    lista.setFiltered(true);
    if (!lista.isActive())
        lista.open();
    dbase::Table profe(db.name(), QStringLiteral("Profe"));
    dbase::Table planes(db.name(), QStringLiteral("AsigDeProf"));
    profe.open();
    planes.open();
    lista.disableControls();
    const auto fin = qScopeGuard([&lista] {
        lista.first();
        lista.enableControls();
    });
    // One Profe row per teacher and one planning row per teacher and line: 3 teachers and 4 lines
    // give 3 and 12.
    for (lista.first(); !lista.eof(); lista.next()) {
        const QByteArray abrev = escribirProfesor(profe, lista, dep);
        for (const LineaActiva &l : lineas)
            escribirPlanificacion(planes, abrev, l);
    }
}

bool MismaCarpeta(const QString &a, const QString &b)
{
    // The canonical path of something that does not exist is empty, so the test for empty keeps
    // two missing folders from counting as the same one.
    const QString ca = QFileInfo(nativePath(a)).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(nativePath(b)).canonicalFilePath();
}

CopiaCarpeta CopiarCarpetaDepart(const QString &origen, const QString &destino,
                                 const std::function<bool(const QString &nombre)> &acepta)
{
    CopiaCarpeta copia;
    const QDir desde(nativePath(origen));
    const QDir hacia(nativePath(destino));
    // Read once before copying and with hidden files included, so that an existing file is matched
    // whatever its case or visibility.
    const QStringList existentes = hacia.entryList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &archivo : desde.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (archivo.fileName().startsWith(u'.') || !acepta(archivo.fileName()))
            continue;
        // One file a name: the one there in any case is replaced, keeping its spelling.
        QString nombre = archivo.fileName().toLower();
        // PROFE.DBF goes over an existing Profe.dbf under that spelling, or becomes profe.dbf when
        // there is none. This avoids two files for one table where names are case-sensitive.
        for (const QString &e : existentes)
            if (e.compare(nombre, Qt::CaseInsensitive) == 0)
                nombre = e;
        // The target comes first, then the source. A failure is noted and the remaining files are
        // still copied.
        if (CopiarArchivo(hacia.filePath(nombre), archivo.filePath()))
            copia.copiados << nombre;
        else
            copia.fallidos << archivo.fileName();
    }
    return copia;
}

// Answers the name as spelled in the list, which is needed to open the file where case matters, or
// an empty string when the table is not there.
QString ArchivoDeTabla(const QStringList &nombres, const char *nombre)
{
    const QString buscado = QString::fromLatin1(nombre) + QStringLiteral(".dbf");
    for (const QString &n : nombres)
        if (n.compare(buscado, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

bool CaracterCuadValido(char c)
{
    // The zero test is needed because strchr also finds the terminator of its string and would
    // accept '\0'. The digit 0 is not a slot character.
    return (c != '\0' && std::strchr(".poadxz", c)) || (c >= '1' && c <= '9');
}

RespuestaDepart LeerRespuestaDepart(const QByteArray &dep, const QStringList &copiados)
{
    const dbase::Database &db = dm().DatabaseDepart;
    // A copied table replaces the one the list of tags described.
    for (const QString &nombre : copiados)
        if (nombre.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive))
            QFile::remove(dbase::indexCatalogPath(QDir(nativePath(db.folder())).filePath(nombre)));

    // Keyed by the names in TablasDepart, which the lookups below must spell exactly alike. The
    // tables stay open here until both steps are done.
    std::map<QByteArray, std::unique_ptr<dbase::Table>> abiertas;
    for (const TablaIntercambioDepart &t : TablasDepart()) {
        const QString archivo = ArchivoDeTabla(copiados, t.nombre);
        // A table that was not copied is left out, and the step that depends on it does not run.
        if (archivo.isEmpty())
            continue;
        auto tabla = std::make_unique<dbase::Table>(db.name(), archivo);
        tabla->open();
        comprobarCampos(*tabla, t.def);
        abiertas[t.nombre] = std::move(tabla);
    }

    RespuestaDepart r;
    // Only AsigDeProf and Profe change anything; Depart and asigdepart are checked when copied,
    // but their rows are not read.
    if (const auto planes = abiertas.find("AsigDeProf"); planes != abiertas.end())
        darProfesores(*planes->second, dep, r);
    if (const auto profe = abiertas.find("Profe"); profe != abiertas.end())
        darPatrones(*profe->second, dep, r);
    return r;
}
