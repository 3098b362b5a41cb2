/*
 * Stores and fetches the texts of memo fields in a block file beside the table. A text is appended
 * at the block the header names as next free, and that number is checked against the table's rows
 * and the file's size both on opening and before a write. Reading follows one of two formats,
 * chosen by the dBase IV flag given to open; writing knows the dBase III format alone.
 */
#include "platform/dbase/MemoFile.h"

#include "platform/BinaryStream.h"
#include "platform/SaveFile.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/FieldCodec.h"


namespace dbase {

namespace {
constexpr char MemoEnd = 0x1A;
// 16 MiB: bounds what a damaged length or a missing end mark can make read() load.
constexpr qint64 MaxMemoBytes = 1 << 24;
}

void MemoFile::create(const QString &path)
{
    QByteArray header(BlockSize, '\0');
    littleendian::encode(std::uint32_t(1), reinterpret_cast<unsigned char *>(header.data()));
    header[16] = 0x03;
    SaveFile file(path);
    if (!file.saveWhole(header))
        throw DatabaseError(QStringLiteral("Cannot write the memo file %1: %2").arg(path, file.errorString()));
}

void MemoFile::open(const QString &path, std::uint32_t lastUsed, bool dBaseIV)
{
    m_file.close();
    m_file.setFileName(path);
    // Set before nextFree() runs below, which checks the header against it.
    m_lastUsed = lastUsed;
    m_dBaseIV = dBaseIV;
    // Unbuffered: the blocks of a failed write must not wait in the device
    // and land in front of the next memo.
    // A memo file that may only be read still gives its texts; writing is
    // refused by the table.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)
        && !m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw DatabaseError(QStringLiteral("Cannot open the memo file %1: %2").arg(path, m_file.errorString()));
    m_blockSize = BlockSize;
    if (dBaseIV) {
        const QByteArray head = m_file.read(22);
        // The two bytes are read low byte first. A short header or a size under 64 falls back to
        // 512.
        const int stated = head.size() == 22 ? std::uint8_t(head[20]) | std::uint8_t(head[21]) << 8 : 0;
        m_blockSize = stated >= 64 ? stated : BlockSize;
    }
    try {
        // Called for its checks alone; the result is not needed. On failure the file is closed
        // again, so isOpen() does not report a rejected file.
        nextFree();
    } catch (const DatabaseError &) {
        m_file.close();
        throw;
    }
}

std::optional<std::uint32_t> MemoFile::blockOf(QByteArrayView stored)
{
    if (storedValue(stored).isEmpty())
        return 0;
    const std::optional<double> number = storedNumber(stored);
    // The range is tested before the cast, since converting a double that does not fit is
    // undefined; the negated form also turns away NaN. 12.5 fails the last test, as its cast gives
    // 12.
    if (!number || !(*number >= 0 && *number <= double(UINT32_MAX)) || *number != std::uint32_t(*number))
        return std::nullopt;
    return std::uint32_t(*number);
}

std::uint32_t MemoFile::nextFree()
{
    BinaryReader in(m_file);
    std::uint32_t next = 0;
    if (!m_file.seek(0) || !in.read(next))
        throw DatabaseError(QStringLiteral("The memo file %1 is damaged: it has no header.").arg(m_file.fileName()));
    // A partly filled last block counts as a whole one: 1300 bytes in blocks of 512 make 3, so the
    // next free block may be 4 at most.
    const qint64 blocks = (m_file.size() + m_blockSize - 1) / m_blockSize;
    if (next == 0 || next <= m_lastUsed || qint64(next) > blocks + 1)
        throw DatabaseError(QStringLiteral("The memo file %1 is damaged: its next free block %2 must lie past block %3, "
                                           "the last a row points to, and at most at block %4, past the file's end.")
                                .arg(m_file.fileName())
                                .arg(next)
                                .arg(m_lastUsed)
                                .arg(blocks + 1));
    return next;
}

QByteArray MemoFile::read(std::uint32_t block)
{
    if (block == 0 || !m_file.seek(qint64(block) * m_blockSize))
        return {};
    if (m_dBaseIV) {
        const QByteArray head = m_file.read(8);
        if (head.size() < 8 || !head.startsWith("\xFF\xFF\x08\x00"))
            return {};
        // The length counts the block header itself.
        const std::uint32_t length = littleendian::decode<std::uint32_t>(reinterpret_cast<const unsigned char *>(head.constData() + 4));
        // Testing for more than 8 first keeps the unsigned subtraction from wrapping round to a
        // huge length.
        return length > 8 ? m_file.read(std::min<qint64>(length - 8, MaxMemoBytes)) : QByteArray();
    }
    QByteArray text;
    while (text.size() < MaxMemoBytes) {
        const QByteArray chunk = m_file.read(BlockSize);
        if (chunk.isEmpty())
            break;
        // The first end mark closes the text. Without one, the text runs to the end of the file or
        // to the limit.
        const qsizetype end = chunk.indexOf(MemoEnd);
        if (end >= 0)
            return text + chunk.left(end);
        text += chunk;
    }
    return text;
}

std::uint32_t MemoFile::write(QByteArrayView text)
{
    if (m_dBaseIV)
        throw DatabaseError(QStringLiteral("The memo file %1 holds dBase IV memos, which this program does not write.")
                                .arg(m_file.fileName()));
    const std::uint32_t next = nextFree();
    QByteArray data = text.toByteArray();
    // An end mark inside the text would cut the memo short when it is read back.
    data.replace(MemoEnd, ' ');
    data += QByteArray(2, MemoEnd);
    // 600 bytes and the two end marks make 602, which take 2 blocks; an empty text still takes
    // one.
    const std::uint32_t blocks = std::uint32_t((data.size() + BlockSize - 1) / BlockSize);
    data.resize(qsizetype(blocks) * BlockSize, '\0');
    if (std::uint64_t(next) + blocks > UINT32_MAX)
        throw DatabaseError(QStringLiteral("The memo file %1 is full.").arg(m_file.fileName()));
    BinaryWriter out(m_file);
    // The header is moved on last. If writing the text fails, the old number still stands and the
    // next write reuses the same blocks.
    const bool ok = m_file.seek(qint64(next) * BlockSize) && m_file.write(data) == data.size()
        && m_file.seek(0) && out.write(std::uint32_t(next + blocks)) && m_file.flush();
    if (!ok)
        throw DatabaseError(QStringLiteral("Cannot write the memo file %1: %2").arg(m_file.fileName(), m_file.errorString()));
    m_lastUsed = next;
    return next;
}

} // namespace dbase
