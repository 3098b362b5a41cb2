// Shows one dialog of the program over an empty timetable with the default
// settings, for a picture of it: MostrarVentana <window objectName>.
// The working tables live in a folder of their own that goes with the program.

#include "shell/Config.h"
#include "shell/Estados.h"
#include "shell/Main.h"
#include "shell/ParaGen.h"
#include "shell/Respaldo.h"

#include "database/DataMod.h"

#include "core/Tablas.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString nombre = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir carpeta;
    TDataMod datos(carpeta.path());
    DataMod = &datos;
    if (!ReservarTablas())
        return 1;
    LeerConfig(ConfigDefecto, {});
    // The owner of the dialogs that need the main window.
    TMainForm principal;

    const std::map<QString, std::function<std::unique_ptr<QWidget>()>> ventanas{
        {QStringLiteral("FormParaGen"), [] { return std::make_unique<TFormParaGen>(nullptr); }},
        {QStringLiteral("FormRespaldo"), [] { return std::make_unique<TFormRespaldo>(nullptr); }},
        {QStringLiteral("FormEstados"), [&principal] { return std::make_unique<TFormEstados>(principal); }},
    };
    const auto it = ventanas.find(nombre);
    if (it == ventanas.end()) {
        std::fprintf(stderr, "usage: MostrarVentana <window>; windows:");
        for (const auto &[n, crear] : ventanas)
            std::fprintf(stderr, " %s", qPrintable(n));
        std::fprintf(stderr, "\n");
        return 2;
    }
    const std::unique_ptr<QWidget> ventana = it->second();
    ventana->show();
    const int resultado = app.exec();
    LiberarTablas();
    return resultado;
}
