// The class-line and teacher-distribution sections of the data check.

#include "database/Comprobar.h"

#include "database/ComprobarSeccion.h"
#include "database/DataMod.h"
#include "database/Error.h"
#include "database/VentanaDatos.h"

#include "core/AsignaClav.h"
#include "core/Duraciones.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Preparacion.h"
#include "core/Textos.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace {

// Session texts hold at most this many elements: the lists of the key
// assignment keep no more.
constexpr int MaxElementosSesiones = 14;

// Ninguno marks a number left blank. Zero and negative numbers count as entered, so the range
// checks can report them.
bool fijado(std::int16_t valor)
{
    return valor != Ninguno;
}

// Searched in line: the texts are a few bytes long.
bool contiene(std::string_view texto, char c)
{
    // The sign is compared as a single byte, which is how the one-half sign is stored in these
    // texts.
    return std::ranges::find(texto, c) != texto.end();
}

// Half-hours of a session text counted character by character: a one-half
// sign 1, a digit twice its value, the separators '.', '(' and ')' nothing.
int totalSesiones(std::string_view texto)
{
    // "2.1½" gives 4 + 0 + 2 + 1 = 7 half hours. The digit before the sign counts as whole hours
    // and the sign adds its half, so the two need no joint reading.
    int total = 0;
    for (const char c : texto) {
        if (c == Medio)
            total += 1;
        else if (c != '.' && c != '(' && c != ')')
            total += 2 * (c - '0');
    }
    return total;
}

// Every element counts, a session of length 0 too: ElementoSesiones cannot
// tell that one from the end of the text. A digit and the one-half sign after
// it are one element, as ElementoSesiones reads them.
bool demasiadosElementos(std::string_view texto)
{
    int elementos = 0;
    // In "1½2" the first pass takes two bytes and the second one, which makes 2 elements. A
    // separator is an element of its own, so it uses up room as a session does.
    for (std::size_t i = 0; i < texto.size(); ++i, ++elementos)
        if (texto[i] >= '0' && texto[i] <= '9' && i + 1 < texto.size() && texto[i + 1] == Medio)
            ++i;
    // Fourteen elements still pass, the fifteenth is too many.
    return elementos > MaxElementosSesiones;
}

// QuitarBlancosDer on a field of the line, giving the text it leaves: the
// length is found once for both.
template <std::size_t N>
std::string_view sinBlancosDer(char (&campo)[N])
{
    std::string_view texto = TextoCampo(campo);
    while (!texto.empty() && texto.back() == ' ')
        texto.remove_suffix(1);
    // A text that fills the whole field has no room for a terminator and gets none. Only the first
    // byte after the text is zeroed, so older blanks may remain behind it; limpiarCola clears
    // those in the session texts.
    if (texto.size() < N)
        campo[texto.size()] = '\0';
    // The view points into the field itself: it holds only as long as nobody writes within the
    // text.
    return texto;
}

// The bytes after the text up to the end of the days' worth of sessions are zeroed.
template <std::size_t N>
void limpiarCola(char (&campo)[N])
{
    // Two bytes for each day, within the field: 5 days clear up to byte 10. A text already that
    // long or longer is left as it is, because the loop then has nothing to do.
    const std::size_t fin = std::min(N, std::size_t(std::max(2 * NumDias, 0)));
    for (std::size_t k = TextoCampo(campo).size(); k < fin; ++k)
        campo[k] = '\0';
}

// Each connected session must be one of the sessions of SESI, a session of
// SESI pairing with at most one connected session.
bool sesionesConectadasCasan(std::string_view sesi, std::string_view sesicon)
{
    // Most lines have no connected sessions.
    if (sesicon.empty())
        return true;
    // Copies, because a matched session is struck out with '*' on both sides so that it cannot
    // serve twice.
    std::string s(sesi), c(sesicon);
    // Sessions with a half go first, digit and sign together. Were single digits matched first,
    // the 1 of a connected "1½" could take a plain session of 1. For "21½1" against "1½2" this
    // pass strikes out the "1½" in both and leaves "2" and "1" against "2".
    for (std::size_t m = 1; m < c.size(); ++m) {
        if (c[m] != Medio)
            continue;
        for (std::size_t n = 1; n < s.size(); ++n) {
            if (s[n] == Medio && s[n - 1] == c[m - 1]) {
                s[n - 1] = s[n] = c[m - 1] = c[m] = '*';
                break;
            }
        }
    }
    // The remaining whole sessions, each taking the first equal digit still left. A one-half sign
    // that found no partner is skipped here and makes the test below fail.
    for (char &cm : c) {
        if (cm == '.' || cm == '*' || cm == Medio || cm == '(' || cm == ')')
            continue;
        const std::size_t n = s.find(cm);
        if (n != std::string::npos)
            s[n] = cm = '*';
    }
    // Only struck-out sessions and separators may be left. For "2" against "22" the second 2 has
    // no partner and the answer is false.
    return std::ranges::all_of(c, [](char cm) { return cm == '*' || cm == '.' || cm == '(' || cm == ')'; });
}

std::string_view nivelDe(const Entidad &g)
{
    return TextoCampo(g.DatosGrupo.NIVEL);
}
std::string_view cursoDe(const Entidad &g)
{
    return TextoCampo(g.DatosGrupo.CURSO);
}

