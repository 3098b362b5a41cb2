#include "core/Regenerar.h"

#include "core/Ajustes.h"
#include "core/Anillos.h"
#include "core/Apila.h"
#include "core/Colocacion.h"
#include "core/Conexiones.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Medidas.h"
#include "core/Numerar.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"

#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <new>
#include <span>

namespace {

// The longest ring that is matched piece by piece.
constexpr int MaxPiezasEmparejadas = 1000;
// A ring that does not close within this many links is taken apart.
constexpr int MaxPasosAnillo = 201;
// All four entities equal: subject, group, teacher, room.
constexpr int Identicas = 15;
// The same class line too.
constexpr int MismaLinea = 16;
constexpr int Iguales = Identicas | MismaLinea;

// The sessions as they were before the rebuild; NViejas is their last index.
std::vector<Sesion> SesionesViejas;
int NViejas = -1;

class SinLista : public ListaSesionesQuitadas
{
public:
    void Mostrar(const std::vector<QByteArray> &lineas) override
    {
        QByteArray lista = TitulosSesionesQuitadas();
        for (const QByteArray &linea : lineas)
            lista += '\n' + linea;
        Mensaje(lista, TextoTraducido("SSesionesQuitadas", "Sesiones quitadas"), MB_OK | MB_ICONINFORMATION);
    }
};

SinLista sinLista;
ListaSesionesQuitadas *listaInstalada = nullptr;

void mostrarFase(const char *fase)
{
    mainWindowServices().setStatusText(TextoTraducido("STrabajando", " - Trabajando . . .") + fase);
    mainWindowServices().setBusy(true);
}

// The record in use among the candidates, in order; -1 when none is.
int enUso(const std::vector<Entidad> &tabla, std::initializer_list<std::int32_t> candidatos)
{
    for (const std::int32_t i : candidatos)
        if (IndiceValido(i) && std::size_t(i) < tabla.size() && tabla[std::size_t(i)].ID < Ninguno)
            return i;
    return -1;
}

// The chosen teacher and room stand in only for one still to be chosen.
int grupoDe(const Sesion &p)
{
    return enUso(Grupos, {p.GrupoReasignado, p.Grupo});
}
int profDe(const Sesion &p)
{
    return enUso(Profes, {p.ProfReasignado, p.Prof, p.Prof == Indeterminado ? p.ProfElegido : Ninguno});
}
int aulaDe(const Sesion &p)
{
    return enUso(Aulas, {p.AulaReasignada, p.Aula, p.Aula == Indeterminado ? p.AulaElegida : Ninguno});
}

bool enConexion(std::int16_t ncon)
{
    return ncon >= 1 && ncon < MaxConexiones;
}

// The entities as the class line names them: a new piece has neither the
// teacher or room the old one had chosen nor the user's reassignments, and
// takes both over from the old piece it matches.
int entidadesIguales(const Sesion &n, const Sesion &o)
{
    return (n.NomAsg == o.NomAsg ? 1 : 0) | (n.Grupo == o.Grupo ? 2 : 0) | (n.Prof == o.Prof ? 4 : 0)
        | (n.Aula == o.Aula ? 8 : 0) | (n.Asig == o.Asig ? MismaLinea : 0);
}

int CompararPiezas(const Sesion &n, const Sesion &o)
{
    if (o.MarcaRegenerar)
        return 0;
    if (!PiezaReal(n) && !PiezaReal(o))
        return Iguales;
    if (n.NCON != o.NCON || n.NCONFLEX != o.NCONFLEX || n.Inicio >= 0 || n.Pieza != o.Pieza
        || n.Duracion != o.Duracion || n.Banda != o.Banda)
        return 0;
    return entidadesIguales(n, o);
}

// A piece split off its session is known by its place in the grid of its
// class line or connection, not by its piece number.
int CompararPiezasDesagregadas(const Sesion &n, const Sesion &o)
{
    if (o.MarcaRegenerar || n.NCON != o.NCON || n.NCONFLEX != o.NCONFLEX || n.Inicio >= 0 || n.Fila != o.Fila
        || n.Columna != o.Columna)
        return 0;
    return entidadesIguales(n, o);
}

// Documents before letter 'E' kept one piece for a whole session: its
// length is that of all the units of a new session.
int CompararPiezasAntiguas(const Sesion &n, const Sesion &o)
{
    if (o.MarcaRegenerar)
        return 0;
    if (!PiezaReal(n) && !PiezaReal(o))
        return 1;
    if (n.NCON != o.NCON || n.NCONFLEX != o.NCONFLEX || n.Inicio >= 0 || n.Unidades * n.Duracion != o.Duracion)
        return 0;
    return entidadesIguales(n, o);
}

// Pass 0 pairs a piece only with one of its own class line, so that a
// line's places stay its own while the data did not change; pass 1 with
// one of the same subject, group, teacher and room; pass 2 with any.
bool cumple(int valor, int pasada)
{
    switch (pasada) {
    case 0:
        return valor == Iguales;
    case 1:
        return (valor & Identicas) == Identicas;
    default:
        return valor != 0;
    }
}

// Which new piece stands for which old one: nueva[h] is the new piece,
// vieja[h] the offset of its old piece in the old ring, -1 for a filler
// that stands for none.
struct Emparejamiento
{
    std::array<int, MaxPiezasEmparejadas> nueva;
    std::array<int, MaxPiezasEmparejadas> vieja;
};

using Comparacion = int (*)(const Sesion &, const Sesion &);

// The first new piece from desde, not yet used, that compares with old
// piece o as the pass asks; -1 when none.
int candidata(int desde, int o, int pasada, Comparacion comparar)
{
    for (int i = desde; i <= UltimaSesion; ++i) {
        const Sesion &n = Sesiones[std::size_t(i)];
        if (!n.MarcaRegenerar && cumple(comparar(n, SesionesViejas[std::size_t(o)]), pasada))
            return i;
    }
    return -1;
}

// The size and the lowest index of the ring of i; size 0 when the ring does
// not close.
std::pair<int, int> medirAnillo(int i)
{
    int m = 0;
    int menor = i;
    for (int k = i; m < MaxPiezasEmparejadas;) {
        ++m;
        menor = std::min(menor, k);
        k = Sesiones[std::size_t(k)].Siguiente;
        if (k == i)
            return {m, menor};
        if (k < 0 || k > UltimaSesion)
            break;
    }
    return {0, i};
}

int EmparejarDesagregado(int o, Emparejamiento &e, int pasada, int n)
{
    for (int desde = 0;;) {
        const int i = candidata(desde, o, pasada, CompararPiezasDesagregadas);
        if (i < 0)
            return 0;
        desde = i + 1;
        if (i + n - 1 > UltimaSesion)
            continue;
        int valor = 0;
        bool todas = true;
        for (int k = 0; k < n && todas; ++k) {
            valor = CompararPiezasDesagregadas(Sesiones[std::size_t(i + k)], SesionesViejas[std::size_t(o + k)]);
            todas = cumple(valor, pasada);
            e.nueva[std::size_t(k)] = i + k;
            e.vieja[std::size_t(k)] = k;
        }
        if (todas)
            return valor;
    }
}

// An old ring of a document before letter 'E', n pieces from o, each a
// whole session, against a new ring of one-unit pieces; n becomes the size
// of the new ring. Outside a connection every old piece takes as many free
// pieces of the ring as its session has units; a connected ring pairs its
// real pieces one to one with the old ones, in order.
int EmparejarAnilloAntiguo(int o, Emparejamiento &e, int pasada, int &n)
{
    const Sesion &primera = SesionesViejas[std::size_t(o)];
    const bool conectado = enConexion(primera.NCON);
    if (conectado) {
        for (int k = 0; k < n; ++k)
            if (SesionesViejas[std::size_t(o + k)].Duracion > PasoSlots())
                return 0;
    }
    for (int desde = 0;;) {
        const int i = candidata(desde, o, pasada, CompararPiezasAntiguas);
        if (i < 0)
            return 0;
        const auto [m, c] = medirAnillo(i);
        desde = std::max(i + 1, c + m);
        if (m == 0)
            continue;
        e.nueva.fill(-1);
        e.vieja.fill(-1);
        int menor = Iguales;
        bool todas = true;
        if (!conectado) {
            int salida = 0;
            for (int l = 0; l < n && todas; ++l) {
                todas = false;
                for (int x = 0; x < m && !todas; ++x) {
                    const Sesion &nueva = Sesiones[std::size_t(c + x)];
                    const int valor = CompararPiezasAntiguas(nueva, SesionesViejas[std::size_t(o + l)]);
                    if (e.nueva[std::size_t(x)] != -1 || !cumple(valor, pasada))
                        continue;
                    for (int u = 0; u < nueva.Unidades && salida < m; ++u, ++salida) {
                        e.nueva[std::size_t(salida)] = c + salida;
                        e.vieja[std::size_t(salida)] = l;
                    }
                    menor = std::min(menor, valor);
                    todas = true;
                }
            }
        } else {
            if (Sesiones[std::size_t(c)].Inicio >= 0)
                continue;
            int reales = 0;
            for (int x = 0; x < m && todas; ++x) {
                const Sesion &nueva = Sesiones[std::size_t(c + x)];
                e.nueva[std::size_t(x)] = c + x;
                if (!PiezaReal(nueva))
                    continue;
                const int valor =
                    reales < n ? CompararPiezasAntiguas(nueva, SesionesViejas[std::size_t(o + reales)]) : 0;
                todas = cumple(valor, pasada);
                menor = std::min(menor, valor);
                e.vieja[std::size_t(x)] = reales++;
            }
            todas = todas && reales == n;
        }
        if (todas) {
            n = m;
            return menor;
        }
    }
}

// The quality of the best match of the old ring of n pieces from o with a
// new ring, 0 when there is none; n becomes the size of that ring. Each old
// piece pairs with the first free new piece of the ring that compares as
// the pass asks.
int EmparejarAnillo(int o, Emparejamiento &e, int pasada, int &n)
{
    if (SesionesViejas[std::size_t(o)].Desagregada)
        return EmparejarDesagregado(o, e, pasada, n);
    if (LetraVersion < 'E')
        return EmparejarAnilloAntiguo(o, e, pasada, n);
    for (int desde = 0;;) {
        const int i = candidata(desde, o, pasada, CompararPiezas);
        if (i < 0)
            return 0;
        desde = i + 1;
        const auto [m, a] = medirAnillo(i);
        if (m != n)
            continue;
        e.nueva.fill(-1);
        int menor = Iguales;
        bool todas = true;
        for (int k = 0; k < n && todas; ++k) {
            todas = false;
            for (int l = 0; l < m && !todas; ++l) {
                if (e.nueva[std::size_t(l)] != -1)
                    continue;
                const int valor = CompararPiezas(Sesiones[std::size_t(a + l)], SesionesViejas[std::size_t(o + k)]);
                if (cumple(valor, pasada)) {
                    e.nueva[std::size_t(l)] = a + l;
                    e.vieja[std::size_t(l)] = k;
                    menor = std::min(menor, valor);
                    todas = true;
                }
            }
        }
        if (todas)
            return menor;
    }
}

// Writes piece a into the grids of its group, teacher and room. False when
// the room has no layer left for it at some cell.
bool ocupar(int a)
{
    const Sesion &p = Sesiones[std::size_t(a)];
    const int g = grupoDe(p);
    const int t = profDe(p);
    const int r = aulaDe(p);
    const int capa = CapaDeBanda(p);
    const int c = r >= 0 ? CapacidadAula(Aulas[std::size_t(r)].Cuad, p.Inicio, p.Duracion) : 0;
    const int enDia = p.Inicio % (2 * NumHoras);
    // The cells on the day after the ring's start are not the piece's, as
    // when a document is read.
    const int inicioAnillo = p.Inicio - (p.Desplazamiento + p.Pieza) * PasoSlots();
    for (int b = 0; b < p.Duracion; ++b) {
        const int x = p.Inicio + b;
        if (!CeldaEnDia(inicioAnillo, x))
            continue;
        if (g >= 0)
            OcupacionGrupos[std::size_t(g)].poner(capa, x, a);
        if (t >= 0)
            OcupacionProfes[std::size_t(t)].poner(capa, x, a);
        if (r < 0)
            continue;
        Ocupacion &aula = OcupacionAulas[std::size_t(r)];
        const int capas = aula.capas();
        const auto mismo = [&](std::int32_t celda) { return celda == a || MismoAnillo(a, celda); };
        if (!UsarBandas) {
            if (c == 1) {
                aula.poner(0, x, a);
                continue;
            }
            bool puesta = c < 1;
            for (int k = 0; k < std::min(c, capas) && !puesta; ++k) {
                std::int32_t celda = aula.celda(k, x);
                if (celda == -1) {
                    aula.poner(k, x, a);
                    celda = a;
                }
                puesta = celda == a || mismo(celda);
            }
            if (!puesta)
                return false;
        } else if (!SolapeMarcos[0][1][enDia][enDia]) {
            // The two frames do not meet here: each has the room's capacity.
            int usos = 0;
            for (int k = 0; k < capas; ++k) {
                const std::int32_t celda = aula.celda(k, x);
                if (celda >= 0 && celda <= UltimaSesion && CapaDeBanda(Sesiones[std::size_t(celda)]) == capa)
                    ++usos;
            }
            bool puesta = false;
            for (int k = 0; k < capas && !puesta; ++k) {
                std::int32_t celda = aula.celda(k, x);
                if (celda == -1 && usos < c) {
                    aula.poner(k, x, a);
                    celda = a;
                }
                puesta = celda == a || (celda >= 0 && mismo(celda));
            }
            if (!puesta)
                return false;
        } else {
            bool puesta = false;
            for (int k = 0; k < std::min(c, capas) && !puesta; ++k) {
                std::int32_t celda = aula.celda(k, x);
                if (celda == -1) {
                    aula.poner(k, x, a);
                    celda = a;
                }
                puesta = celda == a || mismo(celda)
                    || (celda <= UltimaSesion && !SolapanHoras(p, Sesiones[std::size_t(celda)], p.Inicio));
            }
            if (!puesta && c > 0)
                return false;
        }
    }
    return true;
}

// The highest index of the ring of p, p itself when the ring does not close.
int topeAnillo(int p)
{
    int tope = p;
    int k = p;
    for (int paso = 0; paso < MaxSesiones; ++paso) {
        k = Sesiones[std::size_t(k)].Siguiente;
        if (k < 0 || k > UltimaSesion)
            return p;
        if (k == p)
            return tope;
        tope = std::max(tope, k);
    }
    return p;
}

template <class F>
void recorrerAnillo(int s, F &&f)
{
    int k = s;
    for (int paso = 0; paso <= UltimaSesion; ++paso) {
        f(k, Sesiones[std::size_t(k)]);
        k = Sesiones[std::size_t(k)].Siguiente;
        if (k == s || k < 0 || k > UltimaSesion)
            return;
    }
}

bool colocada(const Sesion &p)
{
    return PiezaReal(p) && p.Inicio >= 0;
}

// Of two clashing rings, the one outside any connection goes.
void quitarUno(int p, int l)
{
    if (!enConexion(Sesiones[std::size_t(l)].NCON) || enConexion(Sesiones[std::size_t(p)].NCON))
        QuitarAnillo(l);
    else
        QuitarAnillo(p);
}

// Placed pieces up to `hasta` that use room r at the time of P, P included.
int usosDeAula(int r, const Sesion &P, int hasta)
{
    int usos = 0;
    for (int q = 0; q <= hasta; ++q) {
        const Sesion &s = Sesiones[std::size_t(q)];
        if (colocada(s) && aulaDe(s) == r && MismaPosicion(P, s))
            ++usos;
    }
    return usos;
}

// True when the rings of p and l clash; one of them has then been taken out.
bool choque(int p, int l)
{
    bool hay = false;
    recorrerAnillo(p, [&](int, const Sesion &P) {
        if (hay || !colocada(P))
            return;
        recorrerAnillo(l, [&](int, const Sesion &V) {
            if (hay || !colocada(V) || !MismaPosicion(P, V))
                return;
            const int r = aulaDe(P);
            hay = (grupoDe(P) >= 0 && grupoDe(P) == grupoDe(V)) || (profDe(P) >= 0 && profDe(P) == profDe(V))
                || (r >= 0 && r == aulaDe(V)
                    && CapacidadAula(Aulas[std::size_t(r)].Cuad, P.Inicio, P.Duracion) < usosDeAula(r, P, l));
        });
    });
    if (hay)
        quitarUno(p, l);
    return hay;
}

void quitarChoques()
{
    for (Sesion &s : std::span(Sesiones).first(std::size_t(UltimaSesion + 1)))
        s.MarcaRegenerar = 0;
    for (int p = 0; p <= UltimaSesion;) {
        if (!colocada(Sesiones[std::size_t(p)])) {
            ++p;
            continue;
        }
        const int siguiente = std::max(p + 1, topeAnillo(p) + 1);
        for (int l = p + 1; l <= UltimaSesion && colocada(Sesiones[std::size_t(p)]);) {
            const Sesion &sp = Sesiones[std::size_t(p)];
            const Sesion &sl = Sesiones[std::size_t(l)];
            if (!colocada(sl) || sl.NCON == sp.NCON) {
                ++l;
                continue;
            }
            if (sl.Asig == sp.Asig) {
                if (MismaPosicion(sp, sl))
                    QuitarAnillo(l);
            } else if (!MismoAnillo(p, l) && choque(p, l)) {
                break;
            }
            l = std::max(l + 1, topeAnillo(l) + 1);
        }
        p = siguiente;
    }
}

// Two pieces at the same time may not share their group or teacher.
void quitarCoincidencias()
{
    for (int p = 0; p <= UltimaSesion; ++p) {
        for (int l = p + 1; l <= UltimaSesion && colocada(Sesiones[std::size_t(p)]); ++l) {
            const Sesion &sp = Sesiones[std::size_t(p)];
            const Sesion &sl = Sesiones[std::size_t(l)];
            if (!colocada(sl) || !MismaPosicion(sp, sl) || MismoAnillo(p, l))
                continue;
            if ((grupoDe(sp) >= 0 && grupoDe(sp) == grupoDe(sl)) || (profDe(sp) >= 0 && profDe(sp) == profDe(sl)))
                quitarUno(p, l);
        }
    }
}

// A ring whose pieces sit in one column of a connection block may not hold
// two teachers in the same chosen room.
void quitarAulasElegidasRepetidas()
{
    for (int p = 0; p <= UltimaSesion; ++p) {
        const Sesion &sp = Sesiones[std::size_t(p)];
        if (!colocada(sp) || profDe(sp) < 0 || !IndiceValido(sp.AulaElegida))
            continue;
        bool repetida = false;
        recorrerAnillo(p, [&](int k, const Sesion &s) {
            repetida = repetida
                || (k != p && PiezaReal(s) && s.Columna == sp.Columna && s.AulaElegida == sp.AulaElegida
                    && profDe(s) != profDe(sp));
        });
        if (!repetida)
            continue;
        QuitarAnillo(p);
        recorrerAnillo(p, [](int, Sesion &s) {
            if (PiezaReal(s))
                s.AulaElegida = Ninguno;
        });
    }
}

// A ring the matching left open becomes single pieces, each a ring of its own.
void cerrarAnillos()
{
    for (int i = 0; i <= UltimaSesion; ++i) {
        int k = i;
        bool cerrado = false;
        for (int paso = 0; paso < MaxPasosAnillo && !cerrado; ++paso) {
            k = Sesiones[std::size_t(k)].Siguiente;
            if (k < 0 || k > UltimaSesion)
                break;
            cerrado = k == i;
        }
        if (cerrado)
            continue;
        Sesion &s = Sesiones[std::size_t(i)];
        s.Siguiente = i;
        s.Pieza = 0;
        s.Unidades = 1;
        s.Serie = std::int16_t(Ninguno);
        s.Desagregada = 1;
    }
}

// Takes over the placement and the hand-made choices of the old piece.
void heredar(Sesion &n, const Sesion &o, int siguienteDesagregada)
{
    if (!PiezaReal(n)) {
        n.Desagregada = o.Desagregada;
        if (n.Desagregada)
            n.Siguiente = siguienteDesagregada;
        return;
    }
    n.Inicio = o.Inicio;
    n.Banda = o.Banda;
    n.Flags = o.Flags;
    n.ProfElegido = o.ProfElegido;
    n.Prof2 = o.Prof2;
    n.AulaElegida = o.AulaElegida;
    n.Aula2 = o.Aula2;
    n.GrupoReasignado = o.GrupoReasignado;
    n.ProfReasignado = o.ProfReasignado;
    n.AulaReasignada = o.AulaReasignada;
    if (LetraVersion > 'D') {
        if (o.Desagregada)
            n.Siguiente = siguienteDesagregada;
        n.Serie = o.Serie;
        n.Pieza = o.Pieza;
        n.Unidades = o.Unidades;
        n.Desagregada = o.Desagregada;
        n.Desplazamiento = o.Desplazamiento;
        if (enConexion(n.NCON) && !enConexion(n.NCONFLEX)) {
            if (CeldaConex *celda = ObtenerCeldaConex(n.NCON, n.Fila, n.Columna)) {
                celda->Pieza = n.Pieza;
                celda->Longitud = n.Unidades;
            }
        }
    } else if (o.Duracion > PasoSlots() && n.Inicio >= 0) {
        // Such documents kept one piece per whole session.
        n.Inicio += n.Pieza * PasoSlots();
    }
}

void trasladar(int pasada)
{
    Emparejamiento e;
    int mostrado = -1;
    for (int g = 0; g <= NViejas;) {
        const Sesion &vieja = SesionesViejas[std::size_t(g)];
        if (vieja.MarcaRegenerar || (PiezaReal(vieja) && vieja.Inicio < 0)) {
            ++g;
            continue;
        }
        int n = vieja.Siguiente - g + 1;
        if (n < 1 || g + n - 1 > NViejas || n > MaxPiezasEmparejadas)
            n = 1;
        const int o = g;
        g += n;
        const int porcentaje = std::min(100, g * 100 / (NViejas + 1));
        if (porcentaje % 2 == 0 && porcentaje != mostrado) {
            mainWindowServices().setProgress(porcentaje, 100);
            mostrado = porcentaje;
        }
        const int valor = EmparejarAnillo(o, e, pasada, n);
        if (!cumple(valor, pasada))
            continue;

        int primera = -1;
        for (int h = 0; h < n; ++h) {
            const int a = e.nueva[std::size_t(h)];
            if (a < 0)
                continue;
            Sesion &nueva = Sesiones[std::size_t(a)];
            nueva.MarcaRegenerar = 1;
            if (e.vieja[std::size_t(h)] < 0)
                continue;
            SesionesViejas[std::size_t(o + e.vieja[std::size_t(h)])].MarcaRegenerar = 1;
            heredar(nueva, SesionesViejas[std::size_t(o + e.vieja[std::size_t(h)])], h == 0 ? a + n - 1 : a - 1);
            if (!PiezaReal(nueva))
                continue;
            // Not below the end of the week: the week's last cell is its size minus one.
            if (nueva.Inicio < 0 || nueva.Inicio >= SlotsSemana()) {
                nueva.Inicio = -1;
                continue;
            }
            if (primera < 0)
                primera = a;
        }
        // Placed only once every piece has its start, so that a room that
        // refuses one piece takes out a whole ring.
        for (int h = 0; h < n && primera >= 0; ++h) {
            const int a = e.nueva[std::size_t(h)];
            if (a >= 0 && colocada(Sesiones[std::size_t(a)]) && !ocupar(a)) {
                QuitarAnillo(a);
                break;
            }
        }
    }
}

// A taken-out ring clears only the cells that still show it, and a group or
// teacher cell shows the last piece written to it: so the grids are written
// again from what stays placed.
void reocupar()
{
    VaciarOcupaciones();
    for (int i = 0; i <= UltimaSesion; ++i)
        if (colocada(Sesiones[std::size_t(i)]) && !ocupar(i))
            QuitarAnillo(i);
}

// Data the checks refuse, or sessions that cannot be built, leave the
// solution in hand as it was: the old pieces back with their rings, their
// grids written again and their teacher distribution counted.
void reponerViejas()
{
    const std::size_t n = std::min(SesionesViejas.size(), Sesiones.size());
    LlenarTabla(Sesiones, SesionVacia());
    std::copy_n(SesionesViejas.begin(), n, Sesiones.begin());
    UltimaSesion = int(n) - 1;
    AnotarAnillos();
    reocupar();
    RecontarCeldasUsadasAulas();
    SinColocar.recontar();
    for (AsigProf &a : std::span(AsigProfs).first(std::size_t(MaxAsigProfs)))
        std::ranges::fill(a.GruposDados, 0);
    for (int i = 0; i <= UltimaSesion; ++i)
        EnlazarAsigProf(i);
}

int sinColocar(const std::vector<Sesion> &tabla, int ultima)
{
    return int(std::count_if(tabla.begin(), tabla.begin() + ultima + 1,
                             [](const Sesion &s) { return PiezaReal(s) && s.Inicio < 0; }));
}

void listarQuitadas()
{
    QByteArray aviso = TextoTraducido("SQuitadoSes",
                             "Se han quitado algunas sesiones debido a los cambios efectuados en los datos.\n\n");
    if (ReorganizarAuto)
        aviso += TextoTraducido("STengaEnCuenta", "Tenga en cuenta que est\xE1 activada la reorganizaci\xF3n autom\xE1tica.");
    Mensaje(aviso, TextoTraducido("SAtencion", "Atenci\xF3n"), MB_OK | MB_ICONWARNING);

    for (int o = 0; o <= NViejas; ++o)
        SesionesViejas[std::size_t(o)].MarcaRegenerar = 0;
    std::vector<QByteArray> lineas;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const Sesion &n = Sesiones[std::size_t(i)];
        if (!PiezaReal(n) || n.Inicio >= 0)
            continue;
        // An old piece that was unplaced already accounts for this one.
        const auto yaSinColocar = std::find_if(
            SesionesViejas.begin(), SesionesViejas.begin() + NViejas + 1, [&](const Sesion &o) {
                return !o.MarcaRegenerar && PiezaReal(o) && o.Inicio < 0 && o.Asig == n.Asig && o.NomAsg == n.NomAsg
                    && o.Grupo == n.Grupo && o.Prof == n.Prof && o.Aula == n.Aula;
            });
        if (yaSinColocar != SesionesViejas.begin() + NViejas + 1) {
            yaSinColocar->MarcaRegenerar = 1;
            continue;
        }
        char linea[TamDescripcionSesion];
        DescribirSesion(n, linea);
        lineas.emplace_back(linea);
    }
    listaSesionesQuitadas().Mostrar(lineas);
}

} // namespace

