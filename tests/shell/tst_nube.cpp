/*
 * Runs the cloud dialog against web and FTP servers started on this machine, and checks both what
 * the user sees and what reaches the servers. The fixture saves a small school, reads it back as
 * the open document and writes Nube.ini with the servers' ports and accounts. Saving lists the
 * store, uploads by FTP and then registers the file by a web request; opening downloads and reads
 * the document before taking it out of the store. Several tests break one link of that chain and
 * check that the later steps did not happen. Lists, names and centre codes are also tested without
 * servers.
 */
#include "shell/Config.h"
#include "shell/Documento.h"
#include "shell/FormNube.h"
#include "shell/Historia.h"
#include "shell/Main.h"
#include "shell/Nube.h"
#include "shell/TextosIdioma.h"

#include "document/support/EscuelaDocumento.h"
#include "shell/support/ServidoresNube.h"

#include "core/Estructura.h"
#include "core/Programa.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/Zip.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

std::string problemas(const QStringList &lista)
{
    return lista.join(u'\n').toStdString();
}

void escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The prefix of ten characters, then each row: date (19), five characters,
// the stored path, "<br>" and a line break.
QByteArray fila(const char *fecha, const QByteArray &ruta)
{
    // The path begins at position 24: 19 characters of date and 5 of separator.
    return QByteArray(fecha) + " --- " + ruta + "<br>\r\n";
}

QByteArray filas(int n)
{
    QByteArray todas = "LISTA_NUBE";
    for (int i = 1; i <= n; ++i)
        todas += fila("01/02/2026 10:00:00", "nube/C01/h" + QByteArray::number(i) + ".zip");
    return todas;
}

struct CasoLista
{
    const char *nombre;
    QByteArray respuesta;
    std::vector<std::pair<QByteArray, QByteArray>> esperadas; // fecha, nombre
};

// A row ends at <br and its path starts at position 24, so a row whose <br comes at position 20,
// as in the malformed one, gives nothing. What was read before it is kept. The name loses its
// folders and .zip: nube/C01/primero.zip gives primero. A blank where a row should begin ends the
// list, even with a row after it.
TEST(ListaNube, TakesTheRowsItHoldsAndNoMore)
{
    const CasoLista casos[] = {
        {"empty", "", {}},
        {"under 11 characters", "LISTA_NUBE", {}},
        {"no rows", "LISTA_NUBE\r\n", {}},
        {"row without <br", "LISTA_NUBE01/02/2026 10:00:00 --- nube/C01/a.zip", {}},
        {"row under 25 characters", "LISTA_NUBE01/02/2026 10:00:00 -", {}},
        {"two rows",
         "LISTA_NUBE" + fila("01/02/2026 10:00:00", "nube/C01/primero.zip")
             + fila("03/04/2026 11:22:33", "nube/C01/s\xE3o_2.zip"),
         {{"01/02/2026 10:00:00", "primero"}, {"03/04/2026 11:22:33", "s\xE3o_2"}}},
        {"second row malformed",
         "LISTA_NUBE" + fila("01/02/2026 10:00:00", "nube/C01/a.zip") + "02/02/2026 10:00:00 <br>",
         {{"01/02/2026 10:00:00", "a"}}},
        {"ends at a blank", "LISTA_NUBE" + fila("01/02/2026 10:00:00", "a.zip") + " " + fila("x", "b.zip"),
         {{"01/02/2026 10:00:00", "a"}}},
    };
    for (const CasoLista &c : casos) {
        std::vector<std::pair<QByteArray, QByteArray>> leidas;
        for (const ArchivoNube &a : ListaNube(c.respuesta))
            leidas.emplace_back(a.fecha, a.nombre);
        EXPECT_EQ(leidas, c.esperadas) << c.nombre;
    }
    // The list stops at 20 entries and keeps the first ones, so the last of them is h20 and h21 to
    // h25 are dropped.
    EXPECT_EQ(ListaNube(filas(25)).size(), 20u);
    EXPECT_EQ(ListaNube(filas(25))[19].nombre, "h20");
}

