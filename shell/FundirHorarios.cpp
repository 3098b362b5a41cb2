/*
 * Merges two saved timetables into one by rebuilding the core's global tables. Each document is
 * read into the core by the ordinary reader and copied out to a Horario, because the next read
 * replaces what the core holds. The core is then emptied and Fusion appends the first document and
 * then the second, keeping for each a set of maps from old to new row numbers so that later tables
 * can follow the rows they refer to. The merged week must be set before anything is appended,
 * since positions are converted with it. A refusal at any stage empties the core again and puts
 * the previous week settings back.
 */
#include "shell/FundirHorarios.h"

#include "shell/Documento.h"
#include "shell/TextosIdioma.h"

#include "document/EscritorDocumento.h"
#include "document/LectorDocumento.h"

#include "database/Error.h"

#include "core/AsignaClav.h"
#include "core/Conexiones.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Patrones.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"
#include "platform/Paths.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// The merge needs the current layout: earlier documents are saved again first.
constexpr unsigned char PrimeraLetraFundible = 'T';

void avisar(const QByteArray &texto)
{
    Mensaje(texto, TituloAtencion, MB_OK | MB_ICONSTOP);
}

void imposibleAbrir(const QString &ruta)
{
    avisar(TextoTraducido("SImposibleAbrir", "Imposible abrir archivo.") + " (" + toCp1252(ruta) + ")");
}

void incompatible()
{
    avisar(TextoTraducido("SArchivNoComp", "Archivo incompatible."));
}

void noCabe()
{
    avisar(TextoTraducido("SArchivNoCabe", "Este archivo no cabe en la memoria."));
}

// On failure the user has already been told and datos is left untouched, so callers only have to
// return.
bool leerBytes(const QString &ruta, QByteArray &datos)
{
    QFile archivo(nativePath(ruta));
    if (!archivo.open(QIODevice::ReadOnly)) {
        imposibleAbrir(ruta);
        return false;
    }
    datos = archivo.readAll();
    return true;
}

template <std::size_t N>
QByteArray texto(const char (&campo)[N])
{
    return fieldBytes(campo);
}

// One document as an open gives it, set aside while the core is rebuilt.
struct Horario
{
    int inicio = 1; // the hour of the merged day its first hour takes
    int dias = 0;
    int horas = 0;
    int maxHorasDia = 0;
    int minHorasDia = 0;
    std::array<std::int32_t, NumCortes> cortes{};
    // Values in the order of opcionesGlobales(); position k here belongs to pointer k there.
    std::vector<std::int32_t> opciones;
    std::vector<NomAsg> nomAsgs;
    std::vector<Entidad> grupos, profes, aulas;
    std::vector<Asig> asigs;
    std::vector<AsigProf> asigProfs;
    std::vector<AsigDepart> asigDeparts;
    std::vector<Concierto> conciertos;
    std::vector<Sesion> sesiones;
    std::vector<TextoLibre> textosLibres;
    std::vector<Conex> conexiones;
    std::vector<std::vector<CeldaConex>> rejillas;
    // Cells per row in rejillas as this document was read. The merged grid may have another width,
    // so the old cells can only be found with this one.
    int anchoRejillas = 0;
    QByteArray comentarioDatos, comentarioSolucion;
};

// Every option a document may switch on, merged by "either of the two".
std::vector<std::int32_t *> opcionesGlobales()
{
    // The order of this list ties saved values to their variables. It may be extended or reordered
    // freely, as long as saving and restoring both go through it.
    return {&VistaPrGrAs,  &ProfIndet,  &AulaIndet,  &AulasAlter,
            &ConexFlex,    &MacrosPref, &NoNuevosNomasgProfGrupAula, &UsarNombresAsig,
            &UsarConcierto, &MediasHoras, &SesionesMitadHora, &UsarBandas};
}

// The count is clamped to the table's size, so a negative n gives an empty copy and one that is
// too large gives the whole table.
template <class R>
std::vector<R> primeros(const std::vector<R> &tabla, int n)
{
    return {tabla.begin(), tabla.begin() + std::clamp(n, 0, int(tabla.size()))};
}

