// The main window's document commands: the one sequence that replaces the
// document in hand, open, save and save as, and the wiring of the commands
// that exist.

#include "shell/Main.h"

#include "shell/Config.h"
#include "shell/Documento.h"
#include "shell/Estados.h"
#include "shell/FormNube.h"
#include "shell/Historia.h"
#include "shell/ParaGen.h"
#include "shell/TextosIdioma.h"
#include "shell/Traduccion.h"

#include "document/EscritorDocumento.h"
#include "document/LectorAntiguo.h"

#include "database/DataMod.h"
#include "database/Error.h"
#include "database/Reinicio.h"

#include "core/Ajustes.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/ModeloCelda.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/DialogoArchivo.h"
#include "platform/EjecutorDialogo.h"
#include "platform/Mensaje.h"
#include "platform/Paths.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>

#include <array>
#include <memory>

namespace {

// The commands that write the document in hand, and those that build on it.
constexpr const char *OrdenesSalvar[] = {"MSalvarDatos",  "SpeedButton3",         "MSalvarDatosComo",
                                         "MNuevaSoluc",   "SpeedButton5",         "MParametrosGenerales",
                                         "MSalvarestadoactual",    "MSalvarhorarioenlanube"};
constexpr const char *OrdenesSobreDocumento[] = {"MMarcoSoluciones"};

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
        MarcarOrden(*componente);
        if (auto *accion = qobject_cast<QAction *>(componente))
            connect(accion, &QAction::triggered, this, orden);
        else if (auto *boton = qobject_cast<QAbstractButton *>(componente))
            connect(boton, &QAbstractButton::clicked, this, orden);
    };
    for (const char *nombre : {"MNuevo0", "MNuevo", "SpeedButton4"})
        al(nombre, &TMainForm::FileNew);
    for (const char *nombre : {"MAbrir0", "MAbrir", "SpeedButton8"})
        al(nombre, &TMainForm::FileOpen);
    for (const char *nombre : {"MSalvarDatos", "SpeedButton3"})
        al(nombre, &TMainForm::MSalvarDatosClick, false);
    al("MSalvarDatosComo", &TMainForm::MSalvarDatosComoClick, false);
    al("MMarcoDatos", &TMainForm::MMarcoDatosClick);
    al("MParametrosGenerales", &TMainForm::MParametrosGeneralesClick, false);
    for (const char *prefijo : {"MHist0", "MHist"})
        for (int k = 1; k <= 5; ++k) {
            auto *item = findChild<QAction *>(QLatin1String(prefijo) + QString::number(k));
            item->setEnabled(true);
            connect(item, &QAction::triggered, this, [this, item] { MHistClick(item->data().toString()); });
        }
    al("MSalvarestadoactual", &TMainForm::MSalvarestadoactualClick, false);
    al("MAbrirhorariodesdelanube0", &TMainForm::MAbrirhorariodesdelanube0Click);
    al("MAbrirhorariodesdelanube", &TMainForm::MAbrirhorariodesdelanubeClick);
    al("MSalvarhorarioenlanube", &TMainForm::MSalvarhorarioenlanubeClick, false);
    al("MRecuperarEstadosAnteriores", &TMainForm::MRecuperarEstadosAnterioresClick);
    for (const char *nombre : {"MCopiaSeguridad0", "MCopiaSeguridad"})
        al(nombre, &TMainForm::MCopiaSeguridadClick);
    al("MAsistenteCombinarHorarios1", &TMainForm::MAsistenteCombinarHorarios1Click);
    al("MAsistenteCombinarHorarios2", &TMainForm::MAsistenteCombinarHorarios2Click);
    // Until a solution window exists.
    al("MMarcoSoluciones", &TMainForm::CrearMarcoSoluc, false);
    findChild<QMenu *>(QStringLiteral("MSoluciones"))->setEnabled(false);
    for (const QString &nombre : {QStringLiteral("SBLayout1"), QStringLiteral("SBLayout2"), QStringLiteral("SBLayout3")}) {
        auto *boton = findChild<QAbstractButton *>(nombre);
        boton->setEnabled(true);
        connect(boton, &QAbstractButton::clicked, this, [this, nombre] { LayoutClick(nombre); });
    }

    conectarOrdenesEdicion();
    conectarFuenteYSincro();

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

bool TMainForm::LeerDocumentoDat(const QString &ruta)
{
    // A refused name changes no path: the next save still writes the
    // document in hand to its own file.
    if (!extensionDat(ruta)) {
        Mensaje(TextoTraducido("SExtension", "La extensi\xF3n debe ser ") + " 'DAT'", TituloAtencion,
                MB_OK | MB_ICONSTOP);
        return false;
    }
    RutaArchivo = ruta;
    setField(UltimaCarpeta, toCp1252(CarpetaDe(RutaArchivo)));
    return LeerDocumento(ruta);
}

