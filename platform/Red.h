#pragma once

// The program's network on libcurl: HTTP POST requests with an empty body,
// an FTP client in passive, binary mode over IPv4 and an SMTP client. Every
// connection and transfer is bounded in time, so a server that stops
// answering ends as a failed transfer, never as a hung window.

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

// Host names, user names and passwords are the bytes sent.
struct ServidorRed
{
    QByteArray host;
    int puerto = 0;
    QByteArray usuario;
    QByteArray clave;
};

struct LimitesRed
{
    // Waiting for a connection, and for each reply of an FTP server.
    long segundosConexion = 20;
    // A transfer slower than bytesPorSegundo for segundosLentos fails.
    long bytesPorSegundo = 1;
    long segundosLentos = 30;
};

struct ResultadoRed
{
    bool ok = false;
    // The reply of a request; empty otherwise.
    QByteArray datos;
    // Why it failed, for the user.
    QString error;
};

// The host's port opens: a connection made and closed again.
ResultadoRed ConectarHttp(const ServidorRed &servidor, const LimitesRed &limites);

// POST of an empty body to ruta (path and query, already percent-encoded) of
// servidor with its account as basic authentication, the header
// "Content-Type: application/x-www-form-urlencoded", the agent given and no
// cached reply. Succeeds only on status 200.
ResultadoRed PostHttp(const ServidorRed &servidor, const LimitesRed &limites, QByteArrayView ruta,
                      QByteArrayView agente);

// One FTP session: the login of Conectar stays open for the transfers after
// it until Desconectar. File names are the bytes the server is given, in the
// account's folder.
class ClienteFtp
{
public:
    ClienteFtp(ServidorRed servidor, LimitesRed limites);
    ~ClienteFtp();
    ClienteFtp(const ClienteFtp &) = delete;
    ClienteFtp &operator=(const ClienteFtp &) = delete;

    ResultadoRed Conectar();
    bool Conectado() const;
    // The local file as remoto, written from its start.
    ResultadoRed Subir(const QString &local, QByteArrayView remoto);
    // remoto into the local file, which is replaced only once the whole
    // file arrived.
    ResultadoRed Bajar(QByteArrayView remoto, const QString &local);
    ResultadoRed Borrar(QByteArrayView remoto);
    void Desconectar();

private:
    struct Sesion;
    void *preparar(QByteArrayView remoto);
    ResultadoRed realizar();

    ServidorRed m_servidor;
    LimitesRed m_limites;
    std::unique_ptr<Sesion> m_sesion;
};

// An e-mail address as the mail programs take it: starts with an ASCII
// letter, holds an '@' before its last '.', which does not end it; no blank,
// control character or one of "<>,;" anywhere, so it can neither break a
// header line nor name a second recipient.
bool EsEmailValido(const std::string &texto);

// A message from remitente to destinatario alone; the body lines are sent as
// they are, each ending in CRLF, the attachments are local files, attached in
// order under their file names.
struct MensajeCorreo
{
    QByteArray remitente;
    QByteArray destinatario;
    QByteArray asunto;
    QByteArrayList lineas;
    QStringList adjuntos;
};

// One SMTP session: the first message opens the connection, which carries
// the later ones until the client goes. Port 465 speaks TLS from the start;
// on any other port TLS is used whenever the server offers STARTTLS. The
// server's certificate is checked against the system's authorities; one
// that fails ends the send, never falls back to clear text. The account
// logs in when a user is given.
class ClienteSmtp
{
public:
    ClienteSmtp(ServidorRed servidor, LimitesRed limites);
    ~ClienteSmtp();
    ClienteSmtp(const ClienteSmtp &) = delete;
    ClienteSmtp &operator=(const ClienteSmtp &) = delete;

    ResultadoRed Enviar(const MensajeCorreo &mensaje);

    // Tests trust their own authority (a PEM file) instead of the system's.
    static void AutoridadesDePrueba(const QString &archivoPem);

private:
    struct Sesion;
    ServidorRed m_servidor;
    LimitesRed m_limites;
    std::unique_ptr<Sesion> m_sesion;
};
