#include "shell/Config.h"
#include "shell/Documento.h"
#include "shell/Main.h"

#include "support/DocumentoAntiguo.h"
#include "support/EscuelaDocumento.h"
#include "support/QtPrinting.h"

#include "database/Error.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/DialogoArchivo.h"
#include "platform/IniFile.h"
#include "platform/Mensaje.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string registro; // what the fake windows were asked, in order

class DatosFalsos : public QWidget, public VentanaDatos
{
public:
    explicit DatosFalsos(QWidget *parent) : QWidget(parent) { registro += "datos "; }
    // A real window may still read the core as it goes.
    ~DatosFalsos() override { registro += NomAsgs.empty() ? "datos-sin-nucleo " : "datos-fuera "; }
    int ComprobarTodo() override
    {
        registro += "comprobar ";
        return HayErrores;
    }
    void Renumerar() override { registro += "renumerar "; }
    int Alto() const override { return 400; }
    int PosicionSplitErrores() const override { return split; }
    void SetPosicionSplitErrores(int posicion) override { split = posicion; }

    int split = 400;
};

class SolucFalsa : public QWidget, public VentanaSoluc
{
public:
    explicit SolucFalsa(QWidget *parent) : QWidget(parent)
    {
        // The commands of a solution window reach the core through it; a
        // freed one would be caught by AddressSanitizer.
        auto *celda = new QLineEdit(this);
        celda->setObjectName(QStringLiteral("celda"));
        registro += "soluc ";
    }
    void Refrescar() override { ++refrescos; }
    int refrescos = 0;
};

class FabricaFalsa : public FabricaMarcos
{
public:
    QWidget *CrearMarcoDatos(QWidget &principal) override { return new DatosFalsos(&principal); }
    QWidget *CrearMarcoSoluc(QWidget &principal) override { return new SolucFalsa(&principal); }
};

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

std::string problemas(const QStringList &lista)
{
    return lista.join(u'\n').toStdString();
}

// The program started in a folder of its own with fake work windows, its
// window 1000 x 700 on screen.
class VentanasTrabajo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        carpeta = QDir(raiz.path()).canonicalPath() + QStringLiteral("/Escuela");
        QDir().mkpath(carpeta);
        QDir::setCurrent(carpeta);
        setFabricaMarcos(&fabrica);
        ventanas = std::make_unique<VentanasPrograma>();
        ASSERT_TRUE(ventanas->creadas());
        ventana().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana()));
        // 1000 x 700 from frame to frame.
        ventana().resize(QSize(1000, 700) - (ventana().frameGeometry().size() - ventana().size()));
        QCoreApplication::processEvents();
        ASSERT_EQ(ventana().frameGeometry().size(), QSize(1000, 700));
        // As every document replacement does first.
        ventana().CerrarVentanas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        registro.clear();
    }

    void TearDown() override
    {
        EXPECT_TRUE(mensajes.problems().isEmpty()) << problemas(mensajes.problems());
        EXPECT_TRUE(dialogos.problems().isEmpty()) << problemas(dialogos.problems());
        ArchivoModificado = Modificado = 0;
        ventanas.reset();
        setFabricaMarcos(nullptr);
        QDir::setCurrent(anterior);
        RutaArchivo.clear();
        HayErrores = 0;
        HorarioAbierto = 0;
    }

    TMainForm &ventana() { return ventanas->principal(); }

    template <typename T = QObject>
    T *componente(const char *nombre)
    {
        T *c = ventana().findChild<T *>(QLatin1String(nombre));
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }

    bool activo(const char *nombre) { return componente(nombre)->property("enabled").toBool(); }

    // The small school saved as nombre in the program folder; the core
    // emptied again.
    QString guardarEscuela(const QString &nombre)
    {
        escuela::crear();
        const QString ruta = carpeta + u'/' + nombre;
        EXPECT_TRUE(SalvarArchivo(ruta));
        VaciarTablas();
        VaciarSolucion(true);
        return ruta;
    }

    // Opened with the open command, as the user does.
    void abrir(const QString &ruta)
    {
        dialogos.choose(ruta);
        ventana().FileOpen();
        ASSERT_EQ(RutaArchivo, ruta);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        registro.clear();
    }

    int altoPanelSol() { return componente<QWidget>("PanelSol")->height(); }

    QTemporaryDir raiz;
    QString carpeta;
    const QString anterior = QDir::currentPath();
    FabricaFalsa fabrica;
    std::unique_ptr<VentanasPrograma> ventanas;
    ScriptedMessages mensajes;
    ScriptedFileDialogs dialogos;
};

