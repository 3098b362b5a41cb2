/*
 * Shows the tool's window and runs its two transfers, either from the buttons or by itself when
 * started with two arguments, a transfer name and a window handle. In the second case FormCreate
 * places the window inside the one given, the first show event queues FormShow, and FormShow
 * starts the transfer named. A transfer reports back through FinalizarTransferencia or
 * ArchivoNoExiste, which set EstadoTransformado, and closing the window writes that state to
 * Zentowin.ini. EjecutarTransferencia turns the expected exceptions into messages.
 */
#include "transfertool/TMForm.h"

#include "platform/Ayuda.h"
#include "platform/Conversion.h"
#include "platform/Cp1252.h"
#include "platform/DialogoArchivo.h"
#include "platform/FileError.h"
#include "platform/Xml.h"
#include "platform/IniFile.h"
#include "platform/Mensaje.h"
#include "platform/dbase/DbError.h"
#include "transfertool/ErrorEntrada.h"
#include "transfertool/Incrustacion.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const QString AliasZtemp = QStringLiteral("C:\\ZTEMP");
// A name and not a path: the constructor pairs it with carpetaPrograma in m_programa, whereas
// AliasZtemp is given as its own path.
const QString AliasPrograma = QStringLiteral("TransZentosRaicesPrograma");
const QString ArchivoAyuda = QStringLiteral("RAICES.chm");

// A raised panel with the soft vertical gradient of the tool's window.
QFrame *panel(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);
    // The selector names this one frame. QLabel derives from QFrame, so a plain QFrame rule would
    // paint the gradient again behind the labels inside.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                        "stop:0 #f4f7fb, stop:1 #c9d6e8); }")
                             .arg(name));
    return frame;
}

QPushButton *okButton(QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(parent->style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), parent);
    button->setObjectName(name);
    button->setMinimumWidth(110);
    return button;
}

// One transfer: its text above its button.
QFrame *transferPanel(QWidget *parent, const QString &name, const QString &text, QPushButton *&button,
                      const QString &buttonName)
{
    QFrame *frame = panel(parent, name);
    auto *layout = new QVBoxLayout(frame);
    auto *label = new QLabel(text, frame);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    layout->addWidget(label);
    // button refers to a member of the form, which construirVentana needs set before it connects
    // the clicks.
    button = okButton(frame, buttonName);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return frame;
}

} // namespace

TMForm::TMForm(const QStringList &arguments, const QString &carpetaPrograma,
               std::unique_ptr<Transferencias> transferencias, QWidget *parent)
    : QWidget(parent), wwTableNomAsg(AliasZtemp, QStringLiteral("ASIGNOMT")),
      wwTableNomAsg_2(AliasZtemp, QStringLiteral("ASIGNOMT2")), wwTableProfesor(AliasZtemp, QStringLiteral("PROFT")),
      wwTableAulas(AliasZtemp, QStringLiteral("AULAT")), wwTableGrupos(AliasZtemp, QStringLiteral("GRUPOST")),
      wwTableCursos(AliasZtemp, QStringLiteral("CursosT")), wwTableTramos(AliasZtemp, QStringLiteral("DIASHORAST")),
      wwTableAsig(AliasZtemp, QStringLiteral("ASIGT")), wwTableSoluc(AliasZtemp, QStringLiteral("SOLUC")),
      wwTableSeneMaterias(AliasPrograma, QStringLiteral("RAICESMATERIAS.DBF")), m_arguments(arguments),
      m_carpetaPrograma(carpetaPrograma), m_transferencias(std::move(transferencias)), m_ztemp(AliasZtemp, AliasZtemp),
      m_programa(AliasPrograma, carpetaPrograma)
{
    // The exchange tables are the tool's alone while a transfer runs: Zentos
    // must have closed them, and cannot touch them meanwhile.
    for (dbase::Table *tabla : {&wwTableNomAsg, &wwTableNomAsg_2, &wwTableProfesor, &wwTableAulas, &wwTableGrupos,
                                &wwTableCursos, &wwTableTramos, &wwTableAsig, &wwTableSoluc})
        tabla->setExclusive(true);
    setObjectName(QStringLiteral("MForm"));
    // The window is built before FormCreate, which may embed it in another one or show a message.
    construirVentana();
    FormCreate();
}

