#pragma once

// A school for the timetable grids' tests: 5 days of 6 one-hour periods
// from 08:00, a few teachers, groups and rooms, class lines and placed
// sessions made in a line each, and the state a solution window hands the
// layout, hit test and painters.

#include "core/EscuelaPrueba.h"

#include "solution/RejillaHorario.h"

#include "core/Ajustes.h"
#include "core/AsignaClav.h"
#include "core/Colocacion.h"
#include "core/ModeloCelda.h"
#include "core/Preparacion.h"

#include "platform/Cp1252.h"

#include <QImage>

#include <array>
#include <cstdio>
#include <cstring>

class EscuelaHorario : public EscuelaPrueba
{
protected:
    void SetUp() override
    {
        EscuelaPrueba::SetUp();
        NumDias = 5;
        NumHoras = 6;
        MediasHoras = 0;
        UsarBandas = 0;
        std::memset(Cortes, 0, sizeof Cortes);
        MarcoEnUso[0] = 1;
        MarcoEnUso[1] = 0;
        UltimaSesion = -1;
        DesplazamientoVista = 0;
        horario(0, 8 * 60, 60);
        listadas.fill(-1);
        for (int v = 1; v <= NumVistas; ++v)
            ModeloCeldaDefecto(v, 0, ParteTodo);
        setVista(1);
        // The grid's font as the tests pin it: 8 points at 96 dots per inch.
        for (auto &fuentes : FuentesModelos)
            fuentes[0][FuenteOtrosTextos].Tamano = 8;
        dispositivo.setDotsPerMeterX(3780);
        dispositivo.setDotsPerMeterY(3780);
    }

    void TearDown() override
    {
        MediasHoras = 0;
        UsarBandas = 0;
        MarcoEnUso[0] = 1;
        MarcoEnUso[1] = 0;
        DesplazamientoVista = 0;
        EscuelaPrueba::TearDown();
    }

    // The window shows view kind v with its first model.
    void setVista(int v)
    {
        vista.Vista = v;
        vista.Modelo = &ModelosCelda[v - 1][0];
        vista.Fuentes = &FuentesModelos[v - 1][0];
        vista.Tabla = &EntidadesDeVista(v);
        vista.Listadas = listadas;
    }
    ModeloCelda &modelo() { return *vista.Modelo; }

    // Every model of the view places just these cell elements, in slot order.
    struct ElementoModelo
    {
        const char *codigo;
        Rectangulo rect;
    };
    void modeloCon(std::initializer_list<ElementoModelo> elementos)
    {
        for (ModeloCelda &m : ModelosCelda[std::size_t(vista.Vista - 1)]) {
            for (int j = 0; j < NumElementosCelda; ++j) {
                setField(m.ElementoCelda[j], ".");
                m.RectCelda[j] = {};
            }
            int j = 0;
            for (const ElementoModelo &e : elementos) {
                setField(m.ElementoCelda[j], e.codigo);
                m.RectCelda[j++] = e.rect;
            }
        }
    }

    TamanosRejilla preparar(int numListadas = 0) { return PrepararRejilla(vista, dispositivo, numListadas); }

    // Row s of frame f starts at inicio minutes and lasts duracion.
    static void franja(int f, int s, int inicio, int duracion)
    {
        FilaMarco &fila = MarcosHorarios[f][s];
        char texto[11];
        std::snprintf(texto, sizeof texto, "%02d:%02d", (inicio / 60) % 100, inicio % 60);
        setField(fila.HORA, texto);
        std::snprintf(texto, sizeof texto, "%d", duracion);
        setField(fila.DURA, texto);
        fila.InicioMin = inicio;
        fila.DuracionMin = duracion;
    }
    // Back-to-back periods of hora minutes from inicio; half-hour rows take
    // half of one each.
    static void horario(int f, int inicio, int hora)
    {
        for (int s = 0; s < FilasMarco; ++s)
            franja(f, s, inicio + s * hora / 2, MediasHoras || s % 2 != 0 ? hora / 2 : hora);
    }

    static int conNombre(std::vector<Entidad> &tabla, int i, const char *nombre)
    {
        setField(tabla[std::size_t(i)].NOMBRE, nombre);
        return i;
    }

    // A class line of subject materia for group g, teacher p and room a.
    static int lineaDe(int materia, int g, int p, int a, int alumnos = 0)
    {
        const int l = linea({});
        Asig &x = Asigs[std::size_t(l)];
        x.NomAsg = materia;
        x.Grupo = g;
        x.Prof = p;
        x.Aula = a;
        x.NALUM = std::int16_t(alumnos);
        x.EDIFICIO = '\0';
        return l;
    }

    // A ring of unidades consecutive units of class line l, placed with its
    // first unit at slot posicion (unplaced for -1); the index of unit 0.
    static int sesion(int l, int posicion, int unidades = 1, int banda = 0)
    {
        const Asig &a = Asigs[std::size_t(l)];
        const int primera = UltimaSesion + 1;
        for (int k = 0; k < unidades; ++k) {
            Sesion &s = Sesiones[std::size_t(primera + k)];
            s = SesionVacia();
            s.Asig = l;
            s.NomAsg = a.NomAsg;
            s.Grupo = a.Grupo;
            s.Prof = a.Prof;
            s.Aula = a.Aula;
            s.Inicio = -1;
            s.Duracion = std::int8_t(PasoSlots());
            s.Pieza = std::int16_t(k);
            s.Unidades = std::int16_t(unidades);
            s.Siguiente = k + 1 < unidades ? primera + k + 1 : primera;
            s.Banda = std::int8_t(banda);
            UltimaSesion = primera + k;
        }
        if (posicion >= 0)
            ColocarAnillo(primera, posicion);
        return primera;
    }

    // One ring of a piece per class line, all at posicion; the index of the
    // first piece.
    static int juntas(std::initializer_list<int> lineas, int posicion)
    {
        const int primera = UltimaSesion + 1;
        for (const int l : lineas)
            sesion(l, -1);
        for (int i = primera; i <= UltimaSesion; ++i)
            Sesiones[std::size_t(i)].Siguiente = i < UltimaSesion ? i + 1 : primera;
        ColocarAnillo(primera, posicion);
        return primera;
    }

    // A free text of teacher p at a cell, in frame marco.
    static int textoLibre(int p, int posicion, std::initializer_list<const char *> lineas, int marco = 0)
    {
        for (int i = 0; i < MaxTextosLibres; ++i) {
            TextoLibre &t = TextosLibres[std::size_t(i)];
            if (t.Slot != -1)
                continue;
            t = TextoLibreVacio();
            t.Slot = std::int16_t(posicion);
            t.Prof = p;
            int n = 0;
            for (const char *linea : lineas)
                setField(t.Lineas[n++], linea);
            t.Lineas[4][25] = char(marco);
            return i;
        }
        return -1;
    }

    // Two time frames: groups of frame 1 keep periods of hora minutes from
    // inicio.
    static void dosMarcos(int inicio, int hora)
    {
        UsarBandas = 1;
        MarcoEnUso[1] = 1;
        horario(1, inicio, hora);
        CalcularSolapeMarcos();
    }

    std::array<std::int32_t, 1000> listadas{};
    EstadoVista vista;
    QImage dispositivo{1, 1, QImage::Format_RGB32};
};
