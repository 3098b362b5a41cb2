/*
 * Runs the row commands of the data window (cut, copy, paste, delete, insert, duplicate,
 * replicate, recover) and checks their effect both on the table behind the current grid and on the
 * core's global arrays. A test puts records in the core through the fixture's helpers, builds the
 * window with crear(), shows a page, then selects rows by mouse and calls a command. A row's ID
 * field is the index of its core record, and a record whose ID is Ninguno is free. Answers to
 * message boxes must be given before the command that asks, and the deposit is also read straight
 * from its file.
 */
#include "LineaPrueba.h"
#include "MarcoDatosPrueba.h"

#include "shell/TextosIdioma.h"

#include "core/Patrones.h"

#include "platform/dbase/Database.h"
#include "platform/dbase/TableModel.h"

#include "../support/UsuarioCorriente.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The array is taken by reference so that its size N is still known when setField gets it; a plain
// char pointer does not match this template.
template <std::size_t N>
void poner(char (&campo)[N], QByteArrayView texto)
{
    setField(campo, texto);
}

// Compares raw bytes, so text left behind a terminator or a changed field that no grid shows also
// counts as a difference. Records built separately with the same visible text need not be equal
// here.
bool mismoRegistro(const Asig &a, const Asig &b)
{
    return std::memcmp(&a, &b, sizeof(Asig)) == 0;
}

// A line's time conditions: two conditions and a pattern with forbidden hours.
void conCondiciones(Asig &a)
{
    // The literal has exactly 13 characters, so its terminator is not copied and the bytes of Pref
    // after them keep what they held.
    std::memcpy(a.Pref, "0p010301x0204", 13);
    // Cells 0 to 19 get x and 40 to 45 get z, while 20 to 39 stay as they were. The uneven pattern
    // makes a shifted or shortened copy differ from the original.
    std::fill_n(a.Cuad, 20, 'x');
    std::fill_n(a.Cuad + 40, 6, 'z');
}

// The helpers that write the core are static and need no window. The others go through marco() and
// datos(), so they can be used only once crear() has run.
class OrdenesFilasTest : public MarcoDatosTest
{
protected:
    // Appends at index cuenta, keeps ID equal to that index and advances the caller's counter. N
    // goes up in tens: the first entity gets 10, the second 20. The table must already have room
    // at that index.
    static int entidad(std::vector<Entidad> &tabla, int &cuenta, const char *abrev)
    {
        Entidad &e = tabla[std::size_t(cuenta)];
        e.ID = cuenta;
        e.N = 10 * (cuenta + 1);
        poner(e.ABREV, abrev);
        return cuenta++;
    }
    // Adds a subject name under the same rule, ID equal to its index, with the abbreviation
    // doubling as the full name. The index returned is the value a line holds in its NomAsg field.
    static int materia(const char *abrev)
    {
        NomAsg &m = NomAsgs[std::size_t(NNomAsgs)];
        m.ID = NNomAsgs;
        poner(m.ABREV, abrev);
        poner(m.NOMBRE, abrev);
        return NNomAsgs++;
    }
    // Hands back the record itself, not a copy, so a caller can go on to change it in place, as
    // conCondiciones() and the NomAsg assignment further down do.
    static Asig &linea(const char *asig, const char *grup, const char *prof) { return LineaPrueba(asig, grup, prof); }

