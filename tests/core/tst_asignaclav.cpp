/*
 * Checks the key assignment, which turns the abbreviations and session texts of the class lines
 * into indexes, lists, connection members and time frame overlaps. Tests write texts into the
 * global tables, call asignar() and read the results from those same tables and from the working
 * records in AuxAsigs. The last tests cover the kept state, which lets a repeated call reuse
 * earlier work. They compare a call that may reuse it with one made after forgetting it, and also
 * save and recover a state directly. An edit must therefore be made between two calls to count as
 * a change.
 */
#include "EscuelaPrueba.h"

#include "core/EstadoAsignaClav.h"

#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

class AsignaClavTest : public EscuelaPrueba
{
protected:
    // A teacher distribution row of the first subject in ESO.
    static void distribucion(const char *curso)
    {
        // The new row goes in the first free place and its ID is that same index, so the count has
        // to grow together with it.
        AsigProf &ap = AsigProfs[std::size_t(NAsigProfs)];
        ap.ID = NAsigProfs++;
        ap.NomAsg = 0;
        poner(ap.NIVEL, "ESO");
        poner(ap.CURSO, curso);
    }
};

// Members are line numbers in rising order, closed by -1. A connection without lines has an empty
// list, without even the -1.
std::vector<std::int32_t> miembros(int conex)
{
    return MiembrosConex[std::size_t(conex)];
}

// The text of a list up to its first zero. Lengths are kept as half-hour counts, so a 2-hour
// session appears as the byte 4, while brackets and dots stay as characters.
std::string lista(const std::uint8_t (&l)[15])
{
    return std::string(reinterpret_cast<const char *>(l), std::ranges::find(l, 0) - l);
}

// With nothing pending the call succeeds at once: no index is resolved, no working record is made
// and the status line is not touched.
TEST_F(AsignaClavTest, DoesNothingWhileNoKeysArePending)
{
    linea({.asig = "MAT"});
    HeadlessMainWindow ventana;
    setMainWindowServices(&ventana);
    ClavesPendientes = 0;

    EXPECT_EQ(AsignaClav(), 1);
    setMainWindowServices(nullptr);

    EXPECT_EQ(Asigs[0].NomAsg, Ninguno);
    EXPECT_TRUE(AuxAsigs.empty());
    EXPECT_TRUE(ventana.statusTexts.empty());
}

// Ninguno means that nothing usable was written, and Indeterminado that the choice is still open.
// An open choice in a line also turns on the option the program needs to handle it.
TEST_F(AsignaClavTest, ResolvesAbbreviationsAndForcesTheOptionsTheyNeed)
{
    grupo("1A");
    const int p = prof("ANA");
    aula("LAB");
    const int a = aula("GIM");
    struct Caso
    {
        const char *nombre;
        Linea datos;
        const char *aula2;
        // The expected indexes. A second room makes the room undetermined only if the first field
        // is filled too; a room in the later field alone counts as none.
        std::int32_t prof, aula;
    } casos[] = {
        {"plain", {.grup = "1A", .prof = "ANA", .aula = "GIM"}, "", p, a},
        {"teacher to be chosen", {.prof = "*"}, "", Indeterminado, Ninguno},
        {"two rooms", {.aula = "GIM"}, "LAB", Ninguno, Indeterminado},
        {"one room written in AULA2 only", {}, "LAB", Ninguno, Ninguno},
        {"room by wildcard", {.aula = "*"}, "", Ninguno, Indeterminado},
    };
    for (const Caso &c : casos) {
        const int i = linea(c.datos);
        poner(Asigs[std::size_t(i)].AULA[2], c.aula2);
    }
    // The only line with a flexible connection; it is what makes ConexFlex turn on below.
    linea({.nconflex = 7, .nivel = 1});
    HeadlessMainWindow ventana;
    setMainWindowServices(&ventana);

    ASSERT_EQ(asignar(), 1);
    setMainWindowServices(nullptr);

    for (std::size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].nombre);
        EXPECT_EQ(Asigs[i].NomAsg, 0);
        EXPECT_EQ(Asigs[i].Prof, casos[i].prof);
        EXPECT_EQ(Asigs[i].Aula, casos[i].aula);
    }
    EXPECT_EQ(Asigs[0].Grupo, 0);
    EXPECT_EQ(Asigs[1].Grupo, Ninguno);
    EXPECT_EQ(ProfIndet, 1);
    EXPECT_EQ(AulasAlter, 1);
    EXPECT_EQ(AulaIndet, 1);
    EXPECT_EQ(ConexFlex, 1);
    ASSERT_FALSE(ventana.statusTexts.empty());
    // The busy text comes first and an empty one last, so the status line is clean again when the
    // call returns.
    EXPECT_EQ(ventana.statusTexts.front(), " - Trabajando . . .");
    EXPECT_EQ(ventana.statusTexts.back(), "");
    EXPECT_FALSE(ventana.busy);
    EXPECT_EQ(ClavesPendientes, 1) << "only the caller clears it";
}

