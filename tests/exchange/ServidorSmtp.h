/*
 * Starts a Python mail server as a child process and gives a test what it needs to talk to it and
 * check it. The constructor blocks until the server has printed its two port lines or the wait
 * runs out, so a test asks listo() before using puerto. After that the two sides share only the
 * control folder: the server's log and accepted messages are read from there, and fallar() leaves
 * its text there.
 */
#pragma once

// The mail server of servidor_smtp.py on 127.0.0.1, for one test: started
// with the test, killed with it.

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

class ServidorSmtp
{
public:
    // modo: "claro", "starttls", "implicito" or "ajeno" (an untrusted certificate).
    ServidorSmtp(const QString &carpeta, const QString &modo, const QByteArray &usuario, const QByteArray &clave)
        : control(carpeta)
    {
        QDir().mkpath(control);
        proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proceso.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SERVIDOR_SMTP), control, modo,
                                                           QString::fromLatin1(usuario), QString::fromLatin1(clave)});
        QByteArray salida;
        // Two newlines mean both port lines are complete. Output may arrive in pieces, so it is
        // gathered over up to 150 waits of 100 ms, about 15 seconds.
        for (int intento = 0; intento < 150 && salida.count('\n') < 2; ++intento) {
            proceso.waitForReadyRead(100);
            salida += proceso.readAllStandardOutput();
        }
        for (const QByteArray &linea : salida.split('\n')) {
            const QByteArrayList partes = linea.split(' ');
            // A line "smtp 2525" sets puerto, and another first word sets libre. The empty piece
            // after the last newline has one part and is skipped.
            if (partes.size() == 2)
                (partes[0] == "smtp" ? puerto : libre) = partes[1].toInt();
        }
    }
    ~ServidorSmtp()
    {
        proceso.kill();
        proceso.waitForFinished(5000);
    }
    ServidorSmtp(const ServidorSmtp &) = delete;
    ServidorSmtp &operator=(const ServidorSmtp &) = delete;

    bool listo() const { return puerto > 0 && libre > 0; }
    QString autoridad() const { return control + QStringLiteral("/ca.pem"); }

    // The command lines as they arrived: "<connection> <command> <argument>".
    QByteArrayList ordenes() const
    {
        QByteArrayList lineas = leer(control + QStringLiteral("/smtp.log")).split('\n');
        // The log ends in a newline, so split leaves an empty last piece that would otherwise
        // count as a command.
        lineas.removeAll(QByteArray());
        return lineas;
    }
    // The k-th message accepted, from 1: envelope lines, a blank line, the message.
    QByteArray mensaje(int k) const { return leer(control + QStringLiteral("/mensaje%1.eml").arg(k)); }
    int mensajes() const
    {
        return int(QDir(control).entryList({QStringLiteral("mensaje*.eml")}, QDir::Files).size());
    }
    void fallar(const QByteArray &fallos) const
    {
        QFile f(control + QStringLiteral("/fallos"));
        if (f.open(QIODevice::WriteOnly))
            f.write(fallos);
    }

    const QString control;
    int puerto = 0;
    int libre = 0;

private:
    static QByteArray leer(const QString &ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QProcess proceso;
};
