#pragma once

// The level-and-course picker of a grid's pair of columns: a list of the
// rows of NivCur.dbf ("ESO  2"), the picked one filling both columns of the
// row at once through PonerNivCur.

#include <QString>

class QComboBox;
class QWidget;
namespace dbase {
class TableModel;
}

// The list, named nombre, filled from NivCur.dbf (made first when closed).
QComboBox *CrearSelectorNivCur(QWidget *parent, const QString &nombre);
// The row picked in lista into row fila of modelo's table, its level into
// campoNivel and its course into campoCurso, and the row posted; nothing
// when no row is picked. A row the table refuses is cancelled.
void PonerNivCurElegido(const QComboBox &lista, dbase::TableModel &modelo, int fila, const char *campoNivel,
                        const char *campoCurso);
