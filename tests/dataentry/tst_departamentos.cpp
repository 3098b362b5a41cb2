/*
 * Exercises the department rows page end to end: typing and deleting rows, page totals, sorting,
 * saving, making class lines out of rows, and rebuilding rows out of class lines. The fixtures
 * build on one another, from helpers that fill the core arrays, to a small school with one subject
 * and three groups, to a teacher of a second department. Most tests fill the core arrays first,
 * call crear() to build the page over them, then act through the grid, tables or buttons and
 * compare whole records. Subjects, groups and teachers have to exist before the rows and lines
 * naming them, because the helpers look up their indices at once.
 */
#include "FilasPrueba.h"
#include "LineaPrueba.h"
#include "MarcoDatosPrueba.h"

#include "dataentry/CrearDesdeDepart.h"
#include "dataentry/FilasDepart.h"
#include "dataentry/Lineas.h"
#include "dataentry/ReconstruirDepart.h"

#include "shell/Documento.h"
#include "shell/NavegadorTabla.h"

#include "database/Comprobar.h"
#include "database/Error.h"

#include "core/Duraciones.h"
#include "core/Textos.h"

#include "platform/dbase/TableModel.h"

#include "../support/DialogoModal.h"

#include <QAction>
#include <QMenu>

#include <QLabel>
#include <QPushButton>
#include <QTableView>


namespace {

// Base fixture. Its static helpers write straight to the core arrays and may run before the page
// exists; those using datos() or marco() work on the tables and widgets. Each entity helper
// returns the index of its entry, which the expected records later use in fields such as NomAsg
// and Prof.
class DepartamentosTest : public MarcoDatosTest
{
protected:
    static int materia(const char *abrev) { return MateriaPrueba(abrev); }
    static int profesor(const char *abrev, const char *depart)
    {
        const int p = EntidadPrueba(Profes, NProfes, abrev);
        setField(Profes[std::size_t(p)].DEPART, depart);
        return p;
    }
    static int grupo(const char *abrev, const char *nivel, const char *curso, const char *letra)
    {
        const int g = EntidadPrueba(Grupos, NGrupos, abrev);
        CamposGrupo &c = Grupos[std::size_t(g)].DatosGrupo;
        setField(c.NIVEL, nivel);
        setField(c.CURSO, curso);
        setField(c.GRUPO, letra);
        return g;
    }
    // A department row of record id, active, with no groups nor teachers.
    static AsigDepart nuevaFila(int id, const char *depart, const char *asig, const char *nivel = "ESO",
                                const char *curso = "1", const char *nhoras = "3", const char *sesi = "111")
    {
        return FilaDepartPrueba(id, depart, asig, nivel, curso, nhoras, sesi);
    }
    // That row in the core, numbered id + 1 on its page.
    static AsigDepart &fila(int id, const char *depart, const char *asig, const char *nivel = "ESO",
                            const char *curso = "1", const char *nhoras = "3", const char *sesi = "111")
    {
        AsigDepart &r = AsigDeparts[std::size_t(id)];
        r = nuevaFila(id, depart, asig, nivel, curso, nhoras, sesi);
        NumFilaAsigDepart[std::size_t(id)] = id + 1;
        NAsigDeparts = std::max(NAsigDeparts, id + 1);
        return r;
    }
    // Fills teacher slot t of the row. The index comes from a lookup by name, so the teacher must
    // already have been created with profesor(), or Prof[t] ends up as Ninguno. An empty gr means
    // the teacher takes ngr groups without saying which ones.
    static void docente(AsigDepart &r, int t, const char *pr, int ngr, const char *gr = "")
    {
        setField(r.PR[t], pr);
        r.Prof[t] = BuscarEntidad(Profes, pr, Ninguno);
        r.NGR[t] = ngr;
        setField(r.GR[t], gr);
    }
    // Resolves the three names to indices at once; a name not found gives Ninguno, which one test
    // uses on purpose with group "ZZ". The teacher "*" is a special case and maps to
    // Indeterminado, a teacher still to be chosen, which is distinct from no teacher found.
    static Asig &linea(const char *asig, const char *grup, const char *prof)
    {
        Asig &a = LineaPrueba(asig, grup, prof);
        a.NomAsg = BuscarNomAsg(asig, Ninguno);
        a.Grupo = BuscarEntidad(Grupos, grup, Ninguno);
        a.Prof = prof == QByteArrayView("*") ? Indeterminado : BuscarEntidad(Profes, prof, Ninguno);
        return a;
    }

    // Posts one record per name, in the order given. It has to run before the page is shown,
    // because a page that opens on an empty departments table writes a "-" row of its own.
    void departamentos(std::initializer_list<const char *> nombres)
    {
        dbase::Table &t = datos().TablaDepart;
        if (!t.isActive())
            t.open();
        for (const char *dep : nombres) {
            t.append();
            t.fieldByName("DEP").setBytes(dep);
            t.post();
        }
    }
    // The department the navigator moves to.
    void irADepartamento(const char *dep)
    {
        // A fatal assertion needs a function returning void and leaves only this helper, so after
        // a failed locate the calling test goes on from the old department.
        dbase::Table &t = datos().TablaDepart;
        ASSERT_TRUE(t.locate(QStringLiteral("DEP"), {dbase::KeyValue(QByteArray(dep))})) << dep;
    }

