// The class-lines page "Asignaturas" of the data-entry window, the lines
// grids of the entity and connections pages, their pickers and the line filter.

#include "dataentry/Datos.h"
#include "dataentry/ComunDatos.h"
#include "dataentry/CursorDeGrid.h"
#include "dataentry/FiltroLineas.h"
#include "dataentry/FiltroTeclas.h"
#include "dataentry/Lineas.h"
#include "shell/SelectorDatos.h"
#include "dataentry/TablasDatos.h"
#include "dataentry/FormDistriConex.h"
#include "dataentry/RejillaDibujada.h"

#include "shell/Main.h"
#include "shell/MarcosTrabajo.h"
#include "shell/TextosIdioma.h"

#include "database/DataMod.h"
#include "database/EscrituraAplazada.h"
#include "database/Error.h"
#include "database/Reinicio.h"

#include "core/AsignaClav.h"
#include "core/CompletarAsigProf.h"
#include "core/Conexiones.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/Paths.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/TableModel.h"
#include "platform/dbase/RowView.h"
#include "platform/dbase/SteadyRead.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>

namespace {

// The catalogue of subjects is looked for on the current drive.
bool hayCatalogo()
{
    return QFileInfo(nativePath(QStringLiteral("\\ZTEMP\\MATIB.DBF"))).isFile();
}

// The cell editors of the lines grids: pickers, the hour type and the
// connection level lists, and masked texts with their key filter.
class DelegadoLineas : public DelegadoSelectores
{
public:
    DelegadoLineas(Busca busca, bool tablaAsig, QObject *parent)
        : DelegadoSelectores(std::move(busca), parent), m_tablaAsig(tablaAsig)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // Returning no editor makes the cell read-only in the grid.
        const QByteArray campo = campoDe(index);
        // A department row's total follows its hours and groups.
        if (campo == "THORAS")
            return nullptr;
        if (campo == "TIPO" || campo == "NIVELCON") {
            auto *lista = new QComboBox(parent);
            lista->setObjectName(campo == "TIPO" ? QStringLiteral("wwDBComboBoxTipo") : QStringLiteral("wwDBComboBoxNivel"));
            if (campo == "TIPO") {
                // The first entry is a space, not an empty text. setEditorData selects it for an
                // empty value, and setModelData trims it back to empty.
                lista->addItems({QStringLiteral(" "), QStringLiteral("G"), QStringLiteral("B")});
            } else {
                lista->addItem(QString());
                for (int n = 1; n <= 20; ++n)
                    lista->addItem(QString::number(n));
            }
            return lista;
        }
        QWidget *editor = DelegadoSelectores::createEditor(parent, option, index);
        // Only fields with a mask need the key filter. It belongs to the editor and is destroyed
        // with it.
        if (!MascaraLinea(campo, m_tablaAsig).isEmpty())
            editor->installEventFilter(new FiltroTeclas(campo, editor));
        return editor;
    }

    // MARCA (and a department row's PROFINDET) shows as a check box that a
    // click or the space bar switches.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        DelegadoSelectores::initStyleOption(option, index);
        if (campoDe(index) != "MARCA" && campoDe(index) != "PROFINDET")
            return;
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState = index.data().toBool() ? Qt::Checked : Qt::Unchecked;
        // Without this the value would be drawn as text next to the box.
        option->text.clear();
    }

    // The value is switched on the mouse release or the space bar. Press and double click are
    // reported as handled, so the view does not open an editor over the check box.
    bool editorEvent(QEvent *evento, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (campoDe(index) == "MARCA" || campoDe(index) == "PROFINDET") {
            const bool clic = evento->type() == QEvent::MouseButtonRelease;
            const bool espacio = evento->type() == QEvent::KeyPress
                                 && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Space;
            if (clic || espacio) {
                model->setData(index, !index.data().toBool());
                return true;
            }
            return evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonDblClick;
        }
        return DelegadoSelectores::editorEvent(evento, model, option, index);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *lista = qobject_cast<QComboBox *>(editor)) {
            const QString valor = index.data(Qt::EditRole).toString();
            // findText gives -1 for a value the list lacks, and max turns it into the blank first
            // entry. A level of 25, outside 1 to 20, is shown as blank.
            lista->setCurrentIndex(std::max(lista->findText(valor.isEmpty() && campoDe(index) == "TIPO" ? QStringLiteral(" ") : valor), 0));
            return;
        }
        DelegadoSelectores::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *lista = qobject_cast<QComboBox *>(editor)) {
            model->setData(index, lista->currentText().trimmed());
            return;
        }
        // A text that does not fit its mask is dropped and the model keeps the old value.
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            if (!CabeEnMascara(campoDe(index), m_tablaAsig, edit->text()))
                return;
        DelegadoSelectores::setModelData(editor, model, index);
    }

private:
    // Chooses the set of masks in MascaraLinea and CabeEnMascara: true for DBGridAsig, false for
    // the other grids that share this delegate.
    bool m_tablaAsig;
};

// Focus coming into and leaving a lines grid.
class FocoGrid : public QObject
{
public:
    FocoGrid(std::function<void()> entra, std::function<void()> sale, QObject *parent)
        : QObject(parent), m_entra(std::move(entra)), m_sale(std::move(sale))
    {
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // A grid that let go of its table belongs to a window being destroyed.
        auto *grid = qobject_cast<QAbstractItemView *>(objeto);
        if (!grid || !grid->model())
            return false;
        // The grid's own cell editors taking and giving back the focus are no
        // leaving and entering of the grid.
        if (evento->type() == QEvent::FocusIn) {
            // The flag was set when the focus went to an editor, so this return calls nothing. It
            // is then cleared, and the next real arrival counts.
            if (!m_enEditor)
                m_entra();
            m_enEditor = false;
        } else if (evento->type() == QEvent::FocusOut) {
            // When FocusOut arrives, focusWidget is already the new holder of the focus, or null
            // when no widget of the application has it. Null counts as leaving the grid.
            QWidget *destino = QApplication::focusWidget();
            m_enEditor = destino && grid->isAncestorOf(destino);
            if (!m_enEditor)
                m_sale();
        }
        // The filter only observes: the grid must still handle its own focus events.
        return false;
    }

private:
    std::function<void()> m_entra, m_sale;
    // True while the focus is inside one of the grid's own cell editors.
    bool m_enEditor = false;
};

struct ColumnaLineas
{
    const char *campo;
    int ancho;        // characters
    int anchoEstruct; // on the entity and connections pages, when it differs
};

// The order of this array is the order of the columns on screen. A zero in the last place means
// the same width on every page: N takes 4 characters on its own page and 3 on the others, MARCA
// takes 5 on both.
constexpr ColumnaLineas columnasLineas[] = {
    {"N", 4, 3},         {"MARCA", 5, 0},     {"ASIG", 12, 0},     {"NOMASIG", 40, 0},    {"GRUP", 12, 0},
    {"PROF", 12, 0},     {"AULA0", 12, 0},    {"AULA1", 12, 0},    {"AULA2", 12, 0},      {"AULA3", 12, 0},
    {"AULA4", 12, 0},    {"ACTIV", 12, 0},    {"EDIFICIO", 3, 0},  {"NALUM", 4, 0},       {"NHORAS", 3, 4},
    {"SESI", 8, 0},      {"TIPO", 4, 0},      {"NCON", 4, 5},      {"SESICON", 8, 0},     {"NCONFLEX", 4, 0},
    {"NIVELCON", 4, 0},  {"CCONCIERTO", 10, 0},
};

