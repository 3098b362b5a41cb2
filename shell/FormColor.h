#pragma once

// The colour dialog: the background colour, the letter colour and the
// background's brush style of a subject or connection, for whoever opened it.
// It writes nothing anywhere: the caller reads the three values after OK.

#include <QDialog>

#include <cstdint>
#include <optional>

class MuestraColor;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
namespace dbase {
class Table;
}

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

// The three colour values a subject name or connection row stores.
struct ColoresFila
{
    std::int32_t fondo = 0;
    std::int32_t estilo = 0;
    std::int32_t letra = 0;
};

// The colour dialog over the row tabla stands on (COLORFONDO and COLORFUENT
// decimal texts, ESTILOFOND a number), made, translated and captioned "Color
// de la asignatura en el horario", or the caption of key clave: an empty
// colour text opens black. After OK the row takes the chosen values and is
// posted, and they are answered; after Cancel the row is left as it was.
std::optional<ColoresFila> ElegirColoresFila(QWidget *owner, dbase::Table &tabla, const char *clave = "SColorAsigHor",
                                             const char *titulo = "Color de la asignatura en el horario");

// A colour panel's two samples, the first in the brush style and the second
// solid, with the letter colour on both labels.
void PonerMuestras(MuestraColor &conEstilo, MuestraColor &solida, const ColoresFila &colores);
// The same from the row tabla stands on: a colour text that is empty or no
// number leaves that colour of the samples as it was.
void MuestrasDeFila(MuestraColor &conEstilo, MuestraColor &solida, dbase::Table &tabla);
