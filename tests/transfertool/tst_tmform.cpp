/*
 * Drives the transfer window through its arguments and buttons, with a fake transfer in place of
 * the real one. The fixture builds the window over a temporary program folder and shows it; the
 * fake logs the call and then does nothing, finishes, reports a missing file or throws. The tests
 * compare that log, the scripted message boxes, the state of the window and the Transformado key
 * in Zentowin.ini. Answers to messages must be queued before the step that shows them, because the
 * transfer can already run while the window is first shown.
 */
#include "transfertool/TMForm.h"

#include "platform/Ayuda.h"
#include "platform/Conversion.h"
#include "platform/IniFile.h"
#include "platform/Mensaje.h"
#include "platform/dbase/DbError.h"
#include "support/UsuarioCorriente.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What a stand-in transfer does when run.
enum class Fin { Nada, Termina, SinArchivo, FallaTabla, FallaConversion };

// Kept outside the fake transfer, because the window owns that object; the log lives in the
// fixture and can still be read once a window is gone.
struct Registro
{
    QStringList llamadas;
};

class TransferenciasDePrueba : public Transferencias
{
public:
    TransferenciasDePrueba(Registro &registro, Fin fin) : m_registro(registro), m_fin(fin) {}
    void Entrada(TMForm &form) override { correr(form, QStringLiteral("Entrada")); }
    void Salida(TMForm &form) override { correr(form, QStringLiteral("Salida")); }

private:
    void correr(TMForm &form, const QString &nombre)
    {
        m_registro.llamadas.append(nombre);
        switch (m_fin) {
        case Fin::Nada:
            return;
        case Fin::Termina:
            form.FinalizarTransferencia();
            return;
        case Fin::SinArchivo:
            form.ArchivoNoExiste();
            return;
        case Fin::FallaTabla:
            throw dbase::DatabaseError(QStringLiteral("Cannot open the table C:\\ZTEMP\\PROFT.DBF"));
        case Fin::FallaConversion:
            throw ConversionError(QStringLiteral("8h"));
        }
    }

    Registro &m_registro;
    Fin m_fin;
};

class TMFormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid() && programa.isValid());
        savedRoot = qgetenv("ZENTOS_ROOT");
        qputenv("ZENTOS_ROOT", root.path().toLocal8Bit());
        // The opener captures this fixture, so TearDown must put the previous one back before the
        // fixture is destroyed. A call is stored as file#context, so context 1 ends in
        // RAICES.chm#1.
        previousOpener = setHelpOpener([this](const QString &file, int context) {
            ayudas.append(QStringLiteral("%1#%2").arg(file).arg(context));
        });
    }

    void TearDown() override
    {
        setHelpOpener(previousOpener);
        qputenv("ZENTOS_ROOT", savedRoot);
        // Checked here so that the rules for message boxes hold for the whole suite and not just
        // for the tests that look at messages.
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join(u'\n').toStdString();
        for (const ShownMessage &m : mensajes.shown())
            EXPECT_EQ(m.caption, QStringLiteral("TransZentosSeneca"));
    }

    // The window as the program makes it, shown, with its first show handled.
    std::unique_ptr<TMForm> arrancar(const QStringList &args, Fin fin = Fin::Nada)
    {
        auto form = std::make_unique<TMForm>(args, programa.path(),
                                             std::make_unique<TransferenciasDePrueba>(registro, fin));
        form->show();
        // With two arguments that name a transfer, it has run by the time this returns, along with
        // its message boxes.
        QCoreApplication::processEvents();
        return form;
    }

    QString ini() const { return programa.filePath(QStringLiteral("Zentowin.ini")); }
    bool clave(QByteArray &valor) const
    {
        if (!QFileInfo::exists(ini()))
            return false;
        valor = IniFile(ini()).readString("Transformadores", "Transformado", "ninguno");
        return true;
    }
    // Tells three situations apart: no ini file gives "sin escribir", a file without the key gives
    // "ninguno", otherwise the value itself comes back.
    QByteArray claveEscrita() const
    {
        QByteArray valor;
        return clave(valor) ? valor : QByteArray("sin escribir");
    }

    static QPushButton *boton(TMForm &form, const char *name)
    {
        return form.findChild<QPushButton *>(QString::fromLatin1(name));
    }

    QTemporaryDir root, programa;
    ScriptedMessages mensajes;
    Registro registro;
    QStringList ayudas;
    HelpOpener previousOpener;
    QByteArray savedRoot;
};

