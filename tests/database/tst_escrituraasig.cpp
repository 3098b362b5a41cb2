#include "DatabaseTestSupport.h"

#include "database/EscrituraAsig.h"

#include "platform/dbase/Table.h"
#include "platform/dbase/WholeTableWrite.h"

#include <optional>
#include <utility>

namespace {

// Two whole writes of the class lines, the rows and then their numbers: each
// written at its commit, or, within a deferral, the second joining the first
// and the file written once when the deferral ends. The file ends the same.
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
        std::optional<EscrituraAsigAplazada> aplazada;
        if (aplazar)
            aplazada.emplace();
        {
            EscrituraAsig filas(datos.Database, datos.TablaAsig.tableName());
            for (const char *asig : {"MAT", "LEN"}) {
                datos.TablaAsig.append();
                datos.TablaAsig.fieldByName("ASIG").setBytes(asig);
                datos.TablaAsig.post();
            }
            filas.commit();
        }
        EXPECT_EQ(bytes(archivo) == vacia, aplazar);
        {
            EscrituraAsig numeros(datos.Database, datos.TablaAsig.tableName());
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

} // namespace
