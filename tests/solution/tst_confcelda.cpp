/*
 * Checks the round trip between a stored cell model with its fonts and the state the designer
 * edits. Loading scales the model by the state's zoom and brings bad values into range; storing
 * divides by the same zoom and writes into the same records. The fixture's model and fonts are
 * references into the global tables, so what a test stores is also what the functions taking table
 * numbers work on. The later tests go on to painting the stored model, restoring defaults,
 * switching models and toggling the zoom, which combine loading and storing.
 */
#include "solution/EscuelaHorario.h"
#include "solution/LienzoGrabado.h"
#include "solution/PaletaRejilla.h"

#include "solution/ConfCelda.h"
#include "solution/DibujoHorario.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <set>

namespace {

class ConfCeldaTest : public EscuelaHorario
{
protected:
    // A reference, not a copy: ModeloCeldaDefecto(1, 0, ...) and CambiarModelo reach this same
    // record through the global table.
    ModeloCelda &m = ModelosCelda[0][0];
    FuentesModelo &fuentes = FuentesModelos[0][0];
    EstadoConfCelda e;

    // The zoom has to be in the state before the load, which reads it from there to scale the band
    // and the rectangles. The state is reused from one call to the next, so a load must replace
    // whatever the last case left.
    void cargar(float zoom = 1)
    {
        e.Zoom = zoom;
        CargarModeloCelda(e, m, fuentes, NumHoras);
    }
    void guardar() { GuardarModeloCelda(e, m, fuentes); }

