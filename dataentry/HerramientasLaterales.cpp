// The side tools docked beside the data pages, one at a time: the time
// preferences of the current row, the colours of the current subject name and
// the current connection's tool.

#include "dataentry/ComunDatos.h"
#include "dataentry/Datos.h"
#include "dataentry/FormColorNomAsg.h"
#include "dataentry/FormDistriConex.h"
#include "dataentry/ListaConexiones.h"

#include "shell/ErrorAplicacion.h"
#include "shell/FormColor.h"
#include "shell/FormPref.h"
#include "shell/Main.h"
#include "shell/MarcosTrabajo.h"

#include "core/Estructura.h"
#include "core/Textos.h"
#include "core/Tablas.h"

#include "platform/Conversion.h"
#include "platform/dbase/TableModel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// Takes the addresses of the guarded pointers: a tool not yet created, or already destroyed, reads
// as null and is passed over.
void ocultar(std::initializer_list<QPointer<QWidget> *> herramientas)
{
    for (QPointer<QWidget> *h : herramientas)
        if (*h)
            (*h)->hide();
}

bool paginaConPreferencias(PaginaMarco pagina)
{
    // A page added here also needs its case in CargarPrefFila, or the tool would open there with
    // no row to show.
    switch (pagina) {
    case PaginaMarco::TabProfes:
    case PaginaMarco::TabGrupos:
    case PaginaMarco::TabAulas:
    case PaginaMarco::TabAsig:
    case PaginaMarco::TabPGA: return true;
    default: return false;
    }
}

// The colour texts of the row are numbers or empty; ConversionError names
// the first that is neither.
void comprobarColores(dbase::Table &tabla)
{
    for (const char *campo : {"COLORFONDO", "COLORFUENT"}) {
        const QByteArray valor = tabla.fieldByName(campo).asBytes().trimmed();
        // Called for its exception alone; the number is dropped. "255" and an empty text pass,
        // "abc" throws.
        if (!valor.isEmpty())
            StrToInt(fromCp1252(valor));
    }
}

// The room column of a line the grid's cursor stands on: AULA0 to AULA4 by
// the field of the current column, whatever its place; 0 on any other.
int columnaAula(const QTableView *grid)
{
    // Without a grid, or with a model of another kind, the answer is 0, as it is for a cell
    // outside the room columns.
    const auto *modelo = grid ? qobject_cast<const dbase::TableModel *>(grid->model()) : nullptr;
    const int columna = grid ? grid->currentIndex().column() : -1;
    if (!modelo || columna < 0 || columna >= modelo->columnCount())
        return 0;
    const QByteArray campo = modelo->fieldAt(columna).name();
    // AULA3 gives 3. AULA0 gives 0 as well, so a caller cannot tell it from a column that is no
    // room.
    for (int k = 0; k < 5; ++k)
        if (campo == "AULA" + QByteArray::number(k))
            return k;
    return 0;
}

} // namespace

// Docks the preferences tool on the pages that have one and hides the other side tools in every
// case, so that one at most is left on view.
void TMarcoDatos::MostrarPref()
{
    ocultar({&FormDistriConex, &FormColorNomAsg, &FormInfoSesion});
    if (!paginaConPreferencias(m_paginaEnVista)) {
        ocultar({&FormPref});
        return;
    }
    auto *pref = qobject_cast<TFormPref *>(FormPref.data());
    // Made at first need and kept in FormPref for later calls; if the widget has been destroyed
    // the pointer is null and a new one is made.
    if (!pref) {
        pref = new TFormPref(&m_principal);
        FormPref = pref;
    }
    m_principal.AcoplarInfo(*pref);
    TMainForm::TraducirForm(*pref);
    pref->show();
    // On the lines page the tool is shown here but not filled.
    if (m_paginaEnVista != PaginaMarco::TabAsig)
        ActualizarPref();
}

void TMarcoDatos::ActualizarPref()
{
    const TDataMod &d = dm();
    // While the tables are being loaded or checked, rows change without the user moving, so the
    // tool is not made to follow them.
    if (d.CargandoTablas || d.Comprobando)
        return;
    if (FormPref && FormPref->isVisible())
        CargarPrefFila();
}

