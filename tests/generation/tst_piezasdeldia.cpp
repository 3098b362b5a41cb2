#include "EscuelaGeneracion.h"

#include "generation/PiezasDelDia.h"

#include "core/Apila.h"
#include "core/Colocacion.h"
#include "core/Tablas.h"

#include <random>
#include <vector>

namespace {

using PiezasDelDiaTest = EscuelaGeneracion;

// A day kept from one read to the next reads like one read afresh after every
// change of the week: pieces placed, taken out, placed again elsewhere
// without being taken out first, and handed to another teacher, whose grid
// they go to while their old cells stay behind in the first one (that grid
// unchanged, its pieces' starts moved), and the week emptied at once. The day
// read changes every few steps, and the count of cells is asked for half of
// them.
TEST_F(PiezasDelDiaTest, AKeptDayReadsLikeOneReadAfreshAfterEveryChange)
{
    std::mt19937 azar(5);
    const int ana = prof("ANA");
    const int luis = prof("LUIS");
    const int l = linea({.asig = "MAT", .prof = "ANA"});
    std::vector<int> piezas;
    for (int i = 0; i < 14; ++i)
        piezas.push_back(
            sesion({.asig = l, .prof = ana, .medias = 1 + int(azar() % 4), .tipo = i % 3 == 0 ? 'G' : ' '}));
    AnotarAnillos();

    const int n = 2 * NumHoras;
    const int u = PasoSlots();
    const Ocupacion &rejilla = OcupacionProfes[std::size_t(ana)];
    const int capas = std::min(rejilla.capas(), NumMarcos);
    PiezasDelDia guardada;
    for (int paso = 0; paso < 400; ++paso) {
        const int s = piezas[azar() % piezas.size()];
        const int inicio = int(azar() % std::uint32_t(SlotsSemana() - 4));
        if (paso % 50 == 49) {
            // Now and then the week is emptied at once, no removal noted.
            VaciarOcupaciones();
            for (const int p : piezas)
                Sesiones[std::size_t(p)].Inicio = -1;
        } else if (const int cambio = int(azar() % 4); cambio == 0) {
            ColocarAnillo(s, inicio);
        } else if (cambio == 1) {
            QuitarAnillo(s);
        } else if (cambio == 2) {
            Sesiones[std::size_t(s)].ProfReasignado = Sesiones[std::size_t(s)].ProfReasignado == luis ? Ninguno : luis;
            ColocarAnillo(s, inicio);
        }
        // One day read for a stretch of steps, as the judging of one ring
        // reads it candidate after candidate, and read twice each time.
        const int dia0 = (paso / 20) % NumDias * n;
        const bool contarCeldas = paso / 100 % 2 == 0;
        SCOPED_TRACE(testing::Message() << "step " << paso << " day " << dia0 / n << " count " << contarCeldas);
        PiezasDelDia nueva;
        nueva.leer(rejilla, capas, dia0, n, u, 0, contarCeldas);
        for (int lectura = 0; lectura < 2; ++lectura) {
            guardada.leer(rejilla, capas, dia0, n, u, 0, contarCeldas);
            ASSERT_EQ(guardada.piezas().size(), nueva.piezas().size());
            for (std::size_t i = 0; i < nueva.piezas().size(); ++i) {
                const PiezasDelDia::Pieza &a = guardada.piezas()[i];
                const PiezasDelDia::Pieza &b = nueva.piezas()[i];
                EXPECT_EQ(a.celda, b.celda) << i;
                EXPECT_EQ(a.capa, b.capa) << i;
                EXPECT_EQ(a.sesion, b.sesion) << i;
                EXPECT_EQ(a.porHoras, b.porHoras) << i;
                EXPECT_EQ(a.posicion, b.posicion) << i;
            }
            if (contarCeldas) {
                EXPECT_EQ(guardada.celdasNoG(), nueva.celdasNoG());
            }
        }
    }
}

} // namespace
