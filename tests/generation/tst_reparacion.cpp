#include "EscuelaGeneracion.h"

#include "generation/AjusteExacto.h"
#include "generation/Busqueda.h"
#include "generation/CeldasPropias.h"
#include "generation/Combinaciones.h"
#include "generation/Desplazamiento.h"
#include "generation/Ejecucion.h"
#include "generation/EsperaAjustes.h"
#include "generation/EscaladaFallos.h"
#include "generation/Lanzamiento.h"
#include "generation/Reparacion.h"
#include "generation/Reparto.h"
#include "generation/ReiniciosCamino.h"

#include "core/Anillos.h"

#include "platform/Mensaje.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace {

// The starts of sessions 0 to UltimaSesion.
std::vector<int> inicios()
{
    std::vector<int> v;
    for (int s = 0; s <= UltimaSesion; ++s)
        v.push_back(Sesiones[std::size_t(s)].Inicio);
    return v;
}

class EscaladaTest : public EscuelaGeneracion
{
};

// The strength of the next attempt at a ring after it failed so many times
// in a row from one timetable.
TEST_F(EscaladaTest, ARingFailingAgainFromTheSameTimetableGoesOneStrengthDeeperThenToTheRepair)
{
    const int l = linea({.asig = "MAT"});
    const int a = sesion({.asig = l, .grupo = grupo("1A")});
    const int b = sesion({.asig = l, .grupo = grupo("1B")});
    colocada({.asig = l, .grupo = grupo("1C")}, slot(0, 0));
    struct Caso
    {
        int ventana, fallos, potencia;
        bool reparar, sondear;
    };
    for (const Caso &c : {Caso{2, 0, 2, false, false}, {2, 1, 2, false, false}, {2, 2, 3, false, true},
                          {2, 3, 4, false, false}, {2, 5, 6, false, false}, {2, 6, 6, true, false},
                          {2, 9, 6, true, false}, {6, 1, 6, false, false}, {6, 2, 6, true, false},
                          {5, 2, 6, false, true}, {1, 3, 3, false, false}}) {
        SCOPED_TRACE(std::to_string(c.ventana) + " " + std::to_string(c.fallos));
        EscaladaFallos e;
        for (int i = 0; i < c.fallos; ++i)
            e.fallo(a);
        const EscaladaFallos::Intento intento = e.intento(a, c.ventana);
        EXPECT_EQ(intento.potencia, c.potencia);
        EXPECT_EQ(intento.reparar, c.reparar);
        EXPECT_EQ(intento.sondear, c.sondear);
        // Another ring, or the same one from another timetable, starts over.
        EXPECT_EQ(e.intento(b, c.ventana).potencia, c.ventana);
        ColocarAnillo(b, slot(1, 0));
        EXPECT_EQ(e.intento(a, c.ventana).potencia, c.ventana);
        EXPECT_FALSE(e.intento(a, c.ventana).reparar);
        QuitarAnillo(b);
    }
}

// The fingerprint tells timetables apart by each placed piece's start,
// chosen teacher and chosen room, and by nothing of an unplaced piece.
TEST_F(EscaladaTest, TheFingerprintFollowsEveryPlacedPieceAndNoUnplacedOne)
{
    const int l = linea({.asig = "MAT"});
    const int a = colocada({.asig = l, .grupo = grupo("1A")}, slot(0, 0));
    const int b = sesion({.asig = l, .grupo = grupo("1B")});
    Sesiones[std::size_t(a)].ProfElegido = 3;
    Sesiones[std::size_t(a)].AulaElegida = 5;
    const std::uint64_t antes = FirmaHorario();
    struct Caso
    {
        const char *que;
        int pieza;
        std::int32_t inicio, prof, aula;
        bool cambia;
    };
    const Sesion &pa = Sesiones[std::size_t(a)];
    const Sesion &pb = Sesiones[std::size_t(b)];
    for (const Caso &c : {Caso{"start", a, slot(1, 0), 3, 5, true},
                          {"teacher", a, pa.Inicio, 4, 5, true},
                          {"room", a, pa.Inicio, 3, 6, true},
                          {"teacher and room swapped", a, pa.Inicio, 5, 3, true},
                          {"unplaced piece's teacher and room", b, pb.Inicio, 2, 2, false}}) {
        SCOPED_TRACE(c.que);
        Sesion &p = Sesiones[std::size_t(c.pieza)];
        const Sesion era = p;
        p.Inicio = c.inicio;
        p.ProfElegido = c.prof;
        p.AulaElegida = c.aula;
        EXPECT_EQ(FirmaHorario() != antes, c.cambia);
        p = era;
        EXPECT_EQ(FirmaHorario(), antes);
    }
}

// Once the run has needed the repair, a ring that fails again from the
// same timetable skips the deeper strengths and goes to the repair, and
// then to the highest strength and the repair in turn, so that a ring the
// repair cannot move is not handed back to it for ever; its first failure
// is still tried once more at the window's strength, and a fresh run
// starts over.
TEST_F(EscaladaTest, AfterARepairARingFailingAgainGoesStraightToTheRepairThenInTurnToTheHighestStrength)
{
    const int a = sesion({.asig = linea({.asig = "MAT"}), .grupo = grupo("1A")});
    EscaladaFallos e;
    e.reparacionEmpezada();
    e.fallo(a);
    EXPECT_EQ(e.intento(a, 2).potencia, 2);
    EXPECT_FALSE(e.intento(a, 2).reparar);
    for (const bool reparar : {true, false, true, false}) {
        e.fallo(a);
        EXPECT_EQ(e.intento(a, 2).potencia, PotenciaMaxima);
        EXPECT_EQ(e.intento(a, 2).reparar, reparar);
    }
    e.olvidar();
    e.fallo(a);
    e.fallo(a);
    EXPECT_EQ(e.intento(a, 2).potencia, 3);
    EXPECT_FALSE(e.intento(a, 2).reparar);
}

TEST(LubyTest, TheSequenceRepeatsItselfBeforeEachDoubling)
{
    const std::int64_t esperada[] = {1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8, 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8, 16, 1};
    for (int i = 1; i <= int(std::size(esperada)); ++i)
        EXPECT_EQ(Luby(i), esperada[i - 1]) << i;
    EXPECT_EQ(Luby((1 << 20) - 1), 1 << 19);
}

class ReiniciosCaminoTest : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        a = sesion({.asig = linea({.asig = "MAT"}), .grupo = grupo("1A"), .prof = prof("P")});
        b = sesion({.asig = linea({.asig = "LEN"}), .grupo = grupo("1B"), .prof = prof("Q")});
        c = sesion({.asig = linea({.asig = "FIS"}), .grupo = grupo("1C"), .prof = prof("R")});
        SinColocar.recontar();
    }

    static FotoHorario foto()
    {
        FotoHorario f;
        f.tomar();
        return f;
    }

    int a = -1, b = -1, c = -1;
};

// No budget before a walk has started from somewhere to go back to; then
// the unit times the Luby term of the walk's number.
TEST_F(ReiniciosCaminoTest, TheBudgetOfEachWalkIsTheUnitTimesTheLubyTermOfItsNumber)
{
    ReiniciosCamino r(1000);
    EXPECT_EQ(r.presupuesto(), -1);
    r.empezar();
    for (const std::int64_t esperado : {1000, 1000, 2000, 1000, 1000, 2000, 4000, 1000}) {
        EXPECT_EQ(r.presupuesto(), esperado);
        r.abandonar(foto(), 3, 0);
    }
    EXPECT_EQ(r.reinicios(), 8);
    r.olvidar();
    EXPECT_EQ(r.presupuesto(), -1);
    EXPECT_EQ(r.reinicios(), 0);
}

