/*
 * Tests the wizard's presets, the switch of the advanced search and the lookup of preset names
 * against a real weights table in a temporary folder. The fixture points the global program folder
 * there, so a test can lay down condition trees and weight rows before it calls aplicar. A preset
 * acts on the window state and on the table's current row; the chosen levels reach the settings
 * through LeerCondiciones or CambiarGenAvanzada, which is why several tests call one of them
 * before they look at ajustes.
 */
#include "generation/PotenciaAsistente.h"

#include "database/Catalogo.h"

#include "core/Ajustes.h"
#include "core/Estructura.h"
#include "core/Programa.h"

#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// A program folder of its own with an empty weights table, open.
class PotenciaAsistenteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp before any global is changed.
        ASSERT_TRUE(m_dir.isValid());
        m_carpetaAnterior = CarpetaPrograma;
        CarpetaPrograma = m_dir.path();
        MediasHoras = 1;
        SesionesMitadHora = 0;
        // Starts from -1, a value no test expects, so a weight expected to be 0 must really have
        // been written.
        std::fill(std::begin(PesosGeneracion), std::end(PesosGeneracion), -1);
        base.createTable(QStringLiteral("confgen.DBF"), ArchivoDeTrabajo(QStringLiteral("confgen.DBF"))->definicion);
        confgen.open();
    }
    void TearDown() override
    {
        // The table has to be closed while its folder still exists, since m_dir removes the folder
        // when the fixture is destroyed.
        confgen.close();
        CarpetaPrograma = m_carpetaAnterior;
        MediasHoras = 0;
        SesionesMitadHora = 0;
    }

    // Writes a tree file into the program folder. The QFile closes when the helper returns, so the
    // content is on disk before the next call reads it. A failed open ends only this helper, and
    // the test runs on with the failure recorded.
    void arbol(const char *archivo, const ArbolCondiciones &contenido)
    {
        QFile f(m_dir.filePath(QString::fromLatin1(archivo)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido.Escribir());
    }

    // Appends one row and posts it. The weights come in the order of columnas, the same order in
    // which the tests list PesosGeneracion and the result of PesosDeFila.
    void fila(const QByteArray &descripcion, std::array<int, NumPesos> pesos)
    {
        confgen.append();
        confgen.fieldByName("DESCRIP").setBytes(descripcion);
        const char *columnas[] = {"HUECOS", "PROHIB", "PREFER", "PONDER", "ALTER"};
        for (int k = 0; k < NumPesos; ++k)
            confgen.fieldByName(columnas[k]).setInt(pesos[std::size_t(k)]);
        confgen.post();
    }

    // Returns the tree loaded when the preset changes the advanced box, and nothing when the box
    // already stood as the preset wants it.
    std::optional<ArbolCondiciones> aplicar(PotenciaAsistente potencia, bool mostrarCambios = false)
    {
        return AplicarPotenciaAsistente(potencia, mostrarCambios, ajustes, ventana, 0, "PonerTodas", confgen);
    }

private:
    // Declared before base, whose initializer asks for its path, and therefore destroyed after
    // both base and the table.
    QTemporaryDir m_dir;
    QString m_carpetaAnterior;

protected:
    dbase::Database base{QStringLiteral("ZentosPotencia"), m_dir.path()};
    dbase::Table confgen{QStringLiteral("ZentosPotencia"), QStringLiteral("confgen.DBF")};
    AjustesGeneracion ajustes;
    EstadoVentanaGenerar ventana;
};

} // namespace

