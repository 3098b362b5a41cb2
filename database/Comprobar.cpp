/*
 * Checks the subject names, concert types, groups, teachers, rooms and time frames held in the
 * core tables and notes each fault as a row of the error list. A section first numbers the page's
 * rows where it has a page, then writes its heading, then walks the records in use, cutting
 * trailing blanks before it compares abbreviations. Repeats are found through a count of
 * abbreviations that has to be told of every cut. ComprobarDatos runs the sections in a fixed
 * order around the key assignment; they report through the shared flag HayErrores, which it adds
 * up after each one.
 */
#include "database/Comprobar.h"

#include "database/ComprobarSeccion.h"
#include "database/DataMod.h"
#include "database/Error.h"
#include "database/VentanaPrincipal.h"

#include "core/AsignaClav.h"
#include "core/CompletarAsigProf.h"
#include "core/Duraciones.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Preparacion.h"
#include "core/Textos.h"

#include "platform/MainWindowServices.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// NumerarFilas fills these from 1, while AnotarError takes rows from 0, so the checks subtract 1
// on reading.
std::array<std::int32_t, MaxNomAsgs> NumFilaNomAsg{};
std::array<std::int32_t, MaxGrupos> NumFilaGrup{};
std::array<std::int32_t, MaxProfes> NumFilaProf{};
std::array<std::int32_t, MaxAulas> NumFilaAula{};
std::array<std::int32_t, MaxAsigProfs> NumFilaAsigProf{};
std::array<std::int32_t, MaxAsigDeparts> NumFilaAsigDepart{};

namespace {

// The abbreviations of a table's first records counted by what they hold
// now, while the records are cut one by one as they are checked: whether
// another record holds one, without a walk of every record for each.
template <class R>
class AbreviaturasContadas
{
public:
    // A record among the n counted first brings at most one text more when
    // it is cut, one record past them two: with four slots for each record
    // and four more the table is never more than half full.
    AbreviaturasContadas(const std::vector<R> &tabla, int n)
        : m_tabla(tabla), m_n(n), m_ranuras(std::bit_ceil(4 * std::size_t(std::max(n, 0)) + 4))
    {
        // A key shorter than the field would make two abbreviations equal that differ only in
        // their last bytes.
        static_assert(sizeof(R::ABREV) <= ClaveAbreviatura::Largo);
        for (int i = 0; i < m_n; ++i)
            ++cuenta(de(i));
    }

    // Record i held antes before it was cut.
    void cortada(int i, const ClaveAbreviatura &antes)
    {
        // The field is read again here, so this must run after the cut, with antes taken before
        // it. Any other order leaves the old text counted and later gives false repeats.
        const ClaveAbreviatura ahora = de(i);
        if (ahora == antes)
            return;
        // A count may fall to 0 but its slot stays used. Freeing it would break the probe chains
        // that pass over it and hide the texts stored further on.
        --cuenta(antes);
        ++cuenta(ahora);
    }

    // A record other than saltar holds abrev.
    bool repetida(const ClaveAbreviatura &abrev, int saltar) const
    {
        // An empty abbreviation is not a repeat; the line checks report it as missing instead.
        if (abrev == ClaveAbreviatura{})
            return false;
        const Ranura &r = m_ranuras[ranura(abrev)];
        const int otras = r.usada ? r.cuenta : 0;
        // The record's own entry is discounted only when it is among the counted ones and still
        // holds abrev. With "MAT" held twice, one of the holders sees 2 > 1 and is a repeat; held
        // once it sees 1 > 1 and is not.
        return otras > (saltar >= 0 && saltar < m_n && de(saltar) == abrev ? 1 : 0);
    }

    ClaveAbreviatura de(int i) const { return ClaveAbreviatura::de(TextoCampo(m_tabla[std::size_t(i)].ABREV)); }

private:
    struct Ranura
    {
        ClaveAbreviatura abrev;
        int cuenta = 0;
        bool usada = false;
    };

    // The slot that holds abrev, else the free slot where it would go.
    std::size_t ranura(const ClaveAbreviatura &abrev) const
    {
        // The mask works only because bit_ceil makes the size a power of two: 10 records ask for
        // 44 slots and get 64, so the mask is 63.
        const std::size_t mascara = m_ranuras.size() - 1;
        std::size_t k = std::size_t(abrev.mezcla()) & mascara;
        // Linear probing that wraps at the end; it stops because the table always keeps free
        // slots.
        while (m_ranuras[k].usada && !(m_ranuras[k].abrev == abrev))
            k = (k + 1) & mascara;
        return k;
    }

    int &cuenta(const ClaveAbreviatura &abrev)
    {
        // The reference stays good because the slots are never resized after construction.
        Ranura &r = m_ranuras[ranura(abrev)];
        if (!r.usada) {
            r.abrev = abrev;
            r.usada = true;
        }
        return r.cuenta;
    }

