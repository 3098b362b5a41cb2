// The Generar menu: each item that places or moves sessions by search
// launches its mode's keyword.

#include "shell/Main.h"

#include <QMenu>
#include <QMenuBar>

namespace {

LanzadorGeneracion lanzadorInstalado;

struct OrdenGenerar
{
    const char *accion;
    const char *modo;
    // The data-entry window enables the others as sessions and findings
    // allow; this one is offered whenever the menu is.
    bool siempre = false;
};

// MPonerActual and MMoverActual act on the solution window's current
// session; they come with it.
constexpr OrdenGenerar OrdenesGenerar[] = {
    {"MPonerTodas", "PonerTodas"},
    {"MPonerNoColocadas", "PonerNoColocadas"},
    {"MPonerEditada", "PonerEditada"},
    {"MPonerAsigMarcadas", "PonerAsigMarcadas", true},
    {"MMoverNoCondic", "MoverNoCondic"},
    {"MMoverMarcadas", "MoverMarcadas"},
    {"MMoverEditada", "MoverEditada"},
};

} // namespace

void setLanzadorGeneracion(LanzadorGeneracion lanzador)
{
    lanzadorInstalado = std::move(lanzador);
}

void TMainForm::conectarOrdenesGenerar()
{
    for (const OrdenGenerar &orden : OrdenesGenerar) {
        auto *accion = MenuDatos->findChild<QAction *>(QLatin1String(orden.accion));
        const QByteArray modo(orden.modo);
        if (orden.siempre)
            accion->setEnabled(true);
        MarcarOrden(*accion);
        connect(accion, &QAction::triggered, this, [modo] {
            if (lanzadorInstalado)
                lanzadorInstalado(modo);
        });
    }
}
