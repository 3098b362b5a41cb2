#pragma once

// The options of a copy of timetables to the clipboard: which timetables
// (running numbers, a list of abbreviations, a department, the current one)
// and which headers and marks go with them.

#include "solution/TextoClip.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormSelecClip : public QDialog
{
    Q_OBJECT

public:
    // pagina is the objectName of the solution window's tab shown
    // ("TabProfe", "TabGrupos", ...): it names the timetables in the caption,
    // and only teachers' tabs ask for a department.
    TFormSelecClip(const QString &pagina, QWidget *owner);
    ~TFormSelecClip() override;

    // Checking the marks unchecks the identifier and both headers, which
    // the word-processor macro reading the marks does without.
    void CBMarcasClick();
    // The options as typed: a number that is not one is 0, the list and the
    // department lose their trailing blanks and are put into the stored
    // code page ('?' for a character it lacks).
    OpcionesClip Opciones() const;

    QLabel *LTexto, *LDesde, *LHasta, *LAbrevHorarios, *LDepart;
    QLineEdit *EdDesde, *EdHasta, *EdAbrevHorarios, *EdDepart;
    QCheckBox *CBHorActual, *CBIdent, *CBDias, *CBHoras, *CBMarcas;
    QPushButton *BOK, *BCancelar;

private:
    void FormCreate(const QString &pagina);
};
