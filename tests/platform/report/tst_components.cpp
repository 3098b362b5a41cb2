/*
 * Checks what report components print and how bands walk their records, using small tables written
 * to a temporary folder or a record source scripted in a callback. The usual path is to fill a
 * table, tie a band or component to it, then run a pass with prepare, preview or exportReport
 * while beforePrint callbacks collect the text each component gives at that moment. Component text
 * depends on the table's current record, so the point at which a callback or test reads it
 * matters. Text sizes come from a fixed measure held by the fixture, which makes expected boxes
 * plain arithmetic.
 */
#include "platform/dbase/Database.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Table.h"
#include "platform/report/Component.h"
#include "platform/report/PdfEngine.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TextMeasure.h"

#include "support/QtPrinting.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace report;
using dbase::FieldDef;

namespace {

// Every character 8 wide and 14 high, whatever the font.
class PinnedMetrics
{
public:
    // setTextMeasure hands back the measure it replaces, and that one is kept so the destructor
    // can restore it. The measure is shared beyond this object, so without the restore later tests
    // would go on with the fixed sizes.
    PinnedMetrics()
        : m_replaced(setTextMeasure([](const QFont &, const QString &text) {
              return QSizeF(8.0 * text.size(), 14);
          }))
    {
    }
    ~PinnedMetrics() { setTextMeasure(std::move(m_replaced)); }

private:
    TextMeasure m_replaced;
};

// A report in pixels on an A4 page, and a database folder of small tables.
class Components : public ::testing::Test
{
protected:
    // Order matters here: members are destroyed in reverse, so the report goes first, then the
    // database, then its folder, and the normal text measure returns last. The folder must also
    // come before db, which takes its path on construction.
    PinnedMetrics metrics;
    QTemporaryDir dir;
    dbase::Database db{QStringLiteral("Informe"), dir.path()};
    Report report;

    Components()
    {
        report.setUnits(Units::Pixels);
        report.band(BandKind::Detail).setHeight(20);
    }

    // Each row lists raw bytes in field order and must not hold more values than there are fields.
    // An empty rows list still creates the table, just without records. The table object is local,
    // so each test opens its own afterwards.
    void fill(const QString &name, const QList<FieldDef> &fields, const QList<dbase::IndexDef> &indexes,
              const QList<QList<QByteArray>> &rows)
    {
        db.createTable(name, {fields, indexes});
        dbase::Table table(QStringLiteral("Informe"), name);
        table.open();
        for (const QList<QByteArray> &row : rows) {
            table.append();
            for (int i = 0; i < row.size(); ++i)
                table.field(i).setBytes(row[i]);
            table.post();
        }
    }

