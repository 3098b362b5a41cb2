// The cells of one row of the several-timetables-per-page report: what the
// builder made is shown, moved, sized and captioned; nothing is made per
// row, and the row's free texts are gathered in one pass.

#include "printing/FormHorarios.h"

#include "core/Colocacion.h"
#include "core/Tablas.h"
#include "platform/Cp1252.h"
#include "printing/FormHorario.h"
#include "printing/TextosInforme.h"
#include "shell/Fuentes.h"
#include "shell/MarcosTrabajo.h"
#include "solution/ContenidoCelda.h"
#include "solution/RejillaHorario.h"

#include <QPalette>

#include <algorithm>

using namespace report;

namespace {

const Sesion *SesionEn(int s)
{
    return s >= 0 && s <= UltimaSesion ? ObtenerSesion(s) : nullptr;
}

// Null when the subject index is negative or reaches either the MaxNomAsgs limit or the real size
// of the table.
const NomAsg *MateriaValida(const Sesion &p)
{
    return p.NomAsg >= 0 && p.NomAsg < std::min<int>(MaxNomAsgs, int(NomAsgs.size())) ? &NomAsgs[std::size_t(p.NomAsg)]
                                                                                      : nullptr;
}

// A length that would pass the edge is cut to end 4 pixels inside it.
double Cortado(double inicio, double largo, double borde)
{
    // With an edge at 100, a length of 20 from 90 would reach 110 and is cut to 100 - 4 - 90 = 6;
    // from 97 the result would be negative and becomes 0.
    return inicio + largo > borde ? std::max(0.0, borde - 4 - inicio) : largo;
}

QString Minutos(const FilaMarco &fila)
{
    return fieldText(fila.DURA).trimmed();
}

} // namespace

// Each component shown is noted in m_mostrados, so that OcultarFila can hide just those before the
// next row. A component shown any other way would stay on in the rows that follow.
void TFormHorarios::Mostrar(Component &componente)
{
    componente.setEnabled(true);
    componente.setVisible(true);
    m_mostrados.push_back(&componente);
}

void TFormHorarios::OcultarFila()
{
    for (Component *componente : m_mostrados) {
        componente->setEnabled(false);
        componente->setVisible(false);
    }
    m_mostrados.clear();
}

// TablaDia holds one day at a time, but a row prints the whole week, so each day is copied into
// m_ocupacion. Filling with -1 first leaves the days beyond NumDias empty; the count must match
// the array's dimensions.
void TFormHorarios::OcupacionDeFila(int entidad)
{
    const std::vector<Entidad> &tabla = EntidadesDeVista(m_vista);
    std::fill_n(&m_ocupacion[0][0][0], CapasAula * MaxDias * FilasMarco, -1);
    for (int d = 0; d < NumDias; ++d) {
        LlenarTablaDia(tabla, entidad, d);
        for (int capa = 0; capa < CapasAula; ++capa)
            std::copy(std::begin(TablaDia[capa]), std::end(TablaDia[capa]), std::begin(m_ocupacion[capa][d]));
    }
}

// A group's texts, and any text when there is one frame, are visible regardless of the frame
// switches.
bool TFormHorarios::TextoVisible(int texto) const
{
    if (texto < 0)
        return false;
    return !DosMarcos() || tipo() == 2 || m_verMarco[MarcoDeTexto(TextosLibres[std::size_t(texto)])];
}

// The session a cell of frame marco stands for.
int TFormHorarios::SesionDeCelda(int dia, int slot, int marco) const
{
    // Here the first index of m_ocupacion is the frame itself. Only for a room with two frames
    // does it count layers of simultaneous use, which have to be searched by Banda below.
    if (!DosMarcos() || tipo() == 2)
        return m_ocupacion[marco][dia][slot];
    if (tipo() == 1)
        return m_verMarco[marco] ? m_ocupacion[marco][dia][slot] : -1;
    if (!m_verMarco[marco])
        return -1;
    for (int capa = 0; capa < CapasAula; ++capa)
        if (const Sesion *p = SesionEn(m_ocupacion[capa][dia][slot]); p && p->Banda == marco)
            return m_ocupacion[capa][dia][slot];
    return -1;
}

