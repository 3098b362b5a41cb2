#include "FilasPrueba.h"
#include "LineaPrueba.h"
#include "MarcoDatosPrueba.h"

#include "dataentry/FormColorNomAsg.h"

#include "shell/FormColor.h"
#include "shell/MuestraColor.h"
#include "shell/NavegadorTabla.h"
#include "shell/SelectorDatos.h"

#include "core/AsignaClav.h"
#include "core/CompletarAsigProf.h"
#include "core/Conexiones.h"
#include "core/Idioma.h"
#include "core/Textos.h"

#include "platform/EjecutorDialogo.h"
#include "platform/dbase/TableModel.h"

#include "../support/DialogoModal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

#include <cstring>

namespace {

// Takes the field as an array reference, so its size comes from the type and a bare pointer does
// not compile.
template <std::size_t N>
void poner(char (&campo)[N], QByteArrayView texto)
{
    setField(campo, texto);
}


// The builders write into the global arrays and return an index or a reference into them, so a
// call can go on to set further fields, as in linea(...).NCON = 5.
class PaginasMenoresTest : public MarcoDatosTest
{
protected:
    static int materia(const char *abrev) { return MateriaPrueba(abrev); }
    static int entidad(std::vector<Entidad> &tabla, int &cuenta, const char *abrev)
    {
        return EntidadPrueba(tabla, cuenta, abrev);
    }
    // Level and course go into DatosGrupo, from where the distribution rows take theirs for a line
    // of this group.
    static int grupo(const char *abrev, const char *nivel, const char *curso)
    {
        const int g = entidad(Grupos, NGrupos, abrev);
        poner(Grupos[std::size_t(g)].DatosGrupo.NIVEL, nivel);
        poner(Grupos[std::size_t(g)].DatosGrupo.CURSO, curso);
        return g;
    }
    // A class line, its indices resolved as the key assignment leaves them.
    static Asig &linea(const char *asig, const char *grup, const char *prof)
    {
        Asig &a = LineaPrueba(asig, grup, prof);
        // The texts are resolved now and not again later, so a record added after the line leaves
        // its index as it was.
        a.NomAsg = BuscarNomAsg(asig, Ninguno);
        a.Grupo = BuscarEntidad(Grupos, grup, Ninguno);
        a.Prof = BuscarEntidad(Profes, prof, Ninguno);
        return a;
    }
    static AsigProf &reparto(int id, const char *asig, const char *nivel, const char *curso)
    {
        AsigProf &r = AsigProfs[std::size_t(id)];
        // Starting from an empty record clears whatever the slot held, teachers and counts
        // included. The caller chooses the slot, and the count rises to one past the highest used.
        r = AsigProfVacia();
        r.ID = id;
        r.NomAsg = BuscarNomAsg(asig, Ninguno);
        poner(r.ASIG, asig);
        poner(r.NIVEL, nivel);
        poner(r.CURSO, curso);
        NAsigProfs = std::max(NAsigProfs, id + 1);
        return r;
    }

    static int columna(const dbase::TableModel &m, const char *campo) { return ColumnaDe(m, campo); }
    // The cast is dereferenced unchecked, so the grid must already have a dbase::TableModel as its
    // model.
    static dbase::TableModel &modelo(QTableView *grid) { return *qobject_cast<dbase::TableModel *>(grid->model()); }

    // Types valor into the cell of campo on row fila of grid, as its editor posts it.
    static void escribir(QTableView *grid, int fila, const char *campo, const QString &valor)
    {
        dbase::TableModel &m = modelo(grid);
        // A failed ASSERT leaves this helper and not the test that called it, so the test runs on
        // after a cell is refused; that is also why the helper returns void.
        ASSERT_TRUE(m.setData(m.index(fila, columna(m, campo)), valor)) << campo;
    }

    static std::vector<QByteArray> filas(dbase::Table &t, std::initializer_list<const char *> campos)
    {
        return FilasDe(t, campos);
    }

    // Collects the texts of the error table, passing over rows with a negative LINEA or a blank
    // text. They are turned from code page 1252 into UTF-8, so expected strings spell accented
    // letters as UTF-8 bytes. The walk leaves the table's cursor at the end.
    std::vector<std::string> hallazgos()
    {
        std::vector<std::string> textos;
        dbase::Table &t = datos().TablaErrores;
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName("LINEA").asInt() >= 0 && !t.fieldByName("TEXTO").asBytes().trimmed().isEmpty())
                textos.push_back(fromCp1252(t.fieldByName("TEXTO").asBytes().trimmed()).toStdString());
        return textos;
    }

    void clicPestana(PaginaMarco pagina)
    {
        QTabBar *barra = marco().PageControl->tabBar();
        // The page's value is used as the tab's position, so the enumeration must keep the order
        // of the tabs. Unlike a call to MostrarPagina, this goes through the tab bar as a user's
        // click does.
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(int(pagina)).center());
    }
};

// --- teacher distribution

