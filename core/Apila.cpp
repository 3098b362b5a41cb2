#include "core/Apila.h"

#include "core/Anillos.h"
#include "core/Conexiones.h"
#include "core/Duraciones.h"
#include "core/Numerar.h"
#include "core/Patrones.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"

#include "platform/MainWindowServices.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int MaxElementosLista = 14;
// The mark of an entry whose session has already been built.
constexpr std::uint8_t Tachada = '*';

using Lista = std::uint8_t[15];

bool esSesion(std::uint8_t e)
{
    return EsLongitudSesion(e) && e != Tachada;
}

// A session of e half-hours in pieces of u half-hours each.
int piezasDe(int e, int u)
{
    return (e + u - 1) / u;
}

// The connection whose grid holds the line's pieces: its flexible one, else
// its ordinary one; 0 when none.
int conexionDe(const Asig &a)
{
    if (a.NCONFLEX >= 1 && a.NCONFLEX < MaxConexiones)
        return a.NCONFLEX;
    if (a.NCON >= 1 && a.NCON < MaxConexiones)
        return a.NCON;
    return 0;
}

// No entry of the list is set: its entries read as two words that overlap.
bool sinElementos(const Lista &lista)
{
    static_assert(MaxElementosLista >= 8 && MaxElementosLista <= sizeof(Lista));
    std::uint64_t primeros, ultimos;
    std::memcpy(&primeros, lista, sizeof primeros);
    std::memcpy(&ultimos, lista + MaxElementosLista - sizeof ultimos, sizeof ultimos);
    return (primeros | ultimos) == 0;
}

// The sessions that the connection grid lays out are not the line's own: a
// length of the line's list and the same length of its connected list are
// both crossed out.
void tacharConectadas(Lista &sesi, Lista &sesicon)
{
    // A session is never 0: most lines, with no connected sessions, have
    // nothing to cross out.
    if (sinElementos(sesicon))
        return;
    for (int i = 0; i < MaxElementosLista; ++i) {
        if (!esSesion(sesi[i]))
            continue;
        std::uint8_t *igual = std::find(sesicon, sesicon + MaxElementosLista, sesi[i]);
        if (igual != sesicon + MaxElementosLista) {
            *igual = Tachada;
            sesi[i] = Tachada;
        }
    }
}

bool conLinea(const CeldaConex *celda)
{
    return celda && celda->Asig >= 0 && celda->Asig < MaxAsigs;
}

// The blocks of conex's grid that become rings, as (first column, width):
// from every column that holds a class line, the run of columns of the same
// block number in the summary row.
template <class F>
void paraCadaBloque(int conex, F &&f)
{
    const Conex &cabecera = Conexiones[std::size_t(conex)];
    const int filas = cabecera.Filas;
    const int columnas = cabecera.Columnas;
    if (filas <= 0 || !ObtenerCeldaConex(conex, filas, 0))
        return;
    // ObtenerCeldaConex of a row up to filas and a column below columnas,
    // once the cell above found the header and the grid: only the grid's size
    // can still fail it.
    const std::vector<CeldaConex> &rejilla = RejillasConex[std::size_t(conex)];
    const auto celda = [&rejilla, columnas](int fila, int columna) -> const CeldaConex * {
        const std::size_t i = std::size_t(fila) * std::size_t(columnas) + std::size_t(columna);
        return i < rejilla.size() ? &rejilla[i] : nullptr;
    };
    for (int k = 0; k < columnas;) {
        bool ocupada = false;
        for (int r = 0; r < filas && !ocupada; ++r)
            ocupada = conLinea(celda(r, k));
        if (!ocupada) {
            ++k;
            continue;
        }
        const std::uint8_t bloque = celda(filas, k)->Unidad;
        int ancho = 1;
        while (k + ancho < columnas && celda(filas, k + ancho)->Unidad == bloque)
            ++ancho;
        f(k, ancho);
        k += ancho;
    }
}

