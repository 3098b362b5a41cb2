/*
 * Turns the driver byte of a table's header into one of four kinds and converts or checks texts by
 * that kind, in place. The record methods run the two text methods over the Character fields of
 * packed records, while checkRead runs one on a copy. Windows 1252 passes through untouched; in a
 * page that is not converted, texts are only checked, and a byte of 0x80 or more throws.
 */
#include "platform/dbase/StoredCodePage.h"

#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"

#include <algorithm>
#include <array>

namespace dbase {

namespace {

// The language drivers of each page, from the dBase table of drivers.
constexpr std::array<std::uint8_t, 5> Drivers1252 = {0x00, 0x03, 0x57, 0x58, 0x59};
constexpr std::array<std::uint8_t, 10> Drivers437 = {0x01, 0x09, 0x0B, 0x0D, 0x0F, 0x11, 0x15, 0x18, 0x19, 0x1B};
constexpr std::array<std::uint8_t, 11> Drivers850 = {0x02, 0x0A, 0x0E, 0x10, 0x12, 0x14,
                                                     0x16, 0x1A, 0x1D, 0x25, 0x37};

template <std::size_t N>
bool among(const std::array<std::uint8_t, N> &drivers, std::uint8_t driver)
{
    return std::ranges::find(drivers, driver) != drivers.end();
}

template <class F>
void forEachText(const DbfLayout &layout, char *record, F &&f)
{
    for (int i = 0; i < layout.fieldCount(); ++i)
        if (layout.field(i).type == FieldType::Character)
            f(layout.raw(record, i), layout.field(i).length);
}

} // namespace

// The kind is settled once here and later calls only switch on it; a driver found in none of the
// three tables becomes Unconverted.
StoredCodePage::StoredCodePage(std::uint8_t driver)
    : m_driver(driver),
      m_kind(among(Drivers1252, driver)  ? Kind::Cp1252
             : among(Drivers437, driver) ? Kind::Dos437
             : among(Drivers850, driver) ? Kind::Dos850
                                         : Kind::Unconverted)
{
}

void StoredCodePage::textToCp1252(char *text, qsizetype size, const QString &file) const
{
    switch (m_kind) {
    case Kind::Cp1252:
        return;
    case Kind::Dos437:
        return dosToCp1252(DosCodePage::Cp437, text, size);
    case Kind::Dos850:
        return dosToCp1252(DosCodePage::Cp850, text, size);
    case Kind::Unconverted:
        // Serves both directions, since textToFile only checks in this case and leaves the bytes
        // as they are.
        textToFile(text, size, file);
        return;
    }
}

void StoredCodePage::textToFile(char *text, qsizetype size, const QString &file) const
{
    switch (m_kind) {
    case Kind::Cp1252:
        return;
    case Kind::Dos437:
        return cp1252ToDos(DosCodePage::Cp437, text, size);
    case Kind::Dos850:
        return cp1252ToDos(DosCodePage::Cp850, text, size);
    case Kind::Unconverted:
        // The cast matters where char is signed: byte 0xE9 would be -23 there and pass as less
        // than 0x80.
        if (std::any_of(text, text + size, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            throw DatabaseError(QStringLiteral("The table %1 stores its texts in a code page this program does not "
                                               "convert (language driver 0x%2): a text holds a character outside "
                                               "plain ASCII.")
                                    .arg(file)
                                    .arg(m_driver, 2, 16, QChar(u'0')));
        return;
    }
}

void StoredCodePage::recordsToCp1252(const DbfLayout &layout, QByteArray &records, int count, const QString &file) const
{
    // Texts of a page not converted are looked at when they are read.
    if (m_kind == Kind::Cp1252 || m_kind == Kind::Unconverted)
        return;
    // The offset is computed in qsizetype because row times record length can exceed an int, as
    // with 70000 rows of 40000 bytes.
    for (int row = 0; row < count; ++row)
        forEachText(layout, records.data() + qsizetype(row) * layout.recordLength(),
                    [&](char *text, int length) { textToCp1252(text, length, file); });
}

QByteArray StoredCodePage::recordToFile(const DbfLayout &layout, QByteArrayView record, const QString &file) const
{
    // The copy is what gets converted, so the caller's record keeps the form held in memory.
    QByteArray stored = record.toByteArray();
    recordsToFile(layout, stored.data(), 1, file);
    return stored;
}

void StoredCodePage::recordsToFile(const DbfLayout &layout, char *records, int count, const QString &file) const
{
    // Unconverted is not skipped here, unlike in recordsToCp1252, so a text that cannot be stored
    // throws out of this call.
    if (m_kind == Kind::Cp1252)
        return;
    for (int row = 0; row < count; ++row)
        forEachText(layout, records + qsizetype(row) * layout.recordLength(),
                    [&](char *text, int length) { textToFile(text, length, file); });
}

void StoredCodePage::checkRead(QByteArrayView text, const QString &file) const
{
    if (!checksOnRead())
        return;
    // textToCp1252 needs writable bytes, so a copy is checked and then dropped.
    QByteArray copy = text.toByteArray();
    textToCp1252(copy.data(), copy.size(), file);
}

} // namespace dbase
