#pragma once

// What permuting and exchanging share: the rings a change takes out,
// remembered so that a change not made puts each one back as it was, and
// the change preview the checks write into.

#include "generation/ComprobarCambio.h"

#include "core/Registros.h"

#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

class QWidget;
class TFormVerCambios;

// The start of the ring of piece s as ColocarAnillo takes it: the start of
// its first placed real piece less that piece's offset; -1 when no piece
// is placed.
int InicioAnillo(int s);

// Rings taken out by a change. Each is remembered the first time, with its
// start and its pieces (teacher, chosen teacher and room, flags), and so is
// every teacher distribution row's count, which the checks may raise.
class AnillosRetirados
{
public:
    AnillosRetirados();

    // Takes the ring of s out; remembered the first time it is taken.
    void retirar(int s);
    // Every ring remembered taken out again, its pieces as they were and
    // placed back at its start; the distribution counts as they were.
    void devolver() const;

private:
    struct Anillo
    {
        int inicio;
        std::vector<std::pair<int, Sesion>> piezas;
    };
    std::vector<Anillo> m_anillos;
    std::unordered_set<int> m_piezas;
    std::vector<std::array<std::uint8_t, 10>> m_grupos;
};

// The preview of one change: made first, written by the checks, shown at
// most once, gone at the end of the scope.
class VistaCambio
{
public:
    explicit VistaCambio(QWidget *padre);
    ~VistaCambio();
    VistaCambio(const VistaCambio &) = delete;
    VistaCambio &operator=(const VistaCambio &) = delete;

    CambioComprobado &cambio();
    // On abort the impossibility is told; the preview shown when mostrar
    // (VerCambios' answer), else 0.
    int responder(bool abortar, bool mostrar);

private:
    std::unique_ptr<TFormVerCambios> m_form;
};

// Every session's flags kept to what a document stores, and the note of
// old cells: the search's marks go.
void LimpiarMarcasBusqueda();

// Judges putting ring s at slot: the preview's lines, the rings in the way
// into lista (all -1 first).
void ComprobarMovimiento(VistaCambio &vista, int s, int slot, std::int32_t &abortar, std::int32_t &avisar,
                         std::array<std::int32_t, 2 * MaxMover> &lista);

// r = 6 of the preview: the displaced rings placed by generation.
void PonerDesplazadasSi(int respuesta);
