/*
 * Holds a flock on a table file through a descriptor opened for that purpose, and releases it by
 * closing the descriptor. An m_fd of -1 means nothing is held, the state a moved-from lock is left
 * in.
 */
#include "platform/dbase/FileLock.h"

#include "platform/dbase/DbError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace dbase {

FileLock::FileLock(const QString &path, Mode mode)
{
    const QByteArray native = QFile::encodeName(path);
    m_fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    const int operation = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int result;
    do
        result = ::flock(m_fd, operation);
    while (result != 0 && errno == EINTR);
    // A constructor that throws runs no destructor, so the descriptor must be closed here.
    if (result != 0) {
        ::close(m_fd);
        m_fd = -1;
        throw DatabaseError(QStringLiteral("The table %1 is in use by another program.").arg(path));
    }
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileLock::FileLock(FileLock &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

FileLock &FileLock::operator=(FileLock &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool FileLock::guards(const QString &path) const
{
    // Device and inode together identify a file, so another file renamed to path no longer matches
    // the held one.
    struct stat held, named;
    return m_fd >= 0 && ::fstat(m_fd, &held) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
           && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void FileLock::refuseIfHeldExclusively(const QString &path)
{
    // A shared lock is refused exactly when someone holds the file exclusively.
    FileLock probe(path, Mode::Shared);
}

} // namespace dbase
