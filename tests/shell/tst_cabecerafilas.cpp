/*
 * Checks that CabeceraFilas reports the same size hint as the vertical header QTableView makes for
 * itself. The steps build on one another over the same model and views, so their order is part of
 * the test.
 */
#include "shell/GridDatos.h"

#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Two grids over one model, one with Qt's own row numbers and one with the
// window's; each step changes what the numbers are measured in.
TEST(CabeceraFilas, MeasuresAsQtsOwnRowNumbersThroughRowsAndFontsChanging)
{
    QStandardItemModel modelo(9, 2);
    QTableView propia, conCabecera;
    conCabecera.setVerticalHeader(new CabeceraFilas(&conCabecera));
    for (QTableView *grid : {&propia, &conCabecera})
        grid->setModel(&modelo);
    // Fonts and hidden rows belong to each view and must be changed in both, while a change to the
    // shared model reaches the two at once.
    const auto enAmbas = [&](const std::function<void(QTableView &)> &cambio) {
        cambio(propia);
        cambio(conCabecera);
    };
    const struct
    {
        const char *paso;
        std::function<void()> cambio;
    } pasos[] = {
        {"nine rows", [] {}},
        {"a tenth row, one digit more", [&] { modelo.setRowCount(10); }},
        {"a larger font", [&] { enAmbas([](QTableView &g) { g.setFont(QFont(QStringLiteral("Liberation Sans"), 30)); }); }},
        {"back to nine rows in it", [&] { modelo.setRowCount(9); }},
        {"a thousand rows", [&] { modelo.setRowCount(1000); }},
        {"a small font", [&] { enAmbas([](QTableView &g) { g.setFont(QFont(QStringLiteral("Liberation Sans"), 6)); }); }},
        {"a model reset to ten rows", [&] {
             // clear() drops the columns too, so the grids go on with ten rows and no columns.
             modelo.clear();
             modelo.setRowCount(10);
         }},
        {"a row hidden", [&] { enAmbas([](QTableView &g) { g.setRowHidden(9, true); }); }},
        {"shown again", [&] { enAmbas([](QTableView &g) { g.setRowHidden(9, false); }); }},
    };
    for (const auto &p : pasos) {
        // Names the step in a failure, and EXPECT_EQ lets the later steps still run.
        SCOPED_TRACE(p.paso);
        p.cambio();
        EXPECT_EQ(conCabecera.verticalHeader()->sizeHint(), propia.verticalHeader()->sizeHint());
    }
}

} // namespace