// A walk's own budget runs from the fewest pieces out it has had: fewer out
// start it again, as many or more do not, and a walk given up starts with
// none noted. Nothing is stalled before a walk has started.
TEST_F(ReiniciosCaminoTest, AWalkStallsOnceItsBudgetOfCandidatesPassesWithNoFewerPiecesOut)
{
    ReiniciosCamino r(1000);
    r.anotarFuera(10, 0);
    EXPECT_FALSE(r.estancado(5000));
    r.empezar();
    struct Paso
    {
        int fuera;
        std::int64_t candidatos;
        bool estancado;
    };
    for (const Paso p : {Paso{10, 0, false}, {10, 999, false}, {12, 1000, true}, {9, 1500, false},
                         {9, 2499, false}, {10, 2500, true}}) {
        r.anotarFuera(p.fuera, p.candidatos);
        EXPECT_EQ(r.estancado(p.candidatos), p.estancado) << p.fuera << " " << p.candidatos;
    }
    r.abandonar(foto(), 9, 0);
    EXPECT_FALSE(r.estancado(2500));
    r.anotarFuera(12, 2600);
    EXPECT_FALSE(r.estancado(3599));
    EXPECT_TRUE(r.estancado(3600));
}

// Repairs that find nowhere to go cost next to no candidates: the walk
// stalls too once it has started the unit of repairs, times the Luby term,
// since the one at which it had the fewest pieces out, and fewer out start
// the count again.
TEST_F(ReiniciosCaminoTest, AWalkStallsOnceItHasStartedItsBudgetOfRepairsWithNoFewerPiecesOut)
{
    ReiniciosCamino r(1000);
    r.empezar();
    const std::int64_t unidad = ReiniciosCamino::ReparacionesPorUnidad;
    const auto reparar = [&](std::int64_t veces, int fuera) {
        for (std::int64_t i = 0; i < veces; ++i) {
            r.reparacionEmpezada();
            r.anotarFuera(fuera, 0);
        }
    };
    // The count runs from the repair at which the walk had the fewest out.
    reparar(unidad, 10);
    EXPECT_FALSE(r.estancado(0));
    reparar(1, 10);
    EXPECT_TRUE(r.estancado(0));
    reparar(1, 9);
    EXPECT_FALSE(r.estancado(0));
    // The third walk's budget is twice the unit.
    r.abandonar(foto(), 9, 0);
    r.abandonar(foto(), 9, 0);
    reparar(2 * unidad, 10);
    EXPECT_FALSE(r.estancado(0));
    reparar(1, 10);
    EXPECT_TRUE(r.estancado(0));
}

// Each walk starts from the timetable the run started with; a run stopped
// with more sessions out than the best timetable a walk given up reached
// goes back to it (the first of equals), and one stopped with no more
// stays as it is.
TEST_F(ReiniciosCaminoTest, WalksStartFromTheStartAndAStoppedRunGoesBackToTheBestGivenUp)
{
    ColocarAnillo(a, slot(0, 0));
    ReiniciosCamino r;
    r.empezar();
    const std::vector<int> inicio = inicios();

    // The first walk reaches a and b placed; the second as many, elsewhere;
    // the third only a, moved.
    ColocarAnillo(b, slot(1, 0));
    r.abandonar(foto(), 1, 5);
    r.caminarDeNuevo();
    EXPECT_EQ(inicios(), inicio);
    ColocarAnillo(b, slot(2, 0));
    r.abandonar(foto(), 1, 7);
    r.caminarDeNuevo();
    EXPECT_EQ(inicios(), inicio);
    QuitarAnillo(a);
    ColocarAnillo(a, slot(3, 0));
    EXPECT_EQ(SinColocar.total(), 2);

    EXPECT_EQ(r.alPararse(), 5);
    EXPECT_EQ(Sesiones[std::size_t(a)].Inicio, slot(0, 0));
    EXPECT_EQ(Sesiones[std::size_t(b)].Inicio, slot(1, 0));
    EXPECT_EQ(Sesiones[std::size_t(c)].Inicio, -1);
    EXPECT_EQ(SinColocar.total(), 1);
    EXPECT_EQ(OcupacionProfes[std::size_t(Sesiones[std::size_t(a)].Prof)].celda(0, slot(3, 0)), -1);
    EXPECT_EQ(OcupacionGrupos[std::size_t(Sesiones[std::size_t(b)].Grupo)].celda(0, slot(1, 0)), b);

    QuitarAnillo(b);
    ColocarAnillo(c, slot(4, 0));
    const std::vector<int> igual = inicios();
    EXPECT_EQ(r.alPararse(), -1);
    EXPECT_EQ(inicios(), igual);
}

// Small schools on which the walk at a fresh program's strength fails and
// its restarts alone would retry the same ring for ever.
class RepararTest : public EscuelaGeneracion
{
protected:
    // Launches "Poner todas" as the window's Generar does, the random draws
    // from semilla, the window at potenciaAvanzada in the advanced search
    // when given; the run goes on as host.alAtender lets it. False when it
    // could not start.
    bool lanzar(unsigned semilla, int potenciaAvanzada = 0)
    {
        run.IniciarAzar(semilla);
        run.ModoGeneracion = "PonerTodas";
        if (!run.prepararLanzamiento())
            return false;
        PrepararVentana(run, -1, -1);
        if (potenciaAvanzada > 0) {
            host.ventana().avanzada = true;
            host.ventana().potencia = potenciaAvanzada;
        }
        return BGenerarClick(run);
    }

    // Places the school as the window would, restarting at once after
    // each failure, and the run ends once; a bound on the judgements stands
    // in for the user.
    // With potenciaAvanzada the window is set to the advanced search at that
    // strength.
    void generar(unsigned semilla, int potenciaAvanzada = 0)
    {
        host.finales.clear();
        host.fallos.clear();
        host.atenciones = 0;
        juiciosConLimiteGastado = 0;
        host.alAtender = [this] {
            juiciosConLimiteGastado += run.exploracionAgotada();
            if (host.atenciones > 3'000'000 && run.EstadoGeneracion == EstadoEnMarcha)
                BPararClick(run);
        };
        ScriptedMessages mensajes;
        ASSERT_TRUE(lanzar(semilla, potenciaAvanzada));
        for (int reinicio = 0; run.temporizador.reanudacionPendiente() && reinicio < 100; ++reinicio) {
            run.EstadoGeneracion = EstadoParar;
            BGenerarClick(run);
        }
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
        EXPECT_EQ(host.finales, (std::vector<int>{0}));
    }

    // Every placed ring, taken out, is judged free to go back to its slot
    // at the lowest levels the settings allow: nothing in its way and no
    // condition broken.
    void reglasCumplidas()
    {
        const AjustesGeneracion &a = run.ajustes;
        std::array<std::int32_t, MaxMover> mover;
        for (int s = UltimaSesion; s >= 0; s = AnilloAnterior(s)) {
            const int primera = PrimeraPiezaAnillo(s);
            if (!PiezaReal(Sesiones[std::size_t(primera)]) || Sesiones[std::size_t(primera)].Inicio < 0)
                continue;
            const int inicio = QuitarAnillo(primera);
            run.NivelMinimoSesiones = 0;
            EXPECT_EQ(SesionesAMover(run, primera, inicio, a.PonderacionMinima, a.AlternanciaMinima,
                                     a.ContiguidadMinima, a.PreferenciasMinima, mover),
                      0)
                << "ring " << primera << " at " << inicio;
            ColocarAnillo(primera, inicio);
            ASSERT_EQ(Sesiones[std::size_t(primera)].Inicio, inicio);
        }
    }

