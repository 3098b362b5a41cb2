/*
 * Runs the window that shows a timetable as six grids (one or all teachers, groups and rooms), as
 * report lists and as a comments page. A page change, a move in a navigation table or a click
 * updates the view, its owner table and index, its cell model and its grid; estadoVista gathers
 * these into the snapshot that painting and hit testing read. Cell commands find their cell
 * through CeldaActual, act on the sessions and then call Refrescar. The pressed cell, the dragged
 * session and the listed owners are globals, so they outlive one window and are shared between
 * windows.
 */
#include "solution/MarcoSoluc.h"

#include "solution/CifrasHorario.h"
#include "solution/DibujoHorario.h"
#include "solution/DisenadorCelda.h"
#include "solution/EditorSesion.h"
#include "solution/Lienzo.h"
#include "solution/FormIntercambiar.h"
#include "solution/FormPermutar.h"
#include "solution/InfoSesion.h"
#include "solution/Intercambio.h"
#include "solution/Permutar.h"
#include "solution/CambioMano.h"
#include "shell/NavegadorTabla.h"
#include "solution/OrdenesCelda.h"
#include "solution/PonerSesion.h"
#include "solution/RejillaInforme.h"
#include "solution/Soluc2.h"

#include "shell/Fuentes.h"
#include "shell/Main.h"
#include "shell/TextosIdioma.h"
#include "shell/Traduccion.h"

#include "database/Catalogo.h"
#include "database/DataMod.h"
#include "database/Error.h"
#include "database/Protegido.h"

#include "core/Ajustes.h"
#include "core/Deshacer.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/ModeloCelda.h"
#include "core/Regenerar.h"
#include "core/Tablas.h"
#include "core/TextoEditado.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Field.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <span>
#include <tuple>

// Owner indices shown by the all-owner views: grid row 1 reads place 0, row 2 place 1 and so on.
// Unused places hold -1, because 0 is a real owner; a plain zeroed array would make empty rows
// show the first one.
std::array<int, MaxEntidadesListadas> EntidadesListadas = [] {
    std::array<int, MaxEntidadesListadas> a;
    a.fill(-1);
    return a;
}();
// Places of EntidadesListadas in use. listarTitulares sets it together with the array, and
// PrepararRejilla passes it on to size the grid.
int NumEntidadesListadas = 0;
// Zero-based day of the last cell pointed at by mouse or keyboard.
int DiaPulsado = 0;
// Zero-based half-hour slot within the day, two to an hour whether or not half hours are shown:
// the third hour starts at slot 4.
int HoraPulsada = 0;
int MarcoPulsado = 0;
int DiaArrastre = 0;
int HoraArrastre = 0;
int EntidadArrastre = 0;
// Session under the press that began the drag, -1 when the cell held none. TextoArrastre is the
// same for a free text.
int SesionArrastre = -1;
int TextoArrastre = -1;
// Table name followed by field name of the report column last chosen for sorting. There is one for
// all reports and windows, so a change has to repaint the headers of the other windows as well.
QString ClaveOrdenInforme;

namespace {

// Page captions in page order; the first six are the timetable views 1 to 6.
struct PaginaTab
{
    // Object name of the page. The code compares it and searches by it to decide what a page does,
    // so renaming one means changing those places too; the title is only shown.
    const char *nombre;
    const char *titulo;
};
// The position here is the tab index. vistaDePagina turns indices 0 to 5 into views 1 to 6 and
// ColoresPestana is read by the same index, so a page moved or inserted shifts both.
constexpr PaginaTab Paginas[] = {
    {"TabProfe", "Prof."},          {"TabGrupo", "Grupo"},         {"TabAula", "Aula"},
    {"TabProfes", "Profes."},       {"TabGrupos", "Grupos"},       {"TabAulas", "Aulas"},
    {"TabSinColocar", "Sin colocar"}, {"TabColocadas", "Colocadas"}, {"TabOtros", "Otros informes"},
    {"TabComent", "Comentarios"},
};
// PaginasInforme refers to these pages by name, so their order here sets the order of the tabs and
// nothing else in this code.
constexpr PaginaTab PaginasOtros[] = {
    {"TabFijas", "Fijas"},
    {"TabMarcadas", "Marcadas"},
    {"TabLibres", "Reasignadas"},
    {"TabNoProhib", "No cumplen prohib."},
    {"TabNoPrefer", "No cumplen prefer."},
    {"TabNoAlter", "No cumplen alter."},
    {"TabInfHorProf", "Info. prof"},
    {"TabProfDisp", "Prof. disp"},
    {"TabAulasDisp", "Aulas disp."},
};

// Colours 0x00BBGGRR by page.
constexpr std::uint32_t ColoresPestana[] = {0xC8FFC8, 0xFFFFC8, 0xFFC8E6, 0xC8FFC8, 0xFFFFC8,
                                            0xFFC8E6, 0xC8E6FF, 0xFFE6C8, 0xE6FFC8, 0xFFC8C8};

// One menu command: object name, Windows-1252 caption and key.
struct Orden
{
    const char *nombre;
    const char *titulo;
    QKeyCombination atajo;
};
// crearMenu looks its actions up by these names and uses what it finds directly, so a name changed
// here must change there and in PopupMenuSolPopup.
constexpr Orden OrdenesSol[] = {
    {"MCopiar", "C&opiar", Qt::CTRL | Qt::Key_C},
    {"MQuitar", "&Cortar (Quitar)", Qt::CTRL | Qt::Key_X},
    {"MPoner", "&Pegar (Poner)", Qt::CTRL | Qt::Key_V},
    {"MEditar", "&Editar", Qt::CTRL | Qt::Key_E},
    {"MFijar", "&Fijar", Qt::CTRL | Qt::Key_F},
    {"MFijarTodo", "Fijar &todo", Qt::CTRL | Qt::Key_T},
    {"MFijarHorario", "Fijar &horario", Qt::CTRL | Qt::Key_H},
    {"MMarcar", "&Marcar", Qt::CTRL | Qt::Key_M},
    {"MMarcarTodo", "Marcar t&odo", Qt::CTRL | Qt::Key_O},
    {"MPermutar", "Perm&utar", Qt::CTRL | Qt::Key_U},
    {"MIntercambiar", "&Intercambiar", Qt::CTRL | Qt::Key_I},
    {"MConfigurarcelda", "Conf. &celda", Qt::CTRL | Qt::Key_D},
    {"MMoverGenerar", "Mover (&Generar)", Qt::CTRL | Qt::Key_G},
    {"MAsistenteMoverGenerar2", "&Asistente (Generar)", Qt::CTRL | Qt::Key_A},
};
// The menus of the report rows.
constexpr Orden OrdenesSinColocar[] = {
    {"MCopiar1", "&Copiar", Qt::CTRL | Qt::Key_C},
    {"MEditar2", "&Editar", Qt::CTRL | Qt::Key_E},
    {"MPonerGenerar", "&Poner (Generar)", Qt::CTRL | Qt::Key_G},
    {"MAsistentePonerGenerar", "&Asistente (Generar)", Qt::CTRL | Qt::Key_A},
};
// The same commands have other object names than in the menus above (MCopiar, MCopiar1, MCopiar2).
// The menus are children of one window, and distinct names keep a search by name from finding
// another menu's action.
constexpr Orden OrdenesOtrosInformes[] = {
    {"MCopiar2", "&Copiar", Qt::CTRL | Qt::Key_C},
    {"MEditar1", "&Editar", Qt::CTRL | Qt::Key_E},
    {"MMoverGenerar1", "&Mover (Generar)", Qt::CTRL | Qt::Key_G},
    {"MAsistenteMoverGenerar", "&Asistente (Generar)", Qt::CTRL | Qt::Key_A},
};

// A menu of the commands; the grids that show it take their keys themselves
// (DrawGrid::setKeyActions, TMarcoSoluc::eventFilter): as window shortcuts
// they would clash with the main window's.
QMenu *menuDeOrdenes(QWidget *padre, const char *nombre, std::span<const Orden> ordenes)
{
    auto *menu = new QMenu(padre);
    menu->setObjectName(QLatin1String(nombre));
    for (const Orden &o : ordenes) {
        QAction *accion = menu->addAction(fromCp1252(QByteArrayView(o.titulo)));
        accion->setObjectName(QLatin1String(o.nombre));
        // The shortcut makes the menu show the key beside the caption; the widget context set next
        // keeps it from firing across the whole window.
        accion->setShortcut(QKeySequence(o.atajo));
        accion->setShortcutContext(Qt::WidgetShortcut);
    }
    return menu;
}

// The page and the grid of each report, in the order of Informe.
struct PaginaInforme
{
    const char *pagina;
    const char *rejilla;
};
constexpr PaginaInforme PaginasInforme[NumInformes] = {
    {"TabSinColocar", "DBGridSinColocar"}, {"TabColocadas", "DBGridColocadas"}, {"TabFijas", "DBGridFijas"},
    {"TabMarcadas", "DBGridMarcadas"},     {"TabLibres", "DBGridReasig"},       {"TabNoProhib", "DBGridNoProhib"},
    {"TabNoPrefer", "DBGridNoPref"},       {"TabNoAlter", "DBGridNoAlter"},     {"TabInfHorProf", "DBGridInfoProf"},
    {"TabProfDisp", "DBGridProfDisp"},     {"TabAulasDisp", "DBGridAulasDisp"},
};

// Column widths in characters.
RejillaInforme::Anchos anchosDe(Informe informe)
{
    // Field names with widths in characters. TraducirInformes also writes these widths to the
    // table fields, so a change here reaches whatever else reads the field widths.
    switch (informe) {
    case Informe::NoColocadas:
    case Informe::Colocadas:
        return {{"NUM", 6},    {"ASIG", 10},  {"ASIGL", 10}, {"PROF", 12},    {"PROFR", 12},
                {"GRUP", 12},  {"GRUPR", 12}, {"AULA", 12},  {"AULAR", 12},   {"SESION", 6},
                {"TIPO", 6},   {"CON", 8},    {"CONFLEX", 8}, {"NIVELCON", 8}, {"DIAHORA", 15}};
    case Informe::InfoProf:
        return {{"NUM", 5},     {"PROF", 14},     {"NOMPROF", 50},  {"PUESTAS", 8}, {"SINPONER", 9},
                {"HUECOS", 8},  {"PERMANEN", 13}, {"HDISPEXT", 10}, {"MAXMIN", 14}};
    case Informe::ProfDisp:
        return {{"NUM", 4}, {"PROF", 14}, {"NOMPROF", 50}};
    case Informe::AulasDisp:
        return {{"NUM", 4}, {"AULA", 14}, {"NOMAULA", 30}};
    // The remaining session reports share one set, close to the one above but not equal: NUM takes
    // 5 instead of 6 and ASIG 12 instead of 10.
    default:
        return {{"NUM", 5},    {"ASIG", 12},  {"ASIGL", 10}, {"PROF", 12},    {"PROFR", 12},
                {"GRUP", 12},  {"GRUPR", 12}, {"AULA", 12},  {"AULAR", 12},   {"SESION", 6},
                {"TIPO", 6},   {"CON", 7},    {"CONFLEX", 7}, {"NIVELCON", 7}, {"DIAHORA", 15}};
    }
}

// "profdisp" sorts by the hours 1 to 8 of Monday to Friday only.
bool ordenableEnProfDisp(const QByteArray &campo)
{
    // Columns that are not a day and hour, such as PROF, can be sorted by. For the others X8
    // passes (day in the list, 8 <= 8), while X9 fails on the hour and S1 on the day.
    if (!EsCampoDiaHora(campo))
        return true;
    return QByteArrayView("LMXJV").contains(campo[0]) && campo.mid(1).toInt() <= 8;
}

QString textoIdioma(const char *clave, const char *defecto)
{
    // The defaults are Windows-1252 like the translated texts, so accents in them are written as
    // byte escapes; a UTF-8 literal would come out garbled.
    return fromCp1252(TextoTraducido(clave, defecto));
}

// Exists because QTabWidget::setTabBar is protected and has to be called before the first page is
// added; the constructor is the place that meets both conditions.
class PageControlColor : public QTabWidget
{
public:
    explicit PageControlColor(QWidget *parent) : QTabWidget(parent) { setTabBar(new PestanasColor(this)); }
};

QString texto(const char *cp1252)
{
    return fromCp1252(QByteArrayView(cp1252));
}

// Abbreviation of the current row, trimmed at both ends. A closed or empty table gives an empty
// one, so esAsterisco is false there and SeleccionarTitular needs no check of its own.
QByteArray abreviatura(dbase::Table &tabla)
{
    if (!tabla.isActive() || tabla.isEmpty())
        return {};
    return tabla.fieldByName("ABREV").asBytes().trimmed();
}

bool esAsterisco(dbase::Table &tabla)
{
    return abreviatura(tabla) == "*";
}

// Opens a table, telling the user what the table layer reports when it
// cannot; false then.
bool abrir(dbase::Table &tabla)
{
    try {
        tabla.open();
        return true;
    } catch (const dbase::DatabaseError &e) {
        // The exception text is UTF-8 while Mensaje takes Windows-1252, hence the two conversions.
        Mensaje(toCp1252(QString::fromUtf8(e.what())), TituloAtencion, MB_OK | MB_ICONSTOP);
        return false;
    }
}

} // namespace

