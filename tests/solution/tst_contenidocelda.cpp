/*
 * Checks what is drawn on one line of a timetable cell, first as strokes recorded on a canvas and
 * at the end as pixels of a real image. The fixture fills the global tables with a subject, a
 * group, two teachers and two rooms, and each test adds class lines and sessions, picks whose
 * timetable is seen and sets the cell's elements. The drawing call then answers that the line was
 * drawn, that the piece belongs to someone else, or that there are no more lines. Tests that draw
 * several times clear the recorded strokes in between.
 */
#include "solution/EscuelaHorario.h"
#include "solution/LienzoGrabado.h"
#include "support/ReferenceImage.h"

#include "solution/ContenidoCelda.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A line and its block as the painters hand them in: one-hour rows of the
// default model (two lines of 24 pixels, cells 112 wide).
const QRect Bloque(100, 200, 112, 48);
const QRect Linea0(100, 200, 112, 24);
const QRect Linea1(100, 224, 112, 24);

class ContenidoTest : public EscuelaHorario
{
protected:
    void SetUp() override
    {
        EscuelaHorario::SetUp();
        mat = 0;
        setField(NomAsgs[0].ABREV8, "MATEMAT");
        // The accented letter is held as the single byte E1 and must come out as "á" when the name
        // is drawn.
        setField(NomAsgs[0].NOMBRE, "Matem\xE1ticas");
        // Red is in the low byte: 0x00FFFF is full red and green, and 0x000080 is a red of 128.
        NomAsgs[0].COLORFONDO = 0x00FFFF; // yellow
        NomAsgs[0].COLORFUENT = 0x000080; // maroon
        g1 = grupo("1A");
        setField(Grupos[std::size_t(g1)].DatosGrupo.GRUPO, "A");
        p1 = conNombre(Profes, prof("P1"), "Pilar Uno");
        p2 = conNombre(Profes, prof("P2"), "Pablo Dos");
        a1 = conNombre(Aulas, aula("A1"), "Aula uno");
        a2 = conNombre(Aulas, aula("A2"), "Aula dos");
        // Only the second room is given a building here, which the building element depends on.
        setField(Aulas[std::size_t(a2)].EDIFICIO, "Norte");
        // Periods start at 8:00 and last 55 minutes. With two slots to a period, slot 2 starts at
        // 8:55.
        horario(0, 8 * 60, 55);
        modeloCon({{"As4", {0, 0, 30, 14}}, {"Pr4", {32, 0, 62, 14}}, {"Gr", {64, 0, 90, 14}}});
    }

    // The owner's first layer of day dia, as the painter gives it.
    void tablaDelDia(int dia)
    {
        // Clears every layer to -1, no session, as only the first layer is filled below.
        std::fill_n(&TablaDia[0][0], CapasAula * FilasMarco, -1);
        const Ocupacion &o = vista.deProfes()  ? OcupacionProfes[std::size_t(vista.IndiceEntidad)]
                             : vista.deGrupos() ? OcupacionGrupos[std::size_t(vista.IndiceEntidad)]
                                                : OcupacionAulas[std::size_t(vista.IndiceEntidad)];
        for (int s = 0; s < 2 * NumHoras; ++s)
            TablaDia[0][s] = o.celda(0, IndiceSlot(dia, s));
    }

    // Draws line n of session s at the slot it starts on.
    int dibujar(int s, int n = 0, const QRect &linea = Linea0)
    {
        const Sesion &p = Sesiones[std::size_t(s)];
        // A start index is the day times 2 * NumHoras plus the slot, so division and remainder
        // recover the two. A session not yet placed has a negative start and is drawn as if on day
        // 0, slot 0.
        const int dia = p.Inicio >= 0 ? p.Inicio / (2 * NumHoras) : 0;
        const int slot = p.Inicio >= 0 ? p.Inicio % (2 * NumHoras) : 0;
        ContenidoCelda contenido(vista, QApplication::palette());
        return contenido.DibujarContenidoCelda(lienzo, linea, 1, n, slot, dia, s, Bloque);
    }

