/*
 * Copies the current row of the teacher, group or room table into the core record of a given id,
 * and holds the data-entry window that other code reaches through ventanaDatos. Each copy goes
 * through registroNuevo, which checks the id and prepares the record, and then through a reader
 * that moves the fields. The overloads taking only an id look the fields up by name and use the
 * tables of DataMod; those taking a Campos structure reuse fields already found. Without an
 * installed window, calls land on a plain VentanaDatos whose row copies still work.
 */
#include "database/VentanaDatos.h"

#include "database/Comprobar.h"
#include "database/DataMod.h"

#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/dbase/RowView.h"

#include <algorithm>
#include <cstring>

namespace {

VentanaDatos sinVentana;
VentanaDatos *instalada = nullptr;

// The record id of a table, ready to be written, or null outside the table.
Entidad *registroNuevo(std::vector<Entidad> &tabla, std::vector<Ocupacion> &ocupacion, int &cuenta, int limite,
                       int capas, int id)
{
    // The id must fit both the fixed limit and the vector's present size, since the vector may be
    // shorter than the limit.
    if (id < 0 || id >= limite || std::size_t(id) >= tabla.size())
        return nullptr;
    Entidad &e = tabla[std::size_t(id)];
    e.ID = id;
    // Only a grid without layers is replaced; a record that already has its occupancy keeps it
    // when its row is copied again.
    if (std::size_t(id) < ocupacion.size() && ocupacion[std::size_t(id)].capas() == 0)
        ocupacion[std::size_t(id)] = Ocupacion(capas);
    // The count only grows: with 5 records, id 7 makes it 8, while id 2 leaves it at 5.
    cuenta = std::max(cuenta, id + 1);
    return &e;
}

// The current row of an entity table, read in place: each field gives what
// Field::asBytes() and Field::asInt() give.
class FilaEntidad
{
public:
    explicit FilaEntidad(dbase::Table &tabla) : m_fila(tabla) {}

    template <std::size_t N>
    void copiar(char (&campo)[N], const dbase::Field &f) const
    {
        // Lookups and memos are no part of the row.
        if (f.isLookup() || f.type() == dbase::FieldType::Memo)
            setField(campo, f.asBytes());
        else
            setField(campo, m_fila.storedBytes(f));
    }

    int entero(const dbase::Field &f) const { return m_fila.asInt(f); }

private:
    // The view is built on the table's current row, so each reader function makes a new
    // FilaEntidad for the record it copies.
    const dbase::RowView m_fila;
};

} // namespace

std::span<const std::int32_t> ListaPGA(const CuadroPGA &cuadro, char tipo)
{
    const std::vector<std::int32_t> *lista = nullptr;
    std::size_t capacidad = 0;
    switch (tipo) {
    case 'P': lista = &cuadro.ProfesPGA; capacidad = MaxProfes; break;
    case 'G': lista = &cuadro.GruposPGA; capacidad = MaxGrupos; break;
    case 'A': lista = &cuadro.NomAsgsPGA; capacidad = MaxNomAsgs; break;
    default: return {};
    }
    // Capping the span first keeps the search within the capacity. Entries 4, 9, Ninguno, 2 give a
    // list of two; when Ninguno is not found, find returns the end and the whole capped span is
    // the list.
    const std::span<const std::int32_t> entradas(lista->data(), std::min(lista->size(), capacidad));
    return entradas.first(std::size_t(std::find(entradas.begin(), entradas.end(), Ninguno) - entradas.begin()));
}

const CuadroPGA &VentanaDatos::EstadoPGA() const
{
    // Static because a reference is returned, which must stay valid after the call.
    static const CuadroPGA vacio;
    return vacio;
}

int VentanaDatos::AsigEnCeldaPGA(int, int) const
{
    return Ninguno;
}

int VentanaDatos::ComprobarTodo()
{
    return ComprobarDatos();
}

VentanaDatos &ventanaDatos()
{
    return instalada ? *instalada : sinVentana;
}

void setVentanaDatos(VentanaDatos *ventana)
{
    // Only the address is kept. The window stays the property of its creator, which must set
    // nullptr before destroying it.
    instalada = ventana;
}

// The leading :: picks the free function; without it the member would call itself without end.
void VentanaDatos::ProfAMemoria(int id)
{
    ::ProfAMemoria(id);
}

void VentanaDatos::GrupoAMemoria(int id)
{
    ::GrupoAMemoria(id);
}

void VentanaDatos::AulaAMemoria(int id)
{
    ::AulaAMemoria(id);
}

// The members are references to the table's own fields, so the structure must not outlive the
// table.
CamposTablaProf::CamposTablaProf(dbase::Table &t)
    : tabla(t), abrev(t.fieldByName("ABREV")), n(t.fieldByName("N")), nombre(t.fieldByName("NOMBRE")),
      depart(t.fieldByName("DEPART")), email(t.fieldByName("EMAIL")), maxhdia(t.fieldByName("MAXHDIA")),
      minhdia(t.fieldByName("MINHDIA"))
{
}

