/*
 * Each test writes the exchange tables it needs into a scratch folder, runs ImportardatosGestion
 * and reads the result back, either as columns of the working tables or from globals such as
 * NumDias, NumHoras, MarcosHorarios and UsarBandas. Where a message box is expected, its answer is
 * queued with mensajes.answer before the code that shows it runs. Tests of bad input expect a
 * dbase::DatabaseError and then call estadoRestaurado. Expected values often differ on purpose
 * from what was set beforehand, so that an untouched value can be told from an imported one.
 */
#include "ImportacionPrueba.h"

#include "exchange/Importadores.h"

#include "core/Tablas.h"
#include "shell/ErrorAplicacion.h"
#include "shell/Main.h"

#include "platform/dbase/DbError.h"

#include <cstring>

namespace {

// The length comes from LongHora and not from a terminator, so a time that fills all ten places is
// still read exactly.
QByteArray horaDe(const FilaMarco &fila)
{
    return QByteArray(fila.HORA, fila.LongHora);
}

// Same reading as horaDe, for the duration and its own length.
QByteArray duraDe(const FilaMarco &fila)
{
    return QByteArray(fila.DURA, fila.LongDura);
}

// Builds a row of DIASHORAST. DIA and HORA count from 1, while MARCO is the first index into
// MarcosHorarios and counts from 0. Start and minutes left out are written blank, which the import
// treats differently from a value.
Fila diaHora(const char *dia, const char *hora, const char *marco, const char *desde = "", const char *minutos = "")
{
    return {{"DIA", dia}, {"HORA", hora}, {"MARCO", marco}, {"HORADESDE", desde}, {"MINUTOS", minutos}};
}

class LecturaIntercambioTest : public ImportacionTest
{
};

TEST_F(LecturaIntercambioTest, OnlySubjectNamesAndGroupsReplaceOnlyTheirTables)
{
    // Neither value is the five days or six hours that an empty DIASHORAST gives, so finding them
    // unchanged later shows that the week was left alone.
    NumDias = 6;
    NumHoras = 8;
    std::vector<Fila> asignaturas;
    // 24 rows are needed to see the default colours start over: row 1 gets colour 1, but row 23
    // gets colour 0 again. Only row 1 is marked as a task, which must show up as ACTIV 1.
    for (int i = 0; i < 24; ++i)
        asignaturas.push_back({{"COD", "M" + QByteArray::number(i)}, {"CODLARGO", "MATE"}, {"NOMBRE", "Mates"},
                               {"ESTAREA", i == 1 ? "T" : "F"}});
    intercambio(QStringLiteral("ASIGNOMT"), asignaturas);
    intercambio(QStringLiteral("GRUPOST"), {{{"ABREV", "1A"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"},
                                             {"GRUPO", "A"}, {"DESCRIP", "Primero A"}},
                                            {{"ABREV", "1B"}, {"GRUPO", "B"}}});
    // Whole files are kept, not columns, so that even a rewrite with the same rows but other
    // header bytes would be noticed.
    const QByteArray aulasAntes = bytes(datos->Database.filePath(QStringLiteral("aula.DBF")));
    const QByteArray asigAntes = bytes(datos->Database.filePath(QStringLiteral("asig.dbf")));

    EXPECT_EQ(ImportardatosGestion(), 1);

    const std::vector<QByteArray> cods = columna(QStringLiteral("Nomasg.dbf"), "ABREV");
    // Must stop here on a mismatch, because the lines below index up to element 23.
    ASSERT_EQ(cods.size(), 24u);
    EXPECT_EQ(cods[0], "M0");
    EXPECT_EQ(cods[23], "M23");
    // N counts from 1 and ID from 0, so the last of the 24 subjects has 24 and 23.
    EXPECT_EQ(columna(QStringLiteral("Nomasg.dbf"), "N")[23], "24");
    EXPECT_EQ(columna(QStringLiteral("Nomasg.dbf"), "ID")[23], "23");
    EXPECT_EQ(columna(QStringLiteral("Nomasg.dbf"), "ABREV8")[0], "MATE");
    EXPECT_EQ(columna(QStringLiteral("Nomasg.dbf"), "ACTIV")[0], "0");
    EXPECT_EQ(columna(QStringLiteral("Nomasg.dbf"), "ACTIV")[1], "1");
    EXPECT_EQ(columna(QStringLiteral("Nomasg.dbf"), "COLORFONDO")[1], QByteArray::number(ColorDefecto(1)));
    EXPECT_EQ(columna(QStringLiteral("Nomasg.dbf"), "COLORFONDO")[23], QByteArray::number(ColorDefecto(0)));
    EXPECT_EQ(columna(QStringLiteral("Nomasg.dbf"), "ESTILOFOND")[5], "5");
    EXPECT_EQ(columna(QStringLiteral("Nomasg.dbf"), "POND")[5], "1");

    EXPECT_EQ(columna(QStringLiteral("grup.DBF"), "ABREV"), (std::vector<QByteArray>{"1A", "1B"}));
    // Groups are numbered in tens, unlike subjects and class lines, which go up by one.
    EXPECT_EQ(columna(QStringLiteral("grup.DBF"), "N"), (std::vector<QByteArray>{"10", "20"}));
    EXPECT_EQ(columna(QStringLiteral("grup.DBF"), "NIVEL")[0], "ESO");
    EXPECT_EQ(columna(QStringLiteral("grup.DBF"), "DESCRIP")[0], "Primero A");
    // The second group gave only ABREV and GRUPO, so the 200 dots are filled in by the import and
    // not copied.
    EXPECT_EQ(columna(QStringLiteral("grup.DBF"), "CUAD2")[1], QByteArray(200, '.'));
    EXPECT_EQ(columna(QStringLiteral("grup.DBF"), "BANDAH"), (std::vector<QByteArray>{"0", "0"}));

    EXPECT_TRUE(columna(QStringLiteral("prof.dbf"), "ABREV").empty());
    EXPECT_EQ(bytes(datos->Database.filePath(QStringLiteral("aula.DBF"))), aulasAntes);
    EXPECT_EQ(bytes(datos->Database.filePath(QStringLiteral("asig.dbf"))), asigAntes);
    EXPECT_EQ(NumDias, 6);
    EXPECT_EQ(NumHoras, 8);
    // A successful import asks for the parameters; a single accepted answer means one dialog.
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(HorarioAbierto);
    EXPECT_TRUE(ClavesPendientes);
    estadoRestaurado();
}

TEST_F(LecturaIntercambioTest, OptionalSubjectFieldsAreCopiedWhenPresent)
{
    // The usual field list has neither of these two fields, so they are appended and the table is
    // made with crear from the extended list.
    QList<dbase::FieldDef> definicion = campos(QStringLiteral("ASIGNOMT"));
    definicion << dbase::FieldDef::text("DENIVEL", 5) << dbase::FieldDef::text("DECURSO", 3);
    crear(*ztemp, QStringLiteral("ASIGNOMT"), definicion, {{{"COD", "LEN"}, {"DENIVEL", "ESO"}, {"DECURSO", "2"}}});
    ImportardatosGestion();
    EXPECT_EQ(columna(QStringLiteral("Nomasg.dbf"), "DENIVEL")[0], "ESO");
    EXPECT_EQ(columna(QStringLiteral("Nomasg.dbf"), "DECURSO")[0], "2");
}

TEST_F(LecturaIntercambioTest, TeachersAndRoomsGetTheirFixedValues)
{
    intercambio(QStringLiteral("PROFT"), {{{"ABREV", "ANA"}, {"NOMBRE", "Ana"}, {"EMAIL", "ana@ies.es"}}});
    intercambio(QStringLiteral("AULAT"), {{{"ABREV", "A1"}, {"EDIFICIO", "B"}, {"MAXALUM", "30"}}});
    ImportardatosGestion();
    EXPECT_EQ(columna(QStringLiteral("prof.dbf"), "EMAIL")[0], "ana@ies.es");
    // The source row has no such limits: 5, 2 and the dotted grid are constants of the import.
    EXPECT_EQ(columna(QStringLiteral("prof.dbf"), "MAXHDIA")[0], "5");
    EXPECT_EQ(columna(QStringLiteral("prof.dbf"), "MINHDIA")[0], "2");
    EXPECT_EQ(columna(QStringLiteral("prof.dbf"), "CUAD1")[0], QByteArray(200, '.'));
    EXPECT_EQ(columna(QStringLiteral("aula.DBF"), "MAXALUM")[0], "30");
    EXPECT_EQ(columna(QStringLiteral("aula.DBF"), "EDIFICIO")[0], "B");
}

TEST_F(LecturaIntercambioTest, ATeacherTableWithoutEmailStopsTheImport)
{
    // The last argument names fields to leave out of the table. A missing EMAIL field is an error,
    // whereas an empty one would be a plain blank value.
    intercambio(QStringLiteral("PROFT"), {{{"ABREV", "ANA"}}}, {"EMAIL"});
    try {
        ImportardatosGestion();
        ADD_FAILURE() << "the import went on";
    } catch (const dbase::DatabaseError &error) {
        // What the import command shows of it.
        mensajes.answer(IDOK);
        MostrarErrorAplicacion(error.message());
    }
    estadoRestaurado();
    // The error comes up before the parameters are asked.
    EXPECT_EQ(dialogos, 0);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("The table PROFT has no field EMAIL."));
    EXPECT_EQ(mensajes.shown()[0].caption, QString::fromLatin1(TituloAplicacion));
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONSTOP);
}

