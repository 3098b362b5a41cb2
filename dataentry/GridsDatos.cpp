// What the data grids of the data-entry window share: title colours and the
// sort by a title, the rows selected with Ctrl and Shift and the commands
// they enable, cell colours, and the sort buttons of the entity panels.

#include "dataentry/Datos.h"
#include "dataentry/FilasDepart.h"

#include "dataentry/ComunDatos.h"
#include "dataentry/CursorDeGrid.h"
#include "dataentry/RepartoProfes.h"
#include "dataentry/TablasDatos.h"

#include "shell/ErrorAplicacion.h"
#include "shell/Fuentes.h"
#include "shell/Main.h"
#include "shell/MarcosTrabajo.h"
#include "shell/TextosIdioma.h"

#include "database/Comprobar.h"
#include "database/Error.h"

#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Mensaje.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/TableModel.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace {

// The remembered sort field of a page; none on the pages without one.
std::optional<OrdenPagina> ordenDePagina(PaginaMarco pagina)
{
    // The pages left to the default still sort by a title, but nothing is remembered for them:
    // their callers work with an empty field name, so no title of theirs turns red.
    switch (pagina) {
    case PaginaMarco::TabNomAsg: return OrdenPagina::NomAsg;
    case PaginaMarco::TabProfes: return OrdenPagina::Prof;
    case PaginaMarco::TabGrupos: return OrdenPagina::Grup;
    case PaginaMarco::TabAulas: return OrdenPagina::Aula;
    case PaginaMarco::TabDepart: return OrdenPagina::Depart;
    case PaginaMarco::TabAsig: return OrdenPagina::Asig;
    case PaginaMarco::TabAsigProf: return OrdenPagina::AsigProf;
    case PaginaMarco::TabConex: return OrdenPagina::Conex;
    default: return std::nullopt;
    }
}

// The number field a second click on a teacher, group or room title sorts by.
QByteArray campoNumero(const QByteArray &campo)
{
    // The pairs are exact and go one way: PROF gives PROFN, while AULA1 or PROFN itself gives an
    // empty array. Callers read an empty result as a title with a single order.
    if (campo == "PROF")
        return "PROFN";
    if (campo == "GRUP")
        return "GRUPN";
    if (campo == "AULA0")
        return "AULAN";
    return {};
}

// The ID of every row of tabla in its order, with the row's bookmark.
std::vector<std::pair<dbase::Table::Bookmark, int>> filasConId(dbase::Table &tabla)
{
    // The list is complete before a caller moves the cursor again, so copying or editing a row
    // cannot upset the walk. The table is left at its end; callers that want their row back take a
    // bookmark beforehand.
    std::vector<std::pair<dbase::Table::Bookmark, int>> filas;
    for (tabla.first(); !tabla.eof(); tabla.next()) {
        const dbase::Field &id = tabla.fieldByName("ID");
        // A null ID becomes -1, which the callers' range tests reject before they index the core
        // tables.
        filas.emplace_back(tabla.bookmark(), id.isNull() ? -1 : id.asInt());
    }
    return filas;
}

// Every row of t in its order into its record again, the count cuenta of the
// core table rebuilt by the copies; then the page's check.
void filasAMemoria(dbase::Table &t, int &cuenta, int limite, void (*filaAMemoria)(int id), void (*comprobar)())
{
    // The copies below move the cursor row by row. Freezing the controls keeps the views from
    // following, and the guard thaws them on every way out, an exception included.
    t.disableControls();
    const auto reanudar = qScopeGuard([&t] { t.enableControls(); });
    protegido([&] {
        // Taken before filasConId, which leaves the cursor at the end of the table.
        const dbase::Table::Bookmark posicion = t.bookmark();
        cuenta = 0;
        for (const auto &[marca, id] : filasConId(t)) {
            // An ID is an index into the core table, so with a limit of 500 the rows 0 to 499 are
            // copied and a row with ID 500 or a null ID is passed over.
            if (id < 0 || id >= limite)
                continue;
            t.gotoBookmark(marca);
            filaAMemoria(id);
        }
        // Runs after the last copy, because it has to see the whole set of records and the rebuilt
        // count.
        comprobar();
        if (t.bookmarkValid(posicion))
            t.gotoBookmark(posicion);
    });
}

