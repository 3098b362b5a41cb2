/*
 * Resets the printed and on-screen layout models, which live in global arrays indexed by view kind
 * minus one and model number. IniciarModeloCelda writes the generic cell values, the generic page
 * values or both. ModeloCeldaDefecto calls it first and then lays a row of CeldasDefecto over the
 * result, so the order matters: the generic reset would wipe the specific layout. A model's fonts
 * are reset along with the part they belong to, in the parallel array FuentesModelos.
 */
#include "core/ModeloCelda.h"

#include "core/Estructura.h"
#include "core/Tablas.h"
#include "platform/Cp1252.h"

#include <QtGlobal>

#include <optional>
#include <utility>

ModeloCelda ModelosCelda[NumVistas][ModelosPorVista] = {};
FuentesModelo FuentesModelos[NumVistas][ModelosPorVista];
std::int32_t ModeloActual[NumVistas] = {};

namespace {

// The fonts start as zero bytes and get FuenteDefecto when this initialiser runs. It stands below
// the definition of FuentesModelos because dynamic initialisation within a source file follows the
// order of definition. The bool exists just to have something to initialise.
[[maybe_unused]] const bool fuentesSinElegir = [] {
    for (auto &vista : FuentesModelos)
        for (FuentesModelo &fuentes : vista)
            fuentes.fill(FuenteDefecto);
    return true;
}();

// Bit vista - 1 for each view kind an element belongs to.
constexpr unsigned VistaProfesor = 1;
constexpr unsigned VistaGrupo = 2;
constexpr unsigned VistaAula = 4;
constexpr unsigned VistasUna = VistaProfesor | VistaGrupo | VistaAula;
constexpr unsigned VistasTodas = 0x3F;

struct ElementoDefecto
{
    int slot;
    const char *codigo;
    Rectangulo rect;
    unsigned vistas;
};

// The page header every reset starts from. The one-entity views also name
// the timetable's owner.
constexpr ElementoDefecto CabeceraDefecto[] = {
    {0, "ZWM", {70, 0, 170, 18}, VistasTodas},
    {1, "Cen", {190, 0, 490, 18}, VistasTodas},
    {2, "Tit", {70, 20, 220, 38}, VistasTodas},
    {3, "Pag", {270, 20, 350, 38}, VistasTodas},
    {4, "Num", {70, 40, 120, 58}, VistasUna},
    {5, "Abr", {130, 40, 190, 58}, VistasUna},
    {6, "Nom", {270, 40, 570, 58}, VistaProfesor | VistaAula},
    {7, "TNCG", {270, 40, 440, 58}, VistaGrupo},
    {8, "Dep", {70, 60, 270, 78}, VistaProfesor},
    {9, "Tut", {70, 60, 270, 78}, VistaGrupo},
    {10, "Log1", {0, 0, 65, 75}, VistasTodas},
};

// One change to a cell element: a null codigo keeps the code, a missing
// rect keeps the rectangle.
struct CambioCelda
{
    // -1 marks an unused entry, so a layout with fewer than four changes can leave the rest of the
    // array out.
    int slot = -1;
    const char *codigo = nullptr;
    std::optional<Rectangulo> rect;
};

// The differences of one layout from the generic cell. Zero sizes and absent changes leave the
// values already in the model.
struct CeldaDefecto
{
    CambioCelda cambios[4];
    std::int32_t ancho = 0; // 0 = kept
    std::int32_t alto = 0;
    bool apaisado = false;
};

// Elements are 40 wide with gaps of 4. The cell widths in the table follow from the last rectangle
// plus a margin of 4: Tercero ends at 132 and gives 136, Marca ends at 112 and gives 116, Largo
// ends at 164 and gives 168.
constexpr Rectangulo Primero{4, 4, 44, 20};
constexpr Rectangulo Segundo{48, 4, 88, 20};
constexpr Rectangulo Tercero{92, 4, 132, 20};
constexpr Rectangulo Marca{92, 4, 112, 20};
constexpr Rectangulo Largo{4, 4, 164, 20};

// [teachers, groups, rooms][model]. A model's own view hides the element
// that names its owner.
const CeldaDefecto CeldasDefecto[3][ModelosPorVista] = {
    {
        {{{1, "."}, {0, nullptr, Primero}, {2, nullptr, Segundo}}},
        {{{1, "."}, {0, nullptr, Primero}, {2, nullptr, Segundo}, {3, "Au4", Tercero}}, 136},
        {{{1, "."}, {0, nullptr, Primero}, {2, nullptr, Segundo}, {3, "Pref", Marca}}, 116},
        {{{1, "."}, {0, "As40", Largo}, {2, nullptr, Rectangulo{4, 22, 44, 38}}, {3, "Au4", Rectangulo{48, 22, 88, 38}}},
         168, 40, true},
        {{{1, "."}, {0, nullptr, Rectangulo{4, 4, 84, 20}}, {2, nullptr, Rectangulo{88, 4, 168, 20}}}, 172},
    },
    {
        {{{2, "."}, {0, nullptr, Primero}, {1, nullptr, Segundo}}},
        {{{2, "."}, {0, nullptr, Primero}, {1, nullptr, Segundo}, {3, "Au4", Tercero}}, 136},
        {{{2, "."}, {0, nullptr, Primero}, {1, nullptr, Segundo}, {3, "Pref", Marca}}, 116},
        {{{2, "."}, {0, "As40", Largo}, {1, "."}, {3, "Au4", Rectangulo{4, 22, 44, 38}}}, 168, 40, true},
        {{{2, "."}, {0, "As40", Rectangulo{4, 4, 132, 20}}, {1, "."}}, 136, 0, true},
    },
    {
        {{{2, "."}, {0, nullptr, Primero}, {1, nullptr, Segundo}}, 92},
        {{{0, nullptr, Primero}, {1, nullptr, Segundo}, {2, nullptr, Tercero}}, 136},
        {{{2, "."}, {0, nullptr, Primero}, {1, nullptr, Segundo}, {3, "Pref", Marca}}, 116},
        {{{2, "."}, {0, "As40", Largo}, {1, "."}, {3, "Pr40", Rectangulo{4, 22, 164, 38}}}, 168, 40, true},
        {{{2, "."}, {0, "Pr40", Largo}, {1, "."}}, 168, 0, true},
    },
};

// Resets the cell half of a model: sizes, elements, display flags, the last cell hit and the fonts
// of the cell elements. Header, paper, margins and orientation are left alone, so that ParteCelda
// keeps the page settings.
void iniciarCelda(ModeloCelda &m, FuentesModelo &fuentes)
{
    m.NumLineas = 2;
    m.AltoCelda = 24;
    m.AnchoCelda = 92;
    for (int i = 0; i < NumElementosCelda; ++i) {
        setField(m.ElementoCelda[i], ".");
        m.RectCelda[i] = {};
    }
    setField(m.ElementoCelda[0], "As4");
    setField(m.ElementoCelda[1], "Pr4");
    setField(m.ElementoCelda[2], "Gr");
    m.HoraDesde = 1;
    m.HoraHasta = NumHoras;
    m.DibujarLineas = 1;
    m.Borrador = 0;
    m.Color = ColorEnPantalla;
    m.AnadirLista = 0;
    m.AnadirComentarios = 0;
    m.UnoPorHoja = 0;
    m.AjustarAltura = 0;
    m.AcumularGrupos = 0;
    m.EscribirTodas = 0;
    m.OcultarHoras = 0;
    m.MarcoSel = 0;
    m.DiaSel = 0;
    m.SlotSel = 0;
    m.SesionSel = -11;
    fuentes[FuenteOtrosTextos] = FuenteModeloDefecto;
    for (int i = 0; i < NumElementosCelda; ++i)
        fuentes[i] = FuenteModeloDefecto;
}

// Resets the page half. Every slot is blanked first, so that elements the view kind does not use
// cannot survive from an earlier layout.
void iniciarPagina(ModeloCelda &m, FuentesModelo &fuentes, int vista)
{
    for (int i = 0; i < NumElementosPagina; ++i) {
        setField(m.ElementoPagina[i], ".");
        m.RectPagina[i] = {};
    }
    // View kind 2 gives bit 2, VistaGrupo, and so takes slots 7 and 9 but not 6 and 8. View kind 5
    // gives 16, which is found in VistasTodas alone, so it gets just the elements shared by all
    // views.
    const unsigned bitVista = 1u << (vista - 1);
    for (const ElementoDefecto &e : CabeceraDefecto) {
        if (e.vistas & bitVista) {
            setField(m.ElementoPagina[e.slot], e.codigo);
            m.RectPagina[e.slot] = e.rect;
        }
    }
    // The height follows the rows of the header, which are 20 apart: one teacher or one group has
    // a fourth row ending at 78, one room stops at the third, ending at 58, and the views of all
    // entities at the second, ending at 38.
    m.AltoCabecera = vista == 3 ? 60 : vista <= 2 ? 80 : 40;
    m.AnchoCabecera = 700;
    m.Papel = PapelA4;
    // Upright A4 whatever the orientation. IniciarModeloCelda calls apaisarPapel afterwards to
    // turn it for a landscape model.
    m.AnchoPapel = 210;
    m.AltoPapel = 297;
    m.Columnas = 1;
    m.MargenSuperior = 10;
    m.MargenIzquierdo = 10;
    m.MargenInferior = 10;
    m.MargenDerecho = 10;
    for (int slot : {FuenteFila0, FuenteColumna0, FuenteListados})
        fuentes[slot] = FuenteModeloDefecto;
    for (int i = 0; i < NumElementosPagina; ++i)
        fuentes[FuentePagina + i] = FuenteModeloDefecto;
}

// The paper fields hold the page as printed, so a landscape model prints
// its page wider than high, as the print settings turn it.
void apaisarPapel(ModeloCelda &m)
{
    // The size test makes a repeated call harmless: 210 x 297 becomes 297 x 210 and then stays so.
    // ModeloCeldaDefecto relies on this, since it can turn a page that the generic reset has
    // already turned.
    if (m.Orientacion == 1 && m.AnchoPapel < m.AltoPapel)
        std::swap(m.AnchoPapel, m.AltoPapel);
}

} // namespace

