/*
 * Finds, deletes and brings back numbered copies of the document that lie in its own folder. The
 * folder is the one record of them: listing, deleting and recovering all go through EstadosDe,
 * which reads the directory afresh and lets NumeroEstado pick the files that count. The dialog
 * reads the chosen number back from the text of the selected line, so the line format in
 * FormCreate and numeroElegido must change together. Recovery hands the main form a callback that
 * looks the number up again before loading.
 */
#include "shell/Estados.h"

#include "shell/Documento.h"
#include "shell/Main.h"

#include "platform/Mensaje.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QDir carpetaDe(const QString &rutaDocumento)
{
    const PathParts partes = splitPath(rutaDocumento);
    return QDir(nativePath(partes.drive + partes.dir));
}

QPushButton *boton(QWidget *padre, const char *nombre, const char *titulo)
{
    auto *b = new QPushButton(QString::fromLatin1(titulo), padre);
    b->setObjectName(QLatin1String(nombre));
    // A push button in a dialog is auto-default unless told otherwise and would take Enter while
    // focused; this leaves Enter to Recuperar.
    b->setAutoDefault(false);
    return b;
}

} // namespace

int NumeroEstado(const QString &nombreArchivo, const QString &nombreDocumento)
{
    const PathParts partes = splitPath(nombreArchivo);
    if (partes.name.compare(nombreDocumento, Qt::CaseInsensitive) != 0
        || !partes.ext.startsWith(QLatin1String(".Z"), Qt::CaseInsensitive))
        return 0;
    // For a document "horario", "Horario.z07" leaves "07" and gives 7. ".Zip" fails the
    // conversion, and ".Z00" and ".Z100" fall outside the range, so all three give 0.
    bool numero = false;
    const int n = partes.ext.mid(2).toInt(&numero);
    return numero && n >= 1 && n <= 99 ? n : 0;
}

std::vector<EstadoGuardado> EstadosDe(const QString &rutaDocumento)
{
    const QString nombre = splitPath(rutaDocumento).name;
    std::vector<EstadoGuardado> estados;
    const QDir carpeta = carpetaDe(rutaDocumento);
    for (const QFileInfo &f : carpeta.entryInfoList(QDir::Files | QDir::Hidden)) {
        // 0 means "no state", so the condition both filters the file and yields its number.
        if (const int n = NumeroEstado(f.fileName(), nombre))
            estados.push_back({n, f.filePath(), f.lastModified()});
    }
    // A listing of this system keeps no order.
    std::ranges::sort(estados, {}, &EstadoGuardado::numero);
    return estados;
}

void BorrarEstado(const QString &rutaDocumento, int n)
{
    // The list is complete before the first file is removed, so deleting cannot disturb the walk.
    for (const EstadoGuardado &e : EstadosDe(rutaDocumento))
        if (n == -1 || e.numero == n)
            QFile::remove(e.ruta);
}

TFormEstados::TFormEstados(TMainForm &principal)
    : QDialog(&principal)
    , m_principal(principal)
{
    setObjectName(QStringLiteral("FormEstados"));
    setWindowTitle(QStringLiteral("Estados anteriores"));
    setProperty("HelpContext", 1014);
    auto *columna = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Fecha y hora de los archivos conservados"), this);
    titulo->setObjectName(QStringLiteral("LFechayhora"));
    columna->addWidget(titulo);
    ListBoxEstados = new QListWidget(this);
    ListBoxEstados->setObjectName(QStringLiteral("ListBoxEstados"));
    ListBoxEstados->setSelectionMode(QAbstractItemView::SingleSelection);
    columna->addWidget(ListBoxEstados);

    auto *fila = new QHBoxLayout;
    columna->addLayout(fila);
    QPushButton *recuperar = boton(this, "BRecuperar", "Recuperar");
    recuperar->setDefault(true);
    QPushButton *cancelar = boton(this, "BCancelar", "Cancelar");
    QPushButton *borrar = boton(this, "BBorrar", "Borrar");
    QPushButton *borrarTodos = boton(this, "BBorrartodos", "Borrar todos");
    for (QPushButton *b : {recuperar, cancelar, borrar, borrarTodos})
        fila->addWidget(b);
    connect(recuperar, &QPushButton::clicked, this, &TFormEstados::BRecuperarClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(borrar, &QPushButton::clicked, this, &TFormEstados::BBorrarClick);
    connect(borrarTodos, &QPushButton::clicked, this, &TFormEstados::BBorrartodosClick);
    // Comes last because it fills the list box created above.
    FormCreate();
}

void TFormEstados::FormCreate()
{
    ListBoxEstados->clear();
    for (const EstadoGuardado &e : EstadosDe(RutaArchivo))
        ListBoxEstados->addItem(QStringLiteral("%1   %2")
                                    .arg(e.numero, 2, 10, QLatin1Char('0'))
                                    .arg(e.guardado.toLocalTime().toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss"))));
}

int TFormEstados::numeroElegido() const
{
    const QListWidgetItem *linea = ListBoxEstados->currentItem();
    // An item can be current without being selected, so both are asked.
    return linea && linea->isSelected() ? linea->text().left(2).toInt() : 0;
}

void TFormEstados::BRecuperarClick()
{
    const int n = numeroElegido();
    // An OK button: the dialog closes whatever happens.
    accept();
    if (n == 0)
        return;
    // Copied so that the callback searches beside this document even if RutaArchivo changes before
    // it runs.
    const QString documento = RutaArchivo;
    const auto cargar = [this, documento, n] {
        const std::vector<EstadoGuardado> estados = EstadosDe(documento);
        const auto estado = std::ranges::find(estados, n, &EstadoGuardado::numero);
        // Gone since it was listed.
        return estado != estados.end() && m_principal.LeerDocumento(estado->ruta);
    };
    m_principal.ReemplazarDocumento({MB_YESNOCANCEL, cargar, false});
}

void TFormEstados::BBorrarClick()
{
    const int n = numeroElegido();
    if (n == 0)
        return;
    BorrarEstado(RutaArchivo, n);
    // Deleting the item also takes its line out of the list widget; it is the same item whose
    // number was just read.
    delete ListBoxEstados->currentItem();
}

void TFormEstados::BBorrartodosClick()
{
    BorrarEstado(RutaArchivo, -1);
    ListBoxEstados->clear();
}