    // Places a school twice, each time in a fresh run from `colocar` (which
    // lays the school out, places it and may check more of its own): every
    // session placed by the rules, and the same timetable both times.
    void mismoHorarioDosVeces(const std::function<void()> &colocar)
    {
        std::vector<int> primera;
        for (int vez = 0; vez < 2; ++vez) {
            TearDown();
            SetUp();
            colocar();
            EXPECT_EQ(SesionesSinColocar(), 0);
            reglasCumplidas();
            if (vez == 0)
                primera = inicios();
            else
                EXPECT_EQ(inicios(), primera);
            if (HasFailure())
                return;
        }
    }

    // Group G's ring R may only stand at A; the ring out may go to A or to
    // B, where two rings stand in its way, each with a free cell elsewhere.
    // Laid out, placed but for the ring out, and the run ready to repair
    // with the random draws from semilla.
    struct UnSoloSlot
    {
        int a, b, libreGrupo, libreProfe;
        int fuera, unica, deGrupo, deProfe;

        // The ring out at B, R at A and the two rings from B at their free cells.
        void comprobarReparada() const
        {
            EXPECT_EQ(Sesiones[std::size_t(unica)].Inicio, a);
            EXPECT_EQ(Sesiones[std::size_t(fuera)].Inicio, b);
            EXPECT_EQ(Sesiones[std::size_t(deGrupo)].Inicio, libreGrupo);
            EXPECT_EQ(Sesiones[std::size_t(deProfe)].Inicio, libreProfe);
        }
    };
    UnSoloSlot unSoloSlot(unsigned semilla)
    {
        UnSoloSlot e{slot(0, 0), slot(1, 0), slot(2, 0), slot(3, 0)};
        const int p = prof("P");
        const int l = lineaEn(p, {e.a, e.b});
        const int g = Asigs[std::size_t(l)].Grupo;
        e.fuera = sesion({.asig = l, .nomAsg = materia("S"), .grupo = g, .prof = p});
        const int r = prof("R");
        e.unica = colocada({.asig = lineaEn(r, {e.a}), .nomAsg = materia("R"), .grupo = g, .prof = r}, e.a);
        const int q = prof("Q");
        e.deGrupo =
            colocada({.asig = lineaEn(q, {e.b, e.libreGrupo}), .nomAsg = materia("D"), .grupo = g, .prof = q}, e.b);
        const int h = lineaEn(p, {e.b, e.libreProfe});
        e.deProfe = colocada({.asig = h, .nomAsg = materia("E"), .grupo = Asigs[std::size_t(h)].Grupo, .prof = p}, e.b);
        preparar();
        run.IniciarAzar(semilla);
        run.EstadoGeneracion = EstadoEnMarcha;
        return e;
    }

    // Slots judged by an advanced search past the bound of its ring.
    long long juiciosConLimiteGastado = 0;

    // The most failures of one ring in a row. A failed attempt undoes
    // what it did, so they all met the same timetable.
    int fallosSeguidos() const
    {
        int mas = 0;
        for (std::size_t i = 0, j = 0; i < host.fallos.size(); i = j) {
            while (j < host.fallos.size() && host.fallos[j] == host.fallos[i])
                ++j;
            mas = std::max(mas, int(j - i));
        }
        return mas;
    }

    static void nHoras(int l, const char *horas) { std::strcpy(Asigs[std::size_t(l)].NHORAS, horas); }

    // A week whose timetable is laid down first: each hour every group
    // meets a teacher at random; a teacher's hour without a class is
    // forbidden to the teacher with `prohibidas` chances in 100, or with
    // `reuniones`, may be a meeting without a group. With `conexion` groups 0
    // and 1 meet teachers 0 and 1 together at the first hour of every day,
    // as one connection. A group's k-th meeting of a day with one teacher is
    // a session of a subject of its own, so a timetable that places every
    // session exists.
    static void semanaSembrada(int grupos, int profes, int prohibidas, unsigned semilla, bool conexion,
                               bool reunion)
    {
        const auto n = [](int i) { return static_cast<std::size_t>(i); };
        std::mt19937 azar(semilla);
        for (int i = 0; i < grupos; ++i)
            grupo(("G" + std::to_string(i)).c_str());
        std::vector<int> t;
        for (int i = 0; i < profes; ++i) {
            t.push_back(prof(("P" + std::to_string(i)).c_str()));
            std::memset(Profes[n(t.back())].Cuad, '.', TamCuad);
        }
        // veces[g][t][k]: the days on which g meets t at least k + 1 times;
        // reunionesDia[t][k] the same for t's meetings without a group.
        std::vector<std::vector<std::array<int, 6>>> veces(n(grupos), std::vector<std::array<int, 6>>(n(profes)));
        std::vector<std::array<int, 6>> reunionesDia(n(profes));
        for (int d = 0; d < NumDias; ++d) {
            std::vector<std::vector<int>> hoy(n(grupos), std::vector<int>(n(profes)));
            std::vector<int> reunionesHoy(n(profes));
            for (int h = 0; h < NumHoras; ++h) {
                std::vector<int> orden(n(profes));
                for (int i = 0; i < profes; ++i)
                    orden[n(i)] = i;
                for (int i = profes - 1; i > 0; --i)
                    std::swap(orden[n(i)], orden[azar() % unsigned(i + 1)]);
                const bool conectada = conexion && h == 0;
                if (conectada)
                    for (int i = 0; i < 2; ++i)
                        std::swap(orden[n(i)], *std::find(orden.begin(), orden.end(), i));
                for (int i = conectada ? 2 : 0; i < grupos; ++i)
                    ++veces[n(i)][n(orden[n(i)])][n(hoy[n(i)][n(orden[n(i)])]++)];
                for (int i = grupos; i < profes; ++i) {
                    const int libre = orden[n(i)];
                    if (int(azar() % 100) < prohibidas) {
                        Entidad &e = Profes[n(t[n(libre)])];
                        e.Cuad[slot(d, 2 * h)] = e.Cuad[slot(d, 2 * h) + 1] = 'z';
                    } else if (reunion && azar() % 2 == 0) {
                        ++reunionesDia[n(libre)][n(reunionesHoy[n(libre)]++)];
                    }
                }
            }
        }
        const auto lineas = [&](const std::string &prefijo, int j, const std::array<int, 6> &dias,
                                const std::string &grupo) {
            for (int k = 0; k < 6; ++k)
                if (dias[n(k)] > 0) {
                    const std::string nombre = prefijo + std::to_string(j) + std::to_string(k);
                    const std::string sesi(n(dias[n(k)]), '1'), profe = "P" + std::to_string(j);
                    materia(nombre.c_str());
                    nHoras(linea({.asig = nombre.c_str(), .grup = grupo.c_str(), .prof = profe.c_str(),
                                  .sesi = sesi.c_str()}),
                           std::to_string(dias[n(k)]).c_str());
                }
        };
        for (int i = 0; i < grupos; ++i)
            for (int j = 0; j < profes; ++j)
                lineas("S" + std::to_string(i) + "_", j, veces[n(i)][n(j)], "G" + std::to_string(i));
        for (int j = 0; j < profes; ++j)
            lineas("R", j, reunionesDia[n(j)], "");
        if (conexion)
            for (int i = 0; i < 2; ++i) {
                const std::string nombre = "C" + std::to_string(i), grupo = "G" + std::to_string(i),
                                  profe = "P" + std::to_string(i);
                materia(nombre.c_str());
                nHoras(linea({.asig = nombre.c_str(), .grup = grupo.c_str(), .prof = profe.c_str(),
                              .sesi = "11111", .sesicon = "11111", .ncon = 1}),
                       "5");
            }
    }
};

