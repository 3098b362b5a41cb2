/*
 * Lets the user choose a subject by its abbreviation and previews that subject's timetable. The
 * menu command opens the dialog modally; its OK button builds the timetable's data from the text
 * of the edit, passes the resulting name and line count to the report, previews it and then closes
 * the dialog. Errors of the table and report layers are caught on the way and shown as messages.
 */
#include "printing/FormSelecAsig.h"

#include "printing/FormHorarioPorAsig.h"
#include "printing/HorarioAsignatura.h"

#include "database/DataMod.h"
#include "platform/Cp1252.h"
#include "platform/EjecutorDialogo.h"
#include "platform/dbase/DbError.h"
#include "platform/report/ReportError.h"
#include "shell/ErrorAplicacion.h"
#include "shell/Main.h"
#include "shell/SelectorDatos.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSelecAsig *FormSelecAsig = nullptr;

TFormSelecAsig::TFormSelecAsig(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSelecAsig"));
    setWindowTitle(QStringLiteral("Imprimir horario de asignatura"));
    setProperty("HelpContext", 6003);
    FormSelecAsig = this;

    LSelecAsig = new QLabel(QStringLiteral("Seleccionar una asignatura para imprimir su horario:"), this);
    LSelecAsig->setObjectName(QStringLiteral("LSelecAsig"));
    QFont negrita = LSelecAsig->font();
    negrita.setBold(true);
    LSelecAsig->setFont(negrita);
    LSelecAsig->setStyleSheet(QStringLiteral("color: #800000"));
    if (DataMod) {
        // The selector lists the records of a table of the data module, so it is made only when
        // that module exists.
        ListaNomAsg = new SelectorDatos(QStringLiteral("ListaNomAsg"), QStringLiteral("Nombres de asignaturas"),
                                        DataMod->TablaNomAsgList,
                                        {{"ABREV", QStringLiteral("ABREV")}, {"NOMBRE", QStringLiteral("NOMBRE")}}, this);
        ListaNomAsg->eligeCampo = true;
    }
    // Without a selector a plain edit takes its place, so the pointer is valid in both cases and
    // BOKClick can read its text without a test.
    wwDBLookupComboDlgNomAsg = ListaNomAsg ? EditConSelector(this, "wwDBLookupComboDlgNomAsg", ListaNomAsg)
                                           : new QLineEdit(this);
    wwDBLookupComboDlgNomAsg->setObjectName(QStringLiteral("wwDBLookupComboDlgNomAsg"));
    BOK = new QPushButton(QStringLiteral("OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    BCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    // The dialog closes whatever the outcome: BOKClick returns normally after an unknown
    // abbreviation and also after an error it has shown.
    connect(BOK, &QPushButton::clicked, this, [this] {
        BOKClick();
        accept();
    });
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *columna = new QVBoxLayout(this);
    columna->addWidget(LSelecAsig);
    columna->addWidget(wwDBLookupComboDlgNomAsg);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BOK);
    botones->addWidget(BCancel);
    columna->addLayout(botones);
}

TFormSelecAsig::~TFormSelecAsig()
{
    // Cleared only while it still points here, so destroying an older dialog does not wipe the
    // pointer of a newer one.
    if (FormSelecAsig == this)
        FormSelecAsig = nullptr;
}

void TFormSelecAsig::BOKClick()
{
    try {
        // The edit holds Unicode text, while the lookup takes the abbreviation in code page 1252.
        const std::optional<HorarioAsignatura> horario =
            CrearHorarioAsignatura(toCp1252(wwDBLookupComboDlgNomAsg->text()));
        if (!horario)
            return;
        NombreAsig = horario->NombreAsig;
        MaxLineas = horario->MaxLineas;
        // The report is local to this block and is destroyed as soon as preview returns or throws.
        TFormHorarioPorAsig informe(NombreAsig, MaxLineas);
        informe.QR.preview();
    } catch (const dbase::DatabaseError &error) {
        MostrarErrorAplicacion(error.message());
    } catch (const report::ReportError &error) {
        MostrarErrorAplicacion(error.message());
    }
}

void MHorarioAsignatClick(TMainForm &principal)
{
    // Being on the stack, the dialog is freed when the modal run ends, and its destructor resets
    // FormSelecAsig.
    TFormSelecAsig dialogo(&principal);
    TMainForm::TraducirForm(dialogo);
    EjecutarDialogo(dialogo);
}

void ConectarOrdenesImpresion(TMainForm &principal)
{
    // A main window without an action of this name is left as it is.
    if (auto *horario = principal.findChild<QAction *>(QStringLiteral("MHorarioAsignat"))) {
        QObject::connect(horario, &QAction::triggered, &principal, [&principal] { MHorarioAsignatClick(principal); });
        MarcarOrden(*horario);
        horario->setEnabled(true);
    }
}
