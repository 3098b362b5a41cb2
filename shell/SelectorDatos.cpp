/*
 * Lets the user pick a key from a database table in a modal, searchable list, and attaches that
 * list to grid cells and to plain edits. The button inside an edit calls SelectorDatos::elegir,
 * which runs a DialogoSelector on the stack, starts it at the text typed so far and returns the
 * key of the accepted row. The dialog shows the table through a TableModel under a title proxy,
 * and mostrarLista rebuilds both from the picker's current table. The proxy keeps row numbers
 * unchanged, so a row of the view can be used directly as a table position.
 */
#include "shell/SelectorDatos.h"

#include "shell/ErrorAplicacion.h"
#include "shell/IconosEstandar.h"

#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/TableModel.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The list under the picker's own column titles.
class TitulosSelector : public QIdentityProxyModel
{
public:
    TitulosSelector(const std::vector<ColumnaSelector> &columnas, QObject *parent)
        : QIdentityProxyModel(parent), m_columnas(columnas)
    {
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const auto *modelo = qobject_cast<const dbase::TableModel *>(sourceModel());
        // The bound on section protects fieldAt; columns without a title of their own fall through
        // to the model's header.
        if (modelo && orientation == Qt::Horizontal && role == Qt::DisplayRole && section < modelo->columnCount())
            for (const ColumnaSelector &c : m_columnas)
                if (c.campo == modelo->fieldAt(section).name())
                    return c.titulo;
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    // A reference into the picker, not a copy, so the picker has to outlive the dialog that shows
    // it.
    const std::vector<ColumnaSelector> &m_columnas;
};

} // namespace

SelectorDatos::SelectorDatos(const QString &nombre, const QString &titulo, dbase::Table &lista,
                             std::vector<ColumnaSelector> columnas, QObject *parent)
    : QObject(parent), m_titulo(titulo), m_lista(&lista), m_columnas(std::move(columnas))
{
    setObjectName(nombre);
}

std::optional<QString> SelectorDatos::elegir(QWidget *padre, const QString &actual)
{
    DialogoSelector dialogo(*this, padre);
    // Set only while the dialog runs, so that repintar, called from a user button's callback,
    // reaches the open list and does nothing at other times.
    m_dialogo = &dialogo;
    dialogo.buscar(actual);
    const int resultado = dialogo.exec();
    m_dialogo = nullptr;
    if (resultado != QDialog::Accepted)
        return std::nullopt;
    // Accepting with no current row gives an empty string, not nullopt, and the caller then writes
    // that empty text; only a dialog that was not accepted leaves the old value.
    return dialogo.elegido();
}

void SelectorDatos::repintar()
{
    if (m_dialogo)
        m_dialogo->mostrarLista();
}

