/*
 * Checks the dialog for the timetable's terms, the editor of language files, the list of languages
 * and the about box by calling their handlers directly and looking at the files, globals and
 * widgets they leave behind. The CambioIdioma fixture runs the program's windows with a temporary
 * folder as current directory, where edits go to .IDI files and from there into globals such as
 * NombresDias and into the menus. Those globals outlive a test, so the fixture saves or resets
 * them. The Acercade fixture points ZENTOS_ROOT at a temporary folder in which an ini file plays
 * the registry.
 */
#include "shell/Acercade.h"
#include "shell/CambioIdioma.h"
#include "shell/Config.h"
#include "shell/Documento.h"
#include "shell/Main.h"
#include "shell/TextosIdioma.h"

#include "core/Ajustes.h"
#include "core/Estructura.h"
#include "core/Programa.h"

#include "platform/Cp1252.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// A file that cannot be opened reads as "(falta)", so a missing file never compares equal to an
// empty one.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(falta)");
}

// WriteOnly empties an existing file first. The ASSERT macros need a void function and return only
// from this one, so after a failure the calling test still goes on.
void escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The program started in a folder of its own that holds the Spanish
// language file, its untouched copy and an English one.
class CambioIdioma : public ::testing::Test
{
protected:
    // The globals are saved before VentanasPrograma is created, so that TearDown can restore what
    // stood there before the program ran. The files and the current directory are also in place by
    // then.
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        carpeta = raiz.path();
        std::memcpy(dias, NombresDias, sizeof dias);
        std::memcpy(terminos, TerminoHorario, sizeof terminos);
        std::memcpy(atencion, TituloAtencion, sizeof atencion);
        // The third entry of [Menu] has an empty key, which gives the editor a row it can show but
        // must not save. MAbrir0 is here but not in the .INI copy, so there is a line that cannot
        // be recovered. \xF3 is ó in code page 1252.
        escribir(carpeta + QStringLiteral("/Castellano.IDI"),
                 "[Menu]\r\nMArchivos0=&Archivos\r\nMSalir0=Sal&ir\r\n=Texto\r\nMAbrir0=&Abrir horario...\r\n"
                 "[Otros]\r\nSAtencion=Atenci\xF3n\r\nSLunes=Lunes\r\n");
        escribir(carpeta + QStringLiteral("/Castellano.INI"),
                 "[Menu]\r\nMArchivos0=&Archivos\r\nMSalir0=Sal&ir\r\n");
        escribir(carpeta + QStringLiteral("/Ingles.IDI"),
                 "[Menu]\r\nMArchivos0=&Files\r\nMSalir0=E&xit\r\n[Otros]\r\nSAtencion=Attention\r\nSLunes=Monday\r\n");
        QDir::setCurrent(carpeta);
        ventanas = std::make_unique<VentanasPrograma>();
        ASSERT_TRUE(ventanas->creadas());
    }

    // The windows go first, while their folder is still the current one. The folder is left before
    // the fixture's members are destroyed, which is when raiz deletes it.
    void TearDown() override
    {
        ventanas.reset();
        QDir::setCurrent(anterior);
        setField(NombreIdioma, "Castellano");
        SeccionActual.clear();
        HorarioAbierto = 0;
        RutaArchivo.clear();
        std::memcpy(NombresDias, dias, sizeof dias);
        std::memcpy(TerminoHorario, terminos, sizeof terminos);
        std::memcpy(TituloAtencion, atencion, sizeof atencion);
    }

    TMainForm &principal() { return ventanas->principal(); }

    static QStringList lista(const QComboBox &combo)
    {
        QStringList textos;
        for (int i = 0; i < combo.count(); ++i)
            textos << combo.itemText(i);
        return textos;
    }

    // Selects the entry by its text and then calls the handler itself with the index, so the test
    // does not depend on which signals the combo box sends for a change made by code. If the text
    // is not in the list, the check returns before the handler runs.
    static void elegir(QComboBox *combo, const char *texto, void (TFormCambioIdioma2::*cambio)(int),
                       TFormCambioIdioma2 &editor)
    {
        const int i = combo->findText(QLatin1String(texto));
        ASSERT_GE(i, 0) << texto;
        combo->setCurrentIndex(i);
        (editor.*cambio)(i);
    }

    // findItems searches all columns, so a value with the same text could match as well; only a
    // hit in column 0, where the keys are, counts. The result is -1 if there is no such key.
    static int fila(const TFormCambioIdioma2 &editor, const char *clave)
    {
        const auto encontrados = editor.ValueListEditor1->findItems(QLatin1String(clave), Qt::MatchExactly);
        for (const QTableWidgetItem *item : encontrados)
            if (item->column() == 0)
                return item->row();
        return -1;
    }

    // Changes the value cell in column 1 only. The new text reaches the file when one of the
    // editor's handlers saves the section.
    static void editar(TFormCambioIdioma2 &editor, const char *clave, const QString &valor)
    {
        const int f = fila(editor, clave);
        ASSERT_GE(f, 0) << clave;
        editor.ValueListEditor1->item(f, 1)->setText(valor);
    }

    QTemporaryDir raiz;
    QString carpeta;
    // Taken when the fixture object is built, before SetUp changes the current directory.
    const QString anterior = QDir::currentPath();
    std::unique_ptr<VentanasPrograma> ventanas;
    char dias[MaxDias][21];
    char terminos[21];
    char atencion[sizeof TituloAtencion];
};

