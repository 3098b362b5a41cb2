/*
 * Exercises the general-parameters dialog, TFormParaGen, and AceptarParametros, the function two
 * of the tests call without a dialog. The program keeps its timetable in global tables, so a
 * typical test fills those globals, builds the form, works its controls, presses OK and then reads
 * back both the result code and the globals. The fixture reserves the tables and lays out time
 * frames without overlaps before a test, and puts the shared options back afterwards. Message
 * boxes are answered in advance through ScriptedMessages, which also records what was shown, so an
 * expected message needs its answer queued before the step that raises it.
 */
#include "shell/ModifEstructHorario.h"
#include "shell/ParaGen.h"
#include "shell/ParametrosGenerales.h"

#include "support/TablasTrabajo.h"

#include "document/support/EscuelaDocumento.h"

#include "database/Catalogo.h"
#include "database/Error.h"

#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/ModeloCelda.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "platform/Mensaje.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Compared with the output of texto(), which is in code page 1252.
const QByteArray MensajeCortes = "Los cortes deben estar acumulados a la izquierda";

// Turns the message into code page 1252 bytes, so the expectations can spell accented letters as
// escapes such as \xF3 and compare byte by byte.
std::string texto(const ShownMessage &m)
{
    return toCp1252(m.text).toStdString();
}

// Every period of both frames half an hour after the one before and half an
// hour long: no two periods overlap, in either mode.
void marcosSinSolapes()
{
    // Both frames are filled in full, half-hour rows included, because a test may turn half hours
    // on later. An overlap left here would make OK end in ParametrosOtraVez instead of being
    // accepted.
    for (auto &marco : MarcosHorarios)
        for (int r = 0; r < FilasMarco; ++r) {
            FilaMarco &f = marco[r];
            f = {};
            // Even rows are the periods on the hour and odd rows the half hours after them: row 2
            // gives "2" and row 3 gives "2" followed by the one-half sign, which is byte BD in
            // code page 1252.
            std::snprintf(f.N, sizeof f.N, r % 2 ? "%d\xBD" : "%d", r / 2 + 1);
            // Minutes since midnight, counting from 08:00. Row 3 gives 480 + 90 = 570, written
            // below as 09:30.
            const int minutos = 8 * 60 + 30 * r;
            char hora[16];
            std::snprintf(hora, sizeof hora, "%02d:%02d", minutos / 60, minutos % 60);
            // Only the five characters are copied, without the terminator; the length goes
            // separately into LongHora, and the two must agree. DURA and LongDura below follow the
            // same pattern.
            std::memcpy(f.HORA, hora, 5);
            f.LongHora = 5;
            std::memcpy(f.DURA, "30", 2);
            f.LongDura = 2;
        }
}

// The whole week of a grid's layer, and of a Cuad.
std::vector<std::int32_t> capa(const Ocupacion &o, int c)
{
    std::vector<std::int32_t> celdas;
    for (int s = 0; s < MaxSlots; ++s)
        celdas.push_back(o.celda(c, s));
    return celdas;
}

// Takes a picture of the occupation of the first group, the first teacher and the first room, two
// layers each, so six vectors in that order. Comparing two such pictures shows whether anything
// moved in them.
std::vector<std::vector<std::int32_t>> grids()
{
    std::vector<std::vector<std::int32_t>> todas;
    for (const auto *ocupacion : {&OcupacionGrupos, &OcupacionProfes, &OcupacionAulas})
        for (int c = 0; c < 2; ++c)
            todas.push_back(capa((*ocupacion)[0], c));
    return todas;
}

// Reads the cell through the model, so it gives the text the grid displays and not what the global
// tables hold; the two can differ until the dialog saves.
QString celda(QTableView *grid, int fila, int columna)
{
    return grid->model()->data(grid->model()->index(fila, columna)).toString();
}

// Writes straight into the model without opening an editor, so what the editor does while a user
// types takes no part. Returns whether the model took the value.
bool escribir(QTableView *grid, int fila, int columna, const QString &valor)
{
    return grid->model()->setData(grid->model()->index(fila, columna), valor);
}

