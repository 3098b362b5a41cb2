#pragma once

#include <QString>

namespace dbase {

// An advisory lock on a table file, shared or exclusive, held through an open
// file description of its own: closing another descriptor of the same file,
// in this process or another, never drops it. Never waited for: a lock another
// holder keeps from us throws DatabaseError naming the file. Programs that
// read the file without taking the lock are not stopped.
class FileLock
{
public:
    enum class Mode { Shared, Exclusive };

    FileLock() = default;
    // A missing file takes no lock: opening it fails on its own.
    FileLock(const QString &path, Mode mode);
    ~FileLock();
    FileLock(FileLock &&other) noexcept;
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Whether the lock is held on the file now at path: false once the file
    // was replaced by another (or removed), when the lock guards nothing.
    bool guards(const QString &path) const;

    // Throws DatabaseError when some holder keeps the file exclusively.
    static void refuseIfHeldExclusively(const QString &path);

private:
    int m_fd = -1;
};

} // namespace dbase
