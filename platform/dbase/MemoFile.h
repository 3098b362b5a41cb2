#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

namespace dbase {

// The dBase III memo file (.dbt) beside a table: 512-byte blocks; block 0
// holds the number of the next free block; a memo is its text followed by two
// 0x1A bytes, starting at a block boundary. Like dBase III, a changed memo is
// written to new blocks and the old ones are left unused.
class MemoFile
{
public:
    static constexpr int BlockSize = 512;

    // Writes an empty memo file (header block only).
    static void create(const QString &path);

    void open(const QString &path);
    void close() { m_file.close(); }
    bool isOpen() const { return m_file.isOpen(); }

    QByteArray read(std::uint32_t block);
    // Returns the block the text starts at. Throws DatabaseError when the write fails.
    std::uint32_t write(QByteArrayView text);

private:
    QFile m_file;
};

} // namespace dbase
