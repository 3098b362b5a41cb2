/*
 * Drives the export dialog from its button to the servers and back: a small school in the global
 * tables and the dbf files, an ini file and a registry file go in; a local XML file, an uploaded
 * copy, an HTTP announcement and a message come out and are compared. The fixture starts the local
 * web and FTP servers first, because their ports have to be in the ini before an export runs. The
 * steps of an export are ordered: web host contacted, file written, file uploaded by FTP,
 * announcement posted, answer shown. A message box appears during the click, so its answer is
 * queued beforehand.
 */
#include "../dataentry/ProgramaEnCarpeta.h"
#include "shell/support/ServidoresNube.h"
#include "support/UsuarioCorriente.h"

#include "exchange/ExportacionZentoControl.h"
#include "exchange/FormExportarZentoControl.h"
#include "exchange/OrdenImportar.h"

#include "shell/Main.h"
#include "shell/TextosIdioma.h"

#include "core/Programa.h"

#include "platform/Cp1252.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <pugixml.hpp>

#include <array>
#include <functional>

namespace {

// A file that can't be opened gives the same empty array as an empty file; the tests rely on this
// when they take an empty result as "not uploaded".
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because the ASSERT macros need it. A failed assertion leaves just this helper, so
// the caller still runs on after the failure is recorded.
void escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

constexpr char Declaracion[] = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";

// The sesion elements of the small school: a half-hour piece on day 2 in the
// second half of the third hour, a two-half-hour piece of the teacher the
// generation chose without group or room, and a piece reassigned to MARTA.
QByteArray sesionesEscuela(const char *tresYMedia, const char *media)
{
    // The two parameters are the sole texts that vary with the number format: hour 3.5 and length
    // 0.5 of the first piece. The other hours and lengths are whole and are written without
    // decimals in any locale used here.
    return QByteArray("<sesion><idprof>ANA</idprof><idgrup>1A</idgrup><idasig>MAT</idasig><idaula>LAB</idaula>"
                      "<dia>2</dia><hora>") + tresYMedia + "</hora><dura>" + media + "</dura></sesion>"
         + "<sesion><idprof>LUIS</idprof><idgrup></idgrup><idasig>LEN</idasig><idaula></idaula>"
           "<dia>1</dia><hora>1</hora><dura>1</dura></sesion>"
           "<sesion><idprof>MARTA</idprof><idgrup>1B</idgrup><idasig>LEN</idasig><idaula>LAB</idaula>"
           "<dia>3</dia><hora>2</hora><dura>2</dura></sesion>";
}

struct AjustesZC
{
    // The ports stay first because the failure test builds AjustesZC{web, ftp} by position and
    // lets the remaining members take their defaults, which are the credentials the servers were
    // started with.
    int webPuerto = 0;
    int ftpPuerto = 0;
    QByteArray webUsuario = "zc-web";
    QByteArray webClave = "clave-web-42";
    QByteArray ftpUsuario = "zc-ftp";
    QByteArray ftpClave = "clave-ftp-17";
    QByteArray script; // none: the default
};

// The program in a folder of its own over a small school, the attendance
// service's servers running and named in ZentoControl.ini, and the school's
// identifier 1234 in the machine registry.
class ExportarZentoControl : public ProgramaEnCarpeta
{
protected:
    // The order matters: the servers need the credentials in ajustes, their ports are known once
    // they run, and restablecer() then writes those ports to the ini. If the servers aren't ready,
    // the fatal assertion keeps the test body from running.
    void SetUp() override
    {
        arrancar(fabrica, QSize(900, 600), Nucleo::Vacio);
        ConectarOrdenesIntercambio(principal());
        servidores = std::make_unique<ServidoresNube>(raiz.path() + QStringLiteral("/red"), ajustes.webUsuario,
                                                      ajustes.webClave, ajustes.ftpUsuario, ajustes.ftpClave);
        ASSERT_TRUE(servidores->listos()) << "python3-pyftpdlib is needed";
        ajustes.webPuerto = servidores->web;
        ajustes.ftpPuerto = servidores->ftp;
        restablecer();
        escuela();
    }

