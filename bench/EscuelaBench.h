#pragma once

// A school of n groups, teachers and rooms with 10 n class lines and 20 n
// placed pieces in rings of two, built straight into the core tables; at
// n = 1000 every table is full. Shared by the benchmarks.

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Conexiones.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <cstring>

inline void entidades(std::vector<Entidad> &tabla, int n, const char *prefijo)
{
    for (int i = 0; i < n; ++i) {
        Entidad &e = tabla[std::size_t(i)];
        e.ID = i;
        setField(e.ABREV, QByteArray(prefijo) + QByteArray::number(i));
        std::memset(e.Cuad, '.', sizeof e.Cuad);
    }
}

// n groups, teachers and rooms, 10 n class lines and 20 n pieces in rings
// of two, all of them placed; at n = 1000 every table is full.
inline void escuela(int n)
{
    NumDias = 5;
    NumHoras = 8;
    ReconstruirBloques();
    // One-hour periods from 08:00.
    for (int s = 0; s < FilasMarco; ++s) {
        FilaMarco &f = MarcosHorarios[0][s];
        const int minutos = 8 * 60 + 30 * s;
        setField(f.HORA, QByteArray::number(minutos / 60).rightJustified(2, '0') + ':'
                             + QByteArray::number(minutos % 60).rightJustified(2, '0'));
        setField(f.DURA, s % 2 == 0 ? "60" : "30");
    }
    entidades(Grupos, n, "G");
    entidades(Profes, n, "P");
    entidades(Aulas, n, "A");
    NGrupos = NProfes = NAulas = n;
    for (int i = 0; i < 100; ++i) {
        NomAsgs[std::size_t(i)].ID = i;
        NomAsgs[std::size_t(i)].POND = 1;
        setField(NomAsgs[std::size_t(i)].ABREV, "S" + QByteArray::number(i));
    }
    NNomAsgs = 100;
    const int lineas = 10 * n;
    for (int i = 0; i < lineas; ++i) {
        Asig &a = Asigs[std::size_t(i)];
        a.ID = i;
        a.NomAsg = i % 100;
        a.Grupo = i / 10;
        // The k-th line of every group sits at the k-th place of the week:
        // giving each teacher and room one line of each k keeps the week
        // free of clashes.
        const int k = i % 10;
        a.Prof = (a.Grupo + n / 10 * k) % n;
        a.Aula = (a.Grupo + n / 10 * k + 37) % n;
        setField(a.ASIG, NomAsgs[std::size_t(a.NomAsg)].ABREV);
        setField(a.GRUP, Grupos[std::size_t(a.Grupo)].ABREV);
        setField(a.PROF, Profes[std::size_t(a.Prof)].ABREV);
        setField(a.AULA[0], Aulas[std::size_t(a.Aula)].ABREV);
        setField(a.NHORAS, "2");
        setField(a.SESI, "2");
    }
    NAsigs = lineas;
    for (int i = 0; i < 2 * lineas; ++i) {
        Sesion &s = Sesiones[std::size_t(i)];
        const Asig &a = Asigs[std::size_t(i / 2)];
        s.Asig = a.ID;
        s.NomAsg = a.NomAsg;
        s.Grupo = a.Grupo;
        s.Prof = a.Prof;
        s.Aula = a.Aula;
        s.Inicio = -1;
        s.Duracion = 2;
        s.Pieza = std::int16_t(i % 2);
        s.Unidades = 2;
        s.Siguiente = i % 2 == 0 ? i + 1 : i - 1;
    }
    UltimaSesion = 2 * lineas - 1;
    AnotarAnillos();
    // Each group's ten lines one after another through its week.
    for (int i = 0; i < 2 * lineas; i += 2)
        ColocarAnillo(i, ((i / 2) % 10) * 4);
}

// Flexible connection c of the school over its week of columns: every one of
// its niveles levels porNivel lines in columns of its own; the last level
// also a line in every other column before its own.
inline void conexionPorNiveles(int c, int niveles, int porNivel)
{
    Conex &h = Conexiones[std::size_t(c)];
    h.Tipo = 1;
    h.Filas = niveles;
    h.Columnas = NumDias * NumHoras * 2;
    CeldaConex vacia;
    VaciarCeldaConex(vacia);
    RejillasConex[std::size_t(c)].assign(std::size_t((niveles + 1) * h.Columnas), vacia);
    const auto poner = [&](int nivel, int columna, int linea) {
        CeldaConex &celda = *ObtenerCeldaConex(c, nivel, columna);
        celda.Asig = linea;
        celda.Unidad = 2;
        celda.Pieza = 0;
        celda.Longitud = 1;
    };
    for (int k = 0; k < niveles; ++k)
        for (int j = 0; j < porNivel; ++j)
            poner(k, k * porNivel + j, k * porNivel + j);
    for (int x = 0; x < (niveles - 1) * porNivel; x += 2)
        poner(niveles - 1, x, 100 + x);
    AgruparColumnasConex(c);
}