// Whether a frame-1 session or free text shown that day overlaps in time
// the frame-0 slot.
bool TFormHorarios::SolapaMarco1(int dia, int slot) const
{
    for (int r = Eje.Primera; r < Eje.Fin(); r += Eje.Paso) {
        int sesion = -1;
        if (tipo() == 3) {
            for (int capa = 0; capa < CapasAula && sesion < 0; ++capa) {
                const Sesion *p = SesionEn(m_ocupacion[capa][dia][r]);
                if (p && ((p->Banda == 0 && m_verMarco[0]) || (p->Banda == 1 && m_verMarco[1])))
                    sesion = m_ocupacion[capa][dia][r];
            }
        } else if (tipo() == 2 || m_verMarco[1]) {
            sesion = m_ocupacion[1][dia][r];
        }
        // A free text of frame 1 takes up its time just as a session does, even where no session
        // is found.
        const int t = m_textos[std::size_t(IndiceSlot(dia, r))];
        const bool texto = t >= 0 && MarcoDeTexto(TextosLibres[std::size_t(t)]) == 1;
        if ((sesion >= 0 || texto) && SolapanMarcos(0, slot, 1, r))
            return true;
    }
    return false;
}

// A session over several slots widens its first cell (or the first cell of
// the part) over the following ones, as long as it still ends within the
// band.
double TFormHorarios::AnchoCeldaUnida(int dia, int slot, int marco, double x, double ancho) const
{
    const std::vector<Entidad> &tabla = EntidadesDeVista(m_vista);
    const int tope = (m_modelo.HoraHasta - 1) * 2;
    // The walk ends at the first slot that is empty, starts a new session or is not equivalent to
    // the one before it. The width passed in is one pixel short of its column and the following
    // ones are added whole: three columns of 30 give 29 + 30 + 30 = 89.
    for (int s2 = slot + Eje.Paso; s2 <= tope && s2 < Eje.Fin(); s2 += Eje.Paso) {
        const int antes = m_ocupacion[marco][dia][s2 - Eje.Paso];
        const int aqui = m_ocupacion[marco][dia][s2];
        const Sesion *p = SesionEn(aqui);
        if (!p || p->Pieza == 0
            || !SesionesEquivalentes(antes, aqui, IndiceSlot(dia, slot), IndiceSlot(dia, s2), tabla, m_entidad))
            break;
        const int extra = Eje.AnchoColumna[marco][Eje.Indice(dia, s2)];
        if (x + ancho + extra <= AnchoBanda())
            ancho += extra;
    }
    return ancho;
}

// True when this slot continues an equivalent session from the slot before. LlenarFila then skips
// the cell, because AnchoCeldaUnida has already widened the earlier one over it.
bool TFormHorarios::CubiertaPorLaAnterior(int dia, int slot, int marco, int q) const
{
    const Sesion *p = SesionEn(q);
    if (!p || p->Pieza == 0 || slot - Eje.Paso < 0)
        return false;
    const int antes = m_ocupacion[marco][dia][slot - Eje.Paso];
    return antes >= 0
        && SesionesEquivalentes(antes, q, IndiceSlot(dia, slot - Eje.Paso), IndiceSlot(dia, slot),
                                EntidadesDeVista(m_vista), m_entidad);
}

