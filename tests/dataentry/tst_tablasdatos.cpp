/*
 * Checks how subject names, teachers, groups, rooms and lines pass between the core's global
 * arrays and the school's tables. A test typically fills one side, runs one conversion and reads
 * the other side back, with expected values that show what is corrected, dropped or left alone.
 * Two more tests cover what is derived from the tables: the list of levels and courses, and the
 * filter that picks an entity's lines. The arrays, their counts and the structure settings are
 * globals shared by the tests, so the fixture puts some of them back after a test.
 */
#include "database/EscuelaDatos.h"

#include "dataentry/Datos.h"
#include "dataentry/TablasDatos.h"

#include "database/VentanaDatos.h"

#include "core/Estructura.h"

#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

namespace {

class TablasDatosTest : public EscuelaDatos
{
protected:
    void SetUp() override
    {
        EscuelaDatos::SetUp();
        // The base has to run first, since these tables belong to the school it prepares.
        for (dbase::Table *t : {&datos.TablaNomAsgList, &datos.TablaProfList, &datos.TablaGrupList,
                                &datos.TablaAulaList})
            t->open();
    }

    void TearDown() override
    {
        // These globals outlive a test. ProfIndet, for one, is set to 1 by the test of the "*" row
        // and would still be on for whatever test ran next in the same process.
        ProfIndet = AulaIndet = AulasAlter = 0;
        EstructuraPorDefecto();
        EscuelaDatos::TearDown();
    }

    // Reads one field down the whole table, in the order of the index in force, so the caller
    // picks the index first. It moves the cursor and leaves it at the end of the table.
    static std::vector<QByteArray> columna(dbase::Table &tabla, const char *campo)
    {
        std::vector<QByteArray> valores;
        for (tabla.first(); !tabla.eof(); tabla.next())
            valores.push_back(tabla.fieldByName(campo).asBytes());
        return valores;
    }

