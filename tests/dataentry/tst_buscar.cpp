// The find and replace window over the data pages.

#include "LineaPrueba.h"
#include "MarcoDatosPrueba.h"

#include "dataentry/FormBuscar.h"

#include "shell/TextosIdioma.h"

#include "core/Textos.h"

#include "platform/dbase/TableModel.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include <cstring>

namespace {

// Exercises finding and replacing text in the lines grid, first through CriterioBusqueda alone on
// cp1252 bytes, then through the window's own widgets. The window tests share one path: escuela()
// fills the core tables, then abrirEn() builds the data pages over them, picks a column, goes to
// the first row and opens the window. That order is needed, as the pages show what the tables held
// when they were made. Results are read from the dataset's current row and from Asigs, since a
// replacement has to reach both.
TEST(CriterioBusquedaTest, MatchesByCaseAndWholeValueAsTicked)
{
    struct Caso
    {
        const char *valor; // cp1252
        QString buscado;
        // mayoMin set means case is ignored: "mat" finds MATE with it and not without it. completa
        // asks for the whole value, so "MAT" then no longer finds MATE.
        bool mayoMin, completa, coincide;
    };
    // Byte C1 is a capital A with acute accent in cp1252, so that row needs folding beyond ASCII.
    // An empty text matches an empty value when completa is set, and matches nothing at all when
    // it is clear.
    const Caso casos[] = {
        {"MATE", QStringLiteral("mat"), true, false, true},
        {"MATE", QStringLiteral("mat"), false, false, false},
        {"\xC1LGEBRA", QStringLiteral("\u00E1lg"), true, false, true},
        {"MAT", QStringLiteral("MAT"), true, true, true},
        {"MATE", QStringLiteral("MAT"), true, true, false},
        {"", QString(), true, true, true},
        {"MAT", QString(), true, true, false},
        {"", QString(), true, false, false},
        {"MAT", QString(), true, false, false},
        // A character cp1252 lacks is never the '?' the data may hold.
        {"?x", QStringLiteral("\u03A9x"), true, false, false},
        {"?x", QStringLiteral("\u03A9x"), false, true, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " / " + c.buscado.toStdString());
        EXPECT_EQ(CriterioBusqueda(c.buscado, c.mayoMin, c.completa).coincide(c.valor), c.coincide);
    }
}

class BuscarTest : public MarcoDatosTest
{
protected:
    static void entidad(std::vector<Entidad> &tabla, int &cuenta, const char *abrev)
    {
        // cuenta is both the number of entries and the index of the next free one, so ID counts
        // from 0 and N from 1.
        Entidad &e = tabla[std::size_t(cuenta)];
        e.ID = cuenta;
        e.N = cuenta + 1;
        setField(e.ABREV, abrev);
        std::memset(e.Cuad, '.', sizeof e.Cuad);
        ++cuenta;
    }
    // Lines in the page's order by subject: FIS/ANA, LEN/LUIS, MAT/PACO, QMAT/EVA.
    void escuela()
    {
        // QMAT contains MAT, which gives a partial search for "mat" two rows to stop at.
        for (const char *asig : {"FIS", "LEN", "MAT", "QMAT"}) {
            NomAsg &n = NomAsgs[std::size_t(NNomAsgs)];
            n.ID = NNomAsgs++;
            setField(n.ABREV, asig);
        }
        for (const char *prof : {"ANA", "LUIS", "PACO", "EVA"})
            entidad(Profes, NProfes, prof);
        entidad(Grupos, NGrupos, "1A");
        // Entered out of subject order on purpose: MAT is Asigs[0] but the third row of the page,
        // so a mix-up of row and core index shows.
        LineaPrueba("MAT", "1A", "PACO");
        LineaPrueba("FIS", "1A", "ANA");
        LineaPrueba("QMAT", "1A", "EVA");
        LineaPrueba("LEN", "1A", "LUIS");
    }

    TFormBuscar &abrirEn(const char *campo)
    {
        TMarcoDatos &m = crear();
        m.MostrarPagina(PaginaMarco::TabAsig);
        columna(campo);
        // A search starts after the current row, so from here FIS/ANA is the one row a forward
        // search does not test.
        datos().TablaAsig.first();
        m.MBuscarClick();
        return *FormBuscar;
    }

