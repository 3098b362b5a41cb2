#pragma once

// The small dialog that inserts or deletes one period or one day in the
// timetable in hand.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QString;

// What a button of the dialog runs: worker with the 0-based number of the
// entry chosen ("1" is 0); nothing when no entry is chosen.
void EjecutarModifEstruct(void (*worker)(int), const QString &numero);

class TFormModifEstructHorario : public QDialog
{
public:
    // The lists offer every period and day and one place after the last.
    explicit TFormModifEstructHorario(QWidget *owner);

    void BInsertarHoraClick();
    void BEliminarHoraClick();
    void BInsertarDiaClick();
    void BEliminarDiaClick();

    QLabel *LTexto;
    QWidget *Panel1;
    QLabel *LHora;
    QComboBox *CBHora;
    QPushButton *BInsertarHora;
    QPushButton *BEliminarHora;
    QWidget *Panel2;
    QLabel *LDia;
    QComboBox *CBDia;
    QPushButton *BInsertarDia;
    QPushButton *BEliminarDia;
    QPushButton *BCancelar;
};
