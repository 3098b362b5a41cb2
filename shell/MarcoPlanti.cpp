/*
 * Runs a dialog that edits one template at a time: its subject names on one page, its courses and
 * their subjects on the other. Both grids and the navigator work on tables of the data module,
 * while TablaPlantiActual says which table the insert, delete, renumber and colour commands act
 * on. Opening a template resets the columns; entering a page sets TablaPlantiActual and renumbers,
 * and moving to another course filters and renumbers its subjects. The grid models must exist
 * before abrir or TraducirColumnas runs. The destructor unhooks the grids and the master link
 * before it closes the tables.
 */
#include "shell/MarcoPlanti.h"

#include "shell/Componentes.h"
#include "shell/FormColor.h"
#include "shell/Fuentes.h"
#include "shell/Main.h"
#include "shell/MuestraColor.h"

#include "database/DataMod.h"
#include "database/Plantillas.h"
#include "database/Protegido.h"

#include "core/Ajustes.h"
#include "core/Idioma.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/TableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TMarcoPlanti *MarcoPlanti = nullptr;

namespace {

constexpr int ContextoAyuda = 4020;

TDataMod &datos()
{
    return *DataMod;
}

// The default is read as Windows-1252 bytes, like the translation, so a literal such as "N\xBA"
// must keep that encoding and not be written as UTF-8.
QString texto(const char *clave, const char *defecto)
{
    return fromCp1252(TextoTraducido(clave, defecto));
}

// The editors of the two grids: subject weights on a spin box, the course
// subjects chosen from the template's subject names, C or O for the block,
// and '"' entered as '½' in the course subjects.
class DelegadoPlantilla : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The editor depends on the field's name and not on the column number, since hidden fields and
    // moved headers make numbers unreliable. An index from another kind of model has an empty
    // field name and gets the standard editor.
    QWidget *createEditor(QWidget *padre, const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override
    {
        const QByteArray campo = campoDe(indice);
        if (campo == "POND") {
            auto *peso = new QSpinBox(padre);
            peso->setRange(1, 5);
            return peso;
        }
        // ABREV is a field of both grids. It is free text among the subject names, where
        // abbreviations are defined, and a list among the course subjects, which pick one of them.
        if (campo == "BLOQUE" || (campo == "ABREV" && enCursos(indice))) {
            auto *lista = new QComboBox(padre);
            if (campo == "BLOQUE") {
                lista->addItems({QStringLiteral("C"), QStringLiteral("O")});
            } else {
                dbase::Table &nombres = datos().TablaNomAsgPlList;
                // The walk moves the cursor of TablaNomAsgPlList, a table apart from
                // TablaNomAsgPl, so the current row of the names grid stays where it is.
                if (nombres.isActive())
                    for (nombres.first(); !nombres.eof(); nombres.next()) {
                        const QString abrev = fromCp1252(nombres.fieldByName("ABREV").asBytes());
                        // The item shows "MAT - Name" but carries "MAT" as its data; setEditorData
                        // and setModelData rely on that data to find and store the bare
                        // abbreviation.
                        lista->addItem(abrev + QStringLiteral(" - ")
                                           + fromCp1252(nombres.fieldByName("NOMBRE").asBytes()),
                                       abrev);
                    }
            }
            return lista;
        }
        QWidget *editor = QStyledItemDelegate::createEditor(padre, opcion, indice);
        if (auto *linea = qobject_cast<QLineEdit *>(editor); linea && enCursos(indice))
            connect(linea, &QLineEdit::textEdited, linea, [linea](const QString &valor) {
                // setText sends the cursor to the end, so its position is kept and put back. It
                // stays valid because one character replaces one: '2"' with the cursor at 2
                // becomes '2½' with the cursor at 2. textEdited is not emitted by setText, so this
                // does not call itself.
                const int cursor = linea->cursorPosition();
                linea->setText(ConMedias(valor));
                linea->setCursorPosition(cursor);
            });
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &indice) const override
    {
        if (auto *lista = qobject_cast<QComboBox *>(editor)) {
            const QString valor = indice.data(Qt::EditRole).toString();
            // Subject items are found by their data. The C and O items have none, so they are
            // found by their text.
            const int i = lista->findData(valor);
            lista->setCurrentIndex(i >= 0 ? i : lista->findText(valor));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, indice);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override
    {
        if (auto *lista = qobject_cast<QComboBox *>(editor)) {
            // For a subject this stores the abbreviation alone; for the block, whose items carry
            // no data, it stores the text C or O.
            const QVariant dato = lista->currentData();
            modelo->setData(indice, dato.isValid() ? dato : QVariant(lista->currentText()));
            return;
        }
        QStyledItemDelegate::setModelData(editor, modelo, indice);
    }

private:
    static const dbase::TableModel *modeloDe(const QModelIndex &indice)
    {
        return qobject_cast<const dbase::TableModel *>(indice.model());
    }
    static QByteArray campoDe(const QModelIndex &indice)
    {
        const dbase::TableModel *modelo = modeloDe(indice);
        return modelo ? modelo->fieldAt(indice.column()).name() : QByteArray();
    }
    static bool enCursos(const QModelIndex &indice)
    {
        const dbase::TableModel *modelo = modeloDe(indice);
        // The table's address tells the grids apart, so the one delegate class serves both.
        return modelo && &modelo->table() == &datos().TablaAsigCurPl;
    }
};

QTableView *rejilla(QWidget *padre, const char *nombre)
{
    auto *grid = componente<QTableView>(padre, nombre);
    // A view does not take ownership of its delegate; the grid as parent is what deletes it.
    grid->setItemDelegate(new DelegadoPlantilla(grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without this policy customContextMenuRequested is not emitted and the constructor's popup
    // menu would not open.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->verticalHeader()->hide();
    // The text of every cell is black.
    QPalette paleta = grid->palette();
    paleta.setColor(QPalette::Text, Qt::black);
    grid->setPalette(paleta);
    return grid;
}

// '~' breaks a column title into lines.
QString tituloColumna(QString titulo)
{
    // "Com~Opt" becomes "Com" above "Opt".
    return titulo.replace(u'~', u'\n');
}

void ocultar(dbase::Table &tabla, std::initializer_list<const char *> ocultos)
{
    for (const char *campo : ocultos)
        tabla.fieldByName(campo).setVisible(false);
}

// Pairs of a title and its field.
void titulos(dbase::Table &tabla, std::initializer_list<std::pair<const char *, const char *>> columnas)
{
    for (const auto &[titulo, campo] : columnas)
        tabla.fieldByName(campo).setDisplayLabel(tituloColumna(fromCp1252(titulo)));
}

// The fields' order in the grid: N, ABREV, NOMBRE, BLOQUE, NHORAS, SESIONES.
void ordenarColumnasCursos(QTableView *grid, dbase::TableModel &modelo)
{
    // Columns are placed from left to right, so a move never disturbs those already placed. With
    // N, ABREV, BLOQUE, NOMBRE on screen, NOMBRE goes from place 3 to 2 and pushes BLOQUE to 3.
    // Only the header's visual order changes; the model's column numbers, which the delegate uses,
    // stay the same.
    const QByteArrayList orden{"N", "ABREV", "NOMBRE", "BLOQUE", "NHORAS", "SESIONES"};
    QHeaderView *cabecera = grid->horizontalHeader();
    for (int destino = 0; destino < orden.size(); ++destino)
        for (int c = 0; c < modelo.columnCount(); ++c)
            if (modelo.fieldAt(c).name() == orden[destino]) {
                cabecera->moveSection(cabecera->visualIndex(c), destino);
                break;
            }
}

} // namespace

QString ConMedias(QString texto)
{
    return texto.replace(u'"', QChar(0x00BD));
}

// The order of the steps matters: widgets first, then models, then the signals that need the
// grids' selection models, and only then the template, because abrir uses the models and fills the
// edits.
TMarcoPlanti::TMarcoPlanti(QWidget *owner)
    : QDialog(owner), DataSourceNomAsgPl(&datos().TablaNomAsgPl), DatSourceNivCurPl(&datos().TablaNivCurPl),
      DataSourceAsigCurPl(&datos().TablaAsigCurPl)
{
    MarcoPlanti = this;
    setObjectName(QStringLiteral("MarcoPlanti"));
    setWindowTitle(fromCp1252("Configuraci\xF3n de plantillas"));
    setProperty("HelpContext", ContextoAyuda);

    Panel1 = componente<QWidget>(this, "Panel1");
    Label1 = componente<QLabel>(Panel1, "Label1", QStringLiteral("Plantilla actual:"));
    cbPlantillas = componente<QComboBox>(Panel1, "cbPlantillas");
    cbPlantillas->setMinimumContentsLength(24);
    BCrearPlantilla = componente<QPushButton>(Panel1, "BCrearPlantilla", QStringLiteral("&Crear Plantilla"));
    BSalir = componente<QPushButton>(Panel1, "BSalir", QStringLiteral("&Salir"));
    auto *arriba = new QHBoxLayout(Panel1);
    arriba->addWidget(Label1);
    arriba->addWidget(cbPlantillas);
    arriba->addWidget(BCrearPlantilla);
    arriba->addStretch();
    arriba->addWidget(BSalir);

    PageControl = componente<QTabWidget>(this, "PageControl");
    TabNomAsg = componente<QWidget>(PageControl, "TabNomAsg");
    PageControl->addTab(TabNomAsg, QStringLiteral("Nombres de asignaturas"));
    SplitNomAsgPl = componente<QSplitter>(TabNomAsg, "SplitNomAsgPl");
    DBGridNomAsgPl = rejilla(SplitNomAsgPl, "DBGridNomAsgPl");
    auto *panelColor = componente<QWidget>(SplitNomAsgPl, "PanelColor");
    BColorAsig = componente<QPushButton>(panelColor, "BColorAsig", QStringLiteral("Color"));
    auto *muestras = componente<QWidget>(panelColor, "PanelMuestra");
    // CrearMuestras sets the label and sample pointers through its arguments, so ShapeMuestra has
    // no value to use before this call.
    CrearMuestras(*muestras, LabelMuestra, LabelMuestraSolido, ShapeMuestra, ShapeMuestraSolido);
    ShapeMuestra->ponerEstilo(Qt::DiagCrossPattern);
    muestras->setFixedSize(120, 40);
    auto *columnaColor = new QVBoxLayout(panelColor);
    columnaColor->addWidget(BColorAsig);
    columnaColor->addWidget(muestras);
    columnaColor->addStretch();
    (new QVBoxLayout(TabNomAsg))->addWidget(SplitNomAsgPl);

    TabCursos = componente<QWidget>(PageControl, "TabCursos");
    PageControl->addTab(TabCursos, QStringLiteral("Cursos"));
    SplitCursosPl = componente<QSplitter>(TabCursos, "SplitCursosPl");
    auto *panelCurso = componente<QWidget>(SplitCursosPl, "PanelCurso");
    LNivel = componente<QLabel>(panelCurso, "LNivel", QStringLiteral("Nivel:"));
    EditNivel = componente<QLineEdit>(panelCurso, "EditNivel");
    EditNivel->setMaxLength(5);
    LCurso = componente<QLabel>(panelCurso, "LCurso", QStringLiteral("Curso:"));
    EditCurso = componente<QLineEdit>(panelCurso, "EditCurso");
    EditCurso->setMaxLength(3);
    LNivel->setBuddy(EditNivel);
    LCurso->setBuddy(EditCurso);
    auto *formaCurso = new QFormLayout;
    formaCurso->addRow(LNivel, EditNivel);
    formaCurso->addRow(LCurso, EditCurso);
    auto *columnaCurso = new QVBoxLayout(panelCurso);
    columnaCurso->addLayout(formaCurso);
    NavNivCurPl = crearNavegador(panelCurso);
    columnaCurso->addWidget(NavNivCurPl);
    columnaCurso->addStretch();
    DBGridAsigCurPl = rejilla(SplitCursosPl, "DBGridAsigCurPl");
    // The filter lets the window see the grid gain focus, which is when DBGridAsigCurPlEnter
    // checks and stores the course.
    DBGridAsigCurPl->installEventFilter(this);
    (new QVBoxLayout(TabCursos))->addWidget(SplitCursosPl);

    PopupMenu = componente<QMenu>(this, "PopupMenu");
    MInsertar = PopupMenu->addAction(QStringLiteral("&Insertar l\u00EDnea"));
    MInsertar->setObjectName(QStringLiteral("MInsertar"));
    MInsertar->setShortcut(Qt::Key_Insert);
    MSuprimirLinea = PopupMenu->addAction(QStringLiteral("&Suprimir l\u00EDnea"));
    MSuprimirLinea->setObjectName(QStringLiteral("MSuprimirLinea"));
    MSuprimirLinea->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    for (QTableView *grid : {DBGridNomAsgPl, DBGridAsigCurPl}) {
        grid->addActions({MInsertar, MSuprimirLinea});
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint &punto) { PopupMenu->exec(grid->viewport()->mapToGlobal(punto)); });
    }
    // The keys act only while the focus is in a grid, so Insert pressed in EditNivel or EditCurso
    // adds no row.
    for (QAction *accion : {MInsertar, MSuprimirLinea})
        accion->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    auto *todo = new QVBoxLayout(this);
    todo->addWidget(Panel1);
    todo->addWidget(PageControl, 1);
    resize(900, 560);

    TDataMod &d = datos();
    m_modeloNomAsg = std::make_unique<dbase::TableModel>(d.TablaNomAsgPl);
    m_modeloAsigCur = std::make_unique<dbase::TableModel>(d.TablaAsigCurPl);
    DBGridNomAsgPl->setModel(m_modeloNomAsg.get());
    DBGridAsigCurPl->setModel(m_modeloAsigCur.get());
    // Ties the course subjects to the current course through NIVCUR. The table keeps a pointer to
    // a member of this window, so the destructor has to remove it.
    d.TablaAsigCurPl.setMasterSource(&DatSourceNivCurPl, QStringLiteral("NIVCUR"));

    // textActivated comes only from a choice by the user; the setCurrentText calls in abrir and
    // CrearPlantillaNombrada do not trigger it.
    connect(cbPlantillas, &QComboBox::textActivated, this, [this] { cbPlantillasChange(); });
    connect(BCrearPlantilla, &QPushButton::clicked, this, [this] { BCrearPlantillaClick(); });
    connect(BSalir, &QPushButton::clicked, this, &QDialog::accept);
    connect(BColorAsig, &QPushButton::clicked, this, [this] { BColorAsigClick(); });
    connect(MInsertar, &QAction::triggered, this, [this] { MInsertarClick(); });
    connect(MSuprimirLinea, &QAction::triggered, this, [this] { MSuprimirLineaClick(); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int pagina) { cambioDePagina(pagina); });
    // setModel gives a grid a new selection model, so this connection must come after it and would
    // be lost if the model were set again.
    for (QTableView *grid : {DBGridNomAsgPl, DBGridAsigCurPl})
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, grid] { DBGridPlCellChanged(grid); });
    DataSourceNomAsgPl.onDataChange = [this](dbase::Field *) { DataSourceNomAsgPlDataChange(); };
    // A notice that names a field is ignored. Reloading the edits for each of them would reset the
    // text and cursor of the box being typed in.
    DatSourceNivCurPl.onDataChange = [this](dbase::Field *campo) {
        if (!campo)
            DatSourceNivCurPlDataChange();
    };
    // Each keystroke goes into the course row, which is left in edit mode. DBGridAsigCurPlEnter
    // posts it when the user moves on to the subjects. textEdited is not emitted by setText, so
    // mostrarCurso can fill the boxes without writing back to the table.
    const auto editarCurso = [this](const char *campo, const QString &valor) {
        protegido([&] {
            dbase::Table &cursos = datos().TablaNivCurPl;
            if (!cursos.isActive())
                return;
            cursos.edit();
            cursos.fieldByName(campo).setBytes(toCp1252(valor));
        });
    };
    connect(EditNivel, &QLineEdit::textEdited, this, [editarCurso](const QString &v) { editarCurso("NIVEL", v); });
    connect(EditCurso, &QLineEdit::textEdited, this, [editarCurso](const QString &v) { editarCurso("CURSO", v); });

    // The templates there are, and the one to show.
    const QStringList plantillas = ListaPlantillas(d.Database.folder());
    cbPlantillas->addItems(plantillas);
    const QString guardada = fieldText(NombrePlantilla);
    // With no templates value(0) is an empty string, which leads to the branch that disables the
    // pages.
    const QString actual = plantillas.contains(guardada) ? guardada : plantillas.value(0);
    if (!actual.isEmpty())
        abrir(actual);
    else
        PageControl->setEnabled(false);

    // FormCreate
    PageControl->setCurrentWidget(TabNomAsg);
    // A stored width under 200 is replaced by the default: 0 gives 450, while 200 itself is kept.
    SplitNomAsgPl->setSizes({PosSplitNomAsgPl < 200 ? 450 : PosSplitNomAsgPl, 200});
    SplitCursosPl->setSizes({PosSplitCursosPl < 200 ? 540 : PosSplitCursosPl, 400});
    TraducirColumnas();
    // Called directly because the first page is already current, so currentChanged does not fire
    // and TablaPlantiActual would stay null.
    TabNomAsgEnter();
}

