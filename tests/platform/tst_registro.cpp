/*
 * Writes a small ini file named after a registry root and checks that RegistroMaquina answers key
 * and value lookups from it, ignoring case and a leading backslash, with absence reported as false
 * or std::nullopt.
 */
#include "platform/Registro.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(RegistroMaquina, ReadsKeysAndValuesOfItsIniFile)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("HKEY_LOCAL_MACHINE.ini"));
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // The value is expected back as 1234, without the carriage return that ends its line. The line
    // with an empty name must not answer a lookup of "".
    archivo.write("[SOFTWARE\\Nolta17]\r\n"
                  "IdCentroZC=1234\r\n"
                  "=sin nombre\r\n"
                  "[SOFTWARE\\Vacia]\r\n");
    archivo.close();
    const RegistroMaquina registro(ruta);

    EXPECT_TRUE(registro.KeyExists("\\software\\NOLTA17"));
    EXPECT_TRUE(registro.KeyExists("SOFTWARE\\Vacia"));
    // SOFTWARE is just the front part of two section names, which does not make it a key.
    EXPECT_FALSE(registro.KeyExists("SOFTWARE"));
    EXPECT_EQ(registro.ReadString("\\SOFTWARE\\Nolta17", "idcentrozc"), QByteArray("1234"));
    EXPECT_EQ(registro.ReadString("SOFTWARE\\Nolta17", "Otro"), std::nullopt);
    EXPECT_EQ(registro.ReadString("SOFTWARE\\Nolta17", ""), std::nullopt);
    EXPECT_EQ(registro.ReadString("SOFTWARE\\Vacia", "IdCentroZC"), std::nullopt);
    EXPECT_EQ(registro.ReadString("SOFTWARE\\Falta", "IdCentroZC"), std::nullopt);

    const RegistroMaquina sinArchivo(dir.filePath(QStringLiteral("NoExiste.ini")));
    EXPECT_FALSE(sinArchivo.KeyExists("SOFTWARE\\Nolta17"));
}

} // namespace