TEST_F(PaginasMenoresTest, StarLinesGetOneDistributionRowPerSubjectLevelAndCourse)
{
    ProfIndet = 1;
    const int mat = materia("MAT");
    grupo("1A", "1ESO", "A");
    grupo("1B", "1ESO", "A");
    grupo("2A", "2ESO", "A");
    linea("MAT", "1A", "*");
    linea("MAT", "1B", "*");
    linea("MAT", "ZZ", "*"); // names no group

    const auto esperado = [mat](int id, const char *nivel) {
        AsigProf r = AsigProfVacia();
        r.ID = id;
        r.NomAsg = mat;
        poner(r.ASIG, "MAT");
        poner(r.NIVEL, nivel);
        poner(r.CURSO, "A");
        return r;
    };
    // 1A and 1B share level 1ESO and course A, so their two star lines give a single row, and the
    // line for ZZ gives none. The call returns 1 when it has added that row and 0 when there was
    // nothing to add.
    EXPECT_EQ(CompletarAsigProf(), 1);
    EXPECT_EQ(NAsigProfs, 1);
    EXPECT_TRUE(MismoRegistro(AsigProfs[0], esperado(0, "1ESO")));

    linea("MAT", "2A", "*");
    EXPECT_EQ(CompletarAsigProf(), 1);
    EXPECT_EQ(CompletarAsigProf(), 0) << "a row already there is not added again";
    ASSERT_EQ(NAsigProfs, 2);
    EXPECT_TRUE(MismoRegistro(AsigProfs[0], esperado(0, "1ESO")));
    EXPECT_TRUE(MismoRegistro(AsigProfs[1], esperado(1, "2ESO")));
    // The slot after the last row is still empty, so nothing was written past the count.
    EXPECT_EQ(AsigProfs[2].ID, Ninguno);

    crear().MostrarPagina(PaginaMarco::TabAsigProf);
    // filas joins the fields of a row with '|'. N counts from 1 and ID from 0, and the empty ends
    // are PR1 and NGR1, as no teacher has been given yet.
    EXPECT_EQ(filas(datos().TablaAsigProf, {"N", "ID", "ASIG", "NIVEL", "CURSO", "PR1", "NGR1"}),
              (std::vector<QByteArray>{"1|0|MAT|1ESO|A||", "2|1|MAT|2ESO|A||"}));
}

TEST_F(PaginasMenoresTest, ARowEditedOnTheDistributionPageReachesItsRecordWhole)
{
    ProfIndet = 1;
    const int mat = materia("MAT");
    entidad(Profes, NProfes, "ANA");
    const int luis = entidad(Profes, NProfes, "LUIS");
    reparto(0, "MAT", "1ESO", "A");
    TMarcoDatos &m = crear();
    m.MostrarPagina(PaginaMarco::TabAsigProf);
    QTableView *grid = m.DBGridAsigDeProf;
    ASSERT_EQ(modelo(grid).rowCount(), 1);
    // Each pair of cells tries another case: a known teacher with a count, the star, a name nobody
    // has, and a known teacher with a count that is not a number.
    escribir(grid, 0, "PR1", QStringLiteral("LUIS"));
    escribir(grid, 0, "NGR1", QStringLiteral("2"));
    escribir(grid, 0, "PR2", QStringLiteral("*"));
    escribir(grid, 0, "NGR2", QStringLiteral("4"));
    escribir(grid, 0, "PR3", QStringLiteral("NADIE"));
    escribir(grid, 0, "NGR3", QStringLiteral("3"));
    escribir(grid, 0, "PR4", QStringLiteral("ANA"));
    escribir(grid, 0, "NGR4", QStringLiteral("x"));

    // Fields count from 1 and the record's slots from 0, so PR1 is PR[0]. Nothing is set for slot
    // 1: the star typed in PR2 and its 4 are both dropped. Slot 2 keeps the text NADIE but loses
    // its 3.
    AsigProf esperado = AsigProfVacia();
    esperado.ID = 0;
    esperado.NomAsg = mat;
    poner(esperado.ASIG, "MAT");
    poner(esperado.NIVEL, "1ESO");
    poner(esperado.CURSO, "A");
    poner(esperado.PR[0], "LUIS");
    esperado.Prof[0] = luis;
    esperado.NGR[0] = 2;
    poner(esperado.PR[2], "NADIE"); // no teacher: no index, no groups
    poner(esperado.PR[3], "ANA");
    esperado.Prof[3] = 0; // a count that is no number counts 0
    EXPECT_TRUE(MismoRegistro(AsigProfs[0], esperado));

    // A count of 0 shows as an empty cell once the page is shown again.
    m.MostrarPagina(PaginaMarco::TabNomAsg);
    m.MostrarPagina(PaginaMarco::TabAsigProf);
    EXPECT_EQ(filas(datos().TablaAsigProf, {"PR1", "NGR1", "PR4", "NGR4"}), std::vector<QByteArray>{"LUIS|2|ANA|"});
}

