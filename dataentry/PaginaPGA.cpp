// The page "Pr/Gr/As": the class lines as a cross table of two kinds of
// entity, edited through the panel above it, by dragging lines between cells
// and by the cut, copy, paste and delete commands on the current cell. It
// writes the core lines directly; leaving the page carries them into the
// working lines table.

#include "dataentry/ComunDatos.h"
#include "dataentry/Datos.h"
#include "dataentry/FiltroTeclas.h"
#include "dataentry/LimiteTecleo.h"
#include "dataentry/ModeloCruzado.h"
#include "dataentry/RegistrosReservados.h"

#include "shell/Config.h"
#include "shell/FlowLayout.h"
#include "shell/Fuentes.h"
#include "shell/SelectorDatos.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Builds the panel, the table and its menu, and ties them to the shared PGA object, which holds
// the matrix, the current cell and the state of a drag. TabPGAShow loads the entity lists and
// MontarTablaPGA fills the matrix from them; after that, OvcTablePGAActiveCellChanged copies the
// current cell's line into the panel. The way back starts when a field loses the focus: FocoPanel
// reports it and OvcTablePGADoneEdit hands the panel's values to PGA.EscribirCelda. PGA counts
// rows and columns from 1 while the model's indexes count from 0, so each passage between the two
// adds or subtracts one.
constexpr char TiposPGA[] = {'P', 'G', 'A'};

// The presses and releases of the left button on the table's viewport go to
// the window's handlers; the view's own selection by the mouse is not used.
class RatonPGA : public QObject
{
public:
    // The viewport becomes the parent, so the filter lives as long as the widget it watches and
    // nobody has to keep a pointer to it.
    RatonPGA(QWidget &viewport, std::function<void(const QPoint &)> pulsar, std::function<void(const QPoint &)> soltar)
        : QObject(&viewport), m_pulsar(std::move(pulsar)), m_soltar(std::move(soltar))
    {
        viewport.installEventFilter(this);
    }

protected:
    // Returning true keeps the event from the view, which would otherwise move its own current
    // index. A double click is swallowed without a callback, but its second release still arrives:
    // press, release, double click, release gives one call of m_pulsar and two of m_soltar.
    bool eventFilter(QObject *, QEvent *evento) override
    {
        const auto tipo = evento->type();
        if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonRelease
            && tipo != QEvent::MouseButtonDblClick)
            return false;
        const auto *raton = static_cast<QMouseEvent *>(evento);
        // Other buttons go on to the view untouched.
        if (raton->button() != Qt::LeftButton)
            return false;
        // The position is relative to the viewport, the same coordinates that indexAt takes in the
        // handlers.
        if (tipo == QEvent::MouseButtonPress)
            m_pulsar(raton->position().toPoint());
        else if (tipo == QEvent::MouseButtonRelease)
            m_soltar(raton->position().toPoint());
        return true;
    }

private:
    std::function<void(const QPoint &)> m_pulsar, m_soltar;
};

// A panel field's entering and leaving, with whether its text changed in
// between. Focus that goes to another window or a pop-up and comes back is
// no leaving.
class FocoPanel : public QObject
{
public:
    // The watched widget owns this object. The callbacks are kept for that whole time, so whatever
    // they capture must live as long as the field.
    FocoPanel(QWidget &campo, std::function<QString()> texto, std::function<void()> entrar,
              std::function<void(bool)> salir)
        : QObject(&campo), m_texto(std::move(texto)), m_entrar(std::move(entrar)), m_salir(std::move(salir))
    {
        campo.installEventFilter(this);
    }

protected:
    // The result is false on each path: the filter only observes, and the field still handles its
    // own focus events.
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() != QEvent::FocusIn && evento->type() != QEvent::FocusOut)
            return false;
        // Without this test, coming back from another window would store the half-edited text as
        // the new starting point, and the edit would then be reported as no change.
        const Qt::FocusReason razon = static_cast<QFocusEvent *>(evento)->reason();
        if (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason)
            return false;
        if (evento->type() == QEvent::FocusIn) {
            // The text is saved before m_entrar runs, so a change made by that callback would
            // count as a modification.
            m_alEntrar = m_texto();
            m_entrar();
        } else {
            // The comparison is between texts, not keystrokes: typing a letter and deleting it
            // again reports false.
            m_salir(m_texto() != m_alEntrar);
        }
        return false;
    }

private:
    std::function<QString()> m_texto;
    std::function<void()> m_entrar;
    std::function<void(bool)> m_salir;
    // The text at the last real entry, against which the leaving text is compared.
    QString m_alEntrar;
};

