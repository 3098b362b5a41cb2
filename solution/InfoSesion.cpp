/*
 * Runs the panel that shows a timetable cell's session or free text and lets the user store,
 * place, remove or reassign it. The methods share a few indices, with -1 for none: SesionActual
 * and TextoActual are the current ones, SesionEditada and TextoEditado the stored ones. Most
 * buttons change these and then call Actualizar, which sets SesionMostrada, refills the pages
 * through MostrarSesion and MostrarTexto and picks the tab. Moving in the list of unplaced
 * sessions also sets SesionActual, and two flags keep that from reloading the list in a loop.
 */
#include "solution/InfoSesion.h"

#include "solution/AulasLibres.h"
#include "solution/BuscarSesion.h"
#include "solution/ComponentesSesion.h"
#include "solution/DGConex.h"
#include "solution/EditorSesion.h"
#include "solution/LineasTexto.h"
#include "solution/MarcoSoluc.h"
#include "solution/OrdenesCelda.h"
#include "solution/PonerSesion.h"
#include "solution/Reasignar.h"
#include "solution/RejillaHorario.h"
#include "solution/SinColocar.h"
#include "solution/TitularesTexto.h"
#include "solution/Soluc2.h"

#include "shell/Main.h"
#include "shell/SelectorDatos.h"
#include "shell/TextosIdioma.h"

#include "database/DataMod.h"
#include "database/Protegido.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Disgregar.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Tablas.h"
#include "core/Textos.h"
#include "core/TextoEditado.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Field.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>


// 1 lets Actualizar refill the list of unplaced sessions. It is 0 from a change of row in that
// list until the mouse button is released over it, so that the list is not rebuilt while the user
// moves through it.
int RecargarSinColocar = 1;
// 1 while recargarSinColocar works on the table; changes of record are ignored meanwhile, since
// they do not come from the user.
int LlenandoSinColocar = 0;

namespace {

// A page whose contents scroll, so that the docked window asks for no more
// room than the panel gives it.
QWidget *paginaDesplazable(const char *nombre, QWidget *&contenido)
{
    // The page has no parent yet: the tab control adopts it in addTab. The scroll area owns
    // contenido, so the caller only hangs its layout and controls on it.
    auto *pagina = new QWidget;
    pagina->setObjectName(QLatin1String(nombre));
    auto *desplazable = new QScrollArea(pagina);
    // Lets the contents follow the width and height of the visible area; the bars appear only
    // below their minimum size.
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    contenido = new QWidget;
    desplazable->setWidget(contenido);
    auto *columna = new QVBoxLayout(pagina);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(desplazable);
    return pagina;
}

// Writes the stored session's text into the panel if it is open, and does not create the panel
// just for that.
class SesionEditadaEnInfo : public ServiciosInfoSesion
{
public:
    void MostrarSesionEditada(QByteArrayView texto) override
    {
        if (TFormInfoSesion *info = InfoSesionAbierta())
            info->LSesEditada->setText(fromCp1252(texto));
    }
};

// Null when there is no timetable window, so the callers test the result before using it.
TMarcoSoluc *marcoActual()
{
    return qobject_cast<TMarcoSoluc *>(MarcoSoluc.data());
}

// The teacher or room a session names: its own, or the chosen one when
// it is to be chosen and that record is in use.
QString abrevElegida(const std::vector<Entidad> &tabla, std::int32_t propia, std::int32_t elegida)
{
    if (IndiceValido(propia))
        return AbrevSesion(tabla, propia);
    // The size is checked before the table is read at elegida, so the order of these tests
    // matters. When neither index serves, the label stays empty.
    if (propia == Indeterminado && IndiceValido(elegida) && std::size_t(elegida) < tabla.size()
        && tabla[std::size_t(elegida)].ID < Ninguno)
        return AbrevSesion(tabla, elegida);
    return {};
}

// Ninguno is narrowed to the 16 bits the field has before comparing, because the wider constant
// need not fit in it and would then never be equal.
QString numeroCon(std::int16_t n)
{
    return n == std::int16_t(Ninguno) ? QString() : QString::number(n);
}

// What the reassignment takes back when a placement is refused: every
// piece's reassigned and chosen entities.
struct PiezaGuardada
{
    int indice;
    std::int32_t Prof, Grupo, Aula, AulaElegida;
};

// Indices are kept, not pointers, so what is saved stays usable only while Sesiones keeps its
// order. The visitor returns true so that the walk goes on to the next piece.
std::vector<PiezaGuardada> guardarAnillo(int s)
{
    std::vector<PiezaGuardada> piezas;
    RecorrerAnillo(s, [&](int i, const Sesion &p) {
        piezas.push_back({i, p.ProfReasignado, p.GrupoReasignado, p.AulaReasignada, p.AulaElegida});
        return true;
    });
    return piezas;
}

// Puts back only the entities; placing the ring again is up to the caller.
void restaurarAnillo(const std::vector<PiezaGuardada> &piezas)
{
    for (const PiezaGuardada &g : piezas) {
        Sesion &p = Sesiones[std::size_t(g.indice)];
        p.ProfReasignado = g.Prof;
        p.GrupoReasignado = g.Grupo;
        p.AulaReasignada = g.Aula;
        p.AulaElegida = g.AulaElegida;
    }
}

} // namespace

void CajaTexto::showPopup()
{
    // Sent before anything is read: the panel's slot may rewrite this box and adds the typed lines
    // to the table, so both the text kept below and the list offered already include them.
    emit desplegada();
    // The list offers every line typed before.
    const QString texto = currentText();
    // Emptying and refilling the list changes the edit text, which is why it was saved first and
    // is put back below.
    clear();
    if (DataMod && DataMod->TablaTextosCelda.isActive()) {
        dbase::Table &t = DataMod->TablaTextosCelda;
        // The walk moves the table's one cursor, which others may be using, so its position is
        // marked here and restored afterwards.
        const dbase::Table::Bookmark marca = t.bookmark();
        for (t.first(); !t.eof(); t.next())
            addItem(fromCp1252(t.fieldByName("TEXTO").asBytes().trimmed()));
        if (!marca.isNull())
            t.gotoBookmark(marca);
    }
    // No entry is selected, so the text put back is what the user typed and not the first line of
    // the list.
    setCurrentIndex(-1);
    setEditText(texto);
    QComboBox::showPopup();
}

// The base class handles the event first, so the slot connected to abandonada sees the box with
// the focus already gone.
void CajaTexto::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    emit abandonada();
}