// Accents go first, then NombreNube, then BaseNube, which gives no value when nothing usable is
// left. Horario Ñandú 2 becomes horario_nandu_2, while ã stays as its own byte; & and / turn into
// a dash, the text from the dot on is cut, and a control character rejects the name.
TEST(NombreNube, FoldedLowerCaseWithoutBlanksAndNothingThatNamesAnotherFile)
{
    const struct
    {
        // Some literals below are split after \xD1 and \x01 because the a or b next to them would
        // be read as another hexadecimal digit.
        QByteArray tecleado;
        std::optional<QByteArray> base;
    } casos[] = {
        {"Horario \xD1" "and\xFA 2", "horario_nandu_2"},
        {"S\xE3o Paulo", "s\xE3o_paulo"},
        {"a&b", "a-b"},
        {"x/y", "x-y"},
        {"curso.2026", "curso"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"a\x01" "b", std::nullopt},
        {"a\tb", std::nullopt},
    };
    for (const auto &c : casos)
        EXPECT_EQ(BaseNube(NombreNube(QuitarAcentos(c.tecleado))), c.base) << c.tecleado.toStdString();
}

// The accounts are given to the servers once, in SetUp, and to the program through Nube.ini.
// Changing a field later and calling configurar changes only what the program uses, which is how a
// test gets a wrong password or a port with nobody on it.
struct AjustesNube
{
    int webPuerto;
    int ftpPuerto;
    QByteArray webUsuario = "web-prueba";
    QByteArray webClave = "clave-web-1234";
    QByteArray ftpUsuario = "ftp-prueba";
    QByteArray ftpClave = "clave-ftp-5678";
    int segundosLentos = 5;
};

// The program in a folder of its own with the small school open as
// Escuela.dat, the cloud service running and named in Nube.ini.
class Nube : public ::testing::Test
{
protected:
    // The order matters: the current folder is set before the program starts, and the servers must
    // run before configurar can write their ports.
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        carpeta = QDir(raiz.path()).canonicalPath() + QStringLiteral("/Programa");
        QDir().mkpath(carpeta);
        QDir::setCurrent(carpeta);
        ventanas = std::make_unique<VentanasPrograma>();
        ASSERT_TRUE(ventanas->creadas());
        servidores = std::make_unique<ServidoresNube>(raiz.path(), ajustes.webUsuario, ajustes.webClave,
                                                      ajustes.ftpUsuario, ajustes.ftpClave);
        ASSERT_TRUE(servidores->listos()) << "python3-pyftpdlib is needed";
        ajustes.webPuerto = servidores->web;
        ajustes.ftpPuerto = servidores->ftp;
        configurar();

