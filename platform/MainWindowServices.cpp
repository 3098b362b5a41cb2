/*
 * Keeps one global pointer to the services in force, which starts at a static headless object that
 * records calls in its fields. The pointer does not own its target, so an installed object must be
 * uninstalled before it is destroyed.
 */
#include "platform/MainWindowServices.h"

#include "platform/Mensaje.h"

namespace {

HeadlessMainWindow defaultServices;
MainWindowServices *installed = &defaultServices;

} // namespace

MainWindowServices &mainWindowServices()
{
    return *installed;
}

void setMainWindowServices(MainWindowServices *services)
{
    installed = services ? services : &defaultServices;
}

void HeadlessMainWindow::setStatusText(QByteArrayView text)
{
    // Clearing is recorded too: each BusyStatus leaves its text and then an empty entry.
    statusTexts.push_back(text.toByteArray());
}

void HeadlessMainWindow::setSessionText(QByteArrayView text)
{
    sessionText = text.toByteArray();
}

void HeadlessMainWindow::setBusy(bool isBusy)
{
    busy = isBusy;
}

void HeadlessMainWindow::setProgress(int position, int maximum)
{
    progressPosition = position;
    progressMaximum = maximum;
}

void HeadlessMainWindow::setUndoEnabled(bool enabled)
{
    undoEnabled = enabled;
}

void HeadlessMainWindow::setRedoEnabled(bool enabled)
{
    redoEnabled = enabled;
}

void HeadlessMainWindow::MemoriaInsuficiente(QByteArrayView place)
{
    Mensaje(QByteArray("MEMORIA INSUFICIENTE ").append(place), "Atenci\xF3n", MB_OK | MB_ICONEXCLAMATION);
}
