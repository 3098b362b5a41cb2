// Writes the seed documents of the XML loader's fuzzing into a folder: an
// export document of the administration system in each encoding the loader
// and the outlet tell apart, one with comments and instructions around its
// root, and the damaged ones of the tests.

#include "support/DocumentoPrueba.h"

#include "platform/Cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <cstdio>

namespace {

// True only when the whole of bytes got out: write() buffers, so a full disk may show only at the
// flush, which is why its result counts too.
bool guardar(const QDir &dir, const QString &nombre, const QByteArray &bytes)
{
    QFile f(dir.filePath(nombre));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// The accent in MATERIAS is written as UTF-8 bytes whatever declaracion says, so a caller wanting
// another encoding converts the result itself.
QByteArray documento(const QByteArray &declaracion)
{
    return documentoPrueba({{"CURSO", {"2018", "01/09/2018", "30/06/2019"}, {}},
                            {"JORNADAS_ESCOLARES", {}, {{"J", "x", "02/09/2019", "19/06/2020"}}},
                            {"MATERIAS", {}, {{"1", "Matem\xC3\xA1ticas", "M01"}, {"solo"}, {}}},
                            {"ORIGENES", {}, {{"3", "01", "Horario lectivo"}}}},
                           declaracion);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The arguments include the program's own name, so 2 means exactly one folder.
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "uso: semillas_xml CARPETA\n");
        return 2;
    }
    const QDir dir(app.arguments()[1]);
    // A folder that already exists is no failure, and a second run overwrites the seeds in place.
    if (!QDir().mkpath(dir.path()))
        return 1;
    // The encoder keeps state and puts the byte order mark before its first output only, so it
    // serves for a single document.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray utf8 = documento("UTF-8");
    // The chain stops at the first file that fails; the ones before it stay in the folder and the
    // exit code is 1. The prologue seed edits a copy because replace() changes the array it is
    // called on.
    const bool hecho = guardar(dir, QStringLiteral("utf8.xml"), utf8)
        && guardar(dir, QStringLiteral("utf8-bom.xml"), "\xEF\xBB\xBF" + utf8)
        && guardar(dir, QStringLiteral("utf16.xml"), utf16.encode(QString::fromUtf8(documento("UTF-16"))))
        && guardar(dir, QStringLiteral("latin1.xml"), QString::fromUtf8(documento("ISO-8859-1")).toLatin1())
        && guardar(dir, QStringLiteral("windows1252.xml"), utf8ToCp1252(documento("windows-1252")))
        && guardar(dir, QStringLiteral("iso-8859-15.xml"), documento("ISO-8859-15"))
        && guardar(dir, QStringLiteral("prologo.xml"),
                   QByteArray(utf8).replace("?>\n<SERVICIO>", "?>\n<!-- exportado --><?proceso x?>\n<SERVICIO>")
                       + "<!-- fin -->")
        && guardar(dir, QStringLiteral("sin-declaracion.xml"), utf8.mid(utf8.indexOf("<SERVICIO>")))
        && guardar(dir, QStringLiteral("truncado.xml"), utf8.left(utf8.size() / 2))
        && guardar(dir, QStringLiteral("otra-raiz.xml"), "<OTRO><BLOQUE_DATOS/></OTRO>");
    return hecho ? 0 : 1;
}
