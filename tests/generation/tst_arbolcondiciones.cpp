/*
 * Checks the tree of search conditions: the built-in one, its text form through Escribir and Leer,
 * and the loading of a tree file from the program folder with the built-in tree as fallback. Texts
 * may come from a language file, while conditions are still found by their fixed names. The
 * fixture redirects two globals, CarpetaPrograma and FicheroIdioma, to files of its own and puts
 * them back, so tests that load from the program folder have to use it.
 */
#include "generation/ArbolCondiciones.h"

#include "core/Idioma.h"
#include "core/Programa.h"

#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A program folder of its own, with a language file when a test writes one.
class ArbolCondicionesTest : public ::testing::Test
{
protected:
    // The program folder is an empty one at first, so a test sees only the files it writes itself.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_carpetaAnterior = CarpetaPrograma;
        CarpetaPrograma = m_dir.path();
    }
    void TearDown() override
    {
        // The global points at the IniFile that m_idioma owns, which dies with the fixture;
        // cleared here, it cannot dangle into the next test.
        FicheroIdioma = nullptr;
        CarpetaPrograma = m_carpetaAnterior;
    }

    // A second call with the same name replaces the earlier content. The file is closed on return,
    // so its bytes are on disk before the test loads them.
    void escribir(const QString &nombre, const QByteArray &bytes)
    {
        QFile archivo(m_dir.filePath(nombre));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(bytes);
    }

    // The keys go under the section Otros. The file is written before the IniFile is made from it,
    // and m_idioma keeps that object alive while the global points to it.
    void idioma(const QByteArray &otros)
    {
        escribir(QStringLiteral("Ingles.IDI"), "[Otros]\r\n" + otros);
        m_idioma = std::make_unique<IniFile>(m_dir.filePath(QStringLiteral("Ingles.IDI")));
        FicheroIdioma = m_idioma.get();
    }

private:
    QTemporaryDir m_dir;
    QString m_carpetaAnterior;
    std::unique_ptr<IniFile> m_idioma;
};

QStringList textosNiveles(const NodoArbol &nodo)
{
    QStringList textos;
    for (const NivelArbol &nivel : nodo.niveles)
        textos << nivel.texto;
    return textos;
}

} // namespace

TEST(ArbolCondiciones, BuiltInTreeHoldsTheTenConditionsWithTheirLevelsAndImages)
{
    const ArbolCondiciones arbol = ArbolCondiciones::Incorporado();
    ASSERT_EQ(arbol.nodos().size(), std::size_t(NumCondiciones));
    // A node's index is also its condition's value, so the built-in tree must keep the order of
    // the enumeration.
    for (int i = 0; i < NumCondiciones; ++i) {
        const NodoArbol &nodo = arbol.nodos()[std::size_t(i)];
        EXPECT_EQ(nodo.condicion, Condicion(i));
        EXPECT_EQ(int(nodo.niveles.size()), NumNivelesCondicion(Condicion(i)));
    }
    const struct
    {
        Condicion condicion;
        // Each level is its text and its image number. The image is not always the position:
        // Absoluta stands fourth but has image 7, and the heavy subjects' levels start at 3.
        std::vector<NivelArbol> niveles;
    } casos[] = {
        {Condicion::Ponderacion, {{"No", 0}, {"Si", 1}, {"Obligatoria", 2}}},
        {Condicion::Alternancia, {{"No", 0}, {"Si", 1}, {"Obligatoria", 2}, {"Absoluta", 7}}},
        {Condicion::AsigPonderacionAlta, {{"?", 3}, {"Principio", 4}, {"Final", 5}, {"Alternas", 6}}},
        {Condicion::MinimoSesionesProf, {{"No", 0}, {"Si", 1}}},
    };
    for (const auto &caso : casos) {
        EXPECT_EQ(arbol.nodo(caso.condicion)->niveles, caso.niveles);
        // Condition names are Latin-1 bytes, so the node's text is converted before the two are
        // compared.
        EXPECT_EQ(arbol.nodo(caso.condicion)->texto.toLatin1(), NombreCondicion(caso.condicion));
    }
}

TEST(ArbolCondiciones, WrittenTreeReadsBackWholeWhateverItsTexts)
{
    ArbolCondiciones arbol = ArbolCondiciones::Incorporado().Solo(CondicionesAvanzadas());
    ASSERT_EQ(arbol.nodos().size(), CondicionesAvanzadas().size());
    EXPECT_FALSE(arbol.contiene(Condicion::Ponderacion));
    EXPECT_TRUE(arbol.contiene(Condicion::MostrarCambios));
    // Leer gives an optional, and an empty one equals no tree, so this also checks that the text
    // was accepted.
    EXPECT_EQ(ArbolCondiciones::Leer(arbol.Escribir()), arbol);

    // A file's own texts, accents included, survive a write and a read.
    const std::optional<ArbolCondiciones> editado = ArbolCondiciones::Leer(
        QByteArray("condicion\tContig\xC3\xBC" "idad\tD\xC3\xAD" "as seguidos\t2\r\n"
                   "nivel\tNunca\t0\r\n"));
    // The first field names the condition and must match exactly; the second is the text shown and
    // is free. A node may also have fewer levels than its condition, one in this case.
    ASSERT_TRUE(editado);
    // The literal is split after the escape because the letter a that follows would be read as one
    // more hexadecimal digit.
    EXPECT_EQ(editado->nodos()[0].texto, QString::fromUtf8("D\xC3\xAD" "as seguidos"));
    EXPECT_EQ(ArbolCondiciones::Leer(editado->Escribir()), editado);
}

