#include "EscuelaPrueba.h"

#include "core/Anillos.h"
#include "core/Apila.h"
#include "core/Colocacion.h"
#include "core/Disgregar.h"
#include "core/Numerar.h"
#include "core/Regenerar.h"

#include "platform/Mensaje.h"

#include <random>


namespace {

class ListaRecogida : public ListaSesionesQuitadas
{
public:
    void Mostrar(const std::vector<QByteArray> &l) override { lineas = l; }
    std::vector<QByteArray> lineas;
};

class RegenerarTest : public EscuelaPrueba
{
protected:
    void SetUp() override
    {
        EscuelaPrueba::SetUp();
        materia("LEN");
        grupo("1A");
        grupo("1B");
        prof("ANA");
        prof("LUIS");
        aula("A1");
        aula("A2");
        lista.lineas.clear();
        setListaSesionesQuitadas(&lista);
    }

    void TearDown() override
    {
        setListaSesionesQuitadas(nullptr);
        LetraVersion = 'U';
        EscuelaPrueba::TearDown();
    }

    static void construir()
    {
        VaciarSolucion(false);
        ClavesPendientes = 1;
        ASSERT_EQ(Numerar(), 1);
        ASSERT_EQ(Apila(), 1);
    }

    // Every cell of every grid of the groups, teachers and rooms in use.
    static std::vector<std::int32_t> rejillas()
    {
        std::vector<std::int32_t> celdas;
        for (auto [ocupacion, n] : {std::pair{&OcupacionGrupos, NGrupos}, {&OcupacionProfes, NProfes},
                                    {&OcupacionAulas, NAulas}})
            for (int i = 0; i < n; ++i)
                for (int capa = 0; capa < (*ocupacion)[std::size_t(i)].capas(); ++capa)
                    for (int x = 0; x < MaxSlots; ++x)
                        celdas.push_back((*ocupacion)[std::size_t(i)].celda(capa, x));
        return celdas;
    }

    static std::vector<int> inicios()
    {
        std::vector<int> lista;
        for (int i = 0; i <= UltimaSesion; ++i)
            lista.push_back(Sesiones[std::size_t(i)].Inicio);
        return lista;
    }

    // Places every ring one period after the last, from the week's start;
    // a 2-hour session so starts in the last period of Monday, and only its
    // Monday cell is taken.
    static void colocarTodo()
    {
        int posicion = 0;
        for (int i = 0; i <= UltimaSesion; i = Sesiones[std::size_t(i)].Siguiente + 1) {
            ColocarAnillo(i, posicion);
            posicion += 2 * (Sesiones[std::size_t(i)].Siguiente - i + 1) + 2;
        }
    }