        escuela::crear();
        documento = carpeta + QStringLiteral("/Escuela.dat");
        RutaArchivo = documento;
        ASSERT_TRUE(SalvarArchivo());
        // The school is emptied after saving, so the three teachers found below must have come
        // from the file through the window's own way of reading it.
        VaciarTablas();
        VaciarSolucion(true);
        ASSERT_TRUE(ventana().ReemplazarDocumento({0, [this] { return ventana().LeerDocumento(documento); }}));
        ASSERT_EQ(NProfes, 3);
    }

    // The marks are cleared before the windows are destroyed, and the windows go before the
    // servers they talk to. The tables are global, so the default structure is put back and the
    // blocks rebuilt for the next test.
    void TearDown() override
    {
        EXPECT_TRUE(mensajes.problems().isEmpty()) << problemas(mensajes.problems());
        ArchivoModificado = Modificado = 0;
        ventanas.reset();
        servidores.reset();
        QDir::setCurrent(anterior);
        RutaArchivo.clear();
        HorarioAbierto = 0;
        EstructuraPorDefecto();
        ReconstruirBloques();
    }

    // Nube.ini after ajustes.
    void configurar()
    {
        const QByteArray ini = "[Web]\r\nServidor=127.0.0.1\r\nPuerto=" + QByteArray::number(ajustes.webPuerto)
            + "\r\nUsuario=" + ajustes.webUsuario + "\r\nClave=" + ajustes.webClave
            + "\r\n[FTP]\r\nServidor=127.0.0.1\r\nPuerto=" + QByteArray::number(ajustes.ftpPuerto)
            + "\r\nUsuario=" + ajustes.ftpUsuario + "\r\nClave=" + ajustes.ftpClave
            + "\r\n[Limites]\r\nSegundosConexion=5\r\nBytesPorSegundo=1\r\nSegundosLentos="
            + QByteArray::number(ajustes.segundosLentos) + "\r\n";
        // dialogo reads the settings again for each dialog, so a change in ajustes reaches the
        // next one made after this call.
        escribir(RutaConfigNube(), ini);
    }

    TMainForm &ventana() { return ventanas->principal(); }

    // The dialog as the main window shows it, connected and listing.
    std::unique_ptr<TFormNube> dialogo(int tag, const QByteArray &centro = "C01")
    {
        auto d = std::make_unique<TFormNube>(ventana(), LeerConfigNube(), centro);
        // Tag is set before FormCreate: 1 saves and 2 opens. FormCreate already connects and asks
        // for the list, so a test that expects a message from it has to queue the answer before
        // calling dialogo.
        d->Tag = tag;
        d->FormCreate();
        return d;
    }

    // Rows count from 1 here and from 0 in the table. A cell with no item reads as empty text.
    static QString celda(const TFormNube &d, int fila, int columna)
    {
        const QTableWidgetItem *item = d.SG->item(fila - 1, columna);
        return item ? item->text() : QString();
    }
    static int filasLlenas(const TFormNube &d)
    {
        int n = 0;
        for (int f = 1; f <= MaxArchivosNube; ++f)
            n += !celda(d, f, 1).isEmpty();
        return n;
    }

    // A document saved by the test as nombre.zip in the store, holding entradas.
    void guardarEnAlmacen(const QString &nombre, const std::vector<EntradaZip> &entradas)
    {
        ASSERT_TRUE(EscribirZip(servidores->almacen + u'/' + nombre, entradas));
    }

    // The error shown for a failed transfer.
    void esperarError()
    {
        ASSERT_EQ(mensajes.shown().size(), 1u);
        EXPECT_EQ(mensajes.shown()[0].caption, fromCp1252(TituloAtencion));
        EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONSTOP);
        EXPECT_FALSE(mensajes.shown()[0].text.isEmpty());
    }

    bool registrado() const
    {
        for (const QString &r : servidores->rutas())
            if (r.startsWith(QLatin1String("/srv18/nube/sube.php")))
                return true;
        return false;
    }

    QTemporaryDir raiz;
    QString carpeta;
    QString documento;
    const QString anterior = QDir::currentPath();
    AjustesNube ajustes{};
    std::unique_ptr<VentanasPrograma> ventanas;
    std::unique_ptr<ServidoresNube> servidores;
    // Takes the message boxes, except while a test has a ScriptedMessages of its own.
    ScriptedMessages mensajes;
};

