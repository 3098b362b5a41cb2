/*
 * Saves the document in hand to a cloud store or opens one from it, each travelling as a zip with
 * a .dat and a .cfg entry of the same base name. The service lists, registers and removes files,
 * while its FTP client moves the archives; both directions pass through the local folder
 * CarpetaNube(). The caller sets Tag before OK is pressed, since BOKClick picks the direction by
 * it. FormCreate has to be called after construction to connect and fill the grid.
 */
#include "shell/FormNube.h"

#include "shell/Componentes.h"
#include "shell/Config.h"
#include "shell/Documento.h"
#include "shell/Main.h"
#include "shell/TextosIdioma.h"

#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "platform/Zip.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// A document larger than this is no timetable; its entry counts as damaged.
constexpr qint64 MaxEntradaNube = qint64(1) << 30;

// The callers pass a base that BaseNube has accepted; "curso" with ".zip" gives curso.zip inside
// CarpetaNube().
QString rutaEnNube(const QByteArray &base, const char *extension)
{
    return CarpetaNube() + u'/' + fromCp1252(base) + QLatin1String(extension);
}

bool escribir(const QString &ruta, const QByteArray &datos)
{
    return SaveFile(ruta).saveWhole(datos);
}

// The document in hand written as nube/<base>.dat with its settings file,
// as a copy: its own path, both modified flags, the recent files and the
// last folder stay as they were. False when nothing was written.
bool salvarCopiaEnNube(const QString &ruta)
{
    // SalvarArchivo takes its target from the global RutaArchivo, so the path is swapped for the
    // length of the call.
    const QString enMano = std::exchange(RutaArchivo, ruta);
    const int modificado = Modificado;
    const int archivoModificado = ArchivoModificado;
    // With the document's path in the cloud folder the recent files and the
    // last folder are left alone, and the settings file goes beside it.
    const bool salvado = SalvarArchivo();
    // Put back whether or not the save worked. Otherwise the next ordinary save would go to the
    // cloud copy, and changes not yet saved to the user's own file could count as saved.
    RutaArchivo = enMano;
    Modificado = modificado;
    ArchivoModificado = archivoModificado;
    return salvado;
}

// From the archive only <base>.dat and <base>.cfg, whatever their case,
// written as documento and its settings file: no path stored in the archive
// reaches the disk. False when the archive holds no whole document.
bool extraerDocumento(const QString &archivo, const QByteArray &base, const QString &documento)
{
    const std::optional<QByteArray> datos = LeerEntradaZip(archivo, base + ".dat", MaxEntradaNube);
    if (!datos || !escribir(documento, *datos))
        return false;
    // The settings are optional: an archive with only the .dat still counts as whole, provided no
    // old settings file stays beside the new document.
    const QString rutaConfig = RutaConfigHorario(documento);
    if (const std::optional<QByteArray> config = LeerEntradaZip(archivo, base + ".cfg", MaxEntradaNube))
        return escribir(rutaConfig, *config);
    // Settings left from an earlier copy belong to another document.
    return !QFile::exists(rutaConfig) || QFile::remove(rutaConfig);
}

} // namespace

// The main window is both the Qt parent and the window whose document abrirDesdeNube replaces, so
// it must outlive the dialog.
TFormNube::TFormNube(TMainForm &principal, ConfigNube config, QByteArray idCentro)
    : QDialog(&principal, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_principal(principal)
    , m_servicio(std::move(config), std::move(idCentro))
{
    setObjectName(QStringLiteral("FormNube"));
    setWindowTitle(QStringLiteral("Salvar el la nube"));
    auto *columna = new QVBoxLayout(this);

    SG = componente<QTableWidget>(this, "SG");
    SG->setColumnCount(3);
    // The number of rows is fixed and does not follow the list; rows without a file simply have no
    // items, which SGClick allows for.
    SG->setRowCount(MaxArchivosNube);
    SG->verticalHeader()->hide();
    SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG->setSelectionBehavior(QAbstractItemView::SelectRows);
    SG->setSelectionMode(QAbstractItemView::SingleSelection);
    SG->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    SG->setColumnWidth(0, 40);
    SG->setColumnWidth(2, 150);
    SG->setMinimumSize(480, 320);
    columna->addWidget(SG);
    connect(SG, &QTableWidget::cellClicked, this, &TFormNube::SGClick);

    auto *fila = new QHBoxLayout;
    columna->addLayout(fila);
    LNombre = componente<QLabel>(this, "LNombre", QStringLiteral("Nombre:"));
    EdNombre = componente<QLineEdit>(this, "EdNombre");
    fila->addWidget(LNombre);
    fila->addWidget(EdNombre, 1);

    auto *botones = new QHBoxLayout;
    columna->addLayout(botones);
    BOK = componente<QPushButton>(this, "BOK", QStringLiteral("OK"));
    BCancel = componente<QPushButton>(this, "BCancel", QStringLiteral("Cancelar"));
    BBorrar = componente<QPushButton>(this, "BBorrar", QStringLiteral("Borrar archivo"));
    BBorrar->setDefault(true);
    botones->addStretch();
    for (QPushButton *b : {BOK, BCancel, BBorrar})
        botones->addWidget(b);
    connect(BOK, &QPushButton::clicked, this, &TFormNube::BOKClick);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BBorrar, &QPushButton::clicked, this, &TFormNube::BBorrarClick);
    // An empty answer sets the column headers before any connection is made.
    ListarArchivos({});
}

