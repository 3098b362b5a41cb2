#include "EscuelaDatos.h"

#include "database/VentanaDatos.h"

namespace {

using Filas = std::vector<FilaError>;

// A finding of one class line: text and grid column.
struct Hallazgo
{
    // Latin-1 bytes, compared byte for byte with the expected text.
    QByteArray texto;
    int item;
    // Lets EXPECT_EQ compare whole Hallazgos vectors, so the number and the order of the findings
    // count as well as their content.
    bool operator==(const Hallazgo &) const = default;
};
using Hallazgos = std::vector<Hallazgo>;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Hallazgo. Without it a failed comparison would print raw bytes. The text goes from Latin-1
// through QString to UTF-8, which keeps the accents readable.
void PrintTo(const Hallazgo &h, std::ostream *os)
{
    *os << "{\"" << QString::fromLatin1(h.texto).toStdString() << "\", " << h.item << "}";
}

// Fixture for both checks. The additions to the basic school each serve particular cases, so
// changing one can alter the expected findings of several rows in CasosAsig.
class ComprobarAsigTest : public EscuelaDatos
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the calls below add to the school it prepares.
        EscuelaDatos::SetUp();
        escuelaBasica();
        // A group of course 2, for which no distribution row exists. A line of 2A with teacher '*'
        // is therefore reported as not defined, while the same teacher in 1A is not.
        grupo("2A", "ESO", "2");
        // Gives 1C a time frame of its own. Connecting it with 1A is a finding when UsarBandas is
        // set and passes when it is not.
        grupo("1C", "ESO", "1", "C").BANDAH = 1;
        // REC is accepted as an activity, whereas LEN in the same field gives "Actividad
        // desconocida".
        materia("REC", 1, 1);
        reparto("MAT", "ESO", "1", {{"ANA", 2}});
    }

    // The rows of grid row linea, as text and column.
    Hallazgos hallazgosEn(int linea)
    {
        Hallazgos h;
        // The row counts from 0 while the messages count from 1, so erroresEn(0) gives texts
        // ending in number 1. The heading row has row -1 and does not turn up here. The table
        // check is an EXPECT because ASSERT macros need a function returning void.
        for (const FilaError &f : erroresEn(linea)) {
            EXPECT_EQ(f.tabla, "ASIG");
            h.push_back({f.texto, f.item});
        }
        return h;
    }
};

// One row of the table test. The fields a LineaPrueba does not name keep their defaults, so each
// case states just what differs from an ordinary line.
struct CasoAsig
{
    const char *nombre;
    std::vector<LineaPrueba> lineas;
    // An empty list is a real expectation: the line must pass without findings. Findings of later
    // lines in the same case are not compared.
    Hallazgos primera; // of the first line, grid row 1
    // Copied to UsarBandas before the check runs.
    bool bandas = false;
};

// Appends the usual ending with the line number, counted from 1. Messages that word the number
// differently, such as those ending in "L\xEDnea n\xBA 1", are spelled out in full in the table.
QByteArray en(const char *texto, int fila = 1)
{
    return QByteArray(texto) + " en l\xEDnea n\xBA " + QByteArray::number(fila);
}

