/*
 * Runs the list, preference and grid reports on a small test school and checks their columns,
 * rows, paper and printed text. The reports read the data-entry window through a global pointer,
 * so DatosFalsos takes its place, while scripted previews and messages record what the user would
 * have seen. ListasTest installs these replacements before each test and puts the old ones back
 * afterwards; two derived fixtures add the incidents window and the data of the grids. Tests fill
 * the fake window first, then call ImprimirListado for the path up to the preview, or build a
 * report form directly and read its labels.
 */
#include "printing/FormConfImp.h"
#include "printing/FormListas.h"
#include "printing/FormListasb.h"
#include "printing/FormListasc.h"
#include "printing/ImprimirHorario.h"
#include "printing/ImprimirListas.h"

#include "generationwindow/FormIncidencias.h"
#include "shell/Main.h"

#include "core/Estructura.h"
#include "core/Idioma.h"
#include "database/Catalogo.h"
#include "database/VentanaDatos.h"
#include "platform/EjecutorDialogo.h"
#include "platform/IniFile.h"
#include "platform/Mensaje.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TextMeasure.h"

#include "support/EscuelaImpresion.h"
#include "support/QtPrinting.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

using namespace report;

namespace {

using Campos = std::initializer_list<std::pair<const char *, QByteArray>>;

// The data-entry window as the list reports read it.
class DatosFalsos : public VentanaDatos
{
public:
    QString pagina;
    // Says that the focus is in the error list. The error list test sets it together with another
    // page name and still expects the errors to print.
    bool errores = false;
    // Counts the calls to MostrarPref, so a test can tell whether printing brought the side tool
    // back.
    int refrescos = 0;
    // SGResPref: its rows of cells and its column widths.
    std::vector<QStringList> rejilla;
    // Its size alone gives the number of columns, and the size of rejilla the number of rows, so a
    // test has to keep the two in step.
    std::vector<int> anchos;
    CuadroPGA cuadro;
    // The class line of each cell, by (row, column) from 1.
    std::map<std::pair<int, int>, int> celdas;

