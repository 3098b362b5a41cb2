/*
 * Prints the connection list and the page listing from small dBase tables and checks what comes
 * out. The base fixture makes the tables, stands in for the data window and answers the set-up
 * dialog, and TearDown puts the replaced globals back. The derived fixtures write the rows. A test
 * names the page first, then either builds a form and reads its texts while the pass runs,
 * compares a printed page with a reference picture, or gives the print command and counts the
 * bands in the captured previews.
 */
#include "printing/FormConexPrint.h"
#include "printing/FormConfImp.h"
#include "printing/FormEstructPr.h"
#include "printing/ImprimirListas.h"

#include "core/Idioma.h"
#include "database/Catalogo.h"
#include "database/VentanaDatos.h"
#include "platform/EjecutorDialogo.h"
#include "platform/IniFile.h"
#include "platform/Mensaje.h"
#include "platform/report/ReportPreview.h"

#include "support/EscuelaImpresion.h"
#include "support/QtPrinting.h"
#include "support/ReferenceImage.h"

#include <QFile>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <functional>

using namespace report;

namespace {

using Campos = std::initializer_list<std::pair<const char *, QByteArray>>;

// The tests write the tab's name here before building a form or giving a command. SetUp hands out
// the address of the fixture's instance, so TearDown has to withdraw it before the member is
// destroyed.
class PaginaFalsa : public VentanaDatos
{
public:
    QString pagina;
    QString Pagina() const override { return pagina; }
};

// What a list printed: each detail band's heading and the values the
// sub-detail showed under it, as the report's texts give them.
struct Bloque
{
    QString cabecera;
    // Stays empty for a detail band that had no sub-detail under it.
    QStringList lineas;
    // Lets whole vectors be compared, so the order of the bands and of their lines counts too.
    bool operator==(const Bloque &) const = default;
};

// The first page of informe as it prints, against the reference picture nombre.
QString PaginaComoReferencia(InformeLista &informe, const QString &carpeta, const QString &nombre)
{
    // With a fixed date and time, a printed clock reads the same on every run and cannot differ
    // from the picture.
    informe.QR.setClock([] { return QDateTime(QDate(2026, 9, 14), QTime(9, 30)); });
    const QString pdf = carpeta + u'/' + nombre + QStringLiteral(".pdf");
    {
        // The inner block destroys the writer, and with it closes the file, before the page is
        // read back below.
        QPdfWriter escritor(pdf);
        if (!informe.QR.print(escritor))
            return QStringLiteral("nothing printed");
    }
    // An empty result means that the page matched; the callers print any other text as the reason
    // for the failure.
    return compareWithReference(pdfPageInGrey(pdf, 1, 48), ZENTOS_REFERENCES, nombre + QStringLiteral(".png"));
}

// GoogleTest finds this function by argument-dependent lookup, so it must stay in Bloque's
// namespace. A failed comparison then shows, for example, "LUIS|Alba {/A2    /}" instead of raw
// bytes.
void PrintTo(const Bloque &b, std::ostream *os)
{
    *os << b.cabecera.toStdString() << " {" << b.lineas.join(u'|').toStdString() << '}';
}

// Evaluates the text against the report's present state, so it gives a row's value when called
// from a band's beforePrint, while the tables stand on that row.
QString Texto(const InformeLista &informe, const TextComponent &componente)
{
    return componente.text(DrawContext{informe.QR, {}});
}

class ListasDatosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The columns come from the catalogue's own definition of each working file, so the rows
        // written by the tests must name fields that exist there.
        for (const char *tabla : {"Nomasg.dbf", "asig.dbf", "conex.dbf"})
            escuela.datos.Database.createTable(QLatin1String(tabla), ArchivoDeTrabajo(QLatin1String(tabla))->definicion);
        setVentanaDatos(&ventana);
        // Takes the user's place at the dialog. The lambda reads aceptar and respuestaPapel when
        // the dialog runs, not here, so a test may change them between two commands.
        anterior = setEjecutorDialogo([this](QDialog &dialogo) {
            EXPECT_TRUE(dynamic_cast<TFormConfImp *>(&dialogo)) << dialogo.objectName().toStdString();
            ++dialogos;
            static_cast<TFormConfImp &>(dialogo).setOrientacion(respuestaPapel);
            return int(aceptar ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        // The executor installed by SetUp captures this fixture and must not outlive it.
        setEjecutorDialogo(anterior);
        setVentanaDatos(nullptr);
        FicheroIdioma = nullptr;
        // Checked after every test, so a problem noted by the scripted messages fails the test
        // even if its own expectations held.
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    // Appends through a table object of its own that is closed at the end, leaving the rows in the
    // file for the report's tables to find. Values go in as raw bytes, so "012" keeps its leading
    // zero.
    void filas(const QString &tabla, std::initializer_list<Campos> filas)
    {
        dbase::Table t(QStringLiteral("Zentos"), tabla);
        t.open();
        for (const Campos &campos : filas) {
            t.append();
            for (const auto &[campo, valor] : campos)
                t.fieldByName(campo).setBytes(valor);
            t.post();
        }
        t.close();
    }

    // Runs the report's pass; cabecera gives the heading of each detail band,
    // linea the text of each sub-detail band.
    std::vector<Bloque> imprimir(InformeLista &informe, Band &lineas, const std::function<QString()> &cabecera,
                                 const std::function<QString()> &linea)
    {
        std::vector<Bloque> bloques;
        // The form's own handler is kept and called first, so that whatever it changes for the
        // row, such as a caption, is in place when the heading is read.
        const auto antes = informe.BandaDetalle.beforePrint;
        informe.BandaDetalle.beforePrint = [&](Band &banda, bool &print) {
            if (antes)
                antes(banda, print);
            // Opened with no lines, so a heading without sub-details is still recorded.
            bloques.push_back({cabecera(), {}});
        };
        // Relies on a detail band having come before its sub-details, since back() needs a block
        // to exist. Both handlers stay on the report and refer to locals of this call, so a report
        // goes through here once.
        lineas.beforePrint = [&](Band &, bool &) { bloques.back().lineas << linea(); };
        informe.QR.prepare();
        return bloques;
    }

    // Declared first, hence built before the other members and destroyed after them.
    EscuelaImpresion escuela;
    PaginaFalsa ventana;
    ScriptedPreviews previews;
    ScriptedMessages mensajes;
    bool aceptar = true;
    int respuestaPapel = 0; // the orientation chosen
    // Counts the dialogs run, which tells a refused dialog from one that was not shown.
    int dialogos = 0;
    EjecutorDialogo anterior;
};

// Connections 12 (flexible), 5, 7 (no lines) and two rows that name no
// connection; class lines in connection 12 and 5 both ways.
class ConexionesTest : public ListasDatosTest
{
protected:
    void SetUp() override
    {
        ListasDatosTest::SetUp();
        // Makes 12 the flexible connection, whose lines are looked up by NCONFLEX; the others are
        // looked up by NCON.
        Conexiones[12].Tipo = 1;
        filas(QStringLiteral("conex.dbf"), {{{"ABREV", "012"}}, {{"ABREV", "005"}}, {{"ABREV", "007"}},
                                            {{"ABREV", "x7"}}, {{"ABREV", "1500"}}});
        // Connections 12 and 5 are each named once in either field, so reading the wrong one would
        // list MAT under 12 or FIS under 5. The line with 150 would turn up under 1500 if that
        // number were cut to three digits.
        filas(QStringLiteral("asig.dbf"), {{{"N", "1"}, {"ASIG", "MAT"}, {"NCON", "012"}},
                                           {{"N", "2"}, {"ASIG", "LEN"}, {"NCONFLEX", "012"}},
                                           {{"N", "3"}, {"ASIG", "ING"}, {"NCON", "005"}},
                                           {{"N", "4"}, {"ASIG", "FIS"}, {"NCONFLEX", "005"}},
                                           {{"N", "5"}, {"ASIG", "QUI"}, {"NCON", "150"}}});
        ventana.pagina = QStringLiteral("TabConex");
    }
};

TEST_F(ConexionesTest, EachConnectionListsTheLinesThatCarryItsNumberTheWayItIsKept)
{
    TFormConexPrint conexiones;
    ASSERT_EQ(conexiones.Tag, 1);
    // Opens the tables that the two callbacks below read as the pass moves through them.
    conexiones.AbrirTablas();
    const std::vector<Bloque> impreso = imprimir(
        conexiones, conexiones.QRSubDetail1,
        [&] {
            return conexiones.QRLabel2.caption() + u' ' + conexiones.Table1.fieldByName("ABREV").asBytes();
        },
        [&] {
            return QString::fromLatin1(conexiones.Table2.fieldByName("N").asBytes() + ' ' +
                                       conexiones.Table2.fieldByName("ASIG").asBytes());
        });
    const std::vector<Bloque> esperado = {
        {QString::fromUtf8("Conexión flexible nº: 012"), {"2 LEN"}},
        {QString::fromUtf8("Conexión nº: 005"), {"3 ING"}},
        {QString::fromUtf8("Conexión nº: 007"), {}},
        // No number, or none of 1 to 999: ordinary, with no header read.
        {QString::fromUtf8("Conexión nº: x7"), {}},
        {QString::fromUtf8("Conexión nº: 1500"), {}},
    };
    EXPECT_EQ(impreso, esperado);
}

TEST_F(ConexionesTest, ThePageAsItPrints)
{
    TFormConexPrint conexiones;
    conexiones.AbrirTablas();
    // The picture shows the rows written by SetUp, so changing those rows means renewing the
    // picture as well.
    const QString problema = PaginaComoReferencia(conexiones, escuela.dir.path(), QStringLiteral("lista_conexiones"));
    EXPECT_TRUE(problema.isEmpty()) << problema.toStdString();
}

TEST_F(ConexionesTest, TheTitleReadsConexionesUnlessTranslated)
{
    QFile archivo(escuela.dir.filePath(QStringLiteral("Ingles.IDI")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // The flexible column's title is joined from two entries: SCon "With" and SFlex "Flexible"
    // give "WithFlexible", where no language file gives "ConFlex".
    archivo.write("[Otros]\r\nSConexiones=Connections\r\nSCon=With\r\nSFlex=Flexible\r\n");
    archivo.close();
    IniFile ingles(archivo.fileName());
    const struct
    {
        IniFile *idioma;
        const char *titulo, *flexible;
    } casos[] = {
        {nullptr, "Conexiónes", "ConFlex"},
        {&ingles, "Connections", "WithFlexible"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.titulo);
        // Set before the form is built, because the captions are read straight after construction.
        // TearDown clears the pointer.
        FicheroIdioma = c.idioma;
        TFormConexPrint conexiones;
        conexiones.QR.setUnits(Units::Pixels); // laid out in millimetres, designed in pixels
        EXPECT_EQ(conexiones.LabelTitulo.caption(), QString::fromUtf8(c.titulo));
        QStringList titulos;
        // The column titles have no members to reach them by, so they are recognised by their top
        // edge at 35 pixels; the change of units above is what makes that number hold.
        for (const auto &componente : conexiones.BandaDetalle.components())
            if (auto *label = dynamic_cast<const Label *>(componente.get()); label && label->top() == 35)
                titulos << label->caption();
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(c.flexible))) << titulos.join(u'|').toStdString();
        EXPECT_EQ(titulos.size(), 13);
    }
}

// Counts placed bands, so one that prints for several rows counts once for each placement.
int Bandas(const PreparedReport &preparado, BandKind tipo)
{
    const auto placed = preparado.placements();
    return int(std::count_if(placed.begin(), placed.end(), [tipo](const PassEvent &e) { return e.band == tipo; }));
}

TEST_F(ConexionesTest, ThePrintCommandPreviewsTheConfirmedListOnly)
{
    ImprimirListado(InformeImpresion::ListaConexiones);
    ASSERT_EQ(previews.previews().size(), 1u);
    EXPECT_EQ(Bandas(previews.previews()[0], BandKind::Detail), 5);
    EXPECT_EQ(Bandas(previews.previews()[0], BandKind::SubDetail), 2);

    aceptar = false;
    ImprimirListado(InformeImpresion::ListaConexiones);
    // The preview of the first command is still the only one, while the dialog count of two shows
    // that the second command did get as far as asking.
    EXPECT_EQ(previews.previews().size(), 1u);
    EXPECT_EQ(dialogos, 2);
}

} // namespace

namespace {

// Teachers ANA "Zapata" and LUIS "Alba", group G1 (M ESO 1 A), rooms A1, A2,
// A3; subject MAT; class lines: MAT for G1 by ANA in A1, A2 and A3, and a
// subject without a name for G1 by LUIS in A2.
class ListadoPaginaTest : public ListasDatosTest
{
protected:
    void SetUp() override
    {
        ListasDatosTest::SetUp();
        tablas();
    }

    // Makes every table anew before filling it, so a test can call this again to get rid of damage
    // or rows left by an earlier case.
    void tablas()
    {
        for (const char *tabla : {"Nomasg.dbf", "asig.dbf", "conex.dbf", "prof.dbf", "grup.DBF", "aula.DBF"})
            escuela.datos.Database.createTable(QLatin1String(tabla), ArchivoDeTrabajo(QLatin1String(tabla))->definicion);
        escuela.profesor("ANA", "Zapata");
        escuela.profesor("LUIS", "Alba");
        filas(escuela.datos.TablaGrup.tableName(),
              {{{"ABREV", "G1"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}}});
        for (const char *aula : {"A1", "A2", "A3"})
            escuela.aula(aula, QByteArray("Aula ") + aula);
        filas(QStringLiteral("Nomasg.dbf"), {{{"ABREV", "MAT"}, {"NOMBRE", "Matematicas"}}});
        // XXX has no row in Nomasg.dbf, so the second line prints an empty subject name. The first
        // line names three rooms, which tells a listing by first room from one by any room.
        filas(QStringLiteral("asig.dbf"),
              {{{"N", "1"}, {"ASIG", "MAT"}, {"GRUP", "G1"}, {"PROF", "ANA"}, {"AULA0", "A1"}, {"AULA1", "A2"},
                {"AULA2", "A3"}, {"NHORAS", "4"}, {"NCONFLEX", "012"}, {"NIVELCON", "2"}},
               {{"N", "2"}, {"ASIG", "XXX"}, {"GRUP", "G1"}, {"PROF", "LUIS"}, {"AULA0", "A2"}, {"NHORAS", "2"}}});
    }

    std::vector<Bloque> imprimir(TFormEstructPr &listado)
    {
        // The columns below are found by their left edge in pixels, 429 and 2, so the units must
        // change first.
        listado.QR.setUnits(Units::Pixels);
        const ExpressionText *aulas = nullptr;
        const DatabaseText *asignatura = nullptr;
        for (const auto &c : listado.QRSubDetail1.components()) {
            if (c->left() == 429)
                aulas = dynamic_cast<const ExpressionText *>(c.get());
            if (c->left() == 2)
                asignatura = dynamic_cast<const DatabaseText *>(c.get());
        }
        // A cast to the wrong type also leaves null here. ADD_FAILURE is used because the ASSERT
        // macros cannot return from a function that gives a value.
        if (!aulas || !asignatura) {
            ADD_FAILURE() << "no rooms or subject column";
            return {};
        }
        // The qualified name is needed, as this overload hides the base one. The closing slash
        // makes trailing blanks visible: the rooms text has four blanks in both lines, "A1 A2 A3
        // " and "A2    ".
        return ListasDatosTest::imprimir(
            listado, listado.QRSubDetail1,
            [&] { return Texto(listado, listado.QRExprAbrev) + u'|' + Texto(listado, listado.QRExprNombre); },
            [&] { return Texto(listado, *asignatura) + u'/' + Texto(listado, *aulas) + u'/'; });
    }
};

TEST_F(ListadoPaginaTest, EachEntityOfThePageListsTheClassLinesThatNameIt)
{
    // ANA was written first, but by name Alba comes before Zapata, so LUIS must head the list.
    escuela.datos.TablaProf.setIndexName(QStringLiteral("NOMBRE"));
    const struct
    {
        const char *pagina, *titulo;
        std::vector<Bloque> esperado;
    } casos[] = {
        // In the order of the page: by name.
        {"TabProfes", "Lista de profesores",
         {{"LUIS|Alba", {"/A2    /"}}, {"ANA|Zapata", {"Matematicas/A1 A2 A3  /"}}}},
        {"TabGrupos", "Lista de grupos", {{"G1|M  ESO  1  A", {"Matematicas/A1 A2 A3  /", "/A2    /"}}}},
        // A line goes under its first room only.
        {"TabAulas", "Lista de aulas",
         {{"A1|Aula A1", {"Matematicas/A1 A2 A3  /"}}, {"A2|Aula A2", {"/A2    /"}}, {"A3|Aula A3", {}}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pagina);
        ventana.pagina = QLatin1String(c.pagina);
        TFormEstructPr listado;
        ASSERT_EQ(listado.Tag, 1);
        EXPECT_EQ(listado.LabelTitulo.caption(), QLatin1String(c.titulo));
        EXPECT_EQ(imprimir(listado), c.esperado);
    }
}

TEST_F(ListadoPaginaTest, ThePageAsItPrints)
{
    ventana.pagina = QStringLiteral("TabGrupos");
    respuestaPapel = 1; // landscape: the last columns need it
    TFormEstructPr listado;
    const QString problema = PaginaComoReferencia(listado, escuela.dir.path(), QStringLiteral("listado_grupos"));
    EXPECT_TRUE(problema.isEmpty()) << problema.toStdString();
}

TEST_F(ListadoPaginaTest, TheLevelTitleHeadsTheLevelInTheConnection)
{
    ventana.pagina = QStringLiteral("TabProfes");
    TFormEstructPr listado;
    listado.QR.setUnits(Units::Pixels);
    // Keyed by left edge, so two titles at the same place would count as one. Looking up a missing
    // edge inserts an empty caption, which then fails its comparison.
    std::map<double, QString> titulos;
    for (const auto &c : listado.BandaDetalle.components())
        if (auto *label = dynamic_cast<const Label *>(c.get()); label && label->top() == 27)
            titulos[label->left()] = label->caption();
    EXPECT_EQ(titulos[834], QStringLiteral("NConFlex"));
    EXPECT_EQ(titulos[879], QStringLiteral("Nivel"));
    EXPECT_EQ(titulos[925], QStringLiteral("SesionesCon"));
    EXPECT_EQ(titulos.size(), 13u);
}

TEST_F(ListadoPaginaTest, TheQuestionChoosesBetweenTheListingAndTheGenericList)
{
    ventana.pagina = QStringLiteral("TabProfes");
    const struct
    {
        const char *caso;
        int respuesta;
        int subdetalles; // the listing's class lines; the generic list has none
    } casos[] = {
        {"yes", IDYES, 2},
        {"no", IDNO, 0},
        {"box closed", 0, 0},
    };
    // Takes the scripted answers out for a while, so that the text, caption and flags of the
    // question can be examined. They go back at the end, since the presenters set in the loop
    // refer to its locals.
    const MessagePresenter guion = setMessagePresenter({});
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        std::vector<ShownMessage> vistos;
        setMessagePresenter([&](const ShownMessage &m) {
            vistos.push_back(m);
            return c.respuesta;
        });
        // Previews pile up over the cases, so each case counts from here.
        const std::size_t antes = previews.previews().size();
        ImprimirListado(InformeImpresion::ListaDePagina);
        ASSERT_EQ(vistos.size(), 1u);
        EXPECT_EQ(vistos[0].text, QString::fromUtf8("¿Incluir lista de asignaturas?"));
        EXPECT_EQ(vistos[0].caption, QString::fromUtf8("Atención"));
        EXPECT_EQ(vistos[0].flags, MB_YESNO | MB_ICONQUESTION);
        ASSERT_EQ(previews.previews().size(), antes + 1);
        EXPECT_EQ(Bandas(previews.previews().back(), BandKind::SubDetail), c.subdetalles);
    }
    setMessagePresenter(guion);
}

TEST_F(ListadoPaginaTest, ACancelledSetUpPreviewsNothing)
{
    ventana.pagina = QStringLiteral("TabAulas");
    aceptar = false;
    // The listing puts its question as well as the set-up dialog, so an answer is queued even
    // though the dialog will be refused.
    mensajes.answer(IDYES);
    ImprimirListado(InformeImpresion::ListaDePagina);
    EXPECT_TRUE(previews.previews().empty());
    EXPECT_EQ(dialogos, 1);
}

// A damaged table ends the report with the layer's error, shown once, and
// no preview.
TEST_F(ListadoPaginaTest, DamagedTablesEndTheReportWithTheirError)
{
    // A negative quitar takes that many bytes off the end; otherwise it is the size to leave. The
    // 40 used below ends inside the first field descriptor, as a dBase file header opens with 32
    // bytes.
    const auto cortar = [](const char *tabla, qint64 quitar) {
        QFile archivo(DataMod->Database.filePath(QLatin1String(tabla)));
        ASSERT_TRUE(archivo.resize(quitar < 0 ? archivo.size() + quitar : quitar));
    };
    const struct
    {
        const char *caso;
        InformeImpresion informe;
        std::function<void()> danar;
    } casos[] = {
        {"asig.dbf cut inside a row, listing", InformeImpresion::ListaDePagina, [&] { cortar("asig.dbf", -100); }},
        {"asig.dbf cut inside a row, connections", InformeImpresion::ListaConexiones, [&] { cortar("asig.dbf", -100); }},
        {"NomAsg.dbf cut inside its header", InformeImpresion::ListaDePagina, [&] { cortar("Nomasg.dbf", 40); }},
        {"conex.dbf without ABREV", InformeImpresion::ListaConexiones,
         [this] {
             // Here the file is whole, and what it lacks is the field that the connection list
             // reads.
             DataMod->Database.createTable(QStringLiteral("conex.dbf"), {{dbase::FieldDef::text("COLORFUENT", 10)}, {}});
             filas(QStringLiteral("conex.dbf"), {{{"COLORFUENT", "0"}}});
         }},
    };
    ventana.pagina = QStringLiteral("TabProfes");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Undoes the damage of the previous case before the next one is done.
        tablas();
        filas(QStringLiteral("conex.dbf"), {{{"ABREV", "012"}}});
        c.danar();
        const std::size_t mostrados = mensajes.shown().size();
        // The listing asks its question before the error appears, so IDYES is queued ahead of the
        // IDOK that closes the error. That also makes two messages for the listing against one for
        // the connections.
        if (c.informe == InformeImpresion::ListaDePagina)
            mensajes.answer(IDYES);
        mensajes.answer(IDOK);
        ImprimirListado(c.informe);
        EXPECT_TRUE(previews.previews().empty());
        ASSERT_EQ(mensajes.shown().size(), mostrados + (c.informe == InformeImpresion::ListaDePagina ? 2 : 1));
        // The mask leaves the icon bits alone, whatever buttons the message carries.
        EXPECT_EQ(mensajes.shown().back().flags & MB_ICONMASK, MB_ICONSTOP);
    }
}

} // namespace
