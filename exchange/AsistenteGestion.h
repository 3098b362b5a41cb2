#pragma once

// The frame both exchange wizards share: a borderless window on top with the
// administration systems as a radio group in two columns, a title, a notice
// and the buttons Anterior, Siguiente, Ayuda and Cerrar.

#include "exchange/Convertidores.h"

#include <QDialog>
#include <QSize>
#include <QStringList>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

struct AspectoAsistente
{
    const char *nombre;
    QString titulo;
    QString cabecera;
    QString aviso;
    QString cerrar;
    int ayuda;
    QSize tamano;
    QStringList items;
};

class AsistenteGestion : public QDialog
{
    Q_OBJECT

public:
    int Pagina = 1;

    // Shows the current page; page 2 carries out the choice, which may wait
    // for a converter, and closes the wizard.
    virtual void MostrarPagina() = 0;
    // Siguiente: page 2, whose action runs before the click returns.
    void BSiguienteClick();
    // Anterior: the converter ended and page 1 shown; a wait goes on.
    void BAnteriorClick();
    // Cerrar: the converter ended; a wait ends, else the wizard closes.
    virtual void BCerrarClick();

    // The selected item of RadioGroup1; -1 when none is.
    int ItemElegido() const;
    void ElegirItem(int item);

    QFrame *Panel1;
    QLabel *LTexto11, *LTitulo;
    QGroupBox *RadioGroup1;
    QPushButton *BAnterior, *BSiguiente, *BAyuda, *BCerrar;

public slots:
    // Escape, as Cerrar.
    void reject() override;

protected:
    AsistenteGestion(QWidget *owner, const AspectoAsistente &aspecto);
    // The converter this wizard starts.
    virtual Convertidor &Proceso() = 0;
    // Page 1 shows the choice and Siguiente, page 2 Anterior.
    void MostrarControles(int pagina);

private:
    QButtonGroup *m_items;
};