// Hides the side windows that exist. The pointers turn null when their window is destroyed, so
// each is tested before use.
void TMarcoSoluc::ocultarLaterales()
{
    for (QPointer<QWidget> *lateral : {&FormDistriConex, &FormColorNomAsg, &FormInfoSesion, &FormPref})
        if (*lateral)
            (*lateral)->hide();
}

// Number of owners in use, chosen by the address of the table and not by its contents: a copy of a
// table or a null pointer gives 0. Loops and range checks here use this count and not the size of
// the vector.
int TMarcoSoluc::cuenta(const std::vector<Entidad> *tabla)
{
    return tabla == &Profes ? NProfes : tabla == &Grupos ? NGrupos : tabla == &Aulas ? NAulas : 0;
}

PestanasColor::PestanasColor(QWidget *parent)
    : QTabBar(parent)
{
}

// Takes the page index, not the view number. An index beyond the ten colours, or a negative one,
// gives white.
QColor PestanasColor::ColorPestana(int i)
{
    return i >= 0 && i < int(std::size(ColoresPestana)) ? QColorDe(ColoresPestana[i], QPalette())
                                                         : QColor(Qt::white);
}

void PestanasColor::paintEvent(QPaintEvent * /*event*/)
{
    // The bar is painted entirely here without calling the base class, so nothing of the widget
    // style appears: a tab shows just its coloured shape and its caption.
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count(); ++i) {
        const QRect r = tabRect(i).translated(0, 3);
        const QColor color = ColorPestana(i);
        // With the pen in the fill colour the shape has no visible outline; it is set to black
        // afterwards for the caption.
        pintor.setPen(color);
        pintor.setBrush(color);
        pintor.drawRoundedRect(r, 2, 2);
        pintor.setPen(Qt::black);
        pintor.drawText(r, Qt::AlignCenter, tabText(i));
    }
}

// Turns a point of the viewport into the data that CeldaDelPunto needs. Outside any cell Columna
// and Fila keep their defaults, while the header sizes and the column range are filled in all the
// same.
PuntoRejilla TMarcoSoluc::puntoRejilla(const DrawGrid &grid, const QPoint &punto)
{
    PuntoRejilla p;
    int col = -1, fila = -1;
    if (grid.cellAt(punto, col, fila)) {
        p.Columna = col;
        p.Fila = fila;
    }
    p.AltoFila0 = grid.rowHeight(0);
    p.AnchoColumna0 = grid.colWidth(0);
    p.PrimeraColumna = grid.leftCol();
    // The last column whose left edge is in sight, even when cut off.
    p.UltimaColumna = p.PrimeraColumna;
    // Column 0 is fixed, so the scrolled columns start at its right edge. With a viewport of 300,
    // a first column of 50 and others of 100, columns 1, 2 and 3 start at 50, 150 and 250: column
    // 3 counts, although only half of it shows.
    for (int c = grid.leftCol(), x = p.AnchoColumna0; c < grid.colCount() && x < grid.viewport()->width(); ++c) {
        p.UltimaColumna = c;
        x += grid.colWidth(c);
    }
    return p;
}

// Place 0 holds the docked window and the others the floating ones. Gives null for a bad index, an
// empty place, a widget of another class or a window hidden itself; isHidden, unlike isVisible,
// does not count a window as hidden because its parent is.
TMarcoSoluc *MarcoSolucEn(int i)
{
    if (i < 0 || i >= MaxMarcosSoluc)
        return nullptr;
    QWidget *w = ListaMarcoSoluc[std::size_t(i)];
    return w && !w->isHidden() ? qobject_cast<TMarcoSoluc *>(w) : nullptr;
}

TMarcoSoluc::TMarcoSoluc(QWidget *principal)
    : QWidget(principal), TablaProf(QStringLiteral("Zentos"), QStringLiteral("prof.dbf")),
      TablaGrup(QStringLiteral("Zentos"), QStringLiteral("grup.DBF")),
      TablaAula(QStringLiteral("Zentos"), QStringLiteral("aula.DBF"))
{
    setObjectName(QStringLiteral("MarcoSoluc"));
    setWindowTitle(texto("Soluciones"));
    resize(760, 520);
    crearComponentes();
    FormCreate();

    // The table callbacks are set after FormCreate has opened the tables and moved to the first
    // teacher, so those moves select nobody half way. A null field means the change is not that of
    // a single field; edits of one field are ignored. The call after them then runs the teacher
    // handler once.
    DataSourceProf.onDataChange = [this](dbase::Field *campo) {
        if (!campo)
            DataSourceProfDataChange();
    };
    DataSourceGrup.onDataChange = [this](dbase::Field *campo) {
        if (!campo)
            DataSourceGrupDataChange();
    };
    DataSourceAula.onDataChange = [this](dbase::Field *campo) {
        if (!campo)
            DataSourceAulaDataChange();
    };
    DataSourceProfDataChange();

    // Connected last: adding the pages and the setCurrentIndex in FormCreate also change the
    // current page, and PageControlChange must not run before the window is complete.
    connect(PageControl, &QTabWidget::currentChanged, this, &TMarcoSoluc::PageControlChange);
    connect(PageControlOtros, &QTabWidget::currentChanged, this, &TMarcoSoluc::PageControlOtrosChange);
    // Docked or floating, the window is active while the focus is inside it.
    m_foco = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *ahora) {
        const auto dentro = [this](QWidget *w) { return w && (w == this || isAncestorOf(w)); };
        // Only a crossing of the window's border counts; focus moving between two of its widgets
        // does neither. When the focus goes to no widget at all, ahora is null and the window
        // counts as left.
        if (dentro(ahora) && !dentro(antes))
            PageControlEnter();
        else if (dentro(antes) && !dentro(ahora))
            FormDeactivate();
        // The same crossing test for two inner areas. TabComentExit therefore runs when the user
        // leaves the comments for another widget of this window, not just when leaving the window.
        const auto en = [](QWidget *contenedor, QWidget *w) { return w && contenedor->isAncestorOf(w); };
        QWidget *comentarios = PageControl->findChild<QWidget *>(QStringLiteral("TabComent"));
        if (en(comentarios, antes) && !en(comentarios, ahora))
            TabComentExit();
        if (en(PageControlOtros, ahora) && !en(PageControlOtros, antes))
            PageControlOtrosEnter();
    });
}

TMarcoSoluc::~TMarcoSoluc()
{
    // The children still to go move the focus: this window no longer hears.
    disconnect(m_foco);
    // From here on the events of the pages and grids no longer reach eventFilter, which would
    // create grids and fill reports for a window that is going away.
    for (QWidget *pagina : m_paginasInforme)
        if (pagina)
            pagina->removeEventFilter(this);
    for (RejillaInforme *rejilla : m_rejillas)
        if (rejilla)
            rejilla->removeEventFilter(this);
    // The data sources go, and the remaining callbacks are cleared, before FormDestroy closes the
    // tables: a change announced while closing must not select an owner or show a session.
    m_fuentesInforme.clear();
    for (dbase::DataSource *d : {&DataSourceProf, &DataSourceGrup, &DataSourceAula})
        d->onDataChange = nullptr;
    FormDestroy();
}

QWidget *TMarcoSoluc::crearPagina(const char *nombre, const char *titulo)
{
    auto *pagina = new QWidget(PageControl);
    pagina->setObjectName(QLatin1String(nombre));
    PageControl->addTab(pagina, texto(titulo));
    return pagina;
}

// Builds the strip above a single-owner grid: the navigator, then one empty label per name given.
// The labels are filled later by mostrarCabeceras, which works out the field from the object name,
// so the names are part of how it works.
QWidget *TMarcoSoluc::crearCabecera(QWidget *pagina, std::initializer_list<const char *> textos, dbase::Table &tabla,
                                    dbase::Table *lista, const QByteArray &campoNombre, const char *busqueda,
                                    const char *tituloBusqueda)
{
    auto *cabecera = new QWidget(pagina);
    auto *fila = new QHBoxLayout(cabecera);
    fila->setContentsMargins(4, 2, 4, 2);
    // The row buttons come first: clicked again and again, they must not
    // move with the length of the owner's name.
    fila->addWidget(new NavegadorTabla(cabecera, tabla, lista, campoNombre, busqueda, texto(tituloBusqueda)));
    // Each data text shows the field its name ends in: "DBTAbrevProf" ABREV,
    // "DBTProf" NOMBRE.
    for (const char *nombre : textos) {
        auto *l = new QLabel(cabecera);
        l->setObjectName(QLatin1String(nombre));
        l->setMinimumWidth(40);
        QFont negrita = l->font();
        negrita.setBold(true);
        l->setFont(negrita);
        fila->addWidget(l);
    }
    // The stretch must stay the last item: the frame boxes are inserted at count() - 1, which is
    // the place just before it.
    fila->addStretch(1);
    return cabecera;
}

DrawGrid *TMarcoSoluc::crearRejilla(QWidget *pagina, const char *nombre, bool todosLosDuenos)
{
    auto *grid = new DrawGrid(pagina);
    grid->setObjectName(QLatin1String(nombre));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->onPaint = [this, grid](QPainter &p) { DibujarRejillaHorario(*grid, p); };
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint &p) { PopupMenuSol->popup(grid->viewport()->mapToGlobal(p)); });
    // DrawGridKeyUp reads the grid's current column and row, so it waits for the release, when the
    // key press has already moved them.
    connect(grid, &DrawGrid::keyReleased, this, [this, grid] { DrawGridKeyUp(*grid); });
    connect(grid, &DrawGrid::mousePressed, this, [this, grid](QMouseEvent *e) {
        if (e->button() == Qt::LeftButton)
            DrawGridMouseDown(*grid, e->position().toPoint());
    });
    connect(grid, &DrawGrid::mouseReleased, this, [this, grid](QMouseEvent *e) {
        if (e->button() == Qt::LeftButton)
            DrawGridMouseUp(*grid, e->position().toPoint());
    });
    connect(grid, &DrawGrid::doubleClicked, this, &TMarcoSoluc::DrawGridDblClick);
    // The marker follows the pointer, pressed or not.
    grid->viewport()->setMouseTracking(true);
    const auto mover = todosLosDuenos ? &TMarcoSoluc::DrawGridMouseMove2 : &TMarcoSoluc::DrawGridMouseMove;
    connect(grid, &DrawGrid::mouseMoved, this,
            [this, grid, mover](QMouseEvent *e) { (this->*mover)(*grid, e->position().toPoint()); });
    connect(grid, &DrawGrid::topLeftChanged, this, &TMarcoSoluc::DrawGridsTopLeftChanged);
    return grid;
}

