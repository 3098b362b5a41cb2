// Writes the seed documents of the reader's fuzzing into a folder: the
// empty document, the test school in its variants, the old layouts and
// the oldest family with its solution and free-text files.

#include "document/EscritorDocumento.h"

#include "document/support/DocumentoAntiguo.h"
#include "document/support/EscuelaDocumento.h"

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
    // The oldest family: the data, a solution file and a free-text file of
    // each letter that changed a layout.
    for (const char letra : {'2', '4', '5', '9', 'A', 'B', 'C', 'D', 'E'}) {
        antiguo::legado::Datos datos;
        datos.letra = letra;
        const antiguo::legado::Pieza pieza{.inicio = 4};
        const QString nombre = QStringLiteral("legado%1").arg(QLatin1Char(letra));
        ok = ok && guardar(dir, nombre + QStringLiteral(".dat"), antiguo::legado::datos(datos))
            && guardar(dir, nombre + QStringLiteral(".r00"), antiguo::legado::solucion(letra, {pieza}))
            && guardar(dir, nombre + QStringLiteral(".t00"), antiguo::legado::textos(letra, {{}}));
    }
    ok = ok && guardar(dir, QStringLiteral("legadoO.r00"), antiguo::legado::solucion('O', {{}}))
        && guardar(dir, QStringLiteral("legadoT.r00"), antiguo::legado::solucion('T', {{}}));
    LiberarTablas();
    return ok ? 0 : 1;
}
