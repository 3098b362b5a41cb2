/*
 * Starts the whole main window in a temporary folder and checks what a user would see: menus,
 * title, translations, the questions asked on closing, the status bar, styles and the tool bar.
 * The fixture sets the current folder before building VentanasPrograma, and destroying that object
 * writes the settings, so a test can reset it, start again and see what was kept. Part of the
 * state is global (RutaArchivo, the modified marks, the day names) and outlives the window, so the
 * fixture clears it or puts it back. Answers to message boxes are queued in ScriptedMessages
 * before the call that opens them.
 */
#include "shell/Config.h"
#include "shell/Documento.h"
#include "shell/Main.h"
#include "shell/TextosIdioma.h"

#include "document/ServiciosDocumento.h"

#include "core/Ajustes.h"
#include "core/Estructura.h"
#include "core/Programa.h"

#include "platform/Cp1252.h"
#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Makes the parent folders first, so a test can write into Estilos before anything has created it.
// A failed ASSERT only leaves this function; the calling test goes on.
void escribir(const QString &ruta, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The program started from a folder of its own, as a user starts it.
class VentanaPrincipal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        carpeta = raiz.path() + QStringLiteral("/Escuela");
        QDir().mkpath(carpeta);
        // Reading a language file writes over these global texts, so whole copies are taken here
        // for TearDown to put back.
        std::memcpy(dias, NombresDias, sizeof dias);
        std::memcpy(atencion, TituloAtencion, sizeof atencion);
        RutaArchivo.clear();
    }

    void TearDown() override
    {
        // The windows go first because their destruction writes the settings into the program's
        // folder. The current folder then moves out of raiz, which is removed when the fixture is
        // destroyed.
        ventanas.reset();
        QDir::setCurrent(anterior);
        RutaArchivo.clear();
        ArchivoModificado = 0;
        Modificado = 0;
        std::memcpy(NombresDias, dias, sizeof dias);
        std::memcpy(TituloAtencion, atencion, sizeof atencion);
    }

    // An empty directorio means carpeta. The program takes its folder from the current one, so
    // that is set before the windows are built. The reference lasts until ventanas is reset. On a
    // second start the new windows would be built before the assignment destroyed the old ones, so
    // a test that starts again resets ventanas first.
    TMainForm &arrancar(const QString &directorio = {})
    {
        QDir::setCurrent(directorio.isEmpty() ? carpeta : directorio);
        ventanas = std::make_unique<VentanasPrograma>();
        EXPECT_TRUE(ventanas->creadas());
        return ventanas->principal();
    }

    // Shown and active, as after start-up.
    TMainForm &arrancarVisible()
    {
        TMainForm &ventana = arrancar();
        ventana.show();
        activar(ventana);
        return ventana;
    }

    static void activar(QWidget &ventana)
    {
        ventana.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }

    // Finds a child by object name. An ASSERT cannot be used in a function that returns a value,
    // so a missing child is recorded as a failure and null comes back.
    template <typename T>
    static T *componente(TMainForm &ventana, const char *nombre)
    {
        T *c = ventana.findChild<T *>(QLatin1String(nombre));
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }

    QTemporaryDir raiz;
    QString carpeta;
    const QString anterior = QDir::currentPath();
    std::unique_ptr<VentanasPrograma> ventanas;
    char dias[MaxDias][21];
    char atencion[sizeof TituloAtencion];
};

