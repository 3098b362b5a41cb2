#pragma once

// Cell-layout models: what a timetable cell shows and where, and the page
// header, paper and fonts a printed timetable takes. Each of the six view
// kinds of a solution window has five models.

#include "core/Registros.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A font as the models keep it and as the settings files store it.
struct FuenteGuardada
{
    // Windows colour: 0x00BBGGRR, or 0xFF0000nn for system colour nn.
    // 0 in a file means "no font stored here", so 0 is never black there.
    std::uint32_t Color;
    char Nombre[52]; // face name
    std::int32_t Tamano; // points
    std::uint8_t Estilo; // EstiloNegrita | EstiloCursiva | ...
    char pad61[3];
};
static_assert(sizeof(FuenteGuardada) == 64);
static_assert(offsetof(FuenteGuardada, Nombre) == 4);
static_assert(offsetof(FuenteGuardada, Tamano) == 56);
static_assert(offsetof(FuenteGuardada, Estilo) == 60);

inline constexpr std::uint8_t EstiloNegrita = 1;
inline constexpr std::uint8_t EstiloCursiva = 2;
inline constexpr std::uint8_t EstiloSubrayado = 4;
inline constexpr std::uint8_t EstiloTachado = 8;
inline constexpr std::uint8_t EstilosFuente = 15;

// The system colour of text in windows.
inline constexpr std::uint32_t ColorTextoVentana = 0xFF000008;

// A font nobody has chosen: what the platform gives a new font.
inline constexpr FuenteGuardada FuenteDefecto = {ColorTextoVentana, "Tahoma", 8, 0, {}};
// The font every reset of a model gives its slots.
inline constexpr FuenteGuardada FuenteModeloDefecto = {ColorTextoVentana, "Arial", 10, 0, {}};

template <RecordOf<FuenteGuardada> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.Color);
    f(r.Nombre);
    f(r.Tamano);
    f(r.Estilo);
    f(r.pad61);
}

// In the designer's pixels.
struct Rectangulo
{
    std::int32_t Izquierda;
    std::int32_t Arriba;
    std::int32_t Derecha;
    std::int32_t Abajo;
};
static_assert(sizeof(Rectangulo) == 16);

inline constexpr int NumElementosCelda = 10;
inline constexpr int NumElementosPagina = 20;
inline constexpr int NumFuentesModelo = 36;

// Font slots: 0-9 the cell elements, FuentePagina + i page element i,
// then the four below. Slots 10 and 31 hold no font.
inline constexpr int FuentePagina = 11;
inline constexpr int FuenteOtrosTextos = 32; // also for free page slots
inline constexpr int FuenteFila0 = 33;
inline constexpr int FuenteColumna0 = 34;
inline constexpr int FuenteListados = 35;

// Bits of ModeloCelda::Color.
inline constexpr std::uint8_t ColorEnPantalla = 1;
inline constexpr std::uint8_t ColorAlImprimir = 2;

// The paper index the models start with: A4 in the printing's paper table,
// whose rows run from 0 to NumPapeles - 1.
inline constexpr std::int32_t PapelA4 = 7;
inline constexpr std::int32_t NumPapeles = 43;

struct ModeloCelda
{
    std::int32_t NumLineas; // lines per cell, 1..10
    std::int32_t AltoCelda;
    std::int32_t AnchoCelda;
    std::int32_t AltoCabecera; // page header as designed
    std::int32_t AnchoCabecera;
    char ElementoCelda[NumElementosCelda][5]; // "." = unused slot
    char ElementoPagina[NumElementosPagina][5];
    char pad170[2];
    Rectangulo RectCelda[NumElementosCelda];
    Rectangulo RectPagina[NumElementosPagina];
    std::int32_t HoraDesde; // first hour shown, from 1
    std::int32_t HoraHasta;
    std::uint8_t DibujarLineas;
    std::uint8_t Borrador; // printed without colour
    std::uint8_t Color;    // ColorEnPantalla | ColorAlImprimir
    std::uint8_t AnadirLista;
    std::uint8_t AnadirComentarios;
    std::uint8_t UnoPorHoja;
    std::uint8_t AjustarAltura;
    std::uint8_t AcumularGrupos;
    std::uint8_t EscribirTodas; // in every cell of a multi-slot session
    std::uint8_t OcultarHoras;  // the hours column
    char pad670[2];
    // The cell last hit in a solution window (time frame, owner index, day,
    // in-day slot, session or a negative value), kept while the program runs.
    std::int32_t MarcoSel; // 0 after a reset
    std::int32_t Papel;        // row of the paper table
    std::int32_t Orientacion;  // 0 portrait, 1 landscape
    float AnchoPapel;          // millimetres, as printed
    float AltoPapel;
    std::int32_t Columnas; // timetables side by side on a page
    float MargenSuperior;  // millimetres
    float MargenIzquierdo;
    float MargenInferior;
    float MargenDerecho;
    char Reservado[80];
    PointerSlot PtrTabla; // see EntidadesDeVista
    std::int32_t EntidadSel;
    std::int32_t DiaSel;    // 0 after a reset
    std::int32_t SlotSel;   // 0 after a reset
    std::int32_t SesionSel; // -11 after a reset
    PointerSlot PtrFuentes[NumFuentesModelo]; // the fonts are in FuentesModelos
};
static_assert(sizeof(ModeloCelda) == 956);
static_assert(offsetof(ModeloCelda, AltoCabecera) == 12);
static_assert(offsetof(ModeloCelda, ElementoCelda) == 20);
static_assert(offsetof(ModeloCelda, ElementoPagina) == 70);
static_assert(offsetof(ModeloCelda, RectCelda) == 172);
static_assert(offsetof(ModeloCelda, RectPagina) == 332);
static_assert(offsetof(ModeloCelda, HoraDesde) == 652);
static_assert(offsetof(ModeloCelda, DibujarLineas) == 660);
static_assert(offsetof(ModeloCelda, Color) == 662);
static_assert(offsetof(ModeloCelda, OcultarHoras) == 669);
static_assert(offsetof(ModeloCelda, MarcoSel) == 672);
static_assert(offsetof(ModeloCelda, Papel) == 676);
static_assert(offsetof(ModeloCelda, AnchoPapel) == 684);
static_assert(offsetof(ModeloCelda, Columnas) == 692);
static_assert(offsetof(ModeloCelda, MargenSuperior) == 696);
static_assert(offsetof(ModeloCelda, MargenDerecho) == 708);
static_assert(offsetof(ModeloCelda, Reservado) == 712);
static_assert(offsetof(ModeloCelda, PtrTabla) == 792);
static_assert(offsetof(ModeloCelda, SesionSel) == 808);
static_assert(offsetof(ModeloCelda, PtrFuentes) == 812);

