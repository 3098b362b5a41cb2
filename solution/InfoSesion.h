#pragma once

// The session information window docked beside the solution windows. For
// now it holds the figures of the timetable in view and the stored session;
// the session pages join it later.

#include "core/Registros.h"

#include <QWidget>

#include <vector>

class QLabel;

class TFormInfoSesion : public QWidget
{
    Q_OBJECT

public:
    explicit TFormInfoSesion(QWidget *principal);

    // Takes what the solution window picked; nothing more to show yet.
    void Actualizar() {}

    QLabel *labHoras;
    QLabel *LTitSesEditada;
    QLabel *LSesEditada;

    // The timetable the picked cell belongs to: Profes, Grupos or Aulas, and
    // the owner, day and half-hour of the cell.
    std::vector<Entidad> *TablaEntidad = nullptr;
    int IndiceEntidad = 0;
    int DiaCelda = 0;
    int HoraCelda = 0;
};

// 1: the next Actualizar rebuilds the list of unplaced sessions.
extern int RecargarSinColocar;

// The window, created into FormInfoSesion when it is missing.
TFormInfoSesion &InfoSesion();
// The window when it exists.
TFormInfoSesion *InfoSesionAbierta();

// Writes the stored session into the window while it exists; installed by
// the program with the solution windows.
void MostrarSesionEditadaEnInfo();