TEST_F(VentanasTrabajo, DiezVentanasDeSolucionComoMaximoYCadaUnaEnSuHueco)
{
    for (int i = 0; i < 11; ++i)
        ventana().CrearMarcoSoluc();
    // The first one made the data-entry window it needs.
    EXPECT_EQ(registro, "datos soluc soluc soluc soluc soluc soluc soluc soluc soluc soluc ");
    EXPECT_TRUE(activo("MMarcoSoluciones"));
    EXPECT_TRUE(activo("MSoluciones"));
    EXPECT_FALSE(activo("MExportar"));

    ASSERT_TRUE(ListaMarcoSoluc[0]);
    EXPECT_EQ(ListaMarcoSoluc[0]->parentWidget(), componente<QWidget>("PanelSol"));
    EXPECT_FALSE(ListaMarcoSoluc[0]->isWindow());
    for (int i = 1; i < MaxMarcosSoluc; ++i) {
        ASSERT_TRUE(ListaMarcoSoluc[std::size_t(i)]) << i;
        EXPECT_TRUE(ListaMarcoSoluc[std::size_t(i)]->isWindow()) << i;
        EXPECT_TRUE(ListaMarcoSoluc[std::size_t(i)]->windowFlags() & Qt::WindowStaysOnTopHint) << i;
        EXPECT_EQ(ListaMarcoSoluc[std::size_t(i)]->parentWidget(), &ventana()) << i;
        EXPECT_EQ(static_cast<SolucFalsa *>(ListaMarcoSoluc[std::size_t(i)].data())->refrescos, 1);
    }
    EXPECT_EQ(MarcoSoluc, ListaMarcoSoluc[9]);

    // Slot 3 closed and opened again: the new window takes slot 3.
    QWidget *tercera = ListaMarcoSoluc[3];
    tercera->close();
    EXPECT_FALSE(ventana().SolucAbierta(3));
    registro.clear();
    ventana().CrearMarcoSoluc();
    EXPECT_EQ(registro, "soluc ");
    EXPECT_NE(ListaMarcoSoluc[3], tercera);
    EXPECT_EQ(TagMarcoSoluc(ListaMarcoSoluc[3]), 3);
    EXPECT_EQ(ListaMarcoSoluc[3]->objectName(), QStringLiteral("MarcoSoluc_3"));

    ventana().CerrarVentanas();
    EXPECT_FALSE(MarcoDatos);
    EXPECT_FALSE(MarcoSoluc);
    for (const QPointer<QWidget> &marco : ListaMarcoSoluc)
        EXPECT_FALSE(marco);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : ventana().findChildren<QWidget *>())
        EXPECT_FALSE(dynamic_cast<SolucFalsa *>(w) || dynamic_cast<DatosFalsos *>(w));
}

TEST_F(VentanasTrabajo, AlTerminarLasVentanasSeVanAntesQueElNucleo)
{
    ventana().CrearMarcoDatos(0);
    ventana().CerrarVentanas(); // one pending, one open
    ventana().CrearMarcoDatos(0);
    registro.clear();
    ventanas.reset();
    EXPECT_EQ(registro, "datos-fuera datos-fuera ");
}

TEST_F(VentanasTrabajo, LaVentanaActualCerradaNoSeUsaMas)
{
    ventana().CrearMarcoSoluc();
    ventana().CrearMarcoSoluc();
    QPointer<QWidget> flotante = ListaMarcoSoluc[1];
    ASSERT_EQ(MarcoSoluc, flotante);

    flotante->close();
    EXPECT_EQ(ventana().MarcoSolucActual(), nullptr);
    EXPECT_FALSE(ventana().SolucAbierta(1));
    // Once the event loop ran the window is gone, and so is every pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(flotante);
    EXPECT_FALSE(MarcoSoluc);
    EXPECT_FALSE(ListaMarcoSoluc[1]);
    // With no floating window the panels follow the errors again.
    HayErrores = 1;
    ventana().AjustarPaneles();
    EXPECT_EQ(AltoPanelSol, 0);
    ventana().CerrarVentanas();
}

