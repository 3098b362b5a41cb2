/*
 * Builds and runs the three-tab dialog that mails timetables to the marked teachers or to the
 * administration and edits the account settings used for both. The constructor creates the
 * controls and fills them from ConfigEmail; FormCreate must follow, since it opens TProfes and
 * lets the model read its rows. The send handlers take a fresh snapshot of the controls through
 * ajustes() and pass it on with a callback that can start an outside mail program. Accepting and
 * rejecting both end in done(), which closes the table and writes the controls back to
 * ConfigEmail.
 */
#include "exchange/FormEnviarEmail.h"

#include "exchange/Convertidores.h"
#include "exchange/EnvioEmail.h"
#include "exchange/ModeloProfesMarcados.h"

#include "shell/Componentes.h"
#include "shell/Main.h"

#include "database/DataMod.h"

#include "core/Idioma.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

namespace {

// A body text as the memo shows it: one line per stored line, the empty
// line after the last line break dropped.
QString textoParaMemo(QString texto)
{
    // Stored texts break lines with CR LF, the memo with LF alone. One final break is dropped, not
    // all of them, so blank lines at the end survive: "a\r\n\r\n" becomes "a\n".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (texto.endsWith(u'\n'))
        texto.chop(1);
    return texto;
}

// The memo's text as it is stored: every line ended by a line break.
QString textoDeMemo(const QPlainTextEdit &memo)
{
    const QString texto = memo.toPlainText();
    // split() returns one empty piece for an empty text, so without this exit "\r\n" would be
    // stored in place of nothing.
    if (texto.isEmpty())
        return texto;
    QString guardado;
    // "a\nb" is stored as "a\r\nb\r\n", which textoParaMemo turns back into "a\nb"; opening and
    // closing the dialog therefore does not make the text grow.
    for (const QString &linea : texto.split(u'\n'))
        guardado += linea + QStringLiteral("\r\n");
    return guardado;
}

// Appends the button row below whatever the column already holds, so it is called last for its
// page. The send button is the return value and the cancel button goes out through botonCancelar,
// which must not be null. Neither is connected here; the constructor does that once both pages
// exist.
QPushButton *botonesEnvio(QWidget *pagina, QBoxLayout *columna, const char *enviar, const char *cancelar,
                          QPushButton **botonCancelar)
{
    auto *fila = new QHBoxLayout;
    columna->addLayout(fila);
    auto *botonEnviar = componente<QPushButton>(pagina, enviar, QStringLiteral("Enviar"));
    *botonCancelar = componente<QPushButton>(pagina, cancelar, QStringLiteral("Cancelar"));
    // The stretch comes before the buttons and pushes them to the far end of the row.
    fila->addStretch();
    fila->addWidget(botonEnviar);
    fila->addWidget(*botonCancelar);
    return botonEnviar;
}

} // namespace