// Takes only the week's settings and the options, not the tables. That is enough for
// restaurarSemana, and apartarNucleo fills in the rest.
Horario semanaActual()
{
    Horario h;
    h.dias = NumDias;
    h.horas = NumHoras;
    h.maxHorasDia = MaxHorasDia;
    h.minHorasDia = MinHorasDia;
    std::copy_n(Cortes, NumCortes, h.cortes.begin());
    for (const std::int32_t *opcion : opcionesGlobales())
        h.opciones.push_back(*opcion);
    return h;
}

// Needs an h made by semanaActual, whose opciones has one value for each global. The blocks are
// rebuilt last, when the hours and cuts are already back.
void restaurarSemana(const Horario &h)
{
    NumDias = h.dias;
    NumHoras = h.horas;
    MaxHorasDia = h.maxHorasDia;
    MinHorasDia = h.minHorasDia;
    std::ranges::copy(h.cortes, Cortes);
    const std::vector<std::int32_t *> globales = opcionesGlobales();
    for (std::size_t k = 0; k < globales.size(); ++k)
        *globales[k] = h.opciones[k];
    ReconstruirBloques();
}

Horario apartarNucleo()
{
    Horario h = semanaActual();
    h.nomAsgs = primeros(NomAsgs, NNomAsgs);
    h.grupos = primeros(Grupos, NGrupos);
    h.profes = primeros(Profes, NProfes);
    h.aulas = primeros(Aulas, NAulas);
    h.asigs = primeros(Asigs, NAsigs);
    h.asigProfs = primeros(AsigProfs, NAsigProfs);
    h.asigDeparts = primeros(AsigDeparts, NAsigDeparts);
    h.conciertos = primeros(Conciertos, NConciertos);
    // UltimaSesion is the index of the last piece, not a count, hence the + 1: with UltimaSesion
    // at 4, pieces 0 to 4 are copied.
    h.sesiones = primeros(Sesiones, UltimaSesion + 1);
    h.textosLibres = primeros(TextosLibres, NTextosLibres);
    h.conexiones = Conexiones;
    h.rejillas = RejillasConex;
    // Asked for while this document is still the one in the core; after the merge the same call
    // describes the merged grid.
    h.anchoRejillas = ColumnasRejillaConex();
    h.comentarioDatos = texto(ComentarioSoluc[1]);
    h.comentarioSolucion = texto(ComentarioSoluc[0]);
    return h;
}

// Reads one document through the reader of an open, so that it passes every
// check an open makes, and sets it aside.
bool leerHorario(const QString &ruta, bool primero, Horario &h)
{
    QByteArray datos;
    if (!leerBytes(ruta, datos))
        return false;
    // The letter is checked on the raw bytes, before LeerDocumento replaces the contents of the
    // core.
    if (LetraDeDocumento(datos) < PrimeraLetraFundible) {
        incompatible();
        return false;
    }
    switch (LeerDocumento(datos)) {
    case LecturaDocumento::Leido:
        break;
    case LecturaDocumento::NoCabe:
        noCabe();
        return false;
    case LecturaDocumento::Incompatible:
        incompatible();
        return false;
    }
    // A first document holding its one blank piece has nothing to merge into.
    if (primero && UltimaSesion == 0) {
        incompatible();
        return false;
    }
    h = apartarNucleo();
    return true;
}

// Appends both documents to the global tables, which must be empty when fundir starts because rows
// go in at the current counts. An object serves for one merge: the maps, the connection numbers in
// use and m_sinNumero are not reset. When fundir returns false the tables are left half filled,
// and the caller has to empty them.
class Fusion
{
public:
    // Only the addresses are kept, so both Horario objects must outlive this one and have their
    // inicio set before fundir is called.
    Fusion(const Horario &h1, const Horario &h2) : m_horarios{&h1, &h2} {}

    // False when the tables cannot hold both documents.
    bool fundir()
    {
        // Goes first because slot and moverPatron read the merged NumDias and NumHoras.
        disponerSemana();
        for (int n = 0; n < 2; ++n)
            if (!anadir(n))
                return false;
        // While appending, UltimaSesion is the next free place; here it becomes the index of the
        // last piece again. From an empty core, documents of 3 and 2 pieces take it from 0 to 3 to
        // 5, and this leaves 4.
        UltimaSesion -= 1;
        return true;
    }

private:
    // Where old index i of a document's table went in the merged one;
    // Ninguno when it was dropped.
    using Mapa = std::vector<std::int32_t>;

