// The row events of the working tables: they keep the core tables in step
// when the data-entry grids append or delete rows.

#include "database/DataMod.h"
#include "database/Plantillas.h"
#include "database/PreguntaNombreUsado.h"
#include "database/VentanaDatos.h"

#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/dbase/DbError.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The first record whose ID is Ninguno below limite; -1 when none.
template <class R>
int slotLibre(const std::vector<R> &tabla, int limite)
{
    // Bounded by limite and by the vector's size, whichever is smaller. The lowest free record
    // wins, so one freed in the middle is used again before those at the end.
    for (int i = 0; i < std::min(limite, int(tabla.size())); ++i)
        if (tabla[std::size_t(i)].ID == Ninguno)
            return i;
    return -1;
}

// After a record was freed: one past the highest record in use below desde.
template <class R>
int recuento(const std::vector<R> &tabla, int desde)
{
    // The result is a high mark, not a total: with records 0, 1 and 4 in use and desde 5 it is 5,
    // and once record 4 is freed it is 2. Free records below the mark stay within the count.
    for (int i = std::min(desde, int(tabla.size())) - 1; i >= 0; --i)
        if (tabla[std::size_t(i)].ID != Ninguno)
            return i + 1;
    return 0;
}

// NuevoRegistro holds the record a new row is being tied to, and is -1 again
// however the event ends.
class Vinculando
{
public:
    Vinculando(TDataMod &datos, int registro) : m_datos(datos) { m_datos.NuevoRegistro = registro; }
    ~Vinculando() { m_datos.NuevoRegistro = -1; }
    Vinculando(const Vinculando &) = delete;
    Vinculando &operator=(const Vinculando &) = delete;

private:
    TDataMod &m_datos;
};

// No free record: moving off the new row, into which nothing was written, drops it.
void lleno(dbase::Table &tabla)
{
    tabla.first();
}

void marcarCambios()
{
    ventanaDatos().FilasCambiadas = 1;
    ventanaDatos().DatosCambiados = 1;
}

// The row's ID when it is an index of a table of limite records; -1 for an
// empty or damaged one, or a stand-in row such as the "*" of a page: no core
// record stands behind it.
int idFila(dbase::Table &tabla, int limite)
{
    dbase::Field &campo = tabla.fieldByName("ID");
    if (campo.isNull())
        return -1;
    // Compared as a double before the conversion, so a damaged value too large for an int gives -1
    // instead of being converted. With limite 100, 99 is accepted and 100 is not.
    const double id = campo.asDouble();
    return id >= 0 && id < limite ? int(id) : -1;
}

QByteArray numeroTexto(int n)
{
    return QByteArray::number(n);
}

// Called before the core is touched, so a refused insert or delete leaves it as it was. The
// callers go straight on after this call and count on abortOperation not returning.
void sinNombresNuevos()
{
    if (NoNuevosNomasgProfGrupAula)
        dbase::abortOperation();
}

QByteArray tituloAtencion()
{
    return TextoTraducido("SAtencion", "Atenci\xF3n");
}

// The teachers, groups or rooms, with the fields by which sessions and class lines name them.
struct ClaseEntidad
{
    // References, not copies: what the shared routines change through them is the core's own
    // table, occupation and count.
    std::vector<Entidad> &tabla;
    std::vector<Ocupacion> &ocupacion;
    int &cuenta;
    int limite;
    char *(*texto)(Asig &); // the line's abbreviation; for rooms AULA0, the first of five
    std::int32_t Asig::*indice;
    // The check for use and the clearing both walk this list; a session field missing from it
    // would keep the index of a freed record.
    std::initializer_list<std::int32_t Sesion::*> camposSesion;
    // Called with the record's index once a new row has been stored.
    void (VentanaDatos::*aMemoria)(int);
    bool conAsterisco; // a row "*" stands for the one still to be chosen
    bool enReparto;    // named in the teacher distribution
    bool conHorasDia;  // MAXHDIA and MINHDIA; else MAXALUM
    // The table has a BANDAH field, which a new row sets to 0.
    bool conBanda;
};

// Built on the first call and kept from then on; the references in it stay bound to the core's
// variables, so later changes to those are seen through it.
const ClaseEntidad &Profesores()
{
    static const ClaseEntidad c{Profes,
                                OcupacionProfes,
                                NProfes,
                                MaxProfes,
                                [](Asig &a) -> char * { return a.PROF; },
                                &Asig::Prof,
                                {&Sesion::Prof, &Sesion::ProfElegido, &Sesion::Prof2, &Sesion::ProfReasignado},
                                &VentanaDatos::ProfAMemoria,
                                true,
                                true,
                                true,
                                false};
    return c;
}