// The panel can be built without a data module: the selectors then get a null table, and the
// methods that need DataMod test it themselves.
TFormInfoSesion::TFormInfoSesion(QWidget *principal)
    : QWidget(principal)
{
    setObjectName(QStringLiteral("FormInfoSesion"));
    // These flags are globals that outlast the panel, so a new one cannot rely on the values the
    // last one left.
    LlenandoSinColocar = 0;
    DimensionandoRejilla = 0;
    RecargarSinColocar = 1;

    TDataMod *d = DataMod;
    ListaProfesLib = ListaSesion(this, "ListaProfesLib", d ? &d->TablaProfList : nullptr, {"ABREV", "NOMBRE"});
    ListaGruposLib = ListaSesion(this, "ListaGruposLib", d ? &d->TablaGrupList : nullptr,
                                 {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "DESCRIP"});
    // Reads TablaSTOcup, which has an occupation column, instead of the plain room list;
    // LlenarAulasLibres is called for the pressed cell when the box gets the focus.
    ListaAulasLib = ListaSesion(this, "ListaAulasLib", d ? &d->TablaSTOcup : nullptr, {"ABREV", "OCUP", "NOMBRE"});
    ListaAulasLib->eligeCampo = true;
    ListaProfesTexto = ListaSesion(this, "ListaProfesTexto", d ? &d->TablaProfList : nullptr, {"ABREV", "NOMBRE"});
    ListaGruposTexto =
        ListaSesion(this, "ListaGruposTexto", d ? &d->TablaGrupList : nullptr, {"ABREV", "NIVEL", "CURSO", "GRUPO"});
    ListaAulasTexto = ListaSesion(this, "ListaAulasTexto", d ? &d->TablaAulaList : nullptr, {"ABREV", "NOMBRE"});

    auto *columna = new QVBoxLayout(this);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *filaArriba = new QVBoxLayout(Panel2);
    labHoras = EtiquetaSesion(Panel2, "labHoras");
    labHoras->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    filaArriba->addWidget(labHoras);
    columna->addWidget(Panel2);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabSesion = crearPaginaSesion();
    TabTextoLibre = crearPaginaTexto();
    PageControl->addTab(TabSesion, QStringLiteral("Sesi\u00F3n"));
    PageControl->addTab(TabTextoLibre, QStringLiteral("Texto libre"));
    columna->addWidget(PageControl, 1);
    // Connected once both pages are in. addTab selects the first page and emits the signal, which
    // would run MostrarSesion before BEditar, created further down, exists.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        if (PageControl->currentWidget() == TabSesion)
            MostrarSesion();
        else
            MostrarTexto();
    });

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *filaAbajo = new QGridLayout(Panel3);
    LTitSesEditada = EtiquetaSesion(Panel3, "LTitSesEditada", QStringLiteral("Sesi\u00F3n almacenada"));
    LSesEditada = EtiquetaSesion(Panel3, "LSesEditada");
    BEditar = BotonSesion(Panel3, "BEditar", QStringLiteral("&Editar"));
    filaAbajo->addWidget(LTitSesEditada, 0, 0);
    filaAbajo->addWidget(BEditar, 0, 1, 2, 1);
    filaAbajo->addWidget(LSesEditada, 1, 0);
    filaAbajo->setColumnStretch(0, 1);
    columna->addWidget(Panel3);
    connect(BEditar, &QPushButton::clicked, this, &TFormInfoSesion::BEditarClick);

    // The band row on the text page is shown only when bands are in use; this is decided once,
    // when the panel is built.
    const bool bandas = UsarBandas != 0;
    LMarcoTexto->setVisible(bandas);
    wwDBComboBoxMarcoTexto->setVisible(bandas);

    // Only a notice without a field is passed on: one that names a field concerns a value in the
    // record, not a move to another.
    DataSourceSinColocar.onDataChange = [this](dbase::Field *campo) {
        if (!campo)
            DataSourceSinColocarDataChange();
    };
}

QSize TFormInfoSesion::sizeHint() const
{
    // Docked beside the timetables, it asks the panel for no more than its
    // narrowest width: its pages scroll.
    return {220, QWidget::sizeHint().height()};
}

TFormInfoSesion::~TFormInfoSesion()
{
    // Closed in the body, while the members the table may notify still exist.
    TablaSinColocar.close();
}