// Pieces the build will make, counted over copies of the session lists.
long contarPiezas(int u)
{
    long total = 0;
    std::array<bool, MaxConexiones> contada{};
    for (int a = 0; a < NAsigs; ++a) {
        const AuxAsig *x = ObtenerAuxAsig(a);
        if (!x)
            break;
        const int c = conexionDe(Asigs[std::size_t(a)]);
        if (c && !contada[std::size_t(c)]) {
            contada[std::size_t(c)] = true;
            const int filas = Conexiones[std::size_t(c)].Filas;
            paraCadaBloque(c, [&](int, int ancho) { total += long(filas) * ancho; });
        }
        Lista sesi, sesicon;
        std::memcpy(sesi, x->ListaSesi, sizeof sesi);
        std::memcpy(sesicon, x->ListaSesiCon, sizeof sesicon);
        tacharConectadas(sesi, sesicon);
        for (int i = 0; i < MaxElementosLista && sesi[i] != 0; ++i)
            if (esSesion(sesi[i]))
                total += piezasDe(sesi[i], u);
    }
    return total;
}

// What every piece of class line a takes from the line.
void llenarDeLinea(Sesion &s, int a)
{
    const Asig &linea = Asigs[std::size_t(a)];
    const AuxAsig &x = *ObtenerAuxAsig(a);
    s.Asig = a;
    s.NomAsg = linea.NomAsg;
    s.Grupo = linea.Grupo;
    s.Prof = linea.Prof;
    s.Aula = linea.Aula;
    s.ProfElegido = s.Prof2 = s.AulaElegida = s.Aula2 = Ninguno;
    s.GrupoReasignado = s.ProfReasignado = s.AulaReasignada = Ninguno;
    s.FilaAsigProf = x.FilaAsigProf;
    s.Flags = 0;
    s.Inicio = -1;
    s.NALUM = linea.NALUM;
    s.TIPO = linea.TIPO;
    s.Edificio = linea.EDIFICIO;
    if (s.Edificio == '\0' && linea.Aula < Indeterminado)
        if (const Entidad *aula = EntidadValida(Aulas, linea.Aula))
            s.Edificio = aula->EDIFICIO[0];
    s.Desagregada = 0;
    s.Banda = std::int8_t(x.MarcoAsig);
}

// Next piece in a ring laid out from primera with total pieces: the first
// points at the last, every other one at the one before it.
std::int32_t siguienteEnAnillo(int primera, int total)
{
    return UltimaSesion == primera ? primera + total - 1 : UltimaSesion - 1;
}

void apilarConexion(int conex, int causante)
{
    const Conex &cabecera = Conexiones[std::size_t(conex)];
    const int filas = cabecera.Filas;
    int ultimaLinea = causante;
    paraCadaBloque(conex, [&](int desde, int ancho) {
        const int primera = UltimaSesion;
        const int total = filas * ancho;
        for (int k = desde; k < desde + ancho; ++k) {
            for (int r = 0; r < filas; ++r) {
                const CeldaConex &celda = *ObtenerCeldaConex(conex, r, k);
                Sesion &s = Sesiones[std::size_t(UltimaSesion)];
                if (conLinea(&celda)) {
                    const Asig &linea = Asigs[std::size_t(celda.Asig)];
                    llenarDeLinea(s, celda.Asig);
                    s.Duracion = std::int8_t(celda.Unidad);
                    s.Desplazamiento = celda.Agrupacion;
                    s.Pieza = celda.Pieza;
                    s.Unidades = celda.Longitud;
                    s.Serie = celda.Serie;
                    s.NCON = linea.NCON;
                    s.NCONFLEX = linea.NCONFLEX;
                    s.NIVELCON = linea.NIVELCON;
                    ultimaLinea = celda.Asig;
                } else {
                    // A filler keeps the block's place; it belongs to the
                    // connection of the line met last.
                    s.Asig = s.NomAsg = s.Grupo = s.Prof = s.ProfElegido = s.Prof2 = Ninguno;
                    s.Aula = s.AulaElegida = s.Aula2 = Ninguno;
                    s.GrupoReasignado = s.ProfReasignado = s.AulaReasignada = Ninguno;
                    s.Inicio = -1;
                    s.NCON = Asigs[std::size_t(ultimaLinea)].NCON;
                    s.NCONFLEX = Asigs[std::size_t(ultimaLinea)].NCONFLEX;
                    s.Banda = 0;
                }
                s.Siguiente = siguienteEnAnillo(primera, total);
                s.Fila = std::uint8_t(r);
                s.Columna = std::uint8_t(k);
                ++UltimaSesion;
            }
        }
    });
}

