#pragma once

// The export wizard: after the export command has written its tables, the
// user picks the administration system; the systems that read the tables
// themselves end with a message, the others get their converter started
// with "importar", and the wizard waits until it reports.

#include "exchange/AsistenteGestion.h"

class TFormAsistenteExportar : public AsistenteGestion
{
    Q_OBJECT

public:
    explicit TFormAsistenteExportar(QWidget *owner);

    Convertidor ProcesoExportar;

    void MostrarPagina() override;

protected:
    void showEvent(QShowEvent *event) override;
    Convertidor &Proceso() override { return ProcesoExportar; }

private:
    void LanzarConvertidor(int item);
};

// The wizard while the export command shows it; null otherwise.
extern TFormAsistenteExportar *FormAsistenteExportar;
