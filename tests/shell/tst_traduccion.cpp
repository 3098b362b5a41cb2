/*
 * Checks both ends of the interface texts: applying a language file to a window, and producing
 * that file from the program's sources and forms. The window tests write a small language file
 * into a temporary program folder, translate a dialog and read its controls back. The generator
 * tests collect keys and Spanish texts from source code, write them out and read them through
 * IniFile. The last test does the same comparison with the file found beside the test program.
 */
#include "shell/Config.h"
#include "shell/GeneradorIdioma.h"
#include "shell/Main.h"
#include "shell/Traduccion.h"

#include "core/Programa.h"

#include "platform/Cp1252.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives the same empty result as an empty one, so callers that depend
// on its content check for that.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The assertions return from this helper only; the calling test goes on with a failure recorded.
void escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The table fixes the naming rules: the prefixes Form and Marco and a tail such as _2 are dropped,
// while a digit without underscore stays. MarcoSoluc and MainForm have names of their own. A
// section name is cut at 50 characters, so the 53 of the last case lose XYZ.
TEST(SeccionIdioma, SeNombraPorLaVentana)
{
    const struct
    {
        const char *ventana;
        const char *seccion;
    } casos[] = {
        {"FormBuscar_2", "Buscar"},
        {"MarcoSoluc_3", "Soluciones"},
        {"MarcoSoluc", "Soluciones"},
        {"MarcoDatos", "Datos"},
        {"FormMarcoX", "X"},
        {"FormCambioIdioma2", "CambioIdioma2"},
        {"MainForm", "Menu"},
        {"FormPref", "Pref"},
        {"", ""},
        {"Form12345678901234567890123456789012345678901234567890XYZ",
         "12345678901234567890123456789012345678901234567890"},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(SeccionIdioma(QLatin1String(caso.ventana)), QLatin1String(caso.seccion)) << caso.ventana;
}

// A dialog with one control of each kind, in a program folder of its own.
class TraducirVentana : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        // CarpetaPrograma is a global that other tests share, so TearDown puts the old value back.
        carpetaAnterior = CarpetaPrograma;
        CarpetaPrograma = carpeta.path();
        // Selects the language file by name: Castellano leads to Castellano.IDI in the program
        // folder.
        setField(NombreIdioma, "Castellano");

        // By the rules tested above this name leads to the section [Prueba].
        ventana.setObjectName(QStringLiteral("FormPrueba_2"));
        ventana.setWindowTitle(QStringLiteral("Prueba"));
        crear<QLabel>("LNombre", "Nombre");
        crear<QPushButton>("BAceptar", "Aceptar");
        crear<QCheckBox>("CBTodos", "Todos");
        crear<QRadioButton>("RBUno", "Uno");
        crear<QToolButton>("SpeedButton1", "Sugerencia");
        crear<QLineEdit>("EdNombre", "texto del usuario");
        // Without an object name there is no key to look up, so this label must keep its text.
        crear<QLabel>("", "Sin nombre");
        auto *grupo = new QGroupBox(QStringLiteral("Grupo"), &ventana);
        grupo->setObjectName(QStringLiteral("GBOpciones"));
        auto *paginas = new QTabWidget(&ventana);
        // Created without a parent because addTab takes ownership of the page.
        auto *pagina = new QWidget;
        pagina->setObjectName(QStringLiteral("TabNomAsg"));
        paginas->addTab(pagina, QStringLiteral("Asignaturas"));
        auto *menu = new QMenu(QStringLiteral("&Archivo"), &ventana);
        menu->setObjectName(QStringLiteral("MArchivo"));
        menu->addAction(QStringLiteral("&Salir"))->setObjectName(QStringLiteral("MSalir"));
        // A window of its own inside this one keeps its texts.
        auto *otra = new QDialog(&ventana);
        otra->setObjectName(QStringLiteral("FormOtra"));
        auto *ajena = new QLabel(QStringLiteral("Ajena"), otra);
        ajena->setObjectName(QStringLiteral("LAjena"));
    }

    void TearDown() override { CarpetaPrograma = carpetaAnterior; }

    template <typename T>
    void crear(const char *nombre, const char *texto)
    {
        auto *control = new T(&ventana);
        control->setObjectName(QLatin1String(nombre));
        control->setText(QLatin1String(texto));
    }

    template <typename T>
    QString texto(const char *nombre)
    {
        T *c = ventana.findChild<T *>(QLatin1String(nombre));
        // Reports a missing control by name; the empty string returned then makes the caller's
        // comparison fail too.
        EXPECT_NE(c, nullptr) << nombre;
        return c ? c->text() : QString();
    }

    QTemporaryDir carpeta;
    QString carpetaAnterior;
    QDialog ventana;
};

