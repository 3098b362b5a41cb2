/*
 * Prints the several-per-page timetables of views 4 to 6. ImprimirHorarios clears its own
 * selection, points ModeloImpresionHorarios at the view's layout model, fills both from the dialog
 * and passes the window's listed entities to EjecutarHorarios, which builds the form and gives it
 * to a callback. The pointer must be set before EjecutarHorarios is called; the colour choice
 * travels as an argument.
 */
#include "printing/ImprimirHorarios.h"

#include "core/Idioma.h"
#include "core/ModeloCelda.h"
#include "platform/Cp1252.h"
#include "platform/report/ReportError.h"
#include "printing/FormHorarios.h"
#include "printing/FormSelecImprimir.h"
#include "printing/HorarioPorPagina.h"
#include "printing/ImprimirHorario.h"
#include "printing/SeleccionImpresion.h"
#include "shell/ErrorAplicacion.h"
#include "shell/Main.h"
#include "shell/MarcosTrabajo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

ModeloCelda *ModeloImpresionHorarios = nullptr;

void EjecutarHorarios(int vista, bool imprimirColor, const std::vector<int> &entidades,
                      const std::function<void(TFormHorarios &)> &salida)
{
    // The same clamp as in ModeloActualDe, so fonts and layout model come from the same index;
    // view 4 reads row 3.
    const FuentesModelo &fuentes = FuentesModelos[vista - 1][std::clamp(ModeloActual[vista - 1], 0, ModelosPorVista - 1)];
    try {
        TFormHorarios form(*ModeloImpresionHorarios, fuentes, vista, imprimirColor);
        // Handed over before ConstruirInforme, which takes no arguments and finds its input in the
        // form.
        form.Entidades = entidades;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        form.ConstruirInforme();
        QApplication::restoreOverrideCursor();
        salida(form);
    } catch (const report::ReportError &error) {
        MostrarErrorAplicacion(error.message());
    }
}

void ImprimirHorarios()
{
    VentanaSoluc *ventana = ventanaSolucDe(MarcoSoluc);
    const int vista = ventana ? ventana->Vista() : 0;
    // Having no solution window gives 0 and ends here too.
    if (vista < 4 || vista > 6)
        return;
    SeleccionImpresion &sel = SeleccionDe(TipoImpresion::VariosPorPagina);
    // Emptied before the dialog opens, so a cancelled run leaves an empty selection behind.
    sel = {};
    ModeloImpresionHorarios = &ModeloActualDe(vista);
    bool imprimirColor = false;
    {
        TFormSelecImprimir dialogo(MarcoSoluc->window(), vista);
        TMainForm::TraducirForm(dialogo);
        dialogo.setWindowTitle(dialogo.windowTitle() + u' ' + fromCp1252(TextoTraducido("SHorario", "Horario")) + u' '
                               + PluralDeVista(vista));
        RotularModelo(dialogo, vista);
        if (dialogo.exec() != QDialog::Accepted)
            return;
        imprimirColor = (ModeloImpresionHorarios->Color & ColorAlImprimir) != 0;
        LeerPapel(dialogo, *ModeloImpresionHorarios);
        // The first value stands where the single-page run passes its "current timetable" box,
        // which has no part here. The last is true for view 4, the teachers.
        sel = LeerSeleccion({false, dialogo.EdDesde->text(), dialogo.EdHasta->text(), dialogo.EdAbrevHorarios->text(),
                             dialogo.EdDepart->currentText()},
                            vista == 4);
    }
    QApplication::processEvents();
    EjecutarHorarios(vista, imprimirColor, ventana->Listadas(), [](TFormHorarios &form) { form.QR.preview(); });
}
