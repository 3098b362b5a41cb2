/*
 * Drives the export and import buttons of the departments page from end to end and checks what
 * they leave on disk, in the global record arrays and in the window's tables. A test fills the
 * arrays, opens the window on one department, queues the answers for the folder dialog and the
 * message boxes, and then clicks. Exports are read back with plain .dbf and .mdx readers, while
 * imports take folders written by escribirOrigen and are compared with copies of the records taken
 * beforehand. Arrays, dialogs and messages are shared by the helpers, so the order of fill, open,
 * queue and click matters.
 */
#include "FilasPrueba.h"
#include "MarcoDatosPrueba.h"

#include "dataentry/FilasDepart.h"
#include "dataentry/TablasDatos.h"

#include "database/Comprobar.h"

#include "core/Textos.h"

#include "platform/DialogoArchivo.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/IndexCatalog.h"

#include "platform/dbase/DbaseTestSupport.h"
#include "platform/dbase/MdxTestSupport.h"
#include "../support/UsuarioCorriente.h"

#include <QDirIterator>
#include <QFile>
#include <QPushButton>

#include <cstring>

namespace {

// A table of an origin folder as another program would write it.
struct CampoOrigen
{
    const char *nombre;
    char tipo;
    int ancho, decimales = 0;
};

// Rows are written by position, so plan() must follow this order, and a test below swaps entry 5
// for a character column. NGRUPOSPROF has eleven letters, one more than a dBASE field name holds,
// so the exported header reads back as NGRUPOSPRO.
const QList<CampoOrigen> CamposPlanes{{"PROF", 'C', 10},   {"ASIG", 'C', 10},       {"ASIGTEXT", 'C', 100},
                                      {"NIVEL", 'C', 5},   {"CURSO", 'C', 3},       {"NGRUPOSPROF", 'N', 6},
                                      {"THORASPROF", 'F', 20, 4}, {"NGRUPOSSIN", 'N', 6}};
// CUAD2 stands last so that first(5) yields a table without it. A long pattern runs on from CUAD1
// into CUAD2, with 200 characters in each.
const QList<CampoOrigen> CamposProfe{{"NOMBRE", 'C', 40}, {"ABREV", 'C', 10}, {"THORAS", 'F', 20, 4},
                                     {"DEPART", 'C', 40}, {"CUAD1", 'C', 200}, {"CUAD2", 'C', 200}};

// Adds builders of department data, the two button presses and readers of dBASE files to the base
// fixture. The builders write straight into the global arrays, so they belong before the window is
// made; an array changed later needs its own push to the table, such as EntidadesATabla.
class IntercambioDepartTest : public MarcoDatosTest
{
protected:
    static int materia(const char *abrev, const char *nombre)
    {
        const int m = MateriaPrueba(abrev);
        setField(NomAsgs[std::size_t(m)].NOMBRE, nombre);
        return m;
    }
    static int profesor(const char *abrev, const char *depart, const char *nombre = "")
    {
        const int p = EntidadPrueba(Profes, NProfes, abrev);
        setField(Profes[std::size_t(p)].DEPART, depart);
        setField(Profes[std::size_t(p)].NOMBRE, nombre);
        return p;
    }
    // An active department row of record id, numbered id + 1 on its page.
    static AsigDepart &fila(int id, const char *depart, const char *asig, const char *nivel = "ESO",
                            const char *curso = "1", const char *nhoras = "3", int ngrupos = 0)
    {
        AsigDepart &r = AsigDeparts[std::size_t(id)];
        r = FilaDepartPrueba(id, depart, asig, nivel, curso, nhoras, "111");
        r.NGRUPOS = ngrupos;
        // Hours times groups, cut to a whole number: 3½ hours for 4 groups give the 14 that the
        // export test expects in THORAS.
        r.THORAS = int(HorasTotalesFila(nhoras, ngrupos));
        NumFilaAsigDepart[std::size_t(id)] = id + 1;
        // The count reaches up to the highest id used. An id skipped below it would be counted as
        // a row too, so the tests number theirs from 0 without gaps.
        NAsigDeparts = std::max(NAsigDeparts, id + 1);
        return r;
    }
    static void docente(AsigDepart &r, int k, const char *pr, int ngr)
    {
        setField(r.PR[k], pr);
        // A place keeps both the abbreviation and the index looked up from it, so the teacher has
        // to be in Profes before this call. Places count from 0 here and from 1 in the page's
        // columns: place 2 is PR3.
        r.Prof[k] = BuscarEntidad(Profes, pr, Ninguno);
        r.NGR[k] = ngr;
    }
    static void patron(int p, const QByteArray &cuad)
    {
        // Copies at most TamCuad bytes and adds no terminator; slots past the end of cuad keep
        // what they had.
        std::memcpy(Profes[std::size_t(p)].Cuad, cuad.constData(), std::min<std::size_t>(cuad.size(), TamCuad));
    }

