/*
 * The tests build a timetable change, show it in the TFormVerCambios preview and check both what
 * it displays and what VerCambios answers. Mode 1 previews a change made by hand, prepared by
 * cambioDeMano; mode 2 steps through search results, written straight into Combinaciones. The
 * preview must exist in the global FormVerCambios before ver is called, and VerCambios leaves that
 * pointer null. Tests that only inspect the layout skip ver, call Preparar on the form themselves
 * and leave it for TearDown to delete.
 */
#include "generation/EscuelaGeneracion.h"

#include "generationwindow/FormVerCambios.h"
#include "generationwindow/Lanzador.h"

#include "support/ReferenceImage.h"

#include "generation/Combinaciones.h"
#include "generation/ComprobarCambio.h"

#include "core/Estructura.h"

#include "platform/EjecutorDialogo.h"
#include "platform/MainWindowServices.h"
#include "platform/Sonido.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace {

class VerCambiosTest : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        setMainWindowServices(&principal);
        // Sounds are recorded by bare file name instead of being played, so the tests don't depend
        // on where the sound files are.
        setReproductorSonido([this](const QString &ruta) { sonidos.push_back(QFileInfo(ruta).fileName()); });
        lista.fill(-1);
        g = grupo("G");
        h = grupo("H");
        t = prof("T");
        x = prof("X");
        l = linea({.asig = "MAT", .grup = "G"});
        otra = linea({.asig = "LEN", .grup = "H"});
        len = materia("LEN");
        otraG = linea({.asig = "FIS", .grup = "G"});
        fis = materia("FIS");
    }
    void TearDown() override
    {
        setEjecutorDialogo({});
        setReproductorSonido({});
        setMainWindowServices(nullptr);
        // After ver the pointer is already null and the delete does nothing; it matters for tests
        // that call Preparar directly. The globals reset below would otherwise carry over into the
        // next test.
        delete FormVerCambios;
        FormVerCambios = nullptr;
        SesionesDesplazadas.fill(-1);
        CombinacionMostrada = 0;
        RunGeneracion().NumCombinaciones = 0;
        EscuelaGeneracion::TearDown();
    }

    // Group G's session with teacher T, to go to Monday's first hour, and
    // in its way the first n of: a ring of G with teacher X, a ring of H
    // with teacher T. The change is checked into a new preview.
    int cambioDeMano(int n)
    {
        if (n > 0)
            colocada({.asig = otraG, .nomAsg = fis, .grupo = g, .prof = x}, slot(0, 0));
        if (n > 1)
            colocada({.asig = otra, .nomAsg = len, .grupo = h, .prof = t}, slot(0, 0));
        const int s = sesion({.asig = l, .grupo = g, .prof = t});
        preparar();
        LimpiarCombinaciones(run, 1);
        // The form has to be created before the check, because ComprobarCambio writes its findings
        // into the form's own cambio.
        FormVerCambios = new TFormVerCambios(nullptr);
        std::int32_t abortar = 0, avisar = 0;
        ComprobarCambio(run, FormVerCambios->cambio, s, TextoLibre{.Slot = -1}, slot(0, 0), abortar, avisar,
                        ListaMover(lista.data(), MaxMover));
        return s;
    }

    // VerCambios with the preview worked by en; the status and the pointer
    // are checked while it shows and after.
    int ver(int modo, const std::function<int(TFormVerCambios &)> &en)
    {
        // Counts the dialogs shown, so that a VerCambios that returns without opening the preview
        // fails the test instead of skipping the checks inside it.
        vistos = 0;
        setEjecutorDialogo([&](QDialog &d) {
            auto *form = qobject_cast<TFormVerCambios *>(&d);
            EXPECT_EQ(form, FormVerCambios);
            EXPECT_TRUE(principal.busy);
            EXPECT_EQ(principal.statusTexts.back(), " - Trabajando . . .");
            ++vistos;
            return form ? en(*form) : 2;
        });
        const int r = VerCambios(modo);
        EXPECT_EQ(vistos, 1);
        EXPECT_EQ(FormVerCambios, nullptr);
        EXPECT_FALSE(principal.busy);
        EXPECT_EQ(principal.statusTexts.back(), "");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        return r;
    }

    // Combination k of the search: its moves, as found.
    static void combinacion(int k, std::initializer_list<std::array<std::int32_t, 3>> movimientos)
    {
        // Each move is three numbers: the session, the slot it goes to and the slot it comes from,
        // with -1 as origin for a session not yet placed. The count is raised with the third
        // write, so it ends equal to the number of moves.
        Combinacion &c = Combinaciones[std::size_t(k)];
        c.NMovimientos = 0;
        for (const auto &m : movimientos) {
            c.Movimientos[c.NMovimientos][0] = m[0];
            c.Movimientos[c.NMovimientos][1] = m[1];
            c.Movimientos[c.NMovimientos++][2] = m[2];
        }
    }

    static QStringList lineas(const QListWidget &lista)
    {
        QStringList v;
        for (int i = 0; i < lista.count(); ++i)
            v << lista.item(i)->text();
        return v;
    }

    HeadlessMainWindow principal;
    std::vector<QString> sonidos;
    std::array<std::int32_t, MaxMover + 1> lista{};
    int g = 0, h = 0, t = 0, x = 0, l = 0, otra = 0, len = 0, otraG = 0, fis = 0;
    int vistos = 0;
};

