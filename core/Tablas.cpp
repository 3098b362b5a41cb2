#include "core/Tablas.h"
#include "core/TextoEditado.h"

#include "core/Anillos.h"
#include "core/Deshacer.h"
#include "core/Preparacion.h"

#include "platform/MainWindowServices.h"
#include "platform/MemoryReuse.h"

#include <cstring>
#include <new>

std::vector<NomAsg> NomAsgs;
int NNomAsgs = 0;

std::vector<Entidad> Grupos;
std::vector<Ocupacion> OcupacionGrupos;
int NGrupos = 0;
std::vector<Entidad> Profes;
std::vector<Ocupacion> OcupacionProfes;
int NProfes = 0;
std::vector<Entidad> Aulas;
std::vector<Ocupacion> OcupacionAulas;
int NAulas = 0;

std::vector<Asig> Asigs;
int NAsigs = 0;
std::vector<AsigProf> AsigProfs;
int NAsigProfs = 0;
std::vector<AsigDepart> AsigDeparts;
int NAsigDeparts = 0;
std::vector<Concierto> Conciertos;
int NConciertos = 0;

std::vector<Sesion> Sesiones;
int UltimaSesion = 0;

std::vector<TextoLibre> TextosLibres;
int NTextosLibres = 0;

std::vector<Conex> Conexiones;
std::vector<std::vector<std::int32_t>> MiembrosConex;
std::vector<std::vector<CeldaConex>> RejillasConex;
std::vector<std::uint8_t> NMiembrosConex;

std::vector<ComentarioEnt> ComentariosEnt;
char ComentarioSoluc[2][TamComentarioSoluc] = {};

std::vector<Combinacion> Combinaciones;

std::vector<PasoDeshacer> ListaDeshacer;
int NumPasos = 0;
int PasoActual = 0;

ConfiguracionEmail ConfigEmail = {};

int SesionEditada = -1;
int TextoEditado = -1;
int SesionActual = -1;
int TextoActual = -1;
int SesionAPoner = -1;

std::vector<Conex> CopiaConexiones;
std::vector<std::vector<CeldaConex>> RejillasCopiaConex;

Entidad EntidadAux = {};

