#pragma once

// The autosave: while a document is open, a complete copy of it goes to
// <current directory>/<NombreRespaldo>.DAT each time IntervaloRespaldo
// minutes have passed, checked at most once a second from the idle signal,
// and never while a generation window exists. The dialog "Copia de
// seguridad" sets the name and the interval.

#include <QDialog>

#include <QtGlobal>

#include <functional>

class QLineEdit;
class QSpinBox;

// Times in whole seconds of the calendar clock.
struct RelojRespaldo
{
    std::function<qint64()> ahora; // the calendar clock unless a test gives another
    qint64 ultimaComprobacion = 0;
    qint64 ultimaCopia = 0;
};

qint64 SegundosCalendario();

// Both times := now.
void IniciarRelojRespaldo(RelojRespaldo &reloj);
// Writes the copy when it is due; the document's own path stays.
void ComprobarRespaldo(RelojRespaldo &reloj);

class TFormRespaldo : public QDialog
{
public:
    explicit TFormRespaldo(QWidget *owner);

    QLineEdit *EdArchivo;
    QSpinBox *SpinIntervalo;
};