    // Held by reference and read in place: a change to an abbreviation that is not passed to
    // cortada leaves the counts behind the table.
    const std::vector<R> &m_tabla;
    int m_n;
    std::vector<Ranura> m_ranuras;
};

AbreviaturasContadas<NomAsg> AbreviaturasNomAsg()
{
    // The lesser of the two sizes, so that a counter larger than the vector cannot lead to reads
    // past its end.
    return {NomAsgs, std::min(NNomAsgs, int(NomAsgs.size()))};
}

void ComprobarLineaNomAsg(int i, AbreviaturasContadas<NomAsg> &abreviaturas)
{
    NomAsg &n = NomAsgs[std::size_t(i)];
    const ClaveAbreviatura antes = abreviaturas.de(i);
    QuitarBlancosDer(n.ABREV);
    abreviaturas.cortada(i, antes);
    QuitarBlancosDer(n.NOMBRE);
    const int linea = NumFilaNomAsg[std::size_t(i)] - 1;
    char texto[TamTextoIdioma];

    if (n.ABREV[0] == '\0') {
        FormatoIdioma(texto, "SErrSinNomAsig", "Sin abreviatura en l\xEDnea n\xBA %d", linea + 1);
        AnotarError(texto, "NOMASG", linea, 0);
    }
    if (abreviaturas.repetida(abreviaturas.de(i), n.ID)) {
        FormatoIdioma(texto, "SErrAbrevRep", "Abreviatura repetida en n\xBA %d", linea + 1);
        AnotarError(texto, "NOMASG", linea, 0);
    }
    if (n.POND < 1 || n.POND > 5) {
        FormatoIdioma(texto, "SErrPond", "Ponderaci\xF3n err\xF3nea en l\xEDnea n\xBA %d (entre 1 y 5)", linea + 1);
        AnotarError(texto, "NOMASG", linea, 2);
    }
}

void ComprobarLineaConcierto(int i)
{
    Concierto &c = Conciertos[std::size_t(i)];
    QuitarBlancosDer(c.CODCONC);
    QuitarBlancosDer(c.DESCCONC);
    char texto[TamTextoIdioma];

    if (c.CODCONC[0] == '\0') {
        FormatoIdioma(texto, "SErrSinNomAsig", "Sin abreviatura en l\xEDnea n\xBA %d", i + 1);
        AnotarError(texto, "CONCIERTO", i, 0);
    }
    // Free slots count too: their empty code repeats an empty one.
    for (int j = 0; j < NConciertos; ++j) {
        if (j != i && QByteArrayView(Conciertos[std::size_t(j)].CODCONC) == QByteArrayView(c.CODCONC)) {
            FormatoIdioma(texto, "SErrAbrevRep", "Abreviatura repetida en n\xBA %d", i + 1);
            AnotarError(texto, "CONCIERTO", i, 0);
            // One finding for the record is enough, however many others share its code.
            break;
        }
    }
}

// The bytes a slot pattern may hold, looked up by byte.
using CodigosCelda = std::array<bool, 256>;

constexpr CodigosCelda codigosCelda(std::string_view codigos)
{
    CodigosCelda admitidos{};
    // Through an unsigned byte, since a plain char may be signed and a code above 127 would then
    // give a negative index. The lookup in ComprobarLineaEntidad converts in the same way.
    for (const char c : codigos)
        admitidos[std::uint8_t(c)] = true;
    return admitidos;
}

// What differs between the pages of groups, teachers and rooms, so that one routine checks all
// three. The tables are references and are repaired in place; cuenta is a copy taken when the
// section is made.
struct SeccionEntidades
{
    std::vector<Entidad> &tabla;
    int cuenta;
    dbase::Table &pagina;
    std::span<std::int32_t> filas;
    const char *clave;
    const char *encabezado;
    const char *nombreTabla;
    // The page of teachers or rooms starts with the undetermined one, a row without a number.
    int filaExtra;
    // Codes a slot pattern may hold; rooms also keep their capacity.
    const CodigosCelda &codigos;
};

constexpr CodigosCelda CodigosCuad = codigosCelda(".pxzoad");
constexpr CodigosCelda CodigosCuadAula = codigosCelda(".pxzoad0123456789");

std::optional<SeccionEntidades> seccionEntidades(const char *tipo)
{
    if (qstricmp(tipo, "Grup") == 0)
        return SeccionEntidades{Grupos,   NGrupos,  DataMod->TablaGrup, NumFilaGrup, "SErrGrup",
                                "EN GRUPOS:", "GRUPOS", 0,                  CodigosCuad};
    if (qstricmp(tipo, "Prof") == 0)
        return SeccionEntidades{Profes,   NProfes,  DataMod->TablaProf, NumFilaProf, "SErrProf",
                                "EN PROFESORES:", "PROFES", ProfIndet ? 1 : 0, CodigosCuad};
    if (qstricmp(tipo, "Aula") == 0)
        return SeccionEntidades{Aulas,    NAulas,   DataMod->TablaAula, NumFilaAula, "SErrAula",
                                "EN AULAS:", "AULAS", AulaIndet ? 1 : 0, CodigosCuadAula};
    return std::nullopt;
}

bool ochoPuntos(const char *celdas)
{
    // Copied out because the cells need not be aligned for a 64-bit read. All eight bytes of the
    // constant are 0x2E, the '.', so byte order does not matter.
    std::uint64_t ocho;
    std::memcpy(&ocho, celdas, sizeof ocho);
    return ocho == 0x2E2E2E2E2E2E2E2Eu;
}

void ComprobarLineaEntidad(const SeccionEntidades &s, int p, AbreviaturasContadas<Entidad> &abreviaturas)
{
    Entidad &e = s.tabla[std::size_t(p)];
    const ClaveAbreviatura antes = abreviaturas.de(p);
    QuitarBlancosDer(e.ABREV);
    abreviaturas.cortada(p, antes);
    // The row from 0 on the page: a teacher numbered 3 is at row 2, or at row 3 when the
    // undetermined one takes the first row.
    const int linea = s.filas[std::size_t(p)] - 1 + s.filaExtra;
    // The findings name the record by the number its page shows in its panel.
    const int numero = e.N > 0 ? e.N : linea + 1;
    char texto[TamTextoIdioma];
    const auto anotar = [&] { AnotarError(texto, s.nombreTabla, linea, -1); };

    if (e.ABREV[0] == '\0') {
        FormatoIdioma(texto, "SErrSinAbrev", "N\xBA %d sin abreviatura", numero);
        anotar();
    }
    // The table's address tells groups from teachers and rooms; only groups must have level,
    // course and group.
    if (&s.tabla == &Grupos) {
        if (e.DatosGrupo.NIVEL[0] == '\0') {
            FormatoIdioma(texto, "SErrGrupSinNivel", "Grupo n\xBA %d sin nivel", numero);
            anotar();
        }
        if (e.DatosGrupo.CURSO[0] == '\0') {
            FormatoIdioma(texto, "SErrGrupSinCurso", "Grupo n\xBA %d sin curso", numero);
            anotar();
        }
        if (e.DatosGrupo.GRUPO[0] == '\0') {
            FormatoIdioma(texto, "SErrGrupSinGrupo", "Grupo n\xBA %d sin grupo", numero);
            anotar();
        }
    }
    // "*" stands for the undetermined teacher or room.
    if (QByteArrayView(e.ABREV) == "*") {
        FormatoIdioma(texto, "SErrAbrevRep", "Abreviatura repetida en n\xBA %d", numero);
        anotar();
    }
    // A match only through a wildcard of this abbreviation is no repetition.
    if (abreviaturas.repetida(abreviaturas.de(p), p)) {
        FormatoIdioma(texto, "SErrAbrevRep", "Abreviatura repetida en n\xBA %d", numero);
        anotar();
    }
    // Never past the field, even when the week has more slots than it can hold.
    const int celdas = std::min(SlotsSemana(), int(sizeof e.Cuad));
    for (int k = 0; k < celdas; ++k) {
        // Most cells are '.': eight of them at once.
        if (k + 8 <= celdas && ochoPuntos(e.Cuad + k)) {
            // Seven here and one from the loop make eight. With 30 cells the last jump starts at
            // 16, and cells 24 to 29 are looked at singly.
            k += 7;
            continue;
        }
        if (!s.codigos[std::uint8_t(e.Cuad[k])]) {
            FormatoIdioma(texto, "SErrCaracIncorr", "Caracter incorrecto en el cuadro horario N\xBA %d", numero);
            anotar();
            // Put back to an empty cell after the finding is written, so each wrong cell gives one
            // finding and the next check no longer meets it.
            e.Cuad[k] = '.';
        }
    }
}

} // namespace

