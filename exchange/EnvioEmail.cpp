/*
 * Exports timetables to PDF files, records each message as a section of the hand-over file and
 * then delivers the messages. Both public sends follow one order: the settings go into the file
 * first, then the exports are made, then the sections are appended, and Enviar comes last. A
 * failure to write the file stops the send before any message leaves. An Envio carries the Windows
 * paths, as the file needs them; they are turned into native ones where the disk is touched.
 */
#include "exchange/EnvioEmail.h"

#include "core/Tablas.h"
#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/Paths.h"
#include "platform/Red.h"
#include "platform/report/PdfEngine.h"
#include "printing/HorarioPorPagina.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

const QString kEntrega = QStringLiteral("C:\\ZTEMP\\CorreoGmail.ini");

struct Envio
{
    QByteArray email;
    // Windows paths of the attachments, in order; empty when not made.
    QString archi1;
    QString archi2;
};

// The timetables of lista (comma-framed, empty for all) of kind tipo into
// the Windows path rutaPdf, made anew: the path when the export wrote it,
// empty otherwise.
QString ExportarA(const QString &rutaPdf, int tipo, const QByteArray &lista)
{
    const QString nativa = nativePath(rutaPdf);
    QDir().mkpath(QFileInfo(nativa).absolutePath());
    // An old PDF must go first, since the file's existence after the export is the one sign that
    // this run wrote it.
    QFile::remove(nativa);
    // The name is passed without its last four characters, ".pdf", so rutaPdf has to end in that
    // extension.
    gtPDFEngine1().setFileName(nativa.chopped(4));
    ExportarHorarioPDF(tipo, lista);
    return QFile::exists(nativa) ? rutaPdf : QString();
}

QByteArray enLista(const QByteArray &abrev)
{
    // "AB" becomes ",AB,". An empty abbreviation gives ",,", which is not the empty list that
    // stands for all.
    return ',' + abrev + ',';
}

QStringList lineasDe(const QString &texto)
{
    // One empty last line is dropped: "a\r\nb\r\n" gives a and b, and an empty text gives no lines
    // at all.
    QStringList lineas = texto.split(QStringLiteral("\r\n"));
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

QByteArray seccionEnvio(QByteArrayView seccion, const Envio &envio)
{
    return SeccionEntrega(seccion, {{"Email", envio.email}, {"Archi1", toCp1252(envio.archi1)},
                                    {"Archi2", toCp1252(envio.archi2)}});
}

// Every message over one connection; the first error ends the send.
void EnviarPorSmtp(const AjustesEmail &ajustes, const QString &asunto, const QString &texto,
                   const std::vector<Envio> &envios)
{
    ClienteSmtp cliente({toCp1252(ajustes.smtp), PuertoSmtp(ajustes.puerto), toCp1252(ajustes.usuario),
                         toCp1252(ajustes.clave)},
                        LimitesRed{});
    QByteArrayList lineas;
    for (const QString &linea : lineasDe(texto))
        lineas << toCp1252(linea);
    for (const Envio &envio : envios) {
        MensajeCorreo mensaje{toCp1252(ajustes.emailCentro), envio.email, toCp1252(asunto), lineas, {}};
        for (const QString &archi : {envio.archi1, envio.archi2})
            if (!archi.isEmpty())
                mensaje.adjuntos << nativePath(archi);
        const ResultadoRed resultado = cliente.Enviar(mensaje);
        if (!resultado.ok) {
            Mensaje(toCp1252(resultado.error), "SMTP Error", MB_ICONSTOP);
            // Messages sent before the error stay sent; the later ones are not tried.
            return;
        }
    }
}

void Enviar(const AjustesEmail &ajustes, const QString &asunto, const QString &texto, const std::vector<Envio> &envios,
            const EnvioExterno &envioExterno)
{
    // The outside program is started even when envios is empty. It needs the hand-over file, so
    // this branch leaves before the removal below.
    if (ajustes.entregaProgramaCorreo) {
        envioExterno();
        return;
    }
    if (!envios.empty())
        EnviarPorSmtp(ajustes, asunto, texto, envios);
    QFile::remove(nativePath(kEntrega));
}

} // namespace

