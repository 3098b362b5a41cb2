#pragma once

// The four strengths the generation wizard offers, and how the generation
// window takes one: the search it switches to, the levels it checks, the
// power and times it sets, and the weight set it makes current in the
// weights table (appending it when no row has those weights). Here over the
// window's values; the window and the headless runs both go through it.

#include "generation/AjustesGeneracion.h"
#include "generation/ArbolCondiciones.h"

#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <optional>

namespace dbase {
class Table;
}

// RBPrueba, RBMedia1, RBMedia2, RBAlta.
enum class PotenciaAsistente { Prueba, Media1, Media2, Alta };

struct PresetPotencia
{
    int potencia;
    int tiempoMaxSesion; // minutes
    int tiempoParada;    // seconds
    std::optional<int> maxCombinaciones; // none leaves the edit as it is
    bool avanzada;
    std::array<std::int32_t, NumPesos> pesos; // in the order of PesosGeneracion
    const char *descripcion;                  // of the weight set, cp1252
    // The quick test checks No on the conditions the simple search relaxes.
    bool condicionesANo;
};

const PresetPotencia &PresetDe(PotenciaAsistente potencia);
// "prueba", "media1", "media2", "alta"; none for any other word.
std::optional<PotenciaAsistente> PotenciaPorNombre(QByteArrayView nombre);

// The current row of the weights table as the window reads it; none when
// the table is closed or empty.
std::optional<FilaConfGen> FilaConfGenActual(dbase::Table &confgen);
// Makes current the first row whose five weights are pesos, each compared
// with its column by name; without one, appends and posts a row with
// descripcion and pesos.
void ElegirFilaConfGen(dbase::Table &confgen, const std::int32_t (&pesos)[NumPesos], QByteArrayView descripcion);

// What a change of "Generación avanzada" does, the box's new state being in
// ventana.avanzada: switching it off turns the change preview off,
// switching it on reads the window into the settings first; then the tree of
// that search is loaded (returned, for the window to show) and checked as
// the settings say.
ArbolCondiciones CambiarGenAvanzada(AjustesGeneracion &ajustes, EstadoVentanaGenerar &ventana, int faseRepaso,
                                    QByteArrayView modo);

// Applies the strength chosen in the wizard to the window: the advanced
// box (reloading the tree when it changes, as its click does), the levels,
// the slider and edits, PesosGeneracion and the current row of confgen,
// which must be open. mostrarCambios is the wizard's "Mostrar cambios.".
// Returns the tree loaded when the box changed.
std::optional<ArbolCondiciones> AplicarPotenciaAsistente(PotenciaAsistente potencia, bool mostrarCambios,
                                                         AjustesGeneracion &ajustes, EstadoVentanaGenerar &ventana,
                                                         int faseRepaso, QByteArrayView modo, dbase::Table &confgen);
