#include "EscuelaGeneracion.h"

#include "generation/CacheGeneracion.h"
#include "generation/Combinaciones.h"

#include "core/Colocacion.h"

#include <random>
#include <utility>

namespace {

// The kept alternation figure against the rule asked again of every placed
// piece, after every move of a random walk over a small week.
class FallosAlternanciaTest : public EscuelaGeneracion
{
protected:
    static int recontados()
    {
        int fallos = 0;
        for (int s = 0; s <= UltimaSesion; ++s) {
            const Sesion &p = Sesiones[std::size_t(s)];
            if (p.Inicio >= 0)
                fallos += 2 - ComprobarAlternancia(p, p.Inicio, 2);
        }
        return fallos;
    }

    // n one-hour sessions of class line l, each a ring of its own.
    static std::vector<int> sesionesDe(int l, int n, int nomAsg, int grupo, int prof)
    {
        std::vector<int> v;
        for (int i = 0; i < n; ++i)
            v.push_back(sesion({.asig = l, .nomAsg = nomAsg, .grupo = grupo, .prof = prof}));
        return v;
    }
};

TEST_F(FallosAlternanciaTest, TheKeptFigureFollowsEveryMove)
{
    const struct
    {
        const char *nombre;
        int dias;
        int semana; // sessions of each class line
        const char *pref;
        bool tipoG;       // one session of the first line is of type G
        bool otraLinea;   // a second line of the same subject shares the group
        bool sinGrupo;    // a line without group whose teacher the search picks
        bool anillo;      // two groups' sessions of the subject in one ring
        bool muchasNotas; // once, more moves than placement keeps notes of
        // A ring of a session of the group and one without group, beside a
        // line without group of a fixed teacher: that teacher's cells hold
        // the group's piece, whose ring holds the subject without group.
        bool anilloSinGrupo = false;
    } casos[] = {
        {"two on three days", 3, 2, "", false, false, false, false, false},
        {"three on five days", 5, 3, "", false, false, false, false, false},
        {"four on five days", 5, 4, "", false, true, false, false, false},
        {"five on six days", 6, 5, "", false, false, false, true, false},
        {"three on four days with the T code", 4, 3, "T@@@", false, false, false, false, false},
        {"two on five days with the T code", 5, 2, "T@@@", true, true, false, false, false},
        {"a session of type G", 5, 3, "", true, false, false, false, false},
        {"two lines sharing a group", 6, 3, "", false, true, false, false, false},
        {"a line without group", 6, 3, "", false, false, true, false, false},
        {"everything at once", 6, 3, "", true, true, true, true, true},
        {"a ring holding a session without group", 6, 3, "", false, false, false, false, false, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        SetUp();
        NumDias = c.dias;
        const int g = grupo("1A"), g2 = grupo("1B");
        const int t = prof("ANA"), t2 = prof("LUIS");
        const int otra = materia("FIS");
        const int a = linea({.asig = "MAT"});
        const int b = linea({.asig = "MAT"});
        const int f = linea({.asig = "FIS"});
        const int d = linea({.asig = "MAT"});
        std::strcpy(Asigs[std::size_t(a)].Pref, c.pref);
        AuxAsigs.assign(std::size_t(NAsigs), AuxAsig{});
        for (const int l : {a, b, f, d})
            AuxAsigs[std::size_t(l)].SesionesSemana = c.semana;

        std::vector<int> piezas = sesionesDe(a, c.semana, 0, g, t);
        if (c.tipoG)
            Sesiones[std::size_t(piezas[0])].TIPO = 'G';
        for (const int s : sesionesDe(f, 2, otra, g, t2))
            piezas.push_back(s);
        if (c.otraLinea)
            for (const int s : sesionesDe(b, c.semana, 0, g, t2))
                piezas.push_back(s);
        std::vector<int> sinGrupo;
        if (c.sinGrupo)
            sinGrupo = sesionesDe(d, c.semana, 0, Ninguno, Ninguno);
        for (const int s : sinGrupo)
            piezas.push_back(s);
        if (c.anillo) {
            const int arriba = sesion({.asig = a, .nomAsg = 0, .grupo = g, .prof = t});
            const int abajo = sesion({.asig = a, .nomAsg = 0, .grupo = g2, .prof = t2});
            unir({arriba, abajo});
            piezas.push_back(arriba);
        }
        if (c.anilloSinGrupo) {
            for (const int s : sesionesDe(d, c.semana, 0, Ninguno, t))
                piezas.push_back(s);
            const int arriba = sesion({.asig = a, .nomAsg = 0, .grupo = g, .prof = t});
            const int abajo = sesion({.asig = d, .nomAsg = 0, .grupo = Ninguno, .prof = t2});
            unir({arriba, abajo});
            piezas.push_back(arriba);
        }
        preparar();

        std::mt19937 azar(7);
        const auto al = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(azar); };
        const auto colocar = [&](int s, int antes) {
            int inicio = slot(al(c.dias), 2 * al(NumHoras));
            // The search picks the teacher of a session without one before
            // placing it.
            if (std::ranges::find(sinGrupo, s) != sinGrupo.end())
                Sesiones[std::size_t(s)].ProfElegido = al(2) ? t : t2;
            // Now and then a session goes back where it was, as the search
            // puts back what a combination moved (one without group maybe
            // with the other teacher).
            if (antes >= 0 && al(2) == 0)
                inicio = antes;
            ColocarAnillo(s, inicio);
        };
        for (int paso = 0; paso < 300; ++paso) {
            int s = piezas[std::size_t(al(int(piezas.size())))];
            int veces = 1;
            // The first session taken out and put back more often than
            // placement keeps notes of, ending the other way round.
            if (c.muchasNotas && paso == 150) {
                s = piezas[0];
                veces = int(PiezasMovidas::Capacidad) + 1;
            }
            for (int v = 0; v < veces; ++v) {
                const int antes = Sesiones[std::size_t(s)].Inicio;
                QuitarAnillo(s);
                if (antes < 0 || (veces == 1 && al(3) != 0))
                    colocar(s, antes);
            }
            ASSERT_EQ(run.cache.fallosAlternancia(), recontados()) << "step " << paso;
        }
        // The statistics of the timetable carry it.
        const std::int32_t peso = std::exchange(PesosGeneracion[PesoAlter], 1);
        EvaluarSolucion(run);
        PesosGeneracion[PesoAlter] = peso;
        EXPECT_EQ(Combinaciones[RegistroEstadisticas].FallosAlternancia, float(recontados()));
    }
}

} // namespace
