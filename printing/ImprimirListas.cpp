#include "printing/ImprimirListas.h"

#include "printing/FormConexPrint.h"
#include "printing/FormEstructPr.h"
#include "printing/FormListas.h"
#include "printing/FormListasb.h"
#include "printing/FormListasc.h"

#include "core/Idioma.h"
#include "database/VentanaDatos.h"
#include "platform/Mensaje.h"
#include "platform/dbase/DbError.h"
#include "platform/report/ReportError.h"
#include "shell/ErrorAplicacion.h"
#include "shell/Traduccion.h"

#include <functional>

namespace {

// antes runs on the confirmed report just before its preview.
template <class Informe>
void Previsualizar(const std::function<void(Informe &)> &antes = {})
{
    try {
        Informe informe;
        if (informe.Tag != 0) {
            if (antes)
                antes(informe);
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
    const FuenteLista fuente = FuenteDeLista();
    Previsualizar<TFormListas>();
    if (fuente == FuenteLista::Incidencias || fuente == FuenteLista::Errores)
        ventanaDatos().MostrarPref();
}

bool IncluirListaAsignaturas()
{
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
        Previsualizar<TFormConexPrint>([](TFormConexPrint &conexiones) { conexiones.AbrirTablas(); });
        break;
    case InformeImpresion::ListaDePagina:
        if (IncluirListaAsignaturas())
            Previsualizar<TFormEstructPr>();
        else
            ListaGenerica();
        break;
    case InformeImpresion::ResumenPref:
        Previsualizar<TFormListasb>();
        break;
    case InformeImpresion::TablasCruzadas:
        Previsualizar<TFormListasc>();
        break;
    default:
        break;
    }
}
