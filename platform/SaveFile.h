#pragma once

#include <QByteArrayView>
#include <QSaveFile>

// A file replaced whole or not at all. QSaveFile alone is not enough: its
// write buffer is flushed at commit, and a full disk there can leave a cut
// file in the target's place with commit() reporting success. Written
// unbuffered, the write that does not fit fails, commit() fails with it and
// the earlier file stays as it was.
class SaveFile : public QSaveFile
{
public:
    explicit SaveFile(const QString &path) : QSaveFile(path) {}

    // For writing in parts; check every write, then commit().
    bool openForWriting() { return QSaveFile::open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    // bytes as the file's whole new content. False, with errorString()
    // saying why, when any of it could not be written.
    bool saveWhole(QByteArrayView bytes);
};
