#pragma once

// What the search needs of the window it runs in. The generation window
// implements it over its controls; HeadlessHost serves the tests and the
// benchmark, with no display.

#include "generation/AjustesGeneracion.h"
#include "generation/Incidencias.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// What the room chooser is asked when a piece placed by hand needs a room
// the class line leaves open, and what the user answered.
struct PreguntaAula
{
    QByteArray aulaActual;                // the occupied room, or the class line without one
    QByteArray aulasDisponibles;          // the candidates, or that there is none
    std::vector<std::int32_t> candidatas; // room indexes, in the order offered
    std::int32_t aulaCualquiera = -1;     // AulaCualquiera when asked
};
struct RespuestaAula
{
    int resultado = 2;      // 1 OK, 2 Cancelar (also any other way out)
    QByteArray aula;        // the room picked, as typed in the list's box
    bool cualquiera = true; // "Cualquiera de las disponibles." checked
};

class RelojSinVentana;

// The labels of the generation window that show the attempt in hand.
enum class EtiquetaGenerar { Pot, Pond, Alter, Contig, Prefer, Prohib };

class EngineHost
{
public:
    virtual ~EngineHost() = default;

    // The controls the settings are read from, and the corrections written
    // back into them.
    virtual EstadoVentanaGenerar leerVentana() const = 0;
    virtual void escribirVentana(const EstadoVentanaGenerar &ventana) = 0;

    // Once per candidate slot: the window shows its work counter and lets
    // its buttons and timer act (TFormGenerar::AtenderMensajes).
    virtual void AtenderMensajes() = 0;
    // A candidate is judged in well under a microsecond, and reading the
    // clock costs about as much: a host reads it once every so many
    // candidates, which moves what it does by a few microseconds.
    static constexpr long long CandidatosPorLectura = 64;
    // Counts, of the next `hasta` calls of AtenderMensajes, those that would
    // do nothing but count, up to the first that would act; returns how
    // many. The search counts so the slots it refuses in bulk.
    virtual int contarSinAtender(int) { return 0; }

    // Where the run's incidents go.
    virtual SumideroIncidencias &incidencias() = 0;

    // The group mini-map after a ring moved (RefrescarCuadritos).
    virtual void RefrescarCuadritos() = 0;
    // The count of combinations found so far (labCombEncontradas).
    virtual void CombinacionesEncontradas(int cuenta) = 0;

    virtual void ponerEtiqueta(EtiquetaGenerar etiqueta, const QByteArray &texto) = 0;
    // While a ring is being placed the stop and skip buttons show, Generar
    // and Salir hide; the reverse when the run waits.
    virtual void botonesEnMarcha(bool enMarcha) = 0;
    // The clock of the ring in hand (OvcClockSesion).
    virtual void relojSesion(bool enMarcha) = 0;
    // The ring being placed, in the window's progress lines.
    virtual void MostrarProgreso(int sesion) = 0;
    // The change preview over the sorted combinations: -k applies record k,
    // 2 places nothing, 3 stops the run.
    virtual int VerCambios(int modo) = 0;
    // Closes the window (BSalirClick).
    virtual void BSalirClick() = 0;
    // A ring the run could not place or move (the failure report).
    virtual void InformarFallo(int sesion) = 0;
    // The run ended with sinColocar real pieces unplaced (sounds, save).
    virtual void FinGeneracion(int sinColocar) = 0;

    // Milliseconds of the window's total clock (OvcClockTotal), which the
    // ring's time limit and the automatic restart are measured by.
    virtual std::int64_t RelojTotal() const { return 0; }
    // The main window's save of the document (the save question's Yes).
    virtual void MSalvarDatosClick() {}
    // The main window's caption, after a fresh run made a solution.
    virtual void PonerTitulo() {}
    // The data-entry window, shown when the data failed the checks.
    virtual void CrearMarcoDatos() {}
    // The room chooser, asked modally; a host that cannot ask cancels.
    virtual RespuestaAula SeleccionarAula(const PreguntaAula &) { return {}; }
};

// Keeps the window's controls as plain values, changed only where the
// window's controls would be: reading the settings back gives what the user
// chose, whatever the search did to the settings meanwhile.
class HeadlessHost : public EngineHost
{
public:
    HeadlessHost();

    EstadoVentanaGenerar leerVentana() const override { return m_ventana; }
    void escribirVentana(const EstadoVentanaGenerar &ventana) override { m_ventana = ventana; }

    void AtenderMensajes() override;
    int contarSinAtender(int hasta) override;
    SumideroIncidencias &incidencias() override { return m_incidencias; }
    void RefrescarCuadritos() override {}
    void CombinacionesEncontradas(int cuenta) override { combinaciones = cuenta; }
    void ponerEtiqueta(EtiquetaGenerar etiqueta, const QByteArray &texto) override;
    void botonesEnMarcha(bool botones) override { enMarcha = botones; }
    void relojSesion(bool enMarchaReloj) override { relojEnMarcha = enMarchaReloj; }
    void MostrarProgreso(int sesion) override;
    int VerCambios(int modo) override;
    void BSalirClick() override { ++salidas; }
    void InformarFallo(int sesion) override;
    void FinGeneracion(int sinColocar) override;
    std::int64_t RelojTotal() const override { return reloj; }
    void MSalvarDatosClick() override { ++salvadas; }
    void PonerTitulo() override {}
    void CrearMarcoDatos() override { ++marcosDatos; }
    RespuestaAula SeleccionarAula(const PreguntaAula &pregunta) override;

    // What a user would set in the window.
    EstadoVentanaGenerar &ventana() { return m_ventana; }

    // How often the search let the window act, and what a test does then
    // (press a button, move the clock).
    long long atenciones = 0;
    std::function<void()> alAtender;
    // The clocks of a long run with no window, kept at every candidate
    // before alAtender, with no call through a std::function.
    RelojSinVentana *relojSinVentana = nullptr;
    int combinaciones = 0;
    // Whether every attempt, progress report and failure is kept below. A
    // long run turns it off: the lists grow by the thousand restarts, and
    // only tests read them.
    bool anotarHistoria = true;
    // The labels in force, and every attempt shown as "Pot Pond Alter Contig Prefer Prohib".
    std::array<QByteArray, 6> etiquetas;
    std::vector<QByteArray> intentos;
    bool enMarcha = false;
    bool relojEnMarcha = false;
    std::vector<int> progreso;
    // The preview's answers, in turn; 2 (place nothing) when none is left.
    std::deque<int> respuestasVerCambios;
    std::function<void()> alVerCambios; // what happens while the preview shows
    // The room chooser's answers, in turn (Cancelar when none is left), and
    // every question it was asked.
    std::deque<RespuestaAula> respuestasAula;
    std::vector<PreguntaAula> preguntasAula;
    int salidas = 0;
    std::vector<int> fallos;
    std::vector<int> finales;
    // The end of a run's save: with no window there is no current folder to
    // copy the document into, so whoever runs the host says where it goes.
    std::function<void()> alTerminar;
    // The total clock, moved by whoever runs the host.
    std::int64_t reloj = 0;
    int salvadas = 0;    // saves the question asked for
    int marcosDatos = 0; // data-entry windows shown

private:
    EstadoVentanaGenerar m_ventana;
    SumideroIncidencias m_incidencias;
};
