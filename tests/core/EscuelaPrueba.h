/*
 * Appends subjects, owners and class lines straight to the core tables for a test, each table's
 * counter serving as both the next index and the new ID. Lines name their subject and owners by
 * abbreviation only; asignar then runs the key assignment over whatever has been laid, and celda
 * reads the connection grids.
 */
#pragma once

// A school of a few records, built in a few lines, on freshly allocated
// core tables: for the tests of the key assignment and the connection grids.

#include "core/AsignaClav.h"
#include "core/Conexiones.h"
#include "core/Estructura.h"
#include "core/Nucleo.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>

class EscuelaPrueba : public ::testing::Test
{
protected:
    struct Linea
    {
        // Matches the subject SetUp adds, so a line that leaves it out still names an existing
        // one.
        const char *asig = "MAT";
        const char *grup = "";
        const char *prof = "";
        const char *aula = "";
        const char *sesi = "";
        const char *sesicon = "";
        int ncon = Ninguno;
        int nconflex = Ninguno;
        int nivel = Ninguno;
    };

    void SetUp() override
    {
        // A failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(ReiniciarNucleo());
        materia("MAT");
    }

    void TearDown() override
    {
        LiberarNucleo();
    }

    template <std::size_t N>
    static void poner(char (&campo)[N], std::string_view texto)
    {
        std::memset(campo, 0, N);
        // At most N - 1 bytes go over the zeros, so the field stays terminated: "ABCDE" in a
        // char[4] becomes "ABC".
        std::memcpy(campo, texto.data(), std::min(texto.size(), N - 1));
    }

    static int materia(const char *abrev)
    {
        NomAsg &n = NomAsgs[std::size_t(NNomAsgs)];
        n.ID = NNomAsgs;
        poner(n.ABREV, abrev);
        return NNomAsgs++;
    }

    // cuenta must be tabla's own counter, and tabla must already have a row at that index.
    static int entidad(std::vector<Entidad> &tabla, int &cuenta, const char *abrev)
    {
        Entidad &e = tabla[std::size_t(cuenta)];
        e.ID = cuenta;
        poner(e.ABREV, abrev);
        return cuenta++;
    }
    static int grupo(const char *abrev, int banda = 0)
    {
        const int g = entidad(Grupos, NGrupos, abrev);
        Grupos[std::size_t(g)].BANDAH = banda;
        return g;
    }
    static int prof(const char *abrev) { return entidad(Profes, NProfes, abrev); }
    static int aula(const char *abrev) { return entidad(Aulas, NAulas, abrev); }

    static int linea(const Linea &d)
    {
        Asig &a = Asigs[std::size_t(NAsigs)];
        a.ID = NAsigs;
        poner(a.ASIG, d.asig);
        poner(a.GRUP, d.grup);
        poner(a.PROF, d.prof);
        poner(a.AULA[0], d.aula);
        poner(a.SESI, d.sesi);
        poner(a.SESICON, d.sesicon);
        a.NCON = std::int16_t(d.ncon);
        a.NCONFLEX = std::int16_t(d.nconflex);
        a.NIVELCON = std::int16_t(d.nivel);
        return NAsigs++;
    }

    // The key assignment of the data in hand, as a caller asks for it.
    static int asignar()
    {
        ClavesPendientes = 1;
        return AsignaClav();
    }

    static CeldaConex &celda(int conex, int fila, int columna)
    {
        CeldaConex *c = ObtenerCeldaConex(conex, fila, columna);
        EXPECT_NE(c, nullptr) << "conex " << conex << " fila " << fila << " columna " << columna;
        // A null cell fails the test without stopping it; being static, this one keeps the
        // returned reference valid, and anything written to it stays for later calls.
        static CeldaConex fuera;
        return c ? *c : fuera;
    }
};
