/*
 * Drives the timetables printed one to a page, with kind 1 for teachers and kind 2 for groups, and
 * reads the result as text with pdftotext. One path calls ExportarHorarioPDF with a comma-framed
 * list of abbreviations and writes through a shared PDF engine; the other calls ImprimirHorario,
 * which opens the settings dialog and ends in the scripted previews. Cell models, sessions and the
 * solution window are globals, set before the run. The handler for the dialog must be armed before
 * ImprimirHorario, which does not return until the dialog has closed.
 */
#include "printing/FormSelecImprimir.h"
#include "printing/HorarioPorPagina.h"
#include "printing/ImprimirHorario.h"
#include "printing/SeleccionImpresion.h"

#include "core/Estructura.h"
#include "core/Tablas.h"
#include "platform/Mensaje.h"
#include "platform/report/PdfEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TextMeasure.h"
#include "shell/MarcosTrabajo.h"

#include "support/EscuelaImpresion.h"
#include "support/QtPrinting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The solution window as the print run reads it.
class SolucionFalsa : public QWidget, public VentanaSoluc
{
public:
    QString pagina = QStringLiteral("TabProfe");
    int vista = 1;
    QByteArray actual;

    void Refrescar() override {}
    int Vista() const override { return vista; }
    QString Pagina() const override { return pagina; }
    QByteArray AbrevActual(int) override { return actual; }
};

// Once the print settings are up, works them with en; a dialog en leaves
// open is cancelled.
void AlAbrirseSeleccion(const std::function<void(TFormSelecImprimir &)> &en, bool &visto)
{
    visto = false;
    // The zero timer fires once an event loop runs, which here is the one of the modal dialog. The
    // handler is copied into the timer, but visto is held by reference and must outlive the run.
    // If the active modal widget is something else, visto stays false, which is why callers check
    // it.
    QTimer::singleShot(0, [en, &visto] {
        auto *dialogo = dynamic_cast<TFormSelecImprimir *>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        visto = true;
        en(*dialogo);
        // An OK that the dialog does not accept leaves it open; rejecting it lets the print run
        // return instead of blocking the test.
        if (dialogo->isVisible())
            dialogo->reject();
    });
}

// Pages arrive separated by form feeds, which lets a test split them. A missing PDF gives an empty
// text, so a check that a name is absent means something only beside one that finds a name.
QString textoPdf(const QString &pdf)
{
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    proceso.waitForFinished();
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

class HorarioPorPaginaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        escuela.profesor("P1", "Zapata", "MATES");
        escuela.profesor("P2", "Alonso", "LENGUA");
        escuela.profesor("P3", "Moreno", "MATES");
        escuela.profesor("P4", "Benitez", "LENGUA");
        escuela.profesor("P5", "Ortega", "MATES");
        // Tutor P2 can be resolved to the name Alonso, while no teacher has the abbreviation XX;
        // the two groups cover both outcomes.
        escuela.grupo("G1", "Primero A", "P2");
        escuela.grupo("G2", "Segundo B", "XX");
        for (int vista = 1; vista <= 2; ++vista) {
            // Views count from 1 and the array from 0. The first model of each view gets the name
            // and a second line, the department for teachers or the tutor for groups, so that the
            // PDF text tells the pages apart.
            ModeloCelda &modelo = ModelosCelda[vista - 1][0];
            std::strcpy(modelo.ElementoPagina[0], "Nom");
            modelo.RectPagina[0] = {0, 20, 300, 40};
            std::strcpy(modelo.ElementoPagina[1], vista == 1 ? "Dep" : "Tut");
            modelo.RectPagina[1] = {0, 45, 400, 65};
            modelo.UnoPorHoja = 1;
        }
        // The global keeps a bare pointer to a member of the fixture, so TearDown has to clear it
        // before ventana is destroyed.
        MarcoSoluc = &ventana;
        engine.setFileName(escuela.dir.filePath(QStringLiteral("salida")));
        // Switched on so that the export test can show that nothing is opened and that the setting
        // survives. The engine is shared between tests, hence the reset in TearDown.
        engine.setOpenAfterCreate(true);
    }
    void TearDown() override
    {
        MarcoSoluc = nullptr;
        engine.setOpenAfterCreate(false);
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join(u'\n').toStdString();
    }

    QString pdf() const { return engine.outputPath(); }

    EscuelaImpresion escuela;
    SolucionFalsa ventana;
    ScriptedMessages mensajes;
    report::ScriptedPreviews previews;
    report::PdfEngine &engine = gtPDFEngine1();
};

TEST_F(HorarioPorPaginaTest, PdfExportOfAGroupListPrintsOnlyThoseGroupsAndOpensNothing)
{
    ExportarHorarioPDF(2, ",G1,");

    const QString texto = textoPdf(pdf());
    EXPECT_TRUE(texto.contains(QStringLiteral("Primero A"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Tutor: Alonso"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Segundo B")));
    EXPECT_TRUE(engine.openAfterCreate());
    EXPECT_TRUE(previews.previews().empty());
    EXPECT_TRUE(previews.openedDocuments().isEmpty());
}

