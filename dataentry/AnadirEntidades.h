#pragma once

// Adding many rooms or teachers at once: "Añadir aulas" and "Añadir
// profesores". Each shows an editing copy of the whole working table, in
// which the user types rows or adds numbered blocks that share an
// abbreviation and a name prefix; OK writes every row of the copy back into
// the working table, matched by abbreviation, through a table object of its
// own, so the data module's row events do not run. A new row's core record
// stays free until the data-entry window commits the table after the dialog.

#include <QByteArrayList>
#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
struct Entidad;
namespace dbase {
class Table;
class TableModel;
}

class FormAnadirEntidades : public QDialog
{
    Q_OBJECT

public:
    ~FormAnadirEntidades() override;

    // "Añadir este bloque": EdNumProf rows added to the editing copy, each
    // with the lowest number whose abbreviation neither the working file
    // nor the copy holds.
    void BAnadirBloqueClick();
    // OK: every row of the copy into the working file. When the new rows do
    // not all find a free record (or room in the file), the user is told how
    // many find none, nothing is written and false comes back.
    bool BOKClick();

    QSpinBox *EdNumProf = nullptr;
    QLineEdit *EdAbrevEmpieza = nullptr;
    QLineEdit *EdNombreEmpieza = nullptr;
    QTableView *Grid = nullptr;
    QPushButton *BAnadirBloque = nullptr;
    QPushButton *BOK = nullptr;
    QPushButton *BCancelar = nullptr;

protected:
    // What sets the twins apart.
    struct Clase
    {
        const char *nombre;
        const char *titulo;
        int ayuda;
        const char *explica;
        const char *etiquetaNumero;
        const char *archivo;
        dbase::Table &trabajo;
        dbase::Table &copia;
        const std::vector<Entidad> &registros;
        int limite;
        // The fields besides ABREV carried into the copy and back.
        QByteArrayList campos;
    };
    struct Columna
    {
        const char *campo;
        int ancho;
        const char *titulo;
    };

    FormAnadirEntidades(Clase clase, QWidget *owner);

    // The label and control of one block parameter, below the number.
    void anadirParametro(const char *nombreEtiqueta, const char *etiqueta, QWidget *control);
    // Ends the construction once the block parameters stand: the working
    // table's lone nameless row goes, the copy is filled, the grid shows
    // columnas. False when the copy stopped at the limit before the table's end.
    bool abrir(std::initializer_list<Columna> columnas);
    // The fields of a block row besides ABREV, NOMBRE, CUAD1 and CUAD2.
    virtual void camposDeBloque(dbase::Table &copia) = 0;

    dbase::Table &copia() const { return m_clase.copia; }

private:
    // A table object of the dialog's own on the working file, in ABREV order.
    std::unique_ptr<dbase::Table> abrirTrabajo() const;
    void crearNavegador(QWidget *padre, QLayout *fila);

    Clase m_clase;
    QFormLayout *m_parametros = nullptr;
    std::unique_ptr<dbase::TableModel> m_modelo;
};

class TFormAnadirAulas : public FormAnadirEntidades
{
    Q_OBJECT

public:
    explicit TFormAnadirAulas(QWidget *owner);

    // The grid's column titles from the current language.
    void TitulosColumnas();

    QLineEdit *EdEdificio = nullptr;
    QSpinBox *EdMaxAlumAula = nullptr;

private:
    void camposDeBloque(dbase::Table &copia) override;
};

class TFormAnadirProfes : public FormAnadirEntidades
{
    Q_OBJECT

public:
    explicit TFormAnadirProfes(QWidget *owner);
    ~TFormAnadirProfes() override;

    // A department chosen or typed: the prefixes follow it.
    void wwDBLookupDepartProfChange();

    QComboBox *wwDBLookupDepartProf = nullptr;

private:
    void camposDeBloque(dbase::Table &copia) override;
    // Before a row of the copy is written: the box's department is among the departments.
    void DataSourceProfTempUpdateData();
};

// The open dialogs, while they run.
extern TFormAnadirAulas *FormAnadirAulas;
extern TFormAnadirProfes *FormAnadirProfes;
