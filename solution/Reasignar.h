#pragma once

// Overriding the teacher, group or room of one session without touching its
// class line, as both session dialogs apply their three "Reasignar a:"
// combos; and the rooms free while a session runs, for the information
// window's room list.

#include "solution/VentanaSesion.h"

#include "core/Registros.h"

#include <QString>

#include <cstdint>
#include <vector>

// What the dialog shows: the text of each combo, or of each label holding the
// session's own teacher, group and room.
struct TextosReasignacion
{
    QString Prof;
    QString Grup;
    QString Aula;
};

// Applies the combos to session s (-1: none) and its ring: in the
// information window to placed and unplaced sessions, an empty room combo
// leaving rooms alone; in the editor to unplaced sessions only. Each entity's
// reassignment of s is cleared first; a combo that differs from its label
// looks its text up (unknown: Ninguno) and, before giving it to the pieces
// of s's session, asks once for every other piece of the ring that already
// has it; No ends the whole operation there. The editor's labTipo goes into
// CamposSesion.Tipo at the end, and a Duracion beginning with '.' is
// emptied either way. Sets Modificado for every entity applied.
void AplicarReasignacion(int s, const TextosReasignacion &combos, const TextosReasignacion &etiquetas,
                         VentanaSesion ventana, const QString &labTipo = {});

// The rooms in use, in table order, each as the identifier of the first room
// with its abbreviation, or -1 when that room cannot take piece sesion over
// span half-hours from inicio: busy in every layer its capacity allows at
// one of them, or of capacity 0. One entry for every room in use.
std::vector<std::int32_t> AulasLibresSesion(const Sesion &sesion, int inicio, int span);