    // Evaluates the component against whatever record its table is on now, with the origin at
    // zero. The context always carries the fixture's report, even for a component that belongs to
    // a local one.
    QString textOf(const TextComponent &component) { return component.text(DrawContext{report, {}}); }
};

// Both rounds must give the same list, whether the linked key is text or numeric, although the
// master's ABREV is always text. Master "12" with FLEX N finds A and C through NCON; " 12 " with S
// finds B and C through NCONFLEX, so the blanks around the key don't count.
TEST_F(Components, SubDetailFollowsTheIndexSwitchedByTheMaster)
{
    for (const bool numeric : {false, true}) {
        SCOPED_TRACE(numeric ? "numeric keys" : "character keys");
        const QString asigName = numeric ? QStringLiteral("asign") : QStringLiteral("asigc");
        const FieldDef key = numeric ? FieldDef::numeric("NCON", 3) : FieldDef::text("NCON", 3);
        const FieldDef flex = numeric ? FieldDef::numeric("NCONFLEX", 3) : FieldDef::text("NCONFLEX", 3);
        fill(asigName, {FieldDef::text("ASIG", 4), key, flex}, {{"NCON", "NCON"}, {"NCONFLEX", "NCONFLEX"}},
             {{"A", "12", ""}, {"B", "", "12"}, {"C", "12", "12"}, {"D", "", ""}, {"E", "5", ""}});
        // The last four records must match nothing: "x7" is no number, "1500" is wider than the
        // three-character key, and an empty ABREV must not pair with lines whose key is blank,
        // such as D.
        fill(asigName + "m", {FieldDef::text("ABREV", 6), FieldDef::text("FLEX", 1), FieldDef::text("NOMBRE", 10)},
             {}, {{"12", "N"}, {" 12 ", "S"}, {"x7", "N"}, {"1500", "N"}, {"", "N"}, {"", "S"}});
        fill("nomasg", {FieldDef::text("ABREV", 4), FieldDef::text("NOMBRE", 20)}, {{"ABREV", "ABREV"}},
             {{"A", "Lengua"}, {"C", "Historia"}});

        dbase::Table master(QStringLiteral("Informe"), asigName + "m");
        dbase::Table lines(QStringLiteral("Informe"), asigName);
        dbase::Table names(QStringLiteral("Informe"), QStringLiteral("nomasg"));
        lines.setIndexName(QStringLiteral("NCON"));
        names.setIndexName(QStringLiteral("ABREV"));
        // NOMASIG is looked up by matching ASIG with ABREV in names. Line B has no entry there, so
        // its name prints empty and the list shows "B:" with nothing after it.
        lines.addLookupField("NOMASIG", QStringLiteral("ASIG"), names, QStringLiteral("ABREV"), "NOMBRE", 20);
        master.open();
        names.open();
        lines.open();

        // A fresh report for each round keeps the bands and callbacks of the character round out
        // of the numeric one. It is declared after the tables its bands point to, so it is
        // destroyed before them.
        Report r;
        r.setUnits(Units::Pixels);
        Band &detail = r.band(BandKind::Detail);
        detail.setTable(&master);
        detail.setHeight(20);
        Band &sub = r.band(BandKind::SubDetail);
        sub.setTable(&lines);
        sub.setMasterLink(master, "ABREV");
        sub.setHeight(20);
        DatabaseText &name = sub.add<DatabaseText>();
        name.setField(lines, "NOMASIG");

        QStringList listed;
        // Runs once per master record, before the lines for that record are sought, so the index
        // picked here already serves the current record. The bar marks each master record, which
        // makes one without lines visible in the list.
        detail.beforePrint = [&](Band &, bool &) {
            lines.setIndexName(master.fieldByName("FLEX").asBytes() == "S" ? QStringLiteral("NCONFLEX")
                                                                           : QStringLiteral("NCON"));
            listed << "|";
        };
        sub.beforePrint = [&](Band &, bool &) {
            listed << QString::fromLatin1(lines.fieldByName("ASIG").asBytes()) + ":" + textOf(name);
        };
        r.prepare();
        EXPECT_EQ(listed.join(' '), "| A:Lengua C:Historia | B: C:Historia | | | |");
    }
}

TEST_F(Components, AnEmptyMasterTableGivesNoPage)
{
    fill("vacia", {FieldDef::text("ABREV", 4)}, {}, {});
    dbase::Table table(QStringLiteral("Informe"), QStringLiteral("vacia"));
    table.open();
    // A band tied to a table without records yields no pages at all, not one blank page.
    report.band(BandKind::Detail).setTable(&table);
    EXPECT_TRUE(report.prepare().pages.empty());
}

TEST_F(Components, AMemoFieldPrintsWhole)
{
    // The bytes are Latin-1, where \xED is an accented i; the escape ends at the n because that is
    // no hex digit. The line break and the 600 trailing characters must all come back, 630
    // characters in total.
    const QByteArray comment = "Primera l\xEDnea\r\nsegunda l\xEDnea, " + QByteArray(600, 'x');
    fill("coment", {FieldDef::text("ABREV", 4), FieldDef::memo("COMENT")}, {}, {{"P1", comment}});
    dbase::Table table(QStringLiteral("Informe"), QStringLiteral("coment"));
    table.open();
    DatabaseText &memo = report.band(BandKind::Detail).add<DatabaseText>();
    memo.setField(table, "COMENT");
    EXPECT_EQ(textOf(memo), QString::fromLatin1(comment));
}

TEST_F(Components, ExpressionsJoinFieldsAndTextsAsWritten)
{
    fill("grup", {FieldDef::text("TURNO", 4), FieldDef::text("NIVEL", 5), FieldDef::text("CURSO", 4),
                  FieldDef::text("GRUPO", 4)},
         {}, {{"M", "1", "ESO", "A"}, {"M", "", "ESO", "A"}});
    dbase::Table table(QStringLiteral("Informe"), QStringLiteral("grup"));
    table.open();
    struct Case
    {
        QString expression;
        QString first, second;
    };
    // Literals keep their blanks, so an empty NIVEL leaves both separators standing: "M -  - ESO -
    // A" has two blanks in the middle. A plus sign inside quotes is text, not a join.
    const Case cases[] = {
        {"TURNO+ ' - '+NIVEL+' - '+CURSO+' - '+GRUPO", "M - 1 - ESO - A", "M -  - ESO - A"},
        {"TURNO+'  '+NIVEL+'  '+CURSO+'  '+GRUPO", "M  1  ESO  A", "M    ESO  A"},
        {"NIVEL", "1", ""},
        {"'a+b' + CURSO", "a+bESO", "a+bESO"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        ExpressionText &expression = report.band(BandKind::Detail).add<ExpressionText>();
        expression.setExpression(table, c.expression);
        // The previous case left the table on the second record, so each one has to go back to the
        // first.
        table.first();
        EXPECT_EQ(textOf(expression), c.first);
        table.next();
        EXPECT_EQ(textOf(expression), c.second);
    }
}

TEST_F(Components, RecordNumbersCountSkippedRecordsAndRestartEveryPass)
{
    QTemporaryDir out;
    int row = 0;
    Band &detail = report.band(BandKind::Detail);
    SystemData &number = detail.add<SystemData>();
    number.setKind(SystemData::RecordNumber);
    number.setLeadingText(QStringLiteral("Nº "));
    // The counter has to restart with each pass. The first pass leaves it at 6, so without this
    // the next needData call would make it 7 and end the second pass with nothing printed.
    report.beforePrint = [&](bool &) { row = 0; };
    detail.needData = [&](bool &more) { more = ++row <= 5; };
    QStringList printed;
    detail.beforePrint = [&](Band &, bool &print) {
        // Record 2 is held back yet still counted, which is why the numbers go from 1 to 3.
        print = row != 2;
        if (print)
            printed << textOf(number);
    };
    ScriptedPreviews previews;
    previews.printTo(out.filePath("x.pdf"));
    report.preview();
    // The four numbers appear twice: once for the preview's pass and once for printing to the PDF.
    EXPECT_EQ(printed.join(','), "Nº 1,Nº 3,Nº 4,Nº 5,Nº 1,Nº 3,Nº 4,Nº 5");
}

TEST_F(Components, PageNumberDateAndTimeComeFromThePass)
{
    report.setClock([] { return QDateTime(QDate(2026, 9, 14), QTime(8, 30, 5)); });
    Band &detail = report.band(BandKind::Detail);
    int row = 0;
    detail.needData = [&](bool &more) {
        more = ++row <= 2;
        // Breaks the page before the second record, so the two records show page numbers 1 and 2.
        // The third call only ends the data.
        if (row == 2)
            report.newPage();
    };
    QStringList seen;
    SystemData &page = detail.add<SystemData>();
    page.setLeadingText(QStringLiteral("P.: "));
    SystemData &date = detail.add<SystemData>();
    date.setKind(SystemData::DateTime);
    // The kind of page is left unset, and the expected text shows that a SystemData then prints
    // the page number.
    detail.beforePrint = [&](Band &, bool &) { seen << textOf(page) + " " + textOf(date); };
    report.prepare();
    EXPECT_EQ(seen, QStringList({"P.: 1 14/09/2026 08:30:05", "P.: 2 14/09/2026 08:30:05"}));
}

TEST_F(Components, ComponentsTakeTheReportFontUnlessTheyHaveTheirOwn)
{
    QFont reportFont(QStringLiteral("Liberation Serif"));
    reportFont.setPointSize(9);
    report.setFont(reportFont);
    Label &plain = report.band(BandKind::Detail).add<Label>();
    Label &own = report.band(BandKind::Detail).add<Label>();
    own.setFont(QFont(QStringLiteral("Tahoma"), 12));
    EXPECT_EQ(plain.font(), reportFont);
    EXPECT_EQ(own.font().family(), QStringLiteral("Tahoma"));
    // Changing the local font does nothing until it is set on the report again. The label was
    // added before that, so this proves it asks the report for its font and holds no early copy.
    reportFont.setBold(true);
    report.setFont(reportFont);
    EXPECT_TRUE(plain.font().bold());
}

TEST_F(Components, AutoSizedTextsTakeTheSizeOfWhatTheyPrint)
{
    Label &label = report.band(BandKind::Detail).add<Label>();
    label.setGeometry(10, 5, 100, 40);
    label.setCaption(QStringLiteral("Lunes"));
    // The band origin is added to the label's own position: 48 + 10 = 58 and 100 + 5 = 105. With
    // auto size, "Lunes" measures 5 characters at 8 each, so 40 wide and 14 high.
    const DrawContext atOrigin{report, QPointF(48, 100)};
    EXPECT_EQ(label.box(atOrigin), QRectF(58, 105, 100, 40));
    label.setAutoSize(true);
    EXPECT_EQ(label.box(atOrigin), QRectF(58, 105, 40, 14));
    label.setWordWrap(true); // a wrapped text keeps its height
    EXPECT_EQ(label.box(atOrigin), QRectF(58, 105, 40, 40));
}

TEST_F(Components, ADetailOverATableFollowsItsIndexRangeAndFilter)
{
    fill("prof", {FieldDef::text("ABREV", 4), FieldDef::text("DEPART", 10)}, {{"ABREV", "ABREV"}},
         {{"P3", "LENGUA"}, {"P1", "MATES"}, {"P4", "MATES"}, {"P2", "MATES"}, {"P5", "LENGUA"}});
    dbase::Table table(QStringLiteral("Informe"), QStringLiteral("prof"));
    table.setIndexName(QStringLiteral("ABREV"));
    table.open();
    // Both ends of the range count, leaving P2, P3 and P4; the filter then drops P3, whose
    // department is LENGUA. P1 passes the filter but lies outside the range. The index also sets
    // the order, since P4 was appended before P2.
    table.setRange({QByteArray("P2")}, {QByteArray("P4")});
    table.setFilter(QStringLiteral("DEPART = 'MATES'"));
    table.setFiltered(true);
    Band &detail = report.band(BandKind::Detail);
    detail.setTable(&table);
    QStringList printed;
    detail.beforePrint = [&](Band &, bool &) { printed << QString::fromLatin1(table.fieldByName("ABREV").asBytes()); };
    report.prepare();
    EXPECT_EQ(printed, QStringList({"P2", "P4"}));
}

TEST_F(Components, ComponentsMoveBetweenBandsAndKeepTheirOrder)
{
    Band &detail = report.band(BandKind::Detail);
    Band &header = report.band(BandKind::PageHeader);
    Label &a = detail.add<Label>();
    Label &b = detail.add<Label>();
    Label &c = detail.add<Label>();
    a.setGeometry(1, 2, 30, 14);
    // The move hands over the same object, so the reference b stays valid and header holds that
    // very address.
    b.moveToBand(header);
    EXPECT_EQ(&b.band(), &header);
    EXPECT_EQ(detail.components().size(), 2u);
    ASSERT_EQ(header.components().size(), 1u);
    EXPECT_EQ(header.components()[0].get(), &b);

    report.setUnits(Units::Millimetres);
    // Geometry is converted when the units change, at 96 pixels to the inch: 30 pixels become
    // 7.9375 mm.
    EXPECT_DOUBLE_EQ(a.width(), 30 * 25.4 / 96);
    report.setUnits(Units::Pixels);

    // Drawn from the lowest: raising a puts it above c, lowering c below a.
    a.raise();
    c.lower();
    report.prepare(); // draws, which settles the order
    ASSERT_EQ(detail.components().size(), 2u);
    EXPECT_EQ(detail.components()[0].get(), &c);
    EXPECT_EQ(detail.components()[1].get(), &a);
}

// A picture that can't be read costs only the picture, and the report still comes out with its
// page. An expression over a missing field ends the pass with a DatabaseError and leaves neither a
// preview nor a file.
TEST_F(Components, DamagedInputsLeaveTheImageEmptyOrEndThePass)
{
    QByteArray picture;
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer buffer(&picture);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
    }
    fill("grup", {FieldDef::text("TURNO", 4)}, {}, {{"M"}});
    enum Outcome { EmptyImage, TableError };
    struct Case
    {
        const char *what;
        std::function<void(Band &)> setUp;
        Outcome outcome;
    };
    dbase::Table grup(QStringLiteral("Informe"), QStringLiteral("grup"));
    grup.open();
    const auto imageFrom = [&](const QByteArray &bytes) {
        // The bytes are captured by value because the returned function runs later, in the loop,
        // when the temporary passed to imageFrom is long gone.
        return [&, bytes](Band &band) {
            QFile file(dir.filePath("logo1.jpg"));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            // Closing flushes the bytes to disk before load reads the file. Opening for writing
            // emptied it first, so nothing remains from the previous case.
            file.close();
            EXPECT_FALSE(band.add<Image>().load(dir.filePath("logo1.jpg")));
        };
    };
    const Case cases[] = {
        {"an image of 0 bytes", imageFrom({}), EmptyImage},
        {"an image cut in half", imageFrom(picture.left(picture.size() / 2)), EmptyImage},
        {"a text file named logo1.jpg", imageFrom("no soy una imagen\n"), EmptyImage},
        {"a missing image", [&](Band &band) { EXPECT_FALSE(band.add<Image>().load(dir.filePath("logo9.jpg"))); },
         EmptyImage},
        {"an expression naming a field the table lacks",
         [&](Band &band) { band.add<ExpressionText>().setExpression(grup, "TURNO+' '+NIVEL"); }, TableError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir out;
        Report r;
        r.setUnits(Units::Pixels);
        Band &detail = r.band(BandKind::Detail);
        detail.setHeight(40);
        detail.setTable(&grup);
        // Runs outside the EXPECT_THROW checks, so setExpression has to accept the unknown field
        // NIVEL; the error is due only when the report runs.
        c.setUp(detail);
        ScriptedPreviews previews;
        PdfEngine engine;
        engine.setFileName(out.filePath("x"));
        if (c.outcome == EmptyImage) {
            EXPECT_TRUE(exportReport(r, engine));
            r.preview();
            // Stops the test here if no preview was recorded, since the next line indexes the
            // first one.
            ASSERT_EQ(previews.previews().size(), 1u);
            EXPECT_EQ(previews.previews()[0].pages.size(), 1u);
        } else {
            EXPECT_THROW(r.preview(), dbase::DatabaseError);
            EXPECT_TRUE(previews.previews().empty());
            EXPECT_THROW(exportReport(r, engine), dbase::DatabaseError);
            // The folder is new for each case, so anything found in it would come from the failed
            // export.
            EXPECT_TRUE(QDir(out.path()).isEmpty());
        }
    }
}

} // namespace