TEST(ArbolCondiciones, BytesThatAreNoTreeAreRefused)
{
    // Kept without levels so that the cases can add their own; on its own it is the case of a
    // condition without levels.
    const QByteArray ponderacion = "condicion\tPonderaci\xC3\xB3n\tPonderaci\xC3\xB3n\t0\n";
    const QByteArray tresNiveles = "nivel\tNo\t0\nnivel\tSi\t1\nnivel\tObligatoria\t2\n";
    const struct
    {
        // The unknown condition differs from a known one only in its missing accent. Image 8 is
        // one past the 7 that Absoluta uses.
        const char *caso;
        QByteArray bytes;
    } casos[] = {
        {"empty", ""},
        {"comments only", "# nada\n\n"},
        {"level before any condition", "nivel\tNo\t0\n" + ponderacion + tresNiveles},
        {"unknown condition", "condicion\tPonderacion\tPonderacion\t0\nnivel\tNo\t0\n"},
        {"repeated condition", ponderacion + tresNiveles + ponderacion + tresNiveles},
        {"more levels than the condition has", ponderacion + tresNiveles + "nivel\tAbsoluta\t7\n"},
        {"condition without levels", ponderacion},
        {"image out of range", ponderacion + "nivel\tNo\t8\n"},
        {"image not a number", ponderacion + "nivel\tNo\tx\n"},
        {"negative image", "condicion\tPonderaci\xC3\xB3n\tP\t-1\nnivel\tNo\t0\n"},
        {"unknown keyword", ponderacion + tresNiveles + "rama\tNo\t0\n"},
        {"missing field", ponderacion + "nivel\tNo\n"},
    };
    for (const auto &caso : casos)
        EXPECT_FALSE(ArbolCondiciones::Leer(caso.bytes)) << caso.caso;
    // The same parts put together correctly are accepted, comment line included, so each refusal
    // above is due to what its case changes.
    EXPECT_TRUE(ArbolCondiciones::Leer("# arbol\n" + ponderacion + tresNiveles));
}

TEST_F(ArbolCondicionesTest, MissingOrUnreadableFileLeavesTheBuiltInTree)
{
    const ArbolCondiciones incorporado = ArbolCondiciones::Incorporado();
    // No file has been written yet, which is the missing one of the test's name.
    EXPECT_EQ(CargarArbolCondiciones(true), incorporado);
    // A condition line with one field instead of three; the loader gives the whole built-in tree,
    // not what could be read.
    escribir(QStringLiteral("nodos2.tvw"), "condicion\tMostrar Cambios\n");
    EXPECT_EQ(CargarArbolCondiciones(true), incorporado);
    // 71680 bytes of a single comment line hold no condition, so this file is no tree either.
    escribir(QStringLiteral("nodos2.tvw"), QByteArray(70 * 1024, '#'));
    EXPECT_EQ(CargarArbolCondiciones(true), incorporado);

    // A valid file replaces the built-in tree entirely: its one condition is the only node, with
    // nothing filled in from the other nine.
    escribir(QStringLiteral("nodos2.tvw"), "condicion\tMostrar Cambios\tVer cambios\t0\nnivel\tNo\t0\nnivel\tSi\t1\n");
    const ArbolCondiciones avanzado = CargarArbolCondiciones(true);
    ASSERT_EQ(avanzado.nodos().size(), 1u);
    EXPECT_EQ(avanzado.nodos()[0].condicion, Condicion::MostrarCambios);
    // The simple search's file is another one.
    EXPECT_EQ(CargarArbolCondiciones(false), incorporado);

    EstadoVentanaGenerar ventana;
    // Conditions that the tree lacks must end up as absent in the window, since reading the
    // settings passes over absent nodes.
    avanzado.MarcarExistentes(ventana);
    for (int i = 0; i < NumCondiciones; ++i)
        EXPECT_EQ(ventana.nodos[std::size_t(i)].existe, Condicion(i) == Condicion::MostrarCambios) << i;
}

