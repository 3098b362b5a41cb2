/*
 * Checks the dialog that inserts and deletes days and periods, mostly through the global NumDias
 * and NumHoras it changes. Those outlive the dialog, so the fixture reserves the tables before a
 * test and, after it, frees them and puts the default structure back.
 */
#include "shell/ModifEstructHorario.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class ModifEstructHorarioTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ReservarTablas()); }
    void TearDown() override
    {
        LiberarTablas();
        EstructuraPorDefecto();
    }
};

TEST_F(ModifEstructHorarioTest, TheListsOfferOnePlaceAfterTheLast)
{
    TFormModifEstructHorario form(nullptr);
    EXPECT_EQ(form.objectName(), "FormModifEstructHorario");
    ASSERT_EQ(form.CBHora->count(), NumHoras + 1);
    EXPECT_EQ(form.CBHora->itemText(NumHoras), QString::number(NumHoras + 1));
    EXPECT_EQ(form.CBDia->count(), NumDias + 1);
    EXPECT_EQ(form.CBHora->currentIndex(), 0);
    EXPECT_EQ(form.BInsertarHora->text(), "Insertar ");
}

TEST_F(ModifEstructHorarioTest, EachButtonRunsItsOperationAndClosesWithOk)
{
    struct Caso
    {
        const char *boton;
        int entrada; // index in the list
        int dias, horas;
    };
    // The default is 5 days of 6 periods, and each row gives the counts after one operation:
    // BInsertarHora at entry 6 makes 7 periods, BEliminarDia at entry 4 leaves 4 days.
    const Caso casos[] = {
        {"BInsertarHora", 6, 5, 7}, // after the last period
        {"BEliminarHora", 0, 5, 5},
        {"BEliminarHora", 6, 5, 6}, // the place after the last: nothing to delete
        {"BInsertarDia", 0, 6, 6},
        {"BEliminarDia", 4, 4, 6},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(std::string(caso.boton) + ' ' + std::to_string(caso.entrada));
        // Each case needs the default structure again, since the one before may have changed the
        // counts.
        TearDown();
        SetUp();
        TFormModifEstructHorario form(nullptr);
        form.CBHora->setCurrentIndex(caso.entrada);
        form.CBDia->setCurrentIndex(caso.entrada);
        form.findChild<QPushButton *>(caso.boton)->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(NumDias, caso.dias);
        EXPECT_EQ(NumHoras, caso.horas);
    }
}

TEST_F(ModifEstructHorarioTest, NoEntryChosenRunsNothing)
{
    int llamadas = 0;
    // Reached through a static, the counter needs no capture, so the lambda can still become a
    // plain function pointer.
    static int *cuenta = nullptr;
    cuenta = &llamadas;
    const auto worker = [](int) { ++*cuenta; };
    EjecutarModifEstruct(worker, QString());
    EXPECT_EQ(llamadas, 0);
    EjecutarModifEstruct(worker, QStringLiteral("3"));
    EXPECT_EQ(llamadas, 1);
}

} // namespace
