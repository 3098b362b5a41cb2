/*
 * Runs ComprobarCambio against small schools built in global tables and checks what it reports for
 * moving a session or a free text to a slot. A test fills the tables through the fixture, calls
 * comprobar, then reads the message lines from cambio, the moves from
 * Combinaciones[RegistroTrabajo] and the two flags. ListarDesplazadas is a later step: it reduces
 * those recorded moves to the sessions in SesionesDesplazadas. The tables have to be complete
 * before comprobar, because it prepares the run from them.
 */
#include "EscuelaGeneracion.h"

#include "generation/Combinaciones.h"
#include "generation/ComprobarCambio.h"
#include "generation/ComprobarColocacion.h"

#include "core/Medidas.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// cambio, abortar and avisar live as long as the test, and comprobar clears none of them. A test
// that loops over cases has to reset whatever the previous case may have changed.
class ComprobarCambioTest : public EscuelaGeneracion
{
protected:
    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        cambio = {};
        abortar = avisar = 0;
        // Zero is a valid session index, so an empty entry has to be -1.
        lista.fill(-1);
    }
    void TearDown() override
    {
        // These are globals, so whatever one test leaves here would be seen by the next one.
        SesionesDesplazadas.fill(-1);
        CombinacionMostrada = 0;
        AulaCualquiera = -1;
        EscuelaGeneracion::TearDown();
    }

    // The check as a hand move runs it, record 200 emptied first.
    void comprobarSesion(int s, int slot)
    {
        // Slot -1 and three absent owners stand for "no free text", so the session is judged
        // alone.
        comprobar(s, TextoLibre{.Slot = -1, .Prof = Ninguno, .Grupo = Ninguno, .Aula = Ninguno}, slot);
    }
    void comprobar(int s, const TextoLibre &texto, int slot)
    {
        // Order matters: the run takes in the tables as they are now, and emptying the working
        // record lets movimientos() return just the moves of this call. The list is announced as
        // MaxMover long, one less than the array holds.
        preparar();
        LimpiarCombinaciones(run, 1);
        ComprobarCambio(run, cambio, s, texto, slot, abortar, avisar, ListaMover(lista.data(), MaxMover));
    }

    std::vector<std::string> lineas() const
    {
        std::vector<std::string> v;
        for (int i = 0; i < cambio.NumMensajesCambio; ++i)
            v.emplace_back(cambio.MensajesCambio[i]);
        return v;
    }
    // Each move is {session, new slot, old slot}, with -1 for "nowhere". Placing s at slot 0 reads
    // {s, 0, -1}, and taking out r from slot 4 reads {r, -1, 4}. A removed free text has
    // SesionTextoLibre in place of a session.
    static std::vector<std::array<std::int32_t, 3>> movimientos()
    {
        const Combinacion &c = Combinaciones[RegistroTrabajo];
        std::vector<std::array<std::int32_t, 3>> v;
        for (int i = 0; i < c.NMovimientos; ++i)
            v.push_back({c.Movimientos[i][0], c.Movimientos[i][1], c.Movimientos[i][2]});
        return v;
    }
    static std::string desc(int s)
    {
        char d[TamDescripcionSesion];
        DescribirSesion(Sesiones[std::size_t(s)], d);
        // The length is bounded by the buffer, so a description that fills it without a terminator
        // is still read correctly.
        return std::string(d, strnlen(d, sizeof d));
    }
    // Owners that do not apply must be passed as Ninguno: a zero left by the initialisation would
    // name the first entry of the table.
    static TextoLibre texto(int prof, int grupo, int aula, int slot)
    {
        TextoLibre t{};
        t.Slot = std::int16_t(slot);
        t.Prof = prof;
        t.Grupo = grupo;
        t.Aula = aula;
        std::strcpy(t.Lineas[0], "Tutoria");
        return t;
    }

    CambioComprobado cambio;
    // Set to 1 when the change cannot be made; the refusals tested for it also expect
    // CambioImposible at 1.
    std::int32_t abortar = 0;
    // Set to 1 when the change is possible but has a consequence to tell, such as a session to
    // displace.
    std::int32_t avisar = 0;
    std::array<std::int32_t, MaxMover + 1> lista{};
};

