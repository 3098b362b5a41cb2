#include "EscuelaGeneracion.h"

#include "generation/CacheGeneracion.h"
#include "generation/PruebasColocacion.h"

#include "core/Apila.h"
#include "core/Colocacion.h"
#include "core/Tablas.h"

#include <random>
#include <vector>

namespace {

// What the teachers' hours test reads of each week, kept day by day, against
// the days counted afresh after every move of a random walk.
class ClasesPorDiaTest : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        // Days 3 and 6 run across the grids' 64-slot words.
        NumDias = 7;
        NumHoras = 10;
        ReconstruirBloques();
    }

    void esperarRecuento(std::initializer_list<int> profes)
    {
        for (const int t : profes) {
            const Ocupacion &ocupacion = OcupacionProfes[std::size_t(t)];
            const ClasesSemana &guardada = run.cache.clasesProf(t, ocupacion);
            for (int d = 0; d < NumDias; ++d) {
                const ClasesDia esperado = ClasesDelDia(ocupacion, d);
                EXPECT_EQ(guardada[std::size_t(d)].sesiones, esperado.sesiones) << t << " day " << d;
                EXPECT_EQ(guardada[std::size_t(d)].medias, esperado.medias) << t << " day " << d;
            }
            EXPECT_EQ(CumpleHorasSemana(run, t, guardada), CumpleHorasProfesor(run, t, nullptr, -1, 1)) << t;
        }
    }
};

// Pieces of one to four half-hours, some of kind 'G', placed, taken out and
// placed again over one another, and now and then the week emptied at
// once, in hour and in half-hour mode. After each step the kept days of
// both teachers are those counted afresh, and so is the verdict. Once the
// sessions are rebuilt with other kinds, on the grids as they stand, the
// counts follow the pieces' new kinds.
TEST_F(ClasesPorDiaTest, TheKeptDaysFollowEveryMoveAndEachRebuildOfTheSessions)
{
    std::mt19937 azar(5);
    const int ana = prof("ANA"), luis = prof("LUIS");
    Profes[std::size_t(ana)].MAXHDIA = 3;
    Profes[std::size_t(luis)].MAXHDIA = 2;
    Profes[std::size_t(luis)].MINHDIA = 1;
    const int a = grupo("1A");
    const int l = linea({.asig = "MAT"});
    std::vector<int> piezas;
    for (int i = 0; i < 24; ++i)
        piezas.push_back(sesion({.asig = l, .grupo = a, .prof = i % 3 ? ana : luis, .medias = 1 + int(azar() % 4),
                                 .tipo = i % 5 == 0 ? 'G' : ' '}));
    AnotarAnillos();

    for (const int medias : {0, 1}) {
        MediasHoras = medias;
        preparar();
        for (int paso = 0; paso < 300; ++paso) {
            SCOPED_TRACE(testing::Message() << "half-hours " << medias << " step " << paso);
            pasoAleatorio(piezas, azar, paso);
            if (paso % 60 == 59) {
                // Other kinds for the same pieces, which stay where they are.
                for (const int p : piezas)
                    if (azar() % 4 == 0)
                        Sesiones[std::size_t(p)].TIPO = Sesiones[std::size_t(p)].TIPO == 'G' ? ' ' : 'G';
                run.sesionesReconstruidas();
            }
            esperarRecuento({ana, luis});
        }
    }
}

} // namespace
