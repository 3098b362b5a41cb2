// A report grid that takes its model when first shown ends up as one that
// had it from the start, whatever its table went through while out of view.

#include "solution/RejillaInforme.h"

#include "platform/dbase/DbaseTestSupport.h"
#include "platform/dbase/Field.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <ostream>
#include <vector>

namespace {

// What the user sees of a report grid's columns and row.
struct Aspecto
{
    // True only when the view's model is the grid's own; a grid still waiting for it has a null
    // model.
    bool conModelo;
    // -1 without a model, which keeps that state apart from an empty table's 0 rows.
    int filas;
    std::vector<int> anchos; // 0 for a hidden column
    std::vector<QString> titulos;
    int filaActual, columnaActual;
    // Compares every member, so a field added here joins the test's comparison by itself.
    bool operator==(const Aspecto &) const = default;
};

// GoogleTest prints both sides of a failed comparison through this operator, which it finds
// because it shares the namespace of Aspecto.
std::ostream &operator<<(std::ostream &os, const Aspecto &a)
{
    os << (a.conModelo ? "model, " : "no model, ") << a.filas << " rows, current " << a.filaActual << ','
       << a.columnaActual << ", columns";
    for (std::size_t c = 0; c < a.anchos.size(); ++c)
        os << ' ' << a.titulos[c].toStdString() << '=' << a.anchos[c];
    return os;
}

Aspecto aspecto(const RejillaInforme &r)
{
    Aspecto a{r.model() == &r.modelo(), r.model() ? r.model()->rowCount() : -1, {}, {}, r.currentIndex().row(),
              r.currentIndex().column()};
    // Counts the columns of modelo(), not of model(), so the grid can be described even before it
    // takes its model.
    for (int c = 0; c < r.modelo().columnCount(); ++c) {
        a.anchos.push_back(r.isColumnHidden(c) ? 0 : r.columnWidth(c));
        // The header has no model either until the grid takes one; the title is then left empty.
        a.titulos.push_back(r.horizontalHeader()->model()
                                ? r.horizontalHeader()->model()->headerData(c, Qt::Horizontal).toString()
                                : QString());
    }
    return a;
}

// A window whose second page holds a report grid, in view or not.
struct VentanaConInforme
{
    // The table is only referenced and must outlive the window.
    VentanaConInforme(dbase::Table &tabla, RejillaInforme::Vista vista, bool enVista)
    {
        auto *pagina = new QWidget;
        rejilla = new RejillaInforme(pagina, "DBGridPrueba", tabla, {{"NUM", 6}, {"ASIG", 10}}, vista);
        paginas.addTab(new QWidget, QStringLiteral("otra"));
        paginas.addTab(pagina, QStringLiteral("informe"));
        // The page is chosen before the window is shown, so a grid meant to be out of view is not
        // shown by accident and does not take its model early.
        paginas.setCurrentIndex(enVista ? 1 : 0);
        rejilla->resize(400, 200);
        paginas.resize(500, 300);
        paginas.show();
        // An EXPECT, since the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&paginas));
    }

    QTabWidget paginas;
    // Never deleted here: it is a child of its page, which the tab widget owns.
    RejillaInforme *rejilla;
};

class RejillaInformeTest : public DbaseTest
{
protected:
    void SetUp() override
    {
        create(QStringLiteral("informe"), {dbase::FieldDef::numeric("NUM", 4), dbase::FieldDef::text("ASIG", 10),
                                           dbase::FieldDef::numeric("POSICION", 4), dbase::FieldDef::text("L1", 2),
                                           dbase::FieldDef::text("NOTA", 20)});
        tabla.open();
        addRows(tabla, "ASIG,L1", {{"MAT", "x"}, {"LEN", ""}, {"HIS", "x"}});
    }

    dbase::Table tabla{QStringLiteral("Escuela"), QStringLiteral("informe")};
};

// Two windows share one table, one in view from the start and one not. Each step is applied to
// both, and their looks must agree once the second is shown.
TEST_F(RejillaInformeTest, UnaRejillaQueTomaSuModeloAlMostrarseQuedaComoUnaQueLoTuvoSiempre)
{
    // What the window does to its grids and their table while a page is out of view.
    const struct
    {
        const char *paso;
        std::function<void(RejillaInforme &)> cambio;
    } pasos[] = {
        {"nothing", [](RejillaInforme &) {}},
        {"the rows read again, the table on its last row", [&](RejillaInforme &) {
             // Runs once for each grid, so two rows are added. They stay for the later steps,
             // which work with five rows instead of three.
             addRows(tabla, "ASIG", {{"GEO"}});
             tabla.last();
         }},
        {"the table moved without reading its rows", [&](RejillaInforme &) { tabla.setPosition(1); }},
        {"closed", [&](RejillaInforme &) { tabla.close(); }},
        {"closed and opened again on its second row", [&](RejillaInforme &) {
             tabla.close();
             tabla.open();
             tabla.setPosition(1);
             tabla.refresh();
         }},
        {"a field hidden and titled, the columns laid out again", [&](RejillaInforme &r) {
             tabla.fieldByName("NOTA").setVisible(false);
             r.modelo().ponerTitulo("ASIG", QStringLiteral("Asignatura~larga"));
             r.ponerColumnas();
         }},
        {"a larger font in the cells and titles", [&](RejillaInforme &r) {
             QFont letra = r.font();
             letra.setPointSize(letra.pointSize() + 6);
             r.setFont(letra);
             r.ponerFuenteTitulos(letra);
             r.ponerColumnas();
         }},
    };
    for (const auto &p : pasos) {
        SCOPED_TRACE(p.paso);
        // The table outlives each step, so its open state, position and hidden field are put back
        // before new windows are built on it.
        if (!tabla.isActive())
            tabla.open();
        tabla.first();
        tabla.fieldByName("NOTA").setVisible(true);
        VentanaConInforme siempre(tabla, RejillaInforme::Vista::Enseguida, true);
        VentanaConInforme alMostrarse(tabla, RejillaInforme::Vista::AlMostrarse, false);
        EXPECT_FALSE(aspecto(*alMostrarse.rejilla).conModelo) << "out of view it has not taken its model yet";
        p.cambio(*siempre.rejilla);
        p.cambio(*alMostrarse.rejilla);
        // Lets the grid in view finish its queued work before the other page is shown.
        QCoreApplication::processEvents();
        alMostrarse.paginas.setCurrentIndex(1);
        // Delivers what the page change has posted, so that the layout is settled before it is
        // compared.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(aspecto(*alMostrarse.rejilla), aspecto(*siempre.rejilla));
        // A closed table has no row to pick.
        if (!tabla.isActive())
            continue;
        // Taken, the model is the grid's own: the row picked moves the table.
        const int otra = tabla.position() == 0 ? 1 : 0;
        alMostrarse.rejilla->setCurrentIndex(alMostrarse.rejilla->modelo().index(otra, 1));
        EXPECT_EQ(tabla.position(), otra);
    }
}

} // namespace
