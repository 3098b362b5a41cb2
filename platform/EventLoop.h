#pragma once

// Has the application made next run Qt's own event loop instead of GLib's.
// Nothing in the program needs GLib's loop: it uses no library built on it,
// and its dialogs are Qt's own. GLib's loop makes a system call for every
// event posted to an object, and Qt posts one for each widget it makes (its
// polish request): opening a document's windows posts over a thousand, and
// on some machines (virtual ones above all) each call costs more than the
// event it announces. Qt's own loop is woken once for all the events posted
// before it runs again. Called once in main(), before the application is made.
void useQtEventLoop();
