#include "solution/FabricaSoluc.h"

#include "solution/InfoSesion.h"
#include "solution/MarcoSoluc.h"

QWidget *FabricaMarcosSoluc::CrearMarcoSoluc(QWidget &principal)
{
    return new TMarcoSoluc(&principal);
}

void InstalarVentanasSoluc()
{
    static FabricaMarcosSoluc fabrica;
    setFabricaMarcos(&fabrica);
    MostrarSesionEditadaEnInfo();
}