    int mat = 0, g1 = 0, p1 = 0, p2 = 0, a1 = 0, a2 = 0;
    LienzoGrabado lienzo;
};

TEST_F(ContenidoTest, TheChosenTeacherStandsInForOneToBeChosen)
{
    struct Caso
    {
        const char *nombre;
        int vista;
        bool elegido;
        int resultado;
        QStringList textos;
    } casos[] = {
        {"the chosen teacher's timetable", 1, true, LineaDibujada, {"MAT", "P2", "1A"}},
        {"the group's, one chosen", 2, true, LineaDibujada, {"MAT", "P2", "1A"}},
        {"the group's, none chosen", 2, false, LineaDibujada, {"MAT", "1A"}},
        {"another teacher's", 1, true, PiezaDeOtro, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        setVista(c.vista);
        modeloCon({{"As4", {0, 0, 30, 14}}, {"Pr4", {32, 0, 62, 14}}, {"Gr", {64, 0, 90, 14}}});
        // The class line names no definite teacher, so only ProfElegido can supply one. With none
        // chosen, the teacher's text is missing but the line is still drawn.
        const int s = sesion(lineaDe(mat, g1, Indeterminado, a1), IndiceSlot(0, 2));
        Sesiones[std::size_t(s)].ProfElegido = c.elegido ? p2 : Ninguno;
        // Only the last case's name begins with "a": it looks at the timetable of the teacher who
        // was not chosen, where nothing may be drawn.
        vista.IndiceEntidad = c.vista == 1 ? (c.nombre[0] == 'a' ? p1 : p2) : g1;
        lienzo.trazos.clear();
        EXPECT_EQ(dibujar(s), c.resultado);
        EXPECT_EQ(lienzo.textos(), c.textos);
        if (c.resultado == PiezaDeOtro) {
            EXPECT_TRUE(lienzo.trazos.isEmpty());
        }
    }
}

TEST_F(ContenidoTest, AReassignedRoomIsTheRoomShown)
{
    setVista(3);
    modeloCon({{"Au4", {0, 0, 30, 14}}, {"Au40", {32, 0, 90, 14}}});
    const int s = sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(0, 2));
    // The class line still says a1. The session's own room takes its place, both in the texts and
    // in deciding whose timetable the lesson belongs to, so a1 now gets PiezaDeOtro.
    Sesiones[std::size_t(s)].AulaReasignada = a2;
    vista.IndiceEntidad = a2;
    EXPECT_EQ(dibujar(s), LineaDibujada);
    EXPECT_EQ(lienzo.textos(), QStringList({"A2", "Aula dos"}));
    vista.IndiceEntidad = a1;
    EXPECT_EQ(dibujar(s), PiezaDeOtro);
}