TMForm::~TMForm()
{
    // The wizard's window must not take ours with it.
    if (m_anfitriona) {
        // Deleting a QWindow deletes its children, so ours is detached before m_anfitriona goes.
        // Without this, the base class destructor would find its native window already gone.
        if (QWindow *own = windowHandle())
            own->setParent(nullptr);
        delete m_anfitriona;
    }
}

void TMForm::construirVentana()
{
    setWindowTitle(QStringLiteral("Exportar e importar datos entre Zentowin y Ra\u00edces"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(transferPanel(this, QStringLiteral("PanelExportar"),
                                 QStringLiteral("Transformar datos desde Ra\u00edces hacia Zentowin "), BExportar,
                                 QStringLiteral("BExportar")));
    top->addWidget(transferPanel(this, QStringLiteral("PanelImportar"),
                                 QStringLiteral("Transformar datos desde Zentowin hacia Ra\u00edces"), BImportar,
                                 QStringLiteral("BImportar")));
    layout->addLayout(top, 1);

    QFrame *bottom = panel(this, QStringLiteral("PanelInferior"));
    auto *row = new QHBoxLayout(bottom);
    m_version = new QLabel(QStringLiteral("TransZentowinRa\u00edces para Zentowin %1").arg(QStringLiteral(ZENTOS_VERSION)),
                           bottom);
    m_version->setObjectName(QStringLiteral("LabelVersion"));
    m_version->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    row->addWidget(m_version, 1);
    Button1 = new QPushButton(QStringLiteral("F1 AYUDA"), bottom);
    Button1->setObjectName(QStringLiteral("Button1"));
    row->addWidget(Button1);
    BClose = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Salir"), bottom);
    BClose->setObjectName(QStringLiteral("BClose"));
    row->addWidget(BClose);
    layout->addWidget(bottom);

    connect(BExportar, &QPushButton::clicked, this, &TMForm::BExportarClick);
    connect(BImportar, &QPushButton::clicked, this, &TMForm::BImportarClick);
    connect(BClose, &QPushButton::clicked, this, &QWidget::close);
    connect(Button1, &QPushButton::clicked, this, &TMForm::Button1Click);
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // With the window as context, F1 works whichever control has the focus. It opens topic 1,
    // while the button opens topic 0.
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] { abrirAyuda(1); });

    // A dialog's border: the size the panels need, not resizable.
    setFixedSize(QSize(560, 230).expandedTo(sizeHint()));
    // Centred with rect(), so the size must have been fixed by now. That size is at least 560 by
    // 230: a hint of 600 by 200 gives 600 by 230.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TMForm::FormCreate()
{
    // The state written on closing: 0 while nothing has finished, 1 after a finished transfer, -1
    // when the chosen file is missing.
    EstadoTransformado = 0;
    if (m_arguments.size() != 2)
        return;
    quint64 handle = 0;
    try {
        handle = HexToHandle(m_arguments[1]);
    } catch (const ConversionError &e) {
        MensajeTransferencia(e.message(), MB_ICONSTOP);
        return;
    }
    m_anfitriona = IncrustarEnVentana(*this, handle);
    // Where the wizard's window cannot hold ours, ours stays where the user sees it.
    if (!m_anfitriona)
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    // Marks a run started by the wizard, in which closing writes the result. The early returns
    // above leave it untouched, so a handle that cannot be read does not get this far.
    NumParametros = 2;
}

void TMForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again when the window is hidden and shown; without this test the transfer
    // would start once more.
    if (m_shown)
        return;
    m_shown = true;
    // The transfer runs once the window is on screen, from the event loop.
    QMetaObject::invokeMethod(this, &TMForm::FormShow, Qt::QueuedConnection);
}