// A press in a grid reaches the window once the grid has made the pressed row
// current; a key release in it, as it is.
class RatonGrid : public QObject
{
public:
    // The grid owns the filter, so both references last as long as it does on the grid's side. Two
    // objects are watched because a table view receives mouse presses on its viewport and keys on
    // itself.
    RatonGrid(QTableView &grid, TMarcoDatos &marco) : QObject(&grid), m_grid(grid), m_marco(marco)
    {
        grid.viewport()->installEventFilter(this);
        grid.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // Returning false lets the grid handle the release as usual.
        if (evento->type() == QEvent::KeyRelease && objeto == &m_grid) {
            m_marco.DBGridKeyUp();
            return false;
        }
        // The press sent again below comes back through this same filter; m_dentro lets that
        // second pass through to the viewport, and without it the filter would call itself without
        // end.
        if (evento->type() != QEvent::MouseButtonPress || objeto != m_grid.viewport() || m_dentro)
            return false;
        const auto *raton = static_cast<QMouseEvent *>(evento);
        const Qt::MouseButton boton = raton->button();
        const Qt::KeyboardModifiers teclas = raton->modifiers();
        m_dentro = true;
        // sendEvent returns once the viewport has handled the press, so DBGridMouseDown finds the
        // cursor on the pressed row. Returning true afterwards stops Qt from delivering the same
        // press a second time.
        QCoreApplication::sendEvent(objeto, evento);
        m_dentro = false;
        m_marco.DBGridMouseDown(boton, teclas);
        return true;
    }

private:
    QTableView &m_grid;
    TMarcoDatos &m_marco;
    bool m_dentro = false;
};

// The commands that work on selected rows. A mouse press and a key release both switch them as a
// group, so a new command of this kind belongs in this list.
constexpr OrdenEdicion ordenesSeleccion[] = {OrdenEdicion::Cortar, OrdenEdicion::Copiar, OrdenEdicion::Borrar,
                                             OrdenEdicion::EnviaraDepart};

} // namespace

// Connects the grids to the colour and click methods below. Cell colours hang on the delegate at
// once; title colours, title clicks and the mouse filter wait for the callback of alEnlazar, since
// they need the grid's model to turn a column into a field name.
void TMarcoDatos::colorearGrids()
{
    for (QTableView *grid : {DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridAsigDepart, DBGridAsig,
                             DBGridAsigDeProf, DBGridConex, DBGridConcierto}) {
        if (auto *delegado = dynamic_cast<DelegadoDatos *>(grid->itemDelegate()))
            delegado->colores = [this, grid](QStyleOptionViewItem &opcion, const QModelIndex &index) {
                DBGridCalcCellColors(*grid, opcion, index);
            };
        auto *cabecera = dynamic_cast<CabeceraDatos *>(grid->horizontalHeader());
        // Without the window's own header class there is no title colour to supply, and the grid
        // goes without title clicks and mouse filter too.
        if (!cabecera)
            continue;
        m_modelosGrids.alEnlazar(*grid, [this, grid, cabecera](dbase::TableModel &m) {
            // A section outside the model's present columns is painted black instead of being
            // asked for its field.
            cabecera->colorTitulo = [this, modelo = &m](int seccion) {
                return seccion < modelo->columnCount() ? DBGridCalcTitleAttributes(modelo->fieldAt(seccion).name())
                                                       : QColor(Qt::black);
            };
            // The click handler works on TablaActual and GridActual, so a click on the title of a
            // grid that is not the current one is dropped; otherwise it would sort another grid's
            // table.
            connect(cabecera, &QHeaderView::sectionClicked, this, [this, grid, modelo = &m](int seccion) {
                if (grid == GridActual && seccion < modelo->columnCount())
                    DBGridTitleButtonClick(modelo->fieldAt(seccion).name());
            });
            // These two grids get no mouse filter, so a press in them never reaches
            // DBGridMouseDown and builds no selection with Ctrl or Shift.
            if (grid != DBGridNomAsg && grid != DBGridConcierto)
                new RatonGrid(*grid, *this);
        });
    }
}

