/*
 * Exercises the template window and its colour dialog against table files in a temporary folder.
 * The fixture points the global DataMod at its own data module and resets the tables. A test then
 * writes its templates, puts the saved name in the global NombrePlantilla and only then builds
 * TMarcoPlanti, which chooses the template to open from that name. Checks read the window's public
 * widgets, the tables of the same data module and the global name, so what is shown is compared
 * with what is stored. The dialog blocks its caller, so its answers are queued before the call
 * that opens it.
 */
#include "shell/FormColor.h"
#include "shell/MarcoPlanti.h"
#include "shell/MuestraColor.h"

#include "database/DataMod.h"
#include "database/Plantillas.h"
#include "database/Reinicio.h"

#include "core/Ajustes.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/dbase/TableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// One line for the course subjects table. nivcur is level and course run together: "ESO1" belongs
// to the course {"ESO", "1"}.
struct AsignaturaCurso
{
    const char *nivcur;
    const char *abrev;
};

// gtest builds a new fixture object per test, so folder and data module start fresh. The globals
// DataMod and NombrePlantilla outlive that object, which is why TearDown resets them.
class PlantillasVentanaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QTemporaryDir creates only its own directory and filePath() merely composes a path, so
        // the subfolder has to be made before the tables are reset in it.
        ASSERT_TRUE(QDir().mkpath(carpeta));
        DataMod = &datos;
        ReiniciarTablas(datos);
    }
    void TearDown() override
    {
        // The folder still exists here; it goes only when the members are destroyed, after
        // TearDown.
        datos.DatabasePlanti.closeTables();
        DataMod = nullptr;
        setField(NombrePlantilla, "");
        // A problem recorded by the scripted messages fails the test even if its own checks
        // passed.
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    // A template with these subject names, courses and course subjects.
    void plantilla(const QString &nombre, const std::vector<std::pair<const char *, const char *>> &asignaturas,
                   const std::vector<std::pair<const char *, const char *>> &cursos = {},
                   const std::vector<AsignaturaCurso> &asignaturasCurso = {})
    {
        ASSERT_TRUE(CrearPlantilla(carpeta, nombre));
        AbrirPlantilla(datos, nombre);
        // The count runs on through both loops: after two subjects numbered 1 and 2, the course
        // subjects get 3, 4 and so on.
        int n = 0;
        for (const auto &[abrev, nombreAsig] : asignaturas) {
            datos.NumeroNuevo = ++n;
            datos.TablaNomAsgPl.append();
            datos.TablaNomAsgPl.fieldByName("ABREV").setBytes(abrev);
            datos.TablaNomAsgPl.fieldByName("NOMBRE").setBytes(nombreAsig);
            datos.TablaNomAsgPl.post();
        }
        for (const auto &[nivel, curso] : cursos) {
            datos.TablaNivCurPl.append();
            datos.TablaNivCurPl.fieldByName("NIVEL").setBytes(nivel);
            datos.TablaNivCurPl.fieldByName("CURSO").setBytes(curso);
            datos.TablaNivCurPl.post();
        }
        for (const AsignaturaCurso &a : asignaturasCurso) {
            datos.NumeroNuevo = ++n;
            datos.TablaAsigCurPl.append();
            datos.TablaAsigCurPl.fieldByName("NIVCUR").setBytes(a.nivcur);
            datos.TablaAsigCurPl.fieldByName("ABREV").setBytes(a.abrev);
            datos.TablaAsigCurPl.post();
        }
        // Closed again so that the window under test, not this helper, decides which template is
        // open, and so that a second call can open another one.
        datos.DatabasePlanti.closeTables();
    }

    // The values of one column of a grid, top to bottom.
    static std::vector<QString> columna(QTableView *grid, QByteArrayView campo)
    {
        // Holds only while the grid's model is a dbase::TableModel itself; with a proxy model in
        // between this cast would be invalid.
        auto *modelo = static_cast<dbase::TableModel *>(grid->model());
        std::vector<QString> valores;
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (modelo->fieldAt(c).name() == campo)
                for (int f = 0; f < modelo->rowCount(); ++f)
                    valores.push_back(modelo->data(modelo->index(f, c)).toString());
        // Empty when the grid has no such column, so a comparison with expected values fails
        // cleanly.
        return valores;
    }

    // Gives the model's column number, or -1 if the field is not in the grid. The position on
    // screen can differ and has to be asked of the header.
    static int columnaDe(QTableView *grid, QByteArrayView campo)
    {
        auto *modelo = static_cast<dbase::TableModel *>(grid->model());
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (modelo->fieldAt(c).name() == campo)
                return c;
        return -1;
    }

    // The order of these members matters: carpeta is built from tmp and datos from carpeta, and
    // destruction in reverse lets go of datos before the folder is deleted.
    QTemporaryDir tmp;
    QString carpeta = tmp.filePath(QStringLiteral("Zentos"));
    TDataMod datos{carpeta};
    ScriptedMessages mensajes;
};

