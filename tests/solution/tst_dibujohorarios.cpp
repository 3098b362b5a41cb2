/*
 * Checks the grids that list many owners at once, one per row, with the days of the week side by
 * side. verTodos picks the teachers, groups or rooms view and lists its owners; pintar then draws
 * the grid twice through PintarHorarios, into an image for pixel colours and into a recorder for
 * texts and outlines. entrada and celda turn an owner's row, a day and a slot into the rectangle
 * expected on screen, using the sizes and scroll offset of the last paint, so they follow pintar.
 * Scrolling is tested together with the mouse hit test, and a final scene is compared with a
 * stored picture.
 */
#include "solution/EscuelaHorario.h"
#include "solution/LienzoGrabado.h"
#include "solution/PaletaRejilla.h"
#include "support/ReferenceImage.h"

#include "solution/DibujoHorario.h"

#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <numeric>

namespace {

// The all-teachers, all-groups and all-rooms grids: one row per listed
// owner, the week running left to right.
class DibujoTodosTest : public EscuelaHorario
{
protected:
    void SetUp() override
    {
        EscuelaHorario::SetUp();
        setField(NomAsgs[0].ABREV, "MAT");
        len = materia("LEN");
        ing = materia("ING");
        for (int i = 0; i < NumDias; ++i)
            setField(NombresDias[i], QByteArray("Dia") + QByteArray::number(i + 1));
        g1 = grupo("1A");
        g2 = grupo("1B");
        // conNombre sets the long name and passes the index on. P3 is left without one on purpose:
        // the header test expects its row to have an empty name.
        p1 = conNombre(Profes, prof("P1"), "Ana Alonso");
        p2 = conNombre(Profes, prof("P2"), "Benito Blanco");
        p3 = prof("P3");
        a1 = aula("A1");
        a2 = aula("A2");
        // Must follow the creation of the owners, because verTodos lists those that exist when it
        // is called.
        verTodos(4);
    }

    // View v (4 to 6) listing every owner of its table in table order.
    void verTodos(int v)
    {
        // The view is set first: modelo() and vista.Tabla below refer to the view in use, so the
        // settings have to be made again for each one.
        setVista(v);
        modelo().Color = 0; // element backgrounds white, so block colours show around them
        setField(modelo().ElementoCelda[3], "Pref");
        modelo().RectCelda[3] = {70, 4, 80, 20};
        // Entry i belongs to grid row i + 1, since row 0 is the header. Unused entries hold -1,
        // and a test can change one to leave a row without a valid owner.
        listadas.fill(-1);
        numListadas = CuentaDe(*vista.Tabla);
        for (int i = 0; i < numListadas; ++i)
            listadas[std::size_t(i)] = i;
    }

    // Paints the grid scrolled to column izquierda into an image on fondo
    // (the grid's own background, which the painter leaves in the name
    // column) and into the recorder.
    QImage pintar(int izquierda = 1, const QColor &fondo = Qt::darkBlue)
    {
        tamanos = preparar(numListadas);
        izq = izquierda;
        // Built anew on each paint so that nothing of an earlier scroll position remains. It is a
        // member because celda needs the width of the name column after the paint.
        grid = GridVisible{};
        grid.FilaSuperior = 1;
        grid.AltoCabecera = tamanos.AltoFila[0];
        grid.AltoVisible = std::accumulate(tamanos.AltoFila.begin() + 1, tamanos.AltoFila.end(), 0);
        grid.ColumnaIzquierda = izquierda;
        grid.AnchoColumna0 = tamanos.AnchoColumna[0];
        grid.AnchoVisible = std::accumulate(tamanos.AnchoColumna.begin() + izquierda, tamanos.AnchoColumna.end(), 0);
        // Column 0, with the names, stays in place; columns from 1 up to the one before izquierda
        // are scrolled away and give an empty rectangle. The others start after the name column:
        // with izquierda 20, column 23 begins past the widths of columns 20, 21 and 22.
        const auto rect = [&](int c, int f) -> QRect {
            if (c != 0 && c < izquierda)
                return {};
            const int x = c == 0 ? 0
                                 : grid.AnchoColumna0
                                       + std::accumulate(tamanos.AnchoColumna.begin() + izquierda,
                                                         tamanos.AnchoColumna.begin() + c, 0);
            return QRect(x, y(f), tamanos.AnchoColumna[std::size_t(c)], tamanos.AltoFila[std::size_t(f)]);
        };
        QImage imagen(grid.AnchoColumna0 + grid.AnchoVisible, grid.AltoCabecera + grid.AltoVisible,
                      QImage::Format_RGB32);
        imagen.setDotsPerMeterX(3780);
        imagen.setDotsPerMeterY(3780);
        imagen.fill(fondo);
        // Both passes go through this one function with a new painter object each, so the image
        // and the recorder describe the same drawing.
        const auto pasada = [&](Lienzo &l) {
            PintorHorarios horarios(vista, paleta(), grid);
            horarios.Permutar = permutar;
            PintarHorarios(l, horarios, 1, vista.NumFilas - 1, izquierda, rect);
        };
        {
            // The scope closes the QPainter before the image is used any further.
            QPainter pintor(&imagen);
            LienzoPintor lienzoPintor(pintor);
            pasada(lienzoPintor);
        }
        lienzo.trazos.clear();
        pasada(lienzo);
        return imagen;
    }