    // What this table walks depends on the page. After crear() it gives the rows of every
    // department; once TabDepart is shown it gives those of the current department, and N restarts
    // at 1.
    dbase::Table &filasDepart() { return datos().TablaAsigDepart; }
    // The grid must have the TableModel itself as its model: for a proxy, qobject_cast would give
    // null and there would be nothing to refer to.
    static dbase::TableModel &modelo(QTableView *grid) { return *qobject_cast<dbase::TableModel *>(grid->model()); }
    // Types valor into a cell of the department rows, as its editor posts it.
    void escribir(int fila, const char *campo, const QString &valor)
    {
        // The parameter fila hides the static method of the same name here and in aCelda(). It is
        // a row position in the grid, counted from 0, and not the id of a record: after a sort the
        // two differ.
        dbase::TableModel &m = modelo(marco().DBGridAsigDepart);
        ASSERT_TRUE(m.setData(m.index(fila, ColumnaDe(m, campo)), valor)) << campo;
    }
    // The user moves the grid's cell to campo of row fila.
    void aCelda(int fila, const char *campo)
    {
        // Moving the current cell is an action in its own right: the page completes the row on
        // such a move, for instance with its total and default sessions. Tests that need those
        // values call this after escribir().
        QTableView *grid = marco().DBGridAsigDepart;
        grid->setCurrentIndex(modelo(grid).index(fila, ColumnaDe(modelo(grid), campo)));
    }

    // The findings of the error list, text and item.
    std::vector<std::pair<std::string, int>> hallazgos()
    {
        // Walks the table with its own cursor and leaves it at the end. Entries with a negative
        // LINEA or a blank text are skipped. Texts go from cp1252 to UTF-8 so that they compare
        // equal to the literals in the tests.
        std::vector<std::pair<std::string, int>> lista;
        dbase::Table &t = datos().TablaErrores;
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName("LINEA").asInt() >= 0 && !t.fieldByName("TEXTO").asBytes().trimmed().isEmpty())
                lista.emplace_back(fromCp1252(t.fieldByName("TEXTO").asBytes().trimmed()).toStdString(),
                                   t.fieldByName("ITEM").asInt());
        return lista;
    }
    // The class lines in use as ASIG GRUP PROF.
    static std::vector<std::string> lineas()
    {
        std::vector<std::string> lista;
        // A slot below NAsigs may still be free, since a freed record keeps its place with ID
        // Ninguno; counting to NAsigs alone would list such gaps.
        for (int i = 0; i < NAsigs; ++i)
            if (const Asig *a = ObtenerAsig(i); a && a->ID != Ninguno)
                lista.push_back((fieldBytes(a->ASIG) + ' ' + fieldBytes(a->GRUP) + ' ' + fieldBytes(a->PROF)).toStdString());
        return lista;
    }
    // The click runs the whole process before returning, including the message at its end, so the
    // answer to that message must be queued with mensajes.answer() beforehand.
    void crearAsignaturas()
    {
        marco().findChild<QPushButton *>(QStringLiteral("BCrearAsignaturas"))->click();
    }
    QString etiqueta(const char *nombre) { return marco().findChild<QLabel *>(QLatin1String(nombre))->text(); }
};

// --- the page

TEST_F(DepartamentosTest, AnEmptyDepartmentsTableGetsTheDashRowAndTheRowsTypedKeepTheirTotals)
{
    materia("MAT");
    TMarcoDatos &m = crear();
    // Reset after crear(), so that a 1 further down can only come from showing the page.
    ArchivoModificado = 0;
    m.MostrarPagina(PaginaMarco::TabDepart);
    EXPECT_EQ(FilasDe(datos().TablaDepart, {"DEP"}), std::vector<QByteArray>{"-"});
    EXPECT_EQ(ArchivoModificado, 1) << "the row written marks the document";
    EXPECT_EQ(etiqueta("LDepartDepart2"), QStringLiteral("-"));

    // A new row: "." until the cell moves, "-" after; neither is a record.
    filasDepart().append();
    aCelda(0, "NIVEL");
    aCelda(0, "CURSO");
    EXPECT_EQ(FilasDe(filasDepart(), {"ASIG", "DEPART", "MARCA"}), std::vector<QByteArray>{"-|-|T"});
    EXPECT_EQ(NAsigDeparts, 0);

    // Hours times groups gives the total: 2½ hours for 2 groups make 5.0. Both the total and the
    // default sessions are read only after the cell has moved, since that move is what fills them
    // in.
    escribir(0, "ASIG", QStringLiteral("MAT"));
    escribir(0, "NHORAS", QStringLiteral("2\u00BD"));
    escribir(0, "NGRUPOS", QStringLiteral("2"));
    aCelda(0, "SESI");
    EXPECT_EQ(FilasDe(filasDepart(), {"THORAS", "SESI"}),
              std::vector<QByteArray>{"5.0|" + toCp1252(SesionesPorDefecto(u"2\u00BD"))});
    EXPECT_EQ(etiqueta("LTotalHorasDepart2"), QStringLiteral("5"));

    // The second row adds 1½ hours for 1 group, so the label goes from 5 to 6.5 while the first
    // row keeps its own 5.0.
    filasDepart().append();
    escribir(1, "ASIG", QStringLiteral("MAT"));
    escribir(1, "NHORAS", QStringLiteral("1\u00BD"));
    escribir(1, "NGRUPOS", QStringLiteral("1"));
    aCelda(1, "TIPO");
    EXPECT_EQ(FilasDe(filasDepart(), {"THORAS"}), (std::vector<QByteArray>{"5.0", "1.5"}));
    EXPECT_EQ(etiqueta("LTotalHorasDepart2"), QStringLiteral("6.5"));

    // The page's commit carries what the cell moves wrote.
    m.ConfirmarPagina();
    ASSERT_EQ(NAsigDeparts, 2);
    // The expected record starts empty, so a field the page fills without being asked shows up as
    // a difference. NomAsg is 0 because MAT is the only subject, and the ½ is written as its
    // cp1252 byte, the way the core stores text.
    AsigDepart esperado = AsigDepartVacia();
    esperado.ID = 1;
    esperado.MARCA = 1;
    setField(esperado.DEPART, "-");
    setField(esperado.ASIG, "MAT");
    esperado.NomAsg = 0;
    setField(esperado.NHORAS, "1\xBD");
    setField(esperado.SESI, toCp1252(SesionesPorDefecto(u"1\u00BD")));
    esperado.NGRUPOS = 1;
    // The record holds whole hours: the 1.5 shown in the table arrives here as 1.
    esperado.THORAS = 1;
    EXPECT_TRUE(MismoRegistro(AsigDeparts[1], esperado));
}

