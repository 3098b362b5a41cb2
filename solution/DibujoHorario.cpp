#include "solution/DibujoHorario.h"

#include "solution/Lienzo.h"

#include "core/Ajustes.h"
#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <QFontMetrics>
#include <QTime>

#include <algorithm>

namespace {

// The label of a period: its text, or its clock time and length.
QString etiquetaHora(const FilaMarco &fila)
{
    const QString texto = fieldText(fila.TEXTO);
    if (!texto.isEmpty())
        return texto;
    QTime inicio = QTime::fromString(fieldText(fila.HORA).trimmed(), QStringLiteral("h:mm"));
    if (!inicio.isValid())
        inicio = QTime(0, 0);
    const QString formato = QStringLiteral("hh:mm");
    return inicio.toString(formato) + u'-' + inicio.addSecs(60 * fila.DuracionMin).toString(formato);
}

const Sesion *sesionEn(int s)
{
    return s >= 0 && s <= UltimaSesion ? ObtenerSesion(s) : nullptr;
}

} // namespace

PintorHorario::PintorHorario(const EstadoVista &vista, const QPalette &paleta, const GridVisible &grid)
    : m_vista(vista), m_paleta(paleta), m_grid(grid), m_contenido(vista, paleta), m_fuente(FuenteRejilla(vista)),
      m_caraBoton(paleta.color(QPalette::Button)), m_textoGris(paleta.color(QPalette::Disabled, QPalette::Text)),
      m_paso(MediasHoras ? 1 : 2)
{
    Permutar.fill(-1);
    const ModeloCelda &m = *vista.Modelo;
    m_primerSlot = PrimerSlotVisto(m) + (std::max(grid.FilaSuperior, 1) - 1) * m_paso;
    m_finSlots = std::min(FinSlotsVistos(m), FilasMarco);
    m_maxLineas = m.NumLineas * (MediasHoras ? 2 : 1);

    m_textos = TextosDelDueno(*vista.Tabla, vista.IndiceEntidad);
}

bool PintorHorario::dosMarcos() const
{
    return UsarBandas != 0;
}

int PintorHorario::texto(int dia, int slot) const
{
    const int x = IndiceSlot(dia, slot);
    return x >= 0 && x < MaxSlots ? m_textos[std::size_t(x)] : -1;
}

int PintorHorario::marcoDelTexto(int t) const
{
    return MarcoDeTexto(TextosLibres[std::size_t(t)]);
}

bool PintorHorario::textoOculto(int t) const
{
    return t >= 0 && dosMarcos() && !m_vista.deGrupos() && !m_vista.VerMarco[std::size_t(marcoDelTexto(t))];
}

int PintorHorario::capaOcupante(int capa, int slot) const
{
    if (capa < 0 || capa >= CapasAula || slot < 0 || slot >= FilasMarco)
        return -1;
    return TablaDia[capa][slot];
}

bool PintorHorario::equivalentes(int a, int b, int dia, int slotA, int slotB) const
{
    return SesionesEquivalentes(a, b, IndiceSlot(dia, slotA), IndiceSlot(dia, slotB), *m_vista.Tabla,
                                m_vista.IndiceEntidad);
}

QRect PintorHorario::celdaMarco(int f, int s, const QRect &celda) const
{
    if (s < 0 || s >= FilasMarco || PosFranja[f][s] < 0)
        return {};
    const int arriba = celda.y() + PosFranja[f][s] - DesplazamientoVista;
    // One pixel of the column shows between one cell and the next.
    return QRect(celda.x(), arriba, celda.width(), TamFranja[f][s] - 1);
}

void PintorHorario::DibujarCeldaHorario(Lienzo &lienzo, int columna, int fila, const QRect &celda)
{
    DesplazamientoVista = m_primerSlot < FilasMarco ? std::max(PosFranja[0][m_primerSlot], 0) : 0;
    if (columna == 0 && fila == 0) {
        lienzo.rellenar(celda, colores::Crema);
        return;
    }
    const bool superior = fila == std::max(m_grid.FilaSuperior, 1);
    const QRect columnaEntera(celda.x(), celda.y(), celda.width(), m_grid.AltoVisible);
    const int cuenta = CuentaDe(*m_vista.Tabla);
    if (cuenta == 0) {
        lienzo.rellenar(superior ? columnaEntera : celda, colores::Crema);
        return;
    }
    if (m_vista.IndiceEntidad < 0 || m_vista.IndiceEntidad >= cuenta)
        return;
    if (fila == 0) {
        lienzo.rellenar(celda, colores::Crema);
        if (columna - 1 < MaxDias)
            lienzo.texto(celda, celda.topLeft() + QPoint(5, 0), fieldText(NombresDias[columna - 1]), m_fuente,
                         Qt::black);
        return;
    }
    if (!superior)
        return;
    if (columna == 0)
        columnaHoras(lienzo, columnaEntera);
    else
        columnaDia(lienzo, columna - 1, columnaEntera);
}

