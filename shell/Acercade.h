#pragma once

// The about box: the program's name, edition and version, the school that
// uses it and its ZentoControl identifier. A key word typed while the box is
// open shows a hidden picture, once per opening.

#include <QDialog>

class QLabel;
class QPushButton;

class TFormAcercade : public QDialog
{
public:
    explicit TFormAcercade(QWidget *owner);

    // The school's name and identifier from the registry. Runs when the box
    // is first shown, after its translation.
    void FormCreate();
    // The 8-bit code of a typed character joins the key buffer.
    void FormKeyPress(char codigo);

    QWidget *fcImager1;
    QLabel *fcImager2;
    QLabel *Image1;
    QLabel *LGenerador;
    QLabel *OvcLabel1;
    QLabel *OvcLabel3;
    QLabel *OvcLabel4;
    QLabel *OvcLabel6;
    QLabel *OvcLabel7;
    QLabel *OvcLabelNombre;
    QLabel *OvcLabelIdZentoControl;
    QPushButton *BOK;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // At most 19 characters are collected; the count goes on after the key
    // word was found, so that it is found once.
    char m_teclas[20] = {};
    int m_numTeclas = 0;
    bool m_creada = false;
};
