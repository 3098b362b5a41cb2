#pragma once

// The solution window: the one timetable of the core seen by one teacher,
// group or room, or by all of them side by side, with the report pages and
// the comments. Up to ten are open; each keeps its own view and owner.

#include "solution/DrawGrid.h"
#include "solution/Informes.h"
#include "solution/RejillaHorario.h"

#include "shell/MarcosTrabajo.h"

#include "core/Tablas.h"

#include "platform/dbase/DataSource.h"
#include "platform/dbase/Table.h"

#include <QFont>
#include <QMap>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class MemoLimitado;
class RejillaInforme;
struct ModeloCelda;

// The owners of the all-owners views, row r of the grid showing entry r - 1;
// shared by every window, they describe the view listed last.
inline constexpr int MaxEntidadesListadas = 1000;
extern std::array<int, MaxEntidadesListadas> EntidadesListadas;
extern int NumEntidadesListadas;

// The cell picked last by mouse or keyboard in any window: day, half-hour
// of the day and time frame.
extern int DiaPulsado;
extern int HoraPulsada;
extern int MarcoPulsado;

// Where the last press on a timetable grid started: the cell's day, slot
// and owner as CeldaActual gives them, its session (-1 none) and its free
// text (-1 none).
extern int DiaArrastre;
extern int HoraArrastre;
extern int EntidadArrastre;
extern int SesionArrastre;
extern int TextoArrastre;

// The report table and the field sorted last by a title click in any
// window ("TablaSinColocarASIG"); its title is red in every window.
extern QString ClaveOrdenInforme;

// Tabs drawn as rounded blocks in the colour of their page.
class PestanasColor : public QTabBar
{
    Q_OBJECT

public:
    explicit PestanasColor(QWidget *parent = nullptr);

