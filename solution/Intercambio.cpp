#include "solution/Intercambio.h"

#include "solution/CambioMano.h"
#include "solution/PonerSesion.h"
#include "solution/Soluc2.h"

#include "generationwindow/Lanzador.h"

#include "shell/MarcosTrabajo.h"
#include "shell/TextosIdioma.h"

#include "generation/ComprobarCeldas.h"
#include "generation/ComprobarColocacion.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// A listed session and the start its ring goes to; -1 for an unplaced
// session, which is neither checked nor placed.
struct Movida
{
    int sesion;
    int destino;
};

// The two sides of an exchange.
using Lados = std::array<std::vector<Movida>, 2>;

int slotsDia()
{
    return 2 * NumHoras;
}

// A ring whose piece p would start at slot starts that much earlier, where
// the day allows it.
int inicioDelAnillo(const Sesion &p, int slot)
{
    const int desplazamiento = (p.Desplazamiento + p.Pieza) * PasoSlots();
    return slot % slotsDia() >= desplazamiento ? slot - desplazamiento : slot;
}

// The sessions of either side from UltimaSesion down; after each, the scan
// goes on below the pieces of its connection that start with it. lado(p)
// answers 0 (neither), 1 or 2.
template <typename Lado, typename Visita>
void recorrerCandidatas(Lado &&lado, Visita &&visita)
{
    for (int i = UltimaSesion; i >= 0;) {
        const int l = lado(Sesiones[std::size_t(i)]);
        if (l == 0) {
            --i;
            continue;
        }
        visita(i, l);
        i = SesionAnteriorGrupoFlex(i);
    }
}

// Both sides listed in lists of the counted size; nothing after telling the
// user that memory ran out. destino gives a listed piece's ring its start.
template <typename Lado, typename Destino>
bool listarLados(Lado &&lado, Destino &&destino, Lados &lados)
{
    std::array<std::size_t, 2> cuenta{};
    recorrerCandidatas(lado, [&](int, int l) { ++cuenta[std::size_t(l - 1)]; });
    for (std::size_t k = 0; k < 2; ++k) {
        try {
            lados[k].reserve(cuenta[k]);
        } catch (const std::bad_alloc &) {
            mainWindowServices().MemoriaInsuficiente(k == 0 ? "EN INTERCAMBIA 1" : "EN INTERCAMBIA 2");
            return false;
        }
    }
    recorrerCandidatas(lado,
                       [&](int i, int l) { lados[std::size_t(l - 1)].push_back({i, destino(Sesiones[std::size_t(i)], l)}); });
    return true;
}

// The listed rings taken out and checked at their starts, side 1 first,
// stopping at the first that must not be made; the preview's answer.
int comprobarLados(const Lados &lados, VistaCambio &vista, std::int32_t &abortar)
{
    std::int32_t avisar = 0;
    std::array<std::int32_t, 2 * MaxMover> lista;
    for (const std::vector<Movida> &lado : lados)
        for (const Movida &m : lado) {
            if (abortar)
                break;
            if (m.destino >= 0)
                ComprobarMovimiento(vista, m.sesion, m.destino, abortar, avisar, lista);
        }
    return vista.responder(abortar, avisar || abortar);
}

// Every listed ring placed at its start, side 1 first, the rings in the
// way of each of its pieces taken out first.
void aplicarLados(const Lados &lados, AnillosRetirados &retirados)
{
    std::array<std::int32_t, 2 * MaxMover> lista;
    for (const std::vector<Movida> &lado : lados)
        for (const Movida &m : lado) {
            if (m.destino < 0)
                continue;
            AulaCualquiera = -1;
            RecorrerAnillo(m.sesion, [&](int i, const Sesion &p) {
                if (!PiezaReal(p))
                    return true;
                lista.fill(-1);
                ComprobarColocacion(RunGeneracion(), i, m.destino, ListaMover(lista.data(), MaxMover));
                for (const std::int32_t e : lista)
                    if (e >= 0)
                        retirados.retirar(e);
                return true;
            });
            ColocarAnillo(m.sesion, m.destino);
        }
}