const CasoAsig CasosAsig[] = {
    {"unknown subject", {{.asig = "XX"}}, {{en("Asignatura desconocida"), 0}}},
    {"activity that is not one", {{.activ = "LEN"}}, {{en("Actividad desconocida"), 0}}},
    {"activity", {{.activ = "REC"}}, {}},
    {"unknown group", {{.grup = "9Z"}}, {{en("Grupo desconocido"), 1}}},
    {"unknown teacher", {{.prof = "PEPE"}}, {{en("Profesor desconocido"), 2}}},
    {"teacher pattern", {{.prof = "A*"}}, {{en("Profesor indeterminado (prohibido 'P*' p.ej.)"), 2}}},
    {"undetermined teacher without group", {{.grup = "", .prof = "*"}}, {{en("Profesor indeterminado y sin grupo"), 2}}},
    {"group pattern", {{.grup = "1*"}}, {{en("Grupo indeterminado (prohibido 'G*' p.ej.)"), 2}}},
    {"two unknown rooms", {{.aula = "ZZ", .aula1 = "YY"}}, {{en("Aula desconocida"), 3}, {en("Aula desconocida"), 3}}},
    {"names differing only in case",
     {{.asig = "mat", .grup = "1a", .prof = "ana", .aula = "a1"}},
     {{en("Asignatura desconocida"), 0}, {en("Grupo desconocido"), 1}, {en("Profesor desconocido"), 2},
      {en("Aula desconocida"), 3}}},
    {"names with trailing blanks", {{.asig = "MAT  ", .grup = "1A ", .prof = "ANA ", .aula = "A1 "}}, {}},
    {"room patterns that match", {{.aula = "A*", .aula1 = "*"}}, {}},
    {"a room pattern that matches none", {{.aula = "B*"}}, {{en("Aula desconocida"), 3}}},
    {"no hours", {{.nhoras = "0", .sesi = ""}}, {{en("N\xBA de horas incorrecto"), 4}}},
    {"more hours than the week", {{.nhoras = "61", .sesi = ""}},
     {{en("N\xBA de horas incorrecto"), 4}, {"Total de sesiones diferente de n\xBA de horas. L\xEDnea n\xBA 1", 5}}},
    {"half hours", {{.nhoras = "4\xBD", .sesi = "2\xBD" "2"}}, {}},
    {"half hour without its number",
     {{.sesi = "\xBD" "2"}},
     {{"En sesiones. Antes del '\xBD' debe haber un n\xFAmero (0,1,2..)", 4},
      {"Total de sesiones diferente de n\xBA de horas. L\xEDnea n\xBA 1", 5}}},
    {"a dot counts nothing", {{.sesi = "3.1"}}, {{"Total de sesiones diferente de n\xBA de horas. L\xEDnea n\xBA 1", 5}}},
    {"fifteen sessions", {{.nhoras = "15", .sesi = "111111111111111"}}, {{en("Demasiadas sesiones (m\xE1s de 14)"), 5}}},
    // A session of length 0 is still an element.
    {"fifteenth session of length 0", {{.nhoras = "14", .sesi = "111111111111110"}},
     {{en("Demasiadas sesiones (m\xE1s de 14)"), 5}}},
    {"fourteen sessions and half hours", {{.nhoras = "15", .sesi = "1\xBD" "1\xBD" "111111111111"}}, {}},
    {"fifteen connected elements",
     {{.sesicon = "..............1", .ncon = 5}},
     {{en("Demasiadas sesiones (m\xE1s de 14)"), 5}}},
    {"type", {{.tipo = 'X'}}, {{en("Tipo incorrecto (' ' o 'G' o 'B')"), 6}}},
    {"connection number", {{.sesicon = "1", .ncon = 1000}},
     {{en("N\xBA de conexi\xF3n incorrecto (n\xBA con<1 o n\xBA con>999)"), 8}}},
    {"flexible connection number", {{.sesicon = "1", .nconflex = 1000, .nivel = 1}},
     {{en("N\xBA de conexi\xF3n flexible incorrecto (n\xBA con<1 o n\xBA con>999)"), 8},
      {en("Demasiadas horas en el nivel 1 de la conexi\xF3n flexible 1000"), 8}}},
    // The message names the old limit of 5; only levels past 20 are refused.
    {"level past 20", {{.sesicon = "1", .nconflex = 5, .nivel = 21}},
     {{en("Nivel de conexi\xF3n incorrecto (nivel<1 o nivel>5)"), 8},
      {en("Demasiadas horas en el nivel 21 de la conexi\xF3n flexible 5"), 8}}},
    {"level without flexible connection", {{.nivel = 3}},
     {{en("Hay nivel de conexi\xF3n sin n\xBA de conexi\xF3n flexible"), 8}}},
    // Level 0 passes; only levels 1 to 20 have a place in the grid.
    {"level 0", {{.sesicon = "1", .nconflex = 5, .nivel = 0}},
     {{en("Demasiadas horas en el nivel 0 de la conexi\xF3n flexible 5"), 8}}},
    {"flexible connection without level", {{.sesicon = "1", .nconflex = 5}},
     {{en("N\xBA de conexi\xF3n flexible sin nivel"), 8},
      {en("Demasiadas horas en el nivel 29999 de la conexi\xF3n flexible 5"), 8}}},
    {"dot in a flexible connection", {{.sesicon = "1.", .nconflex = 5, .nivel = 1}},
     {{"No se puede poner puntos en conexi\xF3n flexible - l\xEDnea n\xBA 1", 8}}},
    {"undetermined teacher in a flexible connection", {{.prof = "*", .sesi = "2", .sesicon = "2", .nconflex = 5, .nivel = 1}},
     {{en("Profesor indeterminado usado en conexi\xF3n flexible"), 8}}},
    {"alternative rooms in a flexible connection", {{.sesicon = "1", .nconflex = 5, .nivel = 1, .aula1 = "A2"}},
     {{en("Aula indeterminada o alternativa usada en Conexi\xF3n Flexible") + ".", 8}}},
    {"connection without connected sessions", {{.ncon = 5}},
     {{en("Hay n\xBA de conexi\xF3n y no hay sesiones conectadas"), 8}}},
    {"connected sessions without connection", {{.sesicon = "1"}},
     {{en("Hay sesiones conectadas y no hay n\xBA de conexi\xF3n"), 8}}},
    {"undetermined teacher with fewer connected hours", {{.prof = "*", .sesicon = "1", .ncon = 5}},
     {{"Total de sesiones conectadas diferente de n\xBA de horas (y profesor *). L\xEDnea n\xBA 1", 5}}},
    {"connected sessions among the sessions", {{.nhoras = "5", .sesi = "212", .sesicon = "1.2", .ncon = 5}}, {}},
    {"a connected session that is none", {{.nhoras = "5", .sesi = "212", .sesicon = "3", .ncon = 5}},
     {{en("Sesiones de conexi\xF3n incorrectas"), 8}}},
    {"connected half hours", {{.nhoras = "3", .sesi = "1\xBD" "1\xBD", .sesicon = "1\xBD", .ncon = 5}}, {}},
    {"only dots", {{.sesicon = "..", .ncon = 5}}, {{en("Sesiones de conexi\xF3n incorrectas"), 8}}},
    {"undetermined teacher not distributed", {{.grup = "2A", .prof = "*"}},
     {{en("Profesor '*' no definido en asig. de profesores"), 8}}},
    {"bracket left open", {{.sesicon = "(1", .ncon = 5}}, {{en("Falta cierre de par\xE9ntesis"), 2}}},
    {"empty brackets", {{.sesicon = "()", .ncon = 5}}, {{en("Par\xE9ntesis vac\xEDo"), 2}}},
    {"a bracketed session", {{.sesicon = "(1)", .ncon = 5}}, {}},
    {"unknown concert type", {{.concierto = "C9"}}, {{en("Tipo de concierto desconocido"), 0}}},
    {"two time frames in one connection",
     {{.sesicon = "1", .ncon = 5}, {.grup = "1C", .sesicon = "1", .ncon = 5}},
     {{en("Marco horario diferente dentro de conexi\xF3n 5"), 8}},
     true},
    {"two time frames without frames", {{.sesicon = "1", .ncon = 5}, {.grup = "1C", .sesicon = "1", .ncon = 5}}, {}},
    {"two time frames in one flexible connection",
     {{.sesicon = "1", .nconflex = 5, .nivel = 1}, {.grup = "1C", .sesicon = "1", .nconflex = 5, .nivel = 2}},
     {{en("Marco horario diferente dentro de conexi\xF3n 5"), 8}},
     true},
    {"a connection that is its own flexible connection",
     {{.sesicon = "1", .ncon = 5, .nconflex = 5, .nivel = 1}, {.sesicon = "1", .ncon = 5, .nconflex = 5, .nivel = 1}},
     {{en("Igual nivel en la conexi\xF3n 5 dentro de conexi\xF3n flexible 5"), 8},
      {en("Conexi\xF3n 5 usada como conexi\xF3n normal y como conexi\xF3n flexible"), 8},
      {en("Dos asignaturas del mismo nivel conectadas en conexi\xF3n flexible 5"), 8},
      {en("Conexi\xF3n 5 usada como conexi\xF3n normal y como conexi\xF3n flexible"), 8}}},
    {"an ordinary connection used as flexible",
     {{.sesicon = "1", .ncon = 6, .nconflex = 7, .nivel = 1}, {.sesicon = "1", .ncon = 8, .nconflex = 6, .nivel = 1}},
     {{en("Conexi\xF3n 6 usada como conexi\xF3n normal y como conexi\xF3n flexible"), 8}}},
    {"different connected sessions at two levels",
     {{.sesicon = "1", .ncon = 6, .nconflex = 7, .nivel = 1},
      {.sesi = "2", .sesicon = "2", .ncon = 6, .nconflex = 7, .nivel = 2}},
     {{"Dos asig. conectadas en conex. flexible deben tener el mismo n\xBA de sesiones. L\xEDnea n\xBA 1", 8}}},
    {"an ordinary connection in two flexible ones",
     {{.sesicon = "1", .ncon = 6, .nconflex = 7, .nivel = 1}, {.sesicon = "1", .ncon = 6, .nconflex = 8, .nivel = 1}},
     {{en("Dos asignaturas del mismo nivel conectadas en conexi\xF3n flexible 7"), 8},
      {"Conex. normal 6 usada dentro y fuera de conex. flexible 7. L\xEDnea n\xBA 1", 8}}},
    {"an ordinary connection inside and outside a flexible one",
     {{.sesicon = "1", .ncon = 6, .nconflex = 7, .nivel = 1}, {.sesicon = "1", .ncon = 6}},
     {{"Conex. normal 6 usada dentro y fuera de conex. flexible 7. L\xEDnea n\xBA 1", 8},
      {"Conex. normal 6 usada dentro y fuera de conex. flexible 7. L\xEDnea n\xBA 1", 8}}},
};

