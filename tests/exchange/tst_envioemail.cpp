/*
 * Runs the sending of timetables by mail from end to end: a small school is printed to PDF, sent
 * to a local mail server, and the messages the server stored are taken apart and compared with the
 * files on disk. EnvioEmailTest calls the send functions directly, while DialogoEnviarEmail goes
 * through the dialog and the settings kept in ConfigEmail. In both, the redirected root folder
 * keeps the exported files inside the school's temporary folder. The other way out, handing a file
 * to an outside mail program, is checked with a shell script in that program's place.
 */
#include "exchange/EnvioEmail.h"
#include "exchange/FormEnviarEmail.h"
#include "exchange/OrdenImportar.h"

#include "exchange/ServidorSmtp.h"
#include "platform/Mensaje.h"
#include "platform/Red.h"
#include "shell/Main.h"
#include "support/EscuelaImpresion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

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
    // For each file name the search goes on to the blank line that ends the part's headers, and
    // takes the data up to the next line starting with "--", the boundary. The line breaks inside
    // the base64 text are ignored when decoding. Of two attachments with the same name the hash
    // keeps the last, while orden lists both.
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

// Order matters in SetUp: the server must be running before the settings are filled, because the
// port is known only then. If the server does not start, the assertion there ends the test before
// its body runs.
class EnvioEmailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rootAnterior = qgetenv("ZENTOS_ROOT");
        // Paths on drive C: are looked up below this root, so C:\ZTEMP becomes raiz/C/ZTEMP in the
        // school's folder.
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
        // The text ends in a line break, which lets the dialog test see how the last one is
        // treated when loaded into the edit box.
        ajustes.textoProfes = QStringLiteral("Hola\r\nadjunto va su horario\r\n");
        ajustes.asuntoAdmin = QStringLiteral("Horarios");
        ajustes.emailAdmin = QStringLiteral("admin@ies.es");
    }
    void TearDown() override
    {
        qputenv("ZENTOS_ROOT", rootAnterior);
        // Whatever problems the scripted message boxes recorded during the test make it fail here,
        // even if its own checks passed.
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join(u'\n').toStdString();
    }
    QString entrega() const { return ztemp + QStringLiteral("/CorreoGmail.ini"); }

    EscuelaImpresion escuela;
    QByteArray rootAnterior;
    QString ztemp;
    std::unique_ptr<ServidorSmtp> servidor;
    AjustesEmail ajustes;
    ScriptedMessages mensajes;
    // Passed to the send functions as the way to start the outside program. Being called is itself
    // the failure, so each test that uses it also proves that the mail went over SMTP.
    const EnvioExterno soloSmtp = [] { ADD_FAILURE() << "the outside mail program was started"; };
};

