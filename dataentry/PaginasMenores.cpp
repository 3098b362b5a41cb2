// The teacher-distribution, connections and concert-types pages of the
// data-entry window, and the list of a teacher's distribution on the
// teachers page.

#include "dataentry/Datos.h"

#include "dataentry/ComunDatos.h"
#include "dataentry/CursorDeGrid.h"
#include "dataentry/ListaConexiones.h"
#include "dataentry/RepartoProfes.h"
#include "dataentry/SelectorNivCur.h"
#include "dataentry/TablasDatos.h"
#include "dataentry/TiposConcierto.h"

#include "shell/MarcosTrabajo.h"
#include "shell/NavegadorTabla.h"
#include "shell/SelectorDatos.h"

#include "core/AsignaClav.h"
#include "core/Conexiones.h"
#include "core/Tablas.h"

#include "platform/dbase/TableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>

#include <functional>

namespace {

// Sets up the smaller pages and keeps their tables and the core data in step. crearPaginasMenores
// builds the widgets and hooks the handlers once; each page's Show method then makes its grid and
// tables the current ones and enables the commands that apply. The data-change handlers use that
// shared state, together with the loading and checking flags, to tell a user's edit from a table
// being filled. Edits go to memory through the AMemoria functions and come back through the ATabla
// ones, and table access mostly runs inside protegido.
bool esNivCur(const QByteArray &campo)
{
    return campo == "NIVEL" || campo == "CURSO";
}

// The cell editors of the teacher-distribution grid: the subject and teacher
// pickers, and the level and course picker that fills both columns.
class DelegadoAsigProf : public DelegadoSelectores
{
public:
    using DelegadoSelectores::DelegadoSelectores;

    // Level and course open the same picker and differ only in the editor's object name. The other
    // columns go to the base class, which works with the function given to the constructor.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const QByteArray campo = campoDe(index);
        if (!esNivCur(campo))
            return DelegadoSelectores::createEditor(parent, option, index);
        return CrearSelectorNivCur(parent, campo == "NIVEL" ? QStringLiteral("wwDBLookupComboDlgNivCurNiv2")
                                                            : QStringLiteral("wwDBLookupComboDlgNivCurCur2"));
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // For level and course the base class is passed over, so the picker keeps the state in
        // which it was created.
        if (!esNivCur(campoDe(index)))
            DelegadoSelectores::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *lista = qobject_cast<QComboBox *>(editor);
        auto *modelo = qobject_cast<dbase::TableModel *>(model);
        // One choice in the picker writes both columns, whichever of the two was being edited. If
        // the editor or the model is of another type, the base class stores the single value.
        if (!esNivCur(campoDe(index)) || !lista || !modelo) {
            DelegadoSelectores::setModelData(editor, model, index);
            return;
        }
        PonerNivCurElegido(*lista, *modelo, index.row(), "NIVEL", "CURSO");
    }
};

// Climbs the parents starting with w itself, so a widget is inside itself. A null w, as when the
// application loses the focus, gives false.
bool dentroDe(const QWidget *contenedor, const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (w == contenedor)
            return true;
    return false;
}

} // namespace

// Does nothing unless the grid already shows a dbase::TableModel, so it must be called after the
// binding.
void AnchosEnCaracteres(QTableView &grid, std::function<int(const QByteArray &campo)> caracteres)
{
    auto *modelo = qobject_cast<dbase::TableModel *>(grid.model());
    if (!modelo)
        return;
    // The lambda outlives this call, so it holds its own copy of caracteres. The grid is held by
    // reference, and the connection below has the grid as its context, which ends it when the grid
    // is destroyed.
    const auto anchos = [&grid, modelo, caracteres] {
        const int caracter = grid.fontMetrics().averageCharWidth();
        // The 12 pixels are room beyond the text: with an average character of 6 pixels, a column
        // of 3 characters gets 3 * 6 + 12 = 30.
        for (int c = 0; c < modelo->columnCount(); ++c)
            grid.setColumnWidth(c, caracteres(modelo->fieldAt(c).name()) * caracter + 12);
    };
    // The widths are set again after each reset of the model, as its columns may then be others.
    QObject::connect(modelo, &QAbstractItemModel::modelReset, &grid, anchos);
    anchos();
}

