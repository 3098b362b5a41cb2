/*
 * Takes the timetable of one subject from the choice in the dialog to the printed page and checks
 * the table on disk, the preview and a PDF. The tests put sessions into the global Sesiones, then
 * press OK in TFormSelecAsig or call CrearHorarioAsignatura, and read the result back through
 * dbase::Table, an outside reader or a page image. The line count of the fullest cell, MaxLineas,
 * travels on to TFormHorarioPorAsig, where it sets the row height. Sessions must be in place
 * before the table is built, because a later one does not reach it.
 */
#include "printing/FormHorarioPorAsig.h"
#include "printing/FormSelecAsig.h"
#include "printing/HorarioAsignatura.h"

#include "platform/Mensaje.h"
#include "platform/report/ReportPreview.h"

#include "support/EscuelaImpresion.h"
#include "support/QtPrinting.h"
#include "support/ReferenceImage.h"
#include "support/UsuarioCorriente.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>

using namespace report;

namespace {

// A row of horarioasig.dbf: Hora and the non-empty day memos by number.
struct Fila
{
    QByteArray hora;
    std::map<int, QByteArray> dias;
    bool operator==(const Fila &) const = default;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Fila; failed comparisons then show the texts.
void PrintTo(const Fila &f, std::ostream *os)
{
    *os << f.hora.toStdString();
    for (const auto &[d, t] : f.dias)
        *os << " Dia" << d << "=" << t.toStdString();
}

// Teachers Ana, Luis and the placeholder "*"; groups G1, G2; room R2; the
// subject MAT with the week's five days of five hours.
class HorarioAsignaturaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order of these calls fixes the indexes the tests use: teacher 0 is Ana and 1 is
        // Luis, group 0 is G1 and 1 is G2, room 0 is R2.
        escuela.profesor("ANA", "Ana");
        escuela.profesor("LUIS", "Luis");
        escuela.grupo("G1", "Primero");
        escuela.grupo("G2", "Segundo");
        escuela.aula("R2", "Aula dos");
        mat = EscuelaImpresion::materia("MAT", "Matematicas");
        EscuelaImpresion::materia("LEN", "Lengua");
    }

