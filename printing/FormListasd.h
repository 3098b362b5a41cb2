#pragma once

// The session lists of a solution window's report tabs (unplaced, placed,
// reassigned, marked, fixed, and those that break preferences,
// prohibitions or alternation): the table of the tab shown, one line per
// session, in fourteen columns laid out as designed.

#include "printing/InformeLista.h"

class TFormListasd : public InformeLista
{
public:
    // Builds the whole report, set-up dialog included, for the report the
    // current solution window shows; nothing without a solution window or
    // on any other report.
    TFormListasd();
    // The table back on the record it stood on, its controls following it
    // again.
    ~TFormListasd() override;

    dbase::Table *TablaInforme = nullptr;
    dbase::Table::Bookmark PosicionGuardada;
};