void PintorHorario::columnaHoras(Lienzo &lienzo, const QRect &celda)
{
    lienzo.rellenar(celda, colores::Crema);
    const bool grupo = m_vista.deGrupos();
    const int marcoGrupo = grupo ? std::clamp((*m_vista.Tabla)[std::size_t(m_vista.IndiceEntidad)].BANDAH, 0, 1) : 0;
    for (int s = m_primerSlot; s < m_finSlots; s += m_paso) {
        for (int f = 0; f < NumMarcos; ++f) {
            if (!MarcoActivo(f) || (grupo && f != marcoGrupo) || PosFranja[f][s] < 0)
                continue;
            const int izquierda = f == 1 && !grupo ? celda.x() + AnchoEtiquetas : celda.x();
            const int arriba = celda.y() + PosFranja[f][s] - DesplazamientoVista;
            const QRect caja(izquierda, arriba, celda.x() + celda.width() - izquierda, m_vista.AltoLetra);
            if (arriba >= celda.y())
                lienzo.texto(caja, QPoint(izquierda + 2, arriba), etiquetaHora(MarcosHorarios[f][s]), m_fuente,
                             f == 0 ? QColor(Qt::black) : colores::Granate);
        }
    }
}

void PintorHorario::columnaDia(Lienzo &lienzo, int dia, const QRect &celda)
{
    lienzo.rellenar(celda, Qt::white);
    if (dia >= NumDias || dia + 1 >= m_vista.NumColumnas)
        return;
    LlenarTablaDia(*m_vista.Tabla, m_vista.IndiceEntidad, dia);
    celdasVacias(lienzo, dia, celda);
    for (int s = m_primerSlot; s < m_finSlots; s += m_paso)
        for (int marco = 0; marco < NumMarcos; ++marco)
            if (MarcoActivo(marco))
                sesionYTexto(lienzo, dia, s, marco, celda);
}

void PintorHorario::celdasVacias(Lienzo &lienzo, int dia, const QRect &celda)
{
    const ModeloCelda &m = *m_vista.Modelo;
    const auto vacia = [&](int marco, int s, const QColor &contorno) {
        const QRect c = celdaMarco(marco, s, celda);
        if (c.isNull())
            return;
        lienzo.rellenar(c, Qt::white);
        lienzo.contorno(c, contorno, 1);
        if (m.DiaSel == dia && m.SlotSel == s && capaOcupante(marco, s) < 0 && texto(dia, s) < 0)
            lienzo.contorno(c, m_textoGris, 3);
        m_contenido.DibujarContenidoCelda(lienzo, QRect(c.x(), c.y(), c.width(), m.AltoCelda), 0, 0, s, dia, -1, c);
    };

    if (m_vista.deGrupos()) {
        const int b = std::clamp((*m_vista.Tabla)[std::size_t(m_vista.IndiceEntidad)].BANDAH, 0, 1);
        for (int s = m_primerSlot; s < m_finSlots; s += m_paso)
            vacia(b, s, b == 1 ? colores::Granate : m_textoGris);
        return;
    }
    for (int s = m_primerSlot; s < m_finSlots; s += m_paso) {
        bool ocupada = false;
        if (dosMarcos() && m_vista.deAulas()) {
            for (int capa = 0; capa < CapasAula && !ocupada; ++capa) {
                const Sesion *p = sesionEn(capaOcupante(capa, s));
                ocupada = p && p->Banda >= 0 && p->Banda < NumMarcos && m_vista.VerMarco[std::size_t(p->Banda)];
            }
        } else if (dosMarcos() && m_vista.deProfes()) {
            ocupada = m_vista.VerMarco[0] && capaOcupante(0, s) >= 0;
        } else {
            ocupada = capaOcupante(0, s) >= 0;
        }
        const int t = texto(dia, s);
        ocupada = ocupada || (t >= 0 && !textoOculto(t));
        if (!ocupada && dosMarcos() && m_vista.deProfes() && m_vista.VerMarco[1]) {
            for (int p = m_primerSlot; p < m_finSlots && !ocupada; p += m_paso)
                ocupada = capaOcupante(1, p) >= 0 && SolapanMarcos(0, s, 1, p);
        }
        if (!ocupada)
            vacia(0, s, m_textoGris);
    }
}