// The reset tables already bring a template "general", hence three entries. "bach" comes first
// because the list ignores case; by character code "ESO" would precede it.
TEST_F(PlantillasVentanaTest, OpensTheSavedTemplateOrElseTheFirstListedKeepingTheSavedName)
{
    plantilla(QStringLiteral("ESO"), {{"MAT", "Matem\xE1ticas"}});
    plantilla(QStringLiteral("bach"), {{"FIS", "F\xEDsica"}});
    // "borrada" names no existing template, so that round takes the fallback to the first entry.
    for (const char *guardada : {"ESO", "borrada"}) {
        SCOPED_TRACE(guardada);
        setField(NombrePlantilla, guardada);
        TMarcoPlanti ventana(nullptr);
        ASSERT_EQ(ventana.cbPlantillas->count(), 3);
        EXPECT_EQ(ventana.cbPlantillas->itemText(0), "bach");
        const QString esperada = QByteArrayView(guardada) == "ESO" ? QStringLiteral("ESO") : QStringLiteral("bach");
        EXPECT_EQ(ventana.cbPlantillas->currentText(), esperada);
        EXPECT_TRUE(datos.DatabasePlanti.folder().endsWith(u'/' + esperada));
        EXPECT_EQ(columna(ventana.DBGridNomAsgPl, "ABREV"),
                  std::vector<QString>{esperada == u"ESO" ? QStringLiteral("MAT") : QStringLiteral("FIS")});
        // Falling back to "bach" must not overwrite the saved name: after the second round it is
        // still "borrada".
        EXPECT_STREQ(NombrePlantilla, guardada);
    }
}

TEST_F(PlantillasVentanaTest, WithoutTemplatesOnlyCreatingAndLeavingAct)
{
    // "general" is the only template after SetUp, so removing its folder leaves the list empty.
    ASSERT_TRUE(QDir(CarpetaPlantillas(carpeta) + QStringLiteral("/general")).removeRecursively());
    TMarcoPlanti ventana(nullptr);
    EXPECT_EQ(ventana.cbPlantillas->count(), 0);
    EXPECT_FALSE(ventana.PageControl->isEnabled());
    EXPECT_TRUE(ventana.BCrearPlantilla->isEnabled());
    // These two calls have no check of their own: with no template open they have to return
    // without acting, and getting past them is the test.
    ventana.BColorAsigClick();
    ventana.MInsertarClick();

    ventana.CrearPlantillaNombrada(QStringLiteral("Nueva"));

    EXPECT_TRUE(ventana.PageControl->isEnabled());
    EXPECT_EQ(ventana.cbPlantillas->currentText(), "Nueva");
    EXPECT_STREQ(NombrePlantilla, "Nueva");
    EXPECT_TRUE(datos.TablaNomAsgPl.isActive());
}

