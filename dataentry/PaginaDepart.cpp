// The departments page of the data-entry window: one department's rows at
// a time, its teachers, their number and the department's weekly hours.

#include "dataentry/Datos.h"

#include "dataentry/ComunDatos.h"
#include "dataentry/CrearDesdeDepart.h"
#include "dataentry/CursorDeGrid.h"
#include "dataentry/FilasDepart.h"
#include "dataentry/IntercambioDepart.h"
#include "dataentry/Lineas.h"
#include "dataentry/ReconstruirDepart.h"
#include "dataentry/RegistrosReservados.h"

#include "shell/ErrorAplicacion.h"
#include "shell/Main.h"
#include "shell/NavegadorTabla.h"
#include "shell/SelectorDatos.h"
#include "shell/TextosIdioma.h"

#include "database/Error.h"

#include "core/Tablas.h"

#include "platform/DialogoArchivo.h"
#include "platform/Mensaje.h"
#include "platform/Paths.h"
#include "platform/dbase/IndexCatalog.h"
#include "platform/dbase/TableModel.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The department's teachers under the one title "Profesor".
class ProfesoresDepart : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Each horizontal section gets the same title, whatever field is behind it. That suffices
    // because crearPaginaDepart hides the columns other than NOMBRE. Row headers and other roles
    // still go to the base class.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return texto("SProfesor", "Profesor");
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

// Gives the trimmed DEP of the row TablaDepart stands on, or an empty array when the table is
// closed or has no rows. The page's filter, totals and commands all take their department from
// here, so moving TablaDepart changes what they act on.
QByteArray departamentoActual()
{
    dbase::Table &depart = dm().TablaDepart;
    if (!depart.isActive() || depart.isEmpty())
        return {};
    return depart.fieldByName("DEP").asBytes().trimmed();
}

// The display width in characters of a column of the rows grid.
int caracteresDepart(const QByteArray &campo)
{
    static const std::map<QByteArray, int> anchos{
        {"N", 3},       {"MARCA", 4},   {"ASIG", 12},   {"NIVEL", 5},   {"CURSO", 4},     {"NHORAS", 4},
        {"SESI", 8},    {"TIPO", 4},    {"NGRUPOS", 5}, {"THORAS", 5},  {"GRUPOS", 20},   {"PROFINDET", 5}};
    // Exact names must be looked up before the prefixes below: NGRUPOS also begins with NGR and
    // PROFINDET with PR, and they would get 3 and 12 instead of their own 5.
    if (const auto donde = anchos.find(campo); donde != anchos.end())
        return donde->second;
    // The numbered fields come here: NGR4 gives 3 and PR4 gives 12, while GR4 matches neither
    // prefix and takes the default 8.
    return campo.startsWith("NGR") ? 3 : campo.startsWith("PR") ? 12 : 8;
}

// The teacher n (1 to 10) whose PRn, NGRn or GRn campo is; 0 for the others.
int profesorDeColumna(const QByteArray &campo)
{
    // The prefix has to be followed by nothing but a number. NGR10 fails PR, matches NGR, leaves
    // "10" and returns 10. GRUPOS leaves "UPOS" and PROFINDET leaves "OFINDET", which don't
    // convert, so both end as 0.
    for (const char *base : {"PR", "NGR", "GR"})
        if (campo.startsWith(base)) {
            bool numero = false;
            const int n = campo.mid(qsizetype(qstrlen(base))).toInt(&numero);
            if (numero && n >= 1 && n <= 10)
                return n;
        }
    return 0;
}

const char Atencion[] = "Atenci\xF3n";

void avisar(const QByteArray &texto)
{
    Mensaje(texto, Atencion, MB_OK | MB_ICONWARNING);
}

// The folder the user picks, made when typed new; empty when none.
QString elegirCarpeta(const char *clave, const char *defecto)
{
    // An empty result is how a cancelled choice reaches the callers, and they stop on it. mkpath
    // also makes missing parent folders and leaves an existing folder as it is.
    FileDialogRequest peticion;
    peticion.kind = FileDialogRequest::Folder;
    peticion.caption = texto(clave, defecto);
    const QString carpeta = DialogoArchivo(peticion);
    if (!carpeta.isEmpty())
        QDir().mkpath(carpeta);
    return carpeta;
}

// A message followed by one item a line.
QByteArray conLista(const QByteArray &cabecera, const QList<QByteArray> &lineas)
{
    QByteArray texto = cabecera;
    // The line break goes before each item, so the result has no trailing break and an empty list
    // leaves just the heading.
    for (const QByteArray &l : lineas)
        texto += '\n' + l;
    return texto;
}

