/*
 * Works out the size, the drawing and the clicks of the small grid that shows a class line's
 * sessions or a connection's cells. Preparar must run first: it sets ConexMostrada, notes which
 * session sits in each cell and returns the size. DibujarCelda and SeleccionarCelda then read that
 * state. Without a connection, column n stands for the n-th session of the class line; with one,
 * grid row 0 is a summary and row r shows row r - 1 of the connection. ConexMostrada is global, so
 * preparing one grid changes what another would draw.
 */
#include "solution/RejillaConex.h"

#include "solution/Lienzo.h"

#include "shell/Fuentes.h"

#include "core/Duraciones.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <QFont>
#include <QPalette>

#include <algorithm>
#include <cstring>

std::int32_t ConexMostrada = Ninguno;
int DimensionandoRejilla = 0;

namespace {

// Height of the summary row, used again as the height of the strip behind the placed mark.
constexpr int AltoFila0Conexion = 3;
const QColor GrisResumen(128, 128, 128);
const QColor RojoColocada(255, 0, 0);

// Connection 0 is not accepted, so both 0 and negative values mean no connection.
bool enConexion(std::int32_t n)
{
    return n >= 1 && n < MaxConexiones;
}

// The subject name of a class line; null for a filler or a line without one.
const NomAsg *materiaDe(std::int32_t asig)
{
    const Asig *linea = asig >= 0 && asig < MaxAsigs ? ObtenerAsig(asig) : nullptr;
    if (!linea || !IndiceValido(linea->NomAsg) || linea->NomAsg >= MaxNomAsgs
        || std::size_t(linea->NomAsg) >= NomAsgs.size())
        return nullptr;
    return &NomAsgs[std::size_t(linea->NomAsg)];
}

// The session numbered n among those of class line asig, in table order; -1 when there are fewer.
int sesionDeLinea(std::int32_t asig, int n)
{
    // n drops only on a session of this class line, because the decrement is evaluated after the
    // match. With n = 1 the first match lowers it to 0 and the second is returned.
    for (int i = 0; i <= UltimaSesion && n >= 0; ++i)
        if (Sesiones[std::size_t(i)].Asig == asig && n-- == 0)
            return i;
    return -1;
}

struct Colores
{
    QColor fondo = Qt::white;
    QColor fuente = Qt::black;
    QString texto;
};

// Without a subject the defaults remain: black on white and no text. Otherwise the text is the
// first two characters of the abbreviation.
Colores deMateria(const NomAsg *materia)
{
    Colores c;
    if (materia) {
        const QPalette paleta;
        c.fondo = QColorDe(std::uint32_t(materia->COLORFONDO), paleta);
        c.fuente = QColorDe(std::uint32_t(materia->COLORFUENT), paleta);
        c.texto = fromCp1252(fieldBytes(materia->ABREV).left(2));
    }
    return c;
}

// Widens the cell over the grid line to its right, so a 14-pixel cell fills 16 and runs into its
// neighbour.
QRect unida(const QRect &r)
{
    return r.adjusted(0, 0, RejillaConex::AnchoLinea, 0);
}

} // namespace

// Cells noted for the previous session are dropped first. If the session does not exist, the size
// returned is a single square cell and no connection is shown.
TamanoRejillaConex RejillaConex::Preparar(int sesion)
{
    m_sesion = sesion;
    m_piezas.clear();
    m_columnas = 0;
    const Sesion *s = ObtenerSesion(sesion);
    if (!s) {
        ConexMostrada = Ninguno;
        return tamano(false);
    }
    // SeleccionarCelda refuses picks while this is 1.
    DimensionandoRejilla = 1;
    if (m_ventana == VentanaSesion::InfoSesion) {
        ConexMostrada = enConexion(s->NCONFLEX) ? s->NCONFLEX : enConexion(s->NCON) ? s->NCON : Ninguno;
        // With no connection, ConexMostrada is Ninguno here and anotarPiezas just leaves the cells
        // empty.
        anotarPiezas(enConexion(s->NCONFLEX) ? &Sesion::NCONFLEX : &Sesion::NCON, ConexMostrada, false);
    } else {
        // The session's own flexible connection has its cells rewritten first; what is drawn
        // afterwards follows the class line, which may give another connection or none.
        if (enConexion(s->NCONFLEX)) {
            ConexMostrada = s->NCONFLEX;
            anotarPiezas(&Sesion::NCONFLEX, ConexMostrada, true);
        }
        const Asig *linea = PiezaReal(*s) ? ObtenerAsig(s->Asig) : nullptr;
        const std::int32_t nueva = !linea ? Ninguno
            : enConexion(linea->NCONFLEX) ? linea->NCONFLEX
            : enConexion(linea->NCON)     ? linea->NCON
                                          : Ninguno;
        ConexMostrada = nueva;
    }
    const TamanoRejillaConex t = tamano(m_ventana == VentanaSesion::InfoSesion);
    DimensionandoRejilla = 0;
    return t;
}

