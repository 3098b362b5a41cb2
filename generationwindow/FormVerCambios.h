#pragma once

// The change preview: a hand change (mode 1) with the lines of its check,
// or the combinations the advanced search found for one ring (mode 2) with
// their moves and statistics; in both, the small timetables of every
// teacher, group and room the change touches, drawn as they would be after
// it, with the cells that lose or gain a session coloured.

#include "generation/ComprobarCambio.h"

#include "core/Registros.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <vector>

class QFrame;
class QLabel;
class QListWidget;
class QPainter;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class TFormVerCambios;

// One small timetable: painted by the preview's cell handler, no scrolling,
// no input. Its tag tells the owner: teacher + 1000, group + 2000, room + 3000.
class HorarioCambio : public QWidget
{
    Q_OBJECT

public:
    HorarioCambio(TFormVerCambios &form, QWidget *padre, int tag);
    int tag() const { return m_tag; }

    int anchoColumna(int c) const;
    int altoFila(int r) const;
    QRect celda(int columna, int fila) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TFormVerCambios &m_form;
    int m_tag;
};

// The size of the small timetables of the current week.
struct GeometriaHorarios
{
    int ancho = 0;
    int alto = 0;
    int altoFila = 0;
};
GeometriaHorarios GeometriaActual();
// Where the k-th small timetable of a kind goes on a page anchoPagina wide.
struct PosicionHorario
{
    int left = 0;
    int top = 0;
    int topTitulo = 0;
};
PosicionHorario ColocarHorario(int k, int anchoPagina, const GeometriaHorarios &g);

// -1 nothing of the owner changes at slot in the combination shown; -2 a
// piece of it leaves the slot; otherwise the session that brings one in.
int SesionEnCambio(const std::vector<Entidad> &tabla, int dueno, int slot);

class TFormVerCambios : public QDialog
{
    Q_OBJECT

public:
    explicit TFormVerCambios(QWidget *owner);
    ~TFormVerCambios() override;

    // What the check wrote for this change.
    CambioComprobado cambio;

    // Steps 3 to 6 of VerCambios short of the modal run: translated, the
    // mode's controls, the combination shown filled in.
    void Preparar(int modo);
    int modo() const { return m_modo; }

    void FormActivate();
    void Actualiza();
    void MostrarCombinacion();
    void PrepararRejilla(HorarioCambio &horario, QLabel &titulo);
    void FormResize();
    void DrawGridDrawCell(HorarioCambio &horario, QPainter &pintor, int columna, int fila);

    void BPrimeraClick();
    void BAnteriorClick();
    void BSiguienteClick();
    void BUltimaClick();
    void BSalvarEstadoClick();

    // The small timetables shown, per kind (teachers, groups, rooms).
    const std::vector<HorarioCambio *> &horarios(int kind) const { return m_horarios[std::size_t(kind)]; }

    void reject() override;

    QFrame *Panel1 = nullptr;
    QFrame *Panel4 = nullptr;
    QFrame *Panel5 = nullptr;
    QPushButton *BSalvarEstado = nullptr;
    QPushButton *BPoner = nullptr;
    QPushButton *BNoPoner = nullptr;
    QPushButton *BAlto = nullptr;
    QPushButton *BPonerDesplazadas = nullptr;
    QPushButton *BPrimera = nullptr;
    QPushButton *BAnterior = nullptr;
    QPushButton *BSiguiente = nullptr;
    QPushButton *BUltima = nullptr;
    QLabel *LCombinaciones = nullptr;
    QLabel *LActual = nullptr;
    QLabel *LEstadoActual = nullptr;
    QLabel *LPropuesta = nullptr;
    QLabel *LHuecos = nullptr;
    QLabel *LTotal = nullptr;
    QLabel *LMedia = nullptr;
    QLabel *LOtras = nullptr;
    QLabel *label4 = nullptr;
    QLabel *label5 = nullptr;
    QLabel *LAlternas = nullptr;
    QLabel *LPonderacion = nullptr;
    QLabel *LValoracion = nullptr;
    QLabel *labHuecosp0 = nullptr, *labHuecospm0 = nullptr, *labxp0 = nullptr, *labpp0 = nullptr,
           *labAlter0 = nullptr, *labPonder0 = nullptr, *labValor0 = nullptr;
    QLabel *labHuecosp = nullptr, *labHuecospm = nullptr, *labxp = nullptr, *labpp = nullptr, *labAlter = nullptr,
           *labPonder = nullptr, *labValor = nullptr;
    QFrame *Shape1 = nullptr, *Shape2 = nullptr, *Shape3 = nullptr;
    QLabel *LDestino = nullptr, *LOrigen = nullptr, *LOrigenyDestino = nullptr;
    QFrame *Panel2 = nullptr;
    QFrame *Panel3 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QTableWidget *StringGridCambios = nullptr;
    QListWidget *ListBox = nullptr;
    QWidget *TabProfes = nullptr, *TabGrupos = nullptr, *TabAulas = nullptr;
    QScrollArea *ScrollBoxProfes = nullptr, *ScrollBoxGrupos = nullptr, *ScrollBoxAulas = nullptr;
    QWidget *DrawGrid1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void crearControles();
    void rotularCuentas();
    void pintarMitad(HorarioCambio &horario, QPainter &pintor, const QRect &rect, int slot, int sesion,
                     bool escribir);

    int m_modo = 0;
    QString m_captionCombinaciones;
    QString m_captionActual;
    std::array<std::vector<HorarioCambio *>, 3> m_horarios;
    std::array<std::vector<QLabel *>, 3> m_titulos;
    std::array<std::vector<int>, 3> m_entidades;
};

// The preview in hand while it is prepared and shown; null otherwise.
extern TFormVerCambios *FormVerCambios;

// Shows FormVerCambios, which its caller made and the check filled,
// modally through the main window, frees it and answers: Poner gives
// CombinacionMostrada (mode 1) or its negative (mode 2); otherwise 2 No
// poner or the window closed, 3 Alto, 6 Poner desplazadas.
int VerCambios(int modo);