// Each preset is applied twice but adds one row, because the second time its weights are found in
// the table. The count goes from 1 to 2 with Media2 and to 3 with Alta.
TEST_F(PotenciaAsistenteTest, StrongPresetsAppendTheirRowOnceWithTheWholeDescription)
{
    const struct
    {
        PotenciaAsistente potencia;
        int huecos, prohib, prefer, ponder, alter;
        // Expected length of the description in bytes, which exposes a text cut short by the
        // field.
        int largo;
    } casos[] = {
        {PotenciaAsistente::Media2, 100, 80, 50, 100, 50, 141},
        {PotenciaAsistente::Alta, 100, 100, 25, 100, 25, 122},
    };
    fila("Mis pesos", {1, 2, 3, 4, 5});
    int filas = 1;
    for (const auto &caso : casos) {
        SCOPED_TRACE(int(caso.potencia));
        aplicar(caso.potencia);
        aplicar(caso.potencia);
        EXPECT_EQ(confgen.recordCount(), ++filas);

        // Read back from the file, not from what the table object holds.
        confgen.close();
        confgen.open();
        confgen.last();
        EXPECT_EQ(confgen.fieldByName("HUECOS").asInt(), caso.huecos);
        EXPECT_EQ(confgen.fieldByName("PROHIB").asInt(), caso.prohib);
        EXPECT_EQ(confgen.fieldByName("PREFER").asInt(), caso.prefer);
        EXPECT_EQ(confgen.fieldByName("PONDER").asInt(), caso.ponder);
        EXPECT_EQ(confgen.fieldByName("ALTER").asInt(), caso.alter);
        const QByteArray descripcion = confgen.fieldByName("DESCRIP").asBytes();
        EXPECT_EQ(descripcion.size(), caso.largo);
        EXPECT_EQ(descripcion, QByteArray(PresetDe(caso.potencia).descripcion));
        // The text closes with the last two weights, "100,50)" for Media2, so losing even its
        // final byte fails here.
        EXPECT_TRUE(descripcion.endsWith(QByteArray::number(caso.ponder) + ',' + QByteArray::number(caso.alter) + ')'));
    }
    // The window reads the weights from the row in force.
    std::int32_t pesos[NumPesos];
    // Alta was applied last, so the window's row must give its five weights.
    PesosDeFila(ventana.filaConfGen, pesos);
    EXPECT_EQ(std::vector<int>(std::begin(pesos), std::end(pesos)), (std::vector<int>{100, 100, 25, 100, 25}));
}

TEST_F(PotenciaAsistenteTest, ARowWithTheWeightsAlreadyThereBecomesCurrent)
{
    // Differs from the preset only in the last weight, 49 against 50, so a match has to compare
    // all five. The row after the match shows that the search stays on the match and does not end
    // on the last record.
    fila("Otra", {100, 80, 50, 100, 49});
    fila("La de siempre", {100, 80, 50, 100, 50});
    fila("Despues", {0, 0, 0, 0, 0});
    aplicar(PotenciaAsistente::Media2);
    EXPECT_EQ(confgen.recordCount(), 3);
    EXPECT_EQ(confgen.fieldByName("DESCRIP").asBytes(), QByteArray("La de siempre"));
}

TEST_F(PotenciaAsistenteTest, QuickTestUnchecksAdvancedAndSetsTheSimpleConditionsToNo)
{
    // Prueba wants the box unchecked, so it must start checked for a tree to be loaded and
    // returned.
    ventana.avanzada = true;
    ventana.maxCombinaciones = 37;
    // With each node at 1, a level of 0 further down can only come from the preset or the tree it
    // loads.
    for (auto &nodo : ventana.nodos)
        nodo.marcado = 1;
    ajustes.MostrarCambios = 1;

    const std::optional<ArbolCondiciones> cargado = aplicar(PotenciaAsistente::Prueba, true);

    ASSERT_TRUE(cargado);
    // No tree file was written in this test, and the full set of conditions is still there.
    EXPECT_EQ(cargado->nodos().size(), std::size_t(NumCondiciones));
    EXPECT_FALSE(ventana.avanzada);
    EXPECT_EQ(ventana.potencia, 2);
    EXPECT_EQ(ventana.tiempoMaxSesion, 1);
    EXPECT_EQ(ventana.tiempoParada, 0);
    EXPECT_EQ(ventana.maxCombinaciones, 37);
    const std::pair<Condicion, int> niveles[] = {
        {Condicion::Ponderacion, 0},         {Condicion::Alternancia, 0},
        {Condicion::Contiguidad, 0},         {Condicion::Preferencias, 0},
        {Condicion::Prohibiciones, 0},       {Condicion::MostrarCambios, 1},
        {Condicion::AsigPonderacionAlta, 0}, {Condicion::SesionesEnMitadHora, 0},
        {Condicion::EdificioSoloCortes, 0},  {Condicion::MinimoSesionesProf, 1},
    };
    for (const auto &[condicion, nivel] : niveles)
        EXPECT_EQ(ventana.nodo(condicion).marcado, nivel) << int(condicion);
    EXPECT_EQ(std::vector<int>(std::begin(PesosGeneracion), std::end(PesosGeneracion)),
              (std::vector<int>{100, 0, 0, 0, 0}));

    // Mostrar cambios turns the advanced search back on at the first reading.
    LeerCondiciones(ajustes, ventana, 0, "PonerTodas");
    EXPECT_EQ(ajustes.GenAvanzada, 1);
    EXPECT_EQ(ajustes.RespetarProhibiciones, 0);
}