TEST_F(VentanaPrincipal, ArrancaConElMenuDeInicioYLosPanelesPlegados)
{
    TMainForm &ventana = arrancarVisible();

    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Zentowin. Generador de horarios "));
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Zentowin  "));
    EXPECT_EQ(MainForm, &ventana);
    ASSERT_NE(MarcoDatos, nullptr);
    EXPECT_FALSE(MarcoDatos->isVisible());
    EXPECT_EQ(&mainWindowServices(), &ventana);

    for (const char *panel : {"PanelSBAbrir", "PanelSBGuardar", "PanelSBDatos", "PanelSBSoluc"})
        EXPECT_EQ(componente<QWidget>(ventana, panel)->isVisible(), QByteArrayView(panel) == "PanelSBAbrir") << panel;
    EXPECT_TRUE(componente<QMenuBar>(ventana, "MenuInicio")->isVisible());
    EXPECT_FALSE(componente<QMenuBar>(ventana, "MenuDatos")->isVisible());
    EXPECT_EQ(componente<QWidget>(ventana, "PanelSol")->height(), 5);
    EXPECT_EQ(componente<QWidget>(ventana, "PanelInfo")->width(), 5);
    EXPECT_GT(componente<QWidget>(ventana, "PanelDat")->height(), 300);

    // Only what the program can do already is offered.
    EXPECT_TRUE(componente<QAction>(ventana, "MSalir0")->isEnabled());
    for (const char *orden : {"MNuevo0", "MAbrir0", "MConfigurarplantillas0", "MAcercade0", "MAsistenteCombinarHorarios1", "MImprimir0"})
        EXPECT_TRUE(componente<QAction>(ventana, orden)->isEnabled()) << orden;
    for (const char *orden : {"MSalvarDatos", "MMarcoSoluciones", "MPonerTodas"})
        EXPECT_FALSE(componente<QAction>(ventana, orden)->isEnabled()) << orden;
    EXPECT_EQ(componente<QAction>(ventana, "MReorganizarAutomat")->isChecked(), ReorganizarAuto != 0);

    // The working tables were reset from reference copies made on the spot.
    EXPECT_TRUE(QDir(carpeta + QStringLiteral("/DBRefer")).exists());
    EXPECT_TRUE(QDir(carpeta + QStringLiteral("/plantillas/general")).exists());
    EXPECT_TRUE(QFile::exists(carpeta + QStringLiteral("/asig.dbf")));
    EXPECT_EQ(ArchivoAyuda, CarpetaPrograma + QStringLiteral("/zentowino18.chm"));

    // Destroying the window must clear MainForm and write the settings file, which is looked for
    // only afterwards.
    ventanas.reset();
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_TRUE(QFile::exists(carpeta + QStringLiteral("/ZENTOWIN.CFG")));
    EXPECT_NE(&mainWindowServices(), nullptr);
}

// Started in Escuela/Win32/RELEASE, the program must take Escuela as its folder: the last two
// parts go and the capitals of the rest stay. canonicalPath is used because the temporary folder
// may be reached through a symbolic link.
TEST_F(VentanaPrincipal, LaCarpetaDelProgramaPierdeLaDeDesarrolloYConservaSuCaja)
{
    const QString desarrollo = carpeta + QStringLiteral("/Win32/RELEASE");
    QDir().mkpath(desarrollo);
    arrancar(desarrollo);

    EXPECT_EQ(CarpetaPrograma, QDir(carpeta).canonicalPath());
    EXPECT_TRUE(QDir(carpeta + QStringLiteral("/DBRefer")).exists());
    ventanas.reset();
    EXPECT_TRUE(QFile::exists(carpeta + QStringLiteral("/ZENTOWIN.CFG")));
    EXPECT_FALSE(QFile::exists(desarrollo + QStringLiteral("/ZENTOWIN.CFG")));
}

TEST_F(VentanaPrincipal, ElTituloMuestraElDocumentoSinExtensionEnMinusculas)
{
    TMainForm &ventana = arrancar();
    // The title drops the extension and goes to lower case, path included, while NombreArchivo
    // keeps its capitals and loses the folders: the title ends in centro and NombreArchivo is
    // Centro.
    RutaArchivo = QStringLiteral("C:\\Horarios\\Centro.DAT");
    ReorganizarAuto = 0;
    // As the document reader asks for it.
    serviciosDocumento().PonerTitulo();
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Zentowin  c:\\horarios\\centro"));
    EXPECT_EQ(NombreArchivo, QStringLiteral("Centro"));
    EXPECT_FALSE(componente<QAction>(ventana, "MReorganizarAutomat")->isChecked());
    // TearDown does not touch ReorganizarAuto, so the test itself leaves it at 1.
    ReorganizarAuto = 1;

    RutaArchivo.clear();
    ventana.PonerTitulo();
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Zentowin  "));
}