int PintorHorario::digitoPermutar(int sesion) const
{
    if (sesion < 0)
        return 0;
    for (int k = 1; k <= 9; ++k)
        if (Permutar[std::size_t(k)] >= 0
            && (Permutar[std::size_t(k)] == sesion || MismoAnillo(Permutar[std::size_t(k)], sesion)))
            return k;
    return 0;
}

void PintorHorario::lineasTexto(Lienzo &lienzo, int t, int n, int arriba, const QRect &bloque, const QColor &fondo)
{
    const ModeloCelda &m = *m_vista.Modelo;
    const TextoLibre &texto = TextosLibres[std::size_t(t)];
    const int izquierda = bloque.x() + 20;
    const int derecha = bloque.x() + m.AnchoCelda + 15;
    const int limite = bloque.y() + bloque.height() - 2;
    for (int k = 0; k < 5 && n + k < m_maxLineas; ++k) {
        const QString linea = fromCp1252(fieldBytes(texto.Lineas[k], k == 4 ? 25 : 26));
        if (linea.isEmpty())
            continue;
        const int abajo = std::min(arriba + m_vista.AltoLetra, limite);
        const QRect caja(izquierda, arriba, derecha - izquierda, abajo - arriba);
        lienzo.rellenar(caja, fondo);
        lienzo.texto(caja, caja.topLeft(), linea, m_fuente, Qt::black);
        arriba = abajo;
    }
}

