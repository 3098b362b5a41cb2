// The row commands of the data-entry window's grid pages: cut, copy, paste,
// delete, insert, suppress, recover, duplicate and replicate. Rows travel
// through the deposit table; every row a command adds is tied to a core
// record of its own at once, so the core stays in step without a commit.

#include "dataentry/Datos.h"

#include "dataentry/ComunDatos.h"
#include "dataentry/CursorDeGrid.h"
#include "dataentry/Deposito.h"
#include "dataentry/RegistrosReservados.h"
#include "dataentry/TiposConcierto.h"

#include "shell/ErrorAplicacion.h"
#include "shell/MarcosTrabajo.h"
#include "shell/TextosIdioma.h"

#include "database/PreguntaNombreUsado.h"

#include "core/AsignaClav.h"
#include "core/Tablas.h"

#include "platform/Mensaje.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTableView>

#include <algorithm>

namespace {

// The core table whose records the rows of a page table stand for.
enum class Nucleo { NomAsg, Asig, AsigProf, AsigDepart, Concierto, Ninguno };

// Identifies the table by address against the data module's own tables. The lines table and its
// entity-page twin TablaAsigEstruct both stand for Asig records. Null or an unlisted table gives
// Ninguno, which offers no free records.
Nucleo nucleoDe(const dbase::Table *tabla)
{
    const TDataMod &d = dm();
    if (tabla == &d.TablaNomAsg)
        return Nucleo::NomAsg;
    if (tabla == &d.TablaAsig || tabla == &d.TablaAsigEstruct)
        return Nucleo::Asig;
    if (tabla == &d.TablaAsigProf)
        return Nucleo::AsigProf;
    if (tabla == &d.TablaAsigDepart)
        return Nucleo::AsigDepart;
    if (tabla == &d.TablaConcierto)
        return Nucleo::Concierto;
    return Nucleo::Ninguno;
}

// A record is free when its ID is Ninguno. Both bounds matter: limite is the fixed maximum, while
// the vector may be shorter. i must not be negative, because it is converted to an unsigned index.
template <class R>
bool libreEn(const std::vector<R> &tabla, int i, int limite)
{
    return i < limite && std::size_t(i) < tabla.size() && tabla[std::size_t(i)].ID == Ninguno;
}

// The free records of one core table, lowest first.
class RegistrosLibres
{
public:
    explicit RegistrosLibres(Nucleo nucleo) : m_nucleo(nucleo) {}

    // Counts from record 0 whatever siguiente has already handed out. A record handed out still
    // counts as free until its ID is written.
    int cuantos() const
    {
        int n = 0;
        for (int i = 0; i < limite(); ++i)
            n += libre(i);
        return n;
    }

    // The next free record; -1 when none is left.
    int siguiente()
    {
        // The post-increment leaves m_desde past the record returned, so repeated calls give
        // distinct records even before their IDs are written. With records 0 and 2 free out of
        // three, the calls give 0, 2 and then -1.
        for (; m_desde < limite(); ++m_desde)
            if (libre(m_desde))
                return m_desde++;
        return -1;
    }

private:
    // The zero for Ninguno makes both loops of the class end at once: cuantos gives 0 and
    // siguiente gives -1.
    int limite() const
    {
        switch (m_nucleo) {
        case Nucleo::NomAsg: return MaxNomAsgs;
        case Nucleo::Asig: return MaxAsigs;
        case Nucleo::AsigProf: return MaxAsigProfs;
        case Nucleo::AsigDepart: return MaxAsigDeparts;
        case Nucleo::Concierto: return MaxConciertos;
        case Nucleo::Ninguno: break;
        }
        return 0;
    }

    bool libre(int i) const
    {
        switch (m_nucleo) {
        case Nucleo::NomAsg: return libreEn(NomAsgs, i, MaxNomAsgs);
        case Nucleo::Asig: return libreEn(Asigs, i, MaxAsigs);
        case Nucleo::AsigProf: return libreEn(AsigProfs, i, MaxAsigProfs);
        case Nucleo::AsigDepart: return libreEn(AsigDeparts, i, MaxAsigDeparts);
        case Nucleo::Concierto: return libreEn(Conciertos, i, MaxConciertos);
        case Nucleo::Ninguno: break;
        }
        return false;
    }

