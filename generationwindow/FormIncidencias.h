#pragma once

// The list of what the search met during a run and the user should look
// at: one read-only row per class line of Inciden.dbf, with a print button.

#include "platform/dbase/Table.h"

#include <QDialog>

class QLabel;
class QPainter;
class QPrinter;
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

    void BImprimirClick();
    // The rows, one under the other, on as many pages as they take.
    void ImprimirLista(QPrinter &impresora) const;

    QLabel *LTitulo = nullptr;
    QPushButton *BImprimir = nullptr;
    QPushButton *BCerrar = nullptr;
    QTableWidget *wwDBGrid1 = nullptr;
    dbase::Table wwTableIncidencias;
};

// The incidents list while it is shown, null otherwise.
extern TFormIncidencias *FormIncidencias;