// Putting a ring in by taking out one that can stand in for it (of its
// class line, or of another with the same teacher, group and subject) leaves
// the timetable as it was: the repair takes that way only when there is no
// other, and does not chase the twin round the same cells.
TEST_F(RepararTest, ARingGoesInByTakingOutAnotherRingRatherThanItsTwin)
{
    for (const bool mismaLinea : {true, false})
        for (unsigned semilla = 1; semilla <= 8; ++semilla) {
            SCOPED_TRACE(std::to_string(mismaLinea) + " " + std::to_string(semilla));
            TearDown();
            SetUp();
            // Group G meets teacher P once a day, on Monday or Tuesday only;
            // Tuesday's hour is held by teacher Q's session, which may also
            // go to Wednesday.
            const int p = prof("P");
            const int l = lineaEn(p, {slot(0, 0), slot(0, 2), slot(1, 0)});
            const int g = Asigs[std::size_t(l)].Grupo;
            const int gemela = anilloDe(l);
            ColocarAnillo(gemela, slot(0, 0));
            const int otraLinea = mismaLinea ? l : lineaEn(p, {slot(0, 0), slot(0, 2), slot(1, 0)});
            const int fuera = sesion({.asig = otraLinea, .grupo = g, .prof = p});
            const int q = prof("Q");
            const int otra = sesion({.asig = lineaEn(q, {slot(1, 0), slot(2, 0)}), .nomAsg = 1, .grupo = g, .prof = q});
            ColocarAnillo(otra, slot(1, 0));
            preparar();
            run.IniciarAzar(semilla);
            run.EstadoGeneracion = EstadoEnMarcha;
            EXPECT_EQ(Reparar(run, fuera), 1);
            EXPECT_EQ(Sesiones[std::size_t(gemela)].Inicio, slot(0, 0));
            EXPECT_EQ(Sesiones[std::size_t(fuera)].Inicio, slot(1, 0));
            EXPECT_EQ(Sesiones[std::size_t(otra)].Inicio, slot(2, 0));
        }
}

// Group G's ring R may only stand where it stands, at A; the ring out may
// go to A or to B, where two rings stand in its way, each with a free cell
// elsewhere. The chain takes the cheaper way first and puts the ring out at
// A, taking R out; R has nowhere else to go, so keeping it from A for a
// while would only leave it out. It goes back, the ring out goes to B, and
// the two rings there to their free cells.
TEST_F(RepararTest, ARingWithOneSlotTakenOutGoesBackToIt)
{
    for (unsigned semilla = 1; semilla <= 8; ++semilla) {
        SCOPED_TRACE(semilla);
        mismoHorarioDosVeces([&] {
            const UnSoloSlot escuela = unSoloSlot(semilla);
            EXPECT_EQ(Reparar(run, escuela.fuera), 1);
            escuela.comprobarReparada();
        });
        if (HasFailure())
            return;
    }
}

// The repair tried before a deeper strength, on the school above. Within its
// budget it places the ring as the repair does; cut short after its first
// step, which put the ring out at A and took R out, it puts back the
// timetable, the random draws and the walk's counts, the candidates it
// attended left out of the walk's budget.
TEST_F(RepararTest, ARepairTriedWithinABudgetPlacesTheRingOrLeavesEverythingAsItStood)
{
    for (const std::int64_t juicios : {std::int64_t(1), JuiciosSondeo}) {
        SCOPED_TRACE(juicios);
        TearDown();
        SetUp();
        const UnSoloSlot escuela = unSoloSlot(1);
        run.reinicios.anotarFuera(5, 7);
        const std::vector<int> antes = inicios();
        const ReiniciosCamino::Cuentas cuentas = run.reinicios.cuentas();
        std::mt19937_64 azar = run.estadoAzar();
        const std::int64_t candidatos = run.candidatosAtendidos();
        run.SesionReanudar = 3;

        run.juiciosSondeo = juicios;
        const int r = SondearReparacion(run, escuela.fuera);

        EXPECT_GT(run.candidatosAtendidos(), candidatos);
        if (juicios == JuiciosSondeo) {
            EXPECT_EQ(r, 1);
            escuela.comprobarReparada();
            continue;
        }
        EXPECT_EQ(r, -1);
        EXPECT_EQ(inicios(), antes);
        EXPECT_EQ(run.SesionReanudar, 3);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(run.Azar(1000), int(azar() % 1000));
        const ReiniciosCamino::Cuentas despues = run.reinicios.cuentas();
        EXPECT_EQ(despues.menosFuera, cuentas.menosFuera);
        EXPECT_EQ(despues.candidatosMenos, cuentas.candidatosMenos + run.candidatosAtendidos() - candidatos);
        EXPECT_EQ(despues.reparaciones, cuentas.reparaciones);
        EXPECT_EQ(despues.reparacionesMenos, cuentas.reparacionesMenos);
    }
}

// Teacher P keeps four of the five days free. With A on Monday, B's one
// hour, on Wednesday, is refused outright though nothing stands in its
// cells: the repair takes A out, so that P teaches on Wednesday alone.
TEST_F(RepararTest, ARingRefusedOnlyByItsTeachersFreeDaysMovesTheTeachersOtherRings)
{
    for (unsigned semilla = 1; semilla <= 8; ++semilla) {
        SCOPED_TRACE(semilla);
        TearDown();
        SetUp();
        const int p = prof("P");
        std::memcpy(Profes[std::size_t(p)].Pref, "4z0<", 4);
        const int la = lineaEn(p, {slot(0, 0), slot(0, 2), slot(2, 2), slot(2, 4)});
        const int lb = lineaEn(p, {slot(2, 0)});
        const int g = Asigs[std::size_t(la)].Grupo;
        const int a = sesion({.asig = la, .grupo = g, .prof = p});
        const int b = sesion({.asig = lb, .nomAsg = 1, .grupo = g, .prof = p});
        ColocarAnillo(a, slot(0, 0));
        preparar();
        run.IniciarAzar(semilla);
        run.EstadoGeneracion = EstadoEnMarcha;
        std::array<std::int32_t, MaxMover> mover;
        ASSERT_GE(JuzgarEnReparacion(run, b, slot(2, 0), mover), SlotImposible);
        ASSERT_TRUE(std::ranges::all_of(mover, [](std::int32_t m) { return m < 0; }));

        EXPECT_EQ(Reparar(run, b), 1);
        EXPECT_EQ(Sesiones[std::size_t(b)].Inicio, slot(2, 0));
        EXPECT_TRUE(Sesiones[std::size_t(a)].Inicio == slot(2, 2) || Sesiones[std::size_t(a)].Inicio == slot(2, 4))
            << Sesiones[std::size_t(a)].Inicio;
    }
}