    // Fills a subject name straight in the core, with no row in the table. The count is raised to
    // id + 1 and not lowered, so ids may leave gaps: 2 and then 5 give a count of 6, with 3 and 4
    // unfilled. The reference returned lets the caller set further fields.
    static NomAsg &nombre(int id, const char *abrev)
    {
        NomAsg &n = NomAsgs[std::size_t(id)];
        n.ID = id;
        poner(n.ABREV, abrev);
        n.POND = 1;
        NNomAsgs = std::max(NNomAsgs, id + 1);
        return n;
    }
};

TEST_F(TablasDatosTest, LosColoresFueraDeRangoSeCorrigenAlLlenarYEnElRegistro)
{
    struct Caso
    {
        std::int32_t fondo, letra, estilo;
        std::int32_t fondoQueda, letraQueda, estiloQueda;
    };
    // The edges of what is kept. Style 7 stays while 8 and 200 become 0. 16777215 is replaced like
    // 16777216 when it is the background, and becomes 0 when it is the letter colour. The default
    // background depends on the record's index, hence ColorDefecto(0) in the first case and
    // ColorDefecto(3) in the last.
    const Caso casos[] = {
        {16777215, 16777215, 8, ColorDefecto(0), 0, 0},
        {-16777211, -16777208, 7, -16777211, -16777208, 7}, // system colours stay
        {0x00FF00, 0x0000FF, 3, 0x00FF00, 0x0000FF, 3},
        {16777216, 0, 200, ColorDefecto(3), 0, 0},
    };
    for (int i = 0; i < 4; ++i) {
        NomAsg &n = nombre(i, "A");
        n.COLORFONDO = casos[i].fondo;
        n.COLORFUENT = casos[i].letra;
        n.ESTILOFOND = casos[i].estilo;
    }
    // Writing the table also corrects the core records, which is why the loop below checks both
    // sides against the same expected values.
    NomAsgATabla();
    dbase::Table &t = datos.TablaNomAsg;
    // The loop pairs the i-th row with record i, which holds only if the rows come in the order of
    // N.
    t.setIndexName(QStringLiteral("N"));
    int i = 0;
    for (t.first(); !t.eof(); t.next(), ++i) {
        SCOPED_TRACE(i);
        const Caso &c = casos[i];
        const NomAsg &n = NomAsgs[std::size_t(i)];
        EXPECT_EQ(n.COLORFONDO, c.fondoQueda);
        EXPECT_EQ(n.COLORFUENT, c.letraQueda);
        EXPECT_EQ(n.ESTILOFOND, c.estiloQueda);
        // The two colours are kept in the table as text, so they are compared as trimmed digits,
        // while the style is read as a number.
        EXPECT_EQ(t.fieldByName("COLORFONDO").asBytes().trimmed(), QByteArray::number(c.fondoQueda));
        EXPECT_EQ(t.fieldByName("COLORFUENT").asBytes().trimmed(), QByteArray::number(c.letraQueda));
        EXPECT_EQ(t.fieldByName("ESTILOFOND").asInt(), c.estiloQueda);
        EXPECT_EQ(NumFilaNomAsg[std::size_t(i)], i + 1);
    }
    // Without this count an empty table would pass, as the loop would check nothing.
    EXPECT_EQ(i, 4);
}

TEST_F(TablasDatosTest, ElCommitDeNombresGuardaLasFilasDeLaTablaYNadaMas)
{
    // Core records with no row behind them: 0 gets one below, while 1 and 2 do not and must be
    // cleared by the reload.
    for (int id : {0, 1, 2})
        nombre(id, "X");
    dbase::Table &t = datos.TablaNomAsg;
    // Adds a row, then edits it as the last one of the table. An empty style leaves ESTILOFOND
    // unwritten, to test a blank field rather than a zero. N is given apart from the id so that
    // row number and record index differ, as with id 3500 in row 2.
    const auto filaNombre = [&](int id, int n, const char *abrev, const QByteArray &fondo, const QByteArray &estilo) {
        fila(t, id, {{"ABREV", abrev}, {"POND", "3"}, {"COLORFONDO", fondo}});
        if (!estilo.isEmpty()) {
            t.last();
            t.edit();
            t.fieldByName("ESTILOFOND").setBytes(estilo);
            t.post();
        }
        t.last();
        t.edit();
        t.fieldByName("N").setInt(n);
        t.post();
    };
    filaNombre(0, 1, "MAT", "255", "2");
    filaNombre(3500, 2, "LEN", "rojo", "");   // a colour that reads as no number, no style
    filaNombre(4000, 3, "FUE", "0", "0");     // past the table: not carried
    NomAsgsAMemoria();

    // The count is the highest id carried plus one, 3500 + 1, and not the number of rows. The row
    // with id 4000 does not raise it.
    EXPECT_EQ(NNomAsgs, 3501);
    EXPECT_EQ(QByteArray(NomAsgs[0].ABREV), "MAT");
    EXPECT_EQ(NomAsgs[0].COLORFONDO, 255);
    EXPECT_EQ(NomAsgs[0].ESTILOFOND, 2);
    EXPECT_EQ(NomAsgs[0].POND, 3);
    for (int id : {1, 2}) {
        EXPECT_EQ(NomAsgs[std::size_t(id)].ID, Ninguno) << "a subject name without its row is gone";
        EXPECT_EQ(NomAsgs[std::size_t(id)].ABREV[0], '\0');
    }
    EXPECT_EQ(QByteArray(NomAsgs[3500].ABREV), "LEN");
    EXPECT_EQ(NomAsgs[3500].COLORFONDO, ColorDefecto(3500));
    EXPECT_EQ(NomAsgs[3500].ESTILOFOND, 0);
    EXPECT_EQ(NumFilaNomAsg[3500], 2);
}

// Colours another hand left in the subject names table read as Qt reads them:
// with zeros and blanks before, with a sign, or as no number at all.
TEST_F(TablasDatosTest, LosColoresEscritosPorOtraManoSeLeenComoLosLeeQt)
{
    // The whole text must read as a number: blanks or zeros in front and a sign are accepted, but
    // "1 2" is not. 9999999999 is a number that does not fit in 32 bits, so it too gives the
    // default colour.
    const struct
    {
        QByteArray texto;
        std::int32_t leido; // Ninguno: the default colour
    } casos[] = {
        {"255", 255}, {"0000000042", 42}, {"  7", 7},        {"+5", 5},          {"-2", -2},
        {"rojo", Ninguno}, {"", Ninguno}, {"1 2", Ninguno}, {"9999999999", Ninguno}, {"0", 0},
    };
    dbase::Table &t = datos.TablaNomAsg;
    // The position in the list serves as the row's ID, so case i is found again in NomAsgs[i] and
    // its default is ColorDefecto(i).
    for (std::size_t i = 0; i < std::size(casos); ++i)
        fila(t, int(i), {{"ABREV", "A" + QByteArray::number(int(i))}, {"COLORFONDO", casos[i].texto}});
    NomAsgsAMemoria();
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].texto.toStdString());
        EXPECT_EQ(NomAsgs[i].COLORFONDO, casos[i].leido == Ninguno ? ColorDefecto(int(i)) : casos[i].leido);
    }
}

