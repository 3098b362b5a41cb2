// The row events of the working tables against the core tables behind them.
#include "DatabaseTestSupport.h"

#include "database/VentanaDatos.h"

#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/dbase/DbError.h"

#include <cstring>
#include <vector>

namespace {

// The bytes are those of code page 1252, as the test converts the shown text before comparing. The
// literal is split after \xBF because a hexadecimal escape runs on through every hex digit, and
// the B of "Borrar" is one.
constexpr char PreguntaUso[] = "Hay asignaturas que usan este nombre. Si lo borra, ser\xE1 eliminado de ellas. "
                               "Puede cambiar la abreviatura. \xBF"
                               "Borrar?";

// A data-entry window that shows a page, filters and the connection label.
class VentanaPrueba : public VentanaDatos
{
public:
    PaginaDatos PaginaActiva() const override { return pagina; }
    FiltrosAsig Filtros() const override { return filtros; }
    QString LFlex() const override { return lflex; }
    // The two write-backs only count their calls, so a test can tell that the event asked the
    // window for them without any table being rewritten.
    void AsigATabla() override { ++lineasATabla; }
    void AsigProfATabla() override { ++repartoATabla; }

    PaginaDatos pagina = PaginaDatos::Otra;
    FiltrosAsig filtros;
    QString lflex;
    int lineasATabla = 0;
    int repartoATabla = 0;
};

// A whole record, to compare: the records have no padding of their own.
template <class R>
QByteArray registro(const R &r)
{
    // Every byte counts, even those after the end of a text field. An expected record is therefore
    // best made from a copy of the earlier one, with only the changed fields set again.
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
}

// Reads layer c slot by slot, so a whole layer can be compared at once; a layer with nothing
// placed gives -1 in all MaxSlots cells.
std::vector<std::int32_t> capa(const Ocupacion &o, int c)
{
    std::vector<std::int32_t> celdas;
    for (int s = 0; s < MaxSlots; ++s)
        celdas.push_back(o.celda(c, s));
    return celdas;
}

class EventosTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ReiniciarTablas(datos);
        // The module and the window are reached through globals, so both are set to this fixture's
        // own objects before a test touches a row.
        DataMod = &datos;
        setVentanaDatos(&ventana);
        ASSERT_TRUE(ReservarTablas());
        for (dbase::Table *t : {&datos.TablaNomAsg, &datos.TablaProf, &datos.TablaGrup, &datos.TablaAula,
                                &datos.TablaAsig, &datos.TablaAsigEstruct, &datos.TablaConex, &datos.TablaConcierto})
            t->open();
    }
    // Some tests call this and then SetUp in the middle of a loop to start a pass afresh, so it
    // must leave the globals ready for another SetUp.
    void TearDown() override
    {
        for (dbase::Table *t : datos.Tablas())
            t->close();
        // Whatever the test did, no new record may still be pending once the tables are closed.
        EXPECT_EQ(datos.NuevoRegistro, -1);
        // Both globals point at members of this fixture and would dangle after it is destroyed.
        setVentanaDatos(nullptr);
        DataMod = nullptr;
        LiberarTablas();
        EstructuraPorDefecto();
        // The lock on names is a global too; left at 1 it would make the appends of later tests
        // throw.
        NoNuevosNomasgProfGrupAula = 0;
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    // A row as the data-entry window writes it when it fills a page.
    void fila(dbase::Table &tabla, int id, std::initializer_list<std::pair<const char *, QByteArray>> campos = {})
    {
        // The counter is raised for the append alone, so the new-row event does not number or post
        // the row; the field writes and the post below run with it back at its former value. The
        // core arrays are not filled here: a test that needs a record behind the row calls entidad
        // as well.
        ++datos.CargandoTablas;
        tabla.append();
        --datos.CargandoTablas;
        tabla.fieldByName("N").setInt(tabla.recordCount() + 1);
        tabla.fieldByName("ID").setInt(id);
        for (const auto &[campo, valor] : campos)
            tabla.fieldByName(campo).setBytes(valor);
        tabla.post();
    }

    // Fills only the core record. The count is one past the highest index used, not the number of
    // records in use: filling 0, 2 and 3 gives 4, with record 1 still free.
    static void entidad(std::vector<Entidad> &tabla, int &cuenta, int i, const char *abrev, int n)
    {
        Entidad &e = tabla[std::size_t(i)];
        e.ID = i;
        e.N = n;
        setField(e.ABREV, abrev);
        cuenta = std::max(cuenta, i + 1);
    }

    // A line holds its teacher twice, as text and as index, and both are given so that a test can
    // make them agree or differ. Rooms are set by name only, and the second one is not touched.
    static void linea(int i, const char *prof, int indiceProf, const char *aula0 = "", const char *aula2 = "")
    {
        Asig &a = Asigs[std::size_t(i)];
        a.ID = i;
        setField(a.ASIG, "MAT");
        a.NomAsg = 0;
        setField(a.PROF, prof);
        a.Prof = indiceProf;
        setField(a.AULA[0], aula0);
        setField(a.AULA[2], aula2);
        NAsigs = std::max(NAsigs, i + 1);
    }

    // A piece of line 0 placed at slot with teacher prof.
    static void piezaPuesta(int prof, int slot)
    {
        // The piece is its own successor, so the ring placed below consists of this piece alone.
        // The teacher has to be set before the placing, because that is what marks the teacher's
        // occupation at the slot.
        Sesion &s = Sesiones[0];
        s = SesionVacia();
        s.Asig = 0;
        s.NomAsg = 0;
        s.Prof = prof;
        s.Duracion = 2;
        s.Siguiente = 0;
        UltimaSesion = 0;
        ColocarAnillo(0, slot);
    }

    VentanaPrueba ventana;
    ScriptedMessages mensajes;
};

