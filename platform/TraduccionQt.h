#pragma once

// Qt's own words on screen (the buttons of a question, the file dialogs)
// speak the system's language when Qt knows it, else the program's own:
// Spanish, as every text of ours is until a language file says otherwise.

#include <QLocale>

class QCoreApplication;

void InstalarTraduccionQt(QCoreApplication &app, const QLocale &idioma = QLocale::system());