// A ring the repair places at once, taken out again: with as many pieces
// out as before, the repair gives the walk up before judging anything once
// the run has offered the walk's budget of slots since, and places the ring
// again while it has not.
TEST_F(RepararTest, ARepairStartedWhenTheWalkHasSpentItsBudgetWithNoFewerOutGivesTheWalkUp)
{
    const int s = anilloDe(lineaEn(prof("P"), {slot(0, 0), slot(1, 0)}));
    preparar();
    for (const int atendidos : {99, 100}) {
        SCOPED_TRACE(atendidos);
        run.reinicios = ReiniciosCamino(100);
        run.reinicios.empezar();
        run.EstadoGeneracion = EstadoEnMarcha;
        EXPECT_EQ(Reparar(run, s), 1);
        QuitarAnillo(s);
        for (int i = 0; i < atendidos; ++i)
            run.atenderCandidato();
        const long long antes = host.atenciones;
        const int dado = atendidos == 100 ? 0 : 1;
        EXPECT_EQ(Reparar(run, s), dado);
        EXPECT_EQ(run.reinicios.reinicios(), 1 - dado);
        EXPECT_EQ(run.EstadoGeneracion, dado ? EstadoEnMarcha : EstadoReiniciar);
        EXPECT_EQ(Sesiones[std::size_t(s)].Inicio >= 0, dado == 1);
        if (!dado) {
            EXPECT_EQ(host.atenciones, antes);
        }
        QuitarAnillo(s);
    }
}

// Eight rings of one group trade eight cells round with a ninth, which alone
// may also go to a cell where two rings stand in its way (one of its group,
// one of its teacher), each with a free cell elsewhere. Taking out one ring
// in the round is always cheaper by pieces than taking out those two, so a
// chain weighing pieces alone goes round the same rings for ever; a chain
// that weighs in how often it took a ring out leaves the round and places
// every ring, the same way for the same seed. The way out takes three steps
// with no better timetable on the way: a chain sent back to its best one
// after a single such step, and then after each twice as many, still finds
// it, each ring where it stood at the best.
TEST_F(RepararTest, AChainTradingPlacesRoundTheSameRingsLeavesTheRoundForTheWayOut)
{
    // Days 0 to 3, hours 0 and 1.
    const std::initializer_list<int> ronda = {slot(0, 0), slot(0, 2), slot(1, 0), slot(1, 2),
                                              slot(2, 0), slot(2, 2), slot(3, 0), slot(3, 2)};
    const int salida = slot(4, 0), libreGrupo = slot(4, 4), libreProfe = slot(3, 6);
    const auto colocar = [&](unsigned semilla, std::int64_t excursion) {
        const int p = prof("P");
        const int l = lineaEn(p, {slot(0, 0), slot(0, 2), slot(1, 0), slot(1, 2), slot(2, 0), slot(2, 2),
                                  slot(3, 0), slot(3, 2), salida});
        const int g = Asigs[std::size_t(l)].Grupo;
        const int fuera = sesion({.asig = l, .nomAsg = materia("S"), .grupo = g, .prof = p});
        std::vector<int> anillos{fuera};
        for (const int x : ronda) {
            const std::string n = "A" + std::to_string(x);
            const int q = prof(n.c_str());
            anillos.push_back(colocada(
                {.asig = lineaEn(q, ronda), .nomAsg = materia(n.c_str()), .grupo = g, .prof = q}, x));
        }
        const int q = prof("Q");
        anillos.push_back(colocada(
            {.asig = lineaEn(q, {salida, libreGrupo}), .nomAsg = materia("D"), .grupo = g, .prof = q}, salida));
        const int h = lineaEn(p, {salida, libreProfe});
        anillos.push_back(
            colocada({.asig = h, .nomAsg = materia("E"), .grupo = Asigs[std::size_t(h)].Grupo, .prof = p}, salida));
        preparar();
        int juicios = 0;
        host.alAtender = [&] {
            if (++juicios == 20000)
                BPararClick(run);
        };
        run.IniciarAzar(semilla);
        run.EstadoGeneracion = EstadoEnMarcha;
        EXPECT_EQ(Reparar(run, fuera, excursion), 1);
        host.alAtender = nullptr;
        EXPECT_EQ(Sesiones[std::size_t(fuera)].Inicio, salida);
        EXPECT_EQ(Sesiones[std::size_t(anillos.end()[-2])].Inicio, libreGrupo);
        EXPECT_EQ(Sesiones[std::size_t(anillos.back())].Inicio, libreProfe);
        EXPECT_EQ(SesionesSinColocar(), 0);
        reglasCumplidas();
    };
    for (const std::int64_t excursion : {PasosExcursion, std::int64_t(1)})
        for (unsigned semilla = 1; semilla <= 8; ++semilla) {
            SCOPED_TRACE(std::to_string(excursion) + " " + std::to_string(semilla));
            mismoHorarioDosVeces([&] { colocar(semilla, excursion); });
            if (HasFailure())
                return;
        }
}

// Teacher P teaches Monday's first hour; the ring out, P's too, may only go
// to Monday's third, which leaves P an hour's gap. The repair tried first
// places it in the simple search, and in the advanced search while the gap
// stays within the hours allowed; beyond them everything stands as before.
TEST_F(RepararTest, ARepairTriedFirstInTheAdvancedSearchMayNotAddMoreTeachersGapsThanAllowed)
{
    struct Caso
    {
        bool avanzada;
        int horasHueco;
        int resultado;
    };
    for (const Caso &c : {Caso{false, 0, 1}, Caso{true, 1, 1}, Caso{true, 0, -1}}) {
        SCOPED_TRACE(std::to_string(c.avanzada) + " " + std::to_string(c.horasHueco));
        TearDown();
        SetUp();
        const int p = prof("P");
        const int primera = colocada({.asig = lineaEn(p, {slot(0, 0)}), .nomAsg = materia("A"), .grupo = grupo("G"), .prof = p},
                                     slot(0, 0));
        const int fuera =
            sesion({.asig = lineaEn(p, {slot(0, 4)}), .nomAsg = materia("B"), .grupo = grupo("G"), .prof = p});
        preparar();
        run.IniciarAzar(1);
        run.EstadoGeneracion = EstadoEnMarcha;
        run.ajustes.GenAvanzada = c.avanzada;
        run.horasHuecoSondeo = c.horasHueco;

        EXPECT_EQ(SondearReparacion(run, fuera), c.resultado);
        EXPECT_EQ(Sesiones[std::size_t(primera)].Inicio, slot(0, 0));
        EXPECT_EQ(Sesiones[std::size_t(fuera)].Inicio, c.resultado == 1 ? slot(0, 4) : -1);
        EXPECT_EQ(HuecosProfesores(run), c.resultado == 1 ? 1 : 0);
    }
}