// Appending is all the test does: the event finds the record, fills the row, posts it and copies
// it to the core. With N at 10, 30 and 20 the highest is 30, so the new row gets 40, and its
// abbreviation is that number as text.
TEST_F(EventosTest, ANewTeacherGroupOrRoomTakesTheFirstFreeRecordAndNumbersOnByTen)
{
    struct Caso
    {
        const char *nombre;
        // A pointer to member lets the same steps run on three tables of the same fixture.
        dbase::Table TDataMod::*tabla;
        std::vector<Entidad> *core;
        int *cuenta;
        std::vector<std::pair<const char *, QByteArray>> campos; // besides N, ID, ABREV and CUAD1/2
    };
    const Caso casos[] = {
        {"teachers", &TDataMod::TablaProf, &Profes, &NProfes, {{"MAXHDIA", "5"}, {"MINHDIA", "2"}}},
        {"groups", &TDataMod::TablaGrup, &Grupos, &NGrupos, {{"MAXALUM", "0"}, {"BANDAH", "0"}}},
        {"rooms", &TDataMod::TablaAula, &Aulas, &NAulas, {{"MAXALUM", "0"}}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        dbase::Table &tabla = datos.*caso.tabla;
        // Records 0, 2 and 3 in use; 1 is free.
        entidad(*caso.core, *caso.cuenta, 0, "A", 10);
        // The highest N is not on the last record, so a number taken from the last record (20 +
        // 10) or from the count of rows would not give 40.
        entidad(*caso.core, *caso.cuenta, 2, "B", 30);
        entidad(*caso.core, *caso.cuenta, 3, "C", 20);
        // Cleared in each pass, as the window lives through all three.
        ventana.FilasCambiadas = ventana.DatosCambiados = 0;

        tabla.append();

        ASSERT_EQ(tabla.state(), dbase::Table::State::Browse); // posted by the event
        EXPECT_EQ(tabla.recordCount(), 1);
        EXPECT_EQ(tabla.fieldByName("N").asInt(), 40);
        EXPECT_EQ(tabla.fieldByName("ID").asInt(), 1);
        EXPECT_EQ(tabla.fieldByName("ABREV").asBytes(), "40");
        EXPECT_EQ(tabla.fieldByName("CUAD1").asBytes(), QByteArray(200, '.'));
        EXPECT_EQ(tabla.fieldByName("CUAD2").asBytes(), QByteArray(200, '.'));
        for (const auto &[campo, valor] : caso.campos)
            EXPECT_EQ(tabla.fieldByName(campo).asBytes(), valor) << campo;
        const Entidad &e = (*caso.core)[1];
        EXPECT_EQ(e.ID, 1);
        EXPECT_EQ(e.N, 40);
        EXPECT_STREQ(e.ABREV, "40");
        // The count stays at 4, because record 1 lies below the highest one in use.
        EXPECT_EQ(*caso.cuenta, 4);
        // Only the sum is checked, so how the 2 is split between the two members is not fixed
        // here.
        EXPECT_EQ(ventana.FilasCambiadas + ventana.DatosCambiados, 2);
    }
    EXPECT_EQ(Profes[1].MAXHDIA, 5);
    EXPECT_EQ(Profes[1].MINHDIA, 2);
    // A new teacher also gets an occupation with one layer for each of the NumMarcos frames, with
    // its cells at -1.
    EXPECT_EQ(OcupacionProfes[1].capas(), NumMarcos);
    EXPECT_EQ(capa(OcupacionProfes[1], 1), std::vector<std::int32_t>(MaxSlots, -1));
}

// The core is full while the table has just two rows, so it is the lack of a free record that
// stops the append. Unlike the refusal under the name lock, this one does not throw: the table
// simply returns to browsing.
TEST_F(EventosTest, WithEveryTeacherInUseNoRowIsAddedAndTheGridShowsTheFirst)
{
    for (int i = 0; i < MaxProfes; ++i)
        entidad(Profes, NProfes, i, "P", 10 * (i + 1));
    fila(datos.TablaProf, 0, {{"ABREV", "ANA"}});
    fila(datos.TablaProf, 1, {{"ABREV", "BEA"}});
    // Starting from the last row makes the move to the first one visible.
    datos.TablaProf.last();

    datos.TablaProf.append();

    EXPECT_EQ(datos.TablaProf.state(), dbase::Table::State::Browse);
    EXPECT_EQ(datos.TablaProf.recordCount(), 2);
    EXPECT_EQ(datos.TablaProf.fieldByName("ABREV").asBytes(), "ANA");
}

// With the lock on, both append and remove throw AbortOperation and leave the table browsing with
// its row intact.
TEST_F(EventosTest, WhileNamesAreLockedOnlyClassLinesAndConcertTypesAreAdded)
{
    NoNuevosNomasgProfGrupAula = 1;
    for (dbase::Table *tabla : {&datos.TablaNomAsg, &datos.TablaProf, &datos.TablaGrup, &datos.TablaAula}) {
        SCOPED_TRACE(tabla->tableName().toStdString());
        // This row still goes in despite the lock, because fila appends with CargandoTablas
        // raised.
        fila(*tabla, 0, {{"ABREV", "X"}});
        EXPECT_THROW(tabla->append(), dbase::AbortOperation);
        EXPECT_EQ(tabla->state(), dbase::Table::State::Browse);
        EXPECT_THROW(tabla->remove(), dbase::AbortOperation);
        EXPECT_EQ(tabla->recordCount(), 1);
    }
    // Neither fila nor the refused appends took a core record.
    EXPECT_EQ(NProfes + NGrupos + NAulas + NNomAsgs, 0);

    // For these two tables the event leaves the new row open, so the test posts it itself.
    datos.TablaAsig.append();
    EXPECT_EQ(datos.TablaAsig.fieldByName("ID").asInt(), 0);
    datos.TablaAsig.post();
    datos.TablaConcierto.append();
    EXPECT_EQ(datos.TablaConcierto.fieldByName("ID").asInt(), 0);
    datos.TablaConcierto.post();
    EXPECT_EQ(NConciertos, 1);
    EXPECT_EQ(datos.TablaAsig.recordCount() + datos.TablaConcierto.recordCount(), 2);
}

// A connection goes to NCONFLEX if it is flexible and to NCON otherwise, and the other field stays
// empty. Under a filter the number is trimmed and looked up in Conexiones: " 7 " has Tipo 1 and
// gives NCONFLEX 7, while 8 has Tipo 0 and gives NCON 8. "7a" and 1000 set neither.
TEST_F(EventosTest, ANewLineTakesTheConnectionOfItsFilterOrPage)
{
    Conexiones[7].Tipo = 1;
    Conexiones[8].Tipo = 0;
    struct Caso
    {
        const char *nombre;
        bool estructura; // under an entity page: TablaAsigEstruct
        QString conexion; // filter, or the page's connection
        // On a connection page the label decides, not the core record: connection 7 has Tipo 1 in
        // both page cases, yet with the label "Flexibel" it lands in NCON.
        QString lflex;
        const char *ncon;
        const char *nconflex;
    };
    const Caso casos[] = {
        {"filter, flexible", false, " 7 ", {}, "", "7"},
        {"filter, ordinary", false, "8", {}, "8", ""},
        {"filter, not a number", false, "7a", {}, "", ""},
        {"filter, out of range", false, "1000", {}, "", ""},
        {"page of a flexible connection", true, "7", QStringLiteral("Flexible"), "", "7"},
        {"page, another language", true, "7", QStringLiteral("Flexibel"), "7", ""},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        dbase::Table &tabla = caso.estructura ? datos.TablaAsigEstruct : datos.TablaAsig;
        if (caso.estructura) {
            // The posted row stays the current one of TablaConex, which is how the page's
            // connection is known to the event.
            datos.TablaConex.append();
            datos.TablaConex.fieldByName("ABREV").setBytes(toCp1252(caso.conexion));
            datos.TablaConex.post();
            ventana.pagina = PaginaDatos::TabConex;
            ventana.lflex = caso.lflex;
        } else {
            // The second filter is a lone blank, and PROF is expected to come out empty, not as a
            // space.
            ventana.filtros = {QStringLiteral("LEN"), QStringLiteral(" "), {}, {}, caso.conexion};
        }
        datos.NumeroNuevo = 1;

        tabla.append();

        EXPECT_EQ(tabla.fieldByName("NCON").asBytes(), caso.ncon);
        EXPECT_EQ(tabla.fieldByName("NCONFLEX").asBytes(), caso.nconflex);
        // The filters of the earlier cases are still set when the page cases run, so the "." also
        // shows that a page does not use them.
        EXPECT_EQ(tabla.fieldByName("ASIG").asBytes(), caso.estructura ? "." : "LEN");
        EXPECT_EQ(tabla.fieldByName("PROF").asBytes(), "");
        EXPECT_EQ(tabla.fieldByName("ID").asInt(), 0);
        // The line is dropped unposted. The next case expects ID 0 again, so a cancelled line must
        // not keep its record.
        tabla.cancel();
    }
}

// Removing the last of three teachers lowers the count from 3 to 2; removing the first only leaves
// a free record in the middle, and the count stays 3.
TEST_F(EventosTest, ATeacherWithoutUsesGoesUnasked)
{
    for (const int borrado : {0, 2}) {
        SCOPED_TRACE(borrado);
        // The first pass also discards the setting made by the test framework, so both passes
        // start from the same empty tables.
        TearDown();
        SetUp();
        for (int i = 0; i < 3; ++i) {
            entidad(Profes, NProfes, i, "P", 10 * (i + 1));
            fila(datos.TablaProf, i, {{"ABREV", "P"}});
        }
        // The three rows share the abbreviation P, so the row is found by ID.
        ASSERT_TRUE(datos.TablaProf.locate(QStringLiteral("ID"), {borrado}));

        datos.TablaProf.remove();

        EXPECT_EQ(datos.TablaProf.recordCount(), 2);
        EXPECT_EQ(Profes[std::size_t(borrado)].ID, Ninguno);
        EXPECT_EQ(NProfes, borrado == 2 ? 2 : 3);
    }
}

TEST_F(EventosTest, ATeacherInUseGoesOnlyWhenTheUserSaysYes)
{
    for (const int respuesta : {IDNO, IDYES}) {
        SCOPED_TRACE(respuesta);
        TearDown();
        SetUp();
        entidad(Profes, NProfes, 0, "ANA", 10);
        entidad(Profes, NProfes, 1, "BEA", 20);
        fila(datos.TablaProf, 0, {{"ABREV", "ANA"}});
        linea(0, "ANA", 0);
        // BEA's line is the control: it has to come through the removal byte for byte.
        linea(1, "BEA", 1);
        AsigProf &reparto = AsigProfs[0];
        reparto = AsigProfVacia();
        reparto.ID = 0;
        reparto.Prof[3] = 0;
        setField(reparto.PR[3], "ANA");
        NAsigProfs = 1;
        piezaPuesta(0, 4);
        Sesiones[0].ProfReasignado = 0;
        const Entidad profesora = Profes[0];
        const Asig lineaAna = Asigs[0];
        const Asig lineaBea = Asigs[1];
        const AsigProf repartoAntes = reparto;
        // A scripted answer for this pass alone, with its own list of shown messages, so the count
        // below starts from none.
        ScriptedMessages vistos;
        vistos.answer(respuesta);

        if (respuesta == IDNO) {
            // The refusal reaches the caller as an exception, and the row, the records and the
            // placing at slot 4 are then compared with the state before.
            EXPECT_THROW(datos.TablaProf.remove(), dbase::AbortOperation);
            EXPECT_EQ(datos.TablaProf.recordCount(), 1);
            EXPECT_EQ(registro(Profes[0]), registro(profesora));
            EXPECT_EQ(registro(Asigs[0]), registro(lineaAna));
            EXPECT_EQ(registro(AsigProfs[0]), registro(repartoAntes));
            EXPECT_EQ(Sesiones[0].Inicio, 4);
            EXPECT_EQ(OcupacionProfes[0].celda(0, 4), 0);
        } else {
            datos.TablaProf.remove();
            EXPECT_EQ(datos.TablaProf.recordCount(), 0);
            EXPECT_EQ(Profes[0].ID, Ninguno);
            // The expected line is the old one with text and index of the teacher cleared, so a
            // change to another field would show up too.
            Asig esperada = lineaAna;
            setField(esperada.PROF, "");
            esperada.Prof = Ninguno;
            EXPECT_EQ(registro(Asigs[0]), registro(esperada));
            EXPECT_EQ(registro(Asigs[1]), registro(lineaBea));
            AsigProf repartoEsperado = repartoAntes;
            repartoEsperado.Prof[3] = Ninguno;
            setField(repartoEsperado.PR[3], "");
            EXPECT_EQ(registro(AsigProfs[0]), registro(repartoEsperado));
            EXPECT_EQ(Sesiones[0].Prof, Ninguno);
            EXPECT_EQ(Sesiones[0].ProfReasignado, Ninguno);
            // A session that loses its teacher is also taken off the timetable, and the cells it
            // held go back to -1.
            EXPECT_EQ(Sesiones[0].Inicio, -1);
            EXPECT_EQ(capa(OcupacionProfes[0], 0), std::vector<std::int32_t>(MaxSlots, -1));
            // The lines and the distribution changed in the core, so the window is asked once for
            // each to bring its tables into step.
            EXPECT_EQ(ventana.lineasATabla, 1);
            EXPECT_EQ(ventana.repartoATabla, 1);
            EXPECT_TRUE(datos.TablaAsigEstruct.isActive());
        }
        // Yes or No, the question is put exactly once.
        ASSERT_EQ(vistos.shown().size(), 1u);
        EXPECT_EQ(toCp1252(vistos.shown()[0].text), PreguntaUso);
        EXPECT_EQ(vistos.shown()[0].flags, MB_YESNO | MB_ICONQUESTION);
        EXPECT_TRUE(vistos.problems().isEmpty());
    }
}

TEST_F(EventosTest, RowsWithoutARecordOfTheirOwn)
{
    entidad(Profes, NProfes, 0, "ANA", 10);
    entidad(Aulas, NAulas, 0, "A1", 10);
    entidad(Aulas, NAulas, 1, "A3", 20);
    linea(0, "ANA", 0, "A1", "A3"); // A3 only as the third room
    const Asig lineaAntes = Asigs[0];
    fila(datos.TablaAula, 1, {{"ABREV", "A3"}});
    // The teacher row "*" and the group row "1A" carry the same ID, yet the first is refused and
    // the second goes.
    fila(datos.TablaProf, Indeterminado, {{"ABREV", "*"}});
    fila(datos.TablaGrup, Indeterminado, {{"ABREV", "1A"}});
    fila(datos.TablaProf, 5000, {{"ABREV", "ZOE"}});

    datos.TablaAula.remove(); // asks nothing
    EXPECT_EQ(Aulas[1].ID, Ninguno);
    // The line still names A3 as its third room after that room is gone.
    EXPECT_EQ(registro(Asigs[0]), registro(lineaAntes));

    ASSERT_TRUE(datos.TablaProf.locate(QStringLiteral("ABREV"), {"*"}));
    EXPECT_THROW(datos.TablaProf.remove(), dbase::AbortOperation);
    ASSERT_TRUE(datos.TablaProf.locate(QStringLiteral("ABREV"), {"ZOE"}));
    datos.TablaProf.remove();
    datos.TablaGrup.remove();

    EXPECT_EQ(datos.TablaProf.recordCount(), 1);
    EXPECT_EQ(datos.TablaGrup.recordCount(), 0);
    EXPECT_EQ(Profes[0].ID, 0);
    EXPECT_EQ(NProfes, 1);
    EXPECT_EQ(registro(Asigs[0]), registro(lineaAntes));
    EXPECT_TRUE(mensajes.shown().empty());
}

// Unlike a teacher, a subject name goes without a question. Its text becomes "-" and its index
// Ninguno wherever it was used, and a placed session keeps its slot.
TEST_F(EventosTest, ADeletedSubjectNameLeavesDashesAndItsSessionsPlaced)
{
    NomAsgs[0].ID = 0;
    setField(NomAsgs[0].ABREV, "MAT");
    NomAsgs[1].ID = 1;
    NNomAsgs = 2;
    fila(datos.TablaNomAsg, 0, {{"ABREV", "MAT"}});
    linea(0, "ANA", Ninguno);
    Asigs[1] = Asigs[0];
    Asigs[1].ID = 1;
    Asigs[1].NomAsg = 1;
    Asigs[1].NomAsgActiv = 0;
    setField(Asigs[1].ACTIV, "MAT");
    NAsigs = 2;
    AsigProfs[0] = AsigProfVacia();
    AsigProfs[0].ID = 0;
    AsigProfs[0].NomAsg = 0;
    setField(AsigProfs[0].ASIG, "MAT");
    NAsigProfs = 1;
    entidad(Profes, NProfes, 0, "ANA", 10);
    piezaPuesta(0, 6);

    datos.TablaNomAsg.remove();

    EXPECT_EQ(NomAsgs[0].ID, Ninguno);
    // Subject 1 is still in use above the freed record, so the count does not drop.
    EXPECT_EQ(NNomAsgs, 2);
    EXPECT_STREQ(Asigs[0].ASIG, "-");
    EXPECT_EQ(Asigs[0].NomAsg, Ninguno);
    EXPECT_STREQ(Asigs[1].ASIG, "MAT");
    EXPECT_STREQ(Asigs[1].ACTIV, "-");
    EXPECT_EQ(Asigs[1].NomAsgActiv, Ninguno);
    EXPECT_STREQ(AsigProfs[0].ASIG, "-");
    EXPECT_EQ(AsigProfs[0].NomAsg, Ninguno);
    EXPECT_EQ(Sesiones[0].NomAsg, Ninguno);
    EXPECT_EQ(Sesiones[0].Inicio, 6);
    EXPECT_TRUE(mensajes.shown().empty());
}

// --- templates

class PlantillaTest : public EventosTest
{
protected:
    // The template tables are opened after the base SetUp, which resets the tables and sets the
    // globals first.
    void SetUp() override
    {
        EventosTest::SetUp();
        for (dbase::Table *t : {&datos.TablaNomAsgPl, &datos.TablaNomAsgPlList, &datos.TablaNivCurPl,
                                &datos.TablaAsigCurPl})
            t->open();
    }

    // NIVCUR is left to the event at the post. A refused post throws out of this helper with the
    // row still being inserted, so the caller has to cancel it.
    void curso(const char *nivel, const char *curso)
    {
        datos.TablaNivCurPl.append();
        datos.TablaNivCurPl.fieldByName("NIVEL").setBytes(nivel);
        datos.TablaNivCurPl.fieldByName("CURSO").setBytes(curso);
        datos.TablaNivCurPl.post();
    }

    // The subject gets its course from the current row of TablaNivCurPl, so a caller must first be
    // on the right course.
    void asignaturaDelCurso(const char *abrev)
    {
        datos.TablaAsigCurPl.append();
        datos.TablaAsigCurPl.fieldByName("ABREV").setBytes(abrev);
        datos.TablaAsigCurPl.post();
    }
};

// The key is level and course joined, so "ESO" and "1" give "ESO1", and a second row with that key
// is refused with a message.
TEST_F(PlantillaTest, ACourseIsKeyedByLevelAndCourseOnce)
{
    curso("ESO", "1");
    EXPECT_EQ(datos.TablaNivCurPl.fieldByName("NIVCUR").asBytes(), "ESO1");
    mensajes.answer(IDOK);
    EXPECT_THROW(curso("ESO", "1"), dbase::AbortOperation);
    EXPECT_EQ(datos.TablaNivCurPl.state(), dbase::Table::State::Insert); // not posted
    datos.TablaNivCurPl.cancel();
    EXPECT_EQ(datos.TablaNivCurPl.recordCount(), 1);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(toCp1252(mensajes.shown()[0].text), "Este curso ya existe.");
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONEXCLAMATION);
}

