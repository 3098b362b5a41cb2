#pragma once

// The data-entry window: twelve pages over the working tables of the data
// module, with the error list of the data check under them. It keeps the
// working tables and the core in step: filled from the core (or carried into
// it after an import) when it is made, each page committed when the user
// leaves it, every page committed and checked before a generation.

#include "shell/GridDatos.h"
#include "dataentry/CuadroCruzado.h"
#include "dataentry/Deposito.h"
#include "dataentry/CombosEditables.h"
#include "dataentry/ModelosGrids.h"
#include "dataentry/PestanasDatos.h"
#include "dataentry/TablasDatos.h"

#include "database/VentanaDatos.h"

#include "core/Registros.h"

#include "platform/dbase/DataSource.h"
#include "platform/dbase/Table.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class CriteriosFiltroAsig;
struct CamposLinea;
class NavegadorTabla;
class QAbstractButton;
class QLabel;
class QListWidget;
class QComboBox;
class QToolButton;
class SelectorDatos;
class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTableView;
class QTableWidget;
class ModeloCruzado;
class TMainForm;
namespace dbase {
class TableModel;
}

// The remembered sort field of the grid pages, for the whole program.
enum class OrdenPagina { NomAsg, AsigProf, Asig, Prof, Grup, Aula, Conex, Depart };
extern std::array<QString, 8> CamposOrden;
// "ABREV" for the subject names, "ASIG" for the others, as the program starts.
void CamposOrdenIniciales();

// The editing commands that the window switches together with their twins in
// the main window's Edit menu and tool bar.
enum class OrdenEdicion {
    Cortar, Copiar, Pegar, Borrar, Insertar, SuprimirLinea, RecuperarLinea, DuplicarLinea, ReplicarLinea, Filtro,
    Buscar, EnviaraDepart
};

// The optional subject catalogue of the pickers ("MatIB.dbf" in the ZTEMP
// folder), open, or null: no file there, or one the table layer refused,
// after its message.
std::unique_ptr<dbase::Table> AbrirCatalogo();

// After an import: every teacher's department is in TablaDepart, an empty or
// blank one written as "-"; the list is never left empty.
void ReconstruirDepartamentos();

// The title of a lines grid's column from the language's keys, "~" a line
// break. PROF, GRUP and AULA0 carry the mark of the page's sort field s:
// "Prof.~(abr)" sorted by PROF, "Prof.~(num)" by PROFN.
QString TituloColumnaLineas(const QByteArray &campo, const QString &s = {});

// N (and N2 with it) of the rows the table shows numbered 1, 2, 3 ... in its
// current order, in one walk over their bookmarks; the others keep theirs. The table is left ordered by N on its first row.
void RenumerarTabla(dbase::Table &tabla);

class TMarcoDatos : public QMainWindow, public VentanaDatos
{
    Q_OBJECT

public:
    // Runs FormCreate with the main window's Tag as its mode: 0 fills the
    // working tables from the core, 1 carries them into it.
    explicit TMarcoDatos(TMainForm &principal);
    ~TMarcoDatos() override;

    void FormCreate();
    // The window got or lost the focus (a docked window is never activated
    // itself); its own dialogs take no focus away from it.
    void FormActivate();
    void FormDeactivate();
    void FormClose();
    void FormResize();
    void SplitErroresResize();
    void PageControlEnter();
    void PageControlExit();
    void gridErroresEnter();
    void gridErroresDblClick();
    // Before and after a page the user chooses; a page set from code runs
    // its Show handler only.
    virtual void PageControlChanging();
    virtual void PageControlChange();
    // Before a row of a page is written.
    void DataSourcesUpdateData();
    // After a navigator of the teachers, groups or rooms page moved its row,
    // and after its insert button.
    void wwDBNavigatorClick();
    void wwDBNavigator1InsertClick();
    void wwNavButton7Click();
    void wwNavButton21Click();