// The dialog shortens a long name, stores it in code page 1252 both in the global and in the
// language file, and leaves the [Menu] entries alone.
TEST_F(CambioIdioma, UnDiaDeVeinticincoLetrasSeGuardaConSusDiecinueve)
{
    {
        TFormCambioIdioma dialogo(principal());
        dialogo.FormCreate();
        EXPECT_EQ(dialogo.EDia[0]->text(), QStringLiteral("Lunes"));
        EXPECT_EQ(dialogo.EdHorario->text(), QStringLiteral("Horario"));
        // The text has 23 characters and the first 19 end at "se", inside the last word. The array
        // has room for 20 and a terminator, so the limit is not the size of the array.
        dialogo.EDia[0]->setText(QStringLiteral("Primer d\u00EDa de la semana"));
        // The euro sign is 0x80 in code page 1252. The letter Ł does not exist there and becomes a
        // question mark, which is also what the second dialog shows.
        dialogo.EdProf->setText(QStringLiteral("Docente \u20AC\u0141"));
        dialogo.BOKClick();
    }
    // The literal is split because the letter a after \xED would otherwise be taken as another
    // hexadecimal digit.
    const QByteArray guardado = "Primer d\xED" "a de la se";
    EXPECT_EQ(fieldBytes(NombresDias[0]), guardado);
    EXPECT_EQ(fieldBytes(TerminoProfe), "Docente \x80?");
    const IniFile archivo(carpeta + QStringLiteral("/Castellano.IDI"));
    EXPECT_EQ(archivo.readString("Otros", "SLunes", ""), guardado);
    // SMartes was not in the file at the start, so names that nobody edited are written too.
    EXPECT_EQ(archivo.readString("Otros", "SMartes", ""), "Martes");
    EXPECT_EQ(archivo.readString("Menu", "MSalir0", ""), "Sal&ir");

    // With the global overwritten, the shortened name can only come from the file, which shows
    // that FormCreate reads it from there.
    setField(NombresDias[0], "otro");
    TFormCambioIdioma otra(principal());
    otra.FormCreate();
    EXPECT_EQ(otra.EDia[0]->text(), fromCp1252(guardado));
    EXPECT_EQ(otra.EdProf->text(), QStringLiteral("Docente \u20AC?"));
}

