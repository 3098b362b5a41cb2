/*
 * Replaces the current solution with newly built sessions, in a fixed order: two questions,
 * closing the windows, emptying the solution, Numerar, Apila, and last the flags that record
 * success.
 */
#include "shell/Solucion.h"

#include "shell/Documento.h"
#include "shell/TextosIdioma.h"

#include "document/ServiciosDocumento.h"

#include "database/ComprobarSeccion.h"

#include "core/Apila.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Numerar.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/Paths.h"

namespace {

bool preguntar(QByteArrayView texto)
{
    return Mensaje(texto, TituloAdvertencia, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace

bool NuevaSolucion()
{
    // Nothing is thrown away after a save that failed.
    if (!PreguntarSalvar(MB_YESNO))
        return false;
    if (!preguntar(TextoTraducido("SSolucEliminada", "La soluci\xF3n actual ser\xE1 eliminada. \xBF" "Continuar?")))
        return false;

    // Held at 0 only while the solution windows close, then set to 1 whatever it was before.
    ComprobarActivo = 0;
    serviciosDocumento().CerrarMarcosSoluc();
    ComprobarActivo = 1;

    VaciarSolucion(true);
    // The pieces are gone until Apila builds new ones.
    SesionesCreadas = 0;
    {
        // The guard covers both Numerar and Apila and ends with the block, also on the early
        // returns.
        SinPreguntarComprobaciones sinPreguntar;
        if (!Numerar()) {
            serviciosDocumento().CrearMarcoDatos();
            return false;
        }
        if (!Apila())
            return false;
    }
    // Reached only when both steps succeeded; otherwise SesionesCreadas stays 0.
    SesionesCreadas = 1;
    SesionesAlDia = 0;
    Modificado = 0;
    ClavesPendientes = 1;
    serviciosDocumento().PonerTitulo();
    serviciosDocumento().CrearMarcoSoluc();
    return true;
}
