/*
 * Checks the run that prints several timetables to a page, from the owners listed in the solution
 * window to the text of the PDF. ImprimirHorarios and the print command read the view and the list
 * from the window behind MarcoSoluc and open the settings dialog, which a timer armed beforehand
 * operates. Two tests skip the dialog and call EjecutarHorarios with a model, a list of owners and
 * a callback that previews the finished form. Views 4 and 5 stand for teachers and groups.
 */
#include "printing/FormHorarios.h"
#include "printing/FormSelecImprimir.h"
#include "printing/ImprimirHorario.h"
#include "printing/ImprimirHorarios.h"
#include "printing/SeleccionImpresion.h"

#include "platform/Mensaje.h"
#include "platform/report/ReportPreview.h"
#include "shell/MarcosTrabajo.h"
#include "shell/OrdenImprimir.h"

#include "support/EscuelaImpresion.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The solution window as the run reads it: its view and the owners listed.
class TodosFalsa : public QWidget, public VentanaSoluc
{
public:
    int vista = 4;
    // Indexes of teachers or groups, depending on the view; their order is the order of the
    // printed rows.
    std::vector<int> listadas;

    void Refrescar() override {}
    int Vista() const override { return vista; }
    std::vector<int> Listadas() const override { return listadas; }
};

QString textoPdf(const QString &pdf)
{
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    proceso.waitForFinished();
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

class ImprimirHorariosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        escuela.profesor("P1", "Zapata", "MATES");
        escuela.profesor("P2", "Alonso", "LENGUA");
        escuela.profesor("P3", "Moreno", "MATES");
        // The rows read the departments of the core's teachers.
        for (const auto &[p, depart] : {std::pair{0, "MATES"}, {1, "LENGUA"}, {2, "MATES"}})
            setField(Profes[std::size_t(p)].DEPART, depart);
        escuela.grupo("G1", "Primero A");
        escuela.grupo("G2", "Segundo B");
        escuela.grupo("G3", "Tercero C");
        for (int vista = 4; vista <= 6; ++vista) {
            // Each of the three views starts from its first model with default values, so changes
            // made by one test do not reach the next.
            ModeloActual[vista - 1] = 0;
            ModeloCeldaDefecto(vista, 0, ParteTodo);
        }
        MarcoSoluc = &ventana;
    }
    void TearDown() override
    {
        MarcoSoluc = nullptr;
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join(u'\n').toStdString();
    }

    // Once the print settings are up, works them with en and presses OK.
    void alAbrirse(std::function<void(TFormSelecImprimir &)> en)
    {
        // Must be called before the print run, whose modal dialog supplies the event loop that
        // fires the timer. If the settings dialog does not come up, titulo stays empty and the
        // title checks fail.
        QTimer::singleShot(0, [this, en] {
            auto *dialogo = dynamic_cast<TFormSelecImprimir *>(QApplication::activeModalWidget());
            if (!dialogo)
                return;
            titulo = dialogo->windowTitle();
            en(*dialogo);
            dialogo->BOKClick();
            if (dialogo->isVisible())
                dialogo->reject();
        });
    }

    EscuelaImpresion escuela;
    TodosFalsa ventana;
    ScriptedMessages mensajes;
    report::ScriptedPreviews previews;
    QString titulo;
};