    struct Mapas
    {
        Mapa nomAsgs, grupos, profes, aulas, asigs, asigProfs;
    };

    // Values that are not valid indices are markers and pass through unchanged. A valid index
    // outside the map, or one whose row was dropped, gives Ninguno.
    static std::int32_t traducir(const Mapa &mapa, std::int32_t i)
    {
        if (!IndiceValido(i))
            return i;
        return std::size_t(i) < mapa.size() ? mapa[std::size_t(i)] : Ninguno;
    }

    // With the first document at hour 1 for 6 hours, a second starting at hour 6 gives true and
    // one starting at 7 gives false. When true, matching class lines and distribution rows are
    // kept only once.
    bool solapan() const
    {
        const Horario &h1 = *m_horarios[0];
        return m_horarios[1]->inicio < h1.inicio + h1.horas;
    }

    void disponerSemana();
    bool anadir(int n);
    bool anadirNomAsgs(int n);
    bool anadirEntidades(int n, std::vector<Entidad> &tabla, int &cuenta, int limite,
                         const std::vector<Entidad> &suyas, Mapa &mapa);
    bool anadirAsigs(int n);
    template <class R>
    bool anadirRepartos(std::vector<R> &tabla, int &cuenta, int limite, const std::vector<R> &suyos,
                        Mapa *mapa);
    bool anadirConciertos(int n);
    bool anadirConexiones(int n);
    bool anadirSesiones(int n);
    bool anadirTextosLibres(int n);
    std::int16_t numeroConex(int n, std::int16_t numero);
    int slot(int n, int posicion) const;
    void moverPatron(int n, char (&cuad)[MaxSlots], char (&pref)[TamPref]) const;

    std::array<const Horario *, 2> m_horarios;
    std::array<Mapas, 2> m_mapas;
    // Connection numbers in use in the merged document, and what each of the
    // second document's numbers became (0 = not met yet).
    std::array<bool, MaxConexiones> m_usado{};
    std::array<std::int16_t, MaxConexiones> m_numero2{};
    // Set by numeroConex when no connection number is free, and not cleared afterwards. The
    // methods that ask for numbers turn it into a false return, which ends the merge.
    bool m_sinNumero = false;
};

// The merged day runs from the first document's start to the later end,
// at most 20 hours; the week is the longer one of the two.
void Fusion::disponerSemana()
{
    const Horario &h1 = *m_horarios[0];
    const Horario &h2 = *m_horarios[1];
    const DiaFundido dia = DiaDeFusion(h1.inicio, h1.horas, h2.inicio, h2.horas);
    // The merged week counts from hour 1, so its length is the number of the last hour. Starts 1
    // and 7 with 6 and 5 hours give 11.
    NumHoras = std::clamp(dia.ultima, 1, MaxHoras);
    NumDias = std::clamp(std::max(h1.dias, h2.dias), 1, MaxDias);
    // The limits become the wider pair of the two: the larger maximum and the smaller minimum.
    MaxHorasDia = std::max(h1.maxHorasDia, h2.maxHorasDia);
    MinHorasDia = std::min(h1.minHorasDia, h2.minHorasDia);
    std::fill_n(Cortes, NumCortes, 0);
    int cortes = 0;
    for (const Horario *h : m_horarios) {
        for (const std::int32_t corte : h->cortes) {
            // Cuts move with their document: a cut of 3 in a document starting at hour 7 becomes 3
            // + 7 - 1 = 9. A stored 0 is an unused entry and is skipped.
            const int movido = corte + h->inicio - 1;
            // A cut at or past the end of the day would divide nothing.
            if (corte > 0 && movido < NumHoras && cortes < NumCortes)
                Cortes[cortes++] = movido;
        }
    }
    const std::vector<std::int32_t *> globales = opcionesGlobales();
    for (std::size_t k = 0; k < globales.size(); ++k)
        *globales[k] = h1.opciones[k] != 0 || h2.opciones[k] != 0 ? 1 : 0;
    // Half-hour sessions stay on only if half hours are on in the merged week.
    if (!MediasHoras)
        SesionesMitadHora = 0;
}