ListaSesionesQuitadas &listaSesionesQuitadas()
{
    return listaInstalada ? *listaInstalada : sinLista;
}

void setListaSesionesQuitadas(ListaSesionesQuitadas *lista)
{
    listaInstalada = lista;
}

QByteArray TitulosSesionesQuitadas()
{
    const char *const titulos[][2] = {{"SAsig", "Asig."},       {"SGrupo", "Grupo"},       {"SProf", "Prof."},
                                      {"SAula", "Aula"},        {"SSesiones", "Sesiones"}, {"SConex", "Conex"}};
    QByteArray linea;
    for (const auto &t : titulos)
        linea += (linea.isEmpty() ? "" : "     ") + TextoTraducido(t[0], t[1]);
    return linea;
}

int Regenerar()
{
    NViejas = UltimaSesion;
    try {
        SesionesViejas.assign(Sesiones.begin(), Sesiones.begin() + std::max(NViejas, -1) + 1);
        SesionesViejas.reserve(SesionesViejas.size() + 100);
    } catch (const std::bad_alloc &) {
        std::vector<Sesion>().swap(SesionesViejas);
        Mensaje(TextoTraducido("SMemInsufRegen", "Memoria insuficiente para regenerar."), TextoTraducido("SAtencion", "Atenci\xF3n"),
                MB_OK | MB_ICONERROR);
        return 0;
    }
    mainWindowServices().setUndoEnabled(false);
    mainWindowServices().setRedoEnabled(false);

    {
        SinPreguntarComprobaciones sinPreguntar;
        VaciarSolucion(false);
        if (!Numerar() || !Apila()) {
            reponerViejas();
            std::vector<Sesion>().swap(SesionesViejas);
            return 0;
        }
    }
    // The old pieces' hand-made splits come back below: until the rings
    // are closed, a question about them walks.
    OlvidarAnillos();

    for (Sesion &s : std::span(Sesiones).first(std::size_t(UltimaSesion + 1)))
        s.MarcaRegenerar = 0;
    for (Sesion &s : SesionesViejas)
        s.MarcaRegenerar = 0;
    mostrarFase(" 1/4");
    trasladar(0);
    trasladar(1);
    mostrarFase(" 2/4");
    trasladar(2);

    cerrarAnillos();
    AnotarAnillos();
    mostrarFase(" 3/4");
    quitarChoques();
    for (int i = 0; i <= UltimaSesion; ++i) {
        const Sesion &s = Sesiones[std::size_t(i)];
        if (colocada(s) && s.Prof == Indeterminado && s.ProfElegido == Ninguno)
            QuitarAnillo(i);
    }
    quitarCoincidencias();
    mainWindowServices().setProgress(0, 0);
    mostrarFase(" 4/4");
    quitarAulasElegidasRepetidas();
    reocupar();

    mainWindowServices().setProgress(0, 0);
    mainWindowServices().setStatusText({});
    mainWindowServices().setBusy(false);
    for (Sesion &s : std::span(Sesiones).first(std::size_t(UltimaSesion + 1)))
        if (s.Inicio < 0)
            s.Inicio = -1;

    for (AsigProf &a : std::span(AsigProfs).first(std::size_t(MaxAsigProfs)))
        std::ranges::fill(a.GruposDados, 0);
    for (int i = 0; i <= UltimaSesion; ++i)
        EnlazarAsigProf(i);

    const int antes = sinColocar(SesionesViejas, NViejas);
    const int despues = sinColocar(Sesiones, UltimaSesion);
    if (NViejas > 0 && UltimaSesion > 0 && despues > antes)
        listarQuitadas();

    std::vector<Sesion>().swap(SesionesViejas);
    SesionesAlDia = 1;
    LetraVersion = std::max(LetraVersion, 'K');
    SesionAPoner = -1;
    return 1;
}