TEST_F(EnvioEmailTest, TeachersGetTheirOwnAndTheirGroupsTimetableOverOneConnection)
{
    escuela.profesor("P1", "Zapata");
    escuela.profesor("P2", "Alonso");
    escuela.profesor("1A", "Moreno");
    escuela.profesor("P4", "Ortega");
    escuela.grupo("1A", "Primero A", "P1");
    escuela.grupo("G2", "Segundo B", "P4");
    // The tutor is set in the core's table, which is where the send looks for it. G2 names P4 as
    // tutor only in its own row, and P4 gets no group timetable.
    std::strcpy(Grupos[0].DatosGrupo.TUTOR, "P1");
    // Four teachers but three messages: the blanks after P1's address are trimmed, while the blank
    // inside P2's address makes it invalid and that teacher is left out.
    EnviarAProfesores(ajustes, {{"P1", "p1@ies.es  "}, {"P2", "p2 @ies.es"}, {"1A", "moreno@ies.es"}, {"P4", "p4@ies.es"}}, soloSmtp);

    ASSERT_EQ(servidor->mensajes(), 3);
    // The log puts the number of the connection before each command, so a second connection would
    // show up as "2 ".
    for (const QByteArray &orden : servidor->ordenes())
        EXPECT_TRUE(orden.startsWith("1 ")) << orden.constData();
    EXPECT_TRUE(servidor->mensaje(1).contains("RCPT TO:p1@ies.es\n"));
    EXPECT_TRUE(servidor->mensaje(1).contains("Hola\r\nadjunto va su horario\r\n"));
    EXPECT_TRUE(servidor->mensaje(2).contains("RCPT TO:moreno@ies.es\n"));
    EXPECT_TRUE(servidor->mensaje(3).contains("RCPT TO:p4@ies.es\n"));

    // The group "1A" and the teacher "1A" are two files.
    QByteArrayList orden;
    const auto deP1 = adjuntos(servidor->mensaje(1), &orden);
    // The teacher's own timetable comes first and the group's after it.
    EXPECT_EQ(orden, (QByteArrayList{"P1.pdf", "1A.pdf"}));
    const QByteArray grupo1A = leer(ztemp + QStringLiteral("/Grup/1A.pdf"));
    const QByteArray profe1A = leer(ztemp + QStringLiteral("/Prof/1A.pdf"));
    ASSERT_FALSE(grupo1A.isEmpty());
    ASSERT_FALSE(profe1A.isEmpty());
    // Both are called 1A.pdf and are kept apart only by their folders, Prof and Grup. Different
    // contents show that neither export overwrote the other, which gives the comparisons below
    // their meaning.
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
        // A leftover from an earlier export. As nothing is printed for AB, finding this file
        // afterwards could pass for success and send an old timetable.
        viejo.write("%PDF-viejo");
    }
    EnviarAProfesores(ajustes, {{"AB", "ab@ies.es"}, {"../x", "x@ies.es"}}, soloSmtp);

    ASSERT_EQ(servidor->mensajes(), 1);
    EXPECT_TRUE(servidor->mensaje(1).contains("RCPT TO:x@ies.es\n"));
    // The old file is gone and AB got no message, so a failed export cannot be mistaken for a
    // fresh one.
    EXPECT_FALSE(QFile::exists(ztemp + QStringLiteral("/Prof/AB.pdf")));
    // As a path, "../x" would lead out of the Prof folder. The characters that would do so are
    // replaced, giving "__x" both on disk and as the attachment's name.
    EXPECT_TRUE(QFile::exists(ztemp + QStringLiteral("/Prof/__x.pdf")));
    EXPECT_TRUE(adjuntos(servidor->mensaje(1)).contains("__x.pdf"));
}

TEST_F(EnvioEmailTest, AdministrationGetsAllTeachersThenAllGroups)
{
    escuela.profesor("P1", "Zapata");
    escuela.grupo("G1", "Primero A");
    EnviarAAdministracion(ajustes, soloSmtp);
    ASSERT_EQ(servidor->mensajes(), 1);
    QByteArrayList orden;
    const auto todos = adjuntos(servidor->mensaje(1), &orden);
    // One file for all teachers and one for all groups, in this order, both directly in ZTEMP.
    EXPECT_EQ(orden, (QByteArrayList{"Prof.pdf", "Grup.pdf"}));
    EXPECT_EQ(todos.value("Grup.pdf"), leer(ztemp + QStringLiteral("/Grup.pdf")));
}

TEST_F(EnvioEmailTest, NothingIsWrittenOrSentForAnInvalidAdministrationAddress)
{
    escuela.profesor("P1", "Zapata");
    // The line break would let the rest of the text pass as a header of its own. The address is
    // checked before anything is exported, which is why not even Prof.pdf exists afterwards.
    ajustes.emailAdmin = QStringLiteral("admin@ies.es\r\nBcc: x@y.z");
    EnviarAAdministracion(ajustes, soloSmtp);
    EXPECT_EQ(servidor->mensajes(), 0);
    EXPECT_FALSE(QFile::exists(entrega()));
    EXPECT_FALSE(QFile::exists(ztemp + QStringLiteral("/Prof.pdf")));
}

TEST_F(EnvioEmailTest, BadPortsEndTheSendInTheSmtpErrorBoxWithoutConnecting)
{
    escuela.profesor("P1", "Zapata");
    // The first three give no usable port number, and 70000 is a number but lies above 65535, the
    // highest TCP port.
    for (const char *puerto : {"abc", "0", "-5", "70000"}) {
        ajustes.puerto = QString::fromLatin1(puerto);
        // The answer has to be waiting before the send, because the error box appears while the
        // send is still running.
        mensajes.answer(IDOK);
        EnviarAProfesores(ajustes, {{"P1", "p1@ies.es"}}, soloSmtp);
        // An assertion rather than an expectation: back() on an empty list would be undefined.
        ASSERT_FALSE(mensajes.shown().empty()) << puerto;
        EXPECT_EQ(mensajes.shown().back().caption, QStringLiteral("SMTP Error"));
        EXPECT_EQ(mensajes.shown().back().flags & MB_ICONSTOP, MB_ICONSTOP);
        EXPECT_FALSE(QFile::exists(entrega()));
    }
    // One box for each of the four ports, and no command in the server's log.
    EXPECT_EQ(mensajes.shown().size(), 4u);
    EXPECT_TRUE(servidor->ordenes().isEmpty());
}


