#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

// The program folder: the base of the settings files, the program ini, the
// language files and the reference tables. A native path, set at start-up.
extern QString CarpetaPrograma;

// The program folder for a program started in directorioActual: the folder
// itself, less a trailing win32\debug or win32\release left by a development
// build (matched without regard to case; the folder keeps its own case,
// which names another folder on this system).
QString CarpetaProgramaDe(const QString &directorioActual);

// The generation window while one exists; the generation launcher sets it.
// No backup copy is written meanwhile.
extern QPointer<QObject> FormGenerar;
