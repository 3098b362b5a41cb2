/*
 * Decides when field names, fields and table structures count as the same; each check compares
 * names through sameFieldName, so lookup and structure comparison agree.
 */
#include "platform/dbase/FieldDef.h"

#include <algorithm>

namespace dbase {

bool sameFieldName(QByteArrayView stored, QByteArrayView asked)
{
    // Trimmed before the cut, so blanks around a name use up none of its ten characters.
    auto head = [](QByteArrayView name) { return name.first(std::min<qsizetype>(name.size(), StoredNameLength)); };
    return head(stored.trimmed()).compare(head(asked.trimmed()), Qt::CaseInsensitive) == 0;
}

bool FieldDef::operator==(const FieldDef &other) const
{
    return sameFieldName(name, other.name) && type == other.type
        && length == other.length && decimals == other.decimals;
}

int TableDef::fieldIndex(QByteArrayView name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (sameFieldName(fields[i].name, name))
            return i;
    return -1;
}

bool sameStructure(const TableDef &a, const TableDef &b)
{
    return a.fields == b.fields;
}

} // namespace dbase
