#pragma once

#include "platform/dbase/FieldDef.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>

#include <cstdint>

class QIODevice;

namespace dbase {

// Where each field lies in a record of a dBase III file. Byte 0 of a record is
// the deleted flag ('*' deleted, ' ' live); the fields follow without gaps.
class DbfLayout
{
public:
    DbfLayout() = default;
    // Throws DatabaseError for a definition that no dBase reader would accept.
    explicit DbfLayout(QList<FieldDef> fields);

    const QList<FieldDef> &fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef &field(int i) const { return m_fields[i]; }
    int indexOf(QByteArrayView name) const;
    int offset(int i) const { return m_offsets[i]; }
    int recordLength() const { return m_recordLength; }
    int headerLength() const { return 32 + 32 * fieldCount() + 1; }
    bool hasMemo() const;

    QByteArrayView raw(const char *record, int i) const { return {record + m_offsets[i], m_fields[i].length}; }
    char *raw(char *record, int i) const { return record + m_offsets[i]; }
    QByteArray blankRecord() const { return QByteArray(m_recordLength, ' '); }

private:
    QList<FieldDef> m_fields;
    QList<int> m_offsets;
    int m_recordLength = 1;
};

// Language driver byte for Windows ANSI (code page 1252), what the layer
// writes into the tables it creates.
inline constexpr std::uint8_t LanguageCp1252 = 0x03;

// The version byte of a dBase IV table with memos, whose memo blocks start
// with a header of their own.
inline constexpr std::uint8_t VersionDbase4Memo = 0x8B;

struct DbfHeader
{
    std::uint8_t version = 0;
    std::uint8_t languageDriver = LanguageCp1252;
    DbfLayout layout;
    std::uint32_t recordCount = 0;
    int headerLength = 0;
    bool productionIndex = false;
};

inline constexpr char DeletedFlag = '*';
inline constexpr char LiveFlag = ' ';
inline constexpr char EndOfFile = 0x1A;

// Byte of the file header that tells dBase readers to open the production
// index (.MDX) beside the table with it.
inline constexpr int ProductionIndexFlagOffset = 28;

// The 32-byte file header, the field descriptors and their terminator.
QByteArray encodeHeader(const DbfLayout &layout, std::uint32_t recordCount, QDate updated,
                        bool productionIndex = false);
// The first 32 bytes only, for rewriting the record count after an append.
QByteArray encodeHeaderStart(const DbfLayout &layout, std::uint32_t recordCount, QDate updated,
                             bool productionIndex = false, std::uint8_t languageDriver = LanguageCp1252);
// Reads, from the start of the file, and checks a header against the size of
// the file it came from, in two reads of the file whatever its field count.
// Throws DatabaseError naming what is wrong.
DbfHeader readHeader(QIODevice &file, qint64 fileSize);

} // namespace dbase