TEST_F(VentanasTrabajo, LosBotonesDeDisposicionYDatosReparteElMarco)
{
    ventana().CrearMarcoDatos(0);
    registro.clear();
    componente<QAbstractButton>("SBLayout1")->click();
    EXPECT_EQ(altoPanelSol(), 331);
    EXPECT_EQ(AltoPanelSol, 331);
    EXPECT_EQ(AltoPanelSolGuardado, 331);
    EXPECT_EQ(registro, "renumerar ");

    componente<QAbstractButton>("SBLayout3")->click();
    EXPECT_EQ(altoPanelSol(), 582);
    EXPECT_EQ(AltoPanelSolGuardado, 582);
    componente<QAbstractButton>("SBLayout2")->click();
    EXPECT_EQ(altoPanelSol(), 0);
    EXPECT_EQ(AltoPanelSolGuardado, 0);
    HayErrores = 1;
    componente<QAbstractButton>("SBLayout3")->click();
    EXPECT_EQ(altoPanelSol(), 0);
    HayErrores = 0;

    componente<QAbstractButton>("SBLayout1")->click();
    componente<QAction>("MMarcoDatos")->trigger();
    EXPECT_EQ(componente<QWidget>("PanelInfo")->width(), 500);
    EXPECT_EQ(AnchoPanelInfo, 500);
    EXPECT_EQ(altoPanelSol(), 0);
    EXPECT_EQ(AltoPanelSolGuardado, 0);

    // Settings that do not fit the window are fitted to it.
    AnchoPanelInfo = 0;
    AltoPanelSol = 900;
    LeerConfig(ConfigHorario, carpeta + QStringLiteral("/sin-ajustes.dat"));
    EXPECT_EQ(AnchoPanelInfo, 500);
    EXPECT_EQ(AltoPanelSol, 350);
    EXPECT_EQ(componente<QWidget>("PanelInfo")->width(), 500);
    EXPECT_EQ(altoPanelSol(), 350);
}

TEST_F(VentanasTrabajo, AjustarPanelesAbreLaListaDeErroresOLaCierra)
{
    ventana().CrearMarcoDatos(0);
    auto *datos = static_cast<DatosFalsos *>(MarcoDatos.data());
    AltoPanelSolGuardado = 200;

    HayErrores = 1;
    ventana().AjustarPaneles();
    EXPECT_EQ(datos->split, 250);
    EXPECT_EQ(AltoPanelSol, 0);
    EXPECT_EQ(altoPanelSol(), 0);

    HayErrores = 0;
    ventana().AjustarPaneles();
    EXPECT_EQ(datos->split, 400);
    EXPECT_EQ(AltoPanelSol, 200);
    EXPECT_EQ(altoPanelSol(), 200);

    // A floating solution window keeps everything where it is.
    ventana().CrearMarcoSoluc();
    ventana().CrearMarcoSoluc();
    HayErrores = 1;
    ventana().AjustarPaneles();
    EXPECT_EQ(datos->split, 400);
    EXPECT_EQ(AltoPanelSol, 200);
    ventana().CerrarVentanas();
}

TEST_F(VentanasTrabajo, ElFocoQueEntraEnLaSolucionCompruebaLosDatosUnaVez)
{
    ventana().CrearMarcoDatos(0);
    ventana().CrearMarcoSoluc();
    ventana().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana()));
    MarcoDatos->setFocusPolicy(Qt::StrongFocus);
    MarcoDatos->setFocus();
    registro.clear();

    auto *celda = ListaMarcoSoluc[0]->findChild<QLineEdit *>(QStringLiteral("celda"));
    celda->setFocus();
    ListaMarcoSoluc[0]->setFocus(); // moving within the panel checks nothing
    EXPECT_EQ(registro, "comprobar ");
}

struct CasoPregunta
{
    const char *nombre;
    std::uint8_t archivoModificado;
    std::uint8_t modificado;
    std::vector<int> respuestas;
    bool salvarFalla; // the document in hand lives in a folder that is gone
    bool abre;
    bool salvado;
};

class PreguntaAlAbrir : public VentanasTrabajo, public ::testing::WithParamInterface<CasoPregunta>
{
};