// Only names the table: TProfes stays closed until FormCreate, so the dialog has no teachers to
// show or send to after construction alone.
TFormEnviarEmail::TFormEnviarEmail(QWidget *owner)
    : QDialog(owner)
    , TProfes(DataMod->Database.name(), QStringLiteral("prof.dbf"))
{
    setObjectName(QStringLiteral("FormEnviarEmail"));
    setWindowTitle(QStringLiteral("Enviar emails"));
    resize(1041, 693);
    auto *marco = new QVBoxLayout(this);
    PageControl = componente<QTabWidget>(this, "PageControl");
    marco->addWidget(PageControl);

    TSEmailProfes = componente<QWidget>(PageControl, "TSEmailProfes");
    PageControl->addTab(TSEmailProfes, QStringLiteral("Email a profesores"));
    auto *profes = new QVBoxLayout(TSEmailProfes);
    auto *marcas = new QHBoxLayout;
    profes->addLayout(marcas);
    BMarcaTodos = componente<QPushButton>(TSEmailProfes, "BMarcaTodos", QStringLiteral("Marcar todos"));
    BDesmarcaTodos = componente<QPushButton>(TSEmailProfes, "BDesmarcaTodos", QStringLiteral("Desmarcar todos"));
    marcas->addWidget(BMarcaTodos);
    marcas->addWidget(BDesmarcaTodos);
    marcas->addStretch();
    connect(BMarcaTodos, &QPushButton::clicked, this, &TFormEnviarEmail::BMarcaTodosClick);
    connect(BDesmarcaTodos, &QPushButton::clicked, this, &TFormEnviarEmail::BDesmarcaTodosClick);

    wwDBGridProfes = componente<QTableView>(TSEmailProfes, "wwDBGridProfes");
    // The four fields fill the columns from the third on; the first two, row number and mark, come
    // from the model itself. The dialog is the model's parent and deletes it.
    m_modelo = new ModeloProfesMarcados({"ABREV", "NOMBRE", "DEPART", "EMAIL"}, QColor(), this);
    wwDBGridProfes->setModel(m_modelo);
    wwDBGridProfes->verticalHeader()->hide();
    wwDBGridProfes->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDBGridProfes->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    const int ancho = wwDBGridProfes->fontMetrics().averageCharWidth();
    // Widths in characters, one per column in the order of Columna. With an average character of 7
    // pixels the name column gets 55 * 7 + 8 = 393 pixels, the 8 being a margin.
    const std::array<int, 6> caracteres = {6, 5, 10, 55, 35, 46};
    for (std::size_t c = 0; c < caracteres.size(); ++c)
        wwDBGridProfes->setColumnWidth(int(c), caracteres[c] * ancho + 8);
    profes->addWidget(wwDBGridProfes, 1);
    connect(wwDBGridProfes, &QAbstractItemView::pressed, this, &TFormEnviarEmail::wwDBGridProfesMouseDown);

    auto *mensajeProfes = new QFormLayout;
    profes->addLayout(mensajeProfes);
    LTituloEmailProfes = componente<QLabel>(TSEmailProfes, "LTituloEmailProfes", QStringLiteral("Asunto:"));
    EdTituloEmailProfes = componente<QLineEdit>(TSEmailProfes, "EdTituloEmailProfes");
    LTextoEmailProfes = componente<QLabel>(TSEmailProfes, "LTextoEmailProfes", QStringLiteral("Texto"));
    MemoTextoEmailProfes = componente<QPlainTextEdit>(TSEmailProfes, "MemoTextoEmailProfes");
    // The fixed height leaves the remaining space of the page to the grid, which has the stretch
    // factor.
    MemoTextoEmailProfes->setFixedHeight(140);
    mensajeProfes->addRow(LTituloEmailProfes, EdTituloEmailProfes);
    mensajeProfes->addRow(LTextoEmailProfes, MemoTextoEmailProfes);
    BEnviarProfes = botonesEnvio(TSEmailProfes, profes, "BEnviarProfes", "BCancelarProfes", &BCancelarProfes);

    TSEmailAdmin = componente<QWidget>(PageControl, "TSEmailAdmin");
    PageControl->addTab(TSEmailAdmin, QStringLiteral("Email a la administraci\u00f3n"));
    auto *admin = new QVBoxLayout(TSEmailAdmin);
    auto *mensajeAdmin = new QFormLayout;
    admin->addLayout(mensajeAdmin, 1);
    LDireccionEmailAdmin =
        componente<QLabel>(TSEmailAdmin, "LDireccionEmailAdmin", QStringLiteral("Direcci\u00f3n destinatario:"));
    EdDireccionEmailAdmin = componente<QLineEdit>(TSEmailAdmin, "EdDireccionEmailAdmin");
    LTituloEmailAdmin = componente<QLabel>(TSEmailAdmin, "LTituloEmailAdmin", QStringLiteral("Asunto:"));
    EdTituloEmailAdmin = componente<QLineEdit>(TSEmailAdmin, "EdTituloEmailAdmin");
    LTextoEmailAdmin = componente<QLabel>(TSEmailAdmin, "LTextoEmailAdmin", QStringLiteral("Texto:"));
    MemoTextoEmailAdmin = componente<QPlainTextEdit>(TSEmailAdmin, "MemoTextoEmailAdmin");
    mensajeAdmin->addRow(LDireccionEmailAdmin, EdDireccionEmailAdmin);
    mensajeAdmin->addRow(LTituloEmailAdmin, EdTituloEmailAdmin);
    mensajeAdmin->addRow(LTextoEmailAdmin, MemoTextoEmailAdmin);
    BEnviarAdmin = botonesEnvio(TSEmailAdmin, admin, "BEnviarAdmin", "BCancelarAdmin", &BCancelarAdmin);

    TSConfigEmail = componente<QWidget>(PageControl, "TSConfigEmail");
    PageControl->addTab(TSConfigEmail, QStringLiteral("Configuraci\u00f3n"));
    auto *config = new QVBoxLayout(TSConfigEmail);
    auto *cuenta = new QFormLayout;
    config->addLayout(cuenta);
    config->addStretch();
    LDireccionEmailCentro =
        componente<QLabel>(TSConfigEmail, "LDireccionEmailCentro", QStringLiteral("Direcci\u00f3n remitente:"));
    EdDireccionEmailCentro = componente<QLineEdit>(TSConfigEmail, "EdDireccionEmailCentro");
    LSMTP = componente<QLabel>(TSConfigEmail, "LSMTP", QStringLiteral("SMTP:"));
    EdSMTPEmailCentro = componente<QLineEdit>(TSConfigEmail, "EdSMTPEmailCentro");
    LPuertoSMTP = componente<QLabel>(TSConfigEmail, "LPuertoSMTP", QStringLiteral("Puerto SMTP:"));
    EdPuertoSMTPEmailCentro = componente<QLineEdit>(TSConfigEmail, "EdPuertoSMTPEmailCentro");
    EdPuertoSMTPEmailCentro->setMaximumWidth(100);
    LTextoPuertoSMTP =
        componente<QLabel>(TSConfigEmail, "LTextoPuertoSMTP", QStringLiteral("(Normalmente 25, 465 o 110)"));
    LUsuario = componente<QLabel>(TSConfigEmail, "LUsuario", QStringLiteral("Usuario:"));
    EdUsuarioEmailCentro = componente<QLineEdit>(TSConfigEmail, "EdUsuarioEmailCentro");
    LPassword = componente<QLabel>(TSConfigEmail, "LPassword", QStringLiteral("Password:"));
    EdPasswordEmailCentro = componente<QLineEdit>(TSConfigEmail, "EdPasswordEmailCentro");
    EdPasswordEmailCentro->setEchoMode(QLineEdit::Password);
    LGmail = componente<QLabel>(TSConfigEmail, "LGmail", QStringLiteral("Es un servidor Gmail"));
    CBGMail = componente<QCheckBox>(TSConfigEmail, "CBGMail");
    LAutSegura = componente<QLabel>(TSConfigEmail, "LAutSegura",
                                    QStringLiteral("El servidor requiere  autentificaci\u00f3n segura"));
    CBAutSegura = componente<QCheckBox>(TSConfigEmail, "CBAutSegura");
    // The port shares its form row with the hint, so the row is given a layout in place of the
    // field.
    auto *puerto = new QHBoxLayout;
    puerto->addWidget(EdPuertoSMTPEmailCentro);
    puerto->addWidget(LTextoPuertoSMTP);
    puerto->addStretch();
    cuenta->addRow(LDireccionEmailCentro, EdDireccionEmailCentro);
    cuenta->addRow(LSMTP, EdSMTPEmailCentro);
    cuenta->addRow(LPuertoSMTP, puerto);
    cuenta->addRow(LUsuario, EdUsuarioEmailCentro);
    cuenta->addRow(LPassword, EdPasswordEmailCentro);
    cuenta->addRow(LGmail, CBGMail);
    cuenta->addRow(LAutSegura, CBAutSegura);
    // The two settings are kept but not offered.
    for (QWidget *oculto : std::initializer_list<QWidget *>{LGmail, CBGMail, LAutSegura, CBAutSegura})
        cuenta->setRowVisible(oculto, false);

    // The order matters: accept() closes TProfes by way of done(), and the handler still has to
    // walk through it. The dialog closes once the handler returns, whatever came of the sending.
    connect(BEnviarProfes, &QPushButton::clicked, this, [this] {
        BEnviarProfesClick();
        accept();
    });
    connect(BEnviarAdmin, &QPushButton::clicked, this, [this] {
        BEnviarAdminClick();
        accept();
    });
    // Cancelling sends nothing, but reject() also passes through done(), so edits to the settings
    // and texts are stored all the same.
    for (QPushButton *cancelar : {BCancelarProfes, BCancelarAdmin})
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Filling waits until every control exists. ajustes() is the reverse of this block: a setting
    // added to one must be added to the other, or closing the dialog would store its default value
    // over the saved one.
    const AjustesEmail a = LeerAjustesEmail(ConfigEmail);
    EdTituloEmailProfes->setText(a.asuntoProfes);
    EdTituloEmailAdmin->setText(a.asuntoAdmin);
    EdDireccionEmailAdmin->setText(a.emailAdmin);
    EdDireccionEmailCentro->setText(a.emailCentro);
    EdSMTPEmailCentro->setText(a.smtp);
    EdUsuarioEmailCentro->setText(a.usuario);
    EdPasswordEmailCentro->setText(a.clave);
    EdPuertoSMTPEmailCentro->setText(a.puerto);
    // The user never sees these two boxes; they carry the stored values from here to ajustes(), so
    // that saving does not lose them.
    CBAutSegura->setChecked(a.autenticacionSegura);
    CBGMail->setChecked(a.entregaProgramaCorreo);
    MemoTextoEmailProfes->setPlainText(textoParaMemo(a.textoProfes));
    MemoTextoEmailAdmin->setPlainText(textoParaMemo(a.textoAdmin));
    TitulosRejilla();
}