TFormNube::~TFormNube() = default;

// Hands the result on after showing the error, so steps can be chained with && and the first
// failure is the only one reported.
bool TFormNube::correcto(const ResultadoRed &resultado)
{
    if (!resultado.ok)
        Mensaje(toCp1252(resultado.error), TituloAtencion, MB_OK | MB_ICONSTOP);
    return resultado.ok;
}

void TFormNube::FormCreate()
{
    if (!m_servicio.Conectar().ok) {
        Mensaje(TextoTraducido("SNoConectaNube", "No se puede conectar con la nube"), TituloAtencion,
                MB_OK | MB_ICONSTOP);
        BOK->hide();
        BBorrar->hide();
        return;
    }
    const ResultadoRed lista = m_servicio.Listar();
    if (!correcto(lista))
        return;
    EdNombre->setText(splitPath(RutaArchivo).name);
    QApplication::processEvents();
    ListarArchivos(lista.datos);
}

void TFormNube::ListarArchivos(QByteArrayView respuesta)
{
    // Both header texts use this one buffer, so each is turned into a QString before the next call
    // can write over it.
    char buf[TamTextoIdioma];
    SG->setHorizontalHeaderLabels({QStringLiteral("N\xBA"), fromCp1252(TextoIdioma("SHorario", "Horario", buf)),
                                   fromCp1252(TextoIdioma("SFecha", "Fecha", buf))});
    // Removes the old items but keeps the headers and the row count, so a shorter list after a
    // deletion leaves no stale names below it.
    SG->clearContents();
    const std::vector<ArchivoNube> archivos = ListaNube(respuesta);
    for (std::size_t i = 0; i < archivos.size(); ++i) {
        const int f = int(i);
        SG->setItem(f, 0, new QTableWidgetItem(QString::number(f + 1)));
        SG->setItem(f, 1, new QTableWidgetItem(fromCp1252(archivos[i].nombre)));
        SG->setItem(f, 2, new QTableWidgetItem(fromCp1252(archivos[i].fecha)));
    }
    // The count includes the file about to be saved. With a limit of 20, 19 files give 20 and the
    // save may go on; 20 files give 21 and BOKClick refuses.
    NumArchivosNube = int(archivos.size()) + 1;
    // Brings OK back after BOKClick hid it at the limit; deleting a file lists again and so ends
    // here.
    BOK->setVisible(true);
}

void TFormNube::SGClick()
{
    // An empty row has no item, and a click on it clears the name.
    const QTableWidgetItem *nombre = SG->item(SG->currentRow(), 1);
    EdNombre->setText(nombre ? nombre->text() : QString());
}

bool TFormNube::conectarFtp()
{
    QApplication::processEvents();
    ClienteFtp &ftp = m_servicio.Ftp();
    return ftp.Conectado() || correcto(ftp.Conectar());
}