void TMarcoDatos::crearPaginasMenores()
{
    TDataMod &d = dm();

    // The teachers page lists the current teacher's distribution.
    LBAsigProf = new QListWidget(Panel1);
    LBAsigProf->setObjectName(QStringLiteral("LBAsigProf"));
    // Room for four lines of text plus 8 pixels; with a font 15 high the limit is 68. Longer lists
    // scroll.
    LBAsigProf->setMaximumHeight(4 * LBAsigProf->fontMetrics().height() + 8);
    // Panel1 must have a grid layout, as the cast is unchecked. columnCount() is the first free
    // column, and a row span of -1 stretches the list down to the last row.
    auto *rejilla = static_cast<QGridLayout *>(Panel1->layout());
    rejilla->addWidget(LBAsigProf, 0, rejilla->columnCount(), -1, 1);

    // The teacher distribution.
    wwDBLookupComboDlgProfes2 = new SelectorDatos(QStringLiteral("wwDBLookupComboDlgProfes2"),
                                                  QStringLiteral("Profesores"), d.TablaProfList,
                                                  {{"ABREV", QStringLiteral("Abrev.")}, {"NOMBRE", QStringLiteral("Nombre")}},
                                                  this);
    wwDBLookupComboDlgProfes2->eligeCampo = true;
    wwDBLookupComboDlgProfes2->alEntrar = [this] { wwDBLookupComboDlgProfes2Enter(); };
    m_selectores.push_back(wwDBLookupComboDlgProfes2);
    DBGridAsigDeProf->setItemDelegate(new DelegadoAsigProf(
        [this](const QByteArray &campo) -> SelectorDatos * {
            if (campo == "ASIG")
                return wwDBLookupComboDlgNomAsg;
            // Any column whose name begins with PR takes the teacher picker; the rest, apart from
            // the subject, get none.
            return campo.startsWith("PR") ? wwDBLookupComboDlgProfes2 : nullptr;
        },
        DBGridAsigDeProf));
    // The header titles and widths depend on the model's fields, so they are set when the grid is
    // bound to a model and not here at once.
    m_modelosGrids.alEnlazar(*DBGridAsigDeProf, [this](dbase::TableModel &m) {
        dbase::TableModel *modelo = &m;
        // PRk and NGRk under their common title k.
        static_cast<CabeceraDatos *>(DBGridAsigDeProf->horizontalHeader())->tituloComun = [modelo](int seccion) {
            const QByteArray campo = modelo->fieldAt(seccion).name();
            // Cuts the prefix to leave the number: "PR3" and "NGR3" both give "3". Other names are
            // cut as well, "NIVEL" to "VEL", but the prefix test below rejects them, and a bare
            // "PR" is dropped for its empty rest.
            const QByteArray k = campo.mid(campo.startsWith("NGR") ? 3 : 2);
            return (campo.startsWith("PR") || campo.startsWith("NGR")) && !k.isEmpty() ? QString::fromLatin1(k)
                                                                                          : QString();
        };
        AnchosEnCaracteres(*DBGridAsigDeProf, [](const QByteArray &campo) {
            return campo == "N"                 ? 3
                   : campo == "NIVEL"           ? 7
                   : campo == "CURSO"           ? 5
                   : campo.startsWith("NGR")    ? 3
                                                : 12;
        });
        if (auto *cursor = DBGridAsigDeProf->findChild<CursorDeGrid *>())
            cursor->alCambiarCelda([this] { DBGridAsigDeProfCellChanged(); });
    });
    DataSourceAsigProf.onDataChange = [this](dbase::Field *) { DataSourceAsigProfDataChange(); };
    // A container gets no focus event when one of its children does, so entering the page is
    // recognised from the application's focus changes. Moving between two widgets of the page does
    // not count; coming back from another window does, since antes is then null.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *nuevo) {
        QWidget *pagina = Tabs[std::size_t(PaginaMarco::TabAsigProf)];
        if (dentroDe(pagina, nuevo) && !dentroDe(pagina, antes))
            TabAsigProfEnter();
    });

    // The connections: a navigator over the list, the number shown, and the
    // lines of the current connection in the grid below.
    QWidget *conex = Tabs[std::size_t(PaginaMarco::TabConex)];
    auto *barra = new QWidget(conex);
    barra->setObjectName(QStringLiteral("PanelConex"));
    auto *fila = new QHBoxLayout(barra);
    fila->setContentsMargins(4, 2, 4, 2);
    wwDBNavigatorConex = new NavegadorTabla(barra, d.TablaConex, &d.TablaConex, {}, "wwSearchDialogConex",
                                            fromCp1252("Buscar conexi\xF3n"), NavegadorTabla::TodosLosBotones);
    wwDBNavigatorConex->setObjectName(QStringLiteral("wwDBNavigatorConex"));
    for (const auto &[boton, pista] : {std::pair{NavegadorTabla::Primero, "Primera conexi\xF3n"},
                                       std::pair{NavegadorTabla::Retroceder10, "Retroceder 10 conexiones"},
                                       std::pair{NavegadorTabla::Anterior, "Conexi\xF3n anterior"},
                                       std::pair{NavegadorTabla::Siguiente, "Conexi\xF3n siguiente"},
                                       std::pair{NavegadorTabla::Avanzar10, "Avanzar 10 conexiones"},
                                       std::pair{NavegadorTabla::Ultimo, "\xDAltima conexi\xF3n"},
                                       std::pair{NavegadorTabla::Marcar, "Marcar conexi\xF3n actual"},
                                       std::pair{NavegadorTabla::IrAMarca, "Ir a conexi\xF3n marcada"},
                                       std::pair{NavegadorTabla::Buscar, "Buscar conexi\xF3n"}})
        wwDBNavigatorConex->ponerPista(boton, fromCp1252(pista));
    wwDBNavigatorConex->trasBuscar = [this] { wwNavButton42Click(); };
    fila->addWidget(wwDBNavigatorConex);
    auto *numero = new QLabel(fromCp1252("N\xBA de Conexi\xF3n:"), barra);
    numero->setObjectName(QStringLiteral("LNumConex"));
    fila->addWidget(numero);
    DBTextConex = new QLabel(barra);
    DBTextConex->setObjectName(QStringLiteral("DBTextConex"));
    QFont negrita = DBTextConex->font();
    negrita.setBold(true);
    DBTextConex->setFont(negrita);
    DBTextConex->setStyleSheet(QStringLiteral("color: blue"));
    // Measured after the bold font is set, so four digits fit and the label beside it does not
    // shift as the number changes.
    DBTextConex->setMinimumWidth(DBTextConex->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    fila->addWidget(DBTextConex);
    EtiquetaFlex = new QLabel(barra);
    EtiquetaFlex->setObjectName(QStringLiteral("LFlex"));
    fila->addWidget(EtiquetaFlex);
    fila->addStretch();
    // Position 0 puts the bar above what the page already holds.
    static_cast<QVBoxLayout *>(conex->layout())->insertWidget(0, barra);
    DataSourceConex.setTable(&d.TablaConex);
    DataSourceConex.onDataChange = [this](dbase::Field *) { DataSourceConexDataChange(); };

    // The comments.
    QWidget *coment = Tabs[std::size_t(PaginaMarco::TabComent)];
    auto *comentarios = new QLabel(QStringLiteral("Comentarios generales privados a este archivo de datos"), coment);
    comentarios->setObjectName(QStringLiteral("LComentarios"));
    static_cast<QVBoxLayout *>(coment->layout())->insertWidget(0, comentarios);
    // The Tab key writes a tab into the comments instead of moving to the next widget.
    MemoComent->setTabChangesFocus(false);
    MemoComent->setLineWrapMode(QPlainTextEdit::NoWrap);

    // The concert types.
    m_modelosGrids.alEnlazar(*DBGridConcierto, [this](dbase::TableModel &) {
        AnchosEnCaracteres(*DBGridConcierto, [](const QByteArray &campo) {
            return campo == "N" ? 5 : campo == "CODCONC" ? 20 : 50;
        });
    });
    DataSourceConcierto.onDataChange = [this](dbase::Field *) { DataSourceConciertoDataChange(); };
}