// Needs m_modelo, so it can run only after the grid has been set up.
void TFormEnviarEmail::TitulosRejilla()
{
    // The translated texts and their defaults are Windows-1252 bytes, which is why the ordinal
    // sign is written as \xBA; fromCp1252 makes them Unicode for the model.
    const auto titulo = [](const char *clave, const char *defecto) {
        return fromCp1252(TextoTraducido(clave, defecto));
    };
    // Six titles in the order of Columna, number and mark included.
    m_modelo->setTitulos({titulo("SNum", "N\xBA"), titulo("SMarca", "Marca"), titulo("SAbrev", "Abrev"),
                          titulo("SNombre", "Nombre"), titulo("SDepartamento", "Departamento"),
                          titulo("SEmail", "Email")});
}

// Must run once before the dialog is shown. The table has to be open before the model can read it,
// and it stays open because the send handler walks through it again.
void TFormEnviarEmail::FormCreate()
{
    TProfes.open();
    m_modelo->leer(TProfes);
}

// Reads the widgets, so it has to run while they still exist; done() sees to that, not a
// destructor.
void TFormEnviarEmail::FormClose()
{
    TProfes.close();
    GuardarAjustesEmail(ajustes(), ConfigEmail);
}

// accept() and reject() both lead here, which makes it the one place for the closing work.
// FormClose goes first, so ConfigEmail is up to date by the time the modal call returns to its
// caller.
void TFormEnviarEmail::done(int resultado)
{
    FormClose();
    QDialog::done(resultado);
}

