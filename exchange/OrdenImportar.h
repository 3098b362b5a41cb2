#pragma once

// "Importar horarios": a new document from the data of a school-administration
// system, through the import wizard and the importer of the choice.

class TMainForm;

void MImportardatosClick(TMainForm &principal);

// The exchange commands of the main window's menus, connected; the import
// enabled, the export left for the first solution window to enable.
void ConectarOrdenesIntercambio(TMainForm &principal);