// The 28 sessions written are cut to the 14 that the list can hold. The fifteenth byte stays zero
// and ends the list.
TEST_F(AsignaClavTest, SessionListsStopAtFourteenEntries)
{
    const int larga = linea({.sesi = "1111111111111111111111111111", .sesicon = "(1.1)2.1\xBD"});

    ASSERT_EQ(asignar(), 1);

    const AuxAsig &x = AuxAsigs[std::size_t(larga)];
    EXPECT_EQ(x.NElemSesi, 14);
    EXPECT_EQ(lista(x.ListaSesi), std::string(14, '\2'));
    EXPECT_EQ(x.ListaSesi[14], 0);
    // The half sign adds to the digit before it, so 1\xBD becomes the single entry 3, and the 2
    // becomes 4. Brackets and dots keep their places.
    EXPECT_EQ(lista(x.ListaSesiCon), std::string("(\2.\2)\4.\3"));
    // Sessions are 1, 1, 2 and 1\xBD. Brackets and dots are not counted.
    EXPECT_EQ(x.NSesiCon, 4);
    EXPECT_EQ(x.NBloquesCon, 3) << "the bracket, the 2 and the 1\xBD";
}

// A distribution row is looked up only for a line whose teacher is still to be chosen. It must
// match the subject and the group's level and course, which here is the second row, index 1.
TEST_F(AsignaClavTest, TeacherDistributionRowAndTimeFrameOfALine)
{
    const int g = grupo("1A", 1);
    poner(Grupos[std::size_t(g)].DatosGrupo.NIVEL, "ESO");
    poner(Grupos[std::size_t(g)].DatosGrupo.CURSO, "1");
    for (const char *curso : {"2", "1"})
        distribucion(curso);
    const int indet = linea({.grup = "1A", .prof = "*"});
    const int propio = linea({.grup = "1A", .prof = "ANA"});
    // Added after the lines that name her. Abbreviations are looked up when the keys are assigned,
    // so the order of entry does not matter.
    prof("ANA");

    for (const int bandas : {0, 1}) {
        SCOPED_TRACE(bandas);
        UsarBandas = bandas;
        ASSERT_EQ(asignar(), 1);
        EXPECT_EQ(AuxAsigs[std::size_t(indet)].FilaAsigProf, 1);
        EXPECT_EQ(AuxAsigs[std::size_t(propio)].FilaAsigProf, Ninguno);
        // The group is in frame 1, but that counts only while time frames are in use; otherwise
        // the line falls in frame 0.
        EXPECT_EQ(AuxAsigs[std::size_t(indet)].MarcoAsig, bandas);
    }
}