TEST_F(PotenciaAsistenteTest, AConditionTheLoadedTreeLacksIsSkippedAndKeepsItsSettings)
{
    const ArbolCondiciones incorporado = ArbolCondiciones::Incorporado();
    // The advanced search takes its tree from nodos2.tvw, here cut down to two conditions.
    arbol("nodos2.tvw", incorporado.Solo(std::array{Condicion::MostrarCambios, Condicion::AsigPonderacionAlta}));
    ajustes.MinimoSesionesProf = 0;
    ajustes.PonderacionInicial = ajustes.PonderacionMinima = 1;
    // Level 2 goes with a PonderacionMinima of 1, so window and settings start in step.
    ventana.nodo(Condicion::Ponderacion).marcado = 2;

    const std::optional<ArbolCondiciones> cargado = aplicar(PotenciaAsistente::Media1);

    ASSERT_TRUE(cargado);
    EXPECT_EQ(cargado->nodos().size(), 2u);
    EXPECT_TRUE(ventana.avanzada);
    EXPECT_EQ(ventana.potencia, 3);
    EXPECT_EQ(ventana.maxCombinaciones, 0);
    EXPECT_FALSE(ventana.nodo(Condicion::MinimoSesionesProf).existe);
    EXPECT_EQ(ventana.nodo(Condicion::AsigPonderacionAlta).marcado, 0);
    LeerCondiciones(ajustes, ventana, 0, "PonerTodas");
    EXPECT_EQ(ajustes.MinimoSesionesProf, 0);
    EXPECT_EQ(ajustes.PonderacionMinima, 1);
    // The window's 0 is not copied as it stands: the settings end at 200.
    EXPECT_EQ(ajustes.MaxCombinaciones, 200);
    EXPECT_EQ(ajustes.GenAvanzada, 1);
    EXPECT_EQ(std::vector<int>(std::begin(PesosGeneracion), std::end(PesosGeneracion)),
              (std::vector<int>{100, 100, 0, 0, 0}));

    // Already advanced: the box does not change and the tree stays.
    EXPECT_FALSE(aplicar(PotenciaAsistente::Alta));
}

TEST_F(PotenciaAsistenteTest, SwitchingTheAdvancedSearchLoadsItsTreeAndKeepsTheChosenLevels)
{
    ArbolCondiciones simple = ArbolCondiciones::Incorporado();
    arbol("nodos1.tvw", simple.Solo(std::array{Condicion::Ponderacion, Condicion::MostrarCambios}));
    arbol("nodos2.tvw", simple.Solo(CondicionesAvanzadas()));

    // Levels chosen in the simple tree are read when the box is checked.
    ArbolCondiciones::Incorporado().MarcarExistentes(ventana);
    ventana.nodo(Condicion::Ponderacion).marcado = 2;
    ventana.nodo(Condicion::MostrarCambios).marcado = 1;
    // CambiarGenAvanzada takes the new state of the box from the window, so it is set before the
    // call.
    ventana.avanzada = true;
    ArbolCondiciones cargado = CambiarGenAvanzada(ajustes, ventana, 0, "PonerTodas");
    EXPECT_EQ(cargado.nodos().size(), CondicionesAvanzadas().size());
    EXPECT_EQ(ajustes.PonderacionMinima, 1);
    EXPECT_EQ(ajustes.MostrarCambios, 1);
    // The condition is gone from the window, but its level lives on in PonderacionMinima, from
    // which the simple tree gets level 2 back below.
    EXPECT_FALSE(ventana.nodo(Condicion::Ponderacion).existe);

    // Unchecking turns the preview off and loads the simple tree, checked from the settings.
    ventana.avanzada = false;
    cargado = CambiarGenAvanzada(ajustes, ventana, 0, "PonerTodas");
    EXPECT_EQ(cargado.nodos().size(), 2u);
    EXPECT_EQ(ajustes.MostrarCambios, 0);
    EXPECT_EQ(ventana.nodo(Condicion::MostrarCambios).marcado, 0);
    EXPECT_EQ(ventana.nodo(Condicion::Ponderacion).marcado, 2);
    EXPECT_FALSE(ventana.nodo(Condicion::Contiguidad).existe);
}

// Names match in lower case only, and an unknown one such as "media" gives an empty result.
TEST(PotenciaAsistente, NamesOfTheBenchmark)
{
    EXPECT_EQ(PotenciaPorNombre("prueba"), PotenciaAsistente::Prueba);
    EXPECT_EQ(PotenciaPorNombre("alta"), PotenciaAsistente::Alta);
    EXPECT_FALSE(PotenciaPorNombre("Alta"));
    EXPECT_FALSE(PotenciaPorNombre("media"));
}