void RejillaConex::anotarPiezas(std::int16_t Sesion::*numero, std::int32_t conex, bool reescribirCeldas)
{
    m_piezas.clear();
    m_columnas = 0;
    if (!enConexion(conex) || std::size_t(conex) >= Conexiones.size())
        return;
    const Conex &c = Conexiones[std::size_t(conex)];
    // The last cell of the summary row is looked up before the table is sized. With 4 rows and 6
    // columns that is cell (4, 5), and 30 entries are then allocated, one row more than the
    // sessions need.
    if (c.Filas < 0 || c.Columnas <= 0 || ObtenerCeldaConex(conex, c.Filas, c.Columnas - 1) == nullptr)
        return;
    m_columnas = c.Columnas;
    m_piezas.assign(std::size_t(c.Filas + 1) * std::size_t(c.Columnas), Pieza{});
    for (int i = 0; i <= UltimaSesion; ++i) {
        const Sesion &s = Sesiones[std::size_t(i)];
        // A session whose row and column give no cell is skipped before they are used as an index.
        CeldaConex *celda = s.*numero == conex ? ObtenerCeldaConex(conex, s.Fila, s.Columna) : nullptr;
        if (!celda)
            continue;
        // If two sessions name the same cell, the later one in the table is kept.
        m_piezas[std::size_t(s.Fila) * std::size_t(m_columnas) + s.Columna] = {s.Inicio, i};
        if (reescribirCeldas) {
            celda->Asig = s.Asig;
            celda->Unidad = std::uint8_t(s.Duracion);
            celda->Pieza = s.Pieza;
            celda->Longitud = s.Unidades;
            celda->Agrupacion = s.Desplazamiento;
            celda->Serie = s.Serie;
        }
    }
}

const RejillaConex::Pieza *RejillaConex::piezaEn(int fila, int columna) const
{
    if (fila < 0 || columna < 0 || columna >= m_columnas)
        return nullptr;
    // The column has to be checked apart from the index: with 6 columns, row 0 column 6 would give
    // 6, which is row 1 column 0.
    const std::size_t k = std::size_t(fila) * std::size_t(m_columnas) + std::size_t(columna);
    return k < m_piezas.size() ? &m_piezas[k] : nullptr;
}

TamanoRejillaConex RejillaConex::tamano(bool ocultable) const
{
    TamanoRejillaConex t;
    if (!enConexion(ConexMostrada)) {
        t.AltoFila0 = TamCelda();
        const Sesion *s = ObtenerSesion(m_sesion);
        const Asig *linea = s && PiezaReal(*s) ? ObtenerAsig(s->Asig) : nullptr;
        // One column per slot step of the class line's hours: 8 half-hours with a step of 2 give 4
        // columns. strnlen bounds the read in case the field is full and has no terminator.
        if (linea)
            t.Columnas = DuracionEnMedias(std::string_view(linea->NHORAS, strnlen(linea->NHORAS, sizeof linea->NHORAS)))
                / PasoSlots();
        return t;
    }
    const Conex &c = Conexiones[std::size_t(ConexMostrada)];
    t.AltoFila0 = AltoFila0Conexion;
    // The extra row is the summary. The loop below leaves it out, so the width reaches the last
    // column holding a class line: cells used in columns 0 and 3 give 4 columns, the empty ones
    // between included.
    t.Filas = std::max(c.Filas, 0) + 1;
    t.Columnas = 0;
    for (int fila = 0; fila < c.Filas; ++fila)
        for (int columna = 0; columna < c.Columnas; ++columna)
            if (const CeldaConex *celda = ObtenerCeldaConex(ConexMostrada, fila, columna);
                celda && celda->Asig >= 0 && celda->Asig < MaxAsigs)
                t.Columnas = std::max(t.Columnas, columna + 1);
    t.Oculta = ocultable && t.Columnas == 0;
    return t;
}

