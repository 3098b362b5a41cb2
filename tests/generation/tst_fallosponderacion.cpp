#include "EscuelaGeneracion.h"

#include "generation/CacheGeneracion.h"
#include "generation/PruebasColocacion.h"

#include "core/Colocacion.h"

#include <random>

namespace {

// The kept weight figure against the test asked again of every placed
// piece, after every move of a random walk over a small week.
class FallosPonderacionTest : public EscuelaGeneracion
{
protected:
    void TearDown() override
    {
        run.ajustes = {};
        EscuelaGeneracion::TearDown();
    }

    int recontados() const
    {
        int fallos = 0;
        for (int s = 0; s <= UltimaSesion; ++s) {
            const Sesion &p = Sesiones[std::size_t(s)];
            if (p.Inicio >= 0
                && CumplePonderacion(run, p, p.Inicio - (p.Desplazamiento + p.Pieza) * PasoSlots(),
                                     run.ajustes.PonderacionMinima)
                       == 0)
                ++fallos;
        }
        return fallos;
    }
};

TEST_F(FallosPonderacionTest, TheKeptFigureFollowsEveryMoveAndLevel)
{
    const struct
    {
        const char *nombre;
        int capacidad; // of each group's days
        const char *reglas; // the rules of the test taken in turn
    } casos[] = {
        {"a tight day, heavy subjects first", 1, "P"},
        {"a tight day, heavy subjects last", 1, "F"},
        {"heavy and light alternating", 3, "A"},
        {"every rule in turn", 1, "PFA?"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const int g = grupo("1A"), g2 = grupo("1B");
        const int t = prof("ANA");
        const int pesada = materia("FIS"), ligera = materia("DIB");
        NomAsgs[std::size_t(pesada)].POND = 5;
        NomAsgs[std::size_t(ligera)].POND = 1;
        const int l = linea({.asig = "FIS"});
        std::vector<int> piezas;
        for (const int grupoDe : {g, g2})
            for (const int nomAsg : {pesada, pesada, ligera, ligera, 0})
                piezas.push_back(sesion({.asig = l, .nomAsg = nomAsg, .grupo = grupoDe, .prof = t}));
        piezas.push_back(sesion({.asig = l, .nomAsg = pesada})); // without group: never fails
        // Given to the other group: its cells go to that group's grid, while
        // the test reads its own group's.
        piezas.push_back(sesion({.asig = l, .nomAsg = pesada, .grupo = g, .prof = t}));
        Sesiones[std::size_t(piezas.back())].GrupoReasignado = g2;
        preparar();
        PonderacionGrupo.assign(std::size_t(NGrupos), std::uint8_t(c.capacidad));
        run.ajustes.PonderacionMinima = 1;
        run.ajustes.AsigPonderacionAlta = c.reglas[0];

        std::mt19937 azar(11);
        const auto al = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(azar); };
        for (int paso = 0; paso < 300; ++paso) {
            // Now and then the run goes on at another level or rule.
            if (paso % 50 == 49) {
                run.ajustes.PonderacionMinima = std::uint8_t(1 - run.ajustes.PonderacionMinima);
                run.ajustes.AsigPonderacionAlta = c.reglas[std::size_t(paso / 50) % std::strlen(c.reglas)];
            }
            const int s = piezas[std::size_t(al(int(piezas.size())))];
            const bool colocada = Sesiones[std::size_t(s)].Inicio >= 0;
            QuitarAnillo(s);
            if (!colocada || al(3) != 0)
                ColocarAnillo(s, slot(al(NumDias), 2 * al(NumHoras)));
            ASSERT_EQ(run.cache.fallosPonderacion(run), recontados()) << "step " << paso;
        }
        TearDown();
        SetUp();
    }
}

} // namespace