    // Starting from the default font gives two fonts built with the same name and size the same
    // remaining fields, which the byte comparison in iguales depends on.
    static FuenteGuardada fuente(const char *nombre, int tamano)
    {
        FuenteGuardada f = FuenteModeloDefecto;
        setField(f.Nombre, nombre);
        f.Tamano = tamano;
        return f;
    }
    // Compares whole records, so bytes left behind a shorter name count as a difference too.
    static bool iguales(const FuenteGuardada &a, const FuenteGuardada &b)
    {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    static int visibles(const EstadoConfCelda &estado)
    {
        return int(std::count_if(estado.Slots.begin(), estado.Slots.end(),
                                 [](const SlotElemento &s) { return s.Visible; }));
    }
};

// Every byte outside what the designer shows, pads and fonts included,
// must come back as it went in, at either zoom.
TEST_F(ConfCeldaTest, AModelTheDesignerCanShowExactlyComesBackByteForByte)
{
    // The whole model is filled again for each zoom, so the second pass does not start from what
    // the first one stored.
    for (const float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        auto *bytes = reinterpret_cast<unsigned char *>(&m);
        // The pattern gives neighbouring bytes different values: byte 0 is 11, byte 1 is 48, and
        // byte 7 is 270, cut to 14. A byte that is cleared, shifted or swapped during the round
        // trip therefore shows up in the comparison.
        for (std::size_t i = 0; i < sizeof m; ++i)
            bytes[i] = static_cast<unsigned char>(i * 37 + 11);
        auto *bytesFuentes = reinterpret_cast<unsigned char *>(fuentes.data());
        for (std::size_t i = 0; i < sizeof fuentes; ++i)
            bytesFuentes[i] = static_cast<unsigned char>(i * 13 + 5);
        // The fields the designer shows are now given values it can hold, because a pattern value
        // out of range would be corrected on loading and the bytes would rightly differ.
        m.NumLineas = 7;
        m.AltoCelda = 31;
        m.AnchoCelda = 117;
        const char *codigos[NumElementosCelda] = {"As4", "Pr40", "Gr", "HorD", "Edif",
                                                  "NAI", "DG",   "Au40", "Pref", "Dura"};
        // Each rectangle keeps a positive size, 4i + 12 wide and 2i + 1 high, so no width is
        // raised to zero. The first one starts at -3, which shows that a negative edge survives.
        // Doubling and then halving whole numbers loses nothing at zoom 2.
        for (int i = 0; i < NumElementosCelda; ++i) {
            setField(m.ElementoCelda[i], codigos[i]);
            m.RectCelda[i] = {i * 7 - 3, i * 3 + 1, i * 11 + 9, i * 5 + 2};
        }
        m.HoraDesde = 2;
        m.HoraHasta = 5;
        m.DibujarLineas = 1;
        m.Borrador = 0;
        m.Color = ColorEnPantalla | ColorAlImprimir;
        m.AnadirLista = 1;
        m.AnadirComentarios = 0;
        m.UnoPorHoja = 1;
        m.AcumularGrupos = 0;
        m.EscribirTodas = 1;
        m.OcultarHoras = 0;
        // The copies are taken after the last change to the model and before the load, so they
        // hold exactly what storing has to reproduce.
        const ModeloCelda antes = m;
        const FuentesModelo fuentesAntes = fuentes;

        EstadoConfCelda estado;
        estado.Zoom = zoom;
        CargarModeloCelda(estado, m, fuentes, NumHoras);
        EXPECT_EQ(visibles(estado), NumElementosCelda);
        // 117 at zoom 1 and 234 at zoom 2.
        EXPECT_EQ(estado.AnchoBanda, int(117 * zoom));
        GuardarModeloCelda(estado, m, fuentes);

        EXPECT_EQ(std::memcmp(&m, &antes, sizeof m), 0);
        EXPECT_EQ(std::memcmp(fuentes.data(), fuentesAntes.data(), sizeof fuentes), 0);
    }
}

TEST_F(ConfCeldaTest, ANarrowOrLowCellOpensAtTheDefaultBandAndStoresIt)
{
    struct Caso
    {
        int ancho, alto;
        float zoom;
        int anchoBanda, altoBanda;
        int anchoGuardado, altoGuardado;
    };
    // Below 10 a side opens at its default, 150 wide or 25 high, and 10 itself is kept. Each side
    // is judged alone: -40 by 24 gives 150 by 24. The test is made on the stored size and the
    // default is scaled as well, so 0 by 3 at zoom 2 shows 300 by 50 and stores 150 by 25.
    const Caso casos[] = {
        {0, 0, 1, 150, 25, 150, 25},       {9, 9, 1, 150, 25, 150, 25},  {10, 10, 1, 10, 10, 10, 10},
        {-40, 24, 1, 150, 24, 150, 24},    {0, 3, 2, 300, 50, 150, 25},  {92, 24, 2, 184, 48, 92, 24},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.ancho << "x" << c.alto << " zoom " << c.zoom);
        m.AnchoCelda = c.ancho;
        m.AltoCelda = c.alto;
        cargar(c.zoom);
        EXPECT_EQ(e.AnchoBanda, c.anchoBanda);
        EXPECT_EQ(e.AltoBanda, c.altoBanda);
        guardar();
        EXPECT_EQ(m.AnchoCelda, c.anchoGuardado);
        EXPECT_EQ(m.AltoCelda, c.altoGuardado);
    }
}

// Dividing by the zoom drops the fraction, for the band and every edge.
TEST_F(ConfCeldaTest, StoringAtZoomTwoHalvesWhatTheDesignerShows)
{
    // A known code makes the slot a used one, so that its rectangle is stored from the state and
    // the code can be checked at the end.
    setField(m.ElementoCelda[0], "Edif");
    cargar(2);
    e.AnchoBanda = 185;
    e.AltoBanda = 51;
    // The values after the font are left, top, width and height. The far edge is added up before
    // dividing: (5 + 17) / 2 is 11, while halving each part first would give 2 + 8 = 10.
    e.Slots[0] = {e.Slots[0].Numero, e.Slots[0].Fuente, 31, 5, 40, 17, true};
    guardar();
    EXPECT_EQ(m.AnchoCelda, 92);
    EXPECT_EQ(m.AltoCelda, 25);
    const Rectangulo &r = m.RectCelda[0];
    EXPECT_EQ(r.Izquierda, 15);
    EXPECT_EQ(r.Arriba, 2);
    EXPECT_EQ(r.Derecha, 35); // (31 + 40) / 2
    EXPECT_EQ(r.Abajo, 11);   // (5 + 17) / 2
    EXPECT_EQ(QByteArray(m.ElementoCelda[0]), "Edif");
}

// An unused slot, whether the model says so or the designer hid it, is
// stored as "." with the other-texts font as stored, its rectangle kept.
TEST_F(ConfCeldaTest, UnusedSlotsAreStoredAsADotWithTheOtherTextsFont)
{
    // Nine real elements and one "." in slot 4, with font sizes 10 to 19, so that a font stored in
    // the wrong slot can be told apart.
    const char *codigos[NumElementosCelda] = {"As4", "Pr4", "Gr", "Au4", ".", "Pref", "Hora", "Dura", "DG", "NAI"};
    for (int i = 0; i < NumElementosCelda; ++i) {
        setField(m.ElementoCelda[i], codigos[i]);
        m.RectCelda[i] = {i, i, i + 10, i + 10};
        fuentes[i] = fuente("Elemento", 10 + i);
    }
    cargar();
    EXPECT_EQ(visibles(e), 9);
    EXPECT_FALSE(e.Slots[4].Visible);
    EXPECT_EQ(e.Slots[4].Numero, 0);

    e.Slots[2].Visible = false; // deleted in the designer
    // Changed after loading, so the unused slots must take the font from the state and not the one
    // the model held when it was loaded.
    e.FuenteTextos = fuente("Otros", 14);
    guardar();
    for (const int i : {2, 4}) {
        SCOPED_TRACE(i);
        // All five bytes are compared: an "r" left over from "Gr" behind the dot would fail. The
        // length is given because the literal would otherwise end at its first zero.
        EXPECT_EQ(QByteArray(m.ElementoCelda[i], 5), QByteArray(".\0\0\0\0", 5));
        EXPECT_TRUE(iguales(fuentes[i], fuente("Otros", 14)));
        EXPECT_EQ(m.RectCelda[i].Derecha, i + 10);
    }
    EXPECT_TRUE(iguales(fuentes[FuenteOtrosTextos], fuente("Otros", 14)));
    // A slot still in use keeps its own font, size 10 + 3.
    EXPECT_TRUE(iguales(fuentes[3], fuente("Elemento", 13)));
}

TEST_F(ConfCeldaTest, ColourOnScreenFollowsTheBoxAndPrintingInColourIsKept)
{
    struct Caso
    {
        std::uint8_t color;
        bool verEnColor;
        std::uint8_t guardado;
    };
    // Bit 0 follows the box, bit 1 is kept and the higher bits are dropped. 0xFF with the box off
    // leaves 0x02, and 0xFD with it on leaves 0x01 because its bit 1 was clear.
    const Caso casos[] = {
        {0x00, true, 0x01}, {0x01, false, 0x00}, {0x02, false, 0x02},
        {0x03, true, 0x03}, {0xFF, false, 0x02}, {0xFD, true, 0x01},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.color));
        m.Color = c.color;
        cargar();
        EXPECT_EQ(e.CBColor, (c.color & 1) != 0);
        e.CBColor = c.verEnColor;
        guardar();
        EXPECT_EQ(m.Color, c.guardado);
    }
}

