// Real schools with a complete timetable another program found for them:
// opened as the program opens any document (read, then rebuilt when the
// solution window first shows), every session stays placed, and the
// search's own rules accept each placed ring where it stands.

#include "shell/support/TablasTrabajo.h"

#include "shell/Documento.h"

#include "document/ServiciosDocumento.h"

#include "generation/AjusteExacto.h"
#include "generation/EngineHost.h"
#include "generation/GenerationRun.h"
#include "generation/Reparto.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Medidas.h"
#include "core/Nucleo.h"
#include "core/Regenerar.h"
#include "core/Tablas.h"

#include "platform/Mensaje.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

class EscuelaCompleta : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ReiniciarNucleo());
        ASSERT_TRUE(dir.isValid());
        setServiciosDocumento(&servicios);
    }
    void TearDown() override
    {
        setServiciosDocumento(nullptr);
        LiberarNucleo();
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    QTemporaryDir dir;
    TablasTrabajo tablas{dir.filePath(QStringLiteral("programa"))};
    ServiciosDocumentoNulos servicios;
    ScriptedMessages mensajes;
};

std::string descripcion(const Sesion &p)
{
    char d[TamDescripcionSesion];
    DescribirSesion(p, d);
    return std::string(d, strnlen(d, sizeof d));
}

// The pieces of the real sessions that are not placed, described.
std::vector<std::string> sinColocar()
{
    std::vector<std::string> sueltas;
    for (int s = 0; s <= UltimaSesion; ++s) {
        const Sesion &p = Sesiones[std::size_t(s)];
        if (!PiezaReal(p) || p.Inicio >= 0)
            continue;
        sueltas.push_back(std::to_string(s) + ": " + descripcion(p));
    }
    return sueltas;
}

TEST_P(EscuelaCompleta, OpensWithEverySessionPlacedWhereTheSearchsRulesAcceptIt)
{
    const QString documento =
        QStringLiteral(ZENTOS_ESCUELAS "/%1-peer.dat").arg(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(LeerArchivo(documento));
    ASSERT_GT(UltimaSesion, 0);
    // The solution window rebuilds the sessions of a document just read
    // when it first shows, as the reorganisation is on by default.
    ASSERT_TRUE(ReorganizarAuto);
    ASSERT_FALSE(SesionesAlDia);
    ASSERT_EQ(Regenerar(), 1);
    const std::vector<std::string> sueltas = sinColocar();
    EXPECT_TRUE(sueltas.empty()) << sueltas.size() << " unplaced, the first " << sueltas.front();

    // Each placed ring, taken out, is judged at its own start at the lowest
    // level of every soft rule: nothing may be in its way.
    HeadlessHost host;
    GenerationRun run(host);
    ASSERT_TRUE(run.prepararLanzamiento());
    run.Colocando = 1;
    int juzgados = 0;
    for (int s = UltimaSesion; s >= 0; s = AnilloAnterior(s)) {
        const int primera = PrimeraPiezaAnillo(s);
        if (primera < 0 || Sesiones[std::size_t(primera)].Inicio < 0)
            continue;
        std::array<std::int32_t, MaxMover> lista{};
        const int enCamino = FueraDeSuSitio(
            primera, [&](int inicio) { return SesionesAMover(run, primera, inicio, 0, 0, 0, 0, lista); });
        ++juzgados;
        EXPECT_EQ(enCamino, 0) << "ring of piece " << primera << " at " << Sesiones[std::size_t(primera)].Inicio
                               << ": " << descripcion(Sesiones[std::size_t(primera)]);
        if (HasFailure())
            return;
    }
    EXPECT_GT(juzgados, 0);
}

INSTANTIATE_TEST_SUITE_P(Escuelas, EscuelaCompleta,
                         ::testing::Values("Bethlen-2008-2009", "Brazil", "EEBLJ-Noturno", "Highlands", "KPS",
                                           "Oradea-10", "Orar_5_3", "Shipena", "WTHS", "small-school"),
                         [](const ::testing::TestParamInfo<const char *> &caso) {
                             std::string nombre = caso.param;
                             std::ranges::replace_if(nombre, [](char c) { return !std::isalnum(c); }, '_');
                             return nombre;
                         });

} // namespace
