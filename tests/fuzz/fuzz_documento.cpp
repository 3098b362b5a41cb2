// The document reader on arbitrary bytes: it must refuse or read, and never
// touch memory outside its tables nor walk for ever.

#include "shell/LectorDocumento.h"

#include "core/Tablas.h"

#include "platform/Mensaje.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t tam)
{
    static const bool preparado = [] {
        // A damaged grid or key may make the key assignment speak.
        setMessagePresenter([](const ShownMessage &) { return IDOK; });
        return ReservarTablas();
    }();
    if (!preparado)
        return 0;
    LeerDocumento(QByteArrayView(reinterpret_cast<const char *>(datos), qsizetype(tam)));
    return 0;
}
