/*
 * Builds a group and its class lines from a course template, and rewrites or deletes groups that
 * exist. A change of course, group letter, abbreviation or selected group row sets AbrevGrupo and
 * NivelCursoGrupo and ends in CargarAsignaturas, which fills a scratch table (the group's
 * subjects) and a grid (the optional ones), either from the group's stored lines or from the
 * template. The arrow buttons move subjects between those two lists without touching the document.
 * Creating the group runs escribirCreacion, which first counts the core records it needs and then
 * writes groups, lines and subject names. m_cargadas ties the two halves together: it holds the
 * IDs of the stored lines that the list was loaded from, so that a line taken off the list can be
 * told from one never loaded.
 */
#include "dataentry/AnadirGrupo.h"

#include "dataentry/ComunDatos.h"
#include "dataentry/CursorDeGrid.h"
#include "dataentry/FilaNuevaDesdeTeclado.h"
#include "dataentry/FiltroTeclas.h"

#include "shell/Componentes.h"
#include "shell/ErrorAplicacion.h"
#include "shell/SelectorDatos.h"
#include "shell/TextosIdioma.h"

#include "database/Plantillas.h"

#include "core/Ajustes.h"
#include "core/Tablas.h"

#include "platform/Mensaje.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/TableModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

TFormAnadirGrupo *FormAnadirGrupo = nullptr;

namespace {

// The fields of a class line that the group's list carries.
const QByteArrayList CamposLista = {"PROF", "AULA0", "NALUM", "NHORAS", "SESI", "TIPO", "NCON",
                                    "SESICON", "NCONFLEX", "NIVELCON", "EDIFICIO", "PREF"};

// Written to both CUAD1 and CUAD2 of a new group, as 200 dots.
const QByteArray CuadLibre(200, '.');

// Opens a second table object on a file of the document, with a cursor, index and range of its
// own, so that walking it does not move the data module's tables. The caller owns it. Because the
// data module's row events do not run for it, code that deletes through it calls the matching
// BeforeDelete itself.
std::unique_ptr<dbase::Table> tablaPropia(const char *archivo, const char *indice)
{
    auto tabla = std::make_unique<dbase::Table>(dm().Database.name(), QString::fromLatin1(archivo));
    tabla->open();
    tabla->setIndexName(QString::fromLatin1(indice));
    return tabla;
}

QByteArray campo(dbase::Table &tabla, const char *nombre)
{
    return tabla.fieldByName(nombre).asBytes();
}

// Empty input gives an empty result, so a part of the abbreviation that is not filled in simply
// drops out.
QByteArray primera(const QByteArray &texto)
{
    return texto.left(1);
}

// The record a row stands for; -1 for a row without one.
int idDe(dbase::Table &tabla)
{
    const dbase::Field &id = tabla.fieldByName("ID");
    return id.isNull() ? -1 : id.asInt();
}

// Searches by the current index, so the table has to be in ABREV order. When it returns true the
// cursor stands on the row found, and callers read that row's fields straight afterwards.
bool estaEn(dbase::Table &tabla, const QByteArray &abrev)
{
    return tabla.findKey({dbase::KeyValue(abrev)});
}

// The class lines of group abrev, in GRUP order.
std::unique_ptr<dbase::Table> lineasDe(const QByteArray &abrev)
{
    // The same key as both ends of the range limits the table to this group, so a plain loop from
    // first to eof meets no other group's lines.
    auto lineas = tablaPropia("asig.dbf", "GRUP");
    lineas->setRange({dbase::KeyValue(abrev)}, {dbase::KeyValue(abrev)});
    return lineas;
}

// Line rows deleted as the data module deletes them: their core records are
// freed, and may be given to new lines again.
void borrarLinea(dbase::Table &lineas, ReservaRegistros &reserva)
{
    // The ID has to be read before the removal, since afterwards the cursor no longer stands on
    // this row. The record is handed back last: if the removal throws, it stays taken. Loops
    // calling this must not call next as well, because the following row has already moved into
    // place.
    const int id = idDe(lineas);
    dm().TablaAsigBeforeDelete(lineas);
    lineas.remove();
    reserva.soltar(id);
}

// The cells of the group's list: pickers for the subject and the teacher,
// and the keys of hours and sessions as the lines grids take them.
class DelegadoListaGrupo : public DelegadoSelectores
{
public:
    using DelegadoSelectores::DelegadoSelectores;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // The key filter is for plain text editors; other editors pass through as the base class
        // made them. The editor is the filter's parent, so both are destroyed together.
        QWidget *editor = DelegadoSelectores::createEditor(parent, option, index);
        if (qobject_cast<QLineEdit *>(editor))
            editor->installEventFilter(new FiltroTeclas(campoDe(index), editor));
        return editor;
    }
};

} // namespace

// The order matters: the lookup tables, the emptied scratch table and TablaGrup2 have to be open
// before crearComponentes, which builds grid models on them. The template box is filled and given
// its first value before its signal is connected, and its handler is then called once by hand, so
// the template is opened a single time.
TFormAnadirGrupo::TFormAnadirGrupo(QWidget *owner)
    : QDialog(owner), m_grupos(ReservaDe(Grupos, MaxGrupos)), m_asigs(ReservaDe(Asigs, MaxAsigs)),
      m_nomAsgs(ReservaDe(NomAsgs, MaxNomAsgs))
{
    setObjectName(QStringLiteral("FormAnadirGrupo"));
    setWindowTitle(QStringLiteral("A\u00F1adir grupo"));
    setProperty("HelpContext", 4003);
    TDataMod &d = dm();
    protegido([&] {
        for (dbase::Table *t : {&d.TablaNomAsgList, &d.TablaProfList})
            if (!t->isActive())
                t->open();
        d.TablaAsigTemp.close();
        d.VaciarTabla(d.TablaAsigTemp);
        d.TablaAsigTemp.open();
        TablaGrup2 = tablaPropia("grup.DBF", "N");
    });
    crearComponentes();

    // The templates there are, and the one in use.
    const QStringList plantillas = ListaPlantillas(d.Database.folder());
    cbPlantillas->addItems(plantillas);
    // The remembered template is chosen only if it is still in the list, otherwise the first one.
    // With no templates, value(0) gives an empty string and cbPlantillasChange leaves m_plantilla
    // false.
    const QString guardada = fieldText(NombrePlantilla);
    cbPlantillas->setCurrentText(plantillas.contains(guardada) ? guardada : plantillas.value(0));
    cbPlantillasChange();
    connect(cbPlantillas, &QComboBox::currentTextChanged, this, &TFormAnadirGrupo::cbPlantillasChange);

    // FormCreate
    TitulosColumnas();
    protegido([&] {
        // A document whose one group is abbreviated "10" loses that row on opening. The removal
        // goes through the data module's table, which has its own cursor and so must locate the
        // row again; mostrarGrupos below then makes TablaGrup2 reread the file.
        if (TablaGrup2 && TablaGrup2->recordCount() == 1) {
            TablaGrup2->first();
            if (campo(*TablaGrup2, "ABREV") == "10") {
                if (!d.TablaGrup.isActive())
                    d.TablaGrup.open();
                if (d.TablaGrup.locate(QStringLiteral("ABREV"), {dbase::KeyValue("10")}))
                    d.TablaGrup.remove();
            }
        }
    });
    mostrarGrupos();
    LimpiarListas();
}

