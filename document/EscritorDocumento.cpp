#include "document/EscritorDocumento.h"

#include "core/Conexiones.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/BinaryStream.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <span>

namespace {

// Records 0 to n - 1 of a table.
template <class R>
bool escribirTabla(BinaryWriter &out, const std::vector<R> &tabla, int n, int limite)
{
    if (n < 0 || n > limite || std::size_t(n) > tabla.size())
        return false;
    return EscribirRegistros(out, std::span(tabla).first(std::size_t(n)));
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
    const std::size_t celdas = std::size_t(corte.columnas) + 1;
    for (int fila = 0; fila <= corte.filas; ++fila) {
        // The cells the grid holds, then empty ones for those past its end.
        const std::size_t desde = std::min(std::size_t(fila) * ancho, rejilla.size());
        const std::size_t guardadas = std::min(celdas, rejilla.size() - desde);
        EscribirRegistros(out, std::span(rejilla).subspan(desde, guardadas));
        for (std::size_t col = guardadas; col < celdas; ++col)
            EscribirRegistro(out, vacia);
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

// Pieces 0 to UltimaSesion with their stored flags only; the search-attempt
// bit is cleared in memory as well. A run of pieces that hold no other flag
// goes straight from the table; a piece with a flag kept only in memory
// goes as a copy without it.
bool escribirSesiones(BinaryWriter &out)
{
    const std::size_t n = std::size_t(std::max(UltimaSesion + 1, 0));
    if (n > std::size_t(MaxSesiones) || n > Sesiones.size())
        return false;
    const std::span<const Sesion> piezas = std::span(Sesiones).first(n);
    std::size_t desde = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Sesion &s = Sesiones[i];
        s.Flags &= std::uint8_t(~FlagMovida);
        if ((s.Flags & ~FlagsDocumento) == 0)
            continue;
        EscribirRegistros(out, piezas.subspan(desde, i - desde));
        Sesion guardada = s;
        guardada.Flags &= FlagsDocumento;
        EscribirRegistro(out, guardada);
        desde = i + 1;
    }
    EscribirRegistros(out, piezas.subspan(desde));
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
    // Straight to the device, which gathers the small writes: the tables go
    // whole, each from its own memory.
    BinaryWriter out(destino);
    const QByteArray textoCabecera = cabecera();
    const int comentarios = NGrupos + NProfes + NAulas;
    return out.writeBytes(textoCabecera.constData(), std::size_t(textoCabecera.size()))
        && escribirTabla(out, NomAsgs, NNomAsgs, MaxNomAsgs)
        && escribirTabla(out, Grupos, NGrupos, MaxGrupos) && escribirTabla(out, Profes, NProfes, MaxProfes)
        && escribirTabla(out, Aulas, NAulas, MaxAulas) && escribirTabla(out, Asigs, NAsigs, MaxAsigs)
        && escribirTabla(out, AsigProfs, NAsigProfs, MaxAsigProfs)
        && escribirTabla(out, AsigDeparts, NAsigDeparts, MaxAsigDeparts)
        && escribirTabla(out, Conciertos, NConciertos, MaxConciertos) && escribirConexiones(out)
        && out.write(ComentarioSoluc[1]) && escribirSesiones(out) && out.write(ComentarioSoluc[0])
        && escribirTextosLibres(out) && escribirTabla(out, ComentariosEnt, comentarios, MaxComentariosEnt)
        && out.flush();
}
