#include "platform/BinaryStream.h"

#include "support/QtPrinting.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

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

namespace {

// A device that records the size of every write it is handed, and takes no
// more than room bytes in all: past that a write takes what fits, then fails.
class Recorder : public QIODevice
{
public:
    explicit Recorder(qint64 room = std::numeric_limits<qint64>::max()) : m_room(room)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

    std::vector<qint64> writes;
    QByteArray taken;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        writes.push_back(size);
        const qint64 fits = std::min(size, m_room - taken.size());
        if (fits <= 0)
            return -1;
        taken.append(data, fits);
        return fits;
    }

private:
    qint64 m_room;
};

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

} // namespace

// Small writes gather until the buffer is full, and so does a write that
// only crosses its end; one as large as the buffer goes to the device as it
// is, after what the buffer holds. flush() hands over the rest. The bytes
// arrive in their order.
TEST(BinaryStream, ABufferedWriterHandsTheDeviceWholeBuffersOrLargeWrites)
{
    constexpr qsizetype Buffer = 1000;
    const QByteArray small = pattern(2600);
    const QByteArray crossing = pattern(700);
    const QByteArray large = pattern(2500);
    Recorder device;
    BinaryWriter writer(device, Buffer);
    for (qsizetype at = 0; at < small.size(); at += 13)
        ASSERT_TRUE(writer.writeBytes(small.constData() + at, std::size_t(std::min<qsizetype>(13, small.size() - at))));
    ASSERT_TRUE(writer.writeBytes(crossing.constData(), std::size_t(crossing.size())));
    ASSERT_TRUE(writer.writeBytes(large.constData(), std::size_t(large.size())));
    ASSERT_TRUE(writer.write(std::int32_t{0x01020304}));
    EXPECT_TRUE(writer.flush());

    // Two full buffers of small writes; the crossing write fills the third
    // and leaves 300 bytes, handed over before the large write; 4 on flush().
    EXPECT_EQ(device.writes, (std::vector<qint64>{Buffer, Buffer, Buffer, 300, 2500, 4}));
    EXPECT_EQ(device.taken, small + crossing + large + bytes({0x04, 0x03, 0x02, 0x01}));
}

// A reader with a buffer takes the device a buffer at a time; a read that
// spans buffers, or is larger than one, comes back whole and in order, and
// one past the end fails.
TEST(BinaryStream, ABufferedReaderTakesTheDeviceABufferAtATime)
{
    const QByteArray data = pattern(5000);
    QByteArray stored = data;
    QBuffer device(&stored);
    device.open(QIODevice::ReadOnly);
    BinaryReader reader(device, 1000);

    QByteArray back(data.size(), '\0');
    ASSERT_TRUE(reader.readBytes(back.data(), 13));
    EXPECT_EQ(device.pos(), 1000);
    EXPECT_EQ(reader.bytesAvailable(), 5000 - 13);
    ASSERT_TRUE(reader.readBytes(back.data() + 13, 2600));
    EXPECT_EQ(device.pos(), 3000);
    ASSERT_TRUE(reader.readBytes(back.data() + 2613, std::size_t(data.size() - 2613)));
    EXPECT_EQ(back, data);
    EXPECT_EQ(reader.bytesAvailable(), 0);
    char past = 0;
    EXPECT_FALSE(reader.readBytes(&past, 1));
    EXPECT_FALSE(reader.ok());
}

// A device that takes part of a write and then refuses, whether handed a
// full buffer of small writes or a large write as it is: the writer fails,
// and so does everything after, flush() included.
TEST(BinaryStream, ABufferedWriterFailsWhenTheDeviceTakesOnlyPart)
{
    const QByteArray data = pattern(5000);
    for (const qsizetype piece : {100, 2500}) {
        SCOPED_TRACE(piece);
        Recorder device(1500);
        BinaryWriter writer(device, 1000);
        bool written = true;
        for (qsizetype at = 0; at < data.size() && written; at += piece)
            written = writer.writeBytes(data.constData() + at, std::size_t(piece));
        EXPECT_FALSE(written);
        EXPECT_FALSE(writer.ok());
        EXPECT_FALSE(writer.writeBytes("x", 1));
        EXPECT_FALSE(writer.flush());
        // What fitted of the first writes, in order.
        EXPECT_EQ(device.taken, data.first(1500));
    }
}
