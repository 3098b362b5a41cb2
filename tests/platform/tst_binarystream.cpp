#include "platform/BinaryStream.h"

#include "support/QtPrinting.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace {

QByteArray bytes(std::initializer_list<unsigned char> values)
{
    QByteArray result;
    for (unsigned char v : values)
        result.append(static_cast<char>(v));
    return result;
}

template <RecordScalar T>
void expectRoundTrip(T value, const QByteArray &expected)
{
    SCOPED_TRACE(testing::PrintToString(expected));
    QByteArray stored;
    QBuffer out(&stored);
    out.open(QIODevice::WriteOnly);
    BinaryWriter writer(out);
    EXPECT_TRUE(writer.write(value));
    EXPECT_EQ(stored, expected);

    QBuffer in(&stored);
    in.open(QIODevice::ReadOnly);
    BinaryReader reader(in);
    T back{};
    EXPECT_TRUE(reader.read(back));
    EXPECT_EQ(back, value);
    EXPECT_TRUE(in.atEnd());

    QByteArray memoria;
    BinaryWriter enMemoria(memoria);
    EXPECT_TRUE(enMemoria.write(value));
    EXPECT_EQ(memoria, expected);
    BinaryReader deMemoria{QByteArrayView(memoria)};
    T otra{};
    EXPECT_TRUE(deMemoria.read(otra));
    EXPECT_EQ(otra, value);
    EXPECT_EQ(deMemoria.bytesAvailable(), 0);
}

} // namespace

TEST(BinaryStream, ScalarsRoundTripLeastSignificantByteFirst)
{
    expectRoundTrip<std::int16_t>(0x1234, bytes({0x34, 0x12}));
    expectRoundTrip<std::int16_t>(-2, bytes({0xFE, 0xFF}));
    expectRoundTrip<std::uint16_t>(0xBEEF, bytes({0xEF, 0xBE}));
    expectRoundTrip<std::int32_t>(0x12345678, bytes({0x78, 0x56, 0x34, 0x12}));
    expectRoundTrip<std::int32_t>(-100000, bytes({0x60, 0x79, 0xFE, 0xFF}));
    expectRoundTrip<std::uint8_t>(200, bytes({0xC8}));
    expectRoundTrip<std::int8_t>(-128, bytes({0x80}));
    expectRoundTrip<float>(1.0f, bytes({0x00, 0x00, 0x80, 0x3F}));
    expectRoundTrip<float>(-2.5f, bytes({0x00, 0x00, 0x20, 0xC0}));
}

TEST(BinaryStream, ShortReadFailsAndStaysFailed)
{
    QByteArray stored = bytes({0x01, 0x02});
    QBuffer in(&stored);
    in.open(QIODevice::ReadOnly);
    BinaryReader reader(in);

    std::int32_t value = 0;
    EXPECT_FALSE(reader.read(value));
    EXPECT_FALSE(reader.ok());

    // Even with bytes available again the reader refuses, so a record read
    // field by field cannot resume in the middle.
    in.seek(0);
    std::int8_t small = 0;
    EXPECT_FALSE(reader.read(small));
    EXPECT_EQ(small, 0);
    EXPECT_FALSE(reader.ok());
}

// Bytes in memory end where the view ends: a field that would run past it
// fails without copying anything, and later fields that would fit fail too.
TEST(BinaryStream, ReadingFromMemoryStopsAtTheEndOfTheBytes)
{
    const QByteArray stored = bytes({0x01, 0x02, 0x03, 0x04, 0x05});
    BinaryReader reader{QByteArrayView(stored).first(3)};
    std::int16_t first = 0;
    EXPECT_TRUE(reader.read(first));
    EXPECT_EQ(first, 0x0201);
    std::int16_t second = 7;
    EXPECT_FALSE(reader.read(second));
    EXPECT_EQ(second, 7);
    std::int8_t small = 0;
    EXPECT_FALSE(reader.read(small));
    EXPECT_EQ(small, 0);
    EXPECT_FALSE(reader.ok());
}

TEST(BinaryStream, FailedWriteFailsAndStaysFailed)
{
    QByteArray stored;
    QBuffer device(&stored);
    device.open(QIODevice::ReadOnly);
    BinaryWriter writer(device);

    EXPECT_FALSE(writer.write(std::int32_t{7}));
    EXPECT_FALSE(writer.ok());

    device.close();
    device.open(QIODevice::WriteOnly);
    EXPECT_FALSE(writer.write(std::int8_t{1}));
    EXPECT_FALSE(writer.ok());
    EXPECT_TRUE(stored.isEmpty());
}

TEST(BinaryStream, ArrayFieldsKeepTheirFullSize)
{
    struct Record
    {
        char name[6];
        std::uint8_t codes[3];
        std::int16_t counts[2];
    };
    const Record original{{'A', 'n', 'a', '\0', '\0', '\0'}, {1, 2, 0xFF}, {-1, 0x0102}};

    QByteArray stored;
    QBuffer out(&stored);
    out.open(QIODevice::WriteOnly);
    BinaryWriter writer(out);
    writer.write(original.name);
    writer.write(original.codes);
    writer.write(original.counts);
    ASSERT_TRUE(writer.ok());
    EXPECT_EQ(stored, bytes({'A', 'n', 'a', 0, 0, 0, 1, 2, 0xFF, 0xFF, 0xFF, 0x02, 0x01}));

    QBuffer in(&stored);
    in.open(QIODevice::ReadOnly);
    BinaryReader reader(in);
    Record back{};
    reader.read(back.name);
    reader.read(back.codes);
    reader.read(back.counts);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(QByteArray(back.name, 6), QByteArray(original.name, 6));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(back.codes), 3), bytes({1, 2, 0xFF}));
    EXPECT_EQ(back.counts[0], -1);
    EXPECT_EQ(back.counts[1], 0x0102);
}
