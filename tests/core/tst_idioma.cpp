/*
 * Checks the lookup of translated texts in a language file and their use as printf formats. Each
 * test writes a small file, which becomes the global FicheroIdioma, and asks for a key with a
 * default text. The answer comes in two forms, the returned bytes and a copy in the caller's
 * buffer, and the two can differ: line breaks are converted and long texts cut just in the buffer.
 */
#include "core/Idioma.h"
#include "platform/IniFile.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

namespace {

class TextosIdioma : public ::testing::Test
{
protected:
    // Can be called repeatedly in a test: opening for writing empties the file, and a new IniFile
    // is made for it. The global is a plain pointer to the object the fixture owns, so it must be
    // set again each time.
    void abrir(const QByteArray &contenido)
    {
        const QString ruta = m_dir.filePath(QStringLiteral("Prueba.IDI"));
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(contenido);
        // Closing flushes what was written, so that the IniFile sees the whole content.
        archivo.close();
        m_fichero = std::make_unique<IniFile>(ruta);
        FicheroIdioma = m_fichero.get();
    }

    // Clears the global before the fixture destroys the IniFile it points to.
    void TearDown() override { FicheroIdioma = nullptr; }

    char buf[TamTextoIdioma] = "anterior";

private:
    QTemporaryDir m_dir;
    std::unique_ptr<IniFile> m_fichero;
};

// Without a file the default is just returned. This differs from a file that lacks the key, where
// the default is copied to the buffer too.
TEST_F(TextosIdioma, WithNoFileTheDefaultAndBufferUntouched)
{
    EXPECT_EQ(TextoIdioma("SAtencion", "Atenci\xF3n", buf), QByteArray("Atenci\xF3n"));
    EXPECT_STREQ(buf, "anterior");
}

TEST_F(TextosIdioma, LooksUpTheSectionOrFallsBack)
{
    abrir("[Otros]\r\n"
          "SAtencion=Attention\r\n"
          "SVacia=\r\n"
          "SLineas=L\xEDnea 1\\nL\xEDnea 2\r\n"
          "[Menu]\r\n"
          "MArchivo=File\r\n");
    struct Case
    {
        const char *seccion;
        const char *clave;
        QByteArray resultado;
        QByteArray enBuffer;
    };
    // Keys match in any case, an empty value counts as missing, and a key in another section is
    // not found. The two characters \n stay as they are in the result but become a blank and a
    // real line break in the buffer.
    const Case cases[] = {
        {"Otros", "SAtencion", "Attention", "Attention"},
        {"Otros", "satencion", "Attention", "Attention"},
        {"Otros", "SNoEsta", "defecto", "defecto"},
        {"Otros", "SVacia", "defecto", "defecto"},
        {"Otros", "MArchivo", "defecto", "defecto"},
        {"Menu", "MArchivo", "File", "File"},
        {"Ninguna", "SAtencion", "defecto", "defecto"},
        {"Otros", "SLineas", "L\xEDnea 1\\nL\xEDnea 2", "L\xEDnea 1 \nL\xEDnea 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.seccion) + " " + c.clave);
        std::strcpy(buf, "anterior");
        EXPECT_EQ(TextoIdiomaSeccion(c.seccion, c.clave, "defecto", buf), c.resultado);
        EXPECT_EQ(QByteArray(buf), c.enBuffer);
    }
    EXPECT_EQ(TextoIdioma("SAtencion", "defecto", buf), QByteArray("Attention"));
    EXPECT_EQ(TextoIdioma("MArchivo", "defecto", buf), QByteArray("defecto"));
}

TEST_F(TextosIdioma, DefaultLineBreaksAreConvertedToo)
{
    abrir("[Otros]\n");
    EXPECT_EQ(TextoIdioma("SNoEsta", "uno\\ndos", buf), QByteArray("uno\\ndos"));
    EXPECT_STREQ(buf, "uno \ndos");
}

// The limit is the size of the array passed in, less one for the terminator: 8 bytes keep 7
// characters. The returned text keeps all 600.
TEST_F(TextosIdioma, BufferKeepsAtMost499Characters)
{
    const QByteArray largo(600, 'x');
    abrir("[Otros]\nSLargo=" + largo + "\n");
    EXPECT_EQ(TextoIdioma("SLargo", "corto", buf), largo);
    EXPECT_EQ(std::strlen(buf), 499u);

    char pequeno[8];
    TextoIdioma("SLargo", "corto", pequeno);
    EXPECT_STREQ(pequeno, "xxxxxxx");
}

TEST_F(TextosIdioma, FormatTakesOnlyATranslationWithTheSameConversions)
{
    struct Case
    {
        QByteArray traduccion; // empty: the key is missing
        const char *salida;
    };
    // A translation may add a width, %% or a line break, but must take an int and then a string,
    // as the default does. A different order, number or size of arguments, %n, numbered arguments
    // or a lone % at the end make the default be used instead.
    const Case cases[] = {
        {"Error at line %d: %s", "Error at line 12: Lunes"},
        {"%5d) %s %%", "   12) Lunes %"},
        {"L\\n%d %s", "L \n12 Lunes"},
        {"", "Error en l\xEDnea 12: Lunes"},
        {"Error %s at %d", "Error en l\xEDnea 12: Lunes"},
        {"Error %d", "Error en l\xEDnea 12: Lunes"},
        {"Error %d %s %s", "Error en l\xEDnea 12: Lunes"},
        {"Error %ld: %s", "Error en l\xEDnea 12: Lunes"},
        {"Error %d: %s%n", "Error en l\xEDnea 12: Lunes"},
        {"Error %2$s %1$d", "Error en l\xEDnea 12: Lunes"},
        {"Error %d: %s 100%", "Error en l\xEDnea 12: Lunes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.traduccion.toStdString());
        abrir("[Otros]\nSErrLinea=" + c.traduccion + "\n");
        char salida[64];
        EXPECT_EQ(FormatoIdioma(salida, "SErrLinea", "Error en l\xEDnea %d: %s", 12, "Lunes"), salida);
        EXPECT_STREQ(salida, c.salida);
    }
}

TEST_F(TextosIdioma, FormatWithNoFileUsesTheDefaultAndStaysInItsBuffer)
{
    char salida[8];
    FormatoIdioma(salida, "SErrLinea", "L\xEDnea %d", 123456);
    // The full text would be "L\xEDnea 123456"; 8 bytes hold its first 7 characters and the
    // terminator.
    EXPECT_STREQ(salida, "L\xEDnea 1");
}

} // namespace
