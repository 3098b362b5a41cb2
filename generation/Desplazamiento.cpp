#include "generation/Desplazamiento.h"

#include "generation/Combinaciones.h"
#include "generation/GenerationRun.h"
#include "generation/PruebasColocacion.h"
#include "generation/Reparto.h"
#include "generation/SlotsTomados.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"

#include "platform/MainWindowServices.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

// Each displaced ring keeps its chosen teacher and room aside while it is
// out, and gets them back when it is put back.
void guardarElegidos(int s)
{
    RecorrerAnillo(s, [](int, Sesion &p) {
        if (PiezaReal(p)) {
            p.Aula2 = p.AulaElegida;
            p.Prof2 = p.ProfElegido;
        }
        return true;
    });
}

// A ring put back is no longer one the search moved. Its mark is cleared
// here, before the placement, in the same walk: placing reads the chosen
// teacher and room but never the mark.
void reponerElegidosYDesmarcar(int s)
{
    RecorrerAnillo(s, [](int, Sesion &p) {
        if (PiezaReal(p)) {
            p.AulaElegida = p.Aula2;
            p.ProfElegido = p.Prof2;
            p.Flags &= std::uint8_t(~FlagMovida);
        }
        return true;
    });
}

// The advanced search has recorded as many combinations as it may, or has
// found one and spent the work its ring may take: the candidates left are
// not judged.
bool exploracionTerminada(const GenerationRun &run)
{
    return run.ajustes.GenAvanzada
        && (run.NumCombinaciones >= run.ajustes.MaxCombinaciones
            || (run.NumCombinaciones > 0 && run.exploracionAgotada()));
}

} // namespace

void MarcarAnillo(GenerationRun &run, int sesion)
{
    RecorrerAnillo(sesion, [&](int i, Sesion &p) {
        if (PiezaReal(p) && !(p.Flags & FlagMovida)) {
            p.Flags |= FlagMovida;
            run.anotarMovida(i);
        }
        return true;
    });
}

void DesmarcarAnillo(int sesion)
{
    RecorrerAnillo(sesion, [](int, Sesion &p) {
        if (PiezaReal(p))
            p.Flags &= std::uint8_t(~FlagMovida);
        return true;
    });
}

int DiaInicial(GenerationRun &run, int sesion)
{
    const Sesion &s = Sesiones[std::size_t(sesion)];
    std::int32_t t = Ninguno;
    for (const std::int32_t i : {s.ProfReasignado, s.Prof, s.ProfElegido})
        if (IndiceValido(i)) {
            t = i;
            break;
        }
    if (t == Ninguno || std::size_t(t) >= OcupacionProfes.size() || OcupacionProfes[std::size_t(t)].capas() == 0)
        return 0;
    const Ocupacion &o = OcupacionProfes[std::size_t(t)];
    const int n = 2 * NumHoras;
    const std::uint64_t diaLleno = n >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << n) - 1;
    const int d = run.Azar(NumDias);
    // The first day from the drawn one with fewer cells taken than every
    // day before it in the scan: no day holds more than n, so that is the
    // first one with a free cell. A day is looked at only when the scan
    // reaches it, and the first one nearly always has one.
    for (int k = 0; k < NumDias; ++k) {
        const int dia = (d + k) % NumDias;
        if (o.tomadasEntre(1, dia * n, n) != diaLleno)
            return dia;
    }
    return d;
}

