/*
 * Exercises the reset, creation and copying of the program's dBase tables on real files in a
 * scratch folder, then compares bytes, structures, rows or file times. ReiniciarTablas is the
 * centre: many tests call it once to set the folder up, disturb something and call it again to see
 * what is restored and what is kept. Expected layouts largely come from the catalogue that the
 * program itself uses, so a change of definition there is followed here. CopiarTabla and
 * CopiarArchivo are tested by themselves too, and a plain CopiarTabla also serves as the yardstick
 * for what a reset must carry over. Tables opened by a test must be closed before it reads or
 * deletes their files directly.
 */
#include "DatabaseTestSupport.h"

#include "database/Catalogo.h"
#include "platform/dbase/IndexCatalog.h"
#include "platform/dbase/MdxTestSupport.h"

#include <QDateTime>
#include <QDir>

#include <QFileInfo>

#include <set>

namespace {

// The table must already be open and stays open afterwards. Fields other than campo keep what
// append() gave them, which one test uses to get blank keys.
void addRow(dbase::Table &tabla, const QByteArray &campo, const QByteArray &valor)
{
    tabla.append();
    tabla.fieldByName(campo).setBytes(valor);
    tabla.post();
}

} // namespace

TEST_F(ProgramFolderTest, ResetPutsTheWorkingTablesBackToTheReferenceCopies)
{
    // This first call makes the reference copies, so the second one has something to go back to.
    ReiniciarTablas(datos);
    datos.CargandoTablas = 1; // rows as a page filling writes them, without the row events
    datos.TablaProf.open();
    addRow(datos.TablaProf, "ABREV", "ANA");
    datos.TablaErrores.open();
    addRow(datos.TablaErrores, "TEXTO", "Error");
    // An index list left over from another layout of the file.
    escribir(QStringLiteral("errores.zix"), "TEXTO=TEXTO\n");

    // Two tables are still open with rows in them: the reset has to close them itself before it
    // can put their files back.
    ReiniciarTablas(datos);

    for (dbase::Table *tabla : datos.Tablas())
        EXPECT_FALSE(tabla->isActive()) << tabla->tableName().toStdString();
    for (const QString &nombre : {QStringLiteral("prof.dbf"), QStringLiteral("prof.zix"), QStringLiteral("Nomasg.dbf"),
                                  QStringLiteral("errores.dbf")}) {
        SCOPED_TRACE(nombre.toStdString());
        // Two empty results would compare equal, so emptiness is ruled out before the comparison
        // with the reference copy.
        EXPECT_FALSE(bytes(nombre).isEmpty());
        EXPECT_EQ(bytes(nombre), bytes(QStringLiteral("DBRefer/") + nombre));
    }
    EXPECT_FALSE(QFileInfo::exists(ruta(QStringLiteral("errores.zix"))));
    datos.TablaProfList.open();
    // TablaProfList reads the same file as TablaProf, so the row ANA added through the latter must
    // be gone here too.
    EXPECT_EQ(datos.TablaProfList.recordCount(), 0);
}

TEST_F(ProgramFolderTest, MissingReferenceCopiesAreMadeFromTheCatalogue)
{
    ReiniciarTablas(datos);
    // With the reference folder and one working table both gone, the second reset cannot copy aula
    // from anywhere and has to build it from its definition.
    ASSERT_TRUE(QDir(ruta(QStringLiteral("DBRefer"))).removeRecursively());
    ASSERT_TRUE(QFile::remove(ruta(QStringLiteral("aula.DBF"))));

    ReiniciarTablas(datos);

    std::set<QString> esperados, hechos;
    // Catalogue entries without enReferencia are left out of the expected set, so a surplus copy
    // fails the test just as a missing one does.
    for (const ArchivoCatalogo &archivo : CatalogoTrabajo())
        if (archivo.enReferencia)
            esperados.insert(archivo.nombre.toLower());
    // File names mix cases, as in Nomasg.dbf and aula.DBF. The filter ignores case by default, and
    // lowering both sets makes the names comparable.
    for (const QString &nombre : QDir(ruta(QStringLiteral("DBRefer"))).entryList({QStringLiteral("*.dbf")}))
        hechos.insert(nombre.toLower());
    EXPECT_EQ(hechos, esperados);
    EXPECT_FALSE(hechos.contains(QStringLiteral("nivcur.dbf")));
    datos.TablaAula.open();
    EXPECT_EQ(datos.TablaAula.indexName(), QStringLiteral("N"));
}

