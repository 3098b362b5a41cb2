#include "platform/SaveFile.h"

#include "support/UsuarioCorriente.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A copy replaced without waiting for the disk holds the new bytes, keeps
// the permissions of the file it replaced and leaves nothing else behind;
// where there was none it is made.
TEST(ReplaceFileUnsynced, PutsTheNewBytesInPlaceWithTheEarlierPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prof.dbf"));
    ASSERT_TRUE(replaceFileUnsynced(path, "primera"));
    EXPECT_EQ(bytesOf(path), "primera");

    const QFileDevice::Permissions permisos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, permisos));
    ASSERT_TRUE(replaceFileUnsynced(path, "segunda, mas larga"));
    EXPECT_EQ(bytesOf(path), "segunda, mas larga");
    // The owner, group and others; the "user" bits repeat the owner's for whoever runs the test.
    EXPECT_EQ(QFile::permissions(path) & 0x7077, permisos);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("prof.dbf")});
}

// A folder the user cannot write keeps the earlier file.
TEST(ReplaceFileUnsynced, AFolderThatCannotBeWrittenKeepsTheEarlierFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prof.dbf"));
    ASSERT_TRUE(replaceFileUnsynced(path, "primera"));
    const auto paraTodos = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, paraTodos | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), paraTodos | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                      | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    {
        const ComoUsuarioCorriente usuario;
        EXPECT_FALSE(replaceFileUnsynced(path, "segunda"));
    }
    EXPECT_EQ(bytesOf(path), "primera");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("prof.dbf")});
}

} // namespace