// Red marks the title the page is sorted by, black the rest. The answer comes from the remembered
// field in CamposOrden and not from the table's index, so the two have to change together, as
// DBGridTitleButtonClick makes them.
QColor TMarcoDatos::DBGridCalcTitleAttributes(const QByteArray &campo) const
{
    const std::optional<OrdenPagina> orden = ordenDePagina(m_paginaEnVista);
    const QString s = orden ? CamposOrden[std::size_t(*orden)] : QString();
    const TDataMod &d = dm();
    bool rojo = false;
    const QByteArray numero = campoNumero(campo);
    // On the lines tables one title stands for two orders: PROF is red whether the remembered
    // field is PROF or PROFN. Elsewhere the names are compared without regard to case, and an
    // empty remembered field matches nothing.
    if ((TablaActual == &d.TablaAsig || TablaActual == &d.TablaAsigEstruct) && !numero.isEmpty())
        rojo = s == QLatin1String(campo) || s == QLatin1String(numero);
    else
        rojo = !s.isEmpty() && s.compare(QLatin1String(campo), Qt::CaseInsensitive) == 0;
    return rojo ? QColor(Qt::red) : QColor(Qt::black);
}

// Sorts the current table by the clicked title. The index comes first, since it can be refused;
// then the remembered field and the titles; last, the records in the core are copied again in the
// new row order.
void TMarcoDatos::DBGridTitleButtonClick(const QByteArray &campo)
{
    TDataMod &d = dm();
    // The N column is not a sort field here: a click on its title does nothing.
    if (!TablaActual || campo == "N" || !TablaActual->isActive())
        return;
    const bool lineas = TablaActual == &d.TablaAsig || TablaActual == &d.TablaAsigEstruct;
    if (lineas)
        CursorEnEdificio(GridActual);
    const std::optional<OrdenPagina> orden = ordenDePagina(m_paginaEnVista);
    const QString s = orden ? CamposOrden[std::size_t(*orden)] : QString();
    // On the lines tables this title is a command and not an order: it offers to clear the mark of
    // the rows and leaves the sort as it was.
    if (lineas && campo == "MARCA") {
        desactivarMarcas();
        return;
    }
    QByteArray clic = campo;
    // Clicks on PROF alternate. With PROF remembered, the click asks for PROFN; with PROFN
    // remembered, s no longer equals PROF and the click asks for PROF again.
    if (lineas && !campoNumero(campo).isEmpty() && s == QLatin1String(campo))
        clic = campoNumero(campo);

    // Asked by its index's name: a field without one is refused, and nothing changes.
    try {
        // A row still being edited is posted before the order changes. If the post is refused, the
        // handler below ends the click with the old index and the old title colours.
        if (TablaActual->state() != dbase::Table::State::Browse)
            TablaActual->post();
        // The department rows keep only the index of their number.
        if (TablaActual == &d.TablaAsigDepart)
            ordenar(*TablaActual, QString::fromLatin1(clic));
        else
            TablaActual->setIndexName(QString::fromLatin1(clic));
    } catch (const dbase::DatabaseError &e) {
        MostrarErrorAplicacion(e.message());
        return;
    }
    // Stored only once the table has accepted the index, and before the titles are redrawn,
    // because their colours and sort marks are worked out from it.
    if (orden)
        CamposOrden[std::size_t(*orden)] = QString::fromLatin1(clic);
    titulosLineas();
    if (QWidget *cabecera = GridActual ? GridActual->horizontalHeader() : nullptr)
        cabecera->update();

    Renumerar();
    ::VaciarErrores();
    m_principal.AjustarPaneles();
    {
        // The inner block ends the wait cursor before the panels are adjusted, even if a copy
        // throws.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto reloj = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // A current table that is none of these four is sorted in its grid without any record
        // being copied again.
        if (TablaActual == &d.TablaAsig || TablaActual == &d.TablaAsigEstruct) {
            lineasAMemoriaTrasOrdenar();
        } else if (TablaActual == &d.TablaNomAsg) {
            filasAMemoria(d.TablaNomAsg, NNomAsgs, MaxNomAsgs, &::NomAsgAMemoria, &ComprobarNomAsg);
        } else if (TablaActual == &d.TablaAsigProf) {
            filasAMemoria(d.TablaAsigProf, NAsigProfs, MaxAsigProfs, &::AsigProfAMemoria, &ComprobarAsigProf);
        } else if (TablaActual == &d.TablaAsigDepart) {
            // The page shows one department: the others' records stay, and
            // the count covers them again.
            filasAMemoria(d.TablaAsigDepart, NAsigDeparts, MaxAsigDeparts, &::AsigDepartAMemoria,
                          &RecontarAsigDeparts);
        }
    }
    SesionesAlDia = 0;
    m_principal.AjustarPaneles();
}