// Every table of the module finds its file and its default index once the
// reference copies, the course list and a template set are in place.
TEST_F(ProgramFolderTest, EveryModuleTableOpensWithItsDefaultIndex)
{
    ReiniciarTablas(datos);
    // The reset makes no course list, so it is created here from its catalogue definition. The
    // template tables below live in a folder of their own and need the same.
    datos.Database.createTable(QStringLiteral("NivCur"), ArchivoDeTrabajo(QStringLiteral("NivCur.DBF"))->definicion);
    ASSERT_TRUE(QDir().mkpath(datos.DatabasePlanti.folder()));
    for (const ArchivoCatalogo &archivo : CatalogoPlantilla())
        datos.DatabasePlanti.createTable(archivo.nombre, archivo.definicion);

    const std::vector<dbase::Table *> tablas = datos.Tablas();
    // Putting the pointers in a set makes a table listed twice count once, so 42 means 42
    // different tables. Adding a table to the module means changing this number.
    EXPECT_EQ(std::set<dbase::Table *>(tablas.begin(), tablas.end()).size(), 42u);
    for (dbase::Table *tabla : tablas) {
        SCOPED_TRACE(tabla->tableName().toStdString());
        EXPECT_NO_THROW(tabla->open());
        EXPECT_TRUE(tabla->isActive());
    }
    EXPECT_EQ(datos.TablaAsigEstruct.indexName(), QStringLiteral("PROF"));
    EXPECT_TRUE(datos.TablaAsigEstruct.filtered());
    EXPECT_FALSE(datos.TablaAsig.filtered());
}

TEST_F(ProgramFolderTest, ImportFolderKeepsTheUsersFilesAndGetsTheMissingOnes)
{
    ASSERT_TRUE(QDir().mkpath(ruta(QStringLiteral("Import"))));
    // The content is not even a valid table. It must survive byte for byte, so the reset may
    // neither replace it nor try to repair it.
    escribir(QStringLiteral("Import/prof.dbf"), "the user's teachers");
    ReiniciarTablas(datos);
    // Just the tag list is removed while grup's table stays, which shows that missing files are
    // filled in one by one and not per table.
    ASSERT_TRUE(QFile::remove(ruta(QStringLiteral("Import/grup.zix"))));

    ReiniciarTablas(datos);

    EXPECT_EQ(bytes(QStringLiteral("Import/prof.dbf")), "the user's teachers");
    EXPECT_EQ(bytes(QStringLiteral("Import/grup.zix")), bytes(QStringLiteral("grup.zix")));
    for (const char *nombre : {"Nomasg.dbf", "aula.DBF", "asig.dbf"})
        EXPECT_TRUE(QFileInfo::exists(ruta(QStringLiteral("Import/") + QLatin1String(nombre)))) << nombre;
    EXPECT_FALSE(QFileInfo::exists(ruta(QStringLiteral("Import/soluc.DBF"))));
}

// Start-up goes on when the reference or import folders cannot be made;
// the working tables then stay as they are.
TEST_F(ProgramFolderTest, FoldersThatCannotBeMadeLeaveTheTablesAsTheyAre)
{
    // A plain file already holding the folder's name makes creating the folder fail, whatever
    // rights the user running the test has.
    escribir(QStringLiteral("DBRefer"), "a file where the folder belongs");
    escribir(QStringLiteral("Import"), "a file where the folder belongs");
    escribir(QStringLiteral("prof.dbf"), "the user's own");

    EXPECT_NO_THROW(ReiniciarTablas(datos));

    EXPECT_EQ(bytes(QStringLiteral("prof.dbf")), "the user's own");
    EXPECT_EQ(bytes(QStringLiteral("Import")), "a file where the folder belongs");
}

