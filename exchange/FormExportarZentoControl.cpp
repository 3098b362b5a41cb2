/*
 * Lets the user mark teachers and exports them, with the lines of asig.dbf, to the ZentoControl
 * service. FormCreate must follow the constructor, since it opens both tables and fills the model
 * that holds the marks. BExportarClick then runs as a chain: connect, check the centre's
 * identifier, gather the data, save the document to a local file, and upload and announce it. A
 * failing step shows its message and stops the chain. The tables have to stay open until the chain
 * ends, so they are closed only in done() and, for a dialog that never got there, in the
 * destructor.
 */
#include "exchange/FormExportarZentoControl.h"

#include "exchange/ExportacionZentoControl.h"
#include "exchange/ModeloProfesMarcados.h"

#include "shell/Componentes.h"
#include "shell/Main.h"
#include "shell/TextosIdioma.h"

#include "database/DataMod.h"

#include "core/Centro.h"
#include "core/Idioma.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/SaveFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

namespace {

// Red 255, green 255, blue 245.
const QColor ColorPanel(255, 255, 245);

// Shows the error of a failed step and hands its ok flag back, so a caller can report and branch
// in one condition. A successful result shows nothing.
bool correcto(const ResultadoRed &resultado)
{
    if (!resultado.ok)
        Mensaje(toCp1252(resultado.error), TituloAtencion, MB_OK | MB_ICONSTOP);
    return resultado.ok;
}

// Wait cursor for the length of a scope. Qt keeps override cursors on a stack, so each set needs
// exactly one restore; the destructor gives it on every way out, and copying is forbidden because
// a copy would restore twice.
class CursorEsperaZC
{
public:
    CursorEsperaZC() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEsperaZC() { QApplication::restoreOverrideCursor(); }
    CursorEsperaZC(const CursorEsperaZC &) = delete;
    CursorEsperaZC &operator=(const CursorEsperaZC &) = delete;
};

} // namespace

