#pragma once

// The stored records of a timetable. Each struct lays out exactly as the
// record lies in a document or settings file on a little-endian machine:
// natural alignment, every pad byte an explicit field, sizes and offsets
// pinned by static_asserts. Every record has one field list, forEachField,
// in the order of its bytes: on a little-endian machine LeerRegistro and
// EscribirRegistro copy a record whole, elsewhere they walk the list.

#include "platform/BinaryStream.h"

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

// Where the record once held a pointer. What it pointed to lives beside the
// table; the four bytes stay so that the record keeps its size, and they are
// always written as 0 and read back as 0.
struct PointerSlot
{
    std::uint32_t raw = 0;
};
static_assert(sizeof(PointerSlot) == 4 && alignof(PointerSlot) == 4);

// A subject name.
struct NomAsg
{
    std::int32_t ID;
    char NOMBRE[81];
    char ABREV[11];
    char ABREV8[11];
    std::uint8_t POND;
    char DENIVEL[6];
    char DECURSO[6];
    std::int32_t COLORFONDO; // Windows RGB, 0x00BBGGRR
    std::int32_t ESTILOFOND; // brush style 0..7
    std::int32_t COLORFUENT;
    std::int32_t ACTIV;
};
static_assert(sizeof(NomAsg) == 136);
static_assert(offsetof(NomAsg, NOMBRE) == 4);
static_assert(offsetof(NomAsg, ABREV) == 85);
static_assert(offsetof(NomAsg, ABREV8) == 96);
static_assert(offsetof(NomAsg, POND) == 107);
static_assert(offsetof(NomAsg, DENIVEL) == 108);
static_assert(offsetof(NomAsg, DECURSO) == 114);
static_assert(offsetof(NomAsg, COLORFONDO) == 120);
static_assert(offsetof(NomAsg, ACTIV) == 132);

// How a group uses the 81-byte name area of its Entidad. Only the first 41
// bytes are cleared before a row is copied in; the rest is left as it lies.
struct CamposGrupo
{
    char TURNO[2];
    char NIVEL[6];
    char CURSO[4];
    char GRUPO[2];
    char TUTOR[11];
    char resto[56];
};
static_assert(sizeof(CamposGrupo) == 81);

// One layout shared by groups, teachers and rooms. The unions give each kind
// its own names for the same bytes; the file holds the bytes only.
struct Entidad
{
    std::int32_t ID;
    std::int32_t N; // row number on the data page
    union {
        char NOMBRE[81]; // teachers and rooms
        CamposGrupo DatosGrupo;
    };
    char ABREV[11];
    union {
        std::int32_t MAXALUM; // groups and rooms
        std::int32_t MAXHDIA; // teachers: most hours a day
    };
    std::int32_t MINHDIA; // teachers: fewest hours on a working day
    union {
        char DESCRIP[81];  // groups
        char DEPART[81];   // teachers
        char EDIFICIO[81]; // rooms: the first character is the building letter
    };
    char Pref[41];
    char Cuad[280]; // one code per half-hour slot
    char pad510[2];
    PointerSlot PtrOcupacion; // the grid itself is in OcupacionGrupos/Profes/Aulas
    std::int32_t BANDAH;      // time frame of a group, 0 or 1
    std::int32_t Reservado;
    char EMAIL[101];
    char pad625[3];
};
static_assert(sizeof(Entidad) == 628);
static_assert(offsetof(Entidad, N) == 4);
static_assert(offsetof(Entidad, NOMBRE) == 8);
static_assert(offsetof(Entidad, DatosGrupo.TURNO) == 8);
static_assert(offsetof(Entidad, DatosGrupo.NIVEL) == 10);
static_assert(offsetof(Entidad, DatosGrupo.CURSO) == 16);
static_assert(offsetof(Entidad, DatosGrupo.GRUPO) == 20);
static_assert(offsetof(Entidad, DatosGrupo.TUTOR) == 22);
static_assert(offsetof(Entidad, ABREV) == 89);
static_assert(offsetof(Entidad, MAXALUM) == 100);
static_assert(offsetof(Entidad, MINHDIA) == 104);
static_assert(offsetof(Entidad, DESCRIP) == 108);
static_assert(offsetof(Entidad, Pref) == 189);
static_assert(offsetof(Entidad, Cuad) == 230);
static_assert(offsetof(Entidad, PtrOcupacion) == 512);
static_assert(offsetof(Entidad, BANDAH) == 516);
static_assert(offsetof(Entidad, EMAIL) == 524);