TFormAnadirGrupo::~TFormAnadirGrupo()
{
    // The grids are child widgets and are destroyed after this body, later than the models. They
    // let go of the models first so that no view is left pointing at a deleted one.
    DBGridAsigGrup->setModel(nullptr);
    wwDBGridGrupos->setModel(nullptr);
    m_modeloAsig.reset();
    m_modeloGrupos.reset();
    TDataMod &d = dm();
    protegido([&] {
        // These tables belong to the data module and outlive the dialog, so the course filter is
        // taken off and the template's tables are closed for whoever uses them next.
        d.TablaAsigCurPl.setFiltered(false);
        d.TablaAsigCurPl.setFilter(QString());
        d.DatabasePlanti.closeTables();
        d.TablaAsigTemp.close();
    });
    if (FormAnadirGrupo == this)
        FormAnadirGrupo = nullptr;
}

void TFormAnadirGrupo::crearComponentes()
{
    TDataMod &d = dm();
    const auto etiqueta = [this](const char *nombre, const char *texto) {
        return componente<QLabel>(this, nombre, fromCp1252(texto));
    };
    cbPlantillas = componente<QComboBox>(this, "cbPlantillas");
    wwDBLookupComboNivCur = componente<QComboBox>(this, "wwDBLookupComboNivCur");
    wwDBLookupComboNivCur->setMinimumContentsLength(10);
    lnivelcur = etiqueta("lnivelcur", "----");
    EdTurno = componente<QLineEdit>(this, "EdTurno");
    EdGrupo = componente<QLineEdit>(this, "EdGrupo");
    EdAbrev = componente<QLineEdit>(this, "EdAbrev");
    for (QLineEdit *e : {EdTurno, EdGrupo})
        e->setMaxLength(1);
    EdAbrev->setMaxLength(10);
    connect(wwDBLookupComboNivCur, &QComboBox::currentTextChanged, this,
            &TFormAnadirGrupo::wwDBLookupComboNivCurChange);
    connect(EdGrupo, &QLineEdit::textChanged, this, &TFormAnadirGrupo::EdGrupoChange);
    connect(EdAbrev, &QLineEdit::textChanged, this, &TFormAnadirGrupo::EdAbrevChange);

    auto *datos = new QGridLayout;
    datos->addWidget(etiqueta("LPlantilla", "Plantilla actual:"), 0, 0);
    datos->addWidget(cbPlantillas, 0, 1, 1, 3);
    datos->addWidget(etiqueta("LNivelCurso", "Nivel/Curso:"), 1, 0);
    datos->addWidget(wwDBLookupComboNivCur, 1, 1);
    datos->addWidget(lnivelcur, 1, 2, 1, 2);
    datos->addWidget(etiqueta("LTurno", "Turno:"), 2, 0);
    datos->addWidget(EdTurno, 2, 1);
    datos->addWidget(etiqueta("LGrupo", "Grupo:"), 2, 2);
    datos->addWidget(EdGrupo, 2, 3);
    datos->addWidget(etiqueta("LAbrev", "Abreviatura:"), 3, 0);
    datos->addWidget(EdAbrev, 3, 1);
    auto *explica = etiqueta("LExplica",
                             "1-Seleccione plantilla y Nivel/Curso      2-Escriba turno(opcional) grupo y abrev. Se "
                             "mostrar\xE1n las asig optativas a la izquierda y las comunes a la derecha. Ahora puede "
                             "a\xF1" "adir las asig. optativas. 3-Pulse crear grupo");
    explica->setWordWrap(true);
    explica->setMinimumWidth(300);

    SGOptativas = componente<QTableWidget>(this, "SGOptativas");
    SGOptativas->setRowCount(FilasOptativas);
    SGOptativas->setColumnCount(2);
    SGOptativas->horizontalHeader()->hide();
    SGOptativas->verticalHeader()->hide();
    SGOptativas->verticalHeader()->setDefaultSectionSize(16);
    SGOptativas->setColumnWidth(0, 40);
    SGOptativas->setColumnWidth(1, 180);
    SGOptativas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGOptativas->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGOptativas->setSelectionMode(QAbstractItemView::SingleSelection);
    SGOptativas->setMinimumWidth(240);
    // Each cell gets its item here, once. The rest of the class calls item(f, c)->setText or
    // text() without a null check, so cells are blanked by emptying their text and never by
    // removing the item.
    for (int f = 0; f < FilasOptativas; ++f)
        for (int c = 0; c < 2; ++c)
            SGOptativas->setItem(f, c, new QTableWidgetItem);

    const auto flecha = [this](const char *nombre, const char *texto, void (TFormAnadirGrupo::*accion)()) {
        auto *b = componente<QToolButton>(this, nombre, QString::fromLatin1(texto));
        b->setMinimumWidth(32);
        connect(b, &QToolButton::clicked, this, accion);
        return b;
    };
    SBDer = flecha("SBDer", ">", &TFormAnadirGrupo::SBDerClick);
    SBDerTodo = flecha("SBDerTodo", ">>", &TFormAnadirGrupo::SBDerTodoClick);
    SBIzq = flecha("SBIzq", "<", &TFormAnadirGrupo::SBIzqClick);
    SIzqTodo = flecha("SIzqTodo", "<<", &TFormAnadirGrupo::SIzqTodoClick);
    auto *flechas = new QVBoxLayout;
    flechas->addStretch();
    for (QToolButton *b : {SBDer, SBDerTodo, SBIzq, SIzqTodo})
        flechas->addWidget(b);
    flechas->addStretch();

    // The group's subjects, with the pickers of the lines.
    DBGridAsigGrup = componente<QTableView>(this, "DBGridAsigGrup");
    DBGridAsigGrup->verticalHeader()->setDefaultSectionSize(DBGridAsigGrup->fontMetrics().height() + 6);
    const ColumnaSelector abrev{"ABREV", QStringLiteral("Abrev")};
    const ColumnaSelector nombre{"NOMBRE", QStringLiteral("Nombre")};
    wwDBLookupComboDlgNomAsg = new SelectorDatos(QStringLiteral("wwDBLookupComboDlgNomAsg"),
                                                 QStringLiteral("Nombres de asignaturas"), d.TablaNomAsgList,
                                                 {abrev, nombre}, this);
    wwDBLookupComboDlgNomAsg->eligeCampo = true;
    wwDBLookupComboDlgProfes = new SelectorDatos(QStringLiteral("wwDBLookupComboDlgProfes"),
                                                 QStringLiteral("Profesores"), d.TablaProfList, {abrev, nombre}, this);
    wwDBLookupComboDlgProfes->eligeCampo = true;
    DBGridAsigGrup->setItemDelegate(new DelegadoListaGrupo(
        [this](const QByteArray &c) -> SelectorDatos * {
            if (c == "ASIG")
                return wwDBLookupComboDlgNomAsg;
            return c == "PROF" ? wwDBLookupComboDlgProfes : nullptr;
        },
        DBGridAsigGrup));
    dbase::Table &lista = d.TablaAsigTemp;
    if (lista.isActive()) {
        // All fields are hidden and four shown again before the model is created. The hidden ones,
        // ID among them, still travel with each row and are what lets escribirCreacion match a row
        // to its stored line.
        for (int i = 0; i < lista.fieldCount(); ++i)
            lista.field(i).setVisible(false);
        for (const auto &[nombreCampo, ancho] :
             {std::pair{"ASIG", 10}, std::pair{"PROF", 10}, std::pair{"NHORAS", 7}, std::pair{"SESI", 20}}) {
            dbase::Field &f = lista.fieldByName(nombreCampo);
            f.setVisible(true);
            f.setDisplayWidth(ancho);
        }
        m_modeloAsig = std::make_unique<dbase::TableModel>(lista);
        DBGridAsigGrup->setModel(m_modeloAsig.get());
        const int letra = DBGridAsigGrup->fontMetrics().averageCharWidth();
        // Width in average letters plus 8 pixels, with a floor of 5 letters. With letters 7 pixels
        // wide, NHORAS gets 7 * 7 + 8 = 57 pixels and SESI 20 * 7 + 8 = 148.
        for (int c = 0; c < m_modeloAsig->columnCount(); ++c)
            DBGridAsigGrup->setColumnWidth(c, std::max(m_modeloAsig->fieldAt(c).displayWidth(), 5) * letra + 8);
        new CursorDeGrid(*DBGridAsigGrup);
        new FilaNuevaDesdeTeclado(*DBGridAsigGrup);
    }
    DBGridAsigGrup->horizontalHeader()->setMinimumHeight(2 * DBGridAsigGrup->fontMetrics().height() + 6);
    DBGridAsigGrup->setMinimumWidth(400);
    auto *navegador1 = new QHBoxLayout;
    const auto botonTabla = [this](QHBoxLayout *fila, const char *nombreBoton, const char *simbolo, auto accion) {
        auto *b = componente<QToolButton>(this, nombreBoton, QString::fromLatin1(simbolo));
        fila->addWidget(b);
        connect(b, &QToolButton::clicked, this, accion);
    };
    botonTabla(navegador1, "wwDBNavigator1Insert", "+", [this] { protegido([] { dm().TablaAsigTemp.insert(); }); });
    botonTabla(navegador1, "wwDBNavigator1Delete", "-", [this] {
        protegido([] {
            if (!dm().TablaAsigTemp.isEmpty())
                dm().TablaAsigTemp.remove();
        });
    });
    navegador1->addStretch();

    // The groups of the document.
    wwDBGridGrupos = componente<QTableView>(this, "wwDBGridGrupos");
    wwDBGridGrupos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGridGrupos->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGridGrupos->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDBGridGrupos->verticalHeader()->hide();
    wwDBGridGrupos->verticalHeader()->setDefaultSectionSize(wwDBGridGrupos->fontMetrics().height() + 6);
    // TablaGrup2 is null when the constructor could not open the groups file; the grid then stays
    // without a model, and the other methods test for the same case.
    if (TablaGrup2) {
        for (int i = 0; i < TablaGrup2->fieldCount(); ++i)
            TablaGrup2->field(i).setVisible(false);
        for (const auto &[nombreCampo, titulo] : {std::pair{"ABREV", "Abrev"}, std::pair{"TURNO", "T"},
                                                  std::pair{"NIVEL", "Nivel"}, std::pair{"CURSO", "Curso"},
                                                  std::pair{"GRUPO", "Grupo"}}) {
            dbase::Field &f = TablaGrup2->fieldByName(nombreCampo);
            f.setVisible(true);
            f.setDisplayLabel(QString::fromLatin1(titulo));
        }
        m_modeloGrupos = std::make_unique<dbase::TableModel>(*TablaGrup2);
        wwDBGridGrupos->setModel(m_modeloGrupos.get());
        for (int c = 0; c < m_modeloGrupos->columnCount(); ++c)
            wwDBGridGrupos->setColumnWidth(c, c == 0 ? 70 : 45);
        // Connected after setModel, because setting a model gives the view a new selection model.
        // The view's row number is used directly as the table position, and the table must be
        // moved before wwDBGridGruposRowChanged, which reads the current row. An invalid index, as
        // when the selection is cleared, is ignored.
        connect(wwDBGridGrupos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &actual) {
                    if (!actual.isValid())
                        return;
                    protegido([&] { TablaGrup2->setPosition(actual.row()); });
                    wwDBGridGruposRowChanged();
                });
    }
    wwDBGridGrupos->setMinimumWidth(280);
    auto *navegador2 = new QHBoxLayout;
    botonTabla(navegador2, "wwDBNavigator2Delete", "-", [this] { BorrarGrupo(); });
    navegador2->addStretch();

    BCrearGrupo = componente<QPushButton>(this, "BCrearGrupo", QStringLiteral("3 - Crear grupo"));
    BSalir = componente<QPushButton>(this, "BSalir", QStringLiteral("&Salir"));
    connect(BCrearGrupo, &QPushButton::clicked, this, &TFormAnadirGrupo::BCrearGrupoClick);
    connect(BSalir, &QPushButton::clicked, this, &QDialog::accept);

    auto *optativas = new QVBoxLayout;
    optativas->addWidget(etiqueta("LOptativas", "Optativas"));
    optativas->addWidget(SGOptativas, 1);
    auto *asignaturas = new QVBoxLayout;
    asignaturas->addWidget(etiqueta("LAsignaturasGrupo", "Asignaturas del grupo"));
    asignaturas->addLayout(navegador1);
    asignaturas->addWidget(DBGridAsigGrup, 1);
    auto *grupos = new QVBoxLayout;
    grupos->addWidget(etiqueta("LGruposCreados", "Grupos creados"));
    grupos->addLayout(navegador2);
    grupos->addWidget(wwDBGridGrupos, 1);
    auto *listas = new QHBoxLayout;
    listas->addLayout(optativas);
    listas->addLayout(flechas);
    listas->addLayout(asignaturas, 1);
    listas->addLayout(grupos);
    auto *arriba = new QHBoxLayout;
    arriba->addLayout(datos);
    arriba->addWidget(explica, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BCrearGrupo);
    botones->addWidget(BSalir);
    auto *pagina = new QVBoxLayout(this);
    pagina->addLayout(arriba);
    pagina->addLayout(listas, 1);
    pagina->addLayout(botones);
    resize(1100, 560);
}