// Every test here works on process-wide globals, so this fixture is what keeps one test from
// seeing the values of another. Tests with several cases also call TearDown and SetUp themselves
// to start a case from fresh tables; whatever a new test changes outside the tables has to be put
// back in TearDown.
class ParaGenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ReservarTablas());
        tablas.datos.Database.createTable(QStringLiteral("errores.dbf"),
                                          ArchivoDeTrabajo(QStringLiteral("errores.dbf"))->definicion);
        marcosSinSolapes();
        // The names of the periods are the program's own: the settings read
        // by an earlier test in this process must not show through.
        std::memset(DiasHoras, 0, sizeof DiasHoras);
    }
    // Runs after each test and also in the middle of those that restart the fixture between cases,
    // so the check on pending message problems at its end covers the cases run so far.
    void TearDown() override
    {
        LiberarTablas();
        // The tests count on starting from a week of five days and six periods.
        EstructuraPorDefecto();
        MediasHoras = UsarBandas = 0;
        VistaPrGrAs = ProfIndet = AulaIndet = AulasAlter = ConexFlex = MacrosPref = 0;
        NoNuevosNomasgProfGrupAula = UsarNombresAsig = UsarConcierto = 0;
        SesionesCreadas = ArchivoModificado = ClavesPendientes = 0;
        HayErrores = 0;
        // ColumnTitlesComeFromTheLanguageFile points this at an IniFile on its own stack, which is
        // gone by now. Left as it was, the pointer would dangle into the next test.
        FicheroIdioma = nullptr;
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    // One group, teacher and room, and a class line of theirs.
    static void escuelaMinima()
    {
        escuela::entidad(Grupos, 0, "1A");
        escuela::entidad(Profes, 0, "P1");
        escuela::entidad(Aulas, 0, "A1");
        // The class line below uses only A1. The second room exists so that a case can add it to
        // the line as an alternative.
        escuela::entidad(Aulas, 1, "A2");
        NGrupos = NProfes = 1;
        NAulas = 2;
        NomAsgs[0].ID = 0;
        setField(NomAsgs[0].ABREV, "MAT");
        NNomAsgs = 1;
        escuela::linea(0, "MAT", "1A", "P1", "A1", 0, 0, 0, 0);
        NAsigs = 1;
    }

    // The order of these members matters: the tables take their path from the directory, so it
    // must be built first, and as destruction runs backwards the tables are gone before the
    // directory is deleted.
    QTemporaryDir dir;
    TablasTrabajo tablas{dir.filePath("Zentos")};
    ScriptedMessages mensajes;
};

// A zero with a cut after it is a hole and is refused, but by then the other values have already
// reached the globals. The checks on MaxHorasDia, VistaPrGrAs and Cortes therefore hold for
// refused and accepted cases alike.
TEST_F(ParaGenTest, CutsMustBePackedToTheLeftWhatCameBeforeStaysApplied)
{
    struct Caso
    {
        std::array<int, 3> cortes;
        bool refusado;
        int tramos; // Bloques.Num once accepted
    };
    // Accepted cuts split the day into one stretch more than there are cuts: 3 and 5 give three
    // stretches, and no cuts at all give one. The case 3, 0, 5 is refused because the 5 follows an
    // empty place.
    const Caso casos[] = {
        {{3, 0, 5}, true, 0},
        {{3, 5, 0}, false, 3},
        {{0, 0, 0}, false, 1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.cortes[1]);
        // Reset for each case, because the one before leaves its values applied even when it was
        // refused. Bloques is emptied so that a count of 0 afterwards proves it was not rebuilt.
        std::ranges::fill(Cortes, 0);
        MaxHorasDia = 5;
        VistaPrGrAs = 0;
        Bloques = {};
        ScriptedMessages vistos;
        // An answer is queued only where a message is due; the accepted cases check that none was
        // shown.
        if (caso.refusado)
            vistos.answer(IDOK);
        TFormParaGen form(nullptr);
        for (int k = 0; k < 3; ++k)
            form.EdCortes[std::size_t(k)]->setValue(caso.cortes[std::size_t(k)]);
        form.EdMaxHoras->setValue(7);
        form.CBPrGrAs->setChecked(true);

        form.BOK->click();

        EXPECT_EQ(MaxHorasDia, 7);
        EXPECT_EQ(VistaPrGrAs, 1);
        EXPECT_EQ(Cortes[2], caso.cortes[2]);
        if (caso.refusado) {
            EXPECT_EQ(form.result(), ParametrosOtraVez);
            ASSERT_EQ(vistos.shown().size(), 1u);
            EXPECT_EQ(texto(vistos.shown()[0]), MensajeCortes.toStdString());
            EXPECT_EQ(vistos.shown()[0].caption, fromCp1252("Atenci\xF3n"));
            EXPECT_EQ(vistos.shown()[0].flags, MB_OK | MB_ICONEXCLAMATION);
            EXPECT_EQ(Bloques.Num, 0); // stopped before the stretches were rebuilt
        } else {
            EXPECT_EQ(form.result(), ParametrosAceptados);
            EXPECT_TRUE(vistos.shown().empty());
            EXPECT_EQ(Bloques.Num, caso.tramos);
        }
        EXPECT_TRUE(vistos.problems().isEmpty()) << vistos.problems().join('\n').toStdString();
    }
}

