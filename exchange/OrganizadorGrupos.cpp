#include "exchange/DialogoParametros.h"
#include "exchange/Importadores.h"
#include "exchange/TablasImportacion.h"
#include "exchange/ValoresCampo.h"

#include "core/Estructura.h"

#include "platform/MainWindowServices.h"

#include <array>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

using dbase::Field;
using dbase::Table;

constexpr int Casillas = 20;
// The connection numbers a class line can carry.
constexpr int MaxConexiones = 999;
// The longest run of equal digits a sessions text takes.
constexpr int MaxSesionesIguales = 14;

struct Grupo
{
    QByteArray clave; // shift, level, course and letter joined
    QByteArray abrev, nivel, curso;
};

std::vector<Grupo> leerGrupos(Table &grupos)
{
    Field &abrev = grupos.fieldByName("ABREV");
    std::array<Field *, 4> partes{&grupos.fieldByName("TURNO"), &grupos.fieldByName("NIVEL"),
                                  &grupos.fieldByName("CURSO"), &grupos.fieldByName("GRUPO")};
    std::vector<Grupo> lista;
    for (grupos.first(); !grupos.eof(); grupos.next()) {
        Grupo g{{}, abrev.asBytes(), partes[1]->asBytes(), partes[2]->asBytes()};
        for (Field *parte : partes)
            g.clave += parte->asBytes();
        lista.push_back(std::move(g));
    }
    return lista;
}

// The weekly hours of the first row of each level, course and subject, as written.
using HorasCurso = std::map<std::tuple<QByteArray, QByteArray, QByteArray>, QByteArray>;

HorasCurso leerHoras(Table &asigCur)
{
    Field &nivel = asigCur.fieldByName("NIVEL");
    Field &curso = asigCur.fieldByName("CURSO");
    Field &asig = asigCur.fieldByName("ASIG");
    Field &horas = asigCur.fieldByName("HORAS");
    HorasCurso mapa;
    for (asigCur.first(); !asigCur.eof(); asigCur.next())
        mapa.try_emplace({nivel.asBytes(), curso.asBytes(), asig.asBytes()}, horas.asBytes());
    return mapa;
}

// Numbers the connections 1, 2, ... in key order, up to the most a class
// line can carry; the file is rewritten in place. Answers the number of each
// key, the first row of a key winning.
std::unordered_map<QByteArray, QByteArray> numerarConexiones(Table &conex)
{
    Field &clave = conex.fieldByName("TNCCON");
    Field &numero = conex.fieldByName("NCON");
    int n = 0;
    for (conex.first(); !conex.eof() && n < MaxConexiones; conex.next()) {
        conex.edit();
        numero.setInt(++n);
        conex.post();
    }
    std::unordered_map<QByteArray, QByteArray> numeros;
    for (conex.first(); !conex.eof(); conex.next())
        numeros.try_emplace(clave.asBytes(), numero.asBytes());
    return numeros;
}

// Weekly hours split into sessions: double ones when the week has fewer days
// than hours, else single ones.
QByteArray sesiones(double horas)
{
    const int h = HorasEnteras(horas);
    if (h <= 0)
        return {};
    if (NumDias < horas) {
        QByteArray texto(std::min(h / 2, MaxSesionesIguales), '2');
        if (h % 2 == 1)
            texto += '1';
        return texto;
    }
    return QByteArray(std::min(h, MaxSesionesIguales), '1');
}

struct Casilla
{
    Field *asig, *con, *div;
};

class LineasDeGrupos
{
public:
    explicit LineasDeGrupos(Table &tipos) : m_tipos(tipos)
    {
        m_tncg = &tipos.fieldByName("TNCG");
        m_tnc = &tipos.fieldByName("TNC");
        for (int n = 1; n <= Casillas; ++n) {
            const QByteArray numero = QByteArray::number(n);
            m_casillas[n - 1] = {&tipos.fieldByName("ASIG" + numero), &tipos.fieldByName("CON" + numero),
                                 &tipos.fieldByName("DIV" + numero)};
        }
    }