// A class line: a subject taught to a group by a teacher in one of up to
// five rooms. The index fields are resolved from the abbreviations by the
// key assignment.
struct Asig
{
    std::int32_t ID;
    char ASIG[11];
    char GRUP[11];
    char PROF[11];    // "*" = to be chosen
    char AULA[5][11]; // AULA0 .. AULA4
    char ACTIV[11];
    char pad103[1];
    std::int32_t NomAsg;      // index into NomAsgs
    std::int32_t Grupo;       // index into Grupos
    std::int32_t Prof;        // index into Profes; Indeterminado for "*"
    std::int32_t Aula;        // index into Aulas; Indeterminado for several rooms
    std::int32_t NomAsgActiv; // index into NomAsgs of the activity subject
    char EDIFICIO;
    char NHORAS[4]; // digits, optionally ending in 0xBD (one half)
    char SESI[29];
    std::int16_t NALUM;
    char TIPO;
    char pad161[1];
    std::int16_t NCON;     // 1..999, else Ninguno
    std::int16_t NCONFLEX; // 1..999, else Ninguno
    std::int16_t Reservado;
    std::int16_t NIVELCON; // 1..20, else Ninguno
    char SESICON[29];
    char Pref[41];
    char Cuad[280];
    std::uint8_t MARCA;
    char CCONCIERTO[11];
};
static_assert(sizeof(Asig) == 532);
static_assert(offsetof(Asig, ASIG) == 4);
static_assert(offsetof(Asig, GRUP) == 15);
static_assert(offsetof(Asig, PROF) == 26);
static_assert(offsetof(Asig, AULA) == 37);
static_assert(offsetof(Asig, ACTIV) == 92);
static_assert(offsetof(Asig, NomAsg) == 104);
static_assert(offsetof(Asig, Aula) == 116);
static_assert(offsetof(Asig, NomAsgActiv) == 120);
static_assert(offsetof(Asig, EDIFICIO) == 124);
static_assert(offsetof(Asig, NHORAS) == 125);
static_assert(offsetof(Asig, SESI) == 129);
static_assert(offsetof(Asig, NALUM) == 158);
static_assert(offsetof(Asig, TIPO) == 160);
static_assert(offsetof(Asig, NCON) == 162);
static_assert(offsetof(Asig, NCONFLEX) == 164);
static_assert(offsetof(Asig, NIVELCON) == 168);
static_assert(offsetof(Asig, SESICON) == 170);
static_assert(offsetof(Asig, Pref) == 199);
static_assert(offsetof(Asig, Cuad) == 240);
static_assert(offsetof(Asig, MARCA) == 520);
static_assert(offsetof(Asig, CCONCIERTO) == 521);

// The teachers who share a subject of one level and course (teacher "*").
struct AsigProf
{
    std::int32_t ID;
    std::int32_t NomAsg;
    char ASIG[11];
    char NIVEL[6];
    char CURSO[4];
    char pad29[3];
    std::int32_t Prof[10]; // indices of PR1 .. PR10; Ninguno = none
    char PR[10][11];       // PR1 .. PR10
    std::uint8_t NGR[10];  // NGR1 .. NGR10: groups each teacher takes
    std::uint8_t GruposDados[10]; // work counters, cleared with the solution
    char pad202[2];
};
static_assert(sizeof(AsigProf) == 204);
static_assert(offsetof(AsigProf, NomAsg) == 4);
static_assert(offsetof(AsigProf, ASIG) == 8);
static_assert(offsetof(AsigProf, NIVEL) == 19);
static_assert(offsetof(AsigProf, CURSO) == 25);
static_assert(offsetof(AsigProf, Prof) == 32);
static_assert(offsetof(AsigProf, PR) == 72);
static_assert(offsetof(AsigProf, NGR) == 182);
static_assert(offsetof(AsigProf, GruposDados) == 192);

