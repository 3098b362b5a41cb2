#pragma once

// The failure path's memory of the last ring the placing walk could not
// place. A failed attempt undoes all it did, so the automatic restart meets
// the same timetable again: a ring that fails once more from it is tried one
// strength deeper at each new attempt, up to the highest, and after that by
// the repair (Reparacion.h). The first deeper attempt tries the repair first,
// within a small budget (SondearReparacion): a ring it places needs no
// deeper search, nor does the run count as having needed the repair, so the
// next ring that fails is tried the same way; a ring it does not place is
// searched as it would have been. Once a run has needed the repair after
// the highest strength, a ring that fails once more goes to the repair at
// once, and from then on to the highest strength and the repair in turn.

#include <cstdint>

inline constexpr int PotenciaMaxima = 6;
// The displacements an attempt deeper than the window's strength may make:
// the deepest attempts could otherwise search for minutes before failing.
inline constexpr int DesplazamientosIntentoEscalado = 20000;
// The slots the repair may judge when it is tried before the first deeper
// attempt, and the hours of the teachers' gaps it may add in the advanced
// search.
inline constexpr std::int64_t JuiciosSondeo = 30000;
inline constexpr int HorasHuecoSondeo = 10;

// A fingerprint of the timetable: the start, chosen teacher and chosen room
// of every placed real piece.
std::uint64_t FirmaHorario();

class EscaladaFallos
{
public:
    // The placing walk gave up ring `anillo` with the timetable as it stands.
    void fallo(int anillo);
    // A fresh run, or a ring placed after all, starts from the window's strength.
    void olvidar() { *this = EscaladaFallos{}; }
    // The run went to the repair.
    void reparacionEmpezada() { m_reparada = true; }

    // How the next attempt at ring `anillo` goes, given the window's strength.
    struct Intento
    {
        int potencia = 0;
        bool reparar = false; // the highest strength failed too
        bool sondear = false; // the first step deeper: the repair is tried first, within a budget
    };
    Intento intento(int anillo, int potencia) const;

private:
    int m_anillo = -1;
    std::uint64_t m_firma = 0;
    int m_fallos = 0;
    bool m_reparada = false;
};