TEST_F(VerCambiosTest, PonerDesplazadasIsOfferedFromTwoDisplacedRingsAndPonerAnswersTheWorkingRecord)
{
    struct Caso
    {
        int desplazadas;
        bool ofrecida;
    };
    for (const Caso c : {Caso{1, false}, Caso{2, true}}) {
        SCOPED_TRACE(c.desplazadas);
        // The fixture has already been set up when the body starts, so each case tears it down and
        // builds it again; otherwise the rings of the first case would still be in the way in the
        // second.
        TearDown();
        SetUp();
        cambioDeMano(c.desplazadas);
        // One move per displaced ring plus the move of the session itself: 2 for the first case, 3
        // for the second.
        ASSERT_EQ(Combinaciones[RegistroTrabajo].NMovimientos, c.desplazadas + 1);
        const int r = ver(1, [&](TFormVerCambios &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Cambios"));
            EXPECT_EQ(d.BPonerDesplazadas->isVisibleTo(&d), c.ofrecida);
            EXPECT_TRUE(d.BPoner->isVisibleTo(&d));
            EXPECT_TRUE(d.ListBox->isVisibleTo(&d));
            EXPECT_FALSE(d.StringGridCambios->isVisibleTo(&d));
            for (QWidget *w : {static_cast<QWidget *>(d.BAlto), static_cast<QWidget *>(d.BSiguiente),
                               static_cast<QWidget *>(d.LActual), static_cast<QWidget *>(d.labValor)})
                EXPECT_FALSE(w->isVisibleTo(&d)) << w->objectName().toStdString();
            EXPECT_EQ(d.ListBox->count(), c.desplazadas + 2); // Para poner, Es necesario, one per ring
            d.BPoner->click();
            return d.result();
        });
        EXPECT_EQ(r, RegistroTrabajo);
        EXPECT_TRUE(sonidos.empty());
        // Compares the last displaced session: index 0 with one ring, index 1 with two.
        EXPECT_EQ(SesionesDesplazadas[std::size_t(c.desplazadas - 1)], lista[std::size_t(c.desplazadas - 1)]);
    }
}