// Choosing another language has to save the edited section to the old file before NombreIdioma
// changes. Only then are the new texts loaded into the globals and menus, and the table is emptied
// until a section of the new file is chosen.
TEST_F(CambioIdioma, OtroIdiomaGuardaAntesLoEditadoYTraduceElPrograma)
{
    TFormCambioIdioma2 editor(principal());
    editor.FormCreate();
    EXPECT_EQ(lista(*editor.ComboBoxIdiomas), (QStringList{"castellano", "ingles"}));
    EXPECT_EQ(lista(*editor.ComboBoxSecciones), (QStringList{"Menu", "Otros"}));
    EXPECT_EQ(editor.ComboBoxIdiomas->currentText(), QStringLiteral("castellano"));

    elegir(editor.ComboBoxSecciones, "Menu", &TFormCambioIdioma2::ComboBoxSeccionesChange, editor);
    // The rows keep the order of the file, so the entry with the empty key is row 2.
    ASSERT_EQ(editor.ValueListEditor1->rowCount(), 4);
    EXPECT_EQ(fila(editor, ""), 2);
    // The keys are the object names of the menu entries, so only the values may be edited.
    EXPECT_FALSE(editor.ValueListEditor1->item(0, 0)->flags() & Qt::ItemIsEditable);
    // The blanks at both ends must survive the write and the later read.
    editar(editor, "MSalir0", QStringLiteral("  Terminar  "));
    editar(editor, "", QStringLiteral("sin clave"));
    elegir(editor.ComboBoxIdiomas, "ingles", &TFormCambioIdioma2::ComboBoxIdiomasChange, editor);

    const QString castellano = carpeta + QStringLiteral("/Castellano.IDI");
    EXPECT_EQ(IniFile(castellano).readString("Menu", "MSalir0", ""), "  Terminar  ");
    EXPECT_FALSE(leer(castellano).contains("sin clave"));
    EXPECT_EQ(fieldBytes(NombreIdioma), "ingles");
    EXPECT_EQ(editor.labIdioma->text(), QStringLiteral("ingles"));
    EXPECT_EQ(editor.ValueListEditor1->rowCount(), 0);
    EXPECT_EQ(principal().findChild<QAction *>(QStringLiteral("MSalir0"))->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(fieldBytes(TituloAtencion), "Attention");
    EXPECT_EQ(fieldBytes(NombresDias[0]), "Monday");

    // Back to the lower-case name: the same file, never a new one.
    elegir(editor.ComboBoxIdiomas, "castellano", &TFormCambioIdioma2::ComboBoxIdiomasChange, editor);
    elegir(editor.ComboBoxSecciones, "Menu", &TFormCambioIdioma2::ComboBoxSeccionesChange, editor);
    EXPECT_EQ(editor.ValueListEditor1->item(fila(editor, "MSalir0"), 1)->text(), QStringLiteral("  Terminar  "));
    editar(editor, "MArchivos0", QStringLiteral("&Ficheros"));
    // Saving a section of the language in use also renews the menus, without choosing the language
    // again.
    editor.GuardarSeccion();
    EXPECT_EQ(IniFile(castellano).readString("Menu", "MArchivos0", ""), "&Ficheros");
    EXPECT_EQ(principal().findChild<QMenu *>(QStringLiteral("MArchivos0"))->title(), QStringLiteral("&Ficheros"));
    // A file created under the lower-case name would show up here as a third entry wherever the
    // file system tells case apart.
    EXPECT_EQ(QDir(carpeta).entryList({"*.IDI"}, QDir::Files, QDir::Name),
              (QStringList{"Castellano.IDI", "Ingles.IDI"}));
}

// BRecuperarClick acts on the current row and replaces its value with the one in the .INI copy. If
// the copy lacks the key, or there is no copy, the edited text is cleared rather than kept.
TEST_F(CambioIdioma, RecuperarLineaTraeElTextoDeLaCopia)
{
    // The case that deletes the copy has to stay last, because all cases share one folder and the
    // copy is not written again.
    const struct
    {
        const char *clave;
        bool sinCopia;
        const char *valor;
    } casos[] = {
        {"MSalir0", false, "Sal&ir"},
        {"MAbrir0", false, ""},
        {"MSalir0", true, ""},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.clave) + (caso.sinCopia ? " sin copia" : ""));
        if (caso.sinCopia)
            QFile::remove(carpeta + QStringLiteral("/Castellano.INI"));
        TFormCambioIdioma2 editor(principal());
        editor.FormCreate();
        elegir(editor.ComboBoxSecciones, "Menu", &TFormCambioIdioma2::ComboBoxSeccionesChange, editor);
        editar(editor, caso.clave, QStringLiteral("editado"));
        editor.ValueListEditor1->setCurrentCell(fila(editor, caso.clave), 1);
        editor.BRecuperarClick();
        EXPECT_EQ(editor.ValueListEditor1->item(fila(editor, caso.clave), 1)->text(), QLatin1String(caso.valor));
    }
}