TEST_F(HorarioPorPaginaTest, EachTimetableOfAnExportShowsItsOwnSessions)
{
    const int mat = escuela.materia("MAT", "Matematicas");
    const int len = escuela.materia("LEN", "Lengua");
    escuela.aula("A1", "Aula uno");
    // One class with two pieces must appear twice on the page of P1. P2 has a single session of
    // the other subject, so anything carried over from the first page would show up in the counts
    // of the second.
    escuela.clase(mat, 0, 0, 0, {IndiceSlot(0, 0), IndiceSlot(2, 4)});
    escuela.clase(len, 1, 1, 0, {IndiceSlot(1, 2)});

    ExportarHorarioPDF(1, ",P1,P2,");

    const QStringList paginas = textoPdf(pdf()).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 2);
    // Whole words: the departments are MATES and LENGUA.
    const auto veces = [](const QString &pagina, const char *palabra) {
        return pagina.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(palabra))));
    };
    EXPECT_EQ(veces(paginas[0], "MAT"), 2) << paginas[0].toStdString();
    EXPECT_EQ(veces(paginas[0], "G1"), 2);
    EXPECT_EQ(veces(paginas[0], "LEN"), 0);
    EXPECT_EQ(veces(paginas[1], "LEN"), 1) << paginas[1].toStdString();
    EXPECT_EQ(veces(paginas[1], "MAT"), 0);
}

TEST_F(HorarioPorPaginaTest, TheSubjectListHasALinePerSubjectGroupAndTeacher)
{
    const int mat = escuela.materia("MAT", "Matematicas");
    escuela.clase(mat, 0, 0, 0, {IndiceSlot(0, 0), IndiceSlot(2, 4)});
    // A filler of a connection block on the same timetable.
    Sesion &relleno = Sesiones[std::size_t(++UltimaSesion)];
    relleno = SesionVacia();
    // The filler shares subject, group and teacher with the two real sessions but is reached
    // through NomAsg, as its Asig is not the index of the subject. Three sessions must still give
    // one line in the list.
    relleno.Asig = 10003;
    relleno.NomAsg = mat;
    relleno.Prof = 0;
    relleno.Grupo = 0;
    ModelosCelda[1][0].AnadirLista = 1;

    ExportarHorarioPDF(2, ",G1,");

    const QString texto = textoPdf(pdf());
    EXPECT_EQ(texto.count(QStringLiteral("Matematicas")), 1) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Zapata")));
}

TEST_F(HorarioPorPaginaTest, ATutorNoTeacherHasPrintsAsTheAbbreviation)
{
    ExportarHorarioPDF(2, ",G2,");

    EXPECT_TRUE(textoPdf(pdf()).contains(QStringLiteral("Tutor: XX")));
}

TEST_F(HorarioPorPaginaTest, ASelectionThatMatchesNothingLeavesAnOlderFileAsItWas)
{
    // The file is created at the very path the export would write to, so its old content shows
    // that the output was not even opened for writing.
    QFile anterior(pdf());
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("anterior");
    anterior.close();

    ExportarHorarioPDF(2, ",G9,");

    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    EXPECT_EQ(anterior.readAll(), QByteArray("anterior"));
}