void TMarcoSoluc::crearComponentes()
{
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    auto *panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    columna->addWidget(panel1);
    auto *columnaPanel = new QVBoxLayout(panel1);
    columnaPanel->setContentsMargins(0, 0, 0, 0);
    PageControl = new PageControlColor(panel1);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->tabBar()->setObjectName(QStringLiteral("PageControlTabs"));
    columnaPanel->addWidget(PageControl);

    // The menus come before the grids: setKeyActions below takes m_ordenes, which crearMenu fills,
    // and a report grid asks for its menu when it is created.
    crearMenu();
    crearMenusInforme();

    // Adds the two frame boxes to a header, both checked, so that everything shows at first. The
    // results go into the caller's members, which estadoVista and VerMarco read.
    const auto marcos = [](QWidget *cabecera, const char *etiqueta, const char *caja0, const char *caja1, QLabel *&l,
                           QCheckBox *&c0, QCheckBox *&c1) {
        auto *fila = static_cast<QHBoxLayout *>(cabecera->layout());
        l = new QLabel(texto("Ver Marcos:"), cabecera);
        l->setObjectName(QLatin1String(etiqueta));
        c0 = new QCheckBox(QStringLiteral("0"), cabecera);
        c0->setObjectName(QLatin1String(caja0));
        c1 = new QCheckBox(QStringLiteral("1"), cabecera);
        c1->setObjectName(QLatin1String(caja1));
        c0->setChecked(true);
        c1->setChecked(true);
        fila->insertWidget(fila->count() - 1, l);
        fila->insertWidget(fila->count() - 1, c0);
        fila->insertWidget(fila->count() - 1, c1);
    };
    dbase::Table *listaProf = DataMod ? &DataMod->TablaProfList : nullptr;
    dbase::Table *listaGrup = DataMod ? &DataMod->TablaGrupList : nullptr;
    dbase::Table *listaAula = DataMod ? &DataMod->TablaAulaList : nullptr;

    const auto paginaConCabecera = [this](QWidget *pagina, QWidget *cabecera, DrawGrid *grid) {
        auto *c = new QVBoxLayout(pagina);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(0);
        if (cabecera)
            c->addWidget(cabecera);
        c->addWidget(grid, 1);
    };

    QWidget *tab = crearPagina(Paginas[0].nombre, Paginas[0].titulo);
    m_cabeceraProf = crearCabecera(tab, {"DBTAbrevProf", "DBTProf"}, TablaProf, listaProf, "NOMBRE",
                                   "wwSearchDialogProf", "Buscar profesor");
    m_cabeceraProf->setObjectName(QStringLiteral("PanelProf"));
    m_cabeceraProf->findChild<NavegadorTabla *>()->setObjectName(QStringLiteral("wwDBNavigatorProf"));
    marcos(m_cabeceraProf, "LVerMarcosProfe", "CBVerMarco0Prof", "CBVerMarco1Prof", LVerMarcosProfe, CBVerMarco0Prof,
           CBVerMarco1Prof);
    DrawGridProf = crearRejilla(tab, "DrawGridProf");
    paginaConCabecera(tab, m_cabeceraProf, DrawGridProf);

    tab = crearPagina(Paginas[1].nombre, Paginas[1].titulo);
    m_cabeceraGrup = crearCabecera(tab, {"DBTAbrevGrup", "DBTTurno", "DBTNivel", "DBTCurso", "DBTGrupo"}, TablaGrup,
                                   listaGrup, "DESCRIP", "wwSearchDialogGrup", "Buscar grupo");
    m_cabeceraGrup->setObjectName(QStringLiteral("PanelGrup"));
    m_cabeceraGrup->findChild<NavegadorTabla *>()->setObjectName(QStringLiteral("wwDBNavigatorGrup"));
    DrawGridGrup = crearRejilla(tab, "DrawGridGrup");
    paginaConCabecera(tab, m_cabeceraGrup, DrawGridGrup);

    tab = crearPagina(Paginas[2].nombre, Paginas[2].titulo);
    m_cabeceraAula = crearCabecera(tab, {"DBTAbrevAula", "DBTAula"}, TablaAula, listaAula, "NOMBRE",
                                   "wwSearchDialogAula", "Buscar aula");
    m_cabeceraAula->setObjectName(QStringLiteral("PanelAula"));
    m_cabeceraAula->findChild<NavegadorTabla *>()->setObjectName(QStringLiteral("wwDBNavigatorAula"));
    marcos(m_cabeceraAula, "LVerMarcosAula", "CBVerMarco0Aula", "CBVerMarco1Aula", LVerMarcosAula, CBVerMarco0Aula,
           CBVerMarco1Aula);
    DrawGridAula = crearRejilla(tab, "DrawGridAula");
    paginaConCabecera(tab, m_cabeceraAula, DrawGridAula);

    // clicked comes from the user alone, whereas toggled would also fire when the code sets a box.
    for (QCheckBox *caja : {CBVerMarco0Prof, CBVerMarco1Prof, CBVerMarco0Aula, CBVerMarco1Aula})
        connect(caja, &QCheckBox::clicked, this, &TMarcoSoluc::CBVerMarcoAulaClick);

    DrawGrid **todas[] = {&DrawGridProfes, &DrawGridGrupos, &DrawGridAulas};
    const char *nombresTodas[] = {"DrawGridProfes", "DrawGridGrupos", "DrawGridAulas"};
    // Pages 3 to 5 become views 4 to 6. The order teachers, groups, rooms repeats that of views 1
    // to 3, and tablaDeVista counts on it.
    for (int k = 0; k < 3; ++k) {
        tab = crearPagina(Paginas[3 + k].nombre, Paginas[3 + k].titulo);
        *todas[k] = crearRejilla(tab, nombresTodas[k], true);
        paginaConCabecera(tab, nullptr, *todas[k]);
    }

    // The other pages start empty; the report grids, the inner tab widget and the comments find
    // theirs by name and put their contents in.
    for (int k = 6; k < int(std::size(Paginas)); ++k)
        tab = crearPagina(Paginas[k].nombre, Paginas[k].titulo);
    QWidget *otros = PageControl->findChild<QWidget *>(QStringLiteral("TabOtros"));
    auto *columnaOtros = new QVBoxLayout(otros);
    columnaOtros->setContentsMargins(0, 0, 0, 0);
    PageControlOtros = new QTabWidget(otros);
    PageControlOtros->setObjectName(QStringLiteral("PageControlOtros"));
    columnaOtros->addWidget(PageControlOtros);
    for (const PaginaTab &p : PaginasOtros) {
        auto *pagina = new QWidget(PageControlOtros);
        pagina->setObjectName(QLatin1String(p.nombre));
        PageControlOtros->addTab(pagina, texto(p.titulo));
    }

    for (DrawGrid *grid : {DrawGridProf, DrawGridGrup, DrawGridAula, DrawGridProfes, DrawGridGrupos, DrawGridAulas})
        grid->setKeyActions(m_ordenes);
    crearRejillasInforme();
    crearPaginaComentarios();
    PageControl->findChild<QWidget *>(QStringLiteral("TabComent"))->installEventFilter(this);
}

// Prepares the report pages without creating all their grids: each page gets a layout and an event
// filter, and its grid is made when the page is first shown or asked for. Needs both tab widgets
// complete, because the pages are found by name. Without a data module the pages stay empty.
void TMarcoSoluc::crearRejillasInforme()
{
    if (!DataMod)
        return;
    for (int i = 0; i < NumInformes; ++i) {
        const auto informe = Informe(i);
        auto *pagina = findChild<QWidget *>(QLatin1String(PaginasInforme[i].pagina));
        auto *columna = new QVBoxLayout(pagina);
        columna->setContentsMargins(0, 0, 0, 0);
        m_paginasInforme[std::size_t(i)] = pagina;
        pagina->installEventFilter(this);
        // Rows of the other reports stand for teachers or rooms, so moving through them has no
        // session to show and needs no data source.
        if (!DeSesiones(informe))
            continue;
        auto fuente = std::make_unique<dbase::DataSource>(&TablaDeInforme(*DataMod, informe));
        fuente->onDataChange = [this](dbase::Field *campo) {
            if (!campo)
                DataSourceInformesDataChange();
        };
        m_fuentesInforme.push_back(std::move(fuente));
    }
    // A tab widget asks for room for its biggest page, and the report grids
    // all ask for the same: one in each tab widget keeps the window's size.
    for (const Informe informe : {Informe::NoColocadas, Informe::Fijas})
        crearRejillaInforme(informe);
}

// Grid of a report, created on first demand. Null without a data module or a page; otherwise there
// is a grid on return.
RejillaInforme *TMarcoSoluc::RejillaDe(Informe informe)
{
    if (!DataMod || !m_paginasInforme[std::size_t(informe)])
        return nullptr;
    RejillaInforme *rejilla = m_rejillas[std::size_t(informe)];
    return rejilla ? rejilla : crearRejillaInforme(informe);
}

// Creates the grid of a report whose page and data module exist; RejillaDe checks both, and
// crearRejillasInforme has just set them. The pointer is stored in m_rejillas, so calling this
// twice for one report would put a second grid on the page; go through RejillaDe instead.
RejillaInforme *TMarcoSoluc::crearRejillaInforme(Informe informe)
{
    const auto i = std::size_t(informe);
    QWidget *pagina = m_paginasInforme[i];
    auto *rejilla = new RejillaInforme(pagina, PaginasInforme[i].rejilla, TablaDeInforme(*DataMod, informe),
                                       anchosDe(informe), RejillaInforme::Vista::AlMostrarse);
    pagina->layout()->addWidget(rejilla);
    m_rejillas[i] = rejilla;
    // The title colour is asked for through a callback and not stored in the grid, so a repaint of
    // the header is enough after the sort column changes.
    rejilla->colorTitulo = [this, informe](const QByteArray &campo) {
        return DBGridSinColocarCalcTitleAttributes(informe, campo);
    };
    connect(rejilla, &RejillaInforme::tituloPulsado, this,
            [this, informe](const QByteArray &campo) { DBGridSinColocarTitleButtonClick(informe, campo); });
    // While a timetable grid is set the cells read black, the selected row's too.
    if (informe != Informe::NoColocadas)
        rejilla->colorTexto = [this]() -> std::optional<QColor> {
            return GridActual ? std::optional<QColor>(Qt::black) : std::nullopt;
        };
    rejilla->installEventFilter(this);
    if (QMenu *menu = menuDeInforme(informe)) {
        rejilla->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(rejilla, &QWidget::customContextMenuRequested, this,
                [rejilla, menu](const QPoint &p) { menu->popup(rejilla->viewport()->mapToGlobal(p)); });
    }
    if (DeSesiones(informe))
        connect(rejilla, &QAbstractItemView::doubleClicked, this, &TMarcoSoluc::MEditar2Click);
    // Captions and font may have been set before this grid existed. Both are kept in the window
    // and applied here, so a grid created late looks like the first ones.
    for (auto [campo, titulo] : m_titulosInforme[i].asKeyValueRange())
        rejilla->modelo().ponerTitulo(campo, titulo);
    if (m_letraInformes) {
        rejilla->setFont(*m_letraInformes);
        rejilla->ponerFuenteTitulos(*m_letraInformes);
    }
    // A page in view already laid out and showed its children; its layout
    // leaves out a grid not shown.
    if (pagina->isVisible()) {
        rejilla->show();
        pagina->layout()->activate();
    }
    return rejilla;
}

