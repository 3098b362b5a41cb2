#include "solution/FabricaSoluc.h"

#include "solution/FormQuitadas.h"
#include "solution/InfoSesion.h"
#include "solution/MarcoSoluc.h"

QWidget *NuevoMarcoSoluc(QWidget &principal)
{
    return new TMarcoSoluc(&principal);
}

void InstalarVentanasSoluc()
{
    MostrarSesionEditadaEnInfo();
    setListaSesionesQuitadas(&ventanaSesionesQuitadas());
}
