/*
 * Writes timetables as tab-separated text for the clipboard. Views 1 to 3 give a block per chosen
 * owner with the days as columns, and views 4 to 6 give each owner a few rows with the hours of
 * all days side by side. Both go through CopiaClip, which filters the owners, walks hours and
 * half-hours, and asks TextoCeldaClip for a line of each occupied cell; empty cells fall back to
 * the owner's free text. TextoCeldaClip finds the wanted piece in the session rings and joins the
 * elements its cell model lists. Column alignment rests on each cell adding exactly one tab.
 */
#include "solution/TextoClip.h"

#include "solution/ContenidoCelda.h"
#include "solution/ElementoCelda.h"
#include "solution/RejillaHorario.h"

#include "core/Ajustes.h"
#include "core/Anillos.h"
#include "core/Estructura.h"
#include "core/ModeloCelda.h"

#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Table.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <optional>

namespace {

constexpr char Tab = '\t';
constexpr char FinLinea = '\n';

// View numbers come in pairs three apart: the lower one copies single timetables and the higher
// one the all-owners text.
bool deProfes(int vista)
{
    return vista == 1 || vista == 4;
}

bool deAulas(int vista)
{
    return vista == 3 || vista == 6;
}

bool acumulaGrupos(const OrigenClip &origen)
{
    return deProfes(origen.Vista) && origen.Modelo->AcumularGrupos;
}

// The field's text cut to ancho bytes and padded with blanks to it.
QByteArray ajustado(QByteArray texto, int ancho)
{
    // The cut is needed because leftJustified by itself leaves longer texts whole. At width 5,
    // "ABC" becomes "ABC" and two blanks, and "ABCDEFG" becomes "ABCDE".
    texto.truncate(ancho);
    return texto.leftJustified(ancho, ' ');
}

// Where the text of an element comes from: when the piece has no such
// record, the element writes nothing.
enum class Fuente { Materia, Prof, Grupo, Aula, Siempre };

// Ties an element to its width in Windows-1252 bytes, one for each character, and to the record
// that must exist for it to be written.
struct AnchoCampo
{
    ElementoCelda Elemento;
    int Ancho;
    Fuente De;
};

// The elements written as the cell shows them, cut to their width.
constexpr AnchoCampo AnchosCampo[] = {
    {ElementoCelda::As4, 10, Fuente::Materia}, {ElementoCelda::As40, 40, Fuente::Materia},
    {ElementoCelda::Pr4, 10, Fuente::Prof},    {ElementoCelda::Pr40, 40, Fuente::Prof},
    {ElementoCelda::Dep, 40, Fuente::Prof},    {ElementoCelda::Gr, 10, Fuente::Grupo},
    {ElementoCelda::Tur, 1, Fuente::Grupo},    {ElementoCelda::Niv, 5, Fuente::Grupo},
    {ElementoCelda::Cur, 3, Fuente::Grupo},    {ElementoCelda::Gru, 2, Fuente::Grupo},
    {ElementoCelda::DG, 1, Fuente::Grupo},     {ElementoCelda::Au4, 10, Fuente::Aula},
    {ElementoCelda::Au40, 40, Fuente::Aula},   {ElementoCelda::Edif, 2, Fuente::Siempre},
    {ElementoCelda::Con, 3, Fuente::Siempre},  {ElementoCelda::NAI, 3, Fuente::Siempre},
};

bool tieneFuente(Fuente f, const Sesion &p)
{
    switch (f) {
    case Fuente::Materia:
        return MateriaEnUso(p) != nullptr;
    case Fuente::Prof:
        return ProfMostrado(p) != Ninguno;
    case Fuente::Grupo:
        return GrupoMostrado(p) != Ninguno;
    case Fuente::Aula:
        return AulaMostrada(p) != Ninguno;
    case Fuente::Siempre:
        break;
    }
    return true;
}

// The text of element e for piece sesion of the cell, with its blank after
// it; nothing when its source is missing.
std::optional<QByteArray> campo(ElementoCelda e, int sesion, int i, int slot, int dia, const OrigenClip &origen,
                                int dueno)
{
    const Sesion &p = Sesiones[std::size_t(sesion)];
    const std::vector<Entidad> &tabla = EntidadesDeVista(origen.Vista);
    const FilaMarco &fila = MarcosHorarios[0][std::size_t(slot)];
    const bool primeraLinea = i == 0;
    switch (e) {
    case ElementoCelda::NoUsado:
    case ElementoCelda::HorD:
        return std::nullopt;
    case ElementoCelda::Pref: {
        // Preference, hour and duration belong to the cell, not to a piece, so they are written on
        // its first line and not repeated for the following pieces.
        if (!primeraLinea)
            return std::nullopt;
        // The owner's own pattern, its conditions not laid over it.
        const char c = tabla[std::size_t(dueno)].Cuad[IndiceSlot(dia, slot)];
        // A zero mark still writes a blank, so the element takes two bytes either way.
        return ajustado(c ? QByteArray(1, c) : QByteArray(), 1) + ' ';
    }
    case ElementoCelda::Hora:
        return primeraLinea ? std::optional(ajustado(fieldBytes(fila.HORA), 5) + ' ') : std::nullopt;
    case ElementoCelda::Dura:
        // The period's own minutes, as "[55" of "[55m]".
        return primeraLinea ? std::optional(ajustado(('[' + fieldBytes(fila.DURA) + "m]").left(3), 3) + ' ')
                            : std::nullopt;
    case ElementoCelda::As8: {
        if (!MateriaEnUso(p))
            return std::nullopt;
        // The first eight characters, padded as if the whole were written.
        const QByteArray abrev = fieldBytes(MateriaEnUso(p)->ABREV8);
        // The padding counts from the full length, not from the eight characters kept: a text of 6
        // gives 6 + 4 + 1 = 11 bytes, and one of 9 gives 8 + 1 + 1 = 10.
        return abrev.left(8) + QByteArray(std::max<qsizetype>(10 - abrev.size(), 0), ' ') + ' ';
    }
    default:
        break;
    }
    const bool acumular = acumulaGrupos(origen);
    const auto *c = std::find_if(std::begin(AnchosCampo), std::end(AnchosCampo),
                                 [e](const AnchoCampo &a) { return a.Elemento == e; });
    // An element with no row in AnchosCampo adds nothing to the line.
    if (c == std::end(AnchosCampo))
        return std::nullopt;
    // A teacher's groups taught at once are listed whatever the piece's own.
    const bool gruposJuntos = acumular && e == ElementoCelda::Gru;
    if (!gruposJuntos && !tieneFuente(c->De, p))
        return std::nullopt;
    const DuenoTextos textos{&tabla, dueno, acumular};
    // Converted before it is cut, so that the width counts Windows-1252 bytes. Gru grows from 2 to
    // 10 here when it lists several groups.
    return ajustado(toCp1252(TextoElemento(e, sesion, i, dia, slot, textos)), gruposJuntos ? 10 : c->Ancho) + ' ';
}

// The owner's first-layer occupants at cell x in layer order: for teachers
// and groups only their frame-0 layer, for rooms every use.
std::vector<int> ocupantes(const OrigenClip &origen, int dueno, int x)
{
    std::vector<int> lista;
    const std::vector<Ocupacion> *rejillas = OcupacionesDe(EntidadesDeVista(origen.Vista));
    // A negative owner turns into a huge unsigned value and is refused by the same test.
    if (!rejillas || std::size_t(dueno) >= rejillas->size())
        return lista;
    const Ocupacion &o = (*rejillas)[std::size_t(dueno)];
    // std::min also covers an owner without layers, for whom the loop does not run.
    const int capas = deAulas(origen.Vista) ? o.capas() : std::min(o.capas(), 1);
    for (int capa = 0; capa < capas; ++capa)
        if (const std::int32_t s = o.celda(capa, x); s >= 0)
            lista.push_back(s);
    return lista;
}

// The timetables of one copy: which owners, and each one's cells.
class CopiaClip
{
public:
    CopiaClip(const OrigenClip &origen, const OpcionesClip &opciones)
        : m_origen(origen), m_opciones(opciones), m_tabla(EntidadesDeVista(origen.Vista))
    {
        const int lineas = std::clamp(int(origen.Modelo->NumLineas), 1, 10);
        // With half-hours the model's lines are shared between the two halves, the odd one going
        // to the first: 5 lines become 3 and 2. Without them the second half writes no rows.
        m_filasPrimera = MediasHoras ? (lineas + 1) / 2 : lineas;
        m_filasSegunda = MediasHoras ? lineas / 2 : 0;
        m_desde = std::max(int(origen.Modelo->HoraDesde), 1);
        // Each hour takes two rows of the frame, hence the division. If the result falls below
        // m_desde, the hour loops do not run and horasMostradas answers 0.
        m_hasta = std::min({int(origen.Modelo->HoraHasta), NumHoras, FilasMarco / 2});
        m_dias = std::clamp(NumDias, 1, MaxDias);
    }

