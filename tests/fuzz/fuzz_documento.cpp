// The document readers on arbitrary bytes: a document, or, when the
// signature ends in 'S' or 'T' as the seeds of those files do, an old
// solution file or an old free-text file over an empty core. Each must
// refuse or read, and never touch memory outside its tables nor walk for
// ever.

#include "document/LectorAntiguo.h"
#include "document/LectorDocumento.h"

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
    const QByteArrayView bytes(reinterpret_cast<const char *>(datos), qsizetype(tam));
    const qsizetype blanco = bytes.indexOf(' ');
    const char fin = blanco > 0 ? bytes[blanco - 1] : '\0';
    if (fin == 'S') {
        LeerSolucionAntigua(bytes);
    } else if (fin == 'T') {
        VaciarSolucion(true);
        LeerTextosAntiguos(bytes);
    } else {
        LeerDocumento(bytes);
    }
    return 0;
}