QWidget *TFormInfoSesion::crearPaginaSesion()
{
    // paginaDesplazable fills in contenido, the parent of the controls created here; the page
    // returned is only the frame around it.
    QWidget *contenido = nullptr;
    QWidget *pagina = paginaDesplazable("TabSesion", contenido);
    auto *g = new QGridLayout(contenido);
    labNomAsg = EtiquetaSesion(contenido, "labNomAsg", QStringLiteral("Asig:"));
    labProf = EtiquetaSesion(contenido, "labProf", QStringLiteral("Prof:"));
    labGrup = EtiquetaSesion(contenido, "labGrup", QStringLiteral("Grupo:"));
    labAula = EtiquetaSesion(contenido, "labAula", QStringLiteral("Aula:"));
    labConex = EtiquetaSesion(contenido, "labConex", QStringLiteral("Conex:"));
    labConexFlex = EtiquetaSesion(contenido, "labConexFlex", QStringLiteral("Conex. flex:"));
    labBanda = EtiquetaSesion(contenido, "labBanda", QStringLiteral("Marco:"));
    labProfVar = EtiquetaSesion(contenido, "labProfVar");
    labAulaVar = EtiquetaSesion(contenido, "labAulaVar");
    labses = EtiquetaSesion(contenido, "labses");
    labdh = EtiquetaSesion(contenido, "labdh");
    QFont negrita = labNomAsg->font();
    negrita.setBold(true);
    labNomAsg->setFont(negrita);
    g->addWidget(labNomAsg, 0, 0, 1, 3);
    g->addWidget(labProf, 1, 0);
    g->addWidget(labGrup, 1, 1);
    g->addWidget(labAula, 1, 2);
    g->addWidget(labProfVar, 2, 0);
    g->addWidget(labAulaVar, 2, 1, 1, 2);
    g->addWidget(labConex, 3, 0);
    g->addWidget(labConexFlex, 3, 1);
    g->addWidget(labBanda, 3, 2);
    g->addWidget(labses, 4, 0, 1, 3);
    g->addWidget(labdh, 5, 0, 1, 3);

    LReasignar = EtiquetaSesion(contenido, "LReasignar", QStringLiteral("Reasignar a:"));
    wwDBLookupComboDlgProfesLib = EditConSelector(contenido, "wwDBLookupComboDlgProfesLib", ListaProfesLib);
    wwDBLookupComboDlgGruposLib = EditConSelector(contenido, "wwDBLookupComboDlgGruposLib", ListaGruposLib);
    wwDBLookupComboDlgAulasLib = EditConSelector(contenido, "wwDBLookupComboDlgAulasLib", ListaAulasLib);
    g->addWidget(LReasignar, 6, 0, 1, 3);
    g->addWidget(wwDBLookupComboDlgProfesLib, 7, 0);
    g->addWidget(wwDBLookupComboDlgGruposLib, 7, 1);
    g->addWidget(wwDBLookupComboDlgAulasLib, 7, 2);
    // Focus changes in these plain line edits reach the panel through eventFilter, which stores
    // the current session and, for the room box, prepares the list of rooms.
    for (QLineEdit *combo : {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib})
        combo->installEventFilter(this);

    BLimpiar = BotonSesion(contenido, "BLimpiar", QStringLiteral("&Limpiar"));
    BBuscaSesion = BotonSesion(contenido, "BBuscaSesion", QStringLiteral("&Buscar"));
    BDisgregar = BotonSesion(contenido, "BDisgregar", QStringLiteral("&Disgregar"));
    BCopiar = BotonSesion(contenido, "BCopiar", QStringLiteral("&Copiar"));
    BQuitar = BotonSesion(contenido, "BQuitar", QStringLiteral("&Quitar"));
    BPoner = BotonSesion(contenido, "BPoner", QStringLiteral("&Poner"));
    g->addWidget(BLimpiar, 8, 0);
    g->addWidget(BBuscaSesion, 8, 1);
    g->addWidget(BDisgregar, 8, 2);
    g->addWidget(BCopiar, 9, 0);
    g->addWidget(BQuitar, 9, 1);
    g->addWidget(BPoner, 9, 2);
    connect(BLimpiar, &QPushButton::clicked, this, &TFormInfoSesion::BLimpiarClick);
    connect(BBuscaSesion, &QPushButton::clicked, this, &TFormInfoSesion::BBuscaSesionClick);
    connect(BDisgregar, &QPushButton::clicked, this, &TFormInfoSesion::BDisgregarClick);
    connect(BCopiar, &QPushButton::clicked, this, &TFormInfoSesion::BCopiarClick);
    connect(BQuitar, &QPushButton::clicked, this, &TFormInfoSesion::BQuitarClick);
    connect(BPoner, &QPushButton::clicked, this, &TFormInfoSesion::BPonerClick);

    LDistribucion = EtiquetaSesion(contenido, "LDistribucion", QStringLiteral("Distribuci\u00F3n de las sesiones"));
    // The leading :: is needed because the member DGConex hides the class of the same name.
    DGConex = new ::DGConex(VentanaSesion::InfoSesion, contenido);
    DGConex->setObjectName(QStringLiteral("DGConex"));
    g->addWidget(LDistribucion, 10, 0, 1, 3);
    g->addWidget(DGConex, 11, 0, 1, 3, Qt::AlignLeft);
    connect(DGConex, &::DGConex::sesionElegida, this, &TFormInfoSesion::Actualizar);
    connect(DGConex, &::DGConex::dobleClic, this, &TFormInfoSesion::DGConexDblClick);

    LSesSinColocar = EtiquetaSesion(contenido, "LSesSinColocar", QStringLiteral("Sesiones sin colocar"));
    // The grid is tied to the table before the table is open; it has nothing to show until
    // recargarSinColocar creates and fills it.
    DBGridSinColocar = new RejillaInforme(contenido, "DBGridSinColocar", TablaSinColocar,
                                          {{"NUM", 3}, {"ASIG", 5}, {"PROF", 5}, {"GRUP", 5}, {"AULA", 5},
                                           {"SESION", 3}, {"TIPO", 2}, {"CON", 3}, {"CONFLEX", 3}, {"NIVELCON", 3}});
    const std::pair<const char *, const char *> titulos[] = {
        {"NUM", "N\xBA"},   {"ASIG", "Asig"}, {"PROF", "Prof"}, {"GRUP", "Grupo"},   {"AULA", "Aula"},
        {"SESION", "Ses"}, {"TIPO", "Tipo"}, {"CON", "Con"},   {"CONFLEX", "ConF"}, {"NIVELCON", "NivC"}};
    // The titles are Windows-1252 bytes, as the \xBA in the first one shows, so they are decoded
    // like the stored texts.
    for (const auto &[campo, titulo] : titulos)
        DBGridSinColocar->modelo().ponerTitulo(campo, fromCp1252(titulo));
    // Mouse events of a scrolling view go to its viewport, so a filter on the grid itself would
    // not see the button being released.
    DBGridSinColocar->viewport()->installEventFilter(this);
    g->addWidget(LSesSinColocar, 12, 0, 1, 3);
    g->addWidget(DBGridSinColocar, 13, 0, 1, 3);
    // The list takes whatever height is left over, and the rows above it keep their own.
    g->setRowStretch(13, 1);
    return pagina;
}