TEST_F(PaginasMenoresTest, ANewRowIsNotCarriedUntilItNamesASubjectAndItsDotTurnsIntoADash)
{
    ProfIndet = 1;
    materia("MAT");
    reparto(0, "MAT", "1ESO", "A");
    TMarcoDatos &m = crear();
    m.MostrarPagina(PaginaMarco::TabAsigProf);
    dbase::Table &t = datos().TablaAsigProf;
    t.append();
    // The ID is given as the row is appended: 0 is taken by the existing row, so the new one gets
    // 1.
    const int id = t.fieldByName("ID").asInt();
    ASSERT_EQ(id, 1);
    EXPECT_EQ(t.fieldByName("ASIG").asBytes(), ".");
    t.fieldByName("NIVEL").setBytes("2ESO");
    EXPECT_EQ(AsigProfs[1].ID, Ninguno) << "a row of '.' is not carried";

    // Moving the cell turns the dot into a dash, which is not carried either.
    m.DBGridAsigDeProfCellChanged();
    EXPECT_EQ(t.fieldByName("ASIG").asBytes(), "-");
    EXPECT_EQ(AsigProfs[1].ID, Ninguno);
    // The transfer of the tables must pass over the dash row as well; otherwise the count would go
    // to 2.
    m.TodoAMemoria();
    EXPECT_EQ(AsigProfs[1].ID, Ninguno);
    EXPECT_EQ(NAsigProfs, 1);
}

TEST_F(PaginasMenoresTest, ThePickersOfTheDistributionGridWriteTheCellTheyOpenIn)
{
    ProfIndet = 1;
    materia("MAT");
    grupo("2A", "ESO", "2");
    const int ana = entidad(Profes, NProfes, "ANA");
    reparto(0, "MAT", "1ESO", "A");
    TMarcoDatos &m = crear();
    m.MostrarPagina(PaginaMarco::TabAsigProf);
    QTableView *grid = m.DBGridAsigDeProf;
    dbase::TableModel &mod = modelo(grid);

    const QModelIndex pr4 = mod.index(0, columna(mod, "PR4"));
    grid->setCurrentIndex(pr4);
    grid->edit(pr4);
    auto *editor = grid->findChild<QLineEdit *>(QStringLiteral("wwDBLookupComboDlgProfes2"));
    ASSERT_NE(editor, nullptr);
    bool visto = false;
    // Set up before the button is triggered, because the modal dialog runs inside trigger() and
    // the call returns once it is closed. visto shows that the dialog really opened.
    AlAbrirse<DialogoSelector>(
        [](DialogoSelector &dialogo) {
            dialogo.buscar(QStringLiteral("ANA"));
            dialogo.accept();
        },
        visto);
    editor->findChild<QAction *>(QStringLiteral("Desplegar"))->trigger();
    EXPECT_TRUE(visto);
    // The neighbouring cells are read too, to show that the choice went into PR4 alone. In the
    // record that is slot 3.
    EXPECT_EQ(filas(datos().TablaAsigProf, {"PR3", "PR4", "PR5"}), std::vector<QByteArray>{"|ANA|"});
    EXPECT_EQ(AsigProfs[0].Prof[3], ana);

    const QModelIndex nivel = mod.index(0, columna(mod, "NIVEL"));
    QAbstractItemDelegate *delegado = grid->itemDelegate();
    std::unique_ptr<QWidget> lista(delegado->createEditor(grid->viewport(), {}, nivel));
    auto *combo = qobject_cast<QComboBox *>(lista.get());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->objectName(), QStringLiteral("wwDBLookupComboDlgNivCurNiv2"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("ESO  2")));
    delegado->setModelData(combo, &mod, nivel);
    // One choice writes two fields: "ESO  2" is split into level ESO and course 2.
    EXPECT_EQ(filas(datos().TablaAsigProf, {"NIVEL", "CURSO"}), std::vector<QByteArray>{"ESO|2"});
    EXPECT_EQ(QByteArray(AsigProfs[0].NIVEL), "ESO");
    EXPECT_EQ(QByteArray(AsigProfs[0].CURSO), "2");
}

TEST_F(PaginasMenoresTest, TheTeachersPageListsTheTeachersShareWithItsHours)
{
    ProfIndet = 1;
    materia("MAT");
    grupo("1A", "1ESO", "A");
    entidad(Profes, NProfes, "LUIS");
    const int ana = entidad(Profes, NProfes, "ANA");
    linea("MAT", "1A", "*");
    AsigProf &r = reparto(0, "MAT", "1ESO", "A");
    // ANA is put in the second slot, so the page has to search the slots to find her share. LUIS
    // is in none and gets an empty list.
    poner(r.PR[1], "ANA");
    r.Prof[1] = ana;
    r.NGR[1] = 2;
    TMarcoDatos &m = crear();
    m.MostrarPagina(PaginaMarco::TabProfes);
    dbase::Table &profes = datos().TablaProf;
    const auto lista = [&m] {
        QStringList l;
        for (int i = 0; i < m.LBAsigProf->count(); ++i)
            l << m.LBAsigProf->item(i)->text();
        return l;
    };
    // Moving the table to another teacher is enough to refill the list; the test calls nothing
    // else in between.
    ASSERT_TRUE(profes.locate(QStringLiteral("ABREV"), {dbase::KeyValue(QByteArray("ANA"))}));
    EXPECT_EQ(lista(), QStringList{QStringLiteral("2 grups de MAT niv 1ESO cur A (6.0 h)")});
    ASSERT_TRUE(profes.locate(QStringLiteral("ABREV"), {dbase::KeyValue(QByteArray("LUIS"))}));
    EXPECT_EQ(lista(), QStringList{});
}

