/*
 * Turns a FET timetable file into the program's core tables: subjects, teachers, rooms, groups,
 * class lines and connections. The XML is first read into a plain model in which names have become
 * indices and binding constraints have become forbidden hours, room lists and lists of activities
 * kept on different days. Parts of a split activity are then gathered into units, the units are
 * covered by groups of units that share students, and the global tables are filled from both. The
 * order matters throughout: activities need the name lists, constraints need the activities, and
 * lines copy abbreviations from records already filled. A failure while reading leaves the tables
 * as they were, while one during the filling leaves them partly filled.
 */
#include "EscuelaFet.h"

#include "core/AsignaClav.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <pugixml.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

// Counted in Windows-1252 bytes, one per character, so names are converted before they are cut to
// this length.
constexpr int LargoAbrev = 10;
// A session list has one digit for each part, so this is also the largest number of parts a unit
// takes before another unit is begun.
constexpr int LargoSesi = 28;
constexpr int MaxAulasLinea = 5;
constexpr int MaxHorasSesion = 9;

// Strips the end first and then counts the blanks at the start, so a text of blanks alone is
// already empty when the second loop begins. Only the four ASCII blanks are removed, which leaves
// the bytes of UTF-8 letters alone.
std::string recortado(const char *texto)
{
    std::string s(texto);
    const auto blanco = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blanco(static_cast<unsigned char>(s.back())))
        s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && blanco(static_cast<unsigned char>(s[i])))
        ++i;
    return s.substr(i);
}

// pugixml gives a null node for a missing child and an empty text for a null node, so a missing
// element and an empty one both come back as "".
std::string texto(const pugi::xml_node &nodo, const char *hijo)
{
    return recortado(nodo.child(hijo).text().as_string());
}

// A constraint that binds: weight 100% and not switched off.
bool obligatoria(const pugi::xml_node &c)
{
    // A missing weight reads as 0 and so does not bind, while a missing Active reads as "", which
    // differs from "false", and counts as switched on.
    return c.child("Weight_Percentage").text().as_double() >= 100.0 && texto(c, "Active") != "false";
}

// Elements 0 to n-1 joined into sets: each set named by one of its elements.
class Conjuntos
{
public:
    // At the start each element is its own parent, that is, a set of one.
    explicit Conjuntos(std::size_t n) : m_padre(n) { std::iota(m_padre.begin(), m_padre.end(), 0); }

    // Follows the parents up to the element that is its own parent, and makes the elements it
    // visits skip one step on the way. With parents 0→1→2→3, raiz(0) hangs 0 from 2, goes on to 2
    // and returns 3; the next search from 0 is one step shorter.
    int raiz(int x)
    {
        while (m_padre[std::size_t(x)] != x)
            x = m_padre[std::size_t(x)] = m_padre[std::size_t(m_padre[std::size_t(x)])];
        return x;
    }
    // The set of a is named by b's from now on.
    void unir(int a, int b) { m_padre[std::size_t(raiz(a))] = raiz(b); }

private:
    // The parent of each element; the name of a set is the element that holds its own index.
    std::vector<int> m_padre;
};

// ---------------------------------------------------------------------------
// What the .fet holds, as read.

struct ActividadFet
{
    int id = 0;
    int grupoActividad = 0; // 0 = not split
    int duracion = 1;
    // Index into the subjects of the model, or -1 when the file's subject is not in its list.
    int asignatura = -1;
    std::vector<int> profes;
    std::vector<int> hojas; // the leaf groups its students sets reach
    // Hours of the week the activity may not take: its preferred time slots
    // or starting time.
    std::vector<bool> vetadas;
    std::vector<int> aulas; // the rooms it may take, at most five
};

// Filled once by LectorFet and read-only afterwards. Days, hours, subjects, teachers, rooms and
// leaves are referred to by their position in these vectors, so the vectors must not be reordered
// once activities exist.
struct ModeloFet
{
    std::string institucion;
    std::vector<std::string> dias, horas, asignaturas, profes, aulas;
    // The leaf groups (years or groups without children, subgroups) in the
    // order of the tree, each once, with the year it first hangs from.
    std::vector<std::string> hojas;
    // Runs parallel to hojas: entry i is the position in anios of the year where leaf i was first
    // met.
    std::vector<int> anioDeHoja;
    std::vector<std::string> anios;
    // From the name of a year, group or subgroup to the leaves below it. Activities and
    // constraints may name a set at any of the three levels, and this brings them down to the same
    // leaves.
    std::map<std::string, std::vector<int>> hojasDeConjunto;
    std::vector<ActividadFet> actividades; // the active ones, in file order
    // The activities that binding minimum days between activities keep on
    // different days, one list a constraint.
    std::vector<std::vector<int>> diasDistintos;
    // Handles into the parsed document, not copies: the pugi::xml_document has to outlive the
    // model.
    pugi::xml_node tiempo, espacio;        // the constraint lists

    // An hour of the week is numbered day × hours per day + hour, so 5 days of 8 hours give the
    // indices 0 to 39 used by all the veto vectors.
    int horasSemana() const { return int(dias.size() * horas.size()); }
};

// Position of the first element equal to nombre, or -1. Of two equal names the later one is not
// reached by name.
template <class Lista>
int indiceDe(const Lista &lista, const std::string &nombre)
{
    const auto it = std::find(lista.begin(), lista.end(), nombre);
    return it == lista.end() ? -1 : int(it - lista.begin());
}

// Blank and repeated names are kept, so an index into the result is the position of the element in
// the file's list.
std::vector<std::string> nombres(const pugi::xml_node &lista, const char *elemento)
{
    std::vector<std::string> salida;
    for (const pugi::xml_node n : lista.children(elemento)) {
        // Old files name a day or hour by its text, newer ones by a Name.
        const std::string nombre = n.child("Name") ? texto(n, "Name") : recortado(n.text().as_string());
        salida.push_back(nombre);
    }
    return salida;
}

// Reads the students tree: every leaf once, and the leaves under every
// students set.
void leerAlumnos(const pugi::xml_node &lista, ModeloFet &m)
{
    // Returns the index of the leaf, adding it at its first appearance. Leaves are told apart by
    // name, so a subgroup that hangs from two groups is a single leaf, and the two groups share
    // students through it.
    const auto hoja = [&](const std::string &nombre, int anio) {
        int i = indiceDe(m.hojas, nombre);
        if (i < 0) {
            i = int(m.hojas.size());
            m.hojas.push_back(nombre);
            m.anioDeHoja.push_back(anio);
        }
        return i;
    };
    // Keeps the list of a set free of repeats, which would otherwise arise when a subgroup hangs
    // from several groups of the same year.
    const auto anotar = [&](const std::string &conjunto, int h) {
        std::vector<int> &v = m.hojasDeConjunto[conjunto];
        if (std::find(v.begin(), v.end(), h) == v.end())
            v.push_back(h);
    };
    // Goes in step with m.anios, so that anioDeHoja can be used as an index there.
    int anio = 0;
    for (const pugi::xml_node y : lista.children("Year")) {
        const std::string nombreAnio = texto(y, "Name");
        m.anios.push_back(nombreAnio);
        if (!y.child("Group"))
            anotar(nombreAnio, hoja(nombreAnio, anio));
        for (const pugi::xml_node g : y.children("Group")) {
            const std::string nombreGrupo = texto(g, "Name");
            // A group without subgroups is a leaf itself. With a year Y holding A (subgroups A1
            // and A2) and B, the leaves are A1=0, A2=1 and B=2; Y reaches {0,1,2}, A reaches {0,1}
            // and B reaches {2}.
            if (!g.child("Subgroup")) {
                const int h = hoja(nombreGrupo, anio);
                anotar(nombreAnio, h);
                anotar(nombreGrupo, h);
            }
            for (const pugi::xml_node s : g.children("Subgroup")) {
                const std::string nombreSub = texto(s, "Name");
                const int h = hoja(nombreSub, anio);
                anotar(nombreAnio, h);
                anotar(nombreGrupo, h);
                anotar(nombreSub, h);
            }
        }
        ++anio;
    }
}

// Fills a ModeloFet from the root element. Names that do not resolve are mostly dropped and the
// reading goes on; it fails just for a week that is empty or too large.
class LectorFet
{
public:
    explicit LectorFet(ModeloFet &m) : m_m(m) {}