TEST_F(Nube, SavingSendsACopyAndLeavesTheDocumentInHandAsItWas)
{
    // An odd value and unequal marks, so that a change made by the save is noticed. The 37 is also
    // looked for at the end, where it must return with the opened document.
    IntervaloRespaldo = 37;
    Modificado = 1;
    ArchivoModificado = 0;
    const QStringList historia = EntradasHistoria();
    const QByteArray ultimaCarpeta = fieldBytes(UltimaCarpeta);

    auto nube = dialogo(1);
    EXPECT_EQ(nube->EdNombre->text(), QStringLiteral("Escuela"));
    nube->EdNombre->setText(QStringLiteral("Horario \u00d1and\u00fa 2"));
    nube->BOKClick();
    EXPECT_EQ(nube->result(), QDialog::Accepted);
    EXPECT_EQ(nube->EdNombre->text(), QStringLiteral("Horario Nandu 2"));

    EXPECT_EQ(servidores->archivos(), QStringList{QStringLiteral("horario_nandu_2.zip")});
    EXPECT_TRUE(servidores->huboOrden("STOR horario_nandu_2.zip"));
    // The first request is the list asked for when the dialog opened, the second the registration.
    // There must be no others.
    ASSERT_EQ(servidores->peticiones(),
              (QStringList{QStringLiteral("POST /srv18/nube/lista_nube.php?cod_centro=C01 "
                                          "application/x-www-form-urlencoded|Agente|no-cache|0"),
                           QStringLiteral("POST /srv18/nube/sube.php?cod_centro=C01&fichero=horario_nandu_2.zip "
                                          "application/x-www-form-urlencoded|Agente|no-cache|0")}));
    EXPECT_EQ(RutaArchivo, documento);
    EXPECT_EQ(Modificado, 1);
    EXPECT_EQ(ArchivoModificado, 0);
    EXPECT_EQ(EntradasHistoria(), historia);
    EXPECT_EQ(fieldBytes(UltimaCarpeta), ultimaCarpeta);

    // Opened again elsewhere: the document and its settings.
    nube.reset();
    VaciarTablas();
    // Changed to 5 with the tables emptied, so that 37 and the three teachers can come only from
    // the store.
    IntervaloRespaldo = 5;
    Modificado = 0;
    auto abrir = dialogo(2);
    ASSERT_EQ(celda(*abrir, 1, 1), QStringLiteral("horario_nandu_2"));
    // Row 0 of the table is what celda calls row 1. SGClick is called directly in place of a real
    // click, and the row chosen here is what BOKClick then opens.
    abrir->SG->setCurrentCell(0, 1);
    abrir->SGClick();
    abrir->BOKClick();
    EXPECT_EQ(RutaArchivo, CarpetaNube() + QStringLiteral("/horario_nandu_2.dat"));
    EXPECT_EQ(NProfes, 3);
    EXPECT_EQ(IntervaloRespaldo, 37);
    EXPECT_EQ(HorarioAbierto, 1);
}

// In Windows-1252 ã is the byte E3. It goes raw in the FTP command and as %E3 in the web request,
// and the list must turn it back into the same letter.
TEST_F(Nube, ANameWithATildeTravelsAsItsWindowsByteAndListsBack)
{
    auto nube = dialogo(1);
    nube->EdNombre->setText(QStringLiteral("S\u00e3o"));
    nube->BOKClick();
    EXPECT_TRUE(servidores->huboOrden("STOR s\xE3o.zip"));
    EXPECT_EQ(servidores->rutas().last(), QStringLiteral("/srv18/nube/sube.php?cod_centro=C01&fichero=s%E3o.zip"));

    auto otro = dialogo(2);
    EXPECT_EQ(celda(*otro, 1, 1), QStringLiteral("s\u00e3o"));
    EXPECT_EQ(celda(*otro, 1, 0), QStringLiteral("1"));
}

TEST_F(Nube, TwentyFilesAreTheMostAndTheGridShowsNoMore)
{
    for (int i = 1; i <= 20; ++i)
        escribir(servidores->almacen + QStringLiteral("/h%1.zip").arg(i, 2, 10, QLatin1Char('0')), "zip");
    auto nube = dialogo(1);
    EXPECT_EQ(filasLlenas(*nube), 20);
    // NumArchivosNube is one more than the files listed: 21 for 20 here, and 3 for the two left in
    // the deletion test.
    EXPECT_EQ(nube->NumArchivosNube, 21);
    mensajes.answer(IDOK);
    nube->BOKClick();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("El n\u00famero m\u00e1ximo de archivos es 20."));
    EXPECT_EQ(nube->windowTitle(), mensajes.shown()[0].text);
    EXPECT_TRUE(nube->BOK->isHidden());
    EXPECT_NE(nube->result(), QDialog::Accepted);
    EXPECT_FALSE(registrado());
    EXPECT_EQ(servidores->archivos().size(), 20);

    // With 25 rows the grid still shows 20. BOK is visible because reading a full list does not
    // hide it; the refusal in BOKClick does.
    servidores->listarSiempre(filas(25));
    auto veinticinco = dialogo(1);
    EXPECT_EQ(filasLlenas(*veinticinco), 20);
    EXPECT_EQ(celda(*veinticinco, 20, 1), QStringLiteral("h20"));
    EXPECT_FALSE(veinticinco->BOK->isHidden());
}

