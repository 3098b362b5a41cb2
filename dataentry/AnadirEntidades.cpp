/*
 * Implements the dialogs that add rooms and teachers in bulk. The working table is first copied
 * into a temporary one, which the grid, the navigator and the block button edit; the working table
 * receives the rows only when OK is pressed. The shared class does the copying, the numbering of
 * blocks and the final merge, matching rows by ABREV, while the derived classes supply the tables,
 * the field list and the extra parameters. A derived constructor must add its parameters before it
 * calls abrir, which completes the form and opens the copy.
 */
#include "dataentry/AnadirEntidades.h"

#include "dataentry/ComunDatos.h"
#include "dataentry/CursorDeGrid.h"
#include "dataentry/FilaNuevaDesdeTeclado.h"
#include "dataentry/RegistrosReservados.h"

#include "shell/Componentes.h"
#include "shell/GridDatos.h"

#include "core/Estructura.h"
#include "core/Registros.h"
#include "core/Tablas.h"

#include "platform/Mensaje.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/TableModel.h"
#include "platform/dbase/WholeTableWrite.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>
#include <set>
#include <tuple>

// Both pointers are set by the page's button handler while the dialog runs and are null again once
// it has closed.
TFormAnadirAulas *FormAnadirAulas = nullptr;
TFormAnadirProfes *FormAnadirProfes = nullptr;

namespace {

// A pattern with every hour permitted, as CUAD1 and CUAD2 of a new row keep it.
const QByteArray CuadLibre(200, '.');

// Past this number a block stops looking for a free abbreviation: with a
// prefix as wide as the field every number gives the same one.
constexpr int MayorNumeroBloque = 99999;

QByteArray abrevDe(dbase::Table &tabla)
{
    return tabla.fieldByName("ABREV").asBytes();
}

// The table must be sorted by ABREV, as the key is looked up in the current index. A hit also
// leaves the table on the row found, which BOKClick relies on when it edits that row.
bool tiene(dbase::Table &tabla, const QByteArray &abrev)
{
    return tabla.findKey({dbase::KeyValue(abrev)});
}

// The destination must already be in append or edit state, and the caller posts afterwards. Both
// tables need every field named in campos.
void copiarCampos(dbase::Table &de, dbase::Table &a, const QByteArrayList &campos)
{
    for (const QByteArray &campo : campos)
        a.fieldByName(campo).setBytes(de.fieldByName(campo).asBytes());
}

// The departments, in the order of their table.
QStringList departamentos()
{
    // TablaDepart is left open and standing past its last row, so a caller cannot count on its
    // earlier position.
    QStringList lista;
    dbase::Table &depart = dm().TablaDepart;
    protegido([&] {
        if (!depart.isActive())
            depart.open();
        for (depart.first(); !depart.eof(); depart.next())
            lista << fromCp1252(depart.fieldByName("DEP").asBytes());
    });
    return lista;
}

// The department cell of the teachers' grid: the departments to choose
// from, or any text typed.
class DelegadoDepartamento : public DelegadoDatos
{
public:
    using DelegadoDatos::DelegadoDatos;

    // The combo box serves the DEPART column alone; other columns, and indexes of another kind of
    // model, get the editor of the base class. The list is read again each time an editor opens,
    // so departments added meanwhile are offered too.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const auto *modelo = qobject_cast<const dbase::TableModel *>(index.model());
        if (!modelo || modelo->fieldAt(index.column()).name() != "DEPART")
            return DelegadoDatos::createEditor(parent, option, index);
        auto *lista = componente<QComboBox>(parent, "wwDBLookupDepartProf2");
        lista->setEditable(true);
        lista->addItems(departamentos());
        return lista;
    }
};

} // namespace