const ClaseEntidad &GruposClase()
{
    static const ClaseEntidad c{Grupos,
                                OcupacionGrupos,
                                NGrupos,
                                MaxGrupos,
                                [](Asig &a) -> char * { return a.GRUP; },
                                &Asig::Grupo,
                                {&Sesion::Grupo, &Sesion::GrupoReasignado},
                                &VentanaDatos::GrupoAMemoria,
                                false,
                                false,
                                false,
                                true};
    return c;
}

const ClaseEntidad &AulasClase()
{
    static const ClaseEntidad c{Aulas,
                                OcupacionAulas,
                                NAulas,
                                MaxAulas,
                                [](Asig &a) -> char * { return a.AULA[0]; },
                                &Asig::Aula,
                                {&Sesion::Aula, &Sesion::AulaElegida, &Sesion::Aula2, &Sesion::AulaReasignada},
                                &VentanaDatos::AulaAMemoria,
                                true,
                                false,
                                false,
                                false};
    return c;
}

// Goes ten past the highest number in use, whatever the order of the records: with 10, 20 and 45
// the next is 55, and with none in use it is 10. Free records are skipped, as their N means
// nothing.
int nuevoNumeroEntidad(const ClaseEntidad &c)
{
    int mayor = 0;
    for (const Entidad &e : c.tabla)
        if (e.ID != Ninguno)
            mayor = std::max(mayor, e.N);
    return mayor + 10;
}

// The new row of a teacher, group or room, stored while it holds its record.
void escribirEntidadNueva(TDataMod &datos, dbase::Table &tabla, const ClaseEntidad &c, int slot)
{
    // Held through post(), so whatever the storing sets off still finds NuevoRegistro at slot.
    const Vinculando vinculando(datos, slot);
    const int n = nuevoNumeroEntidad(c);
    tabla.fieldByName("N").setInt(n);
    tabla.fieldByName("ID").setInt(slot);
    // The number serves as the first abbreviation: the row numbered 30 starts out as "30".
    tabla.fieldByName("ABREV").setBytes(numeroTexto(n));
    if (c.conHorasDia) {
        tabla.fieldByName("MAXHDIA").setInt(MaxHorasDia);
        tabla.fieldByName("MINHDIA").setInt(MinHorasDia);
    } else {
        tabla.fieldByName("MAXALUM").setInt(0);
    }
    tabla.fieldByName("CUAD1").setBytes(QByteArray(200, '.'));
    tabla.fieldByName("CUAD2").setBytes(QByteArray(200, '.'));
    if (c.conBanda)
        tabla.fieldByName("BANDAH").setInt(0);
    ventanaDatos().ActualizarPref();
    tabla.post();
}

// CargandoTablas is tested first, so rows appended by a load neither take a record nor run into
// the refusal of new names. The call through aMemoria comes last, when the row is stored and
// NuevoRegistro is -1 again.
void nuevaEntidad(TDataMod &datos, dbase::Table &tabla, const ClaseEntidad &c)
{
    if (datos.CargandoTablas)
        return;
    sinNombresNuevos();
    const int slot = slotLibre(c.tabla, c.limite);
    if (slot < 0 || tabla.recordCount() >= c.limite) {
        lleno(tabla);
        return;
    }
    escribirEntidadNueva(datos, tabla, c, slot);
    marcarCambios();
    (ventanaDatos().*c.aMemoria)(slot);
}

void liberarEntidad(const ClaseEntidad &c, int id)
{
    Entidad &e = c.tabla[std::size_t(id)];
    // The reset alone does not free the record: ID has to be set to Ninguno, the value by which
    // slotLibre and recuento know a free one.
    e = Entidad{};
    e.ID = Ninguno;
    // The occupation vector is indexed only after its size is checked, as it need not reach as far
    // as the entity table.
    if (std::size_t(id) < c.ocupacion.size() && c.ocupacion[std::size_t(id)].capas() > 0) {
        std::ranges::fill(e.Cuad, '.');
        c.ocupacion[std::size_t(id)].vaciar();
    }
    // The search goes down from the old count, so here the count can stay or fall but not rise.
    // Freeing a record below the highest one in use leaves it unchanged.
    c.cuenta = recuento(c.tabla, c.cuenta);
    marcarCambios();
}

