/*
 * Checks ImportarDatosGestionM10, which fills the working tables of the program folder from tables
 * in its Import subfolder. The fixture starts with that subfolder empty, so a test decides what
 * the import finds by writing tables there. Afterwards the tests read columns of the working
 * tables to see which values are copied, which blanks or zeros get a default and which tables stay
 * as they were. The parameter dialog and the state left after success or an error are covered too.
 */
#include "ImportacionPrueba.h"

#include "exchange/Importadores.h"

#include "database/Catalogo.h"

#include "platform/dbase/DbError.h"

#include <QDirIterator>

namespace {

class ImportacionAntiguaTest : public ImportacionTest
{
protected:
    void SetUp() override
    {
        ImportacionTest::SetUp();
        // Only the tables a test writes lie in the Import folder.
        QDir carpeta(datos->Database.folder() + QStringLiteral("/Import"));
        for (const QString &archivo : carpeta.entryList(QDir::Files))
            ASSERT_TRUE(carpeta.remove(archivo));
        import = std::make_unique<dbase::Database>(QStringLiteral("PruebaImport"), carpeta.path());
    }
    void TearDown() override
    {
        import.reset();
        // import is released before the base class undoes its own set-up, the reverse of the order
        // in SetUp.
        ImportacionTest::TearDown();
    }

    // A table of the Import folder with the working table's layout.
    void tabla(const QString &nombre, const QString &trabajo, const std::vector<Fila> &filas)
    {
        // trabajo must be a name the catalogue knows, extension included, because the entry found
        // is used directly.
        crear(*import, nombre, ArchivoDeTrabajo(trabajo)->definicion.fields, filas);
    }

    std::unique_ptr<dbase::Database> import;
};

TEST_F(ImportacionAntiguaTest, TheParametersComeBeforeAnyTableAndAgainAfterARefusal)
{
    tabla(QStringLiteral("PROF"), QStringLiteral("prof.dbf"), {{{"ABREV", "ANA"}}});
    std::vector<bool> leidoAlPreguntar;
    setDialogoParametros([&] {
        // True would mean that prof.dbf already had rows when the question came up.
        leidoAlPreguntar.push_back(!columna(QStringLiteral("prof.dbf"), "ABREV").empty());
        EXPECT_FALSE(ventana.busy);
        // The entry was pushed just above, so size 1 is the first question: that one is sent back,
        // the second accepted.
        return leidoAlPreguntar.size() == 1 ? ParametrosOtraVez : ParametrosAceptados;
    });
    EXPECT_EQ(ImportarDatosGestionM10(), 1);
    EXPECT_EQ(leidoAlPreguntar, (std::vector<bool>{false, false}));
    EXPECT_EQ(columna(QStringLiteral("prof.dbf"), "ABREV"), std::vector<QByteArray>{"ANA"});
    EXPECT_TRUE(HorarioAbierto);
    estadoRestaurado();
}

TEST_F(ImportacionAntiguaTest, ClassLinesGetOneHourAndTheEmptyPatternWhenMissing)
{
    // MAT has 0 hours and gets 1, and its SESI of 22 gives way to 1. LEN has hours, so its SESI is
    // kept but cut from 15 to 14 digits, as the 16 of SESICON are.
    crear(*import, QStringLiteral("ASIG"), DefinicionAsigImport().fields,
          {{{"ASIG", "MAT"}, {"AULA", "A1"}, {"NHORAS", "0"}, {"SESI", "22"}, {"SESICON", "1234567890123456"}},
           {{"ASIG", "LEN"}, {"NHORAS", "4"}, {"SESI", "121212121212121"}, {"NCON", "3"}}});
    QList<dbase::FieldDef> conPatrones = DefinicionAsigImport().fields;
    ImportarDatosGestionM10();
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "NHORAS"), (std::vector<QByteArray>{"1", "4"}));
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "SESI"), (std::vector<QByteArray>{"1", "12121212121212"}));
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "SESICON")[0], "12345678901234");
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "NCON")[1], "3");
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "AULA0")[0], "A1");
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "CUAD1"), (std::vector<QByteArray>(2, QByteArray(200, '.'))));

    conPatrones << dbase::FieldDef::text("CUAD1", 200);
    // Now the layout has CUAD1: X is kept and the blank one gets the dots. Two values in the
    // result, not four, show that this import replaced the rows of the first.
    crear(*import, QStringLiteral("ASIG"), conPatrones,
          {{{"ASIG", "MAT"}, {"NHORAS", "2"}, {"CUAD1", "X"}}, {{"ASIG", "LEN"}, {"NHORAS", "2"}}});
    ImportarDatosGestionM10();
    EXPECT_EQ(columna(QStringLiteral("asig.dbf"), "CUAD1"), (std::vector<QByteArray>{"X", QByteArray(200, '.')}));
}

