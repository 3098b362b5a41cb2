/*
 * Checks which report a print command yields for a given state of the program's panels. Datos and
 * Soluc each build a state with one of the two panels set and leave the rest at its defaults; the
 * test feeds a table of such states to InformeDeImpresion and compares the outcome.
 */
#include "shell/OrdenImprimir.h"

#include <gtest/gtest.h>

namespace {

EstadoImpresion Datos(const char *pagina, bool errores = false)
{
    EstadoImpresion e;
    e.panelDatos = true;
    e.paginaDatos = QLatin1String(pagina);
    e.erroresConFoco = errores;
    return e;
}

EstadoImpresion Soluc(const char *pagina, const char *otros = "TabFijas")
{
    EstadoImpresion e;
    e.panelSoluc = true;
    e.paginaSoluc = QLatin1String(pagina);
    e.paginaOtros = QLatin1String(otros);
    return e;
}

TEST(OrdenImprimir, TheReportFollowsTheIncidentsWindowThenTheErrorGridThenThePage)
{
    using I = InformeImpresion;
    // Without the incidents flag TabProfe gives HorarioPorPagina, as a later row shows; the flag
    // alone turns that into ListaGenerica.
    EstadoImpresion incidencias = Soluc("TabProfe");
    incidencias.incidenciasActivas = true;
    // TabConex stands here twice: with the error flag it gives ListaGenerica, without it
    // ListaConexiones. TabComent has no report by itself on the data panel, yet the flag gives it
    // one too.
    const std::pair<EstadoImpresion, I> casos[] = {
        {incidencias, I::ListaGenerica},
        {Datos("TabConex", true), I::ListaGenerica},
        {Datos("TabComent", true), I::ListaGenerica},
        {Datos("TabConex"), I::ListaConexiones},
        {Datos("TabProfes"), I::ListaDePagina},
        {Datos("TabResPref"), I::ResumenPref},
        {Datos("TabPGA"), I::TablasCruzadas},
        {Datos("TabComent"), I::SinInforme},
        {Datos("TabDepart"), I::SinInforme},
        {Datos("TabConcierto"), I::SinInforme},
        {Soluc("TabProfe"), I::HorarioPorPagina},
        {Soluc("TabGrupo"), I::HorarioPorPagina},
        {Soluc("TabAula"), I::HorarioPorPagina},
        {Soluc("TabProfes"), I::HorariosPorPagina},
        {Soluc("TabColocadas"), I::ListaSesiones},
        {Soluc("TabComent", "TabProfDisp"), I::InformacionHorarios},
        {Soluc("TabComent", "TabNoAlter"), I::ListaSesiones},
        {Soluc("TabOtros", "TabOtraCosa"), I::SinInforme},
        {EstadoImpresion{}, I::SinInforme},
    };
    for (const auto &[estado, informe] : casos)
        EXPECT_EQ(InformeDeImpresion(estado), informe)
            << estado.paginaDatos.toStdString() << estado.paginaSoluc.toStdString() << " " << estado.paginaOtros.toStdString();
}

} // namespace