namespace {

// std::vector::clear keeps the capacity; only a swap gives the memory back.
template <class T>
void liberar(std::vector<T> &tabla)
{
    std::vector<T>().swap(tabla);
}

// A record of the search's combinations with no move: every move -1, as
// emptying one leaves it.
Combinacion combinacionVacia()
{
    Combinacion c{};
    std::memset(c.Movimientos, 0xFF, sizeof c.Movimientos);
    return c;
}

// The table's room is taken whole before its n records are written, so
// that the system can give it all its pages at once.
template <class T>
void reservar(std::vector<T> &tabla, int n, const T &registro)
{
    liberar(tabla);
    tabla.reserve(std::size_t(n));
    prepareForWriting(tabla.data(), std::size_t(n) * sizeof(T));
    tabla.assign(std::size_t(n), registro);
}

// Record r set to vacio byte for byte. The tables are emptied for every new
// document, open and import, mostly when they already are: a record that is
// empty stays unwritten, so that emptying an empty table only reads it.
template <class R>
void vaciarRegistro(R &r, const R &vacio)
{
    static_assert(std::is_trivially_copyable_v<R>);
    if (std::memcmp(&r, &vacio, sizeof(R)) != 0)
        std::memcpy(&r, &vacio, sizeof(R));
}

template <class R>
void vaciarTabla(std::vector<R> &tabla, const R &vacio)
{
    for (R &r : tabla)
        vaciarRegistro(r, vacio);
}

template <std::size_t N>
void vaciarCuad(char (&cuad)[N])
{
    std::ranges::fill(cuad, '.');
}

// An unused teacher, group or room; one with a grid has its pattern free.
Entidad entidadVacia(bool conRejilla)
{
    Entidad e{};
    e.ID = Ninguno;
    if (conRejilla)
        vaciarCuad(e.Cuad);
    return e;
}

void reservarEntidades(std::vector<Entidad> &tabla, std::vector<Ocupacion> &ocupacion, int limite, int capas)
{
    reservar(tabla, limite, entidadVacia(capas > 0));
    ocupacion.assign(std::size_t(limite), Ocupacion(capas));
}

void vaciarEntidades(std::vector<Entidad> &tabla, std::vector<Ocupacion> &ocupacion)
{
    const Entidad libre = entidadVacia(false);
    const Entidad conRejilla = entidadVacia(true);
    for (std::size_t i = 0; i < tabla.size(); ++i) {
        const bool conOcupacion = i < ocupacion.size() && ocupacion[i].capas() > 0;
        if (conOcupacion)
            ocupacion[i].vaciar();
        vaciarRegistro(tabla[i], conOcupacion ? conRejilla : libre);
    }
}


// A record type whose empty form is all zeros but for the identifier.
template <class R>
R libre()
{
    R r{};
    r.ID = Ninguno;
    return r;
}

template <class T>
T *registro(std::vector<T> &tabla, int indice, int limite)
{
    if (indice < 0 || indice >= limite || std::size_t(indice) >= tabla.size())
        return nullptr;
    return &tabla[std::size_t(indice)];
}

template <std::size_t N>
bool tieneMediaHora(const char (&campo)[N])
{
    const char *fin = std::ranges::find(campo, '\0');
    return std::find(campo, fin, '\xBD') != fin;
}

// A day has an even number of slots, so a slot's parity within its day is
// its own parity.
bool esMediaHora(int slot)
{
    return slot % 2 != 0;
}

} // namespace

Asig AsigVacia()
{
    Asig a{};
    a.ID = Ninguno;
    a.NomAsg = a.Grupo = a.Prof = a.Aula = a.NomAsgActiv = Ninguno;
    a.NCON = a.NCONFLEX = a.NIVELCON = Ninguno;
    vaciarCuad(a.Cuad);
    return a;
}

AsigProf AsigProfVacia()
{
    AsigProf a{};
    a.ID = a.NomAsg = Ninguno;
    std::ranges::fill(a.Prof, Ninguno);
    return a;
}

AsigDepart AsigDepartVacia()
{
    AsigDepart a{};
    a.ID = a.NomAsg = Ninguno;
    std::ranges::fill(a.Prof, Ninguno);
    return a;
}

Sesion SesionVacia()
{
    Sesion s{};
    s.Asig = s.NomAsg = s.Grupo = s.Prof = s.ProfElegido = s.Prof2 = Ninguno;
    s.Aula = s.AulaElegida = s.Aula2 = Ninguno;
    s.GrupoReasignado = s.ProfReasignado = s.AulaReasignada = Ninguno;
    s.NCON = s.NCONFLEX = s.NIVELCON = Ninguno;
    s.Fila = s.Columna = 255;
    s.Unidades = 1;
    s.Serie = Ninguno;
    return s;
}

TextoLibre TextoLibreVacio()
{
    TextoLibre t{};
    t.Slot = -1;
    t.Prof = t.Grupo = t.Aula = Ninguno;
    return t;
}

std::int32_t ColorDefecto(int i)
{
    constexpr int usados = int(ColoresDefecto.size()) - 1;
    return ColoresDefecto[std::size_t((i % usados + usados) % usados)];
}

