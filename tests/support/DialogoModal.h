#pragma once

// Works a modal dialog that the code under test opens and waits for.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Once the next modal dialog is up, runs en on it when it is a D; a dialog
// en leaves open (a failed check returns early) is cancelled, so the test
// never hangs on it. Call before the code that opens the dialog; the flag
// visto tells whether en ran.
template <class D>
void AlAbrirse(const std::function<void(D &)> &en, bool &visto)
{
    visto = false;
    QTimer::singleShot(0, [en, &visto] {
        auto *dialogo = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (auto *d = qobject_cast<D *>(dialogo)) {
            visto = true;
            en(*d);
        }
        if (dialogo && dialogo->isVisible())
            dialogo->reject();
    });
}
