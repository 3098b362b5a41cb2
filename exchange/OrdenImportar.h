#pragma once

// "Importar horarios": a new document from the data of a school-administration
// system, through the import wizard and the importer of the choice.

class TMainForm;

void MImportardatosClick(TMainForm &principal);

// The exchange commands of the main window's menus, connected and enabled.
void ConectarOrdenesIntercambio(TMainForm &principal);
