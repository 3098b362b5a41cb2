#pragma once

// The search of last resort, for a ring that the displacement search could
// not place even at its highest strength. The ring goes to the slot where
// the least stands in its way (the rings there, a ring of many pieces
// weighing more, and a ring the chain has already taken out many times
// more still), those rings are taken out and placed the same way in
// turn, any ring still out next, until none is left out. A ring taken out
// may not go back to the slot it left for a while (a tabu memory, the
// longer the more rings are out), so that the chain does not undo its own
// moves; a ring with no slot at all has one of the rings in its way moved
// first. A ring with no free slot whose teacher is tight has all that
// teacher's rings placed together by an exact search (AjusteExacto.h).
// A slot is judged by the search's own conflict analysis at the lowest
// levels the settings allow, so nothing it places breaks a condition the
// search keeps; a slot whose own cells hold rings that cost more than the
// best slot found is not judged at all (CeldasPropias.h). A chain that has
// gone a number of steps without reaching a better timetable goes back to
// the best one it reached and tries again from there, its memory kept, and
// may go twice as far the next time: a chain left to wander drifts ever
// further from the few rings out it had.

#include <cstdint>

class GenerationRun;

// The steps a chain first goes without reaching a better timetable before
// it goes back to the best one.
inline constexpr std::int64_t PasosExcursion = 4000;

// 1 when the ring of sesion and every ring taken out for it are placed; 0
// when the run was stopped, the ring skipped or no ring out had anywhere
// to go: the rings still out stay out, and the walk's next Generar starts
// above them. A stopped run first goes back to the best timetable the chain
// reached (the fewest pieces unplaced, the first of equals). A chain that
// judges the run's budget of slots without reaching a better timetable
// hands that timetable to the run, sets EstadoReiniciar and gives 0: the
// walk is given up (ReiniciosCamino.h). So does a chain that starts when
// the run has attended the walk's budget of candidates since the walk last
// had fewer pieces out, before it judges anything. pasosExcursion: the
// steps the chain first goes without a better timetable before it goes back
// to its best.
int Reparar(GenerationRun &run, int sesion, std::int64_t pasosExcursion = PasosExcursion);

// The repair tried first, within run.juiciosSondeo judged slots, for a ring
// about to be searched one strength deeper than the walk's: in many schools
// it places a ring that the deeper strengths would spend their whole bound
// failing on. In the advanced search, which weighs every placement by the
// teachers' gaps, a repair that leaves the teachers more than
// run.horasHuecoSondeo hours of gaps above where they stood counts as not
// placing the ring: the deeper strengths weigh its placement instead.
// 1 placed; 0 the run was stopped or the ring skipped; -1 not placed, and
// then the timetable, the random draws and the walk's counts stand as they
// stood, so that the deeper search goes as it would have gone without the
// repair.
int SondearReparacion(GenerationRun &run, int sesion);