// Every line of the page on view into its record again, the count of the
// lines rebuilt by the check from the whole core: a filtered page copies
// only the lines it shows and leaves the others' records as they are.
void TMarcoDatos::lineasAMemoriaTrasOrdenar()
{
    TDataMod &d = dm();
    dbase::Table &tabla = *TablaActual;
    // TablaAsig and TablaAsigEstruct are the two tables that can be on view here; whichever is not
    // the current one is closed while the rows are copied.
    dbase::Table &otra = &tabla == &d.TablaAsig ? d.TablaAsigEstruct : d.TablaAsig;
    tabla.disableControls();
    const auto reanudar = qScopeGuard([&tabla] { tabla.enableControls(); });
    dbase::Table::Bookmark posicion;
    // Read before the walk moves the cursor. If it cannot be read, the bookmark stays default-made
    // and its validity is tested before use.
    protegido([&] { posicion = tabla.bookmark(); });
    const bool otraAbierta = otra.isActive();
    otra.close();
    NAsigs = 0;
    protegido([&] {
        for (const auto &[marca, id] : filasConId(tabla)) {
            // Rows with a null ID or one beyond the core's capacity have no record to be copied
            // into.
            if (id < 0 || id >= MaxAsigs)
                continue;
            tabla.gotoBookmark(marca);
            AsigAMemoria(id);
        }
    });
    // TablaAsig ends up open even if it was closed before; TablaAsigEstruct is opened again only
    // if it was open.
    if (otraAbierta || &otra == &d.TablaAsig)
        protegido([&otra] { otra.open(); });
    // Needs the copies finished: the loop started from a line count of zero, and this call sets it
    // for the whole core.
    ComprobarAsig();
    // The structure table goes to its first row after a sort; the lines table returns to the row
    // it was on, wherever the new order has put it.
    protegido([&] {
        if (&tabla == &d.TablaAsigEstruct)
            tabla.first();
        else if (tabla.bookmarkValid(posicion))
            tabla.gotoBookmark(posicion);
    });
    if (&tabla == &d.TablaAsig && tabla.filtered())
        HabilitarOrden(OrdenEdicion::Filtro, false);
}

// Clears MARCA in every row the current table walks, after asking. The caller has already made
// sure that TablaActual is one of the lines tables and is active.
void TMarcoDatos::desactivarMarcas()
{
    dbase::Table &tabla = *TablaActual;
    const int respuesta = Mensaje(TextoTraducido("SDesactivarTodo", "DesactivarTodo"), TituloAdvertencia,
                                  MB_OKCANCEL | MB_ICONQUESTION);
    // Cancel, or closing the message in any other way, leaves all the marks as they are.
    if (respuesta != IDOK)
        return;
    tabla.disableControls();
    const auto reanudar = qScopeGuard([&tabla] { tabla.enableControls(); });
    protegido([&] {
        const dbase::Table::Bookmark posicion = tabla.bookmark();
        for (const auto &[marca, id] : filasConId(tabla)) {
            // The edit needs the cursor on the row. Going by bookmark instead of by next() keeps
            // the walk independent of what each post does to the cursor.
            tabla.gotoBookmark(marca);
            tabla.edit();
            tabla.fieldByName("MARCA").setBool(false);
            tabla.post();
            // The frozen table tells no page of the edit: the core follows here.
            if (id >= 0 && id < MaxAsigs && std::size_t(id) < Asigs.size())
                Asigs[std::size_t(id)].MARCA = 0;
        }
        if (tabla.bookmarkValid(posicion))
            tabla.gotoBookmark(posicion);
    });
}

