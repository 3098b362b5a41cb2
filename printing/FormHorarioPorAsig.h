#pragma once

// The subject timetable's report: horarioasig.dbf printed row by row on
// landscape A4, the ordinal of each hour and, Monday to Friday, the lines
// of the sessions that start then. Every row is as high as the fullest cell.

#include "platform/dbase/Table.h"
#include "platform/report/Component.h"
#include "platform/report/Report.h"

#include <QString>

#include <array>

class TFormHorarioPorAsig
{
public:
    // The report of the subject nombreAsig, its rows high enough for
    // maxLineas lines; the table open.
    TFormHorarioPorAsig(const QString &nombreAsig, int maxLineas);
    // The table closed.
    ~TFormHorarioPorAsig();
    TFormHorarioPorAsig(const TFormHorarioPorAsig &) = delete;
    TFormHorarioPorAsig &operator=(const TFormHorarioPorAsig &) = delete;

    report::Report QR;
    report::Band &BandaTitulo;
    report::Band &BandaDetalle;
    report::SystemData &QRSysData1;
    report::Label &QRLabel7;
    report::Label &LabelTitulo;
    report::Label &LabelCentro;
    std::array<report::Label *, 5> QRLabelDia{};
    report::Image &QRImage1;
    // Hora, then Dia1 to Dia5.
    std::array<report::DatabaseText *, 6> QRDBText{};
    dbase::Table Table1;
};
