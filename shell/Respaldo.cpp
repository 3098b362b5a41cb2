/*
 * Times the automatic copy of the open document and builds the dialog for its name and interval.
 * One RelojRespaldo carries the state: IniciarRelojRespaldo must run on it first, because
 * ComprobarRespaldo calls its clock function without testing it. Each check then compares the
 * clock with the two stored times and moves them on.
 */
#include "shell/Respaldo.h"

#include "shell/Config.h"
#include "shell/Documento.h"
#include "shell/Main.h"

#include "core/Estructura.h"
#include "core/Programa.h"

#include "platform/Ayuda.h"
#include "platform/Cp1252.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

qint64 SegundosCalendario()
{
    return QDateTime::currentSecsSinceEpoch();
}

void IniciarRelojRespaldo(RelojRespaldo &reloj)
{
    // Calling an empty std::function throws, so the clock is filled in before its first reading.
    if (!reloj.ahora)
        reloj.ahora = SegundosCalendario;
    reloj.ultimaComprobacion = reloj.ultimaCopia = reloj.ahora();
}

void ComprobarRespaldo(RelojRespaldo &reloj)
{
    const qint64 ahora = reloj.ahora();
    // Further calls within the same second end here, so an idle loop costs one clock reading per
    // call.
    if (ahora == reloj.ultimaComprobacion)
        return;
    reloj.ultimaComprobacion = ahora;
    // Time without a document still counts, since ultimaCopia stays put: after a long pause the
    // first check copies at once unless the clock was restarted.
    if (!HorarioAbierto)
        return;
    // Equality still waits: with an interval of 10, nothing happens at 600 seconds and the copy is
    // due at 601.
    if (double(ahora - reloj.ultimaCopia) <= IntervaloRespaldo * 60)
        return;
    // Also when the copy is skipped: the next one waits a whole interval.
    reloj.ultimaCopia = ahora;
    if (FormGenerar)
        return;
    SalvarArchivo(QDir::currentPath() + u'/' + fieldText(NombreRespaldo) + QStringLiteral(".DAT"));
}

TFormRespaldo::TFormRespaldo(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormRespaldo"));
    setWindowTitle(QStringLiteral("Copia de seguridad"));
    setProperty("HelpContext", 1075);
    auto *columna = new QVBoxLayout(this);
    auto *campos = new QFormLayout;
    columna->addLayout(campos);

    auto *nombre = new QLabel(QStringLiteral("Nombre del archivo:"), this);
    nombre->setObjectName(QStringLiteral("LNomberArchivo"));
    EdArchivo = new QLineEdit(this);
    EdArchivo->setObjectName(QStringLiteral("EdArchivo"));
    campos->addRow(nombre, EdArchivo);

    auto *intervalo = new QLabel(QStringLiteral("Intervalo (minutos):"), this);
    intervalo->setObjectName(QStringLiteral("LIntervalo"));
    SpinIntervalo = new QSpinBox(this);
    SpinIntervalo->setObjectName(QStringLiteral("SpinIntervalo"));
    SpinIntervalo->setRange(1, 100);
    SpinIntervalo->setValue(10);
    campos->addRow(intervalo, SpinIntervalo);

    auto *botones = new QDialogButtonBox(this);
    QPushButton *ok = botones->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BOK"));
    ok->setDefault(true);
    QPushButton *cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("BCancelar"));
    botones->addButton(QStringLiteral("Ayuda"), QDialogButtonBox::HelpRole)->setObjectName(QStringLiteral("BAyuda"));
    // HelpContext is read when the button is pressed, so a later change of the property counts.
    connect(botones, &QDialogButtonBox::helpRequested, this,
            [this] { AbrirAyuda(ArchivoAyuda, property("HelpContext").toInt()); });
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    columna->addWidget(botones);
}
