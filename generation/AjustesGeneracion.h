#pragma once

// The settings that steer the search, the condition tree through which the
// user chooses their levels, and the reading of the generation window into
// them. The window itself is not here: what it shows is an
// EstadoVentanaGenerar, which the window (or a headless host) keeps.

#include "core/Ajustes.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

struct AjustesGeneracion
{
    std::uint8_t Potencia = 2;         // depths the search tries, 1..6
    std::int32_t TiempoMaxSesion = 0;  // minutes for one ring, 0 = no limit
    std::int32_t TiempoParada = 10;    // seconds before an automatic restart
    std::int32_t MaxCombinaciones = 0; // 0 is read as 200
    std::int32_t GenAvanzada = 0;      // 1 the advanced search
    // Each graded condition: the level the search starts at and the one it
    // relaxes down to at most.
    std::uint8_t PonderacionInicial = 0, PonderacionMinima = 0;
    std::uint8_t AlternanciaInicial = 0, AlternanciaMinima = 0; // modes of the alternation rule
    std::uint8_t ContiguidadInicial = 0, ContiguidadMinima = 0;
    std::uint8_t PreferenciasInicial = 0, PreferenciasMinima = 0;
    std::uint8_t RespetarProhibiciones = 1;
    std::uint8_t MostrarCambios = 0;
    // Where subjects of high weight go in the day: '?' anywhere, 'P' first,
    // 'F' last, 'A' alternating.
    char AsigPonderacionAlta = '?';
    std::uint8_t EdificioSoloCortes = 1;
    std::uint8_t MinimoSesionesProf = 0;
};

// The nodes of the condition tree, in the order the built-in tree shows them.
enum class Condicion {
    Ponderacion,
    Alternancia,
    Contiguidad,
    Preferencias,
    Prohibiciones,
    MostrarCambios,
    AsigPonderacionAlta,
    SesionesEnMitadHora,
    EdificioSoloCortes,
    MinimoSesionesProf,
};
inline constexpr int NumCondiciones = 10;

// The Spanish name a node carries beside its shown text (cp1252); the tree
// files find their nodes by it.
QByteArray NombreCondicion(Condicion c);
std::optional<Condicion> CondicionPorNombre(QByteArrayView nombre);
// How many levels (radio children) the node has.
int NumNivelesCondicion(Condicion c);

// Checking child `nivel` of node c sets these settings (a child out of
// range changes nothing). "Contigüidad" depends on whether the mode moves
// sessions. SesionesMitadHora is the document's, in the core.
void AplicarNivel(AjustesGeneracion &ajustes, Condicion c, int nivel, QByteArrayView modo);
// The child that shows the settings, -1 when no child does.
int NivelDeAjustes(const AjustesGeneracion &ajustes, Condicion c);

// One weight set of the weights table: its numeric columns by name, in the
// table's order.
using FilaConfGen = std::vector<std::pair<QByteArray, std::int32_t>>;

// The controls of the generation window that the settings are read from.
struct EstadoVentanaGenerar
{
    struct Nodo
    {
        bool existe = true; // the loaded tree holds the condition
        int marcado = -1;   // the checked child, -1 none
    };
    std::array<Nodo, NumCondiciones> nodos{};
    int potencia = 2;         // TrackBarPotencia
    int tiempoMaxSesion = 0;  // EdTiempoMaxSesion
    int tiempoParada = 10;    // EdTiempoParada
    int maxCombinaciones = 0; // EdMaxCombi
    bool avanzada = false;    // CBGenAvanzada
    std::optional<FilaConfGen> filaConfGen; // the current row, none when the table is empty

    Nodo &nodo(Condicion c) { return nodos[std::size_t(c)]; }
    const Nodo &nodo(Condicion c) const { return nodos[std::size_t(c)]; }
};

// The window as the settings show it (the tree's checks only): what
// MostrarCondiciones does after loading a tree.
void MostrarCondiciones(const AjustesGeneracion &ajustes, EstadoVentanaGenerar &ventana);

// Reads the window into the settings and the weights, writing back into
// the window what it corrected. faseRepaso is the review phase of the run
// in hand (0 none).
void LeerCondiciones(AjustesGeneracion &ajustes, EstadoVentanaGenerar &ventana, int faseRepaso,
                     QByteArrayView modo);

// The five weights of a weights-table row, each from its column by name, 0
// for a missing column; the starting weights when there is no row.
void PesosDeFila(const std::optional<FilaConfGen> &fila, std::int32_t (&pesos)[NumPesos]);