    dbase::Table &asig() { return datos().TablaAsig; }
    QTableView *grid() { return marco().GridActual; }
    // Looked up at each call, so it follows whichever grid is current. The grid must already have
    // a dbase::TableModel, as the cast gives null for any other model.
    dbase::TableModel &modelo() { return *qobject_cast<dbase::TableModel *>(grid()->model()); }
    int columna(const char *campo)
    {
        for (int c = 0; c < modelo().columnCount(); ++c)
            if (modelo().fieldAt(c).name() == campo)
                return c;
        ADD_FAILURE() << campo;
        return 0;
    }
    // A click on row fila of the page's grid, Ctrl adding it to the selection.
    void clic(int fila, Qt::KeyboardModifiers teclas = {})
    {
        // A hidden column has no rectangle on screen, so the click has to aim at the first visible
        // one. The loop relies on the grid having at least one.
        int c = 0;
        while (grid()->isColumnHidden(c))
            ++c;
        const QModelIndex celda = modelo().index(fila, c);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, teclas, grid()->visualRect(celda).center());
    }
    // Ctrl clicks build on the selection already there. A test that needs these rows and no others
    // makes a plain click first, which empties the selection.
    void seleccionar(std::initializer_list<int> filas)
    {
        for (int f : filas)
            clic(f, Qt::ControlModifier);
    }
    // Reads the field with the table placed on row fila, in the table's present order. dBase pads
    // its fields with blanks to their full width, hence the trimming.
    QByteArray celda(int fila, const char *campo)
    {
        dbase::Table &t = *marco().TablaActual;
        return t.atPosition(fila, [&] { return t.fieldByName(campo).asBytes().trimmed(); });
    }
    // The rows of the page's table: ID and N of each, by ID.
    std::vector<std::pair<int, int>> filas()
    {
        // Sorting the pairs by ID makes the expected lists independent of the order in which the
        // grid shows the rows.
        std::vector<std::pair<int, int>> v;
        dbase::Table &t = *marco().TablaActual;
        for (int f = 0; f < t.recordCount(); ++f)
            v.emplace_back(celda(f, "ID").toInt(), celda(f, "N").toInt());
        std::sort(v.begin(), v.end());
        return v;
    }
    // Returns a copy of the first 20 records, free ones included, so a command that writes to a
    // record it should leave alone is noticed as well.
    std::vector<Asig> lineas() { return {Asigs.begin(), Asigs.begin() + 20}; }
    static bool iguales(const std::vector<Asig> &a, const std::vector<Asig> &b)
    {
        // With both ends given for the two ranges, std::equal also answers false when their
        // lengths differ.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), mismoRegistro);
    }
    // The record of line id as the lines page writes it, moved to record nuevo.
    static Asig en(Asig a, int nuevo)
    {
        // The record came by value, so the original keeps its ID. Compared through
        // mismoRegistro(), the result allows a copy to differ from its source in the ID and in
        // nothing else.
        a.ID = nuevo;
        return a;
    }

    // Five lines of subjects S0..S4, group G1 and teacher A, the lines page on view.
    void cincoLineas()
    {
        entidad(Grupos, NGrupos, "G1");
        entidad(Profes, NProfes, "A");
        for (const char *s : {"S0", "S1", "S2", "S3", "S4"})
            linea(s, "G1", "A");
        // The core has to be filled by now, because the window fills its tables from it. The rows
        // come out with ID 0 to 4 and N 1 to 5.
        crear();
        marco().MostrarPagina(PaginaMarco::TabAsig);
    }

    // The deposit is a table file in the database folder, so tests can compare it byte for byte or
    // overwrite it without going through the window.
    QString rutaDeposito() { return QDir(datos().Database.folder()).filePath(QStringLiteral("Deposito.dbf")); }

    QAction *principalAccion(const char *nombre)
    {
        // The search begins at MenuDatos because the window's own popup menu has actions with the
        // same names, such as MCopiar.
        return principal().findChild<QMenuBar *>(QStringLiteral("MenuDatos"))->findChild<QAction *>(QLatin1String(nombre));
    }
    QAction *menuVentana(const char *nombre) { return marco().PopupMenu1->findChild<QAction *>(QLatin1String(nombre)); }
};