TEST_F(DepartamentosTest, EachDepartmentShowsItsOwnRowsTeachersAndTotalsAndADeletedRowLeavesThem)
{
    materia("MAT");
    materia("LEN");
    profesor("ANA", "d'Arte");
    profesor("LUIS", "d'Arte");
    profesor("EVA", "Ciencias");
    // The totals checked below follow from these rows: Ciencias has 3 hours for 2 groups, 6 in
    // all; d'Arte has 2 for 1 group plus 4 for 2 groups, 10 in all. The apostrophe makes the test
    // cover a department name with a quote character in it too.
    fila(0, "Ciencias", "MAT", "ESO", "1", "3").NGRUPOS = 2;
    fila(1, "d'Arte", "MAT", "ESO", "1", "2").NGRUPOS = 1;
    fila(2, "d'Arte", "LEN", "ESO", "2", "4").NGRUPOS = 2;
    TMarcoDatos &m = crear();
    departamentos({"-", "Ciencias", "d'Arte"});
    // After a refill N runs over every department in record order.
    EXPECT_EQ(FilasDe(filasDepart(), {"N", "ASIG"}), (std::vector<QByteArray>{"1|MAT", "2|MAT", "3|LEN"}));

    m.MostrarPagina(PaginaMarco::TabDepart);
    EXPECT_EQ(etiqueta("LDepartDepart2"), QStringLiteral("Ciencias")) << "the page starts past the dash row";
    EXPECT_EQ(FilasDe(filasDepart(), {"N", "ID"}), std::vector<QByteArray>{"1|0"});
    EXPECT_EQ(etiqueta("LNumProfDepart2"), QStringLiteral("1"));
    EXPECT_EQ(etiqueta("LTotalHorasDepart2"), QStringLiteral("6"));

    irADepartamento("d'Arte");
    // Sorted as the page was last sorted, by subject.
    EXPECT_EQ(FilasDe(filasDepart(), {"N", "ID"}), (std::vector<QByteArray>{"1|2", "2|1"}));
    EXPECT_EQ(FilasDe(datos().TablaProfList, {"ABREV"}), (std::vector<QByteArray>{"ANA", "LUIS"}));
    EXPECT_EQ(etiqueta("LNumProfDepart2"), QStringLiteral("2"));
    EXPECT_EQ(etiqueta("LTotalHorasDepart2"), QStringLiteral("10"));

    // By subject LEN comes before MAT, so the first row on the page is record 2. Removing it
    // leaves 2 hours for 1 group, a total of 2. Record 2 was the last one in use, so the count
    // falls from 3 to 2.
    filasDepart().first();
    filasDepart().remove();
    EXPECT_EQ(etiqueta("LTotalHorasDepart2"), QStringLiteral("2"));
    EXPECT_EQ(AsigDeparts[2].ID, Ninguno);
    EXPECT_EQ(NAsigDeparts, 2);
}

TEST_F(DepartamentosTest, ActivatingAllReachesOnlyTheCurrentDepartmentsRowsAndTheirRecords)
{
    materia("MAT");
    for (int id : {0, 1})
        fila(id, "A", "MAT").MARCA = 0;
    // The row of the other department starts inactive like the rest, so it would show if the
    // button went past the rows on the page.
    fila(2, "B", "MAT").MARCA = 0;
    TMarcoDatos &m = crear();
    departamentos({"A", "B"});
    m.MostrarPagina(PaginaMarco::TabDepart);
    m.findChild<QPushButton *>(QStringLiteral("BMarcarDepart"))->click();
    EXPECT_EQ(std::vector<int>({AsigDeparts[0].MARCA, AsigDeparts[1].MARCA, AsigDeparts[2].MARCA}),
              std::vector<int>({1, 1, 0}));
    m.findChild<QPushButton *>(QStringLiteral("BDesmarcarDepart"))->click();
    EXPECT_EQ(std::vector<int>({AsigDeparts[0].MARCA, AsigDeparts[1].MARCA, AsigDeparts[2].MARCA}),
              std::vector<int>({0, 0, 0}));
}

TEST_F(DepartamentosTest, ARowReachesItsRecordWholeAndATeacherNobodyHasKeepsOnlyItsText)
{
    const int mat = materia("MAT");
    // ANA is created first so that LUIS gets an index other than 0; a teacher index left at zero
    // would then not pass for the right one.
    profesor("ANA", "D");
    const int luis = profesor("LUIS", "D");
    TMarcoDatos &m = crear();
    departamentos({"D"});
    m.MostrarPagina(PaginaMarco::TabDepart);
    filasDepart().append();
    // Each value is posted as it is typed, with no commit of the page and no move of the grid's
    // cell. The record is compared straight afterwards, so posting alone must carry the row to the
    // core.
    for (const auto &[campo, valor] : std::initializer_list<std::pair<const char *, const char *>>{
             {"ASIG", "MAT"},   {"NIVEL", "ESO"}, {"CURSO", "1"}, {"NHORAS", "3"}, {"SESI", "21"},
             {"TIPO", "G"},     {"NGRUPOS", "3"}, {"GRUPOS", "A,B,C"}, {"PROFINDET", "true"},
             {"PR1", "LUIS"},   {"NGR1", "2"},    {"GR1", "A,B"}, {"PR2", "NADIE"}, {"NGR2", "1"},
             {"GR2", "C"},      {"MARCA", "false"}})
        escribir(0, campo, QString::fromLatin1(valor));
    // Fields not set here must stay as in an empty record. That includes THORAS: 3 hours for 3
    // groups would be 9, but no cell move has worked out the total.
    AsigDepart esperado = AsigDepartVacia();
    esperado.ID = 0;
    setField(esperado.DEPART, "D");
    setField(esperado.ASIG, "MAT");
    esperado.NomAsg = mat;
    setField(esperado.NIVEL, "ESO");
    setField(esperado.CURSO, "1");
    setField(esperado.NHORAS, "3");
    setField(esperado.SESI, "21");
    esperado.TIPO = 'G';
    esperado.NGRUPOS = 3;
    setField(esperado.GRUPOS, "A,B,C");
    esperado.PROFINDET = 1;
    esperado.Prof[0] = luis;
    setField(esperado.PR[0], "LUIS");
    esperado.NGR[0] = 2;
    setField(esperado.GR[0], "A,B");
    // NADIE is not among the teachers, so only the name reaches the record: Prof[1] stays
    // unresolved, and the 1 and "C" typed beside it are left out, though the table still shows
    // them.
    setField(esperado.PR[1], "NADIE");
    EXPECT_TRUE(MismoRegistro(AsigDeparts[0], esperado));
    EXPECT_EQ(NumFilaAsigDepart[0], 1);
    EXPECT_EQ(FilasDe(filasDepart(), {"PR2", "NGR2", "GR2"}), std::vector<QByteArray>{"NADIE|1|C"})
        << "the table keeps what was typed";

    // A row past the core's records is never carried.
    filasDepart().edit();
    // Record ids run from 0 to MaxAsigDeparts - 1, so this is the first one with no place in the
    // array. Carrying the table to memory must then leave the core with no rows, and record 0,
    // filled before, must be emptied too.
    filasDepart().fieldByName("ID").setInt(MaxAsigDeparts);
    filasDepart().post();
    ::AsigDepartsAMemoria();
    EXPECT_EQ(NAsigDeparts, 0);
    EXPECT_EQ(AsigDeparts[0].ID, Ninguno);
}

