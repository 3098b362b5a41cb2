#pragma once

// The find and replace window of the data pages: it walks the current page's
// table row by row in the field of the grid's active column, and replaces
// whole values. It stays above the other windows while the user works on.

#include <QByteArrayView>
#include <QDialog>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TMarcoDatos;

// The match test of one stored value (cp1252) against the text sought. A
// text sought with characters cp1252 lacks matches nothing.
class CriterioBusqueda
{
public:
    CriterioBusqueda(const QString &buscado, bool mayoMin, bool palabraCompleta);
    bool coincide(QByteArrayView valor) const;

private:
    QString m_buscado;
    bool m_valido;
    bool m_mayoMin;
    bool m_palabraCompleta;
};

class TFormBuscar : public QDialog
{
public:
    TFormBuscar(QWidget *owner, TMarcoDatos &datos);

    // Moves the page's table to the next (or previous) row whose value of
    // the active column matches, never testing the row it starts on and
    // never wrapping; whether one matched.
    bool BuscarSiguiente();
    bool Coincide(QByteArrayView valor, const QString &buscado) const;

    void BBuscaClick();
    // The current row's value of the active column becomes the replacement.
    void BReemplazarClick();
    // Every following match takes the replacement; a replacement its column
    // cannot take stops at that row with a message.
    void ReemplazaTodo0Click();

    QLabel *LBuscar;
    QLineEdit *TextoBuscar;
    QLabel *LReemplazar;
    QLineEdit *TextoReemplazar;
    QCheckBox *CBPalabraCompleta;
    QCheckBox *CBMayoMin;
    QWidget *RBDireccion;
    QRadioButton *RBAdelante;
    QRadioButton *RBAtras;
    QPushButton *BBusca;
    QPushButton *BReemplazar;
    QPushButton *BReemplazaTodo;

private:
    // The field of the grid's active column, empty without a page table.
    QByteArray campoActivo() const;
    // The replacement into campo of the current row, unless the column
    // cannot take it (then its message, and false).
    bool reemplazarEn(const QByteArray &campo);

    TMarcoDatos &m_datos;
};

// The find window of the data-entry window in hand; none until its first Find.
extern QPointer<TFormBuscar> FormBuscar;