void apilarPropias(int a, AuxAsig &x, int u)
{
    int corrida = 0;
    for (int i = 0; i < MaxElementosLista && x.ListaSesi[i] != 0; ++i) {
        const int e = x.ListaSesi[i];
        if (!esSesion(std::uint8_t(e)))
            continue;
        if (e > u)
            ++ContadorSerie;
        const int n = piezasDe(e, u);
        const int primera = UltimaSesion;
        for (int pieza = 0; pieza < n; ++pieza) {
            Sesion &s = Sesiones[std::size_t(UltimaSesion)];
            llenarDeLinea(s, a);
            s.Siguiente = siguienteEnAnillo(primera, n);
            s.Duracion = std::int8_t(u);
            s.Desplazamiento = 0;
            s.Pieza = std::int16_t(pieza);
            s.Unidades = std::int16_t(n);
            s.Serie = std::int16_t(e > u ? ContadorSerie : Ninguno);
            s.NCON = s.NCONFLEX = s.NIVELCON = Ninguno;
            s.Fila = 0;
            s.Columna = std::uint8_t(corrida++);
            ++UltimaSesion;
        }
    }
}

void terminar()
{
    mainWindowServices().setStatusText({});
    mainWindowServices().setBusy(false);
}

} // namespace

void VaciarOcupaciones()
{
    const auto vaciar = [](const std::vector<Entidad> &tabla, std::vector<Ocupacion> &ocupacion, int cuenta, int limite) {
        const int n = std::min({cuenta, int(tabla.size()), int(ocupacion.size())});
        for (int i = 0; i < n; ++i)
            if (tabla[std::size_t(i)].ID < limite)
                ocupacion[std::size_t(i)].vaciar();
    };
    vaciar(Profes, OcupacionProfes, NProfes, MaxProfes);
    vaciar(Grupos, OcupacionGrupos, NGrupos, MaxGrupos);
    vaciar(Aulas, OcupacionAulas, NAulas, MaxAulas);
}

int Apila()
{
    MostrarPasoOrganizando(" 3");
    const int u = MediasHoras ? 1 : 2;

    if (contarPiezas(u) > long(std::min<std::size_t>(MaxSesiones, Sesiones.size()))) {
        mainWindowServices().MemoriaInsuficiente("EN APILA");
        terminar();
        return 0;
    }

    std::array<bool, MaxConexiones> apilada{};
    UltimaSesion = 0;
    const int lineas = std::min(NAsigs, int(Dificultades.size()));
    for (int p = 0; p < lineas; ++p) {
        const int a = Dificultades[std::size_t(p)].Asig;
        AuxAsig *x = ObtenerAuxAsig(a);
        if (a < 0 || a >= NAsigs || !x)
            continue;
        const int c = conexionDe(Asigs[std::size_t(a)]);
        if (c && !apilada[std::size_t(c)]) {
            apilada[std::size_t(c)] = true;
            apilarConexion(c, a);
        }
        tacharConectadas(x->ListaSesi, x->ListaSesiCon);
        apilarPropias(a, *x, u);
    }
    --UltimaSesion;
    std::vector<DificultadAsig>().swap(Dificultades);
    AnotarAnillos();

    VaciarOcupaciones();
    SesionesCreadas = 1;
    terminar();
    return 1;
}
