#include "platform/dbase/FieldDef.h"

namespace dbase {

bool FieldDef::operator==(const FieldDef &other) const
{
    return name.compare(other.name, Qt::CaseInsensitive) == 0 && type == other.type
        && length == other.length && decimals == other.decimals;
}

int TableDef::fieldIndex(QByteArrayView name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (QByteArrayView(fields[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool sameStructure(const TableDef &a, const TableDef &b)
{
    return a.fields == b.fields;
}

} // namespace dbase
