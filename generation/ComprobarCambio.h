#pragma once

// The judge of a hand move: what putting a session ring, or a free text, at
// a slot would do, in plain lines for the change preview, with the whole
// change written as record 200 of Combinaciones. Then the list of the rings
// the change takes out and does not put back, which "PonerDesplazadas"
// places again.

#include "generation/Conflictos.h"

#include "core/Registros.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

class GenerationRun;

inline constexpr int MaxMensajesCambio = 100;
inline constexpr int TamMensajeCambio = 100; // the terminator included

// What the check tells the change preview: its lines in the order they were
// added, and whether the move must not be made.
struct CambioComprobado
{
    char MensajesCambio[MaxMensajesCambio][TamMensajeCambio] = {};
    std::int32_t NumMensajesCambio = 0;
    std::int32_t CambioImposible = 0;
};

// The moved session of a free text in record 200 and every reader of it.
inline constexpr std::int32_t SesionTextoLibre = 20000;
// The old slot recorded for a displaced ring none of whose pieces is placed.
inline constexpr std::int32_t InicioDesconocido = 1000;

// The rings the last hand change takes out and does not put back, by one
// piece each; -1 ends the list.
inline constexpr int MaxDesplazadas = 205;
extern std::array<std::int32_t, MaxDesplazadas> SesionesDesplazadas;
// The record of Combinaciones the change preview shows.
extern std::int32_t CombinacionMostrada;

// Appends texto, cut to its first 99 characters, while fewer than 100 lines
// are used; later lines are dropped.
void AnadirMensajeCambio(CambioComprobado &cambio, QByteArrayView texto);

// Judges putting sesion (with every piece of its ring) at slot or, when
// sesion is negative and texto lies at a slot, putting the free text texto
// there. Lines go to cambio, the change to record 200 (emptied by the
// caller), the rings in the way to lista; abortar and avisar are set to 1
// where the move must not be made or has something to tell, never cleared.
// The run must have been prepared from the tables in hand.
void ComprobarCambio(GenerationRun &run, CambioComprobado &cambio, int sesion, const TextoLibre &texto, int slot,
                     std::int32_t &abortar, std::int32_t &avisar, ListaMover lista);

// Rebuilds SesionesDesplazadas from record 200: every ring it takes out
// (new slot -1) that no later move of the record names again. Record 200
// becomes the combination shown.
void ListarDesplazadas();

// "Lunes(2.5)": the day's name and the hour of slot, counted from 1.0 in
// steps of a half, '.' as the decimal point whatever the locale.
QByteArray TextoDiaHora(int slot);
// The hour of slot within its day, from 1.0.
double HoraDeSlot(int slot);
