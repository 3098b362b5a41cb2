#pragma once

// The alternation figure the advanced search weighs every combination by:
// over the placed pieces, 2 less the verdict of the alternate-days rule in
// its strict mode at each piece's start. Kept between calls, so that a
// combination costs what it moved: the days a grid holds of each subject
// are read again only once the grid's stamp changed, and then only the days
// whose cells changed, from the subjects of each ring noted when prepared;
// a piece is judged again only once it moved (placement's notes) to
// another start or the days of its subject on its grid changed.

#include "generation/LectorMovidas.h"

#include "core/Colocacion.h"

#include <array>
#include <cstdint>
#include <vector>

class FallosAlternancia
{
public:
    // From the sessions in hand: which grid each piece's rule reads, and the
    // subjects of each ring. Again whenever the sessions were rebuilt.
    void preparar();
    // The figure for the timetable as it stands.
    int total();

private:
    // A grid read by the rule of pieces whose grid is fixed, and the days
    // (bit d for day d) on which it holds each of their subjects.
    struct Rejilla
    {
        const std::vector<Ocupacion> *rejillas = nullptr;
        std::int32_t indice = -1;
        std::uint64_t sello = 0; // 0: never read; grids are stamped from 1
        bool existe = false;     // with layers, as the rule asks
        // Its pieces by subject: those of claves[k] are piezas from
        // inicioMateria[k] to inicioMateria[k + 1].
        std::vector<std::int32_t> piezas;
        std::vector<std::int32_t> inicioMateria;
        std::vector<std::int32_t> claves; // of the subjects, in m_claves
        std::vector<std::uint32_t> dias;  // by claves
        // The cells of layer 0 as last read, day by day; empty when they
        // were not read.
        std::vector<std::int32_t> celdas;
        // Day by day and by claves, how many of those cells hold a ring
        // with the subject: its day's bit is set while that is not 0.
        std::vector<std::uint16_t> horas;
    };
    enum class Clase : std::uint8_t {
        SinRegla, // the rule never applies: verdict 3
        Fija,     // read on m_rejillas[rejilla], days of its claves[materia]
        Libre,    // the grid follows the teacher or room the search picks
    };
    struct Pieza
    {
        Clase clase = Clase::SinRegla;
        ReglaAlternancia regla; // of a Fija piece
        std::int32_t rejilla = -1;
        std::int32_t materia = -1;
        std::int32_t valor = 0; // its share of m_total
        std::int32_t inicio = -1; // the start valor was judged at
    };

    // A free piece's verdict holds while its start and the fields its grid
    // is chosen by stay, and that grid's stamp.
    struct Libre
    {
        bool juzgada = false;
        std::array<std::int32_t, 5> campos{}; // Inicio, ProfElegido, AulaReasignada, Aula, AulaElegida
        ReglaAlternancia regla;               // where its days were read
        std::uint64_t sello = 0;              // of that grid; 0 when there was none
    };
    static std::array<std::int32_t, 5> camposLibre(const Sesion &p)
    {
        return {p.Inicio, p.ProfElegido, p.AulaReasignada, p.Aula, p.AulaElegida};
    }
    void juzgarLibre(Libre &libre, int s);

    void anotarListas(const std::vector<std::int32_t> &claveDe);
    const Ocupacion *leer(Rejilla &r);
    void leerDias(Rejilla &r, const Ocupacion &rejilla);
    // The hours of day dia holding the subjects of the ring of pieza, one
    // less (cambio -1) or one more (+1).
    void contarHora(Rejilla &r, int dia, std::int32_t pieza, int cambio);
    int valor(int s) const;
    void actualizar(int s);

    std::vector<Pieza> m_piezas;
    std::vector<Rejilla> m_rejillas;
    std::vector<std::int32_t> m_libres;
    std::vector<Libre> m_juiciosLibres; // by m_libres
    // A key by subject and group a fixed piece is judged by. By piece of
    // the table, the keys of the real pieces on the walk of its ring,
    // without repeats: list m_listaDe[s], which is m_clavesListas from
    // m_inicioListas[k] to m_inicioListas[k + 1]; a closed ring's pieces
    // share one.
    std::vector<std::int32_t> m_listaDe;
    std::vector<std::int32_t> m_inicioListas;
    std::vector<std::int32_t> m_clavesListas;
    std::vector<std::int32_t> m_materiaDe;  // by key: its index in the grid being read, or -1
    std::vector<std::uint32_t> m_diasAntes; // at hand for leer
    int m_total = 0;
    LectorMovidas m_notas;
};
