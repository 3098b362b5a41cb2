/*
 * Turns the flags of a ShownMessage into a modal QMessageBox and its result back into a Windows
 * button code, once showMessagesOnScreen has installed show as the presenter behind Mensaje.
 */
#include "platform/MessageBoxOnScreen.h"

#include "platform/Mensaje.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon iconOf(unsigned flags)
{
    // The icon is a value, not a set of bits: MB_ICONEXCLAMATION (0x30) contains the bits of both
    // MB_ICONSTOP (0x10) and MB_ICONQUESTION (0x20), so the masked field has to be compared whole.
    switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons buttonsOf(unsigned flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

int show(const ShownMessage &message)
{
    QMessageBox box(iconOf(message.flags), message.caption, message.text,
                    buttonsOf(message.flags), QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // a message is never markup
    switch (box.exec()) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

} // namespace

void showMessagesOnScreen()
{
    setMessagePresenter(show);
}
