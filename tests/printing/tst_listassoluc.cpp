/*
 * Checks the lists printed from the solution window: the session lists, the availability and
 * figures tables, and the removed sessions. The fixture makes the tables, puts a false window in
 * MarcoSoluc, and fixes the font, text measure, day names and week size that the layouts depend
 * on. A test fills the module's tables and names the report or tab before building a form, since
 * the form picks its table and titles from them. It then runs the pass and reads the texts, or
 * gives the print order and counts dialogs and previews. TearDown undoes the replaced hooks and
 * pointers.
 */
#include "printing/FormConfImp.h"
#include "printing/FormListasE.h"
#include "printing/FormListasd.h"
#include "printing/FormListasf.h"
#include "printing/ImprimirHorario.h"
#include "printing/ImprimirListas.h"

#include "core/Ajustes.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "database/Catalogo.h"
#include "platform/EjecutorDialogo.h"
#include "platform/IniFile.h"
#include "platform/Mensaje.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TextMeasure.h"
#include "shell/Config.h"
#include "shell/MarcosTrabajo.h"

#include "support/EscuelaImpresion.h"
#include "support/QtPrinting.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace report;

namespace {

// The solution window as the reports read it: the report it shows.
class SolucFalsa : public QWidget, public VentanaSoluc
{
public:
    // Chooses the table and title of the session lists, for example "libres" for the reassigned
    // sessions.
    QString informe;
    // The tab that chooses between the availability tables and the teachers' figures.
    QString otros;

