/*
 * Launches a generation from start to finish: checks the data, prepares the run, opens the window
 * and afterwards shows any incidents recorded. One GenerationRun lives for the whole program and
 * is shared by every launch; TFormGenerar takes over as its host while open, and HostSinVentana
 * serves it the rest of the time.
 */
#include "generationwindow/Lanzador.h"

#include "generationwindow/Generar.h"
#include "generationwindow/FormIncidencias.h"
#include "generationwindow/FormSelecAula.h"

#include "shell/Main.h"
#include "shell/TextosIdioma.h"
#include "shell/Traduccion.h"

#include "document/ServiciosDocumento.h"

#include "generation/GenerationRun.h"
#include "generation/Lanzamiento.h"
#include "generation/Incidencias.h"

#include "database/DataMod.h"
#include "database/Error.h"
#include "database/VentanaDatos.h"

#include "core/Idioma.h"
#include "core/Programa.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/dbase/DbError.h"

namespace {

// Empty means no fixed seed. A value set stays in force for each later launch until it is
// replaced.
std::optional<std::uint64_t> semillaFija;

bool hayIncidencias()
{
    try {
        dbase::Table tabla(QString::fromLatin1(AliasIncidencias), QString::fromLatin1(TablaIncidencias));
        tabla.open();
        tabla.setIndexName(QStringLiteral("NASIG"));
        const bool filas = !tabla.isEmpty();
        tabla.close();
        return filas;
    } catch (const dbase::DatabaseError &) {
        // No table, no incidents: writing one that failed was reported then.
        return false;
    }
}

// FormIncidencias points to a local object, so it must be cleared before returning. CerrarTabla
// runs after a failed open as well.
void mostrarIncidencias()
{
    TFormIncidencias lista(MainForm);
    TMainForm::TraducirForm(lista);
    FormIncidencias = &lista;
    try {
        lista.AbrirTabla();
        lista.exec();
    } catch (const dbase::DatabaseError &e) {
        Mensaje(toCp1252(e.message()), TituloAtencion, MB_OK | MB_ICONSTOP);
    }
    lista.CerrarTabla();
    FormIncidencias = nullptr;
}

// Hosts the run outside the generation window: a hand move asks its room
// question with the chooser.
class HostSinVentana : public HeadlessHost
{
public:
    RespuestaAula SeleccionarAula(const PreguntaAula &pregunta) override { return PreguntarAula(pregunta); }
};

} // namespace

GenerationRun &RunGeneracion()
{
    // Declared before run, so it is built first and destroyed last; run keeps using it as host.
    static HostSinVentana sinVentana;
    static GenerationRun run(sinVentana);
    return run;
}

void setSemillaGeneracion(std::optional<std::uint64_t> semilla)
{
    semillaFija = semilla;
}

// Each check returns before the window is opened, so a refused launch leaves no window behind.
void LanzarGeneracion(const QByteArray &modo)
{
    VentanaDatos &datos = ventanaDatos();
    datos.TodoAMemoria();
    if (NAsigs <= 0) {
        char aviso[TamTextoIdioma];
        Mensaje(TextoIdioma("SNoHayAsig", "No hay asignaturas para colocar.", aviso), TituloAtencion,
                MB_OK | MB_ICONSTOP);
        return;
    }
    // The findings stay in the error list under the data pages.
    if (datos.ComprobarTodo() != 0)
        return;

    // The run's state, its random source and keyword, and the incidents
    // table emptied before the window opens.
    GenerationRun &run = RunGeneracion();
    if (!PrepararLanzamiento(run, modo, semillaFija))
        return;
    datos.AsigATabla();
    datos.MostrarPaginaNomAsg();

    {
        // The inner block destroys the window, and so restores the former host, before the
        // solution frame and the incidents are dealt with.
        TFormGenerar ventana(MainForm, run);
        FormGenerar = &ventana;
        TMainForm::TraducirForm(ventana);
        if (MainForm && MainForm->AsistenteGenerarActivo)
            ventana.AplicarPotenciaAsistente();
        ventana.exec();
        FormGenerar = nullptr;
    }

    // An existing solution frame is kept, and none is created while HayErrores is not 0.
    if (HayErrores == 0 && !serviciosDocumento().HayMarcoSoluc())
        serviciosDocumento().CrearMarcoSoluc();
    if (hayIncidencias())
        mostrarIncidencias();
}
