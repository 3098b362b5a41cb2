/*
 * Checks, byte for byte, the text that timetables become on the clipboard, with tabs between cells
 * and a line break after each row. TextoCeldaClip writes one line of one cell; CopiarHorarioClip
 * builds a block of hour rows for each selected owner, and CopiarHorariosClip sets an owner's
 * whole week side by side. The fixture fills origen with the view, the model and the owners in
 * order, and OpcionesClip, set by hand or by the dialog, picks owners and headers. Since usarVista
 * resets both model and origin, a test makes its own changes to them after calling it.
 */
#include "solution/EscuelaHorario.h"

#include "solution/FormSelecClip.h"
#include "solution/TextoClip.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

// A week of two days of two hours: teacher P1 teaches MAT to 1A on Monday
// at the first hour and LEN to 2B on Tuesday at the second; cells show the
// group's course and letter.
class TextoClipTest : public EscuelaHorario
{
protected:
    // The base class goes first because the helpers fill the tables it prepares. Lines need their
    // groups, teachers and room, sessions need their lines, and usarVista comes last because it
    // lists the owners found in the table.
    void SetUp() override
    {
        EscuelaHorario::SetUp();
        NumDias = 2;
        NumHoras = 2;
        setField(NombresDias[0], "Lun");
        setField(NombresDias[1], "Mar");
        setField(MarcosHorarios[0][0].TEXTO, "1a");
        setField(MarcosHorarios[0][1].TEXTO, "1b");
        setField(MarcosHorarios[0][2].TEXTO, "2a");
        len = materia("LEN");
        g1 = grupoDe("1A", "1", "A");
        g2 = grupoDe("2B", "2", "B");
        g3 = grupoDe("3C", "3", "C");
        p1 = prof("P1");
        p2 = prof("P2");
        p3 = prof("P3");
        conNombre(Profes, p1, "Ana");
        conNombre(Profes, p2, "Luis");
        conNombre(Profes, p3, "Eva");
        a1 = aula("A1");
        l1 = lineaDe(0, g1, p1, a1);
        l2 = lineaDe(len, g2, p1, a1);
        sesion(l1, IndiceSlot(0, 0));
        // Slots within a day count half hours, so the second hour starts at slot 2.
        sesion(l2, IndiceSlot(1, 2));
        usarVista(1);
    }

    // CURSO and GRUPO are what the codes Cur and Gru print; the abbreviation is what names the
    // group above its block.
    static int grupoDe(const char *abrev, const char *curso, const char *letra, int banda = 0)
    {
        const int g = grupo(abrev, banda);
        setField(Grupos[std::size_t(g)].DatosGrupo.CURSO, curso);
        setField(Grupos[std::size_t(g)].DatosGrupo.GRUPO, letra);
        return g;
    }

    // View v with one line a cell, hours 1 to 2, course and letter, every
    // owner of its kind in index order and the first one current.
    void usarVista(int v)
    {
        setVista(v);
        modeloCon({{"Cur", {}}, {"Gru", {}}});
        modelo().NumLineas = 1;
        modelo().HoraDesde = 1;
        modelo().HoraHasta = 2;
        modelo().AcumularGrupos = 0;
        origen.Vista = v;
        // Held as a pointer, so later changes through modelo() or modeloCon reach the copy without
        // calling this again.
        origen.Modelo = &modelo();
        origen.Actual = 0;
        origen.Ids.clear();
        const std::vector<Entidad> &tabla = EntidadesDeVista(v);
        // Stops at the first record without an identifier, so an owner after a gap would not be
        // listed.
        for (std::size_t i = 0; i < tabla.size() && tabla[i].ID != Ninguno; ++i)
            origen.Ids.push_back(tabla[i].ID);
    }

    // Identifiers only: each block short and named.
    static OpcionesClip soloIdent()
    {
        OpcionesClip o;
        o.Marcas = false;
        o.Ident = true;
        return o;
    }

    // Here i is the line within the cell, counted from 0, and resultado receives the code that
    // says whether that line had a piece to show. dueno indexes the table of the current view, so
    // usarVista has to match the kind of owner.
    QByteArray celda(int dueno, int dia, int slot, int i = 0, int *resultado = nullptr)
    {
        QByteArray texto;
        const int r = TextoCeldaClip(origen, dueno, primeraCapa(dueno, dia, slot), i, slot, dia, texto);
        if (resultado)
            *resultado = r;
        return texto;
    }

