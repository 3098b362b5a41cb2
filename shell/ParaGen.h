#pragma once

// The general parameters of the timetable: the shape of the week, the cuts,
// the option flags of the data and, on the right, the clock times and names
// of the periods of each time frame.

#include "shell/ParametrosGenerales.h"

#include "platform/dbase/Table.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QWidget;
namespace dbase {
class TableModel;
}

// Answers its callers through its result: ParametrosAceptados, ParametrosOtraVez
// (show it again), any other value when nothing was accepted.
class TFormParaGen : public QDialog
{
public:
    // Runs FormCreate: the controls show the values in force and the four
    // time-frame tables are made anew. The data module must exist.
    explicit TFormParaGen(QWidget *owner);
    ~TFormParaGen() override;

    void CBUsarBandasClick();
    void BEstructHorClick();
    void BOKClick();

    // The time-frame tables from the core, with their titles in the current language.
    void CargarMarcos();
    // The edited time frames back into the core.
    void GuardarMarcos();
    // Yellow while the value typed into grid does not fit its mask.
    void DBGridCheckValue(QTableView *grid, bool pasa);

    // The controls' values, as BOKClick applies them.
    ValoresParametros Valores() const;

    QSpinBox *EdDias;
    QSpinBox *EdHoras;
    std::array<QSpinBox *, NumCortes> EdCortes;
    QSpinBox *EdMaxHoras;
    QSpinBox *EdMinHoras;
    QCheckBox *CBMediasHoras;
    QCheckBox *CBPrGrAs;
    QCheckBox *CBProfIndet;
    QCheckBox *CBAulaIndet;
    QCheckBox *CBAulasAlter;
    QCheckBox *CBConexFlex;
    QCheckBox *CBMacrosPref;
    QCheckBox *CBUsarBandas;
    QCheckBox *CBUsarNombresAsig;
    QCheckBox *CBUsarConcierto;
    QCheckBox *CBNoNuevosNomasgProfGrupAula;
    QPushButton *BEstructHor;
    QPushButton *BOK;
    QPushButton *BCancelar;
    QTabWidget *PageControl;
    QWidget *TSMarco0;
    QWidget *TSMarco1;
    QTableView *DBGridHorat1;
    QTableView *DBGridDiasHoras1;
    QTableView *DBGridHorat2;
    QTableView *DBGridDiasHoras2;

    dbase::Table THorat1;
    dbase::Table THorat2;
    dbase::Table TDiasHoras1;
    dbase::Table TDiasHoras2;

    // Closing the window answers ParametrosRechazados.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void FormCreate();
    void ponerValores(const ValoresParametros &valores);
    // The tables in the order they are filled and read back.
    std::array<dbase::Table *, 4> tablas();
    std::array<QTableView *, 4> rejillas() const;

    std::array<std::unique_ptr<dbase::TableModel>, 4> m_modelos;
};

// The dialog in hand while one exists.
extern TFormParaGen *FormParaGen;