// The first teacher-distribution row in use of subject asig at the level and
// course of group g; Ninguno when none.
int filaAsigProf(std::string_view asig, const Entidad &g)
{
    // The first match wins, so a second row with the same subject, level and course is never the
    // one found, and ComprobarRepartoAsigProf counts no class line for it.
    for (int f = 0; f < std::min(NAsigProfs, int(AsigProfs.size())); ++f) {
        const AsigProf &ap = AsigProfs[std::size_t(f)];
        if (ap.ID != Ninguno && TextoCampo(ap.ASIG) == asig && TextoCampo(ap.NIVEL) == nivelDe(g) &&
            TextoCampo(ap.CURSO) == cursoDe(g))
            return f;
    }
    return Ninguno;
}

// Runs f on every group in use, in slot order, whose abbreviation is abrev;
// f returns false to stop.
template <class F>
void paraGruposDe(std::string_view abrev, F &&f)
{
    // Several groups may share an abbreviation while the data is faulty. The callers choose by
    // their answer whether to see them all or to stop at one.
    for (int g = 0; g < std::min(NGrupos, int(Grupos.size())); ++g) {
        const Entidad &grupo = Grupos[std::size_t(g)];
        if (grupo.ID != Ninguno && TextoCampo(grupo.ABREV) == abrev && !f(grupo))
            return;
    }
}

int marcoDe(int asig)
{
    // A line without an auxiliary record counts as being in frame 0.
    const AuxAsig *x = ObtenerAuxAsig(asig);
    return x ? x->MarcoAsig : 0;
}

// The first class line in use below NAsigs, other than excepto, that cumple accepts; -1 when none.
template <class F>
int buscarLinea(int excepto, F &&cumple)
{
    // Bounded by NAsigs, which ComprobarAsig must have recomputed before the first line is
    // checked. With excepto at -1 no line is left out, so the line being checked may match itself.
    for (int j = 0; j < std::min(NAsigs, int(Asigs.size())); ++j) {
        const Asig &b = Asigs[std::size_t(j)];
        if (j != excepto && b.ID != Ninguno && cumple(b, j))
            return j;
    }
    return -1;
}

// What a flexible connection's level takes, summed over the lines up to and
// including i, per unit of its grid's columns.
double totalNivel(int i)
{
    const Asig &a = Asigs[std::size_t(i)];
    int total = 0;
    // Stopping at i lets the lines before the overflow pass: if three lines take 2 columns each on
    // a grid of 4, only the third is reported.
    for (int j = 0; j <= i; ++j) {
        const Asig &b = Asigs[std::size_t(j)];
        if (b.ID != Ninguno && b.NCONFLEX == a.NCONFLEX && b.NIVELCON == a.NIVELCON)
            total += SumaSesiones(TextoCampo(b.SESICON));
    }
    // Divided as a double so that an odd number of half hours is not rounded down: 5 of them are
    // 2.5 columns and do not fit in 2.
    return double(total) / (MediasHoras ? 1 : 2);
}

int columnasConex(int conex)
{
    // An unknown connection has 0 columns, so any connected session on it is too much.
    return conex >= 0 && conex < int(Conexiones.size()) ? Conexiones[std::size_t(conex)].Columnas : 0;
}

