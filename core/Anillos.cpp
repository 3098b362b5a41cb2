#include "core/Anillos.h"

#include "core/Tablas.h"

#include <algorithm>
#include <span>
#include <vector>

std::vector<std::int32_t> AnillosNotados;

namespace {

// By piece of a closed ring: what PrimeraPiezaAnillo answers for it.
std::vector<std::int32_t> primeras;
// By piece of a closed ring: its ring's real pieces; -1 for any other.
std::vector<std::int32_t> reales;

} // namespace

int AnilloAnterior(int n)
{
    if (n < 0)
        return n;
    if (std::size_t(n) >= Sesiones.size())
        return -1;
    int pieza = n;
    for (;;) {
        const int debajo = pieza - 1;
        // A link that points above the index below leaves the ring: the
        // piece just left was the lowest one, linked back to the top.
        if (debajo < 0 || Sesiones[std::size_t(pieza)].Siguiente > debajo)
            return debajo;
        pieza = debajo;
    }
}

namespace {

bool enTabla(int pieza)
{
    return pieza >= 0 && std::size_t(pieza) < Sesiones.size();
}

bool esReal(const Sesion &pieza)
{
    return pieza.Asig >= 0 && pieza.Asig < MaxAsigs;
}

// Calls visitar on s and on each piece after it until the ring comes back
// to s. A broken ring never does: the walk then ends at a link out of the
// table, or after as many steps as the table has pieces.
template <class F>
void recorrerAnillo(int s, F &&visitar)
{
    int pieza = s;
    for (std::size_t paso = 0; paso < Sesiones.size(); ++paso) {
        const Sesion &p = Sesiones[std::size_t(pieza)];
        visitar(pieza, p);
        pieza = p.Siguiente;
        if (pieza == s || !enTabla(pieza))
            return;
    }
}

} // namespace

int PrimeraPiezaAnillo(int s)
{
    if (!enTabla(s))
        return -1;
    if (std::size_t(s) < primeras.size() && primeras[std::size_t(s)] >= 0)
        return primeras[std::size_t(s)];
    int primera = s;
    int menor = 1000;
    recorrerAnillo(s, [&](int pieza, const Sesion &p) {
        const int desde = p.Desplazamiento + p.Pieza;
        if (esReal(p) && desde < menor) {
            menor = desde;
            primera = pieza;
        }
    });
    return primera;
}

int PiezasReales(int s)
{
    if (!enTabla(s))
        return 0;
    if (std::size_t(s) < reales.size() && reales[std::size_t(s)] >= 0)
        return reales[std::size_t(s)];
    int n = 0;
    RecorrerAnillo(s, [&](int, const Sesion &p) { return n += esReal(p), true; });
    return n;
}

int UltimaPiezaAnillo(int s)
{
    if (!enTabla(s))
        return -1;
    int ultima = s;
    recorrerAnillo(s, [&](int pieza, const Sesion &p) {
        if (esReal(p))
            ultima = pieza;
    });
    return ultima;
}

namespace {

// The first pieces of the closed ring whose pieces are ciclo, in the order
// of its links: from each piece, the walk meets first the real piece that
// starts earliest and is met soonest, which is the next one of those
// starting earliest, going round.
void anotarPrimeras(std::span<const int> ciclo)
{
    int menor = 1000;
    for (const int pieza : ciclo) {
        const Sesion &p = Sesiones[std::size_t(pieza)];
        if (esReal(p))
            menor = std::min(menor, p.Desplazamiento + p.Pieza);
    }
    const auto esPrimera = [&](int pieza) {
        const Sesion &p = Sesiones[std::size_t(pieza)];
        return esReal(p) && p.Desplazamiento + p.Pieza == menor;
    };
    // Backwards twice round, so that the pieces after the last first piece
    // see the first one of the next round.
    const std::size_t n = ciclo.size();
    int siguiente = -1;
    for (std::size_t k = 2 * n; k-- > 0;) {
        const int pieza = ciclo[k % n];
        if (menor < 1000 && esPrimera(pieza))
            siguiente = pieza;
        if (k < n)
            primeras[std::size_t(pieza)] = siguiente >= 0 ? siguiente : pieza;
    }
}

} // namespace

void AnotarAnillos()
{
    // Every piece a walk may reach, the same bound as the placement's.
    const int n = int(std::min<std::size_t>(Sesiones.size(), MaxSesiones));
    constexpr std::int32_t SinVer = -2;
    constexpr std::int32_t EnCamino = -3;
    AnillosNotados.assign(std::size_t(n), SinVer);
    primeras.assign(std::size_t(n), -1);
    reales.assign(std::size_t(n), -1);
    std::vector<int> camino;
    for (int i = 0; i < n; ++i) {
        // Follows the links from i until they leave the table or meet a
        // piece seen before: a piece of this very walk closes a ring.
        camino.clear();
        int k = i;
        while (k >= 0 && k < n && AnillosNotados[std::size_t(k)] == SinVer) {
            AnillosNotados[std::size_t(k)] = EnCamino;
            camino.push_back(k);
            k = Sesiones[std::size_t(k)].Siguiente;
        }
        std::size_t cerrado = camino.size();
        int menor = k;
        if (k >= 0 && k < n && AnillosNotados[std::size_t(k)] == EnCamino) {
            cerrado = std::size_t(std::ranges::find(camino, k) - camino.begin());
            menor = *std::min_element(camino.begin() + std::ptrdiff_t(cerrado), camino.end());
        }
        for (std::size_t c = 0; c < camino.size(); ++c)
            AnillosNotados[std::size_t(camino[c])] = c < cerrado ? -1 : menor;
        const std::span<const int> ciclo = std::span(camino).subspan(cerrado);
        anotarPrimeras(ciclo);
        const auto enCiclo = std::int32_t(
            std::ranges::count_if(ciclo, [](int pieza) { return esReal(Sesiones[std::size_t(pieza)]); }));
        for (const int pieza : ciclo)
            reales[std::size_t(pieza)] = enCiclo;
    }
}

void OlvidarAnillos()
{
    std::vector<std::int32_t>().swap(AnillosNotados);
    std::vector<std::int32_t>().swap(primeras);
    std::vector<std::int32_t>().swap(reales);
}