TEST_F(ImportacionAntiguaTest, TeachersWithoutDailyLimitsGetTheDefaults)
{
    // Zero counts as not given, so 5 and 2 take its place, while LUIS keeps 6 and 1.
    tabla(QStringLiteral("PROF"), QStringLiteral("prof.dbf"),
          {{{"ABREV", "ANA"}, {"MAXHDIA", "0"}, {"MINHDIA", "0"}, {"CUAD2", "..X"}},
           {{"ABREV", "LUIS"}, {"MAXHDIA", "6"}, {"MINHDIA", "1"}}});
    ImportarDatosGestionM10();
    EXPECT_EQ(columna(QStringLiteral("prof.dbf"), "MAXHDIA"), (std::vector<QByteArray>{"5", "6"}));
    EXPECT_EQ(columna(QStringLiteral("prof.dbf"), "MINHDIA"), (std::vector<QByteArray>{"2", "1"}));
    // The input rows set no N; it follows the row's position in steps of ten.
    EXPECT_EQ(columna(QStringLiteral("prof.dbf"), "N"), (std::vector<QByteArray>{"10", "20"}));
    EXPECT_EQ(columna(QStringLiteral("prof.dbf"), "CUAD2"), (std::vector<QByteArray>{"..X", QByteArray(200, '.')}));
}

TEST_F(ImportacionAntiguaTest, EachTableReplacesOnlyItsOwn)
{
    struct Caso
    {
        QString tabla, trabajo, otra;
    };
    for (const Caso &caso : {Caso{QStringLiteral("PROF"), QStringLiteral("prof.dbf"), QStringLiteral("aula.DBF")},
                             Caso{QStringLiteral("AULA"), QStringLiteral("aula.DBF"), QStringLiteral("prof.dbf")}}) {
        SCOPED_TRACE(caso.tabla.toStdString());
        tabla(caso.tabla, caso.trabajo, {{{"ABREV", "X1"}}});
        // Taken right before the import. In the second pass prof.dbf holds the X1 of the first, so
        // the comparison also covers rows imported earlier.
        const QByteArray otraAntes = bytes(datos->Database.filePath(caso.otra));
        ImportarDatosGestionM10();
        EXPECT_EQ(columna(caso.trabajo, "ABREV"), std::vector<QByteArray>{"X1"});
        EXPECT_EQ(bytes(datos->Database.filePath(caso.otra)), otraAntes);
        QFile::remove(import->filePath(caso.tabla));
    }
}

TEST_F(ImportacionAntiguaTest, SubjectNamesAndGroupsAreCopied)
{
    tabla(QStringLiteral("NOMASG"), QStringLiteral("Nomasg.dbf"),
          {{{"ABREV", "MAT"}, {"ABREV8", "MATES"}, {"NOMBRE", "Matematicas"}}});
    tabla(QStringLiteral("GRUP"), QStringLiteral("grup.DBF"),
          {{{"ABREV", "1A"}, {"NIVEL", "ESO"}, {"MAXALUM", "28"}, {"DESCRIP", "Primero"}}});
    ImportarDatosGestionM10();
    EXPECT_EQ(columna(QStringLiteral("Nomasg.dbf"), "ABREV8")[0], "MATES");
    EXPECT_EQ(columna(QStringLiteral("Nomasg.dbf"), "COLORFONDO")[0], QByteArray::number(ColorDefecto(0)));
    EXPECT_EQ(columna(QStringLiteral("grup.DBF"), "MAXALUM")[0], "28");
    EXPECT_EQ(columna(QStringLiteral("grup.DBF"), "DESCRIP")[0], "Primero");
    EXPECT_EQ(columna(QStringLiteral("grup.DBF"), "N")[0], "10");
}

TEST_F(ImportacionAntiguaTest, AMissingRequiredFieldStopsTheImport)
{
    QList<dbase::FieldDef> sinPref;
    // PREF alone is left out, so the rest of the layout gives the import no reason to stop.
    for (const dbase::FieldDef &campo : ArchivoDeTrabajo(QStringLiteral("aula.DBF"))->definicion.fields)
        if (campo.name != "PREF")
            sinPref.append(campo);
    crear(*import, QStringLiteral("AULA"), sinPref, {{{"ABREV", "A1"}}});
    EXPECT_THROW(ImportarDatosGestionM10(), dbase::DatabaseError);
    // The same check as after a successful import: leaving by an exception must restore as much.
    estadoRestaurado();
}

} // namespace