// Closes the dialog after success and failure alike, the steps having shown their own messages.
// Only the file limit keeps it open, so that the user can delete something and try again.
void TFormNube::BOKClick()
{
    bool cerrar = true;
    if (conectarFtp()) {
        if (Tag == 1 && NumArchivosNube > MaxArchivosNube) {
            const QByteArray aviso = TextoTraducido("SMaxArchivosNube", "El n\xFAmero m\xE1ximo de archivos es 20.");
            setWindowTitle(fromCp1252(aviso));
            Mensaje(aviso, TituloAtencion, MB_OK | MB_ICONSTOP);
            BOK->hide();
            cerrar = false;
        } else if (Tag == 1) {
            salvarEnNube();
        } else if (Tag == 2) {
            abrirDesdeNube();
        }
    }
    m_servicio.Ftp().Desconectar();
    if (cerrar)
        accept();
}

bool TFormNube::salvarEnNube()
{
    // The changed name goes back into the field, so the user sees the text the file name is made
    // from.
    EdNombre->setText(fromCp1252(QuitarAcentos(toCp1252(EdNombre->text()))));
    const std::optional<QByteArray> base = BaseNube(NombreNube(toCp1252(EdNombre->text())));
    if (!base)
        return false;
    QDir().mkpath(CarpetaNube());
    const QString documento = rutaEnNube(*base, ".dat");
    if (!salvarCopiaEnNube(documento))
        return false;
    const QByteArray fichero = *base + ".zip";
    const QString archivo = rutaEnNube(*base, ".zip");
    // The entries carry the base name, which is what extraerDocumento looks for when the archive
    // is opened again.
    if (!EscribirZip(archivo, {{*base + ".dat", documento}, {*base + ".cfg", RutaConfigHorario(documento)}})) {
        Mensaje(TextoTraducido("SImposibleAbrir", "Imposible abrir archivo."), TituloAtencion, MB_OK | MB_ICONSTOP);
        return false;
    }
    // Registrar runs only after a completed upload, so a failed transfer does not get registered.
    return correcto(m_servicio.Ftp().Subir(archivo, fichero)) && correcto(m_servicio.Registrar(fichero));
}

// Every step returns on failure, and the cloud file is deleted last, once the document has been
// loaded.
bool TFormNube::abrirDesdeNube()
{
    const std::optional<QByteArray> base = BaseNube(toCp1252(EdNombre->text()));
    if (!base)
        return false;
    const QByteArray fichero = *base + ".zip";
    if (!correcto(m_servicio.AnunciarDescarga(fichero)))
        return false;
    QDir().mkpath(CarpetaNube());
    const QString archivo = rutaEnNube(*base, ".zip");
    // Removes an archive left from an earlier download, so that what is unpacked comes from this
    // one.
    QFile::remove(archivo);
    if (!correcto(m_servicio.Ftp().Bajar(fichero, archivo)))
        return false;

    const QString documento = rutaEnNube(*base, ".dat");
    if (!extraerDocumento(archivo, *base, documento)) {
        Mensaje(TextoTraducido("SArchivNoComp", "Archivo incompatible."), TituloAtencion, MB_OK | MB_ICONSTOP);
        return false;
    }
    // The function holds its own copy of the path, so it does not depend on this method's local
    // variable.
    const auto cargar = [this, documento] { return m_principal.LeerDocumento(documento); };
    // What could not be read stays in the cloud.
    if (!m_principal.ReemplazarDocumento({0, cargar}))
        return false;
    return correcto(m_servicio.Ftp().Borrar(fichero));
}

void TFormNube::BBorrarClick()
{
    if (EdNombre->text().isEmpty())
        return;
    // BBorrar is the default button, so Enter in the name field can lead here; the question stands
    // before anything is removed.
    const QByteArray pregunta = TextoTraducido("SEstaSeguro", "\xBF" "Esta usted seguro?.");
    if (Mensaje(pregunta, TituloAdvertencia, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const std::optional<QByteArray> base = BaseNube(toCp1252(EdNombre->text()));
    if (!base)
        return;
    if (!correcto(m_servicio.Quitar(*base + ".zip")))
        return;
    // Listing again also renews NumArchivosNube, on which the limit in BOKClick depends.
    const ResultadoRed lista = m_servicio.Listar();
    if (correcto(lista))
        ListarArchivos(lista.datos);
}

void TFormNube::FormClose()
{
    m_servicio.Ftp().Desconectar();
}

// OK, Cancel, Escape and the window's close button all end in done, so the connection is dropped
// on each way out. After OK BOKClick has already disconnected, so Desconectar has to bear a second
// call.
void TFormNube::done(int resultado)
{
    FormClose();
    QDialog::done(resultado);
}
