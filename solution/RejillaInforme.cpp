/*
 * Shows a report table read-only and keeps the view's current row and the table's position in
 * step. ModeloInforme supplies the column titles, which RejillaInforme measures for its widths.
 * Once the view has its model, a reset lays out the columns again and moves the view to the
 * table's row through situar, while a row picked by the user travels back through filaElegida.
 * With Vista::AlMostrarse the model is taken at the first showEvent, and until then only the row
 * to go to is remembered.
 */
#include "solution/RejillaInforme.h"

#include "shell/Fuentes.h"
#include "shell/GridDatos.h"

#include "database/Protegido.h"

#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"

#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>

namespace {

const QColor Fondo(255, 255, 245);
const QColor FilaAlterna(254, 242, 197);

} // namespace

bool EsCampoDiaHora(QByteArrayView campo)
{
    // The length is tested first because the letter test reads campo[0]. L1 and D20 pass; L01
    // fails on its leading zero and L21 on the range.
    if (campo.size() < 2 || campo.size() > 3 || !QByteArrayView("LMXJVSD").contains(campo[0]))
        return false;
    bool numero = false;
    const int hora = campo.sliced(1).toInt(&numero);
    return numero && hora >= 1 && hora <= 20 && campo[1] != '0';
}

void ModeloInforme::ponerTitulo(const QByteArray &campo, const QString &titulo)
{
    // Replaces an earlier title of the same field. The signal only announces the new text: widths
    // are measured in ponerColumnas, so a longer title gets its room at the next call of that.
    m_titulos.insert(campo, titulo);
    for (int c = 0; c < columnCount(); ++c)
        if (fieldAt(c).name() == campo)
            emit headerDataChanged(Qt::Horizontal, c, c);
}

QVariant ModeloInforme::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return dbase::TableModel::headerData(section, orientation, role);
    const QByteArray campo = fieldAt(section).name();
    // A title set by ponerTitulo wins, then the letter and hour form, then the field's label; an
    // empty title counts as none. Tildes are replaced at the end, so they break the line whichever
    // source was used.
    QString titulo = m_titulos.value(campo);
    if (titulo.isEmpty())
        titulo = EsCampoDiaHora(campo) ? QString::fromLatin1(campo.left(1) + '~' + campo.mid(1))
                                       : fieldAt(section).displayLabel();
    return titulo.replace(u'~', u'\n');
}

RejillaInforme::RejillaInforme(QWidget *parent, const char *nombre, dbase::Table &tabla, Anchos anchos, Vista vista)
    : QTableView(parent), m_modelo(new ModeloInforme(tabla, this)), m_anchos(std::move(anchos))
{
    setObjectName(QString::fromLatin1(nombre));
    auto *cabecera = new CabeceraDatos(this);
    setHorizontalHeader(cabecera);
    cabecera->setDefaultAlignment(Qt::AlignCenter);
    cabecera->colorTitulo = [this](int seccion) {
        return colorTitulo && seccion < m_modelo->columnCount() ? colorTitulo(m_modelo->fieldAt(seccion).name())
                                                                : QColor(Qt::black);
    };
    connect(cabecera, &QHeaderView::sectionClicked, this, [this](int seccion) {
        if (seccion < m_modelo->columnCount())
            emit tituloPulsado(m_modelo->fieldAt(seccion).name());
    });
    auto *delegado = new DelegadoDatos(this);
    delegado->colores = [this](QStyleOptionViewItem &opcion, const QModelIndex &) {
        if (const std::optional<QColor> color = colorTexto ? colorTexto() : std::nullopt) {
            opcion.palette.setColor(QPalette::Text, *color);
            // The highlighted role is set as well, so the selected row keeps the same letter
            // colour.
            opcion.palette.setColor(QPalette::HighlightedText, *color);
        }
    };
    setItemDelegate(delegado);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    QPalette colores = palette();
    colores.setColor(QPalette::Base, Fondo);
    colores.setColor(QPalette::AlternateBase, FilaAlterna);
    colores.setColor(QPalette::Text, Qt::black);
    setPalette(colores);
    verticalHeader()->hide();

    SustituirFuentesAusentes();
    QFont titulos(QStringLiteral("MS Sans Serif"));
    ponerFuenteTitulos(titulos);

    if (vista == Vista::Enseguida)
        ponerModelo();
    else
        // Each reading of the rows would take the view to the table's row.
        connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { m_filaPendiente = filaDeTabla(); });
}

