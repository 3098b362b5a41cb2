/*
 * Carries the concert types both ways between the core records and the working table, pairing row
 * and record by ID and not by position. A fill appends one row per usable record; a commit empties
 * the records first and then walks the rows, so the table alone decides what remains.
 */
#include "dataentry/TiposConcierto.h"

#include "dataentry/ComunDatos.h"
#include "dataentry/LlenadoTablas.h"

#include "database/Comprobar.h"
#include "database/VentanaPrincipal.h"

#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Table.h"

#include <algorithm>

void ConciertoATabla()
{
    dbase::Table &t = dm().TablaConcierto;
    const LlenadoTabla llenado(t);
    int n = 0;
    for (int i = 0; i < std::min(NConciertos, MaxConciertos); ++i) {
        const Concierto &c = Conciertos[std::size_t(i)];
        // The row number rises only for rows that are appended: with IDs 0 and 2 in use, the rows
        // read N 1 and 2 but keep ID 0 and 2.
        if (c.ID < 0 || c.ID >= MaxConciertos)
            continue;
        t.append();
        t.fieldByName("N").setInt(++n);
        t.fieldByName("ID").setInt(c.ID);
        t.fieldByName("CODCONC").setBytes(fieldBytes(c.CODCONC));
        t.fieldByName("DESCCONC").setBytes(fieldBytes(c.DESCCONC));
        t.post();
    }
}

void ConciertoAMemoria(dbase::Table &tabla, int id)
{
    if (id < 0 || id >= MaxConciertos)
        return;
    Concierto &c = Conciertos[std::size_t(id)];
    c = Concierto{};
    c.ID = id;
    setField(c.CODCONC, tabla.fieldByName("CODCONC").asBytes());
    setField(c.DESCCONC, tabla.fieldByName("DESCCONC").asBytes());
}

void ConciertosAMemoria()
{
    dbase::Table &t = dm().TablaConcierto;
    for (int i = 0; i < std::min(MaxConciertos, int(Conciertos.size())); ++i) {
        Conciertos[std::size_t(i)] = Concierto{};
        Conciertos[std::size_t(i)].ID = Ninguno;
    }
    // Starts from zero because each row can only raise it: IDs 0 and 4 give 5, and records 1 to 3
    // stay freed.
    NConciertos = 0;
    CadaFila(t, [&t] {
        const int id = t.fieldByName("ID").asInt();
        if (id < 0 || id >= MaxConciertos)
            return;
        ConciertoAMemoria(t, id);
        NConciertos = std::max(NConciertos, id + 1);
    });
    ComprobarConciertos();
    ventanaPrincipal().AjustarPaneles();
}