template <class F>
void paraCadaLinea(int hasta, F &&f)
{
    for (int i = 0; i < hasta; ++i)
        if (Asig *a = ObtenerAsig(i))
            f(*a);
}

// UltimaSesion is an index, not a count, hence the <=; at -1 the loop does not run. The index is
// handed to f as well, because QuitarAnillo works by it.
template <class F>
void paraCadaSesion(F &&f)
{
    for (int i = 0; i <= UltimaSesion; ++i)
        if (Sesion *s = ObtenerSesion(i))
            f(*s, i);
}

// Looks for the index, not the abbreviation, in the sessions, the class lines and, for teachers,
// the distribution. A text that is not tied to a record therefore does not count as use.
bool entidadEnUso(const ClaseEntidad &c, int id)
{
    bool enUso = false;
    paraCadaSesion([&](const Sesion &s, int) {
        for (std::int32_t Sesion::*campo : c.camposSesion)
            enUso = enUso || s.*campo == id;
    });
    paraCadaLinea(NAsigs, [&](const Asig &a) { enUso = enUso || a.*c.indice == id; });
    if (c.enReparto)
        for (int i = 0; i < std::min(NAsigProfs, int(AsigProfs.size())); ++i)
            enUso = enUso || std::ranges::find(AsigProfs[std::size_t(i)].Prof, id) != std::end(AsigProfs[std::size_t(i)].Prof);
    return enUso;
}