CamposTablaGrup::CamposTablaGrup(dbase::Table &t)
    : tabla(t), abrev(t.fieldByName("ABREV")), n(t.fieldByName("N")), turno(t.fieldByName("TURNO")),
      nivel(t.fieldByName("NIVEL")), curso(t.fieldByName("CURSO")), grupo(t.fieldByName("GRUPO")),
      tutor(t.fieldByName("TUTOR")), descrip(t.fieldByName("DESCRIP")), maxalum(t.fieldByName("MAXALUM")),
      bandah(t.fieldByName("BANDAH"))
{
}

CamposTablaAula::CamposTablaAula(dbase::Table &t)
    : tabla(t), abrev(t.fieldByName("ABREV")), n(t.fieldByName("N")), nombre(t.fieldByName("NOMBRE")),
      edificio(t.fieldByName("EDIFICIO")), maxalum(t.fieldByName("MAXALUM"))
{
}

namespace {

void leerProf(const CamposTablaProf &c, Entidad &e)
{
    const FilaEntidad t(c.tabla);
    t.copiar(e.ABREV, c.abrev);
    e.N = t.entero(c.n);
    t.copiar(e.NOMBRE, c.nombre);
    t.copiar(e.DEPART, c.depart);
    t.copiar(e.EMAIL, c.email);
    e.MAXHDIA = t.entero(c.maxhdia);
    e.MINHDIA = t.entero(c.minhdia);
}

void leerGrupo(const CamposTablaGrup &c, Entidad &e)
{
    const FilaEntidad t(c.tabla);
    // A shorter new text leaves nothing of the old one in the name area.
    std::memset(e.NOMBRE, 0, 41);
    t.copiar(e.ABREV, c.abrev);
    e.N = t.entero(c.n);
    t.copiar(e.DatosGrupo.TURNO, c.turno);
    t.copiar(e.DatosGrupo.NIVEL, c.nivel);
    t.copiar(e.DatosGrupo.CURSO, c.curso);
    t.copiar(e.DatosGrupo.GRUPO, c.grupo);
    t.copiar(e.DatosGrupo.TUTOR, c.tutor);
    t.copiar(e.DESCRIP, c.descrip);
    e.MAXALUM = t.entero(c.maxalum);
    // Just the value 1 sets the flag; every other number is stored as 0.
    e.BANDAH = t.entero(c.bandah) == 1 ? 1 : 0;
}

void leerAula(const CamposTablaAula &c, Entidad &e)
{
    const FilaEntidad t(c.tabla);
    // The clearing has to come before the copy of NOMBRE below, or it would wipe the new name.
    std::memset(e.NOMBRE, 0, 41);
    t.copiar(e.ABREV, c.abrev);
    e.N = t.entero(c.n);
    t.copiar(e.NOMBRE, c.nombre);
    t.copiar(e.EDIFICIO, c.edificio);
    e.MAXALUM = t.entero(c.maxalum);
}

// Teachers and groups get one occupancy layer per time frame, rooms CapasAula layers; the number
// matters only when the grid is first made.
Entidad *profNuevo(int id)
{
    return registroNuevo(Profes, OcupacionProfes, NProfes, MaxProfes, NumMarcos, id);
}

Entidad *grupoNuevo(int id)
{
    return registroNuevo(Grupos, OcupacionGrupos, NGrupos, MaxGrupos, NumMarcos, id);
}

Entidad *aulaNuevo(int id)
{
    return registroNuevo(Aulas, OcupacionAulas, NAulas, MaxAulas, CapasAula, id);
}

} // namespace

void ProfAMemoria(int id)
{
    // The record is obtained first, so an id outside the table ends the call before any field is
    // looked up.
    if (Entidad *e = profNuevo(id))
        leerProf(CamposTablaProf(DataMod->TablaProf), *e);
}

void GrupoAMemoria(int id)
{
    if (Entidad *e = grupoNuevo(id))
        leerGrupo(CamposTablaGrup(DataMod->TablaGrup), *e);
}

void AulaAMemoria(int id)
{
    if (Entidad *e = aulaNuevo(id))
        leerAula(CamposTablaAula(DataMod->TablaAula), *e);
}

// For loops over many rows: the caller builds campos once and moves the table; each call reads
// whatever row is current then.
void ProfAMemoria(const CamposTablaProf &campos, int id)
{
    if (Entidad *e = profNuevo(id))
        leerProf(campos, *e);
}

void GrupoAMemoria(const CamposTablaGrup &campos, int id)
{
    if (Entidad *e = grupoNuevo(id))
        leerGrupo(campos, *e);
}

void AulaAMemoria(const CamposTablaAula &campos, int id)
{
    if (Entidad *e = aulaNuevo(id))
        leerAula(campos, *e);
}
