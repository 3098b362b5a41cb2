#pragma once

#include "platform/dbase/DbfLayout.h"
#include "platform/dbase/FieldCodec.h"

#include <QList>

namespace dbase {

// The key of an index: one field or several joined by '+' ("TURNO+NIVEL").
// Keys compare field by field, each in its own kind's order.
class KeyExpression
{
public:
    KeyExpression() = default;
    // Throws DatabaseError for an unknown or memo field.
    KeyExpression(QByteArrayView expression, const DbfLayout &layout, char separator = '+');

    bool isEmpty() const { return m_fields.isEmpty(); }
    const QList<int> &fields() const { return m_fields; }
    QByteArray text() const { return m_text; }

    int compare(const char *a, const char *b) const;
    // Compares only the first values.size() fields of the key: a partial key
    // matches every record that begins with it.
    int compareToValues(const char *record, const QList<KeyValue> &values) const;

private:
    const DbfLayout *m_layout = nullptr;
    QList<int> m_fields;
    QByteArray m_text;
};

} // namespace dbase