    // The servers work in a folder below raiz, so they are ended before the base class takes down
    // its own part.
    void TearDown() override
    {
        servidores.reset();
        ProgramaEnCarpeta::TearDown();
    }

    // The configuration after ajustes, the identifier 1234, the html folder
    // and no fault; no export file on either side.
    void restablecer()
    {
        // The html folder is deleted and made again, which both empties it and brings it back
        // after a case that removed it. Requests made earlier may still be listed by the servers,
        // so callers compare counts rather than expect an empty list.
        configurar();
        registro("IdCentroZC=1234\r\n");
        servidores->fallar("");
        QDir(html()).removeRecursively();
        QDir().mkpath(html());
        QFile::remove(local());
    }

    // Writes the whole ini anew from ajustes. A test that changes ajustes has to call this before
    // exporting, or the change never reaches the program.
    void configurar()
    {
        QByteArray ini = "[Web]\r\nServidor=127.0.0.1\r\nPuerto=" + QByteArray::number(ajustes.webPuerto)
                       + "\r\nUsuario=" + ajustes.webUsuario + "\r\nClave=" + ajustes.webClave + "\r\n";
        // Added before the [FTP] header so that the key falls in the [Web] section. With an empty
        // script the key is left out altogether.
        if (!ajustes.script.isEmpty())
            ini += "Script=" + ajustes.script + "\r\n";
        ini += "[FTP]\r\nServidor=127.0.0.1\r\nPuerto=" + QByteArray::number(ajustes.ftpPuerto)
             + "\r\nUsuario=" + ajustes.ftpUsuario + "\r\nClave=" + ajustes.ftpClave
             + "\r\n[Limites]\r\nSegundosConexion=5\r\nBytesPorSegundo=1\r\nSegundosLentos=5\r\n";
        escribir(RutaConfigZentoControl(), ini);
    }

    // Replaces the whole file, so a value from an earlier call is gone unless it is passed again.
    // The identifier tests use this to take IdCentroZC away.
    void registro(const QByteArray &valores)
    {
        const QString unidades = raiz.path() + QStringLiteral("/unidades");
        QDir().mkpath(unidades);
        escribir(unidades + QStringLiteral("/HKEY_LOCAL_MACHINE.ini"), "[SOFTWARE\\Nolta17]\r\n" + valores);
    }

    QString html() const { return servidores->almacen + QStringLiteral("/html"); }
    QString local() const { return CarpetaPrograma + QStringLiteral("/fiexport1234.xml"); }
    // Reads the upload straight from the FTP server's folder on disk, without going through the
    // program. The name carries the identifier 1234, so it finds nothing under another one.
    QByteArray subido() const { return leer(html() + QStringLiteral("/fiexport1234.xml")); }

    // Appends at the end of a table: the ID equals the index, and cuenta is advanced through the
    // reference. The first teacher gets ID 0. The table must already have room, as the index isn't
    // checked.
    static Entidad &entidad(std::vector<Entidad> &tabla, int &cuenta, const char *abrev)
    {
        Entidad &e = tabla[std::size_t(cuenta)];
        e.ID = cuenta++;
        setField(e.ABREV, abrev);
        return e;
    }

    // UltimaSesion is the index of the last piece, not a count, hence the increment before use and
    // the -1 for an empty table. Starting from SesionVacia() clears what the parameters don't
    // cover, and the returned reference lets the caller set such fields, like ProfElegido.
    static Sesion &pieza(int asig, int nomAsg, int grupo, int prof, int aula, int inicio, int duracion)
    {
        Sesion &p = Sesiones[std::size_t(++UltimaSesion)];
        p = SesionVacia();
        p.Asig = asig;
        p.NomAsg = nomAsg;
        p.Grupo = grupo;
        p.Prof = prof;
        p.Aula = aula;
        p.Inicio = inicio;
        p.Duracion = std::int8_t(duracion);
        return p;
    }