void TFormAnadirGrupo::TitulosColumnas()
{
    // A "~" in a title becomes a line break, so "N\xBA~Hor" stands on two lines, for which the
    // grid's header keeps a minimum height. A null or closed table, or a field it does not have,
    // is passed over.
    const auto titular = [](dbase::Table *tabla, QByteArrayView nombre, const char *clave, const char *defecto) {
        if (tabla && tabla->isActive())
            if (dbase::Field *f = tabla->findField(nombre))
                f->setDisplayLabel(texto(clave, defecto).replace(u'~', u'\n'));
    };
    dbase::Table *lista = &dm().TablaAsigTemp;
    titular(lista, "ASIG", "SAsig", "Asig.");
    titular(lista, "PROF", "SProf", "Prof.");
    titular(lista, "NHORAS", "SNHor", "N\xBA~Hor");
    // Spelt so that the language file's builder does not read the field's name as a key.
    titular(lista, QByteArrayView("SESI"), "SSesiones", "Sesiones");
    titular(TablaGrup2.get(), "ABREV", "SAbrev", "Abrev");
    titular(TablaGrup2.get(), "NIVEL", "SNivel", "Nivel");
    titular(TablaGrup2.get(), "CURSO", "SCurso", "Curso");
    titular(TablaGrup2.get(), "GRUPO", "SGrupo", "Grupo");
    // The titles were changed on the fields behind the models, so the views have to be told to
    // reread their headers. The max keeps the last section at 0 when a model has no columns.
    for (QTableView *grid : {DBGridAsigGrup, wwDBGridGrupos})
        if (QAbstractItemModel *m = grid->model())
            emit m->headerDataChanged(Qt::Horizontal, 0, std::max(m->columnCount() - 1, 0));
}

