/*
 * Edits the texts of the language file through two dialogs. TFormCambioIdioma pairs eleven edits
 * with eleven global buffers and writes both the buffers and the file on acceptance.
 * TFormCambioIdioma2 shows one section at a time in a grid, and its handlers call GuardarSeccion
 * before they change section or language, since that method writes whatever rows the grid holds
 * under SeccionActual. GuardarSeccion also applies the language to the open windows, so it is
 * called even with an empty grid.
 */
#include "shell/CambioIdioma.h"

#include "shell/Componentes.h"
#include "shell/Config.h"
#include "shell/Documento.h"
#include "shell/GeneradorIdioma.h"
#include "shell/Main.h"
#include "shell/MarcosTrabajo.h"
#include "shell/TextosIdioma.h"
#include "shell/Traduccion.h"

#include "core/Ajustes.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Programa.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

QString SeccionActual;
QString RutaIdioma;

namespace {

// A term keeps at most this many characters.
constexpr int LongTermino = 19;

// One row of the table that ties a term to its storage. global points straight at the program's
// own buffer, so a write through it takes effect at once; clave is the term's key in the language
// file and defecto the text handed over as its default.
struct Termino
{
    char *global;
    const char *clave;
    const char *defecto;
};

// Edit by edit: the term of timetables, teachers, groups and rooms, then
// the days from Monday.
std::vector<Termino> terminos()
{
    // FormCreate and BOKClick pair this list with editsTerminos by index, so a change of order or
    // length here needs the same change there.
    return {{TerminoHorario, "SHorario", "Horario"},      {TerminoProfe, "SProfe", "Profesor"},
            {TerminoGrupo, "SGrupo", "Grupo"},            {TerminoAula, "SAula", "Aula"},
            {NombresDias[0], "SLunes", "Lunes"},          {NombresDias[1], "SMartes", "Martes"},
            {NombresDias[2], "SMiercoles", "Miercoles"},  {NombresDias[3], "SJueves", "Jueves"},
            {NombresDias[4], "SViernes", "Viernes"},      {NombresDias[5], "SSabado", "Sabado"},
            {NombresDias[6], "SDomingo", "Domingo"}};
}

// The global buffers of the terms hold 21 bytes.
constexpr std::size_t TamTermino = sizeof TerminoHorario;

// The copy lies in the program folder under the language's name with the extension .INI;
// BRecuperarClick takes the original texts from it.
QString rutaCopiaIdioma()
{
    return nativePath(CarpetaPrograma + u'/' + fieldText(NombreIdioma) + QStringLiteral(".INI"));
}

QLabel *etiqueta(QWidget *padre, const char *nombre, const char *texto)
{
    return componente<QLabel>(padre, nombre, fromCp1252(texto));
}

} // namespace

std::vector<QString> IdiomasDisponibles(const QString &carpeta)
{
    std::vector<QString> idiomas;
    const QDir dir(nativePath(carpeta));
    // Name filters match without regard to case.
    for (const QFileInfo &archivo : dir.entryInfoList({QStringLiteral("*.IDI")}, QDir::Files)) {
        // The filter lets through only names that end in the four characters ".idi", in whatever
        // case, so cutting four leaves the bare name.
        const QString nombre = archivo.fileName().chopped(4).toLower();
        const QByteArray bytes = toCp1252(nombre);
        // The strict comparison leaves a byte for the closing NUL. The conversion back drops names
        // with characters that Windows-1252 lacks, because the stored name would no longer lead to
        // the file.
        if (bytes.size() < qsizetype(sizeof NombreIdioma) && fromCp1252(bytes) == nombre)
            idiomas.push_back(nombre);
    }
    // Sorted again after the change to lower case, so the order does not depend on how the
    // directory listing treats case.
    std::sort(idiomas.begin(), idiomas.end());
    return idiomas;
}

