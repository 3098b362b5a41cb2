#pragma once

// The room chooser: asked when a session placed by hand needs a room its
// class line leaves open, with the rooms free at that time.

#include "generation/EngineHost.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TFormSelecAula : public QDialog
{
    Q_OBJECT

public:
    // "Cualquiera de las disponibles." starts checked unless the user
    // unchecked it at the last question (AulaCualquiera 0).
    explicit TFormSelecAula(QWidget *owner);

    // The room list shows only while the box is unchecked.
    void CBCualquieraClick();
    // The question's texts and candidates; without a candidate only
    // Cancelar is left.
    void Preguntar(const PreguntaAula &pregunta);

    QLabel *labAulaActual = nullptr;
    QLabel *labAulasDisp = nullptr;
    QCheckBox *CBCualquiera = nullptr;
    QLabel *LCualquiera = nullptr;
    QLabel *LEscriba = nullptr;
    QLabel *LAula = nullptr;
    QComboBox *CBAula = nullptr;
    QPushButton *BOK = nullptr;
    QPushButton *BCancelar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

// The chooser while it is asked, null otherwise.
extern TFormSelecAula *FormSelecAula;

// Asks the question with the chooser, owned by the main window and shown
// through TMainForm::DialogoModal; Cancelar for any way out but OK.
RespuestaAula PreguntarAula(const PreguntaAula &pregunta);
