/*
 * Translates between the levels checked in the condition tree and the settings that steer the
 * search. LeerCondiciones goes from window to settings, passing each checked node through
 * AplicarNivel and then applying the overrides that depend on the review phase, the half-hours and
 * the change preview. MostrarCondiciones goes the other way, asking NivelDeAjustes which child
 * stands for the present values. The two mappings must therefore be changed together. Besides the
 * settings object, the code writes the globals SesionesMitadHora and PesosGeneracion.
 */
#include "generation/AjustesGeneracion.h"

#include "core/Estructura.h"

#include <algorithm>

namespace {

struct DatosCondicion
{
    const char *nombre; // cp1252
    int niveles;
};

// Indexed by the value of Condicion, so the rows must keep the order of the enum. The names are
// compared byte for byte, accents included.
constexpr std::array<DatosCondicion, NumCondiciones> Datos = {{
    {"Ponderaci\xF3n", 3},
    {"Alternancia", 4},
    {"Contig\xFCidad", 3},
    {"Preferencias", 3},
    {"Prohibiciones", 2},
    {"Mostrar Cambios", 2},
    {"Asig. con ponderaci\xF3n alta", 4},
    {"Sesiones en mitad de una hora", 2},
    {"Cambio de edificio solo en cortes", 2},
    {"M\xEDnimo de sesiones por profesor", 2},
}};

// The index is the level: level 2 stores 'F', and NivelDeAjustes finds 'F' here to get 2 back.
constexpr std::array<char, 4> Posiciones = {'?', 'P', 'F', 'A'};

// Ponderación and Preferencias: No, Si, Obligatoria.
void nivelGraduado(int nivel, std::uint8_t &minima, std::uint8_t &inicial)
{
    // The pairs of minimum and starting level are 0/0, 0/1 and 1/1. Their sum is the level again,
    // which is how NivelDeAjustes recovers it.
    minima = nivel == 2 ? 1 : 0;
    inicial = nivel == 0 ? 0 : 1;
}

} // namespace

QByteArray NombreCondicion(Condicion c)
{
    return Datos[std::size_t(c)].nombre;
}

std::optional<Condicion> CondicionPorNombre(QByteArrayView nombre)
{
    for (int i = 0; i < NumCondiciones; ++i)
        if (nombre == QByteArrayView(Datos[std::size_t(i)].nombre))
            return Condicion(i);
    return std::nullopt;
}

int NumNivelesCondicion(Condicion c)
{
    return Datos[std::size_t(c)].niveles;
}

void AplicarNivel(AjustesGeneracion &a, Condicion c, int nivel, QByteArrayView modo)
{
    // This check also keeps the level inside the small arrays indexed below.
    if (nivel < 0 || nivel >= NumNivelesCondicion(c))
        return;
    const auto si = std::uint8_t(nivel);
    switch (c) {
    case Condicion::Ponderacion:
        nivelGraduado(nivel, a.PonderacionMinima, a.PonderacionInicial);
        break;
    case Condicion::Preferencias:
        nivelGraduado(nivel, a.PreferenciasMinima, a.PreferenciasInicial);
        break;
    case Condicion::Alternancia: {
        // No, Si, Obligatoria, Absoluta: modes of the alternation rule.
        constexpr std::uint8_t minima[] = {0, 0, 2, 3};
        constexpr std::uint8_t inicial[] = {0, 2, 2, 3};
        // Level 1 starts at mode 2 and may relax to 0; levels 2 and 3 start and stay at their own
        // mode.
        a.AlternanciaMinima = minima[nivel];
        a.AlternanciaInicial = inicial[nivel];
        break;
    }
    case Condicion::Contiguidad:
        // Only level 1 depends on the mode. With "Mover" in its name the rule relaxes from 2 to 1
        // at most, otherwise down to 0.
        if (nivel == 1) {
            // Moving sessions may not make a teacher's day worse.
            a.ContiguidadMinima = modo.toByteArray().contains("Mover") ? 1 : 0;
            a.ContiguidadInicial = 2;
        } else {
            a.ContiguidadMinima = a.ContiguidadInicial = std::uint8_t(nivel);
        }
        break;
    case Condicion::Prohibiciones:
        a.RespetarProhibiciones = si;
        break;
    case Condicion::MostrarCambios:
        a.MostrarCambios = si;
        break;
    case Condicion::AsigPonderacionAlta:
        a.AsigPonderacionAlta = Posiciones[std::size_t(nivel)];
        break;
    case Condicion::SesionesEnMitadHora:
        // Stored in the core's global, not in the settings object, so it outlasts the object
        // passed in.
        SesionesMitadHora = nivel;
        break;
    case Condicion::EdificioSoloCortes:
        a.EdificioSoloCortes = si;
        break;
    case Condicion::MinimoSesionesProf:
        a.MinimoSesionesProf = si;
        break;
    }
}

