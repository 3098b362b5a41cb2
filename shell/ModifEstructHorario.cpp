/*
 * Shows a dialog with one row for periods and one for days, each a list of numbers with an insert
 * and a delete button. A click hands the list's text to EjecutarModifEstruct, which makes it a
 * 0-based position and calls the matching core worker, after which the dialog accepts. The lists
 * are filled once, in the constructor, from NumHoras and NumDias, so those must already describe
 * the timetable when the dialog is made.
 */
#include "shell/ModifEstructHorario.h"

#include "shell/Componentes.h"

#include "core/Estructura.h"
#include "core/ModifEstruct.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Replaces the entries with "1" to ultimo and selects the first. With ultimo below 1 the list
// stays empty and its current text too, which EjecutarModifEstruct then ignores.
void llenar(QComboBox *lista, int ultimo)
{
    lista->clear();
    for (int i = 1; i <= ultimo; ++i)
        lista->addItem(QString::number(i));
    lista->setCurrentIndex(0);
}

} // namespace

void EjecutarModifEstruct(void (*worker)(int), const QString &numero)
{
    // toInt clears valido for empty or non-numeric text, so the worker is not called. No range is
    // checked here: the numbers come from the lists, and "3" reaches the worker as 2.
    bool valido = false;
    const int n = numero.toInt(&valido);
    if (valido)
        worker(n - 1);
}

TFormModifEstructHorario::TFormModifEstructHorario(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormModifEstructHorario"));
    setWindowTitle(QStringLiteral("Modificar la estructura del horario"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    LTexto = componente<QLabel>(this, "LTexto",
                                QStringLiteral("Puede cambiar  el n\u00FAmero de d\u00EDas y de horas, pero tenga en cuenta "
                                               "que algunas sesiones pueden ser  quitadas. Es conveniente guardar el "
                                               "archivo antes de ejecutar esta acci\u00F3n"));
    LTexto->setWordWrap(true);

    Panel1 = componente<QWidget>(this, "Panel1");
    LHora = componente<QLabel>(Panel1, "LHora", QStringLiteral("Hora:"));
    CBHora = componente<QComboBox>(Panel1, "CBHora");
    BInsertarHora = componente<QPushButton>(Panel1, "BInsertarHora", QStringLiteral("Insertar "));
    BEliminarHora = componente<QPushButton>(Panel1, "BEliminarHora", QStringLiteral("Eliminar"));
    Panel2 = componente<QWidget>(this, "Panel2");
    LDia = componente<QLabel>(Panel2, "LDia", QStringLiteral("Dia:"));
    CBDia = componente<QComboBox>(Panel2, "CBDia");
    BInsertarDia = componente<QPushButton>(Panel2, "BInsertarDia", QStringLiteral("Insertar "));
    BEliminarDia = componente<QPushButton>(Panel2, "BEliminarDia", QStringLiteral("Eliminar"));
    BCancelar = componente<QPushButton>(this, "BCancelar", QStringLiteral("Cancelar"));

    // Both rows get the same layout from one loop. The tuples only copy pointers, so the members
    // must have been created above; each layout is owned by the panel it is built on.
    for (auto [panel, etiqueta, lista, insertar, eliminar] :
         {std::tuple{Panel1, LHora, CBHora, BInsertarHora, BEliminarHora},
          std::tuple{Panel2, LDia, CBDia, BInsertarDia, BEliminarDia}}) {
        auto *fila = new QHBoxLayout(panel);
        fila->addWidget(etiqueta);
        fila->addWidget(lista);
        fila->addWidget(insertar);
        fila->addWidget(eliminar);
    }
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(LTexto);
    columna->addWidget(Panel1);
    columna->addWidget(Panel2);
    columna->addWidget(BCancelar, 0, Qt::AlignRight);

    // One entry more than exists lets an insertion go after the last: with NumHoras at 6 the list
    // runs to 7, which the worker receives as 6.
    llenar(CBHora, NumHoras + 1);
    llenar(CBDia, NumDias + 1);

    // The lambdas drop the checked flag that clicked carries, which the handlers do not take.
    connect(BInsertarHora, &QPushButton::clicked, this, [this] { BInsertarHoraClick(); });
    connect(BEliminarHora, &QPushButton::clicked, this, [this] { BEliminarHoraClick(); });
    connect(BInsertarDia, &QPushButton::clicked, this, [this] { BInsertarDiaClick(); });
    connect(BEliminarDia, &QPushButton::clicked, this, [this] { BEliminarDiaClick(); });
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Every button closes the dialog with OK, also when its worker changed
// nothing.
void TFormModifEstructHorario::BInsertarHoraClick()
{
    EjecutarModifEstruct(InsertarHora, CBHora->currentText());
    accept();
}

void TFormModifEstructHorario::BEliminarHoraClick()
{
    EjecutarModifEstruct(EliminarHora, CBHora->currentText());
    accept();
}

void TFormModifEstructHorario::BInsertarDiaClick()
{
    EjecutarModifEstruct(InsertarDia, CBDia->currentText());
    accept();
}

void TFormModifEstructHorario::BEliminarDiaClick()
{
    EjecutarModifEstruct(EliminarDia, CBDia->currentText());
    accept();
}