    Nucleo m_nucleo;
    int m_desde = 0;
};

// Whether the core has a free record for each of filas new rows of tabla;
// when not, the user is told how many rows would find none.
bool hayRegistrosPara(const dbase::Table *tabla, int filas)
{
    // Five rows with three free records give 2, the number the user is told. Commands call this
    // before touching the table, so a paste goes in whole or not at all. A table with no core
    // records refuses every positive count.
    const int faltan = filas - RegistrosLibres(nucleoDe(tabla)).cuantos();
    if (faltan <= 0)
        return true;
    AvisarSinRegistros(faltan);
    return false;
}

// Whether subject name id is taught, given as an activity or distributed.
bool nombreUsado(int id)
{
    // UltimaSesion is the last valid index, so this loop includes it, while NAsigs and NAsigProfs
    // are counts and stay excluded. A line uses a name either as its subject or as its activity.
    for (int i = 0; i <= UltimaSesion; ++i)
        if (const Sesion *s = ObtenerSesion(i); s && s->NomAsg == id)
            return true;
    for (int i = 0; i < NAsigs; ++i)
        if (const Asig *a = ObtenerAsig(i); a && (a->NomAsg == id || a->NomAsgActiv == id))
            return true;
    for (int i = 0; i < std::min(NAsigProfs, int(AsigProfs.size())); ++i)
        if (AsigProfs[std::size_t(i)].NomAsg == id)
            return true;
    return false;
}

// Commands read this before they insert, and give the new rows the number of the row the cursor
// stood on. An empty table has no row to read and gives 0.
int numeroFila(dbase::Table &tabla)
{
    if (tabla.isEmpty())
        return 0;
    return tabla.fieldByName("N").asInt();
}

// A row the user left being written is written before a command moves the table.
void escribirPendiente(dbase::Table &tabla)
{
    if (tabla.state() != dbase::Table::State::Browse)
        tabla.post();
}

// Whether the table has no rows, once a row left being written is written;
// a table that cannot tell counts as empty.
bool vaciaTrasEscribir(dbase::Table &tabla)
{
    // Starts as true so that a failure inside protegido reads as an empty table, and the caller
    // leaves the rows alone.
    bool vacia = true;
    protegido([&] {
        escribirPendiente(tabla);
        vacia = tabla.isEmpty();
    });
    return vacia;
}

// The table frozen for the scope, with the hourglass.
class Congelada
{
public:
    // Commands open a block for this object so that controls and cursor come back before they
    // repaint the grid or show anything. The destructor also runs when the work throws.
    explicit Congelada(dbase::Table &tabla) : m_tabla(tabla)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_tabla.disableControls();
    }
    ~Congelada()
    {
        m_tabla.enableControls();
        QApplication::restoreOverrideCursor();
    }
    Congelada(const Congelada &) = delete;
    Congelada &operator=(const Congelada &) = delete;

private:
    dbase::Table &m_tabla;
};

// CargandoTablas raised for the scope: the rows the window inserts are tied
// by the window, not by the new-row events.
class Cargando
{
public:
    // The flag is not a counter: the destructor sets 0 whatever stood before. Keep these scopes
    // short and do not nest them, or the inner one ends the protection of the outer.
    Cargando() { dm().CargandoTablas = 1; }
    ~Cargando() { dm().CargandoTablas = 0; }
    Cargando(const Cargando &) = delete;
    Cargando &operator=(const Cargando &) = delete;
};

} // namespace

void TMarcoDatos::conectarMenu()
{
    // Looks the action up by object name in PopupMenu1. An entry the menu lacks is skipped, so a
    // renamed action loses its command without any message.
    const auto al = [this](const char *nombre, auto orden) {
        if (auto *accion = PopupMenu1->findChild<QAction *>(QLatin1String(nombre)))
            connect(accion, &QAction::triggered, this, orden);
    };
    al("MCortar", [this] { Cortar(); });
    al("MCopiar", [this] { Copiar(); });
    al("MPegar", [this] { Pegar(); });
    al("MBorrar", [this] { Borrar(); });
    al("MInsertar", [this] { InsertarLinea(); });
    // Passing true makes the removal of a subject name in use ask first. DuplicarLinea passes
    // false for the same step.
    al("MSuprimirLinea", [this] {
        SuprimirLinea(true);
        OcultarColumnasOpcionales();
    });
    al("MRecuperarLinea", [this] { RecuperarLinea(); });
    al("MDuplicarLinea", [this] { DuplicarLinea(); });
    al("MReplicarLineaProfes", [this] { ReplicarLinea(1); });
    al("MReplicarLineaGrupos", [this] { ReplicarLinea(2); });
    al("MEnviaraDepart", [this] { MEnviaraDepartClick(); });
    al("MBuscar", [this] { MBuscarClick(); });
}

