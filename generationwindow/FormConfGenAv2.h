#pragma once

// The weights editor of the advanced generation: the named weight sets of
// the weights table, one row at a time, with a navigator to move among
// them, add one or delete one. It opens on the set in force.

#include "platform/dbase/DataSource.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
namespace dbase {
class Table;
}

class TFormConfGenAv2 : public QDialog
{
    Q_OBJECT

public:
    // Opens the weights table when it is closed and makes current the
    // first row whose weights are PesosGeneracion, or the first row. The
    // data module must exist.
    explicit TFormConfGenAv2(QWidget *owner);
    // Closes the table again when the dialog opened it.
    ~TFormConfGenAv2() override;

    // Posts the row being edited or inserted and closes the dialog.
    void BOKClick();
    // Closing otherwise leaves the row in force as it was.
    void reject() override;

    QLabel *LDescrip;
    QLineEdit *wwDBEditDescrip;
    QLabel *LHuecos, *LProhib, *LPrefer, *LAlter, *LPonder;
    QSpinBox *wwDBSpinEditHuecos, *wwDBSpinEditProhib, *wwDBSpinEditPrefer, *wwDBSpinEditAlter,
        *wwDBSpinEditPonder;
    QLabel *LPeso;
    QWidget *wwDBNavigator1;
    QPushButton *BOK;

    dbase::DataSource DataSourceConfGen;

private:
    struct Peso
    {
        QSpinBox *editor;
        const char *columna;
    };
    std::array<Peso, 5> pesos() const;
    dbase::Table &tabla() const;
    void FormCreate();
    void mostrarFila();
    // A control the user changed: the row goes into edit (a first row is
    // appended to an empty table) and takes the control's value.
    void editar(const std::function<void(dbase::Table &)> &escribir);
    QWidget *crearNavegador();

    bool m_mostrando = false;
    bool m_editando = false;
    bool m_abrioTabla = false;
};
