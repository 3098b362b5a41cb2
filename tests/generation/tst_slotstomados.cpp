#include "EscuelaGeneracion.h"

#include "generation/Conflictos.h"
#include "generation/Reparto.h"
#include "generation/SlotsTomados.h"

#include <array>
#include <vector>

namespace {

class SlotsTomadosTest : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        g1 = grupo("G1");
        g2 = grupo("G2");
        t1 = prof("T1");
        t2 = prof("T2");
        r = aula("R");
        l = linea({.asig = "MAT", .grup = "G1", .prof = "T1", .aula = "R"});
        lista.fill(-1);
    }

    void TearDown() override
    {
        MediasHoras = 0;
        UsarBandas = 0;
        EscuelaGeneracion::TearDown();
    }

    int g1 = 0, g2 = 0, t1 = 0, t2 = 0, r = 0, l = 0;
    std::array<std::int32_t, MaxMover> lista{};
};

// A piece of a ring: its length, the place of its session's units it
// starts at, its column in the block, its time frame and whose it is.
struct PiezaAnillo
{
    int medias = 2;
    int unidades = 1;
    int pieza = 0;
    int desplazamiento = 0;
    int banda = 0;
    bool otroGrupo = false;
    bool otroProf = false;
};

struct Caso
{
    const char *nombre;
    int dias = 5;
    int horas = 6;
    int mediasHoras = 0;
    int bandas = 0;
    std::vector<PiezaAnillo> piezas;
};

// Over grids filled at random, in both layers of groups and teachers and
// with stray negative cells, the taken starts are exactly those at which a
// piece of the ring reads a taken cell cell by cell, in weeks that span one
// bit word or several, whole hours or half hours, one time frame or two,
// pieces reaching past their day or the week.
TEST_F(SlotsTomadosTest, TheTakenStartsAreThoseWhereAPieceReadsAHeldCell)
{
    const std::vector<Caso> casos = {
        {"one hour", 5, 6, 0, 0, {{}}},
        {"half an hour in half-hour mode", 5, 6, 1, 0, {{.medias = 1}}},
        {"an hour and a half by half hours", 5, 6, 1, 0, {{.medias = 3}}},
        {"two units, the second piece", 5, 6, 0, 0, {{.medias = 2, .unidades = 2, .pieza = 1}}},
        {"a unit-long piece of a three-unit session", 5, 6, 0, 0, {{.medias = 2, .unidades = 3}}},
        {"a long piece", 5, 6, 0, 0, {{.medias = 6}}},
        {"a column offset", 5, 6, 0, 0, {{.desplazamiento = 2}}},
        {"the second time frame", 5, 6, 0, 1, {{.banda = 1}}},
        {"a ring of three", 5, 6, 0, 0, {{}, {.medias = 4, .otroGrupo = true}, {.desplazamiento = 1, .otroProf = true}}},
        {"the longest week", MaxDias, MaxHoras, 0, 0, {{.medias = 4}, {.desplazamiento = 3, .otroGrupo = true}}},
        {"the longest week by half hours", MaxDias, MaxHoras, 1, 1,
         {{.medias = 3, .banda = 1}, {.medias = 1, .unidades = 2, .pieza = 1, .otroProf = true}}},
    };
    std::mt19937 azar(62);
    for (const Caso &c : casos) {
        NumDias = c.dias;
        NumHoras = c.horas;
        MediasHoras = c.mediasHoras;
        UsarBandas = c.bandas;
        UltimaSesion = -1;
        std::vector<int> ring;
        for (const PiezaAnillo &d : c.piezas) {
            const int s = sesion({.asig = l, .grupo = d.otroGrupo ? g2 : g1, .prof = d.otroProf ? t2 : t1, .aula = r,
                                  .medias = d.medias, .unidades = d.unidades, .pieza = d.pieza});
            Sesiones[std::size_t(s)].Desplazamiento = std::int16_t(d.desplazamiento);
            Sesiones[std::size_t(s)].Banda = std::int8_t(d.banda);
            ring.push_back(s);
        }
        for (std::size_t i = 0; i < ring.size(); ++i)
            Sesiones[std::size_t(ring[i])].Siguiente = ring[i == 0 ? ring.size() - 1 : i - 1];
        AnotarAnillos();
        for (int ronda = 0; ronda < 20; ++ronda) {
            for (auto *rejillas : {&OcupacionGrupos, &OcupacionProfes})
                for (const int e : {0, 1}) {
                    Ocupacion &o = (*rejillas)[std::size_t(e)];
                    o.vaciar();
                    const int llenas = int(azar() % 40);
                    for (int k = 0; k < llenas; ++k)
                        o.poner(int(azar() % NumMarcos), int(azar() % SlotsSemana()), int(azar() % 4) - 2 + ring[0]);
                }
            SlotsTomados tomados;
            tomados.calcular(ring[0]);
            for (int x = 0; x < SlotsSemana(); ++x) {
                bool esperado = false;
                for (const int s : ring)
                    esperado = esperado || CeldaTomada(Sesiones[std::size_t(s)], x);
                ASSERT_EQ(tomados.tomado(x), esperado) << c.nombre << ", round " << ronda << ", slot " << x;
            }
        }
    }
}

