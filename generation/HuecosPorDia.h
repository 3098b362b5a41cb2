#pragma once

// The gaps of the grids of one kind of entity (ContarHuecos) as the
// advanced search weighs every combination by them, kept day by day: a grid
// is counted again only on the days whose first-layer classes changed since
// it was last counted.

#include "core/Estructura.h"
#include "core/Medidas.h"
#include "core/Tablas.h"

#include <array>
#include <optional>
#include <vector>

class HuecosPorDia
{
public:
    // ContarHuecos(entidad, ocupacion) for entity i, whose marks stay as
    // they are until olvidar().
    Huecos contar(int i, const Entidad &entidad, const Ocupacion &ocupacion);
    // Every kept day is dropped: the marks or the week may have changed.
    void olvidar()
    {
        m_semanas.clear();
        m_medidor.reset();
    }

private:
    struct Semana
    {
        bool contada = false;
        Ocupacion::BitsCapa clases{}; // the first layer's taken cells counted
        std::array<Huecos, MaxDias> dias{};
        Huecos total; // of dias
    };
    std::vector<Semana> m_semanas; // by entity
    std::optional<MedidorHuecos> m_medidor; // of the week as it stands since olvidar()
};
