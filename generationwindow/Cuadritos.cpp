/*
 * Draws a small coloured map of the groups' occupation grids, one row per group. GruposCuadritos
 * gives the rows, dimensionar fits the widget to them, and each paint looks its cells up afresh in
 * the shared grids, sessions and subjects, so a change there shows only once the cells are painted
 * again.
 */
#include "generationwindow/Cuadritos.h"

#include "database/DataMod.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/dbase/DbError.h"
#include "platform/dbase/Field.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace {

// The low byte is red and the third byte blue: 14008331 gives red 11, green 192, blue 213.
QColor colorWindows(std::uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The session the group holds at slot: the first time frame, then the second.
int sesionEn(int grupo, int slot)
{
    if (grupo < 0 || std::size_t(grupo) >= OcupacionGrupos.size())
        return -1;
    const Ocupacion &ocupacion = OcupacionGrupos[std::size_t(grupo)];
    for (int capa = 0; capa < std::min(ocupacion.capas(), 2); ++capa)
        if (const int s = ocupacion.celda(capa, slot); s >= 0)
            return s;
    return -1;
}

} // namespace

int ColumnasCuadritos()
{
    return NumDias * NumHoras * (MediasHoras ? 2 : 1);
}

QRect GeometriaCuadritos(int filas, int columnas)
{
    // What exceeds the box is cut off, not scaled: 60 columns take 180 pixels and start at 15,
    // while 80 would need 240 and get 210, showing 70.
    const int ancho = std::min(columnas * LadoCuadrito, AnchoCajaCuadritos);
    const int alto = std::min(filas * LadoCuadrito, AltoCajaCuadritos);
    return QRect((AnchoCajaCuadritos - ancho) / 2, (AltoCajaCuadritos - alto) / 2, ancho, alto);
}

std::vector<int> GruposCuadritos()
{
    std::vector<int> grupos;
    if (DataMod) {
        dbase::Table &tabla = DataMod->TablaGrup;
        // A table found closed is closed again afterwards, even if reading it fails, and one
        // already open is left open.
        const bool abierta = tabla.isActive();
        try {
            if (!abierta)
                tabla.open();
            for (tabla.first(); !tabla.eof(); tabla.next())
                if (const int id = tabla.fieldByName("ID").asInt(); id >= 0 && id < MaxGrupos)
                    grupos.push_back(id);
        } catch (const dbase::DatabaseError &) {
            // The map then takes its groups from the core: it only shows them.
            grupos.clear();
        }
        if (!abierta && tabla.isActive())
            tabla.close();
    }
    if (!grupos.empty())
        return grupos;
    for (int i = 0; i < std::min(NGrupos, MaxGrupos); ++i)
        if (EntidadConRejilla(Grupos, OcupacionGrupos, i))
            grupos.push_back(i);
    return grupos;
}

RejillaCuadritos::RejillaCuadritos(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DGCuadritos"));
    // Qt need not clear the background, since paintEvent fills every cell of the area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RejillaCuadritos::dimensionar(std::vector<int> grupos)
{
    m_grupos = std::move(grupos);
    m_columnas = ColumnasCuadritos();
    setGeometry(GeometriaCuadritos(filas(), m_columnas));
    // Needed when the size stays the same, as setGeometry then causes no repaint.
    update();
}

void RejillaCuadritos::paintEvent(QPaintEvent *event)
{
    // Cleared before drawing, so that a refrescar from here on asks for a new paint.
    m_pintarPedido = false;
    QPainter p(this);
    const QRect zona = event->rect();
    const QColor libre = colorWindows(ColorCuadritoLibre);
    // A session without a subject keeps the brush of the cell before it.
    QColor pincel = libre;
    // Only cells touching the area are drawn: pixels 7 to 20 across are columns 2 to 6.
    const int primeraFila = std::max(zona.top() / LadoCuadrito, 0);
    const int ultimaFila = std::min(zona.bottom() / LadoCuadrito, filas() - 1);
    const int primeraColumna = std::max(zona.left() / LadoCuadrito, 0);
    const int ultimaColumna = std::min(zona.right() / LadoCuadrito, m_columnas - 1);
    for (int f = primeraFila; f <= ultimaFila; ++f) {
        const int grupo = m_grupos[std::size_t(f)];
        for (int c = primeraColumna; c <= ultimaColumna; ++c) {
            // Slots count half-hours, so with whole hours column 5 reads slot 10.
            const int slot = MediasHoras ? c : 2 * c;
            const int s = slot < MaxSlots ? sesionEn(grupo, slot) : -1;
            if (s < 0 || std::size_t(s) >= Sesiones.size()) {
                pincel = libre;
            } else {
                const int nomAsg = Sesiones[std::size_t(s)].NomAsg;
                if (nomAsg >= 0 && std::size_t(nomAsg) < NomAsgs.size() && nomAsg != Ninguno)
                    pincel = colorWindows(std::uint32_t(NomAsgs[std::size_t(nomAsg)].COLORFONDO));
            }
            p.fillRect(c * LadoCuadrito, f * LadoCuadrito, LadoCuadrito, LadoCuadrito, pincel);
        }
    }
}