// Builds the parts common to both dialogs. The abbreviation and name boxes and the block button
// are created here but placed in the form only by abrir, so the parameters of a derived dialog
// come between the number box and them. The grid has no model until then.
FormAnadirEntidades::FormAnadirEntidades(Clase clase, QWidget *owner) : QDialog(owner), m_clase(std::move(clase))
{
    setObjectName(QString::fromLatin1(m_clase.nombre));
    setWindowTitle(fromCp1252(m_clase.titulo));
    setProperty("HelpContext", m_clase.ayuda);

    auto *panel = componente<QWidget>(this, "Panel1");
    m_parametros = new QFormLayout(panel);
    EdNumProf = componente<QSpinBox>(panel, "EdNumProf");
    // Below 1 the block adds nothing; the box takes 0 as the user may type it.
    EdNumProf->setRange(0, 99);
    EdNumProf->setValue(5);
    m_parametros->addRow(componente<QLabel>(panel, "LNumero", fromCp1252(m_clase.etiquetaNumero)), EdNumProf);
    EdAbrevEmpieza = componente<QLineEdit>(panel, "EdAbrevEmpieza");
    EdNombreEmpieza = componente<QLineEdit>(panel, "EdNombreEmpieza");
    BAnadirBloque = componente<QPushButton>(panel, "BAnadirBloque", QStringLiteral("A\u00F1adir este bloque"));
    connect(BAnadirBloque, &QPushButton::clicked, this, &FormAnadirEntidades::BAnadirBloqueClick);

    Grid = componente<QTableView>(this, "DBGrid");
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    auto *derecha = new QVBoxLayout;
    auto *navegador = new QHBoxLayout;
    crearNavegador(this, navegador);
    derecha->addLayout(navegador);
    derecha->addWidget(Grid, 1);

    auto *explica = componente<QLabel>(this, "LExplica", fromCp1252(m_clase.explica));
    explica->setWordWrap(true);
    BOK = componente<QPushButton>(this, "BOK", QStringLiteral("&OK"));
    BOK->setDefault(true);
    BCancelar = componente<QPushButton>(this, "BCancelar", QStringLiteral("&Cancelar"));
    // The dialog closes only when the rows were written; otherwise it stays open with the copy
    // intact, so that the user can remove rows and try again.
    connect(BOK, &QPushButton::clicked, this, [this] {
        if (BOKClick())
            accept();
    });
    // Cancelling writes no row of the copy to the working table.
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(panel, 0, Qt::AlignTop);
    arriba->addLayout(derecha, 1);
    auto *botones = new QHBoxLayout;
    botones->addWidget(explica, 1);
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    auto *pagina = new QVBoxLayout(this);
    pagina->addLayout(arriba, 1);
    pagina->addLayout(botones);
}

FormAnadirEntidades::~FormAnadirEntidades()
{
    // The order matters: the grid lets go of the model, the model is destroyed, and only then is
    // the table it was built on closed.
    Grid->setModel(nullptr);
    m_modelo.reset();
    protegido([&] { m_clase.copia.close(); });
}