// A position of document n's week in the merged one; -1 past the merged day.
int Fusion::slot(int n, int posicion) const
{
    // Positions count half hours, day after day, so the day is found with the document's own
    // length and the result is built with the merged one. With 6 hours a day and start 7, position
    // 14 is day 1, half 2; the half becomes 2 + 12 = 14, which fits if NumHoras is at least 8.
    // h.horas is a divisor and must not be 0.
    if (posicion < 0)
        return -1;
    const Horario &h = *m_horarios[std::size_t(n)];
    const int dia = posicion / (2 * h.horas);
    const int media = posicion % (2 * h.horas) + (h.inicio - 1) * 2;
    if (dia >= NumDias || media >= 2 * NumHoras)
        return -1;
    return IndiceSlot(dia, media);
}

// A pattern and its conditions take the document's hours to where they lie
// in the merged day; what falls past its end is dropped.
void Fusion::moverPatron(int n, char (&cuad)[MaxSlots], char (&pref)[TamPref]) const
{
    // Even a document starting at hour 1 has to pass through here, because a longer merged day
    // shifts every day after the first. The old pattern is copied aside since old and new
    // positions overlap in the same array.
    const Horario &h = *m_horarios[std::size_t(n)];
    char antes[MaxSlots];
    std::memcpy(antes, cuad, MaxSlots);
    // Hours of the merged week that the document does not cover stay at '.'.
    std::fill(std::begin(cuad), std::end(cuad), '.');
    for (int x = 0; x < std::min(h.dias * 2 * h.horas, MaxSlots); ++x) {
        const int nuevo = slot(n, x);
        if (nuevo >= 0)
            cuad[nuevo] = antes[x];
    }
    const int desplazamiento = (h.inicio - 1) * 2;
    const int finDia = 2 * NumHoras;
    // Bounds are shifted in half hours and held at the end of the day. With start 7 and NumHoras
    // 11 the shift is 12 and the end 22, so a bound of 4 becomes 16 and one of 12 becomes 22
    // instead of 24.
    TrasladarRangosPref(pref, [&](int bound, bool) { return std::min(bound + desplazamiento, finDia); });
}

// The order matters. Class lines look up names, groups, teachers and rooms, so those go in first;
// connections need the map of class lines; pieces need that one and the map of teacher
// distributions. It stops at the first table that is full.
bool Fusion::anadir(int n)
{
    const Horario &h = *m_horarios[std::size_t(n)];
    Mapas &m = m_mapas[std::size_t(n)];
    if (!anadirNomAsgs(n) || !anadirEntidades(n, Grupos, NGrupos, MaxGrupos, h.grupos, m.grupos)
        || !anadirEntidades(n, Profes, NProfes, MaxProfes, h.profes, m.profes)
        || !anadirEntidades(n, Aulas, NAulas, MaxAulas, h.aulas, m.aulas) || !anadirAsigs(n))
        return false;
    if (!anadirRepartos(AsigProfs, NAsigProfs, MaxAsigProfs, h.asigProfs, &m.asigProfs)
        || !anadirRepartos(AsigDeparts, NAsigDeparts, MaxAsigDeparts, h.asigDeparts, nullptr))
        return false;
    if (!anadirConciertos(n) || !anadirConexiones(n) || !anadirSesiones(n) || !anadirTextosLibres(n))
        return false;
    // Joins the comments of both documents and cuts the result one short of the field, leaving
    // room for the terminating zero.
    const auto juntar = [](char (&destino)[TamComentarioSoluc], const QByteArray &otro) {
        setField(destino, (fieldBytes(destino) + otro).left(TamComentarioSoluc - 1));
    };
    juntar(ComentarioSoluc[1], h.comentarioDatos);
    juntar(ComentarioSoluc[0], h.comentarioSolucion);
    return true;
}