TEST_F(ImprimirHorariosTest, ThePrintCommandOfAllGroupsPrintsTheListedOnesAndIgnoresADepartment)
{
    ventana.vista = 5;
    // Groups 2 and 0 are G3 and G1, out of their natural order and without G2, so the text shows
    // both the selection and the order.
    ventana.listadas = {2, 0};
    const QString impreso = escuela.dir.filePath(QStringLiteral("impreso.pdf"));
    previews.printTo(impreso);
    // Groups have no department to match: if the filter were applied, the rows would be lost, so
    // it must end up empty.
    alAbrirse([](TFormSelecImprimir &d) { d.EdDepart->setCurrentText(QStringLiteral("MATES")); });

    EjecutarInforme(InformeImpresion::HorariosPorPagina);

    EXPECT_TRUE(titulo.endsWith(QStringLiteral(" Horario Grupos"))) << titulo.toStdString();
    ASSERT_EQ(previews.previews().size(), 1u);
    EXPECT_TRUE(SeleccionDe(TipoImpresion::VariosPorPagina).FiltroDepart.isEmpty());
    const QString texto = textoPdf(impreso);
    EXPECT_TRUE(texto.contains(QStringLiteral("G3"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("G1")));
    EXPECT_FALSE(texto.contains(QStringLiteral("G2"))) << "not listed by the window";
    EXPECT_LT(texto.indexOf(QStringLiteral("G3")), texto.indexOf(QStringLiteral("G1"))) << "the window's order";
}

TEST_F(ImprimirHorariosTest, TheTeachersDepartmentChoosesTheirRows)
{
    ventana.listadas = {0, 1, 2};
    const QString impreso = escuela.dir.filePath(QStringLiteral("impreso.pdf"));
    previews.printTo(impreso);
    // Lower case on purpose: it has to match the stored MATES, which keeps teachers 0 and 2 and
    // drops Alonso.
    alAbrirse([](TFormSelecImprimir &d) { d.EdDepart->setCurrentText(QStringLiteral("mates")); });

    ImprimirHorarios();

    EXPECT_TRUE(titulo.endsWith(QStringLiteral(" Horario Profesores"))) << titulo.toStdString();
    const QString texto = textoPdf(impreso);
    EXPECT_TRUE(texto.contains(QStringLiteral("Zapata"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Moreno")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Alonso")));
}

TEST_F(ImprimirHorariosTest, CancelOrAnotherViewPrintsNothing)
{
    ventana.listadas = {0};
    // View 1 is not one of this run's views, so no dialog is expected and no timer is armed for
    // it.
    ventana.vista = 1;
    ImprimirHorarios();
    ventana.vista = 4;
    // alAbrirse would press OK, so the cancel needs a timer of its own.
    QTimer::singleShot(0, [] {
        if (QWidget *dialogo = QApplication::activeModalWidget())
            static_cast<QDialog *>(dialogo)->reject();
    });
    ImprimirHorarios();
    EXPECT_TRUE(previews.previews().empty());
}

TEST_F(ImprimirHorariosTest, APageWithoutRoomIsRefusedOnceAndNothingIsShown)
{
    ModeloCelda &modelo = ModelosCelda[3][0];
    // EjecutarHorarios is called directly here, so the test itself points the global at the model
    // to print.
    ModeloImpresionHorarios = &modelo;
    // Each margin alone takes up the full paper width, which leaves less than nothing for the
    // cells.
    modelo.MargenIzquierdo = modelo.MargenDerecho = modelo.AnchoPapel;
    const ModeloCelda antes = modelo;
    mensajes.answer(IDOK);

    EjecutarHorarios(4, false, {0, 1}, [](TFormHorarios &form) { form.QR.preview(); });

    EXPECT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(previews.previews().empty());
    // A refusal leaves the model byte for byte as it was, unlike the hour limit in the next test,
    // which is corrected in place.
    EXPECT_EQ(std::memcmp(&antes, &modelo, sizeof modelo), 0);
}

TEST_F(ImprimirHorariosTest, HoursBeyondTheDayAreCorrectedForGood)
{
    ModeloCelda &modelo = ModelosCelda[3][0];
    ModeloImpresionHorarios = &modelo;
    // Three hours past the end of the day: with NumHoras at 5, the value 8 must come back as 5 in
    // the model itself, and the preview still appears.
    modelo.HoraHasta = NumHoras + 3;

    EjecutarHorarios(4, false, {0}, [](TFormHorarios &form) { form.QR.preview(); });

    EXPECT_EQ(previews.previews().size(), 1u);
    EXPECT_EQ(modelo.HoraHasta, NumHoras);
}

} // namespace
