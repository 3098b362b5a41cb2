// The main window's commands that the work windows carry out, and undo and
// redo of hand changes.

#include "shell/Main.h"

#include "shell/Config.h"
#include "shell/Documento.h"

#include "core/Deshacer.h"

#include <QAbstractButton>
#include <QAction>
#include <QToolButton>

namespace {

// The data-entry window's command, while its tool bar shows it is the part
// in use; with siempre, whenever the window exists.
template <typename Orden>
void enDatos(QWidget *barraDatos, Orden orden, bool siempre = false)
{
    VentanaDatos *datos = ventanaDatosDe(MarcoDatos);
    if (datos && (siempre || barraDatos->isVisible()))
        orden(*datos);
}

} // namespace

void TMainForm::conectarOrdenesEdicion()
{
    const auto al = [this](const char *nombre, auto orden) {
        QObject *componente = findChild<QObject *>(QLatin1String(nombre));
        Q_ASSERT(componente);
        componente->setProperty("enabled", true);
        if (auto *accion = qobject_cast<QAction *>(componente))
            connect(accion, &QAction::triggered, this, orden);
        else
            connect(static_cast<QAbstractButton *>(componente), &QAbstractButton::clicked, this, orden);
    };
    const auto datos = [this, al](std::initializer_list<const char *> nombres, void (VentanaDatos::*orden)()) {
        for (const char *nombre : nombres)
            al(nombre, [this, orden] { enDatos(PanelSBDatos, [orden](VentanaDatos &v) { (v.*orden)(); }); });
    };
    datos({"MCortar", "SpeedButtonCorta"}, &VentanaDatos::Cortar);
    datos({"MCopiar", "SpeedButtonCopia"}, &VentanaDatos::Copiar);
    datos({"MPegar", "SpeedButtonPega"}, &VentanaDatos::Pegar);
    datos({"MBorrar"}, &VentanaDatos::Borrar);
    datos({"MInsertar"}, &VentanaDatos::InsertarLinea);
    datos({"MRecuperarLinea"}, &VentanaDatos::RecuperarLinea);
    datos({"MFiltro", "SpeedButtonFiltro"}, &VentanaDatos::FiltrarAsig);
    datos({"MBuscar", "SpeedButtonBusca"}, &VentanaDatos::Buscar);
    datos({"MEnviaraDepart"}, &VentanaDatos::EnviarADepart);
    al("MSuprimirLinea", [this] { enDatos(PanelSBDatos, [](VentanaDatos &v) { v.SuprimirLinea(true); }); });
    al("MDuplicarLinea", [this] { enDatos(PanelSBDatos, [](VentanaDatos &v) { v.DuplicarLinea(); }, true); });
    al("MReplicarLineaProfes",
       [this] { enDatos(PanelSBDatos, [](VentanaDatos &v) { v.ReplicarLinea(1); }, true); });
    al("MReplicarLineaGrupos",
       [this] { enDatos(PanelSBDatos, [](VentanaDatos &v) { v.ReplicarLinea(2); }, true); });

    const auto soluc = [this, al](const char *nombre, auto orden) {
        al(nombre, [this, orden] {
            if (VentanaSoluc *v = ventanaSolucDe(MarcoSolucActual()))
                orden(*v);
        });
    };
    soluc("SpeedButtonEditar", [](VentanaSoluc &v) { v.Vista() ? v.EditarCelda() : v.EditarFila(); });
    soluc("SpeedButtonCopiar", [](VentanaSoluc &v) { v.Vista() ? v.CopiarCelda() : v.CopiarFila(); });
    soluc("SpeedButtonQuitar", [](VentanaSoluc &v) { v.Quitar(); });
    soluc("SpeedButtonPoner", [](VentanaSoluc &v) { v.Poner(); });
    soluc("SpeedButtonFijar", [](VentanaSoluc &v) { v.Fijar(); });
    soluc("SpeedButtonfijartodo", [](VentanaSoluc &v) { v.FijarTodo(); });
    soluc("SpeedButtonFijarhorario", [](VentanaSoluc &v) { v.FijarHorario(); });
    soluc("SpeedButtonMarcar", [](VentanaSoluc &v) { v.Marcar(); });
    soluc("SpeedButtonMarcartodo", [](VentanaSoluc &v) { v.MarcarTodo(); });
    soluc("SpeedButtonPermutar", [](VentanaSoluc &v) { v.Permutar(); });
    soluc("SpeedButtonIntercambiar", [](VentanaSoluc &v) { v.Intercambiar(); });
    soluc("SpeedButtonConfCelda", [](VentanaSoluc &v) {
        v.ConfigurarCelda();
        SalvarConfig(ConfigHorario, RutaArchivo);
    });
    soluc("SpeedButtonCopiaClip", [](VentanaSoluc &v) {
        if (v.Vista() >= 1 && v.Vista() <= 3)
            v.CopiarHorarioClip();
        else if (v.Vista() >= 4)
            v.CopiarHorariosClip();
    });

    connect(SpeedButtonUndo, &QAbstractButton::clicked, this, &TMainForm::SpeedButtonUndoClick);
    connect(SpeedButtonRedo, &QAbstractButton::clicked, this, &TMainForm::SpeedButtonRedoClick);
}

void TMainForm::SpeedButtonUndoClick()
{
    DeshacerPaso();
    if (VentanaSoluc *v = ventanaSolucDe(MarcoSolucActual()))
        v->Refrescar();
}

void TMainForm::SpeedButtonRedoClick()
{
    RehacerPaso();
    if (VentanaSoluc *v = ventanaSolucDe(MarcoSolucActual()))
        v->Refrescar();
}
