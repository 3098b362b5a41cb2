/*
 * Gathers class lines into department rows on a private copy of the core table and writes the copy
 * back only when every line has found its place. The entry function picks the lines and hands them
 * one by one to the working object, which joins each to the row with the same key or starts a new
 * one. A list that is too long ends the walk at once, while missing records are counted to the
 * end. Both outcomes return before the write, so the core tables stay as they were.
 */
#include "dataentry/ReconstruirDepart.h"

#include "database/Comprobar.h"

#include "core/Duraciones.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace {

constexpr int Profesores = 10;
constexpr qsizetype AnchoGrupos = sizeof AsigDepart::GRUPOS - 1;
constexpr qsizetype AnchoGrupo = sizeof AsigDepart::GR[0] - 1;

using Clave = std::tuple<QByteArray, QByteArray, QByteArray, QByteArray, QByteArray>;

Clave clave(const AsigDepart &r)
{
    // Lines share a row only when all five texts agree; a difference in SESI alone starts another
    // row.
    return {fieldBytes(r.ASIG), fieldBytes(r.NIVEL), fieldBytes(r.CURSO), fieldBytes(r.SESI), fieldBytes(r.DEPART)};
}

// The rows as they will be, worked on a copy of the core table.
class Reconstruccion
{
public:
    Reconstruccion() : m_filas(AsigDeparts.begin(), AsigDeparts.begin() + MaxAsigDeparts)
    {
        for (int i = 0; i < MaxAsigDeparts; ++i)
            if (m_filas[std::size_t(i)].ID != Ninguno)
                m_porClave.try_emplace(clave(m_filas[std::size_t(i)]), i);
    }

    // Files line a under departamento; false when a group list would not fit.
    bool anadir(const Asig &a, const QByteArray &departamento)
    {
        // The index is used unchecked here; ReconstruirDepart has already tested the group's range
        // and ID.
        const CamposGrupo &g = Grupos[std::size_t(a.Grupo)].DatosGrupo;
        AsigDepart nueva = AsigDepartVacia();
        setField(nueva.DEPART, departamento);
        std::copy(std::begin(a.ASIG), std::end(a.ASIG), nueva.ASIG);
        setField(nueva.NIVEL, fieldBytes(g.NIVEL));
        setField(nueva.CURSO, fieldBytes(g.CURSO));
        std::copy(std::begin(a.SESI), std::end(a.SESI), nueva.SESI);
        // Only the first character of the group's name goes into the lists, so groups "A1" and
        // "A2" of one row both count as "A".
        const QByteArray letra = fieldBytes(g.GRUPO).left(1);
        const int medias = DuracionEnMedias(TextoCampo(a.NHORAS));
        // The key is read back from the filled row, so its texts have passed through the same
        // fields as those of the stored rows. The -1 only holds the place until the record is
        // known below.
        const auto [donde, esNueva] = m_porClave.try_emplace(clave(nueva), -1);
        if (esNueva) {
            nueva.NomAsg = a.NomAsg;
            std::copy(std::begin(a.NHORAS), std::end(a.NHORAS), nueva.NHORAS);
            nueva.TIPO = a.TIPO;
            nueva.NGRUPOS = 1;
            // Whole-number division: 5 half-hours count as 2 hours. Later lines are halved the
            // same way before they are added.
            nueva.THORAS = medias / 2;
            setField(nueva.GRUPOS, letra);
            std::copy(std::begin(a.PROF), std::end(a.PROF), nueva.PR[0]);
            nueva.Prof[0] = a.Prof;
            nueva.NGR[0] = 1;
            setField(nueva.GR[0], letra);
            const int libre = siguienteLibre();
            // Numbers from MaxAsigDeparts up stand for positions in m_sinRegistro: the first row
            // without a record gets MaxAsigDeparts + 0. The size must be read before push_back to
            // be that row's index.
            donde->second = libre < 0 ? int(m_sinRegistro.size()) + MaxAsigDeparts : libre;
            if (libre < 0) {
                // The row is kept although it has no record, so that later lines with its key join
                // it and sinRegistro() counts rows, not lines.
                m_sinRegistro.push_back(nueva);
                return true;
            }
            nueva.ID = libre;
            m_filas[std::size_t(libre)] = nueva;
            m_nuevas.push_back(libre);
            return true;
        }
        AsigDepart &r = donde->second < MaxAsigDeparts
                            ? m_filas[std::size_t(donde->second)]
                            : m_sinRegistro[std::size_t(donde->second - MaxAsigDeparts)];
        const QByteArray grupos = fieldBytes(r.GRUPOS);
        // A letter already listed changes nothing: neither hours, group count nor teacher slots,
        // whoever teaches the line.
        if (grupos.contains(letra))
            return true;
        if (grupos.size() + 1 + letra.size() > AnchoGrupos)
            return noCabe(r);
        r.NGRUPOS += 1;
        setField(r.GRUPOS, grupos + ',' + letra);
        r.THORAS += medias / 2;
        // Looks for the teacher's own slot first, then for the first empty one. With Prof holding
        // 7, 4, Ninguno, teacher 4 gets slot 1 and teacher 9 slot 2.
        int slot = int(std::ranges::find(r.Prof, a.Prof) - std::begin(r.Prof));
        const bool suyo = slot < Profesores;
        if (!suyo)
            slot = int(std::ranges::find(r.Prof, Ninguno) - std::begin(r.Prof));
        if (slot == Profesores)
            return true; // every slot taken: the group stays counted without a teacher
        const QByteArray gr = fieldBytes(r.GR[slot]);
        const QByteArray ampliado = gr.isEmpty() ? letra : gr + ',' + letra;
        // The row's group list and totals have already changed by now. That does no harm, as a
        // refusal ends the walk and the whole copy is dropped.
        if (ampliado.size() > AnchoGrupo)
            return noCabe(r);
        setField(r.GR[slot], ampliado);
        if (suyo) {
            r.NGR[slot] += 1;
        } else {
            std::copy(std::begin(a.PROF), std::end(a.PROF), r.PR[slot]);
            r.Prof[slot] = a.Prof;
            r.NGR[slot] = 1;
        }
        return true;
    }

