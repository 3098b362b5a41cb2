#pragma once

// The session editor: a modal dialog opened on a timetable cell or a report
// row. Its Sesión page shows the stored session among the class lines of
// its connection, reassigns an unplaced session's teacher, group or room,
// steps to the next session of the line, searches another, splits one of
// several units, and on closing gives a session whose teacher is to be
// chosen its teachers; its Texto libre page writes the clicked cell's free
// text.

#include "core/Registros.h"

#include "platform/dbase/DataSource.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <vector>

class CajaTexto;
class DGConex;
class QColor;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class RejillaInforme;
class SelectorDatos;

class TFormEditarSesion1 : public QDialog
{
    Q_OBJECT

public:
    explicit TFormEditarSesion1(QWidget *owner);
    ~TFormEditarSesion1() override;

    // Cargar, then TraducirTextos: the opener runs it once the cell is set.
    void FormActivate();
    // The class-line grid's titles and the lookup lists' captions in the
    // current language.
    void TraducirTextos();
    // Loads the stored session (SesionEditada) and free text (TextoEditado)
    // into the pages and selects the class lines of the session's connection.
    void Cargar();
    void MostrarSesion();
    void MostrarTexto();
    void AplicarReasignacion();

    void DataSourceAsigEditSesDataChange();
    // The colours of a class-line cell of column campo holding valor.
    static void DBGridAsigCalcCellColors(const QByteArray &campo, const QByteArray &valor, QColor &fondo,
                                         QColor &fuente);
    void BOtraSesionClick();
    void BOtraAsigClick();
    void BLimpiarClick();
    void BDisgregarClick();
    void BAyudaClick();
    void BCerrarClick();
    void wwDBLookupComboDlgTextoExit(int caja);
    void BOKTextosClick();

    QTabWidget *PageControl;
    QWidget *TabSesion, *TabTextoLibre;

    QLabel *labNomAsg, *labProf, *labGrup, *labAula, *labSesion, *labTipo;
    QLabel *labProfVar, *labAulaVar, *labses, *labdh;
    QWidget *Panel2;
    QLineEdit *wwDBLookupComboDlgProfesLib, *wwDBLookupComboDlgGruposLib, *wwDBLookupComboDlgAulasLib;
    RejillaInforme *DBGridAsig;
    QLabel *LDistribucion;
    class DGConex *DGConex;
    QPushButton *BOtraSesion, *BLimpiar, *BBuscaSesion, *BCerrar, *BDisgregar, *BAyuda;

    std::array<CajaTexto *, 5> wwDBLookupComboDlgTexto{};
    QLineEdit *wwDBLookupComboDlgProfesTexto, *wwDBLookupComboDlgGruposTexto, *wwDBLookupComboDlgAulasTexto;
    QPushButton *BOKTextos, *BCancelarTextos;

    SelectorDatos *ListaProfesLib, *ListaGruposLib, *ListaAulasLib;
    SelectorDatos *ListaProfesTexto, *ListaGruposTexto, *ListaAulasTexto;

    int SesionMostrada = -1;
    std::vector<Entidad> *TablaEntidad = nullptr;
    int IndiceEntidad = 0;
    int DiaCelda = 0;
    int HoraCelda = 0;

private:
    QWidget *crearPaginaSesion();
    QWidget *crearPaginaTexto();
    void ponerTitulos(bool deConstructor);
    void abrirTablas();
    void verLineas(bool visibles);

    dbase::DataSource DataSourceAsigEditSes;
};

// 1 while the editor positions its class-line grid: the grid's row changes
// are then not the user's.
extern int LlenandoEditor;
// The editor while it is open.
extern QPointer<TFormEditarSesion1> FormEditarSesion1;

// The solution windows' Editar commands open this editor from now on.
void InstalarEditorSesion();