// A value inside a quoted filter term.
QString textoFiltro(const QByteArray &valor)
{
    // A quote inside the value would end the quoted term, so it is doubled: d'art becomes d''art.
    return fromCp1252(valor).replace(u'\'', QStringLiteral("''"));
}

// NIVEL and CURSO of the group GrupoFiltroAsig; both empty when no group bears it.
void nivelYCursoDelGrupo()
{
    // Looks the group up in its list and leaves that list open or closed as it was found. Both
    // results are cleared first, so a failed search cannot leave those of an earlier group.
    dbase::Table &grupos = dm().TablaGrupList;
    NivelFiltroAsig.clear();
    CursoFiltroAsig.clear();
    protegido([&] {
        const bool abierta = grupos.isActive();
        if (!abierta)
            grupos.open();
        if (grupos.findKey({dbase::KeyValue(GrupoFiltroAsig)})) {
            NivelFiltroAsig = grupos.fieldByName("NIVEL").asBytes().trimmed();
            CursoFiltroAsig = grupos.fieldByName("CURSO").asBytes().trimmed();
        }
        if (!abierta)
            grupos.close();
    });
}

// A picker's list narrowed to the rows of a filter expression.
void filtrar(dbase::Table &lista, const QString &expresion)
{
    // The filter is off while its expression changes and is switched on at the end, so callers
    // need not know how the list stood before.
    protegido([&] {
        lista.setFiltered(false);
        lista.setFilter(expresion);
        lista.setFiltered(true);
    });
}

// The catalogue's subjects of the level and course of the pickers.
void filtrarCatalogo(dbase::Table &catalogo)
{
    // Both values go in one call to arg, so a percent sign with a digit inside the level text is
    // not taken for the second place.
    filtrar(catalogo, QStringLiteral("NIVEL='%1' AND CURSO='%2'")
                          .arg(textoFiltro(NivelFiltroAsig), textoFiltro(CursoFiltroAsig)));
}

// The catalogue, opened, with all its subjects on view; none while it is
// missing or empty.
dbase::Table *catalogoConMaterias(dbase::Table *catalogo)
{
    bool conFilas = false;
    protegido([&] {
        if (catalogo && catalogo->isActive()) {
            // The filter of an earlier use is removed before counting, or a course without
            // subjects would make the whole catalogue look empty. A catalogue that is not open
            // also gives null.
            catalogo->setFiltered(false);
            conFilas = !catalogo->isEmpty();
        }
    });
    return conFilas ? catalogo : nullptr;
}

// The row shows its subject's full name; writing it is no edit of the user's.
void escribirNombreAsig(dbase::Table &tabla, int id)
{
    // tabla must stand on the row of line id. CargandoTablas is up while the row is posted, so the
    // data-change handlers ignore it through filaEditada. A line without a valid subject gets an
    // empty name.
    TDataMod &d = dm();
    d.CargandoTablas = 1;
    protegido([&] {
        tabla.edit();
        const Asig &linea = Asigs[std::size_t(id)];
        tabla.fieldByName("NOMASIG").setBytes(
            IndiceValido(linea.NomAsg) ? fieldBytes(NomAsgs[std::size_t(linea.NomAsg)].NOMBRE) : QByteArray());
        tabla.post();
    });
    d.CargandoTablas = 0;
}

} // namespace

QByteArray GrupoFiltroAsig, NivelFiltroAsig, CursoFiltroAsig;

// The columns of a lines grid in their order, titles and widths; the fields
// the grids do not show, and the optional ones this window hid, stay hidden.
void TMarcoDatos::ponerColumnasLineas(QTableView *grid)
{
    // Does nothing until the grid has its model. seguirGridLineas calls this once on attaching and
    // again after every reset of the model.
    auto *modelo = qobject_cast<dbase::TableModel *>(grid->model());
    if (!modelo)
        return;
    const bool pagina = grid == DBGridAsig;
    QHeaderView *cabecera = grid->horizontalHeader();
    const int letra = std::max(grid->fontMetrics().averageCharWidth(), 1);
    // The grid lays itself out once for all the moves, not once a move: each
    // layout measures every title.
    const QSignalBlocker sinAvisos(cabecera);
    int visual = 0;
    for (const ColumnaLineas &c : columnasLineas) {
        for (int col = 0; col < modelo->columnCount(); ++col) {
            dbase::Field &f = modelo->fieldAt(col);
            if (f.name() != c.campo)
                continue;
            // The sort marks of the teacher, group and room titles are the page's.
            if (!f.displayLabel().contains(u'(') || (f.name() != "PROF" && f.name() != "GRUP" && f.name() != "AULA0"))
                f.setDisplayLabel(TituloColumnaLineas(f.name()).replace(u'~', u'\n'));
            // Set for shown columns too, so a column that is no longer in m_columnasOcultas comes
            // back into view.
            grid->setColumnHidden(col, m_columnasOcultas.contains(f.name()));
            // The widths are in characters, turned into pixels with a margin of 12. With letters 7
            // pixels wide, N measures 4 * 7 + 12 = 40 on its own page and 33 on the others.
            grid->setColumnWidth(col, (!pagina && c.anchoEstruct ? c.anchoEstruct : c.ancho) * letra + 12);
            // The section is asked for its present position each time, because the moves before it
            // have shifted the rest. visual grows only for fields the table really has, which
            // leaves no gaps.
            cabecera->moveSection(cabecera->visualIndex(col), visual++);
        }
    }
    for (int col = 0; col < modelo->columnCount(); ++col) {
        const QByteArray campo = modelo->fieldAt(col).name();
        if (std::none_of(std::begin(columnasLineas), std::end(columnasLineas),
                         [&](const ColumnaLineas &c) { return campo == c.campo; }))
            grid->setColumnHidden(col, true);
    }
    // The header's signals are blocked, so the grid has not heard of the moves and must be told to
    // lay itself out.
    grid->doItemsLayout();
}

// --- transfer between the core and asig.dbf