    void columna(const char *campo)
    {
        // Finds the column by field name and keeps the current row. With no current cell row() is
        // -1, which the max turns into row 0.
        QTableView *grid = marco().DBGridAsig;
        const auto &m = *qobject_cast<dbase::TableModel *>(grid->model());
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.fieldAt(c).name() == campo)
                grid->setCurrentIndex(m.index(std::max(grid->currentIndex().row(), 0), c));
    }

    QByteArray actual(const char *campo) { return datos().TablaAsig.fieldByName(campo).asBytes().trimmed(); }

    // Every row of the lines table, and every core line, as bytes.
    std::vector<QByteArray> tablaYNucleo()
    {
        std::vector<QByteArray> todo;
        dbase::Table &t = datos().TablaAsig;
        // An edit still open is posted first, so that the walk reads stored values. The walk then
        // leaves the dataset past its last row, and a caller must go back to a row before
        // searching.
        if (t.state() != dbase::Table::State::Browse)
            t.post();
        for (t.first(); !t.eof(); t.next())
            for (const char *c : {"ASIG", "GRUP", "PROF", "NHORAS", "SESI", "AULA0"})
                todo.push_back(t.fieldByName(c).asBytes());
        // Whole records are taken as raw bytes, so a change in any field of a line shows, not just
        // in the six columns read above.
        for (int i = 0; i < NAsigs; ++i)
            todo.emplace_back(reinterpret_cast<const char *>(&Asigs[std::size_t(i)]), qsizetype(sizeof(Asig)));
        return todo;
    }
};

TEST_F(BuscarTest, FindStopsAtEachFollowingMatchThenTellsTheEndAndStays)
{
    escuela();
    TFormBuscar &f = abrirEn("ASIG");
    // Lower case finds MAT because the window opens with case ignored.
    f.TextoBuscar->setText(QStringLiteral("mat"));
    f.BBusca->click();
    EXPECT_EQ(actual("ASIG"), "MAT");
    f.BBusca->click();
    EXPECT_EQ(actual("ASIG"), "QMAT");
    EXPECT_TRUE(mensajes.shown().empty());
    // The answer is given before the click, which does not return until the message is closed.
    mensajes.answer(IDOK);
    f.BBusca->click();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("Se ha llegado al final de la lista"));
    EXPECT_EQ(mensajes.shown()[0].caption, fromCp1252(TituloAtencion));
    EXPECT_EQ(actual("ASIG"), "QMAT") << "the last row stays current";
    const auto &modelo = *qobject_cast<dbase::TableModel *>(marco().DBGridAsig->model());
    EXPECT_EQ(modelo.fieldAt(marco().DBGridAsig->currentIndex().column()).name(), "ASIG");

    // Backwards from there, the row it starts on is not tested.
    f.RBAtras->setChecked(true);
    f.BBusca->click();
    // QMAT itself contains "mat", so landing on MAT shows that the starting row was skipped.
    EXPECT_EQ(actual("ASIG"), "MAT");
}

TEST_F(BuscarTest, ReplaceAllGivesEveryFollowingMatchTheWholeValueInTableAndCore)
{
    escuela();
    TFormBuscar &f = abrirEn("PROF");
    f.TextoBuscar->setText(QStringLiteral("A"));
    f.TextoReemplazar->setText(QStringLiteral("B"));
    f.BReemplazaTodo->click();
    dbase::Table &t = datos().TablaAsig;
    // Posts the last replacement before the rows are read back.
    t.post();
    std::vector<QByteArray> profes;
    for (t.first(); !t.eof(); t.next())
        profes.push_back(t.fieldByName("PROF").asBytes().trimmed());
    // FIS/ANA is the row it started on; LEN/LUIS has no "A".
    EXPECT_EQ(profes, (std::vector<QByteArray>{"ANA", "LUIS", "B", "B"}));
    // Core order is entry order: 0 is MAT/PACO, 1 FIS/ANA, 2 QMAT/EVA. PACO becomes "B" and not
    // "PBCO", as the whole value is replaced.
    EXPECT_EQ(QByteArray(Asigs[0].PROF), "B");
    EXPECT_EQ(QByteArray(Asigs[1].PROF), "ANA");
    EXPECT_EQ(QByteArray(Asigs[2].PROF), "B");
    EXPECT_TRUE(mensajes.shown().empty()) << "replace all stops silently";
}

