#include "core/Tablas.h"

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
int SesionActual = -1;
int SesionAPoner = -1;
