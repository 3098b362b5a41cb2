/*
 * Keeps a line edit or a list and one field of a table's current row showing the same value. The
 * table's data-change notice leads to cargar, which puts the field's bytes into the control as
 * text. What the user types or picks goes the other way, through escribir into the row and through
 * terminar into a post. While escribir writes, m_cargando holds cargar back, so the two directions
 * don't feed each other.
 */
#include "dataentry/EnlaceCampo.h"

#include "shell/AvisoEntrada.h"
#include "shell/ErrorAplicacion.h"

#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Table.h"

#include <QComboBox>
#include <QLineEdit>

EnlaceCampo::EnlaceCampo(QLineEdit &edit, dbase::Table &tabla, QByteArray campo)
    : QObject(&edit), m_edit(&edit), m_tabla(tabla), m_campo(std::move(campo)), m_fuente(&tabla)
{
    // A null field stands for a change not tied to one field, so the control is read again; a
    // change to another field is passed over.
    m_fuente.onDataChange = [this](dbase::Field *f) {
        if (!f || f->name() == m_campo)
            cargar();
    };
    // textEdited comes from typing, not from setText, so the text that cargar shows is not written
    // back to the row.
    connect(&edit, &QLineEdit::textEdited, this, &EnlaceCampo::escribir);
    connect(&edit, &QLineEdit::editingFinished, this, &EnlaceCampo::terminar);
    cargar();
}

EnlaceCampo::EnlaceCampo(QComboBox &lista, dbase::Table &tabla, QByteArray campo)
    : QObject(&lista), m_lista(&lista), m_tabla(tabla), m_campo(std::move(campo)), m_fuente(&tabla)
{
    m_fuente.onDataChange = [this](dbase::Field *f) {
        if (!f || f->name() == m_campo)
            cargar();
    };
    connect(&lista, &QComboBox::textActivated, this, [this](const QString &texto) {
        escribir(texto);
        terminar();
    });
    cargar();
}

void EnlaceCampo::cargar()
{
    if (m_cargando)
        return;
    QString texto;
    try {
        if (m_tabla.isActive() && !m_tabla.isEmpty())
            texto = fromCp1252(m_tabla.fieldByName(m_campo).asBytes());
    } catch (const dbase::DatabaseError &) {
        // Only the edit's text is shown blank: nothing is written here.
    }
    // Setting an equal text again would still move the cursor to the end, so it is skipped.
    if (m_edit && texto != m_edit->text())
        m_edit->setText(texto);
    if (m_edit)
        ajustarAncho();
    if (m_lista)
        m_lista->setCurrentText(texto);
}

void EnlaceCampo::escribir(const QString &texto)
{
    m_cargando = true;
    try {
        if (m_tabla.isActive() && !m_tabla.isEmpty()) {
            // A row already being edited or inserted goes on as it is; only a browsed one has to
            // enter editing before the field takes bytes.
            if (m_tabla.state() == dbase::Table::State::Browse)
                m_tabla.edit();
            m_tabla.fieldByName(m_campo).setBytes(toCp1252(texto));
        }
    } catch (const dbase::AbortOperation &) {
    } catch (const dbase::DatabaseError &error) {
        // The row keeps its value; a number field tells what it takes.
        m_cargando = false;
        // The flag is already down here: with it up, the cargar below would return at once and the
        // refused text would stay in the control.
        const dbase::Field *f = m_tabla.findField(m_campo);
        if (f && (f->type() == dbase::FieldType::Numeric || f->type() == dbase::FieldType::Float))
            avisarNoCabe(*f);
        else
            MostrarErrorAplicacion(error.message());
        cargar();
    }
    m_cargando = false;
}

// A text field takes no more characters than its table field holds.
void EnlaceCampo::ajustarAncho()
{
    try {
        if (!m_tabla.isActive())
            return;
        const dbase::Field &f = m_tabla.fieldByName(m_campo);
        if (f.type() == dbase::FieldType::Character)
            m_edit->setMaxLength(f.size());
    } catch (const dbase::DatabaseError &) {
        // A table without the field: the edit stays as it is.
    }
}

void EnlaceCampo::avisarNoCabe(const dbase::Field &f)
{
    AvisarNoAdmite(f.displayLabel().isEmpty() ? QString::fromLatin1(m_campo) : f.displayLabel(),
                   NumerosAdmitidos(f.size(), f.decimals()));
}

void EnlaceCampo::terminar()
{
    try {
        if (m_tabla.isActive() && m_tabla.state() != dbase::Table::State::Browse)
            m_tabla.post();
    } catch (const dbase::AbortOperation &) {
    } catch (const dbase::DatabaseError &error) {
        // A row that can't be posted is given up as a whole, and the cargar at the end brings back
        // the value the table then has.
        m_tabla.cancel();
        MostrarErrorAplicacion(error.message());
    }
    cargar();
}
