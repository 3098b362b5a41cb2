/*
 * Defines the shared settings with the values they hold until something overwrites them.
 */
#include "core/Ajustes.h"

char TerminoHorario[21] = "HORARIO";
char TerminoProfe[21] = "PROFESOR";
char TerminoGrupo[21] = "GRUPO";
char TerminoAula[21] = "AULA";
char NombresDias[MaxDias][21] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};

// Listed one by one since an array cannot initialise another; a weight added to the enum but not
// here starts at 0.
std::int32_t PesosGeneracion[NumPesos] = {PesosIniciales[0], PesosIniciales[1], PesosIniciales[2], PesosIniciales[3],
                                         PesosIniciales[4]};

std::uint8_t ReorganizarAuto = 1;

char NombrePlantilla[41] = {};
std::int32_t PosSplitNomAsgPl = 450;
std::int32_t PosSplitCursosPl = 540;
