/*
 * Matches each list report of the print command with its form class and runs it through one
 * template. Previsualizar builds the form, looks at the Tag its set-up left, and previews the
 * report or lets it go. Table and report errors end there in the error box, so code after a call
 * to it still runs.
 */
#include "printing/ImprimirListas.h"

#include "printing/FormConexPrint.h"
#include "printing/FormEstructPr.h"
#include "printing/FormListas.h"
#include "printing/FormListasb.h"
#include "printing/FormListasc.h"
#include "printing/FormListasd.h"
#include "printing/FormListasE.h"
#include "printing/FormListasf.h"

#include "core/Idioma.h"
#include "database/VentanaDatos.h"
#include "platform/Mensaje.h"
#include "platform/dbase/DbError.h"
#include "platform/report/ReportError.h"
#include "shell/ErrorAplicacion.h"
#include "shell/TextosIdioma.h"

namespace {

// What a confirmed report needs just before its preview: the connections
// list opens its tables only then.
template <class Informe>
void AntesDeLaVista(Informe &)
{
}

// Overload resolution prefers this plain function to the template above, so the connections list
// alone gets the extra step; a cancelled one never reaches it.
void AntesDeLaVista(TFormConexPrint &conexiones)
{
    conexiones.AbrirTablas();
}

// A report of the set-up dialog's answer: previewed when confirmed, or in
// any case when siempre is set.
template <class Informe, class... Argumentos>
void Previsualizar(bool siempre, Argumentos &...argumentos)
{
    // Construction is inside the try because it already does work that can throw. The report is a
    // local, destroyed on leaving the block, whether by cancel, preview or error.
    try {
        Informe informe(argumentos...);
        if (informe.Tag != 0 || siempre) {
            AntesDeLaVista(informe);
            informe.QR.preview();
        }
    } catch (const dbase::DatabaseError &error) {
        MostrarErrorAplicacion(error.message());
    } catch (const report::ReportError &error) {
        MostrarErrorAplicacion(error.message());
    }
}

void ListaGenerica()
{
    // Read before the report runs, so the test below uses the source as it was when the command
    // came.
    const FuenteLista fuente = FuenteDeLista();
    Previsualizar<TFormListas>(false);
    if (fuente == FuenteLista::Incidencias || fuente == FuenteLista::Errores)
        ventanaDatos().MostrarPref();
}

bool IncluirListaAsignaturas()
{
    // The escape is the cp1252 opening question mark. It ends at the "I" because that is no hex
    // digit; a text starting with A to F would be swallowed into it.
    return Mensaje(TextoTraducido("SIncluirListAsig", "\xBFIncluir lista de asignaturas?"), TituloAtencion,
                   MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace

void ImprimirListado(InformeImpresion informe)
{
    switch (informe) {
    case InformeImpresion::ListaGenerica:
        ListaGenerica();
        break;
    case InformeImpresion::ListaConexiones:
        Previsualizar<TFormConexPrint>(false);
        break;
    case InformeImpresion::ListaDePagina:
        // Answering no prints the generic list instead, along with its follow-up on the data page.
        if (IncluirListaAsignaturas())
            Previsualizar<TFormEstructPr>(false);
        else
            ListaGenerica();
        break;
    case InformeImpresion::ResumenPref:
        Previsualizar<TFormListasb>(false);
        break;
    case InformeImpresion::TablasCruzadas:
        Previsualizar<TFormListasc>(false);
        break;
    case InformeImpresion::ListaSesiones:
        Previsualizar<TFormListasd>(false);
        break;
    case InformeImpresion::InformacionHorarios:
        Previsualizar<TFormListasE>(false);
        break;
    // EjecutarInforme sends here whatever it does not handle itself, so other values must pass
    // quietly.
    default:
        break;
    }
}

void ImprimirSesionesQuitadas(QWidget &ventana)
{
    Previsualizar<TFormListasf>(true, ventana);
}
