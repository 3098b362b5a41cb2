/*
 * Gives each database test a temporary program folder and a data module pointed at it, with
 * helpers to read and write files by relative path. Derived fixtures must call this SetUp before
 * they touch the tables.
 */
#pragma once

#include "database/DataMod.h"
#include "database/Reinicio.h"

#include "platform/dbase/DbaseTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A program folder "Zentos" in a fresh folder, with the data module on it.
class ProgramFolderTest : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    QString carpeta = tmp.filePath(QStringLiteral("Zentos"));
    // Declared after tmp and carpeta because members are built in that order and each uses the one
    // before.
    TDataMod datos{carpeta};

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(carpeta)); }

    QString ruta(const QString &relativa) const { return carpeta + u'/' + relativa; }

    QByteArray bytes(const QString &relativa) const
    {
        QFile file(ruta(relativa));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void escribir(const QString &relativa, const QByteArray &contenido) const
    {
        QFile file(ruta(relativa));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contenido);
    }
};