    // The lists come first because an activity turns its names into indices as it is read, and the
    // activities come before the constraints, which look them up by id.
    bool leer(const pugi::xml_node &fet, std::string &error)
    {
        m_m.institucion = texto(fet, "Institution_Name");
        m_m.dias = nombres(fet.child("Days_List"), "Day");
        m_m.horas = nombres(fet.child("Hours_List"), "Hour");
        if (m_m.dias.empty() || m_m.horas.empty()) {
            error = "sin días u horas";
            return false;
        }
        // The limits of the core tables, checked before anything indexes them by day or hour.
        if (int(m_m.dias.size()) > MaxDias || int(m_m.horas.size()) > MaxHoras) {
            error = "la semana no cabe: " + std::to_string(m_m.dias.size()) + " días de "
                + std::to_string(m_m.horas.size()) + " horas";
            return false;
        }
        m_m.asignaturas = nombres(fet.child("Subjects_List"), "Subject");
        m_m.profes = nombres(fet.child("Teachers_List"), "Teacher");
        m_m.aulas = nombres(fet.child("Rooms_List"), "Room");
        leerAlumnos(fet.child("Students_List"), m_m);
        m_m.tiempo = fet.child("Time_Constraints_List");
        m_m.espacio = fet.child("Space_Constraints_List");
        // A session list spells each length with one digit: a longer
        // activity cannot be stated and is left out, which only frees the
        // week.
        for (const pugi::xml_node a : fet.child("Activities_List").children("Activity"))
            if (texto(a, "Active") != "false" && a.child("Duration").text().as_int() <= MaxHorasSesion)
                m_m.actividades.push_back(actividad(a));
        // These three run once the list of activities is complete, so the pointers buscar gives
        // them stay valid.
        leerHorasVetadas();
        leerDiasDistintos();
        leerAulas();
        return true;
    }

private:
    ActividadFet actividad(const pugi::xml_node &a) const
    {
        ActividadFet r;
        r.id = a.child("Id").text().as_int();
        r.grupoActividad = a.child("Activity_Group_Id").text().as_int();
        // A missing or zero duration counts as one hour; with the upper limit checked by the
        // caller, each length is a digit from 1 to 9.
        r.duracion = std::max(1, a.child("Duration").text().as_int());
        r.asignatura = indiceDe(m_m.asignaturas, texto(a, "Subject"));
        for (const pugi::xml_node p : a.children("Teacher"))
            if (const int t = indiceDe(m_m.profes, recortado(p.text().as_string())); t >= 0)
                r.profes.push_back(t);
        // The set removes leaves reached through several students sets and sorts them. The order
        // is needed later: hojaPropia searches these lists by halves and the sorting of the groups
        // intersects them.
        std::set<int> hojas;
        for (const pugi::xml_node s : a.children("Students")) {
            const auto it = m_m.hojasDeConjunto.find(recortado(s.text().as_string()));
            if (it != m_m.hojasDeConjunto.end())
                hojas.insert(it->second.begin(), it->second.end());
        }
        r.hojas.assign(hojas.begin(), hojas.end());
        return r;
    }

    // Null when the id is absent or its activity was left out for being inactive or too long;
    // callers skip the constraint then. The pointer is into the vector of activities.
    ActividadFet *buscar(int id)
    {
        for (ActividadFet &a : m_m.actividades)
            if (a.id == id)
                return &a;
        return nullptr;
    }

    // Index of an hour in the week, or -1 when the day or the hour is unknown. With 8 hours a day,
    // the third day and fourth hour give 2 × 8 + 3 = 19.
    int hora(const std::string &dia, const std::string &h) const
    {
        const int d = indiceDe(m_m.dias, dia);
        const int k = indiceDe(m_m.horas, h);
        return d < 0 || k < 0 ? -1 : d * int(m_m.horas.size()) + k;
    }

    // Preferred time slots: every other hour is forbidden. A preferred
    // starting time: every hour but those the activity then takes.
    void leerHorasVetadas()
    {
        // Both kinds of constraint are first turned into the set of hours they permit, and then
        // added to the activity as its complement.
        for (const pugi::xml_node c : m_m.tiempo.children()) {
            const std::string tipo = c.name();
            if (!obligatoria(c)
                || (tipo != "ConstraintActivityPreferredTimeSlots" && tipo != "ConstraintActivityPreferredStartingTime"))
                continue;
            ActividadFet *a = buscar(c.child("Activity_Id").text().as_int());
            if (!a)
                continue;
            std::vector<bool> permitidas(std::size_t(m_m.horasSemana()), false);
            if (tipo == "ConstraintActivityPreferredTimeSlots") {
                for (const pugi::xml_node s : c.children("Preferred_Time_Slot"))
                    if (const int h = hora(texto(s, "Preferred_Day"), texto(s, "Preferred_Hour")); h >= 0)
                        permitidas[std::size_t(h)] = true;
            } else if (const int h = hora(texto(c, "Preferred_Day"), texto(c, "Preferred_Hour")); h >= 0) {
                const int dia = h / int(m_m.horas.size());
                // The run stops at the end of the day. With 8 hours a day, a start at hour 7 and a
                // duration of 2, only hour 7 is permitted, since 8 already belongs to the next
                // day.
                for (int k = h; k < h + a->duracion && k / int(m_m.horas.size()) == dia; ++k)
                    permitidas[std::size_t(k)] = true;
            }
            // A starting time or slots not of this week: nothing known to keep.
            if (std::none_of(permitidas.begin(), permitidas.end(), [](bool p) { return p; }))
                continue;
            // An empty vector means that no hour is forbidden; it gets its full length with the
            // first constraint that counts.
            if (a->vetadas.empty())
                a->vetadas.assign(permitidas.size(), false);
            // Several constraints on one activity add up, so what stays free is the intersection
            // of what they permit: slots {0,1,2} and a start covering {2,3} leave hour 2 alone.
            for (std::size_t k = 0; k < permitidas.size(); ++k)
                a->vetadas[k] = a->vetadas[k] || !permitidas[k];
        }
    }

    void leerDiasDistintos()
    {
        for (const pugi::xml_node c : m_m.tiempo.children("ConstraintMinDaysBetweenActivities")) {
            // The number of days is not kept: 1 or more is taken down to "on different days",
            // which is all the unit test below asks.
            if (!obligatoria(c) || c.child("MinDays").text().as_int() < 1)
                continue;
            std::vector<int> ids;
            for (const pugi::xml_node id : c.children("Activity_Id"))
                ids.push_back(id.text().as_int());
            // The ids are stored as the file gives them, without checking that their activities
            // were read; an unknown id simply matches no part.
            m_m.diasDistintos.push_back(std::move(ids));
        }
    }

    void leerAulas()
    {
        // Rooms are resolved by name, and a constraint is taken whole or not at all.
        for (const pugi::xml_node c : m_m.espacio.children()) {
            const std::string tipo = c.name();
            if (!obligatoria(c))
                continue;
            std::vector<int> aulas;
            if (tipo == "ConstraintActivityPreferredRoom")
                aulas.push_back(indiceDe(m_m.aulas, texto(c, "Room")));
            else if (tipo == "ConstraintActivityPreferredRooms")
                for (const pugi::xml_node r : c.children("Preferred_Room"))
                    aulas.push_back(indiceDe(m_m.aulas, recortado(r.text().as_string())));
            else
                continue;
            ActividadFet *a = buscar(c.child("Activity_Id").text().as_int());
            // One unknown room (-1) or more than five rooms drops the constraint, and the activity
            // keeps the rooms it had. A shortened list would forbid rooms that the file allows.
            if (!a || aulas.empty() || int(aulas.size()) > MaxAulasLinea
                || std::count(aulas.begin(), aulas.end(), -1) > 0)
                continue;
            // A later constraint on the same activity replaces the earlier list instead of joining
            // it.
            a->aulas = aulas;
        }
    }

    ModeloFet &m_m;
};

// ---------------------------------------------------------------------------
// The activities become units: the parts of one split activity that take
// the same hours and rooms make one unit of several sessions.

struct Unidad
{
    std::vector<int> partes; // indices into the activities, in file order
    // Stands for the whole unit. Hours and rooms are the same in its parts by the key they were
    // gathered under; subject, teachers and students are read from this part. A unit is created
    // with one part and loses none, so front() exists.
    const ActividadFet &primera(const ModeloFet &m) const { return m.actividades[std::size_t(partes.front())]; }

