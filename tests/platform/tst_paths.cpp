/*
 * Checks how Windows paths are split into parts and mapped to native ones below a root folder
 * named by ZENTOS_ROOT. The fixture points that variable at a fresh temporary folder for each
 * test, so files can be created there freely. Names that exist are matched without regard to case,
 * and missing ones keep the spelling asked for. The last fixture test repeats such lookups while a
 * FolderListings object is alive and the program itself changes the folders.
 */
#include "platform/Paths.h"
#include "platform/SaveFile.h"

#include "support/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Leaves an empty file; opening for writing would also empty one that exists.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Gives each test its own drive root and puts the previous one back.
class PathsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        saved = qgetenv("ZENTOS_ROOT");
        // Kept apart from the value because qgetenv gives an empty array both for an unset
        // variable and for an empty one, and TearDown must restore the right one of the two.
        hadRoot = qEnvironmentVariableIsSet("ZENTOS_ROOT");
        root = temp.path();
        qputenv("ZENTOS_ROOT", root.toLocal8Bit());
    }

    void TearDown() override
    {
        if (hadRoot)
            qputenv("ZENTOS_ROOT", saved);
        else
            qunsetenv("ZENTOS_ROOT");
    }

    void makeFile(const QString &relative)
    {
        const QString path = root + u'/' + relative;
        // QFile creates no folders, so the parents have to be there first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        touch(path);
    }

    QTemporaryDir temp;
    QString root;
    QByteArray saved;
    bool hadRoot = false;
};

} // namespace

