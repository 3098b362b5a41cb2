/*
 * Carries department rows between the AsigDeparts records in memory and the table behind
 * TablaAsigDepart. The ID field ties a row to its record index, while N is just its place in the
 * numbering. AsigDepartATabla writes the records in use, and AsigDepartsAMemoria frees the records
 * and reads the rows back one by one through AsigDepartAMemoria. NAsigDeparts is kept one past the
 * highest record in use, so free records may lie below it.
 */
#include "dataentry/FilasDepart.h"

#include "dataentry/ComunDatos.h"
#include "dataentry/LlenadoTablas.h"

#include "database/Comprobar.h"
#include "database/VentanaPrincipal.h"

#include "core/Duraciones.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Table.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

constexpr int Profesores = 10;

QByteArray numerado(const char *base, int k)
{
    // Index k counts from 0 and the field names from 1: PR with k = 0 gives PR1, with k = 9 PR10.
    return base + QByteArray::number(k + 1);
}

bool sinAsignatura(const QByteArray &asig)
{
    return asig.isEmpty() || asig == "-" || asig == ".";
}

} // namespace

void AsigDepartATabla()
{
    dbase::Table &t = dm().TablaAsigDepart;
    const LlenadoTabla llenado(t);
    int n = 0;
    for (int i = 0; i < std::min(NAsigDeparts, MaxAsigDeparts); ++i) {
        const AsigDepart &r = AsigDeparts[std::size_t(i)];
        if (r.ID == Ninguno)
            continue;
        t.append();
        // N moves on only for records in use: with records 0 and 2 used and 1 free, the rows get N
        // 1 and 2 but ID 0 and 2.
        t.fieldByName("N").setInt(++n);
        t.fieldByName("ID").setInt(r.ID);
        t.fieldByName("DEPART").setBytes(fieldBytes(r.DEPART));
        t.fieldByName("MARCA").setBool(r.MARCA != 0);
        t.fieldByName("ASIG").setBytes(fieldBytes(r.ASIG));
        t.fieldByName("NIVEL").setBytes(fieldBytes(r.NIVEL));
        t.fieldByName("CURSO").setBytes(fieldBytes(r.CURSO));
        t.fieldByName("NHORAS").setBytes(fieldBytes(r.NHORAS));
        t.fieldByName("SESI").setBytes(fieldBytes(r.SESI));
        // A zero character means no type and is stored as an empty field; the reading side turns
        // empty back into zero.
        t.fieldByName("TIPO").setBytes(r.TIPO ? QByteArray(1, r.TIPO) : QByteArray());
        t.fieldByName("NGRUPOS").setInt(r.NGRUPOS);
        t.fieldByName("THORAS").setInt(r.THORAS);
        t.fieldByName("GRUPOS").setBytes(fieldBytes(r.GRUPOS));
        t.fieldByName("PROFINDET").setBool(r.PROFINDET != 0);
        for (int k = 0; k < Profesores; ++k) {
            t.fieldByName(numerado("PR", k)).setBytes(fieldBytes(r.PR[k]));
            t.fieldByName(numerado("NGR", k)).setInt(r.NGR[k]);
            t.fieldByName(numerado("GR", k)).setBytes(fieldBytes(r.GR[k]));
        }
        t.post();
    }
}