// A labelled field of the panel.
void anadirCampo(QLayout &fila, QWidget &panel, const QString &etiqueta, QWidget *campo)
{
    auto *caja = new QWidget(&panel);
    auto *columna = new QVBoxLayout(caja);
    columna->setContentsMargins(2, 0, 2, 0);
    columna->setSpacing(1);
    auto *texto = new QLabel(etiqueta, caja);
    // The label's name is derived from the field's, so the field must have its object name before
    // it is passed in.
    texto->setObjectName(QStringLiteral("L") + campo->objectName());
    columna->addWidget(texto);
    campo->setParent(caja);
    columna->addWidget(campo);
    fila.addWidget(caja);
}

// The validator accepts from none to cifras digits: with 3, "042" and the empty text pass, while
// "1234" and "-1" cannot be typed. It restrains typing only; setText is not checked by it.
QLineEdit *numeros(QWidget &panel, const char *nombre, int cifras)
{
    auto *edit = new QLineEdit(&panel);
    edit->setObjectName(QLatin1String(nombre));
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(cifras)), edit));
    return edit;
}

// A field of at most limite typed characters; with campo, only the keys that
// column of a class line takes, '"' typed as the half-hour mark.
QLineEdit *limitada(QWidget &panel, const char *nombre, int limite, const char *campo = nullptr)
{
    auto *edit = new QLineEdit(&panel);
    edit->setObjectName(QLatin1String(nombre));
    new LimiteTecleo(*edit, limite);
    if (campo)
        edit->installEventFilter(new FiltroTeclas(campo, edit));
    return edit;
}

// Being editable, the combo can show through setCurrentText a value that is not among elementos; a
// fixed list would ignore it. Typing is limited to one character.
QComboBox *lista(QWidget &panel, const char *nombre, const QStringList &elementos)
{
    auto *combo = new QComboBox(&panel);
    combo->setObjectName(QLatin1String(nombre));
    combo->setEditable(true);
    combo->addItems(elementos);
    new LimiteTecleo(*combo->lineEdit(), 1);
    return combo;
}

// A line's connection number as the panel shows it: empty for none.
QString numeroConexion(int valor)
{
    // The test is >= and not ==, so anything from Indeterminado upwards counts as no number. Zero
    // is a value and shows as "0". The connection level goes through here too.
    return valor >= Indeterminado ? QString() : QString::number(valor);
}

// A zero byte stands for an empty field and must not become a one-character string. Other bytes
// are read as code page 1252, so '\xD1' gives the letter Ñ.
QString caracter(char c)
{
    return c == '\0' ? QString() : fromCp1252(QByteArray(1, c));
}

} // namespace

