#include "generation/Combinaciones.h"

#include "generation/Desplazamiento.h"
#include "generation/GenerationRun.h"
#include "generation/PruebasColocacion.h"

#include "core/Ajustes.h"
#include "core/Colocacion.h"
#include "core/Medidas.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <numeric>
#include <type_traits>
#include <utility>

namespace {

constexpr int MaxMovimientos = int(std::extent_v<decltype(Combinacion::Movimientos)>);

// The moves of a record past its count are -1, as every writer leaves
// them: emptying one sets only those it counts, and those of a count out
// of range.
int movimientosEscritos(const Combinacion &c)
{
    return c.NMovimientos >= 0 && c.NMovimientos <= MaxMovimientos ? c.NMovimientos : MaxMovimientos;
}

void vaciar(Combinacion &c)
{
    // Every move -1, each byte of it set.
    std::memset(c.Movimientos, 0xFF, std::size_t(movimientosEscritos(c)) * sizeof c.Movimientos[0]);
    c.NMovimientos = 0;
    c.Huecos = c.NoPreferidas = c.Prohibidas = c.CondicionesProf = c.ProfesBajoMinimo = 0.0f;
    c.FallosPonderacion = c.FallosAlternancia = c.Total = c.Reserva = 0.0f;
}

bool enUso(const Entidad &e)
{
    return e.ID != Ninguno;
}

// Calls f with the figures of each entity in use.
template <class F>
void recorrerFiguras(GenerationRun &run, CacheGeneracion::Titular titular, const std::vector<Entidad> &tabla,
                     int cuenta, const std::vector<Ocupacion> &rejillas, F &&f)
{
    for (int i = 0; i < std::min(cuenta, int(tabla.size())); ++i)
        if (const Entidad &e = tabla[std::size_t(i)]; enUso(e))
            f(run.cache.figuras(titular, i, e, rejillas[std::size_t(i)]));
}

// The gaps and class cells of each entity in use, each count halved, and
// the teachers' conditions.
void sumarHuecos(GenerationRun &run, Combinacion &c, CacheGeneracion::Titular titular,
                 const std::vector<Entidad> &tabla, int cuenta, const std::vector<Ocupacion> &rejillas)
{
    // Whole counts, exact in a float: summed apart, added once.
    int huecos = 0, prohibidas = 0, noPreferidas = 0, condiciones = 0;
    recorrerFiguras(run, titular, tabla, cuenta, rejillas, [&](const CacheGeneracion::FigurasRejilla &f) {
        huecos += f.huecos.Huecos / 2;
        prohibidas += f.huecos.EnProhibidas / 2;
        noPreferidas += f.huecos.EnNoPreferidas / 2;
        if (titular == CacheGeneracion::Titular::Prof)
            condiciones += f.condiciones;
    });
    c.Huecos += float(huecos);
    c.Prohibidas += float(prohibidas);
    c.NoPreferidas += float(noPreferidas);
    c.CondicionesProf += float(condiciones);
}

// Steps shared by the timetable's statistics and a found combination's:
// teachers under the minimum, the weight and alternation rules, the total.
void sumarReglas(GenerationRun &run, Combinacion &c)
{
    if (run.ajustes.MinimoSesionesProf)
        for (int t = 0; t < std::min(NProfes, int(Profes.size())); ++t)
            if (enUso(Profes[std::size_t(t)])
                && run.cache.veredictoSemanaProf(t, OcupacionProfes[std::size_t(t)], [&] {
                       return CumpleHorasSemana(run, t, run.cache.clasesProf(t, OcupacionProfes[std::size_t(t)]));
                   })
                       == 0)
                c.ProfesBajoMinimo += 1.0f;
    if (PesosGeneracion[PesoPonder] != 0)
        c.FallosPonderacion += float(run.cache.fallosPonderacion(run));
    if (PesosGeneracion[PesoAlter] != 0)
        c.FallosAlternancia += float(run.cache.fallosAlternancia());
    c.Total = float(PesosGeneracion[PesoHuecos]) * c.Huecos + 100.0f * c.CondicionesProf
            + 1000.0f * c.ProfesBajoMinimo + float(PesosGeneracion[PesoProhib]) * c.Prohibidas
            + float(PesosGeneracion[PesoPrefer]) * c.NoPreferidas
            + float(PesosGeneracion[PesoPonder]) * c.FallosPonderacion
            + float(PesosGeneracion[PesoAlter]) * c.FallosAlternancia;
}

bool reunir(const NodoDesplazamiento *nodo, Combinacion &c)
{
    if (!nodo)
        return true;
    for (const EntradaDesplazamiento &e : nodo->Entradas) {
        if (e.Sesion >= 0) {
            if (c.NMovimientos >= MaxMovimientos)
                return false;
            auto &m = c.Movimientos[c.NMovimientos++];
            m[0] = e.Sesion;
            m[1] = e.InicioNuevo;
            m[2] = e.InicioAnterior;
        }
        if (!reunir(e.Hijo, c))
            return false;
    }
    return true;
}

} // namespace