bool ReservarTablas()
{
    try {
        // Each table is written in its empty form at once: emptying it
        // below then finds nothing to write.
        reservar(Asigs, MaxAsigs + 5, AsigVacia());
        reservar(Sesiones, MaxSesiones + 5, SesionVacia());
        reservar(AsigProfs, MaxAsigProfs + 5, AsigProfVacia());
        reservar(AsigDeparts, MaxAsigDeparts + 5, AsigDepartVacia());
        reservar(Conciertos, MaxConciertos + 5, libre<Concierto>());
        reservar(NomAsgs, MaxNomAsgs + 5, libre<NomAsg>());
        reservarEntidades(Profes, OcupacionProfes, MaxProfes, NumMarcos);
        reservarEntidades(Grupos, OcupacionGrupos, MaxGrupos, NumMarcos);
        reservarEntidades(Aulas, OcupacionAulas, MaxAulas, CapasAula);
        reservar(TextosLibres, MaxTextosLibres, TextoLibreVacio());
        reservar(Combinaciones, RegistrosCombinaciones, combinacionVacia());
        Conexiones.assign(MaxConexiones, Conex{});
        MiembrosConex.assign(MaxConexiones, {});
        RejillasConex.assign(MaxConexiones, {});
        NMiembrosConex.assign(MaxConexiones, 0);
        CopiaConexiones.assign(MaxConexiones, Conex{});
        RejillasCopiaConex.assign(MaxConexiones, {});
        reservar(ComentariosEnt, MaxComentariosEnt, libre<ComentarioEnt>());
        ListaDeshacer.assign(MaxPasosDeshacer, PasoDeshacer{});
    } catch (const std::bad_alloc &) {
        LiberarTablas();
        return false;
    }
    EstructuraPorDefecto();
    VaciarTablas();
    // Not asked for by the data, but it leaves the sessions and free texts in
    // their empty form too, so that a fresh set of tables is wholly empty.
    VaciarSolucion(true);
    return true;
}

void LiberarTablas()
{
    OlvidarAnillos();
    liberar(Asigs);
    liberar(Sesiones);
    liberar(AsigProfs);
    liberar(AsigDeparts);
    liberar(Conciertos);
    liberar(NomAsgs);
    liberar(Profes);
    liberar(OcupacionProfes);
    liberar(Grupos);
    liberar(OcupacionGrupos);
    liberar(Aulas);
    liberar(OcupacionAulas);
    liberar(TextosLibres);
    liberar(Combinaciones);
    liberar(Conexiones);
    liberar(MiembrosConex);
    liberar(RejillasConex);
    liberar(NMiembrosConex);
    liberar(CopiaConexiones);
    liberar(RejillasCopiaConex);
    liberar(ComentariosEnt);
    liberar(ListaDeshacer);
}

void VaciarTablas()
{
    vaciarTabla(NomAsgs, libre<NomAsg>());
    vaciarEntidades(Profes, OcupacionProfes);
    vaciarEntidades(Grupos, OcupacionGrupos);
    vaciarEntidades(Aulas, OcupacionAulas);
    vaciarTabla(AsigProfs, AsigProfVacia());
    vaciarTabla(AsigDeparts, AsigDepartVacia());
    vaciarTabla(Conciertos, libre<Concierto>());
    vaciarCuad(EntidadAux.Cuad);
    vaciarTabla(Asigs, AsigVacia());

    for (auto &comentario : ComentarioSoluc)
        std::ranges::fill(comentario, '\0');
    vaciarTabla(ComentariosEnt, libre<ComentarioEnt>());

    VaciarDeshacer();

    for (std::size_t n = 0; n < Conexiones.size(); ++n) {
        liberar(MiembrosConex[n]);
        liberar(RejillasConex[n]);
        liberar(RejillasCopiaConex[n]);
        NMiembrosConex[n] = 0;
        Conexiones[n] = Conex{};
        Conexiones[n].COLORFONDO = ColorDefecto(int(n));
        Conexiones[n].ESTILOFOND = 5;
    }

    NNomAsgs = 0;
    NAsigs = 0;
    NGrupos = 0;
    NProfes = 0;
    NAulas = 0;
    NAsigProfs = 0;
    NAsigDeparts = 0;
    NConciertos = 0;
    NTextosLibres = 0;
    std::ranges::fill(MarcoEnUso, 0);
}

