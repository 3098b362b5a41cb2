#pragma once

// The weight figure the advanced search weighs every combination by: the
// placed pieces whose group's day fails the weight test at the run's level.
// Kept between calls, so that a combination costs what it moved: a piece
// is judged again once it moved (placement's notes) or its group's grid
// changed (where the test reads that grid at all), and every piece once the
// run's level or rule of the test did.

#include "generation/LectorMovidas.h"

#include <cstdint>
#include <vector>

class GenerationRun;

class FallosPonderacion
{
public:
    // From the sessions in hand: which group's grid each piece's test reads.
    void preparar();
    // The figure for the timetable as it stands, at the run's level.
    int total(const GenerationRun &run);

private:
    struct Rejilla
    {
        std::int32_t grupo = -1;
        std::uint64_t sello = 0; // 0: never read; grids are stamped from 1
        std::vector<std::int32_t> piezas;
        std::int32_t fallan = 0; // of piezas, those counted as failing
        // Every piece of the group passes whatever its grid holds, at the
        // level of this call.
        bool sinPrueba = false;
    };

    void actualizar(const GenerationRun &run, int s);

    std::vector<Rejilla> m_rejillas;
    std::vector<std::int32_t> m_rejillaDe; // per piece: its group's in m_rejillas, or -1
    std::vector<std::uint8_t> m_fallos; // per piece: 1 when it fails the test
    int m_total = 0;
    int m_nivel = -1;   // the level and rule the kept judgements were made at
    char m_regla = 0;
    LectorMovidas m_notas;
};