void LimpiarCombinaciones(GenerationRun &run, int cual)
{
    for (int k = cual == 1 ? RegistroTrabajo : 0; k <= RegistroTrabajo; ++k)
        vaciar(Combinaciones[std::size_t(k)]);
    run.NumCombinaciones = 0;
}

int HuecosProfesores(GenerationRun &run)
{
    int huecos = 0;
    recorrerFiguras(run, CacheGeneracion::Titular::Prof, Profes, NProfes, OcupacionProfes,
                    [&](const CacheGeneracion::FigurasRejilla &f) { huecos += f.huecos.Huecos / 2; });
    return huecos;
}

void EvaluarSolucion(GenerationRun &run)
{
    Combinacion &c = Combinaciones[RegistroEstadisticas];
    vaciar(c);
    sumarHuecos(run, c, CacheGeneracion::Titular::Prof, Profes, NProfes, OcupacionProfes);
    sumarReglas(run, c);
}

bool ReunirMovimientos(const NodoDesplazamiento *nodo)
{
    return reunir(nodo, Combinaciones[RegistroTrabajo]);
}

void GuardarCombinacion(GenerationRun &run, const NodoDesplazamiento *raiz)
{
    const int n = run.NumCombinaciones;
    LimpiarCombinaciones(run, 1);
    run.NumCombinaciones = n;
    Combinacion &trabajo = Combinaciones[RegistroTrabajo];
    // A tree past a record's moves cannot be applied whole: it is not kept.
    if (!ReunirMovimientos(raiz) || n >= RegistroTrabajo)
        return;
    const int c = trabajo.NMovimientos;
    for (int k = 0; k < n; ++k) {
        const Combinacion &otra = Combinaciones[std::size_t(k)];
        bool igual = true;
        for (int i = 0; i < c && igual; ++i)
            igual = std::equal(std::begin(otra.Movimientos[i]), std::end(otra.Movimientos[i]),
                               std::begin(trabajo.Movimientos[i]));
        if (igual)
            return;
    }

    Combinacion &nueva = Combinaciones[std::size_t(n)];
    vaciar(nueva);
    std::memcpy(nueva.Movimientos, trabajo.Movimientos, std::size_t(c) * sizeof nueva.Movimientos[0]);
    nueva.NMovimientos = c;

    sumarHuecos(run, nueva, CacheGeneracion::Titular::Prof, Profes, NProfes, OcupacionProfes);
    sumarHuecos(run, nueva, CacheGeneracion::Titular::Grupo, Grupos, NGrupos, OcupacionGrupos);
    sumarHuecos(run, nueva, CacheGeneracion::Titular::Aula, Aulas, NAulas, OcupacionAulas);
    // Whole counts, exact in a float: summed apart, added once.
    const CacheGeneracion::CeldasMarcadas marcadas = run.cache.celdasMarcadas();
    nueva.Prohibidas += float(marcadas.prohibidas);
    nueva.NoPreferidas += float(marcadas.noPreferidas);
    sumarReglas(run, nueva);
    ++run.NumCombinaciones;
    run.host().CombinacionesEncontradas(run.NumCombinaciones);
}

float MejorTotal(const GenerationRun &run)
{
    const int n = std::clamp(run.NumCombinaciones, 0, RegistroTrabajo);
    float mejor = std::numeric_limits<float>::infinity();
    for (int k = 0; k < n; ++k)
        mejor = std::min(mejor, Combinaciones[std::size_t(k)].Total);
    return mejor;
}

void OrdenarCombinaciones(GenerationRun &run)
{
    // The shell sort's steps are taken on the records' places, and then each
    // record is moved once, along the cycles of the order found: a record is
    // 2.4 KB, and the sort would swap many of them many times.
    const int n = std::clamp(run.NumCombinaciones, 0, RegistroTrabajo);
    std::array<int, RegistroTrabajo> orden;
    std::iota(orden.begin(), orden.begin() + n, 0);
    const auto total = [&](int k) { return Combinaciones[std::size_t(orden[std::size_t(k)])].Total; };
    OrdenarShell(
        n,
        [&](int i, int j) {
            const float a = total(i);
            const float b = total(j);
            return a > b ? 1 : a < b ? -1 : 0;
        },
        [&](int i, int j) { std::swap(orden[std::size_t(i)], orden[std::size_t(j)]); });

    // Place k takes the record at orden[k].
    std::array<bool, RegistroTrabajo> puesto{};
    for (int inicio = 0; inicio < n; ++inicio) {
        if (puesto[std::size_t(inicio)] || orden[std::size_t(inicio)] == inicio)
            continue;
        const Combinacion apartada = Combinaciones[std::size_t(inicio)];
        int k = inicio;
        while (orden[std::size_t(k)] != inicio) {
            Combinaciones[std::size_t(k)] = Combinaciones[std::size_t(orden[std::size_t(k)])];
            puesto[std::size_t(k)] = true;
            k = orden[std::size_t(k)];
        }
        Combinaciones[std::size_t(k)] = apartada;
        puesto[std::size_t(k)] = true;
    }
}
