#include "EscuelaGeneracion.h"

#include "generation/Busqueda.h"
#include "generation/Ejecucion.h"
#include "generation/Incidencias.h"
#include "generation/Lanzamiento.h"

#include "core/Anillos.h"
#include "core/Numerar.h"

#include "platform/Mensaje.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"

#include <QTemporaryDir>

#include <functional>
#include <random>

namespace {

using Accion = Temporizador::Accion;

constexpr std::int64_t segundo = 1000;
constexpr std::int64_t minuto = 60 * segundo;

// A run as the launcher and the window drive it, with the incidents table in
// a folder of its own.
class LanzamientoTest : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        // Each case of a table starts with a window and a run never used.
        host = HeadlessHost();
        run = GenerationRun(host);
        ASSERT_TRUE(carpeta.isValid());
        Modificado = 0;
    }

    // Launched in modo and the window opened, as the launcher does it.
    void lanzar(const char *modo, int editada = -1)
    {
        ASSERT_TRUE(PrepararLanzamiento(run, modo, 1));
        PrepararVentana(run, editada, -1);
    }

    // Every grid cell holds -1 or a placed real piece whose time covers it,
    // and every placed real piece holds its cells in the grids of its group,
    // teacher and room: no session lost, none doubled.
    static void rejillasCoherentes()
    {
        const auto cubre = [](std::int32_t s, int x) {
            if (s < 0 || s > UltimaSesion)
                return false;
            const Sesion &p = Sesiones[std::size_t(s)];
            return PiezaReal(p) && p.Inicio >= 0 && x >= p.Inicio && x < p.Inicio + p.Duracion;
        };
        const auto recorrer = [&](const std::vector<Ocupacion> &rejillas, int cuantas, const char *que) {
            for (int e = 0; e < cuantas; ++e) {
                const Ocupacion &o = rejillas[std::size_t(e)];
                for (int capa = 0; capa < o.capas(); ++capa)
                    for (int x = 0; x < SlotsSemana(); ++x) {
                        const std::int32_t s = o.celda(capa, x);
                        ASSERT_TRUE(s == -1 || cubre(s, x)) << que << ' ' << e << " slot " << x << " holds " << s;
                    }
            }
        };
        recorrer(OcupacionGrupos, NGrupos, "group");
        recorrer(OcupacionProfes, NProfes, "teacher");
        recorrer(OcupacionAulas, NAulas, "room");
        for (int s = 0; s <= UltimaSesion; ++s) {
            const Sesion &p = Sesiones[std::size_t(s)];
            if (!PiezaReal(p) || p.Inicio < 0)
                continue;
            for (int x = p.Inicio; x < p.Inicio + p.Duracion; ++x) {
                ASSERT_EQ(OcupacionGrupos[std::size_t(GrupoEfectivo(p))].celda(0, x), s) << s;
                ASSERT_EQ(OcupacionProfes[std::size_t(ProfEfectivo(p))].celda(0, x), s) << s;
                const Ocupacion &aula = OcupacionAulas[std::size_t(AulaEfectiva(p))];
                bool enAula = false;
                for (int capa = 0; capa < aula.capas() && !enAula; ++capa)
                    enAula = aula.celda(capa, x) == s;
                ASSERT_TRUE(enAula) << s;
            }
        }
    }

    // Teacher ANA has two one-hour class lines, for 1A and 1B, that only the
    // first hour of Monday permits: one of them cannot be placed. A third
    // line, of LUIS for 1C, fits anywhere.
    void escuelaConFallo()
    {
        for (const char *g : {"1A", "1B", "1C"})
            grupo(g);
        prof("ANA");
        prof("LUIS");
        aula("A1");
        for (const char *g : {"1A", "1B"}) {
            Asig &a = Asigs[std::size_t(linea({.asig = "MAT", .grup = g, .prof = "ANA", .aula = "A1", .sesi = "1"}))];
            std::strcpy(a.NHORAS, "1");
            std::memset(a.Cuad, 'z', TamCuad);
            a.Cuad[slot(0, 0)] = a.Cuad[slot(0, 1)] = '.';
        }
        std::strcpy(Asigs[std::size_t(linea({.asig = "MAT", .grup = "1C", .prof = "LUIS", .aula = "A1", .sesi = "1"}))]
                        .NHORAS,
                    "1");
    }

    // Three groups and three teachers, each teacher giving each group three
    // subjects of three single hours: 27 of the 30 hours of every group and
    // teacher, so that rings have to be displaced to make room.
    void escuelaDensa()
    {
        const char *grupos[] = {"1A", "1B", "1C"};
        const char *profes[] = {"ANA", "LUIS", "EVA"};
        for (int i = 0; i < 3; ++i) {
            grupo(grupos[i]);
            prof(profes[i]);
            aula(grupos[i]);
        }
        for (int m = 0; m < 9; ++m)
            materia(("M" + std::to_string(m)).c_str());
        for (int g = 0; g < 3; ++g)
            for (int m = 0; m < 9; ++m) {
                const std::string asig = "M" + std::to_string(m);
                const int l = linea({.asig = asig.c_str(), .grup = grupos[g], .prof = profes[(g + m) % 3],
                                     .aula = grupos[g], .sesi = "111"});
                std::strcpy(Asigs[std::size_t(l)].NHORAS, "3");
            }
    }

    QTemporaryDir carpeta;
    dbase::Database base{QString::fromLatin1(AliasIncidencias), carpeta.path()};
};

