/*
 * Moves the sharing of subjects among teachers between the core array and its database table, and
 * lists one teacher's share as text. Writing appends a table row per valid record; reading clears
 * the array, loads the rows one by one into the record their ID names, and then runs the checks
 * and adjusts the panels. The listing takes its hours from the class lines, through an index built
 * once per call. Subject, level and course together link a sharing record to those lines.
 */
#include "dataentry/RepartoProfes.h"

#include "dataentry/ComunDatos.h"
#include "dataentry/LlenadoTablas.h"

#include "database/Comprobar.h"
#include "database/VentanaPrincipal.h"

#include "core/Duraciones.h"
#include "core/Patrones.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Table.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// PR and NGR slots per record; the loops below pair them by the same k, counted from 0 in memory
// and from 1 in the field names.
constexpr int Repartos = 10;

QByteArray campoPR(int k)
{
    return "PR" + QByteArray::number(k + 1);
}

QByteArray campoNGR(int k)
{
    return "NGR" + QByteArray::number(k + 1);
}

bool sinAsignatura(const QByteArray &asig)
{
    // A lone dash or dot counts as an empty subject, and such a row is not loaded.
    return asig.isEmpty() || asig == "-" || asig == ".";
}

// DuracionAsigNivelCurso of every subject, level and course at once, the
// class lines walked once: the half-hours of the first '*' line of the
// subject in the first group of that level and course.
class DuracionesAsigNivelCurso
{
public:
    DuracionesAsigNivelCurso()
    {
        const int grupos = std::min(NGrupos, int(Grupos.size()));
        for (int i = 0; i < NAsigs; ++i) {
            const Asig *a = ObtenerAsig(i);
            if (!a || a->ID >= Ninguno || a->Grupo < 0 || a->Grupo >= grupos || fieldBytes(a->PROF) != "*")
                continue;
            const Entidad &grupo = Grupos[std::size_t(a->Grupo)];
            if (grupo.ID >= Ninguno)
                continue;
            const auto clave = std::tuple(fieldBytes(a->ASIG), fieldBytes(grupo.DatosGrupo.NIVEL),
                                          fieldBytes(grupo.DatosGrupo.CURSO));
            // The entry starts with 0 half-hours and is filled just below. The lowest group index
            // wins, and within one group the first line stays because the comparison is strict:
            // lines of groups 5, 3 and 3 leave the first one of group 3.
            const auto [donde, nueva] = m_primeras.try_emplace(clave, Primera{a->Grupo, 0});
            if (nueva || a->Grupo < donde->second.grupo)
                donde->second = {a->Grupo, double(DuracionEnMedias(TextoCampo(a->NHORAS)))};
        }
    }

    double operator()(const AsigProf &r) const
    {
        const auto donde = m_primeras.find(std::tuple(fieldBytes(r.ASIG), fieldBytes(r.NIVEL), fieldBytes(r.CURSO)));
        // A combination without a '*' line counts 0 hours and is no error.
        return donde == m_primeras.end() ? 0 : donde->second.medias;
    }

private:
    struct Primera
    {
        int grupo;
        double medias;
    };
    std::map<std::tuple<QByteArray, QByteArray, QByteArray>, Primera> m_primeras;
};

} // namespace

void AsigProfATabla()
{
    dbase::Table &t = dm().TablaAsigProf;
    const LlenadoTabla llenado(t);
    int n = 0;
    for (int i = 0; i < std::min(NAsigProfs, MaxAsigProfs); ++i) {
        const AsigProf &r = AsigProfs[std::size_t(i)];
        if (r.ID < 0 || r.ID >= MaxAsigProfs)
            continue;
        NumFilaAsigProf[std::size_t(r.ID)] = i + 1;
        t.append();
        t.fieldByName("N").setInt(++n);
        t.fieldByName("ID").setInt(r.ID);
        t.fieldByName("ASIG").setBytes(fieldBytes(r.ASIG));
        t.fieldByName("NIVEL").setBytes(fieldBytes(r.NIVEL));
        t.fieldByName("CURSO").setBytes(fieldBytes(r.CURSO));
        for (int k = 0; k < Repartos; ++k) {
            t.fieldByName(campoPR(k)).setBytes(fieldBytes(r.PR[k]));
            // A count of 0 is written as a blank field, which AsigProfAMemoria reads back as 0.
            t.fieldByName(campoNGR(k)).setBytes(r.NGR[k] ? QByteArray::number(r.NGR[k]) : QByteArray());
        }
        t.post();
    }
}

