/*
 * Checks the random draws of a run and the session lists its cache keeps by class line and by
 * connection number. The draws are compared between two runs with one seed, with the standard
 * generator, and with a scripted source. The lists are compared with a plain scan of the session
 * table, first as prepared and again after a class line has grown and the table has been rebuilt.
 */
#include "EscuelaGeneracion.h"

#include "core/Apila.h"
#include "core/Regenerar.h"

#include "platform/Mensaje.h"

#include <vector>

namespace {

TEST(Azar, OneSeedGivesOneSequence)
{
    HeadlessHost host;
    GenerationRun uno(host), otro(host);
    uno.IniciarAzar(12345);
    otro.IniciarAzar(12345);
    std::vector<int> a, b;
    for (int i = 0; i < 50; ++i) {
        a.push_back(uno.Azar(1000));
        b.push_back(otro.Azar(1000));
    }
    EXPECT_EQ(a, b);
    // The raw numbers of the standard 64-bit Mersenne twister, modulo n.
    std::mt19937_64 referencia(12345);
    // Seeding again starts the sequence over, so the fifty numbers already drawn from this run do
    // not shift the comparison.
    otro.IniciarAzar(12345);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(otro.Azar(97), int(referencia() % 97));
    EXPECT_EQ(uno.Azar(0), 0);
    EXPECT_EQ(uno.Azar(-3), 0);
}

TEST(Azar, AScriptedSourceIsDrawnInOrder)
{
    HeadlessHost host;
    GenerationRun run(host);
    std::vector<std::uint64_t> guion = {7, 0, 13};
    std::size_t i = 0;
    // The draws are 7 % 5 = 2, 0 % 5 = 0 and 13 % 10 = 3. Were Azar(0) to take a number, the next
    // call would give 13 % 5 = 3 and the last would read past the script.
    run.setFuenteAzar([&] { return guion[i++]; });
    EXPECT_EQ(run.Azar(5), 2);
    EXPECT_EQ(run.Azar(0), 0); // draws nothing
    EXPECT_EQ(run.Azar(5), 0);
    EXPECT_EQ(run.Azar(10), 3);
}

class SesionesEnCache : public EscuelaGeneracion
{
};

TEST_F(SesionesEnCache, ListsOfClassLinesAndConnectionsEqualAScanAfterEveryRebuild)
{
    materia("LEN");
    grupo("1A");
    grupo("1B");
    prof("ANA");
    prof("LUIS");
    aula("A1");
    const auto conNHoras = [](int i, const char *nhoras) { std::strcpy(Asigs[std::size_t(i)].NHORAS, nhoras); };
    conNHoras(linea({.asig = "MAT", .grup = "1A", .prof = "ANA", .aula = "A1", .sesi = "111"}), "3");
    conNHoras(linea({.asig = "LEN", .grup = "1B", .prof = "LUIS", .aula = "A1", .sesi = "21"}), "3");
    // This line and the next share connection 7, so its list has to gather sessions from two class
    // lines.
    conNHoras(linea({.asig = "MAT", .grup = "1B", .prof = "LUIS", .sesi = "11", .sesicon = "11", .ncon = 7}), "2");
    conNHoras(linea({.asig = "LEN", .grup = "1A", .prof = "ANA", .sesi = "11", .sesicon = "11", .ncon = 7}), "2");
    ASSERT_EQ(Numerar(), 1);
    ASSERT_EQ(Apila(), 1);
    preparar();

    const auto comprobar = [&] {
        for (int i = 0; i < NAsigs; ++i) {
            std::vector<int> escaneo;
            for (int s = 0; s <= UltimaSesion; ++s)
                if (Sesiones[std::size_t(s)].Asig == i)
                    escaneo.push_back(s);
            // Compared element by element, so the list must also keep the ascending order of the
            // scan.
            const auto lista = run.cache.sesionesAsig(i);
            EXPECT_EQ(std::vector<int>(lista.begin(), lista.end()), escaneo) << "class line " << i;
            EXPECT_FALSE(escaneo.empty());
        }
        std::vector<int> conex;
        for (int s = 0; s <= UltimaSesion; ++s)
            if (Sesiones[std::size_t(s)].NCON == 7)
                conex.push_back(s);
        const auto lista = run.cache.sesionesConex(7);
        EXPECT_EQ(std::vector<int>(lista.begin(), lista.end()), conex);
        EXPECT_FALSE(conex.empty());
    };
    comprobar();

    // A line gains a session; the rebuild moves every index after it.
    std::strcpy(Asigs[0].SESI, "1111");
    std::strcpy(Asigs[0].NHORAS, "4");
    ClavesPendientes = 1;
    // A placed session of the line after the grown one shows that its start survives the change of
    // index.
    ColocarAnillo(run.cache.sesionesAsig(1)[0], slot(2, 0));
    // One more unplaced session than before: the rebuild says so and lists it.
    ScriptedMessages mensajes;
    mensajes.answer(IDOK);
    mensajes.answer(IDOK);
    ASSERT_EQ(Regenerar(), 1);
    run.sesionesReconstruidas();
    comprobar();
    EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join("\n").toStdString();
    EXPECT_EQ(Sesiones[std::size_t(run.cache.sesionesAsig(1)[0])].Inicio, slot(2, 0));
}

} // namespace
