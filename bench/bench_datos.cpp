// What the data-entry window's commands cost on a full school, each against
// the plain commit of the same rows in the same run.
//
//   bench_datos ordenar
//
// The program started offscreen in a folder of its own, escuela(1000) carried
// into the working tables. A title sort of the 10,000 lines (the sort, the
// renumbering and the copy into the core) against the lines page's commit
// (AsigsAMemoria and ComprobarAsig); the teachers' "Abrev" sort button on
// 1,000 teachers against ProfesAMemoria. Output lines: name, seconds, and
// the ratio to its commit. Exit 0 when each ratio is at most 3, else 1.

#include "EscuelaBench.h"

#include "dataentry/Datos.h"
#include "dataentry/FabricaDatos.h"

#include "solution/FabricaSoluc.h"

#include "shell/Main.h"
#include "shell/MarcosTrabajo.h"

#include "database/Comprobar.h"

#include "platform/Mensaje.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

class FabricaPrograma : public FabricaDatos
{
public:
    QWidget *CrearMarcoSoluc(QWidget &principal) override { return NuevoMarcoSoluc(principal); }
};

double segundos(const std::function<void()> &f)
{
    QElapsedTimer reloj;
    reloj.start();
    f();
    return double(reloj.nsecsElapsed()) / 1e9;
}

bool informar(const char *nombre, double medido, const char *base, double referencia)
{
    const double razon = referencia > 0 ? medido / referencia : 0;
    std::printf("%s_seconds %.3f\n%s_seconds %.3f\n%s_ratio %.2f\n", nombre, medido, base, referencia, nombre, razon);
    return razon <= 3;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args[0] != QLatin1String("ordenar")) {
        std::fprintf(stderr, "usage: bench_datos ordenar\n");
        return 2;
    }
    QTemporaryDir raiz;
    if (!raiz.isValid())
        return 2;
    qputenv("ZENTOS_ROOT", QDir(raiz.path()).filePath(QStringLiteral("unidades")).toLocal8Bit());
    const QString carpeta = raiz.path() + QStringLiteral("/Escuela");
    QDir().mkpath(carpeta);
    QDir::setCurrent(carpeta);
    ScriptedMessages mensajes;
    CamposOrdenIniciales();
    FabricaPrograma fabrica;
    InstalarVentanasSoluc();
    setFabricaMarcos(&fabrica);
    int salida = 2;
    {
        VentanasPrograma ventanas;
        if (!ventanas.creadas())
            return 2;
        TMainForm &principal = ventanas.principal();
        ConectarOrdenesDatos(principal);
        principal.resize(1100, 750);
        principal.show();
        principal.CerrarVentanas();
        escuela(1000);
        principal.CrearMarcoDatos(0);
        QCoreApplication::processEvents();
        auto *marco = dynamic_cast<TMarcoDatos *>(MarcoDatos.data());
        if (!marco)
            return 2;

        marco->MostrarPagina(PaginaMarco::TabAsig);
        const double commitLineas = segundos([&] {
            marco->AsigsAMemoria();
            ComprobarAsig();
        });
        const double ordenLineas = segundos([&] { marco->DBGridTitleButtonClick("GRUP"); });

        marco->MostrarPagina(PaginaMarco::TabProfes);
        const double commitProfes = segundos([&] { marco->ProfesAMemoria(); });
        const double ordenProfes = segundos([&] { marco->BOrdenarProfClick(2); });

        const bool lineas = informar("title_sort_lines", ordenLineas, "lines_commit", commitLineas);
        const bool profes = informar("sort_button_teachers", ordenProfes, "teachers_commit", commitProfes);
        salida = lineas && profes ? 0 : 1;
        principal.CerrarVentanas();
    }
    setFabricaMarcos(nullptr);
    return salida;
}
