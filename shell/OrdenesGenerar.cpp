// The Generar menu: each item that places or moves sessions by search
// launches its mode's keyword; the wizard chooses the keyword and the strength.

#include "shell/Main.h"

#include "shell/FormAsistenteGenerar.h"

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
    auto *asistente = MenuDatos->findChild<QAction *>(QStringLiteral("MAsistenteGenerar"));
    connect(asistente, &QAction::triggered, this, [this, asistente] { MAsistenteGenerarClick(asistente); });
    for (const OrdenGenerar &orden : OrdenesGenerar) {
        auto *accion = MenuDatos->findChild<QAction *>(QLatin1String(orden.accion));
        const QByteArray modo(orden.modo);
        if (orden.siempre)
            accion->setEnabled(true);
        connect(accion, &QAction::triggered, this, [modo] {
            if (lanzadorInstalado)
                lanzadorInstalado(modo);
        });
    }
}

void TMainForm::MAsistenteGenerarClick(QObject *sender)
{
    const QString nombre = sender ? sender->objectName() : QString();
    TFormAsistenteGenerar asistente(this, [](const QByteArray &modo) {
        if (lanzadorInstalado)
            lanzadorInstalado(modo);
    });
    if (nombre == QLatin1String("MAsistentePonerGenerar"))
        asistente.Tag = 2;
    else if (nombre == QLatin1String("MAsistenteMoverGenerar") || nombre == QLatin1String("MAsistenteMoverGenerar2"))
        asistente.Tag = 3;
    TraducirForm(asistente);
    AsistenteGenerarActivo = 1;
    asistente.exec();
    AsistenteGenerarActivo = 0;
}
