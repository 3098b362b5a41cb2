/*
 * Runs the one-timetable-per-page report for both the preview and the PDF export. A caller resets
 * the selection, points ModeloImpresion at a layout model and only then calls EjecutarHorario,
 * which builds the form and hands it to a callback. The selection, the model pointer and the
 * colour flag are globals that carry the choices from one step to the next.
 */
#include "printing/HorarioPorPagina.h"

#include "database/DataMod.h"
#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"
#include "platform/report/PdfEngine.h"
#include "platform/report/ReportError.h"
#include "printing/FormHorario.h"
#include "printing/SeleccionImpresion.h"
#include "shell/ErrorAplicacion.h"
#include "shell/MarcosTrabajo.h"

#include <QApplication>

#include <algorithm>

ModeloCelda *ModeloImpresion = nullptr;
bool ImprimirColor = false;

report::PdfEngine &gtPDFEngine1()
{
    // Made on first use and kept until the program ends, so settings left on it by one caller are
    // still there for the next.
    static report::PdfEngine engine;
    return engine;
}

ModeloCelda &ModeloActualDe(int tipo)
{
    // tipo counts from 1, the arrays from 0. The clamp turns a stored index outside the range into
    // the nearest model, so -3 gives model 0; tipo itself must be valid.
    return ModelosCelda[tipo - 1][std::clamp(ModeloActual[tipo - 1], 0, ModelosPorVista - 1)];
}

void ReiniciarSeleccion(int tipo)
{
    SeleccionImpresion &sel = SeleccionDe(TipoImpresion::UnoPorPagina);
    // Cleared whole first, so that no list or range of an earlier run survives into this one.
    sel = {};
    if (VentanaSoluc *ventana = ventanaSolucDe(MarcoSoluc))
        sel.AbrevActual = ventana->AbrevActual(tipo);
}

namespace {

const char *TablaDe(int tipo)
{
    return tipo == 1 ? "PROF.DBF" : tipo == 2 ? "GRUP.DBF" : "AULA.DBF";
}

QString IndiceDeLaRejilla(int tipo)
{
    if (!DataMod)
        return {};
    const dbase::Table &tabla = tipo == 1 ? DataMod->TablaProf : tipo == 2 ? DataMod->TablaGrup : DataMod->TablaAula;
    return tabla.indexName();
}

// Tied to a scope so that an exception from ConstruirInforme also takes the cursor off: Qt stacks
// override cursors, and each one set needs its own restore.
struct CursorEspera
{
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void EjecutarHorario(int tipo, const std::function<void(TFormHorario &)> &salida)
{
    ModeloCelda &modelo = *ModeloImpresion;
    const FuentesModelo &fuentes = FuentesModelos[tipo - 1][std::clamp(ModeloActual[tipo - 1], 0, ModelosPorVista - 1)];
    try {
        TFormHorario form(modelo, fuentes, tipo, ImprimirColor);
        form.Tabla.setTableName(QLatin1String(TablaDe(tipo)));
        form.Tabla.open();
        form.Tabla.setIndexName(IndiceDeLaRejilla(tipo));
        {
            // This block ends before salida runs, so a modal preview does not open under the wait
            // cursor.
            CursorEspera espera;
            form.ConstruirInforme();
        }
        salida(form);
        form.Tabla.close();
    } catch (const report::ReportError &error) {
        MostrarErrorAplicacion(error.message());
    } catch (const dbase::DatabaseError &error) {
        MostrarErrorAplicacion(error.message());
    }
}

void ExportarHorarioPDF(int tipo, const QByteArray &lista)
{
    ReiniciarSeleccion(tipo);
    SeleccionDe(TipoImpresion::UnoPorPagina).ListaAbrev = lista;
    ModeloImpresion = &ModeloActualDe(tipo);
    EjecutarHorario(tipo, [](TFormHorario &form) {
        report::PdfEngine &engine = gtPDFEngine1();
        const bool abrir = engine.openAfterCreate();
        // The engine is shared, so its flag is switched off just for this export and put back on
        // both ways out. The rethrow lets the handlers in EjecutarHorario show the error.
        engine.setOpenAfterCreate(false);
        try {
            report::exportReport(form.QR, engine);
        } catch (...) {
            engine.setOpenAfterCreate(abrir);
            throw;
        }
        engine.setOpenAfterCreate(abrir);
    });
}
