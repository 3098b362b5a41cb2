#pragma once

// The row buttons over a table and its search dialog: first, ten back,
// previous, next, ten on and last row, a mark to come back to, and a dialog
// that finds a row of the table's list copy by abbreviation or name and
// moves the table there.

#include "platform/dbase/Table.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;

class DialogoBuscarTabla : public QDialog
{
    Q_OBJECT

public:
    // lista: the list copy shown (the key field campoClave and a name
    // field, its rows in order); destino: the table moved to the chosen
    // row's key.
    DialogoBuscarTabla(QWidget *parent, dbase::Table &lista, dbase::Table &destino, const QByteArray &campoNombre,
                       const QByteArray &campoClave = "ABREV");

    QLineEdit *EditBuscar;
    QListWidget *ListaFilas;

    // The first row whose abbreviation or name begins with the text typed,
    // without regard to case.
    void Buscar(const QString &texto);
    void accept() override;

private:
    dbase::Table &m_destino;
    QByteArray m_campoClave;
};

class NavegadorTabla : public QWidget
{
    Q_OBJECT

public:
    // The buttons a navigator shows, in this order.
    enum Boton {
        Primero = 1 << 0,
        Retroceder10 = 1 << 1,
        Anterior = 1 << 2,
        Siguiente = 1 << 3,
        Avanzar10 = 1 << 4,
        Ultimo = 1 << 5,
        Marcar = 1 << 6,
        IrAMarca = 1 << 7,
        Buscar = 1 << 8,
    };
    static constexpr int BotonesBasicos = Primero | Anterior | Siguiente | Ultimo | Buscar;
    static constexpr int TodosLosBotones = BotonesBasicos | Retroceder10 | Avanzar10 | Marcar | IrAMarca;

    // The search button opens a DialogoBuscarTabla named nombreBusqueda
    // with that caption over lista; without a list it does nothing.
    NavegadorTabla(QWidget *parent, dbase::Table &tabla, dbase::Table *lista, const QByteArray &campoNombre,
                   const char *nombreBusqueda, const QString &tituloBusqueda, int botones = BotonesBasicos);

    void ponerTituloBusqueda(const QString &titulo) { m_tituloBusqueda = titulo; }
    // The field the search dialog lists and finds rows by; ABREV unless set.
    void ponerCampoClave(const QByteArray &campo) { m_campoClave = campo; }
    // Opens the search dialog; whether the user confirmed it.
    bool buscar();
    // The hint of a button.
    void ponerPista(Boton boton, const QString &pista);
    // After the search dialog closed.
    std::function<void()> trasBuscar;

private:
    void mover(const std::function<void(dbase::Table &)> &movimiento);

    dbase::Table &m_tabla;
    dbase::Table *m_lista;
    QByteArray m_campoNombre;
    QByteArray m_campoClave = "ABREV";
    const char *m_nombreBusqueda;
    QString m_tituloBusqueda;
    dbase::Table::Bookmark m_marca;
};