    // Row tops are plain sums from the header down, because these tests scroll sideways only and
    // row 1 is always the top row.
    int y(int fila) const
    {
        return fila == 0 ? 0 : std::accumulate(tamanos.AltoFila.begin(), tamanos.AltoFila.begin() + fila, 0);
    }
    // The shown slots of all days form one sequence, 2 * HorasVistas per day. With six hours
    // shown, day 3, slot 8 is entry 3 * 12 + 8 = 44; with hours 3 to 6 shown, day 1, slot 4 is 1 *
    // 8 + 4 - 4 = 8.
    int entrada(int dia, int slot) const { return dia * 2 * vista.HorasVistas + slot - PrimerSlotVisto(*vista.Modelo); }
    // Frame f's cell of day dia, slot s in grid row fila, as the painter lays it.
    QRect celda(int fila, int dia, int f, int s) const
    {
        const int e = entrada(dia, s);
        // Here PosFranja and TamFranja measure along x. The block is one pixel narrower than its
        // slot, and that column is the gap between neighbours, read by the tests at right() + 1.
        return QRect(grid.AnchoColumna0 + PosFranja[f][e] - DesplazamientoVista, y(fila), TamFranja[f][e] - 1,
                     tamanos.AltoFila[std::size_t(fila)]);
    }
    // A point on the block's own colour: clear of its outlines and elements.
    static QPoint enFondo(const QRect &bloque) { return bloque.topLeft() + QPoint(7, 12); }
    static QColor en(const QImage &imagen, QPoint p) { return imagen.pixelColor(p); }

    int contar(const QString &texto) const { return int(lienzo.textos().count(texto)); }
    QList<Trazo> rellenos(const QColor &color) const
    {
        QList<Trazo> t;
        for (const Trazo &x : lienzo.de(Trazo::Relleno))
            if (x.color == color)
                t << x;
        return t;
    }
    QList<Trazo> contornos(const QColor &color, int ancho) const
    {
        QList<Trazo> t;
        for (const Trazo &x : lienzo.de(Trazo::Contorno))
            if (x.color == color && x.ancho == ancho)
                t << x;
        return t;
    }

