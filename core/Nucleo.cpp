/*
 * Returns the core's global state to its start values. A snapshot of the plain globals is taken
 * once during static initialisation, and each reset frees the vectors and then copies the snapshot
 * back. A new plain global has to be added to the snapshot, and a new vector to reiniciar, or its
 * value survives a reset.
 */
#include "core/Nucleo.h"

#include "core/Ajustes.h"
#include "core/Anillos.h"
#include "core/Comentarios.h"
#include "core/Conexiones.h"
#include "core/Estructura.h"
#include "core/Numerar.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"

#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// The bytes of every plain global of the core as the program starts. All
// of them are constant-initialised, so they hold their start values before
// any dynamic initialiser, this one included, runs.
class ValoresIniciales
{
public:
    ValoresIniciales()
    {
        anotar(NumDias, NumHoras, MaxHorasDia, MinHorasDia, Cortes, MediasHoras, SesionesMitadHora, UsarBandas,
               Bloques, MarcosHorarios, DiasHoras);
        anotar(VistaPrGrAs, ProfIndet, AulaIndet, AulasAlter, ConexFlex, MacrosPref, NoNuevosNomasgProfGrupAula,
               UsarNombresAsig, UsarConcierto);
        anotar(SesionesCreadas, ClavesPendientes, Modificado, ArchivoModificado, HorarioAbierto, SesionesAlDia,
               ComprobarActivo, LetraVersion);
        anotar(TerminoHorario, TerminoProfe, TerminoGrupo, TerminoAula, NombresDias, PesosGeneracion,
               ReorganizarAuto, NombrePlantilla, PosSplitNomAsgPl, PosSplitCursosPl, ComentarioIntercambio);
        anotar(ConexARedistribuir, ContadorSerie, PreguntarComprobaciones, MarcoEnUso, SolapeMarcos);
        anotar(NNomAsgs, NGrupos, NProfes, NAulas, NAsigs, NAsigProfs, NAsigDeparts, NConciertos, UltimaSesion,
               NTextosLibres, ComentarioSoluc, NumPasos, PasoActual, ConfigEmail, SesionEditada, SesionActual,
               SesionAPoner, EntidadAux);
    }

    void reponer() const
    {
        for (const Copia &c : m_copias)
            std::memcpy(c.global, c.bytes.data(), c.bytes.size());
    }

private:
    struct Copia
    {
        void *global;
        std::vector<unsigned char> bytes;
    };

    // Arrays are taken by reference, so T is the whole array type and sizeof covers all its
    // elements, not a pointer.
    template <class... T>
    void anotar(T &...globales)
    {
        (anotarUna(globales), ...);
    }

    template <class T>
    void anotarUna(T &global)
    {
        // Raw bytes are saved and written back with memcpy, which is valid just for trivially
        // copyable types. A vector or string would fail to compile here.
        static_assert(std::is_trivially_copyable_v<T>);
        const auto *bytes = reinterpret_cast<const unsigned char *>(&global);
        m_copias.push_back({&global, std::vector<unsigned char>(bytes, bytes + sizeof(T))});
    }

    std::vector<Copia> m_copias;
};

const ValoresIniciales valoresIniciales;

template <class T>
void liberar(std::vector<T> &v)
{
    // Swapping with an empty temporary releases the memory, whereas clear() would keep the
    // capacity.
    std::vector<T>().swap(v);
}

void reiniciar()
{
    LiberarTablas();
    LiberarAuxAsigs();
    liberar(Dificultades);
    liberar(AuxAulas);
    liberar(PonderacionGrupo);
    for (auto *v : {&AuxProfes, &HorasProf, &HorasGrupo, &HorasAula})
        liberar(*v);
    // A separate loop because these are vectors of float, and one braced list cannot mix pointer
    // types.
    for (auto *v : {&CargaGrupo, &CargaProf, &CargaAula, &CargaConex})
        liberar(*v);
    // Comes last, so that the start values replace anything the freeing above leaves in the
    // counters.
    valoresIniciales.reponer();
}

} // namespace

bool ReiniciarNucleo()
{
    reiniciar();
    // Allocates after the reset, so that the start values of the globals are in force by then.
    return ReservarTablas();
}

void LiberarNucleo()
{
    reiniciar();
}