    // pagina on view, from code: its Show handler, which sets the page state
    // below, runs when it was not on view.
    void MostrarPagina(PaginaMarco pagina);
    PaginaMarco PaginaEnVista() const { return m_paginaEnVista; }
    // Builds the pages whose building waits until they are first shown, for
    // whoever lists every text of the window.
    void CompletarPaginas();
    // What the tab at visible index visible shows.
    AspectoPestana Pestana(int visible) const;

    // VentanaDatos
    int ComprobarTodo() override;
    void Renumerar() override;
    int Alto() const override;
    int PosicionSplitErrores() const override;
    void SetPosicionSplitErrores(int posicion) override;
    void OcultarBuscar() override;
    // "B&uscar": the find window opened or shown again, captioned after the
    // active column (FormBuscar.cpp).
    void Buscar() override { MBuscarClick(); }
    void MBuscarClick();
    void TituloBuscar();
    void PonerFuente(const FuenteGuardada &fuente) override;
    QString Pagina() const override;
    bool ErroresConFoco() const override;
    int ColumnasResPref() const override;
    int FilasResPref() const override;
    int AnchoColumnaResPref(int columna) const override;
    QString CeldaResPref(int columna, int fila) const override;
    const CuadroPGA &EstadoPGA() const override { return PGA.Estado(); }
    int AsigEnCeldaPGA(int fila, int columna) const override { return PGA.AsigEnCeldaPGA(fila, columna); }
    bool AsigEstructEnPagina() const override;
    QString IndiceAsig() const override;
    void MostrarPaginaAsigProf() override;
    void MostrarPaginaNomAsg() override { MostrarPagina(PaginaMarco::TabNomAsg); }
    PaginaDatos PaginaActiva() const override;

    // The row commands of the grid pages (OrdenesFilas.cpp); on the cross
    // table cut, copy, paste and delete act on the current cell's line.
    void Cortar() override;
    void Copiar() override;
    void Pegar() override;
    void Borrar() override;
    void InsertarLinea() override;
    void SuprimirLinea(bool preguntar) override;
    void RecuperarLinea() override;
    void DuplicarLinea() override;
    void ReplicarLinea(int en) override;
    // Deposito.dbf ready for TablaActual and empty; false after the table
    // layer's message when it cannot be.
    bool PrepararDeposito();
    // The deposit holds rows of a table of another structure.
    bool DepositoDistinto() const;
    std::unique_ptr<dbase::Table> TablaDeposito;

    void TodoAMemoria() override;
    void HabilitarGeneracion() override;
    void ConfirmarPagina();
    void DesactivarEdicion();
    void HabilitarOrden(OrdenEdicion orden, bool habilitada);
    bool OrdenHabilitada(OrdenEdicion orden) const;

    // The transfers of the subject names, teachers, groups and rooms.
    virtual void NomAsgATabla();
    virtual void ProfesATabla();
    virtual void GruposATabla();
    virtual void AulasATabla();
    virtual void NomAsgsAMemoria();
    virtual void ProfesAMemoria();
    virtual void GruposAMemoria();
    virtual void AulasAMemoria();