TFormCambioIdioma::TFormCambioIdioma(TMainForm &principal)
    : QDialog(&principal)
    , m_principal(principal)
{
    setObjectName(QStringLiteral("FormCambioIdioma"));
    setWindowTitle(QStringLiteral("Cambio de idioma"));

    auto *columna = new QVBoxLayout(this);
    auto *grupoTerminos = componente<QGroupBox>(this, "GBTerminos");
    grupoTerminos->setTitle(fromCp1252("T\xE9rminos de los horarios impresos"));
    auto *formaTerminos = new QFormLayout(grupoTerminos);
    const auto edit = [](QWidget *padre, QFormLayout *forma, const char *nombre, QLabel *rotulo) {
        auto *e = componente<QLineEdit>(padre, nombre);
        forma->addRow(rotulo, e);
        return e;
    };
    EdHorario = edit(grupoTerminos, formaTerminos, "EdHorario", etiqueta(grupoTerminos, "LHorario", "Horario"));
    EdProf = edit(grupoTerminos, formaTerminos, "EdProf", etiqueta(grupoTerminos, "LProf", "Profesor"));
    EdGrup = edit(grupoTerminos, formaTerminos, "EdGrup", etiqueta(grupoTerminos, "LGrup", "Grupo"));
    EdAula = edit(grupoTerminos, formaTerminos, "EdAula", etiqueta(grupoTerminos, "LAula", "Aula"));
    columna->addWidget(grupoTerminos);

    auto *grupoDias = componente<QGroupBox>(this, "GBDias");
    // The literal is split because a hex escape takes in every hex digit that follows: "\xEDas"
    // would read the "a" as part of the number. The labels of the days below are split for the
    // same reason.
    grupoDias->setTitle(fromCp1252("Nombres de los d\xED" "as"));
    auto *formaDias = new QFormLayout(grupoDias);
    for (int d = 0; d < 7; ++d) {
        // The control names count from 1 and the array from 0: EDia[0] is named "EDia1" and stands
        // for Monday.
        const QByteArray sufijo = QByteArray::number(d + 1);
        auto *rotulo = etiqueta(grupoDias, ("LDia" + sufijo).constData(), ("D\xED" "a " + sufijo).constData());
        EDia[d] = edit(grupoDias, formaDias, ("EDia" + sufijo).constData(), rotulo);
    }
    columna->addWidget(grupoDias);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    BOK = componente<QPushButton>(this, "BOK", QStringLiteral("Aceptar"));
    BOK->setDefault(true);
    BCancelar = componente<QPushButton>(this, "BCancelar", QStringLiteral("Cancelar"));
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    columna->addLayout(botones);

    connect(BOK, &QPushButton::clicked, this, &TFormCambioIdioma::BOKClick);
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormCambioIdioma::showEvent(QShowEvent *event)
{
    if (!m_creada)
        FormCreate();
    QDialog::showEvent(event);
}

// Must keep the order of terminos(), because both lists are walked with one index.
std::vector<QLineEdit *> TFormCambioIdioma::editsTerminos() const
{
    return {EdHorario, EdProf, EdGrup, EdAula, EDia[0], EDia[1], EDia[2], EDia[3], EDia[4], EDia[5], EDia[6]};
}

void TFormCambioIdioma::FormCreate()
{
    m_creada = true;
    const std::vector<QLineEdit *> edits = editsTerminos();
    const std::vector<Termino> lista = terminos();
    char buf[TamTextoIdioma];
    for (std::size_t i = 0; i < lista.size(); ++i) {
        // The text goes into the global first and the edit is filled from there, so the user sees
        // what the buffer really holds. The globals are therefore refreshed even if the dialog is
        // cancelled afterwards.
        setField(lista[i].global, TamTermino, TextoIdioma(lista[i].clave, lista[i].defecto, buf));
        edits[i]->setText(fromCp1252(fieldBytes(lista[i].global, TamTermino)));
    }
}

void TFormCambioIdioma::BOKClick()
{
    const std::vector<QLineEdit *> edits = editsTerminos();
    const std::vector<Termino> lista = terminos();
    const QString ruta = RutaArchivoIdioma();
    for (std::size_t i = 0; i < lista.size(); ++i) {
        // The limit passed is 19 + 1 = 20, which stays within the 21 bytes of the buffer.
        CopiarAnsiN({lista[i].global, TamTermino}, edits[i]->text(), LongTermino + 1);
        // The file receives the content of the global, not of the edit, so a term that was cut is
        // the same in memory and on disk.
        writeIniString(ruta, "Otros", lista[i].clave,
                       ValorArchivoIdioma(fieldBytes(lista[i].global, TamTermino)));
    }
    // Comes after the loop, when all the terms are in the file.
    m_principal.AbrirFicheroIdioma();
    accept();
}

TFormCambioIdioma2::TFormCambioIdioma2(TMainForm &principal)
    : QDialog(&principal)
    , m_principal(principal)
{
    setObjectName(QStringLiteral("FormCambioIdioma2"));
    setWindowTitle(QStringLiteral("Cambio de idioma"));
    setWindowState(Qt::WindowMaximized);
    // The window opens maximized; this is the size it takes when the user restores it.
    resize(900, 600);

    auto *columna = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    barra->addWidget(etiqueta(this, "LIdioma", "Idioma actual:"));
    labIdioma = componente<QLabel>(this, "labIdioma");
    QFont negrita = labIdioma->font();
    negrita.setBold(true);
    labIdioma->setFont(negrita);
    barra->addWidget(labIdioma);
    barra->addSpacing(16);
    barra->addWidget(etiqueta(this, "LIdiomas", "Idioma:"));
    ComboBoxIdiomas = componente<QComboBox>(this, "ComboBoxIdiomas");
    ComboBoxIdiomas->setMinimumWidth(160);
    barra->addWidget(ComboBoxIdiomas);
    barra->addSpacing(16);
    barra->addWidget(etiqueta(this, "LSecciones", "Secci\xF3n:"));
    ComboBoxSecciones = componente<QComboBox>(this, "ComboBoxSecciones");
    ComboBoxSecciones->setMinimumWidth(200);
    ComboBoxSecciones->setMaxVisibleItems(25);
    barra->addWidget(ComboBoxSecciones);
    barra->addStretch(1);
    BRecuperar = componente<QPushButton>(this, "BRecuperar", fromCp1252("&Recuperar l\xEDnea"));
    BSalir = componente<QPushButton>(this, "BSalir", QStringLiteral("&Salir"));
    barra->addWidget(BRecuperar);
    barra->addWidget(BSalir);
    columna->addLayout(barra);

    ValueListEditor1 = componente<QTableWidget>(this, "ValueListEditor1");
    ValueListEditor1->setColumnCount(2);
    ValueListEditor1->verticalHeader()->hide();
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    ValueListEditor1->setColumnWidth(0, 260);
    ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
    columna->addWidget(ValueListEditor1, 1);
    ponerTitulosColumnas();

    // activated is emitted only when the user picks an entry. The clear, addItem and
    // setCurrentIndex calls that refill the boxes therefore do not run these handlers and cause no
    // saving halfway through.
    connect(ComboBoxSecciones, &QComboBox::activated, this, &TFormCambioIdioma2::ComboBoxSeccionesChange);
    connect(ComboBoxIdiomas, &QComboBox::activated, this, &TFormCambioIdioma2::ComboBoxIdiomasChange);
    connect(BRecuperar, &QPushButton::clicked, this, &TFormCambioIdioma2::BRecuperarClick);
    connect(BSalir, &QPushButton::clicked, this, &TFormCambioIdioma2::BSalirClick);
}

// Called from the constructor and again from GuardarSeccion, because the headings are looked up in
// the language at the moment they are set.
void TFormCambioIdioma2::ponerTitulosColumnas()
{
    ValueListEditor1->setHorizontalHeaderLabels(
        {fromCp1252(TextoTraducido("SElemento", "Elemento")), fromCp1252(TextoTraducido("STexto", "Texto"))});
}

// Reads the file at RutaIdioma, so callers set that path first. SeccionActual is left alone; it
// changes only when the user picks a section.
void TFormCambioIdioma2::listarSecciones()
{
    ComboBoxSecciones->clear();
    const IniFile idioma(RutaIdioma);
    for (const QByteArray &seccion : idioma.sectionNames())
        ComboBoxSecciones->addItem(fromCp1252(seccion));
    // The grid is empty until a section is chosen.
    ComboBoxSecciones->setCurrentIndex(-1);
}

void TFormCambioIdioma2::showEvent(QShowEvent *event)
{
    if (!m_creada)
        FormCreate();
    QDialog::showEvent(event);
}

void TFormCambioIdioma2::FormCreate()
{
    m_creada = true;
    // Has to come before listarSecciones, as RutaIdioma may still hold the path from an earlier
    // opening of the dialog.
    RutaIdioma = RutaArchivoIdioma();
    listarSecciones();
    ComboBoxIdiomas->clear();
    for (const QString &idioma : IdiomasDisponibles(CarpetaPrograma))
        ComboBoxIdiomas->addItem(idioma);
    labIdioma->setText(fieldText(NombreIdioma));
    // MatchFixedString ignores case, which is needed because the entries are in lower case and
    // NombreIdioma may not be. If nothing matches, the index is -1 and the box shows no choice.
    ComboBoxIdiomas->setCurrentIndex(ComboBoxIdiomas->findText(fieldText(NombreIdioma), Qt::MatchFixedString));
}

void TFormCambioIdioma2::ComboBoxSeccionesChange(int indice)
{
    // The rows belong to the section that SeccionActual still names, so they are saved before it
    // changes; the other way round they would be written into the new section. On the first choice
    // after opening, the grid is empty and no row is written.
    GuardarSeccion();
    ValueListEditor1->setRowCount(0);
    SeccionActual = ComboBoxSecciones->itemText(indice);
    // The file is read after the save, so choosing the same section again shows the texts just
    // edited.
    const auto lineas = IniFile(RutaIdioma).sectionLines(toCp1252(SeccionActual));
    ValueListEditor1->setRowCount(int(lineas.size()));
    for (int fila = 0; fila < int(lineas.size()); ++fila) {
        auto *clave = new QTableWidgetItem(fromCp1252(lineas[std::size_t(fila)].first));
        // Only texts are edited: a renamed key would hold a text no window reads.
        clave->setFlags(clave->flags() & ~Qt::ItemIsEditable);
        ValueListEditor1->setItem(fila, 0, clave);
        ValueListEditor1->setItem(fila, 1, new QTableWidgetItem(fromCp1252(lineas[std::size_t(fila)].second)));
    }
}

void TFormCambioIdioma2::ComboBoxIdiomasChange(int indice)
{
    // Saves the rows while NombreIdioma is still the old language, because GuardarSeccion asks for
    // the file's path itself.
    GuardarSeccion();
    // Emptying the grid keeps the old language's rows from being written into the new file by the
    // second GuardarSeccion below.
    ValueListEditor1->setRowCount(0);
    // The name fits the field whole, since IdiomasDisponibles left out those that do not.
    setFieldText(NombreIdioma, ComboBoxIdiomas->itemText(indice));
    labIdioma->setText(fieldText(NombreIdioma));
    RutaIdioma = RutaArchivoIdioma();
    m_principal.AbrirFicheroIdioma();
    listarSecciones();
    // With no rows left this call writes no text; it is here to translate the windows and reload
    // the texts in the new language.
    GuardarSeccion();
}

void TFormCambioIdioma2::BRecuperarClick()
{
    const int fila = ValueListEditor1->currentRow();
    // currentRow is -1 when no cell is current, for instance before a section has been chosen.
    if (fila < 0)
        return;
    const QTableWidgetItem *clave = ValueListEditor1->item(fila, 0);
    const QByteArray original = IniFile(rutaCopiaIdioma())
                                    .readString(toCp1252(SeccionActual), toCp1252(clave ? clave->text() : QString()), "");
    // Only the grid changes here; the recovered text reaches the language file with the next
    // GuardarSeccion.
    ValueListEditor1->item(fila, 1)->setText(fromCp1252(original));
}

void TFormCambioIdioma2::BSalirClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The last edits are saved before the settings. The settings of the timetable follow those of
    // the program, and only if a timetable is open.
    GuardarSeccion();
    SalvarConfig(ConfigPrograma, {});
    if (HorarioAbierto)
        SalvarConfig(ConfigHorario, RutaArchivo);
    // Qt keeps override cursors on a stack, so each one set needs its own restore; an early return
    // added above would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
    accept();
}

