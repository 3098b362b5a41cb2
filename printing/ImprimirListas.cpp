#include "printing/ImprimirListas.h"

#include "printing/FormListas.h"
#include "printing/FormListasb.h"
#include "printing/FormListasc.h"

#include "database/VentanaDatos.h"
#include "platform/dbase/DbError.h"
#include "platform/report/ReportError.h"
#include "shell/ErrorAplicacion.h"

namespace {

template <class Informe>
void Previsualizar()
{
    try {
        Informe informe;
        if (informe.Tag != 0)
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
        Previsualizar<TFormListas>();
        if (fuente == FuenteLista::Incidencias || fuente == FuenteLista::Errores)
            ventanaDatos().MostrarPref();
        break;
    }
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