void AsigDepartAMemoria(int id)
{
    if (id < 0 || id >= MaxAsigDeparts)
        return;
    dbase::Table &t = dm().TablaAsigDepart;
    const auto texto = [&t](const char *campo) { return t.fieldByName(campo).asBytes().trimmed(); };
    const QByteArray asig = texto("ASIG");
    if (sinAsignatura(asig))
        return;
    AsigDepart &r = AsigDeparts[std::size_t(id)];
    // The record is emptied first, so teacher slots skipped further down keep their empty values
    // and not those of an earlier row.
    r = AsigDepartVacia();
    r.ID = id;
    NumFilaAsigDepart[std::size_t(id)] = t.fieldByName("N").asInt();
    setField(r.DEPART, texto("DEPART"));
    r.MARCA = t.fieldByName("MARCA").asBool() ? 1 : 0;
    setField(r.ASIG, asig);
    // The search takes the text as the record holds it after setField, not the field's own bytes.
    r.NomAsg = BuscarNomAsg(fieldBytes(r.ASIG), Ninguno);
    setField(r.NIVEL, texto("NIVEL"));
    setField(r.CURSO, texto("CURSO"));
    setField(r.NHORAS, texto("NHORAS"));
    setField(r.SESI, texto("SESI"));
    const QByteArray tipo = texto("TIPO");
    r.TIPO = tipo.isEmpty() ? '\0' : tipo[0];
    r.NGRUPOS = t.fieldByName("NGRUPOS").asInt();
    // The conversion cuts towards zero: 7.5 becomes 7.
    r.THORAS = std::int32_t(t.fieldByName("THORAS").asDouble());
    setField(r.GRUPOS, texto("GRUPOS"));
    r.PROFINDET = t.fieldByName("PROFINDET").asBool() ? 1 : 0;
    for (int k = 0; k < Profesores; ++k) {
        setField(r.PR[k], texto(numerado("PR", k).constData()));
        const QByteArray pr = fieldBytes(r.PR[k]);
        // A pattern that several teachers match (Indeterminado) names none.
        const int indice = pr.isEmpty() ? Ninguno : BuscarEntidad(Profes, pr, Ninguno);
        if (indice < 0 || indice >= MaxProfes)
            continue;
        r.Prof[k] = indice;
        r.NGR[k] = texto(numerado("NGR", k).constData()).toInt();
        setField(r.GR[k], texto(numerado("GR", k).constData()));
    }
    // The count only grows here: with 3 records counted, id 4 makes it 5 and id 1 leaves it at 3.
    NAsigDeparts = std::max(NAsigDeparts, id + 1);
}

void AsigDepartsAMemoria()
{
    dbase::Table &t = dm().TablaAsigDepart;
    // Records are freed before any row is read, so one whose row is gone from the table doesn't
    // survive.
    std::fill_n(AsigDeparts.begin(), std::min(MaxAsigDeparts, int(AsigDeparts.size())), AsigDepartVacia());
    if (!t.isActive())
        t.open();
    // The filter may show one department alone, so it is lifted for the pass; the guard puts it
    // back on leaving, also when a row throws.
    const dbase::Table::FilterState filtro = t.filterState();
    t.setFiltered(false);
    const auto restaurar = qScopeGuard([&t, &filtro] { t.setFilterState(filtro); });
    NAsigDeparts = 0;
    CadaFila(t, [&t] { AsigDepartAMemoria(t.fieldByName("ID").asInt()); });
    ventanaPrincipal().AjustarPaneles();
}

void RecontarAsigDeparts()
{
    NAsigDeparts = 0;
    // The last record in use decides: with 0 and 3 in use and 1 and 2 free, the count is 4.
    for (int i = 0; i < std::min(MaxAsigDeparts, int(AsigDeparts.size())); ++i)
        if (AsigDeparts[std::size_t(i)].ID != Ninguno)
            NAsigDeparts = i + 1;
}

double HorasTotalesFila(const QByteArray &nhoras, int ngrupos)
{
    // The duration comes in half-hours, hence the division: a text worth 3 halves with 2 groups
    // gives 2 * 3 / 2.0 = 3 hours.
    return ngrupos * DuracionEnMedias(std::string_view(nhoras.constData(), std::size_t(nhoras.size()))) / 2.0;
}

QString FiltroDepart(const QByteArray &dep)
{
    // A quote inside the name would end the literal early; doubled, D'A becomes DEPART='D''A'.
    return QStringLiteral("DEPART='") + fromCp1252(dep).replace(u'\'', QStringLiteral("''")) + u'\'';
}