// The QPointers are null while a tool window does not exist or once it has been destroyed. Hiding
// keeps the window for later use.
void TMarcoDatos::ocultarHerramientas()
{
    for (QPointer<QWidget> *lateral : {&FormDistriConex, &FormColorNomAsg, &FormInfoSesion, &FormPref})
        if (*lateral)
            (*lateral)->hide();
}

// --- teacher distribution

void TMarcoDatos::AsigProfATabla()
{
    // The :: selects the free function; without it the method would call itself. The same holds
    // for the other wrappers of this kind below.
    protegido([] { ::AsigProfATabla(); });
}

void TMarcoDatos::AsigProfsAMemoria()
{
    protegido([] { ::AsigProfsAMemoria(); });
}

void TMarcoDatos::AsigProfAMemoria(int id)
{
    protegido([id] { ::AsigProfAMemoria(id); });
}

void TMarcoDatos::TabAsigProfShow()
{
    TDataMod &d = dm();
    // Done ahead of the early return, so it also runs when the page is shown again with its grid
    // still current.
    protegido([] { CrearNivCur(2); });
    if (GridActual == DBGridAsigDeProf)
        return;
    ocultarHerramientas();
    // The table is filled from memory before the page is set on it.
    AsigProfATabla();
    ponerPagina(DBGridAsigDeProf, &d.TablaAsigProf, nullptr);
    DesactivarEdicion();
    // DesactivarEdicion comes first and these are switched on after it; in the other order they
    // would be lost.
    for (OrdenEdicion o :
         {OrdenEdicion::Buscar, OrdenEdicion::SuprimirLinea, OrdenEdicion::Insertar, OrdenEdicion::DuplicarLinea})
        HabilitarOrden(o, true);
    protegido([&d] { ordenar(d.TablaAsigProf, CamposOrden[std::size_t(OrdenPagina::AsigProf)]); });
}

