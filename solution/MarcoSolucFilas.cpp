// The commands on the session of a report row: copy it, edit it, place or
// move it by a generation run, or open the generation wizard; and the menus
// of the report grids that offer them.

#include "solution/MarcoSoluc.h"

#include "solution/EditorSesion.h"
#include "solution/OrdenesCelda.h"
#include "solution/RejillaInforme.h"
#include "solution/Soluc2.h"

#include "shell/Main.h"

#include "database/DataMod.h"
#include "database/Error.h"

#include "core/Tablas.h"
#include "core/TextoEditado.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Field.h"

#include <QKeyEvent>
#include <QMenu>

// Items are looked up by object name and the result is used without a null test, so each name
// listed here must exist in its menu. Twin items of different menus, such as MCopiar1 and
// MCopiar2, share one handler, which works out the row itself.
void TMarcoSoluc::crearMenusInforme()
{
    const auto conectar = [this](QMenu *menu, const char *nombre, void (TMarcoSoluc::*orden)()) {
        QAction *accion = menu->findChild<QAction *>(QLatin1String(nombre));
        connect(accion, &QAction::triggered, this, orden);
        // Editar comes with the session editor.
        if (orden != &TMarcoSoluc::MEditar2Click || editorSesion())
            MarcarOrden(*accion);
    };
    const auto asistente = [this](QMenu *menu, const char *nombre, void (TMarcoSoluc::*orden)(QObject *)) {
        QAction *accion = menu->findChild<QAction *>(QLatin1String(nombre));
        // triggered carries no sender, so the action is captured and handed on as the emisor the
        // wizard commands expect.
        connect(accion, &QAction::triggered, this, [this, accion, orden] { (this->*orden)(accion); });
        // Enabled once here, because the popup handlers only refresh the edit, place and move
        // items.
        accion->setEnabled(true);
        MarcarOrden(*accion);
    };
    conectar(PopupMenuSinColocar, "MCopiar1", &TMarcoSoluc::MCopiar1Click);
    conectar(PopupMenuSinColocar, "MEditar2", &TMarcoSoluc::MEditar2Click);
    conectar(PopupMenuSinColocar, "MPonerGenerar", &TMarcoSoluc::MPonerGenerarClick);
    asistente(PopupMenuSinColocar, "MAsistentePonerGenerar", &TMarcoSoluc::MAsistentePonerGenerarClick);
    conectar(PopupMenuOtrosInformes, "MCopiar2", &TMarcoSoluc::MCopiar1Click);
    conectar(PopupMenuOtrosInformes, "MEditar1", &TMarcoSoluc::MEditar2Click);
    conectar(PopupMenuOtrosInformes, "MMoverGenerar1", &TMarcoSoluc::MMoverGenerarClick);
    asistente(PopupMenuOtrosInformes, "MAsistenteMoverGenerar", &TMarcoSoluc::MAsistenteMoverGenerarClick);
    conectar(PopupMenuSol, "MMoverGenerar", &TMarcoSoluc::MMoverGenerarClick);
    asistente(PopupMenuSol, "MAsistenteMoverGenerar2", &TMarcoSoluc::MAsistenteMoverGenerarClick);
    connect(PopupMenuSinColocar, &QMenu::aboutToShow, this, &TMarcoSoluc::PopupMenuSinColocarPopup);
    connect(PopupMenuOtrosInformes, &QMenu::aboutToShow, this, &TMarcoSoluc::PopupMenuOtrosInformesPopup);
    // Gives the row items their state at once instead of at the first opening of a menu.
    PopupMenuSinColocarPopup();
    PopupMenuOtrosInformesPopup();
}

// InfoProf has no menu: callers must test for nullptr, as teclaDeInforme does.
QMenu *TMarcoSoluc::menuDeInforme(Informe informe) const
{
    if (informe == Informe::NoColocadas)
        return PopupMenuSinColocar;
    return informe == Informe::InfoProf ? nullptr : PopupMenuOtrosInformes;
}

// An item needs sessions created, no errors and a command of its own, so Editar stays off without
// a session editor whatever the tables hold. A name the menu lacks is skipped.
void TMarcoSoluc::habilitarOrdenesFila(QMenu &menu, std::initializer_list<const char *> nombres)
{
    const bool usables = SesionesCreadas && !HayErrores;
    for (const char *nombre : nombres)
        if (auto *item = menu.findChild<QAction *>(QLatin1String(nombre)))
            item->setEnabled(usables && TieneOrden(*item));
}

void TMarcoSoluc::PopupMenuSinColocarPopup()
{
    habilitarOrdenesFila(*PopupMenuSinColocar, {"MEditar2", "MPonerGenerar"});
}

void TMarcoSoluc::PopupMenuOtrosInformesPopup()
{
    habilitarOrdenesFila(*PopupMenuOtrosInformes, {"MEditar1", "MMoverGenerar1"});
}

