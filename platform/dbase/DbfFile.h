#pragma once

#include "platform/dbase/DbfLayout.h"
#include "platform/dbase/MemoFile.h"
#include "platform/dbase/StoredCodePage.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace dbase {

// Identity and state of a file on disk, to notice a file replaced or
// rewritten behind the table layer (copied over, restored from a reference).
struct FileStamp
{
    quint64 device = 0, inode = 0;
    qint64 size = -1, modifiedNs = 0;
    bool operator==(const FileStamp &) const = default;
    static FileStamp of(const QString &path);
    // The path as the system names it, for many looks at one file.
    static FileStamp of(const QByteArray &encodedPath);
    // The file open as descriptor, whatever its path names now.
    static FileStamp ofOpen(int descriptor);
};

// One dBase III file on disk. Every change reaches the disk before the call
// returns, in an order that leaves a readable file if the program dies half
// way: an appended record is written before the header counts it.
class DbfFile
{
public:
    // Writes a new empty table (and its memo file) through a temporary file
    // that replaces the target only when complete.
    static void create(const QString &path, const DbfLayout &layout, bool productionIndex = false);
    static QString memoPath(const QString &dbfPath);

    struct Contents
    {
        DbfLayout layout;
        QByteArray records;
        int count = 0;
        bool productionIndex = false;
    };
    // Throws DatabaseError for a missing, unreadable, damaged or truncated file.
    Contents open(const QString &path);
    void close();
    // Both the table and its memo file were opened for writing.
    bool isWritable() const { return m_file.isWritable() && (!m_memo.isOpen() || m_memo.isWritable()); }

    void writeRecord(int row, QByteArrayView record);
    void appendRecord(int row, QByteArrayView record);
    void zap();
    // Replaces the file with one holding count records, written at once
    // through a temporary file; the header's field descriptors stay as they
    // are. Throws DatabaseError with the earlier file untouched when any of it
    // cannot be written.
    void writeWhole(QByteArrayView records, int count, bool productionIndex);
    // Sets or clears the header's production-index flag on disk.
    void setProductionIndex(bool on);
    bool productionIndex() const { return m_productionIndex; }

    MemoFile &memo() { return m_memo; }
    const StoredCodePage &codePage() const { return m_codePage; }
    bool changedOnDisk() const { return FileStamp::of(m_encodedPath) != m_stamp; }
    const QString &path() const { return m_path; }

private:
    void restampOwnWrite();
    // The highest block a memo field of the rows points to.
    static std::uint32_t lastMemoBlock(const Contents &contents);

    void check(bool ok, const char *what);
    // The rows as the file holds them, in large writes.
    bool writeRecords(QIODevice &file, QByteArrayView records, int count) const;
    void writeCount(int count);

    QString m_path;
    QByteArray m_encodedPath;
    QFile m_file;
    MemoFile m_memo;
    DbfLayout m_layout;
    int m_headerLength = 0;
    bool m_productionIndex = false;
    StoredCodePage m_codePage;
    FileStamp m_stamp;
};

} // namespace dbase
