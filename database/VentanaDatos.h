#pragma once

#include <QString>

struct FuenteGuardada;

// What the section checks, the main window and the generation launcher ask
// of the data-entry window. The defaults stand for no window, or for its
// empty placeholder: the class-line page showing TablaAsig sorted by
// subject, nothing to show or hide, nothing to commit, and the full check
// over the core alone.
class VentanaDatos
{
public:
    virtual ~VentanaDatos() = default;

    // The full check of the data (ComprobarDatos): HayErrores afterwards.
    virtual int ComprobarTodo();
    // Renumbers N of the table the current page shows, in display order.
    virtual void Renumerar() {}
    // The window's height, and the top of its error list under the pages:
    // the list is closed while it is the height.
    virtual int Alto() const { return 0; }
    virtual int PosicionSplitErrores() const { return 0; }
    virtual void SetPosicionSplitErrores(int /*posicion*/) {}
    // Hides the find window when it is shown.
    virtual void OcultarBuscar() {}

    // The general font for its grids and the comments memo.
    virtual void PonerFuente(const FuenteGuardada & /*fuente*/) {}
    // The objectName of the page shown ("TabProfes", "TabGrupos", ...).
    virtual QString Pagina() const { return {}; }

    // The editing commands the main window's menu and tool bar pass on.
    virtual void Cortar() {}
    virtual void Copiar() {}
    virtual void Pegar() {}
    virtual void Borrar() {}
    virtual void InsertarLinea() {}
    // With preguntar, asks before deleting a subject name in use.
    virtual void SuprimirLinea(bool /*preguntar*/) {}
    virtual void RecuperarLinea() {}
    virtual void DuplicarLinea() {}
    // The current line into every teacher (1) or every group (2).
    virtual void ReplicarLinea(int /*en*/) {}
    virtual void FiltrarAsig() {}
    virtual void Buscar() {}
    virtual void EnviarADepart() {}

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
