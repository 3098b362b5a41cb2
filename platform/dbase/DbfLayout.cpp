/*
 * Converts between a table's field list and the bytes that open a dBase III file. The DbfLayout
 * constructor checks and normalises field definitions and derives the offsets and record length,
 * whether the fields come from a caller or from a file. encodeHeader starts with the bytes of
 * encodeHeaderStart, so a full header and a rewritten start agree on their first 32 bytes.
 * readHeader goes the other way: it takes the header into memory, decodes it, hands the fields to
 * the same constructor and then holds the declared lengths and record count against the result and
 * the file's size. Refusals are thrown as DatabaseError.
 */
#include "platform/dbase/DbfLayout.h"

#include "platform/BinaryStream.h"
#include "platform/dbase/DbError.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace dbase {

namespace {

constexpr std::uint8_t VersionPlain = 0x03;
constexpr std::uint8_t VersionWithMemo = 0x83;
constexpr std::uint8_t DescriptorEnd = 0x0D;
// A descriptor's name slot, closing zero included, so a usable name has at most 10 characters.
constexpr int NameBytes = 11;
constexpr int LanguageDriverOffset = 29;
// Widths are stored in a single byte; a larger limit than 255 would wrap when encodeHeader casts
// them.
constexpr int MaxFieldLength = 254;

// The empty test has to come first because the last line reads name[0]. The casts matter too: a
// negative char passed to isalnum or isalpha is undefined behaviour.
bool validName(QByteArrayView name)
{
    if (name.isEmpty() || name.size() >= NameBytes)
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return std::isalpha(static_cast<unsigned char>(name[0]));
}

// Why a field of this kind cannot have this width and these decimals;
// empty when it can. Numbers as wide as a text field are read as doubles.
QString shapeFault(const FieldDef &f)
{
    // Decimals must stay below the width, so a number of width 5 with 2 decimals passes and one of
    // width 2 with 2 decimals does not. The kinds with a fixed width are judged by that width
    // alone.
    switch (f.type) {
    case FieldType::Character:
        if (f.length >= 1 && f.length <= MaxFieldLength && f.decimals == 0)
            return {};
        return QStringLiteral("a text field takes 1 to %1 characters and no decimals").arg(MaxFieldLength);
    case FieldType::Numeric:
    case FieldType::Float:
        if (f.length >= 1 && f.length <= MaxFieldLength && f.decimals >= 0 && f.decimals < f.length)
            return {};
        return QStringLiteral("a number takes 1 to %1 characters, with fewer decimals than characters")
            .arg(MaxFieldLength);
    case FieldType::Logical:
        return f.length == 1 ? QString() : QStringLiteral("a logical field takes 1 character");
    case FieldType::Date:
        return f.length == 8 ? QString() : QStringLiteral("a date field takes 8 characters");
    case FieldType::Memo:
        return f.length == 10 ? QString() : QStringLiteral("a memo field takes 10 characters");
    }
    // Reached when the type holds a value that none of the cases names, which a cast from a byte
    // can produce.
    return QStringLiteral("its kind is not supported");
}

} // namespace

// Offsets follow from the order of the fields, and the length starts at 1 for the deleted flag.
// Widths 10, 8 and 1 give offsets 1, 11 and 19 and a record length of 20.
DbfLayout::DbfLayout(QList<FieldDef> fields) : m_fields(std::move(fields))
{
    if (m_fields.isEmpty())
        throw DatabaseError(QStringLiteral("A table needs at least one field."));
    for (int i = 0; i < m_fields.size(); ++i) {
        FieldDef &f = m_fields[i];
        // Cut and upper-cased before the checks, so two names that differ only in case or beyond
        // the cut count as duplicates below.
        f.name = f.name.left(StoredNameLength).toUpper();
        if (!validName(f.name))
            throw DatabaseError(QStringLiteral("Invalid field name \"%1\".").arg(QString::fromLatin1(f.name)));
        if (const QString fault = shapeFault(f); !fault.isEmpty())
            throw DatabaseError(QStringLiteral("Invalid size for field %1 (type '%2', width %3, %4 decimals): %5.")
                                    .arg(QString::fromLatin1(f.name), QChar::fromLatin1(char(f.type)))
                                    .arg(f.length)
                                    .arg(f.decimals)
                                    .arg(fault));
        for (int j = 0; j < i; ++j)
            if (m_fields[j].name == f.name)
                throw DatabaseError(QStringLiteral("Duplicate field name %1.").arg(QString::fromLatin1(f.name)));
        // The length so far is this field's offset, so it must be stored before the field's own
        // width is added.
        m_offsets.append(m_recordLength);
        m_recordLength += f.length;
    }
    // Both lengths go into 16-bit header fields, and encodeHeaderStart casts them without a test
    // of its own. For the header this means at most 2046 fields: 32 + 32 * 2046 + 1 is 65505,
    // while one more gives 65537.
    if (m_recordLength > 0xFFFF || headerLength() > 0xFFFF)
        throw DatabaseError(QStringLiteral("The record is too long for a dBase table."));
}

