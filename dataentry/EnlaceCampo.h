#pragma once

// A line edit of a detail panel tied to one field of a table's current row:
// it shows the row's value as the row changes, and what the user types goes
// into the row at once (the table's data-change handlers see each key); the
// row is posted when the edit is left. A text field takes no more characters
// than it holds; an entry a number field cannot hold is refused with a
// message. A list of fixed values works alike.

#include "platform/dbase/DataSource.h"

#include <QByteArray>
#include <QObject>

class QComboBox;
class QLineEdit;
namespace dbase {
class Field;
class Table;
}

class EnlaceCampo : public QObject
{
public:
    EnlaceCampo(QLineEdit &edit, dbase::Table &tabla, QByteArray campo);
    // A list of fixed values: the one picked is written and posted at once.
    EnlaceCampo(QComboBox &lista, dbase::Table &tabla, QByteArray campo);

private:
    void cargar();
    void escribir(const QString &texto);
    void terminar();
    void ajustarAncho();
    void avisarNoCabe(const dbase::Field &campo);

    QLineEdit *m_edit = nullptr;
    QComboBox *m_lista = nullptr;
    dbase::Table &m_tabla;
    QByteArray m_campo;
    dbase::DataSource m_fuente;
    bool m_cargando = false;
};