// Cut rows go back to the records they freed as long as those are free, and a further paste of the
// same deposit must find new ones. Rows are told apart by ID, and N shows where they were put.
TEST_F(OrdenesFilasTest, CutLinesArePastedBesideTheCurrentLineOnNewRecordsAsOftenAsAsked)
{
    cincoLineas();
    ASSERT_EQ(asig().recordCount(), 5);
    const std::vector<Asig> antes = lineas();
    seleccionar({0, 1, 3});
    marco().Cortar();
    // S2 and S4 keep their records and their numbers 3 and 5: a cut does not close the gaps in N.
    EXPECT_EQ(filas(), (std::vector<std::pair<int, int>>{{2, 3}, {4, 5}}));
    for (int id : {0, 1, 3})
        EXPECT_EQ(Asigs[std::size_t(id)].ID, Ninguno) << id;
    // The cut has filled the deposit and left no row selected, so pasting is offered and cutting
    // is not.
    EXPECT_TRUE(marco().OrdenHabilitada(OrdenEdicion::Pegar));
    EXPECT_FALSE(marco().OrdenHabilitada(OrdenEdicion::Cortar));

    clic(1); // the line S4, N 5
    marco().Pegar();
    // The three rows take N 5 from the current line and the freed records 0, 1 and 3, in which
    // they are byte for byte what they were before the cut.
    EXPECT_EQ(filas(), (std::vector<std::pair<int, int>>{{0, 5}, {1, 5}, {2, 3}, {3, 5}, {4, 5}}));
    for (int id : {0, 1, 3})
        EXPECT_TRUE(mismoRegistro(Asigs[std::size_t(id)], antes[std::size_t(id)])) << id;
    // The deposit outlives a paste. Records 0 to 4 are all taken now, so the rows cut from 0, 1
    // and 3 land on 5, 6 and 7, in that order.
    marco().Pegar();
    ASSERT_EQ(asig().recordCount(), 8);
    EXPECT_TRUE(mismoRegistro(Asigs[5], en(antes[0], 5)));
    EXPECT_TRUE(mismoRegistro(Asigs[6], en(antes[1], 6)));
    EXPECT_TRUE(mismoRegistro(Asigs[7], en(antes[3], 7)));
    EXPECT_EQ(NAsigs, 8);
    EXPECT_EQ(ArchivoModificado, 1);

    // A deposit of lines is never pasted among subject names.
    seleccionar({0});
    marco().Copiar();
    marco().MostrarPagina(PaginaMarco::TabNomAsg);
    // Both the rows and the core's counter are noted, since a paste could touch one without the
    // other.
    const int nombres = datos().TablaNomAsg.recordCount();
    const int registros = NNomAsgs;
    marco().Pegar();
    EXPECT_EQ(datos().TablaNomAsg.recordCount(), nombres);
    EXPECT_EQ(NNomAsgs, registros);
}

// Each way of giving the commands goes through the same copy, paste and insert, and must leave the
// same counts. The rounds run on one window, so each starts with the line the previous one pasted.
TEST_F(OrdenesFilasTest, TheWindowsMenuTheMainWindowsTwinAndItsButtonOrKeyActAlike)
{
    cincoLineas();
    struct Via
    {
        const char *nombre;
        std::function<void()> copiar, pegar, insertar;
    };
    const auto boton = [this](const char *nombre) {
        return [this, nombre] { principal().findChild<QAbstractButton *>(QLatin1String(nombre))->click(); };
    };
    // Takes a function that finds the action instead of the action itself, so the lookup happens
    // when the command is given and not while the table of ways is built.
    const auto accion = [](std::function<QAction *()> a) { return [a] { a()->trigger(); }; };
    const Via vias[] = {
        {"the window's menu", accion([this] { return menuVentana("MCopiar"); }),
         accion([this] { return menuVentana("MPegar"); }), accion([this] { return menuVentana("MInsertar"); })},
        {"the main window's menu", accion([this] { return principalAccion("MCopiar"); }),
         accion([this] { return principalAccion("MPegar"); }), accion([this] { return principalAccion("MInsertar"); })},
        {"the buttons and the key", boton("SpeedButtonCopia"), boton("SpeedButtonPega"),
         [this] { QTest::keyClick(grid(), Qt::Key_Insert); }},
    };
    for (const Via &via : vias) {
        SCOPED_TRACE(via.nombre);
        const int antes = asig().recordCount();
        seleccionar({0});
        via.copiar();
        // The plain click makes the last row current and drops the selection; the deposit already
        // holds the copied row.
        clic(antes - 1);
        via.pegar();
        EXPECT_EQ(asig().recordCount(), antes + 1);
        EXPECT_EQ(NAsigs, antes + 1) << "the pasted line has its record";
        grid()->setFocus();
        clic(0);
        via.insertar();
        // The new row is open but not yet posted, and it already has its ID. In the first round
        // five lines become six on records 0 to 5, so the new row gets 6.
        EXPECT_EQ(asig().state(), dbase::Table::State::Insert);
        EXPECT_EQ(asig().fieldByName("ID").asInt(), antes + 1) << "the new row holds the next free record";
        // Drops the open row, so the next round starts from antes + 1 lines and not from a
        // half-entered one.
        asig().cancel();
    }

}