    QString Pagina() const override { return pagina; }
    bool ErroresConFoco() const override { return errores; }
    void MostrarPref() override { ++refrescos; }
    int ColumnasResPref() const override { return int(anchos.size()); }
    int FilasResPref() const override { return int(rejilla.size()); }
    int AnchoColumnaResPref(int c) const override { return anchos.at(std::size_t(c)); }
    // The column comes first here, but the row comes first in AsigEnCeldaPGA. A row out of range
    // throws, while a column past the end of its row reads as empty text.
    QString CeldaResPref(int c, int f) const override { return rejilla.at(std::size_t(f)).value(c); }
    const CuadroPGA &EstadoPGA() const override { return cuadro; }
    int AsigEnCeldaPGA(int f, int c) const override
    {
        // A cell missing from the map has no class line and answers Ninguno, so tests list just
        // the filled cells.
        const auto it = celdas.find({f, c});
        return it == celdas.end() ? Ninguno : it->second;
    }
};

// How the set-up dialog is answered, and what it offered.
struct RespuestaConfImp
{
    // The test sets the acceptance, paper and orientation before printing. The dialog executor in
    // ListasTest::SetUp applies them and fills in the count and the offered values.
    bool aceptar = true;
    int papel = 0;
    int orientacion = 0;
    int vistos = 0;
    std::vector<std::pair<int, int>> ofrecido; // paper, orientation
};

QString textoPdf(const QString &pdf)
{
    // The final "-" sends the text to standard output, and -layout keeps the columns where they
    // stand on the page. The result is empty if the tool can't run.
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    proceso.waitForFinished();
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

// The column titles of a list report, left to right: (x, caption).
std::vector<std::pair<double, QString>> Titulos(const InformeLista &informe)
{
    std::vector<std::pair<double, QString>> titulos;
    // A title is recognised by its position, 16 above the bottom of the title band, which leaves
    // out the other labels there. Nothing is sorted: the result follows the order of the band's
    // components, so the tests check that order too.
    for (const auto &c : informe.BandaTitulo.components())
        if (auto *label = dynamic_cast<const Label *>(c.get()); label && label->top() == informe.BandaTitulo.height() - 16)
            titulos.emplace_back(label->left(), label->caption());
    return titulos;
}

int Paginas(const PreparedReport &preparado)
{
    return int(preparado.pages.size());
}

// Counts how often the detail band was placed over the whole document, which is the number of
// printed rows whatever page they fall on.
int Lineas(const PreparedReport &preparado)
{
    const auto placed = preparado.placements();
    return int(std::count_if(placed.begin(), placed.end(), [](const PassEvent &e) { return e.band == BandKind::Detail; }));
}

class ListasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These working tables are created from the program's own definitions, so the field names
        // and widths the tests expect are those of the real files.
        for (const char *tabla : {"Nomasg.dbf", "asig.dbf", "AsigProf.DBF", "errores.dbf", "Inciden.dbf"})
            escuela.datos.Database.createTable(QLatin1String(tabla), ArchivoDeTrabajo(QLatin1String(tabla))->definicion);
        setVentanaDatos(&ventana);
        // Each character measures 8 wide and 14 high whatever the font, so the expected positions
        // don't depend on the fonts installed on the machine.
        anteriorMedida = setTextMeasure([](const QFont &, const QString &t) { return QSizeF(8.0 * t.size(), 14); });
        // Answers the dialog in code instead of waiting for a user. The offered values are noted
        // before the answer is applied, otherwise they would just repeat it. A dialog of another
        // type fails the test and is rejected, so the run goes on.
        anteriorEjecutor = setEjecutorDialogo([this](QDialog &dialogo) {
            auto *conf = dynamic_cast<TFormConfImp *>(&dialogo);
            if (!conf) {
                ADD_FAILURE() << "unexpected dialog " << dialogo.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            ++respuesta.vistos;
            respuesta.ofrecido.emplace_back(conf->papel(), conf->orientacion());
            // While the dialog is up, the global pointer must be this very dialog; the paper test
            // checks that it is null again afterwards.
            EXPECT_EQ(FormConfImp, conf);
            conf->setPapel(respuesta.papel);
            conf->setOrientacion(respuesta.orientacion);
            return int(respuesta.aceptar ? QDialog::Accepted : QDialog::Rejected);
        });
        AulasAlter = 0;
    }
    void TearDown() override
    {
        // The executor captures this fixture, so it must not stay installed once the fixture is
        // gone.
        setEjecutorDialogo(anteriorEjecutor);
        setTextMeasure(anteriorMedida);
        setVentanaDatos(nullptr);
        FicheroIdioma = nullptr;
        AulasAlter = 0;
        // Checked here for the whole fixture, so a problem noted by the scripted messages fails a
        // test that doesn't look at them itself.
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    // Rows written through a table of their own, the module's row events aside.
    void filas(const dbase::Table &deModulo, std::initializer_list<Campos> filas)
    {
        // A second table object on the same file. The module's own table is used just for its name
        // and isn't moved or opened here.
        dbase::Table tabla(QStringLiteral("Zentos"), deModulo.tableName());
        tabla.open();
        for (const Campos &campos : filas) {
            tabla.append();
            for (const auto &[campo, valor] : campos)
                tabla.fieldByName(campo).setBytes(valor);
            tabla.post();
        }
        tabla.close();
    }

    // The data page shown: its table open on its record recNo.
    dbase::Table &pagina(const char *nombre, dbase::Table &tabla, int recNo = 1)
    {
        ventana.pagina = QLatin1String(nombre);
        tabla.open();
        tabla.setRecNo(recNo);
        return tabla;
    }

    // Sets just the page name; the caller has to open the table first. FuenteDeLista then finds
    // the source from the state of the fake window.
    std::vector<ColumnaLista> columnas(const char *pagina, dbase::Table &tabla)
    {
        ventana.pagina = QLatin1String(pagina);
        return ColumnasLista(tabla, FuenteDeLista());
    }

    // Declared first and so destroyed last, after the fake window, previews and messages that are
    // used with it.
    EscuelaImpresion escuela;
    DatosFalsos ventana;
    ScriptedPreviews previews;
    ScriptedMessages mensajes;
    RespuestaConfImp respuesta;
    TextMeasure anteriorMedida;
    EjecutorDialogo anteriorEjecutor;
};

TEST_F(ListasTest, TheSetUpDialogChoosesThePaperAndCancelPrintsNothing)
{
    filas(escuela.datos.TablaNomAsg, {{{"ABREV", "MAT"}, {"NOMBRE", "Matematicas"}}});
    dbase::Table &nombres = pagina("TabNomAsg", escuela.datos.TablaNomAsg);
    // Paper 0 is A4 and 1 is A3, and orientation 1 lays the sheet on its side: {1, 1} expects 420
    // by 297. An empty size marks the cancelled dialog, which must add no preview.
    const struct
    {
        bool aceptar;
        int papel, orientacion;
        QSizeF hoja; // mm; empty: no preview
    } casos[] = {
        {true, 0, 0, {210, 297}},
        {true, 1, 1, {420, 297}},
        {true, 0, 1, {297, 210}},
        {false, 1, 1, {}},
    };
    // The cases share one fixture, so the offered values pile up. The second case answers {1, 1}
    // and the third must still be offered {0, 0}, which shows that an answer isn't remembered.
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.papel << c.orientacion << c.aceptar);
        respuesta.aceptar = c.aceptar;
        respuesta.papel = c.papel;
        respuesta.orientacion = c.orientacion;
        // Previews accumulate from case to case, so the check is on the increase and not on the
        // total.
        const std::size_t antes = previews.previews().size();
        ImprimirListado(InformeImpresion::ListaGenerica);
        ASSERT_EQ(previews.previews().size(), antes + (c.hoja.isEmpty() ? 0 : 1));
        if (!c.hoja.isEmpty()) {
            // Both sizes are rounded to whole millimetres, so small conversion differences don't
            // matter.
            EXPECT_EQ(previews.previews().back().pageSizeMm.toSize(), c.hoja.toSize());
        }
        // Accepted or cancelled, printing must leave no dialog pointer behind and must release the
        // controls of the data page.
        EXPECT_EQ(FormConfImp, nullptr);
        EXPECT_FALSE(nombres.controlsDisabled());
    }
    // Portrait A4 is what the dialog offers every time.
    EXPECT_EQ(respuesta.ofrecido, (std::vector<std::pair<int, int>>(4, {0, 0})));
}