// Creates the deposit on first use and readies it for rows of the current table. On false the
// caller must stop before removing anything, since the rows would have nowhere to go.
bool TMarcoDatos::PrepararDeposito()
{
    if (!TablaDeposito)
        TablaDeposito = std::make_unique<dbase::Table>();
    try {
        PrepararArchivoDeposito(*TablaDeposito, *TablaActual);
        // Cleared only once the new file is ready. After a failure the old rows remain, and their
        // conditions must still match them by position.
        m_condicionesDeposito.clear();
        return true;
    } catch (const dbase::DatabaseError &e) {
        // The rows the deposit held stay there, to be pasted still.
        try {
            TablaDeposito->open();
        } catch (const dbase::DatabaseError &) {
        }
        MostrarErrorAplicacion(e.message());
        return false;
    }
}

// Without a deposit there is nothing to differ from, so the answer is false; depositoUtil
// therefore tests the pointer itself. A deposit or current table that is closed counts as
// different.
bool TMarcoDatos::DepositoDistinto() const
{
    if (!TablaDeposito)
        return false;
    if (!TablaDeposito->isActive() || !TablaActual || !TablaActual->isActive())
        return true;
    return EstructuraDistinta(TablaDeposito->tableDef(), TablaActual->tableDef());
}

bool TMarcoDatos::hayPaginaTabla() const
{
    return GridActual && TablaActual && TablaActual->isActive();
}

bool TMarcoDatos::depositoUtil() const
{
    return hayPaginaTabla() && TablaDeposito && !DepositoDistinto();
}

// k is the position of a row in the deposit, matching the order in which aDeposito stored them.
// Past the end it gives the conditions of an empty line, built once on first use.
const CondicionesLinea &TMarcoDatos::condicionesDeposito(std::size_t k) const
{
    static const CondicionesLinea vacias = [] {
        const Asig a = AsigVacia();
        CondicionesLinea c;
        std::copy(std::begin(a.Pref), std::end(a.Pref), c.Pref.begin());
        std::copy(std::begin(a.Cuad), std::end(a.Cuad), c.Cuad.begin());
        return c;
    }();
    return k < m_condicionesDeposito.size() ? m_condicionesDeposito[k] : vacias;
}

bool TMarcoDatos::esPaginaLineas() const
{
    return nucleoDe(TablaActual) == Nucleo::Asig;
}

// Appends the current row of TablaActual to the deposit together with one entry of conditions. The
// entry is added after the post, so a row that fails to be written leaves no stray entry and
// position k means the same row in both.
void TMarcoDatos::aDeposito()
{
    TablaDeposito->append();
    CopiarCampos(*TablaActual, *TablaDeposito);
    TablaDeposito->post();
    // The index equals the size, so this is always the empty set of conditions. Pages other than
    // the lines pages store it unchanged, which keeps one entry for each row.
    CondicionesLinea c = condicionesDeposito(m_condicionesDeposito.size());
    if (esPaginaLineas())
        if (const Asig *a = ObtenerAsig(TablaActual->fieldByName("ID").asInt()); a && a->ID != Ninguno) {
            std::copy(std::begin(a->Pref), std::end(a->Pref), c.Pref.begin());
            std::copy(std::begin(a->Cuad), std::end(a->Cuad), c.Cuad.begin());
        }
    m_condicionesDeposito.push_back(c);
}