// Only the texts a language file names are replaced: MNuevo0, the second day and TituloAdvertencia
// have no entry here and keep their Spanish.
TEST_F(VentanaPrincipal, CadaActivacionTraduceLaVentanaYLosTextosDelIdioma)
{
    const QString idioma = carpeta + QStringLiteral("/Castellano.IDI");
    escribir(idioma, "[Menu]\r\nMArchivos0=&Files\r\nMSalir0=&Quit\r\nLEstilos=Styles\r\n"
                     "[Otros]\r\nSLunes=Monday\r\nSDomingo=Sunday\r\nSAtencion=Attention\r\n");
    TMainForm &ventana = arrancarVisible();

    EXPECT_EQ(componente<QMenu>(ventana, "MArchivos0")->title(), QStringLiteral("&Files"));
    EXPECT_EQ(componente<QAction>(ventana, "MSalir0")->text(), QStringLiteral("&Quit"));
    EXPECT_EQ(componente<QLabel>(ventana, "LEstilos")->text(), QStringLiteral("Styles"));
    EXPECT_EQ(componente<QAction>(ventana, "MNuevo0")->text(), QStringLiteral("&Nuevo horario"));
    EXPECT_EQ(fieldBytes(NombresDias[0]), "Monday");
    EXPECT_EQ(fieldBytes(NombresDias[1]), "Martes");
    EXPECT_EQ(fieldBytes(NombresDias[6]), "Sunday");
    EXPECT_EQ(fieldBytes(TituloAtencion), "Attention");
    EXPECT_EQ(fieldBytes(TituloAdvertencia), "Advertencia");
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Zentowin  "));

    // After another window had the focus the day names and the window's
    // texts are read again.
    QWidget otra;
    otra.show();
    activar(otra);
    setField(NombresDias[0], "LUNES");
    // The new file has no [Otros] section, yet LUNES must turn into Monday again. The day name
    // therefore has to come from what was read earlier, while MSalir0 has to follow the file as it
    // is now.
    escribir(idioma, "[Menu]\r\nMSalir0=&Exit\r\n");
    activar(ventana);
    EXPECT_EQ(componente<QAction>(ventana, "MSalir0")->text(), QStringLiteral("&Exit"));
    EXPECT_EQ(fieldBytes(NombresDias[0]), "Monday");
}

// One way of closing the window: the two marks before it, the answers given in order, and what
// must come of it.
struct CasoCierre
{
    const char *nombre;
    std::uint8_t archivoModificado;
    std::uint8_t modificado;
    std::vector<int> respuestas;
    // When false, the document's path lies in a folder that does not exist, so saving it fails.
    bool carpetaExiste;
    bool cierra;
    bool guardado;
};

class CierreDeVentana : public VentanaPrincipal, public ::testing::WithParamInterface<CasoCierre>
{
};