void TMarcoDatos::AsigATabla()
{
    // Rebuilds the lines table from the core records. CargandoTablas is up all along, so the rows
    // appended are not taken for the user's. Both lines tables are closed first because the file
    // is created anew; only TablaAsig is opened again here.
    TDataMod &d = dm();
    d.CargandoTablas = 1;
    d.TablaAsig.close();
    d.TablaAsigEstruct.close();
    // The rows go in without the table's order, kept up to date row by row
    // otherwise; it is taken again once the table is full, while its
    // controls are still off.
    const QString orden = d.TablaAsig.indexName();
    protegido([&] {
        CrearTablaAsig(d);
        d.TablaAsig.setIndexName({});
        d.TablaAsig.open();
        d.TablaAsig.reserve(NAsigs);
        d.TablaAsig.disableControls();
        // The controls come back even if a row fails, since the guard runs when the block is left.
        const auto reanudar = qScopeGuard([&d] { d.TablaAsig.enableControls(); });
        EscrituraEntera escritura(d.Database, d.TablaAsig.tableName());
        const CamposLinea fila(d.TablaAsig);
        int n = 1;
        for (int i = 0; i < std::min(NAsigs, int(Asigs.size())); ++i) {
            const Asig &a = Asigs[std::size_t(i)];
            // Free records and those with an ID out of range have no row. n advances only for rows
            // written, so N runs without gaps.
            if (a.ID < 0 || a.ID >= MaxAsigs)
                continue;
            if (AuxAsig *x = ObtenerAuxAsig(a.ID))
                x->Linea = i + 1;
            d.TablaAsig.append();
            LineaAFila(a, n++, fila);
            d.TablaAsig.post();
        }
        escritura.commit();
        d.TablaAsig.setIndexName(orden);
    });
    // Reached with a different order only when the block above failed before restoring it.
    if (d.TablaAsig.indexName() != orden)
        protegido([&] { d.TablaAsig.setIndexName(orden); });
    d.CargandoTablas = 0;
    protegido([&] {
        if (d.TablaAsig.isActive())
            d.TablaAsig.first();
    });
}

void TMarcoDatos::AsigsAMemoria()
{
    lineasAMemoria(true);
}

// Reads every row of the lines table back into the core. derivados tells whether the derived
// fields are also written to the rows. The result is true only when AsignaClav succeeded and
// CompletarAsigProf added nothing; an empty table gives false.
bool TMarcoDatos::lineasAMemoria(bool derivados)
{
    TDataMod &d = dm();
    dbase::Table &asig = d.TablaAsig;
    bool vacia = true;
    protegido([&] {
        if (!asig.isActive())
            asig.open();
        // A row still being typed is posted first, so its values are among those read.
        if (asig.state() != dbase::Table::State::Browse)
            asig.post();
        if (d.TablaAsigEstruct.isActive())
            d.TablaAsigEstruct.refresh();
        vacia = asig.isEmpty();
    });
    // Leaves before the core is emptied. vacia starts as true, so a table that cannot be opened or
    // read does not wipe the lines either.
    if (vacia)
        return false;
    dbase::Table::Bookmark posicion;
    // The place is remembered only when the lines table is the current one; otherwise the mark
    // stays empty.
    if (TablaActual == &asig)
        posicion = asig.bookmark();
    // Every record is emptied first, so lines whose row has been deleted end up free. leerLinea
    // then fills those that have a row and raises NAsigs again from 0.
    for (int i = 0; i < std::min(MaxAsigs, int(Asigs.size())); ++i)
        VaciarLinea(Asigs[std::size_t(i)]);
    asig.disableControls();
    // The dialog's criteria and the combos' filter stand aside for the walk.
    const std::vector<CriterioFiltro> criterios = wwFilterDialogAsig->criterios();
    wwFilterDialogAsig->limpiar();
    protegido([&] {
        asig.setFilterPredicate({});
        asig.setFilter(QString());
        asig.setFiltered(false);
    });
    d.TablaAsigEstruct.close();
    NAsigs = 0;
    // AsigAFila writes to TablaActual, so it has to be the table being walked. It stays so after
    // the return.
    TablaActual = &asig;
    protegido([&] {
        // Every line gets its derived fields back: the file is written once.
        // Only read, it is looked at on disk once.
        const dbase::Database &carpeta = dbase::Database::get(asig.databaseName());
        // Exactly one of these two is filled: the write when rows are to change, the read when
        // they are only looked at.
        std::optional<EscrituraEntera> escritura;
        std::optional<dbase::SteadyRead> lectura;
        if (derivados)
            escritura.emplace(carpeta, asig.tableName());
        else
            lectura.emplace(carpeta, asig.tableName());
        const CamposLinea campos(asig);
        // Marks and IDs are collected in a first pass, so that posting rows in the second cannot
        // disturb the walk. A row without an ID is noted as -1 and skipped there.
        std::vector<std::pair<dbase::Table::Bookmark, int>> filas;
        for (asig.first(); !asig.eof(); asig.next()) {
            const dbase::RowView fila(asig);
            filas.emplace_back(asig.bookmark(), fila.isNull(campos.id) ? -1 : fila.asInt(campos.id));
        }
        // The rows share one index of the abbreviations.
        const RecorridoLineas recorrido;
        for (const auto &[marca, id] : filas) {
            if (id < 0 || id >= MaxAsigs)
                continue;
            asig.gotoBookmark(marca);
            if (leerLinea(id, campos) && derivados)
                AsigAFila(id);
        }
        if (escritura)
            escritura->commit();
    });
    ClavesPendientes = 1;
    const bool asignadas = AsignaClav() != 0;
    // The criteria return before the combos are applied, because AplicarFiltroCombos applies both
    // and discards the criteria when the combos hold an expression.
    wwFilterDialogAsig->setCriterios(criterios);
    AplicarFiltroCombos();
    protegido([&] {
        if (asig.bookmarkValid(posicion))
            asig.gotoBookmark(posicion);
    });
    // Only now, with filter and position back in place, do the grids follow the table again.
    asig.enableControls();
    const bool filasNuevas = CompletarAsigProf() > 0;
    m_principal.AjustarPaneles();
    // Closed before the walk, the second view of the lines is opened again on the rewritten rows.
    protegido([&] { d.TablaAsigEstruct.open(); });
    return asignadas && !filasNuevas;
}

// Takes the current row of TablaActual into record Id and writes the derived fields back to that
// same row. The table must already stand on the line's row.
void TMarcoDatos::AsigAMemoria(int Id)
{
    if (leerLinea(Id))
        AsigAFila(Id);
}

bool TMarcoDatos::leerLinea(int Id)
{
    // The field SESICON serves to recognise a lines table; any other current table is refused
    // before CamposLinea is built on it.
    if (!TablaActual || !TablaActual->isActive() || !TablaActual->findField("SESICON"))
        return false;
    return leerLinea(Id, CamposLinea(*TablaActual));
}

bool TMarcoDatos::leerLinea(int Id, const CamposLinea &fila)
{
    if (Id < 0 || Id >= MaxAsigs || std::size_t(Id) >= Asigs.size())
        return false;
    if (AuxAsig *x = ObtenerAuxAsig(Id))
        x->Linea = dbase::RowView(fila.tabla).asInt(fila.n);
    FilaALinea(fila, Id, Asigs[std::size_t(Id)]);
    // AsigAFila does nothing while this flag is up. Lowering it lets AsigAMemoria write the
    // derived fields even when its caller, such as desdeDeposito, had raised it.
    dm().CargandoTablas = 0;
    // NAsigs is one past the highest record in use: reading record 9 with NAsigs at 5 makes it 10.
    if (Id >= NAsigs)
        NAsigs = Id + 1;
    return true;
}

void TMarcoDatos::AsigAFila(int Id)
{
    TDataMod &d = dm();
    // Skipped while tables are loaded or checked, when rows are written by other code.
    if (d.CargandoTablas || d.Comprobando || !TablaActual)
        return;
    // Posting the row would otherwise reach the data-change handlers, which would take it for an
    // edit of the user's and read the line again.
    d.CargandoTablas = 1;
    protegido([&] {
        TablaActual->edit();
        DerivadosAFila(Asigs[std::size_t(Id)], *TablaActual);
        TablaActual->post();
    });
    d.CargandoTablas = 0;
}

