/*
 * Checks the exchange tables as another program would find them on disk: the code under test
 * creates tables through the dbase layer, and the results are read back from the raw DBF bytes or
 * the folder listing. The fixture points ZENTOS_ROOT at a temporary folder, so that C:\ZTEMP
 * becomes a real folder below it, and the tests share one database object for that folder. The
 * failure cases also check that nothing is left behind.
 */
#include "transfertool/TablasIntercambio.h"

#include "platform/dbase/DbaseTestSupport.h"
#include "platform/Paths.h"
#include "platform/dbase/DbError.h"

#include <QDir>

using namespace dbase;

namespace {

// Each test gets its own drive root with an empty exchange folder C:\ZTEMP.
class ExchangeFolderTest : public testing::Test
{
protected:
    // The old value of ZENTOS_ROOT must be read before it is overwritten. The separate flag is
    // needed because qgetenv gives an empty array both for an unset variable and for an empty one.
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        saved = qgetenv("ZENTOS_ROOT");
        hadRoot = qEnvironmentVariableIsSet("ZENTOS_ROOT");
        qputenv("ZENTOS_ROOT", temp.path().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(ztemp()));
    }

    void TearDown() override
    {
        if (hadRoot)
            qputenv("ZENTOS_ROOT", saved);
        else
            qunsetenv("ZENTOS_ROOT");
    }

    QString ztemp() const { return temp.path() + QStringLiteral("/C/ZTEMP"); }

    QByteArray bytes(const QString &file) const
    {
        QFile f(ztemp() + u'/' + file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir temp;
    QByteArray saved;
    bool hadRoot = false;
    // Built with the fixture, before SetUp changes ZENTOS_ROOT, so the tests rely on the path
    // being resolved at use and not at construction.
    Database carpeta{QStringLiteral("C:\\ZTEMP"), QStringLiteral("C:\\ZTEMP")};
};

// The contract with the other programs that share the folder, written out
// field by field: name, kind and width (C text, L logical, N number).
TEST_F(ExchangeFolderTest, EveryTableIsCreatedWithExactlyItsFields)
{
    const struct
    {
        const char *tabla;
        const char *campos;
    } cases[] = {
        {"ASIGNOMT", "COD C10, CODLARGO C10, NOMBRE C80, CODTAREA C10, ESTAREA L1, R_UNI_MAT C4"},
        {"PROFT", "ABREV C10, NOMBRE C80, DEPART C40, DNI N11.0, X_EMPLEADO C10, F_TOMAPOS C10, EMAIL C100"},
        {"AULAT", "ABREV C10, NOMBRE C80, EDIFICIO C1, MAXALUM N11.0, DEPCENTRO C10"},
        {"GRUPOST", "ABREV C10, TURNO C1, NIVEL C5, CURSO C3, GRUPO C2, CLAVE C10, CLAVECURSO C10, DESCRIP C80, "
                    "MARCO C1"},
        {"ASIGT", "CASIG C10, CPROF C10, CGRUP C10, CAULA C10, TURNO C1, NIVEL C5, CURSO C3, GRUPO C2, HORAS N19.6, "
                  "SESIONES C20, NCONEX C4, CLAVE C10, CLAVECURSO C10, CLAVEGRUPO C10, CTAREA C10, CORIGEN C20, "
                  "X_NIVCONPA N11.0"},
        {"DIASHORAST", "DIHO C10, CODDIHO C10, DIA C20, TEXTODIA C20, HORA C8, TEXTOHOR C15, HORADESDE C8, "
                       "HORAHASTA C8, MINUTOS C8, MARCO C1, MARCOXML C10"},
        {"ORIGENES_C", "X_CATORIHO N11.0, C_ORIHOR C20, D_ORIHOR C50"},
        {"PERIODOS", "CURSOANNO C4, F_INICIO C10, F_FIN C10"},
        {"CURSOST", "ABREV C3, TURNO C1, NIVEL C5, CURSO C3, CLAVE C10, ESTUD C80"},
        {"CURSOST2", "ABREV C3, TURNO C1, NIVEL C5, CURSO C3, CLAVE C10, ESTUD C80"},
        {"ASIGNOMT2", "COD C10, CODLARGO C10, NOMBRE C80, MATERIA C20, OFERTAMATR C20, CODTAREA C10, ESTAREA L1"},
        {"NIVELES_C", "X_NIVCONPA N11.0, C_NIVCON C30, D_NIVCON C55"},
        {"CUR_NIV_C", "X_OFERTAMA N11.0, X_NIVCONPA N11.0"},
        {"AUTORIZA_C", "X_ORIHORAC N11.0, X_ACTIVIDA N11.0, X_CATORIHO N11.0, X_NIVCONPA N11.0"},
    };
    EXPECT_EQ(TablasIntercambio().size(), std::size(cases));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tabla);
        const QString nombre = QString::fromLatin1(c.tabla);
        // A leftover index of another program must go with the old table.
        QFile mdx(ztemp() + u'/' + nombre.toLower() + QStringLiteral(".mdx"));
        ASSERT_TRUE(mdx.open(QIODevice::WriteOnly));
        mdx.close();
        CrearTablaIntercambio(carpeta, nombre);
        // The name filter ignores case, because QDir::CaseSensitive is not given, so a surviving
        // asignomt.mdx would be listed too. The dot in the pattern keeps ASIGNOMT2.DBF out of the
        // listing for ASIGNOMT.
        EXPECT_EQ(QDir(ztemp()).entryList({nombre + QStringLiteral(".*")}, QDir::Files, QDir::Name),
                  QStringList{nombre + QStringLiteral(".DBF")});
        const PlainTable plain = readPlain(bytes(nombre + QStringLiteral(".DBF")));
        QStringList campos;
        // Rebuilds the notation of the cases: decimals are added for type N only, so a numeric
        // field of length 11 without decimals gives N11.0 and a text field of length 10 gives C10.
        for (const PlainField &f : plain.fields)
            campos.append(QStringLiteral("%1 %2%3%4")
                              .arg(QString::fromLatin1(f.name), QChar::fromLatin1(f.type))
                              .arg(f.length)
                              .arg(f.type == 'N' ? QStringLiteral(".%1").arg(f.decimals) : QString()));
        EXPECT_EQ(campos.join(QStringLiteral(", ")).toStdString(), c.campos);
        EXPECT_EQ(plain.count, 0);
        EXPECT_EQ(plain.version, 3);
    }
}

