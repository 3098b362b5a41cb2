/*
 * Tests giving a session another teacher, group or room, and the list of rooms free for it. The
 * first fixture builds pieces straight in the global session table, links them into rings and
 * calls AplicarReasignacion with two sets of texts, those of the labels and those of the combos.
 * The second adds a work table in a temporary folder, which LlenarAulasLibres fills and the tests
 * read back. Answers to messages are queued before the call that asks for them, and the tear-down
 * checks that the message script met no problem.
 */
#include "solution/AulasLibres.h"
#include "solution/Reasignar.h"
#include "solution/Soluc2.h"

#include "core/EscuelaPrueba.h"

#include "support/UsuarioCorriente.h"

#include "database/Catalogo.h"
#include "database/DataMod.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <initializer_list>
#include <map>
#include <vector>

namespace {

// Pieces built field by field, rings linked by hand: subjects MAT and LEN,
// groups 1A 1B, teachers ANA LUIS EVA, rooms A1 A2 AULA AULA12.
class ReasignarTest : public EscuelaPrueba
{
protected:
    void SetUp() override
    {
        EscuelaPrueba::SetUp();
        materia("LEN");
        // Entities are numbered in the order they are added, and the constants G1A, ANA, A1 and
        // the rest rely on it. A new entity belongs at the end of its list.
        for (const char *g : {"1A", "1B"})
            grupo(g);
        for (const char *p : {"ANA", "LUIS", "EVA"})
            prof(p);
        for (const char *a : {"A1", "A2", "AULA", "AULA12"})
            aula(a);
        // With -1 as the last index, the first pieza() takes entry 0.
        UltimaSesion = -1;
        VaciarCamposSesion();
    }
    void TearDown() override
    {
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
        EscuelaPrueba::TearDown();
    }

    // The defaults give a MAT piece of 1A with ANA in A1, without serial or connection, so a test
    // names only what differs.
    struct Pieza
    {
        int grupo = G1A;
        int prof = ANA;
        int aula = A1;
        int serie = Ninguno;
        int columna = 0;
        int nconflex = Ninguno;
        int asig = 0;
    };
    static int pieza(const Pieza &d)
    {
        const int i = ++UltimaSesion;
        Sesion &s = Sesiones[std::size_t(i)];
        // The entry is reset first, because a test may set UltimaSesion back to -1 and reuse
        // entries that still hold earlier data.
        s = SesionVacia();
        s.Asig = d.asig;
        s.NomAsg = d.asig;
        s.Grupo = d.grupo;
        s.Prof = d.prof;
        s.Aula = d.aula;
        s.Serie = std::int16_t(d.serie);
        s.Columna = std::uint8_t(d.columna);
        s.NCONFLEX = std::int16_t(d.nconflex);
        s.Duracion = 2;
        s.Unidades = 1;
        s.Inicio = -1;
        // A piece is a ring of its own until anillo() links it to others.
        s.Siguiente = i;
        return i;
    }
    static void anillo(std::initializer_list<int> piezas)
    {
        const std::vector<int> p(piezas);
        // The modulo closes the ring: pieces {0, 1, 2, 3} get the successors 1, 2, 3, 0.
        for (std::size_t k = 0; k < p.size(); ++k)
            Sesiones[std::size_t(p[k])].Siguiente = p[(k + 1) % p.size()];
    }

    // The labels hold the session's own entities, the combos what the user chose.
    static void aplicar(int s, const TextosReasignacion &combos,
                        VentanaSesion ventana = VentanaSesion::InfoSesion)
    {
        // The type text carries blanks around its B; the editor cases expect the bare letter in
        // the session field.
        AplicarReasignacion(s, combos, propios, ventana, QStringLiteral(" B  "));
    }