TEST_F(ListasTest, TheEntityListsPutTheirSelectionFirstWithItsWidthsAndTitles)
{
    using C = std::vector<std::pair<QByteArray, int>>;
    // Each case pairs fields and widths in characters with the printed titles. A title may differ
    // from its field: EDIFICIO prints as Edif, while DEPART keeps its name.
    const struct
    {
        const char *pagina;
        dbase::Table &tabla;
        C esperadas;
        QStringList titulos;
    } casos[] = {
        {"TabProfes", escuela.datos.TablaProf,
         C{{"ABREV", 12}, {"NOMBRE", 40}, {"MAXHDIA", 10}, {"MINHDIA", 10}, {"DEPART", 40}, {"EMAIL", 100}},
         {"Abrev", "Nombre", "MaxHDia", "MinHDia", "DEPART", "EMAIL"}},
        {"TabGrupos", escuela.datos.TablaGrup,
         C{{"ABREV", 12}, {"TURNO", 4}, {"NIVEL", 7}, {"CURSO", 4}, {"GRUPO", 4}, {"MAXALUM", 10}, {"DESCRIP", 80},
           {"TUTOR", 10}, {"BANDAH", 3}},
         {"Abrev", "Turno", "Nivel", "Curso", "Grupo", "MaxAlum", "DESCRIP", "TUTOR", "BANDAH"}},
        {"TabAulas", escuela.datos.TablaAula, C{{"ABREV", 12}, {"NOMBRE", 40}, {"MAXALUM", 10}, {"EDIFICIO", 3}},
         {"Abrev", "Nombre", "MaxAlum", "Edif"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pagina);
        // The columns are read from an open table, and columnas doesn't open it.
        c.tabla.open();
        C anchos;
        QStringList titulos;
        for (const ColumnaLista &col : columnas(c.pagina, c.tabla)) {
            anchos.emplace_back(col.campo, col.caracteres);
            titulos << col.titulo;
        }
        EXPECT_EQ(anchos, c.esperadas);
        EXPECT_EQ(titulos, c.titulos);
    }
}

TEST_F(ListasTest, TheTeachersListLaysItsColumnsOutByTheLetterO)
{
    escuela.profesor("P1", "Zapata", "MATES");
    pagina("TabProfes", escuela.datos.TablaProf);
    TFormListas lista;
    ASSERT_EQ(lista.Tag, 1);
    EXPECT_EQ(lista.LabelTitulo.caption(), QStringLiteral("Lista de profesores"));
    // Each column is as many characters as it holds, "O" being 8 wide less 2.
    const std::vector<std::pair<double, QString>> esperados = {
        {5, "Abrev"}, {77, "Nombre"}, {317, "MaxHDia"}, {377, "MinHDia"}, {437, "DEPART"}, {677, "EMAIL"}};
    // With "O" 8 wide, a character takes 8 - 2 = 6. ABREV holds 12 characters, so NOMBRE starts at
    // 5 + 12 * 6 = 77, and its 40 characters put MAXHDIA at 77 + 240 = 317.
    EXPECT_EQ(Titulos(lista), esperados);
}

TEST_F(ListasTest, ADisplayLabelLosesItsFirstLineBreakAndANarrowFieldGetsThreeCharacters)
{
    dbase::Table &errores = escuela.datos.TablaErrores;
    errores.open();
    // Only the first break goes, so the second "~" of "Act~iva~mente" is printed. Widths 0, 1 and
    // 2 are raised to 3, while 10 stays as it is.
    const struct
    {
        const char *rotulo;
        int ancho;
        // The expected texts are split after \xBA because A is a hexadecimal digit: written in one
        // piece, the escape would swallow the A of Alum.
        const char *impreso;
        int caracteres;
    } casos[] = {
        {"N\xBA~Alum", 10, "N\xBA" "Alum", 10},
        {"N\xBA\nAlum", 10, "N\xBA" "Alum", 10}, // as the data-entry grids keep "~"
        {"Act~iva~mente", 1, "Activa~mente", 3},
        {"~", 2, "", 3},
        {"", 0, "", 3},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.rotulo);
        errores.fieldByName("TABLA").setDisplayLabel(fromCp1252(c.rotulo));
        errores.fieldByName("TABLA").setDisplayWidth(c.ancho);
        // Makes the error list the source, so no page name is needed here.
        ventana.errores = true;
        const std::vector<ColumnaLista> lista = ColumnasLista(errores, FuenteDeLista());
        const auto tabla = std::find_if(lista.begin(), lista.end(), [](const ColumnaLista &col) { return col.campo == "TABLA"; });
        // Stops the test when the column is missing, since the iterator is dereferenced just
        // below.
        ASSERT_NE(tabla, lista.end());
        EXPECT_EQ(tabla->titulo, fromCp1252(c.impreso));
        EXPECT_EQ(tabla->caracteres, c.caracteres);
    }
}

