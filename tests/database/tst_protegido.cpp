#include "DatabaseTestSupport.h"

#include "database/Protegido.h"

#include "platform/Mensaje.h"

// A window's table command that fails must say so: the row it was writing,
// or the page it was filling, may be missing. A refusal by a row event has
// had its say already.
TEST_F(ProgramFolderTest, AGuardedTableCommandThatFailsTellsTheUserWhy)
{
    ReiniciarTablas(datos);
    ASSERT_TRUE(QFile::remove(ruta(QStringLiteral("prof.dbf"))));
    ScriptedMessages mensajes;
    mensajes.answer(IDOK);

    protegido([&] { datos.TablaProf.open(); });
    protegido([] { dbase::abortOperation(); });

    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(mensajes.shown()[0].text.contains(QStringLiteral("prof"), Qt::CaseInsensitive))
        << mensajes.shown()[0].text.toStdString();
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONSTOP);
    EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
}