// Closing the window drops the edit and touches neither file. BSalirClick saves the settings,
// those of the document only while HorarioAbierto is 1.
TEST_F(CambioIdioma, SoloSalirGuardaLaSeccionYLosAjustes)
{
    const QString idioma = carpeta + QStringLiteral("/Castellano.IDI");
    const QString ajustes = RutaConfigPrograma();
    const QByteArray idiomaAntes = leer(idioma);
    // If there is no settings file yet, both reads give the same marker, so the comparison also
    // shows that closing does not create one.
    const QByteArray ajustesAntes = leer(ajustes);
    {
        TFormCambioIdioma2 editor(principal());
        editor.show();
        elegir(editor.ComboBoxSecciones, "Menu", &TFormCambioIdioma2::ComboBoxSeccionesChange, editor);
        editar(editor, "MSalir0", QStringLiteral("Cerrar"));
        editor.close();
    }
    EXPECT_EQ(leer(idioma), idiomaAntes);
    EXPECT_EQ(leer(ajustes), ajustesAntes);

    const QString documento = carpeta + QStringLiteral("/Centro.dat");
    const QString ajustesDocumento = RutaConfigHorario(documento);
    RutaArchivo = documento;
    // The round with 0 has to come first, since the file made in the round with 1 would still
    // exist afterwards.
    for (std::uint8_t abierto : {0, 1}) {
        // Without the cast the trace would show the uint8_t as a character.
        SCOPED_TRACE(int(abierto));
        HorarioAbierto = abierto;
        TFormCambioIdioma2 editor(principal());
        editor.show();
        elegir(editor.ComboBoxIdiomas, "ingles", &TFormCambioIdioma2::ComboBoxIdiomasChange, editor);
        editor.BSalirClick();
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(QFile::exists(ajustesDocumento), abierto == 1);
    }
    // Set to another name so that "ingles" can only have come from the program's settings file.
    setField(NombreIdioma, "Castellano");
    LeerConfig(ConfigPrograma, {});
    EXPECT_EQ(fieldBytes(NombreIdioma), "ingles");
}

TEST_F(CambioIdioma, LasOrdenesDeAmbosMenusEstanHabilitadas)
{
    for (const char *nombre : {"MCambioIdioma0", "MCambioIdioma", "MCambioTextosImpHorarios0",
                               "MCambioTextosImpHorarios", "MAcercade0", "MAcercade"}) {
        const auto *orden = principal().findChild<QAction *>(QLatin1String(nombre));
        ASSERT_NE(orden, nullptr) << nombre;
        EXPECT_TRUE(orden->isEnabled()) << nombre;
    }
}

// Languages are listed by file name without the extension, in lower case and sorted, and the
// extension matches in any case. Left out are the name of 41 characters, one more than
// NombreIdioma holds, the one with Ł, which code page 1252 lacks, the other extensions and the
// folder Carpeta.IDI.
TEST(IdiomasDisponibles, SoloLosNombresQueNombreIdiomaGuardaEnteros)
{
    QTemporaryDir dir;
    const QString cuarenta(40, u'a');
    for (const QString &nombre : {QStringLiteral("Castellano.IDI"), QStringLiteral("EUSKERA.idi"),
                                  QStringLiteral("Fran\u00E7ais.Idi"), cuarenta + QStringLiteral(".IDI"),
                                  cuarenta + QStringLiteral("b.IDI"), QStringLiteral("\u0141otewski.IDI"),
                                  QStringLiteral("Castellano.INI"), QStringLiteral("Nota.txt")})
        escribir(dir.filePath(nombre), "[Menu]\r\n");
    QDir().mkpath(dir.filePath(QStringLiteral("Carpeta.IDI")));

    const std::vector<QString> esperados{cuarenta, QStringLiteral("castellano"), QStringLiteral("euskera"),
                                         QStringLiteral("fran\u00E7ais")};
    EXPECT_EQ(IdiomasDisponibles(dir.path()), esperados);
}