void PintorHorario::sesionYTexto(Lienzo &lienzo, int dia, int s, int marco, const QRect &celda)
{
    const ModeloCelda &m = *m_vista.Modelo;
    const bool grupo = m_vista.deGrupos();
    const int t = texto(dia, s);
    const int marcoTexto = t >= 0 ? marcoDelTexto(t) : -1;
    const bool oculto = textoOculto(t);

    int u = capaOcupante(marco, s);
    if (dosMarcos() && m_vista.deAulas()) {
        u = -1;
        for (int capa = 0; capa < CapasAula && u < 0 && m_vista.VerMarco[std::size_t(marco)]; ++capa) {
            const Sesion *p = sesionEn(capaOcupante(capa, s));
            if (p && p->Banda == marco)
                u = capaOcupante(capa, s);
        }
    } else if (dosMarcos() && m_vista.deProfes() && !m_vista.VerMarco[std::size_t(marco)]) {
        u = -1;
    }
    const Sesion *pu = sesionEn(u);
    if (!pu)
        u = -1;
    if (u < 0 && oculto)
        return;

    QRect bloque = celdaMarco(marco, s, celda);
    if (bloque.isNull() || bloque.y() < celda.y() || (u < 0 && t < 0))
        return;
    QRect linea(bloque.x(), bloque.y(), bloque.width(), m.AltoCelda);
    const bool continuaAnterior = !m.EscribirTodas && pu && pu->Pieza != 0 && t < 0
                                  && equivalentes(u, capaOcupante(marco, s - m_paso), dia, s, s - m_paso);
    bool grueso = false;

    if (u >= 0 || marcoTexto == marco) {
        if (!m.EscribirTodas && pu && pu->Pieza == 0) {
            // The block runs down over the later pieces of its session;
            // the day's table ends with the day.
            int c = s;
            const int fin = std::min(2 * NumHoras, FilasMarco);
            while (c + m_paso < fin) {
                const int siguiente = capaOcupante(marco, c + m_paso);
                const Sesion *ps = sesionEn(siguiente);
                if (!ps || ps->Pieza == 0
                    || !SesionesEquivalentes(capaOcupante(marco, c), siguiente, IndiceSlot(dia, s),
                                             IndiceSlot(dia, c + m_paso), *m_vista.Tabla, m_vista.IndiceEntidad))
                    break;
                c += m_paso;
            }
            const QRect ultima = celdaMarco(marco, c, celda);
            if (!ultima.isNull())
                bloque.setBottom(ultima.bottom());
        }
        if (!continuaAnterior) {
            const QColor fondo = marco == 0 ? m_caraBoton : colores::FondoMarco1;
            lienzo.rellenar(bloque, fondo);
            lienzo.contorno(bloque, marco == 0 ? m_textoGris : colores::Granate, 1);
            const QRect interior = bloque.adjusted(2, 2, -2, -2);
            const Sesion *sel = sesionEn(m.SesionSel);
            if (pu && sel && PiezaReal(*sel) && sel->Inicio >= 0
                && SesionesEquivalentesSinAula(u, m.SesionSel, IndiceSlot(dia, s), IndiceSlot(m.DiaSel, m.SlotSel),
                                               *m_vista.Tabla, m.EntidadSel)) {
                lienzo.contorno(bloque, colores::Granate, 3);
                grueso = true;
            }
            if (pu && m.DiaSel == dia && m.SlotSel == s && m.MarcoSel == pu->Banda) {
                lienzo.contorno(bloque, colores::Rojo, 3);
                grueso = true;
            }
            if (pu && (pu->Flags & FlagFijada)) {
                lienzo.contorno(interior, colores::Verde, 3);
                grueso = true;
            }
            if (pu && (pu->Flags & FlagMarcada)) {
                lienzo.contorno(interior, colores::Cian, 3);
                grueso = true;
            }
        }
    }

    const bool continuacion = !m.EscribirTodas && pu && s > PrimerSlotVisto(m) && t < 0 && pu->Pieza != 0
                              && equivalentes(u, capaOcupante(marco, s - m_paso), dia, s, s - m_paso);
    if (continuacion) {
        if (marco == 0)
            m_contenido.DibujarContenidoCelda(lienzo, linea, 0, 0, s, dia, -1, bloque);
    } else {
        int n = 0;
        int ultima = u;
        // A group shows what its own layer holds; a teacher or a room every
        // use of the slot in this frame, none when the frame is hidden.
        std::array<int, CapasAula> ocupantes;
        ocupantes.fill(-1);
        if (grupo) {
            ocupantes[0] = capaOcupante(marco, s);
        } else if (u >= 0) {
            int k = 0;
            for (int capa = 0; capa < CapasAula; ++capa) {
                const Sesion *p = sesionEn(capaOcupante(capa, s));
                if (!p)
                    continue;
                const bool visible = !dosMarcos() || m_vista.VerMarco[std::size_t(std::clamp<int>(p->Banda, 0, 1))];
                if (visible && p->Banda == marco)
                    ocupantes[std::size_t(k++)] = capaOcupante(capa, s);
            }
        }
        for (const int ocupante : ocupantes) {
            if (ocupante < 0 || n >= m_maxLineas)
                continue;
            const int primera = PrimeraDelAnillo(ocupante);
            ultima = primera;
            RecorrerAnillo(primera, [&](int i, const Sesion &p) {
                if (PiezaReal(p) && p.Inicio == IndiceSlot(dia, s) && linea.y() <= bloque.y() + bloque.height() - 6) {
                    const int r = m_contenido.DibujarContenidoCelda(lienzo, linea, 0, n, s, dia, i, bloque);
                    if (r == FinDeLineas)
                        return false;
                    if (r == LineaDibujada) {
                        linea.translate(0, m.AltoCelda);
                        ++n;
                    }
                }
                return n < m_maxLineas;
            });
        }
        if (t >= 0 && marcoTexto == marco
            && (!grupo || marcoTexto == (*m_vista.Tabla)[std::size_t(m_vista.IndiceEntidad)].BANDAH)) {
            const QRect celdaTexto = celdaMarco(marcoTexto, s, celda);
            lineasTexto(lienzo, t, n, celdaTexto.y() + 3 + n * m.AltoCelda, bloque,
                        marco == 0 ? m_caraBoton : colores::FondoMarco1);
        }
        if (const int k = digitoPermutar(ultima)) {
            const QString digito = QString::number(k);
            const QFontMetrics metricas(m_fuente);
            const QRect caja(bloque.x() + 1, bloque.y(), metricas.horizontalAdvance(digito), metricas.height());
            lienzo.rellenar(caja, Qt::black);
            lienzo.texto(caja, caja.topLeft(), digito, m_fuente, Qt::white);
        }
    }

    if (m.DibujarLineas) {
        for (const std::int32_t corte : Cortes) {
            if (corte >= 1 && s + 2 == 2 * corte) {
                const int y = bloque.y() + bloque.height();
                lienzo.linea(QPoint(bloque.x() - 1, y), QPoint(bloque.x() + bloque.width() + 1, y), Qt::black,
                             grueso ? 3 : 1);
                break;
            }
        }
    }
}

void PintarHorario(Lienzo &lienzo, PintorHorario &pintor, int numColumnas, int filaSuperior,
                   const std::function<QRect(int columna, int fila)> &rectCelda)
{
    for (int fila : {0, filaSuperior}) {
        for (int c = 0; c < numColumnas; ++c) {
            const QRect r = rectCelda(c, fila);
            if (!r.isEmpty())
                pintor.DibujarCeldaHorario(lienzo, c, fila, r);
        }
    }
}