// The checks of the connection numbers, which look at the other lines of
// the same connections.
void ComprobarConexionesAsig(int i, int linea, int fila)
{
    // Runs after the line's own fields have been trimmed and only when at least one of the two
    // connection numbers is entered.
    const Asig &a = Asigs[std::size_t(i)];
    char texto[TamTextoIdioma];
    const auto anotar = [&] { AnotarError(texto, "ASIG", linea, 8); };
    const bool ncon = fijado(a.NCON), flex = fijado(a.NCONFLEX), ambos = ncon && flex;

    // Lines that share a connection must be in the same time frame, which matters only when frames
    // are in use. The comparison works both ways, so the line at either end of a mismatch gets a
    // finding.
    if (UsarBandas && ncon &&
        buscarLinea(i, [&](const Asig &b, int j) { return b.NCON == a.NCON && marcoDe(j) != marcoDe(i); }) >= 0) {
        FormatoIdioma(texto, "SErrDifMarcoEnConex", "Marco horario diferente dentro de conexi\xF3n %d en l\xEDnea n\xBA %d",
                      int(a.NCON), fila);
        anotar();
    }
    // The same rule for the flexible connection number.
    if (UsarBandas && flex &&
        buscarLinea(i, [&](const Asig &b, int j) { return b.NCONFLEX == a.NCONFLEX && marcoDe(j) != marcoDe(i); }) >=
            0) {
        FormatoIdioma(texto, "SErrDifMarcoEnConex", "Marco horario diferente dentro de conexi\xF3n %d en l\xEDnea n\xBA %d",
                      int(a.NCONFLEX), fila);
        anotar();
    }
    // From here on everything concerns flexible connections; a line with just a normal number is
    // done.
    if (!flex)
        return;

    const auto ambosFijados = [](const Asig &b) { return fijado(b.NCON) && fijado(b.NCONFLEX); };
    if (const int j = buscarLinea(i,
                                  [&](const Asig &b, int) {
                                      return ambosFijados(b) && b.NCONFLEX == a.NCON && b.NCONFLEX == a.NCONFLEX &&
                                             b.NCON == a.NCON && b.NIVELCON == a.NIVELCON;
                                  });
        j >= 0) {
        const Asig &b = Asigs[std::size_t(j)];
        FormatoIdioma(texto, "SErrIgualNivCon",
                      "Igual nivel en la conexi\xF3n %d dentro de conexi\xF3n flexible %d en l\xEDnea n\xBA %d",
                      int(b.NCON), int(b.NCONFLEX), fila);
        anotar();
    }
    // The grid of the last key assignment sets the width that one level may fill.
    if (totalNivel(i) > columnasConex(a.NCONFLEX)) {
        FormatoIdioma(texto, "SErrDemasHorasNiv",
                      "Demasiadas horas en el nivel %d de la conexi\xF3n flexible %d en l\xEDnea n\xBA %d",
                      int(a.NIVELCON), int(a.NCONFLEX), fila);
        anotar();
    }
    if (a.PROF[0] == '*') {
        FormatoIdioma(texto, "SErrProfIndetConF",
                      "Profesor indeterminado usado en conexi\xF3n flexible en l\xEDnea n\xBA %d", fila);
        anotar();
    }
    // A room field of blanks was emptied by the trimming, so it is not counted. One named room is
    // allowed; a second one would be an alternative, and a '*' anywhere in a name an undetermined
    // room.
    const auto aulas = std::ranges::count_if(a.AULA, [](const char(&aula)[11]) { return aula[0] != '\0'; });
    if (aulas >= 2 ||
        std::ranges::any_of(a.AULA, [](const char(&aula)[11]) { return contiene(TextoCampo(aula), '*'); })) {
        FormatoIdioma(texto, "SErrAulaindetConF",
                      "Aula indeterminada o alternativa usada en Conexi\xF3n Flexible en l\xEDnea n\xBA %d.", fila);
        anotar();
    }
    // The line itself takes part, so a line that gives one number both as normal and as flexible
    // is caught. When NCON is blank nothing matches, since the other side must be entered.
    if (buscarLinea(-1, [&](const Asig &b, int) { return ambosFijados(b) && b.NCONFLEX == a.NCON; }) >= 0) {
        FormatoIdioma(texto, "SErrNUsaConConF",
                      "Conexi\xF3n %d usada como conexi\xF3n normal y como conexi\xF3n flexible en l\xEDnea n\xBA %d",
                      int(a.NCON), fila);
        anotar();
    }
    if (ambos) {
        // Lines joined by a normal connection inside a flexible one run together and so must lie
        // on different levels.
        if (buscarLinea(i, [&](const Asig &b, int) {
                return ambosFijados(b) && b.NCON == a.NCON && b.NIVELCON == a.NIVELCON;
            }) >= 0) {
            FormatoIdioma(texto, "SErr2AsigNivelCon",
                          "Dos asignaturas del mismo nivel conectadas en conexi\xF3n flexible %d en l\xEDnea n\xBA %d",
                          int(a.NCONFLEX), fila);
            anotar();
        }
        // Their connected sessions must also add up to the same length, compared as sums and not
        // session by session.
        const int propia = SumaSesiones(TextoCampo(a.SESICON));
        if (buscarLinea(i, [&](const Asig &b, int) {
                return ambosFijados(b) && b.NCON == a.NCON && SumaSesiones(TextoCampo(b.SESICON)) != propia;
            }) >= 0) {
            FormatoIdioma(texto, "SErrAsigIgualNSes",
                          "Dos asig. conectadas en conex. flexible deben tener el mismo n\xBA de sesiones. L\xEDnea n\xBA %d",
                          fila);
            anotar();
        }
        // A normal connection belongs to one flexible connection only: every line with this NCON
        // has to give the same NCONFLEX.
        if (buscarLinea(-1, [&](const Asig &b, int) {
                return fijado(b.NCON) && b.NCON == a.NCON && b.NCONFLEX != a.NCONFLEX;
            }) >= 0) {
            FormatoIdioma(texto, "SErrNConFlexNoFlex",
                          "Conex. normal %d usada dentro y fuera de conex. flexible %d. L\xEDnea n\xBA %d", int(a.NCON),
                          int(a.NCONFLEX), fila);
            anotar();
        }
    }
    if (ncon && buscarLinea(-1, [&](const Asig &b, int) { return !fijado(b.NCONFLEX) && b.NCON == a.NCON; }) >= 0) {
        FormatoIdioma(texto, "SErrNConFlexNoFlex",
                      "Conex. normal %d usada dentro y fuera de conex. flexible %d. L\xEDnea n\xBA %d", int(a.NCON),
                      int(a.NCONFLEX), fila);
        anotar();
    }
    // The reverse of the test above on NCON: here the flexible number turns up as somebody's
    // normal number, the line's own included.
    if (buscarLinea(-1, [&](const Asig &b, int) { return b.NCON == a.NCONFLEX; }) >= 0) {
        FormatoIdioma(texto, "SErrNUsaConConF",
                      "Conexi\xF3n %d usada como conexi\xF3n normal y como conexi\xF3n flexible en l\xEDnea n\xBA %d",
                      int(a.NCONFLEX), fila);
        anotar();
    }
}

