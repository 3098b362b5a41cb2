/*
 * Drives the generation window and the windows around it (incidents list, weights editor, change
 * preview, wizard, clocks and colour map) against small schools built in memory. The code under
 * test works on program globals such as Sesiones, RunGeneracion() and DataMod, so the fixture sets
 * them up before a test and releases them after it. Some tests go through the launcher, which
 * returns once the window has closed; their work is handed over beforehand as a callback that
 * AlAbrirse runs when the window appears. Others build the window directly, often with a clock
 * they move by hand, and call its slots. Results are read from the globals, the recorded sounds
 * and messages, and the fakes' counters.
 */
#include "generationwindow/Cuadritos.h"
#include "generationwindow/FormAsistenteGenerar.h"
#include "generationwindow/FormConfGenAv2.h"
#include "generationwindow/FormIncidencias.h"
#include "generationwindow/FormVerCambios.h"
#include "generationwindow/Generar.h"
#include "generationwindow/Lanzador.h"
#include "generationwindow/RelojAnalogico.h"
#include "generationwindow/VistaArbolCondiciones.h"

#include "shell/Documento.h"
#include "shell/Main.h"

#include "document/ServiciosDocumento.h"

#include "support/DialogoModal.h"
#include "support/EscuelaGrupos.h"
#include "support/QtPrinting.h"

#include "generation/Ejecucion.h"
#include "generation/GenerationRun.h"
#include "generation/Incidencias.h"

#include "database/DataMod.h"
#include "database/Error.h"
#include "database/Reinicio.h"
#include "database/VentanaDatos.h"

#include "core/Ajustes.h"
#include "core/Idioma.h"
#include "core/Colocacion.h"
#include "core/Nucleo.h"
#include "core/Numerar.h"
#include "core/Programa.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/EjecutorDialogo.h"
#include "platform/IniFile.h"
#include "platform/Mensaje.h"
#include "platform/Sonido.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Field.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The data-entry window as the launcher sees it.
class DatosFalsos : public VentanaDatos
{
public:
    int ComprobarTodo() override
    {
        // The result goes both to the return value and to the global HayErrores, so a launcher
        // reading either one sees the same answer.
        ++comprobaciones;
        HayErrores = errores;
        return errores;
    }
    void TodoAMemoria() override { ++confirmaciones; }

    // Set by a test before the launch; a value other than 0 stands for data that does not pass the
    // checks.
    int errores = 0;
    int comprobaciones = 0;
    int confirmaciones = 0;
};

// Stands in for the solution window's side of the document and counts what the generation window
// asks of it. Creating a frame does not change abierta: the test alone decides whether one counts
// as open.
class SolucionesFalsas : public ServiciosDocumentoNulos
{
public:
    void CrearMarcoSoluc() override { ++creadas; }
    bool HayMarcoSoluc() const override { return abierta; }
    void Refrescar() override
    {
        ++refrescos;
        // Noted at the moment of the refresh, since afterwards the run has ended in any case. It
        // reads the window through FormGenerar, so a test that builds its own window must set that
        // pointer; with a null one the answer is false. A later refresh overwrites the value.
        refrescoConRunEnCurso = FormGenerar && static_cast<TFormGenerar *>(FormGenerar.data())->enCurso();
    }

    bool abierta = false;
    int creadas = 0;
    int refrescos = 0;
    bool refrescoConRunEnCurso = false;
};

// Calls f for every event of one type the object receives.
class FiltroEventos : public QObject
{
public:
    // The filter has no parent and lives as a local of the test; Qt drops it from the object when
    // it is destroyed. The callback runs before the object handles the event.
    FiltroEventos(QObject *objeto, QEvent::Type tipo, std::function<void()> f)
        : m_tipo(tipo), m_f(std::move(f))
    {
        objeto->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == m_tipo)
            m_f();
        // False passes the event on, so a counted widget still paints.
        return false;
    }

private:
    QEvent::Type m_tipo;
    std::function<void()> m_f;
};

// The start slot of each session by index, UltimaSesion included; -1 stands for an unplaced one.
// With UltimaSesion at -1 the loop does not run and the result is empty.
std::vector<std::int32_t> inicios()
{
    std::vector<std::int32_t> v;
    for (int s = 0; s <= UltimaSesion; ++s)
        v.push_back(Sesiones[std::size_t(s)].Inicio);
    return v;
}

