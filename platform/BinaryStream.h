#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

// Little-endian reading and writing of fixed-size records, field by field.
// The first short read or failed write puts the stream in a failed state:
// every later call does nothing and returns false, so a caller may write a
// whole record and test ok() once at the end. Either stream works on a
// device or on bytes in memory; in memory a record costs a copy, not a
// device call per field. Either may also go through a buffer of its own and
// take from or hand to the device in large reads and writes.

// The buffer of a stream on a file: few system calls, each a large one.
inline constexpr qsizetype LargeStreamBuffer = qsizetype(1) << 20;

namespace stream_detail {
struct FreeBuffer
{
    void operator()(char *memory) const;
};
// Memory for a stream's buffer. One of LargeStreamBuffer or more fills
// whole huge pages where the system has them, so that touching it the first
// time costs a fault or two, not one for every small page.
using Buffer = std::unique_ptr<char, FreeBuffer>;
Buffer allocateBuffer(qsizetype size);
} // namespace stream_detail

template <class T>
concept RecordScalar = std::is_integral_v<T> || std::is_same_v<T, float>;

namespace littleendian {
template <std::size_t Size> struct UnsignedOf;
template <> struct UnsignedOf<1> { using type = std::uint8_t; };
template <> struct UnsignedOf<2> { using type = std::uint16_t; };
template <> struct UnsignedOf<4> { using type = std::uint32_t; };
template <> struct UnsignedOf<8> { using type = std::uint64_t; };

template <RecordScalar T>
T decode(const unsigned char *bytes)
{
    using U = typename UnsignedOf<sizeof(T)>::type;
    U raw = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        raw = static_cast<U>(raw | static_cast<U>(U(bytes[i]) << (8 * i)));
    return std::bit_cast<T>(raw);
}

template <RecordScalar T>
void encode(T value, unsigned char *bytes)
{
    using U = typename UnsignedOf<sizeof(T)>::type;
    const U raw = std::bit_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>(raw >> (8 * i));
}
} // namespace littleendian

class BinaryReader
{
public:
    // Every read goes to the device.
    explicit BinaryReader(QIODevice &device) : m_device(&device) {}
    // Takes from the device a buffer of bufferSize at a time and reads from
    // the buffer; the device is then ahead of what was read.
    BinaryReader(QIODevice &device, qsizetype bufferSize);
    // Reads from bytes, which must outlive the reader; never past their end.
    explicit BinaryReader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }
    // The bytes not read yet: of the memory, or what the buffer holds and
    // the device has available.
    qint64 bytesAvailable() const;

    template <RecordScalar T>
    bool read(T &value);

    template <std::size_t N>
    bool read(char (&bytes)[N]) { return readBytes(bytes, N); }
    template <std::size_t N>
    bool read(std::uint8_t (&bytes)[N]) { return readBytes(bytes, N); }
    template <RecordScalar T, std::size_t N>
    bool read(T (&values)[N])
    {
        for (T &v : values)
            if (!read(v))
                return false;
        return true;
    }

    bool readBytes(void *data, std::size_t size);

private:
    // The buffer filled again from the device; false at its end or when it
    // fails, and always without a buffer.
    bool refill();

    QIODevice *m_device = nullptr;
    stream_detail::Buffer m_buffer;
    qsizetype m_bufferSize = 0;
    // The bytes read from: the memory, or what the buffer holds.
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

class BinaryWriter
{
public:
    // Every write reaches the device at once.
    explicit BinaryWriter(QIODevice &device) : m_device(&device) {}
    // Gathers the bytes in a buffer of bufferSize and hands the buffer to
    // the device whole each time it is full, and what is left on flush(); a
    // write of bufferSize or more goes to the device as it is, after what the
    // buffer holds. Every hand-over is checked: all of it written, or the
    // writer fails. Bytes not flushed when the writer goes are dropped.
    BinaryWriter(QIODevice &device, qsizetype bufferSize);
    // Appends to bytes, which must outlive the writer.
    explicit BinaryWriter(QByteArray &bytes) : m_bytes(&bytes) {}

    bool ok() const { return m_ok; }
    // Hands the buffered bytes to the device. False when this or any
    // earlier write failed.
    bool flush();

    template <RecordScalar T>
    bool write(T value);

    template <std::size_t N>
    bool write(const char (&bytes)[N]) { return writeBytes(bytes, N); }
    template <std::size_t N>
    bool write(const std::uint8_t (&bytes)[N]) { return writeBytes(bytes, N); }
    template <RecordScalar T, std::size_t N>
    bool write(const T (&values)[N])
    {
        // On a little-endian machine the array is already in the file's order.
        if constexpr (std::endian::native == std::endian::little)
            return writeBytes(values, sizeof values);
        for (T v : values)
            if (!write(v))
                return false;
        return true;
    }

    bool writeBytes(const void *data, std::size_t size)
    {
        // Into the buffer's room: a copy, no call.
        if (m_next && size <= std::size_t(m_end - m_next)) {
            if (size != 0) // an empty write may come with no data at all
                std::memcpy(m_next, data, size);
            m_next += size;
            return true;
        }
        return writeOutside(static_cast<const char *>(data), qint64(size));
    }

private:
    bool writeOutside(const char *data, qint64 size);
    // All of data to the device, or the writer fails.
    bool handOver(const char *data, qint64 size);
    bool fail();

    QIODevice *m_device = nullptr;
    QByteArray *m_bytes = nullptr;
    stream_detail::Buffer m_buffer;
    // The buffer's room still free, null without a buffer or once failed.
    char *m_next = nullptr;
    char *m_end = nullptr;
    bool m_ok = true;
};

template <RecordScalar T>
bool BinaryReader::read(T &value)
{
    unsigned char bytes[sizeof(T)];
    if (!readBytes(bytes, sizeof(T)))
        return false;
    value = littleendian::decode<T>(bytes);
    return true;
}

template <RecordScalar T>
bool BinaryWriter::write(T value)
{
    unsigned char bytes[sizeof(T)];
    littleendian::encode(value, bytes);
    return writeBytes(bytes, sizeof(T));
}
