#pragma once

// The small dialog of the permute command: mark the cell's session, permute
// the marked ones, empty the list or close.

#include <QDialog>

#include <QPointer>

class QPushButton;

class TFormPermutar : public QDialog
{
    Q_OBJECT

public:
    // The dialog's answers.
    enum Resultado : int { Permutar = 1, Cerrar = 2, Marcar = 6, Limpiar = 7 };

    explicit TFormPermutar(QWidget *owner);
    ~TFormPermutar() override;

    QPushButton *BMarcar, *BPermutar, *BLimpiar, *BCerrar;
};

// The dialog while it is shown.
extern QPointer<TFormPermutar> FormPermutar;