// One subject row of a department's planning.
struct AsigDepart
{
    std::int32_t ID;
    std::uint8_t MARCA;
    char DEPART[43];
    std::int32_t NomAsg;
    char ASIG[11];
    char NIVEL[6];
    char CURSO[4];
    char NHORAS[4];
    char SESI[29];
    char TIPO;
    char pad107[1];
    std::int32_t NGRUPOS;
    std::int32_t THORAS;
    char GRUPOS[41];
    std::uint8_t PROFINDET;
    char pad158[2];
    std::int32_t Prof[10];
    char PR[10][11];
    char pad310[2];
    std::int32_t NGR[10];
    char GR[10][21];
    char pad562[2];
};
static_assert(sizeof(AsigDepart) == 564);
static_assert(offsetof(AsigDepart, MARCA) == 4);
static_assert(offsetof(AsigDepart, DEPART) == 5);
static_assert(offsetof(AsigDepart, NomAsg) == 48);
static_assert(offsetof(AsigDepart, ASIG) == 52);
static_assert(offsetof(AsigDepart, NHORAS) == 73);
static_assert(offsetof(AsigDepart, SESI) == 77);
static_assert(offsetof(AsigDepart, TIPO) == 106);
static_assert(offsetof(AsigDepart, NGRUPOS) == 108);
static_assert(offsetof(AsigDepart, GRUPOS) == 116);
static_assert(offsetof(AsigDepart, PROFINDET) == 157);
static_assert(offsetof(AsigDepart, Prof) == 160);
static_assert(offsetof(AsigDepart, PR) == 200);
static_assert(offsetof(AsigDepart, NGR) == 312);
static_assert(offsetof(AsigDepart, GR) == 352);

// A concert type.
struct Concierto
{
    std::int32_t ID;
    char CODCONC[11];
    char DESCCONC[53];
};
static_assert(sizeof(Concierto) == 68);
static_assert(offsetof(Concierto, CODCONC) == 4);
static_assert(offsetof(Concierto, DESCCONC) == 15);

// Bits of Sesion::Flags.
inline constexpr std::uint8_t FlagFijada = 1;
inline constexpr std::uint8_t FlagMarcada = 2;
inline constexpr std::uint8_t FlagMovida = 4; // only within one search attempt
// The document keeps only these bits.
inline constexpr std::uint8_t FlagsDocumento = FlagFijada | FlagMarcada;