QWidget *TFormInfoSesion::crearPaginaTexto()
{
    QWidget *contenido = nullptr;
    QWidget *pagina = paginaDesplazable("TabTextoLibre", contenido);
    auto *g = new QGridLayout(contenido);
    const CajasTextoLibre cajas = CrearCajasTextoLibre(contenido, g, "DBLookupComboDlgTexto", ListaProfesTexto,
                                                       ListaGruposTexto, ListaAulasTexto);
    DBLookupComboDlgTexto = cajas.Lineas;
    for (int i = 0; i < 5; ++i) {
        CajaTexto *caja = DBLookupComboDlgTexto[std::size_t(i)];
        // The index i is captured by value in the second connection, so each box reports its own
        // line number, 0 to 4, when it loses the focus.
        connect(caja, &CajaTexto::desplegada, this, &TFormInfoSesion::DBLookupComboDlgTextoDropDown);
        connect(caja, &CajaTexto::abandonada, this, [this, i] { DBLookupComboDlgTextoExit(i); });
    }
    LPonerEn = cajas.PonerEn;
    wwDBLookupComboDlgProfesTexto = cajas.Prof;
    wwDBLookupComboDlgGruposTexto = cajas.Grupo;
    wwDBLookupComboDlgAulasTexto = cajas.Aula;
    // CrearCajasTextoLibre returns the next free grid row, and the rows below continue from there.
    int fila = cajas.Fila;
    LMarcoTexto = EtiquetaSesion(contenido, "LMarcoTexto", QStringLiteral("Marco:"));
    wwDBComboBoxMarcoTexto = new QComboBox(contenido);
    wwDBComboBoxMarcoTexto->setObjectName(QStringLiteral("wwDBComboBoxMarcoTexto"));
    // The position of each entry equals the band it names, so currentIndex and setCurrentIndex can
    // work with the band number directly.
    wwDBComboBoxMarcoTexto->addItems({QStringLiteral("0"), QStringLiteral("1")});
    g->addWidget(LMarcoTexto, fila, 0);
    g->addWidget(wwDBComboBoxMarcoTexto, fila++, 1);

    BCopiarTexto = BotonSesion(contenido, "BCopiarTexto", QStringLiteral("&Copiar"));
    BLimpiarTexto = BotonSesion(contenido, "BLimpiarTexto", QStringLiteral("&Limpiar"));
    BPonerTexto = BotonSesion(contenido, "BPonerTexto", QStringLiteral("&Poner"));
    BQuitarTexto = BotonSesion(contenido, "BQuitarTexto", QStringLiteral("&Quitar"));
    auto *botones = new QHBoxLayout;
    for (QPushButton *b : {BCopiarTexto, BLimpiarTexto, BPonerTexto, BQuitarTexto})
        botones->addWidget(b);
    g->addLayout(botones, fila++, 0, 1, 3);
    g->setRowStretch(fila, 1);
    g->setColumnStretch(2, 1);
    connect(BCopiarTexto, &QPushButton::clicked, this, &TFormInfoSesion::BCopiarTextoClick);
    connect(BLimpiarTexto, &QPushButton::clicked, this, &TFormInfoSesion::BLimpiarTextoClick);
    connect(BPonerTexto, &QPushButton::clicked, this, &TFormInfoSesion::BPonerTextoClick);
    connect(BQuitarTexto, &QPushButton::clicked, this, &TFormInfoSesion::BQuitarTextoClick);
    return pagina;
}

// The events are only observed: the base class returns false, so the box or the list still handles
// them as usual.
bool TFormInfoSesion::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == wwDBLookupComboDlgAulasLib)
            wwDBLookupComboDlgAulasLibEnter();
        else if (objeto == wwDBLookupComboDlgProfesLib || objeto == wwDBLookupComboDlgGruposLib)
            CombosLibEnter();
    } else if (evento->type() == QEvent::MouseButtonRelease && objeto == DBGridSinColocar->viewport()) {
        DBGridSinColocarMouseUp();
    }
    return QWidget::eventFilter(objeto, evento);
}

void TFormInfoSesion::TraducirTextos()
{
    TraducirListasSesion({ListaProfesLib, ListaGruposLib, ListaAulasLib, ListaProfesTexto, ListaGruposTexto,
                          ListaAulasTexto},
                         DBLookupComboDlgTexto);
    ListaAulasLib->Tag = 1;
}

void TFormInfoSesion::abrirTablas()
{
    if (DataMod)
        AbrirListasSesion({&DataMod->TablaNomAsgList, &DataMod->TablaProfList, &DataMod->TablaGrupList,
                           &DataMod->TablaAulaList, &DataMod->TablaTextosCelda, &DataMod->TablaSTOcup});
}

// Decides whether the panel offers placing, removing, reassigning, free texts and the list of
// unplaced sessions. It is false when no timetable window is open.
bool TFormInfoSesion::enPaginaHorario() const
{
    const TMarcoSoluc *marco = marcoActual();
    return marco && marco->Vista() >= 1;
}

// Refreshes the whole panel from the shared indices. Methods that change an index call it
// afterwards; calling it twice gives the same result.
void TFormInfoSesion::Actualizar()
{
    abrirTablas();
    // The current session comes first. The stored one stands in for it only when no text is
    // current either, so a cell holding just a text does not show an unrelated session.
    if (SesionActual >= 0)
        SesionMostrada = SesionActual;
    else if (SesionEditada >= 0 && TextoActual == -1)
        SesionMostrada = SesionEditada;
    else
        SesionMostrada = -1;
    // Both pages may be refilled in one pass. MostrarSesion then runs second, so the edit button,
    // which the two share, ends up as the session needs it.
    if (TextoActual >= 0 || TextoEditado >= 0)
        MostrarTexto();
    if (SesionMostrada >= 0)
        MostrarSesion();
    // The text page comes up only when there is a text and no session to show. If this changes the
    // page, currentChanged refills it once more.
    PageControl->setCurrentWidget(SesionMostrada >= 0 || (TextoActual == -1 && TextoEditado == -1) ? TabSesion
                                                                                                    : TabTextoLibre);
    // Without a current session there is no distribution to draw, and the list of unplaced
    // sessions is left as it is.
    if (SesionActual == -1) {
        DGConex->hide();
        return;
    }
    DGConex->Preparar(SesionActual);
    // Skipped while the user moves through the list: refilling it would take the cursor back to
    // the first row.
    if (RecargarSinColocar == 1)
        recargarSinColocar();
}

