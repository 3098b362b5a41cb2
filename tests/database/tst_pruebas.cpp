#include "EscuelaDatos.h"

#include "database/Pruebas.h"
#include "database/VentanaDatos.h"

#include "core/Apila.h"
#include "core/Numerar.h"
#include "core/Patrones.h"

#include "platform/Mensaje.h"
#include "platform/dbase/Table.h"

#include <functional>
#include <optional>

namespace {

class PruebasTest : public EscuelaDatos
{
protected:
    PruebasDatos pruebas;

    void SetUp() override
    {
        EscuelaDatos::SetUp();
        escuelaBasica();
        setComprobacionesPrevias(&pruebas);
        PreguntarComprobaciones = 1;
    }

    void TearDown() override
    {
        setComprobacionesPrevias(nullptr);
        PreguntarComprobaciones = 1;
        std::vector<DificultadAsig>().swap(Dificultades);
        EscuelaDatos::TearDown();
    }

    // The preparation as a caller runs it; respuesta answers the question
    // of the optional warnings, none when it must not be asked.
    int numerar(std::optional<int> respuesta)
    {
        VaciarSolucion(true);
        ClavesPendientes = 1;
        ScriptedMessages mensajes;
        if (respuesta)
            mensajes.answer(*respuesta);
        const int resultado = Numerar();
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join(u'\n').toStdString();
        if (respuesta) {
            EXPECT_EQ(mensajes.shown().size(), 1u);
            if (!mensajes.shown().empty()) {
                EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral(" \u00BF HACER COMPROBACIONES ? "));
            }
        }
        return resultado;
    }

    // The findings on class lines.
    std::vector<FilaError> erroresAsig()
    {
        std::vector<FilaError> filas;
        std::ranges::copy_if(errores(), std::back_inserter(filas),
                             [](const FilaError &f) { return f.tabla == "ASIG" && f.linea >= 0; });
        return filas;
    }

    // Only the first `medias` half-hours of each of the first `dias` days free.
    static void permitir(char (&cuad)[TamCuad], int dias, int medias)
    {
        std::fill(std::begin(cuad), std::end(cuad), 'x');
        for (int d = 0; d < dias; ++d)
            std::fill_n(cuad + IndiceSlot(d, 0), medias, '.');
    }

    // Only the first `permitidas` half-hours of each day free for the line.
    static void limitarDias(int asig, int permitidas) { permitir(Asigs[std::size_t(asig)].Cuad, NumDias, permitidas); }

    // The rows the optional warnings wrote, after their heading.
    std::vector<FilaError> advertencias()
    {
        std::vector<FilaError> filas = errores();
        const auto encabezado = std::ranges::find(filas, FilaError{"ADVERTENCIAS", "", -1, -1});
        return encabezado == filas.end() ? std::vector<FilaError>{} : std::vector<FilaError>(encabezado + 1, filas.end());
    }
};

TEST_F(PruebasTest, DecliningTheWarningsLetsCleanDataThrough)
{
    linea({});
    linea({.asig = "LEN", .grup = "1B", .prof = "LUIS", .aula = "A2"});
    ASSERT_EQ(numerar(IDNO), 1);
    EXPECT_EQ(HayErrores, 0);
    EXPECT_TRUE(erroresAsig().empty());
    ASSERT_EQ(Apila(), 1);
    EXPECT_EQ(UltimaSesion, 3);
}

TEST_F(PruebasTest, WithoutTheQuestionNoWarningIsWritten)
{
    const int a = linea({.nhoras = "4", .sesi = "22"});
    limitarDias(a, 0);
    std::fill_n(Asigs[std::size_t(a)].Cuad, 3, '.');
    PreguntarComprobaciones = 0;
    EXPECT_EQ(numerar(std::nullopt), 1);
    EXPECT_TRUE(erroresAsig().empty());
}

