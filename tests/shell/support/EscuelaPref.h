#pragma once

// A small school for the preference window: teachers, groups, rooms and class
// lines with their patterns and conditions, on 5 days of 6 periods in
// whole-hour mode unless a test says otherwise.

#include "shell/EstadoPref.h"

#include "core/EscuelaPrueba.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include "support/Codigos.h"

#include <string>
#include <string_view>

class EscuelaPref : public EscuelaPrueba
{
protected:
    void SetUp() override
    {
        EscuelaPrueba::SetUp();
        MacrosPref = 1;
        ArchivoModificado = 0;
    }
    void TearDown() override
    {
        MacrosPref = 0;
        ArchivoModificado = 0;
        EscuelaPrueba::TearDown();
    }

    // An owner with its conditions given as the user writes them.
    static int conCondiciones(std::vector<Entidad> &tabla, int indice, const char *condiciones)
    {
        std::string texto(condiciones);
        TextoAPref(tabla[std::size_t(indice)].Pref, texto.data());
        return indice;
    }

    static int lineaHoras(const Linea &d, const char *nhoras)
    {
        const int i = linea(d);
        poner(Asigs[std::size_t(i)].NHORAS, nhoras);
        return i;
    }

    // The whole stored field, so that a stray byte anywhere shows.
    static std::string cuad(const char (&c)[TamCuad]) { return std::string(c, TamCuad); }
    static std::string condiciones(const char (&p)[TamPref]) { return std::string(p, TamPref); }
    static std::string condiciones(std::string_view codigos) { return condiciones(pref(codigos).b); }

    // 280 '.' with the given codes at the given cells.
    static std::string cuadCon(std::initializer_list<std::pair<int, char>> celdas)
    {
        std::string c(TamCuad, '.');
        for (auto [pos, codigo] : celdas)
            c[std::size_t(pos)] = codigo;
        return c;
    }

    void mostrar(PaginaPref pagina, int indice)
    {
        ASSERT_TRUE(ActualizarPref(estado, pagina, indice));
        MostrarFila(estado);
    }

    EstadoPref estado;
};
