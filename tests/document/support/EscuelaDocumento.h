#pragma once

// A small school in the core tables, with a solution in hand: placed and
// unplaced sessions, a two-piece ring, a teacher to be chosen, a connection,
// free texts and comments. Shared by the document tests and the fuzzing
// seeds. The tables must be allocated.

#include "core/Colocacion.h"
#include "core/Conexiones.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <cstring>
#include <string_view>

namespace escuela {

struct Variante
{
    bool bandas = false;      // two time frames, the second group in frame 1
    bool mediasHoras = false; // half-hour mode, pieces one slot long
    bool sinSolucion = false; // no session pieces at all (UltimaSesion -1)
};

inline void entidad(std::vector<Entidad> &tabla, int i, std::string_view abrev, char codigo = '.')
{
    Entidad &e = tabla[std::size_t(i)];
    e.ID = i;
    e.N = 10 * (i + 1);
    setField(e.ABREV, QByteArrayView(abrev));
    std::memset(e.Cuad, codigo, sizeof e.Cuad);
}

inline void linea(int i, std::string_view asig, std::string_view grup, std::string_view prof,
                  std::string_view aula, int nomAsg, int grupo, int profesor, int sala)
{
    Asig &a = Asigs[std::size_t(i)];
    a.ID = i;
    setField(a.ASIG, QByteArrayView(asig));
    setField(a.GRUP, QByteArrayView(grup));
    setField(a.PROF, QByteArrayView(prof));
    setField(a.AULA[0], QByteArrayView(aula));
    setField(a.NHORAS, "2");
    setField(a.SESI, "11");
    a.NomAsg = nomAsg;
    a.Grupo = grupo;
    a.Prof = profesor;
    a.Aula = sala;
}

// Pieces desde .. desde + n - 1 as one ring of consecutive units.
inline void anillo(int desde, int n, int asig, int unidad)
{
    const Asig &a = Asigs[std::size_t(asig)];
    for (int k = 0; k < n; ++k) {
        Sesion &s = Sesiones[std::size_t(desde + k)];
        s.Asig = asig;
        s.NomAsg = a.NomAsg;
        s.Grupo = a.Grupo;
        s.Prof = a.Prof;
        s.Aula = a.Aula;
        s.Inicio = -1;
        s.Duracion = std::int8_t(unidad);
        s.Pieza = std::int16_t(k);
        s.Unidades = std::int16_t(n);
        s.Siguiente = k == 0 ? desde + n - 1 : desde + k - 1;
        s.Banda = std::int8_t(Grupos[std::size_t(a.Grupo)].BANDAH);
    }
}

inline void crear(const Variante &v = {})
{
    MediasHoras = v.mediasHoras ? 1 : 0;
    UsarBandas = v.bandas ? 1 : 0;
    MaxHorasDia = 4;
    Cortes[0] = 3;
    ReconstruirBloques();

    const char *nombres[] = {"MAT", "LEN", "EF"};
    for (int i = 0; i < 3; ++i) {
        NomAsg &n = NomAsgs[std::size_t(i)];
        n.ID = i;
        setField(n.ABREV, nombres[i]);
        setField(n.NOMBRE, QByteArray("Asignatura ") + nombres[i]);
        n.COLORFONDO = 0x00FF00 + i;
    }
    NNomAsgs = 3;
    entidad(Grupos, 0, "1A");
    entidad(Grupos, 1, "1B");
    for (Entidad *g : {&Grupos[0], &Grupos[1]}) {
        setField(g->DatosGrupo.NIVEL, "ESO");
        setField(g->DatosGrupo.CURSO, "1");
    }
    Grupos[1].BANDAH = v.bandas ? 1 : 0;
    NGrupos = 2;
    entidad(Profes, 0, "P1");
    entidad(Profes, 1, "P2");
    entidad(Profes, 2, "P3");
    setField(Profes[0].DEPART, "CIENCIAS");
    std::memset(Profes[1].Cuad + 6, 'x', 2);
    NProfes = 3;
    entidad(Aulas, 0, "A1");
    entidad(Aulas, 1, "A2", '2');
    NAulas = 2;

    linea(0, "MAT", "1A", "P1", "A1", 0, 0, 0, 0);
    linea(1, "LEN", "1B", "P2", "A2", 1, 1, 1, 1);
    linea(2, "EF", "1A", "*", "A2", 2, 0, Indeterminado, 1);
    linea(3, "LEN", "1A", "P3", "A1", 1, 0, 2, 0);
    Asigs[3].NCON = 1;
    setField(Asigs[3].SESICON, "1");
    NAsigs = 4;

    AsigProf &ap = AsigProfs[0];
    ap.ID = 0;
    ap.NomAsg = 2;
    setField(ap.ASIG, "EF");
    setField(ap.NIVEL, "ESO");
    setField(ap.CURSO, "1");
    ap.Prof[0] = 2;
    setField(ap.PR[0], "P3");
    ap.NGR[0] = 2;
    NAsigProfs = 1;

    setField(ComentarioSoluc[1], "Datos de prueba");
    setField(ComentarioSoluc[0], "Primera soluci\xF3n");
    ComentariosEnt[1].Tipo = 'P';
    ComentariosEnt[1].ID = 0;
    setField(ComentariosEnt[1].Texto, "Tutor de 1A");

    TextoLibre &t = TextosLibres[4];
    t.Slot = 9;
    t.Grupo = 1;
    setField(t.Lineas[0], "Recreo");
    setField(t.Lineas[2], "Patio");

    if (v.sinSolucion) {
        UltimaSesion = -1;
        return;
    }
    const int unidad = v.mediasHoras ? 1 : 2;
    anillo(0, 2, 0, unidad); // a session of two units
    anillo(2, 1, 1, unidad);
    anillo(3, 1, 2, unidad); // its teacher is chosen by the generation
    Sesiones[3].ProfElegido = 2;
    anillo(4, 1, 3, unidad); // left unplaced
    UltimaSesion = 4;
    SesionesCreadas = 1;
    ColocarAnillo(0, 0);
    ColocarAnillo(2, 14);
    ColocarAnillo(3, 26);
    Sesiones[2].Flags = FlagFijada | FlagMarcada;
}

// What the checks before a run ask of the school and `crear` leaves out:
// every subject weighted, the PE teacher given, no connection of a single
// line.
inline void aptaParaGenerar()
{
    for (int i = 0; i < NNomAsgs; ++i)
        NomAsgs[std::size_t(i)].POND = 1;
    setField(Asigs[2].PROF, "P3");
    Asigs[2].Prof = 2;
    NAsigProfs = 0;
    Asigs[3].NCON = Ninguno;
    setField(Asigs[3].SESICON, "");
}

} // namespace escuela
