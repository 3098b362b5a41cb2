#pragma once

// The templates window: the template in use, new templates, and the subject
// names and course subjects of the template in hand.

#include "platform/dbase/DataSource.h"
#include "platform/dbase/Table.h"

#include <QDialog>

#include <memory>

class MuestraColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QWidget;
namespace dbase {
class TableModel;
}

class TMarcoPlanti : public QDialog
{
public:
    // Opens the template NombrePlantilla names, or the first one listed;
    // NombrePlantilla changes only when the user picks or creates one. With
    // no template folder only "Crear Plantilla" and "Salir" act. The data
    // module must exist.
    explicit TMarcoPlanti(QWidget *owner);
    // Keeps the splitter positions and closes the templates database.
    ~TMarcoPlanti() override;

    void cbPlantillasChange();
    // Asks for a name and runs CrearPlantillaNombrada.
    void BCrearPlantillaClick();
    // A template of that name (an existing one will do) with the base files it
    // lacks becomes the current one; a name that cannot be a folder does nothing.
    void CrearPlantillaNombrada(const QString &nombre);
    void BColorAsigClick();
    void MInsertarClick();
    void MSuprimirLineaClick();
    void TabNomAsgEnter();
    void TabCursosEnter();
    void DataSourceNomAsgPlDataChange();
    void DatSourceNivCurPlDataChange();
    void DBGridPlCellChanged(QTableView *grid);
    void DBGridAsigCurPlEnter();

    // N 1, 2, 3 ... in the current order of TablaPlantiActual.
    void Renumerar();
    void InsertarLinea();
    void BorrarLinea();
    void TraducirColumnas();

    QWidget *Panel1;
    QLabel *Label1;
    QComboBox *cbPlantillas;
    QPushButton *BCrearPlantilla;
    QPushButton *BSalir;
    QTabWidget *PageControl;
    QWidget *TabNomAsg;
    QSplitter *SplitNomAsgPl;
    QTableView *DBGridNomAsgPl;
    QPushButton *BColorAsig;
    MuestraColor *ShapeMuestra;
    MuestraColor *ShapeMuestraSolido;
    QLabel *LabelMuestra;
    QLabel *LabelMuestraSolido;
    QWidget *TabCursos;
    QLabel *LNivel;
    QLineEdit *EditNivel;
    QLabel *LCurso;
    QLineEdit *EditCurso;
    QWidget *NavNivCurPl;
    QSplitter *SplitCursosPl;
    QTableView *DBGridAsigCurPl;
    QMenu *PopupMenu;
    QAction *MInsertar;
    QAction *MSuprimirLinea;

    dbase::DataSource DataSourceNomAsgPl;
    dbase::DataSource DatSourceNivCurPl;
    dbase::DataSource DataSourceAsigCurPl;
    // The table the window's commands work on: TablaNomAsgPl on the first page, TablaAsigCurPl on the second.
    dbase::Table *TablaPlantiActual = nullptr;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void abrir(const QString &nombre);
    void cambioDePagina(int pagina);
    void filtrarCurso();
    void mostrarCurso();
    QWidget *crearNavegador(QWidget *padre);

    std::unique_ptr<dbase::TableModel> m_modeloNomAsg;
    std::unique_ptr<dbase::TableModel> m_modeloAsigCur;
    dbase::Table::Bookmark m_marca;
};

// The window while it exists.
extern TMarcoPlanti *MarcoPlanti;

// The character '"' typed into the course subjects stands for a half: '½'.
QString ConMedias(QString texto);
