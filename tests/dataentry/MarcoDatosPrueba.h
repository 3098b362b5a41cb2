#pragma once

// The program started in a folder of its own with its real data-entry and
// solution windows, made again for each test over the core the test fills.

#include "ProgramaEnCarpeta.h"

#include "../support/VentanasSolucInstaladas.h"

#include "dataentry/Datos.h"

#include "solution/FabricaSoluc.h"

#include "platform/Cp1252.h"

// The work windows as the program makes them.
class FabricaPrograma : public FabricaDatos
{
public:
    QWidget *CrearMarcoSoluc(QWidget &principal) override { return NuevoMarcoSoluc(principal); }
};

class MarcoDatosTest : public ProgramaEnCarpeta
{
protected:
    void SetUp() override
    {
        arrancar(fabrica, QSize(1100, 750), Nucleo::Vacio);
    }

    TMarcoDatos &marco() { return *dynamic_cast<TMarcoDatos *>(MarcoDatos.data()); }

    TMarcoDatos &crear()
    {
        principal().CrearMarcoDatos(0);
        QCoreApplication::processEvents();
        return marco();
    }

    VentanasSolucInstaladas ventanasSoluc;
    FabricaPrograma fabrica;
};