// The abbreviation is the key. If it is already in the table, the row there stays as it is and
// only the map points to it: when row 0 of the second document matches merged row 4, mapa[0] is 4.
// Rows without ID or abbreviation keep Ninguno. A full table fails only when a new row is really
// needed.
bool Fusion::anadirNomAsgs(int n)
{
    const std::vector<NomAsg> &suyos = m_horarios[std::size_t(n)]->nomAsgs;
    Mapa &mapa = m_mapas[std::size_t(n)].nomAsgs;
    mapa.assign(suyos.size(), Ninguno);
    for (std::size_t i = 0; i < suyos.size(); ++i) {
        const QByteArray abrev = texto(suyos[i].ABREV);
        if (suyos[i].ID == Ninguno || abrev.isEmpty())
            continue;
        int j = BuscarNomAsg(abrev, -1);
        if (j == Ninguno) {
            if (NNomAsgs == MaxNomAsgs)
                return false;
            j = NNomAsgs++;
            NomAsgs[std::size_t(j)] = suyos[i];
            NomAsgs[std::size_t(j)].ID = j;
        }
        mapa[i] = j;
    }
    return true;
}

bool Fusion::anadirEntidades(int n, std::vector<Entidad> &tabla, int &cuenta, int limite,
                             const std::vector<Entidad> &suyas, Mapa &mapa)
{
    mapa.assign(suyas.size(), Ninguno);
    for (std::size_t i = 0; i < suyas.size(); ++i) {
        const QByteArray abrev = texto(suyas[i].ABREV);
        if (suyas[i].ID == Ninguno || abrev.isEmpty())
            continue;
        int j = 0;
        while (j < cuenta && texto(tabla[std::size_t(j)].ABREV) != abrev)
            ++j;
        // Only a new abbreviation brings its row along. A group, teacher or room present in both
        // documents keeps the pattern and conditions of the first; those of the second are not
        // combined with them.
        if (j == cuenta) {
            if (cuenta == limite)
                return false;
            Entidad &e = tabla[std::size_t(cuenta++)];
            e = suyas[i];
            e.ID = j;
            moverPatron(n, e.Cuad, e.Pref);
        }
        mapa[i] = j;
    }
    return true;
}

// Gives the merged number of a connection. Values outside 1 to MaxConexiones - 1 are not
// connections and return unchanged. The first document keeps its numbers and must be appended
// completely before the second asks for any, so that m_usado is full by then.
std::int16_t Fusion::numeroConex(int n, std::int16_t numero)
{
    if (numero < 1 || numero >= MaxConexiones)
        return numero;
    if (n == 0) {
        m_usado[std::size_t(numero)] = true;
        return numero;
    }
    // The answer is remembered, so that the lines, headers, cells and pieces of one connection all
    // receive the same number.
    std::int16_t &dado = m_numero2[std::size_t(numero)];
    if (dado != 0)
        return dado;
    std::int16_t libre = numero;
    // The own number is kept if free, otherwise the lowest free one is taken. If the first
    // document uses 1 and 2, the second's 2 becomes 3, and its own 3, met later, becomes 4.
    if (m_usado[std::size_t(libre)]) {
        libre = 1;
        while (libre < MaxConexiones && m_usado[std::size_t(libre)])
            ++libre;
        if (libre == MaxConexiones) {
            m_sinNumero = true;
            return Ninguno;
        }
    }
    // A kept number is taken too, so that no later collision is given it.
    m_usado[std::size_t(libre)] = true;
    dado = libre;
    return dado;
}

