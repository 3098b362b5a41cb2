#include "solution/DGConex.h"
#include "solution/RejillaConex.h"

#include "LienzoGrabado.h"

#include "core/EscuelaPrueba.h"

#include "platform/Cp1252.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Subject MAT (colours 0x0000FF on 0x00FF00) and class line 0 of 3 hours in
// sessions of 2 and 1: pieces 0 and 1 (the two-hour one) and 2.
class RejillaConexTest : public EscuelaPrueba
{
protected:
    void SetUp() override
    {
        EscuelaPrueba::SetUp();
        MediasHoras = 0;
        NomAsgs[0].COLORFONDO = 0x00FF00;
        NomAsgs[0].COLORFUENT = 0x0000FF;
        linea({.sesi = "21"});
        Asigs[0].NomAsg = 0;
        poner(Asigs[0].NHORAS, "3");
        UltimaSesion = -1;
        pieza(0, 0, 2);
        pieza(0, 1, 2);
        pieza(0, 0, 1);
        SesionActual = SesionEditada = -1;
        DimensionandoRejilla = 0;
    }

    static int pieza(int asig, int numero, int unidades)
    {
        const int i = ++UltimaSesion;
        Sesion &s = Sesiones[std::size_t(i)];
        s = SesionVacia();
        s.Asig = asig;
        s.Pieza = std::int16_t(numero);
        s.Unidades = std::int16_t(unidades);
        s.Inicio = -1;
        return i;
    }

    // Connection n as a grid of filas rows (and the summary row) by
    // columnas columns, every cell empty.
    static void conexion(int n, int filas, int columnas)
    {
        Conexiones[std::size_t(n)].Filas = filas;
        Conexiones[std::size_t(n)].Columnas = columnas;
        CeldaConex vacia{};
        vacia.Asig = Ninguno;
        vacia.Unidad = 255;
        vacia.Pieza = vacia.Longitud = -1;
        RejillasConex[std::size_t(n)].assign(std::size_t((filas + 1) * columnas), vacia);
    }

    // The rectangle DGConex gives a cell of the information window.
    static QRect rect(int col, int row, int altoFila0)
    {
        return {col * 16, row == 0 ? 0 : altoFila0 + 2 + (row - 1) * 16, 14, row == 0 ? altoFila0 : 14};
    }

    const QColor verde{0, 255, 0};
    const QColor rojo{255, 0, 0};
};

// Three cells, the first two joined over the grid line; the placed session
// at the table's last index carries the red mark and is picked; a pick past
// the line's sessions changes nothing.
TEST_F(RejillaConexTest, AClassLineDrawsOneCellPerUnit)
{
    Sesiones[2].Inicio = 7;
    RejillaConex rejilla(VentanaSesion::InfoSesion);
    const TamanoRejillaConex t = rejilla.Preparar(0);
    EXPECT_EQ(ConexMostrada, Ninguno);
    EXPECT_EQ(std::tie(t.Filas, t.Columnas, t.AltoFila0, t.Oculta), std::make_tuple(1, 3, 14, false));

    struct Caso
    {
        int col;
        int ancho;
        bool marca;
    };
    for (const Caso &c : {Caso{0, 16, false}, Caso{1, 14, false}, Caso{2, 14, true}}) {
        SCOPED_TRACE(c.col);
        LienzoGrabado lienzo;
        const QRect r = rect(c.col, 0, 14);
        rejilla.DibujarCelda(lienzo, c.col, 0, r);
        const QList<Trazo> rellenos = lienzo.de(Trazo::Relleno);
        ASSERT_FALSE(rellenos.isEmpty());
        EXPECT_EQ(rellenos[0].rect, QRect(r.left(), 0, c.ancho, 14));
        EXPECT_EQ(rellenos[0].color, verde);
        ASSERT_EQ(lienzo.textos(), QStringList{QStringLiteral("MA")});
        EXPECT_EQ(lienzo.de(Trazo::Texto)[0].origen, r.topLeft() + QPoint(1, 3));
        EXPECT_EQ(lienzo.de(Trazo::Texto)[0].color, rojo) << "the subject's font colour";
        const QList<Trazo> lineas = lienzo.de(Trazo::Linea);
        ASSERT_EQ(lineas.size(), c.marca ? 1 : 0);
        if (c.marca) {
            EXPECT_EQ(rellenos.last().rect, QRect(r.left(), 0, 14, 3));
            EXPECT_EQ(rellenos.last().color, QColor(Qt::white));
            EXPECT_EQ(lineas[0].color, rojo);
            EXPECT_EQ(lineas[0].rect.top(), 1);
        }
    }

    EXPECT_TRUE(rejilla.SeleccionarCelda(2, 0));
    EXPECT_EQ(SesionActual, UltimaSesion);
    EXPECT_EQ(SesionEditada, UltimaSesion);
    SesionActual = 1;
    EXPECT_FALSE(rejilla.SeleccionarCelda(3, 0));
    EXPECT_FALSE(rejilla.SeleccionarCelda(9, 0));
    EXPECT_EQ(SesionActual, 1);
    DimensionandoRejilla = 1;
    EXPECT_FALSE(rejilla.SeleccionarCelda(0, 0)) << "while the grid is resized";
    EXPECT_EQ(SesionActual, 1);
}

