// TransZentosRaices: moves a school's data between the administration
// system's XML documents and the exchange tables Zentowin reads and writes.
#include "platform/DialogoArchivoOnScreen.h"
#include "platform/EventLoop.h"
#include "platform/MemoryReuse.h"
#include "platform/MessageBoxOnScreen.h"
#include "platform/RespuestasArchivo.h"
#include "platform/TraduccionQt.h"
#include "transfertool/Entrada.h"
#include "transfertool/TMForm.h"

#include <QApplication>

int main(int argc, char **argv)
{
    keepFreedMemoryForReuse();
    useQtEventLoop();
    QApplication app(argc, argv);
    InstalarTraduccionQt(app);
    QApplication::setApplicationName(QStringLiteral("TransZentosSeneca"));
    if (!ResponderDesdeArchivo()) {
        showMessagesOnScreen();
        showFileDialogsOnScreen();
    }
    TMForm form(QApplication::arguments().mid(1), QApplication::applicationDirPath(),
               std::make_unique<TransferenciasRaices>());
    form.show();
    return QApplication::exec();
}
