#pragma once

// The program started in a folder of its own with its real data-entry and
// solution windows, made again for each test over the core the test fills.

#include "dataentry/Datos.h"
#include "dataentry/FabricaDatos.h"

#include "solution/FabricaSoluc.h"

#include "shell/Main.h"
#include "shell/MarcosTrabajo.h"
#include "shell/ParametrosGenerales.h"

#include "database/DataMod.h"
#include "database/Error.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The work windows as the program makes them.
class FabricaPrograma : public FabricaDatos
{
public:
    QWidget *CrearMarcoSoluc(QWidget &principal) override { return NuevoMarcoSoluc(principal); }
};

class MarcoDatosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        qputenv("ZENTOS_ROOT", QDir(raiz.path()).filePath(QStringLiteral("unidades")).toLocal8Bit());
        carpeta = QDir(raiz.path()).canonicalPath() + QStringLiteral("/Escuela");
        QDir().mkpath(carpeta);
        QDir::setCurrent(carpeta);
        InstalarVentanaDatos();
        setFabricaMarcos(&fabrica);
        InstalarVentanasSoluc();
        ventanas = std::make_unique<VentanasPrograma>();
        ASSERT_TRUE(ventanas->creadas());
        ConectarOrdenesDatos(principal());
        principal().resize(1100, 750);
        principal().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal()));
        principal().CerrarVentanas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VaciarTablas();
        EstructuraPorDefecto();
        VistaPrGrAs = ProfIndet = AulasAlter = UsarConcierto = 0;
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
        SesionesCreadas = 0;
        EstructuraPorDefecto();
    }

    TMainForm &principal() { return ventanas->principal(); }
    TDataMod &datos() { return *DataMod; }
    TMarcoDatos &marco() { return *dynamic_cast<TMarcoDatos *>(MarcoDatos.data()); }

    TMarcoDatos &crear()
    {
        principal().CrearMarcoDatos(0);
        QCoreApplication::processEvents();
        return marco();
    }

    FabricaPrograma fabrica;
    QTemporaryDir raiz;
    QString carpeta;
    const QString anterior = QDir::currentPath();
    std::unique_ptr<VentanasPrograma> ventanas;
    ScriptedMessages mensajes;
};
