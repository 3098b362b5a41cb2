#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace dbase {

enum class FieldType : char {
    Character = 'C',
    Numeric = 'N',
    Float = 'F',
    Logical = 'L',
    Date = 'D',
    Memo = 'M',
};

// A dBase header keeps 10 characters of a field name: a longer name is stored
// as its first 10 and found by them, so code may spell the whole name.
inline constexpr int StoredNameLength = 10;
bool sameFieldName(QByteArrayView stored, QByteArrayView asked);

struct FieldDef
{
    QByteArray name;
    FieldType type = FieldType::Character;
    int length = 1;
    int decimals = 0;

    static FieldDef text(QByteArray name, int length) { return {std::move(name), FieldType::Character, length, 0}; }
    static FieldDef numeric(QByteArray name, int length = 10, int decimals = 0)
    {
        return {std::move(name), FieldType::Numeric, length, decimals};
    }
    static FieldDef logical(QByteArray name) { return {std::move(name), FieldType::Logical, 1, 0}; }
    static FieldDef date(QByteArray name) { return {std::move(name), FieldType::Date, 8, 0}; }
    static FieldDef memo(QByteArray name) { return {std::move(name), FieldType::Memo, 10, 0}; }

    bool operator==(const FieldDef &other) const;
};

// An index tag: a name and either one field name or fields joined by '+'
// (TURNO+NIVEL+CURSO+GRUPO). Always ascending.
struct IndexDef
{
    QByteArray name;
    QByteArray expression;

    bool operator==(const IndexDef &) const = default;
};

struct TableDef
{
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    // The tags are also written to a dBase production index (.MDX) beside
    // the table, for readers outside this program.
    bool productionIndex = false;

    // Field names are compared without regard to case, as dBase stores them upper case.
    int fieldIndex(QByteArrayView name) const;
};

// Same fields in the same order with the same kinds and sizes; indexes are not compared.
bool sameStructure(const TableDef &a, const TableDef &b);

} // namespace dbase
