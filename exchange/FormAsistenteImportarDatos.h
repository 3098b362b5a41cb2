#pragma once

// The import wizard: the user picks the administration system and, for most
// of them, waits on the second page while its converter fills the exchange
// tables. Tag tells the import command what to read.

#include "exchange/Convertidores.h"

#include <QDialog>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

class TFormAsistenteImportarDatos : public QDialog
{
    Q_OBJECT

public:
    explicit TFormAsistenteImportarDatos(QWidget *owner);

    // -1: the user gave up; else the item chosen, whose wait has ended.
    int Tag = 0;
    int Pagina = 1;
    Convertidor ProcesoImportar;

    // Shows the current page; page 2 carries out the choice, which may wait
    // for a converter, and closes the wizard.
    void MostrarPagina();
    void BSiguienteClick();
    void BAnteriorClick();
    void BCerrarClick();

    // The selected item of RadioGroup1.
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
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *m_items;
};
