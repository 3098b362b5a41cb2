#include "document/EscritorDocumento.h"

#include "core/Conexiones.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/BinaryStream.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <array>

namespace {

// Records 0 to n - 1 of a table.
template <class R>
bool escribirTabla(BinaryWriter &out, const std::vector<R> &tabla, int n, int limite)
{
    if (n < 0 || n > limite || std::size_t(n) > tabla.size())
        return false;
    for (int i = 0; i < n; ++i)
        EscribirRegistro(out, tabla[std::size_t(i)]);
    return out.ok();
}

int bitsOpciones()
{
    const auto bit = [](std::int32_t opcion, int peso) { return opcion != 0 ? peso : 0; };
    return bit(NoNuevosNomasgProfGrupAula, 1) + bit(AulasAlter, 2) + bit(UsarBandas, 4)
        + bit(UsarNombresAsig, 8) + bit(UsarConcierto, 16);
}

QByteArray cabecera()
{
    const std::array<std::int32_t, ItemsCabecera> items = {
        NumDias,       NumHoras,      NNomAsgs,     NGrupos,           NProfes,     NAulas,
        NAsigs,        NAsigProfs,    UltimaSesion, NTextosLibres,     Cortes[0],   Cortes[1],
        Cortes[2],     Cortes[3],     Cortes[4],    Cortes[5],         MaxHorasDia, MinHorasDia,
        MediasHoras,   SesionesMitadHora, VistaPrGrAs, ProfIndet,     AulaIndet,   ConexFlex,
        MacrosPref,    bitsOpciones(), NAsigDeparts, NConciertos,      0,           0,
    };
    QByteArray texto(FirmaArchivo);
    for (const std::int32_t item : items)
        texto.append(' ').append(QByteArray::number(item));
    return texto.append(' ');
}

// What a connection header says in the file: the rows of its grid and the
// columns cut to the last one a class line uses. A connection without a
// whole grid is stored as 0 rows and 0 columns, so that no reader looks for
// cells that are not there.
struct CorteRejilla
{
    std::int32_t filas = 0;
    std::int32_t columnas = 0;
};

CorteRejilla cortar(int n)
{
    const Conex &c = Conexiones[std::size_t(n)];
    const std::vector<CeldaConex> &rejilla = RejillasConex[std::size_t(n)];
    if (c.Filas <= 0 || c.Filas > MaxFilasConex || c.Columnas <= 0
        || rejilla.size() < std::size_t(c.Filas + 1) * std::size_t(c.Columnas))
        return {};
    int ultima = -1;
    for (int fila = 0; fila < c.Filas; ++fila) {
        for (int col = c.Columnas - 1; col > ultima; --col) {
            const std::int32_t asig = rejilla[std::size_t(fila) * std::size_t(c.Columnas) + std::size_t(col)].Asig;
            if (asig >= 0 && asig < MaxAsigs) {
                ultima = col;
                break;
            }
        }
    }
    // A reader takes at most a week's width; cells past it could not be
    // placed anyway.
    const int usadas = ultima < 0 ? 1 : ultima + 1;
    return {c.Filas, std::min(usadas, ColumnasRejillaConex())};
}

// Rows 0 to filas, each as its first columnas + 1 cells. The extra cell of a
// row is the first one of the next row, and that of the summary row the one
// cell the grid keeps past its end.
bool escribirRejilla(BinaryWriter &out, int n, const CorteRejilla &corte)
{
    const std::vector<CeldaConex> &rejilla = RejillasConex[std::size_t(n)];
    const std::size_t ancho = std::size_t(Conexiones[std::size_t(n)].Columnas);
    CeldaConex vacia{};
    VaciarCeldaConex(vacia);
    for (int fila = 0; fila <= corte.filas; ++fila) {
        for (int col = 0; col <= corte.columnas; ++col) {
            const std::size_t i = std::size_t(fila) * ancho + std::size_t(col);
            EscribirRegistro(out, i < rejilla.size() ? rejilla[i] : vacia);
        }
    }
    return out.ok();
}

bool escribirConexiones(BinaryWriter &out)
{
    if (Conexiones.size() != std::size_t(MaxConexiones) || RejillasConex.size() != Conexiones.size())
        return false;
    std::vector<CorteRejilla> cortes(Conexiones.size());
    for (int n = 0; n < MaxConexiones; ++n) {
        cortes[std::size_t(n)] = cortar(n);
        Conex cabeceraConex = Conexiones[std::size_t(n)];
        cabeceraConex.Filas = cortes[std::size_t(n)].filas;
        cabeceraConex.Columnas = cortes[std::size_t(n)].columnas;
        EscribirRegistro(out, cabeceraConex);
    }
    for (int n = 0; n < MaxConexiones; ++n) {
        if (cortes[std::size_t(n)].filas > 0 && !escribirRejilla(out, n, cortes[std::size_t(n)]))
            return false;
    }
    return out.ok();
}

bool escribirSesiones(BinaryWriter &out)
{
    for (int i = 0; i <= UltimaSesion; ++i) {
        Sesion *s = ObtenerSesion(i);
        if (!s)
            return false;
        s->Flags &= std::uint8_t(~FlagMovida);
        Sesion guardada = *s;
        guardada.Flags &= FlagsDocumento;
        EscribirRegistro(out, guardada);
    }
    return out.ok();
}

bool escribirTextosLibres(BinaryWriter &out)
{
    for (const TextoLibre &t : TextosLibres)
        if (t.Slot != -1)
            EscribirRegistro(out, t);
    return out.ok();
}

} // namespace

int ColumnasRejillaConex()
{
    return NumDias * NumHoras * (MediasHoras + 1);
}

bool EscribirDocumento(QIODevice &destino)
{
    NTextosLibres = int(std::ranges::count_if(TextosLibres, [](const TextoLibre &t) { return t.Slot != -1; }));
    // Built in memory and handed over in one write; the large tables are
    // reserved for at once.
    QByteArray documento = cabecera();
    documento.reserve(documento.size() + qsizetype(sizeof(Asig)) * NAsigs + qsizetype(sizeof(Sesion)) * (UltimaSesion + 1)
                      + qsizetype(sizeof(Entidad) + sizeof(ComentarioEnt)) * (NGrupos + NProfes + NAulas)
                      + qsizetype(sizeof(NomAsg)) * NNomAsgs + qsizetype(sizeof(AsigProf)) * NAsigProfs);
    BinaryWriter out(documento);
    const int comentarios = NGrupos + NProfes + NAulas;
    const bool escrito = escribirTabla(out, NomAsgs, NNomAsgs, MaxNomAsgs)
        && escribirTabla(out, Grupos, NGrupos, MaxGrupos) && escribirTabla(out, Profes, NProfes, MaxProfes)
        && escribirTabla(out, Aulas, NAulas, MaxAulas) && escribirTabla(out, Asigs, NAsigs, MaxAsigs)
        && escribirTabla(out, AsigProfs, NAsigProfs, MaxAsigProfs)
        && escribirTabla(out, AsigDeparts, NAsigDeparts, MaxAsigDeparts)
        && escribirTabla(out, Conciertos, NConciertos, MaxConciertos) && escribirConexiones(out)
        && out.write(ComentarioSoluc[1]) && escribirSesiones(out) && out.write(ComentarioSoluc[0])
        && escribirTextosLibres(out) && escribirTabla(out, ComentariosEnt, comentarios, MaxComentariosEnt);
    return escrito && destino.write(documento) == documento.size();
}
