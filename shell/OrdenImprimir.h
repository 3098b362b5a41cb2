#pragma once

// The Print command: which report belongs to what the user is looking at.
// The reports live above the shell; the program installs the command that
// runs them, and tests install their own.

#include <QString>

#include <functional>

enum class InformeImpresion {
    SinInforme,          // nothing to print here
    ListaGenerica,       // the incidents, the error list or a data page
    ListaConexiones,     // the connections page
    ListaDePagina,       // teachers, groups or rooms: asks whether to list their subjects
    ResumenPref,         // the preference count
    TablasCruzadas,      // teachers, groups and subjects
    HorarioPorPagina,    // one timetable per page
    HorariosPorPagina,   // several timetables per page
    ListaSesiones,       // the session lists of the solution window
    InformacionHorarios, // timetable information and availability
};

// What the command looks at, in the order it looks.
struct EstadoImpresion
{
    bool incidenciasActivas = false; // the incidents window is the active window
    bool panelDatos = false;         // PanelSBDatos shown: the data-entry window
    bool panelSoluc = false;         // PanelSBSoluc shown: a solution window
    bool erroresConFoco = false;     // the data-entry window's error grid
    QString paginaDatos;             // objectName of the data page shown
    QString paginaSoluc;             // objectName of the solution page shown
    QString paginaOtros;             // and of the page chosen under "Otros informes"
};

InformeImpresion InformeDeImpresion(const EstadoImpresion &estado);

// Runs the report chosen; the program installs it.
using OrdenImprimir = std::function<void(InformeImpresion)>;
void setOrdenImprimir(OrdenImprimir orden);
void EjecutarOrdenImprimir(InformeImpresion informe);
