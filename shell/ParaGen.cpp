/*
 * Edits the general parameters in a dialog: spin boxes and check boxes on the left, four table
 * grids on two tabs on the right. The constructor builds the controls, fills them from the values
 * in force and ties each grid to its table through a model. Showing the dialog loads the tables
 * from the core and hiding it closes them, so one dialog can be shown again and again. OK writes
 * the tables back and then hands the control values to AceptarParametros, whose answer becomes the
 * dialog's result.
 */
#include "shell/ParaGen.h"

#include "shell/AvisoEntrada.h"
#include "shell/Componentes.h"
#include "shell/Main.h"
#include "shell/ModifEstructHorario.h"

#include "database/TablasMarcos.h"

#include "core/Idioma.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/EditMask.h"
#include "platform/dbase/TableModel.h"

#include <algorithm>

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>
#include <map>

TFormParaGen *FormParaGen = nullptr;

namespace {

constexpr int ContextoAyuda = 1031;
const QString AliasTrabajo = QStringLiteral("Zentos");

QString texto(const char *cp1252)
{
    return fromCp1252(cp1252);
}

// The range is set at creation because a spin box clamps what setValue gives it: a 0 put into
// EdDias, whose range starts at 1, shows as 1.
QSpinBox *numero(QWidget *padre, const char *nombre, int desde, int hasta)
{
    auto *edit = componente<QSpinBox>(padre, nombre);
    edit->setRange(desde, hasta);
    return edit;
}

// A value typed into a cell reaches the table only when it fits the mask of
// its field; while it does not, the grid says so, and a value refused gets a
// message naming the column and what it takes.
class DelegadoMascaras : public QStyledItemDelegate
{
public:
    // The grid is the delegate's parent and so deletes it, which setItemDelegate alone would not
    // do.
    DelegadoMascaras(QTableView *grid, std::function<void(QTableView *, bool)> avisar)
        : QStyledItemDelegate(grid), m_grid(grid), m_avisar(std::move(avisar))
    {
        m_mascaras.emplace("HORA", Mascara{dbase::EditMask(QStringLiteral("#[#]:#[#]")),
                                           QStringLiteral("horas con sus minutos, como 8:30")});
        m_mascaras.emplace("DURA", Mascara{dbase::EditMask(QStringLiteral("#[#][#]")), NumerosAdmitidos(3, 0)});
    }

    // Qt picks the editor; only a line edit on a masked field is listened to. The connection ends
    // with the editor, its context object. The captured mask stays valid because m_mascaras is not
    // changed after the constructor.
    QWidget *createEditor(QWidget *padre, const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(padre, opcion, indice);
        if (const Mascara *mascara = mascaraDe(indice))
            if (auto *linea = qobject_cast<QLineEdit *>(editor))
                connect(linea, &QLineEdit::textChanged, linea, [this, mascara](const QString &valor) {
                    m_avisar(m_grid, mascara->mascara.accepts(valor));
                });
        return editor;
    }

    // The colour alone stops nothing, so the text is tested again before it reaches the table. On
    // refusal the model is left untouched, the cell keeps its old value, and the message is only
    // queued.
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override
    {
        const Mascara *mascara = mascaraDe(indice);
        const auto *linea = qobject_cast<QLineEdit *>(editor);
        if (mascara && linea && !mascara->mascara.accepts(linea->text())) {
            avisarRechazo(modelo->headerData(indice.column(), Qt::Horizontal).toString(), mascara->admite);
            return;
        }
        QStyledItemDelegate::setModelData(editor, modelo, indice);
    }

    // Also reached when the edit is abandoned with Escape, so the yellow is lifted then too.
    void destroyEditor(QWidget *editor, const QModelIndex &indice) const override
    {
        // A refused value is gone with its editor.
        m_avisar(m_grid, true);
        QStyledItemDelegate::destroyEditor(editor, indice);
    }

private:
    struct Mascara
    {
        dbase::EditMask mascara;
        QString admite;
    };

