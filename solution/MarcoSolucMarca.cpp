// The small marker that shows the half-hour under the pointer in the
// timetable grids: along the rows of a single owner's week, along the
// columns of the all-owners grids.

#include "solution/MarcoSoluc.h"

#include "solution/OrdenesCelda.h"
#include "solution/Soluc2.h"

#include "core/ModeloCelda.h"
#include "core/Tablas.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

void TMarcoSoluc::DrawGridMouseMove(DrawGrid &grid, const QPoint &punto)
{
    if (VistaHorario <= 3)
        MoverMarca(grid, punto);
}

void TMarcoSoluc::DrawGridMouseMove2(DrawGrid &grid, const QPoint &punto)
{
    if (VistaHorario > 3)
        MoverMarca(grid, punto);
}

void TMarcoSoluc::MoverMarca(DrawGrid &grid, const QPoint &punto)
{
    if (&grid != GridActual || !Modelo || !TablaEntidad)
        return;
    const bool unDueno = VistaHorario <= 3;
    // The hit test writes the model's selection: a copy keeps the window's.
    ModeloCelda copia = *Modelo;
    EstadoVista v = estadoVista();
    v.Modelo = &copia;
    const bool grupo = unDueno && v.deGrupos() && IndiceEntidad >= 0 && IndiceEntidad < NGrupos;
    const int marco = grupo ? Grupos[std::size_t(IndiceEntidad)].BANDAH : MarcoPulsado;
    const int paso = MediasHoras ? 1 : 2;
    // The first visible row's slot, or the first visible column's entry.
    const int primeraEntrada = unDueno ? PrimerSlotVisto(*Modelo) + (std::max(grid.topRow(), 1) - 1) * paso
                                       : (std::max(grid.leftCol(), 1) - 1) * paso;
    DesplazamientoVista = primeraEntrada < EntradasFranja ? std::max(PosFranja[0][primeraEntrada], 0) : 0;
    if (MarcaDibujada) {
        MarcaDibujada = 0;
        grid.viewport()->update(RectMarca);
    }
    if (!CeldaDelPunto(v, marco, puntoRejilla(grid, punto), punto.x(), punto.y()))
        return;
    const int banda = copia.MarcoSel, dia = copia.DiaSel, slot = copia.SlotSel, titular = v.IndiceEntidad;
    int b = banda;
    const int sesion = SesionDeCelda(*TablaEntidad, titular, dia, slot, banda);
    if (sesion >= 0)
        b = Sesiones[std::size_t(sesion)].Banda;
    else if (const int t = BuscarTextoLibre(dia, slot, *TablaEntidad, titular); t >= 0)
        b = MarcoDeTexto(TextosLibres[std::size_t(t)]);
    if (b != banda || b < 0 || b >= NumMarcos || slot < 0 || slot >= FilasMarco)
        return;
    QPoint esquina;
    if (unDueno) {
        esquina = {grid.colWidth(0) + (dia + 1 - grid.leftCol()) * (Modelo->AnchoCelda + 20) + 6,
                   grid.rowHeight(0) + PosFranja[b][slot] - DesplazamientoVista + 5};
    } else {
        // Only a session's first piece is marked, at its owner's row.
        const std::vector<int> listadas = Listadas();
        const auto fila = std::ranges::find(listadas, titular);
        if (IndiceEntidad < 0 || fila == listadas.end() || (sesion >= 0 && Sesiones[std::size_t(sesion)].Pieza != 0))
            return;
        const int entrada = dia * 2 * HorasVistas + slot - PrimerSlotVisto(*Modelo);
        if (entrada < 0 || entrada >= EntradasFranja || PosFranja[b][entrada] < 0)
            return;
        // The owners' rows are all as high: the model's cell height times
        // its lines, less the one pixel the grid draws no line in.
        const int posicion = int(fila - listadas.begin());
        esquina = {grid.colWidth(0) + PosFranja[b][entrada] - DesplazamientoVista + 6,
                   grid.rowHeight(0) + (posicion - grid.topRow() + 1) * grid.rowHeight(1) + 5};
    }
    const QRect marca(esquina, esquina + QPoint(3, 6));
    if (marca.top() <= grid.rowHeight(0))
        return;
    ModeloCelda segunda = *Modelo;
    EstadoVista w = estadoVista();
    w.Modelo = &segunda;
    if (!CeldaDelPunto(w, marco, puntoRejilla(grid, esquina), esquina.x(), esquina.y()) || segunda.MarcoSel != banda)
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
