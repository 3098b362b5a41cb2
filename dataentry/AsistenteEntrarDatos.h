#pragma once

// The data-entry guide: a small strip above the other windows that leads the
// user through the data pages in ten steps, one sentence and one page each.
// While it is open the main window shows only the data, without its main
// menu and top tool bar; closing it gives everything back.

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class TMainForm;

class TFormAsistenteEntrarDatos : public QWidget
{
public:
    // Near the bottom right corner of the screen, the windows in the guide
    // layout, step 1 shown.
    explicit TFormAsistenteEntrarDatos(TMainForm &principal);

    void ActivarModoGuia();
    void RestaurarVentanas();
    void MostrarPaso();

    void BAnteriorClick();
    void BSiguienteClick();
    void BCerrarClick();
    // A press on a label, and its release: the window jumps by the
    // pointer's travel and stays on the screen.
    void Draw3D1MouseDown(QPoint posicion);
    void Draw3D1MouseUp(QPoint posicion);

    int Paso = 1;
    int XPulsado = 0;
    int YPulsado = 0;

    QLabel *LTexto;
    QLabel *LTitulo;
    QPushButton *BAnterior;
    QPushButton *BSiguiente;
    QPushButton *BAyuda;
    QPushButton *BCerrar;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // The guide's pages shown or hidden, their tables left alone meanwhile.
    void mostrarPestanas(bool visibles);

    TMainForm &m_principal;
};

// The guide last opened.
extern QPointer<TFormAsistenteEntrarDatos> FormAsistenteEntrarDatos;

// "Entrada de datos": a new document first when nuevo is set or no data
// window exists, then the guide, translated and shown.
void AbrirAsistenteEntrarDatos(TMainForm &principal, bool nuevo);