// The test never posts the row itself: PageControlChanging() has to post it and then write it to
// the core, where it becomes record 1 after MAT.
TEST_F(OrdenesFilasTest, OnTheSubjectNamesTheInsertKeyOpensANameThatLeavingThePageCarriesIntoTheCore)
{
    materia("MAT");
    crear();
    marco().MostrarPagina(PaginaMarco::TabNomAsg);
    dbase::Table &nombres = datos().TablaNomAsg;
    ASSERT_EQ(nombres.recordCount(), 1);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Insert);
    ASSERT_EQ(nombres.state(), dbase::Table::State::Insert);
    nombres.fieldByName("ABREV").setBytes("LEN");
    marco().PageControlChanging();
    EXPECT_EQ(nombres.recordCount(), 2);
    EXPECT_EQ(NNomAsgs, 2);
    EXPECT_EQ(fieldBytes(NomAsgs[1].ABREV), "LEN");
}

// Sends one line through cut, paste, duplicate and replicate in turn, then looks for its copies in
// the core. The count makes sure that none of the commands quietly did nothing.
TEST_F(OrdenesFilasTest, EveryCopyOfALineKeepsItsConditionsAndPattern)
{
    entidad(Grupos, NGrupos, "G1");
    for (const char *p : {"A", "B", "C"})
        entidad(Profes, NProfes, p);
    conCondiciones(linea("S0", "G1", "A"));
    linea("S1", "G1", "A");
    // Copied by value before the window exists, because the cut below frees record 0 and the paste
    // writes it again.
    const Asig original = Asigs[0];
    crear();
    marco().MostrarPagina(PaginaMarco::TabAsig);

    seleccionar({0});
    marco().Cortar();
    marco().Pegar(); // on record 0 again
    clic(1);
    marco().Pegar(); // record 2
    clic(1);
    marco().DuplicarLinea(); // records 2 and 3
    // The pastes have moved the rows, so S0 is found by its key and not by a row number.
    // Replicating works on the line that is current in the table.
    ASSERT_TRUE(asig().locate(QStringLiteral("ASIG"), {dbase::KeyValue(QByteArray("S0"))}));
    marco().ReplicarLinea(1); // B and C
    int copias = 0;
    for (int i = 0; i < NAsigs; ++i) {
        const Asig &a = Asigs[std::size_t(i)];
        if (a.ID == Ninguno || fieldBytes(a.ASIG) != "S0")
            continue;
        ++copias;
        // Compares the full width of both fields, since neither was written with a terminator that
        // would mark its end.
        EXPECT_EQ(std::memcmp(a.Pref, original.Pref, sizeof a.Pref), 0) << i;
        EXPECT_EQ(std::memcmp(a.Cuad, original.Cuad, sizeof a.Cuad), 0) << i;
    }
    // One from the first paste, one from the second, one more from the duplicate and two from the
    // replicas for B and C.
    EXPECT_EQ(copias, 5);
}

TEST_F(OrdenesFilasTest, DuplicateTakesTheFreedRecordAndTheLowestFreeOneAndReplicateSkipsTheLinesOwner)
{
    entidad(Grupos, NGrupos, "G1");
    entidad(Grupos, NGrupos, "G2");
    for (const char *p : {"A", "B", "C", "D", "E"})
        entidad(Profes, NProfes, p);
    for (const char *s : {"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9"})
        linea(s, "G1", "A");
    crear();
    marco().MostrarPagina(PaginaMarco::TabAsig);
    // Kept by value, because duplicating S4 frees record 4 and then fills it again.
    const Asig quinta = Asigs[4];
    clic(4);
    marco().DuplicarLinea();
    ASSERT_EQ(asig().recordCount(), 11);
    EXPECT_TRUE(mismoRegistro(Asigs[4], quinta));
    // Records 0 to 9 belong to the ten lines, with 4 taken again by one copy, so the other copy
    // gets 10.
    EXPECT_TRUE(mismoRegistro(Asigs[10], en(quinta, 10)));
    asig().setIndexName(QStringLiteral("N"));
    // Both copies carry N 6, the number of the line after S4, and not the 5 that S4 had.
    for (int id : {4, 10})
        EXPECT_TRUE(asig().locate(QStringLiteral("ID;N"), {dbase::KeyValue(double(id)), dbase::KeyValue(6.0)})) << id;

    clic(0);
    marco().ReplicarLinea(1);
    QByteArrayList profes;
    // The replicas start at record 11, behind the duplicate. Teacher A owns the line and is passed
    // over, so four of the five teachers get one, on records 11 to 14.
    for (int i = 11; i < NAsigs; ++i)
        profes << fieldBytes(Asigs[std::size_t(i)].PROF) + ":" + fieldBytes(Asigs[std::size_t(i)].ASIG);
    EXPECT_EQ(profes, (QByteArrayList{"B:S0", "C:S0", "D:S0", "E:S0"}));

    clic(0);
    principalAccion("MReplicarLineaGrupos")->trigger();
    // Of the two groups the line already has G1, so a single copy for G2 is added, on record 15.
    ASSERT_EQ(NAsigs, 16);
    EXPECT_EQ(fieldBytes(Asigs[15].GRUP), "G2");
    EXPECT_EQ(fieldBytes(Asigs[15].PROF), "A");
}