// Some options cannot be off while the data need them. Each case puts one such need into the
// minimal school, unchecks all the boxes and expects OK to leave the option at 1 anyway. The last
// part repeats it without any such data, to show that the boxes do decide otherwise.
TEST_F(ParaGenTest, TheDataForceTheirOptionsOnWhateverTheBoxesSay)
{
    struct Caso
    {
        const char *nombre;
        // A plain function pointer, so the lambdas in the table cannot capture anything; they work
        // on the global tables only.
        void (*preparar)();
        std::int32_t *opcion;
        const char *caja; // checked again by the dialog; null when the box stays as the user left it
    };
    const Caso casos[] = {
        {"two rooms", [] { setField(Asigs[0].AULA[1], "A2"); }, &AulasAlter, nullptr},
        {"two rooms: room to be chosen", [] { setField(Asigs[0].AULA[1], "A2"); }, &AulaIndet, "CBAulaIndet"},
        {"teacher *",
         [] {
             setField(Asigs[0].PROF, "*");
             Asigs[0].Prof = Indeterminado;
         },
         &ProfIndet, "CBProfIndet"},
        {"flexible connection",
         [] {
             Asigs[0].NCONFLEX = 7;
             setField(Asigs[0].SESICON, "1");
         },
         &ConexFlex, "CBConexFlex"},
        {"conditions of a teacher", [] { setField(Profes[0].Pref, "L0I1"); }, &MacrosPref, nullptr},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Fresh tables for each case. Otherwise the second room or the teacher * of an earlier
        // case would still be in the class line and could force an option that this case is not
        // about.
        TearDown();
        SetUp();
        escuelaMinima();
        caso.preparar();
        ScriptedMessages vistos;
        TFormParaGen form(nullptr);
        for (QCheckBox *caja : form.findChildren<QCheckBox *>())
            caja->setChecked(false);

        form.BOK->click();

        EXPECT_EQ(*caso.opcion, 1);
        if (caso.caja) {
            EXPECT_TRUE(form.findChild<QCheckBox *>(caso.caja)->isChecked());
        }
        EXPECT_EQ(form.result(), ParametrosAceptados);
        EXPECT_TRUE(vistos.problems().isEmpty()) << vistos.problems().join('\n').toStdString();
    }
    // Nothing in the data: every option follows its box.
    TearDown();
    SetUp();
    escuelaMinima();
    // The options start at 1, so finding them at 0 afterwards proves that OK cleared them and not
    // that they were never set.
    AulasAlter = ProfIndet = AulaIndet = ConexFlex = MacrosPref = 1;
    TFormParaGen form(nullptr);
    for (QCheckBox *caja : form.findChildren<QCheckBox *>())
        caja->setChecked(false);
    form.BOK->click();
    // One sum stands for five checks: as the options are 0 or 1, it is 0 only when all of them are
    // off.
    EXPECT_EQ(AulasAlter + ProfIndet + AulaIndet + ConexFlex + MacrosPref, 0);
}

// Unchecking the box takes effect at once, without OK. With the group in frame 1 the click is
// undone, so the box, UsarBandas and the second tab stay on; with the group in frame 0 all three
// go off together.
TEST_F(ParaGenTest, TwoTimeFramesStayWhileAGroupBelongsToTheSecond)
{
    for (const int bandah : {1, 0}) {
        SCOPED_TRACE(bandah);
        escuelaMinima();
        Grupos[0].BANDAH = bandah;
        UsarBandas = 1;
        TFormParaGen form(nullptr);
        ASSERT_TRUE(form.CBUsarBandas->isChecked());
        EXPECT_EQ(UsarBandas, 1); // checking the box from code flips nothing
        EXPECT_TRUE(form.PageControl->isTabVisible(1));

        // click() acts as the user does and sends the clicked signal, unlike a box checked from
        // code, which is the difference the test rests on.
        form.CBUsarBandas->click();

        EXPECT_EQ(form.CBUsarBandas->isChecked(), bandah == 1);
        EXPECT_EQ(UsarBandas, bandah);
        EXPECT_EQ(form.PageControl->isTabVisible(1), bandah == 1);
    }
}

