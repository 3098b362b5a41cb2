/*
 * Runs a find and replace window over the table of the data page on view. A search takes the field
 * of the grid's active column, moves the table row by row and tests each value with
 * CriterioBusqueda; a replacement checks that the text fits and writes the whole value. Replacing
 * everything is those two steps in a loop, so the table's own cursor carries the state between
 * them. TMarcoDatos creates the window on first use, then hides and shows the same one, keeping
 * its title in step with the active column.
 */
#include "dataentry/FormBuscar.h"

#include "dataentry/ComunDatos.h"
#include "dataentry/CursorDeGrid.h"
#include "dataentry/Datos.h"
#include "dataentry/Lineas.h"

#include "shell/Main.h"
#include "shell/TextosIdioma.h"
#include "shell/Traduccion.h"

#include "platform/Mensaje.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/SteadyRead.h"
#include "platform/dbase/TableModel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <optional>
#include <QTableView>
#include <QVBoxLayout>

QPointer<TFormBuscar> FormBuscar;

namespace {

// The text is converted to cp1252 and back; a character the code page lacks does not survive the
// trip, so the strings differ.
bool enCp1252(const QString &texto)
{
    return fromCp1252(toCp1252(texto)) == texto;
}

void aviso(const QString &texto)
{
    Mensaje(toCp1252(texto), QByteArrayView(TituloAtencion), MB_OK | MB_ICONWARNING);
}

const dbase::TableModel *modeloDe(const QTableView *grid)
{
    return grid ? qobject_cast<const dbase::TableModel *>(grid->model()) : nullptr;
}

} // namespace

// The sought text is upper-cased once here instead of at every row. Validity is tested on the text
// as typed, because upper-casing can leave cp1252: the micro sign becomes a Greek capital.
CriterioBusqueda::CriterioBusqueda(const QString &buscado, bool mayoMin, bool palabraCompleta)
    : m_buscado(mayoMin ? QLocale().toUpper(buscado) : buscado),
      m_valido(enCp1252(buscado)),
      m_mayoMin(mayoMin),
      m_palabraCompleta(palabraCompleta)
{
}

bool CriterioBusqueda::coincide(QByteArrayView valor) const
{
    if (!m_valido)
        return false;
    // With m_mayoMin set both sides are in capitals, so "mat" finds "Matem" as "MAT" inside
    // "MATEM". Without it the case has to agree.
    const QString texto = m_mayoMin ? QLocale().toUpper(fromCp1252(valor)) : fromCp1252(valor);
    // A whole match compares the entire value, not a word within it: "MAT" does not match "MAT 1".
    // An empty sought text matches empty values here, which is how blanks can be found and filled.
    if (m_palabraCompleta)
        return texto == m_buscado;
    // Every string contains the empty one, so without the first test an empty search would stop at
    // every row.
    return !m_buscado.isEmpty() && texto.contains(m_buscado);
}

