/*
 * Converts the stored e-mail configuration to and from editable Unicode settings and writes the
 * hand-over file. Stored texts are Windows-1252 in fixed-size fields, and the Password field also
 * carries the port and two flags at fixed positions. For a send, EscribirConfigEntrega starts the
 * file and AnadirSeccionesEntrega then extends it with sections, which SeccionEntrega can format.
 */
#include "exchange/AjustesEmail.h"

#include "core/Textos.h"
#include "platform/Cp1252.h"

#include <QFile>

#include <span>

namespace {

QString leer(const char *campo, std::size_t tam)
{
    return fromCp1252(fieldBytes(campo, tam));
}

template <std::size_t N>
QString leer(const char (&campo)[N])
{
    return leer(campo, N);
}

// Password and port lengths are the gaps between the fixed positions, so moving a position resizes
// the parts beside it.
constexpr int LargoClave = PosPuertoSmtp;
constexpr int LargoPuerto = PosEntregaProgramaCorreo - PosPuertoSmtp;
constexpr int LargoTexto = 1590;

} // namespace

AjustesEmail LeerAjustesEmail(const ConfiguracionEmail &config)
{
    AjustesEmail a;
    a.textoProfes = leer(config.TextoProfes);
    a.textoAdmin = leer(config.TextoAdmin);
    a.asuntoProfes = leer(config.AsuntoProfes);
    a.asuntoAdmin = leer(config.AsuntoAdmin);
    a.emailAdmin = leer(config.EmailAdmin);
    a.emailCentro = leer(config.EmailCentro);
    a.smtp = leer(config.SMTP);
    a.usuario = leer(config.Usuario);
    a.clave = leer(config.Password, LargoClave);
    a.puerto = leer(config.Password + PosPuertoSmtp, LargoPuerto);
    // Only the character '1' switches a flag on; a zeroed field reads as off.
    a.entregaProgramaCorreo = config.Password[PosEntregaProgramaCorreo] == '1';
    a.autenticacionSegura = config.Password[PosAutenticacionSegura] == '1';
    return a;
}

void GuardarAjustesEmail(const AjustesEmail &ajustes, ConfiguracionEmail &config)
{
    CopiarAnsi(config.AsuntoProfes, ajustes.asuntoProfes);
    CopiarAnsi(config.AsuntoAdmin, ajustes.asuntoAdmin);
    CopiarAnsi(config.EmailAdmin, ajustes.emailAdmin);
    CopiarAnsi(config.EmailCentro, ajustes.emailCentro);
    CopiarAnsi(config.SMTP, ajustes.smtp);
    CopiarAnsi(config.Usuario, ajustes.usuario);
    CopiarAnsi(std::span(config.Password, LargoClave), ajustes.clave);
    CopiarAnsi(std::span(config.Password + PosPuertoSmtp, LargoPuerto), ajustes.puerto);
    config.Password[PosEntregaProgramaCorreo] = ajustes.entregaProgramaCorreo ? '1' : '0';
    config.Password[PosAutenticacionSegura] = ajustes.autenticacionSegura ? '1' : '0';
    CopiarAnsiN(config.TextoProfes, ajustes.textoProfes, LargoTexto);
    CopiarAnsiN(config.TextoAdmin, ajustes.textoAdmin, LargoTexto);
}

// Takes the leading ASCII digits, so "587 tls" gives 587. A leading blank or an empty text leaves
// no digits and the conversion fails, as it does for a number too large for int; both give 0.
int PuertoSmtp(const QString &texto)
{
    qsizetype digitos = 0;
    while (digitos < texto.size() && texto[digitos] >= u'0' && texto[digitos] <= u'9')
        ++digitos;
    bool ok = false;
    const int puerto = texto.left(digitos).toInt(&ok);
    return ok ? puerto : 0;
}

QByteArray SeccionEntrega(QByteArrayView nombre, const std::vector<std::pair<QByteArray, QByteArray>> &valores)
{
    QByteArray texto = '[' + nombre.toByteArray() + "]\r\n";
    for (const auto &[clave, valor] : valores)
        texto += clave + '=' + valor + "\r\n";
    return texto;
}

bool EscribirConfigEntrega(const QString &ruta, const AjustesEmail &ajustes, QByteArrayView claveAsunto,
                           const QString &asunto, QByteArrayView prefijoTexto, const QStringList &lineas)
{
    std::vector<std::pair<QByteArray, QByteArray>> valores = {
        {"EmailCentro", toCp1252(ajustes.emailCentro)}, {"SMTP", toCp1252(ajustes.smtp)},
        {"Usuario", toCp1252(ajustes.usuario)},         {"Password", toCp1252(ajustes.clave)},
        {claveAsunto.toByteArray(), toCp1252(asunto)},  {"PuertoSMTP", toCp1252(ajustes.puerto)}};
    // The 20 keys are always written: value(i) gives an empty string past the end of the list, and
    // lines after the twentieth are dropped.
    for (int i = 0; i < 20; ++i)
        valores.emplace_back(prefijoTexto.toByteArray() + QByteArray::number(i), toCp1252(lineas.value(i)));
    // The permissions given to open apply only to a file it creates; one already there would keep
    // its own.
    QFile::remove(ruta);
    // Made private from the start: it holds the password.
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray texto = SeccionEntrega("CONFIG", valores);
    // Writing is buffered, so a full disk may show only at the flush.
    return archivo.write(texto) == texto.size() && archivo.flush();
}

// Call it after EscribirConfigEntrega, which removes the file and with it any sections appended
// before.
bool AnadirSeccionesEntrega(const QString &ruta, const QByteArray &secciones)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly | QIODevice::Append) && archivo.write(secciones) == secciones.size()
           && archivo.flush();
}