TEST_F(TablasDatosTest, UnaActividadUsadaQuedaMarcadaAlGuardar)
{
    nombre(0, "MAT");
    nombre(1, "TUT");
    // The table is written before there is a line, so the mark expected on record 1 after the
    // reload can come only from the line added below.
    NomAsgATabla();
    Asig &a = Asigs[0];
    a.ID = 0;
    a.NomAsgActiv = 1;
    NAsigs = 1;
    NomAsgsAMemoria();
    EXPECT_EQ(NomAsgs[1].ACTIV, 1);
    EXPECT_EQ(NomAsgs[0].ACTIV, 0);
    EXPECT_TRUE(ActividadUsada(1));
    EXPECT_FALSE(ActividadUsada(0));
}

// Loaded with the lines of one step, then the lines of the next put in the
// core: the marks read again must leave the core as a whole reload would.
TEST_F(TablasDatosTest, LasActividadesLeidasDeNuevoSiguenALasLineas)
{
    nombre(0, "MAT");
    nombre(1, "TUT").ACTIV = 1; // marked in the table, used by no line
    nombre(2, "GUA");
    nombre(5, "REC");
    NomAsgATabla();
    // Replaces the lines in the core. NAsigs has already advanced when the ID is given, so the
    // line at index 0 gets ID 1; here it matters only that it differs from Ninguno, which takes
    // the line out of use.
    const auto lineas = [](const std::vector<std::int32_t> &actividades) {
        NAsigs = 0;
        for (std::int32_t activ : actividades) {
            Asig &a = Asigs[std::size_t(NAsigs++)];
            a.ID = activ == 2 ? Ninguno : NAsigs; // a line on activity 2 is out of use
            a.NomAsgActiv = activ;
        }
    };
    const std::vector<std::vector<std::int32_t>> pasos = {
        {}, {0}, {0, 5}, {5, 2}, {1}, {Ninguno, MaxNomAsgs}, {},
    };
    // Starts at 1 because a step is tested as the change from the one before it. From {0, 5} to
    // {5, 2}, for example, the line behind activity 0 is gone, 5 is still used, and 2 appears only
    // on a line out of use.
    for (std::size_t i = 1; i < pasos.size(); ++i) {
        SCOPED_TRACE(i);
        lineas(pasos[i]);
        NomAsgsAMemoria();
        // Copied by value, since the reloads below write over the same records. Six records cover
        // ids 0 to 5, with the unfilled 3 and 4 among them.
        const std::vector<NomAsg> recargados(NomAsgs.begin(), NomAsgs.begin() + 6);

        // Loads the core with the marks of the previous step, so that ActividadesAMemoria has
        // stale marks to undo as well as new ones to set.
        lineas(pasos[i - 1]);
        NomAsgsAMemoria();
        lineas(pasos[i]);
        ActividadesAMemoria();
        for (int id = 0; id < 6; ++id) {
            SCOPED_TRACE(id);
            // The bytes of the whole record are compared, to catch a change in a field other than
            // the mark. ACTIV is then checked by itself so that a failure there shows its two
            // values.
            EXPECT_EQ(std::memcmp(&NomAsgs[std::size_t(id)], &recargados[std::size_t(id)], sizeof(NomAsg)), 0);
            EXPECT_EQ(NomAsgs[std::size_t(id)].ACTIV, recargados[std::size_t(id)].ACTIV);
        }
    }
}

