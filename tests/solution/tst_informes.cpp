/*
 * Fills the report tables from a small school held in memory and compares their rows field by
 * field. A test puts sessions into the core's arrays, placed or not, LlenarInforme rewrites one
 * report's table from them, and filas reads that table back in its own order. The tables are
 * created in a temporary folder, while the school comes from the fixture of the search's tests.
 * With six hours a day a day has 12 half-hour slots, so slot 13 is the second half of Tuesday's
 * first hour.
 */
#include "solution/Informes.h"

#include "generation/EscuelaGeneracion.h"

#include "support/UsuarioCorriente.h"

#include "database/Catalogo.h"
#include "database/DataMod.h"

#include "core/Preparacion.h"

#include "platform/Mensaje.h"
#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <set>
#include <vector>

namespace {

// The report tables in a folder of their own over the school of the
// search's tests: 5 days of 6 hours.
class InformesTest : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        datos = std::make_unique<TDataMod>(carpeta.path());
        // Each report's file has to exist before it can be filled; it is made from the definition
        // registered under its own file name.
        for (int i = 0; i < NumInformes; ++i) {
            const QString archivo = TablaDeInforme(*datos, Informe(i)).tableName();
            datos->Database.createTable(archivo, ArchivoDeTrabajo(archivo)->definicion);
        }
        // Sized for the largest number of class lines, so that a line's index can be used
        // directly.
        AuxAsigs.assign(std::size_t(MaxAsigs), AuxAsig{});
        g = grupo("1A");
        p = prof("ANA");
        r = aula("A1");
        l = linea({.asig = "MAT", .grup = "1A", .prof = "ANA", .aula = "A1"});
    }
    void TearDown() override
    {
        // The tables are released before the school and before the temporary folder, which goes
        // with the fixture.
        datos.reset();
        AuxAsigs.clear();
        MediasHoras = 0;
        // A message that no test answered, or an answer left over, shows up here.
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
        EscuelaGeneracion::TearDown();
    }

    // A piece of one class line with the usual group, teacher and room. Tests change the fields
    // that matter to them.
    Pieza de(int linea) const { return {.asig = linea, .grupo = g, .prof = p, .aula = r}; }

    // Field values of every row of a report, in the table's order.
    std::vector<std::map<QByteArray, QByteArray>> filas(Informe informe)
    {
        std::vector<std::map<QByteArray, QByteArray>> f;
        dbase::Table &t = TablaDeInforme(*datos, informe);
        // A report that could not be rewritten leaves its table closed; it reads as having no
        // rows.
        if (!t.isActive())
            return f;
        for (t.first(); !t.eof(); t.next()) {
            std::map<QByteArray, QByteArray> fila;
            // Values are trimmed, because fields of fixed width come padded with blanks.
            for (int c = 0; c < t.fieldCount(); ++c)
                fila[t.field(c).name()] = t.field(c).asBytes().trimmed();
            f.push_back(fila);
        }
        return f;
    }

    // The sessions a report lists, by POSICION.
    std::set<int> listadas(Informe informe)
    {
        // An expectation and not an assertion: ASSERT returns without a value, which a function
        // with a result does not allow.
        EXPECT_TRUE(LlenarInforme(*datos, informe));
        std::set<int> s;
        for (const auto &fila : filas(informe))
            s.insert(fila.at("POSICION").toInt());
        return s;
    }

    QTemporaryDir carpeta;
    std::unique_ptr<TDataMod> datos;
    ScriptedMessages mensajes;
    int g = 0, p = 0, r = 0, l = 0;
};

