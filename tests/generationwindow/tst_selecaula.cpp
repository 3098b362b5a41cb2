/*
 * The tests put one unplaced session, with its room left undetermined, through ComprobarColocacion
 * and play the user in the room chooser that opens on the way. SetUp builds a school with one
 * group, one teacher and two rooms; comprobar creates the session, installs the dialog callback
 * and runs the check. The outcome is read from three places: the returned code, the session's
 * AulaElegida, and the global AulaCualquiera, which carries the state of the chooser's box from
 * one check to the next.
 */
#include "generation/EscuelaGeneracion.h"

#include "generationwindow/FormSelecAula.h"
#include "generationwindow/Lanzador.h"

#include "generation/ComprobarColocacion.h"

#include "platform/EjecutorDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <functional>

namespace {

// A hand check outside the generation window asks the real chooser.
class SelecAulaTest : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        g = grupo("1A");
        t = prof("ANA");
        a1 = aula("A1");
        a2 = aula("A2");
        linea({.asig = "MAT", .grup = "1A", .prof = "ANA", .aula = "A*"});
        // With -1 here the chooser opens with its box ticked; unticking it and accepting leaves 0.
        AulaCualquiera = -1;
    }
    void TearDown() override
    {
        // The runner set in comprobar holds its argument by reference, so it must not be called
        // once that call is over.
        setEjecutorDialogo({});
        AulaCualquiera = -1;
        EscuelaGeneracion::TearDown();
    }

    // The check of a new session at slot, the chooser worked by enDialogo.
    int comprobar(const std::function<int(TFormSelecAula &)> &enDialogo)
    {
        // Kept in a member so that the tests can read the session after the check.
        s = sesion({.asig = 0, .grupo = g, .prof = t, .aula = Indeterminado});
        Sesiones[std::size_t(s)].AulaElegida = Ninguno;
        vistos = 0;
        setEjecutorDialogo([&](QDialog &d) {
            auto *chooser = qobject_cast<TFormSelecAula *>(&d);
            EXPECT_NE(chooser, nullptr);
            EXPECT_EQ(FormSelecAula, chooser);
            ++vistos;
            // A dialog of another type is answered with 2, so the check ends without touching a
            // null pointer.
            return chooser ? enDialogo(*chooser) : 2;
        });
        GenerationRun &programa = RunGeneracion();
        EXPECT_TRUE(programa.prepararLanzamiento());
        std::array<std::int32_t, MaxMover + 1> lista;
        lista.fill(-1);
        return ComprobarColocacion(programa, s, slot(0, 0), ListaMover(lista.data(), MaxMover));
    }

    int g = 0, t = 0, a1 = 0, a2 = 0, s = -1;
    int vistos = 0;
};

TEST_F(SelecAulaTest, ThePickedRoomIsStoredAndTheBoxRemembered)
{
    const int resultado = comprobar([](TFormSelecAula &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Seleccionar aula"));
        EXPECT_TRUE(d.CBCualquiera->isChecked());
        EXPECT_FALSE(d.CBAula->isVisibleTo(&d));
        EXPECT_EQ(d.labAulasDisp->text(), QStringLiteral("Puede intentar poner MAT en una de las siguientes:\nA1, A2, "));
        // Unticking the box reveals the list of free rooms; index 1 in it is A2, the room expected
        // in the session afterwards.
        d.CBCualquiera->click();
        EXPECT_TRUE(d.CBAula->isVisibleTo(&d));
        EXPECT_EQ(d.CBAula->count(), 2);
        EXPECT_EQ(d.CBAula->currentText(), QStringLiteral("A1"));
        d.CBAula->setCurrentIndex(1);
        d.BOK->click();
        return d.result();
    });
    EXPECT_EQ(vistos, 1);
    EXPECT_EQ(resultado, 0);
    EXPECT_EQ(Sesiones[std::size_t(s)].AulaElegida, a2);
    EXPECT_EQ(AulaCualquiera, 0);
    EXPECT_EQ(FormSelecAula, nullptr);
}

TEST_F(SelecAulaTest, ClosedByTheWindowManagerIsACancel)
{
    const int resultado = comprobar([](TFormSelecAula &d) {
        d.reject();
        return d.result();
    });
    EXPECT_EQ(vistos, 1);
    // The cancel code 2 sits in the second byte, so the whole result is 512 and the low byte is 0.
    EXPECT_EQ(resultado, 0x02 << 8);
    EXPECT_EQ(Sesiones[std::size_t(s)].AulaElegida, Ninguno);
    EXPECT_EQ(AulaCualquiera, -1);
}

TEST_F(SelecAulaTest, WithoutCandidatesOnlyCancelarShows)
{
    for (const int r : {a1, a2})
        Aulas[std::size_t(r)].Cuad[slot(0, 0)] = Aulas[std::size_t(r)].Cuad[slot(0, 1)] = '1';
    // Both rooms are taken by other groups and teachers, so neither 1A nor ANA clashes and the
    // room is the one obstacle.
    colocada({.asig = 0, .grupo = grupo("2A"), .prof = prof("X"), .aula = a1}, slot(0, 0));
    colocada({.asig = 0, .grupo = grupo("2B"), .prof = prof("Y"), .aula = a2}, slot(0, 0));
    const int resultado = comprobar([](TFormSelecAula &d) {
        EXPECT_FALSE(d.BOK->isVisibleTo(&d));
        EXPECT_TRUE(d.BCancelar->isVisibleTo(&d));
        EXPECT_FALSE(d.LEscriba->isVisibleTo(&d));
        EXPECT_EQ(d.labAulasDisp->text(), QStringLiteral("A esa hora, no hay aula disponible para la asignatura MAT"));
        d.BCancelar->click();
        return d.result();
    });
    EXPECT_EQ(resultado >> 8, 0x02);
}

} // namespace
