#include "ProgramaImportacion.h"

#include "exchange/FormAsistenteExportar.h"
#include "exchange/OrdenExportar.h"

#include "shell/Main.h"
#include "shell/TextosIdioma.h"

#include "platform/Paths.h"
#include "platform/dbase/DbError.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>

namespace {

constexpr int Limite = 30000;

class OrdenExportarTest : public ProgramaImportacion
{
protected:
    void SetUp() override
    {
        ProgramaImportacion::SetUp();
        escuela();
        elegir(0);
        importar();
        ASSERT_TRUE(principal().HayMarcoSoluc());
    }

    void exportar() { MExportarClick(principal()); }

    QString exportado(const QString &archivo) const { return QDir(carpeta).filePath(QStringLiteral("Export/") + archivo); }

    bool esperarRegistro()
    {
        return QTest::qWaitFor([this] { return !registro().isEmpty(); }, Limite);
    }

    // Opening as the converter does: alone.
    static void abrirSolo(dbase::Database &base, const QString &tabla)
    {
        dbase::Table t(base.name(), tabla);
        t.setExclusive(true);
        t.open();
    }
};

// The command waits for a solution window; through its menu item it writes
// both sets of tables and opens the wizard, whose built-in choices end with
// a message and start nothing.
TEST_F(OrdenExportarTest, TheMenuItemWritesTheTablesAndZAdminEndsWithAMessage)
{
    auto *item = principal().findChild<QAction *>(QStringLiteral("MExportar"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(TieneOrden(*item));
    mensajes.answer(IDOK);
    bool vacia = false;
    alAbrirse<TFormAsistenteExportar>([&](TFormAsistenteExportar &a) {
        EXPECT_EQ(FormAsistenteExportar, &a);
        vacia = a.ItemElegido() == -1;
        a.ElegirItem(2);
        a.BSiguienteClick();
    });
    item->trigger();
    EXPECT_TRUE(vistoAsistente);
    EXPECT_TRUE(vacia);
    EXPECT_FALSE(FormAsistenteExportar);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("Proceso terminado"));
    EXPECT_EQ(mensajes.shown()[0].caption, QString::fromLatin1(TituloInformacion));
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_TRUE(registro().isEmpty());
    EXPECT_EQ(LeerTransformado(), 0);
    EXPECT_TRUE(QFileInfo(ztemp(QStringLiteral("SOLUC.DBF"))).isFile());
    // Under the name the working file has.
    EXPECT_TRUE(QFileInfo(exportado(QStringLiteral("Asig.dbf"))).isFile());
}

// Raíces starts its converter with "importar" once every table the command
// wrote is closed; the key ends the wait whatever it reads.
TEST_F(OrdenExportarTest, TheConverterFindsTheTablesClosedAndItsKeyEndsTheWait)
{
    for (const int valor : {1, -1}) {
        SCOPED_TRACE(valor);
        QFile::remove(QDir(carpeta).filePath(QStringLiteral("registro.txt")));
        convertidor(QStringLiteral("TransZentosRaices"), "esperar");
        elegir<TFormAsistenteExportar>(26, [&](TFormAsistenteExportar &) {
            ASSERT_TRUE(esperarRegistro());
            for (const char *tabla : {"SOLUC", "ASIGNOMT", "GRUPOST", "PROFT", "AULAT"})
                EXPECT_NO_THROW(abrirSolo(*carpetaZtemp, QLatin1String(tabla))) << tabla;
            EXPECT_NO_THROW(abrirSolo(DataMod->Database, QStringLiteral("soluc.DBF")));
            EscribirTransformado(valor);
        });
        exportar();
        EXPECT_TRUE(vistoAsistente);
        ASSERT_EQ(registro().size(), 1);
        EXPECT_EQ(registro()[0].section(u'|', 0, 0), QStringLiteral("TransZentosRaices importar 00000000"));
        EXPECT_TRUE(mensajes.shown().empty());
        for (qint64 pid : procesos())
            EXPECT_NE(::kill(pid_t(pid), 0), 0);
    }
}

// With nothing chosen nothing starts and only Cerrar ends the wait.
TEST_F(OrdenExportarTest, SiguienteWithNothingChosenWaitsForCerrar)
{
    bool visto = false;
    alAbrirse<TFormAsistenteExportar>([&](TFormAsistenteExportar &a) {
        QTimer::singleShot(300, &a, [&] {
            visto = true;
            EXPECT_EQ(a.Pagina, 2);
            EXPECT_TRUE(a.isVisible());
            EXPECT_FALSE(a.RadioGroup1->isVisible());
            EXPECT_TRUE(a.ProcesoExportar.Esperando());
            a.BCerrar->click();
        });
        a.BSiguienteClick();
    });
    exportar();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(registro().isEmpty());
    EXPECT_TRUE(mensajes.shown().empty());
}

// Anterior ends the converter and shows the first page with the key at 0;
// the wait goes on until a value is read.
TEST_F(OrdenExportarTest, AnteriorDuringTheWaitEndsTheConverterButNotTheWait)
{
    convertidor(QStringLiteral("TransZentosSeneca"), "esperar");
    bool visto = false;
    elegir<TFormAsistenteExportar>(8, [&](TFormAsistenteExportar &a) {
        ASSERT_TRUE(esperarRegistro());
        EscribirTransformado(5);
        a.BAnteriorClick();
        visto = true;
        EXPECT_EQ(::kill(pid_t(procesos().at(0)), 0), -1);
        EXPECT_EQ(a.Pagina, 1);
        EXPECT_TRUE(a.RadioGroup1->isVisible());
        EXPECT_EQ(LeerTransformado(), 0);
        EXPECT_TRUE(a.ProcesoExportar.Esperando());
        EscribirTransformado(1);
    });
    exportar();
    EXPECT_TRUE(visto);
    EXPECT_EQ(registro()[0].section(u'|', 0, 0), QStringLiteral("TransZentosSeneca importar 00000000"));
}

// "IES 2000" starts in its own folder, current for the start only.
TEST_F(OrdenExportarTest, IesTwoThousandLeavesTheCurrentFolderAsItWas)
{
    ASSERT_TRUE(QDir().mkpath(nativePath(QStringLiteral("c:\\zentoies"))));
    convertidor(QStringLiteral("ZentoIES"), "salir");
    const QString actual = QDir::currentPath();
    elegir<TFormAsistenteExportar>(5, [&](TFormAsistenteExportar &a) {
        ASSERT_TRUE(esperarRegistro());
        EXPECT_EQ(QDir::currentPath(), actual);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !a.ProcesoExportar.ProcesoVivo(); }, Limite));
        // Its exit tells nothing: the wait goes on.
        EXPECT_TRUE(a.isVisible());
        a.BCerrar->click();
    });
    exportar();
    ASSERT_EQ(registro().size(), 1);
    EXPECT_EQ(registro()[0].section(u'|', 1, 1), QDir(nativePath(QStringLiteral("c:\\zentoies"))).canonicalPath());
    EXPECT_EQ(QDir::currentPath(), actual);
    EXPECT_TRUE(mensajes.shown().empty());
}

