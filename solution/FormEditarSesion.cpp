/*
 * Builds and runs the modal dialog that shows a session with the class lines of its connection, or
 * the free text of a timetable cell. EditorDialogo sets the cell and runs FormActivate, where
 * Cargar opens the tables, copies the global SesionEditada into SesionMostrada and fills the
 * pages. The buttons and the grid's row changes then search with the global CamposSesion, move
 * SesionMostrada and SesionEditada, and redraw through MostrarSesion. Reassignments are applied
 * before the dialog moves to another session, because they go to whatever SesionMostrada holds at
 * that moment.
 */
#include "solution/FormEditarSesion.h"

#include "solution/BuscarSesion.h"
#include "solution/ComponentesSesion.h"
#include "solution/DGConex.h"
#include "solution/EditorSesion.h"
#include "solution/InfoSesion.h"
#include "solution/LineasConexion.h"
#include "solution/LineasTexto.h"
#include "solution/PonerSesion.h"
#include "solution/Reasignar.h"
#include "solution/RejillaInforme.h"
#include "solution/Soluc2.h"
#include "solution/TitularesTexto.h"

#include "shell/Fuentes.h"
#include "shell/GridDatos.h"
#include "shell/Main.h"
#include "shell/SelectorDatos.h"

#include "generation/EngineHost.h"
#include "generation/GenerationRun.h"
#include "generation/Reparto.h"

#include "database/DataMod.h"
#include "database/Protegido.h"

#include "core/Anillos.h"
#include "core/Disgregar.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Tablas.h"
#include "core/Textos.h"
#include "core/TextoEditado.h"

#include "platform/Ayuda.h"
#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// DataSourceAsigEditSesDataChange returns at once while this is 1. It is a global and not a
// member, so every instance of the dialog shares it.
int LlenandoEditor = 0;
QPointer<TFormEditarSesion1> FormEditarSesion1;

namespace {

// The help topic of the editor.
constexpr int ContextoAyuda = 1064;
// The widest abbreviation a reassignment combo hands over.
constexpr int LargoAbrev = 10;

// A title joined from texts of the language; "~" starts its second line.
struct PiezaTitulo
{
    const char *clave; // null: the text itself
    const char *defecto;
};

// One grid column's title. The campo ties it both to the grid's model and to the table's field of
// that name.
struct TituloColumna
{
    const char *campo;
    std::vector<PiezaTitulo> piezas;
};

// The default texts are Windows-1252 bytes, so an accented letter is written as an escape such as
// \xF3. A title of several pieces puts the "~" in a piece with a null clave, so that it is not
// looked up as a text of the language.
const std::vector<TituloColumna> &titulosColumnas()
{
    static const std::vector<TituloColumna> titulos = {
        {"ASIG", {{"SAsig", "Asig."}}},
        {"GRUP", {{"SGrupo", "Grupo"}}},
        {"PROF", {{"SProf", "Prof."}}},
        {"AULA0", {{"SAula", "Aula"}}},
        {"NALUM", {{"SNalum", "N\xBA~Alum"}}},
        {"NHORAS", {{"SNHor", "N\xBA~Hor"}}},
        {"SESI", {{"SSesiones", "Sesiones"}}},
        {"TIPO", {{"STipo", "Tipo"}}},
        {"NCON", {{"SConex", "Conex"}}},
        {"SESICON", {{"SSesiones", "Sesiones"}, {nullptr, "~"}, {"SConexion", "Conexi\xF3n"}}},
        {"NCONFLEX", {{"SConex", "Conex"}, {nullptr, "~"}, {"SFlex", "Flex"}}},
        {"NIVELCON", {{"SNivel", "Nivel"}, {nullptr, "~"}, {"SCon", "Con"}, {"SFlex", "Flex"}}},
        {"EDIFICIO", {{"SEdif", "Edif"}}},
    };
    return titulos;
}

// The pieces are joined without spaces. With the default texts, NIVELCON gives "Nivel~ConFlex" and
// NCONFLEX gives "Conex~Flex".
QString unir(const std::vector<PiezaTitulo> &piezas)
{
    QString titulo;
    for (const PiezaTitulo &p : piezas)
        titulo += p.clave ? TextoSesion(p.clave, p.defecto) : QString::fromLatin1(p.defecto);
    return titulo;
}

// The class-line grid's columns (in the table's order) by their widths in characters.
const RejillaInforme::Anchos ColumnasLineas = {{"ASIG", 6},  {"GRUP", 6},    {"PROF", 6},    {"AULA0", 6},
                                               {"EDIFICIO", 2}, {"NALUM", 3}, {"NHORAS", 3}, {"SESI", 8},
                                               {"TIPO", 2},  {"NCON", 3},    {"SESICON", 8}, {"NCONFLEX", 3},
                                               {"NIVELCON", 3}};

bool flexibles()
{
    return ConexFlex != 0;
}

// A typed text as the session fields hold it: cut, in Windows-1252.
QByteArray escrito(const QString &texto, int largo)
{
    return toCp1252(texto.left(largo));
}

// The implementation of EditorSesion that InstalarEditorSesion registers; it keeps no state
// between calls, since each Editar builds its own dialog.
class EditorDialogo : public EditorSesion
{
public:
    void Editar(QWidget *padre, std::vector<Entidad> *tabla, int indice, int dia, int hora) override
    {
        // The dialog lives on the stack for this one call. Its cell and entity must be set before
        // FormActivate, because MostrarTexto reads TablaEntidad and IndiceEntidad to fill the
        // owner's box.
        TFormEditarSesion1 editor(padre);
        editor.TablaEntidad = tabla;
        editor.IndiceEntidad = indice;
        editor.DiaCelda = dia;
        editor.HoraCelda = hora;
        TMainForm::TraducirForm(editor);
        editor.FormActivate();
        // Set only around the modal loop: during FormActivate the global does not point to this
        // dialog yet, and it is cleared before the dialog is destroyed.
        FormEditarSesion1 = &editor;
        TMainForm::DialogoModal(editor);
        FormEditarSesion1 = nullptr;
    }
};

} // namespace

