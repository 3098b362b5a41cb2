#pragma once

#include "platform/dbase/DbfLayout.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace dbase {

// The code page a table's texts are stored in, from the language driver byte
// of its header. Windows 1252 (and no driver stated) is what the layer holds
// in memory; the DOS pages 437 and 850 are converted on the way in and out;
// any other page is read and written only where its texts are plain ASCII.
class StoredCodePage
{
public:
    explicit StoredCodePage(std::uint8_t driver = LanguageCp1252);

    std::uint8_t driver() const { return m_driver; }
    // Texts must be looked at as they are read: a page not converted.
    bool checksOnRead() const { return m_kind == Kind::Unconverted; }
    // The file holds the texts as the layer does: nothing to convert or check.
    bool storesAsHeld() const { return m_kind == Kind::Cp1252; }

    // The text fields of count records as the layer holds them.
    void recordsToCp1252(const DbfLayout &layout, QByteArray &records, int count, const QString &file) const;
    // One record as the file must hold it.
    QByteArray recordToFile(const DbfLayout &layout, QByteArrayView record, const QString &file) const;
    // The text fields of count records, in place, as the file must hold them.
    void recordsToFile(const DbfLayout &layout, char *records, int count, const QString &file) const;
    // A memo's or field's text, either way. Throws DatabaseError for a byte
    // of 0x80 or more in a page the layer does not convert.
    void textToCp1252(char *text, qsizetype size, const QString &file) const;
    void textToFile(char *text, qsizetype size, const QString &file) const;
    // A text field's stored bytes looked at as they are read: in a page not
    // converted, anything but plain ASCII throws DatabaseError.
    void checkRead(QByteArrayView text, const QString &file) const;

private:
    std::uint8_t m_driver;
    enum class Kind { Cp1252, Dos437, Dos850, Unconverted } m_kind;
};

} // namespace dbase