// Inserts the deposit's current row into TablaActual as record id. The caller positions the
// deposit and makes sure, through hayRegistrosPara, that id is a real free record, because it
// indexes Asigs directly. When campo is given, that field takes valor instead of the copied value.
void TMarcoDatos::desdeDeposito(int n, int id, const CondicionesLinea &condiciones, const char *campo,
                                const QByteArray &valor)
{
    dbase::Table &tabla = *TablaActual;
    const Cargando cargando;
    tabla.insert();
    CopiarCampos(*TablaDeposito, tabla);
    // N, campo and ID are set after the copy, which would otherwise bring back the values of the
    // source row.
    tabla.fieldByName("N").setInt(n);
    if (campo)
        tabla.fieldByName(campo).setBytes(valor);
    tabla.fieldByName("ID").setInt(id);
    // The core record is filled from the row while it is still the current one, before the final
    // post, so row and record are tied in the same step.
    switch (nucleoDe(&tabla)) {
    case Nucleo::NomAsg:
        ::NomAsgAMemoria(id);
        break;
    case Nucleo::Asig: {
        // The row shows the conditions only in part: the record takes them whole.
        Asig &a = Asigs[std::size_t(id)];
        std::copy(condiciones.Pref.begin(), condiciones.Pref.end(), a.Pref);
        std::copy(condiciones.Cuad.begin(), condiciones.Cuad.end(), a.Cuad);
        AsigAMemoria(id);
        break;
    }
    case Nucleo::AsigProf:
        AsigProfAMemoria(id);
        break;
    case Nucleo::AsigDepart:
        AsigDepartAMemoria(id);
        break;
    case Nucleo::Concierto:
        ConciertoAMemoria(tabla, id);
        // The count must reach past the highest record in use: with 4 counted, record 6 raises it
        // to 7, and record 2 leaves it at 4.
        NConciertos = std::max(NConciertos, id + 1);
        break;
    case Nucleo::Ninguno:
        break;
    }
    tabla.post();
}

// Runs fila with the table standing on each selected row. fila may delete that row, as Cortar and
// Borrar do. Marks whose row no longer exists are skipped, and the table ends on volverA, or on
// its first row when volverA has gone.
void TMarcoDatos::recorrerSeleccion(const std::function<void()> &fila, dbase::Table::Bookmark volverA)
{
    dbase::Table &tabla = *TablaActual;
    for (const dbase::Table::Bookmark &marca : Seleccion(GridActual).marcas()) {
        if (!tabla.bookmarkValid(marca))
            continue;
        tabla.gotoBookmark(marca);
        fila();
    }
    if (!tabla.isEmpty() && tabla.bookmarkValid(volverA))
        tabla.gotoBookmark(volverA);
    else
        tabla.first();
}

void TMarcoDatos::Cortar()
{
    if (m_paginaEnVista == PaginaMarco::TabPGA) {
        cortarPGA();
        return;
    }
    if (!hayPaginaTabla())
        return;
    dbase::Table &tabla = *TablaActual;
    if (vaciaTrasEscribir(tabla)) {
        DesactivarEdicion();
        HabilitarOrden(OrdenEdicion::Pegar, false);
        return;
    }
    // Nothing has been removed yet, so a deposit that cannot be prepared leaves the page as it
    // was.
    if (!PrepararDeposito())
        return;
    {
        const Congelada congelada(tabla);
        protegido([&] {
            recorrerSeleccion(
                [&] {
                    // Copied first, then removed: aDeposito reads the current row and its core
                    // record, and if the copy throws the row is still there.
                    aDeposito();
                    tabla.remove();
                },
                tabla.bookmark());
        });
    }
    // The marks point at rows just removed, so they are dropped before the grid is painted again.
    Seleccion(GridActual).limpiar();
    GridActual->viewport()->update();
    HabilitarOrden(OrdenEdicion::Pegar, true);
    for (OrdenEdicion o : {OrdenEdicion::Cortar, OrdenEdicion::Copiar, OrdenEdicion::RecuperarLinea,
                           OrdenEdicion::EnviaraDepart})
        HabilitarOrden(o, false);
    ArchivoModificado = 1;
}

void TMarcoDatos::Copiar()
{
    if (m_paginaEnVista == PaginaMarco::TabPGA) {
        copiarPGA();
        return;
    }
    if (!hayPaginaTabla())
        return;
    dbase::Table &tabla = *TablaActual;
    // The row being typed is written first so that the copy takes its latest values.
    protegido([&] { escribirPendiente(tabla); });
    if (!PrepararDeposito())
        return;
    {
        const Congelada congelada(tabla);
        protegido([&] { recorrerSeleccion([this] { aDeposito(); }, tabla.bookmark()); });
    }
    HabilitarOrden(OrdenEdicion::Pegar, true);
    HabilitarOrden(OrdenEdicion::RecuperarLinea, false);
}