// The page must already have a layout, because the panel and the table are added to it. Within the
// method the fields come first, since the table of labels further down copies their pointers.
void TMarcoDatos::crearPaginaPGA()
{
    TDataMod &d = dm();
    QWidget *pagina = Tabs[std::size_t(PaginaMarco::TabPGA)];
    Panel5 = new QWidget(pagina);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto *fila = new FlowLayout(Panel5);

    const std::vector<ColumnaSelector> columnas{{"ABREV", QStringLiteral("Abrev.")},
                                                {"NOMBRE", QStringLiteral("Nombre")}};
    // Makes a lookup field of at most four typed characters, with its picker registered in
    // m_selectores. The lambda captures by reference and is only good while this method runs.
    const auto consulta = [&](const char *nombre, const char *titulo, dbase::Table &tabla) {
        auto *selector = new SelectorDatos(QString::fromLatin1(nombre) + QStringLiteral("Lista"),
                                           fromCp1252(titulo), tabla, columnas, this);
        m_selectores.push_back(selector);
        QLineEdit *edit = EditConSelector(Panel5, nombre, selector);
        new LimiteTecleo(*edit, 4);
        return edit;
    };
    wwDBLookupComboDlgAsig2 = consulta("wwDBLookupComboDlgAsig2", "Nombres de asignaturas", d.TablaNomAsgList);
    wwDBLookupComboDlgProf2 = consulta("wwDBLookupComboDlgProf2", "Profesores", d.TablaProfList);
    wwDBLookupComboDlgGrup2 = consulta("wwDBLookupComboDlgGrup2", "Grupos", d.TablaGrupList);
    wwDBLookupComboDlgAulas2 = consulta("wwDBLookupComboDlgAulas2", "Aulas", d.TablaAulaList);
    // This lookup shares TablaNomAsgList with the subject lookup, which is why EditValoresPGAEnter
    // sets the table's filter anew whenever one of the two is entered.
    wwDBLookupComboDlgNomActiv2 = consulta("wwDBLookupComboDlgNomActiv2", "Actividades", d.TablaNomAsgList);
    EdNAlum = numeros(*Panel5, "EdNAlum", 5);
    EdEdificio = limitada(*Panel5, "EdEdificio", 1);
    EdNHoras = limitada(*Panel5, "EdNHoras", 2, "NHORAS");
    EdSesion = limitada(*Panel5, "EdSesion", 14, "SESI");
    wwDBComboTipoHora2 = lista(*Panel5, "wwDBComboTipoHora2", {QStringLiteral(" "), QStringLiteral("G"),
                                                               QStringLiteral("B")});
    EdNCon = numeros(*Panel5, "EdNCon", 3);
    EdNConFlex = numeros(*Panel5, "EdNConFlex", 3);
    QStringList niveles{QStringLiteral(" ")};
    for (int n = 1; n <= 9; ++n)
        niveles << QString::number(n);
    wwDBComboBoxNivelCon2 = lista(*Panel5, "wwDBComboBoxNivelCon2", niveles);
    EdSesicon = limitada(*Panel5, "EdSesicon", 14, "SESICON");

    // The order here is the order of the fields on the panel. The pointers are copied at this
    // point, so a new field must be created above it.
    const std::pair<QWidget *, const char *> campos[] = {
        {wwDBLookupComboDlgAsig2, "Asignatura:"},
        {wwDBLookupComboDlgProf2, "Profesor:"},
        {wwDBLookupComboDlgGrup2, "Grupo:"},
        {wwDBLookupComboDlgAulas2, "Aula:"},
        {wwDBLookupComboDlgNomActiv2, "Actividad"},
        {EdNAlum, "N\xBA Al."},
        {EdEdificio, "Edif."},
        {EdNHoras, "N\xBA Horas"},
        {EdSesion, "Sesiones"},
        {wwDBComboTipoHora2, "Tipo"},
        {EdNCon, "N. Con."},
        {EdNConFlex, "N ConFlex"},
        {wwDBComboBoxNivelCon2, "Nivel Con"},
        {EdSesicon, "Sesiones conectadas"},
    };
    for (const auto &[campo, etiqueta] : campos) {
        campo->setMaximumWidth(campo == EdSesion || campo == EdSesicon ? 120 : 70);
        anadirCampo(*fila, *Panel5, fromCp1252(etiqueta), campo);
        // These four fields leave through wwDBLookupComboDlgPGAExit, which also stores the third
        // entity of the cell. The room is a lookup as well but a plain value of the line, so it
        // takes the ordinary exit.
        const bool entidad = campo == wwDBLookupComboDlgAsig2 || campo == wwDBLookupComboDlgProf2
                             || campo == wwDBLookupComboDlgGrup2 || campo == wwDBLookupComboDlgNomActiv2;
        auto *combo = qobject_cast<QComboBox *>(campo);
        QWidget *foco = combo ? static_cast<QWidget *>(combo->lineEdit()) : campo;
        const auto salir = [this, entidad](bool modificado) {
            if (entidad)
                wwDBLookupComboDlgPGAExit(modificado);
            else
                EditValoresPGAExit(modificado);
        };
        // The pointer is copied into the lambda, which outlives the loop and its variables.
        const auto texto = [campo = campo, combo] {
            return combo ? combo->currentText() : static_cast<QLineEdit *>(campo)->text();
        };
        new FocoPanel(*foco, texto, [this, campo = campo] { EditValoresPGAEnter(campo); }, salir);
    }

    // The kinds of the rows and of the columns, and the lines of one cell.
    const auto grupoTipos = [&](const char *titulo, const char *sufijo, void (TMarcoDatos::*pulsado)(int)) {
        auto *caja = new QWidget(Panel5);
        auto *columna = new QVBoxLayout(caja);
        columna->setContentsMargins(2, 0, 2, 0);
        columna->setSpacing(1);
        columna->addWidget(new QLabel(fromCp1252(titulo), caja));
        auto *botones = new QWidget(caja);
        auto *filaBotones = new QHBoxLayout(botones);
        filaBotones->setContentsMargins(0, 0, 0, 0);
        auto *grupo = new QButtonGroup(caja);
        const std::pair<const char *, const char *> tipos[] = {{"BProf", "Profes."}, {"BGrup", "Grupos"},
                                                               {"BAsig", "Asig."}};
        // The tags run 1, 2, 3 in the order of TiposPGA, because the click handlers read
        // TiposPGA[tag - 1]: "Grupos" has tag 2 and yields 'G'. A change of order here must be
        // made there and in botonesTipoPGA too.
        int tag = 1;
        for (const auto &[nombre, caption] : tipos) {
            auto *boton = new QPushButton(QString::fromLatin1(caption), botones);
            boton->setObjectName(QLatin1String(nombre) + QLatin1String(sufijo));
            boton->setCheckable(true);
            boton->setProperty("Tag", tag);
            grupo->addButton(boton, tag++);
            filaBotones->addWidget(boton);
        }
        // idClicked comes from a click and not from setChecked, so botonesTipoPGA can set the
        // buttons without starting another rebuild.
        connect(grupo, &QButtonGroup::idClicked, this, [this, pulsado](int t) { (this->*pulsado)(t); });
        columna->addWidget(botones);
        fila->addWidget(caja);
    };
    grupoTipos("Filas", "Filas", &TMarcoDatos::BFilasPGAClick);
    grupoTipos("Columnas", "Colum", &TMarcoDatos::BColumPGAClick);
    const auto boton = [&](const char *nombre, const char *caption, const char *pista, void (TMarcoDatos::*pulsado)()) {
        auto *b = new QPushButton(fromCp1252(caption), Panel5);
        b->setObjectName(QLatin1String(nombre));
        b->setToolTip(fromCp1252(pista));
        connect(b, &QPushButton::clicked, this, pulsado);
        fila->addWidget(b);
    };
    boton("BOtraAsig", "&Otra Asig.", "Editar otra asignatura de la misma celda.", &TMarcoDatos::BOtraAsigClick);
    boton("BNuevaAsig", "&Nueva Asig.", "Editar nueva asignatura en la misma celda.", &TMarcoDatos::BNuevaAsigClick);
    pagina->layout()->addWidget(Panel5);

    OvcTablePGA = new QTableView(pagina);
    OvcTablePGA->setObjectName(QStringLiteral("OvcTablePGA"));
    ModeloPGA = new ModeloCruzado(PGA, OvcTablePGA);
    // setModel gives the view a new selection model, so the connection to selectionModel() below
    // has to come after it.
    OvcTablePGA->setModel(ModeloPGA);
    OvcTablePGA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    OvcTablePGA->setSelectionMode(QAbstractItemView::NoSelection);
    // Fixed sections cannot be resized by the user; MontarTablaPGA sets their size from the font.
    OvcTablePGA->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    OvcTablePGA->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The current cell moves only by the mouse: a move by the keyboard is taken back.
    connect(OvcTablePGA->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &actual) {
                // When the view's index already matches PGA nothing is done. This ends the round
                // trip, as repintarPGA sets the current index and so brings the signal back here
                // once more.
                if (actual.row() + 1 != PGA.FilaPGA || actual.column() + 1 != PGA.ColumnaPGA)
                    repintarPGA();
            });
    // The filter sits on the viewport because that is the widget of the view that receives the
    // mouse.
    new RatonPGA(
        *OvcTablePGA->viewport(), [this](const QPoint &p) { OvcTablePGAMouseDown(p); },
        [this](const QPoint &p) { OvcTablePGAMouseUp(p); });
    pagina->layout()->addWidget(OvcTablePGA);

    PopupMenu2 = new QMenu(pagina);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    const struct
    {
        const char *nombre, *caption;
        QKeySequence atajo;
        void (TMarcoDatos::*orden)();
    } ordenes[] = {
        {"MCortar0", "Cor&tar", QKeySequence(Qt::CTRL | Qt::Key_X), &TMarcoDatos::Cortar},
        {"MCopiar0", "&Copiar", QKeySequence(Qt::CTRL | Qt::Key_C), &TMarcoDatos::Copiar},
        {"MPegar0", "&Pegar", QKeySequence(Qt::CTRL | Qt::Key_V), &TMarcoDatos::Pegar},
        {"MBorrar0", "&Borrar", QKeySequence(Qt::CTRL | Qt::Key_Delete), &TMarcoDatos::Borrar},
    };
    for (const auto &o : ordenes) {
        QAction *accion = PopupMenu2->addAction(fromCp1252(o.caption));
        accion->setObjectName(QLatin1String(o.nombre));
        // The keys act through the main window's twins; the menu shows them.
        accion->setShortcut(o.atajo);
        // With this context the shortcut would need the focus on the menu itself, so it does not
        // compete with the same keys in the main window.
        accion->setShortcutContext(Qt::WidgetShortcut);
        // The menu calls the window's general commands, not cortarPGA and its companions directly.
        connect(accion, &QAction::triggered, this, o.orden);
    }
    OvcTablePGA->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the menu position in viewport coordinates, so the viewport does the
    // mapping; the table's own mapping would be off by the headers.
    connect(OvcTablePGA, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(OvcTablePGA->viewport()->mapToGlobal(p)); });
}