// The same command is given three times: answered No, answered Yes, and on a name that no line
// uses. A No must leave the names, the lines and the deposit file as they were.
TEST_F(OrdenesFilasTest, SuppressingAUsedSubjectNameAsksFirst)
{
    entidad(Grupos, NGrupos, "G1");
    entidad(Profes, NProfes, "A");
    materia("MAT");
    materia("LEN");
    // The index 0 ties the line to MAT and so makes that name a used one; LEN has no line.
    linea("MAT", "G1", "A").NomAsg = 0;
    crear();
    marco().MostrarPagina(PaginaMarco::TabNomAsg);
    marco().MostrarPagina(PaginaMarco::TabAsig);
    seleccionar({0});
    marco().Copiar(); // a deposit of lines, left alone by a No
    // Running the lambda on the spot closes the file again before the commands go on to work with
    // it.
    const QByteArray deposito = [this] {
        QFile f(rutaDeposito());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    marco().MostrarPagina(PaginaMarco::TabNomAsg);
    dbase::Table &nombres = datos().TablaNomAsg;
    ASSERT_TRUE(nombres.locate(QStringLiteral("ABREV"), {dbase::KeyValue(QByteArray("MAT"))}));
    // Kept to show later that suppressing a name does not change whether a line can be recovered.
    const bool recuperar = marco().OrdenHabilitada(OrdenEdicion::RecuperarLinea);
    const std::vector<Asig> antes = lineas();

    mensajes.answer(IDNO);
    menuVentana("MSuprimirLinea")->trigger();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(mensajes.shown()[0].text.startsWith(QStringLiteral("Hay asignaturas que usan este nombre")));
    EXPECT_EQ(nombres.recordCount(), 2);
    EXPECT_EQ(NomAsgs[0].ID, 0);
    EXPECT_TRUE(iguales(lineas(), antes));
    QFile f(rutaDeposito());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), deposito);

    mensajes.answer(IDYES);
    menuVentana("MSuprimirLinea")->trigger();
    EXPECT_EQ(mensajes.shown().size(), 2u);
    EXPECT_EQ(nombres.recordCount(), 1);
    EXPECT_EQ(NomAsgs[0].ID, Ninguno);
    // The line itself stays: it loses its link to the name and shows a dash as its subject.
    EXPECT_EQ(Asigs[0].NomAsg, Ninguno);
    EXPECT_EQ(fieldBytes(Asigs[0].ASIG), "-");
    EXPECT_EQ(marco().OrdenHabilitada(OrdenEdicion::RecuperarLinea), recuperar);

    // An unused name goes without a question.
    menuVentana("MSuprimirLinea")->trigger();
    EXPECT_EQ(mensajes.shown().size(), 2u);
    EXPECT_EQ(nombres.recordCount(), 0);
}