    // The data-entry window on the departments page of dep.
    TMarcoDatos &enDepartamento(std::initializer_list<const char *> departamentos, const char *dep)
    {
        TMarcoDatos &m = crear();
        dbase::Table &t = datos().TablaDepart;
        if (!t.isActive())
            t.open();
        for (const char *d : departamentos) {
            t.append();
            t.fieldByName("DEP").setBytes(d);
            t.post();
        }
        m.MostrarPagina(PaginaMarco::TabDepart);
        // Located after the page is shown, so that the cursor stands on dep for the buttons
        // whatever showing the page did to it.
        EXPECT_TRUE(t.locate(QStringLiteral("DEP"), {dbase::KeyValue(QByteArray(dep))})) << dep;
        return m;
    }

    // click() runs the button's handler before it returns, so a dialog or message met on the way
    // needs its answer queued beforehand.
    void pulsar(const char *boton) { marco().findChild<QPushButton *>(QLatin1String(boton))->click(); }
    void exportar(const QString &hacia)
    {
        dialogos.choose(hacia);
        mensajes.answer(IDOK);
        pulsar("BExportarDepart");
    }
    void importar(const QString &desde, int mensajesEsperados = 1)
    {
        dialogos.choose(desde);
        // One answer per message box: two when a warning accompanies the closing message, one
        // otherwise.
        for (int i = 0; i < mensajesEsperados; ++i)
            mensajes.answer(IDOK);
        pulsar("BImportarDepart");
    }
    QString ultimoMensaje() const { return mensajes.shown().empty() ? QString() : mensajes.shown().back().text; }

