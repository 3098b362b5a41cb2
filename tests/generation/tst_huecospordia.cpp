#include "EscuelaGeneracion.h"

#include "generation/CacheGeneracion.h"

#include "core/Apila.h"
#include "core/Colocacion.h"
#include "core/Medidas.h"
#include "core/Tablas.h"

#include <random>
#include <vector>

namespace {

// The gaps the search weighs a combination by, kept day by day, against
// ContarHuecos counted afresh after every move of a random walk.
class HuecosPorDiaTest : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        // Days 3 and 6 run across the grids' 64-slot words; two cuts.
        NumDias = 7;
        NumHoras = 10;
        Cortes[0] = 3;
        Cortes[1] = 7;
        ReconstruirBloques();
    }

    void esperarRecuento(CacheGeneracion::Titular titular, const std::vector<Entidad> &tabla,
                         const std::vector<Ocupacion> &rejillas, std::initializer_list<int> entidades)
    {
        for (const int i : entidades) {
            const Entidad &e = tabla[std::size_t(i)];
            const Huecos esperado = ContarHuecos(e, rejillas[std::size_t(i)]);
            const Huecos h = run.cache.figuras(titular, i, e, rejillas[std::size_t(i)]).huecos;
            EXPECT_EQ(h.Huecos, esperado.Huecos) << i;
            EXPECT_EQ(h.EnProhibidas, esperado.EnProhibidas) << i;
            EXPECT_EQ(h.EnNoPreferidas, esperado.EnNoPreferidas) << i;
        }
    }
};

// Pieces of one to four half-hours placed, taken out and placed again over
// one another, and now and then the week emptied at once; one teacher has
// conditions over its marks. After each step the kept figures of every
// teacher and group are those counted afresh. A run launched again after
// the marks changed counts under the new marks.
TEST_F(HuecosPorDiaTest, TheKeptGapsFollowEveryMoveAndTheMarksOfEachRun)
{
    std::mt19937 azar(3);
    const int ana = prof("ANA"), luis = prof("LUIS");
    const int a = grupo("1A"), b = grupo("1B");
    std::strcpy(Profes[std::size_t(ana)].Pref, "Ap01");
    for (int x = 0; x < SlotsSemana(); ++x) {
        Profes[std::size_t(ana)].Cuad[x] = ".opx"[azar() % 4];
        Grupos[std::size_t(b)].Cuad[x] = ".px"[azar() % 3];
    }
    const int l = linea({.asig = "MAT"});
    std::vector<int> piezas;
    for (int i = 0; i < 24; ++i)
        piezas.push_back(sesion({.asig = l, .grupo = i % 2 ? a : b, .prof = i % 3 ? ana : luis,
                                 .medias = 1 + int(azar() % 4)}));
    AnotarAnillos();

    for (int ronda = 0; ronda < 2; ++ronda) {
        preparar();
        for (int paso = 0; paso < 300; ++paso) {
            SCOPED_TRACE(testing::Message() << "run " << ronda << " step " << paso);
            pasoAleatorio(piezas, azar, paso);
            esperarRecuento(CacheGeneracion::Titular::Prof, Profes, OcupacionProfes, {ana, luis});
            esperarRecuento(CacheGeneracion::Titular::Grupo, Grupos, OcupacionGrupos, {a, b});
        }
        // The next run comes with other marks, on the grids as they stand.
        for (int x = 0; x < SlotsSemana(); ++x)
            Profes[std::size_t(luis)].Cuad[x] = ".opx"[azar() % 4];
        std::strcpy(Grupos[std::size_t(a)].Pref, "Ap01");
    }
}

} // namespace
