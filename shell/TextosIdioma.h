#pragma once

// The message captions, day names and printed terms of the current
// language, and the language file they are read from.

#include <QString>

// Message-box captions of errors, questions and notices; cp1252. They hold
// the Spanish captions until the main window is first activated.
extern char TituloAtencion[50];
extern char TituloAdvertencia[50];
extern char TituloInformacion[50];

// The language file in force: <program folder>/<NombreIdioma>.IDI.
QString RutaArchivoIdioma();

// The three captions and the seven day names from section "Otros" of the
// language file open, each with its Spanish default.
void CargarTextosIdioma();
// The four terms of printed timetables likewise. The settings files keep
// them too, so they are taken from the language only when it changes.
void CargarTerminosIdioma();