    int len = 0, ing = 0, g1 = 0, g2 = 0, p1 = 0, p2 = 0, p3 = 0, a1 = 0, a2 = 0;
    int numListadas = 0;
    int izq = 1;
    GridVisible grid;
    // The session that carries each digit from 0 to 9, or -1 for none; read at the next paint.
    std::array<int, 10> permutar = [] {
        std::array<int, 10> a;
        a.fill(-1);
        return a;
    }();
    TamanosRejilla tamanos;
    LienzoGrabado lienzo;
};

// Each of the six hour columns of a day repeats the day's name, hence the six of "Dia1". Empty
// cells number rows x 5 days x 6 hours: 90 for the three teachers and 60 for the two groups or
// rooms.
TEST_F(DibujoTodosTest, TheHeaderNamesDaysAndSlotsAndEachRowItsOwner)
{
    struct Caso
    {
        int vista;
        QStringList nombres;
    } casos[] = {
        {4, {"Ana Alonso", "Benito Blanco", ""}}, // P3 has no name
        {5, {"1A", "1B"}},
        {6, {"A1", "A2"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.vista);
        verTodos(c.vista);
        const QImage imagen = pintar();
        EXPECT_EQ(en(imagen, {2, 2}), colores::Crema);
        for (int r = 1; r <= c.nombres.size(); ++r)
            EXPECT_EQ(lienzo.textoEn({0, y(r)}), c.nombres[r - 1]) << "row " << r;
        // Day names over each column of the day, slot labels under them.
        EXPECT_EQ(contar("Dia1"), 6);
        EXPECT_EQ(contar("Dia5"), 6);
        EXPECT_EQ(lienzo.textoEn({celda(1, 2, 0, 4).x(), vista.AltoLetra}), "10:00-11:00");
        // Every slot of every owner is an empty cell with its pattern character.
        EXPECT_EQ(contornos(TextoGris, 1).size(), c.nombres.size() * 5 * 6);
        EXPECT_EQ(contar("."), c.nombres.size() * 5 * 6);
        const QRect vacia = celda(2, 3, 0, 6);
        EXPECT_EQ(en(imagen, enFondo(vacia)), Blanco);
        EXPECT_EQ(en(imagen, vacia.topLeft()), TextoGris);
    }
}

// A trazos of -1 means that the total is not checked, only that no stroke touches row 2. The
// lesson of p1 in row 1 shows that a row without a valid owner does not stop the others.
TEST_F(DibujoTodosTest, NoOwnersOrARowPastThemDrawsNothing)
{
    struct Caso
    {
        const char *nombre;
        int profes;
        int fila2; // the owner listed in row 2
        int trazos;
    } casos[] = {
        {"no teachers at all: only the corner", 0, 1, 1},
        {"row 2 past the listed owners: nothing there", 3, -1, -1},
        {"row 2 lists an owner past the table: nothing there", 3, 7, -1},
    };
    const int profes = NProfes;
    sesion(lineaDe(0, g1, p1, a1), IndiceSlot(0, 0));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        NProfes = c.profes;
        // Row 2 reads entry 1 of the list. The value 7 is past the three teachers, and -1 stands
        // for no owner.
        listadas[1] = c.fila2;
        pintar();
        if (c.trazos >= 0) {
            EXPECT_EQ(lienzo.trazos.size(), c.trazos);
            continue;
        }
        // Far wider than a column, so that strokes anywhere along the row are caught and not only
        // those near the name.
        const QRect fila2(0, y(2), 10000, tamanos.AltoFila[2]);
        for (const Trazo &t : lienzo.trazos)
            EXPECT_FALSE(fila2.intersects(t.rect)) << t.texto.toStdString();
        EXPECT_EQ(contar("MAT"), 1) << "the first row is still drawn";
    }
    // Put back because the loop changes the teacher count itself and not a copy.
    NProfes = profes;
}

// Showing the day from hour 3 makes slot (3 - 1) * 2 = 4 the first one and leaves hours 3 to 6,
// four in all. The label and the lesson at slot 4 must therefore appear in the first column of a
// day.
TEST_F(DibujoTodosTest, InHalfHourModeTheFirstColumnOfADayIsTheFirstShownSlot)
{
    MediasHoras = 1;
    horario(0, 8 * 60, 60);
    setField(MarcosHorarios[0][4].TEXTO, "Cuarta");
    modelo().HoraDesde = 3;
    sesion(lineaDe(0, g1, p1, a1), IndiceSlot(1, 4), 1);
    const QImage imagen = pintar();
    EXPECT_EQ(vista.HorasVistas, 4);
    // Day 2 begins at entry 8: its first column shows slot 4.
    const QRect primera = celda(1, 1, 0, 4);
    EXPECT_EQ(lienzo.textoEn({primera.x(), vista.AltoLetra}), "Cuarta");
    EXPECT_EQ(lienzo.textoEn({grid.AnchoColumna0, vista.AltoLetra}), "Cuarta") << "and day 1's";
    EXPECT_EQ(en(imagen, enFondo(primera)), CaraBoton);
    EXPECT_EQ(contar("MAT"), 1);
}

// Lessons of the same class line are joined here even across sessions, unlike in the grid of a
// single owner: the hours at slots 2, 4 and 6 come from two sessions but form one block with one
// text. EscribirTodas splits them into three, with a white column between.
TEST_F(DibujoTodosTest, EqualLessonsInARowAreOneBlockUnlessEveryCellIsWritten)
{
    // Two hours of a class line and one more of it right after.
    const int l = lineaDe(0, g1, p1, a1);
    sesion(l, IndiceSlot(2, 2), 2);
    sesion(l, IndiceSlot(2, 6));
    struct Caso
    {
        bool todas;
        int bloques;
        int textos;
    } casos[] = {{false, 1, 1}, {true, 3, 3}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.todas);
        modelo().EscribirTodas = c.todas;
        const QImage imagen = pintar();
        EXPECT_EQ(rellenos(CaraBoton).size(), c.bloques);
        EXPECT_EQ(contar("MAT"), c.textos);
        const QRect primera = celda(1, 2, 0, 2);
        const QRect ultima = celda(1, 2, 0, 6);
        EXPECT_EQ(rellenos(CaraBoton)[0].rect.right(), c.todas ? primera.right() : ultima.right());
        EXPECT_EQ(en(imagen, {primera.right() + 1, primera.y() + 12}), c.todas ? Blanco : CaraBoton);
        EXPECT_EQ(en(imagen, enFondo(ultima)), CaraBoton);
        if (!c.todas) {
            EXPECT_EQ(lienzo.textoEn(QPoint(ultima.x() + 90, ultima.y() + 4)), ".")
                << "the last column shows its pattern character";
        }
    }
}