    void TearDown() override
    {
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    // The table by N, read back through the table layer.
    std::map<int, Fila> leer()
    {
        std::map<int, Fila> filas;
        dbase::Table tabla(QStringLiteral("Zentos"), QLatin1String(TablaHorarioAsig));
        tabla.open();
        tabla.setIndexName(QStringLiteral("N"));
        for (tabla.first(); !tabla.eof(); tabla.next()) {
            // The key comes from the field and not from the row's position, so a wrong N shows up
            // in a comparison. A row without memos still gets its entry, while two rows with the
            // same N would collapse into one.
            Fila &fila = filas[tabla.fieldByName("N").asInt()];
            fila.hora = tabla.fieldByName("Hora").asBytes();
            for (int d = 1; d <= 7; ++d)
                if (const QByteArray texto = tabla.fieldByName("Dia" + QByteArray::number(d)).asBytes(); !texto.isEmpty())
                    fila.dias[d] = texto;
        }
        return filas;
    }

    // OK pressed on abrev.
    void aceptar(const QString &abrev)
    {
        // The dialog is not shown: the text is set, the handler is called directly, and MaxLineas
        // is copied out before the dialog goes out of scope.
        TFormSelecAsig dialogo(nullptr);
        dialogo.wwDBLookupComboDlgNomAsg->setText(abrev);
        dialogo.BOKClick();
        maxLineas = dialogo.MaxLineas;
    }

    // A one-piece session of materia starting at inicio (-1: not placed),
    // as the solution holds it, whoever else is there.
    static void sesion(int materia, int g, int p, int a, int inicio)
    {
        // The session is created unplaced and its start is then written straight into the last
        // entry of Sesiones. No placement step runs, so the same teacher or group can be put into
        // one slot several times.
        EscuelaImpresion::clase(materia, g, p, a, {-1});
        Sesiones[std::size_t(UltimaSesion)].Inicio = inicio;
    }

    // A day spans NumHoras * 2 slots, with or without half hours. With five hours and a step of 2,
    // slot(1, 1) is 10 + 2 = 12, which is row N = 2 of Dia2.
    static int slot(int dia, int hora) { return dia * NumHoras * 2 + hora * PasoSlots(); }

    EscuelaImpresion escuela;
    ScriptedPreviews previews;
    ScriptedMessages mensajes;
    int mat = 0;
    int maxLineas = -1;
};

TEST_F(HorarioAsignaturaTest, EachSessionGoesIntoTheCellOfItsDayAndHour)
{
    // With a sixth day, slot(5, 4) = 50 + 8 = 58 falls in row 8 of Dia6.
    NumDias = 6;
    sesion(mat, 0, 0, 0, slot(1, 1));          // Tuesday, second hour
    sesion(mat, 1, 1, -1, slot(1, 1));         // the same hour, no room
    sesion(mat, 0, Indeterminado, 0, slot(0, 0)); // teacher to be chosen
    sesion(mat, 0, 0, 0, -1);                  // not placed
    for (int s = 0; s < 3; ++s)
        sesion(mat, 1, 0, 0, slot(5, 4));      // Saturday: counted, not shown
    sesion(1, 0, 1, 0, slot(2, 2));            // another subject

    aceptar(QStringLiteral("MAT"));

    // An undecided teacher leaves the name empty but keeps the space after it, and room -1 drops
    // the hyphen too. Lines within a cell follow the order of the sessions; the unplaced session
    // and the other subject leave no trace.
    const std::map<int, Fila> esperado = {
        {0, {"1", {{1, " (G1-R2)\r\n"}}}},
        {2, {"2", {{2, "Ana (G1-R2)\r\nLuis (G2)\r\n"}}}},
        {4, {"3", {}}},
        {6, {"4", {}}},
        {8, {"5", {{6, "Ana (G2-R2)\r\nAna (G2-R2)\r\nAna (G2-R2)\r\n"}}}},
    };
    EXPECT_EQ(leer(), esperado);
    // The three lines come from the Saturday cell, and that one cell sets the height of all five
    // rows: 3 * 10 + 1 = 31 pixels.
    EXPECT_EQ(maxLineas, 3);
    ASSERT_EQ(previews.previews().size(), 1u);
    int detalles = 0;
    for (const PassEvent &e : previews.previews()[0].placements())
        if (e.band == BandKind::Detail) {
            ++detalles;
            EXPECT_EQ(e.height, 31);
        }
    EXPECT_EQ(detalles, 5);
}

TEST_F(HorarioAsignaturaTest, TwoLinesInTheFullestCellMakeEveryRow21PixelsHigh)
{
    sesion(mat, 0, 0, 0, slot(1, 1));
    sesion(mat, 1, 1, 0, slot(1, 1));
    TFormSelecAsig dialogo(nullptr);
    dialogo.wwDBLookupComboDlgNomAsg->setText(QStringLiteral("MAT"));
    dialogo.BOKClick();
    ASSERT_EQ(dialogo.MaxLineas, 2);
    // The report takes the name and the line count that BOKClick left in the dialog, so the press
    // has to come first.
    TFormHorarioPorAsig informe(dialogo.NombreAsig, dialogo.MaxLineas);
    // The unit is switched before the heights are read: two lines give 2 * 10 = 20 pixels of text
    // and one more for the band.
    informe.QR.setUnits(Units::Pixels);
    EXPECT_EQ(informe.BandaDetalle.height(), 21);
    for (const DatabaseText *texto : informe.QRDBText)
        EXPECT_EQ(texto->height(), 20);
    EXPECT_EQ(informe.LabelTitulo.caption(), QStringLiteral("HORARIO - Matematicas"));
    EXPECT_EQ(informe.QRLabelDia[4]->caption(), QStringLiteral("VIERNES"));
    EXPECT_EQ(informe.QR.orientation(), Orientation::Landscape);
}

TEST_F(HorarioAsignaturaTest, InHalfHourModeEveryHalfHourHasItsRow)
{
    NumHoras = 6;
    MediasHoras = 1;
    sesion(mat, 0, 0, 0, 3);
    aceptar(QStringLiteral("MAT"));
    const std::map<int, Fila> filas = leer();
    ASSERT_EQ(filas.size(), 12u);
    int n = 0;
    for (const auto &[clave, fila] : filas) {
        // n is compared with N before it is raised and with Hora afterwards, so row N = 3 must
        // carry hour 4. Slot 3 lies within the first day's 12 slots, hence Dia1.
        EXPECT_EQ(clave, n);
        EXPECT_EQ(fila.hora, QByteArray::number(++n));
    }
    EXPECT_EQ(filas.at(3).dias.at(1), "Ana (G1-R2)\r\n");
}

TEST_F(HorarioAsignaturaTest, AnEmptyOrUnknownAbbreviationBuildsNothing)
{
    for (const char *abrev : {"", "XYZ"}) {
        SCOPED_TRACE(abrev);
        aceptar(QLatin1String(abrev));
        EXPECT_FALSE(QFile::exists(DataMod->Database.filePath(QLatin1String(TablaHorarioAsig))));
        EXPECT_TRUE(previews.previews().empty());
    }
}

// The table as Debian's python3-dbfread reads it: the same memo texts.
TEST_F(HorarioAsignaturaTest, AnIndependentReaderFindsTheMemoTexts)
{
    sesion(mat, 0, 0, 0, slot(1, 1));
    sesion(mat, 1, 1, 0, slot(4, 0));
    aceptar(QStringLiteral("MAT"));
    QProcess lector;
    lector.start(QStringLiteral(SYSTEM_PYTHON), {QStringLiteral(DBASE_TEST_SCRIPTS "/dbfread_dump.py"),
                                                 DataMod->Database.filePath(QLatin1String(TablaHorarioAsig)),
                                                 QStringLiteral("cp1252")});
    ASSERT_TRUE(lector.waitForFinished(60000));
    ASSERT_EQ(lector.exitCode(), 0) << lector.readAllStandardError().toStdString();
    const QJsonArray filas = QJsonDocument::fromJson(lector.readAllStandardOutput()).object()[QStringLiteral("records")].toArray();
    ASSERT_EQ(filas.size(), 5);
    // Records are taken by position: slot 12 fills the second row of DIA2, and slot(4, 0) = 40 the
    // first row of DIA5.
    EXPECT_EQ(filas[1].toObject()[QStringLiteral("DIA2")].toString(), QStringLiteral("Ana (G1-R2)\r\n"));
    EXPECT_EQ(filas[0].toObject()[QStringLiteral("DIA5")].toString(), QStringLiteral("Luis (G2-R2)\r\n"));
    EXPECT_EQ(filas[2].toObject()[QStringLiteral("HORA")].toString(), QStringLiteral("3"));
}

// A program folder that cannot be written: the layer's error once, no
// preview, the older table as it was.
TEST_F(HorarioAsignaturaTest, AReadOnlyFolderKeepsTheOlderTable)
{
    sesion(mat, 0, 0, 0, slot(1, 1));
    aceptar(QStringLiteral("MAT"));
    const QString ruta = DataMod->Database.filePath(QLatin1String(TablaHorarioAsig));
    QFile anterior(ruta);
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    const QByteArray bytes = anterior.readAll();
    anterior.close();
    // The extra session makes a second build differ from the first; without it, unchanged bytes
    // would prove nothing.
    sesion(mat, 1, 1, 0, slot(2, 2));
    const QString carpeta = DataMod->Database.folder();
    // Other users may read and enter both folders, but carpeta loses its write bit, so it is the
    // writing that fails and not the way there.
    QFile::setPermissions(escuela.dir.path(), QFile::permissions(escuela.dir.path()) | QFile::ExeOther | QFile::ReadOther);
    QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    mensajes.answer(IDOK);
    {
        ComoUsuarioCorriente usuario;
        aceptar(QStringLiteral("MAT"));
    }
    QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(mensajes.shown().size(), 1u);
    // The one preview is that of the first run, before the folder was closed to writing.
    EXPECT_EQ(previews.previews().size(), 1u);
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    EXPECT_EQ(anterior.readAll(), bytes);
}

// One page as it prints: the heading, the day names and the framed rows.
TEST_F(HorarioAsignaturaTest, ThePageAsItPrints)
{
    sesion(mat, 0, 0, 0, slot(1, 1));
    sesion(mat, 1, 1, 0, slot(1, 1));
    sesion(mat, 1, Indeterminado, -1, slot(3, 3));
    const std::optional<HorarioAsignatura> horario = CrearHorarioAsignatura("MAT");
    ASSERT_TRUE(horario);
    TFormHorarioPorAsig informe(horario->NombreAsig, horario->MaxLineas);
    // A fixed clock keeps the date and time of the run from changing the page that is compared
    // with the reference image.
    informe.QR.setClock([] { return QDateTime(QDate(2026, 9, 14), QTime(9, 30)); });
    const QString pdf = escuela.dir.filePath(QStringLiteral("asignatura.pdf"));
    {
        // The inner block destroys the writer before the PDF is opened for comparison.
        QPdfWriter escritor(pdf);
        ASSERT_TRUE(informe.QR.print(escritor));
    }
    const QString problema =
        compareWithReference(pdfPageInGrey(pdf, 1, 48), ZENTOS_REFERENCES, QStringLiteral("horario_asignatura.png"));
    EXPECT_TRUE(problema.isEmpty()) << problema.toStdString();
}

} // namespace
