// Writes the seed documents of the reader's fuzzing into a folder: the
// empty document, the test school in its variants and the old layouts.

#include "shell/EscritorDocumento.h"

#include "shell/support/DocumentoAntiguo.h"
#include "shell/support/EscuelaDocumento.h"

#include "core/Tablas.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

bool guardar(const QDir &dir, const QString &nombre, const QByteArray &bytes)
{
    QFile f(dir.filePath(nombre));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

QByteArray escrito()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EscribirDocumento(buffer);
    return buffer.data();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "uso: semillas_documento CARPETA\n");
        return 2;
    }
    QDir dir(app.arguments()[1]);
    if (!dir.mkpath(QStringLiteral(".")) || !ReservarTablas())
        return 1;
    bool ok = guardar(dir, QStringLiteral("vacio.dat"), escrito());
    const escuela::Variante variantes[] = {{}, {.bandas = true}, {.mediasHoras = true}, {.sinSolucion = true}};
    int n = 0;
    for (const escuela::Variante &v : variantes) {
        VaciarTablas();
        VaciarSolucion(true);
        escuela::crear(v);
        ok = ok && guardar(dir, QStringLiteral("escuela%1.dat").arg(n++), escrito());
    }
    for (const char letra : {'H', 'I', 'K', 'L', 'M', 'O', 'P', 'R', 'S', 'T'})
        ok = ok && guardar(dir, QStringLiteral("version%1.dat").arg(QLatin1Char(letra)), antiguo::documento(letra));
    LiberarTablas();
    return ok ? 0 : 1;
}
