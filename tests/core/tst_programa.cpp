/*
 * Checks that CarpetaProgramaDe strips a closing Win32/Release or Win32/Debug pair, whatever its
 * case and with either slash, and keeps the case of what is left. The pair inside a path, or win32
 * before another folder, strips nothing.
 */
#include "core/Programa.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

TEST(Programa, CarpetaProgramaDropsTheDevelopmentBuildFolderAndKeepsCase)
{
    const struct
    {
        const char *actual;
        const char *carpeta;
    } casos[] = {
        {"/home/Ana/Zentos", "/home/Ana/Zentos"},
        {"/home/Ana/Zentos/Win32/Release", "/home/Ana/Zentos"},
        {"/home/Ana/Zentos/win32/debug/", "/home/Ana/Zentos"},
        {R"(C:\Zentos\WIN32\DEBUG)", R"(C:\Zentos)"},
        {"/home/Ana/Zentos/win32/other", "/home/Ana/Zentos/win32/other"},
        {"/home/Ana/Win32/Release/Zentos", "/home/Ana/Win32/Release/Zentos"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.actual);
        EXPECT_EQ(CarpetaProgramaDe(QString::fromUtf8(c.actual)), QString::fromUtf8(c.carpeta));
    }
}
