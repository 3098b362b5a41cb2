/*
 * Runs edit pictures through EditMask, which is built from a picture and then asked whether it is
 * valid and which texts it accepts. One test pairs well-formed pictures with texts and expected
 * verdicts; the other expects malformed pictures to be invalid and to accept nothing.
 */
#include "platform/dbase/EditMask.h"

#include <gtest/gtest.h>

using dbase::EditMask;

TEST(EditMask, MasksOfTheDataEntryFields)
{
    // A number after * is an upper limit, not an exact length: *3[#,½] takes "", "2½" and "½½½"
    // but refuses the four characters of "1234".
    const struct
    {
        const char16_t *mask;
        const char16_t *text;
        bool accepted;
    } cases[] = {
        {u"#[#][#]", u"7", true},        {u"#[#][#]", u"007", true},      {u"#[#][#]", u"1000", false},
        {u"#[#][#]", u"", false},        {u"#[#][#]", u"1a", false},      {u"#[#]", u"12", true},
        {u"#[#]", u"123", false},        {u"*3[#,½]", u"", true},         {u"*3[#,½]", u"2½", true},
        {u"*3[#,½]", u"½½½", true},      {u"*3[#,½]", u"1234", false},    {u"*3[#,½]", u"1.5", false},
        {u"*28[#,½,.]", u"2.2.1½", true}, {u"*28[#,½,.]", u"2,2", false},
        {u"*28[#,(,),½,.]", u"(2.2).1", true}, {u"*28[#,(,),½,.]", u"2-2", false},
        {u"*14[#,½,.]", u"111111111111111", false}, {u"*14[#,½,.]", u"11111111111111", true},
        {u"{ ,G,B}", u"G", true},        {u"{ ,G,B}", u" ", true},        {u"{ ,G,B}", u"b", true},
        {u"{ ,G,B}", u"X", false},       {u"{ ,G,B}", u"GB", false},      {u"{C,O}", u"O", true},
        {u"{C,O}", u"", false},          {u"#[#]:#[#]", u"9:05", true},   {u"#[#]:#[#]", u"10:5", true},
        {u"#[#]:#[#]", u"10-05", false}, {u"#[#]:#[#]", u"105", false},   {u"*#", u"", true},
        {u"*#", u"123", true},           {u"*[#]", u"12", true},          {u";#?", u"#a", true},
        {u";#?", u"1a", false},
    };
    for (const auto &c : cases) {
        const QString mask = QString::fromUtf16(c.mask), text = QString::fromUtf16(c.text);
        SCOPED_TRACE((mask + QStringLiteral(" / ") + text).toStdString());
        const EditMask checker(mask);
        // Expected for refused texts too, so a refusal comes from the text and not from a picture
        // that failed to parse.
        EXPECT_TRUE(checker.isValid());
        EXPECT_EQ(checker.accepts(text), c.accepted);
    }
}

TEST(EditMask, MalformedPicturesAreInvalid)
{
    // In order: unclosed bracket, unclosed brace, stray closing bracket, a repeat with nothing to
    // repeat, an escape with nothing after it.
    for (const char16_t *picture : {u"#[#", u"{C,O", u"#]", u"*", u"#;"}) {
        const EditMask checker(QString::fromUtf16(picture));
        EXPECT_FALSE(checker.isValid());
        EXPECT_FALSE(checker.accepts(u"1"));
    }
}