    const AsigDepart *sinCabida() const { return m_sinCabida ? &*m_sinCabida : nullptr; }
    int sinRegistro() const { return int(m_sinRegistro.size()); }

    void escribir() const
    {
        std::ranges::copy(m_filas, AsigDeparts.begin());
        // Only new records get a row number; those that were in use keep theirs.
        for (int id : m_nuevas)
            NumFilaAsigDepart[std::size_t(id)] = id;
        // Ends as the highest used index plus one, gaps included: with records 0 and 4 in use it
        // is 5.
        NAsigDeparts = 0;
        for (int i = 0; i < MaxAsigDeparts; ++i)
            if (AsigDeparts[std::size_t(i)].ID != Ninguno)
                NAsigDeparts = i + 1;
    }

private:
    int siguienteLibre()
    {
        // m_libre only moves forward, so no record is handed out twice in one walk.
        for (; m_libre < MaxAsigDeparts; ++m_libre)
            if (m_filas[std::size_t(m_libre)].ID == Ninguno)
                return m_libre++;
        return -1;
    }

    bool noCabe(const AsigDepart &r)
    {
        m_sinCabida = r;
        return false;
    }

    std::vector<AsigDepart> m_filas;
    std::map<Clave, int> m_porClave;
    std::vector<int> m_nuevas;
    std::vector<AsigDepart> m_sinRegistro;
    std::optional<AsigDepart> m_sinCabida;
    int m_libre = 0;
};

bool indiceReal(int indice, int limite)
{
    return indice >= 0 && indice < limite;
}

} // namespace

ResultadoReconstruir ReconstruirDepart(const QByteArray &departamento, const std::unordered_set<int> *seleccion)
{
    Reconstruccion r;
    for (int i = 0; i < NAsigs; ++i) {
        const Asig *a = ObtenerAsig(i);
        if (!a || !indiceReal(a->ID, MaxAsigs) || a->NomAsg == Ninguno || !indiceReal(a->Grupo, MaxGrupos)
            || Grupos[std::size_t(a->Grupo)].ID == Ninguno)
            continue;
        QByteArray suyo = departamento;
        if (seleccion) {
            if (!seleccion->contains(a->ID))
                continue;
        } else {
            if (!indiceReal(a->Prof, MaxProfes))
                continue;
            suyo = fieldBytes(Profes[std::size_t(a->Prof)].DEPART);
            if (suyo != departamento)
                continue;
        }
        if (!r.anadir(*a, suyo)) {
            const AsigDepart &fila = *r.sinCabida();
            return {ResultadoReconstruir::Estado::NoCaben, 0, fieldBytes(fila.ASIG), fieldBytes(fila.NIVEL),
                    fieldBytes(fila.CURSO)};
        }
    }
    // Asked only after the last line, so that faltan tells the full number of missing records.
    if (r.sinRegistro() > 0)
        return {ResultadoReconstruir::Estado::SinRegistros, r.sinRegistro()};
    r.escribir();
    return {};
}