TFormExportarZentoControl::TFormExportarZentoControl(QWidget *owner, QLocale locale)
    : QDialog(owner)
    , TProfes(DataMod->Database.name(), QStringLiteral("prof.dbf"))
    , TAsigs(DataMod->Database.name(), QStringLiteral("asig.dbf"))
    , m_locale(std::move(locale))
{
    setObjectName(QStringLiteral("FormExportarZentoControl"));
    setWindowTitle(QStringLiteral("Exportar profesores a ZentoControl"));
    resize(805, 707);
    auto *marco = new QVBoxLayout(this);
    marco->setContentsMargins(0, 0, 0, 0);
    Panel1 = componente<QWidget>(this, "Panel1");
    // A plain child widget does not paint its own background unless told to; without this the
    // panel colour would not show.
    Panel1->setAutoFillBackground(true);
    QPalette paleta = Panel1->palette();
    for (const QPalette::ColorRole rol : {QPalette::Window, QPalette::Base, QPalette::Button})
        paleta.setColor(rol, ColorPanel);
    // The text is fixed at black because the background is fixed at a light colour: under a dark
    // desktop theme the inherited light text would be hard to read.
    for (const QPalette::ColorRole rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        paleta.setColor(rol, Qt::black);
    Panel1->setPalette(paleta);
    marco->addWidget(Panel1);
    auto *columna = new QVBoxLayout(Panel1);

    auto *marcas = new QHBoxLayout;
    columna->addLayout(marcas);
    BMarcarTodos = componente<QPushButton>(Panel1, "BMarcarTodos", QStringLiteral("Marcar todos"));
    BDesmarcarTodos = componente<QPushButton>(Panel1, "BDesmarcarTodos", QStringLiteral("Desmarcar todos"));
    marcas->addWidget(BMarcarTodos);
    marcas->addWidget(BDesmarcarTodos);
    marcas->addStretch();
    connect(BMarcarTodos, &QPushButton::clicked, this, &TFormExportarZentoControl::BMarcarTodosClick);
    connect(BDesmarcarTodos, &QPushButton::clicked, this, &TFormExportarZentoControl::BDesmarcarTodosClick);

    gridProfes = componente<QTableView>(Panel1, "gridProfes");
    m_modelo = new ModeloProfesMarcados({"ABREV", "NOMBRE", "DEPART"}, ColorPanel, this);
    // One buffer serves all four translated titles. Braces evaluate their items from left to
    // right, so each text has become a QString before the next call reuses the buffer.
    char buf[TamTextoIdioma];
    m_modelo->setTitulos({QStringLiteral("N\u00ba"), fromCp1252(TextoIdioma("SMarca", "Marca", buf)),
                          fromCp1252(TextoIdioma("SAbrev", "Abrev", buf)),
                          fromCp1252(TextoIdioma("SNombre", "Nombre", buf)),
                          fromCp1252(TextoIdiomaSeccion("SelecImprimir", "BDepartamento", "Dapartamento:", buf))});
    gridProfes->setModel(m_modelo);
    gridProfes->verticalHeader()->hide();
    gridProfes->setSelectionMode(QAbstractItemView::SingleSelection);
    gridProfes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    gridProfes->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    const int ancho = gridProfes->fontMetrics().averageCharWidth();
    // Widths in characters, one per column in the order of Columna. With an average character of 7
    // pixels the name column gets 64 * 7 + 8 = 456 pixels.
    const std::array<int, 5> caracteres = {6, 5, 10, 64, 35};
    for (std::size_t c = 0; c < caracteres.size(); ++c)
        gridProfes->setColumnWidth(int(c), caracteres[c] * ancho + 8);
    columna->addWidget(gridProfes, 1);
    connect(gridProfes, &QAbstractItemView::pressed, this, &TFormExportarZentoControl::gridProfesMouseDown);

    auto *curso = new QHBoxLayout;
    columna->addLayout(curso);
    QFont negrita = font();
    negrita.setBold(true);
    LabCurso = componente<QLabel>(Panel1, "LabCurso", QStringLiteral("Curso:"));
    // Only a starting text: the user may type anything, and the field goes into the export as it
    // stands, without a check here.
    EdCurso = componente<QLineEdit>(Panel1, "EdCurso", QStringLiteral("2018"));
    CBBorrarAntiguo = componente<QCheckBox>(Panel1, "CBBorrarAntiguo", QStringLiteral("Borrar contenido antig\u00fco"));
    for (QWidget *w : std::initializer_list<QWidget *>{LabCurso, EdCurso, CBBorrarAntiguo})
        w->setFont(negrita);
    EdCurso->setMaximumWidth(120);
    curso->addWidget(LabCurso);
    curso->addWidget(EdCurso);
    curso->addSpacing(24);
    curso->addWidget(CBBorrarAntiguo);
    curso->addStretch();

    auto *botones = new QHBoxLayout;
    columna->addLayout(botones);
    BExportar = componente<QPushButton>(Panel1, "BExportar", QStringLiteral("Exportar"));
    BCancelar = componente<QPushButton>(Panel1, "BCancelar", QStringLiteral("Cancelar"));
    // Enter starts the export.
    BExportar->setDefault(true);
    botones->addStretch();
    botones->addWidget(BExportar);
    botones->addWidget(BCancelar);
    // The dialog closes after every outcome, early returns included, so another try means opening
    // it again. accept() has to come second because it closes the tables the export reads.
    connect(BExportar, &QPushButton::clicked, this, [this] {
        BExportarClick();
        accept();
    });
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// After a normal run done() has already closed the tables, so this is a second close.
TFormExportarZentoControl::~TFormExportarZentoControl()
{
    FormClose();
}

// TProfes must be open before the model reads it. TAsigs is not shown in the grid; it is opened
// here for the export.
void TFormExportarZentoControl::FormCreate()
{
    TProfes.open();
    m_modelo->leer(TProfes);
    TAsigs.open();
}

void TFormExportarZentoControl::FormClose()
{
    TProfes.close();
    TAsigs.close();
}

// Both accept() and reject() lead here, so the tables are released as soon as the dialog ends,
// before its destruction.
void TFormExportarZentoControl::done(int resultado)
{
    FormClose();
    QDialog::done(resultado);
}

bool TFormExportarZentoControl::Marcado(int recNo) const
{
    return m_modelo->marcado(recNo);
}

void TFormExportarZentoControl::BMarcarTodosClick()
{
    m_modelo->marcarTodos(1);
}

void TFormExportarZentoControl::BDesmarcarTodosClick()
{
    m_modelo->marcarTodos(0);
}

void TFormExportarZentoControl::gridProfesMouseDown(const QModelIndex &celda)
{
    m_modelo->alternar(celda);
}

void TFormExportarZentoControl::BExportarClick()
{
    const ConfigZentoControl config = LeerConfigZentoControl();
    // The connection is tried before any table is read or file written, so an unreachable service
    // leaves nothing behind.
    if (!correcto(ConectarHttp(config.red.web, config.red.limites)))
        return;
    const QByteArray idCentro = IdCentroZentoControl();
    // Tested apart from the validity check below so that a missing identifier gets its own
    // message.
    if (idCentro.isEmpty()) {
        Mensaje(TextoTraducido("SSinIdCentroZC", "Falta el identificador del centro para ZentoControl."),
                TituloAtencion, MB_OK | MB_ICONSTOP);
        return;
    }
    // The identifier goes into the local path, the remote name and the announcement path, where a
    // slash would point to another place.
    if (!IdCentroZCUtilizable(idCentro)) {
        Mensaje(TextoTraducido("SIdCentroZCNoValido",
                               "El identificador del centro para ZentoControl no puede contener barras ni caracteres "
                               "de control."),
                TituloAtencion, MB_OK | MB_ICONSTOP);
        return;
    }

    ResultadoRed envio;
    int enviados = 0;
    {
        // The cursor lasts until the end of this block, which closes before the result is shown;
        // otherwise the message box would appear under a wait cursor.
        CursorEsperaZC espera;
        ContenidoZC contenido;
        contenido.curso = toCp1252(EdCurso->text());
        for (TProfes.first(); !TProfes.eof(); TProfes.next()) {
            const QByteArray abrev = TProfes.fieldByName("ABREV").asBytes();
            // The teacher abbreviated "*" is left out even when marked: three marks with "*" among
            // them export two teachers.
            if (Marcado(TProfes.recNo()) && abrev != "*")
                contenido.profesores.push_back({abrev, TProfes.fieldByName("NOMBRE").asBytes()});
        }
        // The marks do not filter these lines: every record of asig.dbf is passed on, those of
        // unmarked teachers too.
        for (TAsigs.first(); !TAsigs.eof(); TAsigs.next())
            contenido.lineas.push_back({TAsigs.fieldByName("PROF").asBytes(), TAsigs.fieldByName("GRUP").asBytes(),
                                        TAsigs.fieldByName("ASIG").asBytes()});
        // Kept outside the block because the notice needs the count after contenido is gone.
        enviados = int(contenido.profesores.size());

        const QString archivo = RutaExportacionZC(idCentro);
        SaveFile escritura(archivo);
        // The upload reads the file just saved, so a failed save skips it. The save error is put
        // into the form of a network result, and the single check below reports either kind of
        // failure.
        if (!escritura.saveWhole(DocumentoZentoControl(contenido, m_locale)))
            envio = {false, {}, escritura.errorString()};
        else
            envio = EnviarZentoControl(config, archivo, NombreRemotoZC(idCentro),
                                       RutaAnuncioZC(config.script, idCentro, contenido.curso,
                                                     CBBorrarAntiguo->isChecked()));
    }
    if (correcto(envio))
        Mensaje(AvisoEnviadosZC(enviados, envio.datos), TituloInformacion, MB_OK | MB_ICONINFORMATION);
}

// FormCreate comes before the modal call, since the constructor leaves the tables closed and the
// grid unfilled.
void MExportaraZentoControlClick(TMainForm &principal)
{
    TFormExportarZentoControl dialogo(&principal);
    dialogo.FormCreate();
    TMainForm::DialogoModal(dialogo);
}
