#include "core/EstadoAsignaClav.h"

#include "core/Conexiones.h"
#include "core/Estructura.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace {

template <class T>
std::span<std::byte> bytesDe(T &valor)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return std::as_writable_bytes(std::span(&valor, 1));
}

template <class T>
std::span<const std::byte> bytesDe(const T &valor)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return std::as_bytes(std::span(&valor, 1));
}

// The first cuenta records of tabla, as far as it reaches.
template <class T>
std::span<const T> enUso(const std::vector<T> &tabla, int cuenta)
{
    return std::span(tabla).first(std::size_t(std::clamp(cuenta, 0, int(tabla.size()))));
}

// The class lines the assignment works on.
int lineas()
{
    return std::min({NAsigs, MaxAsigs, int(Asigs.size())});
}

// A class line up to its patterns: every field the assignment reads or
// writes lies before them.
std::span<const std::byte> claveDe(const Asig &a)
{
    return bytesDe(a).first(offsetof(Asig, Pref));
}

// Everything the assignment reads, in a fixed order; a table's size goes
// before its records, so that records of two tables never line up
// differently. Records past a table's count are never read. The values it
// only ever sets, and its results in the line records and the connections,
// are here too: a call that finds them changed starts over.
template <class F>
void recorrerLeido(F &&pieza)
{
    const auto registros = [&pieza](auto tabla) {
        pieza(bytesDe(tabla.size()));
        pieza(std::as_bytes(tabla));
    };
    const auto tablas = [&](const auto &lista) {
        pieza(bytesDe(lista.size()));
        for (const auto &tabla : lista)
            registros(std::span(tabla));
    };

    for (const std::int32_t *valor : {&NumDias, &NumHoras, &MediasHoras, &UsarBandas})
        pieza(bytesDe(*valor));
    for (const int *cuenta : {&NAsigs, &NNomAsgs, &NGrupos, &NProfes, &NAulas, &NAsigProfs})
        pieza(bytesDe(*cuenta));
    for (const std::int32_t *valor : {&ProfIndet, &AulaIndet, &AulasAlter, &ConexFlex})
        pieza(bytesDe(*valor));
    pieza(bytesDe(ConexARedistribuir));

    pieza(bytesDe(Asigs.size()));
    for (const Asig &a : enUso(Asigs, lineas()))
        pieza(claveDe(a));
    registros(enUso(NomAsgs, NNomAsgs));
    registros(enUso(Grupos, NGrupos));
    registros(enUso(Profes, NProfes));
    registros(enUso(Aulas, NAulas));
    registros(enUso(AsigProfs, NAsigProfs));
    pieza(bytesDe(AuxAsigs.size()));
    registros(std::span(std::as_const(Conexiones)));
    registros(std::span(std::as_const(CopiaConexiones)));
    registros(std::span(std::as_const(NMiembrosConex)));
    tablas(MiembrosConex);
    tablas(RejillasConex);
    tablas(RejillasCopiaConex);
    pieza(bytesDe(MarcosHorarios));
    pieza(bytesDe(MarcoEnUso));
    pieza(bytesDe(SolapeMarcos));
}

// What the assignment writes before it reads it: the working record of
// every line but its line number, which it keeps, and the count of the
// session series.
template <class F>
void recorrerEscrito(F &&pieza)
{
    const int n = std::min(lineas(), int(AuxAsigs.size()));
    for (int i = 0; i < n; ++i)
        pieza(bytesDe(AuxAsigs[std::size_t(i)]).subspan(offsetof(AuxAsig, FilaAsigProf)));
    pieza(bytesDe(ContadorSerie));
}

template <class Recorrer, class Copia>
bool copiar(Recorrer &&recorrer, Copia &destino)
{
    std::size_t total = 0;
    recorrer([&total](std::span<const std::byte> bytes) { total += bytes.size(); });
    if (!destino.dimensionar(total))
        return false;
    std::byte *hasta = destino.bytes().data();
    recorrer([&hasta](std::span<const std::byte> bytes) {
        if (!bytes.empty())
            hasta = static_cast<std::byte *>(std::memcpy(hasta, bytes.data(), bytes.size())) + bytes.size();
    });
    return true;
}

} // namespace

bool EstadoAsignaClav::Copia::dimensionar(std::size_t tamano)
{
    if (tamano > m_capacidad) {
        m_datos.reset();
        m_tamano = m_capacidad = 0;
        try {
            m_datos = std::make_unique_for_overwrite<std::byte[]>(tamano);
        } catch (const std::bad_alloc &) {
            return false;
        }
        m_capacidad = tamano;
    }
    m_tamano = tamano;
    return true;
}

void EstadoAsignaClav::guardar()
{
    m_hayGuardado = copiar([](auto &&pieza) { recorrerLeido(pieza); }, m_leido)
        && copiar([](auto &&pieza) { recorrerEscrito(pieza); }, m_escrito);
}

bool EstadoAsignaClav::sinCambios() const
{
    if (!m_hayGuardado)
        return false;
    const std::span<const std::byte> leido = m_leido.bytes();
    std::size_t desde = 0;
    bool iguales = true;
    recorrerLeido([&](std::span<const std::byte> bytes) {
        iguales = iguales && desde + bytes.size() <= leido.size()
            && (bytes.empty() || std::memcmp(leido.data() + desde, bytes.data(), bytes.size()) == 0);
        desde += bytes.size();
    });
    return iguales && desde == leido.size();
}

bool EstadoAsignaClav::recuperar()
{
    if (!sinCambios())
        return false;
    // The same lines and the same table sizes: the pieces are as long as
    // when they were kept.
    const std::byte *desde = m_escrito.bytes().data();
    recorrerEscrito([&desde](std::span<std::byte> bytes) {
        if (!bytes.empty())
            std::memcpy(bytes.data(), desde, bytes.size());
        desde += bytes.size();
    });
    return true;
}

void EstadoAsignaClav::olvidar()
{
    m_hayGuardado = false;
}

EstadoAsignaClav &UltimaAsignaClav()
{
    static EstadoAsignaClav ultima;
    return ultima;
}