bool esTablaOIndice(const QString &nombre)
{
    return nombre.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive)
           || nombre.endsWith(QStringLiteral(".mdx"), Qt::CaseInsensitive);
}

} // namespace

// Builds the controls above and beside DBGridAsigDepart and ties the page's data sources to their
// handlers. The grid and the tab's vertical layout must exist beforehand, since the grid is moved
// here and not created.
void TMarcoDatos::crearPaginaDepart()
{
    TDataMod &d = dm();
    QWidget *pagina = Tabs[std::size_t(PaginaMarco::TabDepart)];
    auto *columna = static_cast<QVBoxLayout *>(pagina->layout());

    auto *panel = new QWidget(pagina);
    panel->setObjectName(QStringLiteral("PanelDepart"));
    auto *rejilla = new QGridLayout(panel);
    rejilla->setContentsMargins(4, 2, 4, 2);
    QFont negrita = font();
    negrita.setBold(true);
    const auto etiqueta = [panel](const char *nombre, const QString &textoEtiqueta) {
        auto *l = new QLabel(textoEtiqueta, panel);
        l->setObjectName(QLatin1String(nombre));
        return l;
    };
    // Value labels start at "0" until TotalesDepart fills them. The department label holds a name
    // and not a count, so it is cleared right after being made.
    const auto valor = [&](const char *nombre) {
        QLabel *l = etiqueta(nombre, QStringLiteral("0"));
        l->setFont(negrita);
        l->setStyleSheet(QStringLiteral("color: blue"));
        return l;
    };
    auto *fila = new QHBoxLayout;
    fila->addWidget(etiqueta("LDepartDepart", QStringLiteral("Departamento:")));
    LDepartDepart2 = valor("LDepartDepart2");
    LDepartDepart2->clear();
    fila->addWidget(LDepartDepart2);
    fila->addSpacing(20);
    fila->addWidget(etiqueta("LNumProfDepart", fromCp1252("N\xBA de profesores:")));
    LNumProfDepart2 = valor("LNumProfDepart2");
    fila->addWidget(LNumProfDepart2);
    fila->addSpacing(20);
    fila->addWidget(etiqueta("LTotalHorasDepart", QStringLiteral("Total horas:")));
    LTotalHorasDepart2 = valor("LTotalHorasDepart2");
    fila->addWidget(LTotalHorasDepart2);
    fila->addStretch();
    wwDBNavigator4 = new NavegadorTabla(panel, d.TablaDepart, &d.TablaDepart, {}, "wwSearchDialogDepart",
                                        texto("SBuscarDepart", "Buscar departamento"),
                                        NavegadorTabla::TodosLosBotones);
    wwDBNavigator4->setObjectName(QStringLiteral("wwDBNavigator4"));
    wwDBNavigator4->ponerCampoClave("DEP");
    fila->addWidget(wwDBNavigator4);
    rejilla->addLayout(fila, 0, 0);

    auto *botones = new QHBoxLayout;
    // Buttons are laid out in the order of these calls. The handler is a pointer to a member of
    // this class, so each one must take no arguments.
    const auto boton = [&](const char *nombre, const QString &titulo, void (TMarcoDatos::*alPulsar)()) {
        auto *b = new QPushButton(titulo, panel);
        b->setObjectName(QLatin1String(nombre));
        connect(b, &QPushButton::clicked, this, alPulsar);
        botones->addWidget(b);
    };
    boton("BCrearAsignaturas", fromCp1252("Crear Asignaturas desde aqu\xED"), &TMarcoDatos::BCrearAsignaturasClick);
    boton("BReconstruirDepart", fromCp1252("Reconstruir l\xEDneas desde Asignaturas"),
          &TMarcoDatos::BReconstruirDepartClick);
    boton("BMarcarDepart", QStringLiteral("Activar todas"), &TMarcoDatos::BMarcarDepartClick);
    boton("BDesmarcarDepart", QStringLiteral("Desactivar todas"), &TMarcoDatos::BDesmarcarDepartClick);
    boton("BExportarDepart", QStringLiteral("Exportar hacia ZentosDep"), &TMarcoDatos::BExportarDepartClick);
    boton("BImportarDepart", QStringLiteral("Importar desde ZentosDep"), &TMarcoDatos::BImportarDepartClick);
    botones->addStretch();
    rejilla->addLayout(botones, 1, 0);
    columna->insertWidget(0, panel);

    // The rows' grid beside the department's teachers.
    columna->removeWidget(DBGridAsigDepart);
    // A box layout holds one direction only, so the grid leaves the column and enters this row.
    // Its stretch of 1 gives it the width that the fixed-width teachers' list leaves over.
    auto *lado = new QHBoxLayout;
    lado->addWidget(DBGridAsigDepart, 1);
    DBGridProfesDepart = new QTableView(pagina);
    DBGridProfesDepart->setObjectName(QStringLiteral("DBGridProfesDepart"));
    auto modelo = std::make_unique<dbase::TableModel>(d.TablaProfList);
    auto *profesores = new ProfesoresDepart(DBGridProfesDepart);
    profesores->setSourceModel(modelo.get());
    DBGridProfesDepart->setModel(profesores);
    DBGridProfesDepart->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridProfesDepart->verticalHeader()->hide();
    DBGridProfesDepart->horizontalHeader()->setStretchLastSection(true);
    // The plain pointer is for the lambda below. It stays good after the unique_ptr moves into
    // m_modelos, because the move hands over ownership without relocating the model.
    dbase::TableModel *m = modelo.get();
    // Hides columns by position, which works on the view because the identity proxy keeps the
    // source's column order. A reset can bring other columns, so it runs again on each one. It is
    // connected after the proxy and the view, so they have rebuilt their sections by then.
    const auto soloNombre = [this, m] {
        for (int c = 0; c < m->columnCount(); ++c)
            DBGridProfesDepart->setColumnHidden(c, m->fieldAt(c).name() != "NOMBRE");
    };
    connect(m, &QAbstractItemModel::modelReset, DBGridProfesDepart, soloNombre);
    soloNombre();
    m_modelos.push_back(std::move(modelo));
    DBGridProfesDepart->setFixedWidth(24 * DBGridProfesDepart->fontMetrics().averageCharWidth());
    lado->addWidget(DBGridProfesDepart);
    columna->addLayout(lado, 1);

    // The picker and the teachers' list share TablaProfList, so a filter put on that table for one
    // shows in the other too.
    wwDBLookupComboDlgProfes3 = new SelectorDatos(QStringLiteral("wwDBLookupComboDlgProfes3"),
                                                  QStringLiteral("Profesores"), d.TablaProfList,
                                                  {{"ABREV", QStringLiteral("Abrev.")}, {"NOMBRE", QStringLiteral("Nombre")}},
                                                  this);
    wwDBLookupComboDlgProfes3->alEntrar = [this] { wwDBLookupComboDlgProfes3Enter(); };
    m_selectores.push_back(wwDBLookupComboDlgProfes3);

    // What depends on the grid's model is set up in this callback, which receives the model. The
    // header must be a CabeceraDatos, as the cast below does not check it.
    m_modelosGrids.alEnlazar(*DBGridAsigDepart, [this](dbase::TableModel &deFilas) {
        dbase::TableModel *filas = &deFilas;
        // PRn, NGRn and GRn under their common title n.
        auto *cabecera = static_cast<CabeceraDatos *>(DBGridAsigDepart->horizontalHeader());
        // An empty title marks a column with no teacher number, such as NHORAS, as having no
        // common heading.
        cabecera->tituloComun = [filas](int seccion) {
            const int n = profesorDeColumna(filas->fieldAt(seccion).name());
            return n > 0 ? QString::number(n) : QString();
        };
        // The table keeps the ten teachers' fields by kind; the grid shows
        // them teacher by teacher.
        const auto porProfesor = [cabecera, filas] {
            // The teacher block starts where PR1 is now shown. If there is no such column, destino
            // stays 0 and the loop below moves nothing.
            int destino = 0;
            for (int c = 0; c < filas->columnCount(); ++c)
                if (profesorDeColumna(filas->fieldAt(c).name()) == 1 && filas->fieldAt(c).name().startsWith("PR")) {
                    destino = cabecera->visualIndex(c);
                    break;
                }
            // With PR1 shown at position 11, PR1, NGR1 and GR1 go to 11, 12 and 13, PR2 to 14, and
            // so on up to GR10 at 40. The visual index is read again for each move because the
            // earlier moves have shifted the columns. A field that is missing uses up no position.
            for (int n = 1; n <= 10 && destino > 0; ++n)
                for (const char *base : {"PR", "NGR", "GR"})
                    for (int c = 0; c < filas->columnCount(); ++c)
                        if (filas->fieldAt(c).name() == base + QByteArray::number(n))
                            cabecera->moveSection(cabecera->visualIndex(c), destino++);
        };
        // A model reset can rebuild the header's sections, so the arrangement is applied again
        // after each one.
        connect(filas, &QAbstractItemModel::modelReset, cabecera, porProfesor);
        porProfesor();
        AnchosEnCaracteres(*DBGridAsigDepart, caracteresDepart);
        if (auto *cursor = DBGridAsigDepart->findChild<CursorDeGrid *>())
            cursor->alCambiarCelda([this] { DBGridAsigDepartCellChanged(); });
    });
    DataSourceAsigDepart.onDataChange = [this](dbase::Field *) { DataSourceAsigDepartDataChange(); };
    DataSourceDepart.setTable(&d.TablaDepart);
    DataSourceDepart.onUpdateData = [this] { DataSourceEstructUpdateData(); };
    // Only a notice that names no field refreshes the page. Changes to a single field of the
    // department leave the rows and totals alone.
    DataSourceDepart.onDataChange = [this](dbase::Field *campo) {
        if (!campo)
            DataSourceDepartDataChange();
    };
}

