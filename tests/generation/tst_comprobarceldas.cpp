/*
 * Tests the checks of a slot against the marks in the grids of group, teacher and room and against
 * the class line's own conditions, for sessions and for free texts. The fixture gives one class
 * line with its group, teacher and room, and the tests put marks in those grids or conditions on
 * the line to see which answer wins. The last two tests cover helpers: which teacher, room or
 * group holds a session, and which session comes before another when connections count as one.
 */
#include "EscuelaGeneracion.h"

#include "generation/ComprobarCeldas.h"

#include <cstring>

namespace {

class ComprobarCeldasTest : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        g = grupo("1A");
        t = prof("ANA");
        r = aula("A1");
        a = linea({.asig = "MAT", .grup = "1A", .prof = "ANA", .aula = "A1"});
    }

    // Takes the grid by reference to its full size, so an array of another length does not
    // compile. x is a slot over the whole week.
    static void marcar(char (&cuad)[TamCuad], int x, char c) { cuad[x] = c; }

    int g = 0, t = 0, r = 0, a = 0;
};

// Three half-hours from slot 4 cover 4, 5 and 6. The group's undesired mark is met first, at 4,
// but the room's prohibition at 5 decides; once that is cleared the undesired mark shows. Starting
// at 5 the session misses both.
TEST_F(ComprobarCeldasTest, TheProhibitedPassRunsOverTheWholeSpanFirst)
{
    MediasHoras = 1;
    const int s = sesion({.asig = a, .grupo = g, .prof = t, .aula = r, .medias = 3});
    marcar(Grupos[std::size_t(g)].Cuad, slot(1, 4), 'p');
    marcar(Aulas[std::size_t(r)].Cuad, slot(1, 5), 'x');
    EXPECT_EQ(ComprobarCeldaPref(Sesiones[std::size_t(s)], slot(1, 4)), CeldaProhibidaAula);
    marcar(Aulas[std::size_t(r)].Cuad, slot(1, 5), '.');
    EXPECT_EQ(ComprobarCeldaPref(Sesiones[std::size_t(s)], slot(1, 4)), CeldaNoPreferidaGrupo);
    EXPECT_EQ(ComprobarCeldaPref(Sesiones[std::size_t(s)], slot(1, 5)), CeldaCorrecta);
    // A global set by this test, so it is put back for the ones that follow.
    MediasHoras = 0;
}

// The undesired mark stays in place throughout. While the line has its condition the answer is
// CondicionAsig, and emptying Pref uncovers the mark.
TEST_F(ComprobarCeldasTest, TheClassLinesConditionsComeBeforeAnUndesiredCell)
{
    // Its two windows of the day both taken by its own sessions.
    std::strcpy(Asigs[std::size_t(a)].Pref, "@I02@i24");
    colocada({.asig = a, .grupo = g, .prof = t, .aula = r}, slot(1, 3));
    const int s = sesion({.asig = a, .grupo = g, .prof = t, .aula = r});
    marcar(Grupos[std::size_t(g)].Cuad, slot(1, 0), 'p');
    EXPECT_EQ(ComprobarCeldaPref(Sesiones[std::size_t(s)], slot(1, 0)), CondicionAsig);
    Asigs[std::size_t(a)].Pref[0] = '\0';
    EXPECT_EQ(ComprobarCeldaPref(Sesiones[std::size_t(s)], slot(1, 0)), CeldaNoPreferidaGrupo);
}

// The marks of a teacher and a room that the text does not have are ignored. Once it has the
// teacher, the prohibition outranks the group's undesired mark.
TEST_F(ComprobarCeldasTest, AFreeTextIsTestedAgainstItsOwnOwnersOnly)
{
    marcar(Profes[std::size_t(t)].Cuad, slot(2, 0), 'x');
    marcar(Aulas[std::size_t(r)].Cuad, slot(2, 0), 'z');
    TextoLibre texto{};
    texto.Grupo = g;
    texto.Prof = texto.Aula = Ninguno;
    EXPECT_EQ(ComprobarCeldaTexto(texto, slot(2, 0)), CeldaCorrecta);
    marcar(Grupos[std::size_t(g)].Cuad, slot(2, 0), 'p');
    EXPECT_EQ(ComprobarCeldaTexto(texto, slot(2, 0)), CeldaNoPreferidaGrupo);
    texto.Prof = t;
    EXPECT_EQ(ComprobarCeldaTexto(texto, slot(2, 0)), CeldaProhibidaProf);
}

// A reassignment wins over what was assigned. The chosen entity counts only where the assigned one
// is Indeterminado, and -1 means nobody.
TEST_F(ComprobarCeldasTest, TheEntitiesThatHoldASession)
{
    struct Caso
    {
        const char *nombre;
        std::int32_t prof, profElegido, profReasignado;
        int esperado;
    };
    const Caso casos[] = {
        {"reassigned", 0, 1, 2, 2},
        {"assigned", 0, 1, Ninguno, 0},
        {"chosen for a teacher to be chosen", Indeterminado, 1, Ninguno, 1},
        {"chosen counts only for one to be chosen", Ninguno, 1, Ninguno, -1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Sesion s = SesionVacia();
        s.Prof = c.prof;
        s.ProfElegido = c.profElegido;
        s.ProfReasignado = c.profReasignado;
        EXPECT_EQ(ProfSesion(s), c.esperado);
        // Rooms follow the same precedence, so the same numbers are reused for them.
        s.Aula = c.prof;
        s.AulaElegida = c.profElegido;
        s.AulaReasignada = c.profReasignado;
        EXPECT_EQ(AulaSesion(s), c.esperado);
    }
    Sesion s = SesionVacia();
    s.Grupo = 3;
    EXPECT_EQ(GrupSesion(s), 3);
    s.GrupoReasignado = 4;
    EXPECT_EQ(GrupSesion(s), 4);
    s.GrupoReasignado = s.Grupo = Ninguno;
    EXPECT_EQ(GrupSesion(s), -1);
}

// From the third joined session the step back passes the other two, which share connection 7 and
// the slot, and lands on sola. The one at another hour just gets its predecessor. Indexes outside
// the table come back unchanged.
TEST_F(ComprobarCeldasTest, SesionAnteriorGrupoFlexStepsOverItsConnectionAtTheSameSlot)
{
    const int conex = linea({.asig = "MAT", .grup = "1A", .ncon = 7});
    const int sola = sesion({.asig = a});
    std::vector<int> juntas;
    for (int i = 0; i < 3; ++i) {
        juntas.push_back(sesion({.asig = conex}));
        Sesiones[std::size_t(juntas.back())].Inicio = slot(0, 2);
    }
    const int otraHora = sesion({.asig = conex});
    Sesiones[std::size_t(otraHora)].Inicio = slot(0, 4);
    EXPECT_EQ(SesionAnteriorGrupoFlex(sola), sola - 1);
    EXPECT_EQ(SesionAnteriorGrupoFlex(juntas[2]), sola);
    EXPECT_EQ(SesionAnteriorGrupoFlex(otraHora), juntas[2]);
    EXPECT_EQ(SesionAnteriorGrupoFlex(UltimaSesion + 1), UltimaSesion + 1);
    EXPECT_EQ(SesionAnteriorGrupoFlex(-1), -1);
}

} // namespace