// The names class lines give, hashed once for a whole check: a lookup per
// line and name walked the tables for every line.
struct NombresConocidos
{
    // The member initialisers do the hashing, so creating one of these builds all four indexes.
    // The tables must not change while it is in use; checking class lines writes only to the
    // lines.
    IndiceAbreviaturas asignaturas{NomAsgs};
    IndiceAbreviaturas grupos{Grupos};
    IndiceAbreviaturas profes{Profes};
    IndiceAbreviaturas aulas{Aulas};
};

// The number the findings name each class line by, indexed by ID: while the
// lines page is on view, the number its grid shows beside the line, else its
// row in the page's order (Linea).
std::array<std::int32_t, MaxAsigs> numerosLineas{};

void ComprobarLineaAsig(int i, const NombresConocidos &nombres)
{
    Asig &a = Asigs[std::size_t(i)];
    if (a.ID == Ninguno)
        return;
    // Without an auxiliary record the row becomes -1, that is, a finding with no row to go to.
    const AuxAsig *x = ObtenerAuxAsig(i);
    const int linea = (x ? x->Linea : 0) - 1;
    // The number in the message can differ from the row: with the page sorted, a line at row 12
    // may show the number 30 beside it. Then fila is 30 and linea is 11.
    const int fila = numerosLineas[std::size_t(i)];
    // In half hours, the unit of totalSesiones, so the two can be compared directly further down.
    const int h = DuracionEnMedias(TextoCampo(a.NHORAS));

    // All the trimming comes first, since the lookups and the connection checks below compare
    // whole texts. The views stay good to the end because afterwards only bytes behind the texts
    // are cleared.
    const std::string_view asig = sinBlancosDer(a.ASIG), grup = sinBlancosDer(a.GRUP), prof = sinBlancosDer(a.PROF);
    for (auto &aula : a.AULA)
        sinBlancosDer(aula);
    const std::string_view sesi = sinBlancosDer(a.SESI), sesicon = sinBlancosDer(a.SESICON),
                           activ = TextoCampo(a.ACTIV);

    char texto[TamTextoIdioma];
    const auto anotar = [&](int item) { AnotarError(texto, "ASIG", linea, item); };

    if (nombres.asignaturas.primera(QByteArrayView(asig), -1) == Ninguno) {
        FormatoIdioma(texto, "SErrAsigDesc", "Asignatura desconocida en l\xEDnea n\xBA %d", fila);
        anotar(0);
    }
    if (!activ.empty()) {
        // An activity is a subject record with its ACTIV mark set; a plain subject in this field
        // counts as unknown.
        const int n = nombres.asignaturas.primera(QByteArrayView(activ), -1);
        if (n == Ninguno || NomAsgs[std::size_t(n)].ACTIV == 0) {
            FormatoIdioma(texto, "SErrActivDesc", "Actividad desconocida en l\xEDnea n\xBA %d", fila);
            anotar(0);
        }
    }
    // Group, teacher and rooms may be left empty; only a name that is given has to exist.
    if (!grup.empty() && nombres.grupos.buscar(QByteArrayView(grup), -1) == Ninguno) {
        FormatoIdioma(texto, "SErrGrupDesc", "Grupo desconocido en l\xEDnea n\xBA %d", fila);
        anotar(1);
    }
    if (!prof.empty() && nombres.profes.buscar(QByteArrayView(prof), -1) == Ninguno) {
        FormatoIdioma(texto, "SErrProfDesc", "Profesor desconocido en l\xEDnea n\xBA %d", fila);
        anotar(2);
    }
    // "*" alone is the undetermined teacher, while "P*" or "**" is refused.
    if (contiene(prof, '*') && prof.size() > 1) {
        FormatoIdioma(texto, "SErrProfIndet", "Profesor indeterminado (prohibido 'P*' p.ej.) en l\xEDnea n\xBA %d", fila);
        anotar(2);
    }
    // The undetermined teacher is chosen by the level and course of the group, so without a group
    // there is nothing to choose by.
    if (prof == "*" && grup.empty()) {
        FormatoIdioma(texto, "SErrProfIndet2", "Profesor indeterminado y sin grupo en l\xEDnea n\xBA %d", fila);
        anotar(2);
    }
    if (contiene(grup, '*')) {
        FormatoIdioma(texto, "SErrGrupIndet", "Grupo indeterminado (prohibido 'G*' p.ej.) en l\xEDnea n\xBA %d", fila);
        anotar(2);
    }
    for (const auto &aula : a.AULA) {
        if (aula[0] != '\0' && nombres.aulas.buscar(QByteArrayView(aula), -1) == Ninguno) {
            FormatoIdioma(texto, "SErrAulaDesc", "Aula desconocida en l\xEDnea n\xBA %d", fila);
            anotar(3);
        }
    }
    // At least one half hour and at most the whole week: with 5 days of 6 hours the limit is 60.
    if (h < 1 || h > NumDias * NumHoras * 2) {
        FormatoIdioma(texto, "SErrNHIncorr", "N\xBA de horas incorrecto en l\xEDnea n\xBA %d", fila);
        anotar(4);
    }
    // Only the bytes after the text are cleared, so sesi still reads the same.
    limpiarCola(a.SESI);
    // A half needs its digit, if only a 0: "0½" is right, while "½" at the start or "1½½" is not.
    if (sesi.starts_with(Medio) || sesi.find("\xBD\xBD") != sesi.npos) {
        AnotarError(TextoTraducido("SErrAntesDe", "En sesiones. Antes del '\xBD' debe haber un n\xFAmero (0,1,2..)")
                        .constData(),
                    "ASIG", linea, 4);
    }
    // For 3½ hours h is 7, which "21½" meets with 4 + 2 + 1.
    if (totalSesiones(sesi) != h) {
        FormatoIdioma(texto, "SErrTotSes", "Total de sesiones diferente de n\xBA de horas. L\xEDnea n\xBA %d", fila);
        anotar(5);
    }
    for (const std::string_view sesiones : {sesi, sesicon}) {
        if (demasiadosElementos(sesiones)) {
            FormatoIdioma(texto, "SErrDemaSes", "Demasiadas sesiones (m\xE1s de 14) en l\xEDnea n\xBA %d", fila);
            anotar(5);
        }
    }
    if (a.TIPO != '\0' && a.TIPO != ' ' && a.TIPO != 'G' && a.TIPO != 'B') {
        FormatoIdioma(texto, "SErrTipoIncorr", "Tipo incorrecto (' ' o 'G' o 'B') en l\xEDnea n\xBA %d", fila);
        anotar(6);
    }
    if (fijado(a.NCON) && (a.NCON < 1 || a.NCON > 999)) {
        FormatoIdioma(texto, "SErrNConIncorr",
                      "N\xBA de conexi\xF3n incorrecto (n\xBA con<1 o n\xBA con>999) en l\xEDnea n\xBA %d", fila);
        anotar(8);
    }
    if (fijado(a.NCONFLEX) && (a.NCONFLEX < 1 || a.NCONFLEX > 999)) {
        FormatoIdioma(texto, "SErrNConFlexIncorr",
                      "N\xBA de conexi\xF3n flexible incorrecto (n\xBA con<1 o n\xBA con>999) en l\xEDnea n\xBA %d", fila);
        anotar(8);
    }
    // Levels up to 20 pass, whatever the message says.
    if (fijado(a.NIVELCON) && (a.NIVELCON < 0 || a.NIVELCON > 20)) {
        FormatoIdioma(texto, "SErrNivConIncorr",
                      "Nivel de conexi\xF3n incorrecto (nivel<1 o nivel>5) en l\xEDnea n\xBA %d", fila);
        anotar(8);
    }
    // Level and flexible number go together; this test and the next report whichever of the two is
    // missing.
    if (fijado(a.NIVELCON) && !fijado(a.NCONFLEX)) {
        FormatoIdioma(texto, "SErrNivSinNconF",
                      "Hay nivel de conexi\xF3n sin n\xBA de conexi\xF3n flexible en l\xEDnea n\xBA %d", fila);
        anotar(8);
    }
    if (fijado(a.NCONFLEX) && !fijado(a.NIVELCON)) {
        FormatoIdioma(texto, "SErrConFSinNiv", "N\xBA de conexi\xF3n flexible sin nivel en l\xEDnea n\xBA %d", fila);
        anotar(8);
    }
    // Connected sessions in a flexible connection must follow each other without gaps, so '.' is
    // refused once both number and level are there.
    if (fijado(a.NCONFLEX) && fijado(a.NIVELCON) && contiene(sesicon, '.')) {
        FormatoIdioma(texto, "SErrNoPtosFlex", "No se puede poner puntos en conexi\xF3n flexible - l\xEDnea n\xBA %d",
                      fila);
        anotar(8);
    }
    if (fijado(a.NCON) || fijado(a.NCONFLEX))
        ComprobarConexionesAsig(i, linea, fila);
    // A connection number and connected sessions need each other; this pair of tests reports
    // either one standing alone.
    if (sesicon.empty() && (fijado(a.NCON) || fijado(a.NCONFLEX))) {
        FormatoIdioma(texto, "SErrConexSinSes", "Hay n\xBA de conexi\xF3n y no hay sesiones conectadas en l\xEDnea n\xBA %d",
                      fila);
        anotar(8);
    }
    if (!sesicon.empty() && !fijado(a.NCON) && !fijado(a.NCONFLEX)) {
        FormatoIdioma(texto, "SErrSesSinConex", "Hay sesiones conectadas y no hay n\xBA de conexi\xF3n en l\xEDnea n\xBA %d",
                      fila);
        anotar(8);
    }
    // With the undetermined teacher, connecting only part of the hours is not enough: the
    // connected sessions must add up to the full number of hours.
    if (prof == "*" && !sesicon.empty() && totalSesiones(sesicon) != h) {
        FormatoIdioma(texto, "SErrTotSesDif",
                      "Total de sesiones conectadas diferente de n\xBA de horas (y profesor *). L\xEDnea n\xBA %d", fila);
        anotar(5);
    }
    limpiarCola(a.SESICON);
    // After the trimming and the range checks, so that the copies compared hold just the sessions
    // entered.
    if (!sesionesConectadasCasan(sesi, sesicon)) {
        FormatoIdioma(texto, "SErrSesConexIncorr", "Sesiones de conexi\xF3n incorrectas en l\xEDnea n\xBA %d", fila);
        anotar(8);
    }
    // The match above passes a text of dots alone, since separators need no partner, so that case
    // has its own test.
    if (!sesicon.empty() && sesicon.find_first_not_of('.') == sesicon.npos) {
        FormatoIdioma(texto, "SErrSesConexIncorr", "Sesiones de conexi\xF3n incorrectas en l\xEDnea n\xBA %d", fila);
        anotar(8);
    }
    if (prof.starts_with('*')) {
        // Every group with this abbreviation is asked, so one line can bring several findings.
        // Returning true keeps the walk going.
        paraGruposDe(grup, [&](const Entidad &g) {
            if (filaAsigProf(asig, g) == Ninguno) {
                FormatoIdioma(texto, "SErrProfNoDef",
                              "Profesor '*' no definido en asig. de profesores en l\xEDnea n\xBA %d", fila);
                anotar(8);
            }
            return true;
        });
    }
    // Entering a half hour anywhere turns the half-hour mode on.
    if (contiene(TextoCampo(a.NHORAS), Medio) || contiene(sesi, Medio) || contiene(sesicon, Medio))
        MediasHoras = 1;
    if (contiene(sesicon, '(') && !contiene(sesicon, ')')) {
        FormatoIdioma(texto, "SErrFaltParent", "Falta cierre de par\xE9ntesis en l\xEDnea n\xBA %d", fila);
        anotar(2);
    }
    // The last of each sign: in "2()" they are at 1 and 2, next to each other, so the parentheses
    // hold nothing.
    const std::size_t abre = sesicon.rfind('('), cierra = sesicon.rfind(')');
    if (abre != sesicon.npos && cierra != sesicon.npos && cierra == abre + 1) {
        FormatoIdioma(texto, "SErrParentVac", "Par\xE9ntesis vac\xEDo en l\xEDnea n\xBA %d", fila);
        anotar(2);
    }
    const std::string_view concierto = TextoCampo(a.CCONCIERTO);
    // The text is not empty at this point, so a free slot with an empty code cannot pass for a
    // match.
    if (!concierto.empty() && std::none_of(Conciertos.begin(), Conciertos.begin() + std::min(NConciertos, int(Conciertos.size())),
                                           [&](const Concierto &c) { return TextoCampo(c.CODCONC) == concierto; })) {
        FormatoIdioma(texto, "STipoConcDesc", "Tipo de concierto desconocido en l\xEDnea n\xBA %d", fila);
        anotar(0);
    }
}

