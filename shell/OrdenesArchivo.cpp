// The main window's document commands: the one sequence that replaces the
// document in hand, open, save and save as, and the wiring of the commands
// that exist.

#include "shell/Main.h"

#include "shell/Config.h"
#include "shell/Documento.h"
#include "shell/LectorAntiguo.h"
#include "shell/Traduccion.h"

#include "database/DataMod.h"
#include "database/Error.h"
#include "database/Reinicio.h"

#include "core/Estructura.h"
#include "core/Idioma.h"

#include "platform/Cp1252.h"
#include "platform/DialogoArchivo.h"
#include "platform/Mensaje.h"
#include "platform/Paths.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>

namespace {

// The commands that write the document in hand, and those that build on it.
constexpr const char *OrdenesSalvar[] = {"MSalvarDatos", "SpeedButton3", "MSalvarDatosComo", "MNuevaSoluc",
                                         "SpeedButton5"};
constexpr const char *OrdenesSobreDocumento[] = {"MSalvarestadoactual", "MParametrosGenerales", "MMarcoSoluciones"};

bool extensionDat(const QString &ruta)
{
    return splitPath(ruta).ext.toUpper() == QLatin1String(".DAT");
}

} // namespace

void TMainForm::conectarOrdenes()
{
    // Those that write a document wait for one.
    const auto al = [this](const char *nombre, void (TMainForm::*orden)(), bool activa = true) {
        QObject *componente = findChild<QObject *>(QLatin1String(nombre));
        Q_ASSERT(componente);
        componente->setProperty("enabled", activa);
        if (auto *accion = qobject_cast<QAction *>(componente))
            connect(accion, &QAction::triggered, this, orden);
        else if (auto *boton = qobject_cast<QAbstractButton *>(componente))
            connect(boton, &QAbstractButton::clicked, this, orden);
    };
    for (const char *nombre : {"MAbrir0", "MAbrir", "SpeedButton8"})
        al(nombre, &TMainForm::FileOpen);
    for (const char *nombre : {"MSalvarDatos", "SpeedButton3"})
        al(nombre, &TMainForm::MSalvarDatosClick, false);
    al("MSalvarDatosComo", &TMainForm::MSalvarDatosComoClick, false);
    al("MMarcoDatos", &TMainForm::MMarcoDatosClick);
    // Until a solution window exists.
    al("MMarcoSoluciones", &TMainForm::CrearMarcoSoluc, false);
    findChild<QMenu *>(QStringLiteral("MSoluciones"))->setEnabled(false);
    for (const QString &nombre : {QStringLiteral("SBLayout1"), QStringLiteral("SBLayout2"), QStringLiteral("SBLayout3")}) {
        auto *boton = findChild<QAbstractButton *>(nombre);
        boton->setEnabled(true);
        connect(boton, &QAbstractButton::clicked, this, [this, nombre] { LayoutClick(nombre); });
    }

    connect(SplitHor, &QSplitter::splitterMoved, this, &TMainForm::SplitHorMoved);
    connect(SplitVert, &QSplitter::splitterMoved, this, &TMainForm::SplitVertMoved);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *ahora) {
        if (ahora && PanelSol->isAncestorOf(ahora) && !(antes && PanelSol->isAncestorOf(antes)))
            PanelSolEnter();
    });
}

void TMainForm::ordenesDocumento(bool abierto)
{
    for (const char *nombre : OrdenesSalvar)
        findChild<QObject *>(QLatin1String(nombre))->setProperty("enabled", abierto);
    if (!abierto)
        for (const char *nombre : OrdenesSobreDocumento)
            findChild<QObject *>(QLatin1String(nombre))->setProperty("enabled", false);
}

bool TMainForm::ReemplazarDocumento(const Reemplazo &r)
{
    if (r.botones != 0 && !PreguntarSalvar(r.botones))
        return false;
    ComprobarActivo = 0;
    CerrarVentanas();
    ComprobarActivo = 1;
    ReiniciarTablas(*DataMod);
    if (!r.cargar())
        return false;
    ordenesDocumento(true);
    CrearMarcoDatos(0);
    // An old document keeps its solution in a file of its own.
    if (EsLetraAntigua(static_cast<unsigned char>(LetraVersion)))
        MAbrirSolClick();
    else
        CrearMarcoSoluc();
    if (r.nuevaSolucion && !SesionesCreadas)
        NuevaSolucClick();
    PonerTitulo();
    if (MarcoDatos)
        MarcoDatos->setFocus();
    return true;
}

