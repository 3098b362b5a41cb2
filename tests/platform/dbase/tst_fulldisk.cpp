// Files replaced whole or not at all: on a full disk the writer reports the
// failure and the earlier file keeps every byte.

#include "platform/IniFile.h"
#include "platform/SaveFile.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/DbfFile.h"
#include "platform/dbase/IndexCatalog.h"
#include "platform/dbase/MemoFile.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace dbase;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<FieldDef> manyFields(int count)
{
    QList<FieldDef> fields;
    for (int i = 0; i < count; ++i)
        fields.append(FieldDef::text("F" + QByteArray::number(i), 4));
    return fields;
}

QList<IndexDef> manyIndexes(int count)
{
    QList<IndexDef> indexes;
    for (int i = 0; i < count; ++i)
        indexes.append({"TAG" + QByteArray::number(i), "UPPER(NOMBRE)+STR(NUMERO," + QByteArray::number(i) + ")"});
    return indexes;
}

// Each writer as the program calls it: false when it reports a failure,
// by result or by exception. "large" asks for a file well past the earlier one.
using Writer = std::function<bool(const QString &path, bool large)>;

bool reported(const std::function<void()> &write)
{
    try {
        write();
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}

struct Saver
{
    const char *name;
    const char *file;
    Writer write;
};

const Saver Savers[] = {
    {"SaveFile", "datos.bin",
     [](const QString &path, bool large) { return SaveFile(path).saveWhole(QByteArray(large ? 6000 : 40, 'x')); }},
    {"replaceFileUnsynced", "copia.dbf",
     [](const QString &path, bool large) { return replaceFileUnsynced(path, QByteArray(large ? 6000 : 40, 'x')); }},
    {"IniFile", "Zentowin.ini",
     [](const QString &path, bool large) {
         return writeIniString(path, "Opciones", "Carpeta", QByteArray(large ? 6000 : 20, 'c'));
     }},
    {"DbfFile", "prof.dbf",
     [](const QString &path, bool large) {
         return reported([&] { DbfFile::create(path, DbfLayout(manyFields(large ? 200 : 2))); });
     }},
    {"MemoFile", "prof.dbt",
     [](const QString &path, bool large) {
         // A memo file starts as its header block alone: the earlier file
         // here is a shorter one, so that the new header does not fit.
         if (!large) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.write(QByteArray(60, 'm')) == 60;
         }
         return reported([&] { MemoFile::create(path); });
     }},
    {"IndexCatalog", "prof.dbf",
     [](const QString &path, bool large) {
         return reported([&] { writeIndexCatalog(path, manyIndexes(large ? 200 : 1)); });
     }},
};

QString writtenPath(const QString &folder, const Saver &saver)
{
    const QString path = folder + u'/' + QLatin1String(saver.file);
    return QLatin1String(saver.name) == QLatin1String("IndexCatalog") ? indexCatalogPath(path) : path;
}

class FullDiskSave : public ::testing::TestWithParam<Saver>
{
};

} // namespace

TEST_P(FullDiskSave, FailsAndKeepsTheEarlierFile)
{
    QTemporaryDir dir;
    const Saver &saver = GetParam();
    ASSERT_TRUE(saver.write(dir.path() + u'/' + QLatin1String(saver.file), false));
    const QString path = writtenPath(dir.path(), saver);
    const QByteArray earlier = bytesOf(path);
    ASSERT_FALSE(earlier.isEmpty());

    bool written = true;
    {
        // Room for a file a little larger than the earlier one, not for the new one.
        const FileSizeLimit full(earlier.size() + 100);
        written = saver.write(dir.path() + u'/' + QLatin1String(saver.file), true);
    }
    EXPECT_FALSE(written) << "a write that did not fit reported success";
    EXPECT_EQ(bytesOf(path), earlier) << "the earlier file was not kept whole";
}

TEST_P(FullDiskSave, WritesTheLargeFileWhenThereIsRoom)
{
    QTemporaryDir dir;
    const Saver &saver = GetParam();
    ASSERT_TRUE(saver.write(dir.path() + u'/' + QLatin1String(saver.file), false));
    const QString path = writtenPath(dir.path(), saver);
    const QByteArray earlier = bytesOf(path);
    ASSERT_TRUE(saver.write(dir.path() + u'/' + QLatin1String(saver.file), true));
    EXPECT_NE(bytesOf(path), earlier);
}

INSTANTIATE_TEST_SUITE_P(Platform, FullDiskSave, ::testing::ValuesIn(Savers),
                         [](const auto &saver) { return std::string(saver.param.name); });

// Written in parts, the first buffer reaches the file while there is room
// and a later one fails: the write or the commit says so, the earlier file
// keeps every byte and no temporary file is left beside it.
TEST(FullDiskSaveInParts, AFailureAfterTheFirstLargeWriteKeepsTheEarlierFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("datos.bin"));
    ASSERT_TRUE(SaveFile(path).saveWhole(QByteArray(40, 'x')));
    const QByteArray earlier = bytesOf(path);

    constexpr qsizetype Part = 4096;
    const QByteArray part(Part, 'n');
    const qsizetype parts = 3 * LargeStreamBuffer / Part;
    bool written = true;
    QString reason;
    {
        const FileSizeLimit full(LargeStreamBuffer + LargeStreamBuffer / 2);
        SaveFile file(path);
        ASSERT_TRUE(file.openForWriting());
        for (qsizetype i = 0; i < parts && written; ++i)
            written = file.write(part) == Part;
        written = written && file.commit();
        reason = file.errorString();
    }
    EXPECT_FALSE(written) << "a write past the limit reported success";
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(bytesOf(path), earlier) << "the earlier file was not kept whole";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("datos.bin")});
}
