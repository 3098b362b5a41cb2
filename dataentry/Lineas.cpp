#include "dataentry/Lineas.h"

#include "core/Duraciones.h"
#include "core/Estructura.h"
#include "core/Patrones.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/dbase/EditMask.h"
#include "platform/dbase/Table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace {

constexpr std::array<const char *, 5> camposAula{"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"};

// The text of a record's field up to its first NUL, read in place.
template <std::size_t N>
QByteArrayView texto(const char (&campo)[N])
{
    const void *nul = std::memchr(campo, '\0', N);
    return QByteArrayView(campo, nul ? static_cast<const char *>(nul) - campo : qsizetype(N));
}

bool lleno(QByteArrayView t)
{
    return !t.trimmed().isEmpty();
}

// The N of record i of tabla, or Ninguno when i names no record in use.
int numeroDe(const std::vector<Entidad> &tabla, int i)
{
    if (!IndiceValido(i) || std::size_t(i) >= tabla.size() || tabla[std::size_t(i)].ID == Ninguno)
        return Ninguno;
    return tabla[std::size_t(i)].N;
}

// Exact abbreviation only: a wildcard match names no record here.
int exacta(const std::vector<Entidad> &tabla, QByteArrayView abrev)
{
    const int i = BuscarEntidad(tabla, abrev, -1);
    return i == Indeterminado ? Ninguno : i;
}

QByteArray tresCifras(int n)
{
    return QByteArray::number(n).rightJustified(3, '0');
}

// A connection number 1..999 as "%03d", or empty.
QByteArray conexATexto(int n)
{
    return n >= 1 && n <= 999 ? tresCifras(n) : QByteArray();
}

// A number field of the row: its decimal value when the whole text is one.
std::optional<int> numero(QByteArrayView t)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::int16_t entre(QByteArrayView t, int desde, int hasta)
{
    const std::optional<int> n = numero(t);
    return n && *n >= desde && *n <= hasta ? std::int16_t(*n) : std::int16_t(Ninguno);
}

char primero(QByteArrayView t)
{
    return t.isEmpty() ? '\0' : t.front();
}

} // namespace

ClavesOrdenLinea ClavesOrden(const Asig &a)
{
    ClavesOrdenLinea c{};
    c.profn = texto(a.PROF).startsWith('*') ? Indeterminado : numeroDe(Profes, a.Prof);
    c.grupn = numeroDe(Grupos, a.Grupo);
    int llenas = 0;
    bool comodin = false;
    for (const auto &aula : a.AULA) {
        const QByteArrayView t = texto(aula);
        llenas += lleno(t);
        comodin = comodin || t.contains('*');
    }
    if (llenas >= 2 || comodin)
        c.aulan = Indeterminado;
    else if (lleno(texto(a.AULA[0])) && exacta(Aulas, texto(a.AULA[0])) != Ninguno)
        c.aulan = numeroDe(Aulas, a.Aula);
    else
        c.aulan = Ninguno;
    return c;
}

void LineaAFila(const Asig &a, int n, dbase::Table &tabla)
{
    const auto poner = [&tabla](const char *campo, QByteArrayView valor) { tabla.fieldByName(campo).setBytes(valor); };
    tabla.fieldByName("N").setInt(n);
    tabla.fieldByName("ID").setInt(a.ID);
    poner("ASIG", texto(a.ASIG));
    const bool conNombre = IndiceValido(a.NomAsg) && a.NomAsg < int(NomAsgs.size());
    poner("NOMASIG", conNombre ? texto(NomAsgs[std::size_t(a.NomAsg)].NOMBRE) : QByteArrayView());
    poner("GRUP", texto(a.GRUP));
    poner("PROF", texto(a.PROF));
    for (std::size_t i = 0; i < camposAula.size(); ++i)
        poner(camposAula[i], texto(a.AULA[i]));
    poner("ACTIV", texto(a.ACTIV));
    poner("NALUM", a.NALUM == 0 ? QByteArray() : QByteArray::number(a.NALUM));
    poner("NHORAS", texto(a.NHORAS));
    poner("SESI", texto(a.SESI));
    poner("TIPO", QByteArrayView(&a.TIPO, a.TIPO ? 1 : 0));
    poner("NCON", conexATexto(a.NCON));
    poner("SESICON", texto(a.SESICON));
    poner("NCONFLEX", conexATexto(a.NCONFLEX));
    poner("NIVELCON", a.NIVELCON >= 1 && a.NIVELCON <= 20 ? QByteArray::number(a.NIVELCON) : QByteArray());
    poner("EDIFICIO", QByteArrayView(&a.EDIFICIO, a.EDIFICIO ? 1 : 0));
    char pref[TamTextoPref]{};
    PrefATexto(a.Pref, pref);
    poner("PREF", fieldBytes(pref));
    const ClavesOrdenLinea c = ClavesOrden(a);
    tabla.fieldByName("PROFN").setInt(c.profn);
    tabla.fieldByName("GRUPN").setInt(c.grupn);
    tabla.fieldByName("AULAN").setInt(c.aulan);
    const int largo = std::clamp(NumDias * NumHoras * 2, 0, int(sizeof a.Cuad));
    const QByteArray cuad(a.Cuad, largo);
    poner("CUAD1", cuad.left(200));
    poner("CUAD2", cuad.mid(200));
    tabla.fieldByName("MARCA").setBool(a.MARCA != 0);
    poner("CCONCIERTO", texto(a.CCONCIERTO));
}