// Places a cell and all its lines at x, since the same components serve a different column
// position in each part of the report. Elements keep their offsets from RectCelda and are cut at
// the right and bottom edges of the cell, so the top and height of the frame must already be set.
void TFormHorarios::ColocarLineas(Celda &c, double x, double ancho)
{
    c.Marco->setLeft(x);
    c.Marco->setWidth(ancho);
    const double derecha = x + ancho;
    const double fondo = c.Marco->top() + c.Marco->height();
    const int altoLinea = m_modelo.AltoCelda;
    for (std::size_t l = 0; l < c.Lineas.size(); ++l) {
        Linea &linea = c.Lineas[l];
        const double y = altoLinea * double(l) + 2;
        for (std::size_t e = 0; e < linea.Elementos.size(); ++e) {
            const Rectangulo &r = m_modelo.RectCelda[e];
            const double izquierda = r.Izquierda + x;
            const double arriba = r.Arriba + y;
            linea.Elementos[e]->setGeometry(izquierda, arriba, Cortado(izquierda, r.Derecha - r.Izquierda, derecha),
                                            Cortado(arriba, r.Abajo - r.Arriba, fondo));
        }
        for (Component *capa : std::initializer_list<Component *>{linea.Fondo, linea.Texto})
            capa->setGeometry(x + 2, y, std::max(0.0, ancho - 4), Cortado(y, altoLinea, fondo));
    }
}

// Whether the session in a layer belongs in a cell of frame marco.
bool TFormHorarios::PasaMarco(int sesion, int marco) const
{
    // The session is dereferenced unchecked, so callers must test it with SesionEn first, as
    // LineasDeSesiones does.
    const Sesion &p = *SesionEn(sesion);
    if (DosMarcos() && tipo() != 2 && m_verMarco[marco])
        return p.Banda == marco;
    if (DosMarcos() && tipo() != 2)
        return true;
    return p.Banda == marco;
}

// Writes the sessions of a cell, one line per piece that starts at this slot, and returns the
// number of lines used, which is where the free text goes on. A group has only the layer of its
// own frame; for teachers and rooms all layers are looked at and PasaMarco picks those of this
// frame.
int TFormHorarios::LineasDeSesiones(int dia, int slot, int marco)
{
    const int total = std::clamp(m_modelo.NumLineas, 0, 10);
    const int inicio = IndiceSlot(dia, slot);
    int n = 0;
    std::vector<int> recorridos;
    const int capas = tipo() == 2 ? 1 : CapasAula;
    for (int k = 0; k < capas && n < total; ++k) {
        const int sesion = m_ocupacion[tipo() == 2 ? marco : k][dia][slot];
        if (!SesionEn(sesion) || !PasaMarco(sesion, marco))
            continue;
        // A ring that uses a room twice prints once.
        if (std::any_of(recorridos.begin(), recorridos.end(), [&](int r) { return MismoAnillo(r, sesion); }))
            continue;
        recorridos.push_back(sesion);
        const int primera = PrimeraDelAnillo(sesion);
        int i = primera;
        // The ring is circular through Siguiente: the walk ends back at its first member, when the
        // lines run out or at an invalid index. A result of -2 leaves this ring only, and the next
        // layer is still tried.
        do {
            const Sesion &p = *ObtenerSesion(i);
            if (PiezaReal(p) && p.Inicio == inicio) {
                const int r = RellenarCelda(i, dia, n, slot);
                if (r == 1)
                    ++n;
                if (r == -2)
                    break;
            }
            i = p.Siguiente;
        } while (i != primera && n < total && SesionEn(i));
    }
    return n;
}

void TFormHorarios::LineasDeTexto(Celda &c, int texto, int n)
{
    const TextoLibre &t = TextosLibres[std::size_t(texto)];
    // A blank line keeps its place, so the text holds its spacing; lines that fall past the last
    // one of the cell are dropped.
    for (int j = 0; j < 5 && n + j < int(c.Lineas.size()); ++j) {
        const QString linea = LineaTexto(t, j);
        if (linea.isEmpty())
            continue;
        Label &etiqueta = *c.Lineas[std::size_t(n + j)].Texto;
        etiqueta.setCaption(linea);
        etiqueta.setColor(Qt::black);
        Mostrar(etiqueta);
    }
}

