/*
 * Moves bytes between callers and a device or memory, through an optional buffer. The reader
 * empties what it holds before it refills; the writer's inline path fills the free room and comes
 * here only when a write does not fit or there is no buffer. A failure sticks in both, and
 * buffered output reaches the device for certain only after flush().
 */
#include "BinaryStream.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace stream_detail {

void FreeBuffer::operator()(char *memory) const
{
    std::free(memory);
}

Buffer allocateBuffer(qsizetype size)
{
    constexpr std::size_t HugePage = std::size_t(2) << 20;
    if (size < LargeStreamBuffer)
        return Buffer(static_cast<char *>(std::malloc(std::size_t(size))));
    // aligned_alloc wants a multiple of the alignment, so the size is rounded up: 3 MiB takes two
    // pages of 2 MiB.
    const std::size_t pages = (std::size_t(size) + HugePage - 1) / HugePage;
    void *memory = std::aligned_alloc(HugePage, pages * HugePage);
#ifdef MADV_HUGEPAGE
    if (memory)
        madvise(memory, pages * HugePage, MADV_HUGEPAGE); // a hint: small pages serve as well
#endif
    return Buffer(static_cast<char *>(memory));
}

} // namespace stream_detail

BinaryReader::BinaryReader(QIODevice &device, qsizetype bufferSize)
    : m_device(&device), m_buffer(stream_detail::allocateBuffer(bufferSize)), m_bufferSize(bufferSize)
{
    if (!m_buffer)
        throw std::bad_alloc();
}

qint64 BinaryReader::bytesAvailable() const
{
    const qint64 held = m_bytes.size() - m_pos;
    return m_device ? held + m_device->bytesAvailable() : held;
}

bool BinaryReader::refill()
{
    // A reader on memory ends here: it has no buffer, so running out of bytes is a failed read.
    if (!m_buffer)
        return false;
    const qint64 taken = m_device->read(m_buffer.get(), m_bufferSize);
    if (taken <= 0)
        return false;
    m_bytes = QByteArrayView(m_buffer.get(), qsizetype(taken));
    m_pos = 0;
    return true;
}

bool BinaryReader::readBytes(void *data, std::size_t size)
{
    if (!m_ok)
        return false;
    // Without a buffer a short read fails, though the bytes it did get are already taken from the
    // device.
    if (m_device && !m_buffer) {
        const auto wanted = static_cast<qint64>(size);
        if (m_device->read(static_cast<char *>(data), wanted) != wanted)
            m_ok = false;
        return m_ok;
    }
    auto *to = static_cast<char *>(data);
    // What is held, then as many buffers as the read takes.
    while (size > std::size_t(m_bytes.size() - m_pos)) {
        const qsizetype held = m_bytes.size() - m_pos;
        if (held > 0)
            std::memcpy(to, m_bytes.data() + m_pos, std::size_t(held));
        to += held;
        size -= std::size_t(held);
        m_pos = m_bytes.size();
        if (!refill()) {
            m_ok = false;
            return false;
        }
    }
    if (size > 0)
        std::memcpy(to, m_bytes.data() + m_pos, size);
    m_pos += qsizetype(size);
    return true;
}

BinaryWriter::BinaryWriter(QIODevice &device, qsizetype bufferSize)
    : m_device(&device), m_buffer(stream_detail::allocateBuffer(bufferSize)), m_next(m_buffer.get()),
      m_end(m_buffer.get() + bufferSize)
{
    if (!m_buffer)
        throw std::bad_alloc();
}
bool BinaryWriter::fail()
{
    m_ok = false;
    // With no room left, writeBytes cannot take its inline path and goes to writeOutside, which
    // refuses.
    m_next = m_end = nullptr;
    return false;
}

bool BinaryWriter::handOver(const char *data, qint64 size)
{
    // A device may take part of a write, and say why it took no more only
    // when asked for the rest.
    while (size > 0) {
        const qint64 written = m_device->write(data, size);
        if (written <= 0)
            return fail();
        data += written;
        size -= written;
    }
    return true;
}

bool BinaryWriter::flush()
{
    if (!m_ok || !m_buffer)
        return m_ok;
    const qint64 held = m_next - m_buffer.get();
    // Reset before the hand-over: fail() sets m_next to null, and resetting it afterwards would
    // bring a failed writer back to life.
    m_next = m_buffer.get();
    return handOver(m_buffer.get(), held);
}

bool BinaryWriter::writeOutside(const char *data, qint64 size)
{
    if (!m_ok)
        return false;
    if (m_bytes) {
        m_bytes->append(data, qsizetype(size));
        return true;
    }
    if (!m_buffer) {
        if (m_device->write(data, size) != size)
            return fail();
        return true;
    }
    // Measured against the whole buffer, not its free room. The flush comes first to keep the
    // bytes in order.
    if (size >= m_end - m_buffer.get())
        return flush() && handOver(data, size);
    // The buffer filled and handed over, then the rest gathered anew.
    const qint64 room = m_end - m_next;
    // The write did not fit, so size exceeds room. With a buffer of 8 holding 6, a write of 5 puts
    // in 2, hands over 8 and starts anew with 3.
    std::memcpy(m_next, data, std::size_t(room));
    m_next = m_end;
    data += room;
    size -= room;
    if (!flush())
        return false;
    std::memcpy(m_next, data, std::size_t(size));
    m_next += size;
    return true;
}
