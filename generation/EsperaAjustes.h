#pragma once

// When the repair may try a tight teacher's exact fit. Only a chain that
// has gone some thousands of steps without reaching a better timetable
// tries one: a chain still gaining finishes most schools alone, and a fit
// there only shakes it. A fit after which the chain reached a better
// timetable is worth trying again soon; one that led nowhere is tried again
// only after twice the last wait, so that a teacher refitted over and over
// without gain costs the chain less and less of its time, while a knot the
// fit helps with keeps being worked on.

#include <cstdint>
#include <unordered_map>

class EsperaAjustes
{
public:
    static constexpr std::int64_t PasosSinMejora = 5000; // chain steps
    static constexpr std::int64_t PrimeraEspera = 500;   // chain steps

    // True when prof may be fitted at chain step paso, the chain's best
    // timetable having last improved at step mejora; the wait before the
    // teacher's next try starts then.
    bool puede(std::int32_t prof, std::int64_t paso, std::int64_t mejora)
    {
        if (paso - mejora < PasosSinMejora)
            return false;
        Espera &e = m_esperas[prof];
        if (paso < e.proximo)
            return false;
        e.espera = e.espera == 0 || mejora > e.ultimo ? PrimeraEspera : e.espera * 2;
        e.ultimo = paso;
        e.proximo = paso + e.espera;
        return true;
    }

private:
    struct Espera
    {
        std::int64_t ultimo = 0;  // the step of the last try
        std::int64_t espera = 0;  // the steps waited since, 0 before the first
        std::int64_t proximo = 0; // the first step of the next try
    };
    std::unordered_map<std::int32_t, Espera> m_esperas;
};
