#pragma once

#include "shell/MarcosTrabajo.h"

// A solution window owned by the main window principal.
QWidget *NuevoMarcoSoluc(QWidget &principal);

// The solution windows over the data-entry placeholder, for a main window
// without the data-entry layer.
class FabricaMarcosSoluc : public FabricaMarcos
{
public:
    QWidget *CrearMarcoSoluc(QWidget &principal) override { return NuevoMarcoSoluc(principal); }
};

// The session information window shows the stored session from now on, a
// rebuild lists the sessions it dropped in the window of that list, and the
// solution windows' cell-layout commands open the designer.
void InstalarVentanasSoluc();