TEST_F(TraducirVentana, CadaControlTomaElTextoDeSuNombre)
{
    // The title's key is the window's object name in lower case. The file name is in lower case
    // here and in mixed case in the tests below, and both must be found. Name\\nfirst puts a
    // backslash and an n into the file, not a line break.
    escribir(carpeta.path() + QStringLiteral("/castellano.idi"),
             "[Prueba]\r\nformprueba_2=Test\r\nLNombre=Name\\nfirst\r\nBAceptar=OK\r\nCBTodos=All\r\nRBUno=One\r\n"
             "GBOpciones=Options\r\nTabNomAsg=Subjects\r\nMArchivo=&File\r\nMSalir=&Quit\r\n"
             "SpeedButton1=Hint\r\nEdNombre=Edit\r\nLAjena=Foreign\r\n"
             "[Otra]\r\nLAjena=Foreign\r\n");
    TMainForm::TraducirForm(ventana);

    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Test"));
    // The label receives the two characters backslash and n as they stand; translating a form does
    // not turn them into a line break.
    EXPECT_EQ(texto<QLabel>("LNombre"), QStringLiteral("Name\\nfirst"));
    EXPECT_EQ(texto<QPushButton>("BAceptar"), QStringLiteral("OK"));
    EXPECT_EQ(texto<QCheckBox>("CBTodos"), QStringLiteral("All"));
    EXPECT_EQ(texto<QRadioButton>("RBUno"), QStringLiteral("One"));
    EXPECT_EQ(ventana.findChild<QGroupBox *>()->title(), QStringLiteral("Options"));
    // The text of a tab is found through the object name of its page, TabNomAsg.
    EXPECT_EQ(ventana.findChild<QTabWidget *>()->tabText(0), QStringLiteral("Subjects"));
    EXPECT_EQ(ventana.findChild<QMenu *>()->title(), QStringLiteral("&File"));
    EXPECT_EQ(ventana.findChild<QAction *>(QStringLiteral("MSalir"))->text(), QStringLiteral("&Quit"));
    // Not among the kinds that are translated.
    EXPECT_EQ(texto<QToolButton>("SpeedButton1"), QStringLiteral("Sugerencia"));
    EXPECT_EQ(texto<QLineEdit>("EdNombre"), QStringLiteral("texto del usuario"));
    // The key is present in [Prueba] as well, so this proves that the walk stops at a nested
    // window.
    EXPECT_EQ(texto<QLabel>("LAjena"), QStringLiteral("Ajena"));
}

// A part built after the window was translated: only its components.
TEST_F(TraducirVentana, UnaParteSoloTraduceLoQueLleva)
{
    auto *grupo = ventana.findChild<QGroupBox *>(QStringLiteral("GBOpciones"));
    auto *dentro = new QLabel(QStringLiteral("Dentro"), grupo);
    dentro->setObjectName(QStringLiteral("LDentro"));
    escribir(carpeta.path() + QStringLiteral("/Castellano.IDI"),
             "[Prueba]\r\nformprueba_2=Test\r\nBAceptar=OK\r\nGBOpciones=Options\r\nLDentro=Inside\r\n");
    // The window supplies the section and the part limits the walk. The part's own title and its
    // descendants change; its sibling BAceptar and the window title do not, although the file has
    // texts for both.
    TMainForm::TraducirParte(ventana, *grupo);

    EXPECT_EQ(grupo->title(), QStringLiteral("Options"));
    EXPECT_EQ(dentro->text(), QStringLiteral("Inside"));
    EXPECT_EQ(texto<QPushButton>("BAceptar"), QStringLiteral("Aceptar"));
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Prueba"));
}