TEST_F(LanzamientoTest, TheLaunchPreparesTheRunAndEmptiesTheIncidents)
{
    const QString tabla = QString::fromLatin1(TablaIncidencias);
    struct Caso
    {
        const char *modo;
        bool tablaAntes; // Inciden.dbf exists, with a row
        std::uint8_t preguntar;
    };
    for (const Caso &c : {Caso{"PonerTodas", false, 1}, {"ponertodas", true, 0}, {"MoverEditada", true, 0}}) {
        SCOPED_TRACE(c.modo);
        if (c.tablaAntes) {
            CrearIncidenciasSiFalta();
            dbase::Table t(QString::fromLatin1(AliasIncidencias), tabla);
            t.open();
            t.append();
            t.fieldByName("NASIG").setInt(3);
            t.post();
            t.close();
        } else if (base.tableExists(tabla)) {
            base.deleteTable(tabla);
        }
        run.UltimaIntentada = 7;
        run.CacheHorasProf.assign(3, 5);
        PreguntarComprobaciones = 1 - c.preguntar;

        ASSERT_TRUE(PrepararLanzamiento(run, c.modo, 42));
        EXPECT_EQ(run.ModoGeneracion, c.modo);
        EXPECT_EQ(run.UltimaIntentada, -1);
        EXPECT_EQ(PreguntarComprobaciones, c.preguntar);
        ASSERT_EQ(run.CacheHorasProf.size(), std::size_t(MaxProfes));
        EXPECT_TRUE(std::ranges::all_of(run.CacheHorasProf, [](std::int32_t h) { return h == -1; }));
        ASSERT_TRUE(base.tableExists(tabla));
        dbase::Table t(QString::fromLatin1(AliasIncidencias), tabla);
        t.open();
        EXPECT_EQ(t.recordCount(), 0);
        t.close();
    }
    // One seed, one sequence.
    std::vector<int> primera, segunda;
    for (std::vector<int> *v : {&primera, &segunda}) {
        ASSERT_TRUE(PrepararLanzamiento(run, "PonerTodas", 42));
        for (int i = 0; i < 8; ++i)
            v->push_back(run.Azar(1000));
    }
    EXPECT_EQ(primera, segunda);
}

