#include "generation/Reparto.h"

#include "generation/GenerationRun.h"
#include "generation/PruebasColocacion.h"

#include "core/Colocacion.h"
#include "core/Numerar.h"
#include "core/Anillos.h"
#include "core/Tablas.h"

#include <algorithm>

namespace {

bool enUso(const Sesion &s)
{
    return PiezaReal(s);
}

// Whether teacher t already teaches another piece of the ring of s. The
// walk stops at the first piece whose own room is that of s: the pieces
// after it share a room with s, not a time.
bool daClaseEnAnillo(int s, std::int32_t t)
{
    const Sesion &propia = Sesiones[std::size_t(s)];
    bool conflicto = false;
    RecorrerAnillo(propia.Siguiente, [&](int i, const Sesion &q) {
        if (i == s)
            return false;
        if (IndiceValido(q.Aula) && q.Aula == propia.Aula)
            return false;
        for (const std::int32_t suyo : {q.Prof, q.ProfReasignado, q.ProfElegido})
            if (IndiceValido(suyo) && suyo == t)
                conflicto = true;
        return !conflicto;
    });
    return conflicto;
}

// True when judging ring a at slot in full, which would change nothing but
// the list, is sure to find the slot not free: sure when a piece's marks
// that never change rule the slot out for its preferences, or, where only a
// free slot helps, a cell it needs is taken.
bool rechazoSinJuicio(GenerationRun &run, int a, int slot, int nivelPreferencias, bool soloLibre)
{
    bool rechazado = false;
    RecorrerAnillo(a, [&](int i, const Sesion &q) {
        if (PiezaReal(q))
            rechazado = (soloLibre && CeldaTomada(q, slot))
                     || MarcasImpidenPreferenciasGuardadas(run, i, slot, nivelPreferencias);
        return !rechazado;
    });
    return rechazado;
}

} // namespace

int RepartirProfesores(GenerationRun &run, int a)
{
    const Sesion &sa = Sesiones[std::size_t(a)];
    const Asig *linea = ObtenerAsig(sa.Asig);
    if (!linea)
        return 1;
    const bool conConexion = linea->NCON != Ninguno;
    const auto sesiones = conConexion ? run.cache.sesionesConex(linea->NCON) : run.cache.sesionesAsig(sa.Asig);

    for (const std::int32_t s : sesiones) {
        Sesion &q = Sesiones[std::size_t(s)];
        if (!enUso(q) || q.Inicio >= 0)
            continue;
        if (IndiceValido(q.NCONFLEX) && !AnillosEquivalentes(s, a))
            continue;
        if (q.Aula == Indeterminado)
            q.AulaElegida = Ninguno;
        if (q.Prof == Indeterminado)
            q.ProfElegido = Ninguno;
    }

    // The unplaced sessions of class line asig take teacher t.
    const auto darALinea = [&](std::int32_t asig, std::int32_t t) {
        for (const std::int32_t i : run.cache.sesionesAsig(asig)) {
            Sesion &q = Sesiones[std::size_t(i)];
            if (q.Inicio < 0)
                q.ProfElegido = t;
        }
    };
    for (const std::int32_t s : sesiones) {
        Sesion &q = Sesiones[std::size_t(s)];
        // A placed session keeps the teacher its cells are marked under.
        if (!enUso(q) || q.Inicio >= 0 || q.Prof < Indeterminado
            || (q.Prof == Indeterminado && IndiceValido(q.ProfElegido)))
            continue;
        if (q.FilaAsigProf < 0 || q.FilaAsigProf >= std::min(NAsigProfs, MaxAsigProfs))
            continue;

        // A class line already placed under a chosen teacher keeps it for
        // the rest of its sessions, with no new group counted.
        std::int32_t yaElegido = Ninguno;
        for (const std::int32_t i : run.cache.sesionesAsig(q.Asig)) {
            const Sesion &otra = Sesiones[std::size_t(i)];
            if (otra.Inicio >= 0 && otra.Prof == Indeterminado && IndiceValido(otra.ProfElegido)) {
                yaElegido = otra.ProfElegido;
                break;
            }
        }
        if (yaElegido != Ninguno) {
            darALinea(q.Asig, yaElegido);
            continue;
        }

        AsigProf &fila = AsigProfs[std::size_t(q.FilaAsigProf)];
        for (int k = 0; k < 10; ++k) {
            const std::int32_t t = fila.Prof[k];
            if (!IndiceValido(t) || daClaseEnAnillo(s, t) || fila.GruposDados[k] >= fila.NGR[k])
                continue;
            ++fila.GruposDados[k];
            darALinea(q.Asig, t);
            break;
        }
    }
    return 1;
}

