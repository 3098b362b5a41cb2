#include "core/Anillos.h"

#include "core/Tablas.h"

#include "core/Colocacion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Rings at 0-2, at 3 alone and at 4-5: each piece links to the one below,
// the lowest back to the top of its ring.
void layRings()
{
    const int siguiente[] = {2, 0, 1, 3, 5, 4};
    Sesiones.assign(std::size(siguiente), Sesion{});
    for (std::size_t i = 0; i < std::size(siguiente); ++i)
        Sesiones[i].Siguiente = siguiente[i];
    UltimaSesion = int(std::size(siguiente)) - 1;
}

TEST(Anillos, AnilloAnteriorGivesTheIndexBelowTheRing)
{
    layRings();
    const struct
    {
        int n;
        int anterior;
    } cases[] = {{5, 3}, {4, 3}, {3, 2}, {2, -1}, {1, -1}, {0, -1}, {-1, -1}, {-7, -7}, {6, -1}, {40000, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(AnilloAnterior(c.n), c.anterior);
    }
    Sesiones.clear();
}

TEST(Anillos, WalkFromTheTopMeetsEveryRingOnce)
{
    layRings();
    std::vector<int> tops;
    for (int n = UltimaSesion; n >= 0; n = AnilloAnterior(n))
        tops.push_back(n);
    EXPECT_EQ(tops, (std::vector<int>{5, 3, 2}));
    Sesiones.clear();
    UltimaSesion = 0;
}

struct PiezaAnillo
{
    int siguiente;
    int asig; // Ninguno = a filler
    int desde; // column offset + piece number, split over both
};

struct ExtremosCase
{
    const char *nombre;
    std::vector<PiezaAnillo> piezas;
    int s;
    int primera;
    int ultima;
    int reales;
};

// A fresh table of exactly these pieces, so that a read past its end lands
// in the sanitizer's red zone.
void layPiezas(const std::vector<PiezaAnillo> &piezas)
{
    Sesiones = std::vector<Sesion>(piezas.size());
    for (std::size_t i = 0; i < piezas.size(); ++i) {
        Sesiones[i].Siguiente = piezas[i].siguiente;
        Sesiones[i].Asig = piezas[i].asig;
        Sesiones[i].Desplazamiento = std::int16_t(piezas[i].desde / 2);
        Sesiones[i].Pieza = std::int16_t(piezas[i].desde - piezas[i].desde / 2);
    }
}

const ExtremosCase ExtremosCases[] = {
    {"the earliest piece, walking from the middle", {{2, 0, 2}, {0, 0, 0}, {1, 0, 1}}, 2, 1, 0, 3},
    {"a tie goes to the piece met first", {{2, 0, 1}, {0, 0, 1}, {1, 0, 1}}, 1, 1, 2, 3},
    {"fillers are skipped", {{2, 0, 3}, {0, Ninguno, 0}, {1, 0, 2}}, 0, 2, 2, 2},
    {"an offset of 1000 is no position", {{1, 0, 1000}, {0, 0, 1001}}, 0, 0, 1, 2},
    {"only fillers: the piece given", {{2, Ninguno, 0}, {0, Ninguno, 0}, {1, Ninguno, 0}}, 1, 1, 1, 0},
    {"a piece alone", {{0, 0, 5}}, 0, 0, 0, 1},
    {"negative index", {{0, 0, 0}}, -1, -1, -1, 0},
    {"index past the table", {{0, 0, 0}}, 1, -1, -1, 0},
    // Broken rings: the walk never comes back to s and must end anyway.
    // The bounded walk meets piece 1 again at each of its steps.
    {"a link to itself that skips s", {{1, 0, 2}, {1, 0, 1}, {0, 0, 0}}, 0, 1, 1, 4},
    {"a link just past the table", {{3, 0, 2}, {0, 0, 1}, {1, 0, 0}}, 0, 0, 0, 1},
    {"a negative link", {{-3, 0, 2}, {0, 0, 1}, {1, 0, 0}}, 0, 0, 0, 1},
};

TEST(Anillos, RingEndsAndRealPiecesWalkTheRingOnceAndSurviveABrokenOne)
{
    for (const ExtremosCase &c : ExtremosCases) {
        SCOPED_TRACE(c.nombre);
        layPiezas(c.piezas);
        EXPECT_EQ(PrimeraPiezaAnillo(c.s), c.primera);
        EXPECT_EQ(UltimaPiezaAnillo(c.s), c.ultima);
        EXPECT_EQ(PiezasReales(c.s), c.reales);
    }
    Sesiones.clear();
}

// Rings linked in any order, chains that end out of the table or run into a
// ring, fillers, ties and offsets of 1000: what the notes answer must be what
// walking the links answers.
TEST(Anillos, NotedAnswersAreTheWalksAnswers)
{
    std::mt19937 azar(7);
    const auto entre = [&](int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar); };
    for (int tabla = 0; tabla < 300; ++tabla) {
        SCOPED_TRACE(tabla);
        const int n = entre(1, 14);
        std::vector<int> orden(static_cast<std::size_t>(n));
        std::iota(orden.begin(), orden.end(), 0);
        std::shuffle(orden.begin(), orden.end(), azar);
        std::vector<PiezaAnillo> piezas(static_cast<std::size_t>(n));
        // Consecutive runs of the shuffled order become rings, or, now and
        // then, chains whose last link leaves the table or points back into
        // the table at random.
        for (std::size_t i = 0; i < orden.size();) {
            const std::size_t fin = std::min(orden.size(), i + std::size_t(entre(1, 5)));
            for (std::size_t k = i; k < fin; ++k) {
                const int siguiente = k + 1 < fin ? orden[k + 1] : orden[i];
                piezas[std::size_t(orden[k])] = {siguiente, entre(0, 3) == 0 ? Ninguno : entre(0, 5),
                                                 entre(0, 8) == 0 ? 1000 + entre(0, 3) : entre(0, 3)};
            }
            if (entre(0, 5) == 0)
                piezas[std::size_t(orden[fin - 1])].siguiente = entre(0, 1) ? n + entre(0, 2) : entre(0, n - 1);
            i = fin;
        }
        layPiezas(piezas);
        std::vector<int> primeras, reales;
        std::vector<bool> mismos;
        for (int a = -1; a <= n; ++a) {
            primeras.push_back(PrimeraPiezaAnillo(a));
            reales.push_back(PiezasReales(a));
            for (int b = -1; b <= n; ++b)
                mismos.push_back(MismoAnillo(a, b));
        }
        AnotarAnillos();
        for (int a = -1, k = 0; a <= n; ++a) {
            EXPECT_EQ(PrimeraPiezaAnillo(a), primeras[std::size_t(a + 1)]) << "pieza " << a;
            EXPECT_EQ(PiezasReales(a), reales[std::size_t(a + 1)]) << "pieza " << a;
            for (int b = -1; b <= n; ++b, ++k)
                EXPECT_EQ(MismoAnillo(a, b), mismos[std::size_t(k)]) << "piezas " << a << " y " << b;
        }
        OlvidarAnillos();
    }
    Sesiones.clear();
}

} // namespace
