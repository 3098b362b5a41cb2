// Filling the cells of one printed timetable: the objects the builder made
// are shown, hidden, moved and captioned; nothing is made per record.

#include "printing/FormHorario.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/ModeloCelda.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"
#include "platform/Cp1252.h"
#include "printing/TextosInforme.h"
#include "shell/Fuentes.h"
#include "shell/MarcosTrabajo.h"
#include "solution/ContenidoCelda.h"
#include "solution/RejillaHorario.h"

#include <QPalette>

#include <algorithm>

using namespace report;

namespace {

const QColor Granate(128, 0, 0);

void Mostrar(Component &componente, bool visible)
{
    componente.setEnabled(visible);
    componente.setVisible(visible);
}

// Null for -1, the mark of an empty slot, and for any index past UltimaSesion, so table values can
// be passed in unchecked.
const Sesion *SesionEn(int s)
{
    return s >= 0 && s <= UltimaSesion ? ObtenerSesion(s) : nullptr;
}

// A subject whose index lies within the subject-name table.
const NomAsg *MateriaValida(const Sesion &p)
{
    return p.NomAsg >= 0 && p.NomAsg < std::min<int>(MaxNomAsgs, int(NomAsgs.size())) ? &NomAsgs[std::size_t(p.NomAsg)]
                                                                                      : nullptr;
}

// Rows of a day that can hold sessions: two per hour, capped at the FilasMarco rows of the tables.
int FinDelDia()
{
    return std::min(2 * NumHoras, FilasMarco);
}

} // namespace

bool TFormHorario::DosMarcos() const
{
    return UsarBandas != 0;
}

// Index into TextosLibres of the free text at that day and row, or -1 when there is none or the
// slot lies outside the table.
int TFormHorario::TextoEn(int dia, int fila) const
{
    const int x = IndiceSlot(dia, fila);
    return x >= 0 && x < int(m_textos.size()) ? m_textos[std::size_t(x)] : -1;
}

// With a single frame, or for a group, any existing text counts as visible; otherwise the text
// follows the visibility of the frame it belongs to.
bool TFormHorario::TextoVisible(int texto) const
{
    if (texto < 0)
        return false;
    return !DosMarcos() || m_tipo == 2 || m_verMarco[MarcoDeTexto(TextosLibres[std::size_t(texto)])];
}

// Fills the timetable of EntidadActual. Texts, week pattern and frame visibility are loaded first
// because the later steps read them. LlenarTablaDia then overwrites TablaDia for each day, so the
// occupants, the filled cells and the empty cells of one day must be finished before the next day
// is loaded.
void TFormHorario::LlenarCeldas()
{
    const std::vector<Entidad> &tabla = EntidadesDeVista(m_tipo);
    m_textos = TextosDelDueno(tabla, EntidadActual);
    PatronSemana(tabla[std::size_t(EntidadActual)], m_patron);
    VentanaSoluc *ventana = ventanaSolucDe(MarcoSoluc);
    // With no solution window open, both frames count as shown.
    for (int v = 0; v < NumMarcos; ++v)
        m_verMarco[v] = !ventana || ventana->VerMarco(m_tipo, v);
    LimpiarCeldas();
    HorasDelMarco();
    // AjustarCeldas moves only the cells of frame 0, so row heights are fitted only when frame 1
    // is not in use.
    const bool ajustar = m_modelo.AjustarAltura && !Marcos.EnUso[1];
    for (int d = 0; d < NumDias; ++d) {
        LlenarTablaDia(tabla, EntidadActual, d);
        // This has to come before the cells are filled: it sets the entry limit of each row and
        // the heights that LlenarCelda reads when it merges cells.
        if (ajustar)
            AjustarCeldas(d);
        OcupantesDelDia();
        for (int m = PrimeraFila(); m < 2 * m_modelo.HoraHasta; m += PasoSlots())
            for (int v = 0; v < NumMarcos; ++v)
                if (Marcos.EnUso[v])
                    LlenarCelda(d, m, v);
        CeldasVacias(d);
    }
}