    // Goes by the field's name and not its column number, so one delegate class serves both kinds
    // of grid. Null means no mask, for another model class or a field other than HORA and DURA,
    // and the callers then keep Qt's default behaviour.
    const Mascara *mascaraDe(const QModelIndex &indice) const
    {
        const auto *modelo = qobject_cast<const dbase::TableModel *>(indice.model());
        if (!modelo)
            return nullptr;
        const auto it = m_mascaras.find(modelo->fieldAt(indice.column()).name());
        return it == m_mascaras.end() ? nullptr : &it->second;
    }

    // Once the editor has closed: a box opened while it is still up would
    // take its focus and have the value handed over a second time.
    void avisarRechazo(const QString &columna, const QString &admite) const
    {
        if (m_avisoPendiente)
            return;
        m_avisoPendiente = true;
        // With m_grid as context, Qt discards the queued call if the grid is destroyed first; the
        // delegate it uses is the grid's child and would be gone as well.
        QMetaObject::invokeMethod(
            m_grid,
            [this, columna, admite] {
                // Until this point further refusals are dropped, so they share one message.
                // Clearing the flag before AvisarNoAdmite lets a refusal that comes during it
                // queue its own.
                m_avisoPendiente = false;
                AvisarNoAdmite(columna, admite);
            },
            Qt::QueuedConnection);
    }

    QTableView *m_grid;
    std::function<void(QTableView *, bool)> m_avisar;
    std::map<QByteArray, Mascara> m_mascaras;
    mutable bool m_avisoPendiente = false;
};

// Widths in characters, column by column, never narrower than the column's title.
void anchos(QTableView *grid, std::initializer_list<int> caracteres)
{
    const int ancho = grid->fontMetrics().averageCharWidth();
    int columna = 0;
    for (const int n : caracteres) {
        // With an average character of 7 pixels, a 3 asks for 3 * 7 + 8 = 29; a title that needs
        // 45 raises the column to 45. Columns past the end of the list keep their width.
        grid->setColumnWidth(columna, std::max(n * ancho + 8, grid->horizontalHeader()->sectionSizeHint(columna)));
        ++columna;
    }
}

QByteArray textoCambioIdioma(const char *clave, const char *defecto)
{
    char buf[TamTextoIdioma];
    return TextoIdiomaSeccion("CambioIdioma", clave, defecto, buf);
}

} // namespace

