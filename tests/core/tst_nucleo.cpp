/*
 * Checks that ReiniciarNucleo undoes what a session of work leaves in the global state. One test
 * overwrites settings, flags, names and table records with values unlike the starting ones, resets
 * again and compares them with the start. The first reset has to come before the writes, because
 * they index into tables that it allocates. LiberarNucleo comes last and must leave the tables it
 * is checked on empty.
 */
#include "core/Ajustes.h"
#include "core/Conexiones.h"
#include "core/Estructura.h"
#include "core/Nucleo.h"
#include "core/Numerar.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Everything a document, a generation or a settings file changes comes back
// to the program's start, the tables allocated and empty.
TEST(ReiniciarNucleo, PutsBackTheStateTheProgramStartsWith)
{
    ASSERT_TRUE(ReiniciarNucleo());
    NumDias = 7;
    NumHoras = 9;
    Cortes[2] = 3;
    MediasHoras = UsarBandas = SesionesMitadHora = 1;
    MarcosHorarios[1][3].InicioMin = 600;
    VistaPrGrAs = ProfIndet = AulaIndet = AulasAlter = ConexFlex = MacrosPref = 1;
    NoNuevosNomasgProfGrupAula = UsarNombresAsig = UsarConcierto = 1;
    SesionesCreadas = HorarioAbierto = Modificado = ArchivoModificado = SesionesAlDia = 1;
    // These two start at 1, so they are cleared here; setting them to 1 like the flags above would
    // hide a reset that skipped them.
    ClavesPendientes = ComprobarActivo = 0;
    LetraVersion = 'H';
    setField(NombresDias[0], "LUN");
    setField(TerminoProfe, "DOCENTE");
    PesosGeneracion[PesoAlter] = 1;
    ConexARedistribuir = 3;
    MarcoEnUso[1] = 1;
    SolapeMarcos[0][1][2][3] = 1;
    NGrupos = 1;
    Grupos[0].ID = 0;
    OcupacionGrupos[0].poner(0, 5, 0);
    UltimaSesion = 1;
    Sesiones[1].Inicio = 5;
    NAsigs = 1;
    Asigs[0].ID = 0;
    AuxAsigs.assign(3, AuxAsig{});
    HorasProf.assign(3, 1);

    ASSERT_TRUE(ReiniciarNucleo());

    EXPECT_EQ(NumDias, 5);
    EXPECT_EQ(NumHoras, 6);
    EXPECT_EQ(Cortes[2], 0);
    // The flags were set to 1, so one that kept its value would lift the sum above 0.
    EXPECT_EQ(MediasHoras + UsarBandas + SesionesMitadHora, 0);
    EXPECT_EQ(MarcosHorarios[1][3].InicioMin, 0);
    EXPECT_EQ(VistaPrGrAs + ProfIndet + AulaIndet + AulasAlter + ConexFlex + MacrosPref, 0);
    EXPECT_EQ(NoNuevosNomasgProfGrupAula + UsarNombresAsig + UsarConcierto, 0);
    EXPECT_EQ(SesionesCreadas + HorarioAbierto + Modificado + ArchivoModificado + SesionesAlDia, 0);
    EXPECT_EQ(ClavesPendientes, 1);
    EXPECT_EQ(ComprobarActivo, 1);
    EXPECT_EQ(LetraVersion, 'U');
    EXPECT_EQ(std::string_view(NombresDias[0]), "LUNES");
    EXPECT_EQ(std::string_view(TerminoProfe), "PROFESOR");
    EXPECT_EQ(PesosGeneracion[PesoAlter], 50);
    EXPECT_EQ(ConexARedistribuir, Ninguno);
    EXPECT_EQ(MarcoEnUso[1], 0);
    EXPECT_EQ(SolapeMarcos[0][1][2][3], 0);
    EXPECT_EQ(NGrupos + NAsigs + UltimaSesion, 0);
    EXPECT_EQ(Grupos[0].ID, Ninguno);
    EXPECT_EQ(Asigs[0].ID, Ninguno);
    // An empty cell reads -1, not 0: the 0 stored above is a real entry, and zeroing the memory
    // would not pass.
    EXPECT_EQ(OcupacionGrupos[0].celda(0, 5), -1);
    EXPECT_EQ(Sesiones[1].Inicio, SesionVacia().Inicio);
    EXPECT_TRUE(AuxAsigs.empty());
    EXPECT_TRUE(HorasProf.empty());

    LiberarNucleo();
    EXPECT_TRUE(Sesiones.empty());
    EXPECT_TRUE(Grupos.empty());
}

} // namespace