void TFormHorario::LimpiarCeldas()
{
    // Each row starts with the model's full number of entries, held to 0..10; AjustarCeldas may
    // lower it afterwards.
    std::fill(std::begin(m_entradasFila), std::end(m_entradasFila), std::clamp(m_modelo.NumLineas, 0, 10));
    for (int d = 0; d < NumDias; ++d) {
        for (int m = PrimeraFila(); m < 2 * m_modelo.HoraHasta; m += PasoSlots()) {
            for (int v = 0; v < NumMarcos; ++v) {
                Celda *c = Marcos.EnUso[v] ? celda(v, d, m) : nullptr;
                if (!c)
                    continue;
                // The previous timetable may have stretched this outline over several merged rows,
                // so its height goes back to that of a single row.
                c->Recuadro->setHeight(Filas.Alto[v][m] - 1);
                Mostrar(*c->Recuadro, false);
                for (Entrada &entrada : c->Entradas) {
                    Mostrar(*entrada.Recuadro, false);
                    Mostrar(*entrada.Superpuesta, false);
                    for (Label *elemento : entrada.Elementos)
                        Mostrar(*elemento, false);
                }
            }
        }
    }
}

void TFormHorario::HorasDelMarco()
{
    // A group lives in one frame: the other frame's hours are not its own.
    const int propio = m_tipo == 2 && Marcos.EnUso[1] ? std::clamp(Grupos[std::size_t(EntidadActual)].BANDAH, 0, 1) : -1;
    // propio is -1 when no frame is to be singled out, and then the hours of both frames are
    // shown.
    for (int v = 0; v < NumMarcos; ++v)
        for (Label *hora : m_horas[v])
            if (hora)
                hora->setVisible(propio < 0 || v == propio);
}

// Works out the session each frame shows in each row of the loaded day, -1 for none. For a room
// with two frames the layers are searched for the first session whose Banda is the frame; in the
// other cases the layer number is itself the frame number. A teacher's hidden frame stays at -1,
// as does a room's, so later steps treat its rows as free.
void TFormHorario::OcupantesDelDia()
{
    for (int v = 0; v < NumMarcos; ++v)
        std::fill(std::begin(m_ocupante[v]), std::end(m_ocupante[v]), -1);
    for (int m = 0; m < FinDelDia(); ++m) {
        for (int v = 0; v < NumMarcos; ++v) {
            if (DosMarcos() && m_tipo == 3) {
                // A room shows the first use of the frame, while the frame is shown.
                for (int capa = 0; capa < CapasAula && m_ocupante[v][m] < 0 && m_verMarco[v]; ++capa) {
                    const Sesion *p = SesionEn(TablaDia[capa][m]);
                    if (p && p->Banda == v)
                        m_ocupante[v][m] = TablaDia[capa][m];
                }
            } else if (!(DosMarcos() && m_tipo == 1 && !m_verMarco[v]) && SesionEn(TablaDia[v][m])) {
                m_ocupante[v][m] = TablaDia[v][m];
            }
        }
    }
}

// The outline is raised before the entries and labels of the cell, which are raised in turn as
// they are filled and so end up over it.
void TFormHorario::MostrarRecuadro(Celda &c, int marco)
{
    c.Recuadro->setPen(m_pluma, marco == 1 ? Granate : QColor(Qt::black));
    c.Recuadro->raise();
    Mostrar(*c.Recuadro, true);
}