TEST_F(ContenidoTest, ColourOnScreenTakesTheSubjectsColoursAndDrawsTheConnectionBars)
{
    // Two different colours tell the bars apart: 0x00FF00 is green and 0xFF0000 is blue, red being
    // in the low byte.
    for (int i : {7, 12})
        Conexiones[std::size_t(i)].COLORFONDO = i == 7 ? 0x00FF00 : 0xFF0000;
    const int s = sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(0, 2));
    Sesiones[std::size_t(s)].NCON = 12;
    Sesiones[std::size_t(s)].NCONFLEX = 7;
    vista.IndiceEntidad = p1;

    ASSERT_EQ(dibujar(s), LineaDibujada);
    const QList<Trazo> rellenos = lienzo.de(Trazo::Relleno);
    // Two bars come first, then one background for each of the three elements.
    ASSERT_EQ(rellenos.size(), 2 + 3);
    // Flexible connection on the left, ordinary on its right, 5 pixels each,
    // 4 pixels down on the first line.
    EXPECT_EQ(rellenos[0].rect, QRect(109, 204, 5, 20));
    EXPECT_EQ(rellenos[0].color, QColor(0, 255, 0));
    EXPECT_EQ(rellenos[1].rect, QRect(115, 204, 5, 20));
    EXPECT_EQ(rellenos[1].color, QColor(0, 0, 255));
    // The elements start 20 pixels in from the cell's left edge, which leaves room for the bars at
    // 9 to 13 and 15 to 19.
    EXPECT_EQ(rellenos[2].rect, QRect(120, 200, 30, 14)) << "the first element, 20 pixels in";
    EXPECT_EQ(rellenos[2].color, QColor(255, 255, 0));
    for (const Trazo &t : lienzo.de(Trazo::Texto))
        EXPECT_EQ(t.color, QColor(128, 0, 0));

    lienzo.trazos.clear();
    ASSERT_EQ(dibujar(s, 1, Linea1), LineaDibujada);
    // The second line's bar starts at the line's own top, 224, and its 20 pixels end at 244, 4
    // short of the block's bottom at 248. The two pieces therefore join into one bar.
    EXPECT_EQ(lienzo.de(Trazo::Relleno)[0].rect, QRect(109, 224, 5, 20)) << "the second line up to the block less 4";

    lienzo.trazos.clear();
    // With the colour bits cleared, the backgrounds turn white, the text black, and the bars are
    // left out.
    modelo().Color = 0;
    ASSERT_EQ(dibujar(s), LineaDibujada);
    ASSERT_EQ(lienzo.de(Trazo::Relleno).size(), 3) << "no bars";
    for (const Trazo &t : lienzo.de(Trazo::Relleno))
        EXPECT_EQ(t.color, QColor(Qt::white));
    for (const Trazo &t : lienzo.de(Trazo::Texto))
        EXPECT_EQ(t.color, QColor(Qt::black));
}

TEST_F(ContenidoTest, ATeacherWithGroupsTogetherSeesThemOnOneLine)
{
    modeloCon({{"Gru", {0, 0, 40, 14}}, {"NAI", {42, 0, 70, 14}}});
    modelo().AcumularGrupos = 1;
    const int g2 = grupo("1B");
    const int g3 = grupo("1C");
    setField(Grupos[std::size_t(g2)].DatosGrupo.GRUPO, "B");
    setField(Grupos[std::size_t(g3)].DatosGrupo.GRUPO, "C");
    const int primera = sesion(lineaDe(mat, g1, p1, a1, 10), -1);
    sesion(lineaDe(mat, g2, p1, a1, 12), -1);
    sesion(lineaDe(mat, g3, p1, a1, 8), -1);
    sesion(lineaDe(mat, g3, p2, a1, 40), -1); // another teacher of the ring
    // Links the sessions into a closed ring, the last pointing back to the first. This relies on
    // their having been created one after another, from primera to UltimaSesion.
    for (int i = primera; i <= UltimaSesion; ++i)
        Sesiones[std::size_t(i)].Siguiente = i < UltimaSesion ? i + 1 : primera;
    vista.IndiceEntidad = p1;

    EXPECT_EQ(dibujar(primera), LineaDibujada);
    // Groups and students are gathered only from this teacher's sessions: 10 + 12 + 8 = 30,
    // without the 40 of the other teacher.
    EXPECT_EQ(lienzo.textos(), QStringList({"A,B,C", "30"}));
    lienzo.trazos.clear();
    // The first line already shows every group, so the next session of the ring must end the lines
    // and not repeat them.
    EXPECT_EQ(dibujar(primera + 1, 1, Linea1), FinDeLineas);
    EXPECT_TRUE(lienzo.trazos.isEmpty());

    setVista(2);
    // The same elements in a group's timetable: gathering is switched on in the model but has no
    // effect, so the second session shows its own 12 students.
    modeloCon({{"Gru", {0, 0, 40, 14}}, {"NAI", {42, 0, 70, 14}}});
    modelo().AcumularGrupos = 1;
    vista.IndiceEntidad = g2;
    EXPECT_EQ(dibujar(primera + 1, 1, Linea1), LineaDibujada) << "only teachers gather groups";
    EXPECT_EQ(lienzo.textos().last(), "12");
}