TEST_F(LecturaIntercambioTest, ClassLinesTakeHoursSessionsAndConnections)
{
    // Three kinds of line: hours of zero, hours left blank, and hours with a fraction plus a
    // session text longer than its target field.
    intercambio(QStringLiteral("ASIGT"),
                {{{"CASIG", "MAT"}, {"CPROF", "ANA"}, {"CGRUP", "1A"}, {"CAULA", "A1"}, {"HORAS", "0"},
                  {"SESIONES", "11"}, {"CTAREA", "T1"}, {"CORIGEN", "ORD"}},
                 {{"CASIG", "LEN"}, {"SESIONES", "1111"}},
                 {{"CASIG", "ING"}, {"HORAS", "3.7"}, {"SESIONES", "12345678901234567"}, {"NCONEX", "5"}}});
    ImportardatosGestion();
    // Zero and blank hours both become 1, and 3.7 loses its fraction and becomes 3.
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "NHORAS"), (std::vector<QByteArray>{"1", "1", "3"}));
    // When the hours fall back to 1 the sessions do too, so "11" and "1111" are both replaced by
    // "1". The 17 digits of the third line are cut to 14.
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "SESI"), (std::vector<QByteArray>{"1", "1", "12345678901234"}));
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "NCON"), (std::vector<QByteArray>{"", "", "5"}));
    // Only a line with connections gets connection sessions, and they repeat the cut text of SESI.
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "SESICON"), (std::vector<QByteArray>{"", "", "12345678901234"}));
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "N"), (std::vector<QByteArray>{"1", "2", "3"}));
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "ID"), (std::vector<QByteArray>{"0", "1", "2"}));
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "AULA0")[0], "A1");
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "PROF")[0], "ANA");
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "ACTIV")[0], "T1");
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "CCONCIERTO")[0], "ORD");
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "NALUM")[0], "0");
}

