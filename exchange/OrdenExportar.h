#pragma once

// "Exportar": the timetable in hand written to the Export folder and the
// exchange tables, then handed to an administration system through the
// export wizard.

class TMainForm;

void MExportarClick(TMainForm &principal);
