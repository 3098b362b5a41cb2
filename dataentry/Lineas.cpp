/*
 * Carries a class line between its Asig record and a row of the lines table, and supplies the key,
 * mask, default and filter rules for those columns. CamposLinea looks the fields up once;
 * LineaAFila writes a record through EscrituraLinea, and FilaALinea reads a row back, clearing the
 * record first and turning abbreviations into indices of the global tables. While a
 * RecorridoLineas lives, those lookups share its index through one static pointer. LineaAFila and
 * DerivadosAFila both take the sort keys from ClavesOrden, which relies on the record's indices
 * matching its texts.
 */
#include "dataentry/Lineas.h"

#include "core/Duraciones.h"
#include "core/Estructura.h"
#include "core/Patrones.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/dbase/EditMask.h"
#include "platform/dbase/RowView.h"
#include "platform/dbase/RowWriter.h"
#include "platform/dbase/Table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <span>
#include <type_traits>

namespace {

constexpr std::array<const char *, 5> camposAula{"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"};

// The text of a record's field up to its first NUL, read in place.
template <std::size_t N>
QByteArrayView texto(const char (&campo)[N])
{
    // The search is bounded by N, so a field filled to its last byte without a NUL yields all N
    // bytes.
    const void *nul = std::memchr(campo, '\0', N);
    return QByteArrayView(campo, nul ? static_cast<const char *>(nul) - campo : qsizetype(N));
}

// The blanks trimmed() takes off a text.
bool blanco(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool lleno(QByteArrayView t)
{
    return std::any_of(t.begin(), t.end(), [](char c) { return !blanco(c); });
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

// A number's text in decimal, at least ancho digits with zeros before, held
// in place for one write; none when default-built.
class Decimal
{
public:
    Decimal() = default;
    Decimal(int n, int ancho)
    {
        // to_chars writes no terminator, so the length comes from the returned pointer; 16 bytes
        // hold any 32-bit int with its sign.
        const int cifras = int(std::to_chars(std::begin(m_texto), std::end(m_texto), n).ptr - m_texto);
        const int ceros = std::max(ancho - cifras, 0);
        // The digits shift right before the zeros go in, and the ranges may overlap, hence
        // memmove. With ancho 3, 7 has one digit and two zeros and becomes "007"; 1234 needs no
        // zeros and stays whole.
        std::memmove(m_texto + ceros, m_texto, std::size_t(cifras));
        std::memset(m_texto, '0', std::size_t(ceros));
        m_largo = cifras + ceros;
    }
    // The view points into this object, so a temporary Decimal serves only within the expression
    // that creates it.
    operator QByteArrayView() const { return QByteArrayView(m_texto, m_largo); }

private:
    char m_texto[16]{};
    qsizetype m_largo = 0;
};

Decimal tresCifras(int n)
{
    return Decimal(n, 3);
}

// A connection number 1..999 as "%03d", or empty.
Decimal conexATexto(int n)
{
    return n >= 1 && n <= 999 ? tresCifras(n) : Decimal();
}

// A number field of the row: its decimal value when the whole text is one.
std::optional<int> numero(QByteArrayView t)
{
    // Mostly nothing or a few bare digits, read here in one pass; anything
    // else as Qt reads it, which finds no number in blanks alone.
    const char *p = t.begin();
    while (p != t.end() && blanco(*p))
        ++p;
    const char *const cifras = p;
    int valor = 0;
    // Nine digits at most keep valor within an int. A tenth stops the loop short of the end, and
    // the text goes to toInt, which reports overflow instead of wrapping.
    for (; p != t.end() && *p >= '0' && *p <= '9' && p - cifras < 9; ++p)
        valor = valor * 10 + (*p - '0');
    const bool vacio = p == cifras;
    while (p != t.end() && blanco(*p))
        ++p;
    // The whole text was blanks and digits: " 12 " gives 12 and blanks alone give nothing. A text
    // such as "-5" or "12a" goes on to Qt, which reads -5 from the first and refuses the second.
    if (p == t.end())
        return vacio ? std::nullopt : std::optional<int>(valor);
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// A value out of range is dropped, not clamped: with 1 to 999, "1000" gives Ninguno just as a
// blank does. The bounds must fit in 16 bits for the cast to keep the value.
std::int16_t entre(QByteArrayView t, int desde, int hasta)
{
    const std::optional<int> n = numero(t);
    return n && *n >= desde && *n <= hasta ? std::int16_t(*n) : std::int16_t(Ninguno);
}

// What the order keys ask of a room's text up to its NUL, seen in one pass.
struct VistaAula
{
    bool llena = false;   // a byte other than blanks
    bool comodin = false; // a '*'
};

template <std::size_t N>
VistaAula mirar(const char (&campo)[N])
{
    VistaAula vista;
    for (const char c : campo) {
        if (c == '\0')
            break;
        vista.llena = vista.llena || !blanco(c);
        vista.comodin = vista.comodin || c == '*';
    }
    return vista;
}

// An empty field gives NUL, which LineaAFila in turn writes as an empty text for TIPO and
// EDIFICIO.
char primero(QByteArrayView t)
{
    return t.isEmpty() ? '\0' : t.front();
}

// A text into a field of the record that VaciarLinea left zeroed: at most
// N - 1 bytes, so that it keeps its terminator, as setField leaves it.
template <std::size_t N>
void copiarEnVacio(char (&campo)[N], QByteArrayView t)
{
    const std::size_t n = std::min(std::size_t(t.size()), N - 1);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (n > 0)
        std::memcpy(campo, t.data(), n);
}

} // namespace

// Teacher and group keys are read through a.Prof and a.Grupo, so those indices must be resolved
// beforehand. Only the leading '*' of PROF is judged from the text.
ClavesOrdenLinea ClavesOrden(const Asig &a)
{
    ClavesOrdenLinea c{};
    c.profn = texto(a.PROF).startsWith('*') ? Indeterminado : numeroDe(Profes, a.Prof);
    c.grupn = numeroDe(Grupos, a.Grupo);
    int llenas = 0;
    bool comodin = false;
    for (const auto &aula : a.AULA) {
        const VistaAula vista = mirar(aula);
        llenas += vista.llena;
        comodin = comodin || vista.comodin;
    }
    // Two filled rooms, or a '*' in any slot, leave no single room to sort by. Otherwise only the
    // first slot is examined, so the rooms must already be packed to the front as FilaALinea
    // leaves them; the text must match a room exactly before the index a.Aula is used.
    if (llenas >= 2 || comodin)
        c.aulan = Indeterminado;
    else if (mirar(a.AULA[0]).llena && exacta(Aulas, texto(a.AULA[0])) != Ninguno)
        c.aulan = numeroDe(Aulas, a.Aula);
    else
        c.aulan = Ninguno;
    return c;
}

CamposLinea::CamposLinea(dbase::Table &lineas)
    : tabla(lineas), n(lineas.fieldByName("N")), id(lineas.fieldByName("ID")), asig(lineas.fieldByName("ASIG")),
      nomAsig(lineas.fieldByName("NOMASIG")), grup(lineas.fieldByName("GRUP")), prof(lineas.fieldByName("PROF")),
      aulas{&lineas.fieldByName(camposAula[0]), &lineas.fieldByName(camposAula[1]), &lineas.fieldByName(camposAula[2]),
            &lineas.fieldByName(camposAula[3]), &lineas.fieldByName(camposAula[4])},
      activ(lineas.fieldByName("ACTIV")), nalum(lineas.fieldByName("NALUM")), nhoras(lineas.fieldByName("NHORAS")),
      sesi(lineas.fieldByName("SESI")), tipo(lineas.fieldByName("TIPO")), ncon(lineas.fieldByName("NCON")),
      sesicon(lineas.fieldByName("SESICON")), nconflex(lineas.fieldByName("NCONFLEX")),
      nivelcon(lineas.fieldByName("NIVELCON")), edificio(lineas.fieldByName("EDIFICIO")), pref(lineas.fieldByName("PREF")),
      profn(lineas.fieldByName("PROFN")), grupn(lineas.fieldByName("GRUPN")), aulan(lineas.fieldByName("AULAN")),
      cuad1(lineas.fieldByName("CUAD1")), cuad2(lineas.fieldByName("CUAD2")), marca(lineas.fieldByName("MARCA")),
      cconcierto(lineas.fieldByName("CCONCIERTO"))
{
    using dbase::FieldType;
    // True when each listed field is writable and of one of the given types. A single field that
    // fails clears escribibles and sends the whole row through the field-by-field writers.
    const auto todos = [](std::initializer_list<const dbase::Field *> campos, std::initializer_list<FieldType> tipos) {
        return std::all_of(campos.begin(), campos.end(), [&](const dbase::Field *campo) {
            return !campo->isReadOnly() && std::find(tipos.begin(), tipos.end(), campo->type()) != tipos.end();
        });
    };
    // The three groups follow how EscrituraLinea lays bytes down: texto for character fields,
    // entero for numeric ones, logico for the mark. A field added to LineaAFila belongs in one of
    // them, or its type goes unchecked.
    escribibles = todos({&asig, &nomAsig, &grup, &prof, aulas[0], aulas[1], aulas[2], aulas[3], aulas[4], &activ,
                         &nalum, &nhoras, &sesi, &tipo, &ncon, &sesicon, &nconflex, &nivelcon, &edificio, &pref,
                         &cuad1, &cuad2, &cconcierto},
                        {FieldType::Character})
                  && todos({&n, &id, &profn, &grupn, &aulan}, {FieldType::Numeric, FieldType::Float})
                  && todos({&marca}, {FieldType::Logical});
}

void VaciarLinea(Asig &a)
{
    // Pref and Cuad lie together between the texts before them and MARCA;
    // the record has no padding of its own.
    static_assert(offsetof(Asig, Cuad) == offsetof(Asig, Pref) + sizeof a.Pref);
    // Together with the assertion above, this proves that Pref and Cuad are all that lies between
    // the two cleared ranges. A member placed among them would escape the clearing, so the build
    // stops instead.
    static_assert(offsetof(Asig, MARCA) == offsetof(Asig, Cuad) + sizeof a.Cuad);
    static_assert(std::is_trivially_copyable_v<Asig>);
    auto *bytes = reinterpret_cast<unsigned char *>(&a);
    // Two ranges are zeroed, from the start up to Pref and from MARCA to the end; what lies
    // between keeps its contents.
    std::memset(bytes, 0, offsetof(Asig, Pref));
    std::memset(bytes + offsetof(Asig, MARCA), 0, sizeof(Asig) - offsetof(Asig, MARCA));
    // The sentinels go in after the zeroing, which covers these members too.
    a.ID = Ninguno;
    a.NomAsg = a.Grupo = a.Prof = a.Aula = a.NomAsgActiv = Ninguno;
    a.NCON = a.NCONFLEX = a.NIVELCON = std::int16_t(Ninguno);
}

namespace {

// The row LineaAFila writes: laid out at the fields' offsets over the row
// blanked once when the table takes it so, each field by its own writer
// otherwise.
class EscrituraLinea
{
public:
    // A null m_fila selects the slower route in each writer below. It comes either from
    // escribibles being false or from the table giving no blank row.
    explicit EscrituraLinea(const CamposLinea &campos)
        : m_escritor(campos.tabla), m_fila(campos.escribibles ? m_escritor.blankInsertedRow() : nullptr)
    {
    }

    // A text on a blank field: only its bytes are copied.
    void texto(dbase::Field &campo, QByteArrayView t) const
    {
        if (!m_fila) {
            m_escritor.setBytes(campo, t);
            return;
        }
        // A text longer than the column is cut to its width; a shorter one leaves the blanks
        // already in the row after it.
        const qsizetype n = std::min<qsizetype>(t.size(), campo.size());
        if (n > 0)
            std::memcpy(m_fila + campo.offset(), t.data(), std::size_t(n));
        // The bytes went in behind the field's back, so the writer is told of the field here, even
        // when the text was empty.
        m_escritor.written(campo);
    }

    void entero(dbase::Field &campo, int n) const
    {
        if (!m_fila) {
            m_escritor.setInt(campo, n);
            return;
        }
        dbase::putInteger(m_fila + campo.offset(), campo.def(), n);
        m_escritor.written(campo);
    }

    void logico(dbase::Field &campo, bool b) const
    {
        if (!m_fila) {
            campo.setBool(b);
            return;
        }
        dbase::putLogical(m_fila + campo.offset(), b);
        m_escritor.written(campo);
    }

private:
    // Must stay declared before m_fila, whose initialiser calls it.
    dbase::RowWriter m_escritor;
    char *m_fila;
};

} // namespace

void LineaAFila(const Asig &a, int n, const CamposLinea &fila)
{
    const EscrituraLinea enFila(fila);
    enFila.entero(fila.n, n);
    enFila.entero(fila.id, a.ID);
    enFila.texto(fila.asig, texto(a.ASIG));
    // An index outside the subject names writes an empty name instead of reading past the table.
    const bool conNombre = IndiceValido(a.NomAsg) && a.NomAsg < int(NomAsgs.size());
    enFila.texto(fila.nomAsig, conNombre ? texto(NomAsgs[std::size_t(a.NomAsg)].NOMBRE) : QByteArrayView());
    enFila.texto(fila.grup, texto(a.GRUP));
    enFila.texto(fila.prof, texto(a.PROF));
    for (std::size_t i = 0; i < fila.aulas.size(); ++i)
        enFila.texto(*fila.aulas[i], texto(a.AULA[i]));
    enFila.texto(fila.activ, texto(a.ACTIV));
    // Zero pupils show as a blank, and FilaALinea reads a blank back as zero.
    enFila.texto(fila.nalum, a.NALUM == 0 ? Decimal() : Decimal(a.NALUM, 1));
    enFila.texto(fila.nhoras, texto(a.NHORAS));
    enFila.texto(fila.sesi, texto(a.SESI));
    enFila.texto(fila.tipo, QByteArrayView(&a.TIPO, a.TIPO ? 1 : 0));
    enFila.texto(fila.ncon, conexATexto(a.NCON));
    enFila.texto(fila.sesicon, texto(a.SESICON));
    enFila.texto(fila.nconflex, conexATexto(a.NCONFLEX));
    // Levels carry no leading zeros, so 5 is written "5", while connection 5 is written "005"; a
    // level outside 1 to 20 is left blank.
    enFila.texto(fila.nivelcon, a.NIVELCON >= 1 && a.NIVELCON <= 20 ? Decimal(a.NIVELCON, 1) : Decimal());
    enFila.texto(fila.edificio, QByteArrayView(&a.EDIFICIO, a.EDIFICIO ? 1 : 0));
    char pref[TamTextoPref]{};
    PrefATexto(a.Pref, pref);
    enFila.texto(fila.pref, texto(pref));
    const ClavesOrdenLinea c = ClavesOrden(a);
    enFila.entero(fila.profn, c.profn);
    enFila.entero(fila.grupn, c.grupn);
    enFila.entero(fila.aulan, c.aulan);
    // Each hour of the week takes two bytes of Cuad, and the clamp keeps the view inside the
    // array. The first 200 bytes go to CUAD1 and the rest to CUAD2: 5 days of 12 hours make 120
    // bytes, all in CUAD1, while 7 days of 15 would make 210 and put 10 in CUAD2, if Cuad holds
    // that many.
    const int largo = std::clamp(NumDias * NumHoras * 2, 0, int(sizeof a.Cuad));
    const QByteArrayView cuad(a.Cuad, largo);
    const qsizetype enCuad1 = std::min<qsizetype>(largo, 200);
    enFila.texto(fila.cuad1, cuad.first(enCuad1));
    enFila.texto(fila.cuad2, cuad.sliced(enCuad1));
    enFila.logico(fila.marca, a.MARCA != 0);
    enFila.texto(fila.cconcierto, texto(a.CCONCIERTO));
}

namespace {
// A plain pointer without locking, so walks and the reads that use them have to stay on one
// thread.
const AbreviaturasLinea *abreviaturasDelRecorrido = nullptr;
} // namespace

RecorridoLineas::RecorridoLineas()
    : m_anterior(abreviaturasDelRecorrido)
{
    // A walk opened inside another takes over until it ends, then the destructor puts the outer
    // index back. Walks must therefore end in the reverse order of their creation, as local
    // objects do.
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

// Outside a walk a fresh index is hashed from all four tables for this one row: always current,
// but costly when repeated over many rows.
void FilaALinea(const CamposLinea &fila, int id, Asig &a)
{
    if (const AbreviaturasLinea *delRecorrido = RecorridoLineas::abreviaturas())
        FilaALinea(fila, id, a, *delRecorrido);
    else
        FilaALinea(fila, id, a, AbreviaturasLinea{});
}

void FilaALinea(const CamposLinea &fila, int id, Asig &a, const AbreviaturasLinea &abreviaturas)
{
    // buscar may answer Indeterminado for a wildcard match; here that counts as no record, so a
    // group, teacher or room index comes only from an exact abbreviation.
    const auto sinComodin = [](const IndiceAbreviaturas &indice, QByteArrayView abrev) {
        const int i = indice.buscar(abrev, -1);
        return i == Indeterminado ? Ninguno : i;
    };
    // Read in place: the row stays where it is until the record is filled.
    const dbase::RowView enFila(fila.tabla);
    const auto leer = [&enFila](const dbase::Field &campo) { return enFila.storedBytes(campo); };
    // Has to come before any copy: copiarEnVacio writes no terminator and relies on the zeros
    // already there.
    VaciarLinea(a);
    a.ID = id;

    copiarEnVacio(a.ASIG, leer(fila.asig));
    a.NomAsg = abreviaturas.asignaturas.primera(texto(a.ASIG), -1);
    copiarEnVacio(a.GRUP, leer(fila.grup));
    a.Grupo = sinComodin(abreviaturas.grupos, texto(a.GRUP));
    copiarEnVacio(a.PROF, leer(fila.prof));
    a.Prof = texto(a.PROF).startsWith('*') ? Indeterminado : sinComodin(abreviaturas.profes, texto(a.PROF));

    // The filled rooms move to the front in their order, the empty ones after them.
    std::array<QByteArrayView, camposAula.size()> aulas;
    // Rooms "", "A1", "", "B2", "" become "A1", "B2" and three empty slots, with llenas at 2. The
    // unused views stay empty and copy nothing.
    std::size_t llenas = 0;
    for (const dbase::Field *campo : fila.aulas)
        if (const QByteArrayView t = leer(*campo); lleno(t))
            aulas[llenas++] = t;
    int comodines = 0;
    for (std::size_t i = 0; i < camposAula.size(); ++i)
        copiarEnVacio(a.AULA[i], aulas[i]);
    for (std::size_t i = 0; i < llenas; ++i)
        comodines += aulas[i].contains('*');
    // The same three cases as in ClavesOrden, so that the index and the sort key agree: no room,
    // several or a wildcard, or one room looked up by name.
    if (llenas == 0)
        a.Aula = Ninguno;
    else if (llenas >= 2 || comodines > 0)
        a.Aula = Indeterminado;
    else
        a.Aula = sinComodin(abreviaturas.aulas, aulas.front());

    copiarEnVacio(a.ACTIV, leer(fila.activ));
    a.NomAsgActiv = abreviaturas.asignaturas.primera(texto(a.ACTIV), -1);
    // A blank or unreadable count becomes 0, whereas the connection numbers below become Ninguno.
    a.NALUM = std::int16_t(numero(leer(fila.nalum)).value_or(0));
    copiarEnVacio(a.NHORAS, leer(fila.nhoras));
    copiarEnVacio(a.SESI, leer(fila.sesi));
    a.TIPO = primero(leer(fila.tipo));
    a.NCON = entre(leer(fila.ncon), 1, 999);
    copiarEnVacio(a.SESICON, leer(fila.sesicon));
    a.NCONFLEX = entre(leer(fila.nconflex), 1, 999);
    a.NIVELCON = entre(leer(fila.nivelcon), 1, 20);
    a.EDIFICIO = primero(leer(fila.edificio));
    a.MARCA = enFila.asBool(fila.marca) ? 1 : 0;
    const QByteArrayView concierto = leer(fila.cconcierto);
    copiarEnVacio(a.CCONCIERTO, concierto.first(std::min<qsizetype>(concierto.size(), 10)));
}

void DerivadosAFila(const Asig &a, dbase::Table &tabla)
{
    // All five slots are written, so a room that moved forward also disappears from its old
    // column.
    for (std::size_t i = 0; i < camposAula.size(); ++i)
        tabla.fieldByName(camposAula[i]).setBytes(texto(a.AULA[i]));
    const ClavesOrdenLinea c = ClavesOrden(a);
    tabla.fieldByName("PROFN").setInt(c.profn);
    tabla.fieldByName("GRUPN").setInt(c.grupn);
    tabla.fieldByName("AULAN").setInt(c.aulan);
    for (const auto &[campo, valor] : {std::pair{"NCON", a.NCON}, std::pair{"NCONFLEX", a.NCONFLEX}}) {
        // Without a valid number the row keeps whatever text it has.
        if (valor == Ninguno)
            continue;
        dbase::Field &f = tabla.fieldByName(campo);
        // "7" is rewritten as "007"; a field already in that form is not touched.
        if (f.asBytes() != QByteArrayView(tresCifras(valor)))
            f.setBytes(tresCifras(valor));
    }
}

QString SesionesPorDefecto(QStringView nhoras)
{
    // h counts half hours, so the limits 28 and 56 below stand for 14 and 28 hours.
    const int h = DuracionEnMedias(toCp1252(nhoras.toString()).toStdString());
    const QChar medio(0xBD);
    QString s;
    if (h > 56)
        return s;
    if (h <= 28) {
        // One '1' for each whole hour, then the mark for an odd half: 3.5 hours is h = 7 and gives
        // "111½".
        s.fill(u'1', h / 2);
        if (h % 2)
            s += medio;
        return s;
    }
    // Each '2' covers four halves and the switch adds what remains: 15.5 hours is h = 31, seven
    // '2' and a remainder of 3, giving "2222222" and then "1½".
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
    // Backspace passes before any rule is consulted, otherwise the numeric columns would refuse
    // it.
    if (tecla == u'\b')
        return tecla;
    for (const Regla &r : reglas) {
        if (campo != r.campo)
            continue;
        // isDigit also accepts digits of other scripts, so the ASCII bound is needed.
        if (tecla.isDigit() && tecla.unicode() < 128)
            return tecla;
        // strchr would find the terminator of otras for a NUL key, hence the explicit test against
        // it.
        if (tecla.unicode() < 128 && tecla != u'\0' && std::strchr(r.otras, char(tecla.unicode())))
            return tecla;
        if (r.medio && tecla == u'"')
            return QChar(0xBD);
        // The column has a rule and the key met none of it; columns absent from the table let
        // every key through.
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
        // Blanks alone add no term, but a value that counts is used untrimmed.
        if (valor.trimmed().isEmpty())
            return;
        QString v = valor;
        v.replace(u'\'', QStringLiteral("''"));
        // Both arguments are replaced in a single pass, so a "%1" inside the value stays as typed.
        terminos << QStringLiteral("%1='%2'").arg(QLatin1String(campo), v);
    };
    termino("ASIG", filtros.asig);
    termino("PROF", filtros.prof);
    termino("GRUP", filtros.grup);
    termino("AULA0", filtros.aula);
    bool esNumero = false;
    const int n = filtros.conex.trimmed().toInt(&esNumero);
    if (esNumero && n > 0 && n < 1000) {
        // A number past the end of Conexiones is treated as not flexible: "7" then gives
        // NCON='007'.
        const bool flexible = std::size_t(n) < Conexiones.size() && Conexiones[std::size_t(n)].Tipo != 0;
        terminos << QStringLiteral("%1='%2'").arg(flexible ? QStringLiteral("NCONFLEX") : QStringLiteral("NCON"),
                                                  QString::fromLatin1(QByteArrayView(tresCifras(n))));
    }
    return terminos.join(QStringLiteral(" AND "));
}
