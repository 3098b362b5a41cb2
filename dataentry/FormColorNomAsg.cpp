/*
 * Shows the colours of the current row of whichever table the page has on view, and lets the user
 * change them. The table is asked for through a callback at each use and not kept, so the panel
 * follows a change of page. Both the button and MostrarFila go through tablaConFilas first.
 */
#include "dataentry/FormColorNomAsg.h"

#include "shell/Componentes.h"
#include "shell/FormColor.h"
#include "shell/MuestraColor.h"

#include "database/Protegido.h"

#include "platform/dbase/Table.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormColorNomAsg::TFormColorNomAsg(QWidget *owner, std::function<dbase::Table *()> tablaActual)
    : QWidget(owner), m_tablaActual(std::move(tablaActual))
{
    setObjectName(QStringLiteral("FormColorNomAsg"));
    resize(129, 201);
    Panel1 = componente<QWidget>(this, "Panel1");
    BColorAsig = componente<QPushButton>(Panel1, "BColorAsig", QStringLiteral("Color"));
    Panel2 = componente<QWidget>(Panel1, "Panel2");
    CrearMuestras(*Panel2, LabelMuestra, LabelMuestraSolido, ShapeMuestra, ShapeMuestraSolido);
    Panel2->setFixedHeight(40);
    auto *columna = new QVBoxLayout(Panel1);
    columna->addWidget(BColorAsig);
    columna->addWidget(Panel2);
    columna->addStretch();
    auto *todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->addWidget(Panel1);
    connect(BColorAsig, &QPushButton::clicked, this, [this] { BColorAsigClick(); });
}

// Gives null for a missing callback, no table, a closed table or an empty one. The result starts
// false, so it stays null if the check throws.
dbase::Table *TFormColorNomAsg::tablaConFilas() const
{
    dbase::Table *tabla = m_tablaActual ? m_tablaActual() : nullptr;
    bool conFilas = false;
    protegido([&] { conFilas = tabla && tabla->isActive() && !tabla->isEmpty(); });
    return conFilas ? tabla : nullptr;
}

void TFormColorNomAsg::BColorAsigClick()
{
    dbase::Table *tabla = tablaConFilas();
    if (!tabla)
        return;
    // Posting the row lets the page carry it into the core.
    if (const std::optional<ColoresFila> elegidos = ElegirColoresFila(this, *tabla))
        PonerMuestras(*ShapeMuestra, *ShapeMuestraSolido, *elegidos);
}

void TFormColorNomAsg::MostrarFila()
{
    if (dbase::Table *tabla = tablaConFilas())
        MuestrasDeFila(*ShapeMuestra, *ShapeMuestraSolido, *tabla);
}
