/*
 * Checks how the week of one teacher, group or room is drawn, hours down and days across. A test
 * adds lessons, free texts and view settings to the fixture's small school and calls pintar, which
 * runs PintarHorario twice with equal settings: into an image, to read colours at single pixels,
 * and into a recorder, to read texts, outlines and lines. The expected places come from xDia,
 * ySlot and celda, which use the sizes and scroll offset of the last paint and so mean nothing
 * before pintar. The last test compares painted weeks with the occupancy tables of a generated
 * timetable.
 */
#include "solution/EscuelaHorario.h"
#include "solution/LienzoGrabado.h"
#include "solution/PaletaRejilla.h"

#include "solution/DibujoHorario.h"

#include "generation/Ejecucion.h"
#include "generation/EngineHost.h"
#include "generation/GenerationRun.h"

#include "platform/Mensaje.h"

#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <numeric>

namespace {

// A school with three subjects, one group, three teachers and one room. The view starts on teacher
// p1, so a lesson shows in the painted week when p1 gives it, unless the test changes the view or
// the owner.
class DibujoTest : public EscuelaHorario
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since everything below adds to its school or overwrites
        // parts of it.
        EscuelaHorario::SetUp();
        // Subject 0 is the one the tests pass as lineaDe(0, ...), which is why they look for MAT
        // in the recorder.
        setField(NomAsgs[0].ABREV, "MAT");
        len = materia("LEN");
        ing = materia("ING");
        for (int i = 0; i < NumDias; ++i)
            setField(NombresDias[i], QByteArray("Dia") + QByteArray::number(i + 1));
        g1 = grupo("1A");
        p1 = prof("P1");
        p2 = prof("P2");
        p3 = prof("P3");
        a1 = aula("A1");
        vista.IndiceEntidad = p1;
        modelo().Color = 0; // element backgrounds white, so block colours show around them
        // Element 3 of a cell prints the pattern character, "." in these tests. Its rectangle
        // starts at 70, 4, and the tests find the character at 90, 4 from the block's corner: 70
        // plus the same 20 by which free texts are indented.
        setField(modelo().ElementoCelda[3], "Pref");
        modelo().RectCelda[3] = {70, 4, 80, 20};
    }

    // Paints the grid with row filaSuperior at the top, into an image and
    // into the recorder.
    QImage pintar(int filaSuperior = 1)
    {
        // The sizes must be known first: the rectangles, the visible area and the image below are
        // all computed from them.
        tamanos = preparar();
        superior = filaSuperior;
        // Stands in for the grid widget's cell rectangles. Row 0 is the fixed header; rows from 1
        // up to the one before filaSuperior are scrolled away and give an empty rectangle. With
        // filaSuperior 2, row 3 starts at AltoFila[0] + AltoFila[2], because row 1 takes no room.
        const auto rect = [&](int c, int f) -> QRect {
            if (f != 0 && f < filaSuperior)
                return {};
            const int x = std::accumulate(tamanos.AnchoColumna.begin(), tamanos.AnchoColumna.begin() + c, 0);
            int y = 0;
            if (f > 0)
                y = tamanos.AltoFila[0]
                    + std::accumulate(tamanos.AltoFila.begin() + filaSuperior, tamanos.AltoFila.begin() + f, 0);
            return QRect(x, y, tamanos.AnchoColumna[std::size_t(c)], tamanos.AltoFila[std::size_t(f)]);
        };
        GridVisible grid;
        grid.FilaSuperior = filaSuperior;
        grid.AltoCabecera = tamanos.AltoFila[0];
        grid.AltoVisible = std::accumulate(tamanos.AltoFila.begin() + filaSuperior, tamanos.AltoFila.end(), 0);
        const int ancho = std::accumulate(tamanos.AnchoColumna.begin(), tamanos.AnchoColumna.end(), 0);
        QImage imagen(ancho, grid.AltoCabecera + grid.AltoVisible, QImage::Format_RGB32);
        // 3780 dots per metre is about 96 per inch (3780 x 0.0254 = 96.01). QPainter scales
        // point-sized fonts by the image's density, so fixing it keeps text sizes independent of
        // the machine's screen.
        imagen.setDotsPerMeterX(3780);
        imagen.setDotsPerMeterY(3780);
        // A colour none of the tests expects, so a spot the painter leaves untouched cannot pass
        // for a cream header, a white cell or a block.
        imagen.fill(Qt::darkBlue);
        {
            // The inner scope ends the QPainter before the image is returned; a QImage should not
            // be handed on while a painter is still active on it.
            QPainter pintor(&imagen);
            LienzoPintor lienzoPintor(pintor);
            PintorHorario horario(vista, paleta(), grid);
            horario.Permutar = permutar;
            PintarHorario(lienzoPintor, horario, vista.NumColumnas, filaSuperior, rect);
        }
        // The recorder outlives a single paint, so it is emptied first; otherwise the counts of a
        // second pintar in the same test would include the strokes of the first.
        lienzo.trazos.clear();
        PintorHorario horario(vista, paleta(), grid);
        horario.Permutar = permutar;
        PintarHorario(lienzo, horario, vista.NumColumnas, filaSuperior, rect);
        return imagen;
    }

    // The x of day dia's column and the y of frame f's slot s in the last paint.
    int xDia(int dia) const
    {
        // Day dia sits in column dia + 1, because column 0 holds the hour labels. Its left edge is
        // therefore the sum of the widths of columns 0 to dia: for day 0, just the width of the
        // label column.
        return std::accumulate(tamanos.AnchoColumna.begin(), tamanos.AnchoColumna.begin() + dia + 1, 0);
    }
    // PosFranja is measured from the start of the day, so the scrolled part is taken off and the
    // header height added. A slot above the top row gives a y inside the header or above it.
    int ySlot(int f, int s) const { return tamanos.AltoFila[0] + PosFranja[f][s] - DesplazamientoVista; }
    // The block of frame f's slot s on day dia, as the painter lays it.
    QRect celda(int dia, int f, int s) const
    {
        // One pixel shorter than the slot: the row left over at the bottom is the gap between two
        // blocks, and it is also where cut lines are drawn. Tests read it at bottom() + 1.
        return QRect(xDia(dia), ySlot(f, s), tamanos.AnchoColumna[std::size_t(dia + 1)], TamFranja[f][s] - 1);
    }
    // A point on the block's own colour: clear of its outlines and elements.
    static QPoint enFondo(const QRect &bloque) { return bloque.topLeft() + QPoint(7, 12); }
    static QColor en(const QImage &imagen, QPoint p) { return imagen.pixelColor(p); }

    // Counts whole texts only, so "MAT" inside a longer text does not add to the result.
    int contar(const QString &texto) const { return int(lienzo.textos().count(texto)); }
    // Width matters as much as colour: 1 selects the ordinary outlines of blocks and empty cells,
    // 3 the selection marks. The result keeps the painting order, on which tests that index into
    // it depend.
    QList<Trazo> contornos(const QColor &color, int ancho) const
    {
        QList<Trazo> t;
        for (const Trazo &x : lienzo.de(Trazo::Contorno))
            if (x.color == color && x.ancho == ancho)
                t << x;
        return t;
    }

    int len = 0, ing = 0, g1 = 0, p1 = 0, p2 = 0, p3 = 0, a1 = 0;
    int superior = 1;
    // One entry per digit 0 to 9, holding the session that carries the digit, or -1 for none.
    // pintar hands the array to both painters, so it has to be set before the paint.
    std::array<int, 10> permutar = [] {
        std::array<int, 10> a;
        a.fill(-1);
        return a;
    }();
    // Sizes of the last paint. Until pintar has run the vectors hold nothing to add up, so xDia,
    // ySlot and celda must not be called earlier.
    TamanosRejilla tamanos;
    LienzoGrabado lienzo;
};

