/*
 * Checks whether a whole text fits a picture mask. The constructor has Parser turn the picture
 * into a tree of Nodes by recursive descent, and accepts walks that tree with the match functions.
 * Each of these gets a continuation that matches whatever follows, and succeeds only if that
 * succeeds too; this lets a choice or repeat try its next possibility when the rest of the text
 * does not fit. A picture that does not parse leaves a mask that accepts nothing.
 */
#include "platform/dbase/EditMask.h"

#include <functional>

namespace dbase {

struct EditMask::Node
{
    enum class Kind { Literal, Digit, Letter, Any, Choice, Repeat };
    Kind kind = Kind::Literal;
    // Read for Literal only.
    QChar ch;
    bool optional = false;
    int count = -1; // Repeat: -1 for any number
    std::vector<std::vector<Node>> choices; // Choice: the alternatives; Repeat: one sequence, the item
};

namespace {

using Node = EditMask::Node;
using Sequence = std::vector<Node>;

class Parser
{
public:
    explicit Parser(const QString &picture) : m_text(picture) {}

    bool parse(Sequence &out)
    {
        return parseSequence(out, false) && m_pos == m_text.size();
    }

private:
    // Inside a group it stops in front of a comma or closing bracket and leaves it for parseChoice
    // to take. Running out of text is the proper end outside a group, but means an unclosed
    // bracket inside one. Outside, a comma is an ordinary literal.
    bool parseSequence(Sequence &out, bool inGroup)
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (inGroup && (c == u',' || c == u']' || c == u'}'))
                return true;
            Node node;
            if (!parseItem(node))
                return false;
            out.push_back(std::move(node));
        }
        return !inGroup;
    }

    // Takes at least one character, so the caller must make sure one is left.
    bool parseItem(Node &node)
    {
        const QChar c = m_text[m_pos++];
        switch (c.unicode()) {
        case '#': node.kind = Node::Kind::Digit; return true;
        case '?': node.kind = Node::Kind::Letter; return true;
        case '@': node.kind = Node::Kind::Any; return true;
        case ';':
            if (m_pos >= m_text.size())
                return false;
            // The kind stays Literal, so ";#" stands for the character # and not for a digit.
            node.ch = m_text[m_pos++];
            return true;
        case '[':
        case '{':
            return parseChoice(node, c == u'[' ? u']' : u'}');
        case '*': {
            node.kind = Node::Kind::Repeat;
            // Digits right after the star are always taken as the count. To repeat a digit itself
            // it has to be escaped: "*2;5" matches 55.
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos].isDigit())
                ++m_pos;
            if (m_pos > start)
                node.count = m_text.mid(start, m_pos - start).toInt();
            if (m_pos >= m_text.size())
                return false;
            Node item;
            if (!parseItem(item))
                return false;
            node.choices.push_back({std::move(item)});
            return true;
        }
        case ']':
        case '}':
            return false;
        default:
            node.ch = c;
            return true;
        }
    }

    // Called with the opening bracket already taken. The closing one must be of the same kind, so
    // "[a}" is refused. An alternative may be empty.
    bool parseChoice(Node &node, char16_t close)
    {
        node.kind = Node::Kind::Choice;
        node.optional = close == u']';
        for (;;) {
            Sequence alternative;
            if (!parseSequence(alternative, true) || m_pos >= m_text.size())
                return false;
            node.choices.push_back(std::move(alternative));
            const QChar c = m_text[m_pos++];
            if (c == close)
                return true;
            if (c != u',')
                return false;
        }
    }

    const QString &m_text;
    qsizetype m_pos = 0;
};

// Matching with backtracking: each step hands the rest of the work to a
// continuation, so an optional or repeated item can try every length.
using Continuation = std::function<bool(qsizetype)>;

bool matchSequence(const Sequence &seq, size_t index, QStringView text, qsizetype pos, const Continuation &done);

// An exact count still allows fewer characters when the item can match nothing: "*3[#]" on "12"
// takes two digits, and the third round passes empty. Without a count, stopping is tried before
// each further round, which affects only the order of the search and not the answer.
bool matchRepeat(const Node &node, int times, QStringView text, qsizetype pos, const Continuation &done)
{
    const bool unbounded = node.count < 0;
    if (!unbounded && times == node.count)
        return done(pos);
    if (unbounded && done(pos))
        return true;
    return matchSequence(node.choices.front(), 0, text, pos, [&](qsizetype after) {
        if (unbounded && after == pos)
            return false; // an item that matched nothing would repeat for ever
        return matchRepeat(node, times + 1, text, after, done);
    });
}

bool matchNode(const Node &node, QStringView text, qsizetype pos, const Continuation &done)
{
    const bool more = pos < text.size();
    switch (node.kind) {
    case Node::Kind::Literal:
        return more && text[pos].toUpper() == node.ch.toUpper() && done(pos + 1);
    case Node::Kind::Digit:
        return more && text[pos].isDigit() && done(pos + 1);
    case Node::Kind::Letter:
        return more && text[pos].isLetter() && done(pos + 1);
    case Node::Kind::Any:
        return more && done(pos + 1);
    case Node::Kind::Choice:
        // The continuation runs inside each attempt, so an alternative that fits but spoils the
        // rest is given up for the next. "{a,ab}c" on "abc" first takes a, fails on c against b,
        // then succeeds with ab. Skipping an optional group is tried last.
        for (const Sequence &alternative : node.choices)
            if (matchSequence(alternative, 0, text, pos, done))
                return true;
        return node.optional && done(pos);
    case Node::Kind::Repeat:
        return matchRepeat(node, 0, text, pos, done);
    }
    return false;
}

bool matchSequence(const Sequence &seq, size_t index, QStringView text, qsizetype pos, const Continuation &done)
{
    if (index == seq.size())
        return done(pos);
    return matchNode(seq[index], text, pos,
                     [&](qsizetype after) { return matchSequence(seq, index + 1, text, after, done); });
}

} // namespace

EditMask::EditMask(const QString &picture)
{
    // A failed parse can leave some nodes behind, so they may be used only when m_valid is true.
    m_valid = Parser(picture).parse(m_nodes);
}

// Defaulted here because the vector needs Node as a complete type, and the header only declares
// it.
EditMask::~EditMask() = default;
EditMask::EditMask(EditMask &&) noexcept = default;
EditMask &EditMask::operator=(EditMask &&) noexcept = default;

bool EditMask::accepts(QStringView text) const
{
    // The last continuation demands that the text is used up: "#[#]" on "123" can end at 2 or 1
    // but not at 3, so it is refused. An empty picture is valid and accepts only an empty text.
    return m_valid && matchSequence(m_nodes, 0, text, 0, [&](qsizetype end) { return end == text.size(); });
}

} // namespace dbase