TMarcoPlanti::~TMarcoPlanti()
{
    // FormDestroy
    PosSplitNomAsgPl = SplitNomAsgPl->sizes().value(0);
    PosSplitCursosPl = SplitCursosPl->sizes().value(0);
    TDataMod &d = datos();
    // The models are members and are destroyed before the child grids, so the grids let go of them
    // first.
    DBGridNomAsgPl->setModel(nullptr);
    DBGridAsigCurPl->setModel(nullptr);
    // DatSourceNivCurPl dies with this window while the table lives on in the data module; the
    // link and the course filter must not outlast the window.
    d.TablaAsigCurPl.setMasterSource(nullptr, {});
    d.TablaAsigCurPl.setFiltered(false);
    d.DatabasePlanti.closeTables();
    // If another window has since taken the global pointer, it is left alone.
    if (MarcoPlanti == this)
        MarcoPlanti = nullptr;
}

QWidget *TMarcoPlanti::crearNavegador(QWidget *padre)
{
    auto *barra = componente<QWidget>(padre, "NavNivCurPl");
    auto *fila = new QHBoxLayout(barra);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(1);
    dbase::Table &cursos = datos().TablaNivCurPl;
    // Makes one button whose action runs through protegido, and only if the course table is open.
    // The click handler may keep the reference cursos after this method returns because it refers
    // to the data module's table, not to a local object.
    const auto boton = [&](const char *nombre, const char *simbolo, const char *sugerencia, auto &&accion) {
        auto *b = componente<QToolButton>(barra, nombre);
        b->setText(QString::fromUtf8(simbolo));
        b->setToolTip(fromCp1252(sugerencia));
        fila->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, &cursos, accion] {
            protegido([&] {
                if (cursos.isActive())
                    accion(cursos);
            });
        });
    };
    boton("NavPrimero", "|<", "Primero", [](dbase::Table &t) { t.first(); });
    boton("NavAtras10", "<<", "Atr\xE1s 10", [](dbase::Table &t) { t.moveBy(-10); });
    boton("NavAnterior", "<", "Anterior", [](dbase::Table &t) { t.prior(); });
    boton("NavSiguiente", ">", "Siguiente", [](dbase::Table &t) { t.next(); });
    boton("NavAdelante10", ">>", "Adelante 10", [](dbase::Table &t) { t.moveBy(10); });
    boton("NavUltimo", ">|", "\xDAltimo", [](dbase::Table &t) { t.last(); });
    boton("NavInsertar", "+", "Insertar", [](dbase::Table &t) { t.insert(); });
    boton("NavBorrar", "-", "Borrar", [](dbase::Table &t) { t.remove(); });
    boton("NavMarcar", "\xE2\x9A\x91", "Marcar", [this](dbase::Table &t) { m_marca = t.bookmark(); });
    boton("NavIrAMarca", "\xE2\x86\xB5", "Ir a la marca", [this](dbase::Table &t) {
        // The mark may never have been set, or its row may be gone, so it is tested before the
        // jump.
        if (t.bookmarkValid(m_marca))
            t.gotoBookmark(m_marca);
    });
    boton("NavBuscar", "?", "Buscar", [this](dbase::Table &t) {
        bool aceptado = false;
        const QString buscado = QInputDialog::getText(this, texto("SCurso", "Ccurso"), QString(), QLineEdit::Normal,
                                                      QString(), &aceptado);
        // Cancelling and accepting an empty text both leave the current course as it is.
        if (aceptado && !buscado.isEmpty())
            t.findNearest({dbase::KeyValue(toCp1252(buscado))});
    });
    fila->addStretch();
    return barra;
}