// Serves the report pages (Show), the report grids (FocusIn and keys) and the comments page
// (Show). Only a key that teclaDeInforme handles is swallowed; the rest goes on to its widget.
bool TMarcoSoluc::eventFilter(QObject *objeto, QEvent *evento)
{
    for (int i = 0; i < NumInformes; ++i) {
        if (evento->type() == QEvent::Show && objeto == m_paginasInforme[std::size_t(i)]) {
            // The grid must exist before the report is filled and its columns are set. The loop
            // then goes on and does not return true, since the page still needs its own Show
            // event.
            RejillaDe(Informe(i));
            MostrarPaginaInforme(Informe(i));
            continue;
        }
        RejillaInforme *rejilla = m_rejillas[std::size_t(i)];
        if (!rejilla || objeto != rejilla)
            continue;
        if (evento->type() == QEvent::FocusIn && DeSesiones(Informe(i)))
            DBGridInformesEnter();
        else if (teclaDeInforme(*rejilla, *evento))
            return true;
    }
    if (evento->type() == QEvent::Show && objeto == PageControl->findChild<QWidget *>(QStringLiteral("TabComent")))
        TabComentShow();
    return QWidget::eventFilter(objeto, evento);
}

// Fills a report when its page appears, then its captions and columns, and last shows the session
// of the selected row. It runs at each showing, so the list reflects the timetable of that moment.
void TMarcoSoluc::MostrarPaginaInforme(Informe informe)
{
    if (!DataMod)
        return;
    const bool sesiones = DeSesiones(informe);
    if (!sesiones || informe == Informe::NoProhib)
        ocultarLaterales();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on any way out, also when filling throws.
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    m_informeActual = QString::fromLatin1(DatosDe(informe).nombre);
    // Filling moves through the table and sets off a change for row after row. While this is 1
    // DataSourceInformesDataChange ignores them; after it is back to 0 a single call shows the row
    // finally selected.
    if (sesiones)
        LlenandoInforme = 1;
    LlenarInforme(*DataMod, informe);
    TraducirInformes();
    if (sesiones) {
        LlenandoInforme = 0;
        DataSourceInformesDataChange();
    }
}

// Sets captions, visibility, labels and widths of the report columns in the current language. It
// covers all reports, not just the one in view, and may be repeated at will, as it overwrites what
// it set before.
void TMarcoSoluc::TraducirInformes()
{
    if (!DataMod)
        return;
    for (const auto &[navegador, clave, defecto] :
         {std::tuple{"wwDBNavigatorGrup", "SListaGrup", "Lista de grupos"},
          std::tuple{"wwDBNavigatorProf", "SListaProf", "Lista de profesores"},
          std::tuple{"wwDBNavigatorAula", "SListaAulas", "Lista de aulas"}})
        if (auto *n = findChild<NavegadorTabla *>(QLatin1String(navegador)))
            n->ponerTituloBusqueda(textoIdioma(clave, defecto));

    // Changes are held back for all report tables while their fields are altered, and the views
    // catch up once at the end. A return added between here and enableControls would leave the
    // tables frozen.
    for (int i = 0; i < NumInformes; ++i)
        TablaDeInforme(*DataMod, Informe(i)).disableControls();
    // A caption set on the field, which other views of the table show too,
    // and on the grid's column; or on the column only.
    const auto titulo = [this](Informe informe, const char *campo, const QString &texto, bool enCampo = true) {
        // With enCampo false f is null and the caption reaches the column alone, as for the
        // free-rooms report below.
        if (dbase::Field *f = enCampo ? TablaDeInforme(*DataMod, informe).findField(campo) : nullptr)
            f->setDisplayLabel(texto);
        ponerTituloInforme(informe, campo, texto);
    };
    const QString prof = textoIdioma("SProf", "Prof.");
    const QString grup = textoIdioma("SGrup", "Grup");
    const QString aula = textoIdioma("SAula", "Aula");
    const QString reasig = textoIdioma("SReasig", "Reasig");
    const QString conexion = textoIdioma("SConexion", "Conexi\xF3n");
    const std::pair<const char *, QString> camposSesion[] = {
        {"ASIG", textoIdioma("SAsig", "Asig.")},
        {"ASIGL", textoIdioma("SAbrevLarga", "Abrev.larga")},
        {"PROF", prof},
        {"PROFR", prof + u'~' + reasig},
        {"GRUP", grup},
        {"GRUPR", grup + u'~' + reasig},
        {"AULA", aula},
        {"AULAR", aula + u'~' + reasig},
        {"SESION", textoIdioma("SSesiones", "Sesiones")},
        {"TIPO", textoIdioma("STipo", "Tipo")},
        {"CON", conexion},
        {"CONFLEX", textoIdioma("SConex", "Conex") + u'~' + textoIdioma("SFlexible", "Flexible")},
        {"NIVELCON", textoIdioma("SNivel", "Nivel") + u'~' + conexion},
        {"DIAHORA", textoIdioma("SDia", "D\xED" "a") + QStringLiteral(" (") + textoIdioma("SHora", "Hora") + u')'},
    };
    const QString num = textoIdioma("SNum", "N\xBA");
    const QString nombre = textoIdioma("SNombre", "Nombre");
    for (int i = 0; i < NumInformesSesiones; ++i) {
        const auto informe = Informe(i);
        titulo(informe, "NUM", num);
        for (const auto &[campo, texto] : camposSesion)
            titulo(informe, campo, texto);
        // Shown again once the timetable uses flexible connections.
        for (const char *campo : {"CONFLEX", "NIVELCON"})
            if (dbase::Field *f = TablaDeInforme(*DataMod, informe).findField(campo))
                f->setVisible(ConexFlex != 0);
    }
    for (const Informe informe : {Informe::InfoProf, Informe::ProfDisp}) {
        titulo(informe, "NUM", num);
        titulo(informe, "PROF", prof);
        titulo(informe, "NOMPROF", nombre);
    }
    titulo(Informe::AulasDisp, "NUM", num, false);
    titulo(Informe::AulasDisp, "AULA", aula, false);
    titulo(Informe::AulasDisp, "NOMAULA", nombre, false);
    const std::tuple<const char *, const char *, const char *> cifras[] = {
        {"PUESTAS", "SPuestas", "Puestas"},
        {"SINPONER", "SSinPoner", "Sin poner"},
        {"HUECOS", "SHuecos", "Huecos"},
        {"PERMANEN", "SPermanencia", "Permanencia"},
        {"HDISPEXT", "SHDispExt", "H.Disp.Exteriores"},
        {"MAXMIN", "SMinSesProf", "Cumple Max/Min.Ses.Prof"},
    };
    for (const auto &[campo, clave, defecto] : cifras)
        titulo(Informe::InfoProf, campo, textoIdioma(clave, defecto));
    // The days and hours of the timetable's structure only. The printed
    // lists read the day and the hour from the field's label.
    for (const Informe informe : {Informe::ProfDisp, Informe::AulasDisp})
        for (int d = 0; d < MaxDias; ++d)
            for (int h = 1; h <= MaxHoras; ++h) {
                // Day 2 and hour 3 give the field X3 with the label X~3. The letters follow the
                // day index from Monday, and M is Tuesday while X is Wednesday.
                const QByteArray campo = QByteArray(1, "LMXJVSD"[d]) + QByteArray::number(h);
                if (dbase::Field *f = TablaDeInforme(*DataMod, informe).findField(campo)) {
                    // Fields beyond the days and hours in use are hidden, not removed, so they can
                    // come back when the structure grows: with 5 days and 6 hours V6 shows, V7 and
                    // S1 do not.
                    f->setVisible(d < NumDias && h <= NumHoras);
                    f->setDisplayLabel(QString::fromLatin1(campo.left(1) + '~' + campo.mid(1)));
                    f->setDisplayWidth(2);
                }
            }
    // The grids' widths are the fields' own, which the printed lists read.
    for (int i = 0; i < NumInformes; ++i)
        for (const auto &[campo, caracteres] : anchosDe(Informe(i)))
            if (dbase::Field *f = TablaDeInforme(*DataMod, Informe(i)).findField(campo))
                f->setDisplayWidth(caracteres);

    for (int i = 0; i < NumInformes; ++i) {
        // The columns are set up again only after the controls are back on. Grids not yet created
        // are passed over, as crearRejillaInforme gives them their captions later.
        TablaDeInforme(*DataMod, Informe(i)).enableControls();
        if (RejillaInforme *rejilla = m_rejillas[std::size_t(i)])
            rejilla->ponerColumnas();
    }
}

// The caption is remembered even when there is no grid for it yet. Inserting replaces an earlier
// text for the field, so a change of language leaves no old caption to be applied later.
void TMarcoSoluc::ponerTituloInforme(Informe informe, const QByteArray &campo, const QString &titulo)
{
    m_titulosInforme[std::size_t(informe)].insert(campo, titulo);
    if (RejillaInforme *rejilla = m_rejillas[std::size_t(informe)])
        rejilla->modelo().ponerTitulo(campo, titulo);
}

// An empty font name means that none was chosen and leaves the grids as they are. Otherwise the
// font is also kept in m_letraInformes for grids still to be created.
void TMarcoSoluc::PonerFuente(const FuenteGuardada &fuente)
{
    if (fuente.Nombre[0] == '\0')
        return;
    const QFont letra = QFontDe(fuente);
    m_letraInformes = letra;
    for (RejillaInforme *rejilla : m_rejillas)
        if (rejilla) {
            rejilla->setFont(letra);
            rejilla->ponerFuenteTitulos(letra);
            // Column widths are counted in characters, so a new font asks for new widths in
            // pixels.
            rejilla->ponerColumnas();
        }
}

// Runs just before the menu opens. A command is offered when the sessions exist, the data hold no
// errors and it has a handler. MCopiar is not in the list because it changes nothing in the
// timetable and stays enabled from crearMenu.
void TMarcoSoluc::PopupMenuSolPopup()
{
    const bool usables = SesionesCreadas && !HayErrores;
    for (const char *nombre : {"MQuitar", "MPoner", "MEditar", "MFijar", "MFijarTodo", "MFijarHorario", "MMarcar",
                               "MMarcarTodo", "MPermutar", "MIntercambiar", "MConfigurarcelda", "MMoverGenerar"})
        if (auto *item = PopupMenuSol->findChild<QAction *>(QLatin1String(nombre)))
            item->setEnabled(usables && TieneOrden(*item));
}

// Sorts a report by the pressed column. It works when the table has an index with the name of the
// field; free rooms cannot be sorted, and free teachers only by the columns that
// ordenableEnProfDisp accepts.
void TMarcoSoluc::DBGridSinColocarTitleButtonClick(Informe informe, const QByteArray &campo)
{
    if (!DataMod || informe == Informe::AulasDisp)
        return;
    if (informe == Informe::ProfDisp && !ordenableEnProfDisp(campo))
        return;
    dbase::Table &tabla = TablaDeInforme(*DataMod, informe);
    // A column without a tag of its own is no order.
    if (!tabla.isActive() || !tabla.indexNames().contains(QString::fromLatin1(campo), Qt::CaseInsensitive))
        return;
    protegido([&] { tabla.setIndexName(QString::fromLatin1(campo)); });
    ClaveOrdenInforme = QString::fromLatin1(DatosDe(informe).tabla) + QString::fromLatin1(campo);
    // The report tables belong to the data module and the sort key is global, so the headers of
    // the other windows in view change too. MarcoSolucEn leaves out hidden windows, and grids not
    // yet created are null.
    for (int i = 0; i < MaxMarcosSoluc; ++i)
        if (TMarcoSoluc *m = MarcoSolucEn(i))
            for (RejillaInforme *rejilla : m->m_rejillas)
                if (rejilla)
                    rejilla->horizontalHeader()->viewport()->update();
}

// Red for the sort column, black for the rest. As there is a single key for all reports, sorting
// one report takes the red off the column of another.
QColor TMarcoSoluc::DBGridSinColocarCalcTitleAttributes(Informe informe, const QByteArray &campo) const
{
    const QString clave = QString::fromLatin1(DatosDe(informe).tabla) + QString::fromLatin1(campo);
    return clave.compare(ClaveOrdenInforme, Qt::CaseInsensitive) == 0 ? QColor(Qt::red) : QColor(Qt::black);
}

void TMarcoSoluc::DataSourceInformesDataChange()
{
    if (!LlenandoInforme)
        MostrarSesionInforme();
}

