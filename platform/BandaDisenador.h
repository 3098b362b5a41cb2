#pragma once

// The pieces the program's designers share: the band on which element
// labels are placed, moved and sized (see SizeCtrl.h), its grid of dots, and
// the font boxes that show and change the selected element's font.

#include <QFrame>

#include <functional>
#include <span>

class QComboBox;
class QFontComboBox;
class QLabel;
class QPainter;

// A band whose owner draws on it after the frame.
class BandaDisenador : public QFrame
{
public:
    using QFrame::QFrame;
    std::function<void(QPainter &)> pintar;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A grey dot (128, 128, 128) at every multiple of paso inside banda.
void PintarPuntosRejilla(QPainter &painter, const QWidget &banda, int paso);

// The band and the border of every shown element drawn again.
void RepintarElementos(QWidget &banda, std::span<QLabel *const> elementos);

// The size box of a designer: editable, offering the sizes 8 to 72 a font
// dialog offers.
void PonerTamanosFuente(QComboBox &tamano);
// The font's name and size in the two boxes, without their change signals.
void MostrarFuente(QFontComboBox &nombre, QComboBox &tamano, const QFont &fuente);
// The face chosen in nombre for elemento.
void PonerNombreFuente(QLabel &elemento, const QFontComboBox &nombre);
// The size a text begins with for elemento; a text that begins with no
// number above 0 leaves the size as it is.
void PonerTamanoFuente(QLabel &elemento, const QString &texto);
