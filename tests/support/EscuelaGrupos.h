#pragma once

// A school built in code for the generation window and the benchmarks:
// `grupos` groups of 25 one-hour sessions a week (5 days of 6 hours) in six
// coloured subjects, each group in its own room, teachers taking about 18
// hours each. Nothing is placed; the sessions are built by the run. The
// tables must be allocated.

#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <cstring>

namespace escuelaGrupos {

// The subjects' colours (0x00BBGGRR).
inline constexpr std::int32_t Colores[6] = {0x3030E0, 0x30B030, 0xE06020, 0x20C0E0, 0xC040C0, 0x808080};

inline void entidades(std::vector<Entidad> &tabla, int &cuenta, int n, const char *prefijo)
{
    for (int i = 0; i < n; ++i) {
        Entidad &e = tabla[std::size_t(i)];
        e.ID = i;
        setField(e.ABREV, QByteArray(prefijo) + QByteArray::number(i));
        setField(e.NOMBRE, QByteArray(prefijo) + QByteArray::number(i));
        std::memset(e.Cuad, '.', sizeof e.Cuad);
    }
    cuenta = n;
}

inline void crear(int grupos)
{
    VaciarTablas();
    NumDias = 5;
    NumHoras = 6;
    ReconstruirBloques();
    const int profes = std::clamp(grupos * 25 / 18, 1, MaxProfes);
    entidades(Grupos, NGrupos, grupos, "G");
    entidades(Profes, NProfes, profes, "P");
    entidades(Aulas, NAulas, grupos, "A");
    const int horas[] = {5, 5, 4, 4, 4, 3};
    for (int m = 0; m < 6; ++m) {
        NomAsg &n = NomAsgs[std::size_t(m)];
        n.ID = m;
        n.POND = 1;
        setField(n.ABREV, "S" + QByteArray::number(m));
        setField(n.NOMBRE, "S" + QByteArray::number(m));
        n.COLORFONDO = Colores[m];
    }
    NNomAsgs = 6;
    int linea = 0;
    for (int g = 0; g < grupos; ++g)
        for (int m = 0; m < 6; ++m, ++linea) {
            Asig &a = Asigs[std::size_t(linea)];
            a = AsigVacia();
            a.ID = linea;
            setField(a.ASIG, NomAsgs[std::size_t(m)].ABREV);
            setField(a.GRUP, Grupos[std::size_t(g)].ABREV);
            setField(a.PROF, Profes[std::size_t(linea % profes)].ABREV);
            setField(a.AULA[0], Aulas[std::size_t(g)].ABREV);
            setField(a.NHORAS, QByteArray::number(horas[m]));
            setField(a.SESI, QByteArray(horas[m], '1'));
        }
    NAsigs = linea;
    ClavesPendientes = 1;
    ArchivoModificado = 1;
}

} // namespace escuelaGrupos
