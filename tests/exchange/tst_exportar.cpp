/*
 * Drives Exportar and Exportar2, two writers that turn the timetable in memory into dBase tables,
 * and checks what lands on disk. Exportar fills the Export folder under CarpetaPrograma, Exportar2
 * the exchange tables in the ZTEMP folder. The timetable lives in globals, so the fixture empties
 * them before each test and lays down one subject, teacher, group and room at index 0. A test then
 * adds pieces, writes the working or exchange tables it needs, runs a writer and reads the result
 * back through a database handle of its own.
 */
#include "ImportacionPrueba.h"
#include "../platform/dbase/MdxTestSupport.h"

#include "exchange/Exportadores.h"

#include "core/Ajustes.h"
#include "core/Registros.h"

#include "platform/Conversion.h"
#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using Filas = std::vector<Fila>;

class ExportarTest : public ImportacionTest
{
protected:
    void SetUp() override
    {
        ImportacionTest::SetUp();
        // The base class comes first because the helpers need its folders and datos; the emptying
        // comes before the defaults, or it would wipe them again.
        VaciarTablas();
        VaciarSolucion(true);
        // Five days of six hours make twelve half-hour slots a day, so slot 13 is the second slot
        // of day 2.
        NumDias = 5;
        NumHoras = 6;
        MediasHoras = 0;
        nombre(0, "MAT");
        entidad(Profes, 0, "ANA");
        entidad(Grupos, 0, "1A");
        setField(Grupos[0].DatosGrupo.NIVEL, "ESO");
        setField(Grupos[0].DatosGrupo.CURSO, "1");
        setField(Grupos[0].DatosGrupo.GRUPO, "A");
        setField(Grupos[0].DatosGrupo.TURNO, "M");
        entidad(Aulas, 0, "A1");
        setField(ObtenerAsig(0)->ACTIV, "T1");
        setField(ObtenerAsig(0)->CCONCIERTO, "ORD");
    }

    static void nombre(int i, const char *abrev)
    {
        NomAsgs[std::size_t(i)].ID = i;
        setField(NomAsgs[std::size_t(i)].ABREV, abrev);
    }

    static void entidad(std::vector<Entidad> &tabla, int i, const char *abrev)
    {
        tabla[std::size_t(i)].ID = i;
        setField(tabla[std::size_t(i)].ABREV, abrev);
    }

    // A one-hour piece of class line 0 on the slot given (-1: not placed).
    static Sesion &pieza(int i, int inicio, int duracion = 2)
    {
        Sesion &s = *ObtenerSesion(i);
        s.Asig = 0;
        s.NomAsg = 0;
        // Index 0 in the three tables, with no chosen or reassigned entity to take its place.
        // Tests override single fields through the reference returned.
        s.Grupo = s.Prof = s.Aula = 0;
        s.ProfElegido = s.AulaElegida = Ninguno;
        s.GrupoReasignado = s.ProfReasignado = s.AulaReasignada = Ninguno;
        s.Inicio = inicio;
        s.Duracion = std::int8_t(duracion);
        s.Pieza = 0;
        s.Unidades = 1;
        s.NALUM = 25;
        s.Banda = 0;
        // Grows to the highest index used and does not shrink here, so pieces may be added in any
        // order.
        UltimaSesion = std::max(UltimaSesion, i);
        return s;
    }

    // A session of n half-hour pieces on consecutive slots from inicio.
    static void sesionDeMediasHoras(int primera, int n, int inicio)
    {
        for (int k = 0; k < n; ++k) {
            Sesion &s = pieza(primera + k, inicio + k, 1);
            // Pieza numbers the part within the session and Unidades says how many parts there
            // are: three half-hours from slot 1 are parts 0, 1 and 2 on slots 1, 2 and 3.
            s.Pieza = std::int16_t(k);
            s.Unidades = std::int16_t(n);
        }
    }

    // A working table (named without extension) with its fields and these rows.
    void trabajo(const QString &tabla, const Filas &filas)
    {
        QList<dbase::FieldDef> definicion;
        {
            // The layout comes from the table already in the program folder. The inner scope ends
            // this handle before crear writes under the same name.
            dbase::Table t(datos->Database.name(), tabla);
            t.open();
            definicion = t.tableDef().fields;
        }
        crear(datos->Database, tabla, definicion, filas);
    }

