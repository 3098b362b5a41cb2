/*
 * Drives the generation wizard by clicking its buttons, with the launch callback replaced by one
 * that records the keyword of the run instead of searching. Sessions and selections are globals,
 * so the fixture fills them before a test and empties them after it. A test places, marks or
 * selects sessions before it shows the wizard, because counts, captions and enabled choices are
 * worked out when a page is shown. From page one BSiguiente leads to the strengths on page two,
 * and from there it launches.
 */
#include "generationwindow/FormAsistenteGenerar.h"

#include "core/EscuelaPrueba.h"

#include "core/Medidas.h"

#include "platform/Cp1252.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Four one-hour sessions of one class line; a test places some of them.
class AsistenteGenerarTest : public EscuelaPrueba
{
protected:
    void SetUp() override
    {
        EscuelaPrueba::SetUp();
        const int g = grupo("1A");
        const int p = prof("ANA");
        const int a = aula("LAB");
        linea({.grup = "1A", .prof = "ANA", .aula = "LAB", .sesi = "1111"});
        for (int s = 0; s < 4; ++s) {
            Sesion &pieza = Sesiones[std::size_t(s)];
            pieza.Asig = 0;
            pieza.NomAsg = 0;
            pieza.Grupo = g;
            pieza.Prof = p;
            pieza.Aula = a;
            // Lengths are in half hours: 2 is the one hour that each "1" of the line stands for.
            pieza.Duracion = 2;
            // A piece that follows itself is a ring of one, so each session is placed and counted
            // on its own.
            pieza.Siguiente = s;
            // A negative start means unplaced; tests place a session by giving it a start of 0 or
            // more.
            pieza.Inicio = -1;
            pieza.Flags = 0;
        }
        // This is the index of the last session, not a count: 3 for four sessions, and -1 for
        // none.
        UltimaSesion = 3;
        SesionActual = SesionEditada = -1;
    }
    void TearDown() override
    {
        SesionActual = SesionEditada = -1;
        UltimaSesion = -1;
        EscuelaPrueba::TearDown();
    }

    // Each call destroys the wizard of the call before, so a reference got earlier must not be
    // used afterwards. The callback reads m_asistente, which is already set by the time a test
    // clicks. The tag picks the choice checked at first: in these tests 1 is placing the unplaced,
    // 2 placing the current session and 3 moving it.
    TFormAsistenteGenerar &asistente(int tag = 1)
    {
        m_asistente = std::make_unique<TFormAsistenteGenerar>(nullptr, [this](const QByteArray &modo) {
            lanzados.push_back(modo);
            EXPECT_TRUE(m_asistente->isVisible()) << "the run happens while the wizard is up";
        });
        m_asistente->Tag = tag;
        return *m_asistente;
    }

    // The description is written in Windows-1252 bytes and must be converted before it can be
    // compared with a caption.
    static QString descripcion(int s)
    {
        char texto[TamDescripcionSesion];
        DescribirSesion(Sesiones[std::size_t(s)], texto);
        return fromCp1252(texto);
    }

    // Keywords in the order launched; it stays empty when the wizard is closed or only paged
    // through.
    std::vector<QByteArray> lanzados;

private:
    std::unique_ptr<TFormAsistenteGenerar> m_asistente;
};

} // namespace

TEST_F(AsistenteGenerarTest, WithNothingPlacedItOpensOnTheStrengthsToPlaceEverything)
{
    // All four starts are -1, so page one is passed over and the single click below already
    // launches.
    TFormAsistenteGenerar &w = asistente();
    w.show();
    EXPECT_EQ(w.pagina(), 2);
    EXPECT_TRUE(w.Panel2->isVisible());
    EXPECT_FALSE(w.Panel1->isVisible());
    EXPECT_TRUE(w.RBPonerTodas->isChecked());
    EXPECT_TRUE(w.RBPrueba->isEnabled());
    EXPECT_TRUE(w.RBMedia1->isChecked());
    EXPECT_TRUE(w.CBMostrarCambios->isEnabled());
    // The quick test is a strength, not a choice of sessions, so the keyword launched is still
    // PonerTodas.
    w.RBPrueba->setChecked(true);

    w.BSiguiente->click();
    EXPECT_EQ(lanzados, std::vector<QByteArray>{"PonerTodas"});
    EXPECT_FALSE(w.isVisible());
}

