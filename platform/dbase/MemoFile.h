#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>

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

    // Opens the file of a table whose rows point at blocks up to lastUsed
    // (0: none). Throws DatabaseError when the header's next free block
    // disagrees with the rows or the file.
    // dBase IV memos start with an 8-byte block header (FF FF 08 00 and the
    // length); they are read, never written.
    void open(const QString &path, std::uint32_t lastUsed, bool dBaseIV);
    void close() { m_file.close(); }
    bool isOpen() const { return m_file.isOpen(); }
    bool isWritable() const { return m_file.isWritable(); }

    QByteArray read(std::uint32_t block);
    // Returns the block the text starts at. Throws DatabaseError when the
    // write fails or the header's next free block is damaged.
    std::uint32_t write(QByteArrayView text);

    // The block a stored memo pointer names; nullopt when the text is no
    // block number (nor blank, which is no memo: 0).
    static std::optional<std::uint32_t> blockOf(QByteArrayView stored);

private:
    // The header's next free block, checked: past every block a row points
    // to, and at most one past the file's end.
    std::uint32_t nextFree();

    QFile m_file;
    std::uint32_t m_lastUsed = 0;
    bool m_dBaseIV = false;
    // dBase IV states its block size in the header.
    int m_blockSize = BlockSize;
};

} // namespace dbase
