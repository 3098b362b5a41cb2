/*
 * Checks ImportarDatosGrupos against the tables the organiser leaves in the exchange folder. A
 * test writes groups (GRUPOST), group types (TIPGRUP), weekly hours (ASIGCURT) and connections
 * (CONEX with its index), runs the import, and reads back the class lines in asig.dbf, the groups
 * in grup.DBF and the numbers written into CONEX. The tables must exist before the import runs,
 * and their rows are tied together by keys built from other columns, so a change to one helper's
 * values usually needs a matching change in the others.
 */
#include "ImportacionPrueba.h"

#include "exchange/Importadores.h"

#include "platform/dbase/DbError.h"
#include "platform/dbase/MdxTestSupport.h"

#include <algorithm>

namespace {

// Width of the TNCCON field and also of its index tag; the two must agree, because the index keys
// are padded with blanks to this width.
constexpr int AnchoClave = 12;

// One row of TIPGRUP. tncg names the group by shift, level, course and letter run together, and
// tnc is the first part of a connection key. At most 20 slots fit, since tipos() defines no
// columns beyond ASIG20, CON20 and DIV20.
struct Tipo
{
    QByteArray tncg, tnc;
    // Subject, connection and division of the slots from the first.
    std::vector<std::array<QByteArray, 3>> casillas;
};

class OrganizadorTest : public ImportacionTest
{
protected:
    void SetUp() override
    {
        ImportacionTest::SetUp();
        // The expected sessions depend on these five days: 5 hours give "11111", one a day, while
        // 6 no longer fit that way and give "222".
        NumDias = 5;
    }

    void tipos(const std::vector<Tipo> &filas)
    {
        QList<dbase::FieldDef> definicion{dbase::FieldDef::text("TNCG", 11), dbase::FieldDef::text("TNC", 10)};
        for (int n = 1; n <= 20; ++n) {
            const QByteArray numero = QByteArray::number(n);
            definicion << dbase::FieldDef::text("ASIG" + numero, 10) << dbase::FieldDef::text("CON" + numero, 2)
                       << dbase::FieldDef::text("DIV" + numero, 2);
        }
        std::vector<Fila> valores;
        for (const Tipo &t : filas) {
            Fila fila{{"TNCG", t.tncg}, {"TNC", t.tnc}};
            // Only the slots given are filled in, under column numbers that start at 1; a row with
            // two slots says nothing about ASIG3 to ASIG20.
            for (std::size_t i = 0; i < t.casillas.size(); ++i) {
                const QByteArray numero = QByteArray::number(i + 1);
                fila["ASIG" + numero] = t.casillas[i][0];
                fila["CON" + numero] = t.casillas[i][1];
                fila["DIV" + numero] = t.casillas[i][2];
            }
            valores.push_back(fila);
        }
        crear(*ztemp, QStringLiteral("TIPGRUP"), definicion, valores);
    }

    void horas(const std::vector<Fila> &filas)
    {
        crear(*ztemp, QStringLiteral("ASIGCURT"),
              {dbase::FieldDef::text("NIVEL", 5), dbase::FieldDef::text("CURSO", 3), dbase::FieldDef::text("ASIG", 10),
               dbase::FieldDef::numeric("HORAS", 5, 1)},
              filas);
    }

    // CONEX with its production index on TNCCON, as the organiser leaves it.
    void conexiones(const std::vector<std::pair<QByteArray, int>> &filas)
    {
        std::vector<Fila> valores;
        QList<mdx::Entry> claves;
        for (const auto &[clave, numero] : filas) {
            valores.push_back({{"TNCCON", clave}, {"NCON", QByteArray::number(numero)}});
            // The number beside each key is its record's position in the table, counted from 1, so
            // it has to be taken before the entries are sorted. Rows T2A, T1A, T1C get 1, 2, 3 and
            // end up in the index as T1A 2, T1C 3, T2A 1.
            claves.append({clave.leftJustified(AnchoClave, ' '), int(claves.size()) + 1});
        }
        crear(*ztemp, QStringLiteral("CONEX"),
              {dbase::FieldDef::text("TNCCON", AnchoClave), dbase::FieldDef::numeric("NCON", 11)}, valores);
        std::sort(claves.begin(), claves.end(),
                  [](const mdx::Entry &a, const mdx::Entry &b) { return a.key < b.key; });
        QFile indice(rutaZtemp(QStringLiteral("CONEX.MDX")));
        ASSERT_TRUE(indice.open(QIODevice::WriteOnly));
        indice.write(mdx::write("CONEX", {{"TNCCON", "TNCCON", AnchoClave, claves}}));
        indice.close();
        QFile tabla(rutaZtemp(QStringLiteral("CONEX.DBF")));
        // Opened for reading too, because WriteOnly alone would empty the table just written.
        ASSERT_TRUE(tabla.open(QIODevice::ReadWrite));
        // Byte 28 of a dBASE header is the flag that tells the table has a production index.
        tabla.seek(28);
        tabla.write("\x01", 1);
    }