// Both pieces of the ring have something in their way at the slot. The first meets a fixed
// session, so the check stops there, and the lack of any line about JUAN's session shows that the
// second piece was not reached.
TEST_F(ComprobarCambioTest, TheFirstSessionThatCannotFitEndsTheCheckBeforeTheSecond)
{
    const int g1 = grupo("1A"), g2 = grupo("1B");
    const int p1 = prof("ANA"), p2 = prof("LUIS");
    const int a1 = aula("A1"), a2 = aula("A2");
    const int l1 = linea({.asig = "MAT", .grup = "1A"}), l2 = linea({.asig = "MAT", .grup = "1B"});
    // It shares group 1A with the first piece but has another teacher, so the group is what brings
    // them together.
    const int fija = colocada({.asig = l1, .grupo = g1, .prof = prof("EVA")}, slot(0, 0));
    Sesiones[std::size_t(fija)].Flags |= FlagFijada;
    colocada({.asig = l2, .grupo = g2, .prof = prof("JUAN")}, slot(0, 0)); // in the second one's way
    const int primera = sesion({.asig = l1, .grupo = g1, .prof = p1, .aula = a1});
    const int segunda = sesion({.asig = l2, .grupo = g2, .prof = p2, .aula = a2});
    unir({primera, segunda});

    comprobarSesion(primera, slot(0, 0));
    EXPECT_EQ(lineas(), (std::vector<std::string>{
                            "Para poner " + desc(primera) + " -> LUNES(1.0)",
                            "Es necesario desplazar una sesi\xF3n fija: (" + desc(fija) + ")",
                        }));
    EXPECT_EQ(abortar, 1);
    EXPECT_EQ(avisar, 0);
    EXPECT_EQ(cambio.CambioImposible, 1);
    // The one recorded move displaces nobody, which is why ListarDesplazadas then leaves its first
    // entry at -1.
    EXPECT_EQ(movimientos().size(), 1u);
    ListarDesplazadas();
    EXPECT_EQ(SesionesDesplazadas[0], -1);
    EXPECT_EQ(CombinacionMostrada, RegistroTrabajo);
}

// The new session lasts 20 half-hours and the one-hour classes start at 0, 2, 4 and so on, so it
// meets all n of them. Nine are listed and merely warned about; ten abort the check with a single
// line in place of the list.
TEST_F(ComprobarCambioTest, TenRingsToDisplaceAreTooManyNineAreListed)
{
    for (const int n : {9, 10}) {
        SCOPED_TRACE(n);
        // Both cases run in one test, so the fixture is rebuilt by hand to give the second one
        // empty tables and flags.
        TearDown();
        SetUp();
        // Twenty half-hours need a day of ten hours. It is set after SetUp so that the fixture
        // cannot overwrite it.
        NumHoras = 10;
        const int g = grupo("G");
        const int l = linea({.asig = "MAT", .grup = "G"});
        // Another subject, so that no line says the subject is already there that day.
        const int otra = linea({.asig = "LEN", .grup = "G"});
        const int len = materia("LEN");
        std::vector<int> enCamino;
        for (int h = 0; h < n; ++h) {
            const std::string abrev = "P" + std::to_string(h);
            enCamino.push_back(
                colocada({.asig = otra, .nomAsg = len, .grupo = g, .prof = prof(abrev.c_str())}, slot(0, 2 * h)));
        }
        const int s = sesion({.asig = l, .grupo = g, .prof = prof("T"), .medias = 20});
        comprobarSesion(s, slot(0, 0));
        const std::string para = "Para poner " + desc(s) + " -> LUNES(1.0)";
        if (n == 10) {
            EXPECT_EQ(lineas(), (std::vector<std::string>{para, "Exceso de sesiones para desplazar."}));
            EXPECT_EQ(abortar, 1);
            EXPECT_EQ(movimientos().size(), 1u);
            continue;
        }
        std::vector<std::string> esperadas{para, "Es necesario desplazar: "};
        std::vector<std::array<std::int32_t, 3>> esperados{{s, slot(0, 0), -1}};
        // The expected lines and moves follow the order of the list the check filled, so this part
        // ties the three outputs together without fixing an order. That the right sessions are in
        // it is proved below, by sorting and comparing with enCamino.
        for (const int r : lista)
            if (r >= 0) {
                esperadas.push_back(" - " + desc(r));
                esperados.push_back({r, -1, Sesiones[std::size_t(r)].Inicio});
            }
        // One heading, one "Es necesario desplazar" line and nine sessions.
        EXPECT_EQ(esperadas.size(), 11u);
        EXPECT_EQ(lineas(), esperadas);
        EXPECT_EQ(abortar, 0);
        EXPECT_EQ(avisar, 1);
        EXPECT_EQ(movimientos(), esperados);
        ListarDesplazadas();
        std::vector<int> listadas(SesionesDesplazadas.begin(), SesionesDesplazadas.begin() + 9);
        std::sort(listadas.begin(), listadas.end());
        EXPECT_EQ(listadas, enCamino);
        EXPECT_EQ(SesionesDesplazadas[9], -1);
    }
}

