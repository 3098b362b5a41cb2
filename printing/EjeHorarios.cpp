/*
 * Turns the minutes of MarcosHorarios into horizontal pixel positions and cuts the result into
 * pages. ConstruirEje sets the scale and the range of hours first, because the later steps read
 * them, then lets Colocar place the slots and QuitarHorasDeHueco close long gaps. ContarPartes and
 * OrigenDeParte work on the finished axis and change nothing.
 */
#include "printing/EjeHorarios.h"

#include <algorithm>

int EjeHorarios::NumIndices() const
{
    return std::clamp(NumDias * Horas * 2, 0, MaxIndicesEje);
}

int EjeHorarios::Pos(int marco, int indice) const
{
    return indice >= 0 && indice < MaxIndicesEje ? PosColumna[marco][indice] : -1;
}

namespace {

bool Mostrado(const EjeHorarios &eje, int marco, int i)
{
    // The width decides, since a frame 1 slot that starts before origen has a negative position
    // although it is shown.
    return eje.AnchoColumna[marco][i] >= 0;
}

void Colocar(EjeHorarios &eje)
{
    const float ppm = eje.PixelesMinuto;
    const int origen = int(MarcosHorarios[0][std::clamp(eje.Primera, 0, FilasMarco - 1)].InicioMin * ppm);
    int borde = 0; // the right edge the previous day reached
    for (int d = 0; d < NumDias; ++d) {
        int derecha = borde;
        for (int s = eje.Primera; s < eje.Fin(); s += eje.Paso) {
            const int i = eje.Indice(d, s);
            for (int v = 0; v < NumMarcos; ++v) {
                if (!eje.Marcos.EnUso[v])
                    continue;
                const FilaMarco &fila = MarcosHorarios[v][s];
                // Both frames measure from frame 0's first shown slot. With ppm 0.5, origen 240
                // and borde 200, a slot at minute 540 gives 470 - 240 = 230, and the day gap below
                // makes it 235.
                int x = int(fila.InicioMin * ppm + borde) - origen;
                if (d > 0)
                    x = int(x + 10 * ppm);
                eje.PosColumna[v][i] = x;
                eje.AnchoColumna[v][i] = int(fila.DuracionMin * ppm);
                derecha = std::max(derecha, x + eje.AnchoColumna[v][i]);
            }
        }
        borde = derecha;
    }
}

void QuitarHorasDeHueco(EjeHorarios &eje)
{
    const int hora = int(eje.PixelesMinuto * 60);
    if (hora <= 0)
        return;
    const int n = eje.NumIndices();
    for (int i = 0; i + eje.Paso < n; i += eje.Paso) {
        int hueco = -1;
        // A flag of its own, because overlapping slots give a negative hueco that must still count
        // as measured.
        bool medido = false;
        for (int v = 0; v < NumMarcos; ++v) {
            if (!eje.Marcos.EnUso[v] || !Mostrado(eje, v, i) || !Mostrado(eje, v, i + eje.Paso))
                continue;
            const int este = eje.PosColumna[v][i + eje.Paso] - eje.PosColumna[v][i] - eje.AnchoColumna[v][i];
            hueco = medido ? std::min(hueco, este) : este;
            medido = true;
        }
        // The smallest gap rules, so neither frame's slots run into each other: with hora 60 and
        // gaps of 150 and 130, two hours go and 30 and 10 remain.
        const int horas = medido ? hueco / hora : 0;
        if (horas < 1)
            continue;
        // Later days move too, which leaves the gaps further right unchanged for the next rounds.
        for (int v = 0; v < NumMarcos; ++v)
            for (int j = i + eje.Paso; j < n; ++j)
                if (eje.Marcos.EnUso[v] && Mostrado(eje, v, j))
                    eje.PosColumna[v][j] -= horas * hora;
    }
}

int PartesDelMarco(const EjeHorarios &eje, int marco, double sitio)
{
    int partes = 1;
    int inicio = -1;
    for (int i = 0; i < eje.NumIndices(); ++i) {
        if (!Mostrado(eje, marco, i))
            continue;
        if (inicio < 0)
            inicio = eje.PosColumna[marco][i];
        else if (inicio + sitio < eje.PosColumna[marco][i] + eje.AnchoColumna[marco][i]) {
            ++partes;
            inicio = eje.PosColumna[marco][i];
        }
    }
    return partes;
}

} // namespace

EjeHorarios ConstruirEje(const MarcosImpresos &marcos, int horaDesde, int horaHasta, double anchoCelda)
{
    EjeHorarios eje;
    eje.Marcos = marcos;
    eje.Paso = PasoSlots();
    eje.Primera = std::max(0, (horaDesde - 1) * 2);
    // Hours 3 to 6 give Primera 4 and Horas 4, so slots 4 to 11.
    eje.Horas = std::min(horaHasta, FilasMarco / 2) - horaDesde + 1;
    eje.PixelesMinuto = float((MediasHoras + 1) * anchoCelda / 60);
    std::fill(&eje.PosColumna[0][0], &eje.PosColumna[0][0] + NumMarcos * MaxIndicesEje, -1);
    std::fill(&eje.AnchoColumna[0][0], &eje.AnchoColumna[0][0] + NumMarcos * MaxIndicesEje, -1);
    if (eje.Horas < 1)
        return eje;
    Colocar(eje);
    QuitarHorasDeHueco(eje);
    return eje;
}

int ContarPartes(const EjeHorarios &eje, double sitio)
{
    int partes = 1;
    for (int v = 0; v < NumMarcos; ++v)
        if (eje.Marcos.EnUso[v])
            partes = std::max(partes, PartesDelMarco(eje, v, sitio));
    return partes;
}

OrigenParte OrigenDeParte(const EjeHorarios &eje, int parte, const int (&inicioParte)[NumMarcos])
{
    const bool dos = eje.Marcos.EnUso[1];
    if (parte == 0) {
        const int p0 = eje.Pos(0, 0);
        const int p1 = eje.Pos(1, 0);
        return {0, dos && p1 < p0 ? p1 : p0};
    }
    const int a = inicioParte[0] + eje.Paso;
    if (!dos)
        return {a, eje.Pos(0, a)};
    const int b = inicioParte[1] + eje.Paso;
    // With Paso 2 and last headings 6 and 4 the candidates are 8 and 6; at positions 400 and 350
    // frame 1 wins with {6, 350}.
    if (eje.Pos(0, a) <= eje.Pos(1, b))
        return {a, eje.Pos(0, a)};
    return {b, eje.Pos(1, b)};
}