bool JuicioSinEfectos(const GenerationRun &run, int a)
{
    bool sinEfectos = true;
    RecorrerAnillo(a, [&](int, const Sesion &q) {
        if (PiezaReal(q))
            sinEfectos = q.Aula != Indeterminado && (run.ajustes.GenAvanzada || q.AulaElegida == Ninguno)
                      && !(q.Prof == Indeterminado && ProfEfectivo(q) == Ninguno);
        return sinEfectos;
    });
    return sinEfectos;
}

void EmpezarJuicio(GenerationRun &run, ListaMover lista)
{
    std::ranges::fill(lista, -1);
    run.atenderCandidato();
}

int SesionesAMover(GenerationRun &run, int a, int slot, int nivelPonderacion, int nivelAlternancia,
                   int nivelContiguidad, int nivelPreferencias, ListaMover lista, bool soloLibre)
{
    if (slot == -1)
        return SlotImposible;
    EmpezarJuicio(run, lista);
    // Most candidates at the leaves of the search meet a taken cell, and many
    // elsewhere a forbidden one: read first, those need no judging. The
    // room and pupil notes are left as they were: only judging reads them.
    const bool sinEfectos = JuicioSinEfectos(run, a);
    if (sinEfectos && rechazoSinJuicio(run, a, slot, nivelPreferencias, soloLibre))
        return SlotImposible;
    // Where only a free slot is of use, the first ring found in the way ends
    // the judgement.
    const bool primeraBasta = soloLibre && sinEfectos;

    if (run.Colocando == 1) {
        // A room the ring fixes is taken by that piece's teacher, and the
        // room-to-choose pieces beside it under that teacher share it.
        RecorrerAnillo(a, [&](int, const Sesion &q) {
            if (!PiezaReal(q) || !IndiceValido(q.Aula))
                return true;
            const std::int32_t t = q.Prof == Indeterminado ? q.ProfElegido : q.Prof;
            if (!IndiceValido(t))
                return true;
            if (std::size_t(q.Aula) < AuxAulas.size())
                run.ponerProfAula(q.Aula, t);
            RecorrerAnillo(a, [&](int, Sesion &o) {
                const std::int32_t suyo = o.Prof == Indeterminado ? o.ProfElegido : o.Prof;
                if (PiezaReal(o) && o.Aula == Indeterminado && o.Desplazamiento == q.Desplazamiento && suyo == t)
                    o.AulaElegida = q.Aula;
                return true;
            });
            return true;
        });
    }
    // The pupils each teacher brings, in every mode: rooms to choose are
    // weighed against this ring's.
    run.borrarAlumnos();
    RecorrerAnillo(a, [&](int, const Sesion &q) {
        const std::int32_t t = IndiceValido(q.Prof) ? q.Prof : q.ProfElegido;
        if (PiezaReal(q) && IndiceValido(t) && std::size_t(t) < AuxProfes.size())
            run.sumarAlumnos(t, q.NALUM);
        return true;
    });

    bool falla = false;
    RecorrerAnillo(a, [&](int i, const Sesion &q) {
        if (!PiezaReal(q))
            return true;
        if (ComprobarAlternancia(q, slot, nivelAlternancia) < nivelAlternancia) {
            falla = true;
        } else if (const int m = ConflictosColocacion(run, i, slot, lista, nivelPreferencias, primeraBasta);
                   m >= 10 || (primeraBasta && m > 0)) {
            falla = true;
        } else {
            const Sesion &p = Sesiones[std::size_t(i)];
            falla = CumplePonderacion(run, p, slot, nivelPonderacion) == 0
                 || CumpleContiguidad(run, p, slot, nivelContiguidad) == 0
                 || CumplePreferencias(run, p, slot, nivelPreferencias) == 0
                 || CumpleHorasProfesor(run, -1, &p, slot, run.NivelMinimoSesiones) == 0;
        }
        return !falla;
    });
    if (falla) {
        if (!run.ajustes.GenAvanzada)
            RecorrerAnillo(a, [&](int, Sesion &q) {
                if (PiezaReal(q))
                    q.AulaElegida = Ninguno;
                return true;
            });
        return SlotImposible;
    }
    const auto libre = std::ranges::find(lista, -1);
    return int(libre - lista.begin());
}
