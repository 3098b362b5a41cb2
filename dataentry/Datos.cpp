/*
 * Runs the data window: one tab for each kind of timetable data, over dbase working tables that
 * are filled from the core arrays and read back into them. FormCreate loads everything once; after
 * that a change of tab goes through cambioDePestana, which posts and commits the page being left,
 * shows the new one and refreshes the tools around it. TablaActual, TablaEntidad, GridActual and
 * EntidadesActuales name what the page in view works on, and many methods read them instead of
 * taking parameters, so they must be set first. HayErrores, DatosCambiados, FilasCambiadas,
 * ArchivoModificado and SesionesAlDia carry the outcome to the rest of the program.
 */
#include "dataentry/Datos.h"
#include "dataentry/FiltroLineas.h"
#include "dataentry/FormBuscar.h"

#include "dataentry/ComunDatos.h"
#include "dataentry/CursorDeGrid.h"
#include "dataentry/DelegadoNomAsg.h"
#include "dataentry/FilaNuevaDesdeTeclado.h"
#include "dataentry/EnlaceCampo.h"
#include "dataentry/TablasDatos.h"
#include "dataentry/FormDistriConex.h"
#include "dataentry/RejillaDibujada.h"

#include "shell/Config.h"
#include "shell/ErrorAplicacion.h"
#include "shell/Fuentes.h"
#include "shell/IconosEstandar.h"
#include "shell/Main.h"
#include "shell/ParaGen.h"
#include "shell/TextosIdioma.h"
#include "shell/Traduccion.h"

#include "database/Comprobar.h"
#include "database/DataMod.h"
#include "database/Error.h"

#include "core/AsignaClav.h"
#include "core/CompletarAsigProf.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"
#include "platform/Paths.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/SteadyRead.h"
#include "platform/dbase/TableModel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

// The field each page is sorted by, indexed by OrdenPagina. All eight are empty strings until
// CamposOrdenIniciales runs, and FormCreate does not call it.
std::array<QString, 8> CamposOrden;

namespace {

// The hourglass while the scope lasts.
class Reloj
{
public:
    Reloj() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Reloj() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take the hourglass off an outer scope. Qt
    // stacks override cursors, so nesting itself is fine, as when ConfirmarPagina calls Renumerar.
    Reloj(const Reloj &) = delete;
    Reloj &operator=(const Reloj &) = delete;
};

// An open table is left as it stands, with its order, filter and position. A failure to open does
// not reach the caller, since protegido ends the work early, so the table may still be closed on
// return.
void abrir(dbase::Table &tabla)
{
    protegido([&] {
        if (!tabla.isActive())
            tabla.open();
    });
}

// The main window's twins and buttons are looked up under the menu bar and
// tool panel that hold them: the window's own items bear the same names.
QObject *hijo(QObject *raiz, const char *nombre)
{
    if (!raiz)
        return nullptr;
    const QString n = QString::fromLatin1(nombre);
    // A submenu is switched on and off through its action in the parent menu; setting visible on
    // the QMenu itself would pop it up. Hence menus are searched first and their action is handed
    // back.
    if (auto *menu = raiz->findChild<QMenu *>(n))
        return menu->menuAction();
    return raiz->findChild<QObject *>(n);
}

// Goes through the Qt property because a command may be a QAction or a widget, and their common
// base QObject has no setEnabled. A null component is passed over, so the result of a failed
// search can be handed in directly.
void habilitar(QObject *componente, bool habilitado)
{
    if (componente)
        componente->setProperty("enabled", habilitado);
}

void mostrar(QObject *componente, bool visible)
{
    if (componente)
        componente->setProperty("visible", visible);
}

// w lies in ventana, also when it is in a dialog the window owns.
bool dentro(const QWidget *ventana, const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (w == ventana)
            return true;
    // Also the answer for a null w, which seguirFoco passes when no widget had the focus before.
    return false;
}

struct DefOrden
{
    const char *nombre;
    // In Windows-1252 bytes, where \xED is an accented i; crearMenu decodes it with fromCp1252.
    const char *titulo;
    std::vector<const char *> gemelos; // in MenuDatos, then PanelSBDatos
    QKeySequence atajo = {};
};

// The entries stand in the order of OrdenEdicion: crearMenu stores entry i as command i, and
// HabilitarOrden finds it again by the enum value. MReplicarLinea, for example, is at index 8 and
// must stay where OrdenEdicion::ReplicarLinea points, or another command would be built as the
// submenu.
const std::array<DefOrden, 12> &definicionOrdenes()
{
    static const std::array<DefOrden, 12> ordenes{{
        {"MCortar", "Cor&tar", {"MCortar", "SpeedButtonCorta"}, Qt::CTRL | Qt::Key_X},
        {"MCopiar", "&Copiar", {"MCopiar", "SpeedButtonCopia"}, Qt::CTRL | Qt::Key_C},
        {"MPegar", "&Pegar", {"MPegar", "SpeedButtonPega"}, Qt::CTRL | Qt::Key_V},
        {"MBorrar", "&Borrar", {"MBorrar"}, Qt::CTRL | Qt::Key_Delete},
        {"MInsertar", "&Insertar l\xEDnea", {"MInsertar"}, Qt::Key_Insert},
        {"MSuprimirLinea", "&Suprimir l\xEDnea", {"MSuprimirLinea"}, Qt::CTRL | Qt::Key_S},
        {"MRecuperarLinea", "&Recuperar l\xEDnea", {"MRecuperarLinea"}, Qt::CTRL | Qt::Key_R},
        {"MDuplicarLinea", "Duplicar l\xEDnea", {"MDuplicarLinea"}, Qt::CTRL | Qt::Key_D},
        {"MReplicarLinea", "Replicar l\xEDnea", {"MReplicarLinea"}},
        {"MFiltro", "&Filtro", {"MFiltro", "SpeedButtonFiltro"}},
        {"MBuscar", "B&uscar", {"MBuscar", "SpeedButtonBusca"}},
        {"MEnviaraDepart", "&Enviar selecci\xF3n a Departamentos", {"MEnviaraDepart"}},
    }};
    return ordenes;
}

// The fields of a teacher's, group's or room's panel, side by side before the next row.
constexpr int CamposPorFilaPanel = 3;

// A label and its control in the next place of an entity panel.
void anadirAPanelEntidad(QWidget &panel, QLabel *etiqueta, QWidget *control)
{
    auto *rejilla = static_cast<QGridLayout *>(panel.layout());
    // The navigator is the first item, then a label and its control for each field.
    const int n = (rejilla->count() - 1) / 2;
    // With the navigator and four fields in place the layout counts 9 items, so n is 4: the next
    // field goes to row 1, its label to column 3 and its control to column 4. Column 0 belongs to
    // the navigator. The count only holds while labels and controls are added in pairs.
    const int fila = n / CamposPorFilaPanel;
    const int columna = 1 + 2 * (n % CamposPorFilaPanel);
    // A name reads whole: 20 characters before the text scrolls.
    control->setMinimumWidth(control->fontMetrics().averageCharWidth() * 20);
    rejilla->addWidget(etiqueta, fila, columna);
    rejilla->addWidget(control, fila, columna + 1);
}

// The commands habilitarGeneracion switches together, found by object name under MenuDatos.
const char *const ordenesGeneracion[] = {"MAsistenteGenerar", "MPonerTodas",    "MMover",
                                         "MPonerNoColocadas", "MPonerEditada",  "MMoverNoCondic",
                                         "MMoverMarcadas",    "MMoverEditada",  "MReorganizarSistema",
                                         "MPonerActual"};

// Columns no page shows: the record links and the slot patterns.
bool columnaInterna(const QByteArray &campo)
{
    // The colours are edited in the colour panel.
    static const QByteArrayList internas{"N2",    "ID",         "CUAD1",      "CUAD2",     "PROFN",
                                         "GRUPN", "AULAN",      "COLORFUENT", "COLORFONDO", "ESTILOFOND"};
    return internas.contains(campo);
}

} // namespace

void CamposOrdenIniciales()
{
    CamposOrden.fill(QStringLiteral("ASIG"));
    CamposOrden[std::size_t(OrdenPagina::NomAsg)] = QStringLiteral("ABREV");
}

// Gives null without a word when the catalogue file is missing, and null after showing the error
// when it cannot be opened. Otherwise the caller owns the open table, sorted by ABREV.
std::unique_ptr<dbase::Table> AbrirCatalogo()
{
    // The program tests for the file on the current drive and opens it from
    // drive C; both are one folder here.
    const QString carpeta = nativePath(QStringLiteral("C:\\ZTEMP"));
    const QString archivo = nativePath(QStringLiteral("\\ZTEMP\\MATIB.DBF"));
    if (!QFileInfo(archivo).isFile())
        return nullptr;
    // The catalogue's alias lives as long as the program, on the folder found last.
    static dbase::Database base(QStringLiteral("ZentosCatalogo"), carpeta);
    // The static object is constructed on the first call only, so later calls hand over the folder
    // here.
    base.setFolder(carpeta);
    auto catalogo = std::make_unique<dbase::Table>(base.name(), QFileInfo(archivo).fileName());
    try {
        catalogo->open();
        // A user's catalogue comes without our index files.
        if (catalogo->indexNames().contains(QStringLiteral("ABREV"), Qt::CaseInsensitive))
            catalogo->setIndexName(QStringLiteral("ABREV"));
        else
            catalogo->setIndexFieldNames(QStringLiteral("ABREV"));
    } catch (const dbase::DatabaseError &e) {
        MostrarErrorAplicacion(e.message());
        return nullptr;
    }
    return catalogo;
}

// Adds to TablaDepart each department a teacher in the core names and the table lacks. Nothing is
// removed, so a department no teacher has any more stays in the table. The table is left open or
// closed as it was found.
void ReconstruirDepartamentos()
{
    dbase::Table &depart = dm().TablaDepart;
    const bool abierta = depart.isActive();
    protegido([&] {
        if (!abierta)
            depart.open();
        depart.setIndexName(QStringLiteral("DEP"));
        // One look at the file on disk for the whole walk, not one per teacher.
        const dbase::SteadyRead lectura(dbase::Database::get(depart.databaseName()), depart.tableName());
        const auto anadir = [&depart](const QByteArray &dep) {
            // The key search goes by the DEP index set above; thanks to it a department shared by
            // ten teachers is added once.
            if (depart.findKey({dbase::KeyValue(dep)}))
                return;
            depart.append();
            depart.fieldByName("DEP").setBytes(dep);
            depart.post();
        };
        for (int i = 0; i < NProfes; ++i) {
            Entidad &p = Profes[std::size_t(i)];
            if (p.ID == Ninguno)
                continue;
            // The array has no closing zero when the text fills it, so the length is searched for
            // within its size.
            QByteArray dep(p.DEPART, int(qstrnlen(p.DEPART, sizeof p.DEPART)));
            if (dep.trimmed().isEmpty()) {
                dep = "-";
                // The dash goes into the core as well, so that the teacher and the department row
                // carry the same text.
                setField(p.DEPART, dep);
            }
            anadir(dep);
        }
        if (depart.isEmpty())
            anadir("-");
    });
    if (!abierta)
        depart.close();
}

// Numbers the rows from 1 in the order the table gives them now, then leaves it sorted by N on its
// first row. The order the caller had set survives only as these numbers, and the position it had
// is lost, so sorting comes before this call and positioning after it.
void RenumerarTabla(dbase::Table &tabla)
{
    if (!tabla.isActive())
        return;
    const dbase::SteadyRead lectura(dbase::Database::get(tabla.databaseName()), tabla.tableName());
    // Without this the bound views would follow each step of the two walks. The guard turns them
    // on again even when an edit or a post throws.
    tabla.disableControls();
    const auto reanudar = qScopeGuard([&tabla] { tabla.enableControls(); });
    // The walk takes its rows first: the new numbers may move a row in the
    // order shown, never among the marks.
    std::vector<dbase::Table::Bookmark> marcas;
    for (tabla.first(); !tabla.eof(); tabla.next())
        marcas.push_back(tabla.bookmark());
    int n = 0;
    for (const dbase::Table::Bookmark &m : marcas) {
        tabla.gotoBookmark(m);
        tabla.edit();
        ++n;
        // The department rows have no second number.
        if (dbase::Field *n2 = tabla.findField("N2"))
            n2->setInt(n);
        tabla.fieldByName("N").setInt(n);
        tabla.post();
    }
    tabla.setIndexName(QStringLiteral("N"));
    tabla.first();
}

