#include "DatabaseTestSupport.h"

#include "database/EscrituraAplazada.h"
#include "database/Reinicio.h"

#include "platform/dbase/Table.h"
#include "platform/dbase/WholeTableWrite.h"

#include <optional>
#include <utility>

namespace {

// Two whole writes of the class lines, the rows and then their numbers: each
// written at its commit, or, within a deferral of the table (named in
// another case), the second joining the first and the file written once when
// the deferral ends. The file ends the same.
TEST_F(ProgramFolderTest, ADeferredWriteOfTheClassLinesReachesTheFileOnceAtItsEnd)
{
    const QString archivo = QStringLiteral("Asig.dbf");
    QByteArray sinAplazar;
    for (const bool aplazar : {false, true}) {
        SCOPED_TRACE(aplazar);
        CrearTablaAsig(datos);
        const QByteArray vacia = bytes(archivo);
        ASSERT_FALSE(vacia.isEmpty());
        datos.CargandoTablas = 1; // rows as a page filling writes them, without the row events
        datos.TablaAsig.open();
        std::optional<EscrituraAplazada> aplazada;
        if (aplazar)
            aplazada.emplace(datos.Database, QStringLiteral("asig.dbf"));
        {
            EscrituraEntera filas(datos.Database, datos.TablaAsig.tableName());
            for (const char *asig : {"MAT", "LEN"}) {
                datos.TablaAsig.append();
                datos.TablaAsig.fieldByName("ASIG").setBytes(asig);
                datos.TablaAsig.post();
            }
            filas.commit();
        }
        EXPECT_EQ(bytes(archivo) == vacia, aplazar);
        {
            EscrituraEntera numeros(datos.Database, datos.TablaAsig.tableName());
            const int campos[] = {datos.TablaAsig.fieldByName("N").index(), datos.TablaAsig.fieldByName("N2").index()};
            const std::pair<int, double> valores[] = {{1, 2}, {2, 1}};
            numeros.escritura().setNumbers(campos, valores);
            numeros.commit();
        }
        EXPECT_EQ(bytes(archivo) == vacia, aplazar);
        aplazada.reset();
        datos.TablaAsig.close();
        datos.CargandoTablas = 0;

        dbase::Table asig(datos.Database.name(), QStringLiteral("Asig"));
        asig.open();
        asig.setIndexName(QString());
        QList<QByteArray> filas;
        for (asig.first(); !asig.eof(); asig.next())
            filas << asig.fieldByName("ASIG").asBytes() + ' ' + asig.fieldByName("N").asBytes() + ' '
                         + asig.fieldByName("N2").asBytes();
        asig.close();
        EXPECT_EQ(filas, (QList<QByteArray>{"MAT 2 2", "LEN 1 1"}));
        if (aplazar)
            EXPECT_EQ(bytes(archivo), sinAplazar);
        else
            sinAplazar = bytes(archivo);
    }
}

// The class lines as the table reads them, in file order.
QList<QByteArray> asignaturas(TDataMod &datos)
{
    dbase::Table asig(datos.Database.name(), QStringLiteral("Asig"));
    asig.open();
    asig.setIndexName(QString());
    QList<QByteArray> filas;
    for (asig.first(); !asig.eof(); asig.next())
        filas << asig.fieldByName("ASIG").asBytes();
    return filas;
}

// Within a deferral of the class lines: a whole write of another table
// reaches its file at its commit; held rows dropped leave the class lines as
// their file has them, and the deferral then writes nothing.
TEST_F(ProgramFolderTest, ADeferralHoldsOnlyItsOwnTableAndDropsWhatItIsToldTo)
{
    ReiniciarTablas(datos);
    CrearTablaAsig(datos);
    const QString archivo = QStringLiteral("Asig.dbf");
    const QByteArray vacia = bytes(archivo);
    datos.CargandoTablas = 1;
    {
        const EscrituraAplazada aplazada(datos.Database, QStringLiteral("Asig"));
        datos.TablaAsig.open();
        {
            EscrituraEntera filas(datos.Database, datos.TablaAsig.tableName());
            datos.TablaAsig.append();
            datos.TablaAsig.fieldByName("ASIG").setBytes("MAT");
            datos.TablaAsig.post();
            filas.commit();
        }
        EXPECT_EQ(asignaturas(datos), QList<QByteArray>{"MAT"});

        datos.TablaProf.open();
        const QByteArray profesAntes = bytes(QStringLiteral("prof.dbf"));
        {
            EscrituraEntera profes(datos.Database, datos.TablaProf.tableName());
            datos.TablaProf.append();
            datos.TablaProf.fieldByName("ABREV").setBytes("ANA");
            datos.TablaProf.post();
            profes.commit();
        }
        EXPECT_NE(bytes(QStringLiteral("prof.dbf")), profesAntes) << "another table is written at its commit";
        datos.TablaProf.close();

        EscrituraAplazada::descartar(datos.Database, QStringLiteral("ASIG"));
        EXPECT_TRUE(asignaturas(datos).isEmpty());
        datos.TablaAsig.close();
    }
    datos.CargandoTablas = 0;
    EXPECT_EQ(bytes(archivo), vacia);
}

} // namespace
