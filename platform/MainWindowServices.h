#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// What the core asks of the main window while it works. Texts are
// Windows-1252 bytes.
class MainWindowServices
{
public:
    virtual ~MainWindowServices() = default;

    // The first panel of the status bar; empty clears it.
    virtual void setStatusText(QByteArrayView text) = 0;
    // The third panel of the status bar: the session or free text in hand,
    // repainted at once; empty clears it.
    virtual void setSessionText(QByteArrayView text) = 0;
    // The hourglass cursor while busy, the default one otherwise.
    virtual void setBusy(bool busy) = 0;
    // The progress meter at position out of maximum; 0 of anything empties it.
    virtual void setProgress(int position, int maximum) = 0;
    virtual void setUndoEnabled(bool enabled) = 0;
    virtual void setRedoEnabled(bool enabled) = 0;
    // Tells the user that an allocation failed at place ("EN APILA") and
    // returns once the message is closed.
    virtual void MemoriaInsuficiente(QByteArrayView place) = 0;
};

// The services in force: the main window once it has installed itself, a
// HeadlessMainWindow before and after.
MainWindowServices &mainWindowServices();
// nullptr goes back to the headless services.
void setMainWindowServices(MainWindowServices *services);

// A long piece of work: text in the first panel of the status bar and the
// hourglass until the end of the scope, on every way out.
class BusyStatus
{
public:
    explicit BusyStatus(QByteArrayView text)
    {
        mainWindowServices().setStatusText(text);
        mainWindowServices().setBusy(true);
    }
    ~BusyStatus()
    {
        mainWindowServices().setStatusText({});
        mainWindowServices().setBusy(false);
    }
    BusyStatus(const BusyStatus &) = delete;
    BusyStatus &operator=(const BusyStatus &) = delete;
};

// Records what it is asked and shows MemoriaInsuficiente through Mensaje,
// untranslated.
class HeadlessMainWindow : public MainWindowServices
{
public:
    void setStatusText(QByteArrayView text) override;
    void setSessionText(QByteArrayView text) override;
    void setBusy(bool busy) override;
    void setProgress(int position, int maximum) override;
    void setUndoEnabled(bool enabled) override;
    void setRedoEnabled(bool enabled) override;
    void MemoriaInsuficiente(QByteArrayView place) override;

    std::vector<QByteArray> statusTexts; // every text set, in order
    QByteArray sessionText;
    bool busy = false;
    int progressPosition = 0;
    int progressMaximum = 0;
    bool undoEnabled = false;
    bool redoEnabled = false;
};