// Members are rebuilt for each test, but the program's globals are not, so SetUp and TearDown
// carry them from one test to the next in a known state.
class GenerarTest : public ::testing::Test
{
protected:
    // A school of two groups placed whole, the first ring of the rebuilt
    // sessions taken out again as the edited one, to be placed by PonerEditada.
    static void anilloEditadoFuera(GenerationRun &run)
    {
        // A failed ASSERT here leaves this helper and not the test, which is why callers wrap it
        // in ASSERT_NO_FATAL_FAILURE.
        escuelaGrupos::crear(2);
        run.ModoGeneracion = "PonerTodas";
        ASSERT_TRUE(run.prepararLanzamiento());
        ASSERT_TRUE(EmpezarPonerTodas(run));
        // The edited ring is the one holding the session with the highest index; taking it out
        // leaves the rest of the school placed around its gap.
        SesionEditada = UltimaSesion;
        QuitarAnillo(SesionEditada);
        // Changed last, because the preparation and the full placement above have to run as
        // "PonerTodas".
        run.ModoGeneracion = "PonerEditada";
    }
    // The advanced search with the change preview on, the window shown.
    static void conVistaCambios(TFormGenerar &ventana)
    {
        // Checked before the node is looked up: switching the search can load another tree, and a
        // node found earlier would belong to the old one.
        ventana.CBGenAvanzada->setChecked(true);
        NodoCondicion(*ventana.TreeCondiciones, Condicion::MostrarCambios)->child(1)->setCheckState(0, Qt::Checked);
        ventana.show();
    }

    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        // Files written under a relative path now land in the temporary folder and go away with
        // it.
        QDir::setCurrent(carpeta.path());
        ASSERT_TRUE(ReiniciarNucleo());
        ReiniciarTablas(datos);
        DataMod = &datos;
        setVentanaDatos(&ventanaDatos);
        setServiciosDocumento(&soluciones);
        // The player is replaced by one that records bare file names, so expectations do not
        // depend on the sound folder. The previous player is kept for TearDown to put back.
        anterior = setReproductorSonido([this](const QString &ruta) { sonidos << QFileInfo(ruta).fileName(); });
        // A fixed seed makes a launched run repeatable; the headless comparison further down
        // starts its own run from the same 1.
        setSemillaGeneracion(1);
        // RunGeneracion() hands every test the same run, so settings, like the state below, would
        // otherwise leak from one test into the next.
        RunGeneracion().ajustes = AjustesGeneracion{};
        RunGeneracion().EstadoGeneracion = EstadoEnMarcha;
        HayErrores = 0;
        // A solution left marked as changed would make the next launch ask a question that no test
        // has queued an answer for.
        Modificado = ArchivoModificado = 0;
    }

    void TearDown() override
    {
        // Also called by hand in the middle of one test, so it must leave a state SetUp can start
        // from. Fixture members such as sonidos and soluciones keep their contents across such a
        // call.
        setSemillaGeneracion(std::nullopt);
        setReproductorSonido(anterior);
        setServiciosDocumento(nullptr);
        setVentanaDatos(nullptr);
        LiberarNucleo();
        DataMod = nullptr;
        HayErrores = 0;
        // The process leaves the temporary folder before carpeta is destroyed, as some platforms
        // refuse to remove a current directory.
        QDir::setCurrent(inicial);
        // Whatever the scripted messages noted as a problem fails the test here, so single tests
        // need not check for it.
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    // The launch of modo; en works the window while it is up.
    bool lanzar(const QByteArray &modo, const std::function<void(TFormGenerar &)> &en)
    {
        bool visto = false;
        // Registered before the launch, because LanzarGeneracion holds the caller until the window
        // closes. visto stays false if no window opens, and that is the result.
        AlAbrirse<TFormGenerar>(en, visto);
        LanzarGeneracion(modo);
        // A window that never opened leaves its timer behind.
        QCoreApplication::processEvents();
        return visto;
    }

    static void generarYSalir(TFormGenerar &v)
    {
        // The click returns when the run has ended, so Salir is pressed on a window with no run
        // going on.
        v.BGenerar->click();
        v.BSalir->click();
    }

    static std::vector<QByteArray> incidencias()
    {
        std::vector<QByteArray> textos;
        // Reads the rows from the table itself rather than from the list window. Text fields come
        // padded with blanks to their width, hence the trimming. The table must already exist.
        dbase::Table tabla(QString::fromLatin1(AliasIncidencias), QString::fromLatin1(TablaIncidencias));
        tabla.open();
        for (tabla.first(); !tabla.eof(); tabla.next())
            textos.push_back(tabla.fieldByName("TEXTO").asBytes().trimmed());
        tabla.close();
        return textos;
    }

    static void anotarIncidencia(int asig, const QByteArray &texto)
    {
        // Each call uses a sink of its own and adds to what is there: two calls leave two rows, as
        // the test of the list's wrapping relies on.
        SumideroIncidencias sumidero;
        sumidero.empezar();
        sumidero.anotar(asig, texto);
        ASSERT_TRUE(sumidero.error().isEmpty()) << sumidero.error().toStdString();
    }

    // Taken while the fixture is constructed, before SetUp changes the current directory.
    const QString inicial = QDir::currentPath();
    QTemporaryDir carpeta;
    // Declared after carpeta because it is built on its path; members are destroyed in reverse, so
    // the tables go before their folder.
    TDataMod datos{carpeta.path()};
    DatosFalsos ventanaDatos;
    SolucionesFalsas soluciones;
    ScriptedMessages mensajes;
    ReproductorSonido anterior;
    QStringList sonidos;
};

// The refusal falls between two steps of the launch: the pages are committed once, but the data
// check is never reached.
TEST_F(GenerarTest, WithoutClassLinesNoWindowOpensButThePagesWereCommitted)
{
    mensajes.answer(IDOK);
    EXPECT_FALSE(lanzar("PonerTodas", generarYSalir));
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("No hay asignaturas para colocar."));
    // The escape ends at the n, which is no hexadecimal digit; a letter from a to f there would be
    // read as part of it.
    EXPECT_EQ(mensajes.shown()[0].caption, fromCp1252("Atenci\xF3n"));
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(ventanaDatos.confirmaciones, 1);
    EXPECT_EQ(ventanaDatos.comprobaciones, 0);
}

TEST_F(GenerarTest, DataErrorsShowNoWindowAndLeaveTheIncidentsAsTheyWere)
{
    escuelaGrupos::crear(3);
    CrearIncidenciasSiFalta();
    // A row from an earlier run, put there to see whether the refused launch touches it.
    anotarIncidencia(4, "de la vez anterior");
    ventanaDatos.errores = 1;
    EXPECT_FALSE(lanzar("PonerTodas", generarYSalir));
    EXPECT_EQ(ventanaDatos.comprobaciones, 1);
    // A launch stopped by data errors must leave the table alone, so the old row is still the one
    // and only.
    EXPECT_EQ(incidencias(), std::vector<QByteArray>{"de la vez anterior"});
    EXPECT_EQ(soluciones.creadas, 0);
}

TEST_F(GenerarTest, ARunOpensOneSolutionWindowOnlyWhenNoneIsOpen)
{
    escuelaGrupos::crear(3);
    // The order matters: the round with no window open comes first, as it makes the solution that
    // the second round finds changed.
    for (const bool abierta : {false, true}) {
        SCOPED_TRACE(abierta);
        soluciones.abierta = abierta;
        soluciones.creadas = 0;
        // The second run finds the solution of the first changed.
        if (abierta)
            mensajes.answer(IDNO);
        // Answering No to the question still lets the launch go on, so a window is expected in
        // both rounds.
        EXPECT_TRUE(lanzar("PonerTodas", generarYSalir));
        EXPECT_EQ(soluciones.creadas, abierta ? 0 : 1);
        // The launcher's window is gone once the launch returns, and the global pointer must not
        // outlive it.
        EXPECT_EQ(FormGenerar, nullptr);
    }
}

TEST_F(GenerarTest, TheIncidentsListShowsOnlyWhenTheRunLeftRowsEvenOnAFirstLaunch)
{
    escuelaGrupos::crear(3);
    // The program's first run: no incidents table yet.
    dbase::Database &base = dbase::Database::get(QString::fromLatin1(AliasIncidencias));
    if (base.tableExists(QString::fromLatin1(TablaIncidencias)))
        base.deleteTable(QString::fromLatin1(TablaIncidencias));
    bool listaVista = false;
    // The watch for the list is set inside the callback, after the exit, because the list would
    // open once the generation window has closed. If it does not, the events processed in lanzar
    // use up the leftover timer.
    EXPECT_TRUE(lanzar("PonerTodas", [&](TFormGenerar &v) {
        generarYSalir(v);
        AlAbrirse<TFormIncidencias>([](TFormIncidencias &) {}, listaVista);
    }));
    // Opening the table here also shows that the launch created it, since it was deleted above.
    EXPECT_TRUE(incidencias().empty());
    EXPECT_FALSE(listaVista);

    // A row noted during the run is listed afterwards, once.
    std::vector<QString> filas;
    EXPECT_TRUE(lanzar("PonerTodas", [&](TFormGenerar &v) {
        // No run is made this time: Generar is not pressed, so the row alone decides that the list
        // opens.
        anotarIncidencia(2, "Compruebe si el profesor de la asignatura S2 es correcto.");
        AlAbrirse<TFormIncidencias>(
            [&](TFormIncidencias &lista) {
                for (int f = 0; f < lista.wwDBGrid1->rowCount(); ++f)
                    filas.push_back(lista.wwDBGrid1->item(f, 0)->text());
                // The global pointer must name the list while it is up.
                EXPECT_EQ(FormIncidencias, &lista);
            },
            listaVista);
        v.BSalir->click();
    }));
    EXPECT_TRUE(listaVista);
    EXPECT_EQ(filas, std::vector<QString>{QStringLiteral("Compruebe si el profesor de la asignatura S2 es correcto.")});
}