    // Five days of six hours in half-hours; pieces of every kind, three of
    // them classes the service gets.
    void escuela()
    {
        // Half-hours are on, so a day has 6 x 2 = 12 slots, and Inicio and Duracion below count
        // slots, with Inicio running from the start of the week.
        NumDias = 5;
        NumHoras = 6;
        MediasHoras = 1;
        for (const char *p : {"ANA", "LUIS", "MARTA"})
            entidad(Profes, NProfes, p);
        for (const char *g : {"1A", "1B"})
            entidad(Grupos, NGrupos, g);
        entidad(Aulas, NAulas, "LAB");
        const char *asignaturas[][2] = {{"MAT", "Matem\xE1ticas"}, {"LEN", "Lengua"}};
        for (const auto &a : asignaturas) {
            NomAsg &n = NomAsgs[std::size_t(NNomAsgs)];
            n.ID = NNomAsgs++;
            setField(n.ABREV, a[0]);
            setField(n.NOMBRE, a[1]);
        }
        UltimaSesion = -1;
        // Slot 17 is 12 + 5: one full day, so day 2, and five half-hours into it, so hour 1 + 5/2
        // = 3.5. One slot long gives 0.5.
        pieza(0, 0, 0, 0, 0, 12 + 5, 1);
        // The teacher is undetermined but ProfElegido 1 is LUIS, whose name is exported. The
        // missing group and the undetermined room come out as empty elements, and the piece is
        // still sent.
        Sesion &elegido = pieza(2, 1, Ninguno, Indeterminado, Indeterminado, 0, 2);
        elegido.ProfElegido = 1;
        pieza(0, 0, 0, 0, 0, -1, 2);                                 // not placed
        pieza(0, 0, 0, Ninguno, 0, 4, 2);                            // no teacher
        pieza(MaxAsigs, 0, 0, 0, 0, 6, 2);                           // a connection filler
        pieza(0, 7, 0, 0, 0, 8, 2);                                  // no such subject
        // Slot 26 is 2 x 12 + 2, so day 3, hour 2, and 4 slots make 2 hours. Prof says ANA, but
        // the reassigned teacher 2, MARTA, wins. The subject LEN comes from NomAsg 1, not from
        // Asig 5.
        pieza(5, 1, 1, 0, 0, 24 + 2, 4).ProfReasignado = 2;

        // The order fixes the grid rows: ANA 0, LUIS 1, "*" 2, MARTA 3. The "*" row is listed in
        // the grid but is neither exported nor counted in the message.
        profes({{"ANA", "Ana Ruiz"}, {"LUIS", "Luis Gil"}, {"*", "Sin asignar"}, {"MARTA", "Marta Sanz"}});
        dbase::Table asig(DataMod->Database.name(), QStringLiteral("asig.dbf"));
        asig.open();
        // These lines feed the asigprof elements. ANA's line without a group is left out, and FIS,
        // which has no entry in NomAsgs, is sent with its abbreviation as the text.
        const std::array<const char *, 3> lineas[] = {{"ANA", "1A", "MAT"}, {"ANA", "", "LEN"}, {"LUIS", "1A", "LEN"},
                                                      {"ANA", "1B", "FIS"}, {"*", "1A", "MAT"}, {"MARTA", "1B", "LEN"}};
        for (const auto &l : lineas) {
            asig.append();
            asig.fieldByName("PROF").setBytes(l[0]);
            asig.fieldByName("GRUP").setBytes(l[1]);
            asig.fieldByName("ASIG").setBytes(l[2]);
            asig.post();
        }
    }

    // Adds rows after those already there, so a test that calls this again keeps the school's four
    // and its own follow from row 5.
    static void profes(const std::vector<std::array<QByteArray, 2>> &filas)
    {
        dbase::Table prof(DataMod->Database.name(), QStringLiteral("prof.dbf"));
        prof.open();
        for (const auto &f : filas) {
            prof.append();
            prof.fieldByName("ABREV").setBytes(f[0]);
            prof.fieldByName("NOMBRE").setBytes(f[1]);
            prof.post();
        }
    }

