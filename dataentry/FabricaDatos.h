#pragma once

// The program's data-entry window as the main window makes it, and the main
// window's command that works through it and the generation engine.

#include "shell/MarcosTrabajo.h"

class TMainForm;

class FabricaDatos : public FabricaMarcos
{
public:
    // A TMarcoDatos; principal is the program's TMainForm.
    QWidget *CrearMarcoDatos(QWidget &principal) override;
};

// The sort fields as the program starts and the maker installed: call
// before the program's windows are made.
void InstalarVentanaDatos();
// The main window's commands that need this layer connected.
void ConectarOrdenesDatos(TMainForm &principal);

// "&Reorganizar sistema": every page committed and checked; with no
// finding, the sessions rebuilt keeping the placements that still fit. The
// window then shows its subject names.
void MReorganizarSistemaClick(TMainForm &principal);
