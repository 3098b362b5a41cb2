/*
 * Makes the data-entry window for the main window and connects the menu commands that need it.
 * InstalarVentanaDatos registers the one static maker, and ConectarOrdenesDatos looks the actions
 * up by object name and joins them to their handlers. The reorganize command goes through the open
 * data window first and reaches the generation engine only when the check finds nothing.
 */
#include "dataentry/FabricaDatos.h"

#include "dataentry/AsistenteEntrarDatos.h"
#include "dataentry/Datos.h"

#include "shell/Main.h"

#include "generation/EngineHost.h"
#include "generation/Ejecucion.h"
#include "generation/GenerationRun.h"

#include "core/Estructura.h"

#include <QAction>
#include <QMenuBar>

#include <tuple>

namespace {

FabricaDatos fabrica;

} // namespace

QWidget *FabricaDatos::CrearMarcoDatos(QWidget &principal)
{
    // The cast is to a reference, so a widget that isn't a TMainForm throws std::bad_cast.
    return new TMarcoDatos(dynamic_cast<TMainForm &>(principal));
}

void InstalarVentanaDatos()
{
    CamposOrdenIniciales();
    setFabricaMarcos(&fabrica);
}

void ConectarOrdenesDatos(TMainForm &principal)
{
    // Menu and action are both looked up by name; if either is absent, the command is left
    // unconnected.
    auto *menu = principal.findChild<QMenuBar *>(QStringLiteral("MenuDatos"));
    if (auto *reorganizar = menu ? menu->findChild<QAction *>(QStringLiteral("MReorganizarSistema")) : nullptr) {
        QObject::connect(reorganizar, &QAction::triggered, &principal,
                         [&principal] { MReorganizarSistemaClick(principal); });
        MarcarOrden(*reorganizar);
    }
    // "Entrada de datos" of the start menu always makes a new document first.
    for (const auto &[barra, nombre, nuevo] : {std::tuple{"MenuInicio", "MAsistenteEntrarDatos1", true},
                                                std::tuple{"MenuDatos", "MAsistenteEntrarDatos2", false}}) {
        auto *menuGuia = principal.findChild<QMenuBar *>(QLatin1String(barra));
        if (auto *guia = menuGuia ? menuGuia->findChild<QAction *>(QLatin1String(nombre)) : nullptr) {
            QObject::connect(guia, &QAction::triggered, &principal,
                             [&principal, nuevo] { AbrirAsistenteEntrarDatos(principal, nuevo); });
            guia->setEnabled(true);
            MarcarOrden(*guia);
        }
    }
}

void MReorganizarSistemaClick(TMainForm &principal)
{
    // With no data window open the command does nothing.
    auto *datos = qobject_cast<TMarcoDatos *>(MarcoDatos.data());
    if (!datos)
        return;
    SesionesAlDia = 0;
    // The pages go to memory before the check, because the check and the rebuild are to see what
    // the user last entered.
    datos->TodoAMemoria();
    if (datos->ComprobarTodo() == 0) {
        // The rebuild asks nothing of a generation window: it keeps no run.
        HeadlessHost host;
        GenerationRun run(host);
        ReorganizarSolucion(run);
    }
    datos->MostrarPagina(PaginaMarco::TabNomAsg);
    principal.CrearMarcoDatos(0);
}