// Shows the named template without touching NombrePlantilla, which is left to cbPlantillasChange.
// Fields are hidden and titled after the tables are opened and before the refresh, and columns are
// ordered after it, since ordering needs the final set of visible columns.
void TMarcoPlanti::abrir(const QString &nombre)
{
    TDataMod &d = datos();
    AbrirPlantilla(d, nombre);
    ocultar(d.TablaNomAsgPl, {"COLORFUENT", "COLORFONDO", "ESTILOFOND"});
    ocultar(d.TablaAsigCurPl, {"NIVCUR"});
    titulos(d.TablaNomAsgPl, {{"N\xBA", "N"}, {"Abrev.", "ABREV"}, {"Abrev. 2", "ABREV8"}, {"Nombre", "NOMBRE"},
                              {"Pond.", "POND"}});
    // TraducirColumnas replaces most of these titles. It does not handle N and BLOQUE of this
    // table, so those two keep the ones given here.
    titulos(d.TablaAsigCurPl, {{"N\xBA", "N"}, {"Asig.", "ABREV"}, {"Nombre", "NOMBRE"}, {"Com~Opt", "BLOQUE"},
                               {"N\xBA~Hor", "NHORAS"}, {"Sesiones", "SESIONES"}});
    TraducirColumnas();
    // The models take the visible columns anew.
    d.TablaNomAsgPl.refresh();
    d.TablaAsigCurPl.refresh();
    ordenarColumnasCursos(DBGridAsigCurPl, *m_modeloAsigCur);
    cbPlantillas->setCurrentText(nombre);
    PageControl->setEnabled(true);
    mostrarCurso();
}

