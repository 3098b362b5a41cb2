#pragma once

#include "transfertool/TMForm.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>

#include <functional>

// The moment written into the import document's header: the short date and
// the long time of a locale, from a clock that tests fix.
struct MomentoDocumento
{
    QLocale locale;
    std::function<QDateTime()> reloj = [] { return QDateTime::currentDateTime(); };
    QByteArray fecha() const;
};

// Minutes after midnight of a "8:30"-style text; an empty text gives 0.
int MinutosDeHora(const QByteArray &texto);

// The outlet: the finished timetable in the exchange tables of C:\ZTEMP
// becomes the administration system's import document, written beside the
// chosen export document as "ResultadoZentos" + its name.
class Salida
{
public:
    explicit Salida(TMForm &form, MomentoDocumento momento = {});
    void BImportarClick();

private:
    TMForm &m_form;
    MomentoDocumento m_momento;
};