// Session report now in view, looking through the outer tab to the inner one: TabOtros with
// TabFijas inside gives Informe::Fijas. Timetable pages, comments and reports without sessions
// give none.
std::optional<Informe> TMarcoSoluc::informeDeSesionesActivo() const
{
    QWidget *pagina = PageControl->currentWidget();
    if (pagina->objectName() == QLatin1String("TabOtros"))
        pagina = PageControlOtros->currentWidget();
    for (int i = 0; i < NumInformesSesiones; ++i)
        if (pagina->objectName() == QLatin1String(PaginasInforme[i].pagina))
            return Informe(i);
    return std::nullopt;
}

// The figures are cleared first, before any return, because they describe an owner and not a
// report row. Then POSICION of the current row is taken as the session index, with -1 for no free
// text.
void TMarcoSoluc::MostrarSesionInforme()
{
    if (TFormInfoSesion *info = InfoSesionAbierta())
        info->labHoras->clear();
    const std::optional<Informe> informe = informeDeSesionesActivo();
    if (!informe || !DataMod)
        return;
    dbase::Table &tabla = TablaDeInforme(*DataMod, *informe);
    if (tabla.isActive() && !tabla.isEmpty())
        MostrarInfoSesion(tabla.fieldByName("POSICION").asInt(), -1);
}

void TMarcoSoluc::crearMenu()
{
    PopupMenuSol = menuDeOrdenes(this, "PopupMenuSol", OrdenesSol);
    for (QAction *accion : PopupMenuSol->actions()) {
        // Everything starts disabled, so a command not connected below cannot be used. MarcarOrden
        // notes those that have a handler, which is what PopupMenuSolPopup asks for through
        // TieneOrden.
        accion->setEnabled(false);
        m_ordenes.push_back(accion);
    }
    PopupMenuSinColocar = menuDeOrdenes(this, "PopupMenuSinColocar", OrdenesSinColocar);
    PopupMenuOtrosInformes = menuDeOrdenes(this, "PopupMenuOtrosInformes", OrdenesOtrosInformes);
    for (const auto &[nombre, manejador] : {std::pair{"MCopiar", &TMarcoSoluc::MCopiarClick},
                                             std::pair{"MQuitar", &TMarcoSoluc::MQuitarClick},
                                             std::pair{"MPoner", &TMarcoSoluc::MPonerClick},
                                             std::pair{"MFijar", &TMarcoSoluc::MFijarClick},
                                             std::pair{"MFijarTodo", &TMarcoSoluc::MFijartodoClick},
                                             std::pair{"MFijarHorario", &TMarcoSoluc::MFijarhorarioClick},
                                             std::pair{"MMarcar", &TMarcoSoluc::MMarcarClick},
                                             std::pair{"MMarcarTodo", &TMarcoSoluc::MMarcartodoClick}}) {
        QAction *accion = PopupMenuSol->findChild<QAction *>(QLatin1String(nombre));
        accion->setEnabled(true);
        MarcarOrden(*accion);
        connect(accion, &QAction::triggered, this, manejador);
    }
    // Offered once the sessions are built and the data hold no errors.
    for (const auto &[nombre, manejador] : {std::pair{"MPermutar", &TMarcoSoluc::MPermutarClick},
                                             std::pair{"MIntercambiar", &TMarcoSoluc::MIntercambiarClick}}) {
        QAction *accion = PopupMenuSol->findChild<QAction *>(QLatin1String(nombre));
        MarcarOrden(*accion);
        connect(accion, &QAction::triggered, this, manejador);
    }
    QAction *configurar = PopupMenuSol->findChild<QAction *>(QStringLiteral("MConfigurarcelda"));
    // The cell designer and the session editor are reached through functions that may give null.
    // The command is then connected but neither enabled nor marked, and its handler checks again
    // before using them.
    configurar->setEnabled(disenadorCelda() != nullptr);
    if (disenadorCelda())
        MarcarOrden(*configurar);
    connect(configurar, &QAction::triggered, this, &TMarcoSoluc::ConfigurarCelda);
    QAction *editar = PopupMenuSol->findChild<QAction *>(QStringLiteral("MEditar"));
    editar->setEnabled(editorSesion() != nullptr);
    if (editorSesion())
        MarcarOrden(*editar);
    connect(editar, &QAction::triggered, this, &TMarcoSoluc::MEditarClick);
    connect(PopupMenuSol, &QMenu::aboutToShow, this, &TMarcoSoluc::PopupMenuSolPopup);
}

// Opens the navigation tables and, with a data module, its list tables and the table of typed
// lines. A table that cannot be opened stays closed and the window goes on; that is why the code
// here asks isActive before reading one.
void TMarcoSoluc::abrirTablas()
{
    std::vector<dbase::Table *> tablas = {&TablaProf, &TablaGrup, &TablaAula};
    if (DataMod)
        tablas.insert(tablas.end(), {&DataMod->TablaProfList, &DataMod->TablaGrupList, &DataMod->TablaAulaList,
                                     &DataMod->TablaTextosCelda});
    // The list tables share the navigation tables' files: one message a file.
    QStringList fallidas;
    for (dbase::Table *t : tablas) {
        // Names are compared in lower case because the same file is written in different ways.
        // Once a file has failed, a second table on it is not even tried.
        const QString archivo = t->tableName().toLower();
        if (!fallidas.contains(archivo) && !abrir(*t))
            fallidas << archivo;
    }
}

// Sets the starting state; the components must exist already, since it prepares their grids.
// GridActual stays null until the tables and grids are ready, so a paint request in between draws
// nothing.
void TMarcoSoluc::FormCreate()
{
    GridActual = nullptr;
    abrirTablas();
    // View 1 goes last on purpose. PrepararRejilla leaves the column, row and hour counts in the
    // window, and those of the page shown first must remain. VistaHorario is set before each call
    // because estadoVista reads it.
    for (int vista : {2, 3, 1}) {
        VistaHorario = vista;
        PrepararRejilla(*rejillaDeVista(vista), modeloDeVista(vista));
    }
    PageControl->setCurrentIndex(0);
    VistaHorario = 1;
    Modelo = &modeloDeVista(1);
    TablaEntidad = &Profes;
    if (TablaProf.isActive())
        TablaProf.first();
    GridActual = DrawGridProf;
    // -1 stands for no session here, as 0 is a valid index.
    SesionAPoner = SesionActual = SesionEditada = -1;
    CargarCamposSesion(-1);
    LimpiarPermutar();
    TraducirInformes();
    DiaPulsado = HoraPulsada = MarcoPulsado = 0;
    for (QWidget *w : std::initializer_list<QWidget *>{LVerMarcosAula, CBVerMarco0Aula, CBVerMarco1Aula,
                                                       LVerMarcosProfe, CBVerMarco0Prof, CBVerMarco1Prof})
        w->setVisible(UsarBandas != 0);
}

void TMarcoSoluc::FormDestroy()
{
    for (dbase::Table *t : {&TablaProf, &TablaGrup, &TablaAula})
        t->close();
    if (DataMod)
        DataMod->TablaTextosCelda.close();
}

void TMarcoSoluc::closeEvent(QCloseEvent *event)
{
    CargarCamposSesion(-1);
    event->accept();
}

// Called when the focus enters the window. With errors in the data it hands the focus to the data
// window and does nothing more, so the timetable is not activated over faulty data.
void TMarcoSoluc::PageControlEnter()
{
    // The data must be put right first: the data-entry window takes over.
    if (HayErrores) {
        if (MarcoDatos)
            MarcoDatos->setFocus();
        return;
    }
    // The navigators step through the owners in the data pages' order.
    if (DataMod)
        for (const auto &[propia, datos] : {std::pair{&TablaProf, &DataMod->TablaProf},
                                            std::pair{&TablaGrup, &DataMod->TablaGrup},
                                            std::pair{&TablaAula, &DataMod->TablaAula}})
            if (propia->isActive() && propia->indexName() != datos->indexName())
                protegido([&] { propia->setIndexName(datos->indexName()); });
    FormActivate();
    // GridActual is read after FormActivate, whose page change may have set another grid. A grid
    // disabled by MEditarClick while the editor is open does not take the focus.
    if (Vista() > 0 && GridActual && GridActual->isEnabled())
        GridActual->setFocus();
    repintarInforme();
}

void TMarcoSoluc::PageControlExit()
{
    update();
}

// Takes the current report name from the inner page when the focus enters it, as coming back by
// focus alone sends no Show event. On the free-rooms page the name stays as it was.
void TMarcoSoluc::PageControlOtrosEnter()
{
    const QString pagina = PageControlOtros->currentWidget()->objectName();
    for (int i = int(Informe::Fijas); i < NumInformes; ++i)
        if (Informe(i) != Informe::AulasDisp && pagina == QLatin1String(PaginasInforme[i].pagina))
            m_informeActual = QString::fromLatin1(DatosDe(Informe(i)).nombre);
}

// Rebuilds the sessions from the data while keeping the user's place in the class lines: bookmark
// and disabled controls before Regenerar, both restored after it. If that table is closed, only
// the rebuilding and what follows from it is done.
void TMarcoSoluc::reorganizar()
{
    dbase::Table *lineas = DataMod && DataMod->TablaAsig.isActive() ? &DataMod->TablaAsig : nullptr;
    dbase::Table::Bookmark marca;
    if (lineas) {
        marca = lineas->bookmark();
        lineas->disableControls();
    }
    Regenerar();
    if (VentanaDatos *datos = ventanaDatosDe(MarcoDatos))
        datos->Renumerar();
    if (DataMod)
        for (dbase::Table *t : {&DataMod->TablaAsig, &DataMod->TablaAsigEstruct})
            for (const QByteArray &campo : CamposAsigSinUso())
                if (dbase::Field *f = t->findField(campo))
                    f->setVisible(false);
    if (lineas) {
        protegido([&] {
            // The marked row may have gone during the rebuilding, so the bookmark is tested first.
            // Going back before enableControls lets the forms see the final row and not the steps
            // in between.
            if (!lineas->isEmpty() && lineas->bookmarkValid(marca))
                lineas->gotoBookmark(marca);
        });
        lineas->enableControls();
    }
}

void TMarcoSoluc::FormActivate()
{
    // Regenerar may ask the user, and the focus comes back here after.
    static bool regenerando = false;
    // The flag is static, hence common to all windows: a second window activated while a question
    // is open does not start another rebuilding. Without it the focus returning from the question
    // would enter here again.
    if (ReorganizarAuto && !SesionesAlDia && !regenerando) {
        regenerando = true;
        reorganizar();
        regenerando = false;
    }
    // Only a window listed among the solution windows becomes the current one; TagMarcoSoluc gives
    // a negative value for the others.
    if (TagMarcoSoluc(this) >= 0)
        MarcoSoluc = this;
    if (MainForm)
        MainForm->EntrarSoluc();
    // A drag begun before the window was left is dropped, as its release may have gone elsewhere.
    Arrastrando = 0;
    // The tab change focuses the page; the user's click keeps its widget.
    const QPointer<QWidget> foco = QApplication::focusWidget();
    PageControlChange();
    if (foco && isAncestorOf(foco))
        foco->setFocus();
    CargarCamposSesion(SesionEditada);
}

void TMarcoSoluc::FormDeactivate()
{
    PageControlExit();
    if (MainForm)
        MainForm->PonerTitulo();
}

// Page index 0 to 5 becomes view 1 to 6. Reports, comments and a widget that is no page give 0,
// which callers read as no timetable in view.
int TMarcoSoluc::vistaDePagina(const QWidget *pagina) const
{
    const int i = PageControl->indexOf(const_cast<QWidget *>(pagina));
    return i >= 0 && i < NumVistas ? i + 1 : 0;
}

int TMarcoSoluc::Vista() const
{
    return vistaDePagina(PageControl->currentWidget());
}

QString TMarcoSoluc::Pagina() const
{
    return PageControl->currentWidget()->objectName();
}