// Cerrar on the first page leaves what the command wrote.
TEST_F(OrdenExportarTest, CerrarOnTheFirstPageKeepsTheWrittenTables)
{
    QFile::remove(ztemp(QStringLiteral("SOLUC.DBF")));
    alAbrirse<TFormAsistenteExportar>([](TFormAsistenteExportar &a) { a.BCerrar->click(); });
    exportar();
    EXPECT_TRUE(vistoAsistente);
    EXPECT_TRUE(QFileInfo(ztemp(QStringLiteral("SOLUC.DBF"))).isFile());
    EXPECT_TRUE(QFileInfo(exportado(QStringLiteral("soluc.DBF"))).isFile());
    EXPECT_TRUE(mensajes.shown().empty());
}

// A damaged exchange table or a copy that cannot be made is shown once, and
// the wizard does not open.
TEST_F(OrdenExportarTest, AWriterErrorIsShownOnceAndOpensNoWizard)
{
    const struct
    {
        const char *caso;
        std::function<void()> estropear;
        QString mensaje;
    } casos[] = {
        {"copia imposible",
         [this] { ASSERT_TRUE(QDir().mkpath(exportado(QStringLiteral("prof.dbf")))); },
         QStringLiteral("No se han podido copiar estos archivos:")},
        {"asignaturas cortadas",
         [this] {
             QDir().rmdir(exportado(QStringLiteral("prof.dbf")));
             QFile archivo(ztemp(QStringLiteral("ASIGNOMT.DBF")));
             ASSERT_TRUE(archivo.resize(archivo.size() - 60));
         },
         QStringLiteral("ASIGNOMT")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        caso.estropear();
        mensajes.answer(IDOK);
        const std::size_t antes = mensajes.shown().size();
        alAbrirse<TFormAsistenteExportar>([](TFormAsistenteExportar &a) { a.BCerrar->click(); });
        exportar();
        EXPECT_FALSE(vistoAsistente);
        ASSERT_EQ(mensajes.shown().size(), antes + 1);
        EXPECT_TRUE(mensajes.shown().back().text.contains(caso.mensaje, Qt::CaseInsensitive))
            << mensajes.shown().back().text.toStdString();
        EXPECT_EQ(mensajes.shown().back().flags, MB_OK | MB_ICONSTOP);
    }
}

} // namespace