TEST_F(DepartamentosTest, RenamedTeachersAndSubjectsShowOnThePage)
{
    materia("MAT");
    profesor("JPG", "D");
    // The row is written with the old names before the page is created. Both renames happen on
    // other pages, and the department page must show the new names with the number of groups, 1,
    // untouched.
    docente(fila(0, "D", "MAT"), 0, "JPG", 1);
    TMarcoDatos &m = crear();
    departamentos({"D"});
    m.MostrarPagina(PaginaMarco::TabProfes);
    dbase::Table &prof = datos().TablaProf;
    ASSERT_TRUE(prof.locate(QStringLiteral("ABREV"), {dbase::KeyValue("JPG")}));
    prof.edit();
    prof.fieldByName("ABREV").setBytes("JPR");
    prof.post();
    m.MostrarPagina(PaginaMarco::TabNomAsg);
    dbase::Table &nombres = datos().TablaNomAsg;
    ASSERT_TRUE(nombres.locate(QStringLiteral("ABREV"), {dbase::KeyValue("MAT")}));
    nombres.edit();
    nombres.fieldByName("ABREV").setBytes("MTE");
    nombres.post();
    m.MostrarPagina(PaginaMarco::TabDepart);
    EXPECT_EQ(FilasDe(filasDepart(), {"ASIG", "PR1", "NGR1"}), std::vector<QByteArray>{"MTE|JPR|1"});
}

TEST_F(DepartamentosTest, SortingOneDepartmentKeepsTheOthersRowsInTheCoreAndTheDocument)
{
    for (const char *asig : {"MAT", "LEN", "FIS"})
        materia(asig);
    for (int id : {0, 1, 2})
        fila(id, "A", id == 0 ? "MAT" : id == 1 ? "LEN" : "FIS");
    for (int id : {3, 4, 5})
        fila(id, "B", "MAT");
    TMarcoDatos &m = crear();
    departamentos({"A", "B"});
    m.MostrarPagina(PaginaMarco::TabDepart);
    ASSERT_EQ(etiqueta("LDepartDepart2"), QStringLiteral("A"));

    // With A on the page, B's three rows are out of sight. Writing everything to memory must not
    // take them for deleted: all six records keep their ids.
    m.TodoAMemoria();
    EXPECT_EQ(NAsigDeparts, 6);
    for (int id = 0; id < 6; ++id)
        EXPECT_EQ(AsigDeparts[std::size_t(id)].ID, id);

    m.DBGridTitleButtonClick("ASIG");
    EXPECT_EQ(FilasDe(filasDepart(), {"N", "ASIG"}), (std::vector<QByteArray>{"1|FIS", "2|LEN", "3|MAT"}));
    EXPECT_EQ(NAsigDeparts, 6);
    const QString ruta = carpeta + QStringLiteral("/departamentos.dat");
    ASSERT_TRUE(SalvarArchivo(ruta));
    principal().CerrarVentanas();
    // Emptying the tables between saving and reading means that the rows checked afterwards can
    // only have come from the file.
    VaciarTablas();
    ASSERT_TRUE(LeerArchivo(ruta));
    EXPECT_EQ(NAsigDeparts, 6);
    for (int id = 3; id < 6; ++id)
        EXPECT_EQ(fieldBytes(AsigDeparts[std::size_t(id)].DEPART), "B") << id;
}

// --- class lines from the rows

class CrearAsignaturasTest : public DepartamentosTest
{
protected:
    // Sets up subject MAT, teachers X and Y of department D, and groups 1A, 1B and 1C of ESO,
    // course 1. Level and course match the defaults of nuevaFila(), so a row made without naming
    // them covers exactly these three groups.
    void SetUp() override
    {
        DepartamentosTest::SetUp();
        mat = materia("MAT");
        x = profesor("X", "D");
        y = profesor("Y", "D");
        // The temporary QByteArray lives until the end of the full expression, so the pointer from
        // constData() stays valid for the whole call to grupo().
        for (const char *letra : {"A", "B", "C"})
            grupo(QByteArray("1" + QByteArray(letra)).constData(), "ESO", "1", letra);
    }
    // The row of the example: three groups, X takes B, Y two of the others.
    AsigDepart &ejemplo(int id = 0)
    {
        AsigDepart &r = fila(id, "D", "MAT");
        r.NGRUPOS = 3;
        docente(r, 0, "X", 1, "B");
        docente(r, 1, "Y", 2);
        return r;
    }
    // Rows must be in the core before this is called, because crear() builds the page from it. The
    // department is added before the page is shown, so the page opens on D.
    TMarcoDatos &pagina()
    {
        TMarcoDatos &m = crear();
        departamentos({"D"});
        m.MostrarPagina(PaginaMarco::TabDepart);
        return m;
    }
    // Indices of the subject and the two teachers, kept for building expected records.
    int mat = 0, x = 0, y = 0;
};

