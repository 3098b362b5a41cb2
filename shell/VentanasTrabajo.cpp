// The main window's work windows and the sizes of its panels.

#include "shell/Main.h"

#include "shell/Config.h"

#include "database/Error.h"

#include "core/AsignaClav.h"

#include <QCoreApplication>
#include <QEvent>
#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// A closed window goes when the event loop next runs: it may be closing
// from one of its own handlers.
void cerrar(QPointer<QWidget> &ventana)
{
    // The pointer clears itself when the window is deleted elsewhere, so a window already gone is
    // skipped.
    if (!ventana)
        return;
    ventana->close();
    // A window can refuse close() in its close event; hiding it and deleting it later takes it
    // away all the same.
    ventana->hide();
    ventana->deleteLater();
    // Cleared at once, while the object lives on until the event loop runs, so the slot can be
    // used again immediately.
    ventana = nullptr;
}

bool abierta(const QPointer<QWidget> &ventana)
{
    // isHidden looks at the window's own state, so a window inside a panel that is not on view
    // still counts as open.
    return ventana && !ventana->isHidden();
}

} // namespace

bool TMainForm::SolucAbierta(int i) const
{
    // The range test comes first and protects the index, so any int may be passed.
    return i >= 0 && i < MaxMarcosSoluc && abierta(ListaMarcoSoluc[std::size_t(i)]);
}

QWidget *TMainForm::MarcoSolucActual() const
{
    return abierta(MarcoSoluc) ? MarcoSoluc.data() : nullptr;
}

bool TMainForm::HayMarcoSoluc() const
{
    for (int i = 0; i < MaxMarcosSoluc; ++i)
        if (SolucAbierta(i))
            return true;
    return false;
}

void TMainForm::RefrescarSoluc()
{
    // Any window finds the one in view.
    for (int i = 0; i < MaxMarcosSoluc; ++i)
        if (SolucAbierta(i)) {
            // The loop ends at the first open slot, even when that frame yields no VentanaSoluc.
            if (VentanaSoluc *soluc = ventanaSolucDe(ListaMarcoSoluc[std::size_t(i)]))
                soluc->Refrescar();
            return;
        }
}

void TMainForm::RepintarSoluc()
{
    // Scroll areas draw on their viewport, so the update goes there; it only schedules the repaint
    // and recalculates nothing.
    for (int i = 0; i < MaxMarcosSoluc; ++i)
        if (SolucAbierta(i))
            for (QAbstractScrollArea *rejilla : ListaMarcoSoluc[std::size_t(i)]->findChildren<QAbstractScrollArea *>())
                rejilla->viewport()->update();
}

void TMainForm::EntrarSoluc()
{
    PanelSBGuardar->setVisible(true);
    PanelSBSoluc->setVisible(true);
    PanelSBDatos->setVisible(false);
    MenuInicio->hide();
    MenuDatos->show();
    // A menu leaves the menu bar through its menuAction; hiding the QMenu itself would only close
    // its popup.
    if (auto *editar = MenuDatos->findChild<QMenu *>(QStringLiteral("MEditar")))
        editar->menuAction()->setVisible(false);
    for (const char *nombre : {"MAsistenteGenerar", "MPonerTodas", "MMover", "MPonerNoColocadas", "MPonerEditada",
                               "MMoverNoCondic", "MMoverMarcadas", "MMoverEditada", "MReorganizarSistema",
                               "MPonerActual"}) {
        // A name may belong to a submenu or to a plain item, so it is looked up as QObject and
        // sorted by type. An item without an order keeps the state it had.
        QObject *item = MenuDatos->findChild<QObject *>(QLatin1String(nombre));
        if (auto *menu = qobject_cast<QMenu *>(item))
            menu->setEnabled(true);
        else if (auto *accion = qobject_cast<QAction *>(item); accion && TieneOrden(*accion))
            accion->setEnabled(true);
    }
    if (VentanaDatos *datos = ventanaDatosDe(MarcoDatos))
        datos->OcultarBuscar();
}

