#pragma once

// The row buttons over a table and its search dialog: first, previous,
// next and last row, and a dialog that finds a row of the table's list
// copy by abbreviation or name and moves the table there.

#include <QDialog>
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace dbase {
class Table;
}

class DialogoBuscarTabla : public QDialog
{
    Q_OBJECT

public:
    // lista: the list copy shown (ABREV and a name field, its rows in
    // order); destino: the table moved to the chosen row's ABREV.
    DialogoBuscarTabla(QWidget *parent, dbase::Table &lista, dbase::Table &destino, const QByteArray &campoNombre);

    QLineEdit *EditBuscar;
    QListWidget *ListaFilas;

    // The first row whose abbreviation or name begins with the text typed,
    // without regard to case.
    void Buscar(const QString &texto);
    void accept() override;

private:
    dbase::Table &m_destino;
};

class NavegadorTabla : public QWidget
{
    Q_OBJECT

public:
    // The search button opens a DialogoBuscarTabla named nombreBusqueda
    // with that caption over lista; without a list it does nothing.
    NavegadorTabla(QWidget *parent, dbase::Table &tabla, dbase::Table *lista, const QByteArray &campoNombre,
                   const char *nombreBusqueda, const QString &tituloBusqueda);

    void ponerTituloBusqueda(const QString &titulo) { m_tituloBusqueda = titulo; }

private:
    void mover(void (*movimiento)(dbase::Table &));
    void buscar();

    dbase::Table &m_tabla;
    dbase::Table *m_lista;
    QByteArray m_campoNombre;
    const char *m_nombreBusqueda;
    QString m_tituloBusqueda;
};
