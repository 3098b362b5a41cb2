#pragma once

// "Horario por asignatura": the user picks a subject name; OK builds
// horarioasig.dbf from the placed sessions of that subject and previews the
// subject timetable.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class SelectorDatos;
class TMainForm;

class TFormSelecAsig : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSelecAsig(QWidget *owner);
    ~TFormSelecAsig() override;

    // Builds the table of the abbreviation typed or chosen and previews its
    // report; an error of the table or report layer is shown instead.
    // Nothing for an empty or unknown abbreviation.
    void BOKClick();

    QLabel *LSelecAsig = nullptr;
    QLineEdit *wwDBLookupComboDlgNomAsg = nullptr;
    SelectorDatos *ListaNomAsg = nullptr;
    QPushButton *BOK = nullptr;
    QPushButton *BCancel = nullptr;

    QString NombreAsig;
    int MaxLineas = 0;
};

// The dialog while it is shown.
extern TFormSelecAsig *FormSelecAsig;

// The command "Horario por asignatura": the dialog made, translated, shown
// modally and freed.
void MHorarioAsignatClick(TMainForm &principal);
// The printing commands of the main window connected and enabled.
void ConectarOrdenesImpresion(TMainForm &principal);
