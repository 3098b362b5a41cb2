/*
 * Writes archives with EscribirZip and reads entries back with LeerEntradaZip, which answers
 * std::nullopt for a missing, oversized or damaged entry and for a file that is no archive.
 */
#include "platform/Zip.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(Zip, EntriesReadBackByNameInAnyCaseWholeAndChecked)
{
    QTemporaryDir dir;
    const QString datos = dir.filePath(QStringLiteral("datos"));
    const QByteArray contenido = QByteArray("horario ").repeated(4000);
    escribir(datos, contenido);
    const QString zip = dir.filePath(QStringLiteral("a.zip"));
    // The names are single-byte text: E3 and C3 are the small and capital forms of one accented
    // letter, so the lookup below must fold more than ASCII.
    ASSERT_TRUE(EscribirZip(zip, {{"S\xE3o.dat", datos}, {"s\xE3o.cfg", datos}}));
    // Deflated: the repeated text takes far less room.
    EXPECT_LT(QFile(zip).size(), contenido.size() / 10);

    EXPECT_EQ(LeerEntradaZip(zip, "s\xC3O.DAT", 1 << 20), contenido);
    EXPECT_EQ(LeerEntradaZip(zip, "otro.dat", 1 << 20), std::nullopt);
    // The last argument is the largest size accepted. The content is 8 times 4000, or 32000 bytes,
    // and with a limit of 31999 the entry is refused, not cut.
    EXPECT_EQ(LeerEntradaZip(zip, "s\xE3o.dat", contenido.size() - 1), std::nullopt);

    // A byte of the compressed data changed: the entry fails its check.
    QFile archivo(zip);
    ASSERT_TRUE(archivo.open(QIODevice::ReadWrite));
    QByteArray bytes = archivo.readAll();
    bytes[60] = char(bytes[60] ^ 0x55);
    archivo.seek(0);
    archivo.write(bytes);
    archivo.close();
    EXPECT_EQ(LeerEntradaZip(zip, "s\xE3o.dat", 1 << 20), std::nullopt);

    escribir(zip, "no es un zip");
    EXPECT_EQ(LeerEntradaZip(zip, "s\xE3o.dat", 1 << 20), std::nullopt);
}

TEST(Zip, AFileThatCannotBeReadLeavesNoArchive)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("a.zip"));
    escribir(zip, "anterior");
    EXPECT_FALSE(EscribirZip(zip, {{"x.dat", dir.filePath(QStringLiteral("falta"))}}));
    // The earlier file at that path is gone too, so a failed write cannot be mistaken for a
    // finished archive.
    EXPECT_FALSE(QFile::exists(zip));
}

} // namespace