namespace {
const AbreviaturasLinea *abreviaturasDelRecorrido = nullptr;
} // namespace

RecorridoLineas::RecorridoLineas()
    : m_anterior(abreviaturasDelRecorrido)
{
    abreviaturasDelRecorrido = &m_abreviaturas;
}

RecorridoLineas::~RecorridoLineas()
{
    abreviaturasDelRecorrido = m_anterior;
}

const AbreviaturasLinea *RecorridoLineas::abreviaturas()
{
    return abreviaturasDelRecorrido;
}

void FilaALinea(dbase::Table &tabla, int id, Asig &a)
{
    if (const AbreviaturasLinea *delRecorrido = RecorridoLineas::abreviaturas())
        FilaALinea(tabla, id, a, *delRecorrido);
    else
        FilaALinea(tabla, id, a, AbreviaturasLinea{});
}

void FilaALinea(dbase::Table &tabla, int id, Asig &a, const AbreviaturasLinea &abreviaturas)
{
    const auto sinComodin = [](const IndiceAbreviaturas &indice, QByteArrayView abrev) {
        const int i = indice.buscar(abrev, -1);
        return i == Indeterminado ? Ninguno : i;
    };
    // Read in place: the row stays where it is until the record is filled.
    const auto leer = [&tabla](const char *campo) { return tabla.fieldByName(campo).storedBytes(); };
    char pref[TamPref];
    char cuad[TamCuad];
    std::copy(std::begin(a.Pref), std::end(a.Pref), pref);
    std::copy(std::begin(a.Cuad), std::end(a.Cuad), cuad);
    a = Asig{};
    std::copy(std::begin(pref), std::end(pref), a.Pref);
    std::copy(std::begin(cuad), std::end(cuad), a.Cuad);
    a.NomAsg = a.Grupo = a.Prof = a.Aula = a.NomAsgActiv = Ninguno;
    a.NCON = a.NCONFLEX = a.NIVELCON = std::int16_t(Ninguno);
    a.ID = id;

    setField(a.ASIG, leer("ASIG"));
    a.NomAsg = abreviaturas.asignaturas.primera(texto(a.ASIG), -1);
    setField(a.GRUP, leer("GRUP"));
    a.Grupo = sinComodin(abreviaturas.grupos, texto(a.GRUP));
    setField(a.PROF, leer("PROF"));
    a.Prof = texto(a.PROF).startsWith('*') ? Indeterminado : sinComodin(abreviaturas.profes, texto(a.PROF));

    // The filled rooms move to the front in their order, the empty ones after them.
    std::array<QByteArrayView, camposAula.size()> aulas;
    std::size_t llenas = 0;
    for (const char *campo : camposAula)
        if (const QByteArrayView t = leer(campo); lleno(t))
            aulas[llenas++] = t;
    int comodines = 0;
    for (std::size_t i = 0; i < camposAula.size(); ++i) {
        setField(a.AULA[i], aulas[i]);
        comodines += aulas[i].contains('*');
    }
    if (llenas == 0)
        a.Aula = Ninguno;
    else if (llenas >= 2 || comodines > 0)
        a.Aula = Indeterminado;
    else
        a.Aula = sinComodin(abreviaturas.aulas, aulas.front());

    // The rest in the order of the row's fields, each found at the first look.
    setField(a.ACTIV, leer("ACTIV"));
    a.NomAsgActiv = abreviaturas.asignaturas.primera(texto(a.ACTIV), -1);
    a.NALUM = std::int16_t(numero(leer("NALUM")).value_or(0));
    setField(a.NHORAS, leer("NHORAS"));
    setField(a.SESI, leer("SESI"));
    a.TIPO = primero(leer("TIPO"));
    a.NCON = entre(leer("NCON"), 1, 999);
    setField(a.SESICON, leer("SESICON"));
    a.NCONFLEX = entre(leer("NCONFLEX"), 1, 999);
    a.NIVELCON = entre(leer("NIVELCON"), 1, 20);
    a.EDIFICIO = primero(leer("EDIFICIO"));
    a.MARCA = tabla.fieldByName("MARCA").asBool() ? 1 : 0;
    const QByteArrayView concierto = leer("CCONCIERTO");
    setField(a.CCONCIERTO, concierto.first(std::min<qsizetype>(concierto.size(), 10)));
}

