/*
 * Turns the marked rows of one department into class lines, all or nothing. An index of the groups
 * in use is read once; each row is then checked against it, and the group lists resolved during
 * the check are kept, so that expanding the row into lines reads the same lists. The lines gather
 * in a batch, and the global tables stay untouched while any row has a finding or the free records
 * are too few. Storing comes last: it updates lines that already exist, fills free records for the
 * others, and puts the teachers of undecided rows into the distribution table.
 */
#include "dataentry/CrearDesdeDepart.h"

#include "database/Comprobar.h"
#include "database/ComprobarSeccion.h"
#include "database/Error.h"

#include "core/Duraciones.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace {

constexpr int Profesores = 10;
constexpr int MaxElementosDepart = 14;

// Indeterminado is excluded as well as negative indexes: a row position holding it takes no part
// in the checks or in the sharing out of groups.
bool profesorReal(int indice)
{
    return indice >= 0 && indice < Indeterminado;
}

bool contiene(const std::vector<int> &lista, int g)
{
    return std::ranges::find(lista, g) != lista.end();
}

// The groups in use by level, by level and course, and by level, course and
// letter, read once for a whole run.
class IndiceGrupos
{
public:
    // Records whose ID is Ninguno are free and are skipped. The IDs stored here are later used as
    // positions in Grupos, so a group's ID must equal its index.
    IndiceGrupos()
    {
        for (int i = 0; i < std::min(MaxGrupos, int(Grupos.size())); ++i) {
            const Entidad &g = Grupos[std::size_t(i)];
            if (g.ID == Ninguno)
                continue;
            const QByteArray nivel = fieldBytes(g.DatosGrupo.NIVEL);
            const QByteArray curso = fieldBytes(g.DatosGrupo.CURSO);
            ++m_porNivel[nivel];
            m_porCurso[{nivel, curso}].push_back(g.ID);
            // With two groups of the same level, course and letter the first record answers for
            // the letter, while both still count in m_porCurso.
            m_porLetra.try_emplace({nivel, curso, fieldBytes(g.DatosGrupo.GRUPO)}, g.ID);
        }
    }

    int delNivel(const QByteArray &nivel) const
    {
        const auto donde = m_porNivel.find(nivel);
        return donde == m_porNivel.end() ? 0 : donde->second;
    }

    std::vector<int> delCurso(const QByteArray &nivel, const QByteArray &curso) const
    {
        const auto donde = m_porCurso.find({nivel, curso});
        return donde == m_porCurso.end() ? std::vector<int>{} : donde->second;
    }

    // Keeps the order of the list and silently leaves out letters without a group, so callers
    // compare the size of the result with the expected count to notice them.
    std::vector<int> lista(const QByteArray &nivel, const QByteArray &curso, const QByteArray &lista) const
    {
        std::vector<int> ids;
        if (lista.isEmpty())
            return ids;
        // The added commas let the first letter be handled like the rest. "A,C" becomes ",A,C,":
        // the comma at 0 picks "A", the one at 2 picks "C", and the one at 4 picks an empty
        // letter.
        const QByteArray s = ',' + lista + ',';
        QByteArray letra;
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (s[i] == ',') {
                letra = s.mid(i + 1, 1);
                // Steps onto the letter itself, so that the loop's own increment lands on the next
                // comma and a one-letter item is looked up once.
                ++i;
            }
            const auto donde = m_porLetra.find({nivel, curso, letra});
            if (donde != m_porLetra.end())
                ids.push_back(donde->second);
        }
        return ids;
    }

private:
    std::map<QByteArray, int> m_porNivel;
    std::map<std::pair<QByteArray, QByteArray>, std::vector<int>> m_porCurso;
    std::map<std::tuple<QByteArray, QByteArray, QByteArray>, int> m_porLetra;
};