    // Whether FET keeps every two parts on different days, as the search
    // keeps the sessions of one class line unless the line is of type B.
    bool enDiasDistintos(const ModeloFet &m) const
    {
        // Two activities count as separated when one single constraint lists them both; being
        // separated through a third activity is not enough.
        const auto separadas = [&](int a, int b) {
            return std::any_of(m.diasDistintos.begin(), m.diasDistintos.end(), [&](const std::vector<int> &ids) {
                return std::find(ids.begin(), ids.end(), a) != ids.end() && std::find(ids.begin(), ids.end(), b) != ids.end();
            });
        };
        // Compares each pair of parts once and gives up at the first pair not separated. A unit of
        // one part has no pairs and gives true.
        for (std::size_t i = 0; i < partes.size(); ++i)
            for (std::size_t j = i + 1; j < partes.size(); ++j)
                if (!separadas(m.actividades[std::size_t(partes[i])].id, m.actividades[std::size_t(partes[j])].id))
                    return false;
        return true;
    }
};

std::vector<Unidad> unidades(const ModeloFet &m)
{
    std::vector<Unidad> salida;
    // The last unit opened for each combination of split activity, forbidden hours and rooms.
    // Parts with other hours or rooms need a unit of their own, because a line states both once
    // for all its sessions.
    std::map<std::tuple<int, std::vector<bool>, std::vector<int>>, std::size_t> dondeGrupo;
    for (std::size_t i = 0; i < m.actividades.size(); ++i) {
        const ActividadFet &a = m.actividades[i];
        // Without students, teachers or rooms the activity competes for nothing, so it gets no
        // line.
        if (a.hojas.empty() && a.profes.empty() && a.aulas.empty())
            continue;
        const auto clave = std::make_tuple(a.grupoActividad, a.vetadas, a.aulas);
        const auto it = a.grupoActividad != 0 ? dondeGrupo.find(clave) : dondeGrupo.end();
        // A full unit is left as it is and the map then points to a fresh one: 30 alike parts of a
        // split activity become a unit of 28 and another of 2. Unsplit activities have group 0 and
        // go straight to a unit of their own.
        if (it != dondeGrupo.end() && salida[it->second].partes.size() < std::size_t(LargoSesi)) {
            salida[it->second].partes.push_back(int(i));
            continue;
        }
        if (a.grupoActividad != 0)
            dondeGrupo[clave] = salida.size();
        salida.push_back(Unidad{{int(i)}});
    }
    return salida;
}

// ---------------------------------------------------------------------------
// The groups: sets of units any two of which share students, so that
// placing them apart costs nothing FET would not ask, and which together
// hold every pair of units that share students. Taken greedily among the
// largest such sets, each time the one that holds the most pairs still
// apart; then a unit leaves a group whose every pair it makes there is held
// by another group as well.

class CoberturaGrupos
{
public:
    // hojas[u]: the leaves of unit u, sorted. Returns the groups as lists of
    // units, those of one connected part of the school together, the parts
    // in the order of their first unit.
    static std::vector<std::vector<int>> cubrir(const std::vector<std::vector<int>> &hojas)
    {
        // Two units are neighbours when they share a leaf. The units are split into connected
        // parts, and each part is covered on its own, which keeps the bit sets and the search
        // small.
        const int n = int(hojas.size());
        std::vector<std::vector<int>> vecinos(hojas.size());
        // Inverse index from leaf to units, so that neighbours are found without comparing each
        // unit with every other.
        std::map<int, std::vector<int>> porHoja;
        for (int u = 0; u < n; ++u)
            for (const int h : hojas[std::size_t(u)])
                porHoja[h].push_back(u);
        for (int u = 0; u < n; ++u) {
            std::set<int> v;
            for (const int h : hojas[std::size_t(u)])
                for (const int w : porHoja[h])
                    if (w != u)
                        v.insert(w);
            vecinos[std::size_t(u)].assign(v.begin(), v.end());
        }
        std::vector<std::vector<int>> grupos;
        std::vector<bool> visto(std::size_t(n), false);
        for (int u = 0; u < n; ++u) {
            // A unit without students belongs to no group; its lines will carry no group either.
            if (visto[std::size_t(u)] || hojas[std::size_t(u)].empty())
                continue;
            std::vector<int> parte{u};
            visto[std::size_t(u)] = true;
            // parte is both the result and the queue: it grows while k walks along it, and the
            // loop ends when no unit brings a new neighbour. Hence the index instead of iterators,
            // which push_back could invalidate.
            for (std::size_t k = 0; k < parte.size(); ++k)
                for (const int w : vecinos[std::size_t(parte[k])])
                    if (!visto[std::size_t(w)]) {
                        visto[std::size_t(w)] = true;
                        parte.push_back(w);
                    }
            // Sorted so that the local numbers inside the part follow the order of the units.
            std::sort(parte.begin(), parte.end());
            CoberturaGrupos c(parte, vecinos, hojas);
            for (std::vector<int> &g : c.grupos())
                grupos.push_back(std::move(g));
        }
        return grupos;
    }

private:
    using Bits = std::vector<std::uint64_t>;

    // Works with local numbers 0 to n-1 inside the part, packed 64 to a word: 64 units take one
    // word and 65 take two. m_n, m_palabras and m_adyacentes are computed from one another, so
    // their declaration order below has to stay.
    CoberturaGrupos(const std::vector<int> &parte, const std::vector<std::vector<int>> &vecinos,
                    const std::vector<std::vector<int>> &hojas)
        : m_parte(parte), m_hojas(hojas), m_n(int(parte.size())), m_palabras((m_n + 63) / 64),
          m_adyacentes(std::size_t(m_n), Bits(std::size_t(m_palabras), 0))
    {
        std::map<int, int> local;
        for (int i = 0; i < m_n; ++i)
            local[parte[std::size_t(i)]] = i;
        // The neighbours of a unit lie in its own connected part, so local has an entry for each w
        // looked up here.
        for (int i = 0; i < m_n; ++i)
            for (const int w : vecinos[std::size_t(parte[std::size_t(i)])])
                poner(m_adyacentes[std::size_t(i)], local[w]);
        // The leaves' own sets always qualify: the fallback when the
        // largest sets are too many to list.
        std::map<int, Bits> porHoja;
        for (int i = 0; i < m_n; ++i)
            for (const int h : hojas[std::size_t(parte[std::size_t(i)])]) {
                Bits &b = porHoja[h];
                if (b.empty())
                    b.assign(std::size_t(m_palabras), 0);
                poner(b, i);
            }
        for (const auto &[h, b] : porHoja)
            m_deHojas.push_back(b);
    }

    static void poner(Bits &b, int i) { b[std::size_t(i) / 64] |= std::uint64_t(1) << (i % 64); }
    static bool tiene(const Bits &b, int i) { return (b[std::size_t(i) / 64] >> (i % 64)) & 1; }
    // The members in ascending order. x &= x - 1 clears the lowest bit set, so the loop runs once
    // for each member; bit 3 of word 1 gives 64 + 3 = 67.
    static std::vector<int> miembros(const Bits &b)
    {
        std::vector<int> r;
        for (std::size_t w = 0; w < b.size(); ++w)
            for (std::uint64_t x = b[w]; x; x &= x - 1)
                r.push_back(int(w * 64) + std::countr_zero(x));
        return r;
    }