// Fills one cell of frame v: outline, then session entries, then free text lines in the entries
// left over. It leaves the cell hidden when it has neither a session nor a visible text of this
// frame, or when a merged cell above already covers it.
void TFormHorario::LlenarCelda(int dia, int m, int v)
{
    Celda *c = celda(v, dia, m);
    if (!c)
        return;
    const int t = TextoEn(dia, m);
    const bool textoPropio = TextoVisible(t) && MarcoDeTexto(TextosLibres[std::size_t(t)]) == v;
    const int u = m_ocupante[v][m];
    if (u < 0 && !textoPropio)
        return;
    // Rows of frame 1 that would start above the first printed row of frame 0 are left out.
    if (v == 1 && Filas.Tope[1][m] < Filas.Tope[0][PrimeraFila()])
        return;
    const std::vector<Entidad> &tabla = EntidadesDeVista(m_tipo);
    const auto equivalentes = [&](int a, int filaA, int b, int filaB) {
        return SesionesEquivalentes(a, b, IndiceSlot(dia, filaA), IndiceSlot(dia, filaB), tabla, EntidadActual);
    };
    const int paso = PasoSlots();
    const Sesion *pu = SesionEn(u);
    // The cell above, merged over this row, covers it.
    if (!m_modelo.EscribirTodas && pu && pu->Pieza != 0 && m > PrimeraFila()
        && equivalentes(u, m, m_ocupante[v][m - paso], m - paso))
        return;

    MostrarRecuadro(*c, v);
    // The first piece of a session stretches its outline down over the continuation pieces that
    // follow without a gap and are equivalent. With row tops at 100, 140 and 180 and heights of
    // 39, the new height is 180 + 39 - 100 = 119. The rows below still have their single height at
    // this point, because days are filled from top to bottom.
    if (!m_modelo.EscribirTodas && pu && pu->Pieza == 0) {
        int ultima = m;
        for (int k = m + paso; k < std::min(2 * m_modelo.HoraHasta, FinDelDia()); k += paso) {
            const Sesion *q = SesionEn(m_ocupante[v][k]);
            if (!q || q->Pieza == 0 || !equivalentes(m_ocupante[v][ultima], ultima, m_ocupante[v][k], k))
                break;
            ultima = k;
        }
        if (const Celda *abajo = ultima != m ? celda(v, dia, ultima) : nullptr)
            c->Recuadro->setHeight(abajo->Recuadro->top() + abajo->Recuadro->height() - c->Recuadro->top());
    }

    int n = 0;
    // The row's allowance can exceed the entries the builder made for the cell, so the smaller one
    // rules.
    const int limite = std::min<int>(m_entradasFila[m], int(c->Entradas.size()));
    if (m_tipo != 3) {
        if (u >= 0)
            n = RecorrerEntradas(u, dia, m, n);
    } else if (u >= 0) {
        // A room can hold several sessions at once, one per layer. n carries over from ring to
        // ring, so their entries stack without overwriting each other.
        std::vector<int> recorridos;
        for (int capa = 0; capa < CapasAula && n < limite; ++capa) {
            const int q = TablaDia[capa][m];
            const Sesion *p = SesionEn(q);
            if (!p || p->Banda != v)
                continue;
            // Two uses of one ring print once.
            if (std::any_of(recorridos.begin(), recorridos.end(), [q](int r) { return MismoAnillo(r, q); }))
                continue;
            recorridos.push_back(q);
            n = RecorrerEntradas(q, dia, m, n);
        }
    }
    if (!textoPropio)
        return;
    const TextoLibre &texto = TextosLibres[std::size_t(t)];
    for (int k = n; k < limite && k - n < 5; ++k) {
        const QString linea = LineaTexto(texto, k - n);
        if (linea.isEmpty())
            continue;
        Label &etiqueta = *c->Entradas[std::size_t(k)].Superpuesta;
        etiqueta.setCaption(linea);
        etiqueta.setColor(Qt::black);
        etiqueta.raise();
        Mostrar(etiqueta, true);
    }
}

// Prints the pieces of the occupant's ring that start at this slot, beginning at entry n, and
// returns the next free entry. Starting from the first member of the ring makes the printed order
// independent of which member occupies the table. The callback returns false to end the walk.
int TFormHorario::RecorrerEntradas(int ocupante, int dia, int fila, int n)
{
    const int limite = m_entradasFila[fila];
    const int inicio = IndiceSlot(dia, fila);
    RecorrerAnillo(PrimeraDelAnillo(ocupante), [&](int i, const Sesion &p) {
        if (n >= limite)
            return false;
        if (!PiezaReal(p) || p.Inicio != inicio)
            return true;
        const int r = LlenarEntrada(i, dia, n, fila);
        // Only 1 means that an entry was used; -1 skips the piece, and -2 ends the walk.
        if (r == 1)
            ++n;
        return r != -2 && n < limite;
    });
    return n;
}

void TFormHorario::MostrarEntrada(const Celda &c, Entrada &entrada, const NomAsg *materia)
{
    Shape &recuadro = *entrada.Recuadro;
    const double fondoCelda = c.Recuadro->top() + c.Recuadro->height();
    double alto = m_modelo.AltoCelda - 1;
    // An entry that would pass the bottom of the cell is cut to end 4 pixels above it, never below
    // zero height. With AltoCelda 20, an entry at 140 in a cell ending at 150 would reach 159, so
    // its height becomes 150 - 140 - 4 = 6.
    if (recuadro.top() + alto > fondoCelda)
        alto = std::max(0.0, fondoCelda - recuadro.top() - 4);
    recuadro.setHeight(alto);
    if (materia)
        recuadro.setBrush(QColorDe(std::uint32_t(materia->COLORFONDO), QPalette()),
                          Shape::BrushStyle(std::clamp(materia->ESTILOFOND, 0, 7)));
    else
        recuadro.setBrush(Qt::white, Shape::Solid);
    recuadro.raise();
    Mostrar(recuadro, true);
}