// The half-hours of a session list as the core reads it: '.', '(' and ')'
// separate, a digit may take the one-half sign after it; nothing for any
// other character.
std::optional<int> totalSesiones(std::string_view sesi)
{
    // Counting in half-hours keeps the sum whole: "2.1½" gives 4, then 2, then 1 for the sign, 7
    // in all. An empty list gives 0, and a half sign with no digit just before it gives nothing.
    int total = 0;
    for (std::size_t i = 0; i < sesi.size(); ++i) {
        const char c = sesi[i];
        if (c == '.' || c == '(' || c == ')')
            continue;
        if (c < '0' || c > '9')
            return std::nullopt;
        total += 2 * (c - '0');
        if (i + 1 < sesi.size() && sesi[i + 1] == Medio) {
            ++total;
            ++i;
        }
    }
    return total;
}

// Asks for elements 0, 1, 2 and so on until one comes back as 0, so an element worth 0 also ends
// the count.
int elementosSesiones(std::string_view sesi)
{
    int n = 0;
    while (ElementoSesiones(sesi, n) != 0)
        ++n;
    return n;
}

// The checks of one department row, in their order; false when it has a finding.
class ComprobacionFila
{
public:
    // Keeps references to the row and the index, which must outlive this object. fila counts from
    // 1, as the messages show it; the error list receives it less one.
    ComprobacionFila(const AsigDepart &r, int fila, const IndiceGrupos &grupos) : m_r(r), m_fila(fila), m_grupos(grupos)
    {
    }

    // An unknown level, an unknown course or a count that disagrees with the named groups ends the
    // checks at once, since what follows builds on them. Other findings accumulate, so one run
    // reports as many as it can. C, G and E are filled on the way and are what anadirLineas reads
    // afterwards.
    bool comprobar()
    {
        const QByteArray nivel = fieldBytes(m_r.NIVEL);
        const QByteArray curso = fieldBytes(m_r.CURSO);
        if (m_grupos.delNivel(nivel) == 0)
            return anotar("SErrNivelDepart", "Nivel desconocido en l\xEDnea n\xBA %d", 1);
        C = m_grupos.delCurso(nivel, curso);
        if (C.empty())
            return anotar("SErrCursoDepart", "Curso desconocido en l\xEDnea n\xBA %d", 2);
        G = m_grupos.lista(nivel, curso, fieldBytes(m_r.GRUPOS));
        const int c = int(C.size());
        const int L = int(G.size());
        // A row whose list gives no group covers the whole course, so its count is compared with
        // the size of C. This finding does not stop the remaining checks.
        if (L == 0 && m_r.NGRUPOS != c)
            anotar("SErrNumGruposDepart", "N\xBA de grupos err\xF3neo en l\xEDnea n\xBA %d", 7);
        if (L > 0 && m_r.NGRUPOS != L)
            return anotar("SErrNumGruposDepart", "N\xBA de grupos err\xF3neo en l\xEDnea n\xBA %d", 7);
        for (int g : L > 0 ? G : std::vector<int>{})
            if (!contiene(C, g))
                anotar("SErrGrupoNoExisteDepart", "Grupo no existe en l\xEDnea n\xBA %d", 8);

        int suma = 0;
        for (int t = 0; t < Profesores; ++t) {
            if (!profesorReal(m_r.Prof[t]))
                continue;
            // A teacher may name groups or give only a number. Named groups must match NGR in
            // count; with no names, NGR says how many of the remaining groups the teacher takes.
            E[t] = m_grupos.lista(nivel, curso, fieldBytes(m_r.GR[t]));
            const int e = int(E[t].size());
            if (e > 0 && m_r.NGR[t] != e)
                anotar("SErrNumGruposProfDepart", "N\xBA de grupos err\xF3neo en un profesor en l\xEDnea n\xBA %d", 10);
            for (int g : E[t])
                if (!contiene(L > 0 ? G : C, g))
                    anotar("SErrGrupoNoExisteProfDepart", "Grupo no existe en un profesor en l\xEDnea n\xBA %d", 9);
            suma += m_r.NGR[t];
        }
        // The teachers together must cover the row exactly: for a course of 5 groups and no list,
        // teachers with 2 and 3 groups pass, while 2 and 2 give a finding.
        if (suma != (L == 0 ? c : L))
            anotar("SErrSumaGruposProfDepart",
                   "Suma de grupos de profesores distinta de n\xBA de grupos en l\xEDnea n\xBA %d", 10);

        // Hours are compared in half-hours, from one half up to the full week: with 5 days of 6
        // hours the limit is 60.
        const int h = DuracionEnMedias(TextoCampo(m_r.NHORAS));
        if (h < 1 || h > 2 * NumDias * NumHoras)
            anotar("SErrNHIncorr", "N\xBA de horas incorrecto en l\xEDnea n\xBA %d", 5);
        const std::string_view sesi = TextoCampo(m_r.SESI);
        // This finding does not set m_conHallazgos itself. The same text has a half sign without
        // its digit, so totalSesiones returns nothing and the next check marks the row.
        if (sesi.starts_with(Medio) || sesi.find("\xBD\xBD") != sesi.npos)
            AnotarError(TextoTraducido("SErrAntesDe", "En sesiones. Antes del '\xBD' debe haber un n\xFAmero (0,1,2..)")
                            .constData(),
                        "DEPART", m_fila - 1, 6);
        // An empty optional differs from every number, so an unreadable session list is reported
        // here along with a wrong total.
        if (totalSesiones(sesi) != h)
            anotar("SErrTotSes", "Total de sesiones diferente de n\xBA de horas. L\xEDnea n\xBA %d", 6);
        if (elementosSesiones(sesi) > MaxElementosDepart)
            anotar("SErrDemaSes", "Demasiadas sesiones (m\xE1s de 14) en l\xEDnea n\xBA %d", 6);
        if (m_r.TIPO != '\0' && m_r.TIPO != ' ' && m_r.TIPO != 'G' && m_r.TIPO != 'B')
            anotar("SErrTipoIncorr", "Tipo incorrecto (' ' o 'G' o 'B') en l\xEDnea n\xBA %d", 7);
        return !m_conHallazgos;
    }