// Chooses what the tool shows by page: a line of the lines table, the current cell of the cross
// table, or the current teacher, group or room. A break leads to the last statement, which hands
// the tool no line at all.
void TMarcoDatos::CargarPrefFila()
{
    TDataMod &d = dm();
    auto *pref = qobject_cast<TFormPref *>(FormPref.data());
    if (!pref || TablaEntidad == &d.TablaDepart)
        return;
    switch (m_paginaEnVista) {
    case PaginaMarco::TabAsig:
        if (!TablaActual || !GridActual)
            break;
        // With this option set, the four line commands are enabled again each time the preferences
        // of a line are loaded.
        if (NoNuevosNomasgProfGrupAula)
            for (OrdenEdicion o : {OrdenEdicion::SuprimirLinea, OrdenEdicion::Insertar, OrdenEdicion::DuplicarLinea,
                                   OrdenEdicion::RecuperarLinea})
                HabilitarOrden(o, true);
        CargarPrefLinea();
        return;
    case PaginaMarco::TabPGA:
        // The line of the cross table's current cell; an empty cell empties the tool.
        pref->ActualizarPref(PaginaPref::Asig, PGA.AsigEnCeldaPGA(PGA.FilaPGA, PGA.ColumnaPGA));
        return;
    case PaginaMarco::TabProfes:
    case PaginaMarco::TabGrupos:
    case PaginaMarco::TabAulas: {
        // These pages hold an entity and its lines; when the lines have the focus, the line's
        // preferences are shown in place of the entity's.
        if (FocoEnLineas) {
            CargarPrefLinea();
            return;
        }
        const PaginaPref pagina = m_paginaEnVista == PaginaMarco::TabProfes   ? PaginaPref::Prof
                                  : m_paginaEnVista == PaginaMarco::TabGrupos ? PaginaPref::Grup
                                                                               : PaginaPref::Aula;
        // The records searched must match the page handed to the tool, since the position found in
        // them is what it receives.
        const std::vector<Entidad> &registros = pagina == PaginaPref::Prof   ? Profes
                                                : pagina == PaginaPref::Grup ? Grupos
                                                                             : Aulas;
        // Stays empty when there is no open table or no row, and then -1 is passed on as no
        // record.
        QByteArray abrev;
        if (TablaEntidad)
            protegido([&] {
                if (TablaEntidad->isActive() && !TablaEntidad->isEmpty())
                    abrev = TablaEntidad->fieldByName("ABREV").asBytes().trimmed();
            });
        // A teacher or room row marked "*" has no preferences to show, so the tool is hidden; a
        // group row with the same mark is looked up like any other.
        if (abrev == "*" && pagina != PaginaPref::Grup) {
            pref->hide();
            return;
        }
        pref->ActualizarPref(pagina, abrev.isEmpty() ? -1 : BuscarEntidad(registros, abrev, -1));
        return;
    }
    default:
        break;
    }
    pref->ActualizarPref(PaginaPref::Asig, Ninguno);
}

// Goes from the table's current row to the core: reads the row's ID, then finds the position of
// the record with that ID, which is what the tool takes.
void TMarcoDatos::CargarPrefLinea()
{
    auto *pref = qobject_cast<TFormPref *>(FormPref.data());
    if (!pref || !TablaActual)
        return;
    int id = Ninguno;
    protegido([&] {
        if (TablaActual->isActive() && !TablaActual->isEmpty())
            id = TablaActual->fieldByName("ID").asInt();
    });
    int linea = Ninguno;
    // Stops at the first match. The search covers the NAsigs lines in use, not the whole capacity
    // of Asigs.
    for (int i = 0; i < NAsigs && linea == Ninguno; ++i)
        if (Asigs[std::size_t(i)].ID == id)
            linea = i;
    // When no record has the ID, the tool keeps what it was showing.
    if (linea == Ninguno)
        return;
    // The room column counts only when lines can have alternative rooms; otherwise the tool is
    // given 0, whichever cell is current.
    pref->ActualizarPref(PaginaPref::Asig, linea, AulasAlter ? columnaAula(GridActual) : 0);
}

// Shows the colour tool on the subject names page and hides it on the rest. Leaving that page does
// not bring another tool back; that is up to the method of the new page.
void TMarcoDatos::MostrarColorNomAsg()
{
    if (m_paginaEnVista != PaginaMarco::TabNomAsg) {
        ocultar({&FormColorNomAsg});
        return;
    }
    ocultar({&FormPref, &FormDistriConex, &FormInfoSesion});
    auto *color = dynamic_cast<TFormColorNomAsg *>(FormColorNomAsg.data());
    if (!color) {
        // The tool gets a function and not the table itself, so it asks the data module for it
        // each time it needs it.
        color = new TFormColorNomAsg(&m_principal, [] { return &dm().TablaNomAsg; });
        FormColorNomAsg = color;
    }
    m_principal.AcoplarInfo(*color);
    color->show();
    dbase::Table &nombres = dm().TablaNomAsg;
    // The colour texts are checked before the row is shown. A bad one gives a message and leaves
    // the tool open without loading that row.
    try {
        protegido([&] {
            if (nombres.isActive() && !nombres.isEmpty())
                comprobarColores(nombres);
        });
    } catch (const ConversionError &error) {
        MostrarErrorAplicacion(error.message());
        return;
    }
    color->MostrarFila();
}

void TMarcoDatos::MostrarDistriConex()
{
    if (m_paginaEnVista != PaginaMarco::TabConex) {
        ocultar({&FormDistriConex});
        return;
    }
    ocultar({&FormPref, &FormColorNomAsg, &FormInfoSesion});
    auto *distri = dynamic_cast<TFormDistriConex *>(FormDistriConex.data());
    if (!distri) {
        distri = new TFormDistriConex(&m_principal);
        FormDistriConex = distri;
    }
    TMainForm::TraducirForm(*distri);
    m_principal.AcoplarInfo(*distri);
    distri->show();
    // Cleared before the row is read, so that a page without a current connection does not keep
    // the word from the previous one.
    EtiquetaFlex->clear();
    QByteArray abrev;
    protegido([&abrev] {
        dbase::Table &t = dm().TablaConex;
        if (t.isActive() && !t.isEmpty())
            abrev = t.fieldByName("ABREV").asBytes().trimmed();
    });
    // With no connection on the row the tool stays on view, but nothing is loaded into it.
    if (abrev.isEmpty())
        return;
    const bool flexible = ConexionFlexible(abrev);
    // These three controls make sense for a flexible connection alone, so they come and go with
    // the row.
    for (QWidget *w : std::initializer_list<QWidget *>{distri->BOtra, distri->BOtra2, distri->CBFijarConex})
        w->setVisible(flexible);
    distri->Panel1->show();
    if (flexible)
        EtiquetaFlex->setText(texto("SFlexible", "Flexible"));
    protegido([distri] { MuestrasDeFila(*distri->ShapeMuestraConex, *distri->ShapeMuestraSolidoConex, dm().TablaConex); });
    distri->CargarConex(abrev.toInt());
}