    // Row u of the first time frame.
    static void filaMarco(int u, const char *texto, const char *hora, const char *dura)
    {
        // An hour takes two rows of the frame: hours 1, 2 and 3 are at rows 0, 2 and 4.
        FilaMarco &f = MarcosHorarios[0][u];
        setField(f.TEXTO, texto);
        // HORA and DURA get no terminator; the length beside them says how much counts. An empty
        // text copies nothing and sets the length to 0, so older bytes may stay behind. The texts
        // must fit their arrays.
        std::memcpy(f.HORA, hora, std::strlen(hora));
        f.LongHora = std::uint8_t(std::strlen(hora));
        std::memcpy(f.DURA, dura, std::strlen(dura));
        f.LongDura = std::uint8_t(std::strlen(dura));
    }

    // The live rows of a table, the fields named.
    static Filas leer(const QString &ruta, std::initializer_list<const char *> nombres)
    {
        // Reads the file through a database on its folder, apart from the fixture's handles. It is
        // declared before the table that uses its name, so it outlives that table.
        dbase::Database carpeta(QStringLiteral("PruebaLectura"), QFileInfo(ruta).path());
        dbase::Table t(carpeta.name(), QFileInfo(ruta).fileName());
        t.open();
        Filas filas;
        for (t.first(); !t.eof(); t.next()) {
            Fila fila;
            for (const char *campo : nombres)
                fila[campo] = t.fieldByName(campo).asBytes();
            filas.push_back(fila);
        }
        return filas;
    }

    Filas soluc(std::initializer_list<const char *> nombres = {"HORA", "SESIONES"})
    {
        return leer(rutaZtemp(QStringLiteral("SOLUC.DBF")), nombres);
    }

    QString exportado(const QString &archivo) const
    {
        return QDir(CarpetaPrograma).filePath(QStringLiteral("Export/") + archivo);
    }

    static std::vector<QByteArray> columna(const Filas &filas, const char *campo)
    {
        std::vector<QByteArray> valores;
        for (const Fila &fila : filas)
            valores.push_back(fila.at(campo));
        return valores;
    }
};

// Appending by abbreviation: nothing twice, "*" only where it names a
// subject or a group, letter case counts; SOLUC and Export\Soluc.dbf hold the
// last run only.
TEST_F(ExportarTest, ASecondExportAppendsNothingAndKeepsOnlyItsOwnPieces)
{
    trabajo(QStringLiteral("Nomasg"), {{{"ABREV", "MAT"}, {"ABREV8", "MATEM"}, {"NOMBRE", "Matematicas"}},
                                           {{"ABREV", "*"}, {"NOMBRE", "Cualquiera"}}});
    trabajo(QStringLiteral("grup"), {{{"ABREV", "1A"}, {"NIVEL", "ESO"}}, {{"ABREV", "*"}}});
    trabajo(QStringLiteral("prof"),
            {{{"ABREV", "*"}}, {{"ABREV", "ANA"}, {"NOMBRE", "Ana"}, {"DEPART", "Ciencias"}, {"EMAIL", "ana@ies.es"}}});
    trabajo(QStringLiteral("aula"), {{{"ABREV", "A1"}, {"EDIFICIO", "B"}}, {{"ABREV", "*"}}});
    intercambio(QStringLiteral("ASIGNOMT"), {{{"COD", "mat"}, {"NOMBRE", "ya estaba"}}});
    // 1A is already there with another NIVEL and is expected to keep BAC: missing groups are
    // appended, found ones left alone.
    intercambio(QStringLiteral("GRUPOST"), {{{"ABREV", "1A"}, {"NIVEL", "BAC"}}});
    // The last argument leaves EMAIL out of the table, so Ana's address has nowhere to go and the
    // export must still succeed.
    intercambio(QStringLiteral("PROFT"), {}, {"EMAIL"});
    intercambio(QStringLiteral("AULAT"), {});
    pieza(0, 0);
    pieza(1, 2);

    ASSERT_EQ(Exportar(), 1);
    ASSERT_EQ(Exportar2(), 1);
    // Drops the pieces of the first run. The second places one on a slot the first did not use, so
    // leftover rows would show.
    VaciarSolucion(true);
    pieza(0, 13);
    ASSERT_EQ(Exportar(), 1);
    ASSERT_EQ(Exportar2(), 1);

    EXPECT_EQ(leer(rutaZtemp(QStringLiteral("ASIGNOMT.DBF")), {"COD", "CODLARGO", "NOMBRE"}),
              (Filas{{{"COD", "mat"}, {"CODLARGO", ""}, {"NOMBRE", "ya estaba"}},
                     {{"COD", "MAT"}, {"CODLARGO", "MATEM"}, {"NOMBRE", "Matematicas"}},
                     {{"COD", "*"}, {"CODLARGO", ""}, {"NOMBRE", "Cualquiera"}}}));
    EXPECT_EQ(leer(rutaZtemp(QStringLiteral("GRUPOST.DBF")), {"ABREV", "NIVEL"}),
              (Filas{{{"ABREV", "1A"}, {"NIVEL", "BAC"}}, {{"ABREV", "*"}, {"NIVEL", ""}}}));
    EXPECT_EQ(leer(rutaZtemp(QStringLiteral("PROFT.DBF")), {"ABREV", "NOMBRE", "DEPART"}),
              (Filas{{{"ABREV", "ANA"}, {"NOMBRE", "Ana"}, {"DEPART", "Ciencias"}}}));
    EXPECT_EQ(leer(rutaZtemp(QStringLiteral("AULAT.DBF")), {"ABREV", "EDIFICIO"}),
              (Filas{{{"ABREV", "A1"}, {"EDIFICIO", "B"}}}));
    // Slot 13 is 12 + 1: day 2, and 1 + 1/2 gives hour 1.5.
    const Filas ultima{{{"DIA", "2"}, {"HORA", "1.5"}}};
    EXPECT_EQ(soluc({"DIA", "HORA"}), ultima);
    EXPECT_EQ(leer(exportado(QStringLiteral("soluc.DBF")), {"DIA", "HORA"}), ultima);
}

