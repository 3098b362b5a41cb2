/*
 * Treats each grid cell by the name of its field, which campo looks up in the table model. ACTIV
 * is painted as a check box and toggled straight in the model without an editor, while DENIVEL and
 * DECURSO get a selector whose choice is stored for the whole row. Other fields, and indexes of a
 * model that is no dbase::TableModel, fall through to the Qt base delegate.
 */
#include "dataentry/DelegadoNomAsg.h"

#include "dataentry/SelectorNivCur.h"

#include "platform/dbase/TableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>

namespace {

QByteArray campo(const QModelIndex &index)
{
    const auto *modelo = qobject_cast<const dbase::TableModel *>(index.model());
    return modelo ? modelo->fieldAt(index.column()).name() : QByteArray();
}

bool esNivCur(const QModelIndex &index)
{
    const QByteArray c = campo(index);
    return c == "DENIVEL" || c == "DECURSO";
}

} // namespace

void DelegadoNomAsg::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (campo(index) != "ACTIV") {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell is first drawn with its text cleared, so background and selection stay but the
    // stored number does not show under the box.
    QStyleOptionViewItem fondo = option;
    initStyleOption(&fondo, index);
    fondo.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &fondo, painter);
    QStyleOptionButton caja;
    caja.rect = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &caja);
    caja.rect.moveCenter(option.rect.center());
    caja.state = QStyle::State_Enabled | (index.data().toInt() != 0 ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caja, painter);
}

bool DelegadoNomAsg::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    if (campo(index) != "ACTIV")
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const bool clic = event->type() == QEvent::MouseButtonRelease
                      && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    const bool tecla = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
    // A double click is reported as handled, so the view opens no editor; other events are left
    // unhandled.
    if (!clic && !tecla)
        return event->type() == QEvent::MouseButtonDblClick;
    // A nonzero value counts as ticked and becomes 0; zero or an unreadable value becomes 1.
    return model->setData(index, index.data().toInt() != 0 ? 0 : 1);
}

QWidget *DelegadoNomAsg::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    if (!esNivCur(index))
        return QStyledItemDelegate::createEditor(parent, option, index);
    return CrearSelectorNivCur(parent, campo(index) == "DENIVEL" ? QStringLiteral("wwDBLookupComboDlgNivCurNiv")
                                                                 : QStringLiteral("wwDBLookupComboDlgNivCurCur"));
}

void DelegadoNomAsg::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The generic loading is skipped for the two selector fields.
    if (!esNivCur(index))
        QStyledItemDelegate::setEditorData(editor, index);
}

void DelegadoNomAsg::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *lista = qobject_cast<QComboBox *>(editor);
    auto *modelo = qobject_cast<dbase::TableModel *>(model);
    if (!esNivCur(index) || !lista || !modelo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // The row is passed, not the column: picking in either cell names both fields.
    PonerNivCurElegido(*lista, *modelo, index.row(), "DENIVEL", "DECURSO");
}