// The page has no database grid, hence the null arguments. The kinds and the lists must be in
// place before MontarTablaPGA fills the matrix. The flag set at the end makes the first click on
// the table count only as giving it the focus.
void TMarcoDatos::TabPGAShow()
{
    ponerPagina(nullptr, nullptr, nullptr);
    EntidadesActuales = nullptr;
    DesactivarEdicion();
    PGA.TiposIniciales();
    listasPGA();
    MontarTablaPGA();
    PGA.SaltarClicPGA = true;
}

void TMarcoDatos::listasPGA()
{
    TDataMod &d = dm();
    const std::pair<dbase::Table *, char> tablas[] = {{&d.TablaNomAsg, 'A'}, {&d.TablaProf, 'P'}, {&d.TablaGrup, 'G'}};
    for (const auto &[tabla, tipo] : tablas) {
        // The list starts empty and is handed to PGA even when the table is closed, so entries of
        // an earlier showing do not linger.
        std::vector<CuadroCruzado::Entrada> entradas;
        protegido([&, tabla = tabla] {
            if (!tabla->isActive())
                return;
            const dbase::Table::Bookmark marca = tabla->bookmark();
            tabla->disableControls();
            // The walk moves the cursor of a table that others use. The guard puts it back on any
            // way out, and does so before the controls are enabled again, so bound views do not
            // see the movement.
            const auto fin = qScopeGuard([tabla, &marca] {
                if (!marca.isNull() && tabla->bookmarkValid(marca))
                    tabla->gotoBookmark(marca);
                tabla->enableControls();
            });
            for (tabla->first(); !tabla->eof(); tabla->next())
                entradas.push_back({tabla->fieldByName("ID").asInt(),
                                    fromCp1252(tabla->fieldByName("ABREV").asBytes().trimmed())});
        });
        PGA.PonerLista(tipo, entradas);
    }
}

