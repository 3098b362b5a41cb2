#include "platform/dbase/TableModel.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Table.h"

#include <algorithm>

namespace dbase {

namespace {

QVariant toVariant(const Field &field)
{
    switch (field.type()) {
    case FieldType::Numeric:
    case FieldType::Float:
        if (field.isNull())
            return {};
        if (field.decimals() == 0)
            return qlonglong(field.asDouble());
        return field.asDouble();
    case FieldType::Logical:
        return field.isNull() ? QVariant() : QVariant(field.asBool());
    case FieldType::Date:
        return field.isNull() ? QVariant() : QVariant(field.asDate());
    case FieldType::Character:
    case FieldType::Memo:
        break;
    }
    return fromCp1252(field.asBytes());
}

void fromVariant(Field &field, const QVariant &value)
{
    switch (field.type()) {
    case FieldType::Logical:
        field.setBool(value.toBool());
        return;
    case FieldType::Date:
        field.setDate(value.toDate());
        return;
    default:
        field.setBytes(toCp1252(value.toString()));
        return;
    }
}

} // namespace

TableModel::TableModel(Table &table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_source(&table)
{
    m_source.addLink(this);
    reset();
}

TableModel::~TableModel()
{
    m_source.removeLink(this);
}

void TableModel::reset()
{
    std::vector<int> columns;
    int rows = 0;
    if (m_table.isActive()) {
        for (int i = 0; i < m_table.fieldCount(); ++i)
            if (m_table.field(i).isVisible())
                columns.push_back(i);
        rows = m_table.recordCount() + (m_table.state() == Table::State::Insert ? 1 : 0);
    }
    // The same rows and columns read again keep the views' current cell and
    // editors: a post that rewrites a row is no new table for them.
    if (columns == m_columns && rows == m_rows) {
        if (rows > 0 && !columns.empty())
            emit dataChanged(index(0, 0), index(rows - 1, int(columns.size()) - 1));
        return;
    }
    beginResetModel();
    m_columns = std::move(columns);
    m_rows = rows;
    endResetModel();
}

void TableModel::dataEvent(DataEvent event, Field *field)
{
    if (m_writing)
        return;
    if (event == DataEvent::DataSetChanged) {
        reset();
    } else if (event == DataEvent::FieldChanged && field) {
        const int row = insertRow() >= 0 ? insertRow() : m_table.position();
        const auto column = std::find(m_columns.begin(), m_columns.end(), field->index());
        if (row >= 0 && row < m_rows && column != m_columns.end()) {
            const QModelIndex cell = index(row, int(column - m_columns.begin()));
            emit dataChanged(cell, cell);
        }
    }
}

int TableModel::insertRow() const
{
    return m_table.state() == Table::State::Insert ? m_rows - 1 : -1;
}

Field &TableModel::fieldAt(int column) const
{
    return m_table.field(m_columns.at(column));
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    Field &field = fieldAt(index.column());
    try {
        if (index.row() == insertRow())
            return toVariant(field);
        return m_table.atPosition(index.row(), [&] { return toVariant(field); });
    } catch (const DatabaseError &) {
        // The file shrank on disk since the view counted its rows; the reset
        // that its reload brings shows the rows it has now.
        return {};
    }
}

bool TableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::EditRole)
        return false;
    Field &field = fieldAt(index.column());
    if (field.isReadOnly())
        return false;
    m_writing = true;
    const bool inserting = index.row() == insertRow();
    bool posted = false;
    try {
        if (index.row() != insertRow()) {
            m_table.setPosition(index.row());
            m_table.edit();
        }
        fromVariant(field, value);
        m_table.post();
        posted = true;
    } catch (const AbortOperation &) {
        // A row event refused the value on purpose, having told the user where the rules say so.
    } catch (const DatabaseError &error) {
        // The value typed did not reach the file.
        Mensaje(toCp1252(error.message()), "Atenci\xF3n", MB_OK | MB_ICONSTOP);
    }
    // A refused new row stays open for the user to mend.
    if (!posted && !inserting)
        m_table.cancel();
    m_writing = false;
    // A post may move the row within the order, so the whole model is read again.
    reset();
    return posted;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    return fieldAt(section).displayLabel();
}

Qt::ItemFlags TableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && !fieldAt(index.column()).isReadOnly())
        result |= Qt::ItemIsEditable;
    return result;
}

} // namespace dbase
