#include "ImportacionPrueba.h"

#include "exchange/Importadores.h"

#include "platform/DialogoArchivo.h"
#include "support/DocumentoPrueba.h"
#include "platform/EjecutorDialogo.h"
#include "transfertool/Entrada.h"

#include <QDialog>
#include <QTemporaryDir>

namespace {

class IntercambioCompletoTest : public ImportacionTest
{
};

// The transfer tool writes the exchange tables from an export document of
// the administration system, and the import reads them back.
TEST_F(IntercambioCompletoTest, TheTablesOfAnIntakeAreImported)
{
    {
        QTemporaryDir programa;
        const QString documento = raiz.filePath(QStringLiteral("C/datos/raices.xml"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(documento).path()));
        QList<QList<QByteArray>> tramos;
        for (int i = 0; i < 6; ++i)
            tramos.append({"c" + QByteArray::number(i), "H" + QByteArray::number(i), QByteArray::number(480 + 55 * i),
                           QByteArray::number(535 + 55 * i), "M"});
        QFile archivo(documento);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(documentoPrueba({{"JORNADAS_ESCOLARES", {}, {{"M", "Ma\xC3\xB1" "ana", "a", "b"}}},
                                       {"TRAMOS_HORARIOS", {}, tramos},
                                       {"ORIGENES", {}, {{"3", "01", "Horario lectivo"}}},
                                       {"NIVELES", {}, {}},
                                       {"CURSOS_NIVELES", {}, {}},
                                       {"AUTORIZACIONES", {}, {}}}));
        archivo.close();

        ScriptedFileDialogs dialogosArchivo;
        dialogosArchivo.choose(QStringLiteral("C:\\datos\\raices.xml"));
        const EjecutorDialogo anterior = setEjecutorDialogo([](QDialog &d) {
            d.reject();
            return int(QDialog::Rejected);
        });
        TMForm form(QStringList{}, programa.path(), std::make_unique<TransferenciasRaices>());
        mensajes.answer(IDOK);
        form.EjecutarTransferencia(
            [&] { Entrada(form).ejecutar({&Entrada::ImportarTramos, &Entrada::ImportarCatalogos}); });
        setEjecutorDialogo(anterior);
        ASSERT_EQ(mensajes.shown().back().text, QStringLiteral("Proceso finalizado"));
        EXPECT_TRUE(dialogosArchivo.problems().isEmpty());
    }

    EXPECT_EQ(ImportardatosGestion(), 1);
    EXPECT_EQ(NumHoras, 6);
    EXPECT_EQ(QByteArray(MarcosHorarios[0][0].HORA, MarcosHorarios[0][0].LongHora), "08:00");
    EXPECT_EQ(QByteArray(MarcosHorarios[0][10].HORA, MarcosHorarios[0][10].LongHora), "12:35");
    EXPECT_EQ(QByteArray(MarcosHorarios[0][10].DURA, MarcosHorarios[0][10].LongDura), "55");
    EXPECT_STREQ(MarcosHorarios[0][2].TEXTO, "H1");
    EXPECT_EQ(columna(QStringLiteral("Concierto"), "CODCONC"), std::vector<QByteArray>{"01"});
    EXPECT_EQ(columna(QStringLiteral("Concierto"), "DESCCONC"), std::vector<QByteArray>{"Horario lectivo"});
}

} // namespace