// Adds the navigation buttons to fila, which must be a QHBoxLayout because of the cast at the end.
// The small helper gives each button an icon or, without one, a plain text, and wraps its action
// in protegido.
void FormAnadirEntidades::crearNavegador(QWidget *padre, QLayout *fila)
{
    const auto boton = [&](const char *nombre, const QString &pista, std::optional<QStyle::StandardPixmap> icono,
                           const char *texto, auto accion) {
        auto *b = componente<QToolButton>(padre, nombre);
        b->setToolTip(pista);
        if (icono)
            b->setIcon(style()->standardIcon(*icono));
        else
            b->setText(QString::fromLatin1(texto));
        fila->addWidget(b);
        // The action is captured by value because the slot runs long after this method and its
        // local variables are gone.
        connect(b, &QToolButton::clicked, this, [this, accion] {
            protegido([&] {
                // The buttons exist before abrir opens the copy, so a click with the table closed
                // does nothing.
                if (m_clase.copia.isActive())
                    accion(m_clase.copia);
            });
        });
    };
    boton("wwDBNavigator1First", texto("SPrimero", "Primero"), QStyle::SP_MediaSkipBackward, "",
          [](dbase::Table &t) { t.first(); });
    boton("wwDBNavigator1Prior", texto("SAnterior", "Anterior"), QStyle::SP_MediaSeekBackward, "",
          [](dbase::Table &t) { t.prior(); });
    boton("wwDBNavigator1Next", texto("SSiguiente", "Siguiente"), QStyle::SP_MediaSeekForward, "",
          [](dbase::Table &t) { t.next(); });
    boton("wwDBNavigator1Last", texto("SUltimo", "\xDAltimo"), QStyle::SP_MediaSkipForward, "",
          [](dbase::Table &t) { t.last(); });
    boton("wwDBNavigator1Insert", texto("SInsertar", "Insertar"), std::nullopt, "+",
          [](dbase::Table &t) { t.insert(); });
    boton("wwDBNavigator1Delete", texto("SBorrar", "Borrar"), std::nullopt, "-", [this](dbase::Table &t) {
        // An empty table is tested first, so the question appears only when there is a row to
        // delete.
        if (!t.isEmpty()
            && Mensaje(TextoTraducido("SBorrarFila", "\xBF" "Borrar la fila?"), toCp1252(windowTitle()),
                       MB_YESNO | MB_ICONQUESTION)
                   == IDYES)
            t.remove();
    });
    static_cast<QHBoxLayout *>(fila)->addStretch();
}

// Must run before abrir for the row to stand above the abbreviation and name boxes. The control is
// moved from the dialog to the panel that holds the form.
void FormAnadirEntidades::anadirParametro(const char *nombreEtiqueta, const char *etiqueta, QWidget *control)
{
    control->setParent(m_parametros->parentWidget());
    m_parametros->addRow(componente<QLabel>(m_parametros->parentWidget(), nombreEtiqueta, fromCp1252(etiqueta)),
                         control);
}

