#pragma once

#include "platform/BinaryStream.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QSaveFile>

#include <optional>

// A file replaced whole or not at all. What is written gathers in a buffer
// and reaches the system in large writes, each checked in full; commit()
// writes the rest, has the file synced to disk and only then puts it in the
// target's place. A write that fails on the way, at once or when a full
// buffer is handed over, makes commit() fail: the earlier file stays as it
// was. QSaveFile's own buffer is not used: it is flushed at commit, and a
// full disk there can leave a cut file in the target's place with commit()
// reporting success.
class SaveFile : public QIODevice
{
public:
    explicit SaveFile(const QString &path) : m_file(path) {}

    // For writing in parts, gathered bufferSize bytes at a time; check every
    // write, then commit().
    bool openForWriting(qsizetype bufferSize = LargeStreamBuffer);
    // Hands what the buffer holds to the file. False, with errorString()
    // saying why, when this or any earlier write failed.
    bool flush();
    // False, nothing replaced and errorString() saying why, when any write
    // failed or the file could not be put in place.
    bool commit();
    // Nothing written replaces the target; the file is closed.
    void cancelWriting();

    // bytes as the file's whole new content. False, with errorString()
    // saying why, when any of it could not be written.
    bool saveWhole(QByteArrayView bytes);

    // The target's path.
    QString fileName() const { return m_file.fileName(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    // The reason the file gives for its last failure, as this device's.
    bool failed();

    QSaveFile m_file;
    std::optional<BinaryWriter> m_out;
};

// bytes as the whole new content of the file at path, put in its place at
// once without waiting for the disk: for copies the program makes again
// whenever it finds them different, so that one the power took is made again
// the next time. The replaced file's permissions stay; a new file gets the
// usual ones. False, and the earlier file as it was, when the new content
// cannot be written or put in place.
bool replaceFileUnsynced(const QString &path, QByteArrayView bytes);
