/*
 * Plays WAV files, through an installed player or else through ALSA. TocarSonido hands the path to
 * the player in instalado if there is one; otherwise it reads the file, has LeerWav check and cut
 * it, and passes the samples to the default device. The device code relies on the limits LeerWav
 * enforces, and failures along the way end in silence, not in an error.
 */
#include "platform/Sonido.h"

#include <QFile>

#include <alsa/asoundlib.h>

#include <cstdint>
#include <cstring>

namespace {

// Empty until setReproductorSonido is called; while empty, sounds go to the device.
ReproductorSonido instalado;

std::uint32_t u32(const char *p)
{
    // Little-endian on any host. Going through uint8_t keeps bytes above 127 from being
    // sign-extended: 44 AC 00 00 in hex gives 44100.
    return std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8
         | std::uint32_t(std::uint8_t(p[2])) << 16 | std::uint32_t(std::uint8_t(p[3])) << 24;
}

std::uint16_t u16(const char *p)
{
    return std::uint16_t(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8);
}

// ALSA reports a missing device on stderr by itself; a missing sound is no
// news to the user.
void sinAvisos(const char *, int, const char *, int, const char *, ...) {}

void tocarEnDispositivo(const SonidoWav &sonido)
{
    snd_lib_error_set_handler(sinAvisos);
    snd_pcm_t *pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return;
    // WAV stores 8-bit samples unsigned and 16-bit ones signed.
    const snd_pcm_format_t formato = sonido.bitsPorMuestra == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    // The 1 lets ALSA resample rates the device lacks; the latency is in microseconds, 0.2
    // seconds.
    if (snd_pcm_set_params(pcm, formato, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(sonido.canales),
                           unsigned(sonido.muestrasPorSegundo), 1, 200000)
        == 0) {
        const int tamTrama = sonido.canales * sonido.bitsPorMuestra / 8;
        const char *p = sonido.datos.constData();
        snd_pcm_uframes_t quedan = snd_pcm_uframes_t(sonido.datos.size() / tamTrama);
        while (quedan > 0) {
            // Counts are in frames, not bytes, and a write may take fewer than asked. After a
            // successful recovery snd_pcm_recover returns 0, so the same frames are tried again.
            snd_pcm_sframes_t escritas = snd_pcm_writei(pcm, p, quedan);
            if (escritas < 0)
                escritas = snd_pcm_recover(pcm, int(escritas), 1);
            if (escritas < 0)
                break;
            p += escritas * tamTrama;
            quedan -= snd_pcm_uframes_t(escritas);
        }
        // Waits until the queued frames have been heard; closing straight away would cut off the
        // end.
        snd_pcm_drain(pcm);
    }
    snd_pcm_close(pcm);
}

} // namespace

std::optional<SonidoWav> LeerWav(const QByteArray &archivo)
{
    const char *b = archivo.constData();
    const qsizetype n = archivo.size();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::optional<SonidoWav> sonido;
    bool formato = false;
    bool datos = false;
    qsizetype pos = 12;
    while (pos + 8 <= n) {
        const char *trozo = b + pos;
        const qsizetype tam = qsizetype(u32(trozo + 4));
        const qsizetype inicio = pos + 8;
        // A chunk that claims more than the file holds is cut to what is there.
        const qsizetype disponible = std::min(tam, n - inicio);
        if (std::memcmp(trozo, "fmt ", 4) == 0) {
            // The fields read below reach up to byte 16 of the chunk.
            if (disponible < 16 || u16(b + inicio) != 1) // 1: uncompressed PCM
                return std::nullopt;
            sonido = SonidoWav{u16(b + inicio + 2), int(u32(b + inicio + 4)), u16(b + inicio + 14), {}};
            formato = true;
        } else if (std::memcmp(trozo, "data", 4) == 0 && formato) {
            // Only a data chunk after the format counts, and the first such chunk ends the search.
            sonido->datos = archivo.mid(inicio, disponible);
            datos = true;
            break;
        }
        // Chunks are padded to an even size.
        pos = inicio + tam + (tam & 1);
    }
    // These limits also keep the frame size at 1 byte or more for the divisions by it.
    if (!sonido || !datos || sonido->canales < 1 || sonido->canales > 8 || sonido->muestrasPorSegundo < 1000
        || sonido->muestrasPorSegundo > 192000 || (sonido->bitsPorMuestra != 8 && sonido->bitsPorMuestra != 16))
        return std::nullopt;
    const int tamTrama = sonido->canales * sonido->bitsPorMuestra / 8;
    // Drops an incomplete last frame: 10 bytes of 16-bit stereo, 4 bytes a frame, become 8.
    sonido->datos.truncate(sonido->datos.size() - sonido->datos.size() % tamTrama);
    return sonido;
}

void TocarSonido(const QString &ruta)
{
    if (instalado) {
        instalado(ruta);
        return;
    }
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return;
    // A sound of a few seconds; a huge file is no signal.
    if (archivo.size() > 64 * 1024 * 1024)
        return;
    const std::optional<SonidoWav> sonido = LeerWav(archivo.readAll());
    if (sonido && !sonido->datos.isEmpty())
        tocarEnDispositivo(*sonido);
}

ReproductorSonido setReproductorSonido(ReproductorSonido reproductor)
{
    // The former player is handed back so that the caller can restore it; an empty one brings back
    // the device.
    ReproductorSonido anterior = std::move(instalado);
    instalado = std::move(reproductor);
    return anterior;
}
