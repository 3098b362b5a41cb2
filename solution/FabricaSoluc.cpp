/*
 * Creates solution windows and registers the windows and designer they rely on.
 */
#include "solution/FabricaSoluc.h"

#include "solution/DisenadorCelda.h"
#include "solution/FormConfCelda.h"
#include "solution/FormQuitadas.h"
#include "solution/InfoSesion.h"
#include "solution/MarcoSoluc.h"

#include "shell/Main.h"

#include "core/ModeloCelda.h"

namespace {

// The cell-layout designer, translated and shown modally over the window.
class DisenadorConfCelda : public DisenadorCelda
{
public:
    void Configurar(QWidget *padre, int vista, ModeloCelda &modelo) override
    {
        // The dialog wants an index, so modelo is found by address; one outside this view's row
        // falls back to the current model.
        int indice = ModeloActual[vista - 1];
        for (int i = 0; i < ModelosPorVista; ++i)
            if (&ModelosCelda[vista - 1][i] == &modelo)
                indice = i;
        TFormConfCelda dialogo(padre, vista, indice);
        // Translated before exec, because the first showing captures the caption.
        TMainForm::TraducirForm(dialogo);
        dialogo.exec();
    }
};

} // namespace

QWidget *NuevoMarcoSoluc(QWidget &principal)
{
    return new TMarcoSoluc(&principal);
}

void InstalarVentanasSoluc()
{
    MostrarSesionEditadaEnInfo();
    setListaSesionesQuitadas(&ventanaSesionesQuitadas());
    // Static, since the registered pointer is used after this function returns.
    static DisenadorConfCelda disenador;
    setDisenadorCelda(&disenador);
}
