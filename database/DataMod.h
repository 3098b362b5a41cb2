#pragma once

#include "platform/dbase/DataSource.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"

#include <QString>

#include <vector>

// The owner of the working database: the three aliases and the table objects
// through which the windows edit, list and report the school's data. The core
// tables stay the master; these are copies for the grids. No table is opened
// here: each user opens the tables it needs and closes them after.
class TDataMod
{
public:
    // The aliases point at the program folder of a program started in directorioActual.
    explicit TDataMod(const QString &directorioActual);
    TDataMod(const TDataMod &) = delete;
    TDataMod &operator=(const TDataMod &) = delete;

    // Empties the file behind tabla (and so every table over that file). The
    // caller closes the tables on it before and reopens them after.
    void VaciarTabla(dbase::Table &tabla);

    // The 42 tables of the module, in the order the working-table reset closes them.
    std::vector<dbase::Table *> Tablas();

    // Row events, bound to their tables by the constructor. A new row of a
    // core mirror is tied to the first free record of its core table (none
    // free: no row is added); a deleted row frees its record and, for a
    // subject name, teacher, group or room, its uses, after asking when it is
    // in use. The template tables number their rows and refuse duplicates.
    void TablaNomAsgNewRecord(dbase::Table &tabla);
    void TablaNomAsgBeforeDelete(dbase::Table &tabla);
    void TablaConciertoNewRecord(dbase::Table &tabla);
    void TablaProfNewRecord(dbase::Table &tabla);
    void TablaGrupNewRecord(dbase::Table &tabla);
    void TablaAulaNewRecord(dbase::Table &tabla);
    void TablaProfBeforeDelete(dbase::Table &tabla);
    void TablaGrupBeforeDelete(dbase::Table &tabla);
    void TablaAulaBeforeDelete(dbase::Table &tabla);
    void TablaAsigNewRecord(dbase::Table &tabla);
    void TablaAsigEstructNewRecord(dbase::Table &tabla);
    void TablaAsigBeforeDelete(dbase::Table &tabla);
    void TablaAsigEstructBeforeDelete(dbase::Table &tabla);
    void TablaAsigProfNewRecord(dbase::Table &tabla);
    void TablaAsigProfBeforeDelete(dbase::Table &tabla);
    void TablaAsigDepartNewRecord(dbase::Table &tabla);
    void TablaAsigDepartBeforeDelete(dbase::Table &tabla);
    void TablaAsigDepartAfterDelete(dbase::Table &tabla);
    void TablaNomAsgPlNewRecord(dbase::Table &tabla);
    void TablaNomAsgPlBeforePost(dbase::Table &tabla);
    void TablaNivCurPlBeforePost(dbase::Table &tabla);
    void TablaAsigCurPlNewRecord(dbase::Table &tabla);
    void TablaAsigCurPlBeforePost(dbase::Table &tabla);

    dbase::Database Database;
    // Re-pointed to the chosen template folder by the templates window.
    dbase::Database DatabasePlanti;
    dbase::Database DatabaseDepart;

    dbase::Table TablaNomAsg, TablaProf, TablaGrup, TablaAula;
    dbase::Table TablaNomAsgList, TablaProfList, TablaGrupList, TablaAulaList;
    dbase::Table TablaAsig, TablaAsigProf, TablaAsigEstruct, TablaErrores, TablaConex, TablaTextosCelda;
    dbase::Table TablaDepart, TablaAsigDepart;
    dbase::Table TablaProfTemp, TablaGrupTemp, TablaAulaTemp, TablaAsigTemp;
    dbase::Table TablaNomAsgPl, TablaNivCurPl, TablaNivCurPlList, TablaAsigCurPl, TablaNomAsgPlList;
    dbase::Table TablaAsigEditSes, TablaSoluc;
    dbase::Table TablaSinColocar, TablaFijas, TablaMarcadas, TablaReasig, TablaColocadas;
    dbase::Table TablaNoPref, TablaNoProhib, TablaNoAlter;
    dbase::Table TablaConfGen, TablaInfoProf, TablaProfDisp, TablaAulasDisp, TablaSTOcup, TablaNivCur, TablaConcierto;

    // Feeds the error grid of the data-entry window.
    dbase::DataSource DataSourceErrores{&TablaErrores};

    // Busy values by which the row events, the data-entry window, the data
    // check and the main window keep out of each other's way.
    // Non-zero while a window fills working tables from the core.
    int CargandoTablas = 0;
    // The core slot a new-row event is filling (1 for the tables without one); -1 otherwise.
    int NuevoRegistro = -1;
    // Non-zero while a section of the data check walks the tables.
    int Comprobando = 0;
    // Non-zero while the main window moves the solution window to the selected row.
    int Sincronizando = 0;
    // The N that the next new row receives.
    int NumeroNuevo = 0;
};

// Created by the program's main function before the main window.
extern TDataMod *DataMod;