// Completes the form, fills the copy from the working table and attaches it to the grid with the
// columns asked for. The result is true only when the whole working table was copied; rows beyond
// the limit, or a copy that did not finish, leave it false.
bool FormAnadirEntidades::abrir(std::initializer_list<Columna> columnas)
{
    bool completa = false;
    QWidget *panel = m_parametros->parentWidget();
    m_parametros->addRow(componente<QLabel>(panel, "LAbrevEmpieza", QStringLiteral("Abreviatura empieza con:")),
                         EdAbrevEmpieza);
    m_parametros->addRow(componente<QLabel>(panel, "LNombreEmpieza", QStringLiteral("Nombre empieza con:")),
                         EdNombreEmpieza);
    m_parametros->addRow(BAnadirBloque);

    dbase::Table &trabajo = m_clase.trabajo;
    dbase::Table &copia = m_clase.copia;
    protegido([&] {
        if (!trabajo.isActive())
            trabajo.open();
        // A single row without a name is taken as a blank placeholder and removed from the working
        // table itself, so it does not appear in the copy.
        if (trabajo.recordCount() == 1) {
            trabajo.first();
            if (trabajo.fieldByName("NOMBRE").asBytes().isEmpty())
                trabajo.remove();
        }
        copia.close();
        dm().VaciarTabla(copia);
        copia.open();
        copia.disableControls();
        // The guard runs on every way out of the block, exceptions included, so the copy never
        // stays with its controls disabled; it also puts the cursor on the first row.
        const auto fin = qScopeGuard([&copia] {
            copia.enableControls();
            copia.first();
        });
        int filas = 0;
        // With a limit of 1000, a table of 1000 rows is read to its end and counts as complete;
        // with 1001 rows the loop stops one short and eof is still false.
        for (trabajo.first(); !trabajo.eof() && filas < m_clase.limite; trabajo.next(), ++filas) {
            copia.append();
            copia.fieldByName("ABREV").setBytes(abrevDe(trabajo));
            copiarCampos(trabajo, copia, m_clase.campos);
            copia.post();
        }
        completa = trabajo.eof();
    });

    // All fields are hidden first and the listed ones shown again. Hidden ones such as PREF, CUAD1
    // and CUAD2 still hold the values copied above, and BOKClick carries them back.
    for (int i = 0; i < copia.fieldCount(); ++i)
        copia.field(i).setVisible(false);
    for (const Columna &c : columnas) {
        if (dbase::Field *campo = copia.findField(c.campo)) {
            campo->setVisible(true);
            // A tilde in a title marks the line break: "Max~Alumnos" is shown on two lines.
            campo->setDisplayLabel(fromCp1252(c.titulo).replace(u'~', u'\n'));
            campo->setDisplayWidth(c.ancho);
        }
    }
    m_modelo = std::make_unique<dbase::TableModel>(copia);
    Grid->setModel(m_modelo.get());
    Grid->horizontalHeader()->setMinimumHeight(2 * Grid->fontMetrics().height() + 6);
    // The columns in the order given, whatever the order of the fields; a
    // narrow one still shows its two-line title.
    const int letra = Grid->fontMetrics().averageCharWidth();
    int ancho = 0;
    int puesto = 0;
    for (const Columna &columna : columnas)
        for (int c = 0; c < m_modelo->columnCount(); ++c) {
            if (m_modelo->fieldAt(c).name() != columna.campo)
                continue;
            // The visual position is asked for at each move because the earlier moves have shifted
            // the remaining columns.
            Grid->horizontalHeader()->moveSection(Grid->horizontalHeader()->visualIndex(c), puesto++);
            // A column counts as at least 10 characters wide: EDIFICIO, given as 1, gets 78 pixels
            // when the average letter is 7 wide.
            const int pixeles = std::max(columna.ancho, 10) * letra + 8;
            Grid->setColumnWidth(c, pixeles);
            ancho += pixeles;
        }
    Grid->setMinimumWidth(ancho + 40);
    new CursorDeGrid(*Grid);
    new FilaNuevaDesdeTeclado(*Grid);
    return completa;
}

// Opens the working file through a separate table object, sorted by ABREV, so that key searches
// leave the index and the current row of the page's own table alone. The caller owns the result,
// and destroying it ends the access.
std::unique_ptr<dbase::Table> FormAnadirEntidades::abrirTrabajo() const
{
    auto tabla = std::make_unique<dbase::Table>(dm().Database.name(), QString::fromLatin1(m_clase.archivo));
    tabla->open();
    tabla->setIndexName(QStringLiteral("ABREV"));
    return tabla;
}