    // The dialog open and shown, hours written with a comma.
    std::unique_ptr<TFormExportarZentoControl> dialogo()
    {
        // FormCreate() is called by hand before showing. The window has to be exposed because the
        // mouse helpers work on the grid's laid-out cells. EXPECT is used since ASSERT can't
        // return from a function with a result.
        auto d = std::make_unique<TFormExportarZentoControl>(&principal(), QLocale(QLocale::Spanish, QLocale::Spain));
        d->FormCreate();
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }

    // A press of the mouse on the Check cell of a row, as the user does it.
    static void pulsarMarca(TFormExportarZentoControl &d, int fila)
    {
        // fila counts from 0. Scrolling comes first, as the rectangle of a row out of view lies
        // outside the viewport and the press would miss it. The events go to the viewport, since
        // that is the widget a table view takes mouse input from.
        const QModelIndex celda = d.gridProfes->model()->index(fila, TFormExportarZentoControl::ColCheck);
        d.gridProfes->scrollTo(celda);
        QTest::mousePress(d.gridProfes->viewport(), Qt::LeftButton, {}, d.gridProfes->visualRect(celda).center());
        QTest::mouseRelease(d.gridProfes->viewport(), Qt::LeftButton, {}, d.gridProfes->visualRect(celda).center());
    }

    // Asks the model for what the view paints, so it tests the display apart from the dialog's own
    // Marcado().
    static bool marcaVisible(TFormExportarZentoControl &d, int fila)
    {
        return d.gridProfes->model()->index(fila, TFormExportarZentoControl::ColCheck).data(Qt::CheckStateRole)
            == Qt::Checked;
    }

    // arg() is applied before the answer is joined on, so a percent sign in the answer can't be
    // taken for a place marker.
    static QString aviso(int profesores, const QByteArray &respuesta)
    {
        return QStringLiteral("Se han enviado %1 profesores.\nSe han modificado ").arg(profesores)
             + fromCp1252(respuesta);
    }

    // Keeps the order and any repeats, so two exports give two entries.
    QStringList anuncios() const
    {
        QStringList rutas;
        for (const QString &r : servidores->rutas())
            if (r.contains(QLatin1String("zcexporta.php")))
                rutas << r;
        return rutas;
    }