void TMForm::FormShow()
{
    if (m_arguments.size() != 2)
        return;
    const QString transferencia = m_arguments[0].toLower();
    if (transferencia == QLatin1String("importar"))
        BImportarClick();
    if (transferencia == QLatin1String("exportar"))
        BExportarClick();
}

void TMForm::closeEvent(QCloseEvent *event)
{
    // The state is written here, so the Salir button, the window's own close control and the
    // close() calls of the transfers share the same path.
    FormClose();
    event->accept();
}

void TMForm::FormClose()
{
    // A file that cannot be written stays as it was: the wizard then waits
    // as for a tool that never answered.
    if (NumParametros == 2)
        writeIniString(m_carpetaPrograma + QStringLiteral("/Zentowin.ini"), "Transformadores", "Transformado",
                       QByteArray::number(EstadoTransformado));
}

void TMForm::Button1Click()
{
    abrirAyuda(0);
}

void TMForm::abrirAyuda(int context)
{
    const QString file = m_carpetaPrograma + u'/' + ArchivoAyuda;
    if (QFileInfo::exists(file))
        AbrirAyuda(file, context);
}

void TMForm::BExportarClick()
{
    // With no Transferencias given, the buttons do nothing.
    if (m_transferencias)
        EjecutarTransferencia([this] { m_transferencias->Entrada(*this); });
}

void TMForm::BImportarClick()
{
    if (m_transferencias)
        EjecutarTransferencia([this] { m_transferencias->Salida(*this); });
}

// When a handler runs, the transfer's locals are already destroyed, so the tables held by a guard
// are closed before the message appears. The state and the buttons stay as they were, and the user
// can try again. An exception of another type passes on to the caller.
void TMForm::EjecutarTransferencia(const std::function<void()> &transferencia)
{
    try {
        transferencia();
    } catch (const dbase::DatabaseError &e) {
        MensajeTransferencia(e.message(), MB_ICONSTOP);
    } catch (const ConversionError &e) {
        MensajeTransferencia(e.message(), MB_ICONSTOP);
    } catch (const XmlError &e) {
        MensajeTransferencia(e.message(), MB_ICONSTOP);
    } catch (const FileError &e) {
        MensajeTransferencia(e.message(), MB_ICONSTOP);
    } catch (const ErrorEntrada &e) {
        MensajeTransferencia(e.message(), MB_ICONSTOP);
    }
}

std::optional<QString> TMForm::OpenDialogXML()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    request.caption = QStringLiteral("Seleccione el Archivo XML obtenido de RA\u00cdCES");
    request.filter = QStringLiteral("*.xml|*.xml");
    request.defaultExt = QStringLiteral("xml");
    const QString elegido = DialogoArchivo(request);
    // An empty name means that nothing was chosen; nullopt lets the caller keep the name it had.
    return elegido.isEmpty() ? std::nullopt : std::optional<QString>(elegido);
}

void TMForm::FinalizarTransferencia()
{
    // Set before the message and before close(), because closing is what writes it.
    EstadoTransformado = 1;
    MensajeTransferencia(QStringLiteral("Proceso finalizado"), MB_OK);
    // One finished transfer per window: without the wizard the window stays open, but neither
    // button can start another.
    BExportar->setEnabled(false);
    BImportar->setEnabled(false);
    if (NumParametros == 2)
        close();
}

void TMForm::ArchivoNoExiste()
{
    MensajeTransferencia(QStringLiteral("No existe archivo"), MB_OK);
    // Under the wizard the run ends here with -1; otherwise the window stays open with its buttons
    // working, so another file can be chosen.
    if (NumParametros == 2) {
        EstadoTransformado = -1;
        close();
    }
}

int TMForm::MensajeTransferencia(const QString &text, unsigned flags)
{
    return Mensaje(toCp1252(text), TituloTransferencias, flags);
}