// Loose lines of one subject and group simply add up: 2 + 1 = 3 for LEN in 1A, and each of those
// lines gets the whole sum. A line without a group gets 0.
TEST_F(AsignaClavTest, WeeklySessionsCountConnectedSessionsOnce)
{
    grupo("1A");
    grupo("1B");
    materia("LEN");
    const int suelta1 = linea({.asig = "LEN", .grup = "1A", .sesi = "22"});
    const int suelta2 = linea({.asig = "LEN", .grup = "1A", .sesi = "1"});
    const int otroGrupo = linea({.asig = "LEN", .grup = "1B", .sesi = "1"});
    const int conA = linea({.grup = "1A", .sesi = "222", .sesicon = "22", .ncon = 5});
    const int conB = linea({.grup = "1A", .sesi = "22", .sesicon = "2", .ncon = 5});
    const int sinGrupo = linea({.sesi = "22"});

    ASSERT_EQ(asignar(), 1);

    EXPECT_EQ(AuxAsigs[std::size_t(suelta1)].SesionesSemana, 3);
    EXPECT_EQ(AuxAsigs[std::size_t(suelta2)].SesionesSemana, 3);
    EXPECT_EQ(AuxAsigs[std::size_t(otroGrupo)].SesionesSemana, 1);
    // The larger connected count, 2, plus the 1 + 1 sessions outside it.
    EXPECT_EQ(AuxAsigs[std::size_t(conA)].SesionesSemana, 4);
    EXPECT_EQ(AuxAsigs[std::size_t(conB)].SesionesSemana, 4);
    EXPECT_EQ(AuxAsigs[std::size_t(sinGrupo)].SesionesSemana, 0);
}

// Lines of one subject and group add up wherever they stand among the
// others; a subject and group swapped is another pair; a free record adds
// nothing.
TEST_F(AsignaClavTest, WeeklySessionsAddTheLinesOfOneSubjectAndGroupWhereverTheyStand)
{
    grupo("1A");
    grupo("1B");
    materia("LEN");
    const int len1A = linea({.asig = "LEN", .grup = "1A", .sesi = "22"});
    const int mat1B = linea({.grup = "1B", .sesi = "1"});
    const int len1B = linea({.asig = "LEN", .grup = "1B", .sesi = "1"});
    const int mat1A = linea({.grup = "1A", .sesi = "333"});
    const int otraLen1A = linea({.asig = "LEN", .grup = "1A", .sesi = "1"});
    const int libre = linea({.asig = "LEN", .grup = "1A", .sesi = "4444"});
    // The ID marks a record as in use. The texts stay in place, so without a look at it these four
    // sessions would be added to LEN in 1A.
    Asigs[std::size_t(libre)].ID = Ninguno;

    ASSERT_EQ(asignar(), 1);
    // If both subjects had the same index, the swapped pairs would be one and the same, and the
    // sums below would prove nothing.
    ASSERT_NE(Asigs[std::size_t(len1A)].NomAsg, Asigs[std::size_t(mat1A)].NomAsg);

    // LEN in 1A has 2 + 1 = 3 sessions from two lines that do not stand together. MAT in 1B, the
    // same two indexes the other way round, keeps its own 1.
    const std::pair<int, int> esperadas[] = {{len1A, 3}, {mat1B, 1}, {len1B, 1}, {mat1A, 3}, {otraLen1A, 3}};
    for (const auto &[linea, sesiones] : esperadas) {
        SCOPED_TRACE(linea);
        EXPECT_EQ(AuxAsigs[std::size_t(linea)].SesionesSemana, sesiones);
    }
}