// Six hours from 08:00 to 14:00 on five days give 30 empty cells. The label "Segunda" is stored at
// slot 2 because in hour mode the second hour begins there: each hour covers two slots, and the
// tests use the even one.
TEST_F(DibujoTest, HeadersHourLabelsAndEmptyCells)
{
    setField(MarcosHorarios[0][2].TEXTO, "Segunda");
    const QImage imagen = pintar();
    EXPECT_EQ(en(imagen, {2, 2}), colores::Crema);
    EXPECT_EQ(en(imagen, {xDia(0) + 2, 2}), colores::Crema);
    const QStringList textos = lienzo.textos();
    for (const char *t : {"Dia1", "Dia5", "08:00-09:00", "Segunda", "13:00-14:00"})
        EXPECT_TRUE(textos.contains(t)) << t;
    EXPECT_EQ(lienzo.textoEn({0, tamanos.AltoFila[0]}), "08:00-09:00") << "the first label at the top";
    // Empty cells: white with a thin grey outline, one per slot and day.
    EXPECT_EQ(contornos(TextoGris, 1).size(), 5 * 6);
    const QRect c = celda(2, 0, 4);
    EXPECT_EQ(en(imagen, enFondo(c)), Blanco);
    EXPECT_EQ(en(imagen, c.topLeft()), TextoGris);
    EXPECT_EQ(contar("."), 5 * 6) << "the pattern character of every empty cell";
}

