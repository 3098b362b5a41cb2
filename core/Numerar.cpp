/*
 * Works out how hard each class line is to place and leaves Dificultades sorted by increasing
 * value. Numerar assigns the keys, allocates the working tables, runs the installed checks, turns
 * their measurements into one value per line and sorts. The stages communicate through the global
 * vectors below, so their order is fixed: valorLinea reads what the checks have measured. The load
 * tables are freed at the end, while the hours, the group weights and the sorted order remain.
 */
#include "core/Numerar.h"

#include "core/AsignaClav.h"
#include "core/Conexiones.h"
#include "core/Duraciones.h"
#include "core/Idioma.h"
#include "core/Medidas.h"
#include "core/Patrones.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/MainWindowServices.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <utility>
#include <vector>

// Until Numerar sorts it, record i belongs to class line i. Afterwards the line must be read from
// the record's Asig field.
std::vector<DificultadAsig> Dificultades;
std::vector<UsoAula> AuxAulas;
std::vector<std::int32_t> AuxProfes;
std::vector<std::int32_t> HorasProf;
std::vector<std::int32_t> HorasGrupo;
std::vector<std::int32_t> HorasAula;
std::vector<std::uint8_t> PonderacionGrupo;
// The loads added to a line's value. They start at zero, and MedirLineas itself writes just
// CargaConex, so the other three contribute nothing unless something else fills them.
std::vector<float> CargaGrupo;
std::vector<float> CargaProf;
std::vector<float> CargaAula;
std::vector<float> CargaConex;

std::uint8_t PreguntarComprobaciones = 1;

