#include "platform/Ayuda.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// The desktop has no help viewer of its own: the file goes to whatever
// program opens its kind, which shows the contents whatever the topic.
void openInDesktopViewer(const QString &file, int)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

HelpOpener &currentOpener()
{
    static HelpOpener opener = openInDesktopViewer;
    return opener;
}

} // namespace

HelpOpener setHelpOpener(HelpOpener opener)
{
    HelpOpener replaced = std::move(currentOpener());
    currentOpener() = opener ? std::move(opener) : HelpOpener(openInDesktopViewer);
    return replaced;
}

void AbrirAyuda(const QString &file, int context)
{
    currentOpener()(file, context);
}