TEST_P(PreguntaAlAbrir, SeGuardaOSeDetieneAntesDeCerrarNada)
{
    const CasoPregunta &caso = GetParam();
    const QString nuevo = guardarEscuela(QStringLiteral("Nuevo.dat"));
    const QString viejo = guardarEscuela(QStringLiteral("Viejo.dat"));
    abrir(viejo);
    QPointer<QWidget> datosViejos = MarcoDatos;
    if (caso.salvarFalla) {
        RutaArchivo = carpeta + QStringLiteral("/falta/Viejo.dat");
        ventana().PonerTitulo();
    }
    const QString rutaVieja = RutaArchivo;
    ArchivoModificado = caso.archivoModificado;
    Modificado = caso.modificado;
    setField(ComentarioSoluc[1], "Cambiado"); // written only by a save
    const QByteArray antes = leer(viejo);
    // The working tables are reset from their reference copies.
    escribir(carpeta + QStringLiteral("/asig.dbf"), "estropeada");
    for (int r : caso.respuestas)
        mensajes.answer(r);
    if (caso.abre)
        dialogos.choose(nuevo);

    ventana().FileOpen();

    if (!caso.respuestas.empty()) {
        ASSERT_FALSE(mensajes.shown().empty());
        EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("Archivo actual (Viejo) ha sido modificado. \u00BFSalvar?"));
        EXPECT_EQ(mensajes.shown()[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    }
    EXPECT_EQ(leer(viejo) != antes, caso.salvado);
    if (caso.abre) {
        EXPECT_EQ(registro, "datos soluc ");
        EXPECT_EQ(RutaArchivo, nuevo);
        EXPECT_EQ(ventana().windowTitle(), QStringLiteral("Zentowin  ") + (carpeta + QStringLiteral("/nuevo")).toLower());
        EXPECT_EQ(fieldBytes(ComentarioSoluc[1]), "Datos de prueba");
        EXPECT_EQ(leer(carpeta + QStringLiteral("/asig.dbf")), leer(carpeta + QStringLiteral("/DBRefer/asig.dbf")));
        EXPECT_FALSE(componente<QAbstractButton>("SpeedButtonUndo")->isEnabled());
        EXPECT_TRUE(activo("MSalvarDatos"));
        EXPECT_EQ(ventana().Tag(), 0);
    } else {
        // Nothing changed: the same windows on the same document.
        EXPECT_EQ(registro, "");
        EXPECT_EQ(MarcoDatos, datosViejos);
        EXPECT_TRUE(MarcoDatos);
        EXPECT_EQ(RutaArchivo, rutaVieja);
        EXPECT_EQ(fieldBytes(ComentarioSoluc[1]), "Cambiado");
        EXPECT_EQ(leer(carpeta + QStringLiteral("/asig.dbf")), "estropeada");
        EXPECT_TRUE(dialogos.shown().size() == 1); // the first open's only
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PreguntaAlAbrir,
    ::testing::Values(CasoPregunta{"SinCambiosNoPregunta", 0, 0, {}, false, true, false},
                      CasoPregunta{"Cancelar", 1, 0, {IDCANCEL}, false, false, false},
                      CasoPregunta{"NoSalva", 1, 0, {IDNO}, false, true, false},
                      CasoPregunta{"SiSalva", 1, 0, {IDYES}, false, true, true},
                      // "Imposible abrir archivo." and nothing is closed.
                      CasoPregunta{"SalvarFalla", 1, 0, {IDYES, IDOK}, true, false, false},
                      CasoPregunta{"SoloLaSolucionCambiada", 0, 1, {IDNO}, false, true, false}),
    [](const auto &caso) { return std::string(caso.param.nombre); });

TEST_F(VentanasTrabajo, ElDialogoEmpiezaEnLaCarpetaDelIniYCancelarSoloCierraLasVentanas)
{
    const QString viejo = guardarEscuela(QStringLiteral("Viejo.dat"));
    abrir(viejo);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].kind, FileDialogRequest::Open);
    EXPECT_EQ(dialogos.shown()[0].filter, QStringLiteral("Archivos de datos de Zentos|*.dat"));
    // The folder of the document read is the next start.
    EXPECT_EQ(IniFile(RutaIniPrograma()).readString("Path", "Path", ""), toCp1252(carpeta));

    QDir().mkpath(carpeta + QStringLiteral("/Otra"));
    ASSERT_TRUE(writeIniString(RutaIniPrograma(), "Path", "Path", toCp1252(carpeta + QStringLiteral("/Otra"))));
    dialogos.cancel();
    ventana().FileOpen();
    ASSERT_EQ(dialogos.shown().size(), 2u);
    EXPECT_EQ(dialogos.shown()[1].folder, carpeta + QStringLiteral("/Otra"));
    EXPECT_FALSE(MarcoDatos);
    EXPECT_FALSE(MarcoSoluc);
    EXPECT_EQ(RutaArchivo, viejo);
    EXPECT_EQ(NNomAsgs, 3);
    EXPECT_TRUE(HorarioAbierto);
    EXPECT_TRUE(activo("MSalvarDatos"));
}