TEST_F(ContenidoTest, ElementsFromTheClassLineAndWhatIsMissing)
{
    modeloCon({{"Con", {0, 0, 30, 14}}, {"Edif", {32, 0, 62, 14}}, {"NAI", {64, 0, 90, 14}}});
    vista.IndiceEntidad = p1;
    struct Caso
    {
        const char *nombre;
        int ncon;
        char edificio;
        int aula;
        int alumnos;
        // The class line's own building letter is used when it has one; otherwise the first letter
        // of the room's building is, "N" from "Norte". An absent connection, building or room and
        // a count of 0 students leave no text.
        QStringList textos;
    } casos[] = {
        {"outside a connection, no building, no room", Ninguno, '\0', Ninguno, 0, {}},
        {"connection 12, the line's building", 12, 'B', a1, 25, {"12", "B", "25"}},
        {"the room's building", Ninguno, '\0', a2, 0, {"N"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const int l = lineaDe(mat, g1, p1, c.aula, c.alumnos);
        Asigs[std::size_t(l)].NCON = std::int16_t(c.ncon);
        Asigs[std::size_t(l)].EDIFICIO = c.edificio;
        lienzo.trazos.clear();
        ASSERT_EQ(dibujar(sesion(l, -1)), LineaDibujada);
        EXPECT_EQ(lienzo.textos(), c.textos);
        EXPECT_EQ(lienzo.de(Trazo::Relleno).size(), 3) << "every element keeps its background";
    }
}

TEST_F(ContenidoTest, AnEmptySlotShowsOnlyThePatternCharacter)
{
    vista.IndiceEntidad = p1;
    Entidad &e = Profes[std::size_t(p1)];
    // Slot 0 has both a pattern character and a preference against it, slot 4 has the character
    // alone, and slot 6 has neither.
    e.Cuad[IndiceSlot(1, 0)] = 'p';
    e.Cuad[IndiceSlot(1, 4)] = 'p';
    setField(e.Pref, "Bx02"); // Tuesday, slots 0 and 1 forbidden
    ContenidoCelda contenido(vista, QApplication::palette());
    // Session -1 stands for an empty slot. Without the Pref element there is nothing to draw, and
    // the answer is the end of the lines.
    EXPECT_EQ(contenido.DibujarContenidoCelda(lienzo, Linea0, 1, 0, 0, 1, -1, Bloque), FinDeLineas);
    EXPECT_TRUE(lienzo.trazos.isEmpty()) << "no Pref element";

    modeloCon({{"As4", {0, 0, 30, 14}}, {"Pref", {32, 0, 44, 14}}});
    ContenidoCelda conPref(vista, QApplication::palette());
    // The forbidden mark wins over the stored character in slot 0, slot 4 shows its own "p", and a
    // slot with neither shows a dot.
    for (const auto &[slot, caracter] : {std::pair{0, "x"}, {4, "p"}, {6, "."}}) {
        lienzo.trazos.clear();
        EXPECT_EQ(conPref.DibujarContenidoCelda(lienzo, Linea0, 1, 0, slot, 1, -1, Bloque), FinDeLineas);
        ASSERT_EQ(lienzo.trazos.size(), 1);
        EXPECT_EQ(lienzo.trazos[0].texto, caracter) << "slot " << slot;
        EXPECT_EQ(lienzo.trazos[0].color, QColor(Qt::black));
        // 100 for the cell, 20 for the inset and 32 for the element give 152. The As4 element
        // leaves no stroke at all, not even its background.
        EXPECT_EQ(lienzo.trazos[0].rect, QRect(152, 200, 12, 14));
    }
    lienzo.trazos.clear();
    conPref.DibujarContenidoCelda(lienzo, Linea1, 1, 1, 0, 1, -1, Bloque);
    EXPECT_TRUE(lienzo.trazos.isEmpty()) << "the first line only";
}

TEST_F(ContenidoTest, ElementsStopFourPixelsInsideTheBlock)
{
    // The limit is 4 pixels inside the block, 208 across and 244 down. The first element is cut to
    // 88 by 44 to end there; the second would start at 220 and the third at 250, so both are
    // skipped.
    modeloCon({{"As40", {0, 0, 200, 60}}, {"Gr", {100, 0, 150, 10}}, {"As4", {0, 50, 30, 60}}});
    vista.IndiceEntidad = p1;
    ASSERT_EQ(dibujar(sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(0, 2))), LineaDibujada);
    const QList<Trazo> textos = lienzo.de(Trazo::Texto);
    ASSERT_EQ(textos.size(), 1) << "the elements wholly past the block are passed over";
    EXPECT_EQ(textos[0].rect, QRect(120, 200, 88, 44));
    EXPECT_EQ(textos[0].texto, "Matemáticas");
}

TEST_F(ContenidoTest, TimesAndLengthsComeFromTheFirstFramePeriodNamesFromTheSessionsOwn)
{
    // The second frame starts at 8:30 with periods of 50 minutes, so a time or length taken from
    // it would differ from the first frame's.
    dosMarcos(8 * 60 + 30, 50);
    // Names are set for frame 1, day 2, with only slot 4 different, so a wrong slot would read
    // "otra".
    for (int s = 0; s < FilasMarco; ++s)
        setField(DiasHoras[1][2][s], s == 4 ? "Tercera" : "otra");
    const int g2 = grupo("2A", 1);
    modeloCon({{"Hora", {0, 0, 30, 14}}, {"Dura", {32, 0, 62, 14}}, {"HorD", {64, 0, 90, 14}}});
    vista.IndiceEntidad = p1;
    const int s = sesion(lineaDe(mat, g2, p1, a1), IndiceSlot(2, 4), 1, 1);
    tablaDelDia(2);
    // Has to follow tablaDelDia, which clears the table and would wipe this entry.
    TablaDia[0][4] = s; // the frame-1 session seen in the first layer
    ASSERT_EQ(dibujar(s), LineaDibujada);
    // Two periods of 55 minutes after 8:00 give 09:50, and the length is 55. Only the name comes
    // from the session's own frame.
    EXPECT_EQ(lienzo.textos(), QStringList({"09:50", "[55m]", "Tercera"}));
}

TEST_F(ContenidoTest, ASecondLineRepeatsAllButTheSlotsOwnElements)
{
    modeloCon({{"Pref", {0, 0, 10, 14}},
               {"Hora", {12, 0, 40, 14}},
               {"Dura", {42, 0, 70, 14}},
               {"HorD", {72, 0, 80, 14}},
               {"As4", {82, 0, 92, 14}}});
    setField(DiasHoras[0][0][2], "2a");
    vista.IndiceEntidad = p1;
    const int s = sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(0, 2));
    tablaDelDia(0);
    ASSERT_EQ(dibujar(s), LineaDibujada);
    // No pattern character is set for this slot, so Pref shows its dot. Slot 2 is the second
    // period, which starts at 08:55.
    EXPECT_EQ(lienzo.textos(), QStringList({".", "08:55", "[55m]", "2a", "MAT"}));
    lienzo.trazos.clear();
    ASSERT_EQ(dibujar(s, 1, Linea1), LineaDibujada);
    // What belongs to the slot, its preference, time, length and period name, appears on the first
    // line only; what belongs to the lesson is repeated.
    EXPECT_EQ(lienzo.textos(), QStringList({"MAT"}));
}

