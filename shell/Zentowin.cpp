#include "shell/Main.h"

#include "platform/MessageBoxOnScreen.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentowin. Generador de horarios "));
    QApplication::setApplicationDisplayName(QStringLiteral("Zentowin. Generador de horarios "));

    showMessagesOnScreen();

    TMainForm mainForm;
    MainForm = &mainForm;
    mainForm.show();

    // Smoke-test hook: a start-up check closes the main window on its own
    // after the given number of milliseconds, as a user would.
    const int closeAfterMs = qEnvironmentVariableIntValue("ZENTOWIN_CLOSE_AFTER_MS");
    if (closeAfterMs > 0)
        QTimer::singleShot(closeAfterMs, &mainForm, &QWidget::close);

    const int result = QApplication::exec();
    MainForm = nullptr;
    return result;
}
