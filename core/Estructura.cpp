#include "core/Estructura.h"

#include <algorithm>

std::int32_t NumDias = 5;
std::int32_t NumHoras = 6;
std::int32_t MaxHorasDia = 5;
std::int32_t MinHorasDia = 2;
std::int32_t Cortes[NumCortes] = {};
std::int32_t MediasHoras = 0;
std::int32_t SesionesMitadHora = 0;
std::int32_t UsarBandas = 0;

TramosDia Bloques = {};

FilaMarco MarcosHorarios[NumMarcos][FilasMarco] = {};
char DiasHoras[NumMarcos][MaxDias][FilasMarco][21] = {};

std::int32_t VistaPrGrAs = 0;
std::int32_t ProfIndet = 0;
std::int32_t AulaIndet = 0;
std::int32_t AulasAlter = 0;
std::int32_t ConexFlex = 0;
std::int32_t MacrosPref = 0;
std::int32_t NoNuevosNomasgProfGrupAula = 0;
std::int32_t UsarNombresAsig = 0;
std::int32_t UsarConcierto = 0;

std::uint8_t SesionesCreadas = 0;
std::uint8_t ClavesPendientes = 1;
std::uint8_t Modificado = 0;
std::uint8_t ArchivoModificado = 0;
std::uint8_t HorarioAbierto = 0;
std::uint8_t SesionesAlDia = 0;
std::uint8_t ComprobarActivo = 1;
char LetraVersion = 'U';

void EstructuraPorDefecto()
{
    NumDias = 5;
    NumHoras = 6;
    std::ranges::fill(Cortes, 0);
    MaxHorasDia = 5;
    MinHorasDia = 2;
}

// Each cut k sets boundary k and closes the day at boundary k + 1, which the
// next cut then moves on. With no cut the single stretch ends at -1 and
// covers no slot, so stretch conditions never report a shortfall.
void ReconstruirBloques()
{
    std::ranges::fill(Bloques.Limite, -1);
    Bloques.Num = 1;
    Bloques.Limite[0] = 0;
    for (int k = 1; k <= NumCortes; ++k) {
        const std::int32_t corte = Cortes[k - 1];
        if (corte > 0) {
            ++Bloques.Num;
            Bloques.Limite[k] = 2 * corte;
            Bloques.Limite[k + 1] = 2 * NumHoras;
        }
    }
}
