#include "exchange/EnvioEmail.h"

#include "exchange/ServidorSmtp.h"
#include "platform/Mensaje.h"
#include "platform/Red.h"
#include "support/EscuelaImpresion.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The attachments of a message as the server got it, by file name, decoded.
QHash<QByteArray, QByteArray> adjuntos(const QByteArray &mensaje, QByteArrayList *orden = nullptr)
{
    QHash<QByteArray, QByteArray> todos;
    const QByteArray marca = "filename=\"";
    for (qsizetype i = mensaje.indexOf(marca); i >= 0; i = mensaje.indexOf(marca, i + 1)) {
        const qsizetype inicio = i + marca.size();
        const QByteArray nombre = mensaje.mid(inicio, mensaje.indexOf('"', inicio) - inicio);
        const qsizetype datos = mensaje.indexOf("\r\n\r\n", i) + 4;
        const QByteArray base64 = mensaje.mid(datos, mensaje.indexOf("\r\n--", datos) - datos);
        todos.insert(nombre, QByteArray::fromBase64(base64));
        if (orden)
            *orden << nombre;
    }
    return todos;
}

class EnvioEmailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rootAnterior = qgetenv("ZENTOS_ROOT");
        qputenv("ZENTOS_ROOT", escuela.dir.filePath(QStringLiteral("raiz")).toLocal8Bit());
        ztemp = escuela.dir.filePath(QStringLiteral("raiz/C/ZTEMP"));
        QDir().mkpath(ztemp);
        servidor = std::make_unique<ServidorSmtp>(escuela.dir.filePath(QStringLiteral("smtp")), QStringLiteral("claro"),
                                                  "profe", "clave");
        ASSERT_TRUE(servidor->listo());
        ajustes.emailCentro = QStringLiteral("jefatura@ies.es");
        ajustes.smtp = QStringLiteral("127.0.0.1");
        ajustes.puerto = QString::number(servidor->puerto);
        ajustes.usuario = QStringLiteral("profe");
        ajustes.clave = QStringLiteral("clave");
        ajustes.asuntoProfes = QStringLiteral("Su horario");
        ajustes.textoProfes = QStringLiteral("Hola\r\nadjunto va su horario\r\n");
        ajustes.asuntoAdmin = QStringLiteral("Horarios");
        ajustes.emailAdmin = QStringLiteral("admin@ies.es");
    }
    void TearDown() override
    {
        qputenv("ZENTOS_ROOT", rootAnterior);
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join(u'\n').toStdString();
    }
    QString entrega() const { return ztemp + QStringLiteral("/CorreoGmail.ini"); }

    EscuelaImpresion escuela;
    QByteArray rootAnterior;
    QString ztemp;
    std::unique_ptr<ServidorSmtp> servidor;
    AjustesEmail ajustes;
    ScriptedMessages mensajes;
};

TEST_F(EnvioEmailTest, TeachersGetTheirOwnAndTheirGroupsTimetableOverOneConnection)
{
    escuela.profesor("P1", "Zapata");
    escuela.profesor("P2", "Alonso");
    escuela.profesor("1A", "Moreno");
    escuela.profesor("P4", "Ortega");
    escuela.grupo("1A", "Primero A", "P1");
    escuela.grupo("G2", "Segundo B", "P4");
    std::strcpy(Grupos[0].DatosGrupo.TUTOR, "P1");
    EnviarAProfesores(ajustes, {{"P1", "p1@ies.es  "}, {"P2", "p2 @ies.es"}, {"1A", "moreno@ies.es"}, {"P4", "p4@ies.es"}});

    ASSERT_EQ(servidor->mensajes(), 3);
    for (const QByteArray &orden : servidor->ordenes())
        EXPECT_TRUE(orden.startsWith("1 ")) << orden.constData();
    EXPECT_TRUE(servidor->mensaje(1).contains("RCPT TO:p1@ies.es\n"));
    EXPECT_TRUE(servidor->mensaje(1).contains("Hola\r\nadjunto va su horario\r\n"));
    EXPECT_TRUE(servidor->mensaje(2).contains("RCPT TO:moreno@ies.es\n"));
    EXPECT_TRUE(servidor->mensaje(3).contains("RCPT TO:p4@ies.es\n"));

    // The group "1A" and the teacher "1A" are two files.
    QByteArrayList orden;
    const auto deP1 = adjuntos(servidor->mensaje(1), &orden);
    EXPECT_EQ(orden, (QByteArrayList{"P1.pdf", "1A.pdf"}));
    const QByteArray grupo1A = leer(ztemp + QStringLiteral("/Grup/1A.pdf"));
    const QByteArray profe1A = leer(ztemp + QStringLiteral("/Prof/1A.pdf"));
    ASSERT_FALSE(grupo1A.isEmpty());
    ASSERT_FALSE(profe1A.isEmpty());
    EXPECT_NE(grupo1A, profe1A);
    EXPECT_EQ(deP1.value("P1.pdf"), leer(ztemp + QStringLiteral("/Prof/P1.pdf")));
    EXPECT_EQ(deP1.value("1A.pdf"), grupo1A);
    EXPECT_EQ(adjuntos(servidor->mensaje(2)).value("1A.pdf"), profe1A);
    // P4 tutors no group in the core: one attachment.
    EXPECT_EQ(adjuntos(servidor->mensaje(3)).size(), 1);
    EXPECT_FALSE(QFile::exists(entrega()));
}