template <RecordOf<ModeloCelda> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.NumLineas);
    f(r.AltoCelda);
    f(r.AnchoCelda);
    f(r.AltoCabecera);
    f(r.AnchoCabecera);
    f(r.ElementoCelda);
    f(r.ElementoPagina);
    f(r.pad170);
    for (auto &rect : r.RectCelda) {
        f(rect.Izquierda);
        f(rect.Arriba);
        f(rect.Derecha);
        f(rect.Abajo);
    }
    for (auto &rect : r.RectPagina) {
        f(rect.Izquierda);
        f(rect.Arriba);
        f(rect.Derecha);
        f(rect.Abajo);
    }
    f(r.HoraDesde);
    f(r.HoraHasta);
    f(r.DibujarLineas);
    f(r.Borrador);
    f(r.Color);
    f(r.AnadirLista);
    f(r.AnadirComentarios);
    f(r.UnoPorHoja);
    f(r.AjustarAltura);
    f(r.AcumularGrupos);
    f(r.EscribirTodas);
    f(r.OcultarHoras);
    f(r.pad670);
    f(r.MarcoSel);
    f(r.Papel);
    f(r.Orientacion);
    f(r.AnchoPapel);
    f(r.AltoPapel);
    f(r.Columnas);
    f(r.MargenSuperior);
    f(r.MargenIzquierdo);
    f(r.MargenInferior);
    f(r.MargenDerecho);
    f(r.Reservado);
    f(r.PtrTabla);
    f(r.EntidadSel);
    f(r.DiaSel);
    f(r.SlotSel);
    f(r.SesionSel);
    for (auto &slot : r.PtrFuentes)
        f(slot);
}

// View kinds of a solution window (VistaHorario): 1 one teacher, 2 one group,
// 3 one room, 4 all teachers, 5 all groups, 6 all rooms.
inline constexpr int NumVistas = 6;
inline constexpr int ModelosPorVista = 5;

using FuentesModelo = std::array<FuenteGuardada, NumFuentesModelo>;

// Indexed [view kind - 1][model]; each model's fonts sit beside it in
// FuentesModelos, index for index. Until the first reset every record is
// all zero and every font slot holds FuenteDefecto.
extern ModeloCelda ModelosCelda[NumVistas][ModelosPorVista];
extern FuentesModelo FuentesModelos[NumVistas][ModelosPorVista];
// The current model, 0..4, of view kinds 1..6.
extern std::int32_t ModeloActual[NumVistas];

// The table a model of view kind vista draws: Profes, Grupos or Aulas.
std::vector<Entidad> &EntidadesDeVista(int vista);

// Parts of a model that are reset separately.
inline constexpr int ParteTodo = 0;
inline constexpr int ParteCelda = 1;  // what a cell shows, the display flags
inline constexpr int PartePagina = 2; // page header, paper, margins

// The generic reset of model modelo of view kind vista. The orientation is
// never changed; a landscape model's new page is turned wider than high.
void IniciarModeloCelda(int vista, int modelo, int parte);
// IniciarModeloCelda, then the cell layout of that view kind and model,
// which is set whatever parte says. The wide layouts turn the model
// landscape, and its page with it when that is taller than wide.
void ModeloCeldaDefecto(int vista, int modelo, int parte);