    void Refrescar() override {}
    int Vista() const override { return 0; }
    QString InformeActual() const override { return informe; }
    QString PaginaOtros() const override { return otros; }
};

using Fila = std::initializer_list<std::pair<const char *, QByteArray>>;

// What each detail band printed, its texts left to right.
std::vector<QStringList> Impreso(InformeLista &informe)
{
    std::vector<QStringList> filas;
    // The form's handler is kept and runs first, so the texts are read in the state in which the
    // band prints.
    const auto antes = informe.BandaDetalle.beforePrint;
    informe.BandaDetalle.beforePrint = [&](Band &banda, bool &print) {
        if (antes)
            antes(banda, print);
        QStringList fila;
        // The texts are evaluated inside the pass, while the table stands on the row, and in the
        // order the band holds them. Components that are not texts are passed over.
        for (const auto &c : banda.components())
            if (auto *texto = dynamic_cast<const TextComponent *>(c.get()))
                fila << texto->text(DrawContext{banda.report(), {}});
        filas.push_back(fila);
    };
    informe.QR.prepare();
    // Without this the report would keep a handler that refers to this call's locals, and a second
    // pass over the same report could not be made.
    informe.BandaDetalle.beforePrint = antes;
    return filas;
}

// The page header's labels other than the designed ones, left to right.
std::vector<const Label *> Titulos(const InformeLista &informe)
{
    // The pointers belong to the report's band and are good while the report lives.
    std::vector<const Label *> titulos;
    for (const auto &c : informe.BandaTitulo.components())
        if (auto *label = dynamic_cast<const Label *>(c.get());
            label && label != &informe.LabelTitulo && label != &informe.LabelCentro && label != &informe.QRLabel7)
            titulos.push_back(label);
    // The tests address titles by column number, so they need left-to-right order and not the
    // order of creation. A stable sort keeps titles with the same left edge as they were added.
    std::stable_sort(titulos.begin(), titulos.end(), [](const Label *a, const Label *b) { return a->left() < b->left(); });
    return titulos;
}

class SolucListasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *tabla : {"SinColoc.DBF", "Coloc.DBF", "Fijas.DBF", "Marcadas.DBF", "Reasig.DBF",
                                  "noprefer.DBF", "noprohib.DBF", "noalter.DBF", "infoprof.DBF", "profdisp.DBF",
                                  "aulasdisp.DBF"})
            escuela.datos.Database.createTable(QLatin1String(tabla), ArchivoDeTrabajo(QLatin1String(tabla))->definicion);
        MarcoSoluc = &ventana;
        // "O" as wide as the font's points: what a column measures by shows.
        anteriorMedida = setTextMeasure([](const QFont &f, const QString &t) { return QSizeF(f.pointSizeF() * t.size(), 14); });
        // Answers the set-up dialog in the user's place and counts it; aceptar is read when the
        // dialog runs, so a test can change it from case to case.
        anteriorEjecutor = setEjecutorDialogo([this](QDialog &dialogo) {
            EXPECT_TRUE(dynamic_cast<TFormConfImp *>(&dialogo)) << dialogo.objectName().toStdString();
            ++dialogos;
            return int(aceptar ? QDialog::Accepted : QDialog::Rejected);
        });
        // The whole structure is saved, since both name and size are overwritten here and other
        // tests share the global.
        fuenteAnterior = FuenteGeneral;
        std::strcpy(FuenteGeneral.Nombre, "Tahoma");
        FuenteGeneral.Tamano = 12;
        const char *dias[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
        for (int d = 0; d < 7; ++d)
            std::strcpy(NombresDias[d], dias[d]);
        // Five days of six hours is the starting point; a test that needs a longer week changes
        // NumDias before it builds the form.
        NumDias = 5;
        NumHoras = 6;
    }
    void TearDown() override
    {
        FuenteGeneral = fuenteAnterior;
        setEjecutorDialogo(anteriorEjecutor);
        setTextMeasure(anteriorMedida);
        // The window and the language file are members of the fixture, so the global pointers to
        // them are cleared before they are destroyed.
        MarcoSoluc = nullptr;
        FicheroIdioma = nullptr;
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    // Rows written through a table of their own, then the module's table
    // open on record recNo, as the solution tab shows it.
    dbase::Table &llenar(dbase::Table &deModulo, std::initializer_list<Fila> filas, int recNo = 1)
    {
        {
            // This table object ends with the inner block, so the rows are written out before the
            // module's table is used.
            dbase::Table tabla(QStringLiteral("Zentos"), deModulo.tableName());
            tabla.open();
            for (const Fila &campos : filas) {
                tabla.append();
                for (const auto &[campo, valor] : campos)
                    tabla.fieldByName(campo).setBytes(valor);
                tabla.post();
            }
        }
        deModulo.open();
        // Record numbers start at 1, and an empty table has no record to stand on.
        if (filas.size() > 0)
            deModulo.setRecNo(recNo);
        // Returned so that a test can fill a table and bind a name to it in one step.
        return deModulo;
    }

    // The availability table's fields as the data module carries them.
    static void rotular(dbase::Table &tabla)
    {
        // The fields exist once the table is open. Those from the fourth on are the hours, and
        // their labels get a tilde after the day's letter: L1 becomes "L~1".
        tabla.open();
        for (int j = 3; j < tabla.fieldCount(); ++j) {
            const QByteArray nombre = tabla.field(j).name();
            tabla.field(j).setDisplayLabel(QString::fromLatin1(nombre.left(1) + '~' + nombre.mid(1)));
            tabla.field(j).setDisplayWidth(2);
        }
        // The widths 5, 14 and 50 are in characters, and the positions expected in the
        // availability test are worked out from them.
        tabla.fieldByName("NUM").setDisplayWidth(5);
        tabla.field(1).setDisplayWidth(14);
        tabla.field(2).setDisplayWidth(50);
    }

    // The table made anew, closed and without rows.
    void rehacer(dbase::Table &tabla)
    {
        // Closed first, so that the file is not replaced under an open table.
        tabla.close();
        escuela.datos.Database.createTable(tabla.tableName(), ArchivoDeTrabajo(tabla.tableName())->definicion);
    }

    // Writes the entries under [Otros] and makes the result the current language file. It stays
    // current until the test ends or another call replaces it, so forms built later in the same
    // test read it too.
    void idioma(const QByteArray &texto)
    {
        QFile archivo(escuela.dir.filePath(QStringLiteral("Otro.IDI")));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write("[Otros]\r\n" + texto);
        archivo.close();
        // FicheroIdioma does not own the object, so the fixture's fichero keeps it alive.
        fichero = std::make_unique<IniFile>(archivo.fileName());
        FicheroIdioma = fichero.get();
    }

    EscuelaImpresion escuela;
    SolucFalsa ventana;
    ScriptedPreviews previews;
    ScriptedMessages mensajes;
    bool aceptar = true;
    int dialogos = 0;
    std::unique_ptr<IniFile> fichero;
    FuenteGuardada fuenteAnterior{};
    TextMeasure anteriorMedida;
    EjecutorDialogo anteriorEjecutor;
};