void TMarcoDatos::TabAsigProfEnter()
{
    // TablaActual can be null, as pages without a database table set it so.
    if (TablaActual)
        protegido([this] { TablaActual->setFilter(QString()); });
    ocultarHerramientas();
}

// A notification also comes when the cursor merely moves. Only a row in edit or insert state with
// modified fields goes further, and only while this grid is the current one and no loading or
// check is running.
void TMarcoDatos::DataSourceAsigProfDataChange()
{
    TDataMod &d = dm();
    dbase::Table &t = d.TablaAsigProf;
    if (d.CargandoTablas || d.Comprobando || GridActual != DBGridAsigDeProf || !t.isActive()
        || t.state() == dbase::Table::State::Browse || !t.modified())
        return;
    ArchivoModificado = 1;
    FilasCambiadas = 1;
    DatosCambiados = 1;
    // Stays Ninguno if the field cannot be read.
    int id = Ninguno;
    protegido([&] { id = t.fieldByName("ID").asInt(); });
    AsigProfAMemoria(id);
    // Returns the focus to the grid while the row is still being edited; a row being inserted is
    // left alone.
    if (t.state() == dbase::Table::State::Edit)
        GridActual->setFocus();
}

void TMarcoDatos::DBGridAsigDeProfCellChanged()
{
    TDataMod &d = dm();
    dbase::Table &t = d.TablaAsigProf;
    if (d.CargandoTablas || TablaActual != &t)
        return;
    // A subject of "." is replaced by "-" and the row is posted at once. The blanks around it are
    // trimmed, so " . " counts too. A row already in edit or insert state is not put into edit
    // again.
    protegido([&t] {
        if (!t.isActive() || t.isEmpty() || t.fieldByName("ASIG").asBytes().trimmed() != ".")
            return;
        if (t.state() == dbase::Table::State::Browse)
            t.edit();
        t.fieldByName("ASIG").setBytes("-");
        t.post();
    });
}

void TMarcoDatos::wwDBLookupComboDlgProfes2Enter()
{
    // The editor writes the PRk cell it opened in; the list opens whole.
    protegido([] {
        dbase::Table &lista = dm().TablaProfList;
        lista.setFiltered(false);
        if (lista.isActive())
            lista.first();
    });
}

void TMarcoDatos::ListarAsigProfDeProfesor()
{
    // Cleared before the teacher is looked up, so with no current teacher the list ends up empty
    // and does not keep the previous one's lines.
    LBAsigProf->clear();
    QByteArray abrev;
    protegido([&abrev] {
        dbase::Table &t = dm().TablaProf;
        if (t.isActive() && !t.isEmpty())
            abrev = t.fieldByName("ABREV").asBytes().trimmed();
    });
    if (!abrev.isEmpty())
        LBAsigProf->addItems(RepartoDeProfesor(abrev));
}

// --- connections

void TMarcoDatos::ConexATabla()
{
    protegido([] { ::ConexATabla(); });
    // The grid's visibility is decided after the table is filled, when it is known whether there
    // are connections.
    protegido([this] { DBGridConex->setVisible(!dm().TablaConex.isEmpty()); });
}

// The lines of the connection the list stands on, in the page's order and
// numbered 1, 2, ...
void TMarcoDatos::filtrarConexion()
{
    TDataMod &d = dm();
    protegido([this, &d] {
        const QByteArray abrev = d.TablaConex.fieldByName("ABREV").asBytes();
        DBTextConex->setText(fromCp1252(abrev));
        dbase::Table &lineas = d.TablaAsigEstruct;
        // The filter is off while its expression changes and is then applied in one step. The sort
        // has to come before the numbering, because the numbers follow the row order.
        lineas.setFiltered(false);
        lineas.setFilter(FiltroConexion(abrev));
        lineas.setFiltered(true);
        ordenar(lineas, CamposOrden[std::size_t(OrdenPagina::Conex)]);
        lineas.first();
        // Only the rows let through by the filter are in view here, so the numbers belong to this
        // connection.
        if (!lineas.isEmpty())
            RenumerarTabla(lineas);
    });
}