TEST_F(ExchangeFolderTest, CreatingAgainLeavesOnlyTheSecondRunsRows)
{
    // Each pass creates the table under a lower-case name, opens it in capitals and adds one row.
    // If the second creation kept the old file, two rows would remain.
    for (const QByteArray &nombre : {QByteArray("Primero"), QByteArray("Segundo")}) {
        CrearTablaIntercambio(carpeta, QStringLiteral("aulat"));
        Table aulas(QStringLiteral("C:\\ZTEMP"), QStringLiteral("AULAT"));
        aulas.open();
        aulas.append();
        aulas.fieldByName("NOMBRE").setBytes(nombre);
        aulas.post();
    }
    const PlainTable plain = readPlain(bytes(QStringLiteral("AULAT.DBF")));
    ASSERT_EQ(plain.count, 1);
    // The record starts with the one-byte deletion mark, followed by the 10 bytes of ABREV, so
    // NOMBRE begins at offset 11.
    EXPECT_EQ(plain.records[0].mid(11, 7), "Segundo");
}

TEST_F(ExchangeFolderTest, TextsAreCutToTheirFieldAndLongNamesFindTheirField)
{
    CrearTablaIntercambio(carpeta, QStringLiteral("ASIGT"));
    CrearTablaIntercambio(carpeta, QStringLiteral("ASIGNOMT"));
    {
        Table asigt(QStringLiteral("C:\\ZTEMP"), QStringLiteral("ASIGT"));
        asigt.open();
        asigt.append();
        // DBF field names hold at most 10 characters, so the 14-character name must lead to
        // X_NIVCONPA. The number takes 11 characters with its sign and fills the N11.0 field
        // completely.
        asigt.fieldByName("X_NIVCONPAGLEG").setInt(-2147483647);
        asigt.fieldByName("HORAS").setDouble(2.5);
        asigt.post();
        EXPECT_EQ(asigt.fieldByName("x_nivconpagleg").asInt(), -2147483647);
        EXPECT_EQ(&asigt.fieldByName("X_NIVCONPAGLEG"), &asigt.fieldByName("X_NIVCONPA"));

        Table asignomt(QStringLiteral("C:\\ZTEMP"), QStringLiteral("ASIGNOMT"));
        asignomt.open();
        asignomt.append();
        asignomt.fieldByName("NOMBRE").setBytes(QByteArray(80, 'a') + "bcdef");
        asignomt.post();
        EXPECT_EQ(asignomt.fieldByName("NOMBRE").asBytes(), QByteArray(80, 'a'));
    }
    // Read after the block, when both table objects are gone. X_NIVCONPA is the last field, so its
    // value is the last 11 bytes of the record.
    const PlainTable plain = readPlain(bytes(QStringLiteral("ASIGT.DBF")));
    EXPECT_EQ(plain.fields.last().name, "X_NIVCONPA");
    EXPECT_EQ(plain.records[0].right(11), "-2147483647");
}

