#include "BinaryStream.h"

bool BinaryReader::readBytes(void *data, std::size_t size)
{
    if (!m_ok)
        return false;
    const auto wanted = static_cast<qint64>(size);
    if (m_device.read(static_cast<char *>(data), wanted) != wanted)
        m_ok = false;
    return m_ok;
}

bool BinaryWriter::writeBytes(const void *data, std::size_t size)
{
    if (!m_ok)
        return false;
    const auto wanted = static_cast<qint64>(size);
    if (m_device.write(static_cast<const char *>(data), wanted) != wanted)
        m_ok = false;
    return m_ok;
}
