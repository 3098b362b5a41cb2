#pragma once

// The list of what the search met during a run and the user should look
// at: one read-only row per class line of Inciden.dbf, with a print button.

#include "platform/dbase/Table.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

class TFormIncidencias : public QDialog
{
    Q_OBJECT

public:
    explicit TFormIncidencias(QWidget *parent);

    // Opens wwTableIncidencias and shows its rows; closes it again.
    void AbrirTabla();
    void CerrarTabla();

    // The main window's Print command, which lists the incidents while this
    // window is the active one.
    void BImprimirClick();

    QLabel *LTitulo = nullptr;
    QPushButton *BImprimir = nullptr;
    QPushButton *BCerrar = nullptr;
    QTableWidget *wwDBGrid1 = nullptr;
    dbase::Table wwTableIncidencias;
};

// The incidents list while it is shown, null otherwise.
extern TFormIncidencias *FormIncidencias;