// Once sessions exist, the boxes for days and periods are locked, since they would change the week
// under pieces already built. The structure button is available in both states.
TEST_F(ParaGenTest, WithSessionsBuiltTheWeekChangesOnlyThroughTheStructureButton)
{
    for (const std::uint8_t creadas : {0, 1}) {
        SesionesCreadas = creadas;
        TFormParaGen form(nullptr);
        EXPECT_EQ(form.EdDias->isEnabled(), !creadas);
        EXPECT_EQ(form.EdHoras->isEnabled(), !creadas);
        EXPECT_TRUE(form.BEstructHor->isEnabled());
    }
}

// OK refuses to turn half hours off while a class line, a placed session or a free text uses one.
// Each case plants one of the three and expects its own message, the box checked again and
// MediasHoras still at 1.
TEST_F(ParaGenTest, HalfHoursStayOnWhileTheDataUseThem)
{
    struct Caso
    {
        const char *mensaje;
        void (*preparar)();
    };
    const Caso casos[] = {
        {"Se ha encontrado alguna asignatura que utiliza medias horas.\n No se puede cambiar esta opci\xF3n.",
         [] { setField(Asigs[0].SESI, "1\xBD"); }},
        {"Se han encontrado sesiones puestas en medias horas.\n No se puede cambiar esta opci\xF3n.",
         [] {
             SesionesCreadas = 1;
             Sesiones[0].Asig = 0;
             // Slots count half hours, so an odd slot is the second half of a period: 3 is the
             // half hour after the start of period 2. The free text in slot 5 below is odd for the
             // same reason.
             Sesiones[0].Inicio = 3;
             UltimaSesion = 0;
         }},
        {"Se ha encontrado textos libres puestos en medias horas.\n No se puede cambiar esta opci\xF3n.",
         [] {
             SesionesCreadas = 1; // free texts belong to a solution
             TextosLibres[0].Slot = 5;
             setField(TextosLibres[0].Lineas[0], "Recreo");
         }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.mensaje);
        TearDown();
        SetUp();
        escuelaMinima();
        // Must come after TearDown, which sets it to 0, and before the form is built, so that
        // unchecking the box is a real change.
        MediasHoras = 1;
        caso.preparar();
        ScriptedMessages vistos;
        vistos.answer(IDOK);
        TFormParaGen form(nullptr);
        form.CBMediasHoras->setChecked(false);
        // An unrelated value changed in the same go. It is expected in Cortes although the dialog
        // is refused, because the cuts are applied before the half hours are checked.
        form.EdCortes[0]->setValue(2);

        form.BOK->click();

        EXPECT_EQ(form.result(), ParametrosRechazados);
        EXPECT_EQ(MediasHoras, 1);
        EXPECT_TRUE(form.CBMediasHoras->isChecked());
        EXPECT_EQ(Cortes[0], 2);
        ASSERT_EQ(vistos.shown().size(), 1u);
        EXPECT_EQ(texto(vistos.shown()[0]), caso.mensaje);
        EXPECT_EQ(vistos.shown()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    }
}

// Calls AceptarParametros directly, with the same week and one day less. Cancelling the question
// must leave the week, the session and the grids untouched; agreeing removes the session from the
// grids and marks the file as modified.
TEST_F(ParaGenTest, ASmallerWeekTakesOutThePiecesOutsideItAfterAsking)
{
    for (const int respuesta : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(respuesta);
        TearDown();
        SetUp();
        escuelaMinima();
        escuela::anillo(0, 1, 0, 2);
        UltimaSesion = 0;
        // A day has 12 slots, so the fifth day starts at 48 and its second period at 50. A week of
        // four days ends at slot 47, which leaves this piece outside.
        ColocarAnillo(0, 4 * 12 + 2); // Friday, second period
        // Taken after the piece is placed, so that the cancelled case is compared with a grid that
        // has something in it.
        const auto antes = grids();
        ValoresParametros valores = ValoresParametros::Actuales();
        valores.dias = 4;
        ScriptedMessages vistos;
        vistos.answer(respuesta);

        const int resultado = AceptarParametros(valores);

        ASSERT_EQ(vistos.shown().size(), 1u);
        EXPECT_EQ(texto(vistos.shown()[0]), "Se han quitar\xE1n algunas sesiones.");
        EXPECT_EQ(vistos.shown()[0].flags, MB_OKCANCEL | MB_ICONQUESTION);
        if (respuesta == IDCANCEL) {
            EXPECT_EQ(resultado, ParametrosRechazados);
            EXPECT_EQ(NumDias, 5);
            EXPECT_EQ(Sesiones[0].Inicio, 50);
            EXPECT_EQ(grids(), antes);
        } else {
            EXPECT_EQ(resultado, ParametrosAceptados);
            EXPECT_EQ(NumDias, 4);
            EXPECT_EQ(Sesiones[0].Inicio, -1);
            // Six layers, as grids() returns them, with -1 in each slot: an empty cell. The
            // session itself also gets -1 as its start, meaning it is not placed.
            EXPECT_EQ(grids(), std::vector(6, std::vector<std::int32_t>(MaxSlots, -1)));
            EXPECT_EQ(ArchivoModificado, 1);
        }
        EXPECT_TRUE(vistos.problems().isEmpty()) << vistos.problems().join('\n').toStdString();
    }
}

// The cell models are first narrowed to periods 2 to 4, so finding 1 to 8 afterwards proves that
// the new week reset the range.
TEST_F(ParaGenTest, ANewWeekShowsItsWholeDayAndEndsItsLastStretchWithIt)
{
    for (auto &vista : ModelosCelda)
        for (ModeloCelda &m : vista) {
            m.HoraDesde = 2;
            m.HoraHasta = 4;
        }
    ValoresParametros valores = ValoresParametros::Actuales();
    valores.horas = 8;
    valores.cortes[0] = 2;

    EXPECT_EQ(AceptarParametros(valores), ParametrosAceptados);

    EXPECT_EQ(NumHoras, 8);
    EXPECT_EQ(Bloques.Num, 2);
    // Limits are in half-hour slots, twice the number of periods: the cut after period 2 becomes
    // 4, and the end of a day of 8 periods becomes 16.
    EXPECT_EQ(Bloques.Limite[1], 4);
    EXPECT_EQ(Bloques.Limite[2], 16);
    for (const auto &vista : ModelosCelda)
        for (const ModeloCelda &m : vista) {
            EXPECT_EQ(m.HoraDesde, 1);
            EXPECT_EQ(m.HoraHasta, 8);
        }
}

TEST_F(ParaGenTest, FindingsInTheTimeFramesAreListedInOneMessage)
{
    // The first period now runs from 08:00 to 09:30 and so runs into the second, which starts at
    // 09:00. The message counts periods from 1 but frames from 0. With half hours off, the row at
    // 08:30 is not reported although it lies inside too.
    std::memcpy(MarcosHorarios[0][0].DURA, "90", 2);
    TFormParaGen form(nullptr);
    mensajes.answer(IDOK);

    form.BOK->click();

    EXPECT_EQ(form.result(), ParametrosOtraVez);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(texto(mensajes.shown()[0]), "\nEN MARCOS HORARIOS\nSuperposici\xF3n de hora 1 con hora 2 en marco 0\n");
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(HayErrores, 1);
}

// The limits come to 1008 by 688 pixels. The form has to be on screen before measuring, since its
// layout is only settled once it is shown.
TEST_F(ParaGenTest, TheDialogFitsA1024By768ScreenWithItsTitleBar)
{
    TFormParaGen form(nullptr);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Room for the frame, the title bar and a task bar.
    EXPECT_LE(form.width(), 1024 - 16);
    EXPECT_LE(form.height(), 768 - 80);
    // Everything of it shows inside it.
    QWidget *const controles[] = {form.BOK, form.BCancelar, form.PageControl};
    // Each control's position is carried over to the form's own coordinates first, because a
    // control may sit inside other containers and its own position is relative to its parent.
    for (QWidget *control : controles)
        EXPECT_TRUE(form.rect().contains(QRect(control->mapTo(&form, QPoint()), control->size())))
            << control->objectName().toStdString();
}

// The two ways out give different codes: the button ends in ParametrosCancelados, while reject(),
// which Qt also calls for Escape, ends in ParametrosRechazados. In neither case does the 3 typed
// as the number of days reach NumDias.
TEST_F(ParaGenTest, CancelAndCloseAnswerNotAccepted)
{
    TFormParaGen cancelar(nullptr);
    cancelar.EdDias->setValue(3);
    cancelar.BCancelar->click();
    EXPECT_EQ(cancelar.result(), ParametrosCancelados);
    TFormParaGen cerrar(nullptr);
    cerrar.reject();
    EXPECT_EQ(cerrar.result(), ParametrosRechazados);
    EXPECT_EQ(NumDias, 5);
}

// Clicks a button of the structure dialog once it is shown.
void pulsarEnModifEstruct(const char *boton)
{
    // A zero timer fires only when an event loop runs. Call this before the click that opens the
    // dialog: that click does not return until the dialog closes, and the timer goes off inside
    // the dialog's own loop. The name is kept as a bare pointer, so pass a literal, and it must be
    // that of a button in the dialog.
    QTimer::singleShot(0, [boton] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->objectName() == "FormModifEstructHorario" && d->isVisible())
                d->findChild<QPushButton *>(boton)->click();
    });
}