void DerivadosAFila(const Asig &a, dbase::Table &tabla)
{
    for (std::size_t i = 0; i < camposAula.size(); ++i)
        tabla.fieldByName(camposAula[i]).setBytes(texto(a.AULA[i]));
    const ClavesOrdenLinea c = ClavesOrden(a);
    tabla.fieldByName("PROFN").setInt(c.profn);
    tabla.fieldByName("GRUPN").setInt(c.grupn);
    tabla.fieldByName("AULAN").setInt(c.aulan);
    for (const auto &[campo, valor] : {std::pair{"NCON", a.NCON}, std::pair{"NCONFLEX", a.NCONFLEX}}) {
        if (valor == Ninguno)
            continue;
        dbase::Field &f = tabla.fieldByName(campo);
        if (f.asBytes() != tresCifras(valor))
            f.setBytes(tresCifras(valor));
    }
}

QString SesionesPorDefecto(QStringView nhoras)
{
    const int h = DuracionEnMedias(toCp1252(nhoras.toString()).toStdString());
    const QChar medio(0xBD);
    QString s;
    if (h > 56)
        return s;
    if (h <= 28) {
        s.fill(u'1', h / 2);
        if (h % 2)
            s += medio;
        return s;
    }
    s.fill(u'2', h / 4);
    switch (h % 4) {
    case 1: s += medio; break;
    case 2: s += u'1'; break;
    case 3: s += u'1'; s += medio; break;
    default: break;
    }
    return s;
}

std::optional<QChar> TeclaLinea(QByteArrayView campo, QChar tecla)
{
    struct Regla
    {
        const char *campo;
        const char *otras; // allowed besides the digits
        bool medio;        // '"' gives the half-hour mark
    };
    static constexpr Regla reglas[] = {
        {"NALUM", "", false},   {"NCON", "", false}, {"NCONFLEX", "", false}, {"NHORAS", "", true},
        {"SESI", ".", true},    {"SESICON", ".()", true},
    };
    if (tecla == u'\b')
        return tecla;
    for (const Regla &r : reglas) {
        if (campo != r.campo)
            continue;
        if (tecla.isDigit() && tecla.unicode() < 128)
            return tecla;
        if (tecla.unicode() < 128 && tecla != u'\0' && std::strchr(r.otras, char(tecla.unicode())))
            return tecla;
        if (r.medio && tecla == u'"')
            return QChar(0xBD);
        return std::nullopt;
    }
    return tecla;
}

QString MascaraLinea(QByteArrayView campo, bool tablaAsig)
{
    if (campo == "NALUM" || campo == "NCON" || (tablaAsig && campo == "NCONFLEX"))
        return QStringLiteral("#[#][#]");
    if (campo == "NHORAS")
        return QStringLiteral("*3[#,\u00BD]");
    if (campo == "SESI")
        return QStringLiteral("*28[#,\u00BD,.]");
    if (campo == "SESICON")
        return QStringLiteral("*28[#,(,),\u00BD,.]");
    return {};
}

bool CabeEnMascara(QByteArrayView campo, bool tablaAsig, const QString &texto)
{
    const QString mascara = MascaraLinea(campo, tablaAsig);
    return mascara.isEmpty() || texto.isEmpty() || dbase::EditMask(mascara).accepts(texto);
}

QString ExpresionFiltroCombos(const FiltrosAsig &filtros)
{
    QStringList terminos;
    const auto termino = [&terminos](const char *campo, const QString &valor) {
        if (valor.trimmed().isEmpty())
            return;
        QString v = valor;
        v.replace(u'\'', QStringLiteral("''"));
        terminos << QStringLiteral("%1='%2'").arg(QLatin1String(campo), v);
    };
    termino("ASIG", filtros.asig);
    termino("PROF", filtros.prof);
    termino("GRUP", filtros.grup);
    termino("AULA0", filtros.aula);
    bool esNumero = false;
    const int n = filtros.conex.trimmed().toInt(&esNumero);
    if (esNumero && n > 0 && n < 1000) {
        const bool flexible = std::size_t(n) < Conexiones.size() && Conexiones[std::size_t(n)].Tipo != 0;
        terminos << QStringLiteral("%1='%2'").arg(flexible ? QStringLiteral("NCONFLEX") : QStringLiteral("NCON"),
                                                  QString::fromLatin1(tresCifras(n)));
    }
    return terminos.join(QStringLiteral(" AND "));
}