// The order matters here. The lookup lists come before the pages, whose boxes are built on them,
// and the titles come after the pages, because ponerTitulos writes to DBGridAsig. Without a data
// module the dialog is still built, with null tables.
TFormEditarSesion1::TFormEditarSesion1(QWidget *owner)
    : QDialog(owner), DataSourceAsigEditSes(DataMod ? &DataMod->TablaAsigEditSes : nullptr)
{
    setObjectName(QStringLiteral("FormEditarSesion1"));
    setWindowTitle(QStringLiteral("Editar"));
    setModal(true);

    TDataMod *d = DataMod;
    ListaProfesLib = ListaSesion(this, "ListaProfesLib", d ? &d->TablaProfList : nullptr, {"ABREV", "NOMBRE"});
    ListaGruposLib = ListaSesion(this, "ListaGruposLib", d ? &d->TablaGrupList : nullptr,
                                 {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"});
    ListaAulasLib = ListaSesion(this, "ListaAulasLib", d ? &d->TablaAulaList : nullptr, {"ABREV", "NOMBRE"});
    ListaProfesTexto = ListaSesion(this, "ListaProfesTexto", d ? &d->TablaProfList : nullptr, {"ABREV", "NOMBRE"});
    ListaGruposTexto =
        ListaSesion(this, "ListaGruposTexto", d ? &d->TablaGrupList : nullptr, {"ABREV", "NIVEL", "CURSO", "GRUPO"});
    ListaAulasTexto = ListaSesion(this, "ListaAulasTexto", d ? &d->TablaAulaList : nullptr, {"ABREV", "NOMBRE"});

    auto *columna = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabSesion = crearPaginaSesion();
    TabTextoLibre = crearPaginaTexto();
    PageControl->addTab(TabSesion, QStringLiteral("Sesi\u00F3n"));
    PageControl->addTab(TabTextoLibre, QStringLiteral("Texto libre"));
    columna->addWidget(PageControl);

    if (d)
        if (dbase::Field *id = d->TablaAsigEditSes.findField("ID"))
            id->setVisible(false);
    ponerTitulos(true);

    // A change of a single field arrives with that field and is ignored; only a notice without a
    // field, such as a move to another row, reloads the session.
    DataSourceAsigEditSes.onDataChange = [this](dbase::Field *campo) {
        if (!campo)
            DataSourceAsigEditSesDataChange();
    };
}

// The data source lets go of the table before the table is closed, so closing it finds this
// dialog's source no longer bound to it. The table belongs to DataMod and is closed, not deleted.
TFormEditarSesion1::~TFormEditarSesion1()
{
    DataSourceAsigEditSes.setTable(nullptr);
    if (DataMod)
        DataMod->TablaAsigEditSes.close();
}

QWidget *TFormEditarSesion1::crearPaginaSesion()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabSesion"));
    auto *g = new QGridLayout(pagina);

    // The three arrays run in parallel: entry i gives the caption, the label pointer to fill and
    // that label's object name. A new pair needs an entry in all three at the same position, as
    // the loop takes its length from titulos alone.
    const std::pair<const char *, const char *> titulos[] = {{"LAsig", "Asig:"},   {"LProf", "Prof:"},
                                                             {"LGrup", "Grupo:"},  {"LAula", "Aula:"},
                                                             {"LSesion", "Sesi\xF3n:"}, {"LTipo", "Tipo:"}};
    QLabel **valores[] = {&labNomAsg, &labProf, &labGrup, &labAula, &labSesion, &labTipo};
    const char *nombres[] = {"labNomAsg", "labProf", "labGrup", "labAula", "labSesion", "labTipo"};
    auto *arriba = new QHBoxLayout;
    QFont negrita = font();
    negrita.setBold(true);
    for (std::size_t i = 0; i < std::size(titulos); ++i) {
        arriba->addWidget(EtiquetaSesion(pagina, titulos[i].first, fromCp1252(titulos[i].second)));
        *valores[i] = EtiquetaSesion(pagina, nombres[i]);
        (*valores[i])->setFont(negrita);
        (*valores[i])->setMinimumWidth(40);
        arriba->addWidget(*valores[i]);
    }
    arriba->addStretch();
    g->addLayout(arriba, 0, 0, 1, 3);
    labProfVar = EtiquetaSesion(pagina, "labProfVar");
    labAulaVar = EtiquetaSesion(pagina, "labAulaVar");
    labses = EtiquetaSesion(pagina, "labses");
    labdh = EtiquetaSesion(pagina, "labdh");
    g->addWidget(labProfVar, 1, 0);
    g->addWidget(labAulaVar, 1, 1);
    g->addWidget(labses, 2, 0, 1, 2);
    g->addWidget(labdh, 3, 0, 1, 2);

    auto *panel = new QGroupBox(QStringLiteral("Reasignar a:"), pagina);
    Panel2 = panel;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *combos = new QHBoxLayout(Panel2);
    wwDBLookupComboDlgProfesLib = EditConSelector(Panel2, "wwDBLookupComboDlgProfesLib", ListaProfesLib);
    wwDBLookupComboDlgGruposLib = EditConSelector(Panel2, "wwDBLookupComboDlgGruposLib", ListaGruposLib);
    wwDBLookupComboDlgAulasLib = EditConSelector(Panel2, "wwDBLookupComboDlgAulasLib", ListaAulasLib);
    for (QLineEdit *c : {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib})
        combos->addWidget(c);
    g->addWidget(Panel2, 1, 2, 3, 1);

    // Stands in for the class lines when there is no data module, since the grid's constructor
    // needs a table. Being static, it outlives every dialog.
    static dbase::Table sinTabla;
    DBGridAsig = new RejillaInforme(pagina, "DBGridAsig", DataMod ? DataMod->TablaAsigEditSes : sinTabla,
                                    ColumnasLineas);
    auto *colores = new DelegadoDatos(DBGridAsig);
    // Runs for each cell painted. The value is trimmed and turned back into Windows-1252, the form
    // in which DBGridAsigCalcCellColors compares it. An invalid fondo leaves the row's background
    // alone, while the text colour is set every time.
    colores->colores = [this](QStyleOptionViewItem &opcion, const QModelIndex &index) {
        QColor fondo; // none: the row's own
        QColor fuente = Qt::black;
        const QByteArray campo = DBGridAsig->modelo().fieldAt(index.column()).name();
        DBGridAsigCalcCellColors(campo, toCp1252(index.data().toString().trimmed()), fondo, fuente);
        if (fondo.isValid())
            opcion.backgroundBrush = fondo;
        opcion.palette.setColor(QPalette::Text, fuente);
    };
    DBGridAsig->setItemDelegate(colores);
    DBGridAsig->setMinimumHeight(120);
    g->addWidget(DBGridAsig, 4, 0, 1, 3);

    LDistribucion = EtiquetaSesion(pagina, "LDistribucion", QStringLiteral("Distribuci\u00F3n de las sesiones"));
    // The member DGConex hides the class of the same name inside this class, so the type needs the
    // leading "::".
    DGConex = new ::DGConex(VentanaSesion::Editor, pagina);
    g->addWidget(LDistribucion, 5, 0, 1, 3);
    g->addWidget(DGConex, 6, 0, 1, 3, Qt::AlignLeft);

    BOtraSesion = BotonSesion(pagina, "BOtraSesion", QStringLiteral("&Otra\nSesi\u00F3n"));
    BLimpiar = BotonSesion(pagina, "BLimpiar", QStringLiteral("&Limpiar\nSesi\u00F3n"));
    BBuscaSesion = BotonSesion(pagina, "BBuscaSesion", QStringLiteral("&Buscar\nSesi\u00F3n"));
    BCerrar = BotonSesion(pagina, "BCerrar", QStringLiteral("&Cerrar"));
    BDisgregar = BotonSesion(pagina, "BDisgregar", QStringLiteral("&Disgregar\nSesi\u00F3nes"));
    BAyuda = BotonSesion(pagina, "BAyuda", QStringLiteral("&Ayuda"));
    auto *botones = new QHBoxLayout;
    for (QPushButton *b : {BOtraSesion, BLimpiar, BBuscaSesion, BDisgregar, BAyuda, BCerrar})
        botones->addWidget(b);
    g->addLayout(botones, 7, 0, 1, 3);
    g->setColumnStretch(1, 1);
    connect(BOtraSesion, &QPushButton::clicked, this, &TFormEditarSesion1::BOtraSesionClick);
    connect(BLimpiar, &QPushButton::clicked, this, &TFormEditarSesion1::BLimpiarClick);
    connect(BBuscaSesion, &QPushButton::clicked, this, &TFormEditarSesion1::BOtraAsigClick);
    connect(BDisgregar, &QPushButton::clicked, this, &TFormEditarSesion1::BDisgregarClick);
    connect(BAyuda, &QPushButton::clicked, this, &TFormEditarSesion1::BAyudaClick);
    connect(BCerrar, &QPushButton::clicked, this, &TFormEditarSesion1::BCerrarClick);
    return pagina;
}

QWidget *TFormEditarSesion1::crearPaginaTexto()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabTextoLibre"));
    auto *g = new QGridLayout(pagina);
    const CajasTextoLibre cajas = CrearCajasTextoLibre(pagina, g, "wwDBLookupComboDlgTexto", ListaProfesTexto,
                                                       ListaGruposTexto, ListaAulasTexto);
    wwDBLookupComboDlgTexto = cajas.Lineas;
    // Each of the five boxes passes its own position when it is left; i is captured by value,
    // because the loop variable is gone by the time the signal arrives.
    for (int i = 0; i < 5; ++i)
        connect(wwDBLookupComboDlgTexto[std::size_t(i)], &CajaTexto::abandonada, this,
                [this, i] { wwDBLookupComboDlgTextoExit(i); });
    wwDBLookupComboDlgProfesTexto = cajas.Prof;
    wwDBLookupComboDlgGruposTexto = cajas.Grupo;
    wwDBLookupComboDlgAulasTexto = cajas.Aula;
    int fila = cajas.Fila;
    BOKTextos = BotonSesion(pagina, "BOKTextos", QStringLiteral("&OK"));
    BCancelarTextos = BotonSesion(pagina, "BCancelarTextos", QStringLiteral("&Cancelar"));
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BOKTextos);
    botones->addWidget(BCancelarTextos);
    // The buttons take the first row after the boxes, and the increment makes the next, empty row
    // the one that stretches, which keeps the contents at the top.
    g->addLayout(botones, fila++, 0, 1, 3);
    g->setRowStretch(fila, 1);
    g->setColumnStretch(2, 1);
    connect(BOKTextos, &QPushButton::clicked, this, &TFormEditarSesion1::BOKTextosClick);
    connect(BCancelarTextos, &QPushButton::clicked, this, &QDialog::reject);
    return pagina;
}