// The names are compared without regard to case, and they cross over: exportar runs Entrada and
// importar runs Salida. An unknown first word such as ayuda starts nothing, yet with two arguments
// the key is still written, as 0. With none, one or three arguments the window neither starts a
// transfer by itself nor leaves an ini file.
TEST_F(TMFormTest, TheFirstArgumentNamesTheTransferAndOnlyTwoArgumentsWriteTheKey)
{
    const struct
    {
        QStringList args;
        QStringList llamadas;
        const char *clave;
    } cases[] = {
        {{"EXPORTAR", "1A2B"}, {"Entrada"}, "0"},
        {{"importar", "1A2B"}, {"Salida"}, "0"},
        {{"ayuda", "1A2B"}, {}, "0"},
        {{"exportar"}, {}, "sin escribir"},
        {{"exportar", "1A2B", "x"}, {}, "sin escribir"},
        {{}, {}, "sin escribir"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QFile::remove(ini());
        registro.llamadas.clear();
        auto form = arrancar(c.args);
        EXPECT_EQ(registro.llamadas, c.llamadas);
        form->close();
        EXPECT_EQ(claveEscrita(), c.clave);
    }
}

// With a single argument the transfer starts only with the button. Its end sets EstadoTransformado
// to 1 and blocks both transfer buttons, but the window stays open until it is closed by hand, and
// no ini file appears.
TEST_F(TMFormTest, OwnWindowWritesNothingEvenAfterAFinishedTransfer)
{
    auto form = arrancar({QStringLiteral("exportar")}, Fin::Termina);
    mensajes.answer(IDOK);
    boton(*form, "BExportar")->click();
    EXPECT_EQ(form->EstadoTransformado, 1);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("Proceso finalizado"));
    EXPECT_TRUE(form->isVisible());
    for (const char *name : {"BExportar", "BImportar"})
        EXPECT_FALSE(boton(*form, name)->isEnabled()) << name;
    for (const char *name : {"BClose", "Button1"})
        EXPECT_TRUE(boton(*form, name)->isEnabled()) << name;
    boton(*form, "BClose")->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFileInfo::exists(ini()));
}

// A handle may have up to 16 hexadecimal digits, the size of a 64-bit number: 00000000000A1B2C
// passes and the same with one more digit fails. A bad handle brings up a message and leaves
// NumParametros at 0, and no key is written on closing, but the transfer still runs.
TEST_F(TMFormTest, HandlesAreHexadecimalNumbersAndAnythingElseIsAConversionError)
{
    const struct
    {
        const char *handle;
        bool valid;
    } cases[] = {
        {"1", true},         {"0A00001F", true}, {"00000000000A1B2C", true}, {"1a2b", true}, {"0", true},
        {"", false},         {"zz", false},      {"1A2G", false},            {"-1", false},
        {"00000000000A1B2C0", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.handle);
        QFile::remove(ini());
        registro.llamadas.clear();
        const std::size_t before = mensajes.shown().size();
        if (!c.valid)
            mensajes.answer(IDOK);
        auto form = arrancar({QStringLiteral("exportar"), QString::fromLatin1(c.handle)});
        EXPECT_EQ(registro.llamadas, QStringList{QStringLiteral("Entrada")});
        EXPECT_FALSE(form->incrustada()) << "the offscreen platform cannot embed";
        EXPECT_EQ(form->NumParametros, c.valid ? 2 : 0);
        if (!c.valid) {
            ASSERT_EQ(mensajes.shown().size(), before + 1);
            const ShownMessage &m = mensajes.shown().back();
            EXPECT_EQ(m.text, QStringLiteral("'$%1' no es un valor entero v\u00e1lido.").arg(QLatin1String(c.handle)));
            EXPECT_EQ(m.flags & MB_ICONMASK, MB_ICONSTOP);
        } else {
            EXPECT_EQ(mensajes.shown().size(), before);
            EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
        }
        form->close();
        EXPECT_EQ(claveEscrita(), c.valid ? "0" : "sin escribir");
    }
}