TEST_F(ConfCeldaTest, OnlyKnownCodesUseASlotAndAreStoredInTheirOwnCase)
{
    struct Caso
    {
        QByteArray codigo;
        int numero;
        QByteArray guardado;
    };
    // Case is ignored when a code is looked up, and the table's own spelling is stored, so "as40"
    // comes back as "As40". A mere beginning such as "As" matches nothing and takes number 0,
    // which leaves the slot hidden and stored as a dot.
    const Caso casos[] = {
        {QByteArray(5, '\0'), 0, "."},
        {"x", 0, "."},
        {"ZZZ", 0, "."},
        {"As", 0, "."},
        {QByteArray("\xC1\xC9\xCD\xD3\xDA", 5), 0, "."},
        {"as40", 4, "As40"},
        {"HORD", 21, "HorD"},
        {"Edif", 15, "Edif"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo.toHex().toStdString());
        // Copies the terminating zero when there is room for it: two bytes for "x", five for
        // "as40". A code of five bytes fills the field and has no terminator, so reading it must
        // stop at the field's end.
        std::memcpy(m.ElementoCelda[0], c.codigo.constData(), std::min<qsizetype>(5, c.codigo.size() + 1));
        cargar();
        EXPECT_EQ(e.Slots[0].Numero, c.numero);
        EXPECT_EQ(e.Slots[0].Visible, c.numero != 0);
        guardar();
        EXPECT_EQ(fieldBytes(m.ElementoCelda[0]), c.guardado);
    }
}

