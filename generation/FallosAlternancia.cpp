#include "generation/FallosAlternancia.h"

#include "core/Tablas.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// The strict mode of the rule, the one the search's statistics ask for.
constexpr int ModoEstricto = 2;

int piezasEnTabla()
{
    return std::clamp(UltimaSesion + 1, 0, int(Sesiones.size()));
}

} // namespace

void FallosAlternancia::preparar()
{
    const int n = piezasEnTabla();
    m_piezas.assign(std::size_t(n), Pieza{});
    m_rejillas.clear();
    m_libres.clear();
    m_total = 0;
    m_notasLeidas = SinNotasLeidas;
    std::map<std::pair<const std::vector<Ocupacion> *, std::int32_t>, std::int32_t> porRejilla;
    for (int s = 0; s < n; ++s) {
        const Sesion &p = Sesiones[std::size_t(s)];
        const ReglaAlternancia regla = ReglaDeAlternancia(p, ModoEstricto);
        Pieza &pieza = m_piezas[std::size_t(s)];
        if (!regla.aplica)
            continue;
        if (!regla.fija) {
            pieza.clase = Clase::Libre;
            m_libres.push_back(s);
            continue;
        }
        const auto [it, nueva] =
            porRejilla.try_emplace({regla.rejillas, regla.indice}, std::int32_t(m_rejillas.size()));
        if (nueva) {
            Rejilla &r = m_rejillas.emplace_back();
            r.rejillas = regla.rejillas;
            r.indice = regla.indice;
        }
        Rejilla &r = m_rejillas[std::size_t(it->second)];
        const auto materia = std::ranges::find_if(r.materias, [&](const Rejilla::Materia &m) {
            return m.nomAsg == p.NomAsg && m.grupo == p.Grupo;
        });
        pieza.materia = std::int32_t(materia - r.materias.begin());
        if (materia == r.materias.end())
            r.materias.push_back({p.NomAsg, p.Grupo});
        pieza.clase = Clase::Fija;
        pieza.regla = regla;
        pieza.rejilla = it->second;
        r.piezas.push_back(s);
    }
    for (Rejilla &r : m_rejillas)
        r.dias.assign(r.materias.size(), 0);
}

const Ocupacion *FallosAlternancia::leer(Rejilla &r)
{
    const ReglaAlternancia regla{.rejillas = r.rejillas, .indice = r.indice};
    const Ocupacion *rejilla = regla.rejilla();
    const std::uint64_t sello = rejilla ? rejilla->sello() : 0;
    if (sello == r.sello && r.existe == (rejilla != nullptr))
        return rejilla;
    const bool existia = std::exchange(r.existe, rejilla != nullptr);
    r.sello = sello;
    m_diasAntes.assign(r.dias.begin(), r.dias.end());
    std::ranges::fill(r.dias, 0u);
    if (rejilla) {
        MateriasPorDia(*rejilla, m_leidas);
        for (const MateriaEnDia &m : m_leidas) {
            const auto materia = std::ranges::find_if(r.materias, [&](const Rejilla::Materia &e) {
                return e.nomAsg == m.nomAsg && e.grupo == m.grupo;
            });
            if (materia != r.materias.end())
                r.dias[std::size_t(materia - r.materias.begin())] |= std::uint32_t(1) << m.dia;
        }
    }
    // A piece whose subject holds the same days as before keeps its verdict.
    for (const std::int32_t s : r.piezas) {
        const auto materia = std::size_t(m_piezas[std::size_t(s)].materia);
        if (existia != r.existe || r.dias[materia] != m_diasAntes[materia])
            actualizar(s);
    }
    return rejilla;
}

int FallosAlternancia::valor(int s) const
{
    const Sesion &p = Sesiones[std::size_t(s)];
    if (p.Inicio < 0)
        return 0;
    const Pieza &pieza = m_piezas[std::size_t(s)];
    switch (pieza.clase) {
    case Clase::SinRegla:
        return 2 - 3;
    case Clase::Libre:
        return 2 - ComprobarAlternancia(p, p.Inicio, ModoEstricto);
    case Clase::Fija:
        break;
    }
    const Rejilla &r = m_rejillas[std::size_t(pieza.rejilla)];
    if (!r.existe)
        return 2 - 3;
    const std::uint32_t dias = r.dias[std::size_t(pieza.materia)];
    return 2 - VeredictoAlternancia(pieza.regla, p.Inicio,
                                    [&](int dia) { return (dias >> dia & 1) != 0; });
}

void FallosAlternancia::actualizar(int s)
{
    const int v = valor(s);
    Pieza &pieza = m_piezas[std::size_t(s)];
    m_total += v - pieza.valor;
    pieza.valor = v;
}

int FallosAlternancia::total()
{
    const int n = piezasEnTabla();
    if (std::size_t(n) != m_piezas.size())
        preparar();
    for (Rejilla &r : m_rejillas)
        leer(r);
    const auto alDia = [&](int s) {
        if (s >= 0 && s < n)
            actualizar(s);
    };
    // Past as many notes as there are pieces, judging every piece is the
    // shorter way.
    const std::uint64_t escritas = Movidas.escritas();
    const bool todas = m_notasLeidas > escritas || escritas - m_notasLeidas > std::uint64_t(n)
                    || !Movidas.desde(m_notasLeidas, alDia);
    if (todas)
        for (int s = 0; s < n; ++s)
            actualizar(s);
    m_notasLeidas = escritas;
    for (const std::int32_t s : m_libres)
        actualizar(s);
    return m_total;
}