    // The largest sets (Bron-Kerbosch with a pivot), or nothing past the
    // limit.
    bool listarMaximos(Bits r, Bits p, Bits x)
    {
        // r is the set being built, p the units that can still join it and x those that could join
        // but were already tried. With p and x both empty nothing can extend r, so it is a largest
        // set; with p empty and x not, r lies inside a set already found and is dropped.
        const bool vacios = std::all_of(p.begin(), p.end(), [](std::uint64_t w) { return w == 0; })
            && std::all_of(x.begin(), x.end(), [](std::uint64_t w) { return w == 0; });
        if (vacios) {
            m_maximos.push_back(r);
            // False stops the whole recursion: each caller passes it up at once, and the list is
            // then incomplete and must not be used.
            return int(m_maximos.size()) <= LimiteMaximos;
        }
        int pivote = -1;
        int mejor = -1;
        // The pivot is the unit of p or x with the most neighbours in p, since those neighbours
        // are the branches that can be skipped.
        for (int v = 0; v < m_n; ++v) {
            if (!tiene(p, v) && !tiene(x, v))
                continue;
            int comunes = 0;
            for (int w = 0; w < m_palabras; ++w)
                comunes += std::popcount(p[std::size_t(w)] & m_adyacentes[std::size_t(v)][std::size_t(w)]);
            if (comunes > mejor) {
                mejor = comunes;
                pivote = v;
            }
        }
        // miembros returns a list of its own, so p can be changed inside the loop.
        for (const int v : miembros(p)) {
            // A largest set cannot consist of neighbours of the pivot alone, because the pivot
            // would extend it. Branching on the pivot itself and on the units not next to it
            // therefore reaches every set.
            if (tiene(m_adyacentes[std::size_t(pivote)], v))
                continue;
            Bits r2 = r, p2 = p, x2 = x;
            poner(r2, v);
            for (int w = 0; w < m_palabras; ++w) {
                p2[std::size_t(w)] &= m_adyacentes[std::size_t(v)][std::size_t(w)];
                x2[std::size_t(w)] &= m_adyacentes[std::size_t(v)][std::size_t(w)];
            }
            if (!listarMaximos(r2, p2, x2))
                return false;
            // Once the sets with v are listed, v moves from p to x; otherwise the following
            // branches would list the same sets again in another order.
            p[std::size_t(v) / 64] &= ~(std::uint64_t(1) << (v % 64));
            poner(x, v);
        }
        return true;
    }

    std::vector<std::vector<int>> grupos()
    {
        Bits todos(std::size_t(m_palabras), 0);
        for (int i = 0; i < m_n; ++i)
            poner(todos, i);
        // Either list covers every pair: two neighbours share at least one leaf, so they are
        // together in that leaf's set and also in some largest set.
        const std::vector<Bits> candidatos =
            listarMaximos(Bits(std::size_t(m_palabras), 0), todos, Bits(std::size_t(m_palabras), 0)) ? m_maximos
                                                                                                       : m_deHojas;
        // The pairs still apart, as rows of bits (i < j only).
        std::vector<Bits> separados = m_adyacentes;
        // Clears the diagonal and everything below it, so that a pair is one bit, in the row of
        // its smaller member, and counts once.
        for (int i = 0; i < m_n; ++i)
            for (int j = 0; j <= i; ++j)
                separados[std::size_t(i)][std::size_t(j) / 64] &= ~(std::uint64_t(1) << (j % 64));
        const auto paresSeparados = [&](const Bits &c) {
            int pares = 0;
            for (const int i : miembros(c))
                for (int w = 0; w < m_palabras; ++w)
                    pares += std::popcount(separados[std::size_t(i)][std::size_t(w)] & c[std::size_t(w)]);
            return pares;
        };
        std::vector<std::vector<int>> elegidos;
        // Each round takes the candidate holding the most uncovered pairs, the first one on a tie.
        // The chosen set clears at least one pair, so the loop ends, and it does so when no pair
        // is left apart.
        for (;;) {
            int mejor = 0;
            const Bits *elegido = nullptr;
            for (const Bits &c : candidatos)
                if (const int pares = paresSeparados(c); pares > mejor) {
                    mejor = pares;
                    elegido = &c;
                }
            if (!elegido)
                break;
            const std::vector<int> g = miembros(*elegido);
            // Clears the pairs inside the chosen set and leaves those between a member and a unit
            // outside it.
            for (const int i : g)
                for (int w = 0; w < m_palabras; ++w)
                    separados[std::size_t(i)][std::size_t(w)] &= ~(*elegido)[std::size_t(w)];
            elegidos.push_back(g);
        }
        // A part of a single unit has no pairs, so nothing was chosen; it still needs a group,
        // made of its local unit 0.
        if (elegidos.empty())
            elegidos.push_back({0});
        podar(elegidos);
        // In the order of the students tree: by the first leaf all the
        // group's units share, or else the first any of them reaches.
        const auto primeraHoja = [&](const std::vector<int> &g) {
            // g must not be empty here, which is why the empty groups are erased before the sort
            // that calls this.
            std::vector<int> comunes = m_hojas[std::size_t(m_parte[std::size_t(g.front())])];
            std::vector<int> todas;
            for (const int i : g) {
                const std::vector<int> &h = m_hojas[std::size_t(m_parte[std::size_t(i)])];
                std::vector<int> r;
                std::set_intersection(comunes.begin(), comunes.end(), h.begin(), h.end(), std::back_inserter(r));
                comunes = r;
                todas.insert(todas.end(), h.begin(), h.end());
            }
            // The leaf lists are sorted, so front() is the smallest leaf common to all the units.
            // With leaves {1,2} and {2,4} the key is 2; with {1,2}, {2,3} and {1,3} nothing is
            // common and the key is the smallest of all, 1.
            return comunes.empty() ? *std::min_element(todas.begin(), todas.end()) : comunes.front();
        };
        std::erase_if(elegidos, [](const std::vector<int> &g) { return g.empty(); });
        // Stable, so groups with the same first leaf stay in the order in which they were chosen.
        std::stable_sort(elegidos.begin(), elegidos.end(), [&](const std::vector<int> &a, const std::vector<int> &b) {
            return primeraHoja(a) < primeraHoja(b);
        });
        std::vector<std::vector<int>> salida;
        for (const std::vector<int> &g : elegidos) {
            // Back from the local numbers of this part to the unit numbers of the caller.
            std::vector<int> unidadesGrupo;
            for (const int i : g)
                unidadesGrupo.push_back(m_parte[std::size_t(i)]);
            salida.push_back(std::move(unidadesGrupo));
        }
        return salida;
    }

    // A unit leaves a group when each pair it makes there, and the unit
    // itself, stays in another group.
    void podar(std::vector<std::vector<int>> &elegidos) const
    {
        // juntos counts the groups that hold both units, and veces the groups that hold one. A
        // pair may be given up while its count is 2 or more, so the cover stays complete
        // throughout.
        std::vector<std::vector<int>> juntos(std::size_t(m_n), std::vector<int>(std::size_t(m_n), 0));
        std::vector<int> veces(std::size_t(m_n), 0);
        for (const std::vector<int> &g : elegidos)
            for (const int i : g) {
                ++veces[std::size_t(i)];
                for (const int j : g)
                    ++juntos[std::size_t(i)][std::size_t(j)];
            }
        // Passes are repeated until one removes nothing, because a removal shrinks a group and may
        // free another unit in it.
        for (bool cambio = true; cambio;) {
            cambio = false;
            for (std::vector<int> &g : elegidos)
                for (std::size_t k = 0; k < g.size();) {
                    const int v = g[k];
                    // Take the groups {0,1,2}, {0,1,3} and {0,2,3}. Unit 0 can leave the first,
                    // since the pairs 0-1 and 0-2 are held twice; both counts then fall to 1, and
                    // 0 has to stay in the other two.
                    const bool sobra = veces[std::size_t(v)] >= 2
                        && std::all_of(g.begin(), g.end(),
                                       [&](int u) { return u == v || juntos[std::size_t(v)][std::size_t(u)] >= 2; });
                    if (!sobra) {
                        ++k;
                        continue;
                    }
                    // Done before the erase, while v is still in g. Both halves of the symmetric
                    // table go down together, and the diagonal entry just once.
                    for (const int u : g) {
                        --juntos[std::size_t(v)][std::size_t(u)];
                        if (u != v)
                            --juntos[std::size_t(u)][std::size_t(v)];
                    }
                    --veces[std::size_t(v)];
                    g.erase(g.begin() + std::ptrdiff_t(k));
                    cambio = true;
                }
        }
    }

    // Bounds the time and memory of the search, as the number of largest sets can grow
    // exponentially with the units. Past it the sets of the leaves serve as candidates.
    static constexpr int LimiteMaximos = 20000;
    std::vector<int> m_parte;
    // A reference to the list given to cubrir, so the object must not outlive that call.
    const std::vector<std::vector<int>> &m_hojas;
    int m_n;
    int m_palabras;
    std::vector<Bits> m_adyacentes;
    std::vector<Bits> m_deHojas;
    std::vector<Bits> m_maximos;
};

// ---------------------------------------------------------------------------
// Names and abbreviations.

