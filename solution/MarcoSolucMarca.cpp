// The small marker that shows the half-hour under the pointer in a
// teacher's, group's or room's timetable.

#include "solution/MarcoSoluc.h"

#include "solution/OrdenesCelda.h"
#include "solution/Soluc2.h"

#include "core/ModeloCelda.h"
#include "core/Tablas.h"

#include <QPainter>
#include <QPen>

void TMarcoSoluc::DrawGridMouseMove(DrawGrid &grid, const QPoint &punto)
{
    if (&grid != GridActual || !Modelo || !TablaEntidad || VistaHorario > 3)
        return;
    // The hit test writes the model's selection: a copy keeps the window's.
    ModeloCelda copia = *Modelo;
    EstadoVista v = estadoVista();
    v.Modelo = &copia;
    const bool grupo = v.deGrupos() && IndiceEntidad >= 0 && IndiceEntidad < NGrupos;
    const int marco = grupo ? Grupos[std::size_t(IndiceEntidad)].BANDAH : MarcoPulsado;
    const PuntoRejilla enRejilla = puntoRejilla(grid, punto);
    const int paso = MediasHoras ? 1 : 2;
    const int primerSlot = PrimerSlotVisto(*Modelo) + (std::max(grid.topRow(), 1) - 1) * paso;
    DesplazamientoVista = primerSlot < FilasMarco ? std::max(PosFranja[0][primerSlot], 0) : 0;
    if (MarcaDibujada) {
        MarcaDibujada = 0;
        grid.viewport()->update(RectMarca);
    }
    if (!CeldaDelPunto(v, marco, enRejilla, punto.x(), punto.y()))
        return;
    const int banda = copia.MarcoSel, dia = copia.DiaSel, slot = copia.SlotSel;
    int b = banda;
    const int sesion = SesionDeCelda(*TablaEntidad, IndiceEntidad, dia, slot, banda);
    if (sesion >= 0)
        b = Sesiones[std::size_t(sesion)].Banda;
    else if (const int t = BuscarTextoLibre(dia, slot, *TablaEntidad, IndiceEntidad); t >= 0)
        b = MarcoDeTexto(TextosLibres[std::size_t(t)]);
    if (b != banda || b < 0 || b >= NumMarcos || slot < 0 || slot >= FilasMarco)
        return;
    const int top = grid.rowHeight(0) + PosFranja[b][slot] - DesplazamientoVista + 5;
    const int left = grid.colWidth(0) + (dia + 1 - grid.leftCol()) * (Modelo->AnchoCelda + 20) + 6;
    const QRect marca(QPoint(left, top), QPoint(left + 3, top + 6));
    if (top <= grid.rowHeight(0))
        return;
    ModeloCelda segunda = *Modelo;
    v.Modelo = &segunda;
    if (!CeldaDelPunto(v, marco, puntoRejilla(grid, marca.topLeft()), left, top) || segunda.MarcoSel != banda)
        return;
    RectMarca = marca.adjusted(-1, -1, 1, 1);
    MarcaDibujada = 1;
    grid.viewport()->update(RectMarca);
}

void TMarcoSoluc::DibujarMarca(QPainter &pintor) const
{
    if (!MarcaDibujada)
        return;
    pintor.save();
    pintor.setClipping(false);
    pintor.setPen(QPen(Qt::black, 3));
    pintor.setBrush(Qt::NoBrush);
    pintor.drawRect(RectMarca.adjusted(1, 1, -1, -1));
    pintor.restore();
}