// Each case puts a different asig file in the import folder and runs the reset. A table that has
// TIPOCON keeps its bytes; one without it, or one that cannot be read, is replaced by an empty
// table with the import definition.
TEST_F(ProgramFolderTest, ImportClassLinesWithoutTheConnectionTypeAreMadeAgain)
{
    dbase::Database import(QStringLiteral("PruebaImport"), ruta(QStringLiteral("Import")));
    const struct
    {
        const char *caso;
        QList<dbase::FieldDef> campos; // empty: a damaged file
        bool conservado;
    } casos[] = {
        {"working layout", ArchivoDeTrabajo(QStringLiteral("asig.dbf"))->definicion.fields, false},
        {"with TIPOCON", {dbase::FieldDef::text("ASIG", 6), dbase::FieldDef::text("TIPOCON", 1)}, true},
        {"damaged", {}, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(QDir().mkpath(import.folder()));
        if (c.campos.isEmpty()) {
            escribir(QStringLiteral("Import/asig.dbf"), "not a table");
        } else {
            import.createTable(QStringLiteral("asig"), {c.campos, {}});
            dbase::Table asig(import.name(), QStringLiteral("asig"));
            asig.open();
            addRow(asig, "ASIG", "MAT");
        }
        // The bytes are taken after the inner block has ended, so the table object that wrote the
        // row MAT no longer exists.
        const QByteArray antes = bytes(QStringLiteral("Import/asig.dbf"));

        ReiniciarTablas(datos);

        if (c.conservado) {
            EXPECT_EQ(bytes(QStringLiteral("Import/asig.dbf")), antes);
        } else {
            dbase::Table asig(import.name(), QStringLiteral("Asig"));
            asig.open();
            // The row MAT is not carried over: the old table is replaced, not converted.
            EXPECT_EQ(asig.recordCount(), 0);
            EXPECT_TRUE(dbase::sameStructure(asig.tableDef(), DefinicionAsigImport()));
            EXPECT_EQ(dbase::readIndexCatalog(asig.filePath()), DefinicionAsigImport().indexes);
        }
        // Clears the import folder so that the next case starts without the files this reset put
        // there.
        ASSERT_TRUE(QDir(import.folder()).removeRecursively());
    }
}

TEST_F(ProgramFolderTest, CrearTablaAsigMakesTheClassLineTableEmptyWithItsDefinition)
{
    const dbase::TableDef &definicion = ArchivoDeTrabajo(QStringLiteral("asig.dbf"))->definicion;
    // The first pass runs with no class line table in place. The second puts one there with a
    // 4-character ASIG field and a row, so both the old layout and the old row must disappear.
    for (const bool existia : {false, true}) {
        SCOPED_TRACE(existia);
        if (existia) {
            datos.Database.createTable(QStringLiteral("asig"), {{dbase::FieldDef::text("ASIG", 4)}, {}});
            dbase::Table vieja(datos.Database.name(), QStringLiteral("asig"));
            vieja.open();
            addRow(vieja, "ASIG", "MAT");
        }
        CrearTablaAsig(datos);
        datos.TablaAsig.open();
        EXPECT_EQ(datos.TablaAsig.recordCount(), 0);
        EXPECT_TRUE(dbase::sameStructure(datos.TablaAsig.tableDef(), definicion));
        EXPECT_EQ(datos.TablaAsig.indexName(), QStringLiteral("ASIG"));
        // Closed so that the next pass can create another table over the same file.
        datos.TablaAsig.close();
    }
}

TEST_F(ProgramFolderTest, TwoTablesOnOneFileSeeTheSameRowsAndAreEmptiedTogether)
{
    ReiniciarTablas(datos);
    datos.CargandoTablas = 1; // rows as a page filling writes them, without the row events
    datos.TablaProf.open();
    datos.TablaProfList.open();
    // Each table object adds one row, so a count of 2 through TablaProf shows that it sees the row
    // written through TablaProfList. ZOE goes in first, yet first() must give ANA: the list
    // follows its key and not the order of entry.
    addRow(datos.TablaProf, "ABREV", "ZOE");
    addRow(datos.TablaProfList, "ABREV", "ANA");
    EXPECT_EQ(datos.TablaProf.recordCount(), 2);
    datos.TablaProfList.first();
    EXPECT_EQ(datos.TablaProfList.fieldByName("ABREV").asBytes(), "ANA");

    // Both objects are closed before the file is emptied and opened again afterwards, so the
    // counts come from the file as it then stands.
    datos.TablaProf.close();
    datos.TablaProfList.close();
    datos.VaciarTabla(datos.TablaProf);
    datos.TablaProf.open();
    datos.TablaProfList.open();
    EXPECT_EQ(datos.TablaProf.recordCount(), 0);
    EXPECT_EQ(datos.TablaProfList.recordCount(), 0);
}

TEST(DataMod, DevelopmentBuildFolderWithUpperCaseFindsTheProgramFolder)
{
    // Declared before datos so that it is destroyed after it: the folder outlives the tables
    // opened inside it.
    QTemporaryDir tmp;
    const QString programa = tmp.filePath(QStringLiteral("Escuela/Zentos"));
    const QString actual = programa + QStringLiteral("/Win32/Release");
    ASSERT_TRUE(QDir().mkpath(actual));
    TDataMod datos(actual);
    // The build folder is Escuela/Zentos/Win32/Release, so the program folder is two levels up, at
    // Escuela/Zentos. The template and department folders hang from that one and not from the
    // build folder.
    EXPECT_EQ(datos.Database.folder(), programa);
    EXPECT_EQ(datos.DatabasePlanti.folder(), programa + QStringLiteral("/plantillas/general"));
    EXPECT_EQ(datos.DatabaseDepart.folder(), programa + QStringLiteral("/Departamentos"));

    ReiniciarTablas(datos);
    datos.TablaNomAsg.open();
    EXPECT_EQ(datos.TablaNomAsg.filePath(), programa + QStringLiteral("/Nomasg.dbf"));
}

TEST_F(ProgramFolderTest, CopiarArchivoMakesAnExactCopyOrLeavesTheTargetAlone)
{
    // The length is given because the data begins with a zero byte, which would otherwise end the
    // string at once. The line ending would show a copy made in text mode.
    escribir(QStringLiteral("origen.bin"), QByteArray("\x00\x1A\xBD\r\n", 5));
    // Longer than the origin, so a copy that overwrote the start without cutting the rest would
    // leave a tail behind.
    escribir(QStringLiteral("destino.bin"), "a longer old content");
    EXPECT_EQ(CopiarArchivo(ruta(QStringLiteral("destino.bin")), ruta(QStringLiteral("origen.bin"))), 1);
    EXPECT_EQ(bytes(QStringLiteral("destino.bin")), QByteArray("\x00\x1A\xBD\r\n", 5));

    // A missing origin gives 0, and the target still holds the five bytes of the copy before: it
    // must not be emptied before the origin is known to be readable.
    EXPECT_EQ(CopiarArchivo(ruta(QStringLiteral("destino.bin")), ruta(QStringLiteral("falta.bin"))), 0);
    EXPECT_EQ(bytes(QStringLiteral("destino.bin")), QByteArray("\x00\x1A\xBD\r\n", 5));
}

// A table already in place keeps its files: they are neither written nor
// synced again.
TEST_F(ProgramFolderTest, CopiarTablaLeavesAFileAlreadyInPlaceUntouched)
{
    const QByteArray bloque(64 * 1024, 'q');
    // Three bytes longer than the 65,536 of bloque, giving 65,539. Changing the last byte puts the
    // difference in that short tail, while changing byte 10 puts it near the start.
    const QByteArray grande = bloque + "qqq";
    QByteArray grandeOtroFinal = grande;
    grandeOtroFinal.back() = 'r';
    QByteArray grandeOtroBloque = grande;
    grandeOtroBloque[10] = 'r';
    const struct
    {
        const char *caso;
        QByteArray destino;
        QByteArray origen;
        bool intacto;
    } casos[] = {
        {"same bytes", QByteArray("\x00\x1A\xBD\r\n", 5), QByteArray("\x00\x1A\xBD\r\n", 5), true},
        {"same size, last byte differs", "abcde", "abcdf", false},
        {"same bytes past one block", grande, grande, true},
        {"same bytes filling one block exactly", bloque, bloque, true},
        {"one block exactly over that block and more", bloque, grande, false},
        {"the same start, one byte short", "abcd", "abcde", false},
        {"differs in the block after the first", grandeOtroFinal, grande, false},
        {"differs in the first block", grandeOtroBloque, grande, false},
        {"empty origin over an empty file", "", "", true},
    };
    ASSERT_TRUE(QDir().mkpath(ruta(QStringLiteral("origen"))));
    // Old enough that a file written again, which gets the present time, cannot be mistaken for
    // one left alone.
    const QDateTime antigua = QDateTime::currentDateTime().addDays(-3);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The table and its list of index tags alike.
        for (const char *nombre : {"/t.dbf", "/t.zix"}) {
            escribir(QStringLiteral("origen") + QLatin1String(nombre), c.origen);
            // mid(1) drops the leading slash, so "/t.dbf" in the origin folder is matched by
            // "t.dbf" in the working folder.
            escribir(QLatin1String(nombre).mid(1), c.destino);
            QFile destino(ruta(QLatin1String(nombre).mid(1)));
            // Setting a file time needs an open file, and ReadWrite opens it without truncating
            // the content just written.
            ASSERT_TRUE(destino.open(QIODevice::ReadWrite));
            ASSERT_TRUE(destino.setFileTime(antigua, QFileDevice::FileModificationTime));
        }
        // Takes the path of the table alone; the tag list beside it has to be found and handled by
        // the same call.
        CopiarTabla(carpeta, ruta(QStringLiteral("origen/t.dbf")));
        for (const char *nombre : {"t.dbf", "t.zix"}) {
            EXPECT_EQ(bytes(QLatin1String(nombre)), c.origen) << nombre;
            const QDateTime hora = QFileInfo(ruta(QLatin1String(nombre))).lastModified();
            // The content must be right in every case; the time tells whether it was already right
            // or had to be written. Both ways are checked, so a copy that wrongly skips a
            // differing file fails as well.
            EXPECT_EQ(hora == antigua, c.intacto) << nombre << " " << hora.toString(Qt::ISODateWithMs).toStdString();
        }
    }
}