TEST_F(LecturaIntercambioTest, ClassLinesWithoutConnectionFieldHaveNone)
{
    // Here the field itself is absent, not just blank as in the test above; the outcome must be
    // the same.
    intercambio(QStringLiteral("ASIGT"), {{{"CASIG", "MAT"}, {"HORAS", "4"}, {"SESIONES", "22"}}}, {"NCONEX"});
    intercambio(QStringLiteral("ORIGENES_C"), {{{"C_ORIHOR", "ORD"}, {"D_ORIHOR", "Ordinario"}}});
    ImportardatosGestion();
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "NCON")[0], "");
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "SESICON")[0], "");
    EXPECT_EQ(columna(QStringLiteral("Concierto"), "CODCONC")[0], "ORD");
    EXPECT_EQ(columna(QStringLiteral("Concierto"), "DESCCONC")[0], "Ordinario");
}

TEST_F(LecturaIntercambioTest, GroupFramesComeFromMarco)
{
    // A blank MARCO counts as frame 0.
    intercambio(QStringLiteral("GRUPOST"), {{{"ABREV", "1A"}, {"MARCO", "1"}}, {{"ABREV", "1B"}, {"MARCO", ""}}});
    ImportardatosGestion();
    EXPECT_EQ(columna(QStringLiteral("grup.DBF"), "BANDAH"), (std::vector<QByteArray>{"1", "0"}));
}