namespace {

// How far into its day a piece reaches from its ring's start position.
int largoEnDia(const Sesion &p)
{
    if (p.Serie == Ninguno)
        return p.Duracion;
    return (p.Unidades + p.Desplazamiento) * PasoSlots();
}

// The last position of a day from which every real piece of the ring of
// sesion ends within the day.
int ultimaPosicionQueCabe(int sesion)
{
    int largo = 0;
    RecorrerAnillo(sesion, [&](int, const Sesion &p) {
        if (PiezaReal(p))
            largo = std::max(largo, largoEnDia(p));
        return true;
    });
    return 2 * NumHoras - largo;
}

// What the starts offered to a ring are read from, before any draw: the
// positions of each day by code, and those of a day that may be offered.
struct OfertaCeldas
{
    const CacheGeneracion::PosicionesSemana *posiciones = nullptr; // null: none offered
    std::uint64_t ofrecibles = 0;
};

OfertaCeldas ofertaCeldas(GenerationRun &run, int sesion)
{
    const Sesion &s = Sesiones[std::size_t(sesion)];
    const auto *posiciones = PiezaReal(s) ? run.cache.posicionesCandidatas(sesion) : nullptr;
    if (!posiciones)
        return {};
    const int longitud = LongitudPrueba(s);
    const int paso = !MediasHoras ? 2 : (SesionesMitadHora || longitud % 2 == 1) ? 1 : 2;
    // Every position, or the whole hours only.
    const std::uint64_t deUnPaso = paso == 1 ? ~std::uint64_t(0) : 0x5555555555555555u;
    const int ultima = ultimaPosicionQueCabe(sesion);
    // Past the last position that fits, none is offered.
    const std::uint64_t caben = ultima < 0 ? 0 : ultima >= 63 ? ~std::uint64_t(0) : (std::uint64_t(2) << ultima) - 1;
    return {posiciones, deUnPaso & caben};
}

// The starts listarCeldas lists, in no order: bit k for slot k of the week.
// Every day is visited, and each position of a day has one code at most.
Ocupacion::BitsCapa semanaOfrecida(const OfertaCeldas &oferta)
{
    Ocupacion::BitsCapa semana{};
    const int n = 2 * NumHoras;
    for (int dia = 0; dia < NumDias; ++dia) {
        std::uint64_t bits = 0;
        for (const std::uint64_t codigo : (*oferta.posiciones)[std::size_t(dia)])
            bits |= codigo;
        bits &= oferta.ofrecibles;
        const int base = dia * n;
        const auto palabra = std::size_t(base / 64);
        const int desplazamiento = base % 64;
        semana[palabra] |= bits << desplazamiento;
        if (desplazamiento != 0 && desplazamiento + n > 64)
            semana[palabra + 1] |= bits >> (64 - desplazamiento);
    }
    return semana;
}

// The draws listarCeldas makes, without the list.
void sortearComoAlListar(GenerationRun &run, int sesion)
{
    DiaInicial(run, sesion);
    const int visitas = NumDias % 2 == 0 ? 2 * NumDias : NumDias;
    for (int k = 0; k < visitas; ++k)
        run.Azar(2 * NumHoras);
}

int listarCeldas(GenerationRun &run, int sesion, const OfertaCeldas &oferta, std::span<std::int32_t> lista)
{
    std::ranges::fill(lista, -1);
    const auto *posiciones = oferta.posiciones;
    if (!posiciones)
        return 0;
    const Sesion &s = Sesiones[std::size_t(sesion)];

    int d0 = DiaInicial(run, sesion);
    const AuxAsig *aux = ObtenerAuxAsig(s.Asig);
    const int semana = aux ? aux->SesionesSemana : 0;
    if ((NumDias == 3 && semana == 2) || (NumDias == 5 && semana == 3) || (NumDias == 7 && semana == 4))
        d0 = 0;

    const int n = 2 * NumHoras;
    const std::uint64_t ofrecibles = oferta.ofrecibles;

    // Each day offers each of its positions once at most: the week's
    // candidates fit a list of the week's slots, and are written with no
    // check each, into the list itself when it is that long.
    std::array<std::int32_t, MaxSlots> aparte;
    const bool enLista = lista.size() >= std::size_t(NumDias * n);
    std::int32_t *const primera = enLista ? lista.data() : aparte.data();
    std::int32_t *siguiente = primera;
    const auto ascendente = [&](int dia, std::uint64_t bits) {
        const int base = dia * n;
        for (; bits != 0; bits &= bits - 1)
            *siguiente++ = base + std::countr_zero(bits);
    };
    const auto descendente = [&](int dia, std::uint64_t bits) {
        const int base = dia * n;
        for (std::uint64_t alto; bits != 0; bits ^= alto) {
            alto = std::bit_floor(bits);
            *siguiente++ = base + std::countr_zero(alto);
        }
    };
    // A day comes up twice in weeks of an even number of days: its cells
    // were all offered the first time, but the scan still draws its random
    // start again.
    std::array<bool, MaxDias> ofrecido{};
    const auto visitar = [&](int dia) {
        int r = run.Azar(n);
        if (ofrecido[std::size_t(dia)])
            return;
        ofrecido[std::size_t(dia)] = true;
        if (r % 2 == 1)
            --r;
        const CacheGeneracion::PosicionesDia &codigos = (*posiciones)[std::size_t(dia)];
        const auto bits = [&](std::size_t codigo) { return codigos[codigo] & ofrecibles; };
        ascendente(dia, bits(0));
        // Free cells from the random position round to it.
        const std::uint64_t desdeR = ~std::uint64_t(0) << r;
        ascendente(dia, bits(1) & desdeR);
        ascendente(dia, bits(1) & ~desdeR);
        ascendente(dia, bits(2));
        descendente(dia, bits(3));
        ascendente(dia, bits(4));
        ascendente(dia, bits(5));
    };
    for (int i = d0, k = 0; k < NumDias; i += 2, ++k)
        visitar(i % NumDias);
    if (NumDias % 2 == 0)
        for (int i = d0 + 1, k = 0; k < NumDias; i += 2, ++k)
            visitar(i % NumDias);
    // A shorter list takes the first candidates.
    int cuenta = int(siguiente - primera);
    if (!enLista) {
        cuenta = std::min(cuenta, int(lista.size()));
        std::copy_n(aparte.begin(), cuenta, lista.begin());
    }
    const InicioReservado &cerrados = run.cache.iniciosCerrados();
    if (cerrados.tiene(sesion)) {
        // The closed starts go last, each side in the order it was offered.
        std::array<std::int32_t, MaxSlots> ultimos;
        int abiertos = 0, nUltimos = 0;
        for (int k = 0; k < cuenta; ++k) {
            const std::int32_t t = lista[std::size_t(k)];
            if (cerrados.cerrado(sesion, t) && nUltimos < MaxSlots)
                ultimos[std::size_t(nUltimos++)] = t;
            else
                lista[std::size_t(abiertos++)] = t;
        }
        std::copy_n(ultimos.begin(), nUltimos, lista.begin() + abiertos);
    }
    return cuenta;
}

// At a leaf, a ring whose every start offered but its own old one needs a
// held cell is refused whole: with the draws of listing its starts and the
// candidates attended of refusing them one by one, but neither list nor
// look at each. False, having drawn and attended nothing, when some start
// may be free.
bool rechazarHojaEntera(GenerationRun &run, const EntradaDesplazamiento &entrada, const OfertaCeldas &oferta,
                        RechazoHoja &hoja)
{
    if (!oferta.posiciones)
        return false;
    Ocupacion::BitsCapa ofrecidas = semanaOfrecida(oferta);
    if (const int antes = entrada.InicioAnterior; antes >= 0 && antes < MaxSlots)
        ofrecidas[std::size_t(antes / 64)] &= ~(std::uint64_t(1) << (antes % 64));
    if (!hoja.rechazaTodas(run, ofrecidas))
        return false;
    sortearComoAlListar(run, entrada.Sesion);
    int cuenta = 0;
    for (const std::uint64_t palabra : ofrecidas)
        cuenta += std::popcount(palabra);
    if (cuenta == 0 || run.EstadoGeneracion != EstadoEnMarcha || exploracionTerminada(run))
        return true;
    run.atenderCandidatos(cuenta);
    return true;
}

} // namespace