// Many subject and group pairs over few lines each, so that pairs meet in
// the lookup of their sums: each line must get exactly the sum of its pair,
// counted here from the texts the lines were given.
TEST_F(AsignaClavTest, WeeklySessionsOfManyPairsAddUpPairByPair)
{
    // With 22 subjects and 14 groups there are 308 possible pairs for 500 lines, so many pairs get
    // only one or two.
    std::vector<std::string> materias = {"MAT", "ZZZ"}; // ZZZ is no subject
    for (int m = 0; m < 20; ++m)
        materia(materias.emplace_back("S" + std::to_string(m)).c_str());
    std::vector<std::string> grupos = {"G*"}; // a pattern: the undetermined group
    for (int g = 0; g < 12; ++g)
        grupo(grupos.emplace_back("G" + std::to_string(g)).c_str());
    grupos.push_back("XX"); // no group

    struct Hecha
    {
        int linea;
        std::pair<std::string, std::string> par;
        bool libre;
    };
    std::vector<Hecha> hechas;
    std::map<std::pair<std::string, std::string>, int> sumas;
    // A fixed seed gives the same lines in every run, so a failure can be repeated.
    std::mt19937 azar(96);
    for (int n = 0; n < 500; ++n) {
        const std::string &asig = materias[azar() % materias.size()];
        const std::string &grup = grupos[azar() % grupos.size()];
        // One to five sessions of one hour, so the length of the text is also the number of
        // sessions.
        const std::string sesi(1 + azar() % 5, '1');
        const bool libre = azar() % 10 == 0;
        const int l = linea({.asig = asig.c_str(), .grup = grup.c_str(), .sesi = sesi.c_str()});
        if (libre)
            Asigs[std::size_t(l)].ID = Ninguno;
        else
            sumas[{asig, grup}] += int(sesi.size());
        hechas.push_back({l, {asig, grup}, libre});
    }

    ASSERT_EQ(asignar(), 1);
    for (const Hecha &h : hechas) {
        if (h.libre)
            continue;
        SCOPED_TRACE(h.par.first + "/" + h.par.second);
        // Lines of the unknown subject still add up among themselves, and so do those of the
        // undetermined group. Only a group that does not exist gives 0.
        EXPECT_EQ(AuxAsigs[std::size_t(h.linea)].SesionesSemana, h.par.second == "XX" ? 0 : sumas[h.par]);
    }
}

// A line can belong to an ordinary connection and a flexible one at once and is then listed in
// both.
TEST_F(AsignaClavTest, ConnectionMembersAndKinds)
{
    const int ambas = linea({.sesicon = "1", .ncon = 5, .nconflex = 7, .nivel = 1});
    const int flex = linea({.sesicon = "1", .nconflex = 7, .nivel = 2});
    const int ord = linea({.sesicon = "1", .ncon = 5});
    // Numbers outside the table make no connection. They must be ignored, not used as an index.
    for (const int fuera : {0, 1000, -3})
        linea({.sesicon = "1", .ncon = fuera, .nconflex = fuera});
    Asigs[std::size_t(linea({.sesicon = "1", .ncon = 5}))].ID = Ninguno; // a free record

    ASSERT_EQ(asignar(), 1);

    EXPECT_EQ(miembros(5), (std::vector<std::int32_t>{ambas, ord, -1}));
    EXPECT_EQ(miembros(7), (std::vector<std::int32_t>{ambas, flex, -1}));
    EXPECT_EQ(NMiembrosConex[5], 2);
    EXPECT_EQ(NMiembrosConex[7], 2);
    // Type 0 is an ordinary connection and type 1 a flexible one.
    EXPECT_EQ(Conexiones[5].Tipo, 0);
    EXPECT_EQ(Conexiones[7].Tipo, 1);
    for (const int vacia : {0, 999}) {
        EXPECT_TRUE(miembros(vacia).empty());
        EXPECT_EQ(NMiembrosConex[std::size_t(vacia)], 0);
        EXPECT_EQ(Conexiones[std::size_t(vacia)].Filas, 0);
    }
    EXPECT_EQ(NAsigsEnConex(5), 2.0f);
    EXPECT_EQ(NAsigsEnConex(0), 0.0f);
    // One past the last valid number; the count is 0 here as well, and nothing outside the table
    // is read.
    EXPECT_EQ(NAsigsEnConex(MaxConexiones), 0.0f);

    // The "Fijar" box of the distribution window keeps its kind through
    // a rebuild; the copy of the old connections is gone afterwards.
    Conexiones[7].Tipo = 2;
    // Type 2 is set by hand and could not be worked out again from the lines, so the rebuild has
    // to carry it over from the copy of the old connections.
    ASSERT_EQ(asignar(), 1);
    EXPECT_EQ(Conexiones[7].Tipo, 2);
    EXPECT_TRUE(std::ranges::all_of(RejillasCopiaConex, [](const auto &r) { return r.empty(); }));
    EXPECT_EQ(CopiaConexiones[7].Tipo, 0);
}