void TMarcoPlanti::cbPlantillasChange()
{
    const QString nombre = cbPlantillas->currentText();
    if (cbPlantillas->findText(nombre) < 0)
        return;
    abrir(nombre);
    // Stored only once abrir has returned, so if opening throws the setting still names the
    // previous template.
    CopiarAnsi(NombrePlantilla, nombre);
    PageControl->setCurrentWidget(TabNomAsg);
    // When the first page was already current, setCurrentWidget sends no signal, so the new
    // template's subjects are renumbered by this call.
    TabNomAsgEnter();
}

void TMarcoPlanti::BCrearPlantillaClick()
{
    const QString nombre =
        QInputDialog::getText(this, texto("SNombre", "Nombre"), QString(), QLineEdit::Normal, QString());
    if (!nombre.isEmpty())
        CrearPlantillaNombrada(nombre);
}

// An existing name is not listed twice. The final call is explicit because setCurrentText does not
// emit textActivated; it opens the template and records its name.
void TMarcoPlanti::CrearPlantillaNombrada(const QString &nombre)
{
    if (!CrearPlantilla(datos().Database.folder(), nombre))
        return;
    if (cbPlantillas->findText(nombre) < 0)
        cbPlantillas->addItem(nombre);
    cbPlantillas->setCurrentText(nombre);
    cbPlantillasChange();
}

