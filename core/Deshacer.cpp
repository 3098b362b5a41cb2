#include "core/Deshacer.h"

#include "core/Colocacion.h"
#include "core/Tablas.h"

#include "platform/MainWindowServices.h"

#include <algorithm>

namespace {

PasoDeshacer entradaLibre()
{
    PasoDeshacer libre{};
    libre.Paso = -1;
    return libre;
}

void ponerBotones()
{
    mainWindowServices().setUndoEnabled(PasoActual > 0);
    mainWindowServices().setRedoEnabled(PasoActual < NumPasos);
}

// The used entries run from the first one; a free entry ends them. All rings
// of the step come out before any is placed, so that a step that swapped
// two sessions finds the cells of each free.
// Entries stay as the windows wrote them; only a session of the table is
// moved, and only from and to a slot of the week: a free text's entry names
// session 20000, and a ring taken out while none of its pieces stood
// recorded 1000 as where it was, which would read as placed outside the week.
bool seMueve(const PasoDeshacer &e, int PasoDeshacer::*extremo)
{
    return e.Sesion >= 0 && e.Sesion <= UltimaSesion && e.*extremo >= 0 && e.*extremo < SlotsSemana();
}

void reproducir(int paso, int PasoDeshacer::*desde, int PasoDeshacer::*hasta)
{
    for (const PasoDeshacer &e : ListaDeshacer) {
        if (e.Paso < 0)
            break;
        if (e.Paso == paso && seMueve(e, desde))
            QuitarAnillo(e.Sesion);
    }
    for (const PasoDeshacer &e : ListaDeshacer) {
        if (e.Paso < 0)
            break;
        if (e.Paso == paso && seMueve(e, hasta))
            ColocarAnillo(e.Sesion, e.*hasta);
    }
}

} // namespace

int AnotarDeshacer(int vista, int sesion, int texto, int origen, int destino)
{
    if (PasoActual < NumPasos) {
        for (PasoDeshacer &e : ListaDeshacer)
            if (e.Paso >= PasoActual)
                e = entradaLibre();
        NumPasos = PasoActual;
        mainWindowServices().setRedoEnabled(false);
    }
    int resultado = LogDeshacerLleno;
    for (PasoDeshacer &e : ListaDeshacer) {
        if (e.Paso >= 0)
            continue;
        e = {NumPasos, vista, sesion, texto, destino, origen};
        resultado = NumPasos;
        break;
    }
    PasoActual = NumPasos + 1;
    mainWindowServices().setUndoEnabled(true);
    return resultado;
}

bool DeshacerPaso()
{
    if (PasoActual <= 0)
        return false;
    --PasoActual;
    reproducir(PasoActual, &PasoDeshacer::Destino, &PasoDeshacer::Origen);
    ponerBotones();
    return true;
}

bool RehacerPaso()
{
    if (PasoActual >= NumPasos)
        return false;
    reproducir(PasoActual, &PasoDeshacer::Origen, &PasoDeshacer::Destino);
    ++PasoActual;
    ponerBotones();
    return true;
}

void VaciarDeshacer()
{
    std::ranges::fill(ListaDeshacer, entradaLibre());
    NumPasos = 0;
    PasoActual = 0;
    mainWindowServices().setUndoEnabled(false);
    mainWindowServices().setRedoEnabled(false);
}