TEST_F(PlantillasVentanaTest, ARefusedNameChangesNothing)
{
    setField(NombrePlantilla, "general");
    TMarcoPlanti ventana(nullptr);
    // A path separator, the parent folder and a name of 41 characters. The first two would alter
    // the path instead of naming one folder in it.
    for (const QString &nombre : {QStringLiteral("a/b"), QStringLiteral(".."), QString(41, u'x')})
        ventana.CrearPlantillaNombrada(nombre);
    EXPECT_EQ(ventana.cbPlantillas->count(), 1);
    EXPECT_EQ(ventana.cbPlantillas->currentText(), "general");
    EXPECT_STREQ(NombrePlantilla, "general");
    // Looks at the folder as well, since a refused name could leave a template behind without it
    // appearing in the window.
    EXPECT_EQ(ListaPlantillas(carpeta), QStringList{QStringLiteral("general")});
}

TEST_F(PlantillasVentanaTest, TheCoursePageShowsTheSubjectsOfItsCourseWithTheirNames)
{
    plantilla(QStringLiteral("ESO"), {{"MAT", "Matem\xE1ticas"}, {"LEN", "Lengua"}}, {{"ESO", "1"}, {"ESO", "2"}},
              {{"ESO1", "MAT"}, {"ESO1", "LEN"}, {"ESO2", "MAT"}});
    setField(NombrePlantilla, "ESO");
    TMarcoPlanti ventana(nullptr);
    ventana.PageControl->setCurrentWidget(ventana.TabCursos);
    // The table in hand follows the page: changing the tab alone has to switch it.
    ASSERT_EQ(ventana.TablaPlantiActual, &datos.TablaAsigCurPl);

    // Moves the course table directly, without touching the window; the edits and the subject grid
    // have to follow its current row.
    datos.TablaNivCurPl.first();
    EXPECT_EQ(ventana.EditNivel->text(), "ESO");
    EXPECT_EQ(ventana.EditCurso->text(), "1");
    EXPECT_EQ(columna(ventana.DBGridAsigCurPl, "ABREV"), (std::vector<QString>{"MAT", "LEN"}));
    EXPECT_EQ(columna(ventana.DBGridAsigCurPl, "NOMBRE"),
              (std::vector<QString>{fromCp1252("Matem\xE1ticas"), QStringLiteral("Lengua")}));
    // The lines were written with the numbers 3, 4 and 5, yet each course has to count its own
    // from 1: two lines for ESO1, and one for ESO2 below.
    EXPECT_EQ(columna(ventana.DBGridAsigCurPl, "N"), (std::vector<QString>{"1", "2"}));

    datos.TablaNivCurPl.next();
    EXPECT_EQ(ventana.EditCurso->text(), "2");
    EXPECT_EQ(columna(ventana.DBGridAsigCurPl, "ABREV"), std::vector<QString>{"MAT"});
    EXPECT_EQ(columna(ventana.DBGridAsigCurPl, "N"), std::vector<QString>{"1"});
    // The grid shows the name beside the subject.
    EXPECT_EQ(columnaDe(ventana.DBGridAsigCurPl, "NIVCUR"), -1);
    // Compares places on screen, because the header may show the columns in another order than the
    // model's.
    const QHeaderView *cabecera = ventana.DBGridAsigCurPl->horizontalHeader();
    EXPECT_EQ(cabecera->visualIndex(columnaDe(ventana.DBGridAsigCurPl, "NOMBRE")),
              cabecera->visualIndex(columnaDe(ventana.DBGridAsigCurPl, "ABREV")) + 1);
}

// Both templates have the same course ESO1 and differ only in the subject, so a lookup still
// holding A's subjects could not give the name for FIS.
TEST_F(PlantillasVentanaTest, AfterASwitchTheLookupListsTheNewSubjects)
{
    plantilla(QStringLiteral("A"), {{"MAT", "Matem\xE1ticas"}}, {{"ESO", "1"}}, {{"ESO1", "MAT"}});
    plantilla(QStringLiteral("B"), {{"FIS", "F\xEDsica"}}, {{"ESO", "1"}}, {{"ESO1", "FIS"}});
    setField(NombrePlantilla, "A");
    TMarcoPlanti ventana(nullptr);

    ventana.cbPlantillas->setCurrentText(QStringLiteral("B"));
    // Setting the text from code does not emit activated(), so the handler is called here.
    ventana.cbPlantillasChange();
    ventana.PageControl->setCurrentWidget(ventana.TabCursos);

    EXPECT_STREQ(NombrePlantilla, "B");
    EXPECT_EQ(columna(ventana.DBGridAsigCurPl, "NOMBRE"), std::vector<QString>{fromCp1252("F\xEDsica")});
    QTableView *grid = ventana.DBGridAsigCurPl;
    grid->edit(grid->model()->index(0, columnaDe(grid, "ABREV")));
    // While a cell is being edited indexWidget() returns its editor; the cast gives null if that
    // is not a combo box.
    auto *lista = qobject_cast<QComboBox *>(grid->indexWidget(grid->model()->index(0, columnaDe(grid, "ABREV"))));
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(lista->currentData().toString(), "FIS");
}

