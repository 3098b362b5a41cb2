#include "platform/SaveFile.h"

bool SaveFile::saveWhole(QByteArrayView bytes)
{
    return openForWriting() && write(bytes.data(), bytes.size()) == bytes.size() && commit();
}