    static constexpr int G1A = 0, G1B = 1;
    static constexpr int ANA = 0, LUIS = 1, EVA = 2;
    static constexpr int A1 = 0, A2 = 1, AULA = 2, AULA12 = 3;
    // A combo text equal to the label's yields Ninguno for that entity, so a test passes "1A" and
    // "A1" to keep group and room out of play.
    static inline const TextosReasignacion propios{QStringLiteral("ANA"), QStringLiteral("1A"), QStringLiteral("A1")};
    ScriptedMessages mensajes;
};

// The teacher reaches the pieces that share S's serial; a piece without one
// is reassigned alone.
TEST_F(ReasignarTest, TheTeacherReachesThePiecesOfTheSameSession)
{
    // A three-unit session (serial 4) in one ring with a one-unit piece of
    // another line, taught at the same time by LUIS.
    const int a = pieza({.serie = 4}), b = pieza({.serie = 4}), c = pieza({.serie = 4});
    const int otra = pieza({.grupo = G1B, .prof = LUIS, .asig = 1});
    anillo({a, b, c, otra});
    // Both loose pieces have Ninguno as serial. That shared value must not count as one session,
    // so only sueltaA may change.
    const int sueltaA = pieza({}), sueltaB = pieza({.grupo = G1B, .prof = LUIS, .asig = 1});
    anillo({sueltaA, sueltaB});

    struct Caso
    {
        int s;
        std::vector<int> reasignadas;
    };
    for (const Caso &caso : {Caso{b, {a, b, c}}, Caso{sueltaA, {sueltaA}}}) {
        SCOPED_TRACE(caso.s);
        Modificado = 0;
        aplicar(caso.s, {QStringLiteral("EVA"), QStringLiteral("1A"), QStringLiteral("A1")});
        for (int i = 0; i <= UltimaSesion; ++i) {
            const Sesion &p = Sesiones[std::size_t(i)];
            const bool esperada = std::ranges::find(caso.reasignadas, i) != caso.reasignadas.end();
            EXPECT_EQ(p.ProfReasignado, esperada ? EVA : Ninguno) << "piece " << i;
            EXPECT_EQ(p.GrupoReasignado, Ninguno);
            EXPECT_EQ(p.AulaReasignada, Ninguno);
        }
        EXPECT_EQ(Modificado, 1);
        // Cleared so that EVA on pieces 0 to 2 from the first case does not show up in the second.
        for (int i = 0; i <= UltimaSesion; ++i)
            Sesiones[std::size_t(i)].ProfReasignado = Ninguno;
    }
}

// Two other pieces of the ring already have LUIS: one question each, Yes
// to both applies him; a No stops everything after S's own teacher was
// cleared.
TEST_F(ReasignarTest, AClashAsksOncePerPieceAndNoStopsTheWholeOperation)
{
    for (const bool si : {true, false}) {
        SCOPED_TRACE(si);
        UltimaSesion = -1;
        const int s = pieza({});
        const int conLuis = pieza({.grupo = G1B, .prof = LUIS, .asig = 1});
        // LUIS counts for this piece through ProfElegido, since its own teacher is Indeterminado.
        const int eligeLuis = pieza({.grupo = G1B, .prof = Indeterminado, .asig = 1});
        Sesiones[std::size_t(eligeLuis)].ProfElegido = LUIS;
        // LUIS has this piece too, but it has neither subject nor group and raises no question:
        // two messages are expected, not three.
        const int relleno = pieza({.grupo = Ninguno, .prof = LUIS, .asig = Ninguno});
        anillo({s, conLuis, eligeLuis, relleno});
        Sesion &S = Sesiones[std::size_t(s)];
        // Earlier reassignments are set so that a cleared field (Ninguno) can be told from an
        // untouched one (EVA, 1B, A2).
        S.ProfReasignado = EVA;
        S.GrupoReasignado = G1B;
        S.AulaReasignada = A2;
        mensajes.answer(IDYES);
        // The first answer is Yes in both rounds, so the No arrives at the second question, after
        // one clash has already been accepted.
        mensajes.answer(si ? IDYES : IDNO);
        const std::size_t antes = mensajes.shown().size();

        aplicar(s, {QStringLiteral("LUIS"), QStringLiteral("1A"), QStringLiteral("AULA")});

        ASSERT_EQ(mensajes.shown().size(), antes + 2);
        const ShownMessage &primera = mensajes.shown()[antes];
        EXPECT_EQ(primera.text,
                  QStringLiteral("El profesor reasignado tiene LEN del grupo 1B en esa misma sesi\u00F3n. \n "
                                 "\u00BF" "Efectuar el cambio?."));
        EXPECT_EQ(primera.caption, QStringLiteral("Advertencia"));
        EXPECT_EQ(primera.flags, MB_YESNO | MB_ICONQUESTION);
        EXPECT_EQ(fieldBytes(CamposSesion.Grup), "1B") << "the group text stays in the session fields";
        if (si) {
            EXPECT_EQ(S.ProfReasignado, LUIS);
            EXPECT_EQ(S.GrupoReasignado, Ninguno) << "the label's own group";
            EXPECT_EQ(S.AulaReasignada, AULA);
        } else {
            // The teacher is handled before group and room: EVA is already gone when the questions
            // come, and the No ends the operation before the other two are reached.
            EXPECT_EQ(S.ProfReasignado, Ninguno);
            EXPECT_EQ(S.GrupoReasignado, G1B) << "untouched";
            EXPECT_EQ(S.AulaReasignada, A2) << "untouched";
        }
        EXPECT_EQ(Sesiones[std::size_t(conLuis)].ProfReasignado, Ninguno);
    }
}

// The room goes to the pieces of S's column of a flexible connection that
// have S's effective teacher, and to no other.
TEST_F(ReasignarTest, ARoomReachesTheSameColumnsPiecesWithTheSameTeacher)
{
    const int s = pieza({.nconflex = 7});
    const int mismaColumna = pieza({.grupo = G1B, .prof = Indeterminado, .nconflex = 7, .asig = 1});
    // This piece matches S by its chosen teacher, not by its own.
    Sesiones[std::size_t(mismaColumna)].ProfElegido = ANA;
    const int otraColumna = pieza({.grupo = G1B, .columna = 1, .nconflex = 7, .asig = 1});
    const int otroProf = pieza({.grupo = G1B, .prof = LUIS, .nconflex = 7, .asig = 1});
    const int reasignadoFuera = pieza({.grupo = G1B, .nconflex = 7, .asig = 1});
    // Its own teacher is ANA, as for S, but the reassignment to LUIS takes precedence and puts the
    // piece out of reach.
    Sesiones[std::size_t(reasignadoFuera)].ProfReasignado = LUIS;
    anillo({s, mismaColumna, otraColumna, otroProf, reasignadoFuera});

    aplicar(s, {QStringLiteral("ANA"), QStringLiteral("1A"), QStringLiteral("A2")});

    // No piece has a serial here: connection 7, column 0 and teacher ANA together carry the room
    // from S to mismaColumna.
    const std::map<int, int> esperadas = {
        {s, A2}, {mismaColumna, A2}, {otraColumna, Ninguno}, {otroProf, Ninguno}, {reasignadoFuera, Ninguno}};
    for (const auto &[i, aula] : esperadas)
        EXPECT_EQ(Sesiones[std::size_t(i)].AulaReasignada, aula) << "piece " << i;
}

// What the label holds, an unknown abbreviation and the editor's placed
// session; each after S and its partner were reassigned to EVA.
TEST_F(ReasignarTest, LabelsUnknownAbbreviationsAndTheEditorsPlacedSession)
{
    const int s = pieza({.serie = 2}), pareja = pieza({.serie = 2});
    anillo({s, pareja});
    struct Caso
    {
        const char *nombre;
        QString combo;
        bool colocada;
        VentanaSesion ventana;
        int esperadaS, esperadaPareja;
    };
    // Going back to the label's teacher clears S alone and leaves EVA on the partner, while an
    // unknown name clears both. In the editor a placed session is not reassigned at all, so EVA
    // stays on both.
    const Caso casos[] = {
        {"the label's own teacher", QStringLiteral("ANA"), false, VentanaSesion::InfoSesion, Ninguno, EVA},
        {"an unknown teacher", QStringLiteral("NADIE"), false, VentanaSesion::InfoSesion, Ninguno, Ninguno},
        {"the editor's placed session", QStringLiteral("LUIS"), true, VentanaSesion::Editor, EVA, EVA},
        {"the editor's unplaced session", QStringLiteral("LUIS"), false, VentanaSesion::Editor, LUIS, LUIS},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const int i : {s, pareja}) {
            Sesiones[std::size_t(i)].ProfReasignado = EVA;
            Sesiones[std::size_t(i)].Inicio = c.colocada ? 3 : -1;
        }
        // Both fields are set again for each case, because the call changes them even when the
        // reassignment is skipped: the duration is emptied in all four cases, and the type becomes
        // B in both editor cases.
        setField(CamposSesion.Duracion, ".5");
        setField(CamposSesion.Tipo, "G");
        aplicar(s, {c.combo, QStringLiteral("1A"), QStringLiteral("A1")}, c.ventana);
        EXPECT_EQ(Sesiones[std::size_t(s)].ProfReasignado, c.esperadaS);
        EXPECT_EQ(Sesiones[std::size_t(pareja)].ProfReasignado, c.esperadaPareja);
        EXPECT_EQ(CamposSesion.Duracion[0], '\0') << "a duration beginning with '.' is emptied";
        EXPECT_EQ(fieldBytes(CamposSesion.Tipo), c.ventana == VentanaSesion::Editor ? "B" : "G");
    }
}