TEST_F(GenerarTest, OnlyTheExactKeywordAsksForTheChecks)
{
    escuelaGrupos::crear(2);
    const struct
    {
        QByteArray modo;
        std::uint8_t pregunta;
    } casos[] = {{"PonerTodas", 1}, {"ponertodas", 0}, {"MoverMarcadas", 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modo.toStdString());
        // Neither of the two expected values, so a launch that left the flag untouched would show
        // up as 7.
        PreguntarComprobaciones = 7;
        std::uint8_t visto = 0;
        EXPECT_TRUE(lanzar(c.modo, [&](TFormGenerar &v) {
            // Read while the window is up, the moment at which the flag matters to it.
            visto = PreguntarComprobaciones;
            v.BSalir->click();
        }));
        EXPECT_EQ(visto, c.pregunta);
        // The keyword is kept letter by letter, so "ponertodas" is stored as given and yet does
        // not count as "PonerTodas".
        EXPECT_EQ(RunGeneracion().ModoGeneracion, c.modo);
    }
}

// The width is 30 hours of the week by 3 pixels, 90. The height is 3 pixels a group, centred in a
// box of 141: 30 groups give 90 and a top of (141 - 90) / 2 = 25, one group gives 3 and a top of
// 69. A hundred groups would need 300, so the map is cut to 141 with its top at 0.
TEST_F(GenerarTest, TheMapIsThreePixelsACellCentredInItsBox)
{
    const struct
    {
        int grupos;
        QRect geometria;
    } casos[] = {{30, QRect(60, 25, 90, 90)}, {100, QRect(60, 0, 90, 141)}, {1, QRect(60, 69, 90, 3)}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.grupos);
        escuelaGrupos::crear(c.grupos);
        TFormGenerar ventana(nullptr, RunGeneracion());
        EXPECT_EQ(ventana.DGCuadritos->geometry(), c.geometria);
        // The row count follows the groups even where the height was cut.
        EXPECT_EQ(ventana.DGCuadritos->filas(), c.grupos);
    }
}

TEST_F(GenerarTest, TheMapPaintsSessionsInTheirSubjectsColourAndFreeCellsInTheGridColour)
{
    escuelaGrupos::crear(2);
    // One hour of S1 for the second group on Tuesday's third hour.
    UltimaSesion = 0;
    // A single session written by hand, so the test knows exactly which cell must be coloured.
    // SesionVacia gives defined values to the fields not set below.
    Sesion &s = Sesiones[0];
    s = SesionVacia();
    s.Asig = 7;
    s.NomAsg = 1;
    s.Grupo = 1;
    s.Prof = 0;
    s.Aula = 1;
    s.Duracion = 2;
    s.Unidades = 1;
    // The session points to itself: a ring of one.
    s.Siguiente = 0;
    // Not yet placed; ColocarAnillo then gives it its start.
    s.Inicio = -1;
    // Slots are half hours, so slot 4 of day 1 is the third hour of the second day.
    ColocarAnillo(0, IndiceSlot(1, 4));

    TFormGenerar ventana(nullptr, RunGeneracion());
    ventana.show();
    const QImage mapa = ventana.DGCuadritos->grab().toImage();
    // Colours hold red in the lowest byte, then green, then blue: 0x0000FF is pure red. The last
    // shift is not masked, so the top byte has to be zero.
    const auto color = [](std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int(c >> 16)); };
    // Six hours a day make this column 1 * 6 + 2 = 8. With cells of 3 pixels the middle of the
    // cell is at x = 8 * 3 + 1 = 25 and, for group 1, y = 1 * 3 + 1 = 4.
    const int columna = 1 * 6 + 2;
    EXPECT_EQ(mapa.pixelColor(columna * 3 + 1, 1 * 3 + 1), color(escuelaGrupos::Colores[1]));
    // The same hour for the other group, and below it the next hour for the same group: both free,
    // so the hour fills exactly one cell.
    EXPECT_EQ(mapa.pixelColor(columna * 3 + 1, 0 * 3 + 1), color(ColorCuadritoLibre));
    EXPECT_EQ(mapa.pixelColor((columna + 1) * 3 + 1, 1 * 3 + 1), color(ColorCuadritoLibre));
}

TEST_F(GenerarTest, TheMapIsPaintedAgainForEveryRingMovedSinceItsLastPaint)
{
    escuelaGrupos::crear(2);
    TFormGenerar ventana(nullptr, RunGeneracion());
    ventana.show();
    int pintadas = 0;
    FiltroEventos contar(ventana.DGCuadritos, QEvent::Paint, [&] { ++pintadas; });
    // Lets the paints caused by show() happen before counting begins.
    QCoreApplication::processEvents();
    for (int vuelta = 1; vuelta <= 3; ++vuelta) {
        pintadas = 0;
        // The search asks at every ring it moves, many times between pumps.
        for (int i = 0; i < 1000; ++i)
            ventana.RefrescarCuadritos();
        QCoreApplication::processEvents();
        // A thousand requests must merge into one paint, and each later round must get its own: a
        // map that painted once and then stopped would give 0 in round 2.
        EXPECT_EQ(pintadas, 1) << vuelta;
    }
}

TEST_F(GenerarTest, TheWindowLetsItsEventsInWithinAFewCandidatesOnceItsIntervalPassed)
{
    escuelaGrupos::crear(2);
    TFormGenerar ventana(nullptr, RunGeneracion());
    // The first call reads the clock, and the interval is measured from there.
    ventana.AtenderMensajes();
    for (int vuelta = 1; vuelta <= 3; ++vuelta) {
        bool atendido = false;
        // A timer of zero fires as soon as events are processed, so atendido tells whether the
        // window let them in.
        QTimer::singleShot(0, [&] { atendido = true; });
        // Has to be longer than the window's interval, or no call in the loop would be due to
        // process events.
        QThread::msleep(25);
        // The clock is not read at every candidate; one stretch of CandidatosPorLectura calls must
        // contain a reading.
        for (long long i = 0; i < EngineHost::CandidatosPorLectura && !atendido; ++i)
            ventana.AtenderMensajes();
        EXPECT_TRUE(atendido) << vuelta;
    }
}