TEST_F(TablasDatosTest, NivelesYCursosDeLosGrupos)
{
    struct G
    {
        const char *abrev, *nivel, *curso;
    };
    struct Caso
    {
        const char *nombre;
        std::vector<G> grupos;
        int modo;
        std::vector<QByteArray> filas; // NIVEL/CURSO in N order
    };
    const std::vector<G> escuela = {{"1A", "ESO", "1"}, {"1B", "ESO", "1"}, {"2A", "ESO", "2"}, {"B1", "BACH", "1"}};
    std::vector<G> sinCurso = escuela;
    sinCurso.push_back({"ZZ", "eso", ""});
    // Mode 1 adds a row for the level alone before its courses; mode 2 lists just the pairs the
    // groups have. 1A and 1B share one ESO/1 row, and a blank row comes first in both modes. The
    // group "eso" without course adds nothing in mode 1, where ESO/ already stands for it whatever
    // the case of its letters, but in mode 2 no such row exists and "eso/" is added.
    for (const Caso &c : {Caso{"Modo1", escuela, 1, {"/", "ESO/", "ESO/1", "ESO/2", "BACH/", "BACH/1"}},
                          Caso{"Modo2", escuela, 2, {"/", "ESO/1", "ESO/2", "BACH/1"}},
                          Caso{"SinCursoModo1", sinCurso, 1, {"/", "ESO/", "ESO/1", "ESO/2", "BACH/", "BACH/1"}},
                          Caso{"SinCursoModo2", sinCurso, 2, {"/", "ESO/1", "ESO/2", "BACH/1", "eso/"}}}) {
        SCOPED_TRACE(c.nombre);
        datos.TablaGrup.close();
        datos.TablaGrupList.close();
        datos.VaciarTabla(datos.TablaGrup);
        datos.TablaGrup.open();
        int id = 0;
        for (const G &g : c.grupos)
            fila(datos.TablaGrup, id++, {{"ABREV", g.abrev}, {"NIVEL", g.nivel}, {"CURSO", g.curso}});
        datos.TablaGrupList.open();
        CrearNivCur(c.modo);
        dbase::Table &nivcur = datos.TablaNivCur;
        nivcur.setIndexFieldNames(QStringLiteral("N"));
        std::vector<QByteArray> filas;
        int n = 0;
        for (nivcur.first(); !nivcur.eof(); nivcur.next()) {
            // N must run from 1 without gaps, so the order read here is also the numbering.
            EXPECT_EQ(nivcur.fieldByName("N").asInt(), ++n);
            filas.push_back(nivcur.fieldByName("NIVEL").asBytes().trimmed() + '/'
                            + nivcur.fieldByName("CURSO").asBytes().trimmed());
        }
        EXPECT_EQ(filas, c.filas);
        nivcur.close();
    }
}

TEST_F(TablasDatosTest, ElCuadranteSeRepartePor200Caracteres)
{
    struct Caso
    {
        int dias, horas;
        int largo1, largo2;
    };
    // The text takes two characters for an hour of a day: 5 × 6 × 2 = 60 fits in CUAD1, while 7 ×
    // 20 × 2 = 280 fills its 200 and leaves 80 for CUAD2.
    for (const Caso &c : {Caso{5, 6, 60, 0}, Caso{7, 20, 200, 80}}) {
        SCOPED_TRACE(c.dias * 100 + c.horas);
        NumDias = c.dias;
        NumHoras = c.horas;
        NProfes = 0;
        Entidad &p = entidad(Profes, NProfes, "ANA");
        // Alternating characters make a shift of one place visible when the two halves are joined
        // again.
        for (int i = 0; i < int(sizeof p.Cuad); ++i)
            p.Cuad[i] = i % 2 ? 'x' : '.';
        EntidadesATabla(ClaseEntidad::Prof);
        dbase::Table &t = datos.TablaProf;
        t.first();
        const QByteArray cuad1 = t.fieldByName("CUAD1").asBytes(), cuad2 = t.fieldByName("CUAD2").asBytes();
        EXPECT_EQ(cuad1.size(), c.largo1);
        EXPECT_EQ(cuad2.size(), c.largo2);
        EXPECT_EQ(cuad1 + cuad2, QByteArray(p.Cuad, c.largo1 + c.largo2));
    }
}

