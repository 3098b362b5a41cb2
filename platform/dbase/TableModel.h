#pragma once

#include "platform/dbase/DataSource.h"

#include <QAbstractTableModel>

#include <vector>

namespace dbase {

class Field;
class Table;

// The rows a table's cursor reaches, as an item model: one column per visible
// field, headed by its label. Text turns into QString here and back into cp1252
// on edit; an edit posts at once, and a refused post (an event that aborts, a
// value that does not fit) leaves the row as it was. A row being inserted
// shows as the last row until it is posted or cancelled; an edit of it posts it.
class TableModel : public QAbstractTableModel, private DataLink
{
    Q_OBJECT

public:
    explicit TableModel(Table &table, QObject *parent = nullptr);
    ~TableModel() override;

    Table &table() const { return m_table; }
    Field &fieldAt(int column) const;
    // The model row of the row being inserted; -1 when the table inserts none.
    int insertRow() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void dataEvent(DataEvent event, Field *field) override;
    void reset();

    Table &m_table;
    DataSource m_source;
    std::vector<int> m_columns;
    int m_rows = 0;
    bool m_writing = false;
};

} // namespace dbase
