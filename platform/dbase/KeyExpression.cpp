/*
 * Resolves the field names of a key text to field numbers once, in the constructor, and compares
 * raw records through those numbers. Both compare methods stop at the first field that differs.
 * The layout is held by pointer and must outlive the key.
 */
#include "platform/dbase/KeyExpression.h"

#include "platform/dbase/DbError.h"

namespace dbase {

KeyExpression::KeyExpression(QByteArrayView expression, const DbfLayout &layout, char separator)
    : m_layout(&layout)
{
    // An empty expression still splits into one empty part, which is looked up like a name.
    for (const QByteArray &part : expression.toByteArray().split(separator)) {
        const int f = layout.indexOf(part.trimmed());
        if (f < 0)
            throw DatabaseError(QStringLiteral("Unknown field \"%1\" in the key \"%2\".")
                                    .arg(QString::fromLatin1(part.trimmed()), QString::fromLatin1(expression)));
        if (layout.field(f).type == FieldType::Memo)
            throw DatabaseError(QStringLiteral("A memo field cannot be part of a key."));
        m_fields.append(f);
        if (!m_text.isEmpty())
            m_text += '+';
        // The text is rebuilt with the layout's own names and '+', whatever separator came in.
        m_text += layout.field(f).name;
    }
}

int KeyExpression::compare(const char *a, const char *b) const
{
    for (int f : m_fields)
        if (const int c = compareField(m_layout->field(f), m_layout->raw(a, f), m_layout->raw(b, f)))
            return c;
    return 0;
}

int KeyExpression::compareToValues(const char *record, const QList<KeyValue> &values) const
{
    const qsizetype n = std::min(values.size(), m_fields.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int f = m_fields[i];
        if (const int c = compareFieldToValue(m_layout->field(f), m_layout->raw(record, f), values[i]))
            return c;
    }
    return 0;
}

} // namespace dbase