// The checks number the lines as the page shows them: N and N2 of every row
// become its place in the page's order, also when N itself is that order.
TEST_F(PruebasTest, TheChecksNumberTheLinesInThePageOrder)
{
    struct Orden : VentanaDatos
    {
        QString indice;
        QString IndiceAsig() const override { return indice; }
    };
    struct Caso
    {
        const char *indice;
        QList<QByteArray> numeros; // N and N2 in file order
    };
    // In file order: MAT with N 30, LEN with N 10, MAT with N 20.
    const std::vector<Caso> casos = {
        {"ASIG", {"2", "1", "3"}},
        {"N", {"3", "1", "2"}},
        {"ID", {"1", "2", "3"}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.indice);
        TearDown();
        SetUp();
        Orden orden;
        orden.indice = QString::fromLatin1(caso.indice);
        setVentanaDatos(&orden);
        linea({});
        linea({.asig = "LEN", .grup = "1B", .prof = "LUIS", .aula = "A2"});
        linea({.grup = "1B", .prof = "LUIS"});
        const QList<QByteArray> n{"30", "10", "20"};
        datos.TablaAsig.setIndexName(QString());
        datos.TablaAsig.first();
        for (const QByteArray &valor : n) {
            datos.TablaAsig.edit();
            datos.TablaAsig.fieldByName("N").setBytes(valor);
            datos.TablaAsig.post();
            datos.TablaAsig.next();
        }
        PreguntarComprobaciones = 0;
        numerar(std::nullopt);
        setVentanaDatos(nullptr);

        dbase::Table asig(datos.Database.name(), QStringLiteral("ASIG"));
        asig.open();
        QList<QByteArray> numeros, numeros2;
        for (asig.first(); !asig.eof(); asig.next()) {
            numeros << asig.fieldByName("N").asBytes();
            numeros2 << asig.fieldByName("N2").asBytes();
        }
        EXPECT_EQ(numeros, caso.numeros);
        EXPECT_EQ(numeros2, caso.numeros);
    }
}

TEST_F(PruebasTest, NoClassLinesStopWithTheirHeading)
{
    EXPECT_EQ(numerar(std::nullopt), 0);
    const std::vector<FilaError> filas = errores();
    EXPECT_NE(std::ranges::find(filas, FilaError{"No hay asignaturas para colocar.", "", -1, -1}), filas.end());
    EXPECT_EQ(HayErrores, 1);
    EXPECT_TRUE(Dificultades.empty());
}

// Declining the warnings clears HayErrores; a finding of any section still
// stops the preparation.
TEST_F(PruebasTest, AFindingOfAnySectionStops)
{
    struct Caso
    {
        const char *seccion;
        const char *tabla;
        std::function<void()> estropear;
    };
    const std::vector<Caso> casos = {
        {"subject names", "NOMASG", [this] { materia("MAT"); }},
        {"class lines", "ASIG", [this] { linea({.nhoras = "3"}); }},
        {"teacher distribution", "ASIGPROF",
         [this] {
             // The distribution is only checked once a line waits for its teacher.
             linea({.asig = "LEN", .grup = "1B", .prof = "*"});
             reparto("LEN", "ESO", "1", {{"ANA", 1}});
             reparto("", "", "", {{"ANA", 0}});
         }},
        {"groups", "GRUPOS", [this] { grupo("2A", ""); }},
        {"teachers", "PROFES", [this] { profesor("ANA"); }},
        {"rooms", "AULAS", [this] { aula("A1"); }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.seccion);
        TearDown();
        SetUp();
        linea({});
        caso.estropear();

        EXPECT_EQ(numerar(IDNO), 0);
        EXPECT_EQ(HayErrores, 1);
        EXPECT_TRUE(std::ranges::any_of(errores(), [&](const FilaError &f) { return f.tabla == caso.tabla && f.linea >= 0; }))
            << testing::PrintToString(errores());
        EXPECT_TRUE(Dificultades.empty());
    }
}

// Checked with no window, the pages hold no rows: a finding then names its
// record by its index in the core table, so that it still stops the run.
TEST_F(PruebasTest, WithEmptyPagesAFindingNamesItsRecordAndStops)
{
    struct Caso
    {
        const char *seccion;
        const char *tabla;
        std::function<int()> estropear; // the index of the faulty record
    };
    const std::vector<Caso> casos = {
        {"subject names", "NOMASG", [this] { return materia("FIS", 0); }},
        {"class lines", "ASIG", [this] { return linea({.nhoras = "3"}); }},
        {"teacher distribution", "ASIGPROF",
         [this] {
             linea({.asig = "LEN", .grup = "1B", .prof = "*"});
             reparto("LEN", "ESO", "1", {{"ANA", 1}});
             reparto("", "", "", {{"ANA", 0}});
             return NAsigProfs - 1;
         }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.seccion);
        TearDown();
        SetUp();
        linea({});
        const int registro = caso.estropear();
        for (dbase::Table *pagina : paginas()) {
            pagina->close();
            datos.VaciarTabla(*pagina);
        }
        NumFilaNomAsg.fill(0);
        NumFilaAsigProf.fill(0);

        EXPECT_EQ(numerar(IDNO), 0);
        EXPECT_EQ(HayErrores, 1);
        EXPECT_TRUE(std::ranges::any_of(errores(), [&](const FilaError &f) {
            return f.tabla == caso.tabla && f.linea == registro;
        })) << testing::PrintToString(errores());
    }
}

