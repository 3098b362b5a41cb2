#pragma once

#include "platform/dbase/FieldCodec.h"
#include "platform/dbase/Table.h"

#include <QByteArrayView>

#include <algorithm>

namespace dbase {

// The fields of the row a table is editing or inserting, written in place:
// what Field::setBytes() and Field::setInt() do, for a writer of many fields
// of each row. A field or a mode those writers treat otherwise (another kind
// of field, a read-only one, key mode, no row begun) is left to the field.
class RowWriter
{
public:
    explicit RowWriter(Table &table) : m_table(table) {}

    void setBytes(Field &field, QByteArrayView text) const
    {
        char *raw = editedValue(field, field.type() == FieldType::Character);
        if (!raw) {
            field.setBytes(text);
            return;
        }
        putText(raw, field.size(), text);
        m_table.fieldWritten(field);
    }

    // The row being inserted, blank again as it was begun, for a writer that
    // lays many fields out in it at their offsets, each in the form of its
    // kind, and tells the table of each one with written(). Null in any
    // other mode.
    char *blankInsertedRow() const
    {
        if (m_table.m_state != Table::State::Insert)
            return nullptr;
        std::fill(m_table.m_buffer.begin(), m_table.m_buffer.end(), ' ');
        return m_table.m_buffer.data();
    }
    void written(Field &field) const { m_table.fieldWritten(field); }

    void setInt(Field &field, int value) const
    {
        char *raw = editedValue(field, field.type() == FieldType::Numeric || field.type() == FieldType::Float);
        if (!raw) {
            field.setInt(value);
            return;
        }
        putInteger(raw, field.def(), value);
        m_table.fieldWritten(field);
    }

private:
    // Where the field lies in the row being edited, when it is of the kind
    // written here and may be written; null otherwise.
    char *editedValue(const Field &field, bool kindWrittenHere) const
    {
        const bool editing = m_table.m_state == Table::State::Edit || m_table.m_state == Table::State::Insert;
        return kindWrittenHere && editing && !field.isReadOnly() ? m_table.m_buffer.data() + field.offset() : nullptr;
    }

    Table &m_table;
};

} // namespace dbase