TEST_F(ContenidoTest, TheLengthAddsThePeriodsTheSameLessonRunsOn)
{
    modeloCon({{"Dura", {0, 0, 40, 14}}});
    vista.IndiceEntidad = p1;
    // The length is the number of periods the same session fills times the length of one: 2 * 55 =
    // 110, or 3 * 30 = 90. A different session right after it ends the count, even with the same
    // subject, group and teacher.
    struct Caso
    {
        const char *nombre;
        int medias;
        int unidades;
        bool vecina; // another lesson right after
        const char *texto;
    } casos[] = {
        {"two hours of 55 minutes", 0, 2, false, "[110m]"},
        {"one hour, another lesson next", 0, 1, true, "[55m]"},
        // Each half-hour piece starts on its own slot: the run is counted
        // from the piece's own start.
        {"one half-hour", 1, 1, true, "[30m]"},
        {"three half-hours", 1, 3, false, "[90m]"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts with no sessions, because those of the case before would still occupy
        // the slots and could lengthen the run.
        VaciarSolucion(true);
        UltimaSesion = -1;
        MediasHoras = c.medias;
        // Half-hour pieces use an hour of 60 minutes, so that one piece is 30.
        horario(0, 8 * 60, c.medias ? 60 : 55);
        const int s = sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(1, 2), c.unidades);
        // The neighbour goes exactly where the first session ends, PasoSlots() slots on for each
        // unit, so there is no gap that could end the count by itself.
        if (c.vecina)
            sesion(lineaDe(mat, g1, p1, a2), IndiceSlot(1, 2 + c.unidades * PasoSlots()));
        // Called once both sessions are placed, so that the neighbour is in the table too.
        tablaDelDia(1);
        lienzo.trazos.clear();
        ASSERT_EQ(dibujar(s), LineaDibujada);
        EXPECT_EQ(lienzo.textos(), QStringList({c.texto}));
    }
}