TFormBuscar::TFormBuscar(QWidget *owner, TMarcoDatos &datos)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint), m_datos(datos)
{
    setObjectName(QStringLiteral("FormBuscar"));
    setWindowTitle(QStringLiteral("Buscar"));
    setProperty("HelpContext", 1027);
    setModal(false);
    const auto etiqueta = [this](const char *nombre, const QString &texto) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(QLatin1String(nombre));
        return l;
    };
    const auto edit = [this](const char *nombre) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        return e;
    };
    const auto boton = [this](const char *nombre, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        // A focused auto-default button would take over the Enter key; with this off, Enter stays
        // with BBusca, the default button.
        b->setAutoDefault(false);
        return b;
    };
    LBuscar = etiqueta("LBuscar", QStringLiteral("Buscar:"));
    TextoBuscar = edit("TextoBuscar");
    LReemplazar = etiqueta("LReemplazar", QStringLiteral("Reemplazar:"));
    TextoReemplazar = edit("TextoReemplazar");
    CBPalabraCompleta = new QCheckBox(QStringLiteral("Palabra completa"), this);
    CBPalabraCompleta->setObjectName(QStringLiteral("CBPalabraCompleta"));
    CBMayoMin = new QCheckBox(QStringLiteral("May\u00FAsculas o min\u00FAsculas"), this);
    CBMayoMin->setObjectName(QStringLiteral("CBMayoMin"));
    CBMayoMin->setChecked(true);
    auto *direccion = new QGroupBox(QStringLiteral("Direcci\u00F3n"), this);
    direccion->setObjectName(QStringLiteral("RBDireccion"));
    RBDireccion = direccion;
    // Both radio buttons have the group box as parent, and that makes them exclude each other.
    RBAdelante = new QRadioButton(QStringLiteral("Adelante"), direccion);
    RBAdelante->setObjectName(QStringLiteral("fcImageBtn1"));
    RBAdelante->setChecked(true);
    RBAtras = new QRadioButton(QStringLiteral("Atr\u00E1s"), direccion);
    RBAtras->setObjectName(QStringLiteral("fcImageBtn2"));
    auto *columnas = new QHBoxLayout(direccion);
    columnas->addWidget(RBAdelante);
    columnas->addWidget(RBAtras);
    BBusca = boton("BBusca", QStringLiteral("&Buscar"));
    BBusca->setDefault(true);
    BReemplazar = boton("BReemplazar", QStringLiteral("&Reemplazar"));
    BReemplazaTodo = boton("BReemplazaTodo", QStringLiteral("Reemplazar &todo"));

    auto *rejilla = new QGridLayout(this);
    rejilla->addWidget(LBuscar, 0, 0);
    rejilla->addWidget(TextoBuscar, 0, 1, 1, 2);
    rejilla->addWidget(BBusca, 0, 3);
    rejilla->addWidget(LReemplazar, 1, 0);
    rejilla->addWidget(TextoReemplazar, 1, 1, 1, 2);
    rejilla->addWidget(BReemplazar, 1, 3);
    rejilla->addWidget(CBPalabraCompleta, 2, 0, 1, 2);
    rejilla->addWidget(direccion, 2, 2, 2, 1);
    rejilla->addWidget(BReemplazaTodo, 2, 3);
    rejilla->addWidget(CBMayoMin, 3, 0, 1, 2);
    connect(BBusca, &QPushButton::clicked, this, [this] { BBuscaClick(); });
    connect(BReemplazar, &QPushButton::clicked, this, [this] { BReemplazarClick(); });
    connect(BReemplazaTodo, &QPushButton::clicked, this, [this] { ReemplazaTodo0Click(); });
}

bool TFormBuscar::Coincide(QByteArrayView valor, const QString &buscado) const
{
    return CriterioBusqueda(buscado, CBMayoMin->isChecked(), CBPalabraCompleta->isChecked()).coincide(valor);
}

// An empty name means that there is nothing to search: no table, no table model, or no current
// column. Callers must test for it before they use TablaActual, which they dereference unchecked.
QByteArray TFormBuscar::campoActivo() const
{
    const dbase::TableModel *modelo = modeloDe(m_datos.GridActual);
    const int columna = m_datos.GridActual ? m_datos.GridActual->currentIndex().column() : -1;
    if (!m_datos.TablaActual || !modelo || columna < 0 || columna >= modelo->columnCount())
        return {};
    return modelo->fieldAt(columna).name();
}

bool TFormBuscar::BuscarSiguiente()
{
    const QByteArray campo = campoActivo();
    if (campo.isEmpty())
        return false;
    dbase::Table &tabla = *m_datos.TablaActual;
    QTableView *grid = m_datos.GridActual;
    const CriterioBusqueda criterio(TextoBuscar->text(), CBMayoMin->isChecked(), CBPalabraCompleta->isChecked());
    const bool adelante = RBAdelante->isChecked();
    bool hallado = false;
    // hallado starts false and is set only on a match, so an inactive table counts as not found.
    protegido([&] {
        if (!tabla.isActive())
            return;
        tabla.disableControls();
        // The guard enables the controls again however the block is left, by a match, by the end
        // of the table or by an exception.
        const auto fin = qScopeGuard([&tabla] { tabla.enableControls(); });
        const dbase::Field &f = tabla.fieldByName(campo);
        const auto avanzar = [&] { adelante ? tabla.next() : tabla.prior(); };
        // The first move comes before the first test, so repeated searches go on from the last
        // match instead of finding it again. Nothing in the loop returns to the starting row when
        // no value matches.
        for (avanzar(); adelante ? !tabla.eof() : !tabla.bof(); avanzar())
            if (criterio.coincide(f.asBytes())) {
                hallado = true;
                break;
            }
    });
    CursorEnEdificio(grid);
    // The active column is looked up again by field name and made current on the grid's row, so
    // the next search works on the same field. Without a current row, -1 becomes row 0.
    if (const dbase::TableModel *modelo = modeloDe(grid))
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (modelo->fieldAt(c).name() == campo)
                CeldaSinDesplazar(*grid, modelo->index(std::max(grid->currentIndex().row(), 0), c));
    return hallado;
}

