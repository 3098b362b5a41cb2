#pragma once

// The two sends of the e-mail dialog: every marked teacher gets their own
// timetable and the one of the group they tutor; the administration gets
// the timetables of all teachers and of all groups. The PDF files are made
// in the working folder, the hand-over file C:\ZTEMP\CorreoGmail.ini is
// written, and the messages go by SMTP; any SMTP error ends the send in the
// "SMTP Error" box.

#include "exchange/AjustesEmail.h"

#include <QByteArray>

#include <vector>

// A marked row of the teachers table.
struct ProfesorEmail
{
    QByteArray abrev;
    QByteArray email;
};

// The abbreviation as a file name: "/", "\", ".." and control characters
// become "_".
QByteArray NombreArchivoSeguro(QByteArrayView abrev);

void EnviarAProfesores(const AjustesEmail &ajustes, const std::vector<ProfesorEmail> &marcados);
void EnviarAAdministracion(const AjustesEmail &ajustes);