// --- the page and its grids

void TMarcoDatos::crearPaginaAsig()
{
    TDataMod &d = dm();
    // The filter bar over the lines.
    auto *barra = new QHBoxLayout(Panel6);
    barra->setContentsMargins(4, 2, 4, 2);
    const auto etiqueta = [this, barra](const char *nombre, const char *texto) {
        auto *l = new QLabel(fromCp1252(texto), Panel6);
        l->setObjectName(QString::fromLatin1(nombre));
        barra->addWidget(l);
    };
    const auto combo = [this, barra](const char *nombre, int ancho) {
        auto *c = new QComboBox(Panel6);
        c->setObjectName(QString::fromLatin1(nombre));
        m_combosFiltro.anadir(*c);
        c->setInsertPolicy(QComboBox::NoInsert);
        // Of a fixed width, so its items (thousands of subjects in a large
        // school) need no measuring each time the list is filled again. Its
        // items have no icons: the height stays that of its text.
        c->setFixedWidth(ancho);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setIconSize(QSize(0, 0));
        barra->addWidget(c);
        // The signal comes with each key typed and also when code changes the text. m_filtrando is
        // up while code fills or clears the combos, so only the user's changes filter the lines.
        connect(c, &QComboBox::editTextChanged, this, [this] {
            if (!m_filtrando)
                CBFiltroChange();
        });
        return c;
    };
    etiqueta("LabelFiltro", "Filtro-->");
    etiqueta("LabelAsigFiltro", "Asig:");
    CBAsigFiltro = combo("CBAsigFiltro", 90);
    etiqueta("LabelGrupFiltro", "Grupo:");
    CBGrupFiltro = combo("CBGrupFiltro", 90);
    etiqueta("LabelProfFiltro", "Prof:");
    CBProfFiltro = combo("CBProfFiltro", 90);
    etiqueta("LabelAulaFiltro", "Aula:");
    CBAulaFiltro = combo("CBAulaFiltro", 90);
    etiqueta("LabelConexFiltro", "Conex:");
    CBConexFiltro = combo("CBConexFiltro", 49);
    barra->addStretch();

    wwFilterDialogAsig = std::make_unique<CriteriosFiltroAsig>();
    DBGridAsigIButton = new QToolButton(DBGridAsig);
    DBGridAsigIButton->setObjectName(QStringLiteral("DBGridAsigIButton"));
    DBGridAsigIButton->setText(QStringLiteral("F"));
    DBGridAsigIButton->setToolTip(texto("SFiltDesAct", "Filtro desactivado"));
    DBGridAsigIButton->setGeometry(0, 0, 18, 18);
    DBGridAsigIButton->setEnabled(false);
    DBGridAsigIButton->hide();
    connect(DBGridAsigIButton, &QToolButton::clicked, this, &TMarcoDatos::FiltrarAsig);
    if (auto *filtro = PopupMenu1->findChild<QAction *>(QStringLiteral("MFiltro")))
        connect(filtro, &QAction::triggered, this, &TMarcoDatos::FiltrarAsig);

    // The pickers.
    const auto selector = [this](const char *nombre, const char *titulo, dbase::Table &lista,
                                 std::vector<ColumnaSelector> columnas, bool eligeCampo) {
        // The picker belongs to the window and is also listed in m_selectores, where Selector
        // finds it by object name. The names given below must match those in its table.
        auto *s = new SelectorDatos(QString::fromLatin1(nombre), fromCp1252(titulo), lista, std::move(columnas), this);
        s->eligeCampo = eligeCampo;
        m_selectores.push_back(s);
        return s;
    };
    const ColumnaSelector abrev{"ABREV", QStringLiteral("Abrev.")};
    const ColumnaSelector nombre{"NOMBRE", QStringLiteral("Nombre")};
    wwDBLookupComboDlgNomAsg = selector("wwDBLookupComboDlgNomAsg", "Nombres de asignaturas", d.TablaNomAsgList,
                                        {abrev, {"ABREV8", QStringLiteral("Abrev. larga")}, nombre}, true);
    wwDBLookupComboDlgNomAsg->alEntrar = [this] { wwDBLookupComboDlgNomAsgEnter(); };
    wwDBLookupComboDlgNomAsg->alBoton1 = [this](dbase::Table &t) { wwDBLookupComboDlgNomAsgUserButton1Click(t); };
    wwDBLookupComboDlgNomAsg->alBoton2 = [this](dbase::Table &t) { wwDBLookupComboDlgNomAsgUserButton2Click(t); };
    selector("wwDBLookupComboDlgGrupos", "Grupos", d.TablaGrupList,
             {{"ABREV", QStringLiteral("ABREV")}, {"TURNO", QStringLiteral("TURNO")}, {"NIVEL", QStringLiteral("NIVEL")},
              {"CURSO", QStringLiteral("CURSO")}, {"GRUPO", QStringLiteral("GRUPO")},
              {"DESCRIP", QStringLiteral("DESCRIP")}},
             false);
    selector("wwDBLookupComboDlgProfes", "Profesores", d.TablaProfList, {abrev, nombre}, true);
    for (const char *aula : {"wwDBLookupComboDlgAulas00", "wwDBLookupComboDlgAulas01", "wwDBLookupComboDlgAulas02",
                             "wwDBLookupComboDlgAulas03", "wwDBLookupComboDlgAulas04"})
        selector(aula, "Aulas", d.TablaAulaList, {abrev, nombre}, true);
    // Shares TablaNomAsgList with the subject pickers, so each of them sets or clears the filter
    // on entering instead of trusting what the last one left.
    selector("wwDBLookupComboDlgNomActiv", "Actividades", d.TablaNomAsgList, {abrev, nombre}, true)->alEntrar = [this] {
        wwDBLookupComboDlgNomActivEnter();
    };
    selector("wwDBLookupComboDlgConcierto", "Tipos de concierto", d.TablaConcierto,
             {{"CODCONC", QStringLiteral("Cod")}, {"DESCCONC", QStringLiteral("Desc")}}, false)
        ->campoClave = "CODCONC";
    wwDBLookupComboDlgNomAsg2 = selector("wwDBLookupComboDlgNomAsg2", "Lookup", d.TablaNomAsgList,
                                         {{"ABREV", QStringLiteral("Abrev")}, {"ABREV8", QStringLiteral("Abrev. larga")},
                                          nombre},
                                         false);
    wwDBLookupComboDlgNomAsg2->alEntrar = [this] { wwDBLookupComboDlgNomAsg2Enter(); };

    const auto busca = [this](const QByteArray &campo) { return Selector(campo); };
    for (QTableView *grid : {DBGridAsig, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex}) {
        // Only the page's own grid uses the masks of the lines table; the four grids of the entity
        // and connections pages pass false.
        grid->setItemDelegate(new DelegadoLineas(busca, grid == DBGridAsig, grid));
        seguirGridLineas(grid);
    }
    // The department rows share the lines' editors: the subject picker, the
    // teacher picker in every PRn, TIPO's list and the hour masks.
    DBGridAsigDepart->setItemDelegate(new DelegadoLineas(
        [this](const QByteArray &campo) -> SelectorDatos * {
            // The fields PRn share one teacher picker by their prefix. Other fields get none and
            // are edited as plain cells.
            if (campo == "ASIG")
                return wwDBLookupComboDlgNomAsg2;
            return campo.startsWith("PR") ? wwDBLookupComboDlgProfes3 : nullptr;
        },
        false, DBGridAsigDepart));
    m_modelosGrids.alEnlazar(*DBGridAsigDepart, [this](dbase::TableModel &) {
        DBGridAsigDepart->installEventFilter(new FocoGrid([this] { DBGridAsigDepartEnter(); },
                                                          [this] { DBGridAsigDepartExit(); }, DBGridAsigDepart));
    });

    DataSourceAsig.onDataChange = [this](dbase::Field *) { DataSourceAsigDataChange(); };
    DataSourceAsigEstruct.onDataChange = [this](dbase::Field *) { DataSourceAsigEstructDataChange(); };
}

