#pragma once

// The condition wizard of the preference window: the user picks a kind, a
// range of hours and the days, adds the item to a sample text and repeats,
// without knowing how conditions are written.

#include "core/Estructura.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the dialog holds; texts as typed (an hour may carry the one-half
// sign).
struct ValoresAsistente
{
    char Tipo = 'x'; // 'z', 'x', 'p', 'a', 'd', 'o'; 0 none chosen
    QString Desde;
    QString Hasta;
    bool TodosDias = true;
    std::array<bool, MaxDias> Dias{}; // Monday first
    bool NumeroDias = false;          // the number of days is used, and can be typed
    QString NumDias;
    QString Muestra;
};

// The values a new dialog starts with: 'x' from 0 to NumHoras on every day,
// 6 days when the number is chosen.
ValoresAsistente ValoresIniciales();

// The day choices exclude each other: every day, a number of days, or some
// days of the week.
void MarcarTodosDias(ValoresAsistente &v, bool marcado);
void MarcarNumeroDias(ValoresAsistente &v, bool marcado);
void MarcarDia(ValoresAsistente &v, int dia, bool marcado);

// Appends the item of the chosen kind, hours and days to the sample and
// gives the sample its normal form; what the condition reader cannot read
// leaves it. With no day choice only the normal form is given.
void AnadirCondicion(ValoresAsistente &v);

class TFormPrefAsist : public QDialog
{
    Q_OBJECT

public:
    explicit TFormPrefAsist(QWidget *owner);

    ValoresAsistente valores() const;
    void mostrar(const ValoresAsistente &v);

    void CBTodosDiasClick(bool marcado);
    void CBNumDiasClick(bool marcado);
    void CBLunesClick(int dia, bool marcado);
    void BAnadirClick();
    void BBorrarClick();

    QGroupBox *RGTipo;
    QRadioButton *RBProhibAbs, *RBProhib, *RBNoUsarSiPosible, *RBPrincipioInterv, *RBFinInterv, *RBPonObli;
    QGroupBox *GBHoras;
    QLabel *LDesde, *LHasta;
    QLineEdit *EdDesde, *EdHasta;
    QGroupBox *GBDias;
    QCheckBox *CBTodosDias;
    QCheckBox *CBLunes, *CBMartes, *CBMierc, *CBJueves, *CBViernes, *CBSabado, *CBDomingo;
    QCheckBox *CBNumDias;
    QLineEdit *EdNumDias;
    QLineEdit *EdMuestra;
    QPushButton *BAnadir, *BBorrar, *BOK, *BCancelar;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    std::array<QCheckBox *, MaxDias> dias() const;
    std::array<std::pair<QRadioButton *, char>, 6> tipos() const;
};
