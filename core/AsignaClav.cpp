#include "core/AsignaClav.h"

#include "core/Conexiones.h"
#include "core/Duraciones.h"
#include "core/EstadoAsignaClav.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Patrones.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The 100th class line of a connection stops the key assignment.
constexpr int MaxMiembrosConex = 100;
// A session list keeps this many entries before its terminating 0.
constexpr int MaxElementosLista = 14;

using Cuentas = std::array<int, MaxConexiones>;

// The lines ObtenerAsig gives from 0 up to the first it refuses.
template <class F>
void paraCadaLinea(F &&f)
{
    const int n = std::min({NAsigs, MaxAsigs, int(Asigs.size())});
    for (int i = 0; i < n; ++i)
        f(i, Asigs[std::size_t(i)]);
}

// Free records inside the count are no class lines: they join no
// connection and count no sessions.
template <class F>
void paraCadaLineaEnUso(F &&f)
{
    paraCadaLinea([&f](int i, Asig &a) {
        if (a.ID < Ninguno)
            f(i, a);
    });
}

template <class T>
void liberar(std::vector<T> &v)
{
    std::vector<T>().swap(v);
}

// A group outside frame 1 counts as frame 0, as the placement reads it.
int marcoDe(const Entidad &grupo)
{
    return grupo.BANDAH == 1 ? 1 : 0;
}

// The tables every class line looks its abbreviations up in.
struct Indices
{
    IndiceAbreviaturas nomAsgs{NomAsgs};
    IndiceAbreviaturas grupos{Grupos};
    IndiceAbreviaturas profes{Profes};
    IndiceAbreviaturas aulas{Aulas};
};

void resolverClaves(Asig &a, const Indices &indices)
{
    a.NomAsg = indices.nomAsgs.primera(QByteArrayView(a.ASIG), -1);
    a.Grupo = indices.grupos.buscar(QByteArrayView(a.GRUP), -1);
    a.Prof = indices.profes.buscar(QByteArrayView(a.PROF), -1);
    const auto aulas = std::ranges::count_if(a.AULA, [](const char(&aula)[11]) { return aula[0] != '\0'; });
    a.Aula = aulas > 1 ? Indeterminado : indices.aulas.buscar(QByteArrayView(a.AULA[0]), -1);

    if (aulas > 1)
        AulasAlter = 1;
    if (a.Aula == Indeterminado)
        AulaIndet = 1;
    if (a.Prof == Indeterminado)
        ProfIndet = 1;
    if (EnConexionFlexible(a))
        ConexFlex = 1;
}

// Longer texts are cut to what the list holds; returns the entries kept.
int llenarLista(std::uint8_t (&lista)[15], std::string_view texto)
{
    int n = 0;
    for (LectorSesiones lector(texto); n < MaxElementosLista && !lector.fin(); ++n) {
        const std::uint8_t e = lector.siguiente();
        if (e == 0)
            break;
        lista[n] = e;
    }
    return n;
}

// A bracketed stretch is one block, every length outside brackets another.
int contarBloques(const std::uint8_t (&lista)[15])
{
    int bloques = 0;
    bool entre = false;
    for (int n = 0; n < MaxElementosLista && lista[n] != 0; ++n) {
        const std::uint8_t e = lista[n];
        if (!entre && e == '(') {
            entre = true;
            ++bloques;
        } else if (entre && e == ')') {
            entre = false;
        } else if (!entre && e >= 1 && e <= 19) {
            ++bloques;
        }
    }
    return bloques;
}

void prepararAuxAsig(AuxAsig &x, const Asig &a)
{
    const std::int32_t linea = x.Linea;
    x = AuxAsig{};
    x.Linea = linea;

    const Entidad *grupo = EntidadValida(Grupos, a.Grupo);
    x.MarcoAsig = std::uint8_t(UsarBandas && grupo ? marcoDe(*grupo) : 0);
    x.FilaAsigProf = BuscarFilaAsigProf(a);
    x.NElemSesi = llenarLista(x.ListaSesi, TextoCampo(a.SESI));
    const int n = llenarLista(x.ListaSesiCon, TextoCampo(a.SESICON));
    x.NSesiCon = int(std::count_if(x.ListaSesiCon, x.ListaSesiCon + n, EsLongitudSesion));
    x.NBloquesCon = contarBloques(x.ListaSesiCon);
}

