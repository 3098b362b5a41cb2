/*
 * Runs HTTP, FTP and SMTP exchanges through libcurl's blocking easy interface and turns each
 * outcome into a ResultadoRed. The HTTP functions make a handle for a single call, while the FTP
 * and SMTP clients keep theirs in a Sesion and reset its options before each command, so an open
 * connection can be used again. ClienteFtp needs a successful Conectar before it transfers or
 * deletes; ClienteSmtp makes its session in the first Enviar that passes its checks. The calling
 * thread waits until the exchange ends or a limit stops it.
 */
#include "platform/Red.h"

#include "platform/SaveFile.h"

#include <QFile>

#include <curl/curl.h>

#include <cstring>

namespace {

void iniciarCurl()
{
    // The initialiser of a local static runs once, and a second thread arriving meanwhile waits
    // for it, so the global setup is over before a handle is made.
    static const CURLcode iniciado = curl_global_init(CURL_GLOBAL_DEFAULT);
    Q_UNUSED(iniciado);
}

// Sole owner of a libcurl handle: a copy would clean it up twice. Cleaning it up also closes the
// connection it keeps.
struct Easy
{
    Easy()
    {
        iniciarCurl();
        handle = curl_easy_init();
    }
    ~Easy() { curl_easy_cleanup(handle); }
    Easy(const Easy &) = delete;
    Easy &operator=(const Easy &) = delete;

    CURL *handle;
};

struct ListaCurl
{
    ~ListaCurl() { curl_slist_free_all(lista); }
    // curl_slist_append copies the text, so a caller may pass the bytes of a temporary QByteArray.
    void agregar(const char *linea) { lista = curl_slist_append(lista, linea); }
    curl_slist *lista = nullptr;
};

QByteArray urlBase(const char *esquema, const ServidorRed &servidor)
{
    return esquema + servidor.host + ':' + QByteArray::number(servidor.puerto);
}

// error must hold CURL_ERROR_SIZE bytes and outlive the transfers, as libcurl keeps the pointer.
// No limit is set on the total time: with the defaults a transfer fails after 30 seconds below 1
// byte per second, but a slow one that keeps moving may go on.
void limitar(CURL *curl, const LimitesRed &limites, char *error)
{
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limites.segundosConexion);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limites.bytesPorSegundo);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limites.segundosLentos);
    // libcurl may fail without writing a detail; the empty text then makes textoError fall back to
    // the general description of the code.
    error[0] = '\0';
}

QString textoError(CURLcode codigo, const char *error)
{
    return QString::fromLocal8Bit(error[0] ? error : curl_easy_strerror(codigo));
}

ResultadoRed sinServidor()
{
    return {false, {}, QStringLiteral("No host configured")};
}

// libcurl takes a return other than the number of bytes it handed over as a failed write and ends
// the transfer.
size_t anadir(char *datos, size_t tam, size_t n, void *destino)
{
    static_cast<QByteArray *>(destino)->append(datos, qsizetype(tam * n));
    return tam * n;
}

size_t escribirEn(char *datos, size_t tam, size_t n, void *destino)
{
    const auto escritos = static_cast<QIODevice *>(destino)->write(datos, qint64(tam * n));
    // Returning 0 for bytes that were not written makes the transfer fail, as a short write does.
    return escritos < 0 ? 0 : size_t(escritos);
}

size_t leerDe(char *datos, size_t tam, size_t n, void *origen)
{
    const auto leidos = static_cast<QIODevice *>(origen)->read(datos, qint64(tam * n));
    // 0 means the end of the file to libcurl, so a read error needs its own value: otherwise a
    // file cut short would pass as fully read.
    return leidos < 0 ? CURL_READFUNC_ABORT : size_t(leidos);
}

} // namespace

