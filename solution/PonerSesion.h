#pragma once

// Hand placement: what the user holds (SesionAPoner, or the free text in
// TextoAPoner) put at a cell of the current solution window, checked,
// previewed when there is something to tell, and recorded as one undo step.

#include <cstdint>

// The start every hand placement shares: the program's run prepared from
// the tables in hand, the statistics of the timetable into record 201 and
// the working record 200 emptied. False after telling the user that memory
// ran out.
bool EmpezarColocacionMano();

// Results of PonerSesion.
enum ResultadoPonerSesion : int {
    PonerNadaQueHacer = 0,   // placed with nothing to tell, or every twin already placed
    PonerSinSesion = 1,      // nothing held, nothing to hold it in, or a cell outside the week
    PonerRechazado = 2,      // refused, or the change must not be made
    PonerConDesplazadas = 6, // placed; the displaced rings go to "PonerDesplazadas"
    PonerTrasVista = 200,    // placed after Poner in the preview
};

// Puts the held session (or a twin of it still unplaced) or free text so
// that it starts at half-hour `media` of day `dia` of the current solution
// window, after EmpezarColocacionMano.
int PonerSesion(int dia, int media);

// One more group for the chosen teacher of session s in its teacher
// distribution row, unless s's teacher is fixed or the teacher already
// teaches a placed session of its class line outside s's own ring.
void TomarCupoProfesor(int s);

// The message that every free-text record holds text.
void AvisarLimiteTextosLibres();
// One move {sesion, nuevo, anterior} of the hand change being made, in the
// working record the undo step and the preview read; a full record takes
// no more.
void AnotarMovimientoMano(std::int32_t sesion, std::int32_t nuevo, std::int32_t anterior);
// The quota a removal gave back taken again for a ring put back where it
// was: once for each class line and chosen teacher.
void TomarCupoAnillo(int s);
