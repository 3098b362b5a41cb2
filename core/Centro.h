#pragma once

// The school that uses the program, as the installation recorded it in the
// machine's registry: its name, shown in the about box and on printed
// timetables, and its identifier for the attendance service ZentoControl.

#include <QByteArray>

// Where the installation keeps them: the key, its copy for 32-bit programs
// on a 64-bit system, and the two string values; cp1252.
struct ClavesCentro
{
    QByteArray clave = "SOFTWARE\\Nolta17";
    QByteArray claveWow = "SOFTWARE\\Wow6432Node\\Nolta17";
    QByteArray valorId = "IdCentroZC";
    QByteArray valorNombre = "NombreCentro";
};

// The value from the key when it exists, even empty when the key lacks the
// value; else from its copy; empty when neither key exists. cp1252.
QByteArray IdCentroZentoControl(const ClavesCentro &claves = {});
QByteArray NombreCentro(const ClavesCentro &claves = {});
