#pragma once

// The settings files: ZENTOWIN.CFG in the program folder for the whole
// program, and <document>.CFG beside each timetable document. Both hold the
// cell-layout models with their fonts, the autosave settings, the week's
// structure, the terms and day names, the time frames, the general font,
// the panel sizes and the generation weights; the program's file adds the
// recent files, the e-mail settings and the visual style. Nothing here
// shows a message.
//
// Also the program ini Zentowin.ini, which keeps the folder of the last
// document and the hand-shake value of the converter tools.

#include "core/ModeloCelda.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>

// The autosave copy: its name without folder or extension, and the minutes
// between copies.
extern char NombreRespaldo[256];
extern double IntervaloRespaldo;

// The folder of the last document; where the open dialog starts.
extern char UltimaCarpeta[81];
// The language in use: the name of its file without extension.
extern char NombreIdioma[41];
// The grids' and lists' font.
extern FuenteGuardada FuenteGeneral;

// Panel sizes of the main window in pixels; AltoPanelSolGuardado is the
// height the solution panel goes back to when the error list closes.
extern std::int32_t AnchoPanelInfo;
extern std::int32_t AltoPanelSol;
extern std::int32_t AltoPanelSolGuardado;
// 1: the solution window follows the data-entry window.
extern std::uint8_t Sincro;

// Recent documents, full paths in lower case; entry 4 is the newest, an
// empty entry starts with a zero.
inline constexpr int NumHistoria = 6;
extern char Historia[NumHistoria][265];
// The visual style chosen, an index into the styles on offer.
extern std::int32_t IndiceEstilo;

// Lengths of the two layouts.
inline constexpr qint64 TamConfigHorario = 110998;
inline constexpr qint64 TamConfigPrograma = 116460;

inline constexpr int ConfigDefecto = 0;
inline constexpr int ConfigPrograma = 1; // ZENTOWIN.CFG
inline constexpr int ConfigHorario = 2;  // the document's own file

QString RutaConfigPrograma();
// rutaArchivo is the document's path, the Windows way or native.
QString RutaConfigHorario(const QString &rutaArchivo);

// The terms, the day names, the clock times of both time frames and the
// day-period texts of a new document.
void TerminosYMarcosPorDefecto();

// ConfigDefecto sets the defaults; ConfigPrograma sets the defaults and then
// reads ZENTOWIN.CFG; ConfigHorario reads the settings file of the document
// rutaArchivo (ignored with the other modes), keeping every setting as it
// is when there is none. A file with an unknown head is deleted (and for a
// document the defaults then apply). A document's file never changes
// UltimaCarpeta, NombreIdioma, the recent files, the e-mail settings or the
// style. Every value that indexes a table is brought within it. Whatever
// happened, the main window then takes the panel sizes
// (ServiciosDocumento::ConfigLeida).
void LeerConfig(int modo, const QString &rutaArchivo);
// The bytes of ZENTOWIN.CFG (ConfigPrograma) or of a document's settings
// file (ConfigHorario), the panel sizes taken from the main window first.
QByteArray ContenidoConfig(int modo);
// Writes ZENTOWIN.CFG (ConfigPrograma) or the document's settings file
// (ConfigHorario). False when the file could not be written; the old file
// is then left as it was.
bool SalvarConfig(int modo, const QString &rutaArchivo);

// Fits the panel sizes to a main window of the given size: a width of the
// information panel that is not positive or does not fit becomes the window
// width less 500 (not below 0), a height of the solution panel that does not
// fit becomes half the window height.
void AjustarPaneles(int anchoVentana, int altoVentana);

QString RutaIniPrograma();
// UltimaCarpeta from the ini, the program folder when the ini has none.
void LeerUltimaCarpeta();
bool GuardarUltimaCarpeta();
// The converter tools' hand-shake: 0 started, 1 done, -1 input file missing.
int LeerTransformado();
bool EscribirTransformado(int valor);