TEST_F(PaginasMenoresTest, WithEveryDistributionRecordInUseAStarLineOfANewSubjectStopsTheGeneration)
{
    ProfIndet = 1;
    materia("MAT");
    materia("LEN");
    grupo("1A", "1ESO", "A");
    entidad(Profes, NProfes, "ANA");
    // Fills each slot with a row for MAT, so the star line of LEN finds neither a row of its own
    // nor a free place for one.
    for (int i = 0; i < MaxAsigProfs; ++i) {
        AsigProf &r = reparto(i, "MAT", "1ESO", "A");
        poner(r.PR[0], "ANA");
        r.Prof[0] = 0;
        r.NGR[0] = 1;
    }
    linea("LEN", "1A", "*");
    TMarcoDatos &m = crear();
    // Copied after the frame is built, so the comparison covers what ComprobarTodo does and not
    // what opening did.
    const std::vector<AsigProf> antes(AsigProfs.begin(), AsigProfs.begin() + MaxAsigProfs);
    EXPECT_NE(m.ComprobarTodo(), 0);
    EXPECT_TRUE(std::equal(antes.begin(), antes.end(), AsigProfs.begin(), MismoRegistro<AsigProf>)) << "no row added";
    const std::string aviso = "Profesor '*' no definido en asig. de profesores en l\xC3\xADnea n\xC2\xBA 1";
    const std::vector<std::string> textos = hallazgos();
    EXPECT_NE(std::ranges::find(textos, aviso), textos.end());
}

// --- connections

class ConexionesTest : public PaginasMenoresTest
{
protected:
    // Lines 1 and 2 in plain connection 5, lines 3 and 4 at two levels of
    // flexible connection 12, as the key assignment builds them.
    void escuelaConConexiones()
    {
        materia("MAT");
        materia("LEN");
        grupo("1A", "1ESO", "A");
        grupo("1B", "1ESO", "B");
        entidad(Profes, NProfes, "ANA");
        entidad(Profes, NProfes, "LUIS");
        linea("MAT", "1A", "ANA").NCON = 5;
        linea("LEN", "1B", "LUIS").NCON = 5;
        // The flexible lines carry their number in NCONFLEX, with a level in NIVELCON, and not in
        // NCON.
        Asig &a3 = linea("MAT", "1B", "ANA");
        a3.NCONFLEX = 12;
        a3.NIVELCON = 1;
        Asig &a4 = linea("LEN", "1A", "LUIS");
        a4.NCONFLEX = 12;
        a4.NIVELCON = 2;
        // Comes last because it works from the connection numbers set on the lines above.
        AsignaClav();
    }

    // Finds a navigator button by its object name. A name the navigator lacks gives null, and the
    // callers click without a check, so the names must match exactly.
    QToolButton *boton(const char *nombre)
    {
        return marco().wwDBNavigatorConex->findChild<QToolButton *>(QLatin1String(nombre));
    }
};

