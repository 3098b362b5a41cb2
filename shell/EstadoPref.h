#pragma once

// What the preference window holds and decides, apart from its widgets: the
// four owners of the row on show (class line, group, teacher, room), their
// patterns and conditions, the window's own clipboard, and the answers to
// every key, focus change and edit. The window only shows this state and
// passes its events on, so all of it runs without a display.

#include "core/Patrones.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <vector>

// The owners in the order of the grids; each is told by its kind letter.
enum PropietarioPref { PrefAsig, PrefGrup, PrefProf, PrefAula, NumPropietariosPref };

// 's' class line, 'g' group, 'p' teacher, 'a' room.
char TipoPropietario(PropietarioPref propietario);
// -1 for 0 and any other letter.
int PropietarioDeTipo(char tipo);

inline constexpr int TamAbrevPref = 11;
inline constexpr int TamTextoCondiciones = 100;

// The enabled state of the buttons of the window's button row.
struct BotonesPref
{
    bool Cortar = false;
    bool Copiar = false;
    bool Pegar = false;
    bool PegarEn = false;
    bool Asistente = false;
};

// One plain struct, copied and compared as bytes by the tests. Per owner:
// Patron is the class line's own pattern or the owner's pattern copy, the
// copy that edits change and that is written back to the record; Mostrado
// the shown codes (for the class line the codes typed into its grid since it
// was last filled, '.' elsewhere); Condiciones the owner's conditions
// written into an all-'.' grid; Celdas what its grid shows and what typing
// writes; Texto the display text of its conditions.
struct EstadoPref
{
    char TipoActivo = 0; // the owner whose grid or condition edit last had the focus; 0 none
    char Abrev[NumPropietariosPref][TamAbrevPref] = {};
    char CuadPortapapeles[TamCuad] = {};
    char TextoPortapapeles[TamTextoCondiciones] = {};
    int AsigMostrada = -1; // index into Asigs, -1 none
    char Patron[NumPropietariosPref][TamCuad] = {};
    char Mostrado[NumPropietariosPref][TamCuad] = {};
    char Condiciones[NumPropietariosPref][TamCuad] = {};
    char CuadCombinado[TamCuad] = {}; // the class line merged with its teacher, group and room
    char Celdas[NumPropietariosPref][TamCuad] = {};
    char Texto[NumPropietariosPref][TamTextoCondiciones] = {};
    int Lleno = 0; // some grid has been filled since the row was shown
    int AnchoLeyenda = 0; // pixels of the code legend shown: 0, 82 or 186
    int PortapapelesLleno = 0; // set by the first cut or copy, never cleared
    int Tecleando = 0;         // a key was typed into a grid and no Space since
    BotonesPref Botones;
};

inline constexpr int AnchoLeyendaCodigos = 82;   // '.' to 'o'
inline constexpr int AnchoLeyendaCompleta = 186; // with the room capacities

// The owner is on show: its abbreviation is set, and for a teacher or room
// it is not "*" (one still to be chosen).
bool PropietarioMostrado(const EstadoPref &estado, PropietarioPref propietario);

// --- The row on show ------------------------------------------------------

// What the data-entry window shows in its current row.
enum class PaginaPref { Prof, Grup, Aula, Asig };

// Stores the owners of a row: on the teacher, group or room page the record
// at indice; on the class-line page (and the cross table) class line indice
// with its group, teacher and room, the room being that of AULA0 or, with
// alternative rooms, of the room column aulaAlternativa in use. A group,
// teacher or room not found by abbreviation, or matched only as a wildcard,
// is left out. Everything but the clipboard is cleared first. False when
// the row's teacher or room is still to be chosen ("*"): the window is then
// to be hidden, not shown.
bool ActualizarPref(EstadoPref &estado, PaginaPref pagina, int indice, int aulaAlternativa = 0);

// Fills the condition cells, the shown codes and the grids of the stored
// owners; the class line's grid shows its pattern merged with those of its
// teacher, group and room and all their conditions.
void MostrarFila(EstadoPref &estado);

// The headings and counts of the four owners, cp1252 text, empty for an
// owner not on show; sets the legend's width.
struct RecuentoPref
{
    std::array<QByteArray, NumPropietariosPref> Titulo;
    std::array<QByteArray, NumPropietariosPref> Recuento;
};
RecuentoPref MostrarRecuento(EstadoPref &estado);

// "Tot:5.5 Real:4.0 Disp:20.0 " with the words of the current language.
QByteArray TextoRecuento(double total, double real, double disponible);

// --- The grids --------------------------------------------------------------

