#include "EscuelaGeneracion.h"

#include "generation/Desplazamiento.h"
#include "generation/Ejecucion.h"

#include "core/Anillos.h"

#include "platform/Mensaje.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class InicioReservadoTest : public EscuelaGeneracion
{
protected:
    // Teacher P may teach the first `horas` hours of Tuesday and has
    // `piezas` one-hour rings, in group G or, with enH, in G and H in turn.
    void profeP(int horas, int piezas, bool enH)
    {
        p = prof("P");
        q = prof("Q");
        g = grupo("G");
        h = grupo("H");
        Entidad &e = Profes[std::size_t(p)];
        std::memset(e.Cuad, 'z', TamCuad);
        std::memset(e.Cuad + slot(1, 0), '.', std::size_t(2 * horas));
        for (int i = 0; i < piezas; ++i)
            pieza(enH && i % 2 == 1 ? h : g, p);
    }

    // A one-hour ring of one piece in each group given, all taught by t.
    int anillo(std::vector<int> grupos, int t)
    {
        std::vector<int> piezas;
        for (const int grupoPieza : grupos)
            piezas.push_back(pieza(grupoPieza, t));
        for (const int i : piezas)
            Sesiones[std::size_t(i)].Siguiente = i == piezas.front() ? piezas.back() : i - 1;
        AnotarAnillos();
        return piezas.front();
    }

    // A one-hour piece of a class line and subject of its own.
    static int pieza(int grupoPieza, int t)
    {
        const std::string nombre = "S" + std::to_string(UltimaSesion + 1);
        return sesion({.asig = linea({.asig = nombre.c_str()}), .nomAsg = materia(nombre.c_str()), .grupo = grupoPieza,
                       .prof = t});
    }

    // P needs every cell of his; Q's ring in G, with closed starts, and
    // three of Q's rings in H. A fresh "Poner todas" walk ready to go from
    // the top, the place to go on from after a failure at `reanudar`.
    // Gives Q's ring in G.
    int caminoConCerrados(int reanudar)
    {
        profeP(3, 3, false);
        const int r = anillo({g}, q);
        for (int i = 0; i < 3; ++i)
            anillo({h}, q);
        preparar();
        run.IniciarAzar(1);
        run.ModoGeneracion = "PonerTodas";
        run.SesionEnCurso = UltimaSesion;
        run.SesionReanudar = reanudar;
        run.UltimaIntentada = -1;
        run.escalada.olvidar();
        run.reinicios.olvidar();
        return r;
    }

    std::vector<int> cerrados(int r) const
    {
        std::vector<int> v;
        for (int x = 0; x < SlotsSemana(); ++x)
            if (run.cache.iniciosCerrados().cerrado(r, x))
                v.push_back(x);
        return v;
    }

    int p = 0, q = 0, g = 0, h = 0;
};

TEST_F(InicioReservadoTest, ARingThatFillsEveryGroupOfAFullyBookedTeacherOnHisCellsIsClosedThere)
{
    // Tuesday's first three hours are P's: a ring starting anywhere from
    // their first half-hour to their last covers one of them.
    std::vector<int> martes;
    for (int x = slot(1, 0); x < slot(1, 6); ++x)
        martes.push_back(x);
    enum Grupos { SoloG, GyH };
    struct Caso
    {
        const char *caso;
        int horasP, piezasP;
        Grupos deP;    // the groups of P's rings
        Grupos anillo; // the groups of the ring judged
        bool dePiezaP; // the ring judged is P's own
        std::vector<int> cerrados;
    };
    const Caso casos[] = {
        {"P needs every cell", 3, 3, SoloG, SoloG, false, martes},
        {"P has a cell to spare", 4, 3, SoloG, SoloG, false, {}},
        {"the ring is P's", 3, 2, SoloG, SoloG, true, {}},
        {"the ring leaves one of P's groups free", 3, 3, GyH, SoloG, false, {}},
        {"the ring fills both of P's groups", 3, 3, GyH, GyH, false, martes},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        TearDown();
        SetUp();
        profeP(c.horasP, c.piezasP, c.deP == GyH);
        const int r = anillo(c.anillo == SoloG ? std::vector{g} : std::vector{g, h}, c.dePiezaP ? p : q);
        preparar();
        EXPECT_EQ(cerrados(r), c.cerrados);
        EXPECT_EQ(run.cache.iniciosCerrados().tiene(r), !c.cerrados.empty());
    }
}