// A paste is all or nothing: with a single free record for three rows, not even the first row may
// be added.
TEST_F(OrdenesFilasTest, APasteThatFindsTooFewFreeRecordsAddsNothing)
{
    entidad(Grupos, NGrupos, "G1");
    entidad(Profes, NProfes, "A");
    for (const char *s : {"S0", "S1", "S2"})
        linea(s, "G1", "A");
    crear();
    // Every record but one taken, as in a full school.
    for (int i = 3; i < MaxAsigs - 1; ++i)
        Asigs[std::size_t(i)].ID = i;
    marco().MostrarPagina(PaginaMarco::TabAsig);
    seleccionar({0, 1, 2});
    marco().Copiar();
    // Takes the whole array and not just the first 20 records, because the one free record, which
    // must stay free, is at its very end.
    const std::vector<Asig> antes(Asigs.begin(), Asigs.end());
    const auto filasAntes = filas();

    mensajes.answer(IDOK);
    marco().Pegar();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    // Three rows want a record and one is free, so the message counts the 2 that find none.
    EXPECT_EQ(mensajes.shown()[0].text,
              QStringLiteral("No hay registros libres para 2 filas. No se ha a\u00F1adido ninguna."));
    EXPECT_EQ(mensajes.shown()[0].caption, fromCp1252(TituloAtencion));
    // The flags also hold the choice of buttons; the mask leaves only the icon.
    EXPECT_EQ(mensajes.shown()[0].flags & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(filas(), filasAntes);
    EXPECT_TRUE(iguales({Asigs.begin(), Asigs.end()}, antes));

    // One row finds its record.
    clic(0);
    marco().RecuperarLinea();
    EXPECT_EQ(asig().recordCount(), 4);
    EXPECT_EQ(Asigs[std::size_t(MaxAsigs - 1)].ID, MaxAsigs - 1);
}

TEST_F(OrdenesFilasTest, APastedConcertTypeTakesARecordOfItsOwn)
{
    UsarConcierto = 1;
    Conciertos[0].ID = 0;
    poner(Conciertos[0].CODCONC, "C1");
    poner(Conciertos[0].DESCCONC, "Coro");
    NConciertos = 1;
    crear();
    dbase::Table &tabla = datos().TablaConcierto;
    marco().MostrarPagina(PaginaMarco::TabConcierto);
    ASSERT_EQ(tabla.recordCount(), 1) << "the window fills the table from the core";
    // Its grid selects no rows with the mouse: the list is filled as the window would.
    tabla.first();
    // Switches the row's bookmark in the selection list, which starts empty here, so the row ends
    // up selected.
    marco().Seleccion(grid()).alternar(tabla.bookmark());
    marco().Copiar();
    marco().Pegar();
    ASSERT_EQ(tabla.recordCount(), 2);
    // The pasted row takes N 1 from the current row and gets the free record 1.
    EXPECT_EQ(filas(), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
    // The pasted values are in the table so far; confirming the page is what must bring them into
    // the core, so the checks on Conciertos come after it.
    marco().ConfirmarPagina();
    for (int id : {0, 1}) {
        EXPECT_EQ(Conciertos[std::size_t(id)].ID, id);
        EXPECT_EQ(fieldBytes(Conciertos[std::size_t(id)].CODCONC), "C1");
        EXPECT_EQ(fieldBytes(Conciertos[std::size_t(id)].DESCCONC), "Coro");
    }
    EXPECT_EQ(NConciertos, 2);
}

TEST_F(OrdenesFilasTest, DeleteOnTheDistributionPageFreesTheRecordsAndLeavesTheDeposit)
{
    ProfIndet = 1;
    entidad(Profes, NProfes, "A");
    materia("MAT");
    crear();
    dbase::Table &reparto = datos().TablaAsigProf;
    marco().MostrarPagina(PaginaMarco::TabAsigProf);
    if (!reparto.isActive())
        reparto.open();
    // The rows are written by hand to the table and to the core, with ID equal to the record's
    // index, so that deleting a row can find its record. CargandoTablas stays raised for this loop
    // alone.
    datos().CargandoTablas = 1;
    for (int i = 0; i < 3; ++i) {
        AsigProfs[std::size_t(i)] = AsigProfVacia();
        AsigProfs[std::size_t(i)].ID = i;
        poner(AsigProfs[std::size_t(i)].ASIG, "MAT");
        reparto.append();
        reparto.fieldByName("N").setInt(i + 1);
        reparto.fieldByName("ID").setInt(i);
        reparto.fieldByName("ASIG").setBytes("MAT");
        reparto.post();
    }
    datos().CargandoTablas = 0;
    // Records written straight into AsigProfs do not move the counter, so it is set to match.
    NAsigProfs = 3;
    seleccionar({0});
    marco().Copiar();
    QFile f(rutaDeposito());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray deposito = f.readAll();
    f.close();

    // Row 0 is still selected from the copy. The plain click drops it, and the Ctrl clicks then
    // pick just rows 1 and 2.
    clic(1);
    seleccionar({1, 2});
    marco().Borrar();
    EXPECT_EQ(reparto.recordCount(), 1);
    EXPECT_EQ(AsigProfs[0].ID, 0);
    EXPECT_EQ(AsigProfs[1].ID, Ninguno);
    EXPECT_EQ(AsigProfs[2].ID, Ninguno);
    EXPECT_EQ(NAsigProfs, 1);
    // Pasting is not offered on this page, even though the deposit file still holds the copied
    // row.
    EXPECT_FALSE(marco().OrdenHabilitada(OrdenEdicion::Pegar));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), deposito);
}

