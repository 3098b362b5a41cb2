/*
 * Crosses two of the kinds 'P', 'G' and 'A' as rows and columns, each cell holding the index of
 * one line of the global Asigs, whose third entity is the text shown. The lists given for each
 * kind fix the positions, and LlenarMatrizPGA places the lines; it has to run again after a change
 * of lists or axes. Several lines can fall in one cell but only one is shown, so the class can
 * step to another and keeps a count for the selected cell. Editing, dragging and the clipboard
 * operations change the line records and the matrix together and then renew that count.
 */
#include "dataentry/CuadroCruzado.h"

#include "dataentry/Lineas.h"

#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"

#include <algorithm>

namespace {

// Colours carry blue in the highest of the three bytes and red in the lowest, so 0x00FFFF is
// yellow.
constexpr std::uint32_t FondoNormal = 0xF5FFFF;
constexpr std::uint32_t Negro = 0x000000;
constexpr std::uint32_t Blanco = 0xFFFFFF;
constexpr std::uint32_t Gris = 0x808080;
constexpr std::uint32_t Amarillo = 0x00FFFF;

// Position of the kind in m_listas; -1 rejects any other letter.
int numeroTipo(char tipo)
{
    switch (tipo) {
    case 'P': return 0;
    case 'G': return 1;
    case 'A': return 2;
    default: return -1;
    }
}

int limiteTipo(char tipo)
{
    switch (tipo) {
    case 'P': return MaxProfes;
    case 'G': return MaxGrupos;
    case 'A': return MaxNomAsgs;
    default: return 0;
    }
}

// The resolved index field and the text field of a line's entity of kind
// tipo ('P', 'G' or 'A').
template <class A>
auto &indiceDe(A &a, char tipo)
{
    // The three fields must keep one common type: the expression can only yield a reference to the
    // field, which callers assign through, while all its branches match. Any letter other than 'P'
    // and 'G' selects the subject.
    return tipo == 'P' ? a.Prof : tipo == 'G' ? a.Grupo : a.NomAsg;
}

template <class A>
auto &textoDe(A &a, char tipo)
{
    // The three texts must have the same array size, for the same reason as the indexes above.
    return tipo == 'P' ? a.PROF : tipo == 'G' ? a.GRUP : a.ASIG;
}

QByteArray abrevDe(const Asig &a, char tipo)
{
    return fieldBytes(textoDe(a, tipo));
}

// The abbreviation of core record indice of kind tipo; empty for none.
QByteArray abrevNucleo(char tipo, int indice)
{
    if (indice < 0)
        return {};
    const auto i = std::size_t(indice);
    switch (tipo) {
    case 'P': return i < Profes.size() ? fieldBytes(Profes[i].ABREV) : QByteArray();
    case 'G': return i < Grupos.size() ? fieldBytes(Grupos[i].ABREV) : QByteArray();
    case 'A': return i < NomAsgs.size() ? fieldBytes(NomAsgs[i].ABREV) : QByteArray();
    default: return {};
    }
}

// The core record an abbreviation names, for a third entity just chosen.
int buscarAbrev(char tipo, const QByteArray &abrev)
{
    switch (tipo) {
    case 'P': return BuscarEntidad(Profes, abrev, -1);
    case 'G': return BuscarEntidad(Grupos, abrev, -1);
    default: return BuscarNomAsg(abrev, -1);
    }
}

bool esConexion(int ncon)
{
    return ncon >= 1 && ncon <= 999;
}

// A panel number: 0 for a text that is not one.
int numero(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Text that is no number and numbers outside 1 to 999 both become Ninguno: " 12 " gives 12, while
// "0", "1000" and "x" give none.
std::int16_t conexionDe(const QString &texto)
{
    const int n = numero(texto);
    return esConexion(n) ? std::int16_t(n) : std::int16_t(Ninguno);
}

char primerCaracter(const QString &texto)
{
    const QByteArray bytes = toCp1252(texto);
    return bytes.isEmpty() ? '\0' : bytes[0];
}

// A text that does not fit the field's mask leaves the old value in place.
template <std::size_t N>
void escribirSiCabe(char (&campo)[N], QByteArrayView nombre, const QString &texto)
{
    if (CabeEnMascara(nombre, false, texto))
        setFieldText(campo, texto);
}

} // namespace

// Gives the lowest free record, which may lie beyond NAsigs. Callers that fill it must raise
// NAsigs to at least its index plus one, or the scans over the lines will not reach it.
int LineaLibre()
{
    const int limite = std::min(MaxAsigs, int(Asigs.size()));
    for (int i = 0; i < limite; ++i)
        if (Asigs[std::size_t(i)].ID == Ninguno)
            return i;
    return -1;
}

// NAsigs is not lowered, so freed records can remain among the lines that the scans visit.
void LiberarLinea(int indice)
{
    if (indice >= 0 && std::size_t(indice) < Asigs.size())
        Asigs[std::size_t(indice)] = AsigVacia();
}

CuadroCruzado::CuadroCruzado()
{
    // Even an empty list needs its position table sized and its closing Ninguno written.
    for (char tipo : {'P', 'G', 'A'})
        PonerLista(tipo, {});
}

std::vector<std::int32_t> &CuadroCruzado::ids(char tipo)
{
    switch (tipo) {
    case 'P': return m_estado.ProfesPGA;
    case 'G': return m_estado.GruposPGA;
    default: return m_estado.NomAsgsPGA;
    }
}

const std::vector<std::int32_t> &CuadroCruzado::ids(char tipo) const
{
    // The cast only lets both overloads share one switch; nothing is changed through it.
    return const_cast<CuadroCruzado *>(this)->ids(tipo);
}

const CuadroCruzado::Lista *CuadroCruzado::lista(char tipo) const
{
    const int n = numeroTipo(tipo);
    return n < 0 ? nullptr : &m_listas[std::size_t(n)];
}

// Replaces the list of one kind. Entries with an ID outside the kind's range, or beyond its
// capacity, are dropped. The matrix is not refilled here.
void CuadroCruzado::PonerLista(char tipo, const std::vector<Entrada> &entradas)
{
    const int n = numeroTipo(tipo);
    if (n < 0)
        return;
    const int limite = limiteTipo(tipo);
    std::vector<std::int32_t> &indices = ids(tipo);
    Lista &l = m_listas[std::size_t(n)];
    indices.clear();
    l.abrevs.clear();
    l.posicion.assign(std::size_t(limite), -1);
    for (const Entrada &e : entradas) {
        if (e.id < 0 || e.id >= limite || int(indices.size()) == limite)
            continue;
        int &pos = l.posicion[std::size_t(e.id)];
        // A repeated ID keeps its first position: 7, 3, 7 leaves three entries, with 7 found at
        // position 0 and 3 at position 1.
        if (pos < 0)
            pos = int(indices.size());
        indices.push_back(e.id);
        l.abrevs.push_back(e.abrev);
    }
    // A list that is not full ends at its first Ninguno.
    if (int(indices.size()) < limite)
        indices.push_back(Ninguno);
}

// Refuses the kind already used by the columns, so the axes always differ. To swap 'P' and 'G',
// one axis must first pass through 'A'.
bool CuadroCruzado::PonerFilas(char tipo)
{
    if (numeroTipo(tipo) < 0 || tipo == m_estado.ColumnasPGA)
        return false;
    m_estado.FilasPGA = tipo;
    return true;
}

void CuadroCruzado::TiposIniciales()
{
    // Both axes are set directly because the setters could refuse: with 'G' by 'P',
    // PonerFilas('P') would fail.
    m_estado.FilasPGA = 'P';
    m_estado.ColumnasPGA = 'G';
}

bool CuadroCruzado::PonerColumnas(char tipo)
{
    if (numeroTipo(tipo) < 0 || tipo == m_estado.FilasPGA)
        return false;
    m_estado.ColumnasPGA = tipo;
    return true;
}

// Since the axes differ, exactly one kind is left over: rows 'P' and columns 'G' leave 'A'.
char CuadroCruzado::Tercero() const
{
    const char filas = m_estado.FilasPGA, columnas = m_estado.ColumnasPGA;
    if (filas != 'P' && columnas != 'P')
        return 'P';
    if (filas != 'G' && columnas != 'G')
        return 'G';
    return 'A';
}

int CuadroCruzado::cuantos(char tipo) const
{
    const Lista *l = lista(tipo);
    // Counts abbreviations, not IDs, because the ID list may carry a closing Ninguno.
    return l ? int(l->abrevs.size()) : 0;
}

int CuadroCruzado::EntidadEn(char tipo, int pos) const
{
    return pos >= 0 && pos < cuantos(tipo) ? ids(tipo)[std::size_t(pos)] : Ninguno;
}

QString CuadroCruzado::AbrevEn(char tipo, int pos) const
{
    return pos >= 0 && pos < cuantos(tipo) ? lista(tipo)->abrevs[std::size_t(pos)] : QString();
}

// The inverse of EntidadEn: from a core index to its position counted from 0, or -1 when the
// entity is not in the list.
int CuadroCruzado::Posicion(char tipo, int indice) const
{
    const Lista *l = lista(tipo);
    if (!l || indice < 0 || std::size_t(indice) >= l->posicion.size())
        return -1;
    return l->posicion[std::size_t(indice)];
}

// Cells count from 1 while list positions count from 0, hence the "- 1" wherever a cell is turned
// into an entity.
bool CuadroCruzado::enCelda(int fila, int columna) const
{
    return fila >= 1 && fila <= Alto() && columna >= 1 && columna <= Ancho();
}

void CuadroCruzado::LlenarMatrizPGA()
{
    const int alto = Alto(), ancho = Ancho();
    m_matriz.assign(std::size_t(alto) * std::size_t(ancho), std::int16_t(Ninguno));
    const char filas = m_estado.FilasPGA, columnas = m_estado.ColumnasPGA;
    const int lineas = std::min(NAsigs, int(Asigs.size()));
    for (int i = 0; i < lineas; ++i) {
        const Asig &a = Asigs[std::size_t(i)];
        // Lines are placed by their resolved indexes, not their texts, so these must be up to date
        // beforehand. A line with an entity missing from either list gets no cell.
        const int f = Posicion(filas, indiceDe(a, filas));
        const int c = Posicion(columnas, indiceDe(a, columnas));
        // Stored row after row. When several lines share a cell, the last one in record order is
        // shown.
        if (f >= 0 && c >= 0)
            m_matriz[std::size_t(f) * std::size_t(ancho) + std::size_t(c)] = std::int16_t(i);
    }
    // The selection returns to the first cell, or to 0 when there are no rows or columns. The
    // count comes last because it reads that selection.
    FilaPGA = alto > 0 ? 1 : 0;
    ColumnaPGA = ancho > 0 ? 1 : 0;
    TerceroPGA.clear();
    ContarCeldaActual();
}

int CuadroCruzado::AsigEnCeldaPGA(int fila, int columna) const
{
    if (!enCelda(fila, columna))
        return Ninguno;
    // With 5 columns, row 3 and column 4 give 2 * 5 + 3 = 13. The size is tested as well because
    // changing lists or axes does not resize the matrix.
    const std::size_t celda = std::size_t(fila - 1) * std::size_t(Ancho()) + std::size_t(columna - 1);
    return celda < m_matriz.size() ? m_matriz[celda] : Ninguno;
}

void CuadroCruzado::PonerAsigEnCeldaPGA(int valor, int fila, int columna)
{
    if (!enCelda(fila, columna))
        return;
    const std::size_t celda = std::size_t(fila - 1) * std::size_t(Ancho()) + std::size_t(columna - 1);
    if (celda < m_matriz.size())
        m_matriz[celda] = std::int16_t(valor);
}

QByteArray CuadroCruzado::AbrevFila(int fila) const
{
    // Comes from the core record, not from the list's own text, so that it can be compared with
    // the abbreviations stored in the lines.
    return abrevNucleo(m_estado.FilasPGA, EntidadEn(m_estado.FilasPGA, fila - 1));
}

QByteArray CuadroCruzado::AbrevColumna(int columna) const
{
    return abrevNucleo(m_estado.ColumnasPGA, EntidadEn(m_estado.ColumnasPGA, columna - 1));
}

// Shows the next line with the same row and column texts as the one shown. If the shown line is
// the only match, the cell becomes empty although the line still exists; ColoresCelda then marks
// the selected cell, and a new line can be entered there.
void CuadroCruzado::OtraAsigEnCeldaPGA(int fila, int columna)
{
    if (!enCelda(fila, columna))
        return;
    const char filas = m_estado.FilasPGA, columnas = m_estado.ColumnasPGA;
    const int a = AsigEnCeldaPGA(fila, columna);
    const Asig *mostrada = a == Ninguno ? nullptr : ObtenerAsig(a);
    // With no line shown, the keys come from the cell's own row and column.
    const QByteArray claveFila = mostrada ? abrevDe(*mostrada, filas) : AbrevFila(fila);
    const QByteArray claveColumna = mostrada ? abrevDe(*mostrada, columnas) : AbrevColumna(columna);
    const int n = std::min(NAsigs, int(Asigs.size()));
    int otra = Ninguno;
    for (int k = 1; k <= n && otra == Ninguno; ++k) {
        const int i = (a + k) % n;
        if (i == a)
            continue;
        const Asig &l = Asigs[std::size_t(i)];
        if (abrevDe(l, filas) == claveFila && abrevDe(l, columnas) == claveColumna)
            otra = i;
    }
    PonerAsigEnCeldaPGA(otra, fila, columna);
}

// Compares texts and scans all the lines, so it also counts those the matrix does not show.
int CuadroCruzado::LineasDeCelda(int fila, int columna) const
{
    if (!enCelda(fila, columna))
        return 0;
    const char filas = m_estado.FilasPGA, columnas = m_estado.ColumnasPGA;
    const QByteArray claveFila = AbrevFila(fila), claveColumna = AbrevColumna(columna);
    const int n = std::min(NAsigs, int(Asigs.size()));
    int cuenta = 0;
    for (int i = 0; i < n; ++i) {
        const Asig &l = Asigs[std::size_t(i)];
        cuenta += abrevDe(l, filas) == claveFila && abrevDe(l, columnas) == claveColumna;
    }
    return cuenta;
}

void CuadroCruzado::ContarCeldaActual()
{
    // Kept so that painting each cell does not scan the lines again. It must be renewed whenever
    // the selected cell or the lines change.
    m_lineasCeldaActual = LineasDeCelda(FilaPGA, ColumnaPGA);
}

QString CuadroCruzado::Texto(int fila, int columna) const
{
    if (fila < 1 || fila > Alto())
        return {};
    // Column 0 is the row's heading. Other cells show the third entity as its list writes it, and
    // nothing when that entity is not in the list.
    if (columna == 0)
        return AbrevEn(m_estado.FilasPGA, fila - 1);
    const int a = AsigEnCeldaPGA(fila, columna);
    const Asig *l = a == Ninguno ? nullptr : ObtenerAsig(a);
    if (!l)
        return {};
    const char tercero = Tercero();
    return AbrevEn(tercero, Posicion(tercero, indiceDe(*l, tercero)));
}

// Later rules win. A line that is the selected one, or shares its connection, is white on black;
// other connected lines take the connection's colours, and unconnected ones those of their
// subject. The background comes first in each pair.
CuadroCruzado::Colores CuadroCruzado::ColoresCelda(int fila, int columna) const
{
    Colores colores{FondoNormal, Negro};
    if (!enCelda(fila, columna))
        return colores;
    const int linea = AsigEnCeldaPGA(fila, columna);
    if (const Asig *l = linea == Ninguno ? nullptr : ObtenerAsig(linea)) {
        const int activa = AsigEnCeldaPGA(FilaPGA, ColumnaPGA);
        const Asig *a = activa == Ninguno ? nullptr : ObtenerAsig(activa);
        if (a && ((esConexion(l->NCON) && l->NCON == a->NCON) || linea == activa)) {
            colores = {Negro, Blanco};
        } else if (esConexion(l->NCON)) {
            // A connection number beyond the table leaves the normal colours.
            if (std::size_t(l->NCON) < Conexiones.size()) {
                const Conex &c = Conexiones[std::size_t(l->NCON)];
                colores = {std::uint32_t(c.COLORFONDO), std::uint32_t(c.COLORFUENT)};
            }
        } else if (const int m = BuscarNomAsg(fieldBytes(l->ASIG), -1); m != Ninguno) {
            const NomAsg &n = NomAsgs[std::size_t(m)];
            colores = {std::uint32_t(n.COLORFONDO), std::uint32_t(n.COLORFUENT)};
        }
    }
    // Grey and yellow tell the user that the selected cell has more lines than it shows: two or
    // more in all, or one while the cell looks empty.
    if (fila == FilaPGA && columna == ColumnaPGA
        && (m_lineasCeldaActual > 1 || (m_lineasCeldaActual == 1 && linea == Ninguno)))
        colores = {Gris, Amarillo};
    return colores;
}

void CuadroCruzado::ponerEntidades(Asig &a, int fila, int columna) const
{
    const std::pair<char, int> entidades[] = {
        {m_estado.ColumnasPGA, EntidadEn(m_estado.ColumnasPGA, columna - 1)},
        {m_estado.FilasPGA, EntidadEn(m_estado.FilasPGA, fila - 1)},
    };
    for (const auto &[tipo, indice] : entidades) {
        setField(textoDe(a, tipo), abrevNucleo(tipo, indice));
        // The index agrees with the text until the next key assignment.
        indiceDe(a, tipo) = indice;
    }
}

// Holds the third entity for the next line written in an empty cell. An abbreviation that names no
// record clears the choice.
void CuadroCruzado::PonerTercero(const QByteArray &abrev)
{
    const char tercero = Tercero();
    const int indice = abrev.isEmpty() ? Ninguno : buscarAbrev(tercero, abrev);
    TerceroPGA = indice >= 0 && indice < limiteTipo(tercero) ? abrev : QByteArray();
}

void CuadroCruzado::PonerTerceroEnLinea(int a, const QByteArray &abrev)
{
    Asig *l = ObtenerAsig(a);
    if (!l)
        return;
    const char tercero = Tercero();
    setField(textoDe(*l, tercero), abrev);
    // Text and index change together. The third kind is on neither axis, so the line keeps its
    // cell and the matrix needs no change.
    indiceDe(*l, tercero) = abrev.isEmpty() ? Ninguno : buscarAbrev(tercero, abrev);
}

// Returns the index of the line written, Ninguno when the cell is outside the table or is empty
// with no third entity chosen, and -1 when no record is free.
int CuadroCruzado::EscribirCelda(int fila, int columna, const PanelLinea &panel)
{
    if (!enCelda(fila, columna))
        return Ninguno;
    int a = AsigEnCeldaPGA(fila, columna);
    if (a == Ninguno) {
        if (TerceroPGA.isEmpty())
            return Ninguno;
        const int i = LineaLibre();
        if (i < 0)
            return -1;
        NAsigs = std::max(NAsigs, i + 1);
        Asig &nueva = Asigs[std::size_t(i)];
        // Setting the ID takes the record out of the free ones, so the next LineaLibre will not
        // return it.
        nueva.ID = i;
        ponerEntidades(nueva, fila, columna);
        const char tercero = Tercero();
        setField(textoDe(nueva, tercero), TerceroPGA);
        indiceDe(nueva, tercero) = buscarAbrev(tercero, TerceroPGA);
        // The choice serves one new line only; the next empty cell needs another PonerTercero.
        TerceroPGA.clear();
        PonerAsigEnCeldaPGA(i, fila, columna);
        a = i;
    }
    Asig &l = Asigs[std::size_t(a)];
    setFieldText(l.AULA[0], panel.aula);
    setFieldText(l.ACTIV, panel.activ);
    // Text that is not a number is stored as 0 pupils, whereas hours and sessions that do not fit
    // keep their former value.
    l.NALUM = std::int16_t(numero(panel.nalum));
    escribirSiCabe(l.NHORAS, "NHORAS", panel.nhoras);
    escribirSiCabe(l.SESI, "SESI", panel.sesi);
    l.TIPO = primerCaracter(panel.tipo);
    l.EDIFICIO = primerCaracter(panel.edificio);
    l.NCON = conexionDe(panel.ncon);
    l.NCONFLEX = conexionDe(panel.nconflex);
    l.NIVELCON = conexionDe(panel.nivelcon);
    escribirSiCabe(l.SESICON, "SESICON", panel.sesicon);
    ContarCeldaActual();
    return a;
}

bool CuadroCruzado::Arrastrar(int fila, int columna)
{
    const int origenFila = FilaOrigenPGA, origenColumna = ColumnaOrigenPGA;
    if ((fila == origenFila && columna == origenColumna) || !enCelda(fila, columna))
        return false;
    const int e = AsigEnCeldaPGA(origenFila, origenColumna);
    if (e == Ninguno)
        return false;
    // Copied before the record is freed, since freeing overwrites it.
    const Asig movida = Asigs[std::size_t(e)];
    LiberarLinea(e);
    // The cell is emptied before looking for another line: otherwise the search would take its
    // keys from the freed record instead of from the row and column.
    PonerAsigEnCeldaPGA(Ninguno, origenFila, origenColumna);
    OtraAsigEnCeldaPGA(origenFila, origenColumna);
    // Record e itself is free now.
    const int i = LineaLibre();
    NAsigs = std::max(NAsigs, i + 1);
    Asig &destino = Asigs[std::size_t(i)];
    destino = movida;
    destino.ID = i;
    // Only the row and column entities change; the third one and all other data travel with the
    // line. A line already in the target cell stays in Asigs but is no longer the one shown.
    ponerEntidades(destino, fila, columna);
    TerceroPGA.clear();
    PonerAsigEnCeldaPGA(i, fila, columna);
    ContarCeldaActual();
    return true;
}

void CuadroCruzado::Copiar()
{
    if (!enCelda(FilaPGA, ColumnaPGA))
        return;
    // Cleared first, so copying an empty cell discards the previous copy.
    AsigCopiadaPGA = Asig{};
    const int a = AsigEnCeldaPGA(FilaPGA, ColumnaPGA);
    if (a != Ninguno)
        AsigCopiadaPGA = Asigs[std::size_t(a)];
}

// Unlike Borrar, it keeps the line as the copy and brings up another line of the cell, if there is
// one.
void CuadroCruzado::Cortar()
{
    Copiar();
    const int a = AsigEnCeldaPGA(FilaPGA, ColumnaPGA);
    if (a == Ninguno)
        return;
    LiberarLinea(a);
    PonerAsigEnCeldaPGA(Ninguno, FilaPGA, ColumnaPGA);
    OtraAsigEnCeldaPGA(FilaPGA, ColumnaPGA);
    ContarCeldaActual();
}

// Returns false only when no record is free; having nothing to paste counts as success. The copy
// is kept, so it can be pasted again.
bool CuadroCruzado::Pegar()
{
    if (!HayCopia() || !enCelda(FilaPGA, ColumnaPGA))
        return true;
    const int i = LineaLibre();
    if (i < 0)
        return false;
    NAsigs = std::max(NAsigs, i + 1);
    Asig &nueva = Asigs[std::size_t(i)];
    nueva = AsigCopiadaPGA;
    nueva.ID = i;
    // The copy still carries the entities of its original cell, so those of the row and column are
    // replaced after the assignment.
    ponerEntidades(nueva, FilaPGA, ColumnaPGA);
    PonerAsigEnCeldaPGA(i, FilaPGA, ColumnaPGA);
    ContarCeldaActual();
    return true;
}

// Returns true only when a line was removed. Inside the table it also discards the copy, even if
// the cell is empty.
bool CuadroCruzado::Borrar()
{
    if (!enCelda(FilaPGA, ColumnaPGA))
        return false;
    AsigCopiadaPGA = Asig{};
    const int a = AsigEnCeldaPGA(FilaPGA, ColumnaPGA);
    if (a == Ninguno)
        return false;
    LiberarLinea(a);
    // No other line is brought up here. If some remain in the cell, the new count makes
    // ColoresCelda mark it while it looks empty.
    PonerAsigEnCeldaPGA(Ninguno, FilaPGA, ColumnaPGA);
    ContarCeldaActual();
    return true;
}
