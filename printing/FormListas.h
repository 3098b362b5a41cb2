#pragma once

// The generic list: one table printed column by column, one line per row in
// the table's current order: the incidents of the last generation, the
// error list of the data check, or the table behind the data page shown
// (subject names, class lines, teachers, groups, rooms, teacher
// distribution).

#include "printing/InformeLista.h"

#include "platform/dbase/Table.h"

#include <QByteArray>
#include <QString>

#include <vector>

enum class FuenteLista { Ninguna, Incidencias, Errores, NomAsg, Asig, Prof, Grup, Aula, AsigProf };

// What the list prints, first match wins: the incidents window when it is
// the active window, the error list when it has the focus, else the table
// of the data page shown; Ninguna on any other page.
FuenteLista FuenteDeLista();

// A column of the list: the field, its width in characters and its title.
struct ColumnaLista
{
    QByteArray campo;
    int caracteres = 0;
    QString titulo;
};

// The columns of tabla as the list of fuente prints them, in order. For
// the teachers, groups and rooms a column selection puts its fields first,
// with its widths and titles; the fields the source leaves out go; ABREV
// and NIVEL of those three tables take 12 and 7 characters, every column
// at least 3; a field the program names gets its translated title, the
// others keep their display label on one line.
std::vector<ColumnaLista> ColumnasLista(dbase::Table &tabla, FuenteLista fuente);

class TFormListas : public InformeLista
{
public:
    // Builds the whole report, set-up dialog included, and holds the
    // listed table's controls on their record.
    TFormListas();
    // The listed table back on the record it stood on, its controls
    // following it again.
    ~TFormListas() override;

    FuenteLista Fuente;
    dbase::Table *TablaListada = nullptr;
    dbase::Table::Bookmark PosicionGuardada;
};