TEST_F(ListasTest, TheClassLinesPrintTheRoomsInUseAndTheProgramsTitles)
{
    escuela.datos.TablaAsig.open();
    IniFile idioma(escuela.dir.filePath(QStringLiteral("Ingles.IDI")));
    const struct
    {
        // With 0 a single room column is printed; with 1 there are five. The language changes the
        // title but not the number of columns.
        int aulasAlter;
        bool ingles;
        QStringList aulas;
        QString numero;
    } casos[] = {
        {0, false, {"Aula1"}, QString::fromUtf8("Nº")},
        {1, false, {"Aula1", "Aula2", "Aula3", "Aula4", "Aula5"}, QString::fromUtf8("Nº")},
        {0, true, {"Room1"}, "No."},
    };
    QFile archivo(escuela.dir.filePath(QStringLiteral("Ingles.IDI")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // The sessions title is joined from two entries, Sessions and With, giving SessionsWith.
    // Without a language file the Spanish SesionesCon is expected.
    archivo.write("[Otros]\r\nSNum=No.\r\nSAula=Room\r\nSSesiones=Sessions\r\nSCon=With\r\n");
    archivo.close();
    // Built after the file has been written and closed, so that its entries are on disk when it is
    // read.
    IniFile ingles(archivo.fileName());
    for (const auto &c : casos) {
        // Gives each case its own number in the trace: 0, 1 and 0 + 2 = 2.
        SCOPED_TRACE(c.aulasAlter + 2 * c.ingles);
        AulasAlter = c.aulasAlter;
        FicheroIdioma = c.ingles ? &ingles : nullptr;
        QStringList aulas;
        QString numero, sesiones, sesicon;
        QByteArrayList campos;
        for (const ColumnaLista &col : columnas("TabAsig", escuela.datos.TablaAsig)) {
            campos << col.campo;
            if (col.campo.startsWith("AULA"))
                aulas << col.titulo;
            if (col.campo == "N")
                numero = col.titulo;
            if (col.campo == "SESICON")
                sesicon = col.titulo;
        }
        EXPECT_EQ(aulas, c.aulas);
        EXPECT_EQ(numero, c.numero);
        EXPECT_EQ(sesicon, c.ingles ? QStringLiteral("SessionsWith") : QStringLiteral("SesionesCon"));
        // These fields must stay out of the printed list. AULAN would also begin with AULA and so
        // show up among the room titles above.
        for (const char *fuera : {"PREF", "ID", "N2", "PROFN", "GRUPN", "AULAN", "CUAD1", "CUAD2"})
            EXPECT_FALSE(campos.contains(fuera)) << fuera;
    }
}

TEST_F(ListasTest, AfterThePreviewTheDataPageShowsTheRecordItShowedBefore)
{
    filas(escuela.datos.TablaNomAsg, {{{"ABREV", "MAT"}, {"NOMBRE", "Matematicas"}},
                                      {{"ABREV", "LEN"}, {"NOMBRE", "Lengua"}},
                                      {{"ABREV", "ING"}, {"NOMBRE", "Ingles"}}});
    // Starts on the second of three records, so that ending on the first or the last row would be
    // noticed.
    dbase::Table &nombres = pagina("TabNomAsg", escuela.datos.TablaNomAsg, 2);
    // The grid over the table: held while the report runs through the rows.
    int movidas = 0;
    // Counts the data changes a grid would hear. The report passes three rows, but at most one
    // notice may get through.
    dbase::DataSource controles(&nombres);
    controles.onDataChange = [&](dbase::Field *) { ++movidas; };
    const QString impreso = escuela.dir.filePath(QStringLiteral("nombres.pdf"));
    // Has to come before printing, as the preview itself writes the PDF that is read below.
    previews.printTo(impreso);

    ImprimirListado(InformeImpresion::ListaGenerica);

    ASSERT_EQ(previews.previews().size(), 1u);
    EXPECT_EQ(Lineas(previews.previews()[0]), 3);
    const QString texto = textoPdf(impreso);
    for (const char *nombre : {"Matematicas", "Lengua", "Ingles", "Lista de nombres de asignaturas"})
        EXPECT_TRUE(texto.contains(QLatin1String(nombre))) << nombre;
    EXPECT_EQ(nombres.recNo(), 2);
    EXPECT_FALSE(nombres.controlsDisabled());
    EXPECT_LE(movidas, 1);
    EXPECT_EQ(ventana.refrescos, 0); // only the incidents and the error list bring the side tool back
}

TEST_F(ListasTest, TheErrorListBringsTheSideToolBack)
{
    filas(escuela.datos.TablaErrores, {{{"TEXTO", "La asignatura X no existe"}}});
    // The page names another table, yet the errors have to print because the focus is in their
    // list.
    ventana.pagina = QStringLiteral("TabConex");
    ventana.errores = true;
    ImprimirListado(InformeImpresion::ListaGenerica);
    ASSERT_EQ(previews.previews().size(), 1u);
    EXPECT_EQ(Lineas(previews.previews()[0]), 1);
    EXPECT_EQ(ventana.refrescos, 1);
}

TEST_F(ListasTest, DamagedInputsEndTheReportCleanly)
{
    filas(escuela.datos.TablaAsig, {{{"N", "1"}, {"ASIG", "MAT"}, {"GRUP", "1A"}, {"PROF", "ANA"}},
                                    {{"N", "2"}, {"ASIG", "LEN"}, {"GRUP", "1A"}, {"PROF", "LUIS"}},
                                    {{"N", "3"}, {"ASIG", "ING"}, {"GRUP", "1B"}, {"PROF", "ANA"}}});
    // The damage stays from one case to the next: the empty logo and the "~" title are still there
    // when the table is cut. The cut comes last because it stops the report, and the earlier cases
    // need the three rows whole.
    const struct
    {
        const char *caso;
        std::function<void()> preparar;
        int vistas, mensajes;
        const char *ausente; // a text the page does not show
    } casos[] = {
        {"logozw.jpg of 0 bytes",
         [] {
             // Opening the file for writing is enough to leave it with 0 bytes.
             QFile logo(CarpetaPrograma + QStringLiteral("/logozw.jpg"));
             ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
         },
         1, 0, "~"},
        {"a title \"~\"", [this] { escuela.datos.TablaAsig.fieldByName("NOMASIG").setDisplayLabel("~"); },
         1, 0, "NOMASIG"},
        {"asig.dbf cut inside a row",
         [this] {
             QFile tabla(escuela.datos.TablaAsig.filePath());
             ASSERT_TRUE(tabla.resize(tabla.size() - 100));
         },
         0, 1, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The table is opened before it is damaged, so the last case cuts the file under an open
        // table. Closing it at the end of the loop lets the next case open it anew.
        dbase::Table &lineas = pagina("TabAsig", escuela.datos.TablaAsig, 2);
        c.preparar();
        const std::size_t vistas = previews.previews().size();
        const std::size_t mostrados = mensajes.shown().size();
        const QString impreso = escuela.dir.filePath(QStringLiteral("lineas.pdf"));
        // Removes the PDF of the case before, whose text could otherwise be read as if it were
        // this one's.
        QFile::remove(impreso);
        if (c.vistas)
            previews.printTo(impreso);
        // Answers are queued before printing, since the message comes up while ImprimirListado is
        // still running.
        for (int m = 0; m < c.mensajes; ++m)
            mensajes.answer(IDOK);
        ImprimirListado(InformeImpresion::ListaGenerica);
        EXPECT_EQ(previews.previews().size() - vistas, std::size_t(c.vistas));
        EXPECT_EQ(mensajes.shown().size() - mostrados, std::size_t(c.mensajes));
        if (c.vistas) {
            EXPECT_EQ(Lineas(previews.previews().back()), 3);
            const QString texto = textoPdf(impreso);
            EXPECT_TRUE(texto.contains(QStringLiteral("LUIS"))) << texto.toStdString();
            EXPECT_FALSE(texto.contains(QLatin1String(c.ausente))) << texto.toStdString();
        }
        // Holds for the failed report too: the record goes back to 2 and the controls are released
        // even when nothing was previewed.
        EXPECT_EQ(lineas.recNo(), 2);
        EXPECT_FALSE(lineas.controlsDisabled());
        lineas.close();
    }
}

class IncidenciasTest : public ListasTest
{
protected:
    void SetUp() override
    {
        // The base part goes first, because it installs the fake window and the scripted dialog.
        // TearDown undoes the steps the other way round.
        ListasTest::SetUp();
        // Connects the program's print order to the real report runner, so that the button and the
        // menu command reach the reports.
        setOrdenImprimir(EjecutarInforme);
        MainForm = &principal;
        // The grid of another page is focused: the incidents come first all the same.
        ventana.pagina = QStringLiteral("TabNomAsg");
        ventana.errores = true;
    }
    void TearDown() override
    {
        MainForm = nullptr;
        setOrdenImprimir({});
        ListasTest::TearDown();
    }

    // The incidents window shown and active, with the incidents of class
    // lines nasig, in that order of writing.
    std::unique_ptr<TFormIncidencias> abrir(const std::vector<int> &nasig)
    {
        // The rows are written and the table closed before the window exists, so the window finds
        // them when it opens its own table.
        dbase::Table tabla(QStringLiteral("Zentos"), QStringLiteral("Inciden.dbf"));
        tabla.open();
        for (const int n : nasig) {
            tabla.append();
            tabla.fieldByName("NASIG").setInt(n);
            tabla.fieldByName("TEXTO").setBytes("Compruebe la asignatura S" + QByteArray::number(n) + ".");
            tabla.post();
        }
        tabla.close();
        auto lista = std::make_unique<TFormIncidencias>(nullptr);
        // The window is published through its global pointer by hand, and cerrar clears that
        // pointer once the window is destroyed.
        FormIncidencias = lista.get();
        lista->AbrirTabla();
        lista->show();
        lista->activateWindow();
        // Printing has to find the incidents window active, so wait for it. This is an EXPECT
        // because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(lista.get()));
        return lista;
    }
    // Takes over the window and destroys it. The table is emptied while the window still owns it,
    // so that the next abrir starts without rows: 3 incidents followed by 150 must print 150, not
    // 153.
    void cerrar(std::unique_ptr<TFormIncidencias> lista)
    {
        lista->CerrarTabla();
        escuela.datos.VaciarTabla(lista->wwTableIncidencias);
        lista.reset();
        FormIncidencias = nullptr;
    }

    TMainForm principal;
};

TEST_F(IncidenciasTest, TheIncidentsPrintAsAListOnAsManyPagesAsTheyNeed)
{
    // Goes through one whole round of opening, printing by the button and closing. It returns the
    // pages of the latest preview, or 0 when there is none.
    const auto paginas = [&](int filas) {
        std::vector<int> nasig(static_cast<std::size_t>(filas));
        std::iota(nasig.begin(), nasig.end(), 0);
        auto lista = abrir(nasig);
        lista->BImprimir->click();
        cerrar(std::move(lista));
        return previews.previews().empty() ? 0 : Paginas(previews.previews().back());
    };
    EXPECT_EQ(paginas(3), 1);
    // A lower bound rather than an exact count, so small layout changes don't break the test.
    EXPECT_GE(paginas(150), 3);
    EXPECT_EQ(previews.previews().size(), 2u);
    EXPECT_EQ(Lineas(previews.previews().back()), 150);
    EXPECT_EQ(ventana.refrescos, 2);
}

TEST_F(IncidenciasTest, TheIncidentsComeInTheirClassLinesOrderWithoutThatColumnFromTheMenuToo)
{
    // Written as 7, 2, 5 and expected as 2, 5, 7, so printing in the order of writing would fail.
    auto lista = abrir({7, 2, 5});
    const QString impreso = escuela.dir.filePath(QStringLiteral("incidencias.pdf"));
    previews.printTo(impreso);
    principal.FilePrint();
    cerrar(std::move(lista));

    ASSERT_EQ(previews.previews().size(), 1u);
    const QString texto = textoPdf(impreso);
    const qsizetype s2 = texto.indexOf(QStringLiteral("S2.")), s5 = texto.indexOf(QStringLiteral("S5.")),
                    s7 = texto.indexOf(QStringLiteral("S7."));
    // A missing text gives -1, which breaks the chain as well: s2 must be 0 or more and the others
    // must each be larger.
    EXPECT_TRUE(s2 >= 0 && s2 < s5 && s5 < s7) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Lista de incidencias")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Advertencias")));
    EXPECT_FALSE(texto.contains(QStringLiteral("NASIG")));
    EXPECT_EQ(ventana.refrescos, 1);
}