TEST_F(SolucListasTest, EachSessionReportPrintsItsTabsTableUnderItsTitle)
{
    // Pairs each report name with the module's table it must read and the title it must carry.
    const struct
    {
        const char *informe;
        dbase::Table &tabla;
        const char *titulo;
    } casos[] = {
        {"sincolocar", escuela.datos.TablaSinColocar, "Sesiones sin colocar"},
        {"colocadas", escuela.datos.TablaColocadas, "Sesiones colocadas"},
        {"libres", escuela.datos.TablaReasig, "Sesiones reasignadas"},
        {"marcadas", escuela.datos.TablaMarcadas, "Sesiones marcadas"},
        {"fijas", escuela.datos.TablaFijas, "Sesiones fijadas"},
        {"nopref", escuela.datos.TablaNoPref, "Sesiones que no cumplen preferencias"},
        {"noprohib", escuela.datos.TablaNoProhib, "Sesiones que no cumplen prohibiciones"},
        {"noalter", escuela.datos.TablaNoAlter, "Sesiones que no cumplen alternancia"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.informe);
        // Every table but the one of the tab holds a row that must not print.
        for (const auto &otro : casos)
            if (&otro.tabla != &c.tabla)
                llenar(otro.tabla, {{{"ASIG", "OTRA"}}});
        // Almost every field has a value of its own, so a column bound to the wrong field shows
        // up. POSICION and ASIGL are filled but must not print: the second text has to be MAT, not
        // MATLARGA. The second row proves that the pass moves on.
        llenar(c.tabla, {{{"POSICION", "77"}, {"NUM", "1"}, {"ASIG", "MAT"}, {"ASIGL", "MATLARGA"}, {"PROF", "ANA"},
                          {"PROFR", "LUIS"}, {"GRUP", "1A"}, {"GRUPR", "1B"}, {"AULA", "A1"}, {"AULAR", "A2"},
                          {"SESION", "2"}, {"TIPO", "N"}, {"CON", "3"}, {"CONFLEX", "4"}, {"NIVELCON", "5"},
                          {"DIAHORA", "Lunes (1)"}},
                         {{"NUM", "2"}, {"ASIG", "LEN"}}});
        ventana.informe = QLatin1String(c.informe);
        TFormListasd lista;
        ASSERT_EQ(lista.Tag, 1);
        // Compares addresses: the report must work on the module's own table and not on another
        // one open on the same file.
        EXPECT_EQ(lista.TablaInforme, &c.tabla);
        EXPECT_EQ(lista.LabelTitulo.caption(), QLatin1String(c.titulo));
        const std::vector<QStringList> impreso = Impreso(lista);
        ASSERT_EQ(impreso.size(), 2u);
        EXPECT_EQ(impreso[0], (QStringList{"1", "MAT", "ANA", "LUIS", "1A", "1B", "A1", "A2", "2", "N", "3", "4", "5",
                                           "Lunes (1)"}));
        EXPECT_EQ(impreso[1].value(1), QStringLiteral("LEN"));
        // Rows are appended, so without new tables the next case would print those of this one as
        // well.
        for (const auto &otro : casos)
            rehacer(otro.tabla);
    }
}

