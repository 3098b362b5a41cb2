#pragma once

// Where a solution window opens the session editor on a timetable cell.
// Until an editor is registered the window's Editar command stays disabled.

#include "core/Registros.h"

#include <vector>

class QWidget;

class EditorSesion
{
public:
    virtual ~EditorSesion() = default;
    // Shows the editor modally over padre on SesionEditada and TextoEditado,
    // for the cell of day dia and half-hour hora of owner indice of tabla
    // (Profes, Grupos or Aulas).
    virtual void Editar(QWidget *padre, std::vector<Entidad> *tabla, int indice, int dia, int hora) = 0;
};

// nullptr while there is none.
EditorSesion *editorSesion();
// Returns the editor it replaces; nullptr unregisters.
EditorSesion *setEditorSesion(EditorSesion *editor);