// From the constructor every column gets its full title. Later calls blank NCONFLEX and NIVELCON
// when ConexFlex is 0. The grid's model keeps the "~" as the line mark, while the field's label
// gets a real line break in its place.
void TFormEditarSesion1::ponerTitulos(bool deConstructor)
{
    // The fields' labels carry the same titles, for the grid and whatever
    // else shows the table.
    dbase::Table *tabla = DataMod ? &DataMod->TablaAsigEditSes : nullptr;
    const bool sinFlexibles = !deConstructor && !flexibles();
    for (const TituloColumna &t : titulosColumnas()) {
        const QByteArray campo(t.campo);
        const QString titulo = sinFlexibles && (campo == "NCONFLEX" || campo == "NIVELCON") ? QString() : unir(t.piezas);
        DBGridAsig->modelo().ponerTitulo(campo, titulo);
        if (dbase::Field *f = tabla ? tabla->findField(campo) : nullptr)
            f->setDisplayLabel(QString(titulo).replace(u'~', u'\n'));
    }
    // N is not one of the grid's columns, so it has no entry in titulosColumnas and gets its label
    // here.
    if (dbase::Field *n = tabla ? tabla->findField("N") : nullptr)
        n->setDisplayLabel(TextoSesion("SNum", "N\xBA"));
}