// Needs the object names given in crearPaginaPGA, such as "BProfFilas", and pairs nombres with
// TiposPGA by position.
void TMarcoDatos::botonesTipoPGA()
{
    const char *nombres[] = {"BProf", "BGrup", "BAsig"};
    for (int t = 0; t < 3; ++t) {
        const QString nombre = QLatin1String(nombres[t]);
        if (auto *b = findChild<QPushButton *>(nombre + QStringLiteral("Filas")))
            b->setChecked(PGA.FilasPGA() == TiposPGA[t]);
        if (auto *b = findChild<QPushButton *>(nombre + QStringLiteral("Colum")))
            b->setChecked(PGA.ColumnasPGA() == TiposPGA[t]);
    }
}

// Rebuilds the whole table after a change of kinds or lists. The matrix is filled before the model
// is reset, so the view reads the new contents when it asks again.
void TMarcoDatos::MontarTablaPGA()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto fin = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const std::pair<QLineEdit *, char> consultas[] = {
        {wwDBLookupComboDlgProf2, 'P'}, {wwDBLookupComboDlgGrup2, 'G'}, {wwDBLookupComboDlgAsig2, 'A'}};
    for (const auto &[edit, tipo] : consultas)
        edit->setEnabled(tipo == PGA.Tercero());
    botonesTipoPGA();
    PGA.LlenarMatrizPGA();
    ModeloPGA->reiniciar();
    // An empty font name means that none was chosen, and the table keeps its own. The font must be
    // set before the width is measured from it.
    if (FuenteGeneral.Nombre[0] != '\0')
        OvcTablePGA->setFont(QFontDe(FuenteGeneral));
    const int ancho = QFontMetrics(OvcTablePGA->font()).horizontalAdvance(QStringLiteral("OOOOOOOO"));
    OvcTablePGA->horizontalHeader()->setDefaultSectionSize(ancho);
    OvcTablePGA->verticalHeader()->setFixedWidth(ancho);
    // The current cell may now stand for another pair of entities, so the panel is loaded again.
    OvcTablePGAActiveCellChanged(PGA.FilaPGA, PGA.ColumnaPGA);
}

