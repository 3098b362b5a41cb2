/*
 * Exercises NuevaSolucion against a small school held in the core's global tables. Each test has
 * the school created, saved and read back, queues the answers to the coming message boxes in
 * order, makes the call, and then compares the globals, the messages shown and the log of window
 * calls. The doubles installed by the fixture take the place of the real windows and dialogs, so
 * answers must be queued before the call that asks for them.
 */
#include "shell/Documento.h"
#include "shell/Solucion.h"

#include "document/ServiciosDocumento.h"

#include "support/TablasTrabajo.h"

#include "document/support/EscuelaDocumento.h"

#include "core/Anillos.h"
#include "core/Estructura.h"
#include "core/Nucleo.h"
#include "core/Numerar.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// In code page 1252, as are the other accented texts here; texto() converts the message shown to
// the same bytes before comparing.
constexpr char PreguntaSalvar[] = "Archivo actual (HORARIO) ha sido modificado. \xBFSalvar?";
constexpr char PreguntaEliminar[] = "La soluci\xF3n actual ser\xE1 eliminada. \xBF"
                                    "Continuar?";

class VentanasGrabadas : public ServiciosDocumentoNulos
{
public:
    void PonerTitulo() override { llamadas += "titulo "; }
    void CerrarMarcosSoluc() override { llamadas += "cerrar "; }
    void CrearMarcoDatos() override { llamadas += "datos "; }
    void CrearMarcoSoluc() override { llamadas += "solucion "; }

    // Each call adds one word and a space, so comparing the whole string checks the order of the
    // calls as well as their number.
    std::string llamadas;
};

class Rechazo : public ComprobacionesPrevias
{
public:
    // With 0 here NuevaSolucion stops after discarding the old pieces and opens the data window
    // instead of a solution window.
    int Pruebas() override { return 0; }
};

// A piece as "line.piece/units x length", "-" for a filler.
std::string pieza(const Sesion &s)
{
    if (s.Asig == Ninguno)
        return "-";
    return std::to_string(s.Asig) + '.' + std::to_string(s.Pieza) + '/' + std::to_string(s.Unidades) + 'x'
        + std::to_string(s.Duracion);
}

// The rings from the top of the table down, each with its pieces from the
// lowest index, sorted: their order follows the difficulty of the lines.
std::vector<std::string> anillos()
{
    std::vector<std::string> lista;
    // AnilloAnterior gives the last index of the ring below, so a ring covers debajo + 1 to n.
    // With n = 7 and debajo = 6 the ring is piece 7 alone, and the walk goes on from 6 until it
    // falls below 0.
    for (int n = UltimaSesion; n >= 0;) {
        const int debajo = AnilloAnterior(n);
        std::string anillo;
        for (int k = debajo + 1; k <= n; ++k)
            anillo += (k > debajo + 1 ? " " : "") + pieza(Sesiones[std::size_t(k)]);
        lista.push_back(anillo);
        n = debajo;
    }
    std::ranges::sort(lista);
    return lista;
}

std::string texto(const ShownMessage &m)
{
    return toCp1252(m.text).toStdString();
}

class SolucionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ReiniciarNucleo());
        setServiciosDocumento(&ventanas);
        RutaArchivo = dir.filePath("HORARIO.DAT");
    }
    void TearDown() override
    {
        // A test's own checks object is a local that has already been destroyed by now, so the
        // pointer to it is dropped before the core is released.
        setComprobacionesPrevias(nullptr);
        setServiciosDocumento(nullptr);
        LiberarNucleo();
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    // The school saved and opened again, as the open command leaves it.
    void abrir(const escuela::Variante &v)
    {
        escuela::crear(v);
        ASSERT_TRUE(SalvarArchivo());
        ASSERT_TRUE(LeerArchivo());
        // Discards what the preparation logged, so a test sees only the window calls of the step
        // it measures.
        ventanas.llamadas.clear();
    }

    // Declared before tablas, whose initializer already takes a path inside this folder.
    QTemporaryDir dir;
    TablasTrabajo tablas{dir.filePath("Zentos")};
    VentanasGrabadas ventanas;
    ScriptedMessages mensajes;
};

TEST_F(SolucionTest, BuildsTheRingsOfADocumentOpenedWithoutSessions)
{
    abrir({.sinSolucion = true});
    mensajes.answer(IDYES);
    ASSERT_TRUE(NuevaSolucion());

    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(texto(mensajes.shown()[0]), PreguntaEliminar);
    EXPECT_EQ(mensajes.shown()[0].caption, QStringLiteral("Advertencia"));
    // Two one-hour sessions a line; the connected line's first session
    // goes into its connection's block.
    EXPECT_EQ(anillos(), (std::vector<std::string>{"0.0/1x2", "0.0/1x2", "1.0/1x2", "1.0/1x2", "2.0/1x2",
                                                   "2.0/1x2", "3.0/1x2", "3.0/1x2"}));
    // UltimaSesion is the index of the last piece, not a count, hence the + 1 for the end of the
    // range. A start of -1 means not placed.
    EXPECT_TRUE(std::all_of(Sesiones.begin(), Sesiones.begin() + UltimaSesion + 1,
                            [](const Sesion &s) { return s.Inicio == -1; }));
    EXPECT_EQ(NTextosLibres, 0);
    EXPECT_TRUE(SesionesCreadas && ClavesPendientes && PreguntarComprobaciones);
    EXPECT_FALSE(Modificado || SesionesAlDia);
    // The old solution windows have to close before the new one is created, and the title is set
    // in between.
    EXPECT_EQ(ventanas.llamadas, "cerrar titulo solucion ");
}

