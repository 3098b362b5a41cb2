#include "generation/SlotsTomados.h"

#include "generation/Conflictos.h"
#include "generation/GenerationRun.h"
#include "generation/PruebasColocacion.h"
#include "generation/Reparto.h"

#include "core/Anillos.h"

#include <algorithm>

namespace {

using Bits = Ocupacion::BitsCapa;
constexpr int NumPalabras = Ocupacion::PalabrasCapa;

Bits &operator|=(Bits &a, const Bits &b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] |= b[i];
    return a;
}

// Bit i of the result is bit i + n of b (b read as zeros outside), for n of
// either sign.
Bits desplazados(const Bits &b, int n)
{
    if (n == 0)
        return b;
    Bits r{};
    const auto palabra = [&](int i) { return i >= 0 && i < NumPalabras ? b[std::size_t(i)] : 0; };
    const int w = n >= 0 ? n / 64 : -((-n + 63) / 64);
    const int k = n - w * 64; // 0..63
    for (int i = 0; i < NumPalabras; ++i) {
        r[std::size_t(i)] = palabra(i + w) >> k;
        if (k != 0)
            r[std::size_t(i)] |= palabra(i + w + 1) << (64 - k);
    }
    return r;
}

// The bits [desde, hasta) set, clipped to the words.
Bits rango(int desde, int hasta)
{
    Bits r{};
    desde = std::max(desde, 0);
    hasta = std::min(hasta, NumPalabras * 64);
    if (desde >= hasta)
        return r;
    const int primera = desde / 64;
    const int ultima = (hasta - 1) / 64;
    for (int i = primera; i <= ultima; ++i)
        r[std::size_t(i)] = ~std::uint64_t(0);
    r[std::size_t(primera)] &= ~std::uint64_t(0) << (desde % 64);
    r[std::size_t(ultima)] &= ~std::uint64_t(0) >> (63 - (hasta - 1) % 64);
    return r;
}

// The slots a whole number of steps into the day when a day has an even
// number of cells: with a step of two, the even ones.
Bits alineados(int paso)
{
    Bits r;
    r.fill(paso == 1 ? ~std::uint64_t(0) : 0x5555555555555555u);
    return r;
}

const Ocupacion *rejillaDe(const std::vector<Ocupacion> &rejillas, std::int32_t i)
{
    return i == Ninguno ? nullptr : &rejillas[std::size_t(i)];
}

// The starts at which piece p needs a held cell or cannot start at all.
Bits tomadosPieza(const Sesion &p)
{
    const int u = PasoSlots();
    const int semana = SlotsSemana();
    const int desplazamiento = (p.Desplazamiento + p.Pieza) * u;
    const int longitud = LongitudPrueba(p);

    // The held slots, as a start on the same step of the day reads them.
    Bits tomadas{};
    if (const Ocupacion *grupo = rejillaDe(OcupacionGrupos, GrupoEfectivo(p)))
        for (int capa = 0; capa < std::min(grupo->capas(), NumMarcos); ++capa)
            tomadas |= grupo->tomadas(capa);
    const int capaPropia = UsarBandas ? (p.Banda == 1 ? 1 : 0) : 0;
    if (const Ocupacion *prof = rejillaDe(OcupacionProfes, ProfEfectivo(p));
        prof && capaPropia < std::min(prof->capas(), NumMarcos)) {
        const Bits &suyas = prof->tomadas(capaPropia);
        const Bits paso = alineados(u);
        for (std::size_t i = 0; i < tomadas.size(); ++i)
            tomadas[i] |= suyas[i] & paso[i];
    }

    // A cell start k of the piece reads: k, k + u, ... up to its length.
    const int celdas = (longitud + u - 1) / u;
    Bits desdeInicio = celdas > 0 ? tomadas : Bits{};
    for (int hechas = 1; hechas < celdas;) {
        const int mas = std::min(hechas, celdas - hechas);
        desdeInicio |= desplazados(desdeInicio, mas * u);
        hechas += mas;
    }
    Bits r = desplazados(desdeInicio, desplazamiento);
    // Starts whose cells fall before or past the week.
    r |= rango(0, -desplazamiento);
    r |= rango(semana - desplazamiento - longitud + 1, NumPalabras * 64);
    return r;
}

} // namespace

void SlotsTomados::calcular(int sesion)
{
    m_bits = {};
    RecorrerAnillo(sesion, [&](int, const Sesion &p) {
        if (PiezaReal(p))
            m_bits |= tomadosPieza(p);
        return true;
    });
}

bool RechazoHoja::leerSinEfectos(const GenerationRun &run)
{
    if (m_sinEfectos == Desconocido)
        m_sinEfectos = JuicioSinEfectos(run, m_sesion) ? Sin : Con;
    if (m_sinEfectos == Con)
        return false;
    if (!m_tomadosAlDia) {
        m_tomados.calcular(m_sesion);
        m_tomadosAlDia = true;
    }
    return true;
}

bool RechazoHoja::rechazaLeyendo(const GenerationRun &run, int slot)
{
    return leerSinEfectos(run) && (m_tomados.tomado(slot) || m_materias.dada(run, slot));
}

bool RechazoHoja::rechazaTodas(const GenerationRun &run, const Ocupacion::BitsCapa &inicios)
{
    return leerSinEfectos(run) && m_tomados.tomados(inicios);
}

void MateriasDadas::leerAnillo()
{
    m_num = 0;
    const int u = PasoSlots();
    RecorrerAnillo(m_sesion, [&](int i, const Sesion &q) {
        // As judging: the rule is for real pieces not of type B that have a
        // group.
        const std::int32_t g = PiezaReal(q) && q.TIPO != 'B' ? GrupoEfectivo(q) : Ninguno;
        if (g == Ninguno)
            return true;
        if (m_num == MaxPiezas) {
            m_num = 0;
            return false;
        }
        const Ocupacion &grupo = OcupacionGrupos[std::size_t(g)];
        m_piezas[std::size_t(m_num++)] = {i, (q.Desplazamiento + q.Pieza) * u, &grupo,
                                          std::min(grupo.capas(), NumMarcos), {}, 0};
        return true;
    });
}

bool MateriasDadas::dada(const GenerationRun &run, int slot)
{
    if (m_num < 0)
        leerAnillo();
    const int n = 2 * NumHoras;
    for (int i = 0; i < m_num; ++i) {
        Pieza &p = m_piezas[std::size_t(i)];
        const int inicio = slot + p.desplazamiento;
        const int dia = inicio >= 0 && inicio < SlotsSemana() ? inicio / n : MaxDias;
        if (dia >= MaxDias)
            continue;
        const std::uint64_t sello = p.grupo->sello();
        if (p.sellos[std::size_t(dia)] != sello) {
            const bool dada =
                AnilloConMateria(run.cache, Sesiones[std::size_t(p.sesion)], *p.grupo, p.capas, dia * n) >= 0;
            p.dadas = std::uint8_t(dada ? p.dadas | 1u << dia : p.dadas & ~(1u << dia));
            p.sellos[std::size_t(dia)] = sello;
        }
        if ((p.dadas >> dia) & 1)
            return true;
    }
    return false;
}