// The answers are queued before close() because the boxes open inside that call. In
// GuardarFallaSigueAbierta, IDYES answers the question, the save fails for want of the folder,
// IDOK dismisses the error, and close() returns false with the window still visible.
TEST_P(CierreDeVentana, PreguntaPorElTrabajoSinGuardar)
{
    const CasoCierre &caso = GetParam();
    TMainForm &ventana = arrancar();
    const QString destino = carpeta + (caso.carpetaExiste ? QStringLiteral("") : QStringLiteral("/falta"));
    RutaArchivo = destino + QStringLiteral("/Centro.dat");
    ventana.PonerTitulo();
    ArchivoModificado = caso.archivoModificado;
    Modificado = caso.modificado;

    ScriptedMessages mensajes;
    for (int respuesta : caso.respuestas)
        mensajes.answer(respuesta);
    ventana.show();
    EXPECT_EQ(ventana.close(), caso.cierra);
    EXPECT_EQ(!ventana.isVisible(), caso.cierra);
    EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join(u'\n').toStdString();

    if (!caso.respuestas.empty()) {
        ASSERT_FALSE(mensajes.shown().empty());
        EXPECT_EQ(mensajes.shown()[0].text,
                  QStringLiteral("Archivo actual (Centro) ha sido modificado. \u00BFSalvar?"));
        EXPECT_EQ(mensajes.shown()[0].caption, QStringLiteral("Advertencia"));
        EXPECT_EQ(mensajes.shown()[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    }
    EXPECT_EQ(QFile::exists(RutaArchivo), caso.guardado);
    // What was not saved is still marked as not saved.
    const bool sinCambios = caso.archivoModificado == 0 && caso.modificado == 0;
    // Both marks may be zero only after a save or when they began so. With NoCierraSinGuardar the
    // window closes, no file appears and the marks stay set.
    EXPECT_EQ(ArchivoModificado == 0 && Modificado == 0, caso.guardado || sinCambios);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CierreDeVentana,
    ::testing::Values(CasoCierre{"SinCambios", 0, 0, {}, true, true, false},
                      CasoCierre{"SiGuarda", 1, 0, {IDYES}, true, true, true},
                      CasoCierre{"SoloLaSolucionCambiada", 0, 1, {IDYES}, true, true, true},
                      CasoCierre{"NoCierraSinGuardar", 1, 1, {IDNO}, true, true, false},
                      CasoCierre{"CancelarSigueAbierta", 1, 0, {IDCANCEL}, true, false, false},
                      // "Imposible abrir archivo." and the work stays open.
                      CasoCierre{"GuardarFallaSigueAbierta", 1, 0, {IDYES, IDOK}, false, false, false}),
    [](const ::testing::TestParamInfo<CasoCierre> &caso) { return caso.param.nombre; });

// FormCreate is given a reservation that fails. The window is built directly, not through
// arrancar, so that this function can be passed in.
TEST_F(VentanaPrincipal, SinMemoriaParaElNucleoAvisaYNoArranca)
{
    QDir::setCurrent(carpeta);
    ScriptedMessages mensajes;
    mensajes.answer(IDOK);
    {
        // The inner block destroys the window before the checks, since a window that started
        // normally writes its settings at that point.
        TMainForm ventana;
        EXPECT_FALSE(ventana.FormCreate([] { return false; }));
    }
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("MEMORIA INSUFICIENTE EN RESERVARTABLAS"));
    EXPECT_EQ(mensajes.shown()[0].caption, QStringLiteral("Atenci\u00F3n"));
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_TRUE(mensajes.problems().isEmpty());
    // The settings were never read, so they are not written over either.
    EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("/ZENTOWIN.CFG")));
}

TEST_F(VentanaPrincipal, LaSesionEnManoVaAlTercerPanelEnRojo)
{
    TMainForm &ventana = arrancarVisible();
    const QList<QLabel *> paneles = ventana.findChild<QStatusBar *>(QStringLiteral("StatusLine"))->findChildren<QLabel *>();
    ASSERT_EQ(paneles.size(), 2);
    QLabel *panel2 = paneles[1];

    // The text arrives as Windows-1252 bytes: \xBD is the one half sign and must come out as
    // U+00BD.
    mainWindowServices().setSessionText("Asig: MAT  Grup: 1A  Prof: P1  Aula: A1  Ses: 1\xBD  Tipo:  (Sin colocar)");
    EXPECT_EQ(panel2->text(), QStringLiteral("Asig: MAT  Grup: 1A  Prof: P1  Aula: A1  Ses: 1\u00BD  Tipo:  (Sin colocar)"));
    EXPECT_EQ(panel2->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(panel2->font().bold());
    EXPECT_TRUE(paneles[0]->text().isEmpty());
    mainWindowServices().setSessionText({});
    EXPECT_TRUE(panel2->text().isEmpty());

    // A new text is painted at once; the same text again paints nothing.
    QCoreApplication::processEvents();
    struct Pintadas : QObject
    {
        int n = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            n += e->type() == QEvent::Paint;
            return false;
        }
    } pintadas;
    panel2->installEventFilter(&pintadas);
    mainWindowServices().setSessionText("Asig: MAT");
    // No events are processed between the call and the check, so the paint must happen inside
    // setSessionText and not wait for the event loop.
    EXPECT_EQ(pintadas.n, 1);
    mainWindowServices().setSessionText("Asig: MAT");
    EXPECT_EQ(pintadas.n, 1);
    EXPECT_EQ(panel2->text(), QStringLiteral("Asig: MAT"));
}