void TFormBuscar::BBuscaClick()
{
    // BuscarSiguiente also returns false when there is no active column; testing that first keeps
    // the end-of-list message for real searches.
    if (campoActivo().isEmpty())
        return;
    if (!BuscarSiguiente())
        aviso(texto("SFinalLista", "Se ha llegado al final de la lista"));
}

// Works in two steps, first the check and then the write, so a text that does not fit never puts
// the row into edit.
bool TFormBuscar::reemplazarEn(const QByteArray &campo)
{
    dbase::Table &tabla = *m_datos.TablaActual;
    TDataMod &d = dm();
    const QString nuevo = TextoReemplazar->text();
    bool cabe = false;
    protegido([&] {
        const dbase::Field &f = tabla.fieldByName(campo);
        const bool lineas = &tabla == &d.TablaAsig || &tabla == &d.TablaAsigEstruct;
        // Length is counted in cp1252 bytes, one per character: a field of size 5 takes "ABCDE"
        // and refuses "ABCDEF". Only the two lines tables have the further mask test, which needs
        // to know which of them it is.
        cabe = toCp1252(nuevo).size() <= f.size()
               && (!lineas || CabeEnMascara(campo, &tabla == &d.TablaAsig, nuevo));
    });
    if (!cabe) {
        QString mensaje = texto("SReemplazoNoCabe", "El texto '%s' no cabe en la columna %s.");
        for (const QString &parte : {nuevo, QString::fromLatin1(campo)}) {
            // Each pass fills the first "%s" still in the message, the text before the column. A
            // translation with fewer marks just goes without the surplus part.
            const qsizetype en = mensaje.indexOf(QLatin1String("%s"));
            if (en >= 0)
                mensaje.replace(en, 2, parte);
        }
        aviso(mensaje);
        return false;
    }
    bool escrito = false;
    protegido([&] {
        tabla.edit();
        tabla.fieldByName(campo).setBytes(toCp1252(nuevo));
        // Set last, so an exception in edit or setBytes leaves it false and stops a replace-all.
        escrito = true;
    });
    return escrito;
}

void TFormBuscar::BReemplazarClick()
{
    const QByteArray campo = campoActivo();
    if (!campo.isEmpty())
        reemplazarEn(campo);
}

// Starts from the row after the current one, or before it when searching backwards; the current
// row itself is not tested.
void TFormBuscar::ReemplazaTodo0Click()
{
    const QByteArray campo = campoActivo();
    if (campo.isEmpty())
        return;
    // The walk runs to its end: the file is looked at on disk once. On a
    // lines table the replacement changes lines only: the lines it commits
    // share one index of the abbreviations they look up.
    dbase::Table &tabla = *m_datos.TablaActual;
    // Both optionals are filled only when they apply but live until the function returns, so they
    // cover the whole loop below.
    std::optional<dbase::SteadyRead> lectura;
    try {
        if (tabla.isActive())
            lectura.emplace(dbase::Database::get(tabla.databaseName()), tabla.tableName());
    } catch (const dbase::DatabaseError &) {
        // Then every move looks at the file, as outside the walk.
    }
    std::optional<RecorridoLineas> recorrido;
    TDataMod &d = dm();
    if (&tabla == &d.TablaAsig || &tabla == &d.TablaAsigEstruct)
        recorrido.emplace();
    // Each search resumes from the row just replaced. The first refusal ends the loop, so the user
    // gets one message and not one per match.
    while (BuscarSiguiente())
        if (!reemplazarEn(campo))
            return;
}

// The QPointer goes null if the window is destroyed, and the next call then builds a new one. A
// hidden window is shown again with its texts and options as they were.
void TMarcoDatos::MBuscarClick()
{
    if (!FormBuscar) {
        FormBuscar = new TFormBuscar(&m_principal, *this);
        TMainForm::TraducirForm(*FormBuscar);
        FormBuscar->show();
    } else if (!FormBuscar->isVisible()) {
        FormBuscar->show();
    }
    TituloBuscar();
}

// Hidden windows are skipped, which is why MBuscarClick calls this after showing. Without a valid
// column the title is the translated word alone.
void TMarcoDatos::TituloBuscar()
{
    if (!FormBuscar || !FormBuscar->isVisible())
        return;
    const dbase::TableModel *modelo = modeloDe(GridActual);
    const int columna = GridActual ? GridActual->currentIndex().column() : -1;
    const QString titulo = modelo && columna >= 0 && columna < modelo->columnCount()
                               ? modelo->fieldAt(columna).displayLabel()
                               : QString();
    FormBuscar->setWindowTitle(texto("SBuscar", "Buscar") + u' ' + titulo);
}

void TMarcoDatos::OcultarBuscar()
{
    if (FormBuscar)
        FormBuscar->hide();
}