// Reads the controls at each call, so a send uses what is typed now, even if it has not yet been
// stored in ConfigEmail.
AjustesEmail TFormEnviarEmail::ajustes() const
{
    AjustesEmail a;
    a.textoProfes = textoDeMemo(*MemoTextoEmailProfes);
    a.textoAdmin = textoDeMemo(*MemoTextoEmailAdmin);
    a.asuntoProfes = EdTituloEmailProfes->text();
    a.asuntoAdmin = EdTituloEmailAdmin->text();
    a.emailAdmin = EdDireccionEmailAdmin->text();
    a.emailCentro = EdDireccionEmailCentro->text();
    a.smtp = EdSMTPEmailCentro->text();
    a.usuario = EdUsuarioEmailCentro->text();
    a.clave = EdPasswordEmailCentro->text();
    a.puerto = EdPuertoSMTPEmailCentro->text();
    // Both values come from the hidden boxes and are thus the ones loaded by the constructor.
    a.entregaProgramaCorreo = CBGMail->isChecked();
    a.autenticacionSegura = CBAutSegura->isChecked();
    return a;
}

// recNo is the record number given by TProfes, not a row index of the grid.
bool TFormEnviarEmail::Marcado(int recNo) const
{
    return m_modelo->marcado(recNo);
}

