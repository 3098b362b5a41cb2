/*
 * Puts the accepted parameter values into the core and holds them to what the timetable data
 * allow. AceptarParametros stores the flags, turning on those the data need, then checks the cuts
 * and the half hours, and only after that changes the size of the week, asking before sessions are
 * taken out. The time-frame check comes last and decides the final answer. Nearly everything works
 * on the core's globals, so the order of the steps matters: several read what an earlier one
 * stored.
 */
#include "shell/ParametrosGenerales.h"

#include "shell/TextosIdioma.h"

#include "database/Comprobar.h"
#include "database/DataMod.h"
#include "database/Error.h"

#include "core/AsignaClav.h"
#include "core/Colocacion.h"
#include "core/Idioma.h"
#include "core/ModeloCelda.h"
#include "core/Redimensionar.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"

#include <algorithm>

namespace {

bool tieneTexto(const char *campo)
{
    return campo[0] != '\0';
}

int salasDe(const Asig &a)
{
    return int(std::ranges::count_if(a.AULA, [](const char *aula) { return tieneTexto(aula); }));
}

// Only numbers from 1 to MaxConexiones - 1 count; with 0 or anything outside that range the line
// is in no flexible connection.
bool enConexionFlexible(const Asig &a)
{
    return a.NCONFLEX >= 1 && a.NCONFLEX < MaxConexiones;
}

template <class F>
bool algunaLinea(F &&cumple)
{
    // The count and the vector's size are kept apart, so the smaller one bounds the walk. With no
    // lines the answer is false.
    for (int i = 0; i < std::min(NAsigs, int(Asigs.size())); ++i)
        if (cumple(Asigs[std::size_t(i)]))
            return true;
    return false;
}

bool algunaEntidadConCondiciones(const std::vector<Entidad> &tabla, int cuantas)
{
    for (int i = 0; i < std::min(cuantas, int(tabla.size())); ++i)
        if (tieneTexto(tabla[std::size_t(i)].Pref))
            return true;
    return false;
}

void avisar(const char *clave, const char *defecto)
{
    Mensaje(TextoTraducido(clave, defecto), TituloAtencion, MB_OK | MB_ICONEXCLAMATION);
}

// Starts are counted in half hours through the week, 2 * NumHoras to a day, and a negative one is
// not placed. With NumHoras at 8, start 45 is 2 * 16 + 13: day 2 counting from 0, half hour 13.
// For a day of 6 hours 13 >= 12, so it is outside; start 35, half hour 3, stays. NumHoras must
// still hold the old length.
bool fuera(int inicio, int dias, int horas)
{
    if (inicio < 0)
        return false;
    const int slotsDia = 2 * NumHoras;
    return inicio % slotsDia >= 2 * horas || inicio / slotsDia >= dias;
}

// Steps 12.1 and 12.2 of a smaller week: false when the user keeps the pieces.
bool quitarSesionesFuera(int dias, int horas)
{
    if (horas >= NumHoras && dias >= NumDias)
        return true;
    // Reads the start afresh at each call, so a piece already unplaced along with an earlier ring
    // is not taken out twice.
    const auto sesionFuera = [&](int i) { return fuera(Sesiones[std::size_t(i)].Inicio, dias, horas); };
    const int ultima = std::min(UltimaSesion, int(Sesiones.size()) - 1);
    bool alguna = false;
    for (int i = 0; i <= ultima && !alguna; ++i)
        alguna = sesionFuera(i);
    if (!alguna)
        return true;
    if (Mensaje(TextoTraducido("SQuitarSesiones", "Se han quitar\xE1n algunas sesiones."), TituloAdvertencia,
                MB_OKCANCEL | MB_ICONQUESTION)
        != IDOK)
        return false;
    // A ring taken out takes its other pieces along: they are then unplaced.
    for (int i = 0; i <= ultima; ++i)
        if (sesionFuera(i))
            QuitarAnillo(i);
    return true;
}

// The error list as one text, a line per row, first to last.
QByteArray textoErrores()
{
    dbase::Table errores(DataMod->Database.name(), QStringLiteral("Errores"));
    errores.open();
    QByteArray texto;
    for (errores.first(); !errores.eof(); errores.next())
        texto += errores.fieldByName("TEXTO").asBytes() + '\n';
    errores.close();
    return texto;
}

} // namespace

ValoresParametros ValoresParametros::Actuales()
{
    ValoresParametros v;
    v.dias = NumDias;
    v.horas = NumHoras;
    std::ranges::copy(Cortes, v.cortes.begin());
    v.maxHoras = MaxHorasDia;
    v.minHoras = MinHorasDia;
    v.mediasHoras = MediasHoras;
    v.prGrAs = VistaPrGrAs;
    v.profIndet = ProfIndet;
    v.aulaIndet = AulaIndet;
    v.aulasAlter = AulasAlter;
    v.conexFlex = ConexFlex;
    v.macrosPref = MacrosPref;
    v.usarBandas = UsarBandas;
    v.usarNombresAsig = UsarNombresAsig;
    v.usarConcierto = UsarConcierto;
    v.noNuevosNomasgProfGrupAula = NoNuevosNomasgProfGrupAula;
    return v;
}

bool BandasEnUso()
{
    for (int g = 0; g < std::min(NGrupos, int(Grupos.size())); ++g)
        if (Grupos[std::size_t(g)].BANDAH > 0)
            return true;
    return false;
}