// The lesson covers the hours at slots 2 and 4. Normally they are one block with one text, and the
// gap row between them keeps the block's colour; with EscribirTodas each hour is a block of its
// own, with its own text and a white gap.
TEST_F(DibujoTest, ASessionOfTwoHoursIsOneBlockUnlessEveryCellIsWritten)
{
    struct Caso
    {
        bool todas;
        int bloques;
        int textos;
    } casos[] = {{false, 1, 1}, {true, 2, 2}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.todas);
        modelo().EscribirTodas = c.todas;
        // The lesson is placed in the first pass only; the second repaints the same one, so
        // EscribirTodas is the only difference between the cases.
        if (UltimaSesion < 0)
            sesion(lineaDe(0, g1, p1, a1), IndiceSlot(1, 2), 2);
        const QImage imagen = pintar();
        const QRect primera = celda(1, 0, 2);
        const QRect segunda = celda(1, 0, 4);
        EXPECT_EQ(en(imagen, enFondo(primera)), CaraBoton);
        EXPECT_EQ(en(imagen, enFondo(segunda)), CaraBoton) << "the second row on the block's colour";
        // The pixel row between the two cells: white between two blocks.
        EXPECT_EQ(en(imagen, {primera.x() + 40, primera.bottom() + 1}), c.todas ? Blanco : CaraBoton);
        EXPECT_EQ(contar("MAT"), c.textos);
        EXPECT_EQ(lienzo.textoEn(QPoint(segunda.x() + 90, segunda.y() + 4)), ".")
            << "the second row shows its pattern character";
    }
}