TEST_F(ConexionesTest, TheNavigatorWalksTheConnectionsShowingEachOnesLinesNumbered)
{
    escuelaConConexiones();
    // Building the frame replaces these three values, in the record as well as in the table:
    // COLORFONDO becomes ColorDefecto(5), and style 9 and COLORFUENT become 0.
    Conexiones[5].COLORFONDO = 16777215;
    Conexiones[5].ESTILOFOND = 9;
    Conexiones[5].COLORFUENT = 16777216;
    TMarcoDatos &m = crear();
    // ABREV is the connection number filled up to three digits, so 5 is listed as 005 and 12 as
    // 012.
    EXPECT_EQ(filas(datos().TablaConex, {"ABREV", "COLORFONDO", "ESTILOFOND", "COLORFUENT"}),
              (std::vector<QByteArray>{"005|" + QByteArray::number(ColorDefecto(5)) + "|0|0",
                                       "012|" + QByteArray::number(Conexiones[12].COLORFONDO) + "|"
                                           + QByteArray::number(Conexiones[12].ESTILOFOND) + "|0"}));
    EXPECT_EQ(Conexiones[5].COLORFONDO, ColorDefecto(5));
    EXPECT_EQ(Conexiones[5].ESTILOFOND, 0);
    EXPECT_EQ(Conexiones[5].COLORFUENT, 0);

    EstadoOtra[1] = 3;
    m.MostrarPagina(PaginaMarco::TabConex);
    EXPECT_EQ(EstadoOtra[1], 0) << "the other arrangements start from the first";
    dbase::Table &lineas = datos().TablaAsigEstruct;
    // In the page's order, by subject.
    struct Paso
    {
        const char *boton;
        const char *conexion;
        std::vector<QByteArray> lineas;
        QString flex;
    };
    // The steps run one after another, each from where the last one stopped. Next leaves the first
    // connection for 012; Back10 starts on the second of two rows and stops at the first instead
    // of running off the table.
    const Paso pasos[] = {
        {"Next", "012", {"1|LEN|1A|012", "2|MAT|1B|012"}, QStringLiteral("Flexible")},
        {"First", "005", {"1|LEN|1B|005", "2|MAT|1A|005"}, QString()},
        {"Last", "012", {"1|LEN|1A|012", "2|MAT|1B|012"}, QStringLiteral("Flexible")},
        {"Back10", "005", {"1|LEN|1B|005", "2|MAT|1A|005"}, QString()},
    };
    for (const Paso &p : pasos) {
        SCOPED_TRACE(p.boton);
        boton(p.boton)->click();
        EXPECT_EQ(m.DBTextConex->text(), QLatin1String(p.conexion));
        // The number is read from NCON for a plain connection and from NCONFLEX for a flexible
        // one.
        const char *campo = p.flex.isEmpty() ? "NCON" : "NCONFLEX";
        EXPECT_EQ(filas(lineas, {"N", "ASIG", "GRUP", campo}), p.lineas);
        EXPECT_EQ(m.LFlex(), p.flex);
    }

    // A line typed on the flexible connection joins it.
    boton("Last")->click();
    lineas.append();
    EXPECT_EQ(lineas.fieldByName("NCONFLEX").asBytes(), "012");
    EXPECT_EQ(lineas.fieldByName("NCON").asBytes(), "");
    // Drops the appended line, so it does not stay in the table for the checks that follow.
    lineas.cancel();

    // Shown again after another page, the enumeration restarts once more.
    EstadoOtra[2] = 4;
    // The page has to be left first, since a click on the tab already showing changes no page.
    clicPestana(PaginaMarco::TabNomAsg);
    clicPestana(PaginaMarco::TabConex);
    EXPECT_EQ(EstadoOtra[2], 0);
}

TEST_F(ConexionesTest, TheMarkAndTheSearchReturnToAConnection)
{
    escuelaConConexiones();
    TMarcoDatos &m = crear();
    m.MostrarPagina(PaginaMarco::TabConex);
    boton("Next")->click();
    boton("Mark")->click();
    // Moves away from the marked connection, so that a return to 012 can only come from the mark.
    boton("First")->click();
    EXPECT_EQ(m.DBTextConex->text(), QStringLiteral("005"));
    boton("GotoMark")->click();
    EXPECT_EQ(m.DBTextConex->text(), QStringLiteral("012"));

    // Back on 005 first; otherwise the search would end where it started and prove nothing.
    boton("First")->click();
    bool visto = false;
    AlAbrirse<DialogoBuscarTabla>(
        [](DialogoBuscarTabla &dialogo) {
            EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Buscar conexi\u00F3n"));
            dialogo.Buscar(QStringLiteral("012"));
            dialogo.accept();
        },
        visto);
    boton("Search")->click();
    EXPECT_TRUE(visto);
    EXPECT_EQ(m.DBTextConex->text(), QStringLiteral("012"));
    EXPECT_EQ(filas(datos().TablaAsigEstruct, {"N", "NCONFLEX"}), (std::vector<QByteArray>{"1|012", "2|012"}));
}

TEST_F(ConexionesTest, WithoutConnectionsThePageShowsNoGrid)
{
    materia("MAT");
    TMarcoDatos &m = crear();
    // MAT exists but no line carries a connection number, so the list is empty and the grid is
    // both disabled and hidden.
    m.MostrarPagina(PaginaMarco::TabConex);
    EXPECT_FALSE(m.DBGridConex->isEnabled());
    EXPECT_TRUE(m.DBGridConex->isHidden());
}

TEST_F(ConexionesTest, LeavingTheTeachersPageRebuildsTheConnectionsList)
{
    escuelaConConexiones();
    TMarcoDatos &m = crear();
    m.MostrarPagina(PaginaMarco::TabProfes);
    dbase::Table &profes = datos().TablaProf;
    ASSERT_TRUE(profes.locate(QStringLiteral("ABREV"), {dbase::KeyValue(QByteArray("LUIS"))}));
    // Called directly so that the lines table holds those of LUIS before one is looked up in it.
    m.DataSourceProfDataChange();
    dbase::Table &lineas = datos().TablaAsigEstruct;
    // LUIS has a line in connection 5 and another in flexible connection 12; looking for NCON 005
    // picks the first.
    ASSERT_TRUE(lineas.locate(QStringLiteral("NCON"), {dbase::KeyValue(QByteArray("005"))}));
    escribir(m.DBGridAsigProf, lineas.position(), "NCON", QStringLiteral("9"));
    clicPestana(PaginaMarco::TabNomAsg);
    // The typed 9 is listed as 009. Connection 005 stays because the MAT line of ANA still belongs
    // to it.
    EXPECT_EQ(filas(datos().TablaConex, {"ABREV"}), (std::vector<QByteArray>{"005", "009", "012"}));
    ASSERT_FALSE(MiembrosConex[9].empty());
    // Members are zero-based line indices, so 1 is the second line the school built.
    EXPECT_EQ(MiembrosConex[9][0], 1) << "the LEN line of LUIS";
}