bool Fusion::anadirAsigs(int n)
{
    const std::vector<Asig> &suyas = m_horarios[std::size_t(n)]->asigs;
    Mapa &mapa = m_mapas[std::size_t(n)].asigs;
    mapa.assign(suyas.size(), Ninguno);
    for (std::size_t i = 0; i < suyas.size(); ++i) {
        Asig a = suyas[i];
        if (a.ID == Ninguno || texto(a.ASIG).isEmpty())
            continue;
        // The stored indices refer to the tables of the old document, so they are looked up again
        // from the texts in the line. NomAsgActiv is converted through the map instead.
        a.NomAsg = BuscarNomAsg(texto(a.ASIG), -1);
        a.Grupo = BuscarEntidad(Grupos, texto(a.GRUP), -1);
        a.Prof = BuscarEntidad(Profes, texto(a.PROF), -1);
        a.Aula = BuscarEntidad(Aulas, texto(a.AULA[0]), -1);
        a.NomAsgActiv = traducir(m_mapas[std::size_t(n)].nomAsgs, a.NomAsgActiv);
        // Two documents sharing hours cannot both teach the same line.
        const auto igual = [&a](const Asig &b) {
            return b.NomAsg == a.NomAsg && b.Grupo == a.Grupo && b.Prof == a.Prof && b.Aula == a.Aula;
        };
        // A line dropped here keeps Ninguno in the map, which is how its pieces and grid cells
        // later learn that it is gone. It also asks for no connection number.
        if (solapan() && std::any_of(Asigs.begin(), Asigs.begin() + NAsigs, igual))
            continue;
        if (NAsigs == MaxAsigs)
            return false;
        // The ID must equal the row's index, so it is taken before NAsigs grows.
        a.ID = NAsigs;
        a.NCON = numeroConex(n, a.NCON);
        a.NCONFLEX = numeroConex(n, a.NCONFLEX);
        moverPatron(n, a.Cuad, a.Pref);
        mapa[i] = NAsigs;
        Asigs[std::size_t(NAsigs++)] = a;
    }
    return !m_sinNumero;
}

// The teacher-distribution rows and the department subjects: looked up again
// by their texts; with shared hours a row for the same subject, level and
// course as one already merged is dropped.
template <class R>
bool Fusion::anadirRepartos(std::vector<R> &tabla, int &cuenta, int limite, const std::vector<R> &suyos,
                            Mapa *mapa)
{
    // The department subjects are added without a map, as no later step translates an index into
    // that table.
    if (mapa)
        mapa->assign(suyos.size(), Ninguno);
    for (std::size_t i = 0; i < suyos.size(); ++i) {
        R r = suyos[i];
        if (r.ID == Ninguno || texto(r.ASIG).isEmpty())
            continue;
        r.NomAsg = BuscarNomAsg(texto(r.ASIG), -1);
        // Each of the ten teacher columns is looked up from its own abbreviation, as the old
        // indices no longer hold.
        for (int k = 0; k < 10; ++k)
            r.Prof[k] = BuscarEntidad(Profes, texto(r.PR[k]), -1);
        const auto igual = [&r](const R &b) {
            return b.NomAsg == r.NomAsg && texto(b.NIVEL) == texto(r.NIVEL) && texto(b.CURSO) == texto(r.CURSO);
        };
        if (solapan() && std::any_of(tabla.begin(), tabla.begin() + cuenta, igual))
            continue;
        if (cuenta == limite)
            return false;
        r.ID = cuenta;
        if (mapa)
            (*mapa)[i] = cuenta;
        tabla[std::size_t(cuenta++)] = r;
    }
    return true;
}

// Rows are told apart by code alone, and the first one with a code stays. No map is built.
bool Fusion::anadirConciertos(int n)
{
    for (const Concierto &c : m_horarios[std::size_t(n)]->conciertos) {
        const QByteArray codigo = texto(c.CODCONC);
        if (c.ID == Ninguno || codigo.isEmpty())
            continue;
        if (std::any_of(Conciertos.begin(), Conciertos.begin() + NConciertos,
                        [&codigo](const Concierto &d) { return texto(d.CODCONC) == codigo; }))
            continue;
        if (NConciertos == MaxConciertos)
            return false;
        Conciertos[std::size_t(NConciertos)] = c;
        Conciertos[std::size_t(NConciertos)].ID = NConciertos;
        ++NConciertos;
    }
    return true;
}