// --- transfers

void TMarcoDatos::AsigDepartATabla()
{
    // The :: is needed here and in the two methods below: without it the name would find the
    // member itself, which hides the free function that does the transfer.
    protegido([] { ::AsigDepartATabla(); });
}

void TMarcoDatos::AsigDepartsAMemoria()
{
    protegido([] { ::AsigDepartsAMemoria(); });
}

void TMarcoDatos::AsigDepartAMemoria(int id)
{
    protegido([id] { ::AsigDepartAMemoria(id); });
}

// --- the page

void TMarcoDatos::TabDepartShow()
{
    TDataMod &d = dm();
    desactivarImpresion();
    // GridActual tells whether this page is already the current one. Returning here keeps the
    // department and cell the user was on instead of going back to the first.
    if (GridActual == DBGridAsigDepart)
        return;
    protegido([&d] {
        if (!d.TablaDepart.isActive())
            d.TablaDepart.open();
        // An empty table gets one row named "-", so that there is a current department to filter
        // by.
        if (d.TablaDepart.isEmpty()) {
            d.TablaDepart.append();
            d.TablaDepart.fieldByName("DEP").setBytes("-");
            d.TablaDepart.post();
        }
    });
    DesactivarEdicion();
    ocultarHerramientas();
    GridActual = DBGridAsigDepart;

    // While Comprobando is set, DataSourceDepartDataChange returns at once, so the moves of
    // TablaDepart below do not each refilter the page. It also keeps TotalesDepart from marking
    // the file as changed merely because the page was shown. The guard clears it on every way out.
    d.Comprobando = 1;
    const auto fin = qScopeGuard([&d] { d.Comprobando = 0; });
    protegido([this, &d] {
        dbase::Table &filas = d.TablaAsigDepart;
        if (!filas.isActive())
            filas.open();
        TablaActual = &filas;
        TablaEntidad = &d.TablaDepart;
        // Opens on the first real department: if the first row is "-" and there are others, it
        // steps to the next one. If "-" is the only row, it stays there.
        d.TablaDepart.first();
        if (departamentoActual() == "-" && d.TablaDepart.recordCount() > 1)
            d.TablaDepart.next();
    });
    DBGridAsigDepart->setEnabled(true);
    // Must follow the positioning of TablaDepart, whose current row gives the filter, and precede
    // TotalesDepart, which adds up the rows that the filter lets through.
    filtrarDepart();
    TotalesDepart();
    // Puts the cursor on the weekly hours column of the current row. With no current cell the row
    // index is -1, and max turns it into row 0.
    if (auto *filas = qobject_cast<dbase::TableModel *>(DBGridAsigDepart->model()))
        for (int c = 0; c < filas->columnCount(); ++c)
            if (filas->fieldAt(c).name() == "NHORAS")
                CeldaSinDesplazar(*DBGridAsigDepart, filas->index(std::max(DBGridAsigDepart->currentIndex().row(), 0), c));
}