TEST_F(HorarioPorPaginaTest, DamagedModelsFromTheSettingsFile)
{
    struct Caso
    {
        const char *nombre;
        void (*danar)(ModeloCelda &);
        // Tells whether a PDF still comes out: bad column counts are tolerated, while a page
        // without usable width is refused with one message.
        bool escrito;
    };
    const Caso casos[] = {
        {"no columns", [](ModeloCelda &m) { m.Columnas = 0; }, true},
        {"negative columns", [](ModeloCelda &m) { m.Columnas = -3; }, true},
        {"no width", [](ModeloCelda &m) { m.AnchoPapel = 0; }, false},
        {"margins wider than the page", [](ModeloCelda &m) { m.MargenIzquierdo = m.MargenDerecho = 150; }, false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QFile::remove(pdf());
        ModeloCelda &modelo = ModelosCelda[0][0];
        caso.danar(modelo);
        // The copy is taken after the damage, so the comparison below shows that the export works
        // around bad values without correcting them in the model.
        const ModeloCelda antes = modelo;
        // Messages add up over the cases, so each case is measured against the count at its start.
        const std::size_t mostrados = mensajes.shown().size();
        if (!caso.escrito)
            mensajes.answer(IDOK);

        ExportarHorarioPDF(1, ",P1,");

        EXPECT_EQ(QFile::exists(pdf()), caso.escrito);
        EXPECT_EQ(mensajes.shown().size(), mostrados + (caso.escrito ? 0 : 1));
        EXPECT_EQ(std::memcmp(&antes, &modelo, sizeof modelo), 0);
        // Undoes the damage for the next case; the defaults also replace the page elements, so the
        // name is put back.
        ModeloCeldaDefecto(1, 0, ParteTodo);
        std::strcpy(modelo.ElementoPagina[0], "Nom");
    }
}

TEST_F(HorarioPorPaginaTest, AnEmptyLogoFilePrintsThePageWithoutIt)
{
    QFile logo(CarpetaPrograma + QStringLiteral("/logo1.jpg"));
    // Opening for writing and closing at once leaves a file of zero bytes, which exists but holds
    // no image.
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.close();
    ModeloCelda &modelo = ModelosCelda[0][0];
    std::strcpy(modelo.ElementoPagina[2], "Log1");
    modelo.RectPagina[2] = {500, 0, 560, 40};

    ExportarHorarioPDF(1, ",P1,");

    EXPECT_TRUE(textoPdf(pdf()).contains(QStringLiteral("Zapata")));
}

TEST_F(HorarioPorPaginaTest, ARangeHidesTheListAndFollowsTheGridsOrderInPreviewAndPrint)
{
    // Positions in the range follow this index, not the order in which teachers were added; by
    // that order, 3 to 5 would be Moreno, Benitez and Ortega.
    escuela.datos.TablaProf.setIndexName(QStringLiteral("NOMBRE"));
    const QString impreso = escuela.dir.filePath(QStringLiteral("impreso.pdf"));
    previews.printTo(impreso);
    bool visto = false;
    AlAbrirseSeleccion(
        [](TFormSelecImprimir &d) {
            d.EdDesde->setText(QStringLiteral("3"));
            d.EdHasta->setText(QStringLiteral("5"));
            // Taken alone, this list would print just Zapata; three pages prove that the range
            // wins over it.
            d.EdAbrevHorarios->setText(QStringLiteral("P1"));
            d.BOKClick();
        },
        visto);

    ImprimirHorario();

    ASSERT_TRUE(visto);
    ASSERT_EQ(previews.previews().size(), 1u);
    EXPECT_EQ(previews.previews()[0].pages.size(), 3u);
    // By name: Alonso, Benitez, Moreno, Ortega, Zapata.
    const QString texto = textoPdf(impreso);
    for (const char *nombre : {"Moreno", "Ortega", "Zapata"})
        EXPECT_TRUE(texto.contains(QLatin1String(nombre))) << nombre;
    for (const char *nombre : {"Alonso", "Benitez"})
        EXPECT_FALSE(texto.contains(QLatin1String(nombre))) << nombre;
    EXPECT_TRUE(texto.contains(QStringLiteral("Departamento: MATES")));
}

TEST_F(HorarioPorPaginaTest, CancelPrintsNothingAndLeavesTheSelectionReset)
{
    // A leftover value from an earlier run: the check for 0 shows that the reset happens even when
    // the dialog is cancelled.
    SeleccionDe(TipoImpresion::UnoPorPagina).Desde = 7;
    bool visto = false;
    AlAbrirseSeleccion([](TFormSelecImprimir &d) { d.reject(); }, visto);

    ImprimirHorario();

    EXPECT_TRUE(visto);
    EXPECT_TRUE(previews.previews().empty());
    EXPECT_EQ(SeleccionDe(TipoImpresion::UnoPorPagina).Desde, 0);
}

TEST_F(HorarioPorPaginaTest, OkWritesThePageIntoTheModelAndTheDialogNamesKindAndModel)
{
    // The model index counts from 0, so 2 is shown to the user as model 3 and is stored in
    // ModelosCelda[0][2].
    ModeloActual[0] = 2;
    ModeloCeldaDefecto(1, 2, ParteTodo);
    bool visto = false;
    QString titulo, modeloCelda;
    AlAbrirseSeleccion(
        [&](TFormSelecImprimir &d) {
            titulo = d.windowTitle();
            modeloCelda = d.LModeloCelda->text();
            d.setOrientacion(1);
            d.EditAncho->setText(QStringLiteral("297"));
            d.EditAlto->setText(QStringLiteral("210"));
            d.EditColumnas->setText(QStringLiteral("2"));
            d.EditMargenIzq->setText(QStringLiteral("12.5"));
            d.EditMargenSup->setText(QStringLiteral("11"));
            d.EditMargenDer->setText(QStringLiteral("13"));
            d.EditMargenInf->setText(QStringLiteral("14"));
            d.BOKClick();
        },
        visto);

    ImprimirHorario();

    ASSERT_TRUE(visto);
    EXPECT_TRUE(titulo.endsWith(QStringLiteral(" Profesores"))) << titulo.toStdString();
    EXPECT_EQ(modeloCelda, QStringLiteral("Modelo de celda: 3"));
    const ModeloCelda &m = ModelosCelda[0][2];
    EXPECT_EQ(m.Orientacion, 1);
    EXPECT_EQ(m.AnchoPapel, 297.0f);
    EXPECT_EQ(m.AltoPapel, 210.0f);
    EXPECT_EQ(m.Columnas, 2);
    // Comparing floats for equality works here because 12.5 and the whole numbers have exact float
    // values.
    EXPECT_EQ(m.MargenIzquierdo, 12.5f);
    EXPECT_EQ(m.MargenSuperior, 11.0f);
    EXPECT_EQ(m.MargenDerecho, 13.0f);
    EXPECT_EQ(m.MargenInferior, 14.0f);
    EXPECT_EQ(previews.previews().size(), 1u);
}

} // namespace
