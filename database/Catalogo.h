#pragma once

#include "platform/dbase/FieldDef.h"

#include <QList>
#include <QString>

// The layouts of the working dBase files. The reference copies of the folder
// DBRefer and every table the program re-creates are made from these, so a
// fresh installation and a reset give the same files.

struct ArchivoCatalogo
{
    // The file name as the program spells it; table names are found without regard to case.
    QString nombre;
    dbase::TableDef definicion;
    // Shipped empty in DBRefer and copied over the working file before every
    // document; NivCur is instead created by the data-entry window when missing.
    bool enReferencia = true;
};

// The files of the working database "Zentos" in the program folder.
const QList<ArchivoCatalogo> &CatalogoTrabajo();
// One set of these in each template folder (database "ZentosPl").
const QList<ArchivoCatalogo> &CatalogoPlantilla();

// The entry of a working file, matched without regard to case; null when none.
const ArchivoCatalogo *ArchivoDeTrabajo(const QString &nombre);

// The class-line table of the folder Import: the working one's layout differs
// (one room, the connection type TIPOCON, no names or numbers of the core).
const dbase::TableDef &DefinicionAsigImport();

// The class-line columns of the features the timetable does not use: NOMASIG
// without full subject names, NCONFLEX and NIVELCON without flexible
// connections, AULA1 to AULA4 without alternative rooms, CCONCIERTO without
// concert types.
QList<QByteArray> CamposAsigSinUso();