// Q's ring in G would take one of P's cells on Tuesday if the walk, going
// from the top of the table down, came to it before P's rings.
TEST_F(InicioReservadoTest, ClosedStartsComeLastAndTheirRingsBeforeTheWalk)
{
    profeP(3, 3, false);
    const int r = anillo({g}, q);
    for (int i = 0; i < 3; ++i)
        anillo({h}, q);
    for (const unsigned semilla : {1u, 2u, 3u}) {
        SCOPED_TRACE(semilla);
        for (int s = 0; s <= UltimaSesion; ++s)
            QuitarAnillo(s);
        preparar();
        run.IniciarAzar(semilla);
        std::vector<std::int32_t> lista(std::size_t(SlotsSemana()), -1);
        lista.resize(std::size_t(CeldasCandidatas(run, r, lista)));
        const auto abierto = [&](std::int32_t x) { return !run.cache.iniciosCerrados().cerrado(r, x); };
        EXPECT_TRUE(std::ranges::is_partitioned(lista, abierto));
        EXPECT_FALSE(std::ranges::all_of(lista, abierto));

        host.progreso.clear();
        host.fallos.clear();
        run.IniciarAzar(semilla);
        run.ModoGeneracion = "PonerTodas";
        run.SesionEnCurso = UltimaSesion;
        run.UltimaIntentada = -1;
        run.escalada.olvidar();
        ScriptedMessages mensajes;
        ASSERT_TRUE(PonerTodas(run));
        EXPECT_TRUE(host.fallos.empty());
        EXPECT_EQ(SesionesSinColocar(), 0);
        ASSERT_FALSE(host.progreso.empty());
        EXPECT_EQ(host.progreso.front(), r);
        EXPECT_TRUE(abierto(Sesiones[std::size_t(r)].Inicio)) << Sesiones[std::size_t(r)].Inicio;
    }
}

// A walk given up starts again from the top: should a ring with closed
// starts then fail, before the walk reaches any other ring, the run goes on
// from the top, not from where the walk given up had got to, which would
// leave every ring above that place out for good.
TEST_F(InicioReservadoTest, AWalkStartedAgainGoesOnFromTheTopWhenARingWithClosedStartsFails)
{
    const int r = caminoConCerrados(UltimaSesion);
    // The third ring of the walk gives the walk up; then ring r, the first
    // one the new walk takes, fails.
    bool dejado = false;
    host.alAtender = [&] {
        if (!dejado && host.progreso.size() >= 3 && host.progreso.back() != r) {
            dejado = true;
            run.EstadoGeneracion = EstadoReiniciar;
        } else if (dejado && host.progreso.back() == r) {
            run.EstadoGeneracion = EstadoParar;
        }
    };
    ScriptedMessages mensajes;
    EXPECT_FALSE(PonerTodas(run));
    host.alAtender = nullptr;
    ASSERT_TRUE(dejado);
    EXPECT_EQ(host.progreso.back(), r);
    EXPECT_EQ(run.SesionReanudar, UltimaSesion);
}

// A new run starts with the place to go on from where the last run's walk
// ended, at the bottom of the table: should a ring with closed starts fail
// before the walk reaches any other ring, the run goes on from the top, as
// the walk would have, not from that place, which would leave every ring
// above it out and end the run.
TEST_F(InicioReservadoTest, ARunGoesOnFromTheTopWhenItsFirstRingWithClosedStartsFails)
{
    const int r = caminoConCerrados(0);
    host.alAtender = [&] {
        if (host.progreso.back() == r)
            run.EstadoGeneracion = EstadoParar;
    };
    ScriptedMessages mensajes;
    EXPECT_FALSE(PonerTodas(run));
    host.alAtender = nullptr;
    ASSERT_EQ(host.progreso, std::vector<int>{r});
    EXPECT_EQ(run.SesionReanudar, UltimaSesion);
}

} // namespace