// Reads NumHoras, so after a change of length it must run once the new value is in place.
void ModelosConTodasLasHoras()
{
    for (auto &vista : ModelosCelda)
        for (ModeloCelda &modelo : vista) {
            modelo.HoraDesde = 1;
            modelo.HoraHasta = NumHoras;
        }
}

int AceptarParametros(ValoresParametros &v)
{
    // The spin edits keep to these ranges.
    const int dias = std::clamp(v.dias, 1, MaxDias);
    const int horas = std::clamp(v.horas, 1, MaxHoras);

    std::ranges::copy(v.cortes, Cortes);
    MaxHorasDia = v.maxHoras;
    MinHorasDia = v.minHoras;
    MediasHoras = v.mediasHoras;
    VistaPrGrAs = v.prGrAs;

    for (int i = 0; i < std::min(NAsigs, int(Asigs.size())); ++i) {
        Asig &a = Asigs[std::size_t(i)];
        // Must come before the tests below, which read a.Aula. A line naming two rooms becomes
        // Indeterminado here and so turns on both AulaIndet and AulasAlter, even if the user had
        // cleared them.
        a.Aula = salasDe(a) >= 2 ? Indeterminado : BuscarEntidad(Aulas, QByteArrayView(a.AULA[0]), -1);
        v.aulaIndet = v.aulaIndet || a.Aula == Indeterminado;
        v.profIndet = v.profIndet || a.Prof == Indeterminado;
        v.conexFlex = v.conexFlex || enConexionFlexible(a);
    }

    ProfIndet = v.profIndet;
    AulaIndet = v.aulaIndet;
    AulasAlter = v.aulasAlter;
    ConexFlex = v.conexFlex;
    UsarBandas = v.usarBandas;
    // The data may need what the user switched off.
    AulasAlter = AulasAlter || algunaLinea([](const Asig &a) { return salasDe(a) >= 2; });
    AulaIndet = AulaIndet || algunaLinea([](const Asig &a) { return a.Aula == Indeterminado; });
    ProfIndet = ProfIndet || algunaLinea([](const Asig &a) { return a.Prof == Indeterminado; });
    ConexFlex = ConexFlex || algunaLinea(enConexionFlexible);

    // Condition text in one class line, teacher, group or room is enough to keep the option on.
    // Only the global is forced; v keeps the user's choice.
    MacrosPref = v.macrosPref || algunaLinea([](const Asig &a) { return tieneTexto(a.Pref); })
        || algunaEntidadConCondiciones(Profes, NProfes) || algunaEntidadConCondiciones(Grupos, NGrupos)
        || algunaEntidadConCondiciones(Aulas, NAulas);

    NoNuevosNomasgProfGrupAula = v.noNuevosNomasgProfGrupAula;
    UsarNombresAsig = v.usarNombresAsig;
    UsarConcierto = v.usarConcierto;

    // A zero may be followed only by zeros: cuts beginning 3, 0, 5 are refused at k = 1, while 3,
    // 5 and then zeros pass, as do all zeros.
    for (int k = 0; k + 1 < NumCortes; ++k)
        if (Cortes[k] == 0 && std::any_of(Cortes + k + 1, Cortes + NumCortes, [](int c) { return c != 0; })) {
            avisar("SCortesAcumulados", "Los cortes deben estar acumulados a la izquierda");
            return ParametrosOtraVez;
        }

    ReconstruirBloques();

    if (!MediasHoras) {
        static constexpr const char *Causas[][2] = {
            {"SAsigMediasHoras",
             "Se ha encontrado alguna asignatura que utiliza medias horas.\n No se puede cambiar esta opci\xF3n."},
            {"SSesEnMedio", "Se han encontrado sesiones puestas en medias horas.\n No se puede cambiar esta opci\xF3n."},
            {"STextEnMedio",
             "Se ha encontrado textos libres puestos en medias horas.\n No se puede cambiar esta opci\xF3n."},
        };
        // The answers 1 to 3 pick the message in Causas[uso - 1], so its rows must keep that
        // order. Any other answer lets the option go off.
        if (const int uso = UsoMediasHoras(); uso >= 1 && uso <= 3) {
            avisar(Causas[uso - 1][0], Causas[uso - 1][1]);
            MediasHoras = 1;
            v.mediasHoras = true;
            return ParametrosRechazados;
        }
    }

    if (dias != NumDias || horas != NumHoras) {
        if (!quitarSesionesFuera(dias, horas))
            return ParametrosRechazados;
        // The new size goes in as arguments while NumDias and NumHoras still hold the old one.
        // They are set only afterwards, and the two calls that follow need the new values.
        Redimensionar(dias, horas);
        NumDias = dias;
        NumHoras = horas;
        // The stretches end with the day, which has just changed length.
        ReconstruirBloques();
        ModelosConTodasLasHoras();
        ArchivoModificado = 1;
    }

    // Emptied first, so that the text shown at the end holds only what this run finds.
    VaciarErrores();
    // The time-frame check is to see the times just typed.
    ClavesPendientes = 1;
    AsignaClav();
    ComprobarMarcos();

    if (HayErrores) {
        Mensaje(textoErrores(), TituloAtencion, MB_OK | MB_ICONEXCLAMATION);
        return ParametrosOtraVez;
    }
    return ParametrosAceptados;
}