namespace {

// A session list keeps this many entries before its terminating 0.
constexpr int MaxElementosLista = 14;

// The checks used when none are installed: they measure the lines and test nothing further.
class SoloMedidas : public ComprobacionesPrevias
{
public:
    int Pruebas() override { return MedirLineas(); }
};

SoloMedidas soloMedidas;
// Null selects soloMedidas. The pointer is not owned, so an installed object must outlive its use
// or be replaced first.
ComprobacionesPrevias *instaladas = nullptr;

template <class T>
void liberar(std::vector<T> &tabla)
{
    std::vector<T>().swap(tabla);
}

// Allocated and zeroed; false after telling the user where memory ran out.
template <class T>
bool reservar(std::vector<T> &tabla, std::size_t n, const char *lugar)
{
    try {
        tabla.assign(n, T{});
        return true;
    } catch (const std::bad_alloc &) {
        mainWindowServices().MemoriaInsuficiente(lugar);
        return false;
    }
}

void liberarCargas()
{
    liberar(Dificultades);
    liberar(CargaGrupo);
    liberar(CargaProf);
    liberar(CargaAula);
    liberar(CargaConex);
}

void liberarTablasGeneracion()
{
    liberar(AuxAulas);
    liberar(AuxProfes);
    liberar(HorasProf);
    liberar(HorasGrupo);
    liberar(HorasAula);
    liberar(PonderacionGrupo);
}

// The chain of && stops at the first table that fails, so the user gets a single message and the
// later tables are not attempted.
bool reservarTablas()
{
    // A negative count is taken as 0, as the conversion to size_t would otherwise ask for an
    // enormous table.
    const auto n = [](int cuenta) { return std::size_t(std::max(cuenta, 0)); };
    return reservar(AuxAulas, n(NAulas) + 5, "EN NUMERAR 6") && reservar(AuxProfes, n(NProfes), "EN NUMERAR 7")
        && reservar(HorasProf, n(NProfes), "EN NUMERAR 8") && reservar(HorasGrupo, n(NGrupos), "EN NUMERAR 9")
        && reservar(HorasAula, n(NAulas), "EN NUMERAR 10")
        && reservar(PonderacionGrupo, n(NGrupos), "EN NUMERAR 11")
        && reservar(CargaGrupo, n(NGrupos) + 5, "EN NUMERAR 1") && reservar(CargaProf, n(NProfes) + 5, "EN NUMERAR 2")
        && reservar(CargaAula, n(NAulas) + 5, "EN NUMERAR 3")
        && reservar(CargaConex, std::size_t(MaxConexiones), "EN NUMERAR 4")
        && reservar(Dificultades, n(NAsigs) + 5, "EN NUMERAR 5");
}

// An index outside the table counts as zero, which lets callers pass negative or stale references.
template <class T>
T valorEn(const std::vector<T> &tabla, std::int32_t indice)
{
    return indice >= 0 && std::size_t(indice) < tabla.size() ? tabla[std::size_t(indice)] : T{};
}

// Copies the hours of the records in use. Free records keep what horas already had, which is the
// zero from reservar when called through Numerar.
void medirEntidades(const std::vector<Entidad> &tabla, int cuenta, int tipo, std::vector<std::int32_t> &horas)
{
    const int n = std::min({cuenta, int(tabla.size()), int(horas.size())});
    const std::vector<std::int32_t> todas = HorasClaseDeTodas(tipo, n);
    for (int i = 0; i < n; ++i)
        if (tabla[std::size_t(i)].ID != Ninguno)
            horas[std::size_t(i)] = todas[std::size_t(i)];
}

// The load of the group, teacher or room a line names, when it names a
// record in use.
float cargaDe(const std::vector<Entidad> &tabla, std::int32_t indice, const std::vector<float> &carga)
{
    const Entidad *e = EntidadValida(tabla, indice);
    return e && e->ID < Ninguno ? valorEn(carga, indice) : 0.0f;
}

bool vacio(const char *campo)
{
    return campo[0] == '\0';
}

// Adds up the time needed against the cells available, the connections, the session distribution
// and the loads of group, teacher and room. It takes row j of Dificultades as line j, so it must
// run before the sort.
float valorLinea(int j)
{
    const Asig &a = Asigs[std::size_t(j)];

    const float g = vacio(a.GRUP) ? 0.0f : cargaDe(Grupos, a.Grupo, CargaGrupo);

    float t = vacio(a.PROF) || a.PROF[0] == '*' ? 0.0f : cargaDe(Profes, a.Prof, CargaProf);
    // An undetermined teacher weighs a flat 0.5, whatever the text field says. Rooms are treated
    // alike below.
    if (a.Prof == Indeterminado)
        t = 0.5f;

    // The five rooms lie side by side: one search over all their bytes.
    const bool conComodin = std::memchr(a.AULA, '*', sizeof a.AULA) != nullptr;
    // An asterisk in any of the five rooms drops the load of the first one too.
    float r = vacio(a.AULA[0]) || conComodin ? 0.0f : cargaDe(Aulas, a.Aula, CargaAula);
    if (a.Aula == Indeterminado)
        r = 0.5f;

    // No permitted cell counts as one, which avoids a division by zero and still gives a large
    // quotient.
    const std::int32_t permitidas = Dificultades[std::size_t(j)].Permitidas;
    const float e = permitidas == 0 ? 1.0f : float(permitidas);
    const float f = float(DuracionEnMedias(TextoCampo(a.NHORAS)));
    const float h = f / e;
    // The weight jumps at 0.5 and at 1. Four half-hours over 10 cells give 0.4 and a base of 0.8,
    // over 8 cells 0.5 and a base of 5, and over 2 cells 2 and a base of 40.
    const float base = h >= 1.0f ? 20.0f * h : h >= 0.5f ? 10.0f * h : 2.0f * h;

    float valor = base;
    // Negative numbers pass this test as well, but valorEn turns them into 0.
    if (a.NCON < Ninguno)
        valor = valor + valorEn(CargaConex, a.NCON);
    if (a.NCONFLEX < Ninguno)
        valor = valor + 2.0f * valorEn(CargaConex, a.NCONFLEX);
    // Floating-point addition depends on its order, so regrouping these terms can change the last
    // bits and with them the order of nearly equal lines.
    return valor + TerminoDistribucion(j) + g + t + r;
}

// The compare and swap by which Dificultades is sorted by increasing Valor,
// local so that the sort's loop takes them inline.
int CompararDificultad(int i, int j)
{
    // Negative when i already precedes j: values 3 and 5 give d = 2 and the result -1.
    const float d = Dificultades[std::size_t(j)].Valor - Dificultades[std::size_t(i)].Valor;
    return d == 0.0f ? 0 : d > 0.0f ? -1 : 1;
}

void CambiarDificultad(int i, int j)
{
    // The whole record moves, so Asig and Permitidas stay with their value.
    std::swap(Dificultades[std::size_t(i)], Dificultades[std::size_t(j)]);
}

void terminar()
{
    mainWindowServices().setStatusText({});
    mainWindowServices().setBusy(false);
}

} // namespace

ComprobacionesPrevias &comprobacionesPrevias()
{
    return instaladas ? *instaladas : soloMedidas;
}

void setComprobacionesPrevias(ComprobacionesPrevias *comprobaciones)
{
    instaladas = comprobaciones;
}

// Leaves the window busy. Numerar clears this through terminar when it fails, but returns with the
// message still showing when it succeeds.
void MostrarPasoOrganizando(const char *paso)
{
    char texto[TamTextoIdioma];
    mainWindowServices().setStatusText(TextoIdioma("SOrganizando", "-Un momento... organizando", texto) + paso);
    mainWindowServices().setBusy(true);
}

