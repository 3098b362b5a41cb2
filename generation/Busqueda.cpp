#include "generation/Busqueda.h"

#include "generation/Combinaciones.h"
#include "generation/Desplazamiento.h"
#include "generation/GenerationRun.h"
#include "generation/Reparacion.h"
#include "generation/Reparto.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Conexiones.h"
#include "core/EntidadesEfectivas.h"
#include "core/Tablas.h"

#include "platform/MainWindowServices.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

QByteArray siNo(int nivel)
{
    return nivel != 0 ? "S" : "N";
}

// A root that cannot be had ends the run on its failure path.
NodoDesplazamiento *raiz(GenerationRun &run, int primera, int inicioAnterior)
{
    NodoDesplazamiento *nodo = run.nuevaRaiz(primera, inicioAnterior);
    if (!nodo) {
        mainWindowServices().MemoriaInsuficiente("EN COLOCA 2");
        run.EstadoGeneracion = EstadoParar;
        run.ParadaUsuario = 1;
        run.SesionEnCurso = -111;
    }
    return nodo;
}

bool modoEditada(const GenerationRun &run)
{
    return run.ModoGeneracion == "PonerEditada" || run.ModoGeneracion == "MoverEditada";
}

bool sinConexionFlexible(int sesion)
{
    return Sesiones[std::size_t(sesion)].NCONFLEX == Ninguno;
}

// A failure stops the run, unless the ring is being skipped (or the run is
// already stopping): the drivers tell the skip from the failure by it.
void fallo(GenerationRun &run)
{
    if (run.EstadoGeneracion == EstadoEnMarcha)
        run.EstadoGeneracion = EstadoParar;
}

int lineaDelAnillo(int sesion)
{
    int linea = Ninguno;
    RecorrerAnillo(sesion, [&](int, const Sesion &p) {
        if (PiezaReal(p))
            linea = p.Asig;
        return linea == Ninguno;
    });
    return linea;
}

// The work a level is expected to take: the last level's times the growth
// from the one before it; 0 while fewer than two levels were searched.
std::int64_t trabajoPrevisto(std::int64_t penultimo, std::int64_t ultimo)
{
    return penultimo > 0 ? ultimo * ultimo / penultimo : 0;
}

// The levels every ring's exploration searches, as long as its work allows.
// Each level deeper costs many times the one before it, and past these it
// seldom finds a better combination where the last level found none.
constexpr int NivelesExplorados = 3;

// Records the combinations found for the ring of sesion with every depth
// up to the strength, shallowest first, until the work the ring may take is
// spent with some found, or the next level is expected to spend it. Past
// NivelesExplorados a level is searched only after one that found a better
// combination than every level before it. False when the ring or a root
// could not be had.
bool explorar(GenerationRun &run, int sesion, int inicioAnterior)
{
    std::int64_t penultimo = 0;
    std::int64_t ultimo = 0;
    float mejor = std::numeric_limits<float>::infinity();
    bool mejorado = true;
    for (int profundidad = 0; profundidad < run.ajustes.Potencia; ++profundidad) {
        if (run.EstadoGeneracion != EstadoEnMarcha)
            break;
        if (run.NumCombinaciones > 0
            && (!run.exploracionAlcanza(trabajoPrevisto(penultimo, ultimo))
                || (profundidad >= NivelesExplorados && !mejorado)))
            break;
        run.host().ponerEtiqueta(EtiquetaGenerar::Pot, QByteArray::number(profundidad + 1));
        run.empezarIntento();
        const int primera = PrimeraPiezaAnillo(sesion);
        if (primera < 0)
            return false;
        NodoDesplazamiento *nodo = raiz(run, primera, inicioAnterior);
        if (!nodo)
            return false;
        run.NivelRaiz = profundidad;
        const std::int64_t antes = run.llamadasDesplazar();
        Desplazar(run, nodo, profundidad, 0, 0, 0, 0);
        run.LiberarNodo(nodo);
        penultimo = ultimo;
        ultimo = run.llamadasDesplazar() - antes;
        const float total = MejorTotal(run);
        mejorado = total < mejor;
        mejor = std::min(mejor, total);
    }
    return true;
}

} // namespace

void BPararClick(GenerationRun &run)
{
    run.temporizador.sinReanudar();
    run.ParadaUsuario = 1;
    run.host().botonesEnMarcha(false);
    run.EstadoGeneracion = EstadoParar;
    run.relojSesion(false);
}

