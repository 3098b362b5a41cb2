#include "ProgramaImportacion.h"

#include "platform/DialogoArchivo.h"
#include "platform/dbase/Database.h"
#include "support/DocumentoPrueba.h"
#include "platform/EjecutorDialogo.h"
#include "transfertool/Entrada.h"

#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class IntercambioCompletoTest : public ProgramaImportacion
{
};

// The whole intake of the transfer tool writes the exchange tables from an
// export document of the administration system; the import command reads
// them into a new document and builds its first solution.
TEST_F(IntercambioCompletoTest, AnIntakeBecomesADocumentWithASolution)
{
    {
        QTemporaryDir herramienta;
        dbase::Database catalogo(QStringLiteral("CatalogoCompleto"), herramienta.path());
        catalogo.createTable(QStringLiteral("RAICESMATERIAS.DBF"),
                             {{dbase::FieldDef::text("NOMBRE", 80), dbase::FieldDef::text("COD", 10),
                               dbase::FieldDef::text("CODLARGO", 10), dbase::FieldDef::text("NOTA", 20)},
                              {}});
        QList<QList<QByteArray>> tramos;
        for (int i = 0; i < 6; ++i)
            tramos.append({"c" + QByteArray::number(i), "H" + QByteArray::number(i), QByteArray::number(480 + 55 * i),
                           QByteArray::number(535 + 55 * i), "M"});
        // Every class line of the intake names activity 1, the regular
        // teaching, which the export lists among its activities.
        QByteArray xml = documentoPrueba({{"CURSO", {"2018", "01/09/2018", "30/06/2019"}, {}},
                                          {"CURSOS_DEL_CENTRO", {}, {{"C1", "1 ESO"}}},
                                          {"ACTIVIDADES", {}, {{"S", "1", "Docencia", "S", "S"}, {"N", "7", "Guardia", "S", "N"}}},
                                          {"EMPLEADOS", {}, {{"E1", "", "Lengua", "Ana", "Gil", "Ruiz"}}},
                                          {"DEPENDENCIAS", {}, {{"A1", "Aula 1"}}},
                                          {"UNIDADES", {}, {{"U1", "x", "C1"}, {"U2", "x", "C1"}}},
                                          {"JORNADAS_ESCOLARES", {}, {{"M", "Ma\xC3\xB1" "ana", "a", "b"}}},
                                          {"TRAMOS_HORARIOS", {}, tramos},
                                          {"ORIGENES", {}, {{"3", "01", "Horario lectivo"}}},
                                          {"NIVELES", {}, {{"12", "ESO", "Secundaria"}}},
                                          {"CURSOS_NIVELES", {}, {{"7", "12"}}},
                                          {"AUTORIZACIONES", {}, {{"1", "2", "3", "4"}}}});
        xml.insert(xml.indexOf("</BLOQUE_DATOS>"),
                   "<grupo_datos seq=\"MATERIAS\"><grupo_datos><dato nombre_dato=\"X_OFERTAMATRIG\">C1</dato>"
                   "<dato nombre_dato=\"D_MATERIAC\">Lengua Castellana y Literatura</dato>"
                   "<dato nombre_dato=\"X_MATERIAOMG\">X1</dato></grupo_datos></grupo_datos>\n");
        const QString documento = QDir(raiz.path()).filePath(QStringLiteral("unidades/C/datos/raices.xml"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(documento).path()));
        QFile archivo(documento);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(xml);
        archivo.close();

        ScriptedFileDialogs dialogosArchivo;
        dialogosArchivo.choose(QStringLiteral("C:\\datos\\raices.xml"));
        const EjecutorDialogo ejecutorAnterior = setEjecutorDialogo([](QDialog &d) {
            // The course dialog: the one course gets its level and course.
            dbase::Table cursos(QStringLiteral("C:\\ZTEMP"), QStringLiteral("CURSOST"));
            cursos.open();
            cursos.first();
            cursos.edit();
            cursos.fieldByName("NIVEL").setBytes("ESO");
            cursos.fieldByName("CURSO").setBytes("1");
            cursos.post();
            d.reject();
            return int(QDialog::Rejected);
        });
        TMForm form(QStringList{}, herramienta.path(), std::make_unique<TransferenciasRaices>());
        mensajes.answer(IDOK);
        form.findChild<QPushButton *>(QStringLiteral("BExportar"))->click();
        setEjecutorDialogo(ejecutorAnterior);
        ASSERT_EQ(mensajes.shown().size(), 1u);
        ASSERT_EQ(mensajes.shown().back().text, QStringLiteral("Proceso finalizado"));
        EXPECT_TRUE(dialogosArchivo.problems().isEmpty());
    }

    elegir(0);
    importar();
    EXPECT_EQ(mensajes.shown().size(), 1u) << "no error box";
    EXPECT_EQ(NumHoras, 6);
    EXPECT_EQ(QByteArray(MarcosHorarios[0][10].HORA, MarcosHorarios[0][10].LongHora), "12:35");
    EXPECT_EQ(NGrupos, 2);
    EXPECT_EQ(NProfes, 1);
    EXPECT_EQ(NAsigs, 2);
    ASSERT_TRUE(MarcoDatos);
    EXPECT_TRUE(principal().HayMarcoSoluc()) << "the data check let the intake through";
    dbase::Table conciertos(DataMod->Database.name(), QStringLiteral("Concierto"));
    conciertos.open();
    conciertos.first();
    EXPECT_EQ(conciertos.fieldByName("DESCCONC").asBytes(), "Horario lectivo");
}

} // namespace