void TMainForm::BotonesPagina(bool horario, bool editarCopiar, bool imprimible)
{
    // The result of findChild is used untested, so each name here must exist below PanelSBSoluc;
    // renaming a button means changing this list too.
    for (const char *nombre : {"SpeedButtonQuitar", "SpeedButtonPoner", "SpeedButtonFijar", "SpeedButtonfijartodo",
                               "SpeedButtonFijarhorario", "SpeedButtonMarcar", "SpeedButtonMarcartodo",
                               "SpeedButtonPermutar", "SpeedButtonIntercambiar", "SpeedButtonConfCelda",
                               "SpeedButtonCopiaClip"})
        PanelSBSoluc->findChild<QWidget *>(QLatin1String(nombre))->setVisible(horario);
    // A button runs its window's pop-up command: it is usable exactly when
    // that command is, never a click that does nothing.
    static constexpr std::pair<const char *, const char *> ordenDeBoton[] = {
        {"SpeedButtonQuitar", "MQuitar"},       {"SpeedButtonPoner", "MPoner"},
        {"SpeedButtonFijar", "MFijar"},         {"SpeedButtonfijartodo", "MFijarTodo"},
        {"SpeedButtonFijarhorario", "MFijarHorario"}, {"SpeedButtonMarcar", "MMarcar"},
        {"SpeedButtonMarcartodo", "MMarcarTodo"}, {"SpeedButtonPermutar", "MPermutar"},
        {"SpeedButtonIntercambiar", "MIntercambiar"}, {"SpeedButtonConfCelda", "MConfigurarcelda"}};
    // With no solution window open, or a command it lacks, a button keeps its former enabled
    // state.
    if (QWidget *marco = MarcoSolucActual())
        for (const auto &[boton, orden] : ordenDeBoton)
            if (const auto *accion = marco->findChild<QAction *>(QLatin1String(orden)))
                PanelSBSoluc->findChild<QWidget *>(QLatin1String(boton))->setEnabled(accion->isEnabled());
    // On a report page they act on its rows instead.
    for (const auto &[boton, orden] : {std::pair{"SpeedButtonEditar", "MEditar"}, {"SpeedButtonCopiar", "MCopiar"}}) {
        QWidget *b = PanelSBSoluc->findChild<QWidget *>(QLatin1String(boton));
        b->setVisible(editarCopiar);
        const QAction *accion = MarcoSolucActual() ? MarcoSolucActual()->findChild<QAction *>(QLatin1String(orden))
                                                   : nullptr;
        // On a timetable page the button follows its command, so a disabled MEditar disables
        // SpeedButtonEditar. With horario false it is enabled whatever the command says.
        b->setEnabled(!horario || !accion || accion->isEnabled());
    }
    findChild<QWidget *>(QStringLiteral("SpeedButton9"))->setEnabled(imprimible);
    findChild<QAction *>(QStringLiteral("MImprimir"))->setEnabled(imprimible);
}

void TMainForm::AcoplarInfo(QWidget &ventana)
{
    acoplar(ventana, *PanelInfo);
    // A panel narrower than the window would hide it: it opens wide enough,
    // up to two fifths of the window's width. It never takes what the page
    // on view needs.
    // The sizes asked for by the page just shown are laid out first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // What the info panel may take at most: the splitter's width less the handle and the minimum
    // of the first pane, and never below 0.
    const int libre = std::max(
        SplitVert->width() - SplitVert->handleWidth() - SplitVert->widget(0)->minimumSizeHint().width(), 0);
    // With a splitter of 1000, libre 350 and a window asking for 300, the result is 300; if it
    // asks for 500, the limits are 400 and 350, and 350 wins.
    const int ancho = std::min({std::max(ventana.sizeHint().width(), 220), SplitVert->width() * 2 / 5, libre});
    // A width already between ancho and libre is left as the user set it. Outside that range it
    // moves to the nearer end: with ancho 300 and libre 350, a panel of 250 grows to 300 and one
    // of 600 shrinks to 350.
    if (PanelInfo->width() < ancho || PanelInfo->width() > libre) {
        AnchoPanelInfo = std::min(std::max(PanelInfo->width(), ancho), libre);
        ponerAnchoPanelInfo(AnchoPanelInfo);
    }
}

void TMainForm::acoplar(QWidget &ventana, QWidget &panel)
{
    // The layout is made on the first docking and reused by later ones.
    if (!panel.layout()) {
        auto *columna = new QVBoxLayout(&panel);
        columna->setContentsMargins(0, 0, 0, 0);
    }
    // Qt::Widget turns a top-level window into an ordinary child. setParent also hides it, so it
    // appears only after a show().
    ventana.setParent(&panel, Qt::Widget);
    panel.layout()->addWidget(&ventana);
}