TEST_F(VerCambiosTest, AnImpossibleChangeShowsItsLinesInOrderAndNoPonerButton)
{
    const int s = cambioDeMano(0);
    Sesiones[std::size_t(s)].Inicio = slot(2, 0); // already placed: the check refuses it
    TFormVerCambios &form = *FormVerCambios;
    // cambioDeMano has already run a check into this preview, from before the session had a place.
    // The preview and the combination record are cleared so that the lines come from the second
    // check alone.
    form.cambio = {};
    std::int32_t abortar = 0, avisar = 0;
    LimpiarCombinaciones(run, 1);
    ComprobarCambio(run, form.cambio, s, TextoLibre{.Slot = -1}, slot(0, 0), abortar, avisar,
                    ListaMover(lista.data(), MaxMover));
    // The message is given in single-byte Latin text, where A1 is the inverted exclamation mark
    // and F3 the accented o; the list must show them as Unicode. A hex escape runs on through any
    // hex digits after it, so take care when changing the letter that follows one.
    AnadirMensajeCambio(form.cambio, "\xA1\xA1\xA1Imposible colocar la sesi\xF3n!!!");
    ASSERT_EQ(form.cambio.CambioImposible, 1);
    const int r = ver(1, [](TFormVerCambios &d) {
        EXPECT_EQ(lineas(*d.ListBox), (QStringList{QStringLiteral("Sesi\u00F3n ya colocada."),
                                                   QStringLiteral("\u00A1\u00A1\u00A1Imposible colocar la sesi\u00F3n!!!")}));
        EXPECT_FALSE(d.BPoner->isVisibleTo(&d));
        EXPECT_FALSE(d.BPonerDesplazadas->isVisibleTo(&d));
        EXPECT_TRUE(d.BNoPoner->isVisibleTo(&d));
        d.reject(); // closing the window is a No poner
        return d.result();
    });
    // Closing the window gives the same answer, 2, as the BNoPoner button.
    EXPECT_EQ(r, 2);
}

TEST_F(VerCambiosTest, TheSearchsCombinationsAreSteppedThroughAndTheOneShownIsAnswered)
{
    const int a = colocada({.asig = l, .grupo = g, .prof = t}, slot(0, 0));
    const int b = sesion({.asig = otra, .nomAsg = len, .grupo = h, .prof = x});
    combinacion(0, {{b, slot(1, 0), -1}});
    combinacion(1, {{b, slot(2, 0), -1}});
    combinacion(2, {{b, slot(0, 0), -1}, {a, slot(3, 0), slot(0, 0)}});
    RunGeneracion().NumCombinaciones = 3;
    struct Caso
    {
        // A pointer to member lets the same walk through the combinations end with a different
        // button on each pass.
        QPushButton *TFormVerCambios::*boton;
        int respuesta;
    };
    for (const Caso c : {Caso{&TFormVerCambios::BPoner, -2}, Caso{&TFormVerCambios::BAlto, 3},
                         Caso{&TFormVerCambios::BNoPoner, 2}}) {
        sonidos.clear();
        // A new form is needed on each pass, since ver ends with the pointer null. The preview
        // must also start again at the first combination, although the previous pass ended on the
        // third.
        FormVerCambios = new TFormVerCambios(nullptr);
        const int r = ver(2, [&](TFormVerCambios &d) {
            EXPECT_EQ(d.LCombinaciones->text(), QStringLiteral("Combinaciones:  3"));
            EXPECT_EQ(d.LActual->text(), QStringLiteral("Actual:  1"));
            EXPECT_FALSE(d.BPonerDesplazadas->isVisibleTo(&d));
            EXPECT_FALSE(d.ListBox->isVisibleTo(&d));
            // Stepping back from the first combination stays at index 0, and stepping on from the
            // last one below stays at 2: neither end wraps round.
            d.BAnterior->click();
            EXPECT_EQ(CombinacionMostrada, 0);
            d.BSiguiente->click();
            EXPECT_EQ(d.LActual->text(), QStringLiteral("Actual:  2"));
            // Slots count days and hours from 0 but the grid shows hours from 1, so slot(2, 0)
            // reads as Wednesday, hour 1.0. Moves start at row 1.
            EXPECT_EQ(d.StringGridCambios->item(1, 9)->text(), QStringLiteral("MIERCOLES(1.0)"));
            d.BUltima->click();
            d.BSiguiente->click();
            EXPECT_EQ(CombinacionMostrada, 2);
            // Two rows, origin and destination as day and hour.
            EXPECT_EQ(d.StringGridCambios->item(2, 8)->text(), QStringLiteral("LUNES(1.0)"));
            EXPECT_EQ(d.StringGridCambios->item(2, 9)->text(), QStringLiteral("JUEVES(1.0)"));
            EXPECT_EQ(d.StringGridCambios->item(3, 0), nullptr);
            (d.*c.boton)->click();
            return d.result();
        });
        // With index 2 on show, BPoner answers that index negated, -2, which keeps it apart from
        // the plain 2 of BNoPoner.
        EXPECT_EQ(r, c.respuesta);
        EXPECT_EQ(sonidos, std::vector<QString>(2, QStringLiteral("eureka.wav")));
    }
}