// The titles are set before ponerColumnas lays the columns out again. It needs the grid and the
// lists, so it can run only once the constructor has finished.
void TFormEditarSesion1::TraducirTextos()
{
    TraducirListasSesion({ListaProfesLib, ListaGruposLib, ListaAulasLib, ListaProfesTexto, ListaGruposTexto,
                          ListaAulasTexto},
                         wwDBLookupComboDlgTexto);
    ponerTitulos(false);
    DBGridAsig->ponerColumnas();
}

// Cargar goes first because it opens the class lines and settles which fields are visible before
// TraducirTextos lays out the columns.
void TFormEditarSesion1::FormActivate()
{
    Cargar();
    TraducirTextos();
}

// Can run again on tables that are already open, as Cargar does after each search. If the class
// lines fail to open, they are closed, the error is shown and the steps after it are skipped by
// their isActive checks, so the dialog goes on without them.
void TFormEditarSesion1::abrirTablas()
{
    if (!DataMod)
        return;
    AbrirListasSesion({&DataMod->TablaNomAsgList, &DataMod->TablaProfList, &DataMod->TablaGrupList,
                       &DataMod->TablaAulaList, &DataMod->TablaTextosCelda});
    dbase::Table &lineas = DataMod->TablaAsigEditSes;
    if (!lineas.isActive()) {
        try {
            lineas.open();
        } catch (const dbase::DatabaseError &error) {
            lineas.close();
            AvisarErrorTabla(error);
        }
    }
    if (lineas.isActive())
        for (const char *campo : {"NCONFLEX", "NIVELCON"})
            if (dbase::Field *f = lineas.findField(campo))
                f->setVisible(flexibles());
    // The grid shows its columns and no other field.
    for (int i = 0; lineas.isActive() && i < lineas.fieldCount(); ++i) {
        dbase::Field &f = lineas.field(i);
        const bool columna = std::ranges::any_of(ColumnasLineas, [&f](const auto &c) { return f.name() == c.first; });
        if (!columna)
            f.setVisible(false);
    }
    if (lineas.isActive())
        protegido([&lineas] { lineas.refresh(); });
}