// Applies one department filter to both the rows and the teachers' list, then sorts and renumbers
// the rows. The filter is switched off while its text changes, and the teachers' table is opened
// only after it is set, so it starts out showing this department alone.
void TMarcoDatos::filtrarDepart()
{
    TDataMod &d = dm();
    const QByteArray dep = departamentoActual();
    const QString filtro = FiltroDepart(dep);
    protegido([&] {
        dbase::Table &filas = d.TablaAsigDepart;
        filas.setFiltered(false);
        filas.setFilter(filtro);
        filas.setFiltered(true);
        ordenar(filas, CamposOrden[std::size_t(OrdenPagina::Depart)]);
        dbase::Table &profesores = d.TablaProfList;
        profesores.setFiltered(false);
        profesores.setFilter(filtro);
        profesores.setFiltered(true);
        if (!profesores.isActive())
            profesores.open();
    });
    Renumerar();
}

void TMarcoDatos::DataSourceDepartDataChange()
{
    TDataMod &d = dm();
    // Stays quiet during loads, while the page is being set up, when another grid is current, and
    // when there is no department to filter by.
    if (d.CargandoTablas || d.Comprobando || GridActual != DBGridAsigDepart || departamentoActual().isEmpty())
        return;
    filtrarDepart();
    TotalesDepart();
}

