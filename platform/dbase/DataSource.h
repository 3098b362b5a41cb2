#pragma once

#include <functional>
#include <vector>

namespace dbase {

class Field;
class Table;

enum class DataEvent {
    RecordChanged,  // the cursor moved to another record
    DataSetChanged, // rows, order, filter or state changed
    FieldChanged,   // a field of the record being edited was set
};

class DataLink
{
public:
    virtual void dataEvent(DataEvent event, Field *field) = 0;

protected:
    ~DataLink() = default;
};

// What a view or a detail table connects to in order to follow a table. Its
// events are muted while the table's controls are disabled.
class DataSource
{
public:
    explicit DataSource(Table *table = nullptr);
    ~DataSource();
    DataSource(const DataSource &) = delete;
    DataSource &operator=(const DataSource &) = delete;

    Table *table() const { return m_table; }
    void setTable(Table *table);

    // Field is null when another record became current or the rows changed.
    std::function<void(Field *)> onDataChange;
    // Before a post, so that editors can store what they hold.
    std::function<void()> onUpdateData;

    void addLink(DataLink *link) { m_links.push_back(link); }
    void removeLink(DataLink *link);

private:
    friend class Table;
    void dataEvent(DataEvent event, Field *field);
    void updateData();

    Table *m_table = nullptr;
    std::vector<DataLink *> m_links;
};

} // namespace dbase