// Views 4 to 6 use the same tables as 1 to 3: view 5 gives (5 - 1) % 3 = 1, the groups, as view 2
// does. Expects a view from 1 on; 0 is not told apart and ends in the rooms.
dbase::Table &TMarcoSoluc::tablaDeVista(int vista)
{
    switch ((vista - 1) % 3) {
    case 0:
        return TablaProf;
    case 1:
        return TablaGrup;
    default:
        return TablaAula;
    }
}

// Null for a number outside 1 to 6, so callers may pass Vista() while a report is in view and find
// that no grid matches.
DrawGrid *TMarcoSoluc::rejillaDeVista(int vista) const
{
    const std::array<DrawGrid *, NumVistas> rejillas = {DrawGridProf,   DrawGridGrup,   DrawGridAula,
                                                        DrawGridProfes, DrawGridGrupos, DrawGridAulas};
    return vista >= 1 && vista <= NumVistas ? rejillas[std::size_t(vista - 1)] : nullptr;
}

// The stored model number is clamped, so one out of range still gives a model of the view. The
// view itself is not checked and must be 1 to 6. The result refers to the global model: what is
// changed through Modelo stays changed for the next use.
ModeloCelda &TMarcoSoluc::modeloDeVista(int vista) const
{
    const int modelo = std::clamp(ModeloActual[vista - 1], 0, ModelosPorVista - 1);
    return ModelosCelda[vista - 1][modelo];
}

// Cuts trailing spaces only, so leading ones are kept, unlike in abreviatura.
QByteArray TMarcoSoluc::AbrevActual(int tipo)
{
    dbase::Table &tabla = tablaDeVista(tipo);
    if (!tabla.isActive() || tabla.isEmpty())
        return {};
    QByteArray abrev = tabla.fieldByName("ABREV").asBytes();
    while (abrev.endsWith(' '))
        abrev.chop(1);
    return abrev;
}

// Type 1 is teachers and 3 rooms, the two with boxes. Groups and any other type have none and
// always show the frame.
bool TMarcoSoluc::VerMarco(int tipo, int marco) const
{
    const QCheckBox *caja = tipo == 1 ? (marco == 0 ? CBVerMarco0Prof : CBVerMarco1Prof)
                          : tipo == 3 ? (marco == 0 ? CBVerMarco0Aula : CBVerMarco1Aula)
                                      : nullptr;
    return !caja || caja->isChecked();
}

// Copy of the places in use, empty in the single-owner views, where the global list may still hold
// the owners of an earlier page.
std::vector<int> TMarcoSoluc::Listadas() const
{
    if (VistaHorario < 4)
        return {};
    return {EntidadesListadas.begin(), EntidadesListadas.begin() + std::clamp(NumEntidadesListadas, 0, MaxEntidadesListadas)};
}

dbase::Table *TMarcoSoluc::tablaPorNombre(const QString &tabla)
{
    return tabla == QLatin1String("TablaProf") ? &TablaProf
         : tabla == QLatin1String("TablaGrup") ? &TablaGrup
         : tabla == QLatin1String("TablaAula") ? &TablaAula
                                               : nullptr;
}

// Moves the navigation table to the owner with this abbreviation. The view is not refreshed here:
// it follows the table through the data source callbacks. An unknown name or a closed table does
// nothing.
void TMarcoSoluc::SituarEn(const QString &tabla, const QByteArray &abreviatura)
{
    dbase::Table *t = tablaPorNombre(tabla);
    if (t && t->isActive())
        t->locate(QStringLiteral("ABREV"), {abreviatura});
}

void TMarcoSoluc::OrdenarTabla(const QString &tabla, const QString &indice)
{
    dbase::Table *t = tablaPorNombre(tabla);
    if (!t)
        return;
    protegido([&] {
        // The position is taken before the index changes and restored after it, so the same owner
        // stays in view and only the order of the navigator changes.
        const dbase::Table::Bookmark posicion = t->bookmark();
        t->setIndexName(indice);
        if (t->isActive() && t->bookmarkValid(posicion))
            t->gotoBookmark(posicion);
    });
}

// Sizes a grid for a model. The free function works out counts, letter height and cell sizes; the
// counts and the height are kept in the window, where estadoVista hands them to painting and hit
// testing. They describe one grid at a time, so this must run again whenever another grid or model
// becomes current. It uses the model passed and not Modelo, which FormCreate has not set yet.
void TMarcoSoluc::PrepararRejilla(DrawGrid &grid, ModeloCelda &modelo)
{
    EstadoVista v = estadoVista();
    v.Modelo = &modelo;
    v.Fuentes = FuentesDe(modelo);
    const TamanosRejilla tamanos = ::PrepararRejilla(v, *grid.viewport(), NumEntidadesListadas);
    HorasVistas = v.HorasVistas;
    NumColumnas = v.NumColumnas;
    NumFilas = v.NumFilas;
    AltoLetra = v.AltoLetra;
    grid.setFont(FuenteRejilla(v));
    // The counts come before the sizes, because the loops below set columns and rows that must
    // already exist.
    grid.setColCount(NumColumnas);
    grid.setRowCount(NumFilas);
    for (int c = 0; c < NumColumnas; ++c)
        grid.setColWidth(c, tamanos.AnchoColumna[std::size_t(c)]);
    for (int f = 0; f < NumFilas; ++f)
        grid.setRowHeight(f, tamanos.AltoFila[std::size_t(f)]);
}

// Snapshot of the view taken from the window's state. The table falls back on that of the view
// before an owner table has been chosen, and the frame boxes count just for teachers and rooms.
// Changes made to the copy do not come back: PrepararRejilla and PulsarPunto copy what they need.
EstadoVista TMarcoSoluc::estadoVista() const
{
    EstadoVista v;
    v.Vista = VistaHorario;
    v.Tabla = TablaEntidad ? TablaEntidad : &EntidadesDeVista(VistaHorario);
    v.IndiceEntidad = IndiceEntidad;
    v.Modelo = Modelo;
    v.Fuentes = Modelo ? FuentesDe(*Modelo) : nullptr;
    if (v.deProfes())
        v.VerMarco = {CBVerMarco0Prof->isChecked(), CBVerMarco1Prof->isChecked()};
    else if (v.deAulas())
        v.VerMarco = {CBVerMarco0Aula->isChecked(), CBVerMarco1Aula->isChecked()};
    v.Listadas = EntidadesListadas;
    v.HorasVistas = HorasVistas;
    v.NumColumnas = NumColumnas;
    v.NumFilas = NumFilas;
    v.AltoLetra = AltoLetra;
    return v;
}

void TMarcoSoluc::DibujarRejillaHorario(DrawGrid &grid, QPainter &pintor)
{
    // The stored counts and model belong to the current grid. Another grid may still receive paint
    // events, and drawing it with them would give wrong cells.
    if (&grid != GridActual || !Modelo || !TablaEntidad)
        return;
    GridVisible visible;
    visible.FilaSuperior = grid.topRow();
    visible.AltoCabecera = grid.rowHeight(0);
    for (int f = grid.topRow(); f < grid.rowCount(); ++f)
        visible.AltoVisible += grid.rowHeight(f);
    visible.ColumnaIzquierda = grid.leftCol();
    visible.AnchoColumna0 = grid.colWidth(0);
    // The width stops once the viewport is covered, so a column cut off at the edge is counted
    // whole; the height above adds all rows from the top one to the end.
    for (int c = grid.leftCol(); c < grid.colCount() && visible.AnchoVisible < grid.viewport()->width(); ++c)
        visible.AnchoVisible += grid.colWidth(c);
    const EstadoVista v = estadoVista();
    LienzoPintor lienzo(pintor);
    const auto rect = [&grid](int c, int f) { return grid.cellRect(c, f); };
    if (VistaHorario <= 3) {
        PintorHorario horario(v, palette(), visible);
        horario.Permutar = SesionesPermutar();
        PintarHorario(lienzo, horario, NumColumnas, grid.topRow(), rect);
    } else {
        PintorHorarios horarios(v, palette(), visible);
        horarios.Permutar = SesionesPermutar();
        // One row beyond the fully visible ones is painted, since it may show in part, but not
        // past the last: with 30 rows, top row 5 and 10 visible it is min(29, 15) = 15.
        const int ultimaFila = std::min(grid.rowCount() - 1, grid.topRow() + grid.visibleRowCount());
        PintarHorarios(lienzo, horarios, grid.topRow(), ultimaFila, grid.leftCol(), rect);
    }
    // Drawn after the cells, which would otherwise cover the marker.
    DibujarMarca(pintor);
}

void TMarcoSoluc::DrawGridsTopLeftChanged()
{
    if (GridActual)
        GridActual->viewport()->update();
}

// Finds the cell that a command acts on from the grid's current column and row and the pressed
// slot. Returns 1 and fills the three results, or 0 and leaves them untouched: no current grid, no
// timetable page in view or no valid cell there.
int TMarcoSoluc::CeldaActual(int &dia, int &slot, int &titular) const
{
    if (!GridActual)
        return 0;
    CeldaElegida celda;
    if (!::CeldaActual(estadoVista(), vistaDePagina(PageControl->currentWidget()) > 0, GridActual->col(),
                       GridActual->row(), HoraPulsada, celda))
        return 0;
    dia = celda.Dia;
    slot = celda.Slot;
    titular = celda.Entidad;
    return 1;
}

void TMarcoSoluc::ConfigurarCelda()
{
    DisenadorCelda *disenador = disenadorCelda();
    if (!disenador || !Modelo || !GridActual)
        return;
    disenador->Configurar(this, VistaHorario, *Modelo);
    // The designer may have made another of the view's models current.
    Modelo = &modeloDeVista(VistaHorario);
    // Sizes and fonts depend on the model, so the grid is laid out again even when only the
    // model's contents changed.
    PrepararRejilla(*GridActual, *Modelo);
}

// Lists the owners for the all-owner views in the table's current order, so the rows follow the
// order chosen for the navigator. It stops at MaxEntidadesListadas. The walk runs with controls
// off and returns to the marked row before they go on, or it would select one owner after another.
void TMarcoSoluc::listarTitulares(dbase::Table &tabla, bool sinAsterisco)
{
    EntidadesListadas.fill(-1);
    NumEntidadesListadas = 0;
    if (!tabla.isActive())
        return;
    const dbase::Table::Bookmark marca = tabla.bookmark();
    tabla.disableControls();
    for (tabla.first(); !tabla.eof() && NumEntidadesListadas < MaxEntidadesListadas; tabla.next())
        if (!sinAsterisco || !esAsterisco(tabla))
            EntidadesListadas[std::size_t(NumEntidadesListadas++)] = tabla.fieldByName("ID").asInt();
    if (!marca.isNull())
        tabla.gotoBookmark(marca);
    tabla.enableControls();
}