void TMarcoDatos::DataSourceEstructUpdateData()
{
    ArchivoModificado = 1;
    DatosCambiados = 1;
}

// Refreshes the three labels and, on the way, brings each row's stored THORAS up to date. It reads
// the rows that pass the current filter, so filtrarDepart has to run first when the department
// changes.
void TMarcoDatos::TotalesDepart()
{
    TDataMod &d = dm();
    const QByteArray dep = departamentoActual();
    LDepartDepart2->setText(fromCp1252(dep));
    int profesores = 0;
    protegido([&] {
        // A second Table object on the same file does the counting, so the position of the shared
        // TablaProf is not moved.
        dbase::Table prof(d.Database.name(), d.TablaProf.tableName());
        prof.open();
        // The comparison adds 1 for a match and 0 otherwise. Both sides are trimmed, so padding in
        // the fixed-width field does not matter.
        for (prof.first(); !prof.eof(); prof.next())
            profesores += prof.fieldByName("DEPART").asBytes().trimmed() == dep;
    });
    LNumProfDepart2->setText(QString::number(profesores));

    // Written to the core as the row reaction would, when it is not silenced.
    const bool alNucleo = !d.CargandoTablas && !d.Comprobando && GridActual == DBGridAsigDepart;
    double total = 0;
    protegido([&] {
        dbase::Table &filas = d.TablaAsigDepart;
        if (!filas.isActive())
            return;
        // A row still being edited is posted first, so its new hours count in the total and the
        // walk starts from a table at rest.
        if (filas.state() != dbase::Table::State::Browse)
            filas.post();
        const dbase::Table::Bookmark marca = filas.bookmark();
        filas.disableControls();
        // Returns to the user's row before the controls are enabled again, so the grid does not
        // follow the walk. As a guard it also runs if a read or a post throws; otherwise the
        // controls would stay disabled.
        const auto reanudar = qScopeGuard([&filas, &marca] {
            if (!marca.isNull() && filas.bookmarkValid(marca))
                filas.gotoBookmark(marca);
            filas.enableControls();
        });
        for (filas.first(); !filas.eof(); filas.next()) {
            const double horas = HorasTotalesFila(filas.fieldByName("NHORAS").asBytes().trimmed(),
                                                  filas.fieldByName("NGRUPOS").asInt());
            total += horas;
            // Rows whose stored total already agrees are not written, so a refresh with nothing to
            // correct leaves both the table and the change flags alone.
            if (filas.fieldByName("THORAS").asDouble() == horas)
                continue;
            filas.edit();
            filas.fieldByName("THORAS").setDouble(horas);
            filas.post();
            if (alNucleo) {
                ArchivoModificado = FilasCambiadas = DatosCambiados = 1;
                ::AsigDepartAMemoria(filas.fieldByName("ID").asInt());
            }
        }
    });
    LTotalHorasDepart2->setText(QString::number(total));
}

void TMarcoDatos::DataSourceAsigDepartDataChange()
{
    TDataMod &d = dm();
    dbase::Table &t = d.TablaAsigDepart;
    // Goes on only for a real edit by the user on this page: no load or setup running, no new
    // record pending, and a row that is open and modified.
    if (d.CargandoTablas || d.Comprobando || d.NuevoRegistro >= 0 || GridActual != DBGridAsigDepart || !t.isActive()
        || t.state() == dbase::Table::State::Browse || !t.modified())
        return;
    ArchivoModificado = 1;
    FilasCambiadas = 1;
    DatosCambiados = 1;
    // Totals are not redone at each change. This flag leaves them to DBGridAsigDepartCellChanged,
    // which runs when the cursor changes cell.
    m_filaDepartCambiada = true;
    // Ninguno remains as the id if reading the field fails inside protegido.
    int id = Ninguno;
    protegido([&] { id = t.fieldByName("ID").asInt(); });
    AsigDepartAMemoria(id);
}

