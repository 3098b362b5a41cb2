#pragma once

// The solution module's windows installed as the program installs them, for
// the life of a test fixture. The core's quiet stand-ins come back after it:
// a later test of the same program that installs none would otherwise meet
// the real list of removed sessions, a modal window nothing answers.

#include "solution/DisenadorCelda.h"
#include "solution/FabricaSoluc.h"
#include "solution/Soluc2.h"

#include "core/Regenerar.h"

class VentanasSolucInstaladas
{
public:
    VentanasSolucInstaladas() { InstalarVentanasSoluc(); }
    ~VentanasSolucInstaladas()
    {
        setListaSesionesQuitadas(nullptr);
        setServiciosInfoSesion(nullptr);
        setDisenadorCelda(nullptr);
    }
    VentanasSolucInstaladas(const VentanasSolucInstaladas &) = delete;
    VentanasSolucInstaladas &operator=(const VentanasSolucInstaladas &) = delete;
};
