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

bool BinaryWriter::writeBytes(const void *data, std::size_t size)
{
    if (!m_ok)
        return false;
    if (m_bytes) {
        m_bytes->append(static_cast<const char *>(data), qsizetype(size));
        return true;
    }
    const auto wanted = static_cast<qint64>(size);
    if (m_device->write(static_cast<const char *>(data), wanted) != wanted)
        m_ok = false;
    return m_ok;
}