// Works in two passes: first it empties and disables everything, then it fills and enables what
// the case allows. An early return therefore leaves controls disabled, not in the state of the
// session shown before.
void TFormInfoSesion::MostrarSesion()
{
    // The stored session's fields follow SesionEditada, while the labels below describe
    // SesionActual; the two can be different sessions.
    CargarCamposSesion(SesionEditada >= 0 ? SesionEditada : -1);
    for (QLabel *l : {labNomAsg, labProf, labGrup, labAula, labConex, labConexFlex, labBanda, labProfVar, labAulaVar,
                      labses, labdh})
        l->clear();
    QLineEdit *combos[] = {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib};
    for (QLineEdit *c : combos) {
        c->clear();
        c->setEnabled(false);
    }
    for (QPushButton *b : {BLimpiar, BDisgregar, BCopiar, BQuitar, BPoner, BEditar})
        b->setEnabled(false);

    const Sesion *s = SesionActual >= 0 ? ObtenerSesion(SesionActual) : nullptr;
    if (s) {
        // The index is tested against both the fixed limit and the real size of the list; if it
        // fails either, the subject label stays empty.
        if (s->NomAsg >= 0 && s->NomAsg < MaxNomAsgs && std::size_t(s->NomAsg) < NomAsgs.size())
            labNomAsg->setText(fieldText(NomAsgs[std::size_t(s->NomAsg)].ABREV));
        // For a teacher or room still to be chosen, the label shows the one chosen so far, if
        // there is one.
        labProf->setText(abrevElegida(Profes, s->Prof, s->ProfElegido));
        labAula->setText(abrevElegida(Aulas, s->Aula, s->AulaElegida));
        labGrup->setText(AbrevSesion(Grupos, s->Grupo));
        labConex->setText(numeroCon(s->NCON));
        labConexFlex->setText(numeroCon(s->NCONFLEX));
        labBanda->setText(QString::number(s->Banda));
        wwDBLookupComboDlgProfesLib->setText(AbrevSesion(Profes, s->ProfReasignado));
        wwDBLookupComboDlgGruposLib->setText(AbrevSesion(Grupos, s->GrupoReasignado));
        wwDBLookupComboDlgAulasLib->setText(AbrevSesion(Aulas, s->AulaReasignada));
        labdh->setText(fromCp1252(DiaHoraSesion(s->Inicio)));
        const QByteArray titulo = s->Desagregada
            ? TextoTraducido("SSesActDisg", "Sesi\xF3n actual disgregada - Duraci\xF3n :")
            : TextoTraducido("SSesAct", "Sesi\xF3n actual - Duraci\xF3n :");
        labses->setText(fromCp1252(titulo + ' ' + DuracionSesion(*s)));
        // The asterisk marks a teacher left open, even when labProf already shows the chosen one.
        if (s->Prof == Indeterminado)
            labProfVar->setText(QStringLiteral("*"));
        // A room left open is explained by the rooms of the session's subject line, joined with a
        // blank after each. ObtenerAsig is not called for a session with a fixed room.
        if (const Asig *linea = s->Aula == Indeterminado ? ObtenerAsig(s->Asig) : nullptr) {
            QString aulas;
            for (const auto &aula : linea->AULA)
                aulas += fieldText(aula) + u' ';
            labAulaVar->setText(aulas);
        }
    }

    // Enabled before the frame is examined and disabled again further down when the view shown is
    // not a timetable.
    TabTextoLibre->setEnabled(true);
    const TMarcoSoluc *marco = marcoActual();
    if (!marco)
        return;
    const bool editor = editorSesion() != nullptr;
    // Outside the timetables there is no cell to act on, so only clearing, copying and editing
    // remain, and the text page is closed.
    if (!enPaginaHorario()) {
        TabTextoLibre->setEnabled(false);
        BLimpiar->setEnabled(s || SesionEditada >= 0);
        BCopiar->setEnabled(s != nullptr);
        BEditar->setEnabled(SesionEditada >= 0 && editor);
        return;
    }
    if (s) {
        for (QPushButton *b : {BLimpiar, BCopiar, BPoner})
            b->setEnabled(true);
        // Only a placed session can be removed; Inicio is negative while it has no place.
        BQuitar->setEnabled(s->Inicio >= 0);
        // Splitting needs more than one unit and no flexible connection: a session of one unit has
        // nothing to split.
        BDisgregar->setEnabled(s->Unidades > 1 && s->NCONFLEX == std::int16_t(Ninguno));
        for (QLineEdit *c : combos)
            c->setEnabled(true);
    }
    // A stored session is enough to allow placing, because BPonerClick takes it as the current one
    // when there is none.
    if (SesionEditada >= 0) {
        BEditar->setEnabled(editor);
        BPoner->setEnabled(true);
        BLimpiar->setEnabled(true);
    }
}

void TFormInfoSesion::recargarSinColocar()
{
    const bool visible = enPaginaHorario();
    DBGridSinColocar->setVisible(visible);
    LSesSinColocar->setVisible(visible);
    if (!visible)
        return;
    // Set before the table is touched. Filling and reopening it moves its cursor, and each move
    // would otherwise replace SesionActual and call Actualizar again.
    LlenandoSinColocar = 1;
    // Qt keeps override cursors on a stack, so each one set needs its restore; database errors are
    // caught below so that the closing steps still run.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TablaSinColocar.disableControls();
    try {
        AbrirTablaSinColocar(TablaSinColocar);
        if (TablaEntidad)
            LlenarSinColocar(TablaSinColocar, *TablaEntidad, IndiceEntidad);
        TablaSinColocar.close();
        TablaSinColocar.open();
        // These columns stay in the records for the code to read but are not shown. This is done
        // after opening, when the fields are there to be found.
        for (const char *oculto : {"ASIGL", "PROFR", "GRUPR", "AULAR", "DIAHORA"})
            TablaSinColocar.fieldByName(oculto).setVisible(false);
        TablaSinColocar.first();
    } catch (const dbase::DatabaseError &error) {
        // A closed table makes DataSourceSinColocarDataChange return at once, so a half-filled
        // list selects nothing.
        TablaSinColocar.close();
        AvisarErrorTabla(error);
    }
    // The controls are enabled before the flag is lowered, so a notice sent on enabling them is
    // still ignored.
    TablaSinColocar.enableControls();
    LlenandoSinColocar = 0;
    QApplication::restoreOverrideCursor();
}

// Makes the session on the list's current row the current one. An empty table is skipped because
// it has no record whose POSICION could be read.
void TFormInfoSesion::DataSourceSinColocarDataChange()
{
    if (LlenandoSinColocar == 1 || !TablaSinColocar.isActive() || TablaSinColocar.isEmpty())
        return;
    // Has to come before Actualizar, which would otherwise refill the very table whose row has
    // just changed.
    DBGridSinColocarRowChanged();
    SesionActual = TablaSinColocar.fieldByName("POSICION").asInt();
    Actualizar();
}

void TFormInfoSesion::DBGridSinColocarRowChanged()
{
    RecargarSinColocar = 0;
}

void TFormInfoSesion::DBGridSinColocarMouseUp()
{
    // From here on Actualizar may refill the list again.
    RecargarSinColocar = 1;
}

// Works on SesionMostrada, not on SesionActual, so callers set that index first. It passes the
// texts of the reassignment boxes together with the labels of the session's own teacher, group and
// room, so those have to be up to date.
void TFormInfoSesion::aplicarReasignacion()
{
    AplicarReasignacion(SesionMostrada,
                        {wwDBLookupComboDlgProfesLib->text(), wwDBLookupComboDlgGruposLib->text(),
                         wwDBLookupComboDlgAulasLib->text()},
                        {labProf->text(), labGrup->text(), labAula->text()}, VentanaSesion::InfoSesion);
}