// Appends the requested number of rows to the copy, each with the next number whose abbreviation
// is not yet taken. Nothing reaches the working table here.
void FormAnadirEntidades::BAnadirBloqueClick()
{
    const int cuantas = EdNumProf->value();
    // A spin box may keep its last value while its text is empty, so the text is tested as well as
    // the number.
    if (EdNumProf->cleanText().trimmed().isEmpty() || cuantas < 1)
        return;
    dbase::Table &copia = m_clase.copia;
    protegido([&] {
        // A row still being edited is posted first, so that the searches below find its
        // abbreviation too.
        if (copia.state() != dbase::Table::State::Browse)
            copia.post();
        const std::unique_ptr<dbase::Table> trabajo = abrirTrabajo();
        // A second cursor on the copy does the searching; copia itself keeps its order and is
        // moved only by the appends.
        dbase::Table enCopia(dm().Database.name(), copia.tableName());
        enCopia.open();
        enCopia.setIndexName(QStringLiteral("ABREV"));
        const int ancho = copia.fieldByName("ABREV").size();
        const QByteArray prefijo = toCp1252(EdAbrevEmpieza->text());
        const QByteArray nombre = toCp1252(EdNombreEmpieza->text());
        for (int k = 0; k < cuantas; ++k) {
            // The count starts at 1 again for every row; the rows just posted are found in the
            // copy and skipped.
            int n = 1;
            // The abbreviation as the field keeps it.
            const auto candidato = [&] { return (prefijo + QByteArray::number(n).rightJustified(2, '0')).left(ancho); };
            // With prefix "Au", Au01 and Au02 in the working table and Au03 added only to the
            // copy, the first loop stops at 3 and the second moves on to 4, giving Au04.
            while (n <= MayorNumeroBloque && tiene(*trabajo, candidato()))
                ++n;
            while (n <= MayorNumeroBloque && tiene(enCopia, candidato()))
                ++n;
            // This leaves the whole block, not just this row; rows appended before it stay in the
            // copy.
            if (n > MayorNumeroBloque)
                return;
            copia.append();
            copia.fieldByName("ABREV").setBytes(candidato());
            // The number is not padded in the name: "Au04" goes with "Aula 4".
            copia.fieldByName("NOMBRE").setBytes(nombre + ' ' + QByteArray::number(n));
            // The derived dialog fills its own fields here, between the append and the post.
            camposDeBloque(copia);
            copia.fieldByName("CUAD1").setBytes(CuadLibre);
            copia.fieldByName("CUAD2").setBytes(CuadLibre);
            // For teachers, the post also runs the beforePost hook, which enters a new department
            // in its table.
            copia.post();
        }
    });
}

// Merges the copy into the working table in two passes: the first counts the new abbreviations and
// checks that there is room, the second writes. A shortage is therefore found before any row is
// changed. Returns true only after the commit.
bool FormAnadirEntidades::BOKClick()
{
    dbase::Table &copia = m_clase.copia;
    bool escrito = false;
    protegido([&] {
        // A row still being edited in the grid is posted first, so that the second cursor opened
        // below reads it with the others.
        if (copia.state() != dbase::Table::State::Browse)
            copia.post();
        const std::unique_ptr<dbase::Table> trabajo = abrirTrabajo();
        dbase::Table filas(dm().Database.name(), copia.tableName());
        filas.open();
        filas.setIndexName(QStringLiteral("ABREV"));

        // Rows of one abbreviation make one row of the working file.
        std::set<QByteArray> nuevas;
        for (filas.first(); !filas.eof(); filas.next())
            if (!tiene(*trabajo, abrevDe(filas)))
                nuevas.insert(abrevDe(filas));
        ReservaRegistros reserva = ReservaDe(m_clase.registros, m_clase.limite);
        // Room is limited both by the free records and by the table's size. With a limit of 1000,
        // 995 rows and 8 free records there is room for 5, so 7 new abbreviations bring a warning
        // that 2 are lacking.
        const int sitio = std::min(reserva.disponibles(), m_clase.limite - trabajo->recordCount());
        if (int(nuevas.size()) > sitio) {
            AvisarSinRegistros(int(nuevas.size()) - sitio);
            // Leaves escrito false, which keeps the dialog open.
            return;
        }

        // Begun only after the room check, so a refused merge never starts a write.
        dbase::WholeTableWrite escritura(dm().Database, trabajo->tableName());
        for (filas.first(); !filas.eof(); filas.next()) {
            // When two rows of the copy share a new abbreviation, the first is appended and the
            // second finds it and edits it, so the fields of the later row remain. Rows of the
            // working table without a counterpart in the copy are left as they are.
            if (tiene(*trabajo, abrevDe(filas))) {
                trabajo->edit();
            } else {
                // Taken before the append, while the count is still that of the existing rows:
                // with 4 rows the new one gets 50. The steps of ten leave space between
                // neighbours.
                const int n = 10 * (trabajo->recordCount() + 1);
                trabajo->append();
                trabajo->fieldByName("N").setInt(n);
                // One record is taken for each row appended, which is why the first pass counts
                // distinct abbreviations and not rows.
                trabajo->fieldByName("ID").setInt(reserva.tomar());
                trabajo->fieldByName("ABREV").setBytes(abrevDe(filas));
            }
            // Only the listed fields are overwritten. An existing row keeps its N, its ID and any
            // field outside the list, such as a teacher's EMAIL.
            copiarCampos(filas, *trabajo, m_clase.campos);
            trabajo->post();
        }
        // Reached only after every row has been posted; escrito is set after it, so a failed merge
        // does not close the dialog.
        escritura.commit();
        escrito = true;
    });
    return escrito;
}

