/*
 * Builds wave files in memory, byte by byte, and checks which ones LeerWav accepts and how much
 * sample data it keeps. The helpers nest: numbers go into chunks, chunks into a RIFF container,
 * and the table of cases combines them into good and damaged files. The other tests cover
 * TocarSonido, with unusable files and with a replacement player.
 */
#include "platform/Sonido.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Low byte first, as RIFF wants it: 22050 is 0x5622 and is stored as 22 56.
void anadir16(QByteArray &b, int v)
{
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

void anadir32(QByteArray &b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

QByteArray trozo(const char *id, const QByteArray &contenido)
{
    QByteArray b(id, 4);
    anadir32(b, std::uint32_t(contenido.size()));
    b += contenido;
    // Chunks start at even offsets, so odd content gets a padding byte that the size field does
    // not count. The LIST chunk of 3 bytes says 3 but takes up 4, and a reader that forgets this
    // misses the fmt chunk behind it.
    if (contenido.size() & 1)
        b.append('\0');
    return b;
}

QByteArray fmt(int formato, int canales, int frecuencia, int bits)
{
    QByteArray b;
    anadir16(b, formato);
    anadir16(b, canales);
    anadir32(b, std::uint32_t(frecuencia));
    // Bytes per second, then bytes per frame: 22050 Hz, 2 channels and 16 bits give 88200 and 4.
    anadir32(b, std::uint32_t(frecuencia * canales * bits / 8));
    anadir16(b, canales * bits / 8);
    anadir16(b, bits);
    return b;
}

QByteArray riff(const QByteArray &trozos)
{
    QByteArray b("RIFF");
    // The size covers the four letters WAVE as well as the chunks, but not the eight bytes before
    // them.
    anadir32(b, std::uint32_t(trozos.size() + 4));
    return b + "WAVE" + trozos;
}

} // namespace

TEST(SonidoTest, OnlyUncompressedPcmWavesOfWholeFramesArePlayed)
{
    const QByteArray muestras(10, '\x40');
    struct Caso
    {
        const char *nombre;
        QByteArray archivo;
        int bits;     // 0: refused
        int bytes;    // of whole frames
    };
    // Partial frames are dropped: 10 bytes of 16-bit stereo hold two frames of 4, so 8 remain. The
    // cut file announces 255 bytes and has 3, of which one 2-byte frame is kept.
    const Caso casos[] = {
        {"16-bit stereo", riff(trozo("fmt ", fmt(1, 2, 22050, 16)) + trozo("data", muestras)), 16, 8},
        {"8-bit mono after an odd-sized chunk",
         riff(trozo("LIST", QByteArray(3, 'x')) + trozo("fmt ", fmt(1, 1, 8000, 8)) + trozo("data", muestras)), 8,
         10},
        {"data cut short", riff(trozo("fmt ", fmt(1, 1, 8000, 16))) + "data" + QByteArray("\xFF\0\0\0", 4) + "abc",
         16, 2},
        {"compressed", riff(trozo("fmt ", fmt(2, 1, 8000, 16)) + trozo("data", muestras)), 0, 0},
        {"24-bit", riff(trozo("fmt ", fmt(1, 1, 8000, 24)) + trozo("data", muestras)), 0, 0},
        {"data before fmt", riff(trozo("data", muestras) + trozo("fmt ", fmt(1, 1, 8000, 8))), 0, 0},
        {"no RIFF", QByteArray("RIFX") + QByteArray(40, '\0'), 0, 0},
        {"empty", QByteArray(), 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::optional<SonidoWav> sonido = LeerWav(c.archivo);
        if (c.bits == 0) {
            EXPECT_FALSE(sonido);
            continue;
        }
        ASSERT_TRUE(sonido);
        EXPECT_EQ(sonido->bitsPorMuestra, c.bits);
        EXPECT_EQ(sonido->datos.size(), c.bytes);
    }
}

TEST(SonidoTest, AMissingOrBrokenFileIsNoError)
{
    QTemporaryDir carpeta;
    QFile roto(carpeta.filePath(QStringLiteral("roto.wav")));
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    // The header passes for a wave, but what follows is a chunk name with no size or content.
    roto.write("RIFF1234WAVEjunk");
    roto.close();
    // Neither a missing file nor a broken one reaches the audio device.
    TocarSonido(carpeta.filePath(QStringLiteral("falta.wav")));
    TocarSonido(roto.fileName());
    SUCCEED();
}

TEST(SonidoTest, AnInstalledPlayerReceivesThePathsInsteadOfTheDevice)
{
    QStringList tocados;
    const ReproductorSonido anterior = setReproductorSonido([&](const QString &ruta) { tocados << ruta; });
    TocarSonido(QStringLiteral("./eureka.wav"));
    TocarSonido(QStringLiteral("./nopuedo.wav"));
    // The player captures the local list by reference, so the earlier one has to be back before
    // this test returns.
    setReproductorSonido(anterior);
    EXPECT_EQ(tocados, QStringList({QStringLiteral("./eureka.wav"), QStringLiteral("./nopuedo.wav")}));
}