std::string cp1252(const std::string &utf8)
{
    return utf8ToCp1252(QByteArrayView(utf8.data(), qsizetype(utf8.size()))).toStdString();
}

// The abbreviation of a name: the name when it fits, else the name without
// blanks cut to the field; never with a blank at its end, which the checks
// of the data drop.
std::string abreviar(const std::string &nombre)
{
    // Expects Windows-1252 text, where a cut cannot split a letter. "Educación Física" has 16
    // characters, loses its blank and becomes "EducaciónF"; a name of 10 or fewer keeps its inner
    // blanks.
    std::string a = nombre;
    if (a.size() > std::size_t(LargoAbrev)) {
        std::erase(a, ' ');
        a.resize(std::min(a.size(), std::size_t(LargoAbrev)));
    }
    while (!a.empty() && a.back() == ' ')
        a.pop_back();
    return a;
}

// The abbreviation of base with sufijo kept whole at its end.
std::string abreviarCon(const std::string &base, const std::string &sufijo)
{
    // sufijo may take at most the 10 bytes of the field, since the subtraction is unsigned.
    // "EducaciónF" with "~2" keeps 8 bytes of the base and gives "Educació~2".
    return abreviar(base).substr(0, std::size_t(LargoAbrev) - sufijo.size()) + sufijo;
}

// Abbreviations unique within one table, in any case: a repeated one takes
// "~2", "~3"...
class Abreviaturas
{
public:
    // With sufijo, the abbreviation keeps it whole at its end.
    std::string unica(const std::string &nombre, const std::string &sufijo = {})
    {
        std::string a = sufijo.empty() ? abreviar(nombre) : abreviarCon(nombre, sufijo);
        // A blank name still needs one: a class line names its subject,
        // group, teacher and rooms by their abbreviations.
        if (a.empty())
            a = "-";
        // Each attempt starts again from the full name, so the numbers do not pile up. After
        // "Matemáticas I" has taken "Matemática", "Matemáticas II" is cut to the same text and
        // becomes "Matemáti~2".
        for (int k = 2; m_usadas.count(clave(a)); ++k)
            a = abreviarCon(nombre + sufijo, "~" + std::to_string(k));
        m_usadas.insert(clave(a));
        return a;
    }

private:
    // Compared in upper case, stored as written: "Mat" and "MAT" cannot both be given out.
    static std::string clave(const std::string &a) { return QByteArray::fromStdString(a).toUpper().toStdString(); }

    std::set<std::string> m_usadas;
};

// ---------------------------------------------------------------------------
// The tables.

class ConstructorTablas
{
public:
    ConstructorTablas(const ModeloFet &m, std::string &error) : m_m(m), m_error(error) {}

    // Empties the global tables and fills them again, so a false return leaves them incomplete and
    // the caller must not use them. The week's size is set before ReconstruirBloques and before
    // anything that counts hours with NumHoras.
    bool construir(ResumenFet &resumen)
    {
        VaciarTablas();
        VaciarSolucion(true);
        NumDias = int(m_m.dias.size());
        NumHoras = int(m_m.horas.size());
        MaxHorasDia = NumHoras;
        MinHorasDia = 0;
        ReconstruirBloques();
        m_unidades = unidades(m_m);
        std::vector<std::vector<int>> hojas;
        // The lists go in the order of the units, so that the numbers cubrir returns are unit
        // numbers.
        for (const Unidad &u : m_unidades)
            hojas.push_back(u.primera(m_m).hojas);
        m_grupos = CoberturaGrupos::cubrir(hojas);
        // The order of the calls counts: lineas copies abbreviations out of the four tables before
        // it and uses the vetoes that grupos computes. The first one that does not fit has already
        // written m_error, and the rest are not run.
        if (!asignaturas() || !profes() || !aulas() || !grupos() || !lineas())
            return false;
        // Needs the finished lines, since it compares their session lists and writes the
        // connection number into them.
        conexiones();
        ClavesPendientes = 1;
        if (AsignaClav() != 1) {
            m_error = "no se pudieron enlazar las líneas";
            return false;
        }
        resumen.institucion = QString::fromStdString(m_m.institucion);
        resumen.actividades = int(m_m.actividades.size());
        resumen.grupos = NGrupos;
        resumen.profes = NProfes;
        resumen.aulas = NAulas;
        resumen.lineas = NAsigs;
        resumen.conexiones = m_conexiones;
        resumen.dias = m_m.dias;
        resumen.horas = m_m.horas;
        resumen.aulasFet = m_m.aulas;
        // One list of FET ids for each class line. The lines of one unit get the same list, and
        // its order is that of the digits in their session list.
        resumen.actividadesDeLinea.assign(std::size_t(NAsigs), {});
        for (std::size_t u = 0; u < m_unidades.size(); ++u)
            for (const int l : m_lineasDeUnidad[u])
                for (const int parte : m_unidades[u].partes)
                    resumen.actividadesDeLinea[std::size_t(l)].push_back(m_m.actividades[std::size_t(parte)].id);
        return true;
    }

private:
    // n is the total that would result, so a table filled exactly to its limit still passes.
    bool cabe(int n, int limite, const char *tabla)
    {
        if (n <= limite)
            return true;
        m_error = std::string("demasiados registros en ") + tabla + ": " + std::to_string(n);
        return false;
    }

    // The hours of a not-available or break list, marked in veto.
    void marcarHoras(const pugi::xml_node &c, const char *elemento, std::vector<bool> &veto) const
    {
        // Adds to veto without clearing it, so several constraints can be marked in one vector. A
        // day or hour not in the lists is skipped.
        for (const pugi::xml_node t : c.children(elemento)) {
            const int d = indiceDe(m_m.dias, texto(t, "Day"));
            const int h = indiceDe(m_m.horas, texto(t, "Hour"));
            if (d >= 0 && h >= 0)
                veto[std::size_t(d * NumHoras + h)] = true;
        }
    }

    std::vector<bool> descansos() const
    {
        std::vector<bool> veto(std::size_t(m_m.horasSemana()), false);
        for (const pugi::xml_node c : m_m.tiempo.children("ConstraintBreakTimes"))
            if (obligatoria(c))
                marcarHoras(c, "Break_Time", veto);
        return veto;
    }

    // The unavailable hours of each named entity from the constraints of
    // kind tipo, the entity named in campo.
    std::map<std::string, std::vector<bool>> noDisponibles(const pugi::xml_node &lista, const char *tipo,
                                                          const char *campo) const
    {
        std::map<std::string, std::vector<bool>> r;
        for (const pugi::xml_node c : lista.children(tipo)) {
            if (!obligatoria(c))
                continue;
            std::string nombre = texto(c, campo);
            // The teacher may be named by either element, and Teacher_Name is tried when the first
            // is missing or blank.
            if (nombre.empty() && std::strcmp(campo, "Teacher") == 0)
                nombre = texto(c, "Teacher_Name");
            // Constraints that name the same entity share one vector, so their hours add up.
            // operator[] creates it empty, and it gets its length the first time.
            std::vector<bool> &veto = r[nombre];
            if (veto.empty())
                veto.assign(std::size_t(m_m.horasSemana()), false);
            marcarHoras(c, "Not_Available_Time", veto);
        }
        return r;
    }

    // An hour of the week covers two half-hour slots. With 8 hours a day, hour 19 is day 2, hour
    // 3, which starts at half-hour 6. It only sets marks, so calling it again for another veto
    // adds to the earlier one.
    static void vetarCuad(char *cuad, const std::vector<bool> &veto)
    {
        for (std::size_t k = 0; k < veto.size(); ++k)
            if (veto[k]) {
                const int slot = IndiceSlot(int(k) / NumHoras, 2 * (int(k) % NumHoras));
                cuad[slot] = cuad[slot + 1] = 'z';
            }
    }

    // Hours forbidden in either vector; a is taken by value and returned. An empty b changes
    // nothing.
    static std::vector<bool> unir(std::vector<bool> a, const std::vector<bool> &b)
    {
        for (std::size_t k = 0; k < a.size() && k < b.size(); ++k)
            a[k] = a[k] || b[k];
        return a;
    }