    // Each owner chosen, by the index of its record, in the table's order.
    template <typename F>
    void PorCadaElegido(bool todos, F &&f)
    {
        QHash<std::int32_t, int> porId;
        // Walks backwards because insert replaces an earlier entry: when two records share an ID,
        // the one with the lowest index wins.
        for (int k = int(m_tabla.size()) - 1; k >= 0; --k)
            if (m_tabla[std::size_t(k)].ID != Ninguno)
                porId.insert(m_tabla[std::size_t(k)].ID, k);
        const QByteArray actual = m_origen.Actual >= 0 && std::size_t(m_origen.Actual) < m_tabla.size()
                                      ? fieldBytes(m_tabla[std::size_t(m_origen.Actual)].ABREV)
                                      : QByteArray();
        int numero = 0;
        for (const std::int32_t id : m_origen.Ids) {
            if (todos && id == Indeterminado)
                continue;
            const auto encontrado = porId.constFind(id);
            if (encontrado == porId.cend())
                continue;
            // IDs without a record, and Indeterminado in the all-owners text, use up no number.
            // Owners rejected by elegido do, so the other filters do not shift the Desde to Hasta
            // range.
            ++numero;
            const Entidad &e = m_tabla[std::size_t(*encontrado)];
            if (elegido(numero, e, actual))
                f(*encontrado);
        }
    }