// The days lie side by side, so the entry after Wednesday's last, 2 * 12 + 11 = 35, is Thursday's
// first. The block must stop at the day's end instead of running on into it.
TEST_F(DibujoTodosTest, ASessionReachingTheLastShownSlotEndsItsBlockThere)
{
    for (const int medias : {0, 1}) {
        SCOPED_TRACE(medias);
        MediasHoras = medias;
        VaciarSolucion(true);
        UltimaSesion = -1;
        horario(0, 8 * 60, 60);
        verTodos(4);
        // The last hour of Wednesday: one piece, or two half-hour ones.
        sesion(lineaDe(0, g1, p1, a1), IndiceSlot(2, 10), medias ? 2 : 1);
        const QImage imagen = pintar();
        ASSERT_EQ(rellenos(CaraBoton).size(), 1);
        // In hour mode the last piece starts at slot 10, as it covers two slots; in half-hour mode
        // at slot 11.
        EXPECT_EQ(rellenos(CaraBoton)[0].rect.right(), celda(1, 2, 0, 11 - (medias ? 0 : 1)).right());
        EXPECT_EQ(en(imagen, enFondo(celda(1, 2, 0, 11 - (medias ? 0 : 1)))), CaraBoton);
    }
}

TEST_F(DibujoTodosTest, AGroupsConnectionOfThreeSubjectsFillsItsLinesAndKeepsItsMarks)
{
    verTodos(5);
    Cortes[0] = 1;
    modelo().DibujarLineas = 1;
    // juntas links the three lessons into one ring and places them together. It returns the first
    // session, so primera + 2 is the third, whose subject does not fit in the two lines but whose
    // digit must still be drawn.
    const int primera = juntas({lineaDe(0, g2, p1, a1), lineaDe(len, g2, p2, a2), lineaDe(ing, g2, p3, a1)},
                               IndiceSlot(3, 0));
    permutar[4] = primera + 2;
    const QImage imagen = pintar();
    EXPECT_EQ(lienzo.textos().filter(QRegularExpression("^(MAT|LEN|ING)$")), QStringList({"MAT", "LEN"}))
        << "two lines a cell";
    const QRect bloque = celda(2, 3, 0, 0);
    EXPECT_EQ(lienzo.textoEn(QPoint(bloque.x() + 1, bloque.y())), "4") << "the permutation digit of its ring";
    EXPECT_EQ(en(imagen, bloque.topLeft() + QPoint(2, 2)), Qt::black);
    const QList<Trazo> lineas = lienzo.de(Trazo::Linea);
    // The cut after the first hour, down the right edge of each row's first
    // hour: the group's block and the other group's empty cell.
    ASSERT_EQ(lineas.size(), 1);
    // Left and right are equal: the cut is a vertical line one column wide, in the gap to the
    // right of the first hour.
    EXPECT_EQ(lineas[0].rect.left(), bloque.x() + bloque.width());
    EXPECT_EQ(lineas[0].rect.right(), bloque.x() + bloque.width());
    EXPECT_EQ(lineas[0].rect.top(), bloque.y() - 1);
    EXPECT_EQ(en(imagen, {bloque.x() + bloque.width(), bloque.y() + 10}), Qt::black);
}

TEST_F(DibujoTodosTest, TwoFramesShowRoomUsesAndTextsInTheirOwnFrame)
{
    dosMarcos(8 * 60 + 30, 60);
    const int g3 = grupo("2A", 1);
    // Session 0 is the room's use in frame 1.
    sesion(lineaDe(len, g3, p2, a2), IndiceSlot(1, 4), 1, 1);
    // Makes sure that the room's use really is session 0. Since 0 is a valid index and not a sign
    // of a free cell, the drawing below must still show it.
    ASSERT_EQ(OcupacionAulas[std::size_t(a2)].celda(0, IndiceSlot(1, 4)), 0);
    textoLibre(p1, IndiceSlot(0, 2), {"guardia"}, 0);

    verTodos(6);
    QImage imagen = pintar();
    EXPECT_EQ(contar("LEN"), 1);
    const QRect uso = celda(2, 1, 1, 4);
    EXPECT_EQ(en(imagen, enFondo(uso)), colores::FondoMarco1);
    EXPECT_EQ(en(imagen, uso.topLeft()), colores::Granate);
    // The header labels frame 1 in maroon on its second line.
    EXPECT_EQ(lienzo.textoEn({uso.x(), 2 * vista.AltoLetra}), "10:30-11:30");

    verTodos(4);
    imagen = pintar();
    // Frame 0's 09:00-10:00 overlaps two hours of frame 1, 08:30-09:30 and 09:30-10:30, so drawing
    // the text by time instead of by frame would repeat it.
    EXPECT_EQ(contar("guardia"), 1) << "in the frame-0 cell only";
    const QRect texto = celda(1, 0, 0, 2);
    EXPECT_EQ(lienzo.textoEn({texto.x() + 20, texto.y() + 3}), "guardia");
    EXPECT_EQ(en(imagen, enFondo(texto)), CaraBoton);
}

