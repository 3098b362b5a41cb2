#pragma once

// A small school for the search's tests: a week of 5 days of 6 hours, a few
// groups, teachers, rooms and class lines, and pieces laid into the table
// and the grids in a line each.

#include "core/EscuelaPrueba.h"

#include "generation/EngineHost.h"
#include "generation/GenerationRun.h"

#include "core/Colocacion.h"
#include "core/Numerar.h"

#include <cstring>

class EscuelaGeneracion : public EscuelaPrueba
{
protected:
    void SetUp() override
    {
        EscuelaPrueba::SetUp();
        NumDias = 5;
        NumHoras = 6;
        std::memset(Cortes, 0, sizeof Cortes);
        UltimaSesion = -1;
    }

    void TearDown() override
    {
        HorasProf.clear();
        PonderacionGrupo.clear();
        EscuelaPrueba::TearDown();
    }

    struct Pieza
    {
        int asig = Ninguno;
        int nomAsg = 0;
        int grupo = Ninguno;
        int prof = Ninguno;
        int aula = Ninguno;
        int medias = 2; // length in half-hours
        int unidades = 1;
        int pieza = 0;
        char tipo = ' ';
    };

    // A one-piece ring at the end of the table; not placed.
    static int sesion(const Pieza &d)
    {
        const int i = ++UltimaSesion;
        Sesion &s = Sesiones[std::size_t(i)];
        s = SesionVacia();
        s.Asig = d.asig;
        s.NomAsg = d.nomAsg;
        s.Grupo = d.grupo;
        s.Prof = d.prof;
        s.Aula = d.aula;
        s.Duracion = std::int8_t(d.medias);
        s.Unidades = std::int16_t(d.unidades);
        s.Pieza = std::int16_t(d.pieza);
        s.TIPO = d.tipo;
        s.Siguiente = i;
        s.Inicio = -1;
        return i;
    }

    static int colocada(const Pieza &d, int slot)
    {
        const int i = sesion(d);
        ColocarAnillo(i, slot);
        EXPECT_EQ(Sesiones[std::size_t(i)].Inicio, slot);
        return i;
    }

    // The slot of in-day half-hour m of day d.
    static int slot(int dia, int media) { return IndiceSlot(dia, media); }

    // The run's caches built over the school as it stands.
    void preparar() { ASSERT_TRUE(run.prepararLanzamiento()); }

    HeadlessHost host;
    GenerationRun run{host};
};