ResultadoRed ConectarHttp(const ServidorRed &servidor, const LimitesRed &limites)
{
    if (servidor.host.isEmpty())
        return sinServidor();
    Easy easy;
    char error[CURL_ERROR_SIZE];
    limitar(easy.handle, limites, error);
    curl_easy_setopt(easy.handle, CURLOPT_URL, (urlBase("http://", servidor) + '/').constData());
    // The transfer stops once connected and sends no request, so the answer the server would give
    // to one plays no part in the result.
    curl_easy_setopt(easy.handle, CURLOPT_CONNECT_ONLY, 1L);
    const CURLcode codigo = curl_easy_perform(easy.handle);
    if (codigo != CURLE_OK)
        return {false, {}, textoError(codigo, error)};
    return {true, {}, {}};
}

ResultadoRed PostHttp(const ServidorRed &servidor, const LimitesRed &limites, QByteArrayView ruta,
                      QByteArrayView agente)
{
    if (servidor.host.isEmpty())
        return sinServidor();
    Easy easy;
    CURL *curl = easy.handle;
    char error[CURL_ERROR_SIZE];
    limitar(curl, limites, error);
    curl_easy_setopt(curl, CURLOPT_URL, (urlBase("http://", servidor) + ruta.toByteArray()).constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    // The explicit size of 0 gives libcurl a body of no bytes; with no body set it would ask its
    // read callback for one, by default from standard input.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
    // libcurl does not copy the list, only points to it, so cabeceras has to live until
    // curl_easy_perform returns.
    ListaCurl cabeceras;
    cabeceras.agregar("Content-Type: application/x-www-form-urlencoded");
    cabeceras.agregar("Cache-Control: no-cache");
    cabeceras.agregar("Pragma: no-cache");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabeceras.lista);
    // A QByteArrayView need not end in a zero byte, which libcurl expects of a string; the copy
    // does.
    const QByteArray agenteZ = agente.toByteArray();
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agenteZ.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, servidor.usuario.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, servidor.clave.constData());
    QByteArray respuesta;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, anadir);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &respuesta);
    const CURLcode codigo = curl_easy_perform(curl);
    if (codigo != CURLE_OK)
        return {false, {}, textoError(codigo, error)};
    long estado = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &estado);
    // CURLE_OK tells only that a reply arrived. Redirects are not followed, so a 302 ends here as
    // "HTTP 302", and a 204 fails as well.
    if (estado != 200)
        return {false, {}, QStringLiteral("HTTP %1").arg(estado)};
    return {true, respuesta, {}};
}

// The handle keeps pointing to the error buffer between commands, so both live and go together.
struct ClienteFtp::Sesion
{
    Easy easy;
    char error[CURL_ERROR_SIZE];
};

ClienteFtp::ClienteFtp(ServidorRed servidor, LimitesRed limites)
    : m_servidor(std::move(servidor))
    , m_limites(limites)
{
}

ClienteFtp::~ClienteFtp() = default;

bool ClienteFtp::Conectado() const
{
    // Tells that the login succeeded and was not ended here; it does not ask the server whether
    // the connection still stands.
    return m_sesion != nullptr;
}

void ClienteFtp::Desconectar()
{
    m_sesion.reset();
}

ResultadoRed ClienteFtp::Conectar()
{
    if (m_servidor.host.isEmpty())
        return sinServidor();
    // preparar works on m_sesion, so it comes first. A session already open is dropped here, and a
    // failed login leaves none, which keeps Conectado in step.
    m_sesion = std::make_unique<Sesion>();
    // The login alone: the account's folder entered, nothing transferred.
    preparar({});
    curl_easy_setopt(m_sesion->easy.handle, CURLOPT_NOBODY, 1L);
    ResultadoRed resultado = realizar();
    if (!resultado.ok)
        m_sesion.reset();
    return resultado;
}

ResultadoRed ClienteFtp::Subir(const QString &local, QByteArrayView remoto)
{
    if (!m_sesion)
        return sinServidor();
    QFile archivo(local);
    if (!archivo.open(QIODevice::ReadOnly))
        return {false, {}, archivo.errorString()};
    CURL *curl = preparar(remoto);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // With the size announced, an upload that ends with a different number of bytes counts as
    // failed.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(archivo.size()));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, leerDe);
    // The pointer travels as void * and leerDe casts it back to QIODevice *, so it must be that
    // very type when it goes in.
    curl_easy_setopt(curl, CURLOPT_READDATA, static_cast<QIODevice *>(&archivo));
    return realizar();
}