void VaciarSolucion(bool conTextos)
{
    for (auto *ocupaciones : {&OcupacionProfes, &OcupacionGrupos, &OcupacionAulas})
        for (Ocupacion &o : *ocupaciones)
            o.vaciar();
    vaciarTabla(Sesiones, SesionVacia());
    OlvidarAnillos();
    UltimaSesion = 0;
    for (AsigProf &a : AsigProfs)
        std::ranges::fill(a.GruposDados, 0);
    if (conTextos) {
        vaciarTabla(TextosLibres, TextoLibreVacio());
        NTextosLibres = 0;
    }
    VaciarAuxAsigs();
    SesionEditada = -1;
    TextoEditado = -1;
    SesionActual = -1;
    TextoActual = -1;
    SesionAPoner = -1;
    // The log names sessions by their index, which the next pieces reuse.
    VaciarDeshacer();
}

void DepurarTextosLibres()
{
    // A cell that one of the text's owners already fills with a piece.
    const auto tapada = [](const std::vector<Ocupacion> &ocupacion, std::int32_t dueno, int slot) {
        return dueno >= 0 && std::size_t(dueno) < ocupacion.size() && ocupacion[std::size_t(dueno)].capas() > 0
            && ocupacion[std::size_t(dueno)].celda(0, slot) >= 0;
    };
    for (TextoLibre &t : TextosLibres) {
        if (t.Slot == -1)
            continue;
        // Slots from SlotsSemana() on lie past the last day: such a text is
        // never shown, and its slot may even lie past the grids.
        const int slot = t.Slot;
        const bool fuera = slot < 0 || slot >= SlotsSemana();
        if (fuera || tapada(OcupacionProfes, t.Prof, slot) || tapada(OcupacionGrupos, t.Grupo, slot)
            || tapada(OcupacionAulas, t.Aula, slot)) {
            t = TextoLibreVacio();
            Modificado = 1;
        }
    }
}

int UsoMediasHoras()
{
    for (int i = 0; i < NAsigs; ++i) {
        const Asig *a = ObtenerAsig(i);
        if (!a)
            break;
        if (tieneMediaHora(a->NHORAS) || tieneMediaHora(a->SESI) || tieneMediaHora(a->SESICON))
            return 1;
    }
    if (!SesionesCreadas)
        return 0;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const Sesion *s = ObtenerSesion(i);
        if (!s)
            break;
        if (s->Inicio >= 0 && esMediaHora(s->Inicio))
            return 2;
    }
    DepurarTextosLibres();
    for (const TextoLibre &t : TextosLibres)
        if (t.Slot != -1 && esMediaHora(t.Slot))
            return 3;
    return 0;
}

Asig *ObtenerAsig(int indice)
{
    return registro(Asigs, indice, MaxAsigs);
}

Sesion *ObtenerSesion(int indice)
{
    return registro(Sesiones, indice, MaxSesiones);
}

TextoLibre *ObtenerTextoLibre(int indice)
{
    return registro(TextosLibres, indice, MaxTextosLibres);
}

CeldaConex *ObtenerCeldaConex(int conex, int fila, int columna)
{
    if (conex < 0 || std::size_t(conex) >= Conexiones.size() || std::size_t(conex) >= RejillasConex.size())
        return nullptr;
    const Conex &c = Conexiones[std::size_t(conex)];
    std::vector<CeldaConex> &rejilla = RejillasConex[std::size_t(conex)];
    if (fila < 0 || fila > c.Filas || columna < 0 || columna >= c.Columnas)
        return nullptr;
    // The header and the grid are set apart; trust neither to match the other.
    const std::size_t celda = std::size_t(fila) * std::size_t(c.Columnas) + std::size_t(columna);
    if (celda >= rejilla.size())
        return nullptr;
    return &rejilla[celda];
}
