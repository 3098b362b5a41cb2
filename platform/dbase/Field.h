#pragma once

#include "platform/dbase/FieldDef.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace dbase {

class Table;

// One column of a table as its users see it: the value in the table's current
// record (the edit buffer while editing) and how grids show it. Text is
// cp1252 bytes without trailing blanks. A lookup field reads its value from
// another table and cannot be written.
class Field
{
public:
    // offset: where the field starts in a row of the table's file; a lookup
    // field has none.
    Field(Table &table, int index, int offset, FieldDef def, bool lookup);

    const QByteArray &name() const { return m_def.name; }
    const FieldDef &def() const { return m_def; }
    FieldType type() const { return m_def.type; }
    int size() const { return m_def.length; }
    int decimals() const { return m_def.decimals; }
    int index() const { return m_index; }
    int offset() const { return m_offset; }
    bool isLookup() const { return m_lookup; }

    QString displayLabel() const { return m_label; }
    void setDisplayLabel(const QString &label) { m_label = label; }
    int displayWidth() const { return m_width; }
    void setDisplayWidth(int width) { m_width = width; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isReadOnly() const { return m_readOnly || m_lookup; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Label, width, visibility and read-only flag of other.
    void copyDisplay(const Field &other);

    bool isNull() const;
    QByteArray asBytes() const;
    // What asBytes gives, read in place for a field stored in the row: valid
    // until the table moves or the row is written. Throws DatabaseError for
    // a lookup or memo field.
    QByteArrayView storedBytes() const;
    double asDouble() const;
    // Numeric fields rounded to the nearest integer; callers that keep 16 bits narrow it themselves.
    int asInt() const;
    bool asBool() const;
    QDate asDate() const;

    // Writers need the table in edit, insert or key mode; they throw DatabaseError otherwise.
    void setBytes(QByteArrayView text);
    void setDouble(double value);
    void setInt(int value);
    void setBool(bool value);
    void setDate(QDate value);
    void clear();

private:
    Table &m_table;
    int m_index;
    int m_offset;
    FieldDef m_def;
    bool m_lookup;
    QString m_label;
    int m_width;
    bool m_visible = true;
    bool m_readOnly = false;
};

} // namespace dbase