// Reopens the template tables and refills the course box. m_plantilla is false until the whole
// opening has succeeded, and the other methods test it before reading template tables. On failure
// the tables are closed and the message is kept for avisarPlantilla to show again when the user
// tries to create a group.
void TFormAnadirGrupo::cbPlantillasChange()
{
    TDataMod &d = dm();
    m_plantilla = false;
    m_errorPlantilla.clear();
    {
        const QSignalBlocker bloqueo(wwDBLookupComboNivCur);
        wwDBLookupComboNivCur->clear();
    }
    const QString nombre = cbPlantillas->currentText();
    if (!nombre.isEmpty()) {
        try {
            AbrirPlantilla(d, nombre);
            // Cuts the subjects' link to the current course row; from here on filtrarPlantilla
            // chooses the course by filter.
            d.TablaAsigCurPl.setMasterSource(nullptr, {});
            // The first item added to an empty box becomes current and would signal a course
            // change while the loop is still walking TablaNivCurPl.
            const QSignalBlocker bloqueo(wwDBLookupComboNivCur);
            for (d.TablaNivCurPl.first(); !d.TablaNivCurPl.eof(); d.TablaNivCurPl.next())
                wwDBLookupComboNivCur->addItem(fromCp1252(campo(d.TablaNivCurPl, "NIVCUR")));
            d.TablaNivCurPl.first();
            m_plantilla = true;
        } catch (const dbase::DatabaseError &error) {
            protegido([&] { d.DatabasePlanti.closeTables(); });
            m_errorPlantilla = error.message();
            MostrarErrorAplicacion(m_errorPlantilla);
        }
    }
    if (wwDBLookupComboNivCur->count() > 0) {
        // The first course is already current from the filling, with its signal blocked, and
        // setting index 0 again would signal nothing. Going through -1 makes the change real, so
        // the level label, the abbreviation and NivelCursoGrupo follow the new template.
        wwDBLookupComboNivCur->setCurrentIndex(-1);
        wwDBLookupComboNivCur->setCurrentIndex(0);
    }
    // The course change just above may have filled both lists. They are emptied again, so subjects
    // appear once the user changes the course, the group letter or the abbreviation, or picks a
    // group.
    LimpiarListas();
}