TEST_F(InformesTest, ASessionIsOneRowWithItsLengthAndItsDayAndHour)
{
    struct Caso
    {
        int mediasHoras;
        int medias; // each piece's half-hours
        int piezas;
        int slot; // -1 not placed
        const char *sesion;
        const char *diaHora;
    };
    // The length is pieces times half-hours over two: 3 pieces of 2 give 3.0, 3 of 1 give 1.5. The
    // hour counts from 1 in steps of a half: slot 16 is half-hour 4 of Tuesday, so 3.0.
    const Caso casos[] = {
        {0, 2, 3, -1, "3.0", "......."},
        {1, 1, 3, -1, "1.5", "......."},
        {0, 4, 1, -1, "2.0", "......."}, // a piece longer than one unit counts itself
        {1, 1, 1, 0, "0.5", "LUNES (1.0)"},
        {1, 1, 1, 12 + 1, "0.5", "MARTES (1.5)"},
        {0, 2, 1, 12 + 4, "1.0", "MARTES (3.0)"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.sesion << " " << c.diaHora);
        MediasHoras = c.mediasHoras;
        // Sessions and cells of the case before are dropped together: the next one starts at
        // session 0, which is the POSICION expected, and a cell still taken would be in the way.
        UltimaSesion = -1;
        for (const std::vector<Ocupacion> *o : {&OcupacionGrupos, &OcupacionProfes, &OcupacionAulas})
            for (const Ocupacion &rejilla : *o)
                const_cast<Ocupacion &>(rejilla).vaciar();
        for (int k = 0; k < c.piezas; ++k) {
            Pieza pieza = de(l);
            pieza.medias = c.medias;
            // Every piece carries the length of its whole session, while pieza tells which part of
            // it this is.
            pieza.unidades = c.piezas;
            pieza.pieza = k;
            if (c.slot >= 0)
                colocada(pieza, c.slot);
            else
                sesion(pieza);
        }
        const Informe informe = c.slot >= 0 ? Informe::Colocadas : Informe::NoColocadas;
        ASSERT_TRUE(LlenarInforme(*datos, informe));
        const auto f = filas(informe);
        // However many pieces the session has, the report gives it one row.
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].at("POSICION"), "0");
        EXPECT_EQ(f[0].at("SESION"), c.sesion);
        EXPECT_EQ(f[0].at("DIAHORA"), c.diaHora);
    }
}

TEST_F(InformesTest, EachReportListsItsOwnSessionsNumberedFromOne)
{
    const int sinColocar = sesion(de(l));
    const int reasignada = sesion(de(l));
    // Unplaced and reassigned, so this session is expected in two reports.
    Sesiones[std::size_t(reasignada)].ProfReasignado = p;
    const int fija = colocada(de(l), 0);
    Sesiones[std::size_t(fija)].Flags = FlagFijada;
    const int marcada = colocada(de(l), 2);
    Sesiones[std::size_t(marcada)].Flags = FlagMarcada;
    // A forbidden cell of the teacher over an undesired one of the group.
    const int prohibida = colocada(de(l), 4);
    Profes[std::size_t(p)].Cuad[4] = Profes[std::size_t(p)].Cuad[5] = 'x';
    // The forbidden teacher cell outranks the group's undesired one: the session must appear under
    // NoProhib and not under NoPref.
    Grupos[std::size_t(g)].Cuad[4] = Grupos[std::size_t(g)].Cuad[5] = 'p';
    const int noPreferida = colocada(de(l), 6);
    Grupos[std::size_t(g)].Cuad[6] = Grupos[std::size_t(g)].Cuad[7] = 'p';
    // Its class line's two windows of Tuesday both taken: an unmet condition,
    // on an undesired cell too.
    const int lc = linea({.asig = "MAT", .grup = "1A", .prof = "ANA", .aula = "A1"});
    std::strcpy(Asigs[std::size_t(lc)].Pref, "@I02@i24");
    const int otraCondicion = colocada(de(lc), slot(1, 3));
    // Also on an undesired cell of the group, but its class line has an unmet condition, which
    // keeps it out of NoPref.
    const int condicion = colocada(de(lc), slot(1, 0));
    Grupos[std::size_t(g)].Cuad[slot(1, 0)] = Grupos[std::size_t(g)].Cuad[slot(1, 0) + 1] = 'p';
    // A filler piece is nobody's row.
    sesion({.asig = Ninguno, .grupo = g});

    // Colocadas holds the six placed sessions, whatever other report lists them. The filler piece
    // appears in none.
    const std::map<Informe, std::set<int>> esperadas = {
        {Informe::NoColocadas, {sinColocar, reasignada}},
        {Informe::Colocadas, {fija, marcada, prohibida, noPreferida, otraCondicion, condicion}},
        {Informe::Fijas, {fija}},
        {Informe::Marcadas, {marcada}},
        {Informe::Reasig, {reasignada}},
        {Informe::NoProhib, {prohibida}},
        {Informe::NoPref, {noPreferida}},
        {Informe::NoAlter, {}},
    };
    for (const auto &[informe, sesiones] : esperadas) {
        EXPECT_EQ(listadas(informe), sesiones) << DatosDe(informe).nombre;
        int n = 0;
        // The rows are numbered by the report itself from 1 without gaps, not by the session's
        // position.
        for (const auto &fila : filas(informe))
            EXPECT_EQ(fila.at("NUM").toInt(), ++n) << DatosDe(informe).nombre;
    }
}