// The order of the last steps matters: FormCreate writes into the controls, so it waits until they
// are built, and rejillas() gives usable pointers only once both pages have been made.
TFormParaGen::TFormParaGen(QWidget *owner)
    : QDialog(owner), THorat1(AliasTrabajo, QString::fromLatin1(TablasMarcos[0].archivo)),
      THorat2(AliasTrabajo, QString::fromLatin1(TablasMarcos[1].archivo)),
      TDiasHoras1(AliasTrabajo, QString::fromLatin1(TablasMarcos[2].archivo)),
      TDiasHoras2(AliasTrabajo, QString::fromLatin1(TablasMarcos[3].archivo))
{
    setObjectName(QStringLiteral("FormParaGen"));
    setWindowTitle(texto("Par\xE1metros generales"));
    setProperty("HelpContext", ContextoAyuda);
    FormParaGen = this;

    auto *izquierda = new QVBoxLayout;
    auto *estructura = new QGridLayout;
    const auto fila = [&](const char *nombre, const char *titulo, QWidget *control) {
        auto *etiqueta = componente<QLabel>(this, nombre, texto(titulo));
        etiqueta->setBuddy(control);
        // rowCount is 1 even for an empty QGridLayout, so the first pair lands in row 1 and each
        // later call takes the next row.
        const int f = estructura->rowCount();
        estructura->addWidget(etiqueta, f, 0);
        estructura->addWidget(control, f, 1, Qt::AlignLeft);
    };
    EdDias = numero(this, "EdDias", 1, MaxDias);
    fila("LDias", "N\xFAmero de &dias (1..7):", EdDias);
    EdHoras = numero(this, "EdHoras", 1, MaxHoras);
    fila("LHoras", "N\xFAmero de &horas (1..20):", EdHoras);
    auto *cortes = new QWidget(this);
    auto *filaCortes = new QHBoxLayout(cortes);
    filaCortes->setContentsMargins(0, 0, 0, 0);
    for (int k = 0; k < NumCortes; ++k) {
        const QByteArray nombre = "EdCorte" + QByteArray::number(k + 1);
        EdCortes[std::size_t(k)] = numero(cortes, nombre.constData(), 0, MaxHoras);
        filaCortes->addWidget(EdCortes[std::size_t(k)]);
    }
    fila("LCortes", "Co&rtes (0..20):", cortes);
    EdMaxHoras = numero(this, "EdMaxHoras", 0, MaxHoras);
    // The literal is split after \xED because the letter a is a hex digit too: written together,
    // the escape would take it in.
    fila("LMaxHoras", "N\xFAmero &m\xE1ximo de horas por profesor y d\xED" "a (0..20):", EdMaxHoras);
    EdMinHoras = numero(this, "EdMinHoras", 0, MaxHoras);
    fila("LMinHoras", "N\xFAmero m\xED&nimo de horas por profesor y d\xED" "a (0..20):", EdMinHoras);
    izquierda->addLayout(estructura);

    auto *panelFacil = componente<QFrame>(this, "PanelFacil");
    panelFacil->setFrameShape(QFrame::StyledPanel);
    auto *opciones = new QGridLayout(panelFacil);
    auto *titulo = componente<QLabel>(panelFacil, "LFacil", texto("ZENTOS facil"));
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    opciones->addWidget(titulo, 0, 0, 1, 2);
    const auto opcion = [&](const char *nombre, const char *etiqueta) {
        // The box has no caption of its own: the label beside it names it.
        auto *caja = componente<QCheckBox>(panelFacil, nombre);
        // The label's name has L in place of the first two letters: CBMediasHoras gives
        // LMediasHoras. The temporary array lives until the whole call ends, which keeps constData
        // valid during it.
        auto *rotulo = componente<QLabel>(panelFacil, QByteArray(nombre).replace(0, 2, "L").constData(),
                                          texto(etiqueta));
        rotulo->setBuddy(caja);
        const int f = opciones->rowCount();
        opciones->addWidget(caja, f, 0);
        opciones->addWidget(rotulo, f, 1);
        return caja;
    };
    CBMediasHoras = opcion("CBMediasHoras", "Usar medias horas");
    CBPrGrAs = opcion("CBPrGrAs", "Usar Vista Pr/Gr/As");
    CBProfIndet = opcion("CBProfIndet", "Usar profesor indeterminado");
    CBAulaIndet = opcion("CBAulaIndet", "Usar aula indeterminada");
    CBAulasAlter = opcion("CBAulasAlter", "Usar aulas alternativas ");
    CBConexFlex = opcion("CBConexFlex", "Usar Conexiones flexibles");
    CBMacrosPref = opcion("CBMacrosPref", "Usar macros para definir preferencias");
    CBUsarBandas = opcion("CBUsarBandas", "Usar dos marcos horarios");
    CBUsarNombresAsig = opcion("CBUsarNombresAsig", "Usar nombres completos de asignaturas en Datos.");
    CBUsarConcierto = opcion("CBUsarConcierto", "Usar tipos de concierto.");
    CBNoNuevosNomasgProfGrupAula =
        opcion("CBNoNuevosNomasgProfGrupAula", "Impedir cambiar nombres de asigs, profes, grupos y aulas.");
    opciones->setColumnStretch(1, 1);
    izquierda->addWidget(panelFacil);

    auto *filaEstructura = new QHBoxLayout;
    BEstructHor = componente<QPushButton>(this, "BEstructHor", texto("Cambiar la estructura del horario"));
    auto *nota = componente<QLabel>(
        this, "LEstructHor",
        texto("Si ya existe una soluci\xF3n, cambie el n\xBA de d\xED" "as o de horas pulsando este bot\xF3n. Tambi\xE9n "
              "puede insertar horas o d\xED" "as manteniendo la soluci\xF3n."));
    nota->setWordWrap(true);
    filaEstructura->addWidget(BEstructHor, 0, Qt::AlignTop);
    filaEstructura->addWidget(nota, 1);
    izquierda->addLayout(filaEstructura);

    auto *botones = new QHBoxLayout;
    BOK = componente<QPushButton>(this, "BOK", texto("&OK"));
    BOK->setDefault(true);
    BCancelar = componente<QPushButton>(this, "BCancelar", texto("&Cancelar"));
    botones->addStretch();
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    izquierda->addStretch();
    izquierda->addLayout(botones);

    PageControl = componente<QTabWidget>(this, "PageControl");
    // The last two parameters are references to the grid members, which the loop fills in: the
    // periods grid goes above the days grid.
    const auto pagina = [&](const char *nombre, const char *rotulo, const char *periodos, const char *dias,
                            QTableView *&gridPeriodos, QTableView *&gridDias) {
        auto *p = componente<QWidget>(PageControl, nombre);
        PageControl->addTab(p, texto(rotulo));
        auto *columna = new QVBoxLayout(p);
        for (auto [grid, nombreGrid] : {std::pair{&gridPeriodos, periodos}, std::pair{&gridDias, dias}}) {
            *grid = componente<QTableView>(p, nombreGrid);
            (*grid)->setItemDelegate(new DelegadoMascaras(
                *grid, [this](QTableView *g, bool pasa) { DBGridCheckValue(g, pasa); }));
            // The column N numbers the rows already.
            (*grid)->verticalHeader()->hide();
            (*grid)->verticalHeader()->setDefaultSectionSize((*grid)->fontMetrics().height() + 6);
            columna->addWidget(*grid);
        }
        return p;
    };
    TSMarco0 = pagina("TSMarco0", "Marco 0", "DBGridHorat1", "DBGridDiasHoras1", DBGridHorat1, DBGridDiasHoras1);
    TSMarco1 = pagina("TSMarco1", "Marco 1", "DBGridHorat2", "DBGridDiasHoras2", DBGridHorat2, DBGridDiasHoras2);

    auto *todo = new QHBoxLayout(this);
    todo->addLayout(izquierda);
    todo->addWidget(PageControl, 1);
    resize(960, 620);

    // Unlike toggled, clicked is not emitted by setChecked. ponerValores and the handler itself
    // can therefore set the box without running the handler, which flips UsarBandas at each call.
    connect(CBUsarBandas, &QCheckBox::clicked, this, [this] { CBUsarBandasClick(); });
    connect(BEstructHor, &QPushButton::clicked, this, [this] { BEstructHorClick(); });
    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    // Answers ParametrosCancelados directly, without passing through reject or GuardarMarcos.
    connect(BCancelar, &QPushButton::clicked, this, [this] { done(ParametrosCancelados); });

    FormCreate();

    const auto t = tablas();
    const auto g = rejillas();
    for (std::size_t i = 0; i < t.size(); ++i) {
        m_modelos[i] = std::make_unique<dbase::TableModel>(*t[i]);
        g[i]->setModel(m_modelos[i].get());
    }
}