// The converter tools read soluc with its dBase production index; the other
// working tables keep their tags to themselves.
TEST_F(ProgramFolderTest, TheSolutionTableCarriesItsProductionIndex)
{
    ReiniciarTablas(datos);
    EXPECT_EQ(QDir(carpeta).entryList({QStringLiteral("*.mdx")}, QDir::Files),
              QStringList{QStringLiteral("soluc.MDX")});
    EXPECT_EQ(bytes(QStringLiteral("soluc.MDX")), bytes(QStringLiteral("DBRefer/soluc.MDX")));
    // Byte 28 of a dBase table header is the flag that a production index goes with the table;
    // readers look there to know whether to open the .mdx file.
    EXPECT_EQ(bytes(QStringLiteral("soluc.DBF"))[28], 1);

    datos.TablaSoluc.open();
    for (const char *prof : {"RUIZ", "ABAD", "LUNA"})
        addRow(datos.TablaSoluc, "PROF", prof);
    // Closed before the index file is read directly, so that the three rows are in it.
    datos.TablaSoluc.close();
    QList<QByteArray> orden;
    // The rows went in as RUIZ, ABAD, LUNA, so the sorted result shows that the index was kept up
    // as they were added. Keys are trimmed before they are compared with the bare names.
    for (const mdx::Entry &e : mdx::walk(bytes(QStringLiteral("soluc.MDX")), "PROF"))
        orden.append(e.key.trimmed());
    EXPECT_EQ(orden, (QList<QByteArray>{"ABAD", "LUNA", "RUIZ"}));
    // ASIG was never filled in, yet the three rows must each have an entry: blank keys are indexed
    // too.
    EXPECT_EQ(mdx::walk(bytes(QStringLiteral("soluc.MDX")), "ASIG").size(), 3);

    // A copy takes the index along, and a table without one drops the old.
    const QString otra = tmp.filePath(QStringLiteral("Export"));
    ASSERT_TRUE(QDir().mkpath(otra));
    CopiarTabla(otra, ruta(QStringLiteral("soluc.DBF")));
    EXPECT_EQ(QDir(otra).entryList(QDir::Files),
              (QStringList{QStringLiteral("soluc.DBF"), QStringLiteral("soluc.MDX"), QStringLiteral("soluc.zix")}));
    // Another table is given the name soluc.DBF with no companions beside it. Copied over the
    // export, it must take away the .MDX and .zix there, which would describe a table that has
    // been replaced.
    ASSERT_TRUE(QFile::copy(ruta(QStringLiteral("errores.dbf")), tmp.filePath(QStringLiteral("soluc.DBF"))));
    CopiarTabla(otra, tmp.filePath(QStringLiteral("soluc.DBF")));
    EXPECT_EQ(QDir(otra).entryList(QDir::Files), QStringList{QStringLiteral("soluc.DBF")});
}