// RatonGrid calls this after the grid has handled the press, so TablaActual already stands on the
// pressed row. Ctrl toggles that row, Shift extends the selection to it and a plain press empties
// the selection.
void TMarcoDatos::DBGridMouseDown(Qt::MouseButton boton, Qt::KeyboardModifiers teclas)
{
    TDataMod &d = dm();
    if (!GridActual || !TablaActual || !TablaActual->isActive())
        return;
    // The structure table has no row selection, so its commands are switched off whatever the
    // press was.
    if (TablaActual == &d.TablaAsigEstruct) {
        for (OrdenEdicion o : ordenesSeleccion)
            HabilitarOrden(o, false);
        return;
    }
    SeleccionFilas &seleccion = Seleccion(GridActual);
    // Other buttons leave the selection alone: a right press on selected rows keeps them for the
    // commands.
    if (boton == Qt::LeftButton)
        protegido([&] {
            // Tested before Shift, so with both keys held the row is toggled and no range is made.
            if (teclas & Qt::ControlModifier) {
                seleccion.alternar(TablaActual->bookmark());
            } else if (teclas & Qt::ShiftModifier) {
                // The pressed row's value in N tells the selection how far to extend.
                const int c = TablaActual->fieldByName("N").asInt();
                seleccion.extenderHasta(*TablaActual, c);
            } else {
                // The pressed row is not selected by itself: after a plain press the selection is
                // empty and the commands below go off.
                seleccion.limpiar();
            }
        });
    // The whole viewport is repainted because a toggle, a range or a clearing can change rows
    // other than the pressed one.
    GridActual->viewport()->update();
    OcultarColumnasOpcionales();
    for (OrdenEdicion o : ordenesSeleccion)
        HabilitarOrden(o, !seleccion.vacia());
}

void TMarcoDatos::DBGridKeyUp()
{
    // The selection is looked up again at each release, so the commands match it after any key
    // that changed it. With no current grid they are off.
    const bool seleccionadas = GridActual && !Seleccion(GridActual).vacia();
    for (OrdenEdicion o : ordenesSeleccion)
        HabilitarOrden(o, seleccionadas);
}

// Decides background and text of one cell, in order: a selected row is blue with white text;
// otherwise a subject or connection cell takes its own colours; anything else has black text.
void TMarcoDatos::DBGridCalcCellColors(const QTableView &grid, QStyleOptionViewItem &opcion,
                                       const QModelIndex &index) const
{
    if (!GridActual)
        return;
    const auto *modelo = qobject_cast<const dbase::TableModel *>(index.model());
    if (!modelo)
        return;
    const QByteArray campo = modelo->fieldAt(index.column()).name();
    // Qt's own highlight is removed so that it does not cover the colours chosen here; the
    // selection painted below is the window's own.
    opcion.state &= ~QStyle::State_Selected;
    // The N column and the current cell skip the blue, so the cursor can still be told apart
    // inside a selected row.
    if (&grid == GridActual && campo != "N" && index != grid.currentIndex()) {
        // Looked up with find, since painting a grid without a selection must not add an entry to
        // the map.
        const auto seleccion = m_seleccion.find(&grid);
        bool seleccionada = false;
        // A row still being inserted is not asked for a bookmark and is painted as unselected.
        if (seleccion != m_seleccion.end() && !seleccion->second.vacia() && index.row() != modelo->insertRow())
            try {
                seleccionada = seleccion->second.contiene(modelo->table().bookmarkAt(index.row()));
            } catch (const dbase::DatabaseError &) {
                // A row the file no longer holds is painted plain until the view reads the rows again.
            }
        if (seleccionada) {
            opcion.backgroundBrush = QColor(0, 0, 255);
            opcion.palette.setColor(QPalette::Text, Qt::white);
            return;
        }
    }
    opcion.palette.setColor(QPalette::Text, Qt::black);
    // The core is searched by trimmed Windows-1252 bytes, so the displayed text is turned into
    // that form first.
    const QByteArray valor = toCp1252(index.data().toString()).trimmed();
    const auto colores = [&opcion](std::int32_t fondo, std::int32_t letra) {
        // The colours are stored signed; the cast keeps their bits, so -1 is handed over as
        // 0xFFFFFFFF.
        opcion.backgroundBrush = QColorDe(std::uint32_t(fondo), opcion.palette);
        opcion.palette.setColor(QPalette::Text, QColorDe(std::uint32_t(letra), opcion.palette));
    };
    if (campo == "ASIG") {
        // An unknown name gives -1 and the cell keeps its plain colours, as with a name still
        // being typed.
        const int n = BuscarNomAsg(valor, -1);
        if (n >= 0 && n < int(NomAsgs.size()))
            colores(NomAsgs[std::size_t(n)].COLORFONDO, NomAsgs[std::size_t(n)].COLORFUENT);
    } else if ((campo == "NCON" || campo == "NCONFLEX") && !valor.isEmpty()) {
        // Text that is not a number turns into 0, which the lower limit refuses. With 50 entries
        // in Conexiones, 1 to 49 are coloured and 50 is not.
        const int n = valor.toInt();
        if (n >= 1 && n < std::min(MaxConexiones, int(Conexiones.size())))
            colores(Conexiones[std::size_t(n)].COLORFONDO, Conexiones[std::size_t(n)].COLORFUENT);
    }
}

