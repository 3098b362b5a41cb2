// The solution window's copy of its timetables to the clipboard.

#include "solution/MarcoSoluc.h"

#include "solution/FormSelecClip.h"
#include "solution/TextoClip.h"

#include "shell/Main.h"

#include "core/ModeloCelda.h"

#include "platform/Cp1252.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>

#include <memory>

void TMarcoSoluc::CopiarHorarioClip()
{
    copiarClip(false);
}

void TMarcoSoluc::CopiarHorariosClip()
{
    copiarClip(true);
}

// Cancel returns before the clipboard is touched; once accepted, it is emptied first, so a view
// outside 1 to NumVistas or an empty text leaves it blank.
void TMarcoSoluc::copiarClip(bool todos)
{
    const int vista = Vista();
    auto dialogo = std::make_unique<TFormSelecClip>(Pagina(), this);
    if (todos) {
        dialogo->CBMarcas->hide();
        dialogo->CBIdent->hide();
    }
    if (TMainForm::DialogoModal(*dialogo) != QDialog::Accepted)
        return;
    // Copied out while the dialog still exists; the reset below destroys it.
    const OpcionesClip opciones = dialogo->Opciones();
    dialogo.reset();

    QClipboard *portapapeles = QGuiApplication::clipboard();
    portapapeles->clear();
    if (vista < 1 || vista > NumVistas)
        return;
    const std::vector<Entidad> &tabla = EntidadesDeVista(vista);
    // Compares addresses: IndiceEntidad counts only if TablaEntidad is this view's own table. The
    // range checks must precede the ID lookup; failing any test passes -1 as the owner.
    const bool conTitular = TablaEntidad == &tabla && IndiceEntidad >= 0
                            && std::size_t(IndiceEntidad) < tabla.size()
                            && tabla[std::size_t(IndiceEntidad)].ID < Ninguno;
    const OrigenClip origen{vista, &modeloDeVista(vista), IdsEnOrden(tablaDeVista(vista)),
                            conTitular ? IndiceEntidad : -1};
    // The :: reaches the free functions; unqualified, the names would find this class's
    // parameterless members.
    const QByteArray texto = todos ? ::CopiarHorariosClip(origen, opciones) : ::CopiarHorarioClip(origen, opciones);
    if (!texto.isEmpty())
        portapapeles->setText(fromCp1252(texto));
}
