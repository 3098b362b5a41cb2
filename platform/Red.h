#pragma once

// The program's network on libcurl: HTTP POST requests with an empty body
// and an FTP client in passive, binary mode over IPv4. Every connection and
// transfer is bounded in time, so a server that stops answering ends as a
// failed transfer, never as a hung window.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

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