void TMarcoDatos::Pegar()
{
    if (m_paginaEnVista == PaginaMarco::TabPGA) {
        pegarPGA();
        return;
    }
    if (!depositoUtil())
        return;
    dbase::Table &tabla = *TablaActual;
    // The number of deposit rows is known before the first insertion, which lets the capacity
    // check cover them all.
    int filas = 0;
    protegido([&] {
        escribirPendiente(tabla);
        filas = TablaDeposito->recordCount();
    });
    if (!hayRegistrosPara(&tabla, filas))
        return;
    {
        const Congelada congelada(tabla);
        protegido([&] {
            // Every pasted row takes the number of the row the cursor was on: three rows pasted at
            // row 7 all get N 7.
            const int n = numeroFila(tabla);
            // One object serves the whole loop, so each row receives a different record.
            RegistrosLibres libres(nucleoDe(&tabla));
            std::size_t k = 0;
            for (TablaDeposito->first(); !TablaDeposito->eof(); TablaDeposito->next())
                desdeDeposito(n, libres.siguiente(), condicionesDeposito(k++));
        });
    }
    HabilitarOrden(OrdenEdicion::Pegar, true);
    GridActual->viewport()->update();
    ArchivoModificado = 1;
}

void TMarcoDatos::Borrar()
{
    if (m_paginaEnVista == PaginaMarco::TabPGA) {
        borrarPGA();
        return;
    }
    if (!hayPaginaTabla())
        return;
    dbase::Table &tabla = *TablaActual;
    if (vaciaTrasEscribir(tabla)) {
        DesactivarEdicion();
        return;
    }
    SeleccionFilas &seleccion = Seleccion(GridActual);
    // The guard also protects the call to back() below, which needs at least one mark.
    if (seleccion.vacia())
        return;
    {
        const Congelada congelada(tabla);
        protegido([&] { recorrerSeleccion([&tabla] { tabla.remove(); }, seleccion.marcas().back()); });
    }
    seleccion.limpiar();
    GridActual->viewport()->update();
    // Deleted rows do not go to the deposit, so unlike Cortar this switches pasting off as well.
    for (OrdenEdicion o : {OrdenEdicion::Cortar, OrdenEdicion::Copiar, OrdenEdicion::Pegar,
                           OrdenEdicion::RecuperarLinea, OrdenEdicion::EnviaraDepart})
        HabilitarOrden(o, false);
    bool quedan = false;
    protegido([&] { quedan = !tabla.isEmpty(); });
    if (quedan)
        ArchivoModificado = 1;
    else
        DesactivarEdicion();
}

void TMarcoDatos::InsertarLinea()
{
    if (!hayPaginaTabla())
        return;
    dbase::Table &tabla = *TablaActual;
    protegido([&] {
        escribirPendiente(tabla);
        // Read before the insertion, while the fields are still those of the row under the cursor.
        // The new line takes that number, so a line inserted at row 5 is numbered 5.
        const int n = numeroFila(tabla);
        // Ordered first: a new order would write the row before it is typed.
        if (tabla.indexName().compare(QStringLiteral("N"), Qt::CaseInsensitive) != 0)
            tabla.setIndexName(QStringLiteral("N"));
        tabla.insert();
        // No free record, or no new names allowed: the event left no row.
        if (tabla.state() != dbase::Table::State::Insert)
            return;
        if (esPaginaLineas())
            CursorEnEdificio(GridActual);
        tabla.fieldByName("N").setInt(n);
    });
}

