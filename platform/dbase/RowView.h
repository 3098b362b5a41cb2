#pragma once

#include "platform/dbase/FieldCodec.h"
#include "platform/dbase/Table.h"

#include <QByteArrayView>

namespace dbase {

// The fields of the record a table's fields read now, read in place with the
// record found once for all of them: what Field::storedBytes() gives, for a
// reader of many fields of each row. Valid until the table moves, changes
// mode or writes its row.
class RowView
{
public:
    explicit RowView(const Table &table) : m_table(table), m_record(table.activeRecord()) {}

    // Throws DatabaseError for a lookup or memo field, as storedBytes() does.
    QByteArrayView storedBytes(const Field &field) const
    {
        if (field.isLookup() || field.type() == FieldType::Memo || !m_record)
            return field.storedBytes();
        const QByteArrayView raw(m_record + field.offset(), field.size());
        if (field.type() != FieldType::Character)
            return storedValue(raw);
        if (m_table.m_file->codePage().checksOnRead())
            m_table.m_file->codePage().checkRead(raw, m_table.m_file->path());
        return storedText(raw);
    }

private:
    const Table &m_table;
    const char *m_record;
};

} // namespace dbase