// Fills cuentas with the members of every connection; returns the first
// connection that reaches the limit, -1 when none does. Lines in an ordinary
// connection only come first, then the flexible ones, then the ordinary
// connections of lines that are in both kinds.
int contarMiembros(Cuentas &cuentas)
{
    cuentas.fill(0);
    int llena = -1;
    const auto pasada = [&](auto conexDe) {
        paraCadaLineaEnUso([&](int, const Asig &a) {
            const int c = conexDe(a);
            if (llena < 0 && c > 0 && ++cuentas[std::size_t(c)] >= MaxMiembrosConex)
                llena = c;
        });
    };
    pasada([](const Asig &a) { return EnConexionOrdinaria(a) && !EnConexionFlexible(a) ? int(a.NCON) : 0; });
    pasada([](const Asig &a) { return EnConexionFlexible(a) ? int(a.NCONFLEX) : 0; });
    pasada([](const Asig &a) { return EnConexionOrdinaria(a) && EnConexionFlexible(a) ? int(a.NCON) : 0; });
    return llena;
}

void copiarConexiones()
{
    for (std::size_t c = 0; c < MaxConexiones; ++c) {
        const Conex &h = Conexiones[c];
        CopiaConexiones[c] = h;
        liberar(RejillasCopiaConex[c]);
        if (h.Filas <= 0 || h.Columnas <= 0 || RejillasConex[c].empty())
            continue;
        CeldaConex vacia;
        VaciarCeldaConex(vacia);
        std::vector<CeldaConex> copia(std::size_t(h.Filas + 1) * std::size_t(h.Columnas) + 1, vacia);
        const std::size_t n = std::min(copia.size() - 1, RejillasConex[c].size());
        std::copy_n(RejillasConex[c].begin(), n, copia.begin());
        RejillasCopiaConex[c] = std::move(copia);
    }
}

void vaciarCopiaConexiones()
{
    for (std::size_t c = 0; c < CopiaConexiones.size(); ++c) {
        CopiaConexiones[c].Filas = CopiaConexiones[c].Columnas = CopiaConexiones[c].Tipo = 0;
        liberar(RejillasCopiaConex[c]);
    }
}

void construirMiembros(const Cuentas &cuentas)
{
    for (std::size_t c = 0; c < MaxConexiones; ++c) {
        Conex &h = Conexiones[c];
        h.Filas = h.Columnas = h.Tipo = 0;
        liberar(MiembrosConex[c]);
        liberar(RejillasConex[c]);
        NMiembrosConex[c] = 0;
    }
    for (std::size_t c = 0; c < MaxConexiones; ++c)
        if (cuentas[c] > 0)
            MiembrosConex[c].assign(std::size_t(cuentas[c]) + 1, -1);

    const auto agregar = [](int c, int linea) {
        MiembrosConex[std::size_t(c)][NMiembrosConex[std::size_t(c)]++] = linea;
    };
    paraCadaLineaEnUso([&](int i, const Asig &a) {
        if (EnConexionOrdinaria(a)) {
            agregar(a.NCON, i);
            Conexiones[std::size_t(a.NCON)].Tipo = 0;
        }
        if (EnConexionFlexible(a)) {
            agregar(a.NCONFLEX, i);
            // The user fixed the arrangement of this one; it stays fixed.
            Conexiones[std::size_t(a.NCONFLEX)].Tipo = CopiaConexiones[std::size_t(a.NCONFLEX)].Tipo == 2 ? 2 : 1;
        }
    });
}