// One piece of a session to place. The pieces of a ring follow Siguiente
// round back to the first.
struct Sesion
{
    std::int32_t Asig; // Ninguno = a filler inside a connection block
    std::int32_t NomAsg;
    std::int32_t Grupo;
    std::int32_t Prof; // Indeterminado = to be chosen
    std::int32_t ProfElegido;
    std::int32_t Prof2; // reserved second teacher, kept Ninguno
    std::int32_t Aula;  // Indeterminado = to be chosen
    std::int32_t AulaElegida;
    std::int32_t Aula2; // reserved second room, kept Ninguno
    std::int32_t GrupoReasignado; // set by hand editing
    std::int32_t ProfReasignado;
    std::int32_t AulaReasignada;
    std::int32_t FilaAsigProf; // AsigProf row when the teacher is "*"
    std::int32_t Siguiente;    // next piece of the ring
    std::uint8_t Flags;
    char pad57[3];
    std::int32_t Inicio;   // start slot; -1 = not placed
    std::int8_t Duracion;  // in half-hours
    char pad65[3];
    std::int32_t NALUM;
    char TIPO;
    char pad73[1];
    std::int16_t Desplazamiento; // column offset inside the connection block
    std::int16_t Pieza;          // piece number inside its session, from 0
    std::int16_t Unidades;       // units of its session
    std::int16_t Serie;          // of a session of two or more units
    char Edificio;
    char pad83[1];
    std::int16_t NCON;
    std::int16_t NCONFLEX;
    std::int16_t NIVELCON;
    std::uint8_t Desagregada;
    std::uint8_t Fila;    // grid row in its connection
    std::uint8_t Columna; // grid column, or a running piece counter outside connections
    char pad93[3];
    std::int32_t MarcaRegenerar;
    std::int8_t Banda; // time frame, 0 or 1
    char pad101[3];
};
static_assert(sizeof(Sesion) == 104);
static_assert(offsetof(Sesion, NomAsg) == 4);
static_assert(offsetof(Sesion, ProfElegido) == 16);
static_assert(offsetof(Sesion, Aula) == 24);
static_assert(offsetof(Sesion, GrupoReasignado) == 36);
static_assert(offsetof(Sesion, AulaReasignada) == 44);
static_assert(offsetof(Sesion, FilaAsigProf) == 48);
static_assert(offsetof(Sesion, Siguiente) == 52);
static_assert(offsetof(Sesion, Flags) == 56);
static_assert(offsetof(Sesion, Inicio) == 60);
static_assert(offsetof(Sesion, Duracion) == 64);
static_assert(offsetof(Sesion, NALUM) == 68);
static_assert(offsetof(Sesion, TIPO) == 72);
static_assert(offsetof(Sesion, Desplazamiento) == 74);
static_assert(offsetof(Sesion, Pieza) == 76);
static_assert(offsetof(Sesion, Unidades) == 78);
static_assert(offsetof(Sesion, Serie) == 80);
static_assert(offsetof(Sesion, Edificio) == 82);
static_assert(offsetof(Sesion, NCON) == 84);
static_assert(offsetof(Sesion, NIVELCON) == 88);
static_assert(offsetof(Sesion, Desagregada) == 90);
static_assert(offsetof(Sesion, Fila) == 91);
static_assert(offsetof(Sesion, Columna) == 92);
static_assert(offsetof(Sesion, MarcaRegenerar) == 96);
static_assert(offsetof(Sesion, Banda) == 100);

// Five lines of free text written into one cell of a timetable.
struct TextoLibre
{
    std::int16_t Slot; // -1 = free record
    char pad2[2];
    std::int32_t Prof; // Ninguno = not on a teacher's timetable
    std::int32_t Grupo;
    std::int32_t Aula;
    char Lineas[5][26];
    char pad146[2];
};
static_assert(sizeof(TextoLibre) == 148);
static_assert(offsetof(TextoLibre, Prof) == 4);
static_assert(offsetof(TextoLibre, Grupo) == 8);
static_assert(offsetof(TextoLibre, Aula) == 12);
static_assert(offsetof(TextoLibre, Lineas) == 16);

// Header of connection number n, kept at index n. Its member list and grid
// are MiembrosConex[n] and RejillasConex[n].
struct Conex
{
    PointerSlot PtrMiembros;
    std::int32_t COLORFONDO;
    std::int32_t ESTILOFOND;
    std::int32_t COLORFUENT;
    std::int32_t Tipo; // 0 ordinary, 1 flexible, 2 flexible with its arrangement fixed
    PointerSlot PtrRejilla;
    std::int32_t Filas;    // the grid has one more row: the summary row
    std::int32_t Columnas;
};
static_assert(sizeof(Conex) == 32);
static_assert(offsetof(Conex, COLORFONDO) == 4);
static_assert(offsetof(Conex, Tipo) == 16);
static_assert(offsetof(Conex, PtrRejilla) == 20);
static_assert(offsetof(Conex, Filas) == 24);
static_assert(offsetof(Conex, Columnas) == 28);

// One cell of a connection grid.
struct CeldaConex
{
    std::int32_t Asig;   // Ninguno = empty
    std::uint8_t Unidad; // half-hours; 255 = empty; in the summary row the column's group
    char pad5[1];
    std::int16_t Pieza;      // -1 = empty
    std::int16_t Longitud;   // of its session or block, in units; -1 = empty
    std::int16_t Agrupacion; // 0 = empty
    std::int16_t NCON;       // Ninguno = empty
    std::int16_t Serie;
    std::int32_t Reservado[2]; // always -1
};
static_assert(sizeof(CeldaConex) == 24);
static_assert(offsetof(CeldaConex, Unidad) == 4);
static_assert(offsetof(CeldaConex, Pieza) == 6);
static_assert(offsetof(CeldaConex, Longitud) == 8);
static_assert(offsetof(CeldaConex, Agrupacion) == 10);
static_assert(offsetof(CeldaConex, NCON) == 12);
static_assert(offsetof(CeldaConex, Serie) == 14);
static_assert(offsetof(CeldaConex, Reservado) == 16);