    // A line of D - 1 tabs after text, if any.
    void LineaDeTabs(const QByteArray &texto)
    {
        m_texto += texto;
        // Five days give 4 tabs, which makes five columns. m_dias is at least 1, so the count
        // cannot be negative.
        m_texto += QByteArray(m_dias - 1, Tab);
        m_texto += FinLinea;
    }

    void CabeceraDias(bool todos)
    {
        m_texto += Tab;
        for (int d = 0; d < m_dias; ++d) {
            m_texto += fieldBytes(NombresDias[d]);
            // In the all-owners text a day name is followed by as many tabs as hours shown, so
            // that with 6 hours the next day starts 6 columns on, above its own first hour.
            m_texto += QByteArray(todos ? horasMostradas() : 1, Tab);
        }
        terminarFila();
    }

    void CabeceraHoras()
    {
        m_texto += Tab;
        for (int d = 0; d < m_dias; ++d)
            for (int h = m_desde; h <= m_hasta; ++h)
                m_texto += etiquetaHora(h) + Tab;
        terminarFila();
    }

    // One owner's timetable, the days side by side in columns.
    void Horario(int dueno)
    {
        const Entidad &e = m_tabla[std::size_t(dueno)];
        if (m_opciones.Marcas)
            LineaDeTabs("ZINICIO");
        if (m_opciones.Ident)
            LineaDeTabs(fieldBytes(e.ABREV));
        if (m_opciones.Dias)
            CabeceraDias(false);
        // Must be loaded before the first call to celda for this owner, which reads it for empty
        // cells.
        m_textosLibres = TextosDelDueno(m_tabla, dueno);
        for (int h = m_desde; h <= m_hasta; ++h)
            for (int mitad = 0; mitad < 2; ++mitad)
                for (int i = 0; i < filas(mitad); ++i) {
                    // The label stands on the first line of each half; the other lines keep an
                    // empty column so the days stay aligned.
                    if (m_opciones.Horas)
                        m_texto += (i == 0 ? etiquetaHora(h) : QByteArray()) + Tab;
                    for (int d = 0; d < m_dias; ++d)
                        celda(dueno, i, slotDe(h, mitad), d);
                    terminarFila();
                }
        if (m_opciones.Marcas)
            LineaDeTabs("ZFIN");
    }