// An existing text goes when it stands at the checked slot and shares at least one owner with the
// new text. In the second case P1 alone is shared, yet the line names all three owners of the text
// that goes; in the third the slot matches but no owner does.
TEST_F(ComprobarCambioTest, AFreeTextRemovesTheTextsOfItsOwnersAtTheSlotAndNoOther)
{
    const int p1 = prof("P1"), p2 = prof("P2");
    const int g1 = grupo("G1"), g2 = grupo("G2");
    const int a1 = aula("A1"), a2 = aula("A2");
    struct Caso
    {
        TextoLibre presente, nuevo;
        int slot;
        std::vector<std::string> lineas;
    };
    // The slot that counts is the one passed to the check, not the 5 stored in the new text. Slots
    // are half-hours, so slot 0 is written as hour 1.0 and slot 1 as 1.5.
    const Caso casos[] = {
        {texto(Ninguno, g1, Ninguno, 1), texto(Ninguno, g1, Ninguno, 5), 1,
         {"Se eliminar\xE1 un texto del prof:  grupo: G1 y aula: . dia: 1 hora: 1.5"}},
        {texto(p1, g1, a1, 0), texto(p1, Ninguno, Ninguno, 5), 0,
         {"Se eliminar\xE1 un texto del prof: P1 grupo: G1 y aula: A1. dia: 1 hora: 1.0"}},
        {texto(p2, g2, a2, 0), texto(p1, g1, a1, 5), 0, {}},
        {texto(Ninguno, g1, Ninguno, 2), texto(Ninguno, g1, Ninguno, 5), 1, {}}, // another slot
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lineas.empty() ? "untouched" : c.lineas[0]);
        cambio = {};
        avisar = 0;
        TextosLibres[0] = c.presente;
        // Session -1 is accepted here because a free text comes with it; without one it is refused
        // as unknown.
        comprobar(-1, c.nuevo, c.slot);
        EXPECT_EQ(lineas(), c.lineas);
        EXPECT_EQ(avisar, c.lineas.empty() ? 0 : 1);
        EXPECT_EQ(abortar, 0);
        if (c.lineas.empty())
            EXPECT_TRUE(movimientos().empty());
        else
            EXPECT_EQ(movimientos(), (std::vector<std::array<std::int32_t, 3>>{{SesionTextoLibre, -1, c.slot}}));
    }
}

// The check is asked about the second piece, but the line names the first one of the ring and
// appears once for both. Slot 3 of a day is the second half of its second hour, hence 2.5; with
// slot -1 the arrow is left out.
TEST_F(ComprobarCambioTest, ParaPonerIsWrittenOncePerSessionWithItsDayAndHourWhenItHasASlot)
{
    const int g = grupo("1A");
    const int l = linea({.asig = "MAT", .grup = "1A"});
    const int primera = sesion({.asig = l, .grupo = g, .prof = prof("ANA"), .unidades = 2});
    const int segunda = sesion({.asig = l, .grupo = g, .prof = prof("ANA"), .unidades = 2, .pieza = 1});
    unir({primera, segunda});
    // The first element names std::pair so that the type of the list can be deduced. Inside the
    // loop, slot is the bound number and hides the helper function.
    for (const auto &[slot, flecha] : {std::pair{slot(1, 3), std::string(" -> MARTES(2.5)")}, {-1, std::string()}}) {
        SCOPED_TRACE(slot);
        cambio = {};
        comprobarSesion(segunda, slot);
        std::vector<std::string> para;
        for (const std::string &linea : lineas())
            if (linea.starts_with("Para poner"))
                para.push_back(linea);
        EXPECT_EQ(para, (std::vector<std::string>{"Para poner " + desc(primera) + flecha}));
    }
}

