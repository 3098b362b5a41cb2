// Dragging a session or free text from one timetable cell to another, and
// the double click that opens the session editor instead.

#include "solution/MarcoSoluc.h"

#include "solution/CambioMano.h"
#include "solution/OrdenesCelda.h"
#include "solution/PonerSesion.h"
#include "solution/Soluc2.h"

#include "shell/Main.h"

#include "generation/Combinaciones.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Tablas.h"
#include "core/TextoEditado.h"

#include <QApplication>

#include <set>
#include <utility>

namespace {

// Whether the drag cursor is ours on the override stack: a press after a
// lost release must not stack a second one.
bool cursorArrastrePuesto = false;

// The quota the removal gave back taken again for a ring put back where it
// was: once for each class line and chosen teacher.
void tomarCupoDeNuevo(int s)
{
    std::set<std::pair<std::int32_t, std::int32_t>> contadas;
    RecorrerAnillo(s, [&](int i, const Sesion &p) {
        if (PiezaReal(p) && contadas.insert({p.Asig, p.ProfElegido}).second)
            TomarCupoProfesor(i);
        return true;
    });
}

void anotarEnCambio(std::int32_t sesion, std::int32_t nuevo, std::int32_t anterior)
{
    Combinacion &c = Combinaciones[RegistroTrabajo];
    if (c.NMovimientos >= 0 && c.NMovimientos < int(std::size(c.Movimientos))) {
        auto &m = c.Movimientos[c.NMovimientos++];
        m[0] = sesion;
        m[1] = nuevo;
        m[2] = anterior;
    }
}

} // namespace

void TMarcoSoluc::PonerCursorArrastre(bool arrastrando)
{
    if (arrastrando && !cursorArrastrePuesto)
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
    else if (!arrastrando && cursorArrastrePuesto)
        QApplication::restoreOverrideCursor();
    cursorArrastrePuesto = arrastrando;
}

void TMarcoSoluc::DrawGridMouseUp(DrawGrid &grid, const QPoint &punto)
{
    PonerCursorArrastre(false);
    if (Arrastrando != 1)
        return;
    Arrastrando = 0;
    // A header names no cell to drop on. The current cell follows the held
    // button to the cell released on; the drop lands in the time frame of
    // the press.
    int col = 0, fila = 0;
    if (!grid.cellAt(punto, col, fila) || col < 1 || fila < 1 || !PulsarPunto(grid, punto, MarcoPulsado))
        return;
    grid.setCurrentCell(col, fila);
    int dia = 0, slot = 0, titular = 0;
    if (!CeldaActual(dia, slot, titular))
        return;
    if ((dia == DiaArrastre && slot == HoraArrastre) || (SesionArrastre < 0 && TextoArrastre < 0))
        return;
    if (!EmpezarColocacionMano())
        return;
    if (SesionArrastre >= 0) {
        const int e = Sesiones[std::size_t(SesionArrastre)].Inicio;
        DiaArrastre = e / (2 * NumHoras);
        HoraArrastre = e % (2 * NumHoras);
        // Undo and the preview take a ring by its start, not the pressed
        // piece's.
        anotarEnCambio(UltimaPiezaAnillo(SesionArrastre), -1,
                       IndiceSlot(DiaArrastre, InicioAnilloEnDia(SesionArrastre, HoraArrastre)));
    }
    TextoEditado = TextoActual = BuscarTextoLibre(DiaArrastre, HoraArrastre, *TablaEntidad, EntidadArrastre);
    SesionEditada = SesionActual = SesionDeCelda(*TablaEntidad, EntidadArrastre, DiaArrastre, HoraArrastre, MarcoPulsado);
    SesionAPoner = SesionEditada;
    if (TextoEditado >= 0)
        TextoAPoner = TextosLibres[std::size_t(TextoEditado)];
    // The removal forgets the rooms chosen for the ring.
    if (SesionEditada >= 0)
        RecorrerAnillo(SesionEditada, [](int, Sesion &p) {
            if (p.Aula == Indeterminado)
                p.Aula2 = p.AulaElegida;
            return true;
        });
    QuitarSesion(*TablaEntidad, EntidadArrastre, DiaArrastre, HoraArrastre, MarcoPulsado, SesionEditada);
    const int r = PonerSesion(dia, InicioAnilloEnDia(SesionEditada, slot));
    if (r == PonerRechazado) {
        if (SesionAPoner >= 0) {
            RecorrerAnillo(SesionAPoner, [](int, Sesion &p) {
                if (p.Aula == Indeterminado)
                    p.AulaElegida = p.Aula2;
                return true;
            });
            ColocarAnillo(SesionAPoner, IndiceSlot(DiaArrastre, InicioAnilloEnDia(SesionAPoner, HoraArrastre)));
            tomarCupoDeNuevo(SesionAPoner);
            SesionAPoner = SesionEditada = -1;
            CargarCamposSesion(-1);
        } else if (TextoEditado >= 0) {
            const int t = NuevoTextoLibre();
            if (t >= 0) {
                TextosLibres[std::size_t(t)] = TextoAPoner;
                TextoEditado = t;
                CargarCamposTexto(t);
            }
        }
    } else {
        PonerDesplazadasSi(r);
    }
    if (SesionEditada >= 0)
        CargarCamposSesion(SesionEditada);
    else if (TextoEditado >= 0)
        CargarCamposTexto(TextoEditado);
    Refrescar();
}

void TMarcoSoluc::DrawGridDblClick()
{
    MEditarClick();
    PonerCursorArrastre(false);
    // The press the grid sends for this second click is not a drag.
    Arrastrando = -1;
}