void TFormEditarSesion1::verLineas(bool visibles)
{
    DBGridAsig->setVisible(visibles);
    DGConex->setVisible(visibles);
    LDistribucion->setVisible(visibles);
}

void TFormEditarSesion1::Cargar()
{
    // Opening the class lines moves their cursor: not the user's pick.
    LlenandoEditor = 1;
    abrirTablas();
    // SesionEditada is the input of a load: a caller that wants another session loaded sets it
    // first, since whatever SesionMostrada held is overwritten here.
    SesionMostrada = SesionEditada;
    if (TextoActual >= 0 || TextoEditado >= 0)
        MostrarTexto();
    if (SesionMostrada >= 0)
        MostrarSesion();
    // This choice counts when there is a session. With SesionMostrada at -1, the branch below
    // turns to the free text page in any case.
    PageControl->setCurrentWidget(SesionMostrada >= 0 || (TextoActual == -1 && TextoEditado == -1) ? TabSesion
                                                                                                    : TabTextoLibre);
    dbase::Table *lineas = DataMod && DataMod->TablaAsigEditSes.isActive() ? &DataMod->TablaAsigEditSes : nullptr;
    if (SesionMostrada == -1) {
        if (lineas)
            protegido([&] {
                lineas->setIndexName(QStringLiteral("ID"));
                // Both ends of the range are -1, so only lines with ID -1 could pass, and the grid
                // does not keep the lines of an earlier session.
                lineas->setRange({-1}, {-1});
            });
        PageControl->setCurrentWidget(TabTextoLibre);
        MostrarTexto();
        wwDBLookupComboDlgTexto[0]->setFocus();
        return;
    }
    DGConex->Preparar(SesionMostrada);
    // Undoes the hiding done by BLimpiarClick.
    verLineas(true);
    const Sesion *s = ObtenerSesion(SesionMostrada);
    if (lineas && s)
        protegido([&] {
            // A line missing from the table leaves the grid on the session's flexible connection.
            ConexMostrada = SeleccionarLineasConexion(*lineas, s->Asig, CamposSesion).value_or(s->NCONFLEX);
        });
    // The grid's current row is the table's.
    if (lineas && lineas->isActive() && !lineas->eof())
        DBGridAsig->setCurrentIndex(DBGridAsig->modelo().index(lineas->position(), 0));
    DGConex->update();
    LlenandoEditor = 0;
}

