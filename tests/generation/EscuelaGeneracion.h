#pragma once

// A small school for the search's tests: a week of 5 days of 6 hours, a few
// groups, teachers, rooms and class lines, and pieces laid into the table
// and the grids in a line each.

#include "core/EscuelaPrueba.h"

#include "generation/EngineHost.h"
#include "generation/GenerationRun.h"

#include "core/Anillos.h"
#include "core/Apila.h"
#include "core/Colocacion.h"
#include "core/Numerar.h"

#include <cstring>
#include <random>
#include <vector>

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

    // Links one-piece rings into one ring, in the table's way.
    static void unir(std::initializer_list<int> piezas)
    {
        const std::vector<int> v(piezas);
        for (std::size_t i = 0; i < v.size(); ++i)
            Sesiones[std::size_t(v[i])].Siguiente = v[i == 0 ? v.size() - 1 : i - 1];
        AnotarAnillos();
    }

    // A class line of a group of its own taught by teacher prof, whose grid
    // permits only the whole hours starting at the slots given.
    static int lineaEn(int prof, std::initializer_list<int> permitidos)
    {
        const int l = linea({.asig = "MAT"});
        Asig &a = Asigs[std::size_t(l)];
        a.Grupo = grupo("G");
        a.Prof = prof;
        std::memset(a.Cuad, 'z', TamCuad);
        for (const int x : permitidos)
            a.Cuad[x] = a.Cuad[x + 1] = '.';
        return l;
    }
    // A one-hour ring of class line l, its group and teacher.
    static int anilloDe(int l)
    {
        const Asig &a = Asigs[std::size_t(l)];
        return sesion({.asig = l, .grupo = a.Grupo, .prof = a.Prof});
    }

    // The slot of in-day half-hour m of day d.
    static int slot(int dia, int media) { return IndiceSlot(dia, media); }

    // Four groups, four teachers, four rooms and sixteen class lines of one
    // to three sessions: a week of 30 hours holds them with room to spare.
    void escuela(std::mt19937 &azar)
    {
        const char *grupos[] = {"1A", "1B", "2A", "2B"};
        const char *profes[] = {"ANA", "LUIS", "EVA", "JUAN"};
        const char *aulas[] = {"A1", "A2", "A3", "A4"};
        const char *materias[] = {"LEN", "FIS", "HIS", "ING"};
        for (int i = 0; i < 4; ++i) {
            grupo(grupos[i]);
            prof(profes[i]);
            aula(aulas[i]);
            materia(materias[i]);
        }
        const char *distribuciones[] = {"1", "11", "111", "2", "21"};
        const char *horas[] = {"1", "2", "3", "2", "3"};
        for (int g = 0; g < 4; ++g)
            for (int m = 0; m < 4; ++m) {
                const int d = std::uniform_int_distribution<int>(0, 4)(azar);
                const int l = linea({.asig = materias[m], .grup = grupos[g], .prof = profes[(g + m) % 4],
                                     .aula = (g + m) % 2 ? "A*" : aulas[g], .sesi = distribuciones[d]});
                std::strcpy(Asigs[std::size_t(l)].NHORAS, horas[d]);
            }
    }

    // No cell of any grid holds a piece that is not placed there.
    static void sinChoques()
    {
        for (int s = 0; s <= UltimaSesion; ++s) {
            const Sesion &p = Sesiones[std::size_t(s)];
            if (!PiezaReal(p))
                continue;
            ASSERT_GE(p.Inicio, 0) << s;
            for (int x = p.Inicio; x < p.Inicio + p.Duracion; ++x) {
                ASSERT_EQ(OcupacionGrupos[std::size_t(GrupoEfectivo(p))].celda(0, x), s) << s;
                ASSERT_EQ(OcupacionProfes[std::size_t(ProfEfectivo(p))].celda(0, x), s) << s;
            }
        }
    }

    // The run's caches built over the school as it stands.
    void preparar() { ASSERT_TRUE(run.prepararLanzamiento()); }

    // One step of a random walk over the pieces through the real placement
    // code: now and then every grid emptied, else a ring taken out or put
    // somewhere in the week.
    static void pasoAleatorio(const std::vector<int> &piezas, std::mt19937 &azar, int paso)
    {
        const int s = piezas[azar() % piezas.size()];
        if (paso % 100 == 50) {
            VaciarOcupaciones();
            for (const int p : piezas)
                Sesiones[std::size_t(p)].Inicio = -1;
        } else if (azar() % 3 == 0) {
            QuitarAnillo(s);
        } else {
            ColocarAnillo(s, int(azar() % std::uint32_t(SlotsSemana() - 4)));
        }
    }

    HeadlessHost host;
    GenerationRun run{host};
};