TMarcoDatos::TMarcoDatos(TMainForm &principal)
    : QMainWindow(&principal), m_principal(principal)
{
    setObjectName(QStringLiteral("MarcoDatos"));
    setWindowTitle(QStringLiteral("Datos"));
    setProperty("HelpContext", 1030);
    resize(1118, 833);
    crearComponentes();
    FormCreate();
    // Connected last, because seguirFoco calls page methods that need the components made and the
    // tables loaded by the two calls above.
    connect(qApp, &QApplication::focusChanged, this, &TMarcoDatos::seguirFoco);
}

TMarcoDatos::~TMarcoDatos()
{
    // The focus leaving the widgets as they go is no deactivation.
    disconnect(qApp, nullptr, this, nullptr);
    // FormDestroy: the side tools go with the window.
    for (QPointer<QWidget> *lateral : {&FormPref, &FormColorNomAsg, &FormDistriConex, &FormInfoSesion})
        delete lateral->data();
    delete FormBuscar.data();
    if (TablaCatalogo)
        TablaCatalogo->close();
    TablaCatalogo.reset();
    // The window's views go before their models do. A view told to let its
    // model go sets itself up anew on an empty one, which costs as much as
    // making it. A dialog still open over the window lets go of its own.
    const auto propia = [this](const QWidget *w) {
        while (w != this && !w->isWindow())
            w = w->parentWidget();
        return w == this;
    };
    for (QTableView *grid : findChildren<QTableView *>())
        if (propia(grid))
            delete grid;
}

void TMarcoDatos::crearComponentes()
{
    SplitErrores = new QSplitter(Qt::Vertical, this);
    SplitErrores->setObjectName(QStringLiteral("SplitErrores"));
    setCentralWidget(SplitErrores);
    PageControl = new PestanasDatos(SplitErrores);
    crearMenu();
    crearPaginas();

    gridErrores = new QTableView(SplitErrores);
    gridErrores->setObjectName(QStringLiteral("gridErrores"));
    gridErrores->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridErrores->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gridErrores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridErrores->verticalHeader()->hide();
    gridErrores->horizontalHeader()->setStretchLastSection(true);
    QFont titulo(QStringLiteral("Arial"));
    titulo.setBold(true);
    gridErrores->horizontalHeader()->setFont(titulo);
    gridErrores->horizontalHeader()->setStyleSheet(QStringLiteral("color: blue"));
    auto *errores = new dbase::TableModel(dm().TablaErrores, this);
    gridErrores->setModel(errores);
    // TEXTO is the one column the user sees. A model reset builds the columns anew and they come
    // back visible, so the hiding is repeated after each one.
    const auto soloTexto = [this, errores] {
        for (int c = 0; c < errores->columnCount(); ++c)
            gridErrores->setColumnHidden(c, errores->fieldAt(c).name() != "TEXTO");
    };
    connect(errores, &QAbstractItemModel::modelReset, this, soloTexto);
    soloTexto();
    // Entering an empty list disables it; the next findings make it usable again.
    const auto alHallazgo = [this] {
        if (gridErrores->isEnabled())
            return;
        dbase::Table &t = dm().TablaErrores;
        protegido([&] {
            const int filas = t.isActive() ? t.recordCount() : 0;
            // Looks for one row whose LINEA is 0 or more. Rows with a null or negative LINEA are
            // no findings, so a list that holds only those stays disabled. The first hit ends the
            // search.
            for (int fila = 0; fila < filas; ++fila)
                if (t.atPosition(fila, [&t] {
                        const dbase::Field &linea = t.fieldByName("LINEA");
                        return !linea.isNull() && linea.asInt() >= 0;
                    })) {
                    gridErrores->setEnabled(true);
                    return;
                }
        });
    };
    // Rows written into the list's empty row change no row count.
    connect(errores, &QAbstractItemModel::modelReset, this, alHallazgo);
    connect(errores, &QAbstractItemModel::dataChanged, this, alHallazgo);
    connect(gridErrores, &QAbstractItemView::doubleClicked, this, &TMarcoDatos::gridErroresDblClick);
    connect(SplitErrores, &QSplitter::splitterMoved, this, &TMarcoDatos::SplitErroresResize);
    // Extra height goes to the pages; the error list keeps factor 0 and with it its own height.
    SplitErrores->setStretchFactor(0, 1);

    TDataMod &d = dm();
    const std::pair<dbase::DataSource *, dbase::Table *> fuentes[] = {
        {&DataSourceNomAsg, &d.TablaNomAsg},   {&DataSourceProf, &d.TablaProf},
        {&DataSourceGrup, &d.TablaGrup},       {&DataSourceAula, &d.TablaAula},
        {&DataSourceAsig, &d.TablaAsig},       {&DataSourceAsigEstruct, &d.TablaAsigEstruct},
        {&DataSourceAsigProf, &d.TablaAsigProf}, {&DataSourceConcierto, &d.TablaConcierto},
        {&DataSourceAsigDepart, &d.TablaAsigDepart}};
    for (const auto &[fuente, tabla] : fuentes) {
        fuente->setTable(tabla);
        fuente->onUpdateData = [this] { DataSourcesUpdateData(); };
    }
    // The field check comes first, since it may set ACTIV back to 1 before the row is read into
    // the core by the second call.
    DataSourceNomAsg.onDataChange = [this](dbase::Field *campo) {
        if (campo)
            DBGridNomAsgFieldChanged(*campo);
        DataSourceNomAsgDataChange();
    };
    DataSourceProf.onDataChange = [this](dbase::Field *) { DataSourceProfDataChange(); };
    DataSourceGrup.onDataChange = [this](dbase::Field *) { DataSourceGrupDataChange(); };
    DataSourceAula.onDataChange = [this](dbase::Field *) { DataSourceAulaDataChange(); };
}

void TMarcoDatos::crearMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QMenuBar *menuBar = m_principal.findChild<QMenuBar *>(QStringLiteral("MenuDatos"));
    QWidget *barra = m_principal.findChild<QWidget *>(QStringLiteral("PanelSBDatos"));
    const auto &defs = definicionOrdenes();
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const DefOrden &def = defs[i];
        QAction *accion = nullptr;
        if (i == std::size_t(OrdenEdicion::ReplicarLinea)) {
            QMenu *replicar = PopupMenu1->addMenu(fromCp1252(def.titulo));
            replicar->setObjectName(QString::fromLatin1(def.nombre));
            replicar->addAction(texto("SEnTodosProfes", "En todos los profesores"))
                ->setObjectName(QStringLiteral("MReplicarLineaProfes"));
            replicar->addAction(texto("SEnTodosGrupos", "En todos los grupos"))
                ->setObjectName(QStringLiteral("MReplicarLineaGrupos"));
            accion = replicar->menuAction();
        } else {
            accion = PopupMenu1->addAction(fromCp1252(def.titulo));
            accion->setObjectName(QString::fromLatin1(def.nombre));
            // The keys act through the main window's twins; the menu shows them.
            accion->setShortcut(def.atajo);
            accion->setShortcutContext(Qt::WidgetShortcut);
        }
        ParOrden &par = m_ordenes[i];
        par.ventana = accion;
        for (const char *gemelo : def.gemelos) {
            QObject *enMenu = hijo(menuBar, gemelo);
            QObject *enBarra = hijo(barra, gemelo);
            // Each twin is expected in one of the two places, menu entries under MenuDatos and
            // buttons in PanelSBDatos. A name found in neither is skipped, so HabilitarOrden meets
            // no null twins.
            if (QObject *g = enMenu ? enMenu : enBarra)
                par.gemelos.push_back(g);
        }
    }
    conectarMenu();
}

// Makes a grid in the page's layout and prepares its model without attaching it. The model is
// attached when m_modelosGrids binds the page, at the first view of its tab or when PonerFuente
// asks for it, which spares the start the cost of measuring grids nobody sees yet. A null tabla
// gives a grid with no model at all.
QTableView *TMarcoDatos::crearGrid(QWidget *pagina, const char *nombre, dbase::Table *tabla, QByteArrayList ocultas)
{
    auto *grid = new RejillaDatos(pagina);
    grid->setObjectName(QString::fromLatin1(nombre));
    // The row numbers come before the titles among the grid's children, as
    // Qt's own do: a font given to the grid reaches them first, so the titles'
    // new measure finds them already in it.
    grid->setVerticalHeader(new CabeceraFilas(grid));
    grid->setHorizontalHeader(new CabeceraDatos(grid));
    // The rows the user selects are the window's own list, painted by the window.
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setItemDelegate(new DelegadoDatos(grid));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint &p) { PopupMenu1->popup(grid->viewport()->mapToGlobal(p)); });
    pagina->layout()->addWidget(grid);
    if (!tabla)
        return grid;
    auto modelo = std::make_unique<dbase::TableModel>(*tabla);
    m_modelosGrids.preparar(*grid, *modelo);
    // Runs when the model is attached, not now. CursorDeGrid connects to the grid's model and
    // selection model in its constructor, so it cannot be made any earlier. The columns are hidden
    // here and again after each reset, which brings them back.
    m_modelosGrids.alEnlazar(*grid, [grid, ocultas](dbase::TableModel &m) {
        const auto columnas = [grid, modelo = &m, ocultas] {
            for (int c = 0; c < modelo->columnCount(); ++c) {
                const QByteArray campo = modelo->fieldAt(c).name();
                grid->setColumnHidden(c, columnaInterna(campo) || ocultas.contains(campo));
            }
        };
        connect(&m, &QAbstractItemModel::modelReset, grid, columnas);
        columnas();
        new CursorDeGrid(*grid);
        new FilaNuevaDesdeTeclado(*grid);
    });
    // Moving the pointer leaves the model where it is in memory, so the reference handed out above
    // stays good.
    m_modelos.push_back(std::move(modelo));
    return grid;
}

// Builds the panel above a lines grid: an empty navigator widget, then a label and a linked edit
// for each pair of control name and field. The label's object name is the control's with an L in
// front, as in LwwDBEditAbrevProf. The navigator gets its buttons later, in crearPaginas.
QWidget *TMarcoDatos::crearPanelEntidad(QWidget *pagina, const char *panel, const char *navegador, dbase::Table &tabla,
                                        std::initializer_list<std::pair<const char *, const char *>> campos)
{
    auto *p = new QWidget(pagina);
    p->setObjectName(QString::fromLatin1(panel));
    auto *rejilla = new QGridLayout(p);
    rejilla->setContentsMargins(2, 2, 2, 2);
    auto *nav = new QWidget(p);
    nav->setObjectName(QString::fromLatin1(navegador));
    auto *botones = new QHBoxLayout(nav);
    botones->setContentsMargins(0, 0, 0, 0);
    botones->setSpacing(1);
    rejilla->addWidget(nav, 0, 0, Qt::AlignTop);
    // Columns 2, 4 and 6, those of the controls, share the free width; the labels in 1, 3 and 5
    // keep their own.
    for (int c = 0; c < CamposPorFilaPanel; ++c)
        rejilla->setColumnStretch(2 + 2 * c, 1);
    for (const auto &[nombre, campo] : campos) {
        auto *etiqueta = new QLabel(QString::fromLatin1(campo), p);
        etiqueta->setObjectName(QStringLiteral("L") + QString::fromLatin1(nombre));
        auto *edit = new QLineEdit(p);
        edit->setObjectName(QString::fromLatin1(nombre));
        new EnlaceCampo(*edit, tabla, campo);
        anadirAPanelEntidad(*p, etiqueta, edit);
    }
    pagina->layout()->addWidget(p);
    return p;
}