void TFormAnadirGrupo::avisarPlantilla()
{
    if (!m_errorPlantilla.isEmpty())
        MostrarErrorAplicacion(m_errorPlantilla);
    else
        Mensaje(TextoTraducido("SSinPlantillas", "No hay ninguna plantilla en la carpeta Plantillas."), TituloAtencion,
                MB_OK | MB_ICONEXCLAMATION);
}

// The search is done as much for the cursor as for the label: it leaves TablaNivCurPl on the
// chosen course, and EdGrupoChange takes level and course from that current row. If the course is
// not found, the label keeps its old text.
void TFormAnadirGrupo::wwDBLookupComboNivCurChange()
{
    if (!m_plantilla)
        return;
    dbase::Table &cursos = dm().TablaNivCurPl;
    protegido([&] {
        if (cursos.locate(QStringLiteral("NIVCUR"), {dbase::KeyValue(toCp1252(wwDBLookupComboNivCur->currentText()))}))
            lnivelcur->setText(fromCp1252(campo(cursos, "NIVEL") + ' ' + campo(cursos, "CURSO")));
    });
    EdGrupoChange();
}

// Composes the abbreviation from the first letters of turn, level, course and group: turn "M",
// level "ESO", course "1" and group "A" give "ME1A", and without a turn "E1A", while
// NivelCursoGrupo becomes "ESO1". It replaces an abbreviation typed by hand. The turn box has no
// signal connected, so a new turn counts at the next change of course or group.
void TFormAnadirGrupo::EdGrupoChange()
{
    QByteArray nivel, curso;
    if (m_plantilla)
        protegido([&] {
            dbase::Table &cursos = dm().TablaNivCurPl;
            if (!cursos.isEmpty()) {
                nivel = campo(cursos, "NIVEL");
                curso = campo(cursos, "CURSO");
            }
        });
    const QByteArray abrev = primera(toCp1252(EdTurno->text())) + primera(nivel) + primera(curso)
                             + primera(toCp1252(EdGrupo->text()));
    {
        // Blocked because EdAbrevChange would otherwise load the lists once more, before
        // AbrevGrupo and NivelCursoGrupo are set here.
        const QSignalBlocker bloqueo(EdAbrev);
        EdAbrev->setText(fromCp1252(abrev));
    }
    AbrevGrupo = toCp1252(EdAbrev->text());
    NivelCursoGrupo = nivel + curso;
    CargarAsignaturas();
}

// A typed abbreviation is taken as it stands and decides whether an existing group or the template
// is loaded. The level and course still come from the course row current in the template.
void TFormAnadirGrupo::EdAbrevChange()
{
    AbrevGrupo = toCp1252(EdAbrev->text());
    NivelCursoGrupo.clear();
    if (m_plantilla)
        protegido([&] {
            dbase::Table &cursos = dm().TablaNivCurPl;
            if (!cursos.isEmpty())
                NivelCursoGrupo = campo(cursos, "NIVEL") + campo(cursos, "CURSO");
        });
    CargarAsignaturas();
}

// Shows the selected group's own values. The level and course come from the group's row and not
// from the course box, which is left unchanged and may show another course. Each box is blocked
// while it is set: a signal from EdGrupo would compose a new abbreviation over the one just read.
void TFormAnadirGrupo::wwDBGridGruposRowChanged()
{
    if (!TablaGrup2 || TablaGrup2->isEmpty())
        return;
    dbase::Table &g = *TablaGrup2;
    AbrevGrupo = campo(g, "ABREV");
    NivelCursoGrupo = campo(g, "NIVEL") + campo(g, "CURSO");
    for (const auto &[edit, nombre] : {std::pair{EdTurno, "TURNO"}, std::pair{EdGrupo, "GRUPO"}, std::pair{EdAbrev, "ABREV"}}) {
        const QSignalBlocker bloqueo(edit);
        edit->setText(fromCp1252(campo(g, nombre)));
    }
    CargarAsignaturas();
}

void TFormAnadirGrupo::LimpiarListas()
{
    // The IDs must go together with the rows. If they stayed while the list was emptied,
    // escribirCreacion would see every loaded line as taken off the list and delete it.
    m_cargadas.clear();
    TDataMod &d = dm();
    protegido([&] {
        if (!d.TablaAsigTemp.isActive())
            return;
        d.TablaAsigTemp.disableControls();
        const auto fin = qScopeGuard([&d] { d.TablaAsigTemp.enableControls(); });
        // A row still being typed is dropped, since the table is about to be emptied. The index
        // comes off too, so rows loaded from a template stay in the order they are appended;
        // CargarAsignaturas sets the ASIG order for an existing group.
        if (d.TablaAsigTemp.state() != dbase::Table::State::Browse)
            d.TablaAsigTemp.cancel();
        d.TablaAsigTemp.setIndexName(QString());
        d.VaciarTabla(d.TablaAsigTemp);
        d.TablaAsigTemp.refresh();
    });
    for (int f = 0; f < FilasOptativas; ++f)
        for (int c = 0; c < 2; ++c)
            SGOptativas->item(f, c)->setText({});
}

// Callers pass either the NIVCUR text of the course box or a group's NIVEL and CURSO joined, so
// both have to spell a course the same way. The filter stays on after the call; the destructor
// clears it.
void TFormAnadirGrupo::filtrarPlantilla(const QByteArray &nivcur)
{
    dbase::Table &asigCur = dm().TablaAsigCurPl;
    asigCur.setFilter(FiltroCurso(nivcur));
    asigCur.setFiltered(true);
}

// An empty result covers three cases alike: the template's name list is closed, the subject is not
// in it, or its name is blank. anadirOptativa then looks in the document's names, and
// escribirCreacion adds no subject name.
QByteArray TFormAnadirGrupo::nombreEnPlantilla(const QByteArray &abrev)
{
    dbase::Table &nombres = dm().TablaNomAsgPlList;
    return nombres.isActive() && estaEn(nombres, abrev) ? campo(nombres, "NOMBRE") : QByteArray();
}