    ListaRecogida lista;
};

TEST_F(RegenerarTest, UnchangedDataKeepsEveryPlacement)
{
    linea({.asig = "MAT", .grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "21"});
    linea({.asig = "LEN", .grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "1"});
    linea({.asig = "MAT", .grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "1", .sesicon = "1", .ncon = 5});
    linea({.asig = "LEN", .grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "1", .sesicon = "1", .ncon = 5});
    construir();
    colocarTodo();
    const std::vector<int> antes = inicios();
    const std::vector<std::int32_t> ocupacion = rejillas();
    ASSERT_EQ(std::count(antes.begin(), antes.end(), -1), 0);
    LetraVersion = 'J';

    ScriptedMessages mensajes;
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(inicios(), antes);
    EXPECT_EQ(rejillas(), ocupacion);
    EXPECT_TRUE(mensajes.shown().empty());
    EXPECT_EQ(SesionesAlDia, 1);
    EXPECT_EQ(LetraVersion, 'K');
    EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
}

// Data the checks refuse, as a group without its letter in a document
// opened with automatic reorganising: the solution in hand stays, every
// piece where it was and every grid as it was.
TEST_F(RegenerarTest, RefusedDataKeepsTheSolutionInHand)
{
    class Rechazo : public ComprobacionesPrevias
    {
    public:
        int Pruebas() override { return 0; }
    } rechazo;
    linea({.asig = "MAT", .grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "21"});
    linea({.asig = "LEN", .grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "1"});
    construir();
    colocarTodo();
    const std::vector<int> antes = inicios();
    const std::vector<std::int32_t> ocupacion = rejillas();
    ASSERT_EQ(std::count(antes.begin(), antes.end(), -1), 0);
    ASSERT_LT(std::count(ocupacion.begin(), ocupacion.end(), -1), std::ptrdiff_t(ocupacion.size()));
    SesionesAlDia = 0;

    setComprobacionesPrevias(&rechazo);
    const int hecho = Regenerar();
    setComprobacionesPrevias(nullptr);
    EXPECT_EQ(hecho, 0);
    EXPECT_EQ(inicios(), antes);
    EXPECT_EQ(rejillas(), ocupacion);
    EXPECT_EQ(SesionesAlDia, 0);
    // What stays is whole: the next try, with the data let through, keeps it.
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(inicios(), antes);
    EXPECT_EQ(rejillas(), ocupacion);
}

// The rebuild offers no optional warnings; a refused one leaves them offered
// again, as a successful one does, so the next preparation asks.
TEST_F(RegenerarTest, TheOptionalWarningsAreOfferedAgainAfterARebuild)
{
    class Registro : public ComprobacionesPrevias
    {
    public:
        explicit Registro(int aceptar) : resultado(aceptar) {}
        int Pruebas() override
        {
            vista = PreguntarComprobaciones;
            return resultado;
        }
        int resultado;
        int vista = -1;
    };
    linea({.asig = "MAT", .grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "1"});
    construir();
    for (const int aceptadas : {0, 1}) {
        SCOPED_TRACE(aceptadas);
        Registro registro(aceptadas);
        PreguntarComprobaciones = 1;
        setComprobacionesPrevias(&registro);
        const int hecho = Regenerar();
        setComprobacionesPrevias(nullptr);
        EXPECT_EQ(hecho, aceptadas);
        EXPECT_EQ(registro.vista, 0);
        EXPECT_EQ(PreguntarComprobaciones, 1);
    }
}

TEST_F(RegenerarTest, OnePieceAloneIsKept)
{
    linea({.asig = "MAT", .grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "1"});
    construir();
    ColocarAnillo(0, 4);
    ASSERT_EQ(UltimaSesion, 0);
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(Sesiones[0].Inicio, 4);
    EXPECT_EQ(OcupacionProfes[0].celda(0, 4), 0);
}

// The first piece of the k-th ring of class line asig.
int anilloDe(int asig, int k)
{
    for (int i = 0; i <= UltimaSesion; i = Sesiones[std::size_t(i)].Siguiente + 1)
        if (Sesiones[std::size_t(i)].Asig == asig && k-- == 0)
            return i;
    ADD_FAILURE() << "line " << asig << " has no ring " << k;
    return 0;
}

// A 2-hour and a 1-hour session of MAT placed on Monday and Tuesday, and one
// of LEN by another teacher; a change of MAT's line decides which of its
// sessions stay.
TEST_F(RegenerarTest, AChangedClassLineDropsOnlyWhatNoLongerFits)
{
    struct Caso
    {
        const char *nombre;
        const char *sesi;
        const char *prof;
        int posicionLen;
        int quitadas; // of MAT; LEN keeps its placement
    };
    const Caso casos[] = {
        {"sessions cut otherwise: the 1-hour one stays", "111", "ANA", 24, 2},
        {"another teacher, free at that time", "21", "LUIS", 24, 0},
        {"another teacher, busy at that time", "21", "LUIS", 2, 2},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TearDown();
        SetUp();
        const int mat = linea({.asig = "MAT", .grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "21"});
        const int len = linea({.asig = "LEN", .grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "1"});
        construir();
        ColocarAnillo(anilloDe(mat, 0), 0);  // periods 1 and 2 of Monday
        ColocarAnillo(anilloDe(mat, 1), 12); // period 1 of Tuesday
        ColocarAnillo(anilloDe(len, 0), caso.posicionLen);
        poner(Asigs[std::size_t(mat)].SESI, caso.sesi);
        poner(Asigs[std::size_t(mat)].PROF, caso.prof);

        ScriptedMessages mensajes;
        if (caso.quitadas > 0)
            mensajes.answer(IDOK);
        ASSERT_EQ(Regenerar(), 1);
        int quitadas = 0;
        for (int i = 0; i <= UltimaSesion; ++i) {
            const Sesion &s = Sesiones[std::size_t(i)];
            quitadas += s.Asig == mat && s.Inicio < 0;
            if (s.Asig == len) {
                EXPECT_EQ(s.Inicio, caso.posicionLen);
            }
        }
        EXPECT_EQ(quitadas, caso.quitadas);
        ASSERT_EQ(int(lista.lineas.size()), caso.quitadas);
        for (const QByteArray &l : lista.lineas)
            EXPECT_TRUE(l.startsWith("MAT        1A")) << l.toStdString();
        if (caso.quitadas > 0) {
            ASSERT_EQ(mensajes.shown().size(), 1u);
            EXPECT_TRUE(mensajes.shown()[0].text.startsWith("Se han quitado algunas sesiones"));
            EXPECT_TRUE(mensajes.shown()[0].text.contains("reorganizaci\u00F3n autom\u00E1tica"));
        }
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }
}

// A week shortened under placed sessions: a start on the first cell past
// the new week has no day left and is dropped like any other that no longer
// fits; one on the week's last period stays.
TEST_F(RegenerarTest, AStartPastTheWeekIsDropped)
{
    const int mat = linea({.asig = "MAT", .grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "1"});
    const int len = linea({.asig = "LEN", .grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "1"});
    construir();
    const int ultimoPeriodo = IndiceSlot(NumDias - 2, 2 * NumHoras - 2);
    ColocarAnillo(anilloDe(len, 0), ultimoPeriodo);
    ColocarAnillo(anilloDe(mat, 0), IndiceSlot(NumDias - 1, 0));
    NumDias -= 1;
    ASSERT_EQ(Sesiones[std::size_t(anilloDe(mat, 0))].Inicio, SlotsSemana());

    ScriptedMessages mensajes;
    mensajes.answer(IDOK);
    ASSERT_EQ(Regenerar(), 1);

    EXPECT_EQ(Sesiones[std::size_t(anilloDe(mat, 0))].Inicio, -1);
    EXPECT_EQ(Sesiones[std::size_t(anilloDe(len, 0))].Inicio, ultimoPeriodo);
    EXPECT_EQ(OcupacionProfes[0].celda(0, SlotsSemana()), -1);
    ASSERT_EQ(lista.lineas.size(), 1u);
    EXPECT_TRUE(lista.lineas[0].startsWith("MAT        1A")) << lista.lineas[0].toStdString();
    EXPECT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
}

TEST_F(RegenerarTest, TheDroppedListShowsUnderItsTitles)
{
    EXPECT_EQ(TitulosSesionesQuitadas(), "Asig.     Grupo     Prof.     Aula     Sesiones     Conex");
}

} // namespace