// Adds the parameter to the fixture, so each case starts from the same school.
class Lineas : public ComprobarAsigTest, public ::testing::WithParamInterface<CasoAsig>
{
};

// Connection cases add two lines, and the second one matters only through what it makes the check
// report on the first.
TEST_P(Lineas, FindingsOfTheFirstLine)
{
    const CasoAsig &caso = GetParam();
    // Assigned in every case, also when false, so no case depends on the setting of the one
    // before.
    UsarBandas = caso.bandas;
    for (const LineaPrueba &l : caso.lineas)
        linea(l);
    asignarClaves();

    ComprobarAsig();

    EXPECT_EQ(hallazgosEn(0), caso.primera);
    // The heading comes before all findings and belongs to no cell, hence row and column -1.
    EXPECT_EQ(errores().front(), (FilaError{"EN ASIGNATURAS", "ASIG", -1, -1}));
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique.
// "half hours" becomes "half_hours", so two names that differ only in blanks or punctuation would
// clash.
INSTANTIATE_TEST_SUITE_P(Comprobar, Lineas, ::testing::ValuesIn(CasosAsig), [](const auto &caso) {
    std::string nombre;
    // The cast matters because std::isalnum is undefined for negative char values other than EOF.
    for (const char c : std::string_view(caso.param.nombre))
        nombre += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return nombre;
});

TEST_F(ComprobarAsigTest, LinesAreNumberedInThePageOrderAndEveryLineIsChecked)
{
    linea({.asig = "MAT"});
    linea({.asig = "LEN", .prof = "PEPE"});
    linea({.asig = "XX"});
    // A free slot at the end of the count is dropped from it.
    ++NAsigs;
    // Set before the check, which takes the line numbers from the order of this index.
    datos.TablaAsig.setIndexName(QStringLiteral("ASIG"));
    asignarClaves();

    ComprobarAsig();

    EXPECT_EQ(NAsigs, 3);
    EXPECT_EQ(ObtenerAuxAsig(0)->Linea, 2);
    EXPECT_EQ(ObtenerAuxAsig(1)->Linea, 1);
    EXPECT_EQ(ObtenerAuxAsig(2)->Linea, 3);
    EXPECT_EQ(errores(), (Filas{{"EN ASIGNATURAS", "ASIG", -1, -1},
                                {en("Profesor desconocido"), "ASIG", 0, 2},
                                {en("Asignatura desconocida", 3), "ASIG", 2, 0}}));
    // Both stay at 1 with two findings, so they work as flags here and not as counts.
    EXPECT_EQ(HayErrores, 1);
    EXPECT_EQ(ErroresAsig, 1);
}

// The check also writes to the line it reads: it trims the blanks of the subject, clears leftovers
// behind the sessions and switches on MediasHoras when it meets half hours.
TEST_F(ComprobarAsigTest, RepairsBlanksTailsAndTheHalfHourMode)
{
    // 1.5 + 1.5 matches the 3 hours, so the line itself gives no finding. The sessions take four
    // characters, indexes 0 to 3, which leaves the two positions set below behind their end.
    const int i = linea({.asig = "MAT  ", .nhoras = "3", .sesi = "1\xBD" "1\xBD"});
    Asig &a = Asigs[std::size_t(i)];
    a.SESI[6] = '9';
    a.SESI[20] = '9';
    asignarClaves();

    ComprobarAsig();

    EXPECT_STREQ(a.ASIG, "MAT");
    EXPECT_EQ(a.SESI[6], '\0');
    EXPECT_EQ(a.SESI[20], '9'); // beyond two per day of the week
    EXPECT_EQ(MediasHoras, 1);
    EXPECT_EQ(ErroresAsig, 0);
}

// Each level keeps its own total. The first line brings level 1 to 1 hour, which fits, and the
// second brings it to 2, which does not. The third starts level 2 at 1 hour and passes. The
// finding falls on the line that goes over, not on the first line of the level.
TEST_F(ComprobarAsigTest, ALevelFindsTooManyHoursWhereItsRunningTotalPassesTheGrid)
{
    linea({.sesicon = "1", .nconflex = 5, .nivel = 1});
    linea({.asig = "LEN", .sesicon = "1", .nconflex = 5, .nivel = 1});
    linea({.asig = "LEN", .grup = "1B", .sesicon = "1", .nconflex = 5, .nivel = 2});
    asignarClaves();
    // One column leaves room for a single hour per level, so the second line already goes over.
    Conexiones[5].Columnas = 1;

    ComprobarAsig();

    EXPECT_TRUE(hallazgosEn(0).empty());
    EXPECT_EQ(hallazgosEn(1),
              (Hallazgos{{en("Demasiadas horas en el nivel 1 de la conexi\xF3n flexible 5", 2), 8}}));
    EXPECT_TRUE(hallazgosEn(2).empty());
}

struct VentanaDePrueba : VentanaDatos
{
    bool AsigEstructEnPagina() const override { return estruct; }
    QString IndiceAsig() const override { return QStringLiteral("ID"); }
    void MostrarFiltroAsig() override { ++filtroMostrado; }
    void MostrarTodasLasLineas() override { ++todasMostradas; }
    void MostrarPaginaAsigProf() override { ++asigProfMostrada; }
    // True stands for the page showing the other view, where the check switches the table to the
    // index named by IndiceAsig.
    bool estruct = false;
    int filtroMostrado = 0, todasMostradas = 0, asigProfMostrada = 0;
};

TEST_F(ComprobarAsigTest, TheWindowShowsEveryFaultyLine)
{
    VentanaDePrueba ventana;
    setVentanaDatos(&ventana);
    linea({.asig = "MAT"});
    linea({.asig = "LEN"});
    datos.TablaAsig.setIndexName(QStringLiteral("ASIG"));
    asignarClaves();

    ComprobarAsig();
    EXPECT_EQ(ventana.filtroMostrado, 1);
    EXPECT_EQ(ventana.todasMostradas, 0);
    EXPECT_EQ(ObtenerAuxAsig(1)->Linea, 1);

    // While the page shows the other view, the lines take the page's order.
    ventana.estruct = true;
    // A type the check refuses, as in the case "type" of the table.
    Asigs[1].TIPO = 'X';
    ComprobarAsig();
    // The window is a local object, so the global pointer has to be cleared before the test ends.
    setVentanaDatos(nullptr);

    EXPECT_EQ(ventana.filtroMostrado, 2);
    EXPECT_EQ(ventana.todasMostradas, 1);
    EXPECT_EQ(datos.TablaAsig.indexName(), QStringLiteral("ID"));
    EXPECT_EQ(ObtenerAuxAsig(1)->Linea, 2);
}

// --- teacher distribution

TEST_F(ComprobarAsigTest, TeacherDistributionRows)
{
    // Without this ComprobarAsigProf reports nothing, not even the heading, as the last test
    // shows.
    ProfIndet = 1;
    // Row 1 (MAT ESO 1, ANA for 2 groups) is clean: lines 1 and 2 need it.
    linea({.prof = "*"});
    linea({.grup = "1B", .prof = "*"});
    // A teacher is present but with 0 groups, so only the missing group count is reported. The
    // next row has no teachers at all and gets both messages.
    reparto("", "", "", {{"ANA", 0}});
    reparto("XX", "BAC", "1", {});
    // Three lines of connection 5 against two teachers.
    reparto("LEN", "ESO", "1", {{"ANA", 2}, {"", 1}, {"JUAN", 1}});
    for (const char *g : {"1A", "1B", "1C"})
        linea({.asig = "LEN", .grup = g, .prof = "*", .sesi = "2", .sesicon = "2", .ncon = 5});
    asignarClaves();

    ComprobarAsigProf();

    const char *t = "ASIGPROF";
    // The whole list is compared, so the absence of row 0 also proves that the distribution row
    // from SetUp passes.
    EXPECT_EQ(errores(),
              (Filas{{"EN ASIGNATURAS DE PROFESORES", t, -1, -1},
                     {en("Sin asignatura", 2), t, 1, 0},
                     {en("Sin nivel", 2), t, 1, 1},
                     {en("Sin curso", 2), t, 1, 2},
                     {"No existe Nivel/Curso de l\xEDnea n\xBA 2", t, 1, 1},
                     {en("No se ha asignado ning\xFAn N\xBA de grupos", 2), t, 1, 0},
                     {"No existe asignatura de l\xEDnea n\xBA 3", t, 2, 0},
                     {"No existe Nivel/Curso de l\xEDnea n\xBA 3", t, 2, 1},
                     {en("No se ha asignado ning\xFAn N\xBA de grupos", 3), t, 2, 0},
                     {en("No se ha asignado ning\xFAn profesor", 3), t, 2, 0},
                     {"No hay suficientes profesores para la conexi\xF3n 5.", t, 3, 0},
                     {"Sin profesor en columna 2, l\xEDnea 4.", t, 3, 0},
                     {"Profesor desconocido en columna 3 l\xEDnea 4.", t, 3, 1},
                     {"Suma de grupos en l\xEDnea 4 incorrecto (puestos: 4; en asignaturas:3)", t, 3, 0}}));
}

// The empty distribution row would give findings at once. The first call still leaves the error
// list empty because ProfIndet is not set, and the second reports. A count of 1 for the page shows
// that the first call did not ask for it either.
TEST_F(ComprobarAsigTest, TeacherDistributionWaitsForTheUndeterminedTeacher)
{
    reparto("", "", "", {});
    VentanaDePrueba ventana;
    setVentanaDatos(&ventana);

    ComprobarAsigProf();
    EXPECT_TRUE(errores().empty());
    ProfIndet = 1;
    ComprobarAsigProf();
    setVentanaDatos(nullptr);

    EXPECT_EQ(errores().front(), (FilaError{"EN ASIGNATURAS DE PROFESORES", "ASIGPROF", -1, -1}));
    EXPECT_EQ(ventana.asigProfMostrada, 1);
}

} // namespace