// Takes the first row whose abbreviation is empty, which is the end of the list because
// quitarOptativa keeps the rows packed. False means that the grid is full and nothing was added. A
// subject whose name is found nowhere is still added, with a blank name. The abbreviation must not
// be empty, or the row would go on counting as free.
bool TFormAnadirGrupo::anadirOptativa(const QByteArray &abrev)
{
    for (int f = 0; f < FilasOptativas; ++f) {
        if (!SGOptativas->item(f, 0)->text().isEmpty())
            continue;
        SGOptativas->item(f, 0)->setText(fromCp1252(abrev));
        QByteArray nombre = nombreEnPlantilla(abrev);
        if (nombre.isEmpty())
            protegido([&] {
                auto nombres = tablaPropia("Nomasg.dbf", "ABREV");
                if (estaEn(*nombres, abrev))
                    nombre = campo(*nombres, "NOMBRE");
            });
        SGOptativas->item(f, 1)->setText(fromCp1252(nombre));
        return true;
    }
    return false;
}

// Moves the rows below up by one and blanks the last: taking out row 2 puts row 3 in its place,
// row 4 in row 3, and so on. SBDerTodoClick relies on this to find the next subject in row 0 each
// time.
void TFormAnadirGrupo::quitarOptativa(int fila)
{
    for (int f = fila; f < FilasOptativas - 1; ++f)
        for (int c = 0; c < 2; ++c)
            SGOptativas->item(f, c)->setText(SGOptativas->item(f + 1, c)->text());
    for (int c = 0; c < 2; ++c)
        SGOptativas->item(FilasOptativas - 1, c)->setText({});
}

// Chooses the source of the lists by whether AbrevGrupo is already a group. An existing group
// shows its stored lines, with the template subjects it lacks as optional ones; a new one is
// filled by AsignaturasDePlantilla. An empty abbreviation leaves both lists empty.
void TFormAnadirGrupo::CargarAsignaturas()
{
    LimpiarListas();
    if (AbrevGrupo.isEmpty())
        return;
    TDataMod &d = dm();
    dbase::Table &lista = d.TablaAsigTemp;
    bool existe = false;
    protegido([&] {
        existe = TablaGrup2 && TablaGrup2->locate(QStringLiteral("ABREV"), {dbase::KeyValue(AbrevGrupo)});
    });
    if (!existe) {
        AsignaturasDePlantilla();
        return;
    }
    std::set<QByteArray> delGrupo;
    protegido([&] {
        lista.disableControls();
        const auto fin = qScopeGuard([&lista] { lista.enableControls(); });
        const std::unique_ptr<dbase::Table> lineas = lineasDe(AbrevGrupo);
        // Each stored line is copied with its ID, which goes into m_cargadas too; from these
        // escribirCreacion later knows which lines to rewrite and which to delete. The ASIG order
        // is set after the loop, once the rows are in.
        for (lineas->first(); !lineas->eof(); lineas->next()) {
            lista.append();
            lista.fieldByName("N").setBytes(campo(*lineas, "N"));
            lista.fieldByName("ID").setBytes(campo(*lineas, "ID"));
            lista.fieldByName("ASIG").setBytes(campo(*lineas, "ASIG"));
            lista.fieldByName("GRUP").setBytes(campo(*lineas, "GRUP"));
            for (const QByteArray &c : CamposLista)
                lista.fieldByName(c).setBytes(campo(*lineas, c.constData()));
            lista.post();
            m_cargadas.insert(idDe(*lineas));
            delGrupo.insert(campo(*lineas, "ASIG"));
        }
        lista.setIndexName(QStringLiteral("ASIG"));
    });
    if (m_plantilla)
        protegido([&] {
            dbase::Table &asigCur = d.TablaAsigCurPl;
            // The filter uses the group's own level and course, because the course box may show
            // another course when the group was picked in the grid.
            filtrarPlantilla(NivelCursoGrupo);
            for (asigCur.first(); !asigCur.eof(); asigCur.next())
                if (!delGrupo.contains(campo(asigCur, "ABREV")))
                    anadirOptativa(campo(asigCur, "ABREV"));
        });
    SGOptativas->selectRow(0);
    protegido([&] { lista.first(); });
}

// Subjects with BLOQUE "C" go straight into the group's list with the template's hours and
// sessions; the others are offered as optional. The rows get no ID, so idDe gives -1 for them and
// escribirCreacion treats each as a new line.
void TFormAnadirGrupo::AsignaturasDePlantilla()
{
    if (!m_plantilla)
        return;
    TDataMod &d = dm();
    dbase::Table &lista = d.TablaAsigTemp;
    protegido([&] {
        dbase::Table &asigCur = d.TablaAsigCurPl;
        filtrarPlantilla(toCp1252(wwDBLookupComboNivCur->currentText()));
        lista.disableControls();
        const auto fin = qScopeGuard([&lista] { lista.enableControls(); });
        for (asigCur.first(); !asigCur.eof(); asigCur.next()) {
            const QByteArray abrev = campo(asigCur, "ABREV");
            if (campo(asigCur, "BLOQUE") != "C") {
                anadirOptativa(abrev);
                continue;
            }
            lista.append();
            lista.fieldByName("ASIG").setBytes(abrev);
            lista.fieldByName("GRUP").setBytes(toCp1252(EdAbrev->text()));
            lista.fieldByName("NHORAS").setBytes(campo(asigCur, "NHORAS"));
            lista.fieldByName("SESI").setBytes(campo(asigCur, "SESIONES"));
            lista.post();
        }
    });
    SGOptativas->selectRow(0);
    protegido([&] { lista.first(); });
}