    // The groups of the row's level and course, of its list, and of each teacher's list.
    std::vector<int> C, G;
    // Indexed by the teacher's position in the row; positions without a real teacher keep an empty
    // list.
    std::array<std::vector<int>, Profesores> E;

private:
    // Always false: a finding that ends the row's checks returns it.
    bool anotar(const char *clave, const char *defecto, int item)
    {
        char texto[TamTextoIdioma];
        FormatoIdioma(texto, clave, defecto, m_fila);
        AnotarError(texto, "DEPART", m_fila - 1, item);
        m_conHallazgos = true;
        return false;
    }

    const AsigDepart &m_r;
    int m_fila;
    const IndiceGrupos &m_grupos;
    bool m_conHallazgos = false;
};

// The lines of a row that passed its checks: each teacher's listed groups
// first, then the groups left, in order, as many as each teacher still takes.
void anadirLineas(const AsigDepart &r, const ComprobacionFila &fila, std::vector<Asig> &lote)
{
    // Pool of groups still without a line. With groups 1 to 5, a first teacher listing 4 and two
    // more taking 2 each, the first pass uses 4, and the second gives 1 and 2 to one teacher and 3
    // and 5 to the other.
    std::vector<int> candidatos = fila.G.empty() ? fila.C : fila.G;
    const auto linea = [&](int g, int t) {
        Asig a = AsigVacia();
        std::copy(std::begin(r.ASIG), std::end(r.ASIG), a.ASIG);
        a.NomAsg = r.NomAsg;
        a.Grupo = g;
        std::copy(std::begin(Grupos[std::size_t(g)].ABREV), std::end(Grupos[std::size_t(g)].ABREV), a.GRUP);
        std::copy(std::begin(r.NHORAS), std::end(r.NHORAS), a.NHORAS);
        std::copy(std::begin(r.SESI), std::end(r.SESI), a.SESI);
        a.TIPO = r.TIPO;
        // An undecided row gets "*" in each of its lines, whichever teacher the group was counted
        // for; the real teachers reach the distribution row through guardar.
        if (r.PROFINDET) {
            a.Prof = Indeterminado;
            setField(a.PROF, "*");
        } else {
            a.Prof = r.Prof[t];
            std::copy(std::begin(r.PR[t]), std::end(r.PR[t]), a.PROF);
        }
        lote.push_back(a);
    };
    const auto quitar = [&candidatos](int g) {
        if (const auto donde = std::ranges::find(candidatos, g); donde != candidatos.end())
            candidatos.erase(donde);
    };
    // Listed groups must leave the pool for all teachers before any unlisted group is given out;
    // otherwise an earlier teacher could take a group that a later one names.
    for (int t = 0; t < Profesores; ++t)
        for (int g : fila.E[t]) {
            linea(g, t);
            quitar(g);
        }
    for (int t = 0; t < Profesores; ++t) {
        if (!profesorReal(r.Prof[t]))
            continue;
        // Starts at the number of listed groups because those already count towards NGR.
        for (int k = int(fila.E[t].size()); k < r.NGR[t] && !candidatos.empty(); ++k) {
            linea(candidatos.front(), t);
            candidatos.erase(candidatos.begin());
        }
    }
}