// A missing file or a finished transfer closes the window by itself, with -1 or 1 in the ini file.
// A failed transfer leaves it open with an error message and BExportar still usable, so the user
// can try again; closing it then writes 0.
TEST_F(TMFormTest, EmbeddedTransfersTellTheWizardHowTheyEnded)
{
    const struct
    {
        Fin fin;
        const char *mensaje;
        bool cerrada;
        const char *clave;
    } cases[] = {
        {Fin::SinArchivo, "No existe archivo", true, "-1"},
        {Fin::Termina, "Proceso finalizado", true, "1"},
        {Fin::FallaTabla, "Cannot open the table C:\\ZTEMP\\PROFT.DBF", false, "0"},
        {Fin::FallaConversion, "'8h' no es un valor entero v\u00e1lido.", false, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mensaje);
        QFile::remove(ini());
        const std::size_t before = mensajes.shown().size();
        mensajes.answer(IDOK);
        auto form = arrancar({QStringLiteral("exportar"), QStringLiteral("1A2B")}, c.fin);
        ASSERT_EQ(mensajes.shown().size(), before + 1);
        EXPECT_EQ(mensajes.shown().back().text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(form->isVisible(), !c.cerrada);
        if (!c.cerrada) {
            EXPECT_EQ(mensajes.shown().back().flags & MB_ICONMASK, MB_ICONSTOP);
            EXPECT_EQ(claveEscrita(), "sin escribir");
            EXPECT_TRUE(boton(*form, "BExportar")->isEnabled());
            boton(*form, "BClose")->click();
        }
        EXPECT_EQ(claveEscrita(), c.clave);
        if (c.fin == Fin::Termina) {
            EXPECT_FALSE(boton(*form, "BExportar")->isEnabled() || boton(*form, "BImportar")->isEnabled());
        }
    }
}

TEST_F(TMFormTest, AnIniFileThatCannotBeWrittenStaysAsItWas)
{
    const QByteArray antes = "[Transformadores]\r\nTransformado=7\r\n";
    {
        QFile file(ini());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(antes);
    }
    using P = QFileDevice::Permission;
    const QFileDevice::Permissions leer = P::ReadOwner | P::ReadGroup | P::ReadOther;
    const QFileDevice::Permissions entrar = P::ExeOwner | P::ExeGroup | P::ExeOther;
    // Both barriers are needed: the file itself is read-only, and the folder without write
    // permission stops the file from being replaced by a new one under the same name. The folder
    // is locked after the file exists.
    ASSERT_TRUE(QFile::setPermissions(ini(), leer));
    ASSERT_TRUE(QFile::setPermissions(programa.path(), leer | entrar));
    ASSERT_TRUE(QFile::setPermissions(root.path(), leer | entrar | P::WriteOwner));
    mensajes.answer(IDOK);
    {
        // The form is declared after usuario and so is destroyed before it; the permissions are
        // restored only when both are gone.
        const ComoUsuarioCorriente usuario;
        auto form = arrancar({QStringLiteral("exportar"), QStringLiteral("1A2B")}, Fin::Termina);
        EXPECT_FALSE(form->isVisible());
    }
    // The write permission has to come back, or the temporary folder could not be emptied and
    // deleted at the end.
    QFile::setPermissions(programa.path(), leer | entrar | P::WriteOwner);
    QFile file(ini());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), antes);
}

TEST_F(TMFormTest, HelpOpensTheFileBesideTheProgramWhenItIsThere)
{
    {
        auto form = arrancar({});
        boton(*form, "Button1")->click();
        EXPECT_TRUE(ayudas.isEmpty());
    }
    const QString chm = programa.filePath(QStringLiteral("RAICES.chm"));
    {
        QFile file(chm);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    auto form = arrancar({});
    boton(*form, "Button1")->click();
    EXPECT_EQ(ayudas, QStringList{chm + QStringLiteral("#0")});
    ayudas.clear();
    // The key press is meant for the active window, so the form is made active first. F1 on
    // BImportar asks for context 1, the help button for context 0.
    QApplication::setActiveWindow(form.get());
    QTest::keyClick(boton(*form, "BImportar"), Qt::Key_F1);
    EXPECT_EQ(ayudas, QStringList{chm + QStringLiteral("#1")});
}

TEST_F(TMFormTest, TheWindowShowsItsComponentsAndTheBuildsVersion)
{
    auto form = arrancar({});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Exportar e importar datos entre Zentowin y Ra\u00edces"));
    // ZENTOS_VERSION is joined to the text at compile time, so it must be a string literal.
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("LabelVersion"))->text(),
              QStringLiteral("TransZentowinRa\u00edces para Zentowin " ZENTOS_VERSION));
    const struct
    {
        const char *name;
        const char *text;
    } buttons[] = {{"BExportar", "OK"}, {"BImportar", "OK"}, {"BClose", "&Salir"}, {"Button1", "F1 AYUDA"}};
    for (const auto &b : buttons)
        EXPECT_EQ(boton(*form, b.name)->text(), QString::fromLatin1(b.text)) << b.name;
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "a dialog's border: not resizable";
}

} // namespace