// A flexible connection of one row: row 0 shows the summary and picks
// nothing; a piece's cell picks its session.
TEST_F(RejillaConexTest, AFlexibleConnectionsSummaryRowPicksNothing)
{
    conexion(7, 1, 3);
    for (int col = 0; col < 3; ++col) {
        const int s = col == 0 ? 0 : col == 1 ? 1 : 2;
        Sesion &p = Sesiones[std::size_t(s)];
        p.NCONFLEX = 7;
        p.Fila = 0;
        p.Columna = std::uint8_t(col);
        CeldaConex &c = RejillasConex[7][std::size_t(col)];
        c.Asig = 0;
        c.Pieza = p.Pieza;
        c.Longitud = p.Unidades;
    }
    Sesiones[1].Inicio = 3;
    // Summary: columns 0 and 1 one group (odd: white), column 2 another (even: black).
    RejillasConex[7][3].Unidad = 1;
    RejillasConex[7][4].Unidad = 1;
    RejillasConex[7][5].Unidad = 2;

    RejillaConex rejilla(VentanaSesion::InfoSesion);
    const TamanoRejillaConex t = rejilla.Preparar(2);
    EXPECT_EQ(ConexMostrada, 7);
    EXPECT_EQ(std::tie(t.Filas, t.Columnas, t.AltoFila0), std::make_tuple(2, 3, 3));

    struct Caso
    {
        int col;
        QColor fondo;
        int ancho;
    };
    for (const Caso &c : {Caso{0, Qt::white, 16}, Caso{1, Qt::white, 14}, Caso{2, Qt::black, 14}}) {
        LienzoGrabado lienzo;
        rejilla.DibujarCelda(lienzo, c.col, 0, rect(c.col, 0, 3));
        ASSERT_EQ(lienzo.trazos.size(), 1) << c.col;
        EXPECT_EQ(lienzo.trazos[0].color, c.fondo) << c.col;
        EXPECT_EQ(lienzo.trazos[0].rect.width(), c.ancho) << c.col;
    }
    LienzoGrabado colocada;
    rejilla.DibujarCelda(colocada, 1, 1, rect(1, 1, 3));
    EXPECT_EQ(colocada.de(Trazo::Linea).size(), 1);

    SesionActual = 2;
    EXPECT_FALSE(rejilla.SeleccionarCelda(1, 0));
    EXPECT_EQ(SesionActual, 2);
    EXPECT_TRUE(rejilla.SeleccionarCelda(1, 1));
    EXPECT_EQ(SesionActual, 1);
}

// The editor draws colours only, and a filler white; a connection without
// any class line's cell leaves the information window's grid hidden.
TEST_F(RejillaConexTest, TheEditorDrawsNeitherTextsNorMarks)
{
    Sesiones[0].Inicio = 4;
    RejillaConex editor(VentanaSesion::Editor);
    EXPECT_EQ(editor.TamCelda(), 9);
    editor.Preparar(0);
    LienzoGrabado lienzo;
    editor.DibujarCelda(lienzo, 0, 0, QRect(0, 0, 9, 9));
    ASSERT_EQ(lienzo.trazos.size(), 1);
    EXPECT_EQ(lienzo.trazos[0].color, verde);

    const int relleno = pieza(Ninguno, 0, 1);
    editor.Preparar(relleno);
    LienzoGrabado blanco;
    editor.DibujarCelda(blanco, 0, 0, QRect(0, 0, 9, 9));
    ASSERT_EQ(blanco.trazos.size(), 1);
    EXPECT_EQ(blanco.trazos[0].color, QColor(Qt::white));

    // The editor brings a flexible connection's cells in line with its sessions.
    conexion(9, 1, 3);
    for (int i = 0; i < 3; ++i) {
        Sesiones[std::size_t(i)].NCONFLEX = 9;
        Sesiones[std::size_t(i)].Fila = 0;
        Sesiones[std::size_t(i)].Columna = std::uint8_t(2 - i);
        Sesiones[std::size_t(i)].Desplazamiento = std::int16_t(i);
    }
    editor.Preparar(0);
    for (int i = 0; i < 3; ++i) {
        const CeldaConex &c = RejillasConex[9][std::size_t(2 - i)];
        const Sesion &s = Sesiones[std::size_t(i)];
        EXPECT_EQ(std::tie(c.Asig, c.Pieza, c.Longitud, c.Agrupacion), std::tie(s.Asig, s.Pieza, s.Unidades, s.Desplazamiento));
    }
    EXPECT_EQ(ConexMostrada, Ninguno) << "then the class line's connection";
    for (int i = 0; i < 3; ++i)
        Sesiones[std::size_t(i)].NCONFLEX = Ninguno;

    conexion(8, 2, 2);
    Sesiones[0].NCON = Asigs[0].NCON = 8;
    RejillaConex info(VentanaSesion::InfoSesion);
    EXPECT_TRUE(info.Preparar(0).Oculta);
    EXPECT_FALSE(editor.Preparar(0).Oculta);
}

// A click on the widget picks the session of the cell under it.
TEST_F(RejillaConexTest, AClickOnTheGridPicksTheCellsSession)
{
    QWidget ventana;
    auto *rejilla = new DGConex(VentanaSesion::InfoSesion, &ventana);
    rejilla->Preparar(0);
    ventana.show();
    EXPECT_EQ(rejilla->size(), QSize(3 * 16, 16)) << "cells of 14 and lines of 2";
    QSignalSpy elegida(rejilla, &DGConex::sesionElegida);
    QTest::mouseClick(rejilla, Qt::LeftButton, {}, rejilla->cellRect(2, 0).center());
    EXPECT_EQ(elegida.count(), 1);
    EXPECT_EQ(SesionActual, 2);
    QTest::mouseClick(rejilla, Qt::LeftButton, {}, QPoint(15, 5)); // on the grid line
    EXPECT_EQ(elegida.count(), 1);
}

} // namespace