    // The teacher distribution, connections and concert types between the
    // core and their working tables (PaginasMenores.cpp).
    virtual void ConexATabla();
    void AsigProfATabla() override;
    virtual void AsigProfsAMemoria();
    // The current row of TablaAsigProf into core record id.
    virtual void AsigProfAMemoria(int id);
    virtual void ConciertoATabla();
    virtual void ConciertosAMemoria();
    // The department rows between the core and their working table
    // (PaginaDepart.cpp); the current row of TablaAsigDepart into record id.
    virtual void AsigDepartATabla();
    virtual void AsigDepartsAMemoria();
    virtual void AsigDepartAMemoria(int id);
    // The side tool of the page on view docked into the main window's
    // PanelInfo, the others hidden (HerramientasLaterales.cpp): the
    // preferences on the teachers, groups, rooms, lines and cross-table
    // pages, the subject colours on the subject names, the connection tool
    // on the connections, with LFlex "Flexible" while the connection is one.
    void MostrarPref() override;
    virtual void MostrarColorNomAsg();
    virtual void MostrarDistriConex();
    // The preference tool on the current row, unless the tables are being
    // loaded or checked or the tool is hidden.
    void ActualizarPref() override;
    // What the current row of the page shows in the preference tool: the
    // line, with its group, teacher and room, or the teacher, group or room.
    void CargarPrefFila();
    // The current row of the lines table TablaActual, with alternative rooms
    // the room of the current column.
    void CargarPrefLinea();
    // The distribution of the current teacher into LBAsigProf.
    virtual void ListarAsigProfDeProfesor();
    // An edited subject-name row into the core, its abbreviation into the
    // rows that use it.
    virtual void DataSourceNomAsgDataChange();
    // A field of the subject-name row changed: a used activity stays one.
    void DBGridNomAsgFieldChanged(dbase::Field &campo);
    // The lines of the teacher, group or room row follow it; an edited row
    // goes into the core and renames what refers to it.
    void DataSourceProfDataChange();
    void DataSourceGrupDataChange();
    void DataSourceAulaDataChange();
    // The connections page: the lines of the connection the navigator or
    // the search moved to, numbered 1, 2, ...
    virtual void DataSourceConexDataChange();
    void wwNavButton42Click();
    QString LFlex() const override;
    // The teacher-distribution page: an edited row into the core, a "." of
    // a new row turned into "-" when the cell moves, the teacher picker
    // retargeted by the column it opens in.
    void DataSourceAsigProfDataChange();
    void DBGridAsigDeProfCellChanged();
    void TabAsigProfEnter();
    void wwDBLookupComboDlgProfes2Enter();
    // An edited concert type into its record.
    void DataSourceConciertoDataChange();

    // The departments page (PaginaDepart.cpp): the current department's
    // rows, its teachers, their number and the department's weekly hours.
    void TotalesDepart() override;
    void DataSourceDepartDataChange();
    void DataSourceAsigDepartDataChange();
    // Before a department row is written.
    void DataSourceEstructUpdateData();
    void DBGridAsigDepartCellChanged();
    void DBGridAsigDepartEnter();
    void DBGridAsigDepartExit();
    void wwDBLookupComboDlgProfes3Enter();
    void BMarcarDepartClick();
    void BDesmarcarDepartClick();
    // The button that turns the active rows of the current department into
    // class lines once they pass their checks.
    void BCrearAsignaturasClick();
    // The rows of a department gathered from class lines: without
    // seleccion the current department's, from the lines of its teachers;
    // with it the lines of those IDs filed under departamento. The table is
    // refilled from the core after.
    void ReconstruirDepart(const QByteArray &departamento, const std::unordered_set<int> *seleccion = nullptr);
    void BReconstruirDepartClick();
    // The lines selected in the current grid sent to the department the
    // search dialog finds.
    void MEnviaraDepartClick();
    void EnviarADepart() override { MEnviaraDepartClick(); }
    // The current department's tables for the departments program, copied
    // to a folder the user picks; and that program's answer taken back from one.
    void BExportarDepartClick();
    void BImportarDepartClick();
    SelectorDatos *wwDBLookupComboDlgProfes3 = nullptr;
    NavegadorTabla *wwDBNavigator4 = nullptr;
    QTableView *DBGridProfesDepart = nullptr;
    QLabel *LDepartDepart2 = nullptr;
    QLabel *LNumProfDepart2 = nullptr;
    QLabel *LTotalHorasDepart2 = nullptr;

    // The texts that translating the window by component names does not
    // reach, and the pages, columns and controls the options show or hide.
    void AplicarIdioma() override;
    // Hides the columns of the class lines the document does not use; it
    // never shows one again.
    void OcultarColumnasOpcionales();
    // The lines of the connection the list stands on, in the page's order
    // and numbered 1, 2, ...
    void filtrarConexion();

