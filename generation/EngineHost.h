#pragma once

// What the search needs of the window it runs in. The generation window
// implements it over its controls; HeadlessHost serves the tests and the
// benchmark, with no display.

#include "generation/AjustesGeneracion.h"
#include "generation/Incidencias.h"

#include <functional>

class EngineHost
{
public:
    virtual ~EngineHost() = default;

    // The controls the settings are read from, and the corrections written
    // back into them.
    virtual EstadoVentanaGenerar leerVentana() const = 0;
    virtual void escribirVentana(const EstadoVentanaGenerar &ventana) = 0;

    // Once per candidate slot: the window shows its work counter and lets
    // its buttons and timer act (TFormGenerar::AtenderMensajes).
    virtual void AtenderMensajes() = 0;

    // Where the run's incidents go.
    virtual SumideroIncidencias &incidencias() = 0;
};

// Keeps the window's controls as plain values, changed only where the
// window's controls would be: reading the settings back gives what the user
// chose, whatever the search did to the settings meanwhile.
class HeadlessHost : public EngineHost
{
public:
    HeadlessHost();

    EstadoVentanaGenerar leerVentana() const override { return m_ventana; }
    void escribirVentana(const EstadoVentanaGenerar &ventana) override { m_ventana = ventana; }

    void AtenderMensajes() override;
    SumideroIncidencias &incidencias() override { return m_incidencias; }

    // What a user would set in the window.
    EstadoVentanaGenerar &ventana() { return m_ventana; }

    // How often the search let the window act, and what a test does then
    // (press a button, move the clock).
    long long atenciones = 0;
    std::function<void()> alAtender;

private:
    EstadoVentanaGenerar m_ventana;
    SumideroIncidencias m_incidencias;
};