    // One owner's rows of the all-owners text, the hours of every day in a
    // row.
    void Filas(int dueno)
    {
        const Entidad &e = m_tabla[std::size_t(dueno)];
        m_textosLibres = TextosDelDueno(m_tabla, dueno);
        for (int fila = 0; fila < m_filasPrimera + m_filasSegunda; ++fila) {
            const int mitad = fila < m_filasPrimera ? 0 : 1;
            const int i = fila - (mitad ? m_filasPrimera : 0);
            // The first of the owner's rows names it, teachers by full name and others by
            // abbreviation; later rows start with an empty column.
            if (fila == 0)
                m_texto += deProfes(m_origen.Vista) ? fieldBytes(e.NOMBRE) : fieldBytes(e.ABREV);
            m_texto += Tab;
            for (int d = 0; d < m_dias; ++d)
                for (int h = m_desde; h <= m_hasta; ++h)
                    celda(dueno, i, slotDe(h, mitad), d);
            m_texto += FinLinea;
        }
    }

    QByteArray Texto() const { return m_texto; }

private:
    bool elegido(int numero, const Entidad &e, const QByteArray &actual) const
    {
        const OpcionesClip &o = m_opciones;
        // The range counts only when both ends are 1 or more; otherwise every number passes.
        if (o.Desde >= 1 && o.Hasta >= 1 && (numero < o.Desde || numero > o.Hasta))
            return false;
        const QByteArray abrev = fieldBytes(e.ABREV);
        // The list has to begin and end with a comma, as in ",1A,1B,". Searching with the commas
        // keeps "1A" from matching inside "11A".
        if (!o.Lista.isEmpty() && !o.Lista.contains(',' + abrev + ','))
            return false;
        if (o.HorActual && abrev != actual)
            return false;
        // The department filters teachers, and only when no list is given. Both sides are
        // converted to Unicode so that accented letters also compare without regard to case.
        if (deProfes(m_origen.Vista) && o.Lista.isEmpty() && !o.Depart.isEmpty()
            && fromCp1252(fieldBytes(e.DEPART)).compare(fromCp1252(o.Depart), Qt::CaseInsensitive) != 0)
            return false;
        return true;
    }

    int filas(int mitad) const { return mitad == 0 ? m_filasPrimera : m_filasSegunda; }
    int horasMostradas() const { return std::max(m_hasta - m_desde + 1, 0); }
    // Hours count from 1 and slots from 0: hour 3, second half, is 2 * 2 + 1 = 5.
    static int slotDe(int hora, int mitad) { return 2 * (hora - 1) + mitad; }
    static QByteArray etiquetaHora(int hora) { return fieldBytes(MarcosHorarios[0][std::size_t(slotDe(hora, 0))].TEXTO); }

    // The row's last tab becomes its line feed.
    void terminarFila()
    {
        // Cells end with a tab, so without this a row would have one column too many. The rows of
        // Filas do not pass through here and keep their last tab.
        if (m_texto.endsWith(Tab))
            m_texto.chop(1);
        m_texto += FinLinea;
    }

    // Line i of the owner's cell, ending with a tab: its session's line, or
    // else its free text's.
    void celda(int dueno, int i, int slot, int dia)
    {
        const int x = IndiceSlot(dia, slot);
        const std::vector<int> enCelda = ocupantes(m_origen, dueno, x);
        if (enCelda.empty()) {
            const int t = m_textosLibres[std::size_t(x)];
            // A free text has five lines; further lines of the cell get just the tab.
            if (t >= 0 && i < 5)
                m_texto += fieldBytes(TextosLibres[std::size_t(t)].Lineas[i], i == 4 ? 25 : 26);
            m_texto += Tab;
        } else if (TextoCeldaClip(m_origen, dueno, enCelda.front(), i, slot, dia, m_texto) != 1) {
            // TextoCeldaClip adds its own tab when it answers 1. With any other answer it has
            // appended nothing, so the column is closed here.
            m_texto += Tab;
        }
    }