TEST(SplitPath, GivesDriveDirNameAndExtension)
{
    // The folder part runs through the last separator of either kind, and the extension starts at
    // the last dot after it: "A.B.dbf" gives "A.B" and ".dbf", while the dot in "plan.v2\horario"
    // belongs to the folder. In each row the four parts joined give the path back.
    const struct
    {
        const char *path;
        PathParts parts;
    } cases[] = {
        {R"(C:\ZTEMP\A.B.dbf)", {"C:", R"(\ZTEMP\)", "A.B", ".dbf"}},
        {R"(\ZTEMP\ASIG.DBF)", {"", R"(\ZTEMP\)", "ASIG", ".DBF"}},
        {"d:/datos/curso.hor", {"d:", "/datos/", "curso", ".hor"}},
        {R"(C:\ZTEMP/sub\x.txt)", {"C:", R"(\ZTEMP/sub\)", "x", ".txt"}},
        {"C:name.ext", {"C:", "", "name", ".ext"}},
        {"Nomasg", {"", "", "Nomasg", ""}},
        {R"(C:\ZTEMP\)", {"C:", R"(\ZTEMP\)", "", ""}},
        {R"(plan.v2\horario)", {"", R"(plan.v2\)", "horario", ""}},
        {"", {"", "", "", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const PathParts parts = splitPath(QString::fromLatin1(c.path));
        EXPECT_EQ(parts.drive, c.parts.drive);
        EXPECT_EQ(parts.dir, c.parts.dir);
        EXPECT_EQ(parts.name, c.parts.name);
        EXPECT_EQ(parts.ext, c.parts.ext);
    }
}

TEST_F(PathsTest, RootComesFromEnvironmentElseUserDataFolder)
{
    EXPECT_EQ(windowsRoot(), root);
    // Set but empty counts as not set; TearDown puts the real value back.
    qputenv("ZENTOS_ROOT", "");
    EXPECT_EQ(windowsRoot(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Zentos");
}

TEST_F(PathsTest, WindowsPathsMapUnderTheRoot)
{
    // A drive letter becomes an upper-case folder, and a path without a drive goes to C. Doubled
    // separators collapse and a trailing one is dropped. A path already below the root is not
    // mapped a second time, and a relative one stays relative.
    const struct
    {
        QString path;
        QString native;
    } cases[] = {
        {R"(C:\ZTEMP\MatIB.dbf)", root + "/C/ZTEMP/MatIB.dbf"},
        {R"(\ZTEMP\ASIG.DBF)", root + "/C/ZTEMP/ASIG.DBF"},
        {R"(d:\x)", root + "/D/x"},
        {R"(C:\\ZTEMP\\x.dbf)", root + "/C/ZTEMP/x.dbf"},
        {R"(C:\ZTEMP\)", root + "/C/ZTEMP"},
        {root + R"(\Programa\\DBRefer\Nomasg.dbf)", root + "/Programa/DBRefer/Nomasg.dbf"},
        {R"(DBRefer\Nomasg.dbf)", "DBRefer/Nomasg.dbf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(nativePath(c.path), c.native);
    }
}

TEST_F(PathsTest, ExistingNamesResolveWithoutRegardToCase)
{
    makeFile("C/ZTEMP/MatIB.dbf");
    makeFile("C/ZTEMP/Año.dbf");
    makeFile("C/ZTEMP/.Oculto");
    makeFile("Programa/DBRefer/NomAsg.dbf");
    // Matching goes folder by folder: in "C:\ztemp\otra\matib.dbf" the first folder is corrected
    // to ZTEMP, but from the missing "otra" on everything stays as given, even though MatIB.dbf
    // exists one level up. The other rows cover accented letters and a name starting with a dot,
    // which a plain folder listing leaves out.
    const struct
    {
        QString path;
        QString native;
    } cases[] = {
        {R"(c:\ztemp\matib.DBF)", root + "/C/ZTEMP/MatIB.dbf"},
        {R"(\Ztemp\MATIB.dbf)", root + "/C/ZTEMP/MatIB.dbf"},
        {root + R"(\programa\dbrefer\Nomasg.dbf)", root + "/Programa/DBRefer/NomAsg.dbf"},
        {R"(C:\ZTEMP\AÑO.DBF)", root + "/C/ZTEMP/Año.dbf"},
        {R"(C:\ZTEMP\.oculto)", root + "/C/ZTEMP/.Oculto"},
        // Missing names keep the given spelling, so a new file gets it.
        {R"(C:\ztemp\Nuevo.dbf)", root + "/C/ZTEMP/Nuevo.dbf"},
        {R"(C:\ztemp\otra\matib.dbf)", root + "/C/ZTEMP/otra/matib.dbf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(nativePath(c.path), c.native);
    }
}

// Zentowin opens the exchange folder as "\ZTEMP" on its current drive, the
// transfer tool as "C:\ZTEMP"; both must land in one folder, whatever the case.
TEST_F(PathsTest, BothProgramsSpellingsOfTheWorkingFoldersMeet)
{
    ASSERT_TRUE(QDir().mkpath(root + "/C/ZTEMP"));
    // Lower case on disk, so "C:\ZENTOIES" must follow the existing folder even when the file in
    // it is missing.
    ASSERT_TRUE(QDir().mkpath(root + "/C/zentoies"));
    const struct
    {
        QString path;
        QString native;
    } cases[] = {
        {R"(\ZTEMP)", root + "/C/ZTEMP"},
        {R"(C:\ZTEMP)", root + "/C/ZTEMP"},
        {R"(c:\ztemp\)", root + "/C/ZTEMP"},
        {R"(\Ztemp\ASIGT.DBF)", root + "/C/ZTEMP/ASIGT.DBF"},
        {R"(c:\zentoies)", root + "/C/zentoies"},
        {R"(C:\ZENTOIES\Zentowin.ini)", root + "/C/zentoies/Zentowin.ini"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(nativePath(c.path), c.native);
    }
}

TEST_F(PathsTest, AmbiguousNameKeepsItsSpellingAndExactNameWins)
{
    // Two names that differ only in case can exist side by side only on a case-sensitive file
    // system.
    makeFile("C/ZTEMP/asig.dbf");
    makeFile("C/ZTEMP/ASIG.DBF");
    // Both files match and neither exactly, so none is picked and the given spelling comes back.
    EXPECT_EQ(nativePath(R"(C:\ZTEMP\Asig.Dbf)"), root + "/C/ZTEMP/Asig.Dbf");
    EXPECT_EQ(nativePath(R"(C:\ztemp\ASIG.DBF)"), root + "/C/ZTEMP/ASIG.DBF");
}

TEST_F(PathsTest, RelativePathResolvesAgainstCurrentFolder)
{
    makeFile("Programa/DBRefer/NomAsg.dbf");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root + "/Programa"));
    const QString native = nativePath(R"(dbrefer\nomasg.dbf)");
    // The current folder belongs to the whole process, so it is put back before the result is
    // checked.
    QDir::setCurrent(previous);
    // The case is corrected, yet the path stays relative.
    EXPECT_EQ(native, "DBRefer/NomAsg.dbf");
}

// While the folders are kept, the files the program writes, removes and the
// folders it makes resolve as they would were every folder read again.
TEST_F(PathsTest, KeptFoldersFollowTheProgramsOwnChanges)
{
    ASSERT_TRUE(QDir().mkpath(root + "/C/ZTEMP"));
    const QString ztemp = root + "/C/ZTEMP/";
    {
        // The block bounds its lifetime, so the final check runs with no listing kept.
        const FolderListings kept;
        const auto write = [](const QString &path) { ASSERT_TRUE(SaveFile(path).saveWhole("x")); };
        // The steps run in order and build on each other: "removed" deletes what "saved" wrote,
        // and "exact among two" needs both files of the step before.
        const struct
        {
            const char *step;
            std::function<void()> change;
            QString path;
            QString native;
        } steps[] = {
            {"missing", [] {}, R"(C:\ztemp\Nuevo.dbf)", ztemp + "Nuevo.dbf"},
            {"saved", [&] { write(ztemp + "Nuevo.dbf"); }, R"(c:\ztemp\NUEVO.DBF)", ztemp + "Nuevo.dbf"},
            {"copied", [&] { ASSERT_TRUE(replaceFileUnsynced(ztemp + "copia.DBF", "x")); }, R"(C:\ZTEMP\Copia.dbf)",
             ztemp + "copia.DBF"},
            {"removed", [&] { ASSERT_TRUE(removeFile(ztemp + "Nuevo.dbf")); }, R"(c:\ztemp\NUEVO.DBF)",
             ztemp + "NUEVO.DBF"},
            {"two cases", [&] { write(ztemp + "ASIG.DBF"), write(ztemp + "asig.dbf"); }, R"(C:\ZTEMP\Asig.dbf)",
             ztemp + "Asig.dbf"},
            {"exact among two", [] {}, R"(C:\ZTEMP\asig.dbf)", ztemp + "asig.dbf"},
            {"folder made", [&] { ASSERT_TRUE(makeFolder(ztemp + "Sub")); }, R"(C:\ztemp\SUB\x.dbf)",
             ztemp + "Sub/x.dbf"},
        };
        for (const auto &s : steps) {
            SCOPED_TRACE(s.step);
            // The change comes before the lookup. The first step changes nothing, so the folder is
            // looked up while Nuevo.dbf is still missing, and the next step shows that this
            // earlier result does not linger.
            s.change();
            EXPECT_EQ(nativePath(s.path), s.native);
        }
    }
    // Once none is kept, a file made any way is found.
    touch(ztemp + "Otro.dbf");
    EXPECT_EQ(nativePath(R"(C:\ztemp\OTRO.dbf)"), ztemp + "Otro.dbf");
}
