#include "ProgramaImportacion.h"

#include "exchange/FormAsistenteExportar.h"
#include "exchange/OrdenExportar.h"

#include "core/Colocacion.h"

#include "platform/DialogoArchivo.h"
#include "platform/dbase/Database.h"
#include "support/DocumentoPrueba.h"
#include "platform/EjecutorDialogo.h"
#include "transfertool/Entrada.h"

#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class IntercambioCompletoTest : public ProgramaImportacion
{
protected:
    // The transfer tool's empty subject catalogue in folder.
    static void catalogo(const QString &folder)
    {
        dbase::Database base(QStringLiteral("CatalogoCompleto"), folder);
        base.createTable(QStringLiteral("RAICESMATERIAS.DBF"),
                         {{dbase::FieldDef::text("NOMBRE", 80), dbase::FieldDef::text("COD", 10),
                           dbase::FieldDef::text("CODLARGO", 10), dbase::FieldDef::text("NOTA", 20)},
                          {}});
    }

    // An export document of the administration system with one time frame
    // of six periods, one course of two units, one teacher, one room and one
    // subject, as C:\datos\raices.xml.
    void documentoRaices()
    {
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
        ASSERT_TRUE(QDir().mkpath(QFileInfo(datosRaices()).path()));
        QFile archivo(datosRaices());
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(xml);
    }

    QString datosRaices(const QString &nombre = QStringLiteral("raices.xml")) const
    {
        return QDir(raiz.path()).filePath(QStringLiteral("unidades/C/datos/") + nombre);
    }
};

// The whole intake of the transfer tool writes the exchange tables from an
// export document of the administration system; the import command reads
// them into a new document and builds its first solution.
TEST_F(IntercambioCompletoTest, AnIntakeBecomesADocumentWithASolution)
{
    {
        QTemporaryDir herramienta;
        catalogo(herramienta.path());
        documentoRaices();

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

// The real transfer tool, started by both wizards with its questions
// answered from a file: its intake becomes a document whose pieces are then
// placed, and its outlet turns the tables the export wrote into the
// administration system's import document.
TEST_F(IntercambioCompletoTest, TheTransferToolTakesThePlacedTimetableBackToTheAdministration)
{
    const QString herramienta = QDir(carpeta).filePath(QStringLiteral("TransZentosRaices"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TRANS_ZENTOS_RAICES), herramienta));
    catalogo(carpeta);
    documentoRaices();
    // Levels and courses typed in an earlier intake.
    intercambio(QStringLiteral("CURSOST2"), {{{"CLAVE", "C1"}, {"ESTUD", "1 ESO"}, {"NIVEL", "ESO"}, {"CURSO", "1"}}});

    const QString respuestas = QDir(raiz.path()).filePath(QStringLiteral("respuestas.txt"));
    {
        QFile archivo(respuestas);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        // The intake: the document, the recovery of the courses, the course
        // dialog's OK and the end; the outlet: the document and the end.
        archivo.write("archivo C:\\datos\\raices.xml\n"
                      "dialogo ControlCursos BitBtn1\n"
                      "mensaje 1\n"
                      "mensaje 1\n"
                      "archivo C:\\datos\\raices.xml\n"
                      "mensaje 1\n");
    }
    qputenv("ZENTOS_RESPUESTAS", respuestas.toLocal8Bit());

    elegir(25);
    importar();
    EXPECT_TRUE(vistoAsistente);
    EXPECT_EQ(LeerTransformado(), 1);
    ASSERT_TRUE(principal().HayMarcoSoluc());
    ASSERT_EQ(NGrupos, 2);
    ASSERT_EQ(NProfes, 1);

    // Ana teaches every piece, on a slot of her own: the first hours of the
    // week, day by day.
    int colocadas = 0;
    for (int i = 0; i <= UltimaSesion; ++i) {
        Sesion &s = *ObtenerSesion(i);
        if (s.Asig < 0 || s.Inicio >= 0)
            continue;
        for (int j = i;;) {
            Sesion &pieza = *ObtenerSesion(j);
            pieza.Prof = 0;
            if ((j = pieza.Siguiente) == i)
                break;
        }
        ColocarAnillo(i, IndiceSlot(colocadas % NumDias, 2 * (colocadas / NumDias)));
        ASSERT_GE(s.Inicio, 0) << i;
        ++colocadas;
    }
    EXPECT_EQ(colocadas, 8) << "four pieces a group";

    elegir<TFormAsistenteExportar>(26);
    MExportarClick(principal());
    qunsetenv("ZENTOS_RESPUESTAS");
    EXPECT_TRUE(vistoAsistente);
    EXPECT_EQ(LeerTransformado(), 1);

    QFile registro(respuestas + QStringLiteral(".log"));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    const QStringList vistas = QString::fromUtf8(registro.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(vistas.size(), 6) << vistas.join(u'\n').toStdString();
    EXPECT_TRUE(vistas[1].startsWith(QStringLiteral("dialogo: ControlCursos")));
    EXPECT_TRUE(vistas[2].startsWith(QStringLiteral("mensaje: Existen Niveles y Cursos"))) << vistas[2].toStdString();
    EXPECT_EQ(vistas[3], QStringLiteral("mensaje: Proceso finalizado"));
    EXPECT_EQ(vistas[5], QStringLiteral("mensaje: Proceso finalizado"));

    QFile resultado(datosRaices(QStringLiteral("ResultadoZentosraices.xml")));
    ASSERT_TRUE(resultado.open(QIODevice::ReadOnly));
    QFile referencia(QStringLiteral(REFERENCIAS "/ResultadoZentos-ida-y-vuelta.xml"));
    ASSERT_TRUE(referencia.open(QIODevice::ReadOnly));
    // The moment of the run is the tool's clock.
    const QString escrito = QString::fromUtf8(resultado.readAll())
                                .replace(QRegularExpression(QStringLiteral("fecha=\"[^\"]*\"")), QStringLiteral("fecha=\"\""));
    EXPECT_EQ(escrito.toStdString(), referencia.readAll().toStdString());
}

} // namespace