    // The colour of page i.
    static QColor ColorPestana(int i);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TMarcoSoluc : public QWidget, public VentanaSoluc
{
    Q_OBJECT

public:
    // Builds every component and runs FormCreate.
    explicit TMarcoSoluc(QWidget *principal);
    ~TMarcoSoluc() override;

    // VentanaSoluc
    void Refrescar() override;
    int Vista() const override;
    QString Pagina() const override;
    void SituarEn(const QString &tabla, const QByteArray &abreviatura) override;
    void OrdenarTabla(const QString &tabla, const QString &indice) override;
    // Opens the cell-layout designer for the view's model, then lays the
    // grid out again with the view's current model, whichever button closed
    // the designer; nothing while no designer is registered.
    void ConfigurarCelda() override;
    QString InformeActual() const override { return m_informeActual; }
    // Every report column's title in the current language; the columns the
    // timetable does not use hidden.
    void TraducirInformes() override;
    // The report grids' cells and titles.
    void PonerFuente(const FuenteGuardada &fuente) override;

    // The focus came into the window: with data errors the data-entry
    // window takes it and nothing else happens; else the navigators take
    // the data pages' order, FormActivate, and the timetable grid shown the
    // focus.
    void PageControlEnter();
    // The whole window painted again.
    void PageControlExit();
    // InformeActual names the report of the page under "Otros informes";
    // "Aulas disp." keeps the name its showing gave.
    void PageControlOtrosEnter();
    // The sessions rebuilt when the automatic reorganisation is on and the
    // data changed since, the class-line table kept on its row; then this is
    // the current solution window and the main window works on it.
    void FormActivate();
    void FormDeactivate();
    void PageControlChange();
    void PageControlOtrosChange();
    // The owner of the view follows the current row of a navigation table.
    void DataSourceProfDataChange() { SeleccionarTitular(TablaProf, Profes); }
    void DataSourceGrupDataChange() { SeleccionarTitular(TablaGrup, Grupos); }
    void DataSourceAulaDataChange() { SeleccionarTitular(TablaAula, Aulas); }
    // The current cell of a timetable grid picked as a mouse press would.
    void DrawGridKeyUp(DrawGrid &grid);
    // A left press on a timetable grid picks the cell under it, in the time
    // frames the "Ver Marcos:" boxes show, as the start of a drag; a press
    // off every cell picks nothing and keeps the last pick.
    void DrawGridMouseDown(DrawGrid &grid, const QPoint &punto);
    // The release of a press on a cell holding a session or free text:
    // what was pressed moved to the cell released on (in the press's time
    // frame), checked and previewed as one undo step; a refused move puts
    // it back as it was, chosen rooms included.
    void DrawGridMouseUp(DrawGrid &grid, const QPoint &punto);
    // Opens the session editor on the cell; the second press of the double
    // click starts no drag.
    void DrawGridDblClick();
    // The marker of the half-hour under the pointer in a single-owner
    // grid, drawn over the cells; none over a cell of the other time frame.
    void DrawGridMouseMove(DrawGrid &grid, const QPoint &punto);
    // The same along the columns of an all-owners grid, at the hovered
    // owner's row; none on a session's later pieces.
    void DrawGridMouseMove2(DrawGrid &grid, const QPoint &punto);
    // The marker's rectangle (one pixel around the one drawn) while shown.
    std::optional<QRect> Marca() const { return MarcaDibujada ? std::optional(RectMarca) : std::nullopt; }
    // 0 idle, 1 a press on a cell waits for its release, -1 the next press
    // is ignored.
    int EstadoArrastre() const { return Arrastrando; }
    // The cell the current grid's current cell stands for: 1 with its day,
    // slot and owner, 0 on a report page or off the used owners' weeks.
    int CeldaActual(int &dia, int &slot, int &titular) const;
    // A scrolled grid is painted whole again: its blocks span rows.
    void DrawGridsTopLeftChanged();
    // The "Ver Marcos:" boxes show or hide a time frame at once.
    void CBVerMarcoAulaClick() { Refrescar(); }
    // The session information window for session a and free text t, or
    // hidden where this page has nothing to show in it.
    void MostrarInfoSesion(int a, int t);

    // A report page shown: its table emptied and filled again from the core.
    void MostrarPaginaInforme(Informe informe);
    // The grid menu's commands usable once the sessions are built and the
    // data hold no errors; a command not yet in the program never is.
    void PopupMenuSolPopup();
    // Sorts the report by the column clicked, where it can be sorted.
    void DBGridSinColocarTitleButtonClick(Informe informe, const QByteArray &campo);
    // Red for the column ClaveOrdenInforme names, black for the others.
    QColor DBGridSinColocarCalcTitleAttributes(Informe informe, const QByteArray &campo) const;
    void DataSourceInformesDataChange();
    void DBGridInformesEnter() { MostrarSesionInforme(); }
    // The session of the current report row in the information window.
    void MostrarSesionInforme();
    // A report's grid, built now if its page was never shown; none in a
    // window made without the data module.
    RejillaInforme *RejillaDe(Informe informe);

    // The comments page shown: the solution's comment and the owner's in
    // their memos, "Aplicar a:" the owner's abbreviation.
    void TabComentShow();
    // Left: the solution's comment stored, and the owner's comment for every
    // owner of the kind whose abbreviation matches the first 10 characters
    // of "Aplicar a:" (case kept); an emptied comment stores nothing.
    void TabComentExit();

    // The report rows' menus: copy, edit and the generation commands once
    // the sessions are built and the data hold no errors; copy and the
    // wizard always.
    void PopupMenuSinColocarPopup();
    void PopupMenuOtrosInformesPopup();
    // The session of the current row of the session report in view: held
    // for pasting; opened in the session editor, then held; placed ("Sin
    // colocar" only) or moved (any other session report, else the cell
    // CeldaActual gives, in the frame last clicked) by a generation run of
    // the edited session. Nothing on another page, on an empty report or on
    // a row naming a session the core no longer has.
    void MCopiar1Click();
    void MEditar2Click();
    void MPonerGenerarClick();
    void MMoverGenerarClick();
    // The generation wizard on the page the clicked item's name chooses.
    void MAsistentePonerGenerarClick(QObject *emisor);
    void MAsistenteMoverGenerarClick(QObject *emisor);
    void EditarFila() override { MEditar2Click(); }
    void CopiarFila() override { MCopiar1Click(); }
    void PonerGenerar() override { MPonerGenerarClick(); }
    void MoverGenerar() override { MMoverGenerarClick(); }

    // The grid menu's flag commands on the cell CeldaActual gives, then
    // Refrescar; nothing off a cell.
    void MFijarClick();
    void MFijartodoClick();
    void MFijarhorarioClick();
    void MMarcarClick();
    void MMarcartodoClick();
    // The cell's session, or else its free text, held for pasting.
    void MCopiarClick();
    // The cell's session taken out of the timetable and held, as one undo
    // step; a cell with only a free text holds the text, which stays; an
    // empty cell cuts the session the information window shows.
    void MQuitarClick();
    // The permute dialog on the cell's session, or on the one the session
    // fields find from an empty cell; nothing off a cell.
    void MPermutarClick();
    // The exchange dialog and the exchange it asks for; nothing off a cell.
    void MIntercambiarClick();
    // What copy or cut holds put at the cell, checked and previewed, as one
    // undo step; a session moved back so that its held piece lands there.
    void MPonerClick();
    // The session editor on the cell: its own session, or else the
    // unplaced session held; the grid disabled while it is open.
    void MEditarClick();
    // The main window's buttons run them.
    void Permutar() override { MPermutarClick(); }
    void Intercambiar() override { MIntercambiarClick(); }
    void CopiarCelda() override { MCopiarClick(); }
    void Quitar() override { MQuitarClick(); }
    void Poner() override { MPonerClick(); }
    void EditarCelda() override { MEditarClick(); }
    void Fijar() override { MFijarClick(); }
    void FijarTodo() override { MFijartodoClick(); }
    void FijarHorario() override { MFijarhorarioClick(); }
    void Marcar() override { MMarcarClick(); }
    void MarcarTodo() override { MMarcartodoClick(); }
    // The selection dialog, then the timetables it chose as text on the
    // clipboard; Cancel leaves the clipboard as it was.
    void CopiarHorarioClip() override;
    void CopiarHorariosClip() override;

    // One entry of the undo step being made, seen in this window's view;
    // answers as the core's AnotarDeshacer (LogDeshacerLleno when full).
    int AnotarDeshacer(int sesion, int texto, int origen, int destino);

    // Whether the print command applies to the page shown.
    bool Imprimible() const override { return m_imprimible; }
    QByteArray AbrevActual(int tipo) override;
    bool VerMarco(int tipo, int marco) const override;
    // EntidadesListadas on an all-owners view.
    std::vector<int> Listadas() const override;
    QString PaginaOtros() const override { return PageControlOtros->currentWidget()->objectName(); }
    std::vector<Entidad> *TablaEntidadActual() const { return TablaEntidad; }
    int Titular() const { return IndiceEntidad; }
    int VistaActual() const { return VistaHorario; }
    DrawGrid *Rejilla() const { return GridActual; }
    int HorasMostradas() const { return HorasVistas; }

    QTabWidget *PageControl;
    QTabWidget *PageControlOtros;
    DrawGrid *DrawGridProf, *DrawGridGrup, *DrawGridAula, *DrawGridProfes, *DrawGridGrupos, *DrawGridAulas;
    QLabel *LVerMarcosProfe, *LVerMarcosAula;
    QCheckBox *CBVerMarco0Prof, *CBVerMarco1Prof, *CBVerMarco0Aula, *CBVerMarco1Aula;
    QMenu *PopupMenuSol;
    QMenu *PopupMenuSinColocar = nullptr, *PopupMenuOtrosInformes = nullptr;
    MemoLimitado *MemoComent = nullptr, *MemoComentIndiv = nullptr;
    QLineEdit *EdAplicar = nullptr;

    dbase::Table TablaProf, TablaGrup, TablaAula;
    dbase::DataSource DataSourceProf{&TablaProf};
    dbase::DataSource DataSourceGrup{&TablaGrup};
    dbase::DataSource DataSourceAula{&TablaAula};

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // TablaProf, TablaGrup or TablaAula by that name, null for another.
    dbase::Table *tablaPorNombre(const QString &tabla);
    void crearComponentes();
    QWidget *crearPagina(const char *nombre, const char *titulo);
    QWidget *crearCabecera(QWidget *pagina, std::initializer_list<const char *> textos, dbase::Table &tabla,
                           dbase::Table *lista, const QByteArray &campoNombre, const char *busqueda,
                           const char *tituloBusqueda);
    DrawGrid *crearRejilla(QWidget *pagina, const char *nombre, bool todosLosDuenos = false);
    void crearMenu();
    void crearRejillasInforme();
    // A report's grid as if built with the window: the captions and the
    // font given so far, shown at once on a page in view.
    RejillaInforme *crearRejillaInforme(Informe informe);
    // A caption of a report's column, kept for its grid yet to be built.
    void ponerTituloInforme(Informe informe, const QByteArray &campo, const QString &titulo);
    void crearMenusInforme();
    // Regenerar and the data page renumbered, the class-line columns of
    // unused features hidden, the class-line table back on its row.
    void reorganizar();
    void crearPaginaComentarios();
    // The tool windows docked beside the solution hidden.
    static void ocultarLaterales();
    // Records in use of Profes, Grupos or Aulas.
    static int cuenta(const std::vector<Entidad> *tabla);
    // The menu of a report's grid; none for the teachers' figures.
    QMenu *menuDeInforme(Informe informe) const;
    void habilitarOrdenesFila(QMenu &menu, std::initializer_list<const char *> nombres);
    // A key of the grid's menu pressed in a report grid runs its item.
    bool teclaDeInforme(RejillaInforme &rejilla, QEvent &evento);
    // POSICION of the current row of the session report in view, of "Sin
    // colocar" or of any other; -1 where there is none.
    int sesionDeFila(bool sinColocar) const;
    int sesionDeFilaActiva() const;
    // The session report named by InformeActual painted again.
    void repintarInforme();
    // The session report of the page in view, none on another page.
    std::optional<Informe> informeDeSesionesActivo() const;
    void FormCreate();
    void FormDestroy();
    void abrirTablas();
    void mostrarCabeceras();

    // The page's view, 1 to 6; 0 for a report page.
    int vistaDePagina(const QWidget *pagina) const;
    dbase::Table &tablaDeVista(int vista);
    DrawGrid *rejillaDeVista(int vista) const;
    ModeloCelda &modeloDeVista(int vista) const;
    // The grid's rows and columns for the view. Lays out the hours shown.
    void PrepararRejilla(DrawGrid &grid, ModeloCelda &modelo);
    void listarTitulares(dbase::Table &tabla, bool sinAsterisco);
    void SeleccionarTitular(dbase::Table &tabla, std::vector<Entidad> &entidades);
    // Paints a timetable grid: a single owner's headers, then the hour column
    // and the day columns from the top visible row down; or row 0 and each
    // visible owner row of an all-owners grid from its left visible column.
    void DibujarRejillaHorario(DrawGrid &grid, QPainter &pintor);
    // What the layout, hit test and painters read of this window.
    EstadoVista estadoVista() const;
    // The figures of this window's view and owner into the information
    // window; false where there are none to give.
    void mostrarCifras();
    // Cell (dia, slot) of owner titular picked: the information window
    // shows its session and free text.
    void mostrarCelda(int dia, int slot, int titular, int sesion, int texto);
    // The hit test of a press or release at punto of the current grid, in
    // time frame marco (none: as the "Ver Marcos:" boxes choose); the
    // picked day, slot and frame, and the owner of an all-owners view, set.
    bool PulsarPunto(DrawGrid &grid, const QPoint &punto, std::optional<int> marco);
    // Moves the marker to the slot under punto, or clears it.
    void MoverMarca(DrawGrid &grid, const QPoint &punto);
    void DibujarMarca(QPainter &pintor) const;
    // Where a point of the viewport lies in the grid, for the hit test.
    static PuntoRejilla puntoRejilla(const DrawGrid &grid, const QPoint &punto);
    // The drag cursor over every widget, or gone.
    static void PonerCursorArrastre(bool arrastrando);
    // The clipboard copy of a single-owner view, or of an all-owners one.
    void copiarClip(bool todos);
    // Runs a flag command on the cell picked, then Refrescar.
    void ordenCelda(void (*orden)(const std::vector<Entidad> &, int, int, int, int));

    std::vector<Entidad> *TablaEntidad = nullptr;
    int IndiceEntidad = 0;
    int HorasVistas = 0;
    ModeloCelda *Modelo = nullptr;
    DrawGrid *GridActual = nullptr;
    int VistaHorario = 1;
    int NumColumnas = 0;
    int NumFilas = 0;
    int AltoLetra = 0;
    int Arrastrando = 0;
    QRect RectMarca;
    int MarcaDibujada = 0;

    bool m_imprimible = true;
    bool m_seleccionando = false;
    // Each grid's header widgets.
    QWidget *m_cabeceraProf = nullptr, *m_cabeceraGrup = nullptr, *m_cabeceraAula = nullptr;
    std::vector<QAction *> m_ordenes;
    QMetaObject::Connection m_foco;
    QString m_informeActual;
    // Each report page, and its grid once built: but for the first page of
    // each tab widget a page builds its grid when first shown, most are
    // never looked at.
    std::array<QWidget *, NumInformes> m_paginasInforme{};
    std::array<RejillaInforme *, NumInformes> m_rejillas{};
    std::array<QMap<QByteArray, QString>, NumInformes> m_titulosInforme;
    std::optional<QFont> m_letraInformes;
    // The session reports' tables followed for the current row.
    std::vector<std::unique_ptr<dbase::DataSource>> m_fuentesInforme;
};

// The window of slot i when it is open.
TMarcoSoluc *MarcoSolucEn(int i);