// The text labels come from CamposSesion, reloaded from SesionEditada or else from TextoEditado,
// while the combos, the heading and the Disgregar button depend on SesionMostrada. A caller that
// moves to another session has to set both first for the two halves to agree.
void TFormEditarSesion1::MostrarSesion()
{
    if (SesionEditada >= 0)
        CargarCamposSesion(SesionEditada);
    else if (TextoEditado >= 0)
        CargarCamposTexto(TextoEditado);
    labNomAsg->setText(fromCp1252(CamposSesion.Asig));
    labProf->setText(fromCp1252(CamposSesion.Prof));
    labGrup->setText(fromCp1252(CamposSesion.Grup));
    labAula->setText(fromCp1252(CamposSesion.Aula));

    const Sesion *s = SesionMostrada >= 0 ? ObtenerSesion(SesionMostrada) : nullptr;
    QLineEdit *combos[] = {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib};
    if (s) {
        wwDBLookupComboDlgProfesLib->setText(AbrevSesion(Profes, s->ProfReasignado));
        wwDBLookupComboDlgGruposLib->setText(AbrevSesion(Grupos, s->GrupoReasignado));
        wwDBLookupComboDlgAulasLib->setText(AbrevSesion(Aulas, s->AulaReasignada));
    }
    // Reassigning is open only to a session whose Inicio is -1. Without a session the combos keep
    // their text but are disabled.
    for (QLineEdit *c : combos)
        c->setEnabled(s && s->Inicio == -1);

    labSesion->setText(fromCp1252(CamposSesion.Duracion));
    labTipo->setText(fromCp1252(CamposSesion.Tipo));
    labdh->setText(fromCp1252(CamposSesion.DiaHora));
    if (s) {
        const QByteArray titulo = s->Desagregada
            ? TextoTraducido("SSesActDisg", "Sesi\xF3n actual disgregada - Duraci\xF3n :")
            : TextoTraducido("SSesAct", "Sesi\xF3n actual - Duraci\xF3n :");
        labses->setText(fromCp1252(titulo + ' ' + CamposSesion.Duracion));
    } else {
        labses->clear();
        labdh->clear();
    }
    labProfVar->setText(fromCp1252(CamposSesion.ProfVar));
    labAulaVar->setText(fromCp1252(CamposSesion.AulaVar));
    // Splitting needs more than one unit and no flexible connection: with NCONFLEX at Ninguno, 2
    // units enable the button and 1 does not. The cast brings Ninguno to the 16-bit type before
    // the comparison.
    BDisgregar->setEnabled(s && s->Unidades > 1 && s->NCONFLEX == std::int16_t(Ninguno));
}

void TFormEditarSesion1::DataSourceAsigEditSesDataChange()
{
    dbase::Table *lineas = DataMod ? &DataMod->TablaAsigEditSes : nullptr;
    // Being at both ends at once means the table has no rows, so there is no line to read.
    if (LlenandoEditor == 1 || !lineas || !lineas->isActive() || (lineas->eof() && lineas->bof()))
        return;
    const auto campo = [lineas](const char *nombre) { return lineas->fieldByName(nombre).asBytes().trimmed(); };
    setField(CamposSesion.Asig, campo("ASIG"));
    setField(CamposSesion.Prof, campo("PROF"));
    setField(CamposSesion.Grup, campo("GRUP"));
    setField(CamposSesion.Aula, campo("AULA0"));
    // "1\xBD" searches one hour: the first character alone.
    setField(CamposSesion.Duracion, campo("SESI").left(1));
    setField(CamposSesion.Tipo, campo("TIPO"));
    // The row's values have just become the search criteria, and the search starts at session 0.
    // On a miss SesionMostrada stays at -1, which leaves the combos and the Disgregar button
    // disabled.
    SesionMostrada = -1;
    if (const int hallada = BuscarSesionCampos(0); hallada >= 0)
        SesionMostrada = SesionEditada = hallada;
    MostrarSesion();
}

void TFormEditarSesion1::DBGridAsigCalcCellColors(const QByteArray &campo, const QByteArray &valor, QColor &fondo,
                                                  QColor &fuente)
{
    // The text starts black and fondo is left as the caller passed it, so a cell with no subject
    // or connection to colour it keeps the row's background.
    fuente = Qt::black;
    const QPalette paleta;
    if (campo == "ASIG") {
        const int materia = BuscarNomAsg(valor, -1);
        // BuscarNomAsg's result is used as an index only if it is below Indeterminado and inside
        // NomAsgs; otherwise the default colours stay.
        if (materia >= 0 && materia < Indeterminado && std::size_t(materia) < NomAsgs.size()) {
            fondo = QColorDe(std::uint32_t(NomAsgs[std::size_t(materia)].COLORFONDO), paleta);
            fuente = QColorDe(std::uint32_t(NomAsgs[std::size_t(materia)].COLORFUENT), paleta);
        }
    } else if ((campo == "NCON" || campo == "NCONFLEX") && !valor.isEmpty()) {
        const int n = valor.toInt();
        if (n >= 0 && std::size_t(n) < Conexiones.size()) {
            fondo = QColorDe(std::uint32_t(Conexiones[std::size_t(n)].COLORFONDO), paleta);
            fuente = QColorDe(std::uint32_t(Conexiones[std::size_t(n)].COLORFUENT), paleta);
        }
    }
}