TEST_F(Nube, DeletingAsksThenListsAgainWithTheRowsBelowEmpty)
{
    for (const char *n : {"a.zip", "b.zip", "c.zip"})
        escribir(servidores->almacen + u'/' + QLatin1String(n), "zip");
    auto nube = dialogo(1);
    // The grid is filled with 20 rows while the store holds three, so the listing after the
    // deletion has to empty rows 3 to 20 and not just write rows 1 and 2.
    nube->ListarArchivos(filas(20));
    nube->EdNombre->setText(QStringLiteral("b"));
    mensajes.answer(IDNO);
    nube->BBorrarClick();
    EXPECT_EQ(servidores->archivos().size(), 3);
    EXPECT_EQ(filasLlenas(*nube), 20);

    mensajes.answer(IDYES);
    nube->BBorrarClick();
    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_EQ(mensajes.shown()[1].text, QStringLiteral("\u00bfEsta usted seguro?."));
    EXPECT_EQ(mensajes.shown()[1].caption, fromCp1252(TituloAdvertencia));
    EXPECT_EQ(mensajes.shown()[1].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(servidores->rutas().last(), QStringLiteral("/srv18/nube/lista_nube.php?cod_centro=C01"));
    EXPECT_EQ(servidores->archivos(), (QStringList{QStringLiteral("a.zip"), QStringLiteral("c.zip")}));
    EXPECT_EQ(celda(*nube, 2, 1), QStringLiteral("c"));
    for (int f = 3; f <= MaxArchivosNube; ++f)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(celda(*nube, f, c).isEmpty()) << f << ' ' << c;
    EXPECT_EQ(nube->NumArchivosNube, 3);
}

TEST_F(Nube, OpeningReadsTheDocumentThenTakesItOutOfTheStore)
{
    // The names inside the zip are found whatever their case: OTRA.DAT is opened as otra.dat, and
    // otra.CFG is accepted as its settings.
    guardarEnAlmacen(QStringLiteral("otra.zip"),
                     {{"OTRA.DAT", documento}, {"otra.CFG", RutaConfigHorario(documento)}});
    VaciarTablas();
    auto nube = dialogo(2);
    nube->EdNombre->setText(QStringLiteral("otra"));
    nube->BOKClick();
    EXPECT_EQ(RutaArchivo, CarpetaNube() + QStringLiteral("/otra.dat"));
    EXPECT_EQ(NProfes, 3);
    EXPECT_TRUE(QFile::exists(CarpetaNube() + QStringLiteral("/otra.CFG")));
    EXPECT_TRUE(servidores->archivos().isEmpty());
    EXPECT_TRUE(servidores->rutas().contains(QStringLiteral("/srv18/nube/baja.php?cod_centro=C01&fichero=otra.zip")));
    // A document of the cloud folder is never a recent file.
    EXPECT_FALSE(EntradasHistoria().contains(RutaArchivo, Qt::CaseInsensitive));
}

TEST_F(Nube, WhatCannotBeOpenedStaysInTheStoreAndNothingLandsOutsideTheFolder)
{
    const QString basura = raiz.path() + QStringLiteral("/basura.dat");
    escribir(basura, "no es un horario");
    // rota has the right names but a document that cannot be read; x has a readable document whose
    // entry names climb out of the folder. Both must give the same message and stay in the store.
    guardarEnAlmacen(QStringLiteral("rota.zip"), {{"rota.dat", basura}, {"rota.cfg", RutaConfigHorario(documento)}});
    guardarEnAlmacen(QStringLiteral("x.zip"), {{"../x.dat", documento}, {"../x.cfg", RutaConfigHorario(documento)}});

    for (const char *nombre : {"rota", "x"}) {
        ScriptedMessages aviso;
        aviso.answer(IDOK);
        auto nube = dialogo(2);
        nube->EdNombre->setText(QLatin1String(nombre));
        nube->BOKClick();
        ASSERT_EQ(aviso.shown().size(), 1u) << nombre;
        EXPECT_EQ(aviso.shown()[0].text, QStringLiteral("Archivo incompatible.")) << nombre;
    }
    EXPECT_EQ(servidores->archivos(), (QStringList{QStringLiteral("rota.zip"), QStringLiteral("x.zip")}));
    EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("/x.dat")));
    EXPECT_FALSE(QFile::exists(CarpetaNube() + QStringLiteral("/x.dat")));
    EXPECT_FALSE(servidores->huboOrden("DELE rota.zip"));
}

