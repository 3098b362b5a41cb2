#include "platform/dbase/Field.h"

#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/FieldCodec.h"
#include "platform/dbase/Table.h"

#include <cmath>

namespace dbase {

Field::Field(Table &table, int index, int offset, FieldDef def, bool lookup)
    : m_table(table), m_index(index), m_offset(offset), m_def(std::move(def)), m_lookup(lookup),
      m_label(QString::fromLatin1(m_def.name)), m_width(m_def.length)
{
}

bool Field::isNull() const
{
    if (m_lookup || m_def.type == FieldType::Memo)
        return asBytes().isEmpty();
    return storedValue(m_table.rawValue(*this)).isEmpty();
}

QByteArray Field::asBytes() const
{
    if (m_lookup)
        return m_table.lookupValue(m_index);
    if (m_def.type == FieldType::Memo)
        return m_table.memoValue(m_index);
    return storedBytes().toByteArray();
}

namespace {

// The errors of the readers, built apart from them: fields are read far more
// often than they fail.
[[noreturn, gnu::noinline, gnu::cold]] void throwNotKeptInRow(const Field &field, const Table &table)
{
    throw DatabaseError(QStringLiteral("Field %1 of table %2 is not kept in the row.")
                            .arg(QString::fromLatin1(field.name()), table.tableName()));
}

[[noreturn, gnu::noinline, gnu::cold]] void throwNotANumber(const Field &field, const Table &table,
                                                            QByteArrayView raw)
{
    throw DatabaseError(QStringLiteral("Field %1 of row %2 of table %3 holds \"%4\", which is not a number.")
                            .arg(QString::fromLatin1(field.name()))
                            .arg(table.recNo())
                            .arg(table.tableName(), fromCp1252(storedValue(raw))));
}

} // namespace

QByteArrayView Field::storedBytes() const
{
    if (m_lookup || m_def.type == FieldType::Memo)
        throwNotKeptInRow(*this, m_table);
    const QByteArrayView raw = m_table.rawValue(*this);
    if (m_def.type == FieldType::Character)
        return storedText(raw);
    return storedValue(raw);
}

double Field::asDouble() const
{
    if (m_lookup || m_def.type == FieldType::Memo)
        return storedNumber(asBytes()).value_or(0.0);
    // A field kept in the row is read in place: the number skips the blanks
    // around a character field's text as it skips those of any other.
    const QByteArrayView raw = m_table.rawValue(*this);
    const std::optional<double> number = storedNumber(raw);
    // A value another program wrote in a number field that is no number is
    // never taken for 0.
    if (!number && (m_def.type == FieldType::Numeric || m_def.type == FieldType::Float) && !storedValue(raw).isEmpty())
        throwNotANumber(*this, m_table, raw);
    return number.value_or(0.0);
}

int Field::asInt() const
{
    return int(std::lround(asDouble()));
}

bool Field::asBool() const
{
    if (m_def.type == FieldType::Logical)
        return storedLogical(m_table.rawValue(*this)).value_or(false);
    return asDouble() != 0;
}

QDate Field::asDate() const
{
    return storedDate(m_table.rawValue(*this));
}

namespace {

// What a text means to a field of a kind not written as it is: a number, a
// truth or a date, through the field's own writers.
[[gnu::noinline]] void setFromText(Field &field, QByteArrayView text)
{
    switch (field.type()) {
    case FieldType::Numeric:
    case FieldType::Float:
        if (text.trimmed().isEmpty()) {
            field.clear();
        } else {
            const std::optional<double> number = storedNumber(text);
            if (!number)
                throw DatabaseError(QStringLiteral("\"%1\" is not a number for field %2.")
                                        .arg(QString::fromLatin1(text), QString::fromLatin1(field.name())));
            field.setDouble(*number);
        }
        return;
    case FieldType::Logical:
        if (const std::optional<bool> value = storedLogical(text.trimmed()))
            field.setBool(*value);
        else
            field.clear();
        return;
    case FieldType::Date:
        field.setDate(storedDate(text));
        return;
    case FieldType::Character:
    case FieldType::Memo:
        break;
    }
}

} // namespace

// Text, the most written, goes straight into the row; the other kinds read it first.
void Field::setBytes(QByteArrayView text)
{
    if (m_def.type == FieldType::Character) {
        putText(m_table.writableValue(*this), m_def.length, text);
        m_table.fieldWritten(*this);
    } else if (m_def.type == FieldType::Memo) {
        m_table.setMemo(*this, text);
    } else {
        setFromText(*this, text);
    }
}

void Field::setDouble(double value)
{
    if (m_def.type != FieldType::Numeric && m_def.type != FieldType::Float) {
        setBytes(QByteArray::number(value, 'g', 15));
        return;
    }
    char *raw = m_table.writableValue(*this);
    putNumber(raw, m_def, value);
    m_table.fieldWritten(*this);
}

void Field::setInt(int value)
{
    if (m_def.type != FieldType::Numeric && m_def.type != FieldType::Float) {
        setDouble(value);
        return;
    }
    putInteger(m_table.writableValue(*this), m_def, value);
    m_table.fieldWritten(*this);
}

void Field::setBool(bool value)
{
    if (m_def.type != FieldType::Logical) {
        setInt(value ? 1 : 0);
        return;
    }
    putLogical(m_table.writableValue(*this), value);
    m_table.fieldWritten(*this);
}

void Field::setDate(QDate value)
{
    if (m_def.type != FieldType::Date)
        throw DatabaseError(QStringLiteral("Field %1 is not a date.").arg(QString::fromLatin1(name())));
    putDate(m_table.writableValue(*this), value);
    m_table.fieldWritten(*this);
}

void Field::clear()
{
    if (m_def.type == FieldType::Memo) {
        m_table.setMemo(*this, {});
        return;
    }
    putBlank(m_table.writableValue(*this), m_def.length);
    m_table.fieldWritten(*this);
}

void Field::copyDisplay(const Field &other)
{
    m_label = other.m_label;
    m_width = other.m_width;
    m_visible = other.m_visible;
    m_readOnly = other.m_readOnly;
}

} // namespace dbase
