#include "core/Nucleo.h"
#include "core/Tablas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <utility>

namespace {

TEST(Ocupacion, EveryLayerAndSlotIsItsOwnCell)
{
    Ocupacion aula(CapasAula);
    ASSERT_EQ(aula.capas(), CapasAula);
    for (int capa = 0; capa < CapasAula; ++capa)
        for (int slot = 0; slot < MaxSlots; ++slot)
            ASSERT_EQ(aula.celda(capa, slot), -1);

    for (int capa = 0; capa < CapasAula; ++capa)
        for (int slot = 0; slot < MaxSlots; ++slot)
            aula.poner(capa, slot, capa * 1000 + slot);

    const Ocupacion &leida = aula;
    for (int capa = 0; capa < CapasAula; ++capa)
        for (int slot = 0; slot < MaxSlots; ++slot)
            ASSERT_EQ(leida.celda(capa, slot), capa * 1000 + slot);
}

// Emptying skips the layers nobody wrote to: whatever was written, in
// whatever order of layers, reads as empty afterwards.
TEST(Ocupacion, EmptyingClearsEveryCellWrittenOnRandomUse)
{
    std::mt19937 azar(18);
    Ocupacion aula(CapasAula);
    for (int ronda = 0; ronda < 50; ++ronda) {
        for (int k = int(azar() % 20); k > 0; --k)
            aula.poner(int(azar() % CapasAula), int(azar() % MaxSlots), int(azar() % 1000));
        aula.vaciar();
        for (int capa = 0; capa < CapasAula; ++capa)
            for (int slot = 0; slot < MaxSlots; ++slot)
                ASSERT_EQ(std::as_const(aula).celda(capa, slot), -1) << ronda << " " << capa << " " << slot;
    }
}

// The bits of held slots answer for the cells at every step: a piece
// written, a cell freed, a stray negative value, a layer first written above
// free ones, the grid emptied, copied or moved.
TEST(Ocupacion, TheHeldBitsFollowEveryCell)
{
    const auto comprobar = [](const Ocupacion &o, const char *que) {
        for (int capa = 0; capa < o.capas(); ++capa)
            for (int slot = 0; slot < MaxSlots; ++slot) {
                const bool bit = (o.tomadas(capa)[std::size_t(slot / 64)] >> (slot % 64)) & 1;
                ASSERT_EQ(bit, o.celda(capa, slot) >= 0) << que << " " << capa << " " << slot;
            }
    };
    std::mt19937 azar(62);
    Ocupacion aula(CapasAula);
    comprobar(aula, "new");
    for (int ronda = 0; ronda < 40; ++ronda) {
        for (int k = int(azar() % 200); k > 0; --k) {
            const int capa = int(azar() % CapasAula);
            const int slot = int(azar() % MaxSlots);
            aula.poner(capa, slot, int(azar() % 5) - 2); // -2, -1, 0, 1 or 2
        }
        comprobar(aula, "written");
        const Ocupacion copia(aula);
        comprobar(copia, "copy");
        if (ronda % 10 == 9) {
            aula.vaciar();
            comprobar(aula, "emptied");
        }
    }
    const Ocupacion movida(std::move(aula));
    comprobar(movida, "moved");
}

// The bits of a stretch of slots answer, bit for bit, whether any of the
// layers asked for holds a piece there: stretches starting at every slot,
// inside one word, across two and ending on the last slot, of one slot up to
// 64, over a few layers of a grid filled, partly freed and refilled at random.
TEST(Ocupacion, TheBitsOfAStretchFollowTheCellsOfTheLayersAsked)
{
    std::mt19937 azar(19);
    Ocupacion aula(CapasAula);
    for (int ronda = 0; ronda < 6; ++ronda) {
        for (int k = int(azar() % 300); k > 0; --k)
            aula.poner(int(azar() % 3), int(azar() % MaxSlots), int(azar() % 4) - 1); // -1 frees a cell
        const Ocupacion &leida = aula;
        for (const int hasta : {0, 1, 2, 3, CapasAula})
            for (const int cuantos : {1, 2, 23, 40, 63, 64})
                for (int desde = 0; desde + cuantos <= MaxSlots; ++desde) {
                    const std::uint64_t bits = leida.tomadasEntre(hasta, desde, cuantos);
                    for (int y = 0; y < 64; ++y) {
                        bool tomada = false;
                        for (int capa = 0; capa < hasta && y < cuantos; ++capa)
                            tomada = tomada || leida.celda(capa, desde + y) >= 0;
                        ASSERT_EQ(((bits >> y) & 1) != 0, tomada)
                            << ronda << " layers " << hasta << " from " << desde << " count " << cuantos << " bit " << y;
                    }
                }
    }
}

// A grid handed around by value (saved and restored by the undo tests, moved
// into a table by the data windows) reads cell for cell like the one it came
// from, and stays its own: layers never written, below or above a written one,
// read free through either kind of access.
TEST(Ocupacion, CopiesAndMovesReadLikeTheOriginalAndStayApart)
{
    Ocupacion aula(CapasAula);
    const Ocupacion &leida = aula;
    EXPECT_EQ(leida.celda(CapasAula - 1, MaxSlots - 1), -1);
    aula.poner(3, 7, 12);
    aula.poner(0, MaxSlots - 1, 4);

    const auto esperado = [](int capa, int slot) {
        return capa == 3 && slot == 7 ? 12 : capa == 0 && slot == MaxSlots - 1 ? 4 : -1;
    };
    const auto comprobar = [&](const Ocupacion &o, const char *que) {
        ASSERT_EQ(o.capas(), CapasAula) << que;
        for (int capa = 0; capa < CapasAula; ++capa)
            for (int slot = 0; slot < MaxSlots; ++slot)
                ASSERT_EQ(o.celda(capa, slot), esperado(capa, slot)) << que << " " << capa << " " << slot;
    };

    Ocupacion copia(aula);
    Ocupacion asignada;
    asignada = aula;
    comprobar(aula, "original");
    comprobar(copia, "copy");
    comprobar(asignada, "assigned");

    copia.poner(5, 1, 9);
    asignada.vaciar();
    comprobar(aula, "original after the copies changed");
    EXPECT_EQ(std::as_const(asignada).celda(3, 7), -1);

    Ocupacion movida(std::move(aula));
    comprobar(movida, "moved");
    Ocupacion reasignada;
    reasignada = std::move(movida);
    comprobar(reasignada, "move-assigned");

    // Reading a high layer through a writable grid leaves it and those below free.
    Ocupacion grupo(NumMarcos);
    EXPECT_EQ(grupo.celda(NumMarcos - 1, 0), -1);
    EXPECT_EQ(std::as_const(grupo).celda(0, 0), -1);
    grupo.poner(NumMarcos - 1, 0, 2);
    EXPECT_EQ(std::as_const(grupo).celda(0, 0), -1);
    EXPECT_EQ(std::as_const(grupo).celda(NumMarcos - 1, 0), 2);
    EXPECT_EQ(Ocupacion().capas(), 0);

    // A grid never written has no cells yet: it and its copy get their own
    // at their first writes.
    Ocupacion nueva(CapasAula);
    Ocupacion deNueva(nueva);
    deNueva.poner(2, 5, 7);
    EXPECT_EQ(std::as_const(nueva).celda(2, 5), -1);
    EXPECT_FALSE(nueva.tomada(2, 5));
    nueva.poner(2, 5, 8);
    EXPECT_EQ(std::as_const(deNueva).celda(2, 5), 7);
    EXPECT_EQ(std::as_const(nueva).celda(2, 5), 8);
}

// What is worked out from a grid is kept with its stamp: every way the
// cells may change gives a stamp never seen before, and a copy, holding the
// same cells, keeps its original's.
TEST(Ocupacion, TheStampChangesWithTheCellsAndNowhereElse)
{
    Ocupacion aula(CapasAula);
    Ocupacion otra(CapasAula);
    std::set<std::uint64_t> vistos{aula.sello(), otra.sello()};
    EXPECT_EQ(vistos.size(), 2u);
    const auto nuevo = [&](const Ocupacion &o, const char *que) {
        EXPECT_TRUE(vistos.insert(o.sello()).second) << que;
    };

    const std::uint64_t antes = aula.sello();
    EXPECT_EQ(std::as_const(aula).celda(2, 5), -1);
    EXPECT_EQ(aula.sello(), antes) << "a read through a const grid";
    aula.poner(2, 5, 3);
    nuevo(aula, "a write");
    const Ocupacion copia(aula);
    EXPECT_EQ(copia.sello(), aula.sello());
    Ocupacion asignada;
    asignada = aula;
    EXPECT_EQ(asignada.sello(), aula.sello());
    asignada.vaciar();
    nuevo(asignada, "emptied");
    const std::uint64_t deAula = aula.sello();
    Ocupacion movida(std::move(aula));
    EXPECT_EQ(movida.sello(), deAula);
    nuevo(aula, "moved from");
    otra = std::move(movida);
    EXPECT_EQ(otra.sello(), deAula);
    nuevo(movida, "move-assigned from");
}

// The writers of many cells at once leave every cell, bit and stamp as the
// same work done cell by cell with poner would: a stretch put with and
// without stopping at a refused cell, the picked cells of a bit word freed,
// a slot's picked uses taken out with the uses above moving down (two picked
// uses one above the other: the second, moved into the freed layer, stays
// until the next call). On random grids whose upper layers were never
// written, with stray negative values; the stamp is new whenever a cell was
// written and kept when none was.
TEST(Ocupacion, TheWritersOfManyCellsMatchWritingCellByCell)
{
    std::mt19937 azar(27);
    constexpr int Capas = 5;
    Ocupacion rejilla(CapasAula);
    Ocupacion modelo(CapasAula);
    std::set<std::uint64_t> vistos;
    const auto elegida = [](std::int32_t c) { return c % 3 == 0; }; // never -1
    for (int paso = 0; paso < 3000; ++paso) {
        if (paso % 500 == 0) {
            rejilla.vaciar();
            modelo.vaciar();
        }
        const int capa = int(azar() % Capas);
        const int slot = int(azar() % MaxSlots);
        const std::uint64_t antes = rejilla.sello();
        bool escrita = false;
        switch (azar() % 4) {
        case 0: { // one cell, to build up random grids
            const std::int32_t pieza = int(azar() % 7) - 2;
            rejilla.poner(capa, slot, pieza);
            modelo.poner(capa, slot, pieza);
            escrita = true;
            break;
        }
        case 1: {
            const int hasta = std::min(MaxSlots, slot + int(azar() % 70));
            const std::int32_t pieza = int(azar() % 5);
            const bool parar = azar() % 2 == 0;
            const auto admite = [&](std::int32_t c) { return c == -1 || c == pieza; };
            bool todas = true;
            for (int x = slot; x < hasta; ++x) {
                if (!admite(modelo.celda(capa, x))) {
                    todas = false;
                    if (parar)
                        break;
                    continue;
                }
                modelo.poner(capa, x, pieza);
                escrita = true;
            }
            ASSERT_EQ(rejilla.ponerTramo(capa, slot, hasta, pieza, parar, admite), todas) << paso;
            break;
        }
        case 2: {
            const int palabra = slot / 64;
            const std::uint64_t candidatas = std::uint64_t(azar()) << 32 | azar();
            for (int k = 0; k < 64 && palabra * 64 + k < MaxSlots; ++k) {
                const std::int32_t c = modelo.celda(capa, palabra * 64 + k);
                if ((candidatas >> k) & 1 && c >= 0 && elegida(c)) {
                    modelo.poner(capa, palabra * 64 + k, -1);
                    escrita = true;
                }
            }
            rejilla.quitarEnPalabra(capa, palabra, candidatas, elegida);
            break;
        }
        default: {
            int alto = CapasAula;
            while (alto > 0 && !modelo.tomada(alto - 1, slot))
                --alto;
            for (int c = 0; c < alto; ++c) {
                if (!modelo.tomada(c, slot) || !elegida(modelo.celda(c, slot)))
                    continue;
                for (int k = c; k + 1 < alto; ++k)
                    modelo.poner(k, slot, modelo.celda(k + 1, slot));
                modelo.poner(--alto, slot, -1);
                escrita = true;
            }
            rejilla.quitarApilando(slot, elegida);
        }
        }
        if (escrita)
            EXPECT_TRUE(vistos.insert(rejilla.sello()).second) << paso;
        else
            EXPECT_EQ(rejilla.sello(), antes) << paso;
        const Ocupacion &leida = rejilla;
        for (int c = 0; c < CapasAula; ++c)
            for (int x = 0; x < MaxSlots; ++x) {
                ASSERT_EQ(leida.celda(c, x), std::as_const(modelo).celda(c, x)) << paso << " " << c << " " << x;
                ASSERT_EQ(leida.tomada(c, x), leida.celda(c, x) >= 0) << paso << " " << c << " " << x;
            }
    }
}

template <class R>
bool mismosBytes(const std::vector<R> &a, const std::vector<R> &b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(R)) == 0;
}

