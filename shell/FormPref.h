#pragma once

// The preference window: the weekly patterns and conditions of the class
// line, group, teacher and room of the row the data pages show, painted cell
// by cell. What each event decides is in EstadoPref.h; this window shows the
// state and passes its events on.

#include "shell/EstadoPref.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QStyledItemDelegate>
#include <QTableView>

#include <array>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class TFormPref;

// The cells of one owner's grid, read from its display array and coloured
// by code. Rows are the periods and columns the half-hours of the week;
// setData puts a code typed through a cell editor.
class ModeloPref : public QAbstractTableModel
{
public:
    ModeloPref(EstadoPref &estado, PropietarioPref propietario, QObject *parent);

    PropietarioPref propietario() const { return m_propietario; }
    void recargar();
    void celdasCambiadas();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    EstadoPref &m_estado;
    PropietarioPref m_propietario;
};

// The background and letter colours of a cell code.
QColor ColorFondoPref(char codigo);
QColor ColorLetraPref(char codigo);

// The cell editor opened by F2 or a double click: at most two characters,
// refused with a beep when they are not a code of the grid. It frames the
// cell under the cursor so that it shows on any colour.
class EditorCeldaPref : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};

// One owner's grid: keys typed paint the cell under the cursor, focus makes
// the owner the active one.
class RejillaPref : public QTableView
{
public:
    RejillaPref(TFormPref &form, ModeloPref *modelo, QWidget *parent);

    ModeloPref *modelo() const { return m_modelo; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TFormPref &m_form;
    ModeloPref *m_modelo;
};

class TFormPref : public QDialog
{
    Q_OBJECT

public:
    explicit TFormPref(QWidget *owner);

    EstadoPref &estado() { return m_estado; }

    // The grids sized to the week in hand; the condition edits and
    // "Asistente" shown only while conditions are edited as text.
    void AjustarRejillas();
    // The stored row on show again, with its headings and counts.
    void MostrarFila();
    void MostrarRecuento();
    // The row the data pages now show (see ActualizarPref in EstadoPref.h);
    // nothing while the working tables are being loaded or the window is
    // hidden. A teacher or room still to be chosen hides the window.
    void ActualizarPref(PaginaPref pagina, int indice, int aulaAlternativa = 0);

    // Events of the grids and condition edits, told by their owner.
    void gridPrefEnter(PropietarioPref propietario);
    void gridPrefExit();
    void OvcTCFieldKeyPress(RejillaPref &rejilla, char tecla);
    void EditPrefEnter(PropietarioPref propietario);
    void EditPrefExit();

    QWidget *PanelTop;
    QWidget *fcButtonGroup1;
    QPushButton *BCortar;
    QPushButton *BCopiar;
    QPushButton *BPegar;
    QPushButton *BPegarEn;
    QPushButton *BAsistente;
    QLabel *ImagePref;
    QScrollArea *ScrollBox1;
    QWidget *PanelAsigGrup;
    QWidget *PanelProfAula;
    QFrame *PanelAsig, *PanelGrup, *PanelProf, *PanelAula;
    QLabel *LAsig, *LGrup, *LProf, *LAula;
    QLabel *stRecuento, *stRecuentoGrup, *stRecuentoProf, *stRecuentoAula;
    QPlainTextEdit *EditPref, *EditPrefGrup, *EditPrefProf, *EditPrefAula;
    RejillaPref *gridPref, *gridPrefGrup, *gridPrefProf, *gridPrefAula;

protected:
    bool eventFilter(QObject *objeto, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Propietario
    {
        QFrame *panel;
        QLabel *titulo;
        QLabel *recuento;
        QPlainTextEdit *edicion;
        RejillaPref *rejilla;
    };
    Propietario construirPanel(QWidget *columna, PropietarioPref p, const char *sufijo, const char *rejilla,
                               const char *cabeceraColumnas, const char *cabeceraFilas, const char *editor);
    void FormCreate();
    void FormActivate();
    void mostrarBotones();
    PropietarioPref propietarioDeEdicion(const QObject *edicion) const;

    EstadoPref m_estado;
    QString m_tituloBase;
    std::array<Propietario, NumPropietariosPref> m_propietarios;
};