// Forgets the selection only: the sessions themselves are not changed or removed from the
// timetable.
void TFormInfoSesion::BLimpiarClick()
{
    SesionAPoner = SesionMostrada = SesionEditada = SesionActual = -1;
    // A zero in the first byte is enough to make each of these texts empty.
    for (char *campo : {CamposSesion.Aula, CamposSesion.Prof, CamposSesion.Grup, CamposSesion.Asig,
                        CamposSesion.ProfVar, CamposSesion.AulaVar})
        campo[0] = '\0';
    MostrarSesion();
    DGConex->hide();
}

// The request has three outcomes: no answer leaves everything as it was, false only applies the
// reassignment, and true applies it and then searches.
void TFormInfoSesion::BBuscaSesionClick()
{
    if (!DataMod)
        return;
    const std::optional<bool> buscar = PedirBusquedaSesion(*DataMod, this);
    if (!buscar)
        return;
    aplicarReasignacion();
    if (!*buscar)
        return;
    // With no session shown the search starts at 0. One that finds nothing returns a negative
    // index, and SesionMostrada then keeps its value.
    SesionMostrada = std::max(SesionMostrada, 0);
    if (const int hallada = BuscarSesionCampos(SesionMostrada); hallada >= 0)
        SesionMostrada = hallada;
    if (const Sesion *s = ObtenerSesion(SesionMostrada))
        SesionMostrada = s->Siguiente;
    SesionActual = SesionEditada = SesionMostrada;
    Actualizar();
}

void TFormInfoSesion::BDisgregarClick()
{
    SesionMostrada = SesionActual;
    DisgregarSesion(SesionActual);
    DGConex->update();
}

void TFormInfoSesion::BCopiarClick()
{
    // All three indices are set before the reassignment, because aplicarReasignacion writes to
    // SesionMostrada.
    SesionEditada = SesionMostrada = SesionActual;
    aplicarReasignacion();
    Actualizar();
}

void TFormInfoSesion::BEditarClick()
{
    // The opposite of copying: the stored session and text become the current ones, and Actualizar
    // then shows them.
    SesionActual = SesionEditada;
    TextoActual = TextoEditado;
    Actualizar();
}

void TFormInfoSesion::BQuitarClick()
{
    TMarcoSoluc *marco = marcoActual();
    // Nothing is removed unless there is a frame, an owner table, a selected cell and a current
    // session; the && and || chain stops before CeldaActual is asked of a null frame.
    int dia = 0, slot = 0, titular = 0;
    if (!marco || !marco->TablaEntidadActual() || !marco->CeldaActual(dia, slot, titular) || SesionActual < 0)
        return;
    const std::vector<Entidad> &tabla = *marco->TablaEntidadActual();
    // The text of the cell is looked up along with the session, so that both count as stored
    // afterwards.
    TextoEditado = BuscarTextoLibre(dia, slot, tabla, titular);
    SesionEditada = SesionActual;
    // The slot returned is where the session started; it goes into the undo note, which could not
    // be made from the session once it has been taken out.
    const int origen = QuitarSesion(tabla, titular, dia, slot, MarcoPulsado, SesionEditada);
    CargarCamposSesion(SesionEditada);
    marco->AnotarDeshacer(SesionEditada, -1, origen, -1);
    ++NumPasos;
    marco->Refrescar();
    // The removed session becomes the current one, so the user can pick another cell and place it
    // at once.
    SesionActual = SesionEditada;
    Actualizar();
}

// Places the current session. If the reassignment boxes agree with the session, this is an
// ordinary placement; if they differ, the ring is taken out, reassigned and put back where it was,
// and a refusal restores it with its old entities.
void TFormInfoSesion::BPonerClick()
{
    TMarcoSoluc *marco = marcoActual();
    // CeldaActual writes the selected cell and its owner straight into the panel's own variables,
    // which the removal below and the text methods use.
    if (!marco || !marco->TablaEntidadActual() || !marco->CeldaActual(DiaCelda, HoraCelda, IndiceEntidad))
        return;
    // Actualizar has to run here, before the boxes are read: it fills them with the reassignments
    // of the session just taken over.
    if (SesionActual == -1 && SesionEditada >= 0) {
        SesionActual = SesionEditada;
        Actualizar();
    }
    const std::int32_t t = BuscarEntidad(Profes, toCp1252(wwDBLookupComboDlgProfesLib->text()), -1);
    const std::int32_t g = BuscarEntidad(Grupos, toCp1252(wwDBLookupComboDlgGruposLib->text()), -1);
    const std::int32_t a = BuscarEntidad(Aulas, toCp1252(wwDBLookupComboDlgAulasLib->text()), -1);
    const Sesion *s = SesionActual >= 0 ? ObtenerSesion(SesionActual) : nullptr;
    if (!s)
        return;
    // All three entities equal to those stored means the user changed nothing, so the work is left
    // to the frame's own place command.
    if (s->ProfReasignado == t && s->GrupoReasignado == g && s->AulaReasignada == a) {
        SesionMostrada = SesionActual;
        aplicarReasignacion();
        marco->MPonerClick();
        SesionActual = SesionEditada;
    } else {
        // A session with no place has no start to return to, so the exchange of entities on the
        // spot does not apply to it.
        if (s->Inicio == -1)
            return;
        // The ring goes out and comes back at its start with the new
        // teacher, group or room: one undo step that takes it from there.
        const std::vector<PiezaGuardada> antes = guardarAnillo(SesionActual);
        const int inicio = QuitarSesion(*marco->TablaEntidadActual(), IndiceEntidad, DiaCelda, HoraCelda,
                                        MarcoPulsado, SesionActual);
        // The old entities go back before the ring is placed and its quota taken, so that both
        // calls work with the teacher, group and room it had.
        const auto reponer = [&] {
            restaurarAnillo(antes);
            ColocarAnillo(SesionActual, inicio);
            TomarCupoAnillo(SesionActual);
            MostrarSesion();
        };
        SesionMostrada = SesionActual;
        aplicarReasignacion();
        if (inicio < 0 || !EmpezarColocacionMano()) {
            reponer();
            return;
        }
        AnotarMovimientoMano(UltimaPiezaAnillo(SesionActual), -1, inicio);
        // The ring taken out is the one placed again, whatever was stored.
        SesionAPoner = SesionEditada = SesionActual;
        // The index is checked against the list, because a stored text index may be -1 or past the
        // end.
        if (TextoEditado >= 0 && TextoEditado < int(TextosLibres.size()))
            TextoAPoner = TextosLibres[std::size_t(TextoEditado)];
        // The start counts half-hour style slots of 2 * NumHoras per day: with NumHoras at 7 a day
        // has 14, and start 31 is day 2, slot 3, since 31 = 2 * 14 + 3.
        const int r = PonerSesion(inicio / (2 * NumHoras), inicio % (2 * NumHoras));
        // The ring is already out at this point, so returning without reponer would leave it with
        // no place.
        if (r == PonerRechazado) {
            reponer();
            return;
        }
        // When the placement pushed other sessions out, the installed generation is started for
        // them.
        if (r == PonerConDesplazadas)
            LanzarGeneracionInstalada("PonerDesplazadas");
        DepurarTextosLibres();
        marco->Refrescar();
    }
    Actualizar();
}