TEST_F(SolucionTest, ThrowsThePlacedSolutionAway)
{
    abrir({});
    // Precondition: piece 0 occupies the first cell of group 0, so the -1 expected afterwards
    // proves that the cell was emptied.
    ASSERT_EQ(OcupacionGrupos[0].celda(0, 0), 0);
    // A hand move of the solution thrown away: the new pieces reuse its
    // session's index.
    ListaDeshacer[0] = {0, 1, 0, -1, 4, 0};
    NumPasos = PasoActual = 1;
    mensajes.answer(IDYES);
    ASSERT_TRUE(NuevaSolucion());
    EXPECT_EQ(OcupacionGrupos[0].celda(0, 0), -1);
    // The last index of eight pieces, two for each of the four lines, the same as for the document
    // opened without sessions.
    EXPECT_EQ(UltimaSesion, 7);
    EXPECT_EQ(ListaDeshacer[0].Paso, -1);
    EXPECT_EQ(NumPasos, 0);
}

// One path through the questions. The answers are given in the order of asking, and an unchanged
// document needs only one because the question about saving is left out.
struct CasoPreguntas
{
    const char *nombre;
    bool modificado;
    std::vector<int> respuestas;
    bool salvado;
    bool construida;
};

class Preguntas : public SolucionTest, public ::testing::WithParamInterface<CasoPreguntas>
{
};

TEST_P(Preguntas, AskToSaveAChangedDocumentAndWhetherToGoOn)
{
    const CasoPreguntas &caso = GetParam();
    abrir({});
    QFile archivo(RutaArchivo);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray antes = archivo.readAll();
    archivo.close();
    Modificado = caso.modificado;
    setField(ComentarioSoluc[1], "Cambiado"); // shows whether the file was written
    const int ultima = UltimaSesion;
    for (int r : caso.respuestas)
        mensajes.answer(r);

    EXPECT_EQ(NuevaSolucion(), caso.construida);

    // One message for each scripted answer: no question is missing and none is added.
    ASSERT_EQ(mensajes.shown().size(), caso.respuestas.size());
    if (caso.modificado) {
        EXPECT_EQ(texto(mensajes.shown().front()), PreguntaSalvar);
    }
    EXPECT_EQ(texto(mensajes.shown().back()), PreguntaEliminar);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // The changed comment reaches the disk only through a save, so the bytes differ exactly when
    // the document was written.
    EXPECT_EQ(archivo.readAll() != antes, caso.salvado);
    if (!caso.construida) {
        EXPECT_EQ(UltimaSesion, ultima);
        EXPECT_EQ(OcupacionGrupos[0].celda(0, 0), 0);
        EXPECT_EQ(ventanas.llamadas, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Respuestas, Preguntas,
    ::testing::Values(CasoPreguntas{"SalvaYSigue", true, {IDYES, IDYES}, true, true},
                      CasoPreguntas{"NoSalvaYSigue", true, {IDNO, IDYES}, false, true},
                      CasoPreguntas{"SalvaYSeDetiene", true, {IDYES, IDNO}, true, false},
                      CasoPreguntas{"SinCambiosSeDetiene", false, {IDNO}, false, false}),
    [](const auto &caso) { return std::string(caso.param.nombre); });

TEST_F(SolucionTest, ASaveThatFailsKeepsTheSolution)
{
    abrir({});
    // The folder does not exist, so the save fails on opening the file. The second answer, IDOK,
    // dismisses the error message; the question about eliminating the solution is never reached.
    RutaArchivo = QDir::temp().filePath(QStringLiteral("no-existe-zentos/HORARIO.DAT"));
    Modificado = 1;
    const int ultima = UltimaSesion;
    mensajes.answer(IDYES);
    mensajes.answer(IDOK);

    EXPECT_FALSE(NuevaSolucion());

    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_EQ(texto(mensajes.shown().front()), PreguntaSalvar);
    EXPECT_EQ(texto(mensajes.shown().back()), "Imposible abrir archivo.");
    EXPECT_EQ(UltimaSesion, ultima);
    EXPECT_EQ(OcupacionGrupos[0].celda(0, 0), 0);
    EXPECT_TRUE(Modificado);
    EXPECT_EQ(ventanas.llamadas, "");
}

TEST_F(SolucionTest, DataThatFailTheChecksGoToTheDataWindow)
{
    abrir({});
    Rechazo rechazo;
    setComprobacionesPrevias(&rechazo);
    mensajes.answer(IDYES);
    EXPECT_FALSE(NuevaSolucion());
    EXPECT_EQ(ventanas.llamadas, "cerrar datos ");
    // The old pieces are gone, and the next preparation asks again.
    EXPECT_FALSE(SesionesCreadas);
    EXPECT_EQ(OcupacionGrupos[0].celda(0, 0), -1);
    // Set again so that the checks are not skipped next time, although this attempt already used
    // them.
    EXPECT_EQ(PreguntarComprobaciones, 1);
}

} // namespace