    // nombre arrives in UTF-8 and is converted here, while abrev must already be Windows-1252. N
    // goes in steps of ten: 10 for record 0, 20 for record 1.
    void entidad(Entidad &e, int i, const std::string &nombre, const std::string &abrev)
    {
        e.ID = i;
        e.N = 10 * (i + 1);
        setField(e.NOMBRE, QByteArray::fromStdString(cp1252(nombre)));
        setField(e.ABREV, QByteArray::fromStdString(abrev));
        std::memset(e.Cuad, '.', sizeof e.Cuad);
    }

    bool asignaturas()
    {
        if (!cabe(int(m_m.asignaturas.size()), MaxNomAsgs, "asignaturas"))
            return false;
        // Added in the order of the file, because lineas uses the subject's position in the FET
        // list as its record number.
        for (const std::string &nombre : m_m.asignaturas)
            nuevaAsignatura(nombre, m_abrevAsignaturas.unica(cp1252(nombre)));
        return true;
    }

    // Appends without checking the limit, which is up to the caller. It serves the subjects of the
    // file as well as the variants that lineas makes.
    int nuevaAsignatura(const std::string &nombre, const std::string &abrev)
    {
        const int i = NNomAsgs++;
        NomAsg &a = NomAsgs[std::size_t(i)];
        a.ID = i;
        setField(a.NOMBRE, QByteArray::fromStdString(cp1252(nombre)));
        setField(a.ABREV, QByteArray::fromStdString(abrev));
        setField(a.ABREV8, QByteArray::fromStdString(abrev));
        a.POND = 3;
        a.COLORFONDO = ColorDefecto(i);
        a.ESTILOFOND = 4;
        a.COLORFUENT = 0;
        a.ACTIV = 0;
        return i;
    }

    // One record of tabla for each name, from record n on, with a unique
    // abbreviation, the breaks and its own unavailable hours (veto) forbidden.
    void llenarEntidades(std::vector<Entidad> &tabla, int &n, const std::vector<std::string> &nombres,
                         const std::map<std::string, std::vector<bool>> &veto)
    {
        // Break times hold for the whole school, so they are marked in every record besides its
        // own hours.
        const std::vector<bool> descanso = descansos();
        // Local to the call: an abbreviation has to be unique within its table, and a teacher and
        // a room may share one.
        Abreviaturas abrev;
        for (const std::string &nombre : nombres) {
            Entidad &e = tabla[std::size_t(n)];
            entidad(e, n, nombre, abrev.unica(cp1252(nombre)));
            vetarCuad(e.Cuad, descanso);
            if (const auto it = veto.find(nombre); it != veto.end())
                vetarCuad(e.Cuad, it->second);
            ++n;
        }
    }

    bool profes()
    {
        if (!cabe(int(m_m.profes.size()), MaxProfes, "profesores"))
            return false;
        const int primero = NProfes;
        llenarEntidades(Profes, NProfes, m_m.profes,
                        noDisponibles(m_m.tiempo, "ConstraintTeacherNotAvailableTimes", "Teacher"));
        // The defaults limit nothing: up to a whole day of hours, and no minimum. The constraints
        // read next lower them for some teachers.
        for (int t = primero; t < NProfes; ++t) {
            Entidad &p = Profes[std::size_t(t)];
            p.MAXHDIA = NumHoras;
            p.MINHDIA = 0;
            setField(p.DEPART, "-");
        }
        for (const pugi::xml_node c : m_m.tiempo.children()) {
            if (!obligatoria(c))
                continue;
            const std::string tipo = c.name();
            const int t = indiceDe(m_m.profes, texto(c, "Teacher_Name"));
            if (t < 0)
                continue;
            Entidad &p = Profes[std::size_t(t)];
            // Clamped to the length of the day, so a larger limit in the file means the same as
            // none.
            if (tipo == "ConstraintTeacherMaxHoursDaily")
                p.MAXHDIA = std::clamp(c.child("Maximum_Hours_Daily").text().as_int(), 0, NumHoras);
            else if (tipo == "ConstraintTeacherMaxDaysPerWeek")
                diasLibres(p, NumDias - c.child("Max_Days_Per_Week").text().as_int());
        }
        return true;
    }

    // The teacher keeps the whole day free on at least libres days.
    static void diasLibres(Entidad &p, int libres)
    {
        // The number of free days is written as one digit, so 1 to 9 can be stated. Zero or less
        // asks for nothing and leaves the field alone.
        if (libres <= 0 || libres > 9)
            return;
        // The last character counts half-hours up from '0'. For 2 free days of 8 hours it is '0' +
        // 16, which is '@', and the field reads "2z0@". A limit of 3 days in a week of 5 gives
        // those 2 free days.
        const char pref[] = {char('0' + libres), 'z', '0', char('0' + 2 * NumHoras), '\0'};
        setField(p.Pref, QByteArray(pref));
    }

    bool aulas()
    {
        if (!cabe(int(m_m.aulas.size()), MaxAulas, "aulas"))
            return false;
        llenarEntidades(Aulas, NAulas, m_m.aulas,
                        noDisponibles(m_m.espacio, "ConstraintRoomNotAvailableTimes", "Room"));
        return true;
    }

    // The hours a unit may not take because some of its students may not.
    std::vector<bool> vetoAlumnos(const Unidad &u, const std::vector<std::vector<bool>> &vetoHoja) const
    {
        // One student who may not attend is enough to forbid the hour, so the vetoes of the leaves
        // are joined.
        std::vector<bool> veto(std::size_t(m_m.horasSemana()), false);
        for (const int h : u.primera(m_m).hojas)
            veto = unir(veto, vetoHoja[std::size_t(h)]);
        return veto;
    }

    // A group keeps the leaf's name when the groups of its part of the
    // school are its leaves; else "<first year>/k", with a "+" after the
    // year where that part spans several years.
    bool grupos()
    {
        if (!cabe(int(m_grupos.size()), MaxGrupos, "grupos"))
            return false;
        std::vector<std::vector<bool>> vetoHoja(m_m.hojas.size(), std::vector<bool>(std::size_t(m_m.horasSemana()), false));
        // The file states these hours for a year, a group or a subgroup; the loop below passes
        // them on to each leaf the set reaches, and a set not in the tree is skipped.
        const auto veto = noDisponibles(m_m.tiempo, "ConstraintStudentsSetNotAvailableTimes", "Students");
        for (const auto &[conjunto, horas] : veto)
            if (const auto it = m_m.hojasDeConjunto.find(conjunto); it != m_m.hojasDeConjunto.end())
                for (const int h : it->second)
                    vetoHoja[std::size_t(h)] = unir(vetoHoja[std::size_t(h)], horas);
        const std::vector<bool> descanso = descansos();
        for (std::size_t u = 0; u < m_unidades.size(); ++u)
            m_vetoUnidad.push_back(unir(vetoAlumnos(m_unidades[u], vetoHoja), descanso));

        const std::vector<std::string> nombresGrupos = nombrar();
        Abreviaturas abrev;
        m_gruposDeUnidad.assign(m_unidades.size(), {});
        for (std::size_t g = 0; g < m_grupos.size(); ++g) {
            Entidad &e = Grupos[g];
            const std::string &nombre = nombresGrupos[g];
            // Splits off the "/k" ending so that it survives the cut to 10 bytes:
            // "Bachillerato/12" becomes "Bachill/12", where a plain cut would drop the number. A
            // name with no slash, or one that starts with it, is abbreviated whole.
            const std::size_t barra = nombre.rfind('/');
            const std::string a = barra == std::string::npos || barra == 0
                ? abrev.unica(cp1252(nombre))
                : abrev.unica(cp1252(nombre.substr(0, barra)), nombre.substr(barra));
            // NOMBRE stays empty for a group; its full name goes into DESCRIP.
            entidad(e, int(g), {}, a);
            setField(e.DatosGrupo.TURNO, "M");
            setField(e.DESCRIP, QByteArray::fromStdString(cp1252(nombre)));
            // Forbidden where none of the group's units may be.
            std::vector<bool> todas(std::size_t(m_m.horasSemana()), true);
            // Starts from all hours forbidden and keeps those that every unit forbids. With units
            // forbidding {0,1} and {1,2}, the group forbids hour 1; hours 0 and 2 are left for
            // vetoPropio to put on the lines of the unit concerned.
            for (const int u : m_grupos[g]) {
                m_gruposDeUnidad[std::size_t(u)].push_back(int(g));
                for (std::size_t k = 0; k < todas.size(); ++k)
                    todas[k] = todas[k] && m_vetoUnidad[std::size_t(u)][k];
            }
            vetarCuad(e.Cuad, todas);
            m_vetoGrupo.push_back(todas);
        }
        NGrupos = int(m_grupos.size());
        return true;
    }