TEST_F(ExportarTest, TeachersWithAnAddressGetItWhereTheTableHasTheField)
{
    trabajo(QStringLiteral("prof"), {{{"ABREV", "ANA"}, {"EMAIL", "ana@ies.es"}}});
    intercambio(QStringLiteral("PROFT"), {});
    Exportar2();
    EXPECT_EQ(leer(rutaZtemp(QStringLiteral("PROFT.DBF")), {"EMAIL"}), (Filas{{{"EMAIL", "ana@ies.es"}}}));
}

// HORA and SESIONES of the exchange table's rows, with and without
// half-hours; pieces that fill a connection grid or name no subject give none.
TEST_F(ExportarTest, RowsOfTheExchangeTableCountHoursAndHalfHours)
{
    // Each case lists the rows wanted, in order. HORA is 1 plus half the slot's offset within its
    // day, or 0.0 for a piece with no slot.
    const struct
    {
        const char *caso;
        // With 1, two halves of the same hour share a row and SESIONES counts them. Three from
        // slot 1 give slot 1 alone (1.5, one) and slots 2 and 3 together (2.0, two).
        int mediasHoras;
        std::function<void()> piezas;
        Filas filas;
    } casos[] = {
        {"una hora cada pieza", 0,
         [] {
             // Slots 2, 4 and 6 give hours 2.0, 3.0 and 4.0. Each whole-hour piece keeps its own
             // row, though the three are parts of one session.
             for (int k = 0; k < 3; ++k) {
                 Sesion &s = pieza(k, 2 + 2 * k);
                 s.Pieza = std::int16_t(k);
                 s.Unidades = 3;
             }
         },
         {{{"HORA", "2.0"}, {"SESIONES", "1.0"}}, {{"HORA", "3.0"}, {"SESIONES", "1.0"}},
          {{"HORA", "4.0"}, {"SESIONES", "1.0"}}}},
        {"tres medias horas desde la segunda", 1, [] { sesionDeMediasHoras(0, 3, 1); },
         {{{"HORA", "1.5"}, {"SESIONES", "1.0"}}, {{"HORA", "2.0"}, {"SESIONES", "2.0"}}}},
        {"dos medias horas desde la tercera", 1, [] { sesionDeMediasHoras(0, 2, 2); },
         {{{"HORA", "2.0"}, {"SESIONES", "2.0"}}}},
        {"sin colocar", 1, [] { pieza(0, -1); }, {{{"HORA", "0.0"}, {"SESIONES", "1.0"}}}},
        {"relleno de conexion", 0,
         [] {
             // The first two pieces are ruled out by their class line, 10000 or Ninguno, the last
             // two by their subject: SetUp left NomAsgs[7] empty and -3 is below the table. All
             // four have a slot, so that is not what keeps them out.
             pieza(0, 0).Asig = 10000;
             pieza(1, 2).Asig = Ninguno;
             pieza(2, 4).NomAsg = 7;
             pieza(3, 6).NomAsg = -3;
         },
         {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        VaciarSolucion(true);
        MediasHoras = caso.mediasHoras;
        caso.piezas();
        ASSERT_EQ(Exportar2(), 1);
        EXPECT_EQ(soluc(), caso.filas);
    }
}

// Every field of a row; the teacher, group and room that actually have the
// piece.
TEST_F(ExportarTest, ARowNamesTheEntitiesThatHaveThePiece)
{
    entidad(Profes, 1, "LUIS");
    entidad(Aulas, 1, "A2");
    entidad(Grupos, 1, "1B");
    setField(Grupos[1].DatosGrupo.NIVEL, "BAC");
    // Placed on Wednesday's fourth hour, in the second time frame.
    Sesion &base = pieza(0, 2 * 12 + 6);
    // Comes out as MARCO, which is 0 for the pieces that keep the Banda set by pieza.
    base.Banda = 1;
    Sesion &reasignada = pieza(1, 0);
    // Prof, Aula and Grupo still say 0 here; the reassigned indices win over them, and NIVEL
    // follows the reassigned group.
    reasignada.ProfReasignado = 1;
    reasignada.AulaReasignada = 1;
    reasignada.GrupoReasignado = 1;
    Sesion &elegida = pieza(2, 0);
    // With teacher and room left open, the chosen indices are the ones written.
    elegida.Prof = elegida.Aula = Indeterminado;
    elegida.ProfElegido = elegida.AulaElegida = 1;
    Sesion &nadie = pieza(3, 0);
    // Neither assigned nor chosen, so teacher and room come out blank; Ninguno as group blanks the
    // five columns taken from the group.
    nadie.Prof = nadie.Aula = Indeterminado;
    nadie.Grupo = Ninguno;
    NumHoras = 6;

    Exportar2();

    const Filas filas = soluc({"ASIG", "PROF", "CODGRUPO", "TURNO", "NIVEL", "CURSO", "GRUPO", "AULA", "TAREA",
                               "CCONCIERTO", "DIA", "HORA", "SESIONES", "NALUM", "MARCO"});
    // Rows follow the piece index, so filas[i] belongs to piece i. The count must hold before they
    // are indexed.
    ASSERT_EQ(filas.size(), 4u);
    // Slot 30 is 2 * 12 + 6: day 3, and 1 + 6/2 gives hour 4.0.
    EXPECT_EQ(filas[0], (Fila{{"ASIG", "MAT"}, {"PROF", "ANA"}, {"CODGRUPO", "1A"}, {"TURNO", "M"}, {"NIVEL", "ESO"},
                              {"CURSO", "1"}, {"GRUPO", "A"}, {"AULA", "A1"}, {"TAREA", "T1"}, {"CCONCIERTO", "ORD"},
                              {"DIA", "3"}, {"HORA", "4.0"}, {"SESIONES", "1.0"}, {"NALUM", "25"}, {"MARCO", "1"}}));
    EXPECT_EQ(filas[1].at("PROF"), "LUIS");
    EXPECT_EQ(filas[1].at("AULA"), "A2");
    EXPECT_EQ(filas[1].at("CODGRUPO"), "1B");
    EXPECT_EQ(filas[1].at("NIVEL"), "BAC");
    EXPECT_EQ(filas[1].at("MARCO"), "0");
    EXPECT_EQ(filas[2].at("PROF"), "LUIS");
    EXPECT_EQ(filas[2].at("AULA"), "A2");
    for (const char *vacio : {"PROF", "AULA", "CODGRUPO", "TURNO", "NIVEL", "CURSO", "GRUPO"})
        EXPECT_EQ(filas[3].at(vacio), "") << vacio;
}

// Another program reads SOLUC through its production index: the .MDX holds
// every row under both tags once the export has ended.
TEST_F(ExportarTest, TheExchangeSolutionIndexIsValidAfterwards)
{
    entidad(Profes, 1, "BEA");
    nombre(1, "LEN");
    // Pieces 0, 1 and 2 become records 1, 2 and 3. Piece 1 changes the teacher and piece 2 the
    // subject, so neither tag lists the records in the order they were written.
    pieza(0, 0);
    pieza(1, 2).Prof = 1;
    pieza(2, 4).NomAsg = 1;
    Exportar2();

    QFile archivo(rutaZtemp(QStringLiteral("SOLUC.MDX")));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray mdx = archivo.readAll();
    const auto claves = [&](const QByteArray &tag) {
        std::vector<std::pair<QByteArray, int>> lista;
        for (const mdx::Entry &e : mdx::walk(mdx, tag))
            lista.emplace_back(e.key.trimmed(), e.recNo);
        return lista;
    };
    using Claves = std::vector<std::pair<QByteArray, int>>;
    // Equal keys follow the record number: ANA at 1 and 3 comes before BEA at 2.
    EXPECT_EQ(claves("PROF"), (Claves{{"ANA", 1}, {"ANA", 3}, {"BEA", 2}}));
    EXPECT_EQ(claves("ASIG"), (Claves{{"LEN", 3}, {"MAT", 1}, {"MAT", 2}}));
    // The table is closed: the converter opens it on its own.
    dbase::Table exclusiva(ztemp->name(), QStringLiteral("SOLUC"));
    exclusiva.setExclusive(true);
    EXPECT_NO_THROW(exclusiva.open());
}

// The periods of the first time frame: rows there edited with times of two
// hour digits, rows missing appended as the frame writes them; durations
// read with the locale's separator.
TEST_F(ExportarTest, DaysAndPeriodsAreUpdatedAndAppended)
{
    NumDias = 1;
    NumHoras = 3;
    setField(NombresDias[0], "Lunes");
    filaMarco(0, "Primera", "9:00", "50");
    filaMarco(2, "Recreo", "", "20");
    filaMarco(4, "Tercera", "11:15", "50,5");
    // The first and third rows share day 1 and hour 1 under different DIHO values. Both must be
    // updated, so rows are matched by DIA and HORA, and DIHO is left alone. Hour 3 has no row and
    // must be appended.
    intercambio(QStringLiteral("DIASHORAST"),
                {{{"DIA", "1"}, {"HORA", "1"}, {"DIHO", "11"}, {"HORAHASTA", "viejo"}},
                 {{"DIA", "1"}, {"HORA", "2"}, {"DIHO", "12"}, {"HORAHASTA", "viejo"}},
                 {{"DIA", "1"}, {"HORA", "1"}, {"DIHO", "otra"}}});

    Exportar2(QLocale(QLocale::Spanish, QLocale::Spain));

    // 11:15 plus 50.5 minutes gives 12:05, without the half minute, while MINUTOS keeps the text
    // 50,5. The period with no start gets 0 in HORADESDE and keeps its old HORAHASTA. The appended
    // row has an empty TEXTOHOR even though the frame calls that hour Tercera.
    EXPECT_EQ(leer(rutaZtemp(QStringLiteral("DIASHORAST.DBF")),
                   {"DIA", "HORA", "DIHO", "TEXTODIA", "TEXTOHOR", "HORADESDE", "HORAHASTA", "MINUTOS"}),
              (Filas{{{"DIA", "1"}, {"HORA", "1"}, {"DIHO", "11"}, {"TEXTODIA", "Lunes"}, {"TEXTOHOR", "Primera"},
                      {"HORADESDE", "09:00"}, {"HORAHASTA", "09:50"}, {"MINUTOS", "50"}},
                     {{"DIA", "1"}, {"HORA", "2"}, {"DIHO", "12"}, {"TEXTODIA", "Lunes"}, {"TEXTOHOR", "Recreo"},
                      {"HORADESDE", "0"}, {"HORAHASTA", "viejo"}, {"MINUTOS", "20"}},
                     {{"DIA", "1"}, {"HORA", "1"}, {"DIHO", "otra"}, {"TEXTODIA", "Lunes"}, {"TEXTOHOR", "Primera"},
                      {"HORADESDE", "09:00"}, {"HORAHASTA", "09:50"}, {"MINUTOS", "50"}},
                     {{"DIA", "1"}, {"HORA", "3"}, {"DIHO", "13"}, {"TEXTODIA", "Lunes"}, {"TEXTOHOR", ""},
                      {"HORADESDE", "11:15"}, {"HORAHASTA", "12:05"}, {"MINUTOS", "50,5"}}}));
}

TEST_F(ExportarTest, AnAppendedPeriodKeepsTheFramesStartAsItIs)
{
    NumDias = 1;
    NumHoras = 1;
    filaMarco(0, "", "9:00", "50");
    intercambio(QStringLiteral("DIASHORAST"), {});
    Exportar2();
    // An edited row would show 09:00; an appended one keeps the single hour digit, in the end
    // worked out from it too.
    EXPECT_EQ(leer(rutaZtemp(QStringLiteral("DIASHORAST.DBF")), {"DIHO", "HORADESDE", "HORAHASTA"}),
              (Filas{{{"DIHO", "11"}, {"HORADESDE", "9:00"}, {"HORAHASTA", "9:50"}}}));
}

TEST_F(ExportarTest, ADurationThatIsNoNumberEndsTheExportWhenThePeriodHasAStart)
{
    NumDias = 1;
    NumHoras = 1;
    filaMarco(0, "", "9:00", "x");
    intercambio(QStringLiteral("DIASHORAST"), {});
    try {
        // The end is worked out from the start 9:00 and the duration, and x cannot be converted.
        // Going on to the next line means no error came, which has to fail the test.
        Exportar2();
        ADD_FAILURE() << "the export went on";
    } catch (const ConversionError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("'x' no es un valor de coma flotante v\u00E1lido."));
    }
    // Without a start the duration is never read.
    filaMarco(0, "", "", "x");
    // The empty start set LongHora to 0, though the bytes of 9:00 still lie in HORA: the length
    // decides.
    EXPECT_EQ(Exportar2(), 1);
}

// The Export folder: the working tables under the names they have, without
// the placeholders among teachers and rooms, and one row per piece.
TEST_F(ExportarTest, TheExportFolderHoldsTheWorkingTablesAndTheTimetable)
{
    trabajo(QStringLiteral("prof"), {{{"ABREV", "*"}}, {{"ABREV", "ANA"}}, {{"ABREV", "*"}}});
    trabajo(QStringLiteral("aula"), {{{"ABREV", "*"}}, {{"ABREV", "A1"}}});
    // Here * is what a class line holds in PROF and AULA0, not a row of the teachers or rooms, so
    // it must come through.
    trabajo(QStringLiteral("asig"), {{{"ASIG", "MAT"}, {"PROF", "*"}, {"AULA0", "*"}}});
    const QDir programa(CarpetaPrograma);
    // The copy takes the name found on disk. Checking that PROF.DBF exists and prof.dbf does not
    // needs a file system that tells letter case apart.
    ASSERT_TRUE(QFile::rename(programa.filePath(QStringLiteral("prof.dbf")), programa.filePath(QStringLiteral("PROF.DBF"))));
    MediasHoras = 1;
    // Slot 3 gives hour 1 + 3/2 = 2.5. A single half-hour counts as 0.5 in this table, where
    // Exportar2 writes 1.0.
    pieza(0, 3, 1);

    ASSERT_EQ(Exportar(), 1);

    EXPECT_TRUE(QFileInfo(exportado(QStringLiteral("PROF.DBF"))).isFile());
    EXPECT_FALSE(QFileInfo(exportado(QStringLiteral("prof.dbf"))).exists());
    EXPECT_EQ(leer(exportado(QStringLiteral("PROF.DBF")), {"ABREV"}), (Filas{{{"ABREV", "ANA"}}}));
    EXPECT_EQ(leer(exportado(QStringLiteral("aula.DBF")), {"ABREV"}), (Filas{{{"ABREV", "A1"}}}));
    EXPECT_EQ(leer(exportado(QStringLiteral("asig.dbf")), {"PROF", "AULA0"}), (Filas{{{"PROF", "*"}, {"AULA0", "*"}}}));
    for (const char *copia : {"Nomasg.dbf", "grup.DBF", "soluc.DBF", "soluc.MDX"})
        EXPECT_TRUE(QFileInfo(exportado(QLatin1String(copia))).isFile()) << copia;
    EXPECT_EQ(leer(exportado(QStringLiteral("soluc.DBF")), {"DIA", "HORA", "SESIONES", "TAREA"}),
              (Filas{{{"DIA", "1"}, {"HORA", "2.5"}, {"SESIONES", "0.5"}, {"TAREA", ""}}}));

    // Without pieces the table is still written, with no rows, instead of keeping the earlier one.
    VaciarSolucion(true);
    ASSERT_EQ(Exportar(), 1);
    EXPECT_TRUE(leer(exportado(QStringLiteral("soluc.DBF")), {"DIA"}).empty());
}

// Damaged inputs end a writer with the error the command shows; what was
// written before stays.
TEST_F(ExportarTest, DamagedInputsEndTheWriterNamingTheTable)
{
    trabajo(QStringLiteral("Nomasg"), {{{"ABREV", "MAT"}}});
    trabajo(QStringLiteral("grup"), {{{"ABREV", "1A"}}});
    const struct
    {
        const char *caso;
        std::function<void()> preparar;
        QString error;
    } casos[] = {
        {"asignaturas cortadas",
         [this] {
             intercambio(QStringLiteral("ASIGNOMT"), {{{"COD", "LEN"}}, {{"COD", "ING"}}});
             QFile archivo(rutaZtemp(QStringLiteral("ASIGNOMT.DBF")));
             // The header still counts two records, but the file is now too short for them. A
             // failed ASSERT leaves this lambda alone, not the test.
             ASSERT_TRUE(archivo.resize(archivo.size() - 60));
         },
         QStringLiteral("ASIGNOMT")},
        {"grupos sin ABREV",
         [this] {
             // Replaces the cut table; otherwise the writer would stop at the subjects again and
             // not reach the groups.
             intercambio(QStringLiteral("ASIGNOMT"), {});
             intercambio(QStringLiteral("GRUPOST"), {{{"NIVEL", "ESO"}}}, {"ABREV"});
         },
         QStringLiteral("The table GRUPOST has no field ABREV.")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        caso.preparar();
        try {
            Exportar2();
            ADD_FAILURE() << "the export went on";
        } catch (const dbase::DatabaseError &error) {
            EXPECT_TRUE(error.message().contains(caso.error, Qt::CaseInsensitive)) << error.message().toStdString();
        }
    }
    // The subject names were appended before the groups stopped the writer.
    EXPECT_EQ(columna(leer(rutaZtemp(QStringLiteral("ASIGNOMT.DBF")), {"COD"}), "COD"), std::vector<QByteArray>{"MAT"});
}

// A copy that cannot be made ends the writer naming the file, before any
// reader could take a stale table for the new one.
TEST_F(ExportarTest, ACopyThatCannotBeMadeEndsTheWriter)
{
    // A folder where the copy should go cannot be replaced, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(exportado(QStringLiteral("prof.dbf"))));
    // Stays empty if Exportar throws nothing, and then both checks on it fail.
    QString mensaje;
    try {
        Exportar();
    } catch (const dbase::DatabaseError &error) {
        mensaje = error.message();
    }
    EXPECT_TRUE(mensaje.startsWith(QStringLiteral("No se han podido copiar estos archivos:\n"))) << mensaje.toStdString();
    EXPECT_TRUE(mensaje.contains(QStringLiteral("prof.dbf"))) << mensaje.toStdString();

    // The program folder without its solution table leaves \ZTEMP's as it was.
    pieza(0, 0);
    ASSERT_EQ(Exportar2(), 1);
    ASSERT_TRUE(QFile::remove(datos->Database.filePath(QStringLiteral("soluc.DBF"))));
    pieza(1, 2);
    EXPECT_THROW(Exportar2(), dbase::DatabaseError);
    // Two pieces are set by now, so a single row means the table of the first run is untouched.
    EXPECT_EQ(soluc().size(), 1u);
}

} // namespace
