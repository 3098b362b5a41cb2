/*
 * Checks how a table's filter decides which rows are visible. The fixture creates and opens a
 * five-row table, and the tests compare the N values left after filtering. They cover expressions,
 * refused expressions, a predicate combined with an expression, and rows appended under a filter.
 */
#include "DbaseTestSupport.h"

#include "platform/dbase/DbError.h"

using namespace dbase;

class FilterTest : public DbaseTest
{
protected:
    void SetUp() override
    {
        create(QStringLiteral("asig"),
               {FieldDef::numeric("N", 4), FieldDef::text("ASIG", 10), FieldDef::text("PROF", 10),
                FieldDef::text("NCON", 3)});
        table.open();
        // N numbers the rows 1 to 5, so the expected lists below name rows directly.
        addRows(table, "N,ASIG,PROF,NCON",
                {{"1", "MAT", "ANA", "007"},
                 {"2", "MAT", "LUIS", ""},
                 {"3", "LEN", "ANA", ""},
                 {"4", "O'NEIL", "ANA", "007"},
                 {"5", "CIENCIAS", "", "012"}});
    }

    // Leaves the filter switched on, and each call replaces the previous expression.
    QList<QByteArray> filtered(const QString &text)
    {
        table.setFilter(text);
        table.setFiltered(true);
        return column(table, "N");
    }

    // Constructed before SetUp runs, so it can only be opened there, once the table has been
    // created.
    Table table{QStringLiteral("Escuela"), QStringLiteral("asig")};
};

TEST_F(FilterTest, ExpressionsSelectRows)
{
    // AND binds tighter than OR: without parentheses row 1 stays despite its NCON of 007, with
    // them it drops out. Field names ignore case, but quoted values do not.
    const struct
    {
        const char *filter;
        QList<QByteArray> rows;
    } cases[] = {
        {"ASIG='MAT'", {"1", "2"}},
        {"ASIG = 'MAT'", {"1", "2"}},
        {"asig='mat'", {}},
        {"ASIG='MA'", {}},
        {"ASIG='MAT' AND PROF='ANA'", {"1"}},
        {"ASIG='LEN' or PROF='LUIS'", {"2", "3"}},
        {"(ASIG='MAT' OR ASIG='LEN') AND NCON=''", {"2", "3"}},
        {"ASIG='MAT' OR ASIG='LEN' AND NCON=''", {"1", "2", "3"}},
        {"PROF=''", {"5"}},
        {"ASIG='O''NEIL'", {"4"}},
        {"NCON='007'", {"1", "4"}},
        {"N>=3 AND N<5", {"3", "4"}},
        {"N<>2", {"1", "3", "4", "5"}},
        {"  ", {"1", "2", "3", "4", "5"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(filtered(QString::fromLatin1(c.filter)), c.rows);
        EXPECT_EQ(table.recordCount(), c.rows.size());
    }
}

TEST_F(FilterTest, BadExpressionsAreRefusedAndKeepTheFilterInForce)
{
    // Puts a valid filter in force, which the refused expressions must leave untouched.
    filtered(QStringLiteral("ASIG='MAT'"));
    for (const char *bad : {"ASIG=", "ASIG='MAT", "NADA='1'", "(ASIG='MAT'", "ASIG='MAT' AND", "ASIG 'MAT'", "ASIG='A' X"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(table.setFilter(QString::fromLatin1(bad)), DatabaseError);
    }
    EXPECT_EQ(table.filter(), QStringLiteral("ASIG='MAT'"));
    EXPECT_EQ(table.recordCount(), 2);
}

TEST_F(FilterTest, PredicateSwitchedOnAndOffSavedAndRestored)
{
    table.setFilter(QStringLiteral("PROF='ANA'"));
    // Expression and predicate must both hold: PROF='ANA' leaves rows 1, 3 and 4, and only row 3
    // of those has an empty NCON.
    table.setFilterPredicate([](Table &t) { return t.fieldByName("NCON").asBytes().isEmpty(); });
    EXPECT_EQ(table.recordCount(), 5) << "not filtered until switched on";
    table.setFiltered(true);
    EXPECT_EQ(column(table, "N"), (QList<QByteArray>{"3"}));

    // The saved state has to carry the switch, the expression and the predicate, since all three
    // are changed before it is restored.
    const Table::FilterState saved = table.filterState();
    table.setFiltered(false);
    table.setFilterPredicate(nullptr);
    table.setFilter(QStringLiteral("ASIG='MAT'"));
    EXPECT_EQ(table.recordCount(), 5);
    table.setFilterState(saved);
    EXPECT_EQ(column(table, "N"), (QList<QByteArray>{"3"}));
}

TEST_F(FilterTest, FilterAppliesToRowsAddedLater)
{
    filtered(QStringLiteral("ASIG='MAT'"));
    table.append();
    table.fieldByName("ASIG").setBytes("MAT");
    // The count is still 2 before the post, so the new row gets N = 3.
    table.fieldByName("N").setInt(table.recordCount() + 1);
    table.post();
    EXPECT_EQ(table.fieldByName("N").asInt(), 3);
    EXPECT_EQ(table.recordCount(), 3);
}