bool delDepartamento(const AsigDepart &r, const QByteArray &departamento)
{
    return r.ID != Ninguno && r.MARCA && fieldBytes(r.DEPART) == departamento;
}

using ClaveReparto = std::tuple<int, QByteArray, QByteArray>;

// Level and course arrive as bare pointers, so their lengths, 6 and 4, are passed by hand.
ClaveReparto claveReparto(int nomAsg, const char *nivel, const char *curso)
{
    return {nomAsg, fieldBytes(nivel, 6), fieldBytes(curso, 4)};
}

// The first distribution row in use of each subject, level and course.
std::map<ClaveReparto, int> repartosEnUso()
{
    std::map<ClaveReparto, int> enUso;
    for (int i = 0; i < std::min(MaxAsigProfs, int(AsigProfs.size())); ++i)
        if (const AsigProf &p = AsigProfs[std::size_t(i)]; p.ID != Ninguno)
            enUso.try_emplace(claveReparto(p.NomAsg, p.NIVEL, p.CURSO), i);
    return enUso;
}

// Stores the batch and the distribution rows, or nothing when free records
// do not suffice; how many find none.
int guardar(const std::vector<Asig> &lote, const std::vector<const AsigDepart *> &indeterminadas)
{
    // Subject and group identify a line. If several records share the pair, the first one is the
    // one updated.
    std::map<std::pair<int, int>, int> lineas;
    int lineasLibres = 0;
    for (int i = 0; i < MaxAsigs; ++i) {
        const Asig *a = ObtenerAsig(i);
        if (!a)
            continue;
        if (a->ID == Ninguno)
            ++lineasLibres;
        else
            lineas.try_emplace({a->NomAsg, a->Grupo}, i);
    }
    std::map<ClaveReparto, int> repartos = repartosEnUso();
    const int repartosLibres = int(std::ranges::count_if(AsigProfs.begin(), AsigProfs.begin() + std::min(MaxAsigProfs, int(AsigProfs.size())),
                                                         [](const AsigProf &p) { return p.ID == Ninguno; }));

    // Sets, because repeated pairs in the batch need one record only; counting them twice would
    // report a shortage that does not exist.
    std::set<std::pair<int, int>> nuevasLineas;
    for (const Asig &a : lote)
        if (!lineas.contains({a.NomAsg, a.Grupo}))
            nuevasLineas.insert({a.NomAsg, a.Grupo});
    std::set<ClaveReparto> nuevosRepartos;
    for (const AsigDepart *r : indeterminadas)
        if (const ClaveReparto clave = claveReparto(r->NomAsg, r->NIVEL, r->CURSO); !repartos.contains(clave))
            nuevosRepartos.insert(clave);
    // The two shortages are worked out apart, so spare records in one table cannot hide a lack in
    // the other: 12 new lines with 10 free and 1 new distribution row with none free give 2 + 1 =
    // 3.
    const int faltan = std::max(0, int(nuevasLineas.size()) - lineasLibres)
                       + std::max(0, int(nuevosRepartos.size()) - repartosLibres);
    if (faltan > 0)
        return faltan;

    // Moves only forwards. Each record taken receives its ID and is skipped next time, and the
    // count made above is what allows the search to go without an end test.
    int libre = 0;
    for (const Asig &nueva : lote) {
        const auto [donde, esNueva] = lineas.try_emplace({nueva.NomAsg, nueva.Grupo}, -1);
        if (!esNueva) {
            // Only the teacher changes; hours, sessions and type stay as they were. A second batch
            // line for the same pair also comes here, so the later teacher stands.
            Asig &a = *ObtenerAsig(donde->second);
            a.Prof = nueva.Prof;
            std::copy(std::begin(nueva.PROF), std::end(nueva.PROF), a.PROF);
            continue;
        }
        while (ObtenerAsig(libre)->ID != Ninguno)
            ++libre;
        Asig &a = *ObtenerAsig(libre);
        a = nueva;
        // Must follow the assignment, which overwrites the ID with that of the batch line. The ID
        // is what marks the record as used.
        a.ID = libre;
        donde->second = libre;
        NAsigs = std::max(NAsigs, libre + 1);
    }

    int reparto = 0;
    for (const AsigDepart *r : indeterminadas) {
        const auto [donde, esNuevo] = repartos.try_emplace(claveReparto(r->NomAsg, r->NIVEL, r->CURSO), -1);
        if (esNuevo) {
            while (AsigProfs[std::size_t(reparto)].ID != Ninguno)
                ++reparto;
            AsigProf &p = AsigProfs[std::size_t(reparto)];
            p = AsigProfVacia();
            std::copy(std::begin(r->ASIG), std::end(r->ASIG), p.ASIG);
            p.NomAsg = r->NomAsg;
            std::copy(std::begin(r->NIVEL), std::end(r->NIVEL), p.NIVEL);
            std::copy(std::begin(r->CURSO), std::end(r->CURSO), p.CURSO);
            donde->second = reparto;
            NAsigProfs = std::max(NAsigProfs, reparto + 1);
        }
        AsigProf &p = AsigProfs[std::size_t(donde->second)];
        // Gives a new row its own index as ID, which takes it out of the search for free rows.
        // When two rows share subject, level and course, the later one replaces the teachers of
        // the earlier.
        p.ID = donde->second;
        for (int t = 0; t < Profesores; ++t) {
            p.Prof[t] = r->Prof[t];
            std::copy(std::begin(r->PR[t]), std::end(r->PR[t]), p.PR[t]);
            p.NGR[t] = std::uint8_t(r->NGR[t]);
        }
    }
    return 0;
}

} // namespace