    int primeraCapa(int dueno, int dia, int slot) const
    {
        return OcupacionesDe(EntidadesDeVista(origen.Vista))->at(std::size_t(dueno)).celda(0, IndiceSlot(dia, slot));
    }

    int len = 0, g1 = 0, g2 = 0, g3 = 0, p1 = 0, p2 = 0, p3 = 0, a1 = 0, l1 = 0, l2 = 0;
    OrigenClip origen;
};

// preparar runs after the view, the model and the options have been reset, so a case states just
// what differs from the defaults.
struct CasoClip
{
    const char *nombre;
    std::function<void(OrigenClip &, OpcionesClip &)> preparar;
    const char *esperado;
};

} // namespace

// A cell reads as the course filled to 3 characters, a space and the letter filled to 2. Columns
// are days, so in a two-day week the mark lines, the closing line and the rows have one tab each
// until an hour column adds another. An owner without sessions still gets its empty rows.
TEST_F(TextoClipTest, SingleOwnerLayoutsByteForByte)
{
    const auto ciencias = [this] {
        // P1 and P2 differ in case alone, so a search that ignores case finds both and leaves out
        // P3.
        setField(Profes[std::size_t(p1)].DEPART, "Ciencias");
        setField(Profes[std::size_t(p2)].DEPART, "CIENCIAS");
        setField(Profes[std::size_t(p3)].DEPART, "Letras");
    };
    const std::vector<CasoClip> casos = {
        {"defaults: marks around each timetable, a closing line of tabs",
         [](OrigenClip &o, OpcionesClip &) { o.Ids.resize(2); },
         "ZINICIO\t\n1   A \t\n\t2   B \nZFIN\t\nZINICIO\t\n\t\n\t\nZFIN\t\n\t\n"},
        {"identifier, day header and hour column",
         [this](OrigenClip &o, OpcionesClip &op) {
             o.Ids.resize(2);
             op.Marcas = false;
             op.Ident = op.Dias = op.Horas = true;
         },
         "P1\t\n\tLun\tMar\n1a\t1   A \t\n2a\t\t2   B \nP2\t\n\tLun\tMar\n1a\t\t\n2a\t\t\n\t\n"},
        {"the day header keeps its empty first cell without the hour column",
         [this](OrigenClip &o, OpcionesClip &op) {
             o.Ids.resize(1);
             op.Marcas = false;
             op.Dias = true;
         },
         "\tLun\tMar\n1   A \t\n\t2   B \n\t\n"},
        {"from 2 to 3 in the table's order",
         [this](OrigenClip &o, OpcionesClip &op) {
             // The numbers count positions in Ids, not in the teachers' table: P3 is 1 here, so 2
             // to 3 gives P1 and P2.
             o.Ids = {p3, p1, p2};
             op = soloIdent();
             op.Desde = 2;
             op.Hasta = 3;
         },
         "P1\t\n1   A \t\n\t2   B \nP2\t\n\t\n\t\n\t\n"},
        {"department ignoring case",
         [&](OrigenClip &, OpcionesClip &op) {
             ciencias();
             op = soloIdent();
             op.Depart = "cIENCIAS";
         },
         "P1\t\n1   A \t\n\t2   B \nP2\t\n\t\n\t\n\t\n"},
        {"department ignored when a list is given",
         [&](OrigenClip &, OpcionesClip &op) {
             // P3 belongs to Letras, so if the department still applied, no owner would be left.
             ciencias();
             op = soloIdent();
             op.Depart = "Ciencias";
             op.Lista = ",P3,";
         },
         "P3\t\n\t\n\t\n\t\n"},
        {"only the current owner",
         [this](OrigenClip &o, OpcionesClip &op) {
             o.Actual = p2;
             op = soloIdent();
             op.HorActual = true;
         },
         "P2\t\n\t\n\t\n\t\n"},
        {"half-hour mode with three lines: two rows, then one, labelled on the first of each",
         [this](OrigenClip &o, OpcionesClip &op) {
             // The two halves of the hour share the three lines as 2 and 1. Both carry the label
             // 1a, not the 1b set for the second half.
             MediasHoras = 1;
             o.Ids.resize(1);
             modelo().NumLineas = 3;
             modelo().HoraHasta = 1;
             op.Marcas = false;
             op.Horas = true;
         },
         "1a\t1   A \t\n\t\t\n1a\t1   A \t\n\t\n"},
        {"an element code HorD writes nothing",
         [this](OrigenClip &o, OpcionesClip &op) {
             // HorD adds neither text nor the space between fields, so the rows are the same as
             // without it.
             modeloCon({{"HorD", {}}, {"Cur", {}}, {"Gru", {}}});
             o.Ids.resize(1);
             op.Marcas = false;
         },
         "1   A \t\n\t2   B \n\t\n"},
        {"a session without teacher: the fields after Pr4 move left",
         [this](OrigenClip &o, OpcionesClip &op) {
             usarVista(2);
             // This changes the session itself, which the loop does not restore, so a case that
             // needs its teacher has to come earlier. Without a teacher, Pr4 takes no width at
             // all, not ten blanks.
             Sesiones[std::size_t(primeraCapa(g1, 0, 0))].Prof = Ninguno;
             modeloCon({{"Pr4", {}}, {"Cur", {}}, {"Gru", {}}});
             o.Ids.resize(1);
             op.Marcas = false;
         },
         "1   A \t\n\t\n\t\n"},
        {"a window without a current owner copies nothing",
         [](OrigenClip &o, OpcionesClip &) { o.Actual = -1; }, ""},
    };
    for (const CasoClip &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        usarVista(1);
        // usarVista does not set this mode back after the half-hour case.
        MediasHoras = 0;
        OpcionesClip opciones;
        caso.preparar(origen, opciones);
        EXPECT_EQ(CopiarHorarioClip(origen, opciones), QByteArray(caso.esperado));
    }
}

