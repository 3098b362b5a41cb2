#pragma once

// The subject-name colour panel beside the subject-names page: the current
// subject's colours as the timetable shows them, and a "Color" button that
// opens the colour dialog for it and writes the choice into the row.

#include <QWidget>

#include <functional>

class MuestraColor;
class QLabel;
class QPushButton;
namespace dbase {
class Table;
}

class TFormColorNomAsg : public QWidget
{
public:
    // tablaActual: the table of the page on view, null when none.
    TFormColorNomAsg(QWidget *owner, std::function<dbase::Table *()> tablaActual);

    // The colour dialog over the current row of the page's table; nothing
    // when the table has no rows.
    void BColorAsigClick();
    // The samples take the current row's colours and style.
    void MostrarFila();

    QWidget *Panel1;
    QPushButton *BColorAsig;
    QWidget *Panel2;
    MuestraColor *ShapeMuestra;
    MuestraColor *ShapeMuestraSolido;
    QLabel *LabelMuestra;
    QLabel *LabelMuestraSolido;

private:
    // The page's table when it has rows.
    dbase::Table *tablaConFilas() const;

    std::function<dbase::Table *()> m_tablaActual;
};