// The dialog over the same school, with the account of the fixture stored
// in ConfigEmail as the settings file would give it.
class DialogoEnviarEmail : public EnvioEmailTest
{
protected:
    void SetUp() override
    {
        EnvioEmailTest::SetUp();
        // This comes after the base SetUp, which has by then put the server's port into ajustes.
        // The dialog reads its controls from ConfigEmail, so a test that changes ajustes later
        // must store it again.
        GuardarAjustesEmail(ajustes, ConfigEmail);
    }
    std::unique_ptr<TFormEnviarEmail> abrir()
    {
        auto dialogo = std::make_unique<TFormEnviarEmail>(nullptr);
        // Creating the object is not enough: FormCreate fills the controls and the grid, and has
        // to be called by hand before the dialog is used.
        dialogo->FormCreate();
        return dialogo;
    }
    // fila counts from 0 as in the model, whereas Marcado() counts from 1: pressing row 1004
    // changes Marcado(1005).
    static void pulsarMarca(TFormEnviarEmail &d, int fila)
    {
        const QModelIndex celda = d.wwDBGridProfes->model()->index(fila, TFormEnviarEmail::ColCheck);
        // A cell outside the visible part has no usable rectangle to press, so the row is scrolled
        // into view first.
        d.wwDBGridProfes->scrollTo(celda);
        QTest::mousePress(d.wwDBGridProfes->viewport(), Qt::LeftButton, {}, d.wwDBGridProfes->visualRect(celda).center());
    }
    // The outside mail program in the program folder: it writes its
    // arguments and a copy of the hand-over file beside itself.
    void remitirCorreo()
    {
        const QString programa = CarpetaPrograma + QStringLiteral("/RemitirCorreo");
        QFile script(programa);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The copy is made first and the arguments are written under a temporary name, then
        // renamed. Once "argumentos" exists, both files are therefore complete and the waiting
        // test cannot read half of one.
        script.write(QStringLiteral("#!/bin/sh\ncp '%1' '%2/copia.ini'\nprintf '%s' \"$*\" > '%2/argumentos.tmp'\n"
                                    "mv '%2/argumentos.tmp' '%2/argumentos'\n")
                         .arg(entrega(), CarpetaPrograma)
                         .toLocal8Bit());
        script.close();
        ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    // What the outside mail program got, once it has run (10 s at most).
    QByteArray argumentosRemitir() const
    {
        const QString ruta = CarpetaPrograma + QStringLiteral("/argumentos");
        // 200 waits of 50 ms. If the program has not run by then, the file is missing and the
        // result is empty, which fails the caller's check.
        for (int i = 0; i < 200 && !QFile::exists(ruta); ++i)
            QTest::qWait(50);
        return leer(ruta);
    }
};

TEST_F(DialogoEnviarEmail, OnlyTheMarkedRowsAreSentAlsoPastAThousand)
{
    escuela.profesor("P1", "Zapata", {}, "p1@ies.es");
    escuela.profesor("P2", "Alonso", {}, "p2@ies.es");
    {
        dbase::Table profes(QStringLiteral("Zentos"), escuela.datos.TablaProf.tableName());
        profes.open();
        // 1002 rows, R3 to R1004, after P1 and P2, so the teacher added next lands in row 1005.
        // These rows have no address.
        for (int i = 3; i <= 1004; ++i) {
            profes.append();
            profes.fieldByName("ABREV").setBytes("R" + QByteArray::number(i));
            profes.post();
        }
        profes.close();
    }
    escuela.profesor("P3", "Ortega", {}, "p3@ies.es"); // row 1005

    auto d = abrir();
    ASSERT_EQ(d->wwDBGridProfes->model()->rowCount(), 1005);
    EXPECT_TRUE(d->Marcado(1005));
    d->BDesmarcaTodosClick();
    EXPECT_FALSE(d->Marcado(1005));
    // The last row is marked before the second, yet the messages below arrive in table order: p2
    // first, then p3.
    pulsarMarca(*d, 1004);
    pulsarMarca(*d, 1);
    EXPECT_TRUE(d->Marcado(1005));
    EXPECT_EQ(d->wwDBGridProfes->model()->index(1004, TFormEnviarEmail::ColNum).data().toInt(), 1005);

    d->show();
    d->BEnviarProfes->click();
    // Sending closes the dialog, and the messages are already at the server when click() returns.
    EXPECT_FALSE(d->isVisible());
    ASSERT_EQ(servidor->mensajes(), 2);
    EXPECT_TRUE(servidor->mensaje(1).contains("RCPT TO:p2@ies.es\n"));
    EXPECT_TRUE(servidor->mensaje(2).contains("RCPT TO:p3@ies.es\n"));
}

TEST_F(DialogoEnviarEmail, ClosingStoresTheControlsAndReopeningRestoresThem)
{
    escuela.profesor("P1", "Zapata", {}, "p1@ies.es");
    {
        auto d = abrir();
        // The stored text ends in a line break that is dropped on loading, and the edit box uses
        // plain "\n" between lines.
        EXPECT_EQ(d->MemoTextoEmailProfes->toPlainText(), QStringLiteral("Hola\nadjunto va su horario"));
        EXPECT_EQ(d->EdPuertoSMTPEmailCentro->text(), ajustes.puerto);
        d->BDesmarcaTodosClick();
        d->MemoTextoEmailAdmin->setPlainText(QStringLiteral("uno\ndos\n\ntres"));
        d->EdTituloEmailAdmin->setText(QStringLiteral("Horarios de 2026"));
        d->EdPasswordEmailCentro->setText(QString(90, u'k'));
        d->EdPuertoSMTPEmailCentro->setText(QStringLiteral("2525"));
        d->CBAutSegura->setChecked(true);
        d->show();
        d->BCancelarAdmin->click();
    }
    // The 90 characters typed are cut to 79 so that the terminator still fits in the password's 80
    // places.
    EXPECT_EQ(QByteArray(ConfigEmail.Password, 80), QByteArray(79, 'k') + '\0');
    // The length is given explicitly so that the terminator after "2525" is compared as well.
    EXPECT_EQ(QByteArray(ConfigEmail.Password + PosPuertoSmtp, 5), QByteArray("2525\0", 5));
    EXPECT_EQ(ConfigEmail.Password[PosEntregaProgramaCorreo], '0');
    EXPECT_EQ(ConfigEmail.Password[PosAutenticacionSegura], '1');
    // On closing, each line is stored with "\r\n", the last one and the empty one included.
    // Reopening drops the final break, so the text does not grow by a line each time.
    EXPECT_STREQ(ConfigEmail.TextoAdmin, "uno\r\ndos\r\n\r\ntres\r\n");

    auto d = abrir();
    EXPECT_EQ(d->MemoTextoEmailAdmin->toPlainText(), QStringLiteral("uno\ndos\n\ntres"));
    EXPECT_EQ(d->EdTituloEmailAdmin->text(), QStringLiteral("Horarios de 2026"));
    EXPECT_EQ(d->EdPasswordEmailCentro->text(), QString(79, u'k'));
    EXPECT_EQ(d->EdPuertoSMTPEmailCentro->text(), QStringLiteral("2525"));
    EXPECT_TRUE(d->CBAutSegura->isChecked());
    // The marks are not part of the settings: all were cleared before closing, and the new dialog
    // starts with the row marked again.
    EXPECT_TRUE(d->Marcado(1));
    EXPECT_EQ(servidor->mensajes(), 0);
}

TEST_F(DialogoEnviarEmail, TheOutsideMailProgramGetsTheHandOverFileOfEitherSend)
{
    escuela.profesor("P1", "Zapata", {}, "p1@ies.es");
    escuela.grupo("1A", "Primero A", "P1");
    ajustes.entregaProgramaCorreo = true;
    GuardarAjustesEmail(ajustes, ConfigEmail);
    remitirCorreo();
    const struct
    {
        // A pointer to the button member lets one loop press both send buttons. Each case has the
        // section its hand-over file must contain, with paths as Windows writes them.
        QPushButton *TFormEnviarEmail::*boton;
        QByteArray seccion;
    } casos[] = {{&TFormEnviarEmail::BEnviarProfes, "[PROF1]\r\nEmail=p1@ies.es\r\nArchi1=C:\\ZTEMP\\Prof\\P1.pdf\r\n"},
                 {&TFormEnviarEmail::BEnviarAdmin, "[ADMINISTRACION]\r\nEmail=admin@ies.es\r\n"}};
    for (const auto &c : casos) {
        // Without this, the second round would find the first round's file at once and check stale
        // arguments.
        QFile::remove(CarpetaPrograma + QStringLiteral("/argumentos"));
        auto d = abrir();
        d->show();
        (d.get()->*c.boton)->click();
        // The second argument is the window handle in eight hexadecimal digits; its value depends
        // on the platform, so only the form is checked.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^importar [0-9A-F]{8}$"))
                        .match(QString::fromLatin1(argumentosRemitir()))
                        .hasMatch())
            << argumentosRemitir().constData();
        EXPECT_TRUE(leer(CarpetaPrograma + QStringLiteral("/copia.ini")).contains(c.seccion)) << c.seccion.constData();
        // It stays for the outside program, readable by its owner only.
        ASSERT_TRUE(QFile::exists(entrega()));
        EXPECT_EQ(std::filesystem::status(entrega().toStdString()).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    EXPECT_EQ(servidor->mensajes(), 0);
    EXPECT_TRUE(servidor->ordenes().isEmpty());
}

TEST_F(DialogoEnviarEmail, AnOutsideMailProgramThatCannotStartIsReported)
{
    escuela.profesor("P1", "Zapata", {}, "p1@ies.es");
    ajustes.entregaProgramaCorreo = true;
    GuardarAjustesEmail(ajustes, ConfigEmail);
    const QByteArray path = qgetenv("PATH");
    // The program folder holds no RemitirCorreo in this test, since remitirCorreo() is not called,
    // and PATH now leads to a folder without one.
    qputenv("PATH", escuela.dir.path().toLocal8Bit());
    mensajes.answer(IDOK);
    abrir()->BEnviarProfesClick();
    qputenv("PATH", path);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("No se puede iniciar RemitirCorreo.exe"));
    EXPECT_EQ(mensajes.shown()[0].flags & MB_ICONSTOP, MB_ICONSTOP);
    // The hand-over file is written before the program is started, so it is there even though the
    // start failed.
    EXPECT_TRUE(QFile::exists(entrega()));
}

TEST_F(DialogoEnviarEmail, TheMenuItemOpensTheDialogWithItsCaptionAndColumnTitles)
{
    escuela.profesor("P1", "Zapata", {}, "p1@ies.es");
    TMainForm principal;
    ConectarOrdenesIntercambio(principal);
    QAction *orden = principal.findChild<QAction *>(QStringLiteral("MEnviarEmail"));
    ASSERT_NE(orden, nullptr);
    EXPECT_TRUE(orden->isEnabled());
    EXPECT_TRUE(TieneOrden(*orden));
    QStringList titulos;
    bool marcado = false;
    // trigger() does not return until the modal dialog closes, so the inspection is queued
    // beforehand and runs inside the dialog's own event loop. It ends by pressing Cancel, which
    // lets trigger() return. The results are kept in local variables and compared afterwards.
    QTimer::singleShot(0, [&] {
        auto *d = dynamic_cast<TFormEnviarEmail *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        titulos << d->windowTitle();
        for (int c = 0; c < d->wwDBGridProfes->model()->columnCount(); ++c)
            titulos << d->wwDBGridProfes->model()->headerData(c, Qt::Horizontal).toString();
        marcado = d->Marcado(1);
        d->BCancelarProfes->click();
    });
    orden->trigger();
    // The window title first, then the six column headings in the order of the model.
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Enviar emails"), QStringLiteral("N\u00ba"), QStringLiteral("Marca"),
                                    QStringLiteral("Abrev"), QStringLiteral("Nombre"), QStringLiteral("Departamento"),
                                    QStringLiteral("Email")}));
    EXPECT_TRUE(marcado);
    EXPECT_EQ(servidor->mensajes(), 0);
}

} // namespace