// The leading "::" calls the free function; without it the name would resolve to this method. The
// abbreviations are cut to LargoAbrev characters, and the labels go along as the values now on
// display.
void TFormEditarSesion1::AplicarReasignacion()
{
    const auto cortado = [](const QLineEdit *c) { return fromCp1252(escrito(c->text(), LargoAbrev)); };
    ::AplicarReasignacion(SesionMostrada,
                          {cortado(wwDBLookupComboDlgProfesLib), cortado(wwDBLookupComboDlgGruposLib),
                           cortado(wwDBLookupComboDlgAulasLib)},
                          {labProf->text(), labGrup->text(), labAula->text()}, VentanaSesion::Editor,
                          labTipo->text());
}

void TFormEditarSesion1::BOtraSesionClick()
{
    // Applied before SesionMostrada moves, so the combos' contents go to the session they were
    // shown for.
    AplicarReasignacion();
    // With subject, group, teacher and room all empty there is nothing to search by.
    if (!CamposSesion.Asig[0] && !CamposSesion.Grup[0] && !CamposSesion.Prof[0] && !CamposSesion.Aula[0])
        return;
    // With no session shown the search starts at 0. If sessions 4 and 7 match and 4 is shown, the
    // search from 4 gives 4, SiguienteSesion(4) gives 7, and 7 is shown. With no next session, the
    // one found stays.
    const int inicio = std::max(SesionMostrada, 0);
    SesionMostrada = inicio;
    int siguiente = -1;
    if (const int hallada = BuscarSesionCampos(inicio); hallada == -1) {
        siguiente = SiguienteSesion(inicio);
    } else {
        SesionMostrada = hallada;
        siguiente = SiguienteSesion(hallada);
    }
    if (siguiente >= 0)
        SesionMostrada = siguiente;
    SesionEditada = SesionMostrada;
    MostrarSesion();
}

void TFormEditarSesion1::BOtraAsigClick()
{
    if (!DataMod)
        return;
    // Three outcomes: no value leaves everything as it was, false only applies the reassignment,
    // and true also searches and reloads the dialog.
    const std::optional<bool> buscar = PedirBusquedaSesion(*DataMod, this);
    if (!buscar)
        return;
    AplicarReasignacion();
    if (*buscar) {
        const int inicio = std::max(SesionMostrada, 0);
        if (const int hallada = BuscarSesionCampos(inicio); hallada >= 0)
            SesionMostrada = hallada;
        if (const Sesion *s = ObtenerSesion(SesionMostrada))
            SesionMostrada = s->Siguiente;
        MostrarSesion();
        // Has to come before Cargar, which takes the session to show from SesionEditada.
        SesionEditada = SesionMostrada;
        Cargar();
    }
}

void TFormEditarSesion1::BLimpiarClick()
{
    SesionAPoner = SesionMostrada = -1;
    for (char *campo : {CamposSesion.Aula, CamposSesion.Prof, CamposSesion.Grup, CamposSesion.Asig,
                        CamposSesion.ProfVar, CamposSesion.AulaVar})
        campo[0] = '\0';
    MostrarSesion();
    // Within this dialog, the two come back when Cargar loads a session and calls verLineas(true).
    DBGridAsig->hide();
    DGConex->hide();
}

// The handler itself only checks that a session is shown; the conditions on units and flexible
// connection are kept by the button's enabled state, set in MostrarSesion.
void TFormEditarSesion1::BDisgregarClick()
{
    if (SesionMostrada < 0)
        return;
    DisgregarSesionEditor(SesionMostrada);
    DGConex->update();
    Modificado = 1;
}

void TFormEditarSesion1::BAyudaClick()
{
    AbrirAyuda(ArchivoAyuda, ContextoAyuda);
}