int BuscarSimple(GenerationRun &run, int sesion, int inicioAnterior)
{
    const AjustesGeneracion &a = run.ajustes;
    EngineHost &host = run.host();
    for (int pond = a.PonderacionInicial; pond >= a.PonderacionMinima; --pond)
        for (int alter = a.AlternanciaInicial; alter >= a.AlternanciaMinima; --alter)
            for (int contig = a.ContiguidadInicial; contig >= a.ContiguidadMinima; --contig)
                for (int prefer = a.PreferenciasInicial; prefer >= a.PreferenciasMinima; --prefer)
                    for (int minimo = a.MinimoSesionesProf; minimo >= 0; --minimo)
                        for (int profundidad = 0; profundidad < a.Potencia; ++profundidad) {
                            // After a stop or a skip every attempt would fail at
                            // once, a stop marking the walk to end.
                            if (run.EstadoGeneracion != EstadoEnMarcha) {
                                if (run.EstadoGeneracion == EstadoParar)
                                    run.SesionEnCurso = -111;
                                return run.SesionEnCurso <= -111 ? 1 : 0;
                            }
                            host.ponerEtiqueta(EtiquetaGenerar::Pot, QByteArray::number(profundidad + 1));
                            host.ponerEtiqueta(EtiquetaGenerar::Pond, siNo(pond));
                            host.ponerEtiqueta(EtiquetaGenerar::Alter, siNo(alter));
                            host.ponerEtiqueta(EtiquetaGenerar::Contig, siNo(contig));
                            host.ponerEtiqueta(EtiquetaGenerar::Prefer, siNo(prefer));
                            host.ponerEtiqueta(EtiquetaGenerar::Prohib, siNo(a.RespetarProhibiciones));
                            run.empezarIntento();
                            const int primera = PrimeraPiezaAnillo(sesion);
                            if (primera < 0)
                                return 0;
                            NodoDesplazamiento *nodo = raiz(run, primera, inicioAnterior);
                            if (!nodo)
                                return 0;
                            run.NivelRaiz = profundidad;
                            run.NivelMinimoSesiones = minimo;
                            const int r = Desplazar(run, nodo, profundidad, pond, alter, contig, prefer);
                            run.LiberarNodo(nodo);
                            if (r == 1)
                                return 1;
                        }
    return run.SesionEnCurso <= -111 ? 1 : 0;
}

int BuscarAvanzada(GenerationRun &run, int sesion, int inicioAnterior)
{
    EngineHost &host = run.host();
    EvaluarSolucion(run);
    LimpiarCombinaciones(run, 0);
    run.RaizDesplazamiento = nullptr;
    // The weights judge here, not the levels.
    run.ajustes.AlternanciaInicial = run.ajustes.AlternanciaMinima = 0;
    run.NivelMinimoSesiones = 0;
    for (const EtiquetaGenerar e : {EtiquetaGenerar::Pond, EtiquetaGenerar::Alter, EtiquetaGenerar::Contig,
                                    EtiquetaGenerar::Prefer, EtiquetaGenerar::Prohib})
        host.ponerEtiqueta(e, {});

    // An attempt deeper than the window's strength keeps its own bound alone.
    if (!run.intentoLimitado())
        run.limitarExploracion(run.desplazamientosAnillo);
    const bool explorado = explorar(run, sesion, inicioAnterior);
    run.limitarExploracion(-1);
    if (!explorado)
        return 0;

    if (run.NumCombinaciones == 0) {
        if (sinConexionFlexible(sesion))
            host.botonesEnMarcha(false);
        return 0;
    }
    OrdenarCombinaciones(run);
    if (run.ajustes.MostrarCambios) {
        const int r = host.VerCambios(2);
        if (r == 3) {
            BPararClick(run);
            return 0;
        }
        if (r == 2) {
            if (modoEditada(run))
                host.BSalirClick();
            return 0;
        }
        AplicarCombinacion(-r);
        if (modoEditada(run)) {
            host.BSalirClick();
            return 0;
        }
        if (run.EstadoGeneracion == EstadoParar)
            run.EstadoGeneracion = EstadoTerminar;
    } else {
        AplicarCombinacion(0);
    }
    if (sinConexionFlexible(sesion))
        host.botonesEnMarcha(true);
    return 1;
}

int BuscarColocacion(GenerationRun &run, int sesion, int inicioAnterior)
{
    const ConEntidadesEfectivas efectivas;
    run.anotarPotencia(run.ajustes.Potencia);
    if (run.Reparando)
        return Reparar(run, sesion);
    if (std::exchange(run.Sondeando, false))
        if (const int r = SondearReparacion(run, sesion); r >= 0)
            return r;
    return run.ajustes.GenAvanzada ? BuscarAvanzada(run, sesion, inicioAnterior)
                                   : BuscarSimple(run, sesion, inicioAnterior);
}

int FinGrupoAnillos(int n)
{
    if (n < 0)
        return n;
    while (EsSesion(n) && Sesiones[std::size_t(n)].Siguiente == n - 1)
        ++n;
    return n + 1;
}

