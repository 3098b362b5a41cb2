/*
 * Takes the print command from the solution window's current page, through the settings dialog, to
 * the report. The page name gives the kind, and an accepted dialog is written into that kind's
 * current layout model and the shared selection before EjecutarHorario runs. The model is changed
 * in place, so the paper typed here stays in it afterwards. The paper reader and the caption
 * helpers also serve the several-per-page run, and EjecutarInforme chooses between the runs.
 */
#include "printing/ImprimirHorario.h"

#include "core/Idioma.h"
#include "core/ModeloCelda.h"
#include "platform/Cp1252.h"
#include "platform/report/Report.h"
#include "printing/FormHorario.h"
#include "printing/FormSelecImprimir.h"
#include "printing/HorarioPorPagina.h"
#include "printing/ImprimirHorarios.h"
#include "printing/ImprimirListas.h"
#include "printing/SeleccionImpresion.h"
#include "shell/Main.h"
#include "shell/MarcosTrabajo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace {

QString TextoDe(const char *clave, const char *defecto)
{
    return fromCp1252(TextoTraducido(clave, defecto));
}

// The paper fields as the user typed them, in the current locale: the
// dialog's OK has refused any that is no number.
float Numero(const QLineEdit *edit)
{
    // The decimal sign is that of the default locale: "10,5" reads as 10.5 where the comma is the
    // decimal sign. toFloat gives 0 for text it cannot read.
    return QLocale().toFloat(edit->text().trimmed());
}

void LeerDialogo(const TFormSelecImprimir &dialogo, ModeloCelda &modelo, bool profesores)
{
    // Color is a set of bits, of which just this one decides whether the run prints in colour.
    ImprimirColor = (modelo.Color & ColorAlImprimir) != 0;
    LeerPapel(dialogo, modelo);

    SeleccionImpresion &sel = SeleccionDe(TipoImpresion::UnoPorPagina);
    // LeerSeleccion returns a whole new selection, so the owner that ReiniciarSeleccion stored is
    // kept aside and put back after the assignment.
    const QByteArray actual = sel.AbrevActual;
    sel = LeerSeleccion({dialogo.CBHorActual->isChecked(), dialogo.EdDesde->text(), dialogo.EdHasta->text(),
                         dialogo.EdAbrevHorarios->text(), dialogo.EdDepart->currentText()},
                        profesores);
    sel.AbrevActual = actual;
}

} // namespace

QString PluralDeVista(int vista)
{
    // Views 4 to 6 repeat the order of 1 to 3: view 5 gives (5 - 1) % 3 = 1, the groups.
    switch ((vista - 1) % 3) {
    case 0:
        return TextoDe("SProfes", "Profesores");
    case 1:
        return TextoDe("SGrupos", "Grupos");
    default:
        return TextoDe("SAulas", "Aulas");
    }
}

void LeerPapel(const TFormSelecImprimir &dialogo, ModeloCelda &modelo)
{
    modelo.Orientacion = dialogo.orientacion();
    modelo.AnchoPapel = Numero(dialogo.EditAncho);
    modelo.AltoPapel = Numero(dialogo.EditAlto);
    // The cast drops any fraction, so 2.7 becomes 2 columns.
    modelo.Columnas = int(Numero(dialogo.EditColumnas));
    modelo.MargenIzquierdo = Numero(dialogo.EditMargenIzq);
    modelo.MargenSuperior = Numero(dialogo.EditMargenSup);
    modelo.MargenDerecho = Numero(dialogo.EditMargenDer);
    modelo.MargenInferior = Numero(dialogo.EditMargenInf);
}

void RotularModelo(TFormSelecImprimir &dialogo, int vista)
{
    char buf[64] = {};
    dialogo.LModeloCelda->setText(fromCp1252(TextoIdiomaSeccion("SelecImprimir", "LModeloCelda", "Modelo de celda", buf))
                                  + QStringLiteral(": ") + QString::number(ModeloActual[vista - 1] + 1));
}

int TipoDePagina(const QString &pagina)
{
    if (pagina == QLatin1String("TabProfe"))
        return 1;
    if (pagina == QLatin1String("TabGrupo"))
        return 2;
    if (pagina == QLatin1String("TabAula"))
        return 3;
    return 0;
}

void ImprimirHorario()
{
    VentanaSoluc *ventana = ventanaSolucDe(MarcoSoluc);
    const int tipo = ventana ? TipoDePagina(ventana->Pagina()) : 0;
    // Leaves before the selection or the model pointer is touched.
    if (tipo == 0)
        return;
    ReiniciarSeleccion(tipo);
    // Set before the dialog, since LeerDialogo writes into the model it points to. On cancel the
    // pointer and the reset selection stay as they are now, but no field is read.
    ModeloImpresion = &ModeloActualDe(tipo);
    {
        TFormSelecImprimir dialogo(MarcoSoluc->window(), ventana->Vista());
        TMainForm::TraducirForm(dialogo);
        // The title is read back after the translation, so the plural is added to the translated
        // caption.
        dialogo.setWindowTitle(dialogo.windowTitle() + u' ' + PluralDeVista(ventana->Vista()));
        RotularModelo(dialogo, ventana->Vista());
        if (dialogo.exec() != QDialog::Accepted)
            return;
        LeerDialogo(dialogo, *ModeloImpresion, tipo == 1);
    }
    // The dialog is destroyed by now; handling the pending events lets the windows beneath repaint
    // before the report is built.
    QApplication::processEvents();
    EjecutarHorario(tipo, [](TFormHorario &form) { form.QR.preview(); });
}

void EjecutarInforme(InformeImpresion informe)
{
    if (informe == InformeImpresion::HorarioPorPagina)
        ImprimirHorario();
    else if (informe == InformeImpresion::HorariosPorPagina)
        ImprimirHorarios();
    else
        ImprimirListado(informe);
}