// The comment of one group, teacher or room.
struct ComentarioEnt
{
    char Tipo; // 'P' teacher, 'G' group, 'A' room
    char pad1[3];
    std::int32_t ID; // of the entity; Ninguno = free record
    char Texto[300];
};
static_assert(sizeof(ComentarioEnt) == 308);
static_assert(offsetof(ComentarioEnt, ID) == 4);
static_assert(offsetof(ComentarioEnt, Texto) == 8);

// One half-hour row of a time frame.
struct FilaMarco
{
    char N[4]; // "1", "1\xBD", "2", ...
    char TEXTO[21];
    std::uint8_t LongHora;
    char HORA[10]; // "h:mm"
    std::uint8_t LongDura;
    char DURA[10]; // minutes
    char pad47[1];
    std::int32_t InicioMin;   // minutes from midnight
    std::int32_t DuracionMin; // minutes
};
static_assert(sizeof(FilaMarco) == 56);
static_assert(offsetof(FilaMarco, TEXTO) == 4);
static_assert(offsetof(FilaMarco, LongHora) == 25);
static_assert(offsetof(FilaMarco, HORA) == 26);
static_assert(offsetof(FilaMarco, LongDura) == 36);
static_assert(offsetof(FilaMarco, DURA) == 37);
static_assert(offsetof(FilaMarco, InicioMin) == 48);
static_assert(offsetof(FilaMarco, DuracionMin) == 52);

// A set of moves found by the search or made by hand.
// Its statistics are whole counts kept in single-precision floats, summed
// in the float as they are counted.
struct Combinacion
{
    std::int32_t Movimientos[200][3]; // session, new position, old position; -1 = none
    std::int32_t NMovimientos;
    float Huecos;            // gaps, each entity's count halved
    float NoPreferidas;      // class half-hours on 'p' and above, halved
    float Prohibidas;        // class half-hours on 'x' and above, halved
    float CondicionesProf;   // shortfall of the teachers' conditions
    float ProfesBajoMinimo;  // teachers failing the hours-a-day rule
    float FallosPonderacion; // placed sessions failing the weight rule
    float FallosAlternancia; // the alternation measure
    float Total;             // weighted total; lower is better
    float Reserva;           // always 0
};
static_assert(sizeof(float) == 4);
static_assert(sizeof(Combinacion) == 610 * 4);
static_assert(offsetof(Combinacion, NMovimientos) == 600 * 4);
static_assert(offsetof(Combinacion, Huecos) == 601 * 4);
static_assert(offsetof(Combinacion, Total) == 608 * 4);

// One entry of the undo log of hand changes.
struct PasoDeshacer
{
    std::int32_t Paso;       // -1 = free
    std::int32_t Vista;      // view kind of the solution window, 1..6
    std::int32_t Sesion;     // -1 = none
    std::int32_t TextoLibre; // -1 = none
    std::int32_t Destino;    // slot position; -1 = taken out
    std::int32_t Origen;     // slot position; -1 = placed from nowhere
};
static_assert(sizeof(PasoDeshacer) == 6 * 4);

// The e-mail settings, in the order the program settings file keeps them.
struct ConfiguracionEmail
{
    char TextoProfes[1600];
    char TextoAdmin[1600];
    char AsuntoProfes[100];
    char AsuntoAdmin[100];
    char EmailAdmin[100];
    char EmailCentro[100];
    char SMTP[100];
    char Usuario[100];
    char Password[100];
};
static_assert(sizeof(ConfiguracionEmail) == 2 * 1600 + 7 * 100);

// Password also carries, behind the password text, the SMTP port text and
// two '1'/'0' flags.
inline constexpr int PosPuertoSmtp = 80;
inline constexpr int PosEntregaProgramaCorreo = 89; // hand-over to the outside mail program
inline constexpr int PosAutenticacionSegura = 90;

