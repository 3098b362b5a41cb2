#include "BinaryStream.h"

#include <cstring>

qint64 BinaryReader::bytesAvailable() const
{
    return m_device ? m_device->bytesAvailable() : m_bytes.size() - m_pos;
}

bool BinaryReader::readBytes(void *data, std::size_t size)
{
    if (!m_ok)
        return false;
    if (m_device) {
        const auto wanted = static_cast<qint64>(size);
        if (m_device->read(static_cast<char *>(data), wanted) != wanted)
            m_ok = false;
        return m_ok;
    }
    if (size > std::size_t(m_bytes.size() - m_pos)) {
        m_ok = false;
        return false;
    }
    if (size > 0)
        std::memcpy(data, m_bytes.data() + m_pos, size);
    m_pos += qsizetype(size);
    return true;
}

BinaryWriter::BinaryWriter(QIODevice &device, qsizetype bufferSize)
    : m_device(&device), m_buffer(new char[std::size_t(bufferSize)]), m_bufferSize(bufferSize),
      m_next(m_buffer.get()), m_end(m_buffer.get() + bufferSize)
{
}

bool BinaryWriter::fail()
{
    m_ok = false;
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
    // The buffer is full for this write.
    if (!flush())
        return false;
    if (size >= m_bufferSize)
        return handOver(data, size);
    std::memcpy(m_next, data, std::size_t(size));
    m_next += size;
    return true;
}