void TMainForm::CrearMarcoDatos(int modo)
{
    // An existing window is only brought forward; modo has no effect then.
    if (MarcoDatos) {
        MarcoDatos->setWindowState(Qt::WindowNoState);
        AjustarPaneles();
        MarcoDatos->raise();
        return;
    }
    PanelSBGuardar->setVisible(true);
    MenuInicio->hide();
    MenuDatos->show();
    // The key assignment checks too; its findings are not the document's.
    const int errores = HayErrores;
    if (modo == 0)
        AsignaClav();
    m_tag = modo;

    QWidget *marco = fabricaMarcos().CrearMarcoDatos(*this);
    TraducirForm(*marco);
    acoplar(*marco, *PanelDat);
    ponerMarcoDatos(marco);

    // Put back before AjustarPaneles, which reads HayErrores to decide between the solution panel
    // and the error list.
    HayErrores = errores;
    AjustarPaneles();
    marco->show();
    // The window's focus proxy is its first grid.
    marco->setFocus();
}

void TMainForm::CrearMarcoSoluc()
{
    // A solution window needs the data window first; creating it also switches the menus.
    if (!MarcoDatos)
        CrearMarcoDatos(0);
    // Takes the lowest free slot: with 0 and 2 open, the new window gets 1. Slot 0 is docked in
    // PanelSol, the others float above the main window.
    int slot = 0;
    while (slot < MaxMarcosSoluc && SolucAbierta(slot))
        ++slot;
    if (slot == MaxMarcosSoluc)
        return;
    QWidget *marco = fabricaMarcos().CrearMarcoSoluc(*this);
    if (!marco)
        return;
    // Both QMenu and QAction have an "enabled" property, so setting it by name serves either kind.
    for (const char *nombre : {"MSoluciones", "MMarcoSoluciones", "MExportar"})
        if (QObject *orden = MenuDatos->findChild<QObject *>(QLatin1String(nombre)))
            orden->setProperty("enabled", true);

    // Named before TraducirForm, which finds the language section from this name.
    marco->setObjectName(slot == 0 ? QStringLiteral("MarcoSoluc") : QStringLiteral("MarcoSoluc_%1").arg(slot));
    if (slot == 0)
        acoplar(*marco, *PanelSol);
    else
        marco->setParent(this, Qt::Window | Qt::WindowStaysOnTopHint);
    // A closed solution window frees itself and its slot.
    marco->setAttribute(Qt::WA_DeleteOnClose);
    TraducirForm(*marco);
    // Stored before show() and Refrescar(), so that code they set off already finds the window in
    // its slot.
    ListaMarcoSoluc[std::size_t(slot)] = marco;
    MarcoSoluc = marco;
    marco->show();
    if (VentanaSoluc *soluc = ventanaSolucDe(marco))
        soluc->Refrescar();
}

void TMainForm::CerrarVentanas()
{
    // The focus waits outside: passing from one closing window to the next
    // it would enter PanelSol.
    setFocus();
    for (QPointer<QWidget> *lateral : {&FormPref, &FormInfoSesion, &FormColorNomAsg, &FormDistriConex})
        cerrar(*lateral);
    // Done while MarcoDatos is still set, since cerrar clears it; the data window itself is
    // deleted only later.
    if (MarcoDatos)
        setVentanaDatos(nullptr);
    cerrar(MarcoDatos);
    CerrarMarcosSoluc();
}

void TMainForm::CerrarMarcosSoluc()
{
    for (QPointer<QWidget> &marco : ListaMarcoSoluc)
        cerrar(marco);
    // The closed window still exists until the event loop runs, so this pointer would not yet have
    // cleared itself.
    MarcoSoluc = nullptr;
}

int TMainForm::altoUtil() const
{
    return frameGeometry().height() - SpeedBarInicio->height();
}

void TMainForm::ponerAltoPanelSol(int alto)
{
    // The handle takes part of the height. With 605 in all and a handle of 5, the panes share 600,
    // and asking for 700 gives 0 and 600.
    const int espacio = std::max(SplitHor->height() - SplitHor->handleWidth(), 0);
    alto = std::clamp(alto, 0, espacio);
    SplitHor->setSizes({espacio - alto, alto});
}

void TMainForm::ponerAnchoPanelInfo(int ancho)
{
    const int espacio = std::max(SplitVert->width() - SplitVert->handleWidth(), 0);
    ancho = std::clamp(ancho, 0, espacio);
    SplitVert->setSizes({espacio - ancho, ancho});
}