ResultadoRed ClienteFtp::Bajar(QByteArrayView remoto, const QString &local)
{
    if (!m_sesion)
        return sinServidor();
    SaveFile archivo(local);
    // Opened before the transfer, so a local path that cannot be written fails without asking the
    // server. The commit waits for a successful transfer.
    if (!archivo.openForWriting())
        return {false, {}, archivo.errorString()};
    CURL *curl = preparar(remoto);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, escribirEn);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, static_cast<QIODevice *>(&archivo));
    ResultadoRed resultado = realizar();
    if (resultado.ok && !archivo.commit())
        return {false, {}, archivo.errorString()};
    return resultado;
}

ResultadoRed ClienteFtp::Borrar(QByteArrayView remoto)
{
    if (!m_sesion)
        return sinServidor();
    CURL *curl = preparar({});
    ListaCurl orden;
    // The name goes into the command as it is, not percent-encoded as in a URL: "a b.zip" gives
    // "DELE a b.zip" here but "a%20b.zip" in Subir.
    orden.agregar(("DELE " + remoto.toByteArray()).constData());
    curl_easy_setopt(curl, CURLOPT_QUOTE, orden.lista);
    // The URL names the account's folder, so without this libcurl would fetch its listing after
    // the DELE.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    return realizar();
}

// The options every command of the session starts from, for remoto (the
// account's folder when empty); libcurl keeps the logged-in connection
// between commands.
void *ClienteFtp::preparar(QByteArrayView remoto)
{
    CURL *curl = m_sesion->easy.handle;
    // Clears what the last command set: a Subir after a Borrar would otherwise still carry
    // CURLOPT_NOBODY and a pointer to the freed DELE list.
    curl_easy_reset(curl);
    limitar(curl, m_limites, m_sesion->error);
    // Encoding keeps special characters part of the name: "a#1.zip" becomes "a%231.zip", where a
    // bare '#' would start a fragment and cut the name short.
    const QByteArray url = urlBase("ftp://", m_servidor) + '/' + remoto.toByteArray().toPercentEncoding();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_servidor.usuario.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_servidor.clave.constData());
    curl_easy_setopt(curl, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    // Plain PASV, which every server answers with an IPv4 address.
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, m_limites.segundosConexion);
    return curl;
}

ResultadoRed ClienteFtp::realizar()
{
    const CURLcode codigo = curl_easy_perform(m_sesion->easy.handle);
    if (codigo != CURLE_OK)
        return {false, {}, textoError(codigo, m_sesion->error)};
    return {true, {}, {}};
}

bool EsEmailValido(const std::string &texto)
{
    const auto letraAscii = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (texto.empty() || !letraAscii(texto[0]))
        return false;
    for (const char c : texto)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F || std::strchr("<>,;", c) != nullptr)
            return false;
    const auto arroba = texto.rfind('@');
    const auto punto = texto.rfind('.');
    return arroba != std::string::npos && punto != std::string::npos && arroba < punto && punto + 1 < texto.size();
}

namespace {

QByteArray &autoridadesDePrueba()
{
    static QByteArray archivo;
    return archivo;
}

// The subject as one header line: bytes outside ASCII encoded as
// windows-1252, line breaks dropped.
QByteArray cabeceraAsunto(QByteArray asunto)
{
    asunto.replace('\r', "").replace('\n', "");
    // One byte above 127 encodes the whole subject: the bytes 61 F1 6F become
    // "=?windows-1252?B?YfFv?=".
    for (const char c : std::as_const(asunto))
        if (static_cast<unsigned char>(c) > 127)
            return "Subject: =?windows-1252?B?" + asunto.toBase64() + "?=";
    return "Subject: " + asunto;
}

struct MimeCurl
{
    explicit MimeCurl(CURL *curl)
        : mime(curl_mime_init(curl))
    {
    }
    ~MimeCurl() { curl_mime_free(mime); }
    MimeCurl(const MimeCurl &) = delete;
    MimeCurl &operator=(const MimeCurl &) = delete;

    curl_mime *mime;
};

} // namespace

struct ClienteSmtp::Sesion
{
    Easy easy;
    char error[CURL_ERROR_SIZE];
};