TEST_F(InformesTest, TheFieldsNameTheSessionsOwnersAndItsLine)
{
    std::strcpy(NomAsgs[0].ABREV8, "MATEM");
    Asigs[std::size_t(l)].NCON = 12;
    Asigs[std::size_t(l)].NIVELCON = 3;
    const int elegido = prof("LUIS");
    const int otra = aula("A2");
    // Teacher and room are left to be chosen, so the report has to show the ones chosen, LUIS and
    // A2. The reassigned group has a field of its own beside the group.
    const int estrella = sesion({.asig = l, .grupo = g, .prof = Indeterminado, .aula = Indeterminado, .tipo = 'G'});
    Sesiones[std::size_t(estrella)].ProfElegido = elegido;
    Sesiones[std::size_t(estrella)].AulaElegida = otra;
    Sesiones[std::size_t(estrella)].GrupoReasignado = g;
    // MaxNomAsgs is one past the last subject, and Ninguno means that no teacher has been chosen
    // yet. Both must read as empty fields.
    const int sinElegir = sesion({.asig = l, .nomAsg = MaxNomAsgs, .grupo = g, .prof = Indeterminado, .aula = r});
    Sesiones[std::size_t(sinElegir)].ProfElegido = Ninguno;

    ASSERT_TRUE(LlenarInforme(*datos, Informe::NoColocadas));
    const auto f = filas(Informe::NoColocadas);
    ASSERT_EQ(f.size(), 2u);
    const std::map<QByteArray, QByteArray> primera = {
        {"ASIG", "MAT"}, {"ASIGL", "MATEM"}, {"PROF", "LUIS"}, {"PROFR", ""},    {"GRUP", "1A"},
        {"GRUPR", "1A"}, {"AULA", "A2"},     {"AULAR", ""},    {"TIPO", "G"},    {"CON", "12"},
        {"CONFLEX", ""}, {"NIVELCON", "3"},
    };
    for (const auto &[campo, valor] : primera)
        EXPECT_EQ(f[0].at(campo), valor) << campo.constData();
    EXPECT_EQ(f[1].at("PROF"), "");
    EXPECT_EQ(f[1].at("ASIG"), "") << "a subject index past the table names none";
    EXPECT_EQ(f[1].at("TIPO"), "");
}

TEST_F(InformesTest, TheAlternateDaysReportTakesTwoToDaysLessTwoWeeklySessions)
{
    struct Caso
    {
        int dias;
        int semanales;
        bool listada;
    };
    // With 5 days the range is 2 to 3 sessions a week. With 3 days it would be 2 to 1, so nothing
    // is listed.
    const Caso casos[] = {{5, 1, false}, {5, 2, true}, {5, 3, true}, {5, 4, false}, {3, 2, false}, {3, 1, false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.dias << " days, " << c.semanales << " a week");
        NumDias = c.dias;
        const int grupoPropio = grupo("G");
        const int lc = linea({.asig = "MAT"});
        AuxAsigs[std::size_t(lc)].SesionesSemana = c.semanales;
        const Pieza pieza{.asig = lc, .grupo = grupoPropio};
        // On Tuesday beside Wednesday's session: the rule is broken
        // wherever it applies.
        const int martes = colocada(pieza, slot(1, 0));
        colocada(pieza, slot(2, 0));
        // A search for one session, not a comparison of sets: the sessions of earlier cases are
        // still there and may be listed too.
        EXPECT_EQ(listadas(Informe::NoAlter).contains(martes), c.listada);
    }
}