    // The grids' shared handlers (GridsDatos.cpp), on the page on view.
    // The letter colour of the title of campo.
    QColor DBGridCalcTitleAttributes(const QByteArray &campo) const;
    // A click on the title of campo: the page sorted by it, renumbered and
    // copied back into the core; the mark title of the lines clears marks.
    void DBGridTitleButtonClick(const QByteArray &campo);
    // A press in a grid, after it made the row current: Ctrl and Shift select.
    void DBGridMouseDown(Qt::MouseButton boton, Qt::KeyboardModifiers teclas);
    void DBGridKeyUp();
    void DBGridCalcCellColors(const QTableView &grid, QStyleOptionViewItem &opcion, const QModelIndex &index) const;
    // The rows selected in grid.
    SeleccionFilas &Seleccion(const QTableView *grid) { return m_seleccion[grid]; }
    // The bulk-add buttons of the teachers, rooms and groups panels: the
    // dialog, then the page committed to the core (AnadirDesdePaneles.cpp).
    void BAnadirProfesClick();
    void BAnadirAulasClick();
    void BAnadirGrupoClick();
    // The sort buttons of the teachers, rooms and groups panels, by the button's Tag.
    void BOrdenarProfClick(int tag);
    void BOrdenarAulasClick(int tag);
    void BOrdenarGruposClick(int tag);

    // The class-lines page, its grids, pickers and filters (PaginaAsig.cpp).
    void AsigATabla() override;
    virtual void AsigsAMemoria();
    // The current row of TablaActual into core record Id, and what that
    // commit derives back into the row.
    void AsigAMemoria(int Id);
    void AsigAFila(int Id);
    void AplicarFiltroCombos();
    void CBFiltroChange();
    void FiltrarAsig() override;
    void MostrarFiltroAsig() override;
    void MostrarTodasLasLineas() override;
    FiltrosAsig Filtros() const override;
    void DBGridAsigEnter();
    void DBGridAsigExit();
    void DBGridAsigEstructEnter();
    void DBGridAsigEstructExit();
    void DBGridAsigCellChanged();
    void DBGridAsigEstructCellChanged();
    void DataSourceAsigDataChange();
    void DataSourceAsigEstructDataChange();
    void wwDBLookupComboDlgNomAsgEnter();
    void wwDBLookupComboDlgNomAsgUserButton1Click(dbase::Table &lista);
    void wwDBLookupComboDlgNomAsgUserButton2Click(dbase::Table &lista);
    void wwDBLookupComboDlgNomActivEnter();
    void wwDBLookupComboDlgNomAsg2Enter();
    // The picker of a lines grid's column (ASIG, GRUP, PROF, AULA0 .. AULA4,
    // ACTIV, CCONCIERTO), null for the others.
    SelectorDatos *Selector(QByteArrayView campo) const;

    QComboBox *CBAsigFiltro = nullptr;
    QComboBox *CBGrupFiltro = nullptr;
    QComboBox *CBProfFiltro = nullptr;
    QComboBox *CBAulaFiltro = nullptr;
    QComboBox *CBConexFiltro = nullptr;
    // The five filter combos above are made editable the first time the
    // lines page comes into view; this makes them editable now.
    void CombosFiltroEditables() { m_combosFiltro.hacerEditables(); }
    QToolButton *DBGridAsigIButton = nullptr;
    std::unique_ptr<CriteriosFiltroAsig> wwFilterDialogAsig;
    SelectorDatos *wwDBLookupComboDlgNomAsg = nullptr;
    SelectorDatos *wwDBLookupComboDlgNomAsg2 = nullptr;
    SelectorDatos *wwDBLookupComboDlgProfes2 = nullptr;
    // The focus is in the lines grid of an entity or connections page.
    bool FocoEnLineas = false;

    // The preference summary for the kind of the button's Tag: 1 the lines
    // of the subjects, 2 groups, 3 teachers, 4 rooms, among those the four
    // pickers' patterns name (ResumenPref.cpp).
    void BResPrefClick(int tag);
    QLineEdit *wwDBLookupComboDlgNomAsg1 = nullptr;
    QLineEdit *wwDBLookupComboDlgProfes1 = nullptr;
    QLineEdit *wwDBLookupComboDlgGrupos1 = nullptr;
    QLineEdit *wwDBLookupComboDlgAulas1 = nullptr;