    FabricaDatos fabrica;
    AjustesZC ajustes;
    std::unique_ptr<ServidoresNube> servidores;
};

TEST_F(ExportarZentoControl, MarkedTeachersWithTheirLinesThenEveryPlacedPieceUploadedAndAnnounced)
{
    // The blanks and line end around the 7 must not reach the message, which is expected to end in
    // a plain 7.
    servidores->responder("  7 \r\n");
    auto d = dialogo();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Exportar profesores a ZentoControl"));
    EXPECT_EQ(d->EdCurso->text(), QStringLiteral("2018"));
    EXPECT_FALSE(d->CBBorrarAntiguo->isChecked());
    pulsarMarca(*d, 1); // LUIS
    mensajes.answer(IDOK);
    d->BExportar->click();

    // nhoras is 6, the hours of a day, although the grid holds 12 half-hour slots.
    const QByteArray profe = "<clave>80926</clave><ndias>5</ndias><nhoras>6</nhoras><curso>2018</curso>";
    // LUIS has been unmarked and has no profe element, yet his session is still in the file: the
    // marks choose teachers, not sessions.
    const QByteArray esperado = Declaracion + QByteArray("<zcexport>")
        + "<profe><idprof>ANA</idprof><nombre>Ana Ruiz</nombre>" + profe
        + "<asigprof><idgrup>1A</idgrup><idasig>MAT</idasig><texto>Matem\xE1ticas</texto></asigprof>"
          "<asigprof><idgrup>1B</idgrup><idasig>FIS</idasig><texto>FIS</texto></asigprof></profe>"
          "<profe><idprof>MARTA</idprof><nombre>Marta Sanz</nombre>" + profe
        + "<asigprof><idgrup>1B</idgrup><idasig>LEN</idasig><texto>Lengua</texto></asigprof></profe>"
        + sesionesEscuela("3,5", "0,5") + "</zcexport>";
    EXPECT_EQ(leer(local()), esperado);
    EXPECT_EQ(subido(), esperado);
    // A single POST is expected, with its parameters in the address. borrar=no follows from the
    // unchecked box.
    EXPECT_EQ(servidores->peticiones(),
              QStringList{QStringLiteral("POST /srv17/zcexporta.php?idcentrozc=1234&curso=2018&borrar=no "
                                         "application/x-www-form-urlencoded|Agente|no-cache|0")});
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("Se han enviado 2 profesores.\nSe han modificado 7"));
    EXPECT_EQ(mensajes.shown()[0].caption, fromCp1252(TituloInformacion));
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(ExportarZentoControl, WithNoTeacherMarkedOnlyTheSessionsGoAndASecondExportReplacesTheFirst)
{
    mensajes.answer(IDOK);
    // The temporary dialog lives until the end of the full statement, so it outlasts the click and
    // the message shown in it.
    dialogo()->BExportar->click();
    // Fatal, because the absence of teachers after the second export proves a replacement only if
    // the first upload had some.
    ASSERT_TRUE(subido().contains("<profe>"));

    auto d = dialogo();
    d->BDesmarcarTodosClick();
    d->CBBorrarAntiguo->setChecked(true);
    mensajes.answer(IDOK);
    d->BExportar->click();
    const QByteArray esperado = Declaracion + QByteArray("<zcexport>") + sesionesEscuela("3,5", "0,5") + "</zcexport>";
    EXPECT_EQ(leer(local()), esperado);
    EXPECT_EQ(subido(), esperado);
    EXPECT_EQ(anuncios(), (QStringList{QStringLiteral("/srv17/zcexporta.php?idcentrozc=1234&curso=2018&borrar=no"),
                                       QStringLiteral("/srv17/zcexporta.php?idcentrozc=1234&curso=2018&borrar=si")}));
    ASSERT_EQ(mensajes.shown().size(), 2u);
    // No answer was set in this test, and the service's reply is then "0".
    EXPECT_EQ(mensajes.shown()[0].text, aviso(3, "0"));
    EXPECT_EQ(mensajes.shown()[1].text, aviso(0, "0"));
}

TEST_F(ExportarZentoControl, HoursFollowTheLocalesNumberFormat)
{
    const struct
    {
        QLocale locale;
        const char *tresYMedia;
        const char *media;
    } casos[] = {
        {QLocale(QLocale::Spanish, QLocale::Spain), "3,5", "0,5"},
        {QLocale::c(), "3.5", "0.5"},
    };
    // Builds the document directly with an empty teacher list, so no dialog, file or server takes
    // part and a difference can come only from the locale.
    for (const auto &c : casos)
        EXPECT_EQ(DocumentoZentoControl({}, c.locale),
                  Declaracion + QByteArray("<zcexport>") + sesionesEscuela(c.tresYMedia, c.media) + "</zcexport>")
            << c.tresYMedia;
}

TEST_F(ExportarZentoControl, TextsArriveEscapedAndTheCourseAsOneValue)
{
    // Byte 0x80 is the euro sign in Windows-1252 but has no place in ISO-8859-1, so it is expected
    // as "?". Quotes need no escape inside element text. With the three teachers of the school
    // these two make 5.
    profes({{"PEREZ", "P\xE9rez & <Hijos>"}, {"EURO", "\x80 \"uno\""}});
    ajustes.script = "/srv99/zcexporta.php";
    configurar();
    auto d = dialogo();
    // Left raw, this text would add a second borrar parameter to the address. It has to arrive
    // there as %26 and %3D, and in the XML as an escaped ampersand.
    d->EdCurso->setText(QStringLiteral("2018&borrar=si"));
    mensajes.answer(IDOK);
    d->BExportar->click();

    const QByteArray archivo = leer(local());
    pugi::xml_document documento;
    ASSERT_TRUE(documento.load_buffer(archivo.constData(), std::size_t(archivo.size())));
    EXPECT_TRUE(archivo.contains("<nombre>P\xE9rez &amp; &lt;Hijos&gt;</nombre>"));
    EXPECT_TRUE(archivo.contains("<nombre>? \"uno\"</nombre>"));
    EXPECT_TRUE(archivo.contains("<curso>2018&amp;borrar=si</curso>"));
    EXPECT_EQ(documento.select_nodes("/zcexport/profe").size(), 5u);
    EXPECT_EQ(anuncios(),
              QStringList{QStringLiteral("/srv99/zcexporta.php?idcentrozc=1234&curso=2018%26borrar%3Dsi&borrar=no")});
}

// Every failure shows the network layer's (or the file's) error and ends the
// export there: nothing after it is sent.
TEST_F(ExportarZentoControl, AFailedStepIsShownAndNothingAfterItHappens)
{
    const QByteArray antiguo = "<antiguo/>";
    // The furthest step that succeeded, in the order of the export. Subido also means that the
    // local file exists. The announcement is tracked apart, because a request answered with an
    // error still counts as sent.
    enum Hasta { NadaEscrito, Escrito, Subido };
    const struct
    {
        const char *nombre;
        std::function<void()> preparar;
        Hasta hasta;
        bool anunciado;
    } casos[] = {
        {"no configuration file", [] { QFile::remove(RutaConfigZentoControl()); }, NadaEscrito, false},
        {"web host refuses",
         [&] {
             // The web host is tried before the file is written, so a refused web port leaves
             // nothing on disk, while the refused FTP port of the next case leaves the local file
             // behind.
             ajustes.webPuerto = servidores->libre;
             configurar();
         },
         NadaEscrito, false},
        {"FTP host refuses",
         [&] {
             ajustes.ftpPuerto = servidores->libre;
             configurar();
         },
         Escrito, false},
        {"FTP login refused",
         [&] {
             ajustes.ftpClave = "otra";
             configurar();
         },
         Escrito, false},
        {"transfer refused after the login", [&] { QDir(html()).removeRecursively(); }, Escrito, false},
        {"HTTP error status", [&] { servidores->fallar("http-500"); }, Subido, true},
        {"read-only program folder", [&] { escribir(local(), antiguo); }, NadaEscrito, false},
    };
    for (const auto &c : casos) {
        // Everything is put back before preparar runs, so one case's damage doesn't reach the next
        // and each breaks a single thing.
        ajustes = AjustesZC{servidores->web, servidores->ftp};
        restablecer();
        c.preparar();
        // Requests pile up over the cases, so what counts is whether the number grows during this
        // one.
        const int antes = int(anuncios().size());
        // A new object per case makes shown() hold that case's message alone. Its name hides the
        // helper aviso() within the loop.
        ScriptedMessages aviso;
        aviso.answer(IDOK);
        auto d = dialogo();
        // restablecer() has deleted the local file, so one that exists now was put there by the
        // read-only case and marks it.
        const bool soloLectura = QFile::exists(local());
        using P = QFileDevice::Permission;
        const QFileDevice::Permissions abierta =
            P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup | P::ReadOther | P::ExeOther;
        if (soloLectura) {
            ASSERT_TRUE(QFile::setPermissions(raiz.path(), abierta));
            // With the owner's write bit gone, nobody has write permission on the folder, while
            // reading and entering it still work. usuario covers just the click: it ends with the
            // block, before the permissions are put back.
            ASSERT_TRUE(QFile::setPermissions(CarpetaPrograma, abierta & ~QFileDevice::Permissions(P::WriteOwner)));
            const ComoUsuarioCorriente usuario;
            d->BExportar->click();
        } else {
            d->BExportar->click();
        }
        // Restored ahead of the assertions, since a fatal one leaves the test at once and the
        // folder would stay read-only.
        if (soloLectura)
            QFile::setPermissions(CarpetaPrograma, abierta);
        ASSERT_EQ(aviso.shown().size(), 1u) << c.nombre;
        EXPECT_EQ(aviso.shown()[0].caption, fromCp1252(TituloAtencion)) << c.nombre;
        EXPECT_EQ(aviso.shown()[0].flags, MB_OK | MB_ICONSTOP) << c.nombre;
        EXPECT_FALSE(aviso.shown()[0].text.isEmpty()) << c.nombre;
        // The dialog closes as accepted after a failure too, so its result doesn't tell whether
        // the export succeeded.
        EXPECT_EQ(d->result(), QDialog::Accepted) << c.nombre;
        // The old file exists in any event here, so its unchanged content is checked instead of
        // its existence.
        if (soloLectura)
            EXPECT_EQ(leer(local()), antiguo) << c.nombre;
        else
            EXPECT_EQ(QFile::exists(local()), c.hasta != NadaEscrito) << c.nombre;
        EXPECT_EQ(!subido().isEmpty(), c.hasta == Subido) << c.nombre;
        EXPECT_EQ(anuncios().size() > antes, c.anunciado) << c.nombre;
    }
}

TEST_F(ExportarZentoControl, AMissingOrPathLikeIdentifierStopsBeforeTheFileWithItsMessage)
{
    const QString falta = QStringLiteral("Falta el identificador del centro para ZentoControl.");
    const QString invalido = QStringLiteral(
        "El identificador del centro para ZentoControl no puede contener barras ni caracteres de control.");
    // The identifier becomes part of the file name, where a slash or backslash could lead to
    // another folder. The last literal is split after \x01 because a hexadecimal escape would
    // otherwise take in the digits 34.
    const struct
    {
        const char *nombre;
        QByteArray valores;
        QString mensaje;
    } casos[] = {
        {"no identifier", "NombreCentro=IES Uno\r\n", falta},
        {"a parent folder", "IdCentroZC=/../../x\r\n", invalido},
        {"a backslash", "IdCentroZC=..\\x\r\n", invalido},
        {"a control character", "IdCentroZC=12\x01" "34\r\n", invalido},
    };
    for (const auto &c : casos) {
        registro(c.valores);
        ScriptedMessages mostrados;
        mostrados.answer(IDOK);
        dialogo()->BExportar->click();
        ASSERT_EQ(mostrados.shown().size(), 1u) << c.nombre;
        EXPECT_EQ(mostrados.shown()[0].text, c.mensaje) << c.nombre;
        EXPECT_EQ(mostrados.shown()[0].caption, fromCp1252(TituloAtencion)) << c.nombre;
        // Searches by pattern because the name would contain the identifier under test, so local()
        // wouldn't find it.
        EXPECT_TRUE(QDir(CarpetaPrograma).entryList({QStringLiteral("fiexport*")}).isEmpty()) << c.nombre;
        EXPECT_TRUE(servidores->peticiones().isEmpty()) << c.nombre;
        EXPECT_TRUE(servidores->ordenesFtp().isEmpty()) << c.nombre;
    }
}

TEST_F(ExportarZentoControl, TheServicesAnswerIsShownDecodedAndWhole)
{
    QByteArray alto;
    for (int b = 0x80; b <= 0xFF; ++b)
        alto += char(b);
    // The loop stops after the number that reaches or passes 70000 bytes, and chop() cuts the
    // surplus, so the length is exact. As the cut may fall after a blank, the expected text is the
    // trimmed one.
    QByteArray largo;
    for (int i = 0; largo.size() < 70000; ++i)
        largo += QByteArray::number(i) + ' ';
    largo.chop(largo.size() - 70000);
    // Blanks and control characters are dropped at both ends, but bytes from 0x80 up stay,
    // including 0xA0, the no-break space of Windows-1252.
    const struct
    {
        const char *nombre;
        QByteArray respuesta;
        QByteArray mostrada;
    } casos[] = {
        {"empty", "", ""},
        {"blanks and controls around", "\t\x01 7 \r\n\x1F", "7"},
        {"70,000 bytes", largo, largo.trimmed()},
        {"bytes 0x80 to 0xFF", alto, alto},
    };
    for (const auto &c : casos) {
        servidores->responder(c.respuesta);
        ScriptedMessages mostrados;
        mostrados.answer(IDOK);
        dialogo()->BExportar->click();
        ASSERT_EQ(mostrados.shown().size(), 1u) << c.nombre;
        EXPECT_EQ(mostrados.shown()[0].text, aviso(3, c.mostrada)) << c.nombre;
    }
}

TEST_F(ExportarZentoControl, RowsPastAThousandShowAndKeepTheirMarks)
{
    std::vector<std::array<QByteArray, 2>> muchos;
    for (int i = 0; i < 1196; ++i)
        muchos.push_back({"P" + QByteArray::number(i), "Profesor " + QByteArray::number(i)});
    // With the school's four rows the grid holds 4 + 1196 = 1200. Row n, counted from 1, shows P(n
    // - 5): row 1150 is P1145 and row 1200 is P1195.
    profes(muchos); // rows 5 to 1200
    auto d = dialogo();
    const QAbstractItemModel &modelo = *d->gridProfes->model();
    ASSERT_EQ(modelo.rowCount(), 1200);
    EXPECT_EQ(modelo.index(1149, TFormExportarZentoControl::ColNum).data().toInt(), 1150);
    EXPECT_TRUE(marcaVisible(*d, 1149));

    pulsarMarca(*d, 1149);
    EXPECT_FALSE(marcaVisible(*d, 1149));
    // Marcado() counts rows from 1 while the model counts from 0, so 1150 here is the model's row
    // 1149.
    EXPECT_FALSE(d->Marcado(1150));
    EXPECT_TRUE(d->Marcado(1200));
    // A press elsewhere in the row changes nothing.
    const QModelIndex nombre = modelo.index(1199, TFormExportarZentoControl::ColNombre);
    d->gridProfes->scrollTo(nombre);
    QTest::mousePress(d->gridProfes->viewport(), Qt::LeftButton, {}, d->gridProfes->visualRect(nombre).center());
    EXPECT_TRUE(marcaVisible(*d, 1199));

    mensajes.answer(IDOK);
    d->BExportar->click();
    const QByteArray archivo = leer(local());
    EXPECT_EQ(archivo.count("<profe>"), 1198); // all but "*" and row 1150
    EXPECT_FALSE(archivo.contains("<idprof>P1145</idprof>"));
    EXPECT_TRUE(archivo.contains("<idprof>P1195</idprof>"));
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, aviso(1198, "0"));