// A reset carries a reference table's companion files over as copying the
// table alone does, whatever the case of their names on either side.
TEST_F(ProgramFolderTest, ResetCarriesTheCompanionsOfATableAsCopyingItDoes)
{
    const struct
    {
        const char *caso;
        QString tabla;
        QStringList enReferencia, enTrabajo;
    } casos[] = {
        {"production index copied", "extra.dbf", {"extra.mdx"}, {}},
        {"production index named in another case copied", "extra.dbf", {"Extra.MDX"}, {}},
        {"table and production index in capitals", "EXTRA.DBF", {"EXTRA.MDX"}, {}},
        {"stale production index in another case dropped", "extra.dbf", {}, {"extra.MDX"}},
        {"production index named in another case on each side", "extra.dbf", {"EXTRA.Mdx"}, {"extra.mdx"}},
        {"tag list over one in another case", "extra.dbf", {"extra.zix"}, {"EXTRA.ZIX"}},
        {"no companions on either side", "extra.dbf", {}, {}},
        {"both companions, one already there", "extra.dbf", {"extra.MDX", "extra.zix"}, {"Extra.zix"}},
    };
    // Makes the reference folder, into which the cases below write their own files.
    ReiniciarTablas(datos);
    const QString trabajo = carpeta;
    // The table's files in the working folder, each with its bytes.
    const auto archivos = [&] {
        QStringList vistos;
        // The filter ignores case, so EXTRA.ZIX and extra.zix are both caught. Names are kept as
        // found, which makes a difference of case between the two ways of copying fail the
        // comparison.
        for (const QString &nombre : QDir(trabajo).entryList({QStringLiteral("extra.*")}, QDir::Files))
            vistos << nombre + u'=' + QString::fromLatin1(bytes(nombre));
        return vistos;
    };
    // Brings both folders to the same starting point, and so has to run before each of the two
    // ways of copying. An ASSERT that fails in here leaves just this lambda, not the test.
    const auto preparar = [&](const auto &c) {
        for (const QString &nombre : QDir(trabajo).entryList({QStringLiteral("extra.*")}, QDir::Files))
            ASSERT_TRUE(QFile::remove(ruta(nombre)));
        for (const QString &nombre : QDir(ruta(QStringLiteral("DBRefer"))).entryList({QStringLiteral("extra.*")}))
            ASSERT_TRUE(QFile::remove(ruta(QStringLiteral("DBRefer/") + nombre)));
        escribir(QStringLiteral("DBRefer/") + c.tabla, "tabla");
        // The text holds the origin and name of each file. After copying, "de referencia
        // extra.zix" and "viejo EXTRA.ZIX" tell a replaced companion from a stale one.
        for (const QString &nombre : c.enReferencia)
            escribir(QStringLiteral("DBRefer/") + nombre, "de referencia " + nombre.toLatin1());
        for (const QString &nombre : c.enTrabajo)
            escribir(nombre, "viejo " + nombre.toLatin1());
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        preparar(c);
        CopiarTabla(trabajo, ruta(QStringLiteral("DBRefer/") + c.tabla));
        // The plain copy's result is kept as the expected one, so no list of files has to be
        // written out for each case.
        const QStringList copiada = archivos();
        preparar(c);
        ReiniciarTablas(datos);
        EXPECT_EQ(archivos(), copiada);
    }
}

