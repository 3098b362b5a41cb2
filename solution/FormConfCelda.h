#pragma once

// The cell-layout designer of a solution window's view: up to ten elements
// placed, moved, resized and given fonts on a band the size of one cell
// line, the cell's lines, hours and display options, and the choice among
// the five models of the view kind. It edits ModelosCelda in place: OK, a
// zoom change, a deletion, a reset and a switch of models store at once.

#include "solution/ConfCelda.h"

#include <QDialog>
#include <QString>

#include <array>

class TSizeCtrl;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
struct ModeloCelda;

class TFormConfCelda : public QDialog
{
    Q_OBJECT

public:
    // owner: the solution window whose view kind vista (1 to 6) is designed;
    // its page decides whether the hours-column box is offered, and it is
    // refreshed on OK. modelo: the model of the view kind it draws with.
    TFormConfCelda(QWidget *owner, int vista, int modelo);
    ~TFormConfCelda() override;

    void FormCreate();
    void FormActivate();
    void FormDestroy();
    // Back to idle: nothing pending, nothing selected, default cursor.
    void FormClick();
    void BOKClick();
    void BitBtn1Click();
    void BFuente0Click();
    void BFuenteTextosClick();
    void FontComboChange();
    void FontSizeComboChange();
    void BBorrarClick();
    void BDefectoClick();
    void RBModeloCeldaClick(QRadioButton *boton);
    void EdTamRejillaChange();
    // An element button: code 1 to 21.
    void BotonElementoClick(int codigo);
    void SizeCtrl1MouseDown(QWidget *control, QPoint punto);
    void SizeCtrl1TargetChange();
    void SizeCtrl1KeyDown(int tecla);
    void SizeCtrl1EndSizeMove(int estado);

    int vista() const { return m_vista; }
    // The model being edited, 0 to 4.
    int modelo() const { return m_modelo; }
    float zoom() const { return m_estado.Zoom; }
    QLabel *elemento(int slot) const { return m_elementos[std::size_t(slot)]; }
    // The code number of slot's label, 0 when it has none.
    int codigoElemento(int slot) const;
    int pendiente() const { return m_pendiente; }
    int codigoSeleccionado() const { return m_codigoSel; }
    int slotSeleccionado() const { return m_slotSel; }
    // The element button of code 1 to 21.
    QPushButton *botonElemento(int codigo) const { return m_botones[std::size_t(codigo - 1)]; }

    QScrollArea *ScrollBox1;
    QWidget *PanelCelda;
    QWidget *Panel2;
    QLabel *LExplicacion;
    QGroupBox *fcButtonGroup1;
    QButtonGroup *botonesElemento;
    QGroupBox *RGModelosCeldas;
    std::array<QRadioButton *, 5> RBModeloCelda;
    QLabel *LNumLineas;
    QSpinBox *SpinNLin;
    QLabel *LMostrar;
    QSpinBox *SpinDesde;
    QLabel *LHasta;
    QSpinBox *SpinHasta;
    QCheckBox *CBColor, *CBRepEnCadaCelda, *CBOcultarColumnaHoras, *CBAcumularGrupos;
    QCheckBox *CBLineas, *CBComentarios, *CBListaProf, *CBUnoSolo, *CBBorrador;
    QPushButton *BFuenteTextos;
    QPushButton *BFuente;
    QFontComboBox *FontCombo;
    QComboBox *FontSizeCombo;
    QPushButton *BBorrar;
    QPushButton *BDefecto;
    QLabel *LZoom;
    QToolButton *BitBtn1;
    QLabel *LTamRejilla;
    QSpinBox *EdTamRejilla;
    QCheckBox *CBAjustarRejilla;
    QPushButton *BOK;
    TSizeCtrl *SizeCtrl1;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void crearComponentes();
    void crearBotonesElemento();
    void crearOpciones();
    ModeloCelda &modeloEditado() const;
    // The widgets into m_estado, and m_estado into the widgets (creating
    // the labels the first time).
    void leerEstado();
    void mostrarEstado(bool crear);
    // The designer into the model edited.
    void GuardarModelo();
    // After every rebuild: the band and every shown element registered with
    // the resizer, nothing selected, the accumulate box for teachers only.
    void registrarElementos();
    void mostrarFuente(int slot);
    void repintarElementos();
    void PanelCeldaPaint(QPainter &painter);
    void soltarBotones();
    void ponerCursorArrastre(bool arrastrando);

    int m_vista;
    int m_modelo;
    std::array<QLabel *, 10> m_elementos{};
    std::array<QPushButton *, NumBotonesElemento> m_botones{};
    EstadoConfCelda m_estado;
    int m_pendiente = -1;
    int m_codigoSel = 0;
    int m_slotSel = -1;
    int m_ultimaTecla = 0;
    bool m_cursorArrastre = false;
    // The caption before its view's word was added.
    QString m_titulo;
};