TEST_F(PruebasTest, WarningsNameTheLineAsThePageNumbersIt)
{
    struct Caso
    {
        const char *nombre;
        const char *nhoras;
        const char *sesi;
        int mediasAlDia; // the first half-hours of each day left free; 0: three in the week
        std::vector<QByteArray> textos;
    };
    const std::vector<Caso> casos = {
        {"three half-hours for four hours", "4", "22", 0,
         {"N\xBA de huecos insuficiente para asig. n\xBA  2", "No cabe la sesi\xF3n de 2.0 horas de la asig. n\xBA 2"}},
        {"a 2-hour session on days of three half-hours", "2", "2", 3,
         {"No cabe la sesi\xF3n de 2.0 horas de la asig. n\xBA 2"}},
        {"a separator is no 23-hour session", "3", "2.1", 4, {}},
        {"the longest session after separators", "6", "1.1.1.1.2", 3,
         {"No cabe la sesi\xF3n de 2.0 horas de la asig. n\xBA 2"}},
        {"enough time", "2", "11", 4, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TearDown();
        SetUp();
        // Sorted by subject, LEN comes first on the page: MAT is line 2.
        const int mat = linea({.nhoras = caso.nhoras, .sesi = caso.sesi});
        linea({.asig = "LEN", .grup = "1B", .prof = "LUIS", .aula = "A2"});
        limitarDias(mat, caso.mediasAlDia);
        if (!caso.mediasAlDia)
            std::fill_n(Asigs[std::size_t(mat)].Cuad, 3, '.');

        EXPECT_EQ(numerar(IDYES), caso.textos.empty() ? 1 : 0);
        std::vector<FilaError> esperadas;
        for (const QByteArray &t : caso.textos)
            esperadas.push_back({t, "ASIG", 1, -1});
        EXPECT_EQ(erroresAsig(), esperadas);
        EXPECT_EQ(AuxAsigs[std::size_t(mat)].Linea, 2);
    }
}

// Sorted by subject, the page shows LEN before MAT; every record's row is
// the order it was added in (1A, 1B; ANA, LUIS; A1, A2). A name or number
// follows the texts after a blank of its own.
TEST_F(PruebasTest, WarningsOnRecordsAndDaysAndHourByHour)
{
    struct Caso
    {
        const char *nombre;
        std::vector<Linea> lineas;
        std::function<void()> preparar;
        std::vector<FilaError> filas;
        bool mediasHoras = false;
    };
    const auto lunes = [](char(&cuad)[TamCuad]) { permitir(cuad, 1, 6); };
    // A week of one day of two hours: four half-hours for two 2-hour classes.
    const auto semanaCorta = [] {
        NumDias = 1;
        NumHoras = 2;
    };
    const Linea conectada = {.nhoras = "3", .sesi = "111", .sesicon = "111", .ncon = 5};
    const Linea otraConectada = {.asig = "LEN", .grup = "1B", .prof = "LUIS", .aula = "A2",
                                 .nhoras = "3", .sesi = "111", .sesicon = "111", .ncon = 5};
    const auto conTipo = [](Linea l, char tipo) {
        l.tipo = tipo;
        return l;
    };
    const std::vector<Caso> casos = {
        {"a group with less free time than its classes",
         {{}, {.asig = "LEN", .prof = "LUIS", .aula = "A2"}},
         [&] { lunes(Grupos[0].Cuad); },
         {{"N\xBA de huecos menor que n\xBA de horas de clase en grupo:  1A", "GRUPOS", 0, -1},
          {"N\xBA de h. de clase mayor que n\xBA de h. permit. en grupo  1A", "GRUPOS", -1, -1}}},
        {"the same group in half-hour mode is not counted hour by hour",
         {{}, {.asig = "LEN", .prof = "LUIS", .aula = "A2"}},
         [&] { lunes(Grupos[0].Cuad); },
         {{"N\xBA de huecos menor que n\xBA de horas de clase en grupo:  1A", "GRUPOS", 0, -1}},
         true},
        {"a teacher with more classes than the week",
         {{.prof = "LUIS", .sesi = "2"}, {.asig = "LEN", .grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "2"}},
         semanaCorta,
         {{"N\xBA de huecos menor que n\xBA de horas de clase en prof:  LUIS", "PROFES", 1, -1},
          {"N\xBA de h. de clase mayor que n\xBA de h. permit. en prof.  LUIS", "PROFES", -1, -1}}},
        {"a room with more classes than the week",
         {{.aula = "A2", .sesi = "2"}, {.asig = "LEN", .grup = "1B", .prof = "LUIS", .aula = "A2", .sesi = "2"}},
         semanaCorta,
         {{"N\xBA de huecos menor que n\xBA de horas de clase en aula:  A2", "AULAS", 1, -1},
          {"N\xBA de h. de clase mayor que n\xBA de h. permit. en aula  A2", "AULAS", -1, -1}}},
        {"a room without any free time, even one without classes",
         {{}},
         [&] { permitir(Aulas[1].Cuad, 0, 0); },
         {{"N\xBA de huecos menor que n\xBA de horas de clase en aula:  A2", "AULAS", 1, -1}}},
        // Monday's first hour: free for the group, forbidden by ANA, free for
        // the other class of the group.
        {"a group hour that one of its classes forbids",
         {{}, {.asig = "LEN", .prof = "LUIS", .aula = "A2"}},
         [&] { Profes[0].Cuad[IndiceSlot(0, 0)] = Profes[0].Cuad[IndiceSlot(0, 1)] = 'x'; },
         {{"N\xBA de asig. permitidas ['.' o 'p'] en grupo 1A, dia LUNES a hora: 1.0 es 1", "GRUPOS", 0, -1}}},
        {"the same hour in half-hour mode",
         {{}, {.asig = "LEN", .prof = "LUIS", .aula = "A2"}},
         [&] { Profes[0].Cuad[IndiceSlot(0, 0)] = Profes[0].Cuad[IndiceSlot(0, 1)] = 'x'; },
         {},
         true},
        // The lines of a connection share their days.
        {"three connected sessions on two free days",
         {conectada, otraConectada},
         [&] { permitir(Asigs[0].Cuad, 2, 12); },
         {{"N\xBA de dias libres insuf. para las sesiones de asig n\xBA  2", "ASIG", 1, -1},
          {"N\xBA de dias libres insuf. para las sesiones de asig n\xBA  1", "ASIG", 0, -1}}},
        {"a line of type B is not counted",
         {conTipo(conectada, 'B'), otraConectada},
         [&] { permitir(Asigs[0].Cuad, 2, 12); },
         {{"N\xBA de dias libres insuf. para las sesiones de asig n\xBA  1", "ASIG", 0, -1}}},
        {"nor one of type G",
         {conTipo(conectada, 'G'), otraConectada},
         [&] { permitir(Asigs[0].Cuad, 2, 12); },
         {{"N\xBA de dias libres insuf. para las sesiones de asig n\xBA  1", "ASIG", 0, -1}}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TearDown();
        SetUp();
        MediasHoras = caso.mediasHoras;
        for (const Linea &l : caso.lineas)
            linea(l);
        caso.preparar();

        EXPECT_EQ(numerar(IDYES), caso.filas.empty() ? 1 : 0);
        EXPECT_EQ(advertencias(), caso.filas);
    }
}

// Class time over the permitted half-hours of the line's group (4 of 20),
// teacher (4 of 40) and room (4 of 60).
TEST_F(PruebasTest, TheWarningsWeighTheLoadsIntoTheOrder)
{
    linea({});
    permitir(Grupos[0].Cuad, NumDias, 4);
    permitir(Profes[0].Cuad, NumDias, 8);
    ASSERT_EQ(numerar(IDNO), 1);
    const float sinCargas = Dificultades[0].Valor;
    ASSERT_EQ(numerar(IDYES), 1);
    EXPECT_NEAR(Dificultades[0].Valor - sinCargas, 4.0f / 20.0f + 4.0f / 40.0f + 4.0f / 60.0f, 1e-4f);
}

TEST_F(PruebasTest, ConnectedLinesInOneRoomWithTwoTeachersAreReportedOnTheLater)
{
    linea({.nhoras = "1", .sesi = "1", .sesicon = "1", .ncon = 5});
    linea({.asig = "LEN", .grup = "1B", .prof = "LUIS", .nhoras = "1", .sesi = "1", .sesicon = "1", .ncon = 5});
    EXPECT_EQ(numerar(IDYES), 0);
    // The later class line, LEN, is the first line of the page.
    const std::vector<FilaError> esperadas = {
        {"Revise la conexi\xF3n n\xBA 5. Asigs.en conexi\xF3n tienen igual aula y distinto profesor. L\xEDnea n\xBA 1.", "ASIG",
         0, -1}};
    EXPECT_EQ(erroresAsig(), esperadas);
}

TEST_F(PruebasTest, RenumberingFollowsThePageOrder)
{
    linea({});
    linea({.asig = "LEN", .grup = "1B", .prof = "LUIS", .aula = "A2"});
    ASSERT_EQ(numerar(IDNO), 1);
    EXPECT_EQ(AuxAsigs[0].Linea, 2);
    EXPECT_EQ(AuxAsigs[1].Linea, 1);
    dbase::Table &t = datos.TablaAsig;
    ASSERT_TRUE(t.isActive());
    t.setIndexName(QStringLiteral("N"));
    t.first();
    EXPECT_EQ(t.fieldByName("ASIG").asBytes().trimmed(), "LEN");
}

} // namespace
