#include "printing/FormHorarios.h"
#include "printing/HorarioPorPagina.h"

#include "core/Estructura.h"
#include "core/Colocacion.h"
#include "core/ModeloCelda.h"
#include "platform/report/PdfEngine.h"

#include "support/EscuelaImpresion.h"
#include "support/ReferenceImage.h"

#include <gtest/gtest.h>

namespace {

// One teacher's week on A4 as the PDF export draws it: the sessions in
// their cells with subject, group and room, the empty cells with the
// teacher's availability mark.
TEST(HorarioPintado, ATeachersWeekOnA4)
{
    EscuelaImpresion escuela;
    escuela.profesor("P1", "Zapata", "MATES");
    escuela.grupo("1A", "Primero A");
    escuela.grupo("1B", "Primero B");
    escuela.aula("A1", "Aula uno");
    const int mat = escuela.materia("MAT", "Matematicas");
    const int fis = escuela.materia("FIS", "Fisica");
    escuela.clase(mat, 0, 0, 0, {IndiceSlot(0, 0), IndiceSlot(2, 2), IndiceSlot(4, 8)});
    escuela.clase(fis, 1, 0, 0, {IndiceSlot(1, 4), IndiceSlot(3, 0)});
    Profes[0].Cuad[IndiceSlot(1, 0)] = 'x';
    ModeloCelda &modelo = ModelosCelda[0][0];
    std::strcpy(modelo.ElementoCelda[0], "As4");
    std::strcpy(modelo.ElementoCelda[1], "Gr");
    std::strcpy(modelo.ElementoCelda[2], "Au4");
    std::strcpy(modelo.ElementoCelda[3], "Pref");
    modelo.RectCelda[0] = {4, 0, 34, 14};
    modelo.RectCelda[1] = {36, 0, 62, 14};
    modelo.RectCelda[2] = {64, 0, 84, 14};
    modelo.RectCelda[3] = {86, 0, 92, 14};
    report::PdfEngine &engine = gtPDFEngine1();
    engine.setFileName(escuela.dir.filePath(QStringLiteral("semana")));

    ExportarHorarioPDF(1, ",P1,");

    const QImage pagina = pdfPageInGrey(engine.outputPath(), 1, 48);
    const QString problema = compareWithReference(pagina, ZENTOS_REFERENCES, QStringLiteral("horario_profesor.png"));
    EXPECT_TRUE(problema.isEmpty()) << problema.toStdString();
}

// Three teachers' weeks several to a page, landscape: the names at the
// left, the day and hour headings, a two-hour session in one widened cell,
// the empty cells with the teachers' availability marks.
TEST(HorarioPintado, TeachersSeveralToAPage)
{
    EscuelaImpresion escuela;
    escuela.profesor("P1", "Zapata", "MATES");
    escuela.profesor("P2", "Alonso", "LENGUA");
    escuela.profesor("P3", "Moreno", "MATES");
    escuela.grupo("1A", "Primero A");
    escuela.aula("A1", "Aula uno");
    const int mat = escuela.materia("MAT", "Matematicas");
    const int len = escuela.materia("LEN", "Lengua");
    escuela.clase(mat, 0, 0, 0, {IndiceSlot(0, 0), IndiceSlot(2, 2)});
    escuela.clase(len, 0, 1, 0, {IndiceSlot(1, 4)});
    // A two-hour session of P3 on Monday, its second hour a continuation.
    escuela.clase(mat, 0, 2, 0, {-1, -1});
    Sesiones[std::size_t(UltimaSesion - 1)].Siguiente = UltimaSesion;
    Sesiones[std::size_t(UltimaSesion)].Siguiente = UltimaSesion - 1;
    Sesiones[std::size_t(UltimaSesion)].Pieza = 1;
    Sesiones[std::size_t(UltimaSesion - 1)].Unidades = Sesiones[std::size_t(UltimaSesion)].Unidades = 2;
    ColocarAnillo(UltimaSesion - 1, IndiceSlot(0, 4));
    Profes[1].Cuad[IndiceSlot(0, 2)] = 'x';
    ModeloCelda &modelo = ModelosCelda[3][0];
    ModeloCeldaDefecto(4, 0, ParteTodo);
    for (int e = 0; e < NumElementosCelda; ++e)
        std::strcpy(modelo.ElementoCelda[e], ".");
    std::strcpy(modelo.ElementoCelda[0], "As4");
    std::strcpy(modelo.ElementoCelda[1], "Gr");
    std::strcpy(modelo.ElementoCelda[2], "Pref");
    modelo.RectCelda[0] = {2, 0, 32, 14};
    modelo.RectCelda[1] = {34, 0, 60, 14};
    modelo.RectCelda[2] = {62, 0, 70, 14};
    modelo.NumLineas = 1;
    modelo.AltoCelda = 16;
    modelo.AnchoCelda = 76;
    modelo.AnchoPapel = 297;
    modelo.AltoPapel = 210;
    report::PdfEngine engine;
    engine.setFileName(escuela.dir.filePath(QStringLiteral("semanas")));

    TFormHorarios form(modelo, FuentesModelos[3][0], 4, false);
    form.Entidades = {0, 1, 2};
    form.ConstruirInforme();
    ASSERT_TRUE(report::exportReport(form.QR, engine));

    const QImage pagina = pdfPageInGrey(engine.outputPath(), 1, 48);
    const QString problema = compareWithReference(pagina, ZENTOS_REFERENCES, QStringLiteral("horarios_profesores.png"));
    EXPECT_TRUE(problema.isEmpty()) << problema.toStdString();
}

} // namespace