// The cursor is on FIS, number 3, when the line is inserted. The new line also gets 3 and lands
// after FIS, while QUI keeps 4, until Renumerar makes the numbers 1 to 5.
TEST_F(PlantillasVentanaTest, AnInsertedLineTakesTheNumberOfTheRowInHandUntilRenumbered)
{
    plantilla(QStringLiteral("ESO"), {{"MAT", "M"}, {"LEN", "L"}, {"FIS", "F"}, {"QUI", "Q"}});
    setField(NombrePlantilla, "ESO");
    TMarcoPlanti ventana(nullptr);
    QTableView *grid = ventana.DBGridNomAsgPl;
    grid->setCurrentIndex(grid->model()->index(2, 0));

    ventana.MInsertar->trigger();

    EXPECT_EQ(columna(grid, "N"), (std::vector<QString>{"1", "2", "3", "3", "4"}));
    EXPECT_EQ(columna(grid, "ABREV")[2], "FIS");
    ventana.Renumerar();
    EXPECT_EQ(columna(grid, "N"), (std::vector<QString>{"1", "2", "3", "4", "5"}));

    grid->setCurrentIndex(grid->model()->index(0, 0));
    ventana.MSuprimirLinea->trigger();
    EXPECT_EQ(columna(grid, "ABREV").front(), "LEN");
    // Deleting the line must not have asked for confirmation or shown any other message.
    EXPECT_TRUE(mensajes.shown().empty());
}

TEST_F(PlantillasVentanaTest, AQuoteTypedInTheCourseSubjectsIsAHalf)
{
    EXPECT_EQ(ConMedias(QStringLiteral("1\" y 2\"")), QStringLiteral("1\u00BD y 2\u00BD"));
    plantilla(QStringLiteral("ESO"), {{"MAT", "M"}}, {{"ESO", "1"}}, {{"ESO1", "MAT"}});
    setField(NombrePlantilla, "ESO");
    TMarcoPlanti ventana(nullptr);
    ventana.PageControl->setCurrentWidget(ventana.TabCursos);
    QTableView *grid = ventana.DBGridAsigCurPl;
    const QModelIndex horas = grid->model()->index(0, columnaDe(grid, "NHORAS"));
    grid->edit(horas);
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(horas));
    ASSERT_NE(editor, nullptr);

    // The quote has to turn into the half sign while it is being typed, so the check reads the
    // open editor and not the table.
    QTest::keyClicks(editor, QStringLiteral("2\""));

    EXPECT_EQ(editor->text(), QStringLiteral("2\u00BD"));
}

// Answers the colour dialog once it is shown.
void enDialogoColor(std::function<void(TFormColor &)> accion)
{
    // A zero timer fires at the next turn of an event loop, here the dialog's own, so this must be
    // called before the click that opens the dialog. accion is captured by value because the
    // parameter is gone by then.
    QTimer::singleShot(0, [accion] {
        ASSERT_NE(FormColor, nullptr);
        accion(*FormColor);
    });
}

