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
    if (id < 0 || id >= limite || std::size_t(id) >= tabla.size())
        return nullptr;
    Entidad &e = tabla[std::size_t(id)];
    e.ID = id;
    if (std::size_t(id) < ocupacion.size() && ocupacion[std::size_t(id)].capas() == 0)
        ocupacion[std::size_t(id)] = Ocupacion(capas);
    cuenta = std::max(cuenta, id + 1);
    return &e;
}

// The current row of an entity table, read in place: each field gives what
// Field::asBytes() and Field::asInt() give.
class FilaEntidad
{
public:
    explicit FilaEntidad(dbase::Table &tabla) : m_tabla(tabla), m_fila(tabla) {}

    template <std::size_t N>
    void copiar(char (&campo)[N], const char *nombre) const
    {
        const dbase::Field &f = m_tabla.fieldByName(nombre);
        // Lookups and memos are no part of the row.
        if (f.isLookup() || f.type() == dbase::FieldType::Memo)
            setField(campo, f.asBytes());
        else
            setField(campo, m_fila.storedBytes(f));
    }

    int entero(const char *nombre) const { return m_fila.asInt(m_tabla.fieldByName(nombre)); }

private:
    dbase::Table &m_tabla;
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
    const std::span<const std::int32_t> entradas(lista->data(), std::min(lista->size(), capacidad));
    return entradas.first(std::size_t(std::find(entradas.begin(), entradas.end(), Ninguno) - entradas.begin()));
}

const CuadroPGA &VentanaDatos::EstadoPGA() const
{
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
    instalada = ventana;
}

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

void ProfAMemoria(int id)
{
    Entidad *e = registroNuevo(Profes, OcupacionProfes, NProfes, MaxProfes, NumMarcos, id);
    if (!e)
        return;
    const FilaEntidad t(DataMod->TablaProf);
    t.copiar(e->ABREV, "ABREV");
    e->N = t.entero("N");
    t.copiar(e->NOMBRE, "NOMBRE");
    t.copiar(e->DEPART, "DEPART");
    t.copiar(e->EMAIL, "EMAIL");
    e->MAXHDIA = t.entero("MAXHDIA");
    e->MINHDIA = t.entero("MINHDIA");
}

void GrupoAMemoria(int id)
{
    Entidad *e = registroNuevo(Grupos, OcupacionGrupos, NGrupos, MaxGrupos, NumMarcos, id);
    if (!e)
        return;
    const FilaEntidad t(DataMod->TablaGrup);
    // A shorter new text leaves nothing of the old one in the name area.
    std::memset(e->NOMBRE, 0, 41);
    t.copiar(e->ABREV, "ABREV");
    e->N = t.entero("N");
    t.copiar(e->DatosGrupo.TURNO, "TURNO");
    t.copiar(e->DatosGrupo.NIVEL, "NIVEL");
    t.copiar(e->DatosGrupo.CURSO, "CURSO");
    t.copiar(e->DatosGrupo.GRUPO, "GRUPO");
    t.copiar(e->DatosGrupo.TUTOR, "TUTOR");
    t.copiar(e->DESCRIP, "DESCRIP");
    e->MAXALUM = t.entero("MAXALUM");
    e->BANDAH = t.entero("BANDAH") == 1 ? 1 : 0;
}

void AulaAMemoria(int id)
{
    Entidad *e = registroNuevo(Aulas, OcupacionAulas, NAulas, MaxAulas, CapasAula, id);
    if (!e)
        return;
    const FilaEntidad t(DataMod->TablaAula);
    std::memset(e->NOMBRE, 0, 41);
    t.copiar(e->ABREV, "ABREV");
    e->N = t.entero("N");
    t.copiar(e->NOMBRE, "NOMBRE");
    t.copiar(e->EDIFICIO, "EDIFICIO");
    e->MAXALUM = t.entero("MAXALUM");
}