TEST_F(LecturaIntercambioTest, GroupsWithoutMarcoAreAllOfFrameZero)
{
    intercambio(QStringLiteral("GRUPOST"), {{{"ABREV", "1A"}}, {{"ABREV", "1B"}}}, {"MARCO"});
    ImportardatosGestion();
    EXPECT_EQ(columna(QStringLiteral("grup.DBF"), "BANDAH"), (std::vector<QByteArray>{"0", "0"}));
}

TEST_F(LecturaIntercambioTest, AFrameThatIsNoneOfTheTwoStopsTheImport)
{
    // Both values stop the import but by different routes: "2" is a number outside the two frames
    // and the message names the group, while "x" cannot be read as a number and the message names
    // field and table.
    struct Caso
    {
        const char *marco;
        const char *mensaje;
    };
    for (const Caso &caso : {Caso{"2", "Marco horario incorrecto (2) en el grupo 1B de GRUPOST."},
                             Caso{"x", "\"x\" is not a valid number in field MARCO of table GRUPOST."}}) {
        SCOPED_TRACE(caso.marco);
        ventana.statusTexts.clear();
        // The first group is valid, so the message must name 1B, the row at fault, and not simply
        // the first one.
        intercambio(QStringLiteral("GRUPOST"), {{{"ABREV", "1A"}}, {{"ABREV", "1B"}, {"MARCO", caso.marco}}});
        try {
            ImportardatosGestion();
            ADD_FAILURE() << "the import went on";
        } catch (const dbase::DatabaseError &error) {
            EXPECT_EQ(error.message(), QString::fromLatin1(caso.mensaje));
        }
        estadoRestaurado();
        EXPECT_EQ(dialogos, 0);
    }
}

TEST_F(LecturaIntercambioTest, WithoutRowsTheWeekHasFiveDaysOfSixHours)
{
    // Set away from 5 and 6 so that the defaults must really be assigned.
    NumDias = 7;
    NumHoras = 9;
    intercambio(QStringLiteral("DIASHORAST"), {});
    ImportardatosGestion();
    EXPECT_EQ(NumDias, 5);
    EXPECT_EQ(NumHoras, 6);
    EXPECT_TRUE(mensajes.shown().empty());
}

TEST_F(LecturaIntercambioTest, SixPeriodsOfTheFirstDayFillFrameZero)
{
    // No row mentions day 6, so this name has to survive the import.
    std::strcpy(NombresDias[5], "Sabado");
    std::vector<Fila> filas;
    for (int dia = 1; dia <= 2; ++dia)
        for (int hora = 1; hora <= 6; ++hora) {
            // Period 1 starts at 8:00 and period 6 at 13:00.
            const QByteArray desde = QByteArray::number(7 + hora) + ":00";
            Fila fila = diaHora(QByteArray::number(dia), QByteArray::number(hora), "0", desde, "55");
            fila["TEXTODIA"] = dia == 1 ? "Lunes" : "Martes";
            // Only the second day names the first period, which shows that texts are taken from
            // later days too.
            fila["TEXTOHOR"] = dia == 2 && hora == 1 ? "Primera" : "";
            filas.push_back(fila);
        }
    // A day that is no number must not stop the import, unlike a bad MARCO in GRUPOST, and its
    // name must not reach the days checked below.
    filas.push_back({{"DIA", "x"}, {"TEXTODIA", "Nada"}});
    // Repeats period 1 of day 2 with a twelve-character time and everything else blank. The time
    // is replaced, but "55", "Primera" and "Martes" stay, so blanks do not overwrite earlier
    // values.
    filas.push_back(diaHora("2", "1", "0", "08:00:00.000"));
    // Another program may write longer times than the core keeps.
    QList<dbase::FieldDef> definicion = campos(QStringLiteral("DIASHORAST"), {"HORADESDE"});
    definicion << dbase::FieldDef::text("HORADESDE", 12);
    crear(*ztemp, QStringLiteral("DIASHORAST"), definicion, filas);
    ImportardatosGestion();

    EXPECT_EQ(NumHoras, 6);
    EXPECT_STREQ(NombresDias[0], "Lunes");
    EXPECT_STREQ(NombresDias[1], "Martes");
    EXPECT_STREQ(NombresDias[5], "Sabado");
    for (int hora = 1; hora <= 6; ++hora) {
        // Periods sit at the even places of a frame: period 3 is at index 4, and index 5 after it
        // must stay empty.
        const FilaMarco &fila = MarcosHorarios[0][2 * (hora - 1)];
        // Period 1 is checked apart, since the extra row changed its time.
        if (hora > 1) {
            EXPECT_EQ(horaDe(fila), QByteArray::number(7 + hora) + ":00");
        }
        EXPECT_EQ(duraDe(fila), "55");
        EXPECT_EQ(MarcosHorarios[0][2 * hora - 1].LongHora, 0);
    }
    // The last row of the period decides, cut to the field's ten places.
    EXPECT_EQ(horaDe(MarcosHorarios[0][0]), "08:00:00.0");
    EXPECT_STREQ(MarcosHorarios[0][0].TEXTO, "Primera");
    EXPECT_FALSE(UsarBandas);
    EXPECT_TRUE(mensajes.shown().empty());
}