// What a cell of a small timetable is filled with, away from its texts.
QColor fondo(const HorarioCambio &horario, const QImage &imagen, int dia, int hora)
{
    // The added ones skip the heading column and row. The point lies just inside the bottom right
    // corner, and cell coordinates are used directly as image pixels.
    return imagen.pixelColor(horario.celda(dia + 1, hora + 1).bottomRight() - QPoint(1, 1));
}

TEST_F(VerCambiosTest, CellsLeftAreLimeCellsReachedAquaAndBothYellow)
{
    const int a = colocada({.asig = otra, .nomAsg = len, .grupo = h, .prof = t}, slot(0, 0));
    const int s = sesion({.asig = l, .grupo = g, .prof = t});
    // Teacher T loses LEN from Monday to Tuesday and gains MAT on Monday. T's Monday is therefore
    // both left and reached, T's Tuesday only reached, and group H's Monday only left, which gives
    // the three colours checked below.
    combinacion(0, {{s, slot(0, 0), -1}, {a, slot(1, 0), slot(0, 0)}, {SesionTextoLibre, -1, slot(4, 0)}});
    RunGeneracion().NumCombinaciones = 1;
    FormVerCambios = new TFormVerCambios(nullptr);
    TFormVerCambios &form = *FormVerCambios;
    form.Preparar(2);

    // The free-text move adds no row and no timetable.
    EXPECT_NE(form.StringGridCambios->item(2, 0), nullptr);
    EXPECT_EQ(form.StringGridCambios->item(3, 0), nullptr);
    // T teaches both sessions and gets one timetable, not two, while the groups G and H get one
    // each.
    ASSERT_EQ(form.horarios(0).size(), 1u);
    EXPECT_EQ(form.horarios(1).size(), 2u);
    EXPECT_EQ(form.horarios(2).size(), 0u);

    HorarioCambio &profesor = *form.horarios(0)[0];
    EXPECT_EQ(profesor.tag(), 1000 + t);
    EXPECT_EQ(profesor.size(), QSize(188, 99));
    const QImage imagen = profesor.grab().toImage();
    EXPECT_EQ(fondo(profesor, imagen, 0, 0), QColor(255, 255, 0));
    EXPECT_EQ(fondo(profesor, imagen, 1, 0), QColor(0, 255, 255));
    EXPECT_EQ(fondo(profesor, imagen, 2, 0), QColor(Qt::white));
    HorarioCambio &grupoH = *form.horarios(1)[1];
    EXPECT_EQ(grupoH.tag(), 2000 + h);
    EXPECT_EQ(fondo(grupoH, grupoH.grab().toImage(), 0, 0), QColor(0, 255, 0));

    // The reference is compared in grey, so it covers lines and texts; the colours are covered by
    // the pixel checks above.
    const QString problema =
        compareWithReference(imagen.convertToFormat(QImage::Format_Grayscale8), ZENTOS_REFERENCES,
                             QStringLiteral("vercambios_profesor.png"));
    EXPECT_TRUE(problema.isEmpty()) << problema.toStdString();

    // With half hours on, the timetable grows in height from 99 to 171 and keeps its width. It is
    // fetched again after Actualiza instead of through the earlier reference, and the test itself
    // puts the global back to 0.
    MediasHoras = 1;
    form.Actualiza();
    EXPECT_EQ(form.horarios(0)[0]->size(), QSize(188, 171));
    MediasHoras = 0;
}

