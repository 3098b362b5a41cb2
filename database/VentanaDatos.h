#pragma once

#include <QString>

// What the section checks ask of the data-entry window. The defaults stand
// for no window: the class-line page showing TablaAsig sorted by subject,
// with nothing to show or hide.
class VentanaDatos
{
public:
    virtual ~VentanaDatos() = default;

    // The class-line page shows TablaAsigEstruct rather than TablaAsig.
    virtual bool AsigEstructEnPagina() const { return false; }
    // IndiceAsig: the index by which the class-line page sorts.
    virtual QString IndiceAsig() const { return QStringLiteral("ASIG"); }
    // The filter bar of the class-line page (Panel6) shown, its menu item
    // MFiltro and the main window's SpeedButtonFiltro and MFiltro enabled.
    virtual void MostrarFiltroAsig() {}
    // Class lines have findings: the filter combo boxes emptied and Panel6
    // hidden; when the page shows a filtered TablaAsig, the filter dialog
    // cleared, the filter off, the filter commands disabled, the index set to
    // IndiceAsig and the page renumbered; then TabAsig made the active page.
    virtual void MostrarTodasLasLineas() {}
    // The tab of the teacher-distribution page TabAsigProf shown.
    virtual void MostrarPaginaAsigProf() {}
};

// The data-entry window once it has installed itself; the defaults before.
VentanaDatos &ventanaDatos();
// nullptr goes back to the defaults.
void setVentanaDatos(VentanaDatos *ventana);