// Moves one optional subject into the group, taking row 0 when none is selected. Hours and
// sessions come from the template, so a subject the template lacks stays where it is. A row still
// being edited is posted before the append, and the optional row goes last, so that a failed post
// does not lose the subject.
void TFormAnadirGrupo::SBDerClick()
{
    const int fila = std::max(SGOptativas->currentRow(), 0);
    const QByteArray abrev = toCp1252(SGOptativas->item(fila, 0)->text());
    if (abrev.isEmpty() || !m_plantilla)
        return;
    TDataMod &d = dm();
    protegido([&] {
        dbase::Table &asigCur = d.TablaAsigCurPl;
        if (!asigCur.locate(QStringLiteral("ABREV"), {dbase::KeyValue(abrev)}))
            return;
        dbase::Table &lista = d.TablaAsigTemp;
        if (lista.state() != dbase::Table::State::Browse)
            lista.post();
        lista.append();
        lista.fieldByName("ASIG").setBytes(abrev);
        lista.fieldByName("NHORAS").setBytes(campo(asigCur, "NHORAS"));
        lista.fieldByName("SESI").setBytes(campo(asigCur, "SESIONES"));
        lista.post();
        quitarOptativa(fila);
    });
}

// Row 0 is taken over and over because each move shifts the rest up. Once the list is empty, the
// remaining passes return at once.
void TFormAnadirGrupo::SBDerTodoClick()
{
    for (int i = 0; i < FilasOptativas; ++i) {
        SGOptativas->selectRow(0);
        SBDerClick();
    }
}

// Only the abbreviation crosses over; teacher, hours and the row's ID are dropped. A stored line
// moved left is therefore deleted when the group is created again, and moved back to the right it
// returns as a new line with the template's hours.
void TFormAnadirGrupo::SBIzqClick()
{
    dbase::Table &lista = dm().TablaAsigTemp;
    protegido([&] {
        if (lista.state() != dbase::Table::State::Browse)
            lista.post();
        if (lista.isEmpty())
            return;
        const QByteArray abrev = campo(lista, "ASIG");
        // A full optional list takes no more rows: the subject stays with the group.
        if (abrev.isEmpty() || !anadirOptativa(abrev))
            return;
        lista.remove();
    });
}

void TFormAnadirGrupo::SIzqTodoClick()
{
    dbase::Table &lista = dm().TablaAsigTemp;
    protegido([&] {
        if (lista.state() != dbase::Table::State::Browse)
            lista.post();
        // Rows with no subject stay where they are.
        lista.first();
        // next is called only for rows that stay, since a removal already brings up the following
        // row. When the optional list is full the loop ends, and the subjects not yet moved remain
        // in the group.
        while (!lista.eof()) {
            const QByteArray abrev = campo(lista, "ASIG");
            if (abrev.isEmpty()) {
                lista.next();
                continue;
            }
            if (!anadirOptativa(abrev))
                return;
            lista.remove();
        }
    });
}

// Groups are written and deleted through other table objects too, so TablaGrup2 has to reread the
// file before the grid shows them.
void TFormAnadirGrupo::mostrarGrupos()
{
    protegido([&] {
        if (TablaGrup2)
            TablaGrup2->refresh();
    });
}

void TFormAnadirGrupo::BorrarGrupo()
{
    if (!TablaGrup2)
        return;
    protegido([&] {
        dbase::Table &g = *TablaGrup2;
        if (g.isEmpty())
            return;
        const QByteArray abrev = campo(g, "ABREV");
        // A row without an abbreviation is removed alone: the range for an empty key would take in
        // the lines that name no group.
        if (!abrev.isEmpty()) {
            m_grupos.soltar(idDe(g));
            const std::unique_ptr<dbase::Table> lineas = lineasDe(abrev);
            for (lineas->first(); !lineas->eof();)
                borrarLinea(*lineas, m_asigs);
        }
        // The core lets the group go as the data module lets any group go;
        // the row itself goes from the dialog's own table.
        dm().TablaGrupBeforeDelete(g);
        g.remove();
    });
    // Unless the grid has moved on to another group, AbrevGrupo still names the deleted one. It is
    // no longer found, so the lists are filled from the template as for a new group.
    CargarAsignaturas();
}

void TFormAnadirGrupo::BCrearGrupoClick()
{
    if (!m_plantilla) {
        avisarPlantilla();
        return;
    }
    const QByteArray letra = toCp1252(EdGrupo->text());
    const QByteArray abrev = toCp1252(EdAbrev->text());
    TDataMod &d = dm();
    protegido([&] {
        // Posts a row still being typed, so that it is counted and written with the others.
        if (d.TablaAsigTemp.state() != dbase::Table::State::Browse)
            d.TablaAsigTemp.post();
    });
    protegido([&] { escribirCreacion(abrev, letra); });
    mostrarGrupos();
}