// The refusals and the question come before any change, so an abort leaves the core whole. After
// that the record is freed and its index is removed from the class lines, the distribution and the
// sessions; an index left behind would name whoever takes the record next.
void borrarEntidad(TDataMod &datos, dbase::Table &tabla, const ClaseEntidad &c)
{
    sinNombresNuevos();
    // The "*" row must stay. Both abbreviation and ID have to match, so a real record that was
    // given the abbreviation "*" can still be deleted.
    if (c.conAsterisco && tabla.fieldByName("ABREV").asBytes() == "*" && tabla.fieldByName("ID").asInt() == Indeterminado)
        dbase::abortOperation();
    // A row with no core record behind it may go from the table with nothing else to clear.
    const int id = idFila(tabla, c.limite);
    if (id < 0)
        return;
    if (!entidadEnUso(c, id)) {
        liberarEntidad(c, id);
        return;
    }
    if (Mensaje(PreguntaNombreUsado(), tituloAtencion(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        dbase::abortOperation();

    liberarEntidad(c, id);
    paraCadaLinea(NAsigs, [&](Asig &a) {
        if (a.*c.indice == id) {
            // The size is passed because c.texto gives a plain pointer, which does not carry the
            // length of the field. Text and index are cleared together so that the line does not
            // keep a name without a record.
            setField(c.texto(a), 11, {});
            a.*c.indice = Ninguno;
        }
    });
    NAsigs = recuento(Asigs, MaxAsigs);
    ventanaDatos().AsigATabla();
    datos.TablaAsigEstruct.open();
    if (c.enReparto) {
        for (int i = 0; i < std::min(NAsigProfs, int(AsigProfs.size())); ++i) {
            AsigProf &ap = AsigProfs[std::size_t(i)];
            // Each entry has ten places, with the abbreviation in PR[k] and the index in Prof[k].
            // The loop does not stop at a match, so a teacher entered twice is removed twice.
            for (int k = 0; k < 10; ++k)
                if (ap.Prof[k] == id) {
                    setField(ap.PR[k], {});
                    ap.Prof[k] = Ninguno;
                }
        }
        ventanaDatos().AsigProfATabla();
    }
    paraCadaSesion([&](Sesion &s, int i) {
        // The search goes on after a match, since one session may hold the index in several
        // fields, for instance as both Prof and ProfElegido. QuitarAnillo runs once for each field
        // cleared.
        for (std::int32_t Sesion::*campo : c.camposSesion)
            if (s.*campo == id) {
                s.*campo = Ninguno;
                QuitarAnillo(i);
            }
    });
}

// A class line tied to record slot; Full when none is free.
int slotLinea(dbase::Table &tabla)
{
    // Searches up to MaxAsigs and not just NAsigs, as the free line may lie above the count.
    // Indexes for which ObtenerAsig gives null are passed over.
    for (int i = 0; i < MaxAsigs; ++i)
        if (const Asig *a = ObtenerAsig(i); a && a->ID == Ninguno)
            return i;
    lleno(tabla);
    return -1;
}

// The index is set only when another one is in force; the name is compared without regard to case,
// so "n" counts as already set.
void ordenarPorN(dbase::Table &tabla)
{
    if (tabla.indexName().compare(QStringLiteral("N"), Qt::CaseInsensitive) != 0)
        tabla.setIndexName(QStringLiteral("N"));
}

// A connection number goes into one of two fields, according to the kind of connection; the other
// field is left as it is.
void ponerConexion(dbase::Table &tabla, const QByteArray &numero, bool flexible)
{
    tabla.fieldByName(flexible ? "NCONFLEX" : "NCON").setBytes(numero);
}

void liberarLinea(dbase::Table &tabla)
{
    const int id = idFila(tabla, MaxAsigs);
    if (id < 0)
        return;
    Asigs[std::size_t(id)] = AsigVacia();
    NAsigs = recuento(Asigs, MaxAsigs);
    marcarCambios();
}

// Whether a template table already holds value in its index tag, for a row being inserted.
bool existeEnPlantilla(const QString &archivo, const QString &indice, const QByteArray &valor, const QString &filtro = {})
{
    // The search uses a table object of its own, so the table being posted keeps its position and
    // its pending row.
    dbase::Table busqueda(QStringLiteral("ZentosPl"), archivo);
    busqueda.setIndexName(indice);
    if (!filtro.isEmpty()) {
        busqueda.setFilter(filtro);
        busqueda.setFiltered(true);
    }
    busqueda.open();
    const bool existe = busqueda.findKey({dbase::KeyValue(valor)});
    busqueda.close();
    return existe;
}

// Tells the user before aborting, so the message is seen while the row is still unposted. The code
// after a call is meant for values that were not found.
void rechazarDuplicado(const char *clave, const char *defecto)
{
    Mensaje(TextoTraducido(clave, defecto), tituloAtencion(), MB_OK | MB_ICONEXCLAMATION);
    dbase::abortOperation();
}

} // namespace

QByteArray PreguntaNombreUsado()
{
    // The literal is split after \xBF because a hex escape takes in every hex digit that follows
    // it, and the B of "Borrar" is one.
    return TextoTraducido("SAsigUsada", "Hay asignaturas que usan este nombre. Si lo borra, ser\xE1 eliminado de ellas. "
                                        "Puede cambiar la abreviatura. \xBF" "Borrar?");
}

// Fills in the row alone; NomAsgs[slot] is not written here. The slot travels in the ID field,
// while NuevoRegistro gets a plain 1 and not the slot, unlike the row events of teachers, groups
// and rooms.
void TDataMod::TablaNomAsgNewRecord(dbase::Table &tabla)
{
    if (CargandoTablas)
        return;
    sinNombresNuevos();
    const int slot = slotLibre(NomAsgs, MaxNomAsgs);
    if (slot < 0) {
        lleno(tabla);
        return;
    }
    const Vinculando vinculando(*this, 1);
    // Counts rows instead of looking for the highest N: when recordCount() gives 7, the new number
    // is 8. NumeroNuevo keeps the value after the event, and other row events read it.
    NumeroNuevo = tabla.recordCount() + 1;
    tabla.fieldByName("N").setInt(NumeroNuevo);
    tabla.fieldByName("ID").setInt(slot);
    tabla.fieldByName("POND").setInt(1);
    tabla.fieldByName("COLORFONDO").setBytes(numeroTexto(ColorDefecto(NumeroNuevo)));
    tabla.fieldByName("ESTILOFOND").setInt(4);
    tabla.fieldByName("COLORFUENT").setBytes("0");
    ventanaDatos().FilasCambiadas = 1;
}

// Does not ask the user, unlike the deletion of a teacher, group or room. The lines and
// distribution entries that used the subject remain, with "-" for its name and Ninguno for its
// index.
void TDataMod::TablaNomAsgBeforeDelete(dbase::Table &tabla)
{
    sinNombresNuevos();
    const int id = idFila(tabla, MaxNomAsgs);
    if (id < 0)
        return;
    NomAsgs[std::size_t(id)] = NomAsg{};
    NomAsgs[std::size_t(id)].ID = Ninguno;
    NNomAsgs = recuento(NomAsgs, MaxNomAsgs);
    ventanaDatos().FilasCambiadas = 1;

    // A line can name the subject in two places, ASIG and ACTIV. They are tested separately
    // because both may hold the same index.
    paraCadaLinea(NAsigs, [id](Asig &a) {
        if (a.NomAsg == id) {
            setField(a.ASIG, "-");
            a.NomAsg = Ninguno;
        }
        if (a.NomAsgActiv == id) {
            setField(a.ACTIV, "-");
            a.NomAsgActiv = Ninguno;
        }
    });
    ventanaDatos().AsigATabla();
    for (int i = 0; i < std::min(NAsigProfs, int(AsigProfs.size())); ++i) {
        AsigProf &ap = AsigProfs[std::size_t(i)];
        if (ap.NomAsg == id) {
            setField(ap.ASIG, "-");
            ap.NomAsg = Ninguno;
        }
    }
    ventanaDatos().AsigProfATabla();
    // The sessions stay where they are.
    paraCadaSesion([id](Sesion &s, int) {
        if (s.NomAsg == id)
            s.NomAsg = Ninguno;
    });
}

void TDataMod::TablaConciertoNewRecord(dbase::Table &tabla)
{
    if (CargandoTablas)
        return;
    const int slot = slotLibre(Conciertos, MaxConciertos);
    if (slot < 0) {
        lleno(tabla);
        return;
    }
    const Vinculando vinculando(*this, 1);
    NumeroNuevo = tabla.recordCount() + 1;
    tabla.fieldByName("N").setInt(NumeroNuevo);
    tabla.fieldByName("ID").setInt(slot);
    // The count rises here only when the slot lies at or beyond it: with a count of 3, slot 4
    // makes it 5 and slot 1 leaves it at 3.
    NConciertos = std::max(NConciertos, slot + 1);
}

void TDataMod::TablaProfNewRecord(dbase::Table &tabla)
{
    nuevaEntidad(*this, tabla, Profesores());
}

void TDataMod::TablaGrupNewRecord(dbase::Table &tabla)
{
    nuevaEntidad(*this, tabla, GruposClase());
}

void TDataMod::TablaAulaNewRecord(dbase::Table &tabla)
{
    nuevaEntidad(*this, tabla, AulasClase());
}

void TDataMod::TablaProfBeforeDelete(dbase::Table &tabla)
{
    borrarEntidad(*this, tabla, Profesores());
}

void TDataMod::TablaGrupBeforeDelete(dbase::Table &tabla)
{
    borrarEntidad(*this, tabla, GruposClase());
}

void TDataMod::TablaAulaBeforeDelete(dbase::Table &tabla)
{
    borrarEntidad(*this, tabla, AulasClase());
}

void TDataMod::TablaAsigNewRecord(dbase::Table &tabla)
{
    if (CargandoTablas)
        return;
    const int slot = slotLinea(tabla);
    if (slot < 0)
        return;
    const Vinculando vinculando(*this, slot);
    NumeroNuevo = tabla.recordCount() + 1;
    tabla.fieldByName("ID").setInt(slot);
    tabla.fieldByName("N").setInt(NumeroNuevo);
    tabla.fieldByName("ASIG").setBytes(".");

    // The new row takes over the filters in force, so that it agrees with them. Trimming only
    // decides whether a filter is empty; the text itself is written with its spaces.
    const FiltrosAsig filtros = ventanaDatos().Filtros();
    for (auto [texto, campo] : {std::pair{&filtros.asig, "ASIG"}, std::pair{&filtros.prof, "PROF"},
                                std::pair{&filtros.grup, "GRUP"}, std::pair{&filtros.aula, "AULA0"}})
        if (!texto->trimmed().isEmpty())
            tabla.fieldByName(campo).setBytes(toCp1252(*texto));
    // A filter that is not a connection number leaves the connection fields empty.
    bool numero = false;
    const int conex = filtros.conex.trimmed().toInt(&numero);
    // Numbers from 1 to 999 are taken, so "1000" or "12a" is ignored. A number past the end of
    // Conexiones counts as not flexible and goes to NCON, and the size check keeps it from being
    // used as an index.
    if (numero && conex >= 1 && conex <= 999)
        ponerConexion(tabla, numeroTexto(conex), Conexiones.size() > std::size_t(conex)
                                                     && Conexiones[std::size_t(conex)].Tipo != 0);

    // A single row needs no ordering, so the index is left alone until the second.
    if (NumeroNuevo > 1)
        ordenarPorN(tabla);
    marcarCambios();
}

void TDataMod::TablaAsigEstructNewRecord(dbase::Table &tabla)
{
    if (CargandoTablas)
        return;
    const int slot = slotLinea(tabla);
    if (slot < 0)
        return;
    const Vinculando vinculando(*this, slot);
    // Both early returns come before this line, so neither leaves the controls switched off. They
    // come back on after the fields are filled and the order is set.
    tabla.disableControls();
    tabla.fieldByName("ID").setInt(slot);
    // Takes NumeroNuevo as it stands; unlike TablaAsigNewRecord, this event does not work it out,
    // so it has to be set before the row is appended.
    tabla.fieldByName("N").setInt(NumeroNuevo);
    tabla.fieldByName("ASIG").setBytes(".");
    // The new line is tied to the current record of the page on show, by its abbreviation. The
    // class-line page and any other have no such record and add nothing.
    switch (ventanaDatos().PaginaActiva()) {
    case PaginaDatos::TabProfes:
        tabla.fieldByName("PROF").setBytes(TablaProf.fieldByName("ABREV").asBytes());
        break;
    case PaginaDatos::TabGrupos:
        tabla.fieldByName("GRUP").setBytes(TablaGrup.fieldByName("ABREV").asBytes());
        break;
    case PaginaDatos::TabAulas: {
        const QByteArray aula = TablaAula.fieldByName("ABREV").asBytes();
        tabla.fieldByName("AULA0").setBytes(aula);
        for (const char *campo : {"AULA1", "AULA2", "AULA3", "AULA4"})
            tabla.fieldByName(campo).clear();
        // No room record stands behind "*", so its index is written directly: Indeterminado, the
        // value borrarEntidad also expects in the ID of the "*" row.
        if (aula == "*")
            tabla.fieldByName("AULAN").setInt(Indeterminado);
        break;
    }
    case PaginaDatos::TabConex:
        // The page's label reads the translated "Flexible" for a flexible connection.
        ponerConexion(tabla, TablaConex.fieldByName("ABREV").asBytes(),
                      ventanaDatos().LFlex().toLower() == QStringLiteral("flexible"));
        break;
    case PaginaDatos::Otra:
    case PaginaDatos::TabAsig:
        break;
    }
    ordenarPorN(tabla);
    tabla.enableControls();
    marcarCambios();
}

void TDataMod::TablaAsigBeforeDelete(dbase::Table &tabla)
{
    liberarLinea(tabla);
}

void TDataMod::TablaAsigEstructBeforeDelete(dbase::Table &tabla)
{
    liberarLinea(tabla);
}

void TDataMod::TablaAsigProfNewRecord(dbase::Table &tabla)
{
    if (CargandoTablas)
        return;
    TablaNomAsgList.first();
    const int slot = slotLibre(AsigProfs, MaxAsigProfs);
    if (slot < 0) {
        lleno(tabla);
        return;
    }
    const Vinculando vinculando(*this, slot);
    NumeroNuevo = tabla.recordCount() + 1;
    tabla.fieldByName("ID").setInt(slot);
    tabla.fieldByName("N").setInt(NumeroNuevo);
    tabla.fieldByName("ASIG").setBytes(".");
    marcarCambios();
}

void TDataMod::TablaAsigProfBeforeDelete(dbase::Table &tabla)
{
    // The record must be found before the delete, while the row's ID can still be read.
    const int id = idFila(tabla, MaxAsigProfs);
    if (id < 0)
        return;
    AsigProfs[std::size_t(id)] = AsigProfVacia();
    NAsigProfs = recuento(AsigProfs, MaxAsigProfs);
    marcarCambios();
}

void TDataMod::TablaAsigDepartNewRecord(dbase::Table &tabla)
{
    if (CargandoTablas)
        return;
    const int slot = slotLibre(AsigDeparts, MaxAsigDeparts);
    if (slot < 0) {
        lleno(tabla);
        return;
    }
    {
        // Tied while it is filled; stored once NuevoRegistro is free again.
        const Vinculando vinculando(*this, 1);
        // A NumeroNuevo of 1 or more, set beforehand, is kept; only 0 or less is replaced by the
        // row count plus one.
        if (NumeroNuevo < 1)
            NumeroNuevo = tabla.recordCount() + 1;
        tabla.fieldByName("MARCA").setBool(true);
        tabla.fieldByName("DEPART").setBytes(TablaDepart.fieldByName("DEP").asBytes());
        tabla.fieldByName("ID").setInt(slot);
        tabla.fieldByName("N").setInt(NumeroNuevo);
        tabla.fieldByName("ASIG").setBytes(".");
    }
    // The row is stored at once and then opened again for editing, so the user goes on in a row
    // that is already in the table.
    tabla.post();
    marcarCambios();
    tabla.edit();
}

void TDataMod::TablaAsigDepartBeforeDelete(dbase::Table &tabla)
{
    const int id = idFila(tabla, MaxAsigDeparts);
    if (id < 0)
        return;
    AsigDeparts[std::size_t(id)] = AsigDepartVacia();
    NAsigDeparts = recuento(AsigDeparts, MaxAsigDeparts);
    marcarCambios();
}

// Runs after the delete and not before it, so the row is already gone when the totals are asked
// for.
void TDataMod::TablaAsigDepartAfterDelete(dbase::Table &)
{
    ventanaDatos().TotalesDepart();
}

// Template rows have no core record behind them, so no slot is sought and no ID written. Number
// and default colour both follow from NumeroNuevo as it was last set.
void TDataMod::TablaNomAsgPlNewRecord(dbase::Table &tabla)
{
    tabla.fieldByName("N").setInt(NumeroNuevo);
    tabla.fieldByName("POND").setInt(1);
    tabla.fieldByName("COLORFONDO").setBytes(numeroTexto(ColorDefecto(NumeroNuevo)));
    tabla.fieldByName("ESTILOFOND").setInt(4);
    tabla.fieldByName("COLORFUENT").setBytes("0");
}

void TDataMod::TablaNomAsgPlBeforePost(dbase::Table &tabla)
{
    // Only inserted rows are checked: an edited row is already in the table and would be refused
    // as a duplicate of itself.
    if (tabla.state() != dbase::Table::State::Insert)
        return;
    const QByteArray abrev = tabla.fieldByName("ABREV").asBytes();
    if (!abrev.isEmpty() && existeEnPlantilla(QStringLiteral("NomAsgPl"), QStringLiteral("ABREV"), abrev))
        rechazarDuplicado("SAsigExist", "Esta asignatura ya existe.");
}

void TDataMod::TablaNivCurPlBeforePost(dbase::Table &tabla)
{
    if (tabla.state() != dbase::Table::State::Insert)
        return;
    const QByteArray nivel = tabla.fieldByName("NIVEL").asBytes();
    const QByteArray curso = tabla.fieldByName("CURSO").asBytes();
    // With either part missing there is no key to compare, so the row passes unchecked and NIVCUR
    // is not written.
    if (nivel.isEmpty() || curso.isEmpty())
        return;
    const QByteArray clave = nivel + curso;
    if (existeEnPlantilla(QStringLiteral("NivCurPl"), QStringLiteral("NIVCUR"), clave))
        rechazarDuplicado("SCursoExist", "Este curso ya existe.");
    // The key is level and course joined with nothing between them, so "ESO" and "1" give "ESO1".
    // The subjects of a course carry the same key, through TablaAsigCurPlNewRecord.
    tabla.fieldByName("NIVCUR").setBytes(clave);
}

void TDataMod::TablaAsigCurPlNewRecord(dbase::Table &tabla)
{
    tabla.fieldByName("N").setInt(NumeroNuevo);
    // Ties the subject to the course on which TablaNivCurPl stands at this moment.
    tabla.fieldByName("NIVCUR").setBytes(TablaNivCurPl.fieldByName("NIVCUR").asBytes());
}

void TDataMod::TablaAsigCurPlBeforePost(dbase::Table &tabla)
{
    if (tabla.state() != dbase::Table::State::Insert)
        return;
    const QByteArray abrev = tabla.fieldByName("ABREV").asBytes();
    // The same subject may be taught in other courses.
    if (!abrev.isEmpty()
        && existeEnPlantilla(QStringLiteral("AsigCurPl"), QStringLiteral("ABREV"), abrev,
                             FiltroCurso(TablaNivCurPl.fieldByName("NIVCUR").asBytes())))
        rechazarDuplicado("SAsigExist", "Esta asignatura ya existe.");
}