// Writes the grid row of every class line into its AuxAsig, in the order of
// the class-line page, and the number its findings name it by.
void NumerarLineas()
{
    // Numbers left from an earlier check would otherwise survive for lines that no longer appear
    // on the page.
    numerosLineas.fill(0);
    // The key assignment creates the records that keep the numbers.
    if (AuxAsigs.empty()) {
        ClavesPendientes = 1;
        AsignaClav();
    }
    TDataMod &datos = *DataMod;
    VentanaDatos &ventana = ventanaDatos();
    // The controls are put back at the end of the function by the same flag, so no early return
    // may come in between.
    const bool estruct = datos.TablaAsigEstruct.isActive();
    if (estruct)
        datos.TablaAsigEstruct.disableControls();

    // While the page shows the other view, this one is walked in the page's order.
    const bool enPagina = !ventana.AsigEstructEnPagina();
    // The grid's own number N is used only while the user can see it; otherwise the messages give
    // the row.
    const bool numerosALaVista = ventana.PaginaActiva() == PaginaDatos::TabAsig;
    {
        dbase::Table &tabla = datos.TablaAsig;
        TablaAbierta abierta(tabla);
        // The rows must be counted in the order the page shows them, or a finding would lead to a
        // different line.
        if (!enPagina)
            tabla.setIndexName(ventana.IndiceAsig());
        NumerarFilas(tabla, MaxAsigs, enPagina, [&tabla, numerosALaVista](int id, int fila) {
            AuxAsig *x = ObtenerAuxAsig(id);
            if (!x)
                return;
            // Linea always takes the row, because findings use it as a position, even when the
            // message names the line by its N.
            x->Linea = fila;
            const int mostrado = numerosALaVista ? tabla.fieldByName("N").asInt() : 0;
            numerosLineas[std::size_t(id)] = mostrado > 0 ? mostrado : fila;
        });
    }
    // As NumerarSinFila: a line no page row has numbered goes by its index.
    for (int i = 0; i < std::min(MaxAsigs, int(Asigs.size())); ++i)
        if (AuxAsig *x = ObtenerAuxAsig(i); x && x->Linea <= 0)
            x->Linea = i + 1;
    // Must follow the loop above, which has just given the unnumbered lines their Linea to be
    // copied here.
    for (int i = 0; i < MaxAsigs; ++i)
        if (const AuxAsig *x = ObtenerAuxAsig(i); x && numerosLineas[std::size_t(i)] <= 0)
            numerosLineas[std::size_t(i)] = x->Linea;
    if (estruct)
        datos.TablaAsigEstruct.enableControls();
}