// The search counts in bulk the slots it refuses without judging: all but
// the candidate that reads the clock, which still lets the events in.
TEST_F(GenerarTest, CandidatesCountedInBulkLetTheEventsInWhereOneByOneWould)
{
    escuelaGrupos::crear(2);
    TFormGenerar ventana(nullptr, RunGeneracion());
    // Until the clock was first read every candidate acts.
    EXPECT_EQ(ventana.contarSinAtender(10), 0);
    ventana.AtenderMensajes();
    bool atendido = false;
    // Started after the first reading, so nothing but a later one can fire it.
    QTimer::singleShot(0, [&] { atendido = true; });
    QThread::msleep(25);
    EXPECT_EQ(ventana.contarSinAtender(10), 10);
    // The bulk counts add up to one less than CandidatosPorLectura. If that were 64, the calls
    // would accept 10, then 53, then 0, leaving the 64th candidate to AtenderMensajes, which reads
    // the clock. The figure also assumes that the rest fits in the 1000 asked for.
    EXPECT_EQ(ventana.contarSinAtender(1000), EngineHost::CandidatosPorLectura - 11);
    EXPECT_EQ(ventana.contarSinAtender(1000), 0);
    // The interval has passed by now, yet counting in bulk processes no events.
    EXPECT_FALSE(atendido);
    ventana.AtenderMensajes();
    EXPECT_TRUE(atendido);
}

TEST_F(GenerarTest, ButtonsBeforeDuringAfterPararAndAfterTheEnd)
{
    escuelaGrupos::crear(8);
    // With a path set, the end of the run saves the document, which is checked at the end of the
    // test.
    RutaArchivo = carpeta.filePath(QStringLiteral("HORARIO.DAT"));
    NombreArchivo = QStringLiteral("HORARIO");
    RunGeneracion().ModoGeneracion = "PonerTodas";
    ASSERT_TRUE(RunGeneracion().prepararLanzamiento());
    RunGeneracion().IniciarAzar(1);
    TFormGenerar ventana(nullptr, RunGeneracion());
    const auto visibles = [&] {
        QString v;
        // The window is never shown, so isVisible would be false for every button; isHidden tells
        // which ones were hidden on purpose.
        for (QPushButton *b : {ventana.BGenerar, ventana.BParar, ventana.BSigSes, ventana.BSalir})
            v += b->isHidden() ? QString() : b->objectName() + u' ';
        return v.trimmed();
    };
    EXPECT_EQ(visibles(), QStringLiteral("BGenerar BSalir"));

    QStringList durante, trasParar;
    bool anidado = false;
    // Fires inside BGenerarClick below, when the search first lets events in, and so acts as the
    // user during the run.
    QTimer::singleShot(0, &ventana, [&] {
        durante << visibles();
        ventana.BParar->click();
        trasParar << visibles();
        // Generar shown again while the search unwinds: it waits for the run.
        const QStringList antes = sonidos;
        ventana.BGenerar->click();
        // A nested run would show either by a new sound or by the run being over when the click
        // returns; neither may happen.
        anidado = sonidos != antes || !ventana.enCurso();
    });
    ventana.BGenerarClick();

    EXPECT_EQ(durante, QStringList{QStringLiteral("BParar BSigSes")});
    EXPECT_EQ(trasParar, QStringList{QStringLiteral("BGenerar BSalir")});
    EXPECT_FALSE(anidado);
    // The waiting Generar went on with the stopped run to its end.
    EXPECT_EQ(visibles(), QStringLiteral("BSalir"));
    // The stop ran the failure path on the ring in hand; the end sounds twice.
    EXPECT_EQ(sonidos, QStringList({QStringLiteral("nopuedo.wav"), QStringLiteral("eureka.wav"),
                                    QStringLiteral("eureka.wav")}));
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_EQ(ventana.labTextoGen->text(), QStringLiteral(" \n* * *   F I N   * * * "));
    EXPECT_EQ(ventana.labMemDisp->text(), QStringLiteral("1048576"));
    // Saved where the run was made, under the document's name.
    EXPECT_TRUE(QFile::exists(RutaArchivo));
    EXPECT_EQ(Modificado, 0);
    // SetUp does not set these two, so they are emptied here lest later runs save to this path.
    RutaArchivo.clear();
    NombreArchivo.clear();
}

TEST_F(GenerarTest, TheTotalClockStandsStillOnceTheRunHasEnded)
{
    escuelaGrupos::crear(4);
    RunGeneracion().ModoGeneracion = "PonerTodas";
    ASSERT_TRUE(RunGeneracion().prepararLanzamiento());
    RunGeneracion().IniciarAzar(1);
    // The window reads this variable as its clock, so time moves only where the test assigns it.
    std::int64_t ahora = 1000;
    TFormGenerar ventana(nullptr, RunGeneracion(), [&ahora] { return ahora; });
    ahora = 8000;
    ventana.BGenerarClick();
    ASSERT_EQ(ventana.labTextoGen->text(), QStringLiteral(" \n* * *   F I N   * * * "));
    // Counted from the construction at 1000 and not from the press of Generar at 8000: 8000 - 1000
    // = 7000.
    EXPECT_EQ(ventana.OvcClockTotal->transcurrido(), 7000);
    // A clock still running would show 67000 here.
    ahora = 68000;
    EXPECT_EQ(ventana.OvcClockTotal->transcurrido(), 7000);
}

TEST_F(GenerarTest, SalirBeforeAnyRunKeepsTheSettingsShown)
{
    escuelaGrupos::crear(1);
    TFormGenerar ventana(nullptr, RunGeneracion());
    ventana.TrackBarPotencia->setValue(5);
    // Above the limit on purpose: 75 must come out as 59 both in the box and in the settings.
    ventana.EdTiempoMaxSesion->setValue(75);
    ventana.EdTiempoParada->setValue(12);
    // The third level of the first condition, the weight one; leaving the window turns it into 1
    // for both the initial and the minimum value.
    ventana.TreeCondiciones->topLevelItem(0)->child(2)->setCheckState(0, Qt::Checked);
    ventana.BSalir->click();

    const AjustesGeneracion &a = RunGeneracion().ajustes;
    EXPECT_EQ(a.Potencia, 5);
    EXPECT_EQ(a.TiempoMaxSesion, 59);
    EXPECT_EQ(ventana.EdTiempoMaxSesion->value(), 59);
    EXPECT_EQ(a.TiempoParada, 12);
    EXPECT_EQ(a.PonderacionInicial, 1);
    EXPECT_EQ(a.PonderacionMinima, 1);
    // The solution is refreshed on leaving even though nothing was run.
    EXPECT_EQ(soluciones.refrescos, 1);
    EXPECT_EQ(ventana.result(), QDialog::Rejected);
    EXPECT_EQ(ClavesPendientes, 1);
}

