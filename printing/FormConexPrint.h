#pragma once

// The connections list of the page "Conex.": every connection of conex.dbf
// in record order, headed by its number, with the class lines of asig.dbf
// that carry that number as their connection, or as their flexible
// connection when the connection is flexible.

#include "printing/ListaConLineas.h"

class TFormConexPrint : public ListaConLineas
{
public:
    // Set-up dialog, titles and logo; the tables stay closed.
    TFormConexPrint();

    // The heading of the current connection and the index that links its lines.
    void QRBand1BeforePrint();

    report::Label &QRLabel2;
};
