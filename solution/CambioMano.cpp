/*
 * Takes rings of session pieces out of the timetable for a change made by hand, puts them back if
 * it is not made, and manages the preview the checks write into. AnillosRetirados copies a ring
 * before removing it, so devolver can rebuild it. VistaCambio publishes its form through the
 * global FormVerCambios and gives up ownership once the preview is shown.
 */
#include "solution/CambioMano.h"

#include "generationwindow/FormVerCambios.h"
#include "generationwindow/Lanzador.h"

#include "shell/Main.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Tablas.h"

#include <algorithm>

int InicioAnillo(int s)
{
    int inicio = -1;
    // A piece at slot 10 with Desplazamiento 0 and Pieza 2, with PasoSlots() at 1, puts the ring's
    // start at 8. Returning false ends the walk.
    RecorrerAnillo(s, [&](int, const Sesion &p) {
        if (PiezaReal(p) && p.Inicio >= 0)
            inicio = p.Inicio - (p.Desplazamiento + p.Pieza) * PasoSlots();
        return inicio < 0;
    });
    return inicio;
}

AnillosRetirados::AnillosRetirados()
{
    // The counts are copied here, so the object must be created before any check that may raise
    // them.
    m_grupos.reserve(AsigProfs.size());
    for (const AsigProf &fila : AsigProfs)
        m_grupos.push_back(std::to_array(fila.GruposDados));
}

void AnillosRetirados::retirar(int s)
{
    if (s < 0 || s > UltimaSesion)
        return;
    // m_piezas holds every piece of a remembered ring, so a second call, even through another
    // piece, cannot replace the first copy with a ring already taken out.
    if (!m_piezas.contains(s)) {
        Anillo anillo{InicioAnillo(s), {}};
        RecorrerAnillo(s, [&](int i, const Sesion &p) {
            anillo.piezas.emplace_back(i, p);
            m_piezas.insert(i);
            return true;
        });
        m_anillos.push_back(std::move(anillo));
    }
    QuitarAnillo(s);
}

void AnillosRetirados::devolver() const
{
    // All rings leave before any returns, so none still occupies cells another needs.
    for (const Anillo &a : m_anillos)
        QuitarAnillo(a.piezas.front().first);
    for (const Anillo &a : m_anillos) {
        for (const auto &[i, pieza] : a.piezas) {
            Sesiones[std::size_t(i)] = pieza;
            Sesiones[std::size_t(i)].Inicio = -1;
        }
        if (a.inicio >= 0)
            ColocarAnillo(a.piezas.front().first, a.inicio);
        // Written after placing, so the remembered flags have the last word.
        for (const auto &[i, pieza] : a.piezas)
            Sesiones[std::size_t(i)].Flags = pieza.Flags;
    }
    for (std::size_t f = 0; f < m_grupos.size() && f < AsigProfs.size(); ++f)
        std::ranges::copy(m_grupos[f], AsigProfs[f].GruposDados);
}

VistaCambio::VistaCambio(QWidget *padre) : m_form(std::make_unique<TFormVerCambios>(padre))
{
    FormVerCambios = m_form.get();
}

VistaCambio::~VistaCambio()
{
    FormVerCambios = nullptr;
}

CambioComprobado &VistaCambio::cambio()
{
    return m_form->cambio;
}

int VistaCambio::responder(bool abortar, bool mostrar)
{
    if (abortar)
        AnadirMensajeCambio(m_form->cambio,
                            TextoTraducido("SImposibleCambios", "\xA1\xA1\xA1Imposible efectuar cambios!!!."));
    if (!mostrar || !m_form)
        return 0;
    m_form.release(); // VerCambios frees it
    const int respuesta = VerCambios(1);
    FormVerCambios = nullptr;
    return respuesta;
}

void LimpiarMarcasBusqueda()
{
    for (int i = 0; i <= UltimaSesion; ++i)
        Sesiones[std::size_t(i)].Flags &= FlagsDocumento | FlagCeldasAntiguas;
}

void ComprobarMovimiento(VistaCambio &vista, int s, int slot, std::int32_t &abortar, std::int32_t &avisar,
                         std::array<std::int32_t, 2 * MaxMover> &lista)
{
    lista.fill(-1);
    ComprobarCambio(RunGeneracion(), vista.cambio(), s, TextoLibreVacio(), slot, abortar, avisar,
                    ListaMover(lista.data(), MaxMover));
}

void PonerDesplazadasSi(int respuesta)
{
    if (respuesta == 6)
        LanzarGeneracionInstalada("PonerDesplazadas");
}