void TMarcoDatos::DBGridAsigDepartCellChanged()
{
    TDataMod &d = dm();
    dbase::Table &t = d.TablaAsigDepart;
    if (d.CargandoTablas || TablaActual != &t)
        return;
    // Silences the data-change handlers while this method posts and rewrites rows, so its own
    // writes are not taken for edits by the user.
    d.CargandoTablas = 1;
    const auto fin = qScopeGuard([&d] { d.CargandoTablas = 0; });
    // The flag is cleared before the work, and a plain move between cells with nothing edited
    // skips the whole recount.
    if (m_filaDepartCambiada) {
        m_filaDepartCambiada = false;
        TotalesDepart();
    }
    protegido([&t] {
        if (!t.isActive() || t.isEmpty())
            return;
        // Opens the row for editing only if it is not open already, and posts at once, so each
        // correction below stands by itself.
        const auto escribir = [&t](const char *campo, const QByteArray &valor) {
            if (t.state() == dbase::Table::State::Browse)
                t.edit();
            t.fieldByName(campo).setBytes(valor);
            t.post();
        };
        // A lone "." as subject is stored as "-".
        if (t.fieldByName("ASIG").asBytes().trimmed() == ".")
            escribir("ASIG", "-");
        // Sessions are filled in from the weekly hours only when SESI is blank, so a pattern the
        // user typed is kept. With no hours there is nothing to derive and the field stays blank.
        const QByteArray nhoras = t.fieldByName("NHORAS").asBytes().trimmed();
        if (!nhoras.isEmpty() && t.fieldByName("SESI").asBytes().trimmed().isEmpty())
            escribir("SESI", toCp1252(SesionesPorDefecto(fromCp1252(nhoras))));
    });
}

void TMarcoDatos::DBGridAsigDepartEnter()
{
    DesactivarEdicion();
    protegido([this] {
        // Entering an empty grid opens a new row, so the user has a line to type in.
        if (TablaActual && TablaActual->isActive() && TablaActual->isEmpty())
            TablaActual->insert();
    });
    for (OrdenEdicion o : {OrdenEdicion::SuprimirLinea, OrdenEdicion::Insertar, OrdenEdicion::DuplicarLinea})
        HabilitarOrden(o, true);
}

void TMarcoDatos::DBGridAsigDepartExit()
{
    if (!GridActual)
        return;
    // The selection is dropped along with the focus, and the viewport is repainted so that no
    // highlighted cells stay behind. The commands disabled next include the clipboard ones.
    Seleccion(GridActual).limpiar();
    GridActual->viewport()->update();
    for (OrdenEdicion o : {OrdenEdicion::Pegar, OrdenEdicion::Cortar, OrdenEdicion::Copiar,
                           OrdenEdicion::RecuperarLinea, OrdenEdicion::EnviaraDepart})
        HabilitarOrden(o, false);
}

void TMarcoDatos::wwDBLookupComboDlgProfes3Enter()
{
    // The picker offers the department's teachers.
    const QString filtro = FiltroDepart(departamentoActual());
    // The filter is set again on each entry because the list is shared and the department may have
    // changed since. The list starts at its first teacher, but only if the table is open.
    protegido([&filtro] {
        dbase::Table &lista = dm().TablaProfList;
        lista.setFiltered(false);
        lista.setFilter(filtro);
        lista.setFiltered(true);
        if (lista.isActive())
            lista.first();
    });
}

// Sets or clears MARCA in the rows that pass the filter, which are those of the department on
// display. A row left in edit is posted before the walk, so that what was typed in it is kept.
void TMarcoDatos::marcarDepart(bool activa)
{
    protegido([activa] {
        dbase::Table &filas = dm().TablaAsigDepart;
        if (!filas.isActive())
            return;
        if (filas.state() != dbase::Table::State::Browse)
            filas.post();
        for (filas.first(); !filas.eof(); filas.next()) {
            filas.edit();
            filas.fieldByName("MARCA").setBool(activa);
            filas.post();
        }
    });
}

void TMarcoDatos::BMarcarDepartClick()
{
    marcarDepart(true);
}

