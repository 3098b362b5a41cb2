#pragma once

// The small school of EscuelaDocumento.h as a user would have entered it,
// data without a solution: everything the checks ask of a school is there,
// each group's letter and the clock of the day among it, so that opening
// it finds nothing to mend. The screenshot scripts picture it. The tables
// must be allocated and the structure at its defaults.

#include "document/support/EscuelaDocumento.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace escuela {

inline void completa()
{
    crear({.sinSolucion = true});
    aptaParaGenerar();
    const char *nombres[] = {"Ana Ruiz", "Luis Prieto", "Marta Gil"};
    for (int i = 0; i < 3; ++i)
        setField(Profes[std::size_t(i)].NOMBRE, nombres[i]);
    setField(Grupos[0].DatosGrupo.GRUPO, "A");
    setField(Grupos[1].DatosGrupo.GRUPO, "B");
    // Three periods, the break at the cut, three more.
    const int inicios[] = {8 * 60, 9 * 60, 10 * 60, 11 * 60 + 30, 12 * 60 + 30, 13 * 60 + 30};
    for (int periodo = 0; periodo < std::min(NumHoras, int(std::size(inicios))); ++periodo)
        for (const int media : {0, 1}) {
            FilaMarco &f = MarcosHorarios[0][2 * periodo + media];
            f.InicioMin = inicios[periodo] + 30 * media;
            f.DuracionMin = media ? 30 : 60;
            char hora[16];
            std::snprintf(hora, sizeof hora, "%02d:%02d", f.InicioMin / 60, f.InicioMin % 60);
            setField(f.HORA, hora);
            f.LongHora = 5;
            setField(f.DURA, media ? "30" : "60");
            f.LongDura = 2;
        }
    SesionesCreadas = 0;
}

} // namespace escuela