void TMarcoDatos::crearPaginas()
{
    TDataMod &d = dm();
    // One help number for each page, in the order of PaginaMarco: a page added to the enum needs
    // its number at the same place.
    const int ayuda[NumPaginas] = {1032, 1033, 1034, 1035, 6014, 1037, 1038, 1039, 4011, 1041, 1042, 6205};
    for (int i = 0; i < NumPaginas; ++i) {
        const auto pagina = PaginaMarco(i);
        auto *tab = new QWidget(PageControl);
        tab->setObjectName(QString::fromLatin1(NombrePagina(pagina)));
        tab->setProperty("HelpContext", ayuda[i]);
        auto *columna = new QVBoxLayout(tab);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->setSpacing(0);
        // The tab's index and the PaginaMarco value have to be the same number, because
        // setCurrentIndex, cambioDePestana and Tabs turn one into the other by a plain cast.
        PageControl->addTab(tab, fromCp1252(TituloPagina(pagina)));
        Tabs[std::size_t(i)] = tab;
    }
    const auto tab = [this](PaginaMarco p) { return Tabs[std::size_t(p)]; };
    PageControl->setTabToolTip(int(PaginaMarco::TabProfes), QStringLiteral("Datos de los profesores"));
    PageControl->setTabToolTip(int(PaginaMarco::TabPGA), QStringLiteral("Cuadro de Profesores frente a grupos"));

    DBGridNomAsg = crearGrid(tab(PaginaMarco::TabNomAsg), "DBGridNomAsg", &d.TablaNomAsg);
    DBGridNomAsg->setItemDelegate(new DelegadoNomAsg(DBGridNomAsg));
    Panel1 = crearPanelEntidad(tab(PaginaMarco::TabProfes), "Panel1", "wwDBNavigator1", d.TablaProf,
                               {{"wwDBEditAbrevProf", "ABREV"}, {"wwDBEditNumProf", "N"}, {"wwDBEditNomProf", "NOMBRE"},
                                {"wwDBEditMaxHProf", "MAXHDIA"}, {"wwDBEditMinHProf", "MINHDIA"},
                                {"wwDBEditemailProf", "EMAIL"}});
    auto *etiquetaDepart = new QLabel(QStringLiteral("DEPART"), Panel1);
    etiquetaDepart->setObjectName(QStringLiteral("LwwDBLookupDepartProf"));
    auto *depart = new QComboBox(Panel1);
    depart->setObjectName(QStringLiteral("wwDBLookupDepartProf"));
    depart->setEditable(true);
    new EnlaceCampo(*depart->lineEdit(), d.TablaProf, "DEPART");
    anadirAPanelEntidad(*Panel1, etiquetaDepart, depart);
    // The grids of teachers, groups, rooms and connections are four views of one table,
    // TablaAsigEstruct. On the first three pages its filter, set by filtrarLineas, decides whose
    // lines it gives, so a change of filter or order for one page is seen by the others too.
    DBGridAsigProf = crearGrid(tab(PaginaMarco::TabProfes), "DBGridAsigProf", &d.TablaAsigEstruct, {"PREF"});
    Panel2 = crearPanelEntidad(tab(PaginaMarco::TabGrupos), "Panel2", "wwDBNavigator2", d.TablaGrup,
                               {{"wwDBEditAbrevGrup", "ABREV"}, {"wwDBEditNumGrup", "N"}, {"wwDBEditNivelGrup", "NIVEL"},
                                {"wwDBEditCursoGrup", "CURSO"}, {"wwDBEditGrupoGrup", "GRUPO"},
                                {"wwDBEditMaxAGrup", "MAXALUM"}, {"wwDBEditDescripGrup", "DESCRIP"}});
    auto *marco = new QLabel(QStringLiteral("Marco"), Panel2);
    marco->setObjectName(QStringLiteral("LGrupMarco"));
    auto *bandah = new QComboBox(Panel2);
    bandah->setObjectName(QStringLiteral("wwDBComboBandah"));
    bandah->addItems({QStringLiteral("0"), QStringLiteral("1")});
    new EnlaceCampo(*bandah, d.TablaGrup, "BANDAH");
    anadirAPanelEntidad(*Panel2, marco, bandah);
    DBGridAsigGrup = crearGrid(tab(PaginaMarco::TabGrupos), "DBGridAsigGrup", &d.TablaAsigEstruct, {"PREF"});
    Panel3 = crearPanelEntidad(tab(PaginaMarco::TabAulas), "Panel3", "wwDBNavigator3", d.TablaAula,
                               {{"wwDBEditAbrevAula", "ABREV"}, {"wwDBEditNumAula", "N"}, {"wwDBEditNomAula", "NOMBRE"},
                                {"wwDBEditMaxAAula", "MAXALUM"}, {"wwDBEditEdif", "EDIFICIO"}});
    DBGridAsigAula = crearGrid(tab(PaginaMarco::TabAulas), "DBGridAsigAula", &d.TablaAsigEstruct, {"PREF"});
    DBGridAsigDepart = crearGrid(tab(PaginaMarco::TabDepart), "DBGridAsigDepart", &d.TablaAsigDepart, {"DEPART"});

    Panel6 = new QWidget(tab(PaginaMarco::TabAsig));
    Panel6->setObjectName(QStringLiteral("Panel6"));
    tab(PaginaMarco::TabAsig)->layout()->addWidget(Panel6);
    DBGridAsig = crearGrid(tab(PaginaMarco::TabAsig), "DBGridAsig", &d.TablaAsig);
    DBGridAsigDeProf = crearGrid(tab(PaginaMarco::TabAsigProf), "DBGridAsigDeProf", &d.TablaAsigProf);
    DBGridConex = crearGrid(tab(PaginaMarco::TabConex), "DBGridConex", &d.TablaAsigEstruct);

    SGResPref = new QTableWidget(tab(PaginaMarco::TabResPref));
    SGResPref->setObjectName(QStringLiteral("SGResPref"));
    tab(PaginaMarco::TabResPref)->layout()->addWidget(SGResPref);
    MemoComent = new QPlainTextEdit(tab(PaginaMarco::TabComent));
    MemoComent->setObjectName(QStringLiteral("MemoComent"));
    tab(PaginaMarco::TabComent)->layout()->addWidget(MemoComent);
    DBGridConcierto = crearGrid(tab(PaginaMarco::TabConcierto), "DBGridConcierto", &d.TablaConcierto);

    for (const auto &[nav, handler] :
         {std::pair{"wwDBNavigator1", &TMarcoDatos::wwDBNavigator1InsertClick},
          std::pair{"wwDBNavigator2", &TMarcoDatos::wwNavButton7Click},
          std::pair{"wwDBNavigator3", &TMarcoDatos::wwNavButton21Click}}) {
        QWidget *barra = findChild<QWidget *>(QLatin1String(nav));
        // The moves carry the arrows of every record navigator; inserting is a plus.
        const auto boton = [this, barra](const char *nombre, const QString &pista,
                                         std::optional<QStyle::StandardPixmap> icono, auto alPulsar) {
            auto *b = new QToolButton(barra);
            b->setObjectName(QString::fromLatin1(nombre));
            b->setToolTip(pista);
            if (icono)
                b->setIcon(IconoEstandar(*this, *icono));
            else
                b->setText(QStringLiteral("+"));
            barra->layout()->addWidget(b);
            connect(b, &QToolButton::clicked, this, alPulsar);
        };
        const QByteArray base(nav);
        // Steps -2 and 2 stand for the first and the last row, -1 and 1 for real moves of one row.
        // TablaEntidad is read at the click and not here, so it is the page in view that decides
        // which table moves.
        const auto mover = [this](int paso) {
            return [this, paso] {
                if (TablaEntidad)
                    protegido([&] {
                        if (paso == -2)
                            TablaEntidad->first();
                        else if (paso == 2)
                            TablaEntidad->last();
                        else
                            TablaEntidad->moveBy(paso);
                    });
                wwDBNavigatorClick();
            };
        };
        boton(base + "First", texto("SPrimero", "Primero"), QStyle::SP_MediaSkipBackward, mover(-2));
        boton(base + "Prior", texto("SAnterior", "Anterior"), QStyle::SP_MediaSeekBackward, mover(-1));
        boton(base + "Next", texto("SSiguiente", "Siguiente"), QStyle::SP_MediaSeekForward, mover(1));
        boton(base + "Last", texto("SUltimo", "\xDAltimo"), QStyle::SP_MediaSkipForward, mover(2));
        // The row is appended before the handler runs, because the handler looks at the
        // abbreviation the panel shows and moves the focus for the new row.
        boton(base + "Insert", texto("SInsertar", "Insertar"), std::nullopt, [this, handler] {
            if (TablaEntidad)
                protegido([&] { TablaEntidad->append(); });
            (this->*handler)();
        });
    }

    crearPaginaAsig();
    crearPaginasMenores();
    crearPaginaDepart();
    crearPaginaResPref();
    crearBotonesOrden();
    crearBotonesAnadir();
    colorearGrids();
    m_modelosGrids.enlazarEn(PageControl->currentWidget());
    // Connected only now, so that adding the tabs above, which makes the first one current, starts
    // no change of page. The page in view has just got its models; the other pages get theirs in
    // cambioDePestana.
    connect(PageControl, &QTabWidget::currentChanged, this, &TMarcoDatos::cambioDePestana);
}

// Loads the document in one of two directions. With Tag 0 the core is the source and the tables
// are filled from it; with another Tag the tables hold the data, which is read into the core
// before the lines table is filled back from there. m_desdeCodigo stays raised from start to end,
// so that no change of tab on the way commits a page that is only half loaded.
void TMarcoDatos::FormCreate()
{
    TDataMod &d = dm();
    m_desdeCodigo = true;
    // While CargandoTablas or Comprobando is not 0 the data-change handlers return at once, so a
    // value left over from earlier would keep them silent for good.
    d.CargandoTablas = d.Comprobando = d.Sincronizando = 0;
    // The find window of an earlier data window is not this one's.
    FormBuscar = nullptr;
    TablaActual = nullptr;
    {
        Reloj reloj;
        m_principal.setStatusText(TextoTraducido("STrabajando", " - Trabajando . . ."));
        for (dbase::Table *t : {&d.TablaAsigProf, &d.TablaConex, &d.TablaDepart, &d.TablaConcierto})
            abrir(*t);
        // While either flag is raised, ConfirmarPagina and PageControlExit count the sessions as
        // out of date.
        DatosCambiados = FilasCambiadas = 1;
        protegido([&] {
            d.TablaAsig.open();
            d.TablaAsig.setFiltered(false);
            // Imported lines are read from the table as it stands open: closed,
            // its rows would be read from the file again at once.
            if (m_principal.Tag() == 0)
                d.TablaAsig.close();
        });

        if (m_principal.Tag() == 0) {
            NomAsgATabla();
            ProfesATabla();
            GruposATabla();
            AulasATabla();
            ConexATabla();
            AsigATabla();
            AsigProfATabla();
            AsigDepartATabla();
            ConciertoATabla();
        } else {
            for (dbase::Table *t : {&d.TablaNomAsg, &d.TablaNomAsgList, &d.TablaProf, &d.TablaProfList,
                                    &d.TablaGrup, &d.TablaGrupList, &d.TablaAula, &d.TablaAulaList, &d.TablaAsig,
                                    &d.TablaAsigEstruct, &d.TablaAsigDepart, &d.TablaConcierto})
                abrir(*t);
            ComprobarActivo = 0;
            const auto conTablas = [this](dbase::Table *actual, dbase::Table *entidad, void (TMarcoDatos::*carga)()) {
                TablaActual = actual;
                TablaEntidad = entidad;
                (this->*carga)();
            };
            conTablas(&d.TablaNomAsg, nullptr, &TMarcoDatos::NomAsgsAMemoria);
            conTablas(&d.TablaConcierto, nullptr, &TMarcoDatos::ConciertosAMemoria);
            protegido([&] {
                d.TablaAsigEstruct.setFiltered(false);
                abrir(d.TablaAsigEstruct);
            });
            conTablas(&d.TablaAsigEstruct, &d.TablaProf, &TMarcoDatos::ProfesAMemoria);
            // Comes right after the teachers, since it takes the departments from Profes, which
            // has just been read.
            ReconstruirDepartamentos();
            conTablas(&d.TablaAsigEstruct, &d.TablaGrup, &TMarcoDatos::GruposAMemoria);
            conTablas(&d.TablaAsigEstruct, &d.TablaAula, &TMarcoDatos::AulasAMemoria);
            // The lines table is rebuilt from the core at the end: the
            // commits of its rows only read it. The keys are assigned again
            // when the reading assigned none or added teacher distribution
            // rows after them. The lines are read once: with them in the core
            // only the subject names' activity marks change, which neither
            // the lines nor their keys depend on, so only those marks are
            // read again.
            abrir(d.TablaAsig);
            TablaActual = &d.TablaAsig;
            TablaEntidad = nullptr;
            if (!lineasAMemoria(false))
                AsignaClav();
            TablaActual = &d.TablaNomAsg;
            protegido([] { ::ActividadesAMemoria(); });
            AsigATabla();
        }
        // The pages show their tables in the order of their numbers.
        for (dbase::Table *t : {&d.TablaNomAsg, &d.TablaProf, &d.TablaGrup, &d.TablaAula, &d.TablaAsig,
                                &d.TablaAsigEstruct, &d.TablaAsigProf, &d.TablaAsigDepart, &d.TablaConcierto}) {
            abrir(*t);
            protegido([t] {
                // A table without an N index keeps the order it has.
                if (t->indexNames().contains(QStringLiteral("N"), Qt::CaseInsensitive))
                    t->setIndexName(QStringLiteral("N"));
            });
        }

        // Every commit of all pages writes the memo back into the document.
        cargarComentario();
        ::VaciarErrores();
        abrir(d.TablaErrores);
        m_principal.AjustarPaneles();
        m_principal.setStatusText({});
    }

    // With m_desdeCodigo raised a change of tab runs no show handler, so the first page's grid and
    // table are put in place by hand here.
    PageControl->setCurrentIndex(int(PaginaMarco::TabNomAsg));
    m_paginaEnVista = PaginaMarco::TabNomAsg;
    ponerPagina(DBGridNomAsg, &d.TablaNomAsg, nullptr);
    // Given before the grids out of view get their model, which they then measure in it.
    ponerLetra(FuenteGeneral);
    habilitar(botonPrincipal("SpeedButtonBusca"), false);
    AplicarIdioma();
    PGA.ArrastrePGA = false;
    if (auto *distri = dynamic_cast<TFormDistriConex *>(FormDistriConex.data()))
        distri->DGConex->setAlturaFila(0, 10);
    ComprobarActivo = 1;
    m_principal.PonerTitulo();
    TablaCatalogo = AbrirCatalogo();
    m_desdeCodigo = false;
}

