#pragma once

// The session or free text that hand editing holds: its fields as the user
// reads and types them, what the next hand placement puts, and the lookups
// of the free-text table. Plain functions over the core tables.

#include "core/Registros.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

// The session in hand as text. Every field is a zero-terminated
// Windows-1252 text of its record width.
struct CamposSesionEdicion
{
    char Asig[11]; // the subject's abbreviation
    char Prof[11]; // for a teacher to be chosen, the chosen one or empty
    char Grup[11];
    char Aula[11];     // for a room to be chosen, the chosen one or empty
    char Duracion[11]; // whole hours, then 0xBD for an extra half hour: "1", "1\xBD"
    char Tipo[11];     // one type letter; empty finds any type
    char DiaHora[40];  // "Día: 2, Hora: 2.0", the unplaced or the unknown text
    char ProfVar[11];  // "*" when the teacher is to be chosen
    char AulaVar[11];  // the class line's AULA0 when the room is to be chosen
    std::int32_t Posicion; // start slot; -1 when unplaced or nothing is loaded
};

extern CamposSesionEdicion CamposSesion;
// The free text the next hand placement puts when SesionAPoner is -1; its
// slot is -1 when it holds none.
extern TextoLibre TextoAPoner;

// The day and hour of a start slot as the session fields show it, "Día: 2,
// Hora: 2.0", or the unplaced text for -1.
QByteArray DiaHoraSesion(int slot);
// The length of a session in hours, then 0xBD for an extra half hour.
QByteArray DuracionSesion(const Sesion &s);

// Every session field empty, Posicion -1 and TextoAPoner empty.
void VaciarCamposSesion();

// Loads session s into the fields and makes it the one to place. A filler
// piece or an index outside the table empties the fields and keeps
// SesionAPoner. Either way TextoAPoner is emptied, and the session's
// description goes to the status line and the session information window.
void CargarCamposSesion(int s);
// Loads free text t as the one to place (SesionAPoner -1). An index outside
// the table only empties Posicion and DiaHora.
void CargarCamposTexto(int t);

// The free text at that cell of record indice of tabla (Profes, Grupos or
// Aulas); -1 when none, or for any other table.
int BuscarTextoLibre(int dia, int mediaHora, const std::vector<Entidad> &tabla, int indice);
// A record emptied for a new text: the first free one, or the first whose
// five lines are empty; -1 when every record holds text.
int NuevoTextoLibre();

// What the user typed or picked in the session search dialog.
struct TextosBusquedaSesion
{
    QString Asig, Prof, Grup, Aula;
    QString Duracion; // "2", "1\u00BD"
    QString Tipo;
};
// Copies the texts into the session fields as a search reads them: blanks
// at both ends dropped, abbreviations cut to 10 characters, the duration to
// 3 and the type to its first one, in Windows-1252 ('?' for a character it
// lacks). True when at least one abbreviation is given, so that a search
// can be made.
bool CopiarBusquedaSesion(const TextosBusquedaSesion &textos);

// Looks up the typed subject, group, teacher and room, Ninguno for an empty
// field and Indeterminado for a pattern that matches some record. 0 when
// usable; 1 after telling the user what is unknown, leaving the later
// out-values unset.
int ValidarCamposSesion(int &asig, int &grup, int &prof, int &aula);
// The first session from desde on, wrapping round, that matches the typed
// fields; from 0 an unplaced one is preferred. It becomes SesionAPoner; an
// unplaced ring whose room is to be chosen takes the typed room. -1 after
// telling the user, when nothing matches.
int BuscarSesionCampos(int desde);
// The next first piece of the subject, group and teacher of session s,
// wrapping round to s itself; it becomes SesionAPoner and its day and hour
// go into DiaHora. -1 when none; a negative s comes back unchanged.
int SiguienteSesion(int s);

// Where the session information window shows the session in hand. Nothing
// is shown while that window does not exist.
class ServiciosInfoSesion
{
public:
    virtual ~ServiciosInfoSesion() = default;
    // Two lines in Windows-1252; empty when nothing is loaded.
    virtual void MostrarSesionEditada(QByteArrayView texto) = 0;
};

ServiciosInfoSesion &serviciosInfoSesion();
// nullptr goes back to showing nothing.
void setServiciosInfoSesion(ServiciosInfoSesion *servicios);