int CeldasCandidatas(GenerationRun &run, int sesion, std::span<std::int32_t> lista)
{
    return listarCeldas(run, sesion, ofertaCeldas(run, sesion), lista);
}

bool EnArbol(const GenerationRun &run, int sesion)
{
    return sesion >= 0 && run.enArbol(sesion);
}

void QuitarColocados(GenerationRun &run, NodoDesplazamiento *nodo)
{
    if (!nodo)
        return;
    for (EntradaDesplazamiento &e : nodo->Entradas) {
        if (e.Sesion >= 0 && e.InicioNuevo >= 0) {
            QuitarAnillo(e.Sesion);
            run.host().RefrescarCuadritos();
        }
        QuitarColocados(run, e.Hijo);
    }
}

void ReponerDesplazados(GenerationRun &run, NodoDesplazamiento *nodo)
{
    if (!nodo)
        return;
    for (EntradaDesplazamiento &e : nodo->Entradas) {
        if (e.Sesion >= 0 && e.InicioAnterior >= 0) {
            reponerElegidosYDesmarcar(e.Sesion);
            ColocarAnillo(e.Sesion, e.InicioAnterior);
            run.host().RefrescarCuadritos();
        }
        ReponerDesplazados(run, e.Hijo);
    }
}

void DeshacerNodo(GenerationRun &run, NodoDesplazamiento *nodo)
{
    QuitarColocados(run, nodo);
    ReponerDesplazados(run, nodo);
}