// Gives the first match in field order, or -1 when there is none; callers must test for that
// before using it as an index.
int DbfLayout::indexOf(QByteArrayView name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (sameFieldName(m_fields[i].name, name))
            return i;
    return -1;
}

bool DbfLayout::hasMemo() const
{
    return std::any_of(m_fields.begin(), m_fields.end(),
                       [](const FieldDef &f) { return f.type == FieldType::Memo; });
}

// The writes must add up to 32 bytes in exactly this order: 12 bytes up to the record length, 16
// reserved, then the index flag at offset 28, the language driver at 29 and 2 more bytes.
QByteArray encodeHeaderStart(const DbfLayout &layout, std::uint32_t recordCount, QDate updated, bool productionIndex,
                             std::uint8_t languageDriver)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BinaryWriter out(buffer);
    out.write(layout.hasMemo() ? VersionWithMemo : VersionPlain);
    // The year is kept as a count from 1900 in one byte, so 2024 is stored as 124.
    out.write(std::uint8_t(updated.year() - 1900));
    out.write(std::uint8_t(updated.month()));
    out.write(std::uint8_t(updated.day()));
    out.write(recordCount);
    out.write(std::uint16_t(layout.headerLength()));
    out.write(std::uint16_t(layout.recordLength()));
    const std::uint8_t reserved[16] = {};
    out.write(reserved);
    out.write(std::uint8_t(productionIndex ? 1 : 0));
    out.write(languageDriver);
    const std::uint8_t tail[2] = {};
    out.write(tail);
    return bytes;
}

// No language driver is passed on, so the header gets the declaration's default, code page 1252.
// The result is as long as layout.headerLength() says: 97 bytes for two fields.
QByteArray encodeHeader(const DbfLayout &layout, std::uint32_t recordCount, QDate updated, bool productionIndex)
{
    QByteArray bytes = encodeHeaderStart(layout, recordCount, updated, productionIndex);
    for (const FieldDef &f : layout.fields()) {
        // Starting from zeros ends the name and fills the bytes not set below. Replacing as many
        // bytes as the name has keeps the descriptor at 32.
        QByteArray descriptor(32, '\0');
        descriptor.replace(0, f.name.size(), f.name);
        descriptor[11] = char(f.type);
        descriptor[16] = char(std::uint8_t(f.length));
        descriptor[17] = char(std::uint8_t(f.decimals));
        bytes += descriptor;
    }
    bytes += char(DescriptorEnd);
    return bytes;
}

namespace {

// From the start of a table's file, all readHeader may read of it: the
// 32-byte file header and its field list up to one descriptor past the
// header's declared length, as far as the file reaches.
QByteArray headerBytes(QIODevice &file, qint64 fileSize)
{
    constexpr qint64 FileHeaderBytes = 32;
    constexpr int HeaderLengthOffset = 8;
    constexpr qint64 DescriptorBytes = 32;
    // A file shorter than this is returned as it is; readHeader then fails to read its fields and
    // reports it as too short.
    QByteArray bytes = file.read(std::min(fileSize, FileHeaderBytes));
    if (bytes.size() < FileHeaderBytes)
        return bytes;
    // The bytes are low first, and without the casts one of 0x80 or more could be taken as
    // negative. 0x61 followed by 0x01 gives 353, the length for ten fields, so up to 385 bytes are
    // wanted.
    const qint64 declared = qint64(std::uint8_t(bytes[HeaderLengthOffset]))
        | qint64(std::uint8_t(bytes[HeaderLengthOffset + 1])) << 8;
    // readHeader reads a descriptor while the one before it ended within the
    // declared length, so at most one descriptor past it.
    const qint64 wanted = std::min(fileSize, declared + DescriptorBytes);
    if (wanted > FileHeaderBytes)
        bytes += file.read(wanted - FileHeaderBytes);
    return bytes;
}

} // namespace