    std::vector<std::string> nombrar() const
    {
        std::vector<std::string> salida(m_grupos.size());
        // The parts of the school: groups that share a unit, through a
        // union of their leaves.
        Conjuntos partes(m_grupos.size());
        std::map<int, int> grupoDeUnidad;
        for (std::size_t g = 0; g < m_grupos.size(); ++g)
            for (const int u : m_grupos[g]) {
                // emplace keeps the first group seen for a unit; each later group with that unit
                // is joined to it, so groups linked through a chain of units end in one part.
                const auto [it, nuevo] = grupoDeUnidad.emplace(u, int(g));
                if (!nuevo)
                    partes.unir(int(g), it->second);
            }
        std::map<int, std::vector<int>> porParte;
        for (std::size_t g = 0; g < m_grupos.size(); ++g)
            porParte[partes.raiz(int(g))].push_back(int(g));

        // Counts by base name and across the parts of the school, so two parts with the same first
        // year go on with the numbers and do not repeat them.
        std::map<std::string, int> cuenta;
        for (const auto &[r, gs] : porParte) {
            std::vector<std::set<int>> hojasGrupo;
            std::set<int> anios;
            for (const int g : gs) {
                std::set<int> h;
                for (const int u : m_grupos[std::size_t(g)])
                    for (const int x : m_unidades[std::size_t(u)].primera(m_m).hojas) {
                        h.insert(x);
                        anios.insert(m_m.anioDeHoja[std::size_t(x)]);
                    }
                hojasGrupo.push_back(h);
            }
            // Each group is exactly the units of one leaf: the leaf's name.
            std::vector<std::string> deHoja;
            for (std::size_t k = 0; k < gs.size(); ++k) {
                // One group without a leaf of its own ends the loop and leaves deHoja short, and
                // then the whole part is numbered: names of leaves and numbers are not mixed
                // within a part.
                const int hoja = hojaPropia(m_grupos[std::size_t(gs[k])], hojasGrupo[k]);
                if (hoja < 0)
                    break;
                deHoja.push_back(m_m.hojas[std::size_t(hoja)]);
            }
            for (std::size_t k = 0; k < gs.size(); ++k) {
                if (deHoja.size() == gs.size()) {
                    salida[std::size_t(gs[k])] = deHoja[k];
                    continue;
                }
                // The earliest year among the group's own leaves. There is at least one leaf,
                // since units without students are in no group.
                const int anio = m_m.anioDeHoja[std::size_t(*std::min_element(
                    hojasGrupo[k].begin(), hojasGrupo[k].end(), [&](int a, int b) {
                        return m_m.anioDeHoja[std::size_t(a)] < m_m.anioDeHoja[std::size_t(b)];
                    }))];
                const std::string base = m_m.anios[std::size_t(anio)] + (anios.size() > 1 ? "+" : "");
                salida[std::size_t(gs[k])] = base + "/" + std::to_string(++cuenta[base]);
            }
        }
        return salida;
    }

    // The first leaf whose units are exactly those of the group; -1 when
    // none.
    int hojaPropia(const std::vector<int> &grupo, const std::set<int> &hojas) const
    {
        // Compared as sets, so the order of the units in the group does not matter. The leaves are
        // tried in the order of the tree, and the first whose units match exactly wins.
        const std::set<int> unidadesGrupo(grupo.begin(), grupo.end());
        for (const int h : hojas) {
            std::set<int> deHoja;
            for (std::size_t u = 0; u < m_unidades.size(); ++u) {
                const std::vector<int> &hs = m_unidades[u].primera(m_m).hojas;
                if (std::binary_search(hs.begin(), hs.end(), h))
                    deHoja.insert(int(u));
            }
            if (deHoja == unidadesGrupo)
                return h;
        }
        return -1;
    }

    // The lines of every unit, its teachers round its groups; the subject
    // takes a variant "Name (k)" when one of its groups has the subject
    // already.
    bool lineas()
    {
        // The pairs (subject, group) already taken, with variants counted as subjects of their
        // own.
        std::set<std::pair<int, int>> asignaturaEnGrupo;
        std::map<std::pair<int, int>, int> variantes; // (subject, k) -> subject name
        m_lineasDeUnidad.assign(m_unidades.size(), {});
        for (std::size_t u = 0; u < m_unidades.size(); ++u) {
            const Unidad &unidad = m_unidades[u];
            const ActividadFet &a = unidad.primera(m_m);
            const std::vector<int> &gs = m_gruposDeUnidad[u];
            const int base = a.asignatura;
            int asignatura = base;
            // Tries the plain subject and then variants 2, 3 and so on until none of the unit's
            // groups has it. If group 3 has subject 5, its second unit takes "Name (2)" and its
            // third "Name (3)"; another group reuses these variants. A unit without a known
            // subject skips the loop.
            for (int k = 2; asignatura >= 0
                            && std::any_of(gs.begin(), gs.end(),
                                           [&](int g) { return asignaturaEnGrupo.count({asignatura, g}) > 0; });
                 ++k) {
                auto [it, nueva] = variantes.emplace(std::make_pair(base, k), -1);
                if (nueva) {
                    // The table is full, so this call of cabe returns false and leaves the message
                    // for the caller.
                    if (NNomAsgs >= MaxNomAsgs)
                        return cabe(NNomAsgs + 1, MaxNomAsgs, "asignaturas");
                    const std::string nombre = m_m.asignaturas[std::size_t(base)] + " (" + std::to_string(k) + ")";
                    // Built on the base subject's abbreviation, with the same number as the name.
                    // It goes through the registry used for the plain subjects, as they all share
                    // one table.
                    const std::string abrev = m_abrevAsignaturas.unica(
                        fieldBytes(NomAsgs[std::size_t(base)].ABREV).toStdString(), "~" + std::to_string(k));
                    it->second = nuevaAsignatura(nombre, abrev);
                }
                asignatura = it->second;
            }
            for (const int g : gs)
                asignaturaEnGrupo.insert({asignatura, g});

            // Enough lines to name each group and each teacher at least once, and one for a unit
            // with neither. Two groups and three teachers give (g0,p0), (g1,p1) and (g0,p2).
            const int n = int(std::max({gs.size(), a.profes.size(), std::size_t(1)}));
            if (!cabe(NAsigs + n, MaxAsigs, "líneas"))
                return false;
            const std::vector<bool> vetoLinea = vetoPropio(u);
            for (int j = 0; j < n; ++j) {
                const int g = gs.empty() ? -1 : gs[std::size_t(j) % gs.size()];
                const int p = a.profes.empty() ? -1 : a.profes[std::size_t(j) % a.profes.size()];
                // The rooms go on the first line alone. The lines of a unit are joined into one
                // connection, and repeating its rooms would make several lines ask for the same
                // room at the same time.
                linea(unidad, asignatura, g, p, j == 0 ? a.aulas : std::vector<int>{}, vetoLinea);
                // linea has just advanced NAsigs, so the new line is the one before it.
                m_lineasDeUnidad[u].push_back(NAsigs - 1);
            }
        }
        return true;
    }

    // The hours a unit may not take that none of its groups forbids
    // already: its own time slots, and its students' where its groups
    // hold others too.
    std::vector<bool> vetoPropio(std::size_t u) const
    {
        // m_vetoUnidad holds students' hours and breaks but not the activity's own slots, which
        // are added in full at the end.
        const ActividadFet &a = m_unidades[u].primera(m_m);
        std::vector<bool> veto = m_vetoUnidad[u];
        for (std::size_t k = 0; k < veto.size(); ++k)
            for (const int g : m_gruposDeUnidad[u])
                veto[k] = veto[k] && !m_vetoGrupo[std::size_t(g)][k];
        return a.vetadas.empty() ? veto : unir(veto, a.vetadas);
    }