void TFormEnviarEmail::BMarcaTodosClick()
{
    m_modelo->marcarTodos(1);
}

void TFormEnviarEmail::BDesmarcaTodosClick()
{
    m_modelo->marcarTodos(0);
}

// Every press is passed on, whatever its column; telling the mark column from the others is left
// to the model.
void TFormEnviarEmail::wwDBGridProfesMouseDown(const QModelIndex &celda)
{
    m_modelo->alternar(celda);
}

// Collects abbreviation and address of each marked teacher in table order. TProfes must be open,
// and its cursor is left at the end. With no marks the list is empty, and EnviarAProfesores is
// called even so.
void TFormEnviarEmail::BEnviarProfesClick()
{
    std::vector<ProfesorEmail> marcados;
    for (TProfes.first(); !TProfes.eof(); TProfes.next())
        if (Marcado(TProfes.recNo()))
            marcados.push_back({TProfes.fieldByName("ABREV").asBytes(), TProfes.fieldByName("EMAIL").asBytes()});
    EnviarAProfesores(ajustes(), marcados, remitirCorreo());
}

void TFormEnviarEmail::BEnviarAdminClick()
{
    EnviarAAdministracion(ajustes(), remitirCorreo());
}

// The callback holds this, so it must not be called after the dialog is gone. It drops the 0 or 1
// of LanzarEnvioExterno, since a failed start has already been announced there.
EnvioExterno TFormEnviarEmail::remitirCorreo()
{
    return [this] { LanzarEnvioExterno(QStringLiteral("RemitirCorreo.exe")); };
}

int TFormEnviarEmail::LanzarEnvioExterno(const QString &programa)
{
    const QString ejecutable = BuscarConvertidor(programa);
    // An empty path means the program was not found; testing it first keeps startDetached from
    // being tried with no program. Not found and not started give the same notice.
    if (ejecutable.isEmpty()
        || !QProcess::startDetached(ejecutable, {QStringLiteral("importar"), HandleParaConvertidor(*this)},
                                    QDir::currentPath())) {
        AvisarNoInicia(programa);
        return 0;
    }
    // 1 says that the process was started, not that any mail went out: a detached process runs on
    // its own and reports nothing back here.
    return 1;
}

// The dialog lives on the stack, so all its work must be over when DialogoModal returns.
void MEnviarEmailClick(TMainForm &principal)
{
    TFormEnviarEmail dialogo(&principal);
    TMainForm::TraducirForm(dialogo);
    // Set after TraducirForm, so this caption stands whatever that call did to the title.
    dialogo.setWindowTitle(fromCp1252(TextoTraducido("SEnviarEmail", "Enviar emails")));
    dialogo.FormCreate();
    TMainForm::DialogoModal(dialogo);
}