QByteArray NombreArchivoSeguro(QByteArrayView abrev)
{
    // "1/A" becomes "1_A" and "a..b" becomes "a_b". The cast below keeps accented cp1252 letters,
    // which are negative where char is signed and would otherwise count as control characters.
    QByteArray nombre = abrev.toByteArray().replace("..", "_");
    for (char &c : nombre)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < ' ' || c == 0x7F)
            c = '_';
    return nombre;
}

void EnviarAProfesores(const AjustesEmail &ajustes, const std::vector<ProfesorEmail> &marcados,
                       const EnvioExterno &envioExterno)
{
    if (!EscribirConfigEntrega(nativePath(kEntrega), ajustes, "AsuntoProfes", ajustes.asuntoProfes, "TextoProfes",
                               lineasDe(ajustes.textoProfes)))
        return;
    // The first group each teacher tutors.
    QHash<QByteArray, QByteArray> tutorDe;
    // Walked backwards because insert replaces the earlier value: for a tutor of groups 2 and 5,
    // group 5 is stored first and group 2 then takes its place.
    for (int g = NGrupos - 1; g >= 0; --g) {
        const Entidad &grupo = Grupos[std::size_t(g)];
        tutorDe.insert(fieldBytes(grupo.DatosGrupo.TUTOR, sizeof grupo.DatosGrupo.TUTOR),
                       fieldBytes(grupo.ABREV, sizeof grupo.ABREV));
    }
    std::vector<Envio> envios;
    QByteArray secciones;
    for (const ProfesorEmail &profesor : marcados) {
        const QByteArray email = profesor.email.trimmed();
        if (!EsEmailValido(email.toStdString()))
            continue;
        Envio envio{email, ExportarA(QStringLiteral("C:\\ZTEMP\\Prof\\%1.pdf").arg(fromCp1252(NombreArchivoSeguro(profesor.abrev))),
                                     1, enLista(profesor.abrev)),
                    {}};
        // Without their own timetable a teacher gets no message, whereas a missing group timetable
        // just leaves archi2 empty.
        if (envio.archi1.isEmpty())
            continue;
        const auto tutorado = tutorDe.constFind(profesor.abrev);
        if (tutorado != tutorDe.cend())
            envio.archi2 = ExportarA(QStringLiteral("C:\\ZTEMP\\Grup\\%1.pdf").arg(fromCp1252(NombreArchivoSeguro(*tutorado))),
                                     2, enLista(*tutorado));
        envios.push_back(envio);
        // Numbered by the messages accepted so far, so skipped teachers leave no gap: the sections
        // run PROF1, PROF2 and on.
        secciones += seccionEnvio("PROF" + QByteArray::number(qsizetype(envios.size())), envio);
    }
    if (!AnadirSeccionesEntrega(nativePath(kEntrega), secciones))
        return;
    Enviar(ajustes, ajustes.asuntoProfes, ajustes.textoProfes, envios, envioExterno);
}

void EnviarAAdministracion(const AjustesEmail &ajustes, const EnvioExterno &envioExterno)
{
    // The address is tested before anything is written, so an invalid one leaves the hand-over
    // file as it was.
    const QByteArray email = toCp1252(ajustes.emailAdmin).trimmed();
    if (!EsEmailValido(email.toStdString()))
        return;
    if (!EscribirConfigEntrega(nativePath(kEntrega), ajustes, "AsuntoAdmin", ajustes.asuntoAdmin, "TextoAdmin",
                               lineasDe(ajustes.textoAdmin)))
        return;
    const Envio envio{email, ExportarA(QStringLiteral("C:\\ZTEMP\\Prof.pdf"), 1, {}),
                      ExportarA(QStringLiteral("C:\\ZTEMP\\Grup.pdf"), 2, {})};
    std::vector<Envio> envios;
    // One of the two files is enough for a message. With neither, no section is added, but Enviar
    // still runs and starts the outside program or removes the file.
    if (!envio.archi1.isEmpty() || !envio.archi2.isEmpty()) {
        if (!AnadirSeccionesEntrega(nativePath(kEntrega), seccionEnvio("ADMINISTRACION", envio)))
            return;
        envios.push_back(envio);
    }
    Enviar(ajustes, ajustes.asuntoAdmin, ajustes.textoAdmin, envios, envioExterno);
}
