#pragma once

// Rebuilding the sessions after the data changed while keeping the
// placements of the timetable in hand: every old ring that still has a
// counterpart among the new rings, and still fits, takes its place again.

#include <QByteArray>

#include <vector>

// Where the sessions a rebuild could not keep are listed, one line of
// DescribirSesion each. The solution window installs its own list; until
// then, and whenever none is installed, the lines are shown under their
// column titles in one message.
class ListaSesionesQuitadas
{
public:
    virtual ~ListaSesionesQuitadas() = default;
    virtual void Mostrar(const std::vector<QByteArray> &lineas) = 0;
};

ListaSesionesQuitadas &listaSesionesQuitadas();
// nullptr goes back to the message.
void setListaSesionesQuitadas(ListaSesionesQuitadas *lista);

// The column titles over the lines of the list, translated.
QByteArray TitulosSesionesQuitadas();

// Rebuilds Sesiones from the class lines (VaciarSolucion keeping the free
// texts, Numerar, Apila) and carries the old placements over. When more
// sessions end up unplaced than before, tells the user and hands the
// dropped ones to the list. 1 after a rebuild; 0 when memory ran out for
// the copy (nothing changed) or the session building failed (the solution
// is then empty and the building's own messages told why).
int Regenerar();
