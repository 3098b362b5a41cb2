#include "platform/dbase/DbfFile.h"

#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "platform/dbase/DbError.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace dbase {

FileStamp FileStamp::of(const QString &path)
{
    return of(QFile::encodeName(path));
}

namespace {

FileStamp stampOf(const struct stat &info)
{
    return {quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

} // namespace

FileStamp FileStamp::of(const QByteArray &encodedPath)
{
    struct stat info;
    return ::stat(encodedPath.constData(), &info) == 0 ? stampOf(info) : FileStamp{};
}

FileStamp FileStamp::ofOpen(int descriptor)
{
    struct stat info;
    return ::fstat(descriptor, &info) == 0 ? stampOf(info) : FileStamp{};
}

QString DbfFile::memoPath(const QString &dbfPath)
{
    const QFileInfo info(dbfPath);
    const bool upper = info.suffix() == info.suffix().toUpper() && !info.suffix().isEmpty();
    return nativePath(info.path() + u'/' + info.completeBaseName() + (upper ? QStringLiteral(".DBT") : QStringLiteral(".dbt")));
}

void DbfFile::create(const QString &path, const DbfLayout &layout, bool productionIndex)
{
    if (layout.hasMemo())
        MemoFile::create(memoPath(path));
    QByteArray bytes = encodeHeader(layout, 0, QDate::currentDate(), productionIndex);
    bytes += EndOfFile;
    SaveFile file(path);
    if (!file.saveWhole(bytes))
        throw DatabaseError(QStringLiteral("Cannot create the table %1: %2").arg(path, file.errorString()));
}

DbfFile::Contents DbfFile::open(const QString &path)
{
    close();
    m_path = path;
    m_encodedPath = QFile::encodeName(path);
    m_file.setFileName(path);
    // Unbuffered: the bytes of a failed write must not wait in the device to
    // be written later, wherever the next write goes. A missing table is
    // reported, never left behind as an empty file.
    const QIODevice::OpenMode mode = QIODevice::Unbuffered | QIODevice::ExistingOnly;
    if (!m_file.open(QIODevice::ReadWrite | mode) && !m_file.open(QIODevice::ReadOnly | mode))
        throw DatabaseError(QStringLiteral("Cannot open the table %1: %2").arg(path, m_file.errorString()));
    Contents contents;
    try {
        const DbfHeader header = readHeader(m_file, m_file.size());
        contents.layout = header.layout;
        contents.count = int(header.recordCount);
        contents.productionIndex = header.productionIndex;
        m_headerLength = header.headerLength;
        const qint64 bytes = qint64(header.recordCount) * header.layout.recordLength();
        check(m_file.seek(m_headerLength), "read");
        contents.records = m_file.read(bytes);
        check(contents.records.size() == bytes, "read");
        m_codePage = StoredCodePage(header.languageDriver);
        m_codePage.recordsToCp1252(header.layout, contents.records, contents.count, path);
        if (contents.layout.hasMemo())
            m_memo.open(memoPath(path), lastMemoBlock(contents), header.version == VersionDbase4Memo);
    } catch (const DatabaseError &e) {
        close();
        throw DatabaseError(QStringLiteral("%1: %2").arg(path, e.message()));
    }
    m_layout = contents.layout;
    m_productionIndex = contents.productionIndex;
    m_stamp = FileStamp::of(m_encodedPath);
    return contents;
}

std::uint32_t DbfFile::lastMemoBlock(const Contents &contents)
{
    std::uint32_t last = 0;
    const int length = contents.layout.recordLength();
    for (int f = 0; f < contents.layout.fieldCount(); ++f) {
        if (contents.layout.field(f).type != FieldType::Memo)
            continue;
        for (int row = 0; row < contents.count; ++row) {
            const char *record = contents.records.constData() + qsizetype(row) * length;
            // A damaged pointer is the row's fault, reported when it is read.
            last = std::max(last, MemoFile::blockOf(contents.layout.raw(record, f)).value_or(0));
        }
    }
    return last;
}

void DbfFile::close()
{
    m_file.close();
    m_memo.close();
}

void DbfFile::check(bool ok, const char *what)
{
    if (!ok)
        throw DatabaseError(QStringLiteral("Cannot %1 the table %2: %3")
                                .arg(QLatin1String(what), m_path, m_file.errorString()));
}

// After a write of this layer: the file written is the one the stamp is of.
// Should the path name another file by now, the next look on disk sees it.
void DbfFile::restampOwnWrite()
{
    m_stamp = FileStamp::ofOpen(m_file.handle());
}

void DbfFile::writeRecord(int row, QByteArrayView record)
{
    const QByteArray stored = m_codePage.recordToFile(m_layout, record, m_path);
    const qint64 at = m_headerLength + qint64(row) * m_layout.recordLength();
    check(m_file.seek(at) && m_file.write(stored) == stored.size() && m_file.flush(), "write");
    restampOwnWrite();
}

void DbfFile::appendRecord(int row, QByteArrayView record)
{
    QByteArray bytes = m_codePage.recordToFile(m_layout, record, m_path);
    bytes += EndOfFile;
    const qint64 at = m_headerLength + qint64(row) * m_layout.recordLength();
    const bool written = m_file.seek(at) && m_file.write(bytes) == bytes.size() && m_file.flush();
    // Whatever part of a failed append reached the disk lies past the rows
    // the header counts: the file still holds this layer's rows, and posting
    // again must not take it for a file replaced behind the layer.
    if (!written)
        m_stamp = FileStamp::of(m_encodedPath);
    check(written, "write");
    writeCount(row + 1);
}

void DbfFile::writeCount(int count)
{
    const QByteArray start = encodeHeaderStart(m_layout, std::uint32_t(count), QDate::currentDate(), m_productionIndex,
                                               m_codePage.driver());
    check(m_file.seek(0) && m_file.write(start) == start.size() && m_file.flush(), "write");
    restampOwnWrite();
}

void DbfFile::writeWhole(QByteArrayView records, int count, bool productionIndex)
{
    check(m_file.seek(0), "read");
    QByteArray header = m_file.read(m_headerLength);
    check(header.size() == m_headerLength, "read");
    const QByteArray start = encodeHeaderStart(m_layout, std::uint32_t(count), QDate::currentDate(), productionIndex,
                                               m_codePage.driver());
    header.replace(0, start.size(), start);
    SaveFile file(m_path);
    // A text the page cannot hold throws on the way: the file is then
    // dropped unfinished and the old one stays.
    if (!file.openForWriting() || file.write(header) != header.size() || !writeRecords(file, records, count)
        || !file.putChar(EndOfFile) || !file.commit())
        throw DatabaseError(QStringLiteral("Cannot write the table %1: %2").arg(m_path, file.errorString()));
    // The table is another file now: later changes go to it.
    m_file.close();
    m_file.setFileName(m_path);
    check(m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered | QIODevice::ExistingOnly), "open");
    m_productionIndex = productionIndex;
    m_stamp = FileStamp::of(m_encodedPath);
}

bool DbfFile::writeRecords(QIODevice &file, QByteArrayView records, int count) const
{
    if (m_codePage.storesAsHeld())
        return file.write(records.data(), records.size()) == records.size();
    // Converted a few whole rows at a time, in a part small enough to be
    // memory the heap hands out again, already touched: the file's own
    // buffer gathers the parts into large writes.
    constexpr qsizetype PartBytes = qsizetype(64) << 10;
    const qsizetype length = m_layout.recordLength();
    const int rowsAtOnce = int(std::max<qsizetype>(1, PartBytes / length));
    QByteArray part(qsizetype(std::min(rowsAtOnce, count)) * length, Qt::Uninitialized);
    for (int row = 0; row < count; row += rowsAtOnce) {
        const int rows = std::min(rowsAtOnce, count - row);
        const qsizetype bytes = rows * length;
        std::memcpy(part.data(), records.data() + row * length, std::size_t(bytes));
        m_codePage.recordsToFile(m_layout, part.data(), rows, m_path);
        if (file.write(part.constData(), bytes) != bytes)
            return false;
    }
    return true;
}

void DbfFile::setProductionIndex(bool on)
{
    const char flag = on ? 1 : 0;
    check(m_file.seek(ProductionIndexFlagOffset) && m_file.write(&flag, 1) == 1 && m_file.flush(), "write");
    m_productionIndex = on;
    restampOwnWrite();
}

void DbfFile::zap()
{
    writeCount(0);
    const char end = EndOfFile;
    check(m_file.seek(m_headerLength) && m_file.write(&end, 1) == 1 && m_file.flush()
              && m_file.resize(m_headerLength + 1), "empty");
    if (m_layout.hasMemo()) {
        m_memo.close();
        MemoFile::create(memoPath(m_path));
        m_memo.open(memoPath(m_path), 0, false);
    }
    m_stamp = FileStamp::of(m_encodedPath);
}

} // namespace dbase