// Fills one row of the report for an entity. What the previous row showed is hidden before
// anything else, so that a row that ends early stays blank. Each cell is then placed before it is
// filled, because RellenarCelda decides by position which labels fit.
void TFormHorarios::LlenarFila(int entidad)
{
    const std::vector<Entidad> &tabla = EntidadesDeVista(m_vista);
    m_entidad = entidad;
    OcultarFila();
    OcupacionDeFila(entidad);
    // A negative origin leaves the row blank.
    if (Origen.Posicion < 0)
        return;
    m_textos = TextosDelDueno(tabla, entidad);
    PatronSemana(tabla[std::size_t(entidad)], m_patron);
    VentanaSoluc *ventana = ventanaSolucDe(MarcoSoluc);
    for (int v = 0; v < NumMarcos; ++v)
        m_verMarco[v] = !ventana || ventana->VerMarco(tipo(), v);

    for (int d = 0; d < NumDias; ++d) {
        for (int s = Eje.Primera; s < Eje.Fin(); s += Eje.Paso) {
            const int i = Eje.Indice(d, s);
            for (int f = 0; f < NumMarcos; ++f) {
                Celda *c = Eje.Marcos.EnUso[f] ? celda(f, d, s) : nullptr;
                if (!c)
                    continue;
                int t = m_textos[std::size_t(IndiceSlot(d, s))];
                if (!TextoVisible(t))
                    t = -1;
                const bool textoPropio = t >= 0 && MarcoDeTexto(TextosLibres[std::size_t(t)]) == f;
                const int q = SesionDeCelda(d, s, f);
                // Column positions run over the whole width, and each part prints a window of it.
                // A column at 500, with names 120 wide and the part starting at 400, lands at 500
                // + 120 - 400 = 220.
                const double x = int(Eje.PosColumna[f][i] + AnchoNombres - Origen.Posicion);
                // A column past the right edge of the band ends the row, while one that falls left
                // of the names' edge lies before this part and is skipped.
                if (x > AnchoBanda())
                    return;
                if (x < AnchoNombres)
                    continue;
                double ancho = Eje.AnchoColumna[f][i] - 1;
                if (!m_modelo.EscribirTodas && (q >= 0 || textoPropio)) {
                    const Sesion *p = SesionEn(q);
                    // A session begun in the previous part has no earlier cell here to cover it,
                    // so the first column of a part is drawn and widened even when it holds a
                    // continuation piece.
                    const bool primeraDeLaParte = x == AnchoNombres;
                    if ((p && p->Pieza == 0) || primeraDeLaParte)
                        ancho = AnchoCeldaUnida(d, s, f, x, ancho);
                    else if (CubiertaPorLaAnterior(d, s, f, q))
                        continue;
                }
                // A cell that does not fit whole in the band is not printed in this part.
                if (x + ancho > AnchoBanda())
                    continue;
                ColocarLineas(*c, x, ancho);
                // Frame 0 gets a blank cell with its pattern mark first, and any session drawn
                // afterwards reuses the same components. Where frame 1 has something at an
                // overlapping time, the blank is left out so that it does not lie under it.
                if (f == 0 && (!DosMarcos() || !SolapaMarco1(d, s))) {
                    Mostrar(*c->Marco);
                    RellenarCelda(-1, d, 0, s);
                }
                if (q < 0 && !textoPropio)
                    continue;
                Mostrar(*c->Marco);
                const int n = LineasDeSesiones(d, s, f);
                if (textoPropio)
                    LineasDeTexto(*c, t, n);
            }
        }
    }
}

