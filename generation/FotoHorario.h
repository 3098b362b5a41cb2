#pragma once

// The timetable as it stood at one moment, to go back to: every piece with
// its start, rooms, teacher and marks, and the groups given so far to each
// teacher of a class line whose teacher is to be chosen. Taking it copies
// the pieces; going back takes out and puts back only the rings that
// changed since.

#include "core/Registros.h"

#include <array>
#include <cstdint>
#include <vector>

class FotoHorario
{
public:
    // Copies the timetable as it stands now.
    void tomar();
    // Puts every ring that changed since the copy back as it stood then:
    // first all of them out, then each back, from the top ring down.
    void restaurar() const;
    // The pieces as they stood.
    const std::vector<Sesion> &piezas() const { return m_piezas; }

private:
    std::vector<Sesion> m_piezas;
    std::vector<std::array<std::uint8_t, 10>> m_gruposDados; // per row of the teachers to choose from
};