TEST_F(TraducirVentana, LoQueElArchivoNoTieneQuedaComoEstaba)
{
    escribir(carpeta.path() + QStringLiteral("/Castellano.IDI"),
             "[Prueba]\r\nBAceptar=OK\r\n\r\n[Otros]\r\nLNombre=X\r\n");
    TMainForm::TraducirForm(ventana);
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Prueba"));
    EXPECT_EQ(texto<QPushButton>("BAceptar"), QStringLiteral("OK"));
    // LNombre appears only under [Otros], and a key in another section does not count.
    EXPECT_EQ(texto<QLabel>("LNombre"), QStringLiteral("Nombre"));
    // Labels come in order of creation, so index 1 is the unnamed one after LNombre.
    EXPECT_EQ(ventana.findChildren<QLabel *>().value(1)->text(), QStringLiteral("Sin nombre"));

    // No file exists for this language. The window keeps what the earlier translation left, so OK
    // does not go back to Aceptar.
    setField(NombreIdioma, "Aleman");
    TMainForm::TraducirForm(ventana);
    EXPECT_EQ(texto<QPushButton>("BAceptar"), QStringLiteral("OK"));
}

TEST(GeneradorIdioma, ReuneLosMensajesConSuTextoEspanol)
{
    // A raw string, so \xF3 and \" are still escapes when the collector reads them, and it has to
    // decode them to match the bytes below. Adjacent literals are joined. Arrays of strings and
    // calls whose arguments are variables give no entry.
    const QByteArray fuente = R"(
        Mensaje(texto, TextoIdioma("SAtencion", "Atenci\xF3n", titulo), MB_OK);
        FormatoIdioma(texto, "SErrTotSes",
                      "Total de sesiones " "diferente. L\xEDnea n\xBA %d", fila);
        encabezar(TextoTraducido("SADVERTENCIAS", "ADVERTENCIAS"));
        avisar("SComillas", "Dice \"no\"\n");
        const char *dias[] = {"LUNES", "SABADO", "DOMINGO"};
        indices({"TIPO", "SESION", "AULAR"});
        TextoIdioma(clave, defecto, buf);
        TextoIdioma("SAtencion", "Atenci\xF3n", otro);
        TextoIdioma("SAtencion", "Otra", otro);
    )";
    std::map<QByteArray, QByteArray> mensajes;
    QStringList conflictos;
    ReunirMensajes(fuente, mensajes, conflictos);

    const std::map<QByteArray, QByteArray> esperados = {
        {"SAtencion", "Atenci\xF3n"},
        {"SErrTotSes", "Total de sesiones diferente. L\xEDnea n\xBA %d"},
        {"SADVERTENCIAS", "ADVERTENCIAS"},
        {"SComillas", "Dice \"no\"\n"},
    };
    // The first text of a key wins. Repeating SAtencion with the same text is no conflict; "Otra"
    // is one, and the key is reported once.
    EXPECT_EQ(mensajes, esperados);
    EXPECT_EQ(conflictos, QStringList{QStringLiteral("SAtencion")});
}