void ComprobarNomAsg()
{
    if (!ComprobarActivo)
        return;
    SeccionEnCurso seccion;
    NumerarFilas(DataMod->TablaNomAsg, NumFilaNomAsg);
    seccion.Encabezar(TextoTraducido("SErrNomAsig", "EN NOMBRES DE ASIGNATURAS"), "NOMASG");
    // Counted before any record is cut; ComprobarLineaNomAsg keeps the counts in step from there.
    AbreviaturasContadas<NomAsg> abreviaturas = AbreviaturasNomAsg();
    for (int i = 0; i < NNomAsgs; ++i)
        if (NomAsgs[std::size_t(i)].ID != Ninguno)
            ComprobarLineaNomAsg(i, abreviaturas);
}

void ComprobarConciertos()
{
    if (!ComprobarActivo)
        return;
    SeccionEnCurso seccion;
    seccion.Encabezar(TextoTraducido("SErrConcierto", "EN TIPOS DE CONCIERTO"), "CONCIERTO");
    for (int i = 0; i < NConciertos; ++i)
        if (Conciertos[std::size_t(i)].ID != Ninguno)
            ComprobarLineaConcierto(i);
}

int ComprobarEntidades(const char *tipo, int indice)
{
    if (!ComprobarActivo)
        return 0;
    const std::optional<SeccionEntidades> s = seccionEntidades(tipo);
    if (!s)
        return 0;
    SeccionEnCurso seccion;
    {
        // The guard lives only for the emptiness test and is gone before NumerarFilas walks the
        // page.
        TablaAbierta pagina(s->pagina);
        if (s->pagina.isEmpty())
            return 0;
    }
    NumerarFilas(s->pagina, s->filas);
    seccion.Encabezar(TextoTraducido(s->clave, s->encabezado) + ' ', s->nombreTabla);
    // Cleared after the heading, so that only what the records below bring decides the result.
    HayErrores = 0;

    const int desde = indice == -1 ? 0 : indice;
    // Index 7 gives the range 7 to 8. A single index is not held to the record count, only to the
    // sizes of the table and of the row numbers.
    const int hasta = std::min({indice == -1 ? s->cuenta : indice + 1, int(s->tabla.size()), int(s->filas.size())});
    AbreviaturasContadas<Entidad> abreviaturas(s->tabla, std::clamp(s->cuenta, 0, int(s->tabla.size())));
    for (int p = std::max(desde, 0); p < hasta; ++p)
        if (s->tabla[std::size_t(p)].ID != Ninguno)
            ComprobarLineaEntidad(*s, p, abreviaturas);
    return HayErrores ? 1 : 0;
}