template <class R>
unsigned char &ultimoByte(R &registro)
{
    return reinterpret_cast<unsigned char *>(&registro)[sizeof(R) - 1];
}

std::vector<std::int32_t> celdas(const std::vector<Ocupacion> &rejillas)
{
    std::vector<std::int32_t> todas;
    for (const Ocupacion &o : rejillas)
        for (int capa = 0; capa < o.capas(); ++capa)
            for (int slot = 0; slot < MaxSlots; ++slot)
                todas.push_back(o.celda(capa, slot));
    return todas;
}

// The emptied tables and grids equal freshly allocated ones, whatever
// records and cells a document or a placement used.
TEST(VaciarTablas, LeavesWhatAFreshAllocationHasAfterRandomUse)
{
    ASSERT_TRUE(ReiniciarNucleo());
    const auto grupos = Grupos;
    const auto aulas = Aulas;
    const auto asigs = Asigs;
    const auto sesiones = Sesiones;
    const auto nomAsgs = NomAsgs;
    const auto textos = TextosLibres;
    const auto rejillasAulas = celdas(OcupacionAulas);
    const auto rejillasGrupos = celdas(OcupacionGrupos);

    std::mt19937 azar(18);
    for (int ronda = 0; ronda < 3; ++ronda) {
        for (int k = 0; k < 300; ++k) {
            Grupos[azar() % Grupos.size()].Cuad[azar() % MaxSlots] = 'x';
            Aulas[azar() % Aulas.size()].ID = 3;
            Asigs[azar() % Asigs.size()].Grupo = 7;
            Sesiones[azar() % Sesiones.size()].Inicio = 9;
            OcupacionAulas[azar() % OcupacionAulas.size()].poner(int(azar() % CapasAula), int(azar() % MaxSlots), 5);
            OcupacionGrupos[azar() % OcupacionGrupos.size()].poner(int(azar() % NumMarcos), int(azar() % MaxSlots), 5);
            // A record that differs in its last byte only is no empty one.
            ultimoByte(Asigs[azar() % Asigs.size()]) ^= 1;
            ultimoByte(NomAsgs[azar() % NomAsgs.size()]) ^= 1;
            ultimoByte(TextosLibres[azar() % TextosLibres.size()]) ^= 1;
        }
        VaciarTablas();
        VaciarSolucion(true);
        EXPECT_TRUE(mismosBytes(Grupos, grupos));
        EXPECT_TRUE(mismosBytes(Aulas, aulas));
        EXPECT_TRUE(mismosBytes(Asigs, asigs));
        EXPECT_TRUE(mismosBytes(Sesiones, sesiones));
        EXPECT_TRUE(mismosBytes(NomAsgs, nomAsgs));
        EXPECT_TRUE(mismosBytes(TextosLibres, textos));
        EXPECT_EQ(celdas(OcupacionAulas), rejillasAulas);
        EXPECT_EQ(celdas(OcupacionGrupos), rejillasGrupos);
    }
    LiberarNucleo();
}

} // namespace