// --- teacher distribution

bool conProfesor(const char (&pr)[11])
{
    // Blanks alone count as no teacher. The test cannot rely on trimmed fields:
    // ComprobarRepartoAsigProf cuts them only after the rows have been checked one by one.
    return TextoCampo(pr).find_first_not_of(' ') != std::string_view::npos;
}

int columnasConProfesor(const AsigProf &ap)
{
    return int(std::ranges::count_if(ap.PR, conProfesor));
}

int gruposPuestos(const AsigProf &ap)
{
    // Summed as an int, since the columns are single bytes whose sum can pass 255.
    int total = 0;
    for (const std::uint8_t n : ap.NGR)
        total += n;
    return total;
}

// A connection whose lines of the row's subject, level and course with
// teacher "*" outnumber the row's teachers.
void ComprobarDemandaConexiones(const AsigProf &ap, int linea)
{
    // One counter for each connection number, made afresh for every row of the distribution.
    std::array<int, MaxConexiones> cuenta{};
    for (int j = 0; j < std::min(NAsigs, int(Asigs.size())); ++j) {
        const Asig &a = Asigs[std::size_t(j)];
        // Only lines with an undetermined teacher and a normal connection number make a demand on
        // the row's teachers.
        if (a.ID == Ninguno || TextoCampo(a.ASIG) != TextoCampo(ap.ASIG) || a.PROF[0] != '*' || !fijado(a.NCON))
            continue;
        paraGruposDe(TextoCampo(a.GRUP), [&](const Entidad &g) {
            // The range of NCON is tested again because a wrong number has only been reported, not
            // corrected, and would index outside the counters.
            if (nivelDe(g) == TextoCampo(ap.NIVEL) && cursoDe(g) == TextoCampo(ap.CURSO) && a.NCON >= 1 &&
                a.NCON < MaxConexiones)
                ++cuenta[std::size_t(a.NCON)];
            // Stops after the first group with the abbreviation, whether or not it fits, so a line
            // counts once at most.
            return false;
        });
    }
    const int profesores = columnasConProfesor(ap);
    for (int c = 1; c < MaxConexiones; ++c) {
        // Connected lines run at the same time and each needs a teacher of its own: three "*"
        // lines in connection 4 with two teachers in the row give a finding, with three teachers
        // none.
        if (cuenta[std::size_t(c)] > profesores) {
            const QByteArray texto = TextoTraducido("SNoSufProfes", "No hay suficientes profesores para la conexi\xF3n") +
                                     ' ' + QByteArray::number(c) + '.';
            AnotarError(texto.constData(), "ASIGPROF", linea, 0);
        }
    }
}