// Each header with a kind or a grid goes to the number its connection took;
// its grid follows, its class lines and fixed positions mapped like the rest.
bool Fusion::anadirConexiones(int n)
{
    const Horario &h = *m_horarios[std::size_t(n)];
    const Mapa &asigs = m_mapas[std::size_t(n)].asigs;
    const int ancho = ColumnasRejillaConex();
    // Starts at 1 because 0 is not a connection number. A header without kind or grid is skipped
    // and so takes up no number.
    for (int k = 1; k < int(h.conexiones.size()); ++k) {
        const Conex &suya = h.conexiones[std::size_t(k)];
        const std::vector<CeldaConex> &rejilla = h.rejillas[std::size_t(k)];
        if (suya.Tipo == 0 && rejilla.empty())
            continue;
        const std::int16_t numero = numeroConex(n, std::int16_t(k));
        // Must come before numero is used as an index, since on failure it holds Ninguno.
        if (m_sinNumero)
            return false;
        Conex &c = Conexiones[std::size_t(numero)];
        c.Tipo = suya.Tipo;
        c.Filas = suya.Filas;
        c.Columnas = suya.Columnas;
        std::vector<CeldaConex> &nueva = RejillasConex[std::size_t(numero)];
        nueva.clear();
        if (rejilla.empty())
            continue;
        const std::size_t filas = std::size_t(suya.Filas) + 1;
        CeldaConex vacia{};
        VaciarCeldaConex(vacia);
        // All cells start blank, so columns beyond the old width stay blank. With Filas at 2 and a
        // width of 5 there are 3 rows and 3 * 5 + 1 = 16 cells.
        nueva.assign(filas * std::size_t(ancho) + 1, vacia);
        for (std::size_t fila = 0; fila < filas; ++fila) {
            for (int col = 0; col < std::min(ancho, h.anchoRejillas); ++col) {
                // Reading uses the old row width and writing the merged one. With widths 4 and 6,
                // the cell at row 1, column 2 goes from index 6 to index 8.
                CeldaConex celda = rejilla[fila * std::size_t(h.anchoRejillas) + std::size_t(col)];
                celda.Asig = traducir(asigs, celda.Asig);
                celda.NCON = numeroConex(n, celda.NCON);
                // A negative value means no fixed position and is kept; a position falling past
                // the merged day becomes -1 as well.
                if (celda.Reservado[0] >= 0)
                    celda.Reservado[0] = slot(n, celda.Reservado[0]);
                nueva[fila * std::size_t(ancho) + std::size_t(col)] = celda;
            }
        }
        // Replaces the count copied from the old header, because the grid now has the merged
        // width.
        c.Columnas = ancho;
    }
    return !m_sinNumero;
}

bool Fusion::anadirSesiones(int n)
{
    const Horario &h = *m_horarios[std::size_t(n)];
    const Mapas &m = m_mapas[std::size_t(n)];
    const int base = UltimaSesion;
    // Checked for the whole document at once, before any piece is written.
    if (base + int(h.sesiones.size()) > MaxSesiones)
        return false;
    for (std::size_t p = 0; p < h.sesiones.size(); ++p) {
        Sesion s = h.sesiones[p];
        // Noted before the indices are translated, to be compared with the result afterwards.
        const bool real = PiezaReal(s);
        s.Asig = traducir(m.asigs, s.Asig);
        s.NomAsg = traducir(m.nomAsgs, s.NomAsg);
        for (std::int32_t *g : {&s.Grupo, &s.GrupoReasignado})
            *g = traducir(m.grupos, *g);
        for (std::int32_t *p2 : {&s.Prof, &s.ProfReasignado, &s.ProfElegido, &s.Prof2})
            *p2 = traducir(m.profes, *p2);
        for (std::int32_t *a : {&s.Aula, &s.AulaReasignada, &s.AulaElegida, &s.Aula2})
            *a = traducir(m.aulas, *a);
        s.FilaAsigProf = traducir(m.asigProfs, s.FilaAsigProf);
        s.NCON = numeroConex(n, s.NCON);
        s.NCONFLEX = numeroConex(n, s.NCONFLEX);
        // Links between pieces are indices within the document, so they move by the place where
        // its block starts: with base at 3, a link to piece 2 becomes 5.
        s.Siguiente += base;
        // A piece with no place, or one falling past the end of the merged day, gets -1; the piece
        // itself is kept.
        s.Inicio = slot(n, s.Inicio);
        // A piece whose line was dropped would otherwise hold cells no line owns.
        if (real && !PiezaReal(s))
            s.Inicio = -1;
        Sesiones[std::size_t(base) + p] = s;
    }
    UltimaSesion = base + int(h.sesiones.size());
    return !m_sinNumero;
}

