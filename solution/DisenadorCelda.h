#pragma once

// Where a solution window opens the cell-layout designer for its model. Until
// a designer is registered the window's cell-layout commands stay disabled.

struct ModeloCelda;
class QWidget;

class DisenadorCelda
{
public:
    virtual ~DisenadorCelda() = default;
    // Shows the designer modally over padre for modelo of view kind vista.
    virtual void Configurar(QWidget *padre, int vista, ModeloCelda &modelo) = 0;
};

// nullptr while there is none.
DisenadorCelda *disenadorCelda();
// Returns the designer it replaces; nullptr unregisters.
DisenadorCelda *setDisenadorCelda(DisenadorCelda *disenador);