// Members are destroyed before the base class deletes the child grids, so the models are detached
// while both still exist. m_modelos is declared after the tables and therefore goes before the
// tables its models work on.
TFormParaGen::~TFormParaGen()
{
    for (QTableView *grid : rejillas())
        grid->setModel(nullptr);
    // A dialog built later may have put itself here; its pointer is then left alone.
    if (FormParaGen == this)
        FormParaGen = nullptr;
}

// Index i must mean the same table here, in rejillas() and in TablasMarcos: 0 and 1 are the
// periods of the two frames, 2 and 3 their days. A change of order has to be made in all three.
std::array<dbase::Table *, 4> TFormParaGen::tablas()
{
    return {&THorat1, &THorat2, &TDiasHoras1, &TDiasHoras2};
}

std::array<QTableView *, 4> TFormParaGen::rejillas() const
{
    return {DBGridHorat1, DBGridHorat2, DBGridDiasHoras1, DBGridDiasHoras2};
}

void TFormParaGen::FormCreate()
{
    // While sessions exist the week changes only through BEstructHor, which moves them too.
    EdDias->setEnabled(!SesionesCreadas);
    EdHoras->setEnabled(!SesionesCreadas);
    ponerValores(ValoresParametros::Actuales());
    // Marco 1 was added second, hence index 1. The tab is hidden and not removed, which keeps that
    // index valid for CBUsarBandasClick.
    PageControl->setTabVisible(1, UsarBandas != 0);

    dbase::Database &database = dbase::Database::get(AliasTrabajo);
    for (const TablaMarco &cual : TablasMarcos)
        CrearTablaMarco(database, cual);
}