// Brings the view's current index into line with PGA, never the other way round. With no valid
// cell the index is invalid and only the repainting is done.
void TMarcoDatos::repintarPGA()
{
    const QModelIndex celda = ModeloPGA->index(PGA.FilaPGA - 1, PGA.ColumnaPGA - 1);
    if (celda.isValid() && OvcTablePGA->currentIndex() != celda)
        OvcTablePGA->setCurrentIndex(celda);
    ModeloPGA->refrescar();
    OvcTablePGA->viewport()->update();
}

// Loads the panel from the cell's line and adjusts the commands. It is also called when the cell
// stays the same but its line has changed, as after a cut or a paste.
void TMarcoDatos::OvcTablePGAActiveCellChanged(int fila, int columna)
{
    if (fila < 1 || columna < 1)
        return;
    const int a = PGA.AsigEnCeldaPGA(fila, columna);
    const auto consulta = [this](char tipo) {
        return tipo == 'P' ? wwDBLookupComboDlgProf2 : tipo == 'G' ? wwDBLookupComboDlgGrup2 : wwDBLookupComboDlgAsig2;
    };
    // An empty cell gives Ninguno, and a line that ObtenerAsig does not find is displayed the same
    // way.
    if (const Asig *l = a == Ninguno ? nullptr : ObtenerAsig(a)) {
        wwDBLookupComboDlgAsig2->setText(fieldText(l->ASIG));
        wwDBLookupComboDlgProf2->setText(fieldText(l->PROF));
        wwDBLookupComboDlgGrup2->setText(fieldText(l->GRUP));
        // Only the first room of the line is edited on this page.
        wwDBLookupComboDlgAulas2->setText(fieldText(l->AULA[0]));
        wwDBLookupComboDlgNomActiv2->setText(fieldText(l->ACTIV));
        EdNAlum->setText(QString::number(l->NALUM));
        EdNHoras->setText(fieldText(l->NHORAS));
        EdSesion->setText(fieldText(l->SESI));
        EdEdificio->setText(caracter(l->EDIFICIO));
        wwDBComboTipoHora2->setCurrentText(caracter(l->TIPO));
        EdNCon->setText(numeroConexion(l->NCON));
        EdNConFlex->setText(numeroConexion(l->NCONFLEX));
        wwDBComboBoxNivelCon2->setCurrentText(numeroConexion(l->NIVELCON));
        EdSesicon->setText(fieldText(l->SESICON));
    } else {
        for (QLineEdit *edit : {wwDBLookupComboDlgAsig2, wwDBLookupComboDlgProf2, wwDBLookupComboDlgGrup2,
                                wwDBLookupComboDlgAulas2, wwDBLookupComboDlgNomActiv2, EdNAlum, EdNHoras,
                                EdEdificio, EdSesion, EdNCon, EdNConFlex, EdSesicon})
            edit->clear();
        for (QComboBox *combo : {wwDBComboTipoHora2, wwDBComboBoxNivelCon2})
            combo->setCurrentText({});
        // The clearing above emptied these lookups too, so they are filled afterwards. An empty
        // cell thus still names the two entities at whose crossing it lies, and the third stays
        // blank.
        consulta(PGA.ColumnasPGA())->setText(fromCp1252(PGA.AbrevColumna(columna)));
        consulta(PGA.FilasPGA())->setText(fromCp1252(PGA.AbrevFila(fila)));
    }
    // These commands need a line in the cell. Paste is absent because it depends on there being a
    // copy, and the cut, copy and delete handlers set it.
    for (OrdenEdicion o : {OrdenEdicion::Cortar, OrdenEdicion::Copiar, OrdenEdicion::Borrar, OrdenEdicion::EnviaraDepart})
        HabilitarOrden(o, a != Ninguno);
    ActualizarPref();
    PGA.ContarCeldaActual();
    repintarPGA();
}

// The values are positional and must follow the order of the members of PanelLinea. Subject,
// teacher and group are left out: they come from the cell and from the third entity.
PanelLinea TMarcoDatos::panelPGA() const
{
    return {wwDBLookupComboDlgAulas2->text(), wwDBLookupComboDlgNomActiv2->text(), EdNAlum->text(),
            EdNHoras->text(), EdSesion->text(), wwDBComboTipoHora2->currentText(), EdEdificio->text(),
            EdNCon->text(), EdNConFlex->text(), wwDBComboBoxNivelCon2->currentText(), EdSesicon->text()};
}