// --- the sort buttons of the teachers, rooms and groups panels

void TMarcoDatos::crearBotonesOrden()
{
    // Builds a row of sort buttons at the foot of each entity panel. Buttons carry tags from 1 in
    // the order listed, and the click methods below use the tag as a position in their own index
    // arrays, so both lists must keep the same order.
    struct Boton
    {
        const char *nombre;
        // Windows-1252 bytes, converted when the button is made: \xBA is the ordinal sign.
        const char *texto;
    };
    struct Panel
    {
        QWidget *panel;
        void (TMarcoDatos::*alPulsar)(int);
        std::initializer_list<Boton> botones;
    };
    const Panel paneles[] = {
        {Panel1, &TMarcoDatos::BOrdenarProfClick,
         {{"BNumProf", "N\xBA"}, {"BAbrevProf", "Abrev"}, {"BNombreProf", "Nombre"}, {"BDepartProf", "Depart."}}},
        {Panel3, &TMarcoDatos::BOrdenarAulasClick,
         {{"BNumAula", "N\xBA"}, {"BNomAula", "Nombre"}, {"BAbrevAula", "Abrev"}, {"BEdifAula", "Edif"}}},
        {Panel2, &TMarcoDatos::BOrdenarGruposClick, {{"BNumGrup", "N\xBA"}, {"BAbrevGrup", "Abrev"}, {"BGrupGrup", "Grupo"}}},
    };
    for (const Panel &p : paneles) {
        auto *fila = new QWidget(p.panel);
        auto *botones = new QHBoxLayout(fila);
        botones->setContentsMargins(0, 0, 0, 0);
        botones->addWidget(new QLabel(texto("SOrdenar", "Ordenar:"), fila));
        int tag = 0;
        for (const Boton &b : p.botones) {
            auto *boton = new QPushButton(fromCp1252(b.texto), fila);
            boton->setObjectName(QString::fromLatin1(b.nombre));
            // Incremented first, so the tags start at 1: BDepartProf, the fourth in its panel,
            // gets 4 and reaches index 3, DEPART.
            boton->setProperty("Tag", ++tag);
            // The tag is captured by value; a reference would leave all the buttons of a panel
            // with the last number.
            connect(boton, &QPushButton::clicked, this, [this, f = p.alPulsar, tag] { (this->*f)(tag); });
            botones->addWidget(boton);
        }
        botones->addStretch();
        // The panel must already have a grid layout, because the cast does not check it.
        auto *rejilla = static_cast<QGridLayout *>(p.panel->layout());
        // Takes a new row below the existing ones and leaves column 0 free: in a layout of four
        // columns it starts at column 1 and spans three.
        rejilla->addWidget(fila, rejilla->rowCount(), 1, 1, rejilla->columnCount() - 1);
    }
}

void TMarcoDatos::BOrdenarProfClick(int tag)
{
    static const char *const indices[] = {"N", "ABREV", "NOMBRE", "DEPART"};
    if (tag >= 1 && tag <= 4)
        ordenarEntidades(ClaseEntidad::Prof, indices[tag - 1]);
}

