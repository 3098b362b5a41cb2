#include "printing/ImprimirListas.h"

#include "printing/FormListas.h"
#include "printing/FormListasb.h"
#include "printing/FormListasc.h"
#include "printing/FormListasd.h"
#include "printing/FormListasE.h"
#include "printing/FormListasf.h"

#include "database/VentanaDatos.h"
#include "platform/dbase/DbError.h"
#include "platform/report/ReportError.h"
#include "shell/ErrorAplicacion.h"

namespace {

// A report of the set-up dialog's answer: previewed when confirmed, or in
// any case when siempre is set.
template <class Informe, class... Argumentos>
void Previsualizar(bool siempre, Argumentos &...argumentos)
{
    try {
        Informe informe(argumentos...);
        if (informe.Tag != 0 || siempre)
            informe.QR.preview();
    } catch (const dbase::DatabaseError &error) {
        MostrarErrorAplicacion(error.message());
    } catch (const report::ReportError &error) {
        MostrarErrorAplicacion(error.message());
    }
}

} // namespace

void ImprimirListado(InformeImpresion informe)
{
    switch (informe) {
    case InformeImpresion::ListaGenerica: {
        const FuenteLista fuente = FuenteDeLista();
        Previsualizar<TFormListas>(false);
        if (fuente == FuenteLista::Incidencias || fuente == FuenteLista::Errores)
            ventanaDatos().MostrarPref();
        break;
    }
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
    default:
        break;
    }
}

void ImprimirSesionesQuitadas(QWidget &ventana)
{
    Previsualizar<TFormListasf>(true, ventana);
}