// Writes the panel into the cell. A result of -1 brings the warning that no records are left,
// Ninguno means that nothing is to be refreshed, and anything else is the line written.
void TMarcoDatos::OvcTablePGADoneEdit(int fila, int columna)
{
    // Read before the write, since afterwards a new line could not be told from an old one. A new
    // line needs the full reload, which also enables cut, copy and delete; for an old one
    // repainting is enough.
    const int antes = PGA.AsigEnCeldaPGA(fila, columna);
    const int escrita = PGA.EscribirCelda(fila, columna, panelPGA());
    if (escrita == -1)
        AvisarSinRegistros(1);
    else if (escrita != Ninguno && antes == Ninguno)
        OvcTablePGAActiveCellChanged(fila, columna);
    else if (escrita != Ninguno)
        repintarPGA();
}

void TMarcoDatos::EditValoresPGAEnter(QWidget *campo)
{
    // The click that later leaves the field for the table must not choose a cell. Its press moves
    // the focus and returns on this flag, and its release clears the flag.
    PGA.SaltarClicPGA = true;
    if (campo != wwDBLookupComboDlgAsig2 && campo != wwDBLookupComboDlgNomActiv2)
        return;
    dbase::Table &nombres = dm().TablaNomAsgList;
    protegido([&] {
        // The filter is dropped for both lookups, as the activity lookup may have left its own on
        // the shared table and the subject lookup has to offer all names.
        nombres.setFiltered(false);
        // The activity lookup offers only the subject names marked as activities.
        if (campo == wwDBLookupComboDlgNomActiv2) {
            nombres.setFilter(QStringLiteral("ACTIV='1'"));
            nombres.setFiltered(true);
        }
    });
}

// The cell is written on each exit, but the data are marked as changed only when the text differs
// from that on entry.
void TMarcoDatos::EditValoresPGAExit(bool modificado)
{
    OvcTablePGADoneEdit(PGA.FilaPGA, PGA.ColumnaPGA);
    if (modificado)
        DatosCambiados = ArchivoModificado = 1;
}

// The activity field also leaves through here, so the third entity is read from its own lookup and
// not from the field that was left.
void TMarcoDatos::wwDBLookupComboDlgPGAExit(bool modificado)
{
    if (modificado)
        DatosCambiados = ArchivoModificado = 1;
    const char tercero = PGA.Tercero();
    const QLineEdit *consulta = tercero == 'P'   ? wwDBLookupComboDlgProf2
                                : tercero == 'G' ? wwDBLookupComboDlgGrup2
                                                 : wwDBLookupComboDlgAsig2;
    const QByteArray abrev = toCp1252(consulta->text().trimmed());
    const int a = PGA.AsigEnCeldaPGA(PGA.FilaPGA, PGA.ColumnaPGA);
    // Without a line the third entity is kept in PGA before the write that may create one; with a
    // line it is changed there directly. The remaining values follow through OvcTablePGADoneEdit
    // in both cases.
    if (a == Ninguno)
        PGA.PonerTercero(abrev);
    else
        PGA.PonerTerceroEnLinea(a, abrev);
    OvcTablePGADoneEdit(PGA.FilaPGA, PGA.ColumnaPGA);
    repintarPGA();
}

void TMarcoDatos::BOtraAsigClick()
{
    PGA.OtraAsigEnCeldaPGA(PGA.FilaPGA, PGA.ColumnaPGA);
    OvcTablePGAActiveCellChanged(PGA.FilaPGA, PGA.ColumnaPGA);
}

void TMarcoDatos::BNuevaAsigClick()
{
    if (PGA.AsigEnCeldaPGA(PGA.FilaPGA, PGA.ColumnaPGA) == Ninguno)
        return;
    // With Ninguno in the cell the panel is cleared as for an empty cell, and the next write finds
    // antes == Ninguno, the case of a new line.
    PGA.PonerAsigEnCeldaPGA(Ninguno, PGA.FilaPGA, PGA.ColumnaPGA);
    OvcTablePGAActiveCellChanged(PGA.FilaPGA, PGA.ColumnaPGA);
}

// A tag outside 1 to 3 leaves the kinds alone. The rebuild follows in any case and sets the
// buttons of both groups from what PGA then holds.
void TMarcoDatos::BFilasPGAClick(int tag)
{
    if (tag >= 1 && tag <= 3)
        PGA.PonerFilas(TiposPGA[tag - 1]);
    MontarTablaPGA();
}