TEST_F(BuscarTest, AWholeWordEmptyTextFindsOnlyEmptyValues)
{
    escuela();
    // LEN is the row right after the start, so giving it a room makes MAT the first empty value
    // ahead.
    setField(Asigs[3].AULA[0], "A1"); // LEN
    TFormBuscar &f = abrirEn("AULA0");
    f.CBPalabraCompleta->setChecked(true);
    f.BBusca->click();
    EXPECT_EQ(actual("ASIG"), "MAT") << "LEN's room is passed over";
}

TEST_F(BuscarTest, TheCaptionFollowsTheActiveColumnAndEveryCommandOpensTheSameWindow)
{
    escuela();
    TFormBuscar &f = abrirEn("PROF");
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("Buscar Prof")));
    columna("ASIG");
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("Buscar Asig"))) << f.windowTitle().toStdString();

    TFormBuscar *primera = FormBuscar.data();
    // Closes the window, runs one command and expects the same object back on view. A failed
    // ASSERT leaves only this lambda, so the remaining commands are still tried.
    const auto cerradaYAbierta = [&](const std::function<void()> &orden) {
        f.close();
        ASSERT_FALSE(f.isVisible());
        orden();
        EXPECT_EQ(FormBuscar.data(), primera);
        EXPECT_TRUE(f.isVisible());
    };
    cerradaYAbierta([this] {
        // The shortcut needs the main window active and the grid focused, which closing the search
        // window does not promise.
        principal().activateWindow();
        marco().DBGridAsig->setFocus();
        QTest::keyClick(marco().DBGridAsig, Qt::Key_U, Qt::ControlModifier);
    });
    cerradaYAbierta([this] { principal().findChild<QToolButton *>(QStringLiteral("SpeedButtonBusca"))->click(); });
    cerradaYAbierta([this] { marco().PopupMenu1->findChild<QAction *>(QStringLiteral("MBuscar"))->trigger(); });
}

TEST_F(BuscarTest, BadFindAndReplaceTextsLeaveTableAndCoreWhole)
{
    struct Caso
    {
        const char *nombre;
        const char *campo;
        QString buscado, reemplazo;
        // Empty when the search finds nothing and so no message is due.
        QString mensaje;
    };
    const Caso casos[] = {
        {"longer than the field", "NHORAS", QStringLiteral("3"), QStringLiteral("1234"),
         QStringLiteral("El texto '1234' no cabe en la columna NHORAS.")},
        {"refused by the mask", "SESI", QStringLiteral("1"), QStringLiteral("a"),
         QStringLiteral("El texto 'a' no cabe en la columna SESI.")},
        {"a character cp1252 lacks", "AULA0", QStringLiteral("\u03A9x"), QStringLiteral("B"), QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        VaciarTablas();
        escuela();
        // This is the value a lossy conversion of the Greek letter to '?' would wrongly match in
        // the third case.
        setField(Asigs[2].AULA[0], "?x");
        TFormBuscar &f = abrirEn(c.campo);
        const std::vector<QByteArray> antes = tablaYNucleo();
        // Taking the snapshot moved the dataset to its end, so column and first row are set again.
        columna(c.campo);
        datos().TablaAsig.first();
        f.TextoBuscar->setText(c.buscado);
        f.TextoReemplazar->setText(c.reemplazo);
        // Messages pile up over the cases, so each case counts from what was already shown.
        const std::size_t vistos = mensajes.shown().size();
        if (!c.mensaje.isEmpty())
            mensajes.answer(IDOK);
        f.BReemplazaTodo->click();
        if (c.mensaje.isEmpty()) {
            EXPECT_EQ(mensajes.shown().size(), vistos);
        } else {
            ASSERT_EQ(mensajes.shown().size(), vistos + 1);
            EXPECT_EQ(mensajes.shown().back().text, c.mensaje);
            EXPECT_EQ(mensajes.shown().back().caption, fromCp1252(TituloAtencion));
        }
        EXPECT_EQ(tablaYNucleo(), antes);
        principal().CerrarVentanas();
        // Deferred deletes wait for an event loop that this loop never returns to, so they are run
        // here before the next case builds its own pages.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