TEST_F(DibujoTodosTest, ScrolledRightTheHitTestFindsTheSlotDrawnUnderThePoint)
{
    const int s = sesion(lineaDe(0, g1, p2, a1), IndiceSlot(3, 8));
    // Day 4's second hour is the first visible column.
    const int izquierda = 1 + (3 * 12 + 2) / 2;
    const QImage imagen = pintar(izquierda);
    EXPECT_EQ(DesplazamientoVista, PosFranja[0][entrada(3, 2)]);
    const QRect bloque = celda(2, 3, 0, 8);
    EXPECT_EQ(en(imagen, enFondo(bloque)), CaraBoton);
    EXPECT_EQ(contar("Dia1"), 0) << "days scrolled away are not drawn";

    PuntoRejilla punto;
    punto.Fila = 2;
    // The lesson is at entry 36 + 8 = 44, hence column 1 + 22 = 23, three past the first visible
    // one. The column and the pixel have to agree, as the hit test is given both.
    punto.Columna = izquierda + 3;
    punto.AltoFila0 = tamanos.AltoFila[0];
    punto.AnchoColumna0 = tamanos.AnchoColumna[0];
    punto.PrimeraColumna = izquierda;
    punto.UltimaColumna = vista.NumColumnas - 1;
    const QPoint p = enFondo(bloque);
    // A hit returns 1 and moves the selection: day, slot, session and, in this view, also the
    // owner, taken from the row.
    ASSERT_EQ(CeldaDelPunto(vista, -1, punto, p.x(), p.y()), 1);
    EXPECT_EQ(modelo().DiaSel, 3);
    EXPECT_EQ(modelo().SlotSel, 8);
    EXPECT_EQ(modelo().SesionSel, s);
    EXPECT_EQ(vista.IndiceEntidad, p2);

    // The hit cell gets its red mark in its owner's row only.
    modelo().SesionSel = -1;
    pintar(izquierda);
    ASSERT_EQ(contornos(colores::Rojo, 3).size(), 1);
    EXPECT_EQ(contornos(colores::Rojo, 3)[0].rect, bloque);
}

// Puts the main features into one scene: a fixed two-hour lesson, a joined pair, a lesson of frame
// 1, a free text and a cut after hour 3, so that each of the three teachers has something in the
// row. Small shifts that the single checks miss show up here, and an intended change of the
// drawing needs a new reference picture.
TEST_F(DibujoTodosTest, TheAllTeachersGridLooksAsItDid)
{
    NumDias = 3;
    dosMarcos(8 * 60 + 30, 60);
    const int g3 = grupo("2A", 1);
    Cortes[0] = 3;
    modelo().DibujarLineas = 1;
    const int l = lineaDe(0, g1, p1, a1);
    const int fija = sesion(l, IndiceSlot(0, 0), 2);
    Sesiones[std::size_t(fija)].Flags = FlagFijada;
    sesion(l, IndiceSlot(2, 4));
    juntas({lineaDe(len, g2, p2, a2), lineaDe(ing, g1, p3, a1)}, IndiceSlot(1, 2));
    sesion(lineaDe(ing, g3, p1, a2), IndiceSlot(2, 8), 1, 1);
    textoLibre(p2, IndiceSlot(0, 8), {"Reunion", "de nivel"}, 0);
    modelo().NumLineas = 2;
    // White takes the place of the usual dark blue because the name column keeps the background it
    // is given, and the picture includes that column.
    const QImage imagen = pintar(1, Qt::white);
    // The result is empty when the pictures match and otherwise describes the difference, which
    // the failure message prints.
    const QString problema = compareWithReference(imagen, ZENTOS_REFERENCES, QStringLiteral("todos_profes.png"));
    EXPECT_TRUE(problema.isEmpty()) << problema.toStdString();
}

} // namespace
