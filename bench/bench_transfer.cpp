// Timings of the transfer tool. Prints one line per measure.
//   bench_transfer carga [FILE]  loading an export document of the administration
//                                system and reading every value of every record, against
//                                a plain parse of the same bytes; without FILE a generated
//                                document at the table limits, as UTF-8 and as windows-1252
#include "platform/Xml.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

QByteArray registro(const QByteArray &prefijo, int i, int valores)
{
    QByteArray xml = "<grupo_datos>";
    for (int v = 0; v < valores; ++v)
        xml += "<dato nombre_dato=\"" + prefijo + QByteArray::number(v) + "\">" + prefijo + " n\xC3\xBAmero "
             + QByteArray::number(i) + " \xC3\xA1" + QByteArray::number(v) + "</dato>";
    return xml + "</grupo_datos>\n";
}

QByteArray grupo(const QByteArray &seq, int registros, int valores)
{
    QByteArray xml = "<grupo_datos seq=\"" + seq + "\">\n";
    for (int i = 0; i < registros; ++i)
        xml += registro(seq.left(3), i, valores);
    return xml + "</grupo_datos>\n";
}

// The limits of the tables: 4,000 subject records, 1,000 teachers, rooms and
// units, 10,000 further records.
QByteArray documentoGenerado(const QByteArray &declaracion)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"" + declaracion + "\"?>\n<SERVICIO><BLOQUE_DATOS>\n";
    xml += grupo("MATERIAS", 4000, 3) + grupo("EMPLEADOS", 1000, 6) + grupo("DEPENDENCIAS", 1000, 3)
         + grupo("UNIDADES", 1000, 4) + grupo("TRAMOS_HORARIOS", 10000, 5);
    xml += "</BLOQUE_DATOS></SERVICIO>\n";
    return declaracion == "UTF-8" ? xml : QString::fromUtf8(xml).toLatin1();
}

int leerTodo(const DocumentoXml &documento)
{
    int bytes = 0;
    for (const char *seq : {"MATERIAS", "EMPLEADOS", "DEPENDENCIAS", "UNIDADES", "TRAMOS_HORARIOS"})
        for (pugi::xml_node registro : documento.registros(seq))
            for (const QByteArray &valor : DocumentoXml::valores(registro))
                bytes += int(valor.size());
    return bytes;
}

// Best of a few runs of each, so that a busy machine weighs on neither side.
constexpr int Runs = 5;

int medir(const char *nombre, const QByteArray &bytes)
{
    qint64 parse = std::numeric_limits<qint64>::max(), carga = parse;
    bool parsed = false;
    int leidos = 0;
    QElapsedTimer timer;
    for (int run = 0; run < Runs; ++run) {
        timer.start();
        {
            pugi::xml_document plano;
            parsed = bool(plano.load_buffer(bytes.constData(), std::size_t(bytes.size())));
        }
        parse = std::min(parse, timer.nsecsElapsed());

        timer.restart();
        try {
            leidos = leerTodo(*DocumentoXml::cargar(bytes));
        } catch (const XmlError &e) {
            std::fprintf(stderr, "%s: %s\n", nombre, qPrintable(e.message()));
            return 1;
        }
        carga = std::min(carga, timer.nsecsElapsed());
    }
    const double ratio = double(carga) / double(parse);
    std::printf("%-22s %8.1f KB  plain parse %7.1f ms  load + every value %7.1f ms  ratio %.2f (limit 3: %s)%s\n",
                nombre, bytes.size() / 1024.0, parse / 1e6, carga / 1e6, ratio, ratio <= 3 ? "ok" : "EXCEEDED",
                parsed ? "" : "  [plain parse failed]");
    return leidos > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray what = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (what != "carga") {
        std::fprintf(stderr, "usage: bench_transfer carga [FILE]\n");
        return 2;
    }
    if (argc > 2) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        return medir(argv[2], file.readAll());
    }
    return medir("generated, UTF-8", documentoGenerado("UTF-8"))
         | medir("generated, windows-1252", documentoGenerado("windows-1252"));
}
