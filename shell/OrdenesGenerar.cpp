// The Generar menu: each item that places or moves sessions by search
// launches its mode's keyword.

#include "shell/Main.h"

#include "core/Tablas.h"

#include <QMenu>
#include <QMenuBar>

#include <string_view>

namespace {

LanzadorGeneracion lanzadorInstalado;

struct OrdenGenerar
{
    const char *accion;
    const char *modo;
};

// MPonerActual and MMoverActual act on the solution window's current
// session; they come with it.
constexpr OrdenGenerar OrdenesGenerar[] = {
    {"MPonerTodas", "PonerTodas"},
    {"MPonerNoColocadas", "PonerNoColocadas"},
    {"MPonerEditada", "PonerEditada"},
    {"MPonerAsigMarcadas", "PonerAsigMarcadas"},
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
        connect(accion, &QAction::triggered, this, [modo] {
            if (lanzadorInstalado)
                lanzadorInstalado(modo);
        });
    }
}

void TMainForm::HabilitarGenerar(bool sinErrores)
{
    const bool sesiones = SesionesCreadas != 0 && sinErrores;
    for (const OrdenGenerar &orden : OrdenesGenerar) {
        const bool todas = std::string_view(orden.accion) == "MPonerTodas";
        MenuDatos->findChild<QAction *>(QLatin1String(orden.accion))->setEnabled(sesiones || (todas && sinErrores));
    }
    MenuDatos->findChild<QMenu *>(QStringLiteral("MMover"))->menuAction()->setEnabled(sesiones);
}