DbfHeader readHeader(QIODevice &file, qint64 fileSize)
{
    // Taken in two reads and checked in memory: on an unbuffered file each
    // small read below would be a read of the disk.
    QByteArray bytes = headerBytes(file, fileSize);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    BinaryReader in(device);
    std::uint8_t version = 0, yy = 0, mm = 0, dd = 0;
    std::uint32_t count = 0;
    std::uint16_t headerLength = 0, recordLength = 0;
    // Holds bytes 12 to 31 of the file, which is why the offsets used on it below have 12
    // subtracted.
    std::uint8_t reserved[20];
    in.read(version);
    in.read(yy);
    in.read(mm);
    in.read(dd);
    in.read(count);
    in.read(headerLength);
    in.read(recordLength);
    in.read(reserved);
    if (!in.ok())
        throw DatabaseError(QStringLiteral("The file is too short to be a dBase table."));
    // Only the low three bits count, so 0x03, 0x83 and 0x8B all pass. The whole byte is handed on
    // in the result for callers that must tell them apart.
    if ((version & 0x07) != 0x03)
        throw DatabaseError(QStringLiteral("Not a dBase III table (version byte 0x%1).").arg(version, 2, 16, QChar(u'0')));
    if (headerLength < 32 + 32 + 1)
        throw DatabaseError(QStringLiteral("The table header's length %1 is shorter than the 65 bytes of a header "
                                           "with one field.")
                                .arg(headerLength));
    if (headerLength > fileSize)
        throw DatabaseError(
            QStringLiteral("The table header's length %1 is larger than the file's %2 bytes.").arg(headerLength).arg(fileSize));

    QList<FieldDef> fields;
    // The first byte is read alone because it is either the end mark or the start of another
    // descriptor's name.
    for (;;) {
        const qint64 at = device.pos();
        char first = 0;
        if (!in.readBytes(&first, 1))
            throw DatabaseError(QStringLiteral("The field list has no end mark 0x0D before the end of the file."));
        if (std::uint8_t(first) == DescriptorEnd)
            break;
        char descriptor[31];
        // A descriptor may end exactly at the declared length. With a length of 96 and two fields
        // the mark is then found at byte 96, and the later comparison with the 97 bytes needed
        // refuses the header.
        if (!in.readBytes(descriptor, sizeof descriptor) || device.pos() > headerLength)
            throw DatabaseError(QStringLiteral("The field list is not ended by 0x0D within the header's length %1: "
                                               "byte %2 holds 0x%3.")
                                    .arg(headerLength)
                                    .arg(at)
                                    .arg(std::uint8_t(first), 2, 16, QChar(u'0')));
        // With the first byte already taken, indexes into descriptor are one lower than in
        // encodeHeader: type at 10 instead of 11, width at 15, decimals at 16.
        char name[NameBytes] = {first};
        std::memcpy(name + 1, descriptor, NameBytes - 1);
        FieldDef f;
        // Stops at the first zero, or after 11 bytes when the name has none.
        f.name = QByteArray(name, int(qstrnlen(name, NameBytes)));
        f.type = FieldType(descriptor[10]);
        f.length = std::uint8_t(descriptor[15]);
        f.decimals = std::uint8_t(descriptor[16]);
        const char t = descriptor[10];
        if (t != 'C' && t != 'N' && t != 'F' && t != 'L' && t != 'D' && t != 'M')
            throw DatabaseError(QStringLiteral("Field %1 has an unsupported type '%2'.")
                                    .arg(QString::fromLatin1(f.name), QChar::fromLatin1(t)));
        fields.append(f);
    }
    DbfHeader header;
    try {
        header.layout = DbfLayout(fields);
    } catch (const DatabaseError &e) {
        throw DatabaseError(QStringLiteral("The table's field list is damaged: %1").arg(e.message()));
    }
    // A shorter header would put the first row inside the field list.
    if (headerLength < header.layout.headerLength())
        throw DatabaseError(QStringLiteral("The table header's length %1 is shorter than the %2 bytes its %3 fields need.")
                                .arg(headerLength)
                                .arg(header.layout.headerLength())
                                .arg(header.layout.fieldCount()));
    // The widths plus the flag byte must give the declared length, or the computed offsets would
    // drift from the rows.
    if (header.layout.recordLength() != recordLength)
        throw DatabaseError(QStringLiteral("The record length in the header does not match its fields."));
    // Widened to 64 bits because a 32-bit count times the record length can overflow. Extra bytes
    // after the counted rows are accepted, such as a record appended but not yet counted.
    if (headerLength + qint64(count) * recordLength > fileSize)
        throw DatabaseError(QStringLiteral("The table is truncated: it declares %1 records but the file is shorter.").arg(count));
    header.recordCount = count;
    // The declared length is kept, not the computed one, since a header may be longer than its
    // fields need and the rows start after it.
    header.headerLength = headerLength;
    header.productionIndex = reserved[ProductionIndexFlagOffset - 12] != 0;
    header.languageDriver = reserved[LanguageDriverOffset - 12];
    header.version = version;
    return header;
}

} // namespace dbase