// The about box over a registry of the test's own.
class Acercade : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        // qgetenv gives an empty array both for an unset variable and for an empty one, so whether
        // it was set is kept separately for TearDown.
        habiaRaiz = qEnvironmentVariableIsSet("ZENTOS_ROOT");
        raizAnterior = qgetenv("ZENTOS_ROOT");
        qputenv("ZENTOS_ROOT", QFile::encodeName(raiz.path()));
    }

    void TearDown() override
    {
        if (habiaRaiz)
            qputenv("ZENTOS_ROOT", raizAnterior);
        else
            qunsetenv("ZENTOS_ROOT");
    }

    // The key code is 0, so only the text of the event tells the form what was typed. sendEvent
    // delivers the event before it returns and does not take ownership, which is why it can live
    // on the stack.
    static void teclear(QWidget &destino, const QString &texto)
    {
        for (const QChar c : texto) {
            QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&destino, &tecla);
        }
    }

    QTemporaryDir raiz;
    bool habiaRaiz = false;
    QByteArray raizAnterior;
};

// The first characters typed must be exactly tulén, with the accent and in lower case. Further
// typing does not hide the image again, and after a wrong start the right word no longer helps.
TEST_F(Acercade, LaPalabraClaveMuestraLaImagenSoloAlEmpezar)
{
    const struct
    {
        QString teclas;
        bool visible;
    } casos[] = {
        {QStringLiteral("tul\u00E9n"), true},
        {QStringLiteral("tul\u00E9nxxxxxxxxxxxxxxxxxxxx"), true},
        {QStringLiteral("xtul\u00E9n"), false},
        {QStringLiteral("tulen"), false},
        {QStringLiteral("Tul\u00E9n"), false},
        {QString(25, u'a'), false},
        {QString(25, u'a') + QStringLiteral("tul\u00E9n"), false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.teclas.toStdString());
        TFormAcercade acercade(nullptr);
        // A child widget counts as visible only while its window is shown, so the checks below
        // need this call.
        acercade.show();
        EXPECT_FALSE(acercade.Image1->isVisible());
        teclear(acercade, caso.teclas);
        EXPECT_EQ(acercade.Image1->isVisible(), caso.visible);
        EXPECT_TRUE(acercade.isVisible());
    }
}

// The copy under Wow6432Node is used only if the main key does not exist. In the third case the
// main key exists without the value, so the label has no number although the copy holds 1234; that
// case also shows that key names match regardless of case.
TEST_F(Acercade, ElIdentificadorVieneDeLaClaveODeSuCopia)
{
    const struct
    {
        const char *nombre;
        QByteArray registro;
        const char *etiqueta;
    } casos[] = {
        {"ambas", "[SOFTWARE\\Nolta17]\r\nIdCentroZC=77\r\n[SOFTWARE\\Wow6432Node\\Nolta17]\r\nIdCentroZC=1234\r\n",
         "ZentoControl: 77"},
        {"solo la copia", "[SOFTWARE\\Wow6432Node\\Nolta17]\r\nIdCentroZC=1234\r\n", "ZentoControl: 1234"},
        {"la clave sin valor", "[software\\nolta17]\r\nOtro=1\r\n[SOFTWARE\\Wow6432Node\\Nolta17]\r\nIdCentroZC=1234\r\n",
         "ZentoControl: "},
        {"ninguna clave", "[SOFTWARE\\Otra]\r\nIdCentroZC=1234\r\n", "ZentoControl: "},
        {"sin registro", {}, "ZentoControl: "},
    };
    const QString ruta = raiz.filePath(QStringLiteral("HKEY_LOCAL_MACHINE.ini"));
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Removes the previous case's file, so that the case without a registry starts with none.
        QFile::remove(ruta);
        if (!caso.registro.isEmpty())
            escribir(ruta, caso.registro);
        TFormAcercade acercade(nullptr);
        acercade.FormCreate();
        EXPECT_EQ(acercade.OvcLabelIdZentoControl->text(), QLatin1String(caso.etiqueta));
    }

    escribir(ruta, "[SOFTWARE\\Nolta17]\r\nNombreCentro=IES R\xEDo Tajo\r\n");
    TFormAcercade acercade(nullptr);
    acercade.FormCreate();
    EXPECT_EQ(acercade.OvcLabelNombre->text(), QStringLiteral("IES R\u00EDo Tajo"));
    EXPECT_EQ(acercade.property("HelpContext").toInt(), 1077);
}

} // namespace