TEST_F(ArbolCondicionesTest, LanguageRenamesNodesAndLevelsButNotTheAlternationChildrenNorTheQuestionMark)
{
    // There are keys for three of the four nodes used below; the one for Prohibiciones is left out
    // on purpose to reach the fallback.
    idioma("SGenParAltern=Alternation\r\nSGenParAsigPondeAlta=Heavy subjects\r\nSGenParPonder=Weight\r\n"
           "SNo=Off\r\nSSi=On\r\nSObl=Compulsory\r\nSPrincipio=Start\r\nSFinal=End\r\nSAlternas=Alternate\r\n");
    // A file of its own texts: shown texts come from the language, the alternation's levels stay.
    escribir(QStringLiteral("nodos1.tvw"),
             ArbolCondiciones::Incorporado()
                 .Solo(std::array{Condicion::Ponderacion, Condicion::Alternancia, Condicion::AsigPonderacionAlta,
                                  Condicion::Prohibiciones})
                 .Escribir()
                 .replace("Absoluta", "Absolutamente"));
    const ArbolCondiciones arbol = CargarArbolCondiciones(false);
    ASSERT_EQ(arbol.nodos().size(), 4u);

    EXPECT_EQ(arbol.nodo(Condicion::Ponderacion)->texto, QStringLiteral("Weight"));
    EXPECT_EQ(textosNiveles(*arbol.nodo(Condicion::Ponderacion)),
              (QStringList{"Off", "On", "Compulsory"}));
    EXPECT_EQ(arbol.nodo(Condicion::Alternancia)->texto, QStringLiteral("Alternation"));
    // Absolutamente exists only in the file, so these texts come from there, although the language
    // does have words for No, Si and Obligatoria.
    EXPECT_EQ(textosNiveles(*arbol.nodo(Condicion::Alternancia)),
              (QStringList{"No", "Si", "Obligatoria", "Absolutamente"}));
    EXPECT_EQ(textosNiveles(*arbol.nodo(Condicion::AsigPonderacionAlta)),
              (QStringList{"?", "Start", "End", "Alternate"}));
    // A key the language lacks gives the Spanish text.
    EXPECT_EQ(arbol.nodo(Condicion::Prohibiciones)->texto, QStringLiteral("Prohibiciones"));
    // The levels are translated on their own, even where the node's key is missing.
    EXPECT_EQ(textosNiveles(*arbol.nodo(Condicion::Prohibiciones)), (QStringList{"Off", "On"}));
    // Found by their Spanish names whatever they show.
    EXPECT_EQ(arbol.nodo(Condicion::Ponderacion)->nombre(), QByteArray("Ponderaci\xF3n"));
}

TEST(ArbolCondiciones, NodeImageIsTheCheckedPositionThreeMoreForHeavySubjects)
{
    // Alternation at position 3 gives image 3, although its level Absoluta has image 7 in the
    // tree: a node's image follows the position, not the level's own number. For heavy subjects,
    // position 0 gives 3 and position 3 gives 6.
    EXPECT_EQ(ImagenDeNodo(Condicion::Ponderacion, 2), 2);
    EXPECT_EQ(ImagenDeNodo(Condicion::Alternancia, 3), 3);
    EXPECT_EQ(ImagenDeNodo(Condicion::AsigPonderacionAlta, 0), ImagenInterrogacion);
    EXPECT_EQ(ImagenDeNodo(Condicion::AsigPonderacionAlta, 3), ImagenAlternas);
}

// What the build writes beside the program: every condition for the simple
// search, those it reads for the advanced one, each as the built-in tree has it.
TEST(ArbolCondiciones, TreesOfTheProgramFolderHoldTheConditionsOfTheirSearch)
{
    const QString carpeta = QStringLiteral(ZENTOS_CARPETA_ARBOLES);
    const std::optional<ArbolCondiciones> simple = ArbolCondiciones::Cargar(carpeta + QStringLiteral("/nodos1.tvw"));
    const std::optional<ArbolCondiciones> avanzada = ArbolCondiciones::Cargar(carpeta + QStringLiteral("/nodos2.tvw"));
    // Both are dereferenced below, so a file that cannot be read has to end the test here.
    ASSERT_TRUE(simple);
    ASSERT_TRUE(avanzada);
    EXPECT_EQ(*simple, ArbolCondiciones::Incorporado());
    std::vector<Condicion> condiciones;
    for (const NodoArbol &nodo : avanzada->nodos())
        condiciones.push_back(nodo.condicion);
    // The order counts as well: it is the order of the lines in the file, not that of the
    // enumeration.
    EXPECT_EQ(condiciones, (std::vector<Condicion>{Condicion::MostrarCambios, Condicion::AsigPonderacionAlta,
                                                   Condicion::SesionesEnMitadHora, Condicion::EdificioSoloCortes,
                                                   Condicion::MinimoSesionesProf}));
    // Built from the conditions just checked, so what is left to compare is their texts, levels
    // and images.
    EXPECT_EQ(*avanzada, ArbolCondiciones::Incorporado().Solo(condiciones));
}