void TMainForm::AjustarPaneles()
{
    VentanaDatos *datos = ventanaDatosDe(MarcoDatos);
    if (!datos)
        return;
    datos->HabilitarGeneracion();
    // Starts at 1, the first floating slot: while a floating solution window is open, the panel
    // heights stay as they are.
    for (int i = 1; i < MaxMarcosSoluc; ++i)
        if (SolucAbierta(i))
            return;
    // Errors close the solution panel but leave AltoPanelSolGuardado alone, so the height returns
    // once they are gone. With Alto() 600, a split beyond 550 moves to 450; an error list already
    // 50 or more high keeps its size.
    if (HayErrores) {
        AltoPanelSol = 0;
        ponerAltoPanelSol(0);
        // The error list opens 150 pixels high.
        if (datos->PosicionSplitErrores() > datos->Alto() - 50)
            datos->SetPosicionSplitErrores(datos->Alto() - 150);
    } else {
        AltoPanelSol = AltoPanelSolGuardado;
        ponerAltoPanelSol(AltoPanelSol);
        // A split at the full height leaves no room for the error list, which closes it.
        datos->SetPosicionSplitErrores(datos->Alto());
    }
}

// The AjustarPaneles called here is the free function, not the member. It runs before the two
// panel calls, so they apply the values it leaves.
void TMainForm::AplicarConfig()
{
    CBSincro->setChecked(Sincro != 0);
    ::AjustarPaneles(frameGeometry().width(), frameGeometry().height());
    ponerAnchoPanelInfo(AnchoPanelInfo);
    ponerAltoPanelSol(AltoPanelSol);
}

void TMainForm::LayoutClick(const QString &boton)
{
    // Each layout sets the saved height as well, so AjustarPaneles later restores the user's
    // choice. With a usable height of 700 the first gives 350 and the third 620, leaving 80 above;
    // the third is ignored while there are errors.
    if (boton == QLatin1String("SBLayout1")) {
        AltoPanelSol = AltoPanelSolGuardado = int(altoUtil() * 0.5);
        ponerAltoPanelSol(AltoPanelSol);
    } else if (boton == QLatin1String("SBLayout2")) {
        AltoPanelSol = AltoPanelSolGuardado = 0;
        ponerAltoPanelSol(0);
    } else if (boton == QLatin1String("SBLayout3") && !HayErrores) {
        AltoPanelSol = AltoPanelSolGuardado = altoUtil() - 80;
        ponerAltoPanelSol(AltoPanelSol);
    }
    if (VentanaDatos *datos = ventanaDatosDe(MarcoDatos))
        datos->Renumerar();
}

void TMainForm::SplitHorMoved()
{
    AltoPanelSol = PanelSol->height();
    // While errors keep the panel shut, a drag is not remembered as the height to go back to.
    if (!HayErrores)
        AltoPanelSolGuardado = AltoPanelSol;
    if (VentanaDatos *datos = ventanaDatosDe(MarcoDatos))
        datos->Renumerar();
}

void TMainForm::SplitVertMoved()
{
    AnchoPanelInfo = PanelInfo->width();
}

void TMainForm::PanelesDocumentoNuevo()
{
    // Leaves 500 pixels to the other pane: a frame of 1280 gives 780. A frame under 500 stores a
    // negative number, which ponerAnchoPanelInfo applies as 0.
    AnchoPanelInfo = frameGeometry().width() - 500;
    ponerAnchoPanelInfo(AnchoPanelInfo);
    AltoPanelSol = AltoPanelSolGuardado = int(altoUtil() * 0.5);
    ponerAltoPanelSol(AltoPanelSol);
}

void TMainForm::SinDocumento()
{
    ordenesDocumento(false);
    PanelSBGuardar->setVisible(false);
    MenuDatos->hide();
    MenuInicio->show();
}

void TMainForm::MMarcoDatosClick()
{
    AnchoPanelInfo = frameGeometry().width() - 500;
    ponerAnchoPanelInfo(AnchoPanelInfo);
    // The saved height is cleared too, so AjustarPaneles will not reopen the solution panel by
    // itself.
    AltoPanelSol = AltoPanelSolGuardado = 0;
    ponerAltoPanelSol(0);
}

void TMainForm::PanelSolEnter()
{
    // Entering the solution panel checks all the data, which is why CerrarVentanas first moves the
    // focus away.
    if (VentanaDatos *datos = ventanaDatosDe(MarcoDatos))
        datos->ComprobarTodo();
}