    // One group 1A of level ESO, course 1, with the group key M ESO 1 A.
    void grupoUnico() { intercambio(QStringLiteral("GRUPOST"), {grupo("1A", "A")}); }

    // Shift, level, course and letter together must spell the TNCG of a type: letter A gives
    // MESO1A, the key the tests pass to tipos().
    static Fila grupo(const QByteArray &abrev, const QByteArray &letra)
    {
        return {{"ABREV", abrev}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", letra}};
    }

    std::vector<QByteArray> asig(QByteArrayView campo) { return columna(QStringLiteral("asig.dbf"), campo); }

    // Gives the numbers in record order, not key order, so that they can be compared with the rows
    // as they were passed to conexiones().
    std::vector<QByteArray> numerosConex()
    {
        std::vector<QByteArray> valores;
        dbase::Table t(ztemp->name(), QStringLiteral("CONEX"));
        t.open();
        for (t.first(); !t.eof(); t.next())
            valores.push_back(t.fieldByName("NCON").asBytes());
        return valores;
    }
};

// Up to five hours become single sessions (4 gives 1111); above that they go in twos with a last 1
// for an odd hour (7 gives 2221). EF has two rows of hours, 5 and 9, and the first one counts.
TEST_F(OrganizadorTest, WeeklyHoursAreSplitBySessionsOfTheWeek)
{
    grupoUnico();
    tipos({{"MESO1A", "T1", {{"MAT", "", ""}, {"LEN", "", ""}, {"ING", "", ""}, {"EF", "", ""}}}});
    horas({{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", "4"}},
           {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "LEN"}, {"HORAS", "6"}},
           {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "ING"}, {"HORAS", "7"}},
           {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "EF"}, {"HORAS", "5"}},
           {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "EF"}, {"HORAS", "9"}}});
    conexiones({});
    ImportarDatosGrupos();
    EXPECT_EQ(asig("ASIG"), (std::vector<QByteArray>{"MAT", "LEN", "ING", "EF"}));
    EXPECT_EQ(asig("SESI"), (std::vector<QByteArray>{"1111", "222", "2221", "11111"}));
    EXPECT_EQ(asig("NHORAS"), (std::vector<QByteArray>{"4", "6", "7", "5"}));
    EXPECT_EQ(asig("GRUP"), std::vector<QByteArray>(4, "1A"));
    EXPECT_EQ(asig("N"), (std::vector<QByteArray>{"1", "2", "3", "4"}));
    EXPECT_EQ(asig("PROF"), std::vector<QByteArray>(4, ""));
    EXPECT_EQ(columna(QStringLiteral("grup.DBF"), "ABREV"), std::vector<QByteArray>{"1A"});
    EXPECT_EQ(dialogos, 1);
    estadoRestaurado();
}

// MAT appears twice in division 1 and gives one line, REL in divisions 1 and 2 gives two, and the
// blank slot gives none. FIS is left out because no row of GRUPOST matches MESO1C.
TEST_F(OrganizadorTest, ASubjectTwiceMakesALinePerDivision)
{
    intercambio(QStringLiteral("GRUPOST"), {grupo("1A", "A"), grupo("1B", "B")});
    tipos({{"MESO1A", "T1", {{"MAT", "", "1"}, {"MAT", "", "1"}, {"REL", "", "1"}, {"REL", "", "2"}, {"", "", ""}}},
           {"MESO1B", "T2", {{"MAT", "", "1"}}},
           {"MESO1C", "T3", {{"FIS", "", ""}}}});
    horas({});
    conexiones({});
    ImportarDatosGrupos();
    EXPECT_EQ(asig("ASIG"), (std::vector<QByteArray>{"MAT", "REL", "REL", "MAT"}));
    EXPECT_EQ(asig("GRUP"), (std::vector<QByteArray>{"1A", "1A", "1A", "1B"}));
    // Without hours for their level and course the lines have neither hours nor sessions.
    EXPECT_EQ(asig("NHORAS"), std::vector<QByteArray>(4, ""));
    EXPECT_EQ(asig("SESI"), std::vector<QByteArray>(4, ""));
}

// The key is the type's TNC followed by the slot's letter: T1 and A make T1A, first in key order,
// hence number 1. T1B is not in CONEX and ING has no letter, so both lines stay without a
// connection number or connection sessions.
TEST_F(OrganizadorTest, ASlotConnectionTakesTheNumberOfItsKey)
{
    grupoUnico();
    tipos({{"MESO1A", "T1", {{"MAT", "A", ""}, {"LEN", "B", ""}, {"ING", "", ""}}}});
    horas({{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", "3"}},
           {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "LEN"}, {"HORAS", "3"}},
           {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "ING"}, {"HORAS", "3"}}});
    conexiones({{"T2A", 0}, {"T1A", 0}, {"T1C", 0}});
    ImportarDatosGrupos();
    // In key order T1A, T1C, T2A.
    EXPECT_EQ(numerosConex(), (std::vector<QByteArray>{"3", "1", "2"}));
    EXPECT_EQ(asig("NCON"), (std::vector<QByteArray>{"1", "", ""}));
    EXPECT_EQ(asig("SESICON"), (std::vector<QByteArray>{"111", "", ""}));
}