bool Fusion::anadirTextosLibres(int n)
{
    const Horario &h = *m_horarios[std::size_t(n)];
    const Mapas &m = m_mapas[std::size_t(n)];
    if (NTextosLibres + int(h.textosLibres.size()) > MaxTextosLibres)
        return false;
    for (TextoLibre t : h.textosLibres) {
        // A text whose position falls past the merged day is still kept, with Slot at -1.
        if (t.Slot >= 0)
            t.Slot = std::int16_t(slot(n, t.Slot));
        t.Prof = traducir(m.profes, t.Prof);
        t.Grupo = traducir(m.grupos, t.Grupo);
        t.Aula = traducir(m.aulas, t.Aula);
        TextosLibres[std::size_t(NTextosLibres++)] = t;
    }
    return true;
}

// Used both to start the merge from empty tables and to discard a half-built one. It does not
// restore the week's settings; restaurarSemana does that.
void vaciarNucleo()
{
    VaciarTablas();
    VaciarSolucion(true);
    HorarioAbierto = 0;
    SesionesCreadas = 0;
}

} // namespace

DiaFundido DiaDeFusion(int inicio1, int horas1, int inicio2, int horas2)
{
    DiaFundido dia;
    // An inicio2 of 0 or less leaves the second document out. Starts 1 and 7 with 6 and 5 hours
    // give hours 1 to 11; with inicio2 at 0 the result is 1 to 6.
    dia.primera = inicio2 > 0 && inicio2 < inicio1 ? inicio2 : inicio1;
    int fin = inicio1 + horas1;
    if (inicio2 > 0)
        fin = std::max(fin, inicio2 + horas2);
    dia.ultima = fin - 1;
    return dia;
}

// Reads just the signature and the first two numbers of the header and does not call
// LeerDocumento, so the open timetable is not replaced by asking.
int HorasDeHorario(const QString &ruta)
{
    QByteArray datos;
    if (!leerBytes(ruta, datos))
        return 0;
    TextoCabecera cabecera(datos);
    const QByteArray firma = LeerFirma(cabecera);
    std::int32_t dias = 0;
    std::int32_t horas = 0;
    // The tests run in this order on purpose: the signature is accepted before its version letter
    // is picked out, and the days, though not used, must be read to reach the hours behind them.
    if (!EsFirma(firma) || static_cast<unsigned char>(firma[PosLetraVersion]) <= 'H'
        || !LeerEntero(cabecera, dias) || !LeerEntero(cabecera, horas) || horas < 1 || horas > MaxHoras) {
        incompatible();
        return 0;
    }
    return horas;
}

bool FundirHorarios(const QString &ruta1, int inicio1, const QString &ruta2, int inicio2)
{
    // A refused merge leaves the week as it was before.
    const Horario previa = semanaActual();
    // Empties the tables first and then restores the week, which reading the documents or setting
    // up the merge may have changed.
    const auto rechazar = [&previa] {
        vaciarNucleo();
        restaurarSemana(previa);
        return false;
    };
    Horario h1;
    Horario h2;
    HayErrores = 0;
    // If the first document is refused the second is not read, so the user sees one message only.
    const bool leidos = leerHorario(ruta1, true, h1) && leerHorario(ruta2, false, h2);
    // The core still holds the document read last, whose rows would otherwise count as part of the
    // merge.
    vaciarNucleo();
    if (!leidos)
        return rechazar();
    h1.inicio = inicio1;
    h2.inicio = inicio2;
    {
        const BusyStatus trabajando(TextoTraducido("STrabajando", " - Trabajando . . .") + ": "
                                    + toCp1252(RutaArchivo));
        if (!Fusion(h1, h2).fundir()) {
            noCabe();
            return rechazar();
        }
        // These steps work on the complete merged tables, so they come after both documents are
        // in. Putting the pieces back is the last of them.
        ReconstruirBloques();
        ForzarOpcionesDeDatos();
        DepartamentoPorDefecto();
        ClavesPendientes = 1;
        AsignaClav();
        ReponerPiezas();
    }
    // vaciarNucleo set the first two of these to 0; they are raised only here, so a refused merge
    // does not leave a timetable marked as open.
    HorarioAbierto = 1;
    SesionesCreadas = 1;
    Modificado = 1;
    ArchivoModificado = 1;
    AnotarTablasDeTrabajo();
    return true;
}