void TMarcoDatos::TabConexShow()
{
    TDataMod &d = dm();
    if (GridActual == DBGridConex)
        return;
    // From here on the page is set up by hand and not through ponerPagina, because which grid
    // becomes current depends on whether there are connections.
    ocultarHerramientas();
    std::fill(std::begin(EstadoOtra), std::end(EstadoOtra), 0);
    DesactivarEdicion();
    protegido([&d] {
        if (!d.TablaAsigEstruct.isActive())
            d.TablaAsigEstruct.open();
    });
    if (auto *modelo = qobject_cast<dbase::TableModel *>(DBGridConex->model()))
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (modelo->fieldAt(c).name() == "PREF")
                DBGridConex->setColumnHidden(c, true);
    TablaActual = &d.TablaAsigEstruct;
    TablaEntidad = &d.TablaConex;
    OcultarColumnasOpcionales();
    // Starts as false, so a failed reading counts as having no connections.
    bool conConexiones = false;
    protegido([&] { conConexiones = d.TablaConex.isActive() && !d.TablaConex.isEmpty(); });
    if (!conConexiones) {
        // Nothing to edit: the shared commands find no grid on the page.
        DBGridConex->setEnabled(false);
        DBGridConex->hide();
        GridActual = nullptr;
        d.CargandoTablas = 0;
        return;
    }
    DBGridConex->setEnabled(true);
    DBGridConex->show();
    // The lines are filtered while GridActual is not yet this grid. DataSourceConexDataChange
    // ignores notifications until then, so entering the page does not run it.
    filtrarConexion();
    GridActual = DBGridConex;
    CursorEnEdificio(DBGridConex);
}

void TMarcoDatos::DataSourceConexDataChange()
{
    TDataMod &d = dm();
    // Moving through the list refreshes the lines only when this page is fully set up, nothing is
    // being loaded or checked, and NuevoRegistro is negative.
    if (GridActual != DBGridConex || !TablaEntidad || d.CargandoTablas || d.Comprobando || d.NuevoRegistro >= 0)
        return;
    // Assumed empty until the table proves otherwise, so a failed reading stops here.
    bool vacia = true;
    protegido([&] { vacia = !d.TablaConex.isActive() || d.TablaConex.isEmpty(); });
    if (vacia)
        return;
    // The lines must belong to the new connection before the calls that follow work with them.
    filtrarConexion();
    AsignaClav();
    DBGridAsigEstructExit();
    MostrarDistriConex();
}

void TMarcoDatos::wwNavButton42Click()
{
    // GridActual is null when the page opened without connections.
    if (GridActual)
        CursorEnEdificio(GridActual);
}

QString TMarcoDatos::LFlex() const
{
    return EtiquetaFlex->text();
}

// --- concert types

void TMarcoDatos::ConciertoATabla()
{
    protegido([] { ::ConciertoATabla(); });
}

void TMarcoDatos::ConciertosAMemoria()
{
    protegido([] { ::ConciertosAMemoria(); });
}

void TMarcoDatos::TabConciertoShow()
{
    TDataMod &d = dm();
    // TablaEntidad is passed back as it stands, so the entity table of the page before stays in
    // force.
    ponerPagina(DBGridConcierto, &d.TablaConcierto, TablaEntidad);
    DesactivarEdicion();
    ocultarHerramientas();
    HabilitarOrden(OrdenEdicion::SuprimirLinea, true);
    HabilitarOrden(OrdenEdicion::Insertar, true);
    if (auto *modelo = qobject_cast<dbase::TableModel *>(DBGridConcierto->model()))
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (modelo->fieldAt(c).name() == "CODCONC")
                CeldaSinDesplazar(*DBGridConcierto,
                                  modelo->index(std::max(DBGridConcierto->currentIndex().row(), 0), c));
}

// Works like the handler of the teacher distribution, but does not ask which grid is current and
// waits while NuevoRegistro is 0 or more. Only the record being edited is carried to memory, found
// by its ID.
void TMarcoDatos::DataSourceConciertoDataChange()
{
    TDataMod &d = dm();
    dbase::Table &t = d.TablaConcierto;
    if (d.CargandoTablas || d.Comprobando || d.NuevoRegistro >= 0 || !t.isActive()
        || t.state() == dbase::Table::State::Browse || !t.modified())
        return;
    ArchivoModificado = 1;
    DatosCambiados = 1;
    protegido([&t] { ConciertoAMemoria(t, t.fieldByName("ID").asInt()); });
}