    void linea(const Unidad &unidad, int asignatura, int grupo, int profe, const std::vector<int> &aulas,
               const std::vector<bool> &veto)
    {
        // Writes record NAsigs, which the caller has checked to exist, and advances the counter as
        // its last step.
        Asig &l = Asigs[std::size_t(NAsigs)];
        l = AsigVacia();
        l.ID = NAsigs;
        l.NomAsg = asignatura >= 0 ? asignatura : Ninguno;
        if (asignatura >= 0)
            std::memcpy(l.ASIG, NomAsgs[std::size_t(asignatura)].ABREV, sizeof l.ASIG);
        l.Grupo = grupo >= 0 ? grupo : Ninguno;
        if (grupo >= 0)
            std::memcpy(l.GRUP, Grupos[std::size_t(grupo)].ABREV, sizeof l.GRUP);
        l.Prof = profe >= 0 ? profe : Ninguno;
        if (profe >= 0)
            std::memcpy(l.PROF, Profes[std::size_t(profe)].ABREV, sizeof l.PROF);
        // One room is fixed in Aula. With several, Aula is Indeterminado and the candidates stay
        // in AULA[0] onwards, at most five of them as leerAulas has seen to.
        l.Aula = aulas.empty() ? Ninguno : aulas.size() == 1 ? aulas.front() : Indeterminado;
        for (std::size_t k = 0; k < aulas.size(); ++k)
            std::memcpy(l.AULA[k], Aulas[std::size_t(aulas[k])].ABREV, sizeof l.AULA[k]);
        if (aulas.size() > 1) {
            AulaIndet = 1;
            AulasAlter = 1;
        }
        // One digit for each part in file order: lengths 2, 1 and 1 give "211" and 4 hours. This
        // holds because lengths are between 1 and 9 and a unit has at most 28 parts.
        std::string sesi;
        int horas = 0;
        for (const int parte : unidad.partes) {
            const int d = m_m.actividades[std::size_t(parte)].duracion;
            sesi += char('0' + d);
            horas += d;
        }
        // Type B tells the search that sessions of this line may share a day, as FET does not keep
        // every pair of its parts apart.
        if (!unidad.enDiasDistintos(m_m))
            l.TIPO = 'B';
        setField(l.NHORAS, QByteArray::number(horas));
        setField(l.SESI, QByteArray::fromStdString(sesi));
        std::memset(l.Cuad, '.', sizeof l.Cuad);
        vetarCuad(l.Cuad, veto);
        ++NAsigs;
    }

    // The lines of one unit share a connection, and so do the units whose
    // parts start together one by one (100%) with sessions alike.
    void conexiones()
    {
        // Starts with one block for each unit; units are joined when constraints pair all their
        // sessions.
        Conjuntos bloqueDe(m_unidades.size());
        std::map<int, std::pair<int, int>> parteDe; // activity id -> (unit, part)
        for (std::size_t u = 0; u < m_unidades.size(); ++u)
            for (std::size_t k = 0; k < m_unidades[u].partes.size(); ++k)
                parteDe[m_m.actividades[std::size_t(m_unidades[u].partes[k])].id] = {int(u), int(k)};
        // The smaller unit goes first in the key, so constraints that name the same two units in
        // either order collect their parts in one set.
        std::map<std::pair<int, int>, std::set<int>> juntas; // (unit, unit) -> parts paired
        for (const pugi::xml_node c : m_m.tiempo.children("ConstraintActivitiesSameStartingTime")) {
            if (!obligatoria(c))
                continue;
            std::vector<std::pair<int, int>> partes;
            for (const pugi::xml_node id : c.children("Activity_Id"))
                if (const auto it = parteDe.find(id.text().as_int()); it != parteDe.end())
                    partes.push_back(it->second);
            // The rest are compared with the first activity listed. A pair counts when both are
            // the same part, say the second, of different units.
            for (std::size_t i = 1; i < partes.size(); ++i)
                if (partes[i].second == partes[0].second && partes[i].first != partes[0].first)
                    juntas[std::minmax(partes[0].first, partes[i].first)].insert(partes[0].second);
        }
        for (const auto &[par, pares] : juntas) {
            const std::string a = fieldBytes(Asigs[std::size_t(m_lineasDeUnidad[std::size_t(par.first)].front())].SESI).toStdString();
            const std::string b = fieldBytes(Asigs[std::size_t(m_lineasDeUnidad[std::size_t(par.second)].front())].SESI).toStdString();
            // A session list has one character per part, so the two sizes agree when each part is
            // paired. Units with "21" and "21" need parts 0 and 1 both paired; with just one of
            // them, or with "21" against "12", they stay apart.
            if (a == b && pares.size() == a.size())
                bloqueDe.unir(par.first, par.second);
        }
        std::map<int, std::vector<int>> porRaiz;
        for (std::size_t u = 0; u < m_unidades.size(); ++u)
            porRaiz[bloqueDe.raiz(int(u))].push_back(int(u));
        std::vector<std::vector<int>> bloques;
        for (auto &[r, us] : porRaiz) {
            std::vector<int> lineasBloque;
            for (const int u : us)
                for (const int l : m_lineasDeUnidad[std::size_t(u)])
                    lineasBloque.push_back(l);
            // A line alone has nothing to be joined with, so it gets no connection.
            if (lineasBloque.size() >= 2)
                bloques.push_back(lineasBloque);
        }
        // Numbers the connections by their first line. The units of a block and their lines are in
        // ascending order, so front() is the lowest line.
        std::sort(bloques.begin(), bloques.end(),
                  [](const std::vector<int> &x, const std::vector<int> &y) { return x.front() < y.front(); });
        m_conexiones = 0;
        for (const std::vector<int> &b : bloques) {
            // Numbers start at 1 and go up to MaxConexiones - 1; blocks after that keep their
            // lines without a connection.
            if (m_conexiones + 1 >= MaxConexiones)
                break;
            ++m_conexiones;
            for (const int l : b) {
                Asig &a = Asigs[std::size_t(l)];
                a.NCON = std::int16_t(m_conexiones);
                // The connection's sessions are those of the line; the lines of a block have equal
                // session lists, so they agree on it.
                std::memcpy(a.SESICON, a.SESI, sizeof a.SESICON);
            }
        }
    }

    const ModeloFet &m_m;
    std::string &m_error;
    // The position in this vector is the unit number used by the four tables of units and groups
    // below it.
    std::vector<Unidad> m_unidades;
    std::vector<std::vector<int>> m_grupos;
    std::vector<std::vector<int>> m_gruposDeUnidad;
    std::vector<std::vector<int>> m_lineasDeUnidad;
    // For each unit, the hours its students may not take plus the breaks. Filled by grupos and
    // read by vetoPropio.
    std::vector<std::vector<bool>> m_vetoUnidad;
    std::vector<std::vector<bool>> m_vetoGrupo;
    // Lives as long as the builder, so that the variants made with the lines are checked against
    // the subjects entered earlier.
    Abreviaturas m_abrevAsignaturas;
    int m_conexiones = 0;
};

} // namespace

// Returns nothing and sets error when the file is not FET or does not fit the tables; on success
// error is left untouched.
std::optional<ResumenFet> CargarEscuelaFet(const QByteArray &xml, const QString &nombre, QString &error)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result leido = doc.load_buffer(xml.constData(), std::size_t(xml.size()));
    const pugi::xml_node fet = doc.child("fet");
    if (!leido || !fet) {
        error = QStringLiteral("no es un archivo de FET: %1").arg(QString::fromUtf8(leido.description()));
        return std::nullopt;
    }
    // Declared after doc, whose nodes it refers to, so it is destroyed first.
    ModeloFet modelo;
    std::string motivo;
    ResumenFet resumen;
    // The builder runs only after a successful reading, and both write their reason into motivo.
    if (!LectorFet(modelo).leer(fet, motivo) || !ConstructorTablas(modelo, motivo).construir(resumen)) {
        error = QString::fromStdString(motivo);
        return std::nullopt;
    }
    const QString comentario = QStringLiteral("From the FET example %1 (%2): %3 activities, %4 groups, %5 teachers, "
                                              "%6 rooms, %7 class lines, %8 connections.")
                                   .arg(nombre, resumen.institucion)
                                   .arg(resumen.actividades)
                                   .arg(resumen.grupos)
                                   .arg(resumen.profes)
                                   .arg(resumen.aulas)
                                   .arg(resumen.lineas)
                                   .arg(resumen.conexiones);
    setField(ComentarioSoluc[1], sizeof ComentarioSoluc[1], toCp1252(comentario));
    return resumen;
}