// The centre code is percent-encoded, so A&B travels as A%26B and its & does not begin another
// parameter. In the file name the & has already become a dash: a&b is sent as a-b. An empty code
// is still sent, as an empty parameter.
TEST_F(Nube, TheCentreCodeAndTheNameArriveWhole)
{
    const struct
    {
        QByteArray centro;
        QString nombre;
        QString registro;
    } casos[] = {
        {"", QStringLiteral("uno"), QStringLiteral("/srv18/nube/sube.php?cod_centro=&fichero=uno.zip")},
        {"A&B", QStringLiteral("a&b"), QStringLiteral("/srv18/nube/sube.php?cod_centro=A%26B&fichero=a-b.zip")},
    };
    for (const auto &c : casos) {
        auto nube = dialogo(1, c.centro);
        EXPECT_EQ(servidores->rutas().last(),
                  QStringLiteral("/srv18/nube/lista_nube.php?cod_centro=") + QString::fromLatin1(c.centro.toPercentEncoding()));
        nube->EdNombre->setText(c.nombre);
        nube->BOKClick();
        EXPECT_EQ(servidores->rutas().last(), c.registro);
    }
    EXPECT_EQ(servidores->rutas()[0], QStringLiteral("/srv18/nube/lista_nube.php?cod_centro="));
    EXPECT_TRUE(servidores->archivos().contains(QStringLiteral("a-b.zip")));
}

// The name Anonimo brings up a recommendation first, and No must stop the save before the upload
// and the registration.
TEST_F(Nube, ASaveDeclinedForAnonimoSendsNothing)
{
    auto nube = dialogo(1);
    nube->EdNombre->setText(QStringLiteral("Anonimo"));
    mensajes.answer(IDNO);
    nube->BOKClick();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(mensajes.shown()[0].text.startsWith(QLatin1String("Es recomendable")));
    EXPECT_TRUE(servidores->archivos().isEmpty());
    EXPECT_FALSE(servidores->huboOrden("STOR anonimo.zip"));
    EXPECT_FALSE(registrado());
}

TEST_F(Nube, NoWebHostMeansNoButtonsAndNoRequest)
{
    // Both rounds must look the same to the user: one message on opening and both buttons hidden.
    for (const int puerto : {servidores->libre, 0}) {
        ScriptedMessages aviso;
        aviso.answer(IDOK);
        // A free port nobody listens on, then no host configured at all.
        if (puerto == 0)
            escribir(RutaConfigNube(), "");
        else {
            ajustes.webPuerto = puerto;
            configurar();
        }
        auto nube = dialogo(1);
        ASSERT_EQ(aviso.shown().size(), 1u);
        EXPECT_EQ(aviso.shown()[0].text, QStringLiteral("No se puede conectar con la nube"));
        EXPECT_EQ(aviso.shown()[0].caption, fromCp1252(TituloAtencion));
        EXPECT_EQ(aviso.shown()[0].flags, MB_OK | MB_ICONSTOP);
        EXPECT_TRUE(nube->BOK->isHidden());
        EXPECT_TRUE(nube->BBorrar->isHidden());
    }
    EXPECT_TRUE(servidores->peticiones().isEmpty());
}