TEST_F(VentanasTrabajo, OtraExtensionSeRechazaSinCambiarLaRuta)
{
    const QString viejo = guardarEscuela(QStringLiteral("Viejo.dat"));
    abrir(viejo);
    const QByteArray carpetaAntes = fieldBytes(UltimaCarpeta);
    QDir().mkpath(carpeta + QStringLiteral("/Otra"));
    dialogos.choose(carpeta + QStringLiteral("/Otra/x.txt"));
    mensajes.answer(IDOK);

    ventana().FileOpen();

    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("La extensi\u00F3n debe ser  'DAT'"));
    EXPECT_EQ(mensajes.shown()[0].caption, QStringLiteral("Atenci\u00F3n"));
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(RutaArchivo, viejo);
    EXPECT_EQ(fieldBytes(UltimaCarpeta), carpetaAntes);
    EXPECT_TRUE(activo("MSalvarDatos"));
}

// An old document keeps its solution beside it: the open command asks for
// that file and reads it, or builds a new solution when the user declines.
TEST_F(VentanasTrabajo, UnDocumentoAntiguoPideSuSolucionOHaceUnaNueva)
{
    antiguo::legado::Datos datos;
    datos.letra = 'G';
    const QString documento = carpeta + QStringLiteral("/HORARIO.DAT");
    escribir(documento, antiguo::legado::datos(datos));
    antiguo::legado::Pieza pieza;
    pieza.inicio = 6;
    escribir(carpeta + QStringLiteral("/horario.r01"), antiguo::legado::solucion('G', {pieza}));

    dialogos.choose(documento);
    dialogos.choose(carpeta + QStringLiteral("/horario.r01"));
    ventana().FileOpen();
    ASSERT_EQ(dialogos.shown().size(), 2u);
    EXPECT_EQ(dialogos.shown()[1].filter,
              QStringLiteral("Archivos de soluciones de Zentos (HORARIO.R??)|HORARIO.R??"));
    EXPECT_EQ(registro, "datos soluc ");
    EXPECT_TRUE(SesionesCreadas);
    EXPECT_EQ(Sesiones[0].Inicio, 6);
    EXPECT_EQ(RutaSolucion, carpeta + QStringLiteral("/horario.r01"));

    // Declined: a new solution, after its question.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    registro.clear();
    dialogos.choose(documento);
    dialogos.cancel();
    mensajes.answer(IDYES);
    ventana().FileOpen();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("La soluci\u00F3n actual ser\u00E1 eliminada. \u00BF" "Continuar?"));
    EXPECT_TRUE(SesionesCreadas);
    EXPECT_EQ(Sesiones[0].Inicio, -1);
}

struct CasoIlegible
{
    const char *nombre;
    const char *mensaje;
    bool existe;
    int cortarA;     // bytes kept; -1 all
    char letra;      // the version letter written, 0 as saved
    bool conservaNucleo; // the document before is still in the core
};

class Ilegible : public VentanasTrabajo, public ::testing::WithParamInterface<CasoIlegible>
{
};

