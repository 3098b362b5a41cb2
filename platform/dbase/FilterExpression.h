#pragma once

#include "platform/dbase/DbfLayout.h"
#include "platform/dbase/FieldCodec.h"

#include <QString>

#include <memory>
#include <vector>

namespace dbase {

// A table filter text: comparisons of a field with a quoted text or a number
// (ASIG='MAT', N >= 3, GRUP = ''), joined with AND and OR and grouped with
// parentheses. A quote inside a text is written twice ('O''Neil'). Keywords
// and field names are read without regard to case; text compares exactly.
class FilterExpression
{
public:
    FilterExpression();
    // Throws DatabaseError with the position of a syntax error or an unknown field.
    FilterExpression(const QString &text, const DbfLayout &layout);
    ~FilterExpression();
    FilterExpression(FilterExpression &&) noexcept;
    FilterExpression &operator=(FilterExpression &&) noexcept;

    bool isEmpty() const { return !m_root; }
    bool matches(const char *record) const;

    struct Node;

private:
    const DbfLayout *m_layout = nullptr;
    std::unique_ptr<Node> m_root;
};

} // namespace dbase
