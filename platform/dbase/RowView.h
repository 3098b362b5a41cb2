#pragma once

#include "platform/dbase/FieldCodec.h"
#include "platform/dbase/Table.h"

#include <QByteArrayView>

#include <optional>

namespace dbase {

// The fields of the record a table's fields read now, read in place with the
// record found once for all of them: what Field::storedBytes(), isNull(),
// asInt() and asBool() give, for a reader of many fields of each row. Valid
// until the table moves, changes mode or writes its row.
class RowView
{
public:
    explicit RowView(const Table &table)
        : m_table(table), m_record(table.activeRecord()),
          m_checksTexts(m_record && table.m_file->codePage().checksOnRead())
    {
    }

    // Throws DatabaseError for a lookup or memo field, as storedBytes() does.
    QByteArrayView storedBytes(const Field &field) const
    {
        if (!keptInRow(field))
            return field.storedBytes();
        const QByteArrayView raw = rawOf(field);
        if (field.type() != FieldType::Character)
            return storedValue(raw);
        if (m_checksTexts)
            m_table.m_file->codePage().checkRead(raw, m_table.m_file->path());
        return storedText(raw);
    }

    bool isNull(const Field &field) const
    {
        if (!keptInRow(field) || field.type() == FieldType::Character)
            return field.isNull();
        return storedValue(rawOf(field)).isEmpty();
    }

    // A number field holding a plain whole number is read here; anything
    // else, and any other kind of field, as the field reads it.
    int asInt(const Field &field) const
    {
        const bool number = field.type() == FieldType::Numeric || field.type() == FieldType::Float;
        if (keptInRow(field) && number)
            if (const std::optional<int> whole = plainWhole(rawOf(field)))
                return *whole;
        return field.asInt();
    }

    bool asBool(const Field &field) const
    {
        if (keptInRow(field) && field.type() == FieldType::Logical)
            return storedLogical(rawOf(field)).value_or(false);
        return field.asBool();
    }

private:
    bool keptInRow(const Field &field) const
    {
        return m_record && !field.isLookup() && field.type() != FieldType::Memo;
    }
    QByteArrayView rawOf(const Field &field) const { return QByteArrayView(m_record + field.offset(), field.size()); }

    // Blanks, a minus or not, one to nine digits, then only blanks or NULs:
    // the whole numbers the tables hold, exact as a double and as an int.
    static std::optional<int> plainWhole(QByteArrayView raw)
    {
        const char *p = raw.data();
        const char *const end = p + raw.size();
        while (p != end && *p == ' ')
            ++p;
        const bool negative = p != end && *p == '-';
        if (negative)
            ++p;
        int value = 0;
        const char *const digits = p;
        for (; p != end && *p >= '0' && *p <= '9' && p - digits < 9; ++p)
            value = value * 10 + (*p - '0');
        if (p == digits)
            return std::nullopt;
        // A tenth digit is no blank either.
        for (; p != end; ++p)
            if (*p != ' ' && *p != '\0')
                return std::nullopt;
        return negative ? -value : value;
    }

    const Table &m_table;
    const char *m_record;
    // Texts of a code page the layer does not convert are looked at as read.
    bool m_checksTexts;
};

} // namespace dbase
