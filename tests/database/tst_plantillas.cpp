/*
 * Checks the template folders kept under plantillas. The reset in SetUp makes a base set of table
 * files there and one template, general; CrearPlantilla gives a named folder the same files, and
 * ListaPlantillas reads the folders back. Since each test starts from that reset, general is part
 * of the expected lists.
 */
#include "DatabaseTestSupport.h"

#include "database/Plantillas.h"

#include <QFileInfo>

namespace {

class PlantillasTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ReiniciarTablas(datos);
    }

    QString plantilla(const QString &nombre) const { return ruta(QStringLiteral("plantillas/") + nombre); }
};

TEST_F(PlantillasTest, TheResetMakesTheBaseSetAndTheGeneralTemplate)
{
    for (const QString &sub : {QStringLiteral("plantillas"), QStringLiteral("plantillas/general")})
        for (const char *archivo : {"NomAsgpl.dbf", "NivCurPl.dbf", "AsigCurPl.DBF", "NomAsgpl.zix"})
            EXPECT_TRUE(QFileInfo::exists(ruta(sub + u'/' + QLatin1String(archivo))))
                << sub.toStdString() << ' ' << archivo;
    EXPECT_EQ(ListaPlantillas(carpeta), QStringList{QStringLiteral("general")});
}

TEST_F(PlantillasTest, AnExistingTemplateGetsOnlyTheBaseFilesItLacks)
{
    ASSERT_TRUE(QDir().mkpath(plantilla(QStringLiteral("ESO"))));
    // The text is no valid table, so it would be noticed at once if the base file were copied over
    // it.
    escribir(QStringLiteral("plantillas/ESO/NomAsgpl.dbf"), "de la escuela");

    ASSERT_TRUE(CrearPlantilla(carpeta, QStringLiteral("ESO")));

    EXPECT_EQ(bytes(QStringLiteral("plantillas/ESO/NomAsgpl.dbf")), "de la escuela");
    for (const char *archivo : {"NivCurPl.dbf", "AsigCurPl.DBF", "AsigCurPl.zix"})
        EXPECT_EQ(bytes(QStringLiteral("plantillas/ESO/") + QLatin1String(archivo)),
                  bytes(QStringLiteral("plantillas/") + QLatin1String(archivo)))
            << archivo;
}

// The same names are put to the check and to the creation, which must agree. Separators, dots, an
// empty name, a letter outside the code page and 41 characters are refused; 40 characters are
// still accepted.
TEST_F(PlantillasTest, NamesThatCannotBeATemplateFolderCreateNothing)
{
    for (const QString &nombre : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                                  QStringLiteral("a\\b"), QStringLiteral("\u4E2D"), QString(41, u'x')}) {
        SCOPED_TRACE(nombre.toStdString());
        EXPECT_FALSE(NombrePlantillaAdmisible(nombre));
        EXPECT_FALSE(CrearPlantilla(carpeta, nombre));
    }
    EXPECT_EQ(QDir(ruta(QStringLiteral("plantillas"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("general")});
    // The longest name and one with letters of the code page are kept whole.
    for (const QString &nombre : {QString(40, u'x'), QStringLiteral("Bachillerato \u00D1")}) {
        EXPECT_TRUE(CrearPlantilla(carpeta, nombre));
        EXPECT_TRUE(QFileInfo::exists(plantilla(nombre) + QStringLiteral("/NivCurPl.dbf")));
    }
}

// Left out are the hidden folder, the name of 41 characters, the plain file and the read-only
// folder. Sorting ignores case, so bach comes before ESO.
TEST_F(PlantillasTest, TheListHoldsWritableFoldersByNameWithoutRegardToCase)
{
    for (const char *nombre : {"bach", "ESO", ".oculta", "Primaria"})
        ASSERT_TRUE(QDir().mkpath(plantilla(QLatin1String(nombre))));
    ASSERT_TRUE(QDir().mkpath(plantilla(QString(41, u'y'))));
    escribir(QStringLiteral("plantillas/notas.txt"), "no es una carpeta");
    ASSERT_TRUE(QDir().mkpath(plantilla(QStringLiteral("fija"))));
    QFile::setPermissions(plantilla(QStringLiteral("fija")), QFile::ReadOwner | QFile::ExeOwner);
    // Asked of the system rather than assumed, since a privileged user can write despite the
    // permissions.
    const bool soloLectura = !QFileInfo(plantilla(QStringLiteral("fija"))).isWritable();

    QStringList esperada{QStringLiteral("bach"), QStringLiteral("ESO"), QStringLiteral("general"),
                         QStringLiteral("Primaria")};
    if (!soloLectura) // run as a user who may write anywhere
        esperada.insert(2, QStringLiteral("fija"));
    EXPECT_EQ(ListaPlantillas(carpeta), esperada);
    QFile::setPermissions(plantilla(QStringLiteral("fija")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