// The steps every exchange shares once its sides are listed: the preview
// made, the search's marks cleared, every listed ring taken out; cambiar
// then gives the pieces what the exchange changes in them. Made or
// refused, the preview's answer.
template <typename Cambiar, typename Confirmar>
int intercambiar(const Lados &lados, Cambiar &&cambiar, Confirmar &&confirmar)
{
    VistaCambio vista(MarcoSoluc.data());
    LimpiarMarcasBusqueda();
    AnillosRetirados retirados;
    for (const std::vector<Movida> &lado : lados)
        for (const Movida &m : lado)
            retirados.retirar(m.sesion);
    cambiar();
    std::int32_t abortar = 0;
    const int respuesta = comprobarLados(lados, vista, abortar);
    if (abortar || respuesta == PonerRechazado) {
        retirados.devolver();
        return PonerRechazado;
    }
    aplicarLados(lados, retirados);
    confirmar();
    PonerDesplazadasSi(respuesta);
    return respuesta;
}

QByteArrayView texto(const char (&campo)[11])
{
    return QByteArrayView(campo, qsizetype(strnlen(campo, sizeof campo)));
}

// Whether the entity indice of tabla passes filtro; a field that names no
// real entity is not tested.
bool pasaFiltro(const std::vector<Entidad> &tabla, std::int32_t indice, const char (&filtro)[11])
{
    if (indice < 0 || indice >= Indeterminado || std::size_t(indice) >= tabla.size())
        return true;
    return CoincideComodin(texto(filtro), texto(tabla[std::size_t(indice)].ABREV), false) != 0;
}

bool pasaFiltros(const Sesion &p, const PeticionIntercambio &f)
{
    return pasaFiltro(Profes, p.ProfReasignado, f.FiltroProf) && pasaFiltro(Profes, p.Prof, f.FiltroProf)
        && pasaFiltro(Profes, p.ProfElegido, f.FiltroProf) && pasaFiltro(Grupos, p.GrupoReasignado, f.FiltroGrup)
        && pasaFiltro(Grupos, p.Grupo, f.FiltroGrup) && pasaFiltro(Aulas, p.AulaReasignada, f.FiltroAula)
        && pasaFiltro(Aulas, p.Aula, f.FiltroAula) && pasaFiltro(Aulas, p.AulaElegida, f.FiltroAula);
}

// One side of a day-and-hour exchange: its day and slot, -1 for the whole band.
struct Banda
{
    int dia, slot;

    bool contiene(int d, int t) const
    {
        if (dia >= 0 && slot >= 0)
            return d == dia && (t == slot || t == slot + 1);
        if (dia < 0)
            return t == slot || t == slot + 1;
        return d == dia;
    }
    // Where a session of the other side that starts at (d, t) goes.
    int destinoDesde(const Banda &otra, int d, int t) const
    {
        if (otra.dia >= 0 && otra.slot >= 0)
            return dia * slotsDia() + slot;
        if (otra.dia < 0)
            return d * slotsDia() + slot;
        return dia * slotsDia() + t;
    }
};

bool bandasValidas(const PeticionIntercambio &p)
{
    const auto enRango = [](int v, int limite) { return v >= -1 && v < limite; };
    if (p.Dia1 == p.Dia2 && p.Hora1 == p.Hora2)
        return false;
    if (!enRango(p.Dia1, NumDias) || !enRango(p.Dia2, NumDias) || !enRango(p.Hora1, NumHoras)
        || !enRango(p.Hora2, NumHoras))
        return false;
    return (p.Dia1 < 0) == (p.Dia2 < 0) && (p.Hora1 < 0) == (p.Hora2 < 0);
}

// A class line named by typed abbreviations, as the session fields check
// them: subject, group and teacher indexes.
struct LineaProfes
{
    int asig = Ninguno, grup = Ninguno, prof = Ninguno;

    bool de(const Sesion &p) const
    {
        return PiezaReal(p) && prof < Indeterminado && p.NomAsg == asig && p.Grupo == grup && p.Prof == prof;
    }
};

// False after ValidarCamposSesion told the user what is unknown.
bool validarLinea(const char (&asig)[11], const char (&grup)[11], const char (&prof)[11], LineaProfes &linea)
{
    std::memcpy(CamposSesion.Asig, asig, sizeof asig);
    std::memcpy(CamposSesion.Grup, grup, sizeof grup);
    std::memcpy(CamposSesion.Prof, prof, sizeof prof);
    CamposSesion.Aula[0] = '\0';
    int aula = Ninguno;
    return ValidarCamposSesion(linea.asig, linea.grup, linea.prof, aula) == 0;
}

} // namespace

