#pragma once

// The recent documents of the two "Historia" submenus, kept in Historia
// (shell/Config.h): entry 4 the newest. Entries keep the path's case and are
// compared exactly: on this system two spellings name two files.

#include <QString>
#include <QStringList>

// Records ruta as the newest entry when it is a document that may be
// recorded: a ".DAT" path outside the cloud folder (one named NUBE), not the
// newest entry already, and one the settings file's entry holds exactly (at
// most 259 cp1252 bytes, every character one cp1252 has). No two entries
// are left equal. False when nothing was recorded.
bool AnotarEnHistoria(const QString &ruta);

// The entries in use, newest first.
QStringList EntradasHistoria();

// The folder of ruta is not the cloud folder's.
bool FueraDeLaNube(const QString &ruta);