// The preference summary of a week of 5 days without half-hours and 6
// hours: the day names, "Hora", the legend, then each hour's counts.
void ResumenDeSemana(DatosFalsos &ventana)
{
    ventana.pagina = QStringLiteral("TabResPref");
    // One column for the hour, then two for each day: 1 + 5 * 2 = 11. The second of each pair has
    // width 0, as when half-hours are hidden.
    ventana.anchos = {60};
    for (int d = 0; d < 5; ++d)
        ventana.anchos.insert(ventana.anchos.end(), {60, 0});
    // Nine rows: day names, "Hora", legend and six hours. Day d fills column 1 + 2 * d, and the
    // column after it stays empty.
    ventana.rejilla.assign(9, QStringList(11, QString()));
    for (int d = 0; d < 5; ++d) {
        ventana.rejilla[0][1 + 2 * d] = QStringLiteral("Dia%1").arg(d + 1);
        ventana.rejilla[2][1 + 2 * d] = QStringLiteral(".p/xz");
    }
    ventana.rejilla[1][0] = QStringLiteral("Hora");
    for (int h = 0; h < 6; ++h) {
        ventana.rejilla[std::size_t(3 + h)][0] = QStringLiteral("%1").arg(h + 1, 2);
        // Each count is written as hour/day, both from 0, so a printed cell tells which row and
        // column it came from: "5/4" is the sixth hour of the fifth day.
        for (int d = 0; d < 5; ++d)
            ventana.rejilla[std::size_t(3 + h)][1 + 2 * d] = QStringLiteral("%1/%2").arg(h).arg(d);
    }
}