// An item has to stand between its commas exactly as the abbreviation is written: 2B after a blank
// and 1a in lower case match no group. With no match, just the closing line is left.
TEST_F(TextoClipTest, TheListMatchesWholeAbbreviationsInTheirCase)
{
    usarVista(2);
    const OpcionesClip base = soloIdent();
    const std::vector<std::pair<QByteArray, const char *>> casos = {
        {",1A,2B,", "1A\t\n1   A \t\n\t\n2B\t\n\t\n\t2   B \n\t\n"},
        {",1A, 2B,", "1A\t\n1   A \t\n\t\n\t\n"},
        {",1a,", "\t\n"},
    };
    for (const auto &[lista, esperado] : casos) {
        SCOPED_TRACE(lista.toStdString());
        OpcionesClip opciones = base;
        opciones.Lista = lista;
        EXPECT_EQ(CopiarHorarioClip(origen, opciones), QByteArray(esperado));
    }
}

// Longer text is cut to the field's width, as As40 shows at 40 characters, and shorter text is
// filled with blanks. Edif keeps its two columns with nothing to print, while HorD and the full
// stop leave the cell empty. Result 1 means there was a piece to write, even if its text came out
// empty.
TEST_F(TextoClipTest, EachFieldHasItsWidthAndAMissingSourceWritesNothing)
{
    setField(NomAsgs[0].ABREV8, "MATEMATI");
    setField(NomAsgs[0].NOMBRE, "Matematicas aplicadas a las ciencias sociales");
    setField(Profes[std::size_t(p1)].DEPART, "Ciencias");
    setField(Grupos[std::size_t(g1)].DatosGrupo.TURNO, "M");
    setField(Grupos[std::size_t(g1)].DatosGrupo.NIVEL, "ESO");
    setField(Grupos[std::size_t(g1)].DESCRIP, "Grupo A");
    Profes[std::size_t(p1)].Cuad[0] = 'x';
    setField(MarcosHorarios[0][0].DURA, "55");
    Asigs[std::size_t(l1)].NCON = 12;
    Asigs[std::size_t(l1)].NALUM = 25;
    const std::vector<std::pair<const char *, const char *>> casos = {
        {"As4", "MAT       \t"},
        {"as4", "MAT       \t"},
        {"As8", "MATEMATI  \t"},
        {"As40", "Matematicas aplicadas a las ciencias soc\t"},
        {"Pr4", "P1        \t"},
        {"Pr40", "Ana                                     \t"},
        {"Dep", "Ciencias                                \t"},
        {"Gr", "1A        \t"},
        {"Tur", "M\t"},
        {"Niv", "ESO  \t"},
        {"Cur", "1  \t"},
        {"Gru", "A \t"},
        {"Au4", "A1        \t"},
        {"Edif", "  \t"},
        {"Con", "12 \t"},
        {"NAI", "25 \t"},
        {"DG", "G\t"},
        {"Pref", "x\t"},
        {"Hora", "08:00\t"},
        {"Dura", "[55\t"},
        {"HorD", "\t"},
        {".", "\t"},
    };
    for (const auto &[codigo, esperado] : casos) {
        SCOPED_TRACE(codigo);
        modeloCon({{codigo, {}}});
        int r = 0;
        EXPECT_EQ(celda(p1, 0, 0, 0, &r), QByteArray(esperado));
        EXPECT_EQ(r, 1);
    }

    // As written: the first eight characters, padded by 10 less the whole
    // abbreviation's length.
    setField(NomAsgs[0].ABREV8, "MATEMATICA");
    modeloCon({{"As8", {}}, {"Cur", {}}});
    EXPECT_EQ(celda(p1, 0, 0), QByteArray("MATEMATI 1  \t"));
    // Without a value, Con and NAI still take 3 blanks each; with a space after each, the letter
    // follows 8 blanks.
    Asigs[std::size_t(l1)].NCON = Ninguno;
    Asigs[std::size_t(l1)].NALUM = 0;
    modeloCon({{"Con", {}}, {"NAI", {}}, {"Gru", {}}});
    EXPECT_EQ(celda(p1, 0, 0), QByteArray("        A \t"));
}