// These refusals come before any "Para poner" line and before any move is recorded, so the message
// stands alone.
TEST_F(ComprobarCambioTest, AnUnknownOrPlacedSessionIsRefusedAtOnce)
{
    const int g = grupo("1A");
    const int colocadaYa = colocada({.asig = linea({.asig = "MAT", .grup = "1A"}), .grupo = g}, slot(0, 0));
    for (const auto &[s, linea] : {std::pair{-1, "Sesi\xF3n desconocida"}, {colocadaYa, "Sesi\xF3n ya colocada."}}) {
        cambio = {};
        abortar = 0;
        comprobarSesion(s, slot(2, 0));
        EXPECT_EQ(lineas(), std::vector<std::string>{linea});
        EXPECT_EQ(abortar, 1);
        EXPECT_EQ(cambio.CambioImposible, 1);
        EXPECT_TRUE(movimientos().empty());
    }
}

// A line keeps 99 characters plus its terminator, and the list holds 100 lines. Once it is full a
// further line is lost, but the flag that goes with it must still be raised, or the user would get
// no warning.
TEST_F(ComprobarCambioTest, LinesAreCutTo99CharactersAndTheHundredAndFirstIsDroppedWithTheFlagsStillSet)
{
    AnadirMensajeCambio(cambio, QByteArray(150, 'x'));
    EXPECT_EQ(lineas()[0], std::string(99, 'x'));
    EXPECT_EQ(cambio.MensajesCambio[1][0], '\0');
    for (int i = 1; i < MaxMensajesCambio; ++i)
        AnadirMensajeCambio(cambio, QByteArray::number(i));
    ASSERT_EQ(cambio.NumMensajesCambio, 100);

    const int g = grupo("G1");
    // Two characters cover the two half-hours of the first hour; 'x' prohibits them for the group.
    std::memset(Grupos[std::size_t(g)].Cuad + slot(0, 0), 'x', 2);
    // cambio is deliberately left full here. The same check is repeated below with an empty one,
    // to show which line was dropped.
    comprobar(-1, texto(Ninguno, g, Ninguno, 5), slot(0, 0));
    EXPECT_EQ(avisar, 1);
    EXPECT_EQ(cambio.NumMensajesCambio, 100);
    EXPECT_EQ(lineas().back(), "99");

    cambio = {};
    comprobar(-1, texto(Ninguno, g, Ninguno, 5), slot(0, 0));
    EXPECT_EQ(lineas(), std::vector<std::string>{"Celda prohibida para el grupo G1"});
}

// Session 5 is taken out and later put at slot 8, so it is not displaced in the end; 9 is only
// placed, and the free text is no session. That leaves 7.
TEST_F(ComprobarCambioTest, ARingTakenOutAndPutBackLaterIsNotListed)
{
    Combinacion &c = Combinaciones[RegistroTrabajo];
    const std::int32_t moves[][3] = {{5, -1, 3}, {7, -1, 4}, {SesionTextoLibre, -1, 2}, {5, 8, -1}, {9, 10, -1}};
    std::memcpy(c.Movimientos, moves, sizeof moves);
    c.NMovimientos = 5;
    // Old contents, to show that the unused entries are set back to -1.
    SesionesDesplazadas.fill(3);
    ListarDesplazadas();
    EXPECT_EQ(SesionesDesplazadas[0], 7);
    EXPECT_TRUE(std::all_of(SesionesDesplazadas.begin() + 1, SesionesDesplazadas.end(), [](int s) { return s == -1; }));
    EXPECT_EQ(CombinacionMostrada, RegistroTrabajo);
}

} // namespace
