#include "generation/InicioReservado.h"

#include "generation/CacheGeneracion.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Tablas.h"

#include <algorithm>

namespace {

using Celdas = std::bitset<MaxSlots>;
using Anillo = std::vector<int>; // the real pieces of a ring

// A teacher every cell of whom his own pieces need.
struct ProfeJusto
{
    std::int32_t prof;
    std::vector<std::int32_t> grupos; // the groups of his pieces
    Celdas celdas;                    // the cells he may teach in
};

// What is known of a teacher from the pieces laid out for the run.
struct CuentaProfe
{
    int medias = 0;
    // Every piece his by its line or a reassignment, each with a group and
    // alone in its ring at its time: then his pieces need as many cells as
    // their lengths add up to, and each needs its group free.
    bool simple = true;
    std::vector<std::int32_t> grupos;
};

// The half-hour offsets from its ring's start that a piece covers.
Celdas tramoDe(const Sesion &p)
{
    Celdas celdas;
    const int desde = (p.Desplazamiento + p.Pieza) * PasoSlots();
    for (int x = std::max(desde, 0); x < desde + p.Duracion && x < MaxSlots; ++x)
        celdas.set(std::size_t(x));
    return celdas;
}

std::vector<Anillo> anillosDe(int piezas)
{
    std::vector<Anillo> lista;
    std::vector<bool> visto(std::size_t(piezas), false);
    for (int s = 0; s < piezas; ++s) {
        if (visto[std::size_t(s)] || !PiezaReal(Sesiones[std::size_t(s)]))
            continue;
        Anillo &anillo = lista.emplace_back();
        RecorrerAnillo(s, [&](int i, const Sesion &p) {
            if (i < piezas) {
                visto[std::size_t(i)] = true;
                if (PiezaReal(p))
                    anillo.push_back(i);
            }
            return true;
        });
    }
    return lista;
}

std::vector<ProfeJusto> profesJustos(const CacheGeneracion &cache, const std::vector<Anillo> &lista)
{
    std::vector<CuentaProfe> cuentas(std::size_t(std::clamp(NProfes, 0, MaxProfes)));
    std::vector<Celdas> tramos(cuentas.size());
    for (const Anillo &anillo : lista) {
        for (const int s : anillo) {
            const Sesion &p = Sesiones[std::size_t(s)];
            const std::int32_t t = ProfEfectivo(p);
            if (t == Ninguno || std::size_t(t) >= cuentas.size())
                continue;
            CuentaProfe &c = cuentas[std::size_t(t)];
            const Celdas tramo = tramoDe(p);
            const std::int32_t g = GrupoEfectivo(p);
            c.medias += p.Duracion;
            c.simple = c.simple && (t == p.ProfReasignado || t == p.Prof) && g != Ninguno
                    && (tramos[std::size_t(t)] & tramo).none();
            tramos[std::size_t(t)] |= tramo;
            if (g != Ninguno && std::ranges::find(c.grupos, g) == c.grupos.end())
                c.grupos.push_back(g);
        }
        for (const int s : anillo)
            if (const std::int32_t t = ProfEfectivo(Sesiones[std::size_t(s)]);
                t != Ninguno && std::size_t(t) < tramos.size())
                tramos[std::size_t(t)].reset();
    }
    std::vector<ProfeJusto> justos;
    for (std::size_t t = 0; t < cuentas.size(); ++t) {
        const CuentaProfe &c = cuentas[t];
        const RejillaCuad *cuad = cache.cuadProf(int(t));
        if (!c.simple || c.medias == 0 || !cuad)
            continue;
        // The loosest search still places on any cell short of the strongest ban.
        Celdas celdas;
        for (int x = 0; x < SlotsSemana(); ++x)
            celdas.set(std::size_t(x), cuad->c[x] <= 'x');
        if (c.medias >= int(celdas.count()))
            justos.push_back({std::int32_t(t), c.grupos, celdas});
    }
    return justos;
}

// The cells the pieces of a ring in group g hold when it starts at posicion,
// as placing it marks them.
Celdas celdasEnGrupo(const Anillo &anillo, std::int32_t g, int posicion)
{
    Celdas celdas;
    for (const int s : anillo) {
        const Sesion &p = Sesiones[std::size_t(s)];
        if (GrupoEfectivo(p) != g)
            continue;
        const int desplazamiento = (p.Desplazamiento + p.Pieza) * PasoSlots();
        for (int i = posicion; i < posicion + p.Duracion; ++i)
            if (const int x = i + desplazamiento; CeldaEnDia(posicion, x))
                celdas.set(std::size_t(x));
    }
    return celdas;
}

// The starts at which the ring takes, in every group of the teacher, a cell
// he needs. None when the ring holds one of his own pieces or misses one of
// his groups.
Celdas cerradosPor(const Anillo &anillo, const ProfeJusto &justo)
{
    const auto suya = [&](int s) { return ProfEfectivo(Sesiones[std::size_t(s)]) == justo.prof; };
    const auto cubre = [&](std::int32_t g) {
        return std::ranges::any_of(anillo, [&](int s) { return GrupoEfectivo(Sesiones[std::size_t(s)]) == g; });
    };
    Celdas cerrados;
    if (std::ranges::any_of(anillo, suya) || !std::ranges::all_of(justo.grupos, cubre))
        return cerrados;
    for (int posicion = 0; posicion < SlotsSemana(); ++posicion) {
        Celdas comunes = justo.celdas;
        for (const std::int32_t g : justo.grupos)
            comunes &= celdasEnGrupo(anillo, g, posicion);
        cerrados.set(std::size_t(posicion), comunes.any());
    }
    return cerrados;
}

} // namespace

void InicioReservado::calcular(const CacheGeneracion &cache)
{
    const int piezas = std::clamp(UltimaSesion + 1, 0, int(Sesiones.size()));
    m_cerradosDe.assign(std::size_t(piezas), -1);
    m_cerrados.clear();
    // Pieces of different time frames share a group's cells.
    if (UsarBandas)
        return;
    const std::vector<Anillo> lista = anillosDe(piezas);
    const std::vector<ProfeJusto> justos = profesJustos(cache, lista);
    if (justos.empty())
        return;
    for (const Anillo &anillo : lista) {
        Celdas cerrados;
        for (const ProfeJusto &justo : justos)
            cerrados |= cerradosPor(anillo, justo);
        // A ring with no start left cannot be helped by closing them.
        if (cerrados.none() || int(cerrados.count()) >= SlotsSemana())
            continue;
        for (const int i : anillo)
            m_cerradosDe[std::size_t(i)] = std::int32_t(m_cerrados.size());
        m_cerrados.push_back(cerrados);
    }
}