TEST_F(VentanaPrincipal, LasSugerenciasYElTrabajoDelNucleoVanAlPrimerPanel)
{
    TMainForm &ventana = arrancarVisible();
    auto *panel0 = ventana.findChild<QStatusBar *>(QStringLiteral("StatusLine"))->findChildren<QLabel *>().value(0);
    ASSERT_NE(panel0, nullptr);

    mainWindowServices().setStatusText(" - Trabajando . . . 2");
    EXPECT_EQ(panel0->text(), QStringLiteral(" - Trabajando . . . 2"));
    // The event Qt sends when the pointer moves onto a menu entry, sent here by hand. Its text
    // replaces the core's in the same panel.
    QStatusTipEvent sugerencia(QStringLiteral("Nuevo horario"));
    QApplication::sendEvent(&ventana, &sugerencia);
    EXPECT_EQ(panel0->text(), QStringLiteral("Nuevo horario"));

    mainWindowServices().setBusy(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    mainWindowServices().setBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A notice goes out only when at least 1000 ms have passed since the last one. After 50000 the
// call at 50999 gives nothing and 51000 gives the second; the jump from 52000 to 60000 gives one
// notice, not eight.
TEST_F(VentanaPrincipal, ElAvisoDeInactividadLlegaComoMuchoUnaVezPorSegundo)
{
    TMainForm &ventana = arrancarVisible();
    qint64 ahora = 50000;
    ventana.setRelojInactividad([&ahora] { return ahora; });
    QSignalSpy inactiva(&ventana, &TMainForm::Inactiva);
    // The loop about to wait, at these moments: what the dispatcher tells.
    const struct
    {
        qint64 ms;
        int avisos;
    } momentos[] = {{50000, 1}, {50001, 1}, {50999, 1}, {51000, 2}, {51500, 2}, {52000, 3}, {60000, 4}};
    for (const auto &m : momentos) {
        ahora = m.ms;
        emit QAbstractEventDispatcher::instance()->aboutToBlock();
        EXPECT_EQ(inactiva.count(), m.avisos) << m.ms;
    }
}

// Sheets follow Qt's own styles in the list, under their file names without the extension. An
// empty sheet is left out, hence one entry more than QStyleFactory has and not two.
TEST_F(VentanaPrincipal, LosEstilosIncluyenLasHojasDeLaCarpetaEstilos)
{
    escribir(carpeta + QStringLiteral("/Estilos/Oscuro.qss"), "QWidget { background: #202020; }");
    escribir(carpeta + QStringLiteral("/Estilos/Vacio.qss"), "");
    TMainForm &ventana = arrancar();
    auto *estilos = componente<QComboBox>(ventana, "CBEstilos");

    QStringList nombres;
    for (int i = 0; i < estilos->count(); ++i)
        nombres << estilos->itemText(i);
    EXPECT_EQ(nombres.size(), QStyleFactory::keys().size() + 1);
    EXPECT_EQ(nombres.last(), QStringLiteral("Oscuro"));
    EXPECT_EQ(estilos->currentIndex(), IndiceEstilo);

    estilos->setCurrentIndex(int(nombres.size()) - 1);
    EXPECT_EQ(IndiceEstilo, nombres.size() - 1);
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("#202020")));

    // The chosen sheet is the one in force at the next start.
    ventanas.reset();
    // Set to 0 after the settings were written, so the next start can select Oscuro only by
    // reading the choice back from them.
    IndiceEstilo = 0;
    estilos = componente<QComboBox>(arrancar(), "CBEstilos");
    EXPECT_EQ(estilos->currentText(), QStringLiteral("Oscuro"));
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("#202020")));

    // The application's sheet and IndiceEstilo outlive the window, so the first style is chosen
    // again before the test ends, which also checks that the sheet is taken away.
    estilos->setCurrentIndex(0);
    EXPECT_EQ(IndiceEstilo, 0);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