// The first half replaces the deposit with unusable bytes, which a copy must put right without a
// message. The second half makes it read-only, so the copy has to fail with one message and leave
// lines, rows and file unchanged.
TEST_F(OrdenesFilasTest, ADepositLeftUnusableIsMadeAgainAndOneThatCannotBeEmptiedChangesNothing)
{
    cincoLineas();
    QFile nombres(QDir(datos().Database.folder()).filePath(QStringLiteral("Nomasg.dbf")));
    ASSERT_TRUE(nombres.open(QIODevice::ReadOnly));
    // A well-formed table whose fields are not those of a line, used below as the third kind of
    // bad deposit.
    const QByteArray otraTabla = nombres.readAll();
    seleccionar({0});
    marco().Copiar();
    QFile f(rutaDeposito());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bueno = f.readAll();
    f.close();
    QByteArray longitudFalsa = bueno;
    // In a dBase header, byte 10 is the low byte of the record length. Adding 7 makes it disagree
    // with the sum of the field widths while the rest of the file stays whole.
    longitudFalsa[10] = char(longitudFalsa[10] + 7);
    const std::pair<const char *, QByteArray> casos[] = {
        {"truncated", bueno.left(40)},
        {"record length against its fields", longitudFalsa},
        {"another table's layout", otraTabla},
    };
    for (const auto &[nombre, bytes] : casos) {
        SCOPED_TRACE(nombre);
        // Closed so that the file can be replaced, and so that the next copy has to open the
        // replaced file afresh.
        marco().TablaDeposito->close();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const int antes = asig().recordCount();
        clic(0);
        seleccionar({0});
        marco().Copiar();
        marco().Pegar();
        EXPECT_EQ(asig().recordCount(), antes + 1);
        // Records 0 to antes - 1 are taken, so the pasted line lands on antes: 5, 6 and 7 in the
        // three rounds.
        EXPECT_TRUE(mismoRegistro(Asigs[std::size_t(antes)], en(Asigs[std::size_t(celda(0, "ID").toInt())], antes)));
    }
    EXPECT_TRUE(mensajes.shown().empty());

    // A deposit that may only be read, in folders others may enter.
    marco().TablaDeposito->close();
    using P = QFileDevice::Permission;
    const QFileDevice::Permissions abierta = P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadOther | P::ExeOther | P::ReadGroup
                      | P::ExeGroup;
    // Canonical paths on both sides, as a symbolic link in the temporary folder would otherwise
    // defeat the comparison of prefixes and the end of the loop.
    const QString arriba = QDir(raiz.path()).canonicalPath();
    QDir d(QDir(datos().Database.folder()).canonicalPath());
    // Also guards the loop below, which climbs until it meets arriba and would miss it from a
    // folder outside.
    ASSERT_TRUE(d.path().startsWith(arriba + u'/'));
    for (; d.path() != arriba; d.cdUp())
        ASSERT_TRUE(QFile::setPermissions(d.path(), abierta));
    ASSERT_TRUE(QFile::setPermissions(arriba, abierta));
    ASSERT_TRUE(QFile::setPermissions(rutaDeposito(), P::ReadOwner | P::ReadOther | P::ReadGroup));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray soloLectura = f.readAll();
    f.close();
    clic(1);
    seleccionar({1});
    const std::vector<Asig> antes(Asigs.begin(), Asigs.end());
    const auto filasAntes = filas();
    mensajes.answer(IDOK);
    {
        const ComoUsuarioCorriente usuario;
        marco().Copiar();
    }
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].flags & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_TRUE(mensajes.shown()[0].text.contains(QStringLiteral("Deposito"), Qt::CaseInsensitive))
        << mensajes.shown()[0].text.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The failed copy must not have emptied or shortened the file it could not write.
    EXPECT_EQ(f.readAll(), soloLectura);
    f.close();
    EXPECT_EQ(filas(), filasAntes);
    EXPECT_TRUE(iguales({Asigs.begin(), Asigs.end()}, antes));
}

} // namespace
