#include "core/Anillos.h"

#include "core/Tablas.h"

#include <gtest/gtest.h>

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
    } cases[] = {{5, 3}, {4, 3}, {3, 2}, {2, -1}, {1, -1}, {0, -1}, {-1, -1}, {-7, -7}};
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

} // namespace
