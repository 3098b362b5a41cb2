/*
 * Lays out the rows of a day for both frames from the minutes in MarcosHorarios. FilasPorHora
 * places and stretches the rows, then QuitarHorasDeHueco pulls later rows up over long breaks.
 * AltoRejilla measures the result, so it needs the finished rows and the same marcos.
 */
#include "printing/FilasHorario.h"

#include "core/Preparacion.h"

#include <algorithm>

MarcosImpresos MarcosDelHorario()
{
    MarcosImpresos marcos;
    marcos.EnUso[0] = MarcoEnUso[0] != 0;
    marcos.EnUso[1] = MarcoEnUso[1] != 0 && UsarBandas != 0;
    return marcos;
}

namespace {

void QuitarHorasDeHueco(FilasHorario &filas, const MarcosImpresos &marcos, int paso)
{
    const int hora = int(filas.PixelesMinuto * 60);
    if (hora <= 0)
        return;
    for (int r = 0; r < 2 * NumHoras - paso; r += paso) {
        // With no frame in use this start value stays, but the loop that moves rows then finds
        // none to move.
        int hueco = 100000;
        for (int v = 0; v < NumMarcos; ++v)
            if (marcos.EnUso[v])
                hueco = std::min(hueco, filas.Tope[v][r + paso] - filas.Tope[v][r] - filas.Alto[v][r]);
        const int horas = hueco / hora;
        if (horas < 1)
            continue;
        for (int v = 0; v < NumMarcos; ++v)
            if (marcos.EnUso[v])
                for (int m = r + paso; m < 2 * NumHoras; m += paso)
                    filas.Tope[v][m] -= horas * hora;
    }
}

} // namespace

FilasHorario FilasPorHora(const MarcosImpresos &marcos, double altoCelda, int altoEntrada)
{
    FilasHorario filas;
    std::fill(&filas.Tope[0][0], &filas.Tope[0][0] + NumMarcos * FilasMarco, -1);
    std::fill(&filas.Alto[0][0], &filas.Alto[0][0] + NumMarcos * FilasMarco, -1);
    filas.PixelesMinuto = (MediasHoras + 1) * altoCelda / 60;
    const int paso = PasoSlots();
    int extra = 0;
    for (int v = 0; v < NumMarcos; ++v) {
        if (!marcos.EnUso[v])
            continue;
        for (int r = 0; r < 2 * NumHoras && r < FilasMarco; r += paso) {
            const FilaMarco &fila = MarcosHorarios[v][r];
            filas.Tope[v][r] = int(fila.InicioMin * filas.PixelesMinuto + extra);
            int alto = int(fila.DuracionMin * filas.PixelesMinuto);
            if (alto < altoEntrada) {
                // Added after this row's own top is set, so only the rows that follow move: a row
                // 10 pixels tall with altoEntrada 25 puts 15 into extra.
                extra += altoEntrada - alto;
                alto = altoEntrada;
            }
            filas.Alto[v][r] = alto;
        }
    }
    QuitarHorasDeHueco(filas, marcos, paso);
    return filas;
}

int AltoRejilla(const FilasHorario &filas, const MarcosImpresos &marcos, int primera, int ultima)
{
    const int paso = PasoSlots();
    const int a = 2 * (primera - 1);
    const int b = 2 * primera;
    const auto &tope = filas.Tope[0];
    int alto = tope[std::min(b, FilasMarco - 1)] - tope[a];
    // The first step down is counted twice and so stands for the height of hour ultima: with paso
    // 2, tops 0, 60 and 120 for hours 1 to 3 give 60 + 60 + 60 = 180.
    for (int m = b; m < 2 * ultima && m < FilasMarco; m += paso)
        alto += tope[m] - tope[m - paso];
    if (marcos.EnUso[0] && marcos.EnUso[1]) {
        // The last row of hour ultima: slot 4 for hour 3, or slot 5 when MediasHoras is 1.
        const int m = 2 * ultima - 2 + MediasHoras;
        const int fin0 = filas.Tope[0][m] + filas.Alto[0][m];
        const int fin1 = filas.Tope[1][m] + filas.Alto[1][m];
        if (fin1 > fin0)
            alto += fin1 - fin0;
    }
    return alto + 20;
}