std::vector<Entidad> &EntidadesDeVista(int vista)
{
    switch (vista) {
    case 1:
    case 4:
        return Profes;
    case 2:
    case 5:
        return Grupos;
    // Takes view kinds 3 and 6, and also any number out of range.
    default:
        return Aulas;
    }
}

void IniciarModeloCelda(int vista, int modelo, int parte)
{
    Q_ASSERT(vista >= 1 && vista <= NumVistas && modelo >= 0 && modelo < ModelosPorVista);
    ModeloCelda &m = ModelosCelda[vista - 1][modelo];
    FuentesModelo &fuentes = FuentesModelos[vista - 1][modelo];
    if (parte == ParteTodo || parte == ParteCelda)
        iniciarCelda(m, fuentes);
    if (parte == ParteTodo || parte == PartePagina) {
        iniciarPagina(m, fuentes, vista);
        apaisarPapel(m);
    }
}

void ModeloCeldaDefecto(int vista, int modelo, int parte)
{
    IniciarModeloCelda(vista, modelo, parte);
    ModeloCelda &m = ModelosCelda[vista - 1][modelo];
    // View kinds 1 to 3 and 4 to 6 share the three rows: view kind 5 gives (5 - 1) % 3 = 1, the
    // groups' row, the same as view kind 2.
    const CeldaDefecto &d = CeldasDefecto[(vista - 1) % 3][modelo];
    // Slots not named here keep their content. After PartePagina that is whatever the model held
    // before, as the cell half was not reset.
    for (const CambioCelda &c : d.cambios) {
        if (c.slot < 0)
            continue;
        if (c.codigo)
            setField(m.ElementoCelda[c.slot], c.codigo);
        if (c.rect)
            m.RectCelda[c.slot] = *c.rect;
    }
    if (d.ancho)
        m.AnchoCelda = d.ancho;
    if (d.alto)
        m.AltoCelda = d.alto;
    // Orientation is switched on here but never back to portrait, so a narrow layout leaves a
    // landscape model landscape. With ParteCelda the page turned is the one the model already had.
    if (d.apaisado) {
        m.Orientacion = 1;
        apaisarPapel(m);
    }
}