// A run stopped during a chain, before it has placed every ring, ends with
// the timetable with the fewest pieces unplaced the chain reached, the first
// of equals, as it stood then: the starts and the rooms chosen, and every
// ring placed by the rules.
TEST_F(RepararTest, ARunStoppedDuringAChainEndsWithTheBestTimetableItReached)
{
    struct Caso
    {
        int grupos, profes, prohibidas;
        unsigned semilla;
        bool conexion, reuniones;
        int juicios; // of the chain before it is stopped
    };
    // Each chain is stopped before it has placed every ring; the third
    // has just taken out more rings than it put in.
    const Caso casos[] = {{5, 8, 50, 1, true, false, 40},
                          {5, 6, 60, 1, false, false, 40},
                          {5, 6, 60, 1, false, false, 150},
                          {5, 6, 50, 5, false, true, 60},
                          {5, 8, 50, 2, true, false, 60}};
    struct Estado
    {
        int sinColocar = 0;
        std::vector<std::pair<int, int>> piezas; // start, and room when placed
        bool operator==(const Estado &) const = default;
    };
    const auto estado = [] {
        Estado e{SesionesSinColocar(), {}};
        for (int s = 0; s <= UltimaSesion; ++s) {
            const Sesion &p = Sesiones[std::size_t(s)];
            e.piezas.emplace_back(p.Inicio, p.Inicio >= 0 ? p.AulaElegida : Ninguno);
        }
        return e;
    };
    // Cases stopped in another timetable than their best, and with more
    // pieces unplaced than it.
    int otroAlPararse = 0, peorAlPararse = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.semilla) + " " + std::to_string(c.juicios));
        TearDown();
        SetUp();
        semanaSembrada(c.grupos, c.profes, c.prohibidas, c.semilla, c.conexion, c.reuniones);
        // The walk runs until a ring fails again from the same timetable
        // and is stopped there: that ring, out, is where a repair starts.
        // The strengths are climbed alone, so that the stop comes in a
        // search and not in a repair tried before it.
        run.juiciosSondeo = 0;
        int anillo = -1;
        host.fallos.clear();
        host.alAtender = [&] {
            if (host.fallos.size() >= 2 && host.fallos.back() == host.fallos.end()[-2] && anillo < 0) {
                anillo = host.fallos.back();
                BPararClick(run);
            }
        };
        ScriptedMessages mensajes;
        ASSERT_TRUE(lanzar(7));
        for (int reinicio = 0; anillo < 0 && run.temporizador.reanudacionPendiente() && reinicio < 100; ++reinicio) {
            run.EstadoGeneracion = EstadoParar;
            BGenerarClick(run);
        }
        ASSERT_GE(anillo, 0);
        ASSERT_LT(Sesiones[std::size_t(anillo)].Inicio, 0);

        // The chain again, watched at every judgement, stopped at the last.
        Estado mejor = estado(), ahora;
        int juicios = 0;
        host.alAtender = [&] {
            ahora = estado();
            if (ahora.sinColocar < mejor.sinColocar)
                mejor = ahora;
            if (++juicios == c.juicios)
                BPararClick(run);
        };
        run.EstadoGeneracion = EstadoEnMarcha;
        EXPECT_EQ(Reparar(run, anillo), 0);
        ASSERT_EQ(juicios, c.juicios);
        otroAlPararse += !(ahora == mejor);
        peorAlPararse += ahora.sinColocar > mejor.sinColocar;
        host.alAtender = nullptr;
        EXPECT_TRUE(estado() == mejor) << estado().sinColocar << " unplaced, best " << mejor.sinColocar;
        EXPECT_EQ(SinColocar.total(), SesionesSinColocar());
        reglasCumplidas();
    }
    EXPECT_EQ(otroAlPararse, int(std::size(casos)));
    EXPECT_GT(peorAlPararse, 0);
}

// The repair and the exact fit leave a slot unjudged when the rings in the
// out ring's own cells there cost more than may be spent: that holds only if
// every judgement that places the ring moves all of them, those of one piece
// in its first piece's cells and those of any number of pieces in the cells
// of any of its pieces, each named by a piece of its own.
TEST_F(RepararTest, EveryRingInAnOutRingsOwnCellsIsMovedByAJudgementThatPlacesIt)
{
    struct Caso
    {
        unsigned semilla;
        bool conexion, reuniones;
    };
    int primeraPieza = 0, deVarias = 0;
    for (const Caso &c : {Caso{1, true, false}, {5, false, true}, {2, true, false}, {3, false, false}}) {
        SCOPED_TRACE(c.semilla);
        TearDown();
        SetUp();
        semanaSembrada(5, 8, 50, c.semilla, c.conexion, c.reuniones);
        // The walk, stopped at its first failure: most rings placed.
        host.alAtender = [&] {
            if (!host.fallos.empty())
                BPararClick(run);
        };
        ScriptedMessages mensajes;
        ASSERT_TRUE(lanzar(7));
        host.alAtender = nullptr;
        run.EstadoGeneracion = EstadoEnMarcha;

        CeldasPropias propias;
        std::vector<std::int32_t> lista(std::size_t(MaxSlots), -1);
        std::array<std::int32_t, MaxMover> mover;
        const auto movido = [&](std::int32_t q) {
            return std::ranges::any_of(mover, [&](std::int32_t m) { return m >= 0 && MismoAnillo(m, q); });
        };
        for (int s = 0; s <= UltimaSesion; ++s) {
            const Sesion &p = Sesiones[std::size_t(s)];
            if (PrimeraPiezaAnillo(s) != s || !PiezaReal(p) || p.Inicio >= 0)
                continue;
            propias.preparar(s);
            const int n = CeldasCandidatas(run, s, lista);
            for (int k = 0; k < n; ++k) {
                const int t = lista[std::size_t(k)];
                if (JuzgarEnReparacion(run, s, t, mover) >= SlotImposible)
                    continue;
                propias.recorrer(t, [&](std::int32_t anillo) {
                    ++primeraPieza;
                    EXPECT_NE(std::ranges::find(mover, anillo), mover.end()) << "ring " << s << " slot " << t;
                });
                std::vector<std::int32_t> vistas;
                propias.recorrerAnillos(t, [&](std::int32_t q, bool sola) {
                    deVarias += !sola;
                    EXPECT_EQ(sola, Sesiones[std::size_t(q)].Siguiente == q);
                    EXPECT_TRUE(movido(q)) << "ring " << s << " slot " << t << " piece " << q;
                    EXPECT_TRUE(std::ranges::none_of(vistas, [&](std::int32_t v) { return MismoAnillo(v, q); }))
                        << "ring of piece " << q << " met twice";
                    vistas.push_back(q);
                });
            }
        }
    }
    EXPECT_GT(primeraPieza, 100);
    EXPECT_GT(deVarias, 0);
}

TEST_F(RepararTest, TheSchoolsTheSearchAloneCannotFinishEndWithEverySessionPlacedByTheRules)
{
    struct Caso
    {
        const char *escuela;
        int grupos, profes, prohibidas;
        unsigned semilla;
        bool conexion, reuniones;
        bool reparacion; // every strength fails there too
    };
    const Caso casos[] = {{"a tight week", 5, 6, 50, 3, false, false, false},
                          {"a connection", 5, 8, 50, 1, true, false, false},
                          {"sessions without a group", 5, 6, 50, 1, false, true, false},
                          {"a week only the repair finishes", 5, 6, 50, 11, false, true, true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.escuela);
        mismoHorarioDosVeces([&] {
            semanaSembrada(c.grupos, c.profes, c.prohibidas, c.semilla, c.conexion, c.reuniones);
            // The last week climbs the strengths alone, the repair coming
            // after the highest.
            if (c.reparacion)
                run.juiciosSondeo = 0;
            generar(7);
            // The restart alone met the same failure again; in the last
            // week so did every strength up to the highest.
            EXPECT_NE(std::adjacent_find(host.fallos.begin(), host.fallos.end()), host.fallos.end());
            if (c.reparacion) {
                EXPECT_GE(fallosSeguidos(), 2 + PotenciaMaxima - AjustesGeneracion{}.Potencia);
            }
        });
        if (HasFailure())
            return;
    }
}

