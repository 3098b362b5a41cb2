#pragma once

// The cloud's servers on 127.0.0.1 for one test (servidores_nube.py): the
// web host's scripts and an FTP server whose home is `almacen`, both on
// free ports, with their request logs and injected faults in `control`.
// The script's path comes from SERVIDORES_NUBE.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>


class ServidoresNube
{
public:
    ServidoresNube(const QString &raiz, const QByteArray &webUsuario, const QByteArray &webClave,
                   const QByteArray &ftpUsuario, const QByteArray &ftpClave)
        : almacen(raiz + QStringLiteral("/almacen"))
        , control(raiz + QStringLiteral("/control"))
    {
        QDir().mkpath(almacen);
        QDir().mkpath(control);
        proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proceso.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(SERVIDORES_NUBE), almacen, control, QString::fromLatin1(webUsuario),
                       QString::fromLatin1(webClave), QString::fromLatin1(ftpUsuario), QString::fromLatin1(ftpClave)});
        QByteArray salida;
        for (int intento = 0; intento < 100 && salida.count('\n') < 3; ++intento) {
            proceso.waitForReadyRead(100);
            salida += proceso.readAllStandardOutput();
        }
        for (const QByteArray &linea : salida.split('\n')) {
            const QList<QByteArray> partes = linea.split(' ');
            if (partes.size() != 2)
                continue;
            (partes[0] == "web" ? web : partes[0] == "ftp" ? ftp : libre) = partes[1].toInt();
        }
    }
    ~ServidoresNube()
    {
        proceso.kill();
        proceso.waitForFinished(5000);
    }

    bool listos() const { return web > 0 && ftp > 0 && libre > 0; }

    // The HTTP requests, in order: "POST <path> <content type>|<agent>|<cache>|<body length>".
    QStringList peticiones() const
    {
        QStringList lineas = QString::fromLatin1(leerControl(QStringLiteral("http.log"))).split(u'\n');
        lineas.removeAll(QString());
        return lineas;
    }
    // The paths of the HTTP requests.
    QStringList rutas() const
    {
        QStringList todas;
        for (const QString &p : peticiones())
            todas << p.section(u' ', 1, 1);
        return todas;
    }
    // The FTP command lines as sent.
    QByteArrayList ordenesFtp() const
    {
        QByteArrayList ordenes;
        for (const QByteArray &hex : leerControl(QStringLiteral("ftp.log")).split('\n'))
            if (!hex.isEmpty())
                ordenes << QByteArray::fromHex(hex);
        return ordenes;
    }
    bool huboOrden(const QByteArray &orden) const { return ordenesFtp().contains(orden); }
    void fallar(const QByteArray &fallos) { escribirControl(QStringLiteral("fallos"), fallos); }
    void listarSiempre(const QByteArray &respuesta) { escribirControl(QStringLiteral("lista"), respuesta); }
    // The attendance script's answer, as it stands.
    void responder(const QByteArray &respuesta) { escribirControl(QStringLiteral("respuesta"), respuesta); }
    QStringList archivos() const { return QDir(almacen).entryList(QDir::Files, QDir::Name); }

    const QString almacen;
    const QString control;
    int web = 0;
    int ftp = 0;
    int libre = 0;

private:
    QByteArray leerControl(const QString &nombre) const
    {
        QFile f(control + u'/' + nombre);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void escribirControl(const QString &nombre, const QByteArray &bytes)
    {
        QFile f(control + u'/' + nombre);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

    QProcess proceso;
};