TEST_F(ListasTest, ThePreferenceCountCopiesTheGridAsTheScreenShowsIt)
{
    ResumenDeSemana(ventana);
    TFormListasb cuenta;
    EXPECT_EQ(cuenta.LabelTitulo.caption(), QStringLiteral("Recuento de preferencias"));
    const auto titulos = Titulos(cuenta);
    ASSERT_EQ(titulos.size(), 11u);
    // The second half of each day, hidden on screen, takes 3 pixels.
    std::vector<double> xs;
    for (const auto &t : titulos)
        xs.push_back(t.first);
    // The hour column runs from 5 to 65 and Dia1 to 125. The hidden half of Dia1 takes 3, so Dia2
    // starts at 128.
    EXPECT_EQ(xs, (std::vector<double>{5, 65, 125, 128, 188, 191, 251, 254, 314, 317, 377}));
    EXPECT_EQ(titulos[1].second, QStringLiteral("Dia1"));

    std::vector<QString> horas;
    // The report's own handler is kept and called first, because it fills in the captions that are
    // then read. Replacing it outright would leave them as they were.
    const auto imprimir = cuenta.BandaDetalle.beforePrint;
    cuenta.BandaDetalle.beforePrint = [&](Band &banda, bool &print) {
        imprimir(banda, print);
        // Cell 0 is the hour and cell 9 the first half of the fifth day, as 1 + 2 * 4 = 9.
        horas.push_back(cuenta.EtiquetasCelda[0]->caption() + u'|' + cuenta.EtiquetasCelda[9]->caption());
    };
    const PreparedReport preparado = cuenta.QR.prepare();
    // The row of day names isn't among these, since it became the titles; the remaining eight are
    // printed as detail, legend included.
    EXPECT_EQ(horas, (std::vector<QString>{"Hora|", "|.p/xz", " 1|0/4", " 2|1/4", " 3|2/4", " 4|3/4", " 5|4/4", " 6|5/4"}));
}