TEST_F(PlantillasVentanaTest, TheChosenColoursGoIntoTheSubjectRowOnOkOnly)
{
    plantilla(QStringLiteral("ESO"), {{"MAT", "M"}});
    setField(NombrePlantilla, "ESO");
    TMarcoPlanti ventana(nullptr);
    dbase::Table &nombres = datos.TablaNomAsgPl;
    // Empties both colours so that the first dialog starts without stored values.
    nombres.edit();
    nombres.fieldByName("COLORFONDO").clear();
    nombres.fieldByName("COLORFUENT").clear();
    nombres.post();

    int fondoInicial = -1;
    enDialogoColor([&](TFormColor &color) {
        fondoInicial = color.ColorFondo;
        // The signal is emitted by hand because Qt sends activated() only for a choice by the
        // user. The style 5 chosen here is then dropped by Cancel, so the row keeps its 4.
        emit color.ComboBoxEstilo->activated(5);
        color.BCancelar->click();
    });
    ventana.BColorAsigClick();
    EXPECT_EQ(fondoInicial, 0); // no stored colour: black
    EXPECT_EQ(nombres.fieldByName("ESTILOFOND").asInt(), 4);
    EXPECT_EQ(nombres.fieldByName("COLORFONDO").asBytes(), "");

    enDialogoColor([](TFormColor &color) {
        EXPECT_EQ(color.windowTitle(), "Color de la asignatura en el horario");
        EXPECT_EQ(color.ComboBoxEstilo->itemText(5), "Diagonal inversa");
        // Sets the shown entry only; the signal on the next line is what reports the choice to the
        // dialog.
        color.ComboBoxEstilo->setCurrentIndex(5);
        emit color.ComboBoxEstilo->activated(5);
        color.fcColorListLetra->setCurrentRow(0); // white
        emit color.fcColorListLetra->itemDoubleClicked(color.fcColorListLetra->currentItem());
        color.PonerColorFondo(0x123456); // from "Otros Colores", outside the palette
        color.BOK->click();
    });
    ventana.BColorAsigClick();

    EXPECT_EQ(nombres.fieldByName("ESTILOFOND").asInt(), 5);
    // Colours are stored as decimal text: 0x123456 becomes "1193046".
    EXPECT_EQ(nombres.fieldByName("COLORFONDO").asBytes(), QByteArray::number(0x123456));
    EXPECT_EQ(nombres.fieldByName("COLORFUENT").asBytes(), QByteArray::number(0xFFFFFF));
    EXPECT_EQ(ventana.ShapeMuestra->estilo(), Qt::BDiagPattern);
    EXPECT_EQ(ventana.ShapeMuestraSolido->estilo(), Qt::SolidPattern);
    // The low byte is red: 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    EXPECT_EQ(ventana.ShapeMuestraSolido->fondo(), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(ventana.LabelMuestra->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The global has to be null again once the dialog is closed.
    EXPECT_EQ(FormColor, nullptr);
}

TEST(FormColorTest, ShowsTheValuesItWasGivenAndTakesTheListsOnDoubleClick)
{
    TFormColor color(nullptr);
    // The initial values are plain fields, so they are set before show() and the lists and samples
    // are checked after it.
    color.ColorFondo = 0x00FF00;
    color.ColorFuente = 0x000000;
    color.EstiloFondo = 2;
    color.show();

    EXPECT_EQ(color.fcColorListFondo->count(), 26);
    EXPECT_EQ(color.fcColorListFondo->currentItem()->data(Qt::UserRole).toInt(), 0x00FF00);
    EXPECT_EQ(color.ComboBoxEstilo->currentIndex(), 2);
    EXPECT_EQ(color.ShapeMuestra->estilo(), Qt::HorPattern);
    EXPECT_EQ(color.ShapeMuestra->fondo(), QColor(0, 0xFF, 0));

    color.fcColorListFondo->setCurrentRow(2); // the first default colour
    EXPECT_EQ(color.ColorFondo, 0x00FF00);    // a single click changes nothing
    emit color.fcColorListFondo->itemDoubleClicked(color.fcColorListFondo->currentItem());
    // With red in the low byte 0xFF2020 is a blue, as the sample's colour confirms.
    EXPECT_EQ(color.ColorFondo, 0xFF2020);
    EXPECT_EQ(color.ShapeMuestraSolido->fondo(), QColor(0x20, 0x20, 0xFF));
}

} // namespace
