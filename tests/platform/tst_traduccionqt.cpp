// Qt's own buttons speak the system's language, or Spanish without one Qt knows.

#include "platform/TraduccionQt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// The box is not shown; its button takes the text from the translators installed when it is
// created, so a new box is needed for each check. The & marks the shortcut letter.
QString botonSi()
{
    QMessageBox pregunta;
    pregunta.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    return pregunta.button(QMessageBox::Yes)->text();
}

TEST(TraduccionQt, LosBotonesHablanElIdiomaDelSistemaOEspanol)
{
    struct Caso
    {
        QLocale idioma;
        const char *si;
    };
    const Caso casos[] = {
        {QLocale::c(), "&S\u00ED"},                  // no language set
        {QLocale(QLocale::Spanish, QLocale::Spain), "&S\u00ED"},
        {QLocale(QLocale::French, QLocale::France), "&Oui"},
        {QLocale(QLocale::Basque), "&S\u00ED"},      // one Qt does not speak
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.idioma.name().toStdString());
        InstalarTraduccionQt(*qApp, c.idioma);
        EXPECT_EQ(botonSi(), QString::fromUtf8(c.si));
        // The installed translators are found as children of the application. Without this removal
        // a case could pass on the words of the one before, or Basque could answer with the French
        // "&Oui".
        for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
    EXPECT_EQ(botonSi(), QStringLiteral("&Yes")) << "Qt's own words without a translation";
}

} // namespace