// Closes the gaps and repeats that deleting and inserting leave in N: rows numbered 1, 2, 2, 5
// become 1, 2, 3, 4. Only rows visible under the current filter are counted, so on the second page
// the course must be filtered first.
void TMarcoPlanti::Renumerar()
{
    dbase::Table *tabla = TablaPlantiActual;
    if (!tabla || !tabla->isActive())
        return;
    protegido([&] {
        const int posicion = tabla->position();
        tabla->disableControls();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Numbered by position: a row's new N may move it within the order by N.
        const int filas = tabla->recordCount();
        std::vector<dbase::Table::Bookmark> marcas;
        // All bookmarks are taken before the first post, while the order is still the old one.
        for (tabla->first(); !tabla->eof(); tabla->next())
            marcas.push_back(tabla->bookmark());
        for (int i = 0; i < filas; ++i) {
            tabla->gotoBookmark(marcas[std::size_t(i)]);
            tabla->edit();
            tabla->fieldByName("N").setInt(i + 1);
            tabla->post();
        }
        // The index by N is chosen after the new numbers are stored, so it reproduces the order
        // the rows were walked in and the saved position falls on the same row as before.
        tabla->setIndexName(QStringLiteral("N"));
        if (posicion >= 0 && posicion < tabla->recordCount())
            tabla->setPosition(posicion);
        tabla->enableControls();
        QApplication::restoreOverrideCursor();
    });
}