// Fills one entry and tells the caller how to go on: 1 when the entry was used, -1 when this piece
// is not printed here but others may be, -2 when nothing more can go in the cell. A negative pieza
// stands for an empty cell of frame 0, which gets a white box and the week pattern mark alone.
int TFormHorario::LlenarEntrada(int pieza, int dia, int entrada, int fila)
{
    const int x = IndiceSlot(dia, fila);
    if (pieza < 0) {
        Celda *c = celda(0, dia, fila);
        if (!c || c->Entradas.empty())
            return -2;
        Entrada &primera = c->Entradas[0];
        MostrarEntrada(*c, primera, nullptr);
        const QString marca = x >= 0 && x < MaxSlots && m_patron[x] ? fromCp1252(QByteArray(1, m_patron[x])) : QString();
        for (std::size_t slot = 0; slot < primera.Elementos.size(); ++slot) {
            if (m_codigos[slot] != ElementoCelda::Pref)
                continue;
            Label &etiqueta = *primera.Elementos[slot];
            etiqueta.setCaption(marca);
            etiqueta.setColor(Qt::black);
            etiqueta.raise();
            Mostrar(etiqueta, true);
        }
        return -2;
    }
    const Sesion *p = SesionEn(pieza);
    if (!p)
        return -1;
    // With groups accumulated, a teacher's cell takes a single entry, so the walk stops at the
    // second.
    if (m_tipo == 1 && m_modelo.AcumularGrupos && entrada != 0)
        return -2;
    if (DuenoImpreso(*p, m_tipo) != EntidadActual)
        return -1;
    // No frame is passed in: it comes from the session itself, clamped so that it can index the
    // cells.
    Celda *c = celda(std::clamp<int>(p->Banda, 0, NumMarcos - 1), dia, fila);
    if (!c || entrada >= int(c->Entradas.size()))
        return -2;

    // A null materia means a white box and black ink, whether colour is off, Borrador() holds or
    // the subject index is out of range.
    const NomAsg *materia = m_color && !Borrador() ? MateriaValida(*p) : nullptr;
    Entrada &e = c->Entradas[std::size_t(entrada)];
    MostrarEntrada(*c, e, materia);
    const QColor tinta = materia ? QColorDe(std::uint32_t(materia->COLORFUENT), QPalette()) : QColor(Qt::black);
    const DuenoTextos dueno{&EntidadesDeVista(m_tipo), EntidadActual, m_tipo == 1 && m_modelo.AcumularGrupos};
    const QRectF celdaRect = c->Recuadro->pixelGeometry();
    for (std::size_t slot = 0; slot < e.Elementos.size(); ++slot) {
        Label &etiqueta = *e.Elementos[slot];
        const QRectF r = etiqueta.pixelGeometry();
        // Labels that start outside the cell or reach its bottom edge stay hidden, as
        // LimpiarCeldas left them. The test uses the final height of the cell, so LlenarCelda has
        // to merge rows before it fills entries.
        if (!m_conCodigo[slot] || r.top() >= celdaRect.bottom() || r.left() >= celdaRect.right()
            || r.bottom() >= celdaRect.bottom())
            continue;
        const ElementoCelda codigo = m_codigos[slot];
        QString texto;
        // The pattern mark and the hour belong to the cell as a whole, so only its first entry
        // carries them; the others get an empty caption.
        if (codigo == ElementoCelda::Pref)
            texto = entrada == 0 && x >= 0 && x < MaxSlots ? fromCp1252(QByteArray(1, m_patron[x])) : QString();
        else if (codigo == ElementoCelda::HorD)
            texto = entrada == 0 ? fieldText(DiasHoras[0][dia][fila]) : QString();
        else
            texto = TextoElemento(codigo, pieza, entrada, dia, fila, dueno);
        etiqueta.setCaption(texto);
        etiqueta.setColor(tinta);
        etiqueta.raise();
        Mostrar(etiqueta, true);
    }
    return 1;
}

// Outlines the cells that LlenarCelda left without content. A group does this in its own frame
// only; teachers and rooms do it in frame 0, where the cell also gets its pattern mark.
void TFormHorario::CeldasVacias(int dia)
{
    const int paso = PasoSlots();
    if (m_tipo == 2) {
        const int propio = std::clamp(Grupos[std::size_t(EntidadActual)].BANDAH, 0, 1);
        if (!Marcos.EnUso[propio])
            return;
        for (int m = PrimeraFila(); m < 2 * m_modelo.HoraHasta; m += paso) {
            const int t = TextoEn(dia, m);
            const bool texto = t >= 0 && MarcoDeTexto(TextosLibres[std::size_t(t)]) == propio;
            Celda *c = celda(propio, dia, m);
            if (c && TablaDia[propio][m] < 0 && !texto)
                MostrarRecuadro(*c, propio);
        }
        return;
    }
    for (int m = PrimeraFila(); m < 2 * m_modelo.HoraHasta; m += paso) {
        if (m_ocupante[0][m] >= 0 || TextoVisible(TextoEn(dia, m)))
            continue;
        // The rows of the two frames can stand for different times, so a free row of frame 0 is
        // compared with every occupied row of frame 1. The search starts at row 0, so sessions
        // above the first printed row count too.
        bool solapa = false;
        for (int r = 0; r < FinDelDia() && Marcos.EnUso[1] && !solapa; r += paso)
            solapa = m_ocupante[1][r] >= 0 && SolapanMarcos(0, m, 1, r);
        Celda *c = solapa ? nullptr : celda(0, dia, m);
        if (!c)
            continue;
        MostrarRecuadro(*c, 0);
        LlenarEntrada(-1, dia, 0, m);
    }
}

