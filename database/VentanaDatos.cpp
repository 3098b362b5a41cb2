#include "database/VentanaDatos.h"

#include "database/Comprobar.h"
#include "database/DataMod.h"

#include "core/Tablas.h"

#include "platform/Cp1252.h"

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

template <std::size_t N>
void copiar(char (&campo)[N], dbase::Table &tabla, const char *nombre)
{
    setField(campo, tabla.fieldByName(nombre).asBytes());
}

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
    dbase::Table &t = DataMod->TablaProf;
    copiar(e->ABREV, t, "ABREV");
    e->N = t.fieldByName("N").asInt();
    copiar(e->NOMBRE, t, "NOMBRE");
    copiar(e->DEPART, t, "DEPART");
    copiar(e->EMAIL, t, "EMAIL");
    e->MAXHDIA = t.fieldByName("MAXHDIA").asInt();
    e->MINHDIA = t.fieldByName("MINHDIA").asInt();
}

void GrupoAMemoria(int id)
{
    Entidad *e = registroNuevo(Grupos, OcupacionGrupos, NGrupos, MaxGrupos, NumMarcos, id);
    if (!e)
        return;
    dbase::Table &t = DataMod->TablaGrup;
    // A shorter new text leaves nothing of the old one in the name area.
    std::memset(e->NOMBRE, 0, 41);
    copiar(e->ABREV, t, "ABREV");
    e->N = t.fieldByName("N").asInt();
    copiar(e->DatosGrupo.TURNO, t, "TURNO");
    copiar(e->DatosGrupo.NIVEL, t, "NIVEL");
    copiar(e->DatosGrupo.CURSO, t, "CURSO");
    copiar(e->DatosGrupo.GRUPO, t, "GRUPO");
    copiar(e->DatosGrupo.TUTOR, t, "TUTOR");
    copiar(e->DESCRIP, t, "DESCRIP");
    e->MAXALUM = t.fieldByName("MAXALUM").asInt();
    e->BANDAH = t.fieldByName("BANDAH").asInt() == 1 ? 1 : 0;
}

void AulaAMemoria(int id)
{
    Entidad *e = registroNuevo(Aulas, OcupacionAulas, NAulas, MaxAulas, CapasAula, id);
    if (!e)
        return;
    dbase::Table &t = DataMod->TablaAula;
    std::memset(e->NOMBRE, 0, 41);
    copiar(e->ABREV, t, "ABREV");
    e->N = t.fieldByName("N").asInt();
    copiar(e->NOMBRE, t, "NOMBRE");
    copiar(e->EDIFICIO, t, "EDIFICIO");
    e->MAXALUM = t.fieldByName("MAXALUM").asInt();
}