TEST_F(EnvioEmailTest, AStaleFileIsNeverSentAndAbbreviationsStayInTheirFolder)
{
    escuela.profesor("../x", "Zapata");
    // AB is not in the working table: its export prints nothing.
    QDir().mkpath(ztemp + QStringLiteral("/Prof"));
    {
        QFile viejo(ztemp + QStringLiteral("/Prof/AB.pdf"));
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("%PDF-viejo");
    }
    EnviarAProfesores(ajustes, {{"AB", "ab@ies.es"}, {"../x", "x@ies.es"}});

    ASSERT_EQ(servidor->mensajes(), 1);
    EXPECT_TRUE(servidor->mensaje(1).contains("RCPT TO:x@ies.es\n"));
    EXPECT_FALSE(QFile::exists(ztemp + QStringLiteral("/Prof/AB.pdf")));
    EXPECT_TRUE(QFile::exists(ztemp + QStringLiteral("/Prof/__x.pdf")));
    EXPECT_TRUE(adjuntos(servidor->mensaje(1)).contains("__x.pdf"));
}

TEST_F(EnvioEmailTest, AdministrationGetsAllTeachersThenAllGroups)
{
    escuela.profesor("P1", "Zapata");
    escuela.grupo("G1", "Primero A");
    EnviarAAdministracion(ajustes);
    ASSERT_EQ(servidor->mensajes(), 1);
    QByteArrayList orden;
    const auto todos = adjuntos(servidor->mensaje(1), &orden);
    EXPECT_EQ(orden, (QByteArrayList{"Prof.pdf", "Grup.pdf"}));
    EXPECT_EQ(todos.value("Grup.pdf"), leer(ztemp + QStringLiteral("/Grup.pdf")));
}

TEST_F(EnvioEmailTest, NothingIsWrittenOrSentForAnInvalidAdministrationAddress)
{
    escuela.profesor("P1", "Zapata");
    ajustes.emailAdmin = QStringLiteral("admin@ies.es\r\nBcc: x@y.z");
    EnviarAAdministracion(ajustes);
    EXPECT_EQ(servidor->mensajes(), 0);
    EXPECT_FALSE(QFile::exists(entrega()));
    EXPECT_FALSE(QFile::exists(ztemp + QStringLiteral("/Prof.pdf")));
}

TEST_F(EnvioEmailTest, BadPortsEndTheSendInTheSmtpErrorBoxWithoutConnecting)
{
    escuela.profesor("P1", "Zapata");
    for (const char *puerto : {"abc", "0", "-5", "70000"}) {
        ajustes.puerto = QString::fromLatin1(puerto);
        mensajes.answer(IDOK);
        EnviarAProfesores(ajustes, {{"P1", "p1@ies.es"}});
        ASSERT_FALSE(mensajes.shown().empty()) << puerto;
        EXPECT_EQ(mensajes.shown().back().caption, QStringLiteral("SMTP Error"));
        EXPECT_EQ(mensajes.shown().back().flags & MB_ICONSTOP, MB_ICONSTOP);
        EXPECT_FALSE(QFile::exists(entrega()));
    }
    EXPECT_EQ(mensajes.shown().size(), 4u);
    EXPECT_TRUE(servidor->ordenes().isEmpty());
}

} // namespace