TEST_F(Nube, AnFtpHostThatRefusesStopsBeforeTheRegistration)
{
    // A free port, then a login refused.
    for (int vez = 0; vez < 2; ++vez) {
        if (vez == 0)
            ajustes.ftpPuerto = servidores->libre;
        else {
            ajustes.ftpPuerto = servidores->ftp;
            // Only Nube.ini changes; the server keeps the password it was started with and so
            // refuses the login.
            ajustes.ftpClave = "otra";
        }
        configurar();
        ScriptedMessages aviso;
        aviso.answer(IDOK);
        auto nube = dialogo(1);
        nube->EdNombre->setText(QStringLiteral("uno"));
        nube->BOKClick();
        ASSERT_EQ(aviso.shown().size(), 1u) << vez;
        EXPECT_EQ(aviso.shown()[0].caption, fromCp1252(TituloAtencion));
        // The dialog closes as accepted although the upload failed, so result() alone does not
        // tell that a file was stored.
        EXPECT_EQ(nube->result(), QDialog::Accepted);
    }
    EXPECT_FALSE(registrado());
    EXPECT_TRUE(servidores->archivos().isEmpty());
}

TEST_F(Nube, ACutTransferChangesNothing)
{
    guardarEnAlmacen(QStringLiteral("otra.zip"), {{"otra.dat", documento}, {"otra.cfg", RutaConfigHorario(documento)}});
    servidores->fallar("ftp-cortar");
    {
        mensajes.answer(IDOK);
        auto nube = dialogo(2);
        nube->EdNombre->setText(QStringLiteral("otra"));
        nube->BOKClick();
        esperarError();
        EXPECT_EQ(RutaArchivo, documento);
        EXPECT_FALSE(QFile::exists(CarpetaNube() + QStringLiteral("/otra.dat")));
        EXPECT_FALSE(QFile::exists(CarpetaNube() + QStringLiteral("/otra.zip")));
        EXPECT_TRUE(servidores->archivos().contains(QStringLiteral("otra.zip")));
    }
    {
        ScriptedMessages aviso;
        aviso.answer(IDOK);
        auto nube = dialogo(1);
        nube->EdNombre->setText(QStringLiteral("nueva"));
        nube->BOKClick();
        ASSERT_EQ(aviso.shown().size(), 1u);
        EXPECT_FALSE(registrado());
    }
    // Now the list itself is cut, so the message comes from dialogo, before any button is pressed,
    // and no partial rows may show.
    servidores->fallar("http-cortar");
    {
        ScriptedMessages aviso;
        aviso.answer(IDOK);
        auto nube = dialogo(2);
        ASSERT_EQ(aviso.shown().size(), 1u);
        EXPECT_EQ(filasLlenas(*nube), 0);
    }
}

TEST_F(Nube, AWrongAccountOrAStalledServerIsAFailedRequest)
{
    // The server has three rows ready, so an empty grid shows that the request failed and not that
    // the store was empty.
    servidores->listarSiempre(filas(3));
    ajustes.webClave = "otra";
    configurar();
    {
        ScriptedMessages aviso;
        aviso.answer(IDOK);
        auto nube = dialogo(2);
        ASSERT_EQ(aviso.shown().size(), 1u);
        EXPECT_TRUE(aviso.shown()[0].text.contains(QLatin1String("401"))) << aviso.shown()[0].text.toStdString();
        EXPECT_EQ(filasLlenas(*nube), 0);
    }
    // The right password comes from a fresh AjustesNube. One second in SegundosLentos lets the
    // program give up sooner on a server that stops answering.
    ajustes.webClave = AjustesNube{}.webClave;
    ajustes.segundosLentos = 1;
    configurar();
    servidores->fallar("http-parar");
    {
        ScriptedMessages aviso;
        aviso.answer(IDOK);
        auto nube = dialogo(2);
        ASSERT_EQ(aviso.shown().size(), 1u);
        EXPECT_EQ(filasLlenas(*nube), 0);
    }
}