TEST_F(LanzamientoTest, AFreshRunAsksToSaveAChangedSolutionFirst)
{
    struct Caso
    {
        int modificado;
        int respuesta; // 0: no question
        bool genera;
        int salvadas;
    };
    for (const Caso &c : {Caso{0, 0, true, 0}, {1, IDYES, true, 1}, {1, IDNO, true, 0}, {1, IDCANCEL, false, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.modificado << ' ' << c.respuesta);
        TearDown();
        SetUp();
        std::mt19937 azar(2);
        escuela(azar);
        lanzar("PonerTodas");
        Modificado = std::uint8_t(c.modificado);
        ScriptedMessages mensajes;
        if (c.respuesta)
            mensajes.answer(c.respuesta);

        EXPECT_EQ(BGenerarClick(run), c.genera);
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
        if (c.respuesta) {
            ASSERT_EQ(mensajes.shown().size(), 1u);
            EXPECT_EQ(mensajes.shown()[0].text,
                      QStringLiteral("Soluci\u00f3n actual han sido modificada. \u00bfSalvar?"));
            EXPECT_EQ(mensajes.shown()[0].flags, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        }
        EXPECT_EQ(host.salvadas, c.salvadas);
        EXPECT_EQ(host.finales.size(), c.genera ? 1u : 0u);
        EXPECT_EQ(UltimaSesion >= 0, c.genera);
        // Cancel leaves the window waiting, open.
        if (!c.genera) {
            EXPECT_FALSE(host.enMarcha);
        }
        EXPECT_EQ(host.salidas, 0);
        if (HasFailure())
            return;
    }
}

TEST_F(LanzamientoTest, AStopAfterAnyNumberOfPumpsLosesNoSessionAndGenerarGoesOnWhereItStood)
{
    // How many pumps a whole run takes, and which of them come while rings
    // are displaced to make room (an attempt deeper than the first level).
    long long bombeos = 0;
    std::vector<long long> desplazando;
    {
        escuelaDensa();
        lanzar("PonerTodas");
        host.alAtender = [&] {
            if (run.NivelRaiz > 0)
                desplazando.push_back(host.atenciones);
        };
        ASSERT_TRUE(BGenerarClick(run));
        ASSERT_EQ(SesionesSinColocar(), 0);
        bombeos = host.atenciones;
        ASSERT_GT(bombeos, 20);
        ASSERT_FALSE(desplazando.empty());
    }
    std::vector<long long> paradas;
    for (long long n = 1; n < bombeos; n += bombeos / 8)
        paradas.push_back(n);
    for (std::size_t i = 0; i < desplazando.size(); i += std::max<std::size_t>(1, desplazando.size() / 8))
        paradas.push_back(desplazando[i]);

    for (const long long n : paradas) {
        SCOPED_TRACE(n);
        TearDown();
        SetUp();
        escuelaDensa();
        lanzar("PonerTodas");
        int fase = -1;
        host.alAtender = [&] {
            if (host.atenciones == n) {
                fase = run.FaseRepaso;
                BPararClick(run);
            }
        };
        ASSERT_TRUE(BGenerarClick(run));
        rejillasCoherentes();
        ASSERT_GE(fase, 0);
        if (fase != 0) {
            // Parar only ends a phase of the review: the run still ends.
            EXPECT_EQ(host.finales, (std::vector<int>{0}));
            continue;
        }
        EXPECT_TRUE(host.finales.empty());
        EXPECT_FALSE(host.enMarcha);

        // Generar continues: no rebuild and no question, from the ring in hand.
        const int reanudar = run.SesionReanudar;
        const bool pendiente = Sesiones[std::size_t(reanudar)].Inicio < 0;
        const int sesiones = UltimaSesion;
        host.alAtender = nullptr;
        host.progreso.clear();
        ScriptedMessages mensajes;
        ASSERT_TRUE(BGenerarClick(run));
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
        EXPECT_EQ(UltimaSesion, sesiones);
        if (pendiente) {
            ASSERT_FALSE(host.progreso.empty());
            EXPECT_EQ(host.progreso.front(), reanudar);
        }
        EXPECT_EQ(host.finales, (std::vector<int>{0}));
        rejillasCoherentes();
        sinChoques();
        if (HasFailure())
            return;
    }
}

TEST_F(LanzamientoTest, AFailureRestartsByItselfAfterTheWaitWithTheRingThatFailed)
{
    struct Caso
    {
        const char *nombre;
        int tiempoParada;
        bool parar; // Parar pressed after the failure
    };
    for (const Caso &c : {Caso{"ten seconds", 10, false}, {"typed above a minute", 75, false},
                          {"not after Parar", 10, true}}) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        SetUp();
        escuelaConFallo();
        host.ventana().tiempoParada = c.tiempoParada;
        lanzar("PonerTodas");
        host.reloj = 5 * segundo;
        ASSERT_TRUE(BGenerarClick(run));
        ASSERT_EQ(host.fallos.size(), 1u);
        const int fallida = host.fallos[0];
        EXPECT_TRUE(host.finales.empty());
        EXPECT_FALSE(host.enMarcha);
        if (c.parar)
            BPararClick(run);

        const std::int64_t espera = c.parar ? 60 * minuto : c.tiempoParada * segundo;
        host.progreso.clear();
        host.reloj += espera;
        EXPECT_EQ(Timer1Timer(run), Accion::Nada);
        EXPECT_TRUE(host.progreso.empty());
        host.reloj += 1;
        EXPECT_EQ(Timer1Timer(run), c.parar ? Accion::Nada : Accion::Reanudar);
        if (c.parar) {
            EXPECT_TRUE(host.progreso.empty());
        } else {
            ASSERT_FALSE(host.progreso.empty());
            EXPECT_EQ(host.progreso.front(), fallida);
            EXPECT_EQ(host.fallos.size(), 2u); // it still cannot be placed
        }
        if (HasFailure())
            return;
    }
}

// The ring in hand is skipped by the timer once it has been searched for
// longer than TiempoMaxSesion minutes: the walk goes on with the next one,
// but a single ring ends on the failure path.
TEST_F(LanzamientoTest, TheTimeLimitSkipsTheRingInHand)
{
    struct Caso
    {
        const char *modo;
        int tiempoMaxSesion;
        bool salta;
    };
    for (const Caso &c : {Caso{"PonerTodas", 0, false}, {"PonerTodas", 1, true}, {"PonerEditada", 1, true}}) {
        SCOPED_TRACE(::testing::Message() << c.modo << ' ' << c.tiempoMaxSesion);
        TearDown();
        SetUp();
        std::mt19937 azar(3);
        escuela(azar);
        host.ventana().tiempoMaxSesion = c.tiempoMaxSesion;
        const bool editada = std::string_view(c.modo) == "PonerEditada";
        if (editada) {
            // A run that built the sessions, and one ring taken out again.
            lanzar("PonerTodas");
            ASSERT_TRUE(BGenerarClick(run));
            QuitarAnillo(UltimaSesion);
            host.finales.clear();
            host.progreso.clear();
        }
        lanzar(c.modo, UltimaSesion);
        std::vector<Accion> acciones;
        host.alAtender = [&] {
            // The search works on its first ring for hours by the clock.
            if (host.progreso.size() == 1) {
                host.reloj += 61 * segundo;
                acciones.push_back(Timer1Timer(run));
            }
        };
        ASSERT_TRUE(BGenerarClick(run));
        ASSERT_FALSE(acciones.empty());
        EXPECT_EQ(std::ranges::count(acciones, Accion::Saltar) > 0, c.salta);
        const int primera = host.progreso.front();
        if (!c.salta) {
            EXPECT_EQ(host.finales, (std::vector<int>{0}));
        } else if (editada) {
            EXPECT_EQ(host.fallos, (std::vector<int>{primera}));
            EXPECT_TRUE(host.finales.empty());
            EXPECT_LT(Sesiones[std::size_t(primera)].Inicio, 0);
        } else {
            // On down the table, the run ending (its review may place the
            // skipped ring after all).
            ASSERT_GE(host.progreso.size(), 2u);
            EXPECT_LT(host.progreso[1], primera);
            EXPECT_EQ(host.finales, (std::vector<int>{SesionesSinColocar()}));
            EXPECT_TRUE(host.fallos.empty());
        }
        if (HasFailure())
            return;
    }
}

TEST_F(LanzamientoTest, AWindowLeftIdleStartsAFreshRun)
{
    std::mt19937 azar(3);
    escuela(azar);
    host.ventana().tiempoMaxSesion = 1;
    lanzar("PonerTodas");
    host.reloj = 3 * 60 * minuto;
    EXPECT_EQ(Timer1Timer(run), Accion::Nada);
    EXPECT_EQ(run.EstadoGeneracion, EstadoEnMarcha);
    ASSERT_TRUE(BGenerarClick(run));
    EXPECT_EQ(host.finales, (std::vector<int>{0}));
    sinChoques();
}

} // namespace
