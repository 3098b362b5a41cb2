// The Generar menu: each item that places or moves sessions by search
// launches its mode's keyword; the wizard chooses the keyword and the strength.

#include "shell/Main.h"

#include "shell/MarcosTrabajo.h"

#include <QMenu>
#include <QMenuBar>

namespace {

LanzadorGeneracion lanzadorInstalado;
AsistenteGeneracion asistenteInstalado;

struct OrdenGenerar
{
    const char *accion;
    const char *modo;
    // The data-entry window enables the others as sessions and findings
    // allow; this one is offered whenever the menu is.
    bool siempre = false;
};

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

void LanzarGeneracionInstalada(const QByteArray &modo)
{
    if (lanzadorInstalado)
        lanzadorInstalado(modo);
}

void setAsistenteGeneracion(AsistenteGeneracion asistente)
{
    asistenteInstalado = std::move(asistente);
}

void TMainForm::conectarOrdenesGenerar()
{
    auto *asistente = MenuDatos->findChild<QAction *>(QStringLiteral("MAsistenteGenerar"));
    connect(asistente, &QAction::triggered, this, [this, asistente] { MAsistenteGenerarClick(asistente); });
    for (const OrdenGenerar &orden : OrdenesGenerar) {
        auto *accion = MenuDatos->findChild<QAction *>(QLatin1String(orden.accion));
        const QByteArray modo(orden.modo);
        if (orden.siempre)
            accion->setEnabled(true);
        MarcarOrden(*accion);
        connect(accion, &QAction::triggered, this, [modo] { LanzarGeneracionInstalada(modo); });
    }
    // The current solution window's session: the row of its unplaced
    // sessions placed, or the row's or cell's session moved. MMoverActual
    // is offered whenever its menu is.
    const auto enSoluc = [this](const char *nombre, void (VentanaSoluc::*orden)()) {
        auto *accion = MenuDatos->findChild<QAction *>(QLatin1String(nombre));
        MarcarOrden(*accion);
        connect(accion, &QAction::triggered, this, [this, orden] {
            if (VentanaSoluc *v = ventanaSolucDe(MarcoSolucActual()))
                (v->*orden)();
        });
        return accion;
    };
    enSoluc("MPonerActual", &VentanaSoluc::PonerGenerar);
    enSoluc("MMoverActual", &VentanaSoluc::MoverGenerar)->setEnabled(true);
}

void TMainForm::MAsistenteGenerarClick(QObject *sender)
{
    if (!asistenteInstalado)
        return;
    const QString nombre = sender ? sender->objectName() : QString();
    int tag = 1;
    if (nombre == QLatin1String("MAsistentePonerGenerar"))
        tag = 2;
    else if (nombre == QLatin1String("MAsistenteMoverGenerar") || nombre == QLatin1String("MAsistenteMoverGenerar2"))
        tag = 3;
    AsistenteGenerarActivo = 1;
    asistenteInstalado(*this, tag, LanzarGeneracionInstalada);
    AsistenteGenerarActivo = 0;
}