// The information window leaves rooms alone while its room combo is empty;
// the editor clears them.
TEST_F(ReasignarTest, AnEmptyRoomComboClearsRoomsOnlyInTheEditor)
{
    const int s = pieza({.serie = 2}), pareja = pieza({.serie = 2});
    anillo({s, pareja});
    for (const auto ventana : {VentanaSesion::InfoSesion, VentanaSesion::Editor}) {
        // S itself ends at Ninguno in either window. The difference shows on its partner, which
        // keeps A2 in the information window and loses it in the editor.
        for (const int i : {s, pareja})
            Sesiones[std::size_t(i)].AulaReasignada = A2;
        aplicar(s, {QStringLiteral("ANA"), QStringLiteral("1A"), QString()}, ventana);
        EXPECT_EQ(Sesiones[std::size_t(s)].AulaReasignada, Ninguno);
        EXPECT_EQ(Sesiones[std::size_t(pareja)].AulaReasignada,
                  ventana == VentanaSesion::Editor ? Ninguno : A2);
    }
}

// ---------------------------------------------------------------------------
// The room list.

TEST_F(ReasignarTest, TheFreeRoomsOfAPiece)
{
    const int s = pieza({});
    Sesion &S = Sesiones[std::size_t(s)];
    S.Duracion = 2;
    const int inicio = 4;
    // With '2' in every cell, one session at slot 4 does not fill A2, so it stays in the list for
    // each span.
    std::memset(Aulas[A2].Cuad, '2', sizeof Aulas[A2].Cuad);
    Aulas[AULA].Cuad[inicio + 1] = 'z';
    // A1 (capacity 1) and A2 (capacity 2) busy in their first layer.
    OcupacionAulas[A1].poner(0, inicio + 1, 40);
    OcupacionAulas[A2].poner(0, inicio, 41);
    struct Caso
    {
        int span;
        std::vector<std::int32_t> lista;
    };
    // The position in the list is the room's index, and -1 stands for a room that cannot be used.
    // Span 2 covers slots 4 and 5, so A1, busy at 5, drops out. Span 1 covers slot 4 only and A1
    // returns, yet AULA's mark at slot 5 still excludes it. Span 0 excludes no room.
    for (const Caso &c : {Caso{2, {-1, A2, -1, AULA12}}, Caso{1, {A1, A2, -1, AULA12}}, Caso{0, {A1, A2, AULA, AULA12}}}) {
        EXPECT_EQ(AulasLibresSesion(S, inicio, c.span), c.lista) << "span " << c.span;
    }
}

