#pragma once

// The session information window docked beside the solution windows. It
// follows what the user picks in the current solution window: its Sesión
// page shows the picked session with its reassignments, its distribution and
// the unplaced sessions of the same teacher, group or room, and holds the
// commands on it; its Texto libre page writes the free text of the picked
// cell.

#include "solution/RejillaInforme.h"

#include "core/Registros.h"

#include "platform/dbase/DataSource.h"
#include "platform/dbase/Table.h"

#include <QComboBox>
#include <QWidget>

#include <array>
#include <vector>

class DGConex;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class SelectorDatos;
class TMarcoSoluc;

// A free text's line box: its list offers every line typed before, and it
// says when the list drops down and when the focus leaves it.
class CajaTexto : public QComboBox
{
    Q_OBJECT

public:
    explicit CajaTexto(QWidget *parent) : QComboBox(parent) {}
    void showPopup() override;

signals:
    void desplegada();
    void abandonada();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

class TFormInfoSesion : public QWidget
{
    Q_OBJECT

public:
    explicit TFormInfoSesion(QWidget *principal);
    ~TFormInfoSesion() override;

    QSize sizeHint() const override;

    // The lookup lists' captions and the text boxes' prompt in the current language.
    void TraducirTextos();
    // Shows SesionActual, or else the stored session or free text, on its
    // page; the distribution grid and, when RecargarSinColocar, the unplaced
    // list follow the picked session.
    void Actualizar();
    // The Sesión page's labels and the buttons usable on the solution
    // window's page.
    void MostrarSesion();
    // The Texto libre page: TextoActual, a fresh record when nothing is
    // picked or stored, the owners and the time frame.
    void MostrarTexto();
    // The boxes' non-empty lines into TextoActual's record and the texts table.
    void GuardarLineasTexto();

    // Session commands.
    void BLimpiarClick();
    void BBuscaSesionClick();
    void BDisgregarClick();
    void BCopiarClick();
    void DGConexDblClick() { BCopiarClick(); }
    void BEditarClick();
    // Takes the picked session's ring out as one undo step.
    void BQuitarClick();
    // Pastes the stored session at the solution window's current cell; with
    // the reassignment changed in the combos, the picked ring is placed
    // again at its start with the new teacher, group or room, as one undo
    // step, or put back as it was when the placement is refused.
    void BPonerClick();
    // Entering a reassignment combo makes the picked session the stored one;
    // the room combo also lists the rooms free while it runs.
    void CombosLibEnter();
    void wwDBLookupComboDlgAulasLibEnter();

    // The unplaced list.
    void DataSourceSinColocarDataChange();
    void DBGridSinColocarRowChanged();
    void DBGridSinColocarMouseUp();

    // Free-text commands.
    void DBLookupComboDlgTextoDropDown();
    void DBLookupComboDlgTextoExit(int caja);
    void BCopiarTextoClick();
    void BLimpiarTextoClick();
    void BQuitarTextoClick();
    void BPonerTextoClick();

    QWidget *Panel2, *Panel3;
    QLabel *labHoras;
    QTabWidget *PageControl;
    QWidget *TabSesion, *TabTextoLibre;

    QLabel *labNomAsg, *labProf, *labGrup, *labAula, *labConex, *labConexFlex, *labBanda;
    QLabel *labProfVar, *labAulaVar, *labses, *labdh;
    QLabel *LReasignar;
    QLineEdit *wwDBLookupComboDlgProfesLib, *wwDBLookupComboDlgGruposLib, *wwDBLookupComboDlgAulasLib;
    QLabel *LSesSinColocar;
    RejillaInforme *DBGridSinColocar;
    QPushButton *BLimpiar, *BBuscaSesion, *BDisgregar, *BCopiar, *BQuitar, *BPoner;
    QLabel *LDistribucion;
    class DGConex *DGConex;
    QLabel *LTitSesEditada;
    QLabel *LSesEditada;
    QPushButton *BEditar;

    std::array<CajaTexto *, 5> DBLookupComboDlgTexto{};
    QLabel *LPonerEn;
    QLineEdit *wwDBLookupComboDlgProfesTexto, *wwDBLookupComboDlgGruposTexto, *wwDBLookupComboDlgAulasTexto;
    QLabel *LMarcoTexto;
    QComboBox *wwDBComboBoxMarcoTexto;
    QPushButton *BCopiarTexto, *BLimpiarTexto, *BPonerTexto, *BQuitarTexto;

    SelectorDatos *ListaProfesLib, *ListaGruposLib, *ListaAulasLib;
    SelectorDatos *ListaProfesTexto, *ListaGruposTexto, *ListaAulasTexto;

    dbase::Table TablaSinColocar;
    dbase::DataSource DataSourceSinColocar{&TablaSinColocar};

    // The session the window acts on (reassignment, splitting, search start).
    int SesionMostrada = -1;
    // The timetable the picked cell belongs to: Profes, Grupos or Aulas, and
    // the owner, day and half-hour of the cell.
    std::vector<Entidad> *TablaEntidad = nullptr;
    int IndiceEntidad = 0;
    int DiaCelda = 0;
    int HoraCelda = 0;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *crearPaginaSesion();
    QWidget *crearPaginaTexto();
    void abrirTablas();
    // The solution window on one of its six timetable pages.
    bool enPaginaHorario() const;
    // The combos applied to SesionMostrada.
    void aplicarReasignacion();
    void recargarSinColocar();
    // Writes the boxes and owners into TextoActual's record at pos; false
    // after telling the user an owner names nothing.
    bool escribirTexto(int pos);
    void mostrarTitularActual(const std::vector<Entidad> &tabla, int indice);
};

// 1: the next Actualizar rebuilds the list of unplaced sessions.
extern int RecargarSinColocar;
// 1 while the list's table is being refilled.
extern int LlenandoSinColocar;

// The window, created into FormInfoSesion when it is missing.
TFormInfoSesion &InfoSesion();
// The window when it exists.
TFormInfoSesion *InfoSesionAbierta();

// Writes the stored session into the window while it exists; installed by
// the program with the solution windows.
void MostrarSesionEditadaEnInfo();
