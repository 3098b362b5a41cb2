#pragma once

// The data-page listing of the pages "Profes.", "Grupos" and "Aulas": every
// teacher, group or room in the order the page shows them, each with the
// class lines that name it (a room: the lines whose first room it is), the
// subject's full name, the line's group, teacher and rooms, hours, sessions
// and connection fields.

#include "printing/ListaConLineas.h"

class TFormEstructPr : public ListaConLineas
{
public:
    // Logo, set-up dialog, the tables of the data page shown, titles; the
    // tables open. Nothing is set up on any other page.
    TFormEstructPr();
    ~TFormEstructPr() override;

    // The subject names, whose NOMBRE the lines look up by ASIG.
    dbase::Table Table3{QStringLiteral("Zentos"), QStringLiteral("NomAsg.dbf")};
    report::ExpressionText &QRExprAbrev;
    report::ExpressionText &QRExprNombre;
    report::SystemData &QRSysDataHora;
};