TEST_F(Nube, TheMenuOpensTheDialogForOpeningWithTheNameFixed)
{
    escribir(RutaConfigNube(), "");
    EXPECT_TRUE(ventana().findChild<QAction *>(QStringLiteral("MSalvarhorarioenlanube"))->isEnabled());
    mensajes.answer(IDOK);
    QString titulo;
    bool nombreActivo = true;
    // trigger() does not return until the dialog closes, so the look at it is queued beforehand
    // and runs in the dialog's own event loop. reject() then lets trigger() return.
    QTimer::singleShot(0, [&] {
        auto *d = dynamic_cast<TFormNube *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        titulo = d->windowTitle();
        nombreActivo = d->EdNombre->isEnabled();
        d->reject();
    });
    ventana().findChild<QAction *>(QStringLiteral("MAbrirhorariodesdelanube0"))->trigger();
    EXPECT_EQ(titulo, QStringLiteral("Abrir horario desde la nube"));
    EXPECT_FALSE(nombreActivo);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("No se puede conectar con la nube"));
}

TEST_F(Nube, OpeningOverAChangedDocumentOffersToSaveItToTheCloudFirst)
{
    escribir(RutaConfigNube(), "");
    ArchivoModificado = 1;
    // Yes: the save dialog, which cancelled stops the command; No: the open
    // dialog at once.
    const struct
    {
        int respuesta;
        QStringList dialogos;
    } casos[] = {
        {IDYES, {QStringLiteral("Salvar horario en la nube")}},
        {IDNO, {QStringLiteral("Abrir horario desde la nube")}},
        {IDCANCEL, {}},
    };
    for (const auto &c : casos) {
        ScriptedMessages aviso;
        aviso.answer(c.respuesta);
        for (qsizetype i = 0; i < c.dialogos.size(); ++i)
            aviso.answer(IDOK); // each dialog finds no cloud
        QStringList vistos;
        QTimer reloj;
        // Fires inside each dialog's event loop, notes its title and cancels it. The timer
        // repeats, so a second dialog would also be seen and closed: after Yes, only the save
        // dialog may appear.
        QObject::connect(&reloj, &QTimer::timeout, [&vistos] {
            if (auto *d = dynamic_cast<TFormNube *>(QApplication::activeModalWidget())) {
                vistos << d->windowTitle();
                d->reject();
            }
        });
        reloj.start(10);
        ventana().findChild<QAction *>(QStringLiteral("MAbrirhorariodesdelanube"))->trigger();
        EXPECT_EQ(vistos, c.dialogos) << c.respuesta;
        ASSERT_FALSE(aviso.shown().empty());
        EXPECT_EQ(aviso.shown()[0].text, QStringLiteral("Archivo actual (Escuela) ha sido modificado. \u00bfSalvar?"));
        EXPECT_EQ(aviso.shown()[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    }
    EXPECT_EQ(RutaArchivo, documento);
}

struct CasoCentro
{
    const char *ini;
    QByteArray id;
};

// The second section is used only when the first is missing. In the third case the first section
// exists without IdCentro, so the result is empty and B2 is not taken.
TEST(IdCentroNube, FromTheKeyElseItsCopy)
{
    const CasoCentro casos[] = {
        {"[SOFTWARE\\Nolta18]\nIdCentro=A1\n[SOFTWARE\\Wow6432Node\\Nolta18]\nIdCentro=B2\n", "A1"},
        {"[SOFTWARE\\Wow6432Node\\Nolta18]\nIdCentro=B2\n", "B2"},
        {"[SOFTWARE\\Nolta18]\nOtro=1\n[SOFTWARE\\Wow6432Node\\Nolta18]\nIdCentro=B2\n", ""},
        {"[SOFTWARE\\Nolta17]\nIdCentro=C3\n", ""},
    };
    QTemporaryDir raiz;
    // qgetenv gives a null array for a variable that was not set, unlike one that was set empty,
    // so the end of the test can either remove it or put its value back.
    const QByteArray antes = qgetenv("ZENTOS_ROOT");
    qputenv("ZENTOS_ROOT", QFile::encodeName(raiz.path()));
    for (const CasoCentro &c : casos) {
        escribir(raiz.path() + QStringLiteral("/HKEY_LOCAL_MACHINE.ini"), c.ini);
        EXPECT_EQ(IdCentroNube(), c.id) << c.ini;
    }
    if (antes.isNull())
        qunsetenv("ZENTOS_ROOT");
    else
        qputenv("ZENTOS_ROOT", antes);
}

} // namespace