class TablaAulasLibresTest : public ReasignarTest
{
protected:
    void SetUp() override
    {
        ReasignarTest::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        datos = std::make_unique<TDataMod>(carpeta.path());
        datos->Database.createTable(QStringLiteral("stocup.DBF"), ArchivoDeTrabajo(QStringLiteral("stocup.DBF"))->definicion);
    }
    void TearDown() override
    {
        // The data module goes before the base tear-down, while the folder still exists.
        datos.reset();
        ReasignarTest::TearDown();
    }

    // (ABREV, OCUP) of the list's rows in its order.
    std::vector<std::pair<QByteArray, QByteArray>> filas()
    {
        std::vector<std::pair<QByteArray, QByteArray>> f;
        dbase::Table &t = datos->TablaSTOcup;
        // Reading leaves the table at its end, so a test that needs a certain row has to locate it
        // afterwards. Values are trimmed because dBASE pads character fields with blanks.
        for (t.first(); !t.eof(); t.next())
            f.emplace_back(t.fieldByName("ABREV").asBytes().trimmed(), t.fieldByName("OCUP").asBytes().trimmed());
        return f;
    }

    // Declared before datos and so destroyed after it: the folder must outlive the tables opened
    // in it.
    QTemporaryDir carpeta;
    std::unique_ptr<TDataMod> datos;
};

