/*
 * Checks the reading of INI files through IniFile and the writing of single keys by
 * writeIniString. The reading tests write a file, close it so that its bytes are on disk, and only
 * then build an IniFile from it. The writing tests compare the whole file byte for byte, so
 * untouched lines, comments and line breaks are checked along with the new value.
 */
#include "platform/IniFile.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

TEST(IniFile, ReadsValuesTheWayTheProfileFunctionsDo)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Castellano.IDI"));
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // Line ends are mixed, and the last line has none. The literal for the accented section is
    // split because the 'a' after \xD1 would count as a hexadecimal digit.
    archivo.write("SinSeccion=no\r\n"
                  "; comentario\r\n"
                  "[Otros]\r\n"
                  "SClave =  valor con blancos  \t\r\n"
                  "SDobles=\"  entre comillas  \"\r\n"
                  "SSimples='uno'\r\n"
                  "SDosPares=\"\"dos\"\"\r\n"
                  "SAbierta=\"abierta\r\n"
                  "SMezcla=\"mezcla'\r\n"
                  "SSoloComilla=\"\r\n"
                  "SBarra=L\xEDnea\\nDos ; no es comentario\r\n"
                  "SVacia=\r\n"
                  "SIgual=a=b\r\n"
                  "SRepetida=primera\r\n"
                  "SRepetida=segunda\r\n"
                  "  SSangrada  = s\r\n"
                  ";SComentada=no\r\n"
                  "sin igual\r\n"
                  "[ otros ]\r\n"
                  "SSoloAqui=no se ve\r\n"
                  "[\xD1" "and\xFA]\n"
                  "\xC1rbol=pino\n"
                  "[Menu]\n"
                  "MainForm=Principal");
    archivo.close();
    const IniFile ini(ruta);

    struct Case
    {
        // Names match without regard to case, accented letters included: bytes F1 and DA find the
        // section written with D1 and FA.
        const char *seccion;
        const char *clave;
        QByteArray valor;
    };
    // One enclosing pair of equal quotes is removed, once, and blanks inside it stay: ""dos""
    // gives "dos" with its inner quotes, while an open, mixed or single quote is left as it is.
    // The value starts after the first '=', so SIgual gives a=b. The first of two equal keys wins,
    // and so does the first of two equal sections, which hides SSoloAqui.
    const Case cases[] = {
        {"Otros", "SClave", "valor con blancos"},
        {"OTROS", "sclave", "valor con blancos"},
        {"Otros", "SDobles", "  entre comillas  "},
        {"Otros", "SSimples", "uno"},
        {"Otros", "SDosPares", "\"dos\""},
        {"Otros", "SAbierta", "\"abierta"},
        {"Otros", "SMezcla", "\"mezcla'"},
        {"Otros", "SSoloComilla", "\""},
        {"Otros", "SBarra", "L\xEDnea\\nDos ; no es comentario"},
        {"Otros", "SVacia", ""},
        {"Otros", "SIgual", "a=b"},
        {"Otros", "SRepetida", "primera"},
        {"Otros", "SSangrada", "s"},
        {"Otros", "SComentada", "(defecto)"},
        {"Otros", "sin igual", "(defecto)"},
        {"Otros", "SSoloAqui", "(defecto)"},
        {"Otros", "SinSeccion", "(defecto)"},
        {"Otros", "SNoEsta", "(defecto)"},
        {"\xF1" "AND\xDA", "\xE1RBOL", "pino"},
        {"Menu", "MAINFORM", "Principal"},
        {"Menu", "SClave", "(defecto)"},
        {"Ninguna", "SClave", "(defecto)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.seccion) + " " + c.clave);
        // The default differs from every stored value, so the empty SVacia can be told from a key
        // that is absent.
        EXPECT_EQ(ini.readString(c.seccion, c.clave, "(defecto)"), c.valor);
    }
}

TEST(IniFile, ListsSectionsAndTheirLinesInFileOrder)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Ingles.IDI"));
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write("Suelta=fuera\r\n"
                  "[ Menu ]\r\n"
                  "MSalir=E&xit\r\n"
                  "; comentario\r\n"
                  "=Texto sin clave\r\n"
                  "MAbrir = \"  Open  \"\r\n"
                  "sin igual\r\n"
                  "MSalir=repetida\r\n"
                  "[Vacia]\r\n"
                  "[MENU]\r\n"
                  "MOtra=no cuenta\r\n"
                  "[Otros]\n"
                  "SLunes=Monday");
    archivo.close();
    const IniFile ini(ruta);

    // "[ Menu ]" is listed without its blanks, and the later "[MENU]" counts as the same section,
    // so it adds neither a name nor lines.
    EXPECT_EQ(ini.sectionNames(), (std::vector<QByteArray>{"Menu", "Vacia", "Otros"}));
    using Lineas = std::vector<std::pair<QByteArray, QByteArray>>;
    // Repeated keys are all kept here, unlike in readString. A line starting with '=' comes
    // through with an empty key, but one without any '=' is dropped.
    EXPECT_EQ(ini.sectionLines("menu"),
              (Lineas{{"MSalir", "E&xit"}, {"", "Texto sin clave"}, {"MAbrir", "  Open  "}, {"MSalir", "repetida"}}));
    EXPECT_EQ(ini.sectionLines("Vacia"), Lineas{});
    EXPECT_EQ(ini.sectionLines("Otros"), (Lineas{{"SLunes", "Monday"}}));
    EXPECT_EQ(ini.sectionLines("Ninguna"), Lineas{});
    // A missing file reads as one without sections.
    EXPECT_TRUE(IniFile(dir.filePath(QStringLiteral("NoExiste.IDI"))).sectionNames().empty());
}