TEST_F(TextoClipTest, AConnectionGivesOnePiecePerLineAndLineZeroOnlyFieldsOnTheFirst)
{
    // Three subjects of group 3C at once, each with its own teacher.
    const int ing = materia("ING");
    // The rotation of names below counts on the three pieces having consecutive indexes in ring
    // order.
    const int primera = juntas({lineaDe(0, g3, p1, a1), lineaDe(len, g3, p2, a1), lineaDe(ing, g3, p3, a1)},
                               IndiceSlot(1, 0));
    ASSERT_EQ(Sesiones[std::size_t(primera)].Siguiente, primera + 1);
    usarVista(2);
    modeloCon({{"Hora", {}}, {"Pr4", {}}});
    const int occupant = primeraCapa(g3, 1, 0);
    ASSERT_GE(occupant, primera);
    // The pieces in ring order from the one in the group's grid.
    QByteArrayList profes = {"P1", "P2", "P3"};
    // If the grid holds the second piece, for example, the expected order becomes P2, P3, P1.
    std::rotate(profes.begin(), profes.begin() + (occupant - primera), profes.end());
    int r = 0;
    EXPECT_EQ(celda(g3, 1, 0, 0, &r), "08:00 " + profes[0].leftJustified(10) + '\t');
    EXPECT_EQ(celda(g3, 1, 0, 1, &r), profes[1].leftJustified(10) + '\t');
    EXPECT_EQ(celda(g3, 1, 0, 3, &r), QByteArray());
    EXPECT_EQ(r, ClipSinPieza);

    // Two lines a cell: the first two pieces, one a row; the third is left
    // out.
    modeloCon({{"Pr4", {}}});
    modelo().NumLineas = 2;
    modelo().HoraHasta = 1;
    origen.Ids = {g3};
    OpcionesClip opciones;
    opciones.Marcas = false;
    // Monday is empty, so each row starts with its tab. The tab that would end Tuesday's cell
    // gives way to the line break.
    EXPECT_EQ(CopiarHorarioClip(origen, opciones),
              "\t" + profes[0].leftJustified(10) + "\n\t" + profes[1].leftJustified(10) + "\n\t\n");
}