TEST_F(VerCambiosTest, TimetablesGoFourToARowOnAWidePageAndOneOnAPageNarrowerThanOne)
{
    const GeometriaHorarios geometria = GeometriaActual();
    EXPECT_EQ(geometria.ancho, 188);
    EXPECT_EQ(geometria.alto, 99);
    struct Caso
    {
        int k, pagina, left, top, topTitulo;
    };
    // Columns are 193 apart, the width 188 plus 5, and rows 119 apart, the height 99 plus 20; each
    // title is 18 above its timetable. Index 5 on a page of 1000 is thus in the second column, 5 +
    // 193 = 198, of the second row, 20 + 119 = 139. Page widths of 100 and even 0 still give one
    // timetable per row.
    for (const Caso c : {Caso{3, 1000, 584, 20, 2}, Caso{4, 1000, 5, 139, 121}, Caso{5, 1000, 198, 139, 121},
                         Caso{1, 100, 5, 139, 121}, Caso{1, 0, 5, 139, 121}}) {
        SCOPED_TRACE(c.k);
        const PosicionHorario p = ColocarHorario(c.k, c.pagina, geometria);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.top, c.top);
        EXPECT_EQ(p.topTitulo, c.topTitulo);
    }

    // A window narrower than one timetable lays them out before its first layout.
    cambioDeMano(2);
    FormVerCambios->resize(100, 300);
    FormVerCambios->Preparar(1);
    // Teachers T and X both take part in this change, so there is a second timetable, and it goes
    // below the first.
    EXPECT_EQ(FormVerCambios->horarios(0)[1]->pos(), QPoint(5, 139));
}

TEST_F(VerCambiosTest, SixtyMovedFirstPiecesFillSixtyRowsAndNoTeachersShowAZeroMean)
{
    std::vector<std::array<std::int32_t, 3>> movimientos;
    for (int i = 0; i < 60; ++i)
        movimientos.push_back({sesion({.asig = l, .grupo = g, .prof = t}), slot(i % 5, 0), -1});
    Combinacion &c = Combinaciones[0];
    // The moves are copied by hand because combinacion takes an initializer list, which can't be
    // filled in a loop; the count must then be set separately.
    for (std::size_t i = 0; i < movimientos.size(); ++i)
        std::copy(movimientos[i].begin(), movimientos[i].end(), c.Movimientos[i]);
    c.NMovimientos = 60;
    c.Huecos = 7.0f;
    RunGeneracion().NumCombinaciones = 1;
    FormVerCambios = new TFormVerCambios(nullptr);
    TFormVerCambios &form = *FormVerCambios;
    form.Preparar(2);
    // Sixty moves need 61 rows, as row 0 holds none of them. The number in the first column is
    // padded to three characters.
    EXPECT_GE(form.StringGridCambios->rowCount(), 61);
    EXPECT_EQ(form.StringGridCambios->item(60, 0)->text(), QStringLiteral(" 60"));
    EXPECT_EQ(form.labHuecosp->text(), QStringLiteral("7.0"));
    EXPECT_EQ(form.labHuecospm->text(), QStringLiteral("3.50")); // two teachers

    // The mean is the gaps divided by the number of teachers, 7.0 / 2 = 3.50 before; with no
    // teachers it must show zero instead of the result of a division by zero.
    NProfes = 0;
    form.MostrarCombinacion();
    EXPECT_EQ(form.labHuecospm->text(), QStringLiteral("0.00"));
}

} // namespace