// Counterpart of Valores: a new option needs its line in both, and in Actuales and
// AceptarParametros, or its value is lost on the way.
void TFormParaGen::ponerValores(const ValoresParametros &v)
{
    EdDias->setValue(v.dias);
    EdHoras->setValue(v.horas);
    for (int k = 0; k < NumCortes; ++k)
        EdCortes[std::size_t(k)]->setValue(v.cortes[std::size_t(k)]);
    EdMaxHoras->setValue(v.maxHoras);
    EdMinHoras->setValue(v.minHoras);
    CBMediasHoras->setChecked(v.mediasHoras);
    CBPrGrAs->setChecked(v.prGrAs);
    CBProfIndet->setChecked(v.profIndet);
    CBAulaIndet->setChecked(v.aulaIndet);
    CBAulasAlter->setChecked(v.aulasAlter);
    CBConexFlex->setChecked(v.conexFlex);
    CBMacrosPref->setChecked(v.macrosPref);
    CBUsarBandas->setChecked(v.usarBandas);
    CBUsarNombresAsig->setChecked(v.usarNombresAsig);
    CBUsarConcierto->setChecked(v.usarConcierto);
    CBNoNuevosNomasgProfGrupAula->setChecked(v.noNuevosNomasgProfGrupAula);
}

ValoresParametros TFormParaGen::Valores() const
{
    ValoresParametros v;
    v.dias = EdDias->value();
    v.horas = EdHoras->value();
    for (int k = 0; k < NumCortes; ++k)
        v.cortes[std::size_t(k)] = EdCortes[std::size_t(k)]->value();
    v.maxHoras = EdMaxHoras->value();
    v.minHoras = EdMinHoras->value();
    v.mediasHoras = CBMediasHoras->isChecked();
    v.prGrAs = CBPrGrAs->isChecked();
    v.profIndet = CBProfIndet->isChecked();
    v.aulaIndet = CBAulaIndet->isChecked();
    v.aulasAlter = CBAulasAlter->isChecked();
    v.conexFlex = CBConexFlex->isChecked();
    v.macrosPref = CBMacrosPref->isChecked();
    v.usarBandas = CBUsarBandas->isChecked();
    v.usarNombresAsig = CBUsarNombresAsig->isChecked();
    v.usarConcierto = CBUsarConcierto->isChecked();
    v.noNuevosNomasgProfGrupAula = CBNoNuevosNomasgProfGrupAula->isChecked();
    return v;
}

// Flips the global instead of reading the box, so it counts on the two having agreed before the
// click; FormCreate starts them from the same value. With UsarBandas at 1 and a group in the
// second frame, a click gives 0, BandasEnUso brings it back to 1, the box is checked again and the
// tab stays visible.
void TFormParaGen::CBUsarBandasClick()
{
    UsarBandas = !UsarBandas;
    // Two time frames stay while a group belongs to the second.
    if (BandasEnUso()) {
        UsarBandas = 1;
        CBUsarBandas->setChecked(true);
    }
    PageControl->setTabVisible(1, UsarBandas != 0);
}

// Leaves the change itself to TFormModifEstructHorario and follows up its answer. Neither
// GuardarMarcos nor AceptarParametros runs on this path, so times typed into the grids give way to
// those of the core.
void TFormParaGen::BEstructHorClick()
{
    int resultado;
    {
        TFormModifEstructHorario modificar(this);
        TMainForm::TraducirForm(modificar);
        resultado = modificar.exec();
    }
    // Declined: this dialog stays open.
    if (resultado != QDialog::Accepted)
        return;
    ModelosConTodasLasHoras();
    // The other controls' edits are not applied.
    CargarMarcos();
    done(ParametrosAceptados);
}