// The sessions a week of the line's subject in its group. Inside an ordinary
// connection the connected sessions of the lines of one subject and group
// run at the same time, so they count once.
void calcularSesionesSemana()
{
    // The lines with a group add their sessions into the slot of their
    // subject and group, found by hash in a table never more than half full;
    // then each takes its slot's sum.
    struct Materia
    {
        std::uint64_t clave;
        int sesiones;
        bool usada;
    };
    const std::size_t tam = std::bit_ceil(2 * std::size_t(std::max(NAsigs, 1)));
    const int desplazamiento = 64 - std::countr_zero(tam);
    std::vector<Materia> materias(tam);
    std::vector<std::pair<int, std::size_t>> lineas; // (line, its slot)
    lineas.reserve(tam / 2);
    paraCadaLineaEnUso([&](int i, const Asig &a) {
        if (a.Grupo == Ninguno)
            return;
        const std::uint64_t clave = (std::uint64_t(std::uint32_t(a.NomAsg)) << 32) | std::uint32_t(a.Grupo);
        // Fibonacci hashing: the top bits of the product spread the pairs.
        std::size_t k = std::size_t((clave * 0x9E3779B97F4A7C15ull) >> desplazamiento);
        while (materias[k].usada && materias[k].clave != clave)
            k = (k + 1) & (tam - 1);
        Materia &m = materias[k];
        if (!m.usada)
            m = {clave, 0, true};
        m.sesiones += AuxAsigs[std::size_t(i)].NElemSesi;
        lineas.emplace_back(i, k);
    });
    for (const auto &[linea, k] : lineas)
        AuxAsigs[std::size_t(linea)].SesionesSemana = materias[k].sesiones;

    paraCadaLineaEnUso([](int i, const Asig &a) {
        if (!EnConexionOrdinaria(a))
            return;
        int mayor = 0;
        int sueltas = 0;
        for (const std::int32_t m : MiembrosConex[std::size_t(a.NCON)]) {
            const Asig *otra = ObtenerAsig(m);
            if (!otra)
                break;
            if (otra->NomAsg != a.NomAsg || otra->Grupo != a.Grupo)
                continue;
            const AuxAsig &x = AuxAsigs[std::size_t(m)];
            mayor = std::max(mayor, int(x.NSesiCon));
            sueltas += x.NElemSesi - x.NSesiCon;
        }
        AuxAsigs[std::size_t(i)].SesionesSemana = mayor + sueltas;
    });
}

// The digits of texto after any leading blanks; 0 when there are none.
int numero(std::string_view texto)
{
    std::size_t i = 0;
    while (i < texto.size() && texto[i] == ' ')
        ++i;
    int valor = 0;
    for (; i < texto.size() && texto[i] >= '0' && texto[i] <= '9'; ++i)
        valor = valor * 10 + (texto[i] - '0');
    return valor;
}

void ponerDura60(FilaMarco &f)
{
    std::ranges::fill(f.DURA, '\0');
    std::memcpy(f.DURA, "60", 2);
    f.LongDura = 2;
}

// HORA is "hh:mm" with blanks where the user typed no digit.
void calcularMinutos(FilaMarco &f)
{
    for (const int i : {0, 1, 3, 4})
        if (f.HORA[i] == ' ')
            f.HORA[i] = '0';
    f.HORA[2] = ':';
    const std::string_view hora = TextoCampo(f.HORA);
    f.InicioMin = 60 * numero(hora.substr(0, 2)) + numero(hora.size() > 3 ? hora.substr(3, 2) : std::string_view());

    if (TextoCampo(f.DURA).empty())
        ponerDura60(f);
    f.DuracionMin = numero(TextoCampo(f.DURA));
    if (f.DuracionMin == 0) {
        ponerDura60(f);
        f.DuracionMin = 60;
    }
}

void marcarMarcosEnUso()
{
    std::ranges::fill(MarcoEnUso, 0);
    if (!UsarBandas) {
        MarcoEnUso[0] = 1;
        return;
    }
    for (int g = 0; g < std::min(NGrupos, int(Grupos.size())); ++g)
        if (Grupos[std::size_t(g)].ID < Ninguno)
            MarcoEnUso[marcoDe(Grupos[std::size_t(g)])] = 1;
}

void avisarDemasiados(int conex)
{
    char texto[TamTextoIdioma];
    FormatoIdioma(texto, "SDemasAsigConect", "Demasiadas asignaturas conectadas (mas de 100) en conexi\xF3n %d", conex);
    char titulo[TamTextoIdioma];
    Mensaje(texto, TextoIdioma("SAtencion", "Atenci\xF3n", titulo), MB_OK | MB_ICONERROR);
}

} // namespace