void AsigProfAMemoria(int id)
{
    if (id < 0 || id >= MaxAsigProfs)
        return;
    dbase::Table &t = dm().TablaAsigProf;
    // Reads whichever row the table stands on; id only chooses the record to fill, so the caller
    // must have placed the table first.
    const QByteArray asig = t.fieldByName("ASIG").asBytes().trimmed();
    if (sinAsignatura(asig))
        return;
    AsigProf &r = AsigProfs[std::size_t(id)];
    // Starts from an empty record, so that slots the loop passes over hold no teacher or count of
    // the previous contents.
    r = AsigProfVacia();
    r.ID = id;
    NumFilaAsigProf[std::size_t(id)] = t.fieldByName("N").asInt();
    setField(r.ASIG, asig);
    r.NomAsg = BuscarNomAsg(fieldBytes(r.ASIG), Ninguno);
    setField(r.NIVEL, t.fieldByName("NIVEL").asBytes().trimmed());
    setField(r.CURSO, t.fieldByName("CURSO").asBytes().trimmed());
    for (int k = 0; k < Repartos; ++k) {
        QByteArray prof = t.fieldByName(campoPR(k)).asBytes().trimmed();
        // A '*' in a teacher slot is loaded as no teacher at all.
        if (prof == "*")
            prof.clear();
        setField(r.PR[k], prof);
        const int indice = prof.isEmpty() ? Ninguno : BuscarEntidad(Profes, fieldBytes(r.PR[k]), Ninguno);
        // A text that matches no teacher stays in PR, but its slot gets neither index nor group
        // count.
        if (indice < 0 || indice >= MaxProfes)
            continue;
        r.Prof[k] = indice;
        // Two digits at most: a text that is no number counts no group.
        r.NGR[k] = std::uint8_t(t.fieldByName(campoNGR(k)).asBytes().trimmed().toUInt());
    }
    // Only ever raises the count: loading record 2 after record 7 leaves it at 8. A full reload
    // therefore sets it to 0 beforehand.
    NAsigProfs = std::max(NAsigProfs, id + 1);
}

void AsigProfsAMemoria()
{
    dbase::Table &t = dm().TablaAsigProf;
    // Must come before the loop, because rows without a subject or with an ID out of range write
    // nothing and would leave old records standing.
    std::fill_n(AsigProfs.begin(), std::min(MaxAsigProfs, int(AsigProfs.size())), AsigProfVacia());
    NAsigProfs = 0;
    CadaFila(t, [&t] { AsigProfAMemoria(t.fieldByName("ID").asInt()); });
    ComprobarAsigProf();
    ventanaPrincipal().AjustarPaneles();
}

QStringList RepartoDeProfesor(const QByteArray &abrev)
{
    QStringList lineas;
    // Built before the loops, so each match costs a map search and not another walk over the class
    // lines.
    const DuracionesAsigNivelCurso duraciones;
    for (int i = 0; i < std::min(NAsigProfs, int(AsigProfs.size())); ++i) {
        const AsigProf &r = AsigProfs[std::size_t(i)];
        if (r.ID == Ninguno)
            continue;
        for (int k = 0; k < Repartos; ++k) {
            // Compares the written abbreviation, not the teacher's index, so a slot whose text
            // found no teacher is listed too. A teacher in two slots of one record gives two
            // lines.
            if (fieldBytes(r.PR[k]) != abrev)
                continue;
            const double medias = duraciones(r);
            // medias is a double, so half-hours survive: 3 half-hours for 2 groups print as 3.0 h,
            // for 1 group as 1.5 h. The texts go through UTF-8 because QString::asprintf expects
            // it for %s.
            lineas << QString::asprintf("%d grups de %s niv %s cur %s (%2.1f h)", r.NGR[k],
                                        fromCp1252(fieldBytes(r.ASIG)).toUtf8().constData(),
                                        fromCp1252(fieldBytes(r.NIVEL)).toUtf8().constData(),
                                        fromCp1252(fieldBytes(r.CURSO)).toUtf8().constData(), medias / 2 * r.NGR[k]);
        }
    }
    return lineas;
}