    // The Show handlers of the pages.
    virtual void TabNomAsgShow();
    virtual void TabProfesShow();
    virtual void TabGruposShow();
    virtual void TabAulasShow();
    virtual void TabDepartShow();
    virtual void TabPGAShow();
    virtual void TabAsigShow();
    virtual void TabAsigProfShow();
    virtual void TabConexShow();
    virtual void TabResPrefShow();
    virtual void TabComentShow();
    virtual void TabConciertoShow();

    // What the page on view works on.
    QTableView *GridActual = nullptr;
    dbase::Table *TablaActual = nullptr;
    dbase::Table *TablaEntidad = nullptr;
    std::vector<Entidad> *EntidadesActuales = nullptr;
    bool Traducido = false;
    std::unique_ptr<dbase::Table> TablaCatalogo;

    QSplitter *SplitErrores = nullptr;
    PestanasDatos *PageControl = nullptr;
    std::array<QWidget *, NumPaginas> Tabs{};
    QTableView *gridErrores = nullptr;
    // The model of one of the data grids above and below, given to the grid
    // now if its page has not been in view yet.
    dbase::TableModel *ModeloDe(QTableView *grid) { return m_modelosGrids.modelo(grid); }
    QTableView *DBGridNomAsg = nullptr;
    QTableView *DBGridAsigProf = nullptr;
    QTableView *DBGridAsigGrup = nullptr;
    QTableView *DBGridAsigAula = nullptr;
    QTableView *DBGridAsigDepart = nullptr;
    // The cross table of the page "Pr/Gr/As" (PaginaPGA.cpp): its state,
    // the view over it and the edit panel above it.
    CuadroCruzado PGA;
    QTableView *OvcTablePGA = nullptr;
    ModeloCruzado *ModeloPGA = nullptr;
    QWidget *Panel5 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QLineEdit *wwDBLookupComboDlgAsig2 = nullptr;
    QLineEdit *wwDBLookupComboDlgProf2 = nullptr;
    QLineEdit *wwDBLookupComboDlgGrup2 = nullptr;
    QLineEdit *wwDBLookupComboDlgAulas2 = nullptr;
    QLineEdit *wwDBLookupComboDlgNomActiv2 = nullptr;
    QLineEdit *EdNAlum = nullptr;
    QLineEdit *EdEdificio = nullptr;
    QLineEdit *EdNHoras = nullptr;
    QLineEdit *EdSesion = nullptr;
    QComboBox *wwDBComboTipoHora2 = nullptr;
    QLineEdit *EdNCon = nullptr;
    QLineEdit *EdNConFlex = nullptr;
    QComboBox *wwDBComboBoxNivelCon2 = nullptr;
    QLineEdit *EdSesicon = nullptr;
    // The table laid out for the current kinds: its cells filled from the
    // lines, only the third kind's lookup enabled, the panel filled for the
    // current cell.
    void MontarTablaPGA();
    // The edit panel filled from a cell, which becomes the view's current
    // cell again.
    void OvcTablePGAActiveCellChanged(int fila, int columna);
    // The panel written into the line of the cell, a new line made when the
    // cell has none and a third entity was chosen.
    void OvcTablePGADoneEdit(int fila, int columna);
    // A panel field got or lost the focus; its text was changed meanwhile.
    void EditValoresPGAEnter(QWidget *campo);
    void EditValoresPGAExit(bool modificado);
    // An entity lookup (subject, teacher, group or activity) was left.
    void wwDBLookupComboDlgPGAExit(bool modificado);
    void BOtraAsigClick();
    void BNuevaAsigClick();
    // The kind buttons' Tag: 1 teachers, 2 groups, 3 subject names.
    void BFilasPGAClick(int tag);
    void BColumPGAClick(int tag);
    // A press and a release of the left button at a point of the view's viewport.
    void OvcTablePGAMouseDown(const QPoint &punto);
    void OvcTablePGAMouseUp(const QPoint &punto);
    QTableView *DBGridAsig = nullptr;
    QTableView *DBGridAsigDeProf = nullptr;
    QTableView *DBGridConex = nullptr;
    QTableWidget *SGResPref = nullptr;
    QPlainTextEdit *MemoComent = nullptr;
    QTableView *DBGridConcierto = nullptr;
    QWidget *Panel1 = nullptr;
    QWidget *Panel2 = nullptr;
    QWidget *Panel3 = nullptr;
    QWidget *Panel6 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QListWidget *LBAsigProf = nullptr;
    NavegadorTabla *wwDBNavigatorConex = nullptr;
    QLabel *DBTextConex = nullptr;
    // objectName "LFlex": "Flexible" while the current connection is one.
    QLabel *EtiquetaFlex = nullptr;

