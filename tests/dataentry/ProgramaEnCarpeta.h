#pragma once

// The program started in a folder of its own over the work windows a test
// chooses, every test starting from the same document settings.

#include "dataentry/Datos.h"
#include "dataentry/FabricaDatos.h"

#include "shell/Documento.h"
#include "shell/Main.h"
#include "shell/MarcosTrabajo.h"
#include "shell/ParametrosGenerales.h"

#include "database/DataMod.h"
#include "database/Error.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/Mensaje.h"

#include <QApplication>
#include <QDir>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class ProgramaEnCarpeta : public ::testing::Test
{
protected:
    enum class Nucleo { ComoEsta, Vacio };

    // Starts the program with the windows `fabrica` makes and its main window
    // shown at `tamano`, no work window open.
    void arrancar(FabricaMarcos &fabrica, QSize tamano, Nucleo nucleo)
    {
        ASSERT_TRUE(raiz.isValid());
        qputenv("ZENTOS_ROOT", QDir(raiz.path()).filePath(QStringLiteral("unidades")).toLocal8Bit());
        carpeta = QDir(raiz.path()).canonicalPath() + QStringLiteral("/Escuela");
        QDir().mkpath(carpeta);
        QDir::setCurrent(carpeta);
        // A new anonymous document in the folder, as the program starts:
        // the document of an earlier test lay in a folder since deleted.
        RutaArchivo = carpeta + QStringLiteral("/anonimo.dat");
        CamposOrdenIniciales();
        setFabricaMarcos(&fabrica);
        ventanas = std::make_unique<VentanasPrograma>();
        ASSERT_TRUE(ventanas->creadas());
        ConectarOrdenesDatos(principal());
        principal().resize(tamano);
        principal().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal()));
        principal().CerrarVentanas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (nucleo == Nucleo::Vacio)
            VaciarTablas();
        EstructuraPorDefecto();
        // The document's options as a new document has them: an earlier
        // test's school may have turned on the "*" teacher or room.
        for (std::int32_t *opcion : {&VistaPrGrAs, &ProfIndet, &AulaIndet, &AulasAlter, &ConexFlex, &MacrosPref,
                                     &NoNuevosNomasgProfGrupAula, &UsarNombresAsig, &UsarConcierto})
            *opcion = 0;
        SesionesCreadas = 0;
        HayErrores = ErroresAsig = 0;
        ArchivoModificado = Modificado = 0;
    }

    void TearDown() override
    {
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join(u'\n').toStdString();
        ventanas.reset();
        setFabricaMarcos(nullptr);
        QDir::setCurrent(anterior);
        qunsetenv("ZENTOS_ROOT");
        ArchivoModificado = Modificado = 0;
        HayErrores = ErroresAsig = 0;
        VistaPrGrAs = ProfIndet = UsarConcierto = 0;
        SesionesCreadas = 0;
        EstructuraPorDefecto();
    }

    TMainForm &principal() { return ventanas->principal(); }
    TDataMod &datos() { return *DataMod; }

    QTemporaryDir raiz;
    QString carpeta;
    const QString anterior = QDir::currentPath();
    std::unique_ptr<VentanasPrograma> ventanas;
    ScriptedMessages mensajes;
};