TEST_F(AsistenteGenerarTest, PageOneCountsAgainEachTimeItIsShown)
{
    // Session 0 is placed, which leaves 1, 2 and 3 to count as unplaced. Session 1 is marked as
    // well, and counts as marked though it has no place.
    Sesiones[0].Inicio = 3;
    Sesiones[1].Flags = FlagMarcada;
    TFormAsistenteGenerar &w = asistente();
    w.show();
    ASSERT_EQ(w.pagina(), 1);
    EXPECT_TRUE(w.Panel1->isVisible());
    EXPECT_EQ(w.RBPonerNoColocadas->text(), QStringLiteral("Poner las sesiones no colocadas. (3)"));
    EXPECT_TRUE(w.RBPonerNoColocadas->isChecked());
    EXPECT_EQ(w.RBMoverMarcadas->text(), QStringLiteral("Mover las sesiones marcadas. (1)"));
    // With no current and no edited session, none of the four choices that act on one can be
    // taken.
    for (QRadioButton *r : {w.RBPonerActual, w.RBPonerEditada, w.RBMoverActual, w.RBMoverEditada})
        EXPECT_FALSE(r->isEnabled()) << r->objectName().toStdString();

    w.RBPrueba->setChecked(true);
    w.BSiguiente->click();
    EXPECT_EQ(w.pagina(), 2);
    EXPECT_FALSE(w.RBPrueba->isEnabled());
    EXPECT_TRUE(w.RBMedia1->isChecked()) << "the quick test is not left chosen while unavailable";

    // Sessions 1 and 3 remain unplaced and no mark is left. The new count has to replace the old
    // one: adding to the caption as shown would give "(3) (2)".
    Sesiones[2].Inicio = 9;
    Sesiones[1].Flags = 0;
    w.BAnterior->click();
    EXPECT_EQ(w.RBPonerNoColocadas->text(), QStringLiteral("Poner las sesiones no colocadas. (2)"));
    EXPECT_FALSE(w.RBMoverMarcadas->isEnabled());

    // These get starts 21 and 23, so nothing is left to place. Going forward and back is what
    // makes page one count again.
    for (int s : {1, 3})
        Sesiones[std::size_t(s)].Inicio = 20 + s;
    w.BSiguiente->click();
    w.BAnterior->click();
    EXPECT_FALSE(w.RBPonerNoColocadas->isEnabled());
    EXPECT_TRUE(lanzados.empty());
}

TEST_F(AsistenteGenerarTest, TheCurrentAndEditedSessionsOfferWhatTheirPlaceAllows)
{
    Sesiones[0].Inicio = 3;
    Sesiones[3].Inicio = 7;
    SesionActual = 2;   // unplaced
    SesionEditada = 3;  // placed
    TFormAsistenteGenerar &w = asistente(2);
    w.show();
    EXPECT_TRUE(w.RBPonerActual->isChecked());
    EXPECT_TRUE(w.RBPonerActual->isEnabled());
    EXPECT_EQ(w.RBPonerActual->text(),
              QStringLiteral("Poner sesi\u00F3n actual (de lista de no colocadas) (") + descripcion(2) + u')');
    // An unplaced session can be placed but not moved, and a placed one moved but not placed, so
    // each pair of choices has one side enabled.
    EXPECT_FALSE(w.RBMoverActual->isEnabled());
    EXPECT_FALSE(w.RBPonerEditada->isEnabled());
    EXPECT_TRUE(w.RBMoverEditada->isEnabled());
    EXPECT_EQ(w.RBMoverEditada->text(), QStringLiteral("Mover sesi\u00F3n editada. (") + descripcion(3) + u')');

    w.BSiguiente->click();
    w.BSiguiente->click();
    // There is no keyword for the current session: it is copied over the edited one, here 2 over
    // 3, and the run is launched for the edited session.
    EXPECT_EQ(lanzados, std::vector<QByteArray>{"PonerEditada"});
    EXPECT_EQ(SesionEditada, 2);
}