// ---------------------------------------------------------------------------
// Field lists: each calls f on every field in file order, pads included, so
// that one list serves reading (R non-const) and writing (R const).

template <class R, class Record>
concept RecordOf = std::same_as<std::remove_const_t<R>, Record>;

template <RecordOf<NomAsg> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.ID);
    f(r.NOMBRE);
    f(r.ABREV);
    f(r.ABREV8);
    f(r.POND);
    f(r.DENIVEL);
    f(r.DECURSO);
    f(r.COLORFONDO);
    f(r.ESTILOFOND);
    f(r.COLORFUENT);
    f(r.ACTIV);
}

template <RecordOf<Entidad> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.ID);
    f(r.N);
    f(r.NOMBRE);
    f(r.ABREV);
    f(r.MAXALUM);
    f(r.MINHDIA);
    f(r.DESCRIP);
    f(r.Pref);
    f(r.Cuad);
    f(r.pad510);
    f(r.PtrOcupacion);
    f(r.BANDAH);
    f(r.Reservado);
    f(r.EMAIL);
    f(r.pad625);
}

template <RecordOf<Asig> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.ID);
    f(r.ASIG);
    f(r.GRUP);
    f(r.PROF);
    f(r.AULA);
    f(r.ACTIV);
    f(r.pad103);
    f(r.NomAsg);
    f(r.Grupo);
    f(r.Prof);
    f(r.Aula);
    f(r.NomAsgActiv);
    f(r.EDIFICIO);
    f(r.NHORAS);
    f(r.SESI);
    f(r.NALUM);
    f(r.TIPO);
    f(r.pad161);
    f(r.NCON);
    f(r.NCONFLEX);
    f(r.Reservado);
    f(r.NIVELCON);
    f(r.SESICON);
    f(r.Pref);
    f(r.Cuad);
    f(r.MARCA);
    f(r.CCONCIERTO);
}

template <RecordOf<AsigProf> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.ID);
    f(r.NomAsg);
    f(r.ASIG);
    f(r.NIVEL);
    f(r.CURSO);
    f(r.pad29);
    f(r.Prof);
    f(r.PR);
    f(r.NGR);
    f(r.GruposDados);
    f(r.pad202);
}

template <RecordOf<AsigDepart> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.ID);
    f(r.MARCA);
    f(r.DEPART);
    f(r.NomAsg);
    f(r.ASIG);
    f(r.NIVEL);
    f(r.CURSO);
    f(r.NHORAS);
    f(r.SESI);
    f(r.TIPO);
    f(r.pad107);
    f(r.NGRUPOS);
    f(r.THORAS);
    f(r.GRUPOS);
    f(r.PROFINDET);
    f(r.pad158);
    f(r.Prof);
    f(r.PR);
    f(r.pad310);
    f(r.NGR);
    f(r.GR);
    f(r.pad562);
}

template <RecordOf<Concierto> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.ID);
    f(r.CODCONC);
    f(r.DESCCONC);
}

template <RecordOf<Sesion> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.Asig);
    f(r.NomAsg);
    f(r.Grupo);
    f(r.Prof);
    f(r.ProfElegido);
    f(r.Prof2);
    f(r.Aula);
    f(r.AulaElegida);
    f(r.Aula2);
    f(r.GrupoReasignado);
    f(r.ProfReasignado);
    f(r.AulaReasignada);
    f(r.FilaAsigProf);
    f(r.Siguiente);
    f(r.Flags);
    f(r.pad57);
    f(r.Inicio);
    f(r.Duracion);
    f(r.pad65);
    f(r.NALUM);
    f(r.TIPO);
    f(r.pad73);
    f(r.Desplazamiento);
    f(r.Pieza);
    f(r.Unidades);
    f(r.Serie);
    f(r.Edificio);
    f(r.pad83);
    f(r.NCON);
    f(r.NCONFLEX);
    f(r.NIVELCON);
    f(r.Desagregada);
    f(r.Fila);
    f(r.Columna);
    f(r.pad93);
    f(r.MarcaRegenerar);
    f(r.Banda);
    f(r.pad101);
}