void ComprobarLineaAsigProf(int i)
{
    AsigProf &ap = AsigProfs[std::size_t(i)];
    if (ap.ID == Ninguno)
        return;
    const int linea = NumFilaAsigProf[std::size_t(i)] - 1;
    const int fila = linea + 1;
    QuitarBlancosDer(ap.ASIG);
    QuitarBlancosDer(ap.NIVEL);
    QuitarBlancosDer(ap.CURSO);

    char texto[TamTextoIdioma];
    // Findings written here also set ProfIndet to 1, the value on which ComprobarAsigProf shows
    // the distribution page at its end.
    const auto anotar = [&](int item) {
        AnotarError(texto, "ASIGPROF", linea, item);
        ProfIndet = 1;
    };
    if (ap.ASIG[0] == '\0') {
        FormatoIdioma(texto, "SErrSinAsig", "Sin asignatura en l\xEDnea n\xBA %d", fila);
        anotar(0);
    }
    if (ap.NIVEL[0] == '\0') {
        FormatoIdioma(texto, "SErrSinNivel", "Sin nivel en l\xEDnea n\xBA %d", fila);
        anotar(1);
    }
    if (ap.CURSO[0] == '\0') {
        FormatoIdioma(texto, "SErrSinCurso", "Sin curso en l\xEDnea n\xBA %d", fila);
        anotar(2);
    }
    // An empty subject has been reported already and is not looked up.
    if (ap.ASIG[0] != '\0' && BuscarNomAsg(QByteArrayView(ap.ASIG), -1) == Ninguno) {
        FormatoIdioma(texto, "SErrNoExistAsig", "No existe asignatura de l\xEDnea n\xBA %d", fila);
        anotar(0);
    }
    // first() must not be given a count beyond the vector, hence the clamp.
    const auto grupos = std::span(Grupos).first(std::size_t(std::clamp(NGrupos, 0, int(Grupos.size()))));
    // Some group in use must have both this level and this course; a level from one group and a
    // course from another do not make a match.
    if (std::ranges::none_of(grupos, [&](const Entidad &g) {
            return g.ID != Ninguno && nivelDe(g) == TextoCampo(ap.NIVEL) && cursoDe(g) == TextoCampo(ap.CURSO);
        })) {
        FormatoIdioma(texto, "SErrNoExistNivCur", "No existe Nivel/Curso de l\xEDnea n\xBA %d", fila);
        anotar(1);
    }
    if (gruposPuestos(ap) < 1) {
        FormatoIdioma(texto, "SErrSinNGrup", "No se ha asignado ning\xFAn N\xBA de grupos en l\xEDnea n\xBA %d", fila);
        anotar(0);
    }
    if (columnasConProfesor(ap) == 0) {
        FormatoIdioma(texto, "SErrSinProf", "No se ha asignado ning\xFAn profesor en l\xEDnea n\xBA %d", fila);
        anotar(0);
    }
    ComprobarDemandaConexiones(ap, linea);
}

