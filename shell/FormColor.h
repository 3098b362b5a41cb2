#pragma once

// The colour dialog: the background colour, the letter colour and the
// background's brush style of a subject or connection, for whoever opened it.
// It writes nothing anywhere: the caller reads the three values after OK.

#include <QDialog>

#include <cstdint>

class MuestraColor;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class TFormColor : public QDialog
{
public:
    explicit TFormColor(QWidget *owner);

    // Windows RGB values (0x00BBGGRR) and a brush style 0..7; set before the
    // dialog is shown, read after OK.
    std::int32_t ColorFondo = 0;
    std::int32_t ColorFuente = 0;
    std::int32_t EstiloFondo = 0;

    // The samples, lists and style from the three values; runs when the dialog is shown.
    void FormActivate();
    void fcColorListFondoDblClick();
    void fcColorListLetraDblClick();
    void ComboBoxEstiloChange();
    void BOtrosColoresClick();
    // The background colour and the samples take color.
    void PonerColorFondo(std::int32_t color);

    QLabel *LFondo;
    QListWidget *fcColorListFondo;
    QLabel *LLetra;
    QListWidget *fcColorListLetra;
    QLabel *LEstilo;
    QComboBox *ComboBoxEstilo;
    QLabel *Label4;
    QWidget *Panel2;
    MuestraColor *ShapeMuestra;
    MuestraColor *ShapeMuestraSolido;
    QLabel *LabelMuestra;
    QLabel *LabelMuestraSolido;
    QPushButton *BOK;
    QPushButton *BCancelar;
    QPushButton *BOtrosColores;

protected:
    void showEvent(QShowEvent *event) override;
};

// The dialog while one is open.
extern TFormColor *FormColor;