int IntercambiarHoras(const PeticionIntercambio &peticion)
{
    if (!bandasValidas(peticion))
        return PonerNadaQueHacer;
    const int dia = slotsDia();
    const Banda bandas[2] = {{peticion.Dia1, peticion.Hora1 < 0 ? -1 : 2 * peticion.Hora1},
                             {peticion.Dia2, peticion.Hora2 < 0 ? -1 : 2 * peticion.Hora2}};
    const auto lado = [&](const Sesion &p) {
        if (!PiezaReal(p) || p.Inicio < 0 || !pasaFiltros(p, peticion))
            return 0;
        const int d = p.Inicio / dia, t = p.Inicio % dia;
        return bandas[0].contiene(d, t) ? 1 : bandas[1].contiene(d, t) ? 2 : 0;
    };
    const auto destino = [&](const Sesion &p, int l) {
        const Banda &otra = bandas[l == 1 ? 1 : 0];
        const Banda &propia = bandas[l == 1 ? 0 : 1];
        return inicioDelAnillo(p, otra.destinoDesde(propia, p.Inicio / dia, p.Inicio % dia));
    };
    Lados lados;
    if (!listarLados(lado, destino, lados) || (lados[0].empty() && lados[1].empty()))
        return PonerNadaQueHacer;
    return intercambiar(lados, [] {}, [] {});
}

int IntercambiarProfes(const PeticionIntercambio &peticion)
{
    LineaProfes lineas[2];
    if (!validarLinea(peticion.Asig1, peticion.Grup1, peticion.Prof1, lineas[0])
        || !validarLinea(peticion.Asig2, peticion.Grup2, peticion.Prof2, lineas[1]))
        return PonerSinSesion;
    const auto lado = [&](const Sesion &p) { return lineas[0].de(p) ? 1 : lineas[1].de(p) ? 2 : 0; };
    std::array<bool, 2> vacio{true, true};
    recorrerCandidatas(lado, [&](int, int l) { vacio[std::size_t(l - 1)] = false; });
    for (std::size_t k = 0; k < 2; ++k)
        if (vacio[k]) {
            Mensaje(TextoTraducido(k == 0 ? "SPrimAsig1" : "SPrimAsig2",
                                   "La primera asignatura, no existe o no tiene profesor fijo"),
                    TituloAtencion, MB_OK | MB_ICONSTOP);
            return PonerSinSesion;
        }
    const auto destino = [](const Sesion &p, int) { return p.Inicio < 0 ? -1 : inicioDelAnillo(p, p.Inicio); };
    Lados lados;
    if (!listarLados(lado, destino, lados))
        return PonerSinSesion;

    // Only the pieces of the two class lines change teacher: the other
    // lines of a connection keep theirs.
    std::array<std::vector<int>, 2> piezas;
    for (const std::vector<Movida> &l : lados)
        for (const Movida &m : l)
            RecorrerAnillo(m.sesion, [&](int i, const Sesion &p) {
                if (lineas[0].de(p))
                    piezas[0].push_back(i);
                else if (lineas[1].de(p))
                    piezas[1].push_back(i);
                return true;
            });
    const auto cambiar = [&] {
        for (std::size_t k = 0; k < 2; ++k)
            for (const int i : piezas[k])
                Sesiones[std::size_t(i)].Prof = lineas[1 - k].prof;
    };
    const auto confirmar = [&] {
        for (std::size_t k = 0; k < 2; ++k) {
            const std::int32_t nuevo = lineas[1 - k].prof;
            for (const int i : piezas[k])
                if (Asig *a = ObtenerAsig(Sesiones[std::size_t(i)].Asig)) {
                    a->Prof = nuevo;
                    std::memcpy(a->PROF, Profes[std::size_t(nuevo)].ABREV, sizeof a->PROF);
                }
        }
        ArchivoModificado = 1;
        Modificado = 1;
    };
    return intercambiar(lados, cambiar, confirmar);
}