void TMarcoDatos::BDesmarcarDepartClick()
{
    marcarDepart(false);
}

void TMarcoDatos::BCrearAsignaturasClick()
{
    // The rows on the page are passed to memory first, so that the subjects are created from what
    // the user sees.
    AsigDepartsAMemoria();
    const ResultadoCrearAsig resultado = CrearAsignaturasDepart(departamentoActual());
    m_principal.AjustarPaneles();
    switch (resultado.estado) {
    // These two outcomes end without a message from here, and the tables are not reloaded.
    case ResultadoCrearAsig::Estado::Errores:
    case ResultadoCrearAsig::Estado::SinLineas:
        return;
    case ResultadoCrearAsig::Estado::SinRegistros:
        AvisarSinRegistros(resultado.faltan);
        return;
    case ResultadoCrearAsig::Estado::Creadas:
        break;
    }
    // The new lines are in memory at this point. Both tables are filled again from there before
    // the user is told it has finished.
    AsigATabla();
    AsigProfATabla();
    Mensaje(TextoTraducido("SProcesoFin", "Proceso terminado"), TituloInformacion, MB_OK | MB_ICONINFORMATION);
}

// --- rows from class lines

void TMarcoDatos::ReconstruirDepart(const QByteArray &departamento, const std::unordered_set<int> *seleccion)
{
    // A null selection, as sent by the page's button, sets no limit on the class lines;
    // MEnviaraDepartClick passes the IDs of the chosen ones. The :: calls the free function and
    // not this method again.
    const ResultadoReconstruir resultado = ::ReconstruirDepart(departamento, seleccion);
    switch (resultado.estado) {
    case ResultadoReconstruir::Estado::NoCaben: {
        QByteArray aviso = TextoTraducido("SGruposNoCabenDepart",
                                          "La lista de grupos de %s (nivel %s, curso %s) no cabe en su fila de "
                                          "departamento. No se ha cambiado ninguna fila.");
        // Each pass replaces the first %s still left, so subject, level and course fill the marks
        // from left to right: with MAT, ESO and 1 the text reads "de MAT (nivel ESO, curso 1)". A
        // translation has to keep the three marks in that order.
        for (const QByteArray &parte : {resultado.asig, resultado.nivel, resultado.curso})
            aviso.replace(aviso.indexOf("%s"), 2, parte);
        Mensaje(aviso, TituloAtencion, MB_OK | MB_ICONWARNING);
        return;
    }
    case ResultadoReconstruir::Estado::SinRegistros:
        AvisarSinRegistros(resultado.faltan);
        return;
    case ResultadoReconstruir::Estado::Hecho:
        break;
    }
    ArchivoModificado = 1;
    DatosCambiados = 1;
    AsigDepartATabla();
    // The rows are filtered and added up again only if the page is the current one. Otherwise
    // TabDepartShow does both when the user opens it.
    if (GridActual == DBGridAsigDepart) {
        filtrarDepart();
        TotalesDepart();
    }
}

void TMarcoDatos::BReconstruirDepartClick()
{
    ReconstruirDepart(departamentoActual());
}

void TMarcoDatos::MEnviaraDepartClick()
{
    // The search lets the user choose the department, and departamentoActual reads the row it
    // leaves current, so it must come first. Cancelling it changes nothing.
    if (!wwDBNavigator4->buscar())
        return;
    const QByteArray departamento = departamentoActual();
    // IDs are gathered in a set, so a line met twice counts once. With no current grid or table
    // the set stays empty, and it is still passed as a selection, which is not the same as passing
    // null.
    std::unordered_set<int> seleccion;
    if (GridActual && TablaActual)
        protegido([&] {
            dbase::Table &tabla = *TablaActual;
            tabla.disableControls();
            const auto fin = qScopeGuard([&tabla] { tabla.enableControls(); });
            recorrerSeleccion([&] { seleccion.insert(tabla.fieldByName("ID").asInt()); }, tabla.bookmark());
        });
    ReconstruirDepart(departamento, &seleccion);
}

// --- the exchange with the departments program

