#pragma once

#include "shell/MarcosTrabajo.h"

// The maker of the program's solution windows.
class FabricaMarcosSoluc : public FabricaMarcos
{
public:
    QWidget *CrearMarcoSoluc(QWidget &principal) override;
};

// The solution windows and the session information window take their
// places in the program.
void InstalarVentanasSoluc();