TEST_F(TextoClipTest, AccumulatedGroupsTakeOneRowOfLetters)
{
    // Two groups of one teacher at once; the teacher's grid holds the
    // first piece of the ring.
    const int primera = sesion(lineaDe(0, g2, p2, a1), -1);
    sesion(lineaDe(0, g3, p2, a1), -1);
    // Each piece points at the other, since a ring has to lead back to its first piece. Neither
    // has a position, so the teacher's cell is filled by hand.
    Sesiones[std::size_t(primera)].Siguiente = primera + 1;
    Sesiones[std::size_t(primera + 1)].Siguiente = primera;
    OcupacionProfes[std::size_t(p2)].poner(0, IndiceSlot(0, 0), primera);
    modeloCon({{"Gru", {}}});
    modelo().AcumularGrupos = 1;
    modelo().NumLineas = 2;
    modelo().HoraHasta = 1;
    origen.Ids = {p2};
    origen.Actual = p2;
    int r = 0;
    celda(p2, 0, 0, 1, &r);
    EXPECT_EQ(r, ClipGruposJuntos);
    OpcionesClip opciones;
    opciones.Marcas = false;
    // The joined letters are filled to 10 characters, against 2 for a single letter, and the
    // second row stays empty although the ring has two pieces.
    EXPECT_EQ(CopiarHorarioClip(origen, opciones), QByteArray("B,C       \t\n\t\n\t\n"));
}

TEST_F(TextoClipTest, TwoFramesCopyFrameZeroSessionsAndFreeTexts)
{
    dosMarcos(15 * 60, 60);
    const int tarde = grupoDe("4D", "4", "D", 1);
    sesion(lineaDe(0, tarde, p1, a1), IndiceSlot(1, 0), 1, 1);
    const int t = textoLibre(p1, IndiceSlot(1, 2), {"Guardia", "Patio"});
    const int tg = textoLibre(p1, IndiceSlot(0, 2), {"Tutoria"});
    // textoLibre gave the text to a teacher; clearing Prof and setting Grupo hands it to the
    // afternoon group.
    TextosLibres[std::size_t(tg)].Prof = Ninguno;
    TextosLibres[std::size_t(tg)].Grupo = tarde;
    ASSERT_GE(t, 0);
    OpcionesClip opciones;
    opciones.Marcas = false;

    // The teacher's afternoon session is left out, its free text kept where
    // no session of the first frame is.
    modelo().HoraHasta = 2;
    origen.Ids = {p1};
    // Guardia falls on Tuesday's second hour together with LEN of 2B, and the session takes the
    // cell.
    EXPECT_EQ(CopiarHorarioClip(origen, opciones), QByteArray("1   A \t\n\t2   B \n\t\n"));
    origen.Actual = p2;
    origen.Ids = {p2};
    modelo().NumLineas = 2;
    // P2 has no session: its free text shows its lines, one a row.
    TextosLibres[std::size_t(t)].Prof = p2;
    // Two lines an hour make four rows: two empty ones for the first hour, then Guardia and Patio
    // under Tuesday.
    EXPECT_EQ(CopiarHorarioClip(origen, opciones), QByteArray("\t\n\t\n\tGuardia\n\tPatio\n\t\n"));

    // The afternoon group: empty cells but for its free text.
    usarVista(2);
    origen.Ids = {tarde};
    // usarVista has set the lines back to one an hour, so two rows remain, with Tutoria in
    // Monday's second hour.
    EXPECT_EQ(CopiarHorarioClip(origen, opciones), QByteArray("\t\nTutoria\t\n\t\n"));
}

// An owner's row runs through the hours of Monday and then of Tuesday, and a day's name stands
// over its first hour. Unlike in the blocks, the last cell keeps its tab. Numbers 1 to 2 give P1
// and P2, which shows that the asterisk and 777 were not counted.
TEST_F(TextoClipTest, AllOwnersHeadersAndOneRowPerLine)
{
    usarVista(4);
    // An asterisk row and one without a record are passed over, and take no
    // running number.
    origen.Ids = {Indeterminado, p1, 777, p2, p3};
    OpcionesClip opciones;
    opciones.Dias = opciones.Horas = true;
    opciones.Desde = 1;
    opciones.Hasta = 2;
    EXPECT_EQ(CopiarHorariosClip(origen, opciones), QByteArray("\tLun\t\tMar\t\n"
                                                               "\t1a\t2a\t1a\t2a\n"
                                                               "Ana\t1   A \t\t\t2   B \t\n"
                                                               "Luis\t\t\t\t\t\n"));
    // Groups are named by their abbreviation, and the asterisk row of a
    // single-owner copy is no owner either.
    usarVista(5);
    origen.Ids = {g2};
    modelo().NumLineas = 2;
    // The default options ask for marks, but this layout has none. Three empty cells come before
    // the session: Monday's two hours and Tuesday's first. The second row is the second line of
    // the same cells.
    EXPECT_EQ(CopiarHorariosClip(origen, {}), QByteArray("2B\t\t\t\t2   B \t\n\t\t\t\t\t\n"));
    usarVista(2);
    origen.Ids = {Indeterminado};
    EXPECT_EQ(CopiarHorarioClip(origen, soloIdent()), QByteArray("\t\n"));
}

