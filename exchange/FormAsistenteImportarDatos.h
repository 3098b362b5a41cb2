#pragma once

// The import wizard: the user picks the administration system and, for most
// of them, waits on the second page while its converter fills the exchange
// tables. Tag tells the import command what to read.

#include "exchange/AsistenteGestion.h"

class TFormAsistenteImportarDatos : public AsistenteGestion
{
    Q_OBJECT

public:
    explicit TFormAsistenteImportarDatos(QWidget *owner);

    // -1: the user gave up; else the item chosen, whose wait has ended.
    int Tag = 0;
    Convertidor ProcesoImportar;

    void MostrarPagina() override;
    // Cerrar gives up the import, but for the wait of "IES 2000".
    void BCerrarClick() override;

protected:
    void showEvent(QShowEvent *event) override;
    Convertidor &Proceso() override { return ProcesoImportar; }
};