// Free rooms first; the whole abbreviation reaches the room combo, so
// picking AULA12 reassigns AULA12 and not AULA.
TEST_F(TablaAulasLibresTest, TheListMarksBusyRoomsAndHandsOverWholeAbbreviations)
{
    SesionActual = pieza({});
    OcupacionAulas[A2].poner(0, 6, 40);

    // The piece is unplaced, so the slot passed here, 6, is the one looked at, and A2 is taken
    // there.
    LlenarAulasLibres(*datos, 6);

    EXPECT_EQ(SesionEditada, SesionActual);
    EXPECT_EQ(datos->CargandoTablas, 0);
    EXPECT_FALSE(datos->TablaSTOcup.controlsDisabled());
    // Free rooms keep the order of the room table; A2, second there, moves behind them with its X.
    const std::vector<std::pair<QByteArray, QByteArray>> esperadas = {
        {"A1", ""}, {"AULA", ""}, {"AULA12", ""}, {"A2", "X"}};
    EXPECT_EQ(filas(), esperadas);

    ASSERT_TRUE(datos->TablaSTOcup.locate(QStringLiteral("ABREV"), {QByteArray("AULA12")}));
    const QString elegida = fromCp1252(datos->TablaSTOcup.fieldByName("ABREV").asBytes().trimmed());
    aplicar(SesionActual, {QStringLiteral("ANA"), QStringLiteral("1A"), elegida});
    EXPECT_EQ(Sesiones[std::size_t(SesionActual)].AulaReasignada, AULA12);
}

// Past the 400th room the rooms still read as they are.
TEST_F(TablaAulasLibresTest, TheFourHundredAndFiftiethFreeRoomReadsFree)
{
    // The loop starts at NAulas, 4 here, so each new room is named after its own index and R448 is
    // Aulas[448].
    for (int i = NAulas; i < 450; ++i)
        aula(QByteArray("R" + QByteArray::number(i)).constData());
    SesionActual = pieza({});
    // A placed session is judged at its own start, not at the 0 passed below: R448 is taken only
    // at slot 10 and still reads X.
    Sesiones[std::size_t(SesionActual)].Inicio = 10;
    OcupacionAulas[448].poner(0, 10, 40);

    LlenarAulasLibres(*datos, 0);

    std::map<QByteArray, QByteArray> ocupacion;
    for (const auto &[abrev, ocup] : filas())
        ocupacion[abrev] = ocup;
    // The size is checked first because operator[] on a missing name inserts an empty value, which
    // would read as a free room.
    ASSERT_EQ(ocupacion.size(), 450u);
    EXPECT_EQ(ocupacion["R449"], "");
    EXPECT_EQ(ocupacion["R448"], "X");
}

// A list the table layer cannot rewrite: its message once, no room listed,
// nothing reassigned.
TEST_F(TablaAulasLibresTest, AReadOnlyListTellsOnceAndListsNothing)
{
    SesionActual = pieza({});
    // This first fill has write access and shows nothing, so the single message counted below
    // comes from the second one.
    LlenarAulasLibres(*datos, 0);
    datos->TablaSTOcup.close();
    const QString archivo = QDir(carpeta.path()).filePath(QStringLiteral("stocup.DBF"));
    // Both lose write permission: on Unix the folder's bits decide whether a file can be replaced
    // or deleted, and the file's own bits whether it can be rewritten.
    QFile::setPermissions(carpeta.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(archivo, QFile::ReadOwner | QFile::ReadOther);
    const Sesion antes = Sesiones[std::size_t(SesionActual)];
    mensajes.answer(IDOK);
    {
        // The block limits this object to the one call; it is destroyed before the permissions are
        // given back.
        ComoUsuarioCorriente usuario;
        LlenarAulasLibres(*datos, 0);
    }
    // Write access to the folder is enough for its files to be deleted with it, so the table
    // itself may stay read-only.
    QFile::setPermissions(carpeta.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONSTOP);
    EXPECT_FALSE(datos->TablaSTOcup.isActive()) << "the list shows no room";
    // CargandoTablas has to return to 0 on the failing path as well as after a normal fill.
    EXPECT_EQ(datos->CargandoTablas, 0);
    EXPECT_EQ(std::memcmp(&antes, &Sesiones[std::size_t(SesionActual)], sizeof antes), 0);
}

} // namespace