// Cancelling the structure dialog leaves this one open with the week as it was. Inserting a period
// closes it as accepted, without going through its own OK.
TEST_F(ParaGenTest, AnAcceptedStructureChangeClosesTheDialogAtOnce)
{
    for (auto &vista : ModelosCelda)
        for (ModeloCelda &m : vista)
            m.HoraDesde = m.HoraHasta = 3;
    TFormParaGen form(nullptr);
    form.show();
    form.EdMaxHoras->setValue(9);

    pulsarEnModifEstruct("BCancelar");
    form.BEstructHor->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(NumHoras, 6);

    pulsarEnModifEstruct("BInsertarHora"); // before the first period
    form.BEstructHor->click();

    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), ParametrosAceptados);
    EXPECT_EQ(NumHoras, 7);
    // The 9 typed in the box was dropped: closing this way does not apply the other values of the
    // form.
    EXPECT_EQ(MaxHorasDia, 5);
    for (const auto &vista : ModelosCelda)
        for (const ModeloCelda &m : vista) {
            EXPECT_EQ(m.HoraDesde, 1);
            EXPECT_EQ(m.HoraHasta, 7);
        }
    // The first frame's table has been loaded again with the new period, even though the dialog is
    // already closed.
    EXPECT_EQ(TablasTrabajo::columna(form.THorat1, "N").size(), 7u);
}

