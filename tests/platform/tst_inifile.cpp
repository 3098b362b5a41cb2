#include "platform/IniFile.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(IniFile, ReadsValuesTheWayTheProfileFunctionsDo)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Castellano.IDI"));
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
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
        const char *seccion;
        const char *clave;
        QByteArray valor;
    };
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
        EXPECT_EQ(ini.readString(c.seccion, c.clave, "(defecto)"), c.valor);
    }
}

TEST(IniFile, MissingFileGivesTheDefault)
{
    QTemporaryDir dir;
    const IniFile ini(dir.filePath(QStringLiteral("NoExiste.IDI")));
    EXPECT_EQ(ini.readString("Otros", "SClave", "defecto"), QByteArray("defecto"));
    EXPECT_EQ(ini.readString("Otros", "SClave", ""), QByteArray());
}

} // namespace
