/*
 * Exercises the item model that presents a table as rows and columns, changing one side and
 * reading the other. Appends and posts on the table show in the model, and setData() stores a cell
 * by posting the row through the table, so row events and field limits apply to edits made in a
 * view. Text is converted between QString and the table's single-byte characters on the way. Some
 * tests also attach Qt's model tester, which watches that the model keeps to the item model
 * contract.
 */
#include "DbaseTestSupport.h"

#include "platform/Mensaje.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/TableModel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>

using namespace dbase;

class TableModelTest : public DbaseTest
{
protected:
    void SetUp() override
    {
        create(QStringLiteral("aula"),
               {FieldDef::numeric("N", 4), FieldDef::text("ABREV", 10), FieldDef::numeric("POND", 5, 1),
                FieldDef::logical("MARCA"), FieldDef::memo("NOTA")},
               {{"N", "N"}});
        // The rows are added as 2 and then 1, but by N the model shows A1 in row 0 and Bño in row
        // 1.
        table.setIndexName(QStringLiteral("N"));
        table.open();
        addRows(table, "N,ABREV", {{"2", "B\xF1" "o"}, {"1", "A1"}});
        // Hiding POND shifts the later columns: model column 2 is MARCA, field 3, and column 3 is
        // NOTA, field 4. Model columns and field numbers agree only for the first two.
        table.field(2).setVisible(false);
        table.field(1).setDisplayLabel(QStringLiteral("Abrev."));
    }

    Table table{QStringLiteral("Escuela"), QStringLiteral("aula")};
};

TEST_F(TableModelTest, ShowsVisibleFieldsInCursorOrder)
{
    TableModel model(table);
    // In Warning mode a breach of the contract is logged and does not by itself fail the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Abrev."));
    EXPECT_EQ(model.data(model.index(0, 0)).toLongLong(), 1);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("Bño"));
    EXPECT_FALSE(model.data(model.index(0, 2)).isValid()) << "an empty logical is null";

    table.append();
    // 0 sorts before 1 and 2, so the posted row appears at the top of the model and not at the
    // end.
    table.fieldByName("N").setInt(0);
    table.post();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 0)).toLongLong(), 0);
}

TEST_F(TableModelTest, EditsPostAndRefusalsLeaveTheRow)
{
    TableModel model(table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("Año")));
    EXPECT_TRUE(model.setData(model.index(1, 2), true));
    EXPECT_TRUE(model.setData(model.index(1, 3), QStringLiteral("línea 1\r\nlínea 2")));
    // By N the last row is model row 1, the one just edited, so the three values can be checked in
    // the table's own bytes.
    table.last();
    EXPECT_EQ(table.fieldByName("ABREV").asBytes(), "A\xF1o");
    EXPECT_TRUE(table.fieldByName("MARCA").asBool());
    EXPECT_EQ(table.fieldByName("NOTA").asBytes(), "l\xEDnea 1\r\nl\xEDnea 2");

    // N goes from 2 to 0, which puts the row ahead of the one numbered 1; Año is therefore looked
    // for in row 0 from here on.
    EXPECT_TRUE(model.setData(model.index(1, 0), 0)) << "the row moves to the top of the order";
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Año"));

    // A row event that refuses has had its say; a value the file cannot
    // take is lost unless the user is told.
    ScriptedMessages mensajes;
    table.beforePost = [](Table &) { abortOperation(); };
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("X")));
    table.beforePost = nullptr;
    EXPECT_TRUE(mensajes.shown().empty());
    // The answer has to be queued before the call that shows the message. 123456 has six digits
    // and N holds four, so the value is refused and the user told, while the aborted post above
    // showed nothing.
    mensajes.answer(IDOK);
    EXPECT_FALSE(model.setData(model.index(0, 0), 123456)) << "does not fit the field";
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(mensajes.shown()[0].text.contains(QStringLiteral("123456")));
    EXPECT_EQ(mensajes.shown()[0].flags & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    // Both refused edits must have been cancelled: the table is out of Edit and the row still
    // reads Año and 0.
    EXPECT_EQ(table.state(), Table::State::Browse);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Año"));
    EXPECT_EQ(model.data(model.index(0, 0)).toLongLong(), 0);

    table.field(1).setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("Y")));
}

TEST_F(TableModelTest, RowsGoneFromTheFileOnDiskShowNothing)
{
    TableModel model(table);
    ASSERT_EQ(model.rowCount(), 2);
    const QString path = table.filePath();
    {
        // A second database in a subfolder supplies an empty table with the same fields. Copied
        // over the original, it takes the rows away without the open table or the model being
        // told.
        Database other(QStringLiteral("Otra"), dir.path() + QStringLiteral("/otra"));
        QDir().mkpath(other.folder());
        other.createTable(QStringLiteral("aula"), table.tableDef());
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::copy(other.filePath(QStringLiteral("aula")), path));
    }
    QVariant value;
    // A view may ask for a cell it still believes in, so data() has to answer with an invalid
    // value instead of throwing. After that the model counts 0 rows.
    EXPECT_NO_THROW(value = model.data(model.index(1, 1)));
    EXPECT_FALSE(value.isValid());
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(TableModelTest, ARowBeingInsertedShowsLastAndAnEditPostsIt)
{
    TableModel model(table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    table.onNewRecord = [](Table &t) { t.fieldByName("ABREV").setBytes("."); };
    table.append();
    ASSERT_EQ(model.rowCount(), 3);
    // insertRow() tells where the pending row is shown and adds none itself: 2 while the insert is
    // open, after the stored rows 0 and 1, and -1 once it has been posted.
    EXPECT_EQ(model.insertRow(), 2);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("."));
    table.fieldByName("ABREV").setBytes("-");
    // The cell is read from the row being typed, before any post.
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("-"));

    table.beforePost = [](Table &) { abortOperation(); };
    EXPECT_FALSE(model.setData(model.index(2, 0), 7));
    // This differs from a refused edit of a stored row, which is cancelled back to Browse:
    // cancelling here would lose everything typed in the new row.
    EXPECT_EQ(table.state(), Table::State::Insert) << "a refused new row stays open";
    table.beforePost = nullptr;
    // The 3 replaces the refused 7, and setData() posts the whole row, including the dash typed
    // before. By N it sorts after 1 and 2, so it stays in row 2.
    EXPECT_TRUE(model.setData(model.index(2, 0), 3));
    EXPECT_EQ(table.state(), Table::State::Browse);
    EXPECT_EQ(model.insertRow(), -1);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(2, 0)).toLongLong(), 3);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("-"));
}

TEST_F(TableModelTest, AnEditThatKeepsTheRowsKeepsTheCurrentCell)
{
    TableModel model(table);
    // The selection model loses its current index when a model is reset, so it shows whether an
    // edit was announced as a change of cells or as a new set of rows.
    QItemSelectionModel seleccion(&model);
    seleccion.setCurrentIndex(model.index(1, 1), QItemSelectionModel::NoUpdate);
    // ABREV is not part of the order in use, so the row keeps its place and the current cell must
    // survive.
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("Z9")));
    EXPECT_EQ(seleccion.currentIndex(), model.index(1, 1));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("Z9"));
    table.append();
    table.fieldByName("N").setInt(9);
    table.post();
    EXPECT_EQ(model.rowCount(), 3) << "a new row is a new table";
}