// Grid rows 1..NumHoras are the periods, columns 1..2 x NumDias the
// half-hours, the first half of a day in the odd column. The Cuad position
// of a cell; -1 outside the data cells.
int PosicionCelda(int fila, int columna);
// Outside half-hour mode only the first half of each day is shown.
bool ColumnaVisible(int columna);
// The heading of data column c: the halves of the day names "Lu", "Ma", ...
QString CabeceraColumna(int columna);

// The code after codigo in the Space cycle of an owner's grid.
char SiguienteCodigo(char codigo, PropietarioPref propietario);
// A text that a cell of the owner's grid may hold: one of its codes.
bool CeldaValida(PropietarioPref propietario, QByteArrayView texto);
// The validation error a refused cell reports.
inline constexpr int ErrorCeldaPref = 32769;

// What a key typed into a cell did.
struct TeclaCelda
{
    bool escribe = false; // the cell now holds codigo
    char codigo = '.';
    bool avanza = false; // the cursor is to move on to the next cell
};
// A key typed into the cell at Cuad position pos of the owner's grid: Space
// steps the cell through its cycle in place, Enter moves on, a code (in
// either case) is written and moves on, any other key writes '.'. The code
// is stored at once (GuardarCelda) and the document marked changed.
TeclaCelda TeclaPref(EstadoPref &estado, PropietarioPref propietario, int pos, char tecla);
// The cell the cursor goes to from (fila, columna): the next shown column,
// after the last one the first column of the next row; the last cell stays.
struct CeldaPref
{
    int fila;
    int columna;
};
CeldaPref SiguienteCelda(int fila, int columna);

// Puts the shown code at Cuad position pos into the owner's pattern (both
// halves of the period outside half-hour mode) and the pattern into the
// owner's record; a cell that a condition fixes goes back to the
// condition's code instead.
void GuardarCelda(EstadoPref &estado, PropietarioPref propietario, int pos);
// A valid text put into a cell: written and stored as a typed code is.
// False, with nothing changed, for a text the cell may not hold.
bool PonerCelda(EstadoPref &estado, PropietarioPref propietario, int pos, QByteArrayView texto);

// Focus on an owner's grid: it becomes the active owner; cut, copy and the
// wizard are enabled, paste-into too once the clipboard holds something,
// except on the class line's grid.
void EntrarRejilla(EstadoPref &estado, PropietarioPref propietario);
void SalirRejilla(EstadoPref &estado);

// --- The condition edits ---------------------------------------------------

// The text of an edit as the edit holds it (line breaks as "\n") and as it
// is stored (cp1252, "\r\n").
QString TextoEdicionPref(const char (&texto)[TamTextoCondiciones]);
// Typed into a condition edit: '"' writes the one-half sign.
QChar TeclaCondiciones(QChar tecla);
// The condition edit holds at most this many characters, a line break
// counting two.
inline constexpr int MaxTextoEdicionPref = 80;
QString RecortarTextoEdicion(const QString &texto);

// Focus on an owner's condition edit: as on its grid, leaving paste-into as
// it was.
void EntrarCondiciones(EstadoPref &estado, PropietarioPref propietario);
// Leaving the active owner's condition edit with texto in it: stored with
// GuardarCondiciones unless the user left the text as it was shown.
void SalirCondiciones(EstadoPref &estado, const QString &texto);
// The active owner's condition text, as it stands in the state, into the
// owner's record: a teacher, group or room loses the alternation word "Alt",
// a room the capacity items; the text takes its normal form and the row is
// shown again. Nothing without an active owner.
void GuardarCondiciones(EstadoPref &estado);

// --- The window's clipboard ------------------------------------------------
// It holds one pattern with its condition text and no owner kind: what is
// copied from a teacher can go to a group, a room or a class line. The
// pattern of a class line is its own, never the merged one its grid shows.

void CopiarPref(EstadoPref &estado);
// Copies, then clears the active owner's pattern and conditions in the
// window and in the record.
void CortarPref(EstadoPref &estado);
// The clipboard's pattern and conditions into the active owner, through the
// rules of its condition edit.
void PegarPref(EstadoPref &estado);
// The clipboard into every teacher, group or room (by propietario) named in
// abreviaturas, in that order; its text is read as it is, alternation and
// capacities included. One not found outright is passed over. The grids on
// show are left as they are.
void PegarEnPref(const EstadoPref &estado, PropietarioPref propietario, const std::vector<QByteArray> &abreviaturas);

// --- The condition wizard ----------------------------------------------------

// The sample the wizard starts from: the active owner's condition text on
// one line; empty without an active owner.
QString MuestraAsistente(const EstadoPref &estado);
// The wizard's sample accepted: it becomes the active owner's condition text
// (cp1252, at most 99 characters) and is stored as a left condition edit is,
// also when it equals the text before. Nothing without an active owner.
void AceptarAsistente(EstadoPref &estado, const QString &muestra);