TEST_F(CrearAsignaturasTest, EachTeacherGetsTheGroupsItListsThenTheOnesLeft)
{
    // X names B and takes it first; Y names no letters and gets what is left, A and C. Lines are
    // therefore stored teacher by teacher and not by group letter, which puts 1B ahead of 1A.
    ejemplo();
    pagina();
    mensajes.answer(IDOK);
    crearAsignaturas();
    EXPECT_EQ(lineas(), (std::vector<std::string>{"MAT 1B X", "MAT 1A Y", "MAT 1C Y"}));
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("Proceso terminado"));
    // Record 1 is the second line made, 1A for Y. Its hours and sessions come from the row, and
    // Grupo is 0 because 1A was the first group created.
    Asig esperada = AsigVacia();
    esperada.ID = 1;
    setField(esperada.ASIG, "MAT");
    esperada.NomAsg = mat;
    setField(esperada.GRUP, "1A");
    esperada.Grupo = 0;
    setField(esperada.PROF, "Y");
    esperada.Prof = y;
    setField(esperada.NHORAS, "3");
    setField(esperada.SESI, "111");
    EXPECT_TRUE(MismoRegistro(*ObtenerAsig(1), esperada));
    EXPECT_EQ(FilasDe(datos().TablaAsig, {"ASIG", "GRUP", "PROF"}).size(), 3u) << "the lines page shows them";
}

TEST_F(CrearAsignaturasTest, ATeacherStillToChooseMakesStarLinesAndTheDistributionRow)
{
    // With PROFINDET set, the groups are dealt out in the same order as before, but each line gets
    // "*" in place of a teacher. Who takes how many groups is kept in a single AsigProfs record: X
    // with 1 and Y with 2.
    ejemplo().PROFINDET = 1;
    pagina();
    mensajes.answer(IDOK);
    crearAsignaturas();
    EXPECT_EQ(lineas(), (std::vector<std::string>{"MAT 1B *", "MAT 1A *", "MAT 1C *"}));
    EXPECT_EQ(ObtenerAsig(0)->Prof, Indeterminado);
    AsigProf esperado = AsigProfVacia();
    esperado.ID = 0;
    esperado.NomAsg = mat;
    setField(esperado.ASIG, "MAT");
    setField(esperado.NIVEL, "ESO");
    setField(esperado.CURSO, "1");
    esperado.Prof[0] = x;
    setField(esperado.PR[0], "X");
    esperado.NGR[0] = 1;
    esperado.Prof[1] = y;
    setField(esperado.PR[1], "Y");
    esperado.NGR[1] = 2;
    EXPECT_EQ(NAsigProfs, 1);
    EXPECT_TRUE(MismoRegistro(AsigProfs[0], esperado));
}