// A key with two texts would show one of them in both places once the
// language file is written: each use that reads differently has its own key.
TEST(GeneradorIdioma, CadaClaveDelProgramaTieneUnSoloTexto)
{
    QFile lista(QStringLiteral(FUENTES_TEXTOS));
    ASSERT_TRUE(lista.open(QIODevice::ReadOnly));
    // One map for all the sources, so a key used with different texts in two files is found as
    // well as one within a file.
    std::map<QByteArray, QByteArray> mensajes;
    QStringList conflictos;
    int leidas = 0;
    for (const QByteArray &ruta : lista.readAll().split('\n')) {
        if (ruta.isEmpty())
            continue;
        QFile fuente(QString::fromLocal8Bit(ruta));
        ASSERT_TRUE(fuente.open(QIODevice::ReadOnly)) << ruta.constData();
        ReunirMensajes(fuente.readAll(), mensajes, conflictos);
        ++leidas;
    }
    // An empty list would otherwise pass without having checked anything.
    EXPECT_GT(leidas, 0);
    EXPECT_TRUE(mensajes.contains("SAsig") && mensajes.contains("SProf"));
    EXPECT_TRUE(conflictos.isEmpty()) << conflictos.join(u' ').toStdString();
}

TEST(GeneradorIdioma, ElLectorDeIdiomasDevuelveCadaTextoEntero)
{
    // Each value has something that a reader of settings could lose: outer spaces, quotes, a line
    // break, no text at all, or an accent.
    const TextosSeccion textos = {
        {"STrabajando", " - Trabajando . . ."},
        {"SMemoriaInsuf", "MEMORIA INSUFICIENTE "},
        {"SCita", "'ANONIMO.DAT'"},
        {"SDosLineas", "Uno\nDos"},
        {"SVacio", ""},
        {"SAcento", "Atenci\xF3n"},
    };
    QTemporaryDir carpeta;
    const QString ruta = carpeta.path() + QStringLiteral("/Prueba.IDI");
    escribir(ruta, TextoArchivoIdioma({{"Menu", {{"MSalir", "Sal&ir"}}}, {"Otros", textos}}));

    const IniFile ini(ruta);
    EXPECT_EQ(ini.readString("Menu", "MSalir", "?"), "Sal&ir");
    for (const auto &[clave, valor] : textos) {
        QByteArray esperado = valor;
        // A line break is stored as backslash and n to keep the entry on one line, and IniFile
        // returns it in that form. The default "?" tells a missing key from the empty SVacio.
        esperado.replace("\n", "\\n");
        EXPECT_EQ(ini.readString("Otros", clave, "?"), esperado) << clave.constData();
    }
}

// The file the build leaves in the program folder.
TEST(GeneradorIdioma, ElArchivoCastellanoTraeCadaTextoDelPrograma)
{
    const QString carpeta = QCoreApplication::applicationDirPath();
    const QByteArray idi = leer(carpeta + QStringLiteral("/Castellano.IDI"));
    ASSERT_FALSE(idi.isEmpty());
    // The same texts are left under both extensions, byte for byte.
    EXPECT_EQ(leer(carpeta + QStringLiteral("/Castellano.INI")), idi);

    const IniFile ini(carpeta + QStringLiteral("/Castellano.IDI"));
    TMainForm ventana;
    for (const TextoTraducible &t : TextoTraducible::DeVentana(ventana)) {
        const QByteArray clave = toCp1252(t.componente()->objectName());
        // Items filled at run time have no key, so translating never blanks them.
        const QByteArray esperado = t.texto().isEmpty() ? QByteArray("<falta>") : toCp1252(t.texto());
        EXPECT_EQ(ini.readString("Menu", clave, "<falta>"), esperado) << clave.constData();
    }
    EXPECT_EQ(ini.readString("Otros", "SMemoriaInsuf", ""), "MEMORIA INSUFICIENTE ");
    EXPECT_EQ(ini.readString("Otros", "SArchivActModif", ""), "Archivo actual (%s) ha sido modificado. \xBFSalvar?");
    EXPECT_EQ(ini.readString("Otros", "SLunes", ""), "Lunes");
    EXPECT_EQ(ini.readString("Otros", "SBLayout1", "<falta>"), "<falta>");
}

} // namespace
