/*
 * Checks that DialogoArchivo puts its requests to the ScriptedFileDialogs in force, which hands
 * out its prepared answers in order and logs what was asked. A script takes over when constructed
 * and gives way to the previous one when destroyed, so the scopes in the tests decide who answers.
 */
#include "platform/DialogoArchivo.h"

#include <gtest/gtest.h>

namespace {

// Leaves kind at its default, which the first test expects to be Open.
FileDialogRequest abrir(const QString &carpeta)
{
    FileDialogRequest r;
    r.folder = carpeta;
    r.filter = QStringLiteral("Archivos de datos de Zentos|*.dat");
    return r;
}

TEST(DialogoArchivo, AnsweredFromTheScriptAndLogged)
{
    ScriptedFileDialogs dialogos;
    dialogos.choose(QStringLiteral("C:\\Horarios\\Centro.dat"));
    dialogos.cancel();

    EXPECT_EQ(DialogoArchivo(abrir(QStringLiteral("C:\\Horarios"))), QStringLiteral("C:\\Horarios\\Centro.dat"));
    FileDialogRequest salvar = abrir(QStringLiteral("/tmp"));
    salvar.kind = FileDialogRequest::Save;
    salvar.name = QStringLiteral("/tmp/anonimo.dat");
    EXPECT_EQ(DialogoArchivo(salvar), QString());

    ASSERT_EQ(dialogos.shown().size(), 2u);
    EXPECT_EQ(dialogos.shown()[0].kind, FileDialogRequest::Open);
    EXPECT_EQ(dialogos.shown()[0].folder, QStringLiteral("C:\\Horarios"));
    EXPECT_EQ(dialogos.shown()[0].filter, QStringLiteral("Archivos de datos de Zentos|*.dat"));
    EXPECT_EQ(dialogos.shown()[1].kind, FileDialogRequest::Save);
    EXPECT_EQ(dialogos.shown()[1].name, QStringLiteral("/tmp/anonimo.dat"));
    EXPECT_TRUE(dialogos.problems().isEmpty()) << dialogos.problems().join('\n').toStdString();
}

TEST(DialogoArchivo, ScriptMistakesAreReportedAndScriptsNest)
{
    {
        ScriptedFileDialogs fuera;
        fuera.choose(QStringLiteral("a.dat"));
        fuera.choose(QStringLiteral("sobra.dat"));
        {
            ScriptedFileDialogs dentro;
            // Asked with no answer given: cancelled, and a problem.
            EXPECT_EQ(DialogoArchivo(abrir({})), QString());
            EXPECT_EQ(dentro.problems().size(), 1);
        }
        // The inner script used none of the outer answers, so "a.dat" is still first in line.
        EXPECT_EQ(DialogoArchivo(abrir({})), QStringLiteral("a.dat"));
        // The question put to the inner script is not in this log.
        EXPECT_EQ(fuera.shown().size(), 1u);
        EXPECT_EQ(fuera.problems(), QStringList{QStringLiteral("answer \"sobra.dat\" never used")});
    }
    // With no script left, the result is the same empty string as for a cancelled dialog.
    EXPECT_EQ(DialogoArchivo(abrir({})), QString());
}

} // namespace