TEST_F(CrearAsignaturasTest, EveryFindingIsListedWithItsItemAndNothingIsCreated)
{
    // One way of spoiling a good row, and the text and item of each finding it must produce. An
    // empty list of findings means the row is still correct and the lines are created.
    struct Caso
    {
        const char *nombre;
        std::function<void(AsigDepart &)> cambio;
        std::vector<std::pair<std::string, int>> hallazgos;
    };
    // The spoiled row has id 1 and so is number 2 on its page, which is the line number in the
    // texts. One change can give two findings: when X claims 2 groups but lists only B, its own
    // count is wrong, and 2 + 2 no longer adds up to the row's 3.
    const std::vector<Caso> casos = {
        {"a teacher listing fewer groups than it takes",
         [](AsigDepart &r) { r.NGR[0] = 2; },
         {{"N\u00BA de grupos err\u00F3neo en un profesor en l\u00EDnea n\u00BA 2", 10},
          {"Suma de grupos de profesores distinta de n\u00BA de grupos en l\u00EDnea n\u00BA 2", 10}}},
        {"a list of two groups for three",
         [](AsigDepart &r) { setField(r.GRUPOS, "A,C"); },
         {{"N\u00BA de grupos err\u00F3neo en l\u00EDnea n\u00BA 2", 7}}},
        {"sessions short of the hours",
         [](AsigDepart &r) { setField(r.SESI, "2\xBD"); },
         {{"Total de sesiones diferente de n\u00BA de horas. L\u00EDnea n\u00BA 2", 6}}},
        {"a half before any number",
         [](AsigDepart &r) {
             setField(r.NHORAS, "1\xBD");
             // The literal is split because a hex escape takes every hex digit after it: written
             // in one piece, the 1 would become part of the escape.
             setField(r.SESI, "\xBD" "1");
         },
         {{"En sesiones. Antes del '\u00BD' debe haber un n\u00FAmero (0,1,2..)", 6},
          {"Total de sesiones diferente de n\u00BA de horas. L\u00EDnea n\u00BA 2", 6}}},
        {"a letter among the sessions",
         [](AsigDepart &r) { setField(r.SESI, "11x"); },
         {{"Total de sesiones diferente de n\u00BA de horas. L\u00EDnea n\u00BA 2", 6}}},
        {"an unknown level", [](AsigDepart &r) { setField(r.NIVEL, "BACH"); },
         {{"Nivel desconocido en l\u00EDnea n\u00BA 2", 1}}},
        {"an unknown course", [](AsigDepart &r) { setField(r.CURSO, "2"); },
         {{"Curso desconocido en l\u00EDnea n\u00BA 2", 2}}},
        {"no hours", [](AsigDepart &r) { setField(r.NHORAS, ""); setField(r.SESI, ""); },
         {{"N\u00BA de horas incorrecto en l\u00EDnea n\u00BA 2", 5}}},
        {"a wrong type", [](AsigDepart &r) { r.TIPO = 'X'; },
         {{"Tipo incorrecto (' ' o 'G' o 'B') en l\u00EDnea n\u00BA 2", 7}}},
        {"sessions with separators", [](AsigDepart &r) { setField(r.SESI, "1.1.1"); }, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case starts from empty rows and zero counts. The list of findings is not cleared
        // here, so a run has to drop those of the run before; the last case, which expects none,
        // depends on it.
        std::fill(AsigDeparts.begin(), AsigDeparts.end(), AsigDepartVacia());
        NAsigDeparts = NAsigs = 0;
        // A correct row first: one faulty row stops the whole run.
        fila(0, "D", "MAT", "ESO", "1").NGRUPOS = 3;
        docente(AsigDeparts[0], 0, "X", 3);
        // The change is made on the live record returned by ejemplo(), after the correct row 0 is
        // in place.
        caso.cambio(ejemplo(1));
        const ResultadoCrearAsig resultado = CrearAsignaturasDepart("D");
        EXPECT_EQ(hallazgos(), caso.hallazgos);
        EXPECT_EQ(resultado.estado, caso.hallazgos.empty() ? ResultadoCrearAsig::Estado::Creadas
                                                           : ResultadoCrearAsig::Estado::Errores);
        // Both rows cover the same three groups of MAT, so a good run gives 3 lines and not 6: the
        // second row finds the lines of the first and only sets their teacher.
        EXPECT_EQ(NAsigs, caso.hallazgos.empty() ? 3 : 0);
    }
}

TEST_F(CrearAsignaturasTest, AnExistingLineOnlyChangesTeacherAndNothingIsStoredWithoutRecordsForAll)
{
    materia("LEN");
    // Four lines: MAT 1B exists, LEN 1A comes twice; two need a record.
    AsigDepart &dos = fila(0, "D", "MAT");
    dos.NGRUPOS = 2;
    setField(dos.GRUPOS, "B,C");
    docente(dos, 0, "X", 2);
    for (const auto &[id, prof] : {std::pair{1, "X"}, std::pair{2, "Y"}}) {
        AsigDepart &uno = fila(id, "D", "LEN");
        uno.NGRUPOS = 1;
        setField(uno.GRUPOS, "A");
        docente(uno, 0, prof, 1);
    }
    Asig &existente = linea("MAT", "1B", "Y");
    // Room and hours differ from what the row would give, 3 hours and no room, so overwriting more
    // than the teacher would be noticed.
    setField(existente.AULA[0], "LAB");
    setField(existente.NHORAS, "4");
    // Fills records 1 to MaxAsigs - 2 with lines that count as in use but match nothing here:
    // index 500 is far above the few subjects and groups created. Together with the line in record
    // 0, that leaves only the last record free.
    for (int i = 1; i < MaxAsigs - 1; ++i) {
        Asig &a = *ObtenerAsig(i);
        a = AsigVacia();
        a.ID = i;
        a.NomAsg = a.Grupo = 500;
    }
    NAsigs = MaxAsigs - 1;
    pagina();
    // A copy and not a reference, since record 0 is compared with it after each of the two runs.
    const Asig guardada = *ObtenerAsig(0);

    // One free record for two: nothing stored, the one short told.
    mensajes.answer(IDOK);
    crearAsignaturas();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    // The spaces around the digit keep a larger number containing a 1, such as 10 or 21, from
    // matching.
    EXPECT_TRUE(mensajes.shown()[0].text.contains(QStringLiteral(" 1 "))) << mensajes.shown()[0].text.toStdString();
    EXPECT_TRUE(MismoRegistro(*ObtenerAsig(0), guardada));
    EXPECT_EQ(ObtenerAsig(MaxAsigs - 1)->ID, Ninguno);

    *ObtenerAsig(MaxAsigs - 2) = AsigVacia();
    // With the filler at MaxAsigs - 2 cleared there are two free records, one of them a gap below
    // NAsigs. The gap has to be found and is used first, for MAT 1C, and the last record takes LEN
    // 1A.
    mensajes.answer(IDOK);
    crearAsignaturas();
    EXPECT_EQ(mensajes.shown().back().text, QStringLiteral("Proceso terminado"));
    Asig cambiada = guardada;
    cambiada.Prof = x;
    setField(cambiada.PROF, "X");
    EXPECT_TRUE(MismoRegistro(*ObtenerAsig(0), cambiada)) << "hours and room stay";
    const auto texto = [](int i) {
        const Asig &a = *ObtenerAsig(i);
        return (fieldBytes(a.ASIG) + ' ' + fieldBytes(a.GRUP) + ' ' + fieldBytes(a.PROF)).toStdString();
    };
    EXPECT_EQ(texto(MaxAsigs - 2), "MAT 1C X");
    EXPECT_EQ(texto(MaxAsigs - 1), "LEN 1A Y") << "the second row's teacher on the line the first made";
    EXPECT_EQ(NAsigs, MaxAsigs);
}

TEST_F(CrearAsignaturasTest, ARowWithoutLevelOrCourseMatchesOnlyRealGroupsOfThatKind)
{
    // These thirty groups have no level, course or letter and are told apart by name alone. The
    // three ESO groups from SetUp() come earlier in Grupos and must not be picked for a row whose
    // level and course are blank.
    for (int i = 0; i < 30; ++i)
        grupo(("G" + QByteArray::number(i)).constData(), "", "", "");
    AsigDepart &r = fila(0, "D", "MAT", "", "");
    r.NGRUPOS = 30;
    docente(r, 0, "X", 30);
    const ResultadoCrearAsig resultado = CrearAsignaturasDepart("D");
    EXPECT_TRUE(hallazgos().empty());
    EXPECT_EQ(resultado.estado, ResultadoCrearAsig::Estado::Creadas);
    EXPECT_EQ(NAsigs, 30);
    EXPECT_EQ(fieldBytes(ObtenerAsig(29)->GRUP), "G29");
}

// --- rows from class lines

struct Docente
{
    // The contents of one teacher slot in an expected row: name, number of groups, and their
    // letters separated by commas.
    const char *pr;
    int ngr;
    const char *gr;
};

// The school of the lines made from rows, with a teacher Z of another department.
class ReconstruirTest : public CrearAsignaturasTest
{
protected:
    // Z is added after the parent's teachers, so X and Y keep their indices.
    void SetUp() override
    {
        CrearAsignaturasTest::SetUp();
        profesor("Z", "E");
    }
    // Overrides the hours and sessions that linea() leaves. Lines with the same subject and course
    // but different sessions end up in different rows, so both can be chosen here.
    static Asig &clase(const char *grup, const char *prof, const char *nhoras = "4", const char *sesi = "1111")
    {
        Asig &a = linea("MAT", grup, prof);
        setField(a.NHORAS, nhoras);
        setField(a.SESI, sesi);
        return a;
    }
    // A row as the lines make it: inactive, its hours and sessions, its groups and teachers.
    AsigDepart hecha(int id, const char *depart, const char *grupos, std::initializer_list<Docente> docentes,
                     const char *nhoras = "4", const char *sesi = "1111") const
    {
        AsigDepart r = nuevaFila(id, depart, "MAT", "ESO", "1", nhoras, sesi);
        r.MARCA = 0;
        setField(r.GRUPOS, grupos);
        // Counts the letters of a comma-separated list: "A,B,C" has 5 characters, and (5 + 1) / 2
        // is 3. An empty list gives 1 / 2, which is 0. It holds only while each group letter is a
        // single character.
        r.NGRUPOS = int(qstrlen(grupos) + 1) / 2;
        // The duration is counted in half hours, hence the division by 2: 4 hours are 8 halves,
        // and two groups make 2 * 4 = 8.
        r.THORAS = r.NGRUPOS * (DuracionEnMedias(nhoras) / 2);
        int t = 0;
        for (const Docente &d : docentes) {
            setField(r.PR[t], d.pr);
            r.Prof[t] = BuscarEntidad(Profes, d.pr, Ninguno);
            r.NGR[t] = d.ngr;
            // The slot number advances here, after the other fields of the same teacher have been
            // written.
            setField(r.GR[t++], d.gr);
        }
        return r;
    }
};

TEST_F(ReconstruirTest, TheLinesOfTheDepartmentsTeachersGatherIntoRowsBySubjectCourseAndSessions)
{
    // The lines are made by a function run inside the loop, after the reset. The expected rows are
    // built along with the table, which works because the teachers already exist by then.
    struct Caso
    {
        const char *nombre;
        std::function<void()> lineas;
        std::vector<AsigDepart> filas;
    };
    const std::vector<Caso> casos = {
        {"one teacher, two groups", [] { clase("1A", "X"), clase("1B", "X"); },
         {hecha(0, "D", "A,B", {{"X", 2, "A,B"}})}},
        {"two teachers", [] { clase("1A", "X"), clase("1B", "Y"); },
         {hecha(0, "D", "A,B", {{"X", 1, "A"}, {"Y", 1, "B"}})}},
        {"other sessions, another row", [] { clase("1A", "X", "4", "22"), clase("1B", "X"); },
         {hecha(0, "D", "A", {{"X", 1, "A"}}, "4", "22"), hecha(1, "D", "B", {{"X", 1, "B"}})}},
        {"a teacher of another department, a line without a group or teacher",
         [] { clase("1A", "Z"), clase("ZZ", "X"), clase("1B", "*"), clase("1C", "X"); },
         {hecha(0, "D", "C", {{"X", 1, "C"}})}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        std::fill(AsigDeparts.begin(), AsigDeparts.end(), AsigDepartVacia());
        NAsigDeparts = NAsigs = 0;
        caso.lineas();
        // With a null selection, the lines are chosen by teacher: those whose teacher belongs to
        // D. That is why the line of Z, a teacher of E, leaves no row in the last case.
        EXPECT_EQ(ReconstruirDepart("D", nullptr).estado, ResultadoReconstruir::Estado::Hecho);
        ASSERT_EQ(NAsigDeparts, int(caso.filas.size()));
        for (std::size_t i = 0; i < caso.filas.size(); ++i)
            EXPECT_TRUE(MismoRegistro(AsigDeparts[i], caso.filas[i])) << i;
        // The copy covers the whole array and not just the rows in use, so a stray write to an
        // unused record on the second rebuild would be caught as well.
        const std::vector<AsigDepart> antes(AsigDeparts.begin(), AsigDeparts.end());
        ReconstruirDepart("D", nullptr);
        EXPECT_TRUE(std::equal(antes.begin(), antes.end(), AsigDeparts.begin(), MismoRegistro<AsigDepart>))
            << "a second rebuild changes nothing";
    }
}

TEST_F(ReconstruirTest, TheButtonRefillsThePageFromTheCore)
{
    clase("1A", "X");
    TMarcoDatos &m = crear();
    departamentos({"D"});
    m.MostrarPagina(PaginaMarco::TabDepart);
    filasDepart().append(); // a row that never gets a subject
    // The unfinished row is gone after the click, since the page is filled again from the core.
    // The remaining row shows MARCA as F because rebuilt rows are inactive.
    m.findChild<QPushButton *>(QStringLiteral("BReconstruirDepart"))->click();
    EXPECT_EQ(FilasDe(filasDepart(), {"N", "ASIG", "GRUPOS", "MARCA"}), std::vector<QByteArray>{"1|MAT|A|F"});
    EXPECT_TRUE(MismoRegistro(AsigDeparts[0], hecha(0, "D", "A", {{"X", 1, "A"}})));
}

TEST_F(ReconstruirTest, SelectedLinesGoToTheChosenDepartmentWhateverTheirTeacher)
{
    // E has a row of the same subject, course and sessions: it stays as it is.
    clase("1A", "Z");
    // Differs from the row to be made only in department, groups and teachers, so matching without
    // regard to the department would merge the new lines into it.
    const AsigDepart deE = hecha(0, "E", "A", {{"Z", 1, "A"}});
    AsigDeparts[0] = deE;
    NAsigDeparts = 1;
    clase("1B", "*");
    clase("1C", "Z");
    clase("1A", "X"); // not selected
    TMarcoDatos &m = crear();
    departamentos({"D", "E"});
    m.MostrarPagina(PaginaMarco::TabAsig);
    dbase::Table &asig = datos().TablaAsig;
    // Lines get their ids in the order they were created, so ids 1 and 2 are 1B with "*" and 1C
    // with Z. Neither teacher is of D: with a selection, the chosen department decides and not the
    // teacher's own.
    for (asig.first(); !asig.eof(); asig.next())
        if (asig.fieldByName("ID").asInt() == 1 || asig.fieldByName("ID").asInt() == 2)
            m.Seleccion(m.DBGridAsig).alternar(asig.bookmark());

    const auto enviar = [&](QAction *orden, bool aceptar) {
        bool visto = false;
        // The handler is set before the order is triggered, because the search dialog is modal and
        // trigger() does not return until it closes. The flag visto proves that the dialog really
        // opened.
        AlAbrirse<DialogoBuscarTabla>(
            [aceptar](DialogoBuscarTabla &dialogo) {
                EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Buscar departamento"));
                dialogo.Buscar(QStringLiteral("D"));
                if (aceptar)
                    dialogo.accept();
            },
            visto);
        orden->trigger();
        EXPECT_TRUE(visto);
    };
    // What a selection made with the mouse enables.
    m.HabilitarOrden(OrdenEdicion::EnviaraDepart, true);
    QAction *ventana = m.PopupMenu1->findChild<QAction *>(QStringLiteral("MEnviaraDepart"));
    enviar(ventana, false);
    EXPECT_EQ(NAsigDeparts, 1) << "a cancelled search changes nothing";

    enviar(ventana, true);
    ASSERT_EQ(NAsigDeparts, 2);
    EXPECT_TRUE(MismoRegistro(AsigDeparts[0], deE));
    AsigDepart esperada = hecha(1, "D", "B,C", {{"*", 1, "B"}, {"Z", 1, "C"}});
    // The lookup in hecha() finds no teacher called "*" and gives Ninguno, whereas a line with the
    // teacher still to be chosen carries Indeterminado.
    esperada.Prof[0] = Indeterminado;
    EXPECT_TRUE(MismoRegistro(AsigDeparts[1], esperada));

    // The main window's item sends alike; the letters are there already.
    QAction *principalOrden = principal().findChild<QAction *>(QStringLiteral("MEnviaraDepart"));
    ASSERT_NE(principalOrden, nullptr);
    enviar(principalOrden, true);
    EXPECT_TRUE(MismoRegistro(AsigDeparts[1], esperada));
}

TEST_F(ReconstruirTest, ListsThatWouldNotFitAndRowsWithoutRecordsWriteNothing)
{
    // Eight more letters bring the course to eleven groups, all taught by X. Their list,
    // "A,B,...,K", has 11 letters and 10 commas, 21 characters, which is more than the row's field
    // holds.
    for (const char *letra : {"D", "E", "F", "G", "H", "I", "J", "K"})
        grupo(QByteArray("1" + QByteArray(letra)).constData(), "ESO", "1", letra);
    for (int g = 0; g < 11; ++g)
        clase(Grupos[std::size_t(g)].ABREV, "X");
    TMarcoDatos &m = crear();
    mensajes.answer(IDOK);
    m.ReconstruirDepart("D");
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text,
              QStringLiteral("La lista de grupos de MAT (nivel ESO, curso 1) no cabe en su fila de departamento. "
                             "No se ha cambiado ninguna fila."));
    EXPECT_EQ(NAsigDeparts, 0);

    // Cuts the lines in use down to the first one, 1A for X, which needs a single row. Every row
    // record is then given to E, so that one row has nowhere to go and the message reports 1.
    NAsigs = 1;
    for (int i = 0; i < MaxAsigDeparts; ++i)
        fila(i, "E", "LEN");
    const std::vector<AsigDepart> antes(AsigDeparts.begin(), AsigDeparts.end());
    mensajes.answer(IDOK);
    m.ReconstruirDepart("D");
    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_TRUE(mensajes.shown()[1].text.contains(QStringLiteral(" 1 "))) << mensajes.shown()[1].text.toStdString();
    // Comparing the whole array shows that no row of E was reused or altered to make room.
    EXPECT_TRUE(std::equal(antes.begin(), antes.end(), AsigDeparts.begin(), MismoRegistro<AsigDepart>));
}

TEST_F(ReconstruirTest, ASelectionOfMoreThanAThousandLinesIsSentWhole)
{
    // Forty subjects in ten courses of three groups: 1,200 lines, 400 rows.
    for (int s = 0; s < 40; ++s)
        materia(("M" + QByteArray::number(s)).constData());
    for (int c = 0; c < 10; ++c)
        for (const char *letra : {"A", "B", "C"})
            grupo(("C" + QByteArray::number(c) + letra).constData(), "BACH", QByteArray::number(c).constData(),
                  letra);
    // Holds the ids of the chosen lines. As a set it also shows that all 1,200 ids are distinct,
    // since a repeated one would lower its size.
    std::unordered_set<int> seleccion;
    for (int s = 0; s < 40; ++s)
        for (int g = 3; g < NGrupos; ++g)
            seleccion.insert(linea(("M" + QByteArray::number(s)).constData(), Grupos[std::size_t(g)].ABREV, "X").ID);
    ASSERT_EQ(seleccion.size(), 1200u);
    EXPECT_EQ(ReconstruirDepart("D", &seleccion).estado, ResultadoReconstruir::Estado::Hecho);
    ASSERT_EQ(NAsigDeparts, 400);
    // Each row must have its three letters. Had the selection been handled in parts and the parts
    // not joined, a course split between two of them would show an incomplete list or an extra
    // row.
    for (int i = 0; i < 400; ++i)
        EXPECT_EQ(fieldBytes(AsigDeparts[std::size_t(i)].GRUPOS), "A,B,C") << i;
}

} // namespace
