#pragma once

// What the cell-layout designer shows of one model, as plain values: the ten
// element slots on the cell band, the band, the spin boxes, the check boxes,
// the zoom and the other-texts font. Loading fills it from a model and
// storing writes it back; the designer window mirrors it in its widgets, so
// that loading and storing run in tests without a window.
//
// Sizes and positions here are screen pixels at the zoom; the model keeps
// them in model pixels. Multiplying and dividing by the zoom drops the
// fraction.

#include "core/ModeloCelda.h"
#include "solution/ElementoCelda.h"

#include <QByteArrayView>
#include <QStringView>

#include <array>

// One of the designer's element buttons and what it places.
struct BotonElemento
{
    QStringView Boton;  // the button's objectName
    QStringView Texto;  // the button's caption
    int Numero;         // code number, 1..NumBotonesElemento
    ElementoCelda Elemento;
    QStringView Titulo; // the label's caption on the band; fixed, not translated
};

inline constexpr int NumBotonesElemento = 21;
// In code-number order: BotonesElemento[n - 1].Numero == n.
extern const std::array<BotonElemento, NumBotonesElemento> BotonesElemento;

// nullptr for 0 (an unused slot) and any number outside the table.
const BotonElemento *BotonDeNumero(int numero);
// The code number of a model's element code; 0 when it names no element.
int NumeroDeCodigo(QByteArrayView codigo);

// One element slot: a label on the cell band.
struct SlotElemento
{
    int Numero = 0; // code number, 0 while unused
    FuenteGuardada Fuente = FuenteDefecto;
    int Izquierda = 0;
    int Arriba = 0;
    int Ancho = 0;
    int Alto = 0;
    // A slot is used exactly while its label is shown; an element button
    // gives a slot its number before the click that shows it.
    bool Visible = false;
};

inline constexpr int MinLineasCelda = 1;
inline constexpr int MaxLineasCelda = 10;
// Band sizes below this in a model open as AnchoBandaDefecto / AltoBandaDefecto.
inline constexpr int TamanoBandaMinimo = 10;
inline constexpr int AnchoBandaDefecto = 150;
inline constexpr int AltoBandaDefecto = 25;

struct EstadoConfCelda
{
    std::array<SlotElemento, NumElementosCelda> Slots;
    // PanelCelda: one line of a cell.
    int AnchoBanda = AnchoBandaDefecto;
    int AltoBanda = AltoBandaDefecto;
    // The spin boxes, within their bounds (LimitarLineas, LimitarHora).
    int SpinNLin = MinLineasCelda;
    int SpinDesde = 1;
    int SpinHasta = 1;
    // The check boxes; the last five are never shown and carry the model's
    // print flags through.
    bool CBColor = false;
    bool CBRepEnCadaCelda = false;
    bool CBOcultarColumnaHoras = false;
    bool CBAcumularGrupos = false;
    bool CBLineas = false;
    bool CBComentarios = false;
    bool CBListaProf = false;
    bool CBUnoSolo = false;
    bool CBBorrador = false;
    float Zoom = 1; // 1 or 2
    FuenteGuardada FuenteTextos = FuenteDefecto; // BFuenteTextos: font FuenteOtrosTextos
};

// What the spin boxes make of a value: lines 1..10, hours 1..numHoras.
int LimitarLineas(int lineas);
int LimitarHora(int hora, int numHoras);

// Builds the designer from model m and its fonts at e.Zoom. numHoras bounds
// the hour spin boxes.
void CargarModeloCelda(EstadoConfCelda &e, const ModeloCelda &m, const FuentesModelo &fuentes, int numHoras);
// Writes the designer's cell part into m and its fonts; every field the
// designer does not show stays as it is.
void GuardarModeloCelda(const EstadoConfCelda &e, ModeloCelda &m, FuentesModelo &fuentes);

// The operations below work on ModelosCelda and FuentesModelos; vista is a
// view kind 1..6, modelo an index 0..ModelosPorVista - 1.

// "Valores por defecto": the cell part of model modelo goes back to its
// defaults and the designer shows it again at zoom 1.
void ValoresPorDefecto(EstadoConfCelda &e, int vista, int modelo);
// BitBtn1: the designer is stored into editado (a model of ModelosCelda),
// the zoom switches between 1 and 2 and the designer shows editado again.
void CambiarZoom(EstadoConfCelda &e, ModeloCelda &editado);
// A switch of models: the designer is stored into editado (a model of
// ModelosCelda), model indice becomes the current one of its view kind at
// once, and the designer shows it. Returns the model now edited.
ModeloCelda &CambiarModelo(EstadoConfCelda &e, ModeloCelda &editado, int vista, int indice);