// Fills one line of a cell. It returns 1 when the line was used, -1 when the piece is not printed
// for this entity and the walk may go on, and -2 when it should stop. A negative pieza paints the
// blank cell of frame 0, and its -2 is ignored by LlenarFila.
int TFormHorarios::RellenarCelda(int pieza, int dia, int linea, int slot)
{
    const Sesion *p = pieza >= 0 ? SesionEn(pieza) : nullptr;
    if (pieza >= 0 && !p)
        return -1;
    const int marco = p ? std::clamp<int>(p->Banda, 0, NumMarcos - 1) : 0;
    if (tipo() == 1 && m_modelo.AcumularGrupos && linea > 0)
        return -2;
    // The last day has no slots after its final hour.
    if (dia == NumDias - 1 && slot >= NumHoras * 2)
        return -2;
    Celda *c = celda(marco, dia, slot);
    if (!c || linea < 0 || linea >= int(c->Lineas.size()))
        return -2;
    const int x = IndiceSlot(dia, slot);
    const QString ch = x >= 0 && x < MaxSlots && m_patron[x] ? fromCp1252(QByteArray(1, m_patron[x])) : QString();
    Linea &l = c->Lineas[std::size_t(linea)];
    const QRectF marcoCelda = c->Marco->pixelGeometry();
    // Labels that start beyond the right or bottom edge stay hidden. This depends on ColocarLineas
    // having placed both the cell and its labels.
    const auto dentro = [&](const Label &etiqueta) {
        const QRectF r = etiqueta.pixelGeometry();
        return r.left() < marcoCelda.right() && r.top() < marcoCelda.bottom();
    };

    if (!p) {
        l.Fondo->setBrush(Qt::white, Shape::Solid);
        Mostrar(*l.Fondo);
        for (std::size_t e = 0; e < l.Elementos.size(); ++e) {
            Label &etiqueta = *l.Elementos[e];
            if (!m_conCodigo[e] || m_codigos[e] != ElementoCelda::Pref || linea != 0 || !dentro(etiqueta))
                continue;
            etiqueta.setColor(Qt::black);
            etiqueta.setCaption(ch);
            Mostrar(etiqueta);
        }
        return -2;
    }
    if (DuenoImpreso(*p, tipo()) != m_entidad)
        return -1;

    const NomAsg *materia = MateriaValida(*p);
    if (m_color && materia)
        l.Fondo->setBrush(QColorDe(std::uint32_t(materia->COLORFONDO), QPalette()),
                          Shape::BrushStyle(std::clamp(materia->ESTILOFOND, 0, 7)));
    else
        l.Fondo->setBrush(Qt::white, Shape::Solid);
    Mostrar(*l.Fondo);
    const QColor tinta = m_color && !Borrador() && materia ? QColorDe(std::uint32_t(materia->COLORFUENT), QPalette())
                                                           : QColor(Qt::black);
    const DuenoTextos dueno{&EntidadesDeVista(m_vista), m_entidad, tipo() == 1 && m_modelo.AcumularGrupos};
    // The slot is clamped because it indexes the rows of MarcosHorarios below.
    const int fila = std::clamp(slot, 0, FilasMarco - 1);
    for (std::size_t e = 0; e < l.Elementos.size(); ++e) {
        Label &etiqueta = *l.Elementos[e];
        if (!m_conCodigo[e] || !dentro(etiqueta))
            continue;
        QString texto;
        switch (m_codigos[e]) {
        case ElementoCelda::Pref:
            texto = linea == 0 ? ch : QString();
            break;
        case ElementoCelda::Hora:
            texto = linea == 0 ? fieldText(MarcosHorarios[0][fila].HORA).left(10) : QString();
            break;
        case ElementoCelda::Dura:
            if (linea == 0) {
                int minutos = Minutos(MarcosHorarios[0][fila]).toInt();
                // With half hours, an hour is split over two rows, so the minutes of the next row
                // are added: 30 and 30 print as [60m]. A blank or non-numeric duration counts as
                // 0, and the last row has no next one to add.
                if (MediasHoras && fila + 1 < FilasMarco)
                    minutos += Minutos(MarcosHorarios[0][fila + 1]).toInt();
                texto = QStringLiteral("[%1m]").arg(minutos);
            }
            break;
        // These two codes print nothing in this report; the label is still shown, with an empty
        // caption that replaces whatever an earlier row left in it.
        case ElementoCelda::HorD:
        case ElementoCelda::NoUsado:
            break;
        default:
            texto = TextoElemento(m_codigos[e], pieza, linea, dia, slot, dueno);
        }
        etiqueta.setCaption(texto);
        etiqueta.setColor(tinta);
        Mostrar(etiqueta);
    }
    return 1;
}