DialogoSelector::DialogoSelector(SelectorDatos &selector, QWidget *parent)
    : QDialog(parent), m_selector(selector)
{
    setObjectName(selector.objectName() + QStringLiteral("Dlg"));
    setWindowTitle(selector.titulo());
    auto *columna = new QVBoxLayout(this);
    auto *arriba = new QHBoxLayout;
    columna->addLayout(arriba);
    CampoBusqueda = new QComboBox(this);
    CampoBusqueda->setObjectName(QStringLiteral("CampoBusqueda"));
    for (const ColumnaSelector &c : selector.columnas())
        CampoBusqueda->addItem(c.titulo, c.campo);
    // Even when hidden, the box keeps its first entry current, so buscar then searches the
    // picker's first column.
    CampoBusqueda->setVisible(selector.eligeCampo);
    Busqueda = new QLineEdit(this);
    Busqueda->setObjectName(QStringLiteral("Busqueda"));
    auto *porCampo = new QLabel(Textos.buscarPor, this);
    porCampo->setBuddy(CampoBusqueda);
    porCampo->setVisible(selector.eligeCampo);
    auto *caracteres = new QLabel(Textos.buscarCaracteres, this);
    caracteres->setBuddy(Busqueda);
    arriba->addWidget(porCampo);
    arriba->addWidget(CampoBusqueda);
    arriba->addWidget(caracteres);
    arriba->addWidget(Busqueda, 1);
    Lista = new QTableView(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->verticalHeader()->hide();
    Lista->horizontalHeader()->setStretchLastSection(true);
    columna->addWidget(Lista, 1);

    auto *botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // ActionRole buttons neither accept nor reject, so the dialog stays open after a user button.
    UserButton1 = botones->addButton(selector.boton1, QDialogButtonBox::ActionRole);
    UserButton1->setObjectName(QStringLiteral("UserButton1"));
    UserButton2 = botones->addButton(selector.boton2, QDialogButtonBox::ActionRole);
    UserButton2->setObjectName(QStringLiteral("UserButton2"));
    UserButton1->setVisible(!selector.boton1.isEmpty());
    UserButton2->setVisible(!selector.boton2.isEmpty());
    columna->addWidget(botones);
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The callback may filter the table or switch it with setLista; mostrarLista asks the picker
    // for its table again, so either change shows.
    connect(UserButton1, &QPushButton::clicked, this, [this] {
        if (m_selector.alBoton1)
            m_selector.alBoton1(m_selector.lista());
        mostrarLista();
    });
    connect(UserButton2, &QPushButton::clicked, this, [this] {
        if (m_selector.alBoton2)
            m_selector.alBoton2(m_selector.lista());
        mostrarLista();
    });
    // textEdited reports typing only; text set by code does not move the row.
    connect(Busqueda, &QLineEdit::textEdited, this, &DialogoSelector::buscar);
    connect(Lista, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    // The list is filled during construction because elegir calls buscar before exec, and buscar
    // needs the model.
    mostrarLista();
    resize(520, 380);
}

DialogoSelector::~DialogoSelector()
{
    // m_modelo is a member and goes before the child widgets do. The proxy, a child of Lista,
    // would outlive its source model, so it is detached and deleted first.
    QAbstractItemModel *titulos = Lista->model();
    Lista->setModel(nullptr);
    delete titulos;
}

void DialogoSelector::mostrarLista()
{
    dbase::Table &tabla = m_selector.lista();
    // Taken down from the outside in: the view lets go of the proxy, the proxy is deleted, then
    // the source model. On the first call there is no proxy and the delete does nothing.
    QAbstractItemModel *antes = Lista->model();
    Lista->setModel(nullptr);
    delete antes;
    m_modelo.reset();
    try {
        if (!tabla.isActive())
            tabla.open();
    } catch (const dbase::DatabaseError &error) {
        // The view is left without a model and m_modelo stays null, which elegido and buscar both
        // test for.
        MostrarErrorAplicacion(error.message());
        return;
    }
    m_modelo = std::make_unique<dbase::TableModel>(tabla);
    auto *titulos = new TitulosSelector(m_selector.columnas(), Lista);
    titulos->setSourceModel(m_modelo.get());
    Lista->setModel(titulos);
    for (int c = 0; c < m_modelo->columnCount(); ++c) {
        const QByteArray campo = m_modelo->fieldAt(c).name();
        const auto &cols = m_selector.columnas();
        // Fields are matched by name, and those the picker does not list are hidden. The columns
        // keep the order of the table, not that of the picker's list.
        const auto col = std::find_if(cols.begin(), cols.end(), [&](const ColumnaSelector &s) { return s.campo == campo; });
        Lista->setColumnHidden(c, col == cols.end());
    }
    // A current row from the start lets OK return a key without a click.
    if (m_modelo->rowCount() > 0)
        Lista->selectRow(0);
}

QString DialogoSelector::elegido() const
{
    if (!m_modelo)
        return {};
    const QModelIndex actual = Lista->currentIndex();
    if (!actual.isValid())
        return {};
    dbase::Table &tabla = m_selector.lista();
    try {
        return tabla.atPosition(actual.row(), [&] { return fromCp1252(tabla.fieldByName(m_selector.campoClave).asBytes()); });
    } catch (const dbase::DatabaseError &error) {
        MostrarErrorAplicacion(error.message());
        return {};
    }
}

void DialogoSelector::buscar(const QString &texto)
{
    // Empty text would match every row, so it leaves the current one alone instead of jumping to
    // the top.
    if (!m_modelo || texto.isEmpty())
        return;
    const QByteArray campo = CampoBusqueda->currentData().toByteArray();
    dbase::Table &tabla = m_selector.lista();
    for (int fila = 0; fila < m_modelo->rowCount(); ++fila) {
        const QString valor = tabla.atPosition(fila, [&] {
            // A picker without columns has no current search field, and the key field takes its
            // place. A field the table lacks reads as empty text, which no search text can match.
            dbase::Field *f = tabla.findField(campo.isEmpty() ? QByteArrayView(m_selector.campoClave) : QByteArrayView(campo));
            return f ? fromCp1252(f->asBytes()) : QString();
        });
        // The scan stops at the first match in table order: with rows LEN, MAT, MAY, typing "ma"
        // selects MAT.
        if (valor.startsWith(texto, Qt::CaseInsensitive)) {
            Lista->selectRow(fila);
            return;
        }
    }
}

DelegadoSelectores::DelegadoSelectores(Busca busca, QObject *parent)
    : DelegadoDatos(parent), m_busca(std::move(busca))
{
}

QByteArray DelegadoSelectores::campoDe(const QModelIndex &index)
{
    // An index from any other kind of model gives an empty field name, which is what m_busca then
    // receives.
    const auto *modelo = qobject_cast<const dbase::TableModel *>(index.model());
    return modelo ? modelo->fieldAt(index.column()).name() : QByteArray();
}

QWidget *DelegadoSelectores::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    SelectorDatos *selector = m_busca(campoDe(index));
    if (!selector)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(selector->objectName());
    // Runs before the edit is returned, so the owner can switch or filter the list for this cell
    // before its button can be pressed.
    if (selector->alEntrar)
        selector->alEntrar();
    QAction *abrir = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    abrir->setText(QStringLiteral("..."));
    abrir->setObjectName(QStringLiteral("Desplegar"));
    // createEditor is const, but the signals emitted later need a non-const delegate.
    auto *delegado = const_cast<DelegadoSelectores *>(this);
    connect(abrir, &QAction::triggered, edit, [selector, edit, delegado] {
        if (const std::optional<QString> valor = selector->elegir(edit, edit->text())) {
            edit->setText(*valor);
            // The value is committed first, because closing lets the view discard the editor.
            // After Cancel neither signal goes out, and the cell stays in edit with its old text.
            emit delegado->commitData(edit);
            emit delegado->closeEditor(edit);
        }
    });
    return edit;
}

QLineEdit *EditConSelector(QWidget *padre, const char *nombre, SelectorDatos *selector)
{
    auto *edit = new QLineEdit(padre);
    edit->setObjectName(QString::fromLatin1(nombre));
    QAction *abrir = edit->addAction(IconoEstandar(*padre, QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    abrir->setText(QStringLiteral("..."));
    abrir->setObjectName(QStringLiteral("Desplegar"));
    // Outside a grid there is no delegate to commit to, so the text is only set. The pointer to
    // the selector is captured, so the selector must live as long as the edit can be clicked;
    // alEntrar is not called on this path.
    QObject::connect(abrir, &QAction::triggered, edit, [selector, edit] {
        if (const std::optional<QString> valor = selector->elegir(edit, edit->text()))
            edit->setText(*valor);
    });
    return edit;
}