template <RecordOf<TextoLibre> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.Slot);
    f(r.pad2);
    f(r.Prof);
    f(r.Grupo);
    f(r.Aula);
    f(r.Lineas);
    f(r.pad146);
}

template <RecordOf<Conex> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.PtrMiembros);
    f(r.COLORFONDO);
    f(r.ESTILOFOND);
    f(r.COLORFUENT);
    f(r.Tipo);
    f(r.PtrRejilla);
    f(r.Filas);
    f(r.Columnas);
}

template <RecordOf<CeldaConex> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.Asig);
    f(r.Unidad);
    f(r.pad5);
    f(r.Pieza);
    f(r.Longitud);
    f(r.Agrupacion);
    f(r.NCON);
    f(r.Serie);
    f(r.Reservado);
}

template <RecordOf<ComentarioEnt> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.Tipo);
    f(r.pad1);
    f(r.ID);
    f(r.Texto);
}

template <RecordOf<FilaMarco> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.N);
    f(r.TEXTO);
    f(r.LongHora);
    f(r.HORA);
    f(r.LongDura);
    f(r.DURA);
    f(r.pad47);
    f(r.InicioMin);
    f(r.DuracionMin);
}

template <RecordOf<Combinacion> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.Movimientos);
    f(r.NMovimientos);
    f(r.Huecos);
    f(r.NoPreferidas);
    f(r.Prohibidas);
    f(r.CondicionesProf);
    f(r.ProfesBajoMinimo);
    f(r.FallosPonderacion);
    f(r.FallosAlternancia);
    f(r.Total);
    f(r.Reserva);
}

template <RecordOf<PasoDeshacer> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.Paso);
    f(r.Vista);
    f(r.Sesion);
    f(r.TextoLibre);
    f(r.Destino);
    f(r.Origen);
}

template <RecordOf<ConfiguracionEmail> R, class F>
void forEachField(R &r, F &&f)
{
    f(r.TextoProfes);
    f(r.TextoAdmin);
    f(r.AsuntoProfes);
    f(r.AsuntoAdmin);
    f(r.EmailAdmin);
    f(r.EmailCentro);
    f(r.SMTP);
    f(r.Usuario);
    f(r.Password);
}

// ---------------------------------------------------------------------------
// Reading and writing a whole record through its field list.

template <class R>
concept Registro = requires(R &r) { forEachField(r, [](auto &) {}); };

namespace registro_detail {

inline void readField(BinaryReader &in, PointerSlot &slot)
{
    std::uint32_t stored = 0;
    in.read(stored); // a pointer from another run means nothing here
    slot = {};
}

template <RecordScalar T>
void readField(BinaryReader &in, T &value)
{
    in.read(value);
}

template <class T, std::size_t N>
void readField(BinaryReader &in, T (&values)[N])
{
    if constexpr (RecordScalar<T>) {
        in.read(values);
    } else {
        for (T &v : values)
            readField(in, v);
    }
}

inline void writeField(BinaryWriter &out, const PointerSlot &)
{
    out.write(std::uint32_t{0});
}

template <RecordScalar T>
void writeField(BinaryWriter &out, const T &value)
{
    out.write(value);
}

template <class T, std::size_t N>
void writeField(BinaryWriter &out, const T (&values)[N])
{
    if constexpr (RecordScalar<T>) {
        out.write(values);
    } else {
        for (const T &v : values)
            writeField(out, v);
    }
}

// The field list walked field by field: the portable reading and writing.
template <class R>
bool leerCampos(BinaryReader &in, R &r)
{
    forEachField(r, [&in](auto &field) { readField(in, field); });
    return in.ok();
}

template <class R>
bool escribirCampos(BinaryWriter &out, const R &r)
{
    forEachField(r, [&out](const auto &field) { writeField(out, field); });
    return out.ok();
}

template <class T>
inline constexpr bool EsPuntero = std::is_same_v<std::remove_all_extents_t<std::remove_cvref_t<T>>, PointerSlot>;

// On a little-endian machine a record's memory is its file image but for
// the pointer slots, which the field list keeps in order with no gap (the
// record tests hold every record to it): a record goes whole, in one copy.
inline constexpr bool ImagenDeArchivo = std::endian::native == std::endian::little;

// Whether every pointer slot of r holds zero: then its memory is its file
// image, byte for byte.
template <class R>
bool punterosACero(const R &r)
{
    bool cero = true;
    forEachField(r, [&cero](const auto &field) {
        if constexpr (EsPuntero<decltype(field)>) {
            const auto *byte = reinterpret_cast<const unsigned char *>(&field);
            cero = cero && std::all_of(byte, byte + sizeof field, [](unsigned char b) { return b == 0; });
        }
    });
    return cero;
}

} // namespace registro_detail