bool TMainForm::LeerDocumento(const QString &ruta)
{
    if (LeerArchivo(ruta))
        return true;
    // Nothing may write the emptied core, or the one before, over the file
    // that could not be read.
    HorarioAbierto = 0;
    Modificado = 0;
    ArchivoModificado = 0;
    ordenesDocumento(false);
    PonerTitulo();
    return false;
}

void TMainForm::ActualizarHistoria()
{
    AnotarEnHistoria(RutaArchivo);
    const QStringList entradas = EntradasHistoria();
    for (const char *prefijo : {"MHist0", "MHist"}) {
        for (int k = 0; k < 5; ++k) {
            auto *item = findChild<QAction *>(QLatin1String(prefijo) + QString::number(k + 1));
            item->setVisible(k < entradas.size());
            if (k >= entradas.size())
                continue;
            // The caption is the path, with its '&' shown as such.
            item->setText(QString(entradas[k]).replace(u'&', QStringLiteral("&&")));
            item->setData(entradas[k]);
        }
    }
    if (FueraDeLaNube(RutaArchivo))
        setField(UltimaCarpeta, toCp1252(CarpetaDe(RutaArchivo)));
}

void TMainForm::MHistClick(const QString &ruta)
{
    ReemplazarDocumento({MB_YESNO, [this, ruta] { return LeerDocumentoDat(ruta); }});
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
        if (elegido.isEmpty() || !LeerDocumentoDat(elegido))
            return false;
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
        + QStringLiteral(" (%1.R?\?)|%1.R?\?").arg(NombreArchivo);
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
    const QString rutaAnterior = RutaArchivo;
    const QByteArray carpetaAnterior = fieldBytes(UltimaCarpeta);
    RutaArchivo = nuevo.drive + nuevo.dir + nuevo.name + QStringLiteral(".DAT");
    setField(UltimaCarpeta, toCp1252(CarpetaDe(RutaArchivo)));
    GuardarUltimaCarpeta();
    if (!SalvarArchivo()) {
        // The document was not written there: it stays where it was, under its own title.
        RutaArchivo = rutaAnterior;
        setField(UltimaCarpeta, carpetaAnterior);
        return;
    }
    // The entity comments of older versions now travel in the document.
    QFile::remove(nativePath(comentariosAntiguos));
    PonerTitulo();
}

int TMainForm::DialogoModal(QDialog &dialogo)
{
    TraducirForm(dialogo);
    return EjecutarDialogo(dialogo);
}

void TMainForm::FileNew()
{
    const auto cargar = [this] {
        LeerUltimaCarpeta();
        RutaArchivo = fieldText(UltimaCarpeta) + QStringLiteral("/anonimo.dat");
        // A new document is of this version, whatever the one it replaces was:
        // it has no old solution file to ask for.
        LetraVersion = FirmaArchivo[PosLetraVersion];
        HayErrores = 0;
        VaciarTablas();
        VaciarSolucion(true);
        EstructuraPorDefecto();
        MediasHoras = 0;
        SesionesMitadHora = 0;
        UsarBandas = 0;
        for (std::int32_t *opcion : {&VistaPrGrAs, &ProfIndet, &AulaIndet, &AulasAlter, &ConexFlex, &MacrosPref,
                                     &NoNuevosNomasgProfGrupAula, &UsarNombresAsig, &UsarConcierto})
            *opcion = 0;
        ReconstruirBloques();
        Sincro = 1;
        setField(UltimaCarpeta, toCp1252(QDir::currentPath() + u'/'));
        TerminosYMarcosPorDefecto();
        ReorganizarAuto = 1;
        SesionesCreadas = 0;
        {
            TFormParaGen parametros(this);
            TraducirForm(parametros);
            while (parametros.exec() == ParametrosOtraVez) {
            }
        }
        HorarioAbierto = 1;
        SesionesCreadas = 0;
        Modificado = 0;
        SesionesAlDia = 0;
        ArchivoModificado = 0;
        ClavesPendientes = 1;
        Mensaje(TextoTraducido("SHabilDatos", "Se ha habilitado espacio para un nuevo conjunto de datos. Su nombre "
                                              "es 'ANONIMO.DAT'"),
                TituloInformacion, MB_OK | MB_ICONEXCLAMATION);
        return true;
    };
    if (!ReemplazarDocumento({MB_YESNOCANCEL, cargar, false}))
        return;
    setUndoEnabled(false);
    setRedoEnabled(false);
    PanelesDocumentoNuevo();
}

void TMainForm::MParametrosGeneralesClick()
{
    int resultado;
    do {
        auto parametros = std::make_unique<TFormParaGen>(this);
        resultado = DialogoModal(*parametros);
    } while (resultado == ParametrosOtraVez);
    if (resultado != ParametrosAceptados)
        return;
    ComprobarActivo = 0;
    CerrarVentanas();
    ComprobarActivo = 1;
    ReiniciarTablas(*DataMod);
    CrearMarcoSoluc();
}