// --- the subject-name colour panel

class PanelColorTest : public PaginasMenoresTest
{
protected:
    void SetUp() override
    {
        PaginasMenoresTest::SetUp();
        // Replaces the runner of modal dialogs for the length of a test. A colour dialog is shown
        // and handed to responder; another dialog, or a missing responder, is rejected at once, so
        // no test waits for a user. Only dialogs that reach responder are counted.
        anterior = setEjecutorDialogo([this](QDialog &dialogo) {
            auto *color = dynamic_cast<TFormColor *>(&dialogo);
            if (!color || !responder)
                return int(QDialog::Rejected);
            ++abiertos;
            color->show();
            return responder(*color);
        });
    }
    void TearDown() override
    {
        // The runner set above captures this fixture, so the former one is put back before the
        // fixture is gone.
        setEjecutorDialogo(anterior);
        PaginasMenoresTest::TearDown();
    }

    std::function<int(TFormColor &)> responder;
    int abiertos = 0;
    EjecutorDialogo anterior;
};

TEST_F(PanelColorTest, TheColourButtonWritesTheDialogsChoiceIntoTheSubjectsRow)
{
    materia("MAT");
    materia("LEN");
    TMarcoDatos &m = crear();
    m.MostrarPagina(PaginaMarco::TabNomAsg);
    dbase::Table &nombres = datos().TablaNomAsg;
    nombres.first();
    // Both colours are emptied to see how the dialog opens on a row without them.
    nombres.edit();
    for (const char *campo : {"COLORFONDO", "COLORFUENT"})
        nombres.fieldByName(campo).clear();
    nombres.post();
    // The panel is given a function and not a table, so it can ask for the frame's current table
    // when it needs it. The frame must outlive the panel, as the function holds a reference to it.
    TFormColorNomAsg panel(nullptr, [&m] { return m.TablaActual; });

    int fondoInicial = -1;
    responder = [&](TFormColor &color) {
        fondoInicial = color.ColorFondo;
        color.ComboBoxEstilo->setCurrentIndex(5);
        // setCurrentIndex does not emit activated, which stands for a user's choice, so the signal
        // is sent by hand.
        emit color.ComboBoxEstilo->activated(5);
        return int(QDialog::Rejected);
    };
    panel.BColorAsig->click();
    EXPECT_EQ(fondoInicial, 0) << "an empty colour opens black";
    // The dialog was rejected, so the style chosen in it goes nowhere and the colour stays empty.
    EXPECT_EQ(nombres.fieldByName("COLORFONDO").asBytes(), "");
    EXPECT_EQ(nombres.fieldByName("ESTILOFOND").asInt(), NomAsgs[0].ESTILOFOND);

    responder = [](TFormColor &color) {
        EXPECT_EQ(color.windowTitle(), QStringLiteral("Color de la asignatura en el horario"));
        EXPECT_EQ(color.ComboBoxEstilo->itemText(5), QStringLiteral("Diagonal inversa"));
        color.ComboBoxEstilo->setCurrentIndex(5);
        emit color.ComboBoxEstilo->activated(5);
        color.PonerColorFondo(0x123456); // from "Otros Colores", outside the palette
        return int(QDialog::Accepted);
    };
    panel.BColorAsig->click();
    EXPECT_EQ(nombres.fieldByName("ESTILOFOND").asInt(), 5);
    EXPECT_EQ(nombres.fieldByName("COLORFONDO").asBytes(), QByteArray::number(0x123456));
    EXPECT_EQ(NomAsgs[0].ESTILOFOND, 5) << "the page carries the row into the core";
    EXPECT_EQ(NomAsgs[0].COLORFONDO, 0x123456);
    EXPECT_EQ(panel.ShapeMuestra->estilo(), Qt::BDiagPattern);
    // The second sample stays solid while the first takes the chosen style, here entry 5.
    EXPECT_EQ(panel.ShapeMuestraSolido->estilo(), Qt::SolidPattern);
    // The stored number keeps red in its lowest byte: 0x123456 is red 0x56, green 0x34 and blue
    // 0x12.
    EXPECT_EQ(panel.ShapeMuestraSolido->fondo(), QColor(0x56, 0x34, 0x12));

    // Another subject shows its own colours and style.
    nombres.next();
    nombres.edit();
    nombres.fieldByName("COLORFONDO").setBytes(QByteArray::number(0x00FF00));
    nombres.fieldByName("ESTILOFOND").setInt(2);
    nombres.post();
    // Asked for by hand after the table moved to LEN. Style 2 shows as horizontal lines, and
    // 0x00FF00 is green in either byte order.
    panel.MostrarFila();
    EXPECT_EQ(panel.ShapeMuestra->fondo(), QColor(0, 0xFF, 0));
    EXPECT_EQ(panel.ShapeMuestra->estilo(), Qt::HorPattern);
}