// The picker that edits a lines field, or null for a field without one. An unknown field is an
// ordinary answer here, not an error.
SelectorDatos *TMarcoDatos::Selector(QByteArrayView campo) const
{
    static const std::pair<const char *, const char *> porCampo[] = {
        {"ASIG", "wwDBLookupComboDlgNomAsg"},      {"GRUP", "wwDBLookupComboDlgGrupos"},
        {"PROF", "wwDBLookupComboDlgProfes"},      {"AULA0", "wwDBLookupComboDlgAulas00"},
        {"AULA1", "wwDBLookupComboDlgAulas01"},    {"AULA2", "wwDBLookupComboDlgAulas02"},
        {"AULA3", "wwDBLookupComboDlgAulas03"},    {"AULA4", "wwDBLookupComboDlgAulas04"},
        {"ACTIV", "wwDBLookupComboDlgNomActiv"},   {"CCONCIERTO", "wwDBLookupComboDlgConcierto"}};
    for (const auto &[c, nombre] : porCampo)
        if (campo == c)
            for (SelectorDatos *s : m_selectores)
                if (s->objectName() == QLatin1String(nombre))
                    return s;
    return nullptr;
}

// The work is handed to m_modelosGrids because the columns and the cursor can only be set up once
// the grid has its model.
void TMarcoDatos::seguirGridLineas(QTableView *grid)
{
    m_modelosGrids.alEnlazar(*grid, [this, grid](dbase::TableModel &modelo) {
        ponerColumnasLineas(grid);
        // A reset of the model can bring other columns, so order, titles and hidden fields are set
        // again. The grid as context ends the connection when it is destroyed.
        connect(&modelo, &QAbstractItemModel::modelReset, grid, [this, grid] { ponerColumnasLineas(grid); });
        const bool pagina = grid == DBGridAsig;
        grid->installEventFilter(new FocoGrid(
            [this, pagina] { pagina ? DBGridAsigEnter() : DBGridAsigEstructEnter(); },
            [this, pagina] { pagina ? DBGridAsigExit() : DBGridAsigEstructExit(); }, grid));
        if (auto *cursor = grid->findChild<CursorDeGrid *>()) {
            cursor->alCambiarCelda(
                [this, pagina] { pagina ? DBGridAsigCellChanged() : DBGridAsigEstructCellChanged(); });
            cursor->alDejarFila([this] { dejarFilaLineas(); });
        }
    });
}

void TMarcoDatos::TabAsigShow()
{
    // Runs even when the page is already in view; the rest is only for arriving from another page.
    OcultarColumnasOpcionales();
    if (GridActual == DBGridAsig)
        return;
    TDataMod &d = dm();
    protegido([] { CrearNivCur(1); });
    // The texts are kept aside because refilling the combos clears them. They are put back below,
    // so the filter survives a visit to another page.
    const FiltrosAsig textos{CBAsigFiltro->currentText(), CBProfFiltro->currentText(), CBGrupFiltro->currentText(),
                             CBAulaFiltro->currentText(), CBConexFiltro->currentText()};
    // Both views of the lines are closed before TablaActual changes hands; only the page's own
    // table is opened here.
    d.TablaAsigEstruct.close();
    d.TablaAsig.close();
    TablaEntidad = nullptr;
    TablaActual = &d.TablaAsig;
    protegido([&] {
        d.TablaAsig.setIndexName(QStringLiteral("N"));
        d.TablaAsig.open();
    });
    GridActual = DBGridAsig;

    DesactivarEdicion();
    for (OrdenEdicion o : {OrdenEdicion::Buscar, OrdenEdicion::SuprimirLinea, OrdenEdicion::Insertar,
                           OrdenEdicion::DuplicarLinea, OrdenEdicion::ReplicarLinea})
        HabilitarOrden(o, true);
    if (QObject *boton = m_principal.findChild<QObject *>(QStringLiteral("SpeedButtonFiltro")))
        boton->setProperty("enabled", true);
    DBGridAsigIButton->setEnabled(wwFilterDialogAsig->conCriterios());
    DBGridAsigIButton->setVisible(wwFilterDialogAsig->conCriterios());

    // Without the flag each clear and each restored text would filter and renumber the lines.
    // AplicarFiltroCombos below does it once, with all five texts in place.
    m_filtrando = true;
    rellenarCombosFiltro();
    CBAsigFiltro->setEditText(textos.asig);
    CBProfFiltro->setEditText(textos.prof);
    CBGrupFiltro->setEditText(textos.grup);
    CBAulaFiltro->setEditText(textos.aula);
    CBConexFiltro->setEditText(textos.conex);
    m_filtrando = false;

    AplicarFiltroCombos();
    protegido([&] {
        const QString campo = CamposOrden[std::size_t(OrdenPagina::Asig)];
        // The chosen order is set only if the table has an index of that name; otherwise the rows
        // stay ordered by N.
        if (d.TablaAsig.indexNames().contains(campo, Qt::CaseInsensitive))
            d.TablaAsig.setIndexName(campo);
    });
    Renumerar();
    // After the renumbering, which would drop a row still empty.
    if (NAsigs == 0)
        protegido([&] {
            if (d.TablaAsig.isEmpty())
                d.TablaAsig.append();
        });
    for (QPointer<QWidget> *lateral : {&FormDistriConex, &FormColorNomAsg, &FormInfoSesion, &FormPref})
        if (*lateral)
            (*lateral)->hide();
    CursorEnEdificio(DBGridAsig);
}