    dbase::DataSource DataSourceNomAsg, DataSourceProf, DataSourceGrup, DataSourceAula, DataSourceAsig,
        DataSourceAsigEstruct, DataSourceAsigProf, DataSourceConcierto, DataSourceConex, DataSourceDepart,
        DataSourceAsigDepart;

protected:
    void resizeEvent(QResizeEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    struct ParOrden
    {
        QAction *ventana;
        std::vector<QObject *> gemelos;
    };

    void crearComponentes();
    void crearPaginas();
    void crearPaneles();
    void crearMenu();
    void conectarMenu();
    // The row TablaActual stands on appended to the deposit, with the
    // conditions of its class line beside it.
    void aDeposito();
    // A row inserted into TablaActual from the deposit's current row,
    // numbered n, with campo set to valor when campo is given, tied to core
    // record id and written there.
    void desdeDeposito(int n, int id, const CondicionesLinea &condiciones, const char *campo = nullptr,
                       const QByteArray &valor = {});
    // The page shows a grid over an open table.
    bool hayPaginaTabla() const;
    // Whether the deposit can be pasted on the page.
    bool depositoUtil() const;
    // The conditions carried beside deposit row k.
    const CondicionesLinea &condicionesDeposito(std::size_t k) const;
    bool suprimirLinea(bool preguntar);
    bool esPaginaLineas() const;
    // The rows of the selection list of the grid, in list order, handed to
    // fila one at a time with the table on them; the table returns to
    // volverA, else to its first row.
    void recorrerSeleccion(const std::function<void()> &fila, dbase::Table::Bookmark volverA);
    void crearPaginaAsig();
    // The teacher distribution, connections, comments and concert-type
    // pages' own controls (PaginasMenores.cpp).
    void crearPaginasMenores();
    void crearPaginaResPref();
    // The cross table's page: panel, kind buttons, view and menu (PaginaPGA.cpp).
    void crearPaginaPGA();
    // The cross table's page is built when it is first shown: its tab is
    // hidden unless the user asks for it, and its controls are many.
    void completarPagina(PaginaMarco pagina);
    // The lists of the cross table from the working tables in their order.
    void listasPGA();
    // The panel as typed.
    PanelLinea panelPGA() const;
    // The view's current cell put back on FilaPGA, ColumnaPGA and the view
    // repainted.
    void repintarPGA();
    // The cross table's cut, copy, paste and delete.
    void cortarPGA();
    void copiarPGA();
    void pegarPGA();
    void borrarPGA();
    // The kind buttons pressed as the kinds are.
    void botonesTipoPGA();
    // The four side tools hidden.
    void ocultarHerramientas();
    // The departments page's own controls (PaginaDepart.cpp).
    void crearPaginaDepart();
    // The rows and teachers of the current department shown, numbered 1, 2, ...
    void filtrarDepart();
    // MARCA of every row of the current department.
    void marcarDepart(bool activa);
    // The print commands off on a page that prints nothing.
    void desactivarImpresion();
    void seguirGridLineas(QTableView *grid);
    std::optional<int> lineaEditadaAMemoria(dbase::Table &tabla);
    void cambioDeFilaLineas(dbase::Table &tabla);
    void sesionesDeLasHoras(dbase::Table &tabla);
    void dejarFilaLineas();
    void rellenarCombosFiltro();
    // The internal columns and those of ocultas hidden.
    QTableView *crearGrid(QWidget *pagina, const char *nombre, dbase::Table *tabla, QByteArrayList ocultas = {});
    // A detail panel: its navigator and an edit per field of tabla, each
    // named as given.
    QWidget *crearPanelEntidad(QWidget *pagina, const char *panel, const char *navegador, dbase::Table &tabla,
                               std::initializer_list<std::pair<const char *, const char *>> campos);
    void seguirFoco(QWidget *anterior, QWidget *nuevo);
    void cambioDePestana(int indice);
    // The Show handler of pagina also runs when it is on view already, with siempre.
    void mostrarPagina(PaginaMarco pagina, bool siempre);
    void ponerPagina(QTableView *grid, dbase::Table *tabla, dbase::Table *entidad);
    void mostrarPanelesDatos();
    void habilitarGeneracion(bool conErrores);
    void commitEntidades(OrdenPagina orden, const char *tipo, bool conexiones);
    void mostrarEntidades(ClaseEntidad clase, QTableView *grid);
    void filtrarLineas(ClaseEntidad clase);
    void entidadCambia(ClaseEntidad clase);
    void sincronizarSoluc(ClaseEntidad clase, const QByteArray &abrev);
    void commitLineas(OrdenPagina orden);
    void cargarComentario();
    void confirmarComentario();
    void titulosLineas();
    void ordenarEntidades(ClaseEntidad clase, const char *indice);
    void lineasAMemoriaTrasOrdenar();
    void desactivarMarcas();
    void textosDeColumnas();
    void ponerColumnasLineas(QTableView *grid);
    void colorearGrids();
    void crearBotonesOrden();
    void crearBotonesAnadir();
    QAbstractButton *botonPrincipal(const char *nombre) const;

    TMainForm &m_principal;
    PaginaMarco m_paginaEnVista = PaginaMarco::TabNomAsg;
    bool m_desdeCodigo = false;
    // AsigsAMemoria, writing what each row's commit derives back into the
    // rows only with derivados: a table rebuilt from the core right after
    // is only read. True when the keys it assigned still hold at its end: no
    // teacher distribution row was added after them.
    bool lineasAMemoria(bool derivados);
    // The current row of TablaActual into core record Id; false when the
    // row is no class line's (AsigAMemoria's first step).
    bool leerLinea(int Id);
    // The same with the fields of TablaActual, a lines table, already found.
    bool leerLinea(int Id, const CamposLinea &fila);
    bool m_activa = false;
    bool m_enPaginas = false;
    std::array<ParOrden, 12> m_ordenes{};
    std::vector<std::unique_ptr<dbase::TableModel>> m_modelos;
    ModelosGrids m_modelosGrids;
    CombosEditables m_combosFiltro;
    // PonerFuente without giving the grids out of view their model first.
    void ponerLetra(const FuenteGuardada &fuente);
    int m_splitErrores = 0;
    std::vector<SelectorDatos *> m_selectores;
    bool m_filtrando = false;
    std::map<const QTableView *, SeleccionFilas> m_seleccion;
    // The first subject name of a new document is being opened, not written.
    bool m_abriendoNombre = false;
    // The optional lines columns hidden in this window.
    QByteArrayList m_columnasOcultas;
    // The conditions of the class lines in the deposit, one per deposit row.
    std::vector<CondicionesLinea> m_condicionesDeposito;
    // The data comment shown in the memo ended with a line break.
    bool m_comentarioConSaltoFinal = false;
    // The department row on view changed since the grid's cell last moved.
    bool m_filaDepartCambiada = false;
    // The record number of each entity table last met by its row change.
    std::array<int, 3> m_ultimaFila{-1, -1, -1};
};

// The filter of the class lines of an entity row: the lines whose column
// equals its abbreviation (a room's only when it is their only room; the
// rooms' "*" row those left to choose), none for an empty table.
QString FiltroLineas(ClaseEntidad clase, bool hayFilas, const QByteArray &abrev);

// The columns of grid as wide as the characters its fields take, kept so
// whenever the grid's rows are read again.
void AnchosEnCaracteres(QTableView &grid, std::function<int(const QByteArray &campo)> caracteres);