// The tool bar's buttons stay whole: where the window is too narrow for one
// row they wrap onto another, the bar growing with them, and the data and the
// solution buttons take the same rows, so that going from one work window to
// the other moves nothing below the bar. A window wide enough keeps the
// bar's single row.
TEST_F(VentanaPrincipal, LaBarraCabeEnLaVentanaYNoSaltaAlCambiarDeVentanaDeTrabajo)
{
    TMainForm &ventana = arrancarVisible();
    ventana.EntrarSoluc();
    ventana.BotonesPagina(true, true, true);
    QWidget *barra = componente<QWidget>(ventana, "SpeedBarInicio");
    QWidget *debajo = componente<QWidget>(ventana, "SplitVert");
    QWidget *datos = componente<QWidget>(ventana, "PanelSBDatos");
    QWidget *soluc = componente<QWidget>(ventana, "PanelSBSoluc");
    // The number of buttons that must be on show: those of the opening and saving panels plus
    // those of the work panel in use.
    const auto botones = [&](const QWidget *trabajo) {
        return componente<QWidget>(ventana, "PanelSBAbrir")->findChildren<QToolButton *>().size() +
               componente<QWidget>(ventana, "PanelSBGuardar")->findChildren<QToolButton *>().size() +
               trabajo->findChildren<QToolButton *>().size();
    };

    for (const int ancho : {2600, 1280, 1024, 800}) {
        SCOPED_TRACE(ancho);
        ventana.resize(ancho, 800);
        int alto = 0;
        // The height is taken on the first pass and must hold for the data buttons and then for
        // the solution buttons again.
        for (QWidget *trabajo : {soluc, datos, soluc}) {
            SCOPED_TRACE(trabajo->objectName().toStdString());
            datos->setVisible(trabajo == datos);
            soluc->setVisible(trabajo == soluc);
            // Lets the pending events run and then forces the layout, so that the geometry read
            // below belongs to this width and these panels.
            QTest::qWait(0);
            ventana.centralWidget()->layout()->activate();
            ASSERT_EQ(ventana.width(), ancho);
            EXPECT_LT(barra->geometry().bottom(), debajo->geometry().top());

            QList<QRect> ocupados;
            for (const QToolButton *boton : barra->findChildren<QToolButton *>()) {
                if (!boton->isVisibleTo(&ventana))
                    continue;
                const QRect sitio(boton->mapTo(barra, QPoint(0, 0)), boton->size());
                EXPECT_TRUE(barra->contentsRect().contains(sitio))
                    << boton->objectName().toStdString() << " at " << sitio.x() << "," << sitio.y() << " "
                    << sitio.width() << "x" << sitio.height() << " in a bar of " << barra->width() << "x"
                    << barra->height();
                EXPECT_GE(sitio.width(), boton->sizeHint().width()) << boton->objectName().toStdString();
                for (const QRect &otro : ocupados)
                    EXPECT_FALSE(sitio.intersects(otro)) << boton->objectName().toStdString();
                ocupados.append(sitio);
            }
            EXPECT_EQ(ocupados.size(), botones(trabajo));
            if (alto == 0)
                alto = barra->height();
            EXPECT_EQ(barra->height(), alto);
        }
        // At 2600 all fits in one row of 38 pixels; the other three widths must wrap and so give a
        // taller bar.
        if (ancho == 2600)
            EXPECT_EQ(alto, 38);
        else
            EXPECT_GT(alto, 38);
    }
}

} // namespace