TEST_F(SolucListasTest, TheSessionListsLayOutTheirFourteenColumnsInSevenPointArial)
{
    llenar(escuela.datos.TablaColocadas, {{{"NUM", "1"}}});
    ventana.informe = QStringLiteral("colocadas");
    TFormListasd lista;
    EXPECT_EQ(lista.BandaTitulo.height(), 114);
    EXPECT_EQ(lista.QRImage1.width(), 51);
    EXPECT_EQ(lista.QRImage1.height(), 55);
    std::vector<std::pair<double, double>> columnas;
    for (const auto &c : lista.BandaDetalle.components()) {
        auto *texto = dynamic_cast<const DatabaseText *>(c.get());
        // Stops at any component that is not a database text, so the band holds nothing but the
        // listed columns.
        ASSERT_TRUE(texto);
        EXPECT_EQ(texto->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(texto->font().pointSize(), 7);
        EXPECT_EQ(texto->top(), 0);
        EXPECT_EQ(texto->height(), 17);
        columnas.emplace_back(texto->left(), texto->width());
    }
    // The edges are fixed figures and do not follow from the widths: the second column ends at 43
    // + 55 = 98, yet the third starts at 97.
    EXPECT_EQ(columnas, (std::vector<std::pair<double, double>>{{2, 41}, {43, 55}, {97, 55}, {152, 55}, {207, 55},
                                                               {262, 55}, {317, 55}, {372, 55}, {426, 41}, {474, 41},
                                                               {522, 41}, {573, 41}, {618, 28}, {654, 71}}));
}

TEST_F(SolucListasTest, TheSessionListTitlesFollowTheLanguageFile)
{
    llenar(escuela.datos.TablaReasig, {{{"NUM", "1"}}});
    ventana.informe = QStringLiteral("libres");
    const struct
    {
        QByteArray idioma;
        // In the second case only part of each title is translated: SCon alone turns "ConFlex"
        // into "WithFlex", and SHora changes just the word in brackets.
        QStringList titulos;
    } casos[] = {
        {{}, {"N\u00ba", "Asig.", "Prof.", "Prof. Reasig", "Grup", "Grup Reasig", "Aula", "Aula Reasig", "Sesiones",
              "Tipo", "Conexi\u00f3n", "ConFlex", "Nivel", "D\u00eda (Hora)"}},
        {"SReasig=Reassigned\r\nSCon=With\r\nSHora=Hour\r\n",
         {"N\u00ba", "Asig.", "Prof.", "Prof. Reassigned", "Grup", "Grup Reassigned", "Aula", "Aula Reassigned",
          "Sesiones", "Tipo", "Conexi\u00f3n", "WithFlex", "Nivel", "D\u00eda (Hour)"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.idioma.toStdString());
        // The case without a language file has to come first, because a file once set stays in
        // force for the cases after it.
        if (!c.idioma.isEmpty())
            idioma(c.idioma);
        TFormListasd lista;
        QStringList titulos;
        for (const Label *t : Titulos(lista))
            titulos << t->caption();
        EXPECT_EQ(titulos, c.titulos);
        // The three reassigned columns break their titles at the blank.
        const struct
        {
            // Counted from 0 in left-to-right order, so 3, 5 and 7 are the titles of the
            // reassigned teacher, group and room.
            int columna;
            QRectF caja;
        } dosLineas[] = {{3, {153, 80, 51, 31}}, {5, {262, 80, 51, 31}}, {7, {372, 78, 50, 35}}};
        for (const auto &d : dosLineas) {
            // The vector is a temporary, but the label it points to belongs to lista, so the
            // reference stays good.
            const Label &t = *Titulos(lista)[std::size_t(d.columna)];
            EXPECT_TRUE(t.wordWrap() && !t.autoSize()) << d.columna;
            EXPECT_EQ(QRectF(t.left(), t.top(), t.width(), t.height()), d.caja);
        }
        const Label &num = *Titulos(lista)[0];
        EXPECT_EQ(QPointF(num.left(), num.top()), QPointF(0, 94));
        EXPECT_FALSE(num.hasOwnFont()); // the general font
    }
}

TEST_F(SolucListasTest, WithoutASolutionWindowOrOnAnotherReportNothingIsBuilt)
{
    llenar(escuela.datos.TablaColocadas, {{{"NUM", "1"}}});
    // No report, a report of another list, and a name that no list has.
    for (const char *informe : {"", "infoprof", "otra"}) {
        SCOPED_TRACE(informe);
        ventana.informe = QLatin1String(informe);
        EjecutarInforme(InformeImpresion::ListaSesiones);
    }
    // The name is valid this time, so the missing window alone must stop the order.
    MarcoSoluc = nullptr;
    ventana.informe = QStringLiteral("colocadas");
    EjecutarInforme(InformeImpresion::ListaSesiones);
    EXPECT_EQ(dialogos, 0);
    EXPECT_TRUE(previews.previews().empty());
    // The order must not leave the table with its controls held when there was nothing to print.
    EXPECT_FALSE(escuela.datos.TablaColocadas.controlsDisabled());
}

TEST_F(SolucListasTest, TheTeachersAvailabilityPrintsTheWeeksDaysAndHours)
{
    // Labels and widths belong to the module's field objects, so they are set on that table; the
    // rows go in through another one.
    rotular(escuela.datos.TablaProfDisp);
    llenar(escuela.datos.TablaProfDisp, {{{"NUM", "1"}, {"PROF", "ANA"}, {"NOMPROF", "Ana Ruiz"}, {"L1", "D"}}});
    ventana.otros = QStringLiteral("TabProfDisp");
    const struct
    {
        int dias;
        // One letter for each day shown. Only the length is used: 5, 6 and 7 days of six hours
        // after the three fixed columns give 33, 39 and 45 titles.
        const char *letras;
    } casos[] = {{5, "LMXJV"}, {6, "LMXJVS"}, {7, "LMXJVSD"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dias);
        NumDias = c.dias;
        TFormListasE lista;
        ASSERT_EQ(lista.Tag, 1);
        EXPECT_EQ(lista.LabelTitulo.caption(), QStringLiteral("Disponibilidad de horas de profesores"));
        EXPECT_EQ(lista.QR.font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(lista.QR.font().pointSize(), 8);
        EXPECT_TRUE(lista.BandaDetalle.lines().bottom);
        // "O" measured in the general font, Tahoma 12: 12 pixels wide.
        EXPECT_EQ(lista.wO, 12);
        const std::vector<const Label *> titulos = Titulos(lista);
        ASSERT_EQ(titulos.size(), 3 + std::strlen(c.letras) * 6);
        const std::vector<std::pair<double, QString>> entidad = {
            {titulos[0]->left(), titulos[0]->caption()},
            {titulos[1]->left(), titulos[1]->caption()},
            {titulos[2]->left(), titulos[2]->caption()}};
        // Each column starts where the one before ends, at 12 pixels a character: 5 + 5 × 12 = 65,
        // then 65 + 14 × 12 = 233. The name is 50 characters wide in the table but gets 20 here,
        // so the hours start at 233 + 240 = 473.
        EXPECT_EQ(entidad, (std::vector<std::pair<double, QString>>{{5, "NUM"}, {65, "PROF"}, {233, "Nombre"}}));
        EXPECT_EQ(titulos[2]->width(), 20 * 12);
        for (std::size_t i = 3; i < titulos.size(); ++i) {
            const Label &t = *titulos[i];
            // Turns the title's place back into day and hour: i = 3 gives day 0, hour 1, and i = 9
            // gives day 1, hour 1, whose left edge is 473 + 8 × 6 = 521.
            const std::size_t dia = (i - 3) / 6, hora = (i - 3) % 6 + 1;
            EXPECT_EQ(t.left(), 473 + 8 * double(i - 3));
            EXPECT_EQ(t.font().pointSize(), 4);
            // The first hour of a day also carries the day's name on a line above it, so its title
            // is twice as high and wide enough to run over the hours that follow.
            const QString esperado = hora == 1 ? QString::fromLatin1(NombresDias[dia]) + QStringLiteral("\r\n1")
                                               : QString::number(hora);
            EXPECT_EQ(t.caption(), esperado) << dia << ' ' << hora;
            EXPECT_EQ(t.width(), hora == 1 ? 100 : 10);
            // Both kinds end at the same height: 70 + 28 and 84 + 14 are both 98.
            EXPECT_EQ(t.top(), 100 - (hora == 1 ? 28 : 14) - 2);
        }
        const std::vector<QStringList> impreso = Impreso(lista);
        ASSERT_EQ(impreso.size(), 1u);
        // The fourth text is L1, the one hour filled in the row.
        EXPECT_EQ(impreso[0].mid(0, 4), (QStringList{"1", "ANA", "Ana Ruiz", "D"}));
        EXPECT_EQ(impreso[0].size(), titulos.size());
        // The last component added is an hour's cell, printed smaller than the report's 8-point
        // font.
        const auto *celda = dynamic_cast<const TextComponent *>(lista.BandaDetalle.components().back().get());
        EXPECT_EQ(celda->font().pointSize(), 6);
    }
}

TEST_F(SolucListasTest, TheTeachersFiguresJoinTwoLineTitlesAndPrintTheFiguresEightWide)
{
    dbase::Table &info = escuela.datos.TablaInfoProf;
    // Opened before the rows are written, because the labels and widths below are set on its
    // fields.
    info.open();
    const struct
    {
        const char *campo, *rotulo;
        int ancho;
    } campos[] = {{"NUM", "Num", 5},          {"PROF", "Prof", 14},         {"NOMPROF", "Nombre", 50},
                  {"PUESTAS", "Puestas", 8},  {"SINPONER", "Sin~Poner", 9}, {"HUECOS", "Huecos", 8},
                  {"PERMANEN", "Permanencia", 13}, {"HDISPEXT", "Horas~Disponibles", 10}, {"MAXMIN", "Max/Min", 14}};
    for (const auto &c : campos) {
        info.fieldByName(c.campo).setDisplayLabel(QLatin1String(c.rotulo));
        info.fieldByName(c.campo).setDisplayWidth(c.ancho);
    }
    llenar(info, {{{"NUM", "1"}, {"PROF", "ANA"}, {"PUESTAS", "18"}, {"MAXMIN", "Si / No"}}});
    ventana.otros = QStringLiteral("TabInfHorProf");
    TFormListasE lista;
    EXPECT_EQ(lista.LabelTitulo.caption(), QStringLiteral("Informe de horarios de profesores"));
    EXPECT_EQ(lista.QR.font().family(), QStringLiteral("Tahoma"));
    EXPECT_FALSE(lista.BandaDetalle.lines().bottom);
    std::vector<std::pair<QString, double>> titulos;
    // Dividing by 12, the width of an "O", gives the width back in characters.
    for (const Label *t : Titulos(lista))
        titulos.emplace_back(t->caption(), t->width() / 12);
    // The name is cut from 50 to 20 and the number and code keep their widths, while the figures
    // come out at 8 even where the table says 9, 10, 13 or 14. The tilde that splits a label in
    // two lines is dropped without leaving a blank.
    EXPECT_EQ(titulos, (std::vector<std::pair<QString, double>>{
                           {"Num", 5}, {"Prof", 14}, {"Nombre", 20}, {"Puestas", 8}, {"SinPoner", 8}, {"Huecos", 8},
                           {"Permanencia", 8}, {"HorasDisponibles", 8}, {"Max/Min", 8}}));
    const std::vector<QStringList> impreso = Impreso(lista);
    ASSERT_EQ(impreso.size(), 1u);
    // The narrower column does not shorten the text itself.
    EXPECT_EQ(impreso[0].last(), QStringLiteral("Si / No"));
}

TEST_F(SolucListasTest, AnEmptyOrTildeLabelPrintsAnEmptyTitle)
{
    rotular(escuela.datos.TablaAulasDisp);
    const struct
    {
        const char *pestana;
        dbase::Table &tabla;
        const char *campo, *rotulo;
    } casos[] = {
        {"TabInfHorProf", escuela.datos.TablaInfoProf, "MAXMIN", "~"},
        {"TabInfHorProf", escuela.datos.TablaInfoProf, "HUECOS", ""},
        {"TabAulasDisp", escuela.datos.TablaAulasDisp, "AULA", "~"},
        {"TabAulasDisp", escuela.datos.TablaAulasDisp, "NUM", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo);
        // No rows are written, since the titles are there as soon as the form is built.
        c.tabla.open();
        c.tabla.fieldByName(c.campo).setDisplayLabel(QLatin1String(c.rotulo));
        ventana.otros = QLatin1String(c.pestana);
        TFormListasE lista;
        const std::vector<const Label *> titulos = Titulos(lista);
        // The titles follow the order of the fields, so the field's index is also the title's
        // place from the left.
        const int j = c.tabla.fieldByName(c.campo).index();
        ASSERT_GT(int(titulos.size()), j);
        EXPECT_EQ(titulos[std::size_t(j)]->caption(), QString());
        // Gives the field a plain label again, so the next case on the same table has a single odd
        // one.
        c.tabla.fieldByName(c.campo).setDisplayLabel(QLatin1String(c.campo));
    }
}

TEST_F(SolucListasTest, AfterTheReportTheTabsTableIsBackOnItsRecord)
{
    rotular(escuela.datos.TablaProfDisp);
    const struct
    {
        const char *caso;
        InformeImpresion orden;
        const char *informe, *otros;
        dbase::Table &tabla;
        // Whether the file is shortened, so that the pass ends in an error.
        bool cortar;
    } casos[] = {
        {"placed sessions", InformeImpresion::ListaSesiones, "colocadas", "", escuela.datos.TablaColocadas, false},
        {"teachers' figures", InformeImpresion::InformacionHorarios, "infoprof", "TabInfHorProf",
         escuela.datos.TablaInfoProf, false},
        {"teachers' availability", InformeImpresion::InformacionHorarios, "profdisp", "TabProfDisp",
         escuela.datos.TablaProfDisp, false},
        {"placed sessions cut inside a row", InformeImpresion::ListaSesiones, "colocadas", "",
         escuela.datos.TablaColocadas, true},
        {"teachers' availability cut inside a row", InformeImpresion::InformacionHorarios, "profdisp", "TabProfDisp",
         escuela.datos.TablaProfDisp, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Record 2 of 3 is neither the first nor the last, so a report that left the table at
        // either end of its pass would be noticed.
        dbase::Table &tabla = llenar(c.tabla, {{{"NUM", "1"}}, {{"NUM", "2"}}, {{"NUM", "3"}}}, 2);
        ventana.informe = QLatin1String(c.informe);
        ventana.otros = QLatin1String(c.otros);
        // The tab's grid: held while the report runs through the rows.
        int movidas = 0;
        dbase::DataSource rejilla(&tabla);
        rejilla.onDataChange = [&](dbase::Field *) { ++movidas; };
        if (c.cortar) {
            // Done while the module's table is open and on its record, so the error comes up
            // during the report. The queued IDOK closes the message.
            QFile archivo(tabla.filePath());
            ASSERT_TRUE(archivo.resize(archivo.size() - 10));
            mensajes.answer(IDOK);
        }
        const std::size_t vistas = previews.previews().size(), mostrados = mensajes.shown().size();
        EjecutarInforme(c.orden);
        EXPECT_EQ(previews.previews().size() - vistas, c.cortar ? 0u : 1u);
        EXPECT_EQ(mensajes.shown().size() - mostrados, c.cortar ? 1u : 0u);
        // Holds after the error as well: the record and the controls must be restored however the
        // pass ends.
        EXPECT_EQ(tabla.recNo(), 2);
        EXPECT_FALSE(tabla.controlsDisabled());
        // Going through three rows unheld would notify the grid several times; one notice is
        // allowed for the return to normal.
        EXPECT_LE(movidas, 1);
        rehacer(tabla);
    }
}

TEST_F(SolucListasTest, AnEmptyReportTableGivesNoPage)
{
    rotular(escuela.datos.TablaAulasDisp);
    // Open but without a row, unlike in the other tests.
    escuela.datos.TablaNoAlter.open();
    escuela.datos.TablaAulasDisp.open();
    ventana.informe = QStringLiteral("noalter");
    EjecutarInforme(InformeImpresion::ListaSesiones);
    ventana.otros = QStringLiteral("TabAulasDisp");
    EjecutarInforme(InformeImpresion::InformacionHorarios);
    // The dialog still runs once for each order; it is the preview that is left out.
    EXPECT_EQ(dialogos, 2);
    EXPECT_TRUE(previews.previews().empty());
}

// The removed-sessions window as the report reads it.
class Quitadas : public QDialog
{
public:
    explicit Quitadas(const QStringList &lineas)
    {
        // The report cannot know this class, so it has to reach the two widgets by their object
        // names; these must match the ones it looks for.
        titulos->setObjectName(QStringLiteral("LabelTitulos"));
        titulos->setText(QStringLiteral("Asig.     Grupo     Prof.     Aula     Sesiones     Conex"));
        lista->setObjectName(QStringLiteral("ListBoxQuitadas"));
        lista->addItems(lineas);
    }
    // Both widgets have the dialog as parent, which deletes them. The initialisers run before the
    // constructor's body, so the body can already use them.
    QLabel *titulos = new QLabel(this);
    QListWidget *lista = new QListWidget(this);
};

// Gives n lines that differ in their last word, from "MAT 1A ANA A1" to the one ending in n, so a
// printed line tells which it was.
QStringList Numeradas(int n)
{
    QStringList lineas;
    for (int i = 1; i <= n; ++i)
        lineas << QStringLiteral("MAT 1A ANA A%1").arg(i);
    return lineas;
}

TEST_F(SolucListasTest, TheRemovedSessionsPrintNumberedUpToTheLastLineWithText)
{
    // An empty line between two others keeps its number, "2 - ", while those after the last text
    // are dropped; a list with no text at all prints no band.
    const struct
    {
        const char *caso;
        QStringList lineas;
        QStringList impresas; // none: no page
    } casos[] = {
        {"one line", {"MAT 1A ANA"}, {"1 - MAT 1A ANA"}},
        {"empty lines in the middle and at the end", {"MAT", "", "LEN", "", ""}, {"1 - MAT", "2 - ", "3 - LEN"}},
        {"no line", {}, {}},
        {"only empty lines", {"", ""}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Quitadas quitadas(c.lineas);
        TFormListasf informe(quitadas);
        QStringList impresas;
        for (const QStringList &fila : Impreso(informe))
            impresas << fila.join(u'|');
        EXPECT_EQ(impresas, c.impresas);
        EXPECT_EQ(informe.EtiquetaTitulos.caption(), quitadas.titulos->text());
        // The point is just a pair here, holding the left edge and the width.
        EXPECT_EQ(QPointF(informe.EtiquetaTitulos.left(), informe.EtiquetaTitulos.width()), QPointF(5, 500));
        EXPECT_EQ(informe.LabelTitulo.caption(), QStringLiteral("Lista de sesiones quitadas"));
    }
    // A second pass, as a print from the preview, starts again at the first line.
    Quitadas quitadas(Numeradas(150));
    TFormListasf informe(quitadas);
    // Two passes over one form are possible because Impreso puts the band's handler back each
    // time.
    for (int pasada = 0; pasada < 2; ++pasada) {
        const std::vector<QStringList> filas = Impreso(informe);
        // Of the 150 lines, 101 print in either pass, numbered 1 to 101.
        ASSERT_EQ(filas.size(), 101u);
        EXPECT_EQ(filas.front(), QStringList{"1 - MAT 1A ANA A1"});
        EXPECT_EQ(filas.back(), QStringList{"101 - MAT 1A ANA A101"});
    }
}

TEST_F(SolucListasTest, PrintingTheRemovedSessionsPreviewsWhateverTheSetUpDialogAnswered)
{
    const struct
    {
        const char *caso;
        QStringList lineas;
        // A refused dialog is expected to give the preview all the same, unlike in the lists
        // printed by order.
        bool aceptar;
        std::size_t vistas;
    } casos[] = {
        {"confirmed", Numeradas(3), true, 1},
        {"cancelled", Numeradas(3), false, 1},
        {"a list without text", {"", ""}, true, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        aceptar = c.aceptar;
        Quitadas quitadas(c.lineas);
        quitadas.show();
        // Dialogs and previews add up over the cases, so each case measures the difference.
        const int antes = dialogos;
        const std::size_t vistas = previews.previews().size();
        ImprimirSesionesQuitadas(quitadas);
        // The dialog runs even for the list without text, which then gives no preview.
        EXPECT_EQ(dialogos - antes, 1);
        ASSERT_EQ(previews.previews().size() - vistas, c.vistas);
        if (c.vistas) {
            const auto bandas = previews.previews().back().placements();
            // One detail band for each line, as these lists have no empty lines at the end.
            EXPECT_EQ(std::count_if(bandas.begin(), bandas.end(),
                                    [](const PassEvent &e) { return e.band == BandKind::Detail; }),
                      c.lineas.size());
        }
        // Printing must leave the window open and its lines untouched.
        EXPECT_TRUE(quitadas.isVisible());
        EXPECT_EQ(quitadas.lista->count(), c.lineas.size());
    }
}

} // namespace