// At a leaf, a taken start is refused without judging only when judging
// would change nothing else; each start refused is one the full judgement
// refuses too, and counts as a candidate as judging does.
TEST_F(SlotsTomadosTest, ALeafRefusesATakenStartOnlyWhenJudgingWouldChangeNothingElse)
{
    const int enCamino = colocada({.asig = l, .grupo = g1, .prof = t2, .aula = Ninguno}, slot(1, 2));
    const int s = sesion({.asig = l, .grupo = g1, .prof = t1, .aula = r});
    struct Ajuste
    {
        const char *nombre;
        std::int32_t aula, aulaElegida, prof;
        int avanzada;
        bool rechaza;
    };
    const Ajuste casos[] = {
        {"a fixed room", r, Ninguno, t1, 0, true},
        {"a room to choose", Indeterminado, Ninguno, t1, 0, false},
        {"a chosen room, simple search", r, r, t1, 0, false},
        {"a chosen room, advanced search", r, r, t1, 1, true},
        {"a teacher to choose, none chosen", r, Ninguno, Indeterminado, 0, false},
    };
    preparar();
    for (const Ajuste &c : casos) {
        Sesion &p = Sesiones[std::size_t(s)];
        p.Aula = c.aula;
        p.AulaElegida = c.aulaElegida;
        p.Prof = c.prof;
        run.ajustes.GenAvanzada = c.avanzada;
        RechazoHoja hoja(s);
        EXPECT_EQ(hoja.rechaza(run, slot(1, 2)), c.rechaza) << c.nombre;
        EXPECT_FALSE(hoja.rechaza(run, slot(0, 0))) << c.nombre;
        if (c.rechaza) {
            const long long antes = host.atenciones;
            run.atenderCandidato();
            EXPECT_EQ(host.atenciones, antes + 1);
            EXPECT_EQ(SesionesAMover(run, s, slot(1, 2), 0, 0, 0, 0, lista, true), SlotImposible) << c.nombre;
        }
    }
    EXPECT_GE(enCamino, 0);
}

// What a leaf kept goes when it may have changed: a failed judgement in the
// simple search clears the ring's chosen room, after which its taken starts
// are refused; a ring laid in the way is seen once the grids are said to
// have changed.
TEST_F(SlotsTomadosTest, ALeafReadsAgainWhatAJudgementOrAMoveMayHaveChanged)
{
    colocada({.asig = l, .grupo = g1, .prof = t2, .aula = Ninguno}, slot(1, 2));
    const int s = sesion({.asig = l, .grupo = g1, .prof = t1, .aula = r});
    Sesiones[std::size_t(s)].AulaElegida = r;
    preparar();
    RechazoHoja hoja(s);
    EXPECT_FALSE(hoja.rechaza(run, slot(1, 2)));
    EXPECT_EQ(SesionesAMover(run, s, slot(1, 2), 0, 0, 0, 0, lista, true), SlotImposible);
    EXPECT_EQ(Sesiones[std::size_t(s)].AulaElegida, Ninguno);
    hoja.juzgada();
    EXPECT_TRUE(hoja.rechaza(run, slot(1, 2)));

    EXPECT_FALSE(hoja.rechaza(run, slot(3, 4)));
    const int nueva = colocada({.asig = l, .grupo = g2, .prof = t1, .aula = Ninguno}, slot(3, 4));
    hoja.rejillasCambiadas();
    EXPECT_TRUE(hoja.rechaza(run, slot(3, 4)));
    QuitarAnillo(nueva);
    hoja.rejillasCambiadas();
    EXPECT_FALSE(hoja.rechaza(run, slot(3, 4)));
}

// A leaf refuses a start at which a piece of the ring would find its subject
// already given to its group that day. Walking at random through the real
// placement code, over rings of one to three pieces in other columns and of
// every type, the answers one object keeps across the moves equal those
// worked out afresh at every slot, and every start refused is one the full
// judgement at a leaf refuses; some starts are refused so even where no
// cell the ring needs is held.
TEST_F(SlotsTomadosTest, ASubjectAlreadyGivenThatDayIsRefusedAsJudgingRefusesItAfterEveryMove)
{
    std::mt19937 azar(23);
    std::vector<int> piezas;
    for (int i = 0; i < 24; ++i)
        piezas.push_back(sesion({.asig = l, .nomAsg = int(azar() % 3), .grupo = azar() % 2 ? g1 : g2,
                                 .prof = azar() % 2 ? t1 : t2, .aula = Ninguno, .medias = 2 + 2 * int(azar() % 2),
                                 .tipo = " GB"[azar() % 3]}));
    for (const int s : {piezas[1], piezas[3], piezas[4]})
        Sesiones[std::size_t(s)].Desplazamiento = std::int16_t(1 + azar() % 4);
    unir({piezas[0], piezas[1]});
    unir({piezas[2], piezas[3], piezas[4]});
    preparar();

    std::vector<MateriasDadas> guardadas;
    for (const int s : piezas)
        guardadas.emplace_back(s);
    int rechazadasConCeldasLibres = 0, libres = 0;
    for (int paso = 0; paso < 300; ++paso) {
        pasoAleatorio(piezas, azar, paso);
        for (std::size_t i = 0; i < piezas.size(); ++i) {
            const int s = piezas[i];
            for (int x = 0; x < SlotsSemana(); ++x) {
                const bool dada = guardadas[i].dada(run, x);
                ASSERT_EQ(dada, MateriasDadas(s).dada(run, x)) << "step " << paso << ", piece " << s << ", slot " << x;
                if (Sesiones[std::size_t(s)].Inicio >= 0)
                    continue;
                bool tomada = false;
                RecorrerAnillo(s, [&](int, const Sesion &q) {
                    tomada = tomada || (PiezaReal(q) && CeldaTomada(q, x));
                    return true;
                });
                const int juicio = SesionesAMover(run, s, x, 0, 0, 0, 0, lista, true);
                if (dada) {
                    ASSERT_EQ(juicio, SlotImposible) << "step " << paso << ", piece " << s << ", slot " << x;
                    rechazadasConCeldasLibres += !tomada;
                }
                libres += juicio == 0;
            }
        }
    }
    EXPECT_GT(rechazadasConCeldasLibres, 0);
    EXPECT_GT(libres, 0);
}

} // namespace