void TMarcoPlanti::cambioDePagina(int pagina)
{
    TraducirColumnas();
    if (PageControl->widget(pagina) == TabCursos)
        TabCursosEnter();
    else
        TabNomAsgEnter();
}

// TablaPlantiActual has to be set first, as Renumerar works on whatever it points to.
void TMarcoPlanti::TabNomAsgEnter()
{
    TablaPlantiActual = &datos().TablaNomAsgPl;
    Renumerar();
}

// Finishes the names table before turning to the course subjects: renumber, store, refresh the
// lookup. Only then does TablaPlantiActual change, and the filter precedes the second Renumerar so
// that numbering starts at 1 within the course.
void TMarcoPlanti::TabCursosEnter()
{
    TDataMod &d = datos();
    TablaPlantiActual = &d.TablaNomAsgPl;
    Renumerar();
    // The subject lookup is to see the subjects just entered.
    protegido([&] {
        if (d.TablaNomAsgPl.isActive())
            d.TablaNomAsgPl.post();
        if (d.TablaNomAsgPlList.isActive())
            d.TablaNomAsgPlList.refresh();
    });
    TablaPlantiActual = &d.TablaAsigCurPl;
    filtrarCurso();
    Renumerar();
}

void TMarcoPlanti::filtrarCurso()
{
    TDataMod &d = datos();
    if (!d.TablaNivCurPl.isActive() || !d.TablaAsigCurPl.isActive())
        return;
    // The filter is switched off while its text is replaced, then on again to apply the one for
    // the current course's NIVCUR.
    d.TablaAsigCurPl.setFiltered(false);
    d.TablaAsigCurPl.setFilter(FiltroCurso(d.TablaNivCurPl.fieldByName("NIVCUR").asBytes()));
    d.TablaAsigCurPl.setFiltered(true);
}