TEST_F(ListasTest, ThePreferenceCountEndsAtTheLastFilledFirstCell)
{
    // With 6 hours, 9 rows less the titles make 8 lines; clearing two hour numbers leaves 6. The
    // legend's first cell is empty too, so the end is the last filled cell and not the first empty
    // one. With none filled there is no preview.
    const struct
    {
        const char *caso;
        std::function<void(DatosFalsos &)> cambio;
        std::size_t vistas;
        int lineas;
    } casos[] = {
        {"6 hours", [](DatosFalsos &) {}, 1, 8},
        {"the last two hours without their number",
         [](DatosFalsos &v) { v.rejilla[7][0].clear(), v.rejilla[8][0].clear(); }, 1, 6},
        {"a grid not filled yet", [](DatosFalsos &v) { v.rejilla.assign(9, QStringList(11, QString())); }, 0, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Rebuilds the full week, as the change of the case before is still in the grid.
        ResumenDeSemana(ventana);
        c.cambio(ventana);
        const std::size_t antes = previews.previews().size();
        ImprimirListado(InformeImpresion::ResumenPref);
        ASSERT_EQ(previews.previews().size() - antes, c.vistas);
        if (c.vistas) {
            EXPECT_EQ(Lineas(previews.previews().back()), c.lineas);
        }
    }
}

class CuadrosTest : public ListasTest
{
protected:
    // Teachers P1, P2, groups G1, G2, G3, subjects MAT, LEN; class lines
    // MAT G1 P1, LEN G3 "*" (teacher to be chosen).
    void SetUp() override
    {
        ListasTest::SetUp();
        for (const char *p : {"P1", "P2"})
            escuela.profesor(p, p);
        for (const char *g : {"G1", "G2", "G3"})
            escuela.grupo(g, g);
        mat = EscuelaImpresion::materia("MAT", "Matematicas");
        len = EscuelaImpresion::materia("LEN", "Lengua");
        lineaMat = EscuelaImpresion::clase(mat, 0, 0, -1, {});
        // The cells of a grid print these stored texts, so they are set apart from the indices
        // passed to clase.
        setField(Asigs[std::size_t(lineaMat)].ASIG, "MAT");
        setField(Asigs[std::size_t(lineaMat)].GRUP, "G1");
        setField(Asigs[std::size_t(lineaMat)].PROF, "P1");
        lineaLen = EscuelaImpresion::clase(len, 2, Indeterminado, -1, {});
        setField(Asigs[std::size_t(lineaLen)].ASIG, "LEN");
        setField(Asigs[std::size_t(lineaLen)].GRUP, "G3");
        setField(Asigs[std::size_t(lineaLen)].PROF, "*");
        ventana.pagina = QStringLiteral("TabPGA");
        // The lists hold indices in the order of creation and end with Ninguno, which must not
        // become a row or a column.
        ventana.cuadro.ProfesPGA = {0, 1, Ninguno};
        ventana.cuadro.GruposPGA = {0, 1, 2, Ninguno};
        ventana.cuadro.NomAsgsPGA = {mat, len, Ninguno};
    }

    // Each row's abbreviation and cells, as printed.
    std::vector<QStringList> imprimir(TFormListasc &cuadro)
    {
        std::vector<QStringList> filas;
        const auto antes = cuadro.BandaDetalle.beforePrint;
        cuadro.BandaDetalle.beforePrint = [&](Band &banda, bool &print) {
            antes(banda, print);
            // The row's abbreviation comes first, so column n of the grid is at index n of the
            // result.
            QStringList fila{cuadro.EtiquetaFila->caption()};
            for (const Label *celda : cuadro.EtiquetasCelda)
                fila << celda->caption();
            filas.push_back(fila);
        };
        cuadro.QR.prepare();
        return filas;
    }

    int mat = 0, len = 0, lineaMat = 0, lineaLen = 0;
};

TEST_F(CuadrosTest, EachCellShowsTheThirdKindOfItsClassLine)
{
    // Rows and columns are P for teachers, G for groups and A for subjects; the cell prints
    // whichever is left over. A cell value of 0 picks the MAT line and 1 the LEN line.
    const struct
    {
        char filas, columnas;
        std::map<std::pair<int, int>, int> celdas;
        const char *titulo;
        QStringList cabecera;
        std::vector<QStringList> impresas;
    } casos[] = {
        {'P', 'G', {{{1, 1}, 0}}, "Cuadro de asignaturas por profesor y grupo", {"G1", "G2", "G3"},
         {{"P1", "MAT", "", ""}, {"P2", "", "", ""}}},
        // More groups than teachers: every group gets its row; "*" as stored.
        {'G', 'A', {{{1, 1}, 0}, {{3, 2}, 1}}, "Cuadro de profesores por grupo y asignatura", {"MAT", "LEN"},
         {{"G1", "P1", ""}, {"G2", "", ""}, {"G3", "", "*"}}},
        {'A', 'P', {{{1, 1}, 0}}, "Cuadro de grupos por asignatura y profesor", {"P1", "P2"},
         {{"MAT", "G1", ""}, {"LEN", "", ""}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.titulo);
        ventana.cuadro.FilasPGA = c.filas;
        ventana.cuadro.ColumnasPGA = c.columnas;
        // Cells of the case before would otherwise print in this one.
        ventana.celdas.clear();
        for (const auto &[celda, linea] : c.celdas)
            ventana.celdas[celda] = linea == 0 ? lineaMat : lineaLen;
        TFormListasc cuadro;
        EXPECT_EQ(cuadro.LabelTitulo.caption(), QLatin1String(c.titulo));
        QStringList cabecera;
        std::vector<double> xs;
        for (const auto &[x, titulo] : Titulos(cuadro)) {
            cabecera << titulo;
            xs.push_back(x);
        }
        EXPECT_EQ(cabecera, c.cabecera);
        // Columns 4 "O" wide from 5 "O" on.
        EXPECT_EQ(xs.front(), 40);
        // For three columns the last one starts at 40 + 32 * 2 = 104.
        EXPECT_EQ(xs.back(), 40 + 32 * (double(xs.size()) - 1));
        EXPECT_EQ(imprimir(cuadro), c.impresas);
    }
    // The other three pairings are checked by their titles alone.
    EXPECT_EQ(TituloCuadro('P', 'A'), QStringLiteral("Cuadro de grupos por profesor y asignatura"));
    EXPECT_EQ(TituloCuadro('G', 'P'), QStringLiteral("Cuadro de asignaturas por grupo y profesor"));
    EXPECT_EQ(TituloCuadro('A', 'G'), QStringLiteral("Cuadro de profesores por asignatura y grupo"));
}

TEST_F(CuadrosTest, FullListsPrintEveryColumnAndStopAtTheirCapacity)
{
    // These lists have no closing Ninguno, so reading has to end at their size. The last case
    // holds five entries more than the capacity, and those must be dropped.
    const struct
    {
        char filas, columnas;
        int entradas; // in the column kind's list, none of them Ninguno
        std::size_t columnasImpresas;
    } casos[] = {
        {'G', 'P', MaxProfes, MaxProfes},
        {'G', 'A', MaxNomAsgs, MaxNomAsgs},
        {'G', 'P', MaxProfes + 5, MaxProfes},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.entradas);
        std::vector<std::int32_t> lista(std::size_t(c.entradas));
        std::iota(lista.begin(), lista.end(), 0);
        ventana.cuadro.FilasPGA = c.filas;
        ventana.cuadro.ColumnasPGA = c.columnas;
        (c.columnas == 'P' ? ventana.cuadro.ProfesPGA : ventana.cuadro.NomAsgsPGA) = lista;
        // Fills just the last printed column of the third row, so a lost or shifted final column
        // shows up.
        ventana.celdas = {{{3, int(c.columnasImpresas)}, lineaLen}};
        TFormListasc cuadro;
        EXPECT_EQ(cuadro.EtiquetasCelda.size(), c.columnasImpresas);
        const std::vector<QStringList> filas = imprimir(cuadro);
        ASSERT_EQ(filas.size(), 3u);
        // One more than the columns, for the abbreviation of the row.
        EXPECT_EQ(filas[2].size(), qsizetype(c.columnasImpresas) + 1);
        // The rows are groups, so teacher columns leave the subject, LEN, and subject columns
        // leave the teacher, stored as "*".
        EXPECT_EQ(filas[2].back(), c.columnas == 'P' ? QStringLiteral("LEN") : QStringLiteral("*"));
    }
}

} // namespace