// Makes the page now in front the current view. Modelo, GridActual and VistaHorario are set as a
// group before PrepararRejilla, which sizes the grid from them; on a report or comments page they
// keep the values of the last timetable.
void TMarcoSoluc::PageControlChange()
{
    PageControl->setFocus();
    if (TFormInfoSesion *info = InfoSesionAbierta()) {
        info->DBGridSinColocar->hide();
        info->LSesSinColocar->hide();
    }
    if (MainForm)
        MainForm->PonerTitulo();
    QWidget *pagina = PageControl->currentWidget();
    const int vista = vistaDePagina(pagina);
    if (vista >= 1 && vista <= 3) {
        Modelo = &modeloDeVista(vista);
        GridActual = rejillaDeVista(vista);
        VistaHorario = vista;
        PrepararRejilla(*GridActual, *Modelo);
    } else if (vista >= 4) {
        // The listing comes first because PrepararRejilla needs the number of owners. The "*" row
        // is left out for teachers and rooms but kept for groups, view 5.
        listarTitulares(tablaDeVista(vista), vista != 5);
        TablaEntidad = &EntidadesDeVista(vista);
        // The index may come from another kind of owner: after teacher 40, a table of 12 groups
        // would be read past its end, so it goes back to 0.
        if (IndiceEntidad >= cuenta(TablaEntidad))
            IndiceEntidad = 0;
        Modelo = &modeloDeVista(vista);
        GridActual = rejillaDeVista(vista);
        VistaHorario = vista;
        PrepararRejilla(*GridActual, *Modelo);
        GridActual->setFocus();
    }
    if (vista > 0 && tablaDeVista(vista).isActive())
        tablaDeVista(vista).refresh();
    // With no session and no text the side window opens empty in views 1 to 3 and is hidden on the
    // other pages.
    MostrarInfoSesion(-1, -1);

    const QString nombre = pagina->objectName();
    const QString otros = PageControlOtros->currentWidget()->objectName();
    const bool sinFilas = nombre == QLatin1String("TabComent")
        || (nombre == QLatin1String("TabOtros")
            && (otros == QLatin1String("TabInfHorProf") || otros == QLatin1String("TabProfDisp")));
    m_imprimible = nombre != QLatin1String("TabComent");
    if (MainForm)
        MainForm->BotonesPagina(vista > 0, !sinFilas, m_imprimible);

    for (QWidget *w : std::initializer_list<QWidget *>{LVerMarcosAula, CBVerMarco0Aula, CBVerMarco1Aula})
        w->setVisible(vista == 3 && UsarBandas);
    for (QWidget *w : std::initializer_list<QWidget *>{LVerMarcosProfe, CBVerMarco0Prof, CBVerMarco1Prof})
        w->setVisible(vista == 1 && UsarBandas);
}

void TMarcoSoluc::PageControlOtrosChange()
{
    ocultarLaterales();
}

// Fills the header labels from the current row of their table, and clears them when it is closed
// or empty. Labels whose names do not start with DBT, such as the one before the frame boxes, are
// left alone.
void TMarcoSoluc::mostrarCabeceras()
{
    for (QWidget *cabecera : {m_cabeceraProf, m_cabeceraGrup, m_cabeceraAula}) {
        dbase::Table &tabla = cabecera == m_cabeceraProf ? TablaProf : cabecera == m_cabeceraGrup ? TablaGrup : TablaAula;
        const bool fila = tabla.isActive() && !tabla.isEmpty();
        for (QLabel *l : cabecera->findChildren<QLabel *>()) {
            const QString nombre = l->objectName();
            if (!nombre.startsWith(QLatin1String("DBT")))
                continue;
            // DBTAbrevGrup reads ABREV and DBTProf reads NOMBRE; any other name is cut after DBT
            // and put in capitals, so DBTTurno reads TURNO. The Abrev test goes first, since
            // cutting those names would give a wrong field.
            const QByteArray campo = nombre.startsWith(QLatin1String("DBTAbrev")) ? QByteArray("ABREV")
                : nombre == QLatin1String("DBTProf") || nombre == QLatin1String("DBTAula")
                ? QByteArray("NOMBRE")
                : nombre.mid(3).toUpper().toLatin1();
            const dbase::Field *f = fila ? tabla.findField(campo) : nullptr;
            l->setText(f ? fromCp1252(tabla.fieldByName(campo).asBytes().trimmed()) : QString());
        }
    }
}

// Makes the owner on the table's current row the one in view. The moves below change the row and
// call back into this method through the data source, so the flag turns the inner calls away until
// the owner is settled.
void TMarcoSoluc::SeleccionarTitular(dbase::Table &tabla, std::vector<Entidad> &entidades)
{
    if (m_seleccionando)
        return;
    m_seleccionando = true;
    // Teachers and rooms do not stop on the "*" row if there is another one. next is tried first;
    // if the row is still "*", as when it is the last, prior goes to the one before. Groups may
    // show it.
    if (&entidades != &Grupos && tabla.isActive() && tabla.recordCount() > 1 && esAsterisco(tabla)) {
        tabla.next();
        if (esAsterisco(tabla))
            tabla.prior();
    }
    const QByteArray abrev = abreviatura(tabla);
    TablaEntidad = &entidades;
    // The owner is matched by trimmed abbreviation, not by row number, because the table follows
    // its index order. If none matches, the first owner remains.
    IndiceEntidad = 0;
    for (int i = 0; i < cuenta(TablaEntidad); ++i)
        if (fieldBytes(entidades[std::size_t(i)].ABREV).trimmed() == abrev) {
            IndiceEntidad = i;
            break;
        }
    mostrarCabeceras();
    m_seleccionando = false;

    Refrescar();
    // The grid takes the focus for an owner picked in this window. The window
    // also follows the data pages and every row they write to the same
    // tables; the focus stays there, where the user is typing.
    const QWidget *foco = QApplication::focusWidget();
    if ((!DataMod || !DataMod->CargandoTablas) && GridActual && GridActual == rejillaDeVista(Vista())
        && (!foco || isAncestorOf(foco)))
        GridActual->setFocus();
}

// Updates one window, not necessarily this one: the active floating window if there is one, else
// the docked one, else this if it is listed and not hidden. Commands can thus call it without
// knowing where the user is.
void TMarcoSoluc::Refrescar()
{
    TMarcoSoluc *w = MarcoSolucEn(0);
    for (int i = 1; i < MaxMarcosSoluc; ++i)
        if (TMarcoSoluc *flotante = MarcoSolucEn(i); flotante && flotante->isActiveWindow())
            w = flotante;
    // Without the docked window the one asked shows itself.
    if (!w && TagMarcoSoluc(this) >= 0 && !isHidden())
        w = this;
    if (w)
        w->mostrarCifras();
}

// Repaints the cells and works out the owner's figures when a timetable with owners is in view.
// The side window is brought up to date in any case, so it also follows changes made from a report
// page.
void TMarcoSoluc::mostrarCifras()
{
    TFormInfoSesion *info = InfoSesionAbierta();
    const int vista = Vista();
    if (vista > 0 && cuenta(TablaEntidad) > 0) {
        if (GridActual)
            GridActual->repaintCells();
        CifrasHorario cifras;
        CalcularCifras(*TablaEntidad, IndiceEntidad, cifras);
        const SesionesDelTitular sesiones = RecorrerSesiones(*TablaEntidad, IndiceEntidad);
        // In the single-owner views the current session becomes the last one of the owner. Callers
        // that point at a particular session must therefore set SesionActual after Refrescar.
        if (vista <= 3 && sesiones.Ultima >= 0)
            SesionActual = sesiones.Ultima;
        // The owner index is checked before use because the all-owner views can leave it at -1 on
        // a row without owner.
        if (info && IndiceEntidad >= 0 && IndiceEntidad < cuenta(TablaEntidad))
            info->labHoras->setText(fromCp1252(
                TextoCifras(vista, (*TablaEntidad)[std::size_t(IndiceEntidad)], cifras, sesiones.Reasignadas)));
    }
    if (info) {
        info->TablaEntidad = TablaEntidad;
        info->IndiceEntidad = IndiceEntidad;
        RecargarSinColocar = 1;
        info->Actualizar();
    }
}

// Shows session a or free text t in the side window, -1 meaning none, or hides that window where
// it has no use. It replaces the other side windows, which are hidden first.
void TMarcoSoluc::MostrarInfoSesion(int a, int t)
{
    for (QPointer<QWidget> *lateral : {&FormDistriConex, &FormColorNomAsg, &FormPref})
        if (*lateral)
            (*lateral)->hide();
    const QString pagina = PageControl->currentWidget()->objectName();
    const QString otros = PageControlOtros->currentWidget()->objectName();
    // Unwanted on the comments, on free teachers and on the teacher figures, and without a session
    // anywhere but in views 1 to 3: in view 4 session 12 shows the window and -1 hides it.
    const bool deseada = pagina != QLatin1String("TabComent")
        && !(pagina == QLatin1String("TabOtros")
             && (otros == QLatin1String("TabProfDisp") || otros == QLatin1String("TabInfHorProf")))
        && !(a == -1 && (Vista() < 1 || Vista() > 3));
    if (!deseada) {
        if (FormInfoSesion)
            FormInfoSesion->hide();
        return;
    }
    const bool nueva = !InfoSesionAbierta();
    TFormInfoSesion &info = InfoSesion();
    info.show();
    if (nueva) {
        TMainForm::TraducirForm(info);
        // A new window starts with the figures of the timetable in view.
        Refrescar();
    }
    info.TraducirTextos();
    // Set after the possible Refrescar above, which would put the owner's last session in place of
    // the one asked for.
    TextoActual = t;
    SesionActual = a;
    info.TablaEntidad = TablaEntidad;
    info.Actualizar();
}

// Follows the cell that the keyboard moved to: works out day, slot and owner from the grid
// position, stores them as a click would, and shows the contents. Row or column 0, the headings,
// is taken as 1.
void TMarcoSoluc::DrawGridKeyUp(DrawGrid &grid)
{
    if (!Modelo || !TablaEntidad)
        return;
    const int c = std::max(grid.col(), 1);
    const int r = std::max(grid.row(), 1);
    // Slots per line of the grid: 1 when half hours are shown, 2 when a line is a whole hour.
    const int paso = MediasHoras ? 1 : 2;
    // First slot shown. With HoraDesde 3 it is 4, and with whole hours row 2 is 4 + 1 * 2 = 6, the
    // start of the fourth hour.
    const int primera = 2 * (std::clamp(Modelo->HoraDesde, 1, std::max(NumHoras, 1)) - 1);
    int dia = 0, slot = 0, titular = IndiceEntidad;
    if (VistaHorario <= 3) {
        dia = c - 1;
        slot = primera + (r - 1) * paso;
    } else {
        // All days lie side by side here. With 6 hours a day, no half hours and the first hour at
        // slot 0, column 8 is 7 / 6 = day 1 and 7 % 6 = 1, slot 2: the second hour of the second
        // day.
        const int porDia = HorasVistas * (1 + MediasHoras);
        dia = (c - 1) / porDia;
        slot = primera + ((c - 1) % porDia) * paso;
        titular = EntidadesListadas[std::size_t(std::min(r - 1, MaxEntidadesListadas - 1))];
        IndiceEntidad = titular;
    }
    // Stops on rows without owner, where the list holds -1, on owners without an ID and on cells
    // beyond the days and hours in use.
    if (titular < 0 || titular >= cuenta(TablaEntidad) || (*TablaEntidad)[std::size_t(titular)].ID == Ninguno
        || dia >= NumDias || slot >= 2 * NumHoras)
        return;
    const int sesion = SesionDeCelda(*TablaEntidad, titular, dia, slot, MarcoPulsado);
    // The hit test's fields of the model: frame, owner, day, slot, session.
    Modelo->MarcoSel = MarcoPulsado;
    Modelo->EntidadSel = titular;
    Modelo->DiaSel = dia;
    Modelo->SlotSel = slot;
    Modelo->SesionSel = sesion;
    DiaPulsado = dia;
    HoraPulsada = slot;
    // Refrescar goes before mostrarCelda: it may change the current session to the owner's last
    // one, and mostrarCelda then puts the session of this cell. DrawGridMouseDown keeps the same
    // order.
    Refrescar();
    mostrarCelda(dia, slot, titular, sesion, BuscarTextoLibre(dia, slot, *TablaEntidad, titular));
}

void TMarcoSoluc::mostrarCelda(int dia, int slot, int titular, int sesion, int texto)
{
    TFormInfoSesion &info = InfoSesion();
    info.TablaEntidad = TablaEntidad;
    info.IndiceEntidad = titular;
    info.DiaCelda = dia;
    info.HoraCelda = slot;
    MostrarInfoSesion(sesion, texto);
}