// Moves the current row to the deposit and tells whether it was really removed. DuplicarLinea
// relies on that answer before it puts the row back twice.
bool TMarcoDatos::suprimirLinea(bool preguntar)
{
    if (!hayPaginaTabla())
        return false;
    dbase::Table &tabla = *TablaActual;
    bool vacia = true;
    protegido([&] { vacia = tabla.isEmpty(); });
    if (vacia) {
        DesactivarEdicion();
        HabilitarOrden(OrdenEdicion::RecuperarLinea, false);
        return false;
    }
    if (esPaginaLineas())
        CursorEnEdificio(GridActual);
    const bool nombres = nucleoDe(&tabla) == Nucleo::NomAsg;
    if (nombres && preguntar) {
        int id = Ninguno;
        protegido([&] { id = tabla.fieldByName("ID").asInt(); });
        // The question appears only for a name in use, and any answer but yes leaves before the
        // deposit is emptied for the new row.
        if (nombreUsado(id) && Mensaje(PreguntaNombreUsado(), TituloAtencion, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    if (!PrepararDeposito())
        return false;
    bool suprimida = false;
    {
        const Congelada congelada(tabla);
        protegido([&] {
            aDeposito();
            const Cargando cargando;
            tabla.remove();
            // Set after the removal, so an exception on the way leaves it false.
            suprimida = true;
        });
    }
    Seleccion(GridActual).limpiar();
    GridActual->viewport()->update();
    // On the connections page a line more or less affects the keys, so they are assigned again
    // before the open distribution window is repainted. RecuperarLinea does the same.
    if (m_paginaEnVista == PaginaMarco::TabConex) {
        AsignaClav();
        if (FormDistriConex)
            FormDistriConex->update();
    }
    if (!nombres)
        HabilitarOrden(OrdenEdicion::RecuperarLinea, true);
    ArchivoModificado = 1;
    DatosCambiados = 1;
    return suprimida;
}

void TMarcoDatos::SuprimirLinea(bool preguntar)
{
    suprimirLinea(preguntar);
}

// Inserts a copy of the deposit's first row and leaves the deposit as it is, so it can be called
// again for the same row. The conditions at position 0 belong to that row.
void TMarcoDatos::RecuperarLinea()
{
    if (!depositoUtil())
        return;
    dbase::Table &tabla = *TablaActual;
    bool vacio = true;
    protegido([&] {
        escribirPendiente(tabla);
        vacio = TablaDeposito->isEmpty();
    });
    if (vacio || !hayRegistrosPara(&tabla, 1))
        return;
    protegido([&] {
        const int n = numeroFila(tabla);
        TablaDeposito->first();
        desdeDeposito(n, RegistrosLibres(nucleoDe(&tabla)).siguiente(), condicionesDeposito(0));
    });
    if (m_paginaEnVista == PaginaMarco::TabConex) {
        AsignaClav();
        if (FormDistriConex)
            FormDistriConex->update();
    }
    GridActual->viewport()->update();
    ArchivoModificado = 1;
    DatosCambiados = 1;
}

// A duplicate is one suppression followed by two recoveries from the deposit. No question is asked
// about names in use, since the row comes back at once.
void TMarcoDatos::DuplicarLinea()
{
    if (!hayPaginaTabla())
        return;
    // The suppressed line frees its own record: the second copy needs one more.
    if (!hayRegistrosPara(TablaActual, 1) || !suprimirLinea(false))
        return;
    RecuperarLinea();
    RecuperarLinea();
    OcultarColumnasOpcionales();
}

void TMarcoDatos::ReplicarLinea(int en)
{
    TDataMod &d = dm();
    if (!GridActual || TablaActual != &d.TablaAsig || !d.TablaAsig.isActive())
        return;
    dbase::Table &tabla = d.TablaAsig;
    const char *campo = en == 1 ? "PROF" : "GRUP";
    const std::vector<Entidad> &entidades = en == 1 ? Profes : Grupos;
    const int cuenta = en == 1 ? NProfes : NGrupos;
    std::vector<QByteArray> destinos;
    bool vacia = true;
    protegido([&] {
        escribirPendiente(tabla);
        vacia = tabla.isEmpty();
        if (vacia)
            return;
        // The line already covers its own teacher or group. A line of B, with A, B and C defined,
        // is replicated for A and C.
        const QByteArray propia = tabla.fieldByName(campo).asBytes().trimmed();
        for (int i = 0; i < std::min(cuenta, int(entidades.size())); ++i) {
            const Entidad &e = entidades[std::size_t(i)];
            const QByteArray abrev = fieldBytes(e.ABREV).trimmed();
            // Only real entities qualify: IDs from Indeterminado upwards and negative ones are
            // left out.
            if (e.ID >= 0 && e.ID < Indeterminado && abrev != propia)
                destinos.push_back(abrev);
        }
    });
    // All destinations are gathered before this point, so the capacity check covers every copy
    // before the first is inserted.
    if (vacia || !hayRegistrosPara(&tabla, int(destinos.size())) || !PrepararDeposito())
        return;
    {
        const Congelada congelada(tabla);
        protegido([&] {
            const dbase::Table::Bookmark linea = tabla.bookmark();
            const int n = numeroFila(tabla);
            // The deposit holds this single row as the pattern. The original stays in the table,
            // and each copy shares its N and conditions and differs in campo and ID.
            aDeposito();
            RegistrosLibres libres(Nucleo::Asig);
            for (const QByteArray &abrev : destinos)
                desdeDeposito(n, libres.siguiente(), condicionesDeposito(0), campo, abrev);
            if (tabla.bookmarkValid(linea))
                tabla.gotoBookmark(linea);
        });
    }
    GridActual->viewport()->update();
    ArchivoModificado = 1;
    DatosCambiados = 1;
}
