/*
 * Holds two program-wide globals and derives the program folder from a starting directory.
 */
#include "core/Programa.h"

#include <QRegularExpression>

QString CarpetaPrograma;
QPointer<QObject> FormGenerar;

QString CarpetaProgramaDe(const QString &directorioActual)
{
    static const QRegularExpression carpetaDeDesarrollo(QStringLiteral(R"([\\/]win32[\\/](debug|release)[\\/]?$)"),
                                                        QRegularExpression::CaseInsensitiveOption);
    QString carpeta = directorioActual;
    carpeta.remove(carpetaDeDesarrollo);
    return carpeta;
}