void TMarcoDatos::BColumPGAClick(int tag)
{
    if (tag >= 1 && tag <= 3)
        PGA.PonerColumnas(TiposPGA[tag - 1]);
    MontarTablaPGA();
}

void TMarcoDatos::OvcTablePGAMouseDown(const QPoint &punto)
{
    // The focus moves first, so a panel field being left writes into the cell that is still
    // current. After the assignments below, its values would go to the cell just clicked.
    OvcTablePGA->setFocus(Qt::MouseFocusReason);
    if (PGA.SaltarClicPGA)
        return;
    const QModelIndex celda = OvcTablePGA->indexAt(punto);
    if (!celda.isValid())
        return;
    // The origin is kept apart from the current cell because the release moves the latter to the
    // target.
    PGA.FilaPGA = PGA.FilaOrigenPGA = celda.row() + 1;
    PGA.ColumnaPGA = PGA.ColumnaOrigenPGA = celda.column() + 1;
    PGA.ArrastrePGA = false;
    OvcTablePGAActiveCellChanged(PGA.FilaPGA, PGA.ColumnaPGA);
    const QWidget *vista = OvcTablePGA->viewport();
    // No drag starts where less than one cell's width or height remains up to the edge. With a
    // viewport 640 wide and columns of 80, x = 560 may drag and x = 561 may not. The cell has been
    // chosen by then in either case.
    if (punto.x() + OvcTablePGA->columnWidth(celda.column()) > vista->width()
        || punto.y() + OvcTablePGA->rowHeight(celda.row()) > vista->height())
        return;
    if (PGA.AsigEnCeldaPGA(PGA.FilaPGA, PGA.ColumnaPGA) != Ninguno) {
        PGA.ArrastrePGA = true;
        OvcTablePGA->viewport()->setCursor(Qt::DragMoveCursor);
    }
}

void TMarcoDatos::OvcTablePGAMouseUp(const QPoint &punto)
{
    DatosCambiados = 1;
    // The flag is cleared on the release and not on the press, so both halves of the skipped click
    // are ignored.
    if (PGA.SaltarClicPGA) {
        PGA.SaltarClicPGA = false;
        return;
    }
    if (!PGA.ArrastrePGA)
        return;
    // The drag ends before the target is looked up, so a release outside the cells also restores
    // the cursor and leaves the origin as the current cell.
    PGA.ArrastrePGA = false;
    OvcTablePGA->viewport()->unsetCursor();
    const QModelIndex celda = OvcTablePGA->indexAt(punto);
    if (!celda.isValid())
        return;
    // The target becomes the current cell whether or not Arrastrar reports a change. A plain click
    // on a filled cell passes through here too, with origin and target the same.
    PGA.FilaPGA = celda.row() + 1;
    PGA.ColumnaPGA = celda.column() + 1;
    if (PGA.Arrastrar(PGA.FilaPGA, PGA.ColumnaPGA))
        ArchivoModificado = 1;
    OvcTablePGAActiveCellChanged(PGA.FilaPGA, PGA.ColumnaPGA);
}

void TMarcoDatos::cortarPGA()
{
    // Read before the cut, to know whether there was a line to take. With an empty cell the
    // commands and the modified mark stay as they were.
    const int antes = PGA.AsigEnCeldaPGA(PGA.FilaPGA, PGA.ColumnaPGA);
    PGA.Cortar();
    if (antes == Ninguno)
        return;
    HabilitarOrden(OrdenEdicion::Pegar, true);
    ArchivoModificado = 1;
    OvcTablePGAActiveCellChanged(PGA.FilaPGA, PGA.ColumnaPGA);
}

// Copying leaves the lines as they are, so nothing is marked as modified; paste is enabled only if
// PGA really holds a copy.
void TMarcoDatos::copiarPGA()
{
    PGA.Copiar();
    if (PGA.HayCopia())
        HabilitarOrden(OrdenEdicion::Pegar, true);
}

void TMarcoDatos::pegarPGA()
{
    if (!PGA.Pegar())
        AvisarSinRegistros(1);
    else
        OvcTablePGAActiveCellChanged(PGA.FilaPGA, PGA.ColumnaPGA);
    ArchivoModificado = 1;
}

void TMarcoDatos::borrarPGA()
{
    PGA.Borrar();
    // Unlike a cut, a deletion leaves paste disabled.
    HabilitarOrden(OrdenEdicion::Pegar, false);
    OvcTablePGAActiveCellChanged(PGA.FilaPGA, PGA.ColumnaPGA);
    ArchivoModificado = 1;
}
