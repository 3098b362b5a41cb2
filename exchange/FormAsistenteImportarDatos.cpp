#include "exchange/FormAsistenteImportarDatos.h"

#include "shell/Config.h"

#include "platform/Paths.h"

#include <QFile>
#include <QPushButton>

namespace {

// The optional subject catalogue the data-entry window reads belongs to the
// system of the last import: another system's import drops it.
void BorrarCatalogoMaterias()
{
    for (const char *archivo : {"C:\\ZTEMP\\MATIB.DBF", "C:\\ZTEMP\\MATIB.MDX"})
        QFile::remove(nativePath(QString::fromLatin1(archivo)));
}

} // namespace

TFormAsistenteImportarDatos::TFormAsistenteImportarDatos(QWidget *owner)
    : AsistenteGestion(owner, {"FormAsistenteImportarDatos", QStringLiteral("Asistente para importar datos"),
                               QStringLiteral("Asistente para importar datos"),
                               QStringLiteral("Antes de efectuar este proceso, es necesario que exporte desde su "
                                              "programa de gesti\u00F3n."),
                               QStringLiteral("Cerrar"), 10048, QSize(741, 380), TitulosImportar()})
{
    ElegirItem(0);


    MostrarPagina();
}

void TFormAsistenteImportarDatos::showEvent(QShowEvent *event)
{
    // Centred over the main window.
    if (QWidget *principal = parentWidget())
        move(principal->mapToGlobal(principal->rect().center()) - rect().center());
    QDialog::showEvent(event);
}

void TFormAsistenteImportarDatos::MostrarPagina()
{
    MostrarControles(Pagina);
    if (Pagina == 1) {
        EscribirTransformado(0);
        return;
    }
    Tag = ItemElegido();
    if (Tag != 0)
        BorrarCatalogoMaterias();
    if (const char *programa = ProgramaImportar(Tag)) {
        const bool ies = Tag == ItemIes2000;
        ProcesoImportar.Lanzar(QString::fromLatin1(programa), "exportar", *this,
                               ies ? QString::fromLatin1(CarpetaIes2000) : QString());
        // ZentoIES.exe may only hand over to another program: its exit
        // tells nothing.
        if (ProcesoImportar.Esperar(!ies) == Convertidor::FinEspera::SinFin)
            Tag = -1;
    }
    accept();
}

void TFormAsistenteImportarDatos::BCerrarClick()
{
    // Cerrar during the wait of "IES 2000" imports what it left.
    if (!(Pagina == 2 && Tag == ItemIes2000))
        Tag = -1;
    AsistenteGestion::BCerrarClick();
}
