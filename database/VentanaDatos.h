#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

struct FuenteGuardada;

namespace dbase {
class Field;
class Table;
} // namespace dbase

// The pages of the data-entry window that the row events tell apart.
enum class PaginaDatos { Otra, TabProfes, TabGrupos, TabAulas, TabAsig, TabConex };

// The texts of the filter bar of the class-line page; a new line takes them over.
struct FiltrosAsig
{
    QString asig, prof, grup, aula, conex;
};

// The cross table of the page "Pr/Gr/As": the kind letters of its rows and
// columns ('P' teachers, 'G' groups, 'A' subject names) and the entities of
// each kind as core indexes, in the order of their data tables. A list ends
// at its first Ninguno; a full one has none and ends at its capacity.
struct CuadroPGA
{
    char FilasPGA = 'P';
    char ColumnasPGA = 'G';
    std::vector<std::int32_t> ProfesPGA, GruposPGA, NomAsgsPGA;
};

// The entries of the list of kind tipo up to its first Ninguno and never past
// the kind's capacity (1000 teachers, 1000 groups, 4000 subject names);
// nothing for any other letter.
std::span<const std::int32_t> ListaPGA(const CuadroPGA &cuadro, char tipo);

// What the section checks, the row events, the main window and the
// generation launcher ask of the data-entry window. The defaults stand for no
// window, or for its empty placeholder: the class-line page showing TablaAsig
// sorted by subject, no filters, nothing to show, hide, refill or commit, the
// full check over the core alone; a new teacher, group or room still reaches
// the core.
class VentanaDatos
{
public:
    virtual ~VentanaDatos() = default;

    // The full check of the data (ComprobarDatos): HayErrores afterwards.
    virtual int ComprobarTodo();
    // Every page carried into the core, as before a generation.
    virtual void TodoAMemoria() {}
    // The generation commands enabled as the findings of the last check allow.
    virtual void HabilitarGeneracion() {}
    // Renumbers N of the table the current page shows, in display order.
    virtual void Renumerar() {}
    // The window's height, and the top of its error list under the pages:
    // the list is closed while it is the height.
    virtual int Alto() const { return 0; }
    virtual int PosicionSplitErrores() const { return 0; }
    virtual void SetPosicionSplitErrores(int /*posicion*/) {}
    // Hides the find window when it is shown.
    virtual void OcultarBuscar() {}
    // The language just changed: the grids' titles and the dialogs the
    // window owns take its texts.
    virtual void AplicarIdioma() {}

    // The general font for its grids and the comments memo.
    virtual void PonerFuente(const FuenteGuardada & /*fuente*/) {}
    // The objectName of the page shown ("TabProfes", "TabGrupos", ...).
    virtual QString Pagina() const { return {}; }
    // The error list gridErrores has the focus.
    virtual bool ErroresConFoco() const { return false; }
    // The side tool of the page shown brought up to date: the preference
    // grid on the pages that have one.
    virtual void MostrarPref() {}

    // The string grid SGResPref of the page "Resumen de pref." as it shows:
    // its size, each column's width in screen pixels and each cell's text.
    virtual int ColumnasResPref() const { return 0; }
    virtual int FilasResPref() const { return 0; }
    virtual int AnchoColumnaResPref(int /*columna*/) const { return 0; }
    virtual QString CeldaResPref(int /*columna*/, int /*fila*/) const { return {}; }

    // The cross table of the page "Pr/Gr/As", as its page last set it.
    virtual const CuadroPGA &EstadoPGA() const;
    // The class line shown in a cell of the cross table, row and column
    // counted from 1; Ninguno when the cell is empty.
    virtual int AsigEnCeldaPGA(int fila, int columna) const;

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
    // The subject-names page TabNomAsg made the active page.
    virtual void MostrarPaginaNomAsg() {}

    virtual PaginaDatos PaginaActiva() const { return PaginaDatos::Otra; }
    virtual FiltrosAsig Filtros() const { return {}; }
    // LFlex of the connections page: the translated "Flexible" while the
    // current connection is flexible, else empty.
    virtual QString LFlex() const { return {}; }

    // The preference window shows the current row of the page.
    virtual void ActualizarPref() {}
    // The current row of TablaProf (TablaGrup, TablaAula) into core record id.
    virtual void ProfAMemoria(int id);
    virtual void GrupoAMemoria(int id);
    virtual void AulaAMemoria(int id);
    // The working class-line and teacher-distribution tables filled again from the core.
    virtual void AsigATabla() {}
    virtual void AsigProfATabla() {}
    // The totals of the departments page computed again.
    virtual void TotalesDepart() {}

    // Set by the row events, read and cleared by the window's page commit.
    int FilasCambiadas = 0;
    int DatosCambiados = 0;
};

// The data-entry window once it has installed itself; the defaults before.
VentanaDatos &ventanaDatos();
// nullptr goes back to the defaults.
void setVentanaDatos(VentanaDatos *ventana);

// The copy of a page row into its core record: teachers take ABREV, N,
// NOMBRE, DEPART, EMAIL, MAXHDIA and MINHDIA; groups ABREV, N, TURNO, NIVEL,
// CURSO, GRUPO, TUTOR, DESCRIP, MAXALUM and BANDAH; rooms ABREV, N, NOMBRE,
// EDIFICIO and MAXALUM. The record gets an empty occupancy grid when it has
// none, and the table's count grows to hold it. Nothing for an id outside the table.
void ProfAMemoria(int id);
void GrupoAMemoria(int id);
void AulaAMemoria(int id);

// The fields of the teachers', groups' and rooms' tables those copies read,
// found by name once for many rows (the field that is missing throws here).
struct CamposTablaProf
{
    explicit CamposTablaProf(dbase::Table &t);
    dbase::Table &tabla;
    const dbase::Field &abrev, &n, &nombre, &depart, &email, &maxhdia, &minhdia;
};
struct CamposTablaGrup
{
    explicit CamposTablaGrup(dbase::Table &t);
    dbase::Table &tabla;
    const dbase::Field &abrev, &n, &turno, &nivel, &curso, &grupo, &tutor, &descrip, &maxalum, &bandah;
};
struct CamposTablaAula
{
    explicit CamposTablaAula(dbase::Table &t);
    dbase::Table &tabla;
    const dbase::Field &abrev, &n, &nombre, &edificio, &maxalum;
};
// The same copies of the current row of the fields' table.
void ProfAMemoria(const CamposTablaProf &campos, int id);
void GrupoAMemoria(const CamposTablaGrup &campos, int id);
void AulaAMemoria(const CamposTablaAula &campos, int id);
