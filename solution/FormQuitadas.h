#pragma once

// "Sesiones quitadas": the sessions a rebuild of the solution could not keep,
// one line each under the column titles, with a print button.

#include "core/Regenerar.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

class TFormQuitadas : public QDialog
{
    Q_OBJECT

public:
    explicit TFormQuitadas(QWidget *owner);

    void BImprimirClick();

    QLabel *LabelTitulos;
    QListWidget *ListBoxQuitadas;
    QPushButton *BImprimir, *BCancelar;

private:
    void FormCreate();
};

// The window while it exists; the printed list reads it.
extern QPointer<TFormQuitadas> FormQuitadas;

// The printed list lives above the solution windows: the program installs
// what previews it; "Imprimir" stays disabled while nothing is installed.
using ImpresionQuitadas = std::function<void(QWidget &ventana)>;
void setImpresionQuitadas(ImpresionQuitadas impresion);

// The list of a rebuild: the window, owned by the main window, filled in
// session order and shown modally.
ListaSesionesQuitadas &ventanaSesionesQuitadas();