void TMarcoPlanti::mostrarCurso()
{
    dbase::Table &cursos = datos().TablaNivCurPl;
    // With the table closed or no current row both boxes are emptied, so values of the previous
    // course do not linger.
    const bool hay = cursos.isActive() && !cursos.eof();
    EditNivel->setText(hay ? fromCp1252(cursos.fieldByName("NIVEL").asBytes()) : QString());
    EditCurso->setText(hay ? fromCp1252(cursos.fieldByName("CURSO").asBytes()) : QString());
}

void TMarcoPlanti::DatSourceNivCurPlDataChange()
{
    mostrarCurso();
    // On the first page only the edits follow the course; TabCursosEnter applies the filter when
    // the second page is entered.
    if (TablaPlantiActual != &datos().TablaAsigCurPl)
        return;
    protegido([&] {
        filtrarCurso();
        Renumerar();
    });
}

void TMarcoPlanti::DBGridPlCellChanged(QTableView *grid)
{
    const auto *modelo = qobject_cast<const dbase::TableModel *>(grid->model());
    const QModelIndex actual = grid->currentIndex();
    // Moves in the grid of the other page are ignored, since its rows are not positions in
    // TablaPlantiActual.
    if (!modelo || !actual.isValid() || !TablaPlantiActual || &modelo->table() != TablaPlantiActual)
        return;
    protegido([&] {
        TablaPlantiActual->setPosition(actual.row());
        // Rows inserted next take the number of the row last visited.
        datos().NumeroNuevo = TablaPlantiActual->fieldByName("N").asInt();
    });
}

void TMarcoPlanti::MInsertarClick()
{
    if (!TablaPlantiActual || !TablaPlantiActual->isActive())
        return;
    QTableView *grid = TablaPlantiActual == &datos().TablaAsigCurPl ? DBGridAsigCurPl : DBGridNomAsgPl;
    protegido([&] {
        // The table's cursor is first brought to the grid's row, so that N is read from the row
        // the user sees selected. From a row with N 4 the number is 4, and in an empty table it is
        // 1; Renumerar later removes the repeat.
        if (grid->currentIndex().isValid())
            TablaPlantiActual->setPosition(grid->currentIndex().row());
        datos().NumeroNuevo = TablaPlantiActual->isEmpty() ? 1 : TablaPlantiActual->fieldByName("N").asInt();
    });
    InsertarLinea();
}

void TMarcoPlanti::InsertarLinea()
{
    // The grids edit rows in place: the new row is stored at once, to be filled in the grid.
    protegido([&] {
        TablaPlantiActual->insert();
        TablaPlantiActual->post();
    });
}

