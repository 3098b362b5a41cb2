/*
 * Runs the dialog that edits rows of generation weights on a real table in a temporary folder. The
 * fixture writes three rows and closes the table; a test then sets the weights in force, which
 * decide the row the dialog opens on, edits through the controls, and reads the table directly to
 * see what was kept. Two orders of the five weights meet here: rows and controls put ALTER before
 * PONDER, while PesosGeneracion has them the other way round.
 */
#include "generationwindow/FormConfGenAv2.h"

#include "database/DataMod.h"
#include "database/Reinicio.h"

#include "core/Ajustes.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/dbase/Table.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// A row of the table, used both to fill it and, through enVigor, to put its weights in force.
struct FilaPesos
{
    const char *descripcion;
    std::array<int, 5> pesos; // HUECOS, PROHIB, PREFER, ALTER, PONDER as the dialog lists them
};

// In the order of FilaPesos::pesos, so that one index picks a weight and its column.
constexpr const char *Columnas[] = {"HUECOS", "PROHIB", "PREFER", "ALTER", "PONDER"};

class ConfGenAv2Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(carpeta));
        DataMod = &datos;
        ReiniciarTablas(datos);
        // The weights are global and enVigor overwrites them, so TearDown puts these back for
        // later tests.
        std::copy(std::begin(PesosGeneracion), std::end(PesosGeneracion), std::begin(m_pesosAnteriores));
        datos.TablaConfGen.open();
        for (const FilaPesos &f : filas) {
            datos.TablaConfGen.append();
            datos.TablaConfGen.fieldByName("DESCRIP").setBytes(f.descripcion);
            for (std::size_t k = 0; k < 5; ++k)
                datos.TablaConfGen.fieldByName(Columnas[k]).setInt(f.pesos[k]);
            datos.TablaConfGen.post();
        }
        // Left closed so that the dialog has to open the table itself, unless a test opens it
        // first.
        datos.TablaConfGen.close();
    }
    void TearDown() override
    {
        // The table is closed while its folder still exists; the members go only after TearDown.
        datos.TablaConfGen.close();
        std::copy(std::begin(m_pesosAnteriores), std::end(m_pesosAnteriores), std::begin(PesosGeneracion));
        DataMod = nullptr;
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    // PesosGeneracion in its own order: HUECOS, PROHIB, PREFER, PONDER, ALTER.
    static void enVigor(const FilaPesos &f)
    {
        // For Cruzada, pesos {50, 20, 10, 5, 50} end up in the array as 50, 20, 10, 50, 5, the
        // very numbers of Equilibrada's pesos. A lookup by position would therefore open on the
        // wrong row.
        PesosGeneracion[PesoHuecos] = f.pesos[0];
        PesosGeneracion[PesoProhib] = f.pesos[1];
        PesosGeneracion[PesoPrefer] = f.pesos[2];
        PesosGeneracion[PesoAlter] = f.pesos[3];
        PesosGeneracion[PesoPonder] = f.pesos[4];
    }

    // Gives the values in the order of FilaPesos::pesos, so they compare directly with a row.
    static std::array<int, 5> mostrados(const TFormConfGenAv2 &d)
    {
        return {d.wwDBSpinEditHuecos->value(), d.wwDBSpinEditProhib->value(), d.wwDBSpinEditPrefer->value(),
                d.wwDBSpinEditAlter->value(), d.wwDBSpinEditPonder->value()};
    }

    // The order of these three matters: each is built from the one before, and in reverse the
    // tables are destroyed before the temporary folder is removed.
    QTemporaryDir tmp;
    QString carpeta = tmp.filePath(QStringLiteral("Zentos"));
    TDataMod datos{carpeta};
    ScriptedMessages mensajes;
    const std::array<FilaPesos, 3> filas = {{
        {"Equilibrada", {50, 20, 10, 50, 5}},
        // Same numbers as the first in other columns: found by column name.
        {"Cruzada", {50, 20, 10, 5, 50}},
        {"Dura", {100, 100, 25, 25, 100}},
    }};

private:
    std::int32_t m_pesosAnteriores[NumPesos] = {};
};

} // namespace