// The advanced search at the highest strength explores a deep tree for each
// ring of a tight week; with a small bound on each ring's work it judges
// nothing past the bound, and the week is still placed whole by the rules.
TEST_F(RepararTest, TheAdvancedSearchWithinItsBoundPlacesATightWeekWhole)
{
    struct Caso
    {
        const char *escuela;
        unsigned semilla;
        bool conexion;
    };
    for (const Caso &c : {Caso{"a tight week", 3, false}, Caso{"a connection", 1, true}}) {
        SCOPED_TRACE(c.escuela);
        mismoHorarioDosVeces([&] {
            semanaSembrada(5, 6 + 2 * c.conexion, 50, c.semilla, c.conexion, false);
            run.desplazamientosAnillo = 50;
            generar(7, 6);
            EXPECT_EQ(run.potenciaAlcanzada(), 6);
            EXPECT_EQ(juiciosConLimiteGastado, 0);
        });
        if (HasFailure())
            return;
    }
}

// A connection of two one-hour rings: line A (group G, teacher ANA) has a
// piece in both, line B (group H, teacher LUIS, who comes on Tuesday only)
// in the first only. Teacher P may teach on Tuesday only, hours 1 to 5, and
// fills them with group G. So the ring of A and B takes Tuesday's first
// hour, and A's other ring must go on another day.
TEST_F(RepararTest, AConnectionsRingWithoutTheLineOfAnAbsentTeacherIsPlacedOnTheOtherDays)
{
    const auto soloMartes = [](int t, int desde) {
        Entidad &e = Profes[std::size_t(t)];
        std::memset(e.Cuad, 'z', TamCuad);
        std::memset(e.Cuad + slot(1, desde), '.', std::size_t(2 * NumHoras - desde));
    };
    std::vector<int> primera;
    for (const unsigned semilla : {1u, 2u, 3u, 1u}) {
        SCOPED_TRACE(semilla);
        TearDown();
        SetUp();
        grupo("G");
        grupo("H");
        prof("ANA");
        soloMartes(prof("LUIS"), 0);
        soloMartes(prof("P"), 2);
        for (const char *m : {"A", "B", "P1", "P2", "P3", "P4", "P5"})
            materia(m);
        nHoras(linea({.asig = "A", .grup = "G", .prof = "ANA", .sesi = "11", .sesicon = "11", .ncon = 1}), "2");
        nHoras(linea({.asig = "B", .grup = "H", .prof = "LUIS", .sesi = "1", .sesicon = "1", .ncon = 1}), "1");
        for (const char *m : {"P1", "P2", "P3", "P4", "P5"})
            nHoras(linea({.asig = m, .grup = "G", .prof = "P", .sesi = "1"}), "1");
        generar(semilla);
        EXPECT_EQ(SesionesSinColocar(), 0);
        reglasCumplidas();
        if (primera.empty()) {
            primera = inicios();
        } else if (semilla == 1) {
            EXPECT_EQ(inicios(), primera);
        }
        if (HasFailure())
            return;
    }
}

// Schools on which the repair after the highest strength, given a budget of
// a single judgement, gives walks up. The strengths are climbed alone there:
// a repair tried before them never gives a walk up.
struct EscuelaSembrada
{
    int grupos, profes, prohibidas;
    unsigned semilla;
    bool conexion, reuniones;
};
constexpr EscuelaSembrada ConReinicios[] = {{6, 7, 50, 7, false, true}, {6, 7, 60, 8, false, true}};

// Each walk after one given up starts from the document as it was, so the
// run still ends with every session placed by the rules, and one seed still
// gives one timetable.
TEST_F(RepararTest, AWalkGivenUpStartsAgainFromTheDocumentAndTheRunStillPlacesEverySession)
{
    for (const EscuelaSembrada &c : ConReinicios) {
        SCOPED_TRACE(c.semilla);
        mismoHorarioDosVeces([&] {
            semanaSembrada(c.grupos, c.profes, c.prohibidas, c.semilla, c.conexion, c.reuniones);
            run.reinicios = ReiniciosCamino(1);
            run.juiciosSondeo = 0;
            generar(7);
            EXPECT_GT(run.reinicios.reinicios(), 0);
            EXPECT_EQ(SinColocar.total(), 0);
        });
        if (HasFailure())
            return;
    }
}

// A run stopped early in the walk that follows one given up ends with the
// best timetable the walk given up reached, not with the few sessions the
// new walk has placed so far.
TEST_F(RepararTest, ARunStoppedAfterAWalkWasGivenUpEndsWithTheBestTimetableOfThatWalk)
{
    const EscuelaSembrada &c = ConReinicios[0];
    semanaSembrada(c.grupos, c.profes, c.prohibidas, c.semilla, c.conexion, c.reuniones);
    run.reinicios = ReiniciosCamino(1);
    run.juiciosSondeo = 0;
    int alPararse = -1;
    host.alAtender = [&] {
        if (alPararse < 0 && run.reinicios.reinicios() == 1) {
            alPararse = SesionesSinColocar();
            BPararClick(run);
        }
    };
    ScriptedMessages mensajes;
    ASSERT_TRUE(lanzar(7));
    for (int reinicio = 0; run.temporizador.reanudacionPendiente() && run.ParadaUsuario == 0 && reinicio < 100;
         ++reinicio) {
        run.EstadoGeneracion = EstadoParar;
        BGenerarClick(run);
    }
    host.alAtender = nullptr;
    // Stopped at the new walk's first judgement: nothing of it placed yet.
    ASSERT_EQ(alPararse, UltimaSesion + 1);
    EXPECT_LT(SesionesSinColocar(), alPararse / 10);
    EXPECT_EQ(SinColocar.total(), SesionesSinColocar());
    EXPECT_TRUE(host.finales.empty());
    reglasCumplidas();
}

// Teacher P may teach only the first hour of Monday, Tuesday and Wednesday,
// and has three one-hour rings for them: A may go on Monday or Tuesday, B
// on Monday only, C on any of the three, where on Wednesday ring D of
// teacher Q and C's group stands in the way (D may also go on Thursday).
class AjusteExactoTest : public EscuelaGeneracion
{
protected:
    void semana(std::initializer_list<int> horasProf, std::initializer_list<int> horasA, const char *pref = "")
    {
        p = prof("P");
        Entidad &e = Profes[std::size_t(p)];
        std::memcpy(e.Pref, pref, std::strlen(pref));
        std::memset(e.Cuad, 'z', TamCuad);
        for (const int x : horasProf)
            e.Cuad[x] = e.Cuad[x + 1] = '.';
        a = anilloDe(lineaEn(p, horasA));
        b = anilloDe(lineaEn(p, {slot(0, 0)}));
        const int lc = lineaEn(p, {slot(0, 0), slot(1, 0), slot(2, 0)});
        c = anilloDe(lc);
        const int q = prof("Q");
        const int ld = lineaEn(q, {slot(2, 0), slot(3, 0)});
        Asigs[std::size_t(ld)].Grupo = Asigs[std::size_t(lc)].Grupo;
        d = anilloDe(ld);
        ColocarAnillo(a, slot(0, 0));
        ColocarAnillo(c, slot(1, 0));
        ColocarAnillo(d, slot(2, 0));
        preparar();
        run.IniciarAzar(1);
        run.EstadoGeneracion = EstadoEnMarcha;
    }

    int p = -1, a = -1, b = -1, c = -1, d = -1;
};

