#pragma once

#include <QString>

// The program names its files the Windows way: "C:\ZTEMP\MatIB.dbf",
// "\ZTEMP\ASIG.DBF" (current drive), program folder + "\DBRefer\Nomasg.dbf",
// spelling one file in several cases. These functions carry such paths over to
// the native file system.

// The parts of a path as the classic fnsplit gives them: drive "C:", dir with
// its leading and trailing separators, name, and ext with its dot. Either
// separator is accepted; a missing part is empty.
struct PathParts
{
    QString drive;
    QString dir;
    QString name;
    QString ext;
};

PathParts splitPath(const QString &path);

// The native folder holding one folder per drive letter: $ZENTOS_ROOT when set,
// else "Zentos" in the user's data folder.
QString windowsRoot();

// "X:\rest" goes to windowsRoot()/X/rest and "\rest" to the current drive,
// which is always C. A path starting with '/' is native already; a relative
// path stays relative. Each component that exists under another case is
// given its real name; from the first one that cannot be found (missing, or
// matching several entries) on, the given spelling is kept.
QString nativePath(const QString &path);

// While one lives, each folder nativePath reads in its thread to match a
// name without regard to case is read once and kept. The files the program
// writes (SaveFile, replaceFileUnsynced, EscribirZip) and removes
// (removeFile) meanwhile are noted in the kept folders, and a folder made
// (makeFolder) drops them all. For a burst of lookups in folders only the
// program writes meanwhile, such as the reset of the working tables at every
// start, which otherwise reads a folder for every file it makes.
class FolderListings
{
public:
    FolderListings();
    ~FolderListings();
    FolderListings(const FolderListings &) = delete;
    FolderListings &operator=(const FolderListings &) = delete;
};

// The program put a file at path.
void noteFileWritten(const QString &path);
// QFile::remove, noted in the kept folders.
bool removeFile(const QString &path);
// QDir::mkpath, dropping the kept folders.
bool makeFolder(const QString &path);