int ColocarAnilloGenerar(GenerationRun &run, int a, int c)
{
    EngineHost &host = run.host();
    run.relojSesion(true);
    run.LeerCondiciones();
    // A ring the walk failed on again from the same timetable goes deeper,
    // within a bounded number of displacements, and at last to the repair.
    run.Reparando = false;
    run.Sondeando = false;
    run.limitarIntento(-1);
    if (run.Colocando == 1 && run.FaseRepaso == 0) {
        const EscaladaFallos::Intento intento = run.escalada.intento(a, run.ajustes.Potencia);
        if (intento.potencia > run.ajustes.Potencia)
            run.limitarIntento(DesplazamientosIntentoEscalado);
        run.ajustes.Potencia = std::uint8_t(intento.potencia);
        run.Reparando = intento.reparar;
        run.Sondeando = intento.sondear;
        if (intento.reparar)
            run.escalada.reparacionEmpezada();
    }
    const auto terminar = [&](int r) {
        run.relojSesion(false);
        return r;
    };
    const auto buscar = [&](int sesion, int inicio) {
        const int r = BuscarColocacion(run, sesion, inicio);
        if (r == 0)
            fallo(run);
        return r;
    };

    RecorrerAnillo(a, [&](int, Sesion &p) {
        if (PiezaReal(p)) {
            p.AulaElegida = Ninguno;
            if (run.Colocando == 1)
                p.ProfElegido = Ninguno;
        }
        return true;
    });
    if (run.Colocando == 0)
        return terminar(buscar(a, c));

    std::fill(std::begin(EstadoOtra), std::end(EstadoOtra), 0);
    host.botonesEnMarcha(true);

    bool necesitaProf = false;
    RecorrerAnillo(a, [&](int, const Sesion &p) {
        necesitaProf = PiezaReal(p) && !IndiceValido(p.ProfReasignado) && p.Prof == Indeterminado
                    && p.ProfElegido == Ninguno;
        return !necesitaProf;
    });
    if (!necesitaProf)
        return terminar(buscar(a, c));

    // A placed ring equal to this one lends the teachers chosen for it.
    const int linea = lineaDelAnillo(a);
    int equivalente = -1;
    for (const std::int32_t i : run.cache.sesionesAsig(linea))
        if (Sesiones[std::size_t(i)].Inicio >= 0 && AnillosEquivalentes(a, i)) {
            equivalente = i;
            break;
        }
    if (equivalente >= 0) {
        RecorrerAnillo(equivalente, [&](int pi, const Sesion &p) {
            if (PiezaReal(p) && p.Prof == Indeterminado && IndiceValido(p.ProfElegido))
                for (const std::int32_t j : run.cache.sesionesAsig(p.Asig)) {
                    Sesion &otra = Sesiones[std::size_t(j)];
                    if (j != pi && otra.Inicio < 0)
                        otra.ProfElegido = p.ProfElegido;
                }
            return true;
        });
        return terminar(buscar(a, c));
    }

    // Distribute the class line's teachers and place its rings as a group,
    // with one more distribution when the group does not fit.
    const int t = a;
    std::vector<int> colocados;
    for (int reparto = 0; reparto < 2; ++reparto) {
        RepartirProfesores(run, a);
        colocados.clear();
        for (;;) {
            host.MostrarProgreso(a);
            const int r = BuscarColocacion(run, a, a == t ? c : -1);
            if (r == 1) {
                colocados.push_back(a);
                a = AnilloAnterior(a);
                bool seguir = false;
                if (a >= 0) {
                    if (Sesiones[std::size_t(a)].NCONFLEX == Ninguno) {
                        RecorrerAnillo(a, [&](int, const Sesion &p) {
                            seguir = PiezaReal(p) && p.Asig == linea;
                            return !seguir;
                        });
                        seguir = seguir && a > 0;
                    } else {
                        seguir = AnillosEquivalentes(a, t) != 0;
                    }
                }
                if (seguir)
                    continue;
                run.SesionEnCurso = FinGrupoAnillos(a);
                return terminar(1);
            }
            if (reparto == 1) {
                fallo(run);
                run.SesionEnCurso = a;
                return terminar(0);
            }
            // Give back the groups of the ring that failed, take the group
            // out, and try once more from the top.
            RecorrerAnillo(a, [&](int, const Sesion &p) {
                if (!PiezaReal(p) || p.Prof != Indeterminado || p.FilaAsigProf < 0
                    || p.FilaAsigProf >= std::min(NAsigProfs, MaxAsigProfs))
                    return true;
                AsigProf &fila = AsigProfs[std::size_t(p.FilaAsigProf)];
                for (int k = 0; k < 10; ++k)
                    if (fila.Prof[k] == p.ProfElegido && fila.GruposDados[k] > 0) {
                        --fila.GruposDados[k];
                        break;
                    }
                return true;
            });
            for (const int s : colocados)
                QuitarAnillo(s);
            host.RefrescarCuadritos();
            a = t;
            break;
        }
    }
    return terminar(0);
}