TEST_F(LecturaIntercambioTest, FrameOneFillsOnlyTheDaysPeriodsAndTellsOnce)
{
    std::vector<Fila> filas;
    for (int hora = 1; hora <= 2; ++hora)
        filas.push_back(diaHora("1", QByteArray::number(hora), "0", "8:00", "60"));
    // Frame 1 gets four periods against two in frame 0. The period count follows frame 0, so
    // periods 3 and 4 of frame 1 are dropped.
    for (int hora = 1; hora <= 4; ++hora)
        filas.push_back(diaHora("1", QByteArray::number(hora), "1", "9:0" + QByteArray::number(hora), "45"));
    intercambio(QStringLiteral("DIASHORAST"), filas);
    mensajes.answer(IDOK);
    ImportardatosGestion();

    EXPECT_EQ(NumHoras, 2);
    EXPECT_TRUE(UsarBandas);
    EXPECT_EQ(horaDe(MarcosHorarios[1][0]), "9:01");
    EXPECT_EQ(horaDe(MarcosHorarios[1][2]), "9:02");
    // Index 4 is period 3, the first one beyond NumHoras.
    EXPECT_EQ(MarcosHorarios[1][4].LongHora, 0);
    // Four rows of frame 1 still give one message.
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(mensajes.shown()[0].text.startsWith(QStringLiteral("Sus datos importados pertenecen a 2")));
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONSTOP);
}

TEST_F(LecturaIntercambioTest, TheNumberOfPeriodsStaysWithinTheFrames)
{
    struct Caso
    {
        int filasMarco0, filasMarco1, horas;
    };
    // The lower end has rows in frame 1 only, which leaves zero periods; the upper end has 21
    // periods on one day, which are held to MaxHoras.
    for (const Caso &caso : {Caso{0, 3, 0}, Caso{21, 0, MaxHoras}}) {
        SCOPED_TRACE(caso.filasMarco0);
        std::vector<Fila> filas;
        for (int i = 1; i <= caso.filasMarco0; ++i)
            filas.push_back(diaHora("1", QByteArray::number(i), "0", "8:00", "50"));
        for (int i = 1; i <= caso.filasMarco1; ++i)
            filas.push_back(diaHora("1", QByteArray::number(i), "1", "7:15", "50"));
        intercambio(QStringLiteral("DIASHORAST"), filas);
        // Only rows of frame 1 bring up the message, so the other case queues no answer.
        if (caso.filasMarco1 > 0)
            mensajes.answer(IDOK);
        ImportardatosGestion();
        EXPECT_EQ(NumHoras, caso.horas);
        if (caso.horas == 0) {
            // With zero periods nothing of frame 1 may be stored, not even its first row.
            EXPECT_NE(horaDe(MarcosHorarios[1][0]), "7:15");
        }
    }
}