// The same subject may stand in two courses, but not twice in one: MAT goes into ESO1 and O'B2,
// and the third try, with O'B2 still current, is refused.
TEST_F(PlantillaTest, ASubjectOncePerCourse)
{
    curso("ESO", "1");
    curso("O'B", "2"); // a quote inside the key
    for (const char *nivcur : {"ESO1", "O'B2"}) {
        ASSERT_TRUE(datos.TablaNivCurPl.locate(QStringLiteral("NIVCUR"), {nivcur}));
        asignaturaDelCurso("MAT");
        EXPECT_EQ(datos.TablaAsigCurPl.fieldByName("NIVCUR").asBytes(), nivcur);
    }
    mensajes.answer(IDOK);
    EXPECT_THROW(asignaturaDelCurso("MAT"), dbase::AbortOperation);
    datos.TablaAsigCurPl.cancel();
    EXPECT_EQ(datos.TablaAsigCurPl.recordCount(), 2);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(toCp1252(mensajes.shown()[0].text), "Esta asignatura ya existe.");
}

// The number comes from NumeroNuevo, and the background colour is derived from it: 3 gives N 3 and
// ColorDefecto(3). The other fields checked have fixed defaults.
TEST_F(PlantillaTest, ATemplateSubjectTakesTheNumberInHandAndItsDefaults)
{
    datos.NumeroNuevo = 3;
    datos.TablaNomAsgPl.append();
    datos.TablaNomAsgPl.fieldByName("ABREV").setBytes("MAT");
    datos.TablaNomAsgPl.post();
    EXPECT_EQ(datos.TablaNomAsgPl.fieldByName("N").asInt(), 3);
    EXPECT_EQ(datos.TablaNomAsgPl.fieldByName("POND").asInt(), 1);
    EXPECT_EQ(datos.TablaNomAsgPl.fieldByName("COLORFONDO").asBytes(), QByteArray::number(ColorDefecto(3)));
    EXPECT_EQ(datos.TablaNomAsgPl.fieldByName("ESTILOFOND").asInt(), 4);
    EXPECT_EQ(datos.TablaNomAsgPl.fieldByName("COLORFUENT").asBytes(), "0");

    mensajes.answer(IDOK);
    datos.TablaNomAsgPl.append();
    datos.TablaNomAsgPl.fieldByName("ABREV").setBytes("MAT");
    // Here the abbreviation alone must be unique, with no course involved, and the check comes at
    // the post rather than at the append.
    EXPECT_THROW(datos.TablaNomAsgPl.post(), dbase::AbortOperation);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(toCp1252(mensajes.shown()[0].text), "Esta asignatura ya existe.");
}

} // namespace