// --- rooms

TFormAnadirAulas::TFormAnadirAulas(QWidget *owner)
    : FormAnadirEntidades({"FormAnadirAulas",
                           "A\xF1" "adir aulas",
                           4001,
                           "Se pueden a\xF1" "adir bloques de aulas utilizando el esquema de la izquierda o escribir "
                           "las aulas una a una.",
                           "N\xFAmero de aulas:",
                           "aula.DBF",
                           dm().TablaAula,
                           dm().TablaAulaTemp,
                           Aulas,
                           MaxAulas,
                           {"NOMBRE", "EDIFICIO", "MAXALUM", "PREF", "CUAD1", "CUAD2"}},
                          owner)
{
    EdAbrevEmpieza->setText(QStringLiteral("Au"));
    EdNombreEmpieza->setText(texto("SAula", "Aula"));
    EdEdificio = componente<QLineEdit>(this, "EdEdificio");
    // One character, matching the width of 1 given to the EDIFICIO column below.
    EdEdificio->setMaxLength(1);
    anadirParametro("LEdificio", "Edificio:", EdEdificio);
    EdMaxAlumAula = componente<QSpinBox>(this, "EdMaxAlumAula");
    EdMaxAlumAula->setRange(0, 500);
    EdMaxAlumAula->setValue(40);
    anadirParametro("LMaxAlumAula", "M\xE1ximo de alumnos por aula: ", EdMaxAlumAula);
    Grid->setObjectName(QStringLiteral("DBGridAulas"));
    // The translated titles need the fields and the model that abrir sets up, so they come after
    // it. When the copy is not complete, the titles passed here stay.
    if (abrir({{"ABREV", 10, "Abrev."}, {"NOMBRE", 60, "Nombre"}, {"MAXALUM", 10, "Max~Alumnos"},
               {"EDIFICIO", 1, "Edif"}}))
        TitulosColumnas();
}

// Replaces the titles set by abrir with the translated ones, again with a tilde as line break; a
// field the copy lacks is skipped.
void TFormAnadirAulas::TitulosColumnas()
{
    for (const auto &[campo, clave, defecto] :
         {std::tuple{"ABREV", "SAbrev", "Abrev"}, std::tuple{"NOMBRE", "SNombre", "Nombre"},
          std::tuple{"MAXALUM", "SNalum", "N\xBA~Alum"}, std::tuple{"EDIFICIO", "SEdif", "Edif"}})
        if (dbase::Field *f = copia().findField(campo))
            f->setDisplayLabel(texto(clave, defecto).replace(u'~', u'\n'));
    // The labels were changed on the fields, behind the model's back, so the header is told to
    // read them again. The lower bound of 0 keeps the last section from becoming -1 when there are
    // no columns.
    if (QAbstractItemModel *m = Grid->model())
        emit m->headerDataChanged(Qt::Horizontal, 0, std::max(m->columnCount() - 1, 0));
}

void TFormAnadirAulas::camposDeBloque(dbase::Table &copia)
{
    copia.fieldByName("EDIFICIO").setBytes(toCp1252(EdEdificio->text()));
    copia.fieldByName("MAXALUM").setInt(EdMaxAlumAula->value());
}

// --- teachers