void TMarcoDatos::BOrdenarAulasClick(int tag)
{
    // The name comes before the abbreviation here, unlike the teachers' list, because the buttons
    // of the rooms panel stand in that order.
    static const char *const indices[] = {"N", "NOMBRE", "ABREV", "EDIFICIO"};
    if (tag >= 1 && tag <= 4)
        ordenarEntidades(ClaseEntidad::Aula, indices[tag - 1]);
}

void TMarcoDatos::BOrdenarGruposClick(int tag)
{
    // Three buttons only; the third, labelled Grupo, sorts by the index TNCG.
    static const char *const indices[] = {"N", "ABREV", "TNCG"};
    if (tag >= 1 && tag <= 3)
        ordenarEntidades(ClaseEntidad::Grup, indices[tag - 1]);
}

// Gives the three tables of a class the same order, passes it on to the current solution window,
// copies the rows into the core again and puts the page back on its row.
void TMarcoDatos::ordenarEntidades(ClaseEntidad clase, const char *indice)
{
    TDataMod &d = dm();
    struct Tablas
    {
        dbase::Table &entidad, &lista, &temporal;
        const char *tablaSoluc;
        const char *numero;
        void (TMarcoDatos::*aMemoria)();
    };
    // Any class other than Prof and Aula takes the tables of the groups.
    const Tablas t = clase == ClaseEntidad::Prof
                         ? Tablas{d.TablaProf, d.TablaProfList, d.TablaProfTemp, "TablaProf", "wwDBEditNumProf",
                                  &TMarcoDatos::ProfesAMemoria}
                     : clase == ClaseEntidad::Aula
                         ? Tablas{d.TablaAula, d.TablaAulaList, d.TablaAulaTemp, "TablaAula", "wwDBEditNumAula",
                                  &TMarcoDatos::AulasAMemoria}
                         : Tablas{d.TablaGrup, d.TablaGrupList, d.TablaGrupTemp, "TablaGrup", "wwDBEditNumGrup",
                                  &TMarcoDatos::GruposAMemoria};
    const QString nombre = QString::fromLatin1(indice);
    // A counter and not a flag, so that nested synchronisations can overlap; the guard takes off
    // its own step even if a table call throws.
    ++d.Sincronizando;
    {
        const auto fin = qScopeGuard([&d] { --d.Sincronizando; });
        for (dbase::Table *tabla : {&t.entidad, &t.lista, &t.temporal})
            protegido([&] {
                // The bookmark is taken before the index changes, so each table stays on the same
                // row and not at the same place in the order.
                const dbase::Table::Bookmark posicion = tabla->bookmark();
                tabla->setIndexName(nombre);
                if (tabla->isActive() && tabla->bookmarkValid(posicion))
                    tabla->gotoBookmark(posicion);
            });
        if (VentanaSoluc *soluc = ventanaSolucDe(m_principal.MarcoSolucActual()))
            soluc->OrdenarTabla(QLatin1String(t.tablaSoluc), nombre);
        // The commit walks the rows: the page stays on its row, and no
        // solution window follows the walk.
        dbase::Table::Bookmark fila;
        // Read again after the sort: the copy into the core walks this table, and the row is
        // restored from here once it ends.
        protegido([&] { fila = t.entidad.bookmark(); });
        ::VaciarErrores();
        (this->*t.aMemoria)();
        protegido([&] {
            if (t.entidad.isActive() && t.entidad.bookmarkValid(fila))
                t.entidad.gotoBookmark(fila);
        });
    }
    // Done after the counter has gone back down and the page is on its row again, so the
    // preferences shown belong to that row.
    m_principal.AjustarPaneles();
    MostrarPref();
    bool asterisco = false;
    protegido([&] {
        // The field is read only from an open table with rows; otherwise the row does not count as
        // an asterisk row.
        asterisco = t.entidad.isActive() && !t.entidad.isEmpty() && t.entidad.fieldByName("ABREV").asBytes().trimmed() == "*";
    });
    // Groups always get the focus in their number box. Teachers and rooms need a current entity
    // table and a row whose abbreviation is not "*".
    if (clase == ClaseEntidad::Grup || (TablaEntidad && !asterisco))
        if (QWidget *numero = findChild<QWidget *>(QLatin1String(t.numero)))
            numero->setFocus();
}