TEST_F(GenerarTest, AClosingAskedForDuringTheRunWaitsForItToReturn)
{
    GenerationRun &run = RunGeneracion();
    ASSERT_NO_FATAL_FAILURE(anilloEditadoFuera(run));
    TFormGenerar ventana(nullptr, run);
    // The launcher is not used here, so the pointer that the fake's refresh looks at has to be set
    // by hand.
    FormGenerar = &ventana;
    conVistaCambios(ventana);
    // As after a stop: the single ring is placed without rebuilding the sessions.
    run.EstadoGeneracion = EstadoParar;
    // Both flags start at the failing value, so the test also fails if the preview callback is
    // never called.
    bool enCursoAlResponder = false;
    bool cerradaEnCurso = true;
    // Takes the place of the preview and is called in the middle of the run, which makes it the
    // spot to try closing the window.
    ventana.setVistaCambios([&](int) {
        enCursoAlResponder = ventana.enCurso();
        // Esc and the window manager are refused while the run is on.
        ventana.reject();
        // Counts as closed if close() is accepted, or if the reject() before it had already hidden
        // the window.
        cerradaEnCurso = ventana.close() || !ventana.isVisible();
        return -1; // apply the best combination
    });
    ventana.BGenerarClick();
    FormGenerar = nullptr;

    EXPECT_TRUE(enCursoAlResponder);
    EXPECT_FALSE(cerradaEnCurso);
    EXPECT_GE(Sesiones[std::size_t(SesionEditada)].Inicio, 0);
    EXPECT_EQ(soluciones.refrescos, 1);
    // The refresh must wait until the run has returned, since it would otherwise read sessions
    // still being moved.
    EXPECT_FALSE(soluciones.refrescoConRunEnCurso);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(run.CopiaSesionEditada, -1);
}

TEST_F(GenerarTest, TheAdvancedSearchShowsItsCombinationsInThePreviewAndAppliesTheOneChosen)
{
    for (const bool poner : {true, false}) {
        SCOPED_TRACE(poner ? "Siguiente, Poner" : "Alto");
        // The second round needs an untouched school, so the fixture is taken down and set up
        // again within the test.
        TearDown();
        SetUp();
        GenerationRun &run = RunGeneracion();
        ASSERT_NO_FATAL_FAILURE(anilloEditadoFuera(run));
        TFormGenerar ventana(nullptr, run);
        FormGenerar = &ventana;
        conVistaCambios(ventana);
        run.EstadoGeneracion = EstadoParar;

        int vistos = 0;
        std::vector<std::array<std::int32_t, 3>> segunda;
        // Replaces the execution of modal dialogs: the preview is worked by its buttons without
        // being shown, and any other dialog gets 2 straight away.
        setEjecutorDialogo([&](QDialog &d) {
            auto *preview = qobject_cast<TFormVerCambios *>(&d);
            if (!preview)
                return 2;
            ++vistos;
            // Siguiente needs a second combination to move to.
            EXPECT_GE(run.NumCombinaciones, 2);
            if (!poner) {
                preview->BAlto->click();
                return preview->result();
            }
            preview->BSiguiente->click();
            // The preview starts on combination 0, so one Siguiente leads to index 1. Its moves
            // are copied before Poner, so the check after the run does not depend on what the
            // array holds by then.
            const Combinacion &c = Combinaciones[1];
            for (int i = 0; i < c.NMovimientos; ++i)
                segunda.push_back({c.Movimientos[i][0], c.Movimientos[i][1], c.Movimientos[i][2]});
            preview->BPoner->click();
            return preview->result();
        });
        // Neither TearDown nor SetUp empties the list, so sounds of the first round would be
        // counted in the second.
        sonidos.clear();
        ventana.BGenerarClick();
        // The executor refers to locals of this round and must go before they do.
        setEjecutorDialogo({});
        FormGenerar = nullptr;

        EXPECT_EQ(vistos, 1);
        EXPECT_EQ(sonidos.count(QStringLiteral("eureka.wav")), 2);
        if (poner) {
            ASSERT_FALSE(segunda.empty());
            // A move holds a session and the start of its ring; a negative start is no placement
            // and is skipped. Each session lies two slots further per hour of offset: a start of
            // 12 with Desplazamiento 1 and Pieza 0 gives 14.
            for (const auto &m : segunda)
                if (m[1] >= 0) {
                    const Sesion &p = Sesiones[std::size_t(m[0])];
                    EXPECT_EQ(p.Inicio, m[1] + (p.Desplazamiento + p.Pieza) * 2) << m[0];
                }
            EXPECT_FALSE(ventana.isVisible());
        } else {
            // Alto applies nothing: the ring stays out and the window stays open for another try.
            EXPECT_EQ(Sesiones[std::size_t(SesionEditada)].Inicio, -1);
            EXPECT_EQ(run.EstadoGeneracion, EstadoParar);
            EXPECT_TRUE(ventana.isVisible());
        }
        if (HasFailure())
            return;
    }
}

TEST_F(GenerarTest, UncheckingAdvancedGenerationHidesItsControlsAndThePreview)
{
    escuelaGrupos::crear(1);
    RunGeneracion().ajustes.GenAvanzada = 1;
    TFormGenerar ventana(nullptr, RunGeneracion());
    // isVisible is true only inside a shown window, so the checks below need it on screen.
    ventana.show();
    const char *const avanzados[] = {"BConfGenAv",      "LCombEncontradas",     "labCombEncontradas",
                                     "wwDBEditConfGen", "wwDBNavigatorConfGen", "LMaxCombi",
                                     "EdMaxCombi",      "LSinLimite2"};
    const auto comprobar = [&](bool avanzada) {
        for (const char *nombre : avanzados)
            EXPECT_EQ(ventana.findChild<QWidget *>(QLatin1String(nombre))->isVisible(), avanzada) << nombre;
        // The tree gives up 33 pixels of height to the advanced controls and gets them back when
        // they hide.
        EXPECT_EQ(ventana.TreeCondiciones->height(), avanzada ? 144 : 177);
    };
    comprobar(true);
    // Switched on behind the window's back; going back to the simple search must clear it, as the
    // preview belongs to the advanced one.
    RunGeneracion().ajustes.MostrarCambios = 1;
    ventana.CBGenAvanzada->setChecked(false);
    comprobar(false);
    EXPECT_EQ(RunGeneracion().ajustes.MostrarCambios, 0);
    ventana.CBGenAvanzada->setChecked(true);
    comprobar(true);
    EXPECT_EQ(RunGeneracion().ajustes.GenAvanzada, 1);
}