// Needs the tables from reservarTablas: every loop is bounded by the table sizes, so with empty
// tables it measures nothing and still returns 1.
int MedirLineas()
{
    // The flag is 1 on every way out, also when AsignaClav fails. It is 0 just while the hours are
    // being measured.
    ClavesPendientes = 1;
    if (!AsignaClav())
        return 0;
    ClavesPendientes = 0;
    medirEntidades(Grupos, NGrupos, 1, HorasGrupo);
    medirEntidades(Profes, NProfes, 2, HorasProf);
    medirEntidades(Aulas, NAulas, 3, HorasAula);
    ClavesPendientes = 1;

    const int lineas = std::min({NAsigs, int(Asigs.size()), int(Dificultades.size())});
    CuadrosDeLineas cuadros(0);
    for (int c = 0; c < lineas; ++c) {
        DificultadAsig &d = Dificultades[std::size_t(c)];
        d.Asig = c;
        char grid[TamCuad];
        // A free record has no line to compute, so it is counted on a blank grid and its row still
        // gets a defined value.
        if (Asigs[std::size_t(c)].ID != Ninguno)
            cuadros.calcular(c, grid);
        else
            std::fill(std::begin(grid), std::end(grid), '.');
        d.Permitidas = ContarPermitidas(grid);
    }
    // Starts at 1, so entry 0 is not written and keeps its zero from the allocation.
    for (int k = 1; k < std::min(MaxConexiones, int(CargaConex.size())); ++k)
        CargaConex[std::size_t(k)] = NAsigsEnConex(k);
    return 1;
}

// Grows with the number of sessions per day and above all with the longest session. If 2, 2 and 3
// are valid lengths and the week has 5 days, the list 2, 2, 3, 0 gives 3 / 5 + 2 * 3 * 5 = 30.6,
// and the odd 3 raises it to 306. A line without an auxiliary record gives 0.
float TerminoDistribucion(int asig)
{
    const AuxAsig *x = ObtenerAuxAsig(asig);
    if (!x)
        return 0.0f;
    // In one pass over the whole list: the sessions are counted up to its
    // end, the longest looked for among the first seven entries, and an odd
    // length anywhere, past the end too.
    int sesiones = 0;
    int larga = 0;
    bool impar = false;
    bool fin = false;
    for (int i = 0; i < MaxElementosLista; ++i) {
        const std::uint8_t e = x->ListaSesi[i];
        fin = fin || e == 0;
        if (!EsLongitudSesion(e))
            continue;
        sesiones += fin ? 0 : 1;
        if (i < 7)
            larga = std::max(larga, int(std::int8_t(e)));
        impar = impar || e % 2 == 1;
    }
    float v = float(sesiones) / float(NumDias);
    v = v + float(2 * larga * NumDias);
    if (impar)
        v = 10.0f * v;

    // Every entry from a bracket's opening to its close weighs on the line.
    int k = 0;
    // The opening bracket counts twice, as it passes both increments. For "(", 2, 2, ")" k runs 2,
    // 3, 4, 5 and the value is multiplied by 50. Just the first bracket counts, since the loop
    // ends at its close.
    for (int i = 0; i < MaxElementosLista && x->ListaSesiCon[i] != 0; ++i) {
        const std::uint8_t e = x->ListaSesiCon[i];
        if (e == '(')
            ++k;
        if (k > 0)
            ++k;
        if (e == ')')
            break;
    }
    if (k > 0)
        v = v * float(10 * k);
    return v;
}

// Returns 1 with Dificultades sorted, or 0 when the keys, the memory or the checks fail.
int Numerar()
{
    if (!AsignaClav())
        return 0;
    MostrarPasoOrganizando(" 1");

    liberarCargas();
    liberarTablasGeneracion();
    if (!reservarTablas()) {
        liberarCargas();
        terminar();
        return 0;
    }
    for (int f = 0; f < std::min(NAsigProfs, int(AsigProfs.size())); ++f)
        std::ranges::fill(AsigProfs[std::size_t(f)].GruposDados, 0);

    // Installed checks stand in for MedirLineas, so they have to fill Asig, Permitidas, the hours
    // and the connection loads as it does, because the steps below read them.
    if (!comprobacionesPrevias().Pruebas()) {
        liberarCargas();
        liberarTablasGeneracion();
        terminar();
        return 0;
    }
    MostrarPasoOrganizando(" 2");

    const int grupos = std::min(NGrupos, int(PonderacionGrupo.size()));
    // The weights are stored in one byte each, so a value outside 0 to 255 would not survive the
    // conversion.
    const std::vector<int> pesos = PonderarHorasGrupos(std::span(HorasGrupo).first(std::size_t(std::max(grupos, 0))));
    for (int g = 0; g < grupos; ++g)
        PonderacionGrupo[std::size_t(g)] = std::uint8_t(pesos[std::size_t(g)]);

    // The checks may have recounted the class lines.
    const int lineas = std::min({NAsigs, int(Asigs.size()), int(Dificultades.size())});
    // All values are set before sorting starts, because the sort breaks the match between row and
    // line number.
    for (int j = 0; j < lineas; ++j)
        Dificultades[std::size_t(j)].Valor = valorLinea(j);
    OrdenarShell(lineas, CompararDificultad, CambiarDificultad);

    // The loads have served their purpose once the values exist.
    liberar(CargaGrupo);
    liberar(CargaProf);
    liberar(CargaAula);
    liberar(CargaConex);
    return 1;
}