void TMarcoPlanti::MSuprimirLineaClick()
{
    QTableView *grid = TablaPlantiActual == &datos().TablaAsigCurPl ? DBGridAsigCurPl : DBGridNomAsgPl;
    // Puts the table on the selected row, as BorrarLinea removes whatever row the table is on. A
    // null or closed table is caught there.
    if (TablaPlantiActual && grid->currentIndex().isValid())
        protegido([&] { TablaPlantiActual->setPosition(grid->currentIndex().row()); });
    BorrarLinea();
}

void TMarcoPlanti::BorrarLinea()
{
    if (!TablaPlantiActual || !TablaPlantiActual->isActive())
        return;
    protegido([&] {
        if (!TablaPlantiActual->isEmpty())
            TablaPlantiActual->remove();
    });
}

// Subjects belong to a course, so the focus is sent back to the first empty box, level before
// course. When both are filled, a pending change to the course row is posted before its subjects
// are edited.
void TMarcoPlanti::DBGridAsigCurPlEnter()
{
    if (EditNivel->text().isEmpty()) {
        EditNivel->setFocus();
        return;
    }
    if (EditCurso->text().isEmpty()) {
        EditCurso->setFocus();
        return;
    }
    dbase::Table &cursos = datos().TablaNivCurPl;
    if (cursos.isActive() && cursos.modified())
        protegido([&] { cursos.post(); });
}

bool TMarcoPlanti::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == DBGridAsigCurPl && evento->type() == QEvent::FocusIn)
        DBGridAsigCurPlEnter();
    // The focus event is passed on, not consumed, so the grid still handles it.
    return QDialog::eventFilter(objeto, evento);
}

void TMarcoPlanti::DataSourceNomAsgPlDataChange()
{
    dbase::Table &nombres = datos().TablaNomAsgPl;
    // On the second page, or with no current row, the samples keep their last colours.
    if (TablaPlantiActual != &nombres || !nombres.isActive() || nombres.eof())
        return;
    MuestrasDeFila(*ShapeMuestra, *ShapeMuestraSolido, nombres);
}

void TMarcoPlanti::BColorAsigClick()
{
    dbase::Table *tabla = TablaPlantiActual;
    if (!tabla || !tabla->isActive() || tabla->isEmpty())
        return;
    // No result means no colours were chosen, and the samples stay unchanged.
    if (const std::optional<ColoresFila> elegidos = ElegirColoresFila(this, *tabla))
        PonerMuestras(*ShapeMuestra, *ShapeMuestraSolido, *elegidos);
}

void TMarcoPlanti::TraducirColumnas()
{
    TDataMod &d = datos();
    const auto titulo = [](dbase::Table &tabla, const char *campo, const char *clave, const char *defecto) {
        // A field the table does not have is skipped, so this can also run when no template is
        // open.
        if (dbase::Field *f = tabla.findField(campo))
            f->setDisplayLabel(tituloColumna(texto(clave, defecto)));
    };
    titulo(d.TablaNomAsgPl, "N", "SNum", "N\xBA");
    for (dbase::Table *t : {&d.TablaNomAsgPl, &d.TablaNomAsgPlList}) {
        titulo(*t, "ABREV", "SAbrev", "Abrev");
        titulo(*t, "NOMBRE", "SNombre", "Nombre");
    }
    titulo(d.TablaNomAsgPl, "ABREV8", "SAbrevLarga", "Abrev.larga");
    titulo(d.TablaNomAsgPl, "POND", "SPond", "Pond.");
    titulo(d.TablaAsigCurPl, "NOMBRE", "SNombre", "Nombre");
    titulo(d.TablaAsigCurPl, "ABREV", "SAsig", "Asig.");
    titulo(d.TablaAsigCurPl, "NHORAS", "SNHor", "N\xBA~Hor");
    titulo(d.TablaAsigCurPl, "SESIONES", "SSesiones", "Sesiones");
    // The labels change in the fields, behind the models' backs, so the headers are told to
    // repaint. A model without columns is skipped because its last column would be -1.
    for (dbase::TableModel *modelo : {m_modeloNomAsg.get(), m_modeloAsigCur.get()})
        if (modelo->columnCount() > 0)
            emit modelo->headerDataChanged(Qt::Horizontal, 0, modelo->columnCount() - 1);
}