// The weight sets are the user's: no reset empties them, not even with an
// empty copy an earlier start left among the reference copies.
TEST_F(ProgramFolderTest, WeightSetsOutliveTheResetAndAreMadeWhenMissing)
{
    ReiniciarTablas(datos);
    datos.TablaConfGen.open();
    EXPECT_EQ(datos.TablaConfGen.recordCount(), 0);
    addRow(datos.TablaConfGen, "DESCRIP", "Mis pesos");
    datos.TablaConfGen.close();
    const ArchivoCatalogo *confgen = ArchivoDeTrabajo(QStringLiteral("confgen.DBF"));
    dbase::Database referencia(QStringLiteral("ZentosReferenciaVieja"), ruta(QStringLiteral("DBRefer")));
    // The first reset must not have put the weight sets among the reference copies. The empty one
    // is then made by hand, to stand for what an earlier start may have left.
    ASSERT_FALSE(referencia.tableExists(confgen->nombre));
    referencia.createTable(confgen->nombre, confgen->definicion);

    ReiniciarTablas(datos);

    datos.TablaConfGen.open();
    // Stops the test if the row is gone, since reading DESCRIP below needs a record.
    ASSERT_EQ(datos.TablaConfGen.recordCount(), 1);
    EXPECT_EQ(datos.TablaConfGen.fieldByName("DESCRIP").asBytes(), QByteArray("Mis pesos"));
    datos.TablaConfGen.close();

    // The table was closed just before, as an open file cannot be removed on Windows. With the
    // file gone, the reset has nothing of the user's to keep and makes an empty table.
    ASSERT_TRUE(QFile::remove(datos.TablaConfGen.filePath()));
    ReiniciarTablas(datos);
    datos.TablaConfGen.open();
    EXPECT_EQ(datos.TablaConfGen.recordCount(), 0);
}