// A session without a class line counts as nothing to show, just like a missing one.
bool RejillaConex::muestraSesion() const
{
    const Sesion *s = ObtenerSesion(m_sesion);
    return s && s->Asig != Ninguno;
}

// Both windows paint the background, but only the information window adds text and the placed
// mark. With nothing to show, the editor blanks the cell and the information window leaves it as
// it was.
void RejillaConex::DibujarCelda(Lienzo &lienzo, int col, int row, const QRect &rect) const
{
    const bool info = m_ventana == VentanaSesion::InfoSesion;
    if (!muestraSesion()) {
        if (!info)
            lienzo.rellenar(rect, Qt::white);
        return;
    }
    Colores c;
    QRect r = rect;
    bool colocada = false;
    if (!enConexion(ConexMostrada)) {
        const std::int32_t asig = Sesiones[std::size_t(m_sesion)].Asig;
        c = deMateria(materiaDe(asig));
        const int k = sesionDeLinea(asig, col);
        if (k >= 0) {
            const Sesion &s = Sesiones[std::size_t(k)];
            // Every piece but the last joins the next cell: of 3 units, pieces 0 and 1 are widened
            // and piece 2 is not.
            if (s.Pieza < s.Unidades - 1)
                r = unida(r);
            colocada = s.Inicio >= 0;
        }
    } else if (row > 0) {
        if (const CeldaConex *celda = ObtenerCeldaConex(ConexMostrada, row - 1, col)) {
            c = deMateria(materiaDe(celda->Asig));
            if (celda->Pieza < celda->Longitud - 1)
                r = unida(r);
            const Pieza *pieza = piezaEn(row - 1, col);
            colocada = pieza && pieza->Inicio >= 0;
        }
    } else {
        c.fondo = GrisResumen;
        // The summary is stored in the row after the connection's last one, though it is drawn at
        // the top.
        const int filaResumen = Conexiones[std::size_t(ConexMostrada)].Filas;
        const CeldaConex *resumen = ObtenerCeldaConex(ConexMostrada, filaResumen, col);
        if (resumen && resumen->Unidad != 255) {
            // Odd and even units alternate white and black, and neighbouring columns of the same
            // unit are joined. A cell holding 255 stays grey.
            c.fondo = resumen->Unidad % 2 != 0 ? QColor(Qt::white) : QColor(Qt::black);
            const CeldaConex *siguiente = ObtenerCeldaConex(ConexMostrada, filaResumen, col + 1);
            if (siguiente && siguiente->Unidad == resumen->Unidad)
                r = unida(r);
        }
    }
    lienzo.rellenar(r, c.fondo);
    if (!info)
        return;
    if (!c.texto.isEmpty()) {
        QFont fuente(QStringLiteral("Arial"));
        fuente.setPixelSize(9);
        lienzo.texto(r, r.topLeft() + QPoint(1, 3), c.texto, fuente, c.fuente);
    }
    if (colocada) {
        // The mark uses rect, not the widened r, so it keeps to this cell even where pieces are
        // joined.
        lienzo.rellenar(QRect(rect.left(), rect.top(), rect.width(), AltoFila0Conexion), Qt::white);
        lienzo.linea(QPoint(rect.left(), rect.top() + 1), QPoint(rect.left() + rect.width(), rect.top() + 1),
                     RojoColocada, 1);
    }
}

// A click on the summary row picks nothing, nor does one on a cell without a session or whose
// class line has no subject.
bool RejillaConex::SeleccionarCelda(int col, int row) const
{
    if (DimensionandoRejilla == 1 || !muestraSesion())
        return false;
    int elegida = -1;
    if (!enConexion(ConexMostrada)) {
        elegida = sesionDeLinea(Sesiones[std::size_t(m_sesion)].Asig, col);
    } else if (row > 0) {
        const CeldaConex *celda = ObtenerCeldaConex(ConexMostrada, row - 1, col);
        const Pieza *pieza = piezaEn(row - 1, col);
        if (celda && pieza && materiaDe(celda->Asig))
            elegida = pieza->Indice;
    }
    if (elegida < 0)
        return false;
    // m_sesion keeps its old value, so Preparar must be called again for the grid to follow the
    // new pick.
    SesionActual = elegida;
    SesionEditada = SesionActual;
    return true;
}
