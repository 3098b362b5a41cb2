/*
 * Checks the address test EsEmailValido and the mail client ClienteSmtp, the latter against a
 * ServidorSmtp that runs for the test. The fixture starts the server in a given mode and hands its
 * authority to the client class; a test then sends messages and judges the outcome by the client's
 * result, the server's log of commands and the messages it kept. Each logged command begins with
 * the number of its connection, which is how the tests tell a reused connection from a new one.
 */
#include "exchange/ServidorSmtp.h"
#include "platform/Red.h"

#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// A valid address starts with an ASCII letter and has a dot after the @ that is not its last
// character, so "a.b@c" and "a@b." both fail. Blanks, line breaks, commas, semicolons and angle
// brackets are refused wherever they stand, since they could add a header or a second recipient.
TEST(EsEmailValido, AddressesTable)
{
    const struct
    {
        const char *texto;
        bool valido;
    } casos[] = {
        {"a@b.c", true},
        {"Ana.Gil@ies-uno.es", true},
        {"", false},
        {"1a@b.c", false},
        {"a@bc", false},
        {"a.b@c", false},
        {"a@b.", false},
        {"\xE1@b.c", false},
        {"a@b.c\r\nBcc: x@y.z", false},
        {"a b@c.d", false},
        {"a@b.c ", false},
        {"a@b.c,x@y.z", false},
        {"a@b.c;x@y.z", false},
        {"a<x@y.z>@b.c", false},
        {"a@b.c\tx", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(EsEmailValido(c.texto), c.valido) << c.texto;
}

// The server and cuenta() share this user and password, so a login fails only where a test passes
// another password.
const QByteArray kUsuario = "profe";
const QByteArray kClave = "s3creta";

class Smtp : public ::testing::Test
{
protected:
    // Call it first in a test: servidor is null until then, and cuenta() needs its port. A failed
    // ASSERT here leaves only this function, not the test that called it.
    void arrancar(const QString &modo)
    {
        servidor = std::make_unique<ServidorSmtp>(dir.filePath(QStringLiteral("servidor")), modo, kUsuario, kClave);
        ASSERT_TRUE(servidor->listo());
        ClienteSmtp::AutoridadesDePrueba(servidor->autoridad());
    }
    ServidorRed cuenta(int puerto, const QByteArray &clave = kClave) const
    {
        return {"127.0.0.1", puerto, kUsuario, clave};
    }
    // For the tests where a send is meant to fail, so that waiting for a silent server stays
    // short.
    static LimitesRed limitesCortos() { return {2, 1, 2}; }
    // The file is closed when f goes out of scope, so its bytes are on disk before a message
    // attaches it. The path comes back even if the file could not be opened.
    QString archivo(const QString &nombre, const QByteArray &bytes) const
    {
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return ruta;
    }
    static MensajeCorreo mensajePara(const QByteArray &destinatario)
    {
        return {"jefatura@ies.es", destinatario, "Horario", {"Hola:", "su horario."}, {}};
    }
    // How many commands of the server's log hold parte.
    qsizetype ordenesCon(const QByteArray &parte) const
    {
        // The tests search with a leading blank, as in " AUTH", to match a command right after its
        // connection number.
        const QByteArrayList ordenes = servidor->ordenes();
        return std::count_if(ordenes.begin(), ordenes.end(), [&](const QByteArray &o) { return o.contains(parte); });
    }

    // Declared before servidor so that it is destroyed after it; the server keeps its files in
    // this folder.
    QTemporaryDir dir;
    std::unique_ptr<ServidorSmtp> servidor;
};

TEST_F(Smtp, MessagesShareOneConnectionEachToItsOwnAddressWithItsAttachments)
{
    arrancar(QStringLiteral("claro"));
    QByteArray pdfProfe(3000, '\0');
    // Steps of 7 modulo 256 go through every byte value, zero and line breaks included, well
    // within the 3000 bytes.
    for (int i = 0; i < pdfProfe.size(); ++i)
        pdfProfe[i] = char(i * 7);
    const QString prof = archivo(QStringLiteral("PROF1.pdf"), pdfProfe);
    const QString grup = archivo(QStringLiteral("1A.pdf"), "%PDF-grupo");

    ClienteSmtp cliente(cuenta(servidor->puerto), LimitesRed{});
    MensajeCorreo primero = mensajePara("p1@ies.es");
    // The literal is split because the a is a hexadecimal digit and would otherwise be read as
    // part of the escape.
    primero.asunto = "Horario de Garc\xED" "a";
    primero.adjuntos = {prof, grup};
    ASSERT_TRUE(cliente.Enviar(primero).ok);
    ASSERT_TRUE(cliente.Enviar(mensajePara("p2@ies.es")).ok);
    ASSERT_TRUE(cliente.Enviar(mensajePara("p3@ies.es")).ok);

    ASSERT_EQ(servidor->mensajes(), 3);
    for (const QByteArray &orden : servidor->ordenes())
        EXPECT_TRUE(orden.startsWith("1 ")) << orden.constData();
    EXPECT_EQ(ordenesCon(" AUTH"), 1);
    EXPECT_EQ(ordenesCon(" RCPT"), 3);

    const QByteArray uno = servidor->mensaje(1);
    EXPECT_TRUE(uno.startsWith("MAIL FROM:jefatura@ies.es\nRCPT TO:p1@ies.es\n")) << uno.constData();
    EXPECT_TRUE(servidor->mensaje(3).contains("RCPT TO:p3@ies.es\n"));
    EXPECT_TRUE(uno.contains("Subject: =?windows-1252?B?" + QByteArray("Horario de Garc\xED" "a").toBase64() + "?="));
    EXPECT_TRUE(uno.contains("Hola:\r\nsu horario.\r\n"));
    // Attachments in order, under their names, byte for byte.
    const auto prim = uno.indexOf("filename=\"PROF1.pdf\"");
    const auto seg = uno.indexOf("filename=\"1A.pdf\"");
    EXPECT_GT(prim, 0);
    EXPECT_GT(seg, prim);
    // The encoded attachments are broken into lines; joining them lets the whole base64 text be
    // found in one piece.
    QByteArray plano = uno;
    plano.replace("\r\n", "");
    EXPECT_TRUE(plano.contains(pdfProfe.toBase64()));
    EXPECT_TRUE(plano.contains(QByteArray("%PDF-grupo").toBase64()));
    EXPECT_FALSE(servidor->mensaje(2).contains("filename="));
}

TEST_F(Smtp, StartTlsOfferedIsUsedBeforeTheLogin)
{
    arrancar(QStringLiteral("starttls"));
    ClienteSmtp cliente(cuenta(servidor->puerto), LimitesRed{});
    const ResultadoRed r = cliente.Enviar(mensajePara("p1@ies.es"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QByteArrayList ordenes = servidor->ordenes();
    const auto tls = ordenes.indexOf("1 STARTTLS");
    // indexOf gives -1 when a command is missing, so this check must come first; the next one then
    // proves both that the login took place and that it came after STARTTLS.
    ASSERT_GE(tls, 0);
    EXPECT_GT(ordenes.indexOf("1 AUTH PLAIN"), tls);
    EXPECT_EQ(servidor->mensajes(), 1);
}

TEST_F(Smtp, UntrustedCertificateEndsTheSendBeforeLoginOrMessage)
{
    arrancar(QStringLiteral("ajeno"));
    ClienteSmtp cliente(cuenta(servidor->puerto), LimitesRed{});
    const ResultadoRed r = cliente.Enviar(mensajePara("p1@ies.es"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(ordenesCon(" AUTH"), 0);
    EXPECT_EQ(ordenesCon(" MAIL"), 0);
    EXPECT_EQ(servidor->mensajes(), 0);
}

TEST_F(Smtp, BadPortsFailWithoutConnecting)
{
    arrancar(QStringLiteral("claro"));
    // The first three lie outside the valid range of 1 to 65535. The server is running all the
    // while, so a stray connection would show up in its log.
    for (const int puerto : {0, -5, 70000, servidor->libre}) {
        ClienteSmtp cliente(cuenta(puerto), limitesCortos());
        const ResultadoRed r = cliente.Enviar(mensajePara("p1@ies.es"));
        EXPECT_FALSE(r.ok) << puerto;
        EXPECT_FALSE(r.error.isEmpty()) << puerto;
    }
    EXPECT_TRUE(servidor->ordenes().isEmpty());
}

TEST_F(Smtp, ServerFaultsEndTheSendAndKeepWhatWasSent)
{
    arrancar(QStringLiteral("claro"));
    {
        ClienteSmtp malaClave(cuenta(servidor->puerto, "otra"), limitesCortos());
        EXPECT_FALSE(malaClave.Enviar(mensajePara("p1@ies.es")).ok);
    }
    // The first message gets through and the second is cut off, so the single message kept must be
    // the one to p1; it also shows that the client with the wrong password delivered nothing.
    servidor->fallar("cortar-mail2");
    ClienteSmtp cliente(cuenta(servidor->puerto), limitesCortos());
    ASSERT_TRUE(cliente.Enviar(mensajePara("p1@ies.es")).ok);
    const ResultadoRed cortado = cliente.Enviar(mensajePara("p2@ies.es"));
    EXPECT_FALSE(cortado.ok);
    EXPECT_FALSE(cortado.error.isEmpty());
    ASSERT_EQ(servidor->mensajes(), 1);
    EXPECT_TRUE(servidor->mensaje(1).contains("RCPT TO:p1@ies.es\n"));

    // A server that stops answering ends the send within the limits.
    servidor->fallar("parar-mail");
    ClienteSmtp parado(cuenta(servidor->puerto), limitesCortos());
    EXPECT_FALSE(parado.Enviar(mensajePara("p3@ies.es")).ok);
    EXPECT_EQ(servidor->mensajes(), 1);
}

TEST_F(Smtp, AddressesThatCouldInjectARecipientAreRefused)
{
    arrancar(QStringLiteral("claro"));
    ClienteSmtp cliente(cuenta(servidor->puerto), limitesCortos());
    // The line break would begin a header of its own, and the sender below closes one address and
    // opens another. Both must be refused before any RCPT is sent.
    EXPECT_FALSE(cliente.Enviar(mensajePara("a@b.c\r\nBcc: x@y.z")).ok);
    MensajeCorreo remitenteMalo = mensajePara("p1@ies.es");
    remitenteMalo.remitente = "a@b.c>,<x@y.z";
    EXPECT_FALSE(cliente.Enviar(remitenteMalo).ok);
    EXPECT_EQ(servidor->mensajes(), 0);
    EXPECT_EQ(ordenesCon(" RCPT"), 0);
}

} // namespace
