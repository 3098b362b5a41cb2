#pragma once

// The group, teacher and room whose grids each piece takes (GrupoEfectivo,
// ProfEfectivo and AulaEfectiva), kept per piece while a search runs:
// placing and removing a piece, millions of times a run, then read three
// numbers instead of up to eight entity records. Each kept answer carries a
// copy of the piece's group, teacher and room fields and is used only while
// they are the same, so whoever writes a chosen teacher or room, or rebuilds
// the sessions, needs to tell nobody. What the answers also depend on, which
// entities are in use and have a grid, does not change while a search runs;
// outside one every answer is worked out afresh.

#include "core/Registros.h"
#include "core/Tablas.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

struct EntidadesPieza
{
    std::int32_t grupo = Ninguno;
    std::int32_t prof = Ninguno;
    std::int32_t aula = Ninguno;

    static EntidadesPieza de(const Sesion &p) { return {GrupoEfectivo(p), ProfEfectivo(p), AulaEfectiva(p)}; }
};

class EntidadesEfectivas
{
public:
    // Answers are kept from empezar to its terminar; the calls may nest.
    // Each outermost empezar forgets the answers kept before.
    void empezar();
    void terminar();

    // The effective entities of piece a, whose record is p.
    EntidadesPieza de(const Sesion &p, int a)
    {
        if (std::size_t(a) >= m_guardables)
            return afresco(p);
        const Copia &copia = m_copias[std::size_t(a)];
        if (copia.vuelta != m_vuelta || std::memcmp(copia.campos.data(), campos(p), TamCampos) != 0) [[unlikely]]
            return renovar(a, p);
        return copia.entidades;
    }

private:
    // The fields the answers are read from lie together, Grupo to
    // AulaReasignada.
    static constexpr std::size_t InicioCampos = offsetof(Sesion, Grupo);
    static constexpr std::size_t TamCampos = offsetof(Sesion, AulaReasignada) + sizeof(std::int32_t) - InicioCampos;
    static_assert([](auto... campo) { return ((campo >= InicioCampos && campo < InicioCampos + TamCampos) && ...); }(
        offsetof(Sesion, GrupoReasignado), offsetof(Sesion, Prof), offsetof(Sesion, ProfReasignado),
        offsetof(Sesion, ProfElegido), offsetof(Sesion, Aula), offsetof(Sesion, AulaReasignada),
        offsetof(Sesion, AulaElegida)));
    static const unsigned char *campos(const Sesion &p)
    {
        return reinterpret_cast<const unsigned char *>(&p) + InicioCampos;
    }

    struct Copia
    {
        std::array<unsigned char, TamCampos> campos{};
        EntidadesPieza entidades;
        std::uint64_t vuelta = 0; // the empezar it was worked out in; 0 none
    };

    // Out of line, so that the common case above stays small enough to be
    // inlined where pieces are placed and removed.
    static EntidadesPieza afresco(const Sesion &p);
    EntidadesPieza renovar(int a, const Sesion &p);

    std::vector<Copia> m_copias; // by session index
    std::size_t m_guardables = 0; // the pieces with a copy: none outside empezar .. terminar
    std::uint64_t m_vuelta = 0;
    int m_abiertas = 0;
};
extern EntidadesEfectivas Efectivas;

// Keeps the answers for as long as it lives.
class ConEntidadesEfectivas
{
public:
    ConEntidadesEfectivas() { Efectivas.empezar(); }
    ~ConEntidadesEfectivas() { Efectivas.terminar(); }
    ConEntidadesEfectivas(const ConEntidadesEfectivas &) = delete;
    ConEntidadesEfectivas &operator=(const ConEntidadesEfectivas &) = delete;
};