// The tables are saved first for two reasons: AceptarParametros ends by checking the time frames,
// and done hides the dialog, which closes the tables. After ParametrosOtraVez the next showing
// loads them from the core again, with the times just saved.
void TFormParaGen::BOKClick()
{
    GuardarMarcos();
    ValoresParametros valores = Valores();
    const int resultado = AceptarParametros(valores);
    // What the data forced on; the rest keeps what the user typed for the next showing.
    CBProfIndet->setChecked(valores.profIndet);
    CBAulaIndet->setChecked(valores.aulaIndet);
    CBConexFlex->setChecked(valores.conexFlex);
    CBMediasHoras->setChecked(valores.mediasHoras);
    done(resultado);
}

void TFormParaGen::CargarMarcos()
{
    const auto t = tablas();
    for (std::size_t i = 0; i < t.size(); ++i)
        CargarTablaMarco(*t[i], TablasMarcos[i]);

    const QString textoTitulo = fromCp1252(textoCambioIdioma("LTexto", "Texto"));
    const QString inicio = fromCp1252(textoCambioIdioma("LInicio", "Inicio"));
    const QString duracion = fromCp1252(textoCambioIdioma("LDuracion", "Duraci\xF3n"));
    // Row d, key and default text, gives the title of field CamposDias[d], starting on Monday. The
    // loop below runs to MaxDias whatever the number of days in use, so the array needs a row for
    // each.
    static constexpr const char *ClavesDias[][2] = {
        {"SLunes", "Lunes"},     {"SMartes", "Martes"}, {"SMiercoles", "Miercoles"}, {"SJueves", "Jueves"},
        {"SViernes", "Viernes"}, {"SSabado", "Sabado"}, {"SDomingo", "Domingo"},
    };
    for (dbase::Table *horas : {&THorat1, &THorat2}) {
        horas->fieldByName("TEXTO").setDisplayLabel(textoTitulo);
        horas->fieldByName("HORA").setDisplayLabel(inicio);
        horas->fieldByName("DURA").setDisplayLabel(duracion);
    }
    for (dbase::Table *dias : {&TDiasHoras1, &TDiasHoras2})
        for (int d = 0; d < MaxDias; ++d)
            dias->fieldByName(CamposDias[d])
                .setDisplayLabel(fromCp1252(TextoTraducido(ClavesDias[d][0], ClavesDias[d][1])));

    // The titles were changed in the tables' fields; this signal is what makes the headers read
    // them again. It comes before anchos, which measures the titles.
    for (std::size_t i = 0; i < m_modelos.size(); ++i)
        emit m_modelos[i]->headerDataChanged(Qt::Horizontal, 0, m_modelos[i]->columnCount() - 1);
    for (QTableView *grid : {DBGridHorat1, DBGridHorat2})
        anchos(grid, {3, 23, 11, 10});
    for (QTableView *grid : {DBGridDiasHoras1, DBGridDiasHoras2})
        anchos(grid, {3, 15, 15, 15, 15, 15, 15, 15});
}

void TFormParaGen::GuardarMarcos()
{
    const auto t = tablas();
    // Closed tables are skipped; hideEvent leaves them so.
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i]->isActive())
            GuardarTablaMarco(*t[i], TablasMarcos[i]);
}

void TFormParaGen::DBGridCheckValue(QTableView *grid, bool pasa)
{
    QPalette paleta = grid->palette();
    // The normal colour comes from the dialog, because the grid's own palette may already be
    // yellow.
    paleta.setColor(QPalette::Base, pasa ? palette().color(QPalette::Base) : QColor(Qt::yellow));
    grid->setPalette(paleta);
}

// Only the tables are refreshed at each showing. The spin and check boxes are filled once, in
// FormCreate, and keep what they last held.
void TFormParaGen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Not on every activation: coming back from another program would drop the edits not yet accepted.
    if (!event->spontaneous())
        CargarMarcos();
}

// done hides the dialog, so the tables are closed after each answer. Minimising sends a
// spontaneous event, which leaves them open with their edits.
void TFormParaGen::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        for (dbase::Table *tabla : tablas())
            tabla->close();
}

// QDialog brings Escape and the window's close button here. Its own reject would answer
// QDialog::Rejected, which is 0 and none of this dialog's answers.
void TFormParaGen::reject()
{
    done(ParametrosRechazados);
}