// The lesson starts in the first hour and lasts two. Both cases bring the second hour to the top,
// one by starting the shown hours at hour 2, the other by scrolling to row 2, so the scroll offset
// is equal while the number of texts differs.
TEST_F(DibujoTest, WhatLiesAboveTheTopRowShowsNoFrame)
{
    struct Caso
    {
        const char *nombre;
        int horaDesde;
        int filaSuperior;
        int textos;
    } casos[] = {
        // Texts in the first shown slot, with no frame: the block began
        // before the shown hours.
        {"begun before the first shown hour", 2, 1, 1},
        {"scrolled past its first slot", 1, 2, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        VaciarSolucion(true);
        // Emptying the solution is paired with resetting the last session index, so the lesson
        // placed next is numbered from the start again in every case.
        UltimaSesion = -1;
        sesion(lineaDe(0, g1, p1, a1), IndiceSlot(0, 0), 2);
        modelo().HoraDesde = c.horaDesde;
        const QImage imagen = pintar(c.filaSuperior);
        EXPECT_EQ(DesplazamientoVista, PosFranja[0][2]);
        EXPECT_EQ(en(imagen, enFondo(celda(0, 0, 2))), Blanco) << "no block";
        EXPECT_EQ(contar("MAT"), c.textos);
    }
}

// Neighbouring hours are joined here by session, not by class line: the lessons at slots 4 and 6
// share the line l, yet the gap between them is white and each writes its own text.
TEST_F(DibujoTest, TwoSessionsOfOneClassLineInARowAreTwoBlocks)
{
    const int l = lineaDe(0, g1, p1, a1);
    sesion(l, IndiceSlot(3, 4));
    sesion(l, IndiceSlot(3, 6));
    const QImage imagen = pintar();
    const QRect primera = celda(3, 0, 4);
    EXPECT_EQ(en(imagen, enFondo(primera)), CaraBoton);
    EXPECT_EQ(en(imagen, {primera.x() + 40, primera.bottom() + 1}), Blanco);
    EXPECT_EQ(contar("MAT"), 2);
}

TEST_F(DibujoTest, AGroupsConnectionOfThreeSubjectsFillsItsLinesAndKeepsItsMarks)
{
    setVista(2);
    // SetUp cleared the colour before the view changed to groups, so it is cleared again for the
    // model now in use.
    modelo().Color = 0;
    vista.IndiceEntidad = g1;
    Cortes[0] = 1;
    // The slot -1 leaves the session unplaced. The three are first linked into a ring and only
    // then placed, together, by ColocarAnillo.
    const int primera = sesion(lineaDe(0, g1, p1, a1), -1);
    sesion(lineaDe(len, g1, p2, a1), -1);
    sesion(lineaDe(ing, g1, p3, a1), -1);
    // Closes the ring: each session points to the next one and the last back to the first, for
    // example 0 to 1, 1 to 2 and 2 to 0.
    for (int i = primera; i <= UltimaSesion; ++i)
        Sesiones[std::size_t(i)].Siguiente = i < UltimaSesion ? i + 1 : primera;
    ColocarAnillo(primera, IndiceSlot(2, 0));
    // The digit is given to the third session, whose text does not fit in the two lines. It must
    // still appear on the block, so the painter has to look through the whole ring and not just
    // the lessons it writes.
    permutar[4] = primera + 2;

    const QImage imagen = pintar();
    EXPECT_EQ(lienzo.textos().filter(QRegularExpression("^(MAT|LEN|ING)$")), QStringList({"MAT", "LEN"}))
        << "two lines a cell";
    const QRect bloque = celda(2, 0, 0);
    EXPECT_EQ(lienzo.textoEn(QPoint(bloque.x() + 1, bloque.y())), "4") << "the permutation digit of its ring";
    EXPECT_EQ(en(imagen, bloque.topLeft() + QPoint(2, 2)), Qt::black);
    const QList<Trazo> lineas = lienzo.de(Trazo::Linea);
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_EQ(lineas[0].rect.top(), bloque.y() + bloque.height()) << "the cut after the first hour";
    EXPECT_EQ(lineas[0].rect.left(), bloque.x() - 1);
    EXPECT_EQ(lineas[0].ancho, 1);
}

// A session line uses up one of the cell's lines: two lines less one leave room for "uno" only. An
// empty line counts against the limit but moves nothing down: of the first four lines, "uno", "",
// "tres" and "cuatro", three are drawn, one letter height apart, and "cinco" is cut off.
TEST_F(DibujoTest, AFreeTextFollowsTheSessionLinesWithinTheCellsLines)
{
    struct Caso
    {
        const char *nombre;
        int lineas;
        bool conSesion;
        QStringList textos;
    } casos[] = {
        {"under one session line, two lines a cell", 2, true, {"uno"}},
        {"alone in four lines", 4, false, {"uno", "tres", "cuatro"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        VaciarSolucion(true);
        UltimaSesion = -1;
        modelo().NumLineas = c.lineas;
        if (c.conSesion)
            sesion(lineaDe(0, g1, p1, a1), IndiceSlot(0, 2));
        textoLibre(p1, IndiceSlot(0, 2), {"uno", "", "tres", "cuatro", "cinco"});
        pintar();
        QStringList libres;
        QList<QRect> cajas;
        for (const Trazo &t : lienzo.de(Trazo::Texto))
            if (QStringList({"uno", "tres", "cuatro", "cinco"}).contains(t.texto)) {
                libres << t.texto;
                cajas << t.rect;
            }
        EXPECT_EQ(libres, c.textos);
        const QRect bloque = celda(0, 0, 2);
        // The text begins 3 pixels below the block's top, or one AltoCelda further down when a
        // session line stands above it.
        EXPECT_EQ(cajas[0].top(), bloque.y() + 3 + (c.conSesion ? modelo().AltoCelda : 0));
        EXPECT_EQ(cajas[0].left(), bloque.x() + 20);
        for (int i = 1; i < cajas.size(); ++i)
            EXPECT_EQ(cajas[i].top(), cajas[i - 1].top() + vista.AltoLetra) << "blank lines take no room";
    }
}

// The inner frame runs 2 pixels inside the block, next to the grey outline at its edge. When a
// session is both fixed and marked, the cyan of the mark wins over the green.
TEST_F(DibujoTest, FixedAndMarkedSessionsGetAnInnerFrame)
{
    struct Caso
    {
        std::uint8_t flags;
        QColor color;
    } casos[] = {{FlagFijada, colores::Verde}, {FlagMarcada, colores::Cian}, {FlagFijada | FlagMarcada, colores::Cian}};
    const int s = sesion(lineaDe(0, g1, p1, a1), IndiceSlot(4, 6));
    for (const Caso &c : casos) {
        Sesiones[std::size_t(s)].Flags = c.flags;
        const QImage imagen = pintar();
        const QRect bloque = celda(4, 0, 6);
        EXPECT_EQ(en(imagen, bloque.topLeft() + QPoint(2, 20)), c.color) << int(c.flags);
        EXPECT_EQ(en(imagen, bloque.topLeft() + QPoint(0, 20)), TextoGris) << "the block's own outline";
    }
}

TEST_F(DibujoTest, AnUncheckedFrameHidesItsSessionsAndTexts)
{
    // Frame 1 starts at 08:30, half an hour after frame 0, so its hours straddle two of frame 0's:
    // slot 4 is 10:00 in frame 0 and 10:30 in frame 1.
    dosMarcos(8 * 60 + 30, 60);
    const int g2 = grupo("2A", 1);
    sesion(lineaDe(len, g2, p1, a1), IndiceSlot(1, 4), 1, 1);
    textoLibre(p1, IndiceSlot(1, 8), {"libre"}, 1);
    // A frame-0 text in the same cell as the hidden session.
    textoLibre(p1, IndiceSlot(1, 4), {"visible"}, 0);

    vista.VerMarco = {true, false};
    QImage imagen = pintar();
    EXPECT_EQ(contar("LEN"), 0);
    EXPECT_EQ(contar("libre"), 0);
    EXPECT_EQ(contar("visible"), 1);
    // Every empty cell of frame 0 but the text's, and the text's block.
    EXPECT_EQ(contornos(TextoGris, 1).size(), 5 * 6 - 1 + 1);
    EXPECT_EQ(en(imagen, enFondo(celda(1, 1, 6))), Blanco);

    vista.VerMarco = {true, true};
    imagen = pintar();
    EXPECT_EQ(contar("LEN"), 1);
    EXPECT_EQ(contar("libre"), 1);
    EXPECT_EQ(en(imagen, enFondo(celda(1, 1, 4))), colores::FondoMarco1);
    // The two maroon outlines are the frame-1 session at slot 4 and the frame-1 text at slot 8.
    EXPECT_EQ(contornos(colores::Granate, 1).size(), 2);
    // 10:30-11:30 of frame 1 overlaps frame 0's 10:00 and 11:00 hours; the
    // frame-1 text keeps only its own cell's slot; the frame-0 text's block.
    EXPECT_EQ(contornos(TextoGris, 1).size(), 5 * 6 - 3 + 1);
}

// A thick grey outline marks a selected slot that is empty. A text there suppresses it even when
// its frame is unchecked and the text itself is not drawn, as the second case shows. Red stays
// reserved for a slot with a session.
TEST_F(DibujoTest, TheSelectedEmptySlotIsOutlinedUnlessATextIsThere)
{
    dosMarcos(8 * 60, 60);
    struct Caso
    {
        const char *nombre;
        int marcoTexto; // -1 no text
        int gruesos;
        int bloquesTexto;
    } casos[] = {
        {"nothing there", -1, 1, 0},
        {"a text of a hidden frame", 1, 0, 0},
        {"a visible text", 0, 0, 1},
    };
    vista.VerMarco = {true, false};
    modelo().DiaSel = 2;
    modelo().SlotSel = 6;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        VaciarSolucion(true);
        if (c.marcoTexto >= 0)
            textoLibre(p1, IndiceSlot(2, 6), {"nota"}, c.marcoTexto);
        pintar();
        EXPECT_EQ(contornos(TextoGris, 3).size(), c.gruesos);
        EXPECT_EQ(contar("nota"), c.bloquesTexto);
        EXPECT_TRUE(contornos(colores::Rojo, 3).isEmpty());
    }
}

// The third lesson differs from the selected one in its subject only and gets no outline, so
// sharing teacher, group and room is not enough to count as equivalent. The selected session has
// both the red outline and the maroon one.
TEST_F(DibujoTest, TheSelectedSessionAndItsEquivalentsAreOutlined)
{
    const int l = lineaDe(0, g1, p1, a1);
    const int s = sesion(l, IndiceSlot(0, 2));
    sesion(l, IndiceSlot(3, 8));
    sesion(lineaDe(len, g1, p1, a1), IndiceSlot(4, 8));
    modelo().DiaSel = 0;
    modelo().SlotSel = 2;
    modelo().MarcoSel = 0;
    modelo().SesionSel = s;
    modelo().EntidadSel = p1;
    pintar();
    ASSERT_EQ(contornos(colores::Rojo, 3).size(), 1);
    EXPECT_EQ(contornos(colores::Rojo, 3)[0].rect, celda(0, 0, 2));
    const QList<Trazo> iguales = contornos(colores::Granate, 3);
    ASSERT_EQ(iguales.size(), 2) << "the selected one and the other of its class line";
    // Day 0 is painted before day 3, so the selected lesson comes first in the list and the other
    // one second.
    EXPECT_EQ(iguales[1].rect, celda(3, 0, 8));
}

// A cut after hour 3 falls below slot 4, since hours 1, 2 and 3 begin at slots 0, 2 and 4. The
// line takes the gap row between the two lessons, which would otherwise be white, and
// DibujarLineas set to 0 removes it.
TEST_F(DibujoTest, ACutHourDrawsItsLineUnderTheLastSlotBeforeIt)
{
    Cortes[0] = 3;
    modelo().DibujarLineas = 1;
    sesion(lineaDe(0, g1, p1, a1), IndiceSlot(2, 4));
    sesion(lineaDe(0, g1, p1, a1), IndiceSlot(2, 6));
    const QImage imagen = pintar();
    const QList<Trazo> lineas = lienzo.de(Trazo::Linea);
    ASSERT_EQ(lineas.size(), 1);
    const QRect bloque = celda(2, 0, 4);
    EXPECT_EQ(lineas[0].rect.top(), bloque.y() + bloque.height());
    EXPECT_EQ(en(imagen, {bloque.x() + 50, bloque.y() + bloque.height()}), Qt::black);

    modelo().DibujarLineas = 0;
    pintar();
    EXPECT_TRUE(lienzo.de(Trazo::Linea).isEmpty());
}

TEST_F(DibujoTest, ASessionReachingTheDaysLastSlotEndsItsBlockThere)
{
    // Twenty hours from 04:00 fill the day up to midnight, which makes slot 39 the last one. The
    // lesson begins at slot 36 and so ends exactly with the day, where a search for the block's
    // end has no further slot to stop at.
    NumHoras = 20;
    for (const int medias : {0, 1}) {
        SCOPED_TRACE(medias);
        MediasHoras = medias;
        VaciarSolucion(true);
        UltimaSesion = -1;
        horario(0, 4 * 60, 60);
        ModeloCeldaDefecto(1, 0, ParteTodo);
        modelo().Color = 0;
        modelo().HoraHasta = 20;
        // Two hours: two pieces in hour mode, four half-hour ones.
        sesion(lineaDe(0, g1, p1, a1), IndiceSlot(1, 36), medias ? 4 : 2);
        pintar();
        QList<Trazo> bloques;
        for (const Trazo &t : lienzo.de(Trazo::Relleno))
            if (t.color == CaraBoton)
                bloques << t;
        ASSERT_EQ(bloques.size(), 1);
        const QRect primera = celda(1, 0, 36);
        // The last piece starts at slot 38 in hour mode, where a piece covers two slots, and at
        // slot 39 in half-hour mode.
        const QRect ultima = celda(1, 0, 39 - (medias ? 0 : 1));
        EXPECT_EQ(bloques[0].rect.top(), primera.top());
        EXPECT_EQ(bloques[0].rect.bottom(), ultima.bottom());
    }
}

// With no teachers, the 6 columns of the header and of the top row are filled with cream, 12 fills
// in all. With teachers present but an index of -1 or one past the last, only the corner is drawn.
TEST_F(DibujoTest, AnEmptyTableShowsOnlyCreamAndAnOwnerOutsideItNothing)
{
    vista.IndiceEntidad = p1;
    const int profes = NProfes;
    NProfes = 0;
    QImage imagen = pintar();
    for (const Trazo &t : lienzo.trazos)
        EXPECT_TRUE(t.tipo == Trazo::Relleno && t.color == colores::Crema);
    EXPECT_EQ(lienzo.trazos.size(), 6 * 2) << "row 0 and the top row";
    EXPECT_EQ(en(imagen, {xDia(3) + 5, tamanos.AltoFila[0] + 100}), colores::Crema);

    // The count is restored before the second half, because there the index has to be wrong for a
    // table that does have owners.
    NProfes = profes;
    for (const int indice : {-1, profes}) {
        vista.IndiceEntidad = indice;
        pintar();
        ASSERT_EQ(lienzo.trazos.size(), 1) << "only the corner, at " << indice;
        EXPECT_EQ(lienzo.trazos[0].rect.topLeft(), QPoint(0, 0));
    }
}

TEST_F(DibujoTest, AfterAGeneratedRunEveryPlacedPieceHasItsBlockOnEachOwnersTimetable)
{
    // A small school placed by the generation: each owner's painted week has
    // a block exactly where its pieces lie and nothing elsewhere.
    const int g2 = grupo("1B");
    const int a2 = aula("A2");
    struct
    {
        // The digits of sesi are the lengths of the sessions and add up to horas: "21" is one of
        // two hours and one of a single hour, 3 in all.
        const char *asig, *grup, *prof, *aula, *sesi, *horas;
    } lineas[] = {
        {"MAT", "1A", "P1", "A1", "21", "3"}, {"LEN", "1A", "P2", "A2", "11", "2"},
        {"ING", "1B", "P3", "A1", "2", "2"},  {"MAT", "1B", "P1", "A2", "111", "3"},
        {"LEN", "1B", "P2", "A1", "1", "1"},
    };
    for (const auto &l : lineas) {
        const int i = linea({.asig = l.asig, .grup = l.grup, .prof = l.prof, .aula = l.aula, .sesi = l.sesi});
        setField(Asigs[std::size_t(i)].NHORAS, l.horas);
    }
    HeadlessHost host;
    GenerationRun run(host);
    // A fixed seed starts the random choices from the same point on every run, so a failure can be
    // repeated.
    run.IniciarAzar(1);
    run.ModoGeneracion = "PonerTodas";
    ASSERT_TRUE(run.prepararLanzamiento());
    run.LeerCondiciones();
    ScriptedMessages mensajes;
    ASSERT_TRUE(EmpezarPonerTodas(run));
    ASSERT_EQ(SesionesSinColocar(), 0);
    // The five lines ask for 3 + 2 + 2 + 3 + 1 = 11 hours, one piece each. Numbered from 0, the
    // last piece is at least 10; without this check an almost empty timetable could pass the
    // comparison below.
    ASSERT_GE(UltimaSesion, 10);

    struct Dueno
    {
        int vista;
        int indice;
    };
    for (const Dueno d : {Dueno{1, p1}, Dueno{1, p2}, Dueno{1, p3}, Dueno{2, g1}, Dueno{2, g2}, Dueno{3, a1}, Dueno{3, a2}}) {
        SCOPED_TRACE(QString("vista %1 dueno %2").arg(d.vista).arg(d.indice).toStdString());
        setVista(d.vista);
        modelo().Color = 0;
        vista.IndiceEntidad = d.indice;
        const QImage imagen = pintar();
        ASSERT_EQ(PosFranja[0][2] - PosFranja[0][0], 48) << "the periods' minutes as the run left them";
        // The occupancy table has to match the view, because indices of teachers, groups and rooms
        // overlap: index 0 exists in each of them.
        const std::vector<Ocupacion> &rejillas =
            d.vista == 1 ? OcupacionProfes : d.vista == 2 ? OcupacionGrupos : OcupacionAulas;
        for (int dia = 0; dia < NumDias; ++dia) {
            for (int s = 0; s < 12; s += 2) {
                // A cell holds the index of the session in it, and 0 is a valid index, so only a
                // negative value means free. Steps of two visit each of the six hours once.
                const bool ocupada = rejillas[std::size_t(d.indice)].celda(0, IndiceSlot(dia, s)) >= 0;
                EXPECT_EQ(en(imagen, enFondo(celda(dia, 0, s))), ocupada ? CaraBoton : Blanco)
                    << "day " << dia << " slot " << s;
            }
        }
    }
}

} // namespace