void TFormCambioIdioma2::GuardarSeccion()
{
    // The path is asked for again on each call, so the rows go to the file of the language in
    // force at that moment.
    RutaIdioma = RutaArchivoIdioma();
    const QByteArray seccion = toCp1252(SeccionActual);
    for (int fila = 0; fila < ValueListEditor1->rowCount(); ++fila) {
        const QTableWidgetItem *clave = ValueListEditor1->item(fila, 0);
        const QTableWidgetItem *valor = ValueListEditor1->item(fila, 1);
        // Rows without both cells or with an empty key are passed over; the others are written
        // whether they were edited or not.
        if (clave && valor && !clave->text().isEmpty())
            writeIniString(RutaIdioma, seccion, toCp1252(clave->text()), ValorArchivoIdioma(toCp1252(valor->text())));
    }
    // The order from here on matters: the file is opened again after the rows are written, and the
    // windows are translated after that, so that they can show the new texts.
    m_principal.AbrirFicheroIdioma();

    TMainForm::TraducirForm(*this);
    // The label shows the language, not a text of it.
    labIdioma->setText(fieldText(NombreIdioma));
    // The headings do not wait for the section to be reloaded; they are set again at once in the
    // language now in force.
    ponerTitulosColumnas();
    TMainForm::TraducirForm(m_principal);
    m_principal.PonerTitulo();
    // The pointer is tested because the data window may not exist. The generic translation of the
    // frame comes first, then the window's own AplicarIdioma.
    if (MarcoDatos) {
        TMainForm::TraducirForm(*MarcoDatos);
        if (VentanaDatos *datos = ventanaDatosDe(MarcoDatos))
            datos->AplicarIdioma();
    }
    // The solutions window is handled only once the sessions exist, and its reports are translated
    // after its frame.
    if (SesionesCreadas && MarcoSoluc) {
        TMainForm::TraducirForm(*MarcoSoluc);
        if (VentanaSoluc *soluc = ventanaSolucDe(MarcoSoluc))
            soluc->TraducirInformes();
    }
    // The texts and terms kept in memory are reloaded last, so that a term edited in the grid also
    // reaches the program.
    CargarTextosIdioma();
    CargarTerminosIdioma();
}