TEST_F(OrganizadorTest, OnlyTheFirstConnectionsInKeyOrderAreNumbered)
{
    grupoUnico();
    // An empty TIPGRUP is still a table that exists, and the connections are numbered although no
    // class line comes out of it.
    tipos({});
    horas({});
    std::vector<std::pair<QByteArray, int>> filas;
    // 7 and 1200 share no factor, so each key from K0000 to K1199 appears once, out of order, and
    // the zero padding makes text order equal numeric order. Row 1 holds K0007 and becomes 8; row
    // 171 holds K1197, beyond the first 999, and keeps 5171.
    for (int i = 0; i < 1200; ++i)
        filas.push_back({"K" + QByteArray::number((i * 7) % 1200).rightJustified(4, '0'), 5000 + i});
    conexiones(filas);

    // The second round starts from the numbers the first one wrote and must arrive at the same
    // ones.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        ImportarDatosGrupos();
        const std::vector<QByteArray> numeros = numerosConex();
        for (int i = 0; i < 1200; ++i) {
            const int posicion = (i * 7) % 1200;
            EXPECT_EQ(numeros[std::size_t(i)], QByteArray::number(posicion < 999 ? posicion + 1 : 5000 + i));
        }
    }
}

// Here the test creates neither TIPGRUP nor ASIGCURT. The 7 in CONEX would turn into 1 if the
// connections were numbered, so equal bytes show that this step did not run.
TEST_F(OrganizadorTest, WithoutGroupTypesOnlyTheMasterDataComeIn)
{
    grupoUnico();
    conexiones({{"T1A", 7}});
    const QByteArray conexAntes = bytes(rutaZtemp(QStringLiteral("CONEX.DBF")));
    const QByteArray asigAntes = bytes(datos->Database.filePath(QStringLiteral("asig.dbf")));
    ImportarDatosGrupos();
    EXPECT_EQ(columna(QStringLiteral("grup.DBF"), "ABREV"), std::vector<QByteArray>{"1A"});
    EXPECT_EQ(bytes(rutaZtemp(QStringLiteral("CONEX.DBF"))), conexAntes);
    EXPECT_EQ(bytes(datos->Database.filePath(QStringLiteral("asig.dbf"))), asigAntes);
}

TEST_F(OrganizadorTest, AConnectionTableWithoutItsIndexStopsTheImport)
{
    struct Caso
    {
        const char *nombre;
        QByteArray indice;
    };
    for (const Caso &caso : {Caso{"no index file", {}},
                             Caso{"another tag", mdx::write("CONEX", {{"OTRA", "TNCCON", AnchoClave, {}}})}}) {
        SCOPED_TRACE(caso.nombre);
        grupoUnico();
        tipos({{"MESO1A", "T1", {{"MAT", "A", ""}}}});
        horas({{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", "3"}}});
        conexiones({{"T1A", 7}});
        // Only the index goes; the header flag set by conexiones() still says that the table has
        // one.
        QFile::remove(rutaZtemp(QStringLiteral("CONEX.MDX")));
        if (!caso.indice.isEmpty()) {
            QFile indice(rutaZtemp(QStringLiteral("CONEX.MDX")));
            ASSERT_TRUE(indice.open(QIODevice::WriteOnly));
            indice.write(caso.indice);
        }
        // Taken after the setup and compared after the exception: the import has to stop before it
        // writes any number into CONEX.
        const QByteArray conexAntes = bytes(rutaZtemp(QStringLiteral("CONEX.DBF")));
        // The window object lasts through both cases, so the texts of the first are dropped before
        // the second.
        ventana.statusTexts.clear();
        try {
            ImportarDatosGrupos();
            // Reports the failure without leaving the test, so the checks after the catch still
            // run.
            ADD_FAILURE() << "the import went on";
        } catch (const dbase::DatabaseError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("CONEX"), Qt::CaseInsensitive))
                << error.message().toStdString();
        }
        EXPECT_EQ(bytes(rutaZtemp(QStringLiteral("CONEX.DBF"))), conexAntes);
        estadoRestaurado();
    }
}

TEST_F(OrganizadorTest, HoursThatAreNoNumberStopTheImport)
{
    grupoUnico();
    tipos({{"MESO1A", "T1", {{"MAT", "", ""}}}});
    // Made by hand because horas() defines HORAS as numeric, and this case needs a text column
    // that can hold "1x".
    crear(*ztemp, QStringLiteral("ASIGCURT"),
          {dbase::FieldDef::text("NIVEL", 5), dbase::FieldDef::text("CURSO", 3), dbase::FieldDef::text("ASIG", 10),
           dbase::FieldDef::text("HORAS", 4)},
          {{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", "1x"}}});
    conexiones({});
    try {
        ImportarDatosGrupos();
        ADD_FAILURE() << "the import went on";
    } catch (const dbase::DatabaseError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("\"1x\" is not a valid number in field HORAS of table ASIGCURT."));
    }
    estadoRestaurado();
}

} // namespace