// Rendered -------------------------------------------------------------------

class ContenidoPintadoTest : public ContenidoTest
{
protected:
    static bool oscuro(QRgb c) { return qGray(c) < 100; }
    // Counts text pixels. QRect's right and bottom are the last pixels inside it, hence the
    // inclusive loops, and the rectangle must lie wholly inside the image.
    static int oscuros(const QImage &imagen, const QRect &r)
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += oscuro(imagen.pixel(x, y));
        return n;
    }
};

TEST_F(ContenidoPintadoTest, ACellWithEveryElementPaintedOffscreen)
{
    for (auto &fuente : FuentesModelos[0][0])
        fuente.Tamano = 8;
    // Black text falls under the darkness limit, while the yellow background is far above it.
    NomAsgs[0].COLORFUENT = 0x000000;
    Conexiones[7].COLORFONDO = 0x00FF00;
    Conexiones[12].COLORFONDO = 0xFF0000;
    modeloCon({{"As4", {0, 2, 34, 18}},
               {"Pr4", {36, 2, 70, 18}},
               {"Gr", {72, 2, 106, 18}},
               {"Au4", {108, 2, 142, 18}},
               {"Hora", {144, 2, 190, 18}},
               {"Dura", {0, 22, 46, 38}},
               {"Con", {48, 22, 70, 38}},
               {"Edif", {72, 22, 94, 38}}, // no building anywhere
               {"Pref", {96, 22, 106, 38}},
               {"As40", {108, 22, 400, 60}}}); // past the block
    modelo().NumLineas = 1;
    modelo().AltoCelda = 48;
    vista.IndiceEntidad = p1;
    Profes[std::size_t(p1)].Cuad[IndiceSlot(0, 2)] = 'x';
    const int l = lineaDe(mat, g1, p1, a1);
    // The connection is set on the class line and on the session, so that both the Con element and
    // the ordinary bar have their data.
    Asigs[std::size_t(l)].NCON = 12;
    const int s = sesion(l, IndiceSlot(0, 2));
    Sesiones[std::size_t(s)].NCON = 12;
    Sesiones[std::size_t(s)].NCONFLEX = 7;
    tablaDelDia(0);

    // The block is 2 pixels shorter than the line's 48, which shows that the limits are taken from
    // the block: 46 - 4 = 42 is the first row left unpainted.
    const QRect bloque(0, 0, 220, 46);
    const QColor gris(200, 200, 200);
    QImage imagen(240, 60, QImage::Format_RGB32);
    // 3780 dots to the metre is about 96 to the inch. Fixing it keeps the text size independent of
    // the screen the test runs on.
    imagen.setDotsPerMeterX(3780);
    imagen.setDotsPerMeterY(3780);
    imagen.fill(gris);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter pintor(&imagen);
        LienzoPintor lienzoPintor(pintor);
        ContenidoCelda contenido(vista, QApplication::palette());
        ASSERT_EQ(contenido.DibujarContenidoCelda(lienzoPintor, QRect(0, 0, 220, 48), 1, 0, 2, 0, s, bloque),
                  LineaDibujada);
    }

    const QColor amarillo(255, 255, 0);
    // Works out an element's place from the model itself, with the 20 pixel inset, so the checks
    // follow the rectangles set above.
    const auto rect = [](int j) {
        const Rectangulo &r = ModelosCelda[0][0].RectCelda[j];
        return QRect(r.Izquierda + 20, r.Arriba, r.Derecha - r.Izquierda, r.Abajo - r.Arriba);
    };
    // The tenth element is left out because its rectangle runs to x 420, past the 240 pixels of
    // the image; it is checked by itself below.
    for (int j = 0; j < 9; ++j) {
        const QRect r = rect(j);
        // A pixel by the bottom right corner shows the background, as the text is expected to stay
        // clear of it.
        EXPECT_EQ(QColor(imagen.pixel(r.right() - 1, r.bottom())), amarillo) << "element " << j;
        if (j == 7)
            EXPECT_EQ(oscuros(imagen, r), 0) << "Edif has nothing to say";
        else
            EXPECT_GT(oscuros(imagen, r), 0) << "element " << j;
    }
    // The name reaches past the block: it stops 4 pixels inside it.
    EXPECT_EQ(QColor(imagen.pixel(215, 30)), amarillo);
    // The block ends at 220, so the last painted column is 215 and the grey fill must be untouched
    // from 216 on.
    for (int x = 216; x < 240; ++x)
        EXPECT_EQ(QColor(imagen.pixel(x, 30)), gris) << x;
    // x 130 lies inside the long name's element, which starts at 128. Its rectangle asks for rows
    // down to 59 but is cut after row 41.
    EXPECT_EQ(QColor(imagen.pixel(130, 41)), amarillo);
    EXPECT_EQ(QColor(imagen.pixel(130, 42)), gris);
    // The bars, from 4 pixels down to 4 above the block's bottom.
    for (int y : {4, 41}) {
        // The flexible connection's bar covers columns 9 to 13 and the ordinary one 15 to 19, both
        // tested on their first and last rows.
        for (int x = 9; x < 14; ++x)
            EXPECT_EQ(QColor(imagen.pixel(x, y)), QColor(0, 255, 0)) << x << "," << y;
        for (int x = 15; x < 20; ++x)
            EXPECT_EQ(QColor(imagen.pixel(x, y)), QColor(0, 0, 255)) << x << "," << y;
    }
    // Column 14 is the gap between the bars, and rows 3 and 42 lie just above and below them.
    EXPECT_EQ(QColor(imagen.pixel(14, 20)), gris);
    EXPECT_EQ(QColor(imagen.pixel(10, 3)), gris);
    EXPECT_EQ(QColor(imagen.pixel(10, 42)), gris);

    // The whole picture is also compared with a stored one. The result is a description of the
    // difference, empty when the two agree.
    const QString problema = compareWithReference(imagen, ZENTOS_REFERENCES, QStringLiteral("celda_completa.png"));
    EXPECT_TRUE(problema.isEmpty()) << problema.toStdString();
}

} // namespace