// Ninety-nine lines are accepted and one more is refused with a message and a result of 0. The
// member list then has 99 numbers and the closing -1, which makes 100 entries.
TEST_F(AsignaClavTest, TheHundredthLineOfAConnectionStopsTheCall)
{
    for (int i = 0; i < 99; ++i)
        linea({.sesicon = "1", .ncon = 3});
    ASSERT_EQ(asignar(), 1);
    ASSERT_EQ(NMiembrosConex[3], 99);

    linea({.sesicon = "1", .ncon = 3});
    ScriptedMessages mensajes;
    mensajes.answer(IDOK);
    EXPECT_EQ(asignar(), 0);

    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral(u"Demasiadas asignaturas conectadas (mas de 100) en conexión 3"));
    EXPECT_EQ(mensajes.shown()[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(mensajes.problems().isEmpty());
    // The session lists of all the working records are empty after the failure, so no
    // half-finished result can be taken for a good one.
    EXPECT_TRUE(std::ranges::all_of(AuxAsigs, [](const AuxAsig &x) { return x.NElemSesi == 0 && x.ListaSesiCon[0] == 0; }));
    // The previous call's members and grid stay.
    EXPECT_EQ(NMiembrosConex[3], 99);
    EXPECT_EQ(miembros(3).size(), 100u);
    EXPECT_EQ(Conexiones[3].Filas, 99);
}

// Builds a period the way it is stored, with the text and its length side by side. The record
// starts out zeroed, so a text shorter than its field is also closed by a zero.
FilaMarco fila(const char *hora, const char *dura)
{
    FilaMarco f{};
    f.LongHora = std::uint8_t(std::strlen(hora));
    std::memcpy(f.HORA, hora, f.LongHora);
    f.LongDura = std::uint8_t(std::strlen(dura));
    std::memcpy(f.DURA, dura, f.LongDura);
    return f;
}

// Blanks in the hour are replaced by zeros and the start is counted from midnight: 8 x 60 + 5 =
// 485. A duration of 0 or an empty one becomes 60 minutes, in the text as well as in the number.
TEST_F(AsignaClavTest, PeriodTextsBecomeMinutes)
{
    MarcosHorarios[0][0] = fila(" 8: 5", "0");
    // Only the third row of this frame is set, with no duration at all; it must get the default
    // just as the row with "0" does.
    MarcosHorarios[0][2] = fila("12:30", "");
    MarcosHorarios[1][4] = fila(" 9:00", "45");

    ASSERT_EQ(asignar(), 1);

    const FilaMarco &a = MarcosHorarios[0][0];
    EXPECT_EQ(std::string(a.HORA), "08:05");
    EXPECT_EQ(a.InicioMin, 485);
    EXPECT_EQ(std::string(a.DURA), "60");
    EXPECT_EQ(a.LongDura, 2);
    EXPECT_EQ(a.DuracionMin, 60);
    EXPECT_EQ(MarcosHorarios[0][2].InicioMin, 750);
    EXPECT_EQ(std::string(MarcosHorarios[0][2].DURA), "60");
    EXPECT_EQ(std::string(MarcosHorarios[1][4].HORA), "09:00");
    EXPECT_EQ(MarcosHorarios[1][4].InicioMin, 540);
    EXPECT_EQ(MarcosHorarios[1][4].DuracionMin, 45);
}

// SolapeMarcos is indexed by the two frames and then by the row in each. The groups put one line
// of the school in frame 0 and one in frame 1, which is what brings both frames into use.
TEST_F(AsignaClavTest, OverlapsOfTheTwoTimeFrames)
{
    UsarBandas = 1;
    grupo("1A", 0);
    grupo("2A", 1);
    // Every other period far apart, so that only the ones set here meet.
    for (int m = 0; m < NumMarcos; ++m)
        for (int r = 0; r < FilasMarco; ++r)
            MarcosHorarios[m][r] = fila(std::to_string(20 + m * 2).append(":").append(std::to_string(10 + r)).c_str(), "1");
    // 09:00-10:00 and 09:30-10:30 overlap in part, so this pair is marked from both sides.
    MarcosHorarios[0][0] = fila("09:00", "60");
    MarcosHorarios[1][0] = fila("09:30", "60");
    MarcosHorarios[1][2] = fila("09:00", "120");
    MarcosHorarios[0][2] = fila("09:30", "30");
    // The same times as row 2, but in an odd row, which stands for a half-hour and is compared
    // only in half-hour mode.
    MarcosHorarios[0][3] = fila("09:30", "30");

    ASSERT_EQ(asignar(), 1);

    EXPECT_EQ(MarcoEnUso[0], 1);
    EXPECT_EQ(MarcoEnUso[1], 1);
    EXPECT_EQ(SolapeMarcos[0][1][0][0], 1);
    EXPECT_EQ(SolapeMarcos[1][0][0][0], 1);
    // 09:00-11:00 in frame 1 holds 09:30-10:00 of frame 0: marked from the
    // longer side only.
    EXPECT_EQ(SolapeMarcos[1][0][2][2], 1);
    EXPECT_EQ(SolapeMarcos[0][1][2][2], 0);
    // Within one frame a period always overlaps itself.
    EXPECT_EQ(SolapeMarcos[0][0][2][2], 1);
    // Whole hours: odd rows are never compared.
    EXPECT_EQ(SolapeMarcos[1][0][2][3], 0);
    EXPECT_EQ(SolapeMarcos[0][0][3][3], 0);

    // Row 3 now counts, and its 09:30-10:00 lies inside 09:00-11:00 of frame 1.
    MediasHoras = 1;
    ASSERT_EQ(asignar(), 1);
    EXPECT_EQ(SolapeMarcos[1][0][2][3], 1);

    // Without time frames only frame 0 is in use, and the marks between frames from the earlier
    // calls must be gone.
    UsarBandas = 0;
    ASSERT_EQ(asignar(), 1);
    EXPECT_EQ(MarcoEnUso[0], 1);
    EXPECT_EQ(MarcoEnUso[1], 0);
    EXPECT_EQ(SolapeMarcos[0][0][0][0], 1);
    EXPECT_EQ(SolapeMarcos[1][0][2][2], 0);

    VaciarTablas();
    EXPECT_EQ(MarcoEnUso[0], 0);
}

// Everything the key assignment leaves behind, as bytes to compare.
std::string resultado()
{
    std::string bytes;
    // Copies the raw bytes, so it may only be given plain values and records. For a vector it
    // would copy the pointers and not the contents.
    const auto agregar = [&bytes](const auto &valor) {
        bytes.append(reinterpret_cast<const char *>(&valor), sizeof valor);
    };
    // The size goes in front of the records, so two tables of different length cannot give the
    // same bytes. Tables of vectors are walked one vector at a time for the reason given above.
    const auto agregarTabla = [&](const auto &tabla) {
        agregar(tabla.size());
        for (const auto &registro : tabla)
            agregar(registro);
    };
    agregarTabla(Asigs);
    agregarTabla(AuxAsigs);
    agregarTabla(Conexiones);
    agregarTabla(CopiaConexiones);
    agregarTabla(NMiembrosConex);
    for (const auto &miembros : MiembrosConex)
        agregarTabla(miembros);
    for (const auto &rejilla : RejillasConex)
        agregarTabla(rejilla);
    for (const auto &copia : RejillasCopiaConex)
        agregarTabla(copia);
    agregar(MarcosHorarios);
    agregar(MarcoEnUso);
    agregar(SolapeMarcos);
    for (const std::int32_t opcion : {ProfIndet, AulaIndet, AulasAlter, ConexFlex})
        agregar(opcion);
    agregar(ConexARedistribuir);
    agregar(ContadorSerie);
    return bytes;
}

// A second call on data left as they were may keep the first call's work;
// after any edit it must give what a call that starts over gives.
TEST_F(AsignaClavTest, ACallAfterAnEditGivesWhatAFreshCallGives)
{
    // Builds the same school for each run, with some texts chosen for the edits to act on. The
    // blank after "ANA" can be trimmed, group 2A does not exist until an edit adds it, and the
    // distribution row is for course 2 while 1A is in course 1.
    const auto escuela = [this] {
        TearDown();
        SetUp();
        materia("FIS");
        const int g = grupo("1A");
        poner(Grupos[std::size_t(g)].DatosGrupo.NIVEL, "ESO");
        poner(Grupos[std::size_t(g)].DatosGrupo.CURSO, "1");
        grupo("1B", 1);
        prof("ANA");
        prof("LUIS");
        aula("LAB");
        distribucion("2");
        MarcosHorarios[0][0] = fila("08:00", "60");
        MarcosHorarios[0][2] = fila("09:00", "60");
        MarcosHorarios[1][0] = fila("08:30", "60");
        linea({.grup = "1A", .prof = "ANA ", .aula = "LAB", .sesi = "11", .sesicon = "1", .ncon = 5});
        const int dosAulas = linea({.asig = "FIS", .grup = "1B", .prof = "LUIS", .aula = "LAB", .sesi = "2", .sesicon = "1", .ncon = 5});
        poner(Asigs[std::size_t(dosAulas)].AULA[1], "LAB");
        linea({.grup = "1A", .prof = "*", .sesi = "(1.1)", .sesicon = "(1.1)", .nconflex = 7, .nivel = 1});
        linea({.asig = "FIS", .grup = "2A", .prof = "LUIS", .sesi = "1", .sesicon = "11", .nconflex = 7, .nivel = 2});
        linea({.grup = "1B", .prof = "ANA", .sesi = "111", .sesicon = "2", .nconflex = 7, .nivel = 2});
    };
    const struct
    {
        const char *nombre;
        // A plain function pointer, so the edits capture nothing. They reach the global tables and
        // the static helpers of the fixture.
        void (*editar)();
    } ediciones[] = {
        {"nothing", [] {}},
        {"a teacher's abbreviation trimmed", [] { poner(Asigs[0].PROF, "ANA"); }},
        {"a group renamed", [] { poner(Grupos[0].ABREV, "1C"); }},
        {"a group added", [] { grupo("2A"); }},
        {"a teacher distribution row added", [] { distribucion("1"); }},
        {"a teacher distribution row moved to another course", [] { poner(AsigProfs[0].CURSO, "1"); }},
        {"a line added", [] { linea({.grup = "1B", .sesi = "1", .sesicon = "1", .ncon = 5}); }},
        {"a line freed", [] { Asigs[1].ID = Ninguno; }},
        {"a line leaves its connection", [] { Asigs[1].NCON = Ninguno; }},
        {"connected sessions changed", [] { poner(Asigs[4].SESICON, "11"); }},
        {"half-hour mode", [] { MediasHoras = 1; }},
        {"time frames used", [] { UsarBandas = 1; }},
        {"a period moved", [] { MarcosHorarios[0][2] = fila("10:00", "30"); }},
        {"an arrangement fixed", [] { Conexiones[7].Tipo = 2; }},
        {"a grid rearranged by hand", [] { std::swap(RejillasConex[7][0], RejillasConex[7][2]); }},
        {"a grid cell overwritten", [] { RejillasConex[5][0].Pieza = 3; }},
        {"a connection to arrange again", [] { ConexARedistribuir = 7; }},
        {"the working records freed", [] { LiberarAuxAsigs(); }},
        {"the working records cleared", [] { VaciarAuxAsigs(); }},
        {"a working record overwritten", [] { AuxAsigs[2].ListaSesiCon[1] = '.'; }},
        {"the record past the lines", [] { poner(Asigs[std::size_t(NAsigs)].ASIG, "FIS"); }},
        {"the patterns of a line", [] { Asigs[0].Cuad[0] = 'x'; }},
        {"the teacher option cleared", [] { ProfIndet = 0; }},
        {"the room option cleared", [] { AulaIndet = 0; }},
        {"the alternative rooms option cleared", [] { AulasAlter = 0; }},
        {"the flexible connections option cleared", [] { ConexFlex = 0; }},
        {"a subject renamed", [] { poner(NomAsgs[1].ABREV, "QUI"); }},
        {"a connection's header cleared", [] { Conexiones[5].Filas = 0; }},
        {"a connection's members cleared", [] { MiembrosConex[5].assign(3, -1); }},
        {"a connection's count cleared", [] { NMiembrosConex[5] = 0; }},
        {"the overlaps cleared", [] { std::memset(SolapeMarcos, 0, sizeof SolapeMarcos); }},
        {"the time frames emptied", [] { std::ranges::fill(MarcoEnUso, 0); }},
        {"the lines renumbered", [] { AuxAsigs[0].Linea = 9; }},
        {"sessions numbered since", [] { ContadorSerie = 50; }},
    };
    for (const auto &edicion : ediciones) {
        SCOPED_TRACE(edicion.nombre);
        std::string tras[2];
        // Two runs from the same start: the first may use what the earlier call kept, the second
        // has it taken away after the edit. An edit the comparison overlooks would leave old
        // results in the first run only.
        for (const bool deNuevo : {false, true}) {
            escuela();
            ASSERT_EQ(asignar(), 1);
            edicion.editar();
            if (deNuevo)
                UltimaAsignaClav().olvidar();
            ASSERT_EQ(asignar(), 1);
            tras[deNuevo] = resultado();
        }
        // Compared as a plain condition, so that a failure shows the name of the edit and not
        // pages of raw bytes.
        EXPECT_TRUE(tras[0] == tras[1]);
    }
}

// One keeper holds states of every size in turn, as the lines come and go:
// each is recognised as kept, and a change to it, its last line included,
// is not.
TEST_F(AsignaClavTest, AStateIsRecognisedWhateverTheSizeOfTheOneKeptBefore)
{
    // The keeper lives outside the loop on purpose: sizes go up and down, so a longer state kept
    // earlier must not leave traces in a shorter one.
    EstadoAsignaClav estado;
    for (const int lineas : {3, 1, 6, 2, 6, 0}) {
        SCOPED_TRACE(lineas);
        TearDown();
        SetUp();
        materia("FIS");
        grupo("1A");
        for (int i = 0; i < lineas; ++i)
            linea({.asig = "FIS", .grup = "1A", .sesi = "11"});
        ASSERT_EQ(asignar(), 1);
        estado.guardar();

        // Without lines there is nothing to edit, and index lineas - 1 would be -1. The empty
        // state must still be recognised.
        if (lineas == 0) {
            EXPECT_TRUE(estado.recuperar());
            continue;
        }
        // What the assignment writes is put back as it was kept.
        const std::int32_t sesiones = AuxAsigs[0].NElemSesi;
        // This field is a result and not an input, so changing it does not spoil the match;
        // recovering overwrites the 9 with the kept value.
        AuxAsigs[0].NElemSesi = 9;
        EXPECT_TRUE(estado.recuperar());
        EXPECT_EQ(AuxAsigs[0].NElemSesi, sesiones);

        // A group text is input, so the kept state no longer fits. Taking the last line shows that
        // the comparison reaches the end of the table.
        poner(Asigs[std::size_t(lineas - 1)].GRUP, "1B");
        EXPECT_FALSE(estado.recuperar());
    }
}

} // namespace