QAbstractButton *TMarcoDatos::botonPrincipal(const char *nombre) const
{
    return m_principal.findChild<QAbstractButton *>(QLatin1String(nombre));
}

// Turns Qt's application-wide focus signal into entering and leaving the window, the pages and the
// error list. m_activa and m_enPaginas hold the last known side, so a move inside the same area
// fires nothing. The order counts: the window is activated before its pages are entered, and the
// pages are left before the window is deactivated, so PageControlExit has run by the time
// FormDeactivate commits the page.
void TMarcoDatos::seguirFoco(QWidget *anterior, QWidget *nuevo)
{
    // Focus on the way to another program, or into a dialog this window
    // opened, leaves the window as it stands.
    if (!nuevo || (nuevo->window() != window() && dentro(this, nuevo)))
        return;
    const bool aqui = dentro(this, nuevo);
    if (aqui && !m_activa) {
        m_activa = true;
        FormActivate();
    }
    const bool enPaginas = dentro(PageControl, nuevo);
    if (enPaginas && !m_enPaginas) {
        m_enPaginas = true;
        PageControlEnter();
    } else if (!enPaginas && m_enPaginas) {
        m_enPaginas = false;
        PageControlExit();
    }
    if (dentro(gridErrores, nuevo) && !dentro(gridErrores, anterior))
        gridErroresEnter();
    if (!aqui && m_activa) {
        m_activa = false;
        FormDeactivate();
    }
}

void TMarcoDatos::mostrarPanelesDatos()
{
    mostrar(m_principal.findChild<QWidget *>(QStringLiteral("PanelSBGuardar")), true);
    mostrar(m_principal.findChild<QWidget *>(QStringLiteral("PanelSBDatos")), true);
    mostrar(m_principal.findChild<QWidget *>(QStringLiteral("PanelSBSoluc")), false);
    auto *inicio = m_principal.findChild<QMenuBar *>(QStringLiteral("MenuInicio"));
    auto *datos = m_principal.findChild<QMenuBar *>(QStringLiteral("MenuDatos"));
    // The bars are swapped only as a pair: if one is missing, the bar on show stays.
    if (inicio && datos) {
        inicio->hide();
        datos->show();
    }
    habilitar(hijo(datos, "MEditar"), true);
    mostrar(hijo(datos, "MEditar"), true);
}

// With errors all ten commands go off and the main window is given the reason. Without errors but
// before any sessions are created, only MAsistenteGenerar and MPonerTodas stay on, as the other
// eight are tied to SesionesCreadas; no reason is given for that case.
void TMarcoDatos::habilitarGeneracion(bool conErrores)
{
    auto *menu = m_principal.findChild<QMenuBar *>(QStringLiteral("MenuDatos"));
    for (const char *nombre : ordenesGeneracion) {
        const bool sinSesiones = !SesionesCreadas && std::strcmp(nombre, "MAsistenteGenerar") != 0
                                 && std::strcmp(nombre, "MPonerTodas") != 0;
        habilitar(hijo(menu, nombre), !(conErrores || sinSesiones));
    }
    m_principal.MotivoSinGenerar(conErrores ? texto("SGenerarConErrores", "No se puede generar: hay errores")
                                            : QString());
}

void TMarcoDatos::HabilitarGeneracion()
{
    habilitarGeneracion(HayErrores != 0);
}

void TMarcoDatos::FormActivate()
{
    EntidadesActuales = &Profes;
    // Done at the first activation only. A page built after that is translated by completarPagina,
    // which reads the same flag.
    if (!Traducido) {
        TMainForm::TraducirForm(*this);
        AplicarIdioma();
        Traducido = true;
        // The first show of the subject names: a new document opens one to
        // type over, which reaches the core once the user writes it.
        if (m_paginaEnVista == PaginaMarco::TabNomAsg && NNomAsgs == 0)
            protegido([this] {
                TDataMod &d = dm();
                abrir(d.TablaNomAsg);
                // A table with rows, or one already inserting, gets no second new row.
                if (!d.TablaNomAsg.isEmpty() || d.TablaNomAsg.state() != dbase::Table::State::Browse)
                    return;
                // Without this flag the data change raised by append would find a row in Insert
                // state, and DataSourceNomAsgDataChange would copy it into the core before the
                // user has typed anything.
                m_abriendoNombre = true;
                const auto fin = qScopeGuard([this] { m_abriendoNombre = false; });
                d.TablaNomAsg.append();
            });
    }
    mostrarPanelesDatos();
    habilitarGeneracion(false);
    switch (m_paginaEnVista) {
    case PaginaMarco::TabProfes:
    case PaginaMarco::TabGrupos:
    case PaginaMarco::TabAulas:
    case PaginaMarco::TabAsig:
        MostrarPref();
        mostrarPagina(m_paginaEnVista, true);
        break;
    case PaginaMarco::TabPGA:
    case PaginaMarco::TabDepart:
        MostrarPref();
        break;
    default:
        break;
    }
    m_principal.AjustarPaneles();
}

// Leaving the window commits the page in view, unless a solution window numbered 1 or higher is
// open; then the user can go to and fro without a commit each time.
void TMarcoDatos::FormDeactivate()
{
    bool flotante = false;
    for (int i = 1; i < MaxMarcosSoluc; ++i)
        flotante = flotante || m_principal.SolucAbierta(i);
    if (!flotante)
        ConfirmarPagina();
    // With no list current, entidadCambia ignores what happens to the entity tables until the
    // window is activated again.
    EntidadesActuales = nullptr;
}

// The findings are emptied before the commit, whose checks fill the list again with what they
// find.
void TMarcoDatos::FormClose()
{
    ::VaciarErrores();
    ConfirmarPagina();
    m_principal.AjustarPaneles();
}

void TMarcoDatos::closeEvent(QCloseEvent *evento)
{
    FormClose();
    QMainWindow::closeEvent(evento);
}

void TMarcoDatos::resizeEvent(QResizeEvent *evento)
{
    QMainWindow::resizeEvent(evento);
    FormResize();
}

// Keeps the error list in reach while there are errors: in a window 833 high, a divider lower than
// 783 is moved up to 683, which gives the list about 150. With no errors the divider goes to the
// bottom and the pages take the whole height.
void TMarcoDatos::FormResize()
{
    if (MarcoDatos != this)
        return;
    if (HayErrores) {
        if (PosicionSplitErrores() > Alto() - 50)
            SetPosicionSplitErrores(Alto() - 150);
    } else {
        SetPosicionSplitErrores(Alto());
    }
}

// The same limit for a divider the user drags. Without errors the drag is left alone.
void TMarcoDatos::SplitErroresResize()
{
    if (HayErrores && PosicionSplitErrores() > Alto() - 50)
        SetPosicionSplitErrores(Alto() - 150);
}

int TMarcoDatos::Alto() const
{
    return height();
}

// Before it is laid out the splitter has no height and its sizes mean nothing, so the position
// last asked for is given instead.
int TMarcoDatos::PosicionSplitErrores() const
{
    const QList<int> tamanos = SplitErrores->sizes();
    return tamanos.isEmpty() || SplitErrores->height() == 0 ? m_splitErrores : tamanos.front();
}

// The position asked for is kept, limited to the window's height, while the one applied is limited
// to what the splitter can share out. Asking for 833 in a splitter 800 high with a handle of 5
// stores 833 and gives the pages 795 and the error list 0.
void TMarcoDatos::SetPosicionSplitErrores(int posicion)
{
    m_splitErrores = std::clamp(posicion, 0, std::max(Alto(), 0));
    const int total = std::max(SplitErrores->height() - SplitErrores->handleWidth(), 0);
    const int arriba = std::min(m_splitErrores, total);
    SplitErrores->setSizes({arriba, total - arriba});
}

// Brings back the menus, the side tool and the contents of the page when the focus returns to the
// pages. No tab has changed here, so nothing is committed, and mostrarPagina is told to run the
// show handler although the page is already in view.
void TMarcoDatos::PageControlEnter()
{
    mostrarPanelesDatos();
    habilitarGeneracion(HayErrores != 0);
    if (m_paginaEnVista == PaginaMarco::TabNomAsg)
        MostrarColorNomAsg();
    switch (m_paginaEnVista) {
    case PaginaMarco::TabProfes:
    case PaginaMarco::TabGrupos:
    case PaginaMarco::TabAulas:
    case PaginaMarco::TabDepart:
    case PaginaMarco::TabAsigProf:
        MostrarPref();
        mostrarPagina(m_paginaEnVista, true);
        break;
    case PaginaMarco::TabAsig:
        MostrarPref();
        mostrarPagina(m_paginaEnVista, true);
        mostrar(FormPref.data(), true);
        break;
    case PaginaMarco::TabConex:
        MostrarDistriConex();
        mostrarPagina(m_paginaEnVista, true);
        break;
    case PaginaMarco::TabConcierto:
        mostrarPagina(m_paginaEnVista, true);
        break;
    default:
        break;
    }
    // The flag withholds deleting and inserting on the subject names page, as TabNomAsgShow has
    // it. The rows of the teacher distribution are not covered by it, so their four line commands
    // are switched on here, after the page has been shown.
    if (m_paginaEnVista == PaginaMarco::TabAsigProf && NoNuevosNomasgProfGrupAula)
        for (OrdenEdicion o : {OrdenEdicion::SuprimirLinea, OrdenEdicion::Insertar, OrdenEdicion::DuplicarLinea,
                               OrdenEdicion::RecuperarLinea})
            HabilitarOrden(o, true);
    m_principal.AjustarPaneles();
}

void TMarcoDatos::PageControlExit()
{
    // Another control of the main window took the focus; the find window's
    // own focus leaves it open.
    const QWidget *foco = QApplication::focusWidget();
    if (foco && foco->window() == window())
        OcultarBuscar();
    if (DatosCambiados || FilasCambiadas || ArchivoModificado)
        SesionesAlDia = 0;
    habilitar(botonPrincipal("SBLayout3"), HayErrores == 0);
}

// A count that cannot be read stays 0 and disables the list as an empty one does. The handler for
// new findings in crearComponentes enables it again.
void TMarcoDatos::gridErroresEnter()
{
    dbase::Table &errores = dm().TablaErrores;
    int filas = 0;
    protegido([&] { filas = errores.isActive() ? errores.recordCount() : 0; });
    if (filas < 2 || HayErrores == 0)
        gridErrores->setEnabled(false);
}

// Every change of tab passes here, the user's and the program's. The user's commits the old page
// and shows the new one; one made with m_desdeCodigo raised only records the page, and the code
// that raised the flag does the rest.
void TMarcoDatos::cambioDePestana(int indice)
{
    if (indice < 0)
        return;
    // The contents and models of the page are completed for both kinds of change, because its
    // controls come on screen either way.
    completarPagina(PaginaMarco(indice));
    m_modelosGrids.enlazarEn(PageControl->widget(indice));
    m_combosFiltro.editablesEn(PageControl->widget(indice));
    const auto nueva = PaginaMarco(indice);
    if (m_desdeCodigo) {
        m_paginaEnVista = nueva;
        return;
    }
    // Must run while m_paginaEnVista still names the page being left, since ConfirmarPagina
    // chooses its commit by that field. Setting the field first would commit the new page and lose
    // the old one's turn.
    PageControlChanging();
    m_paginaEnVista = nueva;
    mostrarPagina(nueva, true);
    PageControlChange();
}

void TMarcoDatos::MostrarPagina(PaginaMarco pagina)
{
    mostrarPagina(pagina, false);
}

void TMarcoDatos::CompletarPaginas()
{
    for (int p = 0; p < NumPaginas; ++p)
        completarPagina(PaginaMarco(p));
}