// Selects the pressed cell and starts a drag from it. Arrastrando is 1 while dragging, 0 at rest
// and -1 after a double click, when this one press is swallowed so that no drag starts behind the
// editor.
void TMarcoSoluc::DrawGridMouseDown(DrawGrid &grid, const QPoint &punto)
{
    // The press that follows a double click opened the session editor.
    if (Arrastrando == -1) {
        Arrastrando = 0;
        return;
    }
    if (!PulsarPunto(grid, punto, std::nullopt)) {
        Arrastrando = 0;
        return;
    }
    int dia = 0, slot = 0, titular = 0;
    if (!CeldaActual(dia, slot, titular))
        return;
    // Keeps the origin of the drag apart from the pressed cell, which later clicks and key moves
    // overwrite. An empty cell starts a drag too, with session and text at -1.
    DiaArrastre = dia;
    HoraArrastre = slot;
    EntidadArrastre = titular;
    SesionArrastre = SesionDeCelda(*TablaEntidad, titular, dia, slot, MarcoPulsado);
    Refrescar();
    TextoArrastre = BuscarTextoLibre(dia, slot, *TablaEntidad, titular);
    PonerCursorArrastre(true);
    Arrastrando = 1;
    mostrarCelda(dia, slot, titular, SesionArrastre, TextoArrastre);
}

// Turns a point into the pressed cell. The state points at Modelo, so CeldaDelPunto leaves day,
// slot and frame in the model itself, from where they are copied to the globals. Without a frame
// given MarcoElegido decides it. On false the pressed cell stays as it was.
bool TMarcoSoluc::PulsarPunto(DrawGrid &grid, const QPoint &punto, std::optional<int> marco)
{
    if (&grid != GridActual || !Modelo || !TablaEntidad)
        return false;
    EstadoVista v = estadoVista();
    if (!CeldaDelPunto(v, marco.value_or(MarcoElegido(v)), puntoRejilla(grid, punto), punto.x(), punto.y()))
        return false;
    DiaPulsado = Modelo->DiaSel;
    HoraPulsada = Modelo->SlotSel;
    MarcoPulsado = Modelo->MarcoSel;
    // In the all-owner views the row decides the owner, so the one found in the copy is taken
    // back; in the others the navigator decides.
    if (VistaHorario > 3)
        IndiceEntidad = v.IndiceEntidad;
    return true;
}

// Common path of the fix and mark commands: finds the cell, passes owner, day, slot and frame to
// the given function and refreshes. Without a cell nothing runs, not even the refresh.
void TMarcoSoluc::ordenCelda(void (*orden)(const std::vector<Entidad> &, int, int, int, int))
{
    int dia = 0, slot = 0, titular = 0;
    if (!TablaEntidad || !CeldaActual(dia, slot, titular))
        return;
    orden(*TablaEntidad, titular, dia, slot, MarcoPulsado);
    Refrescar();
}

// Holds the contents of the cell for a later MPonerClick without removing them. Both indices are
// replaced, so copying an empty cell lets go of what was held. The edit fields are loaded from the
// session, or from the free text if there is no session.
void TMarcoSoluc::MCopiarClick()
{
    int dia = 0, slot = 0, titular = 0;
    if (!TablaEntidad || !CeldaActual(dia, slot, titular))
        return;
    SesionEditada = SesionDeCelda(*TablaEntidad, titular, dia, slot, MarcoPulsado);
    TextoEditado = BuscarTextoLibre(dia, slot, *TablaEntidad, titular);
    if (SesionEditada >= 0)
        CargarCamposSesion(SesionEditada);
    else if (TextoEditado >= 0)
        CargarCamposTexto(TextoEditado);
    Refrescar();
}

void TMarcoSoluc::MQuitarClick()
{
    int dia = 0, slot = 0, titular = 0;
    if (!TablaEntidad || !CeldaActual(dia, slot, titular))
        return;
    const int sesion = SesionDeCelda(*TablaEntidad, titular, dia, slot, MarcoPulsado);
    TextoEditado = BuscarTextoLibre(dia, slot, *TablaEntidad, titular);
    // SesionActual follows every refresh to the owner's last session: it is
    // what the user points at only when the cell holds nothing.
    const bool actual = SesionActual >= 0 && SesionActual <= UltimaSesion;
    // The cell goes first. With a free text and no session the result is -1, so that the text is
    // dealt with and no unrelated session is taken out; only an empty cell falls back on
    // SesionActual, if that is a valid index.
    SesionEditada = sesion >= 0 || TextoEditado >= 0 ? sesion : actual ? SesionActual : -1;
    if (SesionEditada >= 0) {
        // QuitarSesion gives the place the session had. It is noted for undoing as the origin,
        // with -1 as destination for out of the timetable.
        const int origen = QuitarSesion(*TablaEntidad, titular, dia, slot, MarcoPulsado, SesionEditada);
        CargarCamposSesion(SesionEditada);
        AnotarDeshacer(SesionEditada, -1, origen, -1);
        ++NumPasos;
    } else if (TextoEditado >= 0) {
        CargarCamposTexto(TextoEditado);
        AnotarDeshacer(-1, TextoEditado, IndiceSlot(dia, slot), -1);
        ++NumPasos;
    }
    Refrescar();
    // Set again after Refrescar, which may have put the owner's last session there; the side
    // window then shows the session just taken out.
    SesionActual = SesionEditada;
    if (TFormInfoSesion *info = InfoSesionAbierta())
        info->Actualizar();
}

// Puts the held session or text in the current cell. With nothing held it only refreshes; when the
// hand placement cannot begin or is rejected it returns at once, leaving the held items for
// another try.
void TMarcoSoluc::MPonerClick()
{
    if (Modelo)
        HoraPulsada = Modelo->SlotSel;
    int dia = 0, slot = 0, titular = 0;
    if (!TablaEntidad || !CeldaActual(dia, slot, titular))
        return;
    if (SesionEditada >= 0 || TextoEditado >= 0) {
        if (!EmpezarColocacionMano())
            return;
        // PonerSesion receives just a day and a start; what to put is left in SesionAPoner and
        // TextoAPoner, so both must be set before the call.
        SesionAPoner = SesionEditada;
        // A record freed since it was held is copied empty: nothing to put.
        if (TextoEditado >= 0 && TextoEditado < int(TextosLibres.size()))
            TextoAPoner = TextosLibres[std::size_t(TextoEditado)];
        const int r = PonerSesion(dia, InicioAnilloEnDia(SesionEditada, slot));
        if (r == PonerRechazado)
            return;
        PonerDesplazadasSi(r);
    }
    Refrescar();
    SesionActual = SesionEditada;
    if (TFormInfoSesion *info = InfoSesionAbierta())
        info->Actualizar();
}

// Opens the session editor on the current cell. The indices are set before the call, as the editor
// is given the place but not the session or the text.
void TMarcoSoluc::MEditarClick()
{
    EditorSesion *editor = editorSesion();
    int dia = 0, slot = 0, titular = 0;
    if (!editor || !TablaEntidad || !GridActual || !CeldaActual(dia, slot, titular))
        return;
    int sesion = SesionDeCelda(*TablaEntidad, titular, dia, slot, MarcoPulsado);
    // A held session with Inicio -1 has no place yet. On a cell without session it is the one
    // offered for editing; a held session that is already placed is not, so an empty cell then
    // opens with none.
    const bool editadaSinColocar = SesionEditada >= 0 && SesionEditada <= UltimaSesion
                                   && Sesiones[std::size_t(SesionEditada)].Inicio == -1;
    if (sesion < 0 && editadaSinColocar)
        sesion = SesionEditada;
    SesionEditada = sesion;
    TextoEditado = BuscarTextoLibre(dia, slot, *TablaEntidad, titular);
    // The grid takes no clicks or keys while the editor works on its cell. PageControlEnter looks
    // at this state too and does not give it the focus.
    GridActual->setEnabled(false);
    editor->Editar(this, TablaEntidad, titular, dia, slot);
    GridActual->setEnabled(true);
    Refrescar();
}

void TMarcoSoluc::MFijarClick()
{
    ordenCelda(::FijarSesion);
}

void TMarcoSoluc::MFijartodoClick()
{
    ordenCelda(::FijarTodo);
}

void TMarcoSoluc::MFijarhorarioClick()
{
    ordenCelda(::FijarHorario);
}

void TMarcoSoluc::MMarcarClick()
{
    ordenCelda(::MarcarSesion);
}

void TMarcoSoluc::MMarcartodoClick()
{
    ordenCelda(::MarcarTodo);
}

// Opens the swap dialog for a session and carries out its answer. The session is found before the
// dialog opens; without one nothing happens, even though clearing and swapping do not use it.
void TMarcoSoluc::MPermutarClick()
{
    int dia = 0, slot = 0, titular = 0;
    if (!TablaEntidad || !CeldaActual(dia, slot, titular) || !EmpezarColocacionMano())
        return;
    int s = SesionDeCelda(*TablaEntidad, titular, dia, slot, MarcoPulsado);
    const CamposSesionEdicion &c = CamposSesion;
    // With no session in the cell, the one described by the edit fields is searched for, provided
    // one of the four fields is filled: a first byte of zero means an empty field.
    if (s < 0 && (c.Asig[0] || c.Grup[0] || c.Prof[0] || c.Aula[0]))
        s = BuscarSesionCampos(0);
    if (s < 0)
        return;
    auto dialogo = std::make_unique<TFormPermutar>(this);
    FormPermutar = dialogo.get();
    const int respuesta = TMainForm::DialogoModal(*dialogo);
    // The dialog is destroyed before its answer is acted on, so messages and repainting find it
    // gone; only the answer code is needed from here.
    dialogo.reset();
    switch (respuesta) {
    case TFormPermutar::Limpiar:
        LimpiarPermutar();
        Refrescar();
        break;
    case TFormPermutar::Marcar:
        MarcarPermutar(s, IndiceSlot(dia, slot));
        break;
    case TFormPermutar::Permutar:
        PermutarSesiones(this);
        DepurarTextosLibres();
        Refrescar();
        break;
    default:
        break;
    }
}

// Asks for two places or two classes to exchange and carries it out. After either exchange, and
// also after a cancelled dialog, the free texts are gone through and the view refreshed; the two
// refusals below return before that.
void TMarcoSoluc::MIntercambiarClick()
{
    int dia = 0, slot = 0, titular = 0;
    if (!DataMod || !TablaEntidad || !CeldaActual(dia, slot, titular) || !EmpezarColocacionMano())
        return;
    auto dialogo = std::make_unique<TFormIntercambiar>(*DataMod, this);
    FormIntercambiar = dialogo.get();
    dialogo->TablaEntidad = TablaEntidad;
    dialogo->IndiceEntidad = IndiceEntidad;
    // Called by hand once the owner is set, so that the dialog starts with the owner in view.
    dialogo->FormActivate();
    const int respuesta = TMainForm::DialogoModal(*dialogo);
    // The request is copied out before the dialog goes. The pointers collected below lead into
    // this copy, which must live until the exchange is done.
    const PeticionIntercambio peticion = dialogo->Peticion();
    dialogo.reset();
    if (respuesta == TFormIntercambiar::DiasHoras) {
        IntercambiarHoras(peticion);
    } else if (respuesta == TFormIntercambiar::Profesores) {
        const char *campos[] = {peticion.Asig1, peticion.Grup1, peticion.Prof1,
                                peticion.Asig2, peticion.Grup2, peticion.Prof2};
        // Exchanging teachers needs subject, group and teacher on both sides; one empty field
        // among the six refuses it. Equal teachers are refused next, as there would be nothing to
        // exchange.
        if (std::ranges::any_of(campos, [](const char *campo) { return campo[0] == '\0'; })) {
            Mensaje(TextoTraducido("SDatosImcompl", "Datos incompletos"), TituloAtencion, MB_OK | MB_ICONSTOP);
            return;
        }
        if (std::strcmp(peticion.Prof1, peticion.Prof2) == 0) {
            Mensaje(TextoTraducido("SMismoProf", "El profesor es el mismo."), TituloAtencion, MB_OK | MB_ICONSTOP);
            return;
        }
        IntercambiarProfes(peticion);
    }
    DepurarTextosLibres();
    Refrescar();
}

// Adds the view in which the step was made to the undo entry. -1 stands for no session, no text
// or, as a place, out of the timetable.
int TMarcoSoluc::AnotarDeshacer(int sesion, int texto, int origen, int destino)
{
    return ::AnotarDeshacer(VistaHorario, sesion, texto, origen, destino);
}