TEST(IniFile, MissingFileGivesTheDefault)
{
    QTemporaryDir dir;
    const IniFile ini(dir.filePath(QStringLiteral("NoExiste.IDI")));
    EXPECT_EQ(ini.readString("Otros", "SClave", "defecto"), QByteArray("defecto"));
    EXPECT_EQ(ini.readString("Otros", "SClave", ""), QByteArray());
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

TEST(IniFile, WritesOneKeyAndKeepsTheRestOfTheFile)
{
    struct Case
    {
        const char *name;
        QByteArray before; // "(missing)": no file
        const char *section;
        const char *key;
        QByteArray after;
    };
    // A matching key has its whole line rewritten in the caller's spelling, while the section
    // header keeps its own: "PATH = viejo" under [path] becomes "Path=C:\Nuevo". A new key goes
    // after the section's last line that is not blank, comments included, so it lands after ";fin"
    // and before the empty line. Added lines end as the file's others do, LF in the [PATH] case,
    // and a new file gets CRLF.
    const Case cases[] = {
        {"new file", "(missing)", "Path", "Path", "[Path]\r\nPath=C:\\Nuevo\r\n"},
        {"key of another case replaced in place",
         "; notas\r\n[path]\r\nPATH = viejo\r\nOtra=1\r\n[Transformadores]\r\nPath=0\r\n", "Path", "Path",
         "; notas\r\n[path]\r\nPath=C:\\Nuevo\r\nOtra=1\r\n[Transformadores]\r\nPath=0\r\n"},
        {"new key after the section's last line",
         "[Path]\r\nA=1\r\n;fin\r\n\r\n[Otra]\r\nB=2\r\n", "PATH", "Nueva",
         "[Path]\r\nA=1\r\n;fin\r\nNueva=C:\\Nuevo\r\n\r\n[Otra]\r\nB=2\r\n"},
        {"new section at the end of a file without a last line break", "[Otra]\r\nB=2", "Path", "Path",
         "[Otra]\r\nB=2\r\n[Path]\r\nPath=C:\\Nuevo\r\n"},
        {"only the first of two sections of one name", "[Path]\nA=1\n[PATH]\nPath=2\n", "Path", "Path",
         "[Path]\nA=1\nPath=C:\\Nuevo\n[PATH]\nPath=2\n"},
        {"an empty section", "[Path]\r\n[Otra]\r\n", "Path", "Path", "[Path]\r\nPath=C:\\Nuevo\r\n[Otra]\r\n"},
        {"a commented key is no key", "[Path]\r\n;Path=x\r\n", "Path", "Path",
         "[Path]\r\n;Path=x\r\nPath=C:\\Nuevo\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Zentowin.ini"));
        if (c.before != "(missing)") {
            // The file closes at the end of this block, which puts its bytes on disk before
            // writeIniString reads them.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.before);
        }
        ASSERT_TRUE(writeIniString(path, c.section, c.key, "C:\\Nuevo"));
        EXPECT_EQ(contentOf(path), c.after);
        // Reading back shows that reader and writer pick the same section: with two of one name
        // the answer is the new value, not the 2 in the second.
        EXPECT_EQ(IniFile(path).readString(c.section, c.key, "(defecto)"), QByteArray("C:\\Nuevo"));
    }
}

// A write that changes no byte leaves the very file in place; any other
// puts a new file there, even one that differs only in its line breaks.
TEST(IniFile, AFileHoldingTheValueAlreadyIsLeftInPlace)
{
    struct Case
    {
        const char *name;
        QByteArray before;
        QByteArray after;
        bool samefile;
    };
    const Case cases[] = {
        {"the same value", "[Path]\r\nPath=C:\\Nuevo\r\n[Otra]\r\nB=2\r\n",
         "[Path]\r\nPath=C:\\Nuevo\r\n[Otra]\r\nB=2\r\n", true},
        {"the same value, spelt with blanks", "[Path]\r\nPath = C:\\Nuevo\r\n", "[Path]\r\nPath=C:\\Nuevo\r\n", false},
        {"the same value without the last line break", "[Path]\r\nPath=C:\\Nuevo",
         "[Path]\r\nPath=C:\\Nuevo\r\n", false},
        {"another value", "[Path]\r\nPath=C:\\Viejo\r\n", "[Path]\r\nPath=C:\\Nuevo\r\n", false},
    };
    // The inode number tells a replaced file from one left alone, which equal contents could not.
    // A failed stat gives 0.
    const auto inodeOf = [](const QString &path) {
        struct stat info;
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Zentowin.ini"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.before);
        }
        // Taken after the block above has closed the file and before the write under test.
        const ino_t before = inodeOf(path);
        ASSERT_TRUE(writeIniString(path, "Path", "Path", "C:\\Nuevo"));
        EXPECT_EQ(contentOf(path), c.after);
        // Checks both directions: an unchanged file must keep its inode, and a changed one must
        // have a new one.
        EXPECT_EQ(inodeOf(path) == before, c.samefile);
    }
}

TEST(IniFile, WritingIntoAMissingFolderFailsAndCreatesNothing)
{
    QTemporaryDir dir;
    // The folder "NoExiste" is not there, and writing must not create it.
    const QString path = dir.filePath(QStringLiteral("NoExiste/Zentowin.ini"));
    EXPECT_FALSE(writeIniString(path, "Path", "Path", "x"));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
