// The general font of the grids and the synchronisation of the current
// solution window with the data-entry window.

#include "shell/Main.h"

#include "shell/Config.h"
#include "shell/Fuentes.h"

#include "database/DataMod.h"
#include "database/Error.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Table.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QSignalBlocker>

void TMainForm::conectarFuenteYSincro()
{
    connect(OvcFontComboBox, &QFontComboBox::currentFontChanged, this, &TMainForm::OvcFontComboBoxChange);
    connect(OvcComboSizeFontBox, &QComboBox::currentTextChanged, this, &TMainForm::OvcComboSizeFontBoxChange);
    for (const char *nombre : {"MFuente0", "MFuente"}) {
        auto *item = findChild<QAction *>(QLatin1String(nombre));
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, &TMainForm::MFuenteClick);
    }
    connect(CBSincro, &QCheckBox::clicked, this, &TMainForm::SincronizarSoluc);
}

void TMainForm::AplicarFuente()
{
    if (VentanaDatos *datos = ventanaDatosDe(MarcoDatos))
        datos->PonerFuente(FuenteGeneral);
    // Other solution windows take it when they become the current one.
    if (VentanaSoluc *soluc = ventanaSolucDe(MarcoSolucActual()))
        soluc->PonerFuente(FuenteGeneral);
}

void TMainForm::MostrarFuenteGeneral()
{
    const QSignalBlocker sinFuente(OvcFontComboBox);
    const QSignalBlocker sinTamano(OvcComboSizeFontBox);
    OvcFontComboBox->setCurrentFont(QFontDe(FuenteGeneral));
    OvcComboSizeFontBox->setCurrentText(QString::number(FuenteGeneral.Tamano));
}

void TMainForm::OvcFontComboBoxChange(const QFont &fuente)
{
    setFieldText(FuenteGeneral.Nombre, fuente.family());
    AplicarFuente();
}

void TMainForm::OvcComboSizeFontBoxChange(const QString &texto)
{
    bool numero = false;
    const int tamano = texto.trimmed().toInt(&numero);
    if (numero && tamano > 0)
        FuenteGeneral.Tamano = tamano;
    AplicarFuente();
}

void TMainForm::MFuenteClick()
{
    FuenteGeneral = FuenteGuardadaDe(DialogoFuente(QFontDe(FuenteGeneral)), FuenteGeneral.Color);
    MostrarFuenteGeneral();
    AplicarFuente();
}

void TMainForm::SincronizarSoluc()
{
    VentanaDatos *datos = ventanaDatosDe(MarcoDatos);
    VentanaSoluc *soluc = ventanaSolucDe(MarcoSolucActual());
    if (!CBSincro->isChecked() || !datos || !soluc || HayErrores)
        return;
    struct Pareja
    {
        const char *datos;
        const char *soluc;
        const char *tabla;
        dbase::Table TDataMod::*trabajo;
    };
    static const Pareja parejas[] = {{"TabProfes", "TabProfe", "TablaProf", &TDataMod::TablaProf},
                                     {"TabGrupos", "TabGrupo", "TablaGrup", &TDataMod::TablaGrup},
                                     {"TabAulas", "TabAula", "TablaAula", &TDataMod::TablaAula}};
    for (const Pareja &p : parejas) {
        if (datos->Pagina() != QLatin1String(p.datos) || soluc->Pagina() != QLatin1String(p.soluc))
            continue;
        dbase::Table &trabajo = DataMod->*p.trabajo;
        if (!trabajo.isActive() || trabajo.isEmpty())
            return;
        DataMod->Sincronizando = 1;
        soluc->SituarEn(QLatin1String(p.tabla), trabajo.fieldByName("ABREV").asBytes());
        DataMod->Sincronizando = 0;
        return;
    }
}

void TMainForm::TomarSincro()
{
    Sincro = CBSincro->isChecked() ? 1 : 0;
}