void TFormEditarSesion1::BCerrarClick()
{
    AplicarReasignacion();
    // Starts from the shown session, and a miss keeps it.
    if (const int hallada = BuscarSesionCampos(SesionMostrada); hallada >= 0)
        SesionMostrada = hallada;
    if (SesionMostrada >= 0 && SesionMostrada <= UltimaSesion) {
        // A run made for this distribution, from the tables as they stand.
        HeadlessHost host;
        GenerationRun run(host);
        // If the run cannot be prepared, no teachers are distributed and the dialog still closes.
        if (run.prepararLanzamiento())
            RecorrerAnillo(SesionMostrada, [&run](int i, Sesion &p) {
                if (!PiezaReal(p))
                    return true;
                // Comes before the test below, which a negative ProfElegido would fail.
                if (p.ProfElegido < 0)
                    p.ProfElegido = Ninguno;
                // Distributes teachers only where the session's teacher is Indeterminado and
                // neither a choice nor a reassignment names one: an index below Indeterminado in
                // either field skips the piece.
                if (p.Prof == Indeterminado && p.ProfElegido >= Indeterminado && p.ProfReasignado >= Indeterminado)
                    RepartirProfesores(run, i);
                return true;
            });
    }
    // The result is neither Accepted (1) nor Rejected (0), and Editar does not use it.
    done(2);
}

// With TextoEditado at -1 it asks for a new free text first, so merely opening the editor on a
// cell with neither session nor text already requests a record. If none is to be had, the user is
// told and the boxes stay as they are.
void TFormEditarSesion1::MostrarTexto()
{
    if (TextoEditado == -1)
        TextoEditado = NuevoTextoLibre();
    if (TextoEditado == -1) {
        AvisarLimiteTextosLibres();
        return;
    }
    if (TextoEditado < 0 || std::size_t(TextoEditado) >= TextosLibres.size())
        return;
    CargarCamposTexto(TextoEditado);
    const TextoLibre &t = TextosLibres[std::size_t(TextoEditado)];
    for (int i = 0; i < 5; ++i)
        wwDBLookupComboDlgTexto[std::size_t(i)]->setEditText(fromCp1252(fieldBytes(t.Lineas[i])));
    wwDBLookupComboDlgProfesTexto->setText(AbrevSesion(Profes, t.Prof));
    wwDBLookupComboDlgGruposTexto->setText(AbrevSesion(Grupos, t.Grupo));
    wwDBLookupComboDlgAulasTexto->setText(AbrevSesion(Aulas, t.Aula));
    // The table is recognised by its address. Opened from a teacher's timetable, TablaEntidad is
    // &Profes, and the teacher box shows the abbreviation of IndiceEntidad in place of the one
    // stored in the text. With another table or null, the stored owners stay.
    QLineEdit *actual = TablaEntidad == &Profes ? wwDBLookupComboDlgProfesTexto
        : TablaEntidad == &Grupos             ? wwDBLookupComboDlgGruposTexto
        : TablaEntidad == &Aulas              ? wwDBLookupComboDlgAulasTexto
                                              : nullptr;
    if (actual)
        actual->setText(AbrevSesion(*TablaEntidad, IndiceEntidad));
}

// Offers the line just left to the table of cell texts, then TraducirTextos sets up the lists and
// titles again. The box number goes to LineaTexto because the result can depend on which of the
// five lines it is.
void TFormEditarSesion1::wwDBLookupComboDlgTextoExit(int caja)
{
    if (DataMod)
        AnadirTextoCelda(DataMod->TablaTextosCelda,
                         LineaTexto(wwDBLookupComboDlgTexto[std::size_t(caja)]->currentText(), caja));
    TraducirTextos();
}

void TFormEditarSesion1::BOKTextosClick()
{
    // No value means the owners typed could not be settled: nothing is written and the page stays
    // open with its contents.
    const std::optional<TitularesTexto> titulares = BuscarTitularesTexto(
        wwDBLookupComboDlgProfesTexto->text(), wwDBLookupComboDlgGruposTexto->text(), wwDBLookupComboDlgAulasTexto->text());
    if (!titulares)
        return;
    // Overwrites the text being edited, and asks for a new record only when there is none.
    const int registro = TextoEditado >= 0 ? TextoEditado : NuevoTextoLibre();
    if (registro < 0 || std::size_t(registro) >= TextosLibres.size()) {
        AvisarLimiteTextosLibres();
        return;
    }
    // No time frame is written: the fifth line's last byte stays as it was.
    EscribirTextoLibre(TextosLibres[std::size_t(registro)], DiaCelda * NumHoras * 2 + HoraCelda, *titulares,
                       wwDBLookupComboDlgTexto);
    // Set before MostrarTexto, which then shows the record just written; a second OK overwrites
    // that same record.
    TextoEditado = registro;
    MostrarTexto();
}

void InstalarEditorSesion()
{
    // Static because setEditorSesion is given its address, which must stay valid after this
    // function returns. Calling it again registers the same object.
    static EditorDialogo editor;
    setEditorSesion(&editor);
}