// The columns of every row, and the groups each row places against the
// class lines with teacher "*" that take it.
void ComprobarRepartoAsigProf()
{
    const int filas = std::clamp(NAsigProfs, 0, int(AsigProfs.size()));
    // The class lines that fall to each row, by the row's slot. They are gathered in one pass over
    // the lines instead of one for every row.
    std::vector<int> necesarios(std::size_t(filas), 0);
    for (int j = 0; j < std::min(NAsigs, int(Asigs.size())); ++j) {
        const Asig &a = Asigs[std::size_t(j)];
        if (a.ID == Ninguno || a.PROF[0] != '*')
            continue;
        paraGruposDe(TextoCampo(a.GRUP), [&](const Entidad &g) {
            const int f = filaAsigProf(TextoCampo(a.ASIG), g);
            if (f != Ninguno && f < filas)
                ++necesarios[std::size_t(f)];
            // Goes on to the next group of that abbreviation only while no row has been found, so
            // a line adds 1 to a single row.
            return f == Ninguno;
        });
    }

    char texto[TamTextoIdioma];
    for (int j = 0; j < filas; ++j) {
        AsigProf &ap = AsigProfs[std::size_t(j)];
        if (ap.ID == Ninguno)
            continue;
        const int linea = NumFilaAsigProf[std::size_t(j)] - 1;
        const auto anotar = [&](int item) {
            AnotarError(texto, "ASIGPROF", linea, item);
            ProfIndet = 1;
        };
        for (int k = 0; k < 10; ++k) {
            // Before the test on NGR, so that the names in columns without groups are trimmed too.
            QuitarBlancosDer(ap.PR[k]);
            // A column that places no groups is not checked, even if it names an unknown teacher.
            if (ap.NGR[k] == 0)
                continue;
            if (ap.PR[k][0] == '\0') {
                FormatoIdioma(texto, "SErrSinProfCol", "Sin profesor en columna %d, l\xEDnea %d.", k + 1, linea + 1);
                anotar(0);
            } else if (BuscarEntidad(Profes, QByteArrayView(ap.PR[k]), -1) == Ninguno) {
                FormatoIdioma(texto, "SErrProfDescCol", "Profesor desconocido en columna %d l\xEDnea %d.", k + 1,
                              linea + 1);
                anotar(1);
            }
        }
        // Every group placed must answer to one class line: columns of 3 and 2 against 4 lines
        // give a finding that shows 5 and 4. Too few is as wrong as too many.
        if (gruposPuestos(ap) != necesarios[std::size_t(j)]) {
            FormatoIdioma(texto, "SErrSimGrupIncorr",
                          "Suma de grupos en l\xEDnea %d incorrecto (puestos: %d; en asignaturas:%d)", linea + 1,
                          gruposPuestos(ap), necesarios[std::size_t(j)]);
            anotar(0);
        }
    }
}

} // namespace

void ComprobarAsig()
{
    if (!ComprobarActivo)
        return;
    SeccionEnCurso seccion;
    // Before the lines are checked, because both the row and the number in each finding come from
    // it.
    NumerarLineas();
    ErroresAsig = 0;
    seccion.Encabezar(EncabezadoAsig(), "ASIG");

    int ultima = -1;
    // Finds the last slot in use and not the number of lines, since there may be free slots
    // between: lines in slots 0, 1 and 4 make NAsigs 5, and the loops skip 2 and 3 by their ID.
    for (int i = 0; i < std::min(MaxAsigs, int(Asigs.size())); ++i)
        if (Asigs[std::size_t(i)].ID != Ninguno)
            ultima = i;
    NAsigs = ultima + 1;
    // Built once here and shared by every line of this check.
    const NombresConocidos nombres;
    for (int i = 0; i < NAsigs; ++i)
        ComprobarLineaAsig(i, nombres);

    VentanaDatos &ventana = ventanaDatos();
    ventana.MostrarFiltroAsig();
    // So that the user sees every faulty line.
    if (ErroresAsig)
        ventana.MostrarTodasLasLineas();
}

void ComprobarAsigProf()
{
    if (!ProfIndet || !ComprobarActivo)
        return;
    SeccionEnCurso seccion;
    NumerarFilas(DataMod->TablaAsigProf, NumFilaAsigProf);
    seccion.Encabezar(TextoTraducido("SErrAsigProf", "EN ASIGNATURAS DE PROFESORES"), "ASIGPROF");
    // All rows are trimmed in this pass before the next step, where filaAsigProf compares subject,
    // level and course exactly. Merging the two loops would let it miss rows further down.
    for (int i = 0; i < std::min(NAsigProfs, int(AsigProfs.size())); ++i)
        ComprobarLineaAsigProf(i);
    if (NAsigProfs > 0)
        ComprobarRepartoAsigProf();
    // ProfIndet is nonzero throughout this function, but only the value 1, which the findings set,
    // brings the page up.
    if (ProfIndet == 1)
        ventanaDatos().MostrarPaginaAsigProf();
}