// Entering a reassignment box also stores the current session, so what is typed next refers to a
// session that is both current and stored.
void TFormInfoSesion::CombosLibEnter()
{
    if (SesionActual >= 0)
        SesionEditada = SesionActual;
}

// The room list depends on the cell pressed, so it is prepared at each entry and not once when the
// panel is built.
void TFormInfoSesion::wwDBLookupComboDlgAulasLibEnter()
{
    CombosLibEnter();
    if (DataMod)
        LlenarAulasLibres(*DataMod, IndiceSlot(DiaPulsado, HoraPulsada));
}

// The table is recognised by its address, so tabla has to be one of the three global vectors; any
// other leaves the boxes alone.
void TFormInfoSesion::mostrarTitularActual(const std::vector<Entidad> &tabla, int indice)
{
    QLineEdit *caja = &tabla == &Profes ? wwDBLookupComboDlgProfesTexto
        : &tabla == &Grupos             ? wwDBLookupComboDlgGruposTexto
        : &tabla == &Aulas              ? wwDBLookupComboDlgAulasTexto
                                        : nullptr;
    if (caja)
        caja->setText(AbrevSesion(tabla, indice));
}

void TFormInfoSesion::MostrarTexto()
{
    CargarCamposTexto(TextoEditado >= 0 ? TextoEditado : -1);
    for (CajaTexto *caja : DBLookupComboDlgTexto)
        caja->setEditText({});
    for (QPushButton *b : {BLimpiarTexto, BCopiarTexto, BPonerTexto, BQuitarTexto})
        b->setEnabled(false);
    for (QLineEdit *c : {wwDBLookupComboDlgProfesTexto, wwDBLookupComboDlgGruposTexto, wwDBLookupComboDlgAulasTexto})
        c->clear();
    if (TablaEntidad)
        mostrarTitularActual(*TablaEntidad, IndiceEntidad);

    // Showing this page with no text at all takes a new entry and puts one blank in its first
    // line. If there is no room for it the index stays -1, which leads to the notice below.
    if (TextoActual < 0 && TextoEditado == -1) {
        TextoActual = NuevoTextoLibre();
        if (TextoActual >= 0)
            setField(TextosLibres[std::size_t(TextoActual)].Lineas[0], " ");
    }
    if (TextoActual == -1 && TextoEditado == -1) {
        AvisarLimiteTextosLibres();
        return;
    }
    if (TextoActual >= 0 && TextoActual < MaxTextosLibres && std::size_t(TextoActual) < TextosLibres.size()) {
        const TextoLibre &t = TextosLibres[std::size_t(TextoActual)];
        for (int i = 0; i < 5; ++i)
            DBLookupComboDlgTexto[std::size_t(i)]->setEditText(fromCp1252(fieldBytes(t.Lineas[i])));
        // A group's text takes the band from the group itself, so the box shows it and is locked;
        // for other owners the band comes from the text and can be changed.
        const bool deGrupo = TablaEntidad == &Grupos && IndiceEntidad >= 0 && std::size_t(IndiceEntidad) < Grupos.size();
        wwDBComboBoxMarcoTexto->setCurrentIndex(deGrupo ? Grupos[std::size_t(IndiceEntidad)].BANDAH : MarcoDeTexto(t));
        wwDBComboBoxMarcoTexto->setEnabled(!deGrupo);
        wwDBLookupComboDlgProfesTexto->setText(AbrevSesion(Profes, t.Prof));
        wwDBLookupComboDlgGruposTexto->setText(AbrevSesion(Grupos, t.Grupo));
        wwDBLookupComboDlgAulasTexto->setText(AbrevSesion(Aulas, t.Aula));
        // Done again after the text's own owners are shown, so that the owner of the timetable on
        // screen replaces the one of its kind.
        if (TablaEntidad)
            mostrarTitularActual(*TablaEntidad, IndiceEntidad);
    }
    if (TextoActual >= 0) {
        BLimpiarTexto->setEnabled(true);
        BCopiarTexto->setEnabled(true);
        BPonerTexto->setEnabled(true);
        // Only a text that sits in a cell can be removed; Slot is negative while it has no place.
        BQuitarTexto->setEnabled(TextosLibres[std::size_t(TextoActual)].Slot >= 0);
    }
    // As with sessions, a stored text is enough to allow placing; escribirTexto takes it as the
    // current one when there is none.
    if (TextoEditado >= 0) {
        BEditar->setEnabled(editorSesion() != nullptr);
        BPonerTexto->setEnabled(true);
        BLimpiarTexto->setEnabled(true);
    }
    update();
}

// Carries the five boxes into the current text and into the table of lines offered later. Empty
// boxes are skipped, so a line that was emptied is not erased here.
void TFormInfoSesion::GuardarLineasTexto()
{
    for (int i = 0; i < 5; ++i) {
        const QString caja = DBLookupComboDlgTexto[std::size_t(i)]->currentText();
        const QByteArray linea = LineaTexto(caja, i);
        if (linea.isEmpty())
            continue;
        // A line that differs from the stored text means the boxes no longer show that text, so
        // its index is dropped. The first test then stops the following lines from reading
        // TextosLibres at -1.
        if (TextoEditado >= 0 && linea != fieldBytes(TextosLibres[std::size_t(TextoEditado)].Lineas[i]))
            TextoEditado = -1;
        if (TextoActual >= 0)
            PonerLineaTexto(TextosLibres[std::size_t(TextoActual)], i, caja);
        if (DataMod)
            AnadirTextoCelda(DataMod->TablaTextosCelda, linea);
    }
}