TEST_F(InformesTest, AnHourIsFreeOnlyWhenBothHalvesOfEveryCountedLayerAre)
{
    for (const int medias : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "half-hour mode " << medias);
        MediasHoras = medias;
        // The counts go to zero and the grids are emptied, so that the rows expected are those of
        // the teachers and rooms added below.
        NProfes = 0;
        NAulas = 0;
        for (std::vector<Ocupacion> *o : {&OcupacionProfes, &OcupacionAulas})
            for (Ocupacion &rejilla : *o)
                rejilla.vaciar();
        const int mitad = prof("MITAD");
        const int borrado = prof("BORRADO");
        // A record without an ID is a deleted teacher: it gets no row, yet the next one keeps
        // number 3.
        Profes[std::size_t(borrado)].ID = Ninguno;
        const int marco1 = prof("MARCO1");
        // Just the second half of Monday's first hour is taken, in layer 0, and that is enough for
        // L1 to lose its "D".
        OcupacionProfes[std::size_t(mitad)].poner(0, slot(0, 1), 7);
        // A teacher's second layer counts as well: Wednesday's third hour, X3, is taken there.
        OcupacionProfes[std::size_t(marco1)].poner(1, slot(2, 4), 7);
        const int capa5 = aula("CAPA5");
        const int capa6 = aula("CAPA6");
        // Layers count from 0: layer 5 is the sixth and blocks M2, layer 6 is the seventh and does
        // not.
        OcupacionAulas[std::size_t(capa5)].poner(5, slot(1, 2), 7);
        OcupacionAulas[std::size_t(capa6)].poner(6, slot(1, 2), 7);

        ASSERT_TRUE(LlenarInforme(*datos, Informe::ProfDisp));
        const auto profes = filas(Informe::ProfDisp);
        ASSERT_EQ(profes.size(), 2u);
        EXPECT_EQ(profes[0].at("NUM"), "1");
        EXPECT_EQ(profes[0].at("PROF"), "MITAD");
        EXPECT_EQ(profes[0].at("L1"), "");
        EXPECT_EQ(profes[0].at("L2"), "D");
        EXPECT_EQ(profes[0].at("V6"), "D");
        EXPECT_EQ(profes[0].at("L7"), "") << "past the day's hours";
        EXPECT_EQ(profes[0].at("S1"), "") << "past the week";
        EXPECT_EQ(profes[1].at("NUM"), "3") << "a deleted teacher leaves its number out";
        EXPECT_EQ(profes[1].at("X3"), "");
        EXPECT_EQ(profes[1].at("X2"), "D");

        ASSERT_TRUE(LlenarInforme(*datos, Informe::AulasDisp));
        const auto aulas = filas(Informe::AulasDisp);
        ASSERT_EQ(aulas.size(), 2u);
        EXPECT_EQ(aulas[0].at("AULA"), "CAPA5");
        EXPECT_EQ(aulas[0].at("M2"), "");
        EXPECT_EQ(aulas[1].at("AULA"), "CAPA6");
        EXPECT_EQ(aulas[1].at("M2"), "D") << "the seventh layer is not counted";
    }
}

TEST_F(InformesTest, MaxMinReadsTheBusiestAndTheQuietestDay)
{
    struct Caso
    {
        int maxHDia;
        int minHDia;
        char tipo;
        bool todosLosDias;
        const char *esperado;
    };
    // Two hours a day on Monday, or on every day of the week.
    const Caso casos[] = {
        {2, 0, ' ', false, "Si / Si"},
        {1, 0, ' ', false, "No / Si"},
        {0, 0, ' ', false, "Si / Si"}, // no daily maximum
        {2, 1, ' ', false, "Si / No"}, // a free day
        {2, 2, ' ', true, "Si / Si"},
        {2, 3, ' ', true, "Si / No"},
        {1, 1, 'G', true, "Si / No"}, // 'G' classes are no class time
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.esperado << " " << c.maxHDia << " " << c.minHDia << " " << c.tipo);
        const int t = prof("T");
        Profes[std::size_t(t)].MAXHDIA = c.maxHDia;
        Profes[std::size_t(t)].MINHDIA = c.minHDia;
        const int gt = grupo("GT");
        for (int d = 0; d < (c.todosLosDias ? NumDias : 1); ++d) {
            // Slots 0 and 2 are the day's first two hours.
            colocada({.asig = l, .grupo = gt, .prof = t, .tipo = c.tipo}, slot(d, 0));
            colocada({.asig = l, .grupo = gt, .prof = t, .tipo = c.tipo}, slot(d, 2));
        }
        EXPECT_EQ(MaxMinProfesor(Profes[std::size_t(t)], OcupacionProfes[std::size_t(t)]), c.esperado);
    }
}

