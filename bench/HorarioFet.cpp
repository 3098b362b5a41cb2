/*
 * Reads a fet-cl timetable and places the rings of the built sessions at the starts it gives.
 * ColocarHorarioFet turns the day, hour and room names into indices of the converted school and
 * keeps them by activity id. Colocador sorts these starts into lists by class line and session
 * length, and colocar uses the lists up ring by ring, writing rooms and placements into the shared
 * table Sesiones. The sessions, class lines and rooms must therefore be built before the call.
 */
#include "HorarioFet.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Duraciones.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::string recortado(const pugi::xml_node &nodo, const char *hijo)
{
    std::string s = nodo.child(hijo).text().as_string();
    const auto blanco = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blanco(static_cast<unsigned char>(s.back())))
        s.pop_back();
    const auto inicio = std::find_if_not(s.begin(), s.end(), [&](char c) { return blanco(static_cast<unsigned char>(c)); });
    return std::string(inicio, s.end());
}

int indiceDe(const std::vector<std::string> &lista, const std::string &nombre)
{
    // Position of the first equal name, or -1; the caller uses the -1 to drop an activity or leave
    // its room unset.
    const auto it = std::find(lista.begin(), lista.end(), nombre);
    return it == lista.end() ? -1 : int(it - lista.begin());
}

// Where fet-cl put one activity.
struct Plaza
{
    int slot = -1;
    int aula = -1;
};

// Whether room aula is among those class line l leaves to choose.
bool aulaDeLinea(const Asig &l, int aula)
{
    // A room name not found arrives here as -1. Any other index comes from aulasFet but is used on
    // Aulas, so both must keep the same order.
    if (aula < 0 || aula >= NAulas)
        return false;
    // Empty entries are skipped so that they can't match a room with an empty ABREV, and the
    // field's size bounds the comparison.
    for (const auto &abrev : l.AULA)
        if (abrev[0] != '\0' && std::strncmp(abrev, Aulas[std::size_t(aula)].ABREV, sizeof abrev) == 0)
            return true;
    return false;
}

// One session of a ring: its class line and its offset in the ring.
struct SesionAnillo
{
    int linea;
    int desplazamiento;
    bool operator<(const SesionAnillo &o) const
    {
        return std::tie(linea, desplazamiento) < std::tie(o.linea, o.desplazamiento);
    }
};

class Colocador
{
public:
    Colocador(std::map<int, Plaza> plazas, const ResumenFet &escuela)
        : m_libres(std::size_t(NAsigs))
    {
        // The starts still to give out, by class line and session length.
        for (std::size_t l = 0; l < escuela.actividadesDeLinea.size() && l < m_libres.size(); ++l) {
            const std::string_view sesi = TextoCampo(Asigs[l].SESI);
            const std::vector<int> &ids = escuela.actividadesDeLinea[l];
            // k also counts activities without a place, so that the id at position k still pairs
            // with element k of SESI.
            for (std::size_t k = 0; k < ids.size(); ++k)
                if (const auto it = plazas.find(ids[k]); it != plazas.end() && it->second.slot >= 0)
                    m_libres[l][ElementoSesiones(sesi, int(k))].push_back(it->second);
        }
    }

    HorarioColocado colocar()
    {
        HorarioColocado r;
        for (int s = UltimaSesion; s >= 0; s = AnilloAnterior(s)) {
            const int primera = PrimeraPiezaAnillo(s);
            if (primera < 0 || !PiezaReal(Sesiones[std::size_t(primera)]))
                continue;
            ++r.anillos;
            const Sesion &p = Sesiones[std::size_t(primera)];
            const std::map<SesionAnillo, int> sesiones = sesionesDe(primera);
            std::vector<Plaza> &libres = m_libres[std::size_t(p.Asig)][sesiones.at({p.Asig, p.Desplazamiento})];
            if (libres.empty()) {
                ++r.sinHora;
                continue;
            }
            // Slot of offset 0 in the ring: with PasoSlots() at 2, an activity at slot 10 whose
            // session has offset 2 gives 10 - 2 * 2 = 6, and a session of offset 1 is then sought
            // at slot 8.
            const int inicio = libres.front().slot - p.Desplazamiento * PasoSlots();
            // Every session of the ring takes its start off its line's list,
            // and its room where the line leaves one to choose.
            std::map<SesionAnillo, int> aulas;
            for (const auto &[sesion, medias] : sesiones) {
                std::vector<Plaza> &suyas = m_libres[std::size_t(sesion.linea)][medias];
                const auto it = std::find_if(suyas.begin(), suyas.end(), [&](const Plaza &z) {
                    return z.slot == inicio + sesion.desplazamiento * PasoSlots();
                });
                // With no activity of this line and length at that slot, nothing is used up and no
                // room is noted, but the ring is still placed.
                if (it == suyas.end())
                    continue;
                if (Asigs[std::size_t(sesion.linea)].Aula == Indeterminado
                    && aulaDeLinea(Asigs[std::size_t(sesion.linea)], it->aula))
                    aulas[sesion] = it->aula;
                // Taken off so that the next ring of this line and length gets another start.
                suyas.erase(it);
            }
            RecorrerAnillo(primera, [&](int, Sesion &q) {
                if (const auto it = aulas.find({q.Asig, q.Desplazamiento}); PiezaReal(q) && it != aulas.end())
                    q.AulaElegida = it->second;
                return true;
            });
            ColocarAnillo(primera, inicio);
            // An Inicio still negative means the ring was not placed; it then counts in anillos
            // only.
            r.colocados += Sesiones[std::size_t(primera)].Inicio >= 0;
        }
        return r;
    }

private:
    // The sessions of the ring of primera with their half-hours.
    static std::map<SesionAnillo, int> sesionesDe(int primera)
    {
        std::map<SesionAnillo, int> sesiones;
        RecorrerAnillo(primera, [&](int, const Sesion &q) {
            // Pieces with the same line and offset form one session: two of Duracion 2 add up to
            // 4, the length its list in m_libres is looked up by.
            if (PiezaReal(q))
                sesiones[{q.Asig, q.Desplazamiento}] += q.Duracion;
            return true;
        });
        return sesiones;
    }

    std::vector<std::map<int, std::vector<Plaza>>> m_libres;
};

} // namespace

std::optional<HorarioColocado> ColocarHorarioFet(const QByteArray &xml, const ResumenFet &escuela, QString &error)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result leido = doc.load_buffer(xml.constData(), std::size_t(xml.size()));
    const pugi::xml_node horario = doc.child("Activities_Timetable");
    if (!leido || !horario) {
        error = QStringLiteral("no es un horario de fet-cl: %1").arg(QString::fromUtf8(leido.description()));
        return std::nullopt;
    }
    std::map<int, Plaza> plazas;
    for (const pugi::xml_node a : horario.children("Activity")) {
        const int dia = indiceDe(escuela.dias, recortado(a, "Day"));
        const int hora = indiceDe(escuela.horas, recortado(a, "Hour"));
        // An activity whose day or hour is unknown is left out, while an unknown room only leaves
        // aula at -1.
        if (dia >= 0 && hora >= 0)
            plazas[a.child("Id").text().as_int()] = {IndiceSlot(dia, hora * PasoSlots()),
                                                      indiceDe(escuela.aulasFet, recortado(a, "Room"))};
    }
    return Colocador(std::move(plazas), escuela).colocar();
}