TEST_F(AsistenteGenerarTest, EachChoiceLaunchesItsKeyword)
{
    // One placed session makes the wizard open on page one, so each choice takes two clicks to
    // launch.
    Sesiones[0].Inicio = 3;
    const struct
    {
        QRadioButton *TFormAsistenteGenerar::*radio;
        const char *modo;
        // True where the choice acts on the current session, so that launching changes
        // SesionEditada from 1 to 0.
        bool tomaActual;
    } casos[] = {
        {&TFormAsistenteGenerar::RBPonerTodas, "PonerTodas", false},
        {&TFormAsistenteGenerar::RBPonerNoColocadas, "PonerNoColocadas", false},
        {&TFormAsistenteGenerar::RBPonerEditada, "PonerEditada", false},
        {&TFormAsistenteGenerar::RBPonerActual, "PonerEditada", true},
        {&TFormAsistenteGenerar::RBMoverNoCondic, "MoverNoCondic", false},
        {&TFormAsistenteGenerar::RBMoverMarcadas, "MoverMarcadas", false},
        {&TFormAsistenteGenerar::RBMoverEditada, "MoverEditada", false},
        {&TFormAsistenteGenerar::RBMoverActual, "MoverEditada", true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.modo);
        lanzados.clear();
        // Set again in each round, since a choice with tomaActual leaves SesionEditada changed.
        SesionActual = 0;
        SesionEditada = 1;
        TFormAsistenteGenerar &w = asistente();
        // Some of these choices are disabled here, such as moving marked sessions when none is
        // marked. Checking a radio button from code works all the same, so every keyword is
        // reached.
        w.show();
        (w.*caso.radio)->setChecked(true);
        w.BSiguiente->click();
        w.BSiguiente->click();
        EXPECT_EQ(lanzados, std::vector<QByteArray>{caso.modo});
        EXPECT_EQ(SesionEditada, caso.tomaActual ? 0 : 1);
    }
}

TEST_F(AsistenteGenerarTest, MovingTheCurrentSessionCopiesItIntoTheEditedOne)
{
    Sesiones[1].Inicio = 4;
    SesionActual = 1;
    TFormAsistenteGenerar &w = asistente(3);
    w.show();
    EXPECT_TRUE(w.RBMoverActual->isChecked());
    EXPECT_EQ(w.RBMoverActual->text(), QStringLiteral("Mover sesi\u00F3n actual. (") + descripcion(1) + u')');
    EXPECT_FALSE(w.RBPonerActual->isEnabled());
    w.BSiguiente->click();
    // Closing on page two leaves SesionEditada at -1: the copy is made on launching, not on
    // choosing.
    w.BCerrar->click();
    EXPECT_TRUE(lanzados.empty());
    EXPECT_EQ(SesionEditada, -1);

    TFormAsistenteGenerar &otro = asistente(3);
    otro.show();
    otro.BSiguiente->click();
    otro.BSiguiente->click();
    EXPECT_EQ(lanzados, std::vector<QByteArray>{"MoverEditada"});
    EXPECT_EQ(SesionEditada, 1);
}

// The counts are added to the captions in the language the wizard is shown in.
TEST_F(AsistenteGenerarTest, CountsFollowTheTranslatedCaptions)
{
    Sesiones[0].Inicio = 3;
    TFormAsistenteGenerar &w = asistente();
    // The caption is replaced before showing, because that is when the count is added to it.
    w.RBPonerNoColocadas->setText(QStringLiteral("Place the unplaced sessions."));
    w.show();
    EXPECT_EQ(w.RBPonerNoColocadas->text(), QStringLiteral("Place the unplaced sessions. (3)"));
    EXPECT_EQ(FormAsistenteGenerar, &w);
}
