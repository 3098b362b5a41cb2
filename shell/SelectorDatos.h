#pragma once

// The pickers of the data grids: a drop-down edit in a grid cell whose button
// opens a searchable list of the valid abbreviations, and writes the chosen
// one into the cell. One dialog serves every picker: its list table, filter,
// columns and two optional user buttons are set by the picker's owner at run
// time.

#include <QByteArray>
#include <QDialog>
#include <QString>
#include "shell/GridDatos.h"

#include <functional>
#include <optional>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
namespace dbase {
class Table;
class TableModel;
}

struct ColumnaSelector
{
    QByteArray campo;
    QString titulo;
};

// What one picker offers; the owner may switch its list and filter it.
class SelectorDatos : public QObject
{
    Q_OBJECT

public:
    SelectorDatos(const QString &nombre, const QString &titulo, dbase::Table &lista,
                  std::vector<ColumnaSelector> columnas, QObject *parent);

    QString titulo() const { return m_titulo; }
    void setTitulo(const QString &titulo) { m_titulo = titulo; }
    dbase::Table &lista() const { return *m_lista; }
    // The table the list shows from now on.
    void setLista(dbase::Table &lista) { m_lista = &lista; }
    const std::vector<ColumnaSelector> &columnas() const { return m_columnas; }
    // The captions of the two user buttons; an empty one hides its button.
    QString boton1, boton2;
    // The state the owner keeps between presses of a user button.
    int Tag = 0;
    // The field written into the cell: ABREV in every list but the concert types'.
    QByteArray campoClave = "ABREV";
    // Whether the dialog lets the user choose the field searched.
    bool eligeCampo = false;

    // When the picker's editor opens in a cell, and when a user button is pressed.
    std::function<void()> alEntrar;
    std::function<void(dbase::Table &)> alBoton1, alBoton2;

    // The modal list; the key of the row chosen, or nothing after Cancel.
    std::optional<QString> elegir(QWidget *padre, const QString &actual);
    // The list shows the rows of its table again (after a filter change).
    void repintar();

private:
    QString m_titulo;
    dbase::Table *m_lista;
    std::vector<ColumnaSelector> m_columnas;
    class DialogoSelector *m_dialogo = nullptr;
};

// A typed abbreviation whose "..." opens the list of selector and takes the
// row chosen.
QLineEdit *EditConSelector(QWidget *padre, const char *nombre, SelectorDatos *selector);

struct TextosBusqueda
{
    QString buscarPor = QStringLiteral("Buscar &por");
    QString buscarCaracteres = QStringLiteral("&Buscar caracteres");
};

// The modal list of a picker.
class DialogoSelector : public QDialog
{
    Q_OBJECT

public:
    DialogoSelector(SelectorDatos &selector, QWidget *parent);
    ~DialogoSelector() override;

    // The labels of the search, in the language of the data-entry window.
    static inline TextosBusqueda Textos;

    // Shows the picker's table as it is now.
    void mostrarLista();
    // The key of the current row; empty when the list is empty.
    QString elegido() const;
    // Moves to the first row whose search field begins with texto.
    void buscar(const QString &texto);

    QLineEdit *Busqueda = nullptr;
    QComboBox *CampoBusqueda = nullptr;
    QTableView *Lista = nullptr;
    QPushButton *UserButton1 = nullptr;
    QPushButton *UserButton2 = nullptr;

private:
    SelectorDatos &m_selector;
    std::unique_ptr<dbase::TableModel> m_modelo;
};

// The cell editors of a data grid: a picker for the columns that have one.
class DelegadoSelectores : public DelegadoDatos
{
    Q_OBJECT

public:
    // The picker of a column by its field name, null when it has none.
    using Busca = std::function<SelectorDatos *(const QByteArray &campo)>;
    DelegadoSelectores(Busca busca, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

protected:
    // The field of a column of the grid's model.
    static QByteArray campoDe(const QModelIndex &index);

private:
    Busca m_busca;
};
