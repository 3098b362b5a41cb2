#pragma once

// The list set-up dialog: the paper (A4 or A3) and the orientation a list
// report prints on, asked before every list report.

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TFormConfImp : public QDialog
{
public:
    explicit TFormConfImp(QWidget *owner);
    ~TFormConfImp() override;

    // 0 A4, 1 A3.
    int papel() const;
    void setPapel(int item);
    // 0 portrait, 1 landscape.
    int orientacion() const;
    void setOrientacion(int item);

    QGroupBox *RGPapel;
    QGroupBox *RGOrienta;
    QPushButton *BOK;
    QPushButton *BitBtn1;
    std::array<QRadioButton *, 2> ItemsPapel{};
    std::array<QRadioButton *, 2> ItemsOrienta{};
    // The tall and the wide page beside the orientation items.
    std::array<QLabel *, 2> DibujosOrienta{};
};

// The dialog while it is shown, null otherwise.
extern TFormConfImp *FormConfImp;