void TMarcoDatos::BExportarDepartClick()
{
    ::VaciarErrores();
    m_principal.AjustarPaneles();
    const QByteArray dep = departamentoActual();
    try {
        // The tables are written before a destination is asked for, because the copy below takes
        // its files from the department folder. A database error ends the export before anything
        // is copied.
        EscribirTablasDepart(dep);
    } catch (const dbase::DatabaseError &error) {
        MostrarErrorAplicacion(error.message());
        return;
    }
    const QString destino = elegirCarpeta("SSelecDestino", "Seleccione un destino");
    if (destino.isEmpty())
        return;
    const QString carpeta = CarpetaDepart();
    // Source and destination must differ, or the files would be copied onto themselves.
    if (MismaCarpeta(destino, carpeta)) {
        avisar(TextoTraducido("SNoExpCarpeta", "No se puede exportar a esta carpeta."));
        return;
    }
    // The layer's own lists of tags serve this program alone.
    const QString catalogo = QFileInfo(dbase::indexCatalogPath(QStringLiteral("t.dbf"))).suffix();
    // The name t.dbf serves only to learn the suffix the layer gives to its lists. Files with that
    // suffix are left out, whatever their case, and the others are copied.
    const CopiaCarpeta copia = CopiarCarpetaDepart(carpeta, destino, [&catalogo](const QString &nombre) {
        return QFileInfo(nombre).suffix().compare(catalogo, Qt::CaseInsensitive) != 0;
    });
    // The copy does not stop the program on a failure: the names come back in a list, and the
    // closing message appears only if that list is empty.
    if (!copia.fallidos.isEmpty()) {
        QList<QByteArray> nombres;
        for (const QString &n : copia.fallidos)
            nombres << toCp1252(n);
        avisar(conLista(TextoTraducido("SCopiaFallida", "No se han podido copiar estos archivos:"), nombres));
        return;
    }
    Mensaje(TextoTraducido("SProcesoFin", "Proceso terminado"), TituloInformacion, MB_OK | MB_ICONINFORMATION);
}

void TMarcoDatos::BImportarDepartClick()
{
    ::VaciarErrores();
    m_principal.AjustarPaneles();
    const QString origen = elegirCarpeta("SSelecOrigen", "Seleccione un origen");
    if (origen.isEmpty())
        return;
    if (MismaCarpeta(origen, CarpetaDepart())) {
        avisar(TextoTraducido("SNoImpCarpeta", "No se puede importar desde esta carpeta."));
        return;
    }
    // Checked before the copy, so a folder without the AsigDeProf table leaves the files in the
    // department folder untouched.
    if (ArchivoDeTabla(QDir(nativePath(origen)).entryList(QDir::Files), "AsigDeProf").isEmpty()) {
        avisar(TextoTraducido("SNoDatosImport", "No hay datos para importar"));
        return;
    }
    const CopiaCarpeta copia = CopiarCarpetaDepart(origen, CarpetaDepart(), esTablaOIndice);
    RespuestaDepart respuesta;
    try {
        // The department is the one shown on the label, which TotalesDepart wrote from DEP, turned
        // back into Windows-1252 bytes. Only the files just copied are handed over to be read.
        respuesta = LeerRespuestaDepart(toCp1252(LDepartDepart2->text()), copia.copiados);
    } catch (const dbase::DatabaseError &error) {
        MostrarErrorAplicacion(error.message());
        return;
    }
    // The document counts as changed only if at least one row belonged to this department.
    if (respuesta.coincidencias > 0) {
        ArchivoModificado = 1;
        DatosCambiados = 1;
    }
    // Comes before the check for no matches, so corrected patterns are reported even when the
    // import finds nothing for this department.
    if (!respuesta.cuadCorregidos.isEmpty())
        avisar(conLista(TextoTraducido("SCuadNoValido",
                                       "Se han cambiado por '.' caracteres no v\xE1lidos en el patr\xF3n de:"),
                        respuesta.cuadCorregidos));
    if (respuesta.coincidencias == 0) {
        avisar(TextoTraducido("SNoDatosDepart", "No hay datos de este departamento."));
        return;
    }
    Mensaje(TextoTraducido("SProcesoFin", "Proceso terminado"), TituloInformacion, MB_OK | MB_ICONINFORMATION);
    // Rows that found no free teacher place are listed after the closing message, as the rest of
    // the import stands. Each takes one line with teacher, subject, level and course, for example
    // "ABC MAT ESO 1".
    if (!respuesta.sinHueco.empty()) {
        QList<QByteArray> filas;
        for (const FilaSinHueco &f : respuesta.sinHueco)
            filas << f.prof + ' ' + f.asig + ' ' + f.nivel + ' ' + f.curso;
        avisar(conLista(TextoTraducido("SFilasSinHueco", "Filas sin hueco de profesor en su l\xEDnea:"), filas));
    }
}