int Desplazar(GenerationRun &run, NodoDesplazamiento *nodo, int profundidad, int nivelPonderacion,
              int nivelAlternancia, int nivelContiguidad, int nivelPreferencias)
{
    run.contarDesplazar();
    if (run.EstadoGeneracion == EstadoParar && run.SesionEnCurso != -111)
        run.SesionEnCurso = -111;

    std::array<bool, EntradasNodo> colocada;
    colocada.fill(true);
    const ListaCandidatas candidatas(run);
    const std::span<std::int32_t> lista = candidatas.lista();
    std::array<std::int32_t, MaxMover> mover;

    for (int j = 0; j < EntradasNodo; ++j) {
        EntradaDesplazamiento &entrada = nodo->Entradas[std::size_t(j)];
        if (entrada.Sesion < 0)
            continue;
        if (j > 0 && !colocada[std::size_t(j) - 1]) {
            colocada[std::size_t(j)] = false;
            continue;
        }
        const int s = entrada.Sesion;
        RechazoHoja hoja(s);
        const OfertaCeldas oferta = ofertaCeldas(run, s);
        // At a leaf most rings have no free start at all.
        if (profundidad == 0 && rechazarHojaEntera(run, entrada, oferta, hoja)) {
            colocada[std::size_t(j)] = false;
            continue;
        }
        const std::span<std::int32_t> ofrecidas = lista.first(std::size_t(listarCeldas(run, s, oferta, lista)));

        bool hecha = false;
        // Only a combination recorded or a deeper displacement can end the
        // exploration: between them it is not asked again.
        bool mirarExploracion = true;
        for (const std::int32_t t : ofrecidas) {
            if (run.EstadoGeneracion != EstadoEnMarcha)
                break;
            // The ring's own start before it was moved is not offered back.
            if (t < 0 || t == entrada.InicioAnterior)
                continue;
            if (mirarExploracion) {
                if (exploracionTerminada(run))
                    break;
                mirarExploracion = false;
            }
            int v = SlotImposible;
            if (profundidad == 0 && hoja.rechaza(run, t)) {
                run.atenderCandidato();
            } else {
                v = SesionesAMover(run, s, t, nivelPonderacion, nivelAlternancia, nivelContiguidad,
                                   nivelPreferencias, mover, profundidad == 0);
                hoja.juzgada();
            }
            // A stop or a skip pressed meanwhile counts at once.
            if (run.EstadoGeneracion != EstadoEnMarcha)
                break;
            if (v >= 1 && v <= 10)
                for (int i = 0; i < 10; ++i)
                    if (mover[std::size_t(i)] != -1 && EnArbol(run, mover[std::size_t(i)]))
                        v = SlotImposible;
            if (v > 10 || (v > 0 && profundidad == 0))
                continue;

            const bool explorando = run.ajustes.GenAvanzada && profundidad == run.NivelRaiz;
            if (v == 0) {
                entrada.InicioNuevo = t;
                ColocarAnillo(s, t);
                if (explorando) {
                    GuardarCombinacion(run, run.RaizDesplazamiento);
                    mirarExploracion = true;
                    QuitarAnillo(s);
                    hoja.rejillasCambiadas();
                    entrada.InicioNuevo = -1;
                    continue;
                }
                run.host().RefrescarCuadritos();
                MarcarAnillo(run, s);
                hecha = true;
                break;
            }

            NodoDesplazamiento *hijo = run.tomarNodo();
            if (!hijo) {
                // Out of memory: the run stops on its failure path.
                mainWindowServices().MemoriaInsuficiente("EN RECURRE 2");
                run.EstadoGeneracion = EstadoParar;
                run.ParadaUsuario = 1;
                run.SesionEnCurso = -111;
                break;
            }
            entrada.Hijo = hijo;
            for (int i = 0; i < EntradasNodo; ++i) {
                EntradaDesplazamiento &h = hijo->Entradas[std::size_t(i)];
                h.Padre = nodo;
                if (mover[std::size_t(i)] < 0)
                    continue;
                run.ponerSesion(h, mover[std::size_t(i)]);
                h.InicioAnterior = QuitarAnillo(h.Sesion);
                run.host().RefrescarCuadritos();
                guardarElegidos(h.Sesion);
            }
            ColocarAnillo(s, t);
            run.host().RefrescarCuadritos();
            MarcarAnillo(run, s);
            entrada.InicioNuevo = t;
            int r = Desplazar(run, hijo, profundidad - 1, nivelPonderacion, nivelAlternancia, nivelContiguidad,
                              nivelPreferencias);
            mirarExploracion = true;
            if (explorando && r == 1) {
                GuardarCombinacion(run, run.RaizDesplazamiento);
                r = 0;
            }
            if (r == 1) {
                hecha = true;
                break;
            }
            QuitarAnillo(s);
            DesmarcarAnillo(s);
            run.host().RefrescarCuadritos();
            DeshacerNodo(run, hijo);
            run.LiberarNodo(hijo);
            entrada.Hijo = nullptr;
            entrada.InicioNuevo = -1;
        }
        if (!hecha)
            colocada[std::size_t(j)] = false;
    }
    return std::ranges::all_of(colocada, [](bool b) { return b; }) ? 1 : 0;
}
