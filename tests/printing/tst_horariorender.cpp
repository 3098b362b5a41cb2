#include "printing/HorarioPorPagina.h"

#include "core/Estructura.h"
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

} // namespace