    // The origin, options and entity table are held by reference and must outlive the copy.
    const OrigenClip &m_origen;
    const OpcionesClip &m_opciones;
    const std::vector<Entidad> &m_tabla;
    int m_filasPrimera = 1;
    int m_filasSegunda = 0;
    int m_desde = 1;
    int m_hasta = 0;
    int m_dias = 1;
    std::vector<int> m_textosLibres;
    QByteArray m_texto;
};

bool vistaValida(const OrigenClip &origen)
{
    // The model is tested here because the CopiaClip constructor reads through it at once.
    return origen.Vista >= 1 && origen.Vista <= 6 && origen.Modelo;
}

} // namespace

std::vector<std::int32_t> IdsEnOrden(const dbase::Table &tabla)
{
    std::vector<std::int32_t> ids;
    try {
        // A table object of its own does the reading, so the caller's current row does not move.
        dbase::Table propia(tabla.databaseName(), tabla.tableName());
        propia.setIndexName(tabla.indexName());
        propia.open();
        for (propia.first(); !propia.eof(); propia.next())
            ids.push_back(propia.fieldByName("ID").asInt());
    } catch (const dbase::DatabaseError &) {
        // A failure halfway discards what was read, so the caller gets the complete order or an
        // empty list.
        ids.clear();
    }
    return ids;
}

int TextoCeldaClip(const OrigenClip &origen, int dueno, int sesion, int i, int slot, int dia, QByteArray &texto)
{
    // With groups accumulated, the first line already lists them together, so the later lines have
    // nothing to add.
    if (acumulaGrupos(origen) && i > 0)
        return ClipGruposJuntos;
    // Piece number i + 1 of the owner's among the rings at the cell.
    std::vector<int> capas = deAulas(origen.Vista) ? ocupantes(origen, dueno, IndiceSlot(dia, slot))
                                                   : std::vector<int>{sesion};
    int pieza = -1;
    int cuenta = 0;
    for (const int ocupante : capas) {
        RecorrerAnillo(ocupante, [&](int k, const Sesion &q) {
            // The count advances for the owner's pieces only and carries over from ring to ring:
            // if the first ring holds 2 of them, i = 2 finds the first one of the next ring.
            if (MostradoDeVista(q, origen.Vista) == dueno && cuenta++ == i)
                pieza = k;
            return pieza < 0;
        });
        if (pieza >= 0)
            break;
    }
    if (pieza < 0)
        return ClipSinPieza;
    const qsizetype inicio = texto.size();
    for (int j = 0; j < NumElementosCelda; ++j) {
        const ElementoCelda e = ElementoDeCodigo(QByteArrayView(origen.Modelo->ElementoCelda[j]));
        if (const std::optional<QByteArray> c = campo(e, pieza, i, slot, dia, origen, dueno))
            texto += *c;
    }
    // Each element ends with a blank, and the last one turns into the cell's tab. If no element
    // wrote anything, the tab is added instead.
    if (texto.size() > inicio)
        texto.back() = Tab;
    else
        texto += Tab;
    return 1;
}

QByteArray CopiarHorarioClip(const OrigenClip &origen, const OpcionesClip &opciones)
{
    // The current owner must be valid even when the options choose others.
    if (!vistaValida(origen) || origen.Vista > 3 || origen.Actual < 0
        || std::size_t(origen.Actual) >= EntidadesDeVista(origen.Vista).size())
        return {};
    CopiaClip copia(origen, opciones);
    copia.PorCadaElegido(false, [&](int dueno) { copia.Horario(dueno); });
    // This closing line of tabs is written even if no owner was chosen.
    copia.LineaDeTabs({});
    return copia.Texto();
}

QByteArray CopiarHorariosClip(const OrigenClip &origen, const OpcionesClip &opciones)
{
    if (!vistaValida(origen) || origen.Vista < 4)
        return {};
    CopiaClip copia(origen, opciones);
    // Days come before hours, because each day name spans the hour labels in the row beneath it.
    if (opciones.Dias)
        copia.CabeceraDias(true);
    if (opciones.Horas)
        copia.CabeceraHoras();
    copia.PorCadaElegido(true, [&](int dueno) { copia.Filas(dueno); });
    return copia.Texto();
}