void TMainForm::FileOpen()
{
    const auto cargar = [this] {
        LeerUltimaCarpeta();
        FileDialogRequest dialogo;
        dialogo.folder = fieldText(UltimaCarpeta);
        dialogo.filter = fromCp1252(TextoTraducido("SArchiDatos", "Archivos de datos de Zentos")) + QStringLiteral("|*.dat");
        dialogo.defaultExt = QStringLiteral("dat");
        const QString elegido = DialogoArchivo(dialogo);
        if (elegido.isEmpty())
            return false;
        // A refused name changes no path: the next save still writes the
        // document in hand to its own file.
        if (!extensionDat(elegido)) {
            Mensaje(TextoTraducido("SExtension", "La extensi\xF3n debe ser ") + " 'DAT'", TituloAtencion,
                    MB_OK | MB_ICONSTOP);
            return false;
        }
        RutaArchivo = elegido;
        setField(UltimaCarpeta, toCp1252(CarpetaDe(RutaArchivo)));
        if (!LeerArchivo()) {
            // Nothing may write the emptied core, or the one before, over
            // the file that could not be read.
            HorarioAbierto = 0;
            Modificado = 0;
            ArchivoModificado = 0;
            ordenesDocumento(false);
            PonerTitulo();
            return false;
        }
        GuardarUltimaCarpeta();
        return true;
    };
    if (ReemplazarDocumento({MB_YESNOCANCEL, cargar})) {
        setUndoEnabled(false);
        setRedoEnabled(false);
    }
}

void TMainForm::MAbrirSolClick()
{
    ComprobarActivo = 0;
    CerrarMarcosSoluc();
    ComprobarActivo = 1;
    FileDialogRequest dialogo;
    dialogo.folder = fieldText(UltimaCarpeta);
    dialogo.filter = fromCp1252(TextoTraducido("SArchiSoluc", "Archivos de soluciones de Zentos"))
        + QStringLiteral(" (%1.R??)|%1.R??").arg(NombreArchivo);
    const QString elegido = DialogoArchivo(dialogo);
    if (!elegido.isEmpty() && AbrirSolucionAntigua(elegido))
        CrearMarcoSoluc();
}

void TMainForm::MSalvarDatosClick()
{
    if (NombreArchivo.compare(QLatin1String("ANONIMO"), Qt::CaseInsensitive) == 0)
        MSalvarDatosComoClick();
    else
        SalvarArchivo();
}

void TMainForm::MSalvarDatosComoClick()
{
    FileDialogRequest dialogo;
    dialogo.kind = FileDialogRequest::Save;
    dialogo.folder = fieldText(UltimaCarpeta);
    // Two blanks: the open dialog's text has none at its end.
    dialogo.filter = fromCp1252(TextoTraducido("SArchiDatos", "Archivos de datos de Zentos"))
        + QStringLiteral("  (%1.dat)|*.dat").arg(NombreArchivo);
    dialogo.name = RutaArchivo;
    dialogo.defaultExt = QStringLiteral("dat");
    const QString elegido = DialogoArchivo(dialogo);
    if (elegido.isEmpty())
        return;

    const PathParts anterior = splitPath(RutaArchivo);
    const QString comentariosAntiguos = anterior.drive + anterior.dir + anterior.name + QStringLiteral(".ZOM");
    const PathParts nuevo = splitPath(elegido);
    RutaArchivo = nuevo.drive + nuevo.dir + nuevo.name + QStringLiteral(".DAT");
    setField(UltimaCarpeta, toCp1252(CarpetaDe(RutaArchivo)));
    GuardarUltimaCarpeta();
    if (!SalvarArchivo())
        return;
    // The entity comments of older versions now travel in the document.
    QFile::remove(nativePath(comentariosAntiguos));
    PonerTitulo();
}
