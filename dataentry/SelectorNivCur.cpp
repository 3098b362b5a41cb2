/*
 * Lists the rows of NivCur in a combo box and copies the picked one into a row of a grid's table.
 * Each item keeps the record position of its row, which PonerNivCurElegido goes back to before
 * PonerNivCur reads level and course, so a list made before NivCur was rebuilt may point at other
 * rows.
 */
#include "dataentry/SelectorNivCur.h"

#include "dataentry/TablasDatos.h"

#include "shell/ErrorAplicacion.h"

#include "database/DataMod.h"

#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/TableModel.h"

#include <QComboBox>

QComboBox *CrearSelectorNivCur(QWidget *parent, const QString &nombre)
{
    auto *lista = new QComboBox(parent);
    lista->setObjectName(nombre);
    dbase::Table &nivcur = DataMod->TablaNivCur;
    // On a database error the message is shown and the list is still returned, with the items
    // added so far.
    try {
        if (!nivcur.isActive())
            CrearNivCur(1);
        for (nivcur.first(); !nivcur.eof(); nivcur.next())
            lista->addItem(fromCp1252(nivcur.fieldByName("NIVEL").asBytes()) + QStringLiteral("  ")
                               + fromCp1252(nivcur.fieldByName("CURSO").asBytes()),
                           nivcur.position());
    } catch (const dbase::DatabaseError &error) {
        MostrarErrorAplicacion(error.message());
    }
    return lista;
}

void PonerNivCurElegido(const QComboBox &lista, dbase::TableModel &modelo, int fila, const char *campoNivel,
                        const char *campoCurso)
{
    if (lista.currentIndex() < 0)
        return;
    dbase::Table &tabla = modelo.table();
    try {
        DataMod->TablaNivCur.setPosition(lista.currentData().toInt());
        tabla.setPosition(fila);
        PonerNivCur(tabla, campoNivel, campoCurso);
        tabla.post();
    } catch (const dbase::AbortOperation &) {
        // An abort undoes the edit silently; a DatabaseError also shows its message.
        tabla.cancel();
    } catch (const dbase::DatabaseError &error) {
        tabla.cancel();
        MostrarErrorAplicacion(error.message());
    }
}