void ComprobarMarcos()
{
    // The frame rows are half hours: without half-hour mode a period takes two of them and every
    // second row is read.
    const int paso = MediasHoras ? 1 : 2;
    const auto anotar = [](const char *texto) {
        AnotarError(texto, "MARCOSHORARIOS", -1, -1);
        HayErrores = 1;
    };

    AnotarError(TextoTraducido("SErrMarcos", "EN MARCOS HORARIOS").constData(), "", -1, -1);
    HayErrores = 0;

    if (UsarBandas && MarcosHorarios[1][0].InicioMin < MarcosHorarios[0][0].InicioMin)
        anotar(TextoTraducido("SErr2Marco", "La primera hora del marco 1 empieza antes que la primera hora del marco 0")
                   .constData());

    char texto[TamTextoIdioma];
    for (int f = 0; f < (UsarBandas ? NumMarcos : 1); ++f) {
        if (!MarcoEnUso[f])
            continue;
        const FilaMarco(&filas)[FilasMarco] = MarcosHorarios[f];
        // With 6 hours and a step of 2, d runs 0, 2, 4, 6, 8, and the last pair compared is hours
        // 5 and 6.
        for (int d = 0; d < 2 * NumHoras - paso && d + paso < FilasMarco; d += paso) {
            // A period may start at the very minute the one before ends: from 540 with 60 minutes,
            // a next start of 600 passes and 595 is an overlap.
            if (filas[d + paso].InicioMin < filas[d].InicioMin + filas[d].DuracionMin) {
                FormatoIdioma(texto, "SErr1Marco", "Superposici\xF3n de hora %d con hora %d en marco %d", d / paso + 1,
                              d / paso + 2, f);
                anotar(texto);
            }
        }
    }
}

int ComprobarDatos()
{
    const BusyStatus ocupado({});
    VaciarErrores();
    int hallazgos = 0;
    const auto seccion = [&hallazgos](const auto &comprobar) {
        comprobar();
        // Added after each section because a later one may set HayErrores back to 0.
        hallazgos += HayErrores;
    };
    seccion(ComprobarNomAsg);
    // Before the class lines, whose names are looked up among the abbreviations trimmed here.
    for (const char *tipo : {"Prof", "Grup", "Aula"})
        seccion([tipo] { ComprobarEntidades(tipo, -1); });
    seccion(ComprobarAsig);
    seccion([] {
        // The key assignment comes after the class lines are checked and before the two sections
        // that rely on it: the teacher distribution, completed first, and the frames.
        AsignaClav();
        CompletarAsigProf();
        ComprobarAsigProf();
    });
    seccion(ComprobarMarcos);
    if (hallazgos != 0) {
        // The last section may have found nothing and left 0, although an earlier one did find
        // faults.
        HayErrores = 1;
        ventanaPrincipal().AjustarPaneles();
    }
    return HayErrores;
}
