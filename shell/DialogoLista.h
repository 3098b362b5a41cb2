#pragma once

// A list of the rows of a working table in which the user picks any number
// of them, as the preference window's paste-into offers teachers, groups or
// rooms.

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <span>
#include <vector>

class QPushButton;
class QTableView;

namespace dbase {
class Table;
class TableModel;
} // namespace dbase

// One column of the list: a field of the table, its width in characters and
// its title.
struct ColumnaLista
{
    const char *campo;
    int ancho;
    const char *titulo;
};

class DialogoLista : public QDialog
{
    Q_OBJECT

public:
    // Shows the columns of tabla, opening it when it is closed; the table's
    // fields get back their own display when the dialog goes.
    DialogoLista(QWidget *owner, const char *nombre, const QString &titulo, dbase::Table &tabla,
                 std::span<const ColumnaLista> columnas);
    ~DialogoLista() override;

    // The rows chosen, from 0, in the order the user chose them.
    const std::vector<int> &FilasElegidas() const { return m_elegidas; }
    // The text of campo in each chosen row, in that order; the table's cursor
    // goes to each row in turn.
    std::vector<QByteArray> Elegidas(const char *campo) const;

    QTableView *Rejilla;
    QPushButton *BOK;
    QPushButton *BCancelar;

private:
    struct Presentacion
    {
        bool visible;
        QString titulo;
        int ancho;
    };

    void seleccionCambiada();

    dbase::Table &m_tabla;
    bool m_abierta;
    std::vector<Presentacion> m_presentacion;
    dbase::TableModel *m_modelo;
    std::vector<int> m_elegidas;
};
