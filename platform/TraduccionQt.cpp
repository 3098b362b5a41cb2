#include "platform/TraduccionQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void InstalarTraduccionQt(QCoreApplication &app, const QLocale &idioma)
{
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *traduccion = new QTranslator(&app);
    // A system without a language of its own ("C") reads as English to Qt.
    const bool delSistema =
        idioma.language() != QLocale::C && traduccion->load(idioma, QStringLiteral("qtbase"), QStringLiteral("_"), carpeta);
    if (delSistema || traduccion->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"), carpeta))
        QCoreApplication::installTranslator(traduccion);
}
