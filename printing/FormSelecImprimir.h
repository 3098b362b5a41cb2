#pragma once

// The print settings of a timetable print run: the designer of the page
// header of the layout model being printed, its fonts, paper, margins and
// print options, and the choice of the timetables to print. It edits the
// current model of the view kind in place; the print run reads the paper
// and selection controls after OK.

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>

struct ModeloCelda;
struct FuenteGuardada;
class TSizeCtrl;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;

class TFormSelecImprimir : public QDialog
{
public:
    // The kind of the header panel in the designer, beside the elements' 1 to 14.
    static constexpr int MarcaPanel = 100;

    // vista: the view kind 1 to 6 of the solution window printed from.
    TFormSelecImprimir(QWidget *owner, int vista);
    ~TFormSelecImprimir() override;

    void FormCreate();
    // The dialog into the model, when OK is pressed or a font changes.
    void DialogoAModelo();
    // OK: the paper, column and margin edits are checked first; a text that
    // is no number, columns that are no whole number of at least 1, or a
    // page not larger than its two margins is named in a message and the
    // dialog stays open.
    void BOKClick();
    void ConstruirCabecera(bool crear);
    void RegistrarElementos();
    void FinAnadir();
    // An add button: the kind of element it adds.
    void BotonAnadirClick(int tipo);
    void SizeCtrl1MouseDown(QWidget *control, QPoint punto);
    void SizeCtrl1TargetChange();
    void SizeCtrl1KeyDown(int tecla);
    void SizeCtrl1EndSizeMove(int estado);
    void BFuenteClick();
    void FontComboChange();
    void FontSizeComboChange();
    void BFuenteFila0Click();
    void BFuenteColum0Click();
    void BFuenteListadosClick();
    void BBorrarClick();
    void BDefectoClick();
    void CBTamPapelChange();
    void EdTamRejillaChange();

    ModeloCelda &modelo() const { return *m_modelo; }
    int vista() const { return m_vista; }
    QLabel *elemento(int slot) const { return m_elementos[std::size_t(slot)]; }
    int tipoElemento(int slot) const;
    int pendiente() const { return m_pendiente; }
    int tipoSeleccionado() const { return m_tipoSel; }
    int slotSeleccionado() const { return m_slotSel; }

    QScrollArea *ScrollBox1;
    QWidget *PanelCelda;
    QLabel *LModeloCelda;
    QLabel *LTamRejilla;
    QSpinBox *EdTamRejilla;
    QCheckBox *CBAjustarRejilla;
    QPushButton *BFuente;
    QFontComboBox *FontCombo;
    QComboBox *FontSizeCombo;
    QPushButton *BBorrar;
    QPushButton *BDefecto;
    QGroupBox *fcButtonGroup1;
    QButtonGroup *botonesAnadir;
    QPushButton *BTitulo;
    QPushButton *BPagina;
    QPushButton *BNumero;
    QPushButton *BAbrev;
    QPushButton *BNombre;
    QPushButton *BTNCG;
    QPushButton *BDepartamento;
    QPushButton *BTutor;
    std::array<QPushButton *, 4> BLogo;
    QPushButton *BFuenteFila0;
    QPushButton *BFuenteColum0;
    QPushButton *BFuenteListados;
    QGroupBox *GBPapel;
    QLabel *LTamPapel;
    QComboBox *CBTamPapel;
    QLabel *LAncho;
    QLineEdit *EditAncho;
    QLabel *LAlto;
    QLineEdit *EditAlto;
    QLabel *LColumnas;
    QLineEdit *EditColumnas;
    QGroupBox *RGOrienta;
    std::array<QRadioButton *, 2> ItemsOrienta; // portrait, landscape
    QLabel *fcImageBtn1;
    QLabel *fcImageBtn2;
    QGroupBox *GBMargenes;
    QLabel *LMargenSup;
    QLineEdit *EditMargenSup;
    QLabel *LMargenInf;
    QLineEdit *EditMargenInf;
    QLabel *LMargenDer;
    QLineEdit *EditMargenDer;
    QLabel *LMargenIzq;
    QLineEdit *EditMargenIzq;
    QCheckBox *CBBorrador;
    QCheckBox *CBColor;
    QCheckBox *CBLineas;
    QCheckBox *CBComentarios;
    QCheckBox *CBListaProf;
    QCheckBox *CBUnoSolo;
    QCheckBox *CBAjustarCeldas;
    QCheckBox *CBHorActual;
    QLabel *LDesde;
    QLineEdit *EdDesde;
    QLabel *Lhasta;
    QLineEdit *EdHasta;
    QLabel *LabAbrev;
    QLineEdit *EdAbrevHorarios;
    QLabel *LDepart;
    QComboBox *EdDepart;
    QPushButton *BOK;
    TSizeCtrl *SizeCtrl1;

    // RGOrienta's item: 0 portrait, 1 landscape, -1 none.
    int orientacion() const;
    void setOrientacion(int orientacion);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void crearComponentes();
    void ponerElemento(int slot, int tipo, const QString &texto);
    void ponerFuenteElemento(int slot, const FuenteGuardada &fuente);
    void mostrarFuente(int slot);
    void fuenteBoton(QPushButton *boton);
    void repintarElementos();
    int rejillaActual() const;
    void pintarRejilla(QPainter &painter);
    // The page the paper, column and margin edits give: none when a text is
    // no number, the columns are no whole number of at least 1, or the width
    // or height is not larger than its two margins; campoMalo then names the
    // field.
    struct Pagina
    {
        float ancho, alto;
        std::int32_t columnas;
        float superior, izquierdo, inferior, derecho;
    };
    std::optional<Pagina> leerPagina(QString *campoMalo) const;
    int primerSlotDeTipo(int tipo) const;

    ModeloCelda *m_modelo;
    int m_vista;
    std::array<QLabel *, 20> m_elementos{};
    int m_pendiente = -1;
    int m_tipoSel = -1;
    int m_slotSel = 0;
    int m_ultimaTecla = 0;
};

// The dialog while one is open.
extern TFormSelecImprimir *FormSelecImprimir;
