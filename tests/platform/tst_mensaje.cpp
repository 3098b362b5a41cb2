/*
 * Checks message boxes answered by ScriptedMessages, and the main window services, one of which
 * shows such a box. Mensaje takes Windows-1252 bytes while the log holds Unicode text, so the
 * comparisons cover the decoding too. A script is in force from construction to destruction, and
 * the services are a global setting that the last test installs and then clears.
 */
#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

namespace {

TEST(Mensaje, AnsweredFromTheScriptAndLogged)
{
    ScriptedMessages mensajes;
    mensajes.answer(IDNO);
    mensajes.answer(IDOK);

    EXPECT_EQ(Mensaje("\xBFGuardar el horario?", "Advertencia", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(Mensaje("Coste 5 \x80", "Atenci\xF3n", MB_OK | MB_ICONEXCLAMATION), IDOK);

    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("¿Guardar el horario?"));
    EXPECT_EQ(mensajes.shown()[0].caption, QStringLiteral("Advertencia"));
    EXPECT_EQ(mensajes.shown()[0].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(mensajes.shown()[1].text, QStringLiteral("Coste 5 €"));
    EXPECT_EQ(mensajes.shown()[1].caption, QStringLiteral("Atención"));
    EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
}

TEST(Mensaje, ScriptMistakesAreReported)
{
    struct Case
    {
        std::vector<int> respuestas;
        unsigned flags;
        int devuelto;
        // Counts answers that were lacking, that name no button of the box, or that were left
        // over.
        qsizetype problemas;
    };
    // A wrong answer is reported but still returned: IDYES to an MB_OK box gives IDYES and one
    // problem. A lacking answer gives 0.
    const Case cases[] = {
        {{}, MB_YESNO | MB_ICONQUESTION, 0, 1},           // asked, no answer given
        {{}, MB_OK, 0, 1},                                // a notice needs its answer too
        {{IDYES}, MB_OK, IDYES, 1},                       // not a button of the box
        {{IDCANCEL}, MB_YESNO, IDCANCEL, 1},
        {{IDCANCEL}, MB_YESNOCANCEL, IDCANCEL, 0},
        {{IDCANCEL}, MB_OKCANCEL, IDCANCEL, 0},
        {{IDOK, IDOK}, MB_OK, IDOK, 1},                   // one answer never used
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        ScriptedMessages mensajes;
        for (const int r : c.respuestas)
            mensajes.answer(r);
        EXPECT_EQ(Mensaje("texto", "titulo", c.flags), c.devuelto);
        EXPECT_EQ(mensajes.problems().size(), c.problemas) << mensajes.problems().join('\n').toStdString();
    }
}

TEST(Mensaje, ScriptsNestAndLeaveNoPresenterBehind)
{
    {
        ScriptedMessages fuera;
        fuera.answer(IDYES);
        {
            ScriptedMessages dentro;
            dentro.answer(IDNO);
            // Takes the inner IDNO; the outer IDYES stays queued for the next box.
            EXPECT_EQ(Mensaje("a", "", MB_YESNO), IDNO);
        }
        EXPECT_EQ(Mensaje("b", "", MB_YESNO), IDYES);
        EXPECT_EQ(fuera.shown().size(), 1u);
    }
    // Without a presenter the result is 0, which is none of the button values.
    EXPECT_EQ(Mensaje("sin presentador", "", MB_YESNO), 0);
}

TEST(MainWindowServices, HeadlessByDefaultAndMemoryMessageShown)
{
    HeadlessMainWindow ventana;
    setMainWindowServices(&ventana);
    mainWindowServices().setStatusText(" - Trabajando . . . 1/4");
    mainWindowServices().setStatusText("");
    mainWindowServices().setProgress(30, 100);
    EXPECT_EQ(ventana.statusTexts, (std::vector<QByteArray>{" - Trabajando . . . 1/4", ""}));
    EXPECT_EQ(ventana.progressPosition, 30);
    EXPECT_EQ(ventana.progressMaximum, 100);

    // The window is a local of this test, so the global setting must let go of it before it is
    // destroyed. Clearing brings back a default object, which the calls below use.
    setMainWindowServices(nullptr);
    EXPECT_NE(&mainWindowServices(), &ventana);

    ScriptedMessages mensajes;
    // MemoriaInsuficiente ends in a message box, so its answer has to be queued first.
    mensajes.answer(IDOK);
    mainWindowServices().MemoriaInsuficiente("EN APILA");
    ASSERT_EQ(mensajes.shown().size(), 1u);
    // The argument is appended to a fixed beginning.
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("MEMORIA INSUFICIENTE EN APILA"));
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_TRUE(mensajes.problems().isEmpty());
}

} // namespace