TEST_F(TablasDatosTest, ProfesoresConHuecosYLaFilaAsterisco)
{
    ProfIndet = 1;
    for (const char *abrev : {"ANA", "LUIS", "PEPA", "JUAN"}) {
        Entidad &p = entidad(Profes, NProfes, abrev);
        p.N = 10 * NProfes;
        poner(p.DEPART, "CIENCIAS");
        p.MAXHDIA = 5;
    }
    // Frees record 2 but keeps its other fields, so the comparison after the reload can tell an
    // untouched record from one that was cleared.
    Entidad libre = Profes[2];
    libre.ID = Ninguno;
    poner(libre.ABREV, "");
    Profes[2] = libre;
    EntidadesATabla(ClaseEntidad::Prof);
    dbase::Table &t = datos.TablaProf;
    t.setIndexName(QStringLiteral("N"));
    EXPECT_EQ(columna(t, "ABREV"), (std::vector<QByteArray>{"*", "ANA", "LUIS", "JUAN"}));
    // The ID is the record's index and keeps the hole: 2 is missing and JUAN is still 3. The "*"
    // row has an ID far beyond the teachers.
    EXPECT_EQ(columna(t, "ID"), (std::vector<QByteArray>{"29998", "0", "1", "3"}));

    NProfes = 0;
    EntidadesAMemoria(ClaseEntidad::Prof);
    // Three teachers come back but the count is 4, the highest index plus one; the ID of the "*"
    // row does not enter into it.
    EXPECT_EQ(NProfes, 4);
    // Here a record without a row is left as it was, whereas the reload of subject names clears
    // it.
    EXPECT_EQ(std::memcmp(&Profes[2], &libre, sizeof libre), 0) << "record 2 untouched";
    EXPECT_EQ(QByteArray(Profes[3].ABREV), "JUAN");
    EXPECT_EQ(QByteArray(Profes[3].DEPART), "CIENCIAS");
    EXPECT_EQ(Profes[3].MAXHDIA, 5);
    EXPECT_EQ(NumFilaProf[3], 3) << "the \"*\" row is not counted";
    EXPECT_EQ(OcupacionProfes[3].capas(), NumMarcos);
}

TEST_F(TablasDatosTest, UnaTablaVaciaDeGruposNoTocaElNucleo)
{
    struct Caso
    {
        ClaseEntidad clase;
        // Points at the global count itself, so that one loop can set it before the reload and
        // read it afterwards.
        int *cuenta;
        int queda;
    };
    // With no rows, the groups keep their count of 2, while teachers and rooms drop to 0.
    for (const Caso &c : {Caso{ClaseEntidad::Grup, &NGrupos, 2}, Caso{ClaseEntidad::Prof, &NProfes, 0},
                          Caso{ClaseEntidad::Aula, &NAulas, 0}}) {
        *c.cuenta = 2;
        for (dbase::Table *t : {&datos.TablaProf, &datos.TablaGrup, &datos.TablaAula}) {
            t->close();
            datos.VaciarTabla(*t);
            t->open();
        }
        HayErrores = 0;
        EntidadesAMemoria(c.clase);
        EXPECT_EQ(*c.cuenta, c.queda);
    }
}

TEST_F(TablasDatosTest, UnGrupoNoConservaRestosDeSuNivelAnterior)
{
    Entidad &g = grupo("1A", "ESO", "1", "A");
    poner(g.DatosGrupo.TUTOR, "ANA");
    EntidadesATabla(ClaseEntidad::Grup);
    dbase::Table &t = datos.TablaGrup;
    t.first();
    t.edit();
    t.fieldByName("NIVEL").setBytes("B");
    t.fieldByName("BANDAH").setBytes("1");
    t.post();
    EntidadesAMemoria(ClaseEntidad::Grup);
    EXPECT_EQ(QByteArray(g.DatosGrupo.NIVEL), "B");
    // The text comparison above stops at the first zero and would miss leftovers. Copying "B" and
    // its zero over "ESO" would leave the O in the third byte, which only the comparison of all
    // five bytes can see.
    EXPECT_EQ(std::memcmp(g.DatosGrupo.NIVEL, "B\0\0\0\0", 5), 0);
    EXPECT_EQ(QByteArray(g.DatosGrupo.TUTOR), "ANA");
    EXPECT_EQ(g.BANDAH, 1);
}

} // namespace