// Qt offers a key first as ShortcutOverride; accepting that makes it come back as a KeyPress
// instead of firing a window shortcut. The command therefore runs only on the KeyPress, otherwise
// one stroke would run it twice.
bool TMarcoSoluc::teclaDeInforme(RejillaInforme &rejilla, QEvent &evento)
{
    if (evento.type() != QEvent::ShortcutOverride && evento.type() != QEvent::KeyPress)
        return false;
    QMenu *menu = nullptr;
    for (int i = 0; i < NumInformes; ++i)
        if (m_rejillas[std::size_t(i)] == &rejilla)
            menu = menuDeInforme(Informe(i));
    if (!menu)
        return false;
    // The grid's own keys win over the main window's shortcuts of the same keys.
    const auto acciones = menu->actions();
    QAction *accion = AccionDeTecla({acciones.begin(), acciones.end()}, static_cast<QKeyEvent &>(evento));
    if (!accion)
        return false;
    evento.accept();
    if (evento.type() == QEvent::KeyPress) {
        // The menu is not really opened, so its signal is emitted by hand to refresh the enabled
        // states before they are read. A disabled command still consumes the key.
        menu->aboutToShow();
        if (accion->isEnabled())
            accion->trigger();
    }
    return true;
}

// With sinColocar true only the NoColocadas report answers, with false only the other session
// reports, so a placing command can't act on a row meant for moving. No active report, a closed
// table or an empty one gives -1.
int TMarcoSoluc::sesionDeFila(bool sinColocar) const
{
    const std::optional<Informe> informe = informeDeSesionesActivo();
    if (!informe || !DataMod || (*informe == Informe::NoColocadas) != sinColocar)
        return -1;
    dbase::Table &tabla = TablaDeInforme(*DataMod, *informe);
    if (!tabla.isActive() || tabla.isEmpty())
        return -1;
    const int s = tabla.fieldByName("POSICION").asInt();
    // A report left from before a rebuild may name a session no longer there.
    return s <= UltimaSesion ? s : -1;
}

// The two calls accept different reports, so at most one can give a session.
int TMarcoSoluc::sesionDeFilaActiva() const
{
    const int s = sesionDeFila(true);
    return s >= 0 ? s : sesionDeFila(false);
}

void TMarcoSoluc::repintarInforme()
{
    if (const std::optional<Informe> informe = InformePorNombre(m_informeActual.toLatin1());
        informe && DeSesiones(*informe))
        if (RejillaInforme *rejilla = m_rejillas[std::size_t(*informe)])
            rejilla->viewport()->update();
}

void TMarcoSoluc::MEditar2Click()
{
    EditorSesion *editor = editorSesion();
    const int s = sesionDeFilaActiva();
    if (!editor || s < 0)
        return;
    SesionEditada = s;
    TextoEditado = -1;
    // The editor opens first; MCopiar1Click then looks the row up again and loads its fields.
    editor->Editar(this, TablaEntidad, IndiceEntidad, 0, 0);
    MCopiar1Click();
    repintarInforme();
}

void TMarcoSoluc::MCopiar1Click()
{
    const int s = sesionDeFilaActiva();
    if (s < 0)
        return;
    SesionEditada = s;
    // -1 leaves no free text selected for editing beside the session.
    TextoEditado = -1;
    CargarCamposSesion(s);
    repintarInforme();
}

void TMarcoSoluc::MPonerGenerarClick()
{
    const int s = sesionDeFila(true);
    if (s < 0)
        return;
    // The edited session and its fields are set before the launch, since the run is asked for by
    // name only and receives no session.
    SesionEditada = s;
    CargarCamposSesion(s);
    LanzarGeneracionInstalada("PonerEditada");
}

// This command also hangs from PopupMenuSol, where no report row need be active: the row is tried
// first, then the current timetable cell.
void TMarcoSoluc::MMoverGenerarClick()
{
    int s = sesionDeFila(false);
    if (s < 0) {
        int dia = 0, slot = 0, titular = 0;
        if (!TablaEntidad || !CeldaActual(dia, slot, titular))
            return;
        s = SesionDeCelda(*TablaEntidad, titular, dia, slot, MarcoPulsado);
    }
    // Stored before the test, so an empty cell leaves no session edited and starts no run.
    SesionEditada = s;
    if (s < 0)
        return;
    CargarCamposSesion(s);
    LanzarGeneracionInstalada("MoverEditada");
}

// Both wizard commands call the same main-window handler; only emisor tells them apart.
void TMarcoSoluc::MAsistentePonerGenerarClick(QObject *emisor)
{
    if (MainForm)
        MainForm->MAsistenteGenerarClick(emisor);
}

void TMarcoSoluc::MAsistenteMoverGenerarClick(QObject *emisor)
{
    if (MainForm)
        MainForm->MAsistenteGenerarClick(emisor);
}
