#pragma once

// The two sends of the e-mail dialog: every marked teacher gets their own
// timetable and the one of the group they tutor; the administration gets
// the timetables of all teachers and of all groups. The PDF files are made
// in the working folder and the hand-over file C:\ZTEMP\CorreoGmail.ini is
// written. When the settings hand the send over to the outside mail program,
// envioExterno starts it and the file stays for it; otherwise the messages
// go by SMTP, any SMTP error ending the send in the "SMTP Error" box, and
// the file is deleted.

#include "exchange/AjustesEmail.h"

#include <QByteArray>

#include <functional>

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

using EnvioExterno = std::function<void()>;

void EnviarAProfesores(const AjustesEmail &ajustes, const std::vector<ProfesorEmail> &marcados,
                       const EnvioExterno &envioExterno);
void EnviarAAdministracion(const AjustesEmail &ajustes, const EnvioExterno &envioExterno);