std::int32_t BuscarFilaAsigProf(const Asig &a)
{
    const Entidad *grupo = EntidadValida(Grupos, a.Grupo);
    if (a.PROF[0] != '*' || !grupo)
        return Ninguno;
    const std::string_view nivel = TextoCampo(grupo->DatosGrupo.NIVEL);
    const std::string_view curso = TextoCampo(grupo->DatosGrupo.CURSO);
    for (int f = 0; f < std::min(NAsigProfs, int(AsigProfs.size())); ++f) {
        const AsigProf &ap = AsigProfs[std::size_t(f)];
        if (ap.ID < Ninguno && ap.NomAsg == a.NomAsg && TextoCampo(ap.NIVEL) == nivel && TextoCampo(ap.CURSO) == curso)
            return f;
    }
    return Ninguno;
}

int AsignaClav()
{
    if (!ClavesPendientes)
        return 1;
    char texto[TamTextoIdioma];
    const BusyStatus trabajando(TextoIdioma("STrabajando", " - Trabajando . . .", texto));
    if (UltimaAsignaClav().recuperar())
        return 1;
    UltimaAsignaClav().olvidar();

    if (AuxAsigs.empty()) {
        try {
            AuxAsigs.assign(MaxAsigs + 5, AuxAsig{});
        } catch (const std::bad_alloc &) {
            mainWindowServices().MemoriaInsuficiente("EN ASIGNACLAV 1");
            return 0;
        }
    }

    {
        const Indices indices;
        paraCadaLinea([&indices](int, Asig &a) { resolverClaves(a, indices); });
    }
    paraCadaLinea([](int i, const Asig &a) { prepararAuxAsig(AuxAsigs[std::size_t(i)], a); });

    // Counted before anything of the previous call is touched, so that a
    // refusal leaves its member lists and grids as they were.
    Cuentas cuentas;
    if (const int llena = contarMiembros(cuentas); llena >= 0) {
        avisarDemasiados(llena);
        VaciarAuxAsigs();
        return 0;
    }

    try {
        copiarConexiones();
        construirMiembros(cuentas);
    } catch (const std::bad_alloc &) {
        vaciarCopiaConexiones();
        mainWindowServices().MemoriaInsuficiente("EN ASIGNACLAV 2");
        LiberarAuxAsigs();
        return 0;
    }
    calcularSesionesSemana();

    for (int c = 0; c < MaxConexiones; ++c) {
        CrearRejillaConex(c);
        // A grid that could not be allocated freed the working records:
        // nothing further can be built on them.
        if (AuxAsigs.empty()) {
            vaciarCopiaConexiones();
            return 0;
        }
    }
    for (int c = 0; c < MaxConexiones; ++c)
        AgruparColumnasConex(c);
    vaciarCopiaConexiones();

    for (auto &marco : MarcosHorarios)
        for (FilaMarco &fila : marco)
            calcularMinutos(fila);
    marcarMarcosEnUso();
    CalcularSolapeMarcos();
    UltimaAsignaClav().guardar();
    return 1;
}

void CalcularSolapeMarcos()
{
    std::memset(SolapeMarcos, 0, sizeof SolapeMarcos);
    const int paso = MediasHoras ? 1 : 2;
    for (int ma = 0; ma < NumMarcos; ++ma) {
        for (int mb = 0; mb < NumMarcos; ++mb) {
            if (!MarcoEnUso[ma] || !MarcoEnUso[mb])
                continue;
            for (int a = 0; a < FilasMarco; a += paso) {
                const int a0 = MarcosHorarios[ma][a].InicioMin;
                const int a1 = a0 + MarcosHorarios[ma][a].DuracionMin;
                for (int b = 0; b < FilasMarco; b += paso) {
                    const int b0 = MarcosHorarios[mb][b].InicioMin;
                    const int b1 = b0 + MarcosHorarios[mb][b].DuracionMin;
                    const bool solapan = (b0 == a0 && b1 == a1) || (a0 <= b0 && b0 < a1) || (a0 < b1 && b1 <= a1);
                    SolapeMarcos[ma][mb][a][b] = solapan ? 1 : 0;
                }
            }
        }
    }
}