// --- the time-frame tables

TEST_F(ParaGenTest, TheTablesHoldOneRowPerPeriodOfTheDay)
{
    for (const int medias : {0, 1}) {
        SCOPED_TRACE(medias);
        MediasHoras = medias;
        // Frame 1, slot 4, which is period 3 on the hour. With half hours each slot has its row
        // and it shows in row 4; without them only even slots have one and it shows in row 2.
        setField(MarcosHorarios[1][4].TEXTO, "Tercera");
        // The indexes are frame, day and slot: the second frame, Wednesday as day 2, period 3. In
        // the grid the days start at column 1, so it is found in column 3.
        setField(DiasHoras[1][2][4], "Mi\xE9rcoles 3");
        TFormParaGen form(nullptr);
        form.show();

        std::vector<QString> numeros, horas;
        for (int f = 0; f < form.DBGridHorat2->model()->rowCount(); ++f) {
            numeros.push_back(celda(form.DBGridHorat2, f, 0));
            horas.push_back(celda(form.DBGridHorat2, f, 2));
        }
        if (medias) {
            EXPECT_EQ(numeros, (std::vector<QString>{"1", "1\u00BD", "2", "2\u00BD", "3", "3\u00BD", "4", "4\u00BD",
                                                     "5", "5\u00BD", "6", "6\u00BD"}));
            EXPECT_EQ(celda(form.DBGridHorat2, 4, 1), "Tercera");
        } else {
            EXPECT_EQ(numeros, (std::vector<QString>{"1", "2", "3", "4", "5", "6"}));
            EXPECT_EQ(horas, (std::vector<QString>{"08:00", "09:00", "10:00", "11:00", "12:00", "13:00"}));
            EXPECT_EQ(celda(form.DBGridHorat2, 2, 1), "Tercera");
            EXPECT_EQ(celda(form.DBGridDiasHoras2, 2, 3), fromCp1252("Mi\xE9rcoles 3"));
        }
        EXPECT_EQ(form.DBGridDiasHoras1->model()->rowCount(), medias ? 12 : 6);
    }
}