std::vector<int> LeerListaGrupos(const QByteArray &nivel, const QByteArray &curso, const QByteArray &lista)
{
    // Reads all the groups again at each call; a run over many rows shares one index instead.
    return IndiceGrupos().lista(nivel, curso, lista);
}

ResultadoCrearAsig CrearAsignaturasDepart(const QByteArray &departamento)
{
    const IndiceGrupos grupos;
    std::vector<Asig> lote;
    std::vector<const AsigDepart *> indeterminadas;
    VaciarErrores();
    {
        SeccionEnCurso seccion;
        seccion.Encabezar(TextoTraducido("SErrDepart", "EN DEPARTAMENTOS"), "DEPART");
        for (int i = 0; i < std::min(MaxAsigDeparts, int(AsigDeparts.size())); ++i) {
            const AsigDepart &r = AsigDeparts[std::size_t(i)];
            if (!delDepartamento(r, departamento))
                continue;
            // The row number shown to the user, or the record's position counted from 1 when none
            // is set.
            const int n = NumFilaAsigDepart[std::size_t(i)];
            ComprobacionFila fila(r, n > 0 ? n : i + 1, grupos);
            // After the first finding the remaining rows are still checked, so that their errors
            // are listed too, but no more lines are built because the batch will be dropped.
            if (fila.comprobar() && !HayErrores) {
                anadirLineas(r, fila, lote);
                // Points into AsigDeparts, which must not be resized before guardar has finished.
                if (r.PROFINDET)
                    indeterminadas.push_back(&r);
            }
        }
        if (HayErrores) {
            AnotarError(TextoTraducido("SHayErrorDepart", "Hay errores. No se han creado las asignaturas.").constData(),
                        "DEPART", -1, -1);
            return {ResultadoCrearAsig::Estado::Errores};
        }
    }
    if (lote.empty())
        return {ResultadoCrearAsig::Estado::SinLineas};
    if (const int faltan = guardar(lote, indeterminadas); faltan > 0)
        return {ResultadoCrearAsig::Estado::SinRegistros, faltan};
    return {ResultadoCrearAsig::Estado::Creadas};
}
