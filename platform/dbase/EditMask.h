#pragma once

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace dbase {

// A picture mask of the data-entry fields, checked against a whole text:
//   #  a digit          ?  a letter          @  any character
//   [a,b]  optional choice of sub-masks     {a,b}  required choice
//   *n item  the item exactly n times (an optional item: up to n times)
//   *  item  the item any number of times   ;c  the character c itself
// Any other character stands for itself, letters without regard to case.
// Examples: "#[#]" one or two digits, "*3[#,½]" up to three digits or ½,
// "{C,O}" C or O, "#[#]:#[#]" an hour and minutes.
class EditMask
{
public:
    explicit EditMask(const QString &picture);
    ~EditMask();
    EditMask(EditMask &&) noexcept;
    EditMask &operator=(EditMask &&) noexcept;

    // False for a picture with unbalanced brackets or a dangling '*' or ';'.
    bool isValid() const { return m_valid; }
    bool accepts(QStringView text) const;

    struct Node;

private:
    std::vector<Node> m_nodes;
    bool m_valid = false;
};

} // namespace dbase
