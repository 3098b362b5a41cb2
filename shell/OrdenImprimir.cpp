#include "shell/OrdenImprimir.h"

#include "shell/Main.h"
#include "shell/MarcosTrabajo.h"

#include <QApplication>

#include <initializer_list>

namespace {

OrdenImprimir &ordenInstalada()
{
    static OrdenImprimir orden;
    return orden;
}

bool Entre(const QString &pagina, std::initializer_list<const char *> nombres)
{
    for (const char *nombre : nombres)
        if (pagina == QLatin1String(nombre))
            return true;
    return false;
}

InformeImpresion InformeDePaginaDatos(const QString &pagina)
{
    if (pagina == QLatin1String("TabConex"))
        return InformeImpresion::ListaConexiones;
    if (Entre(pagina, {"TabNomAsg", "TabAsig", "TabAsigProf"}))
        return InformeImpresion::ListaGenerica;
    if (Entre(pagina, {"TabProfes", "TabGrupos", "TabAulas"}))
        return InformeImpresion::ListaDePagina;
    if (pagina == QLatin1String("TabResPref"))
        return InformeImpresion::ResumenPref;
    if (pagina == QLatin1String("TabPGA"))
        return InformeImpresion::TablasCruzadas;
    return InformeImpresion::SinInforme;
}

InformeImpresion InformeDePaginaSoluc(const QString &pagina, const QString &otros)
{
    if (Entre(pagina, {"TabProfe", "TabGrupo", "TabAula"}))
        return InformeImpresion::HorarioPorPagina;
    if (Entre(pagina, {"TabProfes", "TabGrupos", "TabAulas"}))
        return InformeImpresion::HorariosPorPagina;
    if (Entre(pagina, {"TabSinColocar", "TabColocadas"}))
        return InformeImpresion::ListaSesiones;
    if (Entre(otros, {"TabFijas", "TabMarcadas", "TabLibres", "TabNoProhib", "TabNoPrefer", "TabNoAlter"}))
        return InformeImpresion::ListaSesiones;
    if (Entre(otros, {"TabInfHorProf", "TabProfDisp", "TabAulasDisp"}))
        return InformeImpresion::InformacionHorarios;
    return InformeImpresion::SinInforme;
}

} // namespace

InformeImpresion InformeDeImpresion(const EstadoImpresion &estado)
{
    if (estado.incidenciasActivas)
        return InformeImpresion::ListaGenerica;
    if (estado.panelDatos)
        return estado.erroresConFoco ? InformeImpresion::ListaGenerica : InformeDePaginaDatos(estado.paginaDatos);
    if (estado.panelSoluc)
        return InformeDePaginaSoluc(estado.paginaSoluc, estado.paginaOtros);
    return InformeImpresion::SinInforme;
}

void setOrdenImprimir(OrdenImprimir orden)
{
    ordenInstalada() = std::move(orden);
}

void EjecutarOrdenImprimir(InformeImpresion informe)
{
    if (ordenInstalada() && informe != InformeImpresion::SinInforme)
        ordenInstalada()(informe);
}

void TMainForm::FilePrint()
{
    EstadoImpresion estado;
    const QWidget *activa = QApplication::activeWindow();
    estado.incidenciasActivas = activa && activa->objectName() == QLatin1String("FormIncidencias");
    estado.panelDatos = PanelSBDatos && PanelSBDatos->isVisible();
    estado.panelSoluc = PanelSBSoluc && PanelSBSoluc->isVisible();
    if (estado.panelDatos && MarcoDatos) {
        VentanaDatos &datos = ventanaDatos();
        estado.erroresConFoco = datos.ErroresConFoco();
        estado.paginaDatos = datos.Pagina();
    }
    if (VentanaSoluc *soluc = ventanaSolucDe(MarcoSolucActual())) {
        estado.paginaSoluc = soluc->Pagina();
        estado.paginaOtros = soluc->PaginaOtros();
    }
    EjecutarOrdenImprimir(InformeDeImpresion(estado));
}
