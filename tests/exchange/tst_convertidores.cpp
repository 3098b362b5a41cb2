/*
 * Checks how a converter's executable is found, which window handle it is given and which systems
 * the two wizards list. The search test works on real files in two temporary folders, standing for
 * the program folder and for PATH. Both settings are global to the process, so the test puts them
 * back at the end.
 */
#include "exchange/Convertidores.h"

#include "core/Programa.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

namespace {

// The execute permission is what makes the file count as a program; the script itself is not run
// here.
void ejecutable(const QString &ruta)
{
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write("#!/bin/sh\n");
    archivo.setPermissions(archivo.permissions() | QFile::ExeOwner);
}

// "X.exe" is X of the program folder before X on PATH.
TEST(Convertidores, TheProgramFolderComesBeforeThePath)
{
    QTemporaryDir programa, camino;
    const QString anteriorPrograma = std::exchange(CarpetaPrograma, programa.path());
    const QByteArray anteriorCamino = qgetenv("PATH");
    qputenv("PATH", camino.path().toLocal8Bit());
    const struct
    {
        bool enPrograma, enCamino;
        QString esperado;
    } casos[] = {
        {true, true, programa.filePath(QStringLiteral("TransZentosDAE"))},
        {false, true, camino.filePath(QStringLiteral("TransZentosDAE"))},
        {true, false, programa.filePath(QStringLiteral("TransZentosDAE"))},
        {false, false, QString()},
    };
    for (const auto &caso : casos) {
        // Each case starts with both folders empty. Without this, the copy left in the program
        // folder by the first case would be found in the second, which expects the one on PATH.
        for (const QTemporaryDir *carpeta : {&programa, &camino})
            QFile::remove(carpeta->filePath(QStringLiteral("TransZentosDAE")));
        if (caso.enPrograma)
            ejecutable(programa.filePath(QStringLiteral("TransZentosDAE")));
        if (caso.enCamino)
            ejecutable(camino.filePath(QStringLiteral("TransZentosDAE")));
        // The name is asked for with ".exe" and the file on disk has none, so the ending must be
        // dropped in the search. With no file in either folder the result is an empty string.
        EXPECT_EQ(BuscarConvertidor(QStringLiteral("TransZentosDAE.exe")), caso.esperado);
    }
    qputenv("PATH", anteriorCamino);
    CarpetaPrograma = anteriorPrograma;
}

// Without X11 no other process can use the window's id: "own window".
TEST(Convertidores, OffX11TheHandleIsZero)
{
    QWidget ventana;
    EXPECT_EQ(HandleParaConvertidor(ventana), QStringLiteral("00000000"));
}

// Each wizard offers its column of the systems, this program's own first.
TEST(Convertidores, EachWizardOffersItsColumn)
{
    const QStringList importar = TitulosImportar();
    const QStringList exportar = TitulosExportar();
    // The lists differ in length because some systems appear in only one of them: "Educa" is at
    // position 13 for export and absent from import. An item number therefore has meaning only
    // together with its own list.
    ASSERT_EQ(importar.size(), 26);
    ASSERT_EQ(exportar.size(), 27);
    EXPECT_EQ(importar[0], QStringLiteral("Archivos de intercambio ZentoWin"));
    EXPECT_EQ(importar[2], QStringLiteral("Organizador de grupos ZentoWin"));
    EXPECT_EQ(importar[25], QStringLiteral("Ra\u00EDces"));
    EXPECT_EQ(exportar[13], QStringLiteral("Educa"));
    EXPECT_EQ(exportar[15], QStringLiteral("SGD"));
    EXPECT_FALSE(importar.contains(QStringLiteral("Educa")));
    EXPECT_STREQ(ProgramaImportar(9), "TransZentosSeneca.exe");
    // These import items have no converter program, and a null pointer says so; callers must check
    // for it before using the name.
    for (int item : {0, 1, 2, 3, 20})
        EXPECT_EQ(ProgramaImportar(item), nullptr) << item;
}

} // namespace