TEST_F(InformesTest, EachTeacherRowCarriesItsOwnFigures)
{
    MediasHoras = 1;
    const int otro = prof("LUIS");
    // 12 half-hours on Monday, 3 on Tuesday: a permanence of 15.
    colocada({.asig = l, .grupo = g, .prof = p, .medias = 1}, slot(0, 0));
    colocada({.asig = l, .grupo = g, .prof = p, .medias = 1}, slot(0, 11));
    colocada({.asig = l, .grupo = g, .prof = p, .medias = 1}, slot(1, 0));
    colocada({.asig = l, .grupo = g, .prof = p, .medias = 1}, slot(1, 2));
    colocada({.asig = l, .grupo = grupo("1B"), .prof = otro, .medias = 1}, slot(3, 5));

    ASSERT_TRUE(LlenarInforme(*datos, Informe::InfoProf));
    const auto f = filas(Informe::InfoProf);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].at("PROF"), "ANA");
    EXPECT_EQ(f[0].at("PUESTAS").toDouble(), 2.0);
    EXPECT_EQ(f[0].at("HUECOS").toDouble(), 5.5);
    EXPECT_EQ(f[0].at("PERMANEN").toDouble(), 7.5);
    EXPECT_EQ(f[0].at("HDISPEXT").toDouble(), 23.0);
    EXPECT_EQ(f[1].at("PROF"), "LUIS");
    EXPECT_EQ(f[1].at("PUESTAS").toDouble(), 0.5);
    EXPECT_EQ(f[1].at("PERMANEN").toDouble(), 0.5);
    EXPECT_EQ(f[1].at("HDISPEXT").toDouble(), 30.0);
}

// A report the table layer cannot rewrite: its message once, that report
// empty, the others filled.
TEST_F(InformesTest, AReadOnlyReportTellsOnceAndTheOthersStillFill)
{
    sesion(de(l));
    colocada(de(l), 0);
    // Only the placed sessions' file is read-only.
    const QDir dir(carpeta.path());
    // Owner and others get access to the folder and the files, so that the one read-only table is
    // the sole obstacle left.
    const auto todos = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther;
    QFile::setPermissions(carpeta.path(), todos | QFile::ExeOwner | QFile::ExeOther);
    for (const QString &f : dir.entryList(QDir::Files))
        QFile::setPermissions(dir.filePath(f), todos);
    QFile::setPermissions(dir.filePath(QStringLiteral("Coloc.DBF")), QFile::ReadOwner | QFile::ReadOther);
    mensajes.answer(IDOK);
    bool colocadas = true, sinColocar = false;
    {
        // The other user lasts for the two fills; the permissions are changed back outside the
        // block.
        ComoUsuarioCorriente usuario;
        colocadas = LlenarInforme(*datos, Informe::Colocadas);
        sinColocar = LlenarInforme(*datos, Informe::NoColocadas);
    }
    QFile::setPermissions(carpeta.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(colocadas);
    EXPECT_TRUE(sinColocar);
    // Two reports were filled and one failed, so one message is expected in all.
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONSTOP);
    EXPECT_FALSE(TablaDeInforme(*datos, Informe::Colocadas).isActive());
    // A fill that gives up must still enable the controls it disabled.
    EXPECT_FALSE(TablaDeInforme(*datos, Informe::Colocadas).controlsDisabled());
    EXPECT_EQ(filas(Informe::NoColocadas).size(), 1u);
}

} // namespace