TEST_F(GenerarTest, TheTreeShowsTheSettingsAndAHandCheckedLevelGivesItsImage)
{
    escuelaGrupos::crear(1);
    struct Caso
    {
        const char *nombre;
        std::function<void(AjustesGeneracion &)> ajustar;
        Condicion condicion;
        // The index of the checked child; -1 when the settings match none of the levels, as with a
        // contiguity of 1.
        int marcado; // -1 none
        int imagen;
    };
    const Caso casos[] = {
        {"ponderacion obligatoria", [](AjustesGeneracion &a) { a.PonderacionInicial = a.PonderacionMinima = 1; },
         Condicion::Ponderacion, 2, 2},
        {"alternancia absoluta", [](AjustesGeneracion &a) { a.AlternanciaInicial = a.AlternanciaMinima = 3; },
         Condicion::Alternancia, 3, 3},
        {"contiguidad sin nivel", [](AjustesGeneracion &a) { a.ContiguidadInicial = a.ContiguidadMinima = 1; },
         Condicion::Contiguidad, -1, 0},
        {"ponderacion alta al final", [](AjustesGeneracion &a) { a.AsigPonderacionAlta = 'F'; },
         Condicion::AsigPonderacionAlta, 2, 5},
        {"edificio", [](AjustesGeneracion &a) { a.EdificioSoloCortes = 0; }, Condicion::EdificioSoloCortes, 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from the default settings, so a change made by an earlier one cannot
        // decide the result.
        RunGeneracion().ajustes = AjustesGeneracion{};
        c.ajustar(RunGeneracion().ajustes);
        TFormGenerar ventana(nullptr, RunGeneracion());
        QTreeWidgetItem *nodo = NodoCondicion(*ventana.TreeCondiciones, c.condicion);
        ASSERT_NE(nodo, nullptr);
        EstadoVentanaGenerar estado;
        LeerArbol(*ventana.TreeCondiciones, estado);
        EXPECT_EQ(estado.nodo(c.condicion).marcado, c.marcado);
        EXPECT_EQ(nodo->data(0, RolImagenCondicion).toInt(), c.imagen);
    }

    // Levels are radio buttons; the node shows the level chosen.
    TFormGenerar ventana(nullptr, RunGeneracion());
    QTreeWidgetItem *alternancia = NodoCondicion(*ventana.TreeCondiciones, Condicion::Alternancia);
    alternancia->child(3)->setCheckState(0, Qt::Checked);
    // Unchecking the chosen level must have no effect, because one level of the group has to stay
    // chosen.
    alternancia->child(3)->setCheckState(0, Qt::Unchecked);
    EstadoVentanaGenerar estado;
    LeerArbol(*ventana.TreeCondiciones, estado);
    EXPECT_EQ(estado.nodo(Condicion::Alternancia).marcado, 3);
    EXPECT_EQ(alternancia->child(0)->checkState(0), Qt::Unchecked);
    // The same level read from the settings gave image 3 in the cases above; checked by hand it
    // gives the level's own image, 7.
    EXPECT_EQ(alternancia->data(0, RolImagenCondicion).toInt(), 7);
    // The change preview is offered.
    QTreeWidgetItem *cambios = NodoCondicion(*ventana.TreeCondiciones, Condicion::MostrarCambios);
    EXPECT_FALSE(cambios->isDisabled());
    EXPECT_EQ(estado.nodo(Condicion::MostrarCambios).marcado, 0);
}

TEST_F(GenerarTest, TheWindowPlacesAsTheHeadlessRunForOneSeed)
{
    escuelaGrupos::crear(12);
    HeadlessHost host;
    GenerationRun sinVentana(host);
    sinVentana.IniciarAzar(1);
    sinVentana.ModoGeneracion = "PonerTodas";
    ASSERT_TRUE(sinVentana.prepararLanzamiento());
    ASSERT_TRUE(EjecutarModo(sinVentana, -1));
    // Copied now, because the second school below overwrites the sessions.
    const std::vector<std::int32_t> esperados = inicios();
    ASSERT_FALSE(esperados.empty());

    escuelaGrupos::crear(12);
    // The window's run must start from the same empty solution as the headless one, and with
    // Modificado at 0 the launch has nothing to ask.
    VaciarSolucion(true);
    Modificado = 0;
    EXPECT_TRUE(lanzar("PonerTodas", generarYSalir));
    // Compared session by session: the window's pumping of events and painting must not alter the
    // order in which random numbers are drawn.
    EXPECT_EQ(inicios(), esperados);
}

TEST_F(GenerarTest, EachGenerarItemLaunchesItsKeyword)
{
    TMainForm principal;
    QStringList lanzados;
    // Records the keyword instead of launching, so no window opens.
    setLanzadorGeneracion([&](const QByteArray &modo) { lanzados << QString::fromLatin1(modo); });
    const char *const lanzadores[] = {"MPonerTodas",    "MPonerNoColocadas", "MPonerEditada", "MPonerAsigMarcadas",
                                      "MMoverNoCondic", "MMoverMarcadas",    "MMoverEditada"};
    const auto accion = [&](const char *nombre) { return principal.findChild<QAction *>(QLatin1String(nombre)); };
    // Only "Asignaturas marcadas." is offered before the data-entry window has looked at the sessions.
    for (const char *nombre : lanzadores)
        EXPECT_EQ(accion(nombre)->isEnabled(), std::string_view(nombre) == "MPonerAsigMarcadas") << nombre;
    for (const char *nombre : lanzadores) {
        // A disabled action ignores trigger(), and most of these start disabled.
        accion(nombre)->setEnabled(true);
        accion(nombre)->trigger();
    }
    setLanzadorGeneracion({});
    EXPECT_EQ(lanzados, QStringList({QStringLiteral("PonerTodas"), QStringLiteral("PonerNoColocadas"),
                                     QStringLiteral("PonerEditada"), QStringLiteral("PonerAsigMarcadas"),
                                     QStringLiteral("MoverNoCondic"), QStringLiteral("MoverMarcadas"),
                                     QStringLiteral("MoverEditada")}));
    // The solution window's entry enables its current session's "Poner".
    EXPECT_FALSE(accion("MPonerActual")->isEnabled());
}

// "Asignaturas marcadas." is offered whenever the Generar menu shows; picked
// before any sessions were built, the run says there is no solution and
// builds or places nothing.
TEST_F(GenerarTest, MarkedLinesWithoutASolutionSayThereIsNoneAndPlaceNothing)
{
    escuelaGrupos::crear(3);
    for (int a = 0; a < NAsigs; ++a)
        Asigs[std::size_t(a)].MARCA = 1;
    // A precondition of the case: marked lines exist, but no sessions have been built from them.
    ASSERT_FALSE(SesionesCreadas);
    const int ultima = UltimaSesion;
    mensajes.answer(IDOK);
    EXPECT_TRUE(lanzar("PonerAsigMarcadas", generarYSalir));
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, fromCp1252("No hay soluci\xF3n en memoria."));
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_FALSE(SesionesCreadas);
    EXPECT_EQ(UltimaSesion, ultima);
}