TEST_F(ExchangeFolderTest, OneFileWhateverTheSpelling)
{
    CrearTablaIntercambio(carpeta, QStringLiteral("PROFT"));
    // Gives the same folder a second name and a path without a drive letter. The table upper
    // reaches it by the name Zentowin, so this object has to outlive that table, which the order
    // of declaration ensures.
    Database actual(QStringLiteral("Zentowin"), QStringLiteral("\\ZTEMP"));
    ASSERT_TRUE(QFile::rename(ztemp() + QStringLiteral("/PROFT.DBF"), ztemp() + QStringLiteral("/proft.dbf")));
    EXPECT_TRUE(actual.tableExists(QStringLiteral("PROFT")));
    EXPECT_TRUE(QFileInfo::exists(nativePath(QStringLiteral("\\ZTEMP\\PROFT.DBF"))));

    Table upper(QStringLiteral("Zentowin"), QStringLiteral("PROFT"));
    Table small(QStringLiteral("C:\\ZTEMP"), QStringLiteral("proft"));
    upper.open();
    small.open();
    upper.append();
    upper.fieldByName("ABREV").setBytes("LUI");
    upper.post();
    // The row posted through one table object must be visible through the other, which was opened
    // before the row existed.
    EXPECT_EQ(small.recordCount(), 1);
    EXPECT_EQ(QDir(ztemp()).entryList(QDir::Files), QStringList{QStringLiteral("proft.dbf")});
}

TEST_F(ExchangeFolderTest, WithoutTheFolderEveryOperationFailsAndNoFolderAppears)
{
    ASSERT_TRUE(QDir(ztemp()).removeRecursively());
    EXPECT_THROW(CrearTablaIntercambio(carpeta, QStringLiteral("PROFT")), DatabaseError);
    Table tabla(QStringLiteral("C:\\ZTEMP"), QStringLiteral("PROFT"));
    EXPECT_THROW(tabla.open(), DatabaseError);
    EXPECT_THROW(carpeta.deleteTable(QStringLiteral("PROFT")), DatabaseError);
    EXPECT_THROW(carpeta.emptyTable(QStringLiteral("PROFT")), DatabaseError);
    EXPECT_FALSE(QFileInfo::exists(ztemp()));
}

TEST_F(ExchangeFolderTest, UnknownTableIsRefused)
{
    // SOLUC is not among the exchange tables; it must be refused without leaving a file.
    EXPECT_THROW(CrearTablaIntercambio(carpeta, QStringLiteral("SOLUC")), DatabaseError);
    EXPECT_TRUE(QDir(ztemp()).isEmpty());
}

} // namespace
