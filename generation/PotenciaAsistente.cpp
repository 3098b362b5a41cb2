/*
 * Turns one of four preset strengths into window values, search weights and a current row of the
 * weights table. AplicarPotenciaAsistente looks up the preset, switches the condition tree if the
 * kind of search changes, and then sets levels, limits and weights. Last it finds or appends the
 * matching weights row and copies that row into the window.
 */
#include "generation/PotenciaAsistente.h"

#include "platform/dbase/Table.h"

#include <iterator>

namespace {

// The weights' columns, in the order of PesosGeneracion.
constexpr const char *ColumnasPesos[NumPesos] = {"HUECOS", "PROHIB", "PREFER", "PONDER", "ALTER"};

// Indexed by the value of PotenciaAsistente, so the rows must keep the order of the enumeration.
const PresetPotencia Presets[] = {
    {2, 1, 0, std::nullopt, false, {100, 0, 0, 0, 0}, "M\xEDnimo de huecos (100,0,0,0,0)", true},
    {3, 1, 0, 0, true, {100, 100, 0, 0, 0}, "M\xEDnimo de huecos y prohibiciones (100,100,0,0,0)", false},
    {4, 0, 0, 0, true, {100, 80, 50, 100, 50},
     "M\xEDnimo de huecos intentando respetar las prohibiciones y teniendo en cuenta las preferencias con "
     "alternancia y ponderaci\xF3n (100,80,50,100,50)",
     false},
    {6, 0, 0, 0, true, {100, 100, 25, 100, 25},
     "M\xEDnimo de huecos y prohibiciones con ponderaci\xF3n, teniendo en cuenta las preferencias y la "
     "alternancia (100,100,25,100,25)",
     false},
};

constexpr Condicion CondicionesSimples[] = {Condicion::Ponderacion, Condicion::Alternancia, Condicion::Contiguidad,
                                            Condicion::Preferencias, Condicion::Prohibiciones};

// A condition that is not in the loaded tree is left alone, so callers may set levels without
// asking which search is shown.
void marcar(EstadoVentanaGenerar &ventana, Condicion c, int nivel)
{
    EstadoVentanaGenerar::Nodo &nodo = ventana.nodo(c);
    if (nodo.existe)
        nodo.marcado = nivel;
}

bool filaConPesos(dbase::Table &confgen, const std::int32_t (&pesos)[NumPesos])
{
    for (int k = 0; k < NumPesos; ++k)
        if (confgen.fieldByName(ColumnasPesos[k]).asInt() != pesos[k])
            return false;
    return true;
}

} // namespace

const PresetPotencia &PresetDe(PotenciaAsistente potencia)
{
    return Presets[std::size_t(potencia)];
}

std::optional<PotenciaAsistente> PotenciaPorNombre(QByteArrayView nombre)
{
    // The position of a word is the value of its strength: "media2" is at 2, which is
    // PotenciaAsistente::Media2. The order must follow the enumeration.
    constexpr const char *nombres[] = {"prueba", "media1", "media2", "alta"};
    for (std::size_t i = 0; i < std::size(nombres); ++i)
        if (nombre == QByteArrayView(nombres[i]))
            return PotenciaAsistente(i);
    return std::nullopt;
}

std::optional<FilaConfGen> FilaConfGenActual(dbase::Table &confgen)
{
    if (!confgen.isActive() || confgen.isEmpty())
        return std::nullopt;
    FilaConfGen fila;
    for (int i = 0; i < confgen.fieldCount(); ++i) {
        dbase::Field &campo = confgen.field(i);
        // The description is text, so it is left out of the row's integer values.
        if (campo.name() != "DESCRIP")
            fila.emplace_back(campo.name(), campo.asInt());
    }
    return fila;
}

void ElegirFilaConfGen(dbase::Table &confgen, const std::int32_t (&pesos)[NumPesos], QByteArrayView descripcion)
{
    // Returning at a match leaves the table's cursor on that row, which is how the row becomes
    // current.
    for (confgen.first(); !confgen.eof(); confgen.next())
        if (filaConPesos(confgen, pesos))
            return;
    confgen.append();
    confgen.fieldByName("DESCRIP").setBytes(descripcion);
    for (int k = 0; k < NumPesos; ++k)
        confgen.fieldByName(ColumnasPesos[k]).setInt(pesos[k]);
    confgen.post();
}

ArbolCondiciones CambiarGenAvanzada(AjustesGeneracion &ajustes, EstadoVentanaGenerar &ventana, int faseRepaso,
                                    QByteArrayView modo)
{
    if (ventana.avanzada)
        LeerCondiciones(ajustes, ventana, faseRepaso, modo);
    else
        ajustes.MostrarCambios = 0;
    ArbolCondiciones arbol = CargarArbolCondiciones(ventana.avanzada);
    arbol.MarcarExistentes(ventana);
    // Comes after MarcarExistentes, so that the window already knows which conditions the new tree
    // holds when the settings are shown.
    MostrarCondiciones(ajustes, ventana);
    return arbol;
}

std::optional<ArbolCondiciones> AplicarPotenciaAsistente(PotenciaAsistente potencia, bool mostrarCambios,
                                                         AjustesGeneracion &ajustes, EstadoVentanaGenerar &ventana,
                                                         int faseRepaso, QByteArrayView modo, dbase::Table &confgen)
{
    const PresetPotencia &preset = PresetDe(potencia);
    std::optional<ArbolCondiciones> arbol;
    if (ventana.avanzada != preset.avanzada) {
        // Set before the call, because CambiarGenAvanzada takes the new state of the box from
        // here.
        ventana.avanzada = preset.avanzada;
        arbol = CambiarGenAvanzada(ajustes, ventana, faseRepaso, modo);
    }

    // The levels are set after a possible change of tree, since marcar skips conditions that do
    // not exist and the change shows the settings' own levels again.
    marcar(ventana, Condicion::MostrarCambios, mostrarCambios ? 1 : 0);
    marcar(ventana, Condicion::AsigPonderacionAlta, 0);
    marcar(ventana, Condicion::SesionesEnMitadHora, 0);
    marcar(ventana, Condicion::EdificioSoloCortes, 0);
    marcar(ventana, Condicion::MinimoSesionesProf, 1);
    if (preset.condicionesANo)
        for (Condicion c : CondicionesSimples)
            marcar(ventana, c, 0);

    ventana.potencia = preset.potencia;
    ventana.tiempoMaxSesion = preset.tiempoMaxSesion;
    ventana.tiempoParada = preset.tiempoParada;
    if (preset.maxCombinaciones)
        ventana.maxCombinaciones = *preset.maxCombinaciones;
    std::ranges::copy(preset.pesos, PesosGeneracion);

    ElegirFilaConfGen(confgen, PesosGeneracion, preset.descripcion);
    // Read after ElegirFilaConfGen has moved the cursor, so the window gets the row of the chosen
    // weights.
    ventana.filaConfGen = FilaConfGenActual(confgen);
    return arbol;
}