namespace {

TEST_F(TablasDatosTest, ElegirUnNivelYCursoLlenaLosDosCampos)
{
    fila(datos.TablaGrup, 0, {{"ABREV", "1A"}, {"NIVEL", "ESO"}, {"CURSO", "1"}});
    fila(datos.TablaGrup, 1, {{"ABREV", "2A"}, {"NIVEL", "ESO"}, {"CURSO", "2"}});
    // Mode 1 is needed because the second case looks for ESO with an empty course, a row that mode
    // 2 would not create for these groups.
    CrearNivCur(1);
    dbase::Table &nivcur = datos.TablaNivCur;
    dbase::Table &t = datos.TablaNomAsg;
    fila(t, 0, {{"ABREV", "MAT"}, {"DENIVEL", "BACH"}, {"DECURSO", "1"}});
    struct Caso
    {
        const char *nivel, *curso;
    };
    // The second case follows on the row the first has filled, so DECURSO must go from "2" to
    // empty: a blank course has to be written, not skipped.
    for (const Caso &c : {Caso{"ESO", "2"}, Caso{"ESO", ""}}) {
        ASSERT_TRUE(nivcur.locate(QStringLiteral("NIVEL;CURSO"), {dbase::KeyValue(c.nivel), dbase::KeyValue(c.curso)}));
        t.first();
        // Takes the values from the current row of TablaNivCur, so locate() must come before. The
        // post() that follows without an edit() relies on this call leaving the table in edit.
        PonerNivCur(t, "DENIVEL", "DECURSO");
        t.post();
        EXPECT_EQ(t.fieldByName("DENIVEL").asBytes(), c.nivel);
        EXPECT_EQ(t.fieldByName("DECURSO").asBytes(), c.curso);
    }
}

TEST_F(TablasDatosTest, LasLineasDeUnaEntidadSonLasQueLaNombran)
{
    struct L
    {
        const char *asig, *prof, *grup;
        std::array<const char *, 5> aulas;
        int aulan;
    };
    // The lines are chosen to tell near matches apart. "D'A" carries a quote that the filter text
    // must cope with, LEN has its room in the third field instead of the first, and ING and FIS
    // have AULAN at Indeterminado.
    const L lineas[] = {{"MAT", "D'A", "1A", {"A1", "", "", "", ""}, 0},
                        {"LEN", "ANA", "1A", {"", "", "A1", "", ""}, 0},
                        {"ING", "ANA", "1B", {"A1", "A2", "", "", ""}, Indeterminado},
                        {"FIS", "*", "1B", {"A1*", "", "", "", ""}, Indeterminado}};
    int id = 0;
    dbase::Table &t = datos.TablaAsig;
    for (const L &l : lineas) {
        fila(t, id++, {{"ASIG", l.asig}, {"PROF", l.prof}, {"GRUP", l.grup}});
        t.last();
        t.edit();
        for (int k = 0; k < 5; ++k)
            t.fieldByName(QByteArray("AULA") + char('0' + k)).setBytes(l.aulas[std::size_t(k)]);
        t.fieldByName("AULAN").setInt(l.aulan);
        t.post();
    }
    struct Caso
    {
        ClaseEntidad clase;
        // False stands for an entity table with no rows, which must select no lines. The empty
        // abbreviation alone would not ensure it, as it equals the blank room fields these lines
        // have.
        bool hayFilas;
        const char *abrev;
        std::vector<QByteArray> lineas;
    };
    dbase::Table &e = datos.TablaAsigEstruct;
    e.open();
    e.setIndexName(QStringLiteral("N"));
    // For rooms, AULAN decides before the names do: ING has A1 in its first field, yet it is found
    // under "*" and not under A1, because its AULAN is Indeterminado. For teachers, "*" is
    // compared as the plain text of PROF.
    for (const Caso &c : {Caso{ClaseEntidad::Prof, true, "D'A", {"MAT"}}, Caso{ClaseEntidad::Prof, true, "*", {"FIS"}},
                          Caso{ClaseEntidad::Prof, false, "", {}}, Caso{ClaseEntidad::Grup, true, "1B", {"ING", "FIS"}},
                          Caso{ClaseEntidad::Aula, true, "A1", {"MAT", "LEN"}},
                          Caso{ClaseEntidad::Aula, true, "*", {"ING", "FIS"}}, Caso{ClaseEntidad::Aula, false, "", {}}}) {
        SCOPED_TRACE(c.abrev);
        // The filter is taken off while its text changes and put on again afterwards, so each case
        // starts from the whole table.
        e.setFiltered(false);
        e.setFilter(FiltroLineas(c.clase, c.hayFilas, c.abrev));
        e.setFiltered(true);
        std::vector<QByteArray> asig;
        for (e.first(); !e.eof(); e.next())
            asig.push_back(e.fieldByName("ASIG").asBytes());
        EXPECT_EQ(asig, c.lineas);
    }
}

// Entity rows as another program may leave them: each core field must hold
// what the table's field itself gives, by Field::asBytes() or asInt(), also
// for the row still being edited, whose values only the edit holds.
TEST_F(TablasDatosTest, LasEntidadesEscritasPorOtraManoSeLeenComoLasLeenLosCampos)
{
    struct Valores
    {
        QByteArray texto, numero;
    };
    // Inputs only, with no expected values: the field's own reading is the reference. They include
    // blanks around the text, a zero byte inside it, bytes above 127, a text of 120 characters,
    // signs, leading zeros and a decimal.
    const Valores valores[] = {
        {"ANA", "5"},
        {"  LUIS  ", "+5"},
        {"", ""},
        {"X", " 3.6"},
        {QByteArray("A\0B", 3), "-2"},
        {"\xF1" "and\xFA", "0000000042"},
        {QByteArray(120, 'L'), "  7  "},
        {"1", "1"},
    };
    // What the shared checks need to know of one class of entity: its table, its core records, the
    // function that reloads a single row, and a getter for each field compared. A text getter
    // gives a span so that the size of the array comes with it.
    struct Campos
    {
        ClaseEntidad clase;
        dbase::Table &tabla;
        std::vector<Entidad> &registros;
        void (*filaAMemoria)(int id);
        // Each text of the record with the field it comes from.
        std::vector<std::pair<const char *, std::span<const char> (*)(const Entidad &)>> textos;
        // Each number of the record with its field; BANDAH only tells 1 from anything else.
        std::vector<std::pair<const char *, int (*)(const Entidad &)>> numeros;
    };
    const Campos clases[] = {
        {ClaseEntidad::Prof,
         datos.TablaProf,
         Profes,
         &ProfAMemoria,
         {{"ABREV", [](const Entidad &e) { return std::span<const char>(e.ABREV); }},
          {"NOMBRE", [](const Entidad &e) { return std::span<const char>(e.NOMBRE); }},
          {"DEPART", [](const Entidad &e) { return std::span<const char>(e.DEPART); }},
          {"EMAIL", [](const Entidad &e) { return std::span<const char>(e.EMAIL); }}},
         {{"N", [](const Entidad &e) { return int(e.N); }},
          {"MAXHDIA", [](const Entidad &e) { return int(e.MAXHDIA); }},
          {"MINHDIA", [](const Entidad &e) { return int(e.MINHDIA); }}}},
        {ClaseEntidad::Grup,
         datos.TablaGrup,
         Grupos,
         &GrupoAMemoria,
         {{"ABREV", [](const Entidad &e) { return std::span<const char>(e.ABREV); }},
          {"TURNO", [](const Entidad &e) { return std::span<const char>(e.DatosGrupo.TURNO); }},
          {"NIVEL", [](const Entidad &e) { return std::span<const char>(e.DatosGrupo.NIVEL); }},
          {"CURSO", [](const Entidad &e) { return std::span<const char>(e.DatosGrupo.CURSO); }},
          {"GRUPO", [](const Entidad &e) { return std::span<const char>(e.DatosGrupo.GRUPO); }},
          {"TUTOR", [](const Entidad &e) { return std::span<const char>(e.DatosGrupo.TUTOR); }},
          {"DESCRIP", [](const Entidad &e) { return std::span<const char>(e.DESCRIP); }}},
         {{"N", [](const Entidad &e) { return int(e.N); }},
          {"MAXALUM", [](const Entidad &e) { return int(e.MAXALUM); }},
          {"BANDAH", [](const Entidad &e) { return int(e.BANDAH); }}}},
        {ClaseEntidad::Aula,
         datos.TablaAula,
         Aulas,
         &AulaAMemoria,
         {{"ABREV", [](const Entidad &e) { return std::span<const char>(e.ABREV); }},
          {"NOMBRE", [](const Entidad &e) { return std::span<const char>(e.NOMBRE); }},
          {"EDIFICIO", [](const Entidad &e) { return std::span<const char>(e.EDIFICIO); }}},
         {{"N", [](const Entidad &e) { return int(e.N); }},
          {"MAXALUM", [](const Entidad &e) { return int(e.MAXALUM); }}}},
    };
    // The record's text as the field's own reader fills it.
    const auto comoElCampo = [](dbase::Field &campo, std::size_t tamano) {
        // Starts as zeros, so the bytes after a short text have a known value when the whole array
        // is compared.
        std::vector<char> registro(tamano);
        setField(registro.data(), tamano, campo.asBytes());
        return registro;
    };
    // The table must stand on the row that belongs to record id, because the expected values are
    // read from its current row.
    const auto comparar = [&](const Campos &c, int id) {
        const Entidad &e = c.registros[std::size_t(id)];
        for (const auto &[nombre, texto] : c.textos) {
            SCOPED_TRACE(nombre);
            const std::span<const char> leido = texto(e);
            EXPECT_EQ(std::vector<char>(leido.begin(), leido.end()),
                      comoElCampo(c.tabla.fieldByName(nombre), leido.size()));
        }
        for (const auto &[nombre, numero] : c.numeros) {
            SCOPED_TRACE(nombre);
            const int esperado = c.tabla.fieldByName(nombre).asInt();
            // BANDAH becomes 1 only when the field reads exactly 1. The "+5" row therefore expects
            // 0 there, but 5 in MAXALUM.
            EXPECT_EQ(numero(e), std::strcmp(nombre, "BANDAH") == 0 ? int(esperado == 1) : esperado);
        }
    };
    for (const Campos &c : clases) {
        SCOPED_TRACE(int(c.clase));
        for (std::size_t i = 0; i < std::size(valores); ++i) {
            fila(c.tabla, int(i));
            c.tabla.last();
            c.tabla.edit();
            for (const auto &[nombre, texto] : c.textos)
                c.tabla.fieldByName(nombre).setBytes(valores[i].texto);
            // N is skipped so that it keeps what fila() gave the row.
            for (const auto &[nombre, numero] : c.numeros)
                if (std::strcmp(nombre, "N") != 0)
                    c.tabla.fieldByName(nombre).setBytes(valores[i].numero);
            c.tabla.post();
        }
        // A row whose every field holds a value of its own: none is read into another's place.
        fila(c.tabla, int(std::size(valores)));
        c.tabla.last();
        c.tabla.edit();
        for (const auto &[nombre, texto] : c.textos)
            c.tabla.fieldByName(nombre).setBytes(nombre);
        // Distinct numbers from 10 up, as the texts above hold their own field names: for teachers
        // MAXHDIA gets 10 and MINHDIA 11, so two fields read in each other's place would show.
        int propio = 10;
        for (const auto &[nombre, numero] : c.numeros)
            if (std::strcmp(nombre, "N") != 0)
                c.tabla.fieldByName(nombre).setBytes(QByteArray::number(propio++));
        c.tabla.post();
        EntidadesAMemoria(c.clase);
        int id = 0;
        // The rows were added with ids 0, 1, 2 and so on, so counting along with the cursor gives
        // the record of each row.
        for (c.tabla.first(); !c.tabla.eof(); c.tabla.next(), ++id) {
            SCOPED_TRACE(id);
            comparar(c, id);
        }

        // A row being edited is read from the edit.
        c.tabla.first();
        c.tabla.edit();
        for (const auto &[nombre, texto] : c.textos)
            c.tabla.fieldByName(nombre).setBytes("EDITADO");
        for (const auto &[nombre, numero] : c.numeros)
            c.tabla.fieldByName(nombre).setBytes("1");
        // Called before any post(), when the new values exist only in the edit. N is among them
        // this time, and the "1" also covers the case where BANDAH is true.
        c.filaAMemoria(0);
        SCOPED_TRACE("editing");
        comparar(c, 0);
        // Checked against the literal too, since comparar() takes its expected value from the
        // field and would also pass if both sides still gave the old text.
        EXPECT_EQ(QByteArray(c.registros[0].ABREV), "EDITADO");
        // Drops the edit, so the row in the table keeps the values posted before.
        c.tabla.cancel();
    }
}

} // namespace