// Counts the entries a cell needs: the pieces starting there that are printed for this owner, plus
// the non-empty text lines. It reads the occupancy grid rather than TablaDia, because
// AjustarCeldas asks about all days while TablaDia holds one.
int TFormHorario::EntradasEnCelda(int dia, int fila) const
{
    const int x = IndiceSlot(dia, fila);
    const std::vector<Ocupacion> *rejillas = OcupacionesDe(EntidadesDeVista(m_tipo));
    if (x < 0 || x >= MaxSlots || !rejillas || std::size_t(EntidadActual) >= rejillas->size())
        return 0;
    const Ocupacion &o = (*rejillas)[std::size_t(EntidadActual)];
    // Rooms: every use but the last layer; teachers and groups their one frame.
    const int capas = std::min(o.capas(), m_tipo == 3 ? CapasAula - 1 : 1);
    int cuenta = 0;
    std::vector<int> recorridos;
    for (int capa = 0; capa < capas; ++capa) {
        const int ocupante = o.celda(capa, x);
        if (!SesionEn(ocupante)
            || std::any_of(recorridos.begin(), recorridos.end(), [&](int r) { return MismoAnillo(r, ocupante); }))
            continue;
        recorridos.push_back(ocupante);
        RecorrerAnillo(ocupante, [&](int, const Sesion &p) {
            if (PiezaReal(p) && p.Inicio == x && DuenoImpreso(p, m_tipo) == EntidadActual)
                ++cuenta;
            return true;
        });
    }
    if (const int t = TextoEn(dia, fila); t >= 0)
        for (int k = 0; k < 5; ++k)
            if (!LineaTexto(TextosLibres[std::size_t(t)], k).isEmpty())
                ++cuenta;
    return cuenta;
}

// Gives each row the height of its fullest cell and moves the cells of one day to match. The
// maximum is taken over all days, so each call arrives at the same rows and the columns stay
// level.
void TFormHorario::AjustarCeldas(int dia)
{
    const int paso = PasoSlots();
    const int primera = PrimeraFila();
    const int entradas = std::clamp(m_modelo.NumLineas, 0, 10);
    double tope = 0;
    for (int r = 0; r < 2 * m_modelo.HoraHasta; r += paso) {
        // Starting at 1 keeps room for one entry in a row that is empty all week.
        int mayor = 1;
        for (int d = 0; d < NumDias; ++d)
            mayor = std::max(mayor, EntradasEnCelda(d, r));
        m_entradasFila[r] = std::min(mayor, entradas);
        // Three entries with AltoCelda 20 need 3 * 20 + 4 = 64 pixels; the outline takes 63 of
        // them.
        const double alto = m_entradasFila[r] * m_modelo.AltoCelda + 4;
        if (r < primera)
            continue;
        const double y = TopeRejilla() + tope;
        if (Label *hora = m_horas[0][r])
            hora->setTop(y);
        if (Celda *c = celda(0, dia, r)) {
            // Entries and labels move by the same distance as the outline, which keeps their
            // places inside the cell. Since the target is absolute, repeating the adjustment for
            // another timetable does not add up shifts.
            const double dy = y - c->Recuadro->top();
            c->Recuadro->setTop(y);
            c->Recuadro->setHeight(alto - 1);
            for (Entrada &e : c->Entradas) {
                e.Recuadro->setTop(e.Recuadro->top() + dy);
                e.Superpuesta->setTop(e.Superpuesta->top() + dy);
                for (Label *elemento : e.Elementos)
                    elemento->setTop(elemento->top() + dy);
            }
        }
        tope += alto;
    }
    DetailBand.setHeight(TopeRejilla() + tope + 10);
    if (m_fondoHoras)
        m_fondoHoras->setHeight(tope);
    for (int r = primera; r < 2 * m_modelo.HoraHasta; r += paso)
        if (const Celda *c = celda(0, dia, r); c && c->Recuadro->top() + c->Recuadro->height() > DetailBand.height())
            DesbordaBanda = true;
}
