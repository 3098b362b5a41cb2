/*
 * Turns a filter text into a tree of comparisons once, then tests records against that tree. The
 * parser descends from parseOr through parseAnd to parsePrimary, so AND binds tighter than OR, and
 * a parenthesis starts again at parseOr. Field names become indexes into the layout while parsing,
 * and matches reads each record's raw bytes through the same layout. Only the layout's address is
 * kept, so it must outlive the expression and stay where it is.
 */
#include "platform/dbase/FilterExpression.h"

#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"

namespace dbase {

// An And or Or node uses only left and right, both set; a Compare node uses only field, op and
// value.
struct FilterExpression::Node
{
    enum class Kind { And, Or, Compare };
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

    Kind kind = Kind::Compare;
    std::unique_ptr<Node> left, right;
    int field = -1;
    Op op = Op::Equal;
    KeyValue value{QByteArray()};

    bool matches(const DbfLayout &layout, const char *record) const
    {
        switch (kind) {
        case Kind::And:
            return left->matches(layout, record) && right->matches(layout, record);
        case Kind::Or:
            return left->matches(layout, record) || right->matches(layout, record);
        case Kind::Compare:
            break;
        }
        // Negative when the record's field sorts before the value. A blank numeric field sorts
        // before every number, so NOTA < 5 also matches records where NOTA is blank.
        const int c = compareFieldToValue(layout.field(field), layout.raw(record, field), value);
        switch (op) {
        case Op::Equal: return c == 0;
        case Op::NotEqual: return c != 0;
        case Op::Less: return c < 0;
        case Op::LessEqual: return c <= 0;
        case Op::Greater: return c > 0;
        case Op::GreaterEqual: return c >= 0;
        }
        return false;
    }
};

namespace {

using Node = FilterExpression::Node;

// All methods share one cursor, m_pos, and leave it just past what they took. Errors throw from
// fail, so no method returns a partial tree.
class Parser
{
public:
    Parser(const QString &text, const DbfLayout &layout) : m_text(text), m_layout(layout) {}

    std::unique_ptr<Node> parse()
    {
        auto root = parseOr();
        // Without this check, A=1 B=2 would be accepted as A=1 and the rest dropped silently.
        skipBlanks();
        if (m_pos < m_text.size())
            fail(QStringLiteral("unexpected text"));
        return root;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw DatabaseError(QStringLiteral("Filter \"%1\": %2 at position %3.").arg(m_text, what).arg(m_pos + 1));
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    bool keyword(QStringView word)
    {
        skipBlanks();
        const qsizetype end = m_pos + word.size();
        if (end > m_text.size() || QStringView(m_text).mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        // The word must end here, so a name such as ORDEN is not read as OR followed by DEN.
        if (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_'))
            return false;
        m_pos = end;
        return true;
    }

    std::unique_ptr<Node> join(Node::Kind kind, std::unique_ptr<Node> left, std::unique_ptr<Node> right)
    {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    std::unique_ptr<Node> parseOr()
    {
        auto node = parseAnd();
        // Chains nest to the left: A=1 OR B=2 OR C=3 becomes (A=1 OR B=2) OR C=3.
        while (keyword(u"OR"))
            node = join(Node::Kind::Or, std::move(node), parseAnd());
        return node;
    }

    std::unique_ptr<Node> parseAnd()
    {
        auto node = parsePrimary();
        // Binds before OR does: A=1 OR B=2 AND C=3 has the Or at its root, with A=1 on the left
        // and the And on the right.
        while (keyword(u"AND"))
            node = join(Node::Kind::And, std::move(node), parsePrimary());
        return node;
    }

    std::unique_ptr<Node> parsePrimary()
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == u'(') {
            ++m_pos;
            auto node = parseOr();
            skipBlanks();
            if (m_pos >= m_text.size() || m_text[m_pos] != u')')
                fail(QStringLiteral("missing ')'"));
            ++m_pos;
            return node;
        }
        auto node = std::make_unique<Node>();
        node->field = parseField();
        node->op = parseOperator();
        node->value = parseValue();
        return node;
    }

    int parseField()
    {
        skipBlanks();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_'))
            ++m_pos;
        if (start == m_pos)
            fail(QStringLiteral("field name expected"));
        const QString name = m_text.mid(start, m_pos - start);
        const int field = m_layout.indexOf(name.toLatin1());
        if (field < 0)
            fail(QStringLiteral("unknown field %1").arg(name));
        return field;
    }

    Node::Op parseOperator()
    {
        skipBlanks();
        // The first match wins, so two-character operators come first; otherwise <= would be read
        // as < and leave = where the value should start.
        static const std::pair<QStringView, Node::Op> ops[] = {
            {u"<>", Node::Op::NotEqual}, {u"<=", Node::Op::LessEqual}, {u">=", Node::Op::GreaterEqual},
            {u"=", Node::Op::Equal},     {u"<", Node::Op::Less},       {u">", Node::Op::Greater},
        };
        for (const auto &[token, op] : ops)
            if (QStringView(m_text).mid(m_pos).startsWith(token)) {
                m_pos += token.size();
                return op;
            }
        fail(QStringLiteral("comparison expected"));
    }

    KeyValue parseValue()
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == u'\'') {
            QString text;
            for (++m_pos;; ++m_pos) {
                if (m_pos >= m_text.size())
                    fail(QStringLiteral("unterminated text"));
                if (m_text[m_pos] == u'\'') {
                    // A doubled quote stands for one quote: 'a''b' gives a'b. The step here and
                    // the loop's own step pass both characters.
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\'') {
                        text += u'\'';
                        ++m_pos;
                        continue;
                    }
                    ++m_pos;
                    return KeyValue(toCp1252(text));
                }
                text += m_text[m_pos];
            }
        }
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.' || m_text[m_pos] == u'-'))
            ++m_pos;
        bool ok = false;
        const double number = m_text.mid(start, m_pos - start).toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("quoted text or number expected"));
        return KeyValue(number);
    }

    // A reference is enough, as the parser lives only within the FilterExpression constructor's
    // call to parse.
    const QString &m_text;
    const DbfLayout &m_layout;
    qsizetype m_pos = 0;
};

} // namespace

FilterExpression::FilterExpression(const QString &text, const DbfLayout &layout) : m_layout(&layout)
{
    if (!text.trimmed().isEmpty())
        m_root = Parser(text, layout).parse();
}

// Defaulted here because Node is complete at this point, as destroying the tree requires.
FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression &&) noexcept = default;
FilterExpression &FilterExpression::operator=(FilterExpression &&) noexcept = default;

bool FilterExpression::matches(const char *record) const
{
    // A blank filter has no root and accepts every record. The root is tested first, so a
    // default-constructed expression never reaches the layout.
    return !m_root || m_root->matches(*m_layout, record);
}

} // namespace dbase