void TMainForm::CombinarHorarios()
{
    CerrarVentanas();
    ReiniciarTablas(*DataMod);
    // The wizard empties the core before it reads; a merge that fails on the
    // way leaves it emptied or half filled.
    const auto recuento = [] { return std::array{NNomAsgs, NGrupos, NProfes, NAulas, NAsigs, UltimaSesion}; };
    const auto antes = recuento();
    int tag = 0;
    if (std::unique_ptr<QDialog> asistente{fabricaMarcos().CrearAsistenteFundirHorarios(*this)}) {
        DialogoModal(*asistente);
        tag = asistente->property("Tag").toInt();
    }
    if (tag == 0) {
        if (recuento() != antes) {
            // Nothing may write the remains over the document they replaced.
            HorarioAbierto = 0;
            Modificado = 0;
            ArchivoModificado = 0;
            ordenesDocumento(false);
        }
        return;
    }
    HorarioAbierto = 1;
    SesionesCreadas = 1;
    Modificado = 1;
    SesionesAlDia = 0;
    ArchivoModificado = 1;
    ClavesPendientes = 1;
    for (auto &vista : ModelosCelda) {
        vista[0].NumLineas = 1;
        vista[0].HoraDesde = 1;
        vista[0].HoraHasta = NumHoras;
    }
    ordenesDocumento(true);
    CrearMarcoSoluc();

    const QString actual = QDir::currentPath();
    QString carpeta = fieldText(UltimaCarpeta);
    if (carpeta.isEmpty()) {
        carpeta = CarpetaDe(actual + u'/');
        setField(UltimaCarpeta, toCp1252(carpeta));
    }
    while (carpeta.endsWith(u'/') || carpeta.endsWith(u'\\'))
        carpeta.chop(1);
    // The folder of UltimaCarpeta on the current directory's drive.
    RutaArchivo = splitPath(actual).drive + splitPath(carpeta + u'/').dir + QStringLiteral("anonimo.dat");
    PonerTitulo();
    if (MarcoDatos)
        MarcoDatos->setFocus();
    MarcarReorganizarAuto();
}

void TMainForm::MAsistenteCombinarHorarios1Click()
{
    CombinarHorarios();
}

void TMainForm::MAsistenteCombinarHorarios2Click()
{
    if (!PreguntarSalvar(MB_YESNO))
        return;
    ComprobarActivo = 0;
    CerrarVentanas();
    ComprobarActivo = 1;
    CombinarHorarios();
}

void TMainForm::MCopiaSeguridadClick()
{
    TFormRespaldo respaldo(this);
    TraducirForm(respaldo);
    respaldo.SpinIntervalo->setValue(int(IntervaloRespaldo));
    respaldo.EdArchivo->setText(fieldText(NombreRespaldo));
    if (respaldo.exec() != QDialog::Accepted)
        return;
    IntervaloRespaldo = respaldo.SpinIntervalo->value();
    // At most 255 bytes; a character cp1252 lacks becomes '?'.
    setField(NombreRespaldo, toCp1252(respaldo.EdArchivo->text()).left(int(sizeof NombreRespaldo) - 1));
}

void TMainForm::MSalvarestadoactualClick()
{
    if (!HorarioAbierto)
        return;
    const PathParts partes = splitPath(RutaArchivo);
    if (!QDir(nativePath(partes.drive + partes.dir)).isReadable())
        return;
    std::array<bool, 100> ocupado{};
    for (const EstadoGuardado &e : EstadosDe(RutaArchivo))
        ocupado[std::size_t(e.numero)] = true;
    for (int n = 1; n <= 99; ++n) {
        if (ocupado[std::size_t(n)])
            continue;
        SalvarArchivo(partes.drive + partes.dir + partes.name + QStringLiteral(".Z%1").arg(n, 2, 10, QLatin1Char('0')));
        return;
    }
    Mensaje(TextoTraducido("SLimiteEstados", "Se ha alcanzado el limite de estados \n"
                                             "Deben ser borrados algunos de los existentes"),
            TituloAtencion, MB_OK | MB_ICONEXCLAMATION);
}

void TMainForm::MRecuperarEstadosAnterioresClick()
{
    TFormEstados estados(*this);
    DialogoModal(estados);
}

int TMainForm::DialogoNube(int tag)
{
    TFormNube nube(*this);
    nube.Tag = tag;
    nube.EdNombre->setEnabled(tag == 1);
    TraducirForm(nube);
    nube.setWindowTitle(fromCp1252(tag == 1 ? TextoTraducido("SSalvarEnNube", "Salvar horario en la nube")
                                            : TextoTraducido("SAbrirDesdeNube", "Abrir horario desde la nube")));
    nube.FormCreate();
    return nube.exec();
}

void TMainForm::MAbrirhorariodesdelanube0Click()
{
    DialogoNube(2);
}

void TMainForm::MAbrirhorariodesdelanubeClick()
{
    // A cloud save the user cancelled keeps the document in hand.
    if (PreguntarSalvar(MB_YESNOCANCEL, [this] { return DialogoNube(1) == QDialog::Accepted; }))
        DialogoNube(2);
}

void TMainForm::MSalvarhorarioenlanubeClick()
{
    DialogoNube(1);
}
