#include "platform/SaveFile.h"

#include "platform/Paths.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>

bool SaveFile::failed()
{
    setErrorString(m_file.errorString());
    return false;
}

bool SaveFile::openForWriting(qsizetype bufferSize)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed();
    m_out.emplace(m_file, bufferSize);
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 SaveFile::writeData(const char *data, qint64 size)
{
    if (!m_out->writeBytes(data, std::size_t(size))) {
        failed();
        return -1;
    }
    return size;
}

bool SaveFile::flush()
{
    return isOpen() && (m_out->flush() || failed());
}

bool SaveFile::commit()
{
    if (!isOpen())
        return false;
    bool committed = flush();
    if (!committed)
        m_file.cancelWriting();
    // The file is flushed and synced to disk before it is renamed; a
    // cancelled one is removed.
    if (!m_file.commit() && committed)
        committed = failed();
    close();
    if (committed)
        noteFileWritten(m_file.fileName());
    return committed;
}

void SaveFile::cancelWriting()
{
    m_file.cancelWriting();
    close();
}

bool SaveFile::saveWhole(QByteArrayView bytes)
{
    // The whole content goes to the file in one write: no larger buffer is
    // needed, and a small one costs the system nothing.
    const qsizetype bufferSize = std::clamp(bytes.size(), qsizetype(1), LargeStreamBuffer);
    return openForWriting(bufferSize) && write(bytes.data(), bytes.size()) == bytes.size() && commit();
}

bool replaceFileUnsynced(const QString &path, QByteArrayView bytes)
{
    const QFileInfo target(path);
    if (!target.exists()) {
        // Nothing to keep: the new file is written in place, and removed
        // again when it cannot be written whole.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        if (file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush()) {
            noteFileWritten(path);
            return true;
        }
        file.remove();
        return false;
    }
    QTemporaryFile temporal(target.absolutePath() + u'/' + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporal.open() || temporal.write(bytes.data(), bytes.size()) != bytes.size() || !temporal.flush()
        || !temporal.setPermissions(target.permissions()))
        return false;
    if (std::rename(QFile::encodeName(temporal.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    temporal.setAutoRemove(false);
    noteFileWritten(path);
    return true;
}
