#pragma once

// Short sounds played from WAV files: the run's success and failure signals.
// A sound plays to its end before the call returns, without running the
// event loop, so that nothing of the window acts while it sounds. Without
// the file, with a file that is no plain PCM WAV, or without an audio device
// the call returns at once: a sound is never worth an error.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The PCM samples of a WAV file and how to play them.
struct SonidoWav
{
    int canales = 0;
    int muestrasPorSegundo = 0;
    int bitsPorMuestra = 0; // 8 (unsigned) or 16 (signed little-endian)
    QByteArray datos;       // whole frames only
};

// The samples of a RIFF/WAVE file in uncompressed PCM of 8 or 16 bits;
// none for anything else.
std::optional<SonidoWav> LeerWav(const QByteArray &archivo);

// Plays the WAV file at ruta to its end.
void TocarSonido(const QString &ruta);

// Installs what TocarSonido does instead of playing (tests record the files
// asked for) and returns the one it replaces; an empty one goes back to the
// audio device.
using ReproductorSonido = std::function<void(const QString &ruta)>;
ReproductorSonido setReproductorSonido(ReproductorSonido reproductor);