namespace {

// Whether walking the links from a reaches b, as the placement first asked.
bool porElAnillo(int a, int b)
{
    const int n = int(std::min<std::size_t>(Sesiones.size(), MaxSesiones));
    if (a < 0 || b < 0)
        return false;
    if (a == b)
        return true;
    if (a >= n || b >= n || Sesiones[std::size_t(a)].Siguiente == a || Sesiones[std::size_t(b)].Siguiente == b)
        return false;
    int k = a;
    for (int paso = 0; paso < n; ++paso) {
        k = Sesiones[std::size_t(k)].Siguiente;
        if (k == b)
            return true;
        if (k == a || k < 0 || k >= n)
            return false;
    }
    return false;
}

// The noted rings answer as the walk does, and every real piece has one,
// so that the answers really came from the notes.
void compararConElCamino()
{
    for (int a = 0; a <= UltimaSesion; ++a) {
        const Sesion &s = Sesiones[std::size_t(a)];
        if (s.Asig >= 0 && s.Asig < MaxAsigs) {
            ASSERT_GE(AnilloNotado(a), 0) << "pieza " << a;
        }
        for (int b = -1; b <= UltimaSesion + 1; ++b)
            ASSERT_EQ(MismoAnillo(a, b), porElAnillo(a, b)) << a << " y " << b;
    }
}

} // namespace

TEST_F(RegenerarTest, NotedRingsAnswerAsTheWalkAfterBuildsSplitsAndRegenerations)
{
    const char *sesiones[] = {"1", "2", "21", "12", "3", "111", "22", "31"};
    std::mt19937 azar(19);
    for (int ronda = 0; ronda < 12; ++ronda) {
        SCOPED_TRACE(ronda);
        SetUp();
        const char *grupos[] = {"1A", "1B"};
        const char *profes[] = {"ANA", "LUIS"};
        const char *aulas[] = {"A1", "A2"};
        const char *materias[] = {"MAT", "LEN"};
        const int lineas = 2 + int(azar() % 4);
        for (int l = 0; l < lineas; ++l) {
            const bool conectada = azar() % 3 == 0;
            linea({.asig = materias[azar() % 2], .grup = grupos[l % 2], .prof = profes[l % 2],
                   .aula = aulas[l % 2], .sesi = sesiones[azar() % 8], .sesicon = conectada ? "1" : "",
                   .ncon = conectada ? 5 : Ninguno});
        }
        construir();
        compararConElCamino();
        colocarTodo();
        for (int k = int(azar() % 3); k > 0; --k) {
            DisgregarSesion(int(azar() % std::uint32_t(UltimaSesion + 1)));
            compararConElCamino();
        }
        ScriptedMessages mensajes;
        poner(Asigs[std::size_t(azar() % std::uint32_t(lineas))].SESI, sesiones[azar() % 8]);
        ASSERT_EQ(Regenerar(), 1);
        compararConElCamino();
        TearDown();
    }
    SetUp();
}