// Runs at the start of CajaTexto::showPopup, before the list is built, so the lines saved here are
// already among those offered.
void TFormInfoSesion::DBLookupComboDlgTextoDropDown()
{
    TextoEditado = -1;
    MostrarTexto();
    GuardarLineasTexto();
}

// Unlike GuardarLineasTexto, it writes an empty box too, so leaving a box after clearing it also
// clears that line of the current text.
void TFormInfoSesion::DBLookupComboDlgTextoExit(int caja)
{
    const QString texto = DBLookupComboDlgTexto[std::size_t(caja)]->currentText();
    if (DataMod)
        AnadirTextoCelda(DataMod->TablaTextosCelda, LineaTexto(texto, caja));
    if (TextoActual >= 0 && std::size_t(TextoActual) < TextosLibres.size())
        PonerLineaTexto(TextosLibres[std::size_t(TextoActual)], caja, texto);
}

void TFormInfoSesion::BCopiarTextoClick()
{
    // Saved before the index is copied: this call may reset TextoEditado, and Actualizar then
    // refills the boxes, which would lose lines not yet saved.
    GuardarLineasTexto();
    TextoEditado = TextoActual;
    Actualizar();
}

void TFormInfoSesion::BLimpiarTextoClick()
{
    for (CajaTexto *caja : DBLookupComboDlgTexto)
        caja->setEditText({});
    // The texts in the list are not touched. With both indices at -1, MostrarTexto takes a new
    // entry for whatever is typed next.
    TextoEditado = TextoActual = -1;
    MostrarTexto();
}

void TFormInfoSesion::BQuitarTextoClick()
{
    TMarcoSoluc *marco = marcoActual();
    int dia = 0, slot = 0, titular = 0;
    if (!marco || !marco->TablaEntidadActual() || !marco->CeldaActual(dia, slot, titular))
        return;
    const std::vector<Entidad> &tabla = *marco->TablaEntidadActual();
    // The session in the same cell is looked up so that it counts as stored; the button itself
    // takes out only the text.
    SesionEditada = SesionDeCelda(tabla, titular, dia, slot, MarcoPulsado);
    TextoEditado = BuscarTextoLibre(dia, slot, tabla, titular);
    if (TextoEditado >= 0) {
        // The entry is emptied but stays in the list, so the indices of the other texts do not
        // shift. Slot is set apart to -1 because 0 is a real cell.
        TextoLibre &t = TextosLibres[std::size_t(TextoEditado)];
        t = {};
        t.Slot = -1;
        Modificado = 1;
    }
    if (SesionEditada == -1) {
        if (TextoEditado >= 0)
            CargarCamposTexto(TextoEditado);
    } else {
        CargarCamposSesion(SesionEditada);
    }
    Actualizar();
    marco->Refrescar();
}

// Writes the boxes as a text at slot pos and returns false when nothing was placed, either because
// the owners could not be settled or because there is no room for another text.
bool TFormInfoSesion::escribirTexto(int pos)
{
    // Every owner is looked up before anything is written: one that names
    // nothing, or a pattern that stands for several, writes nothing.
    const std::optional<TitularesTexto> titulares = BuscarTitularesTexto(
        wwDBLookupComboDlgProfesTexto->text(), wwDBLookupComboDlgGruposTexto->text(), wwDBLookupComboDlgAulasTexto->text());
    if (!titulares)
        return false;
    GuardarLineasTexto();
    if (TextoActual == -1 && TextoEditado >= 0) {
        TextoActual = TextoEditado;
        Actualizar();
    }
    // A text already in this cell is overwritten. One that belongs to another slot gets a new
    // entry instead, so the same text can be put in several cells without moving the first.
    if (TextoActual == -1 || TextosLibres[std::size_t(TextoActual)].Slot != pos)
        TextoActual = NuevoTextoLibre();
    if (TextoActual == -1) {
        AvisarLimiteTextosLibres();
        return false;
    }
    TextoEditado = TextoActual;
    TextoLibre &texto = TextosLibres[std::size_t(TextoActual)];
    EscribirTextoLibre(texto, pos, *titulares, DBLookupComboDlgTexto);
    // Same rule as in MostrarTexto: a group imposes its own band. Otherwise the chosen index
    // counts, with -1, nothing chosen, taken as 0.
    const bool deGrupo = TablaEntidad == &Grupos && IndiceEntidad >= 0 && std::size_t(IndiceEntidad) < Grupos.size();
    PonerMarcoTexto(texto, deGrupo ? Grupos[std::size_t(IndiceEntidad)].BANDAH
                                   : std::max(wwDBComboBoxMarcoTexto->currentIndex(), 0));
    return true;
}

void TFormInfoSesion::BPonerTextoClick()
{
    // The inverse of the division in BPonerClick: with NumHoras at 7, day 2 and slot 3 give 2 * 14
    // + 3 = 31. A negative result or one above 279 is not written.
    const int pos = DiaCelda * NumHoras * 2 + HoraCelda;
    if (pos < 0 || pos > 279)
        return;
    if (!escribirTexto(pos))
        return;
    MostrarTexto();
    if (TMarcoSoluc *marco = marcoActual())
        marco->Refrescar();
}

// Null when the panel is not open, since qobject_cast passes a null pointer through; unlike
// InfoSesion it does not create one.
TFormInfoSesion *InfoSesionAbierta()
{
    return qobject_cast<TFormInfoSesion *>(FormInfoSesion.data());
}

// Returns the open panel or builds it on first use. The main window is its parent and deletes it,
// so callers should not keep the reference beyond the panel's life.
TFormInfoSesion &InfoSesion()
{
    if (TFormInfoSesion *info = InfoSesionAbierta())
        return *info;
    auto *info = new TFormInfoSesion(MainForm);
    // Set before docking, so that code reached from AcoplarInfo finds this panel and does not
    // build a second one.
    FormInfoSesion = info;
    if (MainForm)
        MainForm->AcoplarInfo(*info);
    return *info;
}

void MostrarSesionEditadaEnInfo()
{
    // Static because its address is handed over and has to stay valid after this function returns.
    static SesionEditadaEnInfo servicios;
    setServiciosInfoSesion(&servicios);
}