    auto otro = dialogo();
    otro->BDesmarcarTodosClick();
    EXPECT_FALSE(marcaVisible(*otro, 1199));
    otro->BMarcarTodosClick();
    EXPECT_TRUE(marcaVisible(*otro, 1199));
}

TEST_F(ExportarZentoControl, TheMenuItemOpensTheDialogWithItsColumnTitles)
{
    QAction *orden = principal().findChild<QAction *>(QStringLiteral("MExportaraZentoControl"));
    ASSERT_NE(orden, nullptr);
    EXPECT_TRUE(orden->isEnabled());
    EXPECT_TRUE(TieneOrden(*orden));
    QStringList titulos;
    bool todosMarcados = false;
    // Set up before the trigger because the dialog is modal and trigger() returns when it closes.
    // The timer fires inside the dialog's event loop, reads what is needed while the dialog exists
    // and then cancels it.
    QTimer::singleShot(0, [&] {
        auto *d = dynamic_cast<TFormExportarZentoControl *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        titulos << d->windowTitle();
        for (int c = 0; c < d->gridProfes->model()->columnCount(); ++c)
            titulos << d->gridProfes->model()->headerData(c, Qt::Horizontal).toString();
        todosMarcados = marcaVisible(*d, 0) && marcaVisible(*d, 3);
        d->BCancelar->click();
    });
    orden->trigger();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Exportar profesores a ZentoControl"), QStringLiteral("N\u00ba"),
                                    QStringLiteral("Marca"), QStringLiteral("Abrev"), QStringLiteral("Nombre"),
                                    QStringLiteral("Dapartamento:")}));
    EXPECT_TRUE(todosMarcados);
    // Opening and cancelling must leave no request at the web server.
    EXPECT_TRUE(servidores->peticiones().isEmpty());
}

} // namespace