void RejillaInforme::showEvent(QShowEvent *e)
{
    if (!conModelo())
        ponerModelo();
    QTableView::showEvent(e);
}

void RejillaInforme::ponerModelo()
{
    // Drops the handler that only noted the pending row. It has to come before setModel, because
    // it cuts all connections of this signal to the view, including the ones setModel makes for
    // itself.
    disconnect(m_modelo, &QAbstractItemModel::modelReset, this, nullptr);
    setModel(m_modelo);
    // After the view's own handling of a new reading, which makes its columns.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] {
        ponerColumnas();
        situar(filaDeTabla());
    });
    // setModel installs a new selection model, so this connection can only be made after it.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &RejillaInforme::filaElegida);
    ponerColumnas();
    // Still -1 when no reset was noted beforehand, and situar then leaves the view as it is.
    situar(std::exchange(m_filaPendiente, -1));
}

void RejillaInforme::ponerFuenteTitulos(const QFont &fuente)
{
    horizontalHeader()->setFont(fuente);
    // Room for two lines, whatever the titles of the moment.
    horizontalHeader()->setMinimumHeight(2 * QFontMetrics(fuente).lineSpacing() + 8);
}

void RejillaInforme::ponerColumnas()
{
    // A view without its model has no columns yet; it lays them out on taking it.
    if (!conModelo())
        return;
    const int letra = QFontMetrics(font()).averageCharWidth();
    for (int c = 0; c < m_modelo->columnCount(); ++c) {
        const QByteArray campo = m_modelo->fieldAt(c).name();
        // A field hidden after the rows were read is still a column here.
        setColumnHidden(c, campo == "POSICION" || !m_modelo->fieldAt(c).isVisible());
        int ancho = EsCampoDiaHora(campo) ? 2 : 0;
        // An entry in m_anchos overrides the 2 of a day-hour column. A field with neither stays at
        // 0 and keeps the width it already has.
        for (const auto &[nombre, caracteres] : m_anchos)
            if (campo == nombre)
                ancho = caracteres;
        // Never narrower than its title's longest line.
        const QFontMetrics titulo(horizontalHeader()->font());
        int anchoTitulo = 0;
        for (const QString &linea : m_modelo->headerData(c, Qt::Horizontal).toString().split(u'\n'))
            anchoTitulo = std::max(anchoTitulo, titulo.horizontalAdvance(linea));
        // With letters averaging 6 pixels, 2 characters need 12; a title 15 pixels wide wins, and
        // the margin of 8 makes 23.
        if (ancho > 0)
            setColumnWidth(c, std::max(ancho * letra, anchoTitulo) + 8);
    }
}

void RejillaInforme::filaElegida(const QModelIndex &actual)
{
    dbase::Table &t = tabla();
    // situar also triggers currentChanged, and m_situando stops that from moving the table in
    // return. Comparing positions spares a move to the row the table is already on.
    if (!m_situando && actual.isValid() && t.isActive() && t.position() != actual.row())
        protegido([&] { t.setPosition(actual.row()); });
}

int RejillaInforme::filaDeTabla() const
{
    const dbase::Table &t = tabla();
    const int fila = t.isActive() ? t.position() : -1;
    // A position outside the model's rows, or a model without columns, has no valid index for
    // setCurrentIndex, so it is reported as -1.
    return fila < 0 || fila >= m_modelo->rowCount() || m_modelo->columnCount() == 0 ? -1 : fila;
}

void RejillaInforme::situar(int fila)
{
    if (fila < 0)
        return;
    // The selection signal arrives while setCurrentIndex is still running, so the flag is needed
    // only around that call.
    m_situando = true;
    setCurrentIndex(m_modelo->index(fila, 0));
    m_situando = false;
}