TEST_F(LecturaIntercambioTest, TheParametersAreAskedAgainWhileRefused)
{
    // Two answers that ask again and a final refusal make three dialogs, and no sessions are
    // created.
    respuestas = {ParametrosOtraVez, ParametrosOtraVez, ParametrosRechazados};
    ImportardatosGestion();
    EXPECT_EQ(dialogos, 3);
    EXPECT_FALSE(SesionesCreadas);
}

// A table that is not what it claims stops the import naming it; nothing of
// the exchange folder is written.
TEST_F(LecturaIntercambioTest, DamagedSourcesStopTheImportNamingTheTable)
{
    struct Caso
    {
        const char *nombre;
        QString tabla;
        // Writes the table and then damages it. A failed ASSERT inside leaves only this function,
        // so the loop still goes on with the case.
        std::function<void()> danar;
    };
    const std::vector<Caso> casos{
        {"cut inside a row", QStringLiteral("ASIGT"),
         [this] {
             intercambio(QStringLiteral("ASIGT"), {{{"CASIG", "MAT"}, {"HORAS", "2"}}, {{"CASIG", "LEN"}}});
             QFile archivo(rutaZtemp(QStringLiteral("ASIGT.DBF")));
             ASSERT_TRUE(archivo.resize(archivo.size() - 60));
         }},
        {"hours that are no number", QStringLiteral("ASIGT"),
         [this] {
             intercambio(QStringLiteral("ASIGT"), {{{"CASIG", "MAT"}, {"HORAS", "1"}}});
             QFile archivo(rutaZtemp(QStringLiteral("ASIGT.DBF")));
             ASSERT_TRUE(archivo.open(QIODevice::ReadWrite));
             QByteArray contenido = archivo.readAll();
             const qsizetype horas = contenido.indexOf("              1.000000");
             // indexOf gives -1 when the number is not found as written, and replacing at a place
             // derived from that would damage the header instead.
             ASSERT_GT(horas, 0);
             // The letters take exactly the room of what they cover, so record and file sizes stay
             // right and only the number is bad.
             contenido.replace(horas + 16, 3, "abc");
             // readAll left the position at the end; without going back, the changed content would
             // be appended.
             archivo.seek(0);
             archivo.write(contenido);
         }},
        {"damaged memo", QStringLiteral("GRUPOST"),
         [this] {
             QList<dbase::FieldDef> definicion = campos(QStringLiteral("GRUPOST"), {"DESCRIP"});
             definicion << dbase::FieldDef::memo("DESCRIP");
             crear(*ztemp, QStringLiteral("GRUPOST"), definicion, {{{"ABREV", "1A"}, {"DESCRIP", "Primero"}}});
             // The name filter ignores case, so the memo file is found however its extension was
             // written.
             const QStringList memos = QDir(rutaZtemp({})).entryList({QStringLiteral("GRUPOST.DBT")});
             ASSERT_EQ(memos.size(), 1);
             QFile archivo(rutaZtemp(memos[0]));
             ASSERT_TRUE(archivo.open(QIODevice::ReadWrite));
             // ReadWrite does not truncate, so only the first four bytes of the memo file change.
             archivo.write(QByteArray(4, '\0'));
         }},
        {"room size that is no number", QStringLiteral("GRUPOST"),
         [this] {
             QList<dbase::FieldDef> definicion = campos(QStringLiteral("GRUPOST"));
             definicion << dbase::FieldDef::text("MAXALUM", 3);
             crear(*ztemp, QStringLiteral("GRUPOST"), definicion, {{{"ABREV", "1A"}, {"MAXALUM", "1x"}}});
         }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.danar();
        const QString archivo = rutaZtemp(caso.tabla + QStringLiteral(".DBF"));
        // Taken after the damage, so the later comparison shows that the import neither repairs
        // nor rewrites its source.
        const QByteArray antes = bytes(archivo);
        ventana.statusTexts.clear();
        try {
            ImportardatosGestion();
            ADD_FAILURE() << "the import went on";
        } catch (const dbase::DatabaseError &error) {
            EXPECT_TRUE(error.message().contains(caso.tabla, Qt::CaseInsensitive)) << error.message().toStdString();
        }
        EXPECT_EQ(bytes(archivo), antes);
        estadoRestaurado();
        // A damaged ASIGT left behind could stop the GRUPOST cases first, under the wrong table
        // name.
        QFile::remove(archivo);
    }
}

} // namespace