    QString carpetaDepart() const { return carpeta + QStringLiteral("/Departamentos"); }
    QString nueva(const char *nombre)
    {
        const QString c = QDir(raiz.path()).filePath(QLatin1String(nombre));
        QDir().mkpath(c);
        return c;
    }
    static QStringList archivos(const QString &c) { return QDir(c).entryList(QDir::Files, QDir::Name); }
    static QByteArray bytes(const QString &ruta)
    {
        QFile f(ruta);
        // A file that cannot be opened reads as empty, just like one without bytes; plana() turns
        // either into a test failure.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static PlainTable plana(const QString &ruta)
    {
        const QByteArray b = bytes(ruta);
        EXPECT_FALSE(b.isEmpty()) << ruta.toStdString();
        return b.isEmpty() ? PlainTable{} : readPlain(b);
    }
    // The given fields of each row, trimmed and joined by '|'.
    static std::vector<QByteArray> filas(const PlainTable &t, std::initializer_list<const char *> campos)
    {
        std::vector<QByteArray> lista;
        for (const QByteArray &r : t.records) {
            QByteArrayList valores;
            for (const char *c : campos) {
                // Byte 0 of a dBASE record is its deletion mark, so the first field starts at 1
                // and each field passed over adds its length. In asigdepart.dbf, ASIG is at 1,
                // ASIGTEXT at 11 and NIVEL at 111.
                int at = 1;
                bool hallado = false;
                for (const PlainField &f : t.fields) {
                    if (f.name == c) {
                        // Numbers are padded on the left and texts on the right, hence the trim on
                        // both sides; the padding itself goes unchecked.
                        valores << r.mid(at, f.length).trimmed();
                        hallado = true;
                        break;
                    }
                    at += f.length;
                }
                EXPECT_TRUE(hallado) << c;
            }
            lista.push_back(valores.join('|'));
        }
        return lista;
    }
    static std::vector<std::string> campos(const PlainTable &t)
    {
        std::vector<std::string> lista;
        for (const PlainField &f : t.fields)
            lista.push_back(QStringLiteral("%1 %2 %3.%4")
                                .arg(QString::fromLatin1(f.name), QChar(f.type))
                                .arg(f.length)
                                .arg(f.decimals)
                                .toStdString());
        return lista;
    }
    // The tags of an .MDX as name=expression:rows.
    static std::vector<std::string> etiquetas(const QString &ruta)
    {
        const QByteArray b = bytes(ruta);
        std::vector<std::string> lista;
        // The rows are counted by walking the tag, so PROF=PROF:12 means that twelve entries can
        // be reached through the index.
        for (const mdx::TagInfo &t : mdx::tags(b))
            lista.push_back((t.name + '=' + t.expression + ':' + QByteArray::number(mdx::walk(b, t.name).size()))
                                .toStdString());
        return lista;
    }

    // Writes a table into folder c as another program would.
    static void escribirOrigen(const QString &c, const QString &nombre, const QList<CampoOrigen> &def,
                               const QList<QList<QByteArray>> &valores)
    {
        // Declared before the table so that it outlives the table opened through its name.
        dbase::Database db(QStringLiteral("OrigenPrueba"), c);
        QList<dbase::FieldDef> defs;
        for (const CampoOrigen &f : def)
            defs.append({f.nombre, dbase::FieldType(f.tipo), f.ancho, f.decimales});
        db.createTable(nombre, {defs, {}});
        // The index catalogue goes away again, leaving the bare table that the import is meant to
        // cope with.
        QFile::remove(dbase::indexCatalogPath(db.filePath(nombre)));
        dbase::Table t(db.name(), nombre);
        t.open();
        for (const QList<QByteArray> &v : valores) {
            t.append();
            // Values go in by position as raw bytes. A row shorter than def leaves its last fields
            // as append made them; a longer one would index past the definition.
            for (qsizetype i = 0; i < v.size(); ++i)
                t.fieldByName(def[i].nombre).setBytes(v[i]);
            t.post();
        }
    }
    static QList<QByteArray> plan(const char *prof, const char *asig, const char *nivel, const char *curso,
                                  const char *grupos)
    {
        // ASIGTEXT is blank and the hours and the last count are 0, yet the imports find their
        // lines: subject, level and course pick the line, and grupos is the count it receives.
        return {prof, asig, "", nivel, curso, grupos, "0", "0"};
    }

    static std::vector<AsigDepart> registrosDepart()
    {
        return {AsigDeparts.begin(), AsigDeparts.begin() + NAsigDeparts};
    }
    static bool mismos(const std::vector<AsigDepart> &a, const std::vector<AsigDepart> &b)
    {
        // The sizes are compared first because this form of std::equal reads as many records from
        // b as a has.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), MismoRegistro<AsigDepart>);
    }
    static QByteArray cuad(int p) { return QByteArray(Profes[std::size_t(p)].Cuad, TamCuad); }

    void TearDown() override
    {
        EXPECT_TRUE(dialogos.problems().isEmpty()) << dialogos.problems().join(u'\n').toStdString();
        MarcoDatosTest::TearDown();
    }

    ScriptedFileDialogs dialogos;
};

// --- export

TEST_F(IntercambioDepartTest, ExportWritesTheFourTablesOfTheDepartmentWithTheirFieldsRowsAndTags)
{
    // Department D ends up with four active lines and three teachers, so 4 lines, 3 teachers and 3
    // x 4 = 12 planning rows are expected. Row 2, inactive through its MARCA of 0, and everything
    // of department E must stay out.
    materia("LEN", "Lengua");
    materia("MAT", "Matem\xE1ticas");
    const int ana = profesor("ANA", "D", "Ana");
    // The literal is split after \xED because the next letter, a, is a hexadecimal digit and would
    // join the escape. The name has 48 bytes and comes out cut to the 40 of NOMBRE, ending at the
    // hyphen.
    profesor("BEA", "D", "Beatriz Mar\xED" "a de los Remedios Fern\xE1ndez-Castillo");
    profesor("CIRO", "D", "Ciro");
    profesor("OTRO", "E", "Otro");
    // Six of the week's 60 slots, 5 days x 6 hours x 2 per hour; the other 54 are expected as
    // dots.
    patron(ana, "xx..pp");
    fila(0, "D", "LEN", "ESO", "1", "3\xBD", 4);
    fila(1, "D", "MAT", "ESO", "2", "", 2);
    fila(2, "D", "MAT", "BACH", "1", "2", 1).MARCA = 0;
    // QUI was not added as a subject, so its text falls back on the abbreviation: QUI (BACH - 2 ).
    fila(3, "D", "QUI", "BACH", "2", "4", 1);
    fila(4, "D", "LEN", "ESO", "3", "1", 1);
    fila(5, "E", "LEN", "ESO", "1", "3", 1);
    NumHoras = 6;
    // Hour texts lie at the even places, so HORA7 is compared below with place 12, which this loop
    // does not touch.
    for (int k = 0; k < 6; ++k)
        setField(MarcosHorarios[0][2 * k].TEXTO, QByteArray("Hora ") + char('1' + k));
    enDepartamento({"-", "D", "E"}, "D");
    const QString destino = nueva("destino");

    exportar(destino);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].kind, FileDialogRequest::Folder);
    EXPECT_EQ(dialogos.shown()[0].caption, QStringLiteral("Seleccione un destino"));
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("Proceso terminado"));
    EXPECT_EQ(archivos(destino), (QStringList{"asigdepart.dbf", "asigdepart.mdx", "asigdeprof.dbf", "asigdeprof.mdx",
                                              "depart.dbf", "profe.dbf", "profe.mdx"}));

    const PlainTable depart = plana(destino + "/depart.dbf");
    std::vector<std::string> esperados{"DEPART C 40.0", "NDIAS N 6.0", "NHORAS N 6.0", "USARMH N 6.0"};
    for (int k = 1; k <= 20; ++k)
        esperados.push_back("HORA" + std::to_string(k) + " C 20.0");
    EXPECT_EQ(campos(depart), esperados);
    EXPECT_EQ(filas(depart, {"DEPART", "NDIAS", "NHORAS", "USARMH", "HORA1", "HORA6", "HORA7"}),
              std::vector<QByteArray>{"D|5|6|0|Hora 1|Hora 6|" + fieldBytes(MarcosHorarios[0][12].TEXTO)});

    const PlainTable lineas = plana(destino + "/asigdepart.dbf");
    EXPECT_EQ(campos(lineas), (std::vector<std::string>{"ASIG C 10.0", "ASIGTEXT C 100.0", "NIVEL C 5.0",
                                                         "CURSO C 3.0", "NGRUPOS N 6.0", "NHORAS F 20.4",
                                                         "NGRUPOSUSA N 6.0", "THORAS F 20.4"}));
    // Rows follow ASIGTEXT rather than their ids: row 4, LEN of ESO 3, comes before row 1. The
    // half becomes .5000, and 3.5 hours x 4 groups gives 14.0000.
    EXPECT_EQ(filas(lineas, {"ASIG", "ASIGTEXT", "NGRUPOS", "NHORAS", "NGRUPOSUSA", "THORAS"}),
              (std::vector<QByteArray>{"LEN|Lengua (ESO - 1 )|4|3.5000|0|14.0000",
                                       "LEN|Lengua (ESO - 3 )|1|1.0000|0|1.0000",
                                       "MAT|Matem\xE1ticas (ESO - 2 )|2|0.0000|0|0.0000",
                                       "QUI|QUI (BACH - 2 )|1|4.0000|0|4.0000"}));
    EXPECT_EQ(etiquetas(destino + "/asigdepart.mdx"), std::vector<std::string>{"ASIGTEXT=ASIGTEXT:4"});

    const PlainTable profe = plana(destino + "/profe.dbf");
    EXPECT_EQ(campos(profe), (std::vector<std::string>{"NOMBRE C 40.0", "ABREV C 10.0", "THORAS F 20.4",
                                                        "DEPART C 40.0", "CUAD1 C 200.0", "CUAD2 C 200.0"}));
    EXPECT_EQ(filas(profe, {"ABREV", "NOMBRE", "THORAS", "DEPART", "CUAD2"}),
              (std::vector<QByteArray>{"ANA|Ana|0.0000|D|", "BEA|Beatriz Mar\xED" "a de los Remedios Fern\xE1ndez-|0.0000|D|",
                                       "CIRO|Ciro|0.0000|D|"}));
    // The present pattern of the 5 x 6 week goes out, not an all-free one.
    EXPECT_EQ(filas(profe, {"CUAD1"})[0], "xx..pp" + QByteArray(54, '.'));
    EXPECT_EQ(etiquetas(destino + "/profe.mdx"), (std::vector<std::string>{"NOMBRE=NOMBRE:3", "ABREV=ABREV:3"}));

    const PlainTable planes = plana(destino + "/asigdeprof.dbf");
    EXPECT_EQ(campos(planes), (std::vector<std::string>{"PROF C 10.0", "ASIG C 10.0", "ASIGTEXT C 100.0",
                                                         "NIVEL C 5.0", "CURSO C 3.0", "NGRUPOSPRO N 6.0",
                                                         "THORASPROF F 20.4", "NGRUPOSSIN N 6.0"}));
    // Each teacher is paired with each exported line, teacher by teacher, with counts of 0 because
    // nobody has been given groups yet.
    std::vector<QByteArray> doce;
    for (const char *p : {"ANA", "BEA", "CIRO"})
        for (const char *l : {"LEN|ESO|1", "LEN|ESO|3", "MAT|ESO|2", "QUI|BACH|2"})
            doce.push_back(QByteArray(p) + '|' + l + "|0|0.0000|0");
    EXPECT_EQ(filas(planes, {"PROF", "ASIG", "NIVEL", "CURSO", "NGRUPOSPRO", "THORASPROF", "NGRUPOSSIN"}), doce);
    EXPECT_EQ(etiquetas(destino + "/asigdeprof.mdx"),
              (std::vector<std::string>{"PROF=PROF:12", "ASIGTEXT=ASIGTEXT:12"}));

    // Once more, unchanged: the same tables over the old copies.
    const auto contenido = [&] {
        // Rows and tags are compared instead of whole files, since a dBASE header also carries the
        // date of its last change.
        std::vector<QList<QByteArray>> todo;
        for (const char *t : {"depart", "asigdepart", "profe", "asigdeprof"}) {
            const PlainTable p = plana(destino + '/' + t + ".dbf");
            todo.push_back(p.records);
        }
        for (const char *t : {"asigdepart", "profe", "asigdeprof"})
            for (const std::string &e : etiquetas(destino + '/' + t + ".mdx"))
                todo.push_back({QByteArray::fromStdString(e)});
        return todo;
    };
    const auto antes = contenido();
    exportar(destino);
    EXPECT_EQ(contenido(), antes);
    EXPECT_EQ(archivos(destino).size(), 7);
}