TEST_F(PanelColorTest, WithNoRowsTheColourButtonDoesNothing)
{
    TMarcoDatos &m = crear();
    ASSERT_TRUE(datos().TablaNomAsg.isEmpty());
    // Ready to accept, so a count of 0 means that no dialog came up, not that one was turned away
    // for lack of an answer.
    responder = [](TFormColor &) { return int(QDialog::Accepted); };
    TFormColorNomAsg panel(nullptr, [&m] { return m.TablaActual; });
    panel.BColorAsig->click();
    EXPECT_EQ(abiertos, 0);
}

// --- concert types and comments

TEST_F(PaginasMenoresTest, ConcertTypesGoToTheTableAndBackByTheirRecordNumbers)
{
    UsarConcierto = 1;
    // The ids leave gaps on purpose: the rows are numbered 1, 2 and 3 in N, while ID keeps 0, 3
    // and 7 to lead each row back to its own record.
    for (const int id : {0, 3, 7}) {
        Concierto &c = Conciertos[std::size_t(id)];
        c.ID = id;
        poner(c.CODCONC, "C" + QByteArray::number(id));
        poner(c.DESCCONC, "Tipo " + QByteArray::number(id));
    }
    // The count is the highest id plus one, not the number of types in use: three records, but 8.
    NConciertos = 8;
    const std::vector<Concierto> antes(Conciertos.begin(), Conciertos.begin() + MaxConciertos);
    TMarcoDatos &m = crear();
    dbase::Table &t = datos().TablaConcierto;
    EXPECT_EQ(filas(t, {"N", "ID", "CODCONC"}), (std::vector<QByteArray>{"1|0|C0", "2|3|C3", "3|7|C7"}));

    // Set to 0 so that the 8 expected below has to be worked out again from the rows.
    NConciertos = 0;
    m.TodoAMemoria();
    EXPECT_EQ(NConciertos, 8);
    EXPECT_TRUE(std::equal(antes.begin(), antes.end(), Conciertos.begin(), MismoRegistro<Concierto>));

    // A code longer than the record's ten characters is cut.
    m.MostrarPagina(PaginaMarco::TabConcierto);
    ASSERT_TRUE(t.locate(QStringLiteral("ID"), {dbase::KeyValue(3)}));
    escribir(m.DBGridConcierto, t.position(), "CODCONC", QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_EQ(QByteArray(Conciertos[3].CODCONC), "ABCDEFGHIJ");
    EXPECT_EQ(NConciertos, 8);

    // Takes the first row away until none is left; the transfer must then empty the records and
    // not just leave the old ones standing.
    while (!t.isEmpty()) {
        t.first();
        t.remove();
    }
    m.TodoAMemoria();
    EXPECT_EQ(NConciertos, 0);
    EXPECT_TRUE(std::all_of(Conciertos.begin(), Conciertos.begin() + MaxConciertos,
                            [](const Concierto &c) { return c.ID == Ninguno; }));
}

TEST_F(PaginasMenoresTest, ConcertTypesAreCheckedWhenThePageIsLeftNotWhenItShows)
{
    UsarConcierto = 1;
    for (const int id : {0, 1}) {
        Conciertos[std::size_t(id)].ID = id;
        poner(Conciertos[std::size_t(id)].CODCONC, id == 0 ? "ABCDEFGHIJ" : "OTRO");
    }
    NConciertos = 2;
    TMarcoDatos &m = crear();
    // Starts on another page, so that the click both shows the concert page and is a change of
    // page.
    m.MostrarPagina(PaginaMarco::TabNomAsg);
    clicPestana(PaginaMarco::TabConcierto);
    EXPECT_EQ(m.GridActual, m.DBGridConcierto);
    EXPECT_TRUE(m.OrdenHabilitada(OrdenEdicion::Insertar));
    EXPECT_TRUE(m.OrdenHabilitada(OrdenEdicion::SuprimirLinea));
    EXPECT_FALSE(m.OrdenHabilitada(OrdenEdicion::Buscar));
    EXPECT_EQ(hallazgos(), std::vector<std::string>{});

    // A longer code is cut to the record's ten characters, into a repeated one.
    dbase::Table &t = datos().TablaConcierto;
    ASSERT_TRUE(t.locate(QStringLiteral("ID"), {dbase::KeyValue(1)}));
    escribir(m.DBGridConcierto, t.position(), "CODCONC", QStringLiteral("ABCDEFGHIJKL"));
    EXPECT_EQ(hallazgos(), std::vector<std::string>{}) << "nothing is refused while typing";
    clicPestana(PaginaMarco::TabNomAsg);
    // Twelve letters cut to ten equal the code of the first type. Both rows are reported, by
    // numbers counted from 1, and not until the page is left.
    EXPECT_EQ(hallazgos(), (std::vector<std::string>{"Abreviatura repetida en n\xC2\xBA 1",
                                                     "Abreviatura repetida en n\xC2\xBA 2"}));
}

TEST_F(PaginasMenoresTest, TheDataCommentIsKeptByteForByteWhetherOrNotItsPageWasShown)
{
    poner(ComentarioSoluc[1], "Revisar aulas\r\n");
    // Copies the whole buffer, so the comparison also covers the bytes after the text's end.
    const std::array<char, TamComentarioSoluc> antes = std::to_array(ComentarioSoluc[1]);
    TMarcoDatos &m = crear();
    m.TodoAMemoria();
    EXPECT_TRUE(std::equal(antes.begin(), antes.end(), ComentarioSoluc[1]));

    m.MostrarPagina(PaginaMarco::TabComent);
    // The final line break is held back from the editor, where it would show as a second, empty
    // block. Leaving the page must put it back, or the buffer would differ.
    EXPECT_EQ(m.MemoComent->blockCount(), 1);
    EXPECT_EQ(m.MemoComent->toPlainText(), QStringLiteral("Revisar aulas"));
    clicPestana(PaginaMarco::TabNomAsg);
    EXPECT_TRUE(std::equal(antes.begin(), antes.end(), ComentarioSoluc[1]));

    // Characters the document's code page lacks become '?'.
    m.MostrarPagina(PaginaMarco::TabComent);
    m.MemoComent->setPlainText(QStringLiteral("Aula \u03A9"));
    m.TodoAMemoria();
    // The text set above had no line break, so the "\r\n" is added on the way to the core.
    EXPECT_EQ(QByteArray(ComentarioSoluc[1]), "Aula ?\r\n") << "the comment keeps its final line break";
}

// --- rows the tables hold against the records

TEST_F(PaginasMenoresTest, RowsBeyondTheirTablesLimitsAndUnreadableNumbersLeaveTheCoreWhole)
{
    ProfIndet = UsarConcierto = 1;
    materia("MAT");
    entidad(Profes, NProfes, "ANA");
    grupo("1A", "1ESO", "A");
    linea("MAT", "1A", "ANA").NCON = 5;
    AsignaClav();
    reparto(0, "MAT", "1ESO", "A");
    Conciertos[0].ID = 0;
    poner(Conciertos[0].CODCONC, "C0");
    NConciertos = 1;
    TMarcoDatos &m = crear();
    TDataMod &d = datos();

    // A counter and not a switch: it is raised for the rows written straight into the tables and
    // must be lowered as many times afterwards.
    ++d.CargandoTablas;
    d.TablaAsigProf.append();
    // The slots run from 0 to MaxAsigProfs - 1, so this ID is the first one outside. The concert
    // row below does the same with MaxConciertos.
    d.TablaAsigProf.fieldByName("ID").setInt(MaxAsigProfs);
    d.TablaAsigProf.fieldByName("ASIG").setBytes("MAT");
    d.TablaAsigProf.post();
    d.TablaConcierto.append();
    d.TablaConcierto.fieldByName("ID").setInt(MaxConciertos);
    d.TablaConcierto.fieldByName("CODCONC").setBytes("FUERA");
    d.TablaConcierto.post();
    d.TablaConex.first();
    d.TablaConex.edit();
    // Not a number, so the connection must keep the colour it had.
    d.TablaConex.fieldByName("COLORFONDO").setBytes("abc");
    d.TablaConex.post();
    ASSERT_TRUE(d.TablaAsigProf.locate(QStringLiteral("ID"), {dbase::KeyValue(0)}));
    d.TablaAsigProf.edit();
    d.TablaAsigProf.fieldByName("PR1").setBytes("ANA");
    d.TablaAsigProf.fieldByName("NGR1").setBytes("x");
    d.TablaAsigProf.post();
    --d.CargandoTablas;

    // The expected record takes the teacher ANA, index 0, from the edited row. Its count stays as
    // it was, because "x" cannot be read as one.
    AsigProf reparto0 = AsigProfs[0];
    poner(reparto0.PR[0], "ANA");
    reparto0.Prof[0] = 0;
    const Concierto concierto0 = Conciertos[0];
    const Conex conex5 = Conexiones[5];
    m.TodoAMemoria();
    EXPECT_EQ(NAsigProfs, 1);
    EXPECT_TRUE(MismoRegistro(AsigProfs[0], reparto0));
    EXPECT_EQ(AsigProfs[1].ID, Ninguno);
    EXPECT_EQ(NConciertos, 1);
    EXPECT_TRUE(MismoRegistro(Conciertos[0], concierto0));
    EXPECT_EQ(Conciertos[1].ID, Ninguno);
    m.MostrarPagina(PaginaMarco::TabConex);
    EXPECT_TRUE(MismoRegistro(Conexiones[5], conex5));
    // Writes the records over the table again, which replaces "abc" with the colour kept in the
    // core.
    m.ConexATabla();
    EXPECT_EQ(filas(d.TablaConex, {"ABREV", "COLORFONDO"}),
              std::vector<QByteArray>{"005|" + QByteArray::number(Conexiones[5].COLORFONDO)});
}

} // namespace
