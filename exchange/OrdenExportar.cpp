#include "exchange/OrdenExportar.h"

#include "exchange/Exportadores.h"
#include "exchange/FormAsistenteExportar.h"

#include "shell/ErrorAplicacion.h"
#include "shell/Main.h"

#include "platform/Conversion.h"
#include "platform/dbase/DbError.h"

namespace {

// Both writers; false after an error has been shown, the wizard then not
// to be opened.
bool EscribirTablas()
{
    try {
        Exportar();
        Exportar2();
        return true;
    } catch (const dbase::DatabaseError &error) {
        MostrarErrorAplicacion(error.message());
    } catch (const ConversionError &error) {
        MostrarErrorAplicacion(error.message());
    }
    return false;
}

} // namespace

void MExportarClick(TMainForm &principal)
{
    if (!EscribirTablas())
        return;
    TFormAsistenteExportar asistente(&principal);
    FormAsistenteExportar = &asistente;
    TMainForm::DialogoModal(asistente);
    FormAsistenteExportar = nullptr;
}