void TMarcoDatos::completarPagina(PaginaMarco pagina)
{
    // The cross table is the one page built late; Panel5 tells that it has been built.
    if (pagina != PaginaMarco::TabPGA || Panel5)
        return;
    crearPaginaPGA();
    QWidget &hoja = *Tabs[std::size_t(pagina)];
    // Built after the window was translated, it is translated on its own.
    if (Traducido)
        TMainForm::TraducirParte(*this, hoja);
    // Controls made on a page already on screen wait to be shown; as the
    // page is shown now, so are they, unless hidden on purpose.
    if (hoja.isVisible())
        for (QWidget *w : hoja.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow() && !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
                w->show();
}

// Brings a page up from code and runs its show handler. The raised flag keeps cambioDePestana from
// committing, so the page being left is not committed on this way. A page already in view is left
// untouched unless aunqueSeVea asks for its show handler to run again.
void TMarcoDatos::mostrarPagina(PaginaMarco pagina, bool aunqueSeVea)
{
    const bool otra = PageControl->currentIndex() != int(pagina) || m_paginaEnVista != pagina;
    if (otra) {
        // The earlier value is put back instead of false, since the caller may itself be working
        // with the flag raised.
        const bool antes = m_desdeCodigo;
        m_desdeCodigo = true;
        PageControl->MostrarPestana(pagina, true);
        PageControl->setCurrentIndex(int(pagina));
        m_desdeCodigo = antes;
        m_paginaEnVista = pagina;
    } else if (!aunqueSeVea) {
        return;
    }
    completarPagina(pagina);
    switch (pagina) {
    case PaginaMarco::TabNomAsg: TabNomAsgShow(); break;
    case PaginaMarco::TabProfes: TabProfesShow(); break;
    case PaginaMarco::TabGrupos: TabGruposShow(); break;
    case PaginaMarco::TabAulas: TabAulasShow(); break;
    case PaginaMarco::TabDepart: TabDepartShow(); break;
    case PaginaMarco::TabPGA: TabPGAShow(); break;
    case PaginaMarco::TabAsig: TabAsigShow(); break;
    case PaginaMarco::TabAsigProf: TabAsigProfShow(); break;
    case PaginaMarco::TabConex: TabConexShow(); break;
    case PaginaMarco::TabResPref: TabResPrefShow(); break;
    case PaginaMarco::TabComent: TabComentShow(); break;
    case PaginaMarco::TabConcierto: TabConciertoShow(); break;
    }
}

AspectoPestana TMarcoDatos::Pestana(int visible) const
{
    return PageControl->Pestana(visible);
}

// Any of the three may be null, and the comment page has none of them. Renumerar, titulosLineas,
// DataSourcesUpdateData and wwDBNavigatorClick test for null before they use them.
void TMarcoDatos::ponerPagina(QTableView *grid, dbase::Table *tabla, dbase::Table *entidad)
{
    GridActual = grid;
    TablaActual = tabla;
    TablaEntidad = entidad;
}

void TMarcoDatos::TabNomAsgShow()
{
    TDataMod &d = dm();
    protegido([] { CrearNivCur(1); });
    ponerPagina(DBGridNomAsg, &d.TablaNomAsg, nullptr);
    DesactivarEdicion();
    HabilitarOrden(OrdenEdicion::Buscar, true);
    if (!NoNuevosNomasgProfGrupAula) {
        HabilitarOrden(OrdenEdicion::SuprimirLinea, true);
        HabilitarOrden(OrdenEdicion::Insertar, true);
    }
    // A document starts with one subject name to type over.
    if (NNomAsgs == 0)
        protegido([&d] {
            abrir(d.TablaNomAsg);
            d.TablaNomAsg.append();
        });
    // The row appended above is still in Insert state at this point, so this call reads it into
    // the core. Posted first, it would no longer count as new here.
    DataSourceNomAsgDataChange();
    protegido([&d] {
        // The new row, or an edit left open, is written before the table is put in another order.
        if (d.TablaNomAsg.isActive() && d.TablaNomAsg.state() != dbase::Table::State::Browse)
            d.TablaNomAsg.post();
        ordenar(d.TablaNomAsg, CamposOrden[std::size_t(OrdenPagina::NomAsg)]);
    });
    Renumerar();
}

void TMarcoDatos::TabProfesShow()
{
    // The departments known so far, to pick from; the row's own text stays.
    if (auto *lookup = findChild<QComboBox *>(QStringLiteral("wwDBLookupDepartProf"))) {
        // Clearing an editable combo box also empties its text, so the text is set aside and put
        // back after the list is filled. It may be a department that is not in the list.
        const QString enFila = lookup->currentText();
        const QSignalBlocker quieto(lookup);
        lookup->clear();
        protegido([lookup] {
            dbase::Table &depart = dm().TablaDepart;
            abrir(depart);
            depart.setIndexName(QStringLiteral("DEP"));
            for (depart.first(); !depart.eof(); depart.next())
                lookup->addItem(fromCp1252(depart.fieldByName("DEP").asBytes()));
        });
        lookup->setCurrentText(enFila);
    }
    mostrarEntidades(ClaseEntidad::Prof, DBGridAsigProf);
}

void TMarcoDatos::TabGruposShow()
{
    // A group's time frame matters only with two of them.
    for (const char *nombre : {"wwDBComboBandah", "LGrupMarco"})
        if (QWidget *w = findChild<QWidget *>(QLatin1String(nombre)))
            w->setVisible(UsarBandas != 0);
    mostrarEntidades(ClaseEntidad::Grup, DBGridAsigGrup);
}

void TMarcoDatos::TabAulasShow()
{
    mostrarEntidades(ClaseEntidad::Aula, DBGridAsigAula);
}

namespace {

// What tells the three entity pages apart, so that the methods below can serve them all: the
// table, the core records, the place in CamposOrden, the names the solution window uses, and the
// controls to disable on the row named *. Groups list no controls, because entidadCambia gives
// that row no special treatment among them.
struct PaginaEntidad
{
    dbase::Table &tabla;
    std::vector<Entidad> &registros;
    OrdenPagina orden;
    const char *pagSoluc;
    const char *tablaSoluc;
    std::vector<const char *> edits; // by value: a returned initializer list would dangle
};

PaginaEntidad paginaEntidad(ClaseEntidad c)
{
    TDataMod &d = dm();
    switch (c) {
    case ClaseEntidad::Prof:
        return {d.TablaProf, Profes, OrdenPagina::Prof, "TabProfe", "TablaProf",
                {"wwDBEditAbrevProf", "wwDBEditNumProf", "wwDBEditNomProf", "wwDBEditMaxHProf", "wwDBEditMinHProf",
                 "wwDBLookupDepartProf", "wwDBEditemailProf"}};
    case ClaseEntidad::Grup:
        return {d.TablaGrup, Grupos, OrdenPagina::Grup, "TabGrupo", "TablaGrup", {}};
    case ClaseEntidad::Aula:
        break;
    }
    return {d.TablaAula, Aulas, OrdenPagina::Aula, "TabAula", "TablaAula",
            {"wwDBEditAbrevAula", "wwDBEditNumAula", "wwDBEditNomAula", "wwDBEditMaxAAula", "wwDBEditEdif"}};
}

// A text inside quotes of a table filter.
QString citado(const QByteArray &texto)
{
    // A quote within the text is doubled so that it does not end the literal: L'A becomes 'L''A'.
    return u'\'' + fromCp1252(texto).replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace

// Gives the filter text that leaves the lines of one teacher, group or room. With no entity row to
// go by, the comparison with #### is meant to match no line, so the grid stays empty instead of
// showing the lines of everybody. The room * is picked by its number field and not by its text.
QString FiltroLineas(ClaseEntidad clase, bool hayFilas, const QByteArray &abrev)
{
    switch (clase) {
    case ClaseEntidad::Prof:
        return hayFilas ? QStringLiteral("PROF=") + citado(abrev) : QStringLiteral("PROF='####'");
    case ClaseEntidad::Grup:
        return hayFilas ? QStringLiteral("GRUP=") + citado(abrev) : QStringLiteral("GRUP='####'");
    case ClaseEntidad::Aula:
        break;
    }
    if (!hayFilas)
        return QStringLiteral("AULA0='####'");
    if (abrev == "*")
        return QStringLiteral("AULAN=29998");
    QStringList terminos;
    // One term for each of the five room fields. For room R1 and k = 1 it asks for AULA1='R1' and
    // for AULA0, AULA2, AULA3 and AULA4 to be empty. Joined by OR, the terms match a line with R1
    // as its single room, in whichever field it stands; a line with a second room matches none of
    // them.
    for (int k = 0; k < 5; ++k) {
        QStringList columnas;
        for (int j = 0; j < 5; ++j)
            columnas << QStringLiteral("(AULA%1=%2)").arg(j).arg(j == k ? citado(abrev) : QStringLiteral("''"));
        terminos << u'(' + columnas.join(QStringLiteral(" AND ")) + u')';
    }
    return terminos.join(QStringLiteral(" OR "));
}

// Takes the entity from the current row of its own table, so that table must be positioned first.
// When it is closed or empty the lines are still filtered, with the text that matches nothing.
void TMarcoDatos::filtrarLineas(ClaseEntidad clase)
{
    TDataMod &d = dm();
    dbase::Table &entidad = paginaEntidad(clase).tabla;
    protegido([&] {
        abrir(d.TablaAsigEstruct);
        d.TablaAsigEstruct.setFiltered(false);
        const bool hayFilas = entidad.isActive() && !entidad.isEmpty();
        const QByteArray abrev = hayFilas ? entidad.fieldByName("ABREV").asBytes().trimmed() : QByteArray();
        d.TablaAsigEstruct.setFilter(FiltroLineas(clase, hayFilas, abrev));
        d.TablaAsigEstruct.setFiltered(true);
    });
}

// Shared by the teachers', groups' and rooms' pages. If the page's grid is already current only
// the optional columns are seen to, and the filter, order and row stay as they are. Otherwise the
// entity table is opened before the lines are filtered, because the filter reads its current row,
// and the lines are filtered before they are sorted and numbered.
void TMarcoDatos::mostrarEntidades(ClaseEntidad clase, QTableView *grid)
{
    OcultarColumnasOpcionales();
    if (GridActual == grid)
        return;
    TDataMod &d = dm();
    const PaginaEntidad p = paginaEntidad(clase);
    DesactivarEdicion();
    abrir(d.TablaAsigEstruct);
    abrir(p.tabla);
    TablaActual = &d.TablaAsigEstruct;
    TablaEntidad = &p.tabla;
    filtrarLineas(clase);
    protegido([&] { ordenar(d.TablaAsigEstruct, CamposOrden[std::size_t(p.orden)]); });
    bool conLineas = false;
    protegido([&] { conLineas = !d.TablaAsigEstruct.isEmpty(); });
    if (conLineas)
        Renumerar();
    GridActual = grid;
    // Set after the steps above: while it still names another kind's records, entidadCambia
    // ignores the data changes those steps raise.
    EntidadesActuales = &p.registros;
    if (dbase::TableModel *modelo = ModeloDe(grid))
        for (int c = 0; c < modelo->columnCount(); ++c) {
            const QByteArray nombre = modelo->fieldAt(c).name();
            // Without a current cell the row is -1, which is taken as row 0.
            if (nombre == "EDIFICIO" && clase != ClaseEntidad::Aula)
                CeldaSinDesplazar(*grid, modelo->index(std::max(grid->currentIndex().row(), 0), c));
        }
}

void TMarcoDatos::DataSourceProfDataChange()
{
    entidadCambia(ClaseEntidad::Prof);
}

void TMarcoDatos::DataSourceGrupDataChange()
{
    entidadCambia(ClaseEntidad::Grup);
}

void TMarcoDatos::DataSourceAulaDataChange()
{
    entidadCambia(ClaseEntidad::Aula);
}

// Moves the solution window to the entity in view. That takes no solution window numbered 1 or
// higher open, the CBSincro box checked, the current solution window showing the page of the same
// kind, and, for teachers and rooms, an entity other than *.
void TMarcoDatos::sincronizarSoluc(ClaseEntidad clase, const QByteArray &abrev)
{
    for (int i = 1; i < MaxMarcosSoluc; ++i)
        if (m_principal.SolucAbierta(i))
            return;
    VentanaSoluc *soluc = ventanaSolucDe(m_principal.MarcoSolucActual());
    auto *sincro = m_principal.findChild<QCheckBox *>(QStringLiteral("CBSincro"));
    const PaginaEntidad p = paginaEntidad(clase);
    if (!soluc || !sincro || !sincro->isChecked() || soluc->Pagina() != QLatin1String(p.pagSoluc)
        || (clase != ClaseEntidad::Grup && abrev == "*"))
        return;
    // A count and not a flag, so that a nested call does not end the outer one's protection. While
    // it is above 0, entidadCambia does not come back to this method.
    ++dm().Sincronizando;
    soluc->SituarEn(QLatin1String(p.tablaSoluc), abrev);
    --dm().Sincronizando;
}

// Answers each data change of an entity table: it shows the lines of the row now current and, when
// that row has been edited, takes it into the core together with everything that carries its
// abbreviation. Changes are ignored unless the table is the one of the page in view, and also
// while tables are loaded or checked or a new record is being made.
void TMarcoDatos::entidadCambia(ClaseEntidad clase)
{
    TDataMod &d = dm();
    const PaginaEntidad p = paginaEntidad(clase);
    if (EntidadesActuales != &p.registros || TablaEntidad != &p.tabla || d.CargandoTablas || d.Comprobando
        || d.NuevoRegistro >= 0 || !p.tabla.isActive())
        return;
    if (p.tabla.state() == dbase::Table::State::Insert)
        return;
    int id = Ninguno;
    QByteArray abrev;
    protegido([&] {
        if (p.tabla.isEmpty())
            return;
        id = p.tabla.fieldByName("ID").asInt();
        abrev = p.tabla.fieldByName("ABREV").asBytes().trimmed();
    });

    filtrarLineas(clase);
    protegido([&] {
        if (clase == ClaseEntidad::Grup)
            d.TablaAsigEstruct.first();
        if (!d.TablaAsigEstruct.isEmpty())
            RenumerarTabla(d.TablaAsigEstruct);
    });
    // A move made while synchronizing ends here: the lines have followed it, but the solution
    // window is not moved again and nothing is read into the core.
    if (d.Sincronizando)
        return;
    sincronizarSoluc(clase, abrev);
    AsignaClav();

    if (p.tabla.state() != dbase::Table::State::Browse && p.tabla.modified()) {
        // While this is up, entidadCambia and DataSourceNomAsgDataChange return at once, whatever
        // tables the steps below touch. The guard lowers it on every way out.
        d.CargandoTablas = 1;
        ArchivoModificado = 1;
        DatosCambiados = 1;
        Renombrado r;
        {
            const auto fin = qScopeGuard([&d] { d.CargandoTablas = 0; });
            switch (clase) {
            case ClaseEntidad::Prof: ProfAMemoria(id); break;
            case ClaseEntidad::Grup: GrupoAMemoria(id); break;
            case ClaseEntidad::Aula: AulaAMemoria(id); break;
            }
            // The result tells which tables named the entity, and only those are filled again:
            // lineas the class lines, reparto the teacher distribution, and either reparto or
            // depart the department lines. The row must be in the core before this call, which is
            // given only its index. The keys are assigned again once, after all the refills.
            r = RenombrarEntidad(clase, id);
            if (r.lineas) {
                AsigATabla();
                abrir(d.TablaAsigEstruct);
            }
            if (r.reparto)
                AsigProfATabla();
            if (r.reparto || r.depart)
                AsigDepartATabla();
            if (r.lineas || r.reparto || r.depart)
                AsignaClav();
        }
        Renumerar();
    }

    // The preferences and the teacher's distribution list depend on the row alone, so they are
    // renewed when the row number changes and not at each edit of a field. The last row is
    // remembered for each kind separately.
    const int fila = p.tabla.recNo();
    int &ultima = m_ultimaFila[std::size_t(clase)];
    if (fila != ultima) {
        ultima = fila;
        if (clase != ClaseEntidad::Grup && FormPref) {
            // On the row * the preferences are hidden and the panel's controls disabled; moving to
            // another row brings both back. The teacher's abbreviation is the exception, as it
            // stays disabled while NoNuevosNomasgProfGrupAula is set.
            const bool asterisco = abrev == "*";
            FormPref->setVisible(!asterisco);
            for (const char *nombre : p.edits)
                if (QWidget *w = findChild<QWidget *>(QLatin1String(nombre)))
                    w->setEnabled(!asterisco);
            if (clase == ClaseEntidad::Prof && !asterisco && NoNuevosNomasgProfGrupAula)
                if (QWidget *w = findChild<QWidget *>(QStringLiteral("wwDBEditAbrevProf")))
                    w->setEnabled(false);
        }
        ActualizarPref();
        if (clase == ClaseEntidad::Prof)
            ListarAsigProfDeProfesor();
    }
}

// The counterpart of entidadCambia for subject names: a new or edited row goes into the core at
// once, and the tables that carried its old name are filled again. The colour panel is brought up
// to date whether or not anything was edited.
void TMarcoDatos::DataSourceNomAsgDataChange()
{
    TDataMod &d = dm();
    if (d.CargandoTablas || d.Comprobando || d.NuevoRegistro >= 0 || m_abriendoNombre)
        return;
    dbase::Table &t = d.TablaNomAsg;
    // A new row holds what the new-row event gave it, which counts as no edit.
    const bool nueva = t.isActive() && t.state() == dbase::Table::State::Insert;
    if (nueva || (t.isActive() && t.state() != dbase::Table::State::Browse && t.modified())) {
        ArchivoModificado = 1;
        DatosCambiados = 1;
        protegido([&] {
            const int id = t.fieldByName("ID").asInt();
            ::NomAsgAMemoria(id);
            const Renombrado r = RenombrarNomAsg(id);
            d.CargandoTablas = 1;
            const auto fin = qScopeGuard([&d] { d.CargandoTablas = 0; });
            if (r.lineas)
                AsigATabla();
            if (r.reparto) {
                AsigProfATabla();
                AsignaClav();
            }
            if (r.reparto || r.depart)
                AsigDepartATabla();
        });
    }
    MostrarColorNomAsg();
}

// Undoes the switching off of ACTIV for a subject name whose activity is in use. Other fields, and
// switching it on, pass untouched.
void TMarcoDatos::DBGridNomAsgFieldChanged(dbase::Field &campo)
{
    if (campo.name() != "ACTIV" || campo.asInt() != 0)
        return;
    int id = Ninguno;
    protegido([&] { id = dm().TablaNomAsg.fieldByName("ID").asInt(); });
    if (!ActividadUsada(id))
        return;
    // Set back before the message is shown. If this raises the field's change again, the value is
    // 1 by then and the first test returns.
    campo.setInt(1);
    Mensaje("Actividad usada, no se puede desactivar", TituloAtencion, MB_OK | MB_ICONWARNING);
}

void TMarcoDatos::TabComentShow()
{
    ponerPagina(nullptr, nullptr, nullptr);
    DesactivarEdicion();
    ocultarHerramientas();
    // Leaving the page shows them again.
    for (const char *fuente : {"OvcFontComboBox", "OvcComboSizeFontBox"})
        mostrar(m_principal.findChild<QWidget *>(QLatin1String(fuente)), false);
    cargarComentario();
}

// The show handlers start from here: everything goes off, and then each page switches on the
// commands it has. A page that skipped this would keep those of the page before it.
void TMarcoDatos::DesactivarEdicion()
{
    for (int i = 0; i < int(m_ordenes.size()); ++i)
        HabilitarOrden(OrdenEdicion(i), false);
}

// The popup's entry and its twins in the main window go together. The shortcuts act through the
// twins, so disabling the popup's entry alone would leave the keys working.
void TMarcoDatos::HabilitarOrden(OrdenEdicion orden, bool habilitada)
{
    ParOrden &par = m_ordenes[std::size_t(orden)];
    habilitar(par.ventana, habilitada);
    for (QObject *gemelo : par.gemelos)
        habilitar(gemelo, habilitada);
}

// Asks the popup's entry alone, as HabilitarOrden keeps the twins equal to it. crearMenu must have
// run, because the pointer is not tested.
bool TMarcoDatos::OrdenHabilitada(OrdenEdicion orden) const
{
    return m_ordenes[std::size_t(orden)].ventana->isEnabled();
}

void TMarcoDatos::desactivarImpresion()
{
    habilitar(hijo(m_principal.findChild<QMenuBar *>(QStringLiteral("MenuDatos")), "MImprimir"), false);
    habilitar(botonPrincipal("SpeedButton9"), false);
}

// Finishes the page being left: open edits are posted, the lists that mirror the tables are read
// again, and ConfirmarPagina commits. The error list is emptied just before that, so that it holds
// what this commit finds and not older findings.
void TMarcoDatos::PageControlChanging()
{
    // Only a print command the program has: until then the items stay off.
    QObject *const imprimir[] = {hijo(m_principal.findChild<QMenuBar *>(QStringLiteral("MenuDatos")), "MImprimir"),
                                 botonPrincipal("SpeedButton9")};
    for (QObject *orden : imprimir)
        habilitar(orden, orden && TieneOrden(*orden));
    for (const char *fuente : {"OvcFontComboBox", "OvcComboSizeFontBox"})
        mostrar(m_principal.findChild<QWidget *>(QLatin1String(fuente)), true);
    TDataMod &d = dm();
    const std::pair<dbase::Table *, dbase::Table *> pares[] = {{&d.TablaNomAsg, &d.TablaNomAsgList},
                                                               {&d.TablaProf, &d.TablaProfList},
                                                               {&d.TablaGrup, &d.TablaGrupList},
                                                               {&d.TablaAula, &d.TablaAulaList},
                                                               {&d.TablaConex, nullptr}};
    // Each table has its own protegido, so one that cannot be posted does not keep the others from
    // being written.
    for (const auto &[tabla, lista] : pares)
        protegido([tabla, lista, &d] {
            // The subject name a new document opened and the user never wrote is dropped.
            const bool intacta = tabla == &d.TablaNomAsg && tabla->state() == dbase::Table::State::Insert
                                 && !tabla->modified();
            if (intacta)
                tabla->cancel();
            else if (tabla->isActive() && tabla->state() != dbase::Table::State::Browse)
                tabla->post();
            // After the post, so that the list takes in the row just written.
            if (lista && lista->isActive())
                lista->refresh();
        });
    ::VaciarErrores();
    ConfirmarPagina();
    m_principal.AjustarPaneles();
    habilitar(botonPrincipal("SBLayout3"), HayErrores == 0);
}

void TMarcoDatos::PageControlChange()
{
    HabilitarOrden(OrdenEdicion::ReplicarLinea, false);
    // The teacher distribution needs subject names and teachers. When either is missing the user
    // is taken to the page where they are entered, subject names first. MostrarPagina changes
    // m_paginaEnVista, so the rest of this method acts on the page really shown.
    if (m_paginaEnVista == PaginaMarco::TabAsigProf) {
        if (NNomAsgs == 0) {
            MostrarPagina(PaginaMarco::TabNomAsg);
            PageControl->setFocus();
        } else if (NProfes == 0) {
            MostrarPagina(PaginaMarco::TabProfes);
            PageControl->setFocus();
        }
    }
    AsignaClav();
    switch (m_paginaEnVista) {
    case PaginaMarco::TabNomAsg:
        MostrarColorNomAsg();
        break;
    case PaginaMarco::TabAsig:
    case PaginaMarco::TabProfes:
    case PaginaMarco::TabGrupos:
    case PaginaMarco::TabAulas:
    case PaginaMarco::TabPGA:
        MostrarPref();
        break;
    case PaginaMarco::TabConex:
        MostrarDistriConex();
        break;
    default:
        break;
    }
    if (EntidadesActuales == &Profes)
        ListarAsigProfDeProfesor();
    if (m_paginaEnVista == PaginaMarco::TabNomAsg)
        DataSourceNomAsgDataChange();
    else if (m_paginaEnVista == PaginaMarco::TabConex)
        DataSourceConexDataChange();
    if (m_paginaEnVista == PaginaMarco::TabAsig) {
        HabilitarOrden(OrdenEdicion::ReplicarLinea, true);
        const dbase::Table &asig = dm().TablaAsig;
        const bool porCombos = asig.filtered() && !asig.filter().isEmpty();
        // The filter dialog and the combos exclude each other: a filter text active on the table
        // disables the dialog's command, and criteria in the dialog hide the combos' panel.
        // ErroresAsig puts both out of use.
        HabilitarOrden(OrdenEdicion::Filtro, !ErroresAsig && !porCombos);
        Panel6->setVisible(!ErroresAsig && !wwFilterDialogAsig->conCriterios());
    }
    titulosLineas();
    if (m_paginaEnVista != PaginaMarco::TabDepart)
        protegido([] { dm().TablaProfList.setFiltered(false); });
    m_principal.PonerTitulo();
    setFocus();
    m_principal.SincronizarSoluc();
}

// Writes the titles of the teacher, group and first room columns for the field the page is sorted
// by. Pages over other tables are left alone. TituloColumnaLineas marks a line break with ~, which
// becomes a real one here.
void TMarcoDatos::titulosLineas()
{
    TDataMod &d = dm();
    if (!GridActual || (TablaActual != &d.TablaAsig && TablaActual != &d.TablaAsigEstruct))
        return;
    QString s;
    switch (m_paginaEnVista) {
    case PaginaMarco::TabAsig: s = CamposOrden[std::size_t(OrdenPagina::Asig)]; break;
    case PaginaMarco::TabGrupos: s = CamposOrden[std::size_t(OrdenPagina::Grup)]; break;
    case PaginaMarco::TabProfes: s = CamposOrden[std::size_t(OrdenPagina::Prof)]; break;
    case PaginaMarco::TabAulas: s = CamposOrden[std::size_t(OrdenPagina::Aula)]; break;
    case PaginaMarco::TabConex: s = CamposOrden[std::size_t(OrdenPagina::Conex)]; break;
    default: break;
    }
    if (!TablaActual->isActive())
        return;
    for (const char *campo : {"PROF", "GRUP", "AULA0"})
        if (dbase::Field *f = TablaActual->findField(campo))
            f->setDisplayLabel(TituloColumnaLineas(campo, s).replace(u'~', u'\n'));
    // The labels were changed on the fields, not through the model, so the view has to be told to
    // read its titles again.
    if (QAbstractItemModel *m = ModeloDe(GridActual))
        emit m->headerDataChanged(Qt::Horizontal, 0, std::max(m->columnCount() - 1, 0));
}

// The commit shared by the teachers', groups' and rooms' pages. The user edits the lines through
// TablaAsigEstruct, while the renumbering works on TablaAsig, so the open row is posted in the
// first before the second is touched. The checks come last, on lines already numbered and keyed.
void TMarcoDatos::commitEntidades(OrdenPagina orden, const char *tipo, bool conexiones)
{
    TDataMod &d = dm();
    protegido([&] {
        if (d.TablaAsigEstruct.isActive() && d.TablaAsigEstruct.state() != dbase::Table::State::Browse)
            d.TablaAsigEstruct.post();
    });
    protegido([&] {
        // Closed and opened again to read the lines just posted through the other table.
        d.TablaAsig.close();
        d.TablaAsig.open();
    });
    TablaActual = &d.TablaAsig;
    protegido([&] { ordenar(d.TablaAsig, CamposOrden[std::size_t(orden)]); });
    commitLineas(orden);
    ComprobarEntidades(tipo, -1);
    CompletarAsigProf();
    ComprobarAsig();
    ComprobarAsigProf();
    if (conexiones)
        ConexATabla();
}

// The lines renumbered in the order of the page being left, the lines view
// of the entity pages kept out of the walk.
void TMarcoDatos::commitLineas(OrdenPagina orden)
{
    TDataMod &d = dm();
    TablaActual = &d.TablaAsig;
    protegido([&] { ordenar(d.TablaAsig, CamposOrden[std::size_t(orden)]); });
    const bool estructAbierta = d.TablaAsigEstruct.isActive();
    // Opened again below only if it was open before, so a page that does not use it finds it
    // closed as it left it.
    d.TablaAsigEstruct.close();
    Renumerar();
    if (estructAbierta)
        abrir(d.TablaAsigEstruct);
    AsignaClav();
}

// The memo shows the document's data comment, a final line break making no
// empty last line.
void TMarcoDatos::cargarComentario()
{
    QString texto = fromCp1252(fieldBytes(ComentarioSoluc[1]));
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // confirmarComentario puts the break back: two lines that both end in a break show as two
    // lines without an empty third, and are stored with both breaks. A comment without a final
    // break gets none added.
    m_comentarioConSaltoFinal = texto.endsWith(u'\n');
    if (m_comentarioConSaltoFinal)
        texto.chop(1);
    MemoComent->setPlainText(texto);
}

void TMarcoDatos::confirmarComentario()
{
    char *comentario = ComentarioSoluc[1];
    // The whole buffer is cleared, so a shorter text leaves nothing of the longer one behind it.
    std::fill_n(comentario, TamComentarioSoluc, '\0');
    // Stored with the line breaks of the document's own texts, and the final
    // one the memo does not show when the comment had it.
    QString texto = MemoComent->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    if (!texto.isEmpty() && m_comentarioConSaltoFinal)
        texto += QStringLiteral("\r\n");
    CopiarAnsiN(std::span<char>(comentario, TamComentarioSoluc), texto, 1190);
}

// Commits the page named by m_paginaEnVista. The row being edited is left first, so that it
// counts; then, as the page requires, its table is sorted by the page's field, renumbered, keyed
// and checked. The checks change HayErrores, and the steps after the switch turn that into the
// flags for generation and saving. The side panels are adjusted only when the number of errors has
// changed.
void TMarcoDatos::ConfirmarPagina()
{
    Reloj reloj;
    dejarFilaLineas();
    TDataMod &d = dm();
    const int h0 = HayErrores;
    const auto porOrden = [](OrdenPagina o) { return CamposOrden[std::size_t(o)]; };
    switch (m_paginaEnVista) {
    case PaginaMarco::TabNomAsg:
        TablaActual = &d.TablaNomAsg;
        protegido([&] { ordenar(d.TablaNomAsg, porOrden(OrdenPagina::NomAsg)); });
        Renumerar();
        AsignaClav();
        ComprobarNomAsg();
        break;
    case PaginaMarco::TabProfes:
        commitEntidades(OrdenPagina::Prof, "Prof", true);
        break;
    case PaginaMarco::TabGrupos:
        commitEntidades(OrdenPagina::Grup, "Grup", true);
        break;
    case PaginaMarco::TabAulas:
        commitEntidades(OrdenPagina::Aula, "Aula", false);
        break;
    case PaginaMarco::TabPGA:
        // The cross table edits the core's lines and not a table, so they are written to the lines
        // table first; the commit would otherwise sort and number the lines as they were before.
        AsigATabla();
        commitLineas(OrdenPagina::Asig);
        CompletarAsigProf();
        ComprobarAsig();
        ComprobarAsigProf();
        ConexATabla();
        break;
    case PaginaMarco::TabDepart:
        AsigDepartsAMemoria();
        TablaActual = &d.TablaAsigDepart;
        protegido([&] { ordenar(d.TablaAsigDepart, porOrden(OrdenPagina::Depart)); });
        Renumerar();
        break;
    case PaginaMarco::TabAsig:
        commitLineas(OrdenPagina::Asig);
        CompletarAsigProf();
        ComprobarAsig();
        ComprobarAsigProf();
        ConexATabla();
        break;
    case PaginaMarco::TabAsigProf:
        protegido([&] {
            if (d.TablaAsigProf.isActive() && d.TablaAsigProf.state() != dbase::Table::State::Browse)
                d.TablaAsigProf.post();
        });
        TablaActual = &d.TablaAsigProf;
        protegido([&] { ordenar(d.TablaAsigProf, porOrden(OrdenPagina::AsigProf)); });
        Renumerar();
        AsignaClav();
        ComprobarAsigProf();
        break;
    case PaginaMarco::TabConex:
        protegido([&] {
            if (d.TablaAsigEstruct.isActive() && d.TablaAsigEstruct.state() != dbase::Table::State::Browse)
                d.TablaAsigEstruct.post();
            // As in commitEntidades, the lines were edited through the other table and have to be
            // read again.
            d.TablaAsig.close();
            d.TablaAsig.open();
        });
        commitLineas(OrdenPagina::Conex);
        CompletarAsigProf();
        ComprobarAsig();
        ComprobarAsigProf();
        break;
    case PaginaMarco::TabComent:
        confirmarComentario();
        break;
    case PaginaMarco::TabResPref:
        break;
    case PaginaMarco::TabConcierto:
        TablaActual = &d.TablaConcierto;
        protegido([&] { ordenar(d.TablaConcierto, QStringLiteral("CODCONC")); });
        AsignaClav();
        ComprobarConciertos();
        break;
    }
    // With no errors left the changes count as taken in, and the document as different from its
    // file. With errors, DatosCambiados keeps the value it has.
    if (HayErrores == 0) {
        DatosCambiados = 0;
        ArchivoModificado = 1;
    }
    // After a commit without errors DatosCambiados is 0, so only FilasCambiadas can still put the
    // sessions out of date; with errors either of the two does.
    if (FilasCambiadas || DatosCambiados)
        SesionesAlDia = 0;
    FilasCambiadas = 0;
    gridErrores->viewport()->update();
    if (HayErrores != h0)
        m_principal.AjustarPaneles();
}

// Reads all the tables into the core, whichever page is in view: subject names and entities before
// the lines that name them, then the distribution and the department lines, and last the comment.
// TablaActual is borrowed for each reading and put back at the end.
void TMarcoDatos::TodoAMemoria()
{
    Reloj reloj;
    dejarFilaLineas();
    TDataMod &d = dm();
    dbase::Table *actual = TablaActual;
    const auto paso = [this](dbase::Table *tabla, dbase::Table *entidad, void (TMarcoDatos::*carga)()) {
        TablaActual = tabla;
        TablaEntidad = entidad;
        (this->*carga)();
    };
    paso(&d.TablaNomAsg, nullptr, &TMarcoDatos::NomAsgsAMemoria);
    paso(&d.TablaConcierto, nullptr, &TMarcoDatos::ConciertosAMemoria);
    protegido([&] {
        // An entity page leaves its filter on this table, which would hide the lines of all the
        // other entities from the readings below.
        d.TablaAsigEstruct.setFiltered(false);
        abrir(d.TablaAsigEstruct);
    });
    paso(&d.TablaAsigEstruct, &d.TablaProf, &TMarcoDatos::ProfesAMemoria);
    paso(&d.TablaAsigEstruct, &d.TablaGrup, &TMarcoDatos::GruposAMemoria);
    paso(&d.TablaAsigEstruct, &d.TablaAula, &TMarcoDatos::AulasAMemoria);
    abrir(d.TablaAsig);
    paso(&d.TablaAsig, nullptr, &TMarcoDatos::AsigsAMemoria);
    paso(&d.TablaAsigProf, nullptr, &TMarcoDatos::AsigProfsAMemoria);
    paso(&d.TablaAsigDepart, &d.TablaDepart, &TMarcoDatos::AsigDepartsAMemoria);
    confirmarComentario();
    TablaActual = actual;
}

int TMarcoDatos::ComprobarTodo()
{
    Reloj reloj;
    const int antes = HayErrores;
    // Set as the last act of the check, so it stays false when protegido ends the check early.
    bool leida = false;
    protegido([&leida] {
        ComprobarDatos();
        leida = true;
    });
    // A table the check could not read stops the generation as a finding
    // does; findings that went away open it again.
    if (!leida)
        HayErrores = 1;
    if (!leida || (antes && !HayErrores))
        m_principal.AjustarPaneles();
    if (HayErrores == 0) {
        DatosCambiados = 0;
        ArchivoModificado = 1;
    }
    gridErrores->viewport()->update();
    return HayErrores;
}

// Works on whichever table TablaActual names, in the order it has at that moment, so callers set
// the table and sort it first. With no table it does nothing.
void TMarcoDatos::Renumerar()
{
    if (!TablaActual)
        return;
    Reloj reloj;
    protegido([this] { RenumerarTabla(*TablaActual); });
}

// Shared by all the data sources, so it looks at TablaActual and the page in view and not at the
// table that called. On the teachers' page it also sees to it that the department in the combo has
// a row in TablaDepart, adding one if needed, with a dash standing for a blank text.
void TMarcoDatos::DataSourcesUpdateData()
{
    TDataMod &d = dm();
    if (TablaActual && TablaActual->isActive() && TablaActual->modified()) {
        ArchivoModificado = 1;
        DatosCambiados = 1;
    }
    if (m_paginaEnVista != PaginaMarco::TabProfes)
        return;
    auto *lookup = findChild<QComboBox *>(QStringLiteral("wwDBLookupDepartProf"));
    QString dep = lookup ? lookup->currentText() : QString();
    if (dep.trimmed().isEmpty()) {
        dep = QStringLiteral("-");
        if (lookup)
            lookup->setCurrentText(dep);
        // The row being written takes it as well.
        protegido([&d] {
            if (d.TablaProf.isActive() && d.TablaProf.state() != dbase::Table::State::Browse)
                d.TablaProf.fieldByName("DEPART").setBytes("-");
        });
    }
    protegido([&] {
        dbase::Table &depart = d.TablaDepart;
        abrir(depart);
        const QByteArray clave = toCp1252(dep);
        if (depart.locate(QStringLiteral("DEP"), {dbase::KeyValue(clave)}))
            return;
        depart.append();
        depart.fieldByName("DEP").setBytes(clave);
        depart.post();
    });
}

// After a move in a navigator, enables the panel's controls and puts the focus in the
// abbreviation, or in the number while NoNuevosNomasgProfGrupAula is 1 and the abbreviation is not
// to change. The teacher or room * gets neither, and its preferences are hidden.
void TMarcoDatos::wwDBNavigatorClick()
{
    if (!TablaEntidad)
        return;
    QByteArray abrev;
    // Kept apart from abrev: an empty abbreviation, as a new row may have, is still a row to put
    // the focus on, whereas a closed table or one without the field is not.
    bool tieneAbrev = false;
    protegido([&] {
        if (dbase::Field *f = TablaEntidad->isActive() ? TablaEntidad->findField("ABREV") : nullptr) {
            tieneAbrev = true;
            abrev = f->asBytes().trimmed();
        }
    });
    if (!tieneAbrev)
        return;
    const bool asterisco = abrev == "*";
    const auto campo = [this](const char *nombre) { return findChild<QWidget *>(QLatin1String(nombre)); };
    const auto enfocar = [&](const char *nombre) {
        if (QWidget *w = campo(nombre))
            w->setFocus();
    };
    const auto activar = [&](std::initializer_list<const char *> nombres) {
        for (const char *n : nombres)
            habilitar(campo(n), true);
    };
    const bool fijos = NoNuevosNomasgProfGrupAula == 1;
    TDataMod &d = dm();
    if (TablaEntidad == &d.TablaProf && !asterisco) {
        if (!fijos) {
            activar({"wwDBEditAbrevProf", "wwDBEditNumProf", "wwDBEditNomProf", "wwDBEditMaxHProf",
                     "wwDBEditMinHProf", "wwDBLookupDepartProf", "wwDBEditemailProf"});
            enfocar("wwDBEditAbrevProf");
        } else {
            enfocar("wwDBEditNumProf");
        }
    } else if (TablaEntidad == &d.TablaGrup) {
        enfocar(fijos ? "wwDBEditNumGrup" : "wwDBEditAbrevGrup");
    } else if (TablaEntidad == &d.TablaAula && !asterisco) {
        if (!fijos) {
            activar({"wwDBEditAbrevAula", "wwDBEditNumAula", "wwDBEditNomAula", "wwDBEditMaxAAula", "wwDBEditEdif"});
            enfocar("wwDBEditAbrevAula");
        } else {
            enfocar("wwDBEditNumAula");
        }
    }
    if (FormPref)
        FormPref->setVisible(!asterisco);
}

// With * in the panel the focus stays where it is, since that row's controls are the ones
// entidadCambia disables. The rooms' handler makes the same test; the groups' needs none, because
// * has no special treatment there.
void TMarcoDatos::wwDBNavigator1InsertClick()
{
    auto *abrev = findChild<QLineEdit *>(QStringLiteral("wwDBEditAbrevProf"));
    if (abrev && abrev->text() != QLatin1String("*"))
        if (QWidget *num = findChild<QWidget *>(QStringLiteral("wwDBEditNumProf")))
            num->setFocus();
}

void TMarcoDatos::wwNavButton7Click()
{
    if (QWidget *num = findChild<QWidget *>(QStringLiteral("wwDBEditNumGrup")))
        num->setFocus();
}

void TMarcoDatos::wwNavButton21Click()
{
    auto *abrev = findChild<QLineEdit *>(QStringLiteral("wwDBEditAbrevAula"));
    if (abrev && abrev->text() != QLatin1String("*"))
        if (QWidget *num = findChild<QWidget *>(QStringLiteral("wwDBEditNumAula")))
            num->setFocus();
}

// Goes to the place a finding speaks of. Its row in the error list gives the table, the line and
// the item; the table decides the page, the line the row, and the item the column. A finding about
// the time frames has no page and opens the parameters dialog instead.
void TMarcoDatos::gridErroresDblClick()
{
    TDataMod &d = dm();
    dbase::Table &errores = d.TablaErrores;
    QByteArray tabla;
    int linea = -1;
    int item = -1;
    bool leida = false;
    protegido([&] {
        if (!errores.isActive())
            return;
        if (const QModelIndex actual = gridErrores->currentIndex(); actual.isValid())
            errores.setPosition(actual.row());
        // Both at once mean a table without rows.
        if (errores.eof() && errores.bof())
            return;
        tabla = errores.fieldByName("TABLA").asBytes().trimmed();
        linea = errores.fieldByName("LINEA").asInt();
        item = errores.fieldByName("ITEM").asInt();
        leida = true;
    });
    if (!leida)
        return;
    // LINEA counts from 0 in the table's present order: 0 is the first row and 4 the fifth. The
    // table must therefore be in the order the check numbered it in.
    const auto situar = [linea](dbase::Table &t) {
        protegido([&] {
            t.first();
            t.moveBy(linea);
        });
    };
    const auto columna = [this](QTableView *grid, const QByteArray &nombre, int campo) {
        dbase::TableModel *modelo = ModeloDe(grid);
        if (!modelo || !modelo->table().isActive())
            return;
        dbase::Table &t = modelo->table();
        const int fila = std::max(t.position(), 0);
        for (int c = 0; c < modelo->columnCount(); ++c) {
            const dbase::Field &f = modelo->fieldAt(c);
            // campo is a place among the table's fields, which need not be the column's number in
            // the model, so the two are matched by being the same field object. An ITEM of 2 asks
            // for field 3. A number outside the table's fields matches nothing and leaves the cell
            // where it was.
            if ((nombre.isEmpty() && campo >= 0 && campo < t.fieldCount() && &f == &t.field(campo))
                || (!nombre.isEmpty() && f.name() == nombre)) {
                grid->setCurrentIndex(modelo->index(fila, c));
                return;
            }
        }
    };
    struct Seccion
    {
        const char *tabla;
        PaginaMarco pagina;
        dbase::Table *datos;
        QTableView *grid;
    };
    const Seccion conGrid[] = {{"NOMASG", PaginaMarco::TabNomAsg, &d.TablaNomAsg, DBGridNomAsg},
                               {"ASIGPROF", PaginaMarco::TabAsigProf, &d.TablaAsigProf, DBGridAsigDeProf},
                               {"DEPART", PaginaMarco::TabDepart, &d.TablaAsigDepart, DBGridAsigDepart},
                               {"CONCIERTO", PaginaMarco::TabConcierto, &d.TablaConcierto, DBGridConcierto}};
    const Seccion entidades[] = {{"GRUPOS", PaginaMarco::TabGrupos, &d.TablaGrup, nullptr},
                                 {"PROFES", PaginaMarco::TabProfes, &d.TablaProf, nullptr},
                                 {"AULAS", PaginaMarco::TabAulas, &d.TablaAula, nullptr}};
    for (const Seccion &s : conGrid)
        if (tabla == s.tabla) {
            MostrarPagina(s.pagina);
            situar(*s.datos);
            columna(s.grid, {}, item + 1);
        }
    for (const Seccion &s : entidades)
        if (tabla == s.tabla) {
            MostrarPagina(s.pagina);
            // The row is counted in the order of N, whatever order the page had.
            protegido([&] { s.datos->setIndexName(QStringLiteral("N")); });
            situar(*s.datos);
        }
    if (tabla == "ASIG") {
        // Seen from another page, the lines table may be filtered or in another order. The whole
        // table is sorted and numbered again as the lines page has it, so that LINEA counts the
        // right rows. TablaActual is only borrowed for Renumerar.
        if (m_paginaEnVista != PaginaMarco::TabAsig) {
            protegido([&] {
                d.TablaAsig.setFiltered(false);
                ordenar(d.TablaAsig, CamposOrden[std::size_t(OrdenPagina::Asig)]);
            });
            dbase::Table *antes = TablaActual;
            TablaActual = &d.TablaAsig;
            Renumerar();
            TablaActual = antes;
        }
        MostrarPagina(PaginaMarco::TabAsig);
        situar(d.TablaAsig);
        columna(DBGridAsig, {}, item + 1);
        columna(DBGridAsig, "EDIFICIO", -1);
    }
    if (tabla == "MARCOSHORARIOS") {
        int resultado;
        // The dialog can ask to be opened again, and each round gets a new one. The frames are
        // checked once, after the last round.
        do {
            TFormParaGen parametros(this);
            resultado = TMainForm::DialogoModal(parametros);
        } while (resultado == ParametrosOtraVez);
        ::VaciarErrores();
        AsignaClav();
        ComprobarMarcos();
        gridErrores->viewport()->update();
        m_principal.AjustarPaneles();
        return;
    }
    MostrarPref();
}

// The fills and commits fail only on a working file that cannot be read or
// written; the table layer has said so, and the page keeps what it shows.
void TMarcoDatos::NomAsgATabla()
{
    // The :: picks the free function over this method of the same name.
    protegido([] { ::NomAsgATabla(); });
}

void TMarcoDatos::ProfesATabla()
{
    protegido([] { EntidadesATabla(ClaseEntidad::Prof); });
}

void TMarcoDatos::GruposATabla()
{
    protegido([] { EntidadesATabla(ClaseEntidad::Grup); });
}

void TMarcoDatos::AulasATabla()
{
    protegido([] { EntidadesATabla(ClaseEntidad::Aula); });
}

void TMarcoDatos::NomAsgsAMemoria()
{
    protegido([] { ::NomAsgsAMemoria(); });
}

void TMarcoDatos::ProfesAMemoria()
{
    protegido([] { EntidadesAMemoria(ClaseEntidad::Prof); });
}

void TMarcoDatos::GruposAMemoria()
{
    protegido([] { EntidadesAMemoria(ClaseEntidad::Grup); });
}

void TMarcoDatos::AulasAMemoria()
{
    protegido([] { EntidadesAMemoria(ClaseEntidad::Aula); });
}

QString TMarcoDatos::Pagina() const
{
    return QString::fromLatin1(NombrePagina(m_paginaEnVista));
}

bool TMarcoDatos::AsigEstructEnPagina() const
{
    return TablaActual == &dm().TablaAsigEstruct;
}

QString TMarcoDatos::IndiceAsig() const
{
    return CamposOrden[std::size_t(OrdenPagina::Asig)];
}

// Brings the tab back without going to it: mostrarPagina follows the same call with
// setCurrentIndex, which is left out here. The flag covers a change of tab the call might cause.
void TMarcoDatos::MostrarPaginaAsigProf()
{
    const bool antes = m_desdeCodigo;
    m_desdeCodigo = true;
    PageControl->MostrarPestana(PaginaMarco::TabAsigProf, true);
    m_desdeCodigo = antes;
}

PaginaDatos TMarcoDatos::PaginaActiva() const
{
    switch (m_paginaEnVista) {
    case PaginaMarco::TabProfes: return PaginaDatos::TabProfes;
    case PaginaMarco::TabGrupos: return PaginaDatos::TabGrupos;
    case PaginaMarco::TabAulas: return PaginaDatos::TabAulas;
    case PaginaMarco::TabAsig: return PaginaDatos::TabAsig;
    case PaginaMarco::TabConex: return PaginaDatos::TabConex;
    default: return PaginaDatos::Otra;
    }
}

// For a change of font in a window already running. FormCreate calls ponerLetra directly, because
// there the waiting grids are meant to measure themselves in the new font.
void TMarcoDatos::PonerFuente(const FuenteGuardada &fuente)
{
    if (fuente.Nombre[0] == '\0')
        return;
    // A grid measures its columns in the font it has when it gets its rows,
    // and keeps those widths until it reads them again: the grids still
    // waiting get their model in the font they had, as the others did.
    for (QTableView *grid : {DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridAsigDepart, DBGridAsig,
                             DBGridAsigDeProf, DBGridConex, DBGridConcierto})
        m_modelosGrids.modelo(grid);
    ponerLetra(fuente);
}

// A font without a name changes nothing. The header is given the font on its own, apart from the
// grid; DBGridConcierto takes it only there, and the memo, which has no header, only in its text.
void TMarcoDatos::ponerLetra(const FuenteGuardada &fuente)
{
    if (fuente.Nombre[0] == '\0')
        return;
    const QFont letra = QFontDe(fuente);
    for (QWidget *w : std::initializer_list<QWidget *>{DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula,
                                                       DBGridAsig, DBGridAsigDeProf, DBGridConex, MemoComent})
        w->setFont(letra);
    for (QTableView *grid : {DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridAsig,
                             DBGridAsigDeProf, DBGridConex, DBGridConcierto})
        grid->horizontalHeader()->setFont(letra);
}

bool TMarcoDatos::ErroresConFoco() const
{
    return gridErrores && gridErrores->hasFocus();
}

int TMarcoDatos::ColumnasResPref() const
{
    return SGResPref->columnCount();
}

int TMarcoDatos::FilasResPref() const
{
    return SGResPref->rowCount();
}

// A hidden column counts as 0 wide, so widths added up by the caller match what is on screen.
int TMarcoDatos::AnchoColumnaResPref(int columna) const
{
    return SGResPref->isColumnHidden(columna) ? 0 : SGResPref->columnWidth(columna);
}

// The column comes first here, the row first in QTableWidget. A cell that was never filled has no
// item and gives an empty text.
QString TMarcoDatos::CeldaResPref(int columna, int fila) const
{
    const QTableWidgetItem *celda = SGResPref->item(fila, columna);
    return celda ? celda->text() : QString();
}
