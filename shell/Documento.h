#pragma once

// The one writer and the one reader of timetable documents, as the main
// window's commands, the saved states, the autosave and the cloud copy call
// them. Both show their own messages through Mensaje.

#include "core/Estructura.h" // LetraVersion, the version letter of the document in hand

#include <QString>

#include <functional>

// The full path of the document in hand.
extern QString RutaArchivo;

// The drive and folder of ruta without the trailing separator.
QString CarpetaDe(const QString &ruta);

// Writes the document in hand to ruta, or to RutaArchivo when ruta is
// empty, and the settings file of RutaArchivo with it, through temporary
// files that replace the two only once both are whole. True when written;
// then, when the file written is RutaArchivo, both modified flags clear.
// False when the user declined or anything failed: the old files are
// untouched, the flags stay as they were, and the message names the file
// that failed with the system's reason.
bool SalvarArchivo(const QString &ruta = {});

// Reads the document at ruta (which becomes RutaArchivo), or at RutaArchivo
// when ruta is empty. True when loaded; then the teachers' departments and
// the lines of the free texts have entered the working tables of DataMod. On
// a refusal the core is left empty and the working tables untouched.
bool LeerArchivo(const QString &ruta = {});

// The departments of the teachers in hand and the lines of the free texts
// enter the working tables of DataMod, each once.
void AnotarTablasDeTrabajo();

// The save question of closing, of every command that replaces the document
// in hand and of "Solución nueva", asked when its data or its solution
// changed; botones is MB_YESNO or MB_YESNOCANCEL. True when the command may
// go on: nothing to ask, No, or Yes and the document saved. Cancel, and a
// save that failed or was declined, stop it with nothing changed. salvar,
// when given, saves in place of the document's own file.
bool PreguntarSalvar(unsigned botones, const std::function<bool()> &salvar = {});

// The solution file of an old document (version '2' to 'G'), <name>.R??.
extern QString RutaSolucion;

// Reads the old solution file at ruta (which becomes RutaSolucion), or at
// RutaSolucion, with the free-text file beside it (<name>.T??) when there
// is one; the lines of the free texts enter the working tables of DataMod.
// True when read; a refused file leaves the solution empty.
bool LeerSolucion(const QString &ruta = {});

// The solution file the user chose for the document in hand: it must carry
// the document's name and an extension starting with 'R' (either case), or
// it is refused unread with a message. True when it was read.
bool AbrirSolucionAntigua(const QString &elegida);
