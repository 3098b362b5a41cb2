#include "core/Patrones.h"

#include "core/Duraciones.h"
#include "core/Tablas.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The day letters of the display text, Monday to Sunday.
constexpr std::string_view LetrasDia = "LMXJVSD";

int slotsDia()
{
    return 2 * NumHoras;
}

char mayuscula(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

char minuscula(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool esTipoCuad(char t)
{
    return std::string_view(".pxzoad").find(t) != std::string_view::npos || (t >= '1' && t <= '9');
}

std::string textoMedias(int v)
{
    if (v == 1)
        return std::string(1, Medio);
    std::string s = std::to_string(v / 2);
    if (v % 2 != 0)
        s += Medio;
    return s;
}

std::string separador(int i)
{
    if (i == 0)
        return {};
    return i % 3 == 0 ? "\r\n" : ",";
}

// The text of code i with the separator before it; empty for a code that is
// not shown.
std::string textoCodigo(const CodigoPref &c, int i)
{
    std::string prefijo;
    if (c.diaEsCifra()) {
        prefijo = {c.Dia, c.Tipo};
    } else if (c.diaSemana() >= 0) {
        prefijo = LetrasDia[std::size_t(c.diaSemana())];
        if (c.Tipo != 'i')
            prefijo += c.Tipo;
    } else if (c.Dia == '@') {
        if (c.Tipo != 'i')
            prefijo = c.Tipo;
    } else if (c.Dia == 'T') {
        return separador(i) + "Alt";
    } else {
        return {};
    }

    if (c.Tipo == 'B')
        return (i > 0 ? "\r\n" : "") + prefijo + "(" + std::to_string(c.Desde - '0') + ")";
    const std::string texto = prefijo + "(" + textoMedias(int(static_cast<unsigned char>(c.Desde)) - '0') + ","
                              + textoMedias(int(static_cast<unsigned char>(c.Hasta)) - '0') + ")";
    return c.Tipo == 'i' ? texto : separador(i) + texto;
}

void escribirCodigo(char (&pref)[TamPref], int i, const CodigoPref &c)
{
    pref[4 * i] = c.Dia;
    pref[4 * i + 1] = c.Tipo;
    pref[4 * i + 2] = c.Desde;
    pref[4 * i + 3] = c.Hasta;
}

// Reads the display text of one condition code after code; positions are
// indices into the text and never leave it.
class LectorPref
{
public:
    explicit LectorPref(char *texto)
        : m_texto(texto), m_largo(int(strnlen(texto, TamTextoPref)))
    {
    }

    int largo() const { return m_largo; }

    int buscar(int desde, std::string_view que) const
    {
        const std::size_t k = std::string_view(m_texto, std::size_t(m_largo)).find(que, std::size_t(desde));
        return k == std::string_view::npos ? -1 : int(k);
    }

    int buscarAlt(int desde) const
    {
        for (std::string_view alt : {"Alt", "alt", "ALT"}) {
            const int k = buscar(desde, alt);
            if (k >= 0)
                return k;
        }
        return -1;
    }

    char en(int k) const { return k >= 0 && k < m_largo ? m_texto[k] : '\0'; }

    // The day letter at k, upper-cased in the text as it is read: 'A'..'G',
    // else '@'.
    char diaSemana(int k)
    {
        if (k < 0 || k >= m_largo)
            return '@';
        m_texto[k] = mayuscula(m_texto[k]);
        const std::size_t d = LetrasDia.find(m_texto[k]);
        return d == std::string_view::npos ? '@' : char('A' + d);
    }

    // As diaSemana, but a digit up to the number of days stays a day count.
    char dia(int k)
    {
        const char c = en(k);
        if (c >= '1' && c <= '0' + NumDias)
            return c;
        return diaSemana(k);
    }

    // The range after the '(' at abre: from there to the next ',' unless
    // another '(' comes first, in which case three characters on.
    void rango(int abre, CodigoPref &c) const
    {
        const int coma = buscar(abre + 1, ",");
        const int otro = buscar(abre + 1, "(");
        const int inicioHasta = (coma >= 0 && (otro < 0 || coma < otro)) ? coma + 1 : abre + 3;
        c.Desde = medias(abre + 1);
        c.Hasta = medias(inicioHasta);
        if (c.Desde > c.Hasta)
            std::swap(c.Desde, c.Hasta);
    }

private:
    char medias(int desde) const
    {
        const int v = desde < m_largo ? DuracionEnMedias({m_texto + desde, std::size_t(m_largo - desde)}) : 0;
        return char('0' + std::min(v, slotsDia()));
    }

    char *m_texto;
    int m_largo;
};

} // namespace

int CodigoPref::desde() const
{
    return std::clamp(Desde - '0', 0, slotsDia());
}

int CodigoPref::hasta() const
{
    return std::clamp(Hasta - '0', 0, slotsDia());
}

int CodigoPref::diaSemana() const
{
    return (Dia >= 'A' && Dia <= 'G') ? Dia - 'A' : -1;
}

bool CodigoPref::esTipoCuad() const
{
    return ::esTipoCuad(Tipo);
}

int NumCodigosPref(const char (&pref)[TamPref])
{
    int n = 0;
    while (n < MaxCodigosPref && std::all_of(pref + 4 * n, pref + 4 * n + 4, [](char c) { return c != '\0'; }))
        ++n;
    return n;
}

CodigoPref CodigoDePref(const char (&pref)[TamPref], int i)
{
    return {pref[4 * i], pref[4 * i + 1], pref[4 * i + 2], pref[4 * i + 3]};
}

void PrefATexto(const char (&pref)[TamPref], char (&texto)[TamTextoPref])
{
    std::string resultado;
    const int n = NumCodigosPref(pref);
    for (int i = 0; i < n; ++i) {
        const CodigoPref c = CodigoDePref(pref, i);
        std::string condicion = textoCodigo(c, i);
        if (c.Tipo == 'I' && i + 1 < n && CodigoDePref(pref, i + 1).Tipo == 'i') {
            condicion += textoCodigo(CodigoDePref(pref, i + 1), i + 1);
            ++i;
        }
        if (resultado.size() + condicion.size() >= std::size_t(TamTextoPref))
            break;
        resultado += condicion;
    }
    std::fill(std::begin(texto), std::end(texto), '\0');
    std::copy(resultado.begin(), resultado.end(), texto);
}

void TextoAPref(char (&pref)[TamPref], char *texto)
{
    std::fill(std::begin(pref), std::end(pref), '\0');
    LectorPref lector(texto);
    int n = 0;
    int p = 0;
    while (p < lector.largo() && n < MaxCodigosPref) {
        const int alt = lector.buscarAlt(p);
        const int abre = lector.buscar(p, "(");
        if (alt >= 0 && (abre < 0 || alt < abre)) {
            escribirCodigo(pref, n++, {'T', '@', '@', '@'});
            if (abre < 0)
                break;
            p = abre;
            continue;
        }
        if (abre < 1)
            break;

        CodigoPref c{lector.dia(abre - 2), minuscula(lector.en(abre - 1)), '@', '@'};
        if (c.Tipo == 'b' || c.Tipo == 'i')
            c.Tipo = mayuscula(c.Tipo);
        if (!esTipoCuad(c.Tipo) && c.Tipo != 'B' && c.Tipo != 'I')
            break;
        // A count of days means nothing to a stretch or a window pair.
        if ((c.Tipo == 'B' || c.Tipo == 'I') && c.diaEsCifra())
            break;

        if (c.Tipo == 'B') {
            c.Desde = std::clamp(lector.en(abre + 1), '1', '7');
        } else {
            lector.rango(abre, c);
        }

        if (c.Tipo != 'I') {
            escribirCodigo(pref, n++, c);
            p = abre + 1;
            continue;
        }

        // The two windows are one condition: both are written or neither.
        const int abrePar = lector.buscar(abre + 1, "(");
        if (abrePar < 0 || n + 2 > MaxCodigosPref)
            break;
        CodigoPref par{lector.diaSemana(abrePar - 1), 'i', '@', '@'};
        lector.rango(abrePar, par);
        if (c.Dia == '@' || par.Dia == '@')
            c.Dia = par.Dia = '@';
        escribirCodigo(pref, n++, c);
        escribirCodigo(pref, n++, par);
        p = abrePar + 1;
    }
}

void AplicarPref(char (&cuad)[TamCuad], const char (&pref)[TamPref], bool todos)
{
    const int n = NumCodigosPref(pref);
    for (int i = 0; i < n; ++i) {
        const CodigoPref c = CodigoDePref(pref, i);
        if (!c.esTipoCuad())
            continue;
        if (!todos && (c.Tipo == 'a' || c.Tipo == 'd' || c.Tipo == 'o'))
            continue;
        int primerDia = 0;
        int ultimoDia = NumDias - 1;
        if (c.Dia != '@') {
            primerDia = ultimoDia = c.diaSemana();
            if (primerDia < 0 || primerDia >= NumDias)
                continue;
        }
        for (int d = primerDia; d <= ultimoDia; ++d)
            for (int s = c.desde(); s < c.hasta(); ++s)
                cuad[IndiceSlot(d, s)] = c.Tipo;
    }
}

namespace {

// The merge of one cell, for one mode known at compile time. Written as a
// choice between the two values, with no jump, so that the loop over the
// week runs many cells at a time.
template <int Modo>
char fundirCelda(char g, char c)
{
    constexpr bool fuerza = Modo == 0 || Modo == 2;
    constexpr bool marcas = Modo == 1 || Modo == 2;
    const bool fuerte = (c == '.') | (c == 'p') | (c == 'x') | (c == 'z');
    bool poner = fuerza & fuerte & (c > g);
    if constexpr (marcas) {
        poner |= (c == 'a') & ((g == '.') | (g == 'd'));
        poner |= (c == 'o') & ((g == '.') | (g == 'p') | (g == 'a') | (g == 'd'));
    }
    if constexpr (Modo == 1)
        poner |= (c == 'd') & (g == 'a');
    if constexpr (Modo == 2)
        poner |= (c == 'd') & (g == '.');
    return poner ? c : g;
}

template <int Modo>
void fundirCuadEnModo(char (&grid)[TamCuad], const char (&cuad)[TamCuad])
{
    // Taken once: a write to the grid, being a char, could be any variable
    // to the compiler, which would read the week's size again every slot.
    const int semana = SlotsSemana();
    for (int k = 0; k < semana; ++k)
        grid[k] = fundirCelda<Modo>(grid[k], cuad[k]);
}

} // namespace

void FundirCuad(char (&grid)[TamCuad], const char (&cuad)[TamCuad], int modo)
{
    switch (modo) {
    case 0: fundirCuadEnModo<0>(grid, cuad); break;
    case 1: fundirCuadEnModo<1>(grid, cuad); break;
    case 2: fundirCuadEnModo<2>(grid, cuad); break;
    default: fundirCuadEnModo<-1>(grid, cuad); break;
    }
}

void FundirPref(char (&grid)[TamCuad], const char (&pref)[TamPref], int modo)
{
    // Most lines and owners have no conditions: their pattern is all '.',
    // which only lifts cells below '.' in the modes that merge strengths.
    if (NumCodigosPref(pref) == 0) {
        if (modo == 0 || modo == 2)
            std::for_each(grid, grid + SlotsSemana(), [](char &g) { g = std::max(g, '.'); });
        return;
    }
    char cuad[TamCuad];
    std::fill(std::begin(cuad), std::end(cuad), '.');
    AplicarPref(cuad, pref, modo != 0);
    FundirCuad(grid, cuad, modo);
}

const Entidad *EntidadValida(const std::vector<Entidad> &tabla, std::int32_t indice)
{
    if (indice < 0 || indice >= Indeterminado || std::size_t(indice) >= tabla.size())
        return nullptr;
    return &tabla[std::size_t(indice)];
}

bool EnConexionOrdinaria(const Asig &a)
{
    return a.NCON >= 1 && a.NCON < MaxConexiones;
}

namespace {

void fundirLinea(const Asig &a, char (&grid)[TamCuad], int modo)
{
    FundirCuad(grid, a.Cuad, modo);
    FundirPref(grid, a.Pref, modo);
    for (const Entidad *e : {EntidadValida(Profes, a.Prof), EntidadValida(Grupos, a.Grupo), EntidadValida(Aulas, a.Aula)}) {
        if (e) {
            FundirCuad(grid, e->Cuad, modo);
            FundirPref(grid, e->Pref, modo);
        }
    }
    // Once more: the marks merge by replacing each other, and the class
    // line's own marks must win over those of its teacher, group or room.
    FundirPref(grid, a.Pref, modo);
}

// The cells of the week all '.', compared at once with a week of '.'. In
// mode 0 such a pattern merges into nothing: a grid that starts all '.' only
// ever holds '.', 'p', 'x' or 'z', none of them weaker than '.'.
bool semanaEnPuntos(const char (&cuad)[TamCuad])
{
    static constexpr std::array<char, TamCuad> Puntos = [] {
        std::array<char, TamCuad> puntos{};
        puntos.fill('.');
        return puntos;
    }();
    const std::size_t semana = std::size_t(std::clamp(SlotsSemana(), 0, TamCuad));
    return std::memcmp(cuad, Puntos.data(), semana) == 0;
}

// The record of class line j when it is in use and in connection ncon.
const Asig *lineaDeConexion(int j, int ncon)
{
    const Asig *otra = ObtenerAsig(j);
    return otra && otra->ID < Ninguno && otra->NCON == ncon ? otra : nullptr;
}

} // namespace

void CalcularCuadAsig(int asig, char (&grid)[TamCuad], int modo)
{
    const Asig *a = ObtenerAsig(asig);
    if (!a)
        return;
    if (!EnConexionOrdinaria(*a)) {
        fundirLinea(*a, grid, modo);
        return;
    }
    for (int j = 0; j < NAsigs; ++j)
        if (const Asig *otra = lineaDeConexion(j, a->NCON))
            fundirLinea(*otra, grid, modo);
}

void CalcularCuadLineas(std::span<const std::int32_t> lineas, char (&grid)[TamCuad], int modo)
{
    for (const std::int32_t j : lineas)
        if (const Asig *a = ObtenerAsig(j))
            fundirLinea(*a, grid, modo);
}

CuadrosDeLineas::CuadrosDeLineas(int modo)
    : m_modo(modo), m_lineasConexion(std::size_t(MaxConexiones))
{
    for (int j = 0; j < NAsigs; ++j) {
        const Asig *a = ObtenerAsig(j);
        if (a && EnConexionOrdinaria(*a) && lineaDeConexion(j, a->NCON))
            m_lineasConexion[std::size_t(a->NCON)].push_back(j);
    }
}

void CuadrosDeLineas::calcular(int asig, char (&grid)[TamCuad])
{
    std::fill(std::begin(grid), std::end(grid), '.');
    const Asig *a = ObtenerAsig(asig);
    if (!a)
        return;
    if (!EnConexionOrdinaria(*a)) {
        fundir(*a, grid);
        return;
    }
    const auto [hecho, nuevo] = m_cuadrosConexion.try_emplace(a->NCON);
    char (&cuadro)[TamCuad] = hecho->second.c;
    if (nuevo) {
        std::copy(std::begin(grid), std::end(grid), cuadro);
        for (const int j : m_lineasConexion[std::size_t(a->NCON)])
            fundir(Asigs[std::size_t(j)], cuadro);
    }
    std::copy(std::begin(cuadro), std::end(cuadro), grid);
}

void CuadrosDeLineas::fundir(const Asig &a, char (&grid)[TamCuad])
{
    if (m_modo != 0) {
        fundirLinea(a, grid, m_modo);
        return;
    }
    // The class line's conditions merged twice are merged once. Every grid
    // here starts all '.' and only ever takes stronger cells, so conditions
    // without a code, which lift cells to '.', change nothing.
    if (!semanaEnPuntos(a.Cuad))
        FundirCuad(grid, a.Cuad, 0);
    if (NumCodigosPref(a.Pref) > 0)
        FundirPref(grid, a.Pref, 0);
    for (const Cuadro *titular : {cuadroTitular(m_cuadrosProf, Profes, a.Prof),
                                  cuadroTitular(m_cuadrosGrupo, Grupos, a.Grupo),
                                  cuadroTitular(m_cuadrosAula, Aulas, a.Aula)})
        if (titular)
            FundirCuad(grid, titular->c, 0);
}

const CuadrosDeLineas::Cuadro *CuadrosDeLineas::cuadroTitular(std::vector<CuadroTitular> &cuadros,
                                                             const std::vector<Entidad> &tabla, std::int32_t indice)
{
    const Entidad *e = EntidadValida(tabla, indice);
    if (!e)
        return nullptr;
    if (cuadros.size() != tabla.size())
        cuadros.assign(tabla.size(), CuadroTitular{});
    CuadroTitular &t = cuadros[std::size_t(indice)];
    if (!t.hecho) {
        t.hecho = true;
        // A pattern all '.' and no conditions leave the grid all '.'.
        if (semanaEnPuntos(e->Cuad) && NumCodigosPref(e->Pref) == 0) {
            t.soloPuntos = true;
        } else {
            char (&c)[TamCuad] = t.cuadro.c;
            std::fill(std::begin(c), std::end(c), '.');
            FundirCuad(c, e->Cuad, 0);
            FundirPref(c, e->Pref, 0);
            t.soloPuntos = std::all_of(c, c + SlotsSemana(), [](char celda) { return celda == '.'; });
        }
    }
    return t.soloPuntos ? nullptr : &t.cuadro;
}

void TrasladarRangosPref(char (&pref)[TamPref], const std::function<int(int bound, bool desde)> &rango)
{
    // A stretch code holds a count, and the alternation code no range.
    const auto conRango = [](const CodigoPref &c) { return c.Tipo != 'B' && c.Dia != 'T'; };
    const int n = NumCodigosPref(pref);
    bool quitar[MaxCodigosPref] = {};
    for (int i = 0; i < n; ++i) {
        const CodigoPref c = CodigoDePref(pref, i);
        if (!conRango(c))
            continue;
        const int desde = rango(c.Desde - '0', true);
        const int hasta = rango(c.Hasta - '0', false);
        pref[4 * i + 2] = char('0' + desde);
        pref[4 * i + 3] = char('0' + hasta);
        quitar[i] = desde >= hasta;
    }
    for (int i = 0; i + 1 < n; ++i) {
        if (CodigoDePref(pref, i).Tipo == 'I' && CodigoDePref(pref, i + 1).Tipo == 'i')
            quitar[i] = quitar[i + 1] = quitar[i] || quitar[i + 1];
    }
    char quedan[TamPref] = {};
    int k = 0;
    for (int i = 0; i < n; ++i) {
        if (!quitar[i])
            std::memcpy(quedan + 4 * k++, pref + 4 * i, 4);
    }
    if (k < n)
        std::memcpy(pref, quedan, TamPref);
}