int NivelDeAjustes(const AjustesGeneracion &a, Condicion c)
{
    const auto unico = [](int valor, int niveles) { return valor >= 0 && valor < niveles ? valor : -1; };
    switch (c) {
    case Condicion::Ponderacion:
        // Undoes nivelGraduado by adding: 0+1 is level 1 and 1+1 is level 2. A sum above 2 matches
        // no child and gives -1.
        return unico(a.PonderacionMinima + a.PonderacionInicial, 3);
    case Condicion::Preferencias:
        return unico(a.PreferenciasMinima + a.PreferenciasInicial, 3);
    case Condicion::Alternancia:
        if (a.AlternanciaMinima == 0 && a.AlternanciaInicial == 2)
            return 1;
        // For modes 2 and 3 the mode and the level are the same number, so it is returned as it
        // is.
        if (a.AlternanciaMinima == a.AlternanciaInicial && (a.AlternanciaMinima == 2 || a.AlternanciaMinima == 3))
            return a.AlternanciaMinima;
        return 0;
    case Condicion::Contiguidad:
        if (a.ContiguidadMinima == 0 && a.ContiguidadInicial == 0)
            return 0;
        // Minimum 0 or 1 both show as level 1, since AplicarNivel picks between them by the mode
        // and not by the level.
        if (a.ContiguidadInicial == 2 && a.ContiguidadMinima <= 1)
            return 1;
        if (a.ContiguidadMinima == 2 && a.ContiguidadInicial == 2)
            return 2;
        return -1;
    case Condicion::Prohibiciones:
        return unico(a.RespetarProhibiciones, 2);
    case Condicion::MostrarCambios:
        return unico(a.MostrarCambios, 2);
    case Condicion::AsigPonderacionAlta: {
        const auto *p = std::ranges::find(Posiciones, a.AsigPonderacionAlta);
        return p == Posiciones.end() ? -1 : int(p - Posiciones.begin());
    }
    case Condicion::SesionesEnMitadHora:
        return unico(SesionesMitadHora, 2);
    case Condicion::EdificioSoloCortes:
        return unico(a.EdificioSoloCortes, 2);
    case Condicion::MinimoSesionesProf:
        return unico(a.MinimoSesionesProf, 2);
    }
    return -1;
}

void MostrarCondiciones(const AjustesGeneracion &ajustes, EstadoVentanaGenerar &ventana)
{
    for (int i = 0; i < NumCondiciones; ++i) {
        EstadoVentanaGenerar::Nodo &nodo = ventana.nodos[std::size_t(i)];
        if (nodo.existe)
            nodo.marcado = NivelDeAjustes(ajustes, Condicion(i));
    }
}

void PesosDeFila(const std::optional<FilaConfGen> &fila, std::int32_t (&pesos)[NumPesos])
{
    static constexpr std::array<const char *, NumPesos> columnas = {"HUECOS", "PROHIB", "PREFER", "PONDER",
                                                                    "ALTER"};
    // With no weight set chosen the search totals with the starting weights.
    if (!fila) {
        std::ranges::copy(PesosIniciales, pesos);
        return;
    }
    for (int k = 0; k < NumPesos; ++k) {
        // Cleared first, so a column the row lacks leaves a weight of 0 and not the previous one.
        pesos[k] = 0;
        for (const auto &[nombre, valor] : *fila)
            if (nombre == columnas[std::size_t(k)]) {
                // If a name occurs twice in the row, the first occurrence counts.
                pesos[k] = valor;
                break;
            }
    }
}

void LeerCondiciones(AjustesGeneracion &a, EstadoVentanaGenerar &v, int faseRepaso, QByteArrayView modo)
{
    // A review pass runs at power 1 whatever the window says; otherwise the window's value is held
    // to 1..6.
    a.Potencia = std::uint8_t(faseRepaso != 0 ? 1 : std::clamp(v.potencia, 1, 6));

    for (int i = 0; i < NumCondiciones; ++i) {
        const EstadoVentanaGenerar::Nodo &nodo = v.nodos[std::size_t(i)];
        // A condition missing from the tree, or with no child checked, keeps the setting it had.
        if (nodo.existe && nodo.marcado >= 0)
            AplicarNivel(a, Condicion(i), nodo.marcado, modo);
    }
    // The second review pass only tidies the teachers' days.
    if (faseRepaso == 2) {
        // Set after the loop so that it replaces whatever level the tree gave for contiguity.
        a.ContiguidadMinima = 1;
        a.ContiguidadInicial = 2;
    }

    // A document without half-hours cannot keep this condition on. The loop above may just have
    // set it, so the global and the shown check are both put back to 0 here.
    if (!MediasHoras) {
        SesionesMitadHora = 0;
        EstadoVentanaGenerar::Nodo &nodo = v.nodo(Condicion::SesionesEnMitadHora);
        if (nodo.existe)
            nodo.marcado = 0;
    }

    a.TiempoMaxSesion = v.tiempoMaxSesion = std::clamp(v.tiempoMaxSesion, 0, 59);
    // Zero, negative values and anything over 200 become 200, in the window too; 50 stays 50.
    a.MaxCombinaciones = v.maxCombinaciones =
        v.maxCombinaciones <= 0 || v.maxCombinaciones > 200 ? 200 : v.maxCombinaciones;
    a.TiempoParada = std::max(v.tiempoParada, 0);

    // The change preview belongs to the advanced search.
    if (a.MostrarCambios == 1)
        v.avanzada = true;
    // Read only after the preview has had its chance to switch the advanced search on.
    a.GenAvanzada = v.avanzada ? 1 : 0;

    PesosDeFila(v.filaConfGen, PesosGeneracion);
}