TFormAnadirProfes::TFormAnadirProfes(QWidget *owner)
    : FormAnadirEntidades({"FormAnadirProfes",
                           "A\xF1" "adir profesores",
                           4005,
                           "Se pueden a\xF1" "adir bloques de profesores utilizando el esquema de la izquierda o "
                           "escribir los profesores uno a uno.",
                           "N\xFAmero de profesores:",
                           "prof.dbf",
                           dm().TablaProf,
                           dm().TablaProfTemp,
                           Profes,
                           MaxProfes,
                           {"NOMBRE", "DEPART", "MAXHDIA", "MINHDIA", "PREF", "CUAD1", "CUAD2"}},
                          owner)
{
    EdAbrevEmpieza->setText(QStringLiteral("Pr"));
    EdNombreEmpieza->setText(texto("SProfe", "Profesor"));
    wwDBLookupDepartProf = componente<QComboBox>(this, "wwDBLookupDepartProf");
    wwDBLookupDepartProf->setEditable(true);
    wwDBLookupDepartProf->setMinimumContentsLength(20);
    wwDBLookupDepartProf->addItems(departamentos());
    // Adding items selects the first department, so the selection and the text are cleared. This
    // happens before the signal is connected; otherwise the change handler would overwrite the
    // initial "Pr" and name.
    wwDBLookupDepartProf->setCurrentIndex(-1);
    wwDBLookupDepartProf->setEditText({});
    connect(wwDBLookupDepartProf, &QComboBox::editTextChanged, this, &TFormAnadirProfes::wwDBLookupDepartProfChange);
    anadirParametro("LDepartamento", "Departamento:", wwDBLookupDepartProf);
    Grid->setObjectName(QStringLiteral("DBGridProfes"));
    // A view does not take ownership of its delegate; the grid as parent is what destroys it.
    Grid->setItemDelegate(new DelegadoDepartamento(Grid));
    copia().beforePost = [this](dbase::Table &) { DataSourceProfTempUpdateData(); };
    abrir({{"ABREV", 10, "Abrev."}, {"NOMBRE", 60, "Nombre"}, {"DEPART", 40, "Departamento"},
           {"MAXHDIA", 8, "Max~Horas D\xED" "a"}, {"MINHDIA", 8, "Min~Horas D\xED" "a"}});
}

TFormAnadirProfes::~TFormAnadirProfes()
{
    // The hook holds this dialog's address while the table belongs to the data module. It is
    // removed here, before the base destructor closes the table, since this part of the object no
    // longer exists by then.
    copia().beforePost = nullptr;
}

// Choosing or typing "Lengua" gives the prefix "Le" and, with the default text, the name "Profesor
// Lengua". It runs at each change of the text, so whatever was typed by hand in the two boxes is
// replaced.
void TFormAnadirProfes::wwDBLookupDepartProfChange()
{
    const QString depart = wwDBLookupDepartProf->currentText();
    EdAbrevEmpieza->setText(depart.left(2));
    EdNombreEmpieza->setText(texto("SProfe", "Profesor") + u' ' + depart);
}

void TFormAnadirProfes::camposDeBloque(dbase::Table &copia)
{
    copia.fieldByName("DEPART").setBytes(toCp1252(wwDBLookupDepartProf->currentText()));
    // New teachers start with the general daily limits of the core; the user can change them in
    // the grid.
    copia.fieldByName("MAXHDIA").setInt(MaxHorasDia);
    copia.fieldByName("MINHDIA").setInt(MinHorasDia);
}

// Runs before each post in the copy and sees to it that the department in the parameter box exists
// in TablaDepart.
void TFormAnadirProfes::DataSourceProfTempUpdateData()
{
    dbase::Table &depart = dm().TablaDepart;
    const QByteArray dep = toCp1252(wwDBLookupDepartProf->currentText());
    if (!depart.isActive())
        depart.open();
    // A department already present ends the call, so a block of twenty teachers adds a new one
    // once, at its first post.
    if (depart.locate(QStringLiteral("DEP"), {dbase::KeyValue(dep)}))
        return;
    depart.append();
    depart.fieldByName("DEP").setBytes(dep);
    depart.post();
}