    // Appends the class lines of every group type to salida.
    void escribir(Table &salida, const std::vector<Grupo> &grupos, const HorasCurso &horas,
                  const std::unordered_map<QByteArray, QByteArray> &conexiones)
    {
        std::unordered_map<QByteArray, std::vector<const Grupo *>> porClave;
        for (const Grupo &g : grupos)
            porClave[g.clave].push_back(&g);
        for (m_tipos.first(); !m_tipos.eof(); m_tipos.next()) {
            const auto encontrados = porClave.find(m_tncg->asBytes());
            if (encontrados == porClave.end())
                continue;
            const QByteArray tnc = m_tnc->asBytes();
            for (const Grupo *g : encontrados->second)
                for (const Casilla &casilla : m_casillas)
                    escribirCasilla(salida, *g, casilla, tnc, horas, conexiones);
        }
    }

private:
    void escribirCasilla(Table &salida, const Grupo &g, const Casilla &casilla, const QByteArray &tnc,
                         const HorasCurso &horas, const std::unordered_map<QByteArray, QByteArray> &conexiones)
    {
        const QByteArray asig = casilla.asig->asBytes();
        if (asig.isEmpty())
            return;
        // Separated, so that no two different slots read alike.
        if (!m_hechas.insert(g.clave + '\0' + asig + '\0' + casilla.div->asBytes()).second)
            return;
        salida.append();
        salida.fieldByName("N").setInt(m_fila + 1);
        salida.fieldByName("ID").setInt(m_fila);
        salida.fieldByName("ASIG").setBytes(asig);
        salida.fieldByName("GRUP").setBytes(g.abrev);
        salida.fieldByName("NALUM").setBytes(TextoEntero(0));
        if (const auto h = horas.find({g.nivel, g.curso, asig}); h != horas.end()) {
            const double semanales = NumeroComprobado(h->second, "HORAS", QStringLiteral("ASIGCURT"));
            const QByteArray sesi = sesiones(semanales);
            salida.fieldByName("NHORAS").setBytes(QByteArray::number(semanales, 'g', 15));
            salida.fieldByName("SESI").setBytes(sesi);
            const QByteArray con = casilla.con->asBytes();
            if (const auto c = conexiones.find(tnc + con); !con.isEmpty() && c != conexiones.end()) {
                salida.fieldByName("NCON").setBytes(c->second);
                salida.fieldByName("SESICON").setBytes(sesi);
            }
        }
        salida.post();
        ++m_fila;
    }

    Table &m_tipos;
    Field *m_tncg, *m_tnc;
    std::array<Casilla, Casillas> m_casillas{};
    std::set<QByteArray> m_hechas;
    int m_fila = 0;
};

void leerTiposDeGrupo()
{
    CarpetaIntercambio ztemp;
    if (!ztemp.tableExists(QStringLiteral("TIPGRUP")))
        return;
    // Everything is opened and read before the connections are numbered, so
    // that a table or field missing stops the import with CONEX untouched.
    Table tipos(ztemp.name(), QStringLiteral("TIPGRUP"));
    tipos.open();
    Table conex(ztemp.name(), QStringLiteral("CONEX"));
    conex.setIndexName(QStringLiteral("TNCCON"));
    conex.open();
    Table grupos(ztemp.name(), QStringLiteral("GRUPOST"));
    grupos.open();
    Table asigCur(ztemp.name(), QStringLiteral("ASIGCURT"));
    asigCur.open();
    LineasDeGrupos lineas(tipos);
    const std::vector<Grupo> listaGrupos = leerGrupos(grupos);
    const HorasCurso horas = leerHoras(asigCur);

    const auto conexiones = numerarConexiones(conex);
    EscrituraEntera escritura(BaseTrabajo(), QStringLiteral("asig.dbf"));
    BaseTrabajo().emptyTable(QStringLiteral("asig.dbf"));
    Table salida(BaseTrabajo().name(), QStringLiteral("asig.dbf"));
    salida.open();
    lineas.escribir(salida, listaGrupos, horas, conexiones);
    escritura.commit();
}

} // namespace

void ImportarDatosGrupos()
{
    VaciarNucleo();
    ConfirmarParametros();
    AbrirDocumentoImportado();
    BusyStatus ocupado(TextoImportando());
    LeerTablasIntercambio();
    leerTiposDeGrupo();
}