// Writes the lists to the document in two stages: the first only counts the records needed and
// returns with nothing written if some are lacking, the second writes. The stages must agree on
// what is a new line, a rewritten one or a deleted one, so a change to one needs the same change
// in the other. For an existing group the group's own row is left as it is.
void TFormAnadirGrupo::escribirCreacion(const QByteArray &abrev, const QByteArray &letra)
{
    TDataMod &d = dm();
    dbase::Table &lista = d.TablaAsigTemp;
    const auto grupos = tablaPropia("grup.DBF", "ABREV");
    const auto nombres = tablaPropia("Nomasg.dbf", "ABREV");
    const bool grupoNuevo = !estaEn(*grupos, abrev);

    // What the rows need: a record for each new line and subject name, and
    // one for a new group; the lines that leave free theirs first.
    std::map<int, bool> enLista; // loaded line -> still listed
    for (int id : m_cargadas)
        enLista[id] = false;
    int lineasNuevas = 0;
    std::set<QByteArray> nombresNuevos;
    for (lista.first(); !lista.eof(); lista.next()) {
        const int id = idDe(lista);
        // The first row with a loaded ID claims that stored line. A second row with the same ID
        // counts as a new line, as does a row without one; for a new group each row is new.
        if (!grupoNuevo && enLista.contains(id) && !enLista[id])
            enLista[id] = true;
        else
            ++lineasNuevas;
        const QByteArray asig = campo(lista, "ASIG");
        // A name is needed when the document lacks the subject and the template can supply it. The
        // set counts a subject listed twice just once.
        if (!estaEn(*nombres, asig) && !nombreEnPlantilla(asig).isEmpty())
            nombresNuevos.insert(asig);
    }
    int liberadas = 0;
    for (const auto &[id, listada] : enLista)
        liberadas += !listada;
    // Each kind of record is counted apart, so spare ones of one kind do not hide a lack of
    // another. With 5 new lines, 2 free line records and 1 line to be deleted, 5 - 2 - 1 = 2 are
    // lacking; a new group with no free group record makes it 3.
    const int faltan = std::max(0, int(grupoNuevo) - m_grupos.disponibles())
                       + std::max(0, lineasNuevas - m_asigs.disponibles() - liberadas)
                       + std::max(0, int(nombresNuevos.size()) - m_nomAsgs.disponibles());
    if (faltan > 0) {
        AvisarSinRegistros(faltan);
        return;
    }

    d.CargandoTablas = 1;
    lista.disableControls();
    // Puts both settings back however the method ends, also when a write throws halfway.
    const auto fin = qScopeGuard([&] {
        d.CargandoTablas = 0;
        lista.enableControls();
    });
    if (grupoNuevo) {
        dbase::Table &cursos = d.TablaNivCurPl;
        const bool hayCurso = cursos.locate(QStringLiteral("NIVCUR"),
                                            {dbase::KeyValue(toCp1252(wwDBLookupComboNivCur->currentText()))});
        // Groups are numbered in tens: with 3 in the file the new one gets 10 * (3 + 1) = 40. The
        // count is taken before the append so that the new row is not in it.
        const int n = 10 * (grupos->recordCount() + 1);
        grupos->append();
        grupos->fieldByName("N").setInt(n);
        grupos->fieldByName("ID").setInt(m_grupos.tomar());
        grupos->fieldByName("ABREV").setBytes(abrev);
        grupos->fieldByName("TURNO").setBytes(toCp1252(EdTurno->text()));
        grupos->fieldByName("NIVEL").setBytes(hayCurso ? campo(cursos, "NIVEL") : QByteArray());
        grupos->fieldByName("CURSO").setBytes(hayCurso ? campo(cursos, "CURSO") : QByteArray());
        grupos->fieldByName("GRUPO").setBytes(letra);
        grupos->fieldByName("CUAD1").setBytes(CuadLibre);
        grupos->fieldByName("CUAD2").setBytes(CuadLibre);
        grupos->post();
    }

    {
        // The group's lines, to delete those no longer listed and rewrite the others in place.
        std::unique_ptr<dbase::Table> delGrupo;
        if (!grupoNuevo) {
            delGrupo = lineasDe(abrev);
            // Deletions come before the new lines because the count above relied on their records
            // being free again for tomar. A stored line whose ID was never loaded is left alone.
            for (delGrupo->first(); !delGrupo->eof();) {
                const auto it = enLista.find(idDe(*delGrupo));
                if (it != enLista.end() && !it->second)
                    borrarLinea(*delGrupo, m_asigs);
                else
                    delGrupo->next();
            }
        }
        // New lines go at the end of the file, in no order that needs keeping.
        const auto nuevas = tablaPropia("asig.dbf", "");
        std::set<int> reescritas;
        for (lista.first(); !lista.eof(); lista.next()) {
            const int id = idDe(lista);
            dbase::Table *linea = nuevas.get();
            // A row rewrites its stored line when that line was loaded, is still in the group and
            // has not been used by an earlier row. Rewriting in place keeps the line's ID, its N
            // and the fields the list does not carry.
            if (delGrupo && enLista.contains(id) && !reescritas.contains(id)
                && delGrupo->locate(QStringLiteral("ID"), {dbase::KeyValue(id)})) {
                reescritas.insert(id);
                linea = delGrupo.get();
                linea->edit();
            } else {
                const int nuevo = m_asigs.tomar();
                const int n = nuevas->recordCount() + 1;
                nuevas->append();
                nuevas->fieldByName("N").setInt(n);
                nuevas->fieldByName("ID").setInt(nuevo);
                // The new ID goes back into the list so that m_cargadas, refilled below, knows
                // this line, and creating the group once more rewrites it. The list is ordered by
                // ASIG or not at all, so posting an ID does not move the row during the walk.
                lista.edit();
                lista.fieldByName("ID").setInt(nuevo);
                lista.post();
            }
            linea->fieldByName("ASIG").setBytes(campo(lista, "ASIG"));
            // The group comes from the abbreviation being created, not from the list, where rows
            // added by the arrow or typed by the user need not have GRUP filled in.
            linea->fieldByName("GRUP").setBytes(abrev);
            for (const QByteArray &c : CamposLista)
                linea->fieldByName(c).setBytes(campo(lista, c.constData()));
            linea->post();
        }
    }
    // The rows listed now stand for their lines, should the group be created again.
    m_cargadas.clear();
    for (lista.first(); !lista.eof(); lista.next())
        m_cargadas.insert(idDe(lista));
    lista.first();

    for (const QByteArray &asig : nombresNuevos) {
        dbase::Table &plantilla = d.TablaNomAsgPlList;
        // Asked again for its cursor move: the template fields copied below are read from the row
        // it finds.
        if (!estaEn(plantilla, asig))
            continue;
        const int id = m_nomAsgs.tomar();
        const int n = nombres->recordCount() + 1;
        nombres->append();
        nombres->fieldByName("N").setInt(n);
        nombres->fieldByName("ID").setInt(id);
        nombres->fieldByName("ABREV").setBytes(asig);
        for (const char *c : {"ABREV8", "NOMBRE", "POND"})
            nombres->fieldByName(c).setBytes(campo(plantilla, c));
        nombres->fieldByName("COLORFONDO").setBytes(QByteArray::number(ColorDefecto(id)));
        nombres->fieldByName("ESTILOFOND").setInt(4);
        nombres->fieldByName("COLORFUENT").setInt(0);
        nombres->post();
    }
    // The subject names numbered in abbreviation order.
    std::vector<dbase::Table::Bookmark> marcas;
    // The order is collected as bookmarks before the first edit, so posting rows cannot disturb
    // the walk. Every name in the file then gets N = 1, 2, 3 and so on by abbreviation, which
    // replaces the provisional number given to the new ones above.
    for (nombres->first(); !nombres->eof(); nombres->next())
        marcas.push_back(nombres->bookmark());
    int n = 0;
    for (const dbase::Table::Bookmark &m : marcas) {
        nombres->gotoBookmark(m);
        nombres->edit();
        nombres->fieldByName("N").setInt(++n);
        nombres->post();
    }
}