// False once the stream has failed; what the record then holds is not to
// be used.
template <Registro R>
bool LeerRegistro(BinaryReader &in, R &r)
{
    if constexpr (registro_detail::ImagenDeArchivo) {
        static_assert(std::is_trivially_copyable_v<R>);
        if (!in.readBytes(&r, sizeof(R)))
            return false;
        forEachField(r, [](auto &field) {
            // A pointer from another run means nothing here.
            if constexpr (registro_detail::EsPuntero<decltype(field)>)
                std::memset(static_cast<void *>(&field), 0, sizeof field);
        });
        return true;
    } else {
        return registro_detail::leerCampos(in, r);
    }
}

template <Registro R>
bool EscribirRegistro(BinaryWriter &out, const R &r)
{
    if constexpr (registro_detail::ImagenDeArchivo) {
        static_assert(std::is_trivially_copyable_v<R>);
        // The bytes between pointer slots go out as they lie; a slot as
        // zeros.
        const auto *desde = reinterpret_cast<const char *>(&r);
        forEachField(r, [&out, &desde](const auto &field) {
            if constexpr (registro_detail::EsPuntero<decltype(field)>) {
                const auto *slot = reinterpret_cast<const char *>(&field);
                out.writeBytes(desde, std::size_t(slot - desde));
                for (std::size_t i = 0; i < sizeof field / sizeof(PointerSlot); ++i)
                    out.write(std::uint32_t{0});
                desde = slot + sizeof field;
            }
        });
        out.writeBytes(desde, std::size_t(reinterpret_cast<const char *>(&r + 1) - desde));
        return out.ok();
    } else {
        return registro_detail::escribirCampos(out, r);
    }
}

// A table's records one after another, as LeerRegistro reads each. On a
// little-endian machine the table is read in one piece, straight into its
// memory. False once the stream has failed; the records are then not to be
// used.
template <Registro R>
bool LeerRegistros(BinaryReader &in, std::span<R> tabla)
{
    if constexpr (registro_detail::ImagenDeArchivo) {
        if (!in.readBytes(tabla.data(), tabla.size_bytes()))
            return false;
        for (R &r : tabla)
            forEachField(r, [](auto &field) {
                if constexpr (registro_detail::EsPuntero<decltype(field)>)
                    std::memset(static_cast<void *>(&field), 0, sizeof field);
            });
        return true;
    } else {
        return std::ranges::all_of(tabla, [&in](R &r) { return LeerRegistro(in, r); });
    }
}

// A table's records one after another, as EscribirRegistro writes each. On
// a little-endian machine every run of records whose pointer slots hold
// zero goes in one write, straight from the table's memory.
template <Registro R>
bool EscribirRegistros(BinaryWriter &out, std::span<const R> tabla)
{
    if constexpr (registro_detail::ImagenDeArchivo) {
        std::size_t desde = 0;
        for (std::size_t i = 0; i < tabla.size(); ++i) {
            if (registro_detail::punterosACero(tabla[i]))
                continue;
            out.writeBytes(tabla.data() + desde, (i - desde) * sizeof(R));
            EscribirRegistro(out, tabla[i]);
            desde = i + 1;
        }
        out.writeBytes(tabla.data() + desde, (tabla.size() - desde) * sizeof(R));
        return out.ok();
    } else {
        return std::ranges::all_of(tabla, [&out](const R &r) { return EscribirRegistro(out, r); });
    }
}