TEST_P(Ilegible, NoQuedaDocumentoQueSalvar)
{
    const CasoIlegible &caso = GetParam();
    const QString roto = guardarEscuela(QStringLiteral("Roto.dat"));
    const QString viejo = guardarEscuela(QStringLiteral("Viejo.dat"));
    QByteArray bytes = leer(roto);
    if (caso.cortarA >= 0)
        bytes.truncate(caso.cortarA);
    if (caso.letra)
        bytes[8] = caso.letra;
    escribir(roto, bytes);
    if (!caso.existe)
        QFile::remove(roto);
    abrir(viejo);
    Modificado = 1;
    mensajes.answer(IDNO);
    mensajes.answer(IDOK);
    dialogos.choose(roto);

    ventana().FileOpen();

    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_EQ(mensajes.shown()[1].text, QString::fromUtf8(caso.mensaje));
    EXPECT_EQ(mensajes.shown()[1].flags, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(NNomAsgs, caso.conservaNucleo ? 3 : 0);
    EXPECT_FALSE(HorarioAbierto || Modificado || ArchivoModificado);
    for (const char *orden : {"MSalvarDatos", "SpeedButton3", "MSalvarDatosComo", "MNuevaSoluc", "SpeedButton5",
                              "MMarcoSoluciones"})
        EXPECT_FALSE(activo(orden)) << orden;
    EXPECT_TRUE(componente<QWidget>("MenuDatos")->isVisible());
    EXPECT_FALSE(MarcoDatos);
    EXPECT_EQ(leer(roto), caso.existe ? bytes : QByteArray());
    // Closing has nothing to ask.
    EXPECT_TRUE(ventana().close());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Ilegible,
    ::testing::Values(CasoIlegible{"Truncado", "Archivo incompatible.", true, 2000, 0, false},
                      CasoIlegible{"LetraAnteriorADos", "Archivo incompatible.", true, -1, '1', false},
                      CasoIlegible{"NoExiste", "Imposible abrir archivo.", false, -1, 0, true}),
    [](const auto &caso) { return std::string(caso.param.nombre); });

TEST_F(VentanasTrabajo, SalvarAnonimoPideNombreYLlevaLosComentariosAntiguosAlDocumento)
{
    const QString anonimo = carpeta + QStringLiteral("/anonimo.dat");
    ASSERT_TRUE(QFile::rename(guardarEscuela(QStringLiteral("a.dat")), anonimo));
    escuela::crear();
    RutaArchivo = anonimo;
    ventana().PonerTitulo();
    setField(UltimaCarpeta, toCp1252(carpeta));
    const QString zom = carpeta + QStringLiteral("/anonimo.ZOM");
    escribir(zom, "comentarios");
    ArchivoModificado = 1;

    // Declined at the ANONIMO question: nothing written.
    dialogos.choose(carpeta + QStringLiteral("/ANONIMO"));
    mensajes.answer(IDNO);
    const QByteArray antes = leer(anonimo);
    ventana().MSalvarDatosClick();
    EXPECT_EQ(leer(anonimo), antes);
    EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("/ANONIMO.DAT")));
    EXPECT_TRUE(QFile::exists(zom));
    EXPECT_TRUE(ArchivoModificado);

    RutaArchivo = anonimo;
    ventana().PonerTitulo();
    dialogos.choose(carpeta + QStringLiteral("/x"));
    ventana().MSalvarDatosClick();

    ASSERT_EQ(dialogos.shown().size(), 2u);
    const FileDialogRequest &pedido = dialogos.shown()[1];
    EXPECT_EQ(pedido.kind, FileDialogRequest::Save);
    EXPECT_EQ(pedido.folder, carpeta);
    EXPECT_EQ(pedido.filter, QStringLiteral("Archivos de datos de Zentos  (anonimo.dat)|*.dat"));
    EXPECT_EQ(pedido.name, anonimo);
    EXPECT_EQ(RutaArchivo, carpeta + QStringLiteral("/x.DAT"));
    EXPECT_TRUE(QFile::exists(RutaArchivo));
    EXPECT_FALSE(ArchivoModificado);
    EXPECT_EQ(IniFile(RutaIniPrograma()).readString("Path", "Path", ""), toCp1252(carpeta));
    EXPECT_EQ(ventana().windowTitle(), QStringLiteral("Zentowin  ") + (carpeta + QStringLiteral("/x")).toLower());
    EXPECT_FALSE(QFile::exists(zom));

    // A named document is saved where it is, without a dialog.
    ArchivoModificado = 1;
    ventana().MSalvarDatosClick();
    EXPECT_EQ(dialogos.shown().size(), 2u);
    EXPECT_FALSE(ArchivoModificado);
}

} // namespace
