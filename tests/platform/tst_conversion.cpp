/*
 * Runs two text-to-number parsers, StrToInt for signed 32-bit values and HexToHandle for 64-bit
 * ones, over tables of accepted and refused texts. A refusal has to arrive as a ConversionError
 * whose contents are compared too, so the wording and the echoed text are part of what callers may
 * rely on.
 */
#include "platform/Conversion.h"

#include <gtest/gtest.h>

TEST(Conversion, WholeNumbersAndTheTextsThatAreNone)
{
    // "$ffffffff" gives -1 because eight hexadecimal digits fill all 32 bits, sign bit included.
    const struct
    {
        const char *text;
        int value;
    } good[] = {{"0", 0}, {"-17", -17}, {"+5", 5}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
                {"$1A", 26}, {"$ffffffff", -1}};
    for (const auto &c : good)
        EXPECT_EQ(StrToInt(QString::fromLatin1(c.text)), c.value) << c.text;

    // 2147483648 is one past the largest int, and nine hexadecimal digits need more than 32 bits.
    for (const char *text : {"", " ", "8h", "1.5", "2147483648", " 3", "3 ", "$", "$1G", "$123456789", "0x10"}) {
        SCOPED_TRACE(text);
        try {
            StrToInt(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted";
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' no es un valor entero v\u00e1lido.").arg(QLatin1String(text)));
        }
    }
}

TEST(Conversion, WindowHandlesAreOneToSixteenHexadecimalDigits)
{
    const struct
    {
        const char *digits;
        quint64 value;
    } good[] = {{"1", 1},
                {"0", 0},
                {"1a2b", 0x1A2B},
                {"0A00001F", 0x0A00001F},
                {"FFFFFFFFFFFFFFFF", 0xFFFFFFFFFFFFFFFFull},
                {"00000000deadBEEF", 0xDEADBEEF}};
    for (const auto &c : good)
        EXPECT_EQ(HexToHandle(QString::fromLatin1(c.digits)), c.value) << c.digits;

    // Seventeen digits overflow 64 bits.
    for (const char *digits : {"", "zz", "1A2G", "-1", "+1", " 1", "10000000000000000", "$1A"}) {
        SCOPED_TRACE(digits);
        try {
            HexToHandle(QString::fromLatin1(digits));
            ADD_FAILURE() << "accepted";
        } catch (const ConversionError &e) {
            // The prefix is added even to "$1A", which comes back as "$$1A".
            EXPECT_EQ(e.text(), u'$' + QString::fromLatin1(digits));
        }
    }
}