TEST_F(ConfCeldaTest, EveryElementButtonNamesItsOwnElement)
{
    std::set<ElementoCelda> vistos;
    // Checks the lookups both ways, from number to button and from the element's code back to its
    // number. The insertion into the set fails if two buttons share an element.
    for (const BotonElemento &b : BotonesElemento) {
        SCOPED_TRACE(b.Boton.toString().toStdString());
        EXPECT_EQ(BotonDeNumero(b.Numero), &b);
        EXPECT_EQ(NumeroDeCodigo(CodigoDeElemento(b.Elemento)), b.Numero);
        EXPECT_TRUE(vistos.insert(b.Elemento).second);
    }
    EXPECT_EQ(vistos.count(ElementoCelda::NoUsado), 0u);
    // Numbers run from 1 to NumBotonesElemento; the one just outside at either end gives a null
    // pointer.
    EXPECT_EQ(BotonDeNumero(0), nullptr);
    EXPECT_EQ(BotonDeNumero(NumBotonesElemento + 1), nullptr);
    EXPECT_EQ(BotonesElemento[19].Titulo, QStringView(u"DESCRIPCI\u00d3N DEL GRUPO"));
}

// Whatever a settings file holds loads and stores as a model the grid lays
// out and paints.
TEST_F(ConfCeldaTest, BadModelsLoadAndStoreAModelTheGridPaints)
{
    const int g = grupo("1A");
    const int p = prof("P1");
    const int a = aula("A1");
    // One real lesson in the first slot gives the painter a cell with contents, not just an empty
    // grid.
    sesion(lineaDe(materia("MAT"), g, p, a), 0);
    vista.IndiceEntidad = p;

    struct Caso
    {
        const char *nombre;
        std::function<void(ModeloCelda &, FuentesModelo &)> estropear;
        std::function<void(const EstadoConfCelda &, const ModeloCelda &)> comprobar;
    };
    // Each case pairs a function that spoils a default model with one that checks both the loaded
    // state and the model stored from it.
    const Caso casos[] = {
        {"no lines", [](ModeloCelda &x, FuentesModelo &) { x.NumLineas = 0; },
         [](const EstadoConfCelda &s, const ModeloCelda &x) {
             EXPECT_EQ(s.SpinNLin, 1);
             EXPECT_EQ(x.NumLineas, 1);
         }},
        {"99 lines", [](ModeloCelda &x, FuentesModelo &) { x.NumLineas = 99; },
         [](const EstadoConfCelda &s, const ModeloCelda &x) {
             EXPECT_EQ(s.SpinNLin, 10);
             EXPECT_EQ(x.NumLineas, 10);
         }},
        {"hours 0 to 50",
         [](ModeloCelda &x, FuentesModelo &) {
             // Each hour is brought into 1 to 6 by itself, 0 becoming 1 and 50 becoming 6.
             x.HoraDesde = 0;
             x.HoraHasta = 50;
         },
         [](const EstadoConfCelda &s, const ModeloCelda &x) {
             EXPECT_EQ(s.SpinDesde, 1);
             EXPECT_EQ(s.SpinHasta, 6);
             EXPECT_EQ(x.HoraDesde, 1);
             EXPECT_EQ(x.HoraHasta, 6);
         }},
        {"first hour after the last",
         [](ModeloCelda &x, FuentesModelo &) {
             // Both hours are in range, so their reversed order is stored unchanged and the grid
             // has to cope with it.
             x.HoraDesde = 5;
             x.HoraHasta = 2;
         },
         [](const EstadoConfCelda &, const ModeloCelda &x) {
             EXPECT_EQ(x.HoraDesde, 5);
             EXPECT_EQ(x.HoraHasta, 2);
         }},
        {"right below left, bottom below top",
         [](ModeloCelda &x, FuentesModelo &) { x.RectCelda[0] = {40, 12, 10, 2}; },
         [](const EstadoConfCelda &s, const ModeloCelda &x) {
             // The negative width and height become 0. Storing adds them to the left and top
             // edges, so right becomes 40 and bottom 12.
             EXPECT_EQ(s.Slots[0].Ancho, 0);
             EXPECT_EQ(s.Slots[0].Alto, 0);
             EXPECT_EQ(x.RectCelda[0].Derecha, 40);
             EXPECT_EQ(x.RectCelda[0].Abajo, 12);
         }},
        {"edges beyond an int at zoom 2",
         [](ModeloCelda &x, FuentesModelo &) {
             // The doubled edges and the distance between them do not fit in 32 bits. The width
             // must stop at the largest value and not wrap to a negative one, and the stored right
             // edge must not fall before the left.
             x.RectCelda[0] = {std::numeric_limits<std::int32_t>::min(), 0, std::numeric_limits<std::int32_t>::max(),
                               8};
         },
         [](const EstadoConfCelda &s, const ModeloCelda &x) {
             EXPECT_EQ(s.Slots[0].Ancho, std::numeric_limits<std::int32_t>::max());
             EXPECT_GE(x.RectCelda[0].Derecha, x.RectCelda[0].Izquierda);
         }},
        {"five bytes above 127",
         [](ModeloCelda &x, FuentesModelo &) { std::memset(x.ElementoCelda[1], 0xE9, 5); },
         [](const EstadoConfCelda &s, const ModeloCelda &x) {
             // The field is full and has no terminator, and its code is unknown, so the slot
             // counts as unused.
             EXPECT_FALSE(s.Slots[1].Visible);
             EXPECT_EQ(fieldBytes(x.ElementoCelda[1]), ".");
         }},
        {"font of size 0", [](ModeloCelda &, FuentesModelo &f) { f[0].Tamano = 0; },
         [](const EstadoConfCelda &s, const ModeloCelda &) { EXPECT_EQ(s.Slots[0].Fuente.Tamano, 0); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Restores the default model that m refers to, so the damage of one case does not carry
        // over into the next.
        ModeloCeldaDefecto(1, 0, ParteTodo);
        c.estropear(m, fuentes);
        cargar(2);
        GuardarModeloCelda(e, m, fuentes);
        c.comprobar(e, m);

        // The layout is worked out after the store, so that the grid meets the model as it was
        // written back.
        const TamanosRejilla tamanos = preparar();
        GridVisible grid;
        grid.AltoCabecera = tamanos.AltoFila[0];
        grid.AltoVisible = std::accumulate(tamanos.AltoFila.begin() + 1, tamanos.AltoFila.end(), 0);
        // The image is as large as the whole table, so every cell is really painted. No pixel is
        // checked afterwards: the case asks only that laying out and painting run to their end.
        QImage imagen(std::accumulate(tamanos.AnchoColumna.begin(), tamanos.AnchoColumna.end(), 0),
                      grid.AltoCabecera + grid.AltoVisible, QImage::Format_RGB32);
        QPainter pintor(&imagen);
        LienzoPintor lienzo(pintor);
        PintorHorario horario(vista, paleta(), grid);
        PintarHorario(lienzo, horario, vista.NumColumnas, 1, [&](int columna, int fila) {
            // Adds the widths of the columns before this one; for column 0 the range is empty and
            // x is 0. The rows work the same way, with the header as row 0.
            const int x = std::accumulate(tamanos.AnchoColumna.begin(), tamanos.AnchoColumna.begin() + columna, 0);
            const int y = std::accumulate(tamanos.AltoFila.begin(), tamanos.AltoFila.begin() + fila, 0);
            return QRect(x, y, tamanos.AnchoColumna[std::size_t(columna)], tamanos.AltoFila[std::size_t(fila)]);
        });
    }
}

TEST_F(ConfCeldaTest, DefaultsResetTheCellPartOfThatModelOnlyAtZoomOne)
{
    // The first number counts from 1 and the second from 0, so (3, 1) is ModelosCelda[2][1].
    ModeloCeldaDefecto(3, 1, ParteTodo);
    const ModeloCelda defecto = ModelosCelda[2][1];
    const FuentesModelo fuentesDefecto = FuentesModelos[2][1];
    // A copy of the neighbouring model, to show that restoring one leaves the other as it was.
    const ModeloCelda otroModelo = ModelosCelda[2][0];

    ModeloCelda &sala = ModelosCelda[2][1];
    sala.NumLineas = 9;
    sala.AnchoCelda = 300;
    setField(sala.ElementoCelda[0], "NAI");
    setField(sala.ElementoCelda[5], "Edif");
    sala.RectCelda[0] = {1, 2, 3, 4};
    sala.Papel = 12;
    FuentesModelos[2][1][0] = fuente("Otra", 30);
    e.Zoom = 2;

    ValoresPorDefecto(e, 3, 1);

    EXPECT_EQ(e.Zoom, 1.0f);
    EXPECT_EQ(sala.NumLineas, defecto.NumLineas);
    EXPECT_EQ(sala.AnchoCelda, defecto.AnchoCelda);
    EXPECT_EQ(std::memcmp(sala.ElementoCelda, defecto.ElementoCelda, sizeof sala.ElementoCelda), 0);
    EXPECT_EQ(std::memcmp(sala.RectCelda, defecto.RectCelda, sizeof sala.RectCelda), 0);
    EXPECT_TRUE(iguales(FuentesModelos[2][1][0], fuentesDefecto[0]));
    EXPECT_EQ(sala.Papel, 12); // the page part is not the designer's
    EXPECT_EQ(std::memcmp(&ModelosCelda[2][0], &otroModelo, sizeof otroModelo), 0);

    // Loading the saved defaults into a fresh state gives the expected picture, which shows that
    // ValoresPorDefecto reloads the state as well as resetting the model.
    EstadoConfCelda esperado;
    CargarModeloCelda(esperado, defecto, fuentesDefecto, NumHoras);
    EXPECT_EQ(e.AnchoBanda, esperado.AnchoBanda);
    for (int i = 0; i < NumElementosCelda; ++i) {
        EXPECT_EQ(e.Slots[i].Numero, esperado.Slots[i].Numero) << i;
        EXPECT_EQ(e.Slots[i].Izquierda, esperado.Slots[i].Izquierda) << i;
    }
}

TEST_F(ConfCeldaTest, SwitchingModelsStoresTheEditedOneAndMakesTheNewOneCurrent)
{
    ModeloCeldaDefecto(1, 2, ParteTodo);
    // Different from the 6 lines edited below, so the final checks tell which model was stored and
    // which one was loaded.
    ModelosCelda[0][2].NumLineas = 4;
    ModeloActual[0] = 0;
    cargar();
    e.Slots[0].Visible = false;
    e.SpinNLin = 6;

    // The edits must be stored before the state is loaded with the other model, or the 6 lines and
    // the hidden slot would be lost. The reference returned is the one to edit from here on, as m
    // still refers to the old model.
    ModeloCelda &nuevo = CambiarModelo(e, m, 1, 2);

    EXPECT_EQ(&nuevo, &ModelosCelda[0][2]);
    EXPECT_EQ(ModeloActual[0], 2);
    EXPECT_EQ(fieldBytes(m.ElementoCelda[0]), ".");
    EXPECT_EQ(m.NumLineas, 6);
    EXPECT_EQ(e.SpinNLin, 4);
}

TEST_F(ConfCeldaTest, ZoomingStoresTheEditsAndShowsTheModelAtTheOtherScale)
{
    m.AnchoCelda = 90;
    setField(m.ElementoCelda[0], "As4");
    m.RectCelda[0] = {3, 4, 23, 14};
    cargar();
    e.SpinNLin = 5;
    e.Slots[0].Izquierda = 7;

    // Stores at the old zoom, then loads at the other. The edited left edge 7 becomes 14, and the
    // width of 20, from edges 3 and 23, becomes 40.
    CambiarZoom(e, m);
    EXPECT_EQ(e.Zoom, 2.0f);
    EXPECT_EQ(m.NumLineas, 5);
    EXPECT_EQ(e.AnchoBanda, 180);
    EXPECT_EQ(e.Slots[0].Izquierda, 14);
    EXPECT_EQ(e.Slots[0].Ancho, 40);

    // The second call goes back to zoom 1, and since the doubled values are even, halving them
    // brings back 7 and 90 exactly.
    CambiarZoom(e, m);
    EXPECT_EQ(e.Zoom, 1.0f);
    EXPECT_EQ(e.AnchoBanda, 90);
    EXPECT_EQ(e.Slots[0].Izquierda, 7);
}

} // namespace