// Text that is no number, or a start of 0, selects from the first owner, and 0 lifts the upper
// limit as well: 0 to 2 still gives all three groups. A range and a list can act together, as with
// 2 to 2 and 2B.
TEST_F(TextoClipTest, BadEntriesOfTheDialogSelectSafely)
{
    usarVista(2);
    // The expected texts are written for exactly these three groups: 1A, 2B and 3C.
    ASSERT_EQ(origen.Ids.size(), 3U);
    struct Caso
    {
        const char *nombre;
        QString desde, hasta, lista, departamento;
        const char *esperado;
    };
    const char *todos = "1A\t\n1   A \t\n\t\n2B\t\n\t\n\t2   B \n3C\t\n\t\n\t\n\t\n";
    const std::vector<Caso> casos = {
        {"not a number and empty: every owner", "abc", "", "", "", todos},
        {"from 3 to 2: none", "3", "2", "", "", "\t\n"},
        {"from 0 to 2: every owner", "0", "2", "", "", todos},
        {"trailing blanks dropped", " 2 ", "2", "2B   ", "", "2B\t\n\t\n\t2   B \n\t\n"},
        {"empty items in the list", "", "", ",,1A,", "", "1A\t\n1   A \t\n\t\n\t\n"},
        {"a long list", "", "", QString(200, u'Z'), "", "\t\n"},
        {"a character outside the code page", "", "", QStringLiteral("1A\u4E00"), "", "\t\n"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TFormSelecClip dialogo(QStringLiteral("TabGrupo"), nullptr);
        dialogo.CBIdent->setChecked(true);
        dialogo.CBMarcas->setChecked(false);
        dialogo.EdDesde->setText(caso.desde);
        dialogo.EdHasta->setText(caso.hasta);
        dialogo.EdAbrevHorarios->setText(caso.lista);
        EXPECT_EQ(CopiarHorarioClip(origen, dialogo.Opciones()), QByteArray(caso.esperado));
    }

    // A department no teacher has: no owner; one with a character the code
    // page lacks matches none rather than another.
    usarVista(1);
    // P1 does teach in Ciencias, so losing the last character on the way to the code page would
    // wrongly select it.
    setField(Profes[std::size_t(p1)].DEPART, "Ciencias");
    for (const QString &departamento : {QStringLiteral("Musica"), QStringLiteral("Ciencias\u4E00")}) {
        SCOPED_TRACE(departamento.toStdString());
        TFormSelecClip dialogo(QStringLiteral("TabProfe"), nullptr);
        dialogo.CBMarcas->setChecked(false);
        dialogo.EdDepart->setText(departamento);
        const QByteArray texto = CopiarHorarioClip(origen, dialogo.Opciones());
        EXPECT_EQ(texto, QByteArray("\t\n"));
    }
}

TEST_F(TextoClipTest, TheDialogNamesTheTimetablesAndAsksADepartmentOfTeachersOnly)
{
    const std::vector<std::tuple<const char *, const char *, bool>> casos = {
        {"TabProfe", "Selecci\u00F3n de profesores", true},
        {"TabGrupo", "Selecci\u00F3n de grupos", false},
        {"TabAula", "Selecci\u00F3n de horarios de aulas", false},
        {"TabProfes", "Selecci\u00F3n de horarios de profesores", true},
        {"TabGrupos", "Selecci\u00F3n de horarios de grupos", false},
        {"TabAulas", "Selecci\u00F3n de horarios de aulas", false},
    };
    for (const auto &[pagina, titulo, departamento] : casos) {
        SCOPED_TRACE(pagina);
        TFormSelecClip dialogo(QLatin1String(pagina), nullptr);
        EXPECT_EQ(dialogo.windowTitle(), QString::fromUtf8(titulo));
        // isHidden reports whether the widget itself was hidden. isVisible would be false for all
        // of them, because the dialog is never shown here.
        EXPECT_EQ(!dialogo.EdDepart->isHidden(), departamento);
        EXPECT_EQ(!dialogo.LDepart->isHidden(), departamento);
        EXPECT_EQ(dialogo.property("HelpContext").toInt(), 1082);
    }

    TFormSelecClip dialogo(QStringLiteral("TabProfe"), nullptr);
    EXPECT_TRUE(dialogo.CBMarcas->isChecked());
    EXPECT_EQ(dialogo.findChild<QLabel *>(QStringLiteral("LTexto"))->text(),
              QStringLiteral("Se copiar\u00E1n los horarios en el portapapeles de Windows. Para convertir en tabla, "
                             "pegar en un documento.        Las celdas se separan mediante tabuladores."));
    // Checking the marks clears the identifier and headers; unchecking
    // changes nothing.
    dialogo.CBMarcas->setChecked(false);
    for (QCheckBox *c : {dialogo.CBIdent, dialogo.CBDias, dialogo.CBHoras})
        c->setChecked(true);
    // click emits clicked as a user's press does, which setChecked does not.
    dialogo.CBMarcas->click();
    for (QCheckBox *c : {dialogo.CBIdent, dialogo.CBDias, dialogo.CBHoras})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    dialogo.CBIdent->setChecked(true);
    // The click above left the marks on, so this one turns them off.
    dialogo.CBMarcas->click();
    EXPECT_TRUE(dialogo.CBIdent->isChecked());
}

TEST_F(TextoClipTest, ATextPastTheOldBufferArrivesWhole)
{
    // Ten teachers with a session in every one of 30 cells, a cell 410
    // bytes wide: far past 100000 bytes.
    NumDias = 5;
    NumHoras = 6;
    std::vector<int> profes;
    for (int k = 0; k < 10; ++k) {
        const int p = prof(QByteArray("Q" + QByteArray::number(k)).constData());
        conNombre(Profes, p, QByteArray("Q" + QByteArray::number(k)).constData());
        const int g = grupo(QByteArray("G" + QByteArray::number(k)).constData());
        // Ten teachers are busy in the same cell, so the lines name no room that they would have
        // to share.
        const int l = lineaDe(0, g, p, Ninguno);
        // An hour spans two slots, so the week's 60 slots in steps of 2 give 30 sessions.
        for (int x = 0; x < SlotsSemana(); x += 2)
            sesion(l, x);
        profes.push_back(p);
    }
    usarVista(1);
    modeloCon({{"Pr40", {}}, {"Pr40", {}}, {"Pr40", {}}, {"Pr40", {}}, {"Pr40", {}},
               {"Pr40", {}}, {"Pr40", {}}, {"Pr40", {}}, {"Pr40", {}}, {"Pr40", {}}});
    modelo().HoraHasta = 6;
    // P1 to P3 are left out, so all the blocks have the same shape and length.
    origen.Ids.assign(profes.begin(), profes.end());
    const QByteArray texto = CopiarHorarioClip(origen, {});
    // Ten fields of 40 characters, the 9 spaces between them and the tab make 410 bytes.
    const QByteArray celdaLlena = QByteArray("Q0").leftJustified(40).append(' ').repeated(10).chopped(1) + '\t';
    // The last cell's tab is replaced by the line break, so a row is 5 times 410, or 2050 bytes.
    const QByteArray fila = celdaLlena.repeated(5).chopped(1) + '\n';
    const QByteArray bloque = "ZINICIO\t\t\t\t\n" + fila.repeated(6) + "ZFIN\t\t\t\t\n";
    ASSERT_GT(texto.size(), 100000);
    // A block is 12 + 6 * 2050 + 9 = 12321 bytes. Ten of them and the closing line of four tabs
    // and a line break come to 123215.
    EXPECT_EQ(texto.size(), 10 * bloque.size() + 5);
    EXPECT_TRUE(texto.startsWith(bloque));
    EXPECT_TRUE(texto.endsWith("ZFIN\t\t\t\t\n\t\t\t\t\n"));
    EXPECT_EQ(texto.count("ZINICIO"), 10);
}