void TMarcoDatos::rellenarCombosFiltro()
{
    TDataMod &d = dm();
    const auto llenar = [](QComboBox *combo, dbase::Table &lista) {
        combo->clear();
        // The empty first entry stands for no filter on that field.
        combo->addItem(QString());
        protegido([&] {
            // A list that was closed is opened only for the reading and closed again; one in use
            // stays open, though it ends past its last row.
            const bool abierta = lista.isActive();
            if (!abierta)
                lista.open();
            for (lista.first(); !lista.eof(); lista.next())
                combo->addItem(fromCp1252(lista.fieldByName("ABREV").asBytes()));
            if (!abierta)
                lista.close();
        });
    };
    llenar(CBAsigFiltro, d.TablaNomAsgList);
    llenar(CBProfFiltro, d.TablaProfList);
    llenar(CBGrupFiltro, d.TablaGrupList);
    llenar(CBAulaFiltro, d.TablaAulaList);
    CBConexFiltro->clear();
    CBConexFiltro->addItem(QString());
    // Only connections with a first member of 0 or more are listed. Numbers are padded to three
    // digits, so 7 appears as 007.
    for (int n = 0; n < std::min(MaxConexiones, int(MiembrosConex.size())); ++n)
        if (!MiembrosConex[std::size_t(n)].empty() && MiembrosConex[std::size_t(n)].front() >= 0)
            CBConexFiltro->addItem(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
}

void TMarcoDatos::DBGridAsigEnter()
{
    CursorEnEdificio(DBGridAsig);
    // While the lines have errors no filtering is offered: the bar is hidden and the filter order
    // is off.
    if (ErroresAsig) {
        Panel6->hide();
        HabilitarOrden(OrdenEdicion::Filtro, false);
        return;
    }
    dbase::Table &asig = dm().TablaAsig;
    // The combos and the dialog exclude each other. With an expression from the combos in force
    // the bar stays and the dialog's order is off; otherwise the dialog is offered, and the bar
    // shows only if it holds no criteria.
    if (asig.filtered() && !asig.filter().isEmpty()) {
        Panel6->show();
        HabilitarOrden(OrdenEdicion::Filtro, false);
    } else {
        HabilitarOrden(OrdenEdicion::Filtro, true);
        Panel6->setVisible(!wwFilterDialogAsig->conCriterios());
    }
    HabilitarOrden(OrdenEdicion::ReplicarLinea, true);
    HabilitarOrden(OrdenEdicion::Buscar, true);
}

void TMarcoDatos::DBGridAsigExit()
{
    HabilitarOrden(OrdenEdicion::Filtro, false);
    HabilitarOrden(OrdenEdicion::ReplicarLinea, false);
}

void TMarcoDatos::DBGridAsigEstructEnter()
{
    FocoEnLineas = true;
    DesactivarEdicion();
    if (TablaActual && TablaActual->isActive())
        protegido([this] {
            // An empty grid gets a row at once, so there is a cell to type in.
            if (TablaActual->isEmpty())
                TablaActual->insert();
        });
    CursorEnEdificio(GridActual);
    for (OrdenEdicion o : {OrdenEdicion::SuprimirLinea, OrdenEdicion::Insertar, OrdenEdicion::DuplicarLinea})
        HabilitarOrden(o, true);
}

void TMarcoDatos::DBGridAsigEstructExit()
{
    FocoEnLineas = false;
}

// The current cell of a lines grid moved: a placeholder subject becomes "-",
// empty sessions come from the hours.
void TMarcoDatos::cambioDeFilaLineas(dbase::Table &tabla)
{
    // Works on the row that is current after the move. Changes are left in edit state here and
    // posted later, for instance by dejarFilaLineas. A row whose placeholder was replaced is not
    // given sessions in the same pass.
    ActualizarPref();
    bool marcador = false;
    protegido([&] {
        marcador = tabla.fieldByName("ASIG").asBytes() == ".";
        if (marcador) {
            tabla.edit();
            tabla.fieldByName("ASIG").setBytes("-");
        }
    });
    if (!marcador)
        sesionesDeLasHoras(tabla);
}

// A line with hours and no sessions takes the default sessions of its hours.
void TMarcoDatos::sesionesDeLasHoras(dbase::Table &tabla)
{
    protegido([&] {
        const QByteArray horas = tabla.fieldByName("NHORAS").asBytes();
        // Sessions already typed are kept: only a blank SESI is filled, and only when there are
        // hours. Spaces alone count as blank in both fields.
        if (!horas.trimmed().isEmpty() && tabla.fieldByName("SESI").asBytes().trimmed().isEmpty()) {
            tabla.edit();
            tabla.fieldByName("SESI").setBytes(toCp1252(SesionesPorDefecto(fromCp1252(horas))));
        }
    });
}

// The current line is being left (another row, another page, the window
// closed, a generation): it keeps the sessions that moving its cell gives.
void TMarcoDatos::dejarFilaLineas()
{
    TDataMod &d = dm();
    // Rows being loaded, and pages whose current table is not one of the two lines tables, have
    // nothing to keep.
    if (d.CargandoTablas || (TablaActual != &d.TablaAsig && TablaActual != &d.TablaAsigEstruct)
        || !TablaActual->isActive())
        return;
    sesionesDeLasHoras(*TablaActual);
    protegido([this] {
        // The sessions are filled before this post, so they are saved with the line. Only an
        // edited row is posted; one still being inserted is left as it stands.
        if (TablaActual->state() == dbase::Table::State::Edit)
            TablaActual->post();
    });
}

void TMarcoDatos::DBGridAsigCellChanged()
{
    TDataMod &d = dm();
    if (d.CargandoTablas)
        return;
    TituloBuscar();
    if (TablaActual == &d.TablaAsig && d.TablaAsig.isActive())
        cambioDeFilaLineas(d.TablaAsig);
    if (TablaActual && TablaActual->isActive())
        protegido([&] {
            // Remembers the number of the row now under the cursor in the data module. The field
            // is looked for first because the current table may be one without N.
            if (dbase::Field *n = TablaActual->findField("N"))
                d.NumeroNuevo = n->asInt();
        });
}

void TMarcoDatos::DBGridAsigEstructCellChanged()
{
    TDataMod &d = dm();
    // Besides the loading flag, the current table must be the entity pages' view: the same handler
    // serves four grids, and the page may be changing.
    if (d.CargandoTablas || TablaActual != &d.TablaAsigEstruct || !d.TablaAsigEstruct.isActive())
        return;
    cambioDeFilaLineas(d.TablaAsigEstruct);
}

namespace {

// The row of a lines table the user has just changed, when its change is to
// reach the core: its ID, or nothing.
std::optional<int> filaEditada(dbase::Table &tabla)
{
    const TDataMod &d = dm();
    // Changes made by loading or checking are not the user's, and while NuevoRegistro is 0 or more
    // a new row is under way.
    if (d.CargandoTablas || d.Comprobando || d.NuevoRegistro >= 0 || !tabla.isActive())
        return std::nullopt;
    // A row being inserted has its own path into the core, and one that was not modified has
    // nothing to pass on.
    if (tabla.state() == dbase::Table::State::Insert || !tabla.modified())
        return std::nullopt;
    std::optional<int> id;
    protegido([&] {
        if (!tabla.isEmpty())
            id = tabla.fieldByName("ID").asInt();
    });
    return id;
}

} // namespace

// A line the user changed goes into the core at once; its ID, or nothing.
std::optional<int> TMarcoDatos::lineaEditadaAMemoria(dbase::Table &tabla)
{
    // tabla must be TablaActual, since AsigAMemoria reads its values from there. The handlers make
    // sure by checking GridActual first.
    const std::optional<int> id = filaEditada(tabla);
    if (!id)
        return std::nullopt;
    ArchivoModificado = 1;
    FilasCambiadas = DatosCambiados = 1;
    AsigAMemoria(*id);
    return id;
}

void TMarcoDatos::DataSourceAsigDataChange()
{
    TDataMod &d = dm();
    // The table can report changes while another page is in view; those are not edits made in this
    // grid.
    if (GridActual != DBGridAsig)
        return;
    const std::optional<int> id = lineaEditadaAMemoria(d.TablaAsig);
    if (!id)
        return;
    const Asig *a = ObtenerAsig(*id);
    bool conConexiones = false;
    protegido([&] { conConexiones = d.TablaConex.isActive() && !d.TablaConex.isEmpty(); });
    // Only a line in a flexible connection needs more work, and only when there are connections at
    // all. For any other line the core already has the change.
    if (!a || !EnConexionFlexible(*a) || !conConexiones)
        return;
    // The edited line's own flexible connection is laid out afresh; every
    // other connection keeps its arrangement.
    ConexARedistribuir = a->NCONFLEX;
    ClavesPendientes = 1;
    AsignaClav();
    // Back to Ninguno, so that a later AsignaClav does not lay this connection out afresh again.
    ConexARedistribuir = Ninguno;
    escribirNombreAsig(d.TablaAsig, *id);
}

void TMarcoDatos::DataSourceAsigEstructDataChange()
{
    TDataMod &d = dm();
    if (GridActual != DBGridAsigProf && GridActual != DBGridAsigGrup && GridActual != DBGridAsigAula
        && GridActual != DBGridConex)
        return;
    const std::optional<int> id = lineaEditadaAMemoria(d.TablaAsigEstruct);
    if (!id)
        return;
    const Asig *a = ObtenerAsig(*id);
    int c = 0;
    protegido([&] {
        // The connection's number is its abbreviation: 007 gives 7. A text that is not a number
        // gives 0, which the range test below refuses.
        if (d.TablaConex.isActive() && !d.TablaConex.isEmpty())
            c = d.TablaConex.fieldByName("ABREV").asBytes().trimmed().toInt();
    });
    if (!a || !EnConexionFlexible(*a) || c < 1 || c > 999)
        return;
    ClavesPendientes = 1;
    AsignaClav();
    // The distribution window may not exist, hence the checked cast. It is reloaded only from the
    // connections page, where c is the connection on view, and after AsignaClav, so that it shows
    // the new keys.
    if (auto *distri = dynamic_cast<TFormDistriConex *>(FormDistriConex.data()); distri && GridActual == DBGridConex) {
        distri->CargarConex(c);
        distri->DGConex->update();
    }
    escribirNombreAsig(d.TablaAsigEstruct, *id);
}

// --- the line filter

FiltrosAsig TMarcoDatos::Filtros() const
{
    const dbase::Table &asig = dm().TablaAsig;
    // Texts may remain in the combos while the dialog's criteria are in force. They count only
    // when the table is filtered by their expression; otherwise every text comes back empty.
    if (!asig.filtered() || asig.filter().isEmpty())
        return {};
    return {CBAsigFiltro->currentText(), CBProfFiltro->currentText(), CBGrupFiltro->currentText(),
            CBAulaFiltro->currentText(), CBConexFiltro->currentText()};
}

void TMarcoDatos::AplicarFiltroCombos()
{
    const FiltrosAsig textos{CBAsigFiltro->currentText(), CBProfFiltro->currentText(), CBGrupFiltro->currentText(),
                             CBAulaFiltro->currentText(), CBConexFiltro->currentText()};
    const QString f = ExpresionFiltroCombos(textos);
    dbase::Table &asig = dm().TablaAsig;
    // An expression from the combos wins over the dialog: its criteria are discarded, not
    // combined. Empty combos leave the criteria as they are.
    if (!f.isEmpty()) {
        wwFilterDialogAsig->limpiar();
        HabilitarOrden(OrdenEdicion::Filtro, false);
    }
    protegido([&] {
        asig.setFilter(f);
        wwFilterDialogAsig->aplicar(asig);
        // Filtering is on if either source asks for it, and off when combos and dialog are both
        // empty.
        asig.setFiltered(!f.isEmpty() || wwFilterDialogAsig->conCriterios());
    });
}

void TMarcoDatos::CBFiltroChange()
{
    // What is being edited is confirmed before the filter can take its row out of view. If the
    // lines then show errors the filter stays as it was, so the faulty rows remain visible.
    ConfirmarPagina();
    if (ErroresAsig)
        return;
    AplicarFiltroCombos();
    dbase::Table &asig = dm().TablaAsig;
    protegido([&] {
        const QString campo = CamposOrden[std::size_t(OrdenPagina::Asig)];
        if (asig.isActive() && asig.indexNames().contains(campo, Qt::CaseInsensitive))
            asig.setIndexName(campo);
    });
    // Renumerar takes no table, so TablaActual points at the lines while it runs and is put back
    // afterwards. The combos can change while another table is the current one.
    dbase::Table *actual = TablaActual;
    TablaActual = &asig;
    Renumerar();
    TablaActual = actual;
    if (asig.filtered() && !asig.filter().isEmpty())
        HabilitarOrden(OrdenEdicion::Filtro, false);
}

void TMarcoDatos::FiltrarAsig()
{
    if (GridActual != DBGridAsig)
        return;
    wwFilterDialogAsig->ejecutar(this, texto("SFiltrarAsig", "Filtrar asignaturas"));
    dbase::Table &asig = dm().TablaAsig;
    QByteArray mensaje;
    // What counts is whether criteria remain after the dialog, not how it was closed. The button
    // and the combos' bar are shown in turn, never both.
    if (!wwFilterDialogAsig->conCriterios()) {
        mensaje = TextoTraducido("SFiltDesAct", "Filtro desactivado");
        DBGridAsigIButton->setEnabled(false);
        DBGridAsigIButton->hide();
        Panel6->show();
    } else {
        mensaje = TextoTraducido("SFiltAct", "Filtro activado");
        DBGridAsigIButton->setEnabled(true);
        DBGridAsigIButton->show();
        Panel6->hide();
    }
    DBGridAsigIButton->setToolTip(fromCp1252(mensaje));
    protegido([&] {
        // The combos' expression no longer applies.
        asig.setFilter(QString());
        wwFilterDialogAsig->aplicar(asig);
        asig.setFiltered(wwFilterDialogAsig->conCriterios());
    });
    Mensaje(mensaje, TituloAtencion, 48);
    // The rows on view have changed with the filter, so they are numbered once it is in place.
    Renumerar();
}

void TMarcoDatos::MostrarFiltroAsig()
{
    Panel6->show();
    HabilitarOrden(OrdenEdicion::Filtro, true);
}

void TMarcoDatos::MostrarTodasLasLineas()
{
    TDataMod &d = dm();
    // Emptying five combos would otherwise filter and renumber after each one.
    m_filtrando = true;
    for (QComboBox *c : {CBAsigFiltro, CBGrupFiltro, CBProfFiltro, CBAulaFiltro, CBConexFiltro})
        c->setEditText(QString());
    m_filtrando = false;
    Panel6->hide();
    // With another table current, or no filter in force, there is nothing to undo here and only
    // the page is shown.
    if (TablaActual == &d.TablaAsig && d.TablaAsig.filtered()) {
        wwFilterDialogAsig->limpiar();
        protegido([&] {
            d.TablaAsig.setFilter(QString());
            // Expression and predicate are both cleared, since either could go on hiding lines
            // when filtering is next switched on.
            d.TablaAsig.setFilterPredicate({});
            d.TablaAsig.setFiltered(false);
        });
        DBGridAsigIButton->setEnabled(false);
        DBGridAsigIButton->hide();
        HabilitarOrden(OrdenEdicion::Filtro, false);
        protegido([&] { d.TablaAsig.setIndexName(IndiceAsig()); });
        Renumerar();
    }
    MostrarPagina(PaginaMarco::TabAsig);
}

// --- the pickers

void TMarcoDatos::wwDBLookupComboDlgNomAsgEnter()
{
    TDataMod &d = dm();
    SelectorDatos &s = *wwDBLookupComboDlgNomAsg;
    // Tag holds which of the two filters the second button applies next; each entry starts with
    // the wider one.
    s.Tag = 0;
    protegido([&] {
        s.lista().setFiltered(false);
        if (s.lista().isActive())
            s.lista().first();
    });
    s.boton1 = texto("STodo", "Todo");
    s.boton2 = texto("SNivCur", "Niv<-->NivCur");
    // These three are shared with the other subject picker and the buttons, so values from an
    // earlier row are wiped before the page in view gives its own.
    GrupoFiltroAsig.clear();
    NivelFiltroAsig.clear();
    CursoFiltroAsig.clear();
    // A closed or empty table gives an empty value, which reads below as no group.
    const auto campo = [](dbase::Table &t, const char *nombre) {
        QByteArray valor;
        protegido([&] {
            if (t.isActive() && !t.isEmpty())
                valor = t.fieldByName(nombre).asBytes().trimmed();
        });
        return valor;
    };
    switch (PaginaEnVista()) {
    case PaginaMarco::TabGrupos:
        // On the groups page the group comes from its edit box, so what is on screen counts. The
        // other pages read it from the current line.
        if (auto *abrev = findChild<QLineEdit *>(QStringLiteral("wwDBEditAbrevGrup")))
            GrupoFiltroAsig = toCp1252(abrev->text().trimmed());
        break;
    case PaginaMarco::TabProfes:
    case PaginaMarco::TabAulas:
        GrupoFiltroAsig = campo(d.TablaAsigEstruct, "GRUP");
        break;
    case PaginaMarco::TabAsig:
        GrupoFiltroAsig = campo(d.TablaAsig, "GRUP");
        break;
    case PaginaMarco::TabAsigProf:
        NivelFiltroAsig = campo(d.TablaAsigProf, "NIVEL");
        CursoFiltroAsig = campo(d.TablaAsigProf, "CURSO");
        break;
    default:
        break;
    }
    // Without a group there is nothing to narrow by: both buttons disappear and the whole list
    // stays.
    if (GrupoFiltroAsig.isEmpty()) {
        s.boton1.clear();
        s.boton2.clear();
        return;
    }
    if (!hayCatalogo())
        return;
    s.setLista(d.TablaNomAsgList);
    protegido([&] { d.TablaNomAsgList.setFiltered(false); });
    dbase::Table *catalogo = catalogoConMaterias(TablaCatalogo.get());
    if (!catalogo)
        return;
    // The pages that give only a group still lack level and course, and these are looked up
    // through it.
    if (NivelFiltroAsig.isEmpty() || CursoFiltroAsig.isEmpty())
        nivelYCursoDelGrupo();
    // With level and course known, the picker lists the catalogue's subjects for them. If the
    // group has either one blank, it falls back to the names marked ACTIV in the school's own
    // list.
    if (!NivelFiltroAsig.isEmpty() && !CursoFiltroAsig.isEmpty()) {
        filtrarCatalogo(*catalogo);
        s.setLista(*catalogo);
    } else {
        filtrar(d.TablaNomAsgList, QStringLiteral("ACTIV='1'"));
    }
}

void TMarcoDatos::wwDBLookupComboDlgNomAsgUserButton1Click(dbase::Table &lista)
{
    filtrar(lista, QString());
    // Back to 0, so that after showing everything the second button starts again with the wider
    // filter.
    wwDBLookupComboDlgNomAsg->Tag = 0;
    wwDBLookupComboDlgNomAsg->repintar();
}

void TMarcoDatos::wwDBLookupComboDlgNomAsgUserButton2Click(dbase::Table &lista)
{
    SelectorDatos &s = *wwDBLookupComboDlgNomAsg;
    // Switches between two filters. With level 2 and course B, the first press shows DENIVEL 2
    // with DECURSO B or blank, and the second only DECURSO B; a third returns to the first.
    if (s.Tag != 0 && s.Tag != 1)
        return;
    if (NivelFiltroAsig.isEmpty() || CursoFiltroAsig.isEmpty())
        nivelYCursoDelGrupo();
    const QString nivel = textoFiltro(NivelFiltroAsig);
    const QString curso = textoFiltro(CursoFiltroAsig);
    const QString filtro = s.Tag == 0
                               ? QStringLiteral("DENIVEL='%1' AND (DECURSO='%2' OR DECURSO='')").arg(nivel, curso)
                               : QStringLiteral("DENIVEL='%1' AND DECURSO='%2'").arg(nivel, curso);
    s.Tag = s.Tag == 0 ? 1 : 0;
    filtrar(lista, filtro);
    s.repintar();
}

void TMarcoDatos::wwDBLookupComboDlgNomActivEnter()
{
    // The reference is taken without a check, so ACTIV must keep its entry in Selector and its
    // picker must exist before this runs.
    dbase::Table &lista = Selector("ACTIV")->lista();
    filtrar(lista, QStringLiteral("ACTIV='1'"));
}

void TMarcoDatos::wwDBLookupComboDlgNomAsg2Enter()
{
    TDataMod &d = dm();
    SelectorDatos &s = *wwDBLookupComboDlgNomAsg2;
    // The list in use may still be the catalogue from the last entry, with its filter on. It is
    // cleared before deciding which list to show this time.
    protegido([&] { s.lista().setFiltered(false); });
    if (!hayCatalogo())
        return;
    s.setLista(d.TablaNomAsgList);
    protegido([&] { d.TablaNomAsgList.setFiltered(false); });
    dbase::Table *catalogo = catalogoConMaterias(TablaCatalogo.get());
    if (!catalogo)
        return;
    protegido([&] {
        dbase::Table &depart = d.TablaAsigDepart;
        // Level and course come straight from the current department row, with no group in
        // between. Without a row both are empty, and the picker falls back to the ACTIV names
        // below.
        const bool fila = depart.isActive() && !depart.isEmpty();
        NivelFiltroAsig = fila ? depart.fieldByName("NIVEL").asBytes().trimmed() : QByteArray();
        CursoFiltroAsig = fila ? depart.fieldByName("CURSO").asBytes().trimmed() : QByteArray();
    });
    if (NivelFiltroAsig.isEmpty() || CursoFiltroAsig.isEmpty()) {
        filtrar(d.TablaNomAsgList, QStringLiteral("ACTIV='1'"));
        return;
    }
    // Narrowed before it is handed to the picker, so the picker receives only the subjects of that
    // level and course.
    filtrarCatalogo(*catalogo);
    s.setLista(*catalogo);
}