// The dash and the apostrophe are part of real names here. An apostrophe placed bare inside a
// quoted filter value would end it early, so the export has to quote it properly to find d'Arte.
TEST_F(IntercambioDepartTest, ADepartmentIsExportedByItsExactNameQuotesAndDashIncluded)
{
    materia("MAT", "Matem\xE1ticas");
    profesor("ANA", "-");
    profesor("BEA", "d'Arte");
    profesor("CIRO", "d'Arte");
    // Department d is the beginning of d'Arte, so DAN would turn up there if names were matched by
    // prefix.
    profesor("DAN", "d");
    fila(0, "-", "MAT", "ESO", "1");
    fila(1, "d'Arte", "MAT", "ESO", "2");
    struct Caso
    {
        const char *dep;
        std::vector<QByteArray> profesores, lineas;
    };
    for (const Caso &c : {Caso{"-", {"ANA"}, {"MAT|1"}}, Caso{"d'Arte", {"BEA", "CIRO"}, {"MAT|2"}}}) {
        SCOPED_TRACE(c.dep);
        enDepartamento({"-", "d'Arte", "d"}, c.dep);
        const QString destino = nueva(c.dep[0] == '-' ? "guion" : "arte");
        exportar(destino);
        EXPECT_EQ(filas(plana(destino + "/depart.dbf"), {"DEPART"}), std::vector<QByteArray>{c.dep});
        EXPECT_EQ(filas(plana(destino + "/profe.dbf"), {"ABREV"}), c.profesores);
        EXPECT_EQ(filas(plana(destino + "/asigdepart.dbf"), {"ASIG", "CURSO"}), c.lineas);
        EXPECT_EQ(datos().TablaProfList.filter(), FiltroDepart(c.dep)) << "the filter stays on the teachers' list";
        principal().CerrarVentanas();
        // A closed window goes away when its deferred deletion is delivered; forcing that here
        // lets the next case create its window with the old one gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Opens the folders and files under c to every user.
void abrirATodos(const QString &c)
{
    // Qt's permission flags take one hexadecimal digit each for owner, user, group and others: 7
    // is read, write and execute, and 6 leaves out execute. Folders need execute to be entered,
    // files here do not.
    const auto abrir = [](const QString &ruta, bool carpeta) {
        QFile::setPermissions(ruta, carpeta ? QFileDevice::Permissions(0x7777) : QFileDevice::Permissions(0x6666));
    };
    abrir(c, true);
    QDirIterator todo(c, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (todo.hasNext()) {
        const QFileInfo f = todo.nextFileInfo();
        abrir(f.filePath(), f.isDir());
    }
}

// The export writes its tables in the departments folder and then copies them to the destination.
// Closing the destination to writing makes just the copying fail, so the old copies and the new
// tables can be checked apart.
TEST_F(IntercambioDepartTest, ACopyThatFailsLeavesTheOldFileWholeAndIsNamed)
{
    materia("MAT", "Matem\xE1ticas");
    profesor("ANA", "D");
    fila(0, "D", "MAT");
    enDepartamento({"D"}, "D");
    const QString destino = nueva("destino");
    exportar(destino);
    std::map<QString, QByteArray> antes;
    for (const QString &a : archivos(destino))
        antes[a] = bytes(destino + '/' + a);

    // A new teacher makes the second export differ from the first; without one, files that had
    // been overwritten would look the same as files left alone.
    profesor("BEA", "D");
    EntidadesATabla(ClaseEntidad::Prof);
    // Opens the whole test root before the user changes. The destination is closed to writing
    // afterwards, since this call would otherwise open it again.
    abrirATodos(raiz.path());
    QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                       | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    {
        // Permission bits do not hold back root, so the export runs while this object lives; its
        // block ends before the permissions are restored.
        ComoUsuarioCorriente usuario;
        exportar(destino);
    }
    abrirATodos(destino);
    ASSERT_FALSE(mensajes.shown().empty());
    const ShownMessage &aviso = mensajes.shown().back();
    EXPECT_EQ(aviso.text, QStringLiteral("No se han podido copiar estos archivos:\nasigdepart.dbf\nasigdepart.mdx\n"
                                         "AsigDeProf.dbf\nAsigDeProf.mdx\nDepart.dbf\nProfe.dbf\nProfe.mdx"));
    EXPECT_EQ(aviso.caption, QStringLiteral("Atenci\u00F3n"));
    EXPECT_EQ(aviso.flags & MB_ICONMASK, MB_ICONWARNING);
    for (const auto &[a, contenido] : antes)
        EXPECT_EQ(bytes(destino + '/' + a), contenido) << a.toStdString();
    // BEA is already here, which shows that the tables are written before the copying is tried.
    EXPECT_EQ(filas(plana(QDir(carpetaDepart()).filePath("Profe.dbf")), {"ABREV"}),
              (std::vector<QByteArray>{"ANA", "BEA"}))
        << "the tables were written all the same";
}

TEST_F(IntercambioDepartTest, TheDepartmentsFolderIsRefusedBothWaysAndACancelDoesNothing)
{
    materia("MAT", "Matem\xE1ticas");
    const int ana = profesor("ANA", "D");
    fila(0, "D", "MAT");
    enDepartamento({"D"}, "D");
    exportar(nueva("antes"));
    const auto estado = [&] {
        std::vector<QByteArray> todo;
        for (const QString &a : archivos(carpetaDepart()))
            todo.push_back(a.toLatin1() + ':' + bytes(carpetaDepart() + '/' + a));
        return todo;
    };
    const std::vector<QByteArray> antes = estado();
    // Set after the export, so the tables on disk hold the earlier pattern and an import that went
    // ahead would wipe out xxxx.
    patron(ana, "xxxx");
    const std::vector<AsigDepart> lineas = registrosDepart();
    // Another spelling of the same folder: through a link, with a trailing separator.
    const QString enlace = QDir(raiz.path()).filePath("enlace");
    // As text, the path through the link differs from carpeta although both lead to the same
    // folder, so comparing strings would not be enough.
    ASSERT_TRUE(QFile::link(carpeta, enlace));

    struct Caso
    {
        const char *boton, *texto;
    };
    for (const Caso &c : {Caso{"BExportarDepart", "No se puede exportar a esta carpeta."},
                          Caso{"BImportarDepart", "No se puede importar desde esta carpeta."}}) {
        SCOPED_TRACE(c.boton);
        dialogos.choose(enlace + "/Departamentos/");
        mensajes.answer(IDOK);
        pulsar(c.boton);
        ASSERT_FALSE(mensajes.shown().empty());
        EXPECT_EQ(mensajes.shown().back().text, QLatin1String(c.texto));
        EXPECT_EQ(mensajes.shown().back().caption, QStringLiteral("Atenci\u00F3n"));
        EXPECT_EQ(mensajes.shown().back().flags & MB_ICONMASK, MB_ICONWARNING);

        const std::size_t vistos = mensajes.shown().size();
        dialogos.cancel();
        pulsar(c.boton);
        EXPECT_EQ(mensajes.shown().size(), vistos) << "a cancel says nothing";
    }
    EXPECT_EQ(estado().size(), antes.size());
    EXPECT_TRUE(mismos(registrosDepart(), lineas));
    EXPECT_EQ(cuad(ana).left(4), "xxxx");
}

// --- import

TEST_F(IntercambioDepartTest, AnUnchangedRoundTripKeepsEveryLineAndPattern)
{
    materia("MAT", "Matem\xE1ticas");
    materia("LEN", "Lengua");
    const int ana = profesor("ANA", "D");
    const int bea = profesor("BEA", "D");
    profesor("OTRO", "E");
    patron(ana, "xxpp..aadd" + QByteArray(20, 'z') + "123456789");
    patron(bea, "o.o.o.");
    // Two groups shared as 1 + 1, so the planning rows carry counts that must return to the same
    // two places.
    AsigDepart &mat = fila(0, "D", "MAT", "ESO", "1", "3", 2);
    docente(mat, 0, "ANA", 1);
    docente(mat, 1, "BEA", 1);
    fila(1, "D", "LEN", "ESO", "2", "4", 1);
    enDepartamento({"D", "E"}, "D");
    const std::vector<AsigDepart> lineas = registrosDepart();
    const QByteArray cuadAna = cuad(ana), cuadBea = cuad(bea);
    const QString destino = nueva("destino");
    exportar(destino);

    importar(destino);
    ASSERT_EQ(dialogos.shown().size(), 2u);
    EXPECT_EQ(dialogos.shown()[1].kind, FileDialogRequest::Folder);
    EXPECT_EQ(dialogos.shown()[1].caption, QStringLiteral("Seleccione un origen"));
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("Proceso terminado"));
    EXPECT_TRUE(mismos(registrosDepart(), lineas));
    EXPECT_EQ(cuad(ana), cuadAna);
    EXPECT_EQ(cuad(bea), cuadBea);
    // The import must hand the teachers' table back in its N order and with CargandoTablas down,
    // because edits made while that flag is up do not reach the records.
    EXPECT_EQ(datos().TablaProf.indexName(), QStringLiteral("N"));
    EXPECT_EQ(datos().CargandoTablas, 0);
    EXPECT_EQ(FilasDe(datos().TablaProf, {"ABREV", "CUAD1"})[0], "ANA|" + cuadAna.left(60));
}

// The subjects stand for the ways a row can be placed: in MAT the teacher is already there, LEN
// has a free place, FIS has a full line before an open one, QUI has two open lines and BIO has
// just a full one. The other rows must change nothing.
TEST_F(IntercambioDepartTest, PlanningRowsGiveTheirTeachersToTheFirstActiveLineOfTheDepartmentWithRoom)
{
    for (const char *m : {"MAT", "LEN", "HIS", "FIS", "QUI", "BIO"})
        materia(m, m);
    const int p = profesor("P", "D");
    profesor("Q", "D");
    profesor("R", "D");
    profesor("X", "E");
    for (int t = 1; t <= 10; ++t)
        profesor(("T" + std::to_string(t)).c_str(), "D");
    const auto llena = [](AsigDepart &r) {
        for (int k = 0; k < 10; ++k)
            docente(r, k, ("T" + std::to_string(k + 1)).c_str(), 1);
    };
    AsigDepart &mat = fila(0, "D", "MAT");
    docente(mat, 0, "Q", 1);
    docente(mat, 1, "R", 1);
    // P already holds this place with 1 group, so the planning row for 2 must change the count and
    // not take another place.
    docente(mat, 2, "P", 1);
    AsigDepart &len = fila(1, "D", "LEN");
    docente(len, 0, "Q", 1);
    docente(len, 1, "R", 1);
    // Inactive, so P's row of 3 groups for LEN ESO 2 finds no line and is not reported either;
    // HIS, a line of department E, is passed over likewise.
    fila(2, "D", "LEN", "ESO", "2").MARCA = 0;
    fila(3, "E", "HIS");
    llena(fila(4, "D", "FIS"));
    fila(5, "D", "FIS");
    fila(6, "D", "QUI");
    fila(7, "D", "QUI");
    llena(fila(8, "D", "BIO"));
    enDepartamento({"D", "E"}, "D");
    // A first export leaves a Profe.dbf behind; the answer brings none.
    exportar(nueva("antes"));
    // Set after the export, so the Profe.dbf it left behind has an older pattern; reading that
    // file would replace zzzz.
    patron(p, "zzzz");

    const QString origen = nueva("origen");
    // Counts of 0, -1 and blank give nothing, so Q and R keep the 1 they have. X teaches in
    // department E, and its row is ignored as well.
    escribirOrigen(origen, "AsigDeProf", CamposPlanes,
                   {plan("P", "MAT", "ESO", "1", "2"), plan("P", "LEN", "ESO", "1", "2"), plan("Q", "MAT", "ESO", "1", "0"),
                    plan("P", "LEN", "ESO", "2", "3"), plan("P", "HIS", "ESO", "1", "2"), plan("X", "LEN", "ESO", "1", "2"),
                    plan("R", "MAT", "ESO", "1", "-1"), plan("R", "LEN", "ESO", "1", ""), plan("P", "FIS", "ESO", "1", "1"),
                    plan("P", "QUI", "ESO", "1", "1"), plan("P", "BIO", "ESO", "1", "2")});
    std::vector<AsigDepart> esperado = registrosDepart();
    const auto dar = [&](int id, int k, const char *prof, int ngr) { docente(esperado[std::size_t(id)], k, prof, ngr); };
    dar(0, 2, "P", 2);
    dar(1, 2, "P", 2);
    dar(5, 0, "P", 1);
    dar(6, 0, "P", 1);

    importar(origen, 2);
    ASSERT_GE(mensajes.shown().size(), 2u);
    EXPECT_EQ(mensajes.shown().end()[-2].text, QStringLiteral("Proceso terminado"));
    EXPECT_EQ(mensajes.shown().back().text, QStringLiteral("Filas sin hueco de profesor en su l\u00EDnea:\nP BIO ESO 1"));
    for (int id = 0; id < NAsigDeparts; ++id)
        EXPECT_TRUE(MismoRegistro(AsigDeparts[std::size_t(id)], esperado[std::size_t(id)])) << "line " << id;
    const std::vector<QByteArray> pagina = FilasDe(datos().TablaAsigDepart, {"ID", "PR3", "NGR3"});
    EXPECT_NE(std::find(pagina.begin(), pagina.end(), "1|P|2"), pagina.end()) << "the page shows the change";
    EXPECT_EQ(cuad(p).left(4), "zzzz") << "the Profe.dbf of the last export is not read";
    EXPECT_EQ(ArchivoModificado, 1);
}

TEST_F(IntercambioDepartTest, PatternsComeBackByTheWeeksSlotsAndUnknownCharactersBecomeDots)
{
    struct Caso
    {
        int dias, horas;
        QByteArray cuad1, cuad2, esperado;
        bool aviso;
    };
    const QByteArray c200 = QByteArray(100, 'x') + QByteArray(100, 'p');
    // A week uses days x hours x 2 characters. 5 x 6 takes 60 and ignores the 140 after them; 6 x
    // 20 takes 240, 200 from CUAD1 and 40 from CUAD2, and ignores zz. Thirty characters are filled
    // up to 60 with dots, and the Q turns into a dot and is reported.
    const std::vector<Caso> casos{
        {5, 6, QByteArray(60, 'a') + QByteArray(140, 'x'), "", QByteArray(60, 'a'), false},
        {6, 20, c200, QByteArray(40, '3') + "zz", c200 + QByteArray(40, '3'), false},
        {5, 6, QByteArray(30, 'o'), "", QByteArray(30, 'o') + QByteArray(30, '.'), false},
        {5, 6, "xxQx" + QByteArray(56, 'd'), "", "xx.x" + QByteArray(56, 'd'), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cuad1.left(10).toStdString());
        VaciarTablas();
        NumDias = c.dias;
        NumHoras = c.horas;
        const int p = profesor("P", "D");
        // The z filling shows which bytes the import writes: those past the week's slots must
        // still be z afterwards.
        patron(p, QByteArray(TamCuad, 'z'));
        enDepartamento({"D"}, "D");
        const QString origen = nueva(("origen" + std::to_string(c.horas) + c.cuad1.left(3).toStdString()).c_str());
        escribirOrigen(origen, "ASIGDEPROF.DBF", CamposPlanes, {});
        escribirOrigen(origen, "PROFE.DBF", CamposProfe, {{"Pe", "P", "0", "D", c.cuad1, c.cuad2}});
        QFile nota(origen + "/notas.txt");
        ASSERT_TRUE(nota.open(QIODevice::WriteOnly));
        nota.close();

        importar(origen, c.aviso ? 2 : 1);
        EXPECT_EQ(cuad(p), c.esperado + QByteArray(TamCuad - c.esperado.size(), 'z'));
        dbase::Table &prof = datos().TablaProf;
        ASSERT_TRUE(prof.locate(QStringLiteral("ABREV"), {dbase::KeyValue(QByteArray("P"))}));
        const QByteArray fila = prof.fieldByName("CUAD1").asBytes() + prof.fieldByName("CUAD2").asBytes();
        // The row keeps the texts whole, even the 140 characters beyond the week; after a
        // replacement it holds the corrected 60 instead.
        EXPECT_EQ(fila, (c.aviso ? c.esperado : c.cuad1) + c.cuad2) << "the table takes the texts as they came";
        if (c.aviso) {
            ASSERT_GE(mensajes.shown().size(), 2u);
            EXPECT_EQ(mensajes.shown().end()[-2].text,
                      QStringLiteral("Se han cambiado por '.' caracteres no v\u00E1lidos en el patr\u00F3n de:\nP"));
        }
        EXPECT_EQ(ultimoMensaje(), QStringLiteral("Proceso terminado"));
        EXPECT_TRUE(QFile::exists(carpetaDepart() + "/profe.dbf")) << "an upper-case table is copied";
        EXPECT_FALSE(QFile::exists(carpetaDepart() + "/notas.txt")) << "other files are not";
        principal().CerrarVentanas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Two refusals with different texts: first a folder without a planning table, then a planning row
// that matches no line of department D.
TEST_F(IntercambioDepartTest, WithoutPlanningRowsThereIsNothingToImport)
{
    profesor("P", "D");
    enDepartamento({"D"}, "D");
    const QString origen = nueva("origen");
    // A teacher of another department: nothing of this one.
    escribirOrigen(origen, "Profe", CamposProfe, {{"Pe", "P", "0", "E", "x", ""}});
    importar(origen);
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("No hay datos para importar"));
    EXPECT_FALSE(QFile::exists(carpetaDepart() + "/profe.dbf"));

    escribirOrigen(origen, "AsigDeProf", CamposPlanes, {plan("P", "MAT", "ESO", "1", "2")});
    importar(origen);
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("No hay datos de este departamento."));
}

// The three refusals run first because the last case is imported, and so changes the line and the
// pattern that the refusals are compared with.
TEST_F(IntercambioDepartTest, ForeignTablesThatDoNotFitAreRefusedBeforeAnythingChanges)
{
    materia("MAT", "MAT");
    const int p = profesor("P", "D");
    fila(0, "D", "MAT");
    enDepartamento({"D"}, "D");
    const std::vector<AsigDepart> lineas = registrosDepart();
    const QByteArray patronAntes = cuad(p);
    const QList<QList<QByteArray>> planes{plan("P", "MAT", "ESO", "1", "2")};
    const QList<QList<QByteArray>> profes{{"Pe", "P", "0", "D", "xxxx", ""}};

    struct Caso
    {
        const char *nombre;
        std::function<void(const QString &)> escribir;
        const char *archivo; // named by the refusal; empty: imported
    };
    const std::vector<Caso> casos{
        {"truncated mid-row",
         [&](const QString &c) {
             // A row takes 161 bytes, the deletion mark and 160 of fields, so losing 100 bytes
             // ends the file inside the second row while the header still counts two.
             escribirOrigen(c, "AsigDeProf", CamposPlanes, planes + planes);
             QFile f(c + "/AsigDeProf.dbf");
             ASSERT_TRUE(f.resize(f.size() - 100));
             escribirOrigen(c, "Profe", CamposProfe, profes);
         },
         "asigdeprof.dbf"},
        {"Profe without CUAD2",
         [&](const QString &c) {
             escribirOrigen(c, "AsigDeProf", CamposPlanes, planes);
             escribirOrigen(c, "Profe", CamposProfe.first(5), {profes[0].first(5)});
         },
         "profe.dbf"},
        {"NGRUPOSPROF of characters",
         [&](const QString &c) {
             QList<CampoOrigen> texto = CamposPlanes;
             texto[5] = {"NGRUPOSPROF", 'C', 6};
             escribirOrigen(c, "AsigDeProf", texto, planes);
             escribirOrigen(c, "Profe", CamposProfe, profes);
         },
         "asigdeprof.dbf"},
        {"a stale index of other rows",
         [&](const QString &c) {
             escribirOrigen(c, "AsigDeProf", CamposPlanes, planes);
             escribirOrigen(c, "Profe", CamposProfe, profes);
             QFile mdxFile(c + "/AsigDeProf.mdx");
             ASSERT_TRUE(mdxFile.open(QIODevice::WriteOnly));
             // These entries name records 7 and 900 of a table with one row. The import must
             // succeed all the same, without following them.
             mdxFile.write(mdx::write("ASIGDEPROF", {{"PROF", "PROF", 10, {{"ZZZ", 7}, {"AAA", 900}}}}));
             mdxFile.close();
             QFile dbf(c + "/AsigDeProf.dbf");
             ASSERT_TRUE(dbf.open(QIODevice::ReadWrite));
             dbf.seek(28);
             dbf.write("\x01", 1); // the production-index flag
         },
         ""},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString origen = nueva(("origen" + std::to_string(n++)).c_str());
        c.escribir(origen);
        importar(origen);
        ASSERT_FALSE(mensajes.shown().empty());
        const ShownMessage &m = mensajes.shown().back();
        if (*c.archivo) {
            EXPECT_TRUE(m.text.contains(QLatin1String(c.archivo), Qt::CaseInsensitive)) << m.text.toStdString();
            EXPECT_EQ(m.caption, QLatin1String(TituloAplicacion));
            EXPECT_EQ(m.flags & MB_ICONMASK, MB_ICONSTOP);
            EXPECT_TRUE(mismos(registrosDepart(), lineas));
            EXPECT_EQ(cuad(p), patronAntes);
            EXPECT_EQ(datos().CargandoTablas, 0);
        } else {
            EXPECT_EQ(m.text, QStringLiteral("Proceso terminado"));
            EXPECT_EQ(fieldBytes(AsigDeparts[0].PR[0]), "P");
            EXPECT_EQ(AsigDeparts[0].NGR[0], 2);
            EXPECT_EQ(cuad(p).left(5), "xxxx.");
        }
    }
}

} // namespace