// Follows edited cells back to the globals with half hours off, where row r stands for slot 2r and
// column d + 1 for day d. Row 1, column 7 is thus day 6, slot 2, and row 3, column 1 is day 0,
// slot 6.
TEST_F(ParaGenTest, EditedCellsReachTheirSlotAndFrameOnOk)
{
    TFormParaGen form(nullptr);
    form.show();
    ASSERT_TRUE(escribir(form.DBGridDiasHoras1, 1, 7, "Domingo 2"));
    ASSERT_TRUE(escribir(form.DBGridDiasHoras2, 3, 1, "Lunes 4"));
    ASSERT_TRUE(escribir(form.DBGridHorat1, 0, 1, "Primera"));
    // OK pads the time to 08:05 and also works out its minutes since midnight, 8 * 60 + 5 = 485.
    ASSERT_TRUE(escribir(form.DBGridHorat1, 0, 2, "8:5"));
    ASSERT_TRUE(escribir(form.DBGridHorat1, 0, 3, "45"));

    form.BOK->click();

    ASSERT_EQ(form.result(), ParametrosAceptados);
    EXPECT_EQ(fieldBytes(DiasHoras[0][6][2]), "Domingo 2");
    EXPECT_EQ(fieldBytes(DiasHoras[1][0][6]), "Lunes 4");
    EXPECT_EQ(fieldBytes(DiasHoras[1][0][3]), ""); // the half hour between has no row
    const FilaMarco &f = MarcosHorarios[0][0];
    EXPECT_EQ(fieldBytes(f.TEXTO), "Primera");
    EXPECT_EQ(fieldBytes(f.HORA), "08:05");
    EXPECT_EQ(f.LongHora, 5);
    EXPECT_EQ(fieldBytes(f.DURA), "45");
    EXPECT_EQ(f.LongDura, 2);
    EXPECT_EQ(f.InicioMin, 485);
    EXPECT_EQ(f.DuracionMin, 45);
}

// GuardarMarcos writes back only the periods that have a row in the table. With the sixth row
// deleted, slot 10 must keep what memory holds, while slot 8, whose row is still there, is
// overwritten.
TEST_F(ParaGenTest, APeriodWithoutARowKeepsItsValues)
{
    TFormParaGen form(nullptr);
    form.show();
    ASSERT_TRUE(escribir(form.DBGridHorat1, 0, 1, "Primera"));
    // remove() deletes the current row, so the table has to be moved to the last one first.
    form.THorat1.last();
    form.THorat1.remove();
    // Set after the form has loaded its tables, so the rows know nothing of these texts. That is
    // what tells a slot that was written from one left alone.
    setField(MarcosHorarios[0][10].TEXTO, "Sexta");
    setField(MarcosHorarios[0][8].TEXTO, "Quinta");

    form.GuardarMarcos();

    EXPECT_EQ(fieldBytes(MarcosHorarios[0][0].TEXTO), "Primera");
    EXPECT_EQ(fieldBytes(MarcosHorarios[0][8].TEXTO), ""); // the fifth row, as it was shown
    EXPECT_EQ(fieldBytes(MarcosHorarios[0][10].TEXTO), "Sexta");
    EXPECT_EQ(fieldBytes(MarcosHorarios[0][10].HORA), "13:00");
}

// Only two titles are given in the file; the others must fall back to the built-in Spanish ones,
// "Miercoles" among them, which carries no accent.
TEST_F(ParaGenTest, ColumnTitlesComeFromTheLanguageFile)
{
    QFile archivo(dir.filePath("Idioma.IDI"));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write("[CambioIdioma]\nLInicio=Comienzo\n[Otros]\nSDomingo=Sunday\n");
    // Closed before IniFile opens it, so that the text written is on disk and not still in the
    // buffer.
    archivo.close();
    const IniFile idioma(archivo.fileName());
    FicheroIdioma = &idioma;
    TFormParaGen form(nullptr);
    form.show();

    for (QTableView *grid : {form.DBGridHorat1, form.DBGridHorat2}) {
        EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Texto");
        EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "Comienzo");
        EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal).toString(), fromCp1252("Duraci\xF3n"));
    }
    for (QTableView *grid : {form.DBGridDiasHoras1, form.DBGridDiasHoras2}) {
        EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal).toString(), "Miercoles");
        EXPECT_EQ(grid->model()->headerData(7, Qt::Horizontal).toString(), "Sunday");
    }
}