TEST_F(ConfGenAv2Test, OpensOnTheRowInForceOrOnTheFirst)
{
    const struct
    {
        std::array<int, 5> enVigor;
        const char *descripcion;
    } casos[] = {
        {{50, 20, 10, 5, 50}, "Cruzada"},
        {{100, 100, 25, 25, 100}, "Dura"},
        {{50, 20, 10, 50, 5}, "Equilibrada"},
        {{1, 2, 3, 4, 5}, "Equilibrada"},
    };
    for (const auto &caso : casos) {
        // The last case, 1 to 5, matches no row, so the dialog falls back to the first.
        enVigor({"", caso.enVigor});
        TFormConfGenAv2 dialogo(nullptr);
        EXPECT_EQ(dialogo.wwDBEditDescrip->text(), QString::fromLatin1(caso.descripcion));
        // The table's own cursor must stand on the row shown, since that is the row an edit would
        // change.
        EXPECT_EQ(fromCp1252(datos.TablaConfGen.fieldByName("DESCRIP").asBytes()),
                  QString::fromLatin1(caso.descripcion));
        // In the fallback the controls show the first row's weights, not those in force, so there
        // is nothing to compare.
        if (caso.enVigor != std::array<int, 5>{1, 2, 3, 4, 5}) {
            EXPECT_EQ(mostrados(dialogo), caso.enVigor);
        }
    }
    EXPECT_FALSE(datos.TablaConfGen.isActive()) << "the dialog closes what it opened";
}

TEST_F(ConfGenAv2Test, OkPostsTheEditedRowWhichOutlivesTheReset)
{
    enVigor(filas[0]);
    // Opened before the dialog, as its caller may have done; the dialog must then leave it open.
    datos.TablaConfGen.open();
    {
        TFormConfGenAv2 dialogo(nullptr);
        dialogo.findChild<QToolButton *>(QStringLiteral("NavSiguiente"))->click();
        EXPECT_EQ(dialogo.wwDBEditDescrip->text(), QStringLiteral("Cruzada"));
        dialogo.wwDBSpinEditAlter->setValue(77);
        QTest::keyClicks(dialogo.wwDBEditDescrip, QStringLiteral(" doble"));
        EXPECT_EQ(mostrados(dialogo), (std::array<int, 5>{50, 20, 10, 77, 50}));
        dialogo.BOK->click();
        EXPECT_EQ(dialogo.result(), QDialog::Accepted);
        // Back in Browse, the edit has been posted and is no longer pending.
        EXPECT_EQ(datos.TablaConfGen.state(), dbase::Table::State::Browse);
    }
    EXPECT_TRUE(datos.TablaConfGen.isActive()) << "a table the generation window opened stays open";
    // Resetting the tables again must keep their rows: still three, with the second one as edited.
    ReiniciarTablas(datos);

    datos.TablaConfGen.open();
    ASSERT_EQ(datos.TablaConfGen.recordCount(), 3);
    // Record numbers start at 1, so this is Cruzada. Its ALTER went from 5 to 77 and its PONDER
    // stays 50, so the edit reached the right column.
    datos.TablaConfGen.setRecNo(2);
    EXPECT_EQ(datos.TablaConfGen.fieldByName("DESCRIP").asBytes(), QByteArray("Cruzada doble"));
    EXPECT_EQ(datos.TablaConfGen.fieldByName("ALTER").asInt(), 77);
    EXPECT_EQ(datos.TablaConfGen.fieldByName("PONDER").asInt(), 50);
}

TEST_F(ConfGenAv2Test, ClosingWithoutOkKeepsTheRowAndInsertAddsOne)
{
    // Dura is in force, so both dialogs open on the third row, whose HUECOS is 100.
    enVigor(filas[2]);
    {
        TFormConfGenAv2 dialogo(nullptr);
        dialogo.wwDBSpinEditHuecos->setValue(3);
        // Rejecting drops the 3 just typed; the next dialog and the table read at the end both
        // show 100 again.
        dialogo.reject();
    }
    {
        TFormConfGenAv2 dialogo(nullptr);
        EXPECT_EQ(dialogo.wwDBSpinEditHuecos->value(), 100);
        dialogo.findChild<QToolButton *>(QStringLiteral("NavInsertar"))->click();
        EXPECT_EQ(dialogo.wwDBEditDescrip->text(), QString());
        QTest::keyClicks(dialogo.wwDBEditDescrip, QStringLiteral("Nueva"));
        dialogo.wwDBSpinEditPrefer->setValue(40);
        dialogo.BOK->click();
    }
    datos.TablaConfGen.open();
    EXPECT_EQ(datos.TablaConfGen.recordCount(), 4);
    datos.TablaConfGen.first();
    datos.TablaConfGen.setRecNo(3);
    EXPECT_EQ(datos.TablaConfGen.fieldByName("HUECOS").asInt(), 100);
    // Found by its description, so the check does not depend on where the new row was put.
    EXPECT_TRUE(datos.TablaConfGen.locate(QStringLiteral("DESCRIP"), {"Nueva"}));
    EXPECT_EQ(datos.TablaConfGen.fieldByName("PREFER").asInt(), 40);
}
