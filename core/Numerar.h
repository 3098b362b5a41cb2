#pragma once

// The difficulty order of the class lines: every line gets a value from how
// tight its permitted time is, how loaded its group, teacher and room are and
// how its sessions are cut and connected; the session builder lays the lines
// out from the most constrained (lowest value) on. In memory only.

#include <cstdint>
#include <vector>

struct DificultadAsig
{
    std::int32_t Asig;       // class-line index
    std::int32_t Permitidas; // half-hours its merged slot grid permits
    float Valor;             // kept single precision: the order depends on its rounding
};
static_assert(sizeof(DificultadAsig) == 12);

// Between a successful Numerar and the end of Apila.
extern std::vector<DificultadAsig> Dificultades;

// Rebuilt by every Numerar and read by the generation afterwards; indexed
// like their tables, times in half-hours.
// What the search notes of each room while it judges one ring at one slot.
struct UsoAula
{
    std::int32_t Prof;         // the teacher who took the room for the ring; Ninguno when free
    std::int32_t PlazasLibres; // places left; 29999 no limit, 30000 not a candidate
    std::int32_t Uso;          // occupied layer-0 cells over the week; 30000 not counted
};
extern std::vector<UsoAula> AuxAulas;
// Pupils the ring being judged brings to each teacher.
extern std::vector<std::int32_t> AuxProfes;
extern std::vector<std::int32_t> HorasProf;
extern std::vector<std::int32_t> HorasGrupo;
extern std::vector<std::int32_t> HorasAula;
extern std::vector<std::uint8_t> PonderacionGrupo;

// Within one Numerar: class time over permitted cells of each group,
// teacher and room (left 0 unless the optional checks run), and the number
// of class lines of each connection, by connection number.
extern std::vector<float> CargaGrupo;
extern std::vector<float> CargaProf;
extern std::vector<float> CargaAula;
extern std::vector<float> CargaConex;

// 1: the checks before the order ask whether to run the optional warnings.
extern std::uint8_t PreguntarComprobaciones;

// The optional warnings are not offered while sessions are built anew for a
// solution (new or regenerated), and are offered again afterwards however
// the building ended.
class SinPreguntarComprobaciones
{
public:
    SinPreguntarComprobaciones() { PreguntarComprobaciones = 0; }
    ~SinPreguntarComprobaciones() { PreguntarComprobaciones = 1; }
    SinPreguntarComprobaciones(const SinPreguntarComprobaciones &) = delete;
    SinPreguntarComprobaciones &operator=(const SinPreguntarComprobaciones &) = delete;
};

// The checks that decide whether the data may become sessions. They read
// the working tables and write the error list, which live above the core;
// the data module installs them at start-up.
class ComprobacionesPrevias
{
public:
    virtual ~ComprobacionesPrevias() = default;
    // 1 when the data may go on. Fills Asig and Permitidas of every entry of
    // Dificultades, the class times and the loads (MedirLineas at least).
    virtual int Pruebas() = 0;
};

// The installed checks; before any is installed (no data module), the
// measures alone, as when the user declines the optional warnings.
ComprobacionesPrevias &comprobacionesPrevias();
// nullptr goes back to the measures alone.
void setComprobacionesPrevias(ComprobacionesPrevias *comprobaciones);

// Resolves the keys afresh and measures what the order needs: the class time
// of every group, teacher and room, the permitted half-hours of every class
// line and the lines of every connection. Leaves ClavesPendientes set. 0 when
// the key assignment failed.
int MedirLineas();

// The work tables allocated, the checks run, Dificultades valued and sorted:
// 1 when Apila may follow; 0 after a failure already told to the user.
int Numerar();

// The part of a line's value that comes from how its sessions are cut: many,
// long, half-hour or bracketed sessions are harder to place.
float TerminoDistribucion(int asig);

// The status text of the preparation's step paso (" 1", " 2", " 3").
void MostrarPasoOrganizando(const char *paso);