TEST_F(GenerarTest, TheIncidentsListWrapsLongTextsInItsColumnInBlackOnItsColours)
{
    CrearIncidenciasSiFalta();
    anotarIncidencia(0, "Corta");
    // The sentence takes 50 bytes, so three copies make 150 and the cut at 200 leaves them whole.
    anotarIncidencia(1, QByteArray("No hay suficientes profesores para la conexi\xF3n 12. ").repeated(3).left(200));
    TFormIncidencias lista(nullptr);
    lista.show();
    lista.AbrirTabla();
    ASSERT_EQ(lista.wwDBGrid1->rowCount(), 2);
    EXPECT_EQ(lista.windowTitle(), fromCp1252("Incidencias en la generaci\xF3n"));
    EXPECT_EQ(lista.wwDBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Advertencias"));
    EXPECT_EQ(lista.BImprimir->text(), QStringLiteral("&Imprimir"));
    // A long text wraps into a taller row rather than running out of the column.
    lista.wwDBGrid1->setColumnWidth(0, 150);
    lista.wwDBGrid1->resizeRowsToContents();
    EXPECT_GT(lista.wwDBGrid1->rowHeight(1), 2 * lista.wwDBGrid1->rowHeight(0));
    EXPECT_TRUE(lista.wwDBGrid1->wordWrap());
    const QPalette colores = lista.wwDBGrid1->palette();
    EXPECT_EQ(colores.color(QPalette::Base), QColor(0xFF, 0xFF, 0xF5));
    EXPECT_EQ(colores.color(QPalette::AlternateBase), QColor(0xFD, 0xE6, 0x86));
    EXPECT_EQ(lista.wwDBGrid1->item(1, 0)->foreground().color(), QColor(Qt::black));
    lista.CerrarTabla();
}

TEST_F(GenerarTest, AFailedRingIsTriedAgainAfterTheStopWaitUnlessTheUserStopped)
{
    // One group with 31 hours in a week of 30: one ring cannot be placed.
    escuelaGrupos::crear(1);
    Asig &extra = Asigs[std::size_t(NAsigs)];
    extra = Asigs[5];
    extra.ID = NAsigs;
    setField(extra.NHORAS, "6");
    setField(extra.SESI, "111111");
    ++NAsigs;
    GenerationRun &run = RunGeneracion();
    run.ModoGeneracion = "PonerTodas";
    ASSERT_TRUE(run.prepararLanzamiento());
    run.IniciarAzar(1);
    std::int64_t ahora = 0;
    TFormGenerar ventana(nullptr, run, [&] { return ahora; });
    ventana.EdTiempoParada->setValue(10);
    ventana.BGenerarClick();
    // The first failure happens at time 0, and the counts in the table below include it.
    ASSERT_EQ(sonidos, QStringList{QStringLiteral("nopuedo.wav")});
    EXPECT_TRUE(ventana.labTextoGen->text().contains(QStringLiteral("NO PUEDO COLOCAR")));
    EXPECT_FALSE(ventana.BGenerar->isHidden());

    struct Paso
    {
        std::int64_t ms;
        bool parar; // the user stops the run first
        int fallos;
    };
    // The wait of 10 seconds must be exceeded: 10000 does nothing, 10001 tries again. The next
    // wait counts from that failure, so 10500 is too soon and 20502 is 10501 later. After the
    // user's stop at 20503, not even 40000 brings a new try.
    const Paso pasos[] = {{10000, false, 1}, {10001, false, 2}, {10500, false, 2}, {20502, false, 3},
                          {20503, true, 3},  {40000, false, 3}};
    for (const Paso &p : pasos) {
        SCOPED_TRACE(p.ms);
        ahora = p.ms;
        if (p.parar)
            ventana.BPararClick();
        // Called by hand, so the test does not wait for the real timer.
        ventana.Timer1Timer();
        EXPECT_EQ(sonidos.count(QStringLiteral("nopuedo.wav")), p.fallos);
    }
}

TEST_F(GenerarTest, TheClocksTimeFromTheirStartAndKeepTheLastTimeOnceStopped)
{
    std::int64_t ahora = 1000;
    RelojAnalogico reloj(nullptr, [&] { return ahora; });
    struct Paso
    {
        std::int64_t ms;
        // Null where only time passes and no slot is called.
        void (RelojAnalogico::*accion)();
        std::int64_t transcurrido;
    };
    const Paso pasos[] = {
        {1000, &RelojAnalogico::Start, 0},   {4000, &RelojAnalogico::Start, 3000}, // running: no change
        {6000, &RelojAnalogico::Stop, 5000}, {9000, nullptr, 5000},                // stopped: keeps its time
        {9000, &RelojAnalogico::Start, 0},   {9500, nullptr, 500},                 // a new start from zero
    };
    for (const Paso &p : pasos) {
        SCOPED_TRACE(p.ms);
        ahora = p.ms;
        if (p.accion)
            (reloj.*p.accion)();
        EXPECT_EQ(reloj.transcurrido(), p.transcurrido);
    }
}

TEST_F(GenerarTest, TheNavigatorChoosesTheWeightSetInForce)
{
    escuelaGrupos::crear(1);
    dbase::Table &tabla = DataMod->TablaConfGen;
    tabla.open();
    const struct
    {
        const char *descripcion;
        // The second row has five different values, so weights stored in the wrong place would be
        // noticed.
        int huecos, prohib, prefer, alter, ponder;
    } filas[] = {{"Solo huecos", 100, 0, 0, 0, 0}, {"Todo", 90, 80, 70, 60, 50}};
    for (const auto &f : filas) {
        tabla.append();
        tabla.fieldByName("DESCRIP").setBytes(f.descripcion);
        tabla.fieldByName("HUECOS").setInt(f.huecos);
        tabla.fieldByName("PROHIB").setInt(f.prohib);
        tabla.fieldByName("PREFER").setInt(f.prefer);
        tabla.fieldByName("ALTER").setInt(f.alter);
        tabla.fieldByName("PONDER").setInt(f.ponder);
        tabla.post();
    }
    // The window starts from a closed table, and leaving it must find the same table closed again.
    tabla.close();

    TFormGenerar ventana(nullptr, RunGeneracion());
    const auto boton = [&](const char *nombre) {
        return ventana.wwDBNavigatorConfGen->findChild<QToolButton *>(QLatin1String(nombre));
    };
    boton("wwDBNavigatorConfGenFirst")->click();
    EXPECT_EQ(ventana.wwDBEditConfGen->text(), QStringLiteral("Solo huecos"));
    boton("wwDBNavigatorConfGenNext")->click();
    EXPECT_EQ(ventana.wwDBEditConfGen->text(), QStringLiteral("Todo"));
    // Brings the weights of the row shown into PesosGeneracion; moving the navigator is not relied
    // on for that.
    ventana.LeerCondiciones();
    // In the order HUECOS, PROHIB, PREFER, PONDER, ALTER.
    EXPECT_EQ(std::vector<int>(std::begin(PesosGeneracion), std::end(PesosGeneracion)),
              std::vector<int>({90, 80, 70, 50, 60}));
    ventana.BSalir->click();
    EXPECT_FALSE(tabla.isActive());
}

// The trees of the program folder, in the language of the program: the
// simple search's while "Generación avanzada" is off, the advanced one's
// while it is on; a condition the tree lacks keeps its settings.
TEST_F(GenerarTest, TheTreeComesFromTheFileOfItsSearchInTheCurrentLanguage)
{
    const QString carpetaAnterior = CarpetaPrograma;
    // Set before the window is built, because that is when it looks for its tree.
    CarpetaPrograma = carpeta.path();
    const auto escribir = [&](const char *nombre, const QByteArray &bytes) {
        QFile archivo(carpeta.filePath(QLatin1String(nombre)));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(bytes);
    };
    // Both files derive from the built-in tree cut down to a few conditions. The text replaced
    // includes the line after "Si", so only a "Si" followed by "Obligatoria" changes its image
    // from 1 to 7.
    const ArbolCondiciones incorporado = ArbolCondiciones::Incorporado();
    // Checking "Si" of the weight condition gives its node the image of the file's level.
    escribir("nodos1.tvw", incorporado.Solo(std::array{Condicion::Ponderacion, Condicion::Prohibiciones,
                                                      Condicion::MostrarCambios})
                               .Escribir()
                               .replace("nivel\tSi\t1\nnivel\tObligatoria", "nivel\tSi\t7\nnivel\tObligatoria"));
    escribir("nodos2.tvw", incorporado.Solo(std::array{Condicion::MinimoSesionesProf}).Escribir());
    escribir("Ingles.IDI", "[Otros]\r\nSGenParPonder=Weight\r\nSSi=Yes\r\n");
    IniFile idioma(carpeta.filePath(QStringLiteral("Ingles.IDI")));
    FicheroIdioma = &idioma;
    escuelaGrupos::crear(1);
    AjustesGeneracion &ajustes = RunGeneracion().ajustes;
    // Contiguity is in neither of the two files, so this 2 has to survive both searches and the
    // exit.
    ajustes.ContiguidadMinima = ajustes.ContiguidadInicial = 2;
    ajustes.MinimoSesionesProf = 1;

    {
        // The inner block destroys the window before the language file it reads from is detached.
        TFormGenerar ventana(nullptr, RunGeneracion());
        QTreeWidget &arbol = *ventana.TreeCondiciones;
        ASSERT_EQ(arbol.topLevelItemCount(), 3);
        QTreeWidgetItem *ponderacion = arbol.topLevelItem(0);
        EXPECT_EQ(ponderacion->text(0), QStringLiteral("Weight"));
        EXPECT_EQ(ponderacion->child(1)->text(0), QStringLiteral("Yes"));
        ponderacion->child(1)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(ponderacion->data(0, RolImagenCondicion).toInt(), 7);

        // The switch replaces the tree's contents, so ponderacion must not be used from here on.
        ventana.CBGenAvanzada->setChecked(true);
        ASSERT_EQ(arbol.topLevelItemCount(), 1);
        EXPECT_EQ(CondicionDeNodo(*arbol.topLevelItem(0)), Condicion::MinimoSesionesProf);
        EXPECT_EQ(arbol.topLevelItem(0)->child(1)->checkState(0), Qt::Checked);
        EXPECT_EQ(ajustes.PonderacionInicial, 1) << "the level chosen before the switch is kept";

        ventana.CBGenAvanzada->setChecked(false);
        EXPECT_EQ(arbol.topLevelItemCount(), 3);
        EXPECT_EQ(ajustes.MostrarCambios, 0);
        ventana.BSalir->click();
    }
    EXPECT_EQ(ajustes.ContiguidadMinima, 2);
    EXPECT_EQ(ajustes.ContiguidadInicial, 2);
    EXPECT_EQ(ajustes.MinimoSesionesProf, 1);
    // idioma is a local, so the global pointer has to let go of it before the test returns.
    FicheroIdioma = nullptr;
    CarpetaPrograma = carpetaAnterior;
}

TEST_F(GenerarTest, TheWeightsEditorLeavesTheWeightsOfTheRowItEndsOn)
{
    escuelaGrupos::crear(1);
    dbase::Table &tabla = DataMod->TablaConfGen;
    tabla.open();
    for (const auto &[descripcion, huecos] : {std::pair{"Primera", 10}, {"Segunda", 20}}) {
        tabla.append();
        tabla.fieldByName("DESCRIP").setBytes(descripcion);
        tabla.fieldByName("HUECOS").setInt(huecos);
        tabla.post();
    }
    tabla.close();
    TFormGenerar ventana(nullptr, RunGeneracion());
    bool visto = false;
    // Registered before the click on BConfGenAv, which returns only when the editor has closed.
    AlAbrirse<TFormConfGenAv2>(
        [](TFormConfGenAv2 &editor) {
            EXPECT_EQ(editor.wwDBEditDescrip->text(), QStringLiteral("Primera"));
            editor.findChild<QToolButton *>(QStringLiteral("NavUltimo"))->click();
            // No row was given a PONDER value, so the 33 expected later can come from nowhere but
            // this box.
            editor.wwDBSpinEditPonder->setValue(33);
            editor.BOK->click();
        },
        visto);
    ventana.BConfGenAv->click();
    EXPECT_TRUE(visto);
    // The window follows the editor to the row it ended on, taking HUECOS from the table and
    // PONDER from the edit just made.
    EXPECT_EQ(ventana.wwDBEditConfGen->text(), QStringLiteral("Segunda"));
    EXPECT_EQ(PesosGeneracion[PesoHuecos], 20);
    EXPECT_EQ(PesosGeneracion[PesoPonder], 33);
    ventana.BSalir->click();
}

// The wizard's strength reaches the window its launch opens, and the
// wizard hides while the run goes on.
TEST_F(GenerarTest, TheWizardLaunchesWithItsStrength)
{
    escuelaGrupos::crear(2);
    TMainForm principal;
    MainForm = &principal;
    // The real launcher and wizard are connected here, so the whole path from the menu to the run
    // window is covered.
    setLanzadorGeneracion(LanzarGeneracion);
    setAsistenteGeneracion(AbrirAsistenteGenerar);
    bool vistoAsistente = false, vistoVentana = false;
    AlAbrirse<TFormAsistenteGenerar>(
        [&](TFormAsistenteGenerar &asistente) {
            EXPECT_EQ(asistente.pagina(), 2);
            EXPECT_EQ(principal.AsistenteGenerarActivo, 1);
            asistente.RBMedia2->setChecked(true);
            // Set from inside the wizard's callback and before Siguiente, whose click launches and
            // does not return until the run window closes.
            AlAbrirse<TFormGenerar>(
                [&](TFormGenerar &v) {
                    EXPECT_FALSE(asistente.isVisible());
                    EXPECT_TRUE(v.CBGenAvanzada->isChecked());
                    EXPECT_TRUE(v.BConfGenAv->isVisible());
                    EXPECT_EQ(v.TrackBarPotencia->value(), 4);
                    EXPECT_EQ(v.EdTiempoMaxSesion->value(), 0);
                    EXPECT_TRUE(v.wwDBEditConfGen->text().startsWith(
                        QStringLiteral("M\u00EDnimo de huecos intentando respetar")));
                    v.BSalir->click();
                },
                vistoVentana);
            asistente.BSiguiente->click();
        },
        vistoAsistente);
    principal.MAsistenteGenerarClick(nullptr);
    // The hooks and MainForm are cleared before principal, a local, is destroyed.
    setAsistenteGeneracion({});
    setLanzadorGeneracion({});
    MainForm = nullptr;
    EXPECT_TRUE(vistoAsistente);
    EXPECT_TRUE(vistoVentana);
    EXPECT_EQ(principal.AsistenteGenerarActivo, 0);
    EXPECT_EQ(RunGeneracion().ajustes.GenAvanzada, 1);
    // In the order HUECOS, PROHIB, PREFER, PONDER, ALTER: the weight set chosen by the wizard
    // stays in force after both windows have closed.
    EXPECT_EQ(std::vector<int>(std::begin(PesosGeneracion), std::end(PesosGeneracion)),
              std::vector<int>({100, 80, 50, 100, 50}));
}

} // namespace
