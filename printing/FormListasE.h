#pragma once

// The solution window's tables that are not session lists: the teachers'
// timetable figures, and the free hours of teachers and of rooms. Columns
// are built from the table's fields; the two availability tables print one
// narrow column per day and hour of the timetable's week, the weekday's
// name above its first hour.

#include "printing/InformeLista.h"

class TFormListasE : public InformeLista
{
public:
    // Builds the whole report, set-up dialog included, for the tab the
    // current solution window shows under "Otros informes"; nothing
    // without a solution window or on any other tab.
    TFormListasE();
    // The table back on the record it stood on, its controls following it
    // again.
    ~TFormListasE() override;

    dbase::Table *TablaListada = nullptr;
    dbase::Table::Bookmark PosicionGuardada;
    // The free hours of teachers or rooms.
    bool Disponibilidad = false;
};