ClienteSmtp::ClienteSmtp(ServidorRed servidor, LimitesRed limites)
    : m_servidor(std::move(servidor))
    , m_limites(limites)
{
}

ClienteSmtp::~ClienteSmtp() = default;

void ClienteSmtp::AutoridadesDePrueba(const QString &archivoPem)
{
    autoridadesDePrueba() = QFile::encodeName(archivoPem);
}

ResultadoRed ClienteSmtp::Enviar(const MensajeCorreo &mensaje)
{
    if (m_servidor.host.isEmpty())
        return sinServidor();
    // libcurl would take a port of 0 for its default.
    if (m_servidor.puerto <= 0 || m_servidor.puerto > 65535)
        return {false, {}, QStringLiteral("Invalid port %1").arg(m_servidor.puerto)};
    // Addresses and attachments are checked before a session is made or used, so a message refused
    // here sends nothing. The first problem found is the one reported.
    for (const QByteArray &direccion : {mensaje.remitente, mensaje.destinatario})
        if (!EsEmailValido(direccion.toStdString()))
            return {false, {}, QStringLiteral("Invalid address %1").arg(QString::fromLatin1(direccion))};
    for (const QString &adjunto : mensaje.adjuntos)
        if (!QFile::exists(adjunto))
            return {false, {}, QStringLiteral("Missing attachment %1").arg(adjunto)};

    // Unlike a failed FTP login, a failed send keeps the session; the next Enviar resets its
    // options and goes on with the same handle.
    if (!m_sesion)
        m_sesion = std::make_unique<Sesion>();
    CURL *curl = m_sesion->easy.handle;
    curl_easy_reset(curl);
    limitar(curl, m_limites, m_sesion->error);
    const bool tlsImplicito = m_servidor.puerto == 465;
    curl_easy_setopt(curl, CURLOPT_URL, urlBase(tlsImplicito ? "smtps://" : "smtp://", m_servidor).constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, tlsImplicito ? "smtps" : "smtp");
    if (!tlsImplicito)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    if (!autoridadesDePrueba().isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, autoridadesDePrueba().constData());
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, m_limites.segundosConexion);
    if (!m_servidor.usuario.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, m_servidor.usuario.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_servidor.clave.constData());
    }

    const QByteArray desde = '<' + mensaje.remitente + '>';
    const QByteArray para = '<' + mensaje.destinatario + '>';
    // These addresses steer the delivery; the From and To lines below are merely text in the
    // message, so both are built from the same values.
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, desde.constData());
    ListaCurl destinatarios;
    destinatarios.agregar(para.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, destinatarios.lista);
    ListaCurl cabeceras;
    cabeceras.agregar(("From: " + desde).constData());
    cabeceras.agregar(("To: " + para).constData());
    cabeceras.agregar(cabeceraAsunto(mensaje.asunto).constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabeceras.lista);

    // Owns the parts added below, which are not freed one by one, and must last until the transfer
    // ends.
    MimeCurl mime(curl);
    QByteArray cuerpo;
    for (const QByteArray &linea : mensaje.lineas)
        cuerpo += linea + "\r\n";
    curl_mimepart *texto = curl_mime_addpart(mime.mime);
    curl_mime_data(texto, cuerpo.constData(), size_t(cuerpo.size()));
    curl_mime_type(texto, "text/plain; charset=windows-1252");
    for (const QString &adjunto : mensaje.adjuntos) {
        curl_mimepart *parte = curl_mime_addpart(mime.mime);
        // Only the file's name is stored now; its contents are read during curl_easy_perform, so
        // the file must still be there then.
        curl_mime_filedata(parte, QFile::encodeName(adjunto).constData());
        curl_mime_type(parte, "application/octet-stream");
        // base64 carries arbitrary bytes as short ASCII lines, which mail servers can pass on
        // unchanged.
        curl_mime_encoder(parte, "base64");
    }
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.mime);

    const CURLcode codigo = curl_easy_perform(curl);
    if (codigo != CURLE_OK)
        return {false, {}, textoError(codigo, m_sesion->error)};
    return {true, {}, {}};
}