TEST_F(AjusteExactoTest, ATeacherIsTightWhenItsPiecesNeedEveryCellItMayUse)
{
    struct Caso
    {
        std::initializer_list<int> horasProf;
        bool justo;
    };
    for (const Caso &k : {Caso{{slot(0, 0), slot(1, 0), slot(2, 0)}, true},
                          Caso{{slot(0, 0), slot(1, 0), slot(2, 0), slot(3, 0)}, false}}) {
        SCOPED_TRACE(k.justo);
        TearDown();
        SetUp();
        semana(k.horasProf, {slot(0, 0), slot(1, 0)});
        EXPECT_EQ(ProfesJustos(run, b), k.justo ? std::vector<std::int32_t>{p} : std::vector<std::int32_t>{});
        // Q, with a week to spare, never is.
        EXPECT_EQ(ProfesJustos(run, d), std::vector<std::int32_t>{});
    }
}

// P may teach two hours on each of Monday to Wednesday and one on Thursday
// and Friday, and its rings take three: tight only when its hard conditions
// keep the two short days free, so that its pieces fill half of the rest.
TEST_F(AjusteExactoTest, ATeacherWhoKeepsWholeDaysFreeIsTightOnceItsPiecesFillHalfOfTheDaysLeft)
{
    struct Caso
    {
        const char *pref;
        bool justo;
    };
    for (const Caso &k : {Caso{"", false}, Caso{"2z0<", true}, Caso{"3x0<", true}, Caso{"1z0<", false},
                          Caso{"2z04", false}, Caso{"2p0<", false}}) {
        SCOPED_TRACE(k.pref);
        TearDown();
        SetUp();
        semana({slot(0, 0), slot(0, 2), slot(1, 0), slot(1, 2), slot(2, 0), slot(2, 2), slot(3, 0), slot(4, 0)},
               {slot(0, 0), slot(1, 0)}, k.pref);
        EXPECT_EQ(ProfesJustos(run, b), k.justo ? std::vector<std::int32_t>{p} : std::vector<std::int32_t>{});
    }
}

TEST_F(AjusteExactoTest, ATightTeachersRingsArePlacedTogetherTakingOutOnlyWhatStandsInTheWay)
{
    semana({slot(0, 0), slot(1, 0), slot(2, 0)}, {slot(0, 0), slot(1, 0)});
    std::vector<AnilloSacado> sacados;
    ASSERT_TRUE(AjustarProfe(run, p, 1000, sacados));
    EXPECT_EQ(Sesiones[std::size_t(b)].Inicio, slot(0, 0));
    EXPECT_EQ(Sesiones[std::size_t(a)].Inicio, slot(1, 0));
    EXPECT_EQ(Sesiones[std::size_t(c)].Inicio, slot(2, 0));
    EXPECT_EQ(Sesiones[std::size_t(d)].Inicio, -1);
    ASSERT_EQ(sacados.size(), 1u);
    EXPECT_EQ(sacados[0].anillo, d);
    EXPECT_EQ(sacados[0].inicio, slot(2, 0));
}

// With A and B both on Monday only no fit exists, and a search cut short
// finds none either: the timetable is left exactly as it was.
TEST_F(AjusteExactoTest, ATightOwnerWithNoFitLeavesTheTimetableAsItWas)
{
    for (const int limite : {1000, 2}) {
        SCOPED_TRACE(limite);
        TearDown();
        SetUp();
        semana({slot(0, 0), slot(1, 0), slot(2, 0)}, {slot(0, 0)});
        const std::vector<Sesion> antes(Sesiones.begin(), Sesiones.begin() + UltimaSesion + 1);
        std::vector<AnilloSacado> sacados;
        EXPECT_FALSE(AjustarProfe(run, p, limite, sacados));
        EXPECT_TRUE(sacados.empty());
        for (int s = 0; s <= UltimaSesion; ++s)
            EXPECT_EQ(std::memcmp(&Sesiones[std::size_t(s)], &antes[std::size_t(s)], sizeof(Sesion)), 0) << s;
        EXPECT_EQ(OcupacionProfes[std::size_t(p)].celda(0, slot(0, 0)), a);
        EXPECT_EQ(OcupacionProfes[std::size_t(p)].celda(0, slot(1, 0)), c);
        EXPECT_EQ(OcupacionProfes[std::size_t(p)].celda(0, slot(2, 0)), -1);
        EXPECT_EQ(OcupacionGrupos[std::size_t(GrupoEfectivo(Sesiones[std::size_t(c)]))].celda(0, slot(2, 0)), d);
    }
}

// A fit waits until the chain has gone a while without gain; one the chain
// gained nothing from waits twice as long before the next; a better
// timetable reached since the last try brings the wait back to its start.
// Each teacher keeps a wait of its own.
// A placed ring judged where it stands is out while it is judged, and
// then back at its start with its rooms, counted among the placed again.
TEST_F(AjusteExactoTest, ARingJudgedWhereItStandsIsPutBackAsItWasAndCountedPlaced)
{
    semana({slot(0, 0), slot(1, 0), slot(2, 0)}, {slot(0, 0), slot(1, 0)});
    SinColocar.recontar();
    const int fuera = SinColocar.total();
    const Sesion antes = Sesiones[std::size_t(a)];
    int juzgadoEn = -1;
    EXPECT_EQ(FueraDeSuSitio(a,
                             [&](int inicio) {
                                 juzgadoEn = inicio;
                                 EXPECT_LT(Sesiones[std::size_t(a)].Inicio, 0);
                                 Sesiones[std::size_t(a)].AulaElegida = 3;
                                 return 7;
                             }),
              7);
    EXPECT_EQ(juzgadoEn, slot(0, 0));
    EXPECT_EQ(Sesiones[std::size_t(a)].Inicio, antes.Inicio);
    EXPECT_EQ(Sesiones[std::size_t(a)].AulaElegida, antes.AulaElegida);
    EXPECT_EQ(SinColocar.total(), fuera);
}

TEST(EsperaAjustesTest, FitsWaitForAStalledChainAndTheWaitDoublesWhileItGainsNothing)
{
    constexpr std::int64_t e = EsperaAjustes::PasosSinMejora;
    constexpr std::int64_t w = EsperaAjustes::PrimeraEspera;
    struct Intento
    {
        std::int32_t prof;
        std::int64_t paso, mejora;
        bool puede;
    };
    EsperaAjustes esperas;
    int n = 0;
    for (const Intento &k : {Intento{7, e - 1, 0, false},                  // the chain may still gain alone
                             Intento{7, e, 0, true},                       // the first try
                             Intento{7, e + w - 1, 0, false},              // waits w
                             Intento{7, e + w, 0, true},                   // no gain: the next waits 2w
                             Intento{9, e + w, 0, true},                   // another teacher, its own wait
                             Intento{7, e + 3 * w - 1, 0, false},
                             Intento{7, e + 3 * w, 0, true},               // no gain again: 4w
                             Intento{7, 2 * e + 5 * w - 1, e + 5 * w, false}, // a gain: stalled again first
                             Intento{7, 2 * e + 5 * w, e + 5 * w, true},   // a gain since the last try: w
                             Intento{7, 2 * e + 6 * w, e + 5 * w, true},   // and none after it: 2w
                             Intento{7, 2 * e + 8 * w - 1, e + 5 * w, false},
                             Intento{7, 2 * e + 8 * w, e + 5 * w, true}}) {
        SCOPED_TRACE(n++);
        EXPECT_EQ(esperas.puede(k.prof, k.paso, k.mejora), k.puede);
    }
}

} // namespace