TEST_F(ParaGenTest, EveryColumnOfTheTimeFrameGridsShowsItsWholeTitle)
{
    TFormParaGen form(nullptr);
    form.show();
    for (QTableView *grid : {form.DBGridHorat1, form.DBGridHorat2, form.DBGridDiasHoras1, form.DBGridDiasHoras2}) {
        QHeaderView *cabecera = grid->horizontalHeader();
        // The header leaves this margin on both sides of a title, so a column as wide as the bare
        // text would still cut it.
        const int margen = 2 * cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
        // Starts at 1: the first column, with the period numbers, is not checked.
        for (int c = 1; c < grid->model()->columnCount(); ++c) {
            const QString titulo = grid->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(grid->columnWidth(c), cabecera->fontMetrics().horizontalAdvance(titulo) + margen)
                << grid->objectName().toStdString() << ' ' << titulo.toStdString();
        }
    }
}

// The colour is checked while the editor is open, as the text changes, and again once it has
// closed, when it must be back to normal even if the value was refused.
TEST_F(ParaGenTest, AValueOffItsMaskTurnsTheGridYellowAndIsNotTaken)
{
    TFormParaGen form(nullptr);
    form.show();
    QTableView *grid = form.DBGridHorat1;
    const QColor normal = grid->palette().color(QPalette::Base);
    const QModelIndex hora = grid->model()->index(1, 2);
    auto *delegado = static_cast<QStyledItemDelegate *>(grid->itemDelegate());
    struct Caso
    {
        const char *tecleado;
        bool pasa;
        const char *guardado;
    };
    // The refused values come first because they must leave the original 09:00 in place; the
    // accepted one then changes the cell. It stays as 9:30 in the grid, without the leading zero
    // that saving adds.
    const Caso casos[] = {{"9:x", false, "09:00"}, {"123:00", false, "09:00"}, {"9:30", true, "9:30"}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.tecleado);
        grid->edit(hora);
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(hora));
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromLatin1(caso.tecleado));
        EXPECT_EQ(grid->palette().color(QPalette::Base), caso.pasa ? normal : QColor(Qt::yellow));

        // Sent by hand, these two signals do what the view expects from an editor that is done:
        // hand over the value, then close.
        emit delegado->commitData(editor);
        emit delegado->closeEditor(editor);

        EXPECT_EQ(celda(grid, 1, 2), caso.guardado);
        EXPECT_EQ(grid->palette().color(QPalette::Base), normal);
    }
}

} // namespace

namespace {

// Typed as a user types: the first key opens the cell's editor, Return hands the value over.
TEST_F(ParaGenTest, AValueTypedThatAColumnCannotHoldIsRefusedWithAMessageNamingTheColumn)
{
    TFormParaGen form(nullptr);
    form.show();
    form.activateWindow();
    // The keys below go to the widget that has the focus, and there is none until the window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTableView *grid = form.DBGridHorat1;
    struct Caso
    {
        int columna;
        const char *tecleado;
        const char *guardado;
        const char *mensaje; // nullptr: taken without a word
    };
    // The cases of a column share one cell, so the accepted value comes last. For the duration,
    // "4o" fails for its letter and "1000" for being one digit too long.
    const Caso casos[] = {
        {2, "9x", "09:00", "Inicio solo admite horas con sus minutos, como 8:30."},
        {2, "9:30", "9:30", nullptr},
        {3, "4o", "30", "Duraci\xF3n solo admite n\xFAmeros enteros de hasta 3 cifras."},
        {3, "1000", "30", "Duraci\xF3n solo admite n\xFAmeros enteros de hasta 3 cifras."},
        {3, "45", "45", nullptr},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.tecleado);
        const QModelIndex celdaEditada = grid->model()->index(1, caso.columna);
        // Makes the cell current, so that the first key opens its editor. visualRect gives
        // viewport coordinates, which is why the click goes to the viewport and not to the grid.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(celdaEditada).center());
        // The list of messages grows through all the cases, so each one is judged by how many it
        // adds.
        const std::size_t antes = mensajes.shown().size();
        if (caso.mensaje)
            mensajes.answer(IDOK);
        // The focus moves from the grid to the editor with the first key, so the receiver is
        // looked up again for each one.
        for (const char *c = caso.tecleado; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The editor hands its text over queued, and the message follows the closed editor.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        EXPECT_EQ(celda(grid, 1, caso.columna), caso.guardado);
        ASSERT_EQ(mensajes.shown().size(), antes + (caso.mensaje ? 1 : 0));
        if (caso.mensaje) {
            EXPECT_EQ(texto(mensajes.shown().back()), caso.mensaje);
        }
    }
}

} // namespace
